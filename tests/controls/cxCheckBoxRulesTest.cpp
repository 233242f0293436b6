// The check's window-free rules: glyph indexes, border offsets, rectangles
// by alignment and auto size.
#include "cxCheckBoxRules.h"

#include <gtest/gtest.h>

namespace {

TEST(cxCheckBoxRules, GlyphIndex) {
  struct TCase {
    TcxCheckBoxState State;
    TcxEditCheckState Check;
    bool Grayed;
    Integer Count, Index;
  };
  const TCase Cases[] = {
      // Six images: unchecked, checked, grayed, then the pressed ones.
      {cbsUnchecked, ecsNormal, true, 6, 0},
      {cbsChecked, ecsHot, true, 6, 1},
      {cbsGrayed, ecsDisabled, true, 6, 2},
      {cbsUnchecked, ecsPressed, true, 6, 3},
      {cbsChecked, ecsPressed, true, 6, 4},
      {cbsGrayed, ecsPressed, true, 6, 5},
      // Four images without grayed ones: groups of two.
      {cbsChecked, ecsPressed, false, 4, 3},
      {cbsGrayed, ecsNormal, false, 4, 2},
      {cbsGrayed, ecsPressed, false, 4, 0},  // 4 mod 2
      // Four with the flag on: groups of three, the strip's end wraps.
      {cbsChecked, ecsPressed, true, 4, 1},
      // Short strips stay inside the strip.
      {cbsChecked, ecsNormal, true, 1, 0},
      {cbsGrayed, ecsNormal, true, 1, 0},
      {cbsGrayed, ecsNormal, true, 2, 0},
      {cbsChecked, ecsNormal, true, 2, 1},
      {cbsChecked, ecsPressed, true, 3, 1},
      {cbsChecked, ecsNormal, true, 0, 0},
  };
  for (const TCase& T : Cases)
    EXPECT_EQ(GetEditCheckGlyphIndex(T.State, T.Check, T.Grayed, T.Count), T.Index)
        << int(T.State) << " " << int(T.Check) << " " << T.Grayed << " " << T.Count;
}

TEST(cxCheckBoxRules, BorderOffset) {
  const Integer Expected[] = {2, 1, 0, 0, 0, 1, 1};
  for (Integer S = ebsNone; S <= ebsOffice11; ++S)
    EXPECT_EQ(GetEditCheckBorderOffset(TcxEditBorderStyle(S), false, false, false), Expected[S]);
  EXPECT_EQ(GetEditCheckBorderOffset(ebsNone, true, false, false), 0);
  EXPECT_EQ(GetEditCheckBorderOffset(ebsNone, false, true, false), 0);
  EXPECT_EQ(GetEditCheckBorderOffset(ebsNone, false, false, true), 0);
}

TEST(cxCheckBoxRules, CheckAndTextRectangles) {
  const TRect Client{0, 0, 121, 21};
  const TSize Check{13, 13};
  using A = TcxCheckAlignment;
  using P = TcxCheckBoxPlacement;
  struct TCase {
    A Align;
    P Place;
    Integer CheckLeft;
  };
  const TCase Cases[] = {{A::Left, P::Standalone, 2}, {A::Left, P::Inplace, 1}, {A::Left, P::Embedded, 0},
                         {A::Right, P::Standalone, 121 - 2 - 13}, {A::Right, P::Inplace, 121 - 1 - 13},
                         {A::Center, P::Standalone, (121 - 13) / 2}};
  for (const TCase& T : Cases) {
    TRect R = cxCheckBoxCheckRect(Client, Check, T.Align, T.Place);
    EXPECT_EQ(R.Left, T.CheckLeft);
    EXPECT_EQ(R.Top, 4);  // centred vertically
    EXPECT_EQ(cxRectWidth(R), 13);
  }
  // A check wider than the client is clipped and centred.
  TRect Wide = cxCheckBoxCheckRect({0, 0, 10, 21}, Check, A::Left, P::Standalone);
  EXPECT_EQ(Wide.Left, 0);
  EXPECT_EQ(Wide.Right, 10);

  TRect L = cxCheckBoxCheckRect(Client, Check, A::Left, P::Standalone);
  TRect TL = cxCheckBoxTextRect(Client, L, A::Left, false, true, false);
  EXPECT_EQ(TL.Left, L.Right + 3);
  EXPECT_EQ(TL.Right, 119);
  EXPECT_EQ(TL.Top, 2);
  EXPECT_EQ(TL.Bottom, 19);
  TRect Rc = cxCheckBoxCheckRect(Client, Check, A::Right, P::Inplace);
  TRect TR = cxCheckBoxTextRect(Client, Rc, A::Right, true, true, false);
  EXPECT_EQ(TR.Left, 1);
  EXPECT_EQ(TR.Right, Rc.Left - 3);
  // Disabled text outside skins takes one pixel more at right and bottom.
  TRect TD = cxCheckBoxTextRect(Client, L, A::Left, false, false, false);
  EXPECT_EQ(TD.Right, 120);
  EXPECT_EQ(TD.Bottom, 20);
  EXPECT_EQ(cxCheckBoxTextRect(Client, L, A::Left, false, false, true).Right, 119);
  // No room beside the check: no text.
  EXPECT_TRUE(cxRectIsEmpty(cxCheckBoxTextRect({0, 0, 13, 21}, {0, 4, 13, 17}, A::Left, false, true, false)));
}

TEST(cxCheckBoxRules, AutoSize) {
  const TSize Check{13, 13};
  TSize S = cxCheckBoxAutoSize({0, 0}, Check, true, {50, 16}, false);
  EXPECT_EQ(S.cx, 3 + 2 + 13 + 50 + 2);
  EXPECT_EQ(S.cy, 2 + 16 + 2);
  S = cxCheckBoxAutoSize({0, 0}, Check, true, {50, 8}, true);
  EXPECT_EQ(S.cx, 3 + 1 + 13 + 50 + 1);
  EXPECT_EQ(S.cy, 1 + 13 + 1);  // the taller of check and text
  S = cxCheckBoxAutoSize({4, 4}, Check, false, {}, false);
  EXPECT_EQ(S.cx, 4 + 2 + 13 + 2);
  EXPECT_EQ(S.cy, 4 + 2 + 13 + 2);
  EXPECT_EQ(cxCheckBoxCaptionWidth(121, 0, 13, false), 121 - 3 - 4 - 13);
}

}  // namespace
