// Date routines shared by the calendar tables, the format controller and the
// date editors: the process-wide week start and week numbering, day-of-week
// conversions, the thread locale's date and time settings, two date
// formatters and the smart-input part of a date editor's mask.
#pragma once

#include "dxCore.h"

// Days of the week, Sunday first.
NV_ENUM(TDay, dSunday, dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday)
// fwySystem takes the locale's rule.
NV_ENUM(TcxFirstWeekOfYear, fwySystem, fwyJan1, fwyFirstFullWeek, fwyFirstFourDays)
NV_ENUM(TcxMonthView, mvName, mvDigital, mvNone)
NV_ENUM(TcxYearView, yvFourDigitals, yvTwoDigitals, yvNone)
NV_ENUM(TcxDateEditSmartInput, deiToday, deiYesterday, deiTomorrow, deiSunday, deiMonday, deiTuesday,
        deiWednesday, deiThursday, deiFriday, deiSaturday, deiFirst, deiSecond, deiThird, deiFourth, deiFifth,
        deiSixth, deiSeventh, deiBOM, deiEOM, deiNow)
NV_ENUM(TcxDateOrder, doMDY, doDMY, doYMD)
NV_ENUM(TcxDateElement, deYear, deMonth, deDay)

// No date at all, and a date whose year cannot be encoded.
inline constexpr TDateTime NullDate = -700000;
inline constexpr TDateTime InvalidDate = -699999;
// The years of the Gregorian tables.
inline constexpr Integer dxMinYear = 100;
inline constexpr Integer dxMaxYear = 9999;

// Flags of the platform's date formatting (the system headers may have them).
#ifndef DATE_YEARMONTH
inline constexpr Integer DATE_YEARMONTH = 8;
#endif
#ifndef DATE_LTRREADING
inline constexpr Integer DATE_LTRREADING = 16;
#endif
#ifndef DATE_RTLREADING
inline constexpr Integer DATE_RTLREADING = 32;
#endif

// The run time's day of week 1..7 (index 0 unused) and the platform's first
// day of week 0..6 (0 = Monday), as TDay.
extern const TDay dxDayConvertTableVCL[8];
extern const TDay dxDayConvertTableSystem[7];

// The smart-input words, indexed by TcxDateEditSmartInput.
extern String scxDateEditSmartInput[20];

// Week start and days of week.
TDay dxGetStartOfWeek();
void dxSetStartOfWeek(TDay AValue);
void dxResetAssignedStartOfWeek();
bool dxGetAssignedStartOfWeek();
TDay dxGetLocalStartOfWeek();
TcxFirstWeekOfYear dxGetLocalFirstWeekOfYear();
TDay dxDayOfWeekFromVCL(Integer AValue);
TDay dxDayOfWeekFromSystem(Integer AValue);
TDay dxDayOfWeek(TDateTime ADate);
Integer dxDayOfWeekOffset(TDateTime ADate, TDay AStartOfWeek);
Integer dxDayOfWeekOffset(TDateTime ADate);
// The day without its time (for negative values the same day at midnight).
TDateTime dxDateOf(TDateTime ADate);
TDateTime dxGetStartDateOfWeek(TDateTime ADate);
// Weeks begin on dxGetStartOfWeek; AStartOfWeek is not consulted.
Cardinal dxGetWeekNumber(TDateTime ADate, TDay AStartOfWeek, TcxFirstWeekOfYear AFirstWeekOfYear);

// A day and a time of day as one value: the time counts forward from
// midnight also before 1899-12-30.
TDateTime cxCombineDateTime(TDateTime ADate, TDateTime ATime);

// The thread locale's date and time settings.
String cxGetLocalShortDateFormat();
String cxGetLocalLongDateFormat();
String cxGetLocalLongTimeFormat();
String cxGetLocalTimeAMString();
String cxGetLocalTimePMString();
Char cxGetLocalDateSeparator();
Char cxGetLocalTimeSeparator();
// Only the date and time fields and ListSeparator are filled; the rest is empty.
TFormatSettings cxGetLocalFormatSettings();

// Formatting.
String cxDateToStrByFormat(TDateTime ADate, const String& AFormat, Char ADateSeparator);
bool cxGetDateFormat(TDateTime ADate, String& AFormatDate, Integer AFlags, const String& AFormat);

// Smart input.
void InitSmartInputConsts();
void AddDateRegExprMaskSmartInput(String& AMask, bool ACanEnterTime);

extern const TdxModule cxDateUtilsModule;
