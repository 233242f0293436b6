// The window-free arithmetic of the image editor: the zooming options'
// clamps, the zoom bar's steps and its place, the wheel steps that stop at
// 100 percent on the way through, the scroll offset that keeps the centre
// of the client area in place, the fit mode behind the Proportional and
// Stretch flags, and the in-place content size.
#pragma once

#include "cxGeometry.h"
#include "cxGraphics.h"

inline constexpr Integer cxImageDefaultMaxZoom = 500;
inline constexpr Integer cxImageDefaultMinZoom = 0;
inline constexpr Integer cxImageDefaultZoom = 100;

// What the setters store: MaxZoom at least 100, MinZoom within 0..100,
// ZoomPercent within max(0, MinZoom)..MaxZoom.
Integer cxImageStoredMaxZoom(Integer AValue);
Integer cxImageStoredMinZoom(Integer AValue);
Integer cxImageStoredZoomPercent(Integer AValue, Integer AMinZoom, Integer AMaxZoom);

// The zoom bar's line sizes below and above 100 for the options' limits,
// after the bar's own clamps (Max at least 100, Min at most 100).
struct TcxImageZoomSteps {
  Integer Below = 10;
  Integer Above = 40;
};
TcxImageZoomSteps cxImageZoomSteps(Integer AMinZoom, Integer AMaxZoom);

// One wheel step in or out from AZoom; crossing 100 stops at 100. The
// result still goes through the options' clamp.
Integer cxImageIncZoom(Integer AZoom, const TcxImageZoomSteps& ASteps);
Integer cxImageDecZoom(Integer AZoom, const TcxImageZoomSteps& ASteps);

// The scroll offset after the zoom went from AOldZoom to ANewZoom, keeping
// the point at the centre of a client area of AClientSize where it was;
// from 0 the content is centred on the origin. Not yet clamped.
TPoint cxImageZoomedOffset(const TPoint& AOffset, const TSize& AClientSize, Integer AOldZoom, Integer ANewZoom);

// The embedded zoom bar's rectangle for the client rectangle: at most 200
// wide and centred, 30 high, near the bottom.
TRect cxImageZoomTrackBarBounds(const TRect& AClientRect);

// The fit mode from the Proportional and Stretch flags, and back.
TcxImageFitMode cxImageFitModeOf(bool AProportional, bool AStretch);
bool cxImageIsProportional(TcxImageFitMode AFitMode);
bool cxImageIsStretch(TcxImageFitMode AFitMode);

// Whether the picture is drawn stretched in a display area: always for a
// stretching mode, and for a proportional one when the picture does not fit.
bool cxImageRealStretch(TcxImageFitMode AFitMode, const TSize& APictureSize, const TSize& ADisplaySize);

// The in-place content size of a picture for the size properties' width
// and height (either may be unset: 0 or less).
TSize cxImageInplaceContentSize(TcxImageFitMode AFitMode, const TSize& APictureSize, Integer AWidth, Integer AHeight);
