// The process-wide format controller under Wine: settings and time changes
// arriving at its window, listeners, the update lock, values the application
// assigns, and the readers under a Turkish thread locale.
#include "cxFormatsWin.h"
#include "dxCalendarUtils.h"

#include <gtest/gtest.h>

namespace {
// Drives the shared format controller by sending its window settings and time messages and by
// assigning values to it directly. The listeners count what they are told, and a TListeners object
// keeps them registered for the length of one test. Both the controller and FormatSettings outlast
// a test, so changes are undone by a recalculation, by clearing an Assigned flag or by setting the
// old value again.
class TListener : public IcxFormatControllerListener {
 public:
  void FormatChanged() override { ++Changes; }
  Integer Changes = 0;
};

// Registered through the first interface only, so the controller has to find the second one on the
// object itself.
class TTimeListener : public TListener, public IcxFormatControllerListener2 {
 public:
  void TimeChanged() override { ++TimeChanges; }
  Integer TimeChanges = 0;
};

// Registers listeners for one test and takes them out again.
class TListeners {
 public:
  explicit TListeners(std::initializer_list<IcxFormatControllerListener*> AListeners) : FList(AListeners) {
    for (auto* L : FList) cxFormatController()->AddListener(L);
  }
  // Also runs when an ASSERT leaves the test early. The listeners must be declared before this
  // object so that they still exist here. One listed twice is removed twice, so removing an absent
  // listener has to be accepted.
  ~TListeners() {
    for (auto* L : FList) cxFormatController()->RemoveListener(L);
  }

 private:
  std::vector<IcxFormatControllerListener*> FList;
};

// SendMessageW returns only after the window has handled the message, so the effects can be
// checked at once.
LRESULT SendSettingChange(const wchar_t* ASection) {
  return SendMessageW(cxFormatController()->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(ASection));
}
}  // namespace

TEST(cxFormatController, SettingChangeOfIntlRecalculatesOnce) {
  TcxFormatController* C = cxFormatController();
  TListener A, B;
  TListeners Scope{&A, &B, &A};  // the second A is ignored
  const String Locale = FormatSettings.ShortDateFormat;
  FormatSettings.ShortDateFormat = u"yyyy";
  // Recalculates from FormatSettings as it stands, without reading the locale again and without
  // telling the listeners.
  C->GetFormats();
  EXPECT_EQ(C->DateEditFormat(), u"yyyy");
  // Another section changes nothing.
  EXPECT_EQ(SendSettingChange(L"Policy"), 0);
  EXPECT_EQ(C->DateEditFormat(), u"yyyy");
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"yyyy");
  EXPECT_EQ(A.Changes + B.Changes, 0);
  // "intl" re-reads the locale, recalculates and tells each listener once.
  EXPECT_EQ(SendSettingChange(L"intl"), 0);
  EXPECT_EQ(FormatSettings.ShortDateFormat, Locale);
  EXPECT_EQ(C->DateEditFormat(), GetDateEditFormat(false));
  EXPECT_EQ(A.Changes, 1);
  EXPECT_EQ(B.Changes, 1);
}

TEST(cxFormatController, ApplicationSwitchOffKeepsTheSettings) {
  TListener A;
  TListeners Scope{&A};
  // With the switch off, neither the application's window nor the controller's may act on "intl".
  Application->SetUpdateFormatSettings(false);
  FormatSettings.ShortDateFormat = u"yyyy";
  SendMessageW(Application->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  SendSettingChange(L"intl");
  Application->SetUpdateFormatSettings(true);
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"yyyy");
  EXPECT_EQ(A.Changes, 0);
  // Clears up after the test: the settings are read from the locale again first, then the
  // controller recalculates from them.
  GetFormatSettings();
  cxFormatController()->GetFormats();
}

TEST(cxFormatController, TimeChangeReachesTheSecondInterfaceOnly) {
  TListener Plain;
  TTimeListener Timed;
  TListeners Scope{&Plain, &Timed};
  EXPECT_EQ(SendMessageW(cxFormatController()->Handle(), WM_TIMECHANGE, 0, 0), 0);
  EXPECT_EQ(Timed.TimeChanges, 1);
  EXPECT_EQ(Plain.Changes + Timed.Changes, 0);
}

TEST(cxFormatController, AssignedValuesSurviveRecalculation) {
  TcxFormatController* C = cxFormatController();
  TListener A;
  TListeners Scope{&A};
  const String Computed = C->StandardDateEditMask();
  C->SetStandardDateEditMask(u"!99.99;1; ");
  EXPECT_TRUE(C->AssignedStandardDateEditMask());
  EXPECT_EQ(A.Changes, 1);
  SendSettingChange(L"intl");
  EXPECT_EQ(C->StandardDateEditMask(), u"!99.99;1; ");
  // The assigned value replaces the standard mask only; the date mask is still the computed one.
  EXPECT_EQ(C->DateEditMask(), Computed);
  // Clearing the flag drops the assigned text and brings the computed mask back.
  C->SetAssignedStandardDateEditMask(false);
  EXPECT_EQ(C->StandardDateEditMask(), Computed);
  C->SetCurrencyFormat(u"0.0");
  C->FormatChanged();
  EXPECT_EQ(C->CurrencyFormat(), u"0.0");
  C->SetAssignedCurrencyFormat(false);
  EXPECT_EQ(C->CurrencyFormat(), cxGetCurrencyFormat());
}

TEST(cxFormatController, UpdateLockNotifiesOnceAtTheEnd) {
  TcxFormatController* C = cxFormatController();
  TListener A;
  TListeners Scope{&A};
  C->BeginUpdate();
  C->BeginUpdate();
  // Two changes under two nested locks: the inner EndUpdate stays silent, the outer one notifies
  // once. The second value also leaves the setting at the system's choice.
  C->SetFirstWeekOfYear(fwyFirstFourDays);
  C->SetFirstWeekOfYear(fwySystem);
  C->EndUpdate();
  EXPECT_EQ(A.Changes, 0);
  C->EndUpdate();
  EXPECT_EQ(A.Changes, 1);
  // The week start is the date utilities' own.
  const TDay Local = dxGetLocalStartOfWeek();
  // Picks a day that differs from the local one, so the assignment is a real change.
  const TDay Other = Local == dMonday ? dTuesday : dMonday;
  C->SetStartOfWeek(Other);
  EXPECT_EQ(dxGetStartOfWeek(), Other);
  EXPECT_EQ(A.Changes, 2);
  C->SetAssignedStartOfWeek(false);
  EXPECT_EQ(C->StartOfWeek(), Local);
}

TEST(cxFormatController, LumoraFormatsUseTheLibraryFormatter) {
  TcxFormatController* C = cxFormatController();
  EXPECT_TRUE(C->LocalIsGregorianCalendar());
  C->SetUseLumoraDateTimeFormats(true);
  String Text;
  const bool Ok = cxGetDateFormat(EncodeDate(2024, 3, 5), Text, 0, u"dd/mm/yyyy");
  EXPECT_EQ(cxGetFormatsLongTimeFormat(), FormatSettings.LongTimeFormat);
  // Switched off before the results are checked, as the controller is shared with other tests.
  C->SetUseLumoraDateTimeFormats(false);
  EXPECT_TRUE(Ok);
  EXPECT_EQ(Text, u"05/03/2024");
  // Without it the platform formats with its own letters.
  ASSERT_TRUE(cxGetDateFormat(EncodeDate(2024, 3, 5), Text, 0, u"yyyy-MM-dd"));
  EXPECT_EQ(Text, u"2024-03-05");
}

TEST(cxFormatController, TurkishThreadLocale) {
  const LCID Saved = GetThreadLocale();
  // Changes this thread's locale only. The two values are copied out and the old locale is set
  // back before anything is checked.
  ASSERT_TRUE(SetThreadLocale(0x041F));
  const Char Separator = cxGetLocalDateSeparator();
  const String ShortDate = cxGetLocalShortDateFormat();
  SetThreadLocale(Saved);
  EXPECT_EQ(Separator, u'.');
  TOwned<TcxDateTimeFormatInfo> Info(New<TcxDateTimeFormatInfo>());
  GetDateTimeFormatInfo(ShortDate, Info.get());
  EXPECT_EQ(InternalGetDateTimeEditStandardMask(Info.get(), dtmkDate), u"!99\\.99\\.9999;1; ") << UTF8Encode(ShortDate);
}
