#include "cxPopupPlacement.h"

#include <gtest/gtest.h>

namespace {
const TRect WorkArea{0, 0, 800, 600};
}

TEST(cxPopupPlacement, FlipsAcrossTheOwnerAndKeepsTheFlip) {
  struct Case {
    const char* Name;
    TcxPopupAlignVert Vert;
    TRect Owner;
    TSize Size;
    TPoint Expected;
    TcxPopupAlignVert ExpectedVert;
  };
  const Case Cases[] = {
      // Too low below, more room above: opens above and stays there.
      {"bottom flips up", pavBottom, {10, 500, 110, 520}, {100, 200}, {10, 300}, pavTop},
      // Too low below but no more room above than below: stays below.
      {"bottom stays", pavBottom, {10, 290, 110, 310}, {100, 400}, {10, 310}, pavBottom},
      // Would start above the top, at least as much room below: opens below.
      {"top flips down", pavTop, {10, 50, 110, 70}, {100, 100}, {10, 70}, pavBottom},
      // Fits above: untouched.
      {"top fits", pavTop, {10, 300, 110, 320}, {100, 100}, {10, 200}, pavTop},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxPopupAlignHorz H = pahLeft;
    TcxPopupAlignVert V = C.Vert;
    const TPoint P = cxPopupCalculatePosition(pdVertical, H, V, C.Owner, WorkArea, C.Size);
    EXPECT_EQ(P.X, C.Expected.X);
    EXPECT_EQ(P.Y, C.Expected.Y);
    EXPECT_EQ(V, C.ExpectedVert);
    EXPECT_EQ(H, pahLeft);
  }
  // The flipped alignment is the starting point of the next placement.
  TcxPopupAlignHorz H = pahLeft;
  TcxPopupAlignVert V = pavBottom;
  cxPopupCalculatePosition(pdVertical, H, V, {10, 500, 110, 520}, WorkArea, {100, 200});
  const TPoint P = cxPopupCalculatePosition(pdVertical, H, V, {10, 100, 110, 120}, WorkArea, {100, 50});
  EXPECT_EQ(P.Y, 50);
}

TEST(cxPopupPlacement, ClampsToTheWorkArea) {
  const TRect Work{100, 50, 900, 650};
  TcxPopupAlignHorz H = pahLeft;
  TcxPopupAlignVert V = pavBottom;
  // Wider than the room right of the owner: the right edge meets the work area's.
  TPoint P = cxPopupCalculatePosition(pdVertical, H, V, {700, 100, 800, 120}, Work, {300, 100});
  EXPECT_EQ(P.X, 600);
  EXPECT_EQ(P.Y, 120);
  // Wider than the work area: never past its left edge.
  P = cxPopupCalculatePosition(pdVertical, H, V, {700, 100, 800, 120}, Work, {1000, 100});
  EXPECT_EQ(P.X, 100);
  // Horizontal direction clamps vertically only, flipping to the left side.
  H = pahRight;
  V = pavTop;
  P = cxPopupCalculatePosition(pdHorizontal, H, V, {800, 600, 850, 620}, Work, {200, 100});
  EXPECT_EQ(H, pahLeft);
  EXPECT_EQ(P.X, 600);
  EXPECT_EQ(P.Y, 550);
}

TEST(cxPopupPlacement, AlignmentsAndFrames) {
  const TRect Owner{200, 200, 300, 240};
  const TSize S{50, 30};
  struct Case {
    TcxPopupDirection Dir;
    TcxPopupAlignHorz H;
    TcxPopupAlignVert V;
    TPoint Expected;
  };
  const Case Cases[] = {
      {pdVertical, pahRight, pavBottom, {250, 240}},
      {pdVertical, pahCenter, pavTop, {225, 170}},
      {pdHorizontal, pahLeft, pavTop, {150, 200}},
      {pdHorizontal, pahRight, pavBottom, {300, 210}},
      {pdHorizontal, pahRight, pavCenter, {300, 205}},
  };
  for (const Case& C : Cases) {
    TcxPopupAlignHorz H = C.H;
    TcxPopupAlignVert V = C.V;
    const TPoint P = cxPopupCalculatePosition(C.Dir, H, V, Owner, WorkArea, S);
    EXPECT_EQ(P.X, C.Expected.X) << Integer(C.Dir) << Integer(C.H) << Integer(C.V);
    EXPECT_EQ(P.Y, C.Expected.Y) << Integer(C.Dir) << Integer(C.H) << Integer(C.V);
  }
  EXPECT_EQ(cxPopupFrameWidth(pbsNone), 0);
  EXPECT_EQ(cxPopupFrameWidth(pbsUltraFlat), 1);
  EXPECT_EQ(cxPopupFrameWidth(pbsFlat), 1);
  EXPECT_EQ(cxPopupFrameWidth(pbs3D), 2);
}

TEST(cxPopupPlacement, AnySizePopupIsCutToTheWorkArea) {
  const TRect Work{100, 50, 900, 650};
  struct Case {
    TPoint Position;
    TSize Size;
    TPoint WantPosition;
    TSize WantSize;
  } Cases[] = {
      {{200, 100}, {300, 200}, {200, 100}, {300, 200}},  // inside: untouched
      {{60, 100}, {300, 200}, {100, 100}, {260, 200}},   // left of it: moved on, shrunk by as much
      {{200, 20}, {300, 200}, {200, 50}, {300, 170}},    // above it
      {{700, 500}, {300, 200}, {700, 500}, {200, 150}},  // cut at the right and bottom edges
      {{0, 0}, {2000, 2000}, {100, 50}, {800, 600}},     // larger on every side: the work area
      {{60, 100}, {20, 30}, {100, 100}, {0, 30}},        // wholly left of it: nothing of it remains
  };
  for (const Case& C : Cases) {
    TPoint P = C.Position;
    TSize S = C.Size;
    cxPopupFitToWorkArea(Work, P, S);
    EXPECT_EQ(P.X, C.WantPosition.X) << C.Position.X << "," << C.Position.Y;
    EXPECT_EQ(P.Y, C.WantPosition.Y) << C.Position.X << "," << C.Position.Y;
    EXPECT_EQ(S.cx, C.WantSize.cx) << C.Position.X << "," << C.Position.Y;
    EXPECT_EQ(S.cy, C.WantSize.cy) << C.Position.X << "," << C.Position.Y;
  }
}
