// TDateTime: days since 1899-12-30; the fraction is the time of day, running
// forward from midnight also for negative dates.
#include "SysUtils.h"
#include "os/Os.h"

#include <cmath>

namespace {
// Counts the days from 1970-01-01 to a Gregorian date. The year is taken to begin in March, so the
// leap day comes last and January and February belong to the year before. For 1899-12-30 Era is 4,
// Yoe 299, Doy 304 and Doe 109511, so the result is 584388 + 109511 - 719468 = -25569.
Int64 DaysFromCivil(Int64 Y, unsigned M, unsigned D) {
  Y -= M <= 2;
  // Integer division rounds toward zero, so negative years are shifted by 399 first; year -1 then
  // lands in era -1 and Yoe stays within 0 to 399.
  const Int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned Yoe = unsigned(Y - Era * 400);
  const unsigned Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Int64(Doe) - 719468;
}

// Inverse of DaysFromCivil, with the same March-based year. Day -25569 becomes 693899, which
// splits into Era 4 and Doe 109511; taking out the leap days before dividing by 365 gives Yoe 299.
void CivilFromDays(Int64 Z, Int64& Y, unsigned& M, unsigned& D) {
  Z += 719468;
  const Int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned Doe = unsigned(Z - Era * 146097);
  const unsigned Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  Y = Int64(Yoe) + Era * 400;
  const unsigned Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const unsigned Mp = (5 * Doy + 2) / 153;
  D = Doy - (153 * Mp + 2) / 5 + 1;
  M = Mp < 10 ? Mp + 3 : Mp - 9;
  // January and February go back to the following calendar year. This needs the final M, so it has
  // to come last.
  Y += M <= 2;
}

// Equals -25569. It is subtracted when encoding and added when decoding, to pass between counts
// from 1970 and TDateTime days.
const Int64 kEpoch = DaysFromCivil(1899, 12, 30);

// Truncates toward zero instead of rounding down: -1.25 is day -1, 1899-12-29, and its .25 means
// 06:00 on that day.
Int64 DayNumber(TDateTime D) { return Int64(std::trunc(D)); }

// Milliseconds since midnight of the time part.
Int64 TimeMSecs(TDateTime D) {
  double Frac = std::fabs(D - std::trunc(D));
  Int64 Ms = Int64(std::llround(Frac * MSecsPerDay));
  // A fraction just short of 1 can round up to a whole day. It is held at 23:59:59.999, because
  // the day number is taken separately and would not move on with it.
  return Ms >= Int64(MSecsPerDay) ? Int64(MSecsPerDay) - 1 : Ms;
}
}  // namespace

bool IsLeapYear(Word Year) { return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0); }

Word DaysInAMonth(Word Year, Word Month) {
  static const Word Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also keeps the table index below within 0 to 11.
  if (Month < 1 || Month > 12) return 0;
  return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  // Month is checked before DaysInAMonth is asked about it. On failure Date is left unchanged.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
    return false;
  // 1900-01-01 gives -25567 + 25569 = 2.
  Date = double(DaysFromCivil(Year, Month, Day) - kEpoch);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime D;
  if (!TryEncodeDate(Year, Month, Day, D)) throw EConvertError(SDateEncodeError);
  return D;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Int64 Y;
  unsigned M, D;
  CivilFromDays(DayNumber(Date) + kEpoch, Y, M, D);
  Year = Word(Y);
  Month = Word(M);
  Day = Word(D);
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  // 24:00 and a 60th second are refused, so the result stays below 1.
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  Time = (double(Hour) * 3600000.0 + double(Min) * 60000.0 + double(Sec) * 1000.0 + MSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime T;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, T)) throw EConvertError(STimeEncodeError);
  return T;
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  // All four parts come from one rounded millisecond count, so rounding carries through them
  // together: 0.75 gives 64800000, which is 18:00:00.000.
  Int64 Ms = TimeMSecs(Time);
  Hour = Word(Ms / 3600000);
  Min = Word(Ms / 60000 % 60);
  Sec = Word(Ms / 1000 % 60);
  MSec = Word(Ms % 1000);
}

Word DayOfWeek(TDateTime Date) {
  Int64 N = DayNumber(Date) - 1;  // 1899-12-31 was a Sunday
  // The second modulo keeps days before the epoch positive. Day 0 gives N = -1, then 6, then 7 for
  // Saturday; Sunday is 1.
  return Word(((N % 7) + 7) % 7 + 1);
}

TDateTime Now() { return nv::os::LocalNow(); }
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
  // The clock is read once, so both terms of the subtraction belong to the same instant.
  TDateTime N = Now();
  return N - std::trunc(N);
}

// ---------------------------------------------------------------------------
namespace {
// Widens with leading zeros but never cuts: 5 at width 2 is "05", 123 stays "123".
String Pad(Integer V, int Width) {
  String S = IntToStr(V);
  while (int(S.size()) < Width) S = u"0" + S;
  return S;
}

// Looks for an AM/PM marker outside quotes. FormatInto needs the answer before it starts, since
// the hour usually stands ahead of the marker.
bool HasAmPm(const String& F) {
  Char Quote = 0;
  for (size_t I = 0; I < F.size(); ++I) {
    Char C = F[I];
    if (Quote) {
      if (C == Quote) Quote = 0;
    } else if (C == u'"' || C == u'\'') {
      Quote = C;
    } else if ((C == u'a' || C == u'A') &&
               (StartsText(u"am/pm", F.substr(I)) || StartsText(u"a/p", F.substr(I)) ||
                StartsText(u"ampm", F.substr(I)))) {
      return true;
    }
  }
  return false;
}

// Appends DT to R as F directs. Runs of one letter are measured by Count, and letters that stand
// for a locale format call this method again with that format, which is searched for its own AM/PM
// marker.
void FormatInto(String& R, const String& F, TDateTime DT, const TFormatSettings& FS, int Depth) {
  if (Depth > 2) return;  // 'c' inside ShortDateFormat and the like
  Word Y, M, D, H, N, S, Ms;
  DecodeDate(DT, Y, M, D);
  DecodeTime(DT, H, N, S, Ms);
  const bool AmPm = HasAmPm(F);
  // Lets "m" mean minutes right after an hour. Separators and literals leave it set, so "h:mm"
  // works, while the other date and time letters clear it.
  bool LastWasHour = false;
  size_t I = 0;
  auto Count = [&](Char C) {
    size_t J = I;
    while (J < F.size() && UpCase(F[J]) == UpCase(C)) ++J;
    size_t K = J - I;
    I = J;
    return int(K);
  };
  while (I < F.size()) {
    Char C = F[I];
    Char U = UpCase(C);
    if (C == u'"' || C == u'\'') {
      size_t J = F.find(C, I + 1);
      // An unclosed quote takes the rest of the format as literal text.
      if (J == String::npos) J = F.size();
      R += F.substr(I + 1, J - I - 1);
      I = J + 1;
      continue;
    }
    switch (U) {
      case u'Y': {
        int K = Count(C);
        R += K <= 2 ? Pad(Y % 100, 2) : Pad(Y, 4);
        LastWasHour = false;
        break;
      }
      case u'M': {
        int K = Count(C);
        // Only one or two letters can be minutes; "mmm" after an hour is still a month name.
        if (LastWasHour && K <= 2) R += Pad(N, K);
        else if (K <= 2) R += Pad(M, K);
        else if (K == 3) R += FS.ShortMonthNames[M - 1];
        else R += FS.LongMonthNames[M - 1];
        LastWasHour = false;
        break;
      }
      case u'D': {
        int K = Count(C);
        Word Dow = DayOfWeek(DT);
        if (K <= 2) R += Pad(D, K);
        else if (K == 3) R += FS.ShortDayNames[Dow - 1];
        else if (K == 4) R += FS.LongDayNames[Dow - 1];
        else if (K == 5) FormatInto(R, FS.ShortDateFormat, DT, FS, Depth + 1);
        else FormatInto(R, FS.LongDateFormat, DT, FS, Depth + 1);
        LastWasHour = false;
        break;
      }
      case u'H': {
        int K = Count(C);
        Word Hr = H;
        if (AmPm) {
          // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
          Hr = H % 12;
          if (Hr == 0) Hr = 12;
        }
        R += Pad(Hr, std::min(K, 2));
        LastWasHour = true;
        break;
      }
      case u'N':
        R += Pad(N, std::min(Count(C), 2));
        LastWasHour = false;
        break;
      case u'S':
        R += Pad(S, std::min(Count(C), 2));
        LastWasHour = false;
        break;
      case u'Z':
        R += Count(C) >= 3 ? Pad(Ms, 3) : IntToStr(Ms);
        LastWasHour = false;
        break;
      case u'T': {
        int K = Count(C);
        FormatInto(R, K == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, DT, FS, Depth + 1);
        LastWasHour = false;
        break;
      }
      case u'C':
        ++I;
        FormatInto(R, FS.ShortDateFormat, DT, FS, Depth + 1);
        // At midnight, to the millisecond, only the date is written.
        if (TimeMSecs(DT) != 0) {
          R += u' ';
          FormatInto(R, FS.LongTimeFormat, DT, FS, Depth + 1);
        }
        LastWasHour = false;
        break;
      case u'A': {
        String Rest = F.substr(I);
        if (StartsText(u"am/pm", Rest)) {
          // The marker's own letters are copied, so their case is kept: "AM/PM" gives "AM" from
          // offset 0 or "PM" from offset 3.
          String T = H < 12 ? F.substr(I, 2) : F.substr(I + 3, 2);
          R += T;
          I += 5;
        } else if (StartsText(u"a/p", Rest)) {
          R += H < 12 ? F[I] : F[I + 2];
          I += 3;
        } else if (StartsText(u"ampm", Rest)) {
          R += H < 12 ? FS.TimeAMString : FS.TimePMString;
          I += 4;
        } else {
          R += C;
          ++I;
        }
        break;
      }
      case u'/':
        R += FS.DateSeparator;
        ++I;
        break;
      case u':':
        R += FS.TimeSeparator;
        ++I;
        break;
      default:
        R += C;
        ++I;
    }
  }
}
}  // namespace

String FormatDateTime(const String& Fmt, TDateTime DT, const TFormatSettings& FS) {
  String R;
  FormatInto(R, Fmt.empty() ? String(u"c") : Fmt, DT, FS, 0);
  return R;
}
String FormatDateTime(const String& Fmt, TDateTime DT) { return FormatDateTime(Fmt, DT, FormatSettings); }
String DateTimeToStr(TDateTime DT, const TFormatSettings& FS) { return FormatDateTime(u"c", DT, FS); }
String DateTimeToStr(TDateTime DT) { return DateTimeToStr(DT, FormatSettings); }
String DateToStr(TDateTime D) { return FormatDateTime(u"ddddd", D); }
String TimeToStr(TDateTime T) { return FormatDateTime(u"tt", T); }

// ---------------------------------------------------------------------------
// Parsing: numbers separated by the locale's separators, in the order of
// ShortDateFormat; times as h:n[:s[.z]] with an optional AM/PM.
namespace {
bool ReadNumbers(const String& S, size_t& I, Char Sep, std::vector<Integer>& Out, int Max) {
  while (I < S.size() && S[I] == u' ') ++I;
  while (int(Out.size()) < Max) {
    size_t Start = I;
    Integer V = 0;
    while (I < S.size() && S[I] >= u'0' && S[I] <= u'9' && I - Start < 5) V = V * 10 + (S[I++] - u'0');
    // Reached with no digit, either at the start or after a separator, as in "1/" when another
    // number may follow.
    if (I == Start) return false;
    Out.push_back(V);
    if (I < S.size() && S[I] == Sep) ++I;
    else break;
  }
  return true;
}

bool ParseDate(const String& S, size_t& I, TDateTime& Value) {
  std::vector<Integer> N;
  // A single number is no date. That lets TryStrToDateTime go on to read "12:30" as a time.
  if (!ReadNumbers(S, I, FormatSettings.DateSeparator, N, 3) || N.size() < 2) return false;
  String Order;
  for (Char C : UpperCase(FormatSettings.ShortDateFormat))
    if ((C == u'D' || C == u'M' || C == u'Y') && Order.find(C) == String::npos) Order += C;
  // A format that lacks one of the three letters falls back to month, day, year.
  if (Order.size() != 3) Order = u"MDY";
  Integer Y = 0, M = 0, D = 0;
  // Without a year the current one is used, and the two numbers follow the locale order with Y
  // taken out.
  if (N.size() == 2) {
    Word CY, CM, CD;
    DecodeDate(Now(), CY, CM, CD);
    Y = CY;
    String Two = Order;
    Two.erase(Two.find(u'Y'), 1);
    (Two[0] == u'M' ? M : D) = N[0];
    (Two[1] == u'M' ? M : D) = N[1];
  } else {
    for (int K = 0; K < 3; ++K) (Order[size_t(K)] == u'Y' ? Y : Order[size_t(K)] == u'M' ? M : D) = N[size_t(K)];
    // 0 to 49 become 2000 to 2049, 50 to 99 become 1950 to 1999.
    if (Y < 100) Y += Y < 50 ? 2000 : 1900;
  }
  // Checked before the casts to Word, where a value such as 65537 would wrap to 1.
  if (Y < 1 || Y > 9999 || M < 1 || M > 12 || D < 1 || D > 31) return false;
  return TryEncodeDate(Word(Y), Word(M), Word(D), Value);
}

bool ParseTime(const String& S, size_t& I, TDateTime& Value) {
  std::vector<Integer> N;
  if (!ReadNumbers(S, I, FormatSettings.TimeSeparator, N, 3)) return false;
  Integer Ms = 0;
  if (I < S.size() && S[I] == FormatSettings.DecimalSeparator && N.size() == 3) {
    ++I;
    std::vector<Integer> Z;
    if (!ReadNumbers(S, I, 0, Z, 1)) return false;
    // The digits are a plain count of milliseconds, so a fraction written as 5 means 5 ms.
    Ms = Z[0];
  }
  while (I < S.size() && S[I] == u' ') ++I;
  Integer H = N[0];
  String Rest = S.substr(I);
  if (StartsText(u"AM", Rest) || StartsText(FormatSettings.TimeAMString, Rest)) {
    // 12 AM is hour 0, while 12 PM stays 12 and 1 PM becomes 13.
    if (H == 12) H = 0;
    I = S.size();
  } else if (StartsText(u"PM", Rest) || StartsText(FormatSettings.TimePMString, Rest)) {
    if (H < 12) H += 12;
    I = S.size();
  }
  Integer Min = N.size() > 1 ? N[1] : 0, Sec = N.size() > 2 ? N[2] : 0;
  if (H > 23 || Min > 59 || Sec > 59 || Ms > 999) return false;
  return TryEncodeTime(Word(H), Word(Min), Word(Sec), Word(Ms), Value);
}
}  // namespace

bool TryStrToDate(const String& S, TDateTime& Value) {
  size_t I = 0;
  // Parsed into a local, so Value changes only when the whole text is accepted.
  TDateTime D;
  if (!ParseDate(S, I, D)) return false;
  while (I < S.size() && S[I] == u' ') ++I;
  if (I != S.size()) return false;
  Value = D;
  return true;
}

bool TryStrToTime(const String& S, TDateTime& Value) {
  size_t I = 0;
  TDateTime T;
  if (!ParseTime(S, I, T)) return false;
  while (I < S.size() && S[I] == u' ') ++I;
  if (I != S.size()) return false;
  Value = T;
  return true;
}

bool TryStrToDateTime(const String& S, TDateTime& Value) {
  size_t I = 0;
  TDateTime D = 0, T = 0;
  if (!ParseDate(S, I, D)) {
    // The failed date attempt may have moved I, so the time is read from the start again; D is
    // still 0.
    I = 0;
    if (!ParseTime(S, I, T)) return false;
  } else {
    while (I < S.size() && S[I] == u' ') ++I;
    if (I < S.size() && !ParseTime(S, I, T)) return false;
  }
  while (I < S.size() && S[I] == u' ') ++I;
  if (I != S.size()) return false;
  // The time fraction runs forward on negative days too, so it is subtracted there: 1899-12-29
  // 06:00 is -1 - 0.25 = -1.25.
  Value = D < 0 ? D - T : D + T;
  return true;
}

TDateTime StrToDateTime(const String& S) {
  TDateTime V;
  if (!TryStrToDateTime(S, V)) throw EConvertError(SInvalidDate, {S});
  return V;
}
