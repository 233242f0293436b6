// Time-based animations: a transition maps the time since its start to a
// position between 0 and its length through an easing curve and reports
// every new position by events; the image transition draws the frame of
// its position between two pictures (scrolling, a cross-fade, or a fade in
// tiles). In the Windows build (dxAnimationWin.h) also the clock, the
// shared controller on its timer, the transitions and their drawing.
//
// This half builds everywhere: the arithmetic, the easing curves and the
// tile grid.
#pragma once

#include "cxGeometry.h"

#include <vector>

NV_ENUM(TdxAnimationTransitionEffect, ateLinear, ateAccelerateDecelerate, ateCubic, ateTanh, ateCustom)
NV_ENUM(TdxDrawAnimationMode, amScrollLeft, amScrollUp, amScrollRight, amScrollDown, amFade, amSegmentedFade,
        amRandomSegmentedFade)

class TdxAnimationTransition;

// The position after AElapsed of ATotal ticks of a transition of length
// ALength; 0 at the start and ALength at the end.
using TdxAnimationTransitionEffectProc = Integer (*)(TdxAnimationTransition* ATransition, Int64 AElapsed,
                                                     Int64 ATotal, Integer ALength);

// trunc(nNumber x nNumerator / nDenominator), nNumber taken as a 32-bit
// signed value; 0 for a zero denominator.
Int64 dxMulDiv64(Int64 nNumber, Int64 nNumerator, Int64 nDenominator);

Integer dxLinearTransitionEffectProc(TdxAnimationTransition* ATransition, Int64 AElapsed, Int64 ATotal,
                                     Integer ALength);
Integer dxAccelerateDecelerateTransitionEffectProc(TdxAnimationTransition* ATransition, Int64 AElapsed,
                                                   Int64 ATotal, Integer ALength);
Integer dxCubicTransitionEffectProc(TdxAnimationTransition* ATransition, Int64 AElapsed, Int64 ATotal,
                                    Integer ALength);
Integer dxTanhTransitionEffectProc(TdxAnimationTransition* ATransition, Int64 AElapsed, Int64 ATotal,
                                   Integer ALength);
// The curve of an effect (the linear one for ateLinear and ateCustom).
TdxAnimationTransitionEffectProc dxTransitionEffectProc(TdxAnimationTransitionEffect AEffect);

// The length of an image transition: 100 for the fade modes; otherwise
// ALength, and for -1 the picture's height (vertical scrolling) or width.
Integer dxImageAnimationLength(TdxDrawAnimationMode AMode, Integer ALength, const TSize& AStartImageSize);

// The tiles of a segmented fade over a frame rectangle: at least five along
// each axis unless the tiles are one pixel; each tile starts to fade at its
// delay, so the fade sweeps from the top-left corner to the bottom-right (or
// at random delays). An empty frame has no tiles.
class TdxAnimationInfoSegments : public TObject {
  NV_CLASS(TdxAnimationInfoSegments, TObject)
 public:
  void Create(const TRect& ARect, bool ARandomDelays);

  Integer RowCount() const { return FRowCount; }
  Integer ColCount() const { return FColCount; }
  Integer AnimationLengthPerSegment() const { return FAnimationLengthPerSegment; }
  const TRect& Source(Integer ARow, Integer ACol) const { return FSource[Index(ARow, ACol)]; }
  const TRect& Dest(Integer ARow, Integer ACol) const { return FDest[Index(ARow, ACol)]; }
  Integer Delay(Integer ARow, Integer ACol) const { return FDelay[Index(ARow, ACol)]; }
  // The finish picture's alpha of a tile at APosition (0..255).
  Integer TileAlpha(Integer ARow, Integer ACol, Integer APosition) const;
  // Moves the destinations when the frame's top-left corner changed.
  void CheckOrigin(Integer ALeft, Integer ATop);

  // The tile count along an axis of ASize pixels; ATileSize shrinks until
  // the axis holds more than four tiles or the tiles are one pixel.
  static Integer GetCount(Integer ASize, Integer& ATileSize);

 private:
  size_t Index(Integer ARow, Integer ACol) const { return size_t(ARow) * size_t(FColCount) + size_t(ACol); }
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FRowCount = 0;
  Integer FColCount = 0;
  Integer FAnimationLengthPerSegment = 100;
  std::vector<TRect> FSource;
  std::vector<TRect> FDest;
  std::vector<Integer> FDelay;
};

#ifdef _WIN32
#include "dxAnimationWin.h"
#endif
