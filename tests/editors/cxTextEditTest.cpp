// The text edit under Wine: its properties' display texts, bounds and
// validity; the control's incremental search, MaxLength, text messages, keys
// and clipboard; the inner edit's painting, password window and key routing;
// and loading from a form description through the module's registration.
#include "TextEditTestSupport.h"

#include "Clipbrd.h"
#include "cxVariants.h"

#include <algorithm>
#include <string>

using namespace txtest;

namespace {
// The fixtures built on TextEditFocusTest serve the tests that move the keyboard focus; those on
// TextEditTest never call Focus.
class cxTextEditProperties : public TextEditTest {};
class cxTextEdit : public TextEditFocusTest {};
class cxInnerTextEdit : public TextEditFocusTest {};

// Returns what PrepareDisplayValue writes into its output variant, as a string. AFocused chooses
// between the text shown while editing and the one shown at rest.
String Display(TcxCustomTextEditProperties* P, const Variant& V, bool AFocused) {
  Variant D;
  P->PrepareDisplayValue(V, D, AFocused);
  return VarToStr(D);
}
}  // namespace

TEST_F(cxTextEditProperties, NullStringShowsOnlyUnfocusedAtRunTime) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  TcxTextEditProperties* P = E->Properties();
  // The string alone changes nothing. It needs UseNullString, an unfocused edit and run time, and
  // the checks below take these conditions away one at a time.
  P->SetNullstring(u"<none>");
  EXPECT_EQ(Display(P, Null(), false), u"");  // UseNullString off
  P->SetUseNullString(true);
  EXPECT_EQ(Display(P, Null(), false), u"<none>");
  EXPECT_EQ(Display(P, Null(), true), u"");
  EXPECT_EQ(E->Text(), u"<none>");  // the edit shows it unfocused
  E->SetComponentState(csDesigning, true);
  EXPECT_EQ(Display(P, Null(), false), u"");
  E->SetComponentState(csDesigning, false);
}

TEST_F(cxTextEditProperties, PasswordEchoAndCase) {
  TOwned<TcxTextEditProperties> P(New<TcxTextEditProperties>(static_cast<TPersistent*>(nullptr)));
  P->SetCharCase(ecUpperCase);
  EXPECT_EQ(P->GetDisplayText(Variant(u"abc")), u"ABC");
  // The echo replaces each character, so three letters give three marks; the upper case set above
  // no longer shows.
  P->SetEchoMode(eemPassword);
  EXPECT_EQ(P->GetDisplayText(Variant(u"abc")), u"***");
  P->SetPasswordChar(u'#');
  EXPECT_EQ(P->GetDisplayText(Variant(u"abc")), u"###");
}

TEST_F(cxTextEditProperties, NumericTexts) {
  // The expected texts are written with comma and point, so the separators have to be in place
  // before the first conversion.
  TSeparators Sep;
  TOwned<TNumericProperties> P(New<TNumericProperties>(static_cast<TPersistent*>(nullptr)));
  P->Grouping = true;
  EXPECT_EQ(Display(P.get(), Variant(1234567.5), true), u"1,234,567.5");
  // Grouping goes off before the display format is tried, so the texts that follow depend on the
  // format and the focus alone.
  P->Grouping = false;
  P->SetDisplayFormat(u"0.00");
  EXPECT_EQ(Display(P.get(), Variant(2.0), false), u"2.00");
  EXPECT_EQ(Display(P.get(), Variant(2.0), true), u"2");  // the general form while edited
  P->SetUseDisplayFormatWhenEditing(true);
  EXPECT_EQ(Display(P.get(), Variant(2.0), true), u"2.00");
  EXPECT_EQ(Display(P.get(), Null(), false), u"");
  EXPECT_EQ(Display(P.get(), Variant(u""), true), u"");
  // A value that is neither a number nor a string.
  try {
    Display(P.get(), Variant::FromDateTime(45000.5), false);
    // FAIL leaves the test at once, so getting here means the date was accepted without the
    // conversion error.
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Could not convert to numeric value");
  }
}

TEST_F(cxTextEditProperties, ValueBounds) {
  TOwned<TcxTextEditProperties> P(New<TcxTextEditProperties>(static_cast<TPersistent*>(nullptr)));
  P->SetMinValue(0);
  // A bound counts once its flag is set, which tells an assigned 0 from no minimum at all. The
  // maximum has no flag yet, so 1e6 passes below.
  P->AssignedValues()->SetMinValue(true);
  EXPECT_TRUE(P->IsValueBoundDefined(evbMin));
  EXPECT_FALSE(P->IsValueBoundDefined(evbMax));
  // The minimum itself is allowed: with a bound of 0, -1 is an error and 0 is not.
  const struct {
    double V;
    bool Error;
  } Cases[] = {{-1, true}, {0, false}, {1e6, false}};
  for (const auto& C : Cases) {
    String Text;
    bool Error = false;
    // Text and Error start out empty and false for each value, and a value within the bounds must
    // leave both that way.
    P->CheckEditValueBounds(Variant(C.V), Text, Error, nullptr);
    EXPECT_EQ(Error, C.Error) << C.V;
    EXPECT_EQ(Text, C.Error ? u"Value out of bounds" : u"");
  }
  // Both bounds assigned and equal: none applies.
  P->SetMaxValue(5);
  P->SetMinValue(5);
  P->AssignedValues()->SetMaxValue(true);
  EXPECT_FALSE(P->IsValueBoundsDefined());
  String Text;
  bool Error = false;
  // -100 is below the minimum of 5 and would fail if it applied, so the absent error shows that
  // the equal pair switches both bounds off.
  P->CheckEditValueBounds(Variant(-100.0), Text, Error, nullptr);
  EXPECT_FALSE(Error);
}

TEST_F(cxTextEditProperties, FixedListValidityIgnoresCase) {
  TOwned<TFixedListProperties> P(New<TFixedListProperties>(static_cast<TPersistent*>(nullptr)));
  P->LookupItems()->Add(u"Red");
  P->LookupItems()->Add(u"Green");
  P->SetCharCase(ecUpperCase);
  Variant V = u"green";
  // The check rewrites V: "green" matches "Green" without regard to case, then takes the
  // properties' upper case and not the spelling of the list.
  EXPECT_TRUE(P->IsDisplayValueValid(V, false));
  EXPECT_EQ(VarToStr(V), u"GREEN");  // validated with the case applied
  V = u"Blue";
  // A refused value is left as it was, so "Blue" is not upper-cased.
  EXPECT_FALSE(P->IsDisplayValueValid(V, false));
  EXPECT_EQ(VarToStr(V), u"Blue");
  TOwned<TcxTextEditProperties> Edit(New<TcxTextEditProperties>(static_cast<TPersistent*>(nullptr)));
  // The same items in plain properties only offer suggestions: "Blue" is missing from them and
  // still valid.
  Edit->LookupItems()->Assign(P->LookupItems());
  V = u"Blue";
  EXPECT_TRUE(Edit->IsDisplayValueValid(V, false));
}

// The framework's variant arrays have one dimension only, so the empty text
// of other dimension counts has no case to show here.
TEST_F(cxTextEditProperties, ArraysDisplay) {
  TOwned<TcxTextEditProperties> P(New<TcxTextEditProperties>(static_cast<TPersistent*>(nullptr)));
  // A one-dimensional array shows through its string form.
  Variant One = VarArrayCreate({0, 1}, varByte);
  One.PutElement(0, Variant(Byte(0x41)));
  One.PutElement(1, Variant(Byte(0x42)));
  // Compared with the conversion routine and then with a fixed text, so a mistake shared by both
  // sides of the first check still shows. The bytes 0x41 and 0x42 are A and B.
  EXPECT_EQ(Display(P.get(), One, false), dxVariantToString(One));
  EXPECT_EQ(Display(P.get(), One, false), u"AB");
}

TEST_F(cxTextEditProperties, LoadedFromAFormDescriptionThroughTheRegistration) {
  // The class comes from the module's registration, not from naming it.
  TOwned<TComponent> C(ReadComponentText(String(u"object E: TcxTextEdit\n"
                                                u"  Properties.EchoMode = eemPassword\n"
                                                u"  Properties.IsDisplayFormatAssigned = True\n"
                                                u"  Properties.MaxLength = 4\n"
                                                u"  BeepOnEnter = False\n"
                                                u"  Text = 'abc'\n"
                                                u"end\n"),
                                         nullptr));
  auto* E = dynamic_cast<TcxTextEdit*>(C.get());
  // The lines below use E without checking it, so the test has to stop here if the class was not
  // found or is another one.
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->ActiveProperties()->EchoMode(), eemPassword);
  EXPECT_TRUE(E->ActiveProperties()->AssignedValues()->DisplayFormat());
  EXPECT_EQ(E->ActiveProperties()->MaxLength(), 4);
  EXPECT_FALSE(E->BeepOnEnter());
  EXPECT_EQ(E->Text(), u"abc");
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  const Integer I = R->GetIndexByClass(TcxTextEditProperties::StaticClass());
  // A negative index means the class is not registered, and the descriptions and hints below are
  // read by this index.
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"TextEdit");
  EXPECT_EQ(R->Hints(I), u"Represents a single line text editor");
  // Written back, a MaxLength that was assigned is stored.
  EXPECT_NE(ComponentToText(E).find(u"Properties.MaxLength = 4"), String::npos);
}

TEST_F(cxTextEdit, IncrementalSearchKeystrokeByKeystroke) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->Properties()->LookupItems()->Add(u"Apple");
  E->Properties()->LookupItems()->Add(u"Apricot");
  ASSERT_TRUE(F.Focus(E));
  // Each row goes on from the state the row before left, so their order matters. The typed part
  // stays unselected and the completion is selected: "A" finds "Apple" with the four letters from
  // 1 selected. "Apr" switches to "Apricot", and Backspace shortens the search to "Ap", which
  // finds "Apple" again.
  const struct {
    Char C;
    const char16_t* Text;
    Integer SelStart, SelLength;
  } Steps[] = {{u'A', u"Apple", 1, 4}, {u'p', u"Apple", 2, 3}, {u'r', u"Apricot", 3, 4}, {u'\b', u"Apple", 2, 3}};
  for (const auto& S : Steps) {
    Char_(E, S.C);
    EXPECT_EQ(E->Text(), String(S.Text)) << char(S.C);
    EXPECT_EQ(E->SelStart(), S.SelStart) << char(S.C);
    EXPECT_EQ(E->SelLength(), S.SelLength) << char(S.C);
    EXPECT_TRUE(E->FindSelection());
  }
  // End keeps the search while the completion is selected; Right ends it.
  Key(E, VK_END);
  EXPECT_TRUE(E->FindSelection());
  // End only drops the selection; the search itself is still on until the next key.
  EXPECT_EQ(E->SelLength(), 0);
  Key(E, VK_RIGHT);
  EXPECT_FALSE(E->FindSelection());
  // The completed word is the edit's value, not just the two letters that were typed.
  EXPECT_EQ(E->EditingValue(), Variant(u"Apple"));
}

TEST_F(cxTextEdit, NoSearchWithTheCaretInsideTheText) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->Properties()->LookupItems()->Add(u"Apple");
  E->SetText(u"xyz");
  ASSERT_TRUE(F.Focus(E));
  // Caret after the x, nothing selected. "Apple" would match the typed A, but inside a text the
  // letter is simply inserted.
  E->SetSelection(1, 0);
  Char_(E, u'A');
  EXPECT_EQ(E->Text(), u"xAyz");
  EXPECT_FALSE(E->FindSelection());
}

TEST_F(cxTextEdit, FixedListSwallowsAKeyMatchingNothing) {
  TTextForm F;
  auto* E = F.Add<TFixedListEdit>(10, 10);
  E->Properties()->LookupItems()->Add(u"Red");
  E->Properties()->LookupItems()->Add(u"Green");
  E->SetText(u"Red");
  ASSERT_TRUE(F.Focus(E));
  Integer Clicks = 0;
  // Counts OnClick, which a change of item raises, to tell a swallowed key from one that selected
  // something.
  E->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  Char_(E, u'z');
  EXPECT_EQ(E->Text(), u"Red");
  EXPECT_EQ(Clicks, 0);
  // Lower-case g finds "Green", so matching in the list ignores case here too.
  Char_(E, u'g');
  EXPECT_EQ(E->Text(), u"Green");
  EXPECT_EQ(E->ItemIndex(), 1);
  EXPECT_EQ(Clicks, 1);  // one click for the new item
  E->SetText(u"Blue");  // not an item: refused
  EXPECT_EQ(E->Text(), u"Green");
}

TEST_F(cxTextEdit, MaxLengthCutsTypedText) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->SetText(u"abcde");
  E->Properties()->SetMaxLength(5);
  ASSERT_TRUE(F.Focus(E));
  E->SetSelection(3, 0);
  // Inserting at 3 would give "abcxde", six characters. The cut takes the last one and not the
  // typed x, and the caret ends up behind the x at 4.
  E->SetSelText(u"x");
  EXPECT_EQ(E->Text(), u"abcxd");
  EXPECT_EQ(E->SelStart(), 4);
  // A text already past the limit with the caret beyond it takes nothing.
  E->Properties()->SetMaxLength(0);
  E->SetText(u"abcdefg");
  E->Properties()->SetMaxLength(5);
  E->SetSelection(6, 0);
  // At caret 6 there is no room left under the limit, so the x is dropped. The existing text is
  // not shortened to 5 either.
  E->SetSelText(u"x");
  EXPECT_EQ(E->Text(), u"abcdefg");
}

namespace {
// Asks for its text while its window goes, after its properties are gone.
class TDyingEdit : public TcxTextEdit {
  NV_CLASS(TDyingEdit, TcxTextEdit)
 public:
  // Static, because the results are read after the edit has been freed.
  static inline String Seen;
  // -1 means the message was never sent, which an empty text would report as 0.
  static inline LRESULT Length = -1;

 protected:
  void DestroyWindowHandle() override {
    WideChar Buffer[32] = {u'?'};
    // Sent before the inherited call, while the window still exists to answer.
    Length = SendMessageW(Handle(), WM_GETTEXT, 32, LPARAM(Buffer));
    Seen = Buffer;
    inherited::DestroyWindowHandle();
  }
};
}  // namespace

TEST_F(cxTextEdit, GetTextMessages) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->SetText(u"hello");
  WideChar Buffer[8] = {u'?', u'?', u'?'};
  // The size counts the terminator: 1 leaves room for the terminator alone, so the buffer becomes
  // an empty string and the result is 0.
  EXPECT_EQ(SendMessageW(E->Handle(), WM_GETTEXT, 1, LPARAM(Buffer)), 0);
  EXPECT_EQ(Buffer[0], 0);
  Buffer[0] = u'?';
  EXPECT_EQ(SendMessageW(E->Handle(), WM_GETTEXT, 0, LPARAM(Buffer)), 0);
  EXPECT_EQ(Buffer[0], u'?');  // nothing copied
  // A size of 4 holds three characters and the terminator, and the result counts the characters
  // only.
  EXPECT_EQ(SendMessageW(E->Handle(), WM_GETTEXT, 4, LPARAM(Buffer)), 3);
  EXPECT_EQ(String(Buffer), u"hel");
  EXPECT_EQ(SendMessageW(E->Handle(), WM_GETTEXTLENGTH, 0, 0), 5);
  EXPECT_EQ(SendMessageW(E->Handle(), WM_SETTEXT, 0, LPARAM(L"new")), 1);
  EXPECT_EQ(E->Text(), u"new");
  auto* D = F.Add<TDyingEdit>(10, 40);
  D->SetText(u"last");
  // Cleared before the edit is freed, so "last" can only have come from its destruction.
  TDyingEdit::Seen.clear();
  D->Free();
  EXPECT_EQ(TDyingEdit::Length, 4);
  EXPECT_EQ(TDyingEdit::Seen, u"last");
}

TEST_F(cxTextEdit, UpAndDownNeverReachTheInnerEdit) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->Properties()->LookupItems()->Add(u"one");
  E->Properties()->LookupItems()->Add(u"two");
  E->SetText(u"one");
  ASSERT_TRUE(F.Focus(E));
  std::vector<Word> After;
  E->OnAfterKeyDown = TKeyEvent::Bind([&](TObject*, Word& K, TShiftState) { After.push_back(K); });
  // Watches what gets through to the platform's own edit procedure. It has to be in place before
  // the keys are sent.
  TClassProcSpy Spy(E->InnerTextEditControl());
  E->SetSelection(1, 0);
  for (Word K : {Word(VK_DOWN), Word(VK_UP), Word(VK_NEXT), Word(VK_PRIOR)}) Key(E, K);
  EXPECT_FALSE(TClassProcSpy::Got(WM_KEYDOWN, VK_DOWN));
  EXPECT_FALSE(TClassProcSpy::Got(WM_KEYDOWN, VK_UP));
  // Kept from the platform, the keys still arrive at the handler, in the order pressed.
  EXPECT_EQ(After, (std::vector<Word>{VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR}));
  // The list has a "two" to move to, but a plain edit does not scroll its items with the keys;
  // TScrollingEdit below shows the other case.
  EXPECT_EQ(E->Text(), u"one");
  EXPECT_EQ(E->SelStart(), 1);
  // Left and Right still move the caret.
  Key(E, VK_RIGHT);
  EXPECT_EQ(E->SelStart(), 2);
}

TEST_F(cxTextEdit, Clipboard) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->SetText(u"hello");
  ASSERT_TRUE(F.Focus(E));
  E->SetSelection(0, 2);
  E->CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"he");
  // Two characters from index 1 are "el", which leaves "hlo". The paste at 3 then appends them:
  // "hloel".
  E->SetSelection(1, 2);
  E->CutToClipboard();
  EXPECT_EQ(E->Text(), u"hlo");
  EXPECT_EQ(Clipboard()->AsText(), u"el");
  EXPECT_TRUE(E->ModifiedAfterEnter());
  E->SetSelection(3, 0);
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), u"hloel");
  // The pasted text must reach the editing value as well as the window.
  EXPECT_EQ(E->EditingValue(), Variant(u"hloel"));
}

TEST_F(cxInnerTextEdit, RightAlignedTextMovesLeftWhileEdited) {
  TTextForm F;
  TcxTextEdit* A = F.Add(10, 10, 200);
  TcxTextEdit* B = F.Add(10, 50, 200);
  A->Properties()->Alignment()->SetHorz(taRightJustify);
  A->SetText(u"Right");
  B->SetText(u"other");
  // The focus goes to the other edit first, so that A is painted in its resting state.
  ASSERT_TRUE(F.Focus(B));
  TcxCustomInnerTextEdit* I = A->InnerTextEditControl();
  const TRect All{0, 0, I->Width(), I->Height()};
  TRect Ink = InkBounds(Grab(I).get(), All);
  // An empty rectangle would mean that nothing was drawn, and its edges would say nothing about
  // the alignment.
  ASSERT_FALSE(cxRectIsEmpty(Ink));
  EXPECT_GT(Ink.Left, I->Width() / 2);  // drawn at the right by the inner edit
  EXPECT_GE(Ink.Right, I->Width() - 6);
  ASSERT_TRUE(F.Focus(A));
  // The caret stands behind the five letters with nothing selected, so no highlight is measured as
  // ink.
  A->SetSelection(5, 0);
  Ink = InkBounds(Grab(I).get(), All);
  ASSERT_FALSE(cxRectIsEmpty(Ink));
  EXPECT_LT(Ink.Left, 6);  // the platform's, at the left
}

TEST_F(cxInnerTextEdit, PasswordCharRecreatesTheWindow) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->Properties()->SetEchoMode(eemPassword);
  E->Properties()->SetPasswordChar(u'#');
  E->SetText(u"secret");
  EXPECT_EQ(SendMessageW(InnerHandle(E), EM_GETPASSWORDCHAR, 0, 0), u'#');
  // The style is checked along with the character, since both belong to a window showing a
  // password.
  EXPECT_EQ(GetWindowLongW(InnerHandle(E), GWL_STYLE) & ES_PASSWORD, ES_PASSWORD);
  // The handle is kept to see that the next change makes a new window rather than altering this
  // one.
  const HWND Before = InnerHandle(E);
  E->Properties()->SetPasswordChar(0);
  EXPECT_NE(InnerHandle(E), Before);
  // With no character of its own the edit still hides the text: the platform's mark is in use,
  // which is neither # nor 0.
  EXPECT_NE(SendMessageW(InnerHandle(E), EM_GETPASSWORDCHAR, 0, 0), u'#');
  EXPECT_NE(SendMessageW(InnerHandle(E), EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(E->Text(), u"secret");  // the text survives the new window
}

TEST_F(cxInnerTextEdit, EnterAndEscKeptFromThePlatformEdit) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  ASSERT_TRUE(F.Focus(E));
  {
    // The spy lives for this block only, so the second half is watched by a new one.
    TClassProcSpy Spy(E->InnerTextEditControl());
    Char_(E, u'\r');
    EXPECT_TRUE(TClassProcSpy::Got(WM_CHAR, u'\r'));  // BeepOnEnter: the platform beeps
  }
  E->SetBeepOnEnter(false);
  {
    TClassProcSpy Spy(E->InnerTextEditControl());
    Char_(E, u'\r');
    EXPECT_FALSE(TClassProcSpy::Got(WM_CHAR, u'\r'));
  }
  auto* In = F.Add<TcxTextEdit>(10, 40, 150, true);
  In->SetText(u"x");
  ASSERT_TRUE(F.Focus(In));
  // For this edit both characters are kept back, although its BeepOnEnter was not touched; 27 is
  // Esc.
  TClassProcSpy Spy(In->InnerTextEditControl());
  Char_(In, u'\r');
  Char_(In, 27);
  EXPECT_FALSE(TClassProcSpy::Got(WM_CHAR, u'\r'));
  EXPECT_FALSE(TClassProcSpy::Got(WM_CHAR, 27));
}

TEST_F(cxInnerTextEdit, IgnoredArrowReachesAfterKeyDown) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  E->SetText(u"abc");
  ASSERT_TRUE(F.Focus(E));
  std::vector<Word> After;
  E->OnAfterKeyDown = TKeyEvent::Bind([&](TObject*, Word& K, TShiftState) { After.push_back(K); });
  E->SetSelection(1, 0);
  Key(E, VK_RIGHT);  // moves: the platform handled it
  // Checked before the second press, so the single entry found later must come from the press at
  // the end of the text.
  EXPECT_TRUE(After.empty());
  E->SetSelection(3, 0);
  Key(E, VK_RIGHT);  // at the end nothing changes
  EXPECT_EQ(After, (std::vector<Word>{VK_RIGHT}));
}

namespace {
// A text edit whose keys and wheel move through its lookup items.
class TScrollingEdit : public TcxTextEdit {
  NV_CLASS(TScrollingEdit, TcxTextEdit)
 public:
  // Answers true for each cause, so keys and wheel alike may move through the items.
  bool GetScrollLookupDataList(TcxEditScrollCause) override { return true; }
  using TcxTextEdit::InternalMouseWheel;
};
}  // namespace

TEST_F(cxTextEdit, KeysAndWheelScrollLookupItemsWhenAllowed) {
  TTextForm F;
  auto* E = F.Add<TScrollingEdit>(10, 10);
  for (const char16_t* S : {u"one", u"two", u"three"}) E->Properties()->LookupItems()->Add(S);
  ASSERT_TRUE(F.Focus(E));
  Integer Clicks = 0;
  E->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  // The edit starts without an item, so the first Down selects the first one instead of skipping
  // to "two".
  Key(E, VK_DOWN);
  EXPECT_EQ(E->Text(), u"one");
  Key(E, VK_DOWN);
  EXPECT_EQ(E->Text(), u"two");
  Key(E, VK_NEXT);  // a page down stops at the last item
  EXPECT_EQ(E->Text(), u"three");
  // 120 is one notch of the wheel, and a positive value turns it up.
  EXPECT_TRUE(E->InternalMouseWheel({}, 120, TPoint{}));  // up a row
  EXPECT_EQ(E->Text(), u"two");
  EXPECT_EQ(E->ItemIndex(), 1);
  // One click per change of item: one, two, three and back to two.
  EXPECT_EQ(Clicks, 4);
  EXPECT_TRUE(E->ModifiedAfterEnter());
}

// Asking an editor its height makes its window first where one can be made,
// so that an auto-sizing editor answers the height the window sizes it to.
TEST_F(cxTextEdit, HeightMakesTheWindowWhereItCan) {
  TOwned<TForm> Form(New<TForm>(Application));
  auto* E = New<TcxTextEdit>(Form.get());
  // Read through TControl, which gives the stored height, to compare with what the editor itself
  // answers.
  const Integer Stored = static_cast<TControl*>(E)->Height();
  EXPECT_EQ(E->Height(), Stored);  // no parent: no window can be made
  EXPECT_FALSE(E->HandleAllocated());
  E->SetParent(Form.get());
  // Setting the parent makes no window by itself; the request for the height below does.
  EXPECT_FALSE(E->HandleAllocated());
  // The answer is kept before anything else is asked, so it is the one from the call that made the
  // window.
  const Integer H = E->Height();
  EXPECT_TRUE(E->HandleAllocated());
  EXPECT_EQ(H, static_cast<TControl*>(E)->Height());
}

namespace {
// A checker that records what the controls tell it.
class TFakeSpellChecker : public IdxSpellChecker2 {
 public:
  std::vector<std::string> Calls;
  HWND Dialog = nullptr;
  // Calls about another control are ignored, so the test must set this to the control it is
  // watching.
  TWinControl* Expected = nullptr;
  // Repeats in a row are folded: text, text is noted once, but text, draw, text keeps all three.
  void Note(const char* S, TWinControl* C) {
    if (C == Expected && (Calls.empty() || Calls.back() != S)) Calls.push_back(S);
  }
  void CheckStart(TWinControl* C) override { Note("start", C); }
  // The call names no control, so it is noted for whichever one is expected.
  void CheckFinish() override { Note("finish", Expected); }
  void DrawMisspellings(TWinControl* C) override { Note("draw", C); }
  void LayoutChanged(TWinControl* C) override { Note("layout", C); }
  void SelectionChanged(TWinControl* C) override { Note("selection", C); }
  void TextChanged(TWinControl* C) override { Note("text", C); }
  bool IsSpellCheckerDialogControl(HWND AWnd) override { return AWnd == Dialog; }
  void Undo(TWinControl* C) override { Note("undo", C); }
  void ControlDestroying(TWinControl* C) override { Note("destroying", C); }
  bool Saw(const char* S) const { return std::find(Calls.begin(), Calls.end(), S) != Calls.end(); }
};

// Unregisters in the destructor, so that an assertion leaving the test early does not leave the
// global pointing at a checker that is gone. It must therefore be declared after the checker.
struct TSpellCheckerRegistration {
  explicit TSpellCheckerRegistration(IdxSpellChecker* A) { dxSetSpellChecker(A); }
  ~TSpellCheckerRegistration() { dxSetSpellChecker(nullptr); }
};
}  // namespace

TEST_F(cxTextEdit, RegisteredSpellCheckerHearsTheEdit) {
  TTextForm F;
  TcxTextEdit* E = F.Add(10, 10);
  TcxTextEdit* Other = F.Add(10, 40);
  TFakeSpellChecker Checker;
  Checker.Expected = E;
  TOwned<TForm> Dialog(New<TForm>(Application));
  Checker.Dialog = Dialog->Handle();
  // Taken before the registration, to show that the window counts as the edit's own only because
  // of the checker.
  EXPECT_FALSE(E->IsChildWindow(Checker.Dialog));
  {
    TSpellCheckerRegistration R(&Checker);
    EXPECT_EQ(dxISpellChecker2, &Checker);
    // The checker's own window counts as the edit's.
    EXPECT_TRUE(E->IsChildWindow(Checker.Dialog));
    ASSERT_TRUE(F.Focus(E));
    EXPECT_TRUE(Checker.Saw("start"));
    Char_(E, u'a');
    Char_(E, u'b');
    EXPECT_TRUE(Checker.Saw("text"));
    // A repaint is followed by one redraw of the marks.
    Checker.Calls.clear();
    RedrawWindow(InnerHandle(E), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The paint above happens at once; running the message loop gives the redraw of the marks that
    // follows it time to arrive.
    Pump(20);
    // Note folds repeats, so a count of 1 stands for one unbroken run of draw calls.
    EXPECT_EQ(std::count(Checker.Calls.begin(), Checker.Calls.end(), "draw"), 1);
    SendMessageW(InnerHandle(E), EM_SETSEL, 0, 1);
    // The selection was set by message; the release of Shift follows as it would after selecting
    // with the keyboard.
    SendMessageW(InnerHandle(E), WM_KEYUP, VK_SHIFT, LPARAM(0xC0000001));
    EXPECT_TRUE(Checker.Saw("selection"));
    SendMessageW(InnerHandle(E), EM_UNDO, 0, 0);
    EXPECT_TRUE(Checker.Saw("undo"));
    // The checker's correction through the control's side of the service.
    auto* S = dynamic_cast<IdxSpellCheckerControl*>(E);
    ASSERT_NE(S, nullptr);
    EXPECT_TRUE(S->SupportsSpelling());
    E->SetText(u"teh cat");
    E->SetSelStart(0);
    // Selects "teh", the part the correction replaces; the rest of the text must stay.
    E->SetSelLength(3);
    S->SpellCheckerSetSelText(u"the", false);
    EXPECT_EQ(E->Text(), u"the cat");
    // Moving the focus to the other edit is what ends the check of this one.
    ASSERT_TRUE(F.Focus(Other));
    EXPECT_TRUE(Checker.Saw("finish"));
    // A control that goes is let go of.
    Checker.Expected = Other;
    // Expected was switched to this edit beforehand, as Note would otherwise drop its last call.
    Other->Free();
    EXPECT_TRUE(Checker.Saw("destroying"));
    // Back to the surviving edit: the part after the block relies on calls from E being noted, or
    // an empty list would prove nothing.
    Checker.Expected = E;
  }
  // Unregistered: nothing more reaches it.
  Checker.Calls.clear();
  // The focus was on the edit just freed, so E takes it again before typing.
  ASSERT_TRUE(F.Focus(E));
  Char_(E, u'c');
  RedrawWindow(InnerHandle(E), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  EXPECT_TRUE(Checker.Calls.empty());
  EXPECT_FALSE(E->IsChildWindow(Checker.Dialog));
}

TEST_F(cxTextEditProperties, PaintCopiesReplicateTheInnerEdit) {
  // Neither owner nor parent is given, so the styles are read from an edit that was never shown.
  TOwned<TcxTextEdit> E(New<TcxTextEdit>(static_cast<TComponent*>(nullptr)));
  EXPECT_TRUE(E->ControlStyle().Contains(csReplicatable));
  ASSERT_NE(E->InnerControl(), nullptr);
  // The outer control draws its text through the inner edit, so a painted copy needs the style on
  // both.
  EXPECT_TRUE(E->InnerControl()->ControlStyle().Contains(csReplicatable));
}
