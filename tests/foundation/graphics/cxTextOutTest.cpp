// Text layout drawn with GDI: measuring, ellipsis placing, selections,
// patterned tiny text, and the DC left as it was found.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "cxDrawTextUtils.h"

#include <cmath>

using namespace gxtest;

namespace {

// A white bitmap whose DC has the font selected and black as its text colour. Tests that pass no
// font to cxTextOut draw with this selection. The DC belongs to the bitmap's canvas and is not
// released here.
struct TTextSurface {
  TOwned<TcxBitmap32> Bitmap;
  TOwned<TFont> Font;
  HDC DC;
  explicit TTextSurface(Integer W, Integer H, Integer AFontHeight = -16) : Bitmap(Surface(W, H, clWhite)) {
    Font.reset(New<TFont>());
    Font->SetName(u"Liberation Sans");
    Font->SetHeight(AFontHeight);
    Font->SetColor(clBlack);
    DC = Bitmap->Canvas()->Handle();
    SelectObject(DC, Font->Handle());
    SetTextColor(DC, RGB(0, 0, 0));
  }
  // Measured by GDI on the same DC and font as the drawing, so expected widths follow the real
  // glyphs and no pixel numbers are fixed in the tests.
  Integer Width(const String& S) {
    SIZE Size{};
    GetTextExtentPoint32W(DC, reinterpret_cast<LPCWSTR>(S.c_str()), Integer(S.size()), &Size);
    return Size.cx;
  }
  Integer RowHeight() {
    TEXTMETRICW TM{};
    GetTextMetricsW(DC, &TM);
    return TM.tmHeight;
  }
};

// Whether a column has ink in rows [ATop, ABottom).
bool ColumnHasInk(TBitmap* B, Integer X, Integer ATop, Integer ABottom) {
  // Both ranges here are half-open like the rectangles, so an empty row range has no ink.
  for (Integer Y = ATop; Y < ABottom; ++Y)
    if (PixelAt(B, X, Y) != clWhite) return true;
  return false;
}

// With CXTO_CALCRECT the rectangle is input and output: its width limits the rows, then its right
// and bottom edges move to the text while the origin stays. R is therefore set again before a call
// that needs the full width.
TEST(cxTextLayout, CalcRectMeasures) {
  TTextSurface S(200, 100);
  const Integer RH = S.RowHeight();
  TRect R{10, 5, 210, 105};
  EXPECT_EQ(cxTextOut(S.DC, u"Hello world", R, CXTO_CALCRECT | CXTO_WORDBREAK), RH);
  EXPECT_EQ(R, (TRect{10, 5, 10 + S.Width(u"Hello world"), 5 + RH}));

  // Two rows: the rectangle narrows to the longer one.
  R = TRect{0, 0, S.Width(u"Hello") + 4, 100};
  EXPECT_EQ(cxTextOut(S.DC, u"Hello all", R, CXTO_CALCRECT | CXTO_WORDBREAK), 2 * RH);
  // Left alignment keeps the space the row was wrapped at.
  EXPECT_EQ(R.Right, S.Width(u"Hello "));
  EXPECT_EQ(R.Bottom, 2 * RH);
  R = TRect{0, 0, S.Width(u"Hello") + 4, 100};
  // CXTO_CALCROWCOUNT changes the result from the height in pixels to the number of rows.
  EXPECT_EQ(cxTextOut(S.DC, u"Hello all", R, CXTO_CALCRECT | CXTO_CALCROWCOUNT | CXTO_WORDBREAK), 2);

  // Nothing to do gives 0 and leaves R alone.
  R = TRect{0, 0, 0, 100};
  EXPECT_EQ(cxTextOut(S.DC, u"Hello", R, CXTO_CALCRECT), 0);
  R = TRect{0, 0, 100, 100};
  EXPECT_EQ(cxTextOut(S.DC, u"", R, CXTO_CALCRECT), 0);
  // Removing the mark leaves no text, so this ends like the empty string above, with R untouched.
  EXPECT_EQ(cxTextOut(S.DC, u"&", R, CXTO_CALCRECT | CXTO_HIDEPREFIX), 0);
  EXPECT_EQ(R, (TRect{0, 0, 100, 100}));
  // Accelerator marks go before measuring.
  R = TRect{0, 0, 200, 100};
  cxTextOut(S.DC, u"&Hello", R, CXTO_CALCRECT | CXTO_HIDEPREFIX);
  EXPECT_EQ(R.Right, S.Width(u"Hello"));
}

// Twenty wide letters cannot fit in 140 pixels, so the text is shortened under each alignment. The
// ink has to stay inside the area, and the dots have to come straight after the last letter kept.
TEST(cxTextLayout, EllipsisFollowsTheShortenedText) {
  const String Text = u"WWWWWWWWWWWWWWWWWWWW";
  for (Cardinal Align : {CXTO_LEFT, CXTO_CENTER_HORIZONTALLY, CXTO_RIGHT}) {
    TTextSurface S(200, 40);
    const Integer RH = S.RowHeight();
    const TRect Area{20, 10, 160, 10 + RH};
    TRect R = Area;
    cxTextOut(S.DC, Text, R, CXTO_SINGLELINE | CXTO_END_ELLIPSIS | Align);
    const TRect Ink = InkBounds(S.Bitmap.get(), clWhite);
    // An empty ink rectangle would make the edge checks below meaningless, so the test stops here.
    ASSERT_FALSE(cxRectIsEmpty(Ink)) << Align;
    EXPECT_GE(Ink.Left, Area.Left) << Align;
    EXPECT_LE(Ink.Right, Area.Right) << Align;
    if (Align == CXTO_LEFT) {
      EXPECT_LT(Ink.Left, Area.Left + 3);
    }
    if (Align == CXTO_CENTER_HORIZONTALLY) {
      EXPECT_NEAR(Ink.Left - Area.Left, Area.Right - Ink.Right, 16);
    }
    // The last ink is the ellipsis: dots low in the row, after the text,
    // whose tall glyphs reach the top half.
    const Integer Dots = S.Width(u"...");
    const Integer MidY = Area.Top + RH / 2;
    // Ends one past the last column with ink in the upper half of the row. The dots do not reach
    // that high, so this is the right edge of the letters.
    Integer TallRight = Ink.Left;
    for (Integer X = Ink.Left; X < Ink.Right; ++X)
      if (ColumnHasInk(S.Bitmap.get(), X, Area.Top, MidY)) TallRight = X + 1;
    EXPECT_LE(TallRight, Ink.Right - Dots + 2) << Align;
    // The two limits work together: the one above rejects dots drawn over the letters, this one
    // rejects a wide gap before them. The letters must end in a window of ten pixels around the
    // start of the dots.
    EXPECT_GT(TallRight, Ink.Right - Dots - 8) << Align;
  }
}

// The selection starts at character 2 and is 5 long, so it covers indexes 2 to 6 and crosses the
// wrap. Each row must turn red in its own part, and the rest must stay free of red.
TEST(cxTextLayout, SelectionOverTwoRows) {
  TTextSurface S(120, 60);
  const Integer RH = S.RowHeight();
  // Wide enough for "aaaa" but not for a further word, which forces "bbbb" onto the second row.
  TRect R{0, 0, S.Width(u"aaaa") + 2, 60};
  // "aa " of the first row and "bb" of the second.
  cxTextOut(S.DC, u"aaaa bbbb", R, CXTO_WORDBREAK, 2, 5, nullptr, clRed, clWhite);
  TBitmap* B = S.Bitmap.get();
  // Measured on "aa" but also used as the right edge of "bb" below. The checks for absent red
  // leave a pixel of slack beside this edge.
  const Integer Half = S.Width(u"aa");
  EXPECT_GT(CountColor(B, TRect{Half, 0, R.Right, RH}, clRed), 0);
  EXPECT_EQ(CountColor(B, TRect{0, 0, Half - 1, RH}, clRed), 0);
  EXPECT_GT(CountColor(B, TRect{0, RH, Half, 2 * RH}, clRed), 0);
  EXPECT_EQ(CountColor(B, TRect{Half + 1, RH, R.Right, 2 * RH}, clRed), 0);
  // The selected text in white inside the red; black text outside.
  EXPECT_GT(CountNot(B, TRect{0, 0, Half - 1, RH}, clWhite), 0);
  EXPECT_EQ(CountColor(B, TRect{Half, 0, R.Right, RH}, clBlack), 0);
}

// With CXTO_PATTERNEDTEXT, text this small is drawn as a pattern in place of glyphs: a checker for
// a normal font and a solid block for a bold one.
TEST(cxTextLayout, TinyTextIsPatterned) {
  for (bool Bold : {false, true}) {
    TTextSurface S(80, 20, -4);
    if (Bold) {
      S.Font->SetStyle({fsBold});
      // Changing the style gives the font a new handle. cxTextOut gets no font here and uses the
      // DC's, so the bold one must be selected again.
      SelectObject(S.DC, S.Font->Handle());
    }
    TRect R{0, 0, 80, 20};
    cxTextOut(S.DC, u"Tiny text here", R, CXTO_PATTERNEDTEXT);
    TBitmap* B = S.Bitmap.get();
    const TRect Ink = InkBounds(B, clWhite);
    ASSERT_FALSE(cxRectIsEmpty(Ink)) << Bold;
    Integer Same = 0, Different = 0;
    // Compares neighbours along the top ink row. In a checker no two neighbours are equal, and in
    // a solid block none differ. Stopping at X + 1 keeps the pair inside the ink.
    for (Integer X = Ink.Left; X + 1 < Ink.Right; ++X)
      (PixelAt(B, X, Ink.Top) == PixelAt(B, X + 1, Ink.Top) ? Same : Different)++;
    if (Bold)
      EXPECT_EQ(Different, 0);  // solid
    else
      EXPECT_EQ(Same, 0);  // a checker
    // Bold ink must fill its bounds completely. Otherwise each pixel that is not white must be
    // pure black, which rules out smoothed glyph edges.
    EXPECT_EQ(CountNot(B, Ink, clWhite), Bold ? cxRectWidth(Ink) * cxRectHeight(Ink) : CountColor(B, Ink, clBlack));
  }
}

// The DC gets a clip, colour and background mode unlike a fresh one's, so a value reset to its
// default would be noticed. The check for red at the end proves that the calls really drew.
TEST(cxTextLayout, DCStateComesBack) {
  TTextSurface S(120, 60);
  HRGN Clip = CreateRectRgn(5, 5, 100, 50);
  // GDI copies the region into the DC, so Clip still belongs to the test, serves for the
  // comparison below and is deleted at the end.
  SelectClipRgn(S.DC, Clip);
  SetTextColor(S.DC, RGB(1, 2, 3));
  SetBkMode(S.DC, OPAQUE);
  HGDIOBJ Font = GetCurrentObject(S.DC, OBJ_FONT);
  TOwned<TFont> Other(New<TFont>());
  Other->SetHeight(-20);
  Other->SetColor(clBlue);
  // Creates the font's handle before the objects are counted. Otherwise its creation on first use
  // would look like a leak.
  Other->Handle();
  TRect R{0, 0, 40, 30};
  const Integer Before = GdiObjectCount();
  // Several rounds, so that an object leaked by a call adds up in the count.
  for (Integer I = 0; I < 3; ++I)
    cxTextOut(S.DC, u"aaaa bbbb cccc", R, CXTO_WORDBREAK | CXTO_END_ELLIPSIS | CXTO_CENTER_HORIZONTALLY, 1, 6,
              Other.get(), clRed, clWhite);
  EXPECT_EQ(GdiObjectCount(), Before);
  EXPECT_EQ(GetCurrentObject(S.DC, OBJ_FONT), Font);
  EXPECT_EQ(GetTextColor(S.DC), RGB(1, 2, 3));
  EXPECT_EQ(GetBkMode(S.DC), OPAQUE);
  HRGN After = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn fills an existing region and returns 1 only when the DC has a clip. A result of 0
  // would mean that the clip was lost.
  ASSERT_EQ(GetClipRgn(S.DC, After), 1);
  EXPECT_TRUE(EqualRgn(After, Clip));
  DeleteObject(After);
  DeleteObject(Clip);
  // The selection colours reached the surface.
  EXPECT_GT(CountColor(S.Bitmap.get(), S.Bitmap->ClientRect(), clRed), 0);
}

TEST(cxTextLayout, ParamsFromTheFont) {
  TTextSurface S(10, 10);
  const TcxTextParams P = cxCalcTextParams(S.DC, CXTO_END_ELLIPSIS | CXTO_CENTER_VERTICALLY | CXTO_RIGHT, 1.5);
  EXPECT_EQ(P.RowHeight, S.RowHeight());
  // The line spacing factor affects the full row height and leaves RowHeight alone. nearbyint
  // rounds halves to even by default, so a height of 19 gives 28.5 and then 28.
  EXPECT_EQ(P.FullRowHeight, Integer(std::nearbyint(S.RowHeight() * 1.5)));
  EXPECT_EQ(P.EndEllipsisWidth, S.Width(u"..."));
  EXPECT_EQ(P.OnePixel, 1);
  EXPECT_EQ(P.TextAlignX, taRight);
  EXPECT_EQ(P.TextAlignY, taCenterY);
  EXPECT_FALSE(P.PatternedText);
  EXPECT_FALSE(P.Bold);
}

}  // namespace
