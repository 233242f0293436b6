/*
 * Exercises the value types that keep a cell's value in raw memory. SetDataValue casts a Variant
 * into a zeroed buffer, GetDataValue and Compare read it back, and the stream methods carry it to
 * another buffer. Cells that hold a pointer own what it points to, so FreeBuffer, or
 * FreeTextBuffer for display texts, has to release them before the buffer goes away. The types are
 * found through one registered list that the whole run shares.
 */
#include "cxDataStorage.h"
#include "cxVariants.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A value buffer as a data store would keep one: raw bytes, zeroed.
struct TBuffer {
  // Zero bytes mean an empty cell: pointer types take them as nil and read as Null, so a buffer
  // can be used without an initialising call. The size leaves room for the largest type, 34 bytes,
  // and the alignment suits pointers and doubles.
  alignas(8) Byte Data[64] = {};
  void* Ptr() { return Data; }
};

// A stream of value-type data over memory.
struct TStreamPair {
  // Declared before Stream because members are built in this order and destroyed in reverse, so
  // the wrapper never outlives the memory it works on.
  TOwned<TMemoryStream> Memory{New<TMemoryStream>()};
  TOwned<TdxStream> Stream;
  // IsUnicode decides whether String values are written with two bytes a character or as ANSI
  // text.
  explicit TStreamPair(bool AUnicode) : Stream(New<TdxStream>(Memory.get())) { Stream->IsUnicode = AUnicode; }
  TdxStream* operator->() { return Stream.get(); }
  TdxStream* get() { return Stream.get(); }
};

TEST(cxDataStorage, SixteenTypesRegisteredInOrderAndFoundByCaption) {
  const char16_t* const Captions[] = {u"String",   u"WideString", u"Smallint",  u"Integer",  u"Word",
                                      u"Boolean",  u"Single",     u"Float",     u"Currency", u"DateTime",
                                      u"LargeInt", u"FMTBcd",     u"SQLTimeStamp", u"Variant", u"Object",
                                      u"BLOB"};
  TcxValueTypeClassList* List = cxValueTypeClassList();
  // The order is checked as well as the count, since Items finds a type by its index.
  ASSERT_EQ(List->Count(), 16);
  for (Integer I = 0; I < 16; ++I) {
    EXPECT_EQ(List->Items(I)->Caption(), Captions[I]);
    EXPECT_EQ(List->ItemByCaption(Captions[I]).Get(), List->Items(I).Get());
  }
  // Captions are matched with case, and an unknown one gives an empty class reference.
  EXPECT_FALSE(List->ItemByCaption(u"integer"));
  EXPECT_EQ(List->ItemByCaption(u"Integer").Get(), TcxIntegerValueType::StaticClass());
  // A second registration adds nothing.
  List->RegisterItem(ClassOf<TcxIntegerValueType>());
  EXPECT_EQ(List->Count(), 16);
}

TEST(cxDataStorage, SizesAndVariantTypes) {
  struct TCase {
    TcxValueTypeClass Type;
    // Strings, variants, objects and BLOBs take just a pointer in the cell. An object's Variant
    // type is varInt64 because its address travels as a number, and a BLOB counts as a string of
    // type varString.
    Integer Size, VarType;
    bool IsString;
  } Cases[] = {
      {ClassOf<TcxStringValueType>(), sizeof(void*), varUString, true},
      {ClassOf<TcxWideStringValueType>(), sizeof(void*), varOleStr, true},
      {ClassOf<TcxSmallintValueType>(), 2, varSmallint, false},
      {ClassOf<TcxIntegerValueType>(), 4, varInteger, false},
      {ClassOf<TcxWordValueType>(), 2, varWord, false},
      {ClassOf<TcxBooleanValueType>(), 1, varBoolean, false},
      {ClassOf<TcxSingleValueType>(), 4, varSingle, false},
      {ClassOf<TcxFloatValueType>(), 8, varDouble, false},
      {ClassOf<TcxCurrencyValueType>(), 8, varCurrency, false},
      {ClassOf<TcxDateTimeValueType>(), 8, varDate, false},
      {ClassOf<TcxLargeIntValueType>(), 8, varInt64, false},
      {ClassOf<TcxFMTBcdValueType>(), 34, VarFMTBcd(), false},
      {ClassOf<TcxSQLTimeStampValueType>(), 16, VarSQLTimeStamp(), false},
      {ClassOf<TcxVariantValueType>(), sizeof(void*), varVariant, false},
      {ClassOf<TcxObjectValueType>(), sizeof(void*), varInt64, false},
      {ClassOf<TcxBLOBValueType>(), sizeof(void*), varString, true},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(C.Type->GetDataSize(), C.Size) << UTF8Encode(C.Type->Caption());
    EXPECT_EQ(C.Type->GetVarType(), C.VarType) << UTF8Encode(C.Type->Caption());
    EXPECT_EQ(C.Type->IsString(), C.IsString) << UTF8Encode(C.Type->Caption());
  }
}

TEST(cxDataStorage, StringCellsSortNilLowest) {
  const TcxValueTypeClass T = ClassOf<TcxStringValueType>();
  TBuffer A, B;
  // Two empty cells are equal, and below an empty cell sorts before one with text.
  EXPECT_EQ(T->Compare(A.Ptr(), B.Ptr()), 0);
  EXPECT_TRUE(VarIsNull(T->GetDataValue(A.Ptr())));
  T->SetDataValue(A.Ptr(), Variant(u"b"));
  EXPECT_EQ(T->Compare(A.Ptr(), B.Ptr()), 1);
  EXPECT_EQ(T->Compare(B.Ptr(), A.Ptr()), -1);

  // CompareValues and GetValue take the prepared buffer (the cell itself).
  void* PA = A.Ptr();
  // Preparing works on separate pointer variables, so the cell addresses stay at hand for the
  // calls that need the cell itself.
  void* PB = B.Ptr();
  T->PrepareValueBuffer(PA);
  T->PrepareValueBuffer(PB);
  EXPECT_EQ(T->CompareValues(PA, PB), 1);
  EXPECT_EQ(T->GetValue(PA), Variant(u"b"));
  T->SetDataValue(B.Ptr(), Variant(u"a"));
  // The cell has a new string, so PB starts again from the cell's address; a pointer prepared
  // before the change is not reused.
  PB = B.Ptr();
  T->PrepareValueBuffer(PB);
  EXPECT_GT(T->CompareValues(PA, PB), 0);
  EXPECT_EQ(T->GetDataValue(B.Ptr()).VarType(), varUString);

  // Storing Null empties the cell again.
  T->SetDataValue(B.Ptr(), Null());
  EXPECT_TRUE(VarIsNull(T->GetDataValue(B.Ptr())));
  T->FreeBuffer(A.Ptr());
  T->FreeBuffer(B.Ptr());
  // FreeBuffer leaves the cells empty, not dangling, so they can still be compared.
  EXPECT_EQ(T->Compare(A.Ptr(), B.Ptr()), 0);
}

TEST(cxDataStorage, IsValueValidCastsInPlace) {
  const TcxValueTypeClass Int = ClassOf<TcxIntegerValueType>();
  Variant V = u"12";
  EXPECT_TRUE(Int->IsValueValid(V));
  // The check also converts: the caller's text "12" has become the Integer 12, ready to be stored.
  EXPECT_EQ(V.VarType(), varInteger);
  EXPECT_EQ(V.AsInteger(), 12);
  Variant Bad = u"abc";
  EXPECT_FALSE(Int->IsValueValid(Bad));
  // 2^40 is 1099511627776, far beyond 32 bits, so it must be refused and not cut off.
  Variant Big = Int64(1) << 40;
  EXPECT_FALSE(Int->IsValueValid(Big));
  Variant N = Null();
  // Null counts as valid, as it stands for an empty cell.
  EXPECT_TRUE(Int->IsValueValid(N));
  Variant Any = u"abc";
  EXPECT_TRUE(ClassOf<TcxVariantValueType>()->IsValueValid(Any));
  Variant Number = u"12.5";
  EXPECT_TRUE(ClassOf<TcxFMTBcdValueType>()->IsValueValid(Number));
  EXPECT_EQ(Number.VarType(), VarFMTBcd());
  Variant NotNumber = u"12,5x";
  EXPECT_FALSE(ClassOf<TcxFMTBcdValueType>()->IsValueValid(NotNumber));
}

// Writes the value of one buffer and reads it into another.
void RoundTrip(TcxValueTypeClass AType, const Variant& AValue, bool AUnicode, Int64 AExpectedSize = -1) {
  TBuffer A, B;
  AType->SetDataValue(A.Ptr(), AValue);
  TStreamPair S(AUnicode);
  AType->WriteDataValue(A.Ptr(), S.get());
  // The default of -1 skips the size check, for types whose stream size the caller does not state.
  if (AExpectedSize >= 0) {
    EXPECT_EQ(S->Size(), AExpectedSize) << UTF8Encode(AType->Caption());
  }
  // Writing left the position at the end, so it goes back to the start before reading.
  S->SetPosition(0);
  AType->ReadDataValue(B.Ptr(), S.get());
  // Reading must consume exactly what was written, or the next value in a longer stream would
  // start at the wrong byte.
  EXPECT_EQ(S->Position(), S->Size()) << UTF8Encode(AType->Caption());
  EXPECT_EQ(AType->Compare(A.Ptr(), B.Ptr()), 0) << UTF8Encode(AType->Caption());
  EXPECT_EQ(VarCompare(AType->GetDataValue(B.Ptr()), AType->GetDataValue(A.Ptr())), 0) << UTF8Encode(AType->Caption());
  AType->FreeBuffer(A.Ptr());
  AType->FreeBuffer(B.Ptr());
}

TEST(cxDataStorage, ValuesTravelThroughAStream) {
  // A Float takes 10 bytes in the stream though its cell has 8.
  RoundTrip(ClassOf<TcxFloatValueType>(), 3.14159, true, 10);
  RoundTrip(ClassOf<TcxSingleValueType>(), 0.5f, true, 4);
  RoundTrip(ClassOf<TcxSmallintValueType>(), -300, true, 2);
  RoundTrip(ClassOf<TcxIntegerValueType>(), -70000, true, 4);
  RoundTrip(ClassOf<TcxWordValueType>(), 65535, true, 2);
  RoundTrip(ClassOf<TcxBooleanValueType>(), true, true, 1);
  RoundTrip(ClassOf<TcxCurrencyValueType>(), Currency::FromRaw(-12345), true, 8);
  RoundTrip(ClassOf<TcxDateTimeValueType>(), Variant::FromDateTime(45351.75), true, 8);
  RoundTrip(ClassOf<TcxLargeIntValueType>(), Int64(-1) << 50, true, 8);
  // Text is a 4-byte length and then the characters: three at two bytes each make 6.
  RoundTrip(ClassOf<TcxStringValueType>(), Variant(u"\u015fi\u015f"), true, 4 + 6);
  RoundTrip(ClassOf<TcxStringValueType>(), Variant(u"ansi"), false, 4 + 4);
  // WideString ignores the ANSI setting: two characters still take 4 bytes.
  RoundTrip(ClassOf<TcxWideStringValueType>(), Variant(u"\u011f\u00fc"), false, 4 + 4);
  // The leading zero byte shows that the length, not a terminator, ends the data.
  RoundTrip(ClassOf<TcxBLOBValueType>(), Variant::FromAnsiString(AnsiString("\0\1\2", 3)), true, 4 + 3);
  RoundTrip(ClassOf<TcxVariantValueType>(), VarArrayOf({1, Variant(u"two")}), true);
  // These 24 digits are more than a double can carry, so the value must travel as a decimal.
  RoundTrip(ClassOf<TcxFMTBcdValueType>(), VarFMTBcdCreate(StrToBcd(u"-98765432109876543210.0123")), true);
  RoundTrip(ClassOf<TcxSQLTimeStampValueType>(), Variant::FromDateTime(EncodeDate(2024, 2, 29) +
                                                                        EncodeTime(13, 45, 30, 250)), true);
}

TEST(cxDataStorage, FixedTypesCompare) {
  struct TCase {
    TcxValueTypeClass Type;
    Variant V1, V2;
    // The result is not always -1, 0 or 1. Smallint and Word give the difference, 5 - 2 = 3, while
    // Integer gives only the sign. Two stamps of the same year give the difference of their
    // months, 3 - 1 = 2. Callers should rely on the sign alone.
    Integer Expected;
  } Cases[] = {
      {ClassOf<TcxSmallintValueType>(), 5, 2, 3},
      {ClassOf<TcxWordValueType>(), 2, 5, -3},
      {ClassOf<TcxIntegerValueType>(), -100000, 100000, -1},
      {ClassOf<TcxLargeIntValueType>(), Int64(1) << 40, -1, 1},
      {ClassOf<TcxSingleValueType>(), 1.5f, 1.5f, 0},
      {ClassOf<TcxFloatValueType>(), 2.0, 1.0, 1},
      {ClassOf<TcxCurrencyValueType>(), Currency::FromRaw(1), Currency::FromRaw(2), -1},
      {ClassOf<TcxDateTimeValueType>(), Variant::FromDateTime(1), Variant::FromDateTime(2), -1},
      {ClassOf<TcxFMTBcdValueType>(), VarFMTBcdCreate(StrToBcd(u"1.50")), 1.5, 0},
      {ClassOf<TcxSQLTimeStampValueType>(), Variant::FromDateTime(EncodeDate(2024, 3, 1)),
       Variant::FromDateTime(EncodeDate(2024, 1, 1)), 2},
  };
  for (const TCase& C : Cases) {
    TBuffer A, B;
    // SetDataValue casts to the cell's type first, so the double 1.5 in the FMTBcd case is
    // compared as a decimal and equals 1.50.
    C.Type->SetDataValue(A.Ptr(), C.V1);
    C.Type->SetDataValue(B.Ptr(), C.V2);
    EXPECT_EQ(C.Type->Compare(A.Ptr(), B.Ptr()), C.Expected) << UTF8Encode(C.Type->Caption());
  }
}

TEST(cxDataStorage, ObjectTypeKeepsTheWholePointerAndFreesTheObject) {
  const TcxValueTypeClass T = ClassOf<TcxObjectValueType>();
  TStringList* Object = New<TStringList>();
  // The address is passed as an Int64 because a 32-bit integer would lose the upper half of a
  // 64-bit pointer.
  const Int64 Address = Int64(reinterpret_cast<intptr_t>(Object));
  TBuffer A;
  // From here the cell owns the object, so the test must not free it itself.
  T->SetDataValue(A.Ptr(), Address);
  EXPECT_EQ(T->GetDataValue(A.Ptr()).AsInt64(), Address);
  TObject* Stored = nullptr;
  // Copying the raw bytes shows what the cell really holds, without going through GetDataValue.
  std::memcpy(&Stored, A.Data, sizeof(Stored));
  EXPECT_EQ(Stored, Object);
  // Nothing goes to the stream.
  TStreamPair S(true);
  T->WriteDataValue(A.Ptr(), S.get());
  // An address means nothing in a later run, so the object is left out, and reading leaves the
  // cell as it was.
  EXPECT_EQ(S->Size(), 0);
  T->ReadDataValue(A.Ptr(), S.get());
  EXPECT_EQ(T->GetDataValue(A.Ptr()).AsInt64(), Address);
  // Freeing the buffer frees the object (the sanitizer reports a leak otherwise).
  T->FreeBuffer(A.Ptr());
  // The cell is cleared along with the object, so no stale address remains.
  EXPECT_EQ(T->GetDataValue(A.Ptr()).AsInt64(), 0);
}

TEST(cxDataStorage, DisplayTexts) {
  const TcxValueTypeClass T = ClassOf<TcxIntegerValueType>();
  // Value holds a number, while Cell and Other hold display texts, which have their own set and
  // free methods.
  TBuffer Value, Cell, Other;
  T->SetDataValue(Value.Ptr(), 42);
  EXPECT_EQ(T->GetDefaultDisplayText(Value.Ptr()), u"42");
  EXPECT_EQ(T->GetDisplayText(Cell.Ptr()), u"");
  T->SetDisplayText(Cell.Ptr(), u"forty-two");
  T->SetDisplayText(Cell.Ptr(), u"k\u0131rk iki");
  // The second text replaced the first.
  EXPECT_EQ(T->GetDisplayText(Cell.Ptr()), u"k\u0131rk iki");
  for (bool Unicode : {true, false}) {
    TStreamPair S(Unicode);
    T->WriteDisplayText(Cell.Ptr(), S.get());
    S->SetPosition(0);
    T->ReadDisplayText(Other.Ptr(), S.get());
    // The dotless i may not exist in the ANSI code page, so the expected text takes the same trip
    // through ANSI and the test holds on any machine.
    EXPECT_EQ(T->GetDisplayText(Other.Ptr()), Unicode ? u"k\u0131rk iki" : AnsiToString(StringToAnsi(u"k\u0131rk iki")));
    // Freed in each pass, so the next read starts with an empty cell.
    T->FreeTextBuffer(Other.Ptr());
  }
  T->FreeTextBuffer(Cell.Ptr());
  EXPECT_EQ(T->GetDisplayText(Cell.Ptr()), u"");

  TBuffer B;
  ClassOf<TcxBooleanValueType>()->SetDataValue(B.Ptr(), true);
  EXPECT_EQ(ClassOf<TcxBooleanValueType>()->GetDefaultDisplayText(B.Ptr()), u"True");
  TBuffer Bcd;
  ClassOf<TcxFMTBcdValueType>()->SetDataValue(Bcd.Ptr(), VarFMTBcdCreate(StrToBcd(u"-12.50")));
  EXPECT_EQ(ClassOf<TcxFMTBcdValueType>()->GetDefaultDisplayText(Bcd.Ptr()),
            String(u"-12") + FormatSettings.DecimalSeparator + u"5");
  TBuffer Empty;
  // An empty cell gives an empty text and does not raise on its Null.
  EXPECT_EQ(ClassOf<TcxStringValueType>()->GetDefaultDisplayText(Empty.Ptr()), u"");
}

TEST(cxDataStorage, IncompatibleValuesRaise) {
  TBuffer A;
  // Where IsValueValid answers false, SetDataValue raises.
  EXPECT_THROW(ClassOf<TcxIntegerValueType>()->SetDataValue(A.Ptr(), Variant(u"abc")), EVariantError);
  // 40000 is above the Smallint maximum of 32767.
  EXPECT_THROW(ClassOf<TcxSmallintValueType>()->SetDataValue(A.Ptr(), 40000), EVariantError);
  EXPECT_THROW(ClassOf<TcxFMTBcdValueType>()->SetDataValue(A.Ptr(), Variant(u"x")), EVariantError);
}

}  // namespace
