/*
 * Keeps typed values in raw memory cells supplied by the caller, with one meta class per value
 * type. Fixed types put the value's bytes in the cell, while string, wide string, variant and BLOB
 * types put a pointer to an allocation there. Such a pointer cell has to start out nil, and
 * FreeBuffer has to run before its memory is dropped. The base class builds comparison, text and
 * streaming on GetDataValue and SetDataValue, and the types override the parts they handle
 * differently. The module fills a shared list of the types, which can be searched by caption.
 */
#include "cxDataStorage.h"

#include "cxVariants.h"
#include "dxCore.h"

#include <cstring>

// ---------------------------------------------------------------------------
// TdxStream
void TdxStream::Create(TStream* AStream) {
  inherited::Create();
  // The calls below go straight to this stream, so it has to stay alive for as long as the wrapper
  // is used.
  FStream = AStream;
}
Integer TdxStream::Read(void* Buffer, Integer Count) { return FStream->Read(Buffer, Count); }
Integer TdxStream::Write(const void* Buffer, Integer Count) { return FStream->Write(Buffer, Count); }
Int64 TdxStream::Seek(Int64 Offset, TSeekOrigin Origin) { return FStream->Seek(Offset, Origin); }
Int64 TdxStream::GetSize() { return FStream->Size(); }
void TdxStream::SetSize(Int64 NewSize) { FStream->SetSize(NewSize); }

// ---------------------------------------------------------------------------
namespace {
// Buffers belong to the caller and need not be aligned.
template <class T>
T Load(const void* P) {
  T V;
  std::memcpy(&V, P, sizeof(T));
  return V;
}
template <class T>
void Store(void* P, const T& V) {
  std::memcpy(P, &V, sizeof(T));
}

template <class T>
Integer Sign(T A, T B) {
  // Compares instead of subtracting, so values far apart cannot overflow the result.
  return A < B ? -1 : B < A ? 1 : 0;
}
// 0 when equal, 1 when the first is not smaller, else -1 (so NaN gives -1).
template <class T>
Integer FloatOrder(T A, T B) {
  return A == B ? 0 : A >= B ? 1 : -1;
}
// Nil cells sort lowest.
Integer CompareCells(const void* P1, const void* P2) {
  // Settles the order when a cell is nil: -1, 0 or 1. The answer 2 means both are present and the
  // caller has to compare the contents.
  if (!P1 || !P2) return P1 ? 1 : P2 ? -1 : 0;
  return 2;
}

String ReadText(TdxStream* AStream) {
  // The stream's IsUnicode flag picks the text form. It has to be the same when reading as it was
  // when writing, since the flag itself is not stored here.
  return AStream->IsUnicode ? ReadWideStringFunc(AStream) : AnsiToString(ReadAnsiStringFunc(AStream));
}
void WriteText(TdxStream* AStream, const String& AText) {
  if (AStream->IsUnicode)
    WriteWideStringProc(AStream, AText);
  else
    WriteAnsiStringProc(AStream, StringToAnsi(AText));
}
}  // namespace

// ---------------------------------------------------------------------------
// TcxValueType
Integer TcxValueType::TMeta::Compare(void* P1, void* P2) const { return CompareValues(P1, P2); }
// Nothing to release by default, as fixed types hold no allocation.
void TcxValueType::TMeta::FreeBuffer(void*) const {}

void TcxValueType::TMeta::FreeTextBuffer(void* ABuffer) const {
  // The text cell owns its string. Clearing the pointer afterwards makes a second call harmless,
  // because deleting nil does nothing.
  delete Load<String*>(ABuffer);
  Store<String*>(ABuffer, nullptr);
}

Integer TcxValueType::TMeta::GetDataSize() const { return 0; }
// The base holds no data: its size is 0, it reads as Null and its SetDataValue ignores the value.
Variant TcxValueType::TMeta::GetDataValue(void*) const { return Null(); }

String TcxValueType::TMeta::GetDefaultDisplayText(void* ABuffer) const {
  // A value that has no text form shows as an empty string instead of raising an error.
  try {
    return VarToStr(GetDataValue(ABuffer));
  } catch (const EVariantError&) {
    return String();
  }
}

String TcxValueType::TMeta::GetDisplayText(void* ABuffer) const {
  const String* Text = Load<String*>(ABuffer);
  return Text ? *Text : String();
}

void TcxValueType::TMeta::ReadDataValue(void* ABuffer, TdxStream* AStream) const {
  // Goes through the virtual SetDataValue, so a type that overrides just the getter and setter can
  // be streamed without further code.
  SetDataValue(ABuffer, ReadVariantFunc(AStream));
}

void TcxValueType::TMeta::ReadDisplayText(void* ABuffer, TdxStream* AStream) const {
  SetDisplayText(ABuffer, ReadText(AStream));
}

void TcxValueType::TMeta::SetDataValue(void*, const Variant&) const {}

void TcxValueType::TMeta::SetDisplayText(void* ABuffer, const String& AText) const {
  // An existing string is reused and its address stays the same; a nil cell gets a new one, which
  // FreeTextBuffer releases.
  if (String* Text = Load<String*>(ABuffer))
    *Text = AText;
  else
    Store(ABuffer, new String(AText));
}

void TcxValueType::TMeta::WriteDataValue(void* ABuffer, TdxStream* AStream) const {
  WriteVariantProc(AStream, GetDataValue(ABuffer));
}

void TcxValueType::TMeta::WriteDisplayText(void* ABuffer, TdxStream* AStream) const {
  WriteText(AStream, GetDisplayText(ABuffer));
}

String TcxValueType::TMeta::Caption() const {
  // Builds the caption from the class name: TcxIntegerValueType loses the 3 leading characters and
  // the 9 of ValueType, leaving Integer. Renaming a class therefore changes the caption that
  // ItemByCaption looks for.
  String Name = ClassName();
  if (Name.starts_with(u"Tcx")) Name.erase(0, 3);
  if (const size_t P = Name.find(u"ValueType"); P != String::npos) Name.erase(P, 9);
  return Name;
}

Integer TcxValueType::TMeta::CompareValues(void* P1, void* P2) const {
  return VarCompare(GetDataValue(P1), GetDataValue(P2));
}

Variant TcxValueType::TMeta::GetValue(void* ABuffer) const { return GetDataValue(ABuffer); }
// Stands for any variant, which makes IsValueValid accept everything unless a type reports
// something narrower.
Integer TcxValueType::TMeta::GetVarType() const { return varVariant; }

// Checks by converting, so on success AValue holds the value in this type's variant form and not
// as it was passed in. Null passes unchanged for each type.
bool TcxValueType::TMeta::IsValueValid(Variant& AValue) const {
  if (VarIsNull(AValue) || GetVarType() == varVariant) return true;
  try {
    VarCast(AValue, AValue, TVarType(GetVarType()));
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

bool TcxValueType::TMeta::IsString() const { return false; }
// Fixed types use the cell's address as it is. Pointer types replace it with the address the cell
// holds.
void TcxValueType::TMeta::PrepareValueBuffer(void*&) const {}

// ---------------------------------------------------------------------------
// Types that keep the value in the buffer: size, variant type, comparison,
// the variant read out and stored, and the stream form.
#define CX_DEFINE_FIXED_VALUE_TYPE(Class, T, VarT, CompareExpr, ToVariant, FromVariant, ReadExpr, WriteStmt) \
  Integer Class::TMeta::CompareValues(void* P1, void* P2) const {                                             \
    const T A = Load<T>(P1), B = Load<T>(P2);                                                                 \
    return CompareExpr;                                                                                       \
  }                                                                                                           \
  Integer Class::TMeta::GetDataSize() const { return Integer(sizeof(T)); }                                    \
  Variant Class::TMeta::GetDataValue(void* ABuffer) const {                                                   \
    const T A = Load<T>(ABuffer);                                                                             \
    return ToVariant;                                                                                         \
  }                                                                                                           \
  Integer Class::TMeta::GetVarType() const { return VarT; }                                                   \
  void Class::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {                               \
    const Variant V = VarAsType(AValue, TVarType(VarT));                                                      \
    Store<T>(ABuffer, FromVariant);                                                                           \
  }                                                                                                           \
  void Class::TMeta::ReadDataValue(void* ABuffer, TdxStream* AStream) const {                                 \
    const T A = ReadExpr;                                                                                     \
    Store<T>(ABuffer, A);                                                                                     \
  }                                                                                                           \
  void Class::TMeta::WriteDataValue(void* ABuffer, TdxStream* AStream) const {                                \
    const T A = Load<T>(ABuffer);                                                                             \
    WriteStmt;                                                                                                \
  }

namespace {
// The stream routine fills an argument, while the macro needs an expression that yields the value;
// the same goes for ReadFloat.
float ReadSingle(TStream* AStream) {
  float F;
  ReadSingleProc(AStream, F);
  return F;
}
double ReadFloat(TStream* AStream) {
  double D;
  ReadFloatProc(AStream, D);
  return D;
}
}  // namespace

// Each use supplies the parts that differ between fixed types, where A and B are loaded values and
// V is the variant already converted to the type. Smallint, word and boolean are subtracted as
// 32-bit integers, which cannot overflow: -32768 minus 32767 is -65535. Integer and the 64-bit
// kinds use Sign, as their difference could wrap. Callers should look at the sign of a comparison
// and not at its size. SetDataValue converts before it stores, so a conversion that raises an
// error leaves the cell as it was.
CX_DEFINE_FIXED_VALUE_TYPE(TcxSmallintValueType, SmallInt, varSmallint, Integer(A) - Integer(B), Variant(A),
                           SmallInt(V.AsInteger()), ReadSmallIntFunc(AStream), WriteSmallIntProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxIntegerValueType, Integer, varInteger, Sign(A, B), Variant(A), V.AsInteger(),
                           ReadIntegerFunc(AStream), WriteIntegerProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxWordValueType, Word, varWord, Integer(A) - Integer(B), Variant(A), Word(V.AsInteger()),
                           ReadWordFunc(AStream), WriteWordProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxBooleanValueType, Byte, varBoolean, Integer(A) - Integer(B), Variant(A != 0),
                           Byte(V.AsBoolean() ? 1 : 0), Byte(ReadBooleanFunc(AStream) ? 1 : 0),
                           WriteBooleanProc(AStream, A != 0))
CX_DEFINE_FIXED_VALUE_TYPE(TcxSingleValueType, float, varSingle, FloatOrder(A, B), Variant(A), float(V.AsDouble()),
                           ReadSingle(AStream), WriteSingleProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxFloatValueType, double, varDouble, FloatOrder(A, B), Variant(A), V.AsDouble(),
                           ReadFloat(AStream), WriteFloatProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxCurrencyValueType, Currency, varCurrency, Sign(A.Value, B.Value), Variant(A),
                           V.AsCurrency(), ReadCurrencyFunc(AStream), WriteCurrencyProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxDateTimeValueType, double, varDate, FloatOrder(A, B), Variant::FromDateTime(A),
                           V.AsDateTime(), ReadDateTimeFunc(AStream), WriteDateTimeProc(AStream, A))
CX_DEFINE_FIXED_VALUE_TYPE(TcxLargeIntValueType, Int64, varInt64, Sign(A, B), Variant(A), V.AsInt64(),
                           ReadLargeIntFunc(AStream), WriteLargeIntProc(AStream, A))
// The whole pointer, as a 64-bit integer; nothing goes to or comes from a stream.
CX_DEFINE_FIXED_VALUE_TYPE(TcxObjectValueType, Int64, varInt64, Sign(A, B), Variant(A), V.AsInt64(),
                           ((void)AStream, Load<Int64>(ABuffer)), ((void)AStream, (void)A))

String TcxBooleanValueType::TMeta::GetDefaultDisplayText(void* ABuffer) const {
  try {
    // The second argument asks for words instead of the numeric form.
    return BoolToStr(GetDataValue(ABuffer).AsBoolean(), true);
  } catch (const EVariantError&) {
    return String();
  }
}

String TcxDateTimeValueType::TMeta::GetDefaultDisplayText(void* ABuffer) const {
  try {
    return VarToStr(GetDataValue(ABuffer));
  } catch (const EVariantError&) {
    // When the variant route fails, the text is made directly from the stored number.
    return DateTimeToStr(Load<double>(ABuffer));
  }
}

void TcxObjectValueType::TMeta::FreeBuffer(void* ABuffer) const {
  // The cell owns its object, so releasing the cell destroys the object too. The pointer is then
  // cleared so that a repeated call finds nil.
  if (TObject* Object = Load<TObject*>(ABuffer)) Object->Free();
  Store<TObject*>(ABuffer, nullptr);
}

// ---------------------------------------------------------------------------
// FMTBcd and SQL time stamps: streamed as variants (the base).
Integer TcxFMTBcdValueType::TMeta::CompareValues(void* P1, void* P2) const {
  // Compares the decimals directly, without the detour through variants that the base class takes.
  return BcdCompare(Load<TBcd>(P1), Load<TBcd>(P2));
}
Integer TcxFMTBcdValueType::TMeta::GetDataSize() const { return Integer(sizeof(TBcd)); }
Variant TcxFMTBcdValueType::TMeta::GetDataValue(void* ABuffer) const { return VarFMTBcdCreate(Load<TBcd>(ABuffer)); }
Integer TcxFMTBcdValueType::TMeta::GetVarType() const { return VarFMTBcd(); }
void TcxFMTBcdValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  Store(ABuffer, VarToBcd(AValue));
}
String TcxFMTBcdValueType::TMeta::GetDefaultDisplayText(void* ABuffer) const {
  const TBcd Bcd = Load<TBcd>(ABuffer);
  // Uses the value's own precision and scale, so the text follows the digits this value has.
  return BcdToStrF(Bcd, ffGeneral, BcdPrecision(Bcd), BcdScale(Bcd));
}

Integer TcxSQLTimeStampValueType::TMeta::CompareValues(void* P1, void* P2) const {
  // Goes from the largest unit to the smallest and stops at the first difference. 31 December 2023
  // against 1 January 2024 is settled by the year as -1, without looking at month or day.
  const TSQLTimeStamp A = Load<TSQLTimeStamp>(P1), B = Load<TSQLTimeStamp>(P2);
  if (A.Year != B.Year) return Integer(A.Year) - Integer(B.Year);
  if (A.Month != B.Month) return Integer(A.Month) - Integer(B.Month);
  if (A.Day != B.Day) return Integer(A.Day) - Integer(B.Day);
  if (A.Hour != B.Hour) return Integer(A.Hour) - Integer(B.Hour);
  if (A.Minute != B.Minute) return Integer(A.Minute) - Integer(B.Minute);
  if (A.Second != B.Second) return Integer(A.Second) - Integer(B.Second);
  return Sign(A.Fractions, B.Fractions);
}
Integer TcxSQLTimeStampValueType::TMeta::GetDataSize() const { return Integer(sizeof(TSQLTimeStamp)); }
Variant TcxSQLTimeStampValueType::TMeta::GetDataValue(void* ABuffer) const {
  // The value is read out as a date-time variant, although GetVarType reports the SQL time stamp
  // type and SetDataValue converts to a time stamp.
  return Variant::FromDateTime(SQLTimeStampToDateTime(Load<TSQLTimeStamp>(ABuffer)));
}
Integer TcxSQLTimeStampValueType::TMeta::GetVarType() const { return VarSQLTimeStamp(); }
void TcxSQLTimeStampValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  Store(ABuffer, VarToSQLTimeStamp(AValue));
}

// ---------------------------------------------------------------------------
// Types that keep a pointer in the buffer.
#define CX_DEFINE_POINTER_VALUE_TYPE(Class)                                                    \
  Integer Class::TMeta::Compare(void* P1, void* P2) const {                                    \
    return CompareValues(Load<void*>(P1), Load<void*>(P2));                                    \
  }                                                                                            \
  Variant Class::TMeta::GetValue(void* ABuffer) const { return GetDataValue(&ABuffer); }       \
  void Class::TMeta::PrepareValueBuffer(void*& ABuffer) const { ABuffer = Load<void*>(ABuffer); } \
  Integer Class::TMeta::GetDataSize() const { return Integer(sizeof(void*)); }

// These types work with two kinds of address. Compare, GetDataValue and SetDataValue take the
// cell, which holds a pointer; CompareValues and GetValue take the pointer itself.
// PrepareValueBuffer turns the first kind into the second. GetValue goes the other way by passing
// the address of its own parameter, which serves as a temporary cell for GetDataValue. Mixing the
// two up would treat text as a pointer or a pointer as text.
CX_DEFINE_POINTER_VALUE_TYPE(TcxStringValueType)
CX_DEFINE_POINTER_VALUE_TYPE(TcxWideStringValueType)
CX_DEFINE_POINTER_VALUE_TYPE(TcxVariantValueType)
CX_DEFINE_POINTER_VALUE_TYPE(TcxBLOBValueType)

// String: a string cell, the same as a display-text cell.
Integer TcxStringValueType::TMeta::CompareValues(void* P1, void* P2) const {
  // A nil cell sorts below any string, even an empty one.
  const Integer C = CompareCells(P1, P2);
  return C != 2 ? C : CompareStr(*static_cast<String*>(P1), *static_cast<String*>(P2));
}
// Works because the value cell has the same layout as a display-text cell: a pointer to an owned
// string.
void TcxStringValueType::TMeta::FreeBuffer(void* ABuffer) const { FreeTextBuffer(ABuffer); }
Variant TcxStringValueType::TMeta::GetDataValue(void* ABuffer) const {
  const String* S = Load<String*>(ABuffer);
  return S ? Variant(*S) : Null();
}
Integer TcxStringValueType::TMeta::GetVarType() const { return varUString; }
bool TcxStringValueType::TMeta::IsString() const { return true; }
void TcxStringValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  // Null frees the cell, which is how a Null string is kept.
  if (VarIsNull(AValue))
    FreeBuffer(ABuffer);
  else
    SetDisplayText(ABuffer, VarAsType(AValue, varUString).AsString());
}
void TcxStringValueType::TMeta::ReadDataValue(void* ABuffer, TdxStream* AStream) const {
  // The text arrives as a non-null value, so empty text from the stream becomes an empty string
  // and not Null.
  SetDataValue(ABuffer, ReadText(AStream));
}
void TcxStringValueType::TMeta::WriteDataValue(void* ABuffer, TdxStream* AStream) const {
  // A nil cell is written as empty text, so Null and the empty string look alike in the stream.
  WriteText(AStream, GetDisplayText(ABuffer));
}

// WideString: a 32-bit length and the UTF-16 units in one block.
namespace {
String WideBlockText(const void* ABlock) {
  const Byte* B = static_cast<const Byte*>(ABlock);
  // The length counts UTF-16 units, hence the doubling for the copy. The text starts 4 bytes in,
  // right after the length.
  String S(size_t(Load<Integer>(B)), u'\0');
  if (!S.empty()) std::memcpy(S.data(), B + 4, S.size() * 2);
  return S;
}
}  // namespace

Integer TcxWideStringValueType::TMeta::CompareValues(void* P1, void* P2) const {
  const Integer C = CompareCells(P1, P2);
  if (C != 2) return C;
  // Both blocks are copied into strings for the comparison, and Sign reduces the answer to -1, 0
  // or 1.
  return Sign(CompareStr(WideBlockText(P1), WideBlockText(P2)), 0);
}
void TcxWideStringValueType::TMeta::FreeBuffer(void* ABuffer) const {
  // The block comes from cxAllocMem in SetDataValue, so it has to be released by the matching
  // routine and not by delete.
  cxFreeMem(Load<void*>(ABuffer));
  Store<void*>(ABuffer, nullptr);
}
Variant TcxWideStringValueType::TMeta::GetDataValue(void* ABuffer) const {
  const void* Block = Load<void*>(ABuffer);
  return Block ? Variant::FromOleStr(WideBlockText(Block)) : Null();
}
Integer TcxWideStringValueType::TMeta::GetVarType() const { return varOleStr; }
bool TcxWideStringValueType::TMeta::IsString() const { return true; }
void TcxWideStringValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  String S;
  // The conversion is done before the old block is freed, so an error there leaves the cell with
  // its previous text. Null ends with a nil cell.
  const bool IsNull = VarIsNull(AValue);
  if (!IsNull) S = VarAsType(AValue, varOleStr).AsString();
  FreeBuffer(ABuffer);
  if (IsNull) return;
  // Sized for the length field plus two bytes per unit: three characters of one unit each take 4 +
  // 6 = 10 bytes and store a length of 3. No terminator is added, so readers have to rely on the
  // length.
  Byte* Block = static_cast<Byte*>(cxAllocMem(Cardinal(4 + S.size() * 2)));
  Store(Block, Integer(S.size()));
  if (!S.empty()) std::memcpy(Block + 4, S.data(), S.size() * 2);
  Store<void*>(ABuffer, Block);
}
void TcxWideStringValueType::TMeta::ReadDataValue(void* ABuffer, TdxStream* AStream) const {
  SetDataValue(ABuffer, Variant::FromOleStr(ReadWideStringFunc(AStream)));
}
void TcxWideStringValueType::TMeta::WriteDataValue(void* ABuffer, TdxStream* AStream) const {
  // Null is turned into text first and goes out as an empty string.
  WriteWideStringProc(AStream, VarToStr(GetDataValue(ABuffer)));
}

// Variant: an allocated variant; streamed as a variant (the base).
Integer TcxVariantValueType::TMeta::CompareValues(void* P1, void* P2) const {
  const Integer C = CompareCells(P1, P2);
  // Two present cells are ordered by the variant comparison rules, so the stored variants may be
  // of different types.
  return C != 2 ? C : VarCompare(*static_cast<Variant*>(P1), *static_cast<Variant*>(P2));
}
void TcxVariantValueType::TMeta::FreeBuffer(void* ABuffer) const {
  delete Load<Variant*>(ABuffer);
  Store<Variant*>(ABuffer, nullptr);
}
Variant TcxVariantValueType::TMeta::GetDataValue(void* ABuffer) const {
  const Variant* V = Load<Variant*>(ABuffer);
  return V ? *V : Null();
}
Integer TcxVariantValueType::TMeta::GetVarType() const { return varVariant; }
void TcxVariantValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  // Null is stored like any other value, in an allocated variant. It reads the same as a nil cell,
  // but CompareValues places the nil cell below it.
  if (Variant* V = Load<Variant*>(ABuffer))
    *V = AValue;
  else
    Store(ABuffer, new Variant(AValue));
}

// BLOB: an allocated ANSI string.
Integer TcxBLOBValueType::TMeta::CompareValues(void* P1, void* P2) const {
  const Integer C = CompareCells(P1, P2);
  if (C != 2) return C;
  // Sign is needed because compare promises just a sign and not a particular number.
  return Sign(static_cast<AnsiString*>(P1)->compare(*static_cast<AnsiString*>(P2)), 0);
}
void TcxBLOBValueType::TMeta::FreeBuffer(void* ABuffer) const {
  delete Load<AnsiString*>(ABuffer);
  Store<AnsiString*>(ABuffer, nullptr);
}
Variant TcxBLOBValueType::TMeta::GetDataValue(void* ABuffer) const {
  const AnsiString* S = Load<AnsiString*>(ABuffer);
  return S ? Variant::FromAnsiString(*S) : Null();
}
Integer TcxBLOBValueType::TMeta::GetVarType() const { return varString; }
bool TcxBLOBValueType::TMeta::IsString() const { return true; }
void TcxBLOBValueType::TMeta::SetDataValue(void* ABuffer, const Variant& AValue) const {
  // Converted into a local first, so the cell is touched after the conversion has succeeded. The
  // result is then moved in, which avoids a second copy of a large BLOB.
  AnsiString Value = dxVariantToAnsiString(AValue);
  if (AnsiString* S = Load<AnsiString*>(ABuffer))
    *S = std::move(Value);
  else
    Store(ABuffer, new AnsiString(std::move(Value)));
}
void TcxBLOBValueType::TMeta::ReadDataValue(void* ABuffer, TdxStream* AStream) const {
  SetDataValue(ABuffer, Variant::FromAnsiString(ReadAnsiStringFunc(AStream)));
}
void TcxBLOBValueType::TMeta::WriteDataValue(void* ABuffer, TdxStream* AStream) const {
  const AnsiString* S = Load<AnsiString*>(ABuffer);
  // A nil cell goes out as an empty string, which keeps the stream in step with ReadDataValue, as
  // that expects one string per value.
  WriteAnsiStringProc(AStream, S ? *S : AnsiString());
}

// ---------------------------------------------------------------------------
// TcxValueTypeClassList
void TcxValueTypeClassList::Create() {
  inherited::Create();
  // The list holds pointers to class descriptions and does not own them; Destroy frees just the
  // list.
  FItems = New<TList>();
}

void TcxValueTypeClassList::Destroy() {
  FreeAndNil(FItems);
  inherited::Destroy();
}

void TcxValueTypeClassList::RegisterItem(TcxValueTypeClass AValueTypeClass) {
  void* Item = const_cast<TMetaClass*>(AValueTypeClass.Get());
  // Registering a type twice keeps its first place. The const is cast away because the list stores
  // plain pointers.
  if (FItems->IndexOf(Item) < 0) FItems->Add(Item);
}

void TcxValueTypeClassList::UnregisterItem(TcxValueTypeClass AValueTypeClass) {
  FItems->Remove(const_cast<TMetaClass*>(AValueTypeClass.Get()));
}

TcxValueTypeClass TcxValueTypeClassList::ItemByCaption(const String& ACaption) const {
  // Searches in registration order, so the first of two equal captions wins. The match is exact,
  // including case, and an unknown caption gives nil.
  for (Integer I = 0; I < Count(); ++I)
    if (Items(I)->Caption() == ACaption) return Items(I);
  return nullptr;
}

Integer TcxValueTypeClassList::Count() const { return FItems->Count(); }

TcxValueTypeClass TcxValueTypeClassList::Items(Integer AIndex) const {
  // Restores the class reference from the plain pointer that RegisterItem put in.
  return TcxValueTypeClass(static_cast<TClass>(FItems->Items(AIndex)));
}

namespace {
// Created by the first cxValueTypeClassList call and released by the finalization.
TcxValueTypeClassList* FValueTypeClassList = nullptr;

// Registration order.
const TcxValueTypeClass& Registered(size_t I) {
  // Built on the first call and not at program load, so it does not depend on the order in which
  // static objects are set up.
  static const TcxValueTypeClass Types[] = {
      ClassOf<TcxStringValueType>(),   ClassOf<TcxWideStringValueType>(), ClassOf<TcxSmallintValueType>(),
      ClassOf<TcxIntegerValueType>(),  ClassOf<TcxWordValueType>(),       ClassOf<TcxBooleanValueType>(),
      ClassOf<TcxSingleValueType>(),   ClassOf<TcxFloatValueType>(),      ClassOf<TcxCurrencyValueType>(),
      ClassOf<TcxDateTimeValueType>(), ClassOf<TcxLargeIntValueType>(),   ClassOf<TcxFMTBcdValueType>(),
      ClassOf<TcxSQLTimeStampValueType>(), ClassOf<TcxVariantValueType>(), ClassOf<TcxObjectValueType>(),
      ClassOf<TcxBLOBValueType>()};
  return Types[I];
}
// Has to equal the number of entries in Types. A larger number would read past the array, and a
// smaller one would leave the last types unregistered.
constexpr size_t RegisteredCount = 16;
// Makes a repeated start or stop do nothing.
bool Started = false;

void cxDataStorageInitialization() {
  if (Started) return;
  Started = true;
  for (size_t I = 0; I < RegisteredCount; ++I) cxValueTypeClassList()->RegisterItem(Registered(I));
}

void cxDataStorageFinalization() {
  if (!Started) return;
  Started = false;
  // Runs from 15 down to 0, the reverse of registration. Testing before the decrement takes effect
  // keeps the unsigned index from wrapping below zero inside the loop.
  for (size_t I = RegisteredCount; I-- > 0;) cxValueTypeClassList()->UnregisterItem(Registered(I));
  // Freed last, since the loop above still uses the list. FreeAndNil leaves the pointer nil, so a
  // later request would create a new, empty list.
  FreeAndNil(FValueTypeClassList);
}
}  // namespace

TcxValueTypeClassList* cxValueTypeClassList() {
  // Created on demand, so types can be registered before this module starts. There is no locking
  // around the check.
  if (!FValueTypeClassList) FValueTypeClassList = New<TcxValueTypeClassList>();
  return FValueTypeClassList;
}

// Pairs the two steps, so the shared list is filled at start-up and released at shutdown.
const TdxModule cxDataStorageModule = {u"cxDataStorage", &cxDataStorageInitialization, &cxDataStorageFinalization};
