// The group box's window-free layout over measured sizes: the standard,
// skin and panel layouts, the caption band's indent, the extents and the
// panel style's settings.
#include "cxGroupBoxRules.h"

#include <gtest/gtest.h>

namespace {

TcxGroupBoxCaptionInput Caption(TcxCaptionAlignment A, TSize ASize = {40, 13}) {
  TcxGroupBoxCaptionInput I;
  I.Alignment = A;
  I.TextSize = ASize;
  return I;
}

TEST(cxGroupBoxLayout, AlignmentsGivePositionsAndFormats) {
  EXPECT_EQ(cxGroupBoxAlignmentToGroupBoxCaptionPosition(alTopRight), cxgpTop);
  EXPECT_EQ(cxGroupBoxAlignmentToGroupBoxCaptionPosition(alBottomLeft), cxgpBottom);
  EXPECT_EQ(cxGroupBoxAlignmentToGroupBoxCaptionPosition(alLeftBottom), cxgpLeft);
  EXPECT_EQ(cxGroupBoxAlignmentToGroupBoxCaptionPosition(alRightTop), cxgpRight);
  EXPECT_EQ(cxGroupBoxAlignmentToGroupBoxCaptionPosition(alCenterCenter), cxgpCenter);
  EXPECT_TRUE(cxGroupBoxIsVerticalText(alLeftCenter, false));
  EXPECT_FALSE(cxGroupBoxIsVerticalText(alLeftCenter, true));
  EXPECT_FALSE(cxGroupBoxIsVerticalText(alCenterCenter, false));
  struct TCase {
    TcxCaptionAlignment A;
    Integer H, V;
  };
  for (const TCase& C : {TCase{alTopCenter, 1, 0}, TCase{alBottomRight, 2, 2}, TCase{alLeftCenter, 0, 1},
                         TCase{alRightBottom, 2, 2}, TCase{alCenterCenter, 1, 1}}) {
    Integer H, V;
    cxGroupBoxTextFormat(C.A, H, V);
    EXPECT_EQ(H, C.H) << C.A;
    EXPECT_EQ(V, C.V) << C.A;
  }
  EXPECT_TRUE(cxGroupBoxAlignmentAllowsShadow(alTopRight));
  EXPECT_TRUE(cxGroupBoxAlignmentAllowsShadow(alLeftBottom));
  EXPECT_FALSE(cxGroupBoxAlignmentAllowsShadow(alBottomLeft));
  EXPECT_FALSE(cxGroupBoxAlignmentAllowsShadow(alRightTop));
}

TEST(cxGroupBoxLayout, StandardHorizontalCaptions) {
  struct TCase {
    TcxCaptionAlignment A;
    Integer Shadow;
    TRect R;
  };
  const TCase Cases[] = {
      {alTopLeft, 0, {8, 0, 48, 13}},
      {alTopCenter, 3, {71, 0, 111, 13}},      // (185 - 3 - 40) div 2
      {alTopRight, 3, {134, 0, 174, 13}},      // 185 - 3 - 8
      {alBottomLeft, 0, {8, 92, 48, 105}},     // mirrored
      {alBottomRight, 0, {137, 92, 177, 105}},
      {alCenterCenter, 3, {71, 44, 111, 57}},  // (105 - 3 - 13) div 2
  };
  for (const TCase& C : Cases) {
    const TcxGroupBoxCaptionLayout L = cxGroupBoxStandardLayout(Caption(C.A), 185, 105, C.Shadow);
    EXPECT_EQ(L.CaptionRect, C.R) << C.A;
    EXPECT_EQ(L.TextRect, C.R) << C.A;
  }
}

TEST(cxGroupBoxLayout, StandardVerticalCaptionsCentreAndRightOnesArePixelShorter) {
  // Left centre with a shadow centres in the height less 3; right centre in
  // the full height, one pixel shorter.
  const TRect Left = cxGroupBoxStandardLayout(Caption(alLeftCenter), 185, 105, 3).CaptionRect;
  EXPECT_EQ(Left, (TRect{0, 30, 13, 71}));
  const TRect Right = cxGroupBoxStandardLayout(Caption(alRightCenter), 185, 105, 0).CaptionRect;
  EXPECT_EQ(Right, (TRect{172, 32, 185, 72}));
  EXPECT_EQ(cxRectHeight(Left), cxRectHeight(Right) + 1);
  // The ends keep 8 pixels from the corners.
  EXPECT_EQ(cxGroupBoxStandardLayout(Caption(alLeftTop), 185, 105, 0).CaptionRect, (TRect{0, 8, 13, 49}));
  EXPECT_EQ(cxGroupBoxStandardLayout(Caption(alLeftBottom), 185, 105, 3).CaptionRect, (TRect{0, 53, 13, 94}));
  EXPECT_EQ(cxGroupBoxStandardLayout(Caption(alRightTop), 185, 105, 0).CaptionRect, (TRect{172, 8, 185, 48}));
  EXPECT_EQ(cxGroupBoxStandardLayout(Caption(alRightBottom), 185, 105, 0).CaptionRect, (TRect{172, 57, 185, 97}));
}

TEST(cxGroupBoxLayout, EmptyCaptionAndTheCheckBox) {
  const TcxGroupBoxCaptionLayout Empty = cxGroupBoxStandardLayout(Caption(alTopLeft, {0, 0}), 185, 105, 0);
  EXPECT_TRUE(cxRectIsEmpty(Empty.TextRect));
  EXPECT_TRUE(cxRectIsEmpty(Empty.FocusRect));
  // A visible, focused check box: at the caption's left, the text 4 pixels on.
  TcxGroupBoxCaptionInput I = Caption(alTopLeft);
  I.CheckBoxVisible = true;
  I.CheckBoxSize = {13, 15};
  I.Focused = true;
  const TcxGroupBoxCaptionLayout L = cxGroupBoxStandardLayout(I, 185, 105, 0);
  EXPECT_EQ(L.CaptionRect, (TRect{8, 0, 65, 15}));
  EXPECT_EQ(L.CheckBoxRect, (TRect{8, 0, 21, 15}));
  EXPECT_EQ(L.TextRect, (TRect{25, 0, 65, 15}));
  EXPECT_EQ(L.FocusRect, (TRect{23, 0, 66, 16}));
  EXPECT_EQ(L.MouseFocusingRect, L.CaptionRect);
  // Vertical captions: at the bottom of a left caption, the top of a right one.
  I.Alignment = alLeftTop;
  const TcxGroupBoxCaptionLayout V = cxGroupBoxStandardLayout(I, 185, 105, 0);
  EXPECT_EQ(V.CheckBoxRect.Bottom, V.CaptionRect.Bottom);
  EXPECT_EQ(V.TextRect.Bottom, V.CheckBoxRect.Top - 4);
  I.Alignment = alRightTop;
  const TcxGroupBoxCaptionLayout RV = cxGroupBoxStandardLayout(I, 185, 105, 0);
  EXPECT_EQ(RV.CheckBoxRect.Top, RV.CaptionRect.Top);
  EXPECT_EQ(RV.TextRect.Top, RV.CheckBoxRect.Bottom + 4);
}

TEST(cxGroupBoxLayout, SkinLayoutBandInTheNonClientArea) {
  const TRect Control{0, 0, 185, 105};
  const TRect Offsets{3, 2, 3, 4};
  const TRect Indent = cxGroupBoxCaptionIndent(Offsets, cxgpTop);
  EXPECT_EQ(Indent, (TRect{0, 6, 0, 0}));
  // With the band outside the client: the caption reaches up by the indent
  // and the frame loses it at the bottom.
  TcxGroupBoxCaptionLayout L = cxGroupBoxSkinLayout(Caption(alTopLeft), Control, Indent, Offsets, true, nullptr);
  EXPECT_EQ(L.CaptionRect, (TRect{0, -6, 185, 13}));
  EXPECT_EQ(L.TextRect, (TRect{3, -4, 43, 9}));
  EXPECT_EQ(L.BorderRect, (TRect{0, 0, 185, 99}));
  EXPECT_EQ(cxGroupBoxNonClientBand(L.CaptionRect, Indent, cxgpTop), (TRect{0, -6, 185, 0}));
  // Inside the client the band grows downward instead.
  L = cxGroupBoxSkinLayout(Caption(alTopRight), Control, Indent, Offsets, false, nullptr);
  EXPECT_EQ(L.CaptionRect, (TRect{0, 0, 185, 19}));
  EXPECT_EQ(L.TextRect, (TRect{142, 2, 182, 15}));
  EXPECT_EQ(L.BorderRect, Control);
  // Bottom and left captions; a centred one in the middle.
  L = cxGroupBoxSkinLayout(Caption(alBottomCenter), Control, cxGroupBoxCaptionIndent(Offsets, cxgpBottom), Offsets,
                           false, nullptr);
  EXPECT_EQ(L.CaptionRect, (TRect{0, 86, 185, 105}));
  EXPECT_EQ(L.TextRect.Left, (3 + 182 - 40) / 2);
  L = cxGroupBoxSkinLayout(Caption(alLeftBottom), Control, cxGroupBoxCaptionIndent(Offsets, cxgpLeft), Offsets, true,
                           nullptr);
  EXPECT_EQ(L.CaptionRect, (TRect{-6, 0, 13, 105}));
  EXPECT_EQ(L.TextRect, (TRect{-3, 61, 10, 101}));
  L = cxGroupBoxSkinLayout(Caption(alCenterCenter), Control, TRect{}, TRect{}, false, nullptr);
  EXPECT_EQ(L.CaptionRect, (TRect{72, 46, 112, 59}));
}

TEST(cxGroupBoxLayout, ChangedCaptionHeightIsMeasuredASecondTime) {
  Integer Calls = 0;
  auto Taller = [&](Integer& H) {
    ++Calls;
    H = 30;
    return true;
  };
  const TcxGroupBoxCaptionLayout L =
      cxGroupBoxSkinLayout(Caption(alTopLeft), TRect{0, 0, 185, 105}, TRect{0, 6, 0, 0}, TRect{}, false, Taller);
  EXPECT_EQ(Calls, 2);
  EXPECT_EQ(L.CaptionRect.Bottom - L.CaptionRect.Top, 30);
  Calls = 0;
  cxGroupBoxSkinLayout(Caption(alTopLeft), TRect{0, 0, 185, 105}, TRect{}, TRect{}, false, [&](Integer&) {
    ++Calls;
    return false;
  });
  EXPECT_EQ(Calls, 1);
}

TEST(cxGroupBoxLayout, PanelLayout) {
  TcxPanelLayoutInput P;
  P.Bounds = {0, 0, 200, 100};
  P.BorderWidth = 1;
  P.CaptionIndent = 2;
  auto Measure = [](const TRect&) { return TSize{40, 13}; };
  // Top left: inside the border and the indent.
  P.Alignment = alTopLeft;
  EXPECT_EQ(cxPanelTextArea(P), (TRect{3, 3, 199, 99}));
  EXPECT_EQ(cxGroupBoxPanelLayout(P, Measure).TextRect, (TRect{3, 3, 43, 16}));
  // Centred: the area's left is taken off once more (a pixel left of centre).
  P.Alignment = alCenterCenter;
  EXPECT_EQ(cxGroupBoxPanelLayout(P, Measure).TextRect, (TRect{79, 43, 119, 56}));
  P.Alignment = alBottomRight;
  EXPECT_EQ(cxGroupBoxPanelLayout(P, Measure).TextRect, (TRect{157, 84, 197, 97}));
  // A shadow takes 3 from the right and the bottom; the caption is clipped.
  P.ShadowApplies = true;
  P.Alignment = alTopLeft;
  EXPECT_EQ(cxPanelBounds(P), (TRect{0, 0, 197, 97}));
  auto Wide = [](const TRect&) { return TSize{400, 13}; };
  EXPECT_EQ(cxGroupBoxPanelLayout(P, Wide).CaptionRect, (TRect{3, 3, 196, 16}));
}

TEST(cxGroupBoxLayout, ExtentsAndTheCentredCaption) {
  // The frame runs through the caption's middle.
  EXPECT_EQ(cxGroupBoxBorderExtent({1, 1, 1, 1}, 13, alTopLeft, true), (TRect{1, 7, 1, 1}));
  EXPECT_EQ(cxGroupBoxBorderExtent({1, 1, 1, 1}, 13, alLeftTop, true), (TRect{6, 1, 1, 1}));
  EXPECT_EQ(cxGroupBoxBorderExtent({1, 1, 1, 1}, 13, alCenterCenter, true), (TRect{1, 1, 1, 1}));
  EXPECT_EQ(cxGroupBoxBorderExtent({1, 1, 1, 1}, 13, alTopLeft, false), (TRect{1, 1, 1, 1}));
  // Client: the header plus the top side's extent, plus 3 without a skin.
  TcxGroupBoxClientExtentInput In;
  In.Base = {2, 2, 2, 2};
  In.HasCaptionTerm = true;
  In.Position = cxgpLeft;
  In.CaptionRect = {0, 30, 13, 71};
  EXPECT_EQ(cxGroupBoxClientExtent(In), (TRect{18, 2, 2, 2}));
  In.Position = cxgpCenter;
  EXPECT_EQ(cxGroupBoxClientExtent(In), (TRect{2, 2, 2, 2}));
  // Skinned, the band outside the client: the indent moves to the far side.
  In.Position = cxgpTop;
  In.Skinned = true;
  In.ContentOffsets = {3, 2, 3, 4};
  In.Indent = {0, 6, 0, 0};
  In.HasNonClientArea = true;
  In.CaptionRect = {0, -6, 185, 13};
  EXPECT_EQ(cxGroupBoxClientExtent(In), (TRect{5, 17, 5, 12}));
  In.HasNonClientArea = false;
  In.CaptionRect = {0, 0, 185, 19};
  EXPECT_EQ(cxGroupBoxClientExtent(In), (TRect{5, 23, 5, 6}));
}

TEST(cxGroupBoxLayout, PanelStyleSettings) {
  TOwned<TcxPanelStyle> S(New<TcxPanelStyle>());
  Integer Updates = 0;
  S->UpdateCaption = [&] { ++Updates; };
  S->SetCaptionIndent(0);
  EXPECT_EQ(S->CaptionIndent(), 2);
  S->SetCaptionIndent(1);
  EXPECT_EQ(S->CaptionIndent(), 2);
  // Inactive: only Active itself updates the caption.
  S->SetBorderWidth(4);
  S->SetWordWrap(true);
  EXPECT_EQ(Updates, 0);
  S->SetActive(true);
  EXPECT_EQ(Updates, 1);
  S->SetCaptionIndent(5);
  S->SetCaptionIndent(5);
  EXPECT_EQ(Updates, 2);
  // The Office background counts only under the Office 11 look.
  bool Office = false;
  S->IsOffice11LookAndFeel = [&] { return Office; };
  S->SetOfficeBackgroundKind(pobkGradient);
  EXPECT_EQ(Updates, 2);
  Office = true;
  S->SetOfficeBackgroundKind(pobkStyleColor);
  EXPECT_EQ(Updates, 3);
  // Assigning leaves the border width.
  TOwned<TcxPanelStyle> T(New<TcxPanelStyle>());
  T->SetBorderWidth(9);
  T->Assign(S.get());
  EXPECT_EQ(T->BorderWidth(), 9);
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(T->CaptionIndent(), 5);
  EXPECT_TRUE(T->WordWrap());
  EXPECT_EQ(T->OfficeBackgroundKind(), pobkStyleColor);
}

}  // namespace
