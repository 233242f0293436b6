/*
 * Runs a single-line text edit around an inner platform edit control, keeping three things in
 * step: the edit value, the display text held by the inner control, and the value the view info
 * draws. SynchronizeDisplayValue carries the edit value to the text and SynchronizeEditValue
 * carries the text back, while UpdateDrawValue refreshes what is painted when no inner control is
 * shown. Typing, scrolling and item picks go through optional lookup data, with FFindSelection
 * marking a search whose completed tail is selected. Many paths depend on whether a user action is
 * in progress: then the text changes and DoEditing must agree, otherwise the edit value follows at
 * once and the modified state is cleared. Spell checker hooks and the handling of window messages
 * sit beside this.
 */
#include "cxTextEdit.h"

#include "Bcd.h"
#include "Clipbrd.h"
#include "cxContainerStyleValues.h"
#include "cxControlsInput.h"
#include "cxControlsHelpers.h"
#include "cxDataStorage.h"
#include "cxDrawTextUtilsWin.h"
#include "cxEditConsts.h"
#include "cxEditPaintUtils.h"
#include "cxEditUtils.h"
#include "cxFormatsWin.h"
#include "cxGeometry.h"
#include "cxGraphics.h"
#include "cxLookAndFeelPaintersUtils.h"
#include "cxVariants.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------
// The text edit

NV_MESSAGE_MAP(TcxCustomTextEdit) {
  using T = TcxCustomTextEdit;
  M.On<&T::WMClear>(WM_CLEAR);
  M.On<&T::WMCommand>(WM_COMMAND);
  M.On<&T::WMGetText>(WM_GETTEXT);
  M.On<&T::WMGetTextLength>(WM_GETTEXTLENGTH);
  M.On<&T::WMSetFocus>(WM_SETFOCUS);
  M.On<&T::WMSetText>(WM_SETTEXT);
}

namespace {
// The edit's own WndProc answers the replace message, while the redraw message is posted to the
// inner control and comes back through InternalSpellCheckerHandler.
constexpr Cardinal WM_SPELLCHECKER_REPLACE = 0x812C;
constexpr Cardinal WM_SPELLCHECKER_REDRAW = 0x812D;

}  // namespace

// The inner control must already exist here, as its colour and selection event are set at once.
// Registering with the format controller comes last, so a format change finds an edit whose lookup
// data is in place.
void TcxCustomTextEdit::Initialize() {
  inherited::Initialize();
  FBeepOnEnter = true;
  FFindSelection = false;
  if (TcxCustomInnerTextEdit* I = InnerTextEditControl()) {
    I->SetColor(clWindow);
    InnerTextEdit()->SetOnSelChange(TNotifyEvent(this, &TcxCustomTextEdit::SelChange));
  }
  SetBounds(Left(), Top(), 121, 21);
  // The properties' class decides which lookup data is made, and it may name none. FLookupData is
  // then not created here, which is why so many methods below test it before use.
  if (TcxCustomTextEditLookupDataClass C = Properties()->ClassMeta()->GetLookupDataClass()) {
    FLookupData = C.Create(static_cast<TPersistent*>(this));
    FLookupData->SetOnSelectItem(TNotifyEvent(this, &TcxCustomTextEdit::HandleSelectItem));
  }
  if (TcxFormatController* C = cxFormatController()) C->AddListener(this);
}

// Undoes Initialize: the format listener goes first, so no format change reaches a half torn down
// edit. The text is copied to FText while the properties still exist, because WMGetText and
// WMGetTextLength answer from FText once Properties() is null.
void TcxCustomTextEdit::Destroy() {
  if (TcxFormatController* C = cxFormatController()) C->RemoveListener(this);
  if (Properties()) FText = Text();
  FreeAndNil(FLookupData);
  inherited::Destroy();
}

TcxCustomInnerTextEdit* TcxCustomTextEdit::InnerTextEditControl() const {
  return FInnerEdit ? dynamic_cast<TcxCustomInnerTextEdit*>(FInnerEdit->GetControl()) : nullptr;
}

IcxInnerTextEdit* TcxCustomTextEdit::InnerTextEdit() const { return dynamic_cast<IcxInnerTextEdit*>(FInnerEdit); }

bool TcxCustomTextEdit::IsTextInputMode() {
  return ActiveProperties()->EchoMode() == eemNormal && ActiveProperties()->CanModify();
}

// The properties are told first, so that the display text is then rebuilt from the unchanged edit
// value under the new formats.
void TcxCustomTextEdit::FormatChanged() {
  ActiveProperties()->Changed();
  SynchronizeDisplayValue();
}

// A focused or inplace edit is left out, so after a correction there the value waits for the
// normal posting instead of being posted by SpellCheckerSetSelText.
bool TcxCustomTextEdit::CanSpellCheckerPostEditValue() {
  return !IsInplace() && CanPostEditValue() && !Focused();
}

void TcxCustomTextEdit::DoDrawMisspellings() {
  if (dxISpellChecker) dxISpellChecker->DrawMisspellings(this);
}

// Records the first visible character as the mark InternalCheckSelection compares against. Without
// this record each later check would report the same scroll again.
void TcxCustomTextEdit::DoLayoutChanged() {
  if (IcxInnerTextEdit* I = InnerTextEdit()) FLastFirstVisibleCharIndex = I->GetFirstVisibleCharIndex();
  if (dxISpellChecker) dxISpellChecker->LayoutChanged(this);
}

void TcxCustomTextEdit::DoSelectionChanged() {
  if (dxISpellChecker) dxISpellChecker->SelectionChanged(this);
}

void TcxCustomTextEdit::DoSpellCheckerPostEditValue() { SpellCheckerSetValue(Variant(GetDisplayValue())); }

void TcxCustomTextEdit::DoTextChanged() {
  if (dxISpellChecker) dxISpellChecker->TextChanged(this);
}

// Runs ahead of the inherited handling of the inner control's messages. It returns true just for
// the redraw message, which is private to this edit; for the others the platform still has its
// turn.
bool TcxCustomTextEdit::InternalSpellCheckerHandler(TMessage& Message) {
  // Without a checker only the layout and selection records are kept.
  switch (Message.Msg) {
    case WM_SIZE:
    case WM_SETFONT:
      DoLayoutChanged();
      break;
    case WM_SETFOCUS:
      if (dxISpellChecker) dxISpellChecker->CheckStart(this);
      break;
    case WM_KILLFOCUS:
      if (dxISpellChecker) dxISpellChecker->CheckFinish();
      break;
    case WM_PAINT:
    case WM_CTLCOLOREDIT:
    case CN_CTLCOLOREDIT:
      // The marks go on top once the platform's painting is done.
      if (dxISpellChecker && InnerTextEditControl() && InnerTextEditControl()->HandleAllocated())
        PostMessageW(InnerTextEditControl()->Handle(), WM_SPELLCHECKER_REDRAW, 0, 0);
      break;
    case EM_UNDO:
    case WM_UNDO:
      if (dxISpellChecker2) dxISpellChecker2->Undo(this);
      break;
    // The platform sends no notice here for a moved caret or selection, so the end of a key press
    // or mouse click is used as the moment to compare positions.
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      InternalCheckSelection();
      break;
    case WM_SPELLCHECKER_REDRAW:
      // One redraw for a burst of paints.
      if (InnerTextEditControl() && InnerTextEditControl()->HandleAllocated())
        dxMessagesController()->KillMessages(InnerTextEditControl()->Handle(), WM_SPELLCHECKER_REDRAW, 0, true);
      DoDrawMisspellings();
      return true;
    default:
      break;
  }
  return false;
}

bool TcxCustomTextEdit::IsChildWindow(HWND AWnd) {
  return inherited::IsChildWindow(AWnd) || (dxISpellChecker && dxISpellChecker->IsSpellCheckerDialogControl(AWnd));
}

// Finds out by comparison what has moved since the last call. A scroll wins: then the layout is
// reported and the selection records keep their old values, so a selection that moved in the same
// step still differs and is reported by the next call.
void TcxCustomTextEdit::InternalCheckSelection() {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I || !FInnerEdit->GetControl()->HandleAllocated()) return;
  if (I->GetFirstVisibleCharIndex() != FLastFirstVisibleCharIndex) {
    DoLayoutChanged();
  } else if (I->GetSelStart() != FLastSelPosition || I->GetSelLength() != FLastSelLength) {
    FLastSelPosition = I->GetSelStart();
    FLastSelLength = I->GetSelLength();
    DoSelectionChanged();
  }
}

// Hands the view's colours and font to the inner control. The text colour is set on a temporary
// copy of the font, since setting it on the style's visible font would change the style itself.
// Nothing is done while the edit is still being created.
void TcxCustomTextEdit::AdjustInnerEdit() {
  if (!FInnerEdit || FIsCreating) return;
  const TcxScopedLock BoundsLock(FInnerEdit, &IcxCustomInnerEdit::LockBounds);
  TWinControl* C = FInnerEdit->GetControl();
  C->SetColor(ViewInfo()->BackgroundColor());
  TOwned<TFont> F(New<TFont>());
  F->Assign(ActiveStyle()->VisibleFont());
  F->SetColor(ViewInfo()->TextColor);
  C->Font()->Assign(F.get());
}

// Works out the text and caret that replacing the selection with Value would give, without storing
// them. With "abcdef", start 2, length 2 and Value "XYZ" the result is "abXYZef" and caret 5.
// False means the change is refused, and callers must then leave both output values unused.
bool TcxCustomTextEdit::CanChangeSelText(const String& Value, String& ANewText, Integer& ANewSelStart) {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (FIsUserAction && S == esNoEdit) return false;
  // Fixed list and no-edit styles take a replacement as a whole, so everything is selected before
  // the positions are read.
  if (S == esFixedList || S == esNoEdit) SelectAll();
  const String T = Text();
  IcxInnerTextEdit* I = InnerTextEdit();
  // The positions are read from the inner control directly, because SelStart and SelLength report
  // 0 for a fixed list outside a search and would hide the SelectAll above. Both are cut to the
  // text's size, so the substr calls below stay in range.
  const Integer Start = std::min<Integer>(I ? I->GetSelStart() : 0, Integer(T.size()));
  const Integer Length = std::min<Integer>(I ? I->GetSelLength() : 0, Integer(T.size()) - Start);
  const Integer MaxLength = ActiveProperties()->GetMaxLength();
  // The length limit applies to user input in the free styles. Changes from code, list styles and
  // a limit below 1 skip it.
  if (!FIsUserAction || S == esEditList || S == esFixedList || MaxLength < 1) {
    ANewText = S == esFixedList ? Value : T.substr(0, Start) + Value + T.substr(Start + Length);
    ANewSelStart = Start + Integer(Value.size());
  } else {
    // The part before the caret plus the new text is cut first, and what follows fills the
    // remaining room. With limit 6, "abcdef", start 2, length 2 and "XYZ", P is "abXYZ", the caret
    // 5 and the text "abXYZe".
    String P = (T.substr(0, Start) + Value).substr(0, MaxLength);
    ANewSelStart = Integer(P.size());
    // P ends before the old caret just when the caret already stood beyond the limit, as with
    // limit 4 and start 6. Nothing can be inserted there, so the change is refused.
    if (ANewSelStart < Start) return false;
    ANewText = (P + T.substr(Start + Length)).substr(0, MaxLength);
  }
  // Validation works on a variant it may alter, and the altered text is what the caller gets.
  // DoEditing is asked after it, so that a rejected text does not start an edit.
  Variant V = ANewText;
  if (!ActiveProperties()->IsDisplayValueValid(V, InternalFocused())) return false;
  if (FIsUserAction && !DoEditing()) return false;
  ANewText = VarToStr(V);
  return true;
}

void TcxCustomTextEdit::CheckEditValue() {
  if (DataBinding()->CanCheckEditorValue() && ActiveProperties()->IsEditValueNumeric() && !PropertiesChangeLocked() &&
      ActiveProperties()->IsValueBoundsDefined())
    CheckEditorValueBounds();
}

// The edit's own properties are told first. With a repository item the active properties are a
// second source of handlers, so theirs is called too.
void TcxCustomTextEdit::DoOnNewLookupDisplayText(const String& AText) {
  if (Properties()->OnNewLookupDisplayText) Properties()->OnNewLookupDisplayText(this, AText);
  if (RepositoryItem() && ActiveProperties()->OnNewLookupDisplayText)
    ActiveProperties()->OnNewLookupDisplayText(this, AText);
}

Integer TcxCustomTextEdit::GetInnerEditHeight() {
  return FInnerEdit ? cxTextHeight(FInnerEdit->GetControl()->Font()) : 0;
}

Integer TcxCustomTextEdit::GetItemIndex() {
  return FLookupData ? LookupKeyToItemIndex(FLookupData->GetCurrentKey()) : -1;
}

TObject* TcxCustomTextEdit::GetItemObject() {
  const Integer I = GetItemIndex();
  return I == -1 ? nullptr : ActiveProperties()->LookupItems()->Objects(I);
}

// Takes the item just picked in the lookup data as the edit value. Picking the value the edit
// already has needs no permission from DoEditing and does not mark the edit as modified after
// entering, yet the text is still stored and selected again.
void TcxCustomTextEdit::HandleSelectItem(TObject*) {
  const Variant V = LookupKeyToEditValue(FLookupData->GetCurrentKey());
  const bool Same = VarEqualsExact(EditValue(), V);
  if (!Same && !DoEditing()) return;
  // The modified state is saved around the store, and the text-changed lock is held so that the
  // new text does not start another lookup. The restore block runs at the end of the method, after
  // the selection and the refresh.
  SaveModified();
  LockLookupDataTextChanged();
  TFinally Restore([&] {
    UnlockLookupDataTextChanged();
    RestoreModified();
  });
  SetInternalEditValue(V);
  if (!Same) SetModifiedAfterEnter(true);
  SelectAll();
  ShortRefreshContainer(false);
}

// Goes from key to display text to edit value, the last step being the same PrepareEditValue used
// for typed text, here as if the edit had no focus. FLookupData must exist.
Variant TcxCustomTextEdit::LookupKeyToEditValue(const Variant& AKey) {
  Variant R;
  PrepareEditValue(Variant(FLookupData->GetDisplayText(AKey)), R, false);
  return R;
}

// In this class the key is the item's index itself. A null or empty key means no current item and
// gives -1, the value GetItemObject tests before reaching into the items.
Integer TcxCustomTextEdit::LookupKeyToItemIndex(const Variant& AKey) {
  return VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
}

bool TcxCustomTextEdit::NeedResetInvalidTextWhenPropertiesChanged() {
  return !IsInplace() && !DataBinding()->IDefaultValuesProvider()->IsDataStorage();
}

void TcxCustomTextEdit::ResetOnNewDisplayValue() {
  if (ActiveProperties()->UseLookupData()) SetFindSelection(false);
}

// Sets the text the way a user's edit would: DoEditing may refuse it, and afterwards the edit
// counts as modified since it was entered.
void TcxCustomTextEdit::SetEditingText(const String& Value) {
  if (!DoEditing()) return;
  SetText(Value);
  SetModifiedAfterEnter(true);
}

// Moves the current key and lets the edit value follow. Clicks are locked during the change, and a
// single Click follows if the index really differs, with the modified flag cleared before it so
// handlers see an unmodified edit. Without lookup data the call does nothing.
void TcxCustomTextEdit::SetItemIndex(Integer Value) {
  if (!FLookupData) return;
  const Integer Old = GetItemIndex();
  {
    const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
    FLookupData->SetCurrentKey(ItemIndexToLookupKey(Value));
    const Variant V = LookupKeyToEditValue(FLookupData->GetCurrentKey());
    // The value is written just when it differs exactly from the present one, which spares a
    // needless change when two keys give the same value.
    if (!VarEqualsExact(V, EditValue())) {
      LockLookupDataTextChanged();
      TFinally Unlock([&] { UnlockLookupDataTextChanged(); });
      SetEditValue(V);
    }
  }
  if (GetItemIndex() != Old) {
    SetModified(false);
    Click();
  }
}

// Counts as a user action when the edit has focus or the spell checker is replacing a word. That
// choice decides whether DoEditing is asked and the length limit applies, and whether
// InternalSetDisplayValue also updates the edit value.
void TcxCustomTextEdit::SetSelText(const String& Value) {
  const auto UserAction = UserActionScope(Focused() || FIsChangeBySpellChecker);
  String NewText;
  Integer NewStart = 0;
  if (!CanChangeSelText(Value, NewText, NewStart)) return;
  InternalSetDisplayValue(Variant(NewText));
  SetSelStart(NewStart);
}

// Cuts the selected part out and puts the caret where it began, provided the new text is accepted:
// "abcdef" with start 2 and length 3 becomes "abf" with caret 2. The end is limited to the text's
// size because substr throws beyond it.
void TcxCustomTextEdit::ClearSelection() {
  if (SelLength() <= 0) return;
  const Integer Start = SelStart();
  const String T = Text();
  if (SetDisplayTextResult(T.substr(0, Start) + T.substr(std::min<size_t>(T.size(), Start + SelLength()))))
    SetSelStart(Start);
}

// Brings the text in line after the properties or items changed. Free styles keep a text the user
// has modified. The list styles test whether the text is still allowed and otherwise replace it
// with the default one; a valid text goes on to a normal synchronization.
void TcxCustomTextEdit::UpdateDisplayValue() {
  if (PropertiesChangeLocked()) return;
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEdit || S == esNoEdit) {
    if (!ModifiedAfterEnter()) DataBinding()->UpdateDisplayValue();
    return;
  }
  if ((ModifiedAfterEnter() && !IsEditValidated()) || NeedResetInvalidTextWhenPropertiesChanged()) {
    Variant V = Text();
    if (!ActiveProperties()->IsDisplayValueValid(V, true)) {
      SaveModified();
      {
        // This inner scope ends before ModifiedAfterEnter is asked below, so the question sees the
        // restored state and not the one left by writing the default text. An unmodified edit then
        // takes its value from that text.
        TFinally Restore([&] { RestoreModified(); });
        DataBinding()->SetDisplayValue(ActiveProperties()->DefaultFocusedDisplayValue());
      }
      if (!ModifiedAfterEnter()) SynchronizeEditValue();
      return;
    }
  }
  SynchronizeDisplayValue();
}

void TcxCustomTextEdit::Loaded() {
  inherited::Loaded();
  ShortRefreshContainer(false);
}

bool TcxCustomTextEdit::DoInnerControlDefaultHandler(TMessage& Message) {
  if (InternalSpellCheckerHandler(Message)) return true;
  return inherited::DoInnerControlDefaultHandler(Message);
}

bool TcxCustomTextEdit::DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                                           bool AIsMouseEvent) {
  const bool R = inherited::DoRefreshContainer(P, Button, Shift, AIsMouseEvent);
  if (R) AdjustInnerEdit();
  return R;
}

// Outside the two editable styles the inner control gets no place of its own, and the text is seen
// through the view info that UpdateDrawValue fills.
TcxContainerInnerControlBounds TcxCustomTextEdit::GetInnerControlBounds(const TRect& AInnerControlsRegion,
                                                                        TControl* AControl) {
  if (IsEditClass()) return inherited::GetInnerControlBounds(AInnerControlsRegion, AControl);
  return TcxContainerInnerControlBounds{false, TRect{}};
}

void TcxCustomTextEdit::SetScrollBarsParameters(bool AIsScrolling) {
  inherited::SetScrollBarsParameters(AIsScrolling);
  InternalCheckSelection();
}

// In password mode with no password character set, the inner window is made again before the new
// style is applied. This is skipped while the edit is being created or destroyed, when there is no
// settled window to replace.
void TcxCustomTextEdit::ContainerStyleChanged(TObject* Sender) {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (I && !IsDestroying() && !FIsCreating && ActiveProperties()->PasswordChar() == 0 &&
      ActiveProperties()->EchoMode() == eemPassword)
    cxRecreateControlWnd(I, false);
  inherited::ContainerStyleChanged(Sender);
}

bool TcxCustomTextEdit::DoIsMouseWheelHandleNeeded(TShiftState Shift) {
  return GetScrollLookupDataList(escMouseWheel) && !HasPopupWindow() && ActiveProperties()->UseLookupData() &&
         FLookupData && !FLookupData->IsEmpty() && HandleMouseWheel(Shift);
}

// DoEditing is asked after it is known that the wheel applies here, so turning the wheel over an
// edit with nothing to scroll does not start an edit. Turning up goes to the previous item.
bool TcxCustomTextEdit::InternalMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (inherited::InternalMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!DoIsMouseWheelHandleNeeded(Shift) || !DoEditing()) return false;
  ScrollLookupData(WheelDelta > 0 ? egdPrev : egdNext);
  return true;
}

// Places the inner control at its text height inside the client area. The flag stops a second run
// from inside this one, since moving and aligning controls can lead back here.
void TcxCustomTextEdit::AdjustInnerEditPosition() {
  if (!FInnerEdit || FInnerEditPositionAdjusting) return;
  FInnerEditPositionAdjusting = true;
  TFinally Done([&] { FInnerEditPositionAdjusting = false; });
  const Integer H = GetInnerEditHeight();
  TRect R = ViewInfo()->ClientRect;
  const TRect& O = ContentParams.Offsets;
  Integer Top = 0;
  switch (ActiveProperties()->Alignment()->Vert()) {
    case taTopJustify:
      Top = R.Top + O.Top;
      break;
    case taBottomJustify:
      Top = R.Bottom - H - O.Bottom;
      break;
    default:
      // Centres within the room left by the offsets. With top 0, bottom 20, height 13 and offsets
      // of 2, this gives 2 + 3 / 2 = 3, so the control spans 3 to 16.
      Top = R.Top + O.Top + (R.Bottom - R.Top - H - O.Top - O.Bottom) / 2;
  }
  // A font taller than the room would give a start above the area: height 30 in the same box
  // yields -5. The limit brings it back to 2, so the first line's top stays visible and the bottom
  // is cut off.
  Top = std::max(Top, R.Top + O.Top);
  const TRect B{R.Left + O.Left, Top, R.Left + O.Left + (R.Right - R.Left + 1 - O.Left - O.Right), Top + H};
  TWinControl* C = FInnerEdit->GetControl();
  if (C->BoundsRect() != B) C->SetBounds(B.Left, B.Top, cxRectWidth(B), cxRectHeight(B));
  if (IsInplace()) {
    R = cxRectInflate(R, 0, -1);
  } else if (ViewInfo()->NativeStyle && ViewInfo()->ComboBoxStyle &&
             (ActiveProperties()->GetEditingStyle() == esEdit || ActiveProperties()->GetEditingStyle() == esEditList)) {
    // The themed combo frame keeps its last column and row.
    --R.Right;
    --R.Bottom;
  }
  AlignControls(C, R);
}

// Handles a change of the inner text. When the text was written by SynchronizeDisplayValue the
// modified state is saved and put back, so that showing a value does not count as editing it.
void TcxCustomTextEdit::ChangeHandler(TObject* Sender) {
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  // The flag is copied once, so that the save here and the restore at the end take the same
  // decision even if the flag changes in between.
  const bool Sync = FIsDisplayValueSynchronizing;
  if (Sync) SaveModified();
  TFinally Restore([&] {
    if (Sync) RestoreModified();
  });
  inherited::ChangeHandler(Sender);
  if (!IsEditClass()) UpdateDrawValue();
  if (Focused() && ActiveProperties()->IsEditValueNumeric() && ActiveProperties()->HasDigitGrouping(Sync))
    SeparateDigitGroups(this);
}

void TcxCustomTextEdit::DoEditValueChanged() {
  inherited::DoEditValueChanged();
  DoTextChanged();
}

// List styles can always go on searching. In a free text the search goes on at the end of the
// text, over a selection or during a running search. With "abc" and the caret after "a", no
// selection and no search, typing is plain insertion and is not completed.
bool TcxCustomTextEdit::CanContinueIncrementalSearch() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esEditList || S == esFixedList) return true;
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I) return FFindSelection;
  return (I->GetSelLength() == 0 && I->GetSelStart() == Integer(Text().size())) || I->GetSelLength() > 0 ||
         FFindSelection;
}

// True when a search could find nothing and leaves nothing to reset: the list is empty, there is
// no current key, and the inner control is visible and shows the typed text itself.
bool TcxCustomTextEdit::IsSearchIdle() {
  if (!FLookupData || !FLookupData->IsEmpty()) return false;
  const Variant K = FLookupData->GetCurrentKey();
  if (!VarIsNull(K) && !VarIsEmpty(K) && K.AsInteger() != -1) return false;
  return IsEditClass() && FInnerEdit && FInnerEdit->GetControl()->Visible();
}

// Looks AText up and, on a hit, shows the text with its completion selected, so the next key
// replaces the completion. If "ab" is found with the tail "cd", the edit shows "abcd" with start 2
// and length 2. The result tells the caller whether the text is already in place.
bool TcxCustomTextEdit::FillFromList(String& AText) {
  IcxInnerTextEdit* I = InnerTextEdit();
  const Char Ime = I ? I->GetImeLastChar() : Char(0);
  String T = AText;
  if (Ime) T += Ime;
  String Tail;
  const bool Found = FLookupData->Locate(T, Tail, false);
  if (Found) {
    AText = T;
    // The character still held by the input method took part in the search but is not yet part of
    // the typed text. On a hit it moves to the front of the tail: "a" with pending "b" and tail
    // "cd" gives "a" and "bcd".
    if (Ime) {
      AText.pop_back();
      Tail.insert(Tail.begin(), Ime);
    }
  }
  FFindSelection = Found;
  // An emptied search text ends the search. A fixed list keeps its shown item, while the other
  // styles are cleared.
  if (AText.empty()) {
    if (ActiveProperties()->GetEditingStyle() != esFixedList) InternalSetDisplayValue(Variant(String()));
    FFindSelection = false;
  }
  if (Found) {
    DataBinding()->SetDisplayValue(Variant(AText + Tail));
    SetSelStart(Integer(AText.size()));
    SetSelLength(Integer(Tail.size()));
  }
  UpdateDrawValue();
  return Found;
}

// Turns a typed character into an incremental search where lookup data is in use. A key that the
// search has dealt with is set to 0 so the inner control does not insert it a second time; a key
// left alone goes on to the control.
void TcxCustomTextEdit::DoEditKeyPress(Char& Key) {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (I) I->SetInternalUpdating(true);
  inherited::DoEditKeyPress(Key);
  if (Key == 0) return;
  // Releases the lock a previous key press may have left behind. The search branches below take it
  // again and do not release it, so it outlasts this call.
  UnlockLookupDataTextChanged();
  TcxCustomTextEditProperties* P = ActiveProperties();
  const TcxEditEditingStyle S = P->GetEditingStyle();
  const Variant PrevKey = FLookupData ? FLookupData->GetCurrentKey() : Variant();
  const bool PrevFind = FFindSelection;
  bool Found = false;
  {
    // Runs last: after the clicks are unlocked and the user action ends.
    TFinally ClickAfter([&] {
      if (P->UseLookupData() && FLookupData && !VarEqualsExact(FLookupData->GetCurrentKey(), PrevKey)) DoClick();
    });
    const auto UserAction = UserActionScope(true);
    // Without a visible selection in the fixed list there is no typed part to shorten, so
    // backspace simply ends the search.
    if (S == esFixedList && Key == u'\b' && !P->FixedListSelection()) {
      Key = 0;
      SetFindSelection(false);
    }
    const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
    if (Key == u'\b' && P->UseLookupData() && P->CanIncrementalSearch()) {
      // In an edit list backspace has to lead to an item again. Everything from the caret to the
      // end is therefore treated as a completion, which starts a search the next step can shorten.
      if (S == esEditList && !Text().empty() && !FFindSelection) {
        SetSelLength(Integer(Text().size()) - SelStart());
        FFindSelection = true;
      }
      if (FFindSelection) {
        // Drops the selected completion and then one typed character: "abcd" with "cd" selected
        // becomes "ab", then "a", and "a" is searched. In the free style without a running search
        // this is skipped and the inner control handles the backspace.
        String T = Text().substr(0, std::max(0, Integer(Text().size()) - SelLength()));
        if (!T.empty()) T.pop_back();
        LockLookupDataTextChanged();
        Found = FillFromList(T);
      }
      if (S == esFixedList) Key = 0;
    } else if (Key != 0 && IsTextChar(Key) && P->UseLookupData()) {
      if (P->CanIncrementalSearch() && IsSearchIdle()) {
        // What the search would leave, without reading the whole text for
        // it or drawing a value the inner edit shows itself.
        LockLookupDataTextChanged();
        FFindSelection = false;
      } else if (P->CanIncrementalSearch() && CanContinueIncrementalSearch()) {
        LockLookupDataTextChanged();
        String T = Text();
        // Builds the text to search for. A selection and what follows it are replaced by the key,
        // so "abcd" with "cd" selected and "x" typed gives "abx"; without a selection the editable
        // styles insert the key at the caret.
        if (SelLength() > 0) {
          T = T.substr(0, SelStart()) + Key;
        } else if (S != esFixedList) {
          T.insert(std::min<size_t>(T.size(), SelStart()), 1, Key);
        } else if (FFindSelection) {
          T += Key;
          Found = FillFromList(T);
          if (!Found) T = String(1, Key);
        } else {
          T = String(1, Key);
        }
        if (!Found) Found = FillFromList(T);
        // A fixed list that shows no selection gets a second chance: when the longer text fits no
        // item, the key alone is tried as the start of a new search.
        if (S == esFixedList && !P->FixedListSelection() && !Found) {
          T = String(1, Key);
          Found = FillFromList(T);
        }
      }
      // The list styles accept no character that leads to no item, so the key is dropped.
      // FillFromList has cleared the search mark on the miss; it is set again here where a text or
      // an earlier search remains to go on from.
      if ((S == esEditList || S == esFixedList) && !Found) {
        Key = 0;
        if (S == esEditList)
          FFindSelection = !Text().empty();
        else if (P->FixedListSelection() && PrevFind)
          FFindSelection = true;
      }
    }
  }
  // On a hit the text, including this character, is already in the edit. The inner control's
  // updating flag is lifted just for a key that still has to reach it.
  if (Found) Key = 0;
  if (Key != 0 && I) I->SetInternalUpdating(false);
}

// Moves the current item by one step of the given kind. Clicks are held back while the lookup data
// moves, then one is sent if the key changed, and the value is posted at once if the properties
// ask for it. The callers make sure that FLookupData exists.
void TcxCustomTextEdit::ScrollLookupData(TcxEditLookupDataGoDirection ADirection) {
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  FLookupItemsScrolling = true;
  TFinally Done([&] { FLookupItemsScrolling = false; });
  const Variant Prev = FLookupData->GetCurrentKey();
  {
    const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
    FLookupData->Go(ADirection, false);
  }
  if (VarEqualsExact(Prev, FLookupData->GetCurrentKey())) return;
  DoClick();
  if (CanPostEditValue() && ActiveProperties()->ImmediatePost() && InternalValidateEdit(false))
    InternalPostEditValue(false);
}

// Gives the navigation keys their meaning for the lookup list. Where a key is consumed early,
// DoAfterKeyDown is called by hand before Key is set to 0, since nothing later would see the key.
void TcxCustomTextEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const TcxEditEditingStyle S = P->GetEditingStyle();
  // A fixed list has no caret to move and no character to delete, so these keys just end the
  // search.
  if (S == esFixedList && !IsSpecialKey(Key, Shift) && (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE)) {
    SetFindSelection(false);
    DoAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  IcxInnerTextEdit* I = InnerTextEdit();
  if (I) I->SetInternalUpdating(true);
  // Both are kept from before the inherited call, which may consume the key or end the search. The
  // test for Return below needs to know how things stood when the key was pressed.
  const Word PrevKey = Key;
  const bool PrevFind = FFindSelection;
  inherited::DoEditKeyDown(Key, Shift);
  if (TranslateKey(PrevKey) == VK_RETURN && CanSelectItem(PrevFind) && FLookupData) {
    FLookupData->SelectItem();
    SelectAll();
  }
  // On the platform this range of key codes holds the paging, arrow, Home, End, Insert and Delete
  // keys, along with a few others the switch ignores.
  if (Key >= VK_PRIOR && Key <= VK_DELETE) {
    switch (Key) {
      case VK_LEFT:
      case VK_RIGHT:
        SetFindSelection(false);
        break;
      case VK_DELETE:
        // Deleting a character in an edit list could leave a text that is no item, so the key
        // stops here.
        if (S == esEditList) {
          DoAfterKeyDown(Key, Shift);
          Key = 0;
        } else {
          SetFindSelection(false);
        }
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END:
        // In the styles with a caret Home and End belong to the caret and stay with the inner
        // control; in a fixed list they go to the first and last item.
        if ((Key == VK_HOME || Key == VK_END) && S != esFixedList) break;
        if (P->UseLookupData() && GetScrollLookupDataList(escKeyboard) && FLookupData && !FLookupData->IsEmpty()) {
          // Ctrl turns a page step into a jump to the matching end of the list.
          const bool Ctrl = Shift.Contains(ssCtrl);
          TcxEditLookupDataGoDirection D = egdNext;
          switch (Key) {
            case VK_PRIOR:
              D = Ctrl ? egdBegin : egdPageUp;
              break;
            case VK_NEXT:
              D = Ctrl ? egdEnd : egdPageDown;
              break;
            case VK_END:
              D = egdEnd;
              break;
            case VK_HOME:
              D = egdBegin;
              break;
            case VK_UP:
              D = egdPrev;
              break;
            default:
              D = egdNext;
          }
          ScrollLookupData(D);
          Key = 0;
        }
        break;
      default:
        break;
    }
    // Up, Down and the page keys that scrolled nothing, for example with an empty list, are still
    // kept from a single-line inner control. A multi-line one gets them, as they move its caret
    // between lines.
    if (Key != 0 && Key != VK_HOME && Key != VK_END && Key != VK_LEFT && Key != VK_RIGHT && Key != VK_DELETE &&
        Key != VK_INSERT && !(I && I->GetMultiLine())) {
      DoAfterKeyDown(Key, Shift);
      Key = 0;
    }
  }
  if (Key == VK_END && SelLength() == 0 && S != esFixedList) SetFindSelection(false);
  if (Key != 0 && I) I->SetInternalUpdating(false);
}

void TcxCustomTextEdit::DoFocusChanged() {
  inherited::DoFocusChanged();
  if (FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

void TcxCustomTextEdit::DoSetFocusWhenActivate() {
  SetSelStart(0);
  inherited::DoSetFocusWhenActivate();
}

// The display text lives in the inner control, not in a field here. Without an inner control it is
// empty.
String TcxCustomTextEdit::GetDisplayValue() {
  IcxInnerTextEdit* I = InnerTextEdit();
  return I ? VarToStr(I->GetEditValueVariant()) : String();
}

TClassRef<TWinControl> TcxCustomTextEdit::GetInnerEditClass() { return ClassOf<TcxCustomInnerTextEdit>(); }

void TcxCustomTextEdit::PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) {
  if (!ViewInfo()) return;
  AEditSizeProperties = cxDefaultEditSizeProperties;
  AEditSizeProperties.MaxLineCount = 1;
}

// During a user action just the text changes and the edit value stays behind until it is
// validated. Outside one the search is reset, the value is taken from the text at once and the
// edit counts as unmodified.
void TcxCustomTextEdit::InternalSetDisplayValue(const Variant& Value) {
  DataBinding()->SetDisplayValue(Value);
  if (FIsUserAction) return;
  ResetOnNewDisplayValue();
  SynchronizeEditValue();
  SetModified(false);
}

// Besides the inherited keys and Delete, the keys that would scroll the lookup list count as
// modifying, because they change the value. With a popup window open they do not, nor do Up and
// Down together with Alt.
bool TcxCustomTextEdit::CanKeyDownModifyEdit(Word Key, TShiftState Shift) {
  if (inherited::CanKeyDownModifyEdit(Key, Shift) || Key == VK_DELETE) return true;
  if (!ActiveProperties()->UseLookupData() || !FLookupData || FLookupData->IsEmpty() ||
      !GetScrollLookupDataList(escKeyboard))
    return false;
  if (Key == VK_PRIOR || Key == VK_NEXT) return !HasPopupWindow();
  if (Key == VK_UP || Key == VK_DOWN) return !HasPopupWindow() && !Shift.Contains(ssAlt);
  return false;
}

bool TcxCustomTextEdit::CanKeyPressModifyEdit(Char Key) {
  return Key == u'\b' || Key == 22 || Key == 24 || IsTextChar(Key);
}

bool TcxCustomTextEdit::IsValidChar(Char AChar) {
  return inherited::IsValidChar(AChar) || ActiveProperties()->ValidChars().test(AChar & 0xFF);
}

// After a search in the free style the text may match the current item without being spelled like
// it. The item's own text then takes its place before the inherited validation sees it.
void TcxCustomTextEdit::DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) {
  if (ActiveProperties()->GetEditingStyle() == esEdit && ActiveProperties()->UseLookupData() && FFindSelection &&
      FLookupData) {
    const String Item = FLookupData->GetDisplayText(FLookupData->GetCurrentKey());
    if (InternalCompareString(VarToStr(ADisplayValue), Item, false)) ADisplayValue = Item;
  }
  inherited::DoValidateDisplayValue(ADisplayValue, AErrorText, AError);
}

// A text the lookup data cannot find is reported as new before the inherited validation goes on.
// This concerns just the free style, which is the editable style that allows such a text.
void TcxCustomTextEdit::InternalValidateDisplayValue(const Variant& ADisplayValue) {
  if (ActiveProperties()->GetEditingStyle() == esEdit && ActiveProperties()->UseLookupData() && FLookupData &&
      !FLookupData->Find(VarToStr(ADisplayValue)))
    DoOnNewLookupDisplayText(VarToStr(ADisplayValue));
  inherited::InternalValidateDisplayValue(ADisplayValue);
}

// The lookup data learns of the new properties first, then looks up the present text among the
// items, and last shows its position. The middle step is left out while the text-changed lock is
// on. Callers check FLookupData beforehand.
void TcxCustomTextEdit::TakeLookupItems() {
  FLookupData->PropertiesChanged();
  if (!FLookupDataTextChangedLocked) FLookupData->TextChanged();
  FLookupData->ShowListPosition();
}

// A shorter way through PropertiesChanged when just the lookup items changed. It returns false
// when the full way is needed; otherwise the items are taken over at once and the repaint is put
// off, so that many item changes in a row lead to one refresh.
bool TcxCustomTextEdit::TakeLookupItemsChange() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  if (!P->LookupItemsOnlyTold() || !P->UseLookupData() || !FLookupData || PropertiesChangeLocked() ||
      !HandleAllocated() || IsDestroying())
    return false;
  // What the edit shows of the items: its text, and the current item (a
  // fixed list may draw it), which any change but one after it may touch.
  const Integer Key = FLookupData->CurrentKey();
  const TcxLookupItemsStep Step = FLookupData->ItemsStep();
  // The first index the change may have touched: the item itself for a single change, 0 when the
  // whole list changed, and -1 when neither applies.
  const Integer At = Step == lisOneItem ? P->LookupItemsList()->LastChange().Index : Step == lisWhole ? 0 : -1;
  const String Before = Text();
  TakeLookupItems();
  // A list style's text may be an item now, or no longer; a free text does
  // not depend on the items, nor does anything else a change of the
  // properties sets.
  const TcxEditEditingStyle S = P->GetEditingStyle();
  if ((S == esEditList || S == esFixedList) && !IsPosting()) UpdateDisplayValue();
  PropertiesChangedState();
  // With item 3 current, a change at index 1 may have moved or altered it and counts as shown,
  // while one at index 5 does not. A different current key or text counts in either case.
  const bool Shown = FLookupData->CurrentKey() != Key || (Key >= 0 && At >= 0 && At <= Key) || Text() != Before;
  if (Shown && !FRefreshKept) {
    FRefreshKept = true;
    // The empty message has no content of its own. It makes sure WndProc runs again soon, and
    // WndProc is where the kept refresh is carried out.
    PostMessageW(Handle(), WM_NULL, 0, 0);
  }
  return true;
}

void TcxCustomTextEdit::RefreshForLookupItemChanges() {
  UpdateDrawValue();
  ShortRefreshContainer(false);
  if (FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

// The flag is cleared before the refresh starts. The refresh can send messages that come back
// through WndProc, and these must not start it again.
void TcxCustomTextEdit::ApplyKeptRefresh() {
  if (!std::exchange(FRefreshKept, false)) return;
  if (HandleAllocated() && !IsDestroying() && !PropertiesChangeLocked()) RefreshForLookupItemChanges();
}

// The full way after a change of the properties. A refresh still kept is dropped, as all is worked
// out anew here. The inner control gets its settings before the value is checked and the text
// updated, so both already follow the new rules.
void TcxCustomTextEdit::PropertiesChanged(TObject* Sender) {
  if (TakeLookupItemsChange()) return;
  FRefreshKept = false;
  TcxCustomTextEditProperties* P = ActiveProperties();
  if (P->UseLookupData() && FLookupData) TakeLookupItems();
  if (!PropertiesChangeLocked() && !IsEditClass()) UpdateDrawValue();
  if (IcxInnerTextEdit* I = InnerTextEdit()) {
    SetImeMode(P->ImeMode());
    SetImeName(P->ImeName());
    I->SetAlignment(P->Alignment()->Horz());
    I->SetUseLeftAlignmentOnEditing(P->UseLeftAlignmentOnEditing());
    // Inplace edits do not select their text by themselves on focus, whatever the properties say.
    I->SetAutoSelect(P->AutoSelect() && !IsInplace());
    I->SetCharCase(P->CharCase());
    I->SetEchoMode(P->EchoMode());
    I->SetHideSelection(P->HideSelection());
    I->SetImeMode(P->ImeMode());
    I->SetImeName(P->ImeName());
    I->SetMaxLength(P->GetInnerEditMaxLength());
    I->SetOEMConvert(P->OEMConvert());
    I->SetPasswordChar(P->PasswordChar());
    CheckEditValue();
    if (!IsPosting()) UpdateDisplayValue();
    UpdateDrawValue();
  }
  inherited::PropertiesChanged(Sender);
  if (FInnerEdit) FInnerEdit->GetControl()->Invalidate();
}

// Sets a whole new display text if validation and, during a user action, DoEditing allow it. The
// result tells ClearSelection whether the caret may be moved.
bool TcxCustomTextEdit::SetDisplayTextResult(const String& Value) {
  Variant V = Value;
  if (!ActiveProperties()->IsDisplayValueValid(V, InternalFocused())) return false;
  if (FIsUserAction && !DoEditing()) return false;
  InternalSetDisplayValue(V);
  return true;
}

void TcxCustomTextEdit::SetInternalDisplayValue(const Variant& Value) {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetEditValue(Value);
}

// Builds the display text from the edit value. A value the properties find invalid is shown as the
// default text while focused, and otherwise in plain form, with dates formatted as date and time
// and values that cannot be converted shown as empty.
void TcxCustomTextEdit::SynchronizeDisplayValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool F = InternalFocused();
  Variant D;
  if (P->CanValidate()) {
    Variant E = EditValue();
    if (P->IsEditValueValid(E, F)) {
      P->PrepareDisplayValue(E, D, F);
    } else if (F) {
      D = P->DefaultFocusedDisplayValue();
    } else {
      try {
        const Variant V = EditValue();
        D = VarType(V) == varDate ? Variant(DateTimeToStr(V.AsDateTime())) : Variant(VarToStr(V));
      } catch (const EVariantError&) {
        D = String();
      }
    }
  } else {
    P->PrepareDisplayValue(EditValue(), D, F);
  }
  SaveModified();
  // ChangeHandler reads this flag to tell this write from a user's edit. The block below clears it
  // before restoring the modified state, and redraws last, when the search mark has been reset.
  FIsDisplayValueSynchronizing = true;
  TFinally Done([&] {
    FIsDisplayValueSynchronizing = false;
    RestoreModified();
    ResetOnNewDisplayValue();
    UpdateDrawValue();
  });
  DataBinding()->SetDisplayValue(D);
}

// The opposite way of SynchronizeDisplayValue: the text is turned into an edit value and stored.
// The old value is fetched beforehand just when the properties can compare values; if they cannot,
// the store is reported as no change.
void TcxCustomTextEdit::SynchronizeEditValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool Compare = P->CanCompareEditValue();
  const Variant Old = Compare ? EditValue() : Variant();
  Variant New;
  PrepareEditValue(Variant(GetDisplayValue()), New, InternalFocused());
  InternalStoreEditValue(New);
  EditValueStored(Compare && !InternalVarEqualsExact(Old, New));
}

namespace {
// The selection the view info shows for the list styles.
void SetTextSelection(TcxCustomTextEdit* AEdit) {
  const TcxEditEditingStyle S = AEdit->ActiveProperties()->GetEditingStyle();
  if (S != esFixedList && S != esNoEdit) return;
  TcxCustomTextEditViewInfo* V = AEdit->ViewInfo();
  // No selection is drawn without a running search, or when the properties do not want one in a
  // fixed list.
  if (S == esNoEdit || !AEdit->FindSelection() || !AEdit->ActiveProperties()->FixedListSelection()) {
    V->SelLength = 0;
  } else if (V->DrawSelectionBar) {
    // With a selection bar the range and both colours are turned round, so the part before the
    // completion is marked. For "abcde" with "de" completed the range is start 0, length 3; the
    // branch below would give start 3, length 2.
    V->SelStart = 0;
    V->SelLength = Integer(V->Text.size()) - AEdit->SelLength();
    V->SelTextColor = clHighlight;
    V->SelBackgroundColor = clHighlightText;
  } else {
    V->SelStart = AEdit->SelStart();
    V->SelLength = AEdit->SelLength();
    V->SelTextColor = clHighlightText;
    V->SelBackgroundColor = clHighlight;
  }
}
}  // namespace

// Passes the display text to the view info, which works even before there is a window. Measuring
// and repainting need a handle and are left out without one. The selection is written after the
// view info is calculated and just before the repaint.
void TcxCustomTextEdit::UpdateDrawValue() {
  if (!ViewInfo() || !Properties()) return;
  {
    TOwned<TcxCustomEditViewData> D(CreateViewData());
    static_cast<TcxCustomTextEditViewData*>(D.get())->DisplayValueToDrawValue(Variant(GetDisplayValue()),
                                                                               ViewInfo());
  }
  if (!HandleAllocated()) return;
  CalculateViewInfo(false);
  SetTextSelection(this);
  InvalidateRect(GetControlRect(this), false);
}

// While the inner control's repainting is locked, gaining focus with automatic selection just
// selects the text, and the message goes no further.
void TcxCustomTextEdit::LockedInnerEditWindowProc(TMessage& Message) {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (Message.Msg == WM_SETFOCUS && I && I->GetAutoSelect()) {
    SelectAll();
    return;
  }
  inherited::LockedInnerEditWindowProc(Message);
}

// Sends the inner control a focus message once repainting is free again. Automatic selection is
// off during the call, so that the message does not replace the selection the edit has by now.
void TcxCustomTextEdit::UnlockInnerEditRepainting() {
  inherited::UnlockInnerEditRepainting();
  IcxInnerTextEdit* I = InnerTextEdit();
  TcxCustomInnerTextEdit* C = InnerTextEditControl();
  if (!I || !C || !C->HandleAllocated()) return;
  const bool Prev = I->GetAutoSelect();
  I->SetAutoSelect(false);
  TFinally Restore([&] { I->SetAutoSelect(Prev); });
  SendMessageW(C->Handle(), WM_SETFOCUS, 0, 0);
}

// The spell checker's flag makes SetSelText treat the replacement as a user action even without
// focus, so DoEditing is asked. The flag is cleared before posting. An unfocused edit on its own
// posts at once, since no leaving of the edit would follow to do it.
void TcxCustomTextEdit::SpellCheckerSetSelText(const String& AText, bool APost) {
  {
    FIsChangeBySpellChecker = true;
    TFinally Done([&] { FIsChangeBySpellChecker = false; });
    SetSelText(AText);
  }
  if (APost && CanSpellCheckerPostEditValue()) {
    const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
    DoSpellCheckerPostEditValue();
    InternalPostEditValue(false);
  }
  SetModifiedAfterEnter(true);
}

void TcxCustomTextEdit::CopyToClipboard() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esFixedList || S == esNoEdit) SelectAll();
  if (SelLength() > 0 && InnerTextEdit()) InnerTextEdit()->CopyToClipboard();
}

// With focus, CanChangeSelText serves as a permission test and its text is not used: the inner
// control performs the cut itself. Without focus the same result is reached by copying and then
// replacing the selection with nothing.
void TcxCustomTextEdit::CutToClipboard() {
  if (SelLength() <= 0) return;
  if (Focused()) {
    const auto UserAction = UserActionScope(true);
    String NewText;
    Integer NewStart = 0;
    if (CanChangeSelText(String(), NewText, NewStart)) {
      TMessage M{WM_CUT, 0, 0, 0};
      FInnerEdit->CallDefWndProc(M);
    }
  } else {
    CopyToClipboard();
    SetSelText(String());
  }
}

// Follows the pattern of CutToClipboard. The clipboard text is read beforehand, because validation
// needs to know what the paste would produce.
void TcxCustomTextEdit::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
  const String T = Clipboard()->AsText();
  if (Focused()) {
    const auto UserAction = UserActionScope(true);
    String NewText;
    Integer NewStart = 0;
    if (CanChangeSelText(T, NewText, NewStart)) {
      TMessage M{WM_PASTE, 0, 0, 0};
      FInnerEdit->CallDefWndProc(M);
    }
  } else {
    SetSelText(T);
  }
}

// True where the inner control is what the user sees and types into. It is also false while
// changes of the properties are locked, so the layout and drawing that depend on it treat the edit
// as drawn during that time.
bool TcxCustomTextEdit::IsEditClass() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  return (S == esEdit || S == esEditList) && !PropertiesChangeLocked();
}

void TcxCustomTextEdit::SelectAll() {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SelectAll();
}

Integer TcxCustomTextEdit::GetTextBaseLine() { return ViewInfo()->GetTextBaseLine(); }

// The inner control may hold a selection that has no meaning for the style. A no-edit style, and a
// fixed list outside a search, therefore report 0 whatever the control says; SelLength and SelText
// follow the same rule.
Integer TcxCustomTextEdit::SelStart() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelStart();
}

void TcxCustomTextEdit::SetSelStart(Integer Value) {
  if (ActiveProperties()->GetEditingStyle() == esNoEdit || !InnerTextEdit()) return;
  InnerTextEdit()->SetSelStart(Value);
}

Integer TcxCustomTextEdit::SelLength() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return 0;
  return InnerTextEdit()->GetSelLength();
}

void TcxCustomTextEdit::SetSelLength(Integer Value) {
  if (ActiveProperties()->GetEditingStyle() == esNoEdit || !InnerTextEdit()) return;
  InnerTextEdit()->SetSelLength(Value);
}

String TcxCustomTextEdit::SelText() {
  const TcxEditEditingStyle S = ActiveProperties()->GetEditingStyle();
  if (S == esNoEdit || (S == esFixedList && !FFindSelection) || !InnerTextEdit()) return String();
  return InnerTextEdit()->GetSelText();
}

void TcxCustomTextEdit::SetSelection(Integer ASelStart, Integer ASelLength) {
  SetSelStart(ASelStart);
  SetSelLength(ASelLength);
}

void TcxCustomTextEdit::SetItemObject(TObject* Value) {
  SetItemIndex(ActiveProperties()->LookupItems()->IndexOfObject(Value));
}

String TcxCustomTextEdit::TextHint() { return InnerTextEdit() ? InnerTextEdit()->GetTextHint() : String(); }

void TcxCustomTextEdit::SetTextHint(const String& Value) {
  if (IcxInnerTextEdit* I = InnerTextEdit()) I->SetTextHint(Value);
}

Integer TcxCustomTextEdit::GetCursorPos() {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  return I ? I->GetCursorPos() : 0;
}

// Changes the search mark and redraws. The key handling and FillFromList set the field directly
// instead, because they redraw by themselves or leave that to the inner control.
void TcxCustomTextEdit::SetFindSelection(bool Value) {
  if (!HandleAllocated() || FFindSelection == Value || FDisableRefresh) return;
  FFindSelection = Value;
  CalculateViewInfo(false);
  UpdateDrawValue();
}

void TcxCustomTextEdit::WndProc(TMessage& Message) {
  // A refresh kept by TakeLookupItemsChange is done before the next message is handled, so a paint
  // already sees the new items. It keeps waiting while refreshing is locked or the window is being
  // destroyed.
  if (FRefreshKept && FRefreshLockCount == 0 && !ControlState().Contains(csDestroyingHandle)) ApplyKeptRefresh();
  if (Message.Msg == WM_SPELLCHECKER_REPLACE && InnerTextEditControl() && InnerTextEditControl()->HandleAllocated()) {
    // A spell checker's replacement: text, selection start and length, caret.
    struct TReplacement {
      const WideChar* Text;
      Integer SelStart, SelLength, CaretPos;
    };
    // The message carries a pointer to the sender's record, which is read during this call and not
    // kept. A null pointer skips the replacement.
    const auto* R = reinterpret_cast<const TReplacement*>(Message.LParam);
    if (R) {
      FIsChangeBySpellChecker = true;
      IcxInnerTextEdit* I = InnerTextEdit();
      const bool PrevHide = I->GetHideSelection();
      // Hiding the selection is switched on while the range is selected and replaced, and its old
      // setting returns with the block below.
      I->SetHideSelection(true);
      TFinally Restore([&] {
        I->SetHideSelection(PrevHide);
        FIsChangeBySpellChecker = false;
      });
      SetSelection(R->SelStart, R->SelLength);
      // The 1 lets the platform's undo take the replacement back.
      SendMessageW(InnerTextEditControl()->Handle(), EM_REPLACESEL, 1, LPARAM(R->Text));
      SetSelStart(R->CaretPos);
    }
  }
  inherited::WndProc(Message);
}

void TcxCustomTextEdit::DestroyWnd() {
  // A window made again works its view out anew.
  FRefreshKept = false;
  inherited::DestroyWnd();
}

void TcxCustomTextEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_CONTEXTMENU) return;
  inherited::DefaultHandler(Message);
}

// The inherited handling still sees the search state of the edit being left; after it the mark is
// dropped, so an edit without focus shows no completion.
void TcxCustomTextEdit::DoExit() {
  inherited::DoExit();
  SetFindSelection(false);
}

void TcxCustomTextEdit::KeyPress(Char& Key) {
  if (Key == 27 && FIsPopupWindowJustClosed && !HasPopupWindow()) FIsPopupWindowJustClosed = false;
  inherited::KeyPress(Key);
}

// Comes from outside the class as a window message, so it is run as a user action: ClearSelection
// then asks DoEditing before changing the text. A read-only edit, or one without data, ignores it.
void TcxCustomTextEdit::WMClear(TMessage&) {
  const auto UserAction = UserActionScope(true);
  if (!ActiveProperties()->ReadOnly() && DataBinding()->IsDataAvailable()) ClearSelection();
}

// The inner control reports to this window, with the notice in the high word. The inherited
// handling goes first, so the spell checker is told when the edit has already taken the change.
void TcxCustomTextEdit::WMCommand(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  switch (HIWORD(Message.WParam)) {
    case EN_CHANGE:
      DoTextChanged();
      break;
    case EN_HSCROLL:
    case EN_VSCROLL:
      DoLayoutChanged();
      break;
    default:
      break;
  }
}

// Max counts the closing zero, as the platform defines it. With Max 4 and the text "abcdef", "abc"
// and a zero are written and the result is 3. With Max 0 the buffer is not touched.
void TcxCustomTextEdit::WMGetText(TMessage& Message) {
  const Integer Max = Integer(Message.WParam);
  if (Max <= 0) {
    Message.Result = 0;
    return;
  }
  // After the properties are gone the text kept by Destroy is used, since InternalGetText would
  // need them.
  const String T = (Properties() ? InternalGetText() : FText).substr(0, size_t(Max - 1));
  auto* Buffer = reinterpret_cast<WideChar*>(Message.LParam);
  std::copy(T.begin(), T.end(), Buffer);
  Buffer[T.size()] = 0;
  Message.Result = LRESULT(T.size());
}

void TcxCustomTextEdit::WMGetTextLength(TMessage& Message) {
  Message.Result = LRESULT((Properties() ? InternalGetText() : FText).size());
}

// Makes sure the inner control has a window before the inherited handling, which can pass the
// focus on to it.
void TcxCustomTextEdit::WMSetFocus(TMessage& Message) {
  TcxCustomInnerTextEdit* I = InnerTextEditControl();
  if (I && !IsInplace() && !IsDestroying()) I->HandleNeeded();
  InheritedMessage<inherited>(Message);
}

// The first message sets the text through InternalSetText. If that leads to the same message
// again, the flag sends the second one to the inherited handling and so ends the circle. A null
// pointer sets an empty text.
void TcxCustomTextEdit::WMSetText(TMessage& Message) {
  if (FInternalTextSetting) {
    InheritedMessage<inherited>(Message);
    return;
  }
  FInternalTextSetting = true;
  TFinally Done([&] { FInternalTextSetting = false; });
  const auto* P = reinterpret_cast<const WideChar*>(Message.LParam);
  Message.Result = InternalSetText(P ? String(P) : String()) ? 1 : 0;
}

void TcxCustomTextEdit::Published(TPropertyTable&) {}

void TcxTextEdit::Published(TPropertyTable& P) { PublishControl<TcxTextEdit>(P); }

// ---------------------------------------------------------------------------
// Module

namespace {
// The class is registered for streaming, and its properties for the repository and for filter
// editing.
void cxTextEditInitialization() {
  RegisterClasses({TcxTextEdit::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxTextEditProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryTextItem));
  FilterEditsController()->Register(TcxTextEditProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
}

// The filter controller may already be gone when the modules shut down, so its existence is tested
// before it is asked to unregister.
void cxTextEditFinalization() {
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxTextEditProperties::StaticClass(),
                                        TcxFilterTextEditHelper::StaticClass());
}
}  // namespace

const TdxModule cxTextEditModule = {u"cxTextEdit", &cxTextEditInitialization, &cxTextEditFinalization};
