// The progress bar's window-free rules: text, peak, rectangles, LEDs, the
// painter's chunk and the animation's cycle.
#include "cxProgressBarRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TcxProgressBarLayoutInput Standalone(Double APosition, TcxProgressBarOrientation AOrientation = cxorHorizontal) {
  TcxProgressBarLayoutInput A;
  A.Bounds = AOrientation == cxorHorizontal ? TRect{0, 0, 204, 24} : TRect{0, 0, 24, 204};
  A.BorderRect = cxRectInflate(A.Bounds, -2);  // an area 200 long
  A.Orientation = AOrientation;
  A.Position = APosition;
  return A;
}

TEST(cxProgressBarGeometry, FillAndText) {
  // 33.3 of 0..100 over 200 pixels fills 66 (truncated) and shows 33.
  TcxProgressBarRects R = cxProgressBarCalculateRects(Standalone(33.3));
  EXPECT_EQ(R.AreaRect, (TRect{2, 2, 202, 22}));
  EXPECT_EQ(R.ProgressBarRect, (TRect{2, 2, 68, 22}));
  EXPECT_EQ(cxProgressBarDrawText(cxtsPercent, false, 33.3, 0, 100, u""), u"33 %");
  EXPECT_EQ(cxProgressBarDrawText(cxtsPercent, false, 0, 0, 100, u""), u"0 %");
  EXPECT_EQ(cxProgressBarDrawText(cxtsPercent, false, 37, 0, 100, u""), u"37 %");
  EXPECT_EQ(cxProgressBarDrawText(cxtsPosition, false, 33.5, 0, 100, u"x"), u"33.5");
  EXPECT_EQ(cxProgressBarDrawText(cxtsText, false, 33.5, 0, 100, u"x"), u"x");
  // A marquee bar shows its text whatever the style, and counts as full.
  EXPECT_EQ(cxProgressBarDrawText(cxtsPercent, true, 10, 0, 100, u""), u"");
  EXPECT_EQ(cxProgressBarPercentDone(10, 0, 100, true), 100);
  EXPECT_EQ(cxProgressBarPercentDone(250, 0, 100, false), 100);
  // Values no range can hold show as nothing done or all done, never fail.
  const Double Inf = std::numeric_limits<Double>::infinity();
  EXPECT_EQ(cxProgressBarPercentDone(std::nan(""), 0, 100, false), 0);
  EXPECT_EQ(cxProgressBarPercentDone(Inf, 0, 100, false), 100);
  EXPECT_EQ(cxProgressBarCalculateRects(Standalone(-Inf)).ProgressBarRect.Right, 2 - (1 << 30));
  TcxProgressBarLayoutInput Far = Standalone(1e300);
  Far.Min = Far.Max = 0;  // no range: not clamped
  EXPECT_EQ(cxProgressBarCalculateRects(Far).ProgressBarRect.Right, 2 + (1 << 30));

  // A vertical bar fills from the bottom up.
  R = cxProgressBarCalculateRects(Standalone(25, cxorVertical));
  EXPECT_EQ(R.ProgressBarRect, (TRect{2, 152, 22, 202}));
  // Min = Max divides by 1, not 0.
  TcxProgressBarLayoutInput A = Standalone(5);
  A.Min = A.Max = 5;
  EXPECT_EQ(cxProgressBarCalculateRects(A).ProgressBarRect.Right, 2);
  EXPECT_EQ(cxProgressBarDrawText(cxtsPercent, false, 5, 5, 5, u""), u"0 %");
  EXPECT_EQ(cxProgressBarCorrectPosition(120, 0, 100), 100);
  EXPECT_EQ(cxProgressBarCorrectPosition(120, 5, 5), 120);  // no range, no clamp
}

TEST(cxProgressBarGeometry, LayoutByStyle) {
  struct TCase {
    bool Native, Inplace;
    TcxProgressBarBarStyle Style;
    TRect Bar, Area, Progress;
  };
  // Bounds 0..100 x 0..20, border width 1, full bar.
  const TCase Cases[] = {
      {true, false, cxbsSolid, {0, 0, 100, 20}, {4, 4, 97, 17}, {4, 4, 97, 17}},
      {true, false, cxbsAnimation, {0, 0, 100, 20}, {2, 2, 98, 18}, {2, 2, 98, 18}},
      {true, true, cxbsSolid, {0, 0, 100, 20}, {3, 3, 97, 17}, {3, 3, 97, 17}},
      {false, false, cxbsSolid, {1, 1, 99, 19}, {1, 1, 99, 19}, {2, 2, 99, 18}},
      {false, true, cxbsSolid, {0, 0, 100, 20}, {1, 1, 99, 19}, {2, 2, 99, 18}},
  };
  for (const TCase& T : Cases) {
    TcxProgressBarLayoutInput A;
    A.Bounds = {0, 0, 100, 20};
    A.BorderRect = {1, 1, 99, 19};
    A.NativeStyle = T.Native;
    A.Inplace = T.Inplace;
    A.BarStyle = T.Style;
    A.BorderWidth = 1;
    A.Position = 100;
    TcxProgressBarRects R = cxProgressBarCalculateRects(A);
    EXPECT_EQ(R.BarRect, T.Bar) << T.Native << T.Inplace;
    EXPECT_EQ(R.AreaRect, T.Area) << T.Native << T.Inplace;
    EXPECT_EQ(R.ProgressBarRect, T.Progress) << T.Native << T.Inplace;
  }
}

TEST(cxProgressBarGeometry, OverloadAndPeak) {
  TcxProgressBarLayoutInput A = Standalone(90);
  A.ShowOverload = true;
  A.ShowPeak = true;
  A.Peak = 100;
  TcxProgressBarRects R = cxProgressBarCalculateRects(A);
  ASSERT_TRUE(R.RealShowOverload);
  EXPECT_EQ(R.ProgressBarRect, (TRect{2, 2, 162, 22}));
  EXPECT_EQ(R.OverloadBarRect, (TRect{162, 2, 182, 22}));
  // The marker stops PeakSize before the end of the area.
  EXPECT_EQ(R.PeakBarRect, (TRect{200, 2, 202, 22}));

  A = Standalone(90, cxorVertical);
  A.ShowOverload = A.ShowPeak = true;
  A.Peak = 100;
  R = cxProgressBarCalculateRects(A);
  EXPECT_EQ(R.OverloadBarRect, (TRect{2, 22, 22, 42}));
  EXPECT_EQ(R.ProgressBarRect, (TRect{2, 42, 22, 202}));
  EXPECT_EQ(R.PeakBarRect, (TRect{2, 2, 22, 4}));

  // No overload below its value, with native style or in marquee mode.
  A = Standalone(70);
  A.ShowOverload = true;
  EXPECT_FALSE(cxProgressBarCalculateRects(A).RealShowOverload);
  A.Position = 90;
  A.NativeStyle = true;
  EXPECT_FALSE(cxProgressBarCalculateRects(A).RealShowOverload);
  A.NativeStyle = false;
  A.Marquee = A.ShowPeak = true;
  EXPECT_FALSE(cxProgressBarCalculateRects(A).RealShowOverload);
  EXPECT_FALSE(cxProgressBarCalculateRects(A).RealShowPeak);

  // The peak stays at the highest position reached.
  Double PeakValue = 0;
  EXPECT_EQ(cxProgressBarRealPeakValue(60, 0, 100, PeakValue), 60);
  EXPECT_EQ(cxProgressBarRealPeakValue(40, 0, 100, PeakValue), 60);
  EXPECT_EQ(PeakValue, 60);
  PeakValue = 150;  // set beyond the range: shown at Max
  EXPECT_EQ(cxProgressBarRealPeakValue(40, 0, 100, PeakValue), 100);
}

TEST(cxProgressBarGeometry, ChangeDetection) {
  TcxProgressBarRects Old = cxProgressBarCalculateRects(Standalone(50.2));
  TcxProgressBarRects Same = cxProgressBarCalculateRects(Standalone(50.4));  // the same pixels
  TcxProgressBarRects Moved = cxProgressBarCalculateRects(Standalone(51));
  EXPECT_FALSE(cxProgressBarBoundsChanged(Old, Same, true, false));
  EXPECT_TRUE(cxProgressBarBoundsChanged(Old, Moved, true, false));
  EXPECT_TRUE(cxProgressBarBoundsChanged(Old, Same, false, false));
  EXPECT_TRUE(cxProgressBarBoundsChanged(Old, Same, true, true));
}

TEST(cxProgressBarGeometry, LEDCells) {
  const TRect P{0, 0, 50, 15};
  EXPECT_EQ(cxProgressBarLEDWidth(P, cxorHorizontal, cxbsLEDs, 0), 12);
  EXPECT_EQ(cxProgressBarLEDWidth(P, cxorHorizontal, cxbsBitmapLEDs, 8), 8);
  EXPECT_EQ(cxProgressBarLEDWidth(P, cxorHorizontal, cxbsLEDs, 8), 12);  // only bitmaps
  EXPECT_EQ(cxProgressBarLEDWidth({0, 0, 9, 80}, cxorVertical, cxbsLEDs, 0), 8);

  const std::vector<TRect> Gaps{{10, 0, 12, 15}, {22, 0, 24, 15}, {34, 0, 36, 15}, {46, 0, 48, 15}};
  EXPECT_EQ(cxProgressBarLEDGaps(P, 12, cxorHorizontal), Gaps);
  const std::vector<TRect> Cells{{0, 0, 10, 15}, {12, 0, 22, 15}, {24, 0, 34, 15}, {36, 0, 46, 15}, {48, 0, 50, 15}};
  EXPECT_EQ(cxProgressBarLEDCells(P, 12, cxorHorizontal), Cells);
  // Vertical cells count from the bottom; an exact fit leaves no rest.
  const std::vector<TRect> VCells{{0, 14, 15, 24}, {0, 2, 15, 12}};
  EXPECT_EQ(cxProgressBarLEDCells({0, 0, 15, 24}, 12, cxorVertical), VCells);
  EXPECT_EQ(cxProgressBarLEDGaps({0, 0, 15, 24}, 12, cxorVertical), (std::vector<TRect>{{0, 12, 15, 14}, {0, 0, 15, 2}}));

  // The overload begins on a cell boundary.
  TRect Progress{0, 0, 50, 15}, Overload{50, 0, 80, 15};
  cxProgressBarAlignLEDOverload(Progress, Overload, 12, cxorHorizontal);
  EXPECT_EQ(Progress.Right, 48);
  EXPECT_EQ(Overload.Left, 48);
  TRect VProgress{0, 30, 15, 80}, VOverload{0, 10, 15, 30};
  cxProgressBarAlignLEDOverload(VProgress, VOverload, 12, cxorVertical);
  EXPECT_EQ(VProgress.Top, 32);
  EXPECT_EQ(VOverload.Bottom, 32);
}

TEST(cxProgressBarGeometry, CaptionAndPainterChunk) {
  EXPECT_EQ(cxProgressBarCaptionRect({0, 0, 200, 20}, {30, 13}, false), (TRect{85, 3, 115, 16}));
  EXPECT_EQ(cxProgressBarCaptionRect({0, 0, 20, 200}, {30, 13}, true), (TRect{3, 85, 16, 115}));
  EXPECT_EQ(cxProgressBarPainterChunkRect({2, 2, 102, 12}, 50, 0, 100, cxorHorizontal), (TRect{2, 2, 52, 12}));
  EXPECT_EQ(cxProgressBarPainterChunkRect({0, 0, 10, 100}, 25, 0, 100, cxorVertical), (TRect{0, 75, 10, 100}));
}

TEST(cxProgressBarGeometry, AnimationCycle) {
  // Speed 10, a bar 200 long and a block of 50: 20 pixels a tick, and the
  // 13th tick (260 > 250) restarts from 0.
  TcxProgressBarAnimationState S;
  for (Integer Tick = 1; Tick <= 12; ++Tick) {
    EXPECT_FALSE(cxProgressBarAnimationAdvance(S, cxapCycle, 10, 200, 50));
    EXPECT_EQ(S.Position, 20 * Tick);
  }
  EXPECT_TRUE(cxProgressBarAnimationAdvance(S, cxapCycle, 10, 200, 50));
  EXPECT_EQ(S.Position, 0);
  // A cycling block enters from outside the bar; a ping-pong one starts in it.
  EXPECT_EQ(cxProgressBarAnimationBlockRect({2, 2, 202, 12}, cxorHorizontal, cxapCycle, 0, 50),
            (TRect{-48, 2, 2, 12}));
  EXPECT_EQ(cxProgressBarAnimationBlockRect({2, 2, 12, 202}, cxorVertical, cxapPingPong, 20, 50),
            (TRect{2, 132, 12, 182}));

  // Ping-pong turns at S - N and at 0, each time with the restart delay.
  S = {};
  Integer Restarts = 0;
  for (Integer Tick = 0; Tick < 8; ++Tick) Restarts += cxProgressBarAnimationAdvance(S, cxapPingPong, 10, 200, 50);
  EXPECT_EQ(Restarts, 1);
  EXPECT_EQ(S.Position, 150);
  EXPECT_EQ(S.Direction, -1);
  for (Integer Tick = 0; Tick < 7; ++Tick) EXPECT_FALSE(cxProgressBarAnimationAdvance(S, cxapPingPong, 10, 200, 50));
  EXPECT_EQ(S.Position, 10);
  EXPECT_TRUE(cxProgressBarAnimationAdvance(S, cxapPingPong, 10, 200, 50));
  EXPECT_EQ(S.Position, 0);
  EXPECT_EQ(S.Direction, 1);

  EXPECT_TRUE(cxProgressBarCanAnimate(cxbsAnimation, false, 10, false, false));
  EXPECT_TRUE(cxProgressBarCanAnimate(cxbsSolid, true, 10, false, false));
  EXPECT_FALSE(cxProgressBarCanAnimate(cxbsSolid, false, 10, false, false));
  EXPECT_FALSE(cxProgressBarCanAnimate(cxbsAnimation, false, 0, false, false));
  EXPECT_FALSE(cxProgressBarCanAnimate(cxbsAnimation, false, 10, true, false));
  EXPECT_FALSE(cxProgressBarCanAnimate(cxbsAnimationLEDs, true, 10, false, true));
  EXPECT_EQ(cxProgressBarAnimationBarDimension(cxbsAnimation, true), 127);
  EXPECT_EQ(cxProgressBarAnimationBarDimension(cxbsAnimationLEDs, true), 50);
  EXPECT_EQ(cxProgressBarAnimationBarDimension(cxbsAnimation, false), 50);
}

TEST(cxProgressBarGeometry, AnimationShading) {
  struct TCase {
    Integer Length;
    bool Thick, Vertical;
    Integer Edge, Inner;
  };
  const TCase Cases[] = {
      {200, true, false, 4, 20}, {36, true, false, 2, 10},  {10, false, false, 1, 8},
      {9, false, true, 0, 2},    {0, true, true, 0, 0},
  };
  for (const TCase& T : Cases) {
    TcxProgressBarAnimationEdges E = cxProgressBarAnimationEdges(T.Length, T.Thick, T.Vertical);
    EXPECT_EQ(E.Edge, T.Edge) << T.Length;
    EXPECT_EQ(E.Inner, T.Inner) << T.Length;
  }
  EXPECT_EQ(cxProgressBarLightPercent(3, 25), 60);
  EXPECT_EQ(cxProgressBarLightPercent(-15, 25), 80);
  EXPECT_EQ(cxProgressBarLightPercent(25, 25), 100);
  EXPECT_EQ(cxProgressBarLightPercent(25, 4), 60);  // a block with no room beyond its core
}

// The native marquee block fades in over its first half and out over the
// second; out-of-range indexes and empty blocks weigh nothing.
TEST(cxProgressBarGeometry, MarqueeMaskRisesAndFalls) {
  struct TCase {
    Integer Index, Length;
    Byte Mask;
  };
  const TCase Cases[] = {{0, 127, 0},    {63, 127, 255}, {31, 127, 125}, {126, 127, 3}, {95, 127, 127},
                         {0, 1, 255},    {-1, 50, 0},    {50, 50, 0},    {0, 0, 0}};
  for (const TCase& T : Cases) EXPECT_EQ(cxProgressBarMarqueeMask(T.Index, T.Length), T.Mask) << T.Index << "/" << T.Length;
  // Never falls in the first half nor rises in the second.
  for (Integer I = 1; I < 127; ++I) {
    if (I <= 63)
      EXPECT_GE(cxProgressBarMarqueeMask(I, 127), cxProgressBarMarqueeMask(I - 1, 127)) << I;
    else
      EXPECT_LE(cxProgressBarMarqueeMask(I, 127), cxProgressBarMarqueeMask(I - 1, 127)) << I;
  }
}

}  // namespace
