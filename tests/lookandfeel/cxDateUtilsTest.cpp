// Date utilities: the format-letter formatter, the smart-input mask, week
// numbers, day-of-week tables and the locale readers.
#include "cxDateUtils.h"
#include "cxLibraryStrs.h"

#include <gtest/gtest.h>

// The table pins the less obvious rules. A single m and mmm both give 03, and only mmmm gives the
// name; yyy gives two digits. A non-zero Separator replaces the one in the format, so yyyy-mm-dd
// with '.' gives 2024.03.05. Text before the first field or after the last is dropped, while 'of'
// between two fields stays.
TEST(cxDateUtils, DateToStrByFormat) {
  const TDateTime Date = EncodeDate(2024, 3, 5);  // a Tuesday
  struct {
    const char16_t* Format;
    Char Separator;
    const char16_t* Expected;
  } const Cases[] = {
      {u"dd/mm/yyyy", 0, u"05/03/2024"},
      {u"d.m.yy", 0, u"5.03.24"},
      {u"yyyy-mm-dd", u'.', u"2024.03.05"},
      {u"DD", 0, u"05"},
      {u"'on' d", 0, u"5"},
      {u"dddd", 0, u"Tuesday"},
      {u"ddd d mmmm", 0, u"Tue 5 March"},
      {u"mmm yyy", 0, u"03 24"},
      {u"d 'of' mmmm, yyyy.", 0, u"5 of March, 2024"},
      {u"xx d e--yyyy", 0, u"52024"},
      {u"", 0, u""},
      {u"hh:nn", 0, u""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(cxDateToStrByFormat(Date, C.Format, C.Separator), String(C.Expected)) << String(C.Format).size();
  // Years are cut to their last four digits and padded to four.
  EXPECT_EQ(cxDateToStrByFormat(EncodeDate(7, 1, 2), u"yyyy/yy", 0), u"0007/07");
}

TEST(cxDateUtils, SmartInputMask) {
  String Mask;
  // An existing mask becomes the first alternative, so an empty one leaves "()". The optional tail
  // takes a sign and one to four digits, as in today+7 or eom-1234.
  AddDateRegExprMaskSmartInput(Mask, false);
  EXPECT_EQ(Mask, u"()|('today'|'yesterday'|'tomorrow'|'Sunday'|'Monday'|'Tuesday'|'Wednesday'|'Thursday'|"
                  u"'Friday'|'Saturday'|'first'|'second'|'third'|'fourth'|'fifth'|'sixth'|'seventh'|'bom'|"
                  u"'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?");
  Mask = u"\\d";
  AddDateRegExprMaskSmartInput(Mask, true);
  EXPECT_EQ(Mask.substr(0, 16), u"(\\d)|('today'|'y");
  EXPECT_NE(Mask.find(u"|'eom'|'now')"), String::npos);
  EXPECT_EQ(scxDateEditSmartInput[deiNow], u"now");
  // A translated word with an apostrophe keeps it outside the quotes.
  cxSetResourceString(&cxSDateToday, u"it's");
  Mask.clear();
  AddDateRegExprMaskSmartInput(Mask, false);
  DestroyResStringLists();
  // The quoted run closes before the apostrophe, which is escaped on its own, and a new run opens
  // after it.
  EXPECT_EQ(Mask.substr(0, 15), u"()|('it'\\''s'|'");
}

TEST(cxDateUtils, WeekNumbers) {
  // The start of the week is global, and setting it also marks it as assigned. Both are saved so
  // that the end of the test can restore either state.
  const bool Assigned = dxGetAssignedStartOfWeek();
  const TDay Start = dxGetStartOfWeek();
  dxSetStartOfWeek(dMonday);
  // This Sunday-based week runs from 29 December to 4 January. Four of its days fall in 2025, just
  // enough to make it week 1.
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(2024, 12, 30), dSunday, fwyFirstFourDays), 1u);
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(2021, 1, 1), dSaturday, fwyFirstFourDays), 53u);
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(2021, 1, 1), dMonday, fwyJan1), 1u);
  // 1 January 2021 is a Friday, so the first full Monday week starts on the 4th. The 3rd still
  // counts in 2020, whose full weeks start on 6 January, which gives 52.
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(2021, 1, 4), dMonday, fwyFirstFullWeek), 1u);
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(2021, 1, 3), dMonday, fwyFirstFullWeek), 52u);
  EXPECT_EQ(dxGetStartDateOfWeek(EncodeDate(2024, 3, 10) + 0.5), EncodeDate(2024, 3, 4));
  EXPECT_EQ(dxDayOfWeekOffset(EncodeDate(2024, 3, 10)), 6);
  // Dates next to the ends of the calendar still give an answer.
  EXPECT_EQ(dxGetWeekNumber(EncodeDate(9999, 12, 31), dMonday, fwyJan1), 53u);
  dxSetStartOfWeek(Start);
  if (!Assigned) dxResetAssignedStartOfWeek();
}

TEST(cxDateUtils, DaysAndDates) {
  EXPECT_EQ(dxDateOf(NullDate), NullDate);
  // In a negative TDateTime the fraction still counts forward from midnight: -1.25 is day -1 at
  // 06:00. The date part is therefore -1, not -2, and combining -1 with 0.25 subtracts the time.
  EXPECT_EQ(dxDateOf(-1.25), -1);
  EXPECT_EQ(dxDateOf(45356.75), 45356);
  EXPECT_EQ(cxCombineDateTime(-1, 0.25), -1.25);
  EXPECT_EQ(cxCombineDateTime(3, 0.25), 3.25);
  // VCL days run from 1 for Sunday to 7, so slot 0 is filler that the loop skips. System days run
  // from 0 for Monday.
  const TDay VCL[8] = {dSunday, dSunday, dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday};
  for (Integer I = 1; I <= 7; ++I) EXPECT_EQ(dxDayOfWeekFromVCL(I), VCL[I]) << I;
  const TDay System[7] = {dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday, dSunday};
  for (Integer I = 0; I <= 6; ++I) EXPECT_EQ(dxDayOfWeekFromSystem(I), System[I]) << I;
  EXPECT_EQ(dxDayOfWeekFromSystem(6), dSunday);
  EXPECT_EQ(dxDayOfWeekFromVCL(1), dSunday);
  // Out-of-range numbers stay inside the week.
  EXPECT_LE(dxDayOfWeekFromVCL(0x7F), dSaturday);
  EXPECT_LE(dxDayOfWeekFromSystem(-1), dSaturday);
  EXPECT_EQ(dxDayOfWeek(EncodeDate(2024, 3, 5)), dTuesday);
  EXPECT_EQ(dxDayOfWeek(-1.25), dFriday);
}

TEST(cxDateUtils, StartOfWeekAssignment) {
  const bool Assigned = dxGetAssignedStartOfWeek();
  const TDay Start = dxGetStartOfWeek();
  dxSetStartOfWeek(dWednesday);
  EXPECT_TRUE(dxGetAssignedStartOfWeek());
  EXPECT_EQ(dxGetStartOfWeek(), dWednesday);
  dxResetAssignedStartOfWeek();
  EXPECT_EQ(dxGetStartOfWeek(), dxGetLocalStartOfWeek());
  // Nothing to do otherwise, since the reset above already left the start of the week unassigned.
  if (Assigned) dxSetStartOfWeek(Start);
}

TEST(cxDateUtils, DateFormatByPlatform) {
  // The platform formatter answers the date, or (natively) nothing at all.
  String Text = u"stale";
  // Text starts out stale to show that it is overwritten even when the call returns false.
  if (cxGetDateFormat(EncodeDate(2024, 3, 5), Text, 0, u"yyyy"))
    EXPECT_EQ(Text, u"2024");
  else
    EXPECT_EQ(Text, u"");
}
