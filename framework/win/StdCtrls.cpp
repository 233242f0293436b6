// Buttons, check boxes, radio buttons, edits, memos, list boxes and labels.
#include "StdCtrls.h"

#include "Forms.h"
#include "TextLines.h"

#include <commctrl.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {
LRESULT Send(TWinControl* C, UINT Msg, WPARAM W = 0, LPARAM L = 0) {
  return SendMessageW(C->Handle(), Msg, W, L);
}
}  // namespace

void TButtonControl::SetWordWrap(bool V) {
  if (FWordWrap == V) return;
  FWordWrap = V;
  RecreateWnd();
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomButton) {
  M.On<&TCustomButton::CNCommand>(CN_COMMAND);
  M.On<&TCustomButton::CMDialogKey>(CM_DIALOGKEY);
  M.On<&TCustomButton::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TCustomButton::CMFocusChanged>(CM_FOCUSCHANGED);
}

void TCustomButton::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TCustomButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  DWORD Kind = FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (FStyle == bsCommandLink) Kind = FActive ? BS_DEFCOMMANDLINK : BS_COMMANDLINK;
  if (FStyle == bsSplitButton) Kind = FActive ? BS_DEFSPLITBUTTON : BS_SPLITBUTTON;
  Params.Style |= Kind;
  if (WordWrap()) Params.Style |= BS_MULTILINE;
}

void TCustomButton::CreateWnd() {
  inherited::CreateWnd();
  FActive = FDefault;
  if (FActive) SendMessageW(FHandle, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  if (FStyle == bsCommandLink && !FCommandLinkHint.empty())
    SendMessageW(FHandle, BCM_SETNOTE, 0, LPARAM(StringToWide(FCommandLinkHint).c_str()));
}

void TCustomButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
  inherited::Click();
}

void TCustomButton::SetDefault(bool V) {
  if (FDefault == V) return;
  FDefault = V;
  if (FHandle)
    if (TCustomForm* Form = GetParentForm(this))
      Form->Perform(CM_FOCUSCHANGED, 0, LPARAM(Form->ActiveControl()));
}

void TCustomButton::SetStyle(TButtonStyle V) {
  if (FStyle == V) return;
  FStyle = V;
  RecreateWnd();
}

void TCustomButton::SetCommandLinkHint(const String& V) {
  FCommandLinkHint = V;
  if (FHandle && FStyle == bsCommandLink) SendMessageW(FHandle, BCM_SETNOTE, 0, LPARAM(StringToWide(V).c_str()));
}

void TCustomButton::SetButtonStyle(bool ADefault) {
  if (!FHandle || FStyle != bsPushButton) return;
  DWORD Want = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((GetWindowLongW(FHandle, GWL_STYLE) & 0xF) != LONG(Want)) SendMessageW(FHandle, BM_SETSTYLE, Want, 1);
}

void TCustomButton::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode == BN_CLICKED) Click();
}

void TCustomButton::CMDialogKey(TCMDialogKey& Message) {
  bool Enter = Message.CharCode == VK_RETURN && FActive;
  bool Esc = Message.CharCode == VK_ESCAPE && FCancel;
  if ((Enter || Esc) && KeyDataToShiftState(Message.KeyData).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TCustomButton::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode, Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TCustomButton::CMFocusChanged(TCMFocusChanged& Message) {
  if (Message.Sender && Message.Sender->Is<TCustomButton>()) FActive = Message.Sender == this;
  else FActive = FDefault;
  SetButtonStyle(FActive);
  InheritedMessage<inherited>(Message);
}

void TCustomButton::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property(u"Default", &TCustomButton::Default, &TCustomButton::SetDefault).SetDefault(0);
  P.Property(u"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).SetDefault(0);
  P.Property(u"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult).SetDefault(0);
  P.Property(u"Style", &TCustomButton::Style, &TCustomButton::SetStyle).SetDefault(bsPushButton);
  P.Property(u"CommandLinkHint", &TCustomButton::CommandLinkHint, &TCustomButton::SetCommandLinkHint);
  P.Property(u"WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).SetDefault(0);
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomCheckBox) {
  M.On<&TCustomCheckBox::CNCommand>(CN_COMMAND);
  M.On<&TCustomCheckBox::CMDialogChar>(CM_DIALOGCHAR);
}

void TCustomCheckBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  Params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
  if (WordWrap()) Params.Style |= BS_MULTILINE;
}

void TCustomCheckBox::CreateWnd() {
  inherited::CreateWnd();
  SendMessageW(FHandle, BM_SETCHECK, WPARAM(FState), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState V) {
  if (FState == V) return;
  FState = V;
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, WPARAM(V), 0);
  if (!ClicksDisabled()) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight V) {
  if (FAlignment == V) return;
  FAlignment = V;
  RecreateWnd();
}

void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode, Caption()) && CanFocus()) {
    SetFocus();
    if (Focused()) Toggle();
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TCustomCheckBox::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property(u"Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment).SetDefault(taRightJustify);
  P.Property(u"AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).SetDefault(0);
  P.Property(u"Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Stored(false);
  P.Property(u"State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).SetDefault(cbUnchecked);
  P.Property(u"WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).SetDefault(0);
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TRadioButton) {
  M.On<&TRadioButton::CNCommand>(CN_COMMAND);
  M.On<&TRadioButton::CMDialogChar>(CM_DIALOGCHAR);
}

void TRadioButton::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"BUTTON");
  Params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
  if (WordWrap()) Params.Style |= BS_MULTILINE;
}

void TRadioButton::CreateWnd() {
  inherited::CreateWnd();
  SendMessageW(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool V) {
  if (FChecked == V) return;
  FChecked = V;
  SetTabStop(V);
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, V ? BST_CHECKED : BST_UNCHECKED, 0);
  if (V) {
    if (TWinControl* P = Parent())
      for (Integer I = 0; I < P->ControlCount(); ++I)
        if (auto* R = dynamic_cast<TRadioButton*>(P->Controls(I)))
          if (R != this) R->SetChecked(false);
    if (!ClicksDisabled()) Click();
  }
}

void TRadioButton::SetAlignment(TLeftRight V) {
  if (FAlignment == V) return;
  FAlignment = V;
  RecreateWnd();
}

void TRadioButton::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode == BN_CLICKED) SetChecked(true);
  else if (Message.NotifyCode == BN_DOUBLECLICKED) DblClick();
}

void TRadioButton::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode, Caption()) && CanFocus()) {
    SetFocus();
    if (Focused()) SetChecked(true);
    Message.Result = 1;
    return;
  }
  InheritedMessage<inherited>(Message);
}

void TRadioButton::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property(u"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).SetDefault(taRightJustify);
  P.Property(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).SetDefault(0);
  P.Property(u"WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).SetDefault(0);
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomEdit) { M.On<&TCustomEdit::CNCommand>(CN_COMMAND); }

void TCustomEdit::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"EDIT");
  static const DWORD Aligns[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  static const DWORD Cases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | Aligns[FAlignment] | Cases[FCharCase];
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FPasswordChar != 0) Params.Style |= ES_PASSWORD;
  if (FBorderStyle == bsSingle) {
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  FCreating = true;
  {
    TFinally Cleanup([&] { FCreating = false; });
    inherited::CreateWnd();
  }
  SendMessageW(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
  if (FPasswordChar != 0) SendMessageW(FHandle, EM_SETPASSWORDCHAR, WPARAM(FPasswordChar), 0);
  if (!FTextHint.empty()) SendMessageW(FHandle, EM_SETCUEBANNER, 0, LPARAM(StringToWide(FTextHint).c_str()));
  SendMessageW(FHandle, EM_SETMODIFY, FModified, 0);
  SendMessageW(FHandle, EM_SETSEL, WPARAM(FSelStart), LPARAM(FSelStart + FSelLength));
}

void TCustomEdit::DestroyWnd() {
  if (FHandle) {
    FModified = SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0;
    DWORD S = 0, E = 0;
    SendMessageW(FHandle, EM_GETSEL, WPARAM(&S), LPARAM(&E));
    FSelStart = Integer(S);
    FSelLength = Integer(E - S);
  }
  inherited::DestroyWnd();
}

Integer TCustomEdit::SelStart() {
  DWORD S = 0, E = 0;
  Send(this, EM_GETSEL, WPARAM(&S), LPARAM(&E));
  return Integer(S);
}

void TCustomEdit::SetSelStart(Integer V) { Send(this, EM_SETSEL, WPARAM(V), LPARAM(V)); }

Integer TCustomEdit::SelLength() {
  DWORD S = 0, E = 0;
  Send(this, EM_GETSEL, WPARAM(&S), LPARAM(&E));
  return Integer(E - S);
}

void TCustomEdit::SetSelLength(Integer V) {
  Integer S = SelStart();
  Send(this, EM_SETSEL, WPARAM(S), LPARAM(S + V));
  Send(this, EM_SCROLLCARET);
}

String TCustomEdit::SelText() {
  Integer S = SelStart(), L = SelLength();
  String T = Text();
  if (S < 0 || size_t(S) > T.size()) return String();
  return T.substr(size_t(S), size_t(L));
}

void TCustomEdit::SetSelText(const String& V) { Send(this, EM_REPLACESEL, 0, LPARAM(StringToWide(V).c_str())); }

void TCustomEdit::SetMaxLength(Integer V) {
  if (V < 0) V = 0;
  FMaxLength = V;
  if (FHandle) SendMessageW(FHandle, EM_LIMITTEXT, WPARAM(V), 0);
}

void TCustomEdit::SetCharCase(TEditCharCase V) {
  if (FCharCase == V) return;
  FCharCase = V;
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool V) {
  if (FHideSelection == V) return;
  FHideSelection = V;
  RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool V) {
  if (FOEMConvert == V) return;
  FOEMConvert = V;
  RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool V) {
  if (FReadOnly == V) return;
  FReadOnly = V;
  if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, V, 0);
}

void TCustomEdit::SetPasswordChar(Char V) {
  if (FPasswordChar == V) return;
  FPasswordChar = V;
  RecreateWnd();
}

void TCustomEdit::SetTextHint(const String& V) {
  FTextHint = V;
  if (FHandle) SendMessageW(FHandle, EM_SETCUEBANNER, 0, LPARAM(StringToWide(V).c_str()));
}

void TCustomEdit::SetBorderStyle(TBorderStyle V) {
  if (FBorderStyle == V) return;
  FBorderStyle = V;
  RecreateWnd();
}

void TCustomEdit::SetAlignment(TAlignment V) {
  if (FAlignment == V) return;
  FAlignment = V;
  RecreateWnd();
}

bool TCustomEdit::Modified() { return FHandle ? SendMessageW(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified; }

void TCustomEdit::SetModified(bool V) {
  FModified = V;
  if (FHandle) SendMessageW(FHandle, EM_SETMODIFY, V, 0);
}

bool TCustomEdit::CanUndo() { return FHandle && SendMessageW(FHandle, EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::SelectAll() { Send(this, EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { Send(this, WM_CLEAR); }
void TCustomEdit::CopyToClipboard() { Send(this, WM_COPY); }
void TCustomEdit::CutToClipboard() { Send(this, WM_CUT); }
void TCustomEdit::PasteFromClipboard() { Send(this, WM_PASTE); }
void TCustomEdit::Undo() { Send(this, WM_UNDO); }
void TCustomEdit::ClearUndo() { Send(this, EM_EMPTYUNDOBUFFER); }

void TCustomEdit::DoEnter() {
  if (FAutoSelect && !FControlState.Contains(csLButtonDown) && FHandle &&
      !(GetWindowLongW(FHandle, GWL_STYLE) & ES_MULTILINE))
    SelectAll();
  inherited::DoEnter();
}

void TCustomEdit::Change() {
  inherited::Changed();
  if (OnChange) OnChange(this);
}

void TCustomEdit::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode == EN_CHANGE && !FCreating) Change();
}

void TCustomEdit::Published(TPropertyTable& P) {
  P.Property(u"Text", &TControl::Text, &TControl::SetText);
  P.Property(u"Alignment", &TCustomEdit::Alignment, &TCustomEdit::SetAlignment).SetDefault(taLeftJustify);
  P.Property(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).SetDefault(1);
  P.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).SetDefault(bsSingle);
  P.Property(u"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).SetDefault(ecNormal);
  P.Property(u"HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).SetDefault(1);
  P.Property(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).SetDefault(0);
  P.Property(u"OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).SetDefault(0);
  P.Property(u"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).SetDefault(0);
  P.Property(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).SetDefault(0);
  P.Property(u"TextHint", &TCustomEdit::TextHint, &TCustomEdit::SetTextHint);
  P.Property(u"OnChange", &TCustomEdit::OnChange, &TCustomEdit::OnChange);
}

// ---------------------------------------------------------------------------
// The lines of a memo: its text split once and kept while the text stays as
// it is (TCustomMemo::WndProc drops them at any change Lines did not make).
// With the window made, changes are kept for it: each as the stretch of the
// text it replaced, the few one by one, many (or those of an update) as the
// whole text, with what the window held before them to set a change made
// behind the window procedure after them.
class TMemoStrings : public TStrings {
  NV_CLASS(TMemoStrings, TStrings)
 public:
  TCustomMemo* Memo = nullptr;
  String Get(Integer Index) const override {
    const TTextLines& L = Lines();
    if (Index < 0 || Index >= L.Count()) Error(SListIndexError, Index);
    return L.Line(Index);
  }
  Integer GetCount() const override { return Lines().Count(); }
  // Every write places itself on the window's text as it stands (Follow),
  // one that counts the lines or writes twice from the first look.
  Integer Add(const String& S) override {
    return Followed([&] { return inherited::Add(S); });
  }
  void Move(Integer CurIndex, Integer NewIndex) override {
    Followed([&] { inherited::Move(CurIndex, NewIndex); });
  }
  void Exchange(Integer Index1, Integer Index2) override {
    Followed([&] { inherited::Exchange(Index1, Index2); });
  }
  void Put(Integer Index, const String& S) override {
    Follow();
    if (Index < 0 || Index >= Lines().Count()) Error(SListIndexError, Index);
    TTextLines::TChange C = FCache.Put(Index, Converted(S));
    const bool Changes = Asks(C, S);
    // Asked to write what the line holds, it stays as it is: a text not in
    // the case yet keeps its own.
    if (!Changes && C.With != C.Old) FCache.Put(Index, S);
    Apply(std::move(C), Changes);
  }
  void Insert(Integer Index, const String& S) override {
    Follow();
    if (Index < 0 || Index > Lines().Count()) Error(SListIndexError, Index);
    Written(FCache.Insert(Index, Converted(S)), S);
  }
  void Delete(Integer Index) override {
    Follow();
    if (Index < 0 || Index >= Lines().Count()) Error(SListIndexError, Index);
    TTextLines::TChange C = FCache.Delete(Index);
    const bool Asked = C.With != C.Old;
    Apply(std::move(C), Asked);
  }
  void Clear() override { SetWhole(String()); }
  // The text as these lines make it, without asking the window.
  String Text() const override { return FValid ? FCache.Join() : Memo->Text(); }
  void SetText(const String& Value) override { SetWhole(AdjustLineBreaks(Value)); }

  // The kept changes to the window: one by one when few, else the whole
  // text; the selection and the view stay on the text they were on.
  void Flush();
  // EN_CHANGE of a change Lines did not make; false when it tells of a
  // change that left nothing once the kept changes were in.
  bool Changed();
  // EN_UPDATE, EN_HSCROLL or EN_VSCROLL: told by the window while it makes
  // a change of its own, once the change is in.
  void Notified(bool Update);
  // The text changed by other means than these lines.
  void TextChanged() {
    if (!Memo->FLinesKept) FValid = FLooked = false;
  }
  // The window's text read through the control: lines that read another
  // text (it was set behind the window procedure) take it.
  void TextRead(const String& T) {
    if (!FValid || Memo->FLinesKept) return;
    if (!FCache.Holds(T)) Stale();
    else Looked();
  }
  // A message for the window: a text set behind the procedure that gave
  // another length is seen by it (the length costs nothing to ask). One
  // that may move the window's state (Moves) is checked as a write is, so
  // that the state it leaves is the lines' to compare with (Passed).
  void Message(bool Moves) {
    if (!FValid) return;
    if (Moves ? WindowMoved() : size_t(Memo->AskWindow(WM_GETTEXTLENGTH)) != FCache.TextLength()) Stale();
  }
  // After such a message, which changed no text.
  void Passed() {
    if (!FValid || Memo->FLinesKept || !FLooked) return;
    Looked();
    if (FLook.Length != FCache.TextLength()) Stale();
  }
  // The case set without a window: a text kept in the case is converted
  // whole, as a window made with it would convert it.
  void CaseSet() {
    if (Memo->HandleAllocated() || !Memo->KeepsCaseWithoutWindow()) return;
    const String T = Converted(Memo->FText);
    if (T == Memo->FText) return;
    Memo->TextChanging();
    Memo->FText = T;
    FValid = false;
  }
  // The window made its text anew from the control's (and converted it).
  void WindowMade() {
    // Nothing of an earlier window's change is still to come; its state
    // tells nothing of this one.
    FLost = false;
    FLooked = false;
    if (Memo->CharCase() == ecNormal && !Memo->OEMConvert()) return;
    Memo->TextChanging();
    FValid = false;
  }

 protected:
  void SetUpdateState(bool Updating) override {
    if (!Updating) Flush();
  }

 private:
  // A kept change: the stretch [Start, End) of the text before it became
  // Length characters; a whole text set puts every position at its start.
  struct TKept {
    size_t Start, End, Length;
    bool Whole;
  };
  const TTextLines& Lines() const {
    if (!FValid) {
      FCache.Assign(Memo->Text());
      FValid = true;
      if (Memo->HandleAllocated()) Looked();
    }
    return FCache;
  }
  // The window's state beside its text. A text set behind the procedure
  // puts the caret at the start and the view at the top and leaves the
  // flag clear and nothing to undo: unless the state stood so already, it
  // shows a set that left the length as it was, and reading the text then
  // tells. Asking costs a few calls into the window's class, reading the
  // whole text its length.
  struct TLook {
    size_t Length = 0;
    DWORD Sel[2] = {};
    LRESULT Top = 0;
    bool Modified = false, CanUndo = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const {
    TLook L;
    L.Length = size_t(Memo->AskWindow(WM_GETTEXTLENGTH));
    Memo->AskWindow(EM_GETSEL, WPARAM(&L.Sel[0]), LPARAM(&L.Sel[1]));
    L.Top = Memo->AskWindow(EM_GETFIRSTVISIBLELINE);
    L.Modified = Memo->AskWindow(EM_GETMODIFY) != 0;
    L.CanUndo = Memo->AskWindow(EM_CANUNDO) != 0;
    return L;
  }
  // The window holds what the lines took (with changes kept: what it held
  // before them), in the state it is in now.
  void Looked() const {
    FLook = Look();
    FLooked = true;
  }
  // Whether the window's text is other than the lines took (with changes
  // kept: than it held before them). Its length and state are asked; its
  // text is read only when the state moved, and a state that moved over
  // the same text (a selection or the flag set behind the procedure) is
  // taken as it stands.
  bool WindowMoved();
  // Before a write places itself by line: a window whose text the lines
  // did not take gives it to them first. With changes kept, a change found
  // behind the procedure is made after them first (MakeAgain), and the
  // lines read what that left.
  void Follow() {
    if (FFollowed || !Memo->HandleAllocated()) return;
    if (Memo->FLinesKept) {
      if (WindowMoved()) MakeAgain();
    } else if (FValid && WindowMoved()) {
      Stale();
    }
  }
  // A write that counts the lines or writes twice: one look for all of it.
  template <class F>
  std::invoke_result_t<F&> Followed(F Write) {
    Follow();
    const bool Was = std::exchange(FFollowed, true);
    TFinally Restore([&] { FFollowed = Was; });
    return Write();
  }
  // What the window makes of a line: a window that converts case converts
  // it as it arrives, and so does a control that keeps its text in case.
  String Converted(const String& S) const {
    if (Memo->CharCase() == ecNormal || S.empty() || (!Memo->HandleAllocated() && !Memo->KeepsCaseWithoutWindow()))
      return S;
    std::wstring W = StringToWide(S);
    if (Memo->CharCase() == ecUpperCase) CharUpperBuffW(W.data(), DWORD(W.size()));
    else CharLowerBuffW(W.data(), DWORD(W.size()));
    return String(W.begin(), W.end());
  }
  // A line written: what it was asked to write, before the window's case
  // conversion, tells whether anything changed, as setting the text did.
  void Written(TTextLines::TChange C, const String& S) {
    const bool Changes = Asks(C, S);
    Apply(std::move(C), Changes);
  }
  static bool Asks(const TTextLines::TChange& C, const String& S) {
    String Asked = C.With;
    Asked.replace(C.With.size() - 2 - S.size(), S.size(), S);
    return Asked != C.Old;
  }
  void SetWhole(const String& T) {
    if (Memo->HandleAllocated() && UpdateCount() > 0) {
      // Inside an update the whole text is kept like a line change.
      const String Old = Lines().Join();
      if (T == Old) return;
      // The control hears of it first, as of a text set on the window.
      Memo->TextChanging();
      TTextLines::TChange C{0, Old.size(), Converted(T), Old};
      FCache.Assign(C.With);
      Apply(std::move(C), true, true);
      return;
    }
    // Setting the text hands the kept changes over first (reading it does).
    Memo->SetText(T);
    FValid = false;
  }
  // Asked: the change writes other text than there is (the window may yet
  // convert it to the same).
  void Apply(TTextLines::TChange C, bool Asked, bool Whole = false);
  void Keep(TTextLines::TChange C, bool Whole);
  // Where position P of the window's text is once the kept changes are in.
  size_t Mapped(size_t P) const;
  // What the window held before the kept changes.
  String Before() const;
  // Then the kept changes go in, and that change is made again where its
  // stretch went; SetUnderWay: it is a text set not over yet. True when it
  // changed the text but left nothing once they were in.
  bool MakeAgain(bool SetUnderWay = false);
  // Replaces [Start, End) of the window's text with With, the text's length
  // checked before and after.
  bool ReplaceStretch(size_t Start, size_t End, const String& With);
  // The lines no longer read the window's text: the control hears of it
  // while they still read the old one.
  void Stale() {
    Memo->TextChanging();
    FValid = false;
    FLooked = false;
  }
  void Forget() {
    FKept.clear();
    FOneByOne.clear();
    FBefore.clear();
    FWhole = false;
    Memo->FLinesKept = false;
  }
  // The window's state when the lines last saw it hold their text (with
  // changes kept: the text before them, its length and selection then).
  mutable TLook FLook;
  mutable bool FLooked = false;
  bool FFollowed = false;  // inside a write that looked already
  // A change found at its EN_UPDATE left nothing: its EN_CHANGE, still to
  // come, tells of nothing.
  bool FLost = false;
  static constexpr size_t KeepAtMost = 8;
  std::vector<TKept> FKept;                   // every change since the window last had the lines
  std::vector<TTextLines::TChange> FOneByOne;  // the same, while few
  bool FWhole = false;                         // the window gets the whole text
  String FBefore;                              // with FWhole: the window's text before them
  mutable TTextLines FCache;
  mutable bool FValid = false;
};

void TMemoStrings::Apply(TTextLines::TChange C, bool Asked, bool Whole) {
  if (!Asked) return;
  const bool Changes = C.With != C.Old;
  if (!Memo->HandleAllocated()) {
    String& T = Memo->FText;
    if (C.End <= T.size() && T.size() == FCache.TextLength() + C.Old.size() - C.With.size())
      T.replace(C.Start, C.End - C.Start, C.With);
    else
      T = FCache.Join();
    Memo->Perform(CM_TEXTCHANGED, 0, 0);
    Memo->LinesChanged(Changes);
    return;
  }
  // Kept even when the window's conversion leaves the text as it was: the
  // window then still takes it, as it took the text set.
  Keep(std::move(C), Whole);
  // A window with a length limit cuts a change made behind its procedure
  // against the text it holds: it holds the lines at once. What OEM
  // conversion makes of the text is the window's to say.
  if (Memo->MaxLength() > 0 || Memo->OEMConvert()) Flush();
  if (Memo->OEMConvert()) FValid = false;
  Memo->LinesChanged(Changes);
}

void TMemoStrings::Keep(TTextLines::TChange C, bool Whole) {
  if (!Memo->FLinesKept) {
    // As setting the text always did: not modified, nothing to undo; an
    // EN_CHANGE meanwhile then tells of that change alone.
    Memo->AskWindow(EM_SETMODIFY, FALSE);
    Memo->AskWindow(EM_EMPTYUNDOBUFFER);
    Looked();
    Memo->FLinesKept = true;
    // A message of its own brings them to the window when the queue comes
    // to it, if nothing else does before; an update's end does.
    if (UpdateCount() == 0) PostMessageW(Memo->WindowHandle(), WM_NULL, 0, 0);
  } else if (FLook.Modified) {
    // The flag was set behind the procedure since: this change clears it,
    // as setting the text does.
    Memo->AskWindow(EM_SETMODIFY, FALSE);
    FLook.Modified = false;
  }
  FKept.push_back({C.Start, C.End, C.With.size(), Whole});
  if (!FWhole && (Whole || UpdateCount() > 0 || FOneByOne.size() >= KeepAtMost)) {
    // The window still holds the text as it was before the kept changes.
    FBefore = Memo->WindowText();
    FWhole = true;
    FOneByOne.clear();
  }
  if (!FWhole) FOneByOne.push_back(std::move(C));
}

size_t TMemoStrings::Mapped(size_t P) const {
  for (const TKept& K : FKept) {
    if (K.Whole) P = 0;
    else if (P >= K.End) P = P - (K.End - K.Start) + K.Length;
    else if (P > K.Start) P = K.Start;
  }
  return P;
}

String TMemoStrings::Before() const {
  if (FWhole) return FBefore;
  String T = FCache.Join();
  for (auto C = FOneByOne.rbegin(); C != FOneByOne.rend(); ++C) T.replace(C->Start, C->With.size(), C->Old);
  return T;
}

bool TMemoStrings::ReplaceStretch(size_t Start, size_t End, const String& With) {
  const size_t Was = size_t(Memo->AskWindow(WM_GETTEXTLENGTH));
  if (Start > End || End > Was) return false;
  std::wstring W = StringToWide(With);
  Memo->AskWindow(EM_SETSEL, WPARAM(Start), LPARAM(End));
  // No undo step, as setting the text left none.
  Memo->SendEditing(EM_REPLACESEL, FALSE, LPARAM(W.c_str()));
  return size_t(Memo->AskWindow(WM_GETTEXTLENGTH)) == Was - (End - Start) + With.size();
}

bool TMemoStrings::WindowMoved() {
  const TLook Now = Look();
  if (Now.Length != (Memo->FLinesKept ? FLook.Length : FCache.TextLength())) return true;
  if (FLooked && Now == FLook) return false;
  const String T = Memo->WindowText();
  if (Memo->FLinesKept ? T != Before() : !FCache.Holds(T)) return true;
  FLook = Now;
  FLooked = true;
  return false;
}

void TMemoStrings::Flush() {
  if (!Memo->FLinesKept) return;
  // A change made behind the window procedure and found here has told all
  // it tells (a text set tells nothing): see Notified.
  if (WindowMoved()) {
    MakeAgain();
    return;
  }
  // The flag set behind the procedure after the last change stays set.
  const BOOL Modified = FLook.Modified;
  FLooked = false;
  Memo->FLinesEditing = true;
  TFinally Finish([&] {
    Forget();
    Memo->FLinesEditing = false;
  });
  DWORD SelStart = 0, SelEnd = 0;
  Memo->AskWindow(EM_GETSEL, WPARAM(&SelStart), LPARAM(&SelEnd));
  const size_t Top = size_t(Memo->AskWindow(EM_LINEINDEX, WPARAM(Memo->AskWindow(EM_GETFIRSTVISIBLELINE))));
  // A length limit holds the window's replacements, not its text.
  const Integer Limit = Memo->MaxLength();
  if (Limit > 0) Memo->AskWindow(EM_LIMITTEXT, 0);
  bool Done = !FWhole;
  for (size_t I = 0; Done && I < FOneByOne.size(); ++I)
    Done = ReplaceStretch(FOneByOne[I].Start, FOneByOne[I].End, FOneByOne[I].With);
  if (Limit > 0) Memo->AskWindow(EM_LIMITTEXT, WPARAM(Limit));
  if (!Done) {
    const std::wstring W = StringToWide(FCache.Join());
    Memo->SendEditing(WM_SETTEXT, 0, LPARAM(W.c_str()));
  }
  // The selection and the view stay on the text they were on.
  Memo->AskWindow(EM_SETSEL, WPARAM(Mapped(SelStart)), LPARAM(Mapped(SelEnd)));
  const LRESULT Line = Memo->AskWindow(EM_LINEFROMCHAR, WPARAM(Mapped(Top)));
  const LRESULT Now = Memo->AskWindow(EM_GETFIRSTVISIBLELINE);
  if (Line != Now) Memo->AskWindow(EM_LINESCROLL, 0, LPARAM(Line - Now));
  Memo->AskWindow(EM_SETMODIFY, Modified);
  Looked();
}

// The window tells of a change of its own inside the call that makes it,
// once the change is in: EN_UPDATE, EN_HSCROLL and EN_VSCROLL as it is
// shown, EN_CHANGE last (a text set, whose EN_UPDATE and EN_CHANGE a
// multiline window leaves out, may still scroll). A change made behind the
// procedure is found at the first of them, before anything that reacts to
// them asks the window (which would find the change half made); found at
// EN_UPDATE, its EN_CHANGE comes before the call returns.
void TMemoStrings::Notified(bool Update) {
  if (!Memo->FLinesKept || !WindowMoved()) return;
  FLost = MakeAgain(!Update) && Update;
}

bool TMemoStrings::Changed() {
  // The EN_CHANGE of a change found at its EN_UPDATE ends it.
  const bool Lost = std::exchange(FLost, false);
  Memo->TextChanging();
  if (Memo->FLinesKept) return !MakeAgain() && !Lost;
  FValid = false;
  return !Lost;
}

namespace {
// A change found in a text: its stretch [From, size - After) became Made.
struct TFoundChange {
  size_t From = 0, After = 0;
  String Made;
};

size_t CommonLength(const String& X, const String& Y, bool Back) {
  const size_t N = std::min(X.size(), Y.size());
  size_t K = 0;
  while (K < N && (Back ? X[X.size() - 1 - K] == Y[Y.size() - 1 - K] : X[K] == Y[K])) ++K;
  return K;
}

// The change that made Now of Was, told by what it left, the caret after it
// where.
TFoundChange ChangeLeft(const String& Was, const String& Now, size_t Caret) {
  const size_t Head = CommonLength(Was, Now, false), Tail = CommonLength(Was, Now, true);
  const size_t Least = std::min(Was.size(), Now.size());
  size_t From = Head, After = std::min(Tail, Least - Head);
  if (Caret <= Now.size() && Now.size() - Caret <= std::min(Tail, Least)) {
    After = Now.size() - Caret;
    From = std::min({Head, Was.size() - After, Now.size() - After});
  }
  return {From, After, Now.substr(From, Now.size() - After - From)};
}

// The change that replaced [A, B) of Was and left Now, when it did.
bool ReplacedStretch(const String& Was, const String& Now, size_t A, size_t B, TFoundChange& C) {
  if (A > B || B > Was.size() || Now.size() + (B - A) < Was.size()) return false;
  const size_t Put = Now.size() + (B - A) - Was.size();
  if (A + Put > Now.size() || Now.compare(0, A, Was, 0, A) != 0 ||
      Now.compare(A + Put, String::npos, Was, B, String::npos) != 0)
    return false;
  C = {A, Was.size() - B, Now.substr(A, Put)};
  return true;
}
}  // namespace

// Made behind the window procedure onto the text as it was before the kept
// changes: that change is found by what it left (the caret after it tells
// where) and made again, as itself, once the kept changes are in, where
// its stretch went with them; the selection and the modified flag as it
// left them. Text sets tell nothing and wait for the next change: the
// undo step of a change made after them takes that change back alone, so
// the sets are made again apart, with no undo step; a change whose undo
// step tells nothing gets none either, so undo never takes back a set.
bool TMemoStrings::MakeAgain(bool SetUnderWay) {
  Memo->TextChanging();
  Memo->FLinesEditing = true;
  TFinally Finish([&] {
    Forget();
    FValid = FLooked = false;
    Memo->FLinesEditing = false;
  });
  const String Now = Memo->WindowText(), Was = Before(), Want = FCache.Join();
  DWORD SelStart = 0, Caret = 0;
  Memo->AskWindow(EM_GETSEL, WPARAM(&SelStart), LPARAM(&Caret));
  const BOOL CanUndo = Memo->AskWindow(EM_CANUNDO) != 0;
  BOOL Modified = Memo->AskWindow(EM_GETMODIFY) != 0;
  // A text set, when it is over, leaves the caret at the start, not modified.
  if (SetUnderWay) SelStart = Caret = 0, Modified = FALSE;
  // The last change, made on Under; the sets before it made Under of Was.
  TFoundChange Last;
  String Under = Was;
  bool Undoable = false;
  if (CanUndo) {
    // Its own undo step (the window had none before it) takes it back and
    // selects what it had replaced: a change to the same text is found too.
    const bool ReadOnly = Memo->ReadOnly();
    const Integer Limit = Memo->MaxLength();
    if (ReadOnly) Memo->AskWindow(EM_SETREADONLY, FALSE);
    if (Limit > 0) Memo->AskWindow(EM_LIMITTEXT, 0);
    Memo->AskWindow(EM_UNDO);
    if (ReadOnly) Memo->AskWindow(EM_SETREADONLY, TRUE);
    if (Limit > 0) Memo->AskWindow(EM_LIMITTEXT, WPARAM(Limit));
    DWORD A = 0, B = 0;
    Memo->AskWindow(EM_GETSEL, WPARAM(&A), LPARAM(&B));
    const String Undone = Memo->WindowText();
    Undoable = ReplacedStretch(Undone, Now, A, B, Last);
    if (Undoable) Under = Undone;
  }
  // Else a change that replaced the selection the window had before the
  // kept changes (only a change behind the procedure moves it since) is
  // told by what it left and the caret after it; else by what it left.
  bool Found = Undoable;
  if (!Found && !SetUnderWay && SelStart == Caret)
    Found = ReplacedStretch(Was, Now, FLook.Sel[0], FLook.Sel[1], Last) &&
            Caret == Last.From + Last.Made.size();
  if (!Found) Last = ChangeLeft(Was, Now, Caret);
  // The sets leave the caret at the start.
  const TFoundChange Sets = Under == Was ? TFoundChange{0, Was.size(), String()} : ChangeLeft(Was, Under, 0);
  const size_t SetStart = Mapped(Sets.From), SetEnd = Mapped(Was.size() - Sets.After);
  // Where position P of Under is once the kept changes and the sets are in.
  auto AfterSets = [&](size_t P) {
    if (P <= Sets.From) return Mapped(P);
    if (P <= Sets.From + Sets.Made.size()) return SetStart + (P - Sets.From);
    return Mapped(P - Under.size() + Was.size()) - (SetEnd - SetStart) + Sets.Made.size();
  };
  const size_t Start = AfterSets(Last.From), End = AfterSets(Under.size() - Last.After);
  // The window gets the kept changes, then the changes made again.
  const String Holds = Memo->WindowText();
  const size_t Same = CommonLength(Holds, Want, false);
  const size_t SameTail = std::min(CommonLength(Holds, Want, true), std::min(Holds.size(), Want.size()) - Same);
  if (Memo->MaxLength() > 0 ||
      !ReplaceStretch(Same, Holds.size() - SameTail, Want.substr(Same, Want.size() - SameTail - Same))) {
    const std::wstring W = StringToWide(Want);
    Memo->SendEditing(WM_SETTEXT, 0, LPARAM(W.c_str()));
  }
  Memo->AskWindow(EM_EMPTYUNDOBUFFER);
  auto MakeIn = [&](size_t From, size_t To, const String& Made, BOOL Undo) {
    if (From == To && Made.empty()) return false;
    Memo->AskWindow(EM_SETSEL, WPARAM(From), LPARAM(To));
    const std::wstring W = StringToWide(Made);
    Memo->SendEditing(EM_REPLACESEL, Undo, LPARAM(W.c_str()));
    return true;
  };
  const bool SetsMade = MakeIn(SetStart, SetEnd, Sets.Made, FALSE);
  const bool Nothing = !MakeIn(Start, End, Last.Made, Undoable) && !SetsMade;
  // The selection where the change left it: on the text around it, or, a
  // text set (no undo step, not modified, or a change that left the caret
  // at the start, before what it made), where the set put it.
  const bool Set = !CanUndo && (!Modified || (Now != Was && SelStart == 0 && Caret == 0 &&
                                              Last.From + Last.Made.size() > 0));
  auto Moved = [&](size_t P) {
    if (Set) return P;
    if (P <= Last.From) return AfterSets(P);
    if (P <= Last.From + Last.Made.size()) return Start + (P - Last.From);
    return AfterSets(P - Now.size() + Under.size()) - (End - Start) + Last.Made.size();
  };
  Memo->AskWindow(EM_SETSEL, WPARAM(Moved(SelStart)), LPARAM(Moved(Caret)));
  // Text it changed that the kept changes had taken out already: nothing
  // happened. The window that changed nothing (a notification alone, a
  // stretch replaced by the same without an undo step) keeps its flag.
  const bool Lost = Nothing && Now != Was;
  Memo->AskWindow(EM_SETMODIFY, Lost ? FALSE : Modified);
  return Lost;
}

NV_MESSAGE_MAP(TCustomMemo) { M.On<&TCustomMemo::WMGetDlgCode>(WM_GETDLGCODE); }

namespace {
bool MayChangeText(const TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETTEXT:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case EM_SETHANDLE:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
      return true;
    default:
      return false;
  }
}

// Moves the caret, the view, the modified flag or the undo buffer without
// changing the text. One not listed that does costs the next write a read
// of the text.
bool MayMoveState(const TMessage& Message) {
  switch (Message.Msg) {
    case EM_SETSEL:
    case EM_SETMODIFY:
    case EM_EMPTYUNDOBUFFER:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETMARGINS:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_TIMER:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_SETFONT:
      return true;
    default:
      return false;
  }
}

bool IsChange(const TMessage& Message) { return Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE; }
}  // namespace

void TCustomMemo::WndProc(TMessage& Message) {
  auto* L = static_cast<TMemoStrings*>(FLines);
  if (FLinesEditing || !L) {
    // Lines replacing a stretch reports no change; setting the text never did.
    if (FLinesEditing && IsChange(Message)) return;
    inherited::WndProc(Message);
    return;
  }
  if (Message.Msg == CN_COMMAND) {
    // Told while the window makes a change: nothing may move the text under
    // it (EN_MAXTEXT and EN_ERRSPACE come before the change).
    const WORD Code = HIWORD(Message.WParam);
    if (Code == EN_CHANGE && !L->Changed()) return;
    if (Code == EN_UPDATE || Code == EN_HSCROLL || Code == EN_VSCROLL) L->Notified(Code == EN_UPDATE);
    inherited::WndProc(Message);
    return;
  }
  // Whatever reaches the window finds the text as Lines left it.
  const bool Changing = MayChangeText(Message), Moves = !Changing && MayMoveState(Message);
  if (FLinesKept) L->Flush();
  else if (FHandle) L->Message(Moves);
  if (Changing) TextChanging();
  inherited::WndProc(Message);
  // Not every change is reported by EN_CHANGE.
  if (Changing && FLines) L->TextChanged();
  // The state it left is the window's own.
  if (Moves && FLines && FHandle) L->Passed();
}

void TCustomMemo::ApplyLines() {
  if (FLinesKept && FLines) static_cast<TMemoStrings*>(FLines)->Flush();
}

LRESULT TCustomMemo::SendEditing(UINT Msg, WPARAM W, LPARAM L) {
  const bool Was = FLinesEditing;
  FLinesEditing = true;
  TFinally Restore([&] { FLinesEditing = Was; });
  return SendMessageW(FHandle, Msg, W, L);
}

LRESULT TCustomMemo::AskWindow(UINT Msg, WPARAM W, LPARAM L) {
  const bool Was = FLinesEditing;
  FLinesEditing = true;
  TFinally Restore([&] { FLinesEditing = Was; });
  return CallWindowProcW(DefWndProc(), FHandle, Msg, W, L);
}

String TCustomMemo::GetText() {
  String T = inherited::GetText();
  if (FLines && FHandle && !FLinesEditing) static_cast<TMemoStrings*>(FLines)->TextRead(T);
  return T;
}

String TCustomMemo::WindowText() {
  const size_t N = size_t(AskWindow(WM_GETTEXTLENGTH));
  std::wstring B(N + 1, L'\0');
  const size_t Got = size_t(AskWindow(WM_GETTEXT, WPARAM(N + 1), LPARAM(B.data())));
  return String(B.begin(), B.begin() + std::ptrdiff_t(std::min(Got, N)));
}

void TCustomMemo::CaseSetWithoutWindow() {
  if (FLines) static_cast<TMemoStrings*>(FLines)->CaseSet();
}

void TCustomMemo::CreateWindowHandle(const TCreateParams& Params) {
  inherited::CreateWindowHandle(Params);
  if (FLines && FHandle) static_cast<TMemoStrings*>(FLines)->WindowMade();
}

void TCustomMemo::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle -= csFixedHeight;
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  auto* L = New<TMemoStrings>();
  L->Memo = this;
  FLines = L;
}

void TCustomMemo::Destroy() {
  FreeAndNil(FLines);
  inherited::Destroy();
}

void TCustomMemo::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  static const DWORD Bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
  Params.Style &= ~DWORD(ES_AUTOHSCROLL | ES_AUTOVSCROLL);
  Params.Style |= ES_MULTILINE | Bars[FScrollBars];
  if (!FWordWrap || FScrollBars == ssHorizontalScroll || FScrollBars == ssBoth) Params.Style |= ES_AUTOHSCROLL;
  if (FWantReturns) Params.Style |= ES_WANTRETURN;
  Params.Style |= ES_AUTOVSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle V) {
  if (FScrollBars == V) return;
  FScrollBars = V;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool V) {
  if (FWordWrap == V) return;
  FWordWrap = V;
  RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
  DWORD S = 0, E = 0;
  Send(this, EM_GETSEL, WPARAM(&S), LPARAM(&E));
  Integer Line = Integer(Send(this, EM_LINEFROMCHAR, WPARAM(E), 0));
  Integer Start = Integer(Send(this, EM_LINEINDEX, WPARAM(Line), 0));
  return Point(Integer(E) - Start, Line);
}

void TCustomMemo::SetCaretPos(const TPoint& P) {
  Integer Start = Integer(Send(this, EM_LINEINDEX, WPARAM(P.Y), 0));
  Send(this, EM_SETSEL, WPARAM(Start + P.X), LPARAM(Start + P.X));
}

void TCustomMemo::WMGetDlgCode(TWMGetDlgCode& Message) {
  InheritedMessage<inherited>(Message);
  if (FWantTabs) Message.Result |= DLGC_WANTTAB;
  else Message.Result &= ~LRESULT(DLGC_WANTTAB);
  if (!FWantReturns) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
}

void TCustomMemo::Published(TPropertyTable& P) {
  P.Property(u"Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
  P.Property(u"ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).SetDefault(ssNone);
  P.Property(u"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).SetDefault(1);
  P.Property(u"WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).SetDefault(0);
  P.Property(u"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).SetDefault(1);
}

// ---------------------------------------------------------------------------
// The items of a list box: kept in a string list and mirrored into the window
// one change at a time; all again only when the list is replaced or sorted,
// or at the end of an update that changed it.
class TListBoxStrings : public TStringList {
  NV_CLASS(TListBoxStrings, TStringList)
 public:
  TCustomListBox* ListBox = nullptr;

  // Items appended outside an update reach the window together, before its
  // next message (one is posted): each addition alone makes the system draw
  // the list's scroll bar again.
  void ApplyKept() {
    if (FKeptFrom < 0) return;
    const Integer From = std::exchange(FKeptFrom, -1);
    if (!Window() || ListBox->IsVirtual()) return;
    HWND H = ListBox->WindowHandle();
    const bool Many = Count() - From > 1;
    if (Many) SendMessageW(H, WM_SETREDRAW, FALSE, 0);
    for (Integer I = From; I < Count(); ++I) {
      std::wstring W = StringToWide(Strings(I));
      SendMessageW(H, LB_INSERTSTRING, WPARAM(I), LPARAM(W.c_str()));
    }
    if (Many) {
      SendMessageW(H, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(H, nullptr, TRUE);
    }
  }
  // The window takes every item anew (made again, or refilled).
  void DropKept() { FKeptFrom = -1; }

  void Delete(Integer Index) override {
    if (!Mirrors()) return inherited::Delete(Index);
    ApplyKept();
    Mirrored([&] { inherited::Delete(Index); });
    SendMessageW(ListBox->WindowHandle(), LB_DELETESTRING, WPARAM(Index), 0);
  }
  void Put(Integer Index, const String& S) override {
    if (!Mirrors()) return inherited::Put(Index, S);
    ApplyKept();
    Mirrored([&] { inherited::Put(Index, S); });
    // Delete and insert again; the item keeps its selection and the view stays.
    HWND H = ListBox->WindowHandle();
    const bool Multi = ListBox->MultiSelect();
    const bool Sel = Multi ? SendMessageW(H, LB_GETSEL, WPARAM(Index), 0) > 0
                           : SendMessageW(H, LB_GETCURSEL, 0, 0) == Index;
    const LRESULT Caret = Multi ? SendMessageW(H, LB_GETCARETINDEX, 0, 0) : -1;
    const LRESULT Top = SendMessageW(H, LB_GETTOPINDEX, 0, 0);
    SendMessageW(H, LB_DELETESTRING, WPARAM(Index), 0);
    std::wstring W = StringToWide(S);
    SendMessageW(H, LB_INSERTSTRING, WPARAM(Index), LPARAM(W.c_str()));
    if (Sel && Multi) SendMessageW(H, LB_SETSEL, TRUE, LPARAM(Index));
    if (Sel && !Multi) SendMessageW(H, LB_SETCURSEL, WPARAM(Index), 0);
    if (Caret == Index) SendMessageW(H, LB_SETCARETINDEX, WPARAM(Index), 0);
    SendMessageW(H, LB_SETTOPINDEX, WPARAM(Top), 0);
  }
  void PutObject(Integer Index, TObject* AObject) override {
    // Objects stay in the list; the window holds none.
    if (!Mirrors()) return inherited::PutObject(Index, AObject);
    Mirrored([&] { inherited::PutObject(Index, AObject); });
  }

 protected:
  void InsertItem(Integer Index, const String& S, TObject* AObject) override {
    if (!Mirrors()) return inherited::InsertItem(Index, S, AObject);
    if (Index == Count()) {
      Mirrored([&] { inherited::InsertItem(Index, S, AObject); });
      if (FKeptFrom < 0) {
        FKeptFrom = Index;
        PostMessageW(ListBox->WindowHandle(), WM_NULL, 0, 0);
      }
      return;
    }
    ApplyKept();
    Mirrored([&] { inherited::InsertItem(Index, S, AObject); });
    std::wstring W = StringToWide(S);
    SendMessageW(ListBox->WindowHandle(), LB_INSERTSTRING, WPARAM(Index), LPARAM(W.c_str()));
  }
  // Every other change (clearing, sorting, exchanging) fills the window again.
  void Changed() override {
    inherited::Changed();
    if (FMirroring || FEnding || !Window()) return;
    if (UpdateCount() > 0) FReset = true;
    else ListBox->ResetContent();
  }
  void SetUpdateState(bool Updating) override {
    if (Updating) ApplyKept();
    {
      // The end of an update fills the window below, once, if it must.
      FEnding = !Updating;
      TFinally Done([&] { FEnding = false; });
      inherited::SetUpdateState(Updating);
    }
    if (!Window()) return;
    if (!Updating && FReset) {
      FReset = false;
      ListBox->ResetContent();
    }
    SendMessageW(ListBox->WindowHandle(), WM_SETREDRAW, !Updating, 0);
  }

 private:
  bool Window() const { return ListBox && ListBox->HandleAllocated(); }
  // The window takes this change now (else Changed fills it now or at the
  // end of the update; a virtual list box holds only a count).
  bool Mirrors() const { return Window() && UpdateCount() == 0 && !ListBox->IsVirtual(); }
  template <class F>
  void Mirrored(F&& Fn) {
    const bool Was = FMirroring;
    FMirroring = true;
    TFinally Done([&] { FMirroring = Was; });
    Fn();
  }
  bool FMirroring = false;
  bool FEnding = false;
  bool FReset = false;  // changed inside an update
  Integer FKeptFrom = -1;  // the first appended item the window has not had
};

NV_MESSAGE_MAP(TCustomListBox) {
  M.On<&TCustomListBox::CNCommand>(CN_COMMAND);
  M.On<&TCustomListBox::CNDrawItem>(CN_DRAWITEM);
  M.On<&TCustomListBox::CNMeasureItem>(CN_MEASUREITEM);
}

void TCustomListBox::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle = {csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  auto* L = New<TListBoxStrings>();
  L->ListBox = this;
  FItems = L;
  auto* C = New<TControlCanvas>();
  C->SetControl(this);
  FCanvas = C;
}

void TCustomListBox::Destroy() {
  if (auto* L = dynamic_cast<TListBoxStrings*>(FItems)) L->ListBox = nullptr;
  FreeAndNil(FItems);
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  CreateSubClass(Params, L"LISTBOX");
  Params.Style |= LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_HSCROLL;
  switch (FStyle) {
    case lbStandard: Params.Style |= LBS_HASSTRINGS; break;
    case lbOwnerDrawFixed: Params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS; break;
    case lbOwnerDrawVariable: Params.Style |= LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS; break;
    case lbVirtual:
    case lbVirtualOwnerDraw: Params.Style |= LBS_OWNERDRAWFIXED | LBS_NODATA; break;
  }
  if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (FBorderStyle == bsSingle) {
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
}

void TCustomListBox::CreateWnd() {
  inherited::CreateWnd();
  if (FStyle != lbStandard) SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
  SendMessageW(FHandle, LB_SETHORIZONTALEXTENT, WPARAM(FScrollWidth), 0);
  ResetContent();
  SendMessageW(FHandle, LB_SETTOPINDEX, WPARAM(FTopIndex), 0);
  SetItemIndex(FItemIndex);
}

void TCustomListBox::WndProc(TMessage& Message) {
  if (FItems) static_cast<TListBoxStrings*>(FItems)->ApplyKept();
  inherited::WndProc(Message);
  // A no-data list holds only the number of its rows: a row put in or taken
  // out by message counts too.
  if (!IsVirtual() || LRESULT(Message.Result) < 0) return;
  if (Message.Msg == LB_ADDSTRING || Message.Msg == LB_INSERTSTRING) ++FCount;
  if (Message.Msg == LB_DELETESTRING) FCount = Integer(Message.Result);
}

void TCustomListBox::DestroyWnd() {
  if (FItems) static_cast<TListBoxStrings*>(FItems)->DropKept();
  if (FHandle) {
    FItemIndex = Integer(FMultiSelect ? SendMessageW(FHandle, LB_GETCARETINDEX, 0, 0)
                                      : SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
    FTopIndex = Integer(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0));
  }
  inherited::DestroyWnd();
}

void TCustomListBox::ResetContent() {
  if (FItems) static_cast<TListBoxStrings*>(FItems)->DropKept();
  if (!FHandle) return;
  Integer Index = FMultiSelect ? -1 : Integer(SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
  SendMessageW(FHandle, LB_RESETCONTENT, 0, 0);
  if (IsVirtual()) {
    SendMessageW(FHandle, LB_SETCOUNT, WPARAM(FCount), 0);
  } else {
    // Drawn once, not at each item (an update draws at its end).
    const bool Many = FItems->Count() > 1 && FItems->UpdateCount() == 0;
    if (Many) SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
    for (Integer I = 0; I < FItems->Count(); ++I) {
      std::wstring S = StringToWide(FItems->Strings(I));
      SendMessageW(FHandle, LB_ADDSTRING, 0, LPARAM(S.c_str()));
    }
    if (Many) {
      SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(FHandle, nullptr, TRUE);
    }
  }
  if (Index >= 0 && Index < Count()) SendMessageW(FHandle, LB_SETCURSEL, WPARAM(Index), 0);
}

Integer TCustomListBox::Count() const { return IsVirtual() ? FCount : FItems->Count(); }

void TCustomListBox::SetCount(Integer V) {
  FCount = std::max<Integer>(V, 0);
  if (FHandle && IsVirtual()) SendMessageW(FHandle, LB_SETCOUNT, WPARAM(FCount), 0);
}

Integer TCustomListBox::ItemIndex() {
  if (!FHandle) return FItemIndex;
  return Integer(FMultiSelect ? SendMessageW(FHandle, LB_GETCARETINDEX, 0, 0)
                              : SendMessageW(FHandle, LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(Integer V) {
  if (V < -1 || V >= Count()) V = -1;
  FItemIndex = V;
  if (!FHandle) return;
  if (FMultiSelect) SendMessageW(FHandle, LB_SETCARETINDEX, WPARAM(V), 0);
  else SendMessageW(FHandle, LB_SETCURSEL, WPARAM(V), 0);
}

Integer TCustomListBox::TopIndex() { return FHandle ? Integer(SendMessageW(FHandle, LB_GETTOPINDEX, 0, 0)) : FTopIndex; }

void TCustomListBox::SetTopIndex(Integer V) {
  FTopIndex = V;
  if (FHandle) SendMessageW(FHandle, LB_SETTOPINDEX, WPARAM(V), 0);
}

void TCustomListBox::SetMultiSelect(bool V) {
  if (FMultiSelect == V) return;
  FMultiSelect = V;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool V) {
  if (FExtendedSelect == V) return;
  FExtendedSelect = V;
  RecreateWnd();
}

bool TCustomListBox::Selected(Integer Index) {
  if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
  if (!FMultiSelect) return ItemIndex() == Index;
  return Send(this, LB_GETSEL, WPARAM(Index)) > 0;
}

void TCustomListBox::SetSelected(Integer Index, bool V) {
  if (Index < 0 || Index >= Count()) throw EListError(SListIndexError, {Index});
  if (FMultiSelect) Send(this, LB_SETSEL, V, LPARAM(Index));
  else if (V) SetItemIndex(Index);
  else if (ItemIndex() == Index) SetItemIndex(-1);
}

Integer TCustomListBox::SelCount() {
  if (!FMultiSelect) return ItemIndex() >= 0 ? 1 : 0;
  return Integer(Send(this, LB_GETSELCOUNT));
}

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) Send(this, LB_SETSEL, FALSE, -1);
  else SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
  if (FMultiSelect) Send(this, LB_SETSEL, TRUE, -1);
}

void TCustomListBox::DeleteSelected() {
  if (!FMultiSelect) {
    Integer I = ItemIndex();
    if (I >= 0) FItems->Delete(I);
    return;
  }
  for (Integer I = Count() - 1; I >= 0; --I)
    if (Selected(I)) FItems->Delete(I);
}

Integer TCustomListBox::ItemHeight() {
  if (FHandle && FStyle == lbStandard) return Integer(SendMessageW(FHandle, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer V) {
  if (V <= 0 || FItemHeight == V) return;
  FItemHeight = V;
  RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle V) {
  if (FStyle == V) return;
  FStyle = V;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool V) {
  if (FSorted == V) return;
  FSorted = V;
  static_cast<TStringList*>(FItems)->SetSorted(V);
}

void TCustomListBox::SetScrollWidth(Integer V) {
  FScrollWidth = V;
  if (FHandle) SendMessageW(FHandle, LB_SETHORIZONTALEXTENT, WPARAM(V), 0);
}

void TCustomListBox::SetBorderStyle(TBorderStyle V) {
  if (FBorderStyle == V) return;
  FBorderStyle = V;
  RecreateWnd();
}

Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  if (!FHandle || Count() == 0) return Existing ? -1 : 0;
  LRESULT R = SendMessageW(FHandle, LB_ITEMFROMPOINT, 0, MAKELPARAM(Word(Pos.X), Word(Pos.Y)));
  bool Outside = HIWORD(R) != 0;
  Integer Index = Integer(LOWORD(R));
  if (!Outside) return Index;
  if (Existing) return -1;
  TRect Last = ItemRect(Count() - 1);
  return Pos.Y >= Last.Bottom ? Count() : Index;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  RECT R{};
  if (FHandle && Index >= 0 && Index < Count()) SendMessageW(FHandle, LB_GETITEMRECT, WPARAM(Index), LPARAM(&R));
  return Rect(R.left, R.top, R.right, R.bottom);
}

String TCustomListBox::DoGetData(Integer Index) {
  String Data;
  if (OnData) OnData(this, Index, Data);
  return Data;
}

Integer TCustomListBox::DoFindData(const String& Data) { return OnDataFind ? OnDataFind(this, Data) : -1; }

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index < 0 || Index >= Count()) return;
  String S = IsVirtual() ? DoGetData(Index) : FItems->Strings(Index);
  FCanvas->TextOut(Rect.Left + 2, Rect.Top, S);
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode == LBN_SELCHANGE) {
    Changed();
    Click();
  } else if (Message.NotifyCode == LBN_DBLCLK) {
    DblClick();
  }
}

void TCustomListBox::CNDrawItem(TWMDrawItem& Message) {
  DRAWITEMSTRUCT* D = Message.DrawItemStruct;
  TOwnerDrawState State = TOwnerDrawState::FromBits(LOWORD(D->itemState));
  TRect R = Rect(D->rcItem.left, D->rcItem.top, D->rcItem.right, D->rcItem.bottom);
  PaintWithCanvas(FCanvas, D->hDC, [&] {
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->Assign(Brush());
    if (State.Contains(odSelected)) {
      FCanvas->Brush()->SetColor(clHighlight);
      FCanvas->Font()->SetColor(clHighlightText);
    }
    if (Integer(D->itemID) >= 0) DrawItem(Integer(D->itemID), R, State);
    else FCanvas->FillRect(R);
    if (State.Contains(odFocused)) DrawFocusRect(D->hDC, &D->rcItem);
  });
  Message.Result = 1;
}

void TCustomListBox::CNMeasureItem(TWMMeasureItem& Message) {
  MEASUREITEMSTRUCT* S = Message.MeasureItemStruct;
  Integer H = FItemHeight;
  if (FStyle == lbOwnerDrawVariable) MeasureItem(Integer(S->itemID), H);
  S->itemHeight = UINT(H);
  Message.Result = 1;
}

void TCustomListBox::Published(TPropertyTable& P) {
  P.Property(u"Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
  P.Property(u"ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Stored(false);
  P.Property(u"MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).SetDefault(0);
  P.Property(u"ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).SetDefault(1);
  P.Property(u"ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
  P.Property(u"Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).SetDefault(lbStandard);
  P.Property(u"Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).SetDefault(0);
  P.Property(u"ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth).SetDefault(0);
  P.Property(u"BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle).SetDefault(bsSingle);
  P.Property(u"AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete).SetDefault(1);
  P.Property(u"AutoCompleteDelay", &TCustomListBox::AutoCompleteDelay, &TCustomListBox::SetAutoCompleteDelay)
      .SetDefault(500);
  P.Property(u"OnDrawItem", &TCustomListBox::OnDrawItem, &TCustomListBox::OnDrawItem);
  P.Property(u"OnMeasureItem", &TCustomListBox::OnMeasureItem, &TCustomListBox::OnMeasureItem);
  P.Property(u"OnData", &TCustomListBox::OnData, &TCustomListBox::OnData);
  P.Property(u"OnDataFind", &TCustomListBox::OnDataFind, &TCustomListBox::OnDataFind);
}

// ---------------------------------------------------------------------------
NV_MESSAGE_MAP(TCustomLabel) {
  M.On<&TCustomLabel::CMTextChanged>(CM_TEXTCHANGED);
  M.On<&TCustomLabel::CMFontChangedLabel>(CM_FONTCHANGED);
  M.On<&TCustomLabel::CMDialogChar>(CM_DIALOGCHAR);
}

void TCustomLabel::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FControlStyle += {csOpaque, csReplicatable};
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
  AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& Rect, Cardinal Flags, HDC DC) {
  String Text = Caption();
  if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == u"&"))) Text += u" ";
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  std::wstring WT = StringToWide(Text);
  RECT R{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
  HGDIOBJ OldFont = SelectObject(DC, Font()->Handle());
  SetBkMode(DC, TRANSPARENT);
  if (!Enabled() && !(Flags & DT_CALCRECT)) {
    RECT Shadow = R;
    OffsetRect(&Shadow, 1, 1);
    SetTextColor(DC, COLORREF(ColorToRGB(clBtnHighlight)));
    DrawTextW(DC, WT.c_str(), -1, &Shadow, Flags);
    SetTextColor(DC, COLORREF(ColorToRGB(clBtnShadow)));
  } else {
    SetTextColor(DC, COLORREF(ColorToRGB(Font()->Color())));
  }
  DrawTextW(DC, WT.c_str(), -1, &R, Flags);
  SelectObject(DC, OldFont);
  Rect = ::Rect(R.left, R.top, R.right, R.bottom);
}

void TCustomLabel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!Transparent()) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
  }
  static const Cardinal Aligns[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  Cardinal Flags = DT_EXPANDTABS | Aligns[FAlignment] | (FWordWrap ? DT_WORDBREAK : 0);
  if (FLayout != tlTop) {
    TRect Calc = R;
    DoDrawText(Calc, Flags | DT_CALCRECT, C->Handle());
    Integer Off = RectHeight(R) - RectHeight(Calc);
    R.Top += FLayout == tlBottom ? Off : Off / 2;
  }
  DoDrawText(R, Flags, C->Handle());
}

void TCustomLabel::AdjustBounds() {
  if (FComponentState.Contains(csLoading) || !AutoSize()) return;
  TRect R = ClientRect();
  HDC DC = GetDC(nullptr);
  Cardinal Flags = DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
  if (!FWordWrap) R.Right = R.Left + 32767;
  {
    TFinally Cleanup([&] { ReleaseDC(nullptr, DC); });
    DoDrawText(R, Flags, DC);
  }
  Integer X = Left();
  if (FAlignment == taRightJustify) X += Width() - R.Right;
  else if (FAlignment == taCenter) X += (Width() - R.Right) / 2;
  SetBounds(X, Top(), R.Right, R.Bottom);
}

void TCustomLabel::SetAutoSize(bool V) {
  inherited::SetAutoSize(V);
  AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment V) {
  if (FAlignment == V) return;
  FAlignment = V;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout V) {
  if (FLayout == V) return;
  FLayout = V;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool V) {
  if (Transparent() == V) return;
  if (V) FControlStyle -= csOpaque;
  else FControlStyle += csOpaque;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool V) {
  if (FWordWrap == V) return;
  FWordWrap = V;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool V) {
  if (FShowAccelChar == V) return;
  FShowAccelChar = V;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* V) {
  if (FFocusControl == V) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = V;
  if (V) V->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChangedLabel(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TCMDialogChar& Message) {
  if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Message.CharCode, Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    Message.Result = 1;
  }
}

void TCustomLabel::Published(TPropertyTable& P) {
  P.Property(u"Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property(u"Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).SetDefault(taLeftJustify);
  P.Property(u"Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).SetDefault(tlTop);
  P.Property(u"Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
  P.Property(u"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).SetDefault(0);
  P.Property(u"ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).SetDefault(1);
  P.Property(u"FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
  P.Property(u"AutoSize", &TControl::AutoSize, &TCustomLabel::SetAutoSize).SetDefault(1);
}
