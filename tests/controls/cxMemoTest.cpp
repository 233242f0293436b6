// The memo under Wine: read from a form description and registered, sized by
// its visible line count, typed into with real keys (Enter, Tab, Ctrl+A),
// its inner memo's replacement, text and dialog-code rules, the container's
// scroll bar in step with the text both ways, and the corner between two bars
// in the painter's size-grip colour, standard and "Black"; with a picture of
// spin edits and a memo in "Black"; the first visible character past 65,535
// characters, keys typed that read no whole text, and the case set with and
// without a window.
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "PngArtefact.h"

#include "cxMemo.h"
#include "cxSpinEdit.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

void TypeKeys(const String& S) {
  for (Char C : S) {
    if (C == u'\r') {
      Tap(VK_RETURN);
      continue;
    }
    const SHORT V = VkKeyScanW(wchar_t(C));
    const bool Shift = (V >> 8) & 1;
    if (Shift) SendKeys({{VK_SHIFT, false}});
    Tap(WORD(V & 0xFF));
    if (Shift) SendKeys({{VK_SHIFT, true}});
  }
}

class cxMemo : public FormTest {
 protected:
  TcxMemo* Add(Integer X, Integer Y, Integer W = 200, Integer H = 100) {
    auto* M = New<TcxMemo>(F.get());
    M->SetParent(F.get());
    M->SetBounds(X, Y, W, H);
    M->Style()->LookAndFeel()->SetNativeStyle(false);
    M->Style()->LookAndFeel()->SetKind(lfStandard);
    return M;
  }
  void Focus(TcxCustomEdit* E) {
    SetForegroundWindow(F->Handle());
    E->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return E->Focused(); }, 1000));
  }
  static HWND Inner(TcxMemo* M) { return M->InnerMemoControl()->Handle(); }
};

}  // namespace

TEST_F(cxMemo, RegisteredAndReadFromAForm) {
  TcxRegisteredClasses* R = GetRegisteredEditProperties();
  const Integer I = R->GetIndexByClass(TcxMemoProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->Descriptions(I), u"Memo");
  EXPECT_EQ(R->Hints(I), u"Represents an edit control that allows editing memo data");
  TcxCustomFilterEditHelperClass H = FilterEditsController()->FindHelper(TcxMemoProperties::StaticClass());
  ASSERT_TRUE(bool(H));
  EXPECT_EQ(H->GetSupportedFilterOperators(nullptr, nullptr, true),
            (TcxFilterControlOperators{fcoLike, fcoNotLike, fcoBlanks, fcoNonBlanks}));

  TOwned<TComponent> Owner(ReadComponentText(String(u"object M: TcxMemo\n"
                                                    u"  Lines.Strings = (\n"
                                                    u"    'Bir'\n"
                                                    u"    #304'ki')\n"
                                                    u"  Properties.ScrollBars = ssVertical\n"
                                                    u"  Properties.WantTabs = True\n"
                                                    u"  Properties.VisibleLineCount = -1\n"
                                                    u"end\n"),
                                             nullptr));
  auto* M = dynamic_cast<TcxMemo*>(Owner.get());
  ASSERT_NE(M, nullptr);
  EXPECT_EQ(M->Lines()->Count(), 2);
  EXPECT_EQ(VarToStr(M->EditValue()), u"Bir\r\n\u0130ki\r\n");
  EXPECT_EQ(M->Properties()->ScrollBars(), ssVertical);
  EXPECT_TRUE(M->Properties()->WantTabs());
  EXPECT_EQ(M->Properties()->VisibleLineCount(), 0);
  EXPECT_EQ(M->Width(), 185);
  EXPECT_EQ(M->Height(), 89);
  // The short display text is the first line.
  EXPECT_EQ(M->Properties()->GetDisplayText(M->EditValue()), u"Bir");
  EXPECT_EQ(M->Properties()->GetDisplayText(M->EditValue(), true), u"Bir\r\n\u0130ki\r\n");
}

TEST_F(cxMemo, SizedByItsVisibleLineCount) {
  TcxMemo* M = Add(20, 20);
  const Integer Kept = M->Height();
  M->Properties()->SetVisibleLineCount(-1);
  EXPECT_EQ(M->Properties()->VisibleLineCount(), 0);
  EXPECT_EQ(M->Height(), Kept);
  M->Properties()->SetVisibleLineCount(3);
  Settle();
  const Integer Three = M->Height();
  M->Properties()->SetVisibleLineCount(4);
  Settle();
  const Integer Four = M->Height();
  TcxScreenCanvas* C = cxScreenCanvas();
  C->Canvas()->Font()->Assign(M->Style()->VisibleFont());
  const Integer Line = cxTextHeight(C->Canvas()->Handle());
  C->Dormant();
  EXPECT_EQ(Four - Three, Line);
  EXPECT_LT(Three, Kept);
  // The horizontal bar adds its height.
  M->Properties()->SetScrollBars(ssBoth);
  Settle();
  EXPECT_EQ(M->Height() - Four, GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(cxMemo, TypingEnterTabAndSelectAll) {
  TcxMemo* M = Add(20, 20);
  Focus(M);
  TypeKeys(u"ab\rc");
  EXPECT_EQ(M->Lines()->Count(), 2);
  EXPECT_EQ(M->Lines()->Strings(1), u"c");
  EXPECT_EQ(M->CaretPos(), (TPoint{1, 1}));
  // Tab leaves the memo unless it wants tabs.
  Tap(VK_TAB);
  EXPECT_EQ(M->Lines()->Strings(1), u"c");
  Focus(M);
  M->Properties()->SetWantTabs(true);
  M->SetCaretPos(TPoint{1, 1});
  Tap(VK_TAB);
  EXPECT_EQ(M->Lines()->Strings(1), u"c\t");
  EXPECT_TRUE(M->Focused());
  // Ctrl+A alone selects all; with Shift it does not.
  M->SetCaretPos(TPoint{0, 0});
  SendKeys({{VK_SHIFT, false}, {VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}, {VK_SHIFT, true}});
  EXPECT_NE(M->SelLength(), Integer(M->Text().size()));
  SendKeys({{VK_CONTROL, false}, {'A', false}, {'A', true}, {VK_CONTROL, true}});
  EXPECT_EQ(M->SelStart(), 0);
  EXPECT_EQ(M->SelLength(), Integer(M->Text().size()));
  // Without WantReturns Enter inserts nothing; Ctrl+Enter still does.
  M->Properties()->SetWantReturns(false);
  M->SetCaretPos(TPoint{2, 0});
  Tap(VK_RETURN);
  EXPECT_EQ(M->Lines()->Count(), 2);
  SendKeys({{VK_CONTROL, false}, {VK_RETURN, false}, {VK_RETURN, true}, {VK_CONTROL, true}});
  EXPECT_EQ(M->Lines()->Count(), 3);
  EXPECT_TRUE(Exceptions().Messages.empty());
}

TEST_F(cxMemo, ReplacementTextAndTheLengthCut) {
  TcxMemo* M = Add(20, 20);
  Focus(M);
  // A LF CR pair becomes two line breaks; CR LF and lone breaks stay.
  SendMessageW(Inner(M), EM_REPLACESEL, 1, LPARAM(u"a\n\rb\r\nc"));
  EXPECT_EQ(M->InnerMemoControl()->Text(), u"a\r\n\r\nb\r\nc");
  EXPECT_EQ(VarToStr(M->EditValue()), u"a\r\n\r\nb\r\nc");
  // Editing refused: a writable memo drops the replacement, a read-only one takes it.
  M->OnEditing = TcxEditEditingEvent::Bind([](TObject*, bool& CanEdit) { CanEdit = false; });
  SendMessageW(Inner(M), EM_REPLACESEL, 1, LPARAM(u"x"));
  EXPECT_EQ(M->InnerMemoControl()->Text(), u"a\r\n\r\nb\r\nc");
  M->Properties()->SetReadOnly(true);
  SendMessageW(Inner(M), EM_REPLACESEL, 1, LPARAM(u"x"));
  EXPECT_EQ(M->InnerMemoControl()->Text(), u"a\r\n\r\nb\r\ncx");
  // WM_CLEAR on a read-only memo does nothing.
  M->SetSelStart(0);
  M->SetSelLength(1);
  SendMessageW(Inner(M), WM_CLEAR, 0, 0);
  EXPECT_EQ(M->InnerMemoControl()->Text(), u"a\r\n\r\nb\r\ncx");
  M->OnEditing = TcxEditEditingEvent();
  M->Properties()->SetReadOnly(false);
  // Writable, it clears the selection as the user's change.
  M->SetSelStart(0);
  M->SetSelLength(1);
  SendMessageW(Inner(M), WM_CLEAR, 0, 0);
  EXPECT_EQ(M->Text(), u"\r\n\r\nb\r\ncx");
  EXPECT_TRUE(M->ModifiedAfterEnter());
  EXPECT_TRUE(M->ValidateEdit(true));
  EXPECT_EQ(VarToStr(M->EditValue()), u"\r\n\r\nb\r\ncx");

  // MaxLength 10: after 8 characters "abc" gives "ab"; after 10 nothing.
  M->Properties()->SetMaxLength(10);
  M->SetEditValueProp(Variant(u"12345678"));
  M->SetSelStart(8);
  M->SetSelText(u"abc");
  EXPECT_EQ(M->Text(), u"12345678ab");
  M->SetSelStart(10);
  M->SetSelText(u"z");
  EXPECT_EQ(M->Text(), u"12345678ab");

  // The companion's text setting holds no change event back; text set on
  // the inner window from outside becomes the edit value.
  Integer Changes = 0, ValueChanges = 0;
  M->Properties()->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  M->Properties()->OnEditValueChanged = TNotifyEvent::Bind([&](TObject*) { ++ValueChanges; });
  M->LockChangeEvents(true);
  M->InnerTextEdit()->SetEditValue(Variant(u"yeni"));
  M->LockChangeEvents(false);
  Settle();
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(ValueChanges, 0);
  EXPECT_EQ(M->InnerMemoControl()->Text(), u"yeni");
  SetWindowTextW(Inner(M), L"dışarıdan");
  EXPECT_EQ(VarToStr(M->EditValue()), u"dışarıdan");
  EXPECT_TRUE(Exceptions().Messages.empty());
}

TEST_F(cxMemo, EscReachesTheFormsCancelButton) {
  TcxMemo* M = Add(20, 20);
  auto* B = New<TButton>(F.get());
  B->SetParent(F.get());
  B->SetBounds(250, 20, 80, 24);
  B->SetCancel(true);
  Integer Clicks = 0;
  B->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  Focus(M);
  // Outside the key's dispatch the platform's code stands, all keys wanted.
  EXPECT_NE(SendMessageW(Inner(M), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  Tap(VK_ESCAPE);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(M->InnerMemoControl()->EscapePressed());
  // Enter still types into the memo.
  Tap(VK_RETURN);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(SendMessageW(Inner(M), EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(cxMemo, ContainerBarFollowsTheTextAndScrollsIt) {
  TcxMemo* M = Add(20, 20, 220, 120);
  M->Properties()->SetScrollBars(ssVertical);
  Focus(M);
  for (Integer I = 0; I < 50; ++I) {
    TypeKeys(IntToStr(I));
    if (I < 49) Tap(VK_RETURN);
  }
  Settle();
  EXPECT_EQ(M->Lines()->Count(), 50);
  IcxControlScrollBar* V = M->VScrollBar();
  ASSERT_NE(V, nullptr);
  EXPECT_TRUE(V->GetVisible());
  const Integer First = Integer(SendMessageW(Inner(M), EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(First, 30);
  EXPECT_EQ(V->GetPosition(), GetScrollPos(Inner(M), SB_VERT));
  // Moving the bar scrolls the text.
  Integer Pos = 0;
  M->Scroll(sbVertical, scPosition, Pos);
  Settle();
  EXPECT_EQ(SendMessageW(Inner(M), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(V->GetPosition(), 0);
  M->Scroll(sbVertical, scLineDown, Pos);
  Settle();
  EXPECT_EQ(SendMessageW(Inner(M), EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(Pos, 1);
}

class cxMemoPaint : public cxMemo, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  static TOwned<TcxBitmap32> GrabScreen(TWinControl* C) {
    RedrawWindow(C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                                    RDW_UPDATENOW);
    Settle();
    TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clBlack);
    const TPoint O = C->ClientToScreen({0, 0});
    HDC Screen = GetDC(nullptr);
    BitBlt(B->cxCanvas()->Handle(), 0, 0, B->Width(), B->Height(), Screen, O.X, O.Y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    B->MakeOpaque();
    return B;
  }
};

TEST_P(cxMemoPaint, CornerBetweenTwoBarsInTheSizeGripColour) {
  TcxMemo* M = Add(20, 20, 200, 110);
  M->Style()->LookAndFeel()->SetSkinName(GetParam());
  M->Properties()->SetScrollBars(ssBoth);
  M->Properties()->SetWordWrap(false);
  String S;
  for (Integer I = 0; I < 30; ++I) S += u"satır " + IntToStr(I) + u" uzun bir metin, kaydırma çubuğu için\r\n";
  M->SetEditValueProp(Variant(S));
  Settle();
  IcxControlScrollBar* H = M->HScrollBar();
  IcxControlScrollBar* V = M->VScrollBar();
  ASSERT_TRUE(H && V && H->GetVisible() && V->GetVisible());
  // The inner window keeps its bar styles but the platform paints none.
  const LONG_PTR Style = GetWindowLongPtrW(Inner(M), GWL_STYLE);
  EXPECT_TRUE(Style & WS_VSCROLL);
  TOwned<TcxBitmap32> Shot = GrabScreen(M);
  const TColor Grip = ColorToRGB(M->LookAndFeelPainter()->DefaultSizeGripAreaColor());
  const TRect Corner = GetSizeGripRect(M);
  ASSERT_FALSE(IsRectEmpty(AsRECT(Corner)));
  // Filled but for at most its last row and column, which the bars share.
  EXPECT_GE(gxtest::CountColor(Shot.get(), Corner, Grip), (cxRectWidth(Corner) - 1) * (cxRectHeight(Corner) - 1));
  // With one bar only, no corner.
  M->Properties()->SetScrollBars(ssVertical);
  Settle();
  EXPECT_FALSE(M->HScrollBar() && M->HScrollBar()->GetVisible());
}

INSTANTIATE_TEST_SUITE_P(cxMemo, cxMemoPaint, ::testing::Values(u"", u"Black"),
                         [](const auto& I) { return I.param[0] ? std::string("Black") : std::string("Standard"); });

TEST_F(cxMemo, SpinEditsAndAMemoInBlack) {
  F->SetBounds(40, 40, 460, 300);
  F->SetColor(clBlack);
  const TcxSpinEditButtonsPosition Positions[] = {sbpVert, sbpHorzRight, sbpHorzLeftRight};
  Integer Y = 16;
  for (TcxSpinEditButtonsPosition P : Positions) {
    auto* E = New<TcxSpinEdit>(F.get());
    E->SetParent(F.get());
    E->SetBounds(16, Y, 150, 24);
    E->Style()->LookAndFeel()->SetNativeStyle(false);
    E->Style()->LookAndFeel()->SetSkinName(u"Black");
    E->Properties()->SpinButtons()->SetPosition(P);
    E->Properties()->SpinButtons()->SetShowFastButtons(P == sbpHorzLeftRight);
    E->SetValue(Variant(int64_t(42 + Y)));
    Y += 40;
  }
  TcxMemo* M = Add(190, 16, 240, 200);
  M->Style()->LookAndFeel()->SetSkinName(u"Black");
  M->Properties()->SetScrollBars(ssBoth);
  M->Properties()->SetWordWrap(false);
  String S;
  for (Integer I = 0; I < 30; ++I) S += u"Satır " + IntToStr(I) + u": kurulum günlüğü, uzun bir satır\r\n";
  M->SetEditValueProp(Variant(S));
  Settle();
  RedrawWindow(F->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN |
                                                  RDW_UPDATENOW);
  Settle();
  TOwned<TcxBitmap32> B = gxtest::Surface(F->ClientWidth(), F->ClientHeight(), clBlack);
  const TPoint O = F->ClientToScreen({0, 0});
  HDC Screen = GetDC(nullptr);
  BitBlt(B->cxCanvas()->Handle(), 0, 0, B->Width(), B->Height(), Screen, O.X, O.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  B->MakeOpaque();
  pngart::SavePng(B.get(), "spin-memo-black.png", "controls");
  EXPECT_TRUE(M->VScrollBar()->GetVisible());
}

// Lines changed one at a time reach the edit value, which follows when read;
// each change raises its event as it is made.
TEST_F(cxMemo, LineChangesReachTheEditValue) {
  TcxMemo* M = Add(20, 20);
  Settle();
  Integer ValueChanges = 0;
  M->Properties()->OnEditValueChanged = TNotifyEvent::Bind([&](TObject*) { ++ValueChanges; });
  M->Lines()->SetText(u"bir\r\niki");
  EXPECT_EQ(VarToStr(M->EditValue()), u"bir\r\niki");
  const Integer AfterText = ValueChanges;
  EXPECT_GE(AfterText, 1);
  M->Lines()->Add(u"üç");
  M->Lines()->Delete(0);
  M->Lines()->SetStrings(0, u"İki");
  EXPECT_EQ(ValueChanges, AfterText + 3);
  Settle();
  EXPECT_EQ(VarToStr(M->EditValue()), u"\u0130ki\r\n\u00fc\u00e7\r\n");
  EXPECT_EQ(ValueChanges, AfterText + 3);
  for (Integer I = 0; I < 30; ++I) M->Lines()->Add(IntToStr(I));
  EXPECT_EQ(M->Lines()->Count(), 32);
  EXPECT_EQ(VarToStr(M->EditValue()).size(), 5u + 4u + 10u * 3u + 20u * 4u);
  EXPECT_EQ(M->Lines()->Strings(31), u"29");
  EXPECT_TRUE(Exceptions().Messages.empty());
}

namespace {
// Lines of 44 characters, each ended by CR LF.
String MemoLines(Integer ACount) {
  String T;
  for (Integer I = 0; I < ACount; ++I) {
    String S = u"line " + IntToStr(I) + u" ";
    while (S.size() < 44) S += Char(u'a' + S.size() % 26);
    T += S + u"\r\n";
  }
  return T;
}
}  // namespace

// The character at the top left is read whole past 65,535 characters, also
// with the view scrolled sideways.
TEST_F(cxMemo, FirstVisibleCharacterPastTheLowWord) {
  TcxMemo* M = Add(20, 20, 160, 120);
  M->Properties()->SetWordWrap(false);
  M->Properties()->SetScrollBars(ssBoth);
  M->Lines()->SetText(MemoLines(3000));
  Settle();
  const HWND W = Inner(M);
  IcxInnerTextEdit* I = M->InnerTextEdit();
  EXPECT_EQ(I->GetFirstVisibleCharIndex(), 0);
  SendMessageW(W, EM_LINESCROLL, 0, 2000);
  const Integer Top = Integer(SendMessageW(W, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(Top * 46, 65535);
  EXPECT_EQ(I->GetFirstVisibleCharIndex(), Top * 46);
  SendMessageW(W, EM_LINESCROLL, 10, 0);
  const Integer Sideways = I->GetFirstVisibleCharIndex();
  EXPECT_GT(Sideways, Top * 46);
  EXPECT_LT(Sideways, Top * 46 + 44);
  EXPECT_EQ(Sideways & 0xFFFF, Integer(LOWORD(SendMessageW(W, EM_CHARFROMPOS, 0, 0))));
}

// A key typed at the end of the text costs the key: nothing reads the whole
// text for it (the window's text is asked for through the inner memo's
// procedure); keys that change nothing still reach the after-key handler.
TEST_F(cxMemo, TypingReadsNoWholeText) {
  TcxMemo* M = Add(20, 20, 220, 120);
  M->Properties()->SetScrollBars(ssVertical);
  const String Before = MemoLines(200);
  M->Lines()->SetText(Before);
  Focus(M);
  M->SetSelStart(Integer(Before.size()));
  Settle();
  TcxCustomInnerMemo* Memo = M->InnerMemoControl();
  Integer Reads = 0;
  const TWndMethod Old = Memo->WindowProc;
  Memo->WindowProc = TWndMethod::Bind([&](TMessage& Msg) {
    if (Msg.Msg == WM_GETTEXT) ++Reads;
    Old(Msg);
  });
  std::vector<Word> After;
  M->OnAfterKeyDown = TKeyEvent::Bind([&](TObject*, Word& K, TShiftState) { After.push_back(K); });
  TypeKeys(u"ab\rcd");
  Tap(VK_BACK);
  After.clear();
  Tap(VK_DELETE);  // at the end: nothing changes
  Memo->WindowProc = Old;
  EXPECT_EQ(Reads, 0);
  EXPECT_EQ(M->Lines()->Text(), Before + u"ab\r\nc");
  EXPECT_EQ(After, (std::vector<Word>{VK_DELETE}));
  // A key that changes the text does not reach it.
  After.clear();
  M->SetSelStart(0);
  Tap(VK_DELETE);
  EXPECT_EQ(M->Lines()->Strings(0), Before.substr(1, 43));
  EXPECT_TRUE(After.empty());
  EXPECT_TRUE(Exceptions().Messages.empty());
}

// The case set without a window converts the text and the edit value follows
// it with its event, as showing the value in the case does, inside a lines
// update too; a line written after it comes in the case.
TEST_F(cxMemo, CaseSetWithoutAWindowReachesTheEditValue) {
  for (const bool Update : {false, true}) {
    SCOPED_TRACE(Update ? "inside a lines update" : "outside an update");
    TOwned<TcxMemo> M(New<TcxMemo>(nullptr));
    String Events;
    M->Properties()->OnEditValueChanged = TNotifyEvent::Bind([&](TObject*) { Events += u'V'; });
    M->Lines()->Add(u"Lf\nin");
    EXPECT_EQ(VarToStr(M->EditValue()), u"Lf\nin\r\n");
    Events.clear();
    if (Update) M->Lines()->BeginUpdate();
    M->Properties()->SetCharCase(ecUpperCase);
    EXPECT_EQ(M->InnerMemoControl()->Text(), u"LF\nIN\r\n");
    EXPECT_EQ(VarToStr(M->EditValue()), u"LF\nIN\r\n");
    EXPECT_EQ(Events, u"V");
    M->Lines()->Add(u"x");
    if (Update) M->Lines()->EndUpdate();
    EXPECT_EQ(VarToStr(M->EditValue()), u"LF\nIN\r\nX\r\n");
    EXPECT_EQ(Events, u"VV");
    EXPECT_FALSE(M->InnerMemoControl()->HandleAllocated());
  }
  EXPECT_TRUE(Exceptions().Messages.empty());
}

// The case set with a window: the window made anew shows the value in the
// case and the edit value becomes the text shown, with one event, inside a
// lines update too; a case that leaves the text as it was, or the case set
// back, raises none. In edit mode the typed text is converted and the value
// waits for it as before.
TEST_F(cxMemo, CaseSetWithAWindowReachesTheEditValue) {
  struct TRow {
    const char* Name;
    String Lines;
    TEditCharCase Case;
    bool Update, Typed;
    String Shown, Value, Events;
  };
  const String Mixed = u"Mixed Case\r\nsecond Line\r\n";
  const TRow Rows[] = {
      {"upper case", Mixed, ecUpperCase, false, false, u"MIXED CASE\r\nSECOND LINE\r\n",
       u"MIXED CASE\r\nSECOND LINE\r\n", u"V"},
      {"lower case inside a lines update", Mixed, ecLowerCase, true, false, u"mixed case\r\nsecond line\r\n",
       u"mixed case\r\nsecond line\r\n", u"V"},
      {"nothing to convert", u"12\r\n", ecUpperCase, false, false, u"12\r\n", u"12\r\n", u""},
      {"in edit mode", Mixed, ecUpperCase, false, true, u"QMIXED CASE\r\nSECOND LINE\r\n", Mixed, u""},
  };
  for (const TRow& R : Rows) {
    SCOPED_TRACE(R.Name);
    TcxMemo* M = Add(20, 20);
    Settle();
    String Events;
    M->Properties()->OnEditValueChanged = TNotifyEvent::Bind([&](TObject*) { Events += u'V'; });
    M->Lines()->SetText(R.Lines);
    ASSERT_EQ(VarToStr(M->EditValue()), R.Lines);
    if (R.Typed) {
      M->SetSelStart(0);
      SendMessageW(Inner(M), WM_CHAR, u'q', 1);
    }
    Events.clear();
    if (R.Update) M->Lines()->BeginUpdate();
    M->Properties()->SetCharCase(R.Case);
    ASSERT_TRUE(M->InnerMemoControl()->HandleAllocated());
    EXPECT_EQ(M->Lines()->Text(), R.Shown);
    EXPECT_EQ(VarToStr(M->EditValue()), R.Value);
    EXPECT_EQ(Events, R.Events);
    if (!R.Typed) {
      M->Lines()->Add(u"Line");
      if (R.Update) M->Lines()->EndUpdate();
      const String Line = R.Case == ecUpperCase ? u"LINE\r\n" : u"line\r\n";
      EXPECT_EQ(VarToStr(M->EditValue()), R.Shown + Line);
      EXPECT_EQ(Events, R.Events + u"V");
      // Set back, the case converts nothing: the value stays as it is.
      Events.clear();
      M->Properties()->SetCharCase(ecNormal);
      EXPECT_EQ(M->InnerMemoControl()->Text(), R.Shown + Line);
      EXPECT_EQ(VarToStr(M->EditValue()), R.Shown + Line);
      EXPECT_EQ(Events, u"");
    } else {
      EXPECT_EQ(M->InnerMemoControl()->Text(), R.Shown);
    }
    M->Free();
  }
  EXPECT_TRUE(Exceptions().Messages.empty());
}
