// The lines of a text and single-line edits of it.
#include "TextLines.h"

namespace {
const String CRLF = u"\r\n";
}

void TTextLines::Assign(const String& Text) {
  Clear();
  size_t I = 0, N = Text.size();
  while (I < N) {
    size_t Start = I;
    while (I < N && Text[I] != u'\r' && Text[I] != u'\n') ++I;
    FStarts.push_back(Start);
    FLines.emplace_back(Text, Start, I - Start);
    if (I < N && Text[I] == u'\r') ++I;
    if (I < N && Text[I] == u'\n') ++I;
  }
  FLength = N;
  FEndsWithBreak = N == 0 || Text[N - 1] == u'\r' || Text[N - 1] == u'\n';
}

void TTextLines::Clear() {
  FLines.clear();
  FStarts.clear();
  FLength = 0;
  FEndsWithBreak = true;
  FSplit = true;
}

void TTextLines::Shift(size_t From, std::ptrdiff_t By) {
  if (By == 0) return;
  for (size_t K = From; K < FStarts.size(); ++K) FStarts[K] = size_t(std::ptrdiff_t(FStarts[K]) + By);
}

void TTextLines::Note(const String& S) {
  if (S.find_first_of(u"\r\n") != String::npos) FSplit = false;
}

// The line goes with its break and comes back with CR LF: an empty line
// between a CR and a LF would otherwise join them into one break.
TTextLines::TChange TTextLines::Put(Integer Index, const String& S) {
  const size_t I = size_t(Index);
  TChange C;
  C.Start = FStarts[I];
  C.End = I + 1 < FLines.size() ? FStarts[I + 1] : FLength;
  C.With = S + CRLF;
  FEndsWithBreak = FEndsWithBreak || I + 1 == FLines.size();
  const std::ptrdiff_t By = std::ptrdiff_t(C.With.size()) - std::ptrdiff_t(C.End - C.Start);
  FLines[I] = S;
  Shift(I + 1, By);
  FLength = size_t(std::ptrdiff_t(FLength) + By);
  Note(S);
  return C;
}

TTextLines::TChange TTextLines::Insert(Integer Index, const String& S) {
  const size_t I = size_t(Index);
  TChange C;
  size_t LineStart;
  if (I < FLines.size()) {
    C.Start = C.End = LineStart = FStarts[I];
    C.With = S + CRLF;
  } else {
    C.Start = C.End = FLength;
    if (FEndsWithBreak) {
      C.With = S + CRLF;
      LineStart = FLength;
    } else {
      C.With = CRLF + S + CRLF;
      LineStart = FLength + CRLF.size();
    }
    FEndsWithBreak = true;
  }
  FLines.insert(FLines.begin() + std::ptrdiff_t(I), S);
  FStarts.insert(FStarts.begin() + std::ptrdiff_t(I), LineStart);
  Shift(I + 1, std::ptrdiff_t(C.With.size()));
  FLength += C.With.size();
  Note(S);
  return C;
}

TTextLines::TChange TTextLines::Delete(Integer Index) {
  const size_t I = size_t(Index);
  TChange C;
  C.End = I + 1 < FLines.size() ? FStarts[I + 1] : FLength;
  if (I > 0) {
    // The breaks on both sides become one CR LF: a CR and a LF that were
    // apart never come together into one break.
    C.Start = FStarts[I - 1] + FLines[I - 1].size();
    C.With = CRLF;
    if (I + 1 == FLines.size()) FEndsWithBreak = true;
  }
  const std::ptrdiff_t By = std::ptrdiff_t(C.With.size()) - std::ptrdiff_t(C.End - C.Start);
  FLines.erase(FLines.begin() + std::ptrdiff_t(I));
  FStarts.erase(FStarts.begin() + std::ptrdiff_t(I));
  Shift(I, By);
  FLength = size_t(std::ptrdiff_t(FLength) + By);
  if (FLines.empty()) FEndsWithBreak = true;
  return C;
}

String TTextLines::Join() const {
  size_t N = 0;
  for (const String& L : FLines) N += L.size() + CRLF.size();
  String R;
  R.reserve(N);
  for (const String& L : FLines) {
    R += L;
    R += CRLF;
  }
  return R;
}
