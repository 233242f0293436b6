// Variant: storage, conversions, comparison and one-dimensional arrays.
#include "Variants.h"

#include "Bcd.h"
#include "SQLTimeStamp.h"

#include <cmath>
#include <limits>

// Stores, converts, compares and indexes variants: a type code with either an inline number or a
// shared payload holding a string, BCD, time stamp or array. Conversions follow references with
// Deref, then branch on the type code; a kind that does not convert raises a cast error, a value
// out of range an overflow error. VarAsType builds on the As methods and renames their cast errors
// to the type asked for. Array elements live in this struct, as raw bytes for varByte and as
// variants otherwise.
struct TVarArray {
  Integer Low = 0, High = -1;
  TVarType ElemType = varVariant;
  std::vector<Variant> Elems;  // every element type but varByte
  std::vector<Byte> Bytes;     // varByte
  Integer LockCount = 0;
  Integer Count() const { return High - Low + 1; }
};

// Gives the free functions here a way to Variant's private fields. Nothing is checked: the payload
// is cast from a void pointer, so the caller must have tested the type code first.
struct TVariantAccess {
  static const String& Str(const Variant& V) { return *static_cast<const String*>(V.FData.get()); }
  static const AnsiString& Ansi(const Variant& V) { return *static_cast<const AnsiString*>(V.FData.get()); }
  static TVarArray& Arr(const Variant& V) { return *static_cast<TVarArray*>(V.FData.get()); }
  static const TBcd& Bcd(const Variant& V) { return *static_cast<const TBcd*>(V.FData.get()); }
  static const TSQLTimeStamp& Stamp(const Variant& V) { return *static_cast<const TSQLTimeStamp*>(V.FData.get()); }
  // Sets the type code alone. For a kind with a payload, SetData has to follow before anything
  // reads the value.
  static Variant Make(TVarType T) {
    Variant V;
    V.FType = T;
    return V;
  }
  static void SetInt(Variant& V, Int64 X) { V.FInt = X; }
  static void SetUInt(Variant& V, UInt64 X) { V.FUInt = X; }
  static void SetDouble(Variant& V, double X) { V.FDouble = X; }
  static void SetBool(Variant& V, bool X) { V.FBool = X; }
  static void SetData(Variant& V, std::shared_ptr<void> D) { V.FData = std::move(D); }
  static Int64 Int(const Variant& V) { return V.FInt; }
  static UInt64 UInt(const Variant& V) { return V.FUInt; }
  static double Dbl(const Variant& V) { return V.FDouble; }
  static bool Bool(const Variant& V) { return V.FBool; }
  static TVarType Raw(const Variant& V) { return V.FType; }
};
using A = TVariantAccess;

namespace {
bool IsSignedInt(TVarType T) {
  return T == varSmallint || T == varInteger || T == varShortInt || T == varInt64;
}
bool IsUnsignedInt(TVarType T) { return T == varByte || T == varWord || T == varLongWord || T == varUInt64; }
bool IsFloatType(TVarType T) { return T == varSingle || T == varDouble || T == varCurrency || T == varDate; }
bool IsStrType(TVarType T) { return T == varOleStr || T == varUString || T == varString; }
bool IsBcdType(TVarType T) { return T == VarFMTBcd(); }
bool IsStampType(TVarType T) { return T == VarSQLTimeStamp(); }

// A date-time as text: the date alone at midnight, the time alone on day 0.
String DateTimeText(TDateTime D) {
  // The midnight test comes first, so 0.0 is written as a date, 0.5 as a time and 1.5 as both.
  double Frac = D - std::trunc(D);
  if (Frac == 0) return DateToStr(D);
  if (std::trunc(D) == 0) return TimeToStr(D);
  return DateTimeToStr(D);
}

[[noreturn]] void CastError(TVarType From, TVarType To) {
  throw EVariantTypeCastError(SVarTypeCouldNotConvert, {VarTypeAsText(From), VarTypeAsText(To)});
}
[[noreturn]] void Overflow() { throw EVariantOverflowError(SVarOverflow); }

// The string of a string variant, decoded.
String StrOf(const Variant& V) {
  return A::Raw(V) == varString ? AnsiToString(A::Ansi(V)) : A::Str(V);
}

// Tries the text as a float, then as an integer for forms the float parser refuses, then as True
// or False, which count as -1 and 0. Other text is a cast error that names To.
double StrToDoubleFor(const Variant& V, TVarType To) {
  String S = StrOf(V);
  double D;
  if (TryStrToFloat(S, D)) return D;
  Int64 I;
  if (TryStrToInt64(S, I)) return double(I);
  bool B;
  if (SameText(S, u"True") || SameText(S, u"False")) {
    TryStrToBool(S, B);
    return B ? -1.0 : 0.0;
  }
  CastError(A::Raw(V), To);
}

Int64 DoubleToInt64(double D) {
  // The bounds are minus and plus 2^63, both excluded. The test is written as a negation so that
  // NaN, which fails every comparison, also ends in the overflow error.
  if (!(D > -9.2233720368547758e18 && D < 9.2233720368547758e18)) Overflow();
  return Round(D);
}
}  // namespace

// ---------------------------------------------------------------------------
Variant::Variant(const Variant& V) : FType(V.FType), FInt(V.FInt), FData(V.FData) {
  // An array is copied element by element, so PutElement on the copy leaves the original alone.
  // The other payloads stay shared between copies, which works because they are not modified in
  // place.
  if ((FType & varArray) && FData) FData = std::make_shared<TVarArray>(A::Arr(V));
}
Variant::Variant(Variant&& V) noexcept : FType(V.FType), FInt(V.FInt), FData(std::move(V.FData)) {
  // The moved pointer is already null, so the code must go back to Empty; a string code without
  // its payload would make the next read follow a null pointer.
  V.FType = varEmpty;
  V.FInt = 0;
}
Variant& Variant::operator=(const Variant& V) {
  if (this != &V) {
    // The copy is finished before this variant changes: if it throws, the old value stands, and V
    // may be an element of the array held here.
    Variant Tmp(V);
    *this = std::move(Tmp);
  }
  return *this;
}
Variant& Variant::operator=(Variant&& V) noexcept {
  if (this != &V) {
    FType = V.FType;
    FInt = V.FInt;
    FData = std::move(V.FData);
    V.FType = varEmpty;
    V.FInt = 0;
  }
  return *this;
}
Variant::~Variant() = default;

Variant::Variant(const String& V) : FType(varUString) { FData = std::make_shared<String>(V); }

Variant Variant::FromDateTime(TDateTime D) {
  Variant V = A::Make(varDate);
  A::SetDouble(V, D);
  return V;
}
Variant Variant::FromOleStr(const String& S) {
  Variant V(S);
  // An OleStr has the same payload as a UString, so changing the code is enough.
  V.FType = varOleStr;
  return V;
}
Variant Variant::FromAnsiString(const AnsiString& S) {
  Variant V = A::Make(varString);
  A::SetData(V, std::make_shared<AnsiString>(S));
  return V;
}
Variant Variant::Null() { return A::Make(varNull); }
Variant Variant::ByRef(Variant* Target) {
  Variant V = A::Make(varVariant | varByRef);
  // Holds a bare pointer and owns nothing: Target must outlive this variant and any copy of it.
  V.FRef = Target;
  return V;
}

TVarType Variant::VarType() const { return FType; }

const Variant& Variant::Deref() const {
  const Variant* V = this;
  // The limit of 16 steps ends a chain that leads back to itself. A null reference, or a chain
  // longer than the limit, gives back a variant that is still a by-reference one.
  for (int Depth = 0; V->FType == (varVariant | varByRef) && V->FRef && Depth < 16; ++Depth) V = V->FRef;
  return *V;
}

void Variant::Clear() { *this = Variant(); }

// ---------------------------------------------------------------------------
// Conversions
Int64 Variant::AsInt64() const {
  const Variant& V = Deref();
  TVarType T = V.FType;
  // Empty counts as 0, while Null matches no case and ends in the cast error at the bottom.
  if (T == varEmpty) return 0;
  if (IsSignedInt(T)) return V.FInt;
  if (IsUnsignedInt(T)) {
    if (V.FUInt > UInt64(INT64_MAX)) Overflow();
    return Int64(V.FUInt);
  }
  // Must come before the float test, which also accepts varCurrency: a currency is kept in FInt as
  // a count of 1/10000, so 125000 means 12.5.
  if (T == varCurrency) return DoubleToInt64(double(V.FInt) / 10000.0);
  if (IsFloatType(T)) return DoubleToInt64(V.FDouble);
  // True is -1, all bits set, as in OLE automation.
  if (T == varBoolean) return V.FBool ? -1 : 0;
  if (IsBcdType(T)) return DoubleToInt64(BcdToDouble(A::Bcd(V)));
  if (IsStampType(T)) return DoubleToInt64(SQLTimeStampToDateTime(A::Stamp(V)));
  if (IsStrType(T)) {
    Int64 I;
    // Integer text is parsed as an integer first, since a double would lose digits above 2^53:
    // 9007199254740993 would become 9007199254740992. Text such as "2.5" takes the way through
    // double and is rounded.
    if (TryStrToInt64(StrOf(V), I)) return I;
    return DoubleToInt64(StrToDoubleFor(V, varInt64));
  }
  CastError(T, varInt64);
}

Integer Variant::AsInteger() const {
  Int64 I;
  try {
    I = AsInt64();
  } catch (EVariantTypeCastError&) {
    // The error from AsInt64 names Int64 as the target; this one names the type the caller asked
    // for. The other conversions that catch a cast error do so for the same reason.
    CastError(Deref().FType, varInteger);
  }
  if (I < INT32_MIN || I > INT32_MAX) Overflow();
  return Integer(I);
}

UInt64 Variant::AsUInt64() const {
  const Variant& V = Deref();
  // Answered directly because AsInt64 overflows for values above INT64_MAX, which are valid here.
  if (IsUnsignedInt(V.FType)) return V.FUInt;
  Int64 I = AsInt64();
  if (I < 0) Overflow();
  return UInt64(I);
}

double Variant::AsDouble() const {
  const Variant& V = Deref();
  TVarType T = V.FType;
  if (T == varEmpty) return 0;
  if (IsSignedInt(T)) return double(V.FInt);
  if (IsUnsignedInt(T)) return double(V.FUInt);
  if (T == varCurrency) return double(V.FInt) / 10000.0;
  if (IsFloatType(T)) return V.FDouble;
  if (T == varBoolean) return V.FBool ? -1.0 : 0.0;
  if (IsBcdType(T)) return BcdToDouble(A::Bcd(V));
  if (IsStampType(T)) return SQLTimeStampToDateTime(A::Stamp(V));
  if (IsStrType(T)) return StrToDoubleFor(V, varDouble);
  CastError(T, varDouble);
}

Currency Variant::AsCurrency() const {
  const Variant& V = Deref();
  // Returned as the stored count, so no digit is lost on a trip through double.
  if (V.FType == varCurrency) return Currency{V.FInt};
  double D;
  try {
    D = AsDouble();
  } catch (EVariantTypeCastError&) {
    CastError(V.FType, varCurrency);
  }
  // The limit is the largest Int64 divided by 10000. As in DoubleToInt64, the negated test also
  // catches NaN.
  if (!(std::fabs(D) < 922337203685477.5807)) Overflow();
  return Currency::FromDouble(D);
}

TDateTime Variant::AsDateTime() const {
  const Variant& V = Deref();
  // Text has to parse as a date-time and never falls back to being read as a number; other kinds
  // are taken as a count of days.
  if (IsStrType(V.FType)) {
    TDateTime D;
    if (TryStrToDateTime(StrOf(V), D)) return D;
    CastError(V.FType, varDate);
  }
  try {
    return AsDouble();
  } catch (EVariantTypeCastError&) {
    CastError(V.FType, varDate);
  }
}

bool Variant::AsBoolean() const {
  const Variant& V = Deref();
  TVarType T = V.FType;
  if (T == varBoolean) return V.FBool;
  if (T == varEmpty) return false;
  // Text is decided by TryStrToBool alone, without the numeric fallback that the other kinds get.
  if (IsStrType(T)) {
    bool B;
    if (TryStrToBool(StrOf(V), B)) return B;
    CastError(T, varBoolean);
  }
  try {
    // Any value but zero is True, so 0.25 is True although it would round to 0 as an integer.
    return AsDouble() != 0;
  } catch (EVariantTypeCastError&) {
    CastError(T, varBoolean);
  }
}

String Variant::AsString() const {
  const Variant& V = Deref();
  TVarType T = V.FType;
  if (T == varEmpty) return String();
  if (IsStrType(T)) return StrOf(V);
  if (IsSignedInt(T)) return IntToStr(V.FInt);
  if (IsUnsignedInt(T)) return UIntToStr(V.FUInt);
  // A single is held widened to double. Seven significant digits hide the tail this leaves: 0.1 as
  // a single widens to about 0.10000000149.
  if (T == varSingle) return FloatToStrF(V.FDouble, ffGeneral, 7, 0);
  if (T == varDouble) return FloatToStr(V.FDouble);
  if (T == varCurrency) return CurrToStr(Currency{V.FInt});
  if (T == varDate) return DateTimeText(V.FDouble);
  if (T == varBoolean) return BoolToStr(V.FBool, true);
  if (IsBcdType(T)) return BcdToStr(A::Bcd(V));
  if (IsStampType(T)) return DateTimeText(SQLTimeStampToDateTime(A::Stamp(V)));
  // Null ends here as a cast error; VarToStr and VarToStrDef test for it before they call this
  // method.
  CastError(T, varUString);
}

AnsiString Variant::AsAnsiString() const {
  const Variant& V = Deref();
  if (V.FType == varString) return A::Ansi(V);
  return StringToAnsi(AsString());
}

// ---------------------------------------------------------------------------
// Arrays
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType) {
  // Bounds holds the low and the high index of the one dimension, both inclusive.
  if (Bounds.size() != 2) throw EVariantError(u"Only one-dimensional variant arrays are supported");
  auto Arr = std::make_shared<TVarArray>();
  Arr->Low = Bounds.begin()[0];
  Arr->High = Bounds.begin()[1];
  // High may be Low - 1, which makes an empty array. The span is computed in Int64 because the
  // difference of two Integers may not fit one.
  if (Arr->High < Arr->Low - 1 || Int64(Arr->High) - Arr->Low > 0x7FFFFFF)
    throw EVariantArrayBoundsError(SVarArrayBounds);
  if (VarType & (varArray | varByRef)) throw EVariantError(SInvalidVarOp);
  Arr->ElemType = VarType;
  if (VarType == varByte) {
    Arr->Bytes.assign(size_t(Arr->Count()), 0);
  } else {
    // Elements start as 0 converted to the element type, so strings start as "0"; varVariant
    // elements start Empty. An element type that 0 cannot be converted to throws here.
    Variant Init = VarType == varVariant ? Variant() : VarAsType(Variant(0), VarType);
    Arr->Elems.assign(size_t(Arr->Count()), Init);
  }
  Variant V = A::Make(TVarType(varArray | VarType));
  A::SetData(V, Arr);
  return V;
}

Variant VarArrayOf(std::initializer_list<Variant> Values) {
  // With no values the bounds are 0 and -1, the empty array.
  Variant V = VarArrayCreate({0, Integer(Values.size()) - 1}, varVariant);
  Integer I = 0;
  for (const Variant& X : Values) V.PutElement(I++, X);
  return V;
}

// Yields a writable array even from a const variant, because the payload sits behind a pointer.
// References are followed first, so an element put through a by-reference variant lands in the
// target's array.
static TVarArray& ArrayOf(const Variant& V) {
  const Variant& D = V.Deref();
  if (!(A::Raw(D) & varArray)) throw EVariantError(SVarNotArray);
  return A::Arr(D);
}

Variant Variant::GetElement(Integer Index) const {
  TVarArray& Arr = ArrayOf(*this);
  if (Index < Arr.Low || Index > Arr.High) throw EVariantArrayBoundsError(SVarArrayBounds);
  // Indexes count from Low, not from 0: in an array with bounds 1 to 5, index 3 is slot 2.
  size_t I = size_t(Index - Arr.Low);
  if (Arr.ElemType == varByte) return Variant(Arr.Bytes[I]);
  return Arr.Elems[I];
}

void Variant::PutElement(Integer Index, const Variant& Value) {
  TVarArray& Arr = ArrayOf(*this);
  if (Index < Arr.Low || Index > Arr.High) throw EVariantArrayBoundsError(SVarArrayBounds);
  size_t I = size_t(Index - Arr.Low);
  if (Arr.ElemType == varByte) {
    Int64 X = Value.AsInt64();
    // Bytes are range-checked rather than cut off: 256 overflows instead of being stored as 0.
    if (X < 0 || X > 255) Overflow();
    Arr.Bytes[I] = Byte(X);
  } else if (Arr.ElemType == varVariant) {
    Arr.Elems[I] = Value;
  } else {
    // Converting on the way in keeps every element of the declared type; a value that does not
    // convert throws and leaves the old element in place.
    Arr.Elems[I] = VarAsType(Value, Arr.ElemType);
  }
}

Integer VarArrayDimCount(const Variant& V) { return (V.Deref().VarType() & varArray) ? 1 : 0; }
Integer VarArrayLowBound(const Variant& V, Integer Dim) {
  if (Dim != 1) throw EVariantError(SVarArrayBounds);
  return ArrayOf(V).Low;
}
Integer VarArrayHighBound(const Variant& V, Integer Dim) {
  if (Dim != 1) throw EVariantError(SVarArrayBounds);
  return ArrayOf(V).High;
}
// What the pointer leads to depends on the element type: plain bytes for varByte, otherwise
// Variant objects. LockCount lets VarArrayUnlock refuse an unlock that has no matching lock.
void* VarArrayLock(Variant& V) {
  TVarArray& Arr = ArrayOf(V);
  ++Arr.LockCount;
  return Arr.ElemType == varByte ? static_cast<void*>(Arr.Bytes.data()) : static_cast<void*>(Arr.Elems.data());
}
void VarArrayUnlock(Variant& V) {
  TVarArray& Arr = ArrayOf(V);
  if (Arr.LockCount <= 0) throw EVariantError(u"Variant or safe array is locked");
  --Arr.LockCount;
}

// ---------------------------------------------------------------------------
TVarType VarType(const Variant& V) { return V.VarType(); }
bool VarIsNull(const Variant& V) { return V.Deref().VarType() == varNull; }
bool VarIsEmpty(const Variant& V) { return V.Deref().VarType() == varEmpty; }
bool VarIsClear(const Variant& V) { return VarIsEmpty(V); }
bool VarIsArray(const Variant& V) { return (V.Deref().VarType() & varArray) != 0; }
// Asks about the variant itself, so unlike the tests around it this one must not call Deref.
bool VarIsByRef(const Variant& V) { return (V.VarType() & varByRef) != 0; }
bool VarIsOrdinal(const Variant& V) {
  TVarType T = V.Deref().VarType();
  // Boolean counts as an ordinal and therefore as numeric in VarIsNumeric.
  return IsSignedInt(T) || IsUnsignedInt(T) || T == varBoolean;
}
bool VarIsFloat(const Variant& V) {
  TVarType T = V.Deref().VarType();
  // Narrower than IsFloatType: a date is stored as a double but is not reported as a float.
  return T == varSingle || T == varDouble || T == varCurrency;
}
bool VarIsNumeric(const Variant& V) { return VarIsOrdinal(V) || VarIsFloat(V); }
bool VarIsStr(const Variant& V) { return IsStrType(V.Deref().VarType()); }
bool VarIsType(const Variant& V, TVarType T) { return V.Deref().VarType() == T; }
Variant Null() { return Variant::Null(); }
Variant Unassigned() { return Variant(); }
void VarClear(Variant& V) { V.Clear(); }
TDateTime VarToDateTime(const Variant& V) { return V.AsDateTime(); }
Variant VarFromDateTime(TDateTime D) { return Variant::FromDateTime(D); }

String VarToStr(const Variant& V) { return VarToStrDef(V, String()); }
String VarToStrDef(const Variant& V, const String& Default) {
  // Default stands in for Null alone; an Empty variant gives an empty string whatever Default is.
  return VarIsNull(V) ? Default : V.AsString();
}

String VarTypeAsText(TVarType T) {
  String Prefix;
  // The flags are written in front of the base type, so varArray | varVariant reads "Array
  // Variant".
  if (T & varArray) Prefix += u"Array ";
  if (T & varByRef) Prefix += u"ByRef ";
  switch (T & varTypeMask) {
    case varEmpty: return Prefix + u"Empty";
    case varNull: return Prefix + u"Null";
    case varSmallint: return Prefix + u"Smallint";
    case varInteger: return Prefix + u"Integer";
    case varSingle: return Prefix + u"Single";
    case varDouble: return Prefix + u"Double";
    case varCurrency: return Prefix + u"Currency";
    case varDate: return Prefix + u"Date";
    case varOleStr: return Prefix + u"OleStr";
    case varDispatch: return Prefix + u"Dispatch";
    case varError: return Prefix + u"Error";
    case varBoolean: return Prefix + u"Boolean";
    case varVariant: return Prefix + u"Variant";
    case varUnknown: return Prefix + u"Unknown";
    case varShortInt: return Prefix + u"ShortInt";
    case varByte: return Prefix + u"Byte";
    case varWord: return Prefix + u"Word";
    case varLongWord: return Prefix + u"LongWord";
    case varInt64: return Prefix + u"Int64";
    case varUInt64: return Prefix + u"UInt64";
    case varString: return Prefix + u"String";
    case varAny: return Prefix + u"Any";
    case varUString: return Prefix + u"UnicodeString";
    default:
      // These codes come from function calls, not constants, so they cannot be case labels.
      if ((T & varTypeMask) == VarFMTBcd()) return Prefix + u"FMTBcd";
      if ((T & varTypeMask) == VarSQLTimeStamp()) return Prefix + u"SQLTimeStamp";
      return Prefix + u"$" + IntToHex(Int64(T & varTypeMask), 4);
  }
}

Variant VarAsType(const Variant& Source, TVarType T) {
  const Variant& V = Source.Deref();
  TVarType From = V.VarType();
  // Comes before the array test, so an array asked for as its own type is returned as a full copy
  // instead of raising a cast error.
  if (T == From) return V;
  if (T == varVariant) return V;
  if (From & varArray) CastError(From, T);
  // Null converts to no value type. Asked for as Empty, it stays Null.
  if (From == varNull) {
    if (T == varNull || T == varEmpty) return Variant::Null();
    CastError(From, T);
  }
  if (IsBcdType(T)) return VarFMTBcdCreate(VarToBcd(V));
  if (IsStampType(T)) return VarSQLTimeStampCreate(VarToSQLTimeStamp(V));
  // Fetches the value as Int64 and overflows outside Lo to Hi: 300 asked for as a Byte fails
  // against 255. The narrowing casts below rely on this check.
  auto Ranged = [&](Int64 Lo, Int64 Hi) {
    Int64 X;
    try {
      X = V.AsInt64();
    } catch (EVariantTypeCastError&) {
      CastError(From, T);
    }
    if (X < Lo || X > Hi) Overflow();
    return X;
  };
  try {
    switch (T) {
      case varEmpty: return Variant();
      case varNull: return Variant::Null();
      case varSmallint: return Variant(std::int16_t(Ranged(INT16_MIN, INT16_MAX)));
      case varInteger: return Variant(std::int32_t(Ranged(INT32_MIN, INT32_MAX)));
      case varShortInt: return Variant(std::int8_t(Ranged(INT8_MIN, INT8_MAX)));
      case varByte: return Variant(std::uint8_t(Ranged(0, UINT8_MAX)));
      case varWord: return Variant(std::uint16_t(Ranged(0, UINT16_MAX)));
      case varLongWord: return Variant(std::uint32_t(Ranged(0, UINT32_MAX)));
      case varInt64: return Variant(V.AsInt64());
      case varUInt64: return Variant(V.AsUInt64());
      case varSingle: {
        double D = V.AsDouble();
        // Only a finite value too large for a single is an overflow; infinities and NaN pass
        // through as they are.
        if (std::fabs(D) > std::numeric_limits<float>::max() && std::isfinite(D)) Overflow();
        return Variant(float(D));
      }
      case varDouble: return Variant(V.AsDouble());
      case varCurrency: return Variant(V.AsCurrency());
      case varDate: return Variant::FromDateTime(V.AsDateTime());
      case varBoolean: return Variant(V.AsBoolean());
      case varOleStr: return Variant::FromOleStr(V.AsString());
      case varUString: return Variant(V.AsString());
      case varString: return Variant::FromAnsiString(V.AsAnsiString());
      default: break;
    }
  } catch (EVariantTypeCastError&) {
    // The As methods name their own targets, so a failed conversion is thrown again with the type
    // asked for here.
    CastError(From, T);
  }
  // Reached for type codes that have no case above, such as varDispatch.
  throw EVariantError(SInvalidVarCast);
}

// The conversion is complete before Dest is assigned, so Dest may be Source and keeps its value if
// the conversion throws.
void VarCast(Variant& Dest, const Variant& Source, TVarType T) { Dest = VarAsType(Source, T); }

// ---------------------------------------------------------------------------
// Comparison
TVariantRelationship VarCompareValue(const Variant& AV, const Variant& BV) {
  const Variant& X = AV.Deref();
  const Variant& Y = BV.Deref();
  TVarType TX = X.VarType(), TY = Y.VarType();
  if ((TX & varArray) || (TY & varArray)) throw EVariantError(SInvalidVarOp);
  // Null equals only Null. Against anything else the result is vrNotEqual, which makes ==, <, >,
  // <= and >= all false.
  if (TX == varNull || TY == varNull) return TX == TY ? vrEqual : vrNotEqual;
  auto Rel = [](auto A1, auto B1) { return A1 < B1 ? vrLessThan : A1 > B1 ? vrGreaterThan : vrEqual; };
  // A BCD compares by value with anything that converts to one.
  if (IsBcdType(TX) || IsBcdType(TY)) {
    // This comes before the string rules, so a BCD and a text compare as numbers; text that is not
    // a number raises a cast error.
    Integer C = BcdCompare(VarToBcd(X), VarToBcd(Y));
    return C < 0 ? vrLessThan : C > 0 ? vrGreaterThan : vrEqual;
  }
  bool SX = IsStrType(TX), SY = IsStrType(TY);
  if (SX && SY) {
    // Two strings compare as text, so "10" comes before "9", whereas the string "10" against the
    // integer 9 compares as a number and is greater.
    Integer C = CompareStr(StrOf(X), StrOf(Y));
    return C < 0 ? vrLessThan : C > 0 ? vrGreaterThan : vrEqual;
  }
  if (TX == varEmpty && TY == varEmpty) return vrEqual;
  // Against a string, Empty counts as the empty string; against a number it counts as 0 further
  // down.
  if ((TX == varEmpty && SY) || (SX && TY == varEmpty)) {
    String A1 = SX ? StrOf(X) : String(), B1 = SY ? StrOf(Y) : String();
    Integer C = CompareStr(A1, B1);
    return C < 0 ? vrLessThan : C > 0 ? vrGreaterThan : vrEqual;
  }
  // Numbers: exact for two integers, otherwise as doubles (strings converted).
  auto IsInt = [](TVarType T) { return IsSignedInt(T) || IsUnsignedInt(T) || T == varBoolean || T == varEmpty; };
  if (IsInt(TX) && IsInt(TY)) {
    if (TX == varUInt64 || TY == varUInt64) {
      // Signs are settled first because a negative value has no UInt64 form. For -1 against a
      // UInt64, NegX is true and the answer is vrLessThan without any conversion, where AsUInt64
      // would overflow.
      bool NegX = TX != varUInt64 && X.AsInt64() < 0, NegY = TY != varUInt64 && Y.AsInt64() < 0;
      if (NegX || NegY) return NegX && NegY ? Rel(X.AsInt64(), Y.AsInt64()) : NegX ? vrLessThan : vrGreaterThan;
      return Rel(X.AsUInt64(), Y.AsUInt64());
    }
    return Rel(X.AsInt64(), Y.AsInt64());
  }
  // An Int64 above 2^53 may lose its last digits here when it is compared with a float.
  return Rel(X.AsDouble(), Y.AsDouble());
}

bool VarSameValue(const Variant& A1, const Variant& B1) { return VarCompareValue(A1, B1) == vrEqual; }

bool operator==(const Variant& A1, const Variant& B1) { return VarCompareValue(A1, B1) == vrEqual; }
bool operator<(const Variant& A1, const Variant& B1) { return VarCompareValue(A1, B1) == vrLessThan; }
bool operator>(const Variant& A1, const Variant& B1) { return VarCompareValue(A1, B1) == vrGreaterThan; }
bool operator<=(const Variant& A1, const Variant& B1) {
  auto R = VarCompareValue(A1, B1);
  // Not written as the negation of >, because with Null on one side both operators have to be
  // false.
  return R == vrLessThan || R == vrEqual;
}
bool operator>=(const Variant& A1, const Variant& B1) {
  auto R = VarCompareValue(A1, B1);
  return R == vrGreaterThan || R == vrEqual;
}

// The custom kinds take the first codes after the built-in ones, in the
// order they are registered at start-up.
TVarType VarFMTBcd() { return 0x010F; }
TVarType VarSQLTimeStamp() { return 0x0110; }

// ---------------------------------------------------------------------------
// The custom kinds' values
Variant VarFMTBcdCreate(const TBcd& Bcd) {
  Variant V = A::Make(VarFMTBcd());
  A::SetData(V, std::make_shared<TBcd>(Bcd));
  return V;
}

TBcd VarToBcd(const Variant& Source) {
  const Variant& V = Source.Deref();
  const TVarType T = V.VarType();
  if (IsBcdType(T)) return A::Bcd(V);
  TBcd B;
  if (T == varEmpty) return B;
  if (IsStrType(T)) {
    // Text is read with the default format settings, unlike the digit strings built below, which
    // are parsed with invariant ones.
    if (!TryStrToBcd(StrOf(V), B)) CastError(T, VarFMTBcd());
    return B;
  }
  if (IsSignedInt(T) || T == varBoolean) return IntegerToBcd(V.AsInt64());
  if (IsUnsignedInt(T)) {
    // Goes through decimal digits because a UInt64 above INT64_MAX would overflow in AsInt64.
    TryStrToBcd(UIntToStr(A::UInt(V)), B, TFormatSettings::Invariant());
    return B;
  }
  if (T == varCurrency) {
    // Exact: the count of 1/10000 with the point four digits from the right.
    TryStrToBcd(IntToStr(A::Int(V)) + u"E-4", B, TFormatSettings::Invariant());
    return B;
  }
  if (IsFloatType(T) || IsStampType(T)) {
    const double D = V.AsDouble();
    // Infinities and NaN have no decimal digits to store.
    if (!std::isfinite(D)) CastError(T, VarFMTBcd());
    return DoubleToBcd(D);
  }
  CastError(T, VarFMTBcd());
}

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& TimeStamp) {
  Variant V = A::Make(VarSQLTimeStamp());
  A::SetData(V, std::make_shared<TSQLTimeStamp>(TimeStamp));
  return V;
}

Variant VarSQLTimeStampCreate(TDateTime DateTime) { return VarSQLTimeStampCreate(DateTimeToSQLTimeStamp(DateTime)); }

TSQLTimeStamp VarToSQLTimeStamp(const Variant& Source) {
  const Variant& V = Source.Deref();
  if (IsStampType(V.VarType())) return A::Stamp(V);
  try {
    // Whatever is not a time stamp passes through a date-time: a number is a count of days, so 1.5
    // is noon of day 1, and text must parse as a date.
    return DateTimeToSQLTimeStamp(V.AsDateTime());
  } catch (EVariantTypeCastError&) {
    CastError(V.VarType(), VarSQLTimeStamp());
  }
}
