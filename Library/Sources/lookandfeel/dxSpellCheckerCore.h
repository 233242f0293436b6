// The optional spell-checker service: what a checker offers the controls
// whose text it checks, and what such a control offers the checker. No
// checker comes with the library; one attaches by registering itself, and
// every caller skips the service while none is registered.
#pragma once

#include "Controls.h"

// The control side, reached by the checker through the control it was told of.
class IdxSpellCheckerControl : public virtual IInterface {
 public:
  virtual bool SupportsSpelling() = 0;
  virtual void SpellCheckerSetIsBarControl(bool Value) = 0;
  // Replaces the selection as the checker's correction; APost posts the
  // value of an editor that is not being edited.
  virtual void SpellCheckerSetSelText(const String& AText, bool APost) = 0;
  virtual void SpellCheckerSetValue(const Variant& Value) = 0;
};

// The checker side: notifications from a checked control.
class IdxSpellChecker : public virtual IInterface {
 public:
  // The control took (CheckStart) or lost (CheckFinish) the focus.
  virtual void CheckStart(TWinControl* AControl) = 0;
  virtual void CheckFinish() = 0;
  // The control's text was repainted: the checker marks its misspellings.
  virtual void DrawMisspellings(TWinControl* AControl) = 0;
  // The text moved within the control (scroll, size or font).
  virtual void LayoutChanged(TWinControl* AControl) = 0;
  virtual void SelectionChanged(TWinControl* AControl) = 0;
  virtual void TextChanged(TWinControl* AControl) = 0;
  // A window of the checker's own (its dialog or its menu) that the control
  // counts as its own, so that the control keeps its editing state.
  virtual bool IsSpellCheckerDialogControl(HWND AWnd) = 0;
  // The control goes: the checker lets go of it.
  virtual void ControlDestroying(TWinControl* AControl) = 0;
};

// Later notifications: a checker that implements them gets them too.
class IdxSpellChecker2 : public virtual IdxSpellChecker {
 public:
  // The control undid its last change.
  virtual void Undo(TWinControl* AControl) = 0;
};

// The registered checker, nil while none is.
inline IdxSpellChecker* dxISpellChecker = nullptr;
inline IdxSpellChecker2* dxISpellChecker2 = nullptr;

// A second registration replaces the first; nil unregisters.
inline void dxSetSpellChecker(IdxSpellChecker* AChecker) {
  dxISpellChecker = AChecker;
  dxISpellChecker2 = dynamic_cast<IdxSpellChecker2*>(AChecker);
}
