/*
 * Pure arithmetic for zooming and fitting an image, with no state kept between calls. Zoom limits
 * meet at 100 percent, and the step sizes computed for each side of it feed the increment and
 * decrement functions. Other functions keep the view centred across a zoom change, place the track
 * bar and derive the displayed picture size from the fit mode.
 */
#include "cxImageZoomRules.h"

#include <algorithm>
#include <cmath>

Integer cxImageStoredMaxZoom(Integer AValue) { return std::max(AValue, 100); }

Integer cxImageStoredMinZoom(Integer AValue) { return std::max(0, std::min(AValue, 100)); }

Integer cxImageStoredZoomPercent(Integer AValue, Integer AMinZoom, Integer AMaxZoom) {
  // The upper limit is applied last, so AMaxZoom wins if the limits cross.
  return std::min(AMaxZoom, std::max(0, std::max(AMinZoom, AValue)));
}

TcxImageZoomSteps cxImageZoomSteps(Integer AMinZoom, Integer AMaxZoom) {
  const Int64 Min = std::min(AMinZoom, 100), Max = std::max(AMaxZoom, 100);
  // Rounding up lets ten steps cover the range: a minimum of 25 gives (75 + 9) / 10 = 8.
  auto CeilDiv10 = [](Int64 V) { return Integer((V + 9) / 10); };
  return {CeilDiv10(100 - Min), CeilDiv10(Max - 100)};
}

Integer cxImageIncZoom(Integer AZoom, const TcxImageZoomSteps& ASteps) {
  const Int64 Step = AZoom < 100 ? ASteps.Below : ASteps.Above;
  Int64 Result = Int64(AZoom) + Step;
  // Stops at 100 when crossing it, so 96 with a step of 8 gives 100, not 104.
  if (AZoom < 100 && Result > 100) Result = 100;
  return Integer(std::min<Int64>(Result, INT32_MAX));
}

Integer cxImageDecZoom(Integer AZoom, const TcxImageZoomSteps& ASteps) {
  // Exactly 100 uses the lower step here, but the upper one when incrementing.
  const Int64 Step = AZoom > 100 ? ASteps.Above : ASteps.Below;
  Int64 Result = Int64(AZoom) - Step;
  if (AZoom > 100 && Result < 100) Result = 100;
  return Integer(std::max<Int64>(Result, INT32_MIN));
}

TPoint cxImageZoomedOffset(const TPoint& AOffset, const TSize& AClientSize, Integer AOldZoom, Integer ANewZoom) {
  const double HalfX = AClientSize.cx / 2.0, HalfY = AClientSize.cy / 2.0;
  // A zero old zoom would divide by zero below.
  if (AOldZoom == 0) return {Integer(std::nearbyint(-HalfX)), Integer(std::nearbyint(-HalfY))};
  const double Ratio = double(ANewZoom) / AOldZoom;
  auto Round = [](double V) { return Integer(std::clamp(std::nearbyint(V), double(INT32_MIN), double(INT32_MAX))); };
  // Scales the point at the client centre: width 200, offset 50, zoom 100 to 200 gives (100 + 50)
  // * 2 - 100 = 200.
  return {Round((HalfX + AOffset.X) * Ratio - HalfX), Round((HalfY + AOffset.Y) * Ratio - HalfY)};
}

TRect cxImageZoomTrackBarBounds(const TRect& AClientRect) {
  const Integer ClientWidth = AClientRect.Right - AClientRect.Left;
  const Integer ClientHeight = AClientRect.Bottom - AClientRect.Top;
  const Integer Width = std::min(200, ClientWidth);
  const Int64 Sum = Int64(AClientRect.Left) + AClientRect.Right - Width;
  // Halves rounding down even for negatives: -3 gives -2, where plain division gives -1.
  const Integer Left = Integer(Sum >= 0 ? Sum / 2 : -((-Sum + 1) / 2));
  const Integer Top = std::min(Integer(std::nearbyint(ClientHeight * 0.875)), ClientHeight - 40);
  return {Left, Top, Left + Width, Top + 30};
}

TcxImageFitMode cxImageFitModeOf(bool AProportional, bool AStretch) {
  if (AProportional) return AStretch ? ifmProportionalStretch : ifmFit;
  return AStretch ? ifmStretch : ifmNormal;
}

bool cxImageIsProportional(TcxImageFitMode AFitMode) {
  return AFitMode == ifmProportionalStretch || AFitMode == ifmFit;
}

bool cxImageIsStretch(TcxImageFitMode AFitMode) { return AFitMode == ifmStretch || AFitMode == ifmProportionalStretch; }

bool cxImageRealStretch(TcxImageFitMode AFitMode, const TSize& APictureSize, const TSize& ADisplaySize) {
  if (cxImageIsStretch(AFitMode)) return true;
  // Fit only shrinks, so one oversized dimension is enough.
  return cxImageIsProportional(AFitMode) &&
         (APictureSize.cx > ADisplaySize.cx || APictureSize.cy > ADisplaySize.cy);
}

TSize cxImageInplaceContentSize(TcxImageFitMode AFitMode, const TSize& APictureSize, Integer AWidth, Integer AHeight) {
  const TSize P = APictureSize;
  if (!cxImageRealStretch(AFitMode, P, {AWidth, AHeight})) return P;
  // Width takes priority and height follows the picture's ratio; without a positive AHeight, width
  // may only shrink the picture.
  if (AWidth > 0 && P.cx > 0 && (AHeight > 0 || AWidth < P.cx))
    return {AWidth, Integer(std::nearbyint(double(P.cy) * AWidth / P.cx))};
  // Height alone never enlarges: with AWidth 0, a 400x200 picture at AHeight 50 becomes 100x50,
  // but at 300 stays unchanged.
  if (AHeight >= 1 && P.cy >= 1 && !(AWidth < 1 && AHeight >= P.cy))
    return {Integer(std::nearbyint(double(P.cx) * AHeight / P.cy)), AHeight};
  return P;
}
