// Containers: controls that host one inner windowed control and draw the
// background, border, shadow and window region around it from four state
// styles (normal, focused, disabled, hot) and the look-and-feel painter.
// The styles take unassigned values from a shared style controller, then
// from defaults that depend on the state and the look and feel.
// GUI thread only.
#pragma once

#include "cxContainerStyles.h"
#include "cxControls.h"
#include "cxLookAndFeels.h"

// ---------------------------------------------------------------------------
// The container.

NV_ENUM(TcxContainerHotState, chsNoHotTrack, chsNormal, chsSelected)
using TcxContainerState = TSet<TcxContainerStateItem>;
TcxMouseButton ButtonTocxButton(TMouseButton AButton);

// The shadow's thickness in pixels. Space for the shadow comes on top of the border, so layout
// code has to allow for both.
inline constexpr Integer cxContainerShadowWidth = 3;
inline constexpr TColor cxContainerShadowColor = clBtnShadow;
// An extent holds the amount taken off each side, not coordinates. With {2, 2, 2, 2} a control of
// 100 by 20 keeps 96 by 16 inside its border.
inline constexpr TRect cxContainerDefaultBorderExtent = {2, 2, 2, 2};
// This number and the next lie in the WM_APP range (0x8000 to 0xBFFF), which Windows leaves to
// applications. No other message sent to these windows may reuse them.
inline constexpr Cardinal DXM_SHORTREFRESHCONTAINER = 0x807F;
inline constexpr Cardinal DXM_UPDATESCROLLBARS = 0x8080;

// Rect counts only while IsEmpty is false. A separate flag is needed because a rectangle of zeros
// could also be a real result.
struct TcxContainerInnerControlBounds {
  bool IsEmpty = true;
  TRect Rect;
};

struct TcxContainerSizeGripData {
  TRect Bounds;
  bool Visible = false;
};

// Keeps the state together with the style chosen for it, so the two must be updated as a pair.
// ActiveStyle is a plain pointer that starts as null, and the struct releases nothing.
struct TcxContainerActiveStyleData {
  TcxContainerState ContainerState;
  TcxContainerStyle* ActiveStyle = nullptr;
};

// The inner control of a container, for the size grip.
class IcxContainerInnerControl : public virtual IInterface {
 public:
  virtual TWinControl* GetControl() = 0;
  virtual TcxContainer* GetControlContainer() = 0;
};

// Contained controls tell which control takes the focus.
class IcxCompoundControl : public virtual IInterface {
 public:
  virtual TWinControl* GetActiveControl() = 0;
};

// The data that drawing works from: colours, rectangles, edges, native theme part and state, and
// the painter. Paint receives only a canvas, so everything else has to be in these fields, or
// reachable through them, before it is called.
class TcxContainerViewInfo : public TObject {
  NV_CLASS(TcxContainerViewInfo, TObject)
 public:
  virtual void DrawBorder(TcxCanvas* ACanvas, TRect R);
  // Virtual so that a descendant can report another style without changing the BorderStyle field.
  // Code that wants the effective style should call this, not read the field.
  virtual TcxContainerBorderStyle GetContainerBorderStyle() { return BorderStyle; }
  virtual void InternalPaint(TcxCanvas* ACanvas);
  // Stores the colour and nothing more: no repaint follows from this call, so the caller has to
  // ask for one.
  virtual void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
  // Runs as a second step after construction, when the field initialisers below have already been
  // applied.
  virtual void Create();
  virtual void Assign(TObject* Source);
  virtual TcxRegion* GetUpdateRegion(TcxContainerViewInfo* AViewInfo);
  virtual void Offset(Integer DX, Integer DY);
  // Only forwards to InternalPaint. The split lets a descendant add drawing around the whole in
  // Paint and still reuse the inner step.
  virtual void Paint(TcxCanvas* ACanvas) { InternalPaint(ACanvas); }
  virtual void UpdateStyle(TcxContainerStyle* AStyle);

  TColor BackgroundColor() const { return FBackgroundColor; }
  bool Calculated() const { return FCalculated; }
  // This flag belongs to the view info object. The container has its own FIsViewInfoCalculated,
  // and setting one here does not change the other.
  void SetCalculated(bool Value) { FCalculated = Value; }

  TColor FBackgroundColor = clWindow;
  bool FCalculated = false;
  TColor BorderColor = clWindowFrame;
  TRect BorderRect;
  TcxContainerBorderStyle BorderStyle = cbsNone;
  Integer BorderWidth = 0;
  TRect Bounds;
  TRect ClientRect;
  // Starts with csNormal, not as an empty set, so a state is present even before the first
  // calculation.
  TcxContainerState ContainerState = {csNormal};
  TcxBorders Edges;
  TcxContainerHotState HotState = chsNoHotTrack;
  Integer NativePart = 0;
  Integer NativeState = 0;
  bool NativeStyle = false;
  // Typed as a plain TObject, so code that needs the container's members must cast it first.
  TObject* Owner = nullptr;
  TcxCustomLookAndFeelPainter* Painter = nullptr;
  bool Shadow = false;
  TdxThemedObjectType ThemedObjectType = totEdit;
  bool UseSkins = false;
};
using TcxContainerViewInfoClass = TClassRef<TcxContainerViewInfo>;

// Gives the tracking interface's MouseLeave a name of its own: the
// framework's TControl::MouseLeave() has the same signature.
class TcxContainerMouseTrackingCaller : public virtual IcxMouseTrackingCaller {
 public:
  // Final, so descendants have to override the renamed method. A leave notice passes from here to
  // TrackingCallerMouseLeave, which the container forwards to MouseTrackingCallerMouseLeave.
  void MouseLeave() final { TrackingCallerMouseLeave(); }

 protected:
  virtual void TrackingCallerMouseLeave() = 0;
};

// FStyles holds the styles for the states, FActiveStyleData the state and style in use, and
// FViewInfo what is drawn from them. Descendants adapt the control mainly through the small
// virtual hooks below, many of which return a neutral default such as false or an empty rectangle.
class TcxContainer : public TcxControl, public TcxContainerMouseTrackingCaller, public IcxCompoundControl {
  NV_CLASS(TcxContainer, TcxControl)
  NV_MESSAGES(TcxContainer)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxCompoundControl
  TWinControl* GetActiveControl() override { return ActiveControl(); }
  // Returns the interface part of this same object. Nothing is created, so the result is usable
  // only as long as the container lives.
  IcxMouseTrackingCaller* TrackingCaller() { return this; }

  // The caller says only whether a mouse event caused the refresh. RefreshContainer is the longer
  // form, which also takes the point, button and shift state.
  bool ShortRefreshContainer(bool AIsMouseEvent);
  // Refreshes asked for while locked are made once, at the last unlock
  // (none when an exception is leaving).
  void LockRefresh(bool ALock);
  void UpdateScrollBarsParameters();
  bool HasInnerControl() const { return FInnerControl != nullptr; }
  // Tests for a window without creating one. Reading Handle on a control that has none would
  // create it, so callers check here first.
  bool HasInnerControlHandle() const { return FInnerControl && FInnerControl->HandleAllocated(); }
  bool InnerControlDefaultHandler(TMessage& Message);
  bool IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle);
  void LockAlignControls(bool ALock);
  void LockPopupMenu(bool ALock);
  // The lock is a count, not a flag, so locks can nest: at a count of 2, one release leaves 1 and
  // alignment stays locked. Each lock therefore needs its own release, also when an exception
  // leaves the block.
  bool IsAlignControlsLocked() const { return FLockAlignControlsCount > 0; }
  bool IsPopupMenuLocked() const { return FPopupMenuLockCount > 0; }
  // Like the style accessors below, this goes straight through FStyles, which is null until it has
  // been assigned. Call them only on a container that has been created.
  void RestoreStyles() { FStyles->RestoreDefaults(); }
  void CheckIsViewInfoCalculated();
  void SetSize();
  bool IsStyleAssigned(TcxContainerStyleValue AValue);
  TFont* GetVisibleFont();
  HWND GetScrollBarHandle(TScrollBarKind AKind);

  // Falls back to the container itself, so the result is never null and can be used without a
  // check.
  TWinControl* ActiveControl() { return FInnerControl ? FInnerControl : this; }
  TWinControl* InnerControl() const { return FInnerControl; }
  void SetInnerControl(TWinControl* Value);
  bool InnerControlMouseDown() const { return FInnerControlMouseDown; }
  void SetInnerControlMouseDown(bool Value) { FInnerControlMouseDown = Value; }
  bool IsDestroying() { return GetIsDestroying(); }
  TRect VisibleBounds() { return GetVisibleBounds(); }
  // Reads the controller of Style(). The matching setter takes a value but leaves the style as it
  // is, so assigning through it changes nothing.
  TcxStyleController* FakeStyleController() { return FStyles->Style()->StyleController(); }
  void SetFakeStyleController(TcxStyleController*) {}
  TcxContainerStyles* Styles() const { return FStyles; }
  TcxContainerStyle* Style() const { return FStyles->Style(); }
  // Same as SetInternalStyle with csNormal. The focused, disabled and hot styles are reached only
  // through the calls that take a state.
  void SetStyle(TcxContainerStyle* Value) { FStyles->SetStyle(csNormal, Value); }
  TcxContainerStyle* GetInternalStyle(TcxContainerStateItem AState) const { return FStyles->GetStyle(AState); }
  void SetInternalStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles->SetStyle(AState, Value); }
  TcxContainerViewInfo* ViewInfo() const { return FViewInfo; }
  bool IsViewInfoCalculated() const { return FIsViewInfoCalculated; }
  // A reference to the live field, not a copy: ClearSavedChildControlRegions changes what the
  // caller sees. Copy it if the old bounds are needed later.
  const TcxContainerInnerControlBounds& SavedInnerControlBounds() const { return FInnerControlBounds; }
  const TcxContainerSizeGripData& SizeGripData() const { return FSizeGripData; }
  // The framework's overridable operations the container refines.
  void SetDragMode(TDragMode Value) override;
  TDragImageList* GetDragImages() override;
  void Invalidate() override;
  void Update() override;
  void SetFocus() override;
  // Windows gives the keyboard focus to one window at a time, so while the inner control has it,
  // the container's own handle does not. Focus tests have to take both windows into account.
  bool Focused() override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void Loaded() override;

  static void Published(TPropertyTable& P);

  // Virtual operations introduced here, in slot order.
  virtual void MouseTrackingCallerMouseLeave();
  virtual bool UseInnerControlScrollBarParameters() { return FInnerControl != nullptr; }
  virtual void AdjustInnerControl();
  virtual void AdjustScrollBarPosition(IcxControlScrollBar* AScrollBar);
  virtual void CalculateViewInfo(const TPoint& P, bool AMouseTracking);
  virtual bool CanContainerHandleTabs() { return true; }
  virtual bool CanHaveTransparentBorder();
  virtual bool CanRefreshContainer();
  virtual bool CanShowPopupMenu(const TPoint&) { return true; }
  virtual void ContainerStyleChanged(TObject* Sender);
  // Returns a raw GDI region handle, which must end up either deleted or handed on. After it goes
  // to SetRegionToWindow the caller must neither use nor delete it.
  virtual HRGN CreateWindowRegion();
  virtual void DataChange() {}
  // Passes false because a data change is not a mouse event. DataChange, by contrast, does nothing
  // until a descendant overrides it.
  virtual void DataSetChange() { ShortRefreshContainer(false); }
  virtual bool DefaultParentColor() { return false; }
  virtual bool DoInnerControlDefaultHandler(TMessage& Message);
  virtual void DoProcessEventsOnViewInfoChanging() {}
  // Takes the same arguments as the non-virtual RefreshContainer. Descendants change the refresh
  // here, while callers go through RefreshContainer.
  virtual bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent);
  virtual void EndMouseTracking();
  virtual TcxContainerStyle* GetActiveStyle();
  virtual TColor GetBackgroundColor();
  virtual TColor GetBorderColor();
  virtual TColor GetBorderColorByPainter(bool AIsHighlight);
  virtual TRect GetBorderExtent();
  virtual void GetColorSettingsByPainter(TColor& ABackgroundColor, TColor& ATextColor);
  virtual TcxEditStateColorKind GetEditStateColorKind();
  virtual TcxContainerInnerControlBounds GetInnerControlBounds(const TRect& AInnerControlsRegion, TControl* AControl);
  virtual TRect GetShadowBounds();
  // A rectangle of zeros means no extra room on any side. This is again an extent, with one amount
  // for each side.
  virtual TRect GetShadowBoundsExtent() { return TRect{}; }
  // This hook and the next two return a class, not an object, so a descendant can supply its own
  // style, style set or view info type. The class returned must descend from the default, since
  // the container uses it through the base type.
  virtual TcxContainerStyleClass GetStyleClass() { return ClassOf<TcxContainerStyle>(); }
  virtual TcxContainerStylesClass GetStylesClass() { return ClassOf<TcxContainerStyles>(); }
  virtual TcxContainerViewInfoClass GetViewInfoClass() { return ClassOf<TcxContainerViewInfo>(); }
  virtual TRect GetWindowRegionAddon() { return TRect{}; }
  virtual bool HasShadow();
  virtual TcxContainerStyle* InternalGetActiveStyle();
  virtual TcxContainerStyleValues InternalGetNotPublishedStyleValues() { return {}; }
  virtual bool HandleInnerContolGestures() { return false; }
  virtual bool IsAdjustingScrollBarPositionNeeded(const SCROLLBARINFO& AScrollBarInfo);
  // Follows Focused() unless overridden. A descendant whose focus may sit in some further window
  // can widen the answer here without changing Focused() itself.
  virtual bool IsContainerFocused() { return Focused(); }
  virtual bool IsContainerClass() { return false; }
  virtual bool IsMouseTracking();
  virtual bool IsNativeStyle();
  virtual bool IsReadOnly() { return false; }
  virtual void DoSetSize();
  virtual void SetVisibleBoundsClipRect();
  virtual void UpdateData() {}
  virtual void UpdateWindowRegion();
  virtual TdxThemedObjectType GetBackgroundThemedObjectType() { return totEdit; }
  virtual Integer GetBackgroundNativePart();
  virtual Integer GetBackgroundNativeState();
  virtual TRect GetScrollBarBounds(const TRect& AScrollBarRect);
  virtual bool GetScrollBarEnabled(IcxControlScrollBar* AScrollBar, const SCROLLBARINFO& AScrollBarInfo);
  virtual bool GetScrollBarInfo(SCROLLBARINFO& AScrollBarInfo, TScrollBarKind AKind);
  virtual void SafeSelectionFocusInnerControl();
  virtual void SetDragKind(TDragKind Value);
  virtual void SetScrollBarVisible(IcxControlScrollBar* AScrollBar, bool AVisible);
  // Clears only the flag. Rect keeps its old numbers, which is why readers must test IsEmpty
  // first.
  virtual void ClearSavedChildControlRegions() { FInnerControlBounds.IsEmpty = true; }
  virtual TRect GetVisibleBounds();
  virtual bool HasPopupWindow() { return false; }
  virtual bool InnerControlMenuHandler(TMessage& Message);
  virtual bool IsInplace() { return false; }
  // Default arguments are taken from the static type of the call, so an override should repeat
  // false. With another default, the value would depend on the pointer type used.
  virtual void SetScrollBarsParameters(bool AIsScrolling = false);
  // The dynamic ones the container adds.
  virtual void EnabledChanged();
  void ColorChanged() override;
  void CursorChanged() override;

  // Overrides of the base control.
  void FocusChanged() override;
  bool MayFocus() override;
  void MouseEnter(TControl* AControl) override;
  void MouseLeave(TControl* AControl) override;
  TRect GetClientBounds() override;
  bool CanFocusOnClick() override;
  bool FocusWhenChildIsClicked(TControl*) override { return false; }
  bool NeedsScrollBars() override { return false; }
  // The order of the tests matters: HasInnerControlHandle comes before Handle(), so that asking
  // about a gesture never creates the inner window. While HandleInnerContolGestures returns its
  // default false, the base answer alone decides.
  bool IsGestureTarget(HWND AWnd) override {
    return inherited::IsGestureTarget(AWnd) ||
           (HandleInnerContolGestures() && HasInnerControlHandle() && AWnd == FInnerControl->Handle());
  }
  // The look and feel belongs to the style from Style(), so the base control and the styles work
  // from one object, not two.
  TcxLookAndFeel* GetLookAndFeelValue() override { return Style()->LookAndFeel(); }
  bool AllowAutoDragAndDropAtDesignTime(Integer, Integer, TShiftState) override { return false; }
  void UpdateScrollBars() override;
  void TranslationChanged() override;
  void DragCanceled() override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void ChangeScale(Integer M, Integer D) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void TrackingCallerMouseLeave() override { MouseTrackingCallerMouseLeave(); }
  bool RefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent);
  bool GetIsDestroying() { return ComponentState().Contains(csDestroying); }
  bool IsInnerControlBoundsChanged(TWinControl* AControl, const TcxContainerInnerControlBounds& Bounds);
  // The fixed entry point, while DoProcessEventsOnViewInfoChanging is the empty virtual hook for
  // descendants.
  void ProcessEventsOnViewInfoChanging();

  void WndProc(TMessage& Message) override;
  void AdjustClientRect(TRect& Rect) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  // A window handle can be destroyed and created again during the control's life. Whatever is tied
  // to the handle, such as the window region, has to be set up anew with the next one.
  void DestroyWnd() override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void WMSetFocus(TWMSetFocus& Message);
  void WMKillFocus(TWMKillFocus& Message);
  void WMSetCursor(TWMSetCursor& Message);
  void WMWindowPosChanged(TWMWindowPosChanged& Message);
  void WMWindowPosChanging(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMShortRefreshContainer(TMessage& Message);
  void CMUpdateScrollBars(TMessage& Message);

  TcxContainerActiveStyleData FActiveStyleData;
  bool FHasChanges = false;
  // Null is a normal value here, for a container with no inner control, so each use needs a test
  // such as HasInnerControl.
  TWinControl* FInnerControl = nullptr;
  TcxContainerInnerControlBounds FInnerControlBounds;
  bool FInnerControlMouseDown = false;
  bool FIsViewInfoCalculated = false;
  // This and the lock counts below start at 0, which means unlocked. A missed release leaves a
  // count above 0, and the lock then never ends.
  Integer FLockAlignControlsCount = 0;
  Integer FPopupMenuLockCount = 0;
  Integer FProcessEventsLockCount = 0;
  Integer FRefreshLockCount = 0;
  Integer FRefreshBatchCount = 0;
  bool FScrollBarsCalculating = false;
  TcxContainerSizeGripData FSizeGripData;
  bool FInternalSetting = false;
  bool FIsCreating = false;
  TcxContainerStyles* FStyles = nullptr;
  TcxContainerViewInfo* FViewInfo = nullptr;

 private:
  friend class TcxContainerStyle;
  friend class TcxCustomInnerListBox;
  void SetInternalColor(TColor Value);
  void SetInternalFont(TFont* Value);
};

// ---------------------------------------------------------------------------
// Module routines.

// The standard look's width for a border style, whatever the control's look;
// from the base table while no standard painter is registered.
Integer GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle);
TColor GetContainerBorderColor(bool AIsHighlight, bool AIsOffice11Style);
void DrawContainerShadow(TcxCanvas* ACanvas, const TRect& ARect);
// This routine and the next write to the caller's rectangle in place. Keep a copy if the original
// is still needed.
void ExtendRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges);
void InflateRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges);
TRect GetControlRect(TControl* AControl);
// The caller owns the region (0 without a shadow or in the native style).
HRGN GetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect);
// Takes the same arguments as GetWindowShadowRegion but returns no region, so the caller has
// nothing to delete afterwards.
void SetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect);
// The window takes ANewRegion when it differs from its own; else it is deleted.
void SetRegionToWindow(HWND AWindowHandle, HRGN ANewRegion);
void SetWindowRegion(TWinControl* AControl, const TcxContainerInnerControlBounds& ABounds);
bool AreVisualStylesMustBeUsed(bool ANativeStyle, TdxThemedObjectType AThemedObjectType);
// Check the result before reading AScrollBarInfo: after a failed call its contents must not be
// relied on.
bool cxGetScrollBarInfo(HWND AWnd, Integer AIdObject, SCROLLBARINFO& AScrollBarInfo);
// Takes no argument, and no call to switch back is declared beside it, so treat the choice as one
// for the whole program.
void SetUsecxScrollBars();
bool UsecxScrollBars();
TRect GetSizeGripRect(TcxContainer* AContainer);
// For code that knows only the inner control: the interface gives access to both that control and
// its container.
TRect GetSizeGripRect(IcxContainerInnerControl* AInnerControl);
void cxFillSizeGrip(TcxContainer* AContainer, const TRect& ARect);
// Fills ARect, in AWnd's window coordinates, with the painter's size-grip colour.
void cxFillWindowSizeGrip(HWND AWnd, const TRect& ARect, TcxCustomLookAndFeelPainter* APainter);
void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, TColor AColor);
// ARedrawNC is separate because ordinary invalidation in Windows covers only the client area. A
// border in the non-client area needs its own redraw request.
void InternalInvalidate(HWND AHandle, const TRect& AOuterRect, const TRect& AInternalRect, bool AEraseBackground,
                        bool ARedrawNC);


extern const TdxModule cxContainerModule;
