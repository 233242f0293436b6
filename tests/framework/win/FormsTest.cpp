// Forms from stored descriptions, placement, keyboard navigation and
// accelerators, focus messages, modal forms and message dialogs, shutdown
// while a handler pumps messages, and no leaked windows or GDI objects.
#include "FormsTestSupport.h"
#include "NvGdiObjects.h"

using namespace fwtest;

namespace {
// The class is declared ahead of its definition because the global pointer comes first and Loaded,
// inside the class, compares itself with that pointer.
class TTestForm1;
TTestForm1* TestForm1 = nullptr;

// The form the tests load from text. Its handlers do nothing but append to Events, so a test can
// compare the whole sequence of calls with an expected list, and an extra or misplaced call shows
// up as a difference.
class TTestForm1 : public TForm {
  NV_CLASS(TTestForm1, TForm)
 public:
  TPanel* Panel1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TEdit* Edit1 = nullptr;
  TLabel* Label1 = nullptr;
  // Calls in the order they happened. Tests clear it before a step, so that focus changes made
  // while preparing the step don't count.
  std::vector<std::string> Events;
  // Records whether the global pointer already held this form when Loaded ran, which matters to
  // code that uses the global during loading.
  bool ReferenceSetWhileLoading = false;

  void FormCreate(TObject*) { Events.push_back("create"); }
  void Button1Click(TObject*) { Events.push_back("click1"); }
  void Button2Click(TObject*) { Events.push_back("click2"); }
  // The cast needs a Sender that is a component. The description connects this handler to the
  // panel, the edit and the two buttons only.
  void Enter(TObject* Sender) { Events.push_back("enter " + Narrow(static_cast<TComponent*>(Sender)->Name())); }
  void Exit(TObject* Sender) { Events.push_back("exit " + Narrow(static_cast<TComponent*>(Sender)->Name())); }

  // The names given here must match the object names and the event values in TestForm1Text, since
  // the text refers to fields and handlers by name alone.
  static void Published(TPropertyTable& P) {
    P.Property(u"Panel1", &TTestForm1::Panel1, &TTestForm1::Panel1).Stored(false);
    P.Property(u"Button1", &TTestForm1::Button1, &TTestForm1::Button1).Stored(false);
    P.Property(u"Button2", &TTestForm1::Button2, &TTestForm1::Button2).Stored(false);
    P.Property(u"Edit1", &TTestForm1::Edit1, &TTestForm1::Edit1).Stored(false);
    P.Property(u"Label1", &TTestForm1::Label1, &TTestForm1::Label1).Stored(false);
    P.Method(u"FormCreate", &TTestForm1::FormCreate);
    P.Method(u"Button1Click", &TTestForm1::Button1Click);
    P.Method(u"Button2Click", &TTestForm1::Button2Click);
    P.Method(u"Enter", &TTestForm1::Enter);
    P.Method(u"Exit", &TTestForm1::Exit);
  }

 protected:
  // The inherited call comes first, so the form's own loading is finished before the state is
  // recorded. The test expects "loaded" ahead of "create", so OnCreate must fire after this.
  void Loaded() override {
    inherited::Loaded();
    ReferenceSetWhileLoading = TestForm1 == this;
    Events.push_back("loaded");
  }
};

// Edit1 is listed before Button1 but has TabOrder 1 against Button1's 0, so the stored orders
// differ from the order of creation. Character 304 is the dotted capital I, which makes Button1's
// caption "&İleri". Changing sizes, captions or tab orders here breaks the numbers expected in the
// tests.
const char* const TestForm1Text = R"(object TestForm1: TTestForm1
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'NORVEL PM - Setup'
  ClientHeight = 284
  ClientWidth = 533
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 150
    TabOrder = 1
    OnEnter = Enter
    OnExit = Exit
    object Edit1: TEdit
      Left = 10
      Top = 10
      Width = 121
      Height = 21
      TabOrder = 1
      Text = 'C:\Zelvor\'
      OnEnter = Enter
      OnExit = Exit
    end
    object Button1: TButton
      Left = 10
      Top = 50
      Width = 75
      Height = 25
      Caption = '&'#304'leri'
      TabOrder = 0
      OnClick = Button1Click
      OnEnter = Enter
      OnExit = Exit
    end
    object Label1: TLabel
      Left = 150
      Top = 10
      Caption = 'Kurulum Yolu : '
      FocusControl = Edit1
    end
  end
  object Button2: TButton
    Left = 400
    Top = 240
    Width = 75
    Height = 25
    Caption = 'C&ancel'
    TabOrder = 0
    OnClick = Button2Click
    OnEnter = Enter
    OnExit = Exit
  end
end
)";

// Nothing is put into Descriptions for this class, so the resource finder returns null for it and
// its construction has to fail.
class TNoDescription : public TForm {
  NV_CLASS(TNoDescription, TForm)
};

class FormsTest : public WindowTest {
 protected:
  // The base SetUp has to run first, because it starts the framework and installs the finder that
  // reads Descriptions. The key is in upper case since the map lookup is exact. Repeating the
  // assignment for each test just overwrites the same text.
  void SetUp() override {
    WindowTest::SetUp();
    RegisterClass(TTestForm1::StaticClass());
    Descriptions()[u"TTESTFORM1"] = TestForm1Text;
    // Keep the real pointer away from the test windows.
    SetCursorPos(1010, 750);
  }
  // Runs after a failed ASSERT too, so a form left behind is freed and the global is null again
  // for the next CreateForm. Shift is released because the keyboard state belongs to the thread
  // and would carry over if a test stopped while it was held down.
  void TearDown() override {
    if (TestForm1) FreeAndNil(TestForm1);
    SetKeyDown(VK_SHIFT, false);
  }
  HWND Focus() { return GetFocus(); }
};

TEST_F(FormsTest, CreateFormLoadsTheDescriptionWithNestedControlsAndEvents) {
  Application->CreateForm(ClassOf<TTestForm1>(), TestForm1);
  TTestForm1* F = TestForm1;
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(F->ReferenceSetWhileLoading);
  // Exact comparison: OnCreate fires once, after loading, and nothing else has been logged yet.
  EXPECT_EQ(F->Events, (std::vector<std::string>{"loaded", "create"}));
  EXPECT_EQ(Application->MainForm(), F);
  EXPECT_EQ(F->Owner(), Application);
  ASSERT_NE(F->Button1, nullptr);
  // Parent and owner differ: the panel contains the button on screen, while the form owns every
  // component named in its description.
  EXPECT_EQ(F->Button1->Parent(), F->Panel1);
  EXPECT_EQ(F->Button1->Owner(), F);
  // The description holds single backslashes, as its string format has no backslash escapes; only
  // the C++ literal doubles them.
  EXPECT_EQ(F->Edit1->Text(), u"C:\\Zelvor\\");
  EXPECT_EQ(F->Button1->Caption(), u"&İleri");
  EXPECT_EQ(F->Label1->Caption(), u"Kurulum Yolu : ");
  EXPECT_EQ(F->Label1->FocusControl(), F->Edit1);
  EXPECT_EQ(F->Panel1->ControlCount(), 3);
  // Stored tab orders refer to the final set of siblings.
  EXPECT_EQ(F->Button1->TabOrder(), 0);
  EXPECT_EQ(F->Edit1->TabOrder(), 1);
  EXPECT_EQ(F->Button2->TabOrder(), 0);
  EXPECT_EQ(F->Panel1->TabOrder(), 1);
  // Children take the form's font unless they set their own.
  EXPECT_EQ(F->Edit1->Font()->Name(), u"Tahoma");
  EXPECT_TRUE(F->Edit1->ParentFont());
  // Everything checked so far works without a window. The handle comes into being only when the
  // form is shown below.
  EXPECT_FALSE(F->HandleAllocated());

  F->Show();
  EXPECT_EQ(WindowClassOf(F->Handle()), u"TTestForm1");
  // Sent rather than posted, so the click handler has run by the time the call returns and no
  // pumping is needed. Only the last event is checked, because showing the form may log focus
  // events first.
  SendMessageW(F->Button1->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(F->Events.back(), "click1");

  // A missing description is an error naming the class.
  try {
    New<TNoDescription>(Application);
    FAIL() << "no exception";
  } catch (EResNotFound& E) {
    EXPECT_EQ(E.Message(), u"Resource TNoDescription not found");
  }
}

TEST_F(FormsTest, ABorderlessScreenCentredFormShowsCentredOnTheWorkArea) {
  // The pointer position set in SetUp and the placement here both assume this screen size, so a
  // different desktop stops the test at once.
  ASSERT_EQ(Screen->Width(), 1024);
  ASSERT_EQ(Screen->Height(), 768);
  Application->CreateForm(ClassOf<TTestForm1>(), TestForm1);
  TestForm1->Show();
  HWND H = TestForm1->Handle();
  // Of the masked bits only WS_POPUP may remain, which rules out a caption and a sizing frame.
  EXPECT_EQ(GetWindowLongW(H, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), LONG(WS_POPUP));
  RECT R{};
  GetWindowRect(H, &R);
  TRect Work = Screen->WorkAreaRect();
  // With no border the window is exactly as large as the stored client area, 533 by 284.
  EXPECT_EQ(R.right - R.left, 533);
  EXPECT_EQ(R.bottom - R.top, 284);
  // The division truncates. If the work area filled the 1024 by 768 screen, left would be (1024 -
  // 533) / 2 = 245 and top (768 - 284) / 2 = 242.
  EXPECT_EQ(R.left, Work.Left + (RectWidth(Work) - 533) / 2);
  EXPECT_EQ(R.top, Work.Top + (RectHeight(Work) - 284) / 2);
  EXPECT_EQ(TestForm1->Left(), R.left);
  EXPECT_EQ(TestForm1->ClientWidth(), 533);
  EXPECT_EQ(TestForm1->ClientHeight(), 284);
}

TEST_F(FormsTest, TabArrowsAndAcceleratorsMoveFocusAndClick) {
  Application->CreateForm(ClassOf<TTestForm1>(), TestForm1);
  TTestForm1* F = TestForm1;
  F->Show();
  SetForegroundWindow(F->Handle());
  // Focus is put on a known control and the resulting events are dropped, so the key presses below
  // start from a fixed state.
  F->Button2->SetFocus();
  Pump();
  ASSERT_EQ(Focus(), F->Button2->Handle());
  EXPECT_EQ(F->ActiveControl(), F->Button2);
  F->Events.clear();

  // Tab order: Button2, (Panel1 has no tab stop), Button1, Edit1.
  PostKey(F->Button2->Handle(), VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Button1->Handle(); }));
  // Focus crosses into the panel, so the panel gets its own enter event, before the control inside
  // it.
  EXPECT_EQ(F->Events, (std::vector<std::string>{"exit Button2", "enter Panel1", "enter Button1"}));
  F->Events.clear();
  PostKey(F->Button1->Handle(), VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Edit1->Handle(); }));
  // Both controls are inside Panel1, so the panel neither loses nor gains the focus and logs
  // nothing.
  EXPECT_EQ(F->Events, (std::vector<std::string>{"exit Button1", "enter Edit1"}));
  F->Events.clear();
  PostKey(F->Edit1->Handle(), VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Button2->Handle(); }));
  // Leaving runs from the inside out: first the edit, then its panel, and only then is the new
  // control entered.
  EXPECT_EQ(F->Events, (std::vector<std::string>{"exit Edit1", "exit Panel1", "enter Button2"}));
  // A posted key doesn't change the thread's key state, so Shift is set by hand. It must stay down
  // until the focus has moved, since the state is read while the Tab is being processed.
  SetKeyDown(VK_SHIFT, true);
  PostKey(F->Button2->Handle(), VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Edit1->Handle(); }));
  SetKeyDown(VK_SHIFT, false);

  // Arrows move among the siblings of the active control only.
  F->Button1->SetFocus();
  // Down moves from Button1 to Edit1, the next sibling that can take the focus. The label can't,
  // and Button2 is outside the panel.
  PostKey(F->Button1->Handle(), VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Edit1->Handle(); }));

  // Accelerators: a character the focused button does not want, and Alt+key.
  F->Button2->SetFocus();
  // Cleared after SetFocus, which logs exit and enter events of its own.
  F->Events.clear();
  PostMessageW(F->Button2->Handle(), WM_CHAR, u'i', 1);
  ASSERT_TRUE(PumpUntil([&] { return !F->Events.empty(); }));
  EXPECT_EQ(F->Events, (std::vector<std::string>{"click1"}));
  F->Events.clear();
  PostMessageW(F->Button2->Handle(), WM_SYSCHAR, u'A', 1 | (1 << 29));
  PostMessageW(F->Button2->Handle(), WM_SYSCHAR, u'I', 1 | (1 << 29));
  ASSERT_TRUE(PumpUntil([&] { return F->Events.size() >= 2; }));
  EXPECT_EQ(F->Events, (std::vector<std::string>{"click2", "click1"}));
  // A label's accelerator focuses its FocusControl.
  F->Label1->SetCaption(u"&Yol");
  PostMessageW(F->Button2->Handle(), WM_SYSCHAR, u'y', 1 | (1 << 29));
  ASSERT_TRUE(PumpUntil([&] { return Focus() == F->Edit1->Handle(); }));

  // Enter clicks the default button, Esc the cancel button.
  F->Button2->SetDefault(true);
  F->Events.clear();
  PostKey(F->Edit1->Handle(), VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !F->Events.empty(); }));
  EXPECT_EQ(F->Events, (std::vector<std::string>{"click2"}));
  // The focus is on an edit, so the button marked as default is the active one.
  EXPECT_TRUE(F->Button2->Active());
  F->Button1->SetCancel(true);
  F->Events.clear();
  PostKey(F->Edit1->Handle(), VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !F->Events.empty(); }));
  EXPECT_EQ(F->Events, (std::vector<std::string>{"click1"}));
  // The focused button looks like the default one; the default button does
  // again when focus leaves the buttons.
  F->Button1->SetFocus();
  Pump();
  EXPECT_TRUE(F->Button1->Active());
  EXPECT_FALSE(F->Button2->Active());
  // The low four bits of a button's style hold its type, so the other style bits are masked off
  // before comparing.
  EXPECT_EQ(GetWindowLongW(F->Button1->Handle(), GWL_STYLE) & 0xF, LONG(BS_DEFPUSHBUTTON));
  F->Edit1->SetFocus();
  Pump();
  EXPECT_TRUE(F->Button2->Active());
  EXPECT_FALSE(F->Button1->Active());
}

TEST_F(FormsTest, FocusRulesAndKeyPreview) {
  // The holder frees the form at the end of the test, and the two edits go with it because the
  // form owns them.
  TOwned<TForm> F(New<TForm>(Application));
  auto* A = New<TEdit>(F.get());
  A->SetParent(F.get());
  auto* B = New<TEdit>(F.get());
  B->SetParent(F.get());
  B->SetTop(30);
  B->SetEnabled(false);
  try {
    B->SetFocus();
    FAIL() << "no exception";
  } catch (EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Cannot focus a disabled or invisible window");
  }
  EXPECT_FALSE(B->CanFocus());
  B->SetEnabled(true);
  // Set before the form shows: it gets the focus on activation.
  F->SetActiveControl(B);
  F->Show();
  ASSERT_TRUE(PumpUntil([&] { return B->Focused(); }));
  // The form sees keys first with KeyPreview, and a zeroed key goes no further.
  std::vector<std::string> Keys;
  F->SetKeyPreview(true);
  // Key is passed by reference, so writing 0 changes what the later handlers see.
  F->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) {
    Keys.push_back("form " + std::to_string(Key));
    if (Key == VK_F2) Key = 0;
  });
  B->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { Keys.push_back("edit " + std::to_string(Key)); });
  PostKey(B->Handle(), VK_F3);
  PostKey(B->Handle(), VK_F2);
  // Three entries are expected from two presses: F3 (114) goes to the form and then the edit, F2
  // (113) stops at the form. The extra Pump gives a wrongly forwarded F2 time to appear in the
  // list.
  ASSERT_TRUE(PumpUntil([&] { return Keys.size() >= 3; }));
  Pump();
  EXPECT_EQ(Keys, (std::vector<std::string>{"form 114", "edit 114", "form 113"}));
  // Hiding the focused control moves the active control away.
  B->Hide();
  EXPECT_NE(F->ActiveControl(), B);
}

TEST_F(FormsTest, OnShowAndOnHideCannotChangeVisibleAndAThrowingHandlerUnlocksIt) {
  TOwned<TForm> F(New<TForm>(Application));
  std::vector<std::string> Refused;
  // Only the expected message is recorded. Another EInvalidOperation is swallowed without an
  // entry, so the comparison of Refused below fails.
  auto TryToggle = [&](const char* Where, bool Show) {
    try {
      Show ? F->Show() : F->Hide();
    } catch (EInvalidOperation& E) {
      if (E.Message() == u"Cannot change Visible in OnShow or OnHide") Refused.push_back(Where);
    }
  };
  F->OnShow = TNotifyEvent::Bind([&](TObject*) { TryToggle("show", false); });
  F->OnHide = TNotifyEvent::Bind([&](TObject*) { TryToggle("hide", true); });
  F->Show();
  EXPECT_TRUE(F->Visible());
  F->Hide();
  EXPECT_FALSE(F->Visible());
  EXPECT_EQ(Refused, (std::vector<std::string>{"show", "hide"}));

  // The exception travels out of Show to the caller. If it left the lock on Visible in place, the
  // Hide below would throw as well.
  F->OnShow = TNotifyEvent::Bind([&](TObject*) { throw EInvalidOperation(u"from OnShow"); });
  F->OnHide = nullptr;
  EXPECT_THROW(F->Show(), EInvalidOperation);
  F->OnShow = nullptr;
  F->Hide();
  EXPECT_FALSE(F->Visible());
}

TEST_F(FormsTest, TheFormIconReachesItsWindowInBothSizes) {
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBorderStyle(bsSingle);
  // LoadIconW returns a shared system icon that must not be destroyed, so the form is given a
  // copy.
  F->Icon()->SetHandle(CopyIcon(LoadIconW(nullptr, IDI_HAND)));
  F->Show();
  // Returns the width of the icon the window reports, or 0 when it has none. A monochrome icon has
  // no colour bitmap, so the mask is measured then. GetIconInfo creates both bitmaps for the
  // caller, who must delete them, while the icon itself stays with the window.
  auto Size = [&](WPARAM Kind) {
    ICONINFO Info{};
    HICON H = HICON(SendMessageW(F->Handle(), WM_GETICON, Kind, 0));
    if (!H || !GetIconInfo(H, &Info)) return 0;
    BITMAP B{};
    GetObjectW(Info.hbmColor ? Info.hbmColor : Info.hbmMask, sizeof B, &B);
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
    return int(B.bmWidth);
  };
  EXPECT_EQ(Size(ICON_BIG), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(Size(ICON_SMALL), GetSystemMetrics(SM_CXSMICON));
}

TEST_F(FormsTest, AModalFormReturnsTheModalResultOfAPostedClick) {
  TOwned<TForm> Owner(New<TForm>(Application));
  Owner->Show();
  TOwned<TForm> D(New<TForm>(Application));
  D->SetBorderStyle(bsDialog);
  auto* Ok = New<TButton>(D.get());
  Ok->SetParent(D.get());
  Ok->SetModalResult(mrOk);
  bool OwnerDisabledMeanwhile = false;
  Integer Queries = 0;
  // The click posted from OnShow leads to query 1, which is refused and posts another click; query
  // 2 is accepted. Hence Queries ends at 2.
  D->OnCloseQuery = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) {
    OwnerDisabledMeanwhile = !IsWindowEnabled(Owner->Handle());
    // The first close is refused: the loop goes on until the next click.
    CanClose = ++Queries > 1;
    if (!CanClose) PostMessageW(Ok->Handle(), BM_CLICK, 0, 0);
  });
  // ShowModal doesn't return until the form closes, so the click has to be queued before its loop
  // starts.
  D->OnShow = TNotifyEvent::Bind([&](TObject*) { PostMessageW(Ok->Handle(), BM_CLICK, 0, 0); });
  EXPECT_EQ(D->ShowModal(), mrOk);
  EXPECT_EQ(Queries, 2);
  EXPECT_TRUE(OwnerDisabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(Owner->Handle()));
  EXPECT_FALSE(D->Visible());
  EXPECT_FALSE(D->FormState().Contains(fsModal));
  EXPECT_EQ(Application->ModalLevel(), 0);
  // A visible form cannot go modal.
  Owner->Show();
  EXPECT_THROW(Owner->ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, MessageDialogHasItsComponentsInKindOrderAndAnswersKeys) {
  // Cancel is requested first, although OK is expected first among the components.
  TOwned<TForm> D(CreateMessageDialog(u"Emin misiniz?", mtError, {mbCancel, mbOK}));
  EXPECT_TRUE(D->Is<TMessageForm>());
  EXPECT_EQ(D->Caption(), u"Error");
  ASSERT_EQ(D->ComponentCount(), 4);
  EXPECT_TRUE(D->Components(0)->Is<TImage>());
  EXPECT_TRUE(D->Components(1)->Is<TLabel>());
  auto* Ok = dynamic_cast<TButton*>(D->Components(2));
  auto* Cancel = dynamic_cast<TButton*>(D->Components(3));
  ASSERT_TRUE(Ok && Cancel);
  EXPECT_EQ(Ok->Caption(), u"OK");
  EXPECT_EQ(Cancel->Caption(), u"Cancel");
  EXPECT_TRUE(Ok->Default());
  EXPECT_TRUE(Cancel->Cancel());
  EXPECT_EQ(Ok->ModalResult(), mrOk);
  EXPECT_EQ(Cancel->ModalResult(), mrCancel);
  EXPECT_EQ(static_cast<TLabel*>(D->Components(1))->Caption(), u"Emin misiniz?");
  EXPECT_FALSE(static_cast<TImage*>(D->Components(0))->Picture()->Graphic()->Empty());
  // What the installer does before showing it.
  D->SetFormStyle(fsStayOnTop);
  Ok->SetCaption(u"Tamam");
  Cancel->SetCaption(u"İptal");
  D->SetCaption(u"NORVEL PM - Setup");
  // Esc goes to the OK button, which has the focus, and must still end the dialog through Cancel.
  D->OnShow = TNotifyEvent::Bind([&](TObject*) { PostKey(Ok->Handle(), VK_ESCAPE); });
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(WindowClassOf(D->Handle()), u"TMessageForm");
  EXPECT_TRUE(GetWindowLongW(D->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  D->OnShow = TNotifyEvent::Bind([&](TObject*) { PostKey(Ok->Handle(), VK_RETURN); });
  EXPECT_EQ(D->ShowModal(), mrOk);
  // Buttons come in kind order whatever the request.
  TOwned<TForm> D2(CreateMessageDialog(u"?", mtConfirmation, {mbNo, mbYes, mbHelp}));
  std::vector<String> Names;
  for (Integer I = 0; I < D2->ComponentCount(); ++I)
    if (D2->Components(I)->Is<TButton>()) Names.push_back(D2->Components(I)->Name());
  EXPECT_EQ(Names, (std::vector<String>{u"Yes", u"No", u"Help"}));
  // The request has no Cancel button, so No takes over its role.
  EXPECT_TRUE(static_cast<TButton*>(D2->FindComponent(u"No"))->Cancel());
}

// Run in a process of its own (termination is for good), started by the
// test below; it leaves a marker file when everything held.
TEST(FormsChildProcess, DISABLED_CloseMainFormWhilePumping) {
  Start();
  RegisterClass(TTestForm1::StaticClass());
  Descriptions()[u"TTESTFORM1"] = TestForm1Text;
  Application->CreateForm(ClassOf<TTestForm1>(), TestForm1);
  TTestForm1* F = TestForm1;
  bool SawTerminated = false, FormAlive = false;
  TModalResult NestedModal = mrNone;
  // Replaces the stored Button1Click. The handler pumps messages itself and posts WM_CLOSE on its
  // fourth pass, so the main form is closed while one of its own handlers is still on the stack.
  // The limit of 2000 passes keeps a missed termination from hanging the process.
  F->Button1->OnClick = TNotifyEvent::Bind([&](TObject*) {
    for (int I = 0; I < 2000 && !Application->Terminated(); ++I) {
      if (I == 3) PostMessageW(F->Handle(), WM_CLOSE, 0, 0);
      Application->ProcessMessages();
      Sleep(1);
    }
    SawTerminated = Application->Terminated();
    // A modal form opened now ends at once with mrCancel.
    TOwned<TForm> D(New<TForm>(Application));
    NestedModal = D->ShowModal();
    // Reading the caption after termination shows that the form outlives the handler running on
    // it.
    FormAlive = F->Caption() == u"NORVEL PM - Setup";
  });
  F->OnShow = TNotifyEvent::Bind([&](TObject*) { PostMessageW(F->Button1->Handle(), BM_CLICK, 0, 0); });
  Application->Run();
  ASSERT_TRUE(SawTerminated);
  ASSERT_EQ(NestedModal, mrCancel);
  ASSERT_TRUE(FormAlive);
  ASSERT_EQ(Application->MainForm(), F);
  ASSERT_TRUE(Exceptions().Messages.empty());
  // Shutdown frees the still-open main form.
  StopFramework();
  TestForm1 = nullptr;
  String Marker = GetEnv(u"NV_CHILD_MARKER");
  ASSERT_FALSE(Marker.empty());
  TOwned<TFileStream> Done(New<TFileStream>(Marker, Word(fmCreate)));
}

TEST_F(FormsTest, ClosingTheMainFormWhileAHandlerPumpsEndsRunCleanly) {
  wchar_t Exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, Exe, MAX_PATH);
  String Marker = IncludeTrailingPathDelimiter(GetTempDir()) + u"nv-close-while-pumping.ok";
  // A marker left by an earlier run would pass for success.
  RemoveFile(Marker);
  std::wstring MarkerW(Marker.begin(), Marker.end());
  // The child inherits this environment, because CreateProcessW gets no environment block of its
  // own.
  SetEnvironmentVariableW(L"NV_CHILD_MARKER", MarkerW.c_str());
  // The child runs its one test whatever shard this process is.
  SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", nullptr);
  SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", nullptr);
  SetEnvironmentVariableW(L"GTEST_SHARD_STATUS_FILE", nullptr);
  std::wstring Cmd = L"\"" + std::wstring(Exe) +
                     L"\" --gtest_also_run_disabled_tests --gtest_filter=FormsChildProcess.DISABLED_CloseMainFormWhilePumping";
  STARTUPINFOW SI{};
  SI.cb = sizeof SI;
  PROCESS_INFORMATION PI{};
  // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
  // constant.
  ASSERT_TRUE(CreateProcessW(nullptr, Cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &SI, &PI));
  // A child still running after 90 seconds fails this check, and its exit code isn't 0 either, so
  // the check below fails too.
  EXPECT_EQ(WaitForSingleObject(PI.hProcess, 90000), WAIT_OBJECT_0);
  DWORD Code = 1;
  GetExitCodeProcess(PI.hProcess, &Code);
  CloseHandle(PI.hThread);
  CloseHandle(PI.hProcess);
  EXPECT_EQ(Code, 0u);
  // An exit code of 0 alone could also mean that no test ran. The marker shows that the child
  // reached its last line.
  EXPECT_TRUE(FileExists(Marker));
  RemoveFile(Marker);
}

TEST_F(FormsTest, CreateAndDestroyCyclesLeakNoWindowsOrGdiObjects) {
  // One round covers the ways handles come and go: a shown form, a recreated button window, a
  // measuring canvas and a modal dialog closed by a posted WM_CLOSE. Pumping after each part lets
  // delayed clean-up happen before anything is counted.
  auto Cycle = [] {
    Application->CreateForm(ClassOf<TTestForm1>(), TestForm1);
    TestForm1->Show();
    TestForm1->Edit1->SetFocus();
    UpdateWindow(TestForm1->Handle());
    TestForm1->Button1->RecreateWnd();
    TestForm1->Panel1->Canvas()->TextWidth(u"measure");
    TOwned<TForm> D(CreateMessageDialog(u"Emin misiniz?", mtError, {mbOK, mbCancel}));
    D->OnShow = TNotifyEvent::Bind([&](TObject*) { PostMessageW(D->Handle(), WM_CLOSE, 0, 0); });
    D->ShowModal();
    Pump(20);
    FreeAndNil(TestForm1);
    Pump(20);
  };
  // Counts the thread's top-level windows and all their descendants. The counter's address travels
  // through the callback parameter, and both callbacks return TRUE to keep the enumeration going.
  auto Windows = [] {
    Integer N = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND W, LPARAM P) -> BOOL {
          ++*reinterpret_cast<Integer*>(P);
          EnumChildWindows(W, [](HWND, LPARAM Q) -> BOOL { return ++*reinterpret_cast<Integer*>(Q), TRUE; }, P);
          return TRUE;
        },
        LPARAM(&N));
    return N;
  };
  auto GdiObjects = nv::test::GdiObjectCount;
  // The counter sees objects come and go.
  Integer Before = GdiObjects();
  HBRUSH Probe = CreateSolidBrush(0x123456);
  EXPECT_EQ(GdiObjects(), Before + 1);
  DeleteObject(Probe);
  EXPECT_EQ(GdiObjects(), Before);

  Cycle();  // caches of fonts and brushes fill once
  Integer Gdi = GdiObjects();
  DWORD User = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  Integer Wnds = Windows();
  // Ten rounds match the limit below: a leak of one object a round adds 10, which is no longer
  // less than 10.
  for (int I = 0; I < 10; ++I) Cycle();
  // A leak costs at least one object per cycle; the system and the idle
  // clean-up may hold a few passing objects meanwhile, more so on a loaded
  // machine where idle comes late.
  EXPECT_LT(std::abs(GdiObjects() - Gdi), 10);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), User);
  EXPECT_EQ(Windows(), Wnds);
  std::printf("GDI objects %d, windows %d\n", Gdi, Wnds);
}
}  // namespace

// An MDI frame holds the system's MDI client, its children live in that
// client with the system's child procedure, and the message loop hands
// them the MDI keys.
TEST_F(FormsTest, MDIFrameHoldsItsChildrenInTheSystemsClient) {
  TOwned<TForm> Orphan(New<TForm>(Application));
  Orphan->SetFormStyle(fsMDIChild);
  try {
    // Asking for the window forces its creation, which is where the missing frame is noticed.
    Orphan->HandleNeeded();
    ADD_FAILURE() << "an MDI child without a frame";
  } catch (EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Cannot create form. No MDI forms are currently active");
  }
  // Freed before the frame exists, so it can't take part in the child counts below.
  Orphan.reset();

  TOwned<TForm> Frame(New<TForm>(Application));
  Frame->SetFormStyle(fsMDIForm);
  Frame->SetBounds(100, 100, 500, 400);
  Frame->Show();
  const HWND Client = Frame->ClientHandle();
  ASSERT_NE(Client, nullptr);
  EXPECT_EQ(UpperCase(WindowClassOf(Client)), u"MDICLIENT");
  EXPECT_EQ(GetParent(Client), Frame->Handle());
  EXPECT_TRUE(GetWindowLongW(Client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // The system's frame procedure keeps the client over the whole client area.
  Frame->SetBounds(100, 100, 560, 430);
  Pump(30);
  RECT Inner{}, Outer{};
  GetWindowRect(Client, &Inner);
  ::GetClientRect(Frame->Handle(), &Outer);
  // The client rectangle starts at 0, 0, so its right and bottom are its size. The other rectangle
  // is in screen coordinates and needs the subtraction.
  EXPECT_EQ(Inner.right - Inner.left, Outer.right);
  EXPECT_EQ(Inner.bottom - Inner.top, Outer.bottom);
  EXPECT_EQ(Frame->MDIChildCount(), 0);
  EXPECT_EQ(Frame->ActiveMDIChild(), nullptr);

  // Each child is owned by the frame and is freed with it unless a test frees it earlier.
  auto NewChild = [&](Integer Left) {
    TForm* C = New<TForm>(Frame.get());
    C->SetFormStyle(fsMDIChild);
    C->SetBounds(Left, 10, 200, 150);
    C->Show();
    return C;
  };
  TForm* A = NewChild(10);
  TForm* B = NewChild(60);
  Pump(30);
  EXPECT_EQ(GetParent(A->Handle()), Client);
  EXPECT_TRUE(GetWindowLongW(A->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
  ASSERT_EQ(Frame->MDIChildCount(), 2);
  // The order of the list is left open; each child must merely appear once.
  EXPECT_TRUE((Frame->MDIChildren(0) == A && Frame->MDIChildren(1) == B) ||
              (Frame->MDIChildren(0) == B && Frame->MDIChildren(1) == A));
  EXPECT_THROW(Frame->MDIChildren(2), EListError);
  // The child shown last is the active one.
  EXPECT_EQ(Frame->ActiveMDIChild(), B);
  SendMessageW(Client, WM_MDIACTIVATE, WPARAM(A->Handle()), 0);
  EXPECT_EQ(Frame->ActiveMDIChild(), A);
  // Ctrl+F6 reaches the client through the loop and moves to the next child.
  SetKeyDown(VK_CONTROL, true);
  // The scan code goes into bits 16 and up, with a repeat count of 1 in the low bits. Ctrl is set
  // in the key state around the pumping, as the posted message doesn't carry it.
  PostMessageW(A->Handle(), WM_KEYDOWN, VK_F6, LPARAM(1 | (MapVirtualKeyW(VK_F6, MAPVK_VK_TO_VSC) << 16)));
  Pump(30);
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(Frame->ActiveMDIChild(), B);

  // A child freed leaves through its client, which activates the other.
  B->Free();
  Pump(20);
  EXPECT_EQ(Frame->MDIChildCount(), 1);
  EXPECT_EQ(Frame->ActiveMDIChild(), A);
  // A frame turned normal loses its client and its children's windows.
  Frame->SetFormStyle(fsNormal);
  Frame->HandleNeeded();
  EXPECT_EQ(Frame->ClientHandle(), nullptr);
  // The child object still exists, owned by the frame; only its window is gone, and so it no
  // longer counts as an MDI child.
  EXPECT_FALSE(A->HandleAllocated());
  EXPECT_EQ(Frame->MDIChildCount(), 0);
}
