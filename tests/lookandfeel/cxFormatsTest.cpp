// Locale formats: the date-time format parser, the standard and
// regular-expression masks with their zones, masked-edit formats, the
// currency format and the date edit format.
#include "cxFormats.h"

#include <gtest/gtest.h>

namespace {
// Checks the format parser, the masks, the currency formats and the settings facade, largely by
// comparing whole strings. Parse turns a format into a list of kind and text pairs, so an expected
// result can be written out as a vector. The mask tests fill one info object and pass it to the
// mask functions; parsing into it again replaces the earlier format. Tests that change the global
// FormatSettings hold a TSettingsScope, which puts the old settings back.
struct TItem {
  TcxDateTimeFormatItemKind Kind;
  String Data;
  bool operator==(const TItem&) const = default;
};

// Lets GoogleTest print readable items when a comparison fails. It is found through the namespace
// of TItem, so it has to stay in the same one.
std::ostream& operator<<(std::ostream& S, const TItem& I) {
  return S << Integer(I.Kind) << ':' << UTF8Encode(I.Data);
}

// The info object is freed on return, so kind and text are copied into the result.
std::vector<TItem> Parse(const String& AFormat) {
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(AFormat, Info.get());
  std::vector<TItem> R;
  for (Integer I = 0; I < Info->ItemCount(); ++I) R.push_back({Info->Items(I)->Kind, Info->Items(I)->Data});
  return R;
}

// Replaces the global format settings for one test.
class TSettingsScope {
 public:
  // Takes a full copy, so a test may change any field.
  TSettingsScope() : FSaved(FormatSettings) {}
  ~TSettingsScope() { FormatSettings = FSaved; }

 private:
  TFormatSettings FSaved;
};
}  // namespace

TEST(cxFormats, ParsesDateAndTimeFormats) {
  using V = std::vector<TItem>;
  // A dot is plain text, while "/" further down is parsed as the date separator.
  EXPECT_EQ(Parse(u"dd.MM.yyyy"),
            (V{{dtikDay, u"DD"}, {dtikString, u"."}, {dtikMonth, u"MM"}, {dtikString, u"."}, {dtikYear, u"YYYY"}}));
  // The "mm" after the hour comes out as minutes, and the suffix makes the hour a 12-hour one. The
  // next case shows that the suffix may also come first.
  EXPECT_EQ(Parse(cxConvertLocalTimeFormat(u"h:mm:ss tt")),
            (V{{dtikHour, u"12H"},
               {dtikTimeSeparator, u":"},
               {dtikMin, u"NN"},
               {dtikTimeSeparator, u":"},
               {dtikSec, u"SS"},
               {dtikString, u" "},
               {dtikTimeSuffix, u"AMPM"}}));
  EXPECT_EQ(Parse(cxConvertLocalTimeFormat(u"tt h:mm:ss")),
            (V{{dtikTimeSuffix, u"AMPM"},
               {dtikString, u" "},
               {dtikHour, u"12H"},
               {dtikTimeSeparator, u":"},
               {dtikMin, u"NN"},
               {dtikTimeSeparator, u":"},
               {dtikSec, u"SS"}}));
  EXPECT_EQ(Parse(u"yy/m/d"), (V{{dtikYear, u"YY"},
                                 {dtikDateSeparator, u"/"},
                                 {dtikMonth, u"M"},
                                 {dtikDateSeparator, u"/"},
                                 {dtikDay, u"D"}}));
  // A second year is ignored; the separator before it stays.
  EXPECT_EQ(Parse(u"yy/m/d/yyyy").size(), 6u);
  // The first year wins. The six items are yy, m, d and the three separators.
  EXPECT_EQ(Parse(u"yy/m/d/yyyy")[0].Data, u"YY");
  // Eras are refused and leave nothing behind.
  EXPECT_TRUE(Parse(u"dd.MM.yyyy gg").empty());
  // A suffix without an hour goes.
  EXPECT_EQ(Parse(u"AM/PM nn"), (V{{dtikString, u" "}, {dtikMin, u"NN"}}));
  // Quoted text joins the blanks beside it, as in "at " and " h ". The suffix keeps its own
  // spelling and turns hh into 12HH even though it comes last.
  EXPECT_EQ(Parse(u"'at' hh \"h\" a/p"),
            (V{{dtikString, u"at "}, {dtikHour, u"12HH"}, {dtikString, u" h "}, {dtikTimeSuffix, u"a/p"}}));
  // Letter runs are brought to known lengths: AAAA is read as a day name, zzzz is cut to three
  // letters and yyy becomes a four-digit year.
  EXPECT_EQ(Parse(u"AAAA, mmmm zzzz yyy"),
            (V{{dtikDay, u"DDDD"}, {dtikString, u", "}, {dtikMonth, u"MMMM"}, {dtikString, u" "},
               {dtikMSec, u"ZZZ"}, {dtikString, u" "}, {dtikYear, u"YYYY"}}));
  EXPECT_EQ(Parse(u"x"), (V{{dtikString, u"x"}}));
}

TEST(cxFormats, StandardMasksAndZones) {
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(u"dd.MM.yyyy", Info.get());
  EXPECT_EQ(InternalGetDateTimeEditStandardMask(Info.get(), dtmkDate), u"!99\\.99\\.9999;1; ");
  // Counts the places the user sees, 2 + 1 + 2 + 1 + 4 = 10; the backslashes of the mask are not
  // among them.
  EXPECT_EQ(GetDateTimeStandardMaskStringLength(Info.get()), 10);
  // Positions count from 1: day 1-2, dot 3, month 4-5, dot 6, year 7-10. So 0 and 11 lie outside
  // and find nothing, and each position inside a zone reports that zone's start and length.
  struct {
    Integer Pos;
    bool Found;
    TcxDateTimeFormatItemKind Kind;
    Integer Start, Length;
  } const Zones[] = {{0, false, dtikString, 0, 0}, {1, true, dtikDay, 1, 2},    {2, true, dtikDay, 1, 2},
                     {3, true, dtikString, 3, 1},  {7, true, dtikYear, 7, 4},   {10, true, dtikYear, 7, 4},
                     {11, false, dtikString, 0, 0}};
  for (const auto& Z : Zones) {
    TcxDateTimeFormatItemInfo Item;
    ASSERT_EQ(GetDateTimeFormatItemStandardMaskInfo(Info.get(), Z.Pos, Item), Z.Found) << Z.Pos;
    // When nothing is found the item's fields carry no result, so they are not compared.
    if (!Z.Found) continue;
    EXPECT_EQ(Item.Kind, Z.Kind) << Z.Pos;
    EXPECT_EQ(Item.ItemZoneStart, Z.Start) << Z.Pos;
    EXPECT_EQ(Item.ItemZoneLength, Z.Length) << Z.Pos;
  }
  GetDateTimeFormatInfo(u"MMM d, yy hh:nn:ss.zzz am/pm", Info.get());
  EXPECT_EQ(InternalGetDateTimeEditStandardMask(Info.get(), dtmkDateTime), u"!lll\\ 99\\,\\ 99\\ 99:99:99\\.\\ cc;1; ");
  // A time mask uses 0 for its time digits, which makes them required, where the date-time mask
  // has the optional 9.
  EXPECT_EQ(InternalGetDateTimeEditStandardMask(Info.get(), dtmkTime), u"lll\\ 99\\,\\ 99\\ 00:00:00\\.\\ cc;1;0");
  TcxDateTimeFormatItemInfo Suffix;
  // The text "lll 99, 99 99:99:99. cc" has the suffix at places 22 and 23, so this is its last
  // one.
  ASSERT_TRUE(GetDateTimeFormatItemStandardMaskInfo(Info.get(), 23, Suffix));
  EXPECT_EQ(Suffix.Kind, dtikTimeSuffix);
  EXPECT_EQ(Suffix.TimeSuffixKind, tskAMPM);
  EXPECT_EQ(InternalGetMaskedDateTimeEditFormat(Info.get()), u"mmm' 'dd', 'yy' 'hh:nn:ss'.'' 'am/pm")
      << "milliseconds leave no trace, the literals around them stay";
  Info->ClearFormatInfo();
  // An info object without items gives an empty mask and no zones.
  EXPECT_EQ(InternalGetDateTimeEditStandardMask(Info.get(), dtmkDate), u"");
  TcxDateTimeFormatItemInfo None;
  EXPECT_FALSE(GetDateTimeFormatItemStandardMaskInfo(Info.get(), 1, None));
}

TEST(cxFormats, RegularExpressionMasks) {
  TSettingsScope Scope;
  // The mask spells out month names, so they must not depend on the machine's locale.
  FormatSettings = TFormatSettings::Invariant();
  FormatSettings.DateSeparator = u'/';
  FormatSettings.TimeSeparator = u':';
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(u"dd.MM.yyyy", Info.get());
  const String Date = InternalGetDateTimeEditRegExprMask(Info.get(), dtmkDate);
  // The day pattern is 23 characters long and the quoted dot 3. It takes 1-9, 01-09, 11-19 and
  // 21-29 by its first part, 10, 20 and 30 by the second, and 31 by the last.
  EXPECT_EQ(Date.substr(0, 26), u"([012]?[1-9]|[123]0|31)'.'");
  EXPECT_EQ(Date, u"([012]?[1-9]|[123]0|31)'.'((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|"
                  u"'Sep'|'Oct'|'Nov'|'Dec'))'.'\\d\\d\\d\\d");
  GetDateTimeFormatInfo(u"yy/MMMM HH:mm:ss A/P", Info.get());
  // The blank between date and time stays at the start of the time mask, and the suffix is
  // optional.
  EXPECT_EQ(InternalGetDateTimeEditRegExprMask(Info.get(), dtmkTime),
            u"' '(0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '(A|P)?");
  const String Both = InternalGetDateTimeEditRegExprMask(Info.get(), dtmkDateTime);
  EXPECT_EQ(Both.substr(0, 35), u"\\d\\d\\/((0?[1-9]|1[012])|('January'|");
  EXPECT_NE(Both.find(u"'December'))' '(0?[1-9]"), String::npos);
  FormatSettings.DateSeparator = u' ';
  GetDateTimeFormatInfo(u"d/M", Info.get());
  // Position 23 is where the day pattern ends, so the separator begins here. A blank is quoted,
  // where "/" is escaped with a backslash.
  EXPECT_EQ(InternalGetDateTimeEditRegExprMask(Info.get(), dtmkDate).substr(23, 3), u"' '");
  // The format is not parsed again: the separator is read when the mask is built. With none set,
  // the month follows the day directly.
  FormatSettings.DateSeparator = 0;
  EXPECT_EQ(InternalGetDateTimeEditRegExprMask(Info.get(), dtmkDate).substr(23, 2), u"((");
  // A custom format with an hour renders its time too.
  EXPECT_EQ(RegExprCustomDateEditMask(u"hh:nn"), u"([01]?\\d|2[0-3])\\:[0-5]?\\d");
  EXPECT_EQ(RegExprCustomDateEditMask(u"yyyy"), u"\\d\\d\\d\\d");
}

TEST(cxFormats, CurrencyFormats) {
  // Indexed by the negative format number, 0 to 15; the loop below checks each against the same
  // positive format.
  const char16_t* const Negative[16] = {
      u"($,0.00)",  u"-$,0.00",  u"$-,0.00",  u"$,0.00-",  u"(,0.00$)",  u"-,0.00$",  u",0.00-$",   u",0.00$-",
      u"-,0.00 $", u"-$ ,0.00", u",0.00 $-", u"$ ,0.00-", u"$ -,0.00", u",0.00- $", u"($ ,0.00)", u"(,0.00 $)"};
  for (Integer N = 0; N < 16; ++N)
    EXPECT_EQ(cxCalculateCurrencyFormat(u"$", 2, 0, N), u"$,0.00;" + String(Negative[N])) << N;
  EXPECT_EQ(cxCalculateCurrencyFormat(u"$", 2, 0, 1), u"$,0.00;-$,0.00");
  // 16 is past the last negative format, so that part is empty, but the semicolon stays.
  EXPECT_EQ(cxCalculateCurrencyFormat(u"$", 2, 1, 16), u",0.00$;");
  // Without decimals the point of "0." stays, and both parts keep the blank before the sign.
  EXPECT_EQ(cxCalculateCurrencyFormat(u"Kč", 0, 3, 8), u",0. Kč;-,0. Kč");
  // The dot in the currency sign is quoted, as a bare one would be taken for the decimal point.
  EXPECT_EQ(cxCalculateCurrencyFormat(u"Rs.", 1, 2, 9), u"Rs'.' ,0.0;-Rs'.' ,0.0");
  // Positive formats run from 0 to 3; 4 leaves the first part empty.
  EXPECT_EQ(cxCalculateCurrencyFormat(u"$", 2, 4, 0), u";($,0.00)");
  // Needed only from here on: the calls above get their values as arguments, while
  // cxGetCurrencyFormat reads the global settings.
  TSettingsScope Scope;
  FormatSettings.CurrencyString = u"€";
  FormatSettings.CurrencyDecimals = 2;
  FormatSettings.CurrencyFormat = 3;
  FormatSettings.NegCurrFormat = 8;
  EXPECT_EQ(cxGetCurrencyFormat(), u",0.00 €;-,0.00 €");
}

TEST(cxFormats, DateEditFormat) {
  TSettingsScope Scope;
  struct {
    // Single day and month letters are doubled in both results. They differ only for the full
    // month name, which the masked one shortens to MMM.
    const char16_t* Short;
    const char16_t* Plain;
    const char16_t* Masked;
  } const Cases[] = {
      {u"M/d/yyyy", u"MM/dd/yyyy", u"MM/dd/yyyy"},
      {u"dd.MM.yyyy", u"dd.MM.yyyy", u"dd.MM.yyyy"},
      {u"d MMMM yyyy", u"dd MMMM yyyy", u"dd MMM yyyy"},
      {u"yyyy-M-d", u"yyyy-MM-dd", u"yyyy-MM-dd"},
  };
  for (const auto& C : Cases) {
    FormatSettings.ShortDateFormat = C.Short;
    EXPECT_EQ(GetDateEditFormat(false), String(C.Plain));
    EXPECT_EQ(GetDateEditFormat(true), String(C.Masked));
  }
}

TEST(cxFormats, FormatSettingsFacade) {
  TSettingsScope Scope;
  FormatSettings.DecimalSeparator = u',';
  // The array counts from 0 and the facade from 1, so entry 1 is read back as month 2.
  FormatSettings.LongMonthNames[1] = u"Şubat";
  EXPECT_EQ(TdxFormatSettings::GetDecimalSeparator(), u',');
  // The class and the dxFormatSettings object read the same global, so a change shows through both
  // at once.
  EXPECT_EQ(dxFormatSettings.DecimalSeparator(), u',');
  FormatSettings.CurrencyDecimals = 3;
  EXPECT_EQ(dxFormatSettings.CurrencyDecimals(), 3);
  EXPECT_EQ(TdxFormatSettings::GetLongMonthNames(2), u"Şubat");
  // Months outside 1 to 12 give an empty string, here 13 and below 0.
  EXPECT_EQ(TdxFormatSettings::GetLongMonthNames(13), u"");
  EXPECT_EQ(TdxFormatSettings::GetShortMonthNames(0), u"");
}
