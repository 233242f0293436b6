// The radio-button pictures: the pattern builder on synthetic glyphs, the
// measuring of a glyph, and the shared list traced from the system's glyph.
#include "cxGraphicsWin.h"
#include "PaintersTestSupport.h"

using namespace ptest;

namespace {
// Checks how the radio button pictures come about, from a glyph's grid to drawn pixels. Synthetic
// grids feed the pattern builder, which gives each cell a class, and the measuring step, which
// finds the button and its dot. The other tests use the one shared image list and compare what it
// draws with its own pattern or with known colours. Because that list outlives a test, one that
// changes its pictures or the registered painters has to have it rebuilt before it ends.
TcxPixelGrid Grid(Integer W, Integer H, const std::function<bool(Integer, Integer)>& AIn) {
  // Rows come first: a cell is G[Y][X].
  TcxPixelGrid G(H, std::vector<bool>(W));
  for (Integer Y = 0; Y < H; ++Y)
    for (Integer X = 0; X < W; ++X) G[Y][X] = AIn(X, Y);
  return G;
}

// A 13 x 13 cell holding a circle of 11 pixels at (1, 1).
TcxPixelGrid CircleMask() {
  // Radius 5 around (6, 6) spans 1 to 11 on both axes.
  return Grid(13, 13, [](Integer X, Integer Y) { return (X - 6) * (X - 6) + (Y - 6) * (Y - 6) <= 25; });
}
}  // namespace

TEST(RadioPattern, ClassesAndTheAntiDiagonalOfASyntheticGlyph) {
  // A 7 x 7 ring without corners and a one-pixel dot in the middle.
  const TcxPixelGrid Outline = Grid(7, 7, [](Integer X, Integer Y) {
    const bool Edge = X == 0 || X == 6 || Y == 0 || Y == 6;
    const bool Corner = (X == 0 || X == 6) && (Y == 0 || Y == 6);
    return Edge && !Corner;
  });
  const TcxPixelGrid Dot = Grid(7, 7, [](Integer X, Integer Y) { return X == 3 && Y == 3; });
  // The line X + Y = 6 parts the upper left from the lower right. In the outline a sum up to 6
  // gives 1 and a larger one 2, so the last cell of the second row is 2. The next ring uses 3 and
  // 4 in the same way, but splits its cells on the line at the middle. 5 is the body, 6 the dot,
  // and 0 lies outside.
  const TcxRadioButtonPattern Expected = {
      {0, 1, 1, 1, 1, 1, 0},  //
      {1, 3, 3, 3, 3, 4, 2},  // (1, 5) lies on the diagonal, right of the middle: 4
      {1, 3, 5, 5, 5, 4, 2},  //
      {1, 3, 5, 6, 5, 4, 2},  //
      {1, 3, 5, 5, 5, 4, 2},  //
      {1, 3, 4, 4, 4, 4, 2},  // (5, 1) lies on it left of the middle: 3
      {0, 2, 2, 2, 2, 2, 0},  // outline cells on the diagonal count as upper-left
  };
  EXPECT_EQ(cxBuildRadioButtonPattern(Outline, Dot), Expected);
}

TEST(RadioPattern, MeasuringFindsTheButtonAndItsDot) {
  const TcxPixelGrid Mask = CircleMask();
  // A 3 x 3 dot that misses the scan's start pixel by one still counts.
  TcxRadioButtonGlyphMetrics M =
      cxMeasureRadioButtonGlyph(Mask, Grid(13, 13, [](Integer X, Integer Y) { return X >= 5 && X < 8 && Y >= 5 && Y < 8; }));
  EXPECT_EQ(M.ButtonRect, (TRect{1, 1, 12, 12}));
  EXPECT_EQ(M.CheckRect, (TRect{5, 5, 8, 8}));

  // No dot at all: a centred dot a third of the button's size.
  M = cxMeasureRadioButtonGlyph(Mask, Grid(13, 13, [](Integer, Integer) { return false; }));
  // 11 / 3 is 3 in whole numbers, and centring leaves 4 on each side: (5, 5, 8, 8).
  EXPECT_EQ(M.CheckRect, cxRectCenter(TRect{1, 1, 12, 12}, 3, 3));

  // The dot colour everywhere: the walks end at the button's edges.
  M = cxMeasureRadioButtonGlyph(Mask, Grid(13, 13, [](Integer, Integer) { return true; }));
  EXPECT_EQ(M.CheckRect, (TRect{1, 1, 12, 12}));
}

TEST(RadioImageList, SystemGlyphGivesASizeWithinTheCheckBoxCell) {
  TcxRadioButtonImageList* List = RadioButtonImageList();
  const TSize Size = List->GetSize();
  EXPECT_GT(Size.cx, 0);
  EXPECT_GT(Size.cy, 0);
  EXPECT_LE(Size.cx, FCheckButtonSize.cx);
  EXPECT_LE(Size.cy, FCheckButtonSize.cy);
  // Four kinds, four states and three flags: 4 * 4 * 8 = 128. cxbsDefault has no picture of its
  // own.
  EXPECT_EQ(List->List()->Count(), 128);
  EXPECT_EQ(BasePainter()->RadioButtonSize(), Size);
  EXPECT_FALSE(cxRectIsEmpty(List->RadioButtonCheckRect()));
}

TEST(RadioImageList, CheckedAndUncheckedDifferOnlyInTheDot) {
  TcxRadioButtonImageList* List = RadioButtonImageList();
  const TSize Size = List->GetSize();
  const TcxRadioButtonPattern& Pattern = List->Pattern();
  for (TcxLookAndFeelKind Kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11})
    for (TcxButtonState State : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
      auto Checked = Surface(Size.cx, Size.cy), Unchecked = Surface(Size.cx, Size.cy);
      // Both get the same brush colour, so the corners outside the circle match and only the dot
      // can differ.
      List->Draw(Checked->cxCanvas(), 0, 0, clFuchsia, Kind, State, true, false, false);
      List->Draw(Unchecked->cxCanvas(), 0, 0, clFuchsia, Kind, State, false, false, false);
      Integer DotPixels = 0;
      for (Integer Y = 0; Y < Size.cy; ++Y)
        for (Integer X = 0; X < Size.cx; ++X) {
          const bool Differs = PixelAt(Checked.get(), X, Y) != PixelAt(Unchecked.get(), X, Y);
          const bool IsDot = Pattern[Y][X] == rbpCheck;
          DotPixels += IsDot;
          EXPECT_EQ(Differs, IsDot) << Integer(Kind) << "/" << Integer(State) << " at " << X << "," << Y;
        }
      // A pattern without a dot would pass the loop above if both pictures were equal.
      EXPECT_GT(DotPixels, 0);
    }
}

TEST(RadioImageList, DrawingKeepsOrPaintsTheCornersByBrushColour) {
  TcxRadioButtonImageList* List = RadioButtonImageList();
  const TSize Size = List->GetSize();
  auto S = Surface(Size.cx, Size.cy, clFuchsia);
  // clDefault leaves the pixels outside the circle as they were, while a real colour such as
  // clYellow below fills them.
  List->Draw(S->cxCanvas(), 0, 0, clDefault, lfStandard, cxbsNormal, true, false, false);
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clFuchsia);  // outside the ellipse
  EXPECT_EQ(PixelAt(S.get(), Size.cx - 1, Size.cy - 1), clFuchsia);
  EXPECT_EQ(PixelAt(S.get(), Size.cx / 2, Size.cy / 2), RGBOf(clWindowText));  // the dot

  S = Surface(Size.cx, Size.cy, clFuchsia);
  List->Draw(S->cxCanvas(), 0, 0, clYellow, lfStandard, cxbsNormal, true, false, false);
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clYellow);
}

TEST(RadioImageList, DefaultStateDrawsAsNormal) {
  TcxRadioButtonImageList* List = RadioButtonImageList();
  for (bool Checked : {false, true}) {
    EXPECT_EQ(List->GetImageIndex(lfUltraFlat, cxbsDefault, Checked, true, false),
              List->GetImageIndex(lfUltraFlat, cxbsNormal, Checked, true, false));
    // Rules out that both lookups agree only because both failed with a negative index.
    EXPECT_GE(List->GetImageIndex(lfUltraFlat, cxbsDefault, Checked, true, false), 0);
  }
  // With each part at its highest the sum is 127, the last of the 128 places.
  EXPECT_EQ(TcxRadioButtonImageList::GetImageListIndexMapIndex(lfOffice11, cxbsDisabled, true, true, true),
            3 + 4 + 24 + 32 + 64);
  const TSize Size = List->GetSize();
  auto A = Surface(Size.cx, Size.cy), B = Surface(Size.cx, Size.cy);
  BasePainter()->DrawRadioButton(A->cxCanvas(), 0, 0, cxbsDefault, true, false, clWhite);
  BasePainter()->DrawRadioButton(B->cxCanvas(), 0, 0, cxbsNormal, true, false, clWhite);
  EXPECT_EQ(CountNot(A.get(), A->ClientRect(), clWhite), CountNot(B.get(), B->ClientRect(), clWhite));
  EXPECT_GT(CountNot(A.get(), A->ClientRect(), clWhite), 0);
}

TEST(RadioImageList, SystemColourChangeRebuildsThePictures) {
  TcxRadioButtonImageList* List = RadioButtonImageList();
  const TSize Size = List->GetSize();
  const Integer Index = List->GetImageIndex(lfStandard, cxbsNormal, false, false, false);
  auto Red = Surface(Size.cx, Size.cy, clRed);
  Red->MakeOpaque();
  TOwned<TBitmap> Opaque(New<TBitmap>());
  Opaque->SetMonochrome(true);
  Opaque->SetSize(Size.cx, Size.cy);
  // In an image list mask black means opaque, so the whole red picture shows.
  Opaque->Canvas()->Brush()->SetColor(clBlack);
  Opaque->Canvas()->FillRect(TRect{0, 0, Size.cx, Size.cy});
  List->List()->Replace(Index, Red.get(), Opaque.get());
  auto S = Surface(Size.cx, Size.cy);
  List->Draw(S->cxCanvas(), 0, 0, clWhite, lfStandard, cxbsNormal, false, false, false);
  // Proves that the red marker is really what Draw shows; otherwise its absence later would say
  // nothing about a rebuild.
  ASSERT_EQ(PixelAt(S.get(), Size.cx / 2, Size.cy / 2), clRed);

  ASSERT_NE(cxSystemPaletteChangedListener(), nullptr);
  // SendMessageW returns only once the message is handled, so the list can be checked at once.
  // List stays in use: its pictures change, not the object.
  SendMessageW(cxSystemPaletteChangedListener()->WindowHandle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(List->List()->Count(), 128);
  S = Surface(Size.cx, Size.cy);
  List->Draw(S->cxCanvas(), 0, 0, clWhite, lfStandard, cxbsNormal, false, false, false);
  EXPECT_EQ(PixelAt(S.get(), Size.cx / 2, Size.cy / 2), RGBOf(clWindow));
}

namespace {
// An ultra-flat painter whose radio buttons have a lime body.
class TLimePainter : public TcxCustomLookAndFeelPainter {
  NV_CLASS(TLimePainter, TcxCustomLookAndFeelPainter)
 public:
  String LookAndFeelName() override { return u"TestLimeUltraFlat"; }
  // This is what links the painter to a kind: the test sets only lfUltraFlat and gets it.
  TcxLookAndFeelStyle LookAndFeelStyle() override { return lfsUltraFlat; }
  TColor RadioButtonBodyColor(TcxButtonState) override { return clLime; }
};
}  // namespace

TEST(RadioImageList, ALookAndFeelDrawsWithTheBodyOfThePainterRegisteredForItsKind) {
  ASSERT_TRUE(cxLookAndFeelPaintersManager->Register(New<TLimePainter>()));
  TOwned<TcxLookAndFeel> L(New<TcxLookAndFeel>(nullptr));
  L->SetNativeStyle(false);
  L->SetKind(lfUltraFlat);
  ASSERT_NE(L->Painter(), nullptr);
  EXPECT_EQ(L->Painter()->LookAndFeelName(), u"TestLimeUltraFlat");
  // Pictures built with the earlier body colour may still be in the shared list; they have to go
  // before the lime ones can appear.
  RadioButtonImageList()->Reset();
  const TSize Size = L->Painter()->RadioButtonSize();
  auto S = Surface(Size.cx, Size.cy);
  L->Painter()->DrawRadioButton(S->cxCanvas(), 0, 0, cxbsNormal, false, false, clWhite);
  EXPECT_EQ(PixelAt(S.get(), Size.cx / 2, Size.cy / 2), clLime);
  // The look and feel goes first, as its painter is about to be unregistered. The reset afterwards
  // keeps lime pictures out of later tests.
  L.reset();
  cxLookAndFeelPaintersManager->Unregister(u"TestLimeUltraFlat");
  RadioButtonImageList()->Reset();
}
