// Text: the canvas's flags and their placement, disabled and rotated text,
// measuring, fitting into rows, line splitting and multi-line drawing.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"

using namespace gxtest;

namespace {

// Draws "Ag" black on white with the flags into a 60 x 40 surface and
// returns the ink's bounds.
TRect InkOf(Integer AFlags, bool AEnabled = true, const TRect& R = TRect{0, 0, 60, 40}) {
  // A new surface for each call, so ink from an earlier call cannot widen the bounds.
  auto B = Surface(60, 40, clWhite);
  B->cxCanvas()->Font()->SetColor(clBlack);
  B->cxCanvas()->Brush()->SetStyle(bsClear);
  B->cxCanvas()->DrawTexT(u"Ag", R, AFlags, AEnabled);
  return InkBounds(B.get(), clWhite);
}

// DT_NOPREFIX is set unless cxShowPrefix is given, the reverse of the canvas flag. Word breaking
// brings DT_EDITCONTROL with it, which also splits long words, unless cxDontBreakChars removes it.
// The last case shows that the break options add nothing without cxWordBreak. Left and top add no
// bits because DT_LEFT and DT_TOP are zero.
TEST(cxText, FlagsToDrawTextFlags) {
  struct {
    Integer Flags;
    UINT Expected;
  } Cases[] = {
      {cxAlignLeft | cxAlignTop, DT_NOPREFIX},
      {cxAlignRight | cxAlignBottom | cxSingleLine, DT_NOPREFIX | DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
      {cxAlignCenter | cxDontClip | cxExpandTabs, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_NOCLIP | DT_EXPANDTABS},
      {cxShowPrefix | cxShowEndEllipsis | cxCalcRect | cxShowPathEllipsis,
       DT_END_ELLIPSIS | DT_CALCRECT | DT_PATH_ELLIPSIS},
      {cxWordBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
      {cxWordBreak | cxDontBreakChars, DT_NOPREFIX | DT_WORDBREAK},
      {cxWordBreak | cxDontBreakChars | cxNoFullWidthCharBreak, DT_NOPREFIX | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK},
      {cxDontBreakChars | cxNoFullWidthCharBreak, DT_NOPREFIX},
  };
  for (auto& C : Cases) EXPECT_EQ(cxFlagsToDTFlags(C.Flags), C.Expected) << C.Flags;
}

// Checks the ink against the edges of the 60 x 40 surface with a few pixels of tolerance, because
// glyphs do not fill their cells.
TEST(cxText, SingleLineAlignment) {
  const TRect Left = InkOf(cxSingleLine | cxAlignLeft | cxAlignTop);
  const TRect Right = InkOf(cxSingleLine | cxAlignRight | cxAlignTop);
  const TRect Center = InkOf(cxSingleLine | cxAlignCenter);
  const TRect Bottom = InkOf(cxSingleLine | cxAlignLeft | cxAlignBottom);
  ASSERT_FALSE(cxRectIsEmpty(Left));
  EXPECT_LT(Left.Left, 4);
  EXPECT_LT(Left.Top, 10);
  EXPECT_GT(Right.Right, 54);
  // Equal widths show that neither placement clipped the glyphs.
  EXPECT_EQ(cxRectWidth(Right), cxRectWidth(Left));
  // Left plus Right is twice the centre, so a tolerance of 4 lets the centre be 2 pixels off.
  EXPECT_NEAR(Center.Left + Center.Right, 60, 4);
  EXPECT_NEAR(Center.Top + Center.Bottom, 40, 6);
  EXPECT_GT(Bottom.Bottom, 34);
  // The DrawText road (an ellipsis) places the same way.
  const TRect Ellipsis = InkOf(cxSingleLine | cxAlignRight | cxAlignBottom | cxShowEndEllipsis);
  EXPECT_GT(Ellipsis.Right, 54);
  EXPECT_GT(Ellipsis.Bottom, 34);
}

// GDI honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so text with word breaks
// needs its vertical position worked out before it is drawn.
TEST(cxText, MultiLineAlignsVertically) {
  const TRect Top = InkOf(cxWordBreak | cxAlignLeft | cxAlignTop);
  const TRect Bottom = InkOf(cxWordBreak | cxAlignLeft | cxAlignBottom);
  const TRect Middle = InkOf(cxWordBreak | cxAlignHCenter | cxAlignVCenter);
  EXPECT_LT(Top.Top, 10);
  EXPECT_GT(Bottom.Bottom, 34);
  EXPECT_NEAR(Middle.Top + Middle.Bottom, 40, 6);
  EXPECT_NEAR(Middle.Left + Middle.Right, 60, 4);
}

// Disabled text is drawn once in the highlight colour and once in the shadow colour. On black both
// stay visible, and the font's own red must not appear. The font colour is changed at most for the
// duration of the call.
TEST(cxText, DisabledTextIsDrawnTwice) {
  auto B = Surface(60, 30, clBlack);
  TcxCanvas* C = B->cxCanvas();
  C->Font()->SetColor(clRed);
  C->DrawTexT(u"Ag", TRect{0, 0, 60, 30}, cxSingleLine, false);
  EXPECT_GT(CountColor(B.get(), B->ClientRect(), ColorToRGB(clBtnHighlight)), 0);
  EXPECT_GT(CountColor(B.get(), B->ClientRect(), ColorToRGB(clBtnShadow)), 0);
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clRed), 0);
  EXPECT_EQ(C->Font()->Color(), clRed);  // put back
  C->DrawTexT(u"", TRect{0, 0, 60, 30}, cxSingleLine);  // empty text: nothing
}

// Covers the overload that takes alignment values in place of flags, then the measuring methods,
// which must agree with each other.
TEST(cxText, AlignmentOverloadAndExtents) {
  auto B = Surface(80, 40, clWhite);
  TcxCanvas* C = B->cxCanvas();
  C->Brush()->SetStyle(bsClear);
  C->DrawTexT(u"Ag", TRect{0, 0, 80, 40}, taRightJustify, vaBottom, false, false);
  const TRect Ink = InkBounds(B.get(), clWhite);
  EXPECT_GT(Ink.Right, 74);
  EXPECT_GT(Ink.Bottom, 34);

  const TSize Size = C->TextExtent(u"Ag");
  EXPECT_GT(Size.cx, 0);
  EXPECT_EQ(C->TextHeight(u"Ag"), Size.cy);
  EXPECT_EQ(C->TextWidth(u"Ag"), Size.cx);
  TRect R{10, 10, 110, 60};
  // R goes in as the space available and comes back as the text's place in it. The space is 100
  // wide, so a text 20 wide would start at 10 + (100 - 20) / 2 = 50.
  C->TextExtent(u"Ag", R, cxAlignHCenter | cxAlignVCenter | cxSingleLine);
  EXPECT_EQ(cxRectWidth(R), Size.cx);
  EXPECT_EQ(R.Left, 10 + (100 - Size.cx) / 2);
  EXPECT_EQ(R.Top, 10 + (50 - Size.cy) / 2);
  EXPECT_EQ(C->FontHeight(C->Font()), cxTextHeight(C->Handle()));
}

// clDefault keeps the DC's text colour, and another colour applies to that call alone. The DC's
// own colour and background mode must be the same afterwards.
TEST(cxText, DrawTextKeepsTheDCsColourAndMode) {
  auto B = Surface(40, 20, clWhite);
  HDC DC = B->Canvas()->Handle();
  // A COLORREF holds red in its low byte and green in the middle one, so this is pure green.
  SetTextColor(DC, 0x00FF00);
  const int Mode = GetBkMode(DC);
  TRect R{0, 0, 40, 20};
  EXPECT_GT(cxDrawText(DC, u"Ag", R, DT_SINGLELINE, -1, clDefault), 0);
  EXPECT_GT(CountColor(B.get(), B->ClientRect(), 0x00FF00), 0);  // drawn in the DC's colour
  cxDrawText(DC, u"Ag", R, DT_SINGLELINE | DT_RIGHT, -1, clRed);
  EXPECT_GT(CountColor(B.get(), B->ClientRect(), clRed), 0);
  EXPECT_EQ(GetTextColor(DC), COLORREF(0x00FF00));
  EXPECT_EQ(GetBkMode(DC), Mode);
}

// Turned by raPlus90, the text reads from bottom to top, and alignment follows the reading
// direction, not the screen.
TEST(cxText, RotatedTextStaysInItsRectangle) {
  auto B = Surface(60, 80, clWhite);
  TcxCanvas* C = B->cxCanvas();
  C->Font()->SetColor(clBlack);
  C->Font()->SetHeight(-14);
  const TRect Dest{20, 5, 44, 75};
  cxDrawText(C, u"Abcdef", Dest, DT_SINGLELINE | DT_CENTER | DT_VCENTER, clDefault, raPlus90);
  const TRect Ink = InkBounds(B.get(), clWhite);
  ASSERT_FALSE(cxRectIsEmpty(Ink));
  EXPECT_TRUE(Ink.Left >= Dest.Left && Ink.Right <= Dest.Right && Ink.Top >= Dest.Top && Ink.Bottom <= Dest.Bottom);
  // The rectangle is 24 wide and 70 high. Unrotated text would give ink wider than it is high, so
  // this ratio proves the turn.
  EXPECT_GT(cxRectHeight(Ink), 2 * cxRectWidth(Ink));  // reads along the height
  auto Rotated = Surface(60, 80, clWhite);
  // Assign copies the settings, so both surfaces draw at the same size while each canvas keeps its
  // own font.
  Rotated->cxCanvas()->Font()->Assign(C->Font());
  // DT_LEFT means the start of the reading direction, which lies at the bottom here. The single
  // letter must therefore appear low in the 70 pixel height.
  cxDrawText(Rotated->cxCanvas(), u"A", TRect{0, 0, 24, 70}, DT_SINGLELINE | DT_LEFT | DT_VCENTER, clDefault,
             raPlus90);
  const TRect A = InkBounds(Rotated.get(), clWhite);
  EXPECT_GT(A.Top, 40);  // bottom to top: the first letter lies at the bottom
}

// cxGetTextRect looks for the narrowest width at which the text takes no more than the given
// number of rows.
TEST(cxText, TextRectangleForRows) {
  auto B = Surface(10, 10);
  HDC DC = B->Canvas()->Handle();
  const String Text = u"The quick brown fox jumps over the lazy dog";
  const TRect One = cxGetTextRect(DC, Text, 1);
  const TRect Two = cxGetTextRect(DC, Text, 2, true);
  const Integer Line = cxTextHeight(DC);
  EXPECT_EQ(One.Bottom, Line);
  EXPECT_EQ(Two.Bottom, 2 * Line);
  EXPECT_LT(Two.Right, One.Right);
  // Words cannot be split evenly, so the width for two rows is about half of the single line's,
  // give or take a line height on the low side.
  EXPECT_GE(Two.Right, One.Right / 2 - Line);
  // At that width the text takes two rows, one pixel less takes more.
  TRect At{0, 0, Two.Right, 0};
  cxDrawText(DC, Text, At, MultiLineTextFlag);
  EXPECT_EQ(At.Bottom, 2 * Line);
  // One pixel less must spill into a third row. This shows that the width found is the smallest
  // one, not just one that works.
  TRect Less{0, 0, Two.Right - 1, 0};
  cxDrawText(DC, Text, Less, MultiLineTextFlag);
  EXPECT_GT(Less.Bottom, 2 * Line);
  EXPECT_EQ(cxTextSize(DC, u"ab").cx, cxGetTextRect(DC, u"ab", 1).Right);

  TOwned<TFont> F(New<TFont>());
  F->SetHeight(-20);
  // A negative font height sets the character height without internal leading, so the full cell is
  // at least 20.
  EXPECT_GE(cxTextHeight(F.get()), 20);
  EXPECT_GT(cxTextWidth(F.get(), u"abc"), cxTextWidth(F.get(), u"ab"));
  // A width of 30 is too narrow for "abc" at this size, so the text wraps and gets taller.
  EXPECT_GT(cxTextExtent(F.get(), u"abc", 30).cy, cxTextExtent(F.get(), u"abc").cy);
  TRect Calc{0, 0, 200, 0};
  cxGetTextRect(Calc, u"ab", F.get(), DT_SINGLELINE);
  EXPECT_EQ(cxRectHeight(Calc), cxTextHeight(F.get()));
}

// Splitting gives the lines without their break characters. Drawing returns the number of lines,
// and here a lone LF separates them.
TEST(cxText, LinesAndMultiLineDrawing) {
  auto B = Surface(100, 60, clWhite);
  TcxCanvas* C = B->cxCanvas();
  TOwned<TStringList> Lines(New<TStringList>());
  cxGetTextLines(u"ab\r\ncd", C, TRect{0, 0, 100, 60}, Lines.get());
  ASSERT_EQ(Lines->Count(), 2);
  EXPECT_EQ(Lines->Strings(1), u"cd");
  // Black on the canvas and red in the call: finding red and no black proves that the colour
  // passed in wins over the font's.
  C->Font()->SetColor(clBlack);
  EXPECT_EQ(cxDrawMultilineText(C, u"one\ntwo\nthree", TRect{0, 0, 100, 60}, DT_BOTTOM, clRed), 3);
  const TRect Ink = InkBounds(B.get(), clWhite);
  EXPECT_GT(Ink.Bottom, 50);
  EXPECT_GT(CountColor(B.get(), B->ClientRect(), clRed), 0);
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clBlack), 0);
}

// GetTextStringsBounds gives one rectangle per displayed row, and each hugs its own text instead
// of the whole width.
TEST(cxText, StringBoundsAndWritingDirection) {
  auto B = Surface(100, 60);
  TcxCanvas* C = B->cxCanvas();
  std::vector<TRect> Bounds;
  C->GetTextStringsBounds(u"A\r\nB", TRect{0, 0, 100, 60}, cxAlignLeft | cxAlignTop, true, Bounds);
  // The checks below index the vector, so a wrong count has to stop the test here.
  ASSERT_EQ(Bounds.size(), 2u);
  EXPECT_EQ(Bounds[1].Top, Bounds[0].Bottom);
  EXPECT_EQ(cxRectWidth(Bounds[0]), C->TextWidth(u"A"));
  // Emptied by the test itself, so the next count does not depend on whether the call appends or
  // replaces.
  Bounds.clear();
  // The width is taken without the "&", since the mark is not displayed and must not take up room.
  // The 2 spare pixels are too few for "here", which goes to the second row.
  C->GetTextStringsBounds(u"&Word wraps here", TRect{0, 0, C->TextWidth(u"Word wraps") + 2, 60},
                          cxAlignRight | cxAlignTop | cxShowPrefix, true, Bounds);
  ASSERT_EQ(Bounds.size(), 2u);
  // The space at the wrap is not part of the row's bounds, so right-aligned rows end at the same
  // edge.
  EXPECT_EQ(cxRectWidth(Bounds[0]), C->TextWidth(u"Word wraps"));
  EXPECT_EQ(Bounds[0].Right, Bounds[1].Right);
  EXPECT_FALSE(cxGetWritingDirection(DEFAULT_CHARSET, u"Latin"));
  EXPECT_TRUE(cxGetWritingDirection(ARABIC_CHARSET, u"\u0627\u0644"));
  // The same Arabic letters are not right to left under ANSI_CHARSET, so the character set takes
  // part in the answer and not just the text.
  EXPECT_FALSE(cxGetWritingDirection(ANSI_CHARSET, u"\u0627\u0644"));
}

}  // namespace
