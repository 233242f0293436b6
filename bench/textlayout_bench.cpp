// The text layout's row making with a constant-width measuring callback
// (every character 8 pixels), best of ROUNDS:
//   textlayout_bench [ROUNDS]   5 by default
// Prints "<what>: T ms, N rows, M measures per row".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "cxDrawTextUtils.h"

namespace {

struct TCounter {
  long long Calls = 0;
};

void ConstantWidth(TcxTextDC, const WideChar*, Integer ALength, TSize& ASize, void* AUserData, bool) {
  ++static_cast<TCounter*>(AUserData)->Calls;
  ASize = TSize{ALength * 8, 16};
}

// Words of 2 to 10 letters, a line break after every 60 to 120 words.
String Words(size_t ALength) {
  std::mt19937 Rng(7);
  String S;
  S.reserve(ALength);
  int Count = 0, Paragraph = 60 + int(Rng() % 61);
  while (S.size() < ALength) {
    const int Letters = 2 + int(Rng() % 9);
    for (int I = 0; I < Letters; ++I) S += char16_t(u'a' + Rng() % 26);
    if (++Count == Paragraph) {
      S += u"\r\n";
      Count = 0;
      Paragraph = 60 + int(Rng() % 61);
    } else
      S += u' ';
  }
  S.resize(ALength);
  return S;
}

void Run(const char* AWhat, const String& AText, Cardinal AFlags, int ARounds) {
  TcxTextParams P{};
  cxCalcTextParamsFormat(P, AFlags | CXTO_CALCROWCOUNT);
  P.RowHeight = P.FullRowHeight = 16;
  P.OnePixel = 1;
  double Best = 1e30;
  Integer Rows = 0;
  long long Calls = 0;
  for (int I = 0; I < ARounds; ++I) {
    TcxTextRows TextRows;
    TCounter Counter;
    const auto Start = std::chrono::steady_clock::now();
    cxMakeTextRows(nullptr, AText.data(), Integer(AText.size()), TRect{0, 0, 400, 100}, P, TextRows, Rows, 0,
                   &Counter, &ConstantWidth);
    const std::chrono::duration<double, std::milli> Ms = std::chrono::steady_clock::now() - Start;
    Best = std::min(Best, Ms.count());
    Calls = Counter.Calls;
  }
  std::printf("%s: %.1f ms, %d rows, %.1f measures per row\n", AWhat, Best, int(Rows),
              Rows ? double(Calls) / Rows : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Run("word break, 1 MiB, 400-pixel rows", Words(size_t(1) << 20), CXTO_WORDBREAK, Rounds);
  Run("char break, 100000-character word", String(100000, u'w'), CXTO_WORDBREAK | CXTO_CHARBREAK, Rounds);
  return 0;
}
