// The lines of a text kept beside it, so that a line is read by index and an
// edit of one line touches only that line's stretch of the text.
#pragma once

#include "System.h"

#include <vector>

// Lines are the text split at CR LF, CR or LF; a final line break adds no
// empty line. Each edit updates the lines and says which stretch of the
// text to replace with what, giving the lines the old full rewrite gave
// (every line then ended by CR LF) without rewriting the others.
class TTextLines {
 public:
  struct TChange {
    size_t Start = 0, End = 0;  // the stretch [Start, End) of the text
    String With;
  };

  void Assign(const String& Text);
  void Clear();
  Integer Count() const { return Integer(FLines.size()); }
  const String& Line(Integer Index) const { return FLines[size_t(Index)]; }
  size_t TextLength() const { return FLength; }
  // False once a line holds a line break: the text must be split again.
  bool Split() const { return FSplit; }

  // Index is checked by the caller.
  TChange Put(Integer Index, const String& S);
  TChange Insert(Integer Index, const String& S);
  TChange Delete(Integer Index);

  // The lines each ended by CR LF.
  String Join() const;

 private:
  void Shift(size_t From, std::ptrdiff_t By);
  void Note(const String& S);
  std::vector<String> FLines;
  std::vector<size_t> FStarts;  // where each line starts in the text
  size_t FLength = 0;
  bool FEndsWithBreak = false;  // the text's last line has its break
  bool FSplit = true;
};
