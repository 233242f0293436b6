// The skin painter's drop-down list box, breadcrumb edit and clock under
// Wine.
#include "SkinPainterTestSupport.h"

using namespace skinpainttest;

namespace {

// Checks list box and breadcrumb operations by drawing each one twice, through the painter and
// straight from the skin element, and comparing the results. The clock has no single element to
// compare with, so HandPixels subtracts the face and glass from a drawn clock and returns the
// bounds of what is left. ClockHands then tests those bounds at two times of day.
class SkinPainterEditsTest : public wstest::WinServicesTest {};

TEST_F(SkinPainterEditsTest, OperationsDrawTheirElements) {
  const TRect R{6, 5, 70, 33}, Gutter{6, 5, 20, 33};
  for (const char16_t* Name : TableSkins) {
    TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(Name);
    TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
    const std::string Skin = UTF8Encode(Name);
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDropDownListBoxBackground(C, R, true); },
                      [&](TcxCanvas* C) { I->PopupMenu->Draw(C->Handle(), R); }, Skin + " list box");
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDropDownListBoxBackground(C, R, false); },
                      [&](TcxCanvas* C) {
                        C->SaveClipRegion();
                        C->IntersectClipRect(R);
                        // Without borders the element is drawn larger than R by its own border
                        // widths, so the borders fall outside and the clip cuts them off. Without
                        // the clip they would be painted around the box.
                        I->PopupMenu->Draw(C->Handle(), cxRectInflate(R, P->GetSkinElementBordersWidth(I->PopupMenu)));
                        C->RestoreClipRegion();
                      },
                      Skin + " list box without borders");
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDropDownListBoxGutterBackground(C, Gutter); },
                      [&](TcxCanvas* C) { I->PopupMenuSideStrip->Draw(C->Handle(), Gutter); }, Skin + " gutter", true);
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDropDownListBoxSelection(C, R, Gutter); },
                      [&](TcxCanvas* C) { I->PopupMenuLinkSelected->Draw(C->Handle(), R); }, Skin + " selection");
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawDropDownListBoxSeparator(C, R, Gutter); },
                      [&](TcxCanvas* C) { I->PopupMenuSeparator->Draw(C->Handle(), TRect{22, 5, 70, 33}); },
                      Skin + " separator", true);
    for (TdxBreadcrumbEditButtonState S : {dxbcbsNormal, dxbcbsFocused, dxbcbsHot, dxbcbsPressed, dxbcbsDisabled}) {
      const std::string What = Skin + " breadcrumb state " + std::to_string(Integer(S));
      const TdxSkinElementState ES = BreadcrumbButtonStateToElementState(S);
      // Pairs a painter call with the element it should match. The lambdas capture S by reference,
      // so the rows must be used within this pass of the loop.
      struct TRow {
        TDraw Draw;
        TdxSkinElement* Element;
        const char* What;
      };
      for (const TRow& Row : {
               TRow{[&](TcxCanvas* C) { P->DrawBreadcrumbEditNode(C, R, S, false); }, I->BreadcrumbEditNodeButton,
                    "node"},
               TRow{[&](TcxCanvas* C) { P->DrawBreadcrumbEditNode(C, R, S, true); },
                    I->BreadcrumbEditNodeSplitButtonLeft, "split node"},
               TRow{[&](TcxCanvas* C) { P->DrawBreadcrumbEditNodeDelimiter(C, R, S); },
                    I->BreadcrumbEditNodeSplitButtonRight, "delimiter"},
               TRow{[&](TcxCanvas* C) { P->DrawBreadcrumbEditDropDownButton(C, R, S, true); },
                    I->BreadcrumbEditDropDownButton, "drop-down button"},
           })
        ExpectSameDrawing(Row.Draw, [&](TcxCanvas* C) { Row.Element->Draw(C->Handle(), R, 0, ES); },
                          What + " " + Row.What, true);
      // The plain element at R is the expected result just for skins that do not merge the button
      // borders, so other skins skip this check.
      if (!I->BreadcrumbEditButtonMergeBorders)
        ExpectSameDrawing([&](TcxCanvas* C) { P->DrawBreadcrumbEditButton(C, R, S, false, false); },
                          [&](TcxCanvas* C) { I->BreadcrumbEditButton->Draw(C->Handle(), R, 0, ES); },
                          What + " button", true);
    }
    ExpectSameDrawing([&](TcxCanvas* C) { P->DrawBreadcrumbEditProgressChunk(C, R); },
                      [&](TcxCanvas* C) { I->BreadcrumbEditProgressChunk->Draw(C->Handle(), R); },
                      Skin + " progress chunk", true);
    EXPECT_EQ(P->DropDownListBoxSeparatorSize(), I->PopupMenuSeparator->MinSize()->Height());
    // A lower bound, not an equality: the text may sit further down than the content offset of the
    // selection element.
    EXPECT_GE(P->DropDownListBoxItemTextOffsets().Top, I->PopupMenuLinkSelected->ContentOffset()->Rect().Top);
    EXPECT_EQ(P->BreadcrumbEditNodeTextOffsets(), I->BreadcrumbEditNodeButton->ContentOffset()->Rect());
  }
}

// The clock's hands: the pixels that differ from face and glass alone.
TRect HandPixels(TdxSkinLookAndFeelPainter* P, const TRect& R, TDateTime ATime) {
  TdxSkinLookAndFeelPainterInfo* I = P->GetSkinInfo();
  TOwned<TcxBitmap32> A = Surface(120, 120, clWhite), B = Surface(120, 120, clWhite);
  P->DrawClock(A->cxCanvas(), R, ATime, clWhite);
  I->ClockElements[false]->Draw(B->cxCanvas()->Handle(), R);
  I->ClockElements[true]->Draw(B->cxCanvas()->Handle(), R);
  // An inside-out box, so the first differing pixel sets all four sides. If nothing differs it
  // comes back unchanged, and its Top of 1000 then fails the upper limits in ClockHands.
  TRect Ink{1000, 1000, -1, -1};
  for (Integer Y = 0; Y < 120; ++Y)
    for (Integer X = 0; X < 120; ++X)
      if (PixelAt(A.get(), X, Y) != PixelAt(B.get(), X, Y)) {
        EXPECT_TRUE(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) << X << "," << Y;
        // Right and Bottom are exclusive, hence the + 1: a single pixel at (60, 22) gives {60, 22,
        // 61, 23}.
        Ink = TRect{std::min(Ink.Left, X), std::min(Ink.Top, Y), std::max(Ink.Right, X + 1),
                    std::max(Ink.Bottom, Y + 1)};
      }
  return Ink;
}

TEST_F(SkinPainterEditsTest, ClockHands) {
  TOwned<TdxSkinLookAndFeelPainter> P = OwnPainter(u"Black");
  const TRect R{10, 10, 110, 110};  // centre (60, 60), radii 48
  // 12:00:00: every hand points up, tails reach a little below the centre.
  const TRect Noon = HandPixels(P.get(), R, EncodeTime(12, 0, 0, 0));
  // The noon hands must stay within 6 pixels of the centre column, reach up to row 22 or higher,
  // and end by row 72.
  EXPECT_GE(Noon.Left, 54);
  EXPECT_LE(Noon.Right, 66);
  EXPECT_LE(Noon.Top, 60 - 38);
  EXPECT_LE(Noon.Bottom, 60 + 12);
  // 3:00:00: the hour hand points right; nothing reaches far left.
  const TRect Three = HandPixels(P.get(), R, EncodeTime(3, 0, 0, 0));
  // The hour hand must reach column 94 or beyond, while the minute hand still points up and keeps
  // Top at 22 or less.
  EXPECT_GE(Three.Right, 60 + 34);
  EXPECT_GE(Three.Left, 60 - 12);
  EXPECT_LE(Three.Top, 60 - 38);

  const TSize Size = P->ClockSize();
  // The clock must be no narrower than either the minimum width or the natural width of its face
  // element.
  EXPECT_GE(Size.cx, P->GetSkinInfo()->ClockElements[false]->MinSize()->Width());
  EXPECT_GE(Size.cx, P->GetSkinInfo()->ClockElements[false]->Size().cx);
}

}  // namespace
