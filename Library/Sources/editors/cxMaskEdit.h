// The masked edit: the text edit with an input mask. The properties choose
// the kind of mask (standard or regular expression) and hold its text; the
// control routes caret keys, typed characters, deletions, pastes, clicks and
// selection changes through a mask mode (cxMaskEditModes.h) that decides what
// the text becomes. With an empty mask every override falls back to the text
// edit. GUI thread only.
#pragma once

#include "cxMaskEditModes.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

using TcxEditMask = String;

class TcxCustomMaskEdit;

// ---------------------------------------------------------------------------
// Properties.

class TcxCustomMaskEditProperties : public TcxCustomTextEditProperties {
  NV_CLASS(TcxCustomMaskEditProperties, TcxCustomTextEditProperties)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetContainerClass() const override;
  };

  void Create(TPersistent* AOwner) override;
  void Destroy() override;

  // New virtual operation.
  virtual TcxMaskEditCustomModeClass GetModeClass(TcxEditMaskKind AMaskKind);

  // Overrides.
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  void DoChanged() override;
  void DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                            TcxCustomEdit* AEdit) override;
  bool IsEditValueValid(Variant& EditValue, bool AEditFocused) override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  TcxEditDisplayFormatOptions GetDisplayFormatOptions() override;
  bool UseLookupData() override;
  void MaxLengthChanged() override;
  void SetCharCase(TEditCharCase Value) override;

  // A mask of nothing but blanks counts as none.
  static bool EmptyMask(const String& AMask) { return cxIsEmptyEditMask(AMask); }
  bool IsMasked() { return !EmptyMask(EditMask()); }
  // A mode of MaskKind without an editor, the effective mask compiled; nil
  // without a mask. The caller owns it.
  TcxMaskEditCustomMode* CreateMode();
  // What the modes read of these properties.
  IcxMaskEditModeProperties* ModeProperties() { return &FModeProperties; }

  bool AlwaysShowBlanksAndLiterals() const { return FAlwaysShowBlanksAndLiterals; }
  void SetAlwaysShowBlanksAndLiterals(bool Value);
  bool CaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool Value);
  // The effective mask: a standard kind without a mask of its own takes the
  // default-values provider's.
  TcxEditMask EditMask();
  // Raises the mode's compile error before anything is stored.
  void SetEditMask(const TcxEditMask& Value);
  const String& EmptyString() const { return FEmptyString; }
  void SetEmptyString(const String& Value) { FEmptyString = Value; }
  bool IgnoreMaskBlank() const { return FIgnoreMaskBlank; }
  void SetIgnoreMaskBlank(bool Value) { FIgnoreMaskBlank = Value; }
  TcxEditMaskKind MaskKind() const { return FMaskKind; }
  void SetMaskKind(TcxEditMaskKind Value);

 protected:
  // The published set of the masked editors' properties; the button edit
  // leaves AlwaysShowBlanksAndLiterals out.
  static void PublishMask(TPropertyTable& P, bool AAlwaysShowBlanksAndLiterals);
  const TcxEditMask& StoredEditMask() const { return FEditMask; }

 private:
  class TModeProperties : public IcxMaskEditModeProperties {
   public:
    explicit TModeProperties(TcxCustomMaskEditProperties* AOwner) : FOwner(AOwner) {}
    bool BeepOnError() const override { return FOwner->BeepOnError(); }
    bool CaseInsensitive() const override { return FOwner->CaseInsensitive(); }
    TEditCharCase CharCase() const override { return FOwner->CharCase(); }
    bool IgnoreMaskBlank() const override { return FOwner->IgnoreMaskBlank(); }
    void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override {
      FOwner->PrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
    }

   private:
    TcxCustomMaskEditProperties* FOwner;
  };
  friend class TcxCustomMaskEdit;

  bool FAlwaysShowBlanksAndLiterals = false;
  bool FCaseInsensitive = true;
  TcxEditMask FEditMask;
  String FEmptyString;
  bool FIgnoreMaskBlank = false;
  TcxEditMaskKind FMaskKind = emkStandard;
  bool FMaxLengthSetting = false;
  TcxMaskEditCustomMode* FTempMode = nullptr;
  TModeProperties FModeProperties{this};
};

class TcxMaskEditProperties : public TcxCustomMaskEditProperties {
  NV_CLASS(TcxMaskEditProperties, TcxCustomMaskEditProperties)
 public:
  static void Published(TPropertyTable& P) { PublishMask(P, true); }
};

// ---------------------------------------------------------------------------
// The control.

using TcxCustomMaskEditBase = TcxTypedEdit<TcxCustomTextEdit, TcxCustomMaskEditProperties>;
class TcxCustomMaskEdit : public TcxCustomMaskEditBase {
  NV_CLASS(TcxCustomMaskEdit, TcxCustomMaskEditBase)
 public:
  void Destroy() override;

  // New virtual operations, in slot order.
  virtual bool CanSynchronizeModeText() { return true; }
  // May refuse a character at the 1-based position APos, or zero it (which beeps).
  virtual bool IsCharValidForPos(Char&, Integer) { return true; }
  virtual void UpdateTextFormatting() { InternalSetDisplayValue(Variant(Text())); }

  // Overrides.
  void Initialize() override;
  void Loaded() override;
  bool IsTextInputMode() override;
  String InternalGetText() override;
  bool InternalSetText(const String& Value) override;
  void InternalSetDisplayValue(const Variant& Value) override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool AEditFocused) override;
  void ChangeHandler(TObject* Sender) override;
  void SynchronizeDisplayValue() override;
  void UndoPerformed() override;
  void SelChange(TObject* Sender) override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void SetSelText(const String& Value) override;
  bool CanChangeSelText(const String& Value, String& ANewText, Integer& ANewSelStart) override;
  void LockInnerEditRepainting() override;
  void UnlockInnerEditRepainting() override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(Char& Key) override;
  void PropertiesChanged(TObject* Sender) override;

  TcxMaskEditCustomMode* Mode() const { return FMode; }
  // The inner edit's value as text; setting it formats it through the mode.
  String EditText();
  void SetEditText(const String& Value);
  bool IsCursorBegin() { return FMode->IsCursorBegin(); }
  bool IsCursorEnd() { return FMode->IsCursorEnd(); }
  // The selection set without the mode hearing of it.
  void DirectSetSelStart(Integer Value);
  void DirectSetSelLength(Integer Value);
  // A key the inner edit performs at once; no user key events fire.
  void SendMyKeyDown(Word Key, TShiftState Shift);
  void SendMyKeyPress(Char Key);
  bool ShiftOn() const { return FShiftOn; }

 protected:
  void DblClick() override;
  void DoEnter() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

  String InternalGetEmptyString();
  // The mode tells the new text.
  void InternalSetValue(const String& AText);
  bool IsMasked() { return FMode && ActiveProperties()->IsMasked(); }

 private:
  // The editor as its mode sees it.
  class TModeEditor : public IcxMaskEditModeEditor {
   public:
    explicit TModeEditor(TcxCustomMaskEdit* AEdit) : E(AEdit) {}
    IcxMaskEditModeProperties* ModeProperties() override { return E->ActiveProperties()->ModeProperties(); }
    bool PropertiesChangeLocked() const override { return E->PropertiesChangeLocked(); }
    bool HandleAllocated() const override { return E->HandleAllocated(); }
    bool IsMasked() const override { return E->IsMasked(); }
    bool Focused() const override { return E->Focused(); }
    bool ModifiedAfterEnter() const override { return E->ModifiedAfterEnter(); }
    Variant EditValue() const override { return E->EditValue(); }
    String InnerEditText() const override { return E->GetDisplayValue(); }
    Integer SelStart() const override { return E->SelStart(); }
    Integer SelLength() const override { return E->SelLength(); }
    Integer GetCursorPos() const override { return E->GetCursorPos(); }
    void DirectSetSelStart(Integer AValue) override { E->DirectSetSelStart(AValue); }
    void DirectSetSelLength(Integer AValue) override { E->DirectSetSelLength(AValue); }
    void SetInternalDisplayValue(const String& AValue) override { E->SetInternalDisplayValue(Variant(AValue)); }
    void SetInternalEditValue(const String& AValue) override { E->SetInternalEditValue(Variant(AValue)); }
    bool ShiftOn() const override { return E->FShiftOn; }
    void SetShiftOn(bool AValue) override { E->FShiftOn = AValue; }
    void SendMyKeyDown(Word AKey, TShiftState AShift) override { E->SendMyKeyDown(AKey, AShift); }
    void SendMyKeyPress(Char AKey) override { E->SendMyKeyPress(AKey); }
    bool IsCharValidForPos(Char& AChar, Integer APos) override { return E->IsCharValidForPos(AChar, APos); }
    void LockChangeEvents(bool ALock) override { E->LockChangeEvents(ALock); }
    void Beep() override;

   private:
    TcxCustomMaskEdit* E;
  };

  // Installs a mode of AKind bound to this editor.
  void RecreateMode(TcxEditMaskKind AKind);
  bool IsStandardMode() const { return FMode->GetMaskKind() == emkStandard; }
  // The displayed form of a text: formatted while focused, for the regular
  // expressions, or when blanks and literals always show; else the value text.
  String ModeDisplayText(const String& AText);

  bool FInternalTextSelection = false;
  TcxMaskEditCustomMode* FMode = nullptr;
  bool FMyMessage = false;
  bool FShiftOn = false;
  String FText;
  // The echo mode the mode was last synchronised with.
  TcxEditEchoMode FModeEchoMode = eemNormal;
  TModeEditor FModeEditor{this};
};

using TcxMaskEditBase = TcxTypedEdit<TcxCustomMaskEdit, TcxMaskEditProperties>;
class TcxMaskEdit : public TcxMaskEditBase {
  NV_CLASS(TcxMaskEdit, TcxMaskEditBase)
 public:
  bool SupportsSpelling() override { return IsTextInputMode(); }
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// The filter adapter of masked edits.

class TcxFilterMaskEditHelper : public TcxFilterTextEditHelper {
  NV_CLASS(TcxFilterMaskEditHelper, TcxFilterTextEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditClass GetFilterEditClass() const override;
    TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                          TClass AValueTypeClass,
                                                          bool AExtendedSet = false) const override;
    void InitializeProperties(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* AEditProperties,
                              bool AHasButtons) const override;
  };
};

extern const TdxModule cxMaskEditModule;
