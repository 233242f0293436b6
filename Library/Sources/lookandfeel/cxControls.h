// The windowed base control of the library and what goes with it: in-control
// drag and drop, child components, the framework drag object and popup menus.
#pragma once

#include "cxClasses.h"
#include "cxControlsHelpers.h"
#include "dxCore.h"
#include "dxCoreClasses.h"
#include "dxTouch.h"

#include "cxControlScrollBars.h"
#include "cxControlServices.h"
#include "cxScrollBar.h"
#include "cxWindowProcedureController.h"

#include "Controls.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"  // TScrollStyle

#include <vector>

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


// The window that docking treats as a window's parent; nil until a module
// that owns popups fills it.
using TcxGetParentWndForDocking = HWND (*)(HWND AWnd);
extern TcxGetParentWndForDocking cxGetParentWndForDocking;
