// The drop-down window of the edit controls and the list of open popups, with
// the thread hooks that close popups when the user turns elsewhere.
#pragma once

#include "cxContainer.h"
#include "cxPopupWindow.h"

#include <vector>


inline constexpr Cardinal DXM_CLOSEPOPUPWINDOW = 0x807D;
inline constexpr Cardinal DXM_SHOWPOPUPWINDOW = 0x807E;

// A window that belongs to an owner control (the drop-down of an edit).
class IdxPopupControl : public virtual IInterface {
 public:
  virtual TWinControl* GetOwnerControl() = 0;
};

// The drop-down window of the edit controls, painted like a container.
class TcxCustomPopupWindow : public TcxPopupWindow, public IdxPopupControl {
  NV_CLASS(TcxCustomPopupWindow, TcxPopupWindow)
  NV_MESSAGES(TcxCustomPopupWindow)
 public:
  virtual bool AcceptsAnySize() { return false; }
  virtual void DoClosed();
  virtual void DoClosing();
  virtual void DoShowed();
  virtual void DoShowing();
  virtual bool HasBackground() { return false; }
  virtual bool IsSysKeyAccepted(Word Key);
  virtual void ModalCloseUp() { CloseUp(); }
  virtual bool NeedIgnoreMouseMessageAfterCloseUp(HWND AWnd, UINT AMsg, TShiftState AShift, const TPoint& APos);
  virtual void PopupWindowStyleChanged(TObject*) {}
  virtual void Create(TWinControl* AOwnerControl);
  virtual void CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize);
  virtual TcxContainerStyleClass GetStyleClass() { return ClassOf<TcxContainerStyle>(); }
  virtual TcxContainerViewInfoClass GetViewInfoClass() { return ClassOf<TcxContainerViewInfo>(); }
  virtual void Popup(TWinControl* AFocusedControl);
  void Destroy() override;

  void CloseUp() override;
  void ClosePopup();
  bool Focused() override;
  bool CanFocus() override { return Visible(); }
  bool HasCapture();
  bool IsShortCut(TWMKey& Message) override;
  void LockDeactivate(bool ALock) { FDeactivateLockCount += ALock ? 1 : -1; }
  bool IsDeactivateLocked() const { return FDeactivateLockCount != 0; }
  bool SetFocusedControl(TWinControl* Control) override;
  void InternalEnableWindow(bool AEnable);
  bool IsOwnerControlVisible();
  TWinControl* GetFirstFocusControl(TWinControl* AControl);
  TWinControl* GetOwnerControl() override { return FOwnerControl; }

  bool CaptureFocus() const { return FCaptureFocus; }
  void SetCaptureFocus(bool Value);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  void SetFocusedControlProp(TWinControl* V) { FFocusedControl = V; }
  bool IsTopMost() const { return FIsTopMost; }
  void SetIsTopMost(bool Value);
  // Reading clears it.
  bool JustClosed() {
    const bool R = FJustClosed;
    FJustClosed = false;
    return R;
  }
  void SetJustClosed(bool V) { FJustClosed = V; }
  bool ModalMode() const { return FModalMode; }
  void SetModalMode(bool V) { FModalMode = V; }
  TWinControl* OwnerControl() { return GetOwnerControl(); }
  bool TerminateOnDestroy() const { return FTerminateOnDestroy; }
  void SetTerminateOnDestroy(bool V) { FTerminateOnDestroy = V; }
  TcxContainerStyle* Style() const { return FStyle; }
  TcxContainerViewInfo* ViewInfo() const { return FViewInfo; }
  bool IsPopup() const { return FIsPopup; }
  TRect OwnerScreenBounds() { return GetOwnerScreenBounds(); }

  TNotifyEvent OnClosed, OnClosing, OnShowed, OnShowing;

 protected:
  TRect GetOwnerScreenBounds() override;
  void InitPopup() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AdjustClientRect(TRect& Rect) override;
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Deactivate() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Paint() override;
  void VisibleChanged() override;
  virtual void MouseEnter(TControl*) {}
  virtual void MouseLeave(TControl*) {}

  void CMClosePopupWindow(TMessage& Message);
  void CMShowPopupWindow(TMessage& Message);
  void WMActivateApp(TMessage& Message);
  void WMActivate(TWMActivate& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void CMRecreateWnd(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

 private:
  // Recreates the window and reopens an open popup with its focused control.
  void WindowStyleChanged();
  bool FCaptureFocus = true;
  Integer FDeactivateLockCount = 0;
  bool FDeactivation = false;
  TWinControl* FFocusedControl = nullptr;
  bool FIsPopup = false;
  bool FIsTopMost = false;
  bool FJustClosed = false;
  bool FModalMode = true;
  bool FTerminateOnDestroy = false;
  TWinControl* FOwnerControl = nullptr;
  TcxContainerStyle* FStyle = nullptr;
  TcxContainerViewInfo* FViewInfo = nullptr;
  TCustomForm* FPrevActiveForm = nullptr;
  TWinControl* FPrevActiveControl = nullptr;
};

// The open popups, in the order they opened.
class TcxPopupVisibleController : public TObject {
  NV_CLASS(TcxPopupVisibleController, TObject)
 public:
  // EAssertionFailed for nil or a popup already listed.
  void Register(TcxCustomPopupWindow* AItem);
  // EAssertionFailed for a popup not listed.
  void UnRegister(TcxCustomPopupWindow* AItem);
  bool IsVisible(TcxCustomPopupWindow* AItem) const;
  bool IsAnyVisible() const { return !FItems.empty(); }
  Integer Count() const { return Integer(FItems.size()); }
  TcxCustomPopupWindow* Items(Integer Index) const { return FItems[size_t(Index)]; }

 private:
  std::vector<TcxCustomPopupWindow*> FItems;
};

TcxPopupVisibleController* cxPopupVisibleController();
HWND GetPopupOwnerControl(HWND AWnd);
bool IsRelatedWindow(HWND AParentWnd, HWND AChildWnd);
bool IsRelatedWindow(TWinControl* AControl, HWND AWnd);
bool HasNativeHandle(TWinControl* AControl, HWND AWnd, bool ACheckChildren = false);
bool HasHandle(TWinControl* AControl, HWND AWnd);
bool CheckParentsNativeHandle(TWinControl* AControl, HWND AWnd);
HWND FindFirstNonChildParentWindow(HWND AWnd);
bool IsMouseDownMessage(Cardinal AMsg);
void LockCMActivateMessages(bool ALock);
bool cxCanShowHint(TWinControl* AControl);
void SetHooks();
void RemoveHooks();
void CloseUnrelatedPopupsOnMouseClick(HWND AWnd, const TPoint& APoint, Cardinal AMsg, bool& AHandled);
void CloseUnrelatedPopupsOnGesture(HWND AWnd);

// Popups that do not capture the focus are shown topmost.
extern bool TopMostComboBoxes;
// When set before the module starts, the hooks come with the first open popup
// and go with the last; otherwise they stay from start-up to shutdown.
extern bool FSetHooksOnlyWhenPopupsAreVisible;


// The list of open popups, made on first use and freed when the container
// module stops.
namespace cxContainerPopupState {
extern TcxPopupVisibleController* VisibleController;
}  // namespace cxContainerPopupState
