/*
 * Opens popup windows that hang from an owner control, keeps a list of the open ones and closes
 * them when the user clicks elsewhere or their owner goes away. Popup enters the window in the
 * shared visible controller, shows it and, for a modal popup that captures focus, runs a message
 * loop until it closes; CloseUp takes it off the list, hides it and hands focus back. Three hooks,
 * for window procedure, fetched and mouse messages, read the same list to decide what to close or
 * block. Event handlers may free a popup, so code that goes on after a callback first asks a
 * TcxObjectLinkGuard whether it still exists.
 */
#include "cxContainerPopup.h"


#include "cxControlsHelpers.h"
#include "cxControlsInput.h"
#include "cxGraphicsWin.h"
#include "dxHooks.h"
#include "dxOffice11.h"
#include "dxThemeManager.h"

#include "Forms.h"

#include "cxDWMApi.h"
#include "dxUxTheme.h"

#include <algorithm>

#include "cxGeometry.h"

namespace cxContainerPopupState {
// Made on first use by cxPopupVisibleController. The hooks and Destroy test this pointer directly,
// so that a passing message or a popup being freed does not create a controller.
TcxPopupVisibleController* VisibleController = nullptr;
}  // namespace cxContainerPopupState

// ---------------------------------------------------------------------------
// TcxCustomPopupWindow

bool TopMostComboBoxes = true;
// When true, the controller sets the hooks as its list goes from empty to one popup and removes
// them as the last one leaves. When false, Register and UnRegister leave the hooks alone.
bool FSetHooksOnlyWhenPopupsAreVisible = false;

namespace {
// While true, the WM_NCACTIVATE branch of the window procedure hook blocks every caption
// deactivation, so the owner's title bar does not flicker as focus moves to or from a popup.
bool FCaptionInactivationLocked = false;
bool FHooksSet = false;

bool IsDestroyingComponent(TComponent* C) { return C->ComponentState().Contains(csDestroying); }

// Holds caption deactivation locked for a scope.
struct TCaptionInactivationLock {
  // Read before the constructor body sets the flag. Restoring this value instead of false lets
  // locks nest: an inner scope that ends leaves the outer lock in force.
  bool Prev = FCaptionInactivationLocked;
  TCaptionInactivationLock() { FCaptionInactivationLocked = true; }
  ~TCaptionInactivationLock() { FCaptionInactivationLocked = Prev; }
};

struct TCMActivateLock {
  TCMActivateLock() { LockCMActivateMessages(true); }
  ~TCMActivateLock() { LockCMActivateMessages(false); }
};

// Null both for a window that belongs to no control and for a control of another class, because
// dynamic_cast passes a null pointer through.
TcxCustomPopupWindow* PopupOfWindow(HWND AWnd) {
  return dynamic_cast<TcxCustomPopupWindow*>(FindControl(AWnd));
}
}  // namespace

NV_MESSAGE_MAP(TcxCustomPopupWindow) {
  M.On<&TcxCustomPopupWindow::CMClosePopupWindow>(DXM_CLOSEPOPUPWINDOW);
  M.On<&TcxCustomPopupWindow::CMShowPopupWindow>(DXM_SHOWPOPUPWINDOW);
  M.On<&TcxCustomPopupWindow::WMActivateApp>(WM_ACTIVATEAPP);
  M.On<&TcxCustomPopupWindow::WMActivate>(WM_ACTIVATE);
  M.On<&TcxCustomPopupWindow::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxCustomPopupWindow::WMWindowPosChanging>(WM_WINDOWPOSCHANGING);
  M.On<&TcxCustomPopupWindow::CMRecreateWnd>(CM_RECREATEWND);
  M.On<&TcxCustomPopupWindow::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TcxCustomPopupWindow::CMMouseLeave>(CM_MOUSELEAVE);
}

void TcxCustomPopupWindow::Create(TWinControl* AOwnerControl) {
  inherited::Create(AOwnerControl);
  SetFormStyle(fsNormal);
  TControl::SetVisible(false);
  // The style has to exist before the view info, which is filled from it. Destroy frees the two in
  // the opposite order.
  FStyle = GetStyleClass().Create(this, false);
  FStyle->OnChanged = TNotifyEvent(this, &TcxCustomPopupWindow::PopupWindowStyleChanged);
  FViewInfo = GetViewInfoClass().Create();
  FViewInfo->Owner = this;
  FViewInfo->UpdateStyle(FStyle);
  FCaptureFocus = true;
  FOwnerControl = AOwnerControl;
  SetKeyPreview(true);
  FModalMode = true;
}

// Clearing the object links comes first, so that a guard still on the stack in Popup or CloseUp
// finds the popup gone. The window must also leave the controller's list here, or the hooks would
// go on using a freed pointer.
void TcxCustomPopupWindow::Destroy() {
  cxClearObjectLinks(this);
  SetPopupMode(pmNone);
  if (cxContainerPopupState::VisibleController && cxContainerPopupState::VisibleController->IsVisible(this)) cxContainerPopupState::VisibleController->UnRegister(this);
  FreeAndNil(FViewInfo);
  if (FStyle) {
    // Detached before the style is freed, so that no change notice can reach a window that is half
    // taken down.
    FStyle->OnChanged = TNotifyEvent();
    FreeAndNil(FStyle);
  }
  inherited::Destroy();
}

// Each raised from a copy: a handler may free the popup, and its owner with
// it, which clears the event while it runs.
void TcxCustomPopupWindow::DoClosed() {
  if (const TNotifyEvent E = OnClosed) E(this);
}
void TcxCustomPopupWindow::DoClosing() {
  if (const TNotifyEvent E = OnClosing) E(this);
}
void TcxCustomPopupWindow::DoShowed() {
  if (const TNotifyEvent E = OnShowed) E(this);
}
void TcxCustomPopupWindow::DoShowing() {
  if (const TNotifyEvent E = OnShowing) E(this);
}

// The virtual key codes from VK_PRIOR to VK_DOWN are contiguous, 0x21 to 0x28: Page Up, Page Down,
// End, Home and the four arrows. cxContainerGetMessageHook drops system keys that are refused
// here.
bool TcxCustomPopupWindow::IsSysKeyAccepted(Word Key) { return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_F4; }

// Answering false lets the click that closed the popup go on to the window under it. An override
// that returns true makes the mouse hook swallow that click.
bool TcxCustomPopupWindow::NeedIgnoreMouseMessageAfterCloseUp(HWND, UINT, TShiftState, const TPoint&) {
  return false;
}

// Adjusts both arguments in place. The work area is looked up from the owner's top left corner,
// not from the position proposed for the popup.
void TcxCustomPopupWindow::CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize) {
  if (!AcceptsAnySize()) return;
  const TRect O = GetOwnerScreenBounds();
  cxPopupFitToWorkArea(GetDesktopWorkArea(TPoint{O.Left, O.Top}), APosition, ASize);
}

// The bounds of a child window are relative to its parent, so both corners are converted. With the
// parent's client origin at screen (100, 200), a rectangle 10, 20, 60, 40 becomes 110, 220, 160,
// 240. In other cases the bounds are returned as they are.
TRect TcxCustomPopupWindow::GetOwnerScreenBounds() {
  TRect R = OwnerBounds();
  if (FOwnerControl && FOwnerControl->HandleAllocated() &&
      (GetWindowLongW(FOwnerControl->Handle(), GWL_STYLE) & WS_CHILD) && OwnerParent()) {
    const TPoint A = OwnerParent()->ClientToScreen(TPoint{R.Left, R.Top});
    const TPoint B = OwnerParent()->ClientToScreen(TPoint{R.Right, R.Bottom});
    R = TRect{A.X, A.Y, B.X, B.Y};
  }
  return R;
}

void TcxCustomPopupWindow::InitPopup() {
  inherited::InitPopup();
  // Remembered before the popup takes focus, so that CloseUp can give it back. The free
  // notifications let Notification clear these pointers if either object dies while the popup is
  // open.
  FPrevActiveForm = Screen ? Screen->ActiveCustomForm() : nullptr;
  FPrevActiveControl = Screen ? Screen->ActiveControl() : nullptr;
  if (FPrevActiveForm) FPrevActiveForm->FreeNotification(this);
  if (FPrevActiveControl) FPrevActiveControl->FreeNotification(this);
}

void TcxCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPrevActiveForm) FPrevActiveForm = nullptr;
  if (AComponent == FPrevActiveControl) FPrevActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

void TcxCustomPopupWindow::AdjustClientRect(TRect& Rect) {
  // Before the view info is calculated (and while the form is made) the
  // form's own client rectangle stands.
  if (FViewInfo && FViewInfo->Calculated())
    Rect = FViewInfo->ClientRect;
  else
    inherited::AdjustClientRect(Rect);
}

void TcxCustomPopupWindow::CreateHandle() {
  // The hooks see the window's creation as that of an open popup.
  TcxPopupVisibleController* C = cxPopupVisibleController();
  // Popup registers the window before it is shown, so it may be listed already, and Register
  // asserts against duplicates. Only a registration made here is undone here.
  const bool Register = !C->IsVisible(this);
  if (Register) C->Register(this);
  // Also runs when the inherited call throws. The list is checked again because UnRegister asserts
  // that the popup is still in it.
  TFinally Unregister([&] {
    if (Register && C->IsVisible(this)) C->UnRegister(this);
  });
  inherited::CreateHandle();
}

void TcxCustomPopupWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  // A capturing popup is a real popup window owned by the owner's form, so it can be activated and
  // stays above that form. The other kind is made as a child window, which Windows does not
  // activate, so the owner's form stays the active one.
  if (FCaptureFocus) {
    if (OwnerForm) Params.WndParent = OwnerForm->Handle();
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FIsTopMost && (!OwnerForm || OwnerForm->FormStyle() == fsStayOnTop)) Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    Params.Style = WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    // Windows refuses to create a child window without a parent, so the message window serves
    // until CreateWnd moves the popup away.
    if (!Params.WndParent) Params.WndParent = cxMessageWindow()->Handle();
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxCustomPopupWindow::CreateWnd() {
  SetPopupParent(FCaptureFocus && FOwnerControl ? GetParentForm(FOwnerControl) : nullptr);
  inherited::CreateWnd();
  // A null parent means the desktop: the window keeps its child style but is no longer clipped to
  // the window it was created in.
  if (!FCaptureFocus) ::SetParent(Handle(), nullptr);
}

void TcxCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  // Opening a popup that is open already, or one whose owner is not on screen, does nothing and
  // raises no events.
  if (cxPopupVisibleController()->IsVisible(this) || !IsOwnerControlVisible()) return;
  TcxObjectLinkGuard Alive(this);
  FIsPopup = true;
  InitPopup();
  TSize S = CalculateSize();
  // The position depends on the size, so the size is worked out first; the work area may then
  // change both.
  TPoint P = CalculatePosition(S);
  CorrectBoundsWithDesktopWorkArea(P, S);
  {
    TCaptionInactivationLock Lock;
    // Listed before any event is raised, so a handler that calls Popup again returns at once and
    // the hooks already treat the window as open.
    cxPopupVisibleController()->Register(this);
    DoShowing();
    if (!Alive.Alive()) return;
    SetBounds(P.X, P.Y, S.cx, S.cy);
    Show();
    if (!Alive.Alive()) return;
    // Applied a second time because showing the window, or code run by it, may have changed the
    // bounds.
    SetBounds(P.X, P.Y, S.cx, S.cy);
    // A capturing popup looks for a tab stop to focus, while the other kind uses the given control
    // just as it is. If nothing can take focus, the popup window itself gets it.
    FFocusedControl = FCaptureFocus ? GetFirstFocusControl(AFocusedControl) : AFocusedControl;
    if (FFocusedControl && FFocusedControl != this && FFocusedControl->CanFocus())
      FFocusedControl->SetFocus();
    else
      ::SetFocus(Handle());
    if (!Alive.Alive()) return;
    TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
    bool TopMost = !OwnerForm || OwnerForm->FormStyle() == fsStayOnTop || (!FCaptureFocus && TopMostComboBoxes);
    if (!TopMost && !FCaptureFocus && Screen)
      for (Integer I = 0; I < Screen->CustomFormCount() && !TopMost; ++I) {
        TCustomForm* F = Screen->CustomForms(I);
        TopMost = F->FormStyle() == fsStayOnTop && !F->Visible();
      }
    // Changes the stacking order only. SWP_NOACTIVATE leaves activation where the focus change
    // above put it.
    SetWindowPos(Handle(), TopMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  // A result left from an earlier showing would otherwise close the popup on the first pass of the
  // loop below.
  SetModalResult(mrNone);
  DoShowed();
  // A popup that does not capture focus or is not modal is still open when the call returns. For a
  // modal one the call lasts until the popup closes, is freed or the application terminates.
  if (!Alive.Alive() || !FCaptureFocus || !FModalMode) return;
  // The popup may be freed by any message handled here.
  while (Alive.Alive() && Visible() && !Application->Terminated()) {
    MSG Msg;
    // Looks without removing, then takes out only Alt itself, Alt+Enter and Alt+Space, so these do
    // not open a system menu while the popup is up. Other system keys stay in the queue.
    if (PeekMessageW(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
        (Msg.wParam == VK_RETURN || Msg.wParam == VK_MENU || Msg.wParam == VK_SPACE))
      PeekMessageW(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
    // When CloseQuery refuses, the result goes back to mrNone; otherwise the same refused request
    // would be raised again after every message.
    if (ModalResult() != mrNone) {
      if (CloseQuery())
        ModalCloseUp();
      else
        SetModalResult(mrNone);
      if (!Alive.Alive()) break;
    }
    Application->HandleMessage();
  }
}

void TcxCustomPopupWindow::CloseUp() {
  // Cleared even when the popup is not listed: from here on WMWindowPosChanging strips requests to
  // show the window and WMActivate ignores activation.
  FIsPopup = false;
  if (!cxPopupVisibleController()->IsVisible(this)) return;
  TcxObjectLinkGuard Alive(this);
  {
    TCMActivateLock Lock;
    // Taken off the list before any event, so a nested CloseUp returns at once and the hook loops
    // that restart after a close see a shorter list.
    cxPopupVisibleController()->UnRegister(this);
    DoClosing();
    if (!Alive.Alive()) return;
    // VisibleChanged gives focus to the owner only once the window is off the screen, so the
    // window is hidden directly before Hide updates the form's state.
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    Hide();
    // Closing never raises: a form on its way out, hidden or disabled takes
    // no focus back, nor this popup itself; a control hidden meanwhile (the
    // owner whose hiding closes the popup) or the form itself is not a
    // control to focus; a form still active keeps the focus it has.
    TCustomForm* Self = this;
    if (FPrevActiveForm && FPrevActiveForm != Self && !IsDestroyingComponent(FPrevActiveForm) &&
        FPrevActiveForm->HandleAllocated() && FPrevActiveForm->CanFocus()) {
      if (FPrevActiveControl && FPrevActiveControl != static_cast<TWinControl*>(FPrevActiveForm) &&
          FPrevActiveControl->HandleAllocated() && GetParentForm(FPrevActiveControl) == FPrevActiveForm &&
          FPrevActiveControl->CanFocus())
        FPrevActiveForm->FocusControl(FPrevActiveControl);
      else if (!FPrevActiveForm->Active())
        FPrevActiveForm->SetFocus();
    }
    DoClosed();
    if (!Alive.Alive()) return;
    // Mouse capture is released only if the popup, or a window related to it, holds it. A capture
    // taken by something else meanwhile, for example in OnClosed, is left alone.
    const HWND Capture = GetCapture();
    if (Capture && HandleAllocated() && (Capture == Handle() || IsRelatedWindow(Handle(), Capture)))
      SetCaptureControl(nullptr);
  }
  TCustomForm* OwnerForm = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  // While popups were open the hook kept the owner's caption looking active. Once the last one is
  // gone, a form that is not active is told to draw its caption as inactive; the list is empty by
  // now, so the hook lets this message through.
  if (!cxPopupVisibleController()->IsAnyVisible() && OwnerForm && OwnerForm->HandleAllocated() &&
      OwnerForm->FormStyle() != fsMDIForm && !OwnerForm->Active())
    SendMessageW(OwnerForm->Handle(), WM_NCACTIVATE, WPARAM(FALSE), 0);
}

// Posted, not run directly, so that the code that asks for the close can finish before the popup
// is hidden or freed.
void TcxCustomPopupWindow::ClosePopup() {
  if (HandleAllocated()) PostMessageW(Handle(), DXM_CLOSEPOPUPWINDOW, 0, 0);
}

bool TcxCustomPopupWindow::Focused() {
  // Focus in a nested popup counts too, as long as its chain of owners leads back to this window.
  return Visible() && FCaptureFocus && HasNativeHandle(this, GetFocus(), true);
}

bool TcxCustomPopupWindow::HasCapture() { return HandleAllocated() && GetCapture() == Handle(); }

bool TcxCustomPopupWindow::IsShortCut(TWMKey& Message) {
  if (inherited::IsShortCut(Message)) return true;
  // The owner's form gets a chance at the key, so its shortcuts keep working while the popup has
  // the keyboard.
  TCustomForm* F = FOwnerControl ? GetParentForm(FOwnerControl) : nullptr;
  return F && F->IsShortCut(Message);
}

bool TcxCustomPopupWindow::SetFocusedControl(TWinControl* Control) {
  if (Control && IsDestroyingComponent(Control)) return false;
  TCMActivateLock Lock;
  return inherited::SetFocusedControl(Control);
}

void TcxCustomPopupWindow::SetCaptureFocus(bool Value) {
  if (FCaptureFocus == Value) return;
  FCaptureFocus = Value;
  WindowStyleChanged();
}

void TcxCustomPopupWindow::SetIsTopMost(bool Value) {
  if (FIsTopMost == Value) return;
  FIsTopMost = Value;
  WindowStyleChanged();
}

// CreateParams reads the flags only while a window is being made, so an existing one has to be
// recreated. An open popup is also closed and opened again. If it is modal and captures focus,
// Popup runs its loop inside this call, and the property setter returns only after the popup
// closes.
void TcxCustomPopupWindow::WindowStyleChanged() {
  if (HandleAllocated()) RecreateWnd();
  if (cxPopupVisibleController()->IsVisible(this)) {
    TWinControl* Focused = FFocusedControl;
    CloseUp();
    Popup(Focused);
  }
}

void TcxCustomPopupWindow::InternalEnableWindow(bool AEnable) {
  if (HandleAllocated()) EnableWindow(Handle(), AEnable);
}

bool TcxCustomPopupWindow::IsOwnerControlVisible() {
  return FOwnerControl && FOwnerControl->HandleAllocated() && IsWindowVisible(FOwnerControl->Handle());
}

// Tries the given control, then the first usable tab stop in tab order, then the popup itself, so
// the result is not null.
TWinControl* TcxCustomPopupWindow::GetFirstFocusControl(TWinControl* AControl) {
  if (!AControl) return this;
  if (AControl->CanFocus() && AControl->TabStop()) return AControl;
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  for (TWinControl* C : List)
    if (C->CanFocus() && C->TabStop()) return C;
  return this;
}

void TcxCustomPopupWindow::Deactivate() {
  FDeactivation = false;
  if (IsDeactivateLocked()) return;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  if (C->IsAnyVisible()) {
    const HWND Active = GetActiveWindow();
    // Goes from the newest popup down to the one that has become active. With A, B and C open and
    // A now active, C and B close and A ends the loop. Closing one may close others, hence the
    // second test of the index.
    for (Integer I = C->Count() - 1; I >= 0; --I) {
      if (I >= C->Count()) continue;
      TcxCustomPopupWindow* P = C->Items(I);
      if (P->HandleAllocated() && P->Handle() == Active) break;
      if (P->Enabled() && !P->IsDeactivateLocked()) P->CloseUp();
    }
  }
  if (C->IsVisible(this)) CloseUp();
}

void TcxCustomPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  // Escape during a mouse capture only ends the capture. Zeroing the key uses it up, so the popup
  // stays open until another Escape.
  if (Key == VK_ESCAPE && Visible() && HasCapture()) {
    SetCaptureControl(nullptr);
    Key = 0;
    return;
  }
  inherited::KeyDown(Key, Shift);
}

void TcxCustomPopupWindow::Paint() { FViewInfo->Paint(Canvas()); }

void TcxCustomPopupWindow::VisibleChanged() {
  inherited::VisibleChanged();
  if (!FCaptureFocus || !FOwnerControl || !HandleAllocated() || IsWindowVisible(Handle()) ||
      ComponentState().Contains(csDesigning))
    return;
  TCustomForm* F = GetParentForm(FOwnerControl);
  // Focus moves to the owner only if it is already somewhere in the owner's form or in a popup
  // hanging from it. Focus in an unrelated window is not taken away.
  if (F && F->HandleAllocated() && IsRelatedWindow(F->Handle(), GetFocus()) && FOwnerControl->CanFocus())
    FOwnerControl->SetFocus();
}

void TcxCustomPopupWindow::CMClosePopupWindow(TMessage&) {
  // Locked so that the owner and its neighbours do not see the return of focus as a control being
  // left and entered.
  dxMessagesController()->LockMessages({CM_ENTER, CM_EXIT});
  TFinally Unlock([] { dxMessagesController()->UnlockMessages({CM_ENTER, CM_EXIT}); });
  TcxObjectLinkGuard Alive(this);
  // Closing moves the activation, which may call Deactivate; the lock keeps that from closing the
  // popup a second time. The lock is released only if the popup outlives CloseUp.
  LockDeactivate(true);
  TFinally Unlock2([&] {
    if (Alive.Alive()) LockDeactivate(false);
  });
  CloseUp();
  if (Alive.Alive() && FOwnerControl && FOwnerControl->HandleAllocated())
    SendMessageW(FOwnerControl->Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomPopupWindow::CMShowPopupWindow(TMessage&) { Popup(FFocusedControl); }

// Deliberately not passed on. The WM_ACTIVATEAPP branch of the window procedure hook decides which
// popups close when the application loses activation.
void TcxCustomPopupWindow::WMActivateApp(TMessage&) {}

void TcxCustomPopupWindow::WMActivate(TWMActivate& Message) {
  // Activation is passed on only while the popup is open, but the loss of it always is, so the
  // form's active state cannot get stuck.
  if (FIsPopup || Message.Active == WA_INACTIVE) InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::WMEraseBkgnd(TMessage& Message) {
  if (HasBackground())
    InheritedMessage<inherited>(Message);
  else
    Message.Result = 1;
}

void TcxCustomPopupWindow::WMWindowPosChanging(TMessage& Message) {
  // Only Popup shows the window.
  if (!FIsPopup) reinterpret_cast<WINDOWPOS*>(Message.LParam)->flags &= ~UINT(SWP_SHOWWINDOW);
  InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::CMRecreateWnd(TMessage& Message) {
  // Recreating the window now would give a new handle to an object that is being destroyed.
  if (IsDestroyingComponent(this))
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

void TcxCustomPopupWindow::CMMouseEnter(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The parameter carries the child control concerned; zero stands for the popup itself.
  MouseEnter(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

void TcxCustomPopupWindow::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave(Message.LParam ? reinterpret_cast<TControl*>(Message.LParam) : this);
}

// ---------------------------------------------------------------------------
// TcxPopupVisibleController

void TcxPopupVisibleController::Register(TcxCustomPopupWindow* AItem) {
  Assert(AItem != nullptr && !IsVisible(AItem));
  // Appending keeps the list in order of opening, newest last. Deactivate and the get message hook
  // rely on that order.
  FItems.push_back(AItem);
  if (FSetHooksOnlyWhenPopupsAreVisible && FItems.size() == 1) SetHooks();
}

void TcxPopupVisibleController::UnRegister(TcxCustomPopupWindow* AItem) {
  auto It = std::find(FItems.begin(), FItems.end(), AItem);
  Assert(It != FItems.end());
  FItems.erase(It);
  if (FSetHooksOnlyWhenPopupsAreVisible && FItems.empty()) RemoveHooks();
}

bool TcxPopupVisibleController::IsVisible(TcxCustomPopupWindow* AItem) const {
  return std::find(FItems.begin(), FItems.end(), AItem) != FItems.end();
}

TcxPopupVisibleController* cxPopupVisibleController() {
  if (!cxContainerPopupState::VisibleController) cxContainerPopupState::VisibleController = New<TcxPopupVisibleController>();
  return cxContainerPopupState::VisibleController;
}

// ---------------------------------------------------------------------------
// Related windows

HWND GetPopupOwnerControl(HWND AWnd) {
  // Starts with the window itself and climbs its parents to the first popup. Without a popup, or
  // if its owner has no window, the argument comes back unchanged.
  for (HWND W = AWnd; W; W = GetParent(W))
    if (TcxCustomPopupWindow* P = PopupOfWindow(W)) {
      TWinControl* Owner = P->GetOwnerControl();
      return Owner && Owner->HandleAllocated() ? Owner->Handle() : AWnd;
    }
  return AWnd;
}

// True when the second window lies inside the first, directly or through popups. Say popup B
// belongs to an edit in popup A, which belongs to a button on form F: a window in B leads to the
// edit, then to the button, which is a child of F. Two equal handles give false at the start, but
// reaching the parent by way of an owner gives true.
bool IsRelatedWindow(HWND AParentWnd, HWND AChildWnd) {
  if (!AParentWnd || !AChildWnd || AParentWnd == AChildWnd) return false;
  // Each step leaves a popup for its owner; the bound stops a cycle of owners.
  for (int Step = 0; Step < 64 && AChildWnd; ++Step) {
    if (AChildWnd == AParentWnd || IsChild(AParentWnd, AChildWnd)) return true;
    auto* Popup = dynamic_cast<IdxPopupControl*>(FindControl(GetAncestor(AChildWnd, GA_ROOT)));
    TWinControl* Owner = Popup ? Popup->GetOwnerControl() : nullptr;
    if (!Owner || !Owner->HandleAllocated()) return false;
    AChildWnd = Owner->Handle();
  }
  return false;
}

bool IsRelatedWindow(TWinControl* AControl, HWND AWnd) {
  return AControl && AControl->HandleAllocated() && IsRelatedWindow(AControl->Handle(), AWnd);
}

bool HasNativeHandle(TWinControl* AControl, HWND AWnd, bool ACheckChildren) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  return AWnd == AControl->Handle() || (ACheckChildren && IsRelatedWindow(AControl->Handle(), AWnd));
}

bool HasHandle(TWinControl* AControl, HWND AWnd) { return HasNativeHandle(AControl, AWnd, false); }

bool CheckParentsNativeHandle(TWinControl* AControl, HWND AWnd) {
  if (!AControl) return false;
  TCustomForm* F = GetParentForm(AControl);
  if (!F) return false;
  if (HasNativeHandle(F, AWnd, true)) return true;
  // Covers a form placed in a window that is not a control. The topmost window above it then
  // counts as its own, so a click elsewhere in that host is recognised.
  if (!F->Parent() && F->HandleAllocated() && F->ParentWindow()) {
    HWND Top = F->Handle();
    while (GetParent(Top)) Top = GetParent(Top);
    return AWnd == Top || IsChild(Top, AWnd);
  }
  return false;
}

// The window itself qualifies if it is not a child. The result is null for a null argument or when
// the climb ends without finding one.
HWND FindFirstNonChildParentWindow(HWND AWnd) {
  for (HWND W = AWnd; W; W = GetParent(W))
    if (!(GetWindowLongW(W, GWL_STYLE) & WS_CHILD)) return W;
  return nullptr;
}

// Double clicks are included because Windows sends them in place of the second button press.
// Releases, moves and the wheel do not count.
bool IsMouseDownMessage(Cardinal AMsg) {
  switch (AMsg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      return true;
    default: return false;
  }
}

void LockCMActivateMessages(bool ALock) {
  if (ALock)
    dxMessagesController()->LockMessages({CM_ACTIVATE, CM_DEACTIVATE});
  else
    dxMessagesController()->UnlockMessages({CM_ACTIVATE, CM_DEACTIVATE});
}

bool cxCanShowHint(TWinControl* AControl) {
  if (!Application->Active() || !AControl || !AControl->HandleAllocated() || !IsWindowVisible(AControl->Handle()))
    return false;
  POINT Cursor{};
  GetCursorPos(&Cursor);
  // The cursor has to be over the control itself; a child control or a window covering it rules
  // the hint out.
  if (FindControl(WindowFromPoint(Cursor)) != AControl) return false;
  // The root: the topmost ancestor, or the first MDI child form on the way.
  TWinControl* Root = AControl;
  for (TWinControl* W = AControl; W; W = W->Parent()) {
    Root = W;
    if (auto* F = dynamic_cast<TCustomForm*>(W); F && F->FormStyle() == fsMDIChild) break;
  }
  auto* Form = dynamic_cast<TCustomForm*>(Root);
  if (!Form || Form->Active() || Form->FormStyle() == fsMDIForm) return true;
  // An inactive form may still show hints if it is inactive because of its own popup. The oldest
  // popup is tested, since later ones may belong to controls inside other popups.
  TcxPopupVisibleController* C = cxPopupVisibleController();
  if (!C->IsAnyVisible()) return false;
  TWinControl* Owner = C->Items(0)->GetOwnerControl();
  return Owner && Owner->HandleAllocated() && Form->HandleAllocated() && IsChild(Form->Handle(), Owner->Handle());
}

// ---------------------------------------------------------------------------
// Hooks

void CloseUnrelatedPopupsOnMouseClick(HWND AWnd, const TPoint& APoint, Cardinal AMsg, bool& AHandled) {
  AHandled = false;
  TcxPopupVisibleController* C = cxPopupVisibleController();
  const TShiftState Shift = KeyboardStateToShiftState();
  // The index returns to zero after every close, because handlers run by CloseUp may remove other
  // popups and shift the list. Closing takes an entry off the list, which lets the loop come to an
  // end.
  for (Integer I = 0; I < C->Count();) {
    TcxCustomPopupWindow* P = C->Items(I);
    TCustomForm* PopupForm = P;
    // Skips a capturing popup that is not active, and clicks inside the popup or inside one that
    // hangs from it.
    if ((P->CaptureFocus() && !PopupForm->Active()) || HasNativeHandle(P, AWnd, true)) {
      ++I;
      continue;
    }
    TWinControl* Owner = P->GetOwnerControl();
    TCustomForm* OwnerForm = Owner ? GetParentForm(Owner) : nullptr;
    auto* OwnerPopup = dynamic_cast<TcxCustomPopupWindow*>(OwnerForm);
    if (CheckParentsNativeHandle(Owner, AWnd) || (OwnerPopup && !OwnerPopup->Visible())) {
      const bool OnOwner = (AMsg == WM_LBUTTONDOWN || AMsg == WM_LBUTTONDBLCLK) && HasNativeHandle(Owner, AWnd, true) &&
                           cxRectPtIn(P->OwnerScreenBounds(), APoint);
      // Asked before CloseUp, because the popup may be gone afterwards.
      const bool Ignore = P->NeedIgnoreMouseMessageAfterCloseUp(AWnd, AMsg, Shift, APoint);
      // A left press on the owner decides the result outright and replaces what earlier popups
      // answered. In other places a popup can turn the flag on but not off again.
      if (OnOwner) {
        AHandled = Ignore;
        if (Ignore) P->SetJustClosed(true);
      } else if (!AHandled) {
        AHandled = Ignore;
      }
      {
        TCaptionInactivationLock Lock;
        TcxObjectLinkGuard Alive(P);
        P->LockDeactivate(true);
        P->CloseUp();
        if (Alive.Alive()) P->LockDeactivate(false);
      }
      if (OnOwner && (!Owner || IsDestroyingComponent(Owner) || !Owner->Visible())) AHandled = true;
      I = 0;
      continue;
    }
    // The test above covers only the MDI child that holds the owner, so clicks on the frame or on
    // sibling children are dealt with here.
    if (OwnerForm && OwnerForm->FormStyle() == fsMDIChild && OwnerForm->HandleAllocated()) {
      // Only the owner's own frame counts: its MDI client, the frame and the
      // frame's other children.
      const HWND Client = GetParent(OwnerForm->WindowHandle());
      auto* Frame = dynamic_cast<TCustomForm*>(FindControl(GetParent(Client)));
      TCustomForm* TargetForm = GetParentForm(FindNearestControl(AWnd));
      const bool InFrame =
          Frame && Frame->ClientHandle() == Client &&
          (AWnd == Client || TargetForm == Frame ||
           (TargetForm && TargetForm->FormStyle() == fsMDIChild && TargetForm->HandleAllocated() &&
            GetParent(TargetForm->WindowHandle()) == Client));
      if (InFrame) {
        AHandled = AHandled || P->NeedIgnoreMouseMessageAfterCloseUp(AWnd, AMsg, Shift, APoint);
        P->CloseUp();
        I = 0;
        continue;
      }
    }
    ++I;
  }
}

// Works like the mouse version but without asking where the owner is: a gesture outside a popup
// and its nested popups closes it, and nothing is swallowed.
void CloseUnrelatedPopupsOnGesture(HWND AWnd) {
  TcxPopupVisibleController* C = cxPopupVisibleController();
  for (Integer I = 0; I < C->Count();) {
    TcxCustomPopupWindow* P = C->Items(I);
    if ((P->CaptureFocus() && !static_cast<TCustomForm*>(P)->Active()) || HasNativeHandle(P, AWnd, true)) {
      ++I;
      continue;
    }
    P->CloseUp();
    I = 0;
  }
}

namespace {

void cxContainerMouseHook(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT& AHookResult) {
  if (ACode != HC_ACTION || !cxContainerPopupState::VisibleController || !cxContainerPopupState::VisibleController->IsAnyVisible()) return;
  if (!IsMouseDownMessage(Cardinal(AWParam))) return;
  const auto* Info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(ALParam);
  bool Handled = false;
  CloseUnrelatedPopupsOnMouseClick(Info->hwnd, TPoint{Info->pt.x, Info->pt.y}, Cardinal(AWParam), Handled);
  // A nonzero result from a mouse hook makes Windows discard the message, so the window under the
  // cursor never sees the click.
  if (Handled) AHookResult = 1;
}

void cxContainerGetMessageHook(Integer ACode, WPARAM AWParam, LPARAM ALParam, LRESULT&) {
  // A message that is only peeked at will come by again, so it is handled once, when it is really
  // taken from the queue.
  if (ACode != HC_ACTION || AWParam != PM_REMOVE) return;
  auto* Msg = reinterpret_cast<MSG*>(ALParam);
  if (Msg->message != WM_SYSKEYDOWN || !cxContainerPopupState::VisibleController || !cxContainerPopupState::VisibleController->IsAnyVisible()) return;
  TcxCustomPopupWindow* Last = cxContainerPopupState::VisibleController->Items(cxContainerPopupState::VisibleController->Count() - 1);
  // Only the newest popup is asked. A modal one that captures focus is left out, since the loop in
  // Popup filters its keys. The hook cannot remove the message, so it turns it into one that does
  // nothing.
  if ((!Last->CaptureFocus() || !Last->ModalMode()) && !Last->IsSysKeyAccepted(Word(Msg->wParam)))
    Msg->message = WM_NULL;
}

bool IsPopupAlive(TcxCustomPopupWindow* P) {
  TWinControl* Owner = P->GetOwnerControl();
  // Requires the owner to have a window too, so callers can use the owner's handle without a
  // further check.
  return !IsDestroyingComponent(P) && Owner && !IsDestroyingComponent(Owner) && Owner->HandleAllocated();
}

// Focus between forms nested in one another: the inner form's controls get
// CM_ENTER/CM_EXIT as if the forms were one.
void CheckNestedFormsFocus(HWND AWnd, Cardinal AMsg, HWND AOther) {
  TWinControl* Target = FindControl(AWnd);
  TWinControl* Other = FindControl(AOther);
  if (!Target || !Other) return;
  TCustomForm* TargetForm = GetParentForm(Target, false);
  TCustomForm* OtherForm = GetParentForm(Other, false);
  // Only existing windows: asking a form being freed for its handle would
  // make it a new one.
  if (!TargetForm || !OtherForm || TargetForm == OtherForm || !OtherForm->HandleAllocated() ||
      !TargetForm->HandleAllocated() || IsDestroyingComponent(TargetForm) || IsDestroyingComponent(OtherForm))
    return;
  const HWND TargetWnd = TargetForm->WindowHandle(), OtherWnd = OtherForm->WindowHandle();
  // Stays null when neither form contains the other, and then nothing is sent: independent forms
  // exchange focus in the usual way.
  TCustomForm* Inner = IsChild(OtherWnd, TargetWnd) ? TargetForm : IsChild(TargetWnd, OtherWnd) ? OtherForm : nullptr;
  if (!Inner || Inner->FormStyle() == fsMDIChild) return;
  // Climbs from the control that gained or lost focus up to its form, which gets no message
  // itself. The messages go through the queue, not into the middle of the focus change.
  for (TWinControl* W = Target; W && !dynamic_cast<TCustomForm*>(W); W = W->Parent())
    dxPerformMessageByQueue(W, AMsg == WM_SETFOCUS ? CM_ENTER : CM_EXIT);
}

// This kind of hook may look at a sent message but cannot drop it, so blocking is handed to the
// messages controller.
void cxContainerWndProcHook(Integer ACode, WPARAM, LPARAM ALParam, LRESULT&) {
  if (ACode != HC_ACTION) return;
  auto* Msg = reinterpret_cast<CWPSTRUCT*>(ALParam);
  Cardinal Message = Msg->message;
  // A few compares while nothing is locked and no popup is open.
  if (dxMessagesController()->IsMessageLocked(Message)) {
    dxMessagesController()->BlockLockedMessage(Msg->hwnd, Message);
    return;
  }
  if ((Message == WM_SETFOCUS || Message == WM_KILLFOCUS) && Msg->wParam)
    CheckNestedFormsFocus(Msg->hwnd, Message, HWND(Msg->wParam));
  if (!cxContainerPopupState::VisibleController || !cxContainerPopupState::VisibleController->IsAnyVisible()) return;
  TcxPopupVisibleController* C = cxContainerPopupState::VisibleController;
  switch (Message) {
    // Keeps the caption of a form drawn as active while a popup belonging to it is open, although
    // the popup may have the activation. Messages that activate a caption pass untouched.
    case WM_NCACTIVATE:
      if (Msg->wParam) break;
      if (FCaptionInactivationLocked) {
        dxMessagesController()->BlockMessage(Msg->hwnd);
        break;
      }
      for (Integer I = 0; I < C->Count(); ++I) {
        TWinControl* Owner = C->Items(I)->GetOwnerControl();
        TCustomForm* F = Owner ? GetParentForm(Owner) : nullptr;
        if (F && F->HandleAllocated() && F->Handle() == Msg->hwnd) {
          dxMessagesController()->BlockMessage(Msg->hwnd);
          break;
        }
      }
      break;
    case WM_ACTIVATEAPP:
      if (Msg->wParam) break;
      for (Integer I = 0; I < C->Count();) {
        TcxCustomPopupWindow* P = C->Items(I);
        TWinControl* Owner = P->GetOwnerControl();
        TCustomForm* F = Owner ? GetParentForm(Owner) : nullptr;
        // Posted because this hook sees only sent messages: the request gets past the blocking in
        // the WM_NCACTIVATE branch and the caption really turns inactive.
        if (F && F->HandleAllocated()) PostMessageW(F->Handle(), WM_NCACTIVATE, WPARAM(FALSE), 0);
        // An active capturing popup stays open when the user switches to another application, and
        // so does one whose window is disabled.
        if (!(P->CaptureFocus() && static_cast<TCustomForm*>(P)->Active()) && P->HandleAllocated() &&
            IsWindowEnabled(P->Handle())) {
          P->CloseUp();
          if (auto* Container = dynamic_cast<TcxContainer*>(Owner)) Container->FocusChanged();
          I = 0;
          continue;
        }
        ++I;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      for (Integer I = 0; I < C->Count();) {
        TcxCustomPopupWindow* P = C->Items(I);
        TWinControl* Owner = P->GetOwnerControl();
        // IsWindowVisible also looks at the parents, so an owner counts as hidden when something
        // that contains it is.
        if (IsPopupAlive(P) && P->HandleAllocated() && Owner->Handle() == Msg->hwnd && !IsWindowVisible(Msg->hwnd)) {
          P->CloseUp();
          I = 0;
          continue;
        }
        ++I;
      }
      break;
    case WM_SHOWWINDOW:
      if (Msg->wParam) break;
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (IsPopupAlive(P) && P->HandleAllocated() && IsRelatedWindow(Msg->hwnd, P->Handle())) {
          // Closes from the newest down to the first related popup. With four open and the first
          // match at index 1, those at 3, 2 and 1 go and 0 stays. The bound is tested again
          // because one close may take others with it.
          for (Integer J = C->Count() - 1; J >= I; --J)
            if (J < C->Count()) C->Items(J)->CloseUp();
          break;
        }
      }
      break;
    case WM_CLOSE:
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (IsDestroyingComponent(P)) continue;
        TWinControl* Owner = P->GetOwnerControl();
        if (P->HandleAllocated() && P->Handle() == Msg->hwnd) {
          TcxObjectLinkGuard Alive(P);
          if (P->CloseQuery()) P->CloseUp();
          // Once a capturing popup has really closed, the request goes on to the owner's top
          // window, so Alt+F4 in the popup closes the form as well. If CloseQuery refuses, both
          // stay open.
          if (Alive.Alive() && !C->IsVisible(P) && P->CaptureFocus() && Owner && !IsDestroyingComponent(Owner) &&
              Owner->HandleAllocated())
            if (HWND W = FindFirstNonChildParentWindow(Owner->Handle())) SendMessageW(W, WM_CLOSE, 0, 0);
          break;
        }
        if (P->CaptureFocus()) continue;
        if (Owner && !IsDestroyingComponent(Owner)) {
          TCustomForm* F = GetParentForm(Owner);
          if (!F || !F->HandleAllocated() || F->Handle() == Msg->hwnd) P->CloseUp();
          break;
        }
      }
      break;
    case WM_DESTROY:
      for (Integer I = 0; I < C->Count(); ++I) {
        TcxCustomPopupWindow* P = C->Items(I);
        if (!IsDestroyingComponent(P) && P->HandleAllocated() && P->Handle() == Msg->hwnd) {
          TcxObjectLinkGuard Alive(P);
          P->Close();
          // The window goes whatever Close decided: a popup left listed as
          // open could never be opened again.
          if (Alive.Alive() && C->IsVisible(P)) P->CloseUp();
          if (Alive.Alive() && !C->IsVisible(P) && !IsDestroyingComponent(P) && P->TerminateOnDestroy())
            Application->Terminate();
          break;
        }
      }
      break;
    case WM_GESTURE: CloseUnrelatedPopupsOnGesture(Msg->hwnd); break;
    default: break;
  }
}

}  // namespace

// Repeated calls have no effect, and they are not counted: a single RemoveHooks undoes any number
// of calls to SetHooks.
void SetHooks() {
  if (FHooksSet) return;
  dxSetHook(htWndProc, &cxContainerWndProcHook);
  dxSetHook(htGetMessage, &cxContainerGetMessageHook);
  dxSetHook(htMouse, &cxContainerMouseHook);
  FHooksSet = true;
}

void RemoveHooks() {
  if (!FHooksSet) return;
  FHooksSet = false;
  dxReleaseHook(&cxContainerWndProcHook);
  dxReleaseHook(&cxContainerGetMessageHook);
  dxReleaseHook(&cxContainerMouseHook);
}
