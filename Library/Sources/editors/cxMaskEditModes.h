// The mask modes: the objects through which a masked editor edits its text.
// The editor hands its mode every caret key, typed character, deletion, paste
// and click; the mode moves the caret, changes the text and answers whether
// the platform edit should still perform the key itself (True) or whether the
// mode has done all of it (False).
//
// The modes never see the control itself: they reach it through
// IcxMaskEditModeEditor and read its properties through
// IcxMaskEditModeProperties, so that the same logic runs natively against a
// model of the platform edit.
#pragma once

#include "cxRegExpr.h"
#include "cxStandardMask.h"

NV_ENUM(TcxEditMaskKind, emkStandard, emkRegExpr, emkRegExprEx)

NV_EXCEPTION(EcxMaskEditError, EcxEditError);

// The platform's virtual-key codes of the keys the modes send to their editor.
namespace cxMaskEditKey {
inline constexpr Word End = 0x23;
inline constexpr Word Home = 0x24;
inline constexpr Word Left = 0x25;
inline constexpr Word Right = 0x27;
inline constexpr Word Delete = 0x2E;
}  // namespace cxMaskEditKey

// A mask of nothing but blanks is no mask.
bool cxIsEmptyEditMask(const String& AMask);

// What a mode reads of its properties.
class IcxMaskEditModeProperties {
 public:
  virtual ~IcxMaskEditModeProperties() = default;
  virtual bool BeepOnError() const = 0;
  virtual bool CaseInsensitive() const = 0;
  virtual TEditCharCase CharCase() const = 0;
  virtual bool IgnoreMaskBlank() const = 0;
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) = 0;
};

// What a mode needs of its editor. Positions count in the text the platform
// edit shows; selection setters here never call back into the mode.
class IcxMaskEditModeEditor {
 public:
  virtual ~IcxMaskEditModeEditor() = default;
  // The active properties.
  virtual IcxMaskEditModeProperties* ModeProperties() = 0;
  virtual bool PropertiesChangeLocked() const = 0;
  virtual bool HandleAllocated() const = 0;
  virtual bool IsMasked() const = 0;
  virtual bool Focused() const = 0;
  virtual bool ModifiedAfterEnter() const = 0;
  virtual Variant EditValue() const = 0;

  // The platform edit's text, selection and caret (the active end of the selection).
  virtual String InnerEditText() const = 0;
  virtual Integer SelStart() const = 0;
  virtual Integer SelLength() const = 0;
  virtual Integer GetCursorPos() const = 0;
  virtual void DirectSetSelStart(Integer AValue) = 0;
  virtual void DirectSetSelLength(Integer AValue) = 0;
  // Puts a text into the platform edit, which then has its caret at the start.
  virtual void SetInternalDisplayValue(const String& AValue) = 0;
  virtual void SetInternalEditValue(const String& AValue) = 0;

  // Shift was held for the key being processed.
  virtual bool ShiftOn() const = 0;
  virtual void SetShiftOn(bool AValue) = 0;
  // Keys the platform edit performs at once, past the mode.
  virtual void SendMyKeyDown(Word AKey, TShiftState AShift) = 0;
  virtual void SendMyKeyPress(Char AKey) = 0;
  // May refuse a character at the 1-based position APos, or zero it.
  virtual bool IsCharValidForPos(Char& AChar, Integer APos) = 0;
  virtual void LockChangeEvents(bool ALock) = 0;
  virtual void Beep() = 0;
};

// ---------------------------------------------------------------------------
class TcxMaskEditCustomMode : public TObject {
  NV_CLASS(TcxMaskEditCustomMode, TObject)
 public:
  // AProperties is kept only without an editor: the mode then formats texts.
  virtual void Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties);

  virtual TcxEditMaskKind GetMaskKind() const { return emkStandard; }
  virtual bool ProcessSelText(const String& AText, String& ANewText, Integer& ANewSelStart);
  virtual void AfterPasteFromClipboard() = 0;
  virtual void Compile(const String& AMask) = 0;
  virtual String GetEmptyString() = 0;
  virtual String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) = 0;
  virtual void GotoEnd() = 0;
  virtual bool IsCursorBegin() = 0;
  virtual bool IsCursorEnd() = 0;
  virtual bool IsFullValidText(const String& AText) = 0;
  virtual void LMouseDown() = 0;
  virtual void PrePasteFromClipboard() = 0;
  virtual bool PressBackSpace() = 0;
  virtual bool PressDelete() = 0;
  virtual bool PressEnd() = 0;
  virtual bool PressHome() = 0;
  virtual bool PressLeft() = 0;
  virtual bool PressRight() = 0;
  virtual bool PressSymbol(Char& ASymbol) = 0;
  virtual void SetText(const String& AText) = 0;
  virtual void SynchronizeEditValue();
  virtual void UpdateEditValue() = 0;
  virtual String GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals = true) = 0;

  void BeepOnError();
  bool HasEdit() const { return FEdit && !FEdit->PropertiesChangeLocked(); }
  IcxMaskEditModeProperties* GetProperties() const { return FEdit ? FEdit->ModeProperties() : FProperties; }

  // Set by the editor before a paste or a SelText assignment.
  Integer ClipboardTextLength() const { return FClipboardTextLength; }
  void SetClipboardTextLength(Integer AValue) { FClipboardTextLength = AValue; }
  // The CharCase the editor last synchronised the mode with.
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue) { FCharCase = AValue; }
  const String& EditMask() const { return FEditMask; }
  IcxMaskEditModeEditor* Edit() const { return FEdit; }

 protected:
  TEditCharCase FCharCase = ecNormal;
  String FEditMask;
  IcxMaskEditModeProperties* FProperties = nullptr;
  Integer FClipboardTextLength = 0;
  IcxMaskEditModeEditor* FEdit = nullptr;
  bool FNeedUpdateEditValue = false;
};

using TcxMaskEditCustomModeClass = TClassRef<TcxMaskEditCustomMode>;

// ---------------------------------------------------------------------------
// One character per mask position; the caret shows as a one-character
// selection that the next typed character overwrites.
class TcxMaskEditStandardMode : public TcxMaskEditCustomMode {
  NV_CLASS(TcxMaskEditStandardMode, TcxMaskEditCustomMode)
 public:
  void Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) override;
  void Destroy() override;

  bool ProcessSelText(const String& AText, String& ANewText, Integer& ANewSelStart) override;
  void AfterPasteFromClipboard() override;
  void Compile(const String& AMask) override;
  String GetEmptyString() override;
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override {}
  bool IsCursorBegin() override;
  bool IsCursorEnd() override;
  bool IsFullValidText(const String& AText) override;
  void LMouseDown() override;
  void PrePasteFromClipboard() override;
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String& AText) override;
  void SynchronizeEditValue() override;
  void UpdateEditValue() override;
  String GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;

  virtual Char GetBlank(Integer APos) const;
  TcxStandardMask* Mask() const { return FMask; }

 private:
  bool IsLiteral(Integer APos) const;
  bool IsEditable(Integer APos) const;
  // The caret at APos, shown as the one character after it.
  void SetCaret(Integer APos);

  TcxStandardMask* FMask = nullptr;
  Integer FSelStart = 0;
};

// ---------------------------------------------------------------------------
// The text is split at the caret: the head, already fed to the expression,
// and the tail. A character is taken only when the expression accepts it and
// the tail can still follow; otherwise the tail goes.
class TcxMaskEditRegExprMode : public TcxMaskEditCustomMode {
  NV_CLASS(TcxMaskEditRegExprMode, TcxMaskEditCustomMode)
 public:
  void Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) override;
  void Destroy() override;

  TcxEditMaskKind GetMaskKind() const override { return emkRegExpr; }
  void AfterPasteFromClipboard() override {}
  void Compile(const String& AMask) override;
  String GetEmptyString() override { return String(); }
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override;
  bool IsCursorBegin() override;
  bool IsCursorEnd() override;
  bool IsFullValidText(const String& AText) override;
  void LMouseDown() override { FMouseAction = true; }
  void PrePasteFromClipboard() override {}
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String& AText) override;
  void SynchronizeEditValue() override;
  void UpdateEditValue() override {}
  String GetUpdatedText(const String& AText, bool = true) override { return AText; }

  void SetRegExprCaseInsensitive();
  void Reset(const String& AText);
  const String& Head() const { return FHead; }
  const String& Tail() const { return FTail; }
  TcxRegExpr* RegExpr() const { return FRegExpr; }

 protected:
  virtual bool NeedReset();
  virtual void CursorCorrection();
  virtual void DeleteSelection();
  virtual void RestoreSelection();

  // One character from the tail to the head through the expression, and back.
  void StepForward();
  void StepBack();
  bool NextTail();
  void ClearTail();
  // A selection removed by Backspace or Delete; true when the platform edit
  // may remove it itself.
  bool RemoveSelection(bool ABackSpace);
  void FeedTail();
  // A private expression compiled from ours; nil when ours is not compiled.
  TOwned<TcxRegExpr> CompilePrivate();

  bool FBeginCursor = false;
  String FHead;
  TcxRegExpr* FRegExpr = nullptr;
  String FSelect;
  String FTail;
  bool FMouseAction = false;
};

// ---------------------------------------------------------------------------
// Adds automatic insertion: whenever the expression can only go on with one
// fixed character, the mode types it, and caret moves and deletions take such
// characters together with the one that brought them.
class TcxMaskEditRegExprExMode : public TcxMaskEditRegExprMode {
  NV_CLASS(TcxMaskEditRegExprExMode, TcxMaskEditRegExprMode)
 public:
  void Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) override;

  TcxEditMaskKind GetMaskKind() const override { return emkRegExprEx; }
  void AfterPasteFromClipboard() override;
  void Compile(const String& AMask) override;
  String GetEmptyString() override;
  String GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals = true) override;
  void GotoEnd() override;
  bool IsFullValidText(const String& AText) override;
  void PrePasteFromClipboard() override { CursorCorrection(); }
  bool PressBackSpace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressSymbol(Char& ASymbol) override;
  void SetText(const String& AText) override;
  void UpdateEditValue() override;

 protected:
  void CursorCorrection() override;
  void DeleteSelection() override;
  void RestoreSelection() override;

 private:
  void Clear() {
    FUpdate.clear();
    FDeleteNumber = 0;
  }
  void SymbolUpdate(Char ASymbol) { FUpdate += ASymbol; }
  void SymbolDelete() { ++FDeleteNumber; }
  void InternalSymbolUpdate(Char ASymbol) { FInternalUpdate += ASymbol; }
  // Insertion switched off and on again; true when that inserted characters.
  bool Reinsert();
  // Takes back the states the last switching on pushed, leaving the
  // expression after the head.
  void UndoInsertion();
  // Pops states without undoing insertions first.
  void UndoSteps(Integer ACount);
  void StepForwardEx();
  void StepBackEx();
  void UpdateTail();
  void RefreshTail();
  // After insertion was switched on at the caret: the head takes the
  // characters the expression went over, so that both stay together.
  void TakeInserted();
  // At a selection from offset 0 over a fixed prefix: the prefix stays.
  bool KeepForcedPrefix();
  bool DeleteSelected();

  String FInternalUpdate;
  Integer FDeleteNumber = 0;
  Integer FNewCursorPos = -1;
  String FUpdate;
};
