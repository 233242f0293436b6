/*
 * Checks a compiled edit mask from four sides: shaping typed text, reading its own syntax and tail
 * fields, turning display text into a value, and judging whether a text fits. The tests get their
 * masks from Mask(), because the calls under test work on what Compile left in the object. Format,
 * Format2 and the validity checks take the text by reference, so the tests hand them copies or
 * locals and compare what comes back.
 */
#include "cxStandardMask.h"

#include <gtest/gtest.h>

namespace {

// Failure messages go into a narrow stream, so the UTF-16 text is turned into UTF-8 first.
std::string MaskU8(const String& S) { return UTF8Encode(S); }

// The caller owns the result. A fresh object per mask keeps one table row from affecting the next.
TOwned<TcxStandardMask> Mask(const String& AMask) {
  TOwned<TcxStandardMask> M(New<TcxStandardMask>());
  M->Compile(AMask);
  return M;
}

// AText is taken by value because Format rewrites its argument in place; the table row stays
// intact for the failure message.
String Formatted(const String& AMask, String AText, bool AChangeCharCase = true, bool AMatch = true) {
  Mask(AMask)->Format(AText, AChangeCharCase, AMatch);
  return AText;
}

TEST(cxStandardMask, Format) {
  const Char TimeSep = FormatSettings.TimeSeparator;
  // A character sure to differ from the current time separator, so the 00:00 row proves that it is
  // replaced and not merely copied.
  const Char Other = TimeSep == u'.' ? u'-' : u'.';
  // With !000 the text fills from the right, so "12" gives "_12", while 000 turns "a12" into
  // "12_".
  struct TCase {
    String Mask, Text;
    bool ChangeCase, Match;
    String Expected;
  } Cases[] = {
      // A letter that fits nowhere is dropped.
      {u"000", u"a12", true, true, u"12_"},
      {u"!000", u"12", true, true, u"_12"},
      {u">LL<>ll", u"abcd", true, true, u"ABcd"},
      {u">LL<>ll", u"abcd", false, true, u"abcd"},
      {u"<LL", u"\u015eIx", true, true, u"\u015fi"},
      {u"00:00", String(u"12") + Other + u"34", true, true, String(u"12") + TimeSep + u"34"},
      {u"(000)", u"(1 3)", true, true, u"(1_3)"},
      {u"#0", u"-5", true, true, u"-5"},
      {u"\\L0", u"L5", true, true, u"L5"},
      // A raw value without literals fills only the positions to be typed.
      {u"(000)000;0;_", u"123456", true, false, u"(123)456"},
      {u"(000)000;0;_", u"(123)456", true, false, u"(123)456"},
      {u"000", u"", true, true, u"___"},
      {u"", u"abc", true, true, u""},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(Formatted(C.Mask, C.Text, C.ChangeCase, C.Match), C.Expected) << MaskU8(C.Mask) << " / " << MaskU8(C.Text);
}

TEST(cxStandardMask, SyntaxAndTails) {
  // Count is the number of compiled positions, literals included. An unknown tail stays mask text:
  // "00;x" has 4 positions, but "00;0" has 2 and switches Save off.
  struct TCase {
    const char16_t* Mask;
    Integer Count;
    bool Save;
    Char Blank;
    const char16_t* FullEmpty;
    const char16_t* Empty;
  } Cases[] = {
      {u"0\\", 1, true, u'_', u"_", u" "},
      {u"\\\\", 1, true, u'_', u"\\", u"\\"},
      {u"00;1", 2, true, u'_', u"__", u"  "},
      {u"00;0", 2, false, u'_', u"__", u"  "},
      {u"00;1;*", 2, true, u'*', u"**", u"  "},
      {u"00;0; ", 2, false, u' ', u"  ", u"  "},
      {u"00;x", 4, true, u'_', u"__;x", u"  ;x"},
      {u"0;1;", 4, true, u'_', u"_;1;", u" ;1;"},
      {u"a;b;0", 3, false, u'_', u"_;b", u" "},
      {u"(000)", 5, true, u'_', u"(___)", u"(   )"},
      {u"(000);0", 5, false, u'_', u"(___)", u"   "},
      {u"--;0", 2, false, u'_', u"--", u""},
      {u"!_ 9", 3, true, u'_', u"_ _", u"_  "},
      {u"<>Cc", 2, true, u'_', u"__", u"  "},
  };
  for (const TCase& C : Cases) {
    TOwned<TcxStandardMask> M = Mask(C.Mask);
    EXPECT_EQ(M->Count(), C.Count) << MaskU8(C.Mask);
    EXPECT_EQ(M->SaveLiteralCharacters(), C.Save) << MaskU8(C.Mask);
    EXPECT_EQ(M->Blank(), C.Blank) << MaskU8(C.Mask);
    EXPECT_EQ(M->GetFullEmptyString(), C.FullEmpty) << MaskU8(C.Mask);
    EXPECT_EQ(M->GetEmptyString(), C.Empty) << MaskU8(C.Mask);
    EXPECT_EQ(M->Mask(), C.Mask);
  }
  EXPECT_TRUE(Mask(u"!0")->Leading());
  EXPECT_FALSE(Mask(u"0!")->Leading());
  // Both characters stand for the current locale's separators, so the expected text is built from
  // FormatSettings.
  TOwned<TcxStandardMask> Separators = Mask(u"/:");
  EXPECT_EQ(Separators->GetFullEmptyString(), String(1, FormatSettings.DateSeparator) + FormatSettings.TimeSeparator);
  Separators->Clear();
  EXPECT_EQ(Separators->Count(), 0);
  EXPECT_EQ(Separators->Mask(), u"");
}

TEST(cxStandardMask, ValueText) {
  String S = u"(12_) 345";
  Mask(u"(000) 000;1;_")->Format2(S);
  EXPECT_EQ(S, u"(12 ) 345");
  S = u"(12_) 345";
  // Without saved literals the brackets and the mask's own space go; the space in "12 345" is the
  // unfilled third digit.
  Mask(u"(000) 000;0;_")->Format2(S);
  EXPECT_EQ(S, u"12 345");
  S = u"12";
  // A text shorter than the mask is not padded.
  Mask(u"0000")->Format2(S);
  EXPECT_EQ(S, u"12");
}

TEST(cxStandardMask, Validity) {
  struct TCase {
    const char16_t* Mask;
    String Text;
    bool Full, Valid;
    String After;  // the text as the checks leave it
  } Cases[] = {
      {u"09", u"_5", false, true, u"_5"},
      {u"09", u"5_", true, true, u"5_"},
      {u"09", u"5 ", true, true, u"5 "},
      {u"09", u"a5", false, false, u"a5"},
      {u"09", u"5", false, true, u"5"},
      {u"09", u"123", false, false, u"123"},
      {u"09", u"", false, true, u""},
      {u">LL", u"ab", true, true, u"AB"},
      {u"L\\-0", u"x-1", true, true, u"x-1"},
      {u"L\\-0", u"x+1", false, false, u"x+1"},
      {u"#", u"+", true, true, u"+"},
      {u"C", u"_", true, true, u"_"},
  };
  for (const TCase& C : Cases) {
    TOwned<TcxStandardMask> M = Mask(C.Mask);
    // Each check gets its own copy, since a check may rewrite the text: >LL turns "ab" into "AB".
    String Full = C.Text, Valid = C.Text;
    EXPECT_EQ(M->IsFullValid(Full), C.Full) << MaskU8(C.Mask) << " / " << MaskU8(C.Text);
    EXPECT_EQ(M->IsValid(Valid), C.Valid) << MaskU8(C.Mask) << " / " << MaskU8(C.Text);
    // After is compared for valid rows alone; for a refused text the table promises nothing about
    // what is left.
    if (C.Valid) {
      EXPECT_EQ(Valid, C.After) << MaskU8(C.Mask);
    }
  }
}

}  // namespace
