// Standard controls over the system classes, labels, the progress bar,
// menus and actions.
#include "FormsTestSupport.h"

using namespace fwtest;

namespace {
class StdCtrlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(40, 40, 400, 300);
  }
  template <class T>
  T* Add(Integer Top = 0) {
    auto* C = New<T>(F.get());
    C->SetParent(F.get());
    C->SetTop(Top);
    return C;
  }
  TOwned<TForm> F;
};
}  // namespace

TEST_F(StdCtrlsTest, EditKeepsTextSelectionAndSettingsAcrossItsWindow) {
  auto* E = Add<TEdit>();
  // Before the window exists.
  E->SetText(u"Kurulum İçin");
  E->SetMaxLength(20);
  E->SetReadOnly(true);
  Integer Changes = 0;
  E->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  F->Show();
  HWND H = E->Handle();
  EXPECT_EQ(E->Text(), u"Kurulum İçin");
  EXPECT_TRUE(GetWindowLongW(H, GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(SendMessageW(H, EM_GETLIMITTEXT, 0, 0), 20);
  EXPECT_EQ(Changes, 0);  // creating the window is no change
  E->SetSelStart(8);
  E->SetSelLength(4);
  EXPECT_EQ(E->SelStart(), 8);
  EXPECT_EQ(E->SelText(), u"İçin");
  E->SetReadOnly(false);
  E->SetSelText(u"için");
  EXPECT_EQ(E->Text(), u"Kurulum için");
  EXPECT_EQ(Changes, 1);
  // Text typed past MaxLength is refused by the window.
  E->SelectAll();
  E->SetSelText(u"0123456789012345678901234");
  EXPECT_EQ(E->Text().size(), 20u);
  // PasswordChar recreates the window and keeps the text.
  E->SetText(u"secret");
  E->SetPasswordChar(u'*');
  EXPECT_NE(E->Handle(), H);
  EXPECT_EQ(SendMessageW(E->Handle(), EM_GETPASSWORDCHAR, 0, 0), u'*');
  EXPECT_EQ(E->Text(), u"secret");
  E->SetCharCase(ecUpperCase);
  EXPECT_TRUE(GetWindowLongW(E->Handle(), GWL_STYLE) & ES_UPPERCASE);
  E->SetTextHint(u"Yol");
  E->Clear();
  EXPECT_EQ(E->Text(), u"");
}

TEST_F(StdCtrlsTest, MemoLinesViewTheText) {
  auto* M = Add<TMemo>();
  M->Lines()->Add(u"bir");
  M->Lines()->Add(u"iki");
  EXPECT_EQ(M->Text(), u"bir\r\niki\r\n");
  F->Show();
  M->Lines()->Insert(1, u"ara");
  EXPECT_EQ(M->Lines()->Count(), 3);
  EXPECT_EQ(M->Lines()->Strings(1), u"ara");
  M->Lines()->Delete(0);
  EXPECT_EQ(M->Text(), u"ara\r\niki\r\n");
  EXPECT_TRUE(GetWindowLongW(M->Handle(), GWL_STYLE) & ES_MULTILINE);
  M->SetCaretPos(Point(2, 1));
  EXPECT_EQ(M->CaretPos(), Point(2, 1));
  // Tab is a dialog key unless WantTabs.
  EXPECT_FALSE(SendMessageW(M->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
  M->SetWantTabs(true);
  EXPECT_TRUE(SendMessageW(M->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
}

TEST_F(StdCtrlsTest, ListBoxMirrorsItsItemsAndOwnerDrawsThroughReflection) {
  auto* L = Add<TListBox>();
  L->Items()->Add(u"a");
  L->Items()->Add(u"b");
  L->SetItemIndex(1);
  F->Show();
  EXPECT_EQ(SendMessageW(L->Handle(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(L->ItemIndex(), 1);
  L->Items()->Insert(0, u"z");
  EXPECT_EQ(SendMessageW(L->Handle(), LB_GETCOUNT, 0, 0), 3);
  wchar_t Buf[8] = {};
  SendMessageW(L->Handle(), LB_GETTEXT, 0, LPARAM(Buf));
  EXPECT_EQ(std::wstring(Buf), L"z");
  Integer Clicks = 0;
  L->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  TRect R = L->ItemRect(2);
  SendMessageW(L->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(R.Left + 2, R.Top + 2));
  SendMessageW(L->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(R.Left + 2, R.Top + 2));
  EXPECT_EQ(L->ItemIndex(), 2);
  EXPECT_GE(Clicks, 1);
  EXPECT_EQ(L->ItemAtPos(Point(R.Left + 2, R.Top + 2), true), 2);
  // Owner drawing goes through CN_DRAWITEM to DrawItem/OnDrawItem.
  std::vector<Integer> Drawn;
  L->OnDrawItem = TDrawItemEvent::Bind([&](TWinControl*, Integer Index, TRect, TOwnerDrawState) { Drawn.push_back(Index); });
  L->SetStyle(lbOwnerDrawFixed);
  L->SetItemHeight(18);
  UpdateWindow(L->Handle());
  std::sort(Drawn.begin(), Drawn.end());
  Drawn.erase(std::unique(Drawn.begin(), Drawn.end()), Drawn.end());
  EXPECT_EQ(Drawn, (std::vector<Integer>{0, 1, 2}));
  EXPECT_EQ(L->ItemRect(1).Top, 18);
  EXPECT_EQ(L->Items()->Count(), 3);
}

TEST_F(StdCtrlsTest, CheckBoxesAndRadioButtonsKeepTheirStateAndClick) {
  auto* C = Add<TCheckBox>();
  Integer Clicks = 0;
  C->OnClick = TNotifyEvent::Bind([&](TObject*) { ++Clicks; });
  C->SetChecked(true);
  EXPECT_EQ(Clicks, 1);
  F->Show();
  EXPECT_EQ(SendMessageW(C->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(C->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(C->Checked());
  EXPECT_EQ(Clicks, 2);
  C->SetAllowGrayed(true);
  SendMessageW(C->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(C->State(), cbGrayed);

  auto* R1 = Add<TRadioButton>(30);
  auto* R2 = Add<TRadioButton>(50);
  R1->SetChecked(true);
  SendMessageW(R2->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(R2->Checked());
  EXPECT_FALSE(R1->Checked());
  EXPECT_EQ(SendMessageW(R1->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(StdCtrlsTest, ProgressBarKeepsRangeAndPositionAndGoesMarquee) {
  auto* P = Add<TProgressBar>();
  P->SetPosition(150);
  EXPECT_EQ(P->Position(), 100);
  P->SetMax(200);
  P->SetPosition(150);
  F->Show();
  HWND H = P->Handle();
  EXPECT_EQ(WindowClassOf(H), u"TProgressBar");
  EXPECT_EQ(SendMessageW(H, PBM_GETPOS, 0, 0), 150);
  EXPECT_EQ(SendMessageW(H, PBM_GETRANGE, FALSE, 0), 200);
  P->StepBy(-200);
  EXPECT_EQ(P->Position(), 0);
  P->SetSmooth(true);
  EXPECT_TRUE(GetWindowLongW(P->Handle(), GWL_STYLE) & PBS_SMOOTH);
  EXPECT_EQ(P->Position(), 0);
  P->SetStyle(pbstMarquee);
  P->SetMarqueeInterval(30);
  EXPECT_TRUE(GetWindowLongW(P->Handle(), GWL_STYLE) & PBS_MARQUEE);
}

TEST_F(StdCtrlsTest, LabelSizesToItsTextAndShowsNoNameWithoutCaption) {
  auto* L = Add<TLabel>();
  L->SetName(u"Label7");
  EXPECT_EQ(L->Caption(), u"Label7");  // a fresh control takes its name
  L->SetCaption(u"Kurulum Başarıyla Tamamlandı");
  Integer W = L->Width();
  EXPECT_GT(W, 100);
  L->SetCaption(u"Tamam");
  EXPECT_LT(L->Width(), W);
  L->SetName(u"Other");
  EXPECT_EQ(L->Caption(), u"Tamam");
  // Loaded from a description without a caption, it stays empty.
  auto* Read = static_cast<TLabel*>(ReadComponentText(u"object Label2: TLabel\n  Left = 3\nend\n", nullptr));
  EXPECT_EQ(Read->Caption(), u"");
  Read->Free();
}

TEST_F(StdCtrlsTest, MenusBuildSystemMenusAndDispatchCommandsAndShortCuts) {
  auto* Menu = New<TPopupMenu>(F.get());
  std::vector<std::string> Clicked;
  auto Item = [&](const String& Caption, TShortCut Sc = 0) {
    std::string N = Narrow(Caption);
    TMenuItem* I = NewItem(Caption, Sc, false, true, TNotifyEvent::Bind([&Clicked, N](TObject*) { Clicked.push_back(N); }));
    Menu->Items()->Add(I);
    return I;
  };
  TMenuItem* Cut = Item(u"Kes", ShortCut(u'X', {ssCtrl}));
  Menu->Items()->Add(NewLine());
  TMenuItem* Paste = Item(u"Yapıştır");
  Paste->SetEnabled(false);
  TMenuItem* Load = Item(u"Yükle");
  HMENU H = Menu->Handle();
  ASSERT_EQ(GetMenuItemCount(H), 4);
  wchar_t Buf[64] = {};
  GetMenuStringW(H, 0, Buf, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(Buf), L"Kes\tCtrl+X");
  EXPECT_TRUE(GetMenuState(H, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(H, 2, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(Menu->DispatchCommand(Load->Command()));
  EXPECT_FALSE(Menu->DispatchCommand(0));
  // Short cuts come through the focused control's key pre-processing.
  auto* E = Add<TEdit>();
  E->SetPopupMenu(Menu);
  F->Show();
  E->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return E->Focused(); }));
  SetKeyDown(VK_CONTROL, true);
  PostMessageW(E->Handle(), WM_KEYDOWN, u'X', 1);
  Pump();
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Yükle", "Kes"}));
  // A change rebuilds the system menu.
  Cut->SetChecked(true);
  EXPECT_TRUE(GetMenuState(Menu->Handle(), 0, MF_BYPOSITION) & MF_CHECKED);
  // Popup runs the menu; the key presses walk past the separator and the
  // disabled item to the last one.
  Clicked.clear();
  TOwned<TTimer> T(New<TTimer>(nullptr));
  T->SetInterval(50);
  T->SetOnTimer(TNotifyEvent::Bind([&](TObject* S) {
    static_cast<TTimer*>(S)->SetEnabled(false);
    HWND Owner = Menu->WindowHandle();
    for (int I = 0; I < 3; ++I) PostMessageW(Owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(Owner, WM_KEYDOWN, VK_RETURN, 0);
  }));
  Menu->Popup(60, 60);
  EXPECT_EQ(Clicked, (std::vector<std::string>{"Yükle"}));
  EXPECT_EQ(Menu->WindowHandle(), nullptr);
  // Freeing the menu clears the control's reference.
  Menu->Free();
  EXPECT_EQ(E->PopupMenu(), nullptr);
}

TEST_F(StdCtrlsTest, ActionsDriveTheirControls) {
  auto* List = New<TActionList>(F.get());
  auto* A = New<TAction>(F.get());
  A->SetActionList(List);
  A->SetCaption(u"&Kaydet");
  A->SetHint(u"Kaydeder");
  Integer Runs = 0;
  A->OnExecute = TNotifyEvent::Bind([&](TObject*) { ++Runs; });
  auto* B = Add<TButton>();
  B->SetAction(A);
  EXPECT_EQ(B->Caption(), u"&Kaydet");
  EXPECT_EQ(B->Hint(), u"Kaydeder");
  A->SetEnabled(false);
  EXPECT_FALSE(B->Enabled());
  A->SetEnabled(true);
  A->SetCaption(u"Sakla");
  EXPECT_EQ(B->Caption(), u"Sakla");
  F->Show();
  SendMessageW(B->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Runs, 1);
  // The control took the action's OnExecute as its OnClick, and keeps it.
  A->Free();
  EXPECT_EQ(B->Action(), nullptr);
  SendMessageW(B->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Runs, 2);
}

TEST_F(StdCtrlsTest, TheFolderDialogAnswersFalseWhenCancelled) {
  Application->Initialize();
  TOwned<TFileOpenDialog> D(New<TFileOpenDialog>(nullptr));
  D->SetOptions({fdoPickFolders});
  // Cancel the dialog as soon as it shows up.
  TOwned<TTimer> T(New<TTimer>(nullptr));
  T->SetInterval(100);
  Integer Tries = 0;
  T->SetOnTimer(TNotifyEvent::Bind([&](TObject*) {
    ++Tries;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND W, LPARAM) -> BOOL {
          wchar_t Cls[32] = {};
          GetClassNameW(W, Cls, 32);
          if (std::wstring(Cls) == L"#32770" && IsWindowVisible(W)) PostMessageW(W, WM_COMMAND, IDCANCEL, 0);
          return TRUE;
        },
        0);
  }));
  EXPECT_FALSE(D->Execute());
  EXPECT_GE(Tries, 1);
  EXPECT_EQ(D->FileName(), u"");
}
