// Headers, sorting marks, header-control sections, the filter smart tag,
// indicators and gallery selections of the base painter.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"

using namespace ptest;

namespace {
// Makes GetFilterSmartTagColor callable from the tests through a using declaration; it adds no
// behaviour of its own.
class TProtectedPainter : public TMetricsPainter {
  NV_CLASS(TProtectedPainter, TMetricsPainter)
 public:
  using TcxCustomLookAndFeelPainter::GetFilterSmartTagColor;
};

}  // namespace

// The arrow has two colours, and which of them the horizontal edge takes depends on the direction:
// the second colour when ascending, the first when descending. The loops go over every pixel, so a
// stray one of either colour is found wherever it lies.
TEST(PainterHeaders, SortingArrowEngravesLeftAndRightEdgesInTheirColours) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  // The mark is 7 high: centred in 20 it starts at (20 - 7) / 2 = 6 and its last row is 12, the
  // two rows the checks below refer to.
  P->SortMark = TPoint{8, 7};
  const TColor C1 = clRed, C2 = clBlue;
  // Ascending: X = 9, Y = 6; the base runs along row 12.
  auto S = Surface(20, 20);
  P->DrawSortingArrow(S->cxCanvas(), TRect{0, 0, 20, 20}, C1, C2, true);
  Integer Ones = 0, Twos = 0;
  for (Integer Y = 0; Y < 20; ++Y)
    for (Integer X = 0; X < 20; ++X) {
      const TColor C = PixelAt(S.get(), X, Y);
      if (C == C1) {
        ++Ones;
        EXPECT_LE(X, 9) << "left edge only, at " << X << "," << Y;
      }
      if (C == C2) {
        ++Twos;
        EXPECT_TRUE(X >= 10 || Y == 12) << "right edge and base only, at " << X << "," << Y;
      }
    }
  // Without these counts the loop would also pass on a surface where nothing was drawn.
  EXPECT_GT(Ones, 3);
  EXPECT_GT(Twos, 3);
  EXPECT_EQ(PixelAt(S.get(), 10, 12), C2);

  // Descending: Y = 12, the top edge on row 6 goes with the left edge.
  S = Surface(20, 20);
  P->DrawSortingArrow(S->cxCanvas(), TRect{0, 0, 20, 20}, C1, C2, false);
  // Column 10 belongs to the right half, so finding the first colour there shows that the whole
  // top edge has it, not just its left part.
  EXPECT_EQ(PixelAt(S.get(), 10, 6), C1);
  for (Integer Y = 0; Y < 20; ++Y)
    for (Integer X = 0; X < 20; ++X)
      if (PixelAt(S.get(), X, Y) == C2) {
        // Row 6 is excluded because the top edge belongs to the first colour; the second is left
        // with the right slant alone.
        EXPECT_TRUE(X >= 10 && Y > 6) << X << "," << Y;
      }
}

TEST(PainterHeaders, DisabledSectionTextIsEtched) {
  auto P = BasePainter();
  auto Font = TestFont(-16, true);
  auto S = Surface(60, 24);
  P->DrawHeaderControlSectionText(S->cxCanvas(), TRect{0, 0, 60, 24}, cxbsDisabled, taCenter, vaCenter, false, false,
                                  u"WM", Font.get(), clBlack);
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), RGBOf(clBtnShadow)), 10);
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), RGBOf(clBtnHighlight)), 0);
  // Black was passed as the text colour, and the disabled state has to ignore it in favour of the
  // shadow colour.
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clBlack), 0);
  EXPECT_EQ(S->cxCanvas()->Brush()->Style(), bsSolid);
}

TEST(PainterHeaders, BackgroundEventSkipsTheFillButNotTheText) {
  auto P = BasePainter();
  auto Font = TestFont(-16, true);
  auto S = Surface(60, 24, clFuchsia);
  Integer Calls = 0;
  // Returning true tells the painter that the background is done. The handler paints nothing
  // itself, so any yellow found later could only come from the painter's own fill.
  const auto OwnBackground = TcxDrawBackgroundEvent::Bind([&](TcxCanvas*, const TRect&) {
    ++Calls;
    return true;
  });
  P->DrawHeader(S->cxCanvas(), TRect{0, 0, 60, 24}, TRect{0, 0, 60, 24}, {}, cxBordersAll, cxbsNormal, taCenter,
                vaCenter, false, false, u"WM", Font.get(), clBlack, clYellow, OwnBackground);
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clYellow), 0);
  // The text is drawn after the event and does not depend on its answer.
  EXPECT_GT(CountColor(S.get(), S->ClientRect(), clBlack), 10);
}

TEST(PainterHeaders, MetricsAndColours) {
  TOwned<TProtectedPainter> P(New<TProtectedPainter>());
  // With no header border set the content takes the whole rectangle; the last test sets a border
  // of 1 and gets smaller bounds.
  EXPECT_EQ(P->HeaderContentBounds(TRect{0, 0, 50, 20}, cxBordersAll), (TRect{0, 0, 50, 20}));
  EXPECT_EQ(P->FilterDropDownButtonSize().Y, 0);
  EXPECT_EQ(P->FilterCloseButtonSize(), (TPoint{16, 14}));
  struct Case {
    TcxFilterSmartTagState State;
    bool Active;
    TColor Expected;
  };
  // The hot colour is an ordinary RGB value: a stray high byte would be no
  // colour kind GDI knows.
  for (const Case& C : {Case{fstsHot, false, 0x848484}, Case{fstsPressed, true, 0x303030},
                        Case{fstsParentHot, true, 0xFF2600}, Case{fstsNormal, false, 0x909090}})
    EXPECT_EQ(P->GetFilterSmartTagColor(C.State, C.Active), C.Expected) << Integer(C.State);
  // The size follows the shared image list and is not a number of its own, so other images would
  // change both sides together.
  EXPECT_EQ(P->SummaryValueSortingMarkSize(), (TPoint{cxIndicatorImages->Width(), cxIndicatorImages->Height()}));
}

TEST(PainterHeaders, IndicatorImagesAreLoadedWithWhiteTransparent) {
  // Asserted, because the next line dereferences the list.
  ASSERT_NE(cxIndicatorImages, nullptr);
  EXPECT_EQ(cxIndicatorImages->Count(), 7);
  auto P = BasePainter();
  // Fuchsia occurs in neither the dot nor its surroundings, so white that should have been
  // transparent would show up on it.
  auto S = Surface(20, 20, clFuchsia);
  P->DrawIndicatorImage(S->cxCanvas(), TRect{0, 0, 20, 20}, ikMultiDot);
  const TRect Ink = InkBounds(S.get(), clFuchsia);
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clWhite), 0);  // the white around the dot stays unpainted
  EXPECT_EQ(CountColor(S.get(), S->ClientRect(), clBlack), 16);
  // The 16 black pixels alone would fit a dot anywhere; the centre of the ink shows that the image
  // is centred in the 20 x 20 rectangle.
  EXPECT_EQ(cxRectCenter(Ink), (TPoint{10, 10}));
  S = Surface(20, 20, clFuchsia);
  P->DrawIndicatorImage(S->cxCanvas(), TRect{0, 0, 20, 20}, ikNone);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0);
}

// Goes from a state that draws nothing through one with a frame only to one with a blended fill.
// The first surface is used again for the focused item, which works because it was just found
// untouched.
TEST(PainterHeaders, GallerySelectionOfAnEnabledOnlyItemDrawsNothing) {
  auto P = BasePainter();
  auto S = Surface(30, 30, clFuchsia);
  TdxGalleryItemViewState State;
  State.Enabled = true;
  P->DrawGalleryItemSelection(S->cxCanvas(), TRect{0, 0, 30, 30}, State);
  P->DrawColorGalleryItemSelection(S->cxCanvas(), TRect{0, 0, 30, 30}, State);
  EXPECT_EQ(CountNot(S.get(), S->ClientRect(), clFuchsia), 0);
  // A focused item gets a frame two pixels wide in the focus colour; the
  // inside is not filled (no alpha for a state that is neither hot nor pressed).
  State.Focused = true;
  P->DrawGalleryItemSelection(S->cxCanvas(), TRect{0, 0, 30, 30}, State);
  // Column 1 is the second and last column of the frame, column 2 the first one inside it.
  EXPECT_EQ(PixelAt(S.get(), 1, 15), TColor(0xCEA27D));
  EXPECT_EQ(PixelAt(S.get(), 2, 15), RGBOf(clFuchsia));

  // Checked and pressed: the basic colour at 0x80 over what lies under.
  S = Surface(30, 30, clWhite);
  State = TdxGalleryItemViewState{true, true, false, true, false};
  P->DrawGalleryItemSelection(S->cxCanvas(), TRect{0, 0, 30, 30}, State);
  const TColor Fill = PixelAt(S.get(), 15, 15);
  // White under an alpha of 0x80 adds about 127 to each channel. The red byte near 128 thus gets
  // almost nothing from the basic colour, while green at 147 gets about 20 and blue at 171 about
  // 44.
  EXPECT_NEAR(Fill & 0xFF, 0x80, 3);
  EXPECT_NEAR((Fill >> 8) & 0xFF, 147, 3);
  EXPECT_NEAR((Fill >> 16) & 0xFF, 171, 3);
}

TEST(PainterHeaders, WidthAndBoundsFollowTheBorderSize) {
  TOwned<TMetricsPainter> P(New<TMetricsPainter>());
  P->HeaderBorder = 1;
  auto Font = TestFont();
  // Nothing is painted here; the surface only lends a canvas for measuring text, so its size does
  // not matter.
  auto S = Surface(10, 10);
  // TextWidth measures with the canvas's current font, so it has to be the one later passed to
  // HeaderWidth.
  S->cxCanvas()->SetFont(Font.get());
  const Integer Text = S->cxCanvas()->TextWidth(u"Column");
  EXPECT_EQ(P->HeaderWidth(S->cxCanvas(), {bLeft, bRight}, u"Column", Font.get()), Text + 4);
  // Leaving out the right border makes the header one pixel wider, not narrower.
  EXPECT_EQ(P->HeaderWidth(S->cxCanvas(), {bLeft}, u"Column", Font.get()), Text + 5);
  // Only the sides named in the set move in by the border of 1: left becomes 1 and bottom 19,
  // while top and right stay.
  EXPECT_EQ(P->HeaderContentBounds(TRect{0, 0, 50, 20}, {bLeft, bBottom}), (TRect{1, 0, 50, 19}));
  // 19 is the 17 that the base painter gives for the same font height, plus one border above and
  // one below.
  EXPECT_EQ(P->HeaderHeight(13), 19);
}
