// The image editor's window-free arithmetic: the zooming options' clamps,
// the wheel steps through 100 percent, the offset that keeps the centre in
// place, the zoom bar's place, the fit mode flags and the in-place size.
#include "cxImageZoomRules.h"

#include <gtest/gtest.h>

TEST(cxImageZoom, OptionsClamp) {
  EXPECT_EQ(cxImageStoredMaxZoom(50), 100);
  EXPECT_EQ(cxImageStoredMaxZoom(800), 800);
  EXPECT_EQ(cxImageStoredMinZoom(150), 100);
  EXPECT_EQ(cxImageStoredMinZoom(-7), 0);
  EXPECT_EQ(cxImageStoredMinZoom(30), 30);
  EXPECT_EQ(cxImageStoredZoomPercent(1000, 0, 500), 500);
  EXPECT_EQ(cxImageStoredZoomPercent(-5, 0, 500), 0);
  EXPECT_EQ(cxImageStoredZoomPercent(20, 100, 500), 100);
  EXPECT_EQ(cxImageStoredZoomPercent(INT32_MIN, 0, 500), 0);
  EXPECT_EQ(cxImageStoredZoomPercent(INT32_MAX, 0, 500), 500);
}

TEST(cxImageZoom, BarStepsFromTheLimits) {
  const struct {
    Integer Min, Max, Below, Above;
  } Cases[] = {{0, 500, 10, 40}, {0, 100, 10, 0}, {100, 100, 0, 0}, {95, 101, 1, 1},
               // The bar clamps first: a Min above 100 and a Max below it count as 100.
               {150, 50, 0, 0}, {0, INT32_MAX, 10, 214748355}};
  for (const auto& C : Cases) {
    const TcxImageZoomSteps S = cxImageZoomSteps(C.Min, C.Max);
    EXPECT_EQ(S.Below, C.Below) << C.Min << ".." << C.Max;
    EXPECT_EQ(S.Above, C.Above) << C.Min << ".." << C.Max;
  }
}

TEST(cxImageZoom, WheelStepsStopAtHundredOnTheWay) {
  const TcxImageZoomSteps S = cxImageZoomSteps(0, 500);
  const struct {
    Integer From, In, Out;
  } Cases[] = {{95, 100, 85}, {100, 140, 90}, {140, 180, 100}, {120, 160, 100}, {0, 10, -10}, {500, 540, 460}};
  for (const auto& C : Cases) {
    EXPECT_EQ(cxImageIncZoom(C.From, S), C.In) << C.From;
    EXPECT_EQ(cxImageDecZoom(C.From, S), C.Out) << C.From;
  }
  // Through the options' clamp the ends hold.
  EXPECT_EQ(cxImageStoredZoomPercent(cxImageIncZoom(500, S), 0, 500), 500);
  EXPECT_EQ(cxImageStoredZoomPercent(cxImageDecZoom(0, S), 0, 500), 0);
}

TEST(cxImageZoom, OffsetKeepsTheCentre) {
  EXPECT_EQ(cxImageZoomedOffset({0, 0}, {200, 100}, 100, 200), (TPoint{100, 50}));
  EXPECT_EQ(cxImageZoomedOffset({100, 50}, {200, 100}, 200, 100), (TPoint{0, 0}));
  EXPECT_EQ(cxImageZoomedOffset({10, 20}, {200, 100}, 100, 100), (TPoint{10, 20}));
  // From zero the content is centred on the origin.
  EXPECT_EQ(cxImageZoomedOffset({7, 9}, {200, 100}, 0, 100), (TPoint{-100, -50}));
  EXPECT_EQ(cxImageZoomedOffset({0, 0}, {201, 101}, 100, 300), (TPoint{201, 101}));
  // Far outside the range the offset saturates instead of wrapping.
  EXPECT_EQ(cxImageZoomedOffset({INT32_MAX / 2, 0}, {0, 0}, 1, 500).X, INT32_MAX);
}

TEST(cxImageZoom, ZoomBarBounds) {
  const struct {
    TRect Client, Bar;
  } Cases[] = {
      {{0, 0, 300, 200}, {50, 160, 250, 190}},
      {{0, 0, 140, 100}, {0, 60, 140, 90}},   // narrow: the whole width; short: 40 above the bottom
      {{2, 2, 138, 98}, {2, 56, 138, 86}},    // the top is not moved by the client's
      {{0, 0, 201, 400}, {0, 350, 200, 380}}, // floor of the centring
  };
  for (const auto& C : Cases) EXPECT_EQ(cxImageZoomTrackBarBounds(C.Client), C.Bar);
}

TEST(cxImageZoom, FitModeFlags) {
  EXPECT_EQ(cxImageFitModeOf(false, false), ifmNormal);
  EXPECT_EQ(cxImageFitModeOf(false, true), ifmStretch);
  EXPECT_EQ(cxImageFitModeOf(true, true), ifmProportionalStretch);
  EXPECT_EQ(cxImageFitModeOf(true, false), ifmFit);
  for (TcxImageFitMode M : {ifmNormal, ifmStretch, ifmProportionalStretch, ifmFit}) {
    EXPECT_EQ(cxImageFitModeOf(cxImageIsProportional(M), cxImageIsStretch(M)), M);
  }
  EXPECT_FALSE(cxImageIsProportional(ifmFill));
  EXPECT_FALSE(cxImageIsStretch(ifmFill));
}

TEST(cxImageZoom, InplaceContentSize) {
  const struct {
    TcxImageFitMode Mode;
    TSize Picture;
    Integer Width, Height;
    TSize Result;
  } Cases[] = {
      {ifmFit, {400, 200}, 100, 0, {100, 50}},
      {ifmFit, {40, 20}, 100, 0, {40, 20}},       // fits: not stretched
      {ifmNormal, {400, 200}, 100, 0, {400, 200}},
      {ifmStretch, {400, 200}, 0, 50, {100, 50}},
      {ifmStretch, {400, 200}, 200, 50, {200, 100}},
      {ifmStretch, {400, 200}, 0, 300, {400, 200}}, // a height alone above the picture's
      {ifmProportionalStretch, {0, 0}, 100, 0, {0, 0}},
      {ifmStretch, {3, 1}, 2, 0, {2, 1}},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(cxImageInplaceContentSize(C.Mode, C.Picture, C.Width, C.Height), C.Result)
        << Integer(C.Mode) << " " << C.Width << "x" << C.Height;
}
