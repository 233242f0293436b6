// When two edit values count as the same value, and the beep hook.
#include "cxEditRules.h"

#include <gtest/gtest.h>

TEST(cxEditRules, EditVarEqualsTable) {
  struct TCase {
    Variant A, B;
    bool Equal;
  };
  const TCase Cases[] = {
      {Variant(5.0), Variant(Integer(5)), true},          // both numbers
      {Variant(u"5"), Variant(Integer(5)), false},        // a string is not a number
      {Variant(u"abc"), Variant(u"abc"), true},           // two equal strings
      {Variant(u"abc"), Variant(u"ABC"), false},
      {Null(), Null(), true},
      {Null(), Variant(Integer(0)), false},
      {Variant(true), Variant(Integer(-1)), false},       // a Boolean compares by text
      {Variant(true), Variant(true), true},
      {Variant(Integer(5)), Variant(Integer(6)), false},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(cxEditVarEquals(C.A, C.B), C.Equal) << VarToStr(C.A).size();
    EXPECT_EQ(cxEditVarEquals(C.B, C.A), C.Equal);
  }
  // The exact test also needs the same variant type.
  EXPECT_FALSE(InternalVarEqualsExact(Variant(5.0), Variant(Integer(5))));
  EXPECT_TRUE(InternalVarEqualsExact(Variant(Integer(5)), Variant(Integer(5))));
}

namespace {
int Beeps = 0;
void CountBeep() { ++Beeps; }
}  // namespace

TEST(cxEditRules, BeepGoesThroughTheHook) {
  TBeepHook Prev = SetBeepHook(&CountBeep);
  Beep();
  Beep();
  EXPECT_EQ(SetBeepHook(Prev), &CountBeep);
  EXPECT_EQ(Beeps, 2);
  Beep();  // the system's again (silent natively)
  EXPECT_EQ(Beeps, 2);
}
