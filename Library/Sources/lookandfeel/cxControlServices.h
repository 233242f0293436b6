// Services of the controls module besides the base control: mouse tracking,
// the library cursors, activation and key helpers, scrolling content, and
// the module itself.
#pragma once

#include "cxClasses.h"
#include "cxControlsHelpers.h"
#include "dxCore.h"
#include "dxCoreClasses.h"

#include "Controls.h"
#include "StdCtrls.h"  // TScrollBarKind, TScrollCode

#include <vector>

class TcxControl;

// ---------------------------------------------------------------------------
// Mouse tracking: noticing that the mouse left a control or a part of one.

class IcxMouseTrackingCaller : public virtual IInterface {
 public:
  virtual void MouseLeave() = 0;
};
class IcxMouseTrackingCaller2 : public virtual IcxMouseTrackingCaller {
 public:
  // P in the tracked control's client coordinates (screen ones without a control).
  virtual bool PtInCaller(const TPoint& P) = 0;
};
class IcxMouseTrackingCaller3 : public virtual IcxMouseTrackingCaller2 {
 public:
  virtual bool IsCaptureMouse() = 0;
};

class TMouseTrackingTimer : public TcxTimer {
  NV_CLASS(TMouseTrackingTimer, TcxTimer)
 public:
  void Create(TComponent* AOwner) override;
  IcxMouseTrackingCaller* Caller = nullptr;
  TWinControl* Control = nullptr;
  TRect Bounds;  // screen coordinates

 private:
  void TimerHandler(TObject* Sender);
};

// Nothing after the module stopped or for a caller already tracked.
void BeginMouseTracking(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller);
void EndMouseTracking(IcxMouseTrackingCaller* ACaller);
bool IsMouseTracking(IcxMouseTrackingCaller* ACaller);
TMouseTrackingTimer* GetMouseTrackingTimer(IcxMouseTrackingCaller* ACaller);

// ---------------------------------------------------------------------------
// The library's cursors, registered in the screen's table at start-up.

// The scrolling ones (2101 to 2107) come with the controls helpers.
inline constexpr TCursor crDragCopy = 2100, crcxRemove = 2108, crcxVertSize = 2109, crcxHorzSize = 2110,
                         crcxDragMulti = 2111, crcxNoDrop = 2112, crcxDrag = 2113, crcxHandPoint = -2099,
                         crcxColorPicker = 2114, crcxMultiDragCopy = 2115, crcxHand = 2116, crcxHandDrag = 2117;

// ---------------------------------------------------------------------------
// Activation and key helpers.

class TCustomForm;

// Keeps chosen forms above a modal form when the user activates one of them.
class TdxApplicationActivateWindowHelper : public TObject {
  NV_CLASS(TdxApplicationActivateWindowHelper, TObject)
 public:
  virtual void Create();
  void Destroy() override;
  void AddWindow(TCustomForm* AForm);
  void RemoveWindow(TCustomForm* AForm);
  // AMessage is the form's WM_NCACTIVATE; True when the forms were re-stacked.
  bool NormalizeTopMostWindows(const TMessage& AMessage, TCustomForm* AForm);
  const std::vector<TCustomForm*>& Windows() const { return FWindowsList; }

 private:
  void FreeNotificationHandler(TComponent* Sender);
  TcxFreeNotificator* FFreeNotificator = nullptr;
  std::vector<TCustomForm*> FWindowsList;
};

// Nil outside the module's run.
TdxApplicationActivateWindowHelper* dxApplicationActivateWindowHelper();

inline constexpr Cardinal DXM_POSTAPPKEYDOWN = 0x806B;

// Lets the application window see key presses before a control's default
// processing; True when the application handled the key.
class TcxControlDefaultHandlerHelper {
 public:
  static bool Process(TMessage& Message);
};


// ---------------------------------------------------------------------------
// Scrolling content bigger than the client area.

inline constexpr Integer dxcScrollStep = 10;

class IdxScrollingControl : public virtual IInterface {
 public:
  virtual Integer GetLeftPos() = 0;
  virtual void SetLeftPos(Integer AValue) = 0;
  virtual Integer GetTopPos() = 0;
  virtual void SetTopPos(Integer AValue) = 0;
  virtual TSize GetContentSize() = 0;
  virtual TcxControl* GetInstance() = 0;
};

class TdxScrollHelper {
 public:
  static bool IsScrollDataValid(IdxScrollingControl* AControl);
  static TSize GetClientSize(IdxScrollingControl* AControl);
  static void CheckLeftPos(IdxScrollingControl* AControl, Integer& AValue);
  static void CheckTopPos(IdxScrollingControl* AControl, Integer& AValue);
  static void SetLeftPos(IdxScrollingControl* AControl, Integer AValue);
  static void SetTopPos(IdxScrollingControl* AControl, Integer AValue);
  static void SetPos(IdxScrollingControl* AControl, Integer X, Integer Y);
  static void CheckPositions(IdxScrollingControl* AControl);
  static void ScrollContent(IdxScrollingControl* AControl);
  static void InitScrollBarsParameters(IdxScrollingControl* AControl);
  static void Scroll(IdxScrollingControl* AControl, TScrollBarKind AScrollBarKind, TScrollCode AScrollCode,
                     Integer& AScrollPos);
  // A pan by the deltas; an axis without a visible, enabled bar does not move.
  static void GestureScroll(IdxScrollingControl* AControl, Integer ADeltaX, Integer ADeltaY);
};

extern const TdxModule cxControlsModule;
