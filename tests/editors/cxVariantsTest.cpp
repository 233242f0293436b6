/*
 * Pins down how variants are ordered, compared, classified and stored as bytes, and that damaged
 * bytes end in a read error. Written turns a value into a byte vector through a memory stream, and
 * ReadBack reads one value from such a vector. The writer is first checked against fixed bytes,
 * then the two are chained for round trips. Those round trips are judged with VarCompare, so a
 * failure in the ordering tests makes their results unreliable too. The helpers create a new
 * stream on each call, so no state passes between tests.
 */
#include "cxVariants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Variant Ansi(size_t ALength) { return Variant::FromAnsiString(AnsiString(ALength, 'x')); }

// The upper bound is inclusive: low bound 10 with three values gives 10 .. 12. An empty list gives
// 10 .. 9, an array without elements.
Variant IntArray(Integer ALow, std::initializer_list<Integer> AValues) {
  Variant A = VarArrayCreate({ALow, ALow + Integer(AValues.size()) - 1}, varVariant);
  Integer I = ALow;
  for (Integer V : AValues) A.PutElement(I++, V);
  return A;
}

TBytes Written(const Variant& V) {
  TOwned<TBytesStream> S(New<TBytesStream>());
  WriteVariantProc(S.get(), V);
  return S->Bytes();
}

// Reads a single value and does not check for bytes left over after it.
Variant ReadBack(const TBytes& ABytes) {
  TOwned<TBytesStream> S(New<TBytesStream>(ABytes));
  return ReadVariantFunc(S.get());
}

// ---------------------------------------------------------------------------
// Order and equality
TEST(cxVariants, OrderPutsEmptyThenNullBelowValues) {
  // Expected is the exact result, not just its sign, so a result of 2 in place of 1 fails.
  struct TCase {
    Variant V1, V2;
    Integer Expected;
  } Cases[] = {
      {Variant(), Null(), -1},
      {Null(), 0, -1},
      {Null(), Null(), 0},
      {5, Variant(), 1},
      {Variant(), Variant(), 0},
      {Null(), Variant(), 1},
      {1, 2, -1},
      {2.5, 2, 1},
      {Variant(u"a"), Variant(u"b"), -1},
      {Variant(u"b"), Variant(u"a"), 1},
      {Currency::FromDouble(1.5), 1.5, 0},
      // A comparison the framework cannot make answers -1 both ways.
      {Variant(u"abc"), 5, -1},
      {5, Variant(u"abc"), -1},
  };
  // The rows have no names; the pointer difference prints the index of the failing one.
  for (const TCase& C : Cases)
    EXPECT_EQ(VarCompare(C.V1, C.V2), C.Expected) << &C - Cases;
}

TEST(cxVariants, ExactEqualityComparesBooleansByText) {
  // Equals is the loose answer, Exact the strict one. They part only where a boolean meets a
  // number: true equals -1 by value, but the text "True" is not "-1". Numbers of different types,
  // such as 1 and 1.0, stay equal in both.
  struct TCase {
    Variant V1, V2;
    bool Equals, Exact;
  } Cases[] = {
      {true, -1, true, false},
      {true, Variant(u"True"), true, true},
      {Variant(u"True"), true, true, true},
      {false, 0, true, false},
      {false, Variant(u"False"), true, true},
      {true, true, true, true},
      {Null(), Null(), true, true},
      {Null(), true, false, false},
      {1, 1.0, true, true},
      {Variant(u"1"), 1, true, true},
      {Variant(u"a"), Variant(u"A"), false, false},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(VarEquals(C.V1, C.V2), C.Equals) << &C - Cases;
    EXPECT_EQ(VarEqualsExact(C.V1, C.V2), C.Exact) << &C - Cases;
  }
}

TEST(cxVariants, ArraysCompareByCountThenElementsFromTheirOwnLowBounds) {
  EXPECT_EQ(VarCompare(IntArray(0, {1, 2, 3}), IntArray(0, {1, 2, 3})), 0);
  EXPECT_EQ(VarCompare(IntArray(10, {1, 2, 3}), IntArray(0, {1, 2, 3})), 0);
  // Elements are paired by their distance from each low bound: index 12 on the left meets index 2
  // on the right, and 4 against 3 decides.
  EXPECT_EQ(VarCompare(IntArray(10, {1, 2, 4}), IntArray(0, {1, 2, 3})), 1);
  EXPECT_EQ(VarCompare(IntArray(0, {1, 2, 3}), IntArray(10, {1, 3, 3})), -1);
  // The count is compared before any element, so two nines rank below 1, 2, 3.
  EXPECT_LT(VarCompare(IntArray(0, {9, 9}), IntArray(0, {1, 2, 3})), 0);
  EXPECT_GT(VarCompare(IntArray(10, {1, 2, 3, 4}), IntArray(0, {9})), 0);
  // An array ranks above a plain value, and Null stays below an array.
  EXPECT_EQ(VarCompare(IntArray(0, {1}), 5), 1);
  EXPECT_EQ(VarCompare(Null(), IntArray(0, {1})), -1);
  // The bounds are 10 .. 9 and 0 .. -1; both hold nothing, so they are equal.
  EXPECT_TRUE(VarEquals(IntArray(10, {}), IntArray(0, {})));
}

TEST(cxVariants, Classification) {
  Variant Date = Variant::FromDateTime(45000.5);
  EXPECT_TRUE(VarIsDate(Date));
  EXPECT_TRUE(VarIsDate(Variant::ByRef(&Date)));
  EXPECT_TRUE(VarIsDate(VarSQLTimeStampCreate(45000.5)));
  // The same number as above, but a plain double: the variant's type decides, not its value.
  EXPECT_FALSE(VarIsDate(45000.5));
  EXPECT_TRUE(VarTypeIsDate(VarSQLTimeStamp()));

  EXPECT_TRUE(VarIsNumericEx(VarFMTBcdCreate(IntegerToBcd(7))));
  EXPECT_TRUE(VarIsNumericEx(7));
  EXPECT_FALSE(VarIsNumericEx(Variant(u"7")));

  EXPECT_TRUE(VarIsSoftNull(Null()));
  EXPECT_TRUE(VarIsSoftNull(Variant(u"")));
  EXPECT_TRUE(VarIsSoftNull(Variant::FromAnsiString("")));
  // Soft null covers Null and empty strings, not an unassigned variant; a single space already
  // counts as content.
  EXPECT_FALSE(VarIsSoftNull(Variant()));
  EXPECT_FALSE(VarIsSoftNull(Variant(u" ")));
  EXPECT_FALSE(VarIsSoftNull(0));
}

// ---------------------------------------------------------------------------
// Writing
TEST(cxVariants, WriterUsesTheSmallestForm) {
  // Expected starts with the tag byte; numbers follow with the low byte first. The value picks the
  // width, not its declared type: 200 exceeds a signed byte and takes two bytes, while an Int64 of
  // -2147483648 still fits in four. An array is tag 1, its count as a tagged value (2, 3), then
  // each element with its own tag; the low bound 10 is not stored.
  struct TCase {
    const char* What;
    Variant V;
    TBytes Expected;
  } Cases[] = {
      {"Empty", Variant(), {13}},
      {"Null", Null(), {0}},
      {"True", true, {9}},
      {"False", false, {8}},
      {"127", 127, {2, 0x7F}},
      {"-128", -128, {2, 0x80}},
      {"200", 200, {3, 0xC8, 0x00}},
      {"-32768", -32768, {3, 0x00, 0x80}},
      {"32768", 32768, {4, 0x00, 0x80, 0x00, 0x00}},
      {"byte 200", Byte(200), {3, 0xC8, 0x00}},
      {"2147483648", Int64(2147483648), {19, 0, 0, 0, 0x80, 0, 0, 0, 0}},
      {"-2147483648", Int64(-2147483648LL), {4, 0, 0, 0, 0x80}},
      {"wide", Variant::FromOleStr(u"A\u00e9"), {18, 2, 0, 0, 0, 'A', 0, 0xE9, 0}},
      {"unicode", Variant(u"b"), {18, 1, 0, 0, 0, 'b', 0}},
      {"single", 1.0f, {15, 0, 0, 0x80, 0x3F}},
      {"double", 1.0, {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"currency", Currency::FromRaw(10000), {16, 0x10, 0x27, 0, 0, 0, 0, 0, 0}},
      {"date", Variant::FromDateTime(2.0), {17, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {"stamp", VarSQLTimeStampCreate(2.0), {17, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {"bcd", VarFMTBcdCreate(StrToBcd(u"-4")), {6, 2, '-', '4'}},
      {"uint64", UInt64(5), {6, 1, '5'}},
      {"[10 .. 12]", IntArray(10, {1, 2, 3}), {1, 2, 3, 2, 1, 2, 2, 2, 3}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Written(C.V), C.Expected) << C.What;

  // ANSI strings: a one-byte length up to 255 bytes, four bytes from 256.
  TBytes S255 = Written(Ansi(255));
  // Two bytes precede the text: the tag and the length.
  ASSERT_EQ(S255.size(), 2u + 255);
  EXPECT_EQ(S255[0], 6);
  EXPECT_EQ(S255[1], 255);
  TBytes S256 = Written(Ansi(256));
  // The header grows to five bytes, the tag and a four-byte length; 256 is 0x100, hence 00 01 00
  // 00.
  ASSERT_EQ(S256.size(), 5u + 256);
  EXPECT_EQ(TBytes(S256.begin(), S256.begin() + 5), (TBytes{12, 0x00, 0x01, 0x00, 0x00}));
}

TEST(cxVariants, WriterRefusesWhatCannotBecomeText) {
  // Month 13 makes the stamp impossible to convert, and the failure must surface as a write error;
  // an exception of another type would escape the catch and fail the test.
  TSQLTimeStamp Bad;
  Bad.Year = 2024;
  Bad.Month = 13;
  Bad.Day = 1;
  TOwned<TBytesStream> S(New<TBytesStream>());
  try {
    WriteVariantProc(S.get(), VarSQLTimeStampCreate(Bad));
    FAIL() << "no error";
  } catch (const EWriteError& E) {
    EXPECT_EQ(E.Message(), u"Stream write error");
  }
}

TEST(cxVariants, EveryKindReadsBack) {
  // Type is what comes back, which may differ from what went in: a Word of 65535 is too big for a
  // signed 16-bit number and returns as varInteger, a time stamp returns as a plain date, and both
  // wide string kinds return as varOleStr.
  struct TCase {
    const char* What;
    Variant V;
    TVarType Type;
  } Cases[] = {
      {"Empty", Variant(), varEmpty},
      {"Null", Null(), varNull},
      {"true", true, varBoolean},
      {"false", false, varBoolean},
      {"int8", -5, varShortInt},
      {"int16", 300, varSmallint},
      {"int32", -70000, varInteger},
      {"int64", Int64(1) << 40, varInt64},
      {"word", Word(65535), varInteger},
      {"double", 3.141592653589793, varDouble},
      {"denormal", 4.9e-324, varDouble},
      {"single", 0.25f, varSingle},
      {"currency", Currency::FromRaw(-123456789), varCurrency},
      {"date", Variant::FromDateTime(45351.573), varDate},
      {"stamp", VarSQLTimeStampCreate(45351.5), varDate},
      {"wide", Variant::FromOleStr(u"\u00c7a\u011f"), varOleStr},
      {"unicode", Variant(u"x\u0131"), varOleStr},
      {"ansi", Variant::FromAnsiString("abc"), varString},
      {"long ansi", Ansi(70000), varString},
      {"empty ansi", Variant::FromAnsiString(""), varString},
  };
  for (const TCase& C : Cases) {
    const Variant Back = ReadBack(Written(C.V));
    EXPECT_EQ(VarType(Back), C.Type) << C.What;
    EXPECT_EQ(VarCompare(Back, C.V), 0) << C.What;
  }

  // A BCD travels as its text.
  const Variant Bcd = ReadBack(Written(VarFMTBcdCreate(StrToBcd(u"12345678901234567890.5"))));
  EXPECT_EQ(VarType(Bcd), varString);
  // The number has 21 digits, more than a double can hold, so it is compared as BCD to catch a
  // lost digit.
  EXPECT_EQ(BcdCompare(VarToBcd(Bcd), StrToBcd(u"12345678901234567890.5")), 0);

  // Arrays come back zero-based, nested ones included.
  Variant Inner = VarArrayOf({Variant(u"in"), Null()});
  // A low bound other than zero shows that the bounds are rebuilt, not restored. VarCompare still
  // gives 0 because it ignores where an array starts.
  Variant Outer = VarArrayCreate({10, 12}, varVariant);
  Outer.PutElement(10, 1);
  Outer.PutElement(11, Inner);
  Outer.PutElement(12, 2.5);
  const Variant Back = ReadBack(Written(Outer));
  ASSERT_TRUE(VarIsArray(Back));
  EXPECT_EQ(VarArrayLowBound(Back, 1), 0);
  EXPECT_EQ(VarArrayHighBound(Back, 1), 2);
  EXPECT_EQ(VarCompare(Back, Outer), 0);
  // Outer's element 11 is now element 1, and the Null sits at index 1 inside it.
  EXPECT_EQ(VarType(Back.GetElement(1).GetElement(1)), varNull);

  // Byte arrays are written element by element.
  Variant Bytes = VarArrayCreate({0, 1}, varByte);
  Bytes.PutElement(0, 7);
  Bytes.PutElement(1, 200);
  // 200 goes through the stream as a two-byte number, so the arrays are compared by value and the
  // element type is not checked.
  EXPECT_EQ(VarCompare(ReadBack(Written(Bytes)), Bytes), 0);
}

// ---------------------------------------------------------------------------
// Reading hostile input
TBytes Repeat(const TBytes& APart, size_t ATimes, const TBytes& AEnd) {
  // With {1, 2, 1} as the part, each repeat opens an array of one element, and the end {13} puts
  // an Empty in the innermost. So the repeat count is the nesting depth: 64 is accepted, 65
  // refused.
  TBytes R;
  for (size_t I = 0; I < ATimes; ++I) R.insert(R.end(), APart.begin(), APart.end());
  R.insert(R.end(), AEnd.begin(), AEnd.end());
  return R;
}

// Passes only for EReadError with this exact message. ADD_FAILURE does not leave the function, so
// a calling loop goes on to its remaining cases.
void ExpectReadError(const TBytes& ABytes, const std::string& AWhat) {
  try {
    ReadBack(ABytes);
    ADD_FAILURE() << AWhat << ": no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), u"Stream read error") << AWhat;
  } catch (const std::exception& E) {
    ADD_FAILURE() << AWhat << ": " << E.what();
  }
}

TEST(cxVariants, HostileStreamsRaiseReadError) {
  // An array count must be a non-negative integer that the remaining bytes can satisfy: under tag
  // 5 even a valid 1.0 is refused, and {1, 2, 3, 13, 13} promises three elements but holds two.
  // The odd WString claims two characters, four bytes, and has three.
  struct TCase {
    const char* What;
    TBytes Bytes;
  } Cases[] = {
      {"empty", {}},
      {"tag 7", {7}},
      {"tag 10", {10, 0, 0, 0, 0}},
      {"tag 11", {11, 0}},
      {"tag 14", {14, 0}},
      {"tag 20", {20, 0}},
      {"tag 255", {255}},
      {"count under tag 0", {1, 0, 2, 1}},
      {"count under tag 13", {1, 13, 2, 1}},
      {"count under tag 5", {1, 5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 13}},
      {"negative count", {1, 2, 0xFF, 13}},
      {"negative int32 count", {1, 4, 0, 0, 0, 0x80}},
      {"huge count", {1, 4, 0xFF, 0xFF, 0xFF, 0x7F, 13}},
      {"huge int64 count", {1, 19, 0, 0, 0, 0, 0, 0, 0, 0x40, 13}},
      {"count beyond the bytes", {1, 2, 3, 13, 13}},
      {"negative LString", {12, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"huge LString", {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
      {"negative WString", {18, 0x00, 0x00, 0x00, 0x80}},
      {"huge WString", {18, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 0}},
      {"odd WString", {18, 2, 0, 0, 0, 'a', 0, 'b'}},
      {"short String", {6, 5, 'a', 'b'}},
      {"nesting 65 deep", Repeat({1, 2, 1}, 65, {13})},
  };
  for (const TCase& C : Cases) ExpectReadError(C.Bytes, C.What);

  // 64 levels are still read.
  EXPECT_TRUE(VarIsArray(ReadBack(Repeat({1, 2, 1}, 64, {13}))));
}

TEST(cxVariants, EveryTruncationOfAValidStreamRaisesReadError) {
  // The parts differ in layout, so cuts fall inside tags, lengths, counts and payloads. The last
  // element, -200, needs two bytes, so even the longest prefix ends in the middle of a number.
  const Variant V = VarArrayOf({Int64(1) << 33, Variant(u"wide"), Ansi(300), 2.5, 0.5f, Currency::FromRaw(7),
                                Variant::FromDateTime(1.5), VarArrayOf({true, false, Null(), Variant(), -200})});
  const TBytes Full = Written(V);
  // The whole stream must read back first; otherwise the errors below would say nothing about the
  // cuts.
  EXPECT_EQ(VarCompare(ReadBack(Full), V), 0);
  for (size_t N = 0; N < Full.size(); ++N)
    ExpectReadError(TBytes(Full.begin(), Full.begin() + ptrdiff_t(N)), "prefix of " + std::to_string(N));
}

TEST(cxVariants, StringHelpersCheckLengthsBeforeAllocating) {
  // These helpers read a bare four-byte length with no tag before it. The last case is one byte
  // short as ANSI text, and four short as wide text, where three characters take six bytes.
  const TBytes Cases[] = {
      {0xFF, 0xFF, 0xFF, 0xFF},        // -1
      {0xFF, 0xFF, 0xFF, 0x7F},        // far beyond the bytes left
      {3, 0, 0, 0, 'a', 'b'},          // one short
  };
  for (const TBytes& B : Cases) {
    TOwned<TBytesStream> S(New<TBytesStream>(B));
    EXPECT_THROW(ReadAnsiStringFunc(S.get()), EReadError);
    // The failed read may have moved the position; the wide read has to start at the length again.
    S->SetPosition(0);
    EXPECT_THROW(ReadWideStringFunc(S.get()), EReadError);
  }
  TOwned<TBytesStream> S(New<TBytesStream>());
  WriteAnsiStringProc(S.get(), "ab");
  WriteWideStringProc(S.get(), u"\u00e7");
  WriteFloatProc(S.get(), -0.1);
  WriteLargeIntProc(S.get(), -2);
  // Writing left the position at the end. The reads below must follow the order of the writes.
  S->SetPosition(0);
  EXPECT_EQ(ReadAnsiStringFunc(S.get()), "ab");
  EXPECT_EQ(ReadWideStringFunc(S.get()), u"\u00e7");
  double D = 0;
  ReadFloatProc(S.get(), D);
  EXPECT_EQ(D, -0.1);
  EXPECT_EQ(ReadLargeIntFunc(S.get()), -2);
  // Everything written has been consumed by now, so one more read must fail.
  EXPECT_THROW(ReadBooleanFunc(S.get()), EReadError);
}

}  // namespace
