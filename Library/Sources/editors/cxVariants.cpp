/*
 * Compares variants and moves simple and variant values through a stream. VarCompare and
 * VarArrayCompare call each other, so arrays held inside arrays are compared element by element.
 * The stream side is layered: ReadLE and WriteLE fix the byte order, the typed Read and Write
 * routines build on them, and ReadValue and WriteValue put a tag byte before each variant's data
 * and recurse for lists. Each reader must take exactly the bytes its writer puts out, because
 * nothing in the stream marks where a value ends. Bad input raises EReadError, and a variant that
 * cannot be stored raises EWriteError.
 */
#include "cxVariants.h"

#include "cxDataConsts.h"

#include <bit>
#include <type_traits>

// ---------------------------------------------------------------------------
// Comparison and tests
namespace {
// Orders Empty before everything else, then Null, then ordinary values. The Null tests run just
// for pairs that the equality test found different. Values that cannot be compared raise
// EVariantError, which becomes -1, so they count as unequal.
Integer CompareValues(const Variant& V1, const Variant& V2) {
  if (VarIsEmpty(V1)) return VarIsEmpty(V2) ? 0 : -1;
  if (VarIsEmpty(V2)) return 1;
  try {
    if (V1 == V2) return 0;
    if (VarIsNull(V1)) return -1;
    if (VarIsNull(V2)) return 1;
    return V1 < V2 ? -1 : 1;
  } catch (const EVariantError&) {
    return -1;
  }
}

bool IsBoolean(const Variant& V) { return V.Deref().VarType() == varBoolean; }
}  // namespace

// An array ranks above a value that is not one, and a shorter array below a longer one whatever
// they hold: [9, 9] against [1, 1, 1] gives 2 - 3 = -1. The result can therefore lie outside -1 to
// 1, so test its sign. Elements are paired by position, so bounds 0..2 and 1..3 can compare equal.
Integer VarArrayCompare(const Variant& V1, const Variant& V2) {
  const bool IsArray1 = VarIsArray(V1), IsArray2 = VarIsArray(V2);
  if (!IsArray1 && !IsArray2) return VarCompare(V1, V2);
  if (!IsArray2) return 1;
  if (!IsArray1) return -1;
  const Integer Low1 = VarArrayLowBound(V1, 1), Low2 = VarArrayLowBound(V2, 1);
  const Int64 Count1 = Int64(VarArrayHighBound(V1, 1)) - Low1 + 1;
  const Int64 Count2 = Int64(VarArrayHighBound(V2, 1)) - Low2 + 1;
  if (Count1 != Count2) return Integer(Count1 - Count2);
  for (Integer I = 0; I < Count1; ++I)
    if (const Integer C = VarCompare(V1.GetElement(Low1 + I), V2.GetElement(Low2 + I))) return C;
  return 0;
}

Integer VarCompare(const Variant& V1, const Variant& V2) {
  if (VarIsArray(V1) || VarIsArray(V2)) return VarArrayCompare(V1, V2);
  return CompareValues(V1, V2);
}

bool VarEquals(const Variant& V1, const Variant& V2) { return VarCompare(V1, V2) == 0; }

// When neither side is Null and at least one is Boolean, both are compared as text, so a Boolean
// does not match a number through numeric conversion. A failed conversion means not equal.
bool VarEqualsExact(const Variant& V1, const Variant& V2) {
  if (VarIsNull(V1) || VarIsNull(V2) || (!IsBoolean(V1) && !IsBoolean(V2))) return VarEquals(V1, V2);
  try {
    return VarAsType(V1, varUString).AsString() == VarAsType(V2, varUString).AsString();
  } catch (const EVariantError&) {
    return false;
  }
}

bool VarTypeIsDate(TVarType AVarType) { return AVarType == varDate || AVarType == VarSQLTimeStamp(); }
bool VarIsDate(const Variant& V) { return VarTypeIsDate(V.Deref().VarType()); }
bool VarIsNumericEx(const Variant& V) { return VarIsNumeric(V) || V.Deref().VarType() == VarFMTBcd(); }
// Treats an empty string like Null, for callers to whom both mean that no value was entered.
bool VarIsSoftNull(const Variant& V) { return VarIsNull(V) || (VarIsStr(V) && V.AsString().empty()); }

// ---------------------------------------------------------------------------
// Primitive helpers
namespace {
[[noreturn]] void ReadError() { throw EReadError(cxSDataReadError); }
[[noreturn]] void WriteError() { throw EWriteError(cxSDataWriteError); }

template <class T>
T ReadLE(TStream* AStream) {
  using U = std::make_unsigned_t<T>;
  Byte B[sizeof(T)];
  AStream->ReadBuffer(B, Integer(sizeof(T)));
  U X = 0;
  // Works from the last byte to the first, so the result does not depend on the machine's byte
  // order. For a Word stored as 34 12 (hex), X becomes 12 and then 1234. The unsigned type keeps
  // the shifts free of sign trouble.
  for (size_t I = sizeof(T); I-- > 0;) X = U(U(X << 8) | B[I]);
  return T(X);
}

template <class T>
void WriteLE(TStream* AStream, T AValue) {
  using U = std::make_unsigned_t<T>;
  U X = U(AValue);
  Byte B[sizeof(T)];
  // Puts the lowest byte first. A SmallInt of -2 becomes FFFE unsigned and is written as FE FF.
  for (size_t I = 0; I < sizeof(T); ++I, X = U(X >> 8)) B[I] = Byte(X);
  AStream->WriteBuffer(B, Integer(sizeof(T)));
}

// Refuses a length the rest of the stream cannot hold, before anything is allocated.
void CheckLength(TStream* AStream, Int64 ABytes) {
  // A length equal to the bytes left is accepted. The stream must be able to report its size and
  // position.
  if (ABytes < 0 || ABytes > AStream->Size() - AStream->Position()) ReadError();
}
}  // namespace

// Accepts each nonzero byte as true, though the writer stores 1.
bool ReadBooleanFunc(TStream* AStream) { return ReadLE<Byte>(AStream) != 0; }
void ReadBooleanProc(TStream* AStream, bool& AValue) { AValue = ReadBooleanFunc(AStream); }
void WriteBooleanProc(TStream* AStream, bool AValue) { WriteLE<Byte>(AStream, AValue ? 1 : 0); }

SmallInt ReadSmallIntFunc(TStream* AStream) { return ReadLE<SmallInt>(AStream); }
void ReadSmallIntProc(TStream* AStream, SmallInt& AValue) { AValue = ReadSmallIntFunc(AStream); }
void WriteSmallIntProc(TStream* AStream, SmallInt AValue) { WriteLE(AStream, AValue); }

Word ReadWordFunc(TStream* AStream) { return ReadLE<Word>(AStream); }
void ReadWordProc(TStream* AStream, Word& AValue) { AValue = ReadWordFunc(AStream); }
void WriteWordProc(TStream* AStream, Word AValue) { WriteLE(AStream, AValue); }

Integer ReadIntegerFunc(TStream* AStream) { return ReadLE<Integer>(AStream); }
void ReadIntegerProc(TStream* AStream, Integer& AValue) { AValue = ReadIntegerFunc(AStream); }
void WriteIntegerProc(TStream* AStream, Integer AValue) { WriteLE(AStream, AValue); }

Int64 ReadLargeIntFunc(TStream* AStream) { return ReadLE<Int64>(AStream); }
void ReadLargeIntProc(TStream* AStream, Int64& AValue) { AValue = ReadLargeIntFunc(AStream); }
void WriteLargeIntProc(TStream* AStream, Int64 AValue) { WriteLE(AStream, AValue); }

void ReadSingleProc(TStream* AStream, float& AValue) { AValue = std::bit_cast<float>(ReadLE<Cardinal>(AStream)); }
void WriteSingleProc(TStream* AStream, float AValue) { WriteLE(AStream, std::bit_cast<Cardinal>(AValue)); }

// Doubles travel in the ten-byte extended format, unlike dates, which are stored as the eight
// bytes of the double itself.
void ReadFloatProc(TStream* AStream, double& AValue) {
  Byte B[10];
  AStream->ReadBuffer(B, 10);
  AValue = ExtendedToDouble(B);
}
void WriteFloatProc(TStream* AStream, double AValue) {
  Byte B[10];
  DoubleToExtended(AValue, B);
  AStream->WriteBuffer(B, 10);
}

// Moves the raw scaled integer, so no rounding takes place.
Currency ReadCurrencyFunc(TStream* AStream) { return Currency::FromRaw(ReadLE<Int64>(AStream)); }
void ReadCurrencyProc(TStream* AStream, Currency& AValue) { AValue = ReadCurrencyFunc(AStream); }
void WriteCurrencyProc(TStream* AStream, Currency AValue) { WriteLE(AStream, AValue.Value); }

TDateTime ReadDateTimeFunc(TStream* AStream) { return std::bit_cast<double>(ReadLE<UInt64>(AStream)); }
void ReadDateTimeProc(TStream* AStream, TDateTime& AValue) { AValue = ReadDateTimeFunc(AStream); }
void WriteDateTimeProc(TStream* AStream, TDateTime AValue) { WriteLE(AStream, std::bit_cast<UInt64>(AValue)); }

namespace {
AnsiString ReadAnsiChars(TStream* AStream, Int64 ALength) {
  CheckLength(AStream, ALength);
  AnsiString S(size_t(ALength), '\0');
  if (ALength > 0) AStream->ReadBuffer(S.data(), Integer(ALength));
  return S;
}

void WriteAnsiChars(TStream* AStream, const AnsiString& AValue) {
  if (!AValue.empty()) AStream->WriteBuffer(AValue.data(), Integer(AValue.size()));
}
}  // namespace

// The length prefix is a signed four-byte count of bytes; a negative one is refused by CheckLength
// in ReadAnsiChars.
AnsiString ReadAnsiStringFunc(TStream* AStream) { return ReadAnsiChars(AStream, ReadIntegerFunc(AStream)); }
void ReadAnsiStringProc(TStream* AStream, AnsiString& AValue) { AValue = ReadAnsiStringFunc(AStream); }
void WriteAnsiStringProc(TStream* AStream, const AnsiString& AValue) {
  WriteIntegerProc(AStream, Integer(AValue.size()));
  WriteAnsiChars(AStream, AValue);
}

String ReadWideStringFunc(TStream* AStream) {
  const Int64 Length = ReadIntegerFunc(AStream);
  // The prefix counts characters of two bytes each, so a length of 5 needs 10 bytes left. Length
  // is held as Int64 so that doubling it cannot overflow.
  CheckLength(AStream, Length * 2);
  String S(size_t(Length), u'\0');
  for (Char& C : S) C = Char(ReadLE<Word>(AStream));
  return S;
}
void ReadWideStringProc(TStream* AStream, String& AValue) { AValue = ReadWideStringFunc(AStream); }
void WriteWideStringProc(TStream* AStream, const String& AValue) {
  WriteIntegerProc(AStream, Integer(AValue.size()));
  for (Char C : AValue) WriteLE<Word>(AStream, Word(C));
}

// ---------------------------------------------------------------------------
// Tagged values
const TVarType ValTtoVarT[cxValueTypeCount] = {
    varNull,    varArray | varVariant, varShortInt, varSmallint, varInteger, varDouble, varString,
    varError,   varBoolean,            varBoolean,  varError,    varError,   varString, varEmpty,
    varError,   varSingle,             varCurrency, varDate,     varOleStr,  varInt64};

namespace {
// WriteIntegerValue picks the width of a list's count, so the count carries its own tag and may
// come in four sizes.
Int64 ReadCount(TStream* AStream) {
  switch (ReadLE<Byte>(AStream)) {
    case vaInt8: return ReadLE<ShortInt>(AStream);
    case vaInt16: return ReadLE<SmallInt>(AStream);
    case vaInt32: return ReadLE<Integer>(AStream);
    case vaInt64: return ReadLE<Int64>(AStream);
    default: ReadError();
  }
}

// ADepth is the number of lists around this value: 0 at the top, one more for each level down.
void ReadValue(TStream* AStream, Variant& AValue, Integer ADepth) {
  const Byte Tag = ReadLE<Byte>(AStream);
  // The range test must come first, since the tag then indexes the table. Entries of varError mark
  // tags that have no variant form.
  if (Tag >= cxValueTypeCount || ValTtoVarT[Tag] == varError) ReadError();
  switch (TValueType(Tag)) {
    case vaNull: AValue = Null(); break;
    case vaList: {
      // Bounds the recursion, so deeply nested input ends in a read error and not in an exhausted
      // stack.
      if (ADepth >= cxMaxVariantNesting) ReadError();
      const Int64 Count = ReadCount(AStream);
      // Every element takes at least its tag byte.
      CheckLength(AStream, Count);
      // Caps the allocation and keeps the count within Integer for the bounds below.
      if (Count > 0x7FFFFFF) ReadError();
      // The low bound is not stored, so an array written with bounds 1..3 comes back as 0..2. A
      // count of 0 gives the bounds 0..-1.
      Variant A = VarArrayCreate({0, Integer(Count) - 1}, varVariant);
      Variant* Elements = static_cast<Variant*>(VarArrayLock(A));
      VarArrayUnlock(A);
      for (Int64 I = 0; I < Count; ++I) ReadValue(AStream, Elements[I], ADepth + 1);
      // Assigned after the last element is read, so a failure inside the list leaves AValue as it
      // was.
      AValue = std::move(A);
      break;
    }
    case vaInt8: AValue = ReadLE<ShortInt>(AStream); break;
    case vaInt16: AValue = ReadLE<SmallInt>(AStream); break;
    case vaInt32: AValue = ReadLE<Integer>(AStream); break;
    case vaExtended: {
      double D;
      ReadFloatProc(AStream, D);
      AValue = D;
      break;
    }
    case vaString: AValue = Variant::FromAnsiString(ReadAnsiChars(AStream, ReadLE<Byte>(AStream))); break;
    case vaFalse: AValue = false; break;
    case vaTrue: AValue = true; break;
    case vaLString: AValue = Variant::FromAnsiString(ReadAnsiStringFunc(AStream)); break;
    case vaNil: AValue.Clear(); break;
    case vaSingle: {
      float F;
      ReadSingleProc(AStream, F);
      AValue = F;
      break;
    }
    case vaCurrency: AValue = ReadCurrencyFunc(AStream); break;
    case vaDate: AValue = Variant::FromDateTime(ReadDateTimeFunc(AStream)); break;
    case vaWString: AValue = Variant::FromOleStr(ReadWideStringFunc(AStream)); break;
    case vaInt64: AValue = ReadLE<Int64>(AStream); break;
    default: ReadError();
  }
}

void WriteTag(TStream* AStream, TValueType ATag) { WriteLE<Byte>(AStream, Byte(ATag)); }

// The smallest of the four integer forms that holds the value.
void WriteIntegerValue(TStream* AStream, Int64 AValue) {
  // Narrowest range first: 127 takes vaInt8, 128 takes vaInt16 and 32768 takes vaInt32. The
  // variant's original integer type is lost, so a varInteger holding 5 reads back as a ShortInt.
  if (AValue >= -128 && AValue <= 127) {
    WriteTag(AStream, vaInt8);
    WriteLE(AStream, ShortInt(AValue));
  } else if (AValue >= -32768 && AValue <= 32767) {
    WriteTag(AStream, vaInt16);
    WriteLE(AStream, SmallInt(AValue));
  } else if (AValue >= INT32_MIN && AValue <= INT32_MAX) {
    WriteTag(AStream, vaInt32);
    WriteLE(AStream, Integer(AValue));
  } else {
    WriteTag(AStream, vaInt64);
    WriteLE(AStream, AValue);
  }
}

void WriteAnsiValue(TStream* AStream, const AnsiString& AValue) {
  // The short form has a one-byte length, so 255 bytes is the most it can hold; from 256 on the
  // four-byte length is needed.
  if (AValue.size() >= 256) {
    WriteTag(AStream, vaLString);
    WriteAnsiStringProc(AStream, AValue);
  } else {
    WriteTag(AStream, vaString);
    WriteLE(AStream, Byte(AValue.size()));
    WriteAnsiChars(AStream, AValue);
  }
}

void WriteValue(TStream* AStream, const Variant& AValue) {
  // Follows a reference, so the value referred to is stored.
  const Variant& V = AValue.Deref();
  if (VarIsArray(V)) {
    // The list form has room for one count, so arrays of more dimensions are refused before their
    // tag is written.
    if (VarArrayDimCount(V) != 1) WriteError();
    const Integer Low = VarArrayLowBound(V, 1), High = VarArrayHighBound(V, 1);
    WriteTag(AStream, vaList);
    // Widened before subtracting so that extreme bounds cannot overflow. An empty array writes 0
    // and no elements.
    WriteIntegerValue(AStream, Int64(High) - Low + 1);
    for (Integer I = Low; I <= High; ++I) WriteValue(AStream, V.GetElement(I));
    return;
  }
  const TVarType T = V.VarType() & varTypeMask;
  switch (T) {
    case varEmpty: WriteTag(AStream, vaNil); return;
    case varNull: WriteTag(AStream, vaNull); return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: WriteIntegerValue(AStream, V.AsInt64()); return;
    case varSingle:
      WriteTag(AStream, vaSingle);
      WriteSingleProc(AStream, float(V.AsDouble()));
      return;
    case varDouble:
      WriteTag(AStream, vaExtended);
      WriteFloatProc(AStream, V.AsDouble());
      return;
    case varCurrency:
      WriteTag(AStream, vaCurrency);
      WriteCurrencyProc(AStream, V.AsCurrency());
      return;
    case varDate:
      WriteTag(AStream, vaDate);
      WriteDateTimeProc(AStream, V.AsDateTime());
      return;
    case varOleStr:
    case varUString:
      WriteTag(AStream, vaWString);
      WriteWideStringProc(AStream, V.AsString());
      return;
    // The tag is the whole value here; no data follows it.
    case varBoolean: WriteTag(AStream, V.AsBoolean() ? vaTrue : vaFalse); return;
    case varString: WriteAnsiValue(AStream, V.AsAnsiString()); return;
    default: break;
  }
  // The type code comes from a function call, so it cannot be a case label in the switch above.
  if (T == VarSQLTimeStamp()) {
    TDateTime D;
    try {
      // Converted before the tag is written, so a failure leaves no tag without data. The value
      // reads back as a plain date.
      D = V.AsDateTime();
    } catch (const Exception&) {
      WriteError();
    }
    WriteTag(AStream, vaDate);
    WriteDateTimeProc(AStream, D);
    return;
  }
  AnsiString S;
  try {
    // Remaining types are stored as their text and so read back as strings. Conversion again comes
    // before the first byte is written.
    S = V.AsAnsiString();
  } catch (const EVariantError&) {
    WriteError();
  }
  WriteAnsiValue(AStream, S);
}
}  // namespace

Variant ReadVariantFunc(TStream* AStream) {
  Variant V;
  ReadValue(AStream, V, 0);
  return V;
}

void ReadVariantProc(TStream* AStream, Variant& AValue) {
  // Cleared first, so if the read fails the caller is left with Empty and not the old value.
  AValue.Clear();
  AValue = ReadVariantFunc(AStream);
}

void WriteVariantProc(TStream* AStream, const Variant& AValue) { WriteValue(AStream, AValue); }
