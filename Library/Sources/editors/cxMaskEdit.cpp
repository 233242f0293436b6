/*
 * Puts a mask between the user and a text editor: the properties hold the mask, its kind and case
 * rules, and a mode object compiled from them decides what each key, paste or click may do. The
 * control owns one live mode, hands it keys and selection moves before the platform acts on them,
 * and keeps FText as the mode's reading of the displayed text. The properties build separate
 * short-lived or cached modes to format and validate values without a control. PropertiesChanged
 * brings the live mode in line by comparing it with the properties. Without a mask, work mostly
 * passes to the inherited text editor.
 */
#include "cxMaskEdit.h"

#include "Clipbrd.h"
#include "cxDataStorage.h"
#include "cxEditConsts.h"
#include "cxEditUtils.h"
#include "cxVariants.h"

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditClass TcxCustomMaskEditProperties::TMeta::GetContainerClass() const { return ClassOf<TcxMaskEdit>(); }

void TcxCustomMaskEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  // The setters below call Changed, so they run inside one update.
  BeginUpdate();
  TFinally End([&] { EndUpdate(false); });
  SetMaskKind(emkStandard);
  FAlwaysShowBlanksAndLiterals = false;
  SetValidateOnEnter(true);
  SetCaseInsensitive(true);
}

void TcxCustomMaskEditProperties::Destroy() {
  FreeAndNil(FTempMode);
  inherited::Destroy();
}

TcxMaskEditCustomModeClass TcxCustomMaskEditProperties::GetModeClass(TcxEditMaskKind AMaskKind) {
  switch (AMaskKind) {
    case emkStandard:
      return ClassOf<TcxMaskEditStandardMode>();
    case emkRegExpr:
      return ClassOf<TcxMaskEditRegExprMode>();
    default:
      return ClassOf<TcxMaskEditRegExprExMode>();
  }
}

// The mask in force, which may differ from the stored one: a blank mask of the standard kind gives
// way to the provider's default. The regular expression kinds return what is stored, even when it
// is empty.
TcxEditMask TcxCustomMaskEditProperties::EditMask() {
  if (FMaskKind == emkStandard && EmptyMask(FEditMask))
    return IDefaultValuesProvider() ? IDefaultValuesProvider()->DefaultEditMask() : String();
  return FEditMask;
}

void TcxCustomMaskEditProperties::SetEditMask(const TcxEditMask& Value) {
  // A value equal to the mask in force, such as the provider's default now set explicitly, is
  // stored without a notification because nothing effective changes.
  if (Value == EditMask()) {
    FEditMask = Value;
    return;
  }
  {
    // Compiled in a throwaway mode first, so that an exception from Compile leaves FEditMask as it
    // was.
    TOwned<TcxMaskEditCustomMode> M(GetModeClass(FMaskKind).Create(nullptr, ModeProperties()));
    M->Compile(Value);
  }
  FEditMask = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetMaskKind(TcxEditMaskKind Value) {
  if (FMaskKind == Value) return;
  FMaskKind = Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetCaseInsensitive(bool Value) {
  // A forced upper or lower case implies case insensitivity, so false is ignored until CharCase is
  // ecNormal again.
  FCaseInsensitive = CharCase() != ecNormal ? true : Value;
  Changed();
}

void TcxCustomMaskEditProperties::SetCharCase(TEditCharCase Value) {
  // Set before the inherited setter, so that anything it notifies already sees the new flag. Going
  // back to ecNormal leaves the flag true.
  if (Value == ecUpperCase || Value == ecLowerCase) FCaseInsensitive = true;
  inherited::SetCharCase(Value);
}

void TcxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool Value) {
  if (FAlwaysShowBlanksAndLiterals == Value) return;
  FAlwaysShowBlanksAndLiterals = Value;
  Changed();
}

// Returns a compiled mode that the caller owns, or null for an empty mask. TOwned frees the mode
// if Compile throws.
TcxMaskEditCustomMode* TcxCustomMaskEditProperties::CreateMode() {
  const TcxEditMask Mask = EditMask();
  if (EmptyMask(Mask)) return nullptr;
  TOwned<TcxMaskEditCustomMode> M(GetModeClass(FMaskKind).Create(nullptr, ModeProperties()));
  M->Compile(Mask);
  return M.release();
}

void TcxCustomMaskEditProperties::DoChanged() {
  // The cached mode is compared by kind and mask alone when it is reused, so a change of any other
  // setting has to discard it here.
  FreeAndNil(FTempMode);
  inherited::DoChanged();
}

void TcxCustomMaskEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* P = dynamic_cast<TcxCustomMaskEditProperties*>(AProperties);
  if (!P) return;
  // The kind goes first because SetEditMask compiles in the kind in force. The mask read from P is
  // the effective one, so a default from its provider arrives here as a stored mask.
  SetMaskKind(P->MaskKind());
  SetEditMask(P->EditMask());
  SetCaseInsensitive(P->CaseInsensitive());
  FIgnoreMaskBlank = P->FIgnoreMaskBlank;
  SetAlwaysShowBlanksAndLiterals(P->AlwaysShowBlanksAndLiterals());
}

// Formats a value without a control. An unfocused editor whose provider defines a display format
// leaves the work to the inherited method; otherwise the cached mode does it, with null and empty
// values taken as an empty string.
void TcxCustomMaskEditProperties::DoPrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue,
                                                        bool AEditFocused) {
  IcxEditDefaultValuesProvider* Provider = IDefaultValuesProvider();
  if (!IsMasked() || (!AEditFocused && Provider && Provider->IsDisplayFormatDefined(true))) {
    inherited::DoPrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
    return;
  }
  const String Text = VarIsNull(AEditValue) || VarIsEmpty(AEditValue) ? String() : VarToStr(AEditValue);
  // The mask may come from the provider and so can differ without DoChanged having run; hence the
  // comparison on each call. CreateMode gives null for an empty mask, so the uses below rely on
  // the IsMasked test above.
  if (!FTempMode || FTempMode->GetMaskKind() != FMaskKind || FTempMode->EditMask() != EditMask()) {
    FreeAndNil(FTempMode);
    FTempMode = CreateMode();
  }
  // An unfocused standard mask gets the mode's updated text unless blanks and literals are to stay
  // visible. ModeDisplayText makes the same choice for the live control.
  if (AEditFocused || FTempMode->GetMaskKind() != emkStandard || FAlwaysShowBlanksAndLiterals)
    DisplayValue = FTempMode->GetFormattedText(Text, false);
  else
    DisplayValue = FTempMode->GetUpdatedText(Text, false);
}

// Checks the text against the whole mask unless an error is already set. The mode of a mask edit
// is used when there is one; otherwise a temporary mode lives until the end of the block. The
// inherited method runs in either case and receives the error found.
void TcxCustomMaskEditProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  if (!AError) {
    if (IsMasked()) {
      auto* E = dynamic_cast<TcxCustomMaskEdit*>(AEdit);
      TcxMaskEditCustomMode* Mode = E ? E->Mode() : nullptr;
      TOwned<TcxMaskEditCustomMode> Own;
      if (!Mode) {
        Own.reset(CreateMode());
        Mode = Own.get();
      }
      AError = !Mode->IsFullValidText(VarToStr(ADisplayValue));
      if (AError) AErrorText = cxGetResourceString(scxMaskEditInvalidEditValue);
    } else {
      AError = false;
    }
  }
  inherited::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

bool TcxCustomMaskEditProperties::IsEditValueValid(Variant& EditValue, bool AEditFocused) {
  // A masked value passes here whatever it holds; completeness is judged on the display text in
  // ValidateDisplayValue.
  return IsMasked() || inherited::IsEditValueValid(EditValue, AEditFocused);
}

TcxEditSupportedOperations TcxCustomMaskEditProperties::GetSupportedOperations() {
  TcxEditSupportedOperations R = inherited::GetSupportedOperations();
  if (!EditMask().empty()) R -= TcxEditSupportedOperations{esoEditingAutoHeight};
  return R;
}

TcxEditDisplayFormatOptions TcxCustomMaskEditProperties::GetDisplayFormatOptions() {
  return IsMasked() ? TcxEditDisplayFormatOptions{} : inherited::GetDisplayFormatOptions();
}

bool TcxCustomMaskEditProperties::UseLookupData() { return !IsMasked() && inherited::UseLookupData(); }

void TcxCustomMaskEditProperties::MaxLengthChanged() {
  if (!IsMasked()) {
    inherited::MaxLengthChanged();
    return;
  }
  // SetMaxLength below can lead back into this method, and the flag ends that recursion.
  if (FMaxLengthSetting) return;
  // A masked editor never has a maximum length.
  FMaxLengthSetting = true;
  TFinally Done([&] { FMaxLengthSetting = false; });
  BeginUpdate();
  // Declared after Done and therefore run before it: EndUpdate still finds the flag set, so a
  // notification it sends cannot start the reset again.
  TFinally End([&] { EndUpdate(); });
  SetMaxLength(0);
}

// Lets a descendant publish the mask properties with or without AlwaysShowBlanksAndLiterals. The
// defaults given for CaseInsensitive, MaskKind and ValidateOnEnter repeat what Create sets, and
// the two places must change together.
void TcxCustomMaskEditProperties::PublishMask(TPropertyTable& P, bool AAlwaysShowBlanksAndLiterals) {
  using T = TcxCustomMaskEditProperties;
  TcxTextEditProperties::Published(P);
  if (AAlwaysShowBlanksAndLiterals)
    P.Property(u"AlwaysShowBlanksAndLiterals", &T::AlwaysShowBlanksAndLiterals, &T::SetAlwaysShowBlanksAndLiterals)
        .SetDefault(0);
  P.Property(u"CaseInsensitive", &T::CaseInsensitive, &T::SetCaseInsensitive).SetDefault(1);
  // The kind before the mask: a mask is compiled in the kind in force.
  P.Property(u"MaskKind", &T::MaskKind, &T::SetMaskKind).SetDefault(emkStandard);
  // Read through StoredEditMask, not EditMask, so that a mask supplied by the provider is not
  // published as if it had been set here.
  P.Property(u"EditMask", &T::StoredEditMask, &T::SetEditMask);
  P.Property(u"IgnoreMaskBlank", &T::IgnoreMaskBlank, &T::SetIgnoreMaskBlank).SetDefault(0);
  P.Property(u"ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).SetDefault(1);
}

// ---------------------------------------------------------------------------
// The control

void TcxCustomMaskEdit::TModeEditor::Beep() { ::Beep(); }

void TcxCustomMaskEdit::Initialize() {
  inherited::Initialize();
  TcxCustomMaskEditProperties* P = ActiveProperties();
  // The control starts with a standard mode whatever the properties say; PropertiesChanged
  // replaces it when their kind differs.
  FMode = P->GetModeClass(emkStandard).Create(&FModeEditor, P->ModeProperties());
  FShiftOn = false;
  P->FEmptyString = InternalGetEmptyString();
}

void TcxCustomMaskEdit::Destroy() {
  // ChangeHandler, SelChange and PropertiesChanged test FMode for null, so they can still be
  // called once the mode is gone.
  FreeAndNil(FMode);
  inherited::Destroy();
}

// Leaves the new mode without a mask, so the caller must compile one. Resetting FModeEchoMode
// makes PropertiesChanged treat any other echo mode as a change.
void TcxCustomMaskEdit::RecreateMode(TcxEditMaskKind AKind) {
  FreeAndNil(FMode);
  TcxCustomMaskEditProperties* P = ActiveProperties();
  FMode = P->GetModeClass(AKind).Create(&FModeEditor, P->ModeProperties());
  FModeEchoMode = eemNormal;
}

String TcxCustomMaskEdit::InternalGetEmptyString() { return IsMasked() ? FMode->GetEmptyString() : String(); }

String TcxCustomMaskEdit::ModeDisplayText(const String& AText) {
  if (Focused() || !IsStandardMode() || ActiveProperties()->AlwaysShowBlanksAndLiterals())
    return FMode->GetFormattedText(AText, true);
  return FMode->GetUpdatedText(AText, true);
}

String TcxCustomMaskEdit::EditText() { return GetDisplayValue(); }

void TcxCustomMaskEdit::SetEditText(const String& Value) {
  const String T = ModeDisplayText(Value);
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetEditValue(Variant(T));
  // FText is derived from what the editor now displays, not from Value, because the mode or the
  // inner edit may have altered it on the way.
  FText = FMode->GetUpdatedText(GetDisplayValue(), true);
  InternalStoreEditValue(Variant(FText));
}

void TcxCustomMaskEdit::InternalSetValue(const String& AText) {
  // The mode follows the editor's text only while CanSynchronizeModeText allows it.
  if (IsMasked() && CanSynchronizeModeText()) FMode->SetText(AText);
}

String TcxCustomMaskEdit::InternalGetText() { return IsMasked() ? FText : inherited::InternalGetText(); }

bool TcxCustomMaskEdit::InternalSetText(const String& Value) {
  if (!IsMasked()) return inherited::InternalSetText(Value);
  SetInternalEditValue(Variant(Value));
  // A window-less inner edit reports no change: take its text here.
  FText = FMode->GetUpdatedText(GetDisplayValue(), true);
  InternalStoreEditValue(Variant(FText));
  return true;
}

void TcxCustomMaskEdit::InternalSetDisplayValue(const Variant& Value) {
  // While loading, the value goes through unformatted; Loaded formats it once the properties are
  // complete.
  if (!IsMasked() || IsLoading()) {
    inherited::InternalSetDisplayValue(Value);
    return;
  }
  inherited::InternalSetDisplayValue(Variant(ModeDisplayText(VarToStr(Value))));
  // The mode takes its text last, from the editor, so that both hold the same characters after the
  // inherited call.
  InternalSetValue(Text());
}

// Turns displayed text into the edit value. A focused editor, or one of a regular expression kind,
// uses the mode's updated text. So does an unfocused standard mask that shows its literals but
// does not save them; any other standard mask passes the displayed text to the inherited method.
void TcxCustomMaskEdit::PrepareEditValue(const Variant& ADisplayValue, Variant& EditValue, bool AEditFocused) {
  if (!IsMasked()) {
    inherited::PrepareEditValue(ADisplayValue, EditValue, AEditFocused);
    return;
  }
  const String D = VarToStr(ADisplayValue);
  if (AEditFocused || !IsStandardMode()) {
    EditValue = FMode->GetUpdatedText(D, true);
    return;
  }
  // The cast relies on the IsStandardMode test above.
  auto* S = static_cast<TcxMaskEditStandardMode*>(FMode);
  if (!S->Mask()->SaveLiteralCharacters() && ActiveProperties()->AlwaysShowBlanksAndLiterals())
    EditValue = FMode->GetUpdatedText(D, true);
  else
    inherited::PrepareEditValue(ADisplayValue, EditValue, AEditFocused);
}

void TcxCustomMaskEdit::ChangeHandler(TObject* Sender) {
  // Refreshed before the inherited handler so that a change event reading the text gets the new
  // one.
  if (FMode) FText = FMode->GetUpdatedText(GetDisplayValue(), true);
  inherited::ChangeHandler(Sender);
}

void TcxCustomMaskEdit::SynchronizeDisplayValue() {
  inherited::SynchronizeDisplayValue();
  if (IsMasked()) InternalSetValue(Text());
}

// An undo alters the inner text without passing through the mode, which would otherwise go on
// working from the text before it.
void TcxCustomMaskEdit::UndoPerformed() { InternalSetValue(Text()); }

void TcxCustomMaskEdit::Loaded() {
  inherited::Loaded();
  if (!IsMasked()) return;
  // Keeps the first formatting of a loaded text from being reported as a change.
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  UpdateTextFormatting();
}

bool TcxCustomMaskEdit::IsTextInputMode() {
  return !ActiveProperties()->IsMasked() && inherited::IsTextInputMode();
}

void TcxCustomMaskEdit::DoEnter() {
  if (IsMasked() && ActiveProperties()->AutoSelect()) FMode->GotoEnd();
  inherited::DoEnter();
}

void TcxCustomMaskEdit::DblClick() {
  if (IsMasked()) {
    FMode->GotoEnd();
    FMode->LMouseDown();
  }
  inherited::DblClick();
}

void TcxCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (IsMasked() && Button == mbLeft) FMode->LMouseDown();
  inherited::MouseDown(Button, Shift, X, Y);
}

void TcxCustomMaskEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (IsMasked() && Shift.Contains(ssLeft)) {
    // A drag extends the selection.
    const TcxScopedValue ShiftOnScope(FShiftOn, true);
    FMode->LMouseDown();
  }
  inherited::MouseMove(Shift, X, Y);
}

// LMouseDown is how the mode learns of a caret or selection move it did not make. Moves made
// through DirectSetSelStart and DirectSetSelLength raise FInternalTextSelection and are not
// reported back to it.
void TcxCustomMaskEdit::SelChange(TObject* Sender) {
  inherited::SelChange(Sender);
  if (!FInternalTextSelection && FMode) FMode->LMouseDown();
}

void TcxCustomMaskEdit::DirectSetSelStart(Integer Value) {
  FInternalTextSelection = true;
  TFinally Done([&] { FInternalTextSelection = false; });
  SetSelStart(Value);
}

void TcxCustomMaskEdit::DirectSetSelLength(Integer Value) {
  FInternalTextSelection = true;
  TFinally Done([&] { FInternalTextSelection = false; });
  SetSelLength(Value);
}

// The flag makes KeyDown, KeyPress and KeyUp drop the key, so the application's handlers do not
// see keys the control sends to itself. It holds for the length of this call, so the key has to be
// processed before SendKeyDown returns.
void TcxCustomMaskEdit::SendMyKeyDown(Word Key, TShiftState Shift) {
  const TcxScopedValue MyMessageScope(FMyMessage, true);
  SendKeyDown(this, Key, Shift);
}

void TcxCustomMaskEdit::SendMyKeyPress(Char Key) {
  const TcxScopedValue MyMessageScope(FMyMessage, true);
  SendKeyPress(this, Key);
}

void TcxCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!FMyMessage) inherited::KeyDown(Key, Shift);
}

void TcxCustomMaskEdit::KeyPress(Char& Key) {
  if (!FMyMessage) inherited::KeyPress(Key);
}

void TcxCustomMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (!FMyMessage) inherited::KeyUp(Key, Shift);
}

void TcxCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) {
    inherited::CutToClipboard();
    return;
  }
  // A focused editor that may not enter editing keeps its text, and nothing is copied either.
  if (Focused() && !DoEditing()) return;
  CopyToClipboard();
  // True from PressDelete means that the deletion is still to be carried out, and the backspace
  // sent to the editor does it.
  if (FMode->PressDelete()) SendMyKeyPress(Char(8));
}

void TcxCustomMaskEdit::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_TEXT) && !Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  if (!IsMasked()) {
    inherited::PasteFromClipboard();
    return;
  }
  const String T = Clipboard()->AsText();
  FMode->SetClipboardTextLength(Integer(T.size()));
  FMode->PrePasteFromClipboard();
  // The inherited method is called directly because this class's SetSelText would repeat the three
  // mode steps around it.
  inherited::SetSelText(T);
  FMode->AfterPasteFromClipboard();
}

void TcxCustomMaskEdit::SetSelText(const String& Value) {
  if (!IsMasked()) {
    inherited::SetSelText(Value);
    return;
  }
  // The same sequence as a paste: the mode needs the length before it prepares, and its closing
  // step must follow the insertion.
  FMode->SetClipboardTextLength(Integer(Value.size()));
  FMode->PrePasteFromClipboard();
  inherited::SetSelText(Value);
  FMode->AfterPasteFromClipboard();
}

bool TcxCustomMaskEdit::CanChangeSelText(const String& Value, String& ANewText, Integer& ANewSelStart) {
  // The mode may work out the new text and caret position itself; when it declines, the inherited
  // rule applies.
  if (IsMasked() && FMode->ProcessSelText(Value, ANewText, ANewSelStart)) return true;
  return inherited::CanChangeSelText(Value, ANewText, ANewSelStart);
}

void TcxCustomMaskEdit::LockInnerEditRepainting() {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (!I) return;
  if (!IsMasked()) {
    inherited::LockInnerEditRepainting();
    return;
  }
  SendMessageW(I->Handle(), WM_SETREDRAW, 0, 0);
}

void TcxCustomMaskEdit::UnlockInnerEditRepainting() {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (!I) return;
  if (!IsMasked()) {
    inherited::UnlockInnerEditRepainting();
    return;
  }
  SendMessageW(I->Handle(), WM_SETREDRAW, 1, 0);
  // Turning redraw back on does not repaint what changed meanwhile, so the whole inner edit is
  // invalidated.
  I->Invalidate();
}

// Offers the key to the mode before the platform. A Press method returning true leaves the key for
// the inherited handler to carry out; false means there is nothing left to do, and Key is set to
// 0.
void TcxCustomMaskEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  if (!IsMasked() || IsSpecialKey(Key, Shift)) {
    inherited::DoEditKeyDown(Key, Shift);
    return;
  }
  if (!ValidateKeyDown(Key, Shift)) {
    // Called before Key is cleared, so that it receives the key that was pressed.
    DoAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_TAB) {
    inherited::DoEditKeyDown(Key, Shift);
    return;
  }
  // Kept for the mode, whose caret moves extend the selection while Shift is down.
  FShiftOn = Shift.Contains(ssShift);
  const bool Ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      // In a single-line edit the platform moves the caret on these keys, which would bypass the
      // mode, so they go through only when there is a popup window.
      if (!HasPopupWindow()) {
        DoAfterKeyDown(Key, Shift);
        Key = 0;
      }
      break;
    case VK_LEFT:
      // With Ctrl the caret goes to the start instead of moving by words: Home is sent to the
      // editor, and the mode is then told of it.
      if (Ctrl) {
        SendMyKeyDown(VK_HOME, Shift);
        if (!FMode->PressHome()) Key = 0;
      } else {
        // Read before PressLeft, which may move the caret. DoAfterKeyDown is for a key pressed
        // when the caret already stood at the edge, not for one that has just brought it there.
        const bool AtBegin = IsCursorBegin();
        if (!FMode->PressLeft()) {
          if (AtBegin) DoAfterKeyDown(Key, Shift);
          Key = 0;
        }
      }
      break;
    case VK_RIGHT:
      if (Ctrl) {
        SendMyKeyDown(VK_END, Shift);
        if (!FMode->PressEnd()) Key = 0;
      } else {
        const bool AtEnd = IsCursorEnd();
        if (!FMode->PressRight()) {
          if (AtEnd) DoAfterKeyDown(Key, Shift);
          Key = 0;
        }
      }
      break;
    case VK_DELETE:
      // Shift+Delete cuts a real selection and otherwise works as a backspace. A selection length
      // of 1 is cut in the regular expression kinds, but in the standard mode it is just the caret
      // and goes to PressBackSpace.
      if (Shift.Contains(ssShift)) {
        // The standard mode shows its caret as a one-character selection.
        if (SelLength() > (IsStandardMode() ? 1 : 0)) {
          // The platform's own cut would take mask positions with it.
          CutToClipboard();
          Key = 0;
        } else if (!FMode->PressBackSpace()) {
          Key = 0;
        }
      } else if (!FMode->PressDelete()) {
        Key = 0;
      }
      break;
    case VK_HOME:
      if (!FMode->PressHome()) Key = 0;
      break;
    case VK_END:
      if (!FMode->PressEnd()) Key = 0;
      break;
    default:
      break;
  }
  if (Key != 0) inherited::DoEditKeyDown(Key, Shift);
}

void TcxCustomMaskEdit::DoEditKeyPress(Char& Key) {
  if (!IsMasked()) {
    inherited::DoEditKeyPress(Key);
    return;
  }
  if (Key == u'\t' || Key == 27) {
    Key = 0;
    return;
  }
  if (!ValidateKeyPress(Key)) {
    Key = 0;
    return;
  }
  // Left in Key untouched and without asking the mode, since it is no part of the text.
  if (Key == u'\r') return;
  // These characters go to the inherited handler; PressSymbol would treat them as input for the
  // mask.
  if (Key == 1 || Key == 3 || Key == 22 || Key == 24) {
    inherited::DoEditKeyPress(Key);
    return;
  }
  if (Key == u'\b') {
    if (!FMode->PressBackSpace()) Key = 0;
    return;
  }
  // A character the mode accepts stays in Key for the editor to insert; one it refuses or has
  // placed itself is dropped.
  if (!FMode->PressSymbol(Key)) Key = 0;
}

// Compares the live mode, which still holds the previous settings, with the properties, and
// recompiles or replaces it as needed. The order matters: kind, then mask, then case, then the
// inherited update, and last the selection and FText, which depend on what that update displays.
void TcxCustomMaskEdit::PropertiesChanged(TObject* Sender) {
  if (!FMode) {
    inherited::PropertiesChanged(Sender);
    return;
  }
  TcxCustomMaskEditProperties* P = ActiveProperties();
  bool MaskChanged = false, KindChanged = false, CaseChanged = false;
  Integer SavedSelStart = 0, SavedSelLength = 0;
  {
    // This block writes to the properties itself, and the lock keeps those writes from starting
    // another round of changes.
    const TcxScopedLock UpdateLock(P, &TcxCustomEditProperties::LockUpdate);
    // Taken before a change of kind can clear the stored mask, so the requested mask can be
    // restored further down.
    const TcxEditMask Mask = P->EditMask();
    MaskChanged = FMode->EditMask() != Mask || P->FormatChanging();
    KindChanged = FMode->GetMaskKind() != P->MaskKind();
    CaseChanged = P->CharCase() != FMode->CharCase();
    bool MaskCleared = false;
    if (KindChanged) {
      // A mask of one kind means nothing in the other.
      const bool Crossing = (FMode->GetMaskKind() == emkStandard) != (P->MaskKind() == emkStandard);
      // Switching from standard to emkRegExpr with the mask untouched leaves MaskChanged false,
      // and the mask stays cleared unless the format is changing. Between the two regular
      // expression kinds it is kept. A caller who wants both must set the kind first, or set both
      // inside one update.
      if (Crossing) {
        P->FEditMask.clear();
        MaskCleared = true;
      }
      RecreateMode(P->MaskKind());
      const TcxEditMask M = P->EditMask();
      FMode->Compile(M);
      if (!P->EmptyMask(M)) FMode->SynchronizeEditValue();
      P->FEmptyString = InternalGetEmptyString();
    }
    if (MaskChanged) {
      if (IsMasked()) P->AssignedValues()->SetMaxLength(false);
      FMode->Compile(Mask);
      // A kind and a mask changed together keep the new mask.
      if (MaskCleared) P->FEditMask = Mask;
      if (!P->EmptyMask(Mask)) {
        FMode->SynchronizeEditValue();
      } else if (IsStandardMode() && HandleAllocated() && SelLength() == 1) {
        DirectSetSelStart(SelStart());
      }
      P->FEmptyString = InternalGetEmptyString();
    }
    if (CaseChanged) {
      if (P->CharCase() == ecNormal) {
        if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetCharCase(ecNormal);
        FMode->SynchronizeEditValue();
      }
      FMode->SetCharCase(P->CharCase());
    }
    if (P->EchoMode() != FModeEchoMode && HandleAllocated()) {
      // Saved here because the inherited call applies the new echo mode and may disturb the
      // selection; it is put back afterwards without the mode being told.
      SavedSelStart = SelStart();
      SavedSelLength = SelLength();
    }
    Variant V;
    // While property changes are locked the value is not read and the mode is updated regardless;
    // otherwise a null value leaves it alone.
    if (!PropertiesChangeLocked()) V = EditValue();
    if (IsMasked() && (PropertiesChangeLocked() || !VarIsNull(V))) FMode->UpdateEditValue();
  }
  // Done on every pass, since case insensitivity is not among the settings compared above.
  if (auto* R = dynamic_cast<TcxMaskEditRegExprMode*>(FMode)) R->SetRegExprCaseInsensitive();
  inherited::PropertiesChanged(Sender);
  if (P->EchoMode() != FModeEchoMode) {
    if (HandleAllocated()) {
      DirectSetSelStart(SavedSelStart);
      DirectSetSelLength(SavedSelLength);
    }
    FModeEchoMode = P->EchoMode();
  }
  // Computed after the inherited call, when the display value already reflects the new mask, kind
  // or case.
  if (MaskChanged || KindChanged || CaseChanged) FText = FMode->GetUpdatedText(GetDisplayValue(), true);
}

void TcxMaskEdit::Published(TPropertyTable& P) { PublishControl<TcxMaskEdit>(P); }

// ---------------------------------------------------------------------------
// Filter adapter

TcxCustomEditClass TcxFilterMaskEditHelper::TMeta::GetFilterEditClass() const { return ClassOf<TcxMaskEdit>(); }

TcxFilterControlOperators TcxFilterMaskEditHelper::TMeta::GetSupportedFilterOperators(
    TcxCustomEditProperties* AProperties, TClass AValueTypeClass, bool AExtendedSet) const {
  TcxFilterControlOperators R{fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater, fcoGreaterEqual, fcoBlanks,
                              fcoNonBlanks};
  auto* P = dynamic_cast<TcxCustomMaskEditProperties*>(AProperties);
  // A missing value type counts as not a string; the cast runs only after InheritsFrom has
  // confirmed the type.
  const bool IsString = AValueTypeClass && AValueTypeClass->InheritsFrom(TcxValueType::StaticClass()) &&
                        static_cast<const TcxValueType::TMeta*>(AValueTypeClass)->IsString();
  // Like and not like need free text with wildcards, which a mask would refuse, so they are
  // offered for unmasked strings only.
  if ((!P || !P->IsMasked()) && IsString) R += TcxFilterControlOperators{fcoLike, fcoNotLike};
  if (AExtendedSet) R += TcxFilterControlOperators{fcoBetween, fcoNotBetween, fcoInList, fcoNotInList};
  return R;
}

void TcxFilterMaskEditHelper::TMeta::InitializeProperties(TcxCustomEditProperties* AProperties,
                                                          TcxCustomEditProperties* AEditProperties,
                                                          bool AHasButtons) const {
  inherited::TMeta::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* P = dynamic_cast<TcxCustomMaskEditProperties*>(AProperties);
  auto* Source = dynamic_cast<TcxCustomMaskEditProperties*>(AEditProperties);
  if (!P) return;
  // Both kinds are regular expressions, so the mask survives this switch when the control handles
  // it.
  if (Source && Source->MaskKind() == emkRegExpr) P->SetMaskKind(emkRegExprEx);
  P->SetAutoSelect(!P->IsMasked());
}

// ---------------------------------------------------------------------------
// Module

namespace {
Integer FRegistrationCount = 0;

void cxMaskEditInitialization() {
  // Only the first call registers; later ones just raise the count.
  if (FRegistrationCount++ > 0) return;
  RegisterClasses({TcxMaskEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxMaskEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryMaskItem));
  FilterEditsController()->Register(TcxMaskEditProperties::StaticClass(), TcxFilterMaskEditHelper::StaticClass());
}

void cxMaskEditFinalization() {
  // After two initializations the first call lowers the count to 1 and returns, and the second
  // reaches 0 and unregisters. A call with no initialization outstanding does nothing, so the
  // count cannot go below 0.
  if (FRegistrationCount == 0 || --FRegistrationCount > 0) return;
  // The controller may already be gone at shutdown, so its existence is tested before it is asked
  // for.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxMaskEditProperties::StaticClass(),
                                        TcxFilterMaskEditHelper::StaticClass());
}
}  // namespace

const TdxModule cxMaskEditModule = {u"cxMaskEdit", &cxMaskEditInitialization, &cxMaskEditFinalization};
