// The drop-down editors' popup window: a framework popup owned by its edit,
// with a frame, an optional shadow and client edge, and an optional system
// panel carrying a close button and a size grip; it is sized and placed
// against the edit and the work area and resized by its grip or frame.
#pragma once

#include "cxContainerPopup.h"
#include "cxDragImage.h"
#include "cxEditPopupGeometry.h"
#include "cxEditProperties.h"
#include "cxMaskEdit.h"
#include "cxTextEdit.h"

// Sent to the popup with a character in wParam: typed into the control
// that has the focus while the popup is shown.
inline constexpr Cardinal DXM_POPUPCONTROLKEY = 0x8096;
inline constexpr Cardinal DXM_DROPDOWNBYPASTE = 0x8097;

class TcxCustomEditPopupWindow;

// What the popup window asks of the edit that owns it.
class IcxEditPopupWindowOwner : public virtual IInterface {
 public:
  // The edit's bounds in its parent's coordinates.
  virtual TRect GetPopupWindowOwnerControlBounds() = 0;
  virtual TSize GetPopupWindowClientPreferredSize() = 0;
  virtual bool PopupWindowAcceptsAnySize() = 0;
  // Lookup data shown in the popup, when visual; else nil.
  virtual IcxTextEditLookupData* GetPopupVisualLookupData() = 0;
  virtual void PositionPopupWindowChilds(const TRect& AClientRect) = 0;
  // After a user resize: the size is marked changed and stored.
  virtual void PopupWindowResized(TcxCustomEditPopupWindow* APopup) = 0;
  virtual void CloseUp(TcxEditCloseUpReason AReason) = 0;
  virtual void DoFinalizePopup() = 0;
};

using TcxCustomDrawBorderEvent = TEvent<void(TcxContainerViewInfo* AViewInfo, TcxCanvas* ACanvas, const TRect& R,
                                             bool& AHandled, Integer& ABorderWidth)>;

class TcxCustomEditPopupWindowViewInfo : public TcxContainerViewInfo {
  NV_CLASS(TcxCustomEditPopupWindowViewInfo, TcxContainerViewInfo)
 public:
  void Create() override;

  // Virtual operations added, in slot order.
  void DrawBorder(TcxCanvas* ACanvas, TRect R) override;
  virtual TRect GetBorderExtent();
  virtual TRect GetClientExtent() { return GetBorderExtent(); }
  virtual Integer GetSysPanelHeight();

  void InternalPaint(TcxCanvas* ACanvas) override;

  Integer GetBorderWidth();
  Integer GetClientEdgeWidth();
  TRect GetSysPanelBorders();
  Integer GetSysPanelDefaultHeight();
  TcxEditPopupExtentsInfo GetExtentsInfo();

  TcxCustomDrawBorderEvent FOnCustomDrawBorder;
  TcxEditPopupBorderStyle BorderStyle = epbsDefault;
  bool ClientEdge = false;
  Integer MinSysPanelHeight = 0;
  bool Shadow = false;
  bool ShowCloseButton = false;
  TRect CloseButtonRect;
  TcxButtonState CloseButtonState = cxbsNormal;
  bool Sizeable = false;
  TdxCorner SizeGripCorner = coBottomRight;
  TRect SizeGripRect;
  TRect SizeGripSizingRect;
  Integer SysPanelHeight = 0;
  TRect SysPanelBounds;
  bool SysPanelStyle = false;
};

class TcxCustomEditPopupWindow : public TcxCustomPopupWindow {
  NV_CLASS(TcxCustomEditPopupWindow, TcxCustomPopupWindow)
  NV_MESSAGES(TcxCustomEditPopupWindow)
 public:
  void Create(TWinControl* AOwnerControl) override;
  void Destroy() override;

  // Virtual operations added, in slot order.
  virtual void CalculateViewInfo();
  virtual void DoPopupControlKey(Char AKey);
  virtual TSize GetMinSize();

  bool CanResize(Integer& NewWidth, Integer& NewHeight) override;
  bool AcceptsAnySize() override;
  void ModalCloseUp() override;
  void PopupWindowStyleChanged(TObject* Sender) override;
  TcxContainerViewInfoClass GetViewInfoClass() override {
    return ClassOf<TcxCustomEditPopupWindowViewInfo>();
  }
  void Popup(TWinControl* AFocusedControl) override;
  void CorrectBoundsWithDesktopWorkArea(TPoint& APosition, TSize& ASize) override;
  TSize CalculateSize() override;
  TPoint CalculatePosition(const TSize& ASize) override;
  void DoClosing() override;
  void DoShowed() override;
  void DoShowing() override;

  TcxCustomEditPopupWindowViewInfo* ViewInfo() const;
  IcxEditPopupWindowOwner* EditOwner();
  // The frame widths, the system panel included.
  TRect GetExtents();
  TSize GetMaxVisualAreaSize();
  Integer GetHitTest(const TPoint& P);
  // Sets the bounds after a user resize and tells the edit.
  void ResizePopupWindow(const TRect& R);
  // Owner bounds, layout, children, repaint.
  void RefreshPopupWindow();
  void SetEditPopupWindowShadowRegion();
  void LockCheckSize(bool ALock) { FLockCheckSizeCount += ALock ? 1 : -1; }
  void EndResize(bool AApply);

  bool PopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool V) { FPopupAutoSize = V; }
  TcxEditPopupBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxEditPopupBorderStyle V);
  bool ClientEdge() const { return FClientEdge; }
  void SetClientEdge(bool V);
  bool CloseButton() const { return FCloseButton; }
  void SetCloseButton(bool V);
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer V) { FMinHeight = V; }
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer V) { FMinWidth = V; }
  Integer MinSysPanelHeight() const { return ViewInfo()->MinSysPanelHeight; }
  void SetMinSysPanelHeight(Integer V);
  bool NativeStyle() const { return FNativeStyle; }
  void SetNativeStyle(bool V);
  Integer PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer V) { FPopupHeight = V; }
  Integer PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer V) { FPopupWidth = V; }
  bool Shadow() const { return FShadow; }
  void SetShadow(bool V);
  bool ShowContentWhileResize() const { return FShowContentWhileResize; }
  void SetShowContentWhileResize(bool V) { FShowContentWhileResize = V; }
  bool Sizeable() const { return FSizeable; }
  void SetSizeable(bool V);
  bool SysPanelStyle() const { return FSysPanelStyle; }
  void SetSysPanelStyle(bool V);
  bool SizingCapture() const { return FSizingCapture; }
  TcxSizeFrame* SizeFrame() const { return FSizeFrame; }
  TdxCorner SizeGripCorner() const { return ViewInfo()->SizeGripCorner; }

 protected:
  void AdjustClientRect(TRect& Rect) override;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseLeave(TControl* AControl) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Resize() override;

  void DoResize(const TPoint& P);
  void DrawSizeFrame(const TRect& R);
  void UpdateSysPanelState(const TPoint& P, TShiftState Shift);
  void DXMPopupControlKey(TMessage& Message);

  bool FPopupAutoSize = false;
  TcxEditPopupBorderStyle FBorderStyle = epbsDefault;
  bool FClientEdge = false;
  bool FCloseButton = false;
  Integer FMinHeight = 0, FMinWidth = 0;
  bool FNativeStyle = false;
  Integer FPopupHeight = 0, FPopupWidth = 0;
  bool FShadow = false;
  bool FShowContentWhileResize = false;
  bool FSizeable = false;
  TcxSizeFrame* FSizeFrame = nullptr;
  bool FSysPanelStyle = false;
  TPoint FCapturePoint;  // screen coordinates
  bool FSizingCapture = false;
  Integer FSizingHitTest = htNone;
  Integer FLockCheckSizeCount = 0;
  // The last frame drawn and the bounds a release applies.
  TRect FPaintedSizeFrameBounds, FSizeFrameBounds;
};
using TcxCustomEditPopupWindowClass = TClassRef<TcxCustomEditPopupWindow>;

// The cursor of each hit-test code.
TCursor cxEditPopupHitTestCursor(Integer AHitTest);

// ---------------------------------------------------------------------------
// The drop-down edit: an edit with one drop-down button that opens the
// popup window; descendants supply the popup's content and its size.

class TcxCustomDropDownEdit;
using TcxEditDropDownBase = TcxCustomMaskEdit;
using TcxEditDropDownPropertiesBase = TcxCustomMaskEditProperties;

class TcxCustomDropDownEditProperties : public TcxEditDropDownPropertiesBase {
  NV_CLASS(TcxCustomDropDownEditProperties, TcxEditDropDownPropertiesBase)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    virtual TcxCustomEditPopupWindowClass GetPopupWindowClass() const;
  };

  void Create(TPersistent* AOwner) override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void DoChanged() override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  bool IsLookupDataVisual() override { return true; }

  // Virtual operations added, in slot order.
  virtual Integer DropDownButtonVisibleIndex() { return 0; }
  virtual bool DropDownOnClick() { return false; }
  virtual bool GetAlwaysPostEditValue() { return false; }
  virtual bool PopupWindowAcceptsAnySize() { return true; }
  virtual bool PopupWindowCapturesFocus() { return false; }

  TBitmap* ButtonGlyph();
  void SetButtonGlyph(TBitmap* Value);
  bool ImmediateDropDownWhenActivated() const { return FImmediateDropDownWhenActivated; }
  void SetImmediateDropDownWhenActivated(bool V) { FImmediateDropDownWhenActivated = V; }
  bool ImmediateDropDownWhenKeyPressed() const { return FImmediateDropDownWhenKeyPressed; }
  void SetImmediateDropDownWhenKeyPressed(bool V) { FImmediateDropDownWhenKeyPressed = V; }
  bool KeepArrowButtonPressedWhenDroppedDown() const { return FKeepArrowButtonPressedWhenDroppedDown; }
  void SetKeepArrowButtonPressedWhenDroppedDown(bool V) { SetField(FKeepArrowButtonPressedWhenDroppedDown, V); }
  TAlignment PopupAlignment() const;
  void SetPopupAlignment(TAlignment Value);
  bool PopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool V) { FPopupAutoSize = V; }
  bool PopupClientEdge() const { return FPopupClientEdge; }
  void SetPopupClientEdge(bool V) { SetField(FPopupClientEdge, V); }
  TcxPopupDirection PopupDirection() const { return FPopupDirection; }
  void SetPopupDirection(TcxPopupDirection V) { FPopupDirection = V; }
  Integer PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(Integer Value);
  TcxPopupAlignHorz PopupHorzAlignment() const { return FPopupHorzAlignment; }
  void SetPopupHorzAlignment(TcxPopupAlignHorz V) { FPopupHorzAlignment = V; }
  Integer PopupMinHeight() const { return FPopupMinHeight; }
  void SetPopupMinHeight(Integer Value);
  Integer PopupMinWidth() const { return FPopupMinWidth; }
  void SetPopupMinWidth(Integer Value);
  bool PopupSizeable() const { return FPopupSizeable; }
  void SetPopupSizeable(bool V) { SetField(FPopupSizeable, V); }
  bool PopupSysPanelStyle() const { return FPopupSysPanelStyle; }
  void SetPopupSysPanelStyle(bool V) { SetField(FPopupSysPanelStyle, V); }
  TcxPopupAlignVert PopupVertAlignment() const { return FPopupVertAlignment; }
  void SetPopupVertAlignment(TcxPopupAlignVert V) { FPopupVertAlignment = V; }
  Integer PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(Integer Value);
  bool PostPopupValueOnTab() const { return FPostPopupValueOnTab; }
  void SetPostPopupValueOnTab(bool V) { FPostPopupValueOnTab = V; }

  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCloseUp, OnFinalizePopup, OnInitPopup, OnPopup;

  // The drop-down settings every drop-down editor publishes.
  static void PublishDropDown(TPropertyTable& P);

 protected:
  // The legacy names are read from stored forms and never written.
  void DefineProperties(TFiler* Filer) override;
  void ApplyGlyphRule(Integer AIndex);

  Integer FGlyphButtonIndex = 0;
  bool FImmediateDropDownWhenActivated = false;
  bool FImmediateDropDownWhenKeyPressed = true;
  bool FKeepArrowButtonPressedWhenDroppedDown = false;
  bool FPopupAutoSize = true;
  bool FPopupClientEdge = false;
  TcxPopupDirection FPopupDirection = pdVertical;
  Integer FPopupHeight = 0;
  TcxPopupAlignHorz FPopupHorzAlignment = pahLeft;
  Integer FPopupMinHeight = 0, FPopupMinWidth = 0;
  bool FPopupSizeable = false;
  bool FPopupSysPanelStyle = false;
  TcxPopupAlignVert FPopupVertAlignment = pavBottom;
  Integer FPopupWidth = 0;
  bool FPostPopupValueOnTab = false;
};

// What an in-place editor keeps of its popup between activations.
class TcxCustomDropDownEditData : public TcxCustomEditData {
  NV_CLASS(TcxCustomDropDownEditData, TcxCustomEditData)
 public:
  bool Resized = false;
  Integer Width = 0, Height = 0;
};

class TcxCustomDropDownEditViewData : public TcxCustomTextEditViewData {
  NV_CLASS(TcxCustomDropDownEditViewData, TcxCustomTextEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  bool CanPressButton(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) override;
  bool IsButtonPressed(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) override;
  // A fixed list under the themed look draws as the read-only combo box.
  Integer GetEditNativeState(TcxCustomEditViewInfo* AViewInfo) override;

  bool HasPopupWindow = false;
  bool IsHotAndPopup = false;
  bool KeepArrowButtonPressedWhenDroppedDown = false;
};

// The look and feel offered to controls placed in the popup.
class TcxEditPopupControlLookAndFeel : public TcxLookAndFeel {
  NV_CLASS(TcxEditPopupControlLookAndFeel, TcxLookAndFeel)
 public:
  // Follows the edit's look: the kind of its buttons, its native style and
  // its skin.
  void EditStyleChanged(TcxCustomDropDownEdit* AEdit);
};

// The inner edit shows no hint while its edit is dropped down.
class TcxCustomDropDownInnerEdit : public TcxCustomInnerTextEdit {
  NV_CLASS(TcxCustomDropDownInnerEdit, TcxCustomInnerTextEdit)
  NV_MESSAGES(TcxCustomDropDownInnerEdit)
 protected:
  void CMHintShow(TMessage& Message);
};

class TcxCustomDropDownEdit : public TcxEditDropDownBase, public IcxEditPopupWindowOwner {
  NV_CLASS(TcxCustomDropDownEdit, TcxEditDropDownBase)
  NV_MESSAGES(TcxCustomDropDownEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  void Destroy() override;
  void BeforeDestruction() override;

  // What the popup window asks.
  TRect GetPopupWindowOwnerControlBounds() override;
  TSize GetPopupWindowClientPreferredSize() override { return TSize{}; }
  bool PopupWindowAcceptsAnySize() override { return ActiveProperties()->PopupWindowAcceptsAnySize(); }
  IcxTextEditLookupData* GetPopupVisualLookupData() override;
  void PositionPopupWindowChilds(const TRect& AClientRect) override;
  void PopupWindowResized(TcxCustomEditPopupWindow* APopup) override;
  void CloseUp(TcxEditCloseUpReason AReason) override;
  void DoFinalizePopup() override;

  // Virtual operations added, in slot order.
  virtual TWinControl* GetVisualControlsParent() { return FPopupWindow; }
  virtual bool CanDropDown() { return false; }
  virtual void CreatePopupWindow();
  virtual void DoCloseUp();
  virtual void DoInitPopup();
  virtual void DoPopup();
  virtual void DropDown();
  virtual void EditButtonClick() {}
  virtual Integer GetPopupHeight();
  virtual TWinControl* GetPopupFocusedControl();
  virtual Integer GetPopupWidth();
  virtual void InitializeLookupData();
  virtual void InitializePopupWindow();
  virtual void PopupControlsLookAndFeelChanged(TObject*) {}
  virtual void SetupPopupWindow();
  virtual void StorePopupSize();
  virtual bool CanHide() { return true; }

  bool HasPopupWindow() override;
  bool DroppedDown() { return HasPopupWindow(); }
  void SetDroppedDown(bool Value);
  TcxCustomEditPopupWindow* PopupWindow() const { return FPopupWindow; }
  TcxEditCloseUpReason CloseUpReason() const { return FCloseUpReason; }
  bool IsHotAndPopup() const { return FIsHotAndPopup; }
  bool PopupSizeChanged() const { return FPopupSizeChanged; }
  bool PopupInitialized() const { return FPopupInitialized; }
  TcxEditPopupControlLookAndFeel* PopupControlsLookAndFeel() const { return FPopupControlsLookAndFeel; }
  bool Focused() override;

  TcxCustomDropDownEditProperties* ActiveProperties() {
    return static_cast<TcxCustomDropDownEditProperties*>(inherited::ActiveProperties());
  }
  TcxCustomDropDownEditProperties* Properties() const {
    return static_cast<TcxCustomDropDownEditProperties*>(inherited::Properties());
  }

  // The popup window's events.
  void PopupWindowCloseQuery(TObject* Sender, bool& CanClose);
  virtual void PopupWindowClosed(TObject* Sender);
  virtual void PopupWindowClosing(TObject*) {}
  virtual void PopupWindowShowed(TObject* Sender);
  virtual void PopupWindowShowing(TObject*) {}

  // Overrides.
  void Initialize() override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(Char& Key) override;
  void DoEditProcessTab(TShiftState Shift) override;
  bool TabsNeeded() override;
  bool IsEditorKey(Word Key, TShiftState Shift) override;
  bool SendActivationKey(Char Key) override;
  void Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus = true) override;
  void ActivateByKey(Char Key, TcxCustomEditData*& AEditData) override;
  void ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TcxCustomEditData*& AEditData) override;
  bool Deactivate() override;
  void InitializeEditData() override;
  TcxCustomEditDataClass GetEditDataClass() override { return ClassOf<TcxCustomDropDownEditData>(); }
  void DoButtonDown(Integer AButtonVisibleIndex) override;
  bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) override;
  void PasteFromClipboard() override;
  void PropertiesChanged(TObject* Sender) override;
  bool GetScrollLookupDataList(TcxEditScrollCause AScrollCause) override;
  bool InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  // The open list takes the wheel too, which the text edit's rule (no popup
  // open) would refuse.
  bool IsMouseWheelHandleNeeded(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;
  TcxCustomEditViewData* CreateViewData() override;
  void ContainerStyleChanged(TObject* Sender) override;
  TClassRef<TWinControl> GetInnerEditClass() override { return ClassOf<TcxCustomDropDownInnerEdit>(); }

 protected:
  void CreateHandle() override;
  void DestroyWnd() override;
  void DoExit() override;
  void DoStartDock(TDragObject*& DragObject) override;
  void FocusChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void DXMDropDownByPaste(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  // A DXM_SHOWPOPUPWINDOW waits in the queue for the popup.
  bool IsShowPopupQueued();
  TcxCustomDropDownEditData* DropDownEditData();

  bool FIsActivatingByMouse = false;
  bool FIsHotAndPopup = false;
  TcxEditPopupControlLookAndFeel* FPopupControlsLookAndFeel = nullptr;
  bool FPopupInitialized = false;
  bool FPopupMouseMoveLocked = false;
  bool FPopupSizeChanged = false;
  bool FSendChildrenStyle = false;
  TcxEditCloseUpReason FCloseUpReason = crUnknown;
  TcxCustomEditPopupWindow* FPopupWindow = nullptr;
};

// Filter rows show drop-down editors with their buttons.
class TcxFilterDropDownEditHelper : public TcxFilterMaskEditHelper {
  NV_CLASS(TcxFilterDropDownEditHelper, TcxFilterMaskEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    bool EditPropertiesHasButtons() const override { return true; }
  };
};

// ---------------------------------------------------------------------------
// The combo box: a drop-down list of strings.

class TcxCustomComboBox;

NV_ENUM(TcxEditDropDownListStyle, lsEditFixedList, lsEditList, lsFixedList)

using TcxEditDrawItemEvent = TEvent<void(TcxCustomComboBox* AControl, TcxCanvas* ACanvas, Integer AIndex,
                                         const TRect& ARect, TOwnerDrawState AState)>;
using TcxEditMeasureItemEvent =
    TEvent<void(TcxCustomComboBox* AControl, Integer AIndex, TcxCanvas* ACanvas, Integer& AHeight)>;

class TcxCustomComboBoxProperties : public TcxCustomDropDownEditProperties {
  NV_CLASS(TcxCustomComboBoxProperties, TcxCustomDropDownEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomTextEditLookupDataClass GetLookupDataClass() const override;
    TcxCustomEditPopupWindowClass GetPopupWindowClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  bool DropDownOnClick() override { return FDropDownListStyle == lsFixedList; }
  Integer GetDropDownPageRowCount() override { return FDropDownRows; }
  TcxEditEditingStyle GetEditingStyle() override;
  bool UseLookupData() override { return true; }

  bool DropDownAutoWidth() const { return PopupAutoSize(); }
  void SetDropDownAutoWidth(bool V) { SetPopupAutoSize(V); }
  TcxEditDropDownListStyle DropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TcxEditDropDownListStyle V) { SetField(FDropDownListStyle, V); }
  Integer DropDownRows() const { return FDropDownRows; }
  // 0 and below keep the current value.
  void SetDropDownRows(Integer V);
  bool DropDownSizeable() const { return PopupSizeable(); }
  void SetDropDownSizeable(bool V) { SetPopupSizeable(V); }
  Integer DropDownWidth() const { return PopupWidth(); }
  void SetDropDownWidth(Integer V) { SetPopupWidth(V); }
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer V) { SetField(FItemHeight, V); }
  TStringList* Items() const { return LookupItems(); }
  void SetItems(TStrings* V) { SetLookupItems(V); }
  bool Revertable() const { return FRevertable; }
  void SetRevertable(bool V) { FRevertable = V; }
  bool Sorted() const { return LookupItemsSorted(); }
  void SetSorted(bool V) { SetLookupItemsSorted(V); }

  TcxEditDrawItemEvent OnDrawItem;
  TcxEditMeasureItemEvent OnMeasureItem;

 protected:
  TcxEditDropDownListStyle FDropDownListStyle = lsEditList;
  Integer FDropDownRows = 8;
  Integer FItemHeight = 0;
  bool FRevertable = false;
};

class TcxComboBoxProperties : public TcxCustomComboBoxProperties {
  NV_CLASS(TcxComboBoxProperties, TcxCustomComboBoxProperties)
 public:
  static void Published(TPropertyTable& P);
};

class TcxComboBoxPopupWindow : public TcxCustomEditPopupWindow {
  NV_CLASS(TcxComboBoxPopupWindow, TcxCustomEditPopupWindow)
 public:
  TSize CalculateSize() override;
};

class TcxCustomComboBoxListBox : public TcxCustomEditListBox {
  NV_CLASS(TcxCustomComboBoxListBox, TcxCustomEditListBox)
 public:
  void Create(TComponent* AOwner) override;
  Integer GetHeight(Integer ARowCount, Integer AMaxHeight) override;
  String GetItem(Integer AIndex) override;
  bool DoDrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void RecreateWindow() override;
  TcxCustomComboBox* ComboBox();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
};

class TcxComboBoxListBox : public TcxCustomComboBoxListBox {
  NV_CLASS(TcxComboBoxListBox, TcxCustomComboBoxListBox)
 public:
  Integer GetItemHeight(Integer AIndex = -1) override;
  void SetItemIndex(Integer Value) override;

 protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Resize() override;
};

class TcxComboBoxLookupData : public TcxCustomTextEditLookupData {
  NV_CLASS(TcxComboBoxLookupData, TcxCustomTextEditLookupData)
 public:
  bool CanResizeVisualArea(TSize& NewSize, Integer AMaxHeight = 0, Integer AMaxWidth = 0) override;
  TSize GetVisualAreaPreferredSize(Integer AMaxHeight, Integer AWidth = 0) override;
  void Initialize(TWinControl* AVisualControlsParent) override;
  TcxCustomEditListBoxClass GetListBoxClass() override { return ClassOf<TcxComboBoxListBox>(); }
  // The list's rows, widest item and scroll bars as the sizing rules see them.
  TcxComboBoxListMetrics ListMetrics();
};

// The edit area of a fixed list drawn by the application's item drawing.
class TcxCustomComboBoxViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomComboBoxViewInfo, TcxCustomTextEditViewInfo)
 public:
  void Create() override;
  virtual void DoCustomDraw(TcxCanvas* ACanvas, TRect& R);

  Integer ItemIndex = -1;
};

class TcxCustomComboBoxViewData : public TcxCustomDropDownEditViewData {
  NV_CLASS(TcxCustomComboBoxViewData, TcxCustomDropDownEditViewData)
 public:
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  bool IsComboBoxStyle() override { return true; }
};

// A left release raises no click of its own: the combo's clicks come from
// item changes.
class TcxCustomComboBoxInnerEdit : public TcxCustomDropDownInnerEdit {
  NV_CLASS(TcxCustomComboBoxInnerEdit, TcxCustomDropDownInnerEdit)
 protected:
  void WndProc(TMessage& Message) override;
};

class TcxCustomComboBox : public TcxCustomDropDownEdit {
  NV_CLASS(TcxCustomComboBox, TcxCustomDropDownEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  TcxCustomComboBoxProperties* ActiveProperties() {
    return static_cast<TcxCustomComboBoxProperties*>(inherited::ActiveProperties());
  }
  TcxCustomComboBoxProperties* Properties() const {
    return static_cast<TcxCustomComboBoxProperties*>(inherited::Properties());
  }
  TcxComboBoxLookupData* ComboLookupData() const { return static_cast<TcxComboBoxLookupData*>(LookupData()); }

  void Initialize() override;
  bool CanDropDown() override;
  TSize GetPopupWindowClientPreferredSize() override;
  void InitializePopupWindow() override;
  void SetupPopupWindow() override;
  void PopupWindowShowed(TObject* Sender) override;
  void Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus = true) override;
  void ChangeHandler(TObject* Sender) override;
  bool IsTextInputMode() override;
  bool CanSynchronizeLookupData();
  void DoOnDrawItem(TcxCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState AState);
  void DoOnMeasureItem(Integer AIndex, TcxCanvas* ACanvas, Integer& AHeight);
  bool IsOnDrawItemEventAssigned();
  bool IsOnMeasureItemEventAssigned();
  bool PopupMouseMoveLocked() const { return FPopupMouseMoveLocked; }
  void SetPopupMouseMoveLocked(bool V) { FPopupMouseMoveLocked = V; }
  TClassRef<TWinControl> GetInnerEditClass() override { return ClassOf<TcxCustomComboBoxInnerEdit>(); }

 protected:
  void DblClick() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
};

class TcxComboBox : public TcxCustomComboBox {
  NV_CLASS(TcxComboBox, TcxCustomComboBox)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  bool SupportsSpelling() override { return IsTextInputMode(); }
  TcxComboBoxProperties* Properties() const { return static_cast<TcxComboBoxProperties*>(inherited::Properties()); }
  void SetProperties(TcxComboBoxProperties* Value) { inherited::Properties()->Assign(Value); }
  Integer ItemIndexProp() { return ItemIndex(); }
  void SetItemIndexProp(Integer V) { SetItemIndex(V); }
  static void Published(TPropertyTable& P);
};

class TcxFilterComboBoxHelper : public TcxFilterDropDownEditHelper {
  NV_CLASS(TcxFilterComboBoxHelper, TcxFilterDropDownEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};

// ---------------------------------------------------------------------------
// The popup edit: the popup shows a control of the application, moved in
// while open and given back when it closes.

class TcxCustomPopupEditProperties : public TcxCustomDropDownEditProperties {
  NV_CLASS(TcxCustomPopupEditProperties, TcxCustomDropDownEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditPopupWindowClass GetPopupWindowClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void Destroy() override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void FreeNotification(TComponent* Sender) override;
  bool IsLookupDataVisual() override { return false; }
  bool PopupWindowCapturesFocus() override { return true; }

  TControl* PopupControl() const { return FPopupControl; }
  void SetPopupControl(TControl* Value);

 protected:
  TControl* FPopupControl = nullptr;
  TcxFreeNotificator* FPopupControlNotificator = nullptr;
};

class TcxPopupEditProperties : public TcxCustomPopupEditProperties {
  NV_CLASS(TcxPopupEditProperties, TcxCustomPopupEditProperties)
 public:
  void Create(TPersistent* AOwner) override;
  static void Published(TPropertyTable& P);
};

// The popup control's state before it moved into the popup.
struct TcxPrevPopupControlData {
  TAlign Align = alNone;
  TRect Bounds;
  TWinControl* Parent = nullptr;
  bool Visible = false;
  TFormBorderStyle BorderStyle = bsNone;
  TWinControl* ActiveControl = nullptr;
};

class TcxPopupEditPopupWindowViewInfo : public TcxCustomEditPopupWindowViewInfo {
  NV_CLASS(TcxPopupEditPopupWindowViewInfo, TcxCustomEditPopupWindowViewInfo)
 public:
  // Always drawn as with a client edge.
  void DrawBorder(TcxCanvas* ACanvas, TRect R) override;
};

class TcxPopupEditPopupWindow : public TcxCustomEditPopupWindow {
  NV_CLASS(TcxPopupEditPopupWindow, TcxCustomEditPopupWindow)
 public:
  TcxContainerViewInfoClass GetViewInfoClass() override { return ClassOf<TcxPopupEditPopupWindowViewInfo>(); }
};

class TcxCustomPopupEdit : public TcxCustomDropDownEdit {
  NV_CLASS(TcxCustomPopupEdit, TcxCustomDropDownEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  void Destroy() override;
  TcxCustomPopupEditProperties* ActiveProperties() {
    return static_cast<TcxCustomPopupEditProperties*>(inherited::ActiveProperties());
  }
  TcxCustomPopupEditProperties* Properties() const {
    return static_cast<TcxCustomPopupEditProperties*>(inherited::Properties());
  }

  // Virtual operations added, in slot order.
  virtual void HidePopup(TcxEditCloseUpReason AReason);
  virtual void RestorePopupControlData();
  virtual void SavePopupControlData();

  bool CanDropDown() override { return ActiveProperties()->PopupControl() != nullptr; }
  void DoInitPopup() override;
  TSize GetPopupWindowClientPreferredSize() override;
  TWinControl* GetPopupFocusedControl() override;
  void SetupPopupWindow() override;
  void PositionPopupWindowChilds(const TRect& AClientRect) override;
  void PopupWindowClosing(TObject* Sender) override;
  void PopupWindowClosed(TObject* Sender) override;
  const TcxPrevPopupControlData& PrevPopupControlData() const { return FPrevPopupControlData; }

 protected:
  TcxPrevPopupControlData FPrevPopupControlData;
  bool FPopupControlSaved = false;
};

class TcxPopupEdit : public TcxCustomPopupEdit {
  NV_CLASS(TcxPopupEdit, TcxCustomPopupEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  bool SupportsSpelling() override { return IsTextInputMode(); }
  TcxPopupEditProperties* Properties() const { return static_cast<TcxPopupEditProperties*>(inherited::Properties()); }
  void SetProperties(TcxPopupEditProperties* Value) { inherited::Properties()->Assign(Value); }
  static void Published(TPropertyTable& P);
};

extern const TdxModule cxDropDownEditModule;
