// The mask modes against a model of the platform edit under a masked editor.
#include "cxMaskEditModel.h"

#include <gtest/gtest.h>

namespace {

std::string ModeU8(const String& S) { return UTF8Encode(S); }

using nv::test::TEditModel;

// ---------------------------------------------------------------------------
TEST(cxMaskEditModes, StandardCaretSkipsLiterals) {
  TEditModel E(emkStandard, u"(000)000");
  EXPECT_EQ(E.Text, u"(___)___");
  E.KeyDown(cxMaskEditKey::Home);
  EXPECT_EQ(E.SelStart(), 1);
  EXPECT_EQ(E.SelLength(), 1);
  EXPECT_TRUE(E.Mode->IsCursorBegin());
  struct TStep {
    Word Key;
    Integer Start;
  } Steps[] = {{cxMaskEditKey::Right, 2}, {cxMaskEditKey::Right, 3}, {cxMaskEditKey::Right, 5},
               {cxMaskEditKey::Left, 3},  {cxMaskEditKey::End, 8},   {cxMaskEditKey::Left, 7},
               {cxMaskEditKey::Home, 1},  {cxMaskEditKey::Left, 1}};
  for (const TStep& S : Steps) {
    E.KeyDown(S.Key);
    EXPECT_EQ(E.SelStart(), S.Start) << S.Key;
  }
  // A wide selection: Left goes to its first editable position.
  E.Select(3, 3);
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 3);
  E.Select(4, 3);
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 5);
  E.Select(1, 4);
  E.KeyDown(cxMaskEditKey::Right);
  EXPECT_EQ(E.SelStart(), 3);
  // A click shows the caret as the character after it.
  E.Click(6);
  EXPECT_EQ(E.SelLength(), 1);
}

TEST(cxMaskEditModes, StandardTyping) {
  TEditModel E(emkStandard, u"(000)000");
  // On the literal "(" the digit goes to the next editable position.
  E.Type(u"1");
  EXPECT_EQ(E.Text, u"(1__)___");
  EXPECT_EQ(E.SelStart(), 2);
  // A letter into a digit position: nothing, and no beep.
  E.Type(u"a");
  EXPECT_EQ(E.Text, u"(1__)___");
  EXPECT_EQ(E.Beeps, 0);
  E.Type(u"23");
  EXPECT_EQ(E.Text, u"(123)___");
  EXPECT_EQ(E.SelStart(), 5);
  E.Type(u"4567");
  EXPECT_EQ(E.Text, u"(123)456");
  EXPECT_TRUE(E.Mode->IsFullValidText(E.Text));
  EXPECT_FALSE(E.Mode->IsFullValidText(u"(123)45_"));
  // The editor may refuse a character at a position, or zero it (which beeps).
  E.CharValidForPos = [](Char& C, Integer APos) {
    if (APos == 2) C = 0;
    return APos != 3;
  };
  E.Click(2);
  E.Type(u"9");
  EXPECT_EQ(E.Text, u"(123)456");
  EXPECT_EQ(E.Beeps, 0);
  E.Click(1);
  E.Type(u"9");
  EXPECT_EQ(E.Text, u"(123)456");
  EXPECT_EQ(E.Beeps, 1);
  // Typing over a selection blanks it first.
  E.CharValidForPos = nullptr;
  E.Select(2, 5);
  E.Type(u"7");
  EXPECT_EQ(E.Text, u"(17_)__6");
}

TEST(cxMaskEditModes, StandardDeletion) {
  TEditModel E(emkStandard, u"(00)-00");
  E.Show(u"(12)-34");
  E.Click(5);
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"(1_)-34");
  EXPECT_EQ(E.SelStart(), 2);
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"(__)-34");
  EXPECT_EQ(E.SelStart(), 1);
  // At the first editable position the caret stays.
  E.Type(u"\b");
  EXPECT_EQ(E.SelStart(), 1);
  // Delete blanks the editable positions of the selection; literals stay.
  E.Select(0, 7);
  E.KeyDown(cxMaskEditKey::Delete);
  EXPECT_EQ(E.Text, u"(__)-__");
  EXPECT_EQ(E.ChangeLockCount(), 0);
  IcxMaskEditModeProperties& P = E;
  E.FIgnoreMaskBlank = true;
  EXPECT_TRUE(E.Mode->IsFullValidText(E.Text));
  EXPECT_FALSE(E.Mode->IsFullValidText(u"(1_)-__"));
  EXPECT_TRUE(P.IgnoreMaskBlank());
}

TEST(cxMaskEditModes, StandardPasteOverwritesAsManyPositionsAsItHasCharacters) {
  struct TCase {
    Integer Caret;
    const char16_t* Pasted;
    const char16_t* Text;
    Integer Start;
  } Cases[] = {
      // Literal positions are passed over unless the pasted character is the literal.
      {1, u"12345", u"(123)45_", 7},
      {3, u"9)8", u"(__9)8__", 6},
      {1, u"1", u"(1__)___", 2},
      // Beyond the end of the mask the characters are dropped.
      {6, u"789", u"(___)_78", 8},
      // What fits no position is dropped by the formatting, which closes up.
      {1, u"a2", u"(2__)___", 3},
  };
  for (const TCase& C : Cases) {
    TEditModel E(emkStandard, u"(000)000");
    E.Click(C.Caret);
    E.Paste(C.Pasted);
    EXPECT_EQ(E.Text, C.Text) << ModeU8(C.Pasted);
    EXPECT_EQ(E.SelStart(), C.Start) << ModeU8(C.Pasted);
  }
}

TEST(cxMaskEditModes, StandardEmptyValueAndFormatting) {
  TEditModel E(emkStandard, u">LL-00;0;*");
  EXPECT_EQ(E.Mode->GetEmptyString(), u"    ");
  EXPECT_EQ(E.Mode->GetFormattedText(u"ab12"), u"AB-12");
  EXPECT_EQ(E.Mode->GetUpdatedText(u"AB-12"), u"AB12");
  // Without an editor the mode only formats, for its properties.
  TEditModel Props(emkStandard, u"00");
  TOwned<TcxMaskEditStandardMode> Free(New<TcxMaskEditStandardMode>(nullptr, &Props));
  Free->Compile(u"00");
  EXPECT_EQ(Free->GetProperties(), &Props);
  EXPECT_FALSE(Free->HasEdit());
  EXPECT_EQ(Free->GetFormattedText(u"7"), u"7_");
}

TEST(cxMaskEditModes, EditValueRedisplayed) {
  // After a mask change the editor shows its value through the new mask.
  TEditModel S(emkStandard, u"(000)");
  S.SetInternalEditValue(u"12");
  S.Text = u"xx";
  S.Mode->SynchronizeEditValue();
  EXPECT_EQ(S.Text, u"(12_)");
  EXPECT_EQ(S.SelLength(), 1);
  TEditModel R(emkRegExpr, u"\\d+");
  R.SetInternalEditValue(u"12");
  R.Mode->SynchronizeEditValue();
  EXPECT_EQ(R.SelStart(), 2);
  R.Type(u"3");
  EXPECT_EQ(R.Text, u"123");
  // A mask compiled while the editor's properties change empties the value afterwards.
  S.FPropertiesLocked = true;
  S.Mode->Compile(u"00-00");
  S.FPropertiesLocked = false;
  S.Mode->UpdateEditValue();
  EXPECT_EQ(S.Text, u"__-__");
}

// ---------------------------------------------------------------------------
TEST(cxMaskEditModes, RegExprCompileErrorsComeTogether) {
  TOwned<TcxMaskEditRegExprMode> M(New<TcxMaskEditRegExprMode>(nullptr, nullptr));
  try {
    M->Compile(u"a**b**");
    FAIL();
  } catch (const EcxMaskEditError& E) {
    EXPECT_EQ(E.Message(), u"Regular expression errors:\r\nLine1, Char3: The '*' quantifier cannot be applied here"
                           u"\r\nLine1, Char6: The '*' quantifier cannot be applied here");
  }
  EXPECT_THROW(M->Compile(u"(a"), EcxMaskEditError);
  // A mask of blanks compiles nothing and raises nothing.
  M->Compile(u"  ");
  EXPECT_EQ(M->GetFormattedText(u"abc"), u"");
}

TEST(cxMaskEditModes, RegExprValidity) {
  TEditModel E(emkRegExpr, u"\\d\\d(x|y)");
  struct TCase {
    const char16_t* Text;
    bool Valid, ValidIgnoringBlank;
  } Cases[] = {
      {u"", true, true}, {u"12x", true, true}, {u"12", false, true}, {u"1a", false, false}, {u"12xy", false, false},
  };
  for (const TCase& C : Cases) {
    E.FIgnoreMaskBlank = false;
    EXPECT_EQ(E.Mode->IsFullValidText(C.Text), C.Valid) << ModeU8(C.Text);
    E.FIgnoreMaskBlank = true;
    EXPECT_EQ(E.Mode->IsFullValidText(C.Text), C.ValidIgnoringBlank) << ModeU8(C.Text);
  }
  EXPECT_EQ(E.Mode->GetFormattedText(u"1a2bx"), u"12x");
}

TEST(cxMaskEditModes, RegExprTyping) {
  TEditModel E(emkRegExpr, u"[a-z]+\\d*");
  E.Type(u"ab12");
  EXPECT_EQ(E.Text, u"ab12");
  // A refused character beeps and changes nothing.
  E.Type(u"c");
  EXPECT_EQ(E.Text, u"ab12");
  EXPECT_EQ(E.Beeps, 1);
  // Inserted where the rest can still follow.
  E.Click(2);
  E.Type(u"3");
  EXPECT_EQ(E.Text, u"ab312");
  // Accepted, but the rest can no longer follow: the rest goes.
  E.Click(1);
  E.Type(u"5");
  EXPECT_EQ(E.Text, u"a5");
  EXPECT_EQ(E.SelStart(), 2);
  // A selection replaced.
  E.Show(u"abc");
  E.Select(1, 1);
  E.Type(u"x");
  EXPECT_EQ(E.Text, u"axc");
  E.Select(1, 2);
  E.Type(u"7");
  EXPECT_EQ(E.Text, u"a7");
  // Case-insensitive masks take the mask's case.
  TEditModel I(emkRegExpr, u"ab");
  I.FCaseInsensitive = true;
  static_cast<TcxMaskEditRegExprMode*>(I.Mode.get())->SetRegExprCaseInsensitive();
  I.Type(u"AB");
  EXPECT_EQ(I.Text, u"ab");
}

TEST(cxMaskEditModes, RegExprDeletionAndCaretKeys) {
  TEditModel E(emkRegExpr, u"a\\d+b?");
  E.Show(u"a12b");
  E.KeyDown(cxMaskEditKey::End);
  E.Type(u"\b\b");
  EXPECT_EQ(E.Text, u"a1");
  // Deleting what the rest needs takes the rest too.
  E.Show(u"a12b");
  E.Click(0);
  E.KeyDown(cxMaskEditKey::Delete);
  EXPECT_EQ(E.Text, u"");
  E.Show(u"a12b");
  E.Click(1);
  E.KeyDown(cxMaskEditKey::Delete);
  EXPECT_EQ(E.Text, u"a2b");
  E.Select(1, 2);
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"a");
  // Backspace where the rest cannot follow: the rest goes, and the mode's
  // view keeps to the text.
  TEditModel B(emkRegExpr, u"a(bc|d)");
  B.Show(u"abc");
  B.Click(2);
  B.Type(u"\b");
  EXPECT_EQ(B.Text, u"a");
  EXPECT_EQ(static_cast<TcxMaskEditRegExprMode*>(B.Mode.get())->Head(), u"a");
  // Shift+Delete without a selection is Backspace.
  E.Show(u"a12b");
  E.Click(3);
  E.KeyDown(cxMaskEditKey::Delete, true);
  EXPECT_EQ(E.Text, u"a1b");
  // The mode follows caret keys, so typing lands where the caret is.
  E.KeyDown(cxMaskEditKey::Home);
  E.KeyDown(cxMaskEditKey::Right);
  E.KeyDown(cxMaskEditKey::Right);
  E.Type(u"9");
  EXPECT_EQ(E.Text, u"a19b");
  E.KeyDown(cxMaskEditKey::Left, true);
  E.KeyDown(cxMaskEditKey::Left, true);
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 1);
  E.Type(u"5");
  EXPECT_EQ(E.Text, u"a519b");
  EXPECT_TRUE(E.Mode->IsCursorBegin() == (E.SelStart() == 0));
}

TEST(cxMaskEditModes, RegExprPasteFeedsNoMoreThanTheText) {
  TEditModel E(emkRegExpr, u"\\d*");
  E.Show(u"12");
  E.Click(2);
  E.Paste(u"a3b4");
  EXPECT_EQ(E.Text, u"1234");
  // The edit kept fewer characters than were pasted after the caret.
  E.Click(2);
  E.Mode->SetClipboardTextLength(50);
  E.Mode->SetText(u"123");
  auto* M = static_cast<TcxMaskEditRegExprMode*>(E.Mode.get());
  EXPECT_EQ(M->Head(), u"123");
  EXPECT_EQ(M->Tail(), u"");
  EXPECT_EQ(E.Mode->ClipboardTextLength(), 0);
  // A paste that leaves nothing leaves no length behind for the next text.
  E.Show(u"");
  E.Paste(u"xy");
  EXPECT_EQ(E.Text, u"");
  E.Show(u"12");
  EXPECT_EQ(M->Head(), u"");
  E.Type(u"3");
  EXPECT_EQ(E.Text, u"312");
}

// ---------------------------------------------------------------------------
TEST(cxMaskEditModes, RegExprExFixedPrefix) {
  TEditModel E(emkRegExprEx, u"'+9'\\d\\d-\\d\\d");
  EXPECT_EQ(E.Mode->GetEmptyString(), u"+9");
  EXPECT_EQ(E.Text, u"+9");
  EXPECT_TRUE(E.Mode->IsFullValidText(u"+9"));
  EXPECT_FALSE(E.Mode->IsFullValidText(u"+91"));
  // Backspace and Delete cannot take the prefix, and beep.
  E.KeyDown(cxMaskEditKey::End);
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"+9");
  EXPECT_EQ(E.Beeps, 1);
  E.KeyDown(cxMaskEditKey::Home);
  EXPECT_EQ(E.SelStart(), 0);
  E.KeyDown(cxMaskEditKey::Delete);
  EXPECT_EQ(E.Text, u"+9");
  EXPECT_EQ(E.Beeps, 2);
  // Typing over everything keeps the prefix.
  E.Show(u"+912-34");
  E.Select(0, 7);
  E.Type(u"5");
  EXPECT_EQ(E.Text, u"+95");
  E.Select(0, 3);
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"+9");
  // A mode compiled while the editor's properties change sets the empty value later.
  TEditModel L(emkRegExprEx, u"x");
  L.FPropertiesLocked = true;
  L.Mode->Compile(u"'+9'\\d");
  L.FPropertiesLocked = false;
  L.Mode->UpdateEditValue();
  EXPECT_EQ(L.Text, u"+9");
}

TEST(cxMaskEditModes, RegExprExInsertsAndRemovesSeparators) {
  TEditModel E(emkRegExprEx, u"\\d\\d-\\d\\d");
  E.Type(u"1");
  EXPECT_EQ(E.Text, u"1");
  E.Type(u"2");
  EXPECT_EQ(E.Text, u"12-");
  EXPECT_EQ(E.SelStart(), 3);
  // Backspace takes the separator and the digit before it.
  E.Type(u"\b");
  EXPECT_EQ(E.Text, u"1");
  E.Type(u"234");
  EXPECT_EQ(E.Text, u"12-34");
  EXPECT_TRUE(E.Mode->IsFullValidText(E.Text));
  // The caret steps over an inserted separator with its digit.
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 4);
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 3);
  E.KeyDown(cxMaskEditKey::Left);
  EXPECT_EQ(E.SelStart(), 1);
  E.KeyDown(cxMaskEditKey::Right);
  EXPECT_EQ(E.SelStart(), 3);
  // Delete takes a digit with the separator it brought, and what cannot follow.
  E.KeyDown(cxMaskEditKey::Home);
  E.KeyDown(cxMaskEditKey::Right);
  E.KeyDown(cxMaskEditKey::Delete);
  EXPECT_EQ(E.Text, u"1");
  E.Type(u"2");
  EXPECT_EQ(E.Text, u"12-");
  E.Type(u"34");
  // The formatting adds the fixed characters that follow.
  EXPECT_EQ(E.Mode->GetFormattedText(u"12"), u"12-");
  EXPECT_EQ(E.Mode->GetFormattedText(u"1x2"), u"12-");
}

TEST(cxMaskEditModes, RegExprExCaretSnapsOutOfInsertedRuns) {
  struct TCase {
    Integer Click;
    Word Key;
    Integer Start;
  } Cases[] = {
      // Just before the inserted "-": snapped back before the digit that brought it.
      {4, cxMaskEditKey::Right, 5},
      {4, cxMaskEditKey::Left, 2},
      {5, cxMaskEditKey::Left, 3},
      {3, cxMaskEditKey::Right, 5},
      {7, cxMaskEditKey::Left, 6},
  };
  for (const TCase& C : Cases) {
    TEditModel E(emkRegExprEx, u"'+9'\\d\\d-\\d\\d");
    E.Show(u"+912-34");
    E.Click(C.Click);
    E.KeyDown(C.Key);
    EXPECT_EQ(E.SelStart(), C.Start) << C.Click << " " << C.Key;
  }
  // Typing at a snapped caret.
  TEditModel E(emkRegExprEx, u"'+9'\\d\\d-\\d\\d");
  E.Show(u"+912-34");
  E.Click(4);
  E.Type(u"5");
  EXPECT_EQ(E.Text, u"+915-");
  // Shift+End from an unsnapped caret snaps first.
  E.Show(u"+912-34");
  E.Click(4);
  E.KeyDown(cxMaskEditKey::End, true);
  EXPECT_EQ(E.SelStart(), 3);
  EXPECT_EQ(E.SelLength(), 4);
  // A selection is stretched over the fixed characters it ends in.
  E.Show(u"+912-34");
  E.Select(3, 1);
  E.KeyDown(cxMaskEditKey::Right);
  EXPECT_EQ(E.SelStart(), 5);
}

}  // namespace
