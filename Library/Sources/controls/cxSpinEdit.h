// The spin edit: a numeric masked edit with up and down buttons (and
// optional fast buttons), arrow and page keys, the mouse wheel and
// auto-repeat while a button is held. Its value is a 64-bit integer or a
// double by ValueType, kept within MinValue and MaxValue by clamping, by
// wrapping (Circular) or by an error. GUI thread only; the arithmetic and the
// button layout are the window-free cxSpinEditRules.
#pragma once

#include "cxMaskEdit.h"
#include "cxSpinEditRules.h"
#include "cxTypedEdit.h"

class TcxCustomSpinEdit;
class TcxCustomSpinEditProperties;

using TcxSpinEditGetValueEvent =
    TEvent<void(TObject* Sender, const TCaption& AText, Variant& AValue, TCaption& ErrorText, bool& Error)>;

// ---------------------------------------------------------------------------
// Properties.

class TcxSpinEditButtons : public TPersistent {
  NV_CLASS(TcxSpinEditButtons, TPersistent)
 public:
  virtual void Create(TcxCustomSpinEditProperties* AOwner);
  void Assign(TPersistent* Source) override;

  TcxSpinEditButtonsPosition Position() const { return FPosition; }
  void SetPosition(TcxSpinEditButtonsPosition Value);
  bool ShowFastButtons() const { return FShowFastButtons; }
  void SetShowFastButtons(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  static void Published(TPropertyTable& P);

 protected:
  TPersistent* GetOwner() override;

 private:
  void Changed();
  TcxCustomSpinEditProperties* FOwner = nullptr;
  TcxSpinEditButtonsPosition FPosition = sbpVert;
  bool FShowFastButtons = false;
  bool FVisible = true;
};

class TcxSpinEditPropertiesValues : public TcxTextEditPropertiesValues {
  NV_CLASS(TcxSpinEditPropertiesValues, TcxTextEditPropertiesValues)
 public:
  void Assign(TPersistent* Source) override;
  void RestoreDefaults() override;
  bool ValueType() const { return FValueType; }
  void SetValueType(bool Value);

 private:
  bool FValueType = false;
};

class TcxCustomSpinEditProperties : public TcxCustomMaskEditProperties {
  NV_CLASS(TcxCustomSpinEditProperties, TcxCustomMaskEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditPropertiesValuesClass GetAssignedValuesClass() const override;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual bool TryTextToValue(const String& AText, Variant& AValue);
  virtual void CheckValueBounds(const Variant& AValue, Variant& Result);
  virtual bool ExtendValueUpToBound() { return true; }
  virtual TcxSpinEditBoundsCheckingKind GetBoundsCheckingKind();
  virtual Variant InternalMaxValue();
  virtual Variant InternalMinValue();
  virtual bool IsDisplayValueNumeric() { return true; }
  virtual void PrepareValue(const Variant& AValue, bool AEditFocused, Variant& Result);
  virtual bool PreserveSelection() { return false; }

  // Overrides.
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void DoChanged() override;
  Variant DefaultFocusedDisplayValue() override;
  bool IsDisplayValueValid(Variant& DisplayValue, bool AEditFocused) override;
  bool IsEditValueValid(Variant& EditValue, bool AEditFocused) override;
  bool IsEditValueNumeric() override { return true; }
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;
  TcxCustomEditViewData* CreateViewData(TcxCustomEditStyle* AStyle, bool AIsInplace,
                                        bool APreviewMode = false) override;
  TcxDataEditValueSource GetEditValueSource(bool AEditFocused) override;
  void DefineProperties(TFiler* Filer) override;

  // The signed step of a button; EdxException for any other index.
  Double GetIncrement(TcxSpinEditButton AButton);
  // A value in the current type: a double or a 64-bit integer (saturated).
  Variant VarToCurrentValueType(const Variant& AValue);
  Variant SetVariantType(const Variant& AValue);
  // The limit of the current type on one side.
  Variant GetMaxMinValueForCurrentValueType(bool AMin);
  bool IsValueBoundsValid(long double AValue);
  bool InternalTryTextToValue(const String& AText, Variant& AValue);
  // The text without the display format's decoration.
  bool TryExtractDisplayFormat(const String& AText, String& AResult);
  // The character-acceptance rules in force.
  TcxSpinEditCharRules CharRules();

  TcxSpinEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxSpinEditPropertiesValues*>(inherited::AssignedValues());
  }
  bool CanEdit() const { return FCanEdit; }
  void SetCanEdit(bool Value) { SetField(FCanEdit, Value); }
  bool Circular() const { return FCircular; }
  void SetCircular(bool Value) { SetField(FCircular, Value); }
  bool ExceptionOnInvalidInput() const { return FExceptionOnInvalidInput; }
  void SetExceptionOnInvalidInput(bool Value) { SetField(FExceptionOnInvalidInput, Value); }
  Double Increment() const { return FIncrement; }
  void SetIncrement(Double Value) { SetField(FIncrement, Value); }
  Double LargeIncrement() const { return FLargeIncrement; }
  void SetLargeIncrement(Double Value) { SetField(FLargeIncrement, Value); }
  TcxSpinEditButtons* SpinButtons() const { return FSpinButtons; }
  void SetSpinButtons(TcxSpinEditButtons* Value) { FSpinButtons->Assign(Value); }
  bool UseCtrlIncrement() const { return FUseCtrlIncrement; }
  void SetUseCtrlIncrement(bool Value) { SetField(FUseCtrlIncrement, Value); }
  TcxSpinEditValueType ValueType();
  void SetValueType(TcxSpinEditValueType Value);
  double GetMaxValueProp() { return MaxValue(); }
  double GetMinValueProp() { return MinValue(); }

  TcxSpinEditGetValueEvent OnGetValue;

 protected:
  static void PublishSpin(TPropertyTable& P);
  bool IsIncrementStored() const { return FIncrement != 1.0; }
  bool IsLargeIncrementStored() const { return FLargeIncrement != 10.0; }
  bool IsValueTypeStored() { return AssignedValues()->ValueType(); }
  bool IsDisplayFormatStoredProp() { return AssignedValues()->DisplayFormat(); }
  bool IsEditFormatStoredProp() { return AssignedValues()->EditFormat(); }
  bool IsMaxValueStoredProp() { return IsValueBoundDefined(evbMax) || AssignedValues()->MaxValue(); }
  bool IsMinValueStoredProp() { return IsValueBoundDefined(evbMin) || AssignedValues()->MinValue(); }

 private:
  friend class TcxSpinEditButtons;
  TcxSpinEditButtons* FSpinButtons = nullptr;
  bool FCanEdit = true;
  bool FCircular = false;
  Double FIncrement = 1.0;
  Double FLargeIncrement = 10.0;
  bool FExceptionOnInvalidInput = false;
  bool FUseCtrlIncrement = false;
  TcxSpinEditValueType FValueType = vtInt;
};

class TcxSpinEditProperties : public TcxCustomSpinEditProperties {
  NV_CLASS(TcxSpinEditProperties, TcxCustomSpinEditProperties)
 public:
  static void Published(TPropertyTable& P) { PublishSpin(P); }
};

// ---------------------------------------------------------------------------
// View data and view info.

class TcxSpinEditViewData : public TcxCustomTextEditViewData {
  NV_CLASS(TcxSpinEditViewData, TcxCustomTextEditViewData)
 public:
  // New virtual operation.
  virtual void CalculateButtonsBounds(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& AButtonsRect);

  void CalculateButtonViewInfo(TcxCanvas* ACanvas, TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex,
                               TRect& ButtonsRect) override;
  void DoCalculateButtonViewInfos(TcxCanvas* ACanvas, TRect& AButtonsRect, TcxCustomEditViewInfo* AViewInfo) override;
  void CheckButtonsOnly(TcxCustomEditViewInfo* AViewInfo, Integer APrevButtonsWidth, Integer AButtonsWidth) override;
  bool IgnoreButtonWhileStretching(Integer AButtonVisibleIndex) override;
  bool IsButtonLeftAligned(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) override;
  bool CanPressButton(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) override;
  bool IsButtonPressed(TcxCustomEditViewInfo* AViewInfo, Integer AButtonVisibleIndex) override;
  HTHEME GetButtonNativeTheme(TcxEditButtonViewInfo* AButtonViewInfo) override;
  void CalculateButtonNativePartInfo(HTHEME ATheme, TcxEditButtonViewInfo* AButtonViewInfo) override;

  TcxCustomSpinEditProperties* Properties() const {
    return static_cast<TcxCustomSpinEditProperties*>(inherited::Properties());
  }
  TcxSpinEditPressedState PressedState = epsNone;

 private:
  // The visual style draws spin buttons.
  bool NativeSpin();
};

class TcxSpinEditViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxSpinEditViewInfo, TcxCustomTextEditViewInfo)
 public:
  void InternalPaint(TcxCanvas* ACanvas) override;
  void Offset(Integer DX, Integer DY) override;
  void DrawButtonContent(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AViewInfo, const TRect& AContentRect,
                         TColor APenColor, TColor ABrushColor, bool ANeedOffsetContent) override;
  void DrawHotFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                               TRect& AContentRect, TColor& APenColor, TColor& ABrushColor) override;
  void DrawNativeButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                              TRect& AContentRect, TColor& APenColor, TColor& ABrushColor) override;
  void DrawNativeButtonBackground(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo,
                                  const TRect& ARect) override;
  void DrawUltraFlatButtonBorder(TcxCanvas* ACanvas, TcxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                 TRect& AContentRect, TColor& APenColor, TColor& ABrushColor,
                                 bool AIsOffice11Style) override;

  Integer ArrowSize = 0;
  TcxSpinEditButtonsPosition ButtonsPosition = sbpVert;
  bool ShowFastButtons = false;
  TPoint DelimiterLine[2]{};
};

// ---------------------------------------------------------------------------
// The control.

using TcxCustomSpinEditBase = TcxTypedEdit<TcxCustomMaskEdit, TcxCustomSpinEditProperties>;
class TcxCustomSpinEdit : public TcxCustomSpinEditBase {
  NV_CLASS(TcxCustomSpinEdit, TcxCustomSpinEditBase)
 public:
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual bool GetNewValue(TcxSpinEditButton AButton, Variant& AValue);
  virtual bool InternalIncrement(Variant& AValue, const Variant& ADelta);
  virtual Variant GetIncrement(TcxSpinEditButton AButton);
  virtual Variant GetValue();
  virtual String IncrementValueToStr(const Variant& AValue);
  virtual void SetValue(const Variant& Value);
  // One step by a button; True when the text changed.
  virtual bool Increment(TcxSpinEditButton AButton);

  // Overrides.
  void Initialize() override;
  Variant InternalGetEditingValue() override { return GetValue(); }
  void InternalStoreEditValue(const Variant& Value) override;
  void ChangeHandler(TObject* Sender) override;
  void ClearSelection() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void SynchronizeDisplayValue() override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool AEditFocused) override;
  void PropertiesChanged(TObject* Sender) override;
  void CheckEditorValueBounds() override;
  void FocusChanged() override;
  bool DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift, bool AIsMouseEvent) override;
  void DoButtonDown(Integer AButtonVisibleIndex) override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyUp(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(Char& Key) override;
  bool IsValidChar(Char AChar) override;
  TcxContainerStyleValues InternalGetNotPublishedStyleValues() override;

  // Parses a display value; ARaiseException lets errors out.
  bool InternalPrepareEditValue(const Variant& ADisplayValue, bool ARaiseException, TCaption& AErrorText,
                                Variant& EditValue);
  void SetInternalValue(const Variant& AValue);
  void StopTracking();
  void SetPressedState(TcxSpinEditPressedState AState);

  Variant Value() { return GetValue(); }
  void SetValueProp(const Variant& V) { SetValue(V); }
  TcxSpinEditPressedState PressedState() const { return FPressedState; }
  bool IsCustomText() const { return FIsCustomText; }
  const Variant& InternalValue() const { return FInternalValue; }
  TcxTimer* Timer() const { return FTimer; }

 protected:
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  friend class TcxCustomSpinEditProperties;
  void TimerHandler(TObject* Sender);
  // A text change by the user, refused while focused without CanEdit.
  template <class F>
  void AsCustomTextAction(F AAction) {
    if (InternalFocused() && !ActiveProperties()->CanEdit()) return;
    FIsCustomTextAction = true;
    TFinally End([&] { FIsCustomTextAction = false; });
    AAction();
  }
  // The pressed button's index, or -1.
  Integer PressedButton();

  Variant FInternalValue;
  bool FIsCustomText = false;
  bool FIsCustomTextAction = false;
  TcxSpinEditPressedState FPressedState = epsNone;
  TcxTimer* FTimer = nullptr;
};

using TcxSpinEditBase = TcxTypedEdit<TcxCustomSpinEdit, TcxSpinEditProperties>;
class TcxSpinEdit : public TcxSpinEditBase {
  NV_CLASS(TcxSpinEdit, TcxSpinEditBase)
 public:
  static void Published(TPropertyTable& P);

 private:
  // The published face of Value: a form stores the number.
  double StoredValue() { return Value().AsDouble(); }
  void SetStoredValue(double V) { SetValue(Variant(V)); }
  bool IsValueStored();
};

// ---------------------------------------------------------------------------
// The filter adapter of spin edits.

class TcxFilterSpinEditHelper : public TcxFilterMaskEditHelper {
  NV_CLASS(TcxFilterSpinEditHelper, TcxFilterMaskEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    bool EditPropertiesHasButtons() const override { return true; }
    TcxCustomEditClass GetFilterEditClass() const override;
    TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                          TClass AValueTypeClass,
                                                          bool AExtendedSet = false) const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};

extern const TdxModule cxSpinEditModule;
