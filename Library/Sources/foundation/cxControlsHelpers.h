// The window, message and input routines every control uses: window styles
// and procedures, rectangles and mapping, invalidation, the system menu, the
// drag-detection and middle-button scrolling loops, double-buffered and
// glass painting, and the hidden message windows (TcxMessageWindow, the
// system-information cache, the messages controller).
// GUI thread only.
#pragma once

#include "cxClasses.h"
#include "cxControlsInput.h"
#include "cxDWMApi.h"

#include "Forms.h"

enum TdxSetOperation { soSet, soAdd, soSubtract };
enum TdxWindowStyleIndex { wsiStyle, wsiExStyle };
enum TcxDragDetect { ddNone, ddDrag, ddCancel };
enum TcxSystemMenuType { smSystem, smChild, smDialog };

// Scrolling cursors, registered with the screen by the controls' start-up.
inline constexpr TCursor crFullScroll = 2101, crHorScroll = 2102, crVerScroll = 2103, crUpScroll = 2104,
                         crRightScroll = 2105, crDownScroll = 2106, crLeftScroll = 2107;

// The library's own messages: buffered painting (the framework's
// CM_BUFFEREDPRINTCLIENT) and the wake-up for queued thread work.
inline constexpr Cardinal BufferedPaintMessage = 0xB04D;
inline constexpr Cardinal DXM_SYNCHRONIZE = 0x8066;

// Menu templates of user32.dll.
inline constexpr Integer ID_SYSMENU = 16, ID_CLOSEMENU = 32, ID_DIALOGSYSMENU = 48;

// Middle-button scrolling: tick length (ms), value step and top speed.
inline constexpr Integer ScrollTimeStep = 20, ScrollValueStep = 5, MaxSpeed = 12;

// ---------------------------------------------------------------------------
// Window styles, procedures and painting.

// soSet writes AStyles, soAdd ors them in, soSubtract removes them; the
// previous value.
LONG_PTR dxSetWindowStyle(HWND AHandle, LONG_PTR AStyles, TdxSetOperation AOperation,
                          TdxWindowStyleIndex AStyleIndex = wsiStyle);
// The previous procedure.
WNDPROC dxSetWindowProc(HWND AHandle, WNDPROC AWndProc);
void dxRecalculateNonClientPart(HWND AHandle, bool AUpdate = false);
// Copies the update region into ARegion; False when there is none, and on
// Windows 7 without desktop composition.
bool dxGetUpdateRgn(TWinControl* AControl, HRGN ARegion);
// Answers WM_PAINT by painting the control into a memory bitmap (erase, then
// paint) and copying it to the window.
void dxBufferedPaintControl(TWinControl* AControl);
// The library's WM_ERASEBKGND into a memory DC: both parameters are the DC.
bool cxIsDrawToMemory(const TWMEraseBkgnd& AMessage);
void dxDrawTextOnGlass(HDC ADC, const String& AText, TFont* AFont, const TRect& ARect, TColor AColor,
                       UINT ATextFlags, Integer AGlowSize, bool ACopyBackground);
void dxDrawWindowOnGlass(HWND AWnd, HDC ADC, const TRect& ABounds, bool APaintBlackOpaque);
void dxPaintWindowOnGlass(HWND AWnd, bool APaintBlackOpaque);
bool dxIsPaintOnGlass(TWinControl* AControl);
// Removes and dispatches the control's pending buffered-paint messages.
void dxForceProcessBufferedPaintMessages(TWinControl* AControl);
// Whether the control may make its window now.
bool CanAllocateHandle(TWinControl* AControl);
// Recreates the control's window now or by a posted request.
void cxRecreateControlWnd(TWinControl* AControl, bool APostponed = false);
// The framework has no style services: always False.
bool cxIsVCLThemesEnabled();

// ---------------------------------------------------------------------------
// Rectangles, points and windows. Failures give empty rectangles.
TRect cxGetWindowRect(HWND AHandle);
TRect cxGetWindowRect(TWinControl* AControl);
TRect cxGetWindowBounds(HWND AHandle);
TRect cxGetWindowBounds(TWinControl* AControl);
TRect cxGetClientRect(HWND AHandle);
TPoint cxGetClientOffset(HWND AHandle);
TPoint cxClientToScreen(HWND AHandle, const TPoint& P);
TPoint cxClientToParent(TControl* AControl, const TPoint& P, TWinControl* AParent);
TPoint dxMapWindowPoint(HWND AHandleFrom, HWND AHandleTo, const TPoint& P, bool AClient = true);
TRect dxMapWindowRect(HWND AHandleFrom, HWND AHandleTo, const TRect& R, bool AClient = true);
// The deepest visible window under a screen point.
HWND cxWindowFromPoint(const TPoint& P);
// At most 1023 characters; empty on failure.
String cxGetWindowText(HWND AHandle);
// The window class name (at most 257 characters); empty on failure.
String cxGetClassName(HWND AWnd);
// Bytes from character AIndex (from 1) to the next character of AStr.
Integer cxStrCharLength(const String& AStr, Integer AIndex = 1);
void cxInvalidateRect(HWND AHandle, const TRect& R, bool AEraseBackground = true);
void cxInvalidateRect(HWND AHandle, bool AEraseBackground = true);
void cxInvalidateRect(TWinControl* AControl, bool AEraseBackground = true);
void cxRedrawWindow(HWND AHandle, UINT AFlags);
void cxRedrawWindow(HWND AHandle, const TRect& R, bool AEraseBackground = true, bool ARedrawChildren = false);
// The monitor's work area; the screen's for 0.
TRect GetMonitorWorkArea(HMONITOR AMonitor);
TRect GetDesktopWorkArea(const TPoint& P);
// Moves ABounds into the work area of the monitor nearest ADesktopPoint;
// the top-left corner wins when it does not fit.
void MakeVisibleOnDesktop(TRect& ABounds, const TPoint& ADesktopPoint);
bool IsSmallerThanScreen(HWND AWnd);
bool IsChildClassWindow(HWND AWnd);
bool IsChildEx(HWND AParentWnd, HWND AWnd);
// Enabled, with every parent of a child window enabled too.
bool IsWindowEnabledEx(HWND AWnd);
bool IsControlVisible(TWinControl* AControl);
// The framework control of the window or of its nearest ancestor with one.
TWinControl* cxFindVCLControl(HWND AWnd);
TWinControl* dxFindParentControl(HWND AHandle);
TCustomForm* dxGetParentForm(HWND AHandle);
TComponent* cxFindComponent(TComponent* AParentComponent, TClass AClass);
// Performs AMsg on the control and its parents up to (not including) the
// first form.
void dxPerformMessageByQueue(TControl* AControl, Cardinal AMsg);
TFormStyle FormStyle(TCustomForm* AForm);
bool IsMDIChild(TCustomForm* AForm);

// ---------------------------------------------------------------------------
// Input.
Word GetMouseKeys();
Cardinal GetDblClickInterval();
// (-1, -1) when the position cannot be read.
TPoint GetMouseCursorPos();
bool IsCtrlPressed();
bool IsPointInDragDetectArea(const TPoint& AMouseDownPos, Integer X, Integer Y);
// Captures the mouse and runs a message loop until the mouse leaves the drag
// box around P (screen coordinates; ddDrag), a button is released (ddNone),
// or Escape or the loss of capture cancels (ddCancel).
TcxDragDetect cxDragDetect(HWND AWnd, const TPoint& P);
using TcxScrollContentEvent = TEvent<void(TcxDirection ADirection)>;
// The middle-button scrolling mode: an anchor window at the cursor and a
// loop that scrolls towards the mouse, faster the further it goes, until a
// click or Escape.
void cxProcessControlScrollingOnMiddleButton(TWinControl* AControl, bool AHorzScrollBar, bool AVertScrollBar,
                                             const TcxScrollContentEvent& AScrollContent,
                                             bool& AMiddleButtonScrolling);

// ---------------------------------------------------------------------------
// System menu.
// A copy of user32's menu template, or 0 when the system has none (Wine has
// none): callers must cope with 0.
HMENU cxLoadSysMenu(TcxSystemMenuType AType);
void cxModifySystemMenu(HMENU ASysMenu, HWND AWnd, bool AIsDialog, TBorderIcons ABorderIcons,
                        TWindowState AWindowState, bool ALockRepaint = true);
// Enables or greys each item from the window's style and state.
void SetupSystemMenuItems(HWND AWnd, HMENU ASysMenu);
// Replaces ADest's items by copies of ASource's.
void cxMoveMenuItems(HMENU ASource, HMENU ADest);

// ---------------------------------------------------------------------------
// A hidden window whose messages all go to one overridable handler.
// Exceptions in WndProc reach the application's handler.
class TcxMessageWindow : public TcxIUnknownObject {
  NV_CLASS(TcxMessageWindow, TcxIUnknownObject)
 public:
  virtual void Create();
  void Destroy() override;
  HWND Handle() const { return FHandle; }

 protected:
  // DefWindowProcW by default.
  virtual void WndProc(TMessage& Message);

 private:
  void MainWndProc(TMessage& Message);
  HWND FHandle = nullptr;
};

// The one hidden window that owns every TcxTimer's window timer; a tick runs
// the timer only while that run of it is active.
class TcxTimerWindow : public TcxMessageWindow {
  NV_CLASS(TcxTimerWindow, TcxMessageWindow)

 protected:
  void WndProc(TMessage& Message) override;
};

// In a library, where no application loop checks for queued thread work,
// wakes the GUI thread with DXM_SYNCHRONIZE and runs that work.
class TcxSystemController : public TcxMessageWindow {
  NV_CLASS(TcxSystemController, TcxMessageWindow)
 public:
  // Takes over the framework's wake-main-thread event when this is a library.
  void Create() override;
  // Gives the event back.
  void Destroy() override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  // Called from any thread: only posts.
  void WakeMainThread(TObject* Sender);
  TNotifyEvent FPrevWakeMainThread;
  bool FHooked = false;
};

class IdxSystemInfoListener : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{F137963E-6165-47F9-A4C7-96BB4EB91AE0}");
  virtual void Changed(Cardinal AParameter) = 0;
};

// Cached system parameters, refreshed by WM_SETTINGCHANGE; every change is
// passed to the listeners.
class TdxSystemInfo : public TcxMessageWindow {
  NV_CLASS(TdxSystemInfo, TcxMessageWindow)
 public:
  void Create() override;
  void AddListener(IdxSystemInfoListener* AListener);
  void RemoveListener(IdxSystemInfoListener* AListener);
  // SystemParametersInfoW with the record sizes the running system expects.
  bool GetParameter(Cardinal AParameter, void* AValue);
  const NONCLIENTMETRICSW& NonClientMetrics() const { return FNonClientMetrics; }
  bool IsDropShadow() const { return FIsDropShadow; }
  bool IsRemoteSession() const;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void UpdateCache(Cardinal AParameter);
  std::vector<IdxSystemInfoListener*> FListeners;
  NONCLIENTMETRICSW FNonClientMetrics{};
  bool FIsDropShadow = false;
};

// Locked message numbers and the one-message block of a window.
class TdxMessagesController : public TObject {
  NV_CLASS(TdxMessagesController, TObject)
 public:
  void Destroy() override;
  // A message of that number is waiting for exactly that window.
  bool IsMessageInQueue(HWND AWnd, Cardinal AMessage);
  // Removes AWnd's messages in the range (AMsgFilterMin alone when the
  // maximum is 0) without dispatching them: the first one only, or all.
  // A removed WM_QUIT is posted again and ends the removal.
  bool KillMessages(HWND AWnd, Cardinal AMsgFilterMin, Cardinal AMsgFilterMax = 0, bool AKillAllMessages = false);
  // One entry per call: a message locked twice needs two unlocks.
  void LockMessages(std::initializer_list<Cardinal> AMessages);
  void UnlockMessages(std::initializer_list<Cardinal> AMessages);
  bool IsMessageLocked(Cardinal AMessage) const;
  // When AMessage is locked: blocks AHandle's next message and sets AMessage 0.
  void BlockLockedMessage(HWND AHandle, Cardinal& AMessage);
  // The window's next message is answered 1 without reaching it; EdxException
  // "dxLockMessage fails" while a block is active.
  void BlockMessage(HWND AHandle);
  bool IsBlockActive() const { return FOldWndProc != nullptr; }

 private:
  static LRESULT CALLBACK BlockWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void Unblock();
  std::vector<Cardinal> FLockedMessages;
  WNDPROC FOldWndProc = nullptr;
  HWND FBlockedWnd = nullptr;
};

// The module's instances, created on first use; nil once its shutdown began.
TcxMessageWindow* cxMessageWindow();
TdxSystemInfo* dxSystemInfo();
TdxMessagesController* dxMessagesController();
TList* MouseTrackingTimerList();

extern const TdxModule cxControlsHelpersModule;
