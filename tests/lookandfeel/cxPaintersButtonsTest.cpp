// Arrows, buttons, toggle switches, checks and bevels of the base painter,
// and the touchable sizes the painters share.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"

using namespace ptest;

TEST(PainterArrows, PointsOnASixteenPixelSquare) {
  auto P = BasePainter();
  struct Case {
    TcxArrowDirection Direction;
    // The second point is the tip, as in 7, 9 for down. The loop below compares by index, so the
    // order in which the points are listed is tested along with their places.
    TcxArrowPoints Expected;
  };
  // S = 4: a 7 x 4 box for up and down, 4 x 7 for left and right.
  const Case Cases[] = {
      {adDown, {TPoint{10, 6}, TPoint{7, 9}, TPoint{4, 6}}},
      {adUp, {TPoint{4, 9}, TPoint{7, 6}, TPoint{10, 9}}},
      // Y0 = MulDiv(9, 1, 2) rounds 4.5 up to 5.
      {adLeft, {TPoint{9, 11}, TPoint{6, 8}, TPoint{9, 5}}},
      {adRight, {TPoint{6, 5}, TPoint{9, 8}, TPoint{6, 11}}},
  };
  // The long side leaves 16 - 7 = 9 spare pixels in both layouts, but half of that is taken
  // differently: up and down start at X = 4, the truncated half, left and right at Y = 5, the
  // rounded one. Treating both alike would move one pair by a pixel.
  for (const Case& C : Cases) {
    TcxArrowPoints Points;
    P->CalculateArrowPoints(TRect{0, 0, 16, 16}, Points, C.Direction, false);
    for (Integer I = 0; I < 3; ++I) {
      EXPECT_EQ(Points[I].X, C.Expected[I].X) << Integer(C.Direction) << " point " << I;
      EXPECT_EQ(Points[I].Y, C.Expected[I].Y) << Integer(C.Direction) << " point " << I;
    }
  }
}

TEST(PainterArrows, ProportionalArrowNarrowsAWideRectangleToItsMiddleSquare) {
  auto P = BasePainter();
  auto S = Surface(30, 10);
  P->DrawArrow(S->cxCanvas(), TRect{0, 0, 30, 10}, adRight, clBlack);
  // The middle square of 30 x 10 is 10 wide and covers columns 10 to 19. The right side of the ink
  // bounds is exclusive, hence the limit of 20.
  const TRect Ink = InkBounds(S.get(), clWhite);
  EXPECT_GE(Ink.Left, 10);
  EXPECT_LE(Ink.Right, 20);
  // The bounds only tell that something differs from white; this shows ink in the colour passed.
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), clBlack), 0);
}

// Finds where the painter put its text by drawing the same text at the expected rectangle on a
// second surface and comparing every pixel, so no glyph shape is written into the test. An odd
// height gives up its last row: 21 leaves 20 and 17 leaves 16.
TEST(PainterButtons, CaptionRectangleIsEvenAndShiftedWhenPressed) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  P->TextShift = 1;
  auto Font = TestFont();
  struct Case {
    Integer Height;
    TcxButtonState State;
    TRect Expected;  // the text rectangle within R = (0, 0, 40, Height)
  };
  const Case Cases[] = {
      {21, cxbsPressed, TRect{1, 1, 41, 21}},  // height 20, shifted by one
      {17, cxbsNormal, TRect{0, -1, 40, 16}},  // 16 high, below 18: top moves up
      {21, cxbsNormal, TRect{0, 0, 40, 20}},
  };
  for (const Case& C : Cases) {
    // Fuchsia here and white for the reference: a pixel that DrawButton leaves unfilled counts as
    // a difference too.
    auto Actual = Surface(40, C.Height, clFuchsia);
    Actual->cxCanvas()->SetFont(Font.get());
    P->DrawButton(Actual->cxCanvas(), TRect{0, 0, 40, C.Height}, u"Wg", C.State, false, clWhite, clBlack);
    auto Expected = Surface(40, C.Height, clWhite);
    TcxCanvas* E = Expected->cxCanvas();
    E->SetFont(Font.get());
    E->Font()->SetColor(clBlack);
    E->Brush()->SetStyle(bsClear);
    E->DrawTexT(u"Wg", C.Expected, cxAlignCenter | cxShowPrefix | cxSingleLine);
    Integer Differences = 0;
    for (Integer Y = 0; Y < C.Height; ++Y)
      for (Integer X = 0; X < 40; ++X) Differences += PixelAt(Actual.get(), X, Y) != PixelAt(Expected.get(), X, Y);
    EXPECT_EQ(Differences, 0) << "height " << C.Height;
    // Whatever brush the text needed, the canvas has to come back with a solid one, or the
    // caller's next fill would paint nothing.
    EXPECT_EQ(Actual->cxCanvas()->Brush()->Style(), bsSolid);
  }
}

TEST(PainterButtons, ToggleSwitchSplitsAtTheThumbCentre) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  const TRect Bounds{0, 0, 40, 10};
  auto S = Surface(40, 10);
  // The thumb's centre is at X = 10, but a thumb touching the left end causes no split there: all
  // 40 x 10 = 400 pixels take the unchecked colour.
  P->DrawToggleSwitch(S->cxCanvas(), Bounds, cxbsNormal, TRect{0, 0, 20, 10});
  EXPECT_EQ(CountColor(S.get(), Bounds, clBlue), 400);  // flush left: unchecked only

  S = Surface(40, 10);
  // At 10 to 30 the thumb has its centre at X = 20, so each part is 20 x 10 = 200 pixels. The two
  // counts add up to the whole switch, so the thumb itself leaves no ink with this painter.
  P->DrawToggleSwitch(S->cxCanvas(), Bounds, cxbsNormal, TRect{10, 0, 30, 10});
  EXPECT_EQ(CountColor(S.get(), TRect{0, 0, 20, 10}, clRed), 200);   // left of the centre: checked
  EXPECT_EQ(CountColor(S.get(), TRect{20, 0, 40, 10}, clBlue), 200);  // right of it: unchecked
  // The clip region is whole again.
  S->cxCanvas()->FillRect(Bounds, clGreen);
  // A clip left over from one part would hold the green fill to 200 pixels.
  EXPECT_EQ(CountColor(S.get(), Bounds, clGreen), 400);
}

TEST(PainterButtons, BevelBoxColoursSwapWhenRaised) {
  auto P = BasePainter();
  for (TdxBevelStyle Style : {dxbsLowered, dxbsRaised}) {
    auto S = Surface(20, 20, clFuchsia);
    P->DrawBevelShape(S->cxCanvas(), TRect{0, 0, 20, 20}, dxbsBox, Style);
    // The button colours name system colours, so RGBOf has to turn them into plain values before
    // they can equal a pixel.
    const TColor LeftTop = RGBOf(Style == dxbsLowered ? clBtnShadow : clBtnHighlight);
    const TColor RightBottom = RGBOf(Style == dxbsLowered ? clBtnHighlight : clBtnShadow);
    // The samples sit halfway along each edge, away from the corners where the two colours meet.
    // Index 19 is the last row and column because the rectangle's right and bottom are exclusive.
    EXPECT_EQ(PixelAt(S.get(), 0, 10), LeftTop);
    EXPECT_EQ(PixelAt(S.get(), 10, 0), LeftTop);
    EXPECT_EQ(PixelAt(S.get(), 19, 10), RightBottom);
    EXPECT_EQ(PixelAt(S.get(), 10, 19), RightBottom);
    EXPECT_EQ(PixelAt(S.get(), 10, 10), RGBOf(clFuchsia));
  }
}

TEST(PainterButtons, UncheckedCheckOnlyFillsAndAClearBrushDrawsNothing) {
  auto P = BasePainter();
  auto S = Surface(16, 16, clFuchsia);
  P->DrawCheck(S->cxCanvas(), TRect{0, 0, 16, 16}, cxbsNormal, cbsUnchecked, clBlack);
  // 16 x 16 = 256: the fill reaches every edge, and neither frame nor mark lies on it.
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), RGBOf(clWindow)), 256);

  S = Surface(16, 16, clFuchsia);
  S->cxCanvas()->Brush()->SetStyle(bsClear);
  P->DrawCheck(S->cxCanvas(), TRect{0, 0, 16, 16}, cxbsNormal, cbsUnchecked, clBlack);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0);

  S = Surface(16, 16, clFuchsia);
  P->DrawCheck(S->cxCanvas(), TRect{0, 0, 16, 16}, cxbsNormal, cbsChecked, clBlack);
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), clBlack), 10);
}

TEST(PainterButtons, ColoursAndMetricsOfTheBase) {
  auto P = BasePainter();
  // Disabled wins over the colour passed. The hot state returns that colour, and the normal state
  // without one falls back to clBtnText.
  EXPECT_EQ(P->ButtonSymbolColor(cxbsDisabled, clRed), clBtnShadow);
  EXPECT_EQ(P->ButtonSymbolColor(cxbsNormal), clBtnText);
  EXPECT_EQ(P->ButtonSymbolColor(cxbsHot, clRed), clRed);
  EXPECT_EQ(P->CheckButtonColor(cxbsNormal, cbsGrayed), clBtnFace);
  EXPECT_EQ(P->CheckButtonColor(cxbsPressed, cbsUnchecked), clBtnFace);
  EXPECT_EQ(P->ButtonFocusRect(nullptr, TRect{0, 0, 20, 20}), (TRect{4, 4, 16, 16}));
  // The inset is 4 on each side. On a width of 6 it would put the left side at 4 and the right at
  // 2, so the rectangle comes back unchanged.
  EXPECT_EQ(P->ButtonFocusRect(nullptr, TRect{0, 0, 6, 20}), (TRect{0, 0, 6, 20}));
  EXPECT_EQ(P->GetCommandLinkGlyphSize(), (TSize{20, 20}));
  EXPECT_EQ(P->SeparatorSize(), P->BorderSize());
}

TEST(PainterButtons, CommandLinkGlyphTakesTheLowerPictureWhenHot) {
  auto P = BasePainter();
  auto Normal = Surface(20, 20), Hot = Surface(20, 20);
  P->DrawCommandLinkGlyph(Normal->cxCanvas(), TPoint{0, 0}, cxbsNormal);
  P->DrawCommandLinkGlyph(Hot->cxCanvas(), TPoint{0, 0}, cxbsHot);
  // TColor keeps blue in its high byte: 0x3C8B2E is red 0x2E, green 0x8B and blue 0x3C.
  EXPECT_EQ(PixelAt(Normal.get(), 5, 10), TColor(0x3C8B2E));
  EXPECT_EQ(PixelAt(Hot.get(), 5, 10), TColor(0x50C83C));
  EXPECT_EQ(PixelAt(Normal.get(), 1, 1), RGBOf(clWhite));
}

TEST(PainterTouch, SizesAreRaisedToTheTouchableMinimumOnly) {
  const Integer Min = cxGetValueCurrentDPI(cxTouchElementMinSize);
  {
    TTouchMode Off(false);
    Integer V = 10;
    dxAdjustToTouchableSize(V);
    EXPECT_EQ(V, 10);
    auto P = BasePainter();
    EXPECT_EQ(P->CheckButtonAreaSize(), P->CheckButtonSize());
    EXPECT_EQ(P->HeaderHeight(13), 17);
  }
  TTouchMode On(true);
  struct Case {
    Integer Value, Expected;
  };
  // Zero and negative values stay as they are, so a part without a size does not grow into one.
  for (const Case& C : {Case{0, 0}, Case{-3, -3}, Case{10, Min}, Case{Min + 13, Min + 13}}) {
    Integer V = C.Value;
    dxAdjustToTouchableSize(V);
    EXPECT_EQ(V, C.Expected) << C.Value;
  }
  // Width and height are raised separately: at 96 DPI, where Min is 27, the 5 becomes 27 and the
  // 40 stays.
  TSize S{5, 40};
  dxAdjustToTouchableSize(S);
  EXPECT_EQ(S, (TSize{Min, 40}));
  auto P = BasePainter();
  EXPECT_GE(P->CheckButtonAreaSize().cx, Min);
  EXPECT_GE(P->CheckButtonAreaSize().cy, Min);
  EXPECT_EQ(P->HeaderHeight(13), std::max(17, Min));
  // Min is scaled by the current DPI, so a fixed number can be expected at one DPI only.
  if (cxGetCurrentDPI() == 96) {
    EXPECT_EQ(Min, 27);
  }
}

TEST(PainterButtons, ExpandMarksPointUpWhenExpanded) {
  auto P = BasePainter();
  for (bool Expanded : {true, false}) {
    auto S = Surface(15, 15);
    P->DrawExpandMark(S->cxCanvas(), TRect{0, 0, 15, 15}, clBlack, Expanded);
    const TRect Ink = InkBounds(S.get(), clWhite);
    // The rows below are taken from the ink bounds; without ink they would point at nothing, so
    // the test stops here.
    ASSERT_FALSE(cxRectIsEmpty(Ink));
    // The tip row has its ink in the middle column only, the far row at the sides.
    const Integer TipRow = Expanded ? Ink.Top : Ink.Bottom - 1;
    const Integer FarRow = Expanded ? Ink.Bottom - 1 : Ink.Top;
    // Column 7 is the middle of 15. One black pixel in the tip row and a white middle in the far
    // row show two strokes spreading from the tip, which tells up from down.
    EXPECT_EQ(PixelAt(S.get(), 7, TipRow), clBlack) << Expanded;
    EXPECT_EQ(CountColor(S.get(), TRect{0, TipRow, 15, TipRow + 1}, clBlack), 1) << Expanded;
    EXPECT_EQ(PixelAt(S.get(), 7, FarRow), clWhite) << Expanded;
  }
}
