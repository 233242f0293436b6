// Format, number and text conversions, case mapping under a Turkish locale,
// code pages, arithmetic, dates and file names.
#include "Framework.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// One table row. Args is a vector because rows carry different numbers of arguments, and FormatV
// turns it back into the list Format takes.
struct FormatCase {
  const char16_t* Fmt;
  std::vector<TVarRec> Args;
  const char16_t* Expected;
};

String FormatV(const String& Fmt, const std::vector<TVarRec>& Args) {
  // Format takes an initializer list; replay the vector through a switch on size.
  switch (Args.size()) {
    case 0: return Format(Fmt, {});
    case 1: return Format(Fmt, {Args[0]});
    case 2: return Format(Fmt, {Args[0], Args[1]});
    // Three arguments are the most this passes on. A row with a fourth would lose it here without
    // notice, so a longer row needs a case of its own.
    default: return Format(Fmt, {Args[0], Args[1], Args[2]});
  }
}

TEST(Format, TableOfSpecifiers) {
  // Rows that are easy to misread: "%.0f" takes 2.5 to 3, a half going away from zero, and 2.675
  // gives 2.68 although the nearest double lies just below it. The width of "%x" for -1 follows
  // the argument's type, eight digits for an Integer and sixteen for an Int64. In "%.3e" the
  // precision counts all the digits, so 1.20 has three. "%*d" takes its width from the argument
  // before the value, and indexes as in "%1:s" start at zero.
  const FormatCase Cases[] = {
      {u"%d", {42}, u"42"},
      {u"%d", {-42}, u"-42"},
      {u"%5d|", {42}, u"   42|"},
      {u"%-5d|", {42}, u"42   |"},
      {u"%.3d", {7}, u"007"},
      {u"%.3d", {-7}, u"-007"},
      {u"%3.3d", {5}, u"005"},
      {u"%.2d", {123}, u"123"},
      {u"%u", {4000000000u}, u"4000000000"},
      {u"%x", {255}, u"FF"},
      {u"%.4x", {255}, u"00FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {Int64(-1)}, u"FFFFFFFFFFFFFFFF"},
      {u"%d", {Int64(-9223372036854775807LL - 1)}, u"-9223372036854775808"},
      {u"%s and %s", {u"a", String(u"b")}, u"a and b"},
      {u"%.2s", {u"abcdef"}, u"ab"},
      {u"%6s|%-6s|", {u"ab", u"cd"}, u"    ab|cd    |"},
      {u"%s", {u'Z'}, u"Z"},
      {u"%f", {1.5}, u"1.50"},
      {u"%.0f", {2.5}, u"3"},
      {u"%.2f", {2.675}, u"2.68"},
      {u"%.1f", {-0.04}, u"0.0"},
      {u"%8.3f|", {3.14159}, u"   3.142|"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%.3e", {-0.00012}, u"-1.20E-004"},
      {u"%g", {0.1}, u"0.1"},
      {u"%g", {1e20}, u"1E20"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%*d", {4, 7}, u"   7"},
      {u"%.*f", {1, 2.25}, u"2.3"},
      {u"%1:s %0:s", {u"world", u"hello"}, u"hello world"},
      {u"100%%", {}, u"100%"},
      {u"%s", {"utf8 \xc3\xa7"}, u"utf8 \u00e7"},
  };
  // The format is streamed with the result so that a failing row can be told from the others.
  for (const auto& C : Cases) EXPECT_EQ(FormatV(C.Fmt, C.Args), C.Expected) << UTF8Encode(C.Fmt);
}

TEST(Format, BadFormatsRaiseConvertErrors) {
  EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
  EXPECT_THROW(Format(u"%s", {3}), EConvertError);
  EXPECT_THROW(Format(u"%f", {3}), EConvertError);
  // The second specifier finds no argument left, which is an error and not an empty field.
  EXPECT_THROW(Format(u"%d %d", {3}), EConvertError);
  EXPECT_THROW(Format(u"%q", {3}), EConvertError);
  EXPECT_THROW(Format(u"%", {}), EConvertError);
  try {
    Format(u"%d", {1.5});
  } catch (EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Format '%d' invalid or incompatible with argument");
  }
}

TEST(Conversions, IntegersWithHexAndErrors) {
  EXPECT_EQ(IntToStr(-123), u"-123");
  EXPECT_EQ(IntToHex(Int64(0x1F), 4), u"001F");
  EXPECT_EQ(StrToInt(u"  42"), 42);
  // Both "$" and "0x" mark hexadecimal, and a minus sign may stand before the mark.
  EXPECT_EQ(StrToInt(u"$FF"), 255);
  EXPECT_EQ(StrToInt(u"0x10"), 16);
  EXPECT_EQ(StrToInt(u"-$10"), -16);
  // Hexadecimal may fill all 32 bits, so $FFFFFFFF is the bit pattern of -1. Decimal text is held
  // to the signed range, which is why 2147483648 is refused below.
  EXPECT_EQ(StrToInt(u"$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt(u"-2147483648"), INT32_MIN);
  Integer V = 0;
  EXPECT_FALSE(TryStrToInt(u"2147483648", V));
  EXPECT_FALSE(TryStrToInt(u"12a", V));
  EXPECT_FALSE(TryStrToInt(u"", V));
  // Blanks are accepted before the number, as in "  42" above, but not after it.
  EXPECT_FALSE(TryStrToInt(u"42 ", V));
  Int64 W = 0;
  EXPECT_TRUE(TryStrToInt64(u"9223372036854775807", W));
  EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", W));
  try {
    StrToInt(u"x1");
    FAIL();
  } catch (EConvertError& E) {
    EXPECT_EQ(E.Message(), u"'x1' is not a valid integer value");
  }
  EXPECT_EQ(StrToIntDef(u"?", 9), 9);
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false, true), u"False");
  EXPECT_TRUE(StrToBool(u"true"));
  EXPECT_THROW(StrToBool(u"maybe"), EConvertError);
}

TEST(Conversions, FloatsFollowTheLocaleSeparator) {
  // Fifteen significant digits are the limit: 123456789012345 just fits in plain notation, while
  // 1e15 would need sixteen and turns to an exponent. On the small side 0.0001 is still plain and
  // 1e-5 is not.
  const std::pair<double, const char16_t*> Cases[] = {
      {0, u"0"},          {0.1, u"0.1"},   {1.0 / 3, u"0.333333333333333"}, {-2.5, u"-2.5"},
      {1e15, u"1E15"},    {123456789012345.0, u"123456789012345"},          {1e-5, u"1E-5"},
      {0.0001, u"0.0001"}, {1.5e-10, u"1.5E-10"},
  };
  for (auto& [V, S] : Cases) EXPECT_EQ(FloatToStr(V), S);
  EXPECT_EQ(StrToFloat(u" 1.25e2 "), 125.0);
  double D;
  EXPECT_FALSE(TryStrToFloat(u"1,5", D));
  EXPECT_FALSE(TryStrToFloat(u"1e", D));
  // A value beyond the range of a double is refused, not turned into infinity.
  EXPECT_FALSE(TryStrToFloat(u"1e999", D));
  // The changed separators live in this local copy and are passed to each call, so the global
  // settings that the currency checks below rely on stay as they were.
  TFormatSettings German = TFormatSettings::Invariant();
  German.DecimalSeparator = u',';
  German.ThousandSeparator = u'.';
  EXPECT_TRUE(TryStrToFloat(u"1,5", D, German));
  EXPECT_EQ(D, 1.5);
  EXPECT_EQ(FloatToStr(1.5, German), u"1,5");
  EXPECT_EQ(Format(u"%.2n", {1234.5}, German), u"1.234,50");
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2), u"$1,234.50");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2), u"($1,234.50)");
}

TEST(Conversions, FormatFloatPatterns) {
  // A "0" forces a digit and a "#" shows one only where it is needed, so "#.##" gives .5 without a
  // leading zero. The section after ";" serves negative values and supplies its own sign marks:
  // -2.25 becomes (2.3). A value that rounds to zero, such as -0.001, loses its minus.
  const std::tuple<const char16_t*, double, const char16_t*> Cases[] = {
      {u"0.00", 3.14159, u"3.14"},     {u"0.00", -0.001, u"0.00"},   {u"#,##0.##", 1234567.5, u"1,234,567.5"},
      {u"#,##0.##", 0.0, u"0"},        {u"#.##", 0.5, u".5"},        {u"000", 7, u"007"},
      {u"0.0;(0.0)", -2.25, u"(2.3)"}, {u"0.00E+00", 12345, u"1.23E+04"}, {u"'x'0", 5, u"x5"},
  };
  for (auto& [Pattern, V, S] : Cases) EXPECT_EQ(FormatFloat(Pattern, V), S) << UTF8Encode(Pattern);
}

TEST(Text, HelpersUseOneBasedPositions) {
  EXPECT_EQ(Trim(u"  a b \t\r\n"), u"a b");
  EXPECT_EQ(Pos(u"lo", u"hello lo"), 4);
  // The third argument is where the search starts, but the result still counts from the start of
  // the whole string.
  EXPECT_EQ(Pos(u"lo", u"hello lo", 5), 7);
  EXPECT_EQ(Pos(u"x", u"hello"), 0);
  EXPECT_EQ(Copy(u"hello", 2, 3), u"ell");
  EXPECT_EQ(Copy(u"hello", 9, 3), u"");
  String S = u"hello";
  // Delete and Insert change S itself: taking two characters from position 2 leaves "hlo", and the
  // insertion then goes in before the "l".
  Delete(S, 2, 2);
  EXPECT_EQ(S, u"hlo");
  Insert(u"EL", S, 2);
  EXPECT_EQ(S, u"hELlo");
  EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", {rfReplaceAll, rfIgnoreCase}), u"a-b-c");
  EXPECT_EQ(StringReplace(u"axbxc", u"x", u"-", {}), u"a-bxc");
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(AnsiDequotedStr(u"'it''s'", u'\''), u"it's");
  EXPECT_TRUE(IsValidIdent(u"_Form1"));
  EXPECT_FALSE(IsValidIdent(u"1Form"));
  EXPECT_TRUE(IsValidIdent(u"Font.Name", true));
  // With dots allowed, each part between them must still be an identifier, and here the last one
  // is empty.
  EXPECT_FALSE(IsValidIdent(u"Font.", true));
  // A lone LF, a lone CR and a CR LF pair each count as one break, so the pair is not doubled.
  EXPECT_EQ(AdjustLineBreaks(u"a\nb\rc\r\nd"), u"a\r\nb\r\nc\r\nd");
}

// Identifiers keep ASCII case mapping whatever the locale; user text follows it.
TEST(Text, TurkishLocaleBreaksNoIdentifier) {
  // The returned pointer may refer to storage that a later setlocale call overwrites, so the name
  // is copied before the locale is changed.
  const char* Old = std::setlocale(LC_ALL, nullptr);
  std::string Saved = Old ? Old : "C";
  // The machine may not have this C locale installed. The test then runs with the framework's
  // locale alone, and the restore at the end is skipped.
  bool HasTurkishC = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
  SetLocale(MakeFakeLocale(u"tr-TR"));

  // Turkish rules map "i" to U+0130 and "I" to U+0131, so either mapping leaking in here would
  // keep class names from matching.
  EXPECT_EQ(UpperCase(u"TfrmCameraDialog"), u"TFRMCAMERADIALOG");
  EXPECT_EQ(LowerCase(u"TBITMAP"), u"tbitmap");
  EXPECT_TRUE(SameText(u"tbitmap", u"TBitmap"));
  EXPECT_EQ(CompareText(u"i", u"I"), 0);
  EXPECT_NE(CompareText(u"\u0131", u"I"), 0);
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareText(u"b", u"A"), 0);
  EXPECT_LT(CompareText(u"ab", u"abc"), 0);
  EXPECT_EQ(AnsiUpperCase(u"ileri"), u"\u0130LER\u0130");
  EXPECT_EQ(AnsiLowerCase(u"IŞIK"), u"\u0131\u015f\u0131k");
  // For user text under this locale, U+0130 and "i" are the two cases of one letter and compare
  // equal.
  EXPECT_EQ(AnsiCompareText(u"\u0130stanbul", u"istanbul"), 0);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u',');

  TOwned<TStringList> L(New<TStringList>());
  L->SetSorted(true);
  for (auto* S : {u"TImage", u"tbitmap", u"TIcon", u"Tiff"}) L->Add(S);
  // With "I" and "i" treated alike, the third letters decide the order: c, f, m. Turkish ordering
  // keeps the two letters apart and would not place Tiff between TIcon and TImage.
  EXPECT_EQ(L->CommaText(), u"tbitmap,TIcon,Tiff,TImage");
  EXPECT_EQ(L->IndexOf(u"TBITMAP"), 0);
  EXPECT_EQ(L->IndexOf(u"T\u0130CON"), -1);

  // The locale is global, and other tests expect "." as the decimal separator. The checks above
  // are EXPECTs, which do not leave the test when they fail, so this line is still reached.
  SetLocale(MakeFakeLocale(u"en-US"));
  if (HasTurkishC) std::setlocale(LC_ALL, Saved.c_str());
  EXPECT_EQ(AnsiUpperCase(u"ileri"), u"ILERI");
}

TEST(Text, UnicodeAndCodePageConversions) {
  // The four characters take one, two, three and four bytes in UTF-8.
  String S = u"a\u00e7\u20ac\U0001F600";
  EXPECT_EQ(UTF8Encode(S), "a\xc3\xa7\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(UTF8ToString(UTF8Encode(S)), S);
  EXPECT_EQ(S.size(), 5u);  // the emoji is a surrogate pair
  // Each undecodable byte gives its own U+FFFD, so the cut-off sequence at the end gives two. The
  // literal is split because "b" would otherwise be read as another digit of the hex escape.
  EXPECT_EQ(UTF8ToString("a\xff" "b\xe2\x82"), u"a\ufffdb\ufffd\ufffd");
  EXPECT_EQ(UTF8ToString("\xed\xa0\x80"), u"\ufffd\ufffd\ufffd");  // encoded surrogate
  EXPECT_EQ(WideToString(StringToWide(S)), S);
  EXPECT_EQ(AnsiToString("\x87\x9f", 437), u"\u00e7\u0192");
  EXPECT_EQ(AnsiToString("\xfd\xdd", 1254), u"\u0131\u0130");
  EXPECT_EQ(AnsiToString("\x80", 1252), u"\u20ac");
  bool UsedDefault = false;
  EXPECT_EQ(StringToAnsi(u"\u0131x", 1254, &UsedDefault), "\xfdx");
  EXPECT_FALSE(UsedDefault);
  // A character the code page lacks becomes "?", and the flag is how the caller learns of the
  // loss.
  EXPECT_EQ(StringToAnsi(u"\u4e2d", 1252, &UsedDefault), "?");
  EXPECT_TRUE(UsedDefault);
  EXPECT_EQ(StringToAnsi(S, CP_UTF8), UTF8Encode(S));
  EXPECT_THROW(AnsiToString("x", 12345), EConvertError);
}

TEST(Arithmetic, RoundingRules) {
  // Halves go away from zero: 10 * 3 / 4 is 7.5 and gives 8, and -7.5 gives -8. A zero divisor and
  // a result too large for an Integer both give -1.
  const std::tuple<Integer, Integer, Integer, Integer> MulDivCases[] = {
      {10, 3, 4, 8}, {-10, 3, 4, -8}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {1, 1, 0, -1}, {INT32_MAX, 2, 1, -1},
  };
  for (auto& [A, B, C, R] : MulDivCases) EXPECT_EQ(MulDiv(A, B, C), R);
  // Unlike MulDiv, Round takes a half to the even neighbour, so 2.5 and 3.5 go to 2 and 4.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_THROW(Round(1e300), EInvalidOp);
  EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
  // Value counts ten-thousandths: 1.23456 is 12345.6 of them, rounded to 12346.
  EXPECT_EQ(Currency::FromDouble(1.23456).Value, 12346);
  for (Integer I = 0; I < 100; ++I) {
    Integer R = Random(7);
    EXPECT_TRUE(R >= 0 && R < 7);
  }
}

TEST(Arithmetic, ExtendedFloatsConvertExactly) {
  // Extended has a wider mantissa and exponent than double, so each value must come back exactly,
  // even 4.9406564584124654e-324, the smallest subnormal.
  const double Values[] = {0.0, 1.0, -2.5, 0.1, 1e300, -1e-300, 4.9406564584124654e-324, 123456789.125};
  for (double V : Values) {
    Byte B[10];
    DoubleToExtended(V, B);
    EXPECT_EQ(ExtendedToDouble(B), V);
  }
  // 1.0 as extended: exponent 0x3FFF, explicit integer bit.
  Byte One[10];
  DoubleToExtended(1.0, One);
  // The bytes are little-endian: eight of mantissa, whose top bit is the integer bit, then two
  // holding sign and exponent.
  const Byte Expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(One, Expected, 10), 0);
  // A 64-bit mantissa rounds half to even to 53 bits: 1 + 2^-53 -> 1.
  Byte Half[10] = {0, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(ExtendedToDouble(Half), 1.0);
  // The lowest bit puts the value just over the halfway point, so it rounds up to the next double.
  Byte Above[10] = {1, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(ExtendedToDouble(Above), 1.0 + 0x1p-52);
}

TEST(DateTime, EncodeDecodeAndFormat) {
  // A date is the number of days since 30 December 1899, which is day zero, and the time of day is
  // the fraction.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
  Word Y, M, D, H, N, S, Ms;
  // The whole part -1 is 29 December, and the fraction .25 is a quarter of a day after its
  // midnight, hence 6:00.
  DecodeDate(-1.25, Y, M, D);  // negative dates: the time runs forward from midnight
  DecodeTime(-1.25, H, N, S, Ms);
  EXPECT_EQ((std::vector<Word>{Y, M, D, H, N}), (std::vector<Word>{1899, 12, 29, 6, 0}));
  TDateTime T = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  DecodeTime(T, H, N, S, Ms);
  EXPECT_EQ((std::vector<Word>{H, N, S, Ms}), (std::vector<Word>{14, 7, 9, 45}));
  // Days are numbered from Sunday as 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);  // a Tuesday
  TFormatSettings FS = TFormatSettings::Invariant();
  FS.ShortDateFormat = u"dd.MM.yyyy";
  FS.DateSeparator = u'.';
  FS.LongTimeFormat = u"hh:nn:ss";
  EXPECT_EQ(DateTimeToStr(T, FS), u"05.03.2024 14:07:09");
  // A time of exactly midnight is left out of the text.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), FS), u"05.03.2024");
  // The "mm" after "hh" stands for minutes, while the one between year and day stands for the
  // month.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:mm:ss.zzz", T, FS), u"2024-03-05 14:07:09.045");
  EXPECT_EQ(FormatDateTime(u"dddd d mmmm yy, h:nn am/pm", T, FS), u"Tuesday 5 March 24, 2:07 pm");
  EXPECT_EQ(FormatDateTime(u"'y' \"m\" yyyy", T, FS), u"y m 2024");
  TDateTime Now1 = Now();
  EXPECT_GT(Now1, EncodeDate(2020, 1, 1));
  TDateTime Parsed;
  EXPECT_TRUE(TryStrToDateTime(u"3/5/2024 2:07:09 PM", Parsed));
  // The parsed text has no milliseconds, so it falls 45 ms short of T. The tolerance is 50 ms
  // expressed in days.
  EXPECT_NEAR(Parsed, T, 1.0 / MSecsPerDay * 50);
  EXPECT_FALSE(TryStrToDate(u"13/45/2024", Parsed));
}

TEST(FileNames, BackslashSeparatedPaths) {
  EXPECT_EQ(ExtractFilePath(u"C:\\dir\\file.txt"), u"C:\\dir\\");
  EXPECT_EQ(ExtractFileDir(u"C:\\dir\\file.txt"), u"C:\\dir");
  // At the root the backslash stays, since "C:" alone does not name the root directory.
  EXPECT_EQ(ExtractFileDir(u"C:\\file.txt"), u"C:\\");
  EXPECT_EQ(ExtractFileName(u"C:\\dir\\file.txt"), u"file.txt");
  // The dot belongs to the directory name, so the file has no extension.
  EXPECT_EQ(ExtractFileExt(u"C:\\d.x\\file"), u"");
  // For a network path, the server and share together take the place of the drive.
  EXPECT_EQ(ExtractFileDrive(u"\\\\server\\share\\x"), u"\\\\server\\share");
  EXPECT_EQ(ChangeFileExt(u"a\\b.txt", u".bak"), u"a\\b.bak");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"C:\\x"), u"C:\\x\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"C:\\x\\"), u"C:\\x");
  EXPECT_EQ(ExpandFileName(u"C:\\a\\b\\..\\.\\c"), u"C:\\a\\c");
}

}  // namespace
