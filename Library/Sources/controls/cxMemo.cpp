/*
 * Joins the edit framework to a platform multi-line edit window: the outer control keeps the
 * value, the layout and the events, while the inner window holds the text. Calls from the
 * framework go inward through the helper, and keys, mouse, focus and text changes come back
 * through the container's Inner methods. The edit value is taken late: a line change only marks it
 * outdated, and the next read converts the text. Flags and lock counts shared by both sides tell
 * the memo's own text changes from the user's, so one does not set off the other again.
 */
#include "cxMemo.h"

#include "Clipbrd.h"
#include "cxEditConsts.h"
#include "cxEditRules.h"
#include "cxScrollBar.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditViewDataClass TcxCustomMemoProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomMemoViewData>();
}
TcxCustomEditClass TcxCustomMemoProperties::TMeta::GetContainerClass() const { return ClassOf<TcxMemo>(); }
TcxCustomEditViewInfoClass TcxCustomMemoProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomMemoViewInfo>();
}

// The memo's own values come after the inherited ones and so replace them. They have to agree with
// the defaults in TcxMemoProperties::Published: streaming leaves out a property at its default,
// and on loading it keeps what was set here.
void TcxCustomMemoProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  Alignment()->SetVert(taTopJustify);
  SetAutoSelect(false);
  FScrollBars = ssNone;
  FVisibleLineCount = 0;
  FWantReturns = true;
  FWantTabs = false;
  FWordWrap = true;
}

void TcxCustomMemoProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  inherited::DoAssign(AProperties);
  auto* S = dynamic_cast<TcxCustomMemoProperties*>(AProperties);
  // Properties of another edit class share only the inherited part, which has been copied by now.
  if (!S) return;
  SetScrollBars(S->FScrollBars);
  SetVisibleLineCount(S->FVisibleLineCount);
  SetWantReturns(S->FWantReturns);
  SetWantTabs(S->FWantTabs);
  SetWordWrap(S->FWordWrap);
}

// The inherited call gets fixed arguments, so AFullText affects only the cut made here. Unless the
// full text is asked for, S is reduced in place, with cxMemoMaxDisplayTextLength as the limit.
String TcxCustomMemoProperties::GetDisplayText(const Variant& AEditValue, bool AFullText, bool) {
  String S = inherited::GetDisplayText(AEditValue, false, true);
  if (!AFullText) ExtractFirstLine(S, cxMemoMaxDisplayTextLength);
  return S;
}

TcxEditSpecialFeatures TcxCustomMemoProperties::GetSpecialFeatures() {
  return inherited::GetSpecialFeatures() + TcxEditSpecialFeatures{esfMultiRow};
}

TcxEditSupportedOperations TcxCustomMemoProperties::GetSupportedOperations() {
  return inherited::GetSupportedOperations() + TcxEditSupportedOperations{esoEditingAutoHeight};
}

// Without a provider of default values the source is text; only a field that reports itself as a
// blob is read by its value.
TcxDataEditValueSource TcxCustomMemoProperties::GetEditValueSource(bool) {
  IcxEditDefaultValuesProvider* P = IDefaultValuesProvider();
  return P && P->IsBlob() ? evsValue : evsText;
}

// SetDefault names the value that is not written to the stream, so it has to follow Create. Where
// NoDefault is used, the Stored method decides instead. Names are what saved forms refer to, so
// renaming an entry would stop them from loading it.
void TcxMemoProperties::Published(TPropertyTable& P) {
  using T = TcxMemoProperties;
  P.Property(u"Alignment", &T::MemoAlignment, &T::SetMemoAlignment).NoDefault().Stored(&T::IsMemoAlignmentStored);
  P.Property(u"AssignedValues", &T::AssignedValues, nullptr);
  P.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).SetDefault(0);
  P.Property(u"CharCase", &T::CharCase, &T::SetCharCase).SetDefault(ecNormal);
  P.Property(u"ClearKey", &T::ClearKey, &T::SetClearKey).SetDefault(0);
  P.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).SetDefault(1);
  P.Property(u"ImeMode", &T::ImeMode, &T::SetImeMode).SetDefault(imDontCare);
  P.Property(u"ImeName", &T::ImeName, &T::SetImeName);
  P.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).NoDefault().Stored(&T::IsMaxLengthStored);
  P.Property(u"OEMConvert", &T::OEMConvert, &T::SetOEMConvert).SetDefault(0);
  P.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).NoDefault().Stored(&T::IsReadOnlyStored);
  P.Property(u"ScrollBars", &T::ScrollBars, &T::SetScrollBars).SetDefault(ssNone);
  P.Property(u"ValidationOptions", &T::ValidationOptions, &T::SetValidationOptions)
      .SetDefault(TcxEditValidationOptions{evoRaiseException}.Bits());
  P.Property(u"VisibleLineCount", &T::VisibleLineCount, &T::SetVisibleLineCount).SetDefault(0);
  P.Property(u"WantReturns", &T::WantReturns, &T::SetWantReturns).SetDefault(1);
  P.Property(u"WantTabs", &T::WantTabs, &T::SetWantTabs).SetDefault(0);
  P.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).SetDefault(1);
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnEditValueChanged", &T::OnEditValueChanged, &T::OnEditValueChanged);
  P.Property(u"OnValidate", &T::OnValidate, &T::OnValidate);
}

// ---------------------------------------------------------------------------
// View data and view info

TRect TcxCustomMemoViewData::GetDrawTextOffset() { return GetEditContentDefaultOffsets(); }

// Adds up the offsets of opposite sides, because a size needs the room on both: offsets of 2 left
// and 2 right make the content 4 wider.
TSize TcxCustomMemoViewData::GetEditContentSizeCorrection() {
  const TRect R = GetEditContentDefaultOffsets();
  return TSize{R.Left + R.Right, R.Top + R.Bottom};
}

// Zero lines means no limit of its own, and the inherited count applies.
Integer TcxCustomMemoViewData::GetMaxLineCount() {
  const Integer N = Properties()->VisibleLineCount();
  return N > 0 ? N : inherited::GetMaxLineCount();
}

// The horizontal bar is passed beside WordWrap because a platform edit with such a bar scrolls
// long lines instead of breaking them. Painted text has to break as the inner window does, or it
// would jump when editing starts.
Cardinal TcxCustomMemoViewData::GetDrawTextFlags() {
  TcxCustomMemoProperties* P = Properties();
  const bool Horz = P->ScrollBars() == ssHorizontalScroll || P->ScrollBars() == ssBoth;
  return cxMemoDrawTextFlags(P->WordWrap(), Horz, Integer(P->Alignment()->Horz()));
}

TSize TcxCustomMemoViewData::InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                        const TcxEditSizeProperties& AEditSizeProperties) {
  return GetTextEditContentSize(ACanvas, this, EditValueToDisplayText(AEditValue), GetDrawTextFlags(),
                                AEditSizeProperties, Properties()->VisibleLineCount(), true);
}

// Differs from InternalGetEditContentSize only in the break added at the end: "a\r\n" is measured
// as "a\r\n\r\n", so the line on which the caret then stands is counted. S is a local copy, and
// the value stays as it is.
TSize TcxCustomMemoViewData::GetEditingContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                                   const TcxEditSizeProperties& AEditSizeProperties) {
  String S = EditValueToDisplayText(AEditValue);
  // A last empty line still takes its height.
  if (!S.empty() && (S.back() == u'\r' || S.back() == u'\n')) S += u"\r\n";
  return GetTextEditContentSize(ACanvas, this, S, GetDrawTextFlags(), AEditSizeProperties,
                                Properties()->VisibleLineCount(), true);
}

TSize TcxCustomMemoViewData::InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                                             const TcxEditSizeProperties& AEditSizeProperties,
                                                             TSize& MinContentSize,
                                                             TcxCustomEditViewInfo* AViewInfo) {
  TSize R = inherited::InternalGetEditConstantPartSize(ACanvas, AIsInplace, AEditSizeProperties, MinContentSize,
                                                       AViewInfo);
  TcxCustomMemoProperties* P = Properties();
  // Room for the bar is added only when there is an editor, as text that is merely painted has no
  // bar.
  if (Edit() && (P->ScrollBars() == ssHorizontalScroll || P->ScrollBars() == ssBoth)) R.cy += GetScrollBarSize().cy;
  // Fixes the least height for the wanted lines. With 3 lines of 13 pixels and a correction of 4
  // that is 43; max keeps a larger inherited minimum. The font has to be set before the line
  // height is measured.
  if (P->VisibleLineCount() > 0 && ACanvas) {
    ACanvas->SetFont(Style()->VisibleFont());
    MinContentSize.cy = std::max(MinContentSize.cy, GetEditContentSizeCorrection().cy +
                                                        ACanvas->TextHeight(u"Zg") * P->VisibleLineCount());
  }
  return R;
}

// Takes all it draws with from the view info, selection included, and changes nothing there. The
// colour is set after the font, since it is a property of the canvas font that SetFont has just
// replaced.
void DrawMemo(TcxCanvas* ACanvas, TcxCustomMemoViewInfo* AViewInfo) {
  if (AViewInfo->Text.empty()) return;
  ACanvas->SetFont(AViewInfo->Font);
  ACanvas->Font()->SetColor(AViewInfo->TextColor);
  InternalTextOut(ACanvas, AViewInfo, AViewInfo->Text, AViewInfo->TextRect, AViewInfo->DrawTextFlags,
                  AViewInfo->SelStart, AViewInfo->SelLength, AViewInfo->SelTextColor, AViewInfo->SelBackgroundColor,
                  AViewInfo->MaxLineCount);
}

void TcxCustomMemoViewInfo::DrawText(TcxCanvas* ACanvas) { DrawMemo(ACanvas, this); }

// ---------------------------------------------------------------------------
// The inner memo's companion

void TcxCustomInnerMemoHelper::Create(TcxCustomInnerMemo* AEdit) {
  // Created without an owner: the inner memo makes this helper and frees it in its own Destroy, so
  // no owner may free it as well.
  inherited::Create(nullptr);
  FEdit = AEdit;
}

TWinControl* TcxCustomInnerMemoHelper::GetControl() { return FEdit; }
TcxContainer* TcxCustomInnerMemoHelper::GetControlContainer() { return FEdit->GetControlContainer(); }
// Calls the platform's window procedure directly, past WndProc and HandleMessage of the inner
// memo. The outer control scrolls this way, so its own scroll message does not come back to it as
// one from the user. The answer is in AMsg.Result; the return value says only that the call was
// made.
bool TcxCustomInnerMemoHelper::CallDefWndProc(TMessage& AMsg) {
  // The platform's procedure sees the text as Lines left it.
  FEdit->ApplyLines();
  AMsg.Result = CallWindowProcW(FEdit->DefWndProc(), FEdit->Handle(), AMsg.Msg, AMsg.WParam, AMsg.LParam);
  return true;
}
TNotifyEvent TcxCustomInnerMemoHelper::GetOnChange() { return FEdit->OnChange; }
void TcxCustomInnerMemoHelper::SetOnChange(const TNotifyEvent& Value) { FEdit->OnChange = Value; }
bool TcxCustomInnerMemoHelper::GetReadOnly() { return FEdit->ReadOnly(); }
void TcxCustomInnerMemoHelper::SetReadOnly(bool Value) { FEdit->SetReadOnly(Value); }
// A count, so locks may nest. While it is above 0, SetBounds of the inner memo does nothing. An
// unlock too many is ignored, which keeps the count from going below 0.
void TcxCustomInnerMemoHelper::LockBounds(bool ALock) {
  if (ALock)
    ++FEdit->FLockBoundsCount;
  else if (FEdit->FLockBoundsCount > 0)
    --FEdit->FLockBoundsCount;
}
// Gives the focus without selecting the text: DoEnter selects everything while FAutoSelect is set,
// so the flag is off during the call. It is put back even if SetFocus throws.
void TcxCustomInnerMemoHelper::SafelySetFocus() {
  const bool Prev = FEdit->FAutoSelect;
  FEdit->FAutoSelect = false;
  TFinally Restore([&] { FEdit->FAutoSelect = Prev; });
  FEdit->SetFocus();
}

Variant TcxCustomInnerMemoHelper::GetEditValueVariant() { return Variant(FEdit->Lines()->Text()); }

// Without a window the text is only stored, and CreateWindowHandle hands it over later. With one,
// the change is marked as internal so that LinesChanged does not report it to the container as new
// input.
void TcxCustomInnerMemoHelper::SetEditValue(const Variant& Value) {
  if (!FEdit->HandleAllocated()) {
    FEdit->SetText(VarToStr(Value));
    return;
  }
  FEdit->BeginInternalTextSetting();
  // Runs even if setting the text fails. The change events caught meanwhile are dropped, because
  // showing a value is not a change of it.
  TFinally End([&] {
    FEdit->EndInternalTextSetting();
    if (TcxCustomMemo* C = FEdit->Container()) C->InnerClearChangeEvents();
  });
  FEdit->Lines()->SetText(VarToStr(Value));
}

void TcxCustomInnerMemoHelper::SetParent(TWinControl* Value) { FEdit->SetParent(Value); }
void TcxCustomInnerMemoHelper::ClearSelection() { FEdit->ClearSelection(); }
void TcxCustomInnerMemoHelper::CopyToClipboard() { FEdit->CopyToClipboard(); }
TAlignment TcxCustomInnerMemoHelper::GetAlignment() { return FEdit->Alignment(); }
void TcxCustomInnerMemoHelper::SetAlignment(TAlignment Value) { FEdit->SetAlignment(Value); }
bool TcxCustomInnerMemoHelper::GetAutoSelect() { return FEdit->FAutoSelect; }
void TcxCustomInnerMemoHelper::SetAutoSelect(bool Value) { FEdit->FAutoSelect = Value; }
TEditCharCase TcxCustomInnerMemoHelper::GetCharCase() { return FEdit->CharCase(); }
void TcxCustomInnerMemoHelper::SetCharCase(TEditCharCase Value) { FEdit->SetCharCase(Value); }
// Finds the index from the start of the top visible line and the low word of the character at the
// client area's corner. Without a window nothing is scrolled, and the answer is 0.
Integer TcxCustomInnerMemoHelper::GetFirstVisibleCharIndex() {
  if (!FEdit->HandleAllocated()) return 0;
  // The character at the top left comes as its index's low word only; it
  // lies on the top line, less than 65,536 characters on from its start
  // (unless a line that long is scrolled sideways), which gives the rest.
  const HWND W = FEdit->Handle();
  const LRESULT At = SendMessageW(W, EM_CHARFROMPOS, 0, 0);
  const LRESULT Top = SendMessageW(W, EM_GETFIRSTVISIBLELINE, 0, 0);
  // EM_LINEINDEX answers -1 for a line that does not exist; max turns that into the start of the
  // text.
  const Integer Start = std::max(0, Integer(SendMessageW(W, EM_LINEINDEX, WPARAM(Top), 0)));
  // A point outside an empty client area finds no character.
  if (At == -1) return Start;
  // The subtraction is done in 16 bits, so it survives a low word that has wrapped. With Start
  // 65530 and the character at 65540, the low word is 4, and 4 - 65530 gives 10 modulo 65536, so
  // the result is 65540.
  return Start + Integer(WORD(LOWORD(At) - WORD(Start)));
}
bool TcxCustomInnerMemoHelper::GetHideSelection() { return FEdit->HideSelection(); }
void TcxCustomInnerMemoHelper::SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
TImeMode TcxCustomInnerMemoHelper::GetImeMode() { return FEdit->ImeMode(); }
void TcxCustomInnerMemoHelper::SetImeMode(TImeMode Value) { FEdit->SetImeMode(Value); }
TImeName TcxCustomInnerMemoHelper::GetImeName() { return FEdit->ImeName(); }
void TcxCustomInnerMemoHelper::SetImeName(const TImeName& Value) { FEdit->SetImeName(Value); }
bool TcxCustomInnerMemoHelper::GetInternalUpdating() { return FEdit->FInternalUpdating; }
void TcxCustomInnerMemoHelper::SetInternalUpdating(bool Value) { FEdit->FInternalUpdating = Value; }
Integer TcxCustomInnerMemoHelper::GetMaxLength() { return FEdit->MaxLength(); }
void TcxCustomInnerMemoHelper::SetMaxLength(Integer Value) { FEdit->SetMaxLength(Value); }
bool TcxCustomInnerMemoHelper::GetOEMConvert() { return FEdit->OEMConvert(); }
void TcxCustomInnerMemoHelper::SetOEMConvert(bool Value) { FEdit->SetOEMConvert(Value); }
TNotifyEvent TcxCustomInnerMemoHelper::GetOnSelChange() { return FEdit->OnSelChange; }
void TcxCustomInnerMemoHelper::SetOnSelChange(const TNotifyEvent& Value) { FEdit->OnSelChange = Value; }
Integer TcxCustomInnerMemoHelper::GetSelLength() { return FEdit->SelLength(); }
Integer TcxCustomInnerMemoHelper::GetSelStart() { return FEdit->SelStart(); }
void TcxCustomInnerMemoHelper::SetSelLength(Integer Value) { FEdit->SetSelLength(Value); }
void TcxCustomInnerMemoHelper::SetSelStart(Integer Value) { FEdit->SetSelStart(Value); }
String TcxCustomInnerMemoHelper::GetSelText() { return FEdit->SelText(); }
void TcxCustomInnerMemoHelper::SetSelText(const String& Value) { FEdit->SetSelText(Value); }
void TcxCustomInnerMemoHelper::SelectAll() {
  // The selection belongs to the window, so without one there is nothing to select.
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}
String TcxCustomInnerMemoHelper::GetTextHint() { return FEdit->TextHint(); }
void TcxCustomInnerMemoHelper::SetTextHint(const String& Value) { FEdit->SetTextHint(Value); }
TPoint TcxCustomInnerMemoHelper::GetCaretPos() { return FEdit->CaretPos(); }
void TcxCustomInnerMemoHelper::SetCaretPos(const TPoint& Value) { SetMemoCaretPos(FEdit, Value); }
TStrings* TcxCustomInnerMemoHelper::GetLines() { return FEdit->Lines(); }
TScrollStyle TcxCustomInnerMemoHelper::GetScrollBars() { return FEdit->ScrollBars(); }
void TcxCustomInnerMemoHelper::SetScrollBars(TScrollStyle Value) { FEdit->SetScrollBars(Value); }
bool TcxCustomInnerMemoHelper::GetWantReturns() { return FEdit->WantReturns(); }
void TcxCustomInnerMemoHelper::SetWantReturns(bool Value) { FEdit->SetWantReturns(Value); }
bool TcxCustomInnerMemoHelper::GetWantTabs() { return FEdit->WantTabs(); }
void TcxCustomInnerMemoHelper::SetWantTabs(bool Value) { FEdit->SetWantTabs(Value); }
bool TcxCustomInnerMemoHelper::GetWordWrap() { return FEdit->WordWrap(); }
void TcxCustomInnerMemoHelper::SetWordWrap(bool Value) { FEdit->SetWordWrap(Value); }

// Turns line and column into one character index: a line starting at 12 and column 3 give 15.
// Equal start and end set the caret without selecting. The message passes through HandleMessage,
// so OnSelChange is raised as for a selection made any other way.
void SetMemoCaretPos(TcxCustomInnerMemo* AInnerMemo, const TPoint& APos) {
  if (!AInnerMemo->HandleAllocated()) return;
  const LRESULT I = SendMessageW(AInnerMemo->Handle(), EM_LINEINDEX, WPARAM(APos.Y), 0);
  SendMessageW(AInnerMemo->Handle(), EM_SETSEL, WPARAM(I + APos.X), LPARAM(I + APos.X));
}

// ---------------------------------------------------------------------------
// The inner memo

void TcxCustomInnerMemo::Create(TComponent* AOwner) {
  // SetBounds ignores requests while this is set, so sizes assigned by the inherited constructors
  // are not applied. TFinally clears it even if creation throws, which would otherwise leave the
  // bounds stuck.
  FIsCreating = true;
  {
    TFinally Done([&] { FIsCreating = false; });
    inherited::Create(AOwner);
  }
  if (!ComponentState().Contains(csDesigning)) SetCursor(crIBeam);
  SetParentColor(true);
  SetParentFont(true);
  FHelper = New<TcxCustomInnerMemoHelper>(this);
  FInternalUpdating = false;
}

void TcxCustomInnerMemo::Destroy() {
  // Freed first, because the helper holds a pointer to this memo and forwards everything to it.
  FreeAndNil(FHelper);
  inherited::Destroy();
}

// Null when the owner is not a memo control, for example when the inner memo is used alone. That
// is why the methods below test the result before each use.
TcxCustomMemo* TcxCustomInnerMemo::Container() const { return dynamic_cast<TcxCustomMemo*>(Owner()); }
TcxContainer* TcxCustomInnerMemo::GetControlContainer() { return Container(); }

// A request made during creation or under LockBounds is dropped, not kept for later; the container
// has to place the memo again afterwards. The container's own aligning is held off meanwhile, so
// that moving the child does not start a new layout of the parent.
void TcxCustomInnerMemo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FIsCreating || FLockBoundsCount > 0) return;
  TcxCustomMemo* C = Container();
  if (C) C->LockAlignControls(true);
  TFinally Unlock([&] {
    if (C) C->LockAlignControls(false);
  });
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The container decides, so the inner window cannot take the focus while the whole control may
// not.
bool TcxCustomInnerMemo::CanFocus() { return Container() ? Container()->CanFocus() : inherited::CanFocus(); }

void TcxCustomInnerMemo::CreateHandle() {
  if (TcxCustomMemo* C = Container()) C->ClearSavedChildControlRegions();
  inherited::CreateHandle();
}

void TcxCustomInnerMemo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Without these class styles the window does not repaint completely at each change of size,
  // which avoids flicker. CS_HREDRAW goes only when lines do not wrap: with wrapping a new width
  // breaks the lines anew and everything has to be painted.
  Params.WindowClass.style &= ~UINT(CS_VREDRAW);
  if (ScrollBars() == ssHorizontalScroll || ScrollBars() == ssBoth || !WordWrap())
    Params.WindowClass.style &= ~UINT(CS_HREDRAW);
}

void TcxCustomInnerMemo::CreateWindowHandle(const TCreateParams& Params) {
  // Creating the window can set its text. The bracket marks that as internal, so the container
  // does not take it for a new value.
  BeginInternalTextSetting();
  {
    TFinally End([&] { EndInternalTextSetting(); });
    inherited::CreateWindowHandle(Params);
  }
  // Every new window gets the text back.
  if (HandleAllocated()) Lines()->SetText(Text());
}

void TcxCustomInnerMemo::LinesChanged(bool TextChanged) {
  // Text the memo sets itself is its edit value already.
  if (TcxCustomMemo* C = Container(); C && !IsInternalTextSetting()) C->InnerLinesChanged(TextChanged);
}

void TcxCustomInnerMemo::TextChanging() {
  // A container being freed keeps no value.
  if (TcxCustomMemo* C = Container(); C && !C->IsDestroying()) C->InnerTextChanging();
}

void TcxCustomInnerMemo::Click() {
  inherited::Click();
  if (TcxCustomMemo* C = Container()) C->InnerClick();
}

void TcxCustomInnerMemo::DblClick() {
  inherited::DblClick();
  if (TcxCustomMemo* C = Container()) C->InnerDblClick();
}

void TcxCustomInnerMemo::DoEnter() {
  inherited::DoEnter();
  // Selects after the inherited handling of the focus. SafelySetFocus turns the flag off for the
  // time it needs.
  if (FAutoSelect) SelectAll();
}

// The container sees the key first and takes it by setting it to 0. FInternalUpdating records that
// for the WM_KEYDOWN case in HandleMessage, which runs around this call and then leaves the key
// alone. It is cleared at the start, so a key taken earlier has no effect on this one.
void TcxCustomInnerMemo::KeyDown(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  if (TcxCustomMemo* C = Container()) C->InnerKeyDown(Key, Shift);
  if (Key == 0)
    FInternalUpdating = true;
  else
    inherited::KeyDown(Key, Shift);
}

void TcxCustomInnerMemo::KeyPress(Char& Key) {
  FInternalUpdating = false;
  if (TcxCustomMemo* C = Container()) C->InnerKeyPress(Key);
  // No dialog manager holds Enter back here: without WantReturns a plain
  // Enter inserts nothing (Ctrl+Enter comes as LF and still does).
  if (Key == u'\r' && !WantReturns()) Key = 0;
  if (Key == 0)
    FInternalUpdating = true;
  else
    inherited::KeyPress(Key);
}

void TcxCustomInnerMemo::KeyUp(Word& Key, TShiftState Shift) {
  FInternalUpdating = false;
  // Without WantTabs the Tab key moves the focus, so its release may arrive here although the
  // press went to another control. It is dropped before the container sees it.
  if (Key == VK_TAB && !WantTabs()) Key = 0;
  if (TcxCustomMemo* C = Container(); C && Key != 0) C->InnerKeyUp(Key, Shift);
  if (Key == 0)
    FInternalUpdating = true;
  else
    inherited::KeyUp(Key, Shift);
}

void TcxCustomInnerMemo::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TcxCustomMemo* C = Container();
  if (!C) return;
  // The flag is up exactly while the container handles the press and comes down even if a handler
  // throws. Coordinates are moved into the container's system: with the inner memo at Left -2, X
  // 10 is reported as 8.
  C->SetInnerControlMouseDown(true);
  TFinally Done([&] { C->SetInnerControlMouseDown(false); });
  C->InnerMouseDown(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerMemo::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (TcxCustomMemo* C = Container()) C->InnerMouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerMemo::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (TcxCustomMemo* C = Container()) C->InnerMouseUp(Button, Shift, X + Left(), Y + Top());
}

// Messages pass in a fixed order: counted as text changes, offered to the container's menu
// handling, checked for dragging, then given to HandleMessage and last to the inherited procedure.
// Whatever a step takes does not reach the next one.
void TcxCustomInnerMemo::WndProc(TMessage& Message) {
  // Every change of the window's text: the platform reports its own (also
  // those made behind this procedure) by EN_CHANGE, a whole text set may not.
  if (Message.Msg == WM_SETTEXT || (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE))
    ++FTextChangeCount;
  TcxCustomMemo* C = Container();
  if (C && C->InnerControlMenuHandler(Message)) return;
  // With automatic dragging a press starts the drag and is kept from the platform edit, which
  // would capture the mouse and begin selecting text.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && C && C->DragMode() == dmAutomatic &&
      !C->IsDesigning()) {
    C->BeginAutoDrag();
    return;
  }
  if (HandleMessage(Message)) return;
  inherited::WndProc(Message);
}

void TcxCustomInnerMemo::DefaultHandler(TMessage& Message) {
  TcxCustomMemo* C = Container();
  if (C && C->InnerControlDefaultHandler(Message)) return;
  inherited::DefaultHandler(Message);
}

// True means the message is finished and WndProc stops; false lets it go on to the inherited
// handling. Cases that need work before or after the platform's own call CallInherited themselves
// and return true, so it is not handled twice.
bool TcxCustomInnerMemo::HandleMessage(TMessage& Message) {
  TcxCustomMemo* C = Container();
  const bool Destroying = ComponentState().Contains(csDestroying);
  switch (Message.Msg) {
    case CN_KEYDOWN: {
      // Holds only while this message is processed. If WM_GETDLGCODE is asked meanwhile, it leaves
      // out DLGC_WANTALLKEYS, and Escape can reach the dialog instead of ending in the edit.
      const TcxScopedValue EscapePressedScope(FEscapePressed, Message.WParam == VK_ESCAPE);
      CallInherited(Message);
      return true;
    }
    case EM_REPLACESEL: {
      // Lines handing its changes to the window: the text as it is.
      if (LinesEditing()) return false;
      // Swallows the insertion when the focused container does not agree to editing. A read-only
      // memo is not asked.
      if (C && C->Focused() && !C->DoEditing() && !ReadOnly()) return true;
      String S = Message.LParam ? String(reinterpret_cast<const char16_t*>(Message.LParam)) : String();
      CorrectLineBreaks(S);
      const LPARAM Saved = Message.LParam;
      Message.LParam = LPARAM(S.c_str());
      // The message points at the local copy S for the inherited call only. The caller's pointer
      // is put back before S is destroyed, since S was declared earlier and so lives longer than
      // Restore.
      TFinally Restore([&] { Message.LParam = Saved; });
      CallInherited(Message);
      if (C) C->InnerSynchronizeEditValue();
      return true;
    }
    case EM_SETSEL:
      if (LinesEditing()) return false;
      CallInherited(Message);
      // Raised after the inherited call, so a handler reads the new selection.
      if (OnSelChange) OnSelChange(this);
      return true;
    case WM_CLEAR:
      // The container's ClearSelection sets its internal action flag and then has the memo clear
      // itself, which arrives here as WM_CLEAR again. Returning false this time lets the platform
      // delete the text; without the test the two would call each other endlessly.
      if (C && C->InternalAction()) return false;
      if (ReadOnly() || !C) return true;
      {
        const auto UserAction = C->UserActionScope(true);
        C->ClearSelection();
      }
      return true;
    case WM_GETDLGCODE:
      CallInherited(Message);
      // GetKeyState is negative while a key is down, so Tab is claimed only without Ctrl. Ctrl+Tab
      // stays free for moving between controls or pages.
      if (C && C->TabsNeeded() && GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
      if (FEscapePressed) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
      return true;
    case WM_IME_COMPOSITION:
      // Input from an input method is held back like typed text when the container refuses
      // editing.
      if (C && !C->DoEditing()) return true;
      return false;
    case WM_KEYDOWN: {
      // The selection as it was, and the text by its changes: reading the
      // whole text twice a key would cost every key the text's length.
      TcxCustomInnerTextEditPrevState S;
      SaveTextEditState(FHelper, false, S);
      const UInt64 Changes = FTextChangeCount;
      FInternalUpdating = false;
      CallInherited(Message);
      if (C) C->UpdateScrollBarsParameters();
      Word Key = Word(Message.WParam);
      // A key goes on to the container only if it did nothing here: not taken, no change against
      // the saved state and no text change counted. Right at the end of the text is such a key,
      // and the container may then move to a neighbour. Up and Down are left out. The handler may
      // change the key, so it is written back to the message.
      if (C && !FInternalUpdating && !CheckTextEditState(FHelper, S) && FTextChangeCount == Changes && Key != 0 &&
          Key != VK_UP && Key != VK_DOWN) {
        C->InnerAfterKeyDown(Key, KeyDataToShiftState(Message.LParam));
        Message.WParam = Key;
      }
      return true;
    }
    case WM_SETFOCUS:
      CallInherited(Message);
      // WParam is the window that lost the focus. When that is the container itself, the focus has
      // only moved inside the control, and nothing is reported.
      if (C && !Destroying && HWND(Message.WParam) != C->Handle()) C->FocusChanged();
      return true;
    case WM_KILLFOCUS:
      CallInherited(Message);
      // A window being destroyed also loses the focus; the container is not told then, since its
      // handlers would work on a half-freed control.
      if (C && !Destroying && !C->IsDestroying()) C->FocusChanged();
      return true;
    case WM_SETFONT:
      CallInherited(Message);
      // A new font can make the platform edit choose its own margins, so they are set back to 0
      // after it. Otherwise the edited text would sit beside the place where it is painted.
      if (HandleAllocated()) SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
      return true;
    case WM_SETTEXT:
      CallInherited(Message);
      // Text set from outside becomes the container's edit value. Text set by the memo itself or
      // through Lines is excluded, and the bracket keeps the value being stored from coming back
      // here as another new text.
      if (C && !IsInternalTextSetting() && !LinesEditing()) {
        BeginInternalTextSetting();
        TFinally End([&] { EndInternalTextSetting(); });
        C->InnerSetInternalEditValue(Variant(Text()));
      }
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      CallInherited(Message);
      if (C) C->InnerSetScrollBarsParameters();
      return true;
    case WM_WINDOWPOSCHANGED:
      if (C) C->InnerSetScrollBarsParameters();
      CallInherited(Message);
      return true;
    case WM_NCCALCSIZE:
      CallInherited(Message);
      // Posted, not sent: the bars are updated once the size calculation in progress is over.
      if (C && C->HandleAllocated()) PostMessageW(C->Handle(), DXM_UPDATESCROLLBARS, 0, 0);
      return true;
    case WM_NCPAINT:
      NCPaint(Message);
      return true;
    default: return false;
  }
}

namespace {
// A bar's rectangle in the inner window's client coordinates offset by the
// missing border; empty when the bar is not shown.
TRect ScrollBarRect(TWinControl* AControl, LONG AObject) {
  // The window is not asked for while it is missing or on its way out. An empty rectangle is the
  // common answer for every case without a visible bar.
  if (!AControl->HandleAllocated() || AControl->ComponentState().Contains(csDestroying)) return TRect{};
  SCROLLBARINFO I{};
  I.cbSize = sizeof(I);
  if (!cxGetScrollBarInfo(AControl->Handle(), AObject, I)) return TRect{};
  // The first state entry describes the bar as a whole, the others its parts.
  if (I.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return TRect{};
  POINT A{I.rcScrollBar.left, I.rcScrollBar.top}, B{I.rcScrollBar.right, I.rcScrollBar.bottom};
  ScreenToClient(AControl->Handle(), &A);
  ScreenToClient(AControl->Handle(), &B);
  return TRect{A.x + 2, A.y + 2, B.x + 2, B.y + 2};
}
}  // namespace

// Paints the non-client area so that the platform does not draw its bars over the ones that
// replace them, then fills the corner between the two. With no container, no replaced bars or no
// bar styles the platform paints as usual.
void TcxCustomInnerMemo::NCPaint(TMessage& Message) {
  TcxCustomMemo* C = Container();
  const LONG_PTR Style = HandleAllocated() ? GetWindowLongPtrW(Handle(), GWL_STYLE) : 0;
  constexpr LONG_PTR Bars = WS_HSCROLL | WS_VSCROLL;
  if (!C || !UsecxScrollBars() || !(Style & Bars)) {
    CallInherited(Message);
    return;
  }
  // The platform paints its non-client area without its own bars.
  const TRect H = ScrollBarRect(this, OBJID_HSCROLL), V = ScrollBarRect(this, OBJID_VSCROLL);
  // The bar rectangles are read before this, while the window still has its bars. The style is
  // only borrowed for the inherited call, and TFinally puts it back even if that throws; otherwise
  // the window would lose its scrolling.
  SetWindowLongPtrW(Handle(), GWL_STYLE, Style & ~Bars);
  {
    TFinally Restore([&] { SetWindowLongPtrW(Handle(), GWL_STYLE, Style); });
    CallInherited(Message);
  }
  // A corner exists only where both bars are shown. With the vertical bar at 180..197 across and
  // the horizontal one at 100..117 down, it is the square (180, 100, 197, 117).
  if (IsRectEmpty(AsRECT(H)) || IsRectEmpty(AsRECT(V))) return;
  const TRect Corner{V.Left, H.Top, V.Right, H.Bottom};
  // A window DC reaches outside the client area, where the corner lies. Both it and the brush have
  // to be given back at each paint.
  HDC DC = GetWindowDC(Handle());
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(C->LookAndFeelPainter()->DefaultSizeGripAreaColor()));
  FillRect(DC, AsRECT(Corner), Brush);
  DeleteObject(Brush);
  ReleaseDC(Handle(), DC);
}

// ---------------------------------------------------------------------------
// The control

TClassRef<TWinControl> TcxCustomMemo::GetInnerEditClass() { return ClassOf<TcxCustomInnerMemo>(); }

// Null before the inner edit exists and when it is of another class, so callers test it.
TcxCustomInnerMemo* TcxCustomMemo::InnerMemoControl() const {
  return InnerEdit() ? dynamic_cast<TcxCustomInnerMemo*>(InnerEdit()->GetControl()) : nullptr;
}

TStrings* TcxCustomMemo::Lines() const { return InnerMemo() ? InnerMemo()->GetLines() : nullptr; }
// Copies the strings into the inner memo's list; Value stays with the caller.
void TcxCustomMemo::SetLines(TStrings* Value) {
  if (TStrings* L = Lines()) L->Assign(Value);
}
TPoint TcxCustomMemo::CaretPos() const { return InnerMemo() ? InnerMemo()->GetCaretPos() : TPoint{}; }
void TcxCustomMemo::SetCaretPos(const TPoint& Value) {
  if (IcxInnerMemo* M = InnerMemo()) M->SetCaretPos(Value);
}

void TcxCustomMemo::Initialize() {
  inherited::Initialize();
  SetWidth(185);
  SetHeight(89);
}

void TcxCustomMemo::InitializeViewData(TcxCustomEditViewData* AViewData) {
  inherited::InitializeViewData(AViewData);
  AViewData->HScrollBar = nullptr;
  AViewData->VScrollBar = nullptr;
}

void TcxCustomMemo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Follows the rule in the inner memo's CreateParams, so that the outer and the inner window
  // repaint alike on resizing.
  Params.WindowClass.style &= ~UINT(CS_VREDRAW);
  TcxCustomMemoProperties* P = ActiveProperties();
  if (P->ScrollBars() == ssHorizontalScroll || P->ScrollBars() == ssBoth || !P->WordWrap())
    Params.WindowClass.style &= ~UINT(CS_HREDRAW);
}

bool TcxCustomMemo::CanScrollLineWithoutScrollBars(TcxDirection ADirection) {
  return ADirection == dirUp || ADirection == dirDown;
}

// Moves the inner window's bar without drawing it, then has the platform scroll to that position
// through CallDefWndProc. The position is read back, because the platform may stop earlier than
// asked. During tracking neither AScrollPos nor the bar's parameters are renewed, which leaves the
// thumb to the mouse.
void TcxCustomMemo::Scroll(TScrollBarKind AScrollBarKind, TScrollCode AScrollCode, Integer& AScrollPos) {
  TcxCustomInnerMemo* M = InnerMemoControl();
  if (!M || !M->HandleAllocated()) return;
  const int Bar = AScrollBarKind == sbHorizontal ? SB_HORZ : SB_VERT;
  SetScrollPos(M->Handle(), Bar, AScrollPos, FALSE);
  // A step by one line carries no position, so 0 is sent with it; the other codes send AScrollPos.
  const bool Line = AScrollBarKind == sbVertical && (AScrollCode == scLineUp || AScrollCode == scLineDown);
  TMessage Msg{};
  Msg.Msg = AScrollBarKind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL;
  Msg.WParam = MAKEWPARAM(WORD(AScrollCode), WORD(Line ? 0 : AScrollPos));
  Msg.LParam = LPARAM(GetScrollBarHandle(AScrollBarKind));
  InnerEdit()->CallDefWndProc(Msg);
  if (AScrollCode != scTrack) AScrollPos = GetScrollPos(M->Handle(), Bar);
  DoLayoutChanged();
  if (AScrollCode != scTrack) SetScrollBarsParameters(false);
}

void TcxCustomMemo::AdjustInnerEditPosition() {
  TcxCustomInnerMemo* M = InnerMemoControl();
  if (!M || !ViewInfo()) return;
  const TRect R = ViewInfo()->ClientRect;
  // The inner window reaches 2 pixels beyond the client rectangle on each side: (2, 2, 183, 87)
  // gives a window at (0, 0) of 185 x 89. Bounds are set only if one of the four values differs,
  // which spares a layout that changes nothing.
  const TRect Target{R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom + 2};
  if (M->Left() != Target.Left || M->Top() != Target.Top || M->Width() != cxRectWidth(Target) ||
      M->Height() != cxRectHeight(Target))
    M->SetBounds(Target.Left, Target.Top, cxRectWidth(Target), cxRectHeight(Target));
}

void TcxCustomMemo::AdjustInnerEdit() {
  TcxCustomInnerMemo* M = InnerMemoControl();
  if (!M || !ViewInfo()) return;
  // Changing the font may make the inner control resize itself; the lock has SetBounds ignore that
  // while colour and font are taken over.
  const TcxScopedLock BoundsLock(InnerEdit(), &IcxCustomInnerEdit::LockBounds);
  M->SetColor(ViewInfo()->BackgroundColor());
  // Font and colour are put together on a temporary one and assigned once, so the inner memo does
  // not pass through a state with the new font in the old colour.
  TOwned<TFont> F(New<TFont>());
  F->Assign(Style()->VisibleFont());
  F->SetColor(ViewInfo()->TextColor);
  M->Font()->Assign(F.get());
}

void TcxCustomMemo::ChangeHandler(TObject* Sender) {
  inherited::ChangeHandler(Sender);
  UpdateScrollBarsParameters();
}

void TcxCustomMemo::PropertiesChanged(TObject* Sender) {
  TcxCustomInnerMemo* Inner = InnerMemoControl();
  // Has to be found out before the inherited call, after which both may hold the same case.
  // SynchronizeDisplayValue uses the flag up at its first run, and leaving this method restores
  // it.
  const TcxScopedValue CaseSetting(FCaseSetting, Inner && Inner->CharCase() != ActiveProperties()->CharCase());
  // While changes are locked, the inner memo keeps its settings; only the inherited part and the
  // case conversion below still run.
  if (!PropertiesChangeLocked())
    if (IcxInnerMemo* M = InnerMemo()) {
      TcxCustomMemoProperties* P = ActiveProperties();
      if (M->GetScrollBars() != P->ScrollBars()) M->SetScrollBars(P->ScrollBars());
      M->SetWantReturns(P->WantReturns());
      M->SetWantTabs(P->WantTabs());
      M->SetWordWrap(P->WordWrap());
    }
  inherited::PropertiesChanged(Sender);
  // A window made anew converts its whole text to the case. Without one,
  // showing the value in the case converted the text and made it the value
  // (with its event); what that left as it was (in edit mode, or with the
  // change held back) is converted the same, the value left as it is.
  if (Inner && !Inner->HandleAllocated()) Inner->ConvertCaseWithoutWindow();
}

void TcxCustomMemo::SynchronizeDisplayValue() {
  inherited::SynchronizeDisplayValue();
  // The value shown in a new case is the text shown: it becomes the value,
  // with its event. Without a window setting that text made it the value
  // already; a window takes it quietly (as any value shown).
  if (std::exchange(FCaseSetting, false) && GetDisplayValue() != VarToStr(EditValue())) SynchronizeEditValue();
}

void TcxCustomMemo::KeyDown(Word& Key, TShiftState Shift) {
  if (cxMemoEnterGoesToEditKeyDown(IsInplace(), Key, Shift, ActiveProperties()->WantReturns()))
    DoEditKeyDown(Key, Shift);
  else
    inherited::KeyDown(Key, Shift);
}

void TcxCustomMemo::DoEditKeyDown(Word& Key, TShiftState Shift) {
  inherited::DoEditKeyDown(Key, Shift);
  // Counting the lines splits the text: only for the key that asks.
  TStrings* L = cxMemoIsSelectAllKey(Key, Shift, 1) ? Lines() : nullptr;
  // The first test uses a line count of 1 to see cheaply whether the key can be the one at all;
  // only then is the real count taken. FIsKeyPressHandled marks the character that follows the key
  // as dealt with, and Key 0 stops further handling.
  if (L && cxMemoIsSelectAllKey(Key, Shift, L->Count())) {
    InnerTextEdit()->SelectAll();
    DoAfterKeyDown(Key, Shift);
    FIsKeyPressHandled = true;
    Key = 0;
  }
}

bool TcxCustomMemo::CanMemoKeyModifyEdit(Word Key, TShiftState Shift, bool ATabAlways) {
  TcxCustomMemoProperties* P = ActiveProperties();
  return cxMemoCanMemoKeyModifyEdit(Key, Shift, P->WantReturns(), P->WantTabs(), ATabAlways);
}

// A line feed is accepted whatever WantReturns says, as Ctrl+Enter produces it. Other characters
// count if the inherited rule or the memo's rule for Enter and Tab lets them through.
bool TcxCustomMemo::CanKeyPressModifyEdit(Char Key) {
  return inherited::CanKeyPressModifyEdit(Key) || Key == u'\n' ||
         CanMemoKeyModifyEdit(Word(Key), KeyboardStateToShiftState(), true);
}

bool TcxCustomMemo::TabsNeeded() { return inherited::TabsNeeded() || ActiveProperties()->WantTabs(); }

// The height follows the text only when a number of lines is set. In place, the surrounding
// control gives the size.
bool TcxCustomMemo::CanAutoSize() { return !IsInplace() && ActiveProperties()->VisibleLineCount() >= 1; }

void TcxCustomMemo::InternalSynchronizeEditValue() {
  // During a user action the value is not taken over at once. Outside one, the text was set by the
  // program, so it becomes the value and the control is not left marked as modified.
  if (FIsUserAction) return;
  ResetOnNewDisplayValue();
  SynchronizeEditValue();
  SetModified(false);
}

// What setting the window's text to the lines' did for each line change:
// the value set from the text (here taken when next read), not modified,
// and OnEditValueChanged when the value changed.
void TcxCustomMemo::InnerLinesChanged(bool ATextChanged) {
  // While the value is locked or an edit was refused, nothing is reported. All that is noted is
  // that the stored value can no longer be assumed to match the text.
  if (EditValueChangingLockCount() > 0 || (FIsUserAction && !DoEditing())) {
    if (ATextChanged) FEditValueIsText = false;
    return;
  }
  // A value taken from the text before this change differs from it now
  // when the text changed; another value is compared.
  bool Changed = ActiveProperties()->CanCompareEditValue();
  // The full text is read only if the stored value came from somewhere else. After a value taken
  // from the text, ATextChanged alone answers, which keeps typing in a long text cheap.
  if (Changed)
    Changed = FEditValueOutdated || FEditValueIsText
                  ? ATextChanged
                  : !cxEditVarEquals(Variant(Lines()->Text()), inherited::GetEditValue());
  // Set after the comparison, which reads the stored value by the inherited getter so that it does
  // not convert the text too early.
  FEditValueOutdated = true;
  // The display value set on the window held back no change event.
  if (TcxCustomInnerMemo* M = InnerMemoControl(); M && M->HandleAllocated()) InnerClearChangeEvents();
  EditValueStored(Changed);
}

// Runs before the text changes, the last moment at which a pending value can still be read from
// it. If "a" was typed and is now to become "ab", the value "a" is stored first, so the coming
// change has something to be compared with.
void TcxCustomMemo::InnerTextChanging() {
  if (FEditValueOutdated) TakeEditValueFromLines();
  FEditValueIsText = false;
}

// The outdated flag is cleared first, so that reading the value while it is prepared does not lead
// back here. The inherited store is called because this class's own would reset both flags;
// FEditValueIsText is set last, once the value really is the text.
void TcxCustomMemo::TakeEditValueFromLines() {
  FEditValueOutdated = false;
  Variant V;
  PrepareEditValue(Variant(GetDisplayValue()), V, InternalFocused());
  inherited::InternalStoreEditValue(V);
  FEditValueIsText = true;
}

// Reading may therefore store: the conversion put off by InnerLinesChanged happens here. Code that
// must not cause it uses the inherited getter.
Variant TcxCustomMemo::GetEditValue() {
  if (FEditValueOutdated) TakeEditValueFromLines();
  return inherited::GetEditValue();
}

void TcxCustomMemo::InternalSetEditValue(const Variant& Value, bool AValidateEditValue) {
  // A new value is compared with the one the lines left.
  if (FEditValueOutdated) TakeEditValueFromLines();
  inherited::InternalSetEditValue(Value, AValidateEditValue);
}

// A value stored directly takes the place of any that was still to be read from the text, so both
// flags are cleared.
void TcxCustomMemo::InternalStoreEditValue(const Variant& Value) {
  FEditValueOutdated = FEditValueIsText = false;
  inherited::InternalStoreEditValue(Value);
}

void TcxCustomMemo::InnerClearChangeEvents() {
  FChangeEventsCatcher->SetOnChangeEvent(false);
  FChangeEventsCatcher->SetOnEditValueChangedEvent(false);
}

void TcxCustomMemo::SetSelText(const String& Value) {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I) return;
  String V = Value;
  const bool F = Focused();
  // V is a copy because the rule may shorten it to fit MaxLength at the selection's start. A false
  // result means nothing is to be inserted.
  if (!cxMemoCutSelText(V, I->GetSelStart(), ActiveProperties()->MaxLength(), F)) return;
  if (F && !DoEditing()) return;
  const auto UserAction = UserActionScope(F);
  I->SetSelText(V);
  InternalSynchronizeEditValue();
}

// The work counts as a user action only when the control has the focus, and only then is DoEditing
// asked. An empty selection leaves before that, so no edit is started for nothing.
void TcxCustomMemo::ClearSelection() {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I || I->GetSelLength() == 0) return;
  const bool F = Focused();
  if (F && !DoEditing()) return;
  const auto UserAction = UserActionScope(F);
  FInternalAction = true;
  TFinally Done([&] { FInternalAction = false; });
  I->ClearSelection();
  // Cleared by hand before the value is synchronised, so that handlers called from there do not
  // see an internal action. TFinally covers the case in which clearing throws.
  FInternalAction = false;
  InternalSynchronizeEditValue();
}

void TcxCustomMemo::CutToClipboard() {
  IcxInnerTextEdit* I = InnerTextEdit();
  if (!I || I->GetSelLength() == 0) return;
  // Copied before it is deleted. If ClearSelection is refused, the text stays and the clipboard
  // holds it all the same.
  I->CopyToClipboard();
  ClearSelection();
}

void TcxCustomMemo::ReadState(TReader* Reader) {
  inherited::ReadState(Reader);
  TStrings* L = Lines();
  // Lines read from the stream have filled the inner memo but not the edit value, so they are made
  // the value here, without validation. With no lines, the value that was read stays.
  if (L && L->Count() > 0) {
    Variant V;
    PrepareEditValue(Variant(L->Text()), V, InternalFocused());
    InternalSetEditValue(V, false);
  }
}

void TcxCustomMemo::WndProc(TMessage& Message) {
  // The inherited handling goes first, so the bars are computed for the new size, font or enabled
  // state.
  inherited::WndProc(Message);
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case CM_WININICHANGE: UpdateScrollBarsParameters(); break;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED: SetScrollBarsParameters(false); break;
    case WM_COMMAND:
      // The platform edit sends these to its parent when it scrolls by itself, for instance when
      // the caret leaves the visible part.
      if (HIWORD(Message.WParam) == EN_HSCROLL || HIWORD(Message.WParam) == EN_VSCROLL)
        SetScrollBarsParameters(false);
      break;
    default: break;
  }
}

void TcxMemo::Published(TPropertyTable& P) {
  using T = TcxMemo;
  P.Property(u"Lines", &T::Lines, &T::SetLines);
  P.Property(u"Properties", &T::Properties, &T::SetProperties);
  P.Property(u"Style", &T::Style, &T::SetStyle);
  P.Property(u"StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property(u"StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property(u"StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property(u"OnEditing", &T::OnEditing, &T::OnEditing);
}

// The same set for each field and class: long text is searched by pattern or tested for being
// blank, and is not offered comparison for equality or order.
TcxFilterControlOperators TcxFilterMemoHelper::TMeta::GetSupportedFilterOperators(TcxCustomEditProperties*, TClass,
                                                                                  bool) const {
  return {fcoLike, fcoNotLike, fcoBlanks, fcoNonBlanks};
}

// ---------------------------------------------------------------------------
// Module

namespace {
// Counts how often the module was initialised. Only the first call registers and only the matching
// last one unregisters, so repeated initialisation leaves a single entry.
Integer FMemoRegistrationCount = 0;

void cxMemoInitialization() {
  if (FMemoRegistrationCount++ > 0) return;
  RegisterClasses({TcxMemo::StaticClass()});
  GetRegisteredEditProperties()->Register(TcxMemoProperties::StaticClass(),
                                          cxGetResourceString(scxSEditRepositoryMemoItem));
  FilterEditsController()->Register(TcxMemoProperties::StaticClass(), TcxFilterMemoHelper::StaticClass());
}

void cxMemoFinalization() {
  // The test for 0 comes before the decrement, so a finalisation without an initialisation does
  // not make the count negative.
  if (FMemoRegistrationCount == 0 || --FMemoRegistrationCount > 0) return;
  // At shutdown the controller may already be gone; it is asked for only if it still exists.
  if (FilterEditsControllerExists())
    FilterEditsController()->Unregister(TcxMemoProperties::StaticClass(), TcxFilterMemoHelper::StaticClass());
}
}  // namespace

const TdxModule cxMemoModule = {u"cxMemo", &cxMemoInitialization, &cxMemoFinalization};
