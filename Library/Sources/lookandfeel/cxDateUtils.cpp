/*
 * Gives the process one answer for the week start and builds weekday offsets, week starts and week
 * numbers on it. An assigned week start wins over the thread locale's; while none is assigned, the
 * locale is asked on every call. Dates become text either through a small format interpreter,
 * which collects literal text until the next date part is written, or through the platform's
 * formatter, with the format controller deciding which. The smart-input words are loaded from
 * resources when a mask is built, so the word array is filled by that call and not by module
 * initialization.
 */
#include "cxDateUtils.h"

#include "cxFormats.h"
#include "cxLibraryStrs.h"
#include "dxCalendarUtils.h"
#include "dxCoreOS.h"

#include <cmath>

namespace {
// The locale items read here (the system's numbering).
constexpr Cardinal lcSDate = 0x001D;
constexpr Cardinal lcSTime = 0x001E;
constexpr Cardinal lcSShortDate = 0x001F;
constexpr Cardinal lcSLongDate = 0x0020;
constexpr Cardinal lcS1159 = 0x0028;
constexpr Cardinal lcS2359 = 0x0029;
constexpr Cardinal lcSTimeFormat = 0x1003;
constexpr Cardinal lcIFirstDayOfWeek = 0x100C;
constexpr Cardinal lcIFirstWeekOfYear = 0x100D;

// dxGetStartOfWeek returns this value only while FAssignedStartOfWeek is true. Clearing the flag
// is therefore enough to go back to the locale.
TDay FStartOfWeek = dSunday;
bool FAssignedStartOfWeek = false;

String LocaleText(Cardinal AType, const String& ADefault = String()) {
  return dxGetLocaleInfo(dxos::GetThreadLocale(), AType, ADefault);
}

// A locale separator may be longer than one character; just its first is kept, and an empty text
// gives 0.
Char FirstChar(const String& S) { return S.empty() ? Char(0) : S[0]; }

// The order must be that of TcxDateEditSmartInput, since the words loaded through this table are
// indexed by that enumeration.
const TResStringRec* const SmartInputStrings[20] = {
    &cxSDateToday,    &cxSDateYesterday, &cxSDateTomorrow, &cxSDateSunday, &cxSDateMonday,
    &cxSDateTuesday,  &cxSDateWednesday, &cxSDateThursday, &cxSDateFriday, &cxSDateSaturday,
    &cxSDateFirst,    &cxSDateSecond,    &cxSDateThird,    &cxSDateFourth, &cxSDateFifth,
    &cxSDateSixth,    &cxSDateSeventh,   &cxSDateBOM,      &cxSDateEOM,    &cxSDateNow};

// --- the formatter's helpers -------------------------------------------------
// Positions are 0-based here.
bool IsDatePartChar(Char C) {
  // Setting bit 0x20 folds ASCII capitals to small letters: D (0x44) becomes d (0x64).
  C = Char(C | 0x20);
  return C == u'd' || C == u'm' || C == u'y';
}

void FindNextAllowChar(const String& S, size_t& APos) {
  while (APos < S.size() && !IsDatePartChar(S[APos])) ++APos;
}

// The run of AChar (either case) from APos; APos moves past it.
Integer GetCountOfChar(const String& S, Char AChar, size_t& APos) {
  Integer N = 0;
  while (APos < S.size() && Char(S[APos] | 0x20) == AChar) {
    ++N;
    ++APos;
  }
  return N;
}

// Counting also moves APos past the run, which is what carries the formatter's loop forward. Four
// letters give the name; one, two, three or more than four give the number.
TcxMonthView GetMonthView(const String& AFormat, size_t& APos) {
  switch (GetCountOfChar(AFormat, u'm', APos)) {
    case 4: return mvName;
    case 0: return mvNone;
    default: return mvDigital;
  }
}

TcxYearView GetYearView(const String& AFormat, size_t& APos) {
  switch (GetCountOfChar(AFormat, u'y', APos)) {
    case 4: return yvFourDigitals;
    case 0: return yvNone;
    default: return yvTwoDigitals;
  }
}

String AddZeros(const String& S, size_t ACount) {
  // Longer text is returned whole, not cut. The size test must come first because the subtraction
  // is unsigned and would wrap.
  return S.size() >= ACount ? S : String(ACount - S.size(), u'0') + S;
}

String MonthToStr(Word AMonth, TcxMonthView AView) {
  switch (AView) {
    case mvName: return AMonth >= 1 && AMonth <= 12 ? FormatSettings.LongMonthNames[AMonth - 1] : String();
    case mvDigital: return AddZeros(IntToStr(AMonth), 2);
    default: return String();
  }
}

String YearToStr(Word AYear, TcxYearView AView) {
  if (AView == yvNone) return String();
  String S = IntToStr(AYear);
  if (S.size() > 4) S = S.substr(S.size() - 4);
  // Padding to four digits first makes the two-digit cut work for early years: 987 becomes "0987"
  // and then "87", 5 becomes "0005" and then "05".
  S = AddZeros(S, 4);
  return AView == yvTwoDigitals ? S.substr(2) : S;
}

// Pending text goes out only between two parts, and a nonzero separator takes its place. It is
// cleared in either case, so text before the first part is dropped and no literal is written
// twice.
void AddToDateParth(String& AResult, const String& APart, Char ADateSeparator, String& APending) {
  if (!AResult.empty()) AResult += ADateSeparator != 0 ? String(1, ADateSeparator) : APending;
  AResult += APart;
  APending.clear();
}

// Each apostrophe becomes \' and every run of other characters is quoted.
String AddString(const String& AWord) {
  // For example, o'clock becomes 'o'\''clock': the open quote is closed before the apostrophe and
  // a new one is opened after it. An empty word stays empty.
  String R;
  bool InQuote = false;
  for (Char C : AWord) {
    if (C == u'\'') {
      if (InQuote) R += u'\'';
      InQuote = false;
      R += u"\\'";
    } else {
      if (!InQuote) R += u'\'';
      InQuote = true;
      R += C;
    }
  }
  if (InQuote) R += u'\'';
  return R;
}

// Start of week 1 of a year. Each rule picks a day that must lie in that week and steps back to
// the week's start: January 1, January 4 (at least four days in the year) or January 7 (the first
// full week). With Monday weeks, 2020 began on a Wednesday, so the first two give 30 December 2019
// and the last gives 6 January. The caller resolves fwySystem beforehand, as it would land in the
// default branch.
TDateTime GetYearFirstWeekDate(Integer AYear, TcxFirstWeekOfYear ARule) {
  TDateTime D;
  if (AYear < 1 || AYear > 9999 || !TryEncodeDate(Word(AYear), 1, 1, D)) return InvalidDate;
  switch (ARule) {
    case fwyJan1: break;
    case fwyFirstFourDays: D += 3; break;
    default: D += 6; break;
  }
  return dxGetStartDateOfWeek(D);
}

void cxDateUtilsInitialization() {
  FStartOfWeek = dxGetLocalStartOfWeek();
  cxCreateCalendarList();
}

void cxDateUtilsFinalization() {
  cxFreeCalendarList();
  // Swapping with a temporary releases the string's storage, which clear() may keep.
  for (auto& S : scxDateEditSmartInput) String().swap(S);
}
}  // namespace

const TDay dxDayConvertTableVCL[8] = {dSunday,    dSunday,   dMonday, dTuesday,
                                      dWednesday, dThursday, dFriday, dSaturday};
const TDay dxDayConvertTableSystem[7] = {dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday, dSunday};

String scxDateEditSmartInput[20];

TDay dxGetStartOfWeek() { return FAssignedStartOfWeek ? FStartOfWeek : dxGetLocalStartOfWeek(); }

void dxSetStartOfWeek(TDay AValue) {
  FStartOfWeek = AValue;
  FAssignedStartOfWeek = true;
}

void dxResetAssignedStartOfWeek() { FAssignedStartOfWeek = false; }

bool dxGetAssignedStartOfWeek() { return FAssignedStartOfWeek; }

TDay dxGetLocalStartOfWeek() {
  // Missing or unreadable text counts as 0, which is Monday; "6" gives Sunday.
  return dxDayOfWeekFromSystem(StrToIntDef(LocaleText(lcIFirstDayOfWeek, u"0"), 0));
}

TcxFirstWeekOfYear dxGetLocalFirstWeekOfYear() {
  const Char C = FirstChar(LocaleText(lcIFirstWeekOfYear, u"0"));
  // Only the system's three rules exist; anything else reads as its first.
  const Integer N = C >= u'0' && C <= u'2' ? Integer(C - u'0') : 0;
  // fwySystem occupies value 0 of the enumeration, so the system's rules 0 to 2 move up by one:
  // "2" becomes fwyFirstFourDays.
  return TcxFirstWeekOfYear(N + 1);
}

// Values outside the tables wrap round the week instead of reading past them.
TDay dxDayOfWeekFromVCL(Integer AValue) {
  const Integer V = AValue & 0x7F;
  // For 8 the formula gives 0, Sunday. For 0 the remainder is -1, and the added 7 turns it into 6,
  // Saturday.
  return V >= 1 && V <= 7 ? dxDayConvertTableVCL[V] : TDay(((V - 1) % 7 + 7) % 7);
}

TDay dxDayOfWeekFromSystem(Integer AValue) { return dxDayConvertTableSystem[(AValue & 0x7F) % 7]; }

TDay dxDayOfWeek(TDateTime ADate) { return dxDayOfWeekFromVCL(DayOfWeek(ADate)); }

Integer dxDayOfWeekOffset(TDateTime ADate, TDay AStartOfWeek) {
  // Days since the last week start, 0 to 6. A Sunday in a week that starts on Monday gives 0 - 1 =
  // -1, corrected to 6.
  Integer R = Integer(dxDayOfWeek(ADate)) - Integer(AStartOfWeek);
  return R < 0 ? R + 7 : R;
}

Integer dxDayOfWeekOffset(TDateTime ADate) { return dxDayOfWeekOffset(ADate, dxGetStartOfWeek()); }

// Truncation goes toward zero, unlike floor: -1.25 is 06:00 on day -1 and must give -1, not -2.
TDateTime dxDateOf(TDateTime ADate) { return ADate == NullDate ? NullDate : std::trunc(ADate); }

TDateTime dxGetStartDateOfWeek(TDateTime ADate) { return dxDateOf(ADate) - dxDayOfWeekOffset(ADate); }

Cardinal dxGetWeekNumber(TDateTime ADate, TDay, TcxFirstWeekOfYear AFirstWeekOfYear) {
  const TcxFirstWeekOfYear Rule = AFirstWeekOfYear == fwySystem ? dxGetLocalFirstWeekOfYear() : AFirstWeekOfYear;
  Word Y, M, D;
  DecodeDate(ADate, Y, M, D);
  // Late December may already belong to week 1 of the next year. No rule starts that week before
  // December 26, so other months need no test. After year 9999 there is no next year, and
  // InvalidDate skips the comparison.
  if (M == 12) {
    const TDateTime Next = GetYearFirstWeekDate(Integer(Y) + 1, Rule);
    if (Next != InvalidDate && ADate >= Next) return 1;
  }
  TDateTime S = GetYearFirstWeekDate(Y, Rule);
  // Early January may still belong to the last week of the previous year. With Monday weeks and
  // fwyFirstFourDays, 1 January 2021 lies before 4 January, so counting starts at 30 December
  // 2019: 368 days / 7 = 52, plus 1 is week 53.
  if (M == 1 && ADate < S) S = GetYearFirstWeekDate(Integer(Y) - 1, Rule);
  return Cardinal(Trunc(std::trunc(ADate) - S) / 7 + 1);
}

TDateTime cxCombineDateTime(TDateTime ADate, TDateTime ATime) {
  // Before day 0 the fraction still counts forward in time, so it is subtracted: day -1 at 06:00
  // is -1.25, while -0.75 would read as 18:00 on day 0.
  return ADate < 0 ? ADate - ATime : ADate + ATime;
}

String cxGetLocalShortDateFormat() { return LocaleText(lcSShortDate); }
String cxGetLocalLongDateFormat() { return LocaleText(lcSLongDate); }
String cxGetLocalLongTimeFormat() { return LocaleText(lcSTimeFormat); }
String cxGetLocalTimeAMString() { return LocaleText(lcS1159); }
String cxGetLocalTimePMString() { return LocaleText(lcS2359); }
Char cxGetLocalDateSeparator() { return FirstChar(LocaleText(lcSDate)); }
Char cxGetLocalTimeSeparator() { return FirstChar(LocaleText(lcSTime)); }

TFormatSettings cxGetLocalFormatSettings() {
  TFormatSettings R;
  // An empty record: the fields below are the only ones written.
  R.DecimalSeparator = R.ThousandSeparator = R.ListSeparator = 0;
  R.ShortTimeFormat.clear();
  R.CurrencyString.clear();
  R.CurrencyFormat = R.NegCurrFormat = R.CurrencyDecimals = 0;
  R.DateSeparator = cxGetLocalDateSeparator();
  R.ShortDateFormat = cxGetLocalShortDateFormat();
  R.LongDateFormat = cxGetLocalLongDateFormat();
  R.TimeSeparator = cxGetLocalTimeSeparator();
  R.LongTimeFormat = cxGetLocalLongTimeFormat();
  R.TimeAMString = cxGetLocalTimeAMString();
  R.TimePMString = cxGetLocalTimePMString();
  // Taken from the process-wide FormatSettings, not from the thread locale like the date and time
  // fields.
  R.ListSeparator = FormatSettings.ListSeparator;
  return R;
}

// Walks the format once; every branch moves Pos on, so the loop ends. For 5 March 2024,
// "d/mm/yyyy" gives "5/03/2024" with separator 0 and "5.03.2024" with a dot.
String cxDateToStrByFormat(TDateTime ADate, const String& AFormat, Char ADateSeparator) {
  String Result, Pending;
  Word Year, Month, Day;
  DecodeDate(ADate, Year, Month, Day);
  const Integer WeekDay = DayOfWeek(ADate) - 1;
  size_t Pos = 0;
  FindNextAllowChar(AFormat, Pos);
  while (Pos < AFormat.size()) {
    const Char C = AFormat[Pos];
    // The fold serves just the choice of case. C keeps its original form for literal text and for
    // finding the matching quote.
    switch (Char(C < 0x80 ? C | 0x20 : C)) {
      case u'"':
      case u'\'': {
        ++Pos;
        while (Pos < AFormat.size() && AFormat[Pos] != C) Pending += AFormat[Pos++];
        // An unclosed quote takes the rest of the format as literal text, so there may be no
        // closing quote to step over.
        if (Pos < AFormat.size()) ++Pos;
        break;
      }
      case u'e':
        // Drops the pending text and whatever stands before the next d, m or y.
        ++Pos;
        FindNextAllowChar(AFormat, Pos);
        Pending.clear();
        break;
      case u'd': {
        String Part;
        switch (GetCountOfChar(AFormat, u'd', Pos)) {
          case 3: Part = FormatSettings.ShortDayNames[WeekDay]; break;
          case 4: Part = FormatSettings.LongDayNames[WeekDay]; break;
          case 2: Part = AddZeros(IntToStr(Day), 2); break;
          default: Part = IntToStr(Day); break;
        }
        AddToDateParth(Result, Part, ADateSeparator, Pending);
        break;
      }
      case u'm':
        AddToDateParth(Result, MonthToStr(Month, GetMonthView(AFormat, Pos)), ADateSeparator, Pending);
        break;
      case u'y':
        AddToDateParth(Result, YearToStr(Year, GetYearView(AFormat, Pos)), ADateSeparator, Pending);
        break;
      default:
        Pending += C;
        ++Pos;
        break;
    }
  }
  return Result;
}

bool cxGetDateFormat(TDateTime ADate, String& AFormatDate, Integer AFlags, const String& AFormat) {
  if (cxFormatControllerLocalIsGregorianCalendar() && cxFormatControllerUseLumoraDateTimeFormats()) {
    // Separator 0 keeps the literal text between the parts. AFlags plays no role on this path.
    AFormatDate = cxDateToStrByFormat(ADate, AFormat.empty() ? FormatSettings.LongDateFormat : AFormat, 0);
    return true;
  }
  Word Y, M, D;
  DecodeDate(ADate, Y, M, D);
  const Integer N = dxos::QueryDateFormat(dxos::GetThreadLocale(), Cardinal(AFlags), Y, M, D,
                                          Word(DayOfWeek(ADate) - 1), AFormat.empty() ? nullptr : &AFormat,
                                          256, AFormatDate);
  if (N > 0) return true;
  // On failure the caller gets an empty string together with false.
  AFormatDate.clear();
  return false;
}

void InitSmartInputConsts() {
  for (int I = 0; I < 20; ++I) scxDateEditSmartInput[I] = cxGetResourceString(SmartInputStrings[I]);
}

void AddDateRegExprMaskSmartInput(String& AMask, bool ACanEnterTime) {
  InitSmartInputConsts();
  // The original mask becomes the first alternative, and the words with an optional offset the
  // second. The first word is added before the loop so that the group does not begin with a bar.
  AMask = u"(" + AMask + u")|(";
  AMask += AddString(scxDateEditSmartInput[deiToday]);
  for (int I = deiToday + 1; I <= deiNow; ++I) {
    if (I == deiNow && !ACanEnterTime) continue;
    AMask += u"|" + AddString(scxDateEditSmartInput[I]);
  }
  // The offset is a sign and one to four digits, such as +30. It follows the word group, so it
  // does not apply to the original mask.
  AMask += u")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

const TdxModule cxDateUtilsModule = {u"cxDateUtils", &cxDateUtilsInitialization, &cxDateUtilsFinalization};
