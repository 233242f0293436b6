/*
 * Places the parts of a painted scroll bar and turns a dragged thumb back into a position. A full
 * layout sets the arrows, then the thumb, then the page rectangles; each step reads edges written
 * by the one before, so the order is fixed. Recalculating or moving the thumb refreshes the page
 * rectangles too and leaves the arrows alone. The remaining functions keep no state: scroll steps,
 * range checks and the wheel sum work on what the caller passes in.
 */
#include "cxScrollBarLayout.h"

#include "cxGeometry.h"

#include <algorithm>

namespace {

TRect AlongAxis(bool AVertical, const TRect& ABounds, Integer AStart, Integer AEnd) {
  return AVertical ? TRect{ABounds.Left, AStart, ABounds.Right, AEnd} : TRect{AStart, ABounds.Top, AEnd, ABounds.Bottom};
}

}  // namespace

Integer TcxScrollBarLayout::NearEdge(TcxScrollBarPart APart) const {
  return Vertical ? Parts[APart].Top : Parts[APart].Left;
}

Integer TcxScrollBarLayout::FarEdge(TcxScrollBarPart APart) const {
  return Vertical ? Parts[APart].Bottom : Parts[APart].Right;
}

void cxCalculateScrollBarLayout(const TcxScrollBarLayoutParams& AParams, TcxScrollBarLayout& ALayout) {
  const TRect& B = AParams.Bounds;
  ALayout.Vertical = AParams.Vertical;
  ALayout.Length = AParams.Vertical ? B.Bottom - B.Top : B.Right - B.Left;
  // Arrows shrink to half of a short bar so that they do not overlap: a length of 20 with system
  // arrows of 17 gives 10 each and no track.
  ALayout.ArrowButtonLength = std::min(ALayout.Length / 2, AParams.SystemArrowLength);
  const Integer Start = AParams.Vertical ? B.Top : B.Left;
  ALayout.Parts[sbpLineUp] = AlongAxis(AParams.Vertical, B, Start, Start + ALayout.ArrowButtonLength);
  ALayout.Parts[sbpLineDown] = AlongAxis(AParams.Vertical, B, Start + ALayout.Length - ALayout.ArrowButtonLength,
                                         Start + ALayout.Length);
  cxCalculateScrollBarThumbnail(AParams, ALayout);
}

void cxCalculateScrollBarThumbnail(const TcxScrollBarLayoutParams& AParams, TcxScrollBarLayout& ALayout) {
  // Emptied first, so each early return below leaves a bar with neither thumb nor page rectangles.
  ALayout.Parts[sbpThumbnail] = TRect{};
  cxAdjustScrollBarPageRects(ALayout);
  if (!AParams.Enabled) return;
  const Integer Track = ALayout.Length - 2 * ALayout.ArrowButtonLength;
  const Integer Range = AParams.Max - AParams.Min;
  Integer Thumb, Offset;
  if (AParams.PageSize > 0) {
    // The thumb takes the page's share of the track: for 0..100, page 10 and a track of 166,
    // MulDiv rounds 10 * 166 / 101 to 16.
    Thumb = std::min(Track, MulDiv(AParams.PageSize, Track, Range + 1));
    if (Track < AParams.MinThumbnailSize || Range == 0) return;
    Thumb = std::max(Thumb, AParams.MinThumbnailSize);
    // The steps the position can take: 91 in that example, so position 50 puts a thumb of 16 at
    // MulDiv(150, 50, 91) = 82 into the track. A position offset past 91 is held there.
    const Integer Free = Range + 1 - AParams.PageSize;
    // A page as large as the range leaves the thumb at the start.
    Offset = Free <= 0 ? 0 : MulDiv(Track - Thumb, std::min(AParams.Position - AParams.Min, Free), Free);
  } else {
    Thumb = AParams.SystemThumbLength;
    if (Track < Thumb) return;
    Offset = Track == Thumb || Range == 0 ? 0 : MulDiv(Track - Thumb, AParams.Position - AParams.Min, Range);
  }
  const Integer Start = ALayout.FarEdge(sbpLineUp) + Offset;
  ALayout.Parts[sbpThumbnail] = AlongAxis(ALayout.Vertical, AParams.Bounds, Start, Start + Thumb);
  cxAdjustScrollBarPageRects(ALayout);
}

void cxAdjustScrollBarPageRects(TcxScrollBarLayout& ALayout) {
  const TRect& Thumb = ALayout.Parts[sbpThumbnail];
  if (cxRectIsEmpty(Thumb)) {
    ALayout.Parts[sbpPageUp] = ALayout.Parts[sbpPageDown] = TRect{};
    return;
  }
  ALayout.Parts[sbpPageUp] = AlongAxis(ALayout.Vertical, Thumb, ALayout.FarEdge(sbpLineUp), ALayout.NearEdge(sbpThumbnail));
  ALayout.Parts[sbpPageDown] =
      AlongAxis(ALayout.Vertical, Thumb, ALayout.FarEdge(sbpThumbnail), ALayout.NearEdge(sbpLineDown));
}

void cxMoveScrollBarThumbnail(TcxScrollBarLayout& ALayout, Integer ANearEdge) {
  const Integer Length = ALayout.ThumbLength();
  // The outer max lets the near arrow win if the thumb does not fit between the two.
  const Integer Start =
      std::max(ALayout.FarEdge(sbpLineUp), std::min(ANearEdge, ALayout.NearEdge(sbpLineDown) - Length));
  ALayout.Parts[sbpThumbnail] = AlongAxis(ALayout.Vertical, ALayout.Parts[sbpThumbnail], Start, Start + Length);
  cxAdjustScrollBarPageRects(ALayout);
}

TcxScrollBarPart cxGetScrollBarPart(const TcxScrollBarLayout& ALayout, const TPoint& P) {
  for (TcxScrollBarPart Part : {sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown})
    if (cxRectPtIn(ALayout.Parts[Part], P)) return Part;
  return sbpNone;
}

Integer cxGetScrollBarPositionFromThumbnail(const TcxScrollBarLayout& ALayout, Integer AMin, Integer AMax,
                                            Integer APageSize, Integer ACurrent) {
  Integer R = AMax - AMin;
  // The same count of steps as in cxCalculateScrollBarThumbnail, so the two undo each other up to
  // rounding: with 91 steps, a thumb lying 82 into 150 free pixels gives MulDiv(91, 82, 150) = 50.
  if (APageSize > 0) R += 1 - APageSize;
  const Integer Free = ALayout.NearEdge(sbpLineDown) - ALayout.FarEdge(sbpLineUp) - ALayout.ThumbLength();
  // A thumb that fills the track stands for no position of its own.
  if (Free <= 0) return ACurrent;
  return AMin + MulDiv(R, ALayout.NearEdge(sbpThumbnail) - ALayout.FarEdge(sbpLineUp), Free);
}

Integer cxGetScrollBarCodePosition(TScrollCode ACode, Integer APosition, Integer ASmallChange, Integer ALargeChange,
                                   Integer AMin, Integer AMax) {
  switch (ACode) {
    case scLineUp: return APosition - ASmallChange;
    case scLineDown: return APosition + ASmallChange;
    case scPageUp: return APosition - ALargeChange;
    case scPageDown: return APosition + ALargeChange;
    case scTop: return AMin;
    case scBottom: return AMax;
    default: return APosition;
  }
}

Integer cxCheckScrollBarParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize) {
  // Tested before std::clamp, whose behaviour is undefined when the upper bound is below the
  // lower. A page equal to Max - Min passes: 0..100 takes 100 but not 101.
  if (AMax < AMin || AMax - AMin < APageSize) throw EInvalidOperation(SScrollBarRange);
  return std::clamp(APosition, AMin, AMax);
}

TRect cxScrollBarTrackingRect(const TRect& ABounds, bool AVertical) {
  const Integer Along = cxScrollMinDistance, Across = cxScrollMaxDistance;
  return AVertical ? TRect{ABounds.Left - Across, ABounds.Top - Along, ABounds.Right + Across, ABounds.Bottom + Along}
                   : TRect{ABounds.Left - Along, ABounds.Top - Across, ABounds.Right + Along, ABounds.Bottom + Across};
}

Integer cxAccumulateMouseWheel(Integer& AAccumulator, Integer AWheelDelta) {
  const Integer Delta = std::clamp(AWheelDelta, -cxMouseWheelStep, cxMouseWheelStep);
  // Below 1 means opposite signs, an empty sum or a zero delta; the old sum is then dropped. 80
  // followed by -50 leaves -50.
  if (Int64(Delta) * AAccumulator < 1)
    AAccumulator = Delta;
  else
    AAccumulator += Delta;
  if (std::abs(AAccumulator) < cxMouseWheelStep) return 0;
  // The whole sum goes out and nothing is carried over: 80 and 80 return 0, then 160.
  const Integer Result = AAccumulator;
  AAccumulator = 0;
  return Result;
}

Integer cxCheckContentPos(Integer AValue, Integer AContentSize, Integer AClientSize) {
  return std::max(0, std::min(AValue, AContentSize - AClientSize));
}
