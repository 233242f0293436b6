// Buttons, check boxes, radio buttons, edits, memos, list boxes and labels.
#include "StdCtrls.h"

#include "Forms.h"
#include "TextLines.h"

#include <commctrl.h>

#include <algorithm>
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
  void Put(Integer Index, const String& S) override {
    if (Index < 0 || Index >= Lines().Count()) Error(SListIndexError, Index);
    Apply(FCache.Put(Index, S));
  }
  void Insert(Integer Index, const String& S) override {
    if (Index < 0 || Index > Lines().Count()) Error(SListIndexError, Index);
    Apply(FCache.Insert(Index, S));
  }
  void Delete(Integer Index) override {
    if (Index < 0 || Index >= Lines().Count()) Error(SListIndexError, Index);
    Apply(FCache.Delete(Index));
  }
  void Clear() override { SetWhole(String()); }
  // Reading the window's text hands it what was kept first.
  String Text() const override { return FPending ? FCache.Join() : Memo->Text(); }
  void SetText(const String& Value) override { SetWhole(AdjustLineBreaks(Value)); }
  // The kept changes to the window: one by one when few, else the whole text.
  void Flush() {
    std::vector<TTextLines::TChange> Kept;
    Kept.swap(FKept);
    if (std::exchange(FWhole, false)) return Whole();
    for (const auto& C : Kept)
      if (!Memo->ReplaceText(C.Start, C.End, C.With)) return Whole();
    // Case conversion by the window.
    if (Memo->CharCase() != ecNormal || Memo->OEMConvert()) FValid = false;
  }
  // The text changed by other means than these lines.
  void TextChanged() {
    // Inside an update the kept lines win: they are set at its end.
    if (!FPending) FValid = false;
  }

 protected:
  void SetUpdateState(bool Updating) override {
    if (Updating || !FPending) return;
    FPending = false;
    DropKept();
    Whole();
  }

 private:
  const TTextLines& Lines() const {
    if (!FValid) {
      FCache.Assign(Memo->Text());
      FValid = true;
    }
    return FCache;
  }
  // What was kept for the window goes: a whole text replaces it.
  void DropKept() {
    FKept.clear();
    FWhole = false;
    Memo->FLinesKept = false;
  }
  void SetWhole(const String& T) {
    DropKept();
    if (UpdateCount() > 0) {
      FCache.Assign(T);
      FValid = FPending = true;
      return;
    }
    FValid = false;
    Memo->SetText(T);
  }
  void Apply(const TTextLines::TChange& C) {
    if (UpdateCount() > 0) {
      FPending = true;
      // A line that brought line breaks is split as the text will be.
      if (!FCache.Split()) FCache.Assign(FCache.Join());
      return;
    }
    if (Memo->HandleAllocated()) {
      // Kept for the window: a run of changes costs one text at most.
      if (FKept.size() < KeepAtMost) FKept.push_back(C);
      else FWhole = true;
      // A message of its own brings them to the window when the queue
      // comes to it, if nothing else does before.
      if (!Memo->FLinesKept) PostMessageW(Memo->WindowHandle(), WM_NULL, 0, 0);
      Memo->FLinesKept = true;
      if (!FCache.Split()) FCache.Assign(FCache.Join()), FWhole = true;
      return;
    }
    if (!Memo->ReplaceText(C.Start, C.End, C.With)) Whole();
    else if (!FCache.Split()) FValid = false;
  }
  // The whole text from the lines, as it always was set.
  void Whole() {
    FValid = false;
    Memo->SetText(FCache.Join());
  }
  static constexpr size_t KeepAtMost = 8;
  std::vector<TTextLines::TChange> FKept;
  bool FWhole = false;
  mutable TTextLines FCache;
  mutable bool FValid = false;
  bool FPending = false;  // changes made inside an update, not yet set
};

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
    case CN_COMMAND:
      return HIWORD(Message.WParam) == EN_CHANGE;
    default:
      return false;
  }
}
}  // namespace

void TCustomMemo::WndProc(TMessage& Message) {
  // Before and after: a handler may read the lines while the change is on
  // its way, and not every change is reported by EN_CHANGE.
  const bool Drop = !FLinesEditing && FLines && MayChangeText(Message);
  if (FLinesKept && !FLinesEditing) ApplyLines();
  // Setting the text never reported a change; Lines replacing a stretch
  // does not either.
  if (FLinesEditing && Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE) return;
  if (Drop) static_cast<TMemoStrings*>(FLines)->TextChanged();
  inherited::WndProc(Message);
  if (Drop && FLines) static_cast<TMemoStrings*>(FLines)->TextChanged();
}

void TCustomMemo::ApplyLines() {
  if (!FLinesKept || !FLines) return;
  FLinesKept = false;
  static_cast<TMemoStrings*>(FLines)->Flush();
}

bool TCustomMemo::ReplaceText(size_t Start, size_t End, const String& With) {
  FLinesEditing = true;
  TFinally Done([&] { FLinesEditing = false; });
  if (!FHandle) {
    if (Start > End || End > FText.size()) return false;
    FText.replace(Start, End - Start, With);
    Perform(CM_TEXTCHANGED, 0, 0);
    LinesChanged();
    return true;
  }
  const size_t Before = size_t(SendMessageW(FHandle, WM_GETTEXTLENGTH, 0, 0));
  if (Start > End || End > Before) return false;
  DWORD SelStart = 0, SelEnd = 0;
  SendMessageW(FHandle, EM_GETSEL, WPARAM(&SelStart), LPARAM(&SelEnd));
  const LRESULT First = SendMessageW(FHandle, EM_GETFIRSTVISIBLELINE, 0, 0);
  std::wstring W = StringToWide(With);
  SendMessageW(FHandle, EM_SETSEL, WPARAM(Start), LPARAM(End));
  // No undo step, and no user modification: as setting the text did.
  SendMessageW(FHandle, EM_REPLACESEL, FALSE, LPARAM(W.c_str()));
  const size_t After = size_t(SendMessageW(FHandle, WM_GETTEXTLENGTH, 0, 0));
  const std::ptrdiff_t By = std::ptrdiff_t(With.size()) - std::ptrdiff_t(End - Start);
  // The selection and the view stay on the text they were on.
  auto Keep = [&](DWORD P) -> DWORD {
    if (P >= End) return DWORD(std::ptrdiff_t(P) + By);
    return P > Start ? DWORD(Start) : P;
  };
  SendMessageW(FHandle, EM_SETSEL, WPARAM(Keep(SelStart)), LPARAM(Keep(SelEnd)));
  const LRESULT Now = SendMessageW(FHandle, EM_GETFIRSTVISIBLELINE, 0, 0);
  if (Now != First) SendMessageW(FHandle, EM_LINESCROLL, 0, LPARAM(First - Now));
  SendMessageW(FHandle, EM_SETMODIFY, FALSE, 0);
  if (After != size_t(std::ptrdiff_t(Before) + By)) return false;
  LinesChanged();
  return true;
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
