// SQL time stamps and their date-time conversions.
#include "SQLTimeStamp.h"

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime DateTime) {
  TSQLTimeStamp T;
  Word MSec = 0;
  DecodeDate(DateTime, T.Year, T.Month, T.Day);
  DecodeTime(DateTime, T.Hour, T.Minute, T.Second, MSec);
  // The stamp counts its fractions in milliseconds, so MSec is taken as it is.
  T.Fractions = MSec;
  return T;
}

bool TrySQLTimeStampToDateTime(const TSQLTimeStamp& TimeStamp, TDateTime& DateTime) {
  TDateTime D = 0, T = 0;
  // An all-zero date is a pure time: 06:00 gives 0.25.
  const bool NoDate = TimeStamp.Year == 0 && TimeStamp.Month == 0 && TimeStamp.Day == 0;
  if (!NoDate && !TryEncodeDate(TimeStamp.Year, TimeStamp.Month, TimeStamp.Day, D)) return false;
  // The limit is tested before the cast to Word, where 65536 would wrap to 0.
  if (TimeStamp.Fractions > 999 ||
      !TryEncodeTime(TimeStamp.Hour, TimeStamp.Minute, TimeStamp.Second, Word(TimeStamp.Fractions), T))
    return false;
  // Before the epoch the time of day still runs forward from midnight.
  DateTime = D < 0 ? D - T : D + T;
  // DateTime is written only on success; a failed call leaves it alone.
  return true;
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& TimeStamp) {
  TDateTime D;
  if (!TrySQLTimeStampToDateTime(TimeStamp, D)) throw EConvertError(u"Invalid SQL time stamp");
  return D;
}
