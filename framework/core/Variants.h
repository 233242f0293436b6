// Variant: a tagged value with the fixed VarType codes, conversions and
// comparisons of the framework, and one-dimensional variant arrays.
#pragma once

#include "SysUtils.h"

using TVarType = Word;
enum : TVarType {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varUnknown = 0x000D,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varUInt64 = 0x0015,
  varString = 0x0100,
  varAny = 0x0101,
  varUString = 0x0102,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  varByRef = 0x4000
};

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant;
struct TVarArray;

class Variant {
 public:
  Variant() = default;
  Variant(const Variant& V);
  Variant(Variant&& V) noexcept;
  Variant& operator=(const Variant& V);
  Variant& operator=(Variant&& V) noexcept;
  ~Variant();

  // Integers map by width and sign: int8 varShortInt, uint8 varByte,
  // int16 varSmallint, uint16 varWord, int32 varInteger, uint32 varLongWord,
  // int64 varInt64, uint64 varUInt64.
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char16_t> &&
             !std::is_same_v<I, char>)
  Variant(I V) {
    if constexpr (std::is_signed_v<I>) {
      FType = sizeof(I) == 1 ? varShortInt : sizeof(I) == 2 ? varSmallint : sizeof(I) == 4 ? varInteger : varInt64;
      FInt = Int64(V);
    } else {
      FType = sizeof(I) == 1 ? varByte : sizeof(I) == 2 ? varWord : sizeof(I) == 4 ? varLongWord : varUInt64;
      FUInt = UInt64(V);
    }
  }
  Variant(bool V) : FType(varBoolean) { FBool = V; }
  Variant(float V) : FType(varSingle) { FDouble = V; }
  Variant(double V) : FType(varDouble) { FDouble = V; }
  Variant(Currency V) : FType(varCurrency) { FInt = V.Value; }
  Variant(const String& V);            // varUString
  Variant(const char16_t* V) : Variant(String(V ? V : u"")) {}
  static Variant FromDateTime(TDateTime D);
  static Variant FromOleStr(const String& S);     // varOleStr
  static Variant FromAnsiString(const AnsiString& S);  // varString (8-bit)
  static Variant Null();
  static Variant ByRef(Variant* Target);          // varVariant | varByRef

  TVarType VarType() const;  // varVariant | varByRef for a by-reference variant
  bool IsEmpty() const { return VarType() == varEmpty; }
  bool IsNull() const { return VarType() == varNull; }
  void Clear();

  // Conversions; EVariantError (EVariantTypeCastError) when impossible,
  // EVariantOverflowError when out of range.
  Integer AsInteger() const;
  Int64 AsInt64() const;
  UInt64 AsUInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  String AsString() const;
  AnsiString AsAnsiString() const;

  // Variant arrays (one dimension).
  Variant GetElement(Integer Index) const;
  void PutElement(Integer Index, const Variant& Value);
  const Variant& Deref() const;  // the target of a by-reference variant, or itself

  friend bool operator==(const Variant& A, const Variant& B);
  friend bool operator<(const Variant& A, const Variant& B);
  friend bool operator>(const Variant& A, const Variant& B);
  friend bool operator<=(const Variant& A, const Variant& B);
  friend bool operator>=(const Variant& A, const Variant& B);

 private:
  friend Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType);
  friend struct TVariantAccess;
  TVarType FType = varEmpty;
  union {
    Int64 FInt = 0;
    UInt64 FUInt;
    double FDouble;
    bool FBool;
    Variant* FRef;
  };
  std::shared_ptr<void> FData;  // String / AnsiString / TVarArray payload
};

TVarType VarType(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsEmpty(const Variant& V);
bool VarIsClear(const Variant& V);
bool VarIsArray(const Variant& V);
bool VarIsNumeric(const Variant& V);
bool VarIsOrdinal(const Variant& V);
bool VarIsFloat(const Variant& V);
bool VarIsStr(const Variant& V);
bool VarIsType(const Variant& V, TVarType AVarType);
bool VarIsByRef(const Variant& V);
Variant Null();
Variant Unassigned();
String VarToStr(const Variant& V);  // Null gives ""
String VarToStrDef(const Variant& V, const String& Default);
Variant VarAsType(const Variant& V, TVarType AVarType);
void VarCast(Variant& Dest, const Variant& Source, TVarType AVarType);
void VarClear(Variant& V);
TDateTime VarToDateTime(const Variant& V);
Variant VarFromDateTime(TDateTime D);
// Raises EVariantError when a string cannot be compared with a number.
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
bool VarSameValue(const Variant& A, const Variant& B);
String VarTypeAsText(TVarType AVarType);

// Arrays: Bounds is {Low, High}; element types varVariant or varByte (and the
// other scalar kinds).
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType);
Variant VarArrayOf(std::initializer_list<Variant> Values);
Integer VarArrayDimCount(const Variant& A);
Integer VarArrayLowBound(const Variant& A, Integer Dim);
Integer VarArrayHighBound(const Variant& A, Integer Dim);
void* VarArrayLock(Variant& A);  // the raw elements (bytes of a byte array)
void VarArrayUnlock(Variant& A);

// Custom kinds registered at start-up; their codes are fixed here.
TVarType VarFMTBcd();
TVarType VarSQLTimeStamp();
