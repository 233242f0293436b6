// Checks for the contact sheets the suites save for people to look at: each
// cell's drawing changed pixels inside the cell and nowhere else, cells that
// show distinct states differ, and a cell carries the colours it should.
#pragma once

#include "GraphicsTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sheet {

using gxtest::CountColor;
using gxtest::CountNot;
using gxtest::PixelAt;

// The colours of a bitmap at one moment (alpha dropped), to see what a
// drawing changed afterwards.
class TSnapshot {
 public:
  explicit TSnapshot(TBitmap* B) : FWidth(B->Width()), FHeight(B->Height()), FPixels(size_t(FWidth * FHeight)) {
    for (Integer Y = 0; Y < FHeight; ++Y) {
      const auto* Row = static_cast<const uint32_t*>(B->ScanLine(Y));
      for (Integer X = 0; X < FWidth; ++X) FPixels[size_t(Y * FWidth + X)] = Row[X] & 0xFFFFFF;
    }
  }
  uint32_t At(Integer X, Integer Y) const { return FPixels[size_t(Y * FWidth + X)]; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }

 private:
  Integer FWidth, FHeight;
  std::vector<uint32_t> FPixels;
};

// What a drawing changed, against a snapshot taken before it: inside a
// rectangle and outside it.
struct TInk {
  Integer Inside = 0;
  Integer Outside = 0;
  TPoint FirstOutside{-1, -1};
  TRect Bounds = cxNullRect;  // of the changes inside
};

inline TInk InkSince(const TSnapshot& ABefore, TBitmap* AAfter, const TRect& ACell) {
  TInk Ink;
  for (Integer Y = 0; Y < ABefore.Height(); ++Y) {
    const auto* Row = static_cast<const uint32_t*>(AAfter->ScanLine(Y));
    for (Integer X = 0; X < ABefore.Width(); ++X) {
      if ((Row[X] & 0xFFFFFF) == ABefore.At(X, Y)) continue;
      if (X >= ACell.Left && X < ACell.Right && Y >= ACell.Top && Y < ACell.Bottom) {
        Ink.Bounds = Ink.Inside++ == 0 ? TRect{X, Y, X + 1, Y + 1}
                                       : TRect{std::min(Ink.Bounds.Left, X), std::min(Ink.Bounds.Top, Y),
                                               std::max(Ink.Bounds.Right, X + 1), std::max(Ink.Bounds.Bottom, Y + 1)};
      } else if (Ink.Outside++ == 0)
        Ink.FirstOutside = TPoint{X, Y};
    }
  }
  return Ink;
}

// Runs one cell's drawing on the sheet and checks the bounds rule: nothing
// outside ACell changed and at least AMinInk pixels inside it did. Returns
// what changed.
inline TInk ExpectDrawsInside(TBitmap* ASheet, const TRect& ACell, const std::function<void()>& ADraw,
                                 const std::string& AName, Integer AMinInk = 1) {
  const TSnapshot Before(ASheet);
  ADraw();
  const TInk Ink = InkSince(Before, ASheet, ACell);
  EXPECT_GE(Ink.Inside, AMinInk) << AName << ": too little drawn inside its cell";
  EXPECT_EQ(Ink.Outside, 0) << AName << ": drew outside its cell, first at " << Ink.FirstOutside.X << ","
                            << Ink.FirstOutside.Y;
  return Ink;
}

// How many pixels differ between two equally sized rectangles of a bitmap
// (or of two bitmaps).
inline Integer Differences(TBitmap* A, const TRect& RA, TBitmap* B, const TRect& RB) {
  Integer N = 0;
  for (Integer Y = 0; Y < cxRectHeight(RA); ++Y)
    for (Integer X = 0; X < cxRectWidth(RA); ++X)
      N += PixelAt(A, RA.Left + X, RA.Top + Y) != PixelAt(B, RB.Left + X, RB.Top + Y);
  return N;
}

inline Integer Differences(TBitmap* A, const TRect& RA, const TRect& RB) { return Differences(A, RA, A, RB); }

// Every pair of the cells differs somewhere: distinct states or styles look
// distinct.
inline void ExpectAllDiffer(TBitmap* B, const std::vector<TRect>& ACells, const std::string& AName) {
  for (size_t I = 0; I < ACells.size(); ++I)
    for (size_t J = I + 1; J < ACells.size(); ++J)
      EXPECT_GT(Differences(B, ACells[I], ACells[J]), 0) << AName << ": cells " << I << " and " << J << " are alike";
}

}  // namespace sheet
