// Shared by the graphics tests under Wine: 32-bit surfaces whose pixels are
// read back, and small counting helpers.
#pragma once

#include "Forms.h"
#include "NvGdiObjects.h"
#include "cxGraphicsWin.h"

#include <gtest/gtest.h>

namespace gxtest {

// A 32-bit TcxBitmap filled with one colour (alpha 0, as GDI fills leave it).
inline TOwned<TcxBitmap32> Surface(Integer W, Integer H, TColor Fill = clWhite) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(W, H));
  B->cxCanvas()->FillRect(B->ClientRect(), Fill);
  return B;
}

// The pixel as a TColor (red lowest), alpha dropped.
inline TColor PixelAt(TBitmap* B, Integer X, Integer Y) {
  const Byte* P = static_cast<const Byte*>(B->ScanLine(Y)) + 4 * X;
  return TColor(P[2] | P[1] << 8 | P[0] << 16);
}

inline Byte AlphaAt(TBitmap* B, Integer X, Integer Y) {
  return static_cast<const Byte*>(B->ScanLine(Y))[4 * X + 3];
}

inline Integer CountColor(TBitmap* B, const TRect& R, TColor C) {
  Integer N = 0;
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X) N += PixelAt(B, X, Y) == C;
  return N;
}

inline Integer CountNot(TBitmap* B, const TRect& R, TColor C) { return cxRectWidth(R) * cxRectHeight(R) - CountColor(B, R, C); }

// The smallest rectangle holding every pixel that is not C (empty when none).
inline TRect InkBounds(TBitmap* B, TColor C) {
  TRect R{B->Width(), B->Height(), 0, 0};
  for (Integer Y = 0; Y < B->Height(); ++Y)
    for (Integer X = 0; X < B->Width(); ++X)
      if (PixelAt(B, X, Y) != C) {
        R.Left = std::min(R.Left, X);
        R.Top = std::min(R.Top, Y);
        R.Right = std::max(R.Right, X + 1);
        R.Bottom = std::max(R.Bottom, Y + 1);
      }
  return cxRectIsEmpty(R) ? cxNullRect : R;
}

using nv::test::GdiObjectCount;

}  // namespace gxtest
