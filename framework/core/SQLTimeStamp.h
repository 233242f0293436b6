// SQL time stamps (a date and a time in separate fields) and the variant kind
// that holds one.
#pragma once

#include "Variants.h"

struct TSQLTimeStamp {
  Word Year = 0;
  Word Month = 0;
  Word Day = 0;
  Word Hour = 0;
  Word Minute = 0;
  Word Second = 0;
  Cardinal Fractions = 0;  // milliseconds
};
static_assert(sizeof(TSQLTimeStamp) == 16, "TSQLTimeStamp is a 16-byte record");

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime DateTime);
// A stamp with year, month and day all 0 has date part 0 (a pure time);
// out-of-range fields raise EConvertError.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& TimeStamp);
bool TrySQLTimeStampToDateTime(const TSQLTimeStamp& TimeStamp, TDateTime& DateTime);

// The SQL time-stamp variant kind (VarSQLTimeStamp()).
Variant VarSQLTimeStampCreate(const TSQLTimeStamp& TimeStamp);
Variant VarSQLTimeStampCreate(TDateTime DateTime);
// The stamp of any variant that converts to a date-time; EVariantTypeCastError otherwise.
TSQLTimeStamp VarToSQLTimeStamp(const Variant& V);
