// The label's window-free geometry over measured sizes: angles, rotated
// boxes and start points, depth steps and colours, the text rectangle and
// the separator line.
#include "cxLabelRules.h"

#include <gtest/gtest.h>

namespace {

TEST(cxLabelGeometry, AnglesAreNormalisedAndOnlyTrueTypeTurns) {
  EXPECT_EQ(cxLabelNormalizeAngle(450), 90);
  EXPECT_EQ(cxLabelNormalizeAngle(-90), 270);
  EXPECT_EQ(cxLabelNormalizeAngle(-720), 0);
  EXPECT_EQ(cxLabelNormalizeAngle(359), 359);
  EXPECT_EQ(GetRealTextAngle(450, true), 90);
  EXPECT_EQ(GetRealTextAngle(-90, true), 270);
  EXPECT_EQ(GetRealTextAngle(90, false), 0);
}

TEST(cxLabelGeometry, RotatedSizesAndMeasuredSizes) {
  EXPECT_EQ(cxLabelRotatedSize({40, 10}, 90), (TSize{10, 40}));
  EXPECT_EQ(cxLabelRotatedSize({40, 10}, 270), (TSize{10, 40}));
  EXPECT_EQ(cxLabelRotatedSize({40, 10}, 180), (TSize{40, 10}));
  // 45 degrees: (40 + 10) * 0.7071 = 35.36 both ways.
  EXPECT_EQ(cxLabelRotatedSize({40, 10}, 45), (TSize{35, 35}));
  // The style offset and the depth widen the measured box, rotated or not.
  EXPECT_EQ(cxLabelTextSize({40, 10}, 0, 1, {5, 5}), (TSize{46, 16}));
  EXPECT_EQ(cxLabelTextSize({40, 10}, 90, 2, {0, 3}), (TSize{12, 45}));
}

TEST(cxLabelGeometry, RotatedStartPointInEachQuadrant) {
  const TSize E{40, 10};
  const TRect R{0, 0, 100, 100};
  struct TCase {
    Integer Angle, Horz, Vert;
    TPoint P;
  };
  const TCase Cases[] = {
      // 0..90: from the left, down by w sin.
      {90, cxlhLeft, cxlvTop, {0, 40}},
      {30, cxlhLeft, cxlvTop, {0, 20}},
      // 90..180: across by |w cos|, down by the box height.
      {135, cxlhLeft, cxlvTop, {28, 35}},
      // 180..270: across by the box width, down by |h cos|.
      {180, cxlhLeft, cxlvTop, {40, 10}},
      {225, cxlhLeft, cxlvTop, {35, 7}},
      // 270..360: across by |h sin|, at the top.
      {270, cxlhLeft, cxlvTop, {10, 0}},
      {315, cxlhLeft, cxlvTop, {7, 0}},
      // Right and bottom alignments start one box from the far edges.
      {90, cxlhRight, cxlvBottom, {91, 100}},
      // Centred: the text's centre on the rectangle's.
      {90, cxlhCenter, cxlvCenter, {45, 70}},
  };
  for (const TCase& C : Cases) {
    const TPoint P = cxLabelRotatedTextPos(E, C.Angle, {0, 0}, R, C.Horz, C.Vert);
    EXPECT_EQ(P, C.P) << C.Angle << " " << C.Horz << " " << C.Vert;
  }
  // 450 and -90 start where 90 and 270 do.
  EXPECT_EQ(cxLabelRotatedTextPos(E, 450, {0, 0}, R, cxlhLeft, cxlvTop),
            cxLabelRotatedTextPos(E, 90, {0, 0}, R, cxlhLeft, cxlvTop));
  EXPECT_EQ(cxLabelRotatedTextPos(E, -90, {0, 0}, R, cxlhLeft, cxlvTop),
            cxLabelRotatedTextPos(E, 270, {0, 0}, R, cxlhLeft, cxlvTop));
}

TEST(cxLabelGeometry, DepthEffectSteps) {
  // Cool, depth 5, right-bottom: one copy at (5, 5), then the caption at
  // the origin.
  TSize Delta = cxLabelDepthDelta(cxleCool, 5, cxoRightBottom);
  EXPECT_EQ(Delta, (TSize{5, 5}));
  TPoint P{0, 0};
  TSize Step;
  cxLabelDepthStep(cxleCool, 5, cxoRightBottom, Delta, 0, P, Step);
  EXPECT_EQ(P, (TPoint{5, 5}));
  EXPECT_EQ(Step, (TSize{-5, -5}));
  ASSERT_EQ(cxLabelCopyCount(5, Step), 1);
  EXPECT_EQ((TPoint{P.X + Step.cx, P.Y + Step.cy}), (TPoint{0, 0}));

  // Extrude: five one-pixel diagonal steps.
  P = {0, 0};
  cxLabelDepthStep(cxleExtrude, 5, cxoRightBottom, Delta, 0, P, Step);
  EXPECT_EQ(Step, (TSize{-1, -1}));
  EXPECT_EQ(cxLabelCopyCount(5, Step), 5);

  // Along one axis and toward the top left.
  EXPECT_EQ(cxLabelDepthDelta(cxleFun, 4, cxoLeft), (TSize{4, 0}));
  EXPECT_EQ(cxLabelDepthDelta(cxleFun, 4, cxoBottom), (TSize{0, 4}));
  P = {0, 0};
  cxLabelDepthStep(cxleFun, 4, cxoLeftTop, {4, 4}, 0, P, Step);
  EXPECT_EQ(P, (TPoint{0, 0}));
  EXPECT_EQ(Step, (TSize{1, 1}));
  P = {0, 0};
  cxLabelDepthStep(cxleFun, 4, cxoBottom, {0, 4}, 1, P, Step);
  EXPECT_EQ(P, (TPoint{0, 5}));
  EXPECT_EQ(Step, (TSize{0, -1}));
  EXPECT_EQ(cxLabelCopyCount(4, Step), 4);
}

TEST(cxLabelGeometry, NoEffectNeverStepsOrCopies) {
  // An effect without depth, or depth without an effect, is no effect.
  for (auto [Effect, Depth] : {std::pair{cxleNormal, 5}, std::pair{cxleFun, 0}, std::pair{cxleExtrude, 0}}) {
    EXPECT_FALSE(cxLabelHasEffect(Effect, Depth));
    const TSize Delta = cxLabelDepthDelta(Effect, Depth, cxoRightBottom);
    EXPECT_EQ(Delta, (TSize{0, 0}));
    TPoint P{0, 0};
    TSize Step;
    cxLabelDepthStep(Effect, Depth, cxoRightBottom, Delta, 0, P, Step);
    EXPECT_EQ(Step, (TSize{0, 0}));
    EXPECT_EQ(cxLabelCopyCount(Depth, Step), 0);
  }
}

TEST(cxLabelGeometry, StyleOffsetsAndFunColours) {
  EXPECT_EQ(cxLabelStyleOffset(cxlsRaised, 10), 1);
  EXPECT_EQ(cxLabelStyleOffset(cxlsLowered, 12), 2);
  EXPECT_EQ(cxLabelStyleOffset(cxlsNormal, 20), 0);
  EXPECT_EQ(cxLabelStyleOffset(cxlsOutLine, 20), 0);
  // From white to black in four copies: 255 - 255 / 4 = 191.25, cut to 191.
  EXPECT_EQ(cxLabelFunColor(TColor(0xFFFFFF), TColor(0), 1, 4), TColor(0xBFBFBF));
  EXPECT_EQ(cxLabelFunColor(TColor(0xFFFFFF), TColor(0), 4, 4), TColor(0));
  // Channels move on their own, each cut toward zero: 127.5 gives 127.
  EXPECT_EQ(cxLabelFunColor(TColor(0x0000FF), TColor(0xFF0000), 1, 2), TColor(0x7F007F));
}

TEST(cxLabelGeometry, TextRectangleNarrowsToTheMeasuredText) {
  const TRect R{0, 0, 100, 40};
  auto Measure = [](const TRect&, bool) { return TSize{30, 12}; };
  EXPECT_EQ(cxLabelTextRect(R, cxlhLeft, cxlvTop, false, Measure), (TRect{0, 0, 30, 12}));
  EXPECT_EQ(cxLabelTextRect(R, cxlhRight, cxlvBottom, false, Measure), (TRect{70, 28, 100, 40}));
  EXPECT_EQ(cxLabelTextRect(R, cxlhCenter, cxlvCenter, false, Measure), (TRect{35, 14, 65, 26}));
  // A text wider than R keeps R's sides.
  auto Wide = [](const TRect&, bool) { return TSize{300, 50}; };
  EXPECT_EQ(cxLabelTextRect(R, cxlhLeft, cxlvTop, false, Wide), R);
  EXPECT_EQ(cxLabelTextRect(R, cxlhRight, cxlvBottom, false, Wide), R);
  // The height is measured in the narrowed rectangle, with breaks allowed.
  std::vector<std::pair<TRect, bool>> Calls;
  cxLabelTextRect(R, cxlhLeft, cxlvTop, false, [&](const TRect& Q, bool B) {
    Calls.push_back({Q, B});
    return TSize{30, 12};
  });
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_FALSE(Calls[0].second);
  EXPECT_EQ(Calls[1].first, (TRect{0, 0, 30, 40}));
  EXPECT_TRUE(Calls[1].second);
  // In-place at angle 0 without a line: the bounds, unmeasured.
  EXPECT_EQ(cxLabelTextRect(R, cxlhLeft, cxlvTop, true, nullptr), R);
}

TEST(cxLabelGeometry, LineBesideTheText) {
  const TRect R{0, 0, 100, 20};
  struct TCase {
    TcxLabelLineAlignment Align;
    Integer Horz;
    TRect Text, Line, TextAfter;
  };
  const TCase Cases[] = {
      // Centred lines run beside the text, 3 pixels away, through the middle.
      {cxllaCenter, cxlhLeft, {0, 3, 30, 17}, {33, 9, 100, 11}, {0, 3, 30, 17}},
      {cxllaCenter, cxlhRight, {70, 3, 100, 17}, {0, 9, 67, 11}, {70, 3, 100, 17}},
      {cxllaCenter, cxlhCenter, {35, 3, 65, 17}, {0, 9, 100, 11}, {35, 3, 65, 17}},
      // Top and bottom lines push overlapping text away by their height.
      {cxllaTop, cxlhLeft, {0, 0, 30, 14}, {0, 0, 100, 2}, {0, 2, 30, 16}},
      {cxllaBottom, cxlhLeft, {0, 6, 30, 20}, {0, 18, 100, 20}, {0, 4, 30, 18}},
      // Text clear of the line stays.
      {cxllaTop, cxlhLeft, {0, 4, 30, 18}, {0, 0, 100, 2}, {0, 4, 30, 18}},
  };
  for (const TCase& C : Cases) {
    TRect T = C.Text;
    EXPECT_EQ(cxLabelLineRect(T, R, C.Align, true, 2, orHorizontal, C.Horz, cxlvTop), C.Line);
    EXPECT_EQ(T, C.TextAfter);
  }
  // At 90 degrees the line stands beside the text, starting 3 pixels above
  // the bottom of top-aligned text.
  const TRect V{0, 0, 20, 100};
  TRect T{3, 0, 17, 40};
  EXPECT_EQ(cxLabelLineRect(T, V, cxllaCenter, true, 2, orVertical, cxlhLeft, cxlvTop), (TRect{9, 37, 11, 100}));
  T = {3, 60, 17, 100};
  EXPECT_EQ(cxLabelLineRect(T, V, cxllaCenter, true, 2, orVertical, cxlhLeft, cxlvBottom), (TRect{9, 0, 11, 63}));
  T = {0, 0, 14, 40};
  EXPECT_EQ(cxLabelLineRect(T, V, cxllaTop, true, 2, orVertical, cxlhLeft, cxlvTop), (TRect{0, 0, 2, 100}));
  EXPECT_EQ(T, (TRect{2, 0, 16, 40}));
  // Hidden: empty, the text untouched.
  T = {0, 0, 30, 14};
  EXPECT_TRUE(cxRectIsEmpty(cxLabelLineRect(T, R, cxllaTop, false, 2, orHorizontal, cxlhLeft, cxlvTop)));
  EXPECT_EQ(T, (TRect{0, 0, 30, 14}));
}

}  // namespace
