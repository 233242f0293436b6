// The single-line text edit: its properties (display and edit texts,
// password echo, case, numeric formats and bounds, lookup items), the
// control over an inner platform edit, the lookup data behind incremental
// search with the owner-drawn list box drop-downs build on, the view data and
// view info that lay out and paint the text, and the registry of filter
// adapters keyed by properties class. GUI thread only.
#pragma once

#include "cxEdit.h"
#include "cxInnerListBox.h"
#include "cxDrawTextUtils.h"
#include "cxFormats.h"
#include "cxTextEditRules.h"
#include "StdCtrls.h"

#include <bitset>

class TcxCustomTextEdit;
class TcxCustomTextEditLookupData;
class TcxCustomEditListBox;
class TcxCustomInnerTextEdit;
class TcxValueType;
using TcxCustomTextEditLookupDataClass = TClassRef<TcxCustomTextEditLookupData>;
using TcxCustomEditListBoxClass = TClassRef<TcxCustomEditListBox>;

NV_ENUM(TcxEditEditingStyle, esEdit, esEditList, esFixedList, esNoEdit)
NV_ENUM(TcxEditEchoMode, eemNormal, eemPassword)
NV_ENUM(TcxTextEditViewStyle, vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth)
NV_ENUM(TcxEditValueBound, evbMin, evbMax)
NV_ENUM(TcxEditLookupDataGoDirection, egdBegin, egdEnd, egdNext, egdPrev, egdPageUp, egdPageDown)
NV_ENUM(TcxEditScrollCause, escKeyboard, escMouseWheel)

inline constexpr Integer cxEditDefaultDropDownPageRowCount = 8;
inline constexpr TcxEditVertAlignment cxTextEditDefaultVertAlignment = taVCenter;

using TcxNewLookupDisplayTextEvent = TEvent<void(TObject* Sender, const String& AText)>;

// The characters a properties object accepts besides the base ones.
using TcxValidChars = std::bitset<256>;

// ---------------------------------------------------------------------------
// Properties.

class TcxCustomTextEditProperties;

class TcxTextEditPropertiesValues : public TcxCustomEditPropertiesValues {
  NV_CLASS(TcxTextEditPropertiesValues, TcxCustomEditPropertiesValues)
 public:
  void Assign(TPersistent* Source) override;
  void RestoreDefaults() override;
  bool DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(bool Value);
  bool EditFormat() const { return FEditFormat; }
  void SetEditFormat(bool Value);
  bool MaxLength() const { return FMaxLength; }
  void SetMaxLength(bool Value);
  static void Published(TPropertyTable& P);

 private:
  TcxCustomTextEditProperties* TextProperties();
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();
  bool FDisplayFormat = false;
  bool FEditFormat = false;
  bool FMaxLength = false;
};

class TcxCustomTextEditProperties : public TcxCustomEditProperties, public IcxFormatControllerListener {
  NV_CLASS(TcxCustomTextEditProperties, TcxCustomEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesValuesClass GetAssignedValuesClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
    virtual TcxCustomTextEditLookupDataClass GetLookupDataClass() const;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operations, in slot order.
  void FormatChanged() override;
  virtual void CheckEditValueBounds(const Variant& AValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit);
  virtual void CheckDisplayValueBounds(const Variant& ADisplayValue, String& AErrorText, bool& AError,
                                       TcxCustomEdit* AEdit);
  virtual Variant DefaultFocusedDisplayValue() { return Variant(String()); }
  virtual void DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  virtual bool FindLookupText(const String& AText);
  virtual String GetDefaultDisplayFormat() { return String(); }
  virtual Integer GetDefaultMaxLength();
  virtual Integer GetDropDownPageRowCount() { return cxEditDefaultDropDownPageRowCount; }
  virtual TcxEditEditingStyle GetEditingStyle() { return FHideCursor ? esNoEdit : esEdit; }
  virtual bool HasDigitGrouping(bool) { return false; }
  virtual String InternalGetEditFormat(bool& AIsCurrency, bool& AIsOnGetTextAssigned, TcxCustomTextEdit* AEdit);
  virtual void LookupDataChanged(TObject*) { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  virtual void SetCharCase(TEditCharCase Value);
  virtual bool UseLookupData();
  virtual bool IsEditValueEmpty(const Variant& AEditValue) { return VarIsNull(AEditValue); }
  virtual bool IsEditValueNumeric() { return false; }
  virtual bool IsLookupDataVisual() { return false; }
  virtual bool IsMultiLine() { return false; }
  virtual bool IsPopupKey(Word, TShiftState) { return false; }
  virtual bool IsValueBoundDefined(TcxEditValueBound ABound);
  virtual bool IsValueBoundsDefined() { return IsValueBoundDefined(evbMin) || IsValueBoundDefined(evbMax); }
  virtual void DisplayValueToDisplayText(String& ADisplayValue);
  virtual bool IsDisplayValueValid(Variant& DisplayValue, bool AEditFocused);

  // Overrides.
  void AlignmentChangedHandler(TObject* Sender) override;
  void BaseSetAlignment(TcxEditAlignment* Value) override;
  bool CanValidate() override { return true; }
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  TcxEditVertAlignment GetDefaultVertAlignment() override { return cxTextEditDefaultVertAlignment; }
  TcxEditDisplayFormatOptions GetDisplayFormatOptions() override { return {dfoSupports}; }
  String GetValidateErrorText(TcxEditErrorKind AErrorKind) override;
  bool HasDisplayValue() override { return true; }
  bool CanCompareEditValue() override { return true; }
  bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  bool IsEditValueValid(Variant& EditValue, bool AEditFocused) override;
  bool IsResetEditClass() override { return GetEditingStyle() != esNoEdit; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;
  TcxDataEditValueSource GetEditValueSource(bool) override { return evsText; }

  // The display text shown for an edit value that is not being edited.
  Variant GetDefaultDisplayValue(const Variant& AEditValue, bool AEditFocused);
  bool CanIncrementalSearch();
  TcxTextEditViewStyle GetViewStyle();
  void SetViewStyle(TcxTextEditViewStyle Value);
  void SetMinMaxValues(double AMaxValue, double AMinValue);
  Integer GetInnerEditMaxLength() { return GetMaxLength(); }

  TcxTextEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxTextEditPropertiesValues*>(inherited::AssignedValues());
  }
  TEditCharCase CharCase() const { return FCharCase; }
  String DisplayFormat() { return GetDisplayFormat(); }
  String GetDisplayFormat();
  void SetDisplayFormat(const String& Value);
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value) { SetField(FEchoMode, Value); }
  String EditFormat() { return GetEditFormat(); }
  String GetEditFormat();
  void SetEditFormat(const String& Value);
  bool FixedListSelection() const { return FFixedListSelection; }
  void SetFixedListSelection(bool Value);
  bool FormatChanging() const { return FFormatChanging; }
  bool HideCursor() const { return FHideCursor; }
  void SetHideCursor(bool Value) { SetField(FHideCursor, Value); }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value) { SetField(FHideSelection, Value); }
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { SetField(FImeMode, Value); }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { SetField(FImeName, Value); }
  bool ImmediateUpdateText() const { return FImmediateUpdateText; }
  void SetImmediateUpdateText(bool Value) { SetField(FImmediateUpdateText, Value); }
  bool IncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool Value) { SetField(FIncrementalSearch, Value); }
  TStringList* LookupItems() const { return FLookupItems; }
  void SetLookupItems(TStrings* Value) { FLookupItems->Assign(Value); }
  bool LookupItemsSorted() const { return FLookupItems->Sorted(); }
  void SetLookupItemsSorted(bool Value) { FLookupItems->SetSorted(Value); }
  Integer MaxLength() { return GetMaxLength(); }
  Integer GetMaxLength();
  void SetMaxLength(Integer Value);
  bool MRUMode() const { return FMRUMode; }
  void SetMRUMode(bool Value) { SetField(FMRUMode, Value); }
  const String& Nullstring() const { return FNullstring; }
  void SetNullstring(const String& Value) { SetField(FNullstring, Value); }
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value) { SetField(FOEMConvert, Value); }
  Char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char Value) { SetField(FPasswordChar, Value); }
  bool UseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
  void SetUseDisplayFormatWhenEditing(bool Value) { SetField(FUseDisplayFormatWhenEditing, Value); }
  bool UseNullString() const { return FUseNullString; }
  void SetUseNullString(bool Value) { SetField(FUseNullString, Value); }
  const TcxValidChars& ValidChars() const { return FValidChars; }
  void SetValidChars(const TcxValidChars& Value) { SetField(FValidChars, Value); }

  TcxNewLookupDisplayTextEvent OnNewLookupDisplayText;

 protected:
  void DefineProperties(TFiler* Filer) override;
  // The numeric display text of a number or numeric string.
  void InternalPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused);
  void LookupItemsChanged(TObject*) { LookupDataChanged(this); }
  bool IsMaxLengthStored() { return AssignedValues()->MaxLength(); }

 private:
  void ReadIsDisplayFormatAssigned(TReader* Reader);

  TEditCharCase FCharCase = ecNormal;
  String FDisplayFormat;
  TcxEditEchoMode FEchoMode = eemNormal;
  String FEditFormat;
  bool FFixedListSelection = true;
  bool FFormatChanging = false;
  bool FHideCursor = false;
  bool FHideSelection = true;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FImmediateUpdateText = false;
  bool FIncrementalSearch = true;
  TStringList* FLookupItems = nullptr;
  Integer FMaxLength = 0;
  bool FMRUMode = false;
  String FNullstring;
  bool FOEMConvert = false;
  Char FPasswordChar = 0;
  bool FUseDisplayFormatWhenEditing = false;
  bool FUseNullString = false;
  TcxValidChars FValidChars;
};

class TcxTextEditProperties : public TcxCustomTextEditProperties {
  NV_CLASS(TcxTextEditProperties, TcxCustomTextEditProperties)
 public:
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// Lookup data.

class IcxTextEditLookupData : public virtual IInterface {
 public:
  virtual bool CanResizeVisualArea(TSize& NewSize, Integer AMaxHeight = 0, Integer AMaxWidth = 0) = 0;
  virtual void CloseUp() = 0;
  virtual void Deinitialize() = 0;
  virtual void DropDown() = 0;
  virtual void DroppedDown(const String& AFindStr) = 0;
  virtual bool Find(const String& AText) = 0;
  virtual TWinControl* GetActiveControl() = 0;
  virtual Variant GetCurrentKey() = 0;
  virtual String GetDisplayText(const Variant& AKey) = 0;
  virtual TNotifyEvent GetOnCurrentKeyChanged() = 0;
  virtual TNotifyEvent GetOnSelectItem() = 0;
  virtual Integer GetSelectedItem() = 0;
  virtual TSize GetVisualAreaPreferredSize(Integer AMaxHeight, Integer AWidth = 0) = 0;
  virtual void Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) = 0;
  virtual void Initialize(TWinControl* AVisualControlsParent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsMouseOverList(const TPoint& P) = 0;
  virtual bool Locate(String& AText, String& ATail, bool ANext = false) = 0;
  virtual void PositionVisualArea(const TRect& AClientRect) = 0;
  virtual void PropertiesChanged() = 0;
  virtual void SelectItem() = 0;
  virtual void SetCurrentKey(const Variant& AKey) = 0;
  virtual void SetOnCurrentKeyChanged(const TNotifyEvent& Value) = 0;
  virtual void SetOnSelectItem(const TNotifyEvent& Value) = 0;
  virtual void SetSelectedItem(Integer Value) = 0;
  virtual void TextChanged() = 0;
};

class TcxCustomTextEditLookupData : public TcxInterfacedPersistent, public IcxTextEditLookupData {
  NV_CLASS(TcxCustomTextEditLookupData, TcxInterfacedPersistent)
 public:
  void Create(TPersistent* AOwner) override;

  // New virtual operations, in slot order.
  virtual String GetItem(Integer AIndex);
  virtual Integer GetItemCount();
  virtual TcxCustomEditListBoxClass GetListBoxClass();
  Integer GetSelectedItem() override;
  virtual void HandleSelectItem(TObject* Sender);
  virtual bool InternalLocate(String& AText, String& ATail, bool ANext, bool AExactMRU);
  virtual void ListChanged();
  void SetSelectedItem(Integer Value) override;
  bool CanResizeVisualArea(TSize&, Integer = 0, Integer = 0) override { return true; }
  void DropDown() override {}
  void DroppedDown(const String&) override {}
  bool Find(const String& AText) override { return IndexOf(AText) != -1; }
  TSize GetVisualAreaPreferredSize(Integer, Integer = 0) override { return TSize{0, 0}; }
  void Initialize(TWinControl* AVisualControlsParent) override;
  void PositionVisualArea(const TRect& AClientRect) override;
  void PropertiesChanged() override { ListChanged(); }
  void TextChanged() override;

  // Non-virtual operations (the rest of the interface).
  bool Locate(String& AText, String& ATail, bool ANext = false) override {
    return InternalLocate(AText, ATail, ANext, false);
  }
  void Go(TcxEditLookupDataGoDirection ADirection, bool ACircular) override;
  void SelectItem() override;
  void SetCurrentKey(const Variant& AKey) override;
  Variant GetCurrentKey() override { return Variant(FCurrentKey); }
  String GetDisplayText(const Variant& AKey) override;
  Integer IndexOf(const String& AText);
  bool IsEmpty() override { return GetItemCount() == 0; }
  bool IsMouseOverList(const TPoint& P) override;
  TWinControl* GetActiveControl() override;
  void CloseUp() override;
  void Deinitialize() override {}
  TNotifyEvent GetOnCurrentKeyChanged() override { return FOnCurrentKeyChanged; }
  void SetOnCurrentKeyChanged(const TNotifyEvent& Value) override { FOnCurrentKeyChanged = Value; }
  TNotifyEvent GetOnSelectItem() override { return FOnSelectItem; }
  void SetOnSelectItem(const TNotifyEvent& Value) override { FOnSelectItem = Value; }

  Integer CurrentKey() const { return FCurrentKey; }
  Integer ItemIndex() const { return FItemIndex; }
  TcxCustomEditListBox* List() const { return FList; }

 protected:
  void DoSelectItem();
  void InternalSetCurrentKey(Integer Value);
  void InternalSetItemIndex(Integer AIndex);
  TcxCustomTextEdit* Edit() const;
  TcxCustomTextEditProperties* ActiveProperties() const;

 private:
  void CheckCurrentKey(const String& AText, bool AExactMRU);

  Integer FCurrentKey = -1;
  Integer FItemIndex = -1;
  TcxCustomEditListBox* FList = nullptr;
  TNotifyEvent FOnCurrentKeyChanged;
  TNotifyEvent FOnSelectItem;
};

// The owner-drawn, hot-tracking list of a drop-down.
class TcxCustomEditListBox : public TcxCustomInnerListBox {
  NV_CLASS(TcxCustomEditListBox, TcxCustomInnerListBox)
  NV_MESSAGES(TcxCustomEditListBox)
 public:
  void Create(TComponent* AOwner) override;

  // New virtual operations, in slot order.
  virtual bool DoDrawItem(Integer, const TRect&, TOwnerDrawState) { return false; }
  virtual String GetItem(Integer AIndex);
  virtual void RecreateWindow() {}
  virtual Integer GetHeight(Integer ARowCount, Integer AMaxHeight);
  virtual Integer GetItemHeight(Integer AIndex = -1);
  virtual Integer GetItemWidth(Integer AIndex);
  virtual void SetItemIndex(Integer Value);

  bool NeedDrawFocusRect() override;
  void Click() override;
  void SetItemCount(Integer N);
  void SetScrollWidth(Integer Value);
  void InternalRecreateWindow() { RecreateWnd(); }
  TcxCustomTextEdit* GetEdit();
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value) { FHotTrack = Value; }
  // The edit the list belongs to; a popup's owner in drop-downs.
  void SetEdit(TcxCustomTextEdit* Value) { FEdit = Value; }

  TNotifyEvent OnSelectItem;

 protected:
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  virtual Integer GetItemData(Integer) { return 0; }
  virtual void SetItemData(Integer, Integer) {}
  void CMShowingChanged(TMessage& Message);
  void DoSelectItem();

 private:
  bool FHotTrack = true;
  TcxCustomTextEdit* FEdit = nullptr;
};

// ---------------------------------------------------------------------------
// View data and view info.

struct TcxTextOutData {
  bool ForceEndEllipsis = false;
  bool Initialized = false;
  Integer RowCount = 0;
  Integer SelStart = 0;
  Integer SelLength = 0;
  TColor SelBackgroundColor = clDefault;
  TColor SelTextColor = clDefault;
  TcxTextParams TextParams{};
  TRect TextRect;
  TcxTextRows TextRows;
};

using TcxTextEditCustomDrawHandler = TEvent<void(TcxCanvas* ACanvas, TRect& ARect)>;

class TcxCustomTextEditViewInfo : public TcxCustomEditViewInfo {
  NV_CLASS(TcxCustomTextEditViewInfo, TcxCustomEditViewInfo)
 public:
  void Destroy() override;
  void InternalPaint(TcxCanvas* ACanvas) override;
  void Offset(Integer DX, Integer DY) override;
  TcxEditBackgroundPaintingStyle GetBackgroundPaintingStyle() override;
  bool NeedShowHint(TcxCanvas* ACanvas, const TPoint& P, const TRect& AVisibleBounds, String& AText,
                    bool& AIsMultiLine, TRect& ATextRect, Integer AMaxLineCount = 0) override;

  // New virtual operations, in slot order.
  virtual void DrawText(TcxCanvas* ACanvas);
  virtual Integer GetTextBaseLine();

  bool ComboBoxStyle = false;
  TcxTextEditCustomDrawHandler CustomDrawHandler;
  bool DrawSelectionBar = false;
  Cardinal DrawTextFlags = 0;
  TcxEditEditingStyle EditingStyle = esEdit;
  bool HasPopupWindow = false;
  bool IsEditClass = false;
  bool IsOwnerDrawing = false;
  Integer MaxLineCount = 0;
  Integer SelStart = 0;
  Integer SelLength = 0;
  TColor SelTextColor = clDefault;
  TColor SelBackgroundColor = clDefault;
  String Text;
  TcxTextOutData TextOutData;
  TRect TextRect;
};

class TcxCustomTextEditViewData : public TcxCustomEditViewData {
  NV_CLASS(TcxCustomTextEditViewData, TcxCustomEditViewData)
 public:
  // New virtual operations, in slot order.
  virtual bool GetIsEditClass();
  virtual Integer GetMaxLineCount() { return MaxLineCount; }
  virtual bool IsComboBoxStyle() { return false; }
  virtual void PrepareDrawTextFlags(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo);
  virtual void DisplayValueToDrawValue(const Variant& ADisplayValue, TcxCustomEditViewInfo* AViewInfo);
  virtual Cardinal GetDrawTextFlags();
  virtual TRect GetDrawTextOffset();

  // Overrides.
  void CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) override;
  void InitCacheData() override;
  String InternalEditValueToDisplayText(const Variant& AEditValue) override;
  TSize InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties) override;
  void Calculate(TcxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                 TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  TRect GetClientExtent(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo) override;

  TcxCustomTextEditProperties* Properties() const {
    return static_cast<TcxCustomTextEditProperties*>(inherited::Properties());
  }
  bool IsValueFormatted() const { return FIsValueFormatted; }
  void PrepareSelection(TcxCustomEditViewInfo* AViewInfo);

 private:
  bool FIsValueFormatted = false;
};

// Drawing and measuring routines the text-like view infos share.
void CalculateTextEditViewInfo(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                               TcxCustomTextEditViewInfo* AViewInfo, bool AIsMouseEvent);
void DrawEditText(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo);
void DrawTextEdit(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo);
TSize GetTextEditContentSize(TcxCanvas* ACanvas, TcxCustomEditViewData* AViewData, const String& AText,
                             Cardinal ADrawTextFlags, const TcxEditSizeProperties& AEditSizeProperties,
                             Integer ALineCount = 0, bool ACorrectWidth = true);
TRect GetTextEditDrawTextOffset(TcxCustomEditViewData* AViewData);
void PrepareTextRows(TcxCanvas* ACanvas, const String& AText, const TRect& ATextRect, Cardinal ADrawTextFlags,
                     Integer ASelStart, Integer ASelLength, TColor ASelTextColor, TColor ASelBackgroundColor,
                     TcxTextOutData& AData, Integer AMaxLineCount);
void InternalTextOut(TcxCanvas* ACanvas, TcxCustomTextEditViewInfo* AViewInfo, const String& AText,
                     const TRect& ATextRect, Cardinal ADrawTextFlags, Integer ASelStart, Integer ASelLength,
                     TColor ASelTextColor, TColor ASelBackgroundColor, Integer AMaxLineCount = 0);
// The text flags for auto height: rows wrapped when the text needs more than
// one, from the top when they overflow the text rectangle.
void PrepareTextEditDrawTextFlags(TcxCanvas* ACanvas, TcxCustomTextEditViewData* AViewData,
                                  TcxCustomTextEditViewInfo* AViewInfo);
// Groups the digits of the edit's text, keeping the caret after the same digit.
void SeparateDigitGroups(TcxCustomTextEdit* AEdit);

// ---------------------------------------------------------------------------
// The inner edit.

class IcxInnerTextEdit : public virtual IInterface {
 public:
  // The edit value and parent, which the base inner-edit interface leaves out.
  virtual Variant GetEditValueVariant() = 0;
  virtual void SetEditValue(const Variant& Value) = 0;
  virtual void SetParent(TWinControl* Value) = 0;
  virtual void ClearSelection() = 0;
  virtual void CopyToClipboard() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual bool GetAutoSelect() = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual TcxEditEchoMode GetEchoMode() = 0;
  virtual Integer GetFirstVisibleCharIndex() = 0;
  virtual bool GetHideSelection() = 0;
  virtual Char GetImeLastChar() = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual TImeName GetImeName() = 0;
  virtual bool GetInternalUpdating() = 0;
  virtual Integer GetMaxLength() = 0;
  virtual bool GetMultiLine() = 0;
  virtual bool GetOEMConvert() = 0;
  virtual TNotifyEvent GetOnSelChange() = 0;
  virtual Char GetPasswordChar() = 0;
  virtual Integer GetSelLength() = 0;
  virtual Integer GetSelStart() = 0;
  virtual String GetSelText() = 0;
  virtual bool GetUseLeftAlignmentOnEditing() = 0;
  virtual void SelectAll() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual void SetAutoSelect(bool Value) = 0;
  virtual void SetCharCase(TEditCharCase Value) = 0;
  virtual void SetEchoMode(TcxEditEchoMode Value) = 0;
  virtual void SetHideSelection(bool Value) = 0;
  virtual void SetInternalUpdating(bool Value) = 0;
  virtual void SetImeMode(TImeMode Value) = 0;
  virtual void SetImeName(const TImeName& Value) = 0;
  virtual void SetMaxLength(Integer Value) = 0;
  virtual void SetOEMConvert(bool Value) = 0;
  virtual void SetOnSelChange(const TNotifyEvent& Value) = 0;
  virtual void SetPasswordChar(Char Value) = 0;
  virtual void SetSelLength(Integer Value) = 0;
  virtual void SetSelStart(Integer Value) = 0;
  virtual void SetSelText(const String& Value) = 0;
  virtual void SetUseLeftAlignmentOnEditing(bool Value) = 0;
  virtual String GetTextHint() = 0;
  virtual void SetTextHint(const String& Value) = 0;
};

class TcxCustomInnerTextEditHelper : public TcxInterfacedPersistent,
                                     public IcxContainerInnerControl,
                                     public IcxCustomInnerEdit,
                                     public IcxInnerTextEdit {
  NV_CLASS(TcxCustomInnerTextEditHelper, TcxInterfacedPersistent)
 public:
  virtual void Create(TcxCustomInnerTextEdit* AEdit);

  // IcxContainerInnerControl
  TWinControl* GetControl() override;
  TcxContainer* GetControlContainer() override;
  // IcxCustomInnerEdit
  bool CallDefWndProc(TMessage& AMsg) override;
  bool CanProcessClipboardMessages() override { return false; }
  // The base accessor names no value; the text goes through GetEditValueVariant.
  TcxCustomEditContainer* GetEditValue() override { return nullptr; }
  TNotifyEvent GetOnChange() override;
  bool GetReadOnly() override;
  void LockBounds(bool ALock) override;
  void SafelySetFocus() override;
  void SetOnChange(const TNotifyEvent& Value) override;
  void SetReadOnly(bool Value) override;
  // IcxInnerTextEdit
  Variant GetEditValueVariant() override;
  void SetEditValue(const Variant& Value) override;
  void SetParent(TWinControl* Value) override;
  void ClearSelection() override;
  void CopyToClipboard() override;
  TAlignment GetAlignment() override;
  bool GetAutoSelect() override;
  TEditCharCase GetCharCase() override;
  TcxEditEchoMode GetEchoMode() override;
  Integer GetFirstVisibleCharIndex() override;
  bool GetHideSelection() override;
  Char GetImeLastChar() override;
  TImeMode GetImeMode() override;
  TImeName GetImeName() override;
  bool GetInternalUpdating() override;
  Integer GetMaxLength() override;
  bool GetMultiLine() override { return false; }
  bool GetOEMConvert() override;
  TNotifyEvent GetOnSelChange() override;
  Char GetPasswordChar() override;
  Integer GetSelLength() override;
  Integer GetSelStart() override;
  String GetSelText() override;
  bool GetUseLeftAlignmentOnEditing() override;
  void SelectAll() override;
  void SetAlignment(TAlignment Value) override;
  void SetAutoSelect(bool Value) override;
  void SetCharCase(TEditCharCase Value) override;
  void SetEchoMode(TcxEditEchoMode Value) override;
  void SetHideSelection(bool Value) override;
  void SetInternalUpdating(bool Value) override;
  void SetImeMode(TImeMode Value) override;
  void SetImeName(const TImeName& Value) override;
  void SetMaxLength(Integer Value) override;
  void SetOEMConvert(bool Value) override;
  void SetOnSelChange(const TNotifyEvent& Value) override;
  void SetPasswordChar(Char Value) override;
  void SetSelLength(Integer Value) override;
  void SetSelStart(Integer Value) override;
  void SetSelText(const String& Value) override;
  void SetUseLeftAlignmentOnEditing(bool Value) override;
  String GetTextHint() override;
  void SetTextHint(const String& Value) override;
  bool GetIsInplace();

  TcxCustomInnerTextEdit* Edit() const { return FEdit; }

 private:
  friend class TcxCustomInnerTextEdit;
  TcxCustomInnerTextEdit* FEdit = nullptr;
  Integer FSelLength = 0;
  Integer FSelStart = 0;
};

// What SaveTextEditState recorded, for CheckTextEditState.
struct TcxCustomInnerTextEditPrevState {
  bool IsTextSaved = false;
  String PrevText;
  Integer PrevSelLength = 0;
  Integer PrevSelStart = 0;
};
void SaveTextEditState(IcxInnerTextEdit* AInnerEdit, bool ASaveText, TcxCustomInnerTextEditPrevState& AState);
// True when the text (ignoring case) or the selection changed, or no window.
bool CheckTextEditState(IcxInnerTextEdit* AInnerEdit, const TcxCustomInnerTextEditPrevState& AState);

class TcxCustomInnerTextEdit : public TCustomEdit, public IcxInnerEditHelper, public IcxContainerInnerControl {
  NV_CLASS(TcxCustomInnerTextEdit, TCustomEdit)
  NV_MESSAGES(TcxCustomInnerTextEdit)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // IcxInnerEditHelper
  IcxCustomInnerEdit* GetHelper() override { return FHelper; }
  // IcxContainerInnerControl
  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  bool CanFocus() override;
  void Click() override;
  void DblClick() override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  bool UpdateAction(TBasicAction* Action) override;
  bool ExecuteAction(TBasicAction* Action) override;

  // New virtual operation.
  virtual void AdjustMargins();

  TcxCustomTextEdit* Container() const;
  TcxCustomInnerTextEditHelper* Helper() const { return FHelper; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value);
  bool UseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool InternalUpdating() const { return FInternalUpdating; }
  void SetInternalUpdating(bool Value) { FInternalUpdating = Value; }
  Char InnerPasswordChar() const { return FPasswordChar; }
  Integer ImeCharCount() const { return FImeCharCount; }
  // The character index at the caret.
  Integer GetCursorPos();
  // The alignment the platform edit is created with.
  TAlignment GetRealAlignment();

  TNotifyEvent OnSelChange;

 protected:
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Change() override;
  bool DoMouseWheel(TShiftState, Integer, TPoint) override { return false; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseEnter() override {}
  void MouseLeave() override;

  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void EMReplaceSel(TMessage& Message);
  void EMSetSel(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMClear(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMImeChar(TMessage& Message);
  void WMImeComposition(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMPaint(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMSetFont(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMUndo(TMessage& Message);

 private:
  friend class TcxCustomInnerTextEditHelper;
  // Paints the text at the display alignment while unfocused.
  bool NeedsOwnPaint();
  void PaintOwnText(HDC ADC);

  TAlignment FAlignment = taLeftJustify;
  TcxEditEchoMode FEchoMode = eemNormal;
  TcxCustomInnerTextEditHelper* FHelper = nullptr;
  Integer FImeCharCount = 0;
  Char FImeLastChar = 0;
  bool FInternalUpdating = false;
  bool FIsCreating = false;
  Integer FLockBoundsCount = 0;
  Char FPasswordChar = 0;
  bool FUseLeftAlignmentOnEditing = true;
};

// ---------------------------------------------------------------------------
// The control.

class TcxCustomTextEdit : public TcxCustomEdit, public IcxFormatControllerListener {
  NV_CLASS(TcxCustomTextEdit, TcxCustomEdit)
  NV_MESSAGES(TcxCustomTextEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };

  void Destroy() override;

  // New virtual operations, in slot order.
  virtual bool IsTextInputMode();
  void FormatChanged() override;
  virtual bool CanSpellCheckerPostEditValue();
  virtual void DoDrawMisspellings();
  virtual void DoLayoutChanged();
  virtual void DoSelectionChanged();
  virtual void DoSpellCheckerPostEditValue();
  virtual void DoTextChanged();
  virtual bool InternalSpellCheckerHandler(TMessage& Message);
  virtual void AdjustInnerEdit();
  virtual bool CanChangeSelText(const String& Value, String& ANewText, Integer& ANewSelStart);
  virtual bool CanSelectItem(bool AFindSelection) { return AFindSelection; }
  virtual void CheckEditValue();
  virtual void CheckEditorValueBounds() {}
  virtual void DoOnNewLookupDisplayText(const String& AText);
  virtual Integer GetInnerEditHeight();
  virtual Integer GetItemIndex();
  virtual TObject* GetItemObject();
  virtual bool GetScrollLookupDataList(TcxEditScrollCause) { return false; }
  virtual void HandleSelectItem(TObject* Sender);
  virtual String InternalGetText() { return GetDisplayValue(); }
  virtual bool InternalSetText(const String& Value) { return SetDisplayTextResult(Value); }
  virtual Variant ItemIndexToLookupKey(Integer AItemIndex) { return Variant(AItemIndex); }
  virtual Variant LookupKeyToEditValue(const Variant& AKey);
  virtual Integer LookupKeyToItemIndex(const Variant& AKey);
  virtual bool NeedResetInvalidTextWhenPropertiesChanged();
  virtual void ResetOnNewDisplayValue();
  virtual void SelChange(TObject*) {}
  virtual void SetEditingText(const String& Value);
  virtual void SetItemIndex(Integer Value);
  virtual void SetSelText(const String& Value);
  virtual void UndoPerformed() {}
  virtual void UpdateDisplayValue();
  virtual void ClearSelection();
  virtual void Undo() { Reset(); }

  // Overrides.
  void Loaded() override;
  bool DoInnerControlDefaultHandler(TMessage& Message) override;
  bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) override;
  TcxContainerInnerControlBounds GetInnerControlBounds(const TRect& AInnerControlsRegion, TControl* AControl) override;
  void SetScrollBarsParameters(bool AIsScrolling = false) override;
  void ContainerStyleChanged(TObject* Sender) override;
  bool InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
  bool IsMouseWheelHandleNeeded(TShiftState Shift, Integer, TPoint) override {
    return DoIsMouseWheelHandleNeeded(Shift);
  }
  void AdjustInnerEditPosition() override;
  void ChangeHandler(TObject* Sender) override;
  void DoEditValueChanged() override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(Char& Key) override;
  void DoFocusChanged() override;
  void DoSetFocusWhenActivate() override;
  String GetDisplayValue() override;
  TClassRef<TWinControl> GetInnerEditClass() override;
  void PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) override;
  void Initialize() override;
  bool InternalDoEditing() override { return ActiveProperties()->GetEditingStyle() != esNoEdit; }
  Variant InternalGetEditingValue() override { return Variant(Text()); }
  void InternalSetDisplayValue(const Variant& Value) override;
  bool CanKeyDownModifyEdit(Word Key, TShiftState Shift) override;
  bool CanKeyPressModifyEdit(Char Key) override;
  bool IsValidChar(Char AChar) override;
  void DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) override;
  void InternalValidateDisplayValue(const Variant& ADisplayValue) override;
  void PropertiesChanged(TObject* Sender) override;
  void SetDisplayText(const String& Value) override { SetDisplayTextResult(Value); }
  void SetInternalDisplayValue(const Variant& Value) override;
  void SynchronizeDisplayValue() override;
  void SynchronizeEditValue() override;
  void UpdateDrawValue() override;
  bool WantNavigationKeys() override { return true; }
  void LockedInnerEditWindowProc(TMessage& Message) override;
  void UnlockInnerEditRepainting() override;
  void SpellCheckerSetSelText(const String& AText, bool APost) override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  bool IsEditClass() override;
  bool IsChildWindow(HWND AWnd) override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool) override { EditValue = ADisplayValue; }
  void SelectAll() override;
  Integer GetTextBaseLine() override;
  bool HasTextBaseLine() override { return true; }

  // The display text when the properties accept it (a user action also asks
  // DoEditing); False leaves the text.
  bool SetDisplayTextResult(const String& Value);

  TcxCustomTextEditProperties* ActiveProperties() {
    return static_cast<TcxCustomTextEditProperties*>(inherited::ActiveProperties());
  }
  TcxCustomTextEditProperties* Properties() const {
    return static_cast<TcxCustomTextEditProperties*>(inherited::Properties());
  }
  TcxCustomTextEditViewInfo* ViewInfo() const { return static_cast<TcxCustomTextEditViewInfo*>(inherited::ViewInfo()); }
  TcxCustomInnerTextEdit* InnerTextEditControl() const;
  IcxInnerTextEdit* InnerTextEdit() const;
  TcxCustomTextEditLookupData* LookupData() const { return FLookupData; }

  bool BeepOnEnter() const { return FBeepOnEnter; }
  void SetBeepOnEnter(bool Value) { FBeepOnEnter = Value; }
  String Text() { return InternalGetText(); }
  void SetText(const String& Value) { InternalSetText(Value); }
  Integer SelStart();
  void SetSelStart(Integer Value);
  Integer SelLength();
  void SetSelLength(Integer Value);
  String SelText();
  void SetSelection(Integer ASelStart, Integer ASelLength);
  Integer ItemIndex() { return GetItemIndex(); }
  TObject* ItemObject() { return GetItemObject(); }
  void SetItemObject(TObject* Value);
  String TextHint();
  void SetTextHint(const String& Value);
  String EditingText() { return Text(); }
  Integer GetCursorPos();
  bool FindSelection() const { return FFindSelection; }
  void SetFindSelection(bool Value);
  bool IsPopupWindowJustClosed() const { return FIsPopupWindowJustClosed; }
  void SetIsPopupWindowJustClosed(bool Value) { FIsPopupWindowJustClosed = Value; }
  bool IsLookupItemsScrolling() const { return FLookupItemsScrolling; }
  void LockLookupDataTextChanged() { FLookupDataTextChangedLocked = true; }
  void UnlockLookupDataTextChanged() { FLookupDataTextChangedLocked = false; }
  bool IsEditModeSetting() const { return FEditModeSetting; }
  bool IsUserActionFlag() const { return FIsUserAction; }
  void SetUserActionFlag(bool Value) { FIsUserAction = Value; }

  static void Published(TPropertyTable& P);

 protected:
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void DoExit() override;
  void KeyPress(Char& Key) override;
  void WMClear(TMessage& Message);
  void WMCommand(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMSetText(TMessage& Message);

  // Incremental search: fills the text from the first matching item.
  bool FillFromList(String& AText);
  bool CanContinueIncrementalSearch();
  // The wheel moves through the lookup items.
  bool DoIsMouseWheelHandleNeeded(TShiftState Shift);
  void InternalCheckSelection();
  // Moves through the lookup items for a key or the wheel; True when moved.
  void ScrollLookupData(TcxEditLookupDataGoDirection ADirection);

  friend class TcxCustomInnerTextEdit;
  bool FBeepOnEnter = true;
  bool FDisableRefresh = false;
  bool FFindSelection = false;
  bool FInternalTextSetting = false;
  bool FIsDisplayValueSynchronizing = false;
  Integer FLastFirstVisibleCharIndex = 0;
  Integer FLastSelLength = 0;
  Integer FLastSelPosition = 0;
  bool FLookupItemsScrolling = false;
  String FText;
  bool FInnerEditPositionAdjusting = false;
  bool FIsPopupWindowJustClosed = false;
  TcxCustomTextEditLookupData* FLookupData = nullptr;
  bool FLookupDataTextChangedLocked = false;
  bool FIsChangeBySpellChecker = false;
  bool FPropertiesReady = false;
};

class TcxTextEdit : public TcxCustomTextEdit {
  NV_CLASS(TcxTextEdit, TcxCustomTextEdit)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesClass GetPropertiesClass() const override;
  };
  bool SupportsSpelling() override { return IsTextInputMode(); }
  TcxTextEditProperties* Properties() const { return static_cast<TcxTextEditProperties*>(inherited::Properties()); }
  void SetProperties(TcxTextEditProperties* Value) { inherited::Properties()->Assign(Value); }
  TcxTextEditProperties* ActiveProperties() {
    return static_cast<TcxTextEditProperties*>(inherited::ActiveProperties());
  }
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// Filter adapters.

NV_ENUM(TcxFilterControlOperator, fcoNone, fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater,
        fcoGreaterEqual, fcoLike, fcoNotLike, fcoBlanks, fcoNonBlanks, fcoBetween, fcoNotBetween, fcoInList,
        fcoNotInList, fcoYesterday, fcoToday, fcoTomorrow, fcoLast7Days, fcoLastWeek, fcoLast14Days,
        fcoLastTwoWeeks, fcoLast30Days, fcoLastMonth, fcoLastYear, fcoInPast, fcoThisWeek, fcoThisMonth,
        fcoThisYear, fcoNext7Days, fcoNextWeek, fcoNext14Days, fcoNextTwoWeeks, fcoNext30Days, fcoNextMonth,
        fcoNextYear, fcoInFuture)
using TcxFilterControlOperators = TSet<TcxFilterControlOperator>;

// Class-level adapters between a filter condition and an editor.
class TcxCustomFilterEditHelper : public TObject {
  NV_CLASS(TcxCustomFilterEditHelper, TObject)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    virtual void ClearPropertiesEvents(TcxCustomEditProperties* AProperties) const;
    virtual void InitializeEdit(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties) const;
    virtual bool IsIDefaultValuesProviderNeeded(TcxCustomEditProperties*) const { return true; }
    virtual bool EditPropertiesHasButtons() const { return false; }
    virtual TcxCustomEditClass GetFilterEditClass() const { return nullptr; }
    virtual void GetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties, Variant& V,
                                String& S) const;
    virtual TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                                  TClass AValueTypeClass,
                                                                  bool AExtendedSet = false) const;
    virtual void InitializeProperties(TcxCustomEditProperties* AProperties,
                                      TcxCustomEditProperties* AEditProperties, bool AHasButtons) const;
    virtual bool IsValueValid(TClass AValueTypeClass, Variant& AValue) const;
    virtual void SetFilterValue(TcxCustomEdit*, TcxCustomEditProperties*, const Variant&) const {}
    virtual bool UseDisplayValue() const { return false; }
    // A new editor (the caller owns it), or the in-place list's.
    TcxCustomEdit* GetFilterEdit(TcxCustomEditProperties* AEditProperties,
                                 TcxInplaceEditList* AInplaceEditList = nullptr) const;
  };
};
using TcxCustomFilterEditHelperClass = TClassRef<TcxCustomFilterEditHelper>;

class TcxFilterTextEditHelper : public TcxCustomFilterEditHelper {
  NV_CLASS(TcxFilterTextEditHelper, TcxCustomFilterEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
    void SetFilterValue(TcxCustomEdit* AEdit, TcxCustomEditProperties* AEditProperties,
                        const Variant& AValue) const override;
  };
};

// Keyed by the parent class of the properties class given.
class TcxFilterEditsController : public TcxRegisteredClassList {
  NV_CLASS(TcxFilterEditsController, TcxRegisteredClassList)
 public:
  void Register(TClass AItemClass, TClass AHelperClass) override;
  // Frees the global controller when its last entry goes.
  void Unregister(TClass AItemClass, TClass AHelperClass) override;
  TcxCustomFilterEditHelperClass FindHelper(TClass APropertiesClass);
};

// The global controller, created on first use.
TcxFilterEditsController* FilterEditsController();
// Whether the global controller exists now.
bool FilterEditsControllerExists();

extern const TdxModule cxTextEditModule;
