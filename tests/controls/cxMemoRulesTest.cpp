// The memo's window-free rules: the one-line display text, line breaks of
// replacements, the drawing's text flags and the length cut.
#include "cxMemoRules.h"

#include "cxDrawTextUtils.h"

#include <gtest/gtest.h>

// Both limits are checked here, the line break and the length cut, so the result is whichever ends
// first: "abcdef" cut at 3 gives "abc" before its break is reached.
TEST(cxMemoRules, ExtractFirstLine) {
  struct Case {
    String Text;
    // Zero means no cut: 300 characters stay 300, while cxMemoMaxDisplayTextLength leaves 250.
    // With -1 the whole first line still comes back.
    Integer MaxLength;
    String Expected;
  } Cases[] = {
      {u"first\r\nsecond", cxMemoMaxDisplayTextLength, u"first"},
      {u"first\nsecond", 0, u"first"},
      {u"first\rsecond", -1, u"first"},
      {u"\r\nafter a break", cxMemoMaxDisplayTextLength, u""},
      {String(300, u'x'), cxMemoMaxDisplayTextLength, String(250, u'x')},
      {String(300, u'x'), 0, String(300, u'x')},
      // A break beyond the cut does not count.
      {u"abcdef\r\n", 3, u"abc"},
      {u"", 5, u""},
  };
  for (Case& C : Cases) {
    // The function rewrites its argument in place, so each row works on a copy and C.Text still
    // holds the input for the failure message.
    String S = C.Text;
    ExtractFirstLine(S, C.MaxLength);
    EXPECT_EQ(S, C.Expected) << C.Text.size() << " " << C.MaxLength;
  }
}

// Pairs are matched from left to right. In LF LF CR the first LF has no CR after it and stays
// alone; the second pairs with the CR and becomes CR LF CR LF. Each replaced pair adds two
// characters, so the row with three pairs grows from 9 to 15.
TEST(cxMemoRules, CorrectLineBreaks) {
  struct Case {
    String Text, Expected;
  } Cases[] = {
      {u"a\n\rb", u"a\r\n\r\nb"},
      {u"a\r\nb", u"a\r\nb"},
      {u"a\rb\nc", u"a\rb\nc"},
      {u"\n\r", u"\r\n\r\n"},
      // A CR LF pair is one unit: its LF does not pair with the CR after it.
      {u"\r\n\r", u"\r\n\r"},
      {u"\n\n\r", u"\n\r\n\r\n"},
      // Several pairs, the last one at the very end.
      {u"x\n\ry\n\rz\n\r", u"x\r\n\r\ny\r\n\r\nz\r\n\r\n"},
      {u"", u""},
  };
  for (Case& C : Cases) {
    String S = C.Text;
    CorrectLineBreaks(S);
    EXPECT_EQ(S, C.Expected) << C.Text.size();
  }
}

TEST(cxMemoRules, TextFlags) {
  constexpr Cardinal Always = CXTO_PREVENT_LEFT_EXCEED | CXTO_EXPANDTABS | CXTO_EDITCONTROL;
  constexpr Cardinal Wrap = CXTO_WORDBREAK | CXTO_CHARBREAK;
  EXPECT_EQ(cxMemoDrawTextFlags(true, false, 0), Always | Wrap | CXTO_LEFT);
  // Word wrap is on here too, yet the horizontal flag drops both break flags.
  EXPECT_EQ(cxMemoDrawTextFlags(true, true, 1), Always | CXTO_RIGHT);
  EXPECT_EQ(cxMemoDrawTextFlags(false, false, 2), Always | CXTO_CENTER_HORIZONTALLY);
  // All 12 combinations must leave the single-line and vertical alignment bits clear.
  for (bool WordWrap : {false, true})
    for (bool Horz : {false, true})
      for (Integer Alignment : {0, 1, 2})
        EXPECT_EQ(cxMemoDrawTextFlags(WordWrap, Horz, Alignment) & (CXTO_SINGLELINE | CXTO_VERT_ALIGN_MASK), 0u);
}

TEST(cxMemoRules, ReplacementIsCutToMaxLength) {
  struct Case {
    String Value;
    // Before counts the characters already present, so the room is MaxLength - Before: 10 - 8
    // keeps "ab", and 7 + 3 fits exactly. A MaxLength of 0 sets no limit.
    Integer Before, MaxLength;
    bool Focused;
    // When nothing may be inserted the value is left uncut, so the return value must be checked,
    // not the string.
    bool Inserts;
    String Expected;
  } Cases[] = {
      {u"abc", 8, 10, true, true, u"ab"},
      {u"abc", 10, 10, true, false, u"abc"},
      {u"abc", 12, 10, true, false, u"abc"},
      {u"abc", 7, 10, true, true, u"abc"},
      {u"abc", 8, 0, true, true, u"abc"},
      // Only a focused memo cuts.
      {u"abc", 10, 10, false, true, u"abc"},
  };
  for (Case& C : Cases) {
    String V = C.Value;
    EXPECT_EQ(cxMemoCutSelText(V, C.Before, C.MaxLength, C.Focused), C.Inserts) << C.Before;
    EXPECT_EQ(V, C.Expected) << C.Before;
  }
}

TEST(cxMemoRules, Keys) {
  constexpr Word Enter = 13, Tab = 9, A = 65, B = 66;
  const TShiftState None, Ctrl{ssCtrl}, ShiftCtrl{ssShift, ssCtrl}, CtrlAlt{ssCtrl, ssAlt};
  EXPECT_EQ(cxMemoStoredVisibleLineCount(-1), 0);
  EXPECT_EQ(cxMemoStoredVisibleLineCount(3), 3);

  // Enter depends on the first flag unless Ctrl is held; Tab needs either of the other two.
  EXPECT_TRUE(cxMemoCanMemoKeyModifyEdit(Enter, None, true, false, false));
  EXPECT_FALSE(cxMemoCanMemoKeyModifyEdit(Enter, None, false, false, false));
  EXPECT_TRUE(cxMemoCanMemoKeyModifyEdit(Enter, Ctrl, false, false, false));
  EXPECT_FALSE(cxMemoCanMemoKeyModifyEdit(Tab, None, true, false, false));
  EXPECT_TRUE(cxMemoCanMemoKeyModifyEdit(Tab, None, false, true, false));
  EXPECT_TRUE(cxMemoCanMemoKeyModifyEdit(Tab, None, false, false, true));
  EXPECT_FALSE(cxMemoCanMemoKeyModifyEdit(A, Ctrl, true, true, true));

  // In place, Enter and Ctrl+Enter swap with WantReturns; standalone never.
  EXPECT_TRUE(cxMemoEnterGoesToEditKeyDown(true, Enter, None, true));
  EXPECT_FALSE(cxMemoEnterGoesToEditKeyDown(true, Enter, Ctrl, true));
  EXPECT_FALSE(cxMemoEnterGoesToEditKeyDown(true, Enter, None, false));
  EXPECT_TRUE(cxMemoEnterGoesToEditKeyDown(true, Enter, Ctrl, false));
  for (bool Want : {false, true})
    for (TShiftState S : {None, Ctrl}) EXPECT_FALSE(cxMemoEnterGoesToEditKeyDown(false, Enter, S, Want));
  EXPECT_FALSE(cxMemoEnterGoesToEditKeyDown(true, Tab, None, true));

  // The shift state must be Ctrl alone. Windows reports AltGr as Ctrl+Alt, so a looser match would
  // also take AltGr+A.
  EXPECT_TRUE(cxMemoIsSelectAllKey(A, Ctrl, 1));
  EXPECT_FALSE(cxMemoIsSelectAllKey(A, Ctrl, 0));
  EXPECT_FALSE(cxMemoIsSelectAllKey(A, ShiftCtrl, 1));
  EXPECT_FALSE(cxMemoIsSelectAllKey(A, CtrlAlt, 1));
  EXPECT_FALSE(cxMemoIsSelectAllKey(A, None, 1));
  EXPECT_FALSE(cxMemoIsSelectAllKey(B, Ctrl, 1));
}
