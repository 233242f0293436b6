// The memo: the multi-line text editor. Its text is typed in an inner
// platform memo that the container places, feeds its settings and talks to
// only through the inner-edit interfaces; the container draws the scroll
// bars and keeps them in step with the platform's. GUI thread only; the
// first-line and line-break rules are the window-free cxMemoRules.
#pragma once

#include "StdCtrls.h"
#include "cxMemoRules.h"
#include "cxTextEdit.h"
#include "cxTypedEdit.h"

// Declared ahead because the inner memo and the container name each other: each appears in the
// other's methods before its own definition is complete.
class TcxCustomMemo;
class TcxCustomInnerMemo;

// What the container asks of its inner memo beyond the inner edit's.
class IcxInnerMemo : public virtual IInterface {
 public:
  // X is the column and Y the line, as in SetMemoCaretPos, so a position read here can be handed
  // back to SetCaretPos.
  virtual TPoint GetCaretPos() = 0;
  virtual TStrings* GetLines() = 0;
  virtual TScrollStyle GetScrollBars() = 0;
  virtual bool GetWantReturns() = 0;
  virtual bool GetWantTabs() = 0;
  virtual bool GetWordWrap() = 0;
  virtual void SetCaretPos(const TPoint& Value) = 0;
  virtual void SetScrollBars(TScrollStyle Value) = 0;
  virtual void SetWantReturns(bool Value) = 0;
  virtual void SetWantTabs(bool Value) = 0;
  virtual void SetWordWrap(bool Value) = 0;
};

// ---------------------------------------------------------------------------
// Properties.

class TcxCustomMemoProperties : public TcxCustomTextEditProperties {
  // The name inherited, used in TMeta and throughout the class, stands for the second argument, so
  // that argument has to stay equal to the real base class.
  NV_CLASS(TcxCustomMemoProperties, TcxCustomTextEditProperties)
 public:
  // The metaclass ties the properties to their companions: from a properties class alone, the view
  // data, the container and the view info classes can be found. The using line takes over the base
  // constructors, so TMeta needs none of its own.
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    TcxCustomEditViewDataClass GetViewDataClass() const override;
    TcxCustomEditClass GetContainerClass() const override;
    TcxCustomEditViewInfoClass GetViewInfoClass() const override;
  };
  void Create(TPersistent* AOwner) override;
  void DoAssign(TcxCustomEditProperties* AProperties) override;
  // Answers from the same field as WantTabs, so the base class learns of the setting without
  // knowing of memos.
  bool InnerEditNeedsTabs() override { return FWantTabs; }
  // Default arguments are picked by the static type at the call, not by the override that runs.
  // They have to match the base declaration, or the same call would mean different things through
  // a base pointer and a memo pointer.
  String GetDisplayText(const Variant& AEditValue, bool AFullText = false, bool AIsInplace = true) override;
  TcxEditSpecialFeatures GetSpecialFeatures() override;
  TcxEditSupportedOperations GetSupportedOperations() override;
  TcxDataEditValueSource GetEditValueSource(bool AEditFocused) override;
  bool IsMultiLine() override { return true; }

  // A plain alignment: the horizontal part of the base one.
  TAlignment MemoAlignment() { return Alignment()->Horz(); }
  // There is no alignment field in this class. The value is written into the object returned by
  // Alignment(), and MemoAlignment reads it back from there, so the two views of the alignment
  // cannot drift apart.
  void SetMemoAlignment(TAlignment Value) { Alignment()->SetHorz(Value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value) { SetField(FScrollBars, Value); }
  Integer VisibleLineCount() const { return FVisibleLineCount; }
  // The count passes through cxMemoStoredVisibleLineCount before it reaches the field, so
  // VisibleLineCount gives the stored form, which need not be the number passed in. Code that sets
  // the field directly would skip that rule.
  void SetVisibleLineCount(Integer Value) { SetField(FVisibleLineCount, cxMemoStoredVisibleLineCount(Value)); }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { SetField(FWantReturns, Value); }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { SetField(FWantTabs, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { SetField(FWordWrap, Value); }

 protected:
  // The stored state is asked of the base alignment as well, since that object holds the value; a
  // separate flag here would have to be kept in step with it.
  bool IsMemoAlignmentStored() { return Alignment()->IsHorzStored(); }

 private:
  // A new memo has no scroll bars and wraps its lines, takes Enter as text and leaves Tab alone.
  // FVisibleLineCount starts at 0 without passing through the setter's rule.
  TScrollStyle FScrollBars = ssNone;
  Integer FVisibleLineCount = 0;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
};

// Adds no state, only the table of published properties, so a descendant of
// TcxCustomMemoProperties can choose a different set to publish.
class TcxMemoProperties : public TcxCustomMemoProperties {
  NV_CLASS(TcxMemoProperties, TcxCustomMemoProperties)
 public:
  static void Published(TPropertyTable& P);
};

// ---------------------------------------------------------------------------
// View data and view info.

class TcxCustomMemoViewData : public TcxCustomTextEditViewData {
  NV_CLASS(TcxCustomMemoViewData, TcxCustomTextEditViewData)
 public:
  // The result comes back in two places: the returned size and MinContentSize, which is a
  // non-const reference and can be changed for the caller.
  TSize InternalGetEditConstantPartSize(TcxCanvas* ACanvas, bool AIsInplace,
                                        const TcxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize,
                                        TcxCustomEditViewInfo* AViewInfo) override;
  TSize InternalGetEditContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                                   const TcxEditSizeProperties& AEditSizeProperties) override;
  TSize GetEditingContentSize(TcxCanvas* ACanvas, const Variant& AEditValue,
                              const TcxEditSizeProperties& AEditSizeProperties) override;
  TSize GetEditContentSizeCorrection() override;
  Integer GetMaxLineCount() override;
  Cardinal GetDrawTextFlags() override;
  TRect GetDrawTextOffset() override;

  // Hides the base accessor to give the memo's type. The cast is not checked at run time, so this
  // view data must be paired with memo properties only; any other properties object would be read
  // as the wrong type.
  TcxCustomMemoProperties* Properties() const {
    return static_cast<TcxCustomMemoProperties*>(inherited::Properties());
  }
};

class TcxCustomMemoViewInfo : public TcxCustomTextEditViewInfo {
  NV_CLASS(TcxCustomMemoViewInfo, TcxCustomTextEditViewInfo)
 public:
  void DrawText(TcxCanvas* ACanvas) override;
};

// Takes just a canvas and a view info, so a caller needs no memo control in hand to paint one.
void DrawMemo(TcxCanvas* ACanvas, TcxCustomMemoViewInfo* AViewInfo);

// ---------------------------------------------------------------------------
// The inner memo and its companion.

class TcxCustomInnerMemoHelper : public TcxInterfacedPersistent,
                                 public IcxContainerInnerControl,
                                 public IcxCustomInnerEdit,
                                 public IcxInnerTextEdit,
                                 public IcxInnerMemo {
  // One object carries all four interfaces. The container holds it as an inner edit and reaches
  // the memo part through a cast between them, as in TcxCustomMemo::InnerMemo, so dropping
  // IcxInnerMemo from the bases would make that cast yield null.
  NV_CLASS(TcxCustomInnerMemoHelper, TcxInterfacedPersistent)
 public:
  virtual void Create(TcxCustomInnerMemo* AEdit);

  TWinControl* GetControl() override;
  TcxContainer* GetControlContainer() override;
  bool CallDefWndProc(TMessage& AMsg) override;
  bool CanProcessClipboardMessages() override { return false; }
  // Null in every state, so a caller has to be ready for it. The text itself is read through
  // GetEditValueVariant.
  TcxCustomEditContainer* GetEditValue() override { return nullptr; }
  TNotifyEvent GetOnChange() override;
  bool GetReadOnly() override;
  void LockBounds(bool ALock) override;
  void SafelySetFocus() override;
  void SetOnChange(const TNotifyEvent& Value) override;
  void SetReadOnly(bool Value) override;

  // Overloads cannot differ by return type alone, and GetEditValue() already returns a container
  // pointer here, so the value needs a name of its own.
  Variant GetEditValueVariant() override;
  void SetEditValue(const Variant& Value) override;
  void SetParent(TWinControl* Value) override;
  void ClearSelection() override;
  void CopyToClipboard() override;
  TAlignment GetAlignment() override;
  bool GetAutoSelect() override;
  TEditCharCase GetCharCase() override;
  // Echo mode and password character are fixed. Their setters accept a value and drop it: after
  // any SetEchoMode this still returns eemNormal, and after any SetPasswordChar the character is
  // still 0. The Windows edit control offers password display for single-line edits only.
  TcxEditEchoMode GetEchoMode() override { return eemNormal; }
  Integer GetFirstVisibleCharIndex() override;
  bool GetHideSelection() override;
  Char GetImeLastChar() override { return 0; }
  TImeMode GetImeMode() override;
  TImeName GetImeName() override;
  bool GetInternalUpdating() override;
  Integer GetMaxLength() override;
  bool GetMultiLine() override { return true; }
  bool GetOEMConvert() override;
  TNotifyEvent GetOnSelChange() override;
  Char GetPasswordChar() override { return 0; }
  Integer GetSelLength() override;
  Integer GetSelStart() override;
  String GetSelText() override;
  // Fixed like the echo mode: the setter ignores its argument, so setting true and reading back
  // gives false.
  bool GetUseLeftAlignmentOnEditing() override { return false; }
  void SelectAll() override;
  void SetAlignment(TAlignment Value) override;
  void SetAutoSelect(bool Value) override;
  void SetCharCase(TEditCharCase Value) override;
  void SetEchoMode(TcxEditEchoMode) override {}
  void SetHideSelection(bool Value) override;
  void SetInternalUpdating(bool Value) override;
  void SetImeMode(TImeMode Value) override;
  void SetImeName(const TImeName& Value) override;
  void SetMaxLength(Integer Value) override;
  void SetOEMConvert(bool Value) override;
  void SetOnSelChange(const TNotifyEvent& Value) override;
  void SetPasswordChar(Char) override {}
  void SetSelLength(Integer Value) override;
  void SetSelStart(Integer Value) override;
  void SetSelText(const String& Value) override;
  void SetUseLeftAlignmentOnEditing(bool) override {}
  String GetTextHint() override;
  void SetTextHint(const String& Value) override;

  TPoint GetCaretPos() override;
  TStrings* GetLines() override;
  TScrollStyle GetScrollBars() override;
  bool GetWantReturns() override;
  bool GetWantTabs() override;
  bool GetWordWrap() override;
  void SetCaretPos(const TPoint& Value) override;
  void SetScrollBars(TScrollStyle Value) override;
  void SetWantReturns(bool Value) override;
  void SetWantTabs(bool Value) override;
  void SetWordWrap(bool Value) override;

  TcxCustomInnerMemo* Edit() const { return FEdit; }

 private:
  // Null until it is assigned, and a plain pointer that does not keep the inner memo alive. The
  // two objects point at each other, so neither may be used through the other once one of them is
  // gone.
  TcxCustomInnerMemo* FEdit = nullptr;
};

// The window the user types in. The edit interfaces are not implemented here but by the companion
// that GetHelper hands out, while input can leave through the Inner methods of TcxCustomMemo.
class TcxCustomInnerMemo : public TMemo, public IcxInnerEditHelper, public IcxContainerInnerControl {
  NV_CLASS(TcxCustomInnerMemo, TMemo)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;

  // FHelper starts as null, so there is no inner edit to hand out until the companion has been
  // made.
  IcxCustomInnerEdit* GetHelper() override { return FHelper; }
  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override;
  TcxCustomMemo* Container() const;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  bool CanFocus() override;
  // Begin and End must be paired on every path, including one left by an exception. Settings nest:
  // after two Begins and one End the count is 1 and IsInternalTextSetting still holds. An End too
  // many leaves -1, and the next Begin would then only reach 0 and go unnoticed.
  void BeginInternalTextSetting() { ++FInternalTextSettingCount; }
  void EndInternalTextSetting() { --FInternalTextSettingCount; }
  bool IsInternalTextSetting() const { return FInternalTextSettingCount > 0; }
  bool EscapePressed() const { return FEscapePressed; }
  // Without a window: the text not in CharCase yet is converted whole.
  void ConvertCaseWithoutWindow() { CaseSetWithoutWindow(); }

  TNotifyEvent OnSelChange;

 protected:
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Click() override;
  void DblClick() override;
  void DoEnter() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Reports the wheel as not handled whatever the arguments, so the inner memo does not claim the
  // turn for itself.
  bool DoMouseWheel(TShiftState, Integer, TPoint) override { return false; }
  // Works with TextChanging: the container has a counterpart for each, InnerLinesChanged for a
  // change made through Lines and InnerTextChanging for the moment before the text changes in
  // another way.
  void LinesChanged(bool TextChanged) override;
  void TextChanging() override;
  // Without a window the text is the display value, in its case.
  bool KeepsCaseWithoutWindow() const override { return true; }

 private:
  // Apart from its pointer to the memo the companion has no state, so settings with no place in
  // the platform memo, such as FAutoSelect, are kept here where it can reach them.
  friend class TcxCustomInnerMemoHelper;
  // The message handlers; True when the message is done with.
  bool HandleMessage(TMessage& Message);
  void NCPaint(TMessage& Message);
  // Names the base procedure outright, so a handler can let the platform act first and then do its
  // own part. A plain WndProc call from a handler would enter this class's override again with the
  // same message.
  void CallInherited(TMessage& Message) { inherited::WndProc(Message); }

  bool FAutoSelect = false;
  bool FEscapePressed = false;
  TcxCustomInnerMemoHelper* FHelper = nullptr;
  Integer FInternalTextSettingCount = 0;
  bool FInternalUpdating = false;
  bool FIsCreating = false;
  // A count and not a flag, so that locks can nest; each lock needs its own release.
  Integer FLockBoundsCount = 0;
  UInt64 FTextChangeCount = 0;  // the window's text changes, counted
};

// The caret at column APos.X of line APos.Y.
void SetMemoCaretPos(TcxCustomInnerMemo* AInnerMemo, const TPoint& APos);

// ---------------------------------------------------------------------------
// The control.

using TcxCustomMemoBase = TcxTypedEdit<TcxCustomTextEdit, TcxCustomMemoProperties>;
// The text exists twice, as the inner memo's lines and as the edit value. The private flags at the
// end record how the two stand to each other, so a new way of changing either has to keep those
// flags true.
class TcxCustomMemo : public TcxCustomMemoBase {
  NV_CLASS(TcxCustomMemo, TcxCustomMemoBase)
 public:
  bool NeedsScrollBars() override { return true; }
  bool CanScrollLineWithoutScrollBars(TcxDirection ADirection) override;
  // AScrollPos is a reference, so the position can be corrected on its way back to the caller.
  void Scroll(TScrollBarKind AScrollBarKind, TScrollCode AScrollCode, Integer& AScrollPos) override;
  void AdjustInnerEditPosition() override;
  void ChangeHandler(TObject* Sender) override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  TClassRef<TWinControl> GetInnerEditClass() override;
  void Initialize() override;
  void InitializeViewData(TcxCustomEditViewData* AViewData) override;
  bool CanAutoSize() override;
  bool CanKeyPressModifyEdit(Char Key) override;
  void PropertiesChanged(TObject* Sender) override;
  // Only a carriage return is held back. In a multi-line edit, passing it on would type a line
  // break into the text, while any other character is wanted as the first one typed.
  bool SendActivationKey(Char Key) override { return Key != u'\r'; }
  bool TabsNeeded() override;
  bool SupportsSpelling() override { return IsTextInputMode(); }
  void CutToClipboard() override;
  bool IsEditClass() override { return true; }
  void AdjustInnerEdit() override;
  void SetSelText(const String& Value) override;
  void ClearSelection() override;

  // New virtual operation.
  virtual bool CanMemoKeyModifyEdit(Word Key, TShiftState Shift, bool ATabAlways);

  void InternalSynchronizeEditValue();
  // A cast sideways between interfaces of the same object, which static_cast cannot do. It gives
  // null when there is no inner edit or when the inner edit is not a memo, so callers must test
  // the result before using it.
  IcxInnerMemo* InnerMemo() const { return dynamic_cast<IcxInnerMemo*>(InnerEdit()); }
  TcxCustomInnerMemo* InnerMemoControl() const;
  // The inner memo's lines: what they leave unseen of a text set behind
  // its window procedure is TCustomMemo::Lines's.
  TStrings* Lines() const;
  void SetLines(TStrings* Value);
  TPoint CaretPos() const;
  void SetCaretPos(const TPoint& Value);
  bool InternalAction() const { return FInternalAction; }

  // What the inner memo hands on.
  void InnerKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }
  // These forwarders are the public way in to the container's own event methods. Key travels by
  // reference through the whole chain, so a key that a handler changes or sets to 0 is seen
  // changed by the inner memo afterwards.
  void InnerKeyPress(Char& Key) { KeyPress(Key); }
  void InnerKeyUp(Word& Key, TShiftState Shift) { KeyUp(Key, Shift); }
  // X and Y are passed on as given, with no conversion here, so they stay relative to whatever the
  // caller measured from.
  void InnerMouseDown(TMouseButton B, TShiftState S, Integer X, Integer Y) { MouseDown(B, S, X, Y); }
  void InnerMouseMove(TShiftState S, Integer X, Integer Y) { MouseMove(S, X, Y); }
  void InnerMouseUp(TMouseButton B, TShiftState S, Integer X, Integer Y) { MouseUp(B, S, X, Y); }
  void InnerClick() { Click(); }
  void InnerDblClick() { DblClick(); }
  void InnerAfterKeyDown(Word& Key, TShiftState Shift) { DoAfterKeyDown(Key, Shift); }
  void InnerSetScrollBarsParameters() { SetScrollBarsParameters(false); }
  void InnerSynchronizeEditValue() { SynchronizeEditValue(); }
  void InnerSetInternalEditValue(const Variant& V) { SetInternalEditValue(V); }
  void InnerClearChangeEvents();
  // A line changed through Lines: the edit value follows the text as the
  // change left it, taken when next read (or before the text changes by
  // other means), so that changing line after line costs no full text each
  // time; its event comes now.
  void InnerLinesChanged(bool ATextChanged);
  // The last chance to take a value still owed from Lines. Once the text has changed by other
  // means, the text that value stood for can no longer be read.
  void InnerTextChanging();
  // Not a plain read: a value marked as outdated is taken from the text first, so the call can
  // change the object's state and can cost a copy of the full text.
  Variant GetEditValue() override;

 protected:
  void ReadState(TReader* Reader) override;
  void WndProc(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void InternalSetEditValue(const Variant& Value, bool AValidateEditValue) override;
  // FEditValueIsText promises that the value has not changed since it was taken from the text, so
  // a value stored from elsewhere must not leave that flag set.
  void InternalStoreEditValue(const Variant& Value) override;
  void SynchronizeDisplayValue() override;

 private:
  // The edit value from the text as Lines holds it.
  void TakeEditValueFromLines();
  bool FInternalAction = false;
  // While this is set, the stored value lags behind the text, and code that reads it without
  // GetEditValue sees the earlier one. For example, 100 lines added one by one through Lines raise
  // 100 events, but if nobody reads the value in between, the full text is needed once.
  bool FEditValueOutdated = false;  // the value is the text as Lines holds it
  // The flag above says the value is still to be taken; this one says that it has been taken and
  // that nothing has replaced it since.
  bool FEditValueIsText = false;    // the value was taken from the text, unchanged since
  bool FCaseSetting = false;        // CharCase changed: the value shown next is taken as shown
};

using TcxMemoBase = TcxTypedEdit<TcxCustomMemo, TcxMemoProperties>;
// Adds only the published table to TcxCustomMemo, pairing it with TcxMemoProperties through
// TcxTypedEdit.
class TcxMemo : public TcxMemoBase {
  NV_CLASS(TcxMemo, TcxMemoBase)
 public:
  static void Published(TPropertyTable& P);
};

// The filter adapter of memos: text comparisons and blanks only.
class TcxFilterMemoHelper : public TcxFilterTextEditHelper {
  NV_CLASS(TcxFilterMemoHelper, TcxFilterTextEditHelper)
 public:
  struct TMeta : inherited::TMeta {
    using inherited::TMeta::TMeta;
    // The default for AExtendedSet is chosen by the static type at the call, so it has to equal
    // the one in the base declaration.
    TcxFilterControlOperators GetSupportedFilterOperators(TcxCustomEditProperties* AProperties,
                                                          TClass AValueTypeClass,
                                                          bool AExtendedSet = false) const override;
  };
};

// A const object at namespace scope is private to its source unless it is first declared extern,
// so the source that defines it has to include this header for others to link to it.
extern const TdxModule cxMemoModule;
