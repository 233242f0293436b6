// The button's window-free rules: layouts over a fake measurer, the colour
// fallback, glyph counting and the optimal size.
#include "cxButtonLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every caption measures 40 x 13 and every description 30 x 10, whatever
// the width; the flags seen are kept.
struct TFakeMeasurer {
  std::vector<Cardinal> Flags;
  std::vector<Integer> Widths;
  TSize Caption{40, 13};
  TSize Description{30, 10};
  TcxButtonTextMeasurer Get() {
    return [this](const String& AText, bool ADescription, Integer AWidth, Cardinal AFlags) -> TSize {
      Flags.push_back(AFlags);
      Widths.push_back(AWidth);
      if (AText.empty()) return cxNullSize;
      return ADescription ? Description : Caption;
    };
  }
};

TcxButtonLayoutData Data(TFakeMeasurer& M, TcxButtonKind AKind = cxbkStandard) {
  TcxButtonLayoutData D;
  D.Kind = AKind;
  D.Bounds = {0, 0, 75, 25};
  D.ContentRect = {0, 0, 75, 25};
  D.GlyphSize = {16, 16};
  D.CanDrawGlyph = true;
  D.CanDrawCaption = true;
  D.Caption = u"Caption";
  D.Measure = M.Get();
  return D;
}

void ExpectRect(const TRect& R, Integer L, Integer T, Integer Rt, Integer B) {
  EXPECT_EQ(R.Left, L);
  EXPECT_EQ(R.Top, T);
  EXPECT_EQ(R.Right, Rt);
  EXPECT_EQ(R.Bottom, B);
}

TEST(cxButtonLayout, StandardGlyphLeftAutomaticMargin) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  TcxButtonStandardLayoutCalculator C(D);
  C.Calculate();
  EXPECT_EQ(C.Margin(), 7);  // (75 - (16 + 40 + 4)) div 2
  EXPECT_EQ(D.GlyphPos.X, 7);
  EXPECT_EQ(D.GlyphPos.Y, 4);
  ExpectRect(D.CaptionRect, 27, 5, 67, 18);  // top (25 - 13 - 1) div 2
  // The text may take the width less glyph, spacing and the (negative) margin's 0.
  ASSERT_EQ(M.Widths.size(), 1u);
  EXPECT_EQ(M.Widths[0], 75 - 16 - 4);
  EXPECT_TRUE(cxRectIsEmpty(D.DropDownArrowRect));
}

TEST(cxButtonLayout, AutomaticMarginAndSpacingShareTheRoom) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  D.Spacing = -1;
  TcxButtonStandardLayoutCalculator C(D);
  C.Calculate();
  EXPECT_EQ(C.Margin(), 6);  // (75 - 56) div 3
  EXPECT_EQ(C.Spacing(), 6);
  EXPECT_EQ(D.GlyphPos.X, 6);
  EXPECT_EQ(D.CaptionRect.Left, 6 + 16 + 6);
}

TEST(cxButtonLayout, GivenMarginAutomaticSpacing) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  D.Margin = 3;
  D.Spacing = -1;
  TcxButtonStandardLayoutCalculator C(D);
  C.Calculate();
  EXPECT_EQ(C.Spacing(), (75 - (16 + 3) - 40) / 2);
  EXPECT_EQ(D.GlyphPos.X, 3);
}

TEST(cxButtonLayout, WithoutGlyphTheTextGetsOffsets) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  D.CanDrawGlyph = false;
  D.GlyphSize = cxNullSize;
  TcxButtonStandardLayoutCalculator C(D);
  C.Calculate();
  EXPECT_EQ(C.TextAreaSize().cx, 43);  // 3 pixels wider than the text
  EXPECT_EQ(C.Spacing(), 0);
  EXPECT_EQ(C.Margin(), (75 - 43) / 2);
  // The caption itself keeps the text's width, 1 pixel inside the area.
  ExpectRect(D.CaptionRect, 16 + 1, 5, 16 + 1 + 40, 18);
  EXPECT_EQ(M.Widths[0], 75 - 1 - 2 - 4);
}

TEST(cxButtonLayout, OtherLayouts) {
  struct TCase {
    TButtonLayout Layout;
    TPoint Glyph;
    TRect Caption;
  };
  // Content 75 x 50 so that the vertical layouts have room: margin -1, spacing 4.
  const TCase Cases[] = {
      {blGlyphRight, {75 - 7 - 16, 17}, {8, 18, 48, 31}},
      {blGlyphTop, {29, (50 - 33) / 2}, {17, 8 + 16 + 4, 57, 8 + 16 + 4 + 13}},
      {blGlyphBottom, {29, 50 - 8 - 16}, {17, 50 - 8 - 16 - 4 - 13, 57, 50 - 8 - 16 - 4}},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(int(T.Layout));
    TFakeMeasurer M;
    TcxButtonLayoutData D = Data(M);
    D.Bounds = D.ContentRect = {0, 0, 75, 50};
    D.Layout = T.Layout;
    cxButtonCalculateContentLayout(D);
    EXPECT_EQ(D.GlyphPos.X, T.Glyph.X);
    EXPECT_EQ(D.GlyphPos.Y, T.Glyph.Y);
    ExpectRect(D.CaptionRect, T.Caption.Left, T.Caption.Top, T.Caption.Right, T.Caption.Bottom);
  }
}

TEST(cxButtonLayout, PressedShiftsTheContent) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  D.State = cxbsPressed;
  D.PressedTextShift = {1, 1};
  cxButtonCalculateContentLayout(D);
  EXPECT_EQ(D.GlyphPos.X, 8);
  EXPECT_EQ(D.GlyphPos.Y, 5);
  EXPECT_EQ(D.CaptionRect.Left, 28);
}

TEST(cxButtonLayout, WordWrapAndBiDiFlagsReachTheMeasurer) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M);
  D.WordWrap = true;
  D.BiDiFlags = 0x20000;
  cxButtonCalculateContentLayout(D);
  ASSERT_EQ(M.Flags.size(), 1u);
  EXPECT_EQ(M.Flags[0], cxBtnDTWordBreak | 0x20000u);
}

TEST(cxButtonLayout, SplitButtonParts) {
  TRect Face, Strip;
  cxButtonCalculateParts({0, 0, 75, 25}, cxbkDropDownButton, 15, true, Face, Strip);
  ExpectRect(Strip, 60, 0, 75, 25);
  EXPECT_EQ(Face.Right, 62);  // the faces overlap by 2
  cxButtonCalculateParts({0, 0, 75, 25}, cxbkDropDownButton, 15, false, Face, Strip);
  EXPECT_EQ(Face.Right, 60);
  cxButtonCalculateParts({0, 0, 75, 25}, cxbkDropDown, 15, true, Face, Strip);
  EXPECT_EQ(Face.Right, 75);
  EXPECT_TRUE(cxRectIsEmpty(Strip));

  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M, cxbkDropDownButton);
  D.DropDownButtonRect = {60, 0, 75, 25};
  cxButtonCalculateContentLayout(D);
  ExpectRect(D.DropDownArrowRect, 60, 0, 75, 25);
}

TEST(cxButtonLayout, OfficeDropDown) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M, cxbkOfficeDropDown);
  D.Bounds = D.ContentRect = {0, 0, 120, 25};
  D.Description = u"Description";
  cxButtonCalculateContentLayout(D);
  EXPECT_EQ(D.GlyphPos.X, 7);                         // a negative margin is 7 for the glyph left
  ExpectRect(D.DropDownArrowRect, 120 - 2 - 15, 0, 120 - 2, 25);  // ends 2 before the right edge
  // Caption on top, description at the bottom, each its own width at the left.
  EXPECT_EQ(D.CaptionRect.Left, 7 + 16 + 4);
  EXPECT_EQ(cxRectWidth(D.CaptionRect), 40);
  EXPECT_EQ(cxRectHeight(D.CaptionRect), 13);
  EXPECT_EQ(cxRectWidth(D.DescriptionRect), 30);
  EXPECT_EQ(cxRectHeight(D.DescriptionRect), 10);
  EXPECT_EQ(D.DescriptionRect.Top - D.CaptionRect.Bottom, 2);
  // The description is measured with word breaks.
  EXPECT_EQ(M.Flags[1], cxBtnDTWordBreak);

  TFakeMeasurer MR;
  TcxButtonLayoutData R = Data(MR, cxbkOfficeDropDown);
  R.Bounds = R.ContentRect = {0, 0, 120, 25};
  R.Layout = blGlyphRight;
  cxButtonCalculateContentLayout(R);
  EXPECT_EQ(R.GlyphPos.X, 120 - 17 - 0 - 16);  // margin 0, content less the arrow
}

TEST(cxButtonLayout, OfficeDropDownVerticalPutsTheArrowBesideTheText) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M, cxbkOfficeDropDown);
  D.Bounds = D.ContentRect = {0, 0, 120, 60};
  D.Layout = blGlyphTop;
  cxButtonCalculateContentLayout(D);
  EXPECT_EQ(D.DropDownArrowRect.Left, D.CaptionRect.Right);
  EXPECT_EQ(cxRectWidth(D.DropDownArrowRect), 15);
  EXPECT_EQ(cxRectHeight(D.DropDownArrowRect), 15);
  EXPECT_EQ(D.DropDownArrowRect.Top, D.CaptionRect.Top + (13 - 15) / 2);
}

TEST(cxButtonLayout, CommandLink) {
  TFakeMeasurer M;
  TcxButtonLayoutData D = Data(M, cxbkCommandLink);
  D.Bounds = D.ContentRect = {0, 0, 200, 60};
  D.CommandLinkMargins = {10, 11, 10, 11};
  D.GlyphSize = {20, 20};
  D.Spacing = 4;
  cxButtonCalculateContentLayout(D);
  EXPECT_EQ(D.GlyphPos.X, 10);
  EXPECT_EQ(D.GlyphPos.Y, 11);
  ExpectRect(D.CaptionRect, 34, 11, 74, 24);
  ExpectRect(D.DescriptionRect, 34, 26, 190, 49);
  EXPECT_EQ(M.Flags[0], cxBtnDTWordBreak | cxBtnDTEndEllipsis);
  EXPECT_EQ(M.Widths[0], 190 - 34);

  TFakeMeasurer MM;
  TcxButtonLayoutData G = Data(MM, cxbkCommandLink);
  G.Bounds = G.ContentRect = {0, 0, 200, 60};
  G.CommandLinkMargins = {10, 11, 10, 11};
  G.Margin = 3;
  cxButtonCalculateContentLayout(G);
  EXPECT_EQ(G.GlyphPos.X, 3);  // a given margin replaces the side margins
  EXPECT_EQ(MM.Widths[0], 200 - 3 - 3 - 16 - 4);
}

TEST(cxButtonLayout, ColorFallback) {
  TcxButtonColorArray C;
  C.fill(clDefault);
  TcxButtonAssignedColors A;
  auto Assign = [&](TcxButtonAssignedColor I, TColor V) {
    C[I] = V;
    A += I;
  };
  const TcxButtonState All[] = {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled};
  // Hot alone colours the hot state only.
  Assign(cxbcHot, clRed);
  for (TcxButtonState S : All) EXPECT_EQ(cxButtonColorByState(C, A, S, false), S == cxbsHot ? clRed : clDefault);
  // Normal alone colours every state; Default alone the default and normal ones.
  C.fill(clDefault);
  A = {};
  Assign(cxbcNormal, clGreen);
  for (TcxButtonState S : All) EXPECT_EQ(cxButtonColorByState(C, A, S, false), clGreen);
  C.fill(clDefault);
  A = {};
  Assign(cxbcDefault, clBlue);
  for (TcxButtonState S : All)
    EXPECT_EQ(cxButtonColorByState(C, A, S, false),
              S == cxbsDefault || S == cxbsNormal ? clBlue : clDefault);
  // Text colours follow the same rule on their own indexes.
  Assign(cxbcNormalText, clYellow);
  EXPECT_EQ(cxButtonColorByState(C, A, cxbsPressed, true), clYellow);
  EXPECT_EQ(cxButtonColorByState(C, A, cxbsPressed, false), clDefault);
  EXPECT_EQ(cxButtonStateToAssignedColor(cxbsDisabled, true), cxbcDisabledText);
}

TEST(cxButtonLayout, GlyphCounting) {
  struct TCase {
    Integer W, H, Count;
  };
  const TCase Cases[] = {{64, 16, 4}, {48, 16, 3}, {80, 16, 1}, {20, 16, 1}, {16, 16, 1}, {16, 0, 1}, {0, 16, 1}};
  for (const TCase& T : Cases) EXPECT_EQ(cxButtonGlyphCount(T.W, T.H), T.Count) << T.W << "x" << T.H;
  EXPECT_EQ(cxButtonCheckNumGlyphs(0), 1);
  EXPECT_EQ(cxButtonCheckNumGlyphs(7), 4);
  // Two images: pressed shows the first, disabled the second; three: pressed the third.
  EXPECT_EQ(cxButtonGlyphImageNumber(cxButtonStandardState(cxbsPressed, 2), 2), 0);
  EXPECT_EQ(cxButtonGlyphImageNumber(cxButtonStandardState(cxbsDisabled, 2), 2), 1);
  EXPECT_EQ(cxButtonGlyphImageNumber(cxButtonStandardState(cxbsPressed, 3), 3), 2);
  EXPECT_EQ(cxButtonGlyphImageNumber(cxButtonStandardState(cxbsHot, 4), 4), 0);
  EXPECT_EQ(cxButtonGlyphImageNumber(cxButtonStandardState(cxbsDisabled, 1), 1), 0);
}

TEST(cxButtonLayout, OptimalSize) {
  auto Width = [](const String& S) { return Integer(S.size()) * 7; };
  TSize S = cxButtonOptimalSize(u"&Open", Width, 16);
  EXPECT_EQ(S.cx, 4 * 7 + 3 * 7);  // the accelerator mark is not measured
  EXPECT_EQ(S.cy, 28);             // 16 * 14 / 8
  EXPECT_EQ(cxButtonOptimalSize(u"", Width, 13).cx, 7 + 3 * 7);  // a space and three "R"
  EXPECT_EQ(cxButtonOptimalSize(u"", Width, 13).cy, 22);
}

}  // namespace
