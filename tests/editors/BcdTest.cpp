// Decimal numbers and SQL time stamps of the framework, and their variants.
#include "Framework.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixed settings let the tests write a point as the decimal separator whatever the machine's
// locale is. Values turned into text by other means need FormatSettings.DecimalSeparator instead.
const TFormatSettings Invariant = TFormatSettings::Invariant();

// A refused string is reported as a non-fatal failure and B is still returned, so a table loop
// goes on to its next case.
TBcd Bcd(const String& S) {
  TBcd B;
  EXPECT_TRUE(TryStrToBcd(S, B, Invariant)) << std::string(S.begin(), S.end());
  return B;
}

// Precision 0 in the general format sets no limit: the 40-digit case below comes back whole, while
// 12.50 still loses its trailing zero.
String Text(const TBcd& B, TFloatFormat F = ffGeneral, Integer Precision = 0, Integer Digits = 0) {
  return BcdToStrF(B, F, Precision, Digits, Invariant);
}

TEST(Bcd, ParseAndFormat) {
  struct TCase {
    const char16_t* Input;
    TFloatFormat Format;
    // Precision counts significant digits in the general format: 123456 at 2 gives 120000, and
    // 99.96 at 3 carries over to 100. Digits counts places after the point in the fixed format,
    // where halves round away from zero, so -2.345 at 2 gives -2.35.
    Integer Precision, Digits;
    const char16_t* Expected;
  } Cases[] = {
      {u"12.50", ffGeneral, 0, 0, u"12.5"},
      {u" +007 ", ffGeneral, 0, 0, u"7"},
      {u"-0.000", ffGeneral, 0, 0, u"0"},
      {u".5", ffGeneral, 0, 0, u"0.5"},
      {u"1E3", ffGeneral, 0, 0, u"1000"},
      {u"1.5e-2", ffGeneral, 0, 0, u"0.015"},
      {u"-123.456", ffGeneral, 3, 0, u"-123"},
      {u"0.0012345", ffGeneral, 3, 0, u"0.00123"},
      {u"99.96", ffGeneral, 3, 0, u"100"},
      {u"123456", ffGeneral, 2, 0, u"120000"},
      {u"2.345", ffFixed, 0, 2, u"2.35"},
      {u"-2.345", ffFixed, 0, 2, u"-2.35"},
      {u"9.999", ffFixed, 0, 2, u"10.00"},
      {u"-0.004", ffFixed, 0, 2, u"0.00"},
      {u"12", ffFixed, 0, 3, u"12.000"},
      {u"0.5", ffFixed, 0, 0, u"1"},
      {u"1234567890123456789012345678901234567890.123", ffGeneral, 0, 0,
       u"1234567890123456789012345678901234567890.123"},
  };
  // The message copies three code units, so an input needs at least two characters: ".5" just
  // reaches its terminating null.
  for (const TCase& C : Cases)
    EXPECT_EQ(Text(Bcd(C.Input), C.Format, C.Precision, C.Digits), C.Expected) << std::string(C.Input, C.Input + 3);

  // The locale's separator by default.
  TBcd B = StrToBcd(String(u"1") + FormatSettings.DecimalSeparator + u"25");
  EXPECT_EQ(BcdToStr(B), String(u"1") + FormatSettings.DecimalSeparator + u"25");
  EXPECT_EQ(BcdPrecision(B), 3);
  EXPECT_EQ(BcdScale(B), 2);
}

TEST(Bcd, RefusesMalformedAndOversizedText) {
  // Sixty-four digits are the most that a number holds; the cases below stand on both sides of
  // that limit.
  const String Digits64(64, u'9');
  const char16_t* const Bad[] = {u"", u"abc", u"1.2.3", u"--1", u"1e", u"1e+", u"+", u".", u"1 2", u"0x10"};
  TBcd B;
  for (const char16_t* S : Bad) EXPECT_FALSE(TryStrToBcd(S, B, Invariant)) << std::string(S, S + 1);
  EXPECT_FALSE(TryStrToBcd(Digits64 + u"9", B, Invariant));
  // A one and 64 zeros make 65 digits.
  EXPECT_FALSE(TryStrToBcd(u"1E64", B, Invariant));
  EXPECT_FALSE(TryStrToBcd(Digits64 + u".9", B, Invariant));  // rounds up to 65 digits
  // This exponent does not fit 32 bits, so it must be refused and not wrap to a small one.
  EXPECT_FALSE(TryStrToBcd(u"1E100000000000", B, Invariant));
  EXPECT_THROW(StrToBcd(u"x"), EConvertError);

  ASSERT_TRUE(TryStrToBcd(Digits64, B, Invariant));
  EXPECT_EQ(Text(B), Digits64);
  // Digits after the point beyond what fits are rounded off.
  ASSERT_TRUE(TryStrToBcd(u"0." + String(62, u'0') + u"15", B, Invariant));
  // The input has 64 decimals and 63 are kept, so the final 15 rounds to 2 in the last place.
  EXPECT_EQ(BcdScale(B), 63);
  EXPECT_EQ(Text(B), u"0." + String(62, u'0') + u"2");
  // A value too small to hold becomes zero and is not an error, unlike one that is too large.
  ASSERT_TRUE(TryStrToBcd(u"1E-1000", B, Invariant));
  EXPECT_EQ(Text(B), u"0");
  ASSERT_TRUE(TryStrToBcd(u"0E1000", B, Invariant));
  EXPECT_EQ(Text(B), u"0");
}

TEST(Bcd, CompareByValue) {
  struct TCase {
    const char16_t *A, *B;
    Integer Expected;
  } Cases[] = {
      {u"1.5", u"1.50", 0},    {u"-0", u"0", 0},       {u"-1", u"1", -1},  {u"10", u"9.99", 1},
      {u"-10", u"-9", -1},     {u"0.001", u"0.0001", 1}, {u"5", u"5.0001", -1}, {u"-5.0001", u"-5", -1},
      {u"100", u"099.5", 1},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(BcdCompare(Bcd(C.A), Bcd(C.B)), C.Expected) << &C - Cases;
    // Swapping the operands must flip the sign, which also runs each unequal pair through the
    // opposite branch.
    EXPECT_EQ(BcdCompare(Bcd(C.B), Bcd(C.A)), -C.Expected) << &C - Cases;
  }
}

TEST(Bcd, DoublesAndVariants) {
  // The double nearest to 0.1 is not exactly 0.1, so the conversion must give the short decimal
  // and not the full binary expansion.
  EXPECT_EQ(Text(DoubleToBcd(0.1)), u"0.1");
  EXPECT_EQ(Text(DoubleToBcd(-1.5e-7)), u"-0.00000015");
  EXPECT_EQ(BcdToDouble(Bcd(u"-2.75")), -2.75);
  EXPECT_THROW(DoubleToBcd(std::numeric_limits<double>::infinity()), EConvertError);

  const Variant V = VarFMTBcdCreate(Bcd(u"12.5"));
  EXPECT_EQ(VarType(V), VarFMTBcd());
  EXPECT_EQ(VarTypeAsText(VarType(V)), u"FMTBcd");
  EXPECT_EQ(V.AsDouble(), 12.5);
  EXPECT_EQ(V.AsString(), String(u"12") + FormatSettings.DecimalSeparator + u"5");
  EXPECT_TRUE(V == Variant(12.5));
  EXPECT_TRUE(V > Variant(12));
  EXPECT_TRUE(V < VarFMTBcdCreate(Bcd(u"12.51")));
  EXPECT_EQ(VarAsType(V, varInteger).AsInteger(), 12);

  // Currency counts ten-thousandths, so raw 12345 is 1.2345.
  EXPECT_EQ(BcdCompare(VarToBcd(Currency::FromRaw(12345)), Bcd(u"1.2345")), 0);
  // The largest UInt64 fits neither a signed 64-bit integer nor a double exactly, so a detour
  // through either would change it.
  EXPECT_EQ(BcdCompare(VarToBcd(UInt64(18446744073709551615ULL)), Bcd(u"18446744073709551615")), 0);
  EXPECT_EQ(BcdCompare(VarToBcd(Variant()), Bcd(u"0")), 0);
  const Variant FromText = VarAsType(String(u"3") + FormatSettings.DecimalSeparator + u"25", VarFMTBcd());
  EXPECT_EQ(BcdCompare(VarToBcd(FromText), Bcd(u"3.25")), 0);
  // Through a Variant the failure surfaces as EVariantError, where the direct conversions raise
  // EConvertError.
  EXPECT_THROW(VarAsType(Variant(u"x"), VarFMTBcd()), EVariantError);
  EXPECT_THROW(VarToBcd(Variant(std::numeric_limits<double>::infinity())), EVariantError);
}

TEST(Bcd, SQLTimeStamps) {
  const TDateTime D = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
  const TSQLTimeStamp T = DateTimeToSQLTimeStamp(D);
  EXPECT_EQ(T.Year, 2024);
  EXPECT_EQ(T.Month, 2);
  EXPECT_EQ(T.Day, 29);
  EXPECT_EQ(T.Hour, 13);
  EXPECT_EQ(T.Minute, 45);
  EXPECT_EQ(T.Second, 30);
  // Fractions holds milliseconds, which is why 1000 is refused further down.
  EXPECT_EQ(T.Fractions, 250u);
  EXPECT_NEAR(SQLTimeStampToDateTime(T), D, 1e-9);

  // Before the epoch the time still runs forward from midnight.
  const TDateTime Old = EncodeDate(1899, 12, 29) - EncodeTime(6, 0, 0, 0);
  // Day 0 is 30 December 1899, so Old is -1 - 0.25 = -1.25. The fraction counts forward from
  // midnight even on negative days, which makes this 06:00 on the 29th.
  EXPECT_NEAR(SQLTimeStampToDateTime(DateTimeToSQLTimeStamp(Old)), Old, 1e-9);
  // An all-zero stamp has no valid month or day, yet it converts to 0 and does not raise.
  EXPECT_EQ(SQLTimeStampToDateTime(TSQLTimeStamp{}), 0);

  TSQLTimeStamp Bad = T;
  Bad.Month = 13;
  EXPECT_THROW(SQLTimeStampToDateTime(Bad), EConvertError);
  Bad = T;
  Bad.Fractions = 1000;
  EXPECT_THROW(SQLTimeStampToDateTime(Bad), EConvertError);

  const Variant V = VarSQLTimeStampCreate(T);
  EXPECT_EQ(VarType(V), VarSQLTimeStamp());
  EXPECT_NEAR(V.AsDateTime(), D, 1e-9);
  // A stamp's text must match that of a date Variant for the same moment.
  EXPECT_EQ(V.AsString(), VarToStr(Variant::FromDateTime(SQLTimeStampToDateTime(T))));
  EXPECT_TRUE(V > Variant::FromDateTime(D - 1));
  const TSQLTimeStamp Back = VarToSQLTimeStamp(VarAsType(Variant::FromDateTime(D), VarSQLTimeStamp()));
  EXPECT_EQ(Back.Second, 30);
  EXPECT_THROW(VarToSQLTimeStamp(Variant(u"no date")), EVariantError);
}

}  // namespace
