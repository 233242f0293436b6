// Progress text, track-bar thumbs, splitters, the pin, the breadcrumb edit
// and the map element background of the base painter.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"

using namespace ptest;

namespace {
// The three channels differ from one another and from their inverses: 0xFFFFFF ^ 0x306090 is
// 0xCF9F6F, so inverted text cannot be mistaken for the ground.
constexpr TColor Under = 0x306090;  // what lies under progress text
}  // namespace

// Covers two of the ways DrawProgressBarText can colour its text: inverting the ground when the
// painter has no colour for the filled part, and one plain colour when the caller asks for solid
// text. The two-colour way has its own test below.
TEST(PainterProgress, TextWithoutAFilledColourInvertsWhatLiesUnder) {
  auto P = BasePainter();
  auto Font = TestFont(-20, true);
  auto S = Surface(60, 24, Under);
  S->cxCanvas()->SetFont(Font.get());
  P->DrawProgressBarText(S->cxCanvas(), false, false, u"88", TRect{0, 0, 60, 24}, TRect{0, 0, 60, 24},
                         TRect{0, 0, 30, 24});
  const Integer Inverted = CountColor(S.get(), S->ClientRect(), TColor(0xFFFFFF ^ Under));
  EXPECT_GT(Inverted, 20);
  // The two counts have to add up to all 1440 pixels. A blended glyph edge would be a third colour
  // and break the sum, so the inversion is exact for each pixel it touches.
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), Under) + Inverted, 60 * 24);

  // Solid with a colour: drawn once in that colour, nothing inverted.
  S = Surface(60, 24, Under);
  S->cxCanvas()->SetFont(Font.get());
  P->DrawProgressBarText(S->cxCanvas(), false, true, u"88", TRect{0, 0, 60, 24}, TRect{0, 0, 60, 24},
                         TRect{0, 0, 30, 24}, clRed);
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), clRed), 20);
  // Together with the red count this shows that the colour replaces the inversion and is not laid
  // over it.
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), TColor(0xFFFFFF ^ Under)), 0);
  EXPECT_EQ(S->cxCanvas()->Brush()->Style(), bsSolid);
}

TEST(PainterProgress, TwoColourTextChangesAtTheChunkEdge) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  // The flags passed below are the same as for the inverted text above; this colour alone switches
  // the painter to two-colour text.
  P->FilledTextColor = clRed;  // and clWindowText elsewhere
  auto Font = TestFont(-20, true);
  auto S = Surface(60, 24, Under);
  S->cxCanvas()->SetFont(Font.get());
  // Four digits make the text wide enough to lie on both sides of X = 30, where the filled chunk
  // ends. With a short text one of the halves could stay without ink.
  P->DrawProgressBarText(S->cxCanvas(), false, false, u"8888", TRect{0, 0, 60, 24}, TRect{0, 0, 60, 24},
                         TRect{0, 0, 30, 24});
  const TColor Other = RGBOf(clWindowText);
  EXPECT_GT(CountColor(S.get(), TRect{0, 0, 30, 24}, clRed), 10);
  // The zero counts matter as much as the others: a glyph crossing the edge has to change colour
  // within itself, so neither colour may appear on the other side, not even by one column.
  EXPECT_EQ(CountColor(S.get(), TRect{0, 0, 30, 24}, Other), 0);
  EXPECT_EQ(CountColor(S.get(), TRect{30, 0, 60, 24}, clRed), 0);
  EXPECT_GT(CountColor(S.get(), TRect{30, 0, 60, 24}, Other), 10);
  // The clip region is whole again.
  S->cxCanvas()->FillRect(S->ClientRect(), clGreen);
  // A clip still held to one half would leave the other half without green, and the count would
  // fall short of 1440.
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clGreen), 60 * 24);
}

TEST(PainterTrackBar, DownThumbPointsToTheBottomCentre) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  // One row more than the thumb's 20, because the tip lies at Y = 20, on the exclusive bottom of
  // the rectangle.
  auto S = Surface(11, 21);
  P->DrawTrackBarThumb(S->cxCanvas(), TRect{0, 0, 11, 20}, cxbsNormal, true, tbtaDown, clRed);
  // The outline is read back from the painter after drawing. The size is asserted because the next
  // lines index into it.
  ASSERT_EQ(P->LastLight.size(), 4u);
  EXPECT_EQ(P->LastLight[3], (TPoint{5, 20}));  // the tip
  // The tip's X is 11 / 2 = 5, and the slants start the same five rows above the bottom, 20 - 5 =
  // 15, so they fall at 45 degrees.
  EXPECT_EQ(P->LastLight[2], (TPoint{0, 15}));  // the slanted edges start at Y = 15
  EXPECT_EQ(P->LastShadow[1], (TPoint{11, 15}));
  EXPECT_EQ(PixelAt(S.get(), 5, 18), clRed);
  EXPECT_EQ(PixelAt(S.get(), 5, 5), clRed);
  // Row 19 is next to the tip, so its outer columns lie outside the slants and have to keep the
  // surface's white. Filling the whole rectangle would turn them red.
  EXPECT_EQ(PixelAt(S.get(), 1, 19), clWhite);
  EXPECT_EQ(PixelAt(S.get(), 10, 19), clWhite);
}

TEST(PainterSplitter, GappedLinesInTheOuterAndInnerColours) {
  auto P = BasePainter();
  // One column wider than the splitter's rectangle, since the inner line is shifted right by one
  // and ends at column 30.
  auto S = Surface(31, 6, clFuchsia);
  P->DrawSplitter(S->cxCanvas(), TRect{0, 0, 30, 6}, false, false, true);
  const TColor Outer = RGBOf(clBtnShadow);
  for (Integer X = 0; X < 30; ++X) {
    // The outer line on row 2, gaps at 10, 13, 16 and 19.
    const bool Gap = X == 10 || X == 13 || X == 16 || X == 19;
    // Comparing two truths tests both ways: a column outside the gaps must have the colour, and a
    // gap must not. The line below does the same for the inner line, whose gaps are the outer ones
    // plus one, with column 0 free because of the shift.
    EXPECT_EQ(PixelAt(S.get(), X, 2) == Outer, !Gap) << X;
    // The inner line one pixel right and down.
    const bool InnerGap = X == 0 || X == 11 || X == 14 || X == 17 || X == 20;
    EXPECT_EQ(PixelAt(S.get(), X, 3) == clWhite, !InnerGap) << X;
  }
  // Only the middle two of the six rows may carry ink.
  EXPECT_EQ(CountNot(S.get(), TRect{0, 0, 31, 2}, clFuchsia), 0);
  EXPECT_EQ(CountNot(S.get(), TRect{0, 4, 31, 6}, clFuchsia), 0);
  EXPECT_EQ(P->GetSplitterSize(true), (TSize{17, 2}));
}

TEST(PainterPin, PinnedPartsOnATenPixelSquare) {
  auto P = BasePainter();
  auto S = Surface(10, 10);
  P->DrawPin(S->cxCanvas(), TRect{0, 0, 10, 10}, clBlack, true);
  // Head 5 x 5 at columns 2..6, rows 0..4, its right half filled.
  EXPECT_EQ(PixelAt(S.get(), 2, 0), clBlack);
  EXPECT_EQ(PixelAt(S.get(), 6, 0), clBlack);
  EXPECT_EQ(PixelAt(S.get(), 3, 2), clWhite);
  EXPECT_EQ(PixelAt(S.get(), 5, 2), clBlack);
  EXPECT_EQ(PixelAt(S.get(), 1, 2), clWhite);
  // Collar 9 x 1 on the head's last row.
  EXPECT_EQ(CountColor(S.get(), TRect{0, 4, 10, 5}, clBlack), 9);
  // Needle 1 x 5 from the collar down.
  EXPECT_EQ(CountColor(S.get(), TRect{0, 5, 10, 10}, clBlack), 4);
  // The needle's five rows are counted from the collar's row 4, so they end at row 8. The first
  // one is hidden in the collar, which leaves four pixels below it.
  EXPECT_EQ(PixelAt(S.get(), 4, 8), clBlack);
  EXPECT_EQ(PixelAt(S.get(), 4, 9), clWhite);
}

TEST(PainterElements, MetricsAndColours) {
  auto P = BasePainter();
  EXPECT_EQ(P->AlertWindowButtonGlyphSize(awbkCustom), (TSize{0, 0}));
  // This glyph grows with the DPI, while the pushpin size further down is a fixed number.
  EXPECT_EQ(P->AlertWindowButtonGlyphSize(awbkClose), cxGetValueCurrentDPI(TSize{10, 10}));
  EXPECT_EQ(P->CalcEditButtonTextColor(cbClear), clMaroon);
  EXPECT_EQ(P->CalcEditButtonTextColor(cbEqual), clRed);
  EXPECT_EQ(P->CalcEditButtonTextColor(cbNone), clBlue);
  EXPECT_EQ(P->CalcEditButtonTextColor(cbRev), clNavy);
  // The painter returns the symbolic system colour and not its current value, so no RGBOf is
  // needed here, unlike in checks on pixels.
  EXPECT_EQ(P->ProgressBarTextColor(), clWindowText);
  EXPECT_EQ(P->PanelTextColor(), clWindowText);
  EXPECT_EQ(P->MapControlGetMapPushpinSize(), (TSize{34, 40}));
}

TEST(PainterElements, BreadcrumbButtonInTheNormalStateDrawsNothing) {
  auto P = BasePainter();
  auto S = Surface(30, 20, clFuchsia);
  // Normal and disabled are drawn on one surface and checked once, as neither may leave a trace.
  // The hot state then fills that surface, 30 x 20 = 600 pixels, without a border.
  P->DrawBreadcrumbEditButton(S->cxCanvas(), TRect{0, 0, 30, 20}, dxbcbsNormal, false, false);
  P->DrawBreadcrumbEditButton(S->cxCanvas(), TRect{0, 0, 30, 20}, dxbcbsDisabled, false, false);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0);
  P->DrawBreadcrumbEditButton(S->cxCanvas(), TRect{0, 0, 30, 20}, dxbcbsHot, false, false);
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), RGBOf(clBtnFace)), 600);
}

TEST(PainterElements, MapElementBackgroundFillsForHotAndSelectedOnly) {
  auto P = BasePainter();
  for (TdxMapControlElementState State : {mcesNormal, mcesDisabled}) {
    auto S = Surface(30, 30, clBlack);
    P->DrawMapCustomElementBackground(S->cxCanvas(), TRect{0, 0, 30, 30}, State);
    EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clBlack), 0);
  }
  // White at 0x80 over black, inside the rounded rectangle (edges untested).
  auto S = Surface(30, 30, clBlack);
  P->DrawMapCustomElementBackground(S->cxCanvas(), TRect{0, 0, 30, 30}, mcesSelected);
  const TColor Middle = PixelAt(S.get(), 15, 15);
  // White at 128 of 255 over black gives about 128 in each channel; the tolerance of 2 allows for
  // rounding in the blend.
  EXPECT_NEAR(Middle & 0xFF, 0x80, 2);
  // Two places well inside the rounded corners have the same shade, so the fill is even and not a
  // gradient.
  EXPECT_EQ(PixelAt(S.get(), 15, 15), PixelAt(S.get(), 10, 20));
}
