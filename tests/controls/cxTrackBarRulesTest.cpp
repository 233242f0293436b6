// The track bar's and the zoom track bar's window-free rules: rectangles,
// coordinates, stepping, jump and slide, and the ticks the drawing keeps.
#include "cxTrackBarRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

// The two ends of the Integer range. Tests use them as Min, Max, step sizes and drags to check
// that sums are formed in 64 bits and then clamped, since a 32-bit sum such as IntMax - 1 plus
// IntMax would overflow.
constexpr Integer IntMin = std::numeric_limits<Integer>::min();
constexpr Integer IntMax = std::numeric_limits<Integer>::max();

// A 196-pixel bar, ticks below, 0..10: a zone of 21 at 7..189.
TcxTrackBarLayoutInput Standard() {
  // Fields not set here keep the struct's own defaults, and the expected numbers below depend on
  // them: a page step of 2 and a tick at each position come from there. A changed default shows up
  // as failures across these tests.
  TcxTrackBarLayoutInput A;
  A.TrackBarRect = {0, 0, 196, 40};
  // Both end labels get the same size here, so the label size cannot affect a result until a test
  // sets two different ones.
  A.MinTextSize = A.MaxTextSize = {8, 13};
  return A;
}

// A zoom bar whose track is 200 pixels (thumb 10): 10..500.
TcxTrackBarLayoutInput Zoom() {
  TcxTrackBarLayoutInput A = Standard();
  // The side margins of 7 take 14 pixels, so 214 leaves the 200-pixel track that the zoom numbers
  // are worked from.
  A.TrackBarRect = {0, 0, 214, 40};
  A.Zoom = true;
  A.Min = 10;
  A.Max = 500;
  // 100 is the scale's centre, so the thumb starts in the middle of the track.
  A.Position = 100;
  // With AutoSize off, the thumb and track sizes set below are used, which fixes the thumb at 10
  // and leaves 190 pixels of travel, 95 on each side of the centre.
  A.AutoSize = false;
  A.ThumbWidth = 10;
  A.ThumbHeight = 20;
  A.TrackSize = 10;
  return A;
}

// The drawing's rule, tick by tick.
std::vector<Integer> BruteForceMinorTicks(const TcxTrackBarGeometry& G) {
  std::vector<Integer> All;
  // Both ends are left out because they are major ticks. P is 64-bit so that adding a step near
  // IntMax cannot wrap, and a step below 1 yields no ticks instead of looping forever.
  auto Run = [&](Int64 AFrom, Int64 AStep, Int64 AEnd) {
    if (AStep < 1) return;
    for (Int64 P = AFrom + AStep; P < AEnd; P += AStep) All.push_back(Integer(P));
  };
  if (G.Zoom) {
    // The two zoom ranges run separately, each with its own frequency. Both leave out the centre,
    // which is a major tick as well.
    Run(G.Min, G.FirstRange.Frequency, dxZoomTrackBarCenter);
    Run(dxZoomTrackBarCenter, G.SecondRange.Frequency, G.Max);
  } else {
    Run(G.Min, G.Frequency, G.Max);
  }
  std::vector<Integer> Drawn;
  // Thinning starts from Min's coordinate although Min is not in the list, so a first minor tick
  // that touches the major one is dropped.
  Integer Last = cxTrackBarGetCoordinate(G, G.Min);
  for (Integer P : All) {
    Integer C = cxTrackBarGetCoordinate(G, P);
    // The absolute difference makes the rule work on a reversed bar too, where coordinates fall as
    // positions rise. Last moves only when a tick is kept, so closely packed ticks add up their
    // distance until one is far enough.
    if (std::abs(C - Last) > 1) {
      Drawn.push_back(P);
      Last = C;
    }
  }
  return Drawn;
}

// Works the plain bar through by hand. The zone is 182 wide and the thumb 10, so 172 pixels carry
// 10 positions at 17.2 each. A coordinate is the thumb's middle, which puts position 0 at 7 + 5 =
// 12.
TEST(cxTrackBarGeometry, StandardLayout) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Standard());
  EXPECT_EQ(G.TickRoomBottomRight, 5);
  EXPECT_EQ(G.TrackZoneRect, (TRect{7, 7, 189, 28}));
  EXPECT_EQ(G.TrackHeight, 10);
  EXPECT_EQ(G.TrackRect, (TRect{7, 12, 189, 22}));
  EXPECT_EQ(G.ThumbSize, 10);
  EXPECT_EQ(G.ThumbLargeSize, 20);
  EXPECT_DOUBLE_EQ(G.PixelsPerPositionStep, 17.2);
  EXPECT_EQ(G.ThumbRect, (TRect{7, 7, 17, 27}));
  EXPECT_EQ(cxTrackBarGetCoordinate(G, 10), 184);
  EXPECT_EQ(cxTrackBarGetCoordinate(G, 5), 98);  // 86 + 5 from 7

  TcxTrackBarLayoutInput A = Standard();
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  // Reversing mirrors the coordinates: the two ends swap 12 and 184.
  EXPECT_EQ(cxTrackBarGetCoordinate(G, 0), 184);
  EXPECT_EQ(cxTrackBarGetCoordinate(G, 10), 12);

  // Min = Max: every position at the track's start.
  A = Standard();
  // An empty range would divide by zero; the whole 172 pixels count as one step instead.
  A.Min = A.Max = A.Position = 5;
  G = cxTrackBarCalculate(A);
  EXPECT_DOUBLE_EQ(G.PixelsPerPositionStep, 172);
  EXPECT_EQ(cxTrackBarGetCoordinate(G, 5), 12);

  // Change buttons at the zone's ends; the track between them.
  A = Standard();
  A.ShowChangeButtons = true;
  A.ZoomOutButtonSize = A.ZoomInButtonSize = {16, 16};
  G = cxTrackBarCalculate(A);
  // The 16-pixel buttons are centred in the zone's height of 21: 7 + (21 - 16) / 2 = 9. The track
  // gives up room at both ends for them.
  EXPECT_EQ(G.LeftButtonRect, (TRect{7, 9, 23, 25}));
  EXPECT_EQ(G.RightButtonRect, (TRect{174, 9, 190, 25}));
  EXPECT_EQ(G.TrackRect, (TRect{28, 12, 168, 22}));
  A.Skins = true;
  A.SkinTrackSize = 4;
  A.SkinThumbSize = {11, 40};
  G = cxTrackBarCalculate(A);
  // With skins the right button ends exactly at the zone's edge, 189, one pixel less than without
  // them.
  EXPECT_EQ(G.RightButtonRect.Right, 189);
  EXPECT_EQ(G.TrackHeight, 4);
  EXPECT_EQ(G.ThumbLargeSize, 21);  // limited to the zone

  // Turning a rectangle swaps its X and Y values, which carries a layout between a horizontal and
  // a vertical bar.
  EXPECT_EQ(cxTrackBarRotatedRect({1, 2, 3, 4}), (TRect{2, 1, 4, 3}));
  EXPECT_EQ(TrackBarTicksToTicksAlign(cxtmBoth), tbtaBoth);
  EXPECT_EQ(TrackBarTicksToTicksAlign(cxtmTopLeft), tbtaUp);
  EXPECT_EQ(TrackBarStateToButtonStates(3), cxbsPressed);
  EXPECT_EQ(TrackBarStateToButtonStates(5), cxbsDisabled);
}

// Checks the room kept for ticks and labels on each side, and how it shrinks when the bar is too
// low. The last three rows show the shrinking: the room is 16 plus the tick size, so 19, 18 and 16
// go with ticks of 3, 2 and 0.
TEST(cxTrackBarGeometry, TickRoom) {
  struct TCase {
    TcxTrackBarTickMarks Marks;
    TcxTrackBarTickType Type;
    TcxTrackBarTextOrientation Text;
    Integer Border, Height;
    Integer Top, Bottom, TickSize;
  };
  const TCase Cases[] = {
      {cxtmBottomRight, tbttTicks, tbtoHorizontal, 0, 40, 0, 5, 3},
      {cxtmBoth, tbttTicks, tbtoHorizontal, 2, 40, 4, 4, 3},
      {cxtmBoth, tbttNumbers, tbtoHorizontal, 0, 60, 14, 14, 3},
      {cxtmTopLeft, tbttNumbers, tbtoVertical, 2, 60, 22, 0, 3},  // across: the longer label's width
      {cxtmBottomRight, tbttTicksAndNumbers, tbtoHorizontal, 2, 60, 0, 19, 3},
      // Too little height: the ticks shrink.
      {cxtmBoth, tbttTicksAndNumbers, tbtoHorizontal, 0, 40, 17, 17, 0},
      {cxtmBottomRight, tbttTicksAndNumbers, tbtoHorizontal, 2, 40, 0, 19, 3},
      {cxtmBottomRight, tbttTicksAndNumbers, tbtoHorizontal, 2, 39, 0, 18, 2},
      {cxtmBottomRight, tbttTicksAndNumbers, tbtoHorizontal, 2, 36, 0, 16, 0},
  };
  for (const TCase& T : Cases) {
    TcxTrackBarLayoutInput A = Standard();
    A.Min = -100;  // the longer label
    // Min's label is wider than Max's, so a result of 22 across shows that the larger of the two
    // was measured.
    A.MinTextSize = {22, 13};
    A.MaxTextSize = {14, 13};
    A.TickMarks = T.Marks;
    A.TickType = T.Type;
    A.TextOrientation = T.Text;
    A.BorderWidth = T.Border;
    A.TrackBarRect = {0, 0, 196, T.Height};
    TcxTrackBarGeometry G = cxTrackBarCalculate(A);
    EXPECT_EQ(G.TickRoomTopLeft, T.Top) << int(T.Marks) << int(T.Type) << T.Height;
    EXPECT_EQ(G.TickRoomBottomRight, T.Bottom) << int(T.Marks) << int(T.Type) << T.Height;
    EXPECT_EQ(G.TickSize, T.TickSize) << int(T.Marks) << int(T.Type) << T.Height;
  }
}

// The selection runs from the coordinate of its start to one past that of its end: 2 lies at 7 +
// 34 + 5 = 46 and 5 at 98, giving 46..99. Reversed, 5 comes first at 98 and 2 lies at 150, giving
// 98..151.
TEST(cxTrackBarGeometry, Selection) {
  TcxTrackBarLayoutInput A = Standard();
  A.SelectionStart = 2;
  A.SelectionEnd = 5;
  TcxTrackBarGeometry G = cxTrackBarCalculate(A);
  EXPECT_TRUE(G.ShowSelection);
  EXPECT_EQ(G.SelectionRect, (TRect{46, 14, 99, 21}));
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(G.SelectionRect, (TRect{98, 14, 151, 21}));
  // With skins an end at Min or Max reaches the track's end.
  A.ReverseDirection = false;
  A.Skins = true;
  A.SkinTrackSize = 10;
  A.SelectionStart = -4;  // clamped to Min
  A.SelectionEnd = 50;    // and Max
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(G.SelectionRect, (TRect{G.TrackRect.Left, G.TrackRect.Top, G.TrackRect.Right, G.TrackRect.Bottom}));
  A.SelectionStart = 5;
  A.SelectionEnd = 5;
  // Equal ends select nothing, so no selection is shown.
  EXPECT_FALSE(cxTrackBarCalculate(A).ShowSelection);
}

// The three flags are increase, line rather than page step, and snap to a multiple of the step
// counted from Min. The result is clamped to Min..Max afterwards.
TEST(cxTrackBarGeometry, Stepping) {
  TcxTrackBarLayoutInput A = Standard();
  A.LineSize = 3;
  TcxTrackBarGeometry G = cxTrackBarCalculate(A);
  // 4 + 3 = 7 snapped down to 6; 4 - 3 = 1 snapped up to 3.
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, true, true, true), 6);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, false, true, true), 3);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, true, true, false), 7);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, true, false, false), 6);  // a page of 2
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 9, true, false, false), 10);  // clamped
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  // On a reversed bar an increase lowers the position: 4 - 3 = 1.
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, true, true, false), 1);
  // A 0 step keeps the position.
  A.LineSize = 0;
  A.PageSize = 0;
  G = cxTrackBarCalculate(A);
  // Snapping to a multiple of 0 would divide by zero, so a 0 step has to be caught before it.
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, true, true, true), 4);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 4, false, false, true), 4);

  // At the Integer limits the sums are 64-bit and clamped.
  A = Standard();
  A.Min = IntMin;
  A.Max = IntMax;
  A.LineSize = IntMax;
  // A negative page is taken as it is, so an increase by it moves down: from 0 it reaches IntMin,
  // as expected below.
  A.PageSize = IntMin;
  G = cxTrackBarCalculate(A);
  EXPECT_GT(G.PixelsPerPositionStep, 0);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, IntMax - 1, true, true, true), IntMax);  // Min + 3 steps
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, IntMax - 1, true, true, false), IntMax);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, IntMin + 1, false, true, false), IntMin);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 0, true, false, true), IntMin);
  EXPECT_EQ(cxTrackBarGetCoordinate(G, IntMin), 12);
  EXPECT_EQ(cxTrackBarGetCoordinate(G, IntMax), 184);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 184, 0), IntMax);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, IntMax - 5, 1000, 0), IntMax);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, IntMin + 5, IntMin, 0), IntMin);
}

// Arrow keys take the line step and page keys the page step, neither with snapping: Left from 4
// gives 1, where snapping would give 3. A reversed bar swaps the direction of each key, Home and
// End included.
TEST(cxTrackBarGeometry, Keys) {
  TcxTrackBarLayoutInput A = Standard();
  A.LineSize = 3;
  struct TCase {
    Word Key;
    bool Reverse;
    Integer To;
  };
  const TCase Cases[] = {
      {cxTrackBarKeyPageUp, false, 2},   {cxTrackBarKeyPageDown, false, 6}, {cxTrackBarKeyEnd, false, 10},
      {cxTrackBarKeyHome, false, 0},     {cxTrackBarKeyLeft, false, 1},     {cxTrackBarKeyUp, false, 1},
      {cxTrackBarKeyRight, false, 7},    {cxTrackBarKeyDown, false, 7},     {cxTrackBarKeyPageUp, true, 6},
      {cxTrackBarKeyHome, true, 10},     {cxTrackBarKeyEnd, true, 0},       {cxTrackBarKeyRight, true, 1},
  };
  for (const TCase& T : Cases) {
    A.ReverseDirection = T.Reverse;
    Integer New = -1;
    EXPECT_TRUE(cxTrackBarKeyPosition(cxTrackBarCalculate(A), T.Key, 4, New));
    EXPECT_EQ(New, T.To) << T.Key << " " << T.Reverse;
  }
  Integer New = -1;
  // A key the bar does not use returns false, which lets the caller tell it from a key that leaves
  // the position unchanged.
  EXPECT_FALSE(cxTrackBarKeyPosition(cxTrackBarCalculate(A), 0x41, 4, New));
  A.ReverseDirection = false;
  EXPECT_TRUE(cxTrackBarKeyPosition(cxTrackBarCalculate(A), cxTrackBarKeyRight, 9, New));
  EXPECT_EQ(New, 10);

  // Shift+Right from 2 to 3 selects 2..3; back past the start reverses it.
  Integer SelStart = 0, SelEnd = 0;
  // The first argument is the fixed end and the second the moving one; the results come back in
  // ascending order whichever side the moving end is on.
  cxTrackBarSelectionTo(2, 3, SelStart, SelEnd);
  EXPECT_EQ(SelStart, 2);
  EXPECT_EQ(SelEnd, 3);
  cxTrackBarSelectionTo(2, 0, SelStart, SelEnd);
  EXPECT_EQ(SelStart, 0);
  EXPECT_EQ(SelEnd, 2);
}

// The hint keeps 10 pixels from the thumb, on the side away from the ticks: above, it ends at 7 -
// 10 = -3; below, it starts at 27 + 10 = 37. With ticks on both sides it goes above.
TEST(cxTrackBarGeometry, PositionHint) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Standard());  // thumb {7, 7, 17, 27}
  EXPECT_EQ(cxTrackBarPositionHintRect(G, {20, 13}, false, cxtmBottomRight), (TRect{7, -16, 27, -3}));
  EXPECT_EQ(cxTrackBarPositionHintRect(G, {20, 13}, false, cxtmTopLeft), (TRect{7, 37, 27, 50}));
  EXPECT_EQ(cxTrackBarPositionHintRect(G, {20, 26}, true, cxtmBoth), (TRect{7, -29, 105, -3}));
}

// Covers the two ways a mouse moves the thumb. A jump maps the mouse to a position by itself,
// while a slide adds the rounded pixel distance to the position where the drag began.
TEST(cxTrackBarGeometry, JumpAndSlide) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Standard());
  // The position under the mouse: the thumb's middle over the coordinate.
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 98, 0), 5);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 0, 4), 0);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 500, 4), 10);
  // A click beside the thumb moves a page toward the mouse; on it nothing.
  EXPECT_EQ(cxTrackBarNewPosition(G, 150, 0, cxtsNormal), 2);
  // In jump style the same click goes straight to the mouse: (150 - 12) / 17.2 is about 8.
  EXPECT_EQ(cxTrackBarNewPosition(G, 150, 0, cxtsJump), 8);
  EXPECT_EQ(cxTrackBarNewPosition(G, 10, 0, cxtsNormal), 0);
  TcxTrackBarLayoutInput At5 = Standard();
  // The page step depends on where the thumb is, and that comes from the geometry, so the layout
  // has to be computed again for the new position.
  At5.Position = 5;  // the thumb at 93..103
  EXPECT_EQ(cxTrackBarNewPosition(cxTrackBarCalculate(At5), 20, 5, cxtsNormal), 3);
  EXPECT_EQ(cxTrackBarNewPosition(cxTrackBarCalculate(At5), 100, 5, cxtsNormal), 5);
  // Sliding 34 pixels is two positions.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 4, 34, 4), 6);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 4, -120, 4), 0);

  TcxTrackBarLayoutInput A = Standard();
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(cxTrackBarMouseDelta(G, 50, 84), 34);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 98, 0), 5);
  // The distance counts from the right end here: (184 - 30) / 17.2 is about 8.95, so 9.
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 30, 0), 9);

  // A thumb no narrower than the track: no pixels per position, no move.
  A = Standard();
  A.AutoSize = false;
  A.ThumbWidth = 300;
  G = cxTrackBarCalculate(A);
  EXPECT_LT(G.PixelsPerPositionStep, 0);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, 50, 4), 4);
  // The start is 4 and the current position 3, and 3 comes back: with no usable scale the thumb
  // stays where it is rather than returning to the drag's start.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 4, 30, 3), 3);
  // A thumb exactly as wide as the track gives a scale of 0, the case where a division would fail.
  A.ThumbWidth = 182;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(G.PixelsPerPositionStep, 0);
  EXPECT_EQ(cxTrackBarNewPosition(G, 50, 4, cxtsJump), 4);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 4, 30, 4), 4);
}

// Compares the drawing's tick list with the brute-force one over dense, sparse, reversed and very
// narrow bars. A frequency of 0 must give an empty list in both.
TEST(cxTrackBarGeometry, MinorTicksMatchTheDrawingRule) {
  struct TCase {
    Integer Min, Max, Frequency, Width;
    bool Reverse;
  };
  const TCase Cases[] = {
      {0, 1000, 1, 196, false}, {0, 1000, 3, 196, true},  {-500, 499, 7, 400, false},
      {0, 10, 1, 196, false},   {0, 50, 1, 30, false},    {0, 1000, 0, 196, false},
  };
  for (const TCase& T : Cases) {
    TcxTrackBarLayoutInput A = Standard();
    A.TrackBarRect = {0, 0, T.Width, 40};
    A.Min = T.Min;
    A.Max = T.Max;
    A.Frequency = T.Frequency;
    A.ReverseDirection = T.Reverse;
    TcxTrackBarGeometry G = cxTrackBarCalculate(A);
    EXPECT_EQ(cxTrackBarVisibleMinorTicks(G), BruteForceMinorTicks(G)) << T.Max << " " << T.Frequency;
  }
  // 0..10 keeps every tick; 0..1000 on 172 pixels keeps one in six or so.
  TcxTrackBarGeometry G = cxTrackBarCalculate(Standard());
  // Positions 1 to 9 lie about 17 pixels apart, so none is thinned out.
  EXPECT_EQ(cxTrackBarVisibleMinorTicks(G).size(), 9u);
  EXPECT_EQ(cxTrackBarMajorTicks(G), (std::vector<Integer>{0, 10}));
}

// A range of up to four billion positions cannot be walked tick by tick, so the function has to
// skip ahead to the next visible tick. The brute-force list is no use here, and the thinning rule
// is checked on the result itself.
TEST(cxTrackBarGeometry, MinorTicksOfAHugeRange) {
  for (Integer Min : {0, IntMin}) {
    TcxTrackBarLayoutInput A = Standard();
    A.Min = Min;
    A.Max = Min == 0 ? 1000000000 : IntMax;
    TcxTrackBarGeometry G = cxTrackBarCalculate(A);
    auto Start = std::chrono::steady_clock::now();
    std::vector<Integer> Ticks = cxTrackBarVisibleMinorTicks(G);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2));
    ASSERT_FALSE(Ticks.empty());
    // Kept ticks are at least 2 pixels apart on 172 pixels, so there can be no more than about 86.
    EXPECT_LE(Ticks.size(), 100u);
    // Each kept tick is the first more than a pixel beyond the last kept one.
    Integer Last = cxTrackBarGetCoordinate(G, G.Min);
    for (Integer T : Ticks) {
      EXPECT_GT(cxTrackBarGetCoordinate(G, T) - Last, 1) << T;
      // With a tick at each position, T - 1 is the candidate just before T. Its being too close to
      // the last kept tick proves that no earlier one was skipped.
      EXPECT_LE(cxTrackBarGetCoordinate(G, T - 1) - Last, 1) << T;
      Last = cxTrackBarGetCoordinate(G, T);
    }
    // The last candidate before Max is also too close, so the list did not stop early.
    EXPECT_LE(cxTrackBarGetCoordinate(G, G.Max - 1) - Last, 1);
  }
}

// Tick lines start 2 pixels below the thumb, at 29, and a minor tick is 3 long. A major one is 3 *
// 3 / 2 = 4 in whole numbers, so it ends at 33.
TEST(cxTrackBarGeometry, TickLinesAndLabels) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Standard());  // thumb 7..27 across
  EXPECT_EQ(cxTrackBarTickLine(G, tbttTicks, false, false).From, 29);
  EXPECT_EQ(cxTrackBarTickLine(G, tbttTicks, false, false).To, 32);
  EXPECT_EQ(cxTrackBarTickLine(G, tbttTicks, true, false).To, 33);  // majors half again
  EXPECT_EQ(cxTrackBarTickLine(G, tbttTicks, false, true).From, 3);
  EXPECT_EQ(cxTrackBarTickLine(G, tbttTicks, false, true).To, 6);
  // The label is centred on the coordinate: 98 - 6 = 92. Numbers alone sit one pixel below the
  // thumb; with ticks as well, the next case moves the label out beyond them.
  EXPECT_EQ(cxTrackBarTickLabelRect(G, 98, {12, 13}, false, tbttNumbers, tboHorizontal, tbtoHorizontal),
            (TRect{92, 28, 104, 41}));
  EXPECT_EQ(cxTrackBarTickLabelRect(G, 98, {12, 13}, true, tbttTicksAndNumbers, tboHorizontal, tbtoHorizontal),
            (TRect{92, -12, 104, 1}));
  // A vertical bar puts labels beside the thumb; vertical text is turned.
  EXPECT_EQ(cxTrackBarTickLabelRect(G, 98, {12, 13}, false, tbttNumbers, tboVertical, tbtoHorizontal),
            (TRect{29, 92, 41, 105}));
  // Turned text swaps its width and height, so a 12 by 13 label takes 13 across and 12 along the
  // bar.
  EXPECT_EQ(cxTrackBarTickLabelRect(G, 98, {12, 13}, true, tbttNumbers, tboVertical, tbtoVertical),
            (TRect{-7, 92, 6, 104}));
  EXPECT_TRUE(cxTrackBarIsTickText(G, 4, 4));
  EXPECT_FALSE(cxTrackBarIsTickText(G, 4, 5));
}

// Each half of the track has 95 pixels of travel but its own scale: 90 positions below 100 and 400
// above it. That puts 100 at offset 5 + 95 = 100 whatever Min and Max are.
TEST(cxZoomTrackBarRules, Scale) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Zoom());
  ASSERT_EQ(cxRectWidth(G.TrackRect), 200);
  EXPECT_DOUBLE_EQ(G.PixelsPerPositionFirstRange, 190.0 / 180);
  EXPECT_DOUBLE_EQ(G.PixelsPerPositionSecondRange, 190.0 / 800);
  EXPECT_EQ(cxTrackBarGetOffset(G, 100), 100);
  EXPECT_EQ(cxTrackBarGetOffset(G, 10), 5);
  EXPECT_EQ(cxTrackBarGetOffset(G, 500), 195);
  EXPECT_EQ(G.ThumbRect.Left, G.TrackRect.Left + 95);
  EXPECT_EQ(cxTrackBarMajorTicks(G), (std::vector<Integer>{10, 500, 100}));
  // The centre carries a label although the other value passed is 40; on the plain bar, 4 has one
  // only when that value is 4 too.
  EXPECT_TRUE(cxTrackBarIsTickText(G, 100, 40));
  // Minor ticks every 10 below and above 100, thinned as drawn.
  EXPECT_EQ(cxTrackBarVisibleMinorTicks(G), BruteForceMinorTicks(G));
  TcxTrackBarLayoutInput A = Zoom();
  A.FirstRange.Frequency = 1;
  A.SecondRange.Frequency = 1;
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(cxTrackBarVisibleMinorTicks(G), BruteForceMinorTicks(G));

  // Far ranges compute in 64 bits.
  A = Zoom();
  A.Min = IntMin;
  A.Max = IntMax;
  G = cxTrackBarCalculate(A);
  EXPECT_GT(G.PixelsPerPositionFirstRange, 0);
  EXPECT_EQ(cxTrackBarGetOffset(G, 100), 100);
  EXPECT_EQ(cxTrackBarGetOffset(G, IntMax), 195);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, IntMax - 1, true, true, false), IntMax);
}

// Min may not rise above 100 nor Max fall below it, so the centre stays inside the range and
// neither half has a negative length. A negative frequency becomes 0, which draws no minor ticks.
TEST(cxZoomTrackBarRules, StoredValues) {
  EXPECT_EQ(dxZoomTrackBarStoredMin(150), 100);
  EXPECT_EQ(dxZoomTrackBarStoredMin(10), 10);
  EXPECT_EQ(dxZoomTrackBarStoredMax(50), 100);
  EXPECT_EQ(dxZoomTrackBarStoredMax(500), 500);
  EXPECT_EQ(dxZoomTrackBarStoredFrequency(-3), 0);
  EXPECT_EQ(dxZoomTrackBarStoredFrequency(7), 7);
}

// A step that would cross 100 stops there, since the step size changes at that point: 95 + 10 and
// 110 - 40 both give 100. From 100 itself, the direction picks the range: down to 90, up to 140.
TEST(cxZoomTrackBarRules, StepsStopAt100) {
  TcxTrackBarLayoutInput A = Zoom();
  A.SecondRange.LineSize = 40;
  TcxTrackBarGeometry G = cxTrackBarCalculate(A);
  struct TCase {
    Integer From;
    bool Increase, Snap;
    Integer To;
  };
  // Above the centre, snapping counts from 100: 200 + 40 = 240 falls back to 220, which is 100 + 3
  // * 40. Counting from Min would give 210 instead.
  const TCase Cases[] = {
      {95, true, true, 100},   {110, false, true, 100}, {100, false, true, 90},  {100, true, true, 140},
      {150, false, false, 110}, {93, false, true, 90},  {83, true, true, 90},   {200, true, true, 220},
      {495, true, false, 500},
  };
  for (const TCase& T : Cases)
    EXPECT_EQ(cxTrackBarCalculatedPosition(G, T.From, T.Increase, true, T.Snap), T.To) << T.From;
  A.ReverseDirection = true;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 95, false, true, true), 100);
  // A 0 step keeps the position.
  A = Zoom();
  A.FirstRange.LineSize = 0;
  G = cxTrackBarCalculate(A);
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 50, true, true, true), 50);
  // Going down from 100 uses the first range's step, which is 0 here, so the position holds.
  EXPECT_EQ(cxTrackBarCalculatedPosition(G, 100, false, true, true), 100);
}

TEST(cxZoomTrackBarRules, JumpAndSlide) {
  TcxTrackBarGeometry G = cxTrackBarCalculate(Zoom());
  const Integer Left = G.TrackRect.Left;
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, Left + 100, 0), 100);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, Left + 5, 0), 10);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, Left + 24, 0), 28);   // 10 + 19 / (190/180)
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, Left + 119, 0), 180);  // 100 + 19 / (190/800)
  TcxTrackBarLayoutInput A = Zoom();
  A.ReverseDirection = true;
  TcxTrackBarGeometry R = cxTrackBarCalculate(A);
  // Mirrored, offset 24 becomes 176, which is 76 pixels past the centre: 100 + 76 / (190/800) =
  // 420. The scale has to be picked after mirroring.
  EXPECT_EQ(cxTrackBarPositionAfterJump(R, Left + 24, 0), 420);
  EXPECT_EQ(cxTrackBarPositionAfterJump(R, Left + 119, 0), 82);

  // From 100 the thumb moves freely near the centre until a drag has once
  // gone beyond 10 pixels; then coming back within 4 pixels snaps to 100.
  TdxZoomTrackBarSlide S;
  // The slide state lives across the calls of one drag, so these calls depend on their order: the
  // same 3 pixels give 113 before the 20-pixel move and 100 after it.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 100, 3, 100, &S), 113);
  EXPECT_FALSE(S.CanThumbJumpToCenter);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 100, 20, 100, &S), 184);
  EXPECT_TRUE(S.CanThumbJumpToCenter);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 100, 3, 184, &S), 100);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 100, -3, 184, &S), 100);
  // A thumb that starts far from the centre snaps at once, and a drag past
  // the centre changes scale there.
  TdxZoomTrackBarSlide Fresh;
  // 50 pixels on the first scale come to about 47 positions, so 97, less than 4 pixels short of
  // the centre and therefore snapped.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 50, 50, 50, &Fresh), 100);
  // The first scale alone would end at about 109; the part of the drag beyond 100 counts on the
  // coarser second scale and goes further.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 50, 62, 50, &Fresh), 141);
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 300, -60, 300, &Fresh), 90);

  // A thumb no narrower than the track moves nothing.
  A = Zoom();
  A.ThumbWidth = 250;
  G = cxTrackBarCalculate(A);
  EXPECT_LT(G.PixelsPerPositionFirstRange, 0);
  EXPECT_EQ(cxTrackBarPositionAfterJump(G, Left + 30, 70), 70);
  // As on the plain bar, the current position 70 is kept, not the drag's start of 100.
  EXPECT_EQ(cxTrackBarPositionAfterSliding(G, 100, 30, 70, &Fresh), 70);
}

}  // namespace
