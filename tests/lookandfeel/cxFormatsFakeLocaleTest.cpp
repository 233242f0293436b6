// The locale readers and the controller's masks over the framework's fake
// locales (native only: there the fake answers the locale items).
#include "cxFormats.h"
#include "dxCalendarUtils.h"

#include <gtest/gtest.h>

namespace {
// Switches the process to a fake locale for one test, back to en-US after.
class TFakeLocaleScope {
 public:
  // The destructor goes to en-US and not to the locale that was active before, so these scopes
  // must not be nested.
  explicit TFakeLocaleScope(const String& AName) { SetLocale(MakeFakeLocale(AName)); }
  ~TFakeLocaleScope() { SetLocale(MakeFakeLocale(u"en-US")); }
};

// The three info objects serve the calculation only and are freed on return; the result is the
// masks alone.
TcxDateEditMasks Masks(bool ASmartInput) {
  TOwned<TcxDateTimeFormatInfo> Date(New<TcxDateTimeFormatInfo>()), Time(New<TcxDateTimeFormatInfo>()),
      DateTime(New<TcxDateTimeFormatInfo>());
  return cxCalculateDateEditMasks(Date.get(), Time.get(), DateTime.get(), ASmartInput);
}
}  // namespace

TEST(cxFormatsFakeLocale, ReadersOfEnUS) {
  TFakeLocaleScope Scope(u"en-US");
  EXPECT_EQ(cxGetLocalShortDateFormat(), u"M/d/yyyy");
  EXPECT_EQ(cxGetLocalLongTimeFormat(), u"h:mm:ss tt");
  EXPECT_EQ(cxGetLocalDateSeparator(), u'/');
  EXPECT_EQ(cxGetLocalTimeSeparator(), u':');
  EXPECT_EQ(cxGetLocalTimeAMString(), u"AM");
  EXPECT_EQ(dxGetLocalStartOfWeek(), dSunday);
  EXPECT_EQ(dxGetLocalFirstWeekOfYear(), fwyJan1);
  EXPECT_EQ(cxGetLocalCalendarID(), CAL_GREGORIAN);
  // The locale's own "tt" from the reader above comes out as "AMPM" here.
  EXPECT_EQ(cxGetFormatsLongTimeFormat(), u"h:mm:ss AMPM");
  const TFormatSettings S = cxGetLocalFormatSettings();
  EXPECT_EQ(S.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(S.LongTimeFormat, u"h:mm:ss tt");
  EXPECT_EQ(S.TimePMString, u"PM");
  EXPECT_EQ(S.ListSeparator, FormatSettings.ListSeparator);
  // Only those fields are read from the locale.
  EXPECT_EQ(S.CurrencyString, u"");
  // Fields that are not read keep their empty or zero value and do not fall back to
  // FormatSettings.
  EXPECT_EQ(S.DecimalSeparator, 0);
  EXPECT_EQ(S.CurrencyDecimals, 0);
  // The platform's date formatter is absent here.
  String Name = u"stale";
  // The output starts as "stale" to show that a failed call empties it.
  EXPECT_FALSE(cxGetDateFormat(EncodeDate(2024, 3, 5), Name, 0, u"MMMM"));
  EXPECT_EQ(Name, u"");
}

TEST(cxFormatsFakeLocale, MasksOfEnUS) {
  TFakeLocaleScope Scope(u"en-US");
  const TcxDateEditMasks M = Masks(false);
  // M/d/yyyy still gets two places each for month and day.
  EXPECT_EQ(M.DateEditMask, u"!99/99/9999;1; ");
  EXPECT_EQ(M.StandardDateTimeEditMask, u"!99/99/9999\\ 99:99:99\\ cc;1; ");
  EXPECT_EQ(M.MaskedDateTimeEditFormat, u"mm/dd/yyyy' 'hh:nn:ss' 'ampm");
  const String Tail = u"\\d\\d\\d\\d ' '((0?[1-9]|1[012])\\:[0-5]?\\d\\:[0-5]?\\d' '('AM'|'PM')?)?";
  // Guards the subtraction below, which would wrap around for a mask shorter than the tail.
  ASSERT_GE(M.RegExprDateTimeEditMask.size(), Tail.size());
  EXPECT_EQ(M.RegExprDateTimeEditMask.substr(M.RegExprDateTimeEditMask.size() - Tail.size()), Tail);
  // The short time has no seconds, and the AM/PM part is optional.
  EXPECT_EQ(RegExprCustomDateEditMask(u"t"), u"(0?[1-9]|1[012])\\:[0-5]?\\d' '('AM'|'PM')?");
}

TEST(cxFormatsFakeLocale, MasksOfTrTR) {
  TFakeLocaleScope Scope(u"tr-TR");
  EXPECT_EQ(cxGetLocalDateSeparator(), u'.');
  EXPECT_EQ(dxGetLocalStartOfWeek(), dMonday);
  const TcxDateEditMasks M = Masks(true);
  EXPECT_EQ(M.DateEditMask, u"!99\\.99\\.9999;1; ");
  EXPECT_EQ(M.StandardDateEditMask, M.DateEditMask);
  // The time here has no suffix, so the "cc" places of the en-US mask are absent.
  EXPECT_EQ(M.StandardDateTimeEditMask, u"!99\\.99\\.9999\\ 99:99:99;1; ");
  EXPECT_EQ(M.MaskedDateEditFormat, u"dd'.'mm'.'yyyy");
  EXPECT_EQ(M.MaskedDateTimeEditFormat, u"dd'.'mm'.'yyyy' 'hh:nn:ss");
  const String Date = u"([012]?[1-9]|[123]0|31)'.'((0?[1-9]|1[012])|('Oca'|'Şub'|'Mar'|'Nis'|'May'|'Haz'|'Tem'|"
                      u"'Ağu'|'Eyl'|'Eki'|'Kas'|'Ara'))'.'\\d\\d\\d\\d";
  // Smart input puts the plain mask in a first group and adds alternatives after it. The 4 extra
  // characters are the opening "(" and the ")|(" that follows.
  EXPECT_EQ(M.RegExprDateEditMask.substr(0, Date.size() + 4), u"(" + Date + u")|(");
  // The word is offered by the date-time mask only, as checked below.
  EXPECT_EQ(M.RegExprDateEditMask.find(u"'now'"), String::npos);
  const String DateTime = u"(" + Date + u" ' '(([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d)?)|(";
  EXPECT_EQ(M.RegExprDateTimeEditMask.substr(0, DateTime.size()), DateTime);
  EXPECT_NE(M.RegExprDateTimeEditMask.find(u"|'now')"), String::npos);
  EXPECT_EQ(GetDateEditFormat(true), u"dd.MM.yyyy");
  // Typed month names compare by the locale's rules.
  EXPECT_EQ(cxGetCalendar(CAL_GREGORIAN)->GetMonthNumber(2024, u"ŞUBAT"), 2);
  // Differs from the month's name in case only, like the all-capitals name above.
  EXPECT_EQ(cxGetCalendar(CAL_GREGORIAN)->GetMonthNumber(2024, u"eylül"), 9);
}

TEST(cxFormatsFakeLocale, FormatLettersIgnoreTurkishCase) {
  TFakeLocaleScope Scope(u"tr-TR");
  // 'i' is no format letter in any locale; 'd' upper-cases as ASCII.
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(u"dd 'gün' mmmm yyyy hh:nn:ss", Info.get());
  // The quoted word and the blanks on both sides form one item: dd, " gün ", mmmm, blank, yyyy,
  // blank, hh, colon, nn, colon and ss make 11.
  ASSERT_EQ(Info->ItemCount(), 11);
  EXPECT_EQ(Info->Items(0)->Data, u"DD");
  EXPECT_EQ(Info->Items(1)->Data, u" gün ");
  // Without an AM/PM suffix the hour is a 24-hour one.
  EXPECT_EQ(Info->Items(6)->Data, u"24HH");
}
