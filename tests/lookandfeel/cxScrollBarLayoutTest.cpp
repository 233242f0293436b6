// Painted scroll-bar geometry, positions from a dragged thumb, parameter
// checks, the wheel accumulator and content clamping: no window involved.
#include "cxScrollBarLayout.h"

#include <gtest/gtest.h>

namespace {

TcxScrollBarLayoutParams VerticalBar(Integer ALength, Integer AMin, Integer AMax, Integer APosition,
                                     Integer APageSize) {
  TcxScrollBarLayoutParams P;
  P.Bounds = {0, 0, 17, ALength};
  P.Vertical = true;
  P.Min = AMin;
  P.Max = AMax;
  P.Position = APosition;
  P.PageSize = APageSize;
  P.SystemArrowLength = 17;
  P.SystemThumbLength = 17;
  P.MinThumbnailSize = 8;
  return P;
}

}  // namespace

TEST(cxScrollBarLayout, PartsAndPositions) {
  struct {
    const char* Name;
    TcxScrollBarLayoutParams Params;
    Integer Arrow;
    TRect Thumb;
    Integer DraggedPosition;  // the position the computed thumb maps back to
  } const Cases[] = {
      // Shorter than two arrows: half each, no thumb.
      {"short", VerticalBar(20, 0, 100, 50, 0), 10, {}, 50},
      // PageSize 0: the system thumb length, spread over Max − Min.
      {"no page", VerticalBar(200, 0, 100, 50, 0), 17, {0, 92, 17, 109}, 50},
      {"no page at max", VerticalBar(200, 0, 100, 100, 0), 17, {0, 166, 17, 183}, 100},
      // Max = Min: the system thumb sits at the start; a page thumb is not shown.
      {"empty range", VerticalBar(200, 5, 5, 5, 0), 17, {0, 17, 17, 34}, 5},
      {"empty range with page", VerticalBar(200, 5, 5, 5, 1), 17, {}, 5},
      // A page thumb proportional to the page; the drag maps back to the position.
      {"page", VerticalBar(200, 0, 99, 45, 10), 17, {0, 92, 17, 109}, 45},
      {"page clamps past the end", VerticalBar(200, 0, 99, 99, 10), 17, {0, 166, 17, 183}, 90},
      // A page as large as the range: the thumb fills the track and stands still.
      {"full track", VerticalBar(200, 0, 99, 0, 100), 17, {0, 17, 17, 183}, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxScrollBarLayout L;
    cxCalculateScrollBarLayout(C.Params, L);
    EXPECT_EQ(L.ArrowButtonLength, C.Arrow);
    EXPECT_EQ(L.Part(sbpLineUp), (TRect{0, 0, 17, C.Arrow}));
    EXPECT_EQ(L.Part(sbpLineDown), (TRect{0, C.Params.Bounds.Bottom - C.Arrow, 17, C.Params.Bounds.Bottom}));
    EXPECT_EQ(L.Part(sbpThumbnail), C.Thumb);
    if (C.Thumb == TRect{}) {
      EXPECT_EQ(L.Part(sbpPageUp), TRect{});
      EXPECT_EQ(L.Part(sbpPageDown), TRect{});
    } else {
      EXPECT_EQ(L.Part(sbpPageUp), (TRect{0, C.Arrow, 17, C.Thumb.Top}));
      EXPECT_EQ(L.Part(sbpPageDown), (TRect{0, C.Thumb.Bottom, 17, C.Params.Bounds.Bottom - C.Arrow}));
    }
    EXPECT_EQ(cxGetScrollBarPositionFromThumbnail(L, C.Params.Min, C.Params.Max, C.Params.PageSize,
                                                  C.Params.Position),
              C.DraggedPosition);
  }
}

TEST(cxScrollBarLayout, DisabledBarHasNoThumb) {
  auto P = VerticalBar(200, 0, 100, 50, 0);
  P.Enabled = false;
  TcxScrollBarLayout L;
  cxCalculateScrollBarLayout(P, L);
  EXPECT_EQ(L.Part(sbpThumbnail), TRect{});
  EXPECT_EQ(cxGetScrollBarPart(L, {5, 100}), sbpNone);
  EXPECT_EQ(cxGetScrollBarPart(L, {5, 190}), sbpLineDown);
}

TEST(cxScrollBarLayout, HorizontalPartsAndHitTest) {
  TcxScrollBarLayoutParams P;
  P.Bounds = {10, 50, 210, 67};
  P.Min = 0;
  P.Max = 100;
  P.Position = 0;
  P.SystemArrowLength = 17;
  P.SystemThumbLength = 17;
  TcxScrollBarLayout L;
  cxCalculateScrollBarLayout(P, L);
  EXPECT_EQ(L.Part(sbpLineUp), (TRect{10, 50, 27, 67}));
  EXPECT_EQ(L.Part(sbpLineDown), (TRect{193, 50, 210, 67}));
  EXPECT_EQ(L.Part(sbpThumbnail), (TRect{27, 50, 44, 67}));
  EXPECT_EQ(cxGetScrollBarPart(L, {30, 55}), sbpThumbnail);
  EXPECT_EQ(cxGetScrollBarPart(L, {100, 55}), sbpPageDown);
  EXPECT_EQ(cxGetScrollBarPart(L, {100, 70}), sbpNone);
  // The dragged thumb stays between the arrows.
  cxMoveScrollBarThumbnail(L, 500);
  EXPECT_EQ(L.Part(sbpThumbnail), (TRect{176, 50, 193, 67}));
  EXPECT_EQ(L.Part(sbpPageUp), (TRect{27, 50, 176, 67}));
  EXPECT_EQ(cxGetScrollBarPositionFromThumbnail(L, 0, 100, 0, 0), 100);
  cxMoveScrollBarThumbnail(L, -500);
  EXPECT_EQ(L.NearEdge(sbpThumbnail), 27);
  EXPECT_EQ(cxScrollBarTrackingRect(P.Bounds, false), (TRect{10 - 34, 50 - 136, 210 + 34, 67 + 136}));
}

TEST(cxScrollBarLayout, ParamsAndCodes) {
  EXPECT_THROW(
      {
        try {
          cxCheckScrollBarParams(0, 10, 5, 11);
        } catch (const EInvalidOperation& E) {
          EXPECT_EQ(E.Message(), u"Scrollbar property out of range");
          throw;
        }
      },
      EInvalidOperation);
  EXPECT_THROW(cxCheckScrollBarParams(10, 0, 5, 0), EInvalidOperation);
  EXPECT_EQ(cxCheckScrollBarParams(0, 10, 20, 0), 10);
  EXPECT_EQ(cxCheckScrollBarParams(0, 10, -3, 10), 0);
  struct {
    TScrollCode Code;
    Integer Expected;
  } const Codes[] = {{scLineUp, 48},   {scLineDown, 52}, {scPageUp, 40}, {scPageDown, 60},
                     {scTop, 0},       {scBottom, 100},  {scTrack, 50},  {scEndScroll, 50}};
  for (const auto& C : Codes) EXPECT_EQ(cxGetScrollBarCodePosition(C.Code, 50, 2, 10, 0, 100), C.Expected);
}

TEST(cxScrollBarLayout, WheelAccumulator) {
  Integer Acc = 0;
  EXPECT_EQ(cxAccumulateMouseWheel(Acc, 40), 0);
  EXPECT_EQ(cxAccumulateMouseWheel(Acc, 40), 0);
  EXPECT_EQ(cxAccumulateMouseWheel(Acc, 40), 120);
  EXPECT_EQ(Acc, 0);
  cxAccumulateMouseWheel(Acc, 80);
  EXPECT_EQ(cxAccumulateMouseWheel(Acc, -40), 0);
  EXPECT_EQ(Acc, -40);  // the change of direction restarts
  // Large deltas count as one notch.
  Acc = 0;
  EXPECT_EQ(cxAccumulateMouseWheel(Acc, -600), -120);
}

TEST(cxScrollBarLayout, ContentPositions) {
  EXPECT_EQ(cxCheckContentPos(50, 100, 200), 0);  // small content stays at 0
  EXPECT_EQ(cxCheckContentPos(500, 300, 200), 100);
  EXPECT_EQ(cxCheckContentPos(-5, 300, 200), 0);
  EXPECT_EQ(cxCheckContentPos(40, 300, 200), 40);
}
