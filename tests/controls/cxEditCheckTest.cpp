// The check drawing routines in 32-bit bitmaps: sizes, the built-in frames
// by border style and state, the flat fill, glyph strips and the skin's check.
// The system check mark itself is not compared (Wine's bitmap differs).
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "cxEditCheck.h"
#include "dxOffice11.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

TcxCustomLookAndFeelPainter* Painter(TcxLookAndFeelStyle S) { return cxLookAndFeelPaintersManager->GetPainter(S); }

// A 17 x 17 check over a grey background, filling the background in blue.
TOwned<TcxBitmap32> Check(TcxCheckBoxState AState, TcxEditCheckState ACheck, TcxEditBorderStyle AStyle,
                          bool AFocused = false, TBitmap* AGlyph = nullptr, Integer ACount = 0,
                          TcxCustomLookAndFeelPainter* APainter = nullptr,
                          TcxCheckBoxNullValueShowingStyle ANull = nssGrayedChecked) {
  TOwned<TcxBitmap32> B = gxtest::Surface(17, 17, clGray);
  DrawEditCheck(B->cxCanvas(), {0, 0, 17, 17}, AState, ACheck, AGlyph, ACount, AStyle, false, clRed, clBlue, true,
                false, AFocused, true, APainter, ANull);
  return B;
}

TEST_F(cxCheckBox, SizesAndTheMask) {
  TcxCustomLookAndFeelPainter* Standard = Painter(lfsStandard);
  EXPECT_TRUE(cxSizeIsEqual(GetEditCheckSize(nullptr, false, nullptr, 0, nullptr), Standard->CheckButtonSize()));
  TOwned<TBitmap> Strip(New<TBitmap>());
  Strip->SetSize(60, 11);
  EXPECT_TRUE(cxSizeIsEqual(GetEditCheckSize(nullptr, false, Strip.get(), 6, nullptr), cxSize(10, 11)));
  EXPECT_TRUE(cxSizeIsEqual(GetEditCheckSize(nullptr, false, Strip.get(), 0, Standard), Standard->CheckButtonSize()));
  ASSERT_NE(cxEditCheckMask(), nullptr);
  EXPECT_EQ(cxEditCheckMask()->Width(), Standard->CheckButtonSize().cx);
  EXPECT_EQ(GetEditCheckBorderOffset(ebsNone, false, false, Standard), 0);
  EXPECT_EQ(GetEditCheckBorderOffset(ebsNone, false, false, nullptr), 2);
  EXPECT_EQ(GetCheckNativeState(cbsGrayed, ecsDisabled), 12);
}

TEST_F(cxCheckBox, FramesByBorderStyle) {
  const TColor Gray = ColorToRGB(clGray), Blue = ColorToRGB(clBlue), Red = ColorToRGB(clRed);
  // ebsNone: a 2-pixel background frame and nothing else around the content.
  TOwned<TcxBitmap32> None = Check(cbsUnchecked, ecsNormal, ebsNone);
  EXPECT_EQ(PixelAt(None.get(), 0, 0), Blue);
  EXPECT_EQ(PixelAt(None.get(), 1, 8), Blue);
  // ebsSingle: 1 pixel of background, then 1 in the border colour.
  TOwned<TcxBitmap32> Single = Check(cbsUnchecked, ecsNormal, ebsSingle);
  EXPECT_EQ(PixelAt(Single.get(), 0, 8), Blue);
  EXPECT_EQ(PixelAt(Single.get(), 1, 8), Red);
  // ebsThick: no background frame, 2 pixels of border.
  TOwned<TcxBitmap32> Thick = Check(cbsUnchecked, ecsNormal, ebsThick);
  EXPECT_EQ(PixelAt(Thick.get(), 0, 8), Red);
  EXPECT_EQ(PixelAt(Thick.get(), 1, 8), Red);
  EXPECT_NE(PixelAt(Thick.get(), 0, 8), Gray);
}

TEST_F(cxCheckBox, Office11FrameAndFlatFillFollowTheState) {
  const TColor Text = ColorToRGB(clBtnText);
  TOwned<TcxBitmap32> Normal = Check(cbsUnchecked, ecsNormal, ebsOffice11);
  EXPECT_EQ(PixelAt(Normal.get(), 1, 8), Text);                     // clBtnText frame
  EXPECT_EQ(PixelAt(Normal.get(), 8, 8), ColorToRGB(clWindow));     // content
  TcxCustomLookAndFeelPainter* Office = Painter(lfsOffice11);
  TOwned<TcxBitmap32> Hot = Check(cbsUnchecked, ecsHot, ebsOffice11);
  EXPECT_EQ(PixelAt(Hot.get(), 1, 8), ColorToRGB(dxOffice11SelectedBorderColor));
  EXPECT_NE(PixelAt(Hot.get(), 1, 8), Text);
  EXPECT_EQ(PixelAt(Hot.get(), 8, 8), ColorToRGB(Office->ButtonColor(cxbsHot)));
  // Focused in its normal state the frame is highlighted too; disabled is shadow on face.
  EXPECT_EQ(PixelAt(Check(cbsUnchecked, ecsNormal, ebsOffice11, true).get(), 1, 8),
            ColorToRGB(dxOffice11SelectedBorderColor));
  TOwned<TcxBitmap32> Disabled = Check(cbsUnchecked, ecsDisabled, ebsUltraFlat);
  EXPECT_EQ(PixelAt(Disabled.get(), 1, 8), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(Disabled.get(), 8, 8), ColorToRGB(clBtnFace));
  // A grayed value shown inactive is face coloured and has no mark.
  TOwned<TcxBitmap32> Inactive = Check(cbsGrayed, ecsNormal, ebsUltraFlat, false, nullptr, 0, nullptr, nssInactive);
  EXPECT_EQ(gxtest::CountColor(Inactive.get(), {2, 2, 15, 15}, ColorToRGB(clBtnFace)), 13 * 13);
  // Checked: the mark paints clBtnText inside the content, grayed clBtnShadow.
  EXPECT_GT(gxtest::CountColor(Check(cbsChecked, ecsNormal, ebsUltraFlat).get(), {2, 2, 15, 15}, Text), 0);
  TOwned<TcxBitmap32> Grayed = Check(cbsGrayed, ecsNormal, ebsUltraFlat);
  EXPECT_GT(gxtest::CountColor(Grayed.get(), {2, 2, 15, 15}, ColorToRGB(clBtnShadow)), 0);
  // nssUnchecked draws a grayed value as an empty box.
  TOwned<TcxBitmap32> Empty = Check(cbsGrayed, ecsNormal, ebsUltraFlat, false, nullptr, 0, nullptr, nssUnchecked);
  EXPECT_EQ(gxtest::CountColor(Empty.get(), {2, 2, 15, 15}, ColorToRGB(clWindow)), 13 * 13);
}

TEST_F(cxCheckBox, GlyphStripImagesByState) {
  // Six 17 x 17 images, each one solid colour.
  const TColor Colors[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
  TOwned<TBitmap> Strip(New<TBitmap>());
  Strip->SetSize(6 * 17, 17);
  for (Integer I = 0; I < 6; ++I) {
    Strip->Canvas()->Brush()->SetColor(Colors[I]);
    Strip->Canvas()->FillRect(cxRectBounds(17 * I, 0, 17, 17));
  }
  Strip->SetTransparentColor(clBlack);
  struct TCase {
    TcxCheckBoxState S;
    TcxEditCheckState C;
    Integer Image;
  };
  for (TCase T : {TCase{cbsUnchecked, ecsNormal, 0}, TCase{cbsChecked, ecsHot, 1}, TCase{cbsGrayed, ecsNormal, 2},
                  TCase{cbsChecked, ecsPressed, 4}, TCase{cbsGrayed, ecsPressed, 5}}) {
    TOwned<TcxBitmap32> B = Check(T.S, T.C, ebsFlat, false, Strip.get(), 6);
    EXPECT_EQ(PixelAt(B.get(), 8, 8), ColorToRGB(Colors[T.Image])) << int(T.S) << " " << int(T.C);
  }
  // A one-image strip never reaches outside itself.
  TOwned<TBitmap> One(New<TBitmap>());
  One->SetSize(17, 17);
  One->Canvas()->Brush()->SetColor(clRed);
  One->Canvas()->FillRect({0, 0, 17, 17});
  One->SetTransparentColor(clBlack);
  EXPECT_EQ(PixelAt(Check(cbsChecked, ecsNormal, ebsFlat, false, One.get(), 1).get(), 8, 8), ColorToRGB(clRed));
}

TEST_F(cxCheckBox, SkinDrawsThroughItsCheckButton) {
  TcxCustomLookAndFeelPainter* Black = cxLookAndFeelPaintersManager->GetPainter(u"Black");
  ASSERT_NE(Black, nullptr);
  for (TcxEditCheckState C : {ecsNormal, ecsHot, ecsPressed, ecsDisabled}) {
    TOwned<TcxBitmap32> Drawn = Check(cbsChecked, C, ebsFlat, false, nullptr, 0, Black);
    TOwned<TcxBitmap32> Own = gxtest::Surface(17, 17, clGray);
    Own->cxCanvas()->FillRect({0, 0, 17, 17}, clBlue);
    Black->DrawCheckButton(Own->cxCanvas(), {0, 0, 17, 17}, CheckStateToButtonState(C), cbsChecked);
    Integer Diff = 0;
    for (Integer Y = 0; Y < 17; ++Y)
      for (Integer X = 0; X < 17; ++X) Diff += PixelAt(Drawn.get(), X, Y) != PixelAt(Own.get(), X, Y);
    EXPECT_EQ(Diff, 0) << int(C);
  }
}

}  // namespace
