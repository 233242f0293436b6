// The single-line text edit: the control over an inner platform edit, its
// incremental search and selection, and the module's registrations.
// GUI thread only.
#pragma once

#include "cxFilterEditHelpers.h"
#include "cxInnerTextEdit.h"
#include "cxTextEditLookupData.h"
#include "cxTextEditProperties.h"
#include "cxTextEditViewInfo.h"
#include "cxTypedEdit.h"

using TcxCustomTextEditBase = TcxTypedEdit<TcxCustomEdit, TcxCustomTextEditProperties>;
class TcxCustomTextEdit : public TcxCustomTextEditBase, public IcxFormatControllerListener {
  NV_CLASS(TcxCustomTextEdit, TcxCustomTextEditBase)
  NV_MESSAGES(TcxCustomTextEdit)
 public:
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
  // The published control properties of the text editors; T is the published class.
  template <class T>
  static void PublishControl(TPropertyTable& P) {
    P.Property(u"BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).SetDefault(1);
    P.Property(u"Properties", &T::Properties, &T::SetProperties);
    P.Property(u"Style", &T::Style, &T::SetStyle);
    P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
    P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
    P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
    P.Property(u"Text", &T::Text, &T::SetText);
    P.Property(u"TextHint", &T::TextHint, &T::SetTextHint);
    P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
  }
  void WndProc(TMessage& Message) override;
  void DestroyWnd() override;
  void DefaultHandler(TMessage& Message) override;
  void DoExit() override;
  void KeyPress(Char& Key) override;
  void WMClear(TMessage& Message);
  void WMCommand(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMSetText(TMessage& Message);

  // The lookup takes its items as they are: the list's rows follow them,
  // the text finds its item and the list shows the list position.
  void TakeLookupItems();
  // A change the lookup items told themselves (nothing else of the
  // properties changed): the lookup takes it now (and a list style's text),
  // and the view follows before the edit's next message, once for a run of
  // such changes, where the text or the current item may show otherwise.
  // False when the whole change of the properties must run.
  bool TakeLookupItemsChange();
  // The view worked out again after lookup items changed one by one.
  virtual void RefreshForLookupItemChanges();
  void ApplyKeptRefresh();

  // Incremental search: fills the text from the first matching item.
  bool FillFromList(String& AText);
  bool CanContinueIncrementalSearch();
  // A search that can find nothing and move no item: the lookup list is
  // empty with no current item, and the inner edit shows the text itself
  // (the drawn value is not seen).
  bool IsSearchIdle();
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
  bool FRefreshKept = false;
};

using TcxTextEditBase = TcxTypedEdit<TcxCustomTextEdit, TcxTextEditProperties>;
class TcxTextEdit : public TcxTextEditBase {
  NV_CLASS(TcxTextEdit, TcxTextEditBase)
 public:
  bool SupportsSpelling() override { return IsTextInputMode(); }
  static void Published(TPropertyTable& P);
};


extern const TdxModule cxTextEditModule;
