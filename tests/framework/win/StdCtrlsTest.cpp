// Standard controls over the system classes, labels, the progress bar,
// menus and actions.
#include "FormsTestSupport.h"
#include "NvTestFiles.h"
#include "NvTestLines.h"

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

namespace {
std::vector<String> MemoHeld(TStrings* L) {
  std::vector<String> R;
  for (Integer I = 0; I < L->Count(); ++I) R.push_back(L->Strings(I));
  return R;
}

// A memo that counts what reaches its window.
class TCountingMemo : public TMemo {
  NV_CLASS(TCountingMemo, TMemo)
 public:
  Integer SetTexts = 0, Replaces = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_SETTEXT) ++SetTexts;
    if (Message.Msg == EM_REPLACESEL) ++Replaces;
    inherited::WndProc(Message);
  }
};

// A list box that counts what reaches its window.
class TCountingListBox : public TListBox {
  NV_CLASS(TCountingListBox, TListBox)
 public:
  Integer Resets = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == LB_RESETCONTENT) ++Resets;
    inherited::WndProc(Message);
  }
};

std::vector<String> BoxHeld(TListBox* L) {
  std::vector<String> R;
  const Integer N = Integer(SendMessageW(L->Handle(), LB_GETCOUNT, 0, 0));
  for (Integer I = 0; I < N; ++I) {
    std::wstring B(size_t(SendMessageW(L->Handle(), LB_GETTEXTLEN, WPARAM(I), 0)) + 1, L'\0');
    SendMessageW(L->Handle(), LB_GETTEXT, WPARAM(I), LPARAM(B.data()));
    B.resize(B.size() - 1);
    R.push_back(String(B.begin(), B.end()));
  }
  return R;
}
}  // namespace

// Every change of one line gives the lines that rewriting the whole text
// gave, with and without the window, word wrap on and off, read-only, with
// a length limit, messages handled between changes or not.
TEST_F(StdCtrlsTest, MemoLineChangesMatchTheWholeTextRewrite) {
  struct TCase {
    bool Window, WordWrap, ReadOnly, Pump;
    Integer MaxLength;
  };
  const TCase Cases[] = {{false, true, false, false, 0}, {true, true, false, false, 0}, {true, false, false, true, 0},
                         {true, true, true, true, 0},    {true, true, false, true, 40},  {false, false, false, false, 0}};
  F->Show();
  Integer Changes = 0;
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "window " << C.Window << " wrap " << C.WordWrap << " read-only " << C.ReadOnly
                                    << " pump " << C.Pump << " limit " << C.MaxLength);
    auto* M = New<TMemo>(C.Window ? static_cast<TComponent*>(F.get()) : nullptr);
    TOwned<TMemo> Loose(C.Window ? nullptr : M);
    if (C.Window) M->SetParent(F.get());
    M->SetBounds(0, 0, 60, 80);  // narrow: long lines wrap
    M->SetWordWrap(C.WordWrap);
    M->SetReadOnly(C.ReadOnly);
    M->SetMaxLength(C.MaxLength);
    M->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
    M->SetText(u"bir\rthe second line is long enough to wrap\n\r\niki");
    ASSERT_EQ(M->HandleAllocated(), C.Window);
    std::vector<String> Model = nv::test::SplitLines(M->Text());
    TStrings* L = M->Lines();
    unsigned Seed = 11;
    for (Integer K = 0; K < 60; ++K) {
      Seed = Seed * 1103515245u + 12345u;
      const Integer N = L->Count();
      const Integer I = N ? Integer((Seed >> 8) % unsigned(N)) : 0;
      const String S = (Seed >> 4) % 6 == 0 ? String() : (Seed >> 4) % 6 == 1 ? u"a\nb" : u"line " + IntToStr(K);
      switch ((Seed >> 16) % 4) {
        case 0: L->Insert(I, S), Model.insert(Model.begin() + I, S); break;
        case 1: L->Add(S), Model.push_back(S); break;
        case 2: if (N) L->SetStrings(I, S), Model[size_t(I)] = S; break;
        default: if (N) L->Delete(I), Model.erase(Model.begin() + I); break;
      }
      Model = nv::test::SplitLines(nv::test::JoinLines(Model));
      if (C.Pump) Application->ProcessMessages();
      ASSERT_EQ(MemoHeld(L), Model) << K;
      ASSERT_EQ(nv::test::SplitLines(M->Text()), Model) << K;
    }
    if (C.Window) {
      EXPECT_FALSE(M->Modified());
      EXPECT_FALSE(M->CanUndo());
      M->Free();
    }
  }
  // Setting the text never reported a change, nor does a line.
  EXPECT_EQ(Changes, 0);
}

TEST_F(StdCtrlsTest, MemoLinesFollowTypingAndKeepTheSelection) {
  auto* M = Add<TCountingMemo>();
  F->Show();
  Integer Changes = 0;
  M->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  M->Lines()->SetText(u"bir\niki\nüç");
  EXPECT_EQ(M->Lines()->Strings(2), u"üç");
  // Typing changes the text behind the kept lines.
  M->SetCaretPos(Point(3, 0));
  SendMessageW(M->Handle(), WM_CHAR, L'x', 0);
  EXPECT_EQ(M->Lines()->Strings(0), u"birx");
  EXPECT_EQ(Changes, 1);
  // A change of one line leaves the selection on the text it was on.
  M->SetSelStart(11);
  M->SetSelLength(2);
  ASSERT_EQ(M->SelText(), u"üç");
  M->Lines()->Insert(0, u"sıfır");
  M->Lines()->Delete(2);
  EXPECT_EQ(M->SelText(), u"üç");
  EXPECT_EQ(M->Text(), u"sıfır\r\nbirx\r\nüç");
  EXPECT_EQ(M->Replaces, 2);
  EXPECT_EQ(Changes, 1);
  // Left alone, the window gets a change once the queue comes to it.
  M->Lines()->Add(u"dört");
  EXPECT_EQ(M->Replaces, 2);
  Application->ProcessMessages();
  EXPECT_EQ(M->Replaces, 3);
  M->Lines()->Delete(3);
  // Many changes before the next message reach the window as one text; so
  // do an update and the whole-list operations.
  M->SetTexts = M->Replaces = 0;
  for (Integer I = 0; I < 20; ++I) M->Lines()->Add(IntToStr(I));
  EXPECT_EQ(M->Lines()->Count(), 23);
  EXPECT_EQ(M->SetTexts, 0);
  EXPECT_EQ(nv::test::SplitLines(M->Text()).size(), 23u);
  EXPECT_EQ(M->SetTexts, 1);
  M->Lines()->BeginUpdate();
  M->Lines()->Delete(0);
  M->Lines()->SetStrings(0, u"bir");
  EXPECT_EQ(M->Lines()->Text().substr(0, 5), u"bir\r\n");
  M->Lines()->EndUpdate();
  EXPECT_EQ(M->SetTexts, 2);
  TOwned<TStringList> Src(New<TStringList>());
  Src->SetText(u"a\nb\nc");
  M->Lines()->Assign(Src.get());
  M->Lines()->AddStrings(Src.get());
  EXPECT_EQ(M->SetTexts, 4);
  EXPECT_EQ(M->Text(), u"a\r\nb\r\nc\r\na\r\nb\r\nc\r\n");
  EXPECT_EQ(M->Replaces, 0);
}

// A form description's lines set the text once at most: without a window
// each line goes into the text as its own stretch.
TEST_F(StdCtrlsTest, MemoLinesFromAFormDescriptionSetTheTextOnce) {
  RegisterClass(TCountingMemo::StaticClass());
  String Text = u"object M: TCountingMemo\n  Lines.Strings = (\n";
  String Want;
  for (Integer I = 0; I < 50; ++I) {
    Text += u"    'sat'#305'r " + IntToStr(I) + u"'" + (I < 49 ? u"\n" : u")\n");
    Want += u"sat\u0131r " + IntToStr(I) + u"\r\n";
  }
  Text += u"end\n";
  TOwned<TComponent> C(ReadComponentText(Text, nullptr));
  auto* M = dynamic_cast<TCountingMemo*>(C.get());
  ASSERT_NE(M, nullptr);
  EXPECT_LE(M->SetTexts, 1);
  EXPECT_EQ(M->Text(), Want);
}

// Items reach the window one change at a time; the whole list again only
// when it is replaced, sorted, or changed inside an update.
TEST_F(StdCtrlsTest, ListBoxItemsReachTheWindowOneChangeAtATime) {
  auto* L = Add<TCountingListBox>();
  F->Show();
  L->Resets = 0;  // the window's own first filling
  TStrings* Items = L->Items();
  auto Check = [&](Integer Resets) {
    std::vector<String> Want;
    for (Integer I = 0; I < Items->Count(); ++I) Want.push_back(Items->Strings(I));
    EXPECT_EQ(BoxHeld(L), Want);
    EXPECT_EQ(L->Resets, Resets);
  };
  TOwned<TStringList> MarkerList(New<TStringList>());
  TObject& Marker = *MarkerList;
  for (Integer I = 0; I < 5; ++I) Items->Add(u"item " + IntToStr(I));
  Items->Insert(1, u"first");
  Items->Delete(3);
  Items->AddObject(u"with object", &Marker);
  Check(0);
  // A changed item keeps its selection and its object.
  L->SetItemIndex(5);
  Items->SetStrings(5, u"renamed");
  EXPECT_EQ(L->ItemIndex(), 5);
  EXPECT_EQ(Items->Objects(5), &Marker);
  Items->SetObjects(0, &Marker);
  Check(0);
  // An update fills the window once at its end, and only when it changed.
  Items->BeginUpdate();
  Items->EndUpdate();
  Check(0);
  Items->BeginUpdate();
  for (Integer I = 0; I < 10; ++I) Items->Add(IntToStr(I));
  Items->Delete(0);
  EXPECT_EQ(BoxHeld(L).size(), 6u);  // not yet
  EXPECT_EQ(L->Resets, 0);
  Items->EndUpdate();
  Check(1);
  // Sorted: items go to their places.
  auto* Sorted = static_cast<TStringList*>(Items);
  Sorted->SetSorted(true);
  Check(2);
  Items->Add(u"aaa");
  Items->Add(u"zzz");
  EXPECT_EQ(Items->Strings(0), u"0");
  Check(2);
  Sorted->SetSorted(false);
  Items->Clear();
  Check(3);
}

// Items appended one by one reach the window together, before its next
// message: an idle window has them, scroll bar included, once messages are
// handled; a change elsewhere in the list comes after them.
TEST_F(StdCtrlsTest, ListBoxItemsAppendedReachTheWindowTogether) {
  auto* L = Add<TCountingListBox>();
  L->SetBounds(0, 0, 120, 80);
  F->Show();
  L->Resets = 0;
  TStrings* Items = L->Items();
  for (Integer I = 0; I < 200; ++I) Items->Add(u"item " + IntToStr(I));
  Application->ProcessMessages();
  SCROLLINFO Info{};
  Info.cbSize = sizeof(Info);
  Info.fMask = SIF_RANGE | SIF_PAGE;
  ASSERT_TRUE(GetScrollInfo(L->Handle(), SB_VERT, &Info));
  EXPECT_EQ(Info.nMax, 199);
  EXPECT_GT(Info.nPage, 0u);
  EXPECT_TRUE(IsWindowVisible(L->Handle()));
  // What it paints: the first items' text on the list's background, each
  // row with dark pixels.
  TOwned<TBitmap> Shot(New<TBitmap>());
  Shot->SetPixelFormat(pf24bit);
  Shot->SetSize(L->ClientWidth(), L->ClientHeight());
  SendMessageW(L->Handle(), WM_PRINTCLIENT, WPARAM(Shot->Canvas()->Handle()), PRF_CLIENT | PRF_ERASEBKGND);
  Shot->SaveToFile(WideToString((nv::test::ArtefactDir("framework") / "listbox-appended.bmp").wstring()));
  const Integer Row = Integer(SendMessageW(L->Handle(), LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(Row, 0);
  for (Integer Y0 = 0; Y0 + Row <= Shot->Height(); Y0 += Row) {
    Integer Dark = 0;
    for (Integer Y = Y0; Y < Y0 + Row; ++Y) {
      const auto* P = static_cast<const Byte*>(Shot->ScanLine(Y));
      for (Integer X = 0; X < Shot->Width(); ++X) Dark += P[3 * X] < 128 && P[3 * X + 1] < 128 && P[3 * X + 2] < 128;
    }
    EXPECT_GT(Dark, 10) << "row at " << Y0;
  }
  for (Integer I = 0; I < 3; ++I) Items->Add(u"more " + IntToStr(I));
  Items->Insert(0, u"first");
  Items->Add(u"last");
  Items->Delete(202);
  std::vector<String> Want;
  for (Integer I = 0; I < Items->Count(); ++I) Want.push_back(Items->Strings(I));
  EXPECT_EQ(BoxHeld(L), Want);
  EXPECT_EQ(L->Resets, 0);
  // A window made again takes every item once, drawn once they are all
  // there; it draws the changes after them, and a hidden one stays hidden.
  Items->Add(u"kept");
  L->RecreateWnd();
  L->HandleNeeded();
  Want.push_back(u"kept");
  EXPECT_EQ(BoxHeld(L), Want);
  Items->Insert(0, u"front");
  ASSERT_TRUE(GetScrollInfo(L->Handle(), SB_VERT, &Info));
  EXPECT_EQ(Info.nMax, Items->Count() - 1);
  EXPECT_TRUE(IsWindowVisible(L->Handle()));
  L->SetVisible(false);
  L->RecreateWnd();
  L->HandleNeeded();
  EXPECT_FALSE(IsWindowVisible(L->Handle()));
}
