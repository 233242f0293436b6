/*
 * Decides what a masked editor's text and caret become for each key, paste and value change. The
 * standard mode overwrites positions of a fixed-length text and shows the caret as a one-character
 * selection. The regular-expression mode keeps the text split at the caret into FHead and FTail,
 * with FRegExpr having consumed FHead. The extended mode adds characters the expression forces,
 * gathered in FUpdate and typed through the editor. A Press method returns true to let the
 * platform edit perform the key as well, and false once the mode has done the work itself.
 */
#include "cxMaskEditModes.h"

#include "cxEditConsts.h"
#include "cxEditGuards.h"
#include "cxEditUtils.h"

#include <algorithm>

// An empty string has no character to fail the test, so it counts as an empty mask just like one
// made of blanks.
bool cxIsEmptyEditMask(const String& AMask) {
  return std::all_of(AMask.begin(), AMask.end(), [](Char C) { return IsSpaceChar(C); });
}

// ---------------------------------------------------------------------------
void TcxMaskEditCustomMode::Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) {
  inherited::Create();
  FEdit = AEdit;
  // FProperties is kept only for a mode without an editor. With an editor it stays null, so the
  // properties have to be reached through FEdit.
  FProperties = AEdit ? nullptr : AProperties;
  FClipboardTextLength = 0;
  FNeedUpdateEditValue = false;
  FCharCase = ecNormal;
}

// Returning false leaves both output arguments untouched. The standard mode overrides this with
// its positional overlay.
bool TcxMaskEditCustomMode::ProcessSelText(const String&, String&, Integer&) { return false; }

void TcxMaskEditCustomMode::SynchronizeEditValue() {
  if (!HasEdit()) return;
  Variant V;
  // Once the user has changed the text, the text on screen is the source and is reformatted. Until
  // then the display is built afresh from the edit value. Either way only the display value is set
  // here.
  if (FEdit->ModifiedAfterEnter())
    V = GetFormattedText(FEdit->InnerEditText(), true);
  else
    GetProperties()->PrepareDisplayValue(FEdit->EditValue(), V, FEdit->Focused());
  FEdit->SetInternalDisplayValue(VarToStr(V));
}

void TcxMaskEditCustomMode::BeepOnError() {
  IcxMaskEditModeProperties* P = GetProperties();
  if (FEdit && P && P->BeepOnError()) FEdit->Beep();
}

// ---------------------------------------------------------------------------
// Standard mode
void TcxMaskEditStandardMode::Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) {
  inherited::Create(AEdit, AProperties);
  FMask = New<TcxStandardMask>();
}

void TcxMaskEditStandardMode::Destroy() {
  FreeAndNil(FMask);
  inherited::Destroy();
}

bool TcxMaskEditStandardMode::IsLiteral(Integer APos) const {
  // Positions are 0-based, and one outside the mask is no literal. Loops such as "while
  // (IsLiteral(L)) ++L" rely on this to stop at either end without a bounds check of their own.
  return APos >= 0 && APos < FMask->Count() && dynamic_cast<TcxStandardMaskLiteralItem*>(FMask->Items(APos));
}

bool TcxMaskEditStandardMode::IsEditable(Integer APos) const {
  return APos >= 0 && APos < FMask->Count() && dynamic_cast<TcxStandardMaskManyItem*>(FMask->Items(APos));
}

Char TcxMaskEditStandardMode::GetBlank(Integer) const { return FMask->Blank(); }

// The caret of this mode is a selection of one character. In a text of 5, position 4 selects the
// last character, while position 5 is the end and has nothing to select.
void TcxMaskEditStandardMode::SetCaret(Integer APos) {
  FEdit->DirectSetSelStart(APos);
  if (APos < Integer(FEdit->InnerEditText().size())) FEdit->DirectSetSelLength(1);
}

void TcxMaskEditStandardMode::Compile(const String& AMask) {
  FEditMask = AMask;
  // An empty mask is stored but not compiled, so FMask keeps whatever it held before.
  if (cxIsEmptyEditMask(AMask)) return;
  FMask->Compile(AMask);
  FNeedUpdateEditValue = !HasEdit();
}

void TcxMaskEditStandardMode::UpdateEditValue() {
  // The flag is raised by Compile and dropped below, so one compile fills the edit value at most
  // once.
  if (!FNeedUpdateEditValue || !FEdit) return;
  FEdit->SetInternalEditValue(FMask->GetEmptyString());
  FNeedUpdateEditValue = false;
}

String TcxMaskEditStandardMode::GetEmptyString() { return FMask->GetEmptyString(); }

String TcxMaskEditStandardMode::GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals) {
  String S = AText;
  FMask->Format(S, true, AMatchForBlanksAndLiterals);
  return S;
}

String TcxMaskEditStandardMode::GetUpdatedText(const String& AText, bool AMatchForBlanksAndLiterals) {
  // A mask without items has nothing to format by, so the text passes through unchanged.
  if (FMask->Count() == 0) return AText;
  String S = AText;
  IcxMaskEditModeProperties* P = GetProperties();
  FMask->Format(S, !P || P->CharCase() == ecNormal, AMatchForBlanksAndLiterals);
  FMask->Format2(S);
  return S;
}

bool TcxMaskEditStandardMode::IsFullValidText(const String& AText) {
  String S = AText;
  if (FMask->IsFullValid(S)) return true;
  IcxMaskEditModeProperties* P = GetProperties();
  // With IgnoreMaskBlank an untouched field is accepted too: the text must equal exactly what the
  // mask makes of an empty string. A partly filled text still fails.
  return P && P->IgnoreMaskBlank() && AText == GetFormattedText(String(), true);
}

bool TcxMaskEditStandardMode::IsCursorBegin() {
  Integer L = 0;
  while (IsLiteral(L)) ++L;
  // Leading literals are not a place to type, so with one of them both position 0 and position 1
  // count as the beginning. A selection of two or more characters counts only when the caret is at
  // its left end.
  return FEdit->SelStart() <= L && (FEdit->SelLength() < 2 || FEdit->GetCursorPos() == FEdit->SelStart());
}

// A one-character caret on the last character starts at size - 1, so it is not yet at the end.
bool TcxMaskEditStandardMode::IsCursorEnd() { return FEdit->SelStart() == Integer(FEdit->InnerEditText().size()); }

// Turns a bare caret into the one-character caret after something else has placed it. An existing
// selection is left alone, and at the end of the text there is no character to select.
void TcxMaskEditStandardMode::LMouseDown() {
  if (FEdit->HandleAllocated() && FEdit->IsMasked() && FEdit->SelLength() == 0 &&
      FEdit->SelStart() < Integer(FEdit->InnerEditText().size()))
    FEdit->DirectSetSelLength(1);
}

// This mode keeps no copy of the text, so a new text only requires the caret shape to be restored.
void TcxMaskEditStandardMode::SetText(const String&) { LMouseDown(); }

void TcxMaskEditStandardMode::SynchronizeEditValue() {
  inherited::SynchronizeEditValue();
  if (FEdit) LMouseDown();
}

void TcxMaskEditStandardMode::PrePasteFromClipboard() {
  FSelStart = FEdit->SelStart();
  // Selects as many characters as the clipboard holds, so that the paste replaces positions
  // instead of pushing the rest of the text out of line with the mask. FClipboardTextLength has to
  // be set before this call.
  FEdit->DirectSetSelLength(FClipboardTextLength);
}

void TcxMaskEditStandardMode::AfterPasteFromClipboard() {
  const Integer S = FEdit->SelStart();
  if (S < Integer(FEdit->InnerEditText().size()) && IsLiteral(S)) {
    // PressRight does not move the caret while ShiftOn is set, so the flag is cleared first to get
    // off the literal.
    FEdit->SetShiftOn(false);
    PressRight();
  }
}

// Lays AText over the text from the caret on, without changing its length. A literal is skipped
// unless the incoming character is that literal. With "__/__" and the caret at 0, "1205" gives
// "12/05": the '0' meets '/', moves on to position 3, and ANewSelStart goes from 4 to 5. Pasting
// "12/05" gives the same, as its '/' is written over the literal. An empty AText returns false and
// leaves the outputs alone.
bool TcxMaskEditStandardMode::ProcessSelText(const String& AText, String& ANewText, Integer& ANewSelStart) {
  if (AText.empty()) return false;
  ANewText = FEdit->InnerEditText();
  ANewSelStart = FEdit->SelStart() + Integer(AText.size());
  Integer P = FEdit->SelStart();
  // P indexes both the mask and the text, so the shorter one sets the limit. Characters that would
  // fall beyond it are dropped.
  const Integer Limit = std::min(FMask->Count(), Integer(ANewText.size()));
  for (Char C : AText) {
    while (P < Limit && IsLiteral(P) && static_cast<TcxStandardMaskLiteralItem*>(FMask->Items(P))->Literal() != C) {
      ++P;
      ++ANewSelStart;
    }
    if (P >= Limit) break;
    ANewText[size_t(P++)] = C;
  }
  // ANewSelStart was advanced by the whole length of AText, also when the loop stopped early, so
  // it may lie past the text.
  ANewSelStart = std::clamp(ANewSelStart, 0, Integer(ANewText.size()));
  return true;
}

bool TcxMaskEditStandardMode::PressHome() {
  if (FEdit->ShiftOn()) return true;
  SetCaret(0);
  // PressRight starts from position 0 and stops at the first position after the leading literals.
  if (FMask->Count() > 0 && IsLiteral(0)) PressRight();
  return false;
}

bool TcxMaskEditStandardMode::PressEnd() {
  if (FEdit->ShiftOn()) return true;
  FEdit->DirectSetSelStart(Integer(FEdit->InnerEditText().size()));
  return false;
}

bool TcxMaskEditStandardMode::PressLeft() {
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  const Integer Len = Integer(FEdit->InnerEditText().size());
  if (FEdit->ShiftOn()) {
    if (L != 1) return true;
    // The one-character caret would only shrink: let the key extend from its right.
    FEdit->DirectSetSelStart(S + 1);
    FEdit->SendMyKeyDown(cxMaskEditKey::Left, TShiftState());
    FEdit->SendMyKeyDown(cxMaskEditKey::Left, TShiftState());
    return true;
  }
  if (L >= 2) {
    const Integer E = S + L;
    const Integer Last = E < Len ? E : E - 1;
    Integer Target = E < Len ? S : E;
    // A selection collapses to its first editable position, and the position just after it is
    // tried as well unless the text ends there. If none is editable, the caret goes to the start
    // of the selection, or to the end of the text when the selection reaches it.
    for (Integer P = S; P <= Last; ++P)
      if (IsEditable(P)) {
        Target = P;
        break;
      }
    FEdit->DirectSetSelStart(0);
    SetCaret(Target);
    return false;
  }
  // Counts the literals directly left of the caret. With the caret at 3 and a literal at 2, C is 1
  // and the caret goes to 1. If only literals lie to the left, C equals S and the caret stays.
  Integer C = 0;
  while (IsLiteral(S - 1 - C)) ++C;
  if (C < S) SetCaret(S - C - 1);
  return false;
}

bool TcxMaskEditStandardMode::PressRight() {
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  const Integer Len = Integer(FEdit->InnerEditText().size());
  if (FEdit->ShiftOn()) {
    if (L == 1 && FEdit->GetCursorPos() == S) FEdit->DirectSetSelStart(S);
    return true;
  }
  if (L < 2) {
    // The mirror of PressLeft: with the caret at 1 and a literal at 2, N is 1 and the caret goes
    // to 3. The test uses <= because the end of the text is a valid place for the caret.
    Integer N = 0;
    while (IsLiteral(S + 1 + N)) ++N;
    if (S + N + 1 <= Len) SetCaret(S + N + 1);
    return false;
  }
  const Integer E = S + L;
  Integer Target = E;
  if (E < Len) {
    // Goes to the last character of the selection that is not a literal. Selecting 0 to 4 in a
    // longer text with a literal at 3 gives T = 1 and Target = 2. A selection of literals alone
    // resets T, so its last character is taken. A selection that reaches the end of the text puts
    // the caret at the end.
    Integer T = 0;
    while (E - 1 - T >= S && IsLiteral(E - 1 - T)) ++T;
    if (T == L) T = 0;
    Target = E - (T + 1);
  }
  FEdit->DirectSetSelStart(0);
  SetCaret(Target);
  return false;
}

// Deleting writes blanks over the editable positions and keeps the rest, so the text keeps its
// length and stays aligned with the mask. Without a selection, as at the end of the text, nothing
// happens.
bool TcxMaskEditStandardMode::PressDelete() {
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  if (L <= 0) return false;
  const TcxScopedLock ChangeEventsLock(FEdit, &IcxMaskEditModeEditor::LockChangeEvents);
  String Text = FEdit->InnerEditText();
  for (Integer P = S; P < S + L && P < Integer(Text.size()); ++P)
    if (IsEditable(P)) Text[size_t(P)] = GetBlank(P);
  FEdit->SetInternalDisplayValue(Text);
  SetCaret(S);
  return false;
}

bool TcxMaskEditStandardMode::PressBackSpace() {
  // A one-character caret first steps to the previous position, which is then blanked. A larger
  // selection is blanked where it stands.
  if (FEdit->SelLength() <= 1) PressLeft();
  PressDelete();
  return false;
}

bool TcxMaskEditStandardMode::PressSymbol(Char& ASymbol) {
  const Integer S = FEdit->SelStart();
  if (S >= Integer(FEdit->InnerEditText().size()) || S >= FMask->Count()) return false;
  if (IsLiteral(S)) {
    FEdit->SetShiftOn(false);
    if (FEdit->SelLength() > 1) PressDelete();
    const Integer Before = FEdit->SelStart();
    PressRight();
    // A symbol typed on a literal goes to the next position that is not one. The call repeats only
    // if the caret moved, or it would recurse without end.
    if (FEdit->SelStart() != Before) PressSymbol(ASymbol);
    return false;
  }
  Char C = ASymbol;
  // Check works on a copy because it may rewrite the character it is given. ASymbol takes the
  // result only once the item has accepted it.
  if (!FMask->Items(S)->Check(C)) return false;
  ASymbol = C;
  // The editor counts positions from 1, hence S + 1. It can refuse in two ways: a zeroed character
  // beeps, and false rejects silently. Both come before the selection is blanked, so a refused
  // symbol does not cost the user the selected text.
  const bool Valid = FEdit->IsCharValidForPos(ASymbol, S + 1);
  if (ASymbol == 0) {
    BeepOnError();
    return false;
  }
  if (!Valid) return false;
  if (FEdit->SelLength() > 1) PressDelete();
  String Text = FEdit->InnerEditText();
  // The symbol replaces the character at the caret rather than being inserted. PressRight then
  // steps on, past any literals that follow.
  Text[size_t(S)] = ASymbol;
  FEdit->SetInternalDisplayValue(Text);
  SetCaret(S);
  FEdit->SetShiftOn(false);
  PressRight();
  return false;
}

// ---------------------------------------------------------------------------
// Regular-expression mode
void TcxMaskEditRegExprMode::Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) {
  inherited::Create(AEdit, AProperties);
  FRegExpr = New<TcxRegExpr>();
  IcxMaskEditModeProperties* P = GetProperties();
  FRegExpr->SetCaseInsensitive(P && P->CaseInsensitive());
  FMouseAction = false;
}

void TcxMaskEditRegExprMode::Destroy() {
  FreeAndNil(FRegExpr);
  inherited::Destroy();
}

void TcxMaskEditRegExprMode::Compile(const String& AMask) {
  FEditMask = AMask;
  // The previous expression stays in FRegExpr when the mask is empty.
  if (cxIsEmptyEditMask(AMask)) return;
  try {
    FRegExpr->Compile(AMask);
  } catch (const EcxRegExprError& E) {
    // Gathers the expression's errors into one message, a line for each, and changes the exception
    // type so that callers can handle mask errors alike. FEditMask already holds the new mask when
    // this is thrown.
    String Message = cxGetResourceString(scxMaskEditRegExprError);
    for (Integer I = 0; I < E.Errors()->Count(); ++I) Message += u"\r\n" + E.Errors()->Items(I).GetFullMessage();
    throw EcxMaskEditError(Message);
  }
}

void TcxMaskEditRegExprMode::SetRegExprCaseInsensitive() {
  IcxMaskEditModeProperties* P = GetProperties();
  if (P) FRegExpr->SetCaseInsensitive(P->CaseInsensitive());
}

String TcxMaskEditRegExprMode::GetFormattedText(const String& AText, bool) {
  if (!FRegExpr->IsCompiled()) return String();
  // This runs the live expression, so afterwards its position no longer matches FHead.
  // SynchronizeEditValue therefore finishes with a Reset when it has an editor.
  FRegExpr->Reset();
  return FRegExpr->NextEx(AText);
}

// Builds a second expression from the same source, so that a text can be checked without moving
// the live one away from the caret. Returns null when nothing is compiled, and the validators then
// report the text as invalid.
TOwned<TcxRegExpr> TcxMaskEditRegExprMode::CompilePrivate() {
  if (!FRegExpr->IsCompiled()) return nullptr;
  TOwned<TcxRegExpr> R(New<TcxRegExpr>());
  IcxMaskEditModeProperties* P = GetProperties();
  R->SetCaseInsensitive(P && P->CaseInsensitive());
  try {
    R->Compile(FRegExpr->Stream()->DataString());
  } catch (const EcxRegExprError&) {
    return nullptr;
  }
  return R;
}

bool TcxMaskEditRegExprMode::IsFullValidText(const String& AText) {
  if (AText.empty()) return true;
  TOwned<TcxRegExpr> R = CompilePrivate();
  if (!R) return false;
  for (Char C : AText)
    if (!R->Next(C)) return false;
  IcxMaskEditModeProperties* P = GetProperties();
  // Each character has been accepted by now, so the text is at least a valid beginning. With
  // IgnoreMaskBlank that is enough, otherwise the expression must also be complete.
  return (P && P->IgnoreMaskBlank()) || R->IsFinal();
}

bool TcxMaskEditRegExprMode::IsCursorBegin() { return FEdit->SelStart() == 0; }

bool TcxMaskEditRegExprMode::IsCursorEnd() { return FEdit->SelStart() == Integer(FEdit->InnerEditText().size()); }

// Puts the split at the start of the text. From here on FHead + FTail is the text and FRegExpr has
// consumed exactly FHead. A handler that changes one of the three must change the others to match.
void TcxMaskEditRegExprMode::Reset(const String& AText) {
  FHead.clear();
  FTail = AText;
  FRegExpr->Reset();
}

void TcxMaskEditRegExprMode::SetText(const String& AText) {
  if (FClipboardTextLength == 0 || AText.empty() || !FEdit) {
    // A paste that left nothing leaves no length behind for the next text.
    FClipboardTextLength = 0;
    Reset(AText);
    return;
  }
  // The edit may have dropped some of what was pasted: never past the text.
  const size_t N = std::min(size_t(std::max(FEdit->SelStart() + FClipboardTextLength, 0)), AText.size());
  // The expression is run over the text up to the end of the paste, which is where the caret will
  // stand. With SelStart 2 and 3 pasted characters but a text of only 4, N is 4 and FTail becomes
  // empty.
  FRegExpr->Reset();
  for (size_t I = 0; I < N; ++I) {
    Char C = AText[I];
    FRegExpr->Next(C);
  }
  FHead = AText.substr(0, N);
  FTail = AText.substr(N);
  FClipboardTextLength = 0;
}

void TcxMaskEditRegExprMode::SynchronizeEditValue() {
  inherited::SynchronizeEditValue();
  if (!FEdit) return;
  const String Text = FEdit->InnerEditText();
  // The caret goes to the end while Reset leaves FHead empty. NeedReset notices that mismatch, and
  // the next key's CursorCorrection walks the split to the caret.
  FEdit->DirectSetSelStart(Integer(Text.size()));
  Reset(Text);
}

void TcxMaskEditRegExprMode::FeedTail() {
  while (!FTail.empty()) StepForward();
}

void TcxMaskEditRegExprMode::GotoEnd() {
  CursorCorrection();
  FeedTail();
}

void TcxMaskEditRegExprMode::StepForward() {
  Char C = FTail.front();
  FRegExpr->Next(C);
  // FHead takes the character as it stands in the text, not the copy that Next may have altered.
  // FTail must not be empty.
  FHead += FTail.front();
  FTail.erase(0, 1);
}

// The reverse of StepForward. FHead must not be empty.
void TcxMaskEditRegExprMode::StepBack() {
  FRegExpr->Prev();
  FTail.insert(FTail.begin(), FHead.back());
  FHead.pop_back();
}

// After a mouse action the caret may be anywhere, so the split is redone. Otherwise only an empty
// FHead is questioned, as after Reset. A filled one is taken to be in step, because the key
// handlers update it together with the caret.
bool TcxMaskEditRegExprMode::NeedReset() {
  if (FMouseAction) return true;
  const String Text = FEdit->InnerEditText();
  if (Text.empty() || !FHead.empty()) return false;
  return FTail != Text || FEdit->GetCursorPos() != 0;
}

// Has to run before a handler reads FHead or FTail. For the text "abcd" with the caret at 2 it
// leaves "ab" in FHead, "cd" in FTail and the expression standing after "ab".
void TcxMaskEditRegExprMode::CursorCorrection() {
  if (!NeedReset()) return;
  FMouseAction = false;
  Reset(FEdit->InnerEditText());
  for (Integer I = FEdit->GetCursorPos(); I > 0 && !FTail.empty(); --I) StepForward();
}

// Tries whether the text after the caret still fits what now stands before it. Only accepted steps
// are counted and taken back, so the expression ends where it began, after FHead. An empty tail
// fits.
bool TcxMaskEditRegExprMode::NextTail() {
  Integer Accepted = 0;
  bool Result = true;
  for (Char& C : FTail) {
    if (!FRegExpr->Next(C)) {
      Result = false;
      break;
    }
    ++Accepted;
  }
  while (Accepted-- > 0) FRegExpr->Prev();
  return Result;
}

// Cuts from the displayed text as many characters as FTail holds: "12ab" with the tail "ab"
// becomes "12". FTail must still describe the end of the displayed text when this is called.
void TcxMaskEditRegExprMode::ClearTail() {
  String Text = FEdit->InnerEditText();
  Text.resize(Text.size() - std::min(Text.size(), FTail.size()));
  FEdit->SetInternalDisplayValue(Text);
  FEdit->DirectSetSelStart(Integer(Text.size()));
  FTail.clear();
}

// Takes the selection out of the split but not out of the displayed text. If the caret is at its
// left end the selection lies in FTail and the expression need not move. If it is at the right
// end, the expression steps back once for each selected character. FSelect and FBeginCursor
// remember this for RestoreSelection.
void TcxMaskEditRegExprMode::DeleteSelection() {
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  const Integer H = Integer(FHead.size());
  FSelect.clear();
  if (S == H) {
    FSelect = FTail.substr(0, size_t(L));
    FTail.erase(0, size_t(L));
    FBeginCursor = true;
  } else if (S + L == H) {
    FSelect = FHead.substr(size_t(H - L));
    FHead.resize(size_t(H - L));
    for (Integer I = 0; I < L; ++I) FRegExpr->Prev();
    FBeginCursor = false;
  }
}

// Undoes DeleteSelection when the typed character is refused. Characters that came from FHead are
// fed to the expression again, so that it stands after them as before.
void TcxMaskEditRegExprMode::RestoreSelection() {
  if (FBeginCursor) {
    FTail.insert(0, FSelect);
  } else {
    for (Char C : FSelect) {
      Char T = C;
      FRegExpr->Next(T);
    }
    FHead += FSelect;
  }
  FSelect.clear();
}

bool TcxMaskEditRegExprMode::PressSymbol(Char& ASymbol) {
  CursorCorrection();
  const bool Selected = FEdit->SelLength() > 0;
  if (Selected) DeleteSelection();
  bool Result = true;
  Char C = ASymbol;
  if (FRegExpr->Next(C)) {
    ASymbol = C;
    FHead += C;
    if (!NextTail()) {
      if (Selected) {
        // ClearTail would drop the selection and move the caret, so the replacement is done first
        // by sending the keys. The result is then false, or the platform edit would type the
        // character a second time.
        FEdit->SendMyKeyDown(cxMaskEditKey::Delete, TShiftState());
        FEdit->SendMyKeyPress(C);
        Result = false;
      }
      ClearTail();
    }
  } else {
    if (Selected) RestoreSelection();
    BeepOnError();
    Result = false;
  }
  FSelect.clear();
  return Result;
}

// Returns true when the rest of the text still fits and the platform edit can remove the selection
// itself. Otherwise the key is performed here, before ClearTail moves the caret, and false keeps
// it from running twice.
bool TcxMaskEditRegExprMode::RemoveSelection(bool ABackSpace) {
  DeleteSelection();
  if (NextTail()) return true;
  if (ABackSpace)
    FEdit->SendMyKeyPress(Char(8));
  else
    FEdit->SendMyKeyDown(cxMaskEditKey::Delete, TShiftState());
  ClearTail();
  return false;
}

bool TcxMaskEditRegExprMode::PressBackSpace() {
  CursorCorrection();
  bool Result = true;
  if (FEdit->SelLength() > 0) {
    Result = RemoveSelection(true);
  } else if (!FHead.empty()) {
    FRegExpr->Prev();
    // The platform edit removes the character either way.
    FHead.pop_back();
    // In "abc" with the caret at 2 and a tail that no longer fits, ClearTail leaves "ab" with the
    // caret after 'b', and the platform's own Backspace then removes the 'b'.
    if (!NextTail()) ClearTail();
  }
  FSelect.clear();
  return Result;
}

bool TcxMaskEditRegExprMode::PressDelete() {
  CursorCorrection();
  bool Result = true;
  if (FEdit->SelLength() > 0) {
    Result = RemoveSelection(false);
  } else if (!FTail.empty()) {
    FSelect = FTail.substr(0, 1);
    FTail.erase(0, 1);
    if (!NextTail()) {
      // FTail has already lost the deleted character but the displayed text has not. In "abcd"
      // with the caret at 1, FTail is "cd", the text becomes "ab" and the caret goes from 2 back
      // to 1, in front of the 'b'.
      ClearTail();
      // Back before the last character, which the platform's own Delete takes.
      FEdit->DirectSetSelStart(FEdit->SelStart() - 1);
    }
  }
  FSelect.clear();
  return Result;
}

bool TcxMaskEditRegExprMode::PressLeft() {
  CursorCorrection();
  if (FHead.empty()) return true;
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  if (L > 0 && !FEdit->ShiftOn()) {
    // An unshifted key collapses the selection to its left end. The split has to follow only if it
    // stood at the right end. At the left end it is already in place.
    if (S + L == Integer(FHead.size()))
      for (Integer I = 0; I < L && !FHead.empty(); ++I) StepBack();
  } else {
    StepBack();
  }
  return true;
}

bool TcxMaskEditRegExprMode::PressRight() {
  CursorCorrection();
  if (FTail.empty()) return true;
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  if (L > 0 && !FEdit->ShiftOn()) {
    if (S == Integer(FHead.size()))
      for (Integer I = 0; I < L && !FTail.empty(); ++I) StepForward();
  } else {
    StepForward();
  }
  return true;
}

bool TcxMaskEditRegExprMode::PressHome() {
  CursorCorrection();
  FTail.insert(0, FHead);
  FHead.clear();
  FRegExpr->Reset();
  return true;
}

bool TcxMaskEditRegExprMode::PressEnd() {
  CursorCorrection();
  FeedTail();
  return true;
}

// ---------------------------------------------------------------------------
// Extended regular-expression mode
void TcxMaskEditRegExprExMode::Create(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) {
  inherited::Create(AEdit, AProperties);
  // The handlers are attached before insertion is switched on, because switching it on can already
  // report fixed characters. Clear then drops what was reported for an expression that has no mask
  // yet.
  FRegExpr->OnSymbolUpdate = TcxSymbolUpdateEvent(this, &TcxMaskEditRegExprExMode::SymbolUpdate);
  FRegExpr->OnSymbolDelete = TcxSymbolDeleteEvent(this, &TcxMaskEditRegExprExMode::SymbolDelete);
  FRegExpr->SetUpdateOn(true);
  FNewCursorPos = -1;
  Clear();
}

void TcxMaskEditRegExprExMode::Compile(const String& AMask) {
  Clear();
  inherited::Compile(AMask);
  if (FRegExpr->IsCompiled()) FNeedUpdateEditValue = !HasEdit();
}

void TcxMaskEditRegExprExMode::UpdateEditValue() {
  if (!FNeedUpdateEditValue || !FEdit) return;
  FEdit->SetInternalEditValue(FUpdate);
  FNeedUpdateEditValue = false;
}

// The empty text of such a mask is the run of characters the expression forces at its start. A
// private copy reports them into FInternalUpdate, so neither the live expression nor FUpdate is
// disturbed.
String TcxMaskEditRegExprExMode::GetEmptyString() {
  TOwned<TcxRegExpr> R = CompilePrivate();
  if (!R) return String();
  FInternalUpdate.clear();
  R->OnSymbolUpdate = TcxSymbolUpdateEvent(this, &TcxMaskEditRegExprExMode::InternalSymbolUpdate);
  R->SetUpdateOn(true);
  return FInternalUpdate;
}

String TcxMaskEditRegExprExMode::GetFormattedText(const String& AText, bool AMatchForBlanksAndLiterals) {
  if (!FRegExpr->IsCompiled()) return String();
  // The text carries its own fixed characters, so insertion is off while it is read. Switching it
  // on again reports those that must follow the end: if a dash is forced after two digits, "12"
  // comes back as "12-".
  FRegExpr->SetUpdateOn(false);
  Clear();
  const String Result = inherited::GetFormattedText(AText, AMatchForBlanksAndLiterals);
  FRegExpr->SetUpdateOn(true);
  return Result + FUpdate;
}

bool TcxMaskEditRegExprExMode::IsFullValidText(const String& AText) {
  TOwned<TcxRegExpr> R = CompilePrivate();
  if (!R) return false;
  FInternalUpdate.clear();
  R->OnSymbolUpdate = TcxSymbolUpdateEvent(this, &TcxMaskEditRegExprExMode::InternalSymbolUpdate);
  R->SetUpdateOn(true);
  // A text holding just the forced beginning counts as empty and is therefore valid. For other
  // texts the copy starts over with insertion off, so that the characters are matched one by one.
  if (AText == FInternalUpdate) return true;
  R->SetUpdateOn(false);
  R->Reset();
  for (Char C : AText)
    if (!R->Next(C)) return false;
  IcxMaskEditModeProperties* P = GetProperties();
  return (P && P->IgnoreMaskBlank()) || R->IsFinal();
}

void TcxMaskEditRegExprExMode::GotoEnd() {
  CursorCorrection();
  Clear();
  FRegExpr->SetUpdateOn(false);
  inherited::GotoEnd();
  FRegExpr->SetUpdateOn(true);
}

void TcxMaskEditRegExprExMode::AfterPasteFromClipboard() {
  if (FNewCursorPos < 0) return;
  FEdit->DirectSetSelStart(FNewCursorPos);
  FNewCursorPos = -1;
}

// Runs the whole text with insertion off, then appends the fixed characters that follow it. With
// an editor, setting FMouseAction makes CursorCorrection split the text again at the actual caret.
void TcxMaskEditRegExprExMode::SetText(const String& AText) {
  FRegExpr->SetUpdateOn(false);
  FRegExpr->Reset();
  for (Char C : AText) {
    Char T = C;
    FRegExpr->Next(T);
  }
  Clear();
  FRegExpr->SetUpdateOn(true);
  FHead = AText + FUpdate;
  FTail.clear();
  if (HasEdit()) {
    FMouseAction = true;
    CursorCorrection();
  }
  FClipboardTextLength = 0;
}

// Switching insertion off and on makes the expression report the characters forced at its present
// position. It has then moved past them, so a caller that does not take them into the text must
// call UndoInsertion.
bool TcxMaskEditRegExprExMode::Reinsert() {
  FRegExpr->SetUpdateOn(false);
  FRegExpr->SetUpdateOn(true);
  return !FUpdate.empty();
}

void TcxMaskEditRegExprExMode::UndoSteps(Integer ACount) {
  // Steps the automaton directly, one character at a time. Prev of the expression may take back
  // fixed characters along with the one asked for, which StepBackEx counts through FDeleteNumber.
  for (Integer I = 0; I < ACount; ++I) FRegExpr->Automat()->Prev();
}

void TcxMaskEditRegExprExMode::UndoInsertion() {
  // The count comes from FUpdate, so this must happen before Clear.
  UndoSteps(Integer(FUpdate.size()));
  Clear();
}

// One step covers a character and the fixed ones inserted after it. With the tail "2-34" and a
// forced dash, FHead gains "2-". A rejected character still moves by one, so the loops that call
// this come to an end.
void TcxMaskEditRegExprExMode::StepForwardEx() {
  const size_t Before = FUpdate.size();
  Char C = FTail.front();
  const bool Accepted = FRegExpr->Next(C);
  const size_t N = std::min(FTail.size(), 1 + (Accepted ? FUpdate.size() - Before : 0));
  FHead += FTail.substr(0, N);
  FTail.erase(0, N);
}

// Prev raises FDeleteNumber for the fixed characters it takes along, so from "12-" with a forced
// dash "2-" goes back to FTail. Once the expression is at its start, what is left in FHead can
// only be fixed and moves over as well.
void TcxMaskEditRegExprExMode::StepBackEx() {
  const Integer Before = FDeleteNumber;
  FRegExpr->Prev();
  size_t N = std::min(FHead.size(), size_t(1 + FDeleteNumber - Before));
  if (FRegExpr->IsStart()) N = FHead.size();
  FTail.insert(0, FHead.substr(FHead.size() - N));
  FHead.resize(FHead.size() - N);
}

void TcxMaskEditRegExprExMode::CursorCorrection() {
  if (!HasEdit() || !FEdit->HandleAllocated()) return;
  if (NeedReset()) {
    Reset(FEdit->InnerEditText());
    FMouseAction = true;
  }
  if (!FMouseAction) return;
  FMouseAction = false;
  // The caret may stand only between whole steps. In "12-34" with a forced dash the steps are "1",
  // "2-", "3" and "4". A caret at 2 falls inside "2-" and is put back to 1.
  const Integer S = FEdit->SelStart(), E = S + FEdit->SelLength();
  while (Integer(FHead.size()) < S && !FTail.empty()) {
    StepForwardEx();
    if (Integer(FHead.size()) > S) {
      StepBackEx();
      FEdit->DirectSetSelStart(Integer(FHead.size()));
      break;
    }
  }
  while (Integer(FHead.size()) > S) {
    StepBackEx();
    if (Integer(FHead.size()) < S) {
      FEdit->DirectSetSelStart(Integer(FHead.size()));
      break;
    }
  }
  if (E > S) {
    const Integer Start = Integer(FHead.size());
    while (Integer(FHead.size()) < E && !FTail.empty()) StepForwardEx();
    FEdit->DirectSetSelStart(Start);
    FEdit->DirectSetSelLength(Integer(FHead.size()) - Start);
  }
  Clear();
}

void TcxMaskEditRegExprExMode::DeleteSelection() {
  // Insertion is off so that each step back takes one character, matching the count of selected
  // characters. Fixed characters reported when it is switched on again are undone, since the text
  // has not taken them.
  FRegExpr->SetUpdateOn(false);
  inherited::DeleteSelection();
  Clear();
  FRegExpr->SetUpdateOn(true);
  if (!FUpdate.empty()) UndoInsertion();
}

void TcxMaskEditRegExprExMode::RestoreSelection() {
  FRegExpr->SetUpdateOn(false);
  inherited::RestoreSelection();
  Clear();
  FRegExpr->SetUpdateOn(true);
  if (!FUpdate.empty()) UndoInsertion();
}

// Expects insertion off and a tail that NextTail has accepted. Walks the expression and the caret
// to the end of the text, types the fixed characters forced there, then walks both back. The
// inserted characters join FTail, so the way back has as many steps as the way out.
void TcxMaskEditRegExprExMode::UpdateTail() {
  Clear();
  if (FTail.empty()) return;
  Integer Caret = FEdit->SelStart();
  for (Char& C : FTail) {
    FRegExpr->Next(C);
    FEdit->DirectSetSelStart(++Caret);
  }
  FRegExpr->SetUpdateOn(true);
  const String Inserted = FUpdate;
  FRegExpr->SetUpdateOn(false);
  for (Char C : Inserted) {
    FTail += C;
    FEdit->SendMyKeyPress(C);
    ++Caret;
  }
  for (size_t I = 0; I < FTail.size(); ++I) {
    FRegExpr->Prev();
    FEdit->DirectSetSelStart(--Caret);
  }
  Clear();
}

// The expression has already gone over the characters in FUpdate, so the text must either take
// them in or the steps must be undone. They are undone when the tail begins differently, which
// includes a tail shorter than FUpdate.
void TcxMaskEditRegExprExMode::TakeInserted() {
  if (FUpdate.empty()) return;
  if (FTail.empty()) {
    // The text ends at the caret: the fixed characters the expression has
    // gone over are typed, as after any accepted character.
    FHead += FUpdate;
    for (Char C : FUpdate) FEdit->SendMyKeyPress(C);
  } else if (FTail.compare(0, FUpdate.size(), FUpdate) == 0) {
    // The text holds them already: the caret goes past them.
    for (size_t I = 0; I < FUpdate.size(); ++I) {
      FHead += FTail.front();
      FTail.erase(0, 1);
      FEdit->SendMyKeyDown(cxMaskEditKey::Right, TShiftState());
    }
  } else {
    UndoInsertion();
  }
  Clear();
}

// Brings the text after the caret in line once FHead has changed. The tail is tried and walked
// with insertion off. Switching it back on then reports what is forced at the caret, for
// TakeInserted to settle.
void TcxMaskEditRegExprExMode::RefreshTail() {
  FRegExpr->SetUpdateOn(false);
  if (NextTail())
    UpdateTail();
  else
    ClearTail();
  Clear();
  FRegExpr->SetUpdateOn(true);
  TakeInserted();
}

// Protects the fixed beginning when a selection starts at position 0. With a prefix of 2 and a
// selection of 5, the caret goes to 2 and 3 characters stay selected. True tells the caller to
// start over, because the split and the selection were rebuilt. The second pass cannot come back
// here, as the selection no longer starts at 0.
bool TcxMaskEditRegExprExMode::KeepForcedPrefix() {
  if (FEdit->SelStart() != 0 || !FHead.empty()) return false;
  const Integer End = FEdit->SelLength();
  FRegExpr->Reset();
  if (!Reinsert()) return false;
  const Integer P = Integer(FUpdate.size());
  const String Text = FEdit->InnerEditText();
  FHead = FUpdate;
  FTail = Text.substr(std::min(Text.size(), size_t(P)));
  FSelect.clear();
  Clear();
  FEdit->DirectSetSelStart(P);
  FEdit->DirectSetSelLength(std::max(End - P, 0));
  return true;
}

bool TcxMaskEditRegExprExMode::PressSymbol(Char& ASymbol) {
  CursorCorrection();
  Clear();
  const bool Selected = FEdit->SelLength() > 0;
  if (Selected) {
    DeleteSelection();
    if (KeepForcedPrefix()) return PressSymbol(ASymbol);
  }
  Char C = ASymbol;
  if (FRegExpr->Next(C)) {
    ASymbol = C;
    // Copied because RefreshTail clears FUpdate. The typed character goes to the editor first,
    // where it also replaces any selection, and its fixed followers come after it.
    const String Inserted = FUpdate;
    FHead += C + Inserted;
    FEdit->SendMyKeyPress(C);
    for (Char U : Inserted) FEdit->SendMyKeyPress(U);
    RefreshTail();
  } else {
    if (Selected) RestoreSelection();
    BeepOnError();
  }
  FSelect.clear();
  return false;
}

bool TcxMaskEditRegExprExMode::DeleteSelected() {
  DeleteSelection();
  if (KeepForcedPrefix()) return true;
  // A single Backspace removes the whole selection from the editor, after which the remaining tail
  // can be checked.
  FEdit->SendMyKeyPress(Char(8));
  RefreshTail();
  return false;
}

bool TcxMaskEditRegExprExMode::PressBackSpace() {
  CursorCorrection();
  Clear();
  if (FEdit->SelLength() > 0) {
    if (DeleteSelected()) return PressBackSpace();
  } else if (!FHead.empty()) {
    FRegExpr->Prev();
    if (FRegExpr->IsStart() && Integer(FHead.size()) == FDeleteNumber) {
      // Only the fixed prefix is left before the caret: it stays, and the
      // expression goes back to after the head, also when the caret stands
      // inside the prefix.
      FRegExpr->SetUpdateOn(false);
      FRegExpr->Reset();
      for (Char C : FHead) FRegExpr->Next(C);
      FRegExpr->SetUpdateOn(true);
      // Switching insertion on may have reported the rest of the prefix to the right of the caret.
      // Undoing it keeps the expression exactly at the end of FHead.
      UndoInsertion();
      BeepOnError();
    } else {
      // Fixed characters go together with the one they follow: from "12-" with a forced dash,
      // FDeleteNumber is 1, two Backspaces are sent and "1" remains.
      const Integer N = std::min(FDeleteNumber + 1, Integer(FHead.size()));
      for (Integer I = 0; I < N; ++I) FEdit->SendMyKeyPress(Char(8));
      FHead.resize(FHead.size() - size_t(N));
      RefreshTail();
    }
  }
  FSelect.clear();
  return false;
}

bool TcxMaskEditRegExprExMode::PressDelete() {
  CursorCorrection();
  Clear();
  if (FEdit->SelLength() > 0) {
    // As Backspace, also once a fixed prefix has been kept out of the selection.
    if (DeleteSelected()) return PressBackSpace();
  } else if (!FTail.empty()) {
    if (FHead.empty() && Reinsert()) {
      // The fixed prefix after the caret stays.
      UndoInsertion();
      BeepOnError();
    } else {
      Clear();
      Char C = FTail.front();
      const bool Accepted = FRegExpr->Next(C);
      // Delete takes a character and the fixed ones it brings with it. With the tail "2-34" and a
      // forced dash, N is 2 and "34" remains.
      const Integer N = std::min(Integer(FUpdate.size()) + 1, Integer(FTail.size()));
      for (Integer I = 0; I < N; ++I) FEdit->SendMyKeyDown(cxMaskEditKey::Delete, TShiftState());
      FTail.erase(0, size_t(N));
      // Back over exactly what the step took: a step back through the
      // insertion's undoing would also take a fixed character typed before.
      if (Accepted) UndoSteps(1 + Integer(FUpdate.size()));
      RefreshTail();
    }
  }
  FSelect.clear();
  return false;
}

bool TcxMaskEditRegExprExMode::PressLeft() {
  CursorCorrection();
  Clear();
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  if (L > 0 && !FEdit->ShiftOn()) {
    if (S + L != Integer(FHead.size())) return true;
    // Each selected character is one step here, so insertion is off while the split moves to the
    // left end of the selection.
    FRegExpr->SetUpdateOn(false);
    inherited::PressLeft();
    Clear();
    FRegExpr->SetUpdateOn(true);
    if (!FUpdate.empty()) UndoInsertion();
    return true;
  }
  inherited::PressLeft();
  // At the start a fixed prefix stays before the caret.
  if (FRegExpr->IsStart() && FDeleteNumber > 0 && FDeleteNumber == (S == 0 ? L : S)) --FDeleteNumber;
  // The inherited step moved one character. The fixed ones passed over need a Left each, and the
  // returned true adds the platform's own. From the end of "12-" with a forced dash, one Left is
  // sent and the caret ends at 1.
  for (Integer I = 0; I < FDeleteNumber && !FHead.empty(); ++I) {
    FTail.insert(FTail.begin(), FHead.back());
    FHead.pop_back();
    FEdit->SendMyKeyDown(cxMaskEditKey::Left, TShiftState());
  }
  Clear();
  return true;
}

bool TcxMaskEditRegExprExMode::PressRight() {
  CursorCorrection();
  Clear();
  const Integer S = FEdit->SelStart(), L = FEdit->SelLength();
  if (L > 0 && !FEdit->ShiftOn()) {
    if (S != Integer(FHead.size())) return true;
    FRegExpr->SetUpdateOn(false);
    inherited::PressRight();
    Clear();
    FRegExpr->SetUpdateOn(true);
    if (FUpdate.empty()) return true;
    // The platform collapses the selection to its end; the expression has
    // gone over the fixed characters there, so the caret goes past them too.
    FEdit->SendMyKeyDown(cxMaskEditKey::Right, TShiftState());
    TakeInserted();
    return false;
  }
  inherited::PressRight();
  // As in PressLeft, the platform's own key accounts for one character and a Right is sent for
  // each fixed one after it. With "2-34" after the caret, one is sent for the dash.
  for (size_t I = 0; I < FUpdate.size() && !FTail.empty(); ++I) {
    FHead += FTail.front();
    FTail.erase(0, 1);
    FEdit->SendMyKeyDown(cxMaskEditKey::Right, TShiftState());
  }
  Clear();
  return true;
}

bool TcxMaskEditRegExprExMode::PressHome() {
  CursorCorrection();
  Clear();
  inherited::PressHome();
  return true;
}

bool TcxMaskEditRegExprExMode::PressEnd() {
  // The caret snaps with insertion on, before it is switched off.
  CursorCorrection();
  Clear();
  // The tail already holds its fixed characters, so it is fed with insertion off. What is reported
  // on switching it on again stays in FUpdate until the next handler clears it.
  FRegExpr->SetUpdateOn(false);
  inherited::PressEnd();
  FRegExpr->SetUpdateOn(true);
  return true;
}
