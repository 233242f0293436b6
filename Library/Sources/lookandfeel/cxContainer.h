// Containers: controls that host one inner windowed control and draw the
// background, border, shadow and window region around it from four state
// styles (normal, focused, disabled, hot) and the look-and-feel painter.
// The styles take unassigned values from a shared style controller, then
// from defaults that depend on the state and the look and feel.
// GUI thread only.
#pragma once

#include "cxContainerStyleValues.h"
#include "cxControls.h"
#include "cxPopupWindow.h"
#include "cxLookAndFeels.h"

class TcxContainer;
class TcxContainerStyle;
class TcxStyleController;

// ---------------------------------------------------------------------------
// Styles.

struct TcxContainerStyleData {
  TColor Color = clNone;
  TFont* Font = nullptr;
  TColor FontColor = clNone;
};

class TcxContainerStyle : public TcxInterfacedPersistent, public IdxSkinSupport {
  NV_CLASS(TcxContainerStyle, TcxInterfacedPersistent)
 public:
  // The family's constructor; the one-argument form makes a base style.
  virtual void Create(TPersistent* AOwner, bool ADirectAccessMode, TcxContainerStyle* AParentStyle = nullptr,
                      TcxContainerStateItem AState = csNormal);
  void Create(TPersistent* AOwner) override { Create(AOwner, false); }
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  virtual Integer GetStyleValueCount() { return cxContainerStyleValueCount; }
  virtual bool GetStyleValueName(TcxContainerStyleValue AStyleValue, String& StyleValueName);
  virtual bool HasBorder();
  virtual bool IsValueAssigned(TcxContainerStyleValue AValue);
  virtual void RestoreDefaults();

  void BeginUpdate();
  void EndUpdate();
  bool GetStyleValue(const String& APropertyName, TcxContainerStyleValue& StyleValue);
  bool IsBaseStyle() const { return FParentStyle == nullptr; }
  bool IsExtendedStylePropertyPublished(const String& APropertyName);
  void UpdateFont();

  TcxContainerStyleValues AssignedValues() const { return GetAssignedValues(); }
  void SetAssignedValues(TcxContainerStyleValues Value);
  // The set as its bits, for the property table.
  Cardinal AssignedValuesBits() const { return Cardinal(GetAssignedValues().Bits()); }
  void SetAssignedValuesBits(Cardinal Value) { SetAssignedValues(TcxContainerStyleValues::FromBits(Value)); }
  TColor BorderColor();
  void SetBorderColor(TColor Value);
  TcxContainerBorderStyle BorderStyle();
  void SetBorderStyle(TcxContainerBorderStyle Value);
  TColor Color() { return GetColor(); }
  void SetColor(TColor Value);
  TcxBorders Edges();
  void SetEdges(TcxBorders Value);
  TFont* Font();
  void SetFont(TFont* Value);
  bool HotTrack();
  void SetHotTrack(bool Value);
  TcxLookAndFeel* LookAndFeel() { return GetLookAndFeel(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  bool Shadow();
  void SetShadow(bool Value);
  TcxStyleController* StyleController() { return BaseGetStyleController(); }
  void SetStyleController(TcxStyleController* Value) { BaseSetStyleController(Value); }
  TColor TextColor() { return GetTextColor(); }
  void SetTextColor(TColor Value);
  TFontStyles TextStyle() { return GetTextStyle(); }
  void SetTextStyle(TFontStyles Value);
  bool TransparentBorder();
  void SetTransparentBorder(bool Value);

  TcxStyleController* ActiveStyleController() { return GetActiveStyleController(); }
  TcxContainerStyle* BaseStyle() { return GetBaseStyle(); }
  TcxContainer* Container() { return GetContainer(); }
  bool DirectAccessMode() const { return FDirectAccessMode; }
  bool IsDestroying() const { return FIsDestroying; }
  TcxContainerStateItem State() const { return FState; }
  TFont* VisibleFont() { return GetVisibleFont(); }
  TcxStyleController* FakeStyleController() { return BaseGetStyleController(); }
  TPersistent* Owner() const { return FOwner; }
  TNotifyEvent OnChanged;

  static void Published(TPropertyTable& P);

 protected:
  // Virtual operations in their slot order.
  virtual void Changed();
  virtual void ControllerChangedNotification(TcxStyleController* AStyleController);
  virtual void ControllerFreeNotification(TcxStyleController* AStyleController);
  virtual TColor DefaultBorderColor();
  virtual TcxContainerBorderStyle DefaultBorderStyle();
  virtual TColor DefaultColor();
  virtual TColor DefaultDisabledTextColor() { return clBtnShadow; }
  virtual TcxBorders DefaultEdges() { return cxBordersAll; }
  virtual bool DefaultHotTrack() { return true; }
  virtual bool DefaultShadow() { return false; }
  virtual TColor DefaultTextColor();
  virtual TFontStyles DefaultTextStyle();
  virtual bool DefaultTransparentBorder() { return true; }
  virtual void FontChanged(TObject* Sender);
  virtual TColor GetColor();
  virtual TcxStyleController* GetDefaultStyleController();
  virtual TColor GetStyleColor();
  virtual TColor GetTextColor();
  virtual TFontStyles GetTextStyle();
  virtual TcxContainerStyleValues InternalGetNotPublishedExtendedStyleValues() {
    return cxContainerNotPublishedExtendedStyleValues();
  }

  TcxContainerStyleValues GetAssignedValues() const;
  TcxStyleController* GetActiveStyleController();
  TcxContainerStyle* GetBaseStyle() { return IsBaseStyle() ? this : FParentStyle; }
  TcxContainer* GetContainer();
  TcxLookAndFeel* GetLookAndFeel() { return GetBaseStyle()->FLookAndFeel; }
  TFont* GetVisibleFont();
  TcxStyleController* BaseGetStyleController();
  void BaseSetStyleController(TcxStyleController* Value);
  // The same state's style of the active controller, nil without one.
  TcxContainerStyle* ControllerStyle();
  void CheckChanges();
  bool IsStylePropertyStored(TcxContainerStyleValue AValue, const char16_t* AName);
  bool IsFontAssignedStored() { return IsStylePropertyStored(csvFont, u"Font"); }

  // Each value as the style or its controller chain holds it; False when
  // none assigns it.
  bool InternalGetBorderColor(TColor& Value);
  bool InternalGetBorderStyle(TcxContainerBorderStyle& Value);
  bool InternalGetColor(TColor& Value);
  bool InternalGetEdges(TcxBorders& Value);
  bool InternalGetFont(TFont*& Value);
  bool InternalGetHotTrack(bool& Value);
  bool InternalGetShadow(bool& Value);
  bool InternalGetTextColor(TColor& Value);
  bool InternalGetTextStyle(TFontStyles& Value);
  bool InternalGetTransparentBorder(bool& Value);

  TColor FBorderColor = clWindowFrame;
  TcxContainerBorderStyle FBorderStyle = cbsNone;
  TcxBorders FEdges;
  bool FHotTrack = true;
  bool FShadow = false;
  bool FTransparentBorder = true;
  bool FDirectAccessMode = false;
  Integer FFontAssignedValueLockCount = 0;
  bool FIsDestroying = false;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  bool FModified = false;
  TcxContainerStyle* FParentStyle = nullptr;
  TcxContainerStateItem FState = csNormal;
  TFontStyles FTextStyle;
  Integer FUpdateCount = 0;
  TFont* FVisibleFont = nullptr;
  TcxContainerStyleValues FAssignedValues;
  TcxStyleController* FStyleController = nullptr;
  TcxContainerStyleData StyleData;

 private:
  friend class TcxStyleController;
  friend class TcxContainer;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  void ReadIsFontAssigned(TReader* Reader);
  void WriteIsFontAssigned(TWriter* Writer);
  bool IsBorderColorStored() { return IsStylePropertyStored(csvBorderColor, u"BorderColor"); }
  bool IsBorderStyleStored() { return IsStylePropertyStored(csvBorderStyle, u"BorderStyle"); }
  bool IsColorStored() { return IsStylePropertyStored(csvColor, u"Color"); }
  bool IsEdgesStored() { return IsStylePropertyStored(csvEdges, u"Edges"); }
  bool IsHotTrackStored() { return IsStylePropertyStored(csvHotTrack, u"HotTrack"); }
  bool IsShadowStored() { return IsStylePropertyStored(csvShadow, u"Shadow"); }
  bool IsTextColorStored() { return IsStylePropertyStored(csvTextColor, u"TextColor"); }
  bool IsTextStyleStored() { return IsStylePropertyStored(csvTextStyle, u"TextStyle"); }
  bool IsTransparentBorderStored() { return IsStylePropertyStored(csvTransparentBorder, u"TransparentBorder"); }
  bool IsStyleControllerStored() { return IsBaseStyle(); }
};
using TcxContainerStyleClass = TClassRef<TcxContainerStyle>;

// The four state styles of a container or a style controller.
class TcxContainerStyles : public TObject {
  NV_CLASS(TcxContainerStyles, TObject)
 public:
  virtual void Create(TPersistent* AOwner, TcxContainerStyleClass AStyleClass);
  void Destroy() override;
  void RestoreDefaults();

  TcxContainerStyle* GetStyle(TcxContainerStateItem AState) const { return FStyles[AState]; }
  void SetStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles[AState]->Assign(Value); }
  TcxContainerStyle* Style() const { return FStyles[csNormal]; }
  void SetStyleNormal(TcxContainerStyle* Value) { SetStyle(csNormal, Value); }
  TcxContainerStyle* StyleFocused() const { return FStyles[csActive]; }
  void SetStyleFocused(TcxContainerStyle* Value) { SetStyle(csActive, Value); }
  TcxContainerStyle* StyleDisabled() const { return FStyles[csDisabled]; }
  void SetStyleDisabled(TcxContainerStyle* Value) { SetStyle(csDisabled, Value); }
  TcxContainerStyle* StyleHot() const { return FStyles[csHotTrack]; }
  void SetStyleHot(TcxContainerStyle* Value) { SetStyle(csHotTrack, Value); }
  void SetOnChanged(const TNotifyEvent& Value);

 private:
  TcxContainerStyle* FStyles[4] = {};
};
using TcxContainerStylesClass = TClassRef<TcxContainerStyles>;

// A component many containers share as the source of unassigned values.
class TcxStyleController : public TcxScalableComponent {
  NV_CLASS(TcxStyleController, TcxScalableComponent)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  void Loaded() override;

  virtual void AddListener(TcxContainerStyle* AStyle);
  virtual TcxContainerStyleClass GetStyleClass() { return ClassOf<TcxContainerStyle>(); }
  virtual TcxContainerStylesClass GetStylesClass() { return ClassOf<TcxContainerStyles>(); }
  virtual void RemoveListener(TcxContainerStyle* AStyle);

  void RestoreStyles() { FStyles->RestoreDefaults(); }
  TcxContainerStyle* GetInternalStyle(TcxContainerStateItem AState) { return FStyles->GetStyle(AState); }
  void SetInternalStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles->SetStyle(AState, Value); }
  TcxContainerStyle* Style() { return FStyles->Style(); }
  void SetStyle(TcxContainerStyle* Value) { FStyles->SetStyle(csNormal, Value); }
  Integer ListenerCount() const { return Integer(FListeners.size()); }
  TcxContainerStyle* Listeners(Integer AIndex) const { return FListeners[size_t(AIndex)]; }
  bool IsDestruction() const { return FIsDestruction; }
  TcxStyleController* FakeStyleController() { return FStyles->Style()->StyleController(); }
  void SetFakeStyleController(TcxStyleController*) {}
  TNotifyEvent OnStyleChanged;

  static void Published(TPropertyTable& P);

 protected:
  void ChangeScale(Integer M, Integer D) override;
  void Changed();

 private:
  void StyleChanged(TObject*) { Changed(); }
  bool FIsDestruction = false;
  std::vector<TcxContainerStyle*> FListeners;
  TcxContainerStyles* FStyles = nullptr;
};

// The controller styles without their own one use; nil until another module
// sets it.
extern TcxStyleController* cxContainerDefaultStyleController;
TcxStyleController* DefaultContainerStyleController();

// ---------------------------------------------------------------------------
// The container.

NV_ENUM(TcxContainerHotState, chsNoHotTrack, chsNormal, chsSelected)
using TcxContainerState = TSet<TcxContainerStateItem>;
TcxMouseButton ButtonTocxButton(TMouseButton AButton);

inline constexpr Integer cxContainerShadowWidth = 3;
inline constexpr TColor cxContainerShadowColor = clBtnShadow;
inline constexpr TRect cxContainerDefaultBorderExtent = {2, 2, 2, 2};
inline constexpr Cardinal DXM_SHORTREFRESHCONTAINER = 0x807F;
inline constexpr Cardinal DXM_UPDATESCROLLBARS = 0x8080;

struct TcxContainerInnerControlBounds {
  bool IsEmpty = true;
  TRect Rect;
};

struct TcxContainerSizeGripData {
  TRect Bounds;
  bool Visible = false;
};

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

class TcxContainerViewInfo : public TObject {
  NV_CLASS(TcxContainerViewInfo, TObject)
 public:
  virtual void DrawBorder(TcxCanvas* ACanvas, TRect R);
  virtual TcxContainerBorderStyle GetContainerBorderStyle() { return BorderStyle; }
  virtual void InternalPaint(TcxCanvas* ACanvas);
  virtual void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
  virtual void Create();
  virtual void Assign(TObject* Source);
  virtual TcxRegion* GetUpdateRegion(TcxContainerViewInfo* AViewInfo);
  virtual void Offset(Integer DX, Integer DY);
  virtual void Paint(TcxCanvas* ACanvas) { InternalPaint(ACanvas); }
  virtual void UpdateStyle(TcxContainerStyle* AStyle);

  TColor BackgroundColor() const { return FBackgroundColor; }
  bool Calculated() const { return FCalculated; }
  void SetCalculated(bool Value) { FCalculated = Value; }

  TColor FBackgroundColor = clWindow;
  bool FCalculated = false;
  TColor BorderColor = clWindowFrame;
  TRect BorderRect;
  TcxContainerBorderStyle BorderStyle = cbsNone;
  Integer BorderWidth = 0;
  TRect Bounds;
  TRect ClientRect;
  TcxContainerState ContainerState = {csNormal};
  TcxBorders Edges;
  TcxContainerHotState HotState = chsNoHotTrack;
  Integer NativePart = 0;
  Integer NativeState = 0;
  bool NativeStyle = false;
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
  void MouseLeave() final { TrackingCallerMouseLeave(); }

 protected:
  virtual void TrackingCallerMouseLeave() = 0;
};

class TcxContainer : public TcxControl, public TcxContainerMouseTrackingCaller, public IcxCompoundControl {
  NV_CLASS(TcxContainer, TcxControl)
  NV_MESSAGES(TcxContainer)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxCompoundControl
  TWinControl* GetActiveControl() override { return ActiveControl(); }
  IcxMouseTrackingCaller* TrackingCaller() { return this; }

  bool ShortRefreshContainer(bool AIsMouseEvent);
  void UpdateScrollBarsParameters();
  bool HasInnerControl() const { return FInnerControl != nullptr; }
  bool HasInnerControlHandle() const { return FInnerControl && FInnerControl->HandleAllocated(); }
  bool InnerControlDefaultHandler(TMessage& Message);
  bool IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle);
  void LockAlignControls(bool ALock);
  void LockPopupMenu(bool ALock);
  bool IsAlignControlsLocked() const { return FLockAlignControlsCount > 0; }
  bool IsPopupMenuLocked() const { return FPopupMenuLockCount > 0; }
  void RestoreStyles() { FStyles->RestoreDefaults(); }
  void CheckIsViewInfoCalculated();
  void SetSize();
  bool IsStyleAssigned(TcxContainerStyleValue AValue);
  TFont* GetVisibleFont();
  HWND GetScrollBarHandle(TScrollBarKind AKind);

  TWinControl* ActiveControl() { return FInnerControl ? FInnerControl : this; }
  TWinControl* InnerControl() const { return FInnerControl; }
  void SetInnerControl(TWinControl* Value);
  bool InnerControlMouseDown() const { return FInnerControlMouseDown; }
  void SetInnerControlMouseDown(bool Value) { FInnerControlMouseDown = Value; }
  bool IsDestroying() { return GetIsDestroying(); }
  TRect VisibleBounds() { return GetVisibleBounds(); }
  TcxStyleController* FakeStyleController() { return FStyles->Style()->StyleController(); }
  void SetFakeStyleController(TcxStyleController*) {}
  TcxContainerStyles* Styles() const { return FStyles; }
  TcxContainerStyle* Style() const { return FStyles->Style(); }
  void SetStyle(TcxContainerStyle* Value) { FStyles->SetStyle(csNormal, Value); }
  TcxContainerStyle* GetInternalStyle(TcxContainerStateItem AState) const { return FStyles->GetStyle(AState); }
  void SetInternalStyle(TcxContainerStateItem AState, TcxContainerStyle* Value) { FStyles->SetStyle(AState, Value); }
  TcxContainerViewInfo* ViewInfo() const { return FViewInfo; }
  bool IsViewInfoCalculated() const { return FIsViewInfoCalculated; }
  const TcxContainerInnerControlBounds& SavedInnerControlBounds() const { return FInnerControlBounds; }
  const TcxContainerSizeGripData& SizeGripData() const { return FSizeGripData; }
  // The framework's overridable operations the container refines.
  void SetDragMode(TDragMode Value) override;
  TDragImageList* GetDragImages() override;
  void Invalidate() override;
  void Update() override;
  void SetFocus() override;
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
  virtual HRGN CreateWindowRegion();
  virtual void DataChange() {}
  virtual void DataSetChange() { ShortRefreshContainer(false); }
  virtual bool DefaultParentColor() { return false; }
  virtual bool DoInnerControlDefaultHandler(TMessage& Message);
  virtual void DoProcessEventsOnViewInfoChanging() {}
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
  virtual TRect GetShadowBoundsExtent() { return TRect{}; }
  virtual TcxContainerStyleClass GetStyleClass() { return ClassOf<TcxContainerStyle>(); }
  virtual TcxContainerStylesClass GetStylesClass() { return ClassOf<TcxContainerStyles>(); }
  virtual TcxContainerViewInfoClass GetViewInfoClass() { return ClassOf<TcxContainerViewInfo>(); }
  virtual TRect GetWindowRegionAddon() { return TRect{}; }
  virtual bool HasShadow();
  virtual TcxContainerStyle* InternalGetActiveStyle();
  virtual TcxContainerStyleValues InternalGetNotPublishedStyleValues() { return {}; }
  virtual bool HandleInnerContolGestures() { return false; }
  virtual bool IsAdjustingScrollBarPositionNeeded(const SCROLLBARINFO& AScrollBarInfo);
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
  virtual void ClearSavedChildControlRegions() { FInnerControlBounds.IsEmpty = true; }
  virtual TRect GetVisibleBounds();
  virtual bool HasPopupWindow() { return false; }
  virtual bool InnerControlMenuHandler(TMessage& Message);
  virtual bool IsInplace() { return false; }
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
  bool IsGestureTarget(HWND AWnd) override {
    return inherited::IsGestureTarget(AWnd) ||
           (HandleInnerContolGestures() && HasInnerControlHandle() && AWnd == FInnerControl->Handle());
  }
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
  void ProcessEventsOnViewInfoChanging();

  void WndProc(TMessage& Message) override;
  void AdjustClientRect(TRect& Rect) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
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
  TWinControl* FInnerControl = nullptr;
  TcxContainerInnerControlBounds FInnerControlBounds;
  bool FInnerControlMouseDown = false;
  bool FIsViewInfoCalculated = false;
  Integer FLockAlignControlsCount = 0;
  Integer FPopupMenuLockCount = 0;
  Integer FProcessEventsLockCount = 0;
  Integer FRefreshLockCount = 0;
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
void ExtendRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges);
void InflateRectByBorders(TRect& R, Integer ABorderWidth, TcxBorders AEdges);
TRect GetControlRect(TControl* AControl);
// The caller owns the region (0 without a shadow or in the native style).
HRGN GetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect);
void SetWindowShadowRegion(HWND AWindowHandle, const TRect& AShadowBounds, const TRect& AShadowBoundsExtent,
                           bool ANativeStyle, bool AShadow, const TRect& AExcludeRect);
// The window takes ANewRegion when it differs from its own; else it is deleted.
void SetRegionToWindow(HWND AWindowHandle, HRGN ANewRegion);
void SetWindowRegion(TWinControl* AControl, const TcxContainerInnerControlBounds& ABounds);
bool AreVisualStylesMustBeUsed(bool ANativeStyle, TdxThemedObjectType AThemedObjectType);
bool cxGetScrollBarInfo(HWND AWnd, Integer AIdObject, SCROLLBARINFO& AScrollBarInfo);
void SetUsecxScrollBars();
bool UsecxScrollBars();
TRect GetSizeGripRect(TcxContainer* AContainer);
TRect GetSizeGripRect(IcxContainerInnerControl* AInnerControl);
void cxFillSizeGrip(TcxContainer* AContainer, const TRect& ARect);
void InternalFillRect(TcxCanvas* ACanvas, const TRect& AOuterRect, const TRect& AInternalRect, TColor AColor);
void InternalInvalidate(HWND AHandle, const TRect& AOuterRect, const TRect& AInternalRect, bool AEraseBackground,
                        bool ARedrawNC);

// ---------------------------------------------------------------------------
// Custom popup windows and their visibility.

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

// ---------------------------------------------------------------------------
// The framework's list box made fit to live inside a container: input goes
// to the container, painted scroll bars lie over the system ones, and typing
// searches the items.

inline constexpr Cardinal cxDefaultAutoCompleteDelay = 500;

class TcxCustomInnerListBox : public TListBox, public IcxContainerInnerControl {
  NV_CLASS(TcxCustomInnerListBox, TListBox)
  NV_MESSAGES(TcxCustomInnerListBox)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  virtual void DoAutoComplete(Char& Key);
  virtual void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  virtual bool NeedDrawFocusRect() { return !OnDrawItem; }
  virtual void SetExternalScrollBarsParameters();

  // Any corner of the item lies inside the list box.
  bool ItemVisible(Integer Index);
  // The corner cell between the two painted bars, relative to the list box's
  // window rectangle; empty unless both bars show.
  TRect GetSizeGripRect();

  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return FContainer; }
  TcxContainer* Container() const { return FContainer; }
  void SetContainer(TcxContainer* V) { FContainer = V; }
  TcxCanvas* cxCanvas() const { return FCanvas; }
  TcxScrollBar* HScrollBar() const { return FHScrollBar; }
  TcxScrollBar* VScrollBar() const { return FVScrollBar; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TcxLookAndFeel* V) { FLookAndFeel->Assign(V); }
  const String& AutoCompleteFilter() const { return FAutoCompleteFilter; }

  void Click() override;
  void DblClick() override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void DestroyWindowHandle() override;
  void DefaultHandler(TMessage& Message) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  TPopupMenu* GetPopupMenu() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  virtual void MouseEnter(TControl*) {}
  virtual void MouseLeave(TControl* AControl);

  void WMGetDlgCode(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMPrint(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMSetRedraw(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CNDrawItem(TWMDrawItem& Message);

  TColor FPrevBrushColor = clNone;
  TColor FPrevFontColor = clNone;
  TcxContainer* FContainer = nullptr;

 private:
  void HScrollHandler(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void VScrollHandler(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void PlaceScrollBar(TcxScrollBar* ABar, LONG AObjectId, Integer ABar2);
  bool IsDestroyingLB() const { return ComponentState().Contains(csDestroying); }
  bool AreScrollBarsVisible() const;
  void DrawSizeGrip();

  String FAutoCompleteFilter;
  TcxCanvas* FCanvas = nullptr;
  TcxScrollBar* FHScrollBar = nullptr;
  bool FIsRedrawLocked = false;
  TcxLookAndFeel* FLookAndFeel = nullptr;
  Cardinal FPrevKeyPressTime = 0;
  bool FScrollBarsCalculating = false;
  Integer FScrollBarsLockCount = 0;
  TcxScrollBar* FVScrollBar = nullptr;
};

extern const TdxModule cxContainerModule;
