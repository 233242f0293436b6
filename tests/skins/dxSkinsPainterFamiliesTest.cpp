// The skin painter's drawing families under Wine: push buttons, edit and
// container borders, edit buttons, label lines and group boxes. Each
// operation must draw exactly what its skin element draws at the same place,
// and fall back to the inherited painter where the skin has nothing.
#include "PngArtefact.h"
#include "SkinPainterTestSupport.h"
#include "graphics/SheetChecks.h"

using namespace skinpainttest;

namespace {

// Checks the painter in three ways. Most operations are drawn twice, by the painter and by the
// expected element or inherited method, and compared with ExpectSameDrawing. Where geometry or
// colour is the point, a test reads pixels from a surface of known background, often with a skin
// built in memory to hold just the properties it needs. The last test draws the pieces side by
// side for the skins in TableSkins, checks that they stay in place and differ, and saves the sheet
// as a picture.
class SkinPainterFamiliesTest : public wstest::WinServicesTest {};

TEST_F(SkinPainterFamiliesTest, OperationsDrawTheirElements) {
  const TRect R{6, 5, 70, 33};
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
    // An assertion, not an expectation: without a skin the element pointers used below could not
    // be relied on, so the whole test ends here.
    ASSERT_NE(I->Skin(), nullptr) << UTF8Encode(Name);
    const std::string Skin = UTF8Encode(Name);
    for (TcxButtonState S : {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
      const std::string What = Skin + " state " + std::to_string(Integer(S));
      struct TPart {
        // Ties a button part to the element it should draw. The calls below pass an empty caption,
        // so no text enters the comparison.
        TcxButtonPart Part;
        TdxSkinElement* Element;
      };
      for (const TPart& Part : {TPart{cxbpButton, I->ButtonElements}, TPart{cxbpDropDownLeftPart, I->DropDownButtonLeft},
                                TPart{cxbpDropDownRightPart, I->DropDownButtonRight}})
        ExpectSameDrawing(
            [&](TcxCanvas* C) { P->DrawButton(C, R, u"", S, true, clRed, clDefault, false, true, Part.Part); },
            [&](TcxCanvas* C) { Part.Element->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
            What + " button part " + std::to_string(Integer(Part.Part)));
      struct TSmall {
        // The five operations share one signature, so a member pointer lets a single comparison
        // serve them all.
        void (TdxSkinLookAndFeelPainter::*Draw)(TcxCanvas*, const TRect&, TcxButtonState);
        TdxSkinElement* Element;
      };
      for (const TSmall& Small : {TSmall{&TdxSkinLookAndFeelPainter::DrawSmallButton, I->PageControlHeaderButton},
                                  TSmall{&TdxSkinLookAndFeelPainter::DrawSmallCloseButton, I->PageControlCloseButton},
                                  TSmall{&TdxSkinLookAndFeelPainter::DrawBackButton, I->BackButton},
                                  TSmall{&TdxSkinLookAndFeelPainter::DrawZoomInButton, I->ZoomInButton},
                                  TSmall{&TdxSkinLookAndFeelPainter::DrawZoomOutButton, I->ZoomOutButton}})
        ExpectSameDrawing([&](TcxCanvas* C) { (P.get()->*Small.Draw)(C, R, S); },
                          [&](TcxCanvas* C) { Small.Element->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
                          What + " small button");
      for (TcxArrowDirection D : {adUp, adDown, adLeft, adRight})
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawSliderButton(C, R, D, S); },
                          [&](TcxCanvas* C) { I->SliderArrow[D]->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
                          What + " slider button");
      for (TcxCheckBoxState Check : {cbsUnchecked, cbsChecked, cbsGrayed})
        ExpectSameDrawing(
            [&](TcxCanvas* C) { P->DrawCheckButton(C, R, S, Check); },
            [&](TcxCanvas* C) { I->CheckboxElement->Draw(C->Handle(), R, Integer(Check), ButtonStateToSkinState(S)); },
            What + " check box " + std::to_string(Integer(Check)));
      for (bool Checked : {false, true}) {
        const TSize Size = I->RadioGroupButton->Size();
        // A checked one on a brush colour: the square is filled first.
        const TColor Brush = Checked ? TColor(0x00203040) : clDefault;
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawRadioButton(C, 7, 5, S, Checked, true, Brush); },
                          [&](TcxCanvas* C) {
                            // DrawRadioButton takes a position and no rectangle, so the expected
                            // square is built from the element's own size at (7, 5).
                            const TRect Square = cxRectBounds(7, 5, Size.cx, Size.cy);
                            if (Checked) C->FillRect(Square, Brush);
                            I->RadioGroupButton->Draw(C->Handle(), Square, Checked ? 1 : 0,
                                                      ButtonStateToSkinState(S));
                          },
                          What + " radio button");
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawToggleSwitchState(C, R, S, Checked); },
                          [&](TcxCanvas* C) {
                            // The image index stays 1 and the checked flag chooses the state.
                            // Disabled wins over checked: a checked switch gives esActive when hot
                            // but esDisabled when disabled, and hot or pressed has no look of its
                            // own.
                            I->ToggleSwitch->Draw(C->Handle(), R, 1,
                                                  S == cxbsDisabled ? esDisabled : Checked ? esActive : esNormal);
                          },
                          What + " toggle switch", true);
      }
      ExpectSameDrawing(
          [&](TcxCanvas* C) { P->DrawToggleSwitchThumb(C, R, S); },
          [&](TcxCanvas* C) { I->ToggleSwitchThumb->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
          What + " toggle switch thumb", true);
      ExpectSameDrawing(
          [&](TcxCanvas* C) { P->DrawImageZoomInButton(C, R, S); },
          [&](TcxCanvas* C) { I->SliderArrow[adRight]->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
          What + " image zoom in");
      ExpectSameDrawing(
          [&](TcxCanvas* C) { P->DrawImageZoomOutButton(C, R, S); },
          [&](TcxCanvas* C) { I->SliderArrow[adLeft]->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
          What + " image zoom out");
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawNavigatorButton(C, R, S, clRed); },
                        [&](TcxCanvas* C) { I->NavigatorButton->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S)); },
                        What + " navigator button", true);
      for (TcxEditBtnKind K : {cxbkComboBtn, cxbkCloseBtn})
        ExpectSameDrawing(
            [&](TcxCanvas* C) { P->DrawEditorButton(C, R, K, S, cxbpRight); },
            [&](TcxCanvas* C) {
              // The element is drawn at an adjusted rectangle but clipped to the original one, so
              // what reaches past R is cut off. The adjustment is asked of the painter itself; its
              // actual numbers are pinned by EditButtonsMergedBordersAndEllipsis.
              TRect Adjusted = R;
              P->EditButtonAdjustRect(Adjusted, cxbpRight);
              C->SaveClipRegion();
              C->IntersectClipRect(R);
              // The comparison is used as an index: the combo button takes element 0 and the close
              // button element 1.
              I->EditButtonElements[K == cxbkCloseBtn]->Draw(C->Handle(), Adjusted, 0, ButtonStateToSkinState(S));
              C->RestoreClipRegion();
            },
            What + " edit button " + std::to_string(Integer(K)));
    }
    for (bool Expanded : {false, true})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawExpandButton(C, R, Expanded, clRed); },
                        [&](TcxCanvas* C) { I->ExpandButton->Draw(C->Handle(), R, Expanded ? 1 : 0); },
                        Skin + " expand button");
    for (bool Expanded : {false, true})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawSmallExpandButton(C, R, Expanded, clRed, clBlue); },
                        [&](TcxCanvas* C) { I->ExpandButton->Draw(C->Handle(), R, Expanded ? 1 : 0); },
                        Skin + " small expand button");
    EXPECT_EQ(P->CheckButtonSize(), I->CheckboxElement->Size());
    EXPECT_EQ(P->GetImageZoomInButtonSize(), I->SliderArrow[adRight]->Size());
    EXPECT_EQ(P->NavigatorButtonGlyphSize(), I->NavigatorGlyphs->Size());
    EXPECT_EQ(P->NavigatorButtonGlyphPadding(), I->NavigatorButton->ContentOffset()->Rect());
    EXPECT_EQ(P->NavigatorButtonPressedGlyphOffset(), (TPoint{0, 0}));
    EXPECT_EQ(P->RadioButtonSize(), I->RadioGroupButton->Size());
    EXPECT_EQ(P->SliderButtonSize(adLeft), I->SliderArrow[adLeft]->Size());
    EXPECT_EQ(P->GetBackButtonSize(), I->BackButton->MinSize()->Size());
    // The expand button's size is a single number, taken from the element's height.
    EXPECT_EQ(P->ExpandButtonSize(), I->ExpandButton->Size().cy);
    for (bool Vertical : {false, true})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawLabelLine(C, R, clRed, clBlue, Vertical); },
                        [&](TcxCanvas* C) { I->LabelLine[Vertical]->Draw(C->Handle(), R); }, Skin + " label line");
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawGroupBoxBackground(C, R, R); },
                      [&](TcxCanvas* C) { I->GroupBoxClient->Draw(C->Handle(), R); }, Skin + " group box background");
    EXPECT_EQ(P->LabelLineHeight(), I->LabelLine[false]->MinSize()->Height());
    // A separator is as thick as a label line, so a change to one must keep the other in step.
    EXPECT_EQ(P->SeparatorSize(), P->LabelLineHeight());
    EXPECT_EQ(P->ButtonBorderSize(cxbsNormal), 0);
    EXPECT_EQ(P->EditButtonSize(), I->EditButtonElements[false]->Size());
  }
}

// Only the text of a pressed button moves; the area rules keep short captions
// centred on the skin's images.
TEST_F(SkinPainterFamiliesTest, ButtonTextArea) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinElement* E = P->GetSkinInfo()->ButtonElements;
  const TRect Offset = E->ContentOffset()->Rect();
  struct TCase {
    // Height is the height of the content area. The two shifts say how far the text's top and
    // bottom edges move from that area, negative meaning up.
    Integer Height, TopShift, BottomShift;
  };
  // Below 18 the top edge moves up by one, and an odd height moves the bottom edge up by one.
  // Content 16 high thus gives text 17 high, 17 stays 17 but one pixel higher, 18 is unchanged,
  // and 19 shrinks to 18.
  for (const TCase& C : {TCase{16, -1, 0}, TCase{17, -1, -1}, TCase{18, 0, 0}, TCase{19, 0, -1}}) {
    // Adding the content offsets back makes the content area exactly C.Height high, whatever
    // borders the skin has.
    const TRect R{10, 20, 90, 20 + C.Height + Offset.Top + Offset.Bottom};
    const TRect Content = cxRectContent(R, Offset);
    const TRect T = P->ButtonTextRect(E, R, cxbsNormal);
    EXPECT_EQ(T.Top, Content.Top + C.TopShift) << C.Height;
    EXPECT_EQ(T.Bottom, Content.Bottom + C.BottomShift) << C.Height;
    EXPECT_EQ(P->ButtonTextRect(E, R, cxbsPressed), cxRectOffset(T, P->ButtonTextShift(), P->ButtonTextShift()));
  }
}

TEST_F(SkinPainterFamiliesTest, ButtonFallbacksAndColours) {
  // A skin without "DropDownButtonRight" gets a blank element: a red cross.
  TOwned<TdxSkinLookAndFeelPainter> Blank = PainterOver(New<TdxSkin>(String(u"Blank")));
  TOwned<TcxBitmap32> S = Surface(60, 40, clWhite);
  Blank->DrawButton(S->cxCanvas(), TRect{0, 0, 60, 40}, u"", cxbsNormal, true, clDefault, clDefault, false, false,
                    cxbpDropDownRightPart);
  Integer Reddish = 0;
  for (Integer Y = 0; Y < 40; ++Y)
    for (Integer X = 0; X < 60; ++X) {
      const TColor C = PixelAt(S.get(), X, Y);
      // The bool adds 0 or 1. The thresholds accept a range of reds, so blended edge pixels of the
      // cross can count too, while the white background fails on green and blue.
      Reddish += GetRValue(C) > 200 && GetGValue(C) < 120 && GetBValue(C) < 120;
    }
  EXPECT_GT(Reddish, 40);

  // Without a skin the whole inherited button stands in for a part.
  TOwned<TdxSkinLookAndFeelPainter> None = OwnPainter(String());
  ExpectSameDrawing(
      [&](TcxCanvas* C) {
        None->DrawButton(C, TRect{4, 4, 70, 30}, u"Go", cxbsHot, true, clDefault, clDefault, false, true,
                         cxbpDropDownRightPart);
      },
      [&](TcxCanvas* C) {
        // The expected call asks for cxbpButton and passes false for the flag before it, where the
        // painter got the right drop-down part and true. The fallback therefore must not hand the
        // part through.
        None->TcxOffice11LookAndFeelPainter::DrawButton(C, TRect{4, 4, 70, 30}, u"Go", cxbsHot, true, clDefault,
                                                        clDefault, false, false, cxbpButton);
      },
      "inherited button");
  ExpectSameDrawing([&](TcxCanvas* C) { None->DrawBackButton(C, TRect{4, 4, 40, 36}, cxbsHot); },
                    [&](TcxCanvas* C) {
                      None->TcxOffice11LookAndFeelPainter::DrawBackButton(C, TRect{4, 4, 40, 36}, cxbsHot);
                    },
                    "inherited back button");
  // The size has to fall back along with the drawing, or layout and picture would disagree.
  EXPECT_EQ(None->GetBackButtonSize(), None->TcxOffice11LookAndFeelPainter::GetBackButtonSize());
  EXPECT_EQ(None->ButtonSymbolColor(cxbsDisabled, clRed),
            None->TcxOffice11LookAndFeelPainter::ButtonSymbolColor(cxbsDisabled, clRed));

  // The skin's disabled text colour wins even when it holds clDefault.
  TdxSkin* Skin = New<TdxSkin>(String(u"Disabled"));
  TdxSkinElement* Button = Skin->AddGroup(u"Common")->AddElement(u"Button");
  // Three different colours are in play, so the result shows its source: this text colour,
  // clDefault as the disabled colour, and clRed as the caller's.
  Button->SetTextColor(0x00112233);
  Button->AddPropertyColor(u"DisabledText", clDefault);
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(Skin);
  // clDefault is returned as it stands: neither the caller's clRed nor the element's own text
  // colour replaces it.
  EXPECT_EQ(P->ButtonSymbolColor(cxbsDisabled, clRed), clDefault);
  // In the normal state the element's text colour is used, again ahead of the caller's clRed.
  EXPECT_EQ(P->ButtonSymbolColor(cxbsNormal, clRed), Button->GetTextColor(cxbsNormal));
}

// Indexes past the horizontal glyphs reach the vertical ones; a disabled
// glyph is grey; the border is a frame in the container border colour.
TEST_F(SkinPainterFamiliesTest, NavigatorGlyphsAndBorder) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
  const TSize Size = I->NavigatorGlyphs->Size();
  const TRect G = cxRectBounds(10, 8, Size.cx, Size.cy);
  ExpectSameDrawing(
      [&](TcxCanvas* C) { P->DrawNavigatorButtonGlyph(C, nullptr, I->NavigatorGlyphs->ImageCount(), G, true, false); },
      [&](TcxCanvas* C) { I->NavigatorGlyphsVert->Draw(C->Handle(), G, 0); }, "glyph past Navigator");
  TOwned<TcxBitmap32> S = Surface(40, 40, clWhite);
  P->DrawNavigatorButtonGlyph(S->cxCanvas(), nullptr, 1, G, false, false);
  Integer Inked = 0;
  for (Integer Y = G.Top; Y < G.Bottom; ++Y)
    for (Integer X = G.Left; X < G.Right; ++X) {
      const TColor C = PixelAt(S.get(), X, Y);
      // White is the untouched background and is skipped. The pixels left are counted, because a
      // glyph that drew nothing would otherwise pass the grey check.
      if (C == clWhite) continue;
      ++Inked;
      // Grey means equal red, green and blue. The assertion ends the test at the first coloured
      // pixel instead of reporting one failure for each.
      ASSERT_TRUE(GetRValue(C) == GetGValue(C) && GetGValue(C) == GetBValue(C)) << X << "," << Y;
    }
  EXPECT_GT(Inked, 4);

  TOwned<TcxBitmap32> B = Surface(40, 40, Sentinel);
  P->DrawNavigatorBorder(B->cxCanvas(), TRect{4, 4, 30, 20}, false);
  // The first point lies on the left edge of the frame, the second well inside it, where Sentinel
  // must survive because a border does not fill. ColorToRGB resolves a possible system colour
  // before it is compared with a pixel.
  EXPECT_EQ(PixelAt(B.get(), 4, 10), ColorToRGB(I->ContainerBorderColor->Value()));
  EXPECT_EQ(PixelAt(B.get(), 15, 10), Sentinel);
}

// A disabled caption is drawn once, in the skin's disabled text colour; the
// canvas's etched disabled text would add a light copy one pixel off.
TEST_F(SkinPainterFamiliesTest, DisabledCaptionDrawnOnce) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinElement* E = P->GetSkinInfo()->ButtonElements;
  const TRect R{4, 6, 76, 30};
  // The expected drawing below sets this colour on the font, so the comparison makes sense just
  // when the skin supplies a valid one.
  ASSERT_TRUE(cxColorIsValid(P->ButtonSymbolColor(cxbsDisabled)));
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawButton(C, R, u"Next", cxbsDisabled, true); },
                    [&](TcxCanvas* C) {
                      // The button face goes first and the caption on top. The clear brush keeps
                      // the text from painting a background box over the skin, and the disabled
                      // look comes from esDisabled and the font colour alone.
                      E->Draw(C->Handle(), R, 0, esDisabled);
                      C->Font()->SetColor(P->ButtonSymbolColor(cxbsDisabled));
                      C->Brush()->SetStyle(bsClear);
                      C->DrawTexT(u"Next", P->ButtonTextRect(E, R, cxbsDisabled),
                                  cxAlignHCenter | cxAlignVCenter | cxShowPrefix | cxSingleLine, true);
                    },
                    "disabled caption");
}

// An "EditorButton" with merged borders and no content offset: the dots and
// the cut borders can be read straight off the surface.
TdxSkin* MergedEditorButtonSkin() {
  // No other element or property is set. The text colour is the one the ellipsis dots are later
  // counted by, so the two values must stay the same.
  TdxSkin* Skin = New<TdxSkin>(String(u"Merge"));
  TdxSkinElement* E = Skin->AddGroup(u"Editors")->AddElement(u"EditorButton");
  E->AddPropertyBool(u"MergeBorders", true);
  E->SetTextColor(0x00000080);
  return Skin;
}

TEST_F(SkinPainterFamiliesTest, EditButtonsMergedBordersAndEllipsis) {
  TOwned<TdxSkinLookAndFeelPainter> P = PainterOver(MergedEditorButtonSkin());
  TdxSkinElement* E = P->GetSkinInfo()->EditButtonElements[false];
  const TRect R{100, 2, 117, 20};
  TOwned<TcxBitmap32> A = Surface(130, 24, Sentinel), B = Surface(130, 24, Sentinel);
  P->DrawEditorButton(A->cxCanvas(), R, cxbkComboBtn, cxbsNormal, cxbpRight);
  // With merged borders and cxbpRight the rectangle grows by one pixel at the top, right and
  // bottom while the left edge stays: {100, 2, 117, 20} becomes {100, 1, 118, 21}.
  E->Draw(B->cxCanvas()->Handle(), TRect{100, 1, 118, 21}, 0, esNormal);
  for (Integer Y = 0; Y < 24; ++Y)
    for (Integer X = 0; X < 130; ++X) {
      const bool Inside = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
      // Surface B also holds the parts of the element that stick out of R, so it is consulted
      // inside R alone. Outside, A must still be Sentinel, which proves that the clip works.
      ASSERT_EQ(PixelAt(A.get(), X, Y), Inside ? PixelAt(B.get(), X, Y) : Sentinel) << X << "," << Y;
    }

  // Dots: 1 pixel, 2 apart, in an 11-pixel glyph area; 2 pixels in a 12-pixel one.
  struct TCase {
    Integer Width, Dot;
  };
  // Three dots and two gaps of 2 pixels give a width of 3 * Dot + 4. An area 11 wide gives dots of
  // 1, ink 7 by 1 and 3 coloured pixels; one 12 wide gives dots of 2, ink 10 by 2 and 12 pixels.
  for (const TCase& C : {TCase{11, 1}, TCase{12, 2}}) {
    TOwned<TcxBitmap32> S = Surface(40, 20, clWhite);
    P->DrawEditorButtonGlyph(S->cxCanvas(), TRect{10, 2, 10 + C.Width, 18}, cxbkEllipsisBtn, cxbsNormal, cxbpRight);
    // Counting the exact colour and then measuring the ink catches both blurred dots and wrong
    // gaps.
    EXPECT_EQ(gxtest::CountColor(S.get(), S->ClientRect(), 0x00000080), 3 * C.Dot * C.Dot) << C.Width;
    const TRect Ink = gxtest::InkBounds(S.get(), clWhite);
    EXPECT_EQ(cxRectWidth(Ink), 3 * C.Dot + 4) << C.Width;
    EXPECT_EQ(cxRectHeight(Ink), C.Dot) << C.Width;
  }
}

TEST_F(SkinPainterFamiliesTest, ContainerBorders) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawContainerBorder(C, TRect{2, 2, 40, 30}, cbs3D, 1, clBlue); },
                    [&](TcxCanvas* C) { P->DrawContainerBorder(C, TRect{2, 2, 40, 30}, cbsSingle, 1, clBlue); },
                    "3D border as single");
  // Flat borders are 1 pixel wide and thick ones 2, while cbsNone is left to the inherited
  // painter.
  EXPECT_EQ(P->GetContainerBorderWidth(cbsFlat), 1);
  EXPECT_EQ(P->GetContainerBorderWidth(cbsThick), 2);
  EXPECT_EQ(P->GetContainerBorderWidth(cbsNone), P->TcxOffice11LookAndFeelPainter::GetContainerBorderWidth(cbsNone));
  TOwned<TcxBitmap32> S = Surface(40, 30, Sentinel);
  // Not const, because DrawEditPopupWindowBorder also changes the rectangle: it returns the area
  // inside the border, one pixel smaller on each side.
  TRect R{2, 2, 30, 20};
  P->DrawEditPopupWindowBorder(S->cxCanvas(), R, epbsSingle, true);
  EXPECT_EQ(R, (TRect{3, 3, 29, 19}));
  EXPECT_EQ(PixelAt(S.get(), 2, 10), ColorToRGB(P->GetContainerBorderColor(false)));
  // The popup border is a frame too: a point inside the rectangle keeps the background.
  EXPECT_EQ(PixelAt(S.get(), 10, 10), Sentinel);
}

TEST_F(SkinPainterFamiliesTest, GroupBoxContentKeepsTheClientFromThePanel) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
  const TRect R{4, 4, 76, 36};
  ExpectSameDrawing(
      [&](TcxCanvas* C) { P->DrawGroupBoxContent(C, R, cxgpTop, cxBordersAll); },
      [&](TcxCanvas* C) {
        // The client area is what remains of R inside the borders of the top-caption element. It
        // gets its own background first and is then excluded from the clip, so the panel drawn
        // over the whole of R cannot paint over it.
        const TRect Client = cxRectContent(R, P->GetSkinElementBordersWidth(I->GroupBoxElements[cxgpTop]));
        I->GroupBoxClient->Draw(C->Handle(), Client);
        C->SaveClipRegion();
        C->ExcludeClipRect(Client);
        I->GroupBoxElements[cxgpTop]->Draw(C->Handle(), R);
        // Brings back the clip saved above, so that the exclusion does not outlast this drawing.
        C->RestoreClipRegion();
      },
      "group box content");
}

// One row per skin: each piece lands in its place only, a push button's
// four states look distinct, and the skins' rows differ.
TEST_F(SkinPainterFamiliesTest, ContactSheet) {
  // The sheet has room for three rows and Y advances by Row for each skin, so a longer TableSkins
  // needs a taller sheet.
  constexpr Integer Row = 50, Width = 600;
  TOwned<TcxBitmap32> Sheet = Surface(Width, Row * 3, clWhite);
  TcxCanvas* C = Sheet->cxCanvas();
  Integer Y = 0;
  std::vector<TRect> Rows;
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    const std::string Skin = UTF8Encode(Name);
    // Wraps one drawing step in a check that it stays inside its own rectangle R. AMin is the
    // least amount of drawing asked for; the window content and the edit pass 0.
    auto Piece = [&](const TRect& R, const std::function<void()>& ADraw, const std::string& AName, Integer AMin) {
      sheet::ExpectDrawsInside(Sheet.get(), R, ADraw, Skin + " " + AName, AMin);
    };
    const TRect Content{0, Y, Width, Y + Row};
    Rows.push_back(Content);
    // Comes first because it covers the whole row and would wipe out pieces drawn earlier.
    Piece(Content, [&] { P->DrawWindowContent(C, Content); }, "window content", 0);
    Integer X = 4;
    std::vector<TRect> Buttons;
    for (TcxButtonState S : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
      // Buttons are 70 by 23 at steps of 74, which leaves 4 pixels between them; the four take
      // columns 4 to 296 and leave X at 300.
      const TRect Button{X, Y + 4, X + 70, Y + 27};
      Buttons.push_back(Button);
      Piece(Button, [&] { P->DrawButton(C, Button, u"&Next >", S, true); }, "button " + std::to_string(Integer(S)),
            70 * 23 / 4);
      X += 74;
    }
    // Runs before anything else is drawn in the row, comparing the four button rectangles with one
    // another.
    sheet::ExpectAllDiffer(Sheet.get(), Buttons, Skin + " button states");
    const TRect Split{X, Y + 4, X + 66, Y + 27};
    Piece(Split,
          [&] {
            // The two parts meet at X + 50, the left 50 wide and the right 16, and are checked as
            // one piece 66 wide.
            P->DrawButton(C, TRect{X, Y + 4, X + 50, Y + 27}, u"Split", cxbsNormal, true, clDefault, clDefault, false,
                          false, cxbpDropDownLeftPart);
            P->DrawButton(C, TRect{X + 50, Y + 4, X + 66, Y + 27}, u"", cxbsNormal, true, clDefault, clDefault, false,
                          false, cxbpDropDownRightPart);
          },
          "split button", 66 * 23 / 4);
    X += 72;
    const TRect Edit{X, Y + 4, X + 110, Y + 25};
    Piece(Edit,
          [&] {
            // The face is filled one pixel inside the edit so that it leaves room for the border.
            // The button rectangle below likewise stays inside the border, at 17 by 19 pixels.
            C->FillRect(cxRectInflate(Edit, -1, -1), P->DefaultEditorBackgroundColorEx(esckNormal));
            P->DrawContainerBorder(C, Edit, cbsSingle, 1, P->GetContainerBorderColor(false));
            const TRect Btn{Edit.Right - 18, Edit.Top + 1, Edit.Right - 1, Edit.Bottom - 1};
            P->DrawEditorButton(C, Btn, cxbkEllipsisBtn, cxbsNormal);
            // The button and its glyph are separate operations, and the glyph has to come second
            // to stay visible.
            P->DrawEditorButtonGlyph(C, Btn, cxbkEllipsisBtn, cxbsNormal);
          },
          "edit", 0);
    // The edit's border in the skin's colour, its face in the editor colour.
    EXPECT_EQ(PixelAt(Sheet.get(), Edit.Left + 30, Edit.Top), ColorToRGB(P->GetContainerBorderColor(false))) << Skin;
    // The sample point is 30 pixels from the left, well clear of the button that fills the last 18
    // columns, so it shows the plain face.
    EXPECT_EQ(PixelAt(Sheet.get(), Edit.Left + 30, Edit.Top + 10), ColorToRGB(P->DefaultEditorBackgroundColorEx(esckNormal)))
        << Skin;
    X += 116;
    // X has already moved past the edit, so X - 40 lies under its right part. The edit ends at Y +
    // 25 and the back button starts at Y + 28.
    const TRect Back{X - 40, Y + 28, X - 40 + P->GetBackButtonSize().cx, Y + 28 + P->GetBackButtonSize().cy};
    Piece(Back, [&] { P->DrawBackButton(C, Back, cxbsNormal); }, "back button", 4);
    const TRect Group{X, Y + 4, X + 90, Y + 46};
    Piece(Group,
          [&] {
            P->DrawGroupBoxContent(C, Group, cxgpTop);
            // The inner background is drawn after the group box, whose content would otherwise
            // cover it.
            P->DrawGroupBoxBackground(C, TRect{X + 10, Y + 16, X + 80, Y + 40}, TRect{X + 10, Y + 16, X + 80, Y + 40});
          },
          "group box", 90);
    // The line runs below the buttons from column 4 to 300. Its minimum of 296 is its width, one
    // pixel for each column; the upright line asks for 42, its height, in the same way.
    const TRect Line{4, Y + 36, 300, Y + 36 + P->LabelLineHeight()};
    Piece(Line, [&] { P->DrawLabelLine(C, Line, clDefault, clDefault, false); }, "label line", 296);
    // Its thickness comes from LabelLineHeight as well, now used as a width.
    const TRect Upright{X + 96, Y + 4, X + 96 + P->LabelLineHeight(), Y + 46};
    Piece(Upright, [&] { P->DrawLabelLine(C, Upright, clDefault, clDefault, true); }, "upright label line", 42);
    Y += Row;
  }
  // Needs the finished sheet, since it compares whole rows. Two skin names that led to the same
  // skin would show up here as equal rows.
  sheet::ExpectAllDiffer(Sheet.get(), Rows, "skins");
  Sheet->MakeOpaque();  // GDI text leaves its pixels transparent
  // Saved last, after the checks and after the alpha has been set, so the picture shows the
  // captions too.
  pngart::SavePng(Sheet.get(), "skin_painter_families.png", "skins");
}

}  // namespace
