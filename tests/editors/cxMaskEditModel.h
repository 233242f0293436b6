// A model of a single-line platform edit under a mask mode: a text with an
// anchor and a caret, keys applied as the platform applies them, and the
// masked editor's routing of keys, clicks and pastes through its mode.
#pragma once

#include "cxMaskEditModes.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace nv::test {

class TEditModel : public IcxMaskEditModeEditor, public IcxMaskEditModeProperties {
 public:
  TEditModel(TcxEditMaskKind AKind, const String& AMask, bool ABeepOnError = true) : FBeepOnError(ABeepOnError) {
    static const TcxMaskEditCustomModeClass Classes[] = {ClassOf<TcxMaskEditStandardMode>(),
                                                         ClassOf<TcxMaskEditRegExprMode>(),
                                                         ClassOf<TcxMaskEditRegExprExMode>()};
    Mode.reset(Classes[AKind].Create(this, nullptr));
    Mode->Compile(AMask);
    Show(u"");
  }

  // --- the editor as the modes see it
  IcxMaskEditModeProperties* ModeProperties() override { return this; }
  bool PropertiesChangeLocked() const override { return FPropertiesLocked; }
  bool HandleAllocated() const override { return true; }
  bool IsMasked() const override { return !cxIsEmptyEditMask(Mode->EditMask()); }
  bool Focused() const override { return true; }
  bool ModifiedAfterEnter() const override { return false; }
  Variant EditValue() const override { return Variant(FEditValue); }
  String InnerEditText() const override { return Text; }
  Integer SelStart() const override { return std::min(FAnchor, FCaret); }
  Integer SelLength() const override { return std::abs(FAnchor - FCaret); }
  Integer GetCursorPos() const override { return FCaret; }
  void DirectSetSelStart(Integer AValue) override { FAnchor = FCaret = Clamp(AValue); }
  void DirectSetSelLength(Integer AValue) override {
    FAnchor = SelStart();
    FCaret = Clamp(FAnchor + AValue);
  }
  void SetInternalDisplayValue(const String& AValue) override {
    Text = AValue;
    FAnchor = FCaret = 0;
  }
  void SetInternalEditValue(const String& AValue) override {
    FEditValue = AValue;
    Show(AValue);
  }
  bool ShiftOn() const override { return FShiftOn; }
  void SetShiftOn(bool AValue) override { FShiftOn = AValue; }
  void SendMyKeyDown(Word AKey, TShiftState) override { PlatformKeyDown(AKey); }
  void SendMyKeyPress(Char AKey) override { PlatformChar(AKey); }
  bool IsCharValidForPos(Char& AChar, Integer APos) override { return !CharValidForPos || CharValidForPos(AChar, APos); }
  void LockChangeEvents(bool ALock) override { FChangeLock += ALock ? 1 : -1; }
  void Beep() override { ++Beeps; }

  // --- the properties
  bool BeepOnError() const override { return FBeepOnError; }
  bool CaseInsensitive() const override { return FCaseInsensitive; }
  TEditCharCase CharCase() const override { return ecNormal; }
  bool IgnoreMaskBlank() const override { return FIgnoreMaskBlank; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) override {
    ADisplayValue = Variant(Mode->GetFormattedText(VarToStr(AEditValue)));
  }

  // --- the user, through the masked editor's routing
  // A value set from outside: formatted, shown, and told to the mode.
  void Show(const String& AValue) {
    Text = Mode->GetFormattedText(AValue, true);
    FAnchor = FCaret = 0;
    Mode->SetText(Text);
  }
  void KeyDown(Word AKey, bool AShift = false) {
    FShiftOn = FPhysicalShift = AShift;
    bool Perform = true;
    switch (AKey) {
      case cxMaskEditKey::Left: Perform = Mode->PressLeft(); break;
      case cxMaskEditKey::Right: Perform = Mode->PressRight(); break;
      case cxMaskEditKey::Home: Perform = Mode->PressHome(); break;
      case cxMaskEditKey::End: Perform = Mode->PressEnd(); break;
      case cxMaskEditKey::Delete:
        if (!AShift) {
          Perform = Mode->PressDelete();
        } else {
          // The platform's own cut would take mask positions with it: a cut
          // goes through the mode's Delete, and without a selection the
          // backspace the mode lets through is performed as one.
          if (SelLength() > 0 ? Mode->PressDelete() : Mode->PressBackSpace()) PlatformChar(Char(8));
          Perform = false;
        }
        break;
    }
    if (Perform) PlatformKeyDown(AKey);
    FPhysicalShift = false;
  }
  void Type(const String& AChars) {
    for (Char C : AChars) {
      const bool Perform = C == 8 ? Mode->PressBackSpace() : Mode->PressSymbol(C);
      if (Perform) PlatformChar(C);
    }
  }
  void Click(Integer APos) {
    DirectSetSelStart(APos);
    Mode->LMouseDown();
  }
  // A selection set by code reaches the mode as a selection change.
  void Select(Integer AStart, Integer ALength) {
    DirectSetSelStart(AStart);
    DirectSetSelLength(ALength);
    Mode->LMouseDown();
  }
  void Paste(const String& AText) {
    Mode->SetClipboardTextLength(Integer(AText.size()));
    Mode->PrePasteFromClipboard();
    String NewText;
    Integer NewSelStart = 0;
    if (!Mode->ProcessSelText(AText, NewText, NewSelStart)) {
      NewText = Text.substr(0, size_t(SelStart())) + AText + Text.substr(size_t(SelStart() + SelLength()));
      NewSelStart = SelStart() + Integer(AText.size());
    }
    Show(NewText);
    Select(NewSelStart, 0);
    Mode->AfterPasteFromClipboard();
  }

  TOwned<TcxMaskEditCustomMode> Mode;
  String Text;
  Integer Beeps = 0;
  std::function<bool(Char&, Integer)> CharValidForPos;
  Integer ChangeLockCount() const { return FChangeLock; }
  bool FBeepOnError, FCaseInsensitive = false, FIgnoreMaskBlank = false, FPropertiesLocked = false;

 private:
  Integer Clamp(Integer P) const { return std::clamp(P, 0, Integer(Text.size())); }
  // The keys as the platform edit performs them; Shift is read from the keyboard.
  void PlatformKeyDown(Word AKey) {
    const Integer S = SelStart(), E = S + SelLength();
    switch (AKey) {
      case cxMaskEditKey::Left:
        if (!FPhysicalShift && E > S)
          FCaret = S;
        else
          FCaret = Clamp(FCaret - 1);
        break;
      case cxMaskEditKey::Right:
        if (!FPhysicalShift && E > S)
          FCaret = E;
        else
          FCaret = Clamp(FCaret + 1);
        break;
      case cxMaskEditKey::Home: FCaret = 0; break;
      case cxMaskEditKey::End: FCaret = Integer(Text.size()); break;
      case cxMaskEditKey::Delete:
        // With Shift it cuts: only a selection goes.
        if (E > S)
          Text.erase(size_t(S), size_t(E - S));
        else if (S < Integer(Text.size()) && !FPhysicalShift)
          Text.erase(size_t(S), 1);
        FAnchor = FCaret = S;
        return;
    }
    if (!FPhysicalShift) FAnchor = FCaret;
  }
  void PlatformChar(Char C) {
    const Integer S = SelStart(), E = S + SelLength();
    if (C == 8) {
      if (E > S) {
        Text.erase(size_t(S), size_t(E - S));
        FAnchor = FCaret = S;
      } else if (S > 0) {
        Text.erase(size_t(S - 1), 1);
        FAnchor = FCaret = S - 1;
      }
      return;
    }
    Text.replace(size_t(S), size_t(E - S), 1, C);
    FAnchor = FCaret = S + 1;
  }

  Integer FAnchor = 0, FCaret = 0, FChangeLock = 0;
  bool FShiftOn = false, FPhysicalShift = false;
  String FEditValue;
};

}  // namespace nv::test
