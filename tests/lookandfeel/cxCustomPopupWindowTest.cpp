// Drop-down popups of an owner control: the visibility controller, the
// thread hooks that close them and the modal loop.
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxContainerPopup.h"
#include "dxHooks.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

using wstest::Pump;
using wstest::PumpUntil;

namespace {

class TTestPopup : public TcxCustomPopupWindow {
  NV_CLASS(TTestPopup, TcxCustomPopupWindow)
 public:
  bool IgnoreClick = false;
  bool OkOnShowed = false;
  void DoShowed() override {
    inherited::DoShowed();
    if (OkOnShowed) SetModalResult(mrOk);
  }
  bool NeedIgnoreMouseMessageAfterCloseUp(HWND, UINT, TShiftState, const TPoint&) override { return IgnoreClick; }
  using TcxCustomPopupWindow::DestroyHandle;
};

struct TCloseAnswer {
  bool CanClose = true;
  Integer Asked = 0;
  void Query(TObject*, bool& ACanClose) {
    ++Asked;
    ACanClose = CanClose;
  }
};

// Popups activate windows and read the focus: one test process at a time.
struct TOwnerForm {
  nv::test::TForegroundTurn Turn;
  TOwned<TForm> Form{New<TForm>(Application)};
  TEdit* Owner;
  TOwned<TTestPopup> P;
  TOwnerForm() {
    Form->SetBounds(150, 150, 400, 300);
    Owner = New<TEdit>(Form.get());
    Owner->SetParent(Form.get());
    Owner->SetBounds(20, 20, 150, 24);
    Form->Show();
    Pump(20);
    P.reset(New<TTestPopup>(static_cast<TWinControl*>(Owner)));
    P->SetModalMode(false);
    P->SetOwnerParent(Owner->Parent());
    P->SetOwnerBounds(Owner->BoundsRect());
    P->SetBounds(0, 0, 120, 80);
    P->SetAdjustable(false);
  }
  // Another program's window taking the activation closes open popups (as
  // it should); tests running beside this one may do that, so open again.
  void Open() {
    for (int Try = 0; Try < 5; ++Try) {
      if (!cxPopupVisibleController()->IsVisible(P.get())) P->Popup(nullptr);
      Pump(20);
      if (cxPopupVisibleController()->IsVisible(P.get())) return;
    }
  }
};

void Click(const TPoint& AScreen) {
  SetCursorPos(AScreen.X, AScreen.Y);
  INPUT In[2] = {};
  In[0].type = In[1].type = INPUT_MOUSE;
  In[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  In[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, In, sizeof(INPUT));
  Pump(60);
}

}  // namespace

TEST(cxCustomPopupWindow, ControllerListsOpenPopupsAndTheHooksStayInstalled) {
  TOwnerForm F;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  EXPECT_FALSE(C->IsVisible(F.P.get()));
  F.Open();
  EXPECT_TRUE(C->IsVisible(F.P.get()));
  EXPECT_TRUE(F.P->IsPopup());
  EXPECT_TRUE(IsWindowVisible(F.P->Handle()));
  // Placed below the owner.
  EXPECT_EQ(F.P->Top(), F.Form->ClientToScreen(TPoint{0, F.Owner->Top() + F.Owner->Height()}).Y);
  EXPECT_THROW(C->Register(F.P.get()), EAssertionFailed);
  F.P->CloseUp();
  EXPECT_FALSE(C->IsVisible(F.P.get()));
  EXPECT_FALSE(IsWindowVisible(F.P->Handle()));
  EXPECT_THROW(C->UnRegister(F.P.get()), EAssertionFailed);
  // Outside Popup the window cannot be shown.
  SetWindowPos(F.P->Handle(), nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(IsWindowVisible(F.P->Handle()));
  ASSERT_TRUE(dxHookController);
  EXPECT_GE(dxHookController->SystemHooks(htWndProc)->HookProcCount(), 1);
  EXPECT_EQ(cxGetParentWndForDocking, &GetPopupOwnerControl);
}

TEST(cxCustomPopupWindow, RelatedWindowsThroughPopupOwners) {
  TOwnerForm F;
  F.P->HandleNeeded();
  // A nested popup owned by a control inside the first popup.
  TEdit* Inner = New<TEdit>(F.P.get());
  Inner->SetParent(F.P.get());
  Inner->HandleNeeded();  // an owner without a window relates nothing
  TOwned<TTestPopup> Nested(New<TTestPopup>(static_cast<TWinControl*>(Inner)));
  Nested->HandleNeeded();
  EXPECT_TRUE(IsRelatedWindow(F.P->Handle(), Nested->Handle()));
  EXPECT_TRUE(IsRelatedWindow(F.Form->Handle(), Nested->Handle()));
  EXPECT_FALSE(IsRelatedWindow(Nested->Handle(), F.Form->Handle()));
  EXPECT_FALSE(IsRelatedWindow(F.Form->Handle(), F.Form->Handle()));
  EXPECT_FALSE(IsRelatedWindow(HWND(nullptr), F.Form->Handle()));
  EXPECT_EQ(GetPopupOwnerControl(Inner->Handle()), F.Owner->Handle());
  EXPECT_EQ(GetPopupOwnerControl(F.Form->Handle()), F.Form->Handle());
  EXPECT_TRUE(IsMouseDownMessage(WM_NCRBUTTONDBLCLK));
  EXPECT_FALSE(IsMouseDownMessage(WM_LBUTTONUP));
  EXPECT_EQ(FindFirstNonChildParentWindow(F.Owner->Handle()), F.Form->Handle());
  F.P->CloseUp();
}

TEST(cxCustomPopupWindow, ClicksOutsideAndOnTheOwner) {
  TOwnerForm F;
  F.P->SetCaptureFocus(false);
  // A click elsewhere on the owner's form closes the popup.
  F.Open();
  ASSERT_TRUE(F.P->IsPopup());
  Click(F.Form->ClientToScreen(TPoint{300, 200}));
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
  // A click on the owner closes it, and the owner sees JustClosed once.
  F.P->IgnoreClick = true;
  F.Open();
  ASSERT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  Click(F.Owner->ClientToScreen(TPoint{10, 10}));
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
  EXPECT_TRUE(F.P->JustClosed());
  EXPECT_FALSE(F.P->JustClosed());
  // A click inside the popup leaves it open.
  F.Open();
  Click(F.P->ClientToScreen(TPoint{30, 30}));
  EXPECT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  F.P->CloseUp();
}

TEST(cxCustomPopupWindow, HidingTheOwnersFormClosesItsPopups) {
  TOwnerForm F;
  F.P->SetCaptureFocus(false);
  F.Open();
  TOwned<TTestPopup> Second(New<TTestPopup>(static_cast<TWinControl*>(F.Owner)));
  Second->SetModalMode(false);
  Second->SetCaptureFocus(false);
  Second->SetOwnerParent(F.Form.get());
  Second->SetOwnerBounds(TRect{0, 0, 10, 10});
  Second->Popup(nullptr);
  ASSERT_EQ(cxPopupVisibleController()->Count(), 2);
  F.Form->Hide();
  Pump(20);
  EXPECT_EQ(cxPopupVisibleController()->Count(), 0);
}

TEST(cxCustomPopupWindow, AltKeysOfANonModalPopup) {
  TOwnerForm F;
  F.Open();
  struct Case {
    WPARAM Key;
    UINT Expected;
  };
  for (const Case C : {Case{'X', UINT(WM_NULL)}, Case{VK_DOWN, UINT(WM_SYSKEYDOWN)}, Case{VK_F4, UINT(WM_SYSKEYDOWN)}}) {
    PostMessageW(F.P->Handle(), WM_SYSKEYDOWN, C.Key, 0);
    MSG Msg{};
    ASSERT_TRUE(PeekMessageW(&Msg, F.P->Handle(), WM_NULL, WM_SYSKEYDOWN, PM_REMOVE));
    EXPECT_EQ(Msg.message, C.Expected) << C.Key;
  }
  // A modal focus-capturing popup lets every Alt key through.
  EXPECT_TRUE(F.P->IsSysKeyAccepted(VK_PRIOR));
  EXPECT_FALSE(F.P->IsSysKeyAccepted(VK_RETURN));
  F.P->CloseUp();
}

TEST(cxCustomPopupWindow, EscapeReleasesTheCaptureAndKeepsThePopup) {
  TOwnerForm F;
  F.Open();
  SetCaptureControl(F.P.get());
  ASSERT_TRUE(F.P->HasCapture());
  Word Key = VK_ESCAPE;
  F.P->Perform(WM_KEYDOWN, Key, 0);
  EXPECT_FALSE(F.P->HasCapture());
  EXPECT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  F.P->CloseUp();
}

namespace {
TTestPopup* FreedInLoop = nullptr;
void CALLBACK FreePopupTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  KillTimer(nullptr, Id);
  FreeAndNil(FreedInLoop);
}
}  // namespace

TEST(cxCustomPopupWindow, FreedInsideItsOwnModalLoop) {
  TOwnerForm F;
  FreedInLoop = F.P.release();
  FreedInLoop->SetModalMode(true);
  ASSERT_TRUE(FreedInLoop->CaptureFocus());
  SetTimer(nullptr, 0, 50, &FreePopupTimer);
  // Returns once the timer freed it (again when another program's window
  // closed the popup first).
  for (int Try = 0; Try < 5 && FreedInLoop; ++Try) FreedInLoop->Popup(nullptr);
  wstest::PumpUntil([] { return FreedInLoop == nullptr; });
  EXPECT_EQ(FreedInLoop, nullptr);
  EXPECT_EQ(cxPopupVisibleController()->Count(), 0);
}

TEST(cxCustomPopupWindow, ModalResultClosesTheModalLoop) {
  TOwnerForm F;
  F.P->SetModalMode(true);
  F.P->OkOnShowed = true;
  F.P->Popup(nullptr);
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
}

TEST(cxCustomPopupWindow, ClosingMessagesForPopupsAndTheirOwnersForms) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwnerForm F;
  TCloseAnswer Answer;
  F.P->OnCloseQuery = TCloseQueryEvent(&Answer, &TCloseAnswer::Query);
  // A focus-capturing popup told to close asks first; refused, it stays open.
  Answer.CanClose = false;
  F.Open();
  ASSERT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  SendMessageW(F.P->Handle(), WM_CLOSE, 0, 0);
  EXPECT_GE(Answer.Asked, 1);
  EXPECT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  EXPECT_TRUE(F.Form->Visible());
  // Agreed, it closes and passes the close on to the owner's window.
  Answer.CanClose = true;
  SendMessageW(F.P->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
  EXPECT_FALSE(F.Form->Visible());
  // A popup that does not capture the focus closes with its owner's form,
  // not with an unrelated one.
  F.Form->Show();
  Pump(20);
  F.P->SetCaptureFocus(false);
  F.Open();
  ASSERT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  TOwned<TForm> Other(New<TForm>(Application));
  Other->SetBounds(600, 150, 100, 100);
  Other->HandleNeeded();
  SendMessageW(Other->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  SendMessageW(F.Form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
}

TEST(cxCustomPopupWindow, OpenPopupWhoseWindowIsDestroyed) {
  TOwnerForm F;
  F.P->SetCaptureFocus(false);
  F.Open();
  ASSERT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  F.P->DestroyHandle();
  Pump(20);
  // Closed, and no longer counted as open by the hooks.
  EXPECT_FALSE(F.P->Visible());
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(F.P.get()));
  // Without TerminateOnDestroy the application goes on (with it, it would
  // end for good: not something a shared test process can try).
  EXPECT_FALSE(Application->Terminated());
  // It opens again with a new window.
  F.Open();
  EXPECT_TRUE(cxPopupVisibleController()->IsVisible(F.P.get()));
  F.P->CloseUp();
}

TEST(cxCustomPopupWindow, HooksCloseThePopupWhenTheUserWorksElsewhere) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwnerForm F;
  F.P->SetCaptureFocus(false);
  auto IsOpen = [&] { return cxPopupVisibleController()->IsVisible(F.P.get()); };
  // Closing never raises, also where a hook closes (there an exception
  // would only reach the application's handler).
  wstest::Exceptions().clear();
  // The owner hidden: the popup closes (and focuses no hidden control).
  F.Open();
  ASSERT_TRUE(IsOpen());
  F.Owner->SetVisible(false);
  EXPECT_FALSE(IsOpen());
  F.Owner->SetVisible(true);
  // Another application becoming active closes a popup that does not hold the focus.
  F.Open();
  ASSERT_TRUE(IsOpen());
  SendMessageW(F.Form->Handle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(IsOpen());
  // A plain close: the owner's form was its own active control then.
  F.Open();
  ASSERT_TRUE(IsOpen());
  EXPECT_NO_THROW(F.P->CloseUp());
  EXPECT_TRUE(wstest::Exceptions().empty()) << (wstest::Exceptions().empty() ? "" : UTF8Encode(wstest::Exceptions()[0]));
}

// The popup of a control on an MDI child closes on a click in the child's
// own frame (its MDI client, the frame, another of its children) and stays
// open on a click in another frame or that frame's children.
TEST(cxCustomPopupWindow, ClicksInTheOwnersMDIFrameOnly) {
  nv::test::TForegroundTurn Turn;
  auto NewFrame = [](Integer ALeft) {
    TOwned<TForm> F(New<TForm>(Application));
    F->SetFormStyle(fsMDIForm);
    F->SetBounds(ALeft, 100, 400, 300);
    F->Show();
    return F;
  };
  auto NewChild = [](TForm* AFrame) {
    TForm* C = New<TForm>(AFrame);
    C->SetFormStyle(fsMDIChild);
    C->SetBounds(10, 10, 250, 180);
    C->Show();
    auto* E = New<TEdit>(C);
    E->SetParent(C);
    E->SetBounds(20, 20, 150, 24);
    return E;
  };
  TOwned<TForm> Own = NewFrame(100), Other = NewFrame(520);
  TEdit* Owner = NewChild(Own.get());
  TEdit* Sibling = NewChild(Own.get());
  TEdit* Stranger = NewChild(Other.get());
  Pump(20);
  TOwned<TTestPopup> P(New<TTestPopup>(static_cast<TWinControl*>(Owner)));
  P->SetModalMode(false);
  P->SetCaptureFocus(false);
  P->SetOwnerParent(Owner->Parent());
  P->SetOwnerBounds(Owner->BoundsRect());
  P->SetBounds(0, 0, 120, 80);
  P->SetAdjustable(false);
  struct Case {
    const char* Name;
    HWND Wnd;
    bool Closes;
  } Cases[] = {
      {"own MDI client", Own->ClientHandle(), true},
      {"own frame", Own->Handle(), true},
      {"control on a sibling child", Sibling->Handle(), true},
      {"sibling child", Sibling->Parent()->Handle(), true},
      {"other MDI client", Other->ClientHandle(), false},
      {"other frame", Other->Handle(), false},
      {"control on another frame's child", Stranger->Handle(), false},
  };
  for (const Case& C : Cases) {
    for (int Try = 0; Try < 5 && !cxPopupVisibleController()->IsVisible(P.get()); ++Try) {
      P->Popup(nullptr);
      Pump(20);
    }
    ASSERT_TRUE(cxPopupVisibleController()->IsVisible(P.get())) << C.Name;
    P->IgnoreClick = C.Closes;
    bool Handled = true;
    CloseUnrelatedPopupsOnMouseClick(C.Wnd, TPoint{0, 0}, WM_LBUTTONDOWN, Handled);
    EXPECT_EQ(!cxPopupVisibleController()->IsVisible(P.get()), C.Closes) << C.Name;
    // The closing click is eaten when the popup asks for it.
    EXPECT_EQ(Handled, C.Closes) << C.Name;
  }
  P->CloseUp();
}
