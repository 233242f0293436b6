/*
 * Checks the helpers that prepare captions and classify keys, mouse or shift states and typed
 * characters. Each test feeds literal values straight to free functions, so no test depends on
 * another; the numeric checks also read the global decimal separator.
 */
#include "cxControlsInput.h"

#include <gtest/gtest.h>

namespace {

// Pairs collapse from the left: in "&&&x" the first two give a literal "&" and the third, a marker
// before "x", is dropped. A trailing "&" becomes "_" or vanishes, depending on the flag.
TEST(cxControlsInput, RemoveAccelChars) {
  const struct {
    const char16_t* Text;
    bool Underscore;
    const char16_t* Expected;
  } Cases[] = {
      {u"&File", true, u"File"},          {u"Save && Exit", true, u"Save & Exit"},
      {u"&&&x", false, u"&x"},            {u"End&", true, u"End_"},
      {u"End&", false, u"End"},           {u"", true, u""},
      {u"Plain", false, u"Plain"},        {u"&İleri", true, u"İleri"},
  };
  for (const auto& C : Cases) EXPECT_EQ(RemoveAccelChars(C.Text, C.Underscore), C.Expected) << UTF8Encode(C.Text);
}

TEST(cxControlsInput, SystemKeys) {
  for (Word K : {3, 9, 13, 16, 20, 27, 33, 40, 46, 47, 91, 112 /*F1*/, 145, 160, 165, 229, 246, 254})
    EXPECT_TRUE(IsSysKey(K)) << K;
  // Several values sit just outside accepted ones, such as 146 after 145 and 159 before 160.
  for (Word K : {0, 8, 21, 32, 48, 65 /*A*/, 90 /*Z*/, 146, 159, 166, 228, 245, 255, 256, 0x141})
    EXPECT_FALSE(IsSysKey(K)) << K;
}

TEST(cxControlsInput, ShiftStates) {
  // Five states fill five separate bits: 1+2+4+8+16 = 0x1F.
  EXPECT_EQ(ShiftStateToKeys({ssShift, ssCtrl, ssLeft, ssRight, ssMiddle}), 0x1F);
  EXPECT_EQ(ShiftStateToKeys({ssAlt, ssDouble}), 0);
  EXPECT_EQ(ShiftStateToKeys({ssLeft}), 1);
  EXPECT_TRUE(cxShiftStateMoveOnly({}));
  EXPECT_TRUE(cxShiftStateMoveOnly({ssTouch}));
  EXPECT_FALSE(cxShiftStateMoveOnly({ssDouble}));
  EXPECT_TRUE(cxShiftStateLeftOnly({ssLeft}));
  EXPECT_FALSE(cxShiftStateLeftOnly({ssLeft, ssDouble}));
  EXPECT_TRUE(cxShiftStateLeftOnly({ssLeft, ssDouble}, true));
  EXPECT_FALSE(cxShiftStateLeftOnly({ssLeft, ssShift}, true));
  EXPECT_FALSE(cxShiftStateLeftOnly({ssRight}));
  EXPECT_EQ(TranslateKey(0x41), 0x41);
}

TEST(cxControlsInput, NumericAndTextChars) {
  // Taken from the settings so the test holds under any locale's separator.
  const Char Sep = FormatSettings.DecimalSeparator;
  for (Char C : {u'0', u'9', u'-', u'+'}) {
    EXPECT_TRUE(IsNumericChar(C, ntInteger));
    EXPECT_TRUE(IsNumericChar(C, ntExponent));
  }
  EXPECT_FALSE(IsNumericChar(Sep, ntInteger));
  EXPECT_TRUE(IsNumericChar(Sep, ntFloat));
  EXPECT_FALSE(IsNumericChar(u'e', ntFloat));
  EXPECT_TRUE(IsNumericChar(u'E', ntExponent));
  EXPECT_FALSE(IsNumericChar(u'x', ntExponent));
  EXPECT_TRUE(IsTextChar(u'a'));
  EXPECT_TRUE(IsTextChar(u'ş'));
  EXPECT_FALSE(IsTextChar(u'\t'));
  EXPECT_FALSE(IsTextChar(u'\x1B'));
}

}  // namespace
