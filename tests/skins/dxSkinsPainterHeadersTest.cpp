// The skin painter's headers, sorting marks, grid areas, indicator, footers,
// layout view items and the rotated group expand button under Wine.
#include "SkinPainterTestSupport.h"

using namespace skinpainttest;

namespace {

class SkinPainterHeadersTest : public wstest::WinServicesTest {};

// Draws AE on R but lets only the part inside AClip reach the canvas. The expected side of a
// comparison uses it where the painter hides an edge by pushing it past the clip. The save and
// restore must stay paired, or the narrowed clip would stay in force for whatever is drawn next.
void DrawClipped(TcxCanvas* C, const TRect& AClip, TdxSkinElement* E, const TRect& R, Integer AImage = 0,
                 TdxSkinElementState AState = esNormal) {
  C->SaveClipRegion();
  C->IntersectClipRect(AClip);
  E->Draw(C->Handle(), R, AImage, AState);
  C->RestoreClipRegion();
}

// R serves as both rectangles and the caption is empty, so what remains to compare is the header
// element itself. ABorders decides which edges stay visible, and AIsGroup switches the expected
// element from Header to HeaderSpecial.
void DrawPlainHeader(TdxSkinLookAndFeelPainter* P, TcxCanvas* C, const TRect& R, TcxBorders ABorders,
                     TcxButtonState S, bool AIsGroup = false) {
  P->DrawHeader(C, R, R, {}, ABorders, S, taLeftJustify, vaCenter, false, false, String(), nullptr, clBlack, clRed,
                nullptr, false, AIsGroup);
}

// Each check draws twice, once through the painter and once straight from an element of the same
// painter's skin info. Both sides share the loaded artwork, so a mismatch points to the wrong
// element, image index, state or rectangle rather than to the skin's pictures.
TEST_F(SkinPainterHeadersTest, OperationsDrawTheirElements) {
  const TRect R{6, 5, 70, 33};
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
    const std::string Skin = UTF8Encode(Name);
    for (TcxButtonState S : {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled}) {
      const std::string What = Skin + " state " + std::to_string(Integer(S));
      const TdxSkinElementState ES = ButtonStateToSkinState(S);
      // All borders are asked for here, so the element is expected exactly on R. With a border
      // left out the painter uses a wider rectangle, which HeaderWithoutItsLeftEdge checks.
      for (bool Group : {false, true})
        ExpectSameDrawing([&](TcxCanvas* C) { DrawPlainHeader(P.get(), C, R, cxBordersAll, S, Group); },
                          [&](TcxCanvas* C) { (Group ? I->HeaderSpecial : I->Header)->Draw(C->Handle(), R, 0, ES); },
                          What + " header", true);
      // The flag is used directly as the array index: false picks element 0, true element 1.
      for (bool Active : {false, true})
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawFilterDropDownButton(C, R, S, Active); },
                          [&](TcxCanvas* C) { I->FilterButtons[Active]->Draw(C->Handle(), R, 0, ES); },
                          What + " filter button", true);
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawFilterCloseButton(C, R, S); },
                        [&](TcxCanvas* C) { I->EditButtonElements[true]->Draw(C->Handle(), R, 0, ES); },
                        What + " filter close button", true);
      // The normal state is skipped because, with an empty border set, the painter draws nothing
      // there while the element would still draw. The last test of this file covers that case.
      if (S != cxbsNormal)
        ExpectSameDrawing([&](TcxCanvas* C) { P->LayoutViewDrawItem(C, R, S, {}); },
                          [&](TcxCanvas* C) { I->LayoutViewItem->Draw(C->Handle(), R, 0, ES); },
                          What + " layout view item", true);
      // Image 0 stands for the expanded state and image 1 for the collapsed one, in both button
      // elements.
      for (bool Expanded : {false, true}) {
        ExpectSameDrawing([&](TcxCanvas* C) { P->LayoutViewDrawRecordExpandButton(C, R, S, Expanded); },
                          [&](TcxCanvas* C) {
                            I->LayoutViewRecordExpandButton->Draw(C->Handle(), R, Expanded ? 0 : 1, ES);
                          },
                          What + " record expand button", true);
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawGroupBoxExpandButton(C, R, S, Expanded, ra0); },
                          [&](TcxCanvas* C) { I->GroupExpandButton->Draw(C->Handle(), R, Expanded ? 0 : 1, ES); },
                          What + " group expand button", true);
      }
    }
    // Being active changes just the two resting states: normal turns from esNormal to esChecked,
    // and parent-hot from esNormal to esActive. Hot and pressed give the same element state either
    // way.
    struct TTag {
      TcxFilterSmartTagState State;
      bool Active;
      TdxSkinElementState Expected;
    };
    for (const TTag& T : {TTag{fstsNormal, false, esNormal}, TTag{fstsHot, false, esHot},
                          TTag{fstsPressed, false, esPressed}, TTag{fstsParentHot, false, esNormal},
                          TTag{fstsNormal, true, esChecked}, TTag{fstsHot, true, esHot},
                          TTag{fstsPressed, true, esPressed}, TTag{fstsParentHot, true, esActive}})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawFilterSmartTag(C, R, T.State, T.Active); },
                        [&](TcxCanvas* C) { I->SmartFilterButton->Draw(C->Handle(), R, 0, T.Expected); },
                        Skin + " smart tag", true);
    // One painter call with the element and image it must match. The lambdas capture the painter,
    // R and the skin info by reference, so the table may not outlive this pass of the skin loop.
    struct TPlain {
      TDraw Draw;
      TdxSkinElement* Element;
      Integer Image;
      const char* What;
    };
    TcxViewParams Params;
    // The sort glyph index is built from two choices: ascending adds 1 and a summary mark adds 2,
    // so descending is 0, ascending 1, summary descending 2 and summary ascending 3. The summary
    // value mark comes from the indicator images instead. The clRed passed as a colour must not
    // show through, or the two drawings would differ.
    for (const TPlain& T : {
             TPlain{[&](TcxCanvas* C) { P->DrawGroupByBox(C, R, false, clRed, nullptr); }, I->GridGroupByBox, 0,
                    "group-by box"},
             TPlain{[&](TcxCanvas* C) { P->DrawFilterPanel(C, R, false, clRed, nullptr); }, I->FilterPanel, 0,
                    "filter panel"},
             TPlain{[&](TcxCanvas* C) { P->DrawSortingMark(C, R, true); }, I->SortGlyphs, 1, "ascending mark"},
             TPlain{[&](TcxCanvas* C) { P->DrawSortingMark(C, R, false); }, I->SortGlyphs, 0, "descending mark"},
             TPlain{[&](TcxCanvas* C) { P->DrawSummarySortingMark(C, R, true); }, I->SortGlyphs, 3, "summary mark"},
             TPlain{[&](TcxCanvas* C) { P->DrawSummarySortingMark(C, R, false); }, I->SortGlyphs, 2, "summary mark"},
             TPlain{[&](TcxCanvas* C) { P->DrawSummaryValueSortingMark(C, R, true); }, I->IndicatorImages, 10,
                    "summary value mark"},
             TPlain{[&](TcxCanvas* C) {
                      // Text is empty, so the cell is reduced to its element.
                      P->DrawFooterCellContent(C, R, taLeftJustify, vaTop, false, String(), nullptr, clBlack, clRed);
                    },
                    I->FooterCell, 0, "footer cell"},
             TPlain{[&](TcxCanvas* C) { P->LayoutViewDrawRecordContent(C, R, cxgpTop, cxbsHot); },
                    I->LayoutViewRecordElements[cxgpTop], 0, "layout view record"},
         })
      ExpectSameDrawing(T.Draw, [&](TcxCanvas* C) { T.Element->Draw(C->Handle(), R, T.Image); },
                        Skin + " " + T.What, true);
    struct TKind {
      TcxIndicatorKind Kind;
      Integer Image;
    };
    // The two multi-selection kinds share image 0 with the plain arrow, so three of the six kinds
    // look alike.
    for (const TKind& K : {TKind{ikArrow, 0}, TKind{ikEdit, 1}, TKind{ikInsert, 2}, TKind{ikMultiDot, 0},
                           TKind{ikMultiArrow, 0}, TKind{ikFilter, 8}})
      ExpectSameDrawing([&](TcxCanvas* C) { P->DrawIndicatorImage(C, R, K.Kind); },
                        [&](TcxCanvas* C) {
                          // The glyph is centred in R at its own size, not stretched over it as
                          // the elements above are.
                          I->IndicatorImages->Draw(C->Handle(), cxRectCenter(R, I->IndicatorImages->Size()), K.Image);
                        },
                        Skin + " indicator " + std::to_string(Integer(K.Kind)));
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawFooterContent(C, R, Params); },
                      [&](TcxCanvas* C) {
                        // The panel is grown past R and clipped back to it, so its frame falls
                        // outside. If both sizes were 1, {6, 5, 70, 33} would become {5, 4, 71,
                        // 34}. The top grows by the separator size, the other three sides by the
                        // border size.
                        const Integer B = P->FooterBorderSize();
                        DrawClipped(C, R, I->FooterPanel,
                                    TRect{R.Left - B, R.Top - P->FooterSeparatorSize(), R.Right + B, R.Bottom + B});
                      },
                      Skin + " footer panel");
    // Sizes are compared with the elements' own, so a skin with larger images needs no change
    // here.
    EXPECT_EQ(P->SummaryValueSortingMarkSize().Y, I->IndicatorImages->Size().cy);
    EXPECT_EQ(P->FilterSmartTagSize(), I->SmartFilterButton->MinSize()->Size());
    EXPECT_EQ(P->FooterSeparatorColor(), P->DefaultGridLineColor());
  }
}

// Borders left out fall one pixel outside the clip; a section beside another
// never shows its left edge, whatever borders the caller passed.
TEST_F(SkinPainterHeadersTest, HeaderWithoutItsLeftEdge) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinElement* E = P->GetSkinInfo()->Header;
  const TRect R{10, 5, 60, 30};
  // The element starts at x = 9 while the clip starts at x = 10, so its leftmost column is cut off
  // and the other three edges stay in place.
  ExpectSameDrawing([&](TcxCanvas* C) { DrawPlainHeader(P.get(), C, R, {bTop, bRight, bBottom}, cxbsNormal); },
                    [&](TcxCanvas* C) { DrawClipped(C, R, E, TRect{9, 5, 60, 30}); }, "header without left");
  ExpectSameDrawing(
      [&](TcxCanvas* C) {
        // All borders are requested, yet the left neighbour removes the left one, which gives the
        // same picture as the header above.
        P->DrawHeaderControlSection(C, R, R, {nLeft}, cxBordersAll, cxbsNormal, taLeftJustify, vaCenter, false, false,
                                    String(), nullptr, clBlack, clRed);
      },
      [&](TcxCanvas* C) { DrawClipped(C, R, E, TRect{9, 5, 60, 30}); }, "section beside another");
  // Each neighbour takes away the border on its side: all four less left and top leaves right and
  // bottom.
  EXPECT_EQ(P->HeaderBorders({nLeft, nTop}), (TcxBorders{bRight, bBottom}));

  // The caption is drawn in the text colour over the element, nothing else.
  TOwned<TcxBitmap32> S = Surface(80, 40, Sentinel);
  // The text colour is one step from clRed (0x000000FF), so caption pixels can be told from the
  // background colour passed beside it.
  P->DrawHeader(S->cxCanvas(), R, R, {}, cxBordersAll, cxbsNormal, taCenter, vaCenter, false, false, u"Name",
                nullptr, 0x000000FE, clRed);
  EXPECT_GT(gxtest::CountColor(S.get(), R, 0x000000FE), 5);
}

TEST_F(SkinPainterHeadersTest, RotatedExpandButtonAndQuietLayoutItem) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
  const TRect R{10, 10, 30, 22};  // 20 x 12
  ExpectSameDrawing([&](TcxCanvas* C) { P->DrawGroupBoxExpandButton(C, R, cxbsHot, true, raPlus90); },
                    [&](TcxCanvas* C) {
                      // The button is drawn upright on a bitmap with the sides of R swapped, 12 x
                      // 20, and turned afterwards, so the skin image is rotated as a whole instead
                      // of being stretched into the wide rectangle.
                      TOwned<TcxBitmap32> B(New<TcxBitmap32>(12, 20, true));
                      I->GroupExpandButton->Draw(B->Canvas()->Handle(), TRect{0, 0, 12, 20}, 0, esHot);
                      C->RotateBitmap(B.get(), raPlus90);
                      // The rotation replaces the bitmap's dimensions in place, 12 x 20 becoming
                      // 20 x 12. A failed assertion leaves just this lambda, so the blend is
                      // skipped and the comparison still runs.
                      ASSERT_EQ(B->Width(), 20);
                      cxAlphaBlend(C->Handle(), B.get(), R, B->ClientRect());
                    },
                    "rotated expand button");

  // A blank item element draws its red cross in every state, so only the
  // painter can keep the canvas clean: at rest without borders it does.
  TOwned<TdxSkinLookAndFeelPainter> Blank = PainterOver(New<TdxSkin>(String(u"Blank")));
  // Both calls below draw on this one surface, so the quiet call has to come first: after the
  // second one the surface no longer holds the sentinel colour throughout.
  TOwned<TcxBitmap32> S = Surface(80, 40, Sentinel);
  Blank->LayoutViewDrawItem(S->cxCanvas(), TRect{4, 4, 60, 30}, cxbsNormal, {});
  EXPECT_EQ(gxtest::CountNot(S.get(), S->ClientRect(), Sentinel), 0);
  // A single border is enough to make the painter draw the element in the normal state.
  Blank->LayoutViewDrawItem(S->cxCanvas(), TRect{4, 4, 60, 30}, cxbsNormal, {bBottom});
  EXPECT_GT(gxtest::CountNot(S.get(), S->ClientRect(), Sentinel), 0);
  // The item starts at y = 4, so rows 0 to 3 must keep the sentinel colour.
  EXPECT_EQ(gxtest::CountNot(S.get(), TRect{0, 0, 80, 4}, Sentinel), 0) << "outside the item";
}

}  // namespace
