/*
 * Translates between TDateTime values and the era, year, month and day of Gregorian, era-based,
 * Hijri and Hebrew calendars, and does date arithmetic in those terms. The base table builds its
 * arithmetic, first and last days and validity checks on a few virtual methods, and descendants
 * supply the conversions and the lengths of months and years. Adding months or years changes the
 * fields, repairs day and era, and returns through ToDateTime, clamped to the supported range.
 * Tables enter a shared list as they are created, and cxGetCalendar looks them up there by id, so
 * that list has to exist first.
 */
#include "dxCalendarUtils.h"

#include "cxFormats.h"
#include "dxCoreOS.h"

#include <algorithm>
#include <cmath>

namespace {
// The live tables, shared by the whole module. It is null before cxCreateCalendarList and again
// after cxFreeCalendarList, and a table created or destroyed while it is null simply does not
// touch it.
TdxFastObjectList* FCalendarList = nullptr;

constexpr Cardinal lcICalendarType = 0x1009;
constexpr Cardinal LocaleFirstWeekOfYear = 0x100D;

// Being marked noreturn lets the value-returning stubs below consist of this call alone, with no
// return statement.
[[noreturn]] void AbstractError() { throw EAbstractError(SAbstractError); }

// The fraction of a TDateTime is a positive time of day even when the number is negative: -1.25 is
// 1899-12-29 06:00, and |-1.25 - (-1)| gives 0.25.
TDateTime TimeOf(TDateTime ADate) { return std::fabs(ADate - std::trunc(ADate)); }

// Moves the day by ADays and keeps the time of day.
TDateTime ShiftDays(TDateTime ADate, Int64 ADays) {
  // Day and time are taken apart because plain addition breaks when the sign changes: -1.25 is
  // 06:00, but -1.25 + 2 = 0.75 would read as 18:00.
  return cxCombineDateTime(dxDateOf(ADate) + double(ADays), TimeOf(ADate));
}

// Orders date-times by day, then by time of day: before 1899-12-30 a later
// time of the same day is a smaller number.
bool EarlierThan(TDateTime A, TDateTime B) {
  const TDateTime DA = dxDateOf(A), DB = dxDateOf(B);
  return DA != DB ? DA < DB : TimeOf(A) < TimeOf(B);
}

// Narrowing to Word would wrap, so 65537 would turn into a valid-looking 1. The range is therefore
// checked before EncodeDate sees the number.
Word CheckedWord(Int64 AValue) {
  if (AValue < 0 || AValue > 0xFFFF) throw EConvertError(SDateEncodeError);
  return Word(AValue);
}

// A Gregorian date; an impossible one raises EConvertError.
TDateTime EncodeGregorian(Int64 AYear, Int64 AMonth, Int64 ADay) {
  return EncodeDate(CheckedWord(AYear), CheckedWord(AMonth), CheckedWord(ADay));
}

TDateTime EncodeGregorian(Int64 AYear, Int64 AMonth, Int64 ADay, const TcxDateTime& ATime) {
  return cxCombineDateTime(EncodeGregorian(AYear, AMonth, ADay),
                           EncodeTime(ATime.Hours, ATime.Minutes, ATime.Seconds, ATime.Milliseconds));
}

// The record's fields from a date-time value; Era is left as it is.
void SplitDateTime(TDateTime ADate, TcxDateTime& AResult, Word& AYear, Word& AMonth, Word& ADay) {
  Word H, N, S, MS;
  DecodeDate(ADate, AYear, AMonth, ADay);
  DecodeTime(ADate, H, N, S, MS);
  AResult.Hours = Byte(H);
  AResult.Minutes = Byte(N);
  AResult.Seconds = Byte(S);
  AResult.Milliseconds = MS;
}

// For calendars that work out the date themselves and need just the time fields; the Gregorian
// date is thrown away.
void CopyTime(TDateTime ADate, TcxDateTime& AResult) {
  Word Y, M, D;
  SplitDateTime(ADate, AResult, Y, M, D);
}

bool SameLocaleText(const String& A, const String& B) { return AnsiCompareText(A, B) == 0; }

TcxFirstWeekOfYear LocalFirstWeekRule() {
  // The locale's 0, 1 and 2 are the enum's values less one. Text that is no number counts as 0,
  // and a number outside that range gives fwyJan1.
  const Integer N = StrToIntDef(dxGetLocaleInfo(dxos::GetThreadLocale(), LocaleFirstWeekOfYear, u"0"), 0);
  return N >= 0 && N <= 2 ? TcxFirstWeekOfYear(N + 1) : fwyJan1;
}

// Week numbers of the lunar kinds: the table's own first week day decides.
Cardinal LunarWeekNumber(TcxCustomCalendarTable* ATable, const TcxDateTime& ADate, TcxFirstWeekOfYear ARule) {
  if (ARule == fwySystem) ARule = LocalFirstWeekRule();
  TcxDateTime First;
  First.Year = ADate.Year;
  First.Month = 1;
  First.Day = 1;
  // S is the start of the week holding the first day of the year, so it may still lie in the year
  // before. The rules below decide whether that week counts as week 1.
  TDateTime S = ATable->GetFirstDayOfWeek(ATable->ToDateTime(First));
  // A week that starts in the old year is not a full week of the new one, so counting begins a
  // week later.
  if (ARule == fwyFirstFullWeek && ATable->FromDateTime(S).Year < ADate.Year) S += 7;
  // S + 3 is the fourth day of the week. If it is still in the old year, at most three days belong
  // to the new year and the week is not counted.
  if (ARule == fwyFirstFourDays && ATable->FromDateTime(S + 3).Year < ADate.Year) S += 7;
  // Whole weeks since S, counted from 1: a day 10 days after S gives 10 / 7 + 1 = 2.
  Cardinal Week = Cardinal(Trunc(dxDateOf(ATable->ToDateTime(ADate)) - S) / 7 + 1);
  // The last week of the year may already be week 1 of the next. F is the start of the date's
  // week: under fwyJan1 it is enough that its last day, F + 6, falls in month 1, while under
  // fwyFirstFourDays the fourth day, F + 3, must.
  if (ADate.Month == ATable->GetMonthsInYear(ADate.Era, ADate.Year)) {
    const TDateTime F = ATable->ToDateTime(ATable->GetFirstDayOfWeek(ADate));
    if (ARule == fwyJan1 && ATable->FromDateTime(ShiftDays(F, 6)).Month == 1) Week = 1;
    if (ARule == fwyFirstFourDays && ATable->FromDateTime(ShiftDays(F, 3)).Month == 1) Week = 1;
  }
  return Week;
}

// --- Hebrew rules ------------------------------------------------------------
// Days from the calendar's epoch to the molad-based start of year AYear.
Int64 HebrewElapsedDays(Int64 AYear) {
  // Months that passed before the year began, at 235 months to 19 years: year 1 gives 1 / 19 = 0
  // and year 2 gives 236 / 19 = 12.
  const Int64 Months = (235 * AYear - 234) / 19;
  // Parts of a day, 25920 to the day. A month is 29 days and 13753 parts, and 12084 is the offset
  // at the epoch. For year 2 this gives 177120 parts, or 6 whole days on top of 29 * 12 = 348.
  const Int64 Parts = 12084 + 13753 * Months;
  Int64 Days = 29 * Months + Parts / 25920;
  // Day 0 is a Monday, and the test holds for remainders 2, 4 and 6 by 7, so a year never starts
  // on a Wednesday, Friday or Sunday. Year 2 lands on day 354, where 3 * 355 % 7 = 1, and moves to
  // 355.
  if ((3 * (Days + 1)) % 7 < 3) ++Days;
  return Days;
}

// The first day of AYear as a date-time value; the postponements keep year
// lengths within the six allowed ones.
TDateTime HebrewNewYear(Int64 AYear) {
  const Int64 Y0 = HebrewElapsedDays(AYear - 1), Y1 = HebrewElapsedDays(AYear), Y2 = HebrewElapsedDays(AYear + 1);
  Int64 Delay = 0;
  // A year of 356 days is too long, and starting it two days later makes it 354. If the year
  // before would have only 382 days, starting one day later gives that year 383.
  if (Y2 - Y1 == 356) Delay = 2;
  else if (Y1 - Y0 == 382) Delay = 1;
  // The first day of year 1 is day -2067021 here (7 October 3761 BC, Julian).
  return double(Y1 + Delay - 2067021);
}

// True for the years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle. For 5784, 7 * 5784 + 1
// leaves 0 by 19, so it is leap.
bool HebrewLeap(Int64 AYear) { return (7 * AYear + 1) % 19 < 7; }

// Computes the year table once, in its constructor. Column 0 of a row tells on which Hebrew day 1
// January of the Gregorian year falls, column 1 gives the type of the Hebrew year containing that
// day.
struct THebrewTableHolder {
  TcxHebrewTable Rows{};
  THebrewTableHolder() {
    for (Integer R = 0; R < 658; ++R) {
      const Integer G = cxHebrewFirstGregorianTableYear + R;
      const Int64 Y = G + cxHebrewYearOf1AD;
      const TDateTime Start = HebrewNewYear(Y);
      const Int64 Length = Int64(HebrewNewYear(Y + 1) - Start);
      const Integer Type = Integer(Length % 10) - 2;  // 353/383 → 1, 354/384 → 2, 355/385 → 3
      // Day of the year of 1 January, from 0; Tishri has 30 days, Heshvan 29
      // (30 in a perfect year), Kislev 30 (29 in a deficient year).
      Int64 Day = Int64(EncodeDate(Word(G), 1, 1) - Start) - 30 - (Type == hctyPerfect ? 30 : 29);
      // From here on Day counts within a month: first from the start of Kislev, then, once
      // Kislev's length is taken off, from the start of Tevet.
      const Int64 Kislev = Type == hctyDeficient ? 29 : 30;
      Integer Code;
      // Codes 1 to 29 are days of Tevet; 0 and 30 to 33 stand for days in Kislev or Shevat.
      // GetLunarMonthDay decodes them, so both places must change together. 1 January 2024 lies
      // 107 days after the start of 5784: less 30 and 29 that is 48, less Kislev's 29 it is 19, so
      // the code is 20, for 20 Tevet.
      if (Day < Kislev) Code = Day + 1 == 30 ? 30 : 33;  // 1 January falls on 29 or 30 Kislev
      else if ((Day -= Kislev) < 29) Code = Integer(Day + 1);
      else Code = Day == 29 ? 0 : Integer(Day - 29 + 30);  // 1, 2 or 3 Shevat
      Rows[R][0] = Code;
      // Types 1 to 3 are common years and 4 to 6 leap years. The same number picks the row in
      // cxHebrewLunarMonthLen.
      Rows[R][1] = Type + (HebrewLeap(Y) ? 3 : 0);
    }
  }
};
}  // namespace

// The table is built on the first call and shared by later ones, so a program that never uses the
// Hebrew calendar does not pay for it.
const TcxHebrewTable& cxHebrewTable() {
  static const THebrewTableHolder Holder;
  return Holder.Rows;
}

// Month lengths by year type (row) and month number (column), with months counted from Tishri. Row
// 0 and column 0 are zero, so an unknown year type yields length 0. Row 1 adds up to 353 days and
// row 5, a leap year with 13 months, to 384.
const Integer cxHebrewLunarMonthLen[7][14] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {0, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {0, 30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {0, 30, 29, 29, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
    {0, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
    {0, 30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
};

// --- TcxEra --------------------------------------------------------------------
void TcxEra::Create(Integer AEra, TDateTime AStartDate, Integer AYearOffset, Integer AMinEraYear,
                    Integer AMaxEraYear) {
  FEra = AEra;
  FStartDate = AStartDate;
  // The offset is what is added to a year of the era to get the Gregorian year: with 1988, year 6
  // is 1994.
  FYearOffset = AYearOffset;
  FMinEraYear = AMinEraYear;
  FMaxEraYear = AMaxEraYear;
}

// A null source or one of another class fails the cast and is left to the inherited method.
void TcxEra::Assign(TPersistent* Source) {
  if (auto* E = dynamic_cast<TcxEra*>(Source)) {
    FEra = E->FEra;
    FMaxEraYear = E->FMaxEraYear;
    FMinEraYear = E->FMinEraYear;
    FStartDate = E->FStartDate;
    FYearOffset = E->FYearOffset;
  } else {
    inherited::Assign(Source);
  }
}

void TcxEra::Published(TPropertyTable& P) {
  P.Property(u"Era", &TcxEra::Era, &TcxEra::SetEra);
  P.Property(u"MaxEraYear", &TcxEra::MaxEraYear, &TcxEra::SetMaxEraYear);
  P.Property(u"MinEraYear", &TcxEra::MinEraYear, &TcxEra::SetMinEraYear);
  P.Property(u"StartDate", &TcxEra::StartDate, &TcxEra::SetStartDate);
  P.Property(u"YearOffset", &TcxEra::YearOffset, &TcxEra::SetYearOffset);
}

// --- TcxCustomCalendarTable -----------------------------------------------------
void TcxCustomCalendarTable::Create() {
  FEras = New<TcxEras>(true);
  // A table registers itself only if the list already exists, which is why cxGetCalendar creates
  // the list before the table.
  if (FCalendarList) FCalendarList->Add(this);
}

void TcxCustomCalendarTable::Destroy() {
  // The list frees its tables when it goes; by then it is no longer reachable.
  if (FCalendarList) FCalendarList->Extract(this);
  if (FEras) {
    FEras->Clear();
    FreeAndNil(FEras);
  }
  inherited::Destroy();
}

void TcxCustomCalendarTable::AdjustYear(Cardinal& AYear, Integer& AEra) { AdjustYear(AYear, AEra, 1, 1); }

// Restates a year in the era that holds the given day, going through the Gregorian year. Year 65
// of the Japanese era at index 2 is 1925 + 65 = 1990; 1 March 1990 belongs to index 3, so the year
// becomes 1990 - 1988 = 2. Without a matching era AEra turns -1 and AYear stays as it was.
void TcxCustomCalendarTable::AdjustYear(Cardinal& AYear, Integer& AEra, Cardinal AMonth, Cardinal ADay) {
  Cardinal G = AYear;
  YearToGregorianYear(G, AEra);
  AEra = GetEra(Integer(G), Integer(AMonth), Integer(ADay));
  if (AEra >= 0) AYear = Cardinal(Int64(G) - FEras->Items(AEra)->YearOffset());
}

// The base class knows no calendar of its own: this method and the other stubs raise
// EAbstractError unless a descendant overrides them.
TcxCalendarAlgorithmType TcxCustomCalendarTable::GetCalendarAlgorithmType() { AbstractError(); }
Cardinal TcxCustomCalendarTable::GetCalendarID() { AbstractError(); }
TcxEra* TcxCustomCalendarTable::GetDefaultEra() { AbstractError(); }
TDateTime TcxCustomCalendarTable::GetMaxSupportedDate() { AbstractError(); }
TDateTime TcxCustomCalendarTable::GetMinSupportedDate() { AbstractError(); }
Integer TcxCustomCalendarTable::GetMaxSupportedYear() { AbstractError(); }
Integer TcxCustomCalendarTable::GetMinSupportedYear() { AbstractError(); }

// Clamps in place. The comparison goes through EarlierThan because limits such as the year 1583
// lie before 1899-12-30, where plain < would order times of the same day backwards.
void TcxCustomCalendarTable::CheckDateTime(TDateTime& ADateTime) {
  const TDateTime Min = GetMinSupportedDate(), Max = GetMaxSupportedDate();
  if (EarlierThan(ADateTime, Min)) ADateTime = Min;
  if (EarlierThan(Max, ADateTime)) ADateTime = Max;
}

TDateTime TcxCustomCalendarTable::AddDays(const TcxDateTime& ADate, Integer ACountDays) {
  TDateTime R = ShiftDays(ToDateTime(ADate), ACountDays);
  CheckDateTime(R);
  return R;
}

TDateTime TcxCustomCalendarTable::AddMonths(TDateTime ADate, Integer ACountMonths) {
  return AddMonths(FromDateTime(ADate), ACountMonths);
}

// Walks year by year instead of dividing by 12, since Hebrew years have 12 or 13 months. An
// invalid start date, or a target the calendar cannot hold, gives the minimum supported date, not
// an exception.
TDateTime TcxCustomCalendarTable::AddMonths(const TcxDateTime& ADate, Integer ACountMonths) {
  TDateTime Result;
  if (IsNotValid(ADate, Result)) return Result;
  TcxDateTime D = ADate;
  // Kept in 64 bits so that a large month count cannot overflow the sum.
  Int64 M = Int64(D.Month) + ACountMonths;
  Int64 Year = D.Year;
  // The direction is fixed once, before the walk. In a 12-month calendar, month 11 plus 15 is 26,
  // then 14, then 2 two years on; month 2 less 3 is -1, which becomes 11 of the year before.
  const bool Forward = M > Int64(GetMonthsInYear(D.Era, D.Year));
  // Years outside the calendar end the walk; the result is then invalid.
  while ((M > Int64(GetMonthsInYear(D.Era, Cardinal(Year))) || M <= 0) && Year > 0 && Year < 100000) {
    if (Forward) {
      M -= GetMonthsInYear(D.Era, Cardinal(Year));
      ++Year;
    } else {
      M += GetMonthsInYear(D.Era, Cardinal(Year - 1));
      --Year;
    }
    // A year without months would leave M unchanged, so going on could not bring it into range.
    if (GetMonthsInYear(D.Era, Cardinal(Year)) == 0) break;
  }
  if (M <= 0 || M > Int64(GetMonthsInYear(D.Era, Cardinal(Year)))) return GetMinSupportedDate();
  Cardinal NewYear = Cardinal(Year);
  const Cardinal NewMonth = Cardinal(M);
  // The day is cut to the target month first: 31 January 2024 plus one month becomes 29 February.
  // This has to come before AdjustYear, where an era lookup encodes the date and an impossible day
  // would raise EConvertError.
  if (!IsValidDay(D.Era, NewYear, NewMonth, D.Day)) D.Day = GetDaysInMonth(D.Era, NewYear, NewMonth);
  Integer Era = D.Era;
  AdjustYear(NewYear, Era, NewMonth, D.Day);
  D.Era = Era;
  D.Year = NewYear;
  D.Month = NewMonth;
  if (!IsValidDay(D.Era, D.Year, D.Month, D.Day)) return GetMinSupportedDate();
  Result = ToDateTime(D);
  CheckDateTime(Result);
  return Result;
}

TDateTime TcxCustomCalendarTable::AddYears(TDateTime ADate, Integer ACountYears) {
  return AddYears(FromDateTime(ADate), ACountYears);
}

// Keeps month and day where the target year has them. Like AddMonths, it answers with the minimum
// supported date when start or target year is invalid.
TDateTime TcxCustomCalendarTable::AddYears(const TcxDateTime& ADate, Integer ACountYears) {
  TDateTime Result;
  if (IsNotValid(ADate, Result)) return Result;
  TcxDateTime D = ADate;
  const Int64 Y = Int64(D.Year) + ACountYears;
  // Years are passed on as Integer in the era lookup, so larger values are turned away here.
  if (Y <= 0 || Y > 0x7FFFFFFF) return GetMinSupportedDate();
  Cardinal Year = Cardinal(Y);
  Integer Era = D.Era;
  // The first pass uses 1 January, because month and day may not exist in the target year yet.
  AdjustYear(Year, Era);
  if (!IsValidYear(Era, Year)) return GetMinSupportedDate();
  // Month 13 of a Hebrew leap year becomes month 12 in a common year. The day is checked
  // afterwards, since its limit depends on the month.
  if (!IsValidMonth(Era, Year, D.Month)) D.Month = GetMonthsInYear(Era, Year);
  if (!IsValidDay(Era, Year, D.Month, D.Day)) D.Day = GetDaysInMonth(Era, Year, D.Month);
  // The second pass uses the real month and day, as an era can begin within a year. In the
  // Japanese table 1 March of year 63 at index 2, plus one year, is year 64 after the first pass,
  // because 1 January 1989 is still in that era; 1 March 1989 is not, so it ends as year 1 at
  // index 3.
  AdjustYear(Year, Era, D.Month, D.Day);
  D.Era = Era;
  D.Year = Year;
  Result = ToDateTime(D);
  CheckDateTime(Result);
  return Result;
}

TDateTime TcxCustomCalendarTable::AddWeeks(TDateTime ADate, Integer ACountWeeks) {
  return AddWeeks(FromDateTime(ADate), ACountWeeks);
}

TDateTime TcxCustomCalendarTable::AddWeeks(const TcxDateTime& ADate, Integer ACountWeeks) {
  TDateTime R = AddDays(ADate, 7 * ACountWeeks);
  CheckDateTime(R);
  return R;
}

TcxDateTime TcxCustomCalendarTable::FromDateTime(TDateTime) { AbstractError(); }

// Year, month and day are Gregorian here and come back in this calendar's terms; the matching
// ToDateTime overloads take this calendar's own numbers.
TcxDateTime TcxCustomCalendarTable::FromDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return FromDateTime(AYear, AMonth, ADay, 0, 0, 0, 0);
}

TcxDateTime TcxCustomCalendarTable::FromDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay, Byte AHours,
                                                 Byte AMinutes, Byte ASeconds, Word AMilliseconds) {
  TcxDateTime T;
  T.Hours = AHours;
  T.Minutes = AMinutes;
  T.Seconds = ASeconds;
  T.Milliseconds = AMilliseconds;
  return FromDateTime(EncodeGregorian(AYear, AMonth, ADay, T));
}

Cardinal TcxCustomCalendarTable::GetDayOfYear(TDateTime ADate) { return GetDayOfYear(FromDateTime(ADate)); }

// The day plus the lengths of the months before it: in the Hijri calendar day 10 of month 3 is 30
// + 29 + 10 = 69. The bound of 13 keeps a wild month number from causing a long loop.
Cardinal TcxCustomCalendarTable::GetDayOfYear(const TcxDateTime& ADate) {
  Cardinal R = ADate.Day;
  for (Cardinal M = 1; M < ADate.Month && M <= 13; ++M) R += GetDaysInMonth(ADate.Year, M);
  return R;
}

// Overloads without an era pass -1, which YearToGregorianYear takes as the default era.
Cardinal TcxCustomCalendarTable::GetDaysInMonth(Cardinal AYear, Cardinal AMonth) {
  return GetDaysInMonth(-1, AYear, AMonth);
}
Cardinal TcxCustomCalendarTable::GetDaysInMonth(Integer, Cardinal, Cardinal) { AbstractError(); }
Cardinal TcxCustomCalendarTable::GetDaysInYear(Cardinal AYear) { return GetDaysInYear(-1, AYear); }
Cardinal TcxCustomCalendarTable::GetDaysInYear(Integer, Cardinal) { AbstractError(); }

Integer TcxCustomCalendarTable::GetEra(Integer AYear) { return GetEra(AYear, 1, 1); }

// Takes a Gregorian date and returns a position in FEras, not the era's own number; -1 means there
// are no eras or the date precedes them. The last era that has started wins, so the list must run
// from oldest to newest.
Integer TcxCustomCalendarTable::GetEra(Integer AYear, Integer AMonth, Integer ADay) {
  // This has to come before the encoding: calendars without eras also get here through AdjustYear,
  // with days such as Hebrew month 13 that no Gregorian date can express.
  if (FEras->Count() == 0) return -1;
  const TDateTime D = EncodeGregorian(AYear, AMonth, ADay);
  Integer Result = -1;
  for (Integer I = 0; I < FEras->Count(); ++I)
    if (FEras->Items(I)->StartDate() <= D) Result = I;
  return Result;
}

TDateTime TcxCustomCalendarTable::GetFirstDayOfWeek(TDateTime ADate) {
  return ToDateTime(GetFirstDayOfWeek(FromDateTime(ADate)));
}

// Goes back 0 to 6 days and keeps the time of day. Unlike the overload that uses the table's own
// first week day, it does not clamp the result.
TDateTime TcxCustomCalendarTable::GetFirstDayOfWeek(TDateTime ADate, TDay AStartDayOfWeek) {
  const Integer W = GetWeekDay(ADate);
  Integer Shift = Integer(AStartDayOfWeek) - W;
  // If the start day comes later in the week, the one wanted is in the week before: for a Sunday
  // (0) and a start on Monday (1) the shift is 1 - 7 = -6.
  if (W < Integer(AStartDayOfWeek)) Shift -= 7;
  return ShiftDays(ADate, Shift);
}

TcxDateTime TcxCustomCalendarTable::GetFirstDayOfWeek(const TcxDateTime& ADate) {
  // The same step back as above, with the calendar's own first week day; AddDays clamps the result
  // to the supported range.
  const Integer W = GetWeekDay(ADate), F = GetFirstWeekDay();
  return FromDateTime(AddDays(ADate, F - W - (W < F ? 7 : 0)));
}

TcxDateTime TcxCustomCalendarTable::GetFirstDayOfWeek(const TcxDateTime& ADate, TDay AStartDayOfWeek) {
  return FromDateTime(GetFirstDayOfWeek(ToDateTime(ADate), AStartDayOfWeek));
}

TDateTime TcxCustomCalendarTable::GetFirstDayOfMonth(TDateTime ADate) {
  return ToDateTime(GetFirstDayOfMonth(FromDateTime(ADate)));
}

TcxDateTime TcxCustomCalendarTable::GetFirstDayOfMonth(const TcxDateTime& ADate) {
  TcxDateTime R = ADate;
  R.Day = 1;
  return R;
}

TDateTime TcxCustomCalendarTable::GetFirstDayOfYear(TDateTime ADate) {
  return ToDateTime(GetFirstDayOfYear(FromDateTime(ADate)));
}

TcxDateTime TcxCustomCalendarTable::GetFirstDayOfYear(const TcxDateTime& ADate) {
  TcxDateTime R = ADate;
  R.Month = 1;
  R.Day = 1;
  return R;
}

TDay TcxCustomCalendarTable::GetFirstWeekDay() { AbstractError(); }
Cardinal TcxCustomCalendarTable::GetFullWeeksInYear(Cardinal) { AbstractError(); }

TDateTime TcxCustomCalendarTable::GetLastDayOfMonth(TDateTime ADate) {
  return ToDateTime(GetLastDayOfMonth(FromDateTime(ADate)));
}

TcxDateTime TcxCustomCalendarTable::GetLastDayOfMonth(const TcxDateTime& ADate) {
  TcxDateTime R = ADate;
  R.Day = GetDaysInMonth(R.Era, R.Year, R.Month);
  return R;
}

TDateTime TcxCustomCalendarTable::GetLastDayOfYear(TDateTime ADate) {
  return ToDateTime(GetLastDayOfYear(FromDateTime(ADate)));
}

TcxDateTime TcxCustomCalendarTable::GetLastDayOfYear(const TcxDateTime& ADate) {
  TcxDateTime R = ADate;
  // The month has to be set before the day, whose limit is looked up for R.Month.
  R.Month = GetMonthsInYear(R.Era, R.Year);
  R.Day = GetDaysInMonth(R.Era, R.Year, R.Month);
  return R;
}

Cardinal TcxCustomCalendarTable::GetMonthsInYear(Cardinal AYear) { return GetMonthsInYear(-1, AYear); }
Cardinal TcxCustomCalendarTable::GetMonthsInYear(Integer, Cardinal) { AbstractError(); }

Cardinal TcxCustomCalendarTable::GetYear(TDateTime ADate) { return FromDateTime(ADate).Year; }
Cardinal TcxCustomCalendarTable::GetYear(const TcxDate& ADate) { return ADate.Year; }
Cardinal TcxCustomCalendarTable::GetYear(const TcxDateTime& ADate) { return ADate.Year; }

// DayOfWeek counts from 1 for Sunday, TDay from 0, so the results run from 0 for Sunday to 6 for
// Saturday.
TDay TcxCustomCalendarTable::GetWeekDay(TDateTime ADate) { return TDay(DayOfWeek(ADate) - 1); }
TDay TcxCustomCalendarTable::GetWeekDay(const TcxDateTime& ADate) { return GetWeekDay(ToDateTime(ADate)); }

Cardinal TcxCustomCalendarTable::GetWeekNumber(TDateTime ADate, TDay AStartOfWeek,
                                               TcxFirstWeekOfYear AFirstWeekOfYear) {
  return GetWeekNumber(FromDateTime(ADate), AStartOfWeek, AFirstWeekOfYear);
}
Cardinal TcxCustomCalendarTable::GetWeekNumber(const TcxDateTime&, TDay, TcxFirstWeekOfYear) { AbstractError(); }

bool TcxCustomCalendarTable::IsLeapDay(Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsLeapDay(-1, AYear, AMonth, ADay);
}
bool TcxCustomCalendarTable::IsLeapDay(Integer, Cardinal, Cardinal, Cardinal) { AbstractError(); }
bool TcxCustomCalendarTable::IsLeapMonth(Cardinal AYear, Cardinal AMonth) { return IsLeapMonth(-1, AYear, AMonth); }
bool TcxCustomCalendarTable::IsLeapMonth(Integer, Cardinal, Cardinal) { AbstractError(); }
bool TcxCustomCalendarTable::IsLeapYear(Cardinal AYear) { return IsLeapYear(-1, AYear); }
bool TcxCustomCalendarTable::IsLeapYear(Integer, Cardinal) { AbstractError(); }

bool TcxCustomCalendarTable::IsValidYear(Cardinal AYear) { return IsValidYear(-1, AYear); }

// The era is ignored here. Both sides are widened to Int64 because comparing a signed limit with
// an unsigned year would turn a negative limit into a huge number.
bool TcxCustomCalendarTable::IsValidYear(Integer, Cardinal AYear) {
  return Int64(GetMinSupportedYear()) <= Int64(AYear) && Int64(AYear) <= Int64(GetMaxSupportedYear());
}

bool TcxCustomCalendarTable::IsValidMonth(Cardinal AYear, Cardinal AMonth) { return IsValidMonth(-1, AYear, AMonth); }

// The year is tested first, so the number of months is asked only for a year within range. An
// implementation of GetMonthsInYear must not call back into this method.
bool TcxCustomCalendarTable::IsValidMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  return IsValidYear(AEra, AYear) && AMonth != 0 && AMonth <= GetMonthsInYear(AEra, AYear);
}

bool TcxCustomCalendarTable::IsValidDay(Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsValidDay(-1, AYear, AMonth, ADay);
}

// Year and month are settled before the day limit is looked up. Hebrew GetDaysInMonth calls
// IsValidMonth itself, so IsValidMonth must never come to depend on month lengths, or the two
// would recurse.
bool TcxCustomCalendarTable::IsValidDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsValidMonth(AEra, AYear, AMonth) && ADay != 0 && ADay <= GetDaysInMonth(AEra, AYear, AMonth);
}

bool TcxCustomCalendarTable::IsValidDate(TDateTime ADate) {
  const TcxDateTime D = FromDateTime(ADate);
  return IsValidDay(-1, D.Year, D.Month, D.Day);
}

TDateTime TcxCustomCalendarTable::ToDateTime(const TcxDate& ADate) {
  TcxDateTime D;
  D.Era = ADate.Era;
  D.Year = ADate.Year;
  D.Month = ADate.Month;
  D.Day = ADate.Day;
  return ToDateTime(D);
}

// The numbers are in this calendar's own count, unlike those of the FromDateTime overloads.
TDateTime TcxCustomCalendarTable::ToDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return ToDateTime(AYear, AMonth, ADay, 0, 0, 0, 0);
}

TDateTime TcxCustomCalendarTable::ToDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay, Byte AHours,
                                             Byte AMinutes, Byte ASeconds, Word AMilliseconds) {
  TcxDateTime D;
  D.Year = AYear;
  D.Month = AMonth;
  D.Day = ADay;
  D.Hours = AHours;
  D.Minutes = AMinutes;
  D.Seconds = ASeconds;
  D.Milliseconds = AMilliseconds;
  return ToDateTime(D);
}

TDateTime TcxCustomCalendarTable::ToDateTime(const TcxDateTime&) { AbstractError(); }

Integer TcxCustomCalendarTable::GetDayNumber(const String& S) { return StrToInt(S); }

// Accepts the long or short month name, ignoring case, and otherwise a number; text that is
// neither raises EConvertError from StrToInt. The year does not matter here, but descendants need
// it because their month names depend on it.
Integer TcxCustomCalendarTable::GetMonthNumber(Integer, const String& S) {
  for (Integer I = 1; I <= 12; ++I)
    if (SameLocaleText(FormatSettings.LongMonthNames[I - 1], S) ||
        SameLocaleText(FormatSettings.ShortMonthNames[I - 1], S))
      return I;
  return StrToInt(S);
}

Integer TcxCustomCalendarTable::GetYearNumber(const String& S) {
  const Integer N = StrToInt(S);
  // Only one or two characters are read as a short year, so "0050" stays the year 50.
  if (S.size() > 2) return N;
  Cardinal Max = 0;
  if (cxGetCalendarInfo(dxos::GetThreadLocale(), GetCalendarID(), CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER,
                        nullptr, 0, &Max) == 0)
    Max = 0;
  // Without the locale's maximum two-digit years land in 1950-2049.
  if (Max == 0) Max = 2049;
  // Puts the year into the century of Max and steps back one if it would pass Max. With 2049, "49"
  // gives 2049, while "50" gives 2050 and then 1950.
  Integer Result = N + 100 * Integer(Max / 100);
  if (Integer(Max % 100) < N) Result -= 100;
  return Result;
}

// AResult is set only when the date is invalid, so a caller can return it at once; for a valid
// date it is left untouched.
bool TcxCustomCalendarTable::IsNotValid(const TcxDateTime& ADate, TDateTime& AResult) {
  if (!IsValidDay(ADate.Era, ADate.Year, ADate.Month, ADate.Day)) {
    AResult = GetMinSupportedDate();
    return true;
  }
  return false;
}

// Adds the era's offset in place. -1 means the default era, if there is one, and an index outside
// the list leaves the year alone. The sum is signed because offsets may be negative: 2567 with
// -543 is 2024.
void TcxCustomCalendarTable::YearToGregorianYear(Cardinal& AYear, Integer AEra) {
  if (AEra == -1) {
    if (TcxEra* E = GetDefaultEra()) AYear = Cardinal(Int64(AYear) + E->YearOffset());
  } else if (AEra >= 0 && AEra < FEras->Count()) {
    AYear = Cardinal(Int64(AYear) + FEras->Items(AEra)->YearOffset());
  }
}

// --- Gregorian --------------------------------------------------------------------
void TcxGregorianCalendarTable::Create() {
  inherited::Create();
  // Offset 0 makes era -1 neutral: a year without an era passes through YearToGregorianYear
  // unchanged.
  FDefaultEra = New<TcxEra>(-1, NullDate, 0, 1, 9999);
}

void TcxGregorianCalendarTable::Destroy() {
  // The default era is never added to FEras, so clearing that list does not free it.
  FreeAndNil(FDefaultEra);
  inherited::Destroy();
}

TDateTime TcxGregorianCalendarTable::GetMaxSupportedDate() {
  // The time part makes the last day count in full; without it CheckDateTime would cut any later
  // time on that day back to midnight.
  return EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999);
}

TDateTime TcxGregorianCalendarTable::GetMinSupportedDate() { return EncodeDate(100, 1, 1); }

TcxDateTime TcxGregorianCalendarTable::FromDateTime(TDateTime ADate) {
  TcxDateTime R;
  Word Y, M, D;
  SplitDateTime(ADate, R, Y, M, D);
  R.Year = Y;
  R.Month = M;
  R.Day = D;
  return R;
}

// Out-of-range months fall under the default and get 31, so callers that cannot trust the month go
// through IsValidMonth first.
Cardinal TcxGregorianCalendarTable::GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  switch (AMonth) {
    case 2: return IsLeapYear(AEra, AYear) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

Cardinal TcxGregorianCalendarTable::GetDaysInYear(Integer AEra, Cardinal AYear) {
  return IsLeapYear(AEra, AYear) ? 366 : 365;
}

// D is how many days 1 January lies into its week, 0 to 6. The result equals the days of the year
// plus D, divided by 7 and rounded down: 365 + 6 and 366 + 5 both make 371, exactly 53 weeks, and
// smaller sums give 52.
Cardinal TcxGregorianCalendarTable::GetFullWeeksInYear(Cardinal AYear) {
  Integer D = Integer(GetWeekDay(ToDateTime(AYear, 1, 1))) - Integer(GetFirstWeekDay());
  if (D < 0) D += 7;
  return (IsLeapYear(AYear) && D >= 5) || D >= 6 ? 53 : 52;
}

Cardinal TcxGregorianCalendarTable::GetWeekNumber(const TcxDateTime& ADate, TDay AStartOfWeek,
                                                  TcxFirstWeekOfYear AFirstWeekOfYear) {
  return dxGetWeekNumber(ToDateTime(ADate), AStartOfWeek, AFirstWeekOfYear);
}

bool TcxGregorianCalendarTable::IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsLeapMonth(AEra, AYear, AMonth) && ADay == 29;
}

bool TcxGregorianCalendarTable::IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  return IsLeapYear(AEra, AYear) && AMonth == 2;
}

bool TcxGregorianCalendarTable::IsLeapYear(Integer AEra, Cardinal AYear) {
  // The leap rule holds for Gregorian years only, so an era year is converted first: 2567 is not
  // divisible by 4, but with offset -543 it is 2024, a leap year.
  YearToGregorianYear(AYear, AEra);
  return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0);
}

// There is no validity check here: an impossible date raises EConvertError, where the Japanese and
// Hebrew versions return their minimum supported date.
TDateTime TcxGregorianCalendarTable::ToDateTime(const TcxDateTime& ADateTime) {
  return EncodeGregorian(ADateTime.Year, ADateTime.Month, ADateTime.Day, ADateTime);
}

// --- Era kinds ----------------------------------------------------------------------
void TcxJapaneseCalendarTable::Create() {
  // The inherited Create must run first, as it makes the FEras list that FillEras fills.
  inherited::Create();
  FillEras();
}

// The order from oldest to newest is what GetEra relies on. An offset is the starting year less
// one, so 1989 is year 1 with 1988. Neighbouring eras share a Gregorian year: 1989 is also 1925 +
// 64, and only the start date tells which era a day belongs to.
void TcxJapaneseCalendarTable::FillEras() {
  FEras->Add(New<TcxEra>(1, EncodeDate(1868, 9, 8), 1867, 1, 45));
  FEras->Add(New<TcxEra>(2, EncodeDate(1912, 7, 30), 1911, 1, 15));
  FEras->Add(New<TcxEra>(3, EncodeDate(1926, 12, 25), 1925, 1, 64));
  FEras->Add(New<TcxEra>(4, EncodeDate(1989, 1, 8), 1988, 1, 8011));
}

void TcxTaiwanCalendarTable::FillEras() { FEras->Add(New<TcxEra>(1, EncodeDate(1912, 1, 1), 1911, 1, 8088)); }

// A negative offset means the count began before the Gregorian year 1, which is here 1 + 2333 =
// 2334; 9999 is 12332.
void TcxKoreanCalendarTable::FillEras() { FEras->Add(New<TcxEra>(0, EncodeDate(1, 1, 1), -2333, 2334, 12332)); }

void TcxThaiCalendarTable::FillEras() { FEras->Add(New<TcxEra>(0, EncodeDate(1, 1, 1), -543, 544, 10542)); }

TDateTime TcxJapaneseCalendarTable::GetMaxSupportedDate() { return EncodeDate(9999, 12, 31); }

TDateTime TcxJapaneseCalendarTable::GetMinSupportedDate() { return EncodeDate(1868, 9, 8); }

TcxDateTime TcxJapaneseCalendarTable::FromDateTime(TDateTime ADate) {
  TcxDateTime R;
  Word Y, M, D;
  SplitDateTime(ADate, R, Y, M, D);
  R.Era = GetEra(Y, M, D);
  // A day before the first era has index -1, and its year is counted with the default era's
  // offset.
  const Integer Offset = R.Era >= 0 ? FEras->Items(R.Era)->YearOffset() : GetDefaultEra()->YearOffset();
  R.Year = Cardinal(Int64(Y) - Offset);
  R.Month = M;
  R.Day = D;
  return R;
}

// Only the year differs from the Gregorian date; month and day are passed on as they are. The
// fields are checked first, so an invalid date gives the minimum supported date.
TDateTime TcxJapaneseCalendarTable::ToDateTime(const TcxDateTime& ADateTime) {
  TDateTime Result;
  if (IsNotValid(ADateTime, Result)) return Result;
  Cardinal Year = ADateTime.Year;
  YearToGregorianYear(Year, ADateTime.Era);
  return EncodeGregorian(Year, ADateTime.Month, ADateTime.Day, ADateTime);
}

// --- Hijri --------------------------------------------------------------------------
namespace {
// Bit n of the mask is set if year n of the 30-year cycle is leap: 2, 5, 7, 10, 13, 15, 18, 21,
// 24, 26 and 29. Adding 30 after the first remainder keeps the shift between 0 and 29 for negative
// years too.
bool HijriLeap(Int64 AYear) { return ((0x2524A4A4u >> (((AYear % 30) + 30) % 30)) & 1) != 0; }

// Leap years among cycle years 1 to AYears mod 30.
Int64 HijriLeapsInCycle(Int64 AYears) {
  Int64 N = 0;
  for (Int64 I = 1; I <= AYears % 30; ++I) N += HijriLeap(I);
  return N;
}

// Days from 0001-01-01 to the day before the Hijri year AYears + 1 begins.
Int64 HijriYearStart(Int64 AYears) { return 227013 + 354 * AYears + 11 * (AYears / 30) + HijriLeapsInCycle(AYears); }

const TDateTime HijriBase = -693593;  // 0001-01-01
}  // namespace

void TcxHijriCalendarTable::Create() {
  inherited::Create();
  FDefaultEra = New<TcxEra>(-1, NullDate, 0, 1, 9999);
}

void TcxHijriCalendarTable::Destroy() {
  FreeAndNil(FDefaultEra);
  inherited::Destroy();
}

TDateTime TcxHijriCalendarTable::GetMaxSupportedDate() { return EncodeDate(9666, 4, 3); }

TDateTime TcxHijriCalendarTable::GetMinSupportedDate() { return EncodeDate(622, 7, 16); }

TcxDateTime TcxHijriCalendarTable::FromDateTime(TDateTime ADate) {
  TcxDateTime R;
  CopyTime(ADate, R);
  // N numbers the days of the Hijri calendar, with 1 for its first day.
  Int64 N = Int64(dxDateOf(ADate) - HijriBase) + 1 - 227013;
  // Estimates the years gone by from the average year length. Day 355 gives K = 1 and, less 354,
  // day 1 of year 2. Day 709 gives K = 2, one too many: less 709 it is 0, and the loop below moves
  // it to day 355 of year 2.
  const Int64 K = (30 * N) / 10631;
  Int64 Year = K + 1;
  N -= HijriYearStart(K) - 227013;
  // A day before the first of its estimated year belongs to the year before
  // (also the two days before the calendar's first day).
  for (int I = 0; N <= 0 && I < 4; ++I) {
    --Year;
    N += HijriLeap(Year) ? 355 : 354;
  }
  Cardinal Month = 1;
  // Takes off whole months until the day fits, and carries into the next year if the estimate was
  // low. The step limit guarantees that the loop ends.
  for (int I = 0; I < 26 && N > Int64(GetDaysInMonth(Cardinal(Year), Month)); ++I) {
    N -= GetDaysInMonth(Cardinal(Year), Month);
    if (++Month > 12) {
      Month = 1;
      ++Year;
    }
  }
  R.Year = Cardinal(Year);
  R.Month = Month;
  R.Day = Cardinal(N);
  return R;
}

// Odd months have 30 days and even ones 29; the extra day of a leap year goes to month 12.
Cardinal TcxHijriCalendarTable::GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  if (IsLeapMonth(AEra, AYear, AMonth)) return 30;
  return AMonth % 2 == 0 ? 29 : 30;
}

Cardinal TcxHijriCalendarTable::GetDaysInYear(Integer AEra, Cardinal AYear) {
  return IsLeapYear(AEra, AYear) ? 355 : 354;
}

// Tries this calendar's month names first; the inherited method then covers the names from
// FormatSettings and plain numbers.
Integer TcxHijriCalendarTable::GetMonthNumber(Integer AYear, const String& S) {
  for (Integer M = 1; M <= 12; ++M)
    if (SameLocaleText(cxGetLocalMonthName(AYear, M, this), S)) return M;
  return inherited::GetMonthNumber(AYear, S);
}

// The caller's first day of the week is not used; LunarWeekNumber takes the table's own.
Cardinal TcxHijriCalendarTable::GetWeekNumber(const TcxDateTime& ADate, TDay, TcxFirstWeekOfYear AFirstWeekOfYear) {
  return LunarWeekNumber(this, ADate, AFirstWeekOfYear);
}

bool TcxHijriCalendarTable::IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsLeapMonth(AEra, AYear, AMonth) && ADay == 30;
}

bool TcxHijriCalendarTable::IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  return IsLeapYear(AEra, AYear) && AMonth == 12;
}

bool TcxHijriCalendarTable::IsLeapYear(Integer, Cardinal AYear) { return HijriLeap(AYear); }

TDateTime TcxHijriCalendarTable::ToDateTime(const TcxDateTime& ADateTime) {
  const Int64 K = Int64(ADateTime.Year) - 1;
  // HijriYearStart ends on the day before the year begins, so adding the day of the year, from 1,
  // hits the date. Days then counts 0001-01-01 as 1, hence the - 1 when it is added to HijriBase.
  const Int64 Days = HijriYearStart(K) + GetDayOfYear(ADateTime);
  return cxCombineDateTime(HijriBase + double(Days - 1),
                           EncodeTime(ADateTime.Hours, ADateTime.Minutes, ADateTime.Seconds, ADateTime.Milliseconds));
}

// --- Hebrew ---------------------------------------------------------------------------
void TcxHebrewCalendarTable::Create() {
  inherited::Create();
  FDefaultEra = New<TcxEra>(-1, NullDate, 0, 1, 9999);
}

void TcxHebrewCalendarTable::Destroy() {
  FreeAndNil(FDefaultEra);
  inherited::Destroy();
}

TDateTime TcxHebrewCalendarTable::GetMaxSupportedDate() {
  return EncodeDate(2239, 9, 29) + EncodeTime(23, 59, 59, 999);
}

TDateTime TcxHebrewCalendarTable::GetMinSupportedDate() { return EncodeDate(1583, 1, 1); }

bool TcxHebrewCalendarTable::IsLeapYear(Integer, Cardinal AYear) {
  // Guards the table index. Years outside 5343 to 5999 have no data here and are reported as
  // common years.
  if (AYear < 5343 || AYear > 5999) return false;
  return cxHebrewTable()[AYear - 5343][1] >= 4;
}

// Strips the leap part, so 4, 5 and 6 come back as 1, 2 and 3; 0 means the year is outside the
// table.
Integer TcxHebrewCalendarTable::GetYearType(Cardinal AYear) {
  if (AYear < 5343 || AYear > 5999) return 0;
  const Integer T = cxHebrewTable()[AYear - 5343][1];
  return T > 3 ? T - 3 : T;
}

Cardinal TcxHebrewCalendarTable::GetMonthsInYear(Integer AEra, Cardinal AYear) {
  return IsLeapYear(AEra, AYear) ? 13 : 12;
}

// A leap year gains a whole month, number 7, so IsLeapDay is true for all of that month's days.
bool TcxHebrewCalendarTable::IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  return IsValidMonth(AEra, AYear, AMonth) && IsLeapYear(AEra, AYear) && AMonth == 7;
}

bool TcxHebrewCalendarTable::IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) {
  return IsValidDay(AEra, AYear, AMonth, ADay) && IsLeapMonth(AEra, AYear, AMonth);
}

Cardinal TcxHebrewCalendarTable::GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) {
  // Checking the month first also keeps the column index below within 1 to 13.
  if (!IsValidMonth(AEra, AYear, AMonth)) return 0;
  return Cardinal(cxHebrewLunarMonthLen[GetYearType(AYear) + (IsLeapYear(AEra, AYear) ? 3 : 0)][AMonth]);
}

Cardinal TcxHebrewCalendarTable::GetDaysInYear(Integer AEra, Cardinal AYear) {
  if (!IsValidYear(AEra, AYear)) return 0;
  Cardinal R;
  switch (GetYearType(AYear)) {
    case hctyNormal: R = 354; break;
    case hctyPerfect: R = 355; break;
    default: R = 353; break;
  }
  // The leap month adds 30 days, which gives 383, 384 or 385.
  return IsLeapYear(AEra, AYear) ? R + 30 : R;
}

// Days left over after the last whole week are dropped: a year of 354 days has 50 weeks.
Cardinal TcxHebrewCalendarTable::GetFullWeeksInYear(Cardinal AYear) { return GetDaysInYear(AYear) / 7; }

// Sets the Hebrew month and day on which 1 January of the given year falls, decoding column 0 of
// the table. A year outside the table is treated like code 0, day 1 of month 5.
void TcxHebrewCalendarTable::GetLunarMonthDay(Integer AGregorianYear, TcxDate& ADate) {
  const Integer Row = AGregorianYear - cxHebrewFirstGregorianTableYear;
  const Integer Code = Row >= 0 && Row < 658 ? cxHebrewTable()[Row][0] : 0;
  switch (Code) {
    case 0: ADate.Month = 5; ADate.Day = 1; break;
    case 30: ADate.Month = 3; ADate.Day = 30; break;
    case 31: ADate.Month = 5; ADate.Day = 2; break;
    case 32: ADate.Month = 5; ADate.Day = 3; break;
    case 33: ADate.Month = 3; ADate.Day = 29; break;
    default: ADate.Month = 4; ADate.Day = Cardinal(Code); break;
  }
}

// Signed number of days from the second date to the first, both in the same year. AYearType is the
// row of the length table, 1 to 6, not the 1 to 3 that GetYearType returns.
Integer TcxHebrewCalendarTable::GetDayDifference(Integer AYearType, Integer AMonth1, Integer ADay1, Integer AMonth2,
                                                 Integer ADay2) {
  if (AMonth1 == AMonth2) return ADay1 - ADay2;
  Integer Sign = 1;
  if (AMonth1 < AMonth2) {
    std::swap(AMonth1, AMonth2);
    std::swap(ADay1, ADay2);
    Sign = -1;
  }
  const Integer T = AYearType >= 0 && AYearType <= 6 ? AYearType : 0;
  auto Len = [T](Integer M) { return M >= 0 && M <= 13 ? cxHebrewLunarMonthLen[T][M] : 0; };
  // The rest of the earlier month, then the whole months between, then the days of the later one.
  // In a type 2 year, from month 3 day 29 to month 5 day 1, that is 1 + 29 + 1 = 31.
  Integer N = Len(AMonth2) - ADay2;
  for (Integer M = AMonth2 + 1; M < AMonth1; ++M) N += Len(M);
  return Sign * (N + ADay1);
}

// Works from a fixed point: 1 January of the Gregorian year that begins within this Hebrew year.
// For day 1 of month 1 in 5784 that is 1 January 2024, or 20 Tevet. The difference is -(29 + 29 +
// 29 + 20) = -107 days, which leads to 16 September 2023.
TDateTime TcxHebrewCalendarTable::ToDateTime(const TcxDateTime& ADateTime) {
  TDateTime Result;
  if (IsNotValid(ADateTime, Result)) return Result;
  const Integer G = Integer(ADateTime.Year) - cxHebrewYearOf1AD;
  TcxDate Lunar;
  GetLunarMonthDay(G, Lunar);
  Result = EncodeGregorian(G, 1, 1, ADateTime);
  if (ADateTime.Month != Lunar.Month || ADateTime.Day != Lunar.Day)
    Result = ShiftDays(Result, GetDayDifference(cxHebrewTable()[ADateTime.Year - 5343][1], Integer(ADateTime.Month),
                                                Integer(ADateTime.Day), Integer(Lunar.Month), Integer(Lunar.Day)));
  return Result;
}

TcxDateTime TcxHebrewCalendarTable::FromDateTime(TDateTime ADate) {
  // Dates beyond the limits are moved to the nearest limit, not rejected, so the years looked up
  // below stay within the table.
  if (EarlierThan(GetMaxSupportedDate(), ADate)) ADate = GetMaxSupportedDate();
  if (EarlierThan(ADate, GetMinSupportedDate())) ADate = GetMinSupportedDate();
  TcxDateTime R;
  Word GY, GM, GD;
  SplitDateTime(ADate, R, GY, GM, GD);
  // The Hebrew year that contains 1 January of GY began the autumn before, so the search starts at
  // or before the wanted day and only ever moves forward.
  Cardinal Year = Cardinal(GY) + cxHebrewYearOf1AD, Month = 1;
  const TDateTime Day = dxDateOf(ADate);
  Int64 I = Int64(Day - dxDateOf(ToDateTime(Year, Month, 1))) + 1;
  // At most the rest of one year and the months of the next before 1 January;
  // the bound keeps a faulty table from looping for ever.
  for (int Step = 0; Step < 26 && I > Int64(GetDaysInMonth(Year, Month)); ++Step) {
    if (++Month > GetMonthsInYear(Year)) {
      Month = 1;
      ++Year;
    }
    // The distance is taken afresh from the start of the new month, so ToDateTime alone decides
    // where a month begins and both conversions stay in step.
    I = Int64(Day - dxDateOf(ToDateTime(Year, Month, 1))) + 1;
  }
  R.Year = Year;
  R.Month = Month;
  R.Day = Cardinal(I);
  return R;
}

Integer TcxHebrewCalendarTable::HebrewNumber(const String& S) {
  static const Integer Values[28] = {0,  1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  0,   20, 30,
                                     40, 40, 50, 50, 60, 70, 0,  80,  80,  90,  100, 200, 300, 400};
  // Long text saturates instead of overflowing.
  Int64 R = 0;
  for (Char C : S) {
    const Integer V = Integer(C) - 223;
    if (V >= 1 && V <= 27) R = std::min<Int64>(R + Values[V], 1000000000);
  }
  return Integer(R);
}

// A result of 0 from HebrewNumber means that nothing in the text counted as a letter number; the
// inherited method then reads it as digits.
Integer TcxHebrewCalendarTable::GetDayNumber(const String& S) {
  const Integer N = HebrewNumber(S);
  return N != 0 ? N : inherited::GetDayNumber(S);
}

Integer TcxHebrewCalendarTable::GetYearNumber(const String& S) {
  const Integer N = HebrewNumber(S);
  // Years in letters are read without their thousands, so 784 stands for 5784.
  return N != 0 ? N + 5000 : inherited::GetYearNumber(S);
}

Integer TcxHebrewCalendarTable::GetMonthNumber(Integer AYear, const String& S) {
  const Integer N = HebrewNumber(S);
  // A letter number counts only if that month exists in the year: 13 is accepted in a leap year
  // only, and 0 never. After that come this calendar's month names, up to 13 of them, and then the
  // inherited rules.
  if (AYear > 0 && IsValidMonth(Cardinal(AYear), Cardinal(N))) return N;
  for (Integer M = 1; M <= 13; ++M)
    if (SameLocaleText(cxGetLocalMonthName(AYear, M, this), S)) return M;
  return inherited::GetMonthNumber(AYear, S);
}

Cardinal TcxHebrewCalendarTable::GetWeekNumber(const TcxDateTime& ADate, TDay, TcxFirstWeekOfYear AFirstWeekOfYear) {
  return LunarWeekNumber(this, ADate, AFirstWeekOfYear);
}

// --- The calendar list ------------------------------------------------------------------
TcxCustomCalendarTableClass cxGetCalendarClass(Cardinal ACalendarID) {
  switch (ACalendarID) {
    case CAL_GREGORIAN_US: return ClassOf<TcxGregorianUSEnglishCalendarTable>();
    case CAL_JAPAN: return ClassOf<TcxJapaneseCalendarTable>();
    case CAL_TAIWAN: return ClassOf<TcxTaiwanCalendarTable>();
    case CAL_KOREA: return ClassOf<TcxKoreanCalendarTable>();
    case CAL_HIJRI: return ClassOf<TcxHijriCalendarTable>();
    case CAL_THAI: return ClassOf<TcxThaiCalendarTable>();
    case CAL_HEBREW: return ClassOf<TcxHebrewCalendarTable>();
    case CAL_GREGORIAN_ME_FRENCH: return ClassOf<TcxGregorianMiddleEastFrenchCalendarTable>();
    case CAL_GREGORIAN_ARABIC: return ClassOf<TcxGregorianArabicCalendarTable>();
    case CAL_GREGORIAN_XLIT_ENGLISH: return ClassOf<TcxGregorianTransliteratedEnglishCalendarTable>();
    case CAL_GREGORIAN_XLIT_FRENCH: return ClassOf<TcxGregorianTransliteratedFrenchCalendarTable>();
    // Ids without a class of their own get the plain Gregorian table.
    default: return ClassOf<TcxGregorianCalendarTable>();
  }
}

TcxCustomCalendarTable* FindCalendarTable(Cardinal ACalendarID) {
  if (!FCalendarList) return nullptr;
  for (Integer I = 0; I < FCalendarList->Count(); ++I) {
    // The cast relies on nothing but tables being put into the list, which happens only in
    // TcxCustomCalendarTable::Create.
    auto* T = static_cast<TcxCustomCalendarTable*>(FCalendarList->Items(I));
    if (T->GetCalendarID() == ACalendarID) return T;
  }
  return nullptr;
}

// Returns the listed table with this id or creates one, which then adds itself to the list. The
// list frees it, so the pointer is good only until cxFreeCalendarList.
TcxCustomCalendarTable* cxGetCalendar(Cardinal ACalendarID) {
  cxCreateCalendarList();
  if (TcxCustomCalendarTable* T = FindCalendarTable(ACalendarID)) return T;
  return cxGetCalendarClass(ACalendarID).Create();
}

Cardinal cxGetLocalCalendarID() {
  // Two fallbacks apply: "1" if the locale has no answer, and CAL_GREGORIAN if the answer is not a
  // number.
  return Cardinal(StrToIntDef(dxGetLocaleInfo(dxos::GetThreadLocale(), lcICalendarType, u"1"), CAL_GREGORIAN));
}

TcxCustomCalendarTable* cxGetLocalCalendar() { return cxGetCalendar(cxGetLocalCalendarID()); }

// Null stands for the calendar of the current locale. The ids tested are those of the Gregorian
// kinds; calendars that only renumber the years do not count.
bool cxIsGregorianCalendar(TcxCustomCalendarTable* ACalendar) {
  const Cardinal ID = ACalendar ? ACalendar->GetCalendarID() : cxGetLocalCalendar()->GetCalendarID();
  return ID == 1 || ID == 2 || (ID >= 9 && ID <= 12);
}

Integer cxGetCalendarInfo(Cardinal ALocale, Cardinal ACalendar, Cardinal ACalType, WideChar* ACalData,
                          Integer ACount, Cardinal* AValue) {
  return dxos::QueryCalendarInfo(ALocale, ACalendar, ACalType, ACalData, ACount, AValue);
}

String cxGetLocalMonthName(TDateTime ADate, TcxCustomCalendarTable* ACalendar) {
  if (!ACalendar) ACalendar = cxGetLocalCalendar();
  TcxDateTime D = ACalendar->FromDateTime(ADate);
  // Only the month matters, so its first day is used for formatting.
  D.Day = 1;
  if (!(cxIsGregorianCalendar(ACalendar) && cxFormatControllerUseLumoraDateTimeFormats())) {
    String Name;
    if (cxGetDateFormat(ACalendar->ToDateTime(D), Name, 0, u"MMMM")) return Name;
  }
  // Reached when the application's own names are wanted or the formatter gave nothing. There are
  // 12 such names, so month 13 yields an empty string.
  return D.Month >= 1 && D.Month <= 12 ? FormatSettings.LongMonthNames[D.Month - 1] : String();
}

String cxGetLocalMonthName(Integer AYear, Integer AMonth, TcxCustomCalendarTable* ACalendar) {
  if (!ACalendar) ACalendar = cxGetLocalCalendar();
  if (cxIsGregorianCalendar(ACalendar) && cxFormatControllerUseLumoraDateTimeFormats())
    return AMonth >= 1 && AMonth <= 12 ? FormatSettings.LongMonthNames[AMonth - 1] : String();
  // A month the year does not have gives an empty string. The test must come before ToDateTime,
  // which could turn an invalid date into the minimum supported one and so yield the name of an
  // unrelated month.
  if (AYear <= 0 || AMonth <= 0 || !ACalendar->IsValidMonth(Cardinal(AYear), Cardinal(AMonth))) return String();
  TcxDateTime D;
  D.Year = Cardinal(AYear);
  D.Month = Cardinal(AMonth);
  D.Day = 1;
  return cxGetLocalMonthName(ACalendar->ToDateTime(D), ACalendar);
}

void cxCreateCalendarList() {
  if (!FCalendarList) FCalendarList = New<TdxFastObjectList>(true);
}

// Tables handed out by cxGetCalendar are gone after this call. A later cxGetCalendar starts a new
// list.
void cxFreeCalendarList() {
  // The tables' destructors find no list and leave it alone.
  TdxFastObjectList* L = FCalendarList;
  FCalendarList = nullptr;
  FreeObj(L);
}
