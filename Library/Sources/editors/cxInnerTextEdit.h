// The platform edit inside a text edit, its interface and the helper that
// exposes it to the container. GUI thread only.
#pragma once

#include "cxTextEditProperties.h"

// Lets a text edit container drive a single-line platform edit through interfaces, without
// depending on the control's own type. The edit creates one helper, hands it out through GetHelper
// and frees it when destroyed; calls on the helper work on that edit. In the other direction the
// edit passes keyboard, mouse, focus and drag events to the container, which it finds through its
// owner. Both sides share FInternalUpdating, which is cleared when a key arrives and set when the
// key was consumed. SaveTextEditState and CheckTextEditState bracket an action to learn whether it
// changed the edit.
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
  // Index of the character at the left edge of the client area; the helper returns 0 without a
  // window.
  virtual Integer GetFirstVisibleCharIndex() = 0;
  virtual bool GetHideSelection() = 0;
  virtual Char GetImeLastChar() = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual TImeName GetImeName() = 0;
  // True after a key that was consumed before the platform edit could act on it; the next key
  // message clears it.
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

// Adapter that implements the interfaces on behalf of one edit. Apart from the selection saved
// during IME input it keeps no state, so values are read from the edit at each call. It must not
// be used after the edit is gone, because FEdit is not cleared.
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
  // Answers for a single-line edit; a helper for a multi-line one has to override it.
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
  // False when the edit has no text edit container. It is not part of the interfaces, so callers
  // need the helper's own type.
  bool GetIsInplace();

  TcxCustomInnerTextEdit* Edit() const { return FEdit; }

 private:
  // WMImeChar and WMChar of the edit access the saved selection directly.
  friend class TcxCustomInnerTextEdit;
  // Points back to the edit that owns this helper; never freed here.
  TcxCustomInnerTextEdit* FEdit = nullptr;
  // This field and FSelStart hold the selection from before the first pending IME character. They
  // count only while the edit's FImeCharCount is above 0; otherwise the live selection is used.
  Integer FSelLength = 0;
  Integer FSelStart = 0;
};

// What SaveTextEditState recorded, for CheckTextEditState.
struct TcxCustomInnerTextEditPrevState {
  // False means that PrevText holds nothing usable and only the selection is compared.
  bool IsTextSaved = false;
  String PrevText;
  Integer PrevSelLength = 0;
  Integer PrevSelStart = 0;
};
// Call it before the action to be watched. Passing false for ASaveText limits the later check to
// the selection.
void SaveTextEditState(IcxInnerTextEdit* AInnerEdit, bool ASaveText, TcxCustomInnerTextEditPrevState& AState);
// True when the text (ignoring case) or the selection changed, or no window.
bool CheckTextEditState(IcxInnerTextEdit* AInnerEdit, const TcxCustomInnerTextEditPrevState& AState);

// Platform edit meant to be owned by a TcxCustomTextEdit. Input goes through the container, which
// may change or consume it. With another owner Container() is null and the handlers fall back on
// the base behaviour or do nothing.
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

  // Has no effect during Create or while the helper's LockBounds holds a lock; the ignored bounds
  // are not remembered.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // The container's answer replaces the edit's own; the base is asked only without a container.
  bool CanFocus() override;
  void Click() override;
  void DblClick() override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  bool UpdateAction(TBasicAction* Action) override;
  bool ExecuteAction(TBasicAction* Action) override;

  // New virtual operation.
  virtual void AdjustMargins();

  // Looks up the owner with a cast at each call and returns null if it is not a text edit, so test
  // the result before use.
  TcxCustomTextEdit* Container() const;
  // Null until Create has finished its base part, and again once Destroy has begun.
  TcxCustomInnerTextEditHelper* Helper() const { return FHelper; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TcxEditEchoMode EchoMode() const { return FEchoMode; }
  void SetEchoMode(TcxEditEchoMode Value);
  bool UseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool InternalUpdating() const { return FInternalUpdating; }
  void SetInternalUpdating(bool Value) { FInternalUpdating = Value; }
  // The stored character, which may differ from what the window shows: CreateHandle picks that one
  // from the container's properties.
  Char InnerPasswordChar() const { return FPasswordChar; }
  Integer ImeCharCount() const { return FImeCharCount; }
  // The character index at the caret.
  Integer GetCursorPos();
  // The alignment the platform edit is created with.
  TAlignment GetRealAlignment();

  // Raised by EM_SETSEL only.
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
  // Reports the wheel as not handled, so this edit doesn't consume it.
  bool DoMouseWheel(TShiftState, Integer, TPoint) override { return false; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Left empty on purpose of the pairing: only leaving refreshes the container, through
  // MouseLeave.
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
  // The helper reads the private fields and calls the protected Change.
  friend class TcxCustomInnerTextEditHelper;
  // Paints the text at the display alignment while unfocused.
  bool NeedsOwnPaint();
  void PaintOwnText(HDC ADC);

  // Used to detect changes and to decide on recreation; the window style itself follows the
  // alignment in the container's properties.
  TAlignment FAlignment = taLeftJustify;
  // CreateParams reads the mode from the container's properties, while PaintOwnText masks the text
  // if either that or this field says password.
  TcxEditEchoMode FEchoMode = eemNormal;
  TcxCustomInnerTextEditHelper* FHelper = nullptr;
  // Number of WM_CHAR messages still expected from IME input: WMImeChar adds 1 or 2, WMChar takes
  // off 1 each time. Stays 0 in a Unicode window.
  Integer FImeCharCount = 0;
  // Low byte of the latest double-byte character; not reset when the count falls back to 0.
  Char FImeLastChar = 0;
  bool FInternalUpdating = false;
  bool FIsCreating = false;
  // Nesting depth of the helper's LockBounds; any value above 0 blocks SetBounds.
  Integer FLockBoundsCount = 0;
  Char FPasswordChar = 0;
  // When set, the window is left-aligned at run time and another display alignment is painted by
  // PaintOwnText while the edit is unfocused.
  bool FUseLeftAlignmentOnEditing = true;
};
