// Binary-coded decimal numbers of up to 64 digits, and the FMTBcd variant
// kind that holds one. Text goes through the decimal separator of the given
// settings (FormatSettings when none is given).
#pragma once

#include "Variants.h"

struct TBcd {
  Byte Precision = 1;          // digits stored, 1 .. 64
  Byte SignSpecialPlaces = 0;  // bit 7: negative; bits 0-5: digits after the point
  Byte Fraction[32] = {};      // the digits, two per byte, the first in the high nibble
};
static_assert(sizeof(TBcd) == 34, "TBcd is a 34-byte record");

inline constexpr Integer MaxFMTBcdFractionSize = 64;

// Parses an optional sign, digits with at most one decimal separator and an
// optional exponent ("1.5E3"). Digits beyond what 64 digits can hold after the
// point are rounded off (halves away from zero); False for malformed text or
// more than 64 digits before the point.
bool TryStrToBcd(const String& S, TBcd& Bcd);
bool TryStrToBcd(const String& S, TBcd& Bcd, const TFormatSettings& Settings);
TBcd StrToBcd(const String& S);  // EConvertError "'%s' is not a valid floating point value"
// The plain text: no exponent, no trailing zeros after the point.
String BcdToStr(const TBcd& Bcd);
String BcdToStr(const TBcd& Bcd, const TFormatSettings& Settings);
// ffGeneral: rounded to Precision significant digits (when above 0), trailing
// zeros dropped; ffFixed: rounded to Digits places, zero-padded; the other
// formats go through the double value. Rounding takes halves away from zero.
String BcdToStrF(const TBcd& Bcd, TFloatFormat Format, Integer Precision, Integer Digits);
String BcdToStrF(const TBcd& Bcd, TFloatFormat Format, Integer Precision, Integer Digits,
                 const TFormatSettings& Settings);
// -1, 0 or 1 by value (so 1.50 equals 1.5 and -0 equals 0).
Integer BcdCompare(const TBcd& A, const TBcd& B);
Word BcdPrecision(const TBcd& Bcd);  // digits before the point plus places
Word BcdScale(const TBcd& Bcd);      // places
bool BcdIsNegative(const TBcd& Bcd);
// Through the shortest text of the double (15 significant digits);
// EConvertError for infinities and NaN.
TBcd DoubleToBcd(double Value);
double BcdToDouble(const TBcd& Bcd);
TBcd IntegerToBcd(Int64 Value);

// The FMTBcd variant kind (VarFMTBcd()).
Variant VarFMTBcdCreate(const TBcd& Bcd);
// The BCD of any variant that converts to a number (Empty gives 0);
// EVariantTypeCastError otherwise.
TBcd VarToBcd(const Variant& V);
