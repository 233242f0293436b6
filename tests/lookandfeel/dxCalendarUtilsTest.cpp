// Calendar tables: the kinds and their eras, the calendar list, leap rules,
// month and year arithmetic, typed numbers and whole-range round trips of the
// lunar calendars.
#include "dxCalendarUtils.h"

#include <gtest/gtest.h>

namespace {
class TOtherCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TOtherCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return ID; }
  Cardinal ID = 0;
};

TDateTime D(Word Y, Word M, Word Day) { return EncodeDate(Y, M, Day); }

void ExpectDate(TDateTime AActual, Word Y, Word M, Word Day) {
  Word AY, AM, AD;
  DecodeDate(AActual, AY, AM, AD);
  EXPECT_EQ(AY * 10000 + AM * 100 + AD, Y * 10000 + M * 100 + Day);
}
}  // namespace

TEST(dxCalendarUtils, CalendarClassesAndList) {
  EXPECT_EQ(cxGetCalendarClass(13).Get(), TcxGregorianCalendarTable::StaticClass());
  EXPECT_EQ(cxGetCalendarClass(0).Get(), TcxGregorianCalendarTable::StaticClass());
  EXPECT_EQ(cxGetCalendarClass(8).Get(), TcxHebrewCalendarTable::StaticClass());
  for (Cardinal ID = 1; ID <= 12; ++ID) {
    const bool Gregorian = ID == 1 || ID == 2 || ID >= 9;
    EXPECT_EQ(cxIsGregorianCalendar(cxGetCalendar(ID)), Gregorian) << ID;
  }
  // Tables of the calendars without a class of their own answer 1; one that
  // reports such an identifier is not Gregorian.
  TOwned<TOtherCalendarTable> Other(New<TOtherCalendarTable>());
  for (Cardinal ID = 13; ID <= 23; ++ID) {
    Other->ID = ID;
    EXPECT_FALSE(cxIsGregorianCalendar(Other.get())) << ID;
  }
  TcxCustomCalendarTable* Japan = cxGetCalendar(CAL_JAPAN);
  EXPECT_EQ(cxGetCalendar(CAL_JAPAN), Japan);
  EXPECT_EQ(FindCalendarTable(CAL_JAPAN), Japan);
  EXPECT_EQ(Japan->CalendarID(), CAL_JAPAN);
  // Unknown identifiers are Gregorian tables that answer 1.
  EXPECT_EQ(cxGetCalendar(13)->CalendarID(), CAL_GREGORIAN);
  EXPECT_EQ(cxGetCalendar(CAL_GREGORIAN_ARABIC)->GetFirstWeekDay(), dSaturday);
  EXPECT_EQ(cxGetCalendar(CAL_GREGORIAN_ME_FRENCH)->GetFirstWeekDay(), dMonday);
  EXPECT_EQ(cxGetCalendar(CAL_HIJRI)->AlgorithmType(), catLunarCalendar);
  EXPECT_EQ(cxGetCalendar(CAL_HEBREW)->AlgorithmType(), catLunarSolarCalendar);
  // The list owns its tables: one freed by hand leaves the list first.
  TcxCustomCalendarTable* Thai = cxGetCalendar(CAL_THAI);
  TcxCustomCalendarTable* Own = New<TcxThaiCalendarTable>();
  EXPECT_EQ(FindCalendarTable(CAL_THAI), Thai);
  Own->Free();
  EXPECT_EQ(FindCalendarTable(CAL_THAI), Thai);
}

TEST(dxCalendarUtils, AbstractOperationsRaise) {
  TOwned<TcxCustomCalendarTable> T(New<TcxCustomCalendarTable>());
  EXPECT_THROW(T->GetCalendarID(), EAbstractError);
  EXPECT_THROW(T->ToDateTime(TcxDateTime{}), EAbstractError);
  EXPECT_THROW(T->IsValidDate(0), EAbstractError);
}

TEST(dxCalendarUtils, EraKinds) {
  TcxCustomCalendarTable* Japan = cxGetCalendar(CAL_JAPAN);
  ASSERT_EQ(Japan->Eras()->Count(), 4);
  EXPECT_EQ(Japan->DefaultEra(), Japan->Eras()->Items(3));
  struct {
    Cardinal ID;
    TDateTime Date;
    Integer Era;
    Cardinal Year;
  } const Cases[] = {
      {CAL_JAPAN, D(1989, 1, 7), 2, 64},  {CAL_JAPAN, D(1989, 1, 8), 3, 1},
      {CAL_JAPAN, D(1868, 9, 8), 0, 1},   {CAL_KOREA, D(2024, 3, 1), 0, 4357},
      {CAL_THAI, D(2024, 3, 1), 0, 2567}, {CAL_TAIWAN, D(2024, 3, 1), 0, 113},
  };
  for (const auto& C : Cases) {
    TcxCustomCalendarTable* T = cxGetCalendar(C.ID);
    const TcxDateTime R = T->FromDateTime(C.Date);
    EXPECT_EQ(R.Era, C.Era) << C.ID;
    EXPECT_EQ(R.Year, C.Year) << C.ID;
    EXPECT_EQ(T->ToDateTime(R), C.Date) << C.ID;
  }
  EXPECT_EQ(Japan->FromDateTime(D(1868, 9, 7)).Era, -1);
  // An invalid era date gives the first supported date.
  TcxDateTime Bad = Japan->FromDateTime(D(2000, 1, 1));
  Bad.Month = 13;
  EXPECT_EQ(Japan->ToDateTime(Bad), D(1868, 9, 8));
  EXPECT_EQ(cxGetCalendar(CAL_TAIWAN)->MinSupportedDate(), D(1912, 1, 1));
  EXPECT_EQ(cxGetCalendar(CAL_KOREA)->GetMaxSupportedYear(), 12332);
  // Era years convert to Gregorian ones for the leap rule: Heisei 12 is 2000.
  EXPECT_TRUE(Japan->IsLeapYear(3, 12));
  EXPECT_FALSE(Japan->IsLeapYear(3, 13));
}

TEST(dxCalendarUtils, LeapRulesAndLengths) {
  TcxCustomCalendarTable* Hijri = cxGetCalendar(CAL_HIJRI);
  TcxCustomCalendarTable* Hebrew = cxGetCalendar(CAL_HEBREW);
  TcxCustomCalendarTable* Greg = cxGetCalendar(CAL_GREGORIAN);
  EXPECT_TRUE(Hijri->IsLeapYear(15));
  EXPECT_FALSE(Hijri->IsLeapYear(16));
  EXPECT_EQ(Hijri->GetDaysInYear(15), 355u);
  EXPECT_EQ(Hijri->GetDaysInMonth(15, 12), 30u);
  EXPECT_EQ(Hijri->GetDaysInMonth(16, 12), 29u);
  EXPECT_TRUE(Hijri->IsLeapDay(15, 12, 30));
  EXPECT_TRUE(Hebrew->IsLeapYear(5784));
  EXPECT_EQ(Hebrew->GetDaysInYear(5784), 383u);
  EXPECT_EQ(Hebrew->GetMonthsInYear(5784), 13u);
  EXPECT_TRUE(Hebrew->IsLeapMonth(5784, 7));
  EXPECT_FALSE(Hebrew->IsLeapYear(6000));
  EXPECT_EQ(Hebrew->GetDaysInYear(6000), 0u);
  EXPECT_EQ(Hebrew->GetDaysInMonth(5785, 13), 0u);
  EXPECT_EQ(Hebrew->GetFullWeeksInYear(5784), 54u);
  const TcxDateTime H = Hebrew->FromDateTime(D(2024, 1, 1));
  EXPECT_EQ(H.Year, 5784u);
  EXPECT_EQ(H.Month, 4u);
  EXPECT_EQ(H.Day, 20u);
  // Dates past the Hebrew table convert its last day.
  const TcxDateTime Last = Hebrew->FromDateTime(D(2239, 9, 29));
  const TcxDateTime Beyond = Hebrew->FromDateTime(D(2300, 1, 1));
  EXPECT_EQ(Beyond.Year * 10000 + Beyond.Month * 100 + Beyond.Day, Last.Year * 10000 + Last.Month * 100 + Last.Day);
  EXPECT_EQ(Last.Year, 5999u);
  // The Hijri year 1 begins on 0622-07-18; the two supported days before it
  // are the last of the year before.
  struct {
    TDateTime Date;
    Cardinal Year, Month, Day;
  } const HijriDays[] = {
      {D(622, 7, 16), 0, 12, 28}, {D(622, 7, 18), 1, 1, 1}, {D(2024, 7, 7), 1446, 1, 1}, {D(9666, 4, 3), 9322, 4, 8}};
  for (const auto& H : HijriDays) {
    const TcxDateTime R = Hijri->FromDateTime(H.Date);
    EXPECT_EQ(R.Year * 10000 + R.Month * 100 + R.Day, H.Year * 10000 + H.Month * 100 + H.Day) << H.Date;
  }
  EXPECT_EQ(Greg->GetDaysInMonth(2024, 2), 29u);
  EXPECT_EQ(Greg->GetDaysInMonth(2023, 2), 28u);
  EXPECT_EQ(Greg->GetDaysInMonth(2023, 13), 31u);
  // 2026 starts on a Thursday, 2022 on a Saturday; 2016 is a leap year
  // starting on a Friday, 2020 one starting on a Wednesday.
  EXPECT_EQ(Greg->GetFullWeeksInYear(2026), 52u);
  EXPECT_EQ(Greg->GetFullWeeksInYear(2022), 53u);
  EXPECT_EQ(Greg->GetFullWeeksInYear(2016), 53u);
  EXPECT_EQ(Greg->GetFullWeeksInYear(2020), 52u);
  EXPECT_FALSE(Greg->IsValidYear(99));
  EXPECT_FALSE(Greg->IsValidDay(2023, 2, 29));
  EXPECT_THROW(Greg->ToDateTime(2023, 2, 30), EConvertError);
}

TEST(dxCalendarUtils, MonthsYearsAndDays) {
  TcxCustomCalendarTable* G = cxGetCalendar(CAL_GREGORIAN);
  ExpectDate(G->AddMonths(D(2024, 1, 31), 1), 2024, 2, 29);
  ExpectDate(G->AddMonths(D(2024, 1, 31), -13), 2022, 12, 31);
  ExpectDate(G->AddMonths(D(2024, 11, 15), 14), 2026, 1, 15);
  ExpectDate(G->AddYears(D(2024, 2, 29), 1), 2025, 2, 28);
  EXPECT_EQ(G->AddYears(D(2024, 2, 29), 9000), G->MinSupportedDate());
  EXPECT_EQ(G->AddMonths(D(9999, 12, 1), 1), G->MinSupportedDate());
  ExpectDate(G->AddWeeks(D(2024, 2, 26), 1), 2024, 3, 4);
  ExpectDate(G->GetLastDayOfMonth(D(2023, 2, 10)), 2023, 2, 28);
  ExpectDate(G->GetFirstDayOfWeek(D(2024, 3, 6)), 2024, 3, 3);
  ExpectDate(G->GetFirstDayOfWeek(D(2024, 3, 6), dMonday), 2024, 3, 4);
  EXPECT_EQ(G->GetDayOfYear(D(2024, 3, 1)), 61u);
  // Hebrew months run across the Gregorian year: Adar II 5784 plus a month.
  TcxCustomCalendarTable* H = cxGetCalendar(CAL_HEBREW);
  TcxDateTime Adar2 = H->FromDateTime(D(2024, 3, 20));
  EXPECT_EQ(Adar2.Month, 7u);
  EXPECT_EQ(H->FromDateTime(H->AddMonths(Adar2, 1)).Month, 8u);
  // Days move on the day part and keep the time, also before 1899-12-30.
  const TDateTime Morning = cxCombineDateTime(0, EncodeTime(6, 0, 0, 0));
  EXPECT_DOUBLE_EQ(G->AddDays(G->FromDateTime(Morning), -1), -1.25);
  EXPECT_DOUBLE_EQ(G->AddDays(G->FromDateTime(-1.25), 1), 0.25);
  // 1899-12-29 was a Friday: its week began on the 24th, at the same time.
  EXPECT_DOUBLE_EQ(G->GetFirstDayOfWeek(-1.25, dSunday), -6.25);
}

TEST(dxCalendarUtils, TypedNumbers) {
  TcxCustomCalendarTable* G = cxGetCalendar(CAL_GREGORIAN);
  // Without a locale maximum (natively, or a system without it) two-digit
  // years land in 1950-2049, which is also the usual locale maximum.
  struct {
    const char16_t* Text;
    Integer Year;
  } const Years[] = {{u"2024", 2024}, {u"30", 2030}, {u"50", 1950}, {u"49", 2049}, {u"0024", 24}};
  for (const auto& Y : Years) EXPECT_EQ(G->GetYearNumber(Y.Text), Y.Year) << String(Y.Text).size();
  EXPECT_EQ(G->GetDayNumber(u"17"), 17);
  EXPECT_EQ(G->GetMonthNumber(2024, u"march"), 3);
  EXPECT_EQ(G->GetMonthNumber(2024, u"SEP"), 9);
  EXPECT_EQ(G->GetMonthNumber(2024, u"11"), 11);
  EXPECT_THROW(G->GetDayNumber(u"x"), EConvertError);
  EXPECT_THROW(G->GetMonthNumber(2024, u"Marchy"), EConvertError);
  EXPECT_THROW(G->GetYearNumber(u""), EConvertError);
  // Hebrew letters in their single-byte codes: yod-dalet (14), tav-shin-pe-dalet (5784).
  TcxCustomCalendarTable* H = cxGetCalendar(CAL_HEBREW);
  EXPECT_EQ(H->GetDayNumber(String{Char(0xE9), Char(0xE3)}), 14);
  EXPECT_EQ(H->GetYearNumber(String{Char(0xFA), Char(0xF9), Char(0xF4), Char(0xE3)}), 5784);
  EXPECT_EQ(H->GetMonthNumber(5784, String{Char(0xE6)}), 7);
  EXPECT_EQ(H->GetDayNumber(u"9"), 9);
}

TEST(dxCalendarUtils, HebrewTableRows) {
  struct {
    Integer Year, First, Second;
  } const Rows[] = {{1583, 7, 3}, {1584, 17, 3}, {1585, 0, 4}, {2023, 8, 3}, {2024, 20, 4},
                    {2025, 1, 3}, {2234, 33, 3}, {2239, 24, 6}, {2240, 6, 1}};
  for (const auto& R : Rows) {
    EXPECT_EQ(cxHebrewTable()[R.Year - 1583][0], R.First) << R.Year;
    EXPECT_EQ(cxHebrewTable()[R.Year - 1583][1], R.Second) << R.Year;
  }
}

// Every supported day converts to the calendar and back, at midnight and,
// before 1899-12-30, at 06:00 too.
TEST(dxCalendarUtils, LunarRoundTrips) {
  const TDateTime SixAM = EncodeTime(6, 0, 0, 0);
  for (Cardinal ID : {CAL_HEBREW, CAL_HIJRI}) {
    TcxCustomCalendarTable* T = cxGetCalendar(ID);
    const Int64 First = Int64(T->MinSupportedDate()), Last = Int64(T->MaxSupportedDate());
    Int64 Failures = 0;
    for (Int64 Day = First; Day <= Last && Failures < 5; ++Day) {
      const TDateTime Date = double(Day);
      const TcxDateTime C = T->FromDateTime(Date);
      if (T->ToDateTime(C) != Date) {
        ADD_FAILURE() << ID << " day " << Day;
        ++Failures;
      }
      if (Day < 0) {
        const TDateTime Morning = cxCombineDateTime(Date, SixAM);
        const TcxDateTime M = T->FromDateTime(Morning);
        if (M.Day != C.Day || M.Month != C.Month || M.Year != C.Year || M.Hours != 6 ||
            T->ToDateTime(M) != Morning) {
          ADD_FAILURE() << ID << " morning of day " << Day;
          ++Failures;
        }
      }
    }
  }
}

TEST(dxCalendarUtils, LunarWeekNumbers) {
  TcxCustomCalendarTable* H = cxGetCalendar(CAL_HEBREW);
  const TcxDateTime NewYear = H->FromDateTime(H->ToDateTime(5785, 1, 1));
  EXPECT_EQ(H->GetWeekNumber(H->ToDateTime(NewYear), dMonday, fwyJan1), 1u);
  // Eight days later is the second week whatever week start is asked for.
  EXPECT_EQ(H->GetWeekNumber(H->ToDateTime(NewYear) + 8, dSaturday, fwyJan1), 2u);
  TcxCustomCalendarTable* Hijri = cxGetCalendar(CAL_HIJRI);
  EXPECT_EQ(Hijri->GetWeekNumber(Hijri->ToDateTime(1445, 1, 1), dSunday, fwyJan1), 1u);
}

TEST(dxCalendarUtils, LocalCalendarAndMonthNames) {
  EXPECT_TRUE(cxIsGregorianCalendar());
  EXPECT_TRUE(cxIsGregorianCalendar(cxGetLocalCalendar()));
  TcxCustomCalendarTable* G = cxGetCalendar(CAL_GREGORIAN);
  EXPECT_EQ(cxGetLocalMonthName(D(2024, 3, 5), G), u"March");
  EXPECT_EQ(cxGetLocalMonthName(2024, 12, G), u"December");
  EXPECT_EQ(cxGetLocalMonthName(2024, 13, G), u"");
}
