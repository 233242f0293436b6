// The text edit's window-free rules: character case, the number texts under
// comma grouping and point decimals, and the caret's character index.
#include "cxTextEditRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Comma grouping and point decimals for the test's span.
struct TSeparators {
  Char PrevDecimal = FormatSettings.DecimalSeparator, PrevThousand = FormatSettings.ThousandSeparator;
  TSeparators() {
    FormatSettings.DecimalSeparator = u'.';
    FormatSettings.ThousandSeparator = u',';
  }
  ~TSeparators() {
    FormatSettings.DecimalSeparator = PrevDecimal;
    FormatSettings.ThousandSeparator = PrevThousand;
  }
};
}  // namespace

TEST(cxTextEditRoutines, InsertThousandSeparator) {
  TSeparators Sep;
  const struct {
    const char16_t* In;
    const char16_t* Out;
  } Cases[] = {
      {u"-1234567.891E5", u"-1,234,567.891E5"},
      {u"12", u"12"},
      {u"1234", u"1,234"},
      {u"123", u"123"},
      {u"  1234567  ", u"  1,234,567  "},  // blanks stay where they were
      {u"1,2,34567", u"1,234,567"},        // old separators go first
      {u"+1234.5678", u"+1,234.5678"},     // decimals untouched, the sign stops
      {u"12a34567", u"12a34,567"},         // a non-digit stops the grouping
      {u"1234567e-3", u"1,234,567e-3"},
      {u"", u""},
  };
  for (const auto& C : Cases) {
    String S = C.In;
    InsertThousandSeparator(S);
    EXPECT_EQ(S, String(C.Out)) << std::string(C.In, C.In + String(C.In).size());
  }
}

TEST(cxTextEditRoutines, RemoveThousandSeparatorAndExponent) {
  TSeparators Sep;
  String S = u"1,234,567.5";
  RemoveThousandSeparator(S);
  EXPECT_EQ(S, u"1234567.5");
  const struct {
    const char16_t* In;
    const char16_t* Rest;
    const char16_t* Exponent;
  } Cases[] = {
      {u"1.5E10", u"1.5", u"E10"},
      {u"1.5e-3", u"1.5", u"e-3"},
      {u"2E1E2", u"2", u"E1E2"},  // from the first E to the end
      {u"123", u"123", u""},
      {u"", u"", u""},
  };
  for (const auto& C : Cases) {
    String T = C.In;
    EXPECT_EQ(RemoveExponentialPart(T), String(C.Exponent));
    EXPECT_EQ(T, String(C.Rest));
  }
}

TEST(cxTextEditRoutines, IsValidNumber) {
  TSeparators Sep;
  const struct {
    const char16_t* S;
    bool Valid;
  } Cases[] = {
      {u"1,234.5", true}, {u"-12", true}, {u"1E5", true}, {u"", false},
      {u",", false},      {u"abc", false}, {u"1.2.3", false},
  };
  for (const auto& C : Cases) EXPECT_EQ(IsValidNumber(C.S), C.Valid) << String(C.S).size();
}

TEST(cxTextEditRoutines, CheckCharsRegister) {
  const struct {
    TEditCharCase Case;
    const char16_t* Out;
  } Cases[] = {{ecNormal, u"Abc Ä"}, {ecUpperCase, u"ABC Ä"}, {ecLowerCase, u"abc ä"}};
  for (const auto& C : Cases) {
    String S = u"Abc Ä";
    CheckCharsRegister(S, C.Case);
    EXPECT_EQ(S, String(C.Out));
  }
}

TEST(cxTextEditRoutines, CaretCharIndexBisection) {
  // Characters 8 pixels wide from x = 2: index I starts at 2 + 8 * I.
  auto Table = [](Integer ALength) {
    std::vector<Integer> X;
    for (Integer I = 0; I < ALength; ++I) X.push_back(2 + 8 * I);
    return X;
  };
  const struct {
    Integer Length, CaretX, Index;
  } Cases[] = {
      {5, 2, 0},   // before the first character
      {5, 18, 2},  // at the third
      {5, 34, 4},  // at the last
      {5, 42, 5},  // after the last: one past its index
      {1, 2, 0},   {1, 10, 1}, {2, 10, 1}, {3, 18, 2}, {7, 26, 3},
  };
  for (const auto& C : Cases) {
    const std::vector<Integer> X = Table(C.Length);
    Integer Asked = 0;
    EXPECT_EQ(cxTextEditCaretCharIndex(C.Length, C.CaretX, [&](Integer I) {
                ++Asked;
                EXPECT_GE(I, 0);
                EXPECT_LT(I, C.Length);
                return X[size_t(I)];
              }),
              C.Index)
        << C.Length << " " << C.CaretX;
  }
  // An empty text has no index to ask about.
  Integer Asked = 0;
  EXPECT_EQ(cxTextEditCaretCharIndex(0, 7, [&](Integer) { return ++Asked; }), 0);
  EXPECT_EQ(Asked, 0);
}

TEST(cxTextEditRoutines, RealCaretPositionSkipsSeparators) {
  TSeparators Sep;
  // After "1,23" is after three digits; in "12,345" that is after "12,3".
  EXPECT_EQ(cxTextEditRealCaretPos(u"1,234", 4), 3);
  EXPECT_EQ(cxTextEditCaretPosFromReal(u"12,345", 3), 4);
  EXPECT_EQ(cxTextEditCaretPosFromReal(u"12,345", 0), 0);
  EXPECT_EQ(cxTextEditCaretPosFromReal(u"12", 9), 2);
}
