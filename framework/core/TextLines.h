// The lines of a text kept beside it, so that a line is read by index and an
// edit of one line touches only that line's stretch of the text.
#pragma once

#include "System.h"

#include <cstdint>
#include <vector>

// Lines are the text split at CR LF, CR or LF; a final line break adds no
// empty line. Each line keeps the break that ends it, so the text comes
// back byte for byte. Each edit updates the lines and says which stretch of
// the text to replace with what: the line it writes ends with CR LF, the
// lines it does not touch keep their own breaks, and a CR of one line never
// meets the LF of another to make one break. A written line that holds line
// breaks becomes the lines they split it into.
class TTextLines {
 public:
  struct TChange {
    size_t Start = 0, End = 0;  // the stretch [Start, End) of the text
    String With;                // what replaces it
    String Old;                 // what it held
  };

  void Assign(const String& Text);
  void Clear();
  Integer Count() const { return Integer(FLines.size()); }
  const String& Line(Integer Index) const { return FLines[size_t(Index)]; }
  size_t TextLength() const { return FLength; }
  // Where a line starts in the text.
  size_t LineStart(Integer Index) const { return FStarts[size_t(Index)]; }

  // Index is checked by the caller.
  TChange Put(Integer Index, const String& S);
  TChange Insert(Integer Index, const String& S);
  TChange Delete(Integer Index);

  // The text: each line with its own break.
  String Join() const;
  // Whether the lines make T (compared in place, nothing joined).
  bool Holds(const String& T) const;

 private:
  enum TBreak : std::uint8_t { brNone, brCR, brLF, brCRLF };
  static size_t BreakLength(TBreak B) { return B == brNone ? 0 : B == brCRLF ? 2 : 1; }
  static const char16_t* BreakText(TBreak B);
  // The stretch [Start, End) of the text, made from the lines.
  String Text(size_t Start, size_t End) const;
  // Lines [From, To) become the lines S splits into, the last ended by CR
  // LF; the text starting at Start changes by By characters.
  void Replace(size_t From, size_t To, const String& S, size_t Start);
  void Shift(size_t From, std::ptrdiff_t By);
  std::vector<String> FLines;
  std::vector<TBreak> FBreaks;
  std::vector<size_t> FStarts;  // where each line starts in the text
  size_t FLength = 0;
};
