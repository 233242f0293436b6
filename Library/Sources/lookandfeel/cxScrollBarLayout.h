// Window-free arithmetic of painted scroll bars and scrolled content: the
// geometry of a bar's five parts, positions from a dragged thumb, scroll
// steps, parameter checks, the wheel accumulator and content clamping.
// The controls feed it the system metrics and the painter's sizes.
#pragma once

#include "cxLookAndFeelPaintersTypes.h"

#include "Classes.h"

inline constexpr Integer cxScrollInitialInterval = 400;  // ms before auto-repeat
inline constexpr Integer cxScrollInterval = 60;          // ms between repeats
inline constexpr Integer cxScrollMinDistance = 34;       // thumb tracking slack along the bar
inline constexpr Integer cxScrollMaxDistance = 136;      // and across it
inline constexpr Integer cxMouseWheelStep = 120;          // one wheel notch

// What the layout needs to know of a bar.
struct TcxScrollBarLayoutParams {
  TRect Bounds;
  bool Vertical = false;
  bool Enabled = true;
  Integer Min = 0, Max = 100, Position = 0, PageSize = 0;
  Integer SystemArrowLength = 0;  // SM_CXVSCROLL (vertical) or SM_CYHSCROLL
  Integer SystemThumbLength = 0;  // SM_CYVTHUMB (vertical) or SM_CXHTHUMB
  Integer MinThumbnailSize = 0;   // the painter's minimal thumb
};

struct TcxScrollBarLayout {
  bool Vertical = false;
  Integer Length = 0;
  Integer ArrowButtonLength = 0;
  TRect Parts[sbpPageDown + 1] = {};  // indexed by TcxScrollBarPart; sbpNone unused

  const TRect& Part(TcxScrollBarPart APart) const { return Parts[APart]; }
  // Near/far edge of a part along the bar's axis.
  Integer NearEdge(TcxScrollBarPart APart) const;
  Integer FarEdge(TcxScrollBarPart APart) const;
  Integer ThumbLength() const { return FarEdge(sbpThumbnail) - NearEdge(sbpThumbnail); }
};

// All five parts from scratch.
void cxCalculateScrollBarLayout(const TcxScrollBarLayoutParams& AParams, TcxScrollBarLayout& ALayout);
// The thumb and the page rectangles only (arrows unchanged).
void cxCalculateScrollBarThumbnail(const TcxScrollBarLayoutParams& AParams, TcxScrollBarLayout& ALayout);
// Page rectangles around the current thumb (empty without a thumb).
void cxAdjustScrollBarPageRects(TcxScrollBarLayout& ALayout);
// Moves the thumb to start at ANearEdge, kept between the arrows.
void cxMoveScrollBarThumbnail(TcxScrollBarLayout& ALayout, Integer ANearEdge);
// The first part (line up, line down, thumb, page up, page down) holding P.
TcxScrollBarPart cxGetScrollBarPart(const TcxScrollBarLayout& ALayout, const TPoint& P);
// The position the current thumb stands for; ACurrent when the thumb
// fills the track and cannot move.
Integer cxGetScrollBarPositionFromThumbnail(const TcxScrollBarLayout& ALayout, Integer AMin, Integer AMax,
                                            Integer APageSize, Integer ACurrent);
// The unclamped position a scroll code leads to from APosition.
Integer cxGetScrollBarCodePosition(TScrollCode ACode, Integer APosition, Integer ASmallChange,
                                   Integer ALargeChange, Integer AMin, Integer AMax);
// EInvalidOperation "Scrollbar property out of range" for Max < Min or a
// page larger than the range; returns APosition clamped to the range.
Integer cxCheckScrollBarParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize);
// The rectangle a dragged thumb may move in before it snaps back.
TRect cxScrollBarTrackingRect(const TRect& ABounds, bool AVertical);

// Wheel deltas too small to scroll add up until they make a notch; a change
// of direction starts again. Returns the delta to scroll by, or 0.
Integer cxAccumulateMouseWheel(Integer& AAccumulator, Integer AWheelDelta);

// A scrolled content's position kept within 0..content − client (0 when
// the content is smaller).
Integer cxCheckContentPos(Integer AValue, Integer AContentSize, Integer AClientSize);
