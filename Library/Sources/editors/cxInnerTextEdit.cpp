// The platform edit inside a text edit and the helper that exposes it.
#include "cxInnerTextEdit.h"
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

// ---------------------------------------------------------------------------
// Inner edit helper

void TcxCustomInnerTextEditHelper::Create(TcxCustomInnerTextEdit* AEdit) {
  // No owner is passed: the edit that creates the helper keeps it in FHelper and frees it in its
  // own Destroy.
  inherited::Create(nullptr);
  FEdit = AEdit;
}

TWinControl* TcxCustomInnerTextEditHelper::GetControl() { return FEdit; }
TcxContainer* TcxCustomInnerTextEditHelper::GetControlContainer() { return FEdit->GetControlContainer(); }

// Hands the message straight to the window procedure below the edit, so neither WndProc nor the
// message map sees it. The reply comes back in AMsg.Result.
bool TcxCustomInnerTextEditHelper::CallDefWndProc(TMessage& AMsg) {
  AMsg.Result = CallWindowProcW(FEdit->DefWndProc(), FEdit->Handle(), AMsg.Msg, AMsg.WParam, AMsg.LParam);
  return true;
}

Variant TcxCustomInnerTextEditHelper::GetEditValueVariant() { return Variant(FEdit->Text()); }
TNotifyEvent TcxCustomInnerTextEditHelper::GetOnChange() { return FEdit->OnChange; }
void TcxCustomInnerTextEditHelper::SetOnChange(const TNotifyEvent& Value) { FEdit->OnChange = Value; }
TNotifyEvent TcxCustomInnerTextEditHelper::GetOnSelChange() { return FEdit->OnSelChange; }
void TcxCustomInnerTextEditHelper::SetOnSelChange(const TNotifyEvent& Value) { FEdit->OnSelChange = Value; }
bool TcxCustomInnerTextEditHelper::GetReadOnly() { return FEdit->ReadOnly(); }
void TcxCustomInnerTextEditHelper::SetReadOnly(bool Value) { FEdit->SetReadOnly(Value); }

// Locks nest: after two locks and one unlock the count is 1 and SetBounds still ignores calls. An
// unlock without a lock is dropped, so the count can't go negative and cancel a later lock.
void TcxCustomInnerTextEditHelper::LockBounds(bool ALock) {
  if (ALock)
    ++FEdit->FLockBoundsCount;
  else if (FEdit->FLockBoundsCount > 0)
    --FEdit->FLockBoundsCount;
}

void TcxCustomInnerTextEditHelper::SafelySetFocus() {
  // AutoSelect is off while the focus moves, so that entering the edit doesn't select the whole
  // text and lose the caret position. The guard puts the old setting back even if SetFocus throws.
  const bool Prev = FEdit->AutoSelect();
  FEdit->SetAutoSelect(false);
  TFinally Restore([&] { FEdit->SetAutoSelect(Prev); });
  FEdit->SetFocus();
}

void TcxCustomInnerTextEditHelper::SetEditValue(const Variant& Value) {
  TcxCustomTextEdit* C = FEdit->Container();
  const String Current = FEdit->Text();
  String S = VarToStr(Value);
  CheckCharsRegister(S, FEdit->CharCase());
  const bool Designing = FEdit->ComponentState().Contains(csDesigning);
  const bool NeedChange = Designing && S != Current;
  // Setting the text resets the selection. It is kept only at run time, while a lookup edit with a
  // find selection is validating and the new text differs from the old one in case alone: "abc"
  // becoming "Abc" keeps start 1, length 2. With other text the old positions would mark unrelated
  // characters.
  const bool KeepSelection = !Designing && FEdit->HandleAllocated() && C && C->IsEditValidating() &&
                             C->ActiveProperties()->UseLookupData() && C->FindSelection() &&
                             InternalCompareString(S, Current, false) && S != Current;
  const Integer PrevStart = KeepSelection ? FEdit->SelStart() : 0, PrevLength = KeepSelection ? FEdit->SelLength() : 0;
  FEdit->SetText(S);
  if (KeepSelection) {
    // The start goes first, because setting it collapses the selection to a caret; in the other
    // order the length would be lost.
    FEdit->SetSelStart(PrevStart);
    FEdit->SetSelLength(PrevLength);
  }
  // NeedChange was worked out before SetText, against the old text. In the designer a real change
  // is announced here explicitly.
  if (NeedChange) FEdit->Change();
}

void TcxCustomInnerTextEditHelper::SetParent(TWinControl* Value) { FEdit->SetParent(Value); }
void TcxCustomInnerTextEditHelper::ClearSelection() { FEdit->ClearSelection(); }
void TcxCustomInnerTextEditHelper::CopyToClipboard() { FEdit->CopyToClipboard(); }
TAlignment TcxCustomInnerTextEditHelper::GetAlignment() { return FEdit->FAlignment; }
void TcxCustomInnerTextEditHelper::SetAlignment(TAlignment Value) { FEdit->SetAlignment(Value); }
bool TcxCustomInnerTextEditHelper::GetAutoSelect() { return FEdit->AutoSelect(); }
void TcxCustomInnerTextEditHelper::SetAutoSelect(bool Value) { FEdit->SetAutoSelect(Value); }
TEditCharCase TcxCustomInnerTextEditHelper::GetCharCase() { return FEdit->CharCase(); }
void TcxCustomInnerTextEditHelper::SetCharCase(TEditCharCase Value) { FEdit->SetCharCase(Value); }
TcxEditEchoMode TcxCustomInnerTextEditHelper::GetEchoMode() { return FEdit->FEchoMode; }
void TcxCustomInnerTextEditHelper::SetEchoMode(TcxEditEchoMode Value) { FEdit->SetEchoMode(Value); }

Integer TcxCustomInnerTextEditHelper::GetFirstVisibleCharIndex() {
  if (!FEdit->HandleAllocated()) return 0;
  // Asks for the character at the client origin. The low word of the reply is the character index
  // and the high word the line, hence the LOWORD.
  return Integer(LOWORD(SendMessageW(FEdit->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(0, 0))));
}

bool TcxCustomInnerTextEditHelper::GetHideSelection() { return FEdit->HideSelection(); }
void TcxCustomInnerTextEditHelper::SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
// Only a double-byte character raises the count to 2, so with fewer pending characters there is no
// stored byte to report and the result is 0.
Char TcxCustomInnerTextEditHelper::GetImeLastChar() { return FEdit->FImeCharCount >= 2 ? FEdit->FImeLastChar : Char(0); }
TImeMode TcxCustomInnerTextEditHelper::GetImeMode() { return FEdit->ImeMode(); }
void TcxCustomInnerTextEditHelper::SetImeMode(TImeMode Value) { FEdit->SetImeMode(Value); }
TImeName TcxCustomInnerTextEditHelper::GetImeName() { return FEdit->ImeName(); }
void TcxCustomInnerTextEditHelper::SetImeName(const TImeName& Value) { FEdit->SetImeName(Value); }
bool TcxCustomInnerTextEditHelper::GetInternalUpdating() { return FEdit->FInternalUpdating; }
void TcxCustomInnerTextEditHelper::SetInternalUpdating(bool Value) { FEdit->FInternalUpdating = Value; }
Integer TcxCustomInnerTextEditHelper::GetMaxLength() { return FEdit->MaxLength(); }
void TcxCustomInnerTextEditHelper::SetMaxLength(Integer Value) { FEdit->SetMaxLength(Value); }
bool TcxCustomInnerTextEditHelper::GetOEMConvert() { return FEdit->OEMConvert(); }
void TcxCustomInnerTextEditHelper::SetOEMConvert(bool Value) { FEdit->SetOEMConvert(Value); }
Char TcxCustomInnerTextEditHelper::GetPasswordChar() { return FEdit->FPasswordChar; }

void TcxCustomInnerTextEditHelper::SetPasswordChar(Char Value) {
  if (Value == FEdit->FPasswordChar) return;
  FEdit->FPasswordChar = Value;
  // Only the password echo mode shows this character, so in other modes the value is just stored.
  // CreateHandle takes the character it sends to the window from the container's properties, not
  // from this field.
  if (FEdit->FEchoMode == eemPassword) cxRecreateControlWnd(FEdit, false);
}

// While IME characters are pending, the selection saved by WMImeChar is reported in place of the
// live one, which moves as the single bytes arrive. GetSelStart does the same.
Integer TcxCustomInnerTextEditHelper::GetSelLength() {
  return FEdit->FImeCharCount > 0 ? FSelLength : FEdit->SelLength();
}

Integer TcxCustomInnerTextEditHelper::GetSelStart() { return FEdit->FImeCharCount > 0 ? FSelStart : FEdit->SelStart(); }

// During IME input the saved copy is changed instead of the window; WMChar applies it after the
// last pending character if the container has a find selection.
void TcxCustomInnerTextEditHelper::SetSelLength(Integer Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->FImeCharCount > 0)
    FSelLength = Value;
  else
    FEdit->SetSelLength(Value);
}

void TcxCustomInnerTextEditHelper::SetSelStart(Integer Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->FImeCharCount > 0)
    FSelStart = Value;
  else
    FEdit->SetSelStart(Value);
}

String TcxCustomInnerTextEditHelper::GetSelText() { return FEdit->SelText(); }
void TcxCustomInnerTextEditHelper::SetSelText(const String& Value) { FEdit->SetSelText(Value); }

void TcxCustomInnerTextEditHelper::SelectAll() {
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}

bool TcxCustomInnerTextEditHelper::GetUseLeftAlignmentOnEditing() { return FEdit->FUseLeftAlignmentOnEditing; }
void TcxCustomInnerTextEditHelper::SetUseLeftAlignmentOnEditing(bool Value) {
  FEdit->SetUseLeftAlignmentOnEditing(Value);
}
String TcxCustomInnerTextEditHelper::GetTextHint() { return FEdit->TextHint(); }
void TcxCustomInnerTextEditHelper::SetTextHint(const String& Value) { FEdit->SetTextHint(Value); }
bool TcxCustomInnerTextEditHelper::GetIsInplace() { return FEdit->Container() && FEdit->Container()->IsInplace(); }

void SaveTextEditState(IcxInnerTextEdit* AInnerEdit, bool ASaveText, TcxCustomInnerTextEditPrevState& AState) {
  AState.IsTextSaved = ASaveText;
  // Without ASaveText the old PrevText stays as it was; IsTextSaved then keeps CheckTextEditState
  // from comparing it.
  if (ASaveText) AState.PrevText = VarToStr(AInnerEdit->GetEditValueVariant());
  AState.PrevSelLength = AInnerEdit->GetSelLength();
  AState.PrevSelStart = AInnerEdit->GetSelStart();
}

bool CheckTextEditState(IcxInnerTextEdit* AInnerEdit, const TcxCustomInnerTextEditPrevState& AState) {
  auto* C = dynamic_cast<IcxContainerInnerControl*>(AInnerEdit);
  // With no window there is no selection to compare, so the state counts as changed.
  if (C && !C->GetControl()->HandleAllocated()) return true;
  if (AInnerEdit->GetSelStart() != AState.PrevSelStart || AInnerEdit->GetSelLength() != AState.PrevSelLength)
    return true;
  // Reached when the selection is the same, which doesn't prove that nothing happened: Delete with
  // the caret at 1 turns "abc" into "ac" and leaves start 1, length 0. A change of case alone is
  // not reported.
  return AState.IsTextSaved &&
         !InternalCompareString(AState.PrevText, VarToStr(AInnerEdit->GetEditValueVariant()), false);
}

// ---------------------------------------------------------------------------
// Inner edit

NV_MESSAGE_MAP(TcxCustomInnerTextEdit) {
  using T = TcxCustomInnerTextEdit;
  // Handlers reach the platform's own behaviour through InheritedMessage. WMClear, WMEraseBkgnd
  // and WMNCPaint never call it and so replace that behaviour completely.
  M.On<&T::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&T::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&T::EMReplaceSel>(EM_REPLACESEL);
  M.On<&T::EMSetSel>(EM_SETSEL);
  M.On<&T::WMChar>(WM_CHAR);
  M.On<&T::WMClear>(WM_CLEAR);
  M.On<&T::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&T::WMGetDlgCode>(WM_GETDLGCODE);
  M.On<&T::WMImeChar>(WM_IME_CHAR);
  M.On<&T::WMImeComposition>(WM_IME_COMPOSITION);
  M.On<&T::WMKeyDown>(WM_KEYDOWN);
  M.On<&T::WMKillFocus>(WM_KILLFOCUS);
  M.On<&T::WMNCPaint>(WM_NCPAINT);
  M.On<&T::WMPaint>(WM_PAINT);
  M.On<&T::WMSetFocus>(WM_SETFOCUS);
  M.On<&T::WMSetFont>(WM_SETFONT);
  M.On<&T::WMSize>(WM_SIZE);
  M.On<&T::WMUndo>(WM_UNDO);
}

void TcxCustomInnerTextEdit::Create(TComponent* AOwner) {
  // Makes SetBounds ignore calls that the base Create may cause before this object is set up. The
  // guard clears the flag even if Create throws, and bounds set later take effect.
  FIsCreating = true;
  {
    TFinally Done([&] { FIsCreating = false; });
    inherited::Create(AOwner);
  }
  FHelper = New<TcxCustomInnerTextEditHelper>(this);
  SetControlStyle(ControlStyle() + TControlStyle{csDoubleClicks});
  SetParentColor(true);
  SetParentFont(false);
  FInternalUpdating = false;
  FEchoMode = eemNormal;
  FUseLeftAlignmentOnEditing = true;
}

void TcxCustomInnerTextEdit::Destroy() {
  // FreeAndNil also clears the pointer, so GetHelper returns null while the base class is being
  // torn down.
  FreeAndNil(FHelper);
  inherited::Destroy();
}

TcxCustomTextEdit* TcxCustomInnerTextEdit::Container() const { return dynamic_cast<TcxCustomTextEdit*>(Owner()); }
TcxContainer* TcxCustomInnerTextEdit::GetControlContainer() { return Container(); }

void TcxCustomInnerTextEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FIsCreating || FLockBoundsCount > 0) return;
  TcxCustomTextEdit* C = Container();
  // The container's lock brackets the base call, and the guard releases it on an exception too, so
  // lock and unlock stay paired.
  if (C) C->LockAlignControls(true);
  TFinally Unlock([&] {
    if (C) C->LockAlignControls(false);
  });
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TcxCustomInnerTextEdit::CanFocus() { return Container() ? Container()->CanFocus() : inherited::CanFocus(); }

void TcxCustomInnerTextEdit::Click() {
  inherited::Click();
  if (TcxCustomTextEdit* C = Container()) C->Click();
}

void TcxCustomInnerTextEdit::DblClick() {
  inherited::DblClick();
  if (TcxCustomTextEdit* C = Container()) C->DblClick();
}

void TcxCustomInnerTextEdit::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  // The position is relative to this edit and the container expects its own coordinates, so the
  // edit's offset is added: with Left 3 and Top 2, point (10, 5) becomes (13, 7).
  if (TcxCustomTextEdit* C = Container()) C->DragOver(Source, Left() + X, Top() + Y, State, Accept);
}

void TcxCustomInnerTextEdit::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (TcxCustomTextEdit* C = Container()) C->DragDrop(Source, Left() + X, Top() + Y);
}

bool TcxCustomInnerTextEdit::UpdateAction(TBasicAction* Action) {
  // The edit gets the first try; the container's data binding is asked only for actions the base
  // class didn't take. ExecuteAction keeps the same order, so both agree on who serves an action.
  if (inherited::UpdateAction(Action)) return true;
  TcxCustomTextEdit* C = Container();
  return C && C->DataBinding()->UpdateAction(Action);
}

bool TcxCustomInnerTextEdit::ExecuteAction(TBasicAction* Action) {
  if (inherited::ExecuteAction(Action)) return true;
  TcxCustomTextEdit* C = Container();
  return C && C->DataBinding()->ExecuteAction(Action);
}

void TcxCustomInnerTextEdit::AdjustMargins() {
  // Left margin 0, right margin 1 pixel. Margins belong to the window, so they are set again after
  // each creation and after font and size changes. PaintOwnText reads them back to place its text.
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 1));
}

TAlignment TcxCustomInnerTextEdit::GetRealAlignment() {
  TcxCustomTextEdit* C = Container();
  if (!C) return taLeftJustify;
  // With left alignment on editing, a right-aligned edit still gets a left-aligned window at run
  // time, and PaintOwnText draws the text at the right until the edit gets the focus. The designer
  // uses the real alignment.
  if (!FUseLeftAlignmentOnEditing || ComponentState().Contains(csDesigning))
    return C->ActiveProperties()->Alignment()->Horz();
  return taLeftJustify;
}

void TcxCustomInnerTextEdit::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // Alignment is applied as a creation style in CreateParams, so a change needs a new window. With
  // left alignment on editing the run-time style stays ES_LEFT and the old window will do.
  if (!FUseLeftAlignmentOnEditing) RecreateWnd();
}

void TcxCustomInnerTextEdit::SetEchoMode(TcxEditEchoMode Value) {
  if (FEchoMode == Value) return;
  FEchoMode = Value;
  // ES_PASSWORD is set in CreateParams. Without a window nothing has to be rebuilt, as the next
  // creation picks up the mode.
  if (HandleAllocated()) RecreateWnd();
}

void TcxCustomInnerTextEdit::SetUseLeftAlignmentOnEditing(bool Value) {
  if (FUseLeftAlignmentOnEditing == Value) return;
  FUseLeftAlignmentOnEditing = Value;
  // For left-aligned text both settings give the same window, so it is not recreated.
  if (FAlignment != taLeftJustify) RecreateWnd();
}

Integer TcxCustomInnerTextEdit::GetCursorPos() {
  if (!HandleAllocated()) return 0;
  POINT Caret{};
  ::GetCaretPos(&Caret);
  const HWND H = Handle();
  // Finds the index by comparing the caret's x with the x of single characters, so the result has
  // a meaning only while this edit holds the caret.
  return cxTextEditCaretCharIndex(Integer(Text().size()), Caret.x, [H](Integer I) {
    // The x is a signed 16-bit value, negative for characters scrolled out at the left. The cast
    // to short reads 0xFFF6 as -10; without it the position would be 65526.
    return Integer(short(LOWORD(SendMessageW(H, EM_POSFROMCHAR, WPARAM(I), 0))));
  });
}

void TcxCustomInnerTextEdit::CreateHandle() {
  TcxCustomTextEdit* C = Container();
  if (C) C->ClearSavedChildControlRegions();
  inherited::CreateHandle();
  if (!C || C->ActiveProperties()->EchoMode() != eemPassword) return;
  Char P = C->ActiveProperties()->PasswordChar();
  // A character from the properties wins. If it is 0, '*' is used when the style is not native or
  // when PaintOwnText may draw the text, so that the focused and unfocused edit look alike.
  // Otherwise P stays 0 and the platform's default character remains.
  if (P == 0 && (!C->IsNativeStyle() ||
                 (C->ActiveProperties()->Alignment()->Horz() != taLeftJustify && FUseLeftAlignmentOnEditing)))
    P = u'*';
  if (P != 0) SendMessageW(Handle(), EM_SETPASSWORDCHAR, WPARAM(P), 0);
}

void TcxCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Indexed by TAlignment, so the order must stay left, right, center.
  static const DWORD Aligns[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  // The old alignment bits must go first: ES_CENTER is 1 and ES_RIGHT is 2, and a leftover bit
  // would combine with the new one.
  Params.Style &= ~DWORD(ES_LEFT | ES_RIGHT | ES_CENTER | ES_PASSWORD);
  Params.Style |= Aligns[GetRealAlignment()];
  Params.Style &= ~DWORD(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  // Without this style typing would stop once the text fills the visible width.
  Params.Style |= ES_AUTOHSCROLL;
  TcxCustomTextEdit* C = Container();
  if (C && C->ActiveProperties()->EchoMode() == eemPassword) Params.Style |= ES_PASSWORD;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TcxCustomInnerTextEdit::CreateWindowHandle(const TCreateParams& Params) {
  // Created empty, then filled through the class procedure: creation sends no
  // text notification. The text is the one kept without a window (the
  // caption); the new window's own is still empty.
  const std::wstring W = StringToWide(Params.Caption);
  TCreateParams P = Params;
  P.Caption.clear();
  inherited::CreateWindowHandle(P);
  if (!HandleAllocated()) return;
  CallWindowProcW(DefWndProc(), Handle(), WM_SETTEXT, 0, LPARAM(W.c_str()));
}

void TcxCustomInnerTextEdit::CreateWnd() {
  inherited::CreateWnd();
  AdjustMargins();
}

void TcxCustomInnerTextEdit::DestroyWnd() {
  // Must run while the window still exists; after the base call there is no handle left to process
  // messages for.
  dxForceProcessBufferedPaintMessages(this);
  inherited::DestroyWnd();
}

void TcxCustomInnerTextEdit::WndProc(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  // The container sees each message first, and one it handles goes no further.
  if (C && C->InnerControlMenuHandler(Message)) return;
  // With automatic dragging a left press starts the container's drag and never reaches the edit,
  // so it moves neither caret nor selection. In the designer the press passes through as usual.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && C && C->DragMode() == dmAutomatic &&
      !C->IsDesigning()) {
    C->BeginAutoDrag();
    return;
  }
  inherited::WndProc(Message);
}

void TcxCustomInnerTextEdit::DefaultHandler(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && C->InnerControlDefaultHandler(Message)) return;
  inherited::DefaultHandler(Message);
}

void TcxCustomInnerTextEdit::Change() { inherited::Change(); }

void TcxCustomInnerTextEdit::KeyDown(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  TcxCustomTextEdit* C = Container();
  if (C) {
    // The container consumes a key by setting it to 0. The mark tells WMKeyDown and WMChar that
    // any change came from the container, so they skip their follow-up work. As a guard it also
    // runs when the container's handler throws.
    TFinally Mark([&] {
      if (Key == 0) FInternalUpdating = true;
    });
    C->KeyDown(Key, Shift);
  }
  if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TcxCustomInnerTextEdit::KeyPress(Char& Key) {
  FInternalUpdating = false;
  if (Key == u'\t') Key = 0;
  TcxCustomTextEdit* C = Container();
  if (C && Key != 0) {
    C->KeyPress(Key);
    // A single-line platform edit beeps on Enter and on character 27. They are swallowed in-place,
    // after a popup has just closed, and for Enter when BeepOnEnter is off. The popup flag is
    // cleared here so that it spares only one key.
    if ((Key == u'\r' || Key == 27) &&
        (C->IsInplace() || C->IsPopupWindowJustClosed() || (Key == u'\r' && !C->BeepOnEnter()))) {
      Key = 0;
      C->SetIsPopupWindowJustClosed(false);
    }
  }
  if (Key == 0)
    FInternalUpdating = true;
  else
    inherited::KeyPress(Key);
}

void TcxCustomInnerTextEdit::KeyUp(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  // Tab is dropped before the container sees it, and without setting FInternalUpdating.
  if (Key == VK_TAB) Key = 0;
  TcxCustomTextEdit* C = Container();
  if (C && Key != 0) {
    TFinally Mark([&] {
      if (Key == 0) FInternalUpdating = true;
    });
    C->KeyUp(Key, Shift);
  }
  if (Key != 0) inherited::KeyUp(Key, Shift);
}

void TcxCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  // The flag is up only during the forwarded call, so the container can tell an event of its inner
  // edit from one of its own. The guard lowers it on exceptions too. MouseMove and MouseUp follow
  // the same pattern.
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseDown(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->MouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseLeave() {
  if (TcxCustomTextEdit* C = Container()) C->ShortRefreshContainer(true);
}

void TcxCustomInnerTextEdit::CMMouseEnter(TMessage& Message) { InheritedMessage<inherited>(Message); }

void TcxCustomInnerTextEdit::CMMouseLeave(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  MouseLeave();
}

void TcxCustomInnerTextEdit::EMReplaceSel(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  // A focused container can refuse the replacement through DoEditing; without the focus the text
  // is replaced without asking.
  if (C && C->Focused() && !C->DoEditing()) return;
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::EMSetSel(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // Called after the base has handled the message, so a handler reads the new selection. It fires
  // on each EM_SETSEL, even if the selection stays the same.
  if (OnSelChange) OnSelChange(this);
}

void TcxCustomInnerTextEdit::WMChar(TMessage& Message) {
  TcxCustomInnerTextEditPrevState S;
  // The snapshot must be taken before the base call, which runs KeyPress and changes the text; the
  // last line of the method compares against it.
  SaveTextEditState(FHelper, true, S);
  FInternalUpdating = false;
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (FImeCharCount > 0) {
    // One WM_CHAR arrives for each counted byte, so a double-byte character needs two passes to
    // reach 0. Only then is the saved selection put back, since doing it between the two bytes
    // would split the character.
    --FImeCharCount;
    if (FImeCharCount == 0 && C && C->FindSelection()) {
      SetSelStart(FHelper->FSelStart);
      SetSelLength(FHelper->FSelLength);
    }
  }
  if (!C) return;
  C->UnlockLookupDataTextChanged();
  // The find selection is dropped only when the typed character really changed something and the
  // container had not consumed it.
  if (!FInternalUpdating && CheckTextEditState(FHelper, S)) C->SetFindSelection(false);
}

void TcxCustomInnerTextEdit::WMClear(TMessage&) {
  TcxCustomTextEdit* C = Container();
  if (ReadOnly() || !C) return;
  // The scope must be held in a named variable: an unnamed one would be destroyed before
  // ClearSelection runs.
  const auto UserAction = C->UserActionScope(true);
  C->ClearSelection();
}

// Claims the background is already erased, which avoids flicker. Painting must therefore cover the
// whole client area, as PaintOwnText does with its FillRect.
void TcxCustomInnerTextEdit::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxCustomInnerTextEdit::WMGetDlgCode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  Message.Result |= DLGC_WANTCHARS;
  TcxCustomTextEdit* C = Container();
  if (!C) return;
  // GetKeyState is negative while the key is down, so Ctrl+Tab is left to the dialog even when the
  // container wants tabs.
  if (C->TabsNeeded() && GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
  // Without this flag a dialog would take Enter and Escape for its default and cancel buttons
  // before an in-place edit or a popup could use them.
  if (C->IsInplace() || C->HasPopupWindow()) Message.Result |= DLGC_WANTALLKEYS;
}

void TcxCustomInnerTextEdit::WMImeChar(TMessage& Message) {
  // Only an ANSI window receives a double-byte character as two WM_CHAR messages. The selection is
  // saved at the first pending character. For 0x8140 the high byte is set, so the count grows by 2
  // and 0x40 is kept as the last byte.
  if (!IsWindowUnicode(Handle())) {
    if (FImeCharCount == 0) {
      FHelper->FSelStart = SelStart();
      FHelper->FSelLength = SelLength();
    }
    if (Message.WParam & 0xFF00) {
      FImeCharCount += 2;
      FImeLastChar = Char(Message.WParam & 0xFF);
    } else {
      FImeCharCount += 1;
    }
  }
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::WMImeComposition(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  if (C && !C->DoEditing()) return;
  InheritedMessage<inherited>(Message);
}

void TcxCustomInnerTextEdit::WMKeyDown(TMessage& Message) {
  TcxCustomTextEdit* C = Container();
  Word Key = Word(Message.WParam);
  const TShiftState Shift = KeyDataToShiftState(Message.LParam);
  // While a popup is open its navigation keys go to the lookup's active control, and the edit
  // doesn't process them. If there is no such control, the key is handled as usual.
  if (C && C->HasPopupWindow() && C->ActiveProperties()->IsPopupKey(Key, Shift) && C->LookupData()) {
    if (auto* A = C->LookupData()->GetActiveControl()) {
      SendMessageW(A->Handle(), WM_KEYDOWN, Message.WParam, Message.LParam);
      return;
    }
  }
  TcxCustomInnerTextEditPrevState S;
  SaveTextEditState(FHelper, true, S);
  FInternalUpdating = false;
  InheritedMessage<inherited>(Message);
  // Read again, because the base call may have cleared the key.
  Key = Word(Message.WParam);
  // The container gets only keys that did nothing in the edit: Left at position 0 is passed on,
  // while Left at position 2 moves the caret to 1 and is not. The key it leaves is written back to
  // the message.
  if (Key != 0 && !FInternalUpdating && C && !CheckTextEditState(FHelper, S)) {
    C->DoAfterKeyDown(Key, Shift);
    Message.WParam = Key;
  }
}

void TcxCustomInnerTextEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (C && !ComponentState().Contains(csDestroying) && !C->IsDestroying()) C->FocusChanged();
  // NeedsOwnPaint depends on the focus, so the text may have to move between its display alignment
  // and the left edge.
  Invalidate();
}

void TcxCustomInnerTextEdit::WMNCPaint(TMessage& Message) { Message.Result = 0; }

bool TcxCustomInnerTextEdit::NeedsOwnPaint() {
  TcxCustomTextEdit* C = Container();
  // The window itself is left-aligned in this case, so the platform would paint the text in the
  // wrong place. With the focus it paints by itself, so that caret and text agree.
  return C && FUseLeftAlignmentOnEditing && C->ActiveProperties()->Alignment()->Horz() != taLeftJustify &&
         GetFocus() != Handle();
}

void TcxCustomInnerTextEdit::PaintOwnText(HDC ADC) {
  TRect R;
  ::GetClientRect(Handle(), reinterpret_cast<RECT*>(&R));
  String S = Text();
  if (FEchoMode == eemPassword || (Container() && Container()->ActiveProperties()->EchoMode() == eemPassword)) {
    const Char P = Char(SendMessageW(Handle(), EM_GETPASSWORDCHAR, 0, 0));
    // Each character is replaced before measuring and drawing, so the real text never reaches the
    // screen and the width is that of the mask.
    S = String(S.size(), P ? P : u'*');
  }
  const DWORD Margins = DWORD(SendMessageW(Handle(), EM_GETMARGINS, 0, 0));
  const Integer LM = LOWORD(Margins), RM = HIWORD(Margins);
  HGDIOBJ PrevFont = SelectObject(ADC, Font()->Handle());
  TSize Ext{};
  cxGetTextExtentPoint32W(ADC, S.c_str(), Integer(S.size()), Ext);
  // WMEraseBkgnd paints nothing, so the whole client area is filled here.
  HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(ADC, reinterpret_cast<RECT*>(&R), B);
  DeleteObject(B);
  Integer X = LM;
  // Container() can't be null here: WMPaint calls this method only after NeedsOwnPaint has checked
  // it.
  const TAlignment A = Container()->ActiveProperties()->Alignment()->Horz();
  // With a client width of 100, margins 0 and 1 and a text 40 wide, right alignment starts at 0 +
  // 100 - 40 - 1 = 59 and centering at (100 - 0 - 1 - 40) / 2 = 29. Text too wide for the right
  // alignment gets a negative X and is clipped at the left.
  if (A == taRightJustify)
    X = LM + cxRectWidth(R) - Ext.cx - RM;
  else if (A == taCenter)
    X = LM + (cxRectWidth(R) - LM - RM - Ext.cx) / 2;
  SetBkMode(ADC, TRANSPARENT);
  SetTextColor(ADC, ColorToRGB(Font()->Color()));
  ExtTextOutW(ADC, X, 0, ETO_CLIPPED, reinterpret_cast<RECT*>(&R), reinterpret_cast<LPCWSTR>(S.c_str()),
              UINT(S.size()), nullptr);
  // The device context may belong to the caller, so it gets its own font back.
  SelectObject(ADC, PrevFont);
}

void TcxCustomInnerTextEdit::WMPaint(TMessage& Message) {
  if (!NeedsOwnPaint()) {
    InheritedMessage<inherited>(Message);
    return;
  }
  // A non-zero WParam is a device context supplied by the sender; it is drawn on directly, without
  // BeginPaint.
  if (Message.WParam) {
    PaintOwnText(HDC(Message.WParam));
    return;
  }
  PAINTSTRUCT PS;
  // BeginPaint also validates the update region; without it the system would keep sending
  // WM_PAINT.
  HDC DC = BeginPaint(Handle(), &PS);
  PaintOwnText(DC);
  EndPaint(Handle(), &PS);
}

void TcxCustomInnerTextEdit::WMSetFocus(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  TcxCustomTextEdit* C = Container();
  if (ComponentState().Contains(csDestroying) || !C || C->IsDestroying()) return;
  // WParam is the window that lost the focus. If it is the container, the focus only moved inside
  // the control, and no change is reported.
  if (!(C->HandleAllocated() && HWND(Message.WParam) == C->Handle())) C->FocusChanged();
  Invalidate();
}

void TcxCustomInnerTextEdit::WMSetFont(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  AdjustMargins();
}

void TcxCustomInnerTextEdit::WMSize(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  AdjustMargins();
}

void TcxCustomInnerTextEdit::WMUndo(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  // The container is told after the base has undone the edit, so it finds the restored text.
  if (TcxCustomTextEdit* C = Container()) C->UndoPerformed();
}
