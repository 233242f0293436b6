// Standard controls over the system's BUTTON, EDIT and LISTBOX classes, and
// the windowless label.
#pragma once

#include "Controls.h"

// ---------------------------------------------------------------------------
class TButtonControl : public TWinControl {
  NV_CLASS(TButtonControl, TWinControl)
 public:
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);

 protected:
  friend class TButtonActionLink;
  // The checked state an action link follows; a push button has none.
  virtual bool GetChecked() { return false; }
  virtual void SetChecked(bool) {}
  // While set, state changes made in code raise no OnClick.
  bool ClicksDisabled() const { return FClicksDisabled > 0 || FComponentState.Contains(csLoading); }
  Integer FClicksDisabled = 0;

 private:
  bool FWordWrap = false;
};

NV_ENUM(TButtonStyle, bsPushButton, bsCommandLink, bsSplitButton)

class TCustomButton : public TButtonControl {
  NV_CLASS(TCustomButton, TButtonControl)
  NV_MESSAGES(TCustomButton)
 public:
  void Create(TComponent* AOwner) override;
  void Click() override;
  bool Default() const { return FDefault; }
  void SetDefault(bool V);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool V) { FCancel = V; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult V) { FModalResult = V; }
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle V);
  const String& CommandLinkHint() const { return FCommandLinkHint; }
  void SetCommandLinkHint(const String& V);
  // Gives the window the default-button look (or takes it away).
  virtual void SetButtonStyle(bool ADefault);
  // Whether the button currently acts as the default one (Enter clicks it).
  bool Active() const { return FActive; }
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message);
  void CMDialogKey(TCMDialogKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFocusChanged(TCMFocusChanged& Message);

 private:
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
  TButtonStyle FStyle = bsPushButton;
  String FCommandLinkHint;
};

class TButton : public TCustomButton {
  NV_CLASS(TButton, TCustomButton)
};

// ---------------------------------------------------------------------------
NV_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

class TCustomCheckBox : public TButtonControl {
  NV_CLASS(TCustomCheckBox, TButtonControl)
  NV_MESSAGES(TCustomCheckBox)
 public:
  void Create(TComponent* AOwner) override;
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool V) override { SetState(V ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState V);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool V) { FAllowGrayed = V; }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight V);
  static void Published(TPropertyTable& P);

 protected:
  bool GetChecked() override { return Checked(); }
  virtual void Toggle();
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message);
  void CMDialogChar(TCMDialogChar& Message);

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  NV_CLASS(TCheckBox, TCustomCheckBox)
};

class TRadioButton : public TButtonControl {
  NV_CLASS(TRadioButton, TButtonControl)
  NV_MESSAGES(TRadioButton)
 public:
  void Create(TComponent* AOwner) override;
  bool Checked() const { return FChecked; }
  // Checking one radio button unchecks its siblings.
  void SetChecked(bool V) override;
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight V);
  static void Published(TPropertyTable& P);

 protected:
  bool GetChecked() override { return Checked(); }
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TWMCommand& Message);
  void CMDialogChar(TCMDialogChar& Message);

 private:
  bool FChecked = false;
  TLeftRight FAlignment = taRightJustify;
};

// ---------------------------------------------------------------------------
// Stored as ssNone, ssHorizontal, ssVertical, ssBoth; the shift state owns the
// name ssHorizontal in code, so the horizontal value is ssHorizontalScroll here.
enum TScrollStyle { ssNone, ssHorizontalScroll, ssVertical, ssBoth };
inline const TEnumInfo& EnumInfoOf(TScrollStyle) {
  static const TEnumInfo Info(u"TScrollStyle", u"ssNone, ssHorizontal, ssVertical, ssBoth");
  return Info;
}

class TCustomEdit : public TWinControl {
  NV_CLASS(TCustomEdit, TWinControl)
  NV_MESSAGES(TCustomEdit)
 public:
  void Create(TComponent* AOwner) override;

  Integer SelStart();
  void SetSelStart(Integer V);
  Integer SelLength();
  void SetSelLength(Integer V);
  String SelText();
  void SetSelText(const String& V);
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer V);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase V);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool V);
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool V);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool V) { FAutoSelect = V; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V);
  Char PasswordChar() const { return FPasswordChar; }
  // Changing it recreates the window.
  void SetPasswordChar(Char V);
  const String& TextHint() const { return FTextHint; }
  void SetTextHint(const String& V);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool Modified();
  void SetModified(bool V);
  bool CanUndo();

  void SelectAll();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  void ClearUndo();
  void Clear() { SetText(u""); }

  TNotifyEvent OnChange;
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DoEnter() override;
  virtual void Change();
  void CNCommand(TWMCommand& Message);

 private:
  Integer FMaxLength = 0;
  TEditCharCase FCharCase = ecNormal;
  bool FHideSelection = true;
  bool FOEMConvert = false;
  bool FAutoSelect = true;
  bool FReadOnly = false;
  bool FCreating = false;
  bool FModified = false;
  Char FPasswordChar = 0;
  String FTextHint;
  TBorderStyle FBorderStyle = bsSingle;
  TAlignment FAlignment = taLeftJustify;
  Integer FSelStart = 0, FSelLength = 0;
};

class TEdit : public TCustomEdit {
  NV_CLASS(TEdit, TCustomEdit)
};

class TCustomMemo : public TCustomEdit {
  NV_CLASS(TCustomMemo, TCustomEdit)
  NV_MESSAGES(TCustomMemo)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  // The text as lines, kept split while the text stays as it is. A change
  // of one line replaces that line's stretch of the text; with the window
  // made, changes are kept until anything else reaches the window (the
  // window gets the few one by one or the whole text once), until the
  // queue comes to a message of their own, or until the update they were
  // made in ends. A change made behind the window procedure, which only
  // the window's notifications report, is taken as made after them where
  // it was made; one that leaves nothing once they are in reports nothing.
  // A text set made there reports nothing at all: a line write (Add,
  // Insert, Delete, a line put, Move, Exchange) finds it first and is
  // placed on the text it left, and the window's next message finds it by
  // another length (while changes are kept, it is made again after them as
  // a set: caret at the start, not modified, nothing to undo; undo after a
  // change found with it takes back that change alone). A set of the same
  // length shows by the state it leaves (caret at the start, view at the
  // top, not modified, nothing to undo), to a write or to a message that
  // may move that state; onto a window that stood so already it stays
  // unseen: Lines (each line, the count, Lines.Text) read the text as it
  // was, and writes are placed on it, until Text is read. A selection or
  // the modified flag set there changes no text: kept changes stay.
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* V) { FLines->Assign(V); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle V);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool V) { FWantReturns = V; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool V) { FWantTabs = V; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);
  // Column (X) and line (Y) of the caret.
  TPoint CaretPos();
  void SetCaretPos(const TPoint& P);
  // Hands line changes kept for the window to it (any message does first).
  void ApplyLines();
  // The window's text; Lines that read another text take it.
  String GetText() override;
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message);
  // True while Lines hands its changes to the window itself.
  bool LinesEditing() const { return FLinesEditing; }
  // After a change made through Lines (the window may get it later);
  // TextChanged is false when the case conversion left the text as it was.
  virtual void LinesChanged(bool TextChanged) { (void)TextChanged; }
  // Before the text changes by other means than Lines, or when EN_CHANGE
  // reports such a change: Lines still reads the text as it was.
  virtual void TextChanging() {}
  // True when the text kept without a window is in CharCase already (a
  // control that shows it so): a line written then is converted too.
  virtual bool KeepsCaseWithoutWindow() const { return false; }
  // Without a window: a text kept in case (KeepsCaseWithoutWindow) that is
  // not in CharCase yet is converted whole.
  void CaseSetWithoutWindow();

 private:
  friend class TMemoStrings;
  // While Lines edits the window: its changes are sent to the window, what
  // it asks and sets about it goes straight to the window's class (any
  // message costs the window's whole procedure chain).
  LRESULT SendEditing(UINT Msg, WPARAM W = 0, LPARAM L = 0);
  LRESULT AskWindow(UINT Msg, WPARAM W = 0, LPARAM L = 0);
  String WindowText();
  TStrings* FLines = nullptr;
  bool FLinesEditing = false;
  bool FLinesKept = false;  // Lines holds changes the window has not had
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
};

class TMemo : public TCustomMemo {
  NV_CLASS(TMemo, TCustomMemo)
};

// ---------------------------------------------------------------------------
NV_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw)
NV_ENUM(TOwnerDrawStateEnum, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
        odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
using TOwnerDrawState = TSet<TOwnerDrawStateEnum>;

class TCustomListBox;
using TDrawItemEvent = TEvent<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;
using TLBGetDataEvent = TEvent<void(TWinControl* Control, Integer Index, String& Data)>;
using TLBFindDataEvent = TEvent<Integer(TWinControl* Control, const String& FindString)>;

class TCustomListBox : public TWinControl {
  NV_CLASS(TCustomListBox, TWinControl)
  NV_MESSAGES(TCustomListBox)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* V) { FItems->Assign(V); }
  Integer Count() const;
  void SetCount(Integer V);  // virtual styles
  Integer ItemIndex();
  void SetItemIndex(Integer V);
  Integer TopIndex();
  void SetTopIndex(Integer V);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool V);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool V);
  bool Selected(Integer Index);
  void SetSelected(Integer Index, bool V);
  Integer SelCount();
  Integer ItemHeight();
  void SetItemHeight(Integer V);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle V);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool V);
  Integer ScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(Integer V);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle V);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool V) { FAutoComplete = V; }
  Cardinal AutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(Cardinal V) { FAutoCompleteDelay = V; }
  TCanvas* Canvas() const { return FCanvas; }
  // The item under a client point; -1 (or, with Existing false, the
  // position after the last item) when none.
  Integer ItemAtPos(const TPoint& Pos, bool Existing);
  TRect ItemRect(Integer Index);
  void Clear() { FItems->Clear(); }
  void ClearSelection();
  void SelectAll();
  void DeleteSelected();

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;
  TLBFindDataEvent OnDataFind;
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;
  virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);
  virtual Integer DoFindData(const String& Data);
  virtual String DoGetData(Integer Index);
  bool IsVirtual() const { return FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw; }
  void CNCommand(TWMCommand& Message);
  void CNDrawItem(TWMDrawItem& Message);
  void CNMeasureItem(TWMMeasureItem& Message);

 private:
  friend class TListBoxStrings;
  void ResetContent();
  TStrings* FItems = nullptr;
  TCanvas* FCanvas = nullptr;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  bool FSorted = false;
  TListBoxStyle FStyle = lbStandard;
  Integer FItemHeight = 16;
  Integer FItemIndex = -1;
  Integer FTopIndex = 0;
  Integer FCount = 0;  // virtual styles
  Integer FScrollWidth = 0;
  TBorderStyle FBorderStyle = bsSingle;
  bool FAutoComplete = true;
  Cardinal FAutoCompleteDelay = 500;
};

class TListBox : public TCustomListBox {
  NV_CLASS(TListBox, TCustomListBox)
};

// ---------------------------------------------------------------------------
class TCustomLabel : public TGraphicControl {
  NV_CLASS(TCustomLabel, TGraphicControl)
  NV_MESSAGES(TCustomLabel)
 public:
  void Create(TComponent* AOwner) override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout V);
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool V);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* V);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool V);
  void SetAutoSize(bool V) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  static void Published(TPropertyTable& P);

 protected:
  void Paint() override;
  void Loaded() override;
  // Sizes the label to its text (with AutoSize).
  virtual void AdjustBounds();
  // Draws (or with DT_CALCRECT measures) the caption into Rect.
  virtual void DoDrawText(TRect& Rect, Cardinal Flags, HDC DC);
  void CMTextChanged(TMessage& Message);
  void CMFontChangedLabel(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  NV_CLASS(TLabel, TCustomLabel)
};
