// The drop-down edit: an edit with one drop-down button that opens the
// popup window; descendants supply the popup's content and its size.
// GUI thread only.
#pragma once

#include "cxEditPopupWindow.h"
#include "cxMaskEdit.h"
#include "cxTypedEdit.h"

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

using TcxCustomDropDownEditBase = TcxTypedEdit<TcxEditDropDownBase, TcxCustomDropDownEditProperties>;
class TcxCustomDropDownEdit : public TcxCustomDropDownEditBase, public IcxEditPopupWindowOwner {
  NV_CLASS(TcxCustomDropDownEdit, TcxCustomDropDownEditBase)
  NV_MESSAGES(TcxCustomDropDownEdit)
 public:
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
  // The lookup items told a change while the popup is open: it is not set
  // up again; what it shows may size it again.
  virtual void PopupLookupItemsChanged() {}
  // Sizes and places the popup for what it shows, as its setup does; with
  // AOnlyChanged, a popup already at those bounds is left as it is.
  void SizePopupWindow(bool AOnlyChanged = false);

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
  // Takes a waiting DXM_SHOWPOPUPWINDOW out of the queue; true when one was.
  bool PurgeQueuedShow();
  void EndPopupCycle();
  void EndPopupCycleForGood();
  bool RaisePopupEvent(TNotifyEvent TcxCustomDropDownEditProperties::*AEvent);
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


extern const TdxModule cxDropDownEditModule;
