// Text layout without a device: rows made and placed with a fixed-width
// measuring callback (every character 10 pixels, rows 20 high), the
// Far-East tables, and the image rectangle of each fit mode.
#include "cxDrawTextUtils.h"
#include "cxGeometry.h"
#include "cxGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Measured widths are a character count times 10, so a row width of 50 holds five characters and
// the expected rows below can be checked by counting. Row tops advance in steps of 20 in the same
// way.
constexpr Integer CharWidth = 10;
constexpr Integer RowHeight = 20;

// Handed to the layout as its user data pointer. It lives on the caller's stack, so it must
// outlast the cxMakeTextRows call that counts into it.
struct TMeasureCounter {
  Integer Calls = 0;
};

// Neither the DC nor the characters are looked at, which is why the tests can pass a null DC. The
// height stays 20 even for a length of zero, and null user data just means that calls are not
// counted.
void FixedWidth(TcxTextDC, const WideChar*, Integer ALength, TSize& ASize, void* AUserData, bool) {
  if (AUserData) ++static_cast<TMeasureCounter*>(AUserData)->Calls;
  ASize = TSize{ALength * CharWidth, RowHeight};
}

// The flags decide the alignment and break options. The three metrics, which would otherwise need
// a font, are set by hand afterwards. Equal RowHeight and FullRowHeight mean rows follow each
// other without extra spacing.
TcxTextParams Params(Cardinal AFlags) {
  TcxTextParams P{};
  cxCalcTextParamsFormat(P, AFlags);
  P.RowHeight = RowHeight;
  P.FullRowHeight = RowHeight;
  P.OnePixel = 1;
  return P;
}

// Holds copies of the row texts, because a TcxTextRow points into the source string. The callers
// pass temporaries, which are gone once the statement ends.
struct TLayout {
  std::vector<String> Rows;
  std::vector<Integer> BreakCounts;
  std::vector<Integer> Tops;
  bool Fitted = false;
};

// Makes and places the rows, then copies out what the tests compare. The default height of 1000
// has room for 50 rows, so tests about breaking never meet the bottom edge, and an AMaxLines of 0
// sets no limit.
TLayout Layout(const String& AText, Cardinal AFlags, Integer AWidth, Integer AHeight = 1000,
               Integer AMaxLines = 0) {
  TcxTextParams P = Params(AFlags);
  TcxTextRows Rows;
  Integer Count = 0;
  const TRect R{0, 0, AWidth, AHeight};
  TLayout L;
  L.Fitted = cxMakeTextRows(nullptr, AText.data(), Integer(AText.size()), R, P, Rows, Count, AMaxLines, nullptr,
                            &FixedWidth);
  // Placing reads the rows and the count made above and fills in the origins, so it has to come
  // second.
  cxPlaceTextRows(nullptr, R, P, Rows, Count);
  for (Integer I = 0; I < Count; ++I) {
    const TcxTextRow* Row = cxGetTextRow(Rows, I);
    L.Rows.emplace_back(Row->Text, size_t(Row->TextLength));
    L.BreakCounts.push_back(Row->BreakCount);
    L.Tops.push_back(Row->TextOriginY);
    // Checked for every row of every layout: the stored offset must agree with the text pointer,
    // and the width must cover exactly the characters kept in the row, including spaces left at
    // its ends.
    EXPECT_EQ(Row->StartOffset, Integer(Row->Text - AText.data()));
    EXPECT_EQ(Row->TextExtents.cx, Row->TextLength * CharWidth);
  }
  return L;
}

using TRows = std::vector<String>;

TEST(cxTextLayout, RowsAndBreaks) {
  constexpr Cardinal WB = CXTO_WORDBREAK;
  struct {
    const char16_t* Text;
    Cardinal Flags;
    Integer Width;
    TRows Expected;
  } Cases[] = {
      {u"ab\r\ncd", 0, 1000, {u"ab", u"cd"}},
      {u"ab\n\rcd", 0, 1000, {u"ab", u"cd"}},
      {u"ab\rcd", 0, 1000, {u"ab", u"cd"}},
      {u"ab\ncd", 0, 1000, {u"ab", u"cd"}},
      {u"ab\r\n\r\ncd", 0, 1000, {u"ab", u"", u"cd"}},
      {u"ab\n\ncd", WB, 1000, {u"ab", u"", u"cd"}},
      {u"\r\nab", WB, 1000, {u"", u"ab"}},
      {u"ab\r\n", 0, 1000, {u"ab"}},
      {u"ab\r\ncd", CXTO_SINGLELINE, 1000, {u"ab"}},
      // A word wider than the row overflows, or is split with character breaks.
      {u"abcdefghij", WB, 50, {u"abcdefghij"}},
      {u"abcdefghij", WB | CXTO_CHARBREAK, 50, {u"abcde", u"fghij"}},
      {u"abcdefghij", WB | CXTO_EDITCONTROL | CXTO_NOCLIP, 50, {u"abcde", u"fghij"}},
      {u"abc", WB | CXTO_CHARBREAK, 5, {u"a", u"b", u"c"}},
      {u"xx abcdefgh", WB | CXTO_CHARBREAK, 50, {u"xx ", u"abcde", u"fgh"}},
      // Justified alignment breaks at words without CXTO_WORDBREAK.
      {u"aaa bbb", CXTO_JUSTIFY_HORIZONTALLY, 50, {u"aaa", u"bbb"}},
      {u"aaa bbb", 0, 50, {u"aaa bbb"}},
      // A full-width character and the stop after it stay together.
      {u"ab\u4E00\u3002", WB, 30, {u"ab", u"\u4E00\u3002"}},
      {u"ab\u4E00x", WB, 30, {u"ab\u4E00", u"x"}},
      {u"\u4E00\u4E8C\u4E09", WB, 20, {u"\u4E00\u4E8C", u"\u4E09"}},
      // Excel style skips every leading space of a wrapped row.
      {u"aaa   bbb", WB | CXTO_EXCELSTYLE, 30, {u"aaa", u"bbb"}},
      {u"aaa   bbb", WB, 30, {u"aaa", u"  ", u"bbb"}},
  };
  // The first three characters identify a failing case, so a text added to the table needs at
  // least three of them.
  for (auto& C : Cases) EXPECT_EQ(Layout(C.Text, C.Flags, C.Width).Rows, C.Expected) << std::string(C.Text, C.Text + 3);
}

// Which spaces around a wrap survive depends on the alignment. In 50 pixels "aaa  " fills the row
// exactly: left keeps both spaces, centre and right give up one, justify and distribute give up
// both.
TEST(cxTextLayout, TrailingAndLeadingSpacesByAlignment) {
  struct {
    Cardinal Align;
    TRows TwoSpaces;     // "aaa  bbb" in 50 pixels: the row ends in spaces
    TRows SpaceAtStart;  // "aaa bb" in 30 pixels: the next row starts with one
  } Cases[] = {
      {CXTO_LEFT, {u"aaa  ", u"bbb"}, {u"aaa", u"bb"}},
      {CXTO_CENTER_HORIZONTALLY, {u"aaa ", u"bbb"}, {u"aaa", u"bb"}},
      {CXTO_RIGHT, {u"aaa ", u"bbb"}, {u"aaa", u" bb"}},
      {CXTO_JUSTIFY_HORIZONTALLY, {u"aaa", u"bbb"}, {u"aaa", u" bb"}},
      {CXTO_DISTRIBUTE_HORIZONTALLY, {u"aaa", u"bbb"}, {u"aaa", u" bb"}},
  };
  for (auto& C : Cases) {
    EXPECT_EQ(Layout(u"aaa  bbb", CXTO_WORDBREAK | C.Align, 50).Rows, C.TwoSpaces) << C.Align;
    // Here "aaa" already fills the 30 pixels, so the space falls to the next row. Left and centre
    // skip it. The others keep it, and " bb" again fills 30 pixels.
    EXPECT_EQ(Layout(u"aaa bb", CXTO_WORDBREAK | C.Align, 30).Rows, C.SpaceAtStart) << C.Align;
  }
}

// BreakCount is the number of spaces that share the slack of a stretched row. Rows that are not
// stretched report 0 even when they contain spaces.
TEST(cxTextLayout, BreakCountOnWrappedJustifiedRowsOnly) {
  const String Text = u"a b c d e f\r\ng h";
  const TLayout Justified = Layout(Text, CXTO_JUSTIFY_HORIZONTALLY, 50);
  // The second row keeps its leading space, so " d e" takes 40 pixels and " f" no longer fits in
  // 50. That leading space counts as a break too, which gives 2.
  EXPECT_EQ(Justified.Rows, (TRows{u"a b c", u" d e", u"f", u"g h"}));
  EXPECT_EQ(Justified.BreakCounts, (std::vector<Integer>{2, 2, 0, 0}));
  const TLayout Distributed = Layout(Text, CXTO_DISTRIBUTE_HORIZONTALLY, 50);
  // Distribution also stretches a row that ends a paragraph: "g h" now reports 1, where
  // justification left it at 0. The row "f" has no space to stretch.
  EXPECT_EQ(Distributed.BreakCounts, (std::vector<Integer>{2, 2, 0, 1}));
  const TLayout Left = Layout(Text, CXTO_WORDBREAK, 50);
  EXPECT_EQ(Left.Rows, (TRows{u"a b c", u"d e f", u"g h"}));
  EXPECT_EQ(Left.BreakCounts, (std::vector<Integer>{0, 0, 0}));
}

// Tops come from the total height of the rows against the rectangle. Five rows take 100 pixels, so
// centring in 40 starts at (40 - 100) / 2 = -30, and CXTO_PREVENT_TOP_EXCEED lifts that start to
// 0. Distributing three rows over 100 leaves 40 spare pixels for two gaps of 20. Over 103 the 43
// spare pixels split into 22 and 21.
TEST(cxTextLayout, VerticalPlacing) {
  const String Five = u"1\r\n2\r\n3\r\n4\r\n5";
  EXPECT_EQ(Layout(Five, CXTO_CENTER_VERTICALLY, 100, 40).Tops, (std::vector<Integer>{-30, -10, 10, 30, 50}));
  EXPECT_EQ(Layout(Five, CXTO_CENTER_VERTICALLY | CXTO_PREVENT_TOP_EXCEED, 100, 40).Tops,
            (std::vector<Integer>{0, 20, 40, 60, 80}));
  EXPECT_EQ(Layout(u"1\r\n2\r\n3", CXTO_DISTRIBUTE_VERTICALLY, 100, 100).Tops, (std::vector<Integer>{0, 40, 80}));
  // The remainder of the distribution goes to the first rows.
  EXPECT_EQ(Layout(u"1\r\n2\r\n3", CXTO_DISTRIBUTE_VERTICALLY, 100, 103).Tops, (std::vector<Integer>{0, 42, 83}));
  EXPECT_EQ(Layout(u"1\r\n2", CXTO_BOTTOM, 100, 100).Tops, (std::vector<Integer>{60, 80}));
}

// The rectangle starts at 10, so an origin that forgets the left edge shows up. Right alignment
// puts the 20 pixel row at 110 - 20 = 90. The 120 pixel row would start at -10 and is held at 10.
TEST(cxTextLayout, HorizontalPlacing) {
  TcxTextParams P = Params(CXTO_RIGHT | CXTO_PREVENT_LEFT_EXCEED);
  TcxTextRows Rows;
  Integer Count = 0;
  const String Text = u"ab\r\nabcdefghijkl";
  const TRect R{10, 0, 110, 100};
  cxMakeTextRows(nullptr, Text.data(), Integer(Text.size()), R, P, Rows, Count, 0, nullptr, &FixedWidth);
  cxPlaceTextRows(nullptr, R, P, Rows, Count);
  EXPECT_EQ(cxGetTextRow(Rows, 0)->TextOriginX, 90);
  EXPECT_EQ(cxGetTextRow(Rows, 1)->TextOriginX, 10);  // 120 wide, kept inside on the left
  // Alignment across the row is applied when placing, so the same rows can be placed again with
  // other parameters. Centring gives 10 + (100 - 20) / 2 = 50, and 10 + (100 - 120) / 2 = 0
  // without the left limit.
  P = Params(CXTO_CENTER_HORIZONTALLY);
  cxPlaceTextRows(nullptr, R, P, Rows, Count);
  EXPECT_EQ(cxGetTextRow(Rows, 0)->TextOriginX, 50);
  EXPECT_EQ(cxGetTextRow(Rows, 1)->TextOriginX, 0);
  EXPECT_EQ(cxGetLongestTextRowWidth(Rows, Count), 120);
  // The count bounds the search, so the wider second row is not seen.
  EXPECT_EQ(cxGetLongestTextRowWidth(Rows, 1), 20);
}

// Rows stop at the bottom edge or at the line limit, and the result tells whether the text fitted.
// With CXTO_CALCRECT the height does not stop the rows, but the line limit still does.
TEST(cxTextLayout, LastRowAndResult) {
  // Top alignment stops after the row that crosses the bottom; an edit
  // control shows whole rows only.
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", 0, 100, 39).Rows, (TRows{u"1", u"2"}));
  // The second row ends exactly at 40 and so does not cross the bottom, which is why a third row
  // is still made. At 39 the second row crosses it and is the last.
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", 0, 100, 40).Rows, (TRows{u"1", u"2", u"3"}));
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", CXTO_EDITCONTROL, 100, 40).Rows, (TRows{u"1", u"2"}));
  EXPECT_FALSE(Layout(u"1\r\n2\r\n3\r\n4", 0, 100, 40).Fitted);
  EXPECT_TRUE(Layout(u"1\r\n2\r\n3\r\n4", CXTO_CALCRECT, 100, 40).Fitted);
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", CXTO_CALCRECT, 100, 40).Rows.size(), 4u);
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", CXTO_CALCRECT, 100, 40, 3).Rows.size(), 3u);
  // The line limit holds even where the height has room for far more rows.
  EXPECT_EQ(Layout(u"1\r\n2\r\n3\r\n4", 0, 100, 1000, 2).Rows.size(), 2u);
  // Single line: fitted while not wider than the rectangle.
  EXPECT_TRUE(Layout(u"abcde", CXTO_SINGLELINE, 50).Fitted);
  EXPECT_FALSE(Layout(u"abcdef", CXTO_SINGLELINE, 50).Fitted);
  // When measuring, a single line keeps the line break characters inside its one row. When
  // drawing, it ends at the first break, as the "ab\r\ncd" case of RowsAndBreaks shows.
  EXPECT_EQ(Layout(u"ab\r\ncd", CXTO_SINGLELINE | CXTO_CALCRECT, 10).Rows, (TRows{u"ab\r\ncd"}));
  EXPECT_TRUE(Layout(u"", 0, 0).Rows.empty());
  // The ellipsis row keeps an overflowing word instead of wrapping it.
  EXPECT_EQ(Layout(u"aa bbbbbb\r\ncc", CXTO_WORDBREAK | CXTO_END_ELLIPSIS, 50, 19).Rows, (TRows{u"aa bbbbbb"}));
  // A height of 19 makes the first row the last one, since it needs 20. Without an ellipsis it
  // wraps as usual and keeps the space before the word.
  EXPECT_EQ(Layout(u"aa bbbbbb\r\ncc", CXTO_WORDBREAK, 50, 19).Rows, (TRows{u"aa "}));
}

// The first 32 rows live in the fixed part of TcxTextRows, and the dynamic part is filled from the
// 33rd on. The break after the last "x" adds no row, so the first text fills the fixed part
// exactly.
TEST(cxTextLayout, StaticRowsFirst) {
  String Text;
  for (Integer I = 0; I < 32; ++I) Text += u"x\n";
  TcxTextParams P = Params(CXTO_CALCROWCOUNT);
  TcxTextRows Rows;
  Integer Count = 0;
  cxMakeTextRows(nullptr, Text.data(), Integer(Text.size()), TRect{0, 0, 100, 100}, P, Rows, Count, 0, nullptr,
                 &FixedWidth);
  EXPECT_EQ(Count, 32);
  EXPECT_TRUE(Rows.DynamicRows.empty());
  // Appending may move the string's buffer, which leaves the old rows' text pointers stale. They
  // are made again before being read, and the count starts over instead of growing to 65.
  Text += u"yz";
  cxMakeTextRows(nullptr, Text.data(), Integer(Text.size()), TRect{0, 0, 100, 100}, P, Rows, Count, 0, nullptr,
                 &FixedWidth);
  EXPECT_EQ(Count, 33);
  // One row needed storage but five were added, so the vector's size is not the number of rows in
  // use. cxGetTextRowCount gives that number.
  EXPECT_EQ(Rows.DynamicRows.size(), 5u);
  EXPECT_EQ(String(cxGetTextRow(Rows, 32)->Text, 2), u"yz");
  EXPECT_EQ(cxGetTextRowCount(Rows), 33);
  cxResetTextRows(Rows);
  EXPECT_EQ(cxGetTextRowCount(Rows), 0);
  EXPECT_TRUE(Rows.DynamicRows.empty());
}

// Guards the cost of cutting a very long word. At 40 characters per row, 4096 characters make 102
// full rows and one of 16. The limit is 103 * 15 = 1545 calls, which measuring one character at a
// time would exceed.
TEST(cxTextLayout, CharacterBreakMeasuresLogarithmically) {
  const String Word(4096, u'w');
  TcxTextParams P = Params(CXTO_WORDBREAK | CXTO_CHARBREAK | CXTO_CALCROWCOUNT);
  TcxTextRows Rows;
  Integer Count = 0;
  TMeasureCounter Counter;
  cxMakeTextRows(nullptr, Word.data(), Integer(Word.size()), TRect{0, 0, 400, 100}, P, Rows, Count, 0, &Counter,
                 &FixedWidth);
  ASSERT_EQ(Count, 4096 / 40 + 1);
  // One measure of the rest, about log2(4096) halvings, one of the row.
  EXPECT_LE(Counter.Calls, Count * (2 + 13));
}

// Neighbouring codes with different answers, such as 0x2012 and 0x2013, pin where a range of the
// table starts or ends, so a bound that is off by one fails here.
TEST(cxTextLayout, FarEastTableEdges) {
  struct {
    WideChar C;
    bool Expected;
  } Cases[] = {
      {0x0020, false}, {0x0021, true},  {0x0022, false}, {0x0025, true},  {0x00A8, true},  {0x00B7, true},
      {0x00B8, false}, {0x02C7, true},  {0x02C8, false}, {0x02C9, true},  {0x2012, false}, {0x2013, true},
      {0x2017, false}, {0x2033, true},  {0x2034, false}, {0x2100, false}, {0x2103, true},  {0x21FF, false},
      {0x2236, true},  {0x2237, false}, {0x2574, true},  {0x2575, false}, {0x25FF, false}, {0x3000, false},
      {0x3001, true},  {0x3004, false}, {0x301E, true},  {0x301F, false}, {0x309B, true},  {0x309C, true},
      {0xFE2F, false}, {0xFE30, true},  {0xFE32, false}, {0xFE5E, true},  {0xFE5F, false}, {0xFF00, false},
      {0xFF01, true},  {0xFF03, false}, {0xFF9F, true},  {0xFFA0, false}, {0xFFDF, false}, {0xFFE0, true},
      {0xFFFF, true},  {u'a', false},
  };
  // The cast prints the code as a number, in hexadecimal like the table.
  for (auto& C : Cases) EXPECT_EQ(IsFarEastLineBreak(C.C), C.Expected) << std::hex << Integer(C.C);
  EXPECT_FALSE(IsFarEastFullWidthCharacter(CP_ACP, u'a'));
  EXPECT_TRUE(IsFarEastFullWidthCharacter(CP_ACP, 0x3042));
  EXPECT_TRUE(IsFarEastFullWidthCharacter(CP_ACP, 0xAC00));
  EXPECT_FALSE(IsFarEastFullWidthCharacter(1252, 0x00E9));
}

// The returned pointer is turned into a distance from the start. A leading space or tab is a unit
// of its own, and a word ends before the space, line break or full-width character that follows
// it.
TEST(cxTextLayout, NextWordBreak) {
  const auto Next = [](const String& S) {
    return Integer(cxGetNextWordBreak(CP_ACP, S.data(), S.data() + S.size()) - S.data());
  };
  EXPECT_EQ(Next(u" ab"), 1);
  EXPECT_EQ(Next(u"\tab"), 1);
  // At a line break the distance is 0, so a caller has to step over the break itself or it would
  // never advance.
  EXPECT_EQ(Next(u"\r\nab"), 0);
  EXPECT_EQ(Next(u"ab cd"), 2);
  EXPECT_EQ(Next(u"ab\ncd"), 2);
  EXPECT_EQ(Next(u"abcd"), 4);
  EXPECT_EQ(Next(u"ab\u4E00"), 2);
  // The stop may not start a row, so it is taken together with the character before it. In the
  // next case the "x" may, and the break comes after 1.
  EXPECT_EQ(Next(u"\u4E00\u3002x"), 2);
  EXPECT_EQ(Next(u"\u4E00x"), 1);
  EXPECT_EQ(Next(u""), 0);
}

// Indents scale with OnePixel. At 2, the automatic indent is 4 on each side, and the extra 3 and 4
// become 6 on the left and 8 on the right. Unpreparing must undo exactly this.
TEST(cxTextLayout, PrepareRect) {
  TcxTextParams P = Params(CXTO_AUTOINDENTS);
  P.OnePixel = 2;
  const TRect R{0, 0, 100, 50};
  const TRect Prepared = cxPrepareRect(R, P, 3, 4);
  EXPECT_EQ(Prepared, (TRect{4 + 6, 4, 100 - 4 - 8, 46}));
  EXPECT_EQ(cxUnprepareRect(Prepared, P, 3, 4), R);
  P.AutoIndents = false;
  EXPECT_EQ(cxPrepareRect(R, P, 0, 0), R);
}

// An image without a positive size gives back the whole rectangle, whatever the mode. Proportional
// stretch takes the smaller scale: 200x50 becomes 100x25 with its top at 25 / 2 = 12. Fit does the
// same but never enlarges. Fill takes the larger scale and may overflow: 10x40 becomes 100x400
// with its top at (50 - 400) / 2 = -175.
TEST(cxImageRect, FitModes) {
  const TRect R{0, 0, 100, 50};
  struct {
    TSize Image;
    TcxImageFitMode Mode;
    TRect Expected;
  } Cases[] = {
      {{0, 10}, ifmStretch, R},
      {{10, -1}, ifmNormal, R},
      {{16, 16}, ifmNormal, {42, 17, 58, 33}},
      {{16, 16}, ifmStretch, R},
      {{16, 16}, ifmProportionalStretch, {25, 0, 75, 50}},
      {{200, 50}, ifmProportionalStretch, {0, 12, 100, 37}},
      {{16, 16}, ifmFit, {42, 17, 58, 33}},
      {{200, 100}, ifmFit, {0, 0, 100, 50}},
      {{10, 40}, ifmFit, {45, 5, 55, 45}},
      {{10, 100}, ifmFit, {47, 0, 52, 50}},
      {{16, 16}, ifmFill, {0, -25, 100, 75}},
      {{10, 40}, ifmFill, {0, -175, 100, 225}},
  };
  for (auto& C : Cases)
    EXPECT_EQ(cxGetImageRect(R, C.Image, C.Mode), C.Expected) << C.Mode << " " << C.Image.cx << "x" << C.Image.cy;
  // The last argument is a percentage applied to the image size: 16 becomes 32 at 200 and 8 at 50.
  // Without centring, the image sits at the rectangle's top left corner, here 10, 20.
  EXPECT_EQ(cxGetImageRect(TRect{10, 20, 110, 70}, TSize{16, 16}, ifmNormal, false, 200), (TRect{10, 20, 42, 52}));
  EXPECT_EQ(cxGetImageRect(R, TSize{16, 16}, ifmNormal, true, 50), (TRect{46, 21, 54, 29}));
}

}  // namespace
