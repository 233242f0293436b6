// Windows touch gestures for the library's controls: TdxGestureHelper, owned
// by a control, handles WM_GESTURENOTIFY and WM_GESTURE, finds the control
// under the finger, passes the gesture on as CM_GESTURE and turns pan, zoom
// and rotate into calls on a gesture client (scrolling with over-pan
// feedback at the ends). The optional user32 gesture and DPI functions are
// looked up at run time; their wrappers answer False without them.
#pragma once

#include "cxClasses.h"
#include "dxHooks.h"
#include "dxUxTheme.h"

#include "Forms.h"

// The gesture kinds, options and the CM_GESTURE record live with the controls.

using TdxGestureConfig = GESTURECONFIG;

inline constexpr Integer dxSupportedGestureCount = 5;
inline constexpr DWORD dxSupportedGestureIDs[dxSupportedGestureCount] = {GID_PAN, GID_ZOOM, GID_ROTATE,
                                                                         GID_TWOFINGERTAP, GID_PRESSANDTAP};
inline constexpr Integer APanOptionIDCount = 4;
inline constexpr DWORD APanOptionIDs[APanOptionIDCount] = {
    GC_PAN_WITH_SINGLE_FINGER_VERTICALLY, GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY, GC_PAN_WITH_GUTTER,
    GC_PAN_WITH_INERTIA};
inline constexpr DWORD dxTouchPanOptions = 31;

TInteractiveGesture GetInteractiveGestureByGestureID(DWORD AID);
TInteractiveGestureOption GetInteractiveGestureOptionByPanOptionID(DWORD APanOptionID);
TInteractiveGestureOptions GetInteractiveGestureOptionsByPanOptions(DWORD APanOptions);
DWORD GetPanOptionsByInteractiveGestureOptions(TInteractiveGestureOptions AGestureOptions);

// SetGestureConfig; False without it.
bool dxSetGestureConfig(HWND AWnd, std::initializer_list<TdxGestureConfig> AGestureConfigs);
bool dxPhysicalToLogicalPoint(HWND AWnd, TPoint& P);
bool dxIsProcessDPIAware();
// Blocks every gesture for the window; the message answers 1 either way.
bool dxLockGestures(HWND AHandle, TWMGestureNotify& AMessage);
// The desktop's "AppliedDPI" setting, else the screen's resolution.
Integer GetDesktopCurrentDPI();

// ---------------------------------------------------------------------------
// The control, or one of its parts, that a gesture acts on.
class IdxGestureClient : public virtual IInterface {
 public:
  virtual bool AllowGesture(Integer AGestureId) = 0;
  virtual bool AllowPan(TScrollBarKind AScrollKind) = 0;
  virtual void BeginGestureScroll(const TPoint& APos) = 0;
  virtual void EndGestureScroll() = 0;
  virtual void GestureScroll(Integer ADeltaX, Integer ADeltaY) = 0;
  virtual Integer GetPanOptions() = 0;
  virtual bool IsPanArea(const TPoint& APoint) = 0;
  virtual bool NeedPanningFeedback(TScrollBarKind AScrollKind) = 0;
};

// The control that owns a TdxGestureHelper.
class IdxGestureOwner : public virtual IInterface {
 public:
  virtual IdxGestureClient* GetGestureClient(const TPoint& APoint) = 0;
  virtual HWND GetGestureClientHandle() = 0;
  virtual bool IsGestureTarget(HWND AWnd) = 0;
  virtual TPoint ScreenToClient(const TPoint& P) = 0;
};

// Optional on a gesture client.
class IdxZoomClient : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{B3A0623E-D155-462F-B234-22E9CFC6BFBF}");
  // ADelta: the change of finger distance since the previous step.
  virtual void Zoom(Integer ADelta, bool& AHandled) = 0;
};

class IdxRotateClient : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{EAC9BA3A-C2C3-42E2-8CA8-8CEA85821CAE}");
  virtual void Rotate(double AAngle, bool& AHandled) = 0;
};

class TdxGestureHelper : public TObject {
  NV_CLASS(TdxGestureHelper, TObject)
 public:
  void Create(IdxGestureOwner* AGestureOwner);
  void Destroy() override;

  // WM_DESTROY ends a running pan; WM_GESTURE is handled (True);
  // WM_GESTURENOTIFY notes the control under the finger and goes on (False).
  bool HandleMessage(TMessage& Message);
  // Called while the owner builds its gesture configuration: drops the
  // single-finger pan options the client under the finger cannot use.
  void CheckGestureOptions(TInteractiveGestures& AGestures, TInteractiveGestureOptions& AOptions);
  // The owner's gesture event: zoom, pan and rotate.
  void DoGesture(const TGestureEventInfo& AEventInfo, bool& AHandled);
  // The client tells of a scroll to ANewDataPos: outside the range's inner
  // part the window shows over-pan feedback.
  void CheckOverpan(TScrollBarKind AScrollKind, Integer ANewDataPos, Integer AMinDataPos, Integer AMaxDataPos,
                    Integer ADeltaX, Integer ADeltaY);

  bool Pan(const TPoint& APoint, bool AIsBegin, bool AIsInertia, bool AIsEnd);
  bool Zoom(Integer ADistance, bool AIsBegin, bool AIsEnd);
  bool Rotate(double AAngle, bool AIsBegin, bool AIsEnd);
  // The start point of the last gesture notification, in owner client coordinates.
  TPoint GetTouchStartPoint();

  // The control that receives a gesture aimed at AControl: its nearest
  // parent unless it passes gestures it does not take to its parent.
  static TControl* GestureReceiver(TControl* AControl, TInteractiveGesture AGesture);

  bool IsPanning() const { return FIsPanning; }
  TPoint OverPan() const { return FOverPan; }
  TControl* NotifyTouchControl() const { return FNotifyTouchControl; }
  TControl* TouchControl() const { return FTouchControl; }
  IdxGestureClient* GestureClient() const { return FGestureClient; }

 protected:
  virtual bool AllowGesture(Integer AGestureId);
  virtual bool AllowPan(TScrollBarKind AScrollKind);
  virtual HWND GetHandle();
  virtual Integer GetPanOptions();
  virtual bool IsGestureTarget(HWND AWnd);
  virtual bool IsPanArea(const TPoint& APoint);
  virtual bool NeedPanningFeedback(TScrollBarKind AScrollKind);
  virtual TPoint ScreenToClient(const TPoint& P);

  void BeginGestureScroll(const TPoint& APos);
  void EndGestureScroll();
  void GestureScroll(Integer ADeltaX, Integer ADeltaY);
  void DoOverpan(TScrollBarKind AScrollKind, Integer ADelta);

 private:
  friend void InitializeTouchHelpers();
  bool Gesture(TMessage& Message);
  void GestureNotify();
  void TakeBackOverpan(TScrollBarKind AScrollKind, Integer& ADelta, Integer AOverPan);
  void SetNotifyTouchControl(TControl* AControl);
  void SetTouchControl(TControl* AControl);
  void ControlFreed(TComponent* AComponent);

  bool FIsInertia = false;
  IdxGestureClient* FGestureClient = nullptr;
  IdxGestureClient* FGestureNotifyClient = nullptr;
  IdxGestureOwner* FGestureOwner = nullptr;
  bool FIsPanning = false;
  Integer FLastDistance = 0;
  TPoint FPanPoint;
  TPoint FOverPan;
  TControl* FNotifyTouchControl = nullptr;
  TControl* FTouchControl = nullptr;
  // Drops the two control references when their controls are freed.
  TcxFreeNotificator* FFreeNotificator = nullptr;
};

// Forgets the control under the finger in every helper (a new gesture starts).
void InitializeTouchHelpers();

extern const TdxModule dxTouchModule;
