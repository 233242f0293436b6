// The masked edit under Wine: its properties (blank masks, the provider's
// default mask, case, kind changes, maximum length, compile errors,
// validation), the filter adapter and registration, and the control with
// real key messages: swallowed and untouched keys, Shift+Delete, pastes,
// the modes through the control, and an empty mask acting as the text edit.
#include "TextEditTestSupport.h"

#include "Clipbrd.h"
#include "cxDataStorage.h"
#include "cxMaskEdit.h"
#include "cxVariants.h"

using namespace txtest;

namespace {
class cxMaskEditProperties : public TextEditTest {};
class cxMaskEdit : public TextEditFocusTest {};

// No control stands behind these properties, so a mask is compiled and stored without an edit to
// show it. The result owns the object; raw pointers taken with get() are good only while it lives.
TOwned<TcxMaskEditProperties> NewProperties() {
  return TOwned<TcxMaskEditProperties>(New<TcxMaskEditProperties>(static_cast<TPersistent*>(nullptr)));
}

// A data-aware field's defaults: a mask of three digits.
class TMaskProvider : public TcxCustomEditDefaultValuesProvider {
  NV_CLASS(TMaskProvider, TcxCustomEditDefaultValuesProvider)
 public:
  String DefaultEditMask() override { return u"000"; }
};

// Shift held, as the keyboard state says, for the span.
struct TShiftHeld {
  BYTE Prev[256];
  // SetKeyboardState replaces the whole 256-key table of the calling thread, so the constructor
  // edits a copy and keeps the original for the destructor. The object must be alive while the key
  // is handled, which is why the tests put it and the Key call in one block.
  TShiftHeld() {
    GetKeyboardState(Prev);
    BYTE S[256];
    std::copy(std::begin(Prev), std::end(Prev), S);
    // The high bit, 0x80, means the key is down. Both the general Shift code and the left one are
    // set, so that code asking for either gets the same answer.
    S[VK_SHIFT] = S[VK_LSHIFT] = 0x80;
    SetKeyboardState(S);
  }
  ~TShiftHeld() { SetKeyboardState(Prev); }
};

// The kind goes in before the mask: a change between the standard and an expression kind clears
// the mask, so the other order would lose AMask for emkRegExpr.
TcxMaskEdit* AddMasked(TTextForm& F, TcxEditMaskKind AKind, const String& AMask) {
  auto* E = F.Add<TcxMaskEdit>(10, 10);
  E->Properties()->SetMaskKind(AKind);
  E->Properties()->SetEditMask(AMask);
  return E;
}

void Type(TcxCustomTextEdit* E, const String& S) {
  for (Char C : S) Char_(E, C);
}
}  // namespace

TEST_F(cxMaskEditProperties, BlankMasksAndTheProvidersDefaultMask) {
  auto P = NewProperties();
  EXPECT_FALSE(P->IsMasked());
  P->SetEditMask(u"   ");
  EXPECT_FALSE(P->IsMasked());  // only spaces: no mask
  EXPECT_TRUE(P->UseLookupData());
  P->SetEditMask(u"");
  TOwned<TMaskProvider> Provider(New<TMaskProvider>(static_cast<TPersistent*>(nullptr)));
  P->SetIDefaultValuesProvider(Provider.get());
  EXPECT_EQ(P->EditMask(), u"000");  // a standard kind without a mask takes the provider's
  EXPECT_TRUE(P->IsMasked());
  EXPECT_FALSE(P->UseLookupData());
  EXPECT_TRUE(P->GetDisplayFormatOptions().Empty());
  P->SetMaskKind(emkRegExpr);
  EXPECT_EQ(P->EditMask(), u"");  // a regular expression never asks it
  EXPECT_FALSE(P->IsMasked());
  P->SetMaskKind(emkStandard);
  P->SetEditMask(u"99");
  EXPECT_EQ(P->EditMask(), u"99");  // a mask of its own wins
  // The provider was made after the properties and is destroyed before them, so it is taken off
  // here while both still exist; otherwise the properties could be left with a pointer to a freed
  // object.
  P->SetIDefaultValuesProvider(nullptr);
}

TEST_F(cxMaskEditProperties, CharCaseForcesCaseInsensitive) {
  auto P = NewProperties();
  EXPECT_TRUE(P->CaseInsensitive());
  P->SetCaseInsensitive(false);
  EXPECT_FALSE(P->CaseInsensitive());
  P->SetCharCase(ecUpperCase);
  EXPECT_TRUE(P->CaseInsensitive());
  P->SetCaseInsensitive(false);
  EXPECT_TRUE(P->CaseInsensitive());  // refused while the case is forced
  P->SetCharCase(ecNormal);
  P->SetCaseInsensitive(false);
  EXPECT_FALSE(P->CaseInsensitive());
}

TEST_F(cxMaskEditProperties, BadMaskRaisesEveryErrorAndStoresNothing) {
  auto P = NewProperties();
  P->SetMaskKind(emkRegExpr);
  // A good mask goes in first, so that the check after the failure can tell a kept mask from a
  // cleared one.
  P->SetEditMask(u"\\d+");
  try {
    P->SetEditMask(u"a**b**");
    FAIL() << "compiled";
  } catch (const EcxMaskEditError& E) {
    // Compiling goes on past the first fault and puts one line per error under a single heading.
    // In a**b** the second star of each pair is refused, and those stand at characters 3 and 6.
    EXPECT_EQ(E.Message(), u"Regular expression errors:\r\nLine1, Char3: The '*' quantifier cannot be applied here"
                           u"\r\nLine1, Char6: The '*' quantifier cannot be applied here");
  }
  EXPECT_EQ(P->EditMask(), u"\\d+");
  // A standard mask never fails.
  P->SetMaskKind(emkStandard);
  P->SetEditMask(u"a**b**");
  EXPECT_EQ(P->EditMask(), u"a**b**");
}

TEST_F(cxMaskEditProperties, MaxLengthStaysZeroWhileMasked) {
  auto P = NewProperties();
  P->SetMaxLength(5);
  EXPECT_EQ(P->MaxLength(), 5);
  P->SetEditMask(u"000");
  P->SetMaxLength(7);
  // The limit of 5 was accepted without a mask; once there is one, the getter gives 0 even right
  // after a 7 was set.
  EXPECT_EQ(P->MaxLength(), 0);
}

TEST_F(cxMaskEditProperties, ValidationOfStandardAndRegularExpressionTexts) {
  TTextForm F;
  TcxMaskEdit* E = AddMasked(F, emkStandard, u"000");
  // Runs one text through the control's own validation and folds the two results into one string:
  // the error text, or ok when no error was flagged. Text is looked at only if Error came back
  // true.
  const auto Check = [&](const String& AText) {
    Variant D = AText;
    TCaption Text;
    bool Error = false;
    E->ActiveProperties()->ValidateDisplayValue(D, Text, Error, E);
    return Error ? Text : String(u"ok");
  };
  EXPECT_EQ(Check(u"123"), u"ok");
  EXPECT_EQ(Check(u"12_"), u"The edit value is invalid");
  E->Properties()->SetIgnoreMaskBlank(true);
  EXPECT_EQ(Check(u"___"), u"ok");  // nothing filled in counts as valid
  EXPECT_EQ(Check(u"1__"), u"The edit value is invalid");
  E->Properties()->SetMaskKind(emkRegExpr);
  E->Properties()->SetEditMask(u"ab(cd)?");
  E->Properties()->SetIgnoreMaskBlank(false);
  EXPECT_EQ(Check(u""), u"ok");
  EXPECT_EQ(Check(u"ab"), u"ok");
  // After ab the block cd may be absent, so ab is complete; abc has begun the block and still
  // needs its d.
  EXPECT_EQ(Check(u"abc"), u"The edit value is invalid");
  E->Properties()->SetIgnoreMaskBlank(true);
  EXPECT_EQ(Check(u"abc"), u"ok");  // accepted so far, not finished
  EXPECT_EQ(Check(u"abx"), u"The edit value is invalid");
}

TEST_F(cxMaskEditProperties, FilterAdapterAndRegistration) {
  TcxCustomFilterEditHelperClass H = FilterEditsController()->FindHelper(TcxMaskEditProperties::StaticClass());
  ASSERT_EQ(TClass(H), TcxFilterMaskEditHelper::StaticClass());
  EXPECT_EQ(TClass(H->GetFilterEditClass()), TcxMaskEdit::StaticClass());
  auto Source = NewProperties();
  const TClass StringType = TcxStringValueType::StaticClass();
  TcxFilterControlOperators Ops = H->GetSupportedFilterOperators(Source.get(), StringType, false);
  EXPECT_TRUE(Ops.Contains(fcoLike));
  EXPECT_FALSE(Ops.Contains(fcoBetween));
  Source->SetMaskKind(emkRegExpr);
  Source->SetEditMask(u"\\d\\d");
  Ops = H->GetSupportedFilterOperators(Source.get(), StringType, true);
  EXPECT_FALSE(Ops.Contains(fcoLike));  // masked
  EXPECT_TRUE(Ops.Contains(fcoBetween) && Ops.Contains(fcoNotInList) && Ops.Contains(fcoBlanks));
  auto Filter = NewProperties();
  // The plain expression kind becomes the extended one for the filter's editor, with the mask text
  // taken over unchanged.
  H->InitializeProperties(Filter.get(), Source.get(), false);
  EXPECT_EQ(Filter->MaskKind(), emkRegExprEx);
  EXPECT_EQ(Filter->EditMask(), u"\\d\\d");
  EXPECT_FALSE(Filter->AutoSelect());
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  const Integer I = R->GetIndexByClass(TcxMaskEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"MaskEdit");
  EXPECT_EQ(R->Hints(I), u"Represents a generic masked edit control.");
}

TEST_F(cxMaskEditProperties, LoadedFromAFormDescription) {
  TOwned<TComponent> C(ReadComponentText(String(u"object E: TcxMaskEdit\n"
                                                u"  Properties.MaskKind = emkRegExprEx\n"
                                                u"  Properties.EditMask = '\\d\\d-\\d\\d'\n"
                                                u"  Properties.IgnoreMaskBlank = True\n"
                                                u"  Text = '12-34'\n"
                                                u"end\n"),
                                         nullptr));
  auto* E = dynamic_cast<TcxMaskEdit*>(C.get());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->ActiveProperties()->MaskKind(), emkRegExprEx);
  EXPECT_EQ(E->ActiveProperties()->EditMask(), u"\\d\\d-\\d\\d");
  EXPECT_TRUE(E->ActiveProperties()->IgnoreMaskBlank());
  // The description above does not mention ValidateOnEnter, so this is the value a loaded mask
  // edit has by itself.
  EXPECT_TRUE(E->ActiveProperties()->ValidateOnEnter());
  EXPECT_EQ(E->Mode()->GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(E->Text(), u"12-34");
  const String Back = ComponentToText(E);
  EXPECT_NE(Back.find(u"Properties.MaskKind = emkRegExprEx"), String::npos) << UTF8Encode(Back);
}

TEST_F(cxMaskEdit, KindChangeClearsTheMaskUnlessBothArriveTogether) {
  TTextForm F;
  TcxMaskEdit* E = AddMasked(F, emkStandard, u"000");
  EXPECT_EQ(E->Mode()->GetMaskKind(), emkStandard);
  E->Properties()->SetMaskKind(emkRegExpr);
  EXPECT_EQ(E->Properties()->EditMask(), u"");  // a standard mask means nothing to an expression
  EXPECT_EQ(E->Mode()->GetMaskKind(), emkRegExpr);
  E->Properties()->SetEditMask(u"\\d+");
  E->Properties()->SetMaskKind(emkRegExprEx);
  EXPECT_EQ(E->Properties()->EditMask(), u"\\d+");  // between the expression kinds it stays
  E->Properties()->SetMaskKind(emkStandard);
  E->Properties()->SetEditMask(u"00");
  auto Source = NewProperties();
  Source->SetMaskKind(emkRegExpr);
  Source->SetEditMask(u"[a-c]+");
  // Assign carries the kind and the mask over together. The kind crosses from standard to an
  // expression, which on its own would empty the mask, yet the source's mask must be the one left,
  // and the mode must be replaced and hold that mask too.
  E->Properties()->Assign(Source.get());
  EXPECT_EQ(E->Properties()->MaskKind(), emkRegExpr);
  EXPECT_EQ(E->Properties()->EditMask(), u"[a-c]+");
  EXPECT_EQ(E->Mode()->GetMaskKind(), emkRegExpr);
  EXPECT_EQ(E->Mode()->EditMask(), u"[a-c]+");
}

TEST_F(cxMaskEdit, TabAndEscSwallowedEnterUntouched) {
  TTextForm F;
  TcxMaskEdit* E = AddMasked(F, emkStandard, u"000");
  ASSERT_TRUE(F.Focus(E));
  // Records the messages that reach the inner edit, so it has to be in place before the characters
  // are sent. A character missing from its record was stopped by the masked edit on the way.
  TClassProcSpy Spy(E->InnerTextEditControl());
  Char_(E, 27);
  Char_(E, 9);
  Char_(E, 13);
  EXPECT_FALSE(TClassProcSpy::Got(WM_CHAR, 27));
  EXPECT_FALSE(TClassProcSpy::Got(WM_CHAR, 9));
  EXPECT_TRUE(TClassProcSpy::Got(WM_CHAR, 13));  // the platform edit still hears Enter
  EXPECT_EQ(E->EditText(), u"___");
}

TEST_F(cxMaskEdit, StandardTypingDeletingAndShiftDelete) {
  TTextForm F;
  TcxMaskEdit* E = AddMasked(F, emkStandard, u"(000) 00;1;_");
  ASSERT_TRUE(F.Focus(E));
  E->SetSelection(0, 0);
  Key(E, VK_HOME);
  EXPECT_EQ(E->SelStart(), 1);  // past the literal
  // The 1 and 2 fill positions 1 and 2, the letter leaves the caret at 3, and the 3 lands there.
  Type(E, u"12a3");
  EXPECT_EQ(E->EditText(), u"(123) __");  // the letter refused, the literals passed over
  Type(E, u"45");
  EXPECT_EQ(E->EditText(), u"(123) 45");
  Char_(E, u'\b');
  EXPECT_EQ(E->EditText(), u"(123) 4_");
  // Shift+Delete without a selection acts as Backspace.
  {
    TShiftHeld Shift;
    Key(E, VK_DELETE);
  }
  EXPECT_EQ(E->EditText(), u"(123) __");
  // With a selection it cuts: the text goes to the clipboard, the positions blank.
  E->SetSelection(1, 3);
  {
    TShiftHeld Shift;
    Key(E, VK_DELETE);
  }
  EXPECT_EQ(Clipboard()->AsText(), u"123");
  EXPECT_EQ(E->EditText(), u"(___) __");
  // Compares through the mode's own conversion, so the check holds however the mask says literals
  // are stored.
  EXPECT_EQ(E->Text(), E->Mode()->GetUpdatedText(E->EditText()));
}

TEST_F(cxMaskEdit, PastesGoThroughTheMaskAndNothingWithoutText) {
  TTextForm F;
  TcxMaskEdit* E = AddMasked(F, emkStandard, u"00-00;1;_");
  ASSERT_TRUE(F.Focus(E));
  E->SetSelection(0, 0);
  Clipboard()->SetAsText(u"123");
  // The 1 and 2 fill the first pair, the separator at position 2 is passed over, and 3 goes to
  // position 3, leaving the last one blank.
  E->PasteFromClipboard();
  EXPECT_EQ(E->EditText(), u"12-3_");
  Clipboard()->Clear();
  E->PasteFromClipboard();
  EXPECT_EQ(E->EditText(), u"12-3_");
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(cxMaskEdit, RegularExpressionModesThroughTheControl) {
  TTextForm F;
  TBeepCounter Beeps;
  TcxMaskEdit* E = AddMasked(F, emkRegExpr, u"\\d\\d-\\d\\d");
  E->Properties()->SetBeepOnError(true);
  ASSERT_TRUE(F.Focus(E));
  // In this kind the separator has to be typed: 1, 2, - and 3 are accepted in turn, and the letter
  // between them gives the one beep.
  Type(E, u"1a2-3");
  EXPECT_EQ(E->EditText(), u"12-3");
  EXPECT_EQ(TBeepCounter::Count, 1);  // the refused letter
  // A character after which the tail cannot follow removes the tail.
  Key(E, VK_HOME);
  // The expression must begin with a digit, so a separator at the front is refused and the text
  // after the caret stays.
  Char_(E, u'-');
  EXPECT_EQ(E->EditText(), u"12-3");  // refused at the start
  // The extended mode types the fixed separator itself.
  E->Properties()->SetMaskKind(emkRegExprEx);
  E->SetText(u"");
  ASSERT_TRUE(F.Focus(E));
  Type(E, u"12");
  EXPECT_EQ(E->EditText(), u"12-");
  Char_(E, u'\b');
  EXPECT_EQ(E->EditText(), u"1");  // the separator and the digit go together
  Type(E, u"234");
  EXPECT_EQ(E->EditText(), u"12-34");
  EXPECT_EQ(E->Text(), u"12-34");
}

TEST_F(cxMaskEdit, EmptyMaskActsAsTheTextEdit) {
  TTextForm F;
  TcxMaskEdit* M = F.Add<TcxMaskEdit>(10, 10);
  TcxTextEdit* T = F.Add<TcxTextEdit>(10, 40);
  // The same steps run on the mask edit and on a plain text edit, so a difference between them
  // shows up as a failure. The casts give both list items one type, which the loop needs.
  for (TcxCustomTextEdit* E : {static_cast<TcxCustomTextEdit*>(M), static_cast<TcxCustomTextEdit*>(T)}) {
    static_cast<TcxCustomTextEditProperties*>(E->Properties())->SetMaxLength(4);
    E->Properties()->SetBeepOnError(true);
  }
  // The limit of 4 is already set at this point and must survive the blank mask; with a real mask
  // it would read 0.
  M->Properties()->SetEditMask(u"  ");  // blanks only: no mask
  EXPECT_TRUE(M->IsTextInputMode());
  for (TcxCustomTextEdit* E : {static_cast<TcxCustomTextEdit*>(M), static_cast<TcxCustomTextEdit*>(T)}) {
    SCOPED_TRACE(UTF8Encode(E->ClassName()));
    ASSERT_TRUE(F.Focus(E));
    Type(E, u"abcdef");
    EXPECT_EQ(E->Text(), u"abcd");
    Key(E, VK_HOME);
    Key(E, VK_DELETE);
    EXPECT_EQ(E->Text(), u"bcd");
    Clipboard()->SetAsText(u"Z");
    E->SetSelection(3, 0);
    E->PasteFromClipboard();
    EXPECT_EQ(E->Text(), u"bcdZ");
    // A limit of 0 means none: the ten characters of the path go in whole, and its backslashes
    // stay ordinary characters instead of being read as mask syntax.
    static_cast<TcxCustomTextEditProperties*>(E->Properties())->SetMaxLength(0);
    E->SetText(u"C:\\Zelvor\\");
    EXPECT_EQ(E->Text(), u"C:\\Zelvor\\");
    EXPECT_EQ(VarToStr(E->EditValue()), u"C:\\Zelvor\\");
  }
}
