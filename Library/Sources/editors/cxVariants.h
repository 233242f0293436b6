// The editors' variant order and equality, a few variant tests, and a
// compact tagged stream format for any variant (one-dimensional arrays
// included) with helpers for the primitive types. Multi-byte numbers on the
// stream are little-endian.
#pragma once

#include "Framework.h"

// Empty lowest, then Null, then values by the framework's order; arrays above
// scalars. A comparison the framework cannot make gives -1.
Integer VarCompare(const Variant& V1, const Variant& V2);
// Two arrays: the difference of their element counts when it is not 0, else
// the first non-zero comparison of elements taken from each array's own low
// bound. An array is greater than a non-array.
Integer VarArrayCompare(const Variant& V1, const Variant& V2);
bool VarEquals(const Variant& V1, const Variant& V2);
// As VarEquals, except that a Boolean equals another value only when their
// texts are equal (so True differs from -1 and equals "True").
bool VarEqualsExact(const Variant& V1, const Variant& V2);
bool VarIsDate(const Variant& V);
bool VarTypeIsDate(TVarType AVarType);
bool VarIsNumericEx(const Variant& V);
// Null, or a string equal to "". Empty is not soft null.
bool VarIsSoftNull(const Variant& V);

// The stream's tag codes are the framework's value-type codes (TValueType);
// tags 7, 10, 11, 14 and above 19 are not part of the format (varError here).
inline constexpr Integer cxValueTypeCount = 20;
extern const TVarType ValTtoVarT[cxValueTypeCount];
// Lists deeper than this are refused on reading.
inline constexpr Integer cxMaxVariantNesting = 64;

// Primitive helpers. Reading raises the stream's EReadError on a short
// stream; the string readers refuse a negative length, or one beyond the
// bytes left, before they allocate.
bool ReadBooleanFunc(TStream* AStream);
void ReadBooleanProc(TStream* AStream, bool& AValue);
void WriteBooleanProc(TStream* AStream, bool AValue);
SmallInt ReadSmallIntFunc(TStream* AStream);
void ReadSmallIntProc(TStream* AStream, SmallInt& AValue);
void WriteSmallIntProc(TStream* AStream, SmallInt AValue);
Word ReadWordFunc(TStream* AStream);
void ReadWordProc(TStream* AStream, Word& AValue);
void WriteWordProc(TStream* AStream, Word AValue);
Integer ReadIntegerFunc(TStream* AStream);
void ReadIntegerProc(TStream* AStream, Integer& AValue);
void WriteIntegerProc(TStream* AStream, Integer AValue);
Int64 ReadLargeIntFunc(TStream* AStream);
void ReadLargeIntProc(TStream* AStream, Int64& AValue);
void WriteLargeIntProc(TStream* AStream, Int64 AValue);
void ReadSingleProc(TStream* AStream, float& AValue);
void WriteSingleProc(TStream* AStream, float AValue);
// A 10-byte extended on the stream, a double in memory.
void ReadFloatProc(TStream* AStream, double& AValue);
void WriteFloatProc(TStream* AStream, double AValue);
Currency ReadCurrencyFunc(TStream* AStream);
void ReadCurrencyProc(TStream* AStream, Currency& AValue);
void WriteCurrencyProc(TStream* AStream, Currency AValue);
TDateTime ReadDateTimeFunc(TStream* AStream);
void ReadDateTimeProc(TStream* AStream, TDateTime& AValue);
void WriteDateTimeProc(TStream* AStream, TDateTime AValue);
// A 4-byte length, then the bytes.
AnsiString ReadAnsiStringFunc(TStream* AStream);
void ReadAnsiStringProc(TStream* AStream, AnsiString& AValue);
void WriteAnsiStringProc(TStream* AStream, const AnsiString& AValue);
// A 4-byte length in UTF-16 units, then the units.
String ReadWideStringFunc(TStream* AStream);
void ReadWideStringProc(TStream* AStream, String& AValue);
void WriteWideStringProc(TStream* AStream, const String& AValue);

// A tagged value. The reader raises EReadError "Stream read error" for a tag
// outside the format, a list count that is not an integer value, a negative
// count or length, one beyond the bytes left, and lists nested deeper than
// cxMaxVariantNesting. The writer raises EWriteError "Stream write error" for
// a value that cannot become a string.
Variant ReadVariantFunc(TStream* AStream);
void ReadVariantProc(TStream* AStream, Variant& AValue);
void WriteVariantProc(TStream* AStream, const Variant& AValue);
