// The lines of a text and single-line edits of it.
#include "TextLines.h"

#include <algorithm>

namespace {
const String CRLF = u"\r\n";

bool StartsWithLF(const String& S) { return !S.empty() && S[0] == u'\n'; }
}  // namespace

const char16_t* TTextLines::BreakText(TBreak B) {
  switch (B) {
    case brCR: return u"\r";
    case brLF: return u"\n";
    case brCRLF: return u"\r\n";
    default: return u"";
  }
}

void TTextLines::Assign(const String& Text) {
  Clear();
  size_t I = 0, N = Text.size();
  while (I < N) {
    size_t Start = I;
    while (I < N && Text[I] != u'\r' && Text[I] != u'\n') ++I;
    FStarts.push_back(Start);
    FLines.emplace_back(Text, Start, I - Start);
    TBreak B = brNone;
    if (I < N && Text[I] == u'\r') ++I, B = brCR;
    if (I < N && Text[I] == u'\n') ++I, B = B == brCR ? brCRLF : brLF;
    FBreaks.push_back(B);
  }
  FLength = N;
}

void TTextLines::Clear() {
  FLines.clear();
  FBreaks.clear();
  FStarts.clear();
  FLength = 0;
}

void TTextLines::Shift(size_t From, std::ptrdiff_t By) {
  if (By == 0) return;
  for (size_t K = From; K < FStarts.size(); ++K) FStarts[K] = size_t(std::ptrdiff_t(FStarts[K]) + By);
}

String TTextLines::Text(size_t Start, size_t End) const {
  String R;
  if (Start >= End) return R;
  R.reserve(End - Start);
  // The line holding Start, then line after line up to End.
  size_t I = size_t(std::upper_bound(FStarts.begin(), FStarts.end(), Start) - FStarts.begin());
  I = I > 0 ? I - 1 : 0;
  for (; I < FLines.size() && FStarts[I] < End; ++I) {
    const String Piece = FLines[I] + BreakText(FBreaks[I]);
    const size_t From = Start > FStarts[I] ? Start - FStarts[I] : 0;
    const size_t To = std::min(Piece.size(), End - FStarts[I]);
    if (From < To) R.append(Piece, From, To - From);
  }
  return R;
}

void TTextLines::Replace(size_t From, size_t To, const String& S, size_t Start) {
  std::vector<String> Lines;
  std::vector<TBreak> Breaks;
  size_t I = 0, N = S.size();
  for (;;) {
    size_t P = I;
    while (I < N && S[I] != u'\r' && S[I] != u'\n') ++I;
    Lines.emplace_back(S, P, I - P);
    if (I == N) {
      Breaks.push_back(brCRLF);
      break;
    }
    TBreak B = brLF;
    if (S[I] == u'\r') {
      B = brCR;
      if (I + 1 < N && S[I + 1] == u'\n') ++I, B = brCRLF;
    }
    ++I;
    Breaks.push_back(B);
  }
  std::vector<size_t> Starts(Lines.size());
  for (size_t K = 0; K < Lines.size(); ++K) {
    Starts[K] = Start;
    Start += Lines[K].size() + BreakLength(Breaks[K]);
  }
  const auto At = std::ptrdiff_t(From);
  if (To - From == Lines.size()) {
    // In place: a line written over costs only its own work.
    std::move(Lines.begin(), Lines.end(), FLines.begin() + At);
    std::copy(Breaks.begin(), Breaks.end(), FBreaks.begin() + At);
    std::copy(Starts.begin(), Starts.end(), FStarts.begin() + At);
  } else {
    FLines.erase(FLines.begin() + At, FLines.begin() + std::ptrdiff_t(To));
    FBreaks.erase(FBreaks.begin() + At, FBreaks.begin() + std::ptrdiff_t(To));
    FStarts.erase(FStarts.begin() + At, FStarts.begin() + std::ptrdiff_t(To));
    FLines.insert(FLines.begin() + At, std::make_move_iterator(Lines.begin()), std::make_move_iterator(Lines.end()));
    FBreaks.insert(FBreaks.begin() + At, Breaks.begin(), Breaks.end());
    FStarts.insert(FStarts.begin() + At, Starts.begin(), Starts.end());
  }
}

// The line goes with its break and comes back with CR LF. A line that
// starts with LF after a line ended by a lone CR makes that break CR LF:
// the two would otherwise read as one break.
TTextLines::TChange TTextLines::Put(Integer Index, const String& S) {
  const size_t I = size_t(Index);
  const bool Mend = I > 0 && FBreaks[I - 1] == brCR && StartsWithLF(S);
  TChange C;
  C.Start = FStarts[I] - (Mend ? 1 : 0);
  C.End = I + 1 < FLines.size() ? FStarts[I + 1] : FLength;
  C.Old = Text(C.Start, C.End);
  C.With = (Mend ? CRLF : String()) + S + CRLF;
  const std::ptrdiff_t By = std::ptrdiff_t(C.With.size()) - std::ptrdiff_t(C.End - C.Start);
  if (Mend) FBreaks[I - 1] = brCRLF;
  const size_t Before = FLines.size();
  Replace(I, I + 1, S, C.Start + (Mend ? 2 : 0));
  Shift(I + 1 + FLines.size() - Before, By);
  FLength = size_t(std::ptrdiff_t(FLength) + By);
  return C;
}

TTextLines::TChange TTextLines::Insert(Integer Index, const String& S) {
  const size_t I = size_t(Index), N = FLines.size();
  TChange C;
  C.Start = C.End = I < N ? FStarts[I] : FLength;
  String Lead;
  // The line before ends with a lone CR that S's LF would join, or with no
  // break at all: it is ended by CR LF.
  const size_t Prev = I - 1;
  if (I > 0 && FBreaks[Prev] == brCR && StartsWithLF(S)) {
    --C.Start;
    Lead = CRLF;
    FBreaks[Prev] = brCRLF;
  } else if (I > 0 && I == N && FBreaks[Prev] == brNone) {
    Lead = CRLF;
    FBreaks[Prev] = brCRLF;
  }
  C.Old = Text(C.Start, C.End);
  C.With = Lead + S + CRLF;
  const std::ptrdiff_t By = std::ptrdiff_t(C.With.size()) - std::ptrdiff_t(C.End - C.Start);
  Replace(I, I, S, C.Start + Lead.size());
  Shift(I + FLines.size() - N, By);
  FLength = size_t(std::ptrdiff_t(FLength) + By);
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
  }
  C.Old = Text(C.Start, C.End);
  if (I > 0) FBreaks[I - 1] = brCRLF;
  const std::ptrdiff_t By = std::ptrdiff_t(C.With.size()) - std::ptrdiff_t(C.End - C.Start);
  FLines.erase(FLines.begin() + std::ptrdiff_t(I));
  FBreaks.erase(FBreaks.begin() + std::ptrdiff_t(I));
  FStarts.erase(FStarts.begin() + std::ptrdiff_t(I));
  Shift(I, By);
  FLength = size_t(std::ptrdiff_t(FLength) + By);
  return C;
}

String TTextLines::Join() const {
  String R;
  R.reserve(FLength);
  for (size_t I = 0; I < FLines.size(); ++I) {
    R += FLines[I];
    R += BreakText(FBreaks[I]);
  }
  return R;
}

bool TTextLines::Holds(const String& T) const {
  if (T.size() != FLength) return false;
  for (size_t I = 0; I < FLines.size(); ++I) {
    const String& L = FLines[I];
    const std::u16string_view Break = BreakText(FBreaks[I]);
    if (T.compare(FStarts[I], L.size(), L) != 0 || T.compare(FStarts[I] + L.size(), Break.size(), Break) != 0)
      return false;
  }
  return true;
}
