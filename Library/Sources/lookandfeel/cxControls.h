// Chains of window-procedure handlers per framework control or plain window:
// the newest handler sees each message first and passes it on through its
// own node to the one added before it, down to the window's own procedure,
// which comes back when the last handler goes. Handlers may be removed in
// any order, also while a message is passing through their chain.
// GUI thread only.
#pragma once

#include "cxClasses.h"
#include "cxControlsHelpers.h"
#include "dxCore.h"
#include "dxCoreClasses.h"
#include "dxTouch.h"

#include "cxScrollBar.h"

#include "Controls.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"  // TScrollStyle

#include <vector>

class TcxWindowProcLinkedObjectList;

// One handler of a chain.
class TcxWindowProcLinkedObject : public TcxDoublyLinkedObject {
  NV_CLASS(TcxWindowProcLinkedObject, TcxDoublyLinkedObject)
 public:
  void Create(TControl* AControl);
  void Create(HWND AHandle);
  // Passes the message to the handler added before this one.
  void DefaultProc(TMessage& Message);

  TControl* Control() const { return FControl; }
  HWND Handle() const { return FHandle; }
  TWndMethod WindowProc() const { return FWindowProc; }

 private:
  friend class TcxWindowProcLinkedObjectList;
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TWndMethod FWindowProc;
};

// Installs a chain's entry in place of a window's procedure and puts the
// original back.
class TcxSubclassingHelper : public TObject {
  NV_CLASS(TcxSubclassingHelper, TObject)
 public:
  virtual TcxWindowProcLinkedObject* CreateLinkedObject() = 0;
  virtual void RestoreDefaultProc() = 0;
  virtual void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) = 0;
  const TWndMethod& DefaultWindowProc() const { return FDefaultWindowProc; }

 protected:
  TWndMethod FDefaultWindowProc;
};

// For framework controls: swaps the control's WindowProc.
class TcxVCLSubclassingHelper : public TcxSubclassingHelper {
  NV_CLASS(TcxVCLSubclassingHelper, TcxSubclassingHelper)
 public:
  void Create(TControl* AControl);
  TcxWindowProcLinkedObject* CreateLinkedObject() override;
  void RestoreDefaultProc() override;
  void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) override;

 private:
  TControl* FControl = nullptr;
  bool FReplaced = false;
};

// For plain windows: swaps GWLP_WNDPROC for an object-instance procedure.
class TcxWin32SubclassingHelper : public TcxSubclassingHelper {
  NV_CLASS(TcxWin32SubclassingHelper, TcxSubclassingHelper)
 public:
  void Create(HWND AHandle);
  TcxWindowProcLinkedObject* CreateLinkedObject() override;
  void RestoreDefaultProc() override;
  void StoreAndReplaceDefaultProc(const TWndMethod& AWndProc) override;

 private:
  void DefaultWndProc(TMessage& Message);
  WNDPROC FAPIDefaultWndProc = nullptr;
  WNDPROC FAPIWndProc = nullptr;
  HWND FHandle = nullptr;
};

// One chain; its first node carries the window's own procedure.
class TcxWindowProcLinkedObjectList : public TcxDoublyLinkedObjectList {
  NV_CLASS(TcxWindowProcLinkedObjectList, TcxDoublyLinkedObjectList)
 public:
  void Create(TControl* AControl);
  void Create(HWND AHandle);
  // Restores the window's own procedure first.
  void Destroy() override;

  TcxWindowProcLinkedObject* AddProc(const TWndMethod& AWndProc);
  // Only the window's own procedure is left.
  bool IsEmpty() const;
  // While a message is passing through, removed nodes (and an emptied
  // chain) wait until it has unwound.
  bool IsDispatching() const { return FDispatchDepth > 0; }
  void RemoveProc(TcxWindowProcLinkedObject* AObject);

  TControl* Control() const { return FControl; }
  HWND Handle() const { return FHandle; }

 protected:
  TcxDoublyLinkedObject* CreateLinkedObject() override;
  virtual void Initialize();

 private:
  friend class TcxWindowProcController;
  void WndProc(TMessage& Message);
  TControl* FControl = nullptr;
  HWND FHandle = nullptr;
  TcxSubclassingHelper* FHelper = nullptr;
  Integer FDispatchDepth = 0;
  std::vector<TcxWindowProcLinkedObject*> FRemovedDuringDispatch;
};

class TcxWindowProcController : public TObject {
  NV_CLASS(TcxWindowProcController, TObject)
 public:
  virtual void Create();
  void Destroy() override;

  // nil (and nothing changes) for a nil control or a zero handle.
  TcxWindowProcLinkedObject* Add(TControl* AControl, const TWndMethod& AWndProc);
  TcxWindowProcLinkedObject* Add(HWND AHandle, const TWndMethod& AWndProc);
  // Sets the variable to nil; leaves it when its chain is not found.
  void Remove(TcxWindowProcLinkedObject*& AWndProcObject);
  TcxWindowProcLinkedObjectList* GetControlWindowProcObjects(TControl* AControl);
  TcxWindowProcLinkedObjectList* GetControlWindowProcObjects(HWND AHandle);
  Integer ChainCount() const { return FWindowProcObjects->Count(); }

 private:
  friend class TcxWindowProcLinkedObjectList;
  // Frees the chain when it holds no handler and no message is passing.
  void CheckEmptyChain(TcxWindowProcLinkedObjectList* AList);
  TcxObjectList* FWindowProcObjects = nullptr;
};

// The shared controller, made on first use; nil once the controls module
// has stopped.
TcxWindowProcController* cxWindowProcController();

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
// The base control and its scroll bars.

class TcxControl;

NV_ENUM(TcxControlBorderStyle, cxcbsNone, cxcbsDefault)
NV_ENUM(TcxControlActivateType, atOther, atByMouse, atByMouseNonClientArea)
NV_ENUM(TcxDragAndDropState, ddsNone, ddsStarting, ddsInProcess)
NV_ENUM(TcxMouseWheelScrollingKind, mwskNone, mwskHorizontal, mwskVertical)
NV_ENUM(TcxKey, kAll, kArrows, kChars, kTab)
using TcxKeys = TSet<TcxKey>;

// An in-control drag and drop: the control creates one per cycle, feeds it
// the mouse and keys, and frees it when the cycle ends.
class TcxDragAndDropObject : public TObject {
  NV_CLASS(TcxDragAndDropObject, TObject)
 public:
  virtual void Create(TcxControl* AControl);

  // Run by the control.
  void DoBeginDragAndDrop();
  void DoDragAndDrop(const TPoint& P, bool& Accepted);
  void DoEndDragAndDrop(bool Accepted);
  virtual bool DoProcessKeyDown(TWMKey& Message);
  virtual bool DoProcessKeyUp(TWMKey& Message);

  TcxCanvas* Canvas() const { return FCanvas; }
  TcxControl* Control() const { return FControl; }
  bool Dirty() const { return FDirty; }
  void SetDirty(bool Value);

  // In the object's coordinates; (-1, -1) until the drag and drop begins.
  TPoint CurMousePos{-1, -1};
  TPoint PrevMousePos{-1, -1};

  virtual void DirtyChanged() {}
  virtual TPoint GetClientCursorPos();
  virtual TCursor GetDragAndDropCursor(bool Accepted) { return Accepted ? crDrag : crNoDrop; }
  virtual bool GetImmediateStart() { return false; }
  virtual Integer GetZoomFactor() { return 100; }
  virtual void AfterDragAndDrop(bool) {}
  virtual void BeforeBeginDragAndDrop() {}
  virtual void BeginDragAndDrop() { DirtyChanged(); }
  virtual void DragAndDrop(const TPoint& P, bool& Accepted);
  virtual void EndDragAndDrop(bool) { SetDirty(true); }
  virtual bool ProcessKeyDown(Word, TShiftState) { return false; }
  virtual bool ProcessKeyUp(Word, TShiftState) { return false; }
  virtual TPoint TranslateCoords(const TPoint& P);

 private:
  TcxCanvas* FCanvas = nullptr;
  TcxControl* FControl = nullptr;
  bool FDirty = false;
};
using TcxDragAndDropObjectClass = TClassRef<TcxDragAndDropObject>;

// What a control wants its scroll bar to show.
class TcxScrollBarData : public TObject {
  NV_CLASS(TcxScrollBarData, TObject)
 public:
  // Valid exactly when Max >= Min, PageSize <= Max - Min and Position >= Min.
  void Validate();
  bool AllowHide = false;
  bool AllowShow = false;
  bool Enabled = false;
  bool IsValid() const { return FIsValid; }
  TScrollBarInc LargeChange = 1;
  Integer Min = 0, Max = 0, Position = 0, PageSize = 0;
  TScrollBarInc SmallChange = 1;
  bool Visible = false;

 private:
  bool FIsValid = false;
};

// A control shown as a held picture of itself (while it is being rebuilt,
// say): its painting, its bars' and its grip's show the picture instead.
class IcxLockedStatePaint : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{EB45AB76-3681-4838-BDA8-7D0081B4C184}");
  // The held picture, or nil when the control paints as usual.
  virtual TcxBitmap* GetLockedStateImage() = 0;
  // The control the picture was taken of.
  virtual TWinControl* GetLockedStateTopmostControl() = 0;
};
// Told of font changes while such a picture is held.
class IcxLockedStateFontChanged : public virtual IInterface {
 public:
  virtual void LockedStateFontChanged(TFont* AFont) = 0;
};

// What a control needs of either kind of scroll bar.
class IcxControlScrollBar : public virtual IInterface {
 public:
  virtual void ApplyData() = 0;
  virtual TWinControl* GetControl() = 0;  // nil for a painted bar
  virtual TcxScrollBarData* GetData() = 0;
  virtual TRect GetBoundsRect() = 0;
  virtual bool GetEnabled() = 0;
  virtual TScrollBarKind GetKind() = 0;
  virtual bool GetVisible() = 0;
  virtual Integer GetMin() = 0;
  virtual Integer GetMax() = 0;
  virtual Integer GetPageSize() = 0;
  virtual Integer GetPosition() = 0;
};

// A windowed bar of a control.
class TcxControlScrollBar : public TcxScrollBar, public IcxControlScrollBar {
  NV_CLASS(TcxControlScrollBar, TcxScrollBar)
  NV_MESSAGES(TcxControlScrollBar)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // Shown with the data only when it is visible and valid.
  void ApplyData() override;
  TWinControl* GetControl() override { return this; }
  TcxScrollBarData* GetData() override { return FData; }
  TRect GetBoundsRect() override { return BoundsRect(); }
  bool GetEnabled() override { return Enabled(); }
  TScrollBarKind GetKind() override { return Kind(); }
  bool GetVisible() override { return Visible(); }
  Integer GetMin() override { return Min(); }
  Integer GetMax() override { return Max(); }
  Integer GetPageSize() override { return PageSize(); }
  Integer GetPosition() override { return Position(); }
  virtual void FocusParent();
  void SetZOrder(bool ATopMost) override;

 protected:
  void DoPaint(TcxCanvas* ACanvas) override;
  void WndProc(TMessage& Message) override;
  void CMAnswerOne(TMessage& Message);

 private:
  TcxScrollBarData* FData = nullptr;
};
using TcxControlScrollBarClass = TClassRef<TcxControlScrollBar>;

// The corner between two windowed bars.
class TcxSizeGrip : public TCustomControl {
  NV_CLASS(TcxSizeGrip, TCustomControl)
  NV_MESSAGES(TcxSizeGrip)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  virtual void Draw(TCanvas* ACanvas);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  void SetZOrder(bool ATopMost) override;

 protected:
  void Paint() override;
  void WMEraseBkgnd(TMessage& Message);

 private:
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  TcxLookAndFeel* FLookAndFeel = nullptr;
};
using TcxSizeGripClass = TClassRef<TcxSizeGrip>;

class TcxControlCustomScrollBars : public TcxIUnknownObject {
  NV_CLASS(TcxControlCustomScrollBars, TcxIUnknownObject)
 public:
  virtual void ApplyData();
  virtual void BringInternalControlsToFront() {}
  virtual bool CheckSize(TScrollBarKind) { return false; }
  virtual void CheckSizeGripVisible(bool AValue) = 0;
  virtual TObject* CreateScrollBar(TScrollBarKind AKind) = 0;
  virtual void CreateScrollBars();
  virtual TObject* CreateSizeGrip() = 0;
  virtual void DestroyScrollBars();
  virtual void DoScroll(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos);
  virtual IcxControlScrollBar* GetScrollBar(TScrollBarKind AKind);
  virtual void InitScrollBars() {}
  virtual bool IsInternalControl(TControl*) { return false; }
  virtual bool IsScrollBarVisible(TScrollBarKind AKind);
  virtual bool IsSizeGripArea(const TPoint&) { return false; }
  virtual void SetInternalControlsBounds() {}
  virtual void UpdateInternalControlsState() {}
  virtual void Create(TcxControl* AOwner);
  void Destroy() override;
  virtual void Invalidate() {}
  virtual void DrawSizeGrip(TcxCanvas*) {}

  bool Calculating() const { return FCalculating; }
  void SetCalculating(bool Value) { FCalculating = Value; }
  TcxControl* Owner() const { return FOwner; }

 protected:
  bool FCalculating = false;
  TcxControl* FOwner = nullptr;
  TObject* FHScrollBar = nullptr;
  TObject* FSizeGrip = nullptr;
  TObject* FVScrollBar = nullptr;
};
using TcxControlCustomScrollBarsClass = TClassRef<TcxControlCustomScrollBars>;

class TcxControlWindowedScrollBars : public TcxControlCustomScrollBars {
  NV_CLASS(TcxControlWindowedScrollBars, TcxControlCustomScrollBars)
 public:
  bool CheckSize(TScrollBarKind AKind) override;
  void CheckSizeGripVisible(bool AValue) override;
  TObject* CreateScrollBar(TScrollBarKind AKind) override;
  TObject* CreateSizeGrip() override;
  void DestroyScrollBars() override;
  void InitScrollBars() override;
  bool IsInternalControl(TControl* AControl) override;
  void SetInternalControlsBounds() override;
  void UpdateInternalControlsState() override;
  void BringInternalControlsToFront() override;
  void Invalidate() override;

  TcxControlScrollBar* GetHScrollBar() const { return static_cast<TcxControlScrollBar*>(FHScrollBar); }
  TcxControlScrollBar* GetVScrollBar() const { return static_cast<TcxControlScrollBar*>(FVScrollBar); }
  TcxSizeGrip* GetSizeGrip() const { return static_cast<TcxSizeGrip*>(FSizeGrip); }
  // Draws the visible bars and the grip at their places into a canvas other
  // than the control's window (memory DCs, printing); on screen the windows
  // paint themselves.
  void PaintTo(TcxCanvas* ACanvas);

 private:
  void ScrollHandler(TObject* Sender, TScrollCode AScrollCode, Integer& AScrollPos) {
    DoScroll(Sender, AScrollCode, AScrollPos);
  }
};

// A bar drawn inside its control (the control is the bar's owner).
class TcxControlScrollBarHelper : public TcxScrollBarHelper, public IcxControlScrollBar {
  NV_CLASS(TcxControlScrollBarHelper, TcxScrollBarHelper)
 public:
  void Create(IcxScrollBarOwner* AOwner) override;
  void Destroy() override;
  // Redraws only while visible; Enabled and Visible come from the data.
  void ApplyData() override;
  TWinControl* GetControl() override { return nullptr; }
  TcxScrollBarData* GetData() override { return FData; }
  TRect GetBoundsRect() override { return BoundsRect(); }
  bool GetEnabled() override { return Enabled(); }
  TScrollBarKind GetKind() override { return Kind(); }
  bool GetVisible() override { return Visible(); }
  Integer GetMin() override { return Min(); }
  Integer GetMax() override { return Max(); }
  Integer GetPageSize() override { return PageSize(); }
  Integer GetPosition() override { return Position(); }
  void SetBoundsRect(const TRect& Value) override;
  Integer Left() const { return BoundsRect().Left; }
  void SetLeft(Integer Value) { SetBoundsRect(cxRectSetLeft(BoundsRect(), Value)); }
  Integer Top() const { return BoundsRect().Top; }
  void SetTop(Integer Value) { SetBoundsRect(cxRectSetTop(BoundsRect(), Value)); }
  Integer Width() const { return BoundsRect().Right - BoundsRect().Left; }
  void SetWidth(Integer Value) { SetBoundsRect(cxRectSetWidth(BoundsRect(), Value)); }
  Integer Height() const { return BoundsRect().Bottom - BoundsRect().Top; }
  void SetHeight(Integer Value) { SetBoundsRect(cxRectSetHeight(BoundsRect(), Value)); }
  // Paints at once on a DC of the owner's window; nothing while the owner
  // shows a held picture.
  void Repaint() override;

 private:
  TcxScrollBarData* FData = nullptr;
};

// Routes the control's mouse messages and painting to its painted bars.
class TcxControlScrollBarsManager : public TcxIUnknownObject, public IcxMouseTrackingCaller2 {
  NV_CLASS(TcxControlScrollBarsManager, TcxIUnknownObject)
 public:
  virtual bool ProcessMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual bool ProcessMouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual bool ProcessMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void Create(TcxControl* AOwner);
  void Destroy() override;
  // True when the message was handled.
  virtual bool HandleMessage(TMessage& Message);
  virtual bool IsScrollBarsArea(const TPoint& P);
  // Each visible bar paints itself and is then clipped out of the canvas.
  virtual void Paint(TcxCanvas* ACanvas);

  void RegisterScrollBar(TcxControlScrollBarHelper* ABar);
  void UnRegisterScrollBar(TcxControlScrollBarHelper* ABar);
  TcxControlScrollBarHelper* HotScrollBar() const { return FHotScrollBar; }
  bool IsCapture() const { return FIsCapture; }

  // IcxMouseTrackingCaller2
  void MouseLeave() override;
  bool PtInCaller(const TPoint& P) override;

 private:
  void SetHotScrollBar(TcxControlScrollBarHelper* Value);
  bool FIsCapture = false;
  TcxControlScrollBarHelper* FHotScrollBar = nullptr;
  TcxControl* FOwner = nullptr;
  std::vector<TcxControlScrollBarHelper*> FScrollBars;  // not owned
};

// Told of every font change of a control it listens to.
class IcxFontListener : public virtual IInterface {
 public:
  virtual void Changed(TObject* Sender, TFont* AFont) = 0;
};

// A child that shows its parent through parts of itself.
class IcxTransparentControl : public virtual IInterface {
 public:
  virtual bool IsTransparentRegionsPresent() = 0;
};

// Optional menus of the library's own kind, besides the framework's TPopupMenu.
class IcxPopupMenuSupport : public virtual IInterface {
 public:
  virtual bool IsShortCut(TWMKey& Message) = 0;
  virtual void Popup(Integer X, Integer Y) = 0;
};
class IcxPopupMenuSupport2 : public virtual IInterface {
 public:
  virtual void Popup(const TPoint& P, TPopupAlignment AAlignment, const TRect& AOwnerBounds) = 0;
};
// An object holding the mouse capture of a control is told when it loses it.
class IcxCaptureReleaseNotify : public virtual IInterface {
 public:
  virtual void CaptureReleased() = 0;
};

// The images of the framework's drag started by a library control.
class TcxDragImageList : public TDragImageList {
  NV_CLASS(TcxDragImageList, TDragImageList)
};
using TcxDragImageListClass = TClassRef<TcxDragImageList>;

inline constexpr Cardinal DXM_NCSIZECHANGED = 0x8065;

// The windowed base control of the library: look and feel, border, scroll
// bars with their size grip, buffered painting, focus on click and the wheel.
class TcxControl : public TCustomControl,
                   public IcxScrollBarOwner,
                   public IdxGestureOwner,
                   public IdxGestureClient,
                   public IdxSystemInfoListener,
                   public IdxLocalizerListener,
                   public IcxLookAndFeelContainer {
  NV_CLASS(TcxControl, TCustomControl)
  NV_MESSAGES(TcxControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxScrollBarOwner
  TWinControl* GetControl() override { return this; }
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel; }
  // IdxGestureOwner
  IdxGestureClient* GetGestureClient(const TPoint&) override { return this; }
  HWND GetGestureClientHandle() override { return Handle(); }
  bool IsGestureTarget(HWND AWnd) override { return AWnd == Handle(); }
  TPoint ScreenToClient(const TPoint& P) override { return TControl::ScreenToClient(P); }
  // IdxGestureClient
  bool AllowGesture(Integer AGestureId) override;
  bool AllowPan(TScrollBarKind AScrollKind) override;
  void BeginGestureScroll(const TPoint& APos) override;
  void EndGestureScroll() override {}
  void GestureScroll(Integer ADeltaX, Integer ADeltaY) override;
  Integer GetPanOptions() override;
  bool IsPanArea(const TPoint& APoint) override;
  bool NeedPanningFeedback(TScrollBarKind) override { return true; }
  // IdxSystemInfoListener
  void Changed(Cardinal AParameter) override { SystemInfoChanged(AParameter); }

  TcxCanvas* ActiveCanvas();
  TRect Bounds() { return GetBounds(); }
  TRect ClientBounds() { return GetClientBounds(); }
  TcxCanvas* Canvas() const { return FCanvas; }
  TcxDragAndDropState DragAndDropState() const { return FDragAndDropState; }
  void SetDragAndDropState(TcxDragAndDropState Value);
  TcxDragAndDropObject* DragAndDropObject();
  TcxDragAndDropObjectClass DragAndDropObjectClass() { return GetDragAndDropObjectClass(); }
  void SetDragAndDropObjectClass(TcxDragAndDropObjectClass Value) { FDragAndDropObjectClass = Value; }
  // Ends the running cycle; nothing while one is already ending.
  void FinishDragAndDrop(bool Accepted);
  bool IsDesigning() { return GetIsDesigning(); }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  bool IsCreatingWindow() const { return FCreatingWindow; }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  bool IsFocused() { return GetIsFocused(); }
  TObject* MouseCaptureObject() const { return FMouseCaptureObject; }
  void SetMouseCaptureObject(TObject* Value);
  const TPoint& MouseDownPos() const { return FMouseDownPos; }
  TcxControlBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxControlBorderStyle Value);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }
  TcxKeys Keys() const { return FKeys; }
  void SetKeys(TcxKeys Value) { FKeys = Value; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool FocusOnClick() const { return FFocusOnClick; }
  void SetFocusOnClick(bool Value) { FFocusOnClick = Value; }

  IcxControlScrollBar* GetHScrollBar();
  IcxControlScrollBar* GetVScrollBar();
  bool GetHScrollBarVisible();
  bool GetVScrollBarVisible();
  TcxSizeGrip* GetSizeGrip();
  IcxControlScrollBar* HScrollBar() { return GetHScrollBar(); }
  IcxControlScrollBar* VScrollBar() { return GetVScrollBar(); }
  bool HScrollBarVisible() { return GetHScrollBarVisible(); }
  bool VScrollBarVisible() { return GetVScrollBarVisible(); }
  TcxSizeGrip* SizeGrip() { return GetSizeGrip(); }
  TcxCustomLookAndFeelPainter* LookAndFeelPainter() { return GetLookAndFeelPainter(); }
  TPoint GetMouseCursorClientPos();
  TcxControlCustomScrollBars* MainScrollBars() const { return FMainScrollBars; }
  TcxControlScrollBarsManager* ScrollBarsManager() const { return FScrollBarsManager; }
  TdxGestureHelper* GestureHelper() const { return FGestureHelper; }
  const TPoint& GestureAccumulatedDelta() const { return FGestureAccumulatedDelta; }
  bool IsScrollingContent() const { return FIsScrollingContent; }

  // A TPopupMenu or an object of the library's popup-menu interfaces; any
  // other component is taken as nil.
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);
  TPopupMenu* GetPopupMenu() override;
  // The hint as the user set it; SetStatusHint changes only the hint shown.
  const String& Hint() const { return FOriginalHint; }
  const String& GetHint() const { return FOriginalHint; }
  void SetHint(const String& Value);
  void SetStatusHint(const String& Value) { TControl::SetHint(Value); }
  // Written unless empty or supplied by an action.
  bool IsHintStored() const;
  static void Published(TPropertyTable& P);
  // Touch gestures are stored only when they differ from the control's defaults.
  bool IsTouchPropertyStored(TTouchProperty AProperty) override;

  void AddFontListener(IcxFontListener* AListener);
  void RemoveFontListener(IcxFontListener* AListener);
  // Components shown as the control's children at design time.
  virtual void AddChildComponent(TComponent* AComponent);
  virtual void RemoveChildComponent(TComponent* AComponent);
  const std::vector<TComponent*>& ChildComponents() const { return FChildComponents; }

  void InvalidateRect(const TRect& R, bool EraseBackground);
  void InvalidateRgn(TcxRegion* ARegion, bool EraseBackground);
  void InvalidateWithChildren();
  void UpdateWithChildren();
  // Tells the parent and invalidates the control and, when asked, the
  // children that show through it.
  static void InvalidateControl(TWinControl* AControl, bool ANeedInvalidateSelf, bool ANeedInvalidateChildren);
  void ScrollWindow(Integer DX, Integer DY, const TRect& AScrollRect);
  void PostMouseMove();
  void PostMouseMove(const TPoint& AMousePos);
  void LockScrollBars();
  void UnlockScrollBars();
  void SetScrollBarInfo(TScrollBarKind AScrollBarKind, Integer AMin, Integer AMax, Integer AStep, Integer APage,
                        Integer APos, bool AAllowShow, bool AAllowHide);

  TNotifyEvent OnFocusChanged;  // OnMouseEnter and OnMouseLeave are the framework's

  // Public virtual operations.
  virtual bool IsMouseInPressedArea(Integer X, Integer Y);
  void TranslationChanged() override {}
  virtual bool AcceptMousePosForClick(Integer X, Integer Y);
  virtual void SystemInfoChanged(Cardinal AParameter);

  // Gestures and scrolling by gesture.
  virtual bool CanScrollContentByGestureWithoutScrollBars() { return false; }
  virtual void CheckOverpan(TScrollBarKind AScrollKind, Integer ANewDataPos, Integer AMinDataPos, Integer AMaxDataPos,
                            Integer ADeltaX, Integer ADeltaY);
  virtual void DoGestureScroll(TScrollBarKind AScrollKind, Integer ANewPos);
  virtual TInteractiveGestures GetDefaultInteractiveGestures();
  virtual TInteractiveGestureOptions GetDefaultInteractiveGestureOptions();
  virtual bool CanProcessScrollEvents() { return Enabled(); }
  virtual bool IsDefaultGesture(Integer AGestureID) { return AGestureID == GID_PAN || AGestureID == GID_PRESSANDTAP; }
  virtual bool IsGestureHelperMessage(TMessage& Message);
  virtual bool IsGestureScrolling() { return FGestureHelper && FGestureHelper->IsPanning(); }
  virtual bool IsScrollBarBasedGestureScroll(TScrollBarKind) { return true; }
  virtual Integer GetDefaultPanOptions() { return Integer(dxTouchPanOptions); }
  virtual void ScrollContentByGesture(TScrollBarKind, Integer) {}

  // Menus, keys and the designer.
  virtual bool DoShowPopupMenu(TComponent* AMenu, Integer X, Integer Y);
  virtual void Modified();
  virtual void AfterMouseDown(TMouseButton AButton, Integer X, Integer Y);
  virtual bool GetPaintBlackOpaqueOnGlass() { return ControlStyle().Contains(csPaintBlackOpaqueOnGlass); }
  virtual void UpdateStatusHint(const TPoint&) {}
  virtual bool AllowCompositionPainting() { return true; }
  virtual bool UpdateMousePositionIfControlMoved() { return true; }
  virtual void ParentBackgroundChanged() {}
  TcxLookAndFeel* GetLookAndFeelValue() override { return FLookAndFeel; }
  virtual TcxLookAndFeel* GetScrollBarLookAndFeel() { return FLookAndFeel; }
  using inherited::FontChanged;
  virtual void FontChanged();
  virtual void TextChanged() {}
  virtual void VisibleChanged() {}
  virtual void ColorChanged() {}
  virtual void CursorChanged() {}

  // The framework's drag.
  virtual bool AllowAutoDragAndDropAtDesignTime(Integer, Integer, TShiftState) { return true; }
  virtual void DrawDragImage(TcxCanvas*, const TRect&) {}
  virtual TcxDragImageListClass GetDragImagesClass() { return ClassOf<TcxDragImageList>(); }
  virtual TPoint GetDragImagesSize() { return TPoint{0, 0}; }
  virtual bool GetIsCopyDragDrop() { return GetKeyState(VK_CONTROL) < 0; }
  virtual bool HasDragImages() { return false; }
  virtual void InitDragImages(TcxDragImageList* AImages);
  virtual bool StartDrag(TDragObject*&) { return true; }
  TDragImageList* GetDragImages() override;
  TcxDragImageList* DragImages() const { return FDragImages; }

  // Painting, mouse and focus.
  virtual bool IsDoubleBufferedNeeded();
  virtual void EraseBackground(HDC DC);
  virtual void EraseBackground(TcxCanvas* ACanvas, const TRect& ARect);
  virtual void PaintNonClientArea(TcxCanvas*) {}
  virtual void BeforeMouseDown(TMouseButton, TShiftState, Integer, Integer) {}
  virtual void BringInternalControlsToFront();
  virtual void DoPaint();
  virtual void DrawBorder(TcxCanvas* ACanvas);
  virtual void DrawScrollBars(TcxCanvas* ACanvas);
  virtual Integer GetBorderSize();
  virtual TRect GetBounds();
  virtual TRect GetClientBounds();
  virtual TRect GetClientOffsets() { return TRect{}; }
  virtual TCursor GetCurrentCursor(Integer X, Integer Y);
  virtual bool GetIsDesigning() { return ComponentState().Contains(csDesigning); }
  virtual bool GetIsFocused() { return Focused(); }
  virtual TcxControlCustomScrollBarsClass GetMainScrollBarsClass();
  virtual TcxMouseWheelScrollingKind GetMouseWheelScrollingKind();
  virtual TcxControlScrollBarClass GetScrollBarClass(TScrollBarKind AKind);
  virtual TcxSizeGripClass GetSizeGripClass();
  virtual void InitControl();
  virtual void SetPaintRegion();
  virtual bool CanFocusOnClick();
  bool CanFocusEx();
  void SetFocus() override;
  TcxControlActivateType ActivateType() const { return FActivateType; }
  void SetActivateType(TcxControlActivateType Value) { FActivateType = Value; }
  virtual bool CanFocusOnClick(Integer, Integer) { return CanFocusOnClick(); }
  virtual bool FocusWhenChildIsClicked(TControl*) { return CanFocusOnClick(); }
  virtual bool HasBackground() { return IsTransparentBackground(); }
  virtual bool HasNonClientArea() { return false; }
  virtual bool IsMouseWheelHandleNeeded(TShiftState, Integer, TPoint) {
    return GetMouseWheelScrollingKind() != mwskNone;
  }
  virtual bool IsTransparentBackground();
  virtual bool IsInternalControl(TControl* AControl);
  virtual bool NeedRedrawOnResize() { return false; }
  virtual bool InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);

  // Look and feel.
  virtual TcxCustomLookAndFeelPainter* GetLookAndFeelPainter() { return FLookAndFeel->Painter(); }
  virtual void LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {}

  // Scroll bars.
  virtual bool CanScrollLineWithoutScrollBars(TcxDirection) { return false; }
  virtual bool CanUpdateScrollBars() { return NeedsScrollBars(); }
  virtual void DoUpdateScrollBars();
  virtual TRect GetHScrollBarBounds();
  virtual TRect GetSizeGripBounds();
  virtual TScrollStyle GetSystemSizeScrollBars() { return ssBoth; }
  virtual TRect GetVScrollBarBounds();
  virtual void InitScrollBarsParameters() {}
  virtual void InitScrollBarsParametersCache() {}
  virtual bool IsPixelScrollBar(TScrollBarKind) { return false; }
  virtual bool IsScrollBarsArea(const TPoint& P);
  virtual bool IsSizeGripArea(const TPoint& P);
  virtual bool IsSizeGripVisible() { return GetHScrollBarVisible() && GetVScrollBarVisible(); }
  virtual bool NeedsScrollBars() { return true; }
  virtual bool NeedsToBringInternalControlsToFront() { return !IsDesigning(); }
  virtual void Scroll(TScrollBarKind, TScrollCode, Integer&) {}
  virtual void SetInternalControlsBounds();
  virtual void UpdateInternalControlsState();
  virtual void UpdateScrollBars();
  // One line in a direction, by the bar's Scroll; nothing for dirNone.
  virtual void ScrollContent(TcxDirection ADirection);

  // Drag and drop.
  virtual bool CanCancelDragStartOnCaptureObjectClear() { return true; }
  virtual TcxDragAndDropObject* CreateDragAndDropObject();
  virtual TcxDragAndDropObjectClass GetDragAndDropObjectClass();
  virtual void CancelMouseOperations();

  // Dynamic operations.
  virtual bool StartDragAndDrop(const TPoint&) { return false; }
  virtual void BeginDragAndDrop();
  virtual void DragAndDrop(const TPoint& P, bool& Accepted);
  virtual void EndDragAndDrop(bool Accepted);
  virtual bool CanDrag(Integer, Integer) { return FDragAndDropState == ddsNone; }
  virtual void DoCancelMode();
  virtual bool GetDesignHitTest(Integer X, Integer Y, TShiftState Shift);
  // The framework drag object a drag of this control makes when the drag
  // brings none.
  virtual TClassRef<TDragControlObject> GetDragObjectClass();
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);
  void DoMouseEnter(TControl* AControl);
  void DoMouseLeave(TControl* AControl);
  virtual void FocusChanged();
  virtual void FocusEnter() {}
  virtual void FocusLeave() {}
  virtual bool AllowDragAndDropWithoutFocus() { return false; }
  virtual void BoundsChanged();
  virtual bool MayFocus() { return true; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DefaultHandler(TMessage& Message) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  void WndProc(TMessage& Message) override;
  void MouseEnter() override { MouseEnter(this); }
  void MouseLeave() override { MouseLeave(this); }
  void WMEraseBkgnd(TMessage& Message);
  void WMCancelMode(TMessage& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMPaint(TWMPaint& Message);
  void WMPrint(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void CMNCSizeChanged(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMCursorChanged(TMessage& Message);
  void WMContextMenu(TWMContextMenu& Message);
  void DoGesture(const TGestureEventInfo& AEventInfo, bool& AHandled) override;
  void DoGetGestureOptions(TInteractiveGestures& AGestures, TInteractiveGestureOptions& AOptions) override;
  void PaintWindow(HDC DC) override;
  void SetParentBackground(bool Value) override;
  void DestroyWindowHandle() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsMenuKey(TWMKey& Message) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, Integer X, Integer Y) override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  // The non-client area painted into a window DC through a bitmap.
  void DrawNonClientArea(HDC DC);
  // A copy painted through WM_PAINT with its own DC gets the frame first.
  void PaintCopyNonClientArea(HDC DC);
  void CNKeyDown(TWMKey& Message);
  void CNKeyUp(TWMKey& Message);
  void CNSysKeyDown(TWMKey& Message);
  void WMGetDlgCode(TMessage& Message);
  void CMDesignHitTest(TMessage& Message);

 private:
  void CreateScrollBars();
  void DestroyScrollBars();
  void LookAndFeelChangeHandler(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  // One pass of the parameters until the bars' visibility settles.
  void CalculateScrollBarsParams();
  // Turns the accumulated pan of an axis into whole scroll steps.
  void ScrollByGesture(TScrollBarKind AKind, Integer& AAccumulated, Integer ADeltaX, Integer ADeltaY);

  TcxCanvas* FActiveCanvas = nullptr;
  TcxControlActivateType FActivateType = atOther;
  TcxControlBorderStyle FBorderStyle = cxcbsNone;
  TcxCanvas* FCanvas = nullptr;
  bool FCreatingWindow = false;
  TcxDragAndDropObject* FDragAndDropObject = nullptr;
  TcxDragAndDropObjectClass FDragAndDropObjectClass;
  TCursor FDragAndDropPrevCursor = crDefault;
  TcxDragAndDropState FDragAndDropState = ddsNone;
  bool FFinishingDragAndDrop = false;
  bool FMouseButtonPressed = false;
  bool FFocusOnClick = true;
  bool FInitialHScrollBarVisible = false;
  bool FInitialVScrollBarVisible = false;
  bool FIsInitialScrollBarsParams = false;
  TcxKeys FKeys;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  TObject* FMouseCaptureObject = nullptr;
  TPoint FMouseDownPos;
  Integer FMouseEnterCounter = 0;
  Integer FMouseWheelAccumulator = 0;
  TcxControlCustomScrollBars* FMainScrollBars = nullptr;
  TcxDragImageList* FDragImages = nullptr;
  std::vector<IcxFontListener*> FFontListenerList;
  TdxGestureHelper* FGestureHelper = nullptr;
  TPoint FGestureAccumulatedDelta;
  bool FMouseRightButtonReleased = false;
  TComponent* FPopupMenu = nullptr;
  String FOriginalHint;
  TcxControlScrollBarsManager* FScrollBarsManager = nullptr;
  bool FIsScrollingContent = false;
  std::vector<TComponent*> FChildComponents;
  TScrollStyle FScrollBars = ssBoth;
  Integer FScrollBarsLockCount = 0;
  bool FScrollBarsUpdateNeeded = false;
  bool FUpdatingScrollBars = false;

 protected:
  TRect FBounds;  // an override of Bounds for descendants; empty: the client rectangle
};

// A component that belongs to a control and shows as its child at design time.
class TcxControlChildComponent : public TcxComponent {
  NV_CLASS(TcxControlChildComponent, TcxComponent)
 public:
  void Create(TComponent* AOwner) override;
  // The "CreateEx" constructor: made for AControl and owned by AControl's
  // owner (by none when AAssignOwner is False).
  virtual void Create(TcxControl* AControl, bool AAssignOwner);
  void Destroy() override;
  bool HasParent() const override { return FControl != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* AValue) override;
  virtual void Initialize() {}
  virtual void SetControl(TcxControl* AValue) { FControl = AValue; }
  TcxControl* Control() const { return FControl; }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }

 private:
  TcxControl* FControl = nullptr;
};

// The framework drag object of library controls: the copy cursor when the
// source asks for a copy, and freed when the drag ends.
class TcxDragControlObject : public TDragControlObject {
  NV_CLASS(TcxDragControlObject, TDragControlObject)
 public:
  TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
  void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;
};

// The framework drag object over a library control, if any.
TDragObject* GetDragObject();

// Popup menus: the framework's TPopupMenu or the library's interfaces.
bool IsPopupMenu(TComponent* AComponent);
bool IsPopupMenuShortCut(TComponent* AComponent, TWMKey& Message);
bool ShowPopupMenu(TComponent* ACaller, TComponent* AComponent, Integer X, Integer Y);
// Below the owner, aligned to it; above it when the menu would pass the
// bottom of the work area.
bool ShowPopupMenu(TComponent* ACaller, TComponent* AComponent, const TRect& AOwnerBounds,
                   TPopupAlignment AAlignment);
Integer GetPopupMenuHeight(TPopupMenu* APopupMenu);

// What a form designer offers to be told of changes.
class IcxDesignerNotify : public virtual IInterface {
 public:
  virtual void Modified() = 0;
};
// Tells the form designer that a component changed, when there is one.
void SetDesignerModified(TComponent* AComponent);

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

// ---------------------------------------------------------------------------
// Popup windows, drag images and size frames.

#include "Forms.h"
#include "cxLookAndFeels.h"
#include "cxPopupPlacement.h"

// The alpha of drag images.
extern Byte cxDragAndDropWindowTransparency;

// A borderless stay-on-top form placed next to an owner rectangle, sized
// around its children plus a frame; it closes when it or the application
// loses activation. Window skinning leaves it alone.
class TcxPopupWindow : public TForm, public IdxSkinSupport2 {
  NV_CLASS(TcxPopupWindow, TForm)
  NV_MESSAGES(TcxPopupWindow)
 public:
  // A form without a stored description.
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual void CloseUp();
  virtual void Popup();

  bool Adjustable() const { return FAdjustable; }
  void SetAdjustable(bool V) { FAdjustable = V; }
  TcxPopupAlignHorz AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TcxPopupAlignHorz V) { FAlignHorz = V; }
  TcxPopupAlignVert AlignVert() const { return FAlignVert; }
  void SetAlignVert(TcxPopupAlignVert V) { FAlignVert = V; }
  Integer BorderSpace() const { return FBorderSpace; }
  void SetBorderSpace(Integer Value);
  TcxPopupBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxPopupBorderStyle Value);
  TcxCanvas* Canvas() const { return FCanvas; }
  TcxPopupDirection Direction() const { return FDirection; }
  void SetDirection(TcxPopupDirection V) { FDirection = V; }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor V) { FFrameColor = V; }
  const TRect& OwnerBounds() const { return FOwnerBounds; }
  void SetOwnerBounds(const TRect& V) { FOwnerBounds = V; }
  TControl* OwnerParent() const { return FOwnerParent; }
  void SetOwnerParent(TControl* V) { FOwnerParent = V; }

  bool IsSkinnable() override { return false; }

 protected:
  virtual void InternalCalculateHorizontalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                            const TSize& ASize);
  virtual void InternalCalculateVerticalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                          const TSize& ASize);
  virtual void InternalCalculateTargetPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize);
  virtual TPoint CalculatePosition(const TSize& ASize);
  virtual TSize CalculateSize();
  virtual void CheckPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize);
  virtual Integer GetBorderWidth(TcxBorder ABorder);
  virtual TRect GetClientBounds();
  virtual Integer GetFrameWidth(TcxBorder ABorder);
  virtual TRect GetOwnerScreenBounds();
  virtual void InitPopup();
  virtual void DrawFrame();
  virtual void VisibleChanged() {}

  void Deactivate() override;
  void Paint() override;
  // Moves the children back by the left and top border widths they were
  // last moved by.
  void RestoreControlsBounds();

  void WMActivate(TWMActivate& Message);
  void WMActivateApp(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);

  HWND FPrevActiveWindow = nullptr;

 private:
  bool FAdjustable = true;
  TcxPopupAlignHorz FAlignHorz = pahLeft;
  TcxPopupAlignVert FAlignVert = pavBottom;
  Integer FBorderSpace = 0;
  TcxPopupBorderStyle FBorderStyle = pbsNone;
  TcxCanvas* FCanvas = nullptr;
  TcxPopupDirection FDirection = pdVertical;
  TColor FFrameColor = clWindowText;
  TRect FOwnerBounds{};
  TControl* FOwnerParent = nullptr;
  TPoint FControlsShift{};  // how far CalculateSize last moved the children
};

// A translucent popup that follows the mouse during drag and drop; it never
// takes a mouse hit.
class TcxCustomDragImage : public TcxPopupWindow {
  NV_CLASS(TcxCustomDragImage, TcxPopupWindow)
  NV_MESSAGES(TcxCustomDragImage)
 public:
  void Create(TComponent* AOwner) override;
  void Create() { Create(nullptr); }
  void Destroy() override;

  void Init(const TRect& ASourceBounds, const TPoint& ASourcePoint);
  void MoveTo(const TPoint& APosition);
  void Show(Integer ACmdShow);
  void Hide();

  bool AlphaBlended();
  bool Visible();
  void SetVisible(bool Value);
  const TPoint& PositionOffset() const { return FPositionOffset; }

  bool IsSkinnable() override { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WMEraseBkgnd(TMessage& Message);
  void WMNCHitTest(TMessage& Message);

 private:
  TPoint FPositionOffset{};
};

// A drag image showing a rectangle being resized: a hatched ring of the
// frame width, or the whole area, cut out by a window region.
class TcxSizeFrame : public TcxCustomDragImage {
  NV_CLASS(TcxSizeFrame, TcxCustomDragImage)
 public:
  void Create(Integer AFrameWidth);
  void Destroy() override;

  void DrawSizeFrame(const TRect& ARect);
  void DrawSizeFrame(const TRect& ARect, TcxRegion* ARegion);
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  bool FillSelection() const { return FFillSelection; }
  void SetFillSelection(bool V) { FFillSelection = V; }
  Integer FrameWidth() const { return FFrameWidth; }

 protected:
  void Paint() override;
  void InitializeFrameRegion();
  void SetWindowRegion();

 private:
  bool FFillSelection = false;
  Integer FFrameWidth = 0;
  TcxRegion* FRegion = nullptr;
};

// A control that keeps design selectors away from itself and its children.
class IdxDesignSelectorExcludedControl : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{AD2130FB-EDA5-4034-A551-9C26A8DAAE41}");
  virtual bool IsDesignSelectorExcluded() = 0;
};

class TdxControlsDesignSelectorHelper;
using TdxControlsDesignSelectorHelperClass = TClassRef<TdxControlsDesignSelectorHelper>;

// Design time: draws a selection mark in a rectangle of a control and over
// every child window lying under it, and lets the designer's mouse through
// that rectangle. The owner is the decorated control.
class TdxControlsDesignSelectorHelper : public TComponent {
  NV_CLASS(TdxControlsDesignSelectorHelper, TComponent)
 public:
  // EInvalidCast when AOwner is no control.
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  void DrawDesignSelector(HDC DC);
  const TRect& SelectorBounds() const { return FSelectorBounds; }
  void SetSelectorBounds(const TRect& Value);

  TControl* Control() const { return FControl; }
  TdxControlsDesignSelectorHelper* ParentSelector() const { return FParent; }
  TcxComponentList* Children() const { return FChildren; }

  virtual bool IsHitTestTransparent(const TPoint& P);

 protected:
  virtual bool DoControlWndProc(TMessage& Message);
  virtual void CheckChildren();
  virtual void DestroyChild(TdxControlsDesignSelectorHelper* AChild);
  virtual TdxControlsDesignSelectorHelperClass GetChildClass();
  virtual void PrepareChild(TdxControlsDesignSelectorHelper* AChild);
  virtual bool IsActiveDesignSelector();
  virtual bool IsSelected();
  virtual bool IsValid();
  virtual bool CanDrawDesignSelector();
  virtual void DoDrawDesignSelector(HDC DC);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TRect GetSelectorBoundsForChild(TdxControlsDesignSelectorHelper* AChild);

 private:
  void ControlWndProc(TMessage& Message);
  void StoreWndProc();
  void RestoreWndProc();
  HWND GetControlWnd();
  bool PointInSelectorBounds(const TPoint& P) const;

  TControl* FControl = nullptr;
  bool FChecked = false;
  TcxComponentList* FChildren = nullptr;
  TdxControlsDesignSelectorHelper* FParent = nullptr;
  TRect FSelectorBounds = cxInvalidRect;
  TcxWindowProcLinkedObject* FWindowProcObject = nullptr;
};

// The window that docking treats as a window's parent; nil until a module
// that owns popups fills it.
using TcxGetParentWndForDocking = HWND (*)(HWND AWnd);
extern TcxGetParentWndForDocking cxGetParentWndForDocking;
