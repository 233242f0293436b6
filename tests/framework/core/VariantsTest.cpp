// Variant kinds, conversions with their errors, comparison and arrays.
#include "Framework.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, KindsFollowTheCppType) {
  // Where a constructor cannot say which kind is meant, a named function picks it: a date is built
  // from a plain double, and the three string kinds from similar text. Currency{15000} holds a
  // count of ten-thousandths, so it stands for 1.5.
  const std::pair<Variant, TVarType> Cases[] = {
      {Variant(), varEmpty},
      {Null(), varNull},
      {Variant(std::int8_t(1)), varShortInt},
      {Variant(std::uint8_t(1)), varByte},
      {Variant(std::int16_t(1)), varSmallint},
      {Variant(std::uint16_t(1)), varWord},
      {Variant(1), varInteger},
      {Variant(1u), varLongWord},
      {Variant(Int64(1)), varInt64},
      {Variant(UInt64(1)), varUInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Currency{15000}), varCurrency},
      {VarFromDateTime(2.0), varDate},
      {Variant(true), varBoolean},
      {Variant(u"s"), varUString},
      {Variant::FromOleStr(u"s"), varOleStr},
      {Variant::FromAnsiString("s"), varString},
  };
  // VarType gives a bare number, so a failure also prints the kind's name.
  for (const auto& [V, T] : Cases) EXPECT_EQ(VarType(V), T) << UTF8Encode(VarTypeAsText(T));
  EXPECT_TRUE(VarIsNumeric(Variant(Currency{1})));
  EXPECT_FALSE(VarIsNumeric(VarFromDateTime(1)));
  EXPECT_TRUE(VarIsStr(Variant::FromAnsiString("x")));
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
}

TEST(Variant, ConversionsAndTheirErrors) {
  // VarToStr turns Null into an empty string, while AsString on Null raises, as checked further
  // down.
  EXPECT_EQ(VarToStr(Null()), u"");
  EXPECT_EQ(VarToStr(Variant(true)), u"True");
  EXPECT_EQ(VarToStr(Variant(2.5)), u"2.5");
  EXPECT_EQ(Variant(u" 42").AsInteger(), 42);
  EXPECT_EQ(Variant(u"2.5").AsDouble(), 2.5);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  // True becomes -1, not 1; the comparison of true with -1 in the next test rests on the same
  // rule.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_TRUE(Variant(u"TRUE").AsBoolean());
  EXPECT_EQ(VarType(VarAsType(Variant(u"7"), varByte)), varByte);
  EXPECT_EQ(VarAsType(Variant(true), varUString).AsString(), u"True");
  EXPECT_EQ(VarAsType(Variant(u"1.25"), varCurrency).AsCurrency().Value, 12500);
  try {
    Variant(u"abc").AsInteger();
    FAIL();
  } catch (EVariantError& E) {
    EXPECT_EQ(E.Message(), u"Could not convert variant of type (UnicodeString) into type (Integer)");
  }
  try {
    VarAsType(Null(), varInteger);
    FAIL();
  } catch (EVariantTypeCastError& E) {
    EXPECT_EQ(E.Message(), u"Could not convert variant of type (Null) into type (Integer)");
  }
  EXPECT_THROW(Null().AsString(), EVariantError);
  // A Byte ends at 255, so 300 raises instead of being cut down to 44.
  EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantOverflowError);
  EXPECT_THROW(Variant(Int64(1) << 40).AsInteger(), EVariantOverflowError);
  try {
    Variant(1e300).AsInt64();
  } catch (EVariantError& E) {
    EXPECT_EQ(E.Message(), u"Variant overflow");
  }
  // The locale's separators apply to strings.
  SetLocale(MakeFakeLocale(u"de-DE"));
  EXPECT_EQ(Variant(u"1,5").AsDouble(), 1.5);
  EXPECT_THROW(Variant(u"1.5x").AsDouble(), EVariantError);
  // The locale set above stays in force until it is replaced, and conversions such as u"2.5"
  // expect a decimal point.
  SetLocale(MakeFakeLocale(u"en-US"));
}

TEST(Variant, ComparisonRules) {
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  EXPECT_TRUE(Variant(Int64(3)) < Variant(3.5));
  EXPECT_TRUE(Variant(true) == Variant(-1));
  EXPECT_FALSE(VarAsType(Variant(true), varUString) == Variant(u"-1"));  // "True" vs "-1"
  EXPECT_TRUE(Variant(u"abc") < Variant(u"abd"));
  EXPECT_FALSE(Variant(u"abc") == Variant(u"ABC"));
  EXPECT_TRUE(Variant(u"10") > Variant(9));  // numeric, not textual
  // Against a number the string is converted first, so text that is no number raises instead of
  // comparing as unequal.
  EXPECT_THROW((void)(Variant(u"ten") == Variant(9)), EVariantError);
  EXPECT_TRUE(Null() == Null());
  // Null equals only Null here: against 0 it is neither equal nor less, and VarCompareValue
  // reports vrNotEqual rather than an order.
  EXPECT_FALSE(Null() == Variant(0));
  EXPECT_FALSE(Null() < Variant(0));
  EXPECT_EQ(VarCompareValue(Null(), Variant(1)), vrNotEqual);
  // Both values have all 64 bits set, so a comparison that cast one to the other's type would find
  // them equal.
  EXPECT_TRUE(Variant(UInt64(~0ull)) > Variant(-1));
  EXPECT_TRUE(VarFromDateTime(2.0) > Variant(1));
}

TEST(Variant, ArraysAndReferences) {
  // Both bounds are inclusive: {0, 3} makes four elements, and index 4 is the first one outside.
  Variant Bytes = VarArrayCreate({0, 3}, varByte);
  EXPECT_EQ(VarType(Bytes), varArray | varByte);
  EXPECT_TRUE(VarIsArray(Bytes));
  // The lock gives a pointer to the array's own storage, so the byte written through it shows up
  // in GetElement. Each lock takes one unlock; a further one raises.
  auto* Raw = static_cast<Byte*>(VarArrayLock(Bytes));
  Raw[2] = 7;
  VarArrayUnlock(Bytes);
  EXPECT_EQ(Bytes.GetElement(2).AsInteger(), 7);
  EXPECT_THROW(Bytes.PutElement(4, Variant(1)), EVariantArrayBoundsError);
  EXPECT_THROW(Bytes.PutElement(0, Variant(256)), EVariantOverflowError);
  EXPECT_THROW(VarArrayUnlock(Bytes), EVariantError);

  Variant List = VarArrayOf({Variant(1), Variant(u"two"), Null()});
  EXPECT_EQ(VarArrayDimCount(List), 1);
  EXPECT_EQ(VarArrayLowBound(List, 1), 0);
  EXPECT_EQ(VarArrayHighBound(List, 1), 2);
  Variant Copy = List;  // arrays copy by value
  Copy.PutElement(0, Variant(9));
  EXPECT_EQ(List.GetElement(0).AsInteger(), 1);
  EXPECT_THROW(Variant(1).GetElement(0), EVariantError);
  EXPECT_THROW(List.AsString(), EVariantError);
  // Arrays have no comparison, so even an array against itself raises.
  EXPECT_THROW((void)(List == List), EVariantError);

  Variant Target(5);
  // Ref keeps the address of Target, not its value: it reads 5 now and the string after the
  // assignment below, so Target must outlive it.
  Variant Ref = Variant::ByRef(&Target);
  EXPECT_EQ(VarType(Ref), varVariant | varByRef);
  EXPECT_EQ(Ref.AsInteger(), 5);
  Target = Variant(u"x");
  EXPECT_TRUE(VarIsStr(Ref));
}

}  // namespace
