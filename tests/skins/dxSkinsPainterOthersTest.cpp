// The skin painter's scheduler parts, calendar headers, galleries, alert
// windows, map control, hints and print preview under Wine.
#include "SkinPainterTestSupport.h"

using namespace skinpainttest;

namespace {

class SkinPainterOthersTest : public wstest::WinServicesTest {};

// The expected pictures come from the painter's own skin info, so these checks pin down which
// element, image and state each operation picks, for each skin in the table.
TEST_F(SkinPainterOthersTest, OperationsDrawTheirElements) {
  const TRect R{6, 5, 70, 33};
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
    const std::string Skin = UTF8Encode(Name);
    struct TPlain {
      TDraw Draw;
      TdxSkinElement* Element;
      const char* What;
    };
    // The expected side passes neither image nor state, so these operations must match the
    // element's default drawing. The pushpin is asked for in the disabled state on purpose of the
    // comparison: the state must make no difference.
    for (const TPlain& T : {
             TPlain{[&](TcxCanvas* C) { P->DrawGalleryBackground(C, R); }, I->GalleryBackground, "gallery"},
             TPlain{[&](TcxCanvas* C) { P->DrawGalleryGroupHeader(C, R); }, I->GalleryGroup, "gallery group"},
             TPlain{[&](TcxCanvas* C) { P->DrawGalleryItemImageFrame(C, R); }, I->GalleryItemGlyphFrame,
                    "gallery frame"},
             TPlain{[&](TcxCanvas* C) { P->DrawAlertWindowNavigationPanel(C, R); }, I->AlertWindowNavigationPanel,
                    "alert navigation panel"},
             TPlain{[&](TcxCanvas* C) { P->ScreenTipDrawBackground(C, R); }, I->ScreenTipWindow, "screen tip"},
             TPlain{[&](TcxCanvas* C) { P->ScreenTipDrawFooterLine(C, R); }, I->ScreenTipSeparator,
                    "screen tip footer"},
             TPlain{[&](TcxCanvas* C) { P->DrawPrintPreviewBackground(C, R); }, I->PrintingPreviewBackground,
                    "print preview"},
             TPlain{[&](TcxCanvas* C) { P->DrawMapPushpin(C, R, mcesDisabled); }, I->MapControlPushpin, "pushpin"},
         })
      ExpectSameDrawing(T.Draw, [&](TcxCanvas* C) { T.Element->Draw(C->Handle(), R); }, Skin + " " + T.What, true);
    // The navigator borrows the edit button element at index false, with the button state mapped
    // to an element state as for other buttons.
    for (TcxButtonState S : {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawSchedulerNavigatorButton(C, R, S); },
                        [&](TcxCanvas* C) {
                          I->EditButtonElements[false]->Draw(C->Handle(), R, 0, ButtonStateToSkinState(S));
                        },
                        Skin + " scheduler navigator button");
    // Pairs a set of five item flags with the one element state that must come out of them.
    struct TGallery {
      TdxGalleryItemViewState State;
      TdxSkinElementState Expected;
    };
    // The rows fix which flag wins. With the first flag false the item is disabled whatever the
    // rest say. The fourth then beats the second and third and gives esPressed. The second alone
    // gives esChecked, but together with the fifth it gives esHotCheck. The third alone gives
    // esHot.
    for (const TGallery& G : {TGallery{{false, true, true, true, true}, esDisabled},
                              TGallery{{true, true, true, true, false}, esPressed},
                              TGallery{{true, true, false, false, true}, esHotCheck},
                              TGallery{{true, false, true, false, false}, esHot},
                              TGallery{{true, true, false, false, false}, esChecked},
                              TGallery{{true, false, false, false, false}, esNormal}})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawGalleryItemSelection(C, R, G.State); },
                        [&](TcxCanvas* C) { I->GalleryItem->Draw(C->Handle(), R, 0, G.Expected); },
                        Skin + " gallery item", true);
    // Drawn tells whether a background is expected at all. Where it is false the canvas must stay
    // as it was, and Expected is not read.
    struct TMap {
      TdxMapControlElementState State;
      bool Drawn;
      TdxSkinElementState Expected;
    };
    // Selected shares the pressed look, while normal and disabled elements get no background.
    for (const TMap& M : {TMap{mcesNormal, false, esNormal}, TMap{mcesHot, true, esHot},
                          TMap{mcesPressed, true, esPressed}, TMap{mcesSelected, true, esPressed},
                          TMap{mcesDisabled, false, esNormal}})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawMapCustomElementBackground(C, R, M.State); },
                        [&](TcxCanvas* C) {
                          if (M.Drawn) I->MapControlCustomElement->Draw(C->Handle(), R, 0, M.Expected);
                        },
                        Skin + " map element", true);
    // Alert buttons: down buttons take the checked states when the image has
    // them; the glyph always takes the plain state.
    for (TcxButtonState S : {cxbsNormal, cxbsHot, cxbsPressed})
      for (bool Down : {false, true}) {
        // Both tables are indexed by the button state, so their entries must follow the order
        // default, normal, hot, pressed, disabled. A hot button that is down reads DownStates[2],
        // esHotCheck, for its background and Up[2], esHot, for its glyph.
        static const TdxSkinElementState Up[] = {esNormal, esNormal, esHot, esPressed, esDisabled};
        static const TdxSkinElementState DownStates[] = {esChecked, esChecked, esHotCheck, esCheckPressed, esDisabled};
        const TdxSkinElementState State = Down ? DownStates[S] : Up[S];
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawAlertWindowButton(C, R, S, awbkPin, Down); },
                          [&](TcxCanvas* C) {
                            // When the element lacks the wanted state, no background is expected,
                            // not a fall back to the plain one. The glyph is drawn in either case.
                            if (I->AlertWindowButton->States().Contains(State))
                              I->AlertWindowButton->Draw(C->Handle(), R, 0, State);
                            // The glyph is drawn after the background, since the other order could
                            // cover it. A pin that is down takes image 2, one that is up image 1.
                            I->AlertWindowButtonGlyphs->Draw(C->Handle(), R, Down ? 2 : 1, Up[S]);
                          },
                          Skin + " pin button", true);
      }
    // The next button takes its background from the navigation panel's button element instead of
    // the alert button, but its glyph, image 5, comes from the same glyph element as the pin.
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawAlertWindowButton(C, R, cxbsHot, awbkNext, false); },
                      [&](TcxCanvas* C) {
                        I->AlertWindowNavigationPanelButton->Draw(C->Handle(), R, 0, esHot);
                        I->AlertWindowButtonGlyphs->Draw(C->Handle(), R, 5, esHot);
                      },
                      Skin + " next button", true);
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawHintBackground(C, R, clRed); },
                      [&](TcxCanvas* C) {
                        // The element is drawn on R grown by its content offsets, so its content
                        // area lines up with R and its frame lies around it. The clRed argument
                        // has no part in the expected picture.
                        I->ScreenTipWindow->Draw(C->Handle(),
                                                 cxRectInflate(R, I->ScreenTipWindow->ContentOffset()->Rect()));
                      },
                      Skin + " hint");
    // These sizes, colours and margins must come from the skin's elements, so the expected values
    // are read from there and follow whichever skin is loaded.
    EXPECT_EQ(P->ScreenTipGetFooterLineSize(), I->ScreenTipSeparator->Size().cy);
    EXPECT_EQ(P->MapControlGetMapPushpinSize(), I->MapControlPushpin->Size());
    EXPECT_EQ(P->MapControlShapeSelectedColor(), I->MapControlShapeColor[3]);
    EXPECT_EQ(P->PrintPreviewPageBordersWidth(), I->PrintingPageBorder->ContentOffset()->Rect());
  }
}

// The window colour means the group has no colour of its own: the element
// alone. Another colour fills the part image 1 masks.
TEST_F(SkinPainterOthersTest, SchedulerGroupColour) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinElement* E = P->GetSkinInfo()->SchedulerGroup;
  // Leaves a margin of 4 pixels on each side of the 80 x 40 surface, so that drawing outside the
  // group can be noticed.
  const TRect R{4, 4, 76, 36};
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawSchedulerGroup(C, R, clWindow); },
                    [&](TcxCanvas* C) { E->Draw(C->Handle(), R); }, "scheduler group in the window colour");
  TOwned<TcxBitmap32> S = Surface(80, 40, Sentinel);
  P->DrawSchedulerGroup(S->cxCanvas(), R, 0x0000C000);
  // Some pixels of the colour are enough, because the fill covers just the masked part and the
  // element's own image takes the rest.
  EXPECT_GT(gxtest::CountColor(S.get(), R, 0x0000C000), 0);
  // The count of changed pixels over the whole surface equals the count inside R exactly when
  // nothing outside R has changed.
  EXPECT_EQ(gxtest::CountNot(S.get(), S->ClientRect(), Sentinel), gxtest::CountNot(S.get(), R, Sentinel));
}

TEST_F(SkinPainterOthersTest, DateHeaderWidensTheCallersRectangle) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  // Not const, because the painter writes the widened rectangle back into it. The lambda below
  // captures it by reference, so a second run would start from the rectangle already widened, and
  // the check at the end relies on a single run.
  TRect R{10, 5, 60, 25};
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDateNavigatorDateHeader(C, R); },
                    [&](TcxCanvas* C) {
                      // The header is one pixel wider on both sides: left 10 - 1 = 9 and right 60
                      // + 1 = 61, with top and bottom unchanged. It is drawn with an empty border
                      // set and no caption.
                      P->DrawHeader(C, TRect{9, 5, 61, 25}, TRect{9, 5, 61, 25}, {}, {}, cxbsNormal, taLeftJustify,
                                    vaCenter, false, false, String(), nullptr, clDefault, clDefault);
                    },
                    "date header");
  // The caller gets the widened rectangle back, so code that goes on to use it after the call
  // works with the new edges.
  EXPECT_EQ(R, (TRect{9, 5, 61, 25}));
}

// A painter whose skin did not load answers the map's element questions like
// the painter it falls back to, instead of reading missing elements.
TEST_F(SkinPainterOthersTest, MapWithoutSkinFallsBack) {
  // A failed load still yields a usable painter: its skin info exists but holds no skin, and the
  // reason is kept as a non-empty error text.
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"NoSuchSkin");
  EXPECT_EQ(P->GetSkinInfo()->Skin(), nullptr);
  EXPECT_FALSE(P->SkinLoadError().empty());
  using TBase = TcxOffice11LookAndFeelPainter;
  // Naming TBase in the call bypasses virtual dispatch, so the inherited version runs on the same
  // object and gives the value the override has to return.
  EXPECT_EQ(P->MapControlGetMapPushpinSize(), P->TBase::MapControlGetMapPushpinSize());
  EXPECT_EQ(P->MapControlMapCustomElementSelectionOffset(), P->TBase::MapControlMapCustomElementSelectionOffset());
  EXPECT_EQ(P->MapControlMapPushpinTextColor(), P->TBase::MapControlMapPushpinTextColor());
  EXPECT_EQ(P->MapControlMapCustomElementTextColor(), P->TBase::MapControlMapCustomElementTextColor());
  // Sized from the inherited pushpin size, so the pushpin is drawn at its natural size with its
  // corner at (8, 4).
  const TRect R{8, 4, 8 + P->TBase::MapControlGetMapPushpinSize().cx, 4 + P->TBase::MapControlGetMapPushpinSize().cy};
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawMapPushpin(C, R, mcesHot); },
                    [&](TcxCanvas* C) { P->TBase::DrawMapPushpin(C, R, mcesHot); }, "inherited pushpin", true);
  // Selected is a state for which a loaded skin would draw its own element, so a match here shows
  // that the fallback was taken.
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawMapCustomElementBackground(C, R, mcesSelected); },
                    [&](TcxCanvas* C) { P->TBase::DrawMapCustomElementBackground(C, R, mcesSelected); },
                    "inherited map element", true);
}

}  // namespace
