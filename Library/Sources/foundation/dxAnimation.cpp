/*
 * Turns elapsed time into a position and a position into the opacity of a tile. The curves keep no
 * state: they get the elapsed and total ticks and the length, and return a rounded or truncated
 * position. The tile grid is computed once for a frame, with a delay for each tile, and is then
 * asked for alphas as the position advances from 0 to 100. Only the tiles' destinations change
 * later, when the frame moves.
 */
#include "dxAnimation.h"

#include <algorithm>
#include <cmath>

Int64 dxMulDiv64(Int64 nNumber, Int64 nNumerator, Int64 nDenominator) {
  if (nDenominator == 0) return 0;
  // Exact in 128 bits; C++ division truncates toward zero like trunc.
  const __int128 Product = __int128(Integer(nNumber)) * __int128(nNumerator);
  // For example, length 100 after 250 of 1000 ticks gives 25.
  return Int64(Product / nDenominator);
}

Integer dxLinearTransitionEffectProc(TdxAnimationTransition*, Int64 AElapsed, Int64 ATotal, Integer ALength) {
  return Integer(dxMulDiv64(ALength, AElapsed, ATotal));
}

Integer dxAccelerateDecelerateTransitionEffectProc(TdxAnimationTransition*, Int64 AElapsed, Int64 ATotal,
                                                   Integer ALength) {
  if (ATotal == 0) return ALength;
  // Part runs from -1 to 0, so the movement is fast at first and slows down: at half time, length
  // 100 is already at 98.
  const double Part = double(AElapsed) / double(ATotal) - 1;
  return Integer(Round(ALength * (1 - std::pow(Part, 6))));
}

Integer dxCubicTransitionEffectProc(TdxAnimationTransition*, Int64 AElapsed, Int64 ATotal, Integer ALength) {
  if (ATotal == 0) return ALength;
  const Single Cube = Single(ALength - 1) * Single(ALength - 1) * Single(ALength - 1);
  // The -1 and +1 around the root make the ends exact: the start gives 0.5, cut to 0, and the end
  // ALength + 0.5, cut to ALength. Length 100 is at 80 at half time.
  return Integer(Trunc(std::cbrt(double(AElapsed) * (double(Cube) + 1) / double(ATotal) - 1) + 1 + 0.5));
}

Integer dxTanhTransitionEffectProc(TdxAnimationTransition*, Int64 AElapsed, Int64 ATotal, Integer ALength) {
  if (ATotal == 0) return ALength;
  // X runs from -3 to 3, giving an S-curve: length 100 is at 5 after a quarter of the time and at
  // 50 after half.
  const double X = 6 * double(AElapsed) / double(ATotal) - 3;
  return Integer(Trunc(ALength * (std::tanh(X) - std::tanh(-3.0)) / (2 * std::tanh(3.0)) + 0.5));
}

TdxAnimationTransitionEffectProc dxTransitionEffectProc(TdxAnimationTransitionEffect AEffect) {
  switch (AEffect) {
    case ateAccelerateDecelerate: return dxAccelerateDecelerateTransitionEffectProc;
    case ateCubic: return dxCubicTransitionEffectProc;
    case ateTanh: return dxTanhTransitionEffectProc;
    default: return dxLinearTransitionEffectProc;
  }
}

Integer dxImageAnimationLength(TdxDrawAnimationMode AMode, Integer ALength, const TSize& AStartImageSize) {
  switch (AMode) {
    case amFade:
    case amSegmentedFade:
    case amRandomSegmentedFade: return 100;
    default: break;
  }
  // Only -1 asks for the picture's size; 0 is kept as a length.
  if (ALength != -1) return ALength;
  return AMode == amScrollUp || AMode == amScrollDown ? AStartImageSize.cy : AStartImageSize.cx;
}

// ---------------------------------------------------------------------------
// Tiles.
Integer TdxAnimationInfoSegments::GetCount(Integer ASize, Integer& ATileSize) {
  if (ASize <= 0) return 0;
  while (ATileSize > 1 && ASize / ATileSize <= 4) --ATileSize;
  // Rounds up, so a narrower last tile covers the rest: 1234 pixels in tiles of 100 make 13.
  return (ASize + ATileSize - 1) / ATileSize;
}

void TdxAnimationInfoSegments::Create(const TRect& ARect, bool ARandomDelays) {
  inherited::Create();
  const Integer W = cxRectWidth(ARect), H = cxRectHeight(ARect);
  Integer TileWidth = std::min(100, std::max(1, W / 10)), TileHeight = std::min(100, std::max(1, H / 10));
  FColCount = GetCount(W, TileWidth);
  FRowCount = GetCount(H, TileHeight);
  if (FRowCount == 0 || FColCount == 0) {
    // An empty frame: nothing to fade, nothing to divide by.
    FRowCount = FColCount = 0;
    return;
  }
  // The more tiles on the shorter side, the quicker each one fades: 10 rows by 13 columns give 10
  // positions per tile.
  FAnimationLengthPerSegment = std::max(1, 100 / std::min(FRowCount, FColCount));
  const size_t Count = size_t(FRowCount) * size_t(FColCount);
  FSource.resize(Count);
  FDest.resize(Count);
  FDelay.resize(Count);
  for (Integer I = 0; I < FRowCount; ++I)
    for (Integer J = 0; J < FColCount; ++J) {
      const size_t K = Index(I, J);
      FSource[K] = TRect{J * TileWidth, I * TileHeight, std::min((J + 1) * TileWidth, W),
                         std::min((I + 1) * TileHeight, H)};
      FDest[K] = cxRectOffset(FSource[K], ARect.Left, ARect.Top);
      // No delay exceeds 100 minus the tile's fade time, so each tile is done by position 100. In
      // a 10 by 10 grid the sweep's delays go from 9 to 90.
      FDelay[K] = ARandomDelays ? Random(101 - FAnimationLengthPerSegment)
                                : MulDiv(100 - FAnimationLengthPerSegment, I + J + 2, FRowCount + FColCount);
    }
  FLeft = ARect.Left;
  FTop = ARect.Top;
}

Integer TdxAnimationInfoSegments::TileAlpha(Integer ARow, Integer ACol, Integer APosition) const {
  // With delay 9 and fade time 10, alpha is 0 up to position 9 and 255 from 19 on.
  return std::clamp(MulDiv(255, APosition - Delay(ARow, ACol), FAnimationLengthPerSegment), 0, 255);
}

void TdxAnimationInfoSegments::CheckOrigin(Integer ALeft, Integer ATop) {
  if (ALeft == FLeft && ATop == FTop) return;
  FLeft = ALeft;
  FTop = ATop;
  // Offsets start from the sources, so repeated moves don't add up.
  for (size_t K = 0; K < FSource.size(); ++K) FDest[K] = cxRectOffset(FSource[K], ALeft, ATop);
}
