// Calendar tables: conversion between date-time values and the dates of the
// calendars the platform names by identifier (the Gregorian kinds, the
// Japanese, Taiwan, Korean and Thai era calendars, Hijri and Hebrew), with
// the arithmetic of days, weeks, months and years. Tables live in one
// process-wide list, one per identifier; nothing here locks.
#pragma once

#include "cxDateUtils.h"
#include "dxCoreClasses.h"

// Era -1 is the table's default era; 0 or more indexes its era list. Year,
// month and day are 1-based, in the calendar's own numbering.
struct TcxDateTime {
  Integer Era = -1;
  // Year, Month and Day count from 1, so the zeros of a default-made value name no date; fill all
  // three before passing it to ToDateTime.
  Cardinal Year = 0;
  Cardinal Month = 0;
  Cardinal Day = 0;
  Byte Hours = 0;
  Byte Minutes = 0;
  Byte Seconds = 0;
  Word Milliseconds = 0;
};

struct TcxDate {
  Integer Era = -1;
  Cardinal Year = 0;
  Cardinal Month = 0;
  Cardinal Day = 0;
};

// Solar years keep to the seasons, lunar years of twelve moons drift through them, and lunisolar
// ones catch up with a thirteenth month in some years. The era tables inherit the Gregorian
// answer, solar.
NV_ENUM(TcxCalendarAlgorithmType, catUnknown, catSolarCalendar, catLunarCalendar, catLunarSolarCalendar)

// The platform's calendar identifiers (the system headers may have them).
#ifndef CAL_GREGORIAN
inline constexpr Cardinal CAL_GREGORIAN = 1;
#endif
#ifndef CAL_GREGORIAN_US
// The guards matter because system headers define these names as macros: an unguarded declaration
// would have its name replaced by the number and fail to compile.
inline constexpr Cardinal CAL_GREGORIAN_US = 2;
#endif
#ifndef CAL_JAPAN
inline constexpr Cardinal CAL_JAPAN = 3;
#endif
#ifndef CAL_TAIWAN
inline constexpr Cardinal CAL_TAIWAN = 4;
#endif
#ifndef CAL_KOREA
inline constexpr Cardinal CAL_KOREA = 5;
#endif
#ifndef CAL_HIJRI
inline constexpr Cardinal CAL_HIJRI = 6;
#endif
#ifndef CAL_THAI
inline constexpr Cardinal CAL_THAI = 7;
#endif
#ifndef CAL_HEBREW
inline constexpr Cardinal CAL_HEBREW = 8;
#endif
#ifndef CAL_GREGORIAN_ME_FRENCH
inline constexpr Cardinal CAL_GREGORIAN_ME_FRENCH = 9;
#endif
#ifndef CAL_GREGORIAN_ARABIC
inline constexpr Cardinal CAL_GREGORIAN_ARABIC = 10;
#endif
#ifndef CAL_GREGORIAN_XLIT_ENGLISH
inline constexpr Cardinal CAL_GREGORIAN_XLIT_ENGLISH = 11;
#endif
#ifndef CAL_GREGORIAN_XLIT_FRENCH
inline constexpr Cardinal CAL_GREGORIAN_XLIT_FRENCH = 12;
#endif
#ifndef CAL_JULIAN
inline constexpr Cardinal CAL_JULIAN = 13;
#endif
#ifndef CAL_JAPANESELUNISOLAR
inline constexpr Cardinal CAL_JAPANESELUNISOLAR = 14;
#endif
#ifndef CAL_CHINESELUNISOLAR
inline constexpr Cardinal CAL_CHINESELUNISOLAR = 15;
#endif
#ifndef CAL_SAKA
inline constexpr Cardinal CAL_SAKA = 16;
#endif
#ifndef CAL_LUNAR_ETO_CHN
inline constexpr Cardinal CAL_LUNAR_ETO_CHN = 17;
#endif
#ifndef CAL_LUNAR_ETO_KOR
inline constexpr Cardinal CAL_LUNAR_ETO_KOR = 18;
#endif
#ifndef CAL_LUNAR_ETO_ROKUYOU
inline constexpr Cardinal CAL_LUNAR_ETO_ROKUYOU = 19;
#endif
#ifndef CAL_KOREANLUNISOLAR
inline constexpr Cardinal CAL_KOREANLUNISOLAR = 20;
#endif
#ifndef CAL_TAIWANLUNISOLAR
inline constexpr Cardinal CAL_TAIWANLUNISOLAR = 21;
#endif
#ifndef CAL_PERSIAN
inline constexpr Cardinal CAL_PERSIAN = 22;
#endif
#ifndef CAL_UMALQURA
inline constexpr Cardinal CAL_UMALQURA = 23;
#endif
#ifndef CAL_ITWODIGITYEARMAX
inline constexpr Cardinal CAL_ITWODIGITYEARMAX = 48;
#endif
#ifndef CAL_RETURN_NUMBER
// A flag to combine with a kind of information: with 48 it gives 0x20000030, and the platform then
// writes a number through AValue instead of text into ACalData.
inline constexpr Cardinal CAL_RETURN_NUMBER = 0x20000000;
#endif

// Hebrew data.
inline constexpr Integer cxHebrewYearOf1AD = 3760;
// 1583 + 3760 = 5343, the Hebrew year of row 0 and the lowest that TcxHebrewCalendarTable
// supports.
inline constexpr Integer cxHebrewFirstGregorianTableYear = 1583;
inline constexpr Integer cxHebrewLastGregorianTableYear = 2239;
// The row of the last supported year, 2239 - 1583. The table has rows 0 to 657, so one more
// follows, for Hebrew year 6000.
inline constexpr Integer cxHebrewTableYear = 656;
// The three types differ in length: 353, 354 and 355 days in a common year, 383, 384 and 385 in a
// leap year. With the 3 that a leap year adds, the values in the table run from 1 to 6.
inline constexpr Integer hctyDeficient = 1;
inline constexpr Integer hctyNormal = 2;
inline constexpr Integer hctyPerfect = 3;
// Row r: Gregorian year 1583 + r, Hebrew year 5343 + r. First value: the
// Hebrew date of 1 January (0 = 1 Shevat, 1..29 = that day of Tevet, 30 = 30
// Kislev, 31 = 2 Shevat, 32 = 3 Shevat, 33 = 29 Kislev); second: the year's
// type, plus 3 in a leap year. Computed from the calendar's rules.
using TcxHebrewTable = Integer[658][2];
// Hebrew year 5784 has row 5784 - 5343 = 441, which is also 2024 - 1583. 1 January 2024 was 20
// Tevet, so the first value is 20; the year is deficient and leap, so the second is 1 + 3 = 4. The
// result is a plain array reference: nothing checks an index, which must stay within 0 to 657.
const TcxHebrewTable& cxHebrewTable();
extern const Integer cxHebrewLunarMonthLen[7][14];

class TcxEra : public TPersistent {
  NV_CLASS(TcxEra, TPersistent)
 public:
  // The last three arguments are all Integer, so a swapped offset, minimum or maximum compiles
  // without complaint. The minimum comes before the maximum here, the reverse of the order of the
  // fields.
  void Create(Integer AEra, TDateTime AStartDate, Integer AYearOffset, Integer AMinEraYear, Integer AMaxEraYear);
  void Assign(TPersistent* Source) override;

  Integer Era() const { return FEra; }
  void SetEra(Integer V) { FEra = V; }
  Integer MaxEraYear() const { return FMaxEraYear; }
  void SetMaxEraYear(Integer V) { FMaxEraYear = V; }
  Integer MinEraYear() const { return FMinEraYear; }
  void SetMinEraYear(Integer V) { FMinEraYear = V; }
  TDateTime StartDate() const { return FStartDate; }
  void SetStartDate(TDateTime V) { FStartDate = V; }
  Integer YearOffset() const { return FYearOffset; }
  void SetYearOffset(Integer V) { FYearOffset = V; }
  static void Published(TPropertyTable& P);

 private:
  Integer FEra = 0;
  Integer FMaxEraYear = 0;
  Integer FMinEraYear = 0;
  TDateTime FStartDate = 0;
  Integer FYearOffset = 0;
};

// An era's position in this list is the number that dates carry in their Era field, so inserting
// or reordering eras changes what stored dates mean, and which era a fixed position such as
// Items(3) finds.
class TcxEras : public TdxFastObjectList {
  NV_CLASS(TcxEras, TdxFastObjectList)
 public:
  // Hides the base's accessor of the same name. The cast is unchecked, so only TcxEra objects may
  // be put in the list.
  TcxEra* Items(Integer AIndex) const { return static_cast<TcxEra*>(TdxFastObjectList::Items(AIndex)); }
  // Copies AValue into the era already at AIndex.
  void SetItems(Integer AIndex, TcxEra* AValue) { Items(AIndex)->Assign(AValue); }
};

// The base of the calendar tables and the interface callers hold. The Gregorian, Hijri and Hebrew
// tables derive from it directly, and each supplies both conversions, the supported range, the
// leap rules and the lengths of months and years; the date arithmetic and the validity checks are
// declared only here. Where a question has a form with an era and one without, the tables override
// the one with the era, and a new calendar should do the same.
class TcxCustomCalendarTable : public TObject {
  NV_CLASS(TcxCustomCalendarTable, TObject)
 public:
  // Creates the era list and joins the calendar list.
  virtual void Create();
  void Destroy() override;

  virtual void AdjustYear(Cardinal& AYear, Integer& AEra);
  // Month and day decide in a year that two eras share: 7 January 1989 belongs to Showa 64 and the
  // next day to Heisei 1.
  virtual void AdjustYear(Cardinal& AYear, Integer& AEra, Cardinal AMonth, Cardinal ADay);
  // The operations marked abstract raise EAbstractError here.
  virtual TcxCalendarAlgorithmType GetCalendarAlgorithmType();
  // The lookup functions at the end of this header take this number. Each table class below
  // overrides it; one that did not would report its parent's identifier, though the list holds one
  // table per identifier.
  virtual Cardinal GetCalendarID();
  // The era meant by an Era of -1. The object belongs to the table, so callers do not free it.
  virtual TcxEra* GetDefaultEra();
  virtual TDateTime GetMaxSupportedDate();
  virtual TDateTime GetMinSupportedDate();
  virtual void CheckDateTime(TDateTime& ADateTime);
  virtual Integer GetMaxSupportedYear();
  virtual Integer GetMinSupportedYear();

  virtual TDateTime AddDays(const TcxDateTime& ADate, Integer ACountDays);
  // Counts months of this calendar. A Hebrew year has 12 or 13 of them, so adding 12 months there
  // need not equal adding one year.
  virtual TDateTime AddMonths(TDateTime ADate, Integer ACountMonths);
  virtual TDateTime AddMonths(const TcxDateTime& ADate, Integer ACountMonths);
  virtual TDateTime AddYears(TDateTime ADate, Integer ACountYears);
  virtual TDateTime AddYears(const TcxDateTime& ADate, Integer ACountYears);
  virtual TDateTime AddWeeks(TDateTime ADate, Integer ACountWeeks);
  virtual TDateTime AddWeeks(const TcxDateTime& ADate, Integer ACountWeeks);
  virtual TcxDateTime FromDateTime(TDateTime ADate);
  virtual TcxDateTime FromDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  // The arguments are a Gregorian date and time.
  virtual TcxDateTime FromDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay, Byte AHours, Byte AMinutes,
                                   Byte ASeconds, Word AMilliseconds);
  virtual Cardinal GetDayOfYear(TDateTime ADate);
  virtual Cardinal GetDayOfYear(const TcxDateTime& ADate);
  virtual Cardinal GetDaysInMonth(Cardinal AYear, Cardinal AMonth);
  virtual Cardinal GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth);
  virtual Cardinal GetDaysInYear(Cardinal AYear);
  virtual Cardinal GetDaysInYear(Integer AEra, Cardinal AYear);
  virtual Integer GetEra(Integer AYear);
  virtual Integer GetEra(Integer AYear, Integer AMonth, Integer ADay);
  virtual TDateTime GetFirstDayOfWeek(TDateTime ADate);
  // The start day is the caller's choice, and the result may fall in the month or year before: for
  // Wednesday 3 January 2024 a Monday start gives 1 January 2024, a Sunday start 31 December 2023.
  virtual TDateTime GetFirstDayOfWeek(TDateTime ADate, TDay AStartDayOfWeek);
  virtual TcxDateTime GetFirstDayOfWeek(const TcxDateTime& ADate);
  virtual TcxDateTime GetFirstDayOfWeek(const TcxDateTime& ADate, TDay AStartDayOfWeek);
  virtual TDateTime GetFirstDayOfMonth(TDateTime ADate);
  virtual TcxDateTime GetFirstDayOfMonth(const TcxDateTime& ADate);
  virtual TDateTime GetFirstDayOfYear(TDateTime ADate);
  virtual TcxDateTime GetFirstDayOfYear(const TcxDateTime& ADate);
  // Sunday in the Gregorian and Hebrew tables, Saturday in the Arabic and Hijri ones, Monday in
  // the Middle East French and the two transliterated ones; the others inherit Sunday.
  virtual TDay GetFirstWeekDay();
  virtual Cardinal GetFullWeeksInYear(Cardinal AYear);
  virtual TDateTime GetLastDayOfMonth(TDateTime ADate);
  virtual TcxDateTime GetLastDayOfMonth(const TcxDateTime& ADate);
  virtual TDateTime GetLastDayOfYear(TDateTime ADate);
  virtual TcxDateTime GetLastDayOfYear(const TcxDateTime& ADate);
  virtual Cardinal GetMonthsInYear(Cardinal AYear);
  virtual Cardinal GetMonthsInYear(Integer AEra, Cardinal AYear);
  virtual Cardinal GetYear(TDateTime ADate);
  virtual Cardinal GetYear(const TcxDate& ADate);
  virtual Cardinal GetYear(const TcxDateTime& ADate);
  virtual TDay GetWeekDay(TDateTime ADate);
  virtual TDay GetWeekDay(const TcxDateTime& ADate);
  virtual Cardinal GetWeekNumber(TDateTime ADate, TDay AStartOfWeek, TcxFirstWeekOfYear AFirstWeekOfYear);
  // Both the start day and the first-week rule affect the number, so two week numbers compare only
  // when they were asked for with the same settings. The tables override this form, not the
  // TDateTime one.
  virtual Cardinal GetWeekNumber(const TcxDateTime& ADate, TDay AStartOfWeek,
                                 TcxFirstWeekOfYear AFirstWeekOfYear);
  virtual bool IsLeapDay(Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  virtual bool IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  virtual bool IsLeapMonth(Cardinal AYear, Cardinal AMonth);
  virtual bool IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth);
  virtual bool IsLeapYear(Cardinal AYear);
  virtual bool IsLeapYear(Integer AEra, Cardinal AYear);
  virtual bool IsValidYear(Cardinal AYear);
  virtual bool IsValidYear(Integer AEra, Cardinal AYear);
  virtual bool IsValidMonth(Cardinal AYear, Cardinal AMonth);
  virtual bool IsValidMonth(Integer AEra, Cardinal AYear, Cardinal AMonth);
  virtual bool IsValidDay(Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  virtual bool IsValidDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  virtual bool IsValidDate(TDateTime ADate);
  virtual TDateTime ToDateTime(const TcxDate& ADate);
  virtual TDateTime ToDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay);
  virtual TDateTime ToDateTime(Cardinal AYear, Cardinal AMonth, Cardinal ADay, Byte AHours, Byte AMinutes,
                               Byte ASeconds, Word AMilliseconds);
  virtual TDateTime ToDateTime(const TcxDateTime& ADateTime);
  // Typed numbers; text that is no number raises EConvertError.
  virtual Integer GetDayNumber(const String& S);
  virtual Integer GetMonthNumber(Integer AYear, const String& S);
  virtual Integer GetYearNumber(const String& S);

  // When ADate is no valid calendar date: AResult := GetMinSupportedDate, True.
  bool IsNotValid(const TcxDateTime& ADate, TDateTime& AResult);
  // Replaces AYear in place: in the Taiwan calendar 113 becomes 2024. Keep a copy if the era year
  // is still needed, and do not pass a year that is Gregorian already.
  void YearToGregorianYear(Cardinal& AYear, Integer AEra);

  TcxCalendarAlgorithmType AlgorithmType() { return GetCalendarAlgorithmType(); }
  Cardinal CalendarID() { return GetCalendarID(); }
  TcxEra* DefaultEra() { return GetDefaultEra(); }
  TcxEras* Eras() const { return FEras; }
  TDateTime MaxSupportedDate() { return GetMaxSupportedDate(); }
  TDateTime MinSupportedDate() { return GetMinSupportedDate(); }

 protected:
  // Nil until Create has run, so a table is not usable before that. An override of Create must run
  // the inherited one, which makes this list and also joins the table to the calendar list.
  TcxEras* FEras = nullptr;
};

// The Gregorian calendar; its default era has offset 0 and years 1 to 9999.
class TcxGregorianCalendarTable : public TcxCustomCalendarTable {
  // In C++ an override hides the base's other overloads of the same name, so the using lines below
  // bring them back; without them IsLeapYear(2024) would not compile on a variable of this type.
  // Overriding one form of another overloaded method calls for one more such line. The Hijri and
  // Hebrew tables do the same.
  NV_CLASS(TcxGregorianCalendarTable, TcxCustomCalendarTable)
 public:
  using inherited::FromDateTime;
  using inherited::GetDaysInMonth;
  using inherited::GetDaysInYear;
  using inherited::GetMonthsInYear;
  using inherited::GetWeekNumber;
  using inherited::IsLeapDay;
  using inherited::IsLeapMonth;
  using inherited::IsLeapYear;
  using inherited::ToDateTime;

  void Create() override;
  void Destroy() override;

  TcxCalendarAlgorithmType GetCalendarAlgorithmType() override { return catSolarCalendar; }
  Cardinal GetCalendarID() override { return CAL_GREGORIAN; }
  TcxEra* GetDefaultEra() override { return FDefaultEra; }
  TDateTime GetMaxSupportedDate() override;
  TDateTime GetMinSupportedDate() override;
  Integer GetMaxSupportedYear() override { return dxMaxYear; }
  Integer GetMinSupportedYear() override { return dxMinYear; }
  TcxDateTime FromDateTime(TDateTime ADate) override;
  // The era tables inherit this, so AYear may be an era year. Reiwa 6 is 2024, when February has
  // 29 days; 6 read as a Gregorian year would give 28.
  Cardinal GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  Cardinal GetDaysInYear(Integer AEra, Cardinal AYear) override;
  TDay GetFirstWeekDay() override { return dSunday; }
  Cardinal GetFullWeeksInYear(Cardinal AYear) override;
  Cardinal GetMonthsInYear(Integer, Cardinal) override { return 12; }
  Cardinal GetWeekNumber(const TcxDateTime& ADate, TDay AStartOfWeek,
                         TcxFirstWeekOfYear AFirstWeekOfYear) override;
  bool IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) override;
  bool IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  bool IsLeapYear(Integer AEra, Cardinal AYear) override;
  TDateTime ToDateTime(const TcxDateTime& ADateTime) override;

 protected:
  // The Japanese table and its descendants answer GetDefaultEra from FEras instead, so code they
  // share with this class should call GetDefaultEra rather than read this field.
  TcxEra* FDefaultEra = nullptr;
};

class TcxGregorianUSEnglishCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxGregorianUSEnglishCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_GREGORIAN_US; }
};

class TcxGregorianMiddleEastFrenchCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxGregorianMiddleEastFrenchCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_GREGORIAN_ME_FRENCH; }
  TDay GetFirstWeekDay() override { return dMonday; }
};

class TcxGregorianArabicCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxGregorianArabicCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_GREGORIAN_ARABIC; }
  TDay GetFirstWeekDay() override { return dSaturday; }
};

class TcxGregorianTransliteratedEnglishCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxGregorianTransliteratedEnglishCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_GREGORIAN_XLIT_ENGLISH; }
  TDay GetFirstWeekDay() override { return dMonday; }
};

class TcxGregorianTransliteratedFrenchCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxGregorianTransliteratedFrenchCalendarTable, TcxGregorianCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_GREGORIAN_XLIT_FRENCH; }
  TDay GetFirstWeekDay() override { return dMonday; }
};

// The Japanese eras; its default era is the fourth of its list.
class TcxJapaneseCalendarTable : public TcxGregorianCalendarTable {
  NV_CLASS(TcxJapaneseCalendarTable, TcxGregorianCalendarTable)
 public:
  using inherited::FromDateTime;
  using inherited::ToDateTime;

  // Create is an ordinary virtual method, run once the C++ object is complete, so its FillEras
  // step reaches the descendant's version. Called from a C++ constructor, it would stop at the
  // class being constructed.
  void Create() override;
  Cardinal GetCalendarID() override { return CAL_JAPAN; }
  // Position 3 is the fourth era, so FillEras has to supply at least four, in a fixed order. A
  // descendant with fewer must override this, as the Taiwan table does.
  TcxEra* GetDefaultEra() override { return FEras->Items(3); }
  TDateTime GetMaxSupportedDate() override;
  TDateTime GetMinSupportedDate() override;
  // The last year in the default era's numbering: Heisei 1 was 1989, so year 8011 is 1988 + 8011 =
  // 9999.
  Integer GetMaxSupportedYear() override { return 8011; }
  Integer GetMinSupportedYear() override { return 1; }
  TcxDateTime FromDateTime(TDateTime ADate) override;
  TDateTime ToDateTime(const TcxDateTime& ADateTime) override;

 protected:
  // Gives the era list its eras (the constructor's own step).
  virtual void FillEras();
};

// The era kinds with one era, which bounds their years and first date.
class TcxTaiwanCalendarTable : public TcxJapaneseCalendarTable {
  NV_CLASS(TcxTaiwanCalendarTable, TcxJapaneseCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_TAIWAN; }
  TcxEra* GetDefaultEra() override { return FEras->Items(0); }
  TDateTime GetMinSupportedDate() override { return GetDefaultEra()->StartDate(); }
  Integer GetMaxSupportedYear() override { return GetDefaultEra()->MaxEraYear(); }
  Integer GetMinSupportedYear() override { return GetDefaultEra()->MinEraYear(); }

 protected:
  // Fills the list in place of the Japanese version and must not call it, or Items(0) would be a
  // Japanese era.
  void FillEras() override;
};

// Derives from the Taiwan table for its one-era rules, not its years: 2024 is Korean year 4357,
// ahead of the Gregorian count, while Taiwan's 113 is behind it.
class TcxKoreanCalendarTable : public TcxTaiwanCalendarTable {
  NV_CLASS(TcxKoreanCalendarTable, TcxTaiwanCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_KOREA; }

 protected:
  void FillEras() override;
};

class TcxThaiCalendarTable : public TcxTaiwanCalendarTable {
  NV_CLASS(TcxThaiCalendarTable, TcxTaiwanCalendarTable)
 public:
  Cardinal GetCalendarID() override { return CAL_THAI; }

 protected:
  void FillEras() override;
};

// A year here is twelve lunar months, some eleven days short of a Gregorian year, so the gap
// between the two counts keeps changing and no fixed offset turns one year number into the other.
class TcxHijriCalendarTable : public TcxCustomCalendarTable {
  NV_CLASS(TcxHijriCalendarTable, TcxCustomCalendarTable)
 public:
  using inherited::FromDateTime;
  using inherited::GetDaysInMonth;
  using inherited::GetDaysInYear;
  using inherited::GetMonthsInYear;
  using inherited::GetWeekNumber;
  using inherited::IsLeapDay;
  using inherited::IsLeapMonth;
  using inherited::IsLeapYear;
  using inherited::ToDateTime;

  void Create() override;
  void Destroy() override;

  TcxCalendarAlgorithmType GetCalendarAlgorithmType() override { return catLunarCalendar; }
  Cardinal GetCalendarID() override { return CAL_HIJRI; }
  TcxEra* GetDefaultEra() override { return FDefaultEra; }
  TDateTime GetMaxSupportedDate() override;
  TDateTime GetMinSupportedDate() override;
  Integer GetMaxSupportedYear() override { return 9666; }
  Integer GetMinSupportedYear() override { return 1; }
  TcxDateTime FromDateTime(TDateTime ADate) override;
  Cardinal GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  Cardinal GetDaysInYear(Integer AEra, Cardinal AYear) override;
  TDay GetFirstWeekDay() override { return dSaturday; }
  // A year of 354 or 355 days holds 50 whole weeks, 350 days, with four or five days over, so the
  // argument makes no difference.
  Cardinal GetFullWeeksInYear(Cardinal) override { return 50; }
  Cardinal GetMonthsInYear(Integer, Cardinal) override { return 12; }
  Integer GetMonthNumber(Integer AYear, const String& S) override;
  Cardinal GetWeekNumber(const TcxDateTime& ADate, TDay AStartOfWeek,
                         TcxFirstWeekOfYear AFirstWeekOfYear) override;
  bool IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) override;
  bool IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  bool IsLeapYear(Integer AEra, Cardinal AYear) override;
  TDateTime ToDateTime(const TcxDateTime& ADateTime) override;

 private:
  TcxEra* FDefaultEra = nullptr;
};

// The supported years, 5343 to 5999, match rows 0 to 656 of cxHebrewTable, so widening the range
// means extending that data too.
class TcxHebrewCalendarTable : public TcxCustomCalendarTable {
  NV_CLASS(TcxHebrewCalendarTable, TcxCustomCalendarTable)
 public:
  using inherited::FromDateTime;
  using inherited::GetDaysInMonth;
  using inherited::GetDaysInYear;
  using inherited::GetMonthsInYear;
  using inherited::GetWeekNumber;
  using inherited::IsLeapDay;
  using inherited::IsLeapMonth;
  using inherited::IsLeapYear;
  using inherited::ToDateTime;

  void Create() override;
  void Destroy() override;

  TcxCalendarAlgorithmType GetCalendarAlgorithmType() override { return catLunarSolarCalendar; }
  Cardinal GetCalendarID() override { return CAL_HEBREW; }
  TcxEra* GetDefaultEra() override { return FDefaultEra; }
  TDateTime GetMaxSupportedDate() override;
  TDateTime GetMinSupportedDate() override;
  Integer GetMaxSupportedYear() override { return 5999; }
  Integer GetMinSupportedYear() override { return 5343; }
  TcxDateTime FromDateTime(TDateTime ADate) override;
  Cardinal GetDaysInMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  Cardinal GetDaysInYear(Integer AEra, Cardinal AYear) override;
  TDay GetFirstWeekDay() override { return dSunday; }
  Cardinal GetFullWeeksInYear(Cardinal AYear) override;
  // 13 in a leap year, 12 otherwise, so a loop over months has to ask here for its upper bound.
  Cardinal GetMonthsInYear(Integer AEra, Cardinal AYear) override;
  Integer GetDayNumber(const String& S) override;
  Integer GetMonthNumber(Integer AYear, const String& S) override;
  Integer GetYearNumber(const String& S) override;
  Cardinal GetWeekNumber(const TcxDateTime& ADate, TDay AStartOfWeek,
                         TcxFirstWeekOfYear AFirstWeekOfYear) override;
  bool IsLeapDay(Integer AEra, Cardinal AYear, Cardinal AMonth, Cardinal ADay) override;
  bool IsLeapMonth(Integer AEra, Cardinal AYear, Cardinal AMonth) override;
  bool IsLeapYear(Integer AEra, Cardinal AYear) override;
  TDateTime ToDateTime(const TcxDateTime& ADateTime) override;

  // 1 to 3, or 0 outside the supported years.
  Integer GetYearType(Cardinal AYear);
  void GetLunarMonthDay(Integer AGregorianYear, TcxDate& ADate);
  // Signed days from (AMonth2, ADay2) to (AMonth1, ADay1) inside one year.
  Integer GetDayDifference(Integer AYearType, Integer AMonth1, Integer ADay1, Integer AMonth2, Integer ADay2);
  // The value of Hebrew letters (Windows-1255 codes 224 to 250).
  static Integer HebrewNumber(const String& S);

 private:
  TcxEra* FDefaultEra = nullptr;
};

using TcxCustomCalendarTableClass = TClassRef<TcxCustomCalendarTable>;

TcxCustomCalendarTableClass cxGetCalendarClass(Cardinal ACalendarID);
TcxCustomCalendarTable* FindCalendarTable(Cardinal ACalendarID);
// The listed table of that identifier, made on first request; the list owns it.
TcxCustomCalendarTable* cxGetCalendar(Cardinal ACalendarID);
Cardinal cxGetLocalCalendarID();
TcxCustomCalendarTable* cxGetLocalCalendar();
// Nil asks about the thread locale's calendar.
bool cxIsGregorianCalendar(TcxCustomCalendarTable* ACalendar = nullptr);
// GetCalendarInfoW looked up at run time; 0 when it is missing.
Integer cxGetCalendarInfo(Cardinal ALocale, Cardinal ACalendar, Cardinal ACalType, WideChar* ACalData,
                          Integer ACount, Cardinal* AValue);
String cxGetLocalMonthName(TDateTime ADate, TcxCustomCalendarTable* ACalendar);
// The year is part of the question because a leap year can add a month, and then the number alone
// does not settle the name.
String cxGetLocalMonthName(Integer AYear, Integer AMonth, TcxCustomCalendarTable* ACalendar);

// The calendar list's lifetime (the date utilities' module start and stop).
void cxCreateCalendarList();
// The list owns the tables, so pointers from cxGetCalendar are dead after this call.
// cxCreateCalendarList has to come before the first table is made, as a table's Create joins the
// list.
void cxFreeCalendarList();
