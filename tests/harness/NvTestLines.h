// Lines as a memo reads them from its text, kept apart from the code under
// test: split at CR LF, CR or LF, a final line break adding no empty line.
#pragma once

#include "System.h"

#include <vector>

namespace nv::test {

inline std::vector<String> SplitLines(const String& T) {
  std::vector<String> L;
  String Cur;
  for (size_t I = 0; I < T.size(); ++I) {
    if (T[I] == u'\r' || T[I] == u'\n') {
      L.push_back(Cur);
      Cur.clear();
      if (T[I] == u'\r' && I + 1 < T.size() && T[I + 1] == u'\n') ++I;
    } else {
      Cur += T[I];
    }
  }
  if (!Cur.empty()) L.push_back(Cur);
  return L;
}

// The lines each ended by CR LF: the text a full rewrite gave.
inline String JoinLines(const std::vector<String>& L) {
  String T;
  for (const String& S : L) T += S + u"\r\n";
  return T;
}

}  // namespace nv::test
