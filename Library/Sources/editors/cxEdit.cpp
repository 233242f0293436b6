// The base edit control: edit value, change events, editing permission,
// focus, keys, mouse, clipboard, validation, posting and reset; the data
// binding, the in-place editors' cache, the edit data and the edit unit.
#include "cxEdit.h"

#include "cxEditPaintUtils.h"

#include "cxEditConsts.h"
#include "cxVariants.h"

#include "Forms.h"

#include <algorithm>

namespace {
// The three validation icons are loaded by cxEditInitialization and freed by cxEditFinalization;
// outside that span the accessors below return nil.
TBitmap* FErrorIcon = nullptr;
TBitmap* FWarningIcon = nullptr;
TBitmap* FInfoIcon = nullptr;
// Created by the first TcxInplaceEditList and deleted by the last one, so it is nil whenever no
// list exists.
std::vector<TcxInplaceEditList*>* FInplaceEditLists = nullptr;

// Keeps the part before the first bar of a two-part hint: "Open|Opens a file" gives "Open". A text
// without a bar comes back whole.
String ShortHint(const String& S) {
  const size_t I = S.find(u'|');
  return I == String::npos ? S : S.substr(0, I);
}

// Relies on the virtual key codes running without a gap from Page Up (33) through Page Down, End,
// Home, Left, Up and Right to Down (40).
bool IsNavigationKey(Word Key) { return Key >= VK_PRIOR && Key <= VK_DOWN; }
}  // namespace

TBitmap* cxEditErrorIcon() { return FErrorIcon; }
TBitmap* cxEditWarningIcon() { return FWarningIcon; }
TBitmap* cxEditInfoIcon() { return FInfoIcon; }

// The pointer is borrowed and may be nil. It stops being valid when the last list is destroyed, so
// it must not be kept.
const std::vector<TcxInplaceEditList*>* cxInplaceEditLists() { return FInplaceEditLists; }

// ---------------------------------------------------------------------------
// Properties operations that reach the editor or its view data.

TcxCustomEditViewDataClass TcxCustomEditProperties::TMeta::GetViewDataClass() const {
  return ClassOf<TcxCustomEditViewData>();
}
// In-place lists both create their editors from this class and compare against it to find a
// reusable one, so it has to name the exact class of the editor.
TcxCustomEditClass TcxCustomEditProperties::TMeta::GetContainerClass() const { return ClassOf<TcxCustomEdit>(); }
TcxCustomEditStyleClass TcxCustomEditProperties::TMeta::GetStyleClass() const { return ClassOf<TcxEditStyle>(); }
TcxCustomEditViewInfoClass TcxCustomEditProperties::TMeta::GetViewInfoClass() const {
  return ClassOf<TcxCustomEditViewInfo>();
}

// ActiveProperties calls this at each access to a repository item's properties. Where the owner is
// not an editor the pointer is therefore just stored, with no change notice. The provider is not
// owned here.
void TcxCustomEditProperties::SetIDefaultValuesProvider(IcxEditDefaultValuesProvider* Value) {
  FIDefaultValuesProvider = Value;
  if (dynamic_cast<TcxCustomEdit*>(FOwner)) DefaultValuesChanged();
}

// The caller owns the result. The sizing methods below hold it in a TOwned for the length of one
// calculation, so nothing of the view data outlives the call.
TcxCustomEditViewData* TcxCustomEditProperties::CreateViewData(TcxCustomEditStyle* AStyle, bool AIsInplace,
                                                               bool APreviewMode) {
  TcxCustomEditViewData* Result = ClassMeta()->GetViewDataClass().Create(this, AStyle, AIsInplace);
  Result->PreviewMode = APreviewMode;
  return Result;
}

TSize TcxCustomEditProperties::GetEditConstantPartSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle,
                                                       bool AIsInplace,
                                                       const TcxEditSizeProperties& AEditSizeProperties,
                                                       TSize& MinContentSize) {
  TOwned<TcxCustomEditViewData> D(CreateViewData(AEditStyle, AIsInplace));
  return D->GetEditConstantPartSize(ACanvas, AEditSizeProperties, MinContentSize);
}

TSize TcxCustomEditProperties::GetEditContentSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle, bool AIsInplace,
                                                  const Variant& AEditValue,
                                                  const TcxEditSizeProperties& AEditSizeProperties) {
  TOwned<TcxCustomEditViewData> D(CreateViewData(AEditStyle, AIsInplace));
  return D->GetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
}

TSize TcxCustomEditProperties::GetEditSize(TcxCanvas* ACanvas, TcxCustomEditStyle* AEditStyle, bool AIsInplace,
                                           const Variant& AEditValue,
                                           const TcxEditSizeProperties& AEditSizeProperties) {
  TOwned<TcxCustomEditViewData> D(CreateViewData(AEditStyle, AIsInplace));
  return D->GetEditSize(ACanvas, AEditValue, AEditSizeProperties);
}

// The default error text is filled in only when the caller brought none, and before the handlers
// run, so that a handler can replace it. The flag that tells whether a handler supplied the
// failing value is dropped here.
void TcxCustomEditProperties::ValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                                   TcxCustomEdit* AEdit) {
  if (!CanValidate()) return;
  if (AErrorText.empty()) AErrorText = GetValidateErrorText(ekDefault);
  bool AIsUserErrorDisplayValue = false;
  DoValidate(ADisplayValue, AErrorText, AError, AEdit, AIsUserErrorDisplayValue);
}

// Runs the OnValidate handlers and decides which value a failed validation leaves behind. Say
// "12x" is rejected: if the handler turned it into "12", the texts differ, "12" stays and
// AIsUserErrorDisplayValue becomes true; if it left "12x" alone, the editor's current display
// value is put in its place.
void TcxCustomEditProperties::DoValidate(Variant& ADisplayValue, TCaption& AErrorText, bool& AError,
                                         TcxCustomEdit* AEdit, bool& AIsUserErrorDisplayValue) {
  AIsUserErrorDisplayValue = false;
  if (!AEdit) return;
  TcxCustomEditProperties* Active = AEdit->ActiveProperties();
  // Both sets of properties are looked at because DoOnValidate calls the handlers of both. Without
  // a repository item they are the same object.
  if (!AEdit->Properties()->OnValidate && !Active->OnValidate) return;
  const Variant Prev = ADisplayValue;
  AEdit->DoOnValidate(ADisplayValue, AErrorText, AError);
  // On success a value the handler rewrote is kept as it is and travels on to the caller, who
  // stores it.
  if (!AError) return;
  if (VarToStr(Prev) != VarToStr(ADisplayValue))
    AIsUserErrorDisplayValue = true;
  else
    ADisplayValue = AEdit->GetDisplayValue();
}

// ---------------------------------------------------------------------------
// Change-events catcher

void TcxEditChangeEventsCatcher::Create(TcxCustomEdit* AEdit) {
  inherited::Create();
  FEdit = AEdit;
}

// Locks nest, and the events noted in between are raised at most once each. With two locks and
// five changes, the first unlock only brings the count from 2 to 1; the second reaches 0 and
// raises OnChange once. Only the unlock that reaches 0 has its AInvokeChangedOnUnlock looked at.
void TcxEditChangeEventsCatcher::Lock(bool ALock, bool AInvokeChangedOnUnlock) {
  if (ALock) {
    // The outermost lock starts from a clean slate, so notes left over from an earlier lock that
    // was released without raising events are dropped here.
    if (FLockCount == 0) FOnChangeEvent = FOnEditValueChangedEvent = false;
    ++FLockCount;
    return;
  }
  // An unlock without a matching lock is ignored, which keeps the count from going below zero.
  if (FLockCount <= 0) return;
  if (--FLockCount != 0 || !AInvokeChangedOnUnlock) return;
  if (FEdit->IsLoading() || FEdit->IsDestroying()) return;
  if (FOnChangeEvent) {
    FOnChangeEvent = false;
    // The handlers are looked up again because they may have been removed while the events were
    // held back.
    if (FEdit->HasOwnOrActiveHandler(true)) FEdit->DoOnChange();
  }
  if (FOnEditValueChangedEvent) {
    FOnEditValueChangedEvent = false;
    if (FEdit->HasOwnOrActiveHandler(false)) FEdit->DoOnEditValueChanged();
  }
}

// ---------------------------------------------------------------------------
// Edit container

NV_MESSAGE_MAP(TcxCustomEditContainer) {
  M.On<&TcxCustomEditContainer::CMMouseLeave>(CM_MOUSELEAVE);
}

// The capture counts as the container's own when one of its child windows holds it, such as the
// inner control.
bool TcxCustomEditContainer::IsCaptureMouse() {
  if (!HandleAllocated()) return false;
  const HWND C = GetCapture();
  return C && (C == Handle() || IsChild(Handle(), C));
}

bool TcxCustomEditContainer::PtInCaller(const TPoint& P) { return PtInRect(GetControlRect(this), P); }

void TcxCustomEditContainer::MouseEnter(TControl* AControl) {
  // The inner control is reported as the container itself, so that both appear as one control to
  // the inherited mouse tracking. MouseLeave does the same.
  inherited::MouseEnter(AControl == InnerControl() ? this : AControl);
}

void TcxCustomEditContainer::MouseLeave(TControl* AControl) {
  inherited::MouseLeave(AControl == InnerControl() ? this : AControl);
}

void TcxCustomEditContainer::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  // Tracking starts with the first move that arrives while it is off, so an enter is noticed even
  // if nothing announced it before.
  if (!IsMouseTracking()) MouseEnter(this);
  inherited::MouseMove(Shift, X, Y);
}

void TcxCustomEditContainer::CMMouseLeave(TMessage& Message) {
  // While tracking is on, the message is dropped and the end of tracking is left to decide when
  // the mouse has gone.
  if (!IsMouseTracking()) InheritedMessage<inherited>(Message);
}

// ---------------------------------------------------------------------------
// Editor: construction

NV_MESSAGE_MAP(TcxCustomEdit) {
  M.On<&TcxCustomEdit::WMCopy>(WM_COPY);
  M.On<&TcxCustomEdit::WMCut>(WM_CUT);
  M.On<&TcxCustomEdit::WMPaste>(WM_PASTE);
  M.On<&TcxCustomEdit::CMHintShow>(CM_HINTSHOW);
  M.On<&TcxCustomEdit::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TcxCustomEdit::CMEnter>(CM_ENTER);
  M.On<&TcxCustomEdit::CMShowingChanged>(CM_SHOWINGCHANGED);
  M.On<&TcxCustomEdit::DXMUpdateEditValue>(DXM_UPDATEEDITVALUE);
}

TcxCustomEditPropertiesClass TcxCustomEdit::TMeta::GetPropertiesClass() const {
  return ClassOf<TcxCustomEditProperties>();
}

void TcxCustomEdit::Create(TComponent* AOwner, bool AIsInplace) {
  // Has to be set before the other Create runs, because Initialize reads it for auto-sizing, the
  // wanted keys and the default values provider.
  FIsInplace = AIsInplace;
  Create(AOwner);
}

void TcxCustomEdit::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetControlStyle(ControlStyle() + TControlStyle{csActionClient});
  // cxMaxInt stands for an anchor not yet known; DoSetSize and ChangeScale leave such an anchor
  // alone.
  FAnchorX = cxMaxInt;
  FAnchorY = cxMaxInt;
  FNeedFocusOnClick = true;
  FIsCreating = true;
  {
    // Lowers the flag even when Initialize throws.
    TFinally Done([&] { FIsCreating = false; });
    Initialize();
  }
  if (HandleAllocated()) ShortRefreshContainer(false);
}

// The order of the steps counts. View data needs the properties, the scan for replicatable
// controls needs the inner editor in place, and the provider comes from the data binding. The
// change handler is attached late, because PropertiesChanged asks the data binding whether the
// editor is read-only.
void TcxCustomEdit::Initialize() {
  FChangeEventsCatcher = New<TcxEditChangeEventsCatcher>(this);
  FProperties = ClassMeta()->GetPropertiesClass().Create(static_cast<TPersistent*>(this));
  {
    // At this point FIsContentParamsInitialized is still false, so CreateViewData does not copy
    // the unfilled ContentParams of an in-place editor into the view data that is about to fill
    // them.
    TOwned<TcxCustomEditViewData> D(CreateViewData());
    D->InitEditContentParams(ContentParams);
  }
  FIsContentParamsInitialized = true;
  SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse, csSetCaption});
  SetTabStop(true);
  CreateInnerEdit();
  // A paint copy of the editor draws its inner control and bars with it.
  auto Replicatable = [](TControl* C) {
    if (C) C->SetControlStyle(C->ControlStyle() + TControlStyle{csReplicatable});
  };
  Replicatable(this);
  for (Integer I = 0; I < ControlCount(); ++I) Replicatable(Controls(I));
  for (IcxControlScrollBar* B : {HScrollBar(), VScrollBar()})
    if (B) Replicatable(B->GetControl());
  Replicatable(SizeGrip());
  FDataBinding = GetDataBindingClass().Create(this);
  // An in-place editor starts without auto-size and stays so, since SetEditAutoSize refuses to
  // change it.
  FAutoSize = !FIsInplace;
  FCaptureButtonVisibleIndex = -1;
  FEditValue = Null();
  FLockValidate = 0;
  FUpdate = false;
  FProperties->OnPropertiesChanged = TNotifyEvent(this, &TcxCustomEdit::PropertiesChanged);
  if (FIsInplace) {
    TcxKeys K = Keys() + TcxKeys{kAll, kArrows};
    // With no inner control to deal with Tab, the in-place editor asks for that key itself.
    if (!GetInnerEditClass()) K += TcxKeys{kTab};
    SetKeys(K);
  }
  // Runs for one double-click interval after ActivateByMouse. A left press that falls within it is
  // taken by MouseDown as the second half of a double click.
  FDblClickTimer = New<TcxTimer>(nullptr);
  FDblClickTimer->SetEnabled(false);
  FDblClickTimer->SetInterval(Integer(GetDoubleClickTime()));
  FDblClickTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomEdit::DblClickTimerHandler));
  if (!FIsInplace) FProperties->SetIDefaultValuesProvider(FDataBinding->IDefaultValuesProvider());
  ViewInfo()->SetEdit(this);
  // Tells SetParent that the first display and properties update is still to be done.
  FIsJustCreated = true;
}

void TcxCustomEdit::Destroy() {
  // The fader and the spell checker are told first, while the editor is still whole.
  if (dxFader) dxFader->Remove(this, true);
  if (dxISpellChecker) dxISpellChecker->ControlDestroying(this);
  FreeAndNil(FDblClickTimer);
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  // Only the reference is dropped. The control was created with the editor as its owner, so the
  // inherited destructor frees it.
  FInnerEdit = nullptr;
  if (FProperties) {
    // The handler is detached before the provider is cleared, because clearing it makes properties
    // owned by an editor announce a change, which would otherwise call back into an editor that is
    // half gone. The provider itself is freed with the data binding, so the properties must let go
    // of it first.
    FProperties->OnPropertiesChanged = nullptr;
    if (!FIsInplace) FProperties->SetIDefaultValuesProvider(nullptr);
  }
  FreeAndNil(FDataBinding);
  FPrevModifiedList.clear();
  FreeAndNil(FProperties);
  FreeAndNil(FChangeEventsCatcher);
  inherited::Destroy();
}

// Creates the inner control and finds its editing interface, either through a helper object or on
// the control itself. Without an inner class, or when neither interface is there, FInnerEdit stays
// nil, which the other methods test for.
void TcxCustomEdit::CreateInnerEdit() {
  TClassRef<TWinControl> AClass = GetInnerEditClass();
  if (!AClass) return;
  TWinControl* AControl = AClass.Create(static_cast<TComponent*>(this));
  AControl->SetControlStyle(AControl->ControlStyle() + TControlStyle{csOverrideStylePaint});
  if (auto* H = dynamic_cast<IcxInnerEditHelper*>(AControl))
    FInnerEdit = H->GetHelper();
  else
    FInnerEdit = dynamic_cast<IcxCustomInnerEdit*>(AControl);
  if (FInnerEdit) {
    // The control gets its parent and handlers before it is announced as the inner control.
    InitializeInnerEdit();
    SetInnerControl(FInnerEdit->GetControl());
  }
}

void TcxCustomEdit::InitializeInnerEdit() {
  TWinControl* C = FInnerEdit->GetControl();
  C->SetParent(this);
  // Properties without a display value get no handler here; for them EditValueStored calls
  // DoChange itself when the value has changed.
  if (ActiveProperties()->HasDisplayValue()) FInnerEdit->SetOnChange(TNotifyEvent(this, &TcxCustomEdit::ChangeHandler));
  C->SetParentShowHint(false);
}

void TcxCustomEdit::SetParent(TWinControl* AParent) {
  // The first real parent completes the construction. The flag is lowered before the updates, so a
  // nested call does not repeat them, and a nil parent leaves it raised for the next call.
  if (AParent && FIsJustCreated) {
    FIsJustCreated = false;
    FDataBinding->UpdateNotConnectedDBEditDisplayValue();
    PropertiesChanged(static_cast<TObject*>(FProperties));
    FDataBinding->UpdateDisplayValue();
  }
  inherited::SetParent(AParent);
}

void TcxCustomEdit::Loaded() {
  // Makes the first DoSetSize place the control by the anchors read from the stream instead of
  // working them out again from its current bounds.
  FIsFirstSetSize = true;
  inherited::Loaded();
  // The false argument drops the events noted during these updates: putting a loaded editor in
  // order is no change by the user.
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, false);
  const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
  {
    // The value, the properties and the style each ask for a refresh; one
    // at the end gives the same view (the container's own, just made, has
    // already sized the control the anchors are taken from).
    const TcxScopedLock Batch(this, &TcxContainer::LockRefresh);
    FDataBinding->UpdateNotConnectedDBEditDisplayValue();
    ShortRefreshContainer(false);
    // ReadState took the handler off. It comes back only when the editor uses its own properties;
    // with a repository item the notices arrive through the item's listeners.
    if (!FRepositoryItem) FProperties->OnPropertiesChanged = TNotifyEvent(this, &TcxCustomEdit::PropertiesChanged);
    PropertiesChanged(static_cast<TObject*>(ActiveProperties()));
    ViewInfo()->Shadow = false;
    ContainerStyleChanged(Style());
  }
}

void TcxCustomEdit::ReadState(TReader* Reader) {
  // Keeps each property read from the stream from starting a refresh. Loaded attaches the handler
  // again and does one update for all of them.
  FProperties->OnPropertiesChanged = nullptr;
  inherited::ReadState(Reader);
}

void TcxCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The repository item is about to be freed, so the editor goes back to its own properties before
  // the pointer goes stale.
  if (Operation == opRemove && AComponent == FRepositoryItem) SetRepositoryItem(nullptr);
}

void TcxCustomEdit::SetName(const String& NewName) {
  inherited::SetName(NewName);
  // The name can be set at a time when the data binding does not exist, before Initialize has made
  // it.
  if (FDataBinding) FDataBinding->UpdateNotConnectedDBEditDisplayValue();
}

TCustomForm* TcxCustomEdit::ParentForm() { return GetParentForm(this); }

// ---------------------------------------------------------------------------
// Edit value

void TcxCustomEdit::SetEditValue(const Variant& Value) {
  // DoEditing raises this lock while it calls an in-place OnEditing handler or switches the
  // binding to edit mode. Values set in that time are ignored without an error.
  if (FEditValueChangingLockCount > 0) return;
  const TcxScopedLock ClickLock(this, &TcxCustomEdit::LockClick);
  // Values set by the program are stored without asking. Only inside a user action does DoEditing
  // have to agree, which may raise OnEditing.
  if (!FIsUserAction || DoEditing()) InternalSetEditValue(Value, true);
}

// Differs from SetEditValue in not holding back Click, so storing the value may still lead to a
// click. The clear key and ResetEditValue come through here.
void TcxCustomEdit::SetInternalEditValue(const Variant& Value) {
  if (FEditValueChangingLockCount > 0) return;
  if (!FIsUserAction || DoEditing()) InternalSetEditValue(Value, true);
}

// The common end of both setters: compare, store, bring the display in line, then raise the
// events. The second parameter is not used.
void TcxCustomEdit::InternalSetEditValue(const Variant& Value, bool) {
  if (FIsUserAction && !DoEditing()) return;
  // Has to be worked out before the store replaces FEditValue. Where the properties cannot compare
  // values the result is false, and OnEditValueChanged is left to DoChange.
  const bool Changed = ActiveProperties()->CanCompareEditValue() && !cxEditVarEquals(Value, FEditValue);
  InternalStoreEditValue(Value);
  SynchronizeDisplayValue();
  EditValueStored(Changed);
}

// Storing a value for the user marks the editor as modified since entry; storing one for the
// program clears both modified flags. Callers that must keep the flags wrap the store in
// SaveModified and RestoreModified.
void TcxCustomEdit::EditValueStored(bool AChanged) {
  if (FIsUserAction)
    SetModifiedAfterEnter(true);
  else
    SetModified(false);
  if (AChanged) {
    DoEditValueChanged();
    // With no display value there is no change notice from the inner control, so OnChange has to
    // start here.
    if (!ActiveProperties()->HasDisplayValue()) DoChange();
  }
}

void TcxCustomEdit::SetValidatableEditValue(const Variant& AEditValue) {
  // The scope makes SetEditValue ask for permission as though the user had typed the value.
  const auto UserAction = UserActionScope(true);
  SetEditValue(AEditValue);
}

// While focused text is modified and not yet validated, the value is derived from that text.
// Otherwise the stored edit value is already up to date.
Variant TcxCustomEdit::GetEditingValue() {
  if (Focused() && !FIsEditValidated && FModifiedAfterEnter) return InternalGetEditingValue();
  return EditValue();
}

void TcxCustomEdit::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool AEditFocused) {
  ActiveProperties()->PrepareDisplayValue(AEditValue, DisplayValue, AEditFocused);
}

// ---------------------------------------------------------------------------
// Modified state

void TcxCustomEdit::SetModified(bool Value) {
  FModified = Value;
  // An editor that is not modified cannot be modified since entry either. Setting true leaves
  // FModifiedAfterEnter as it is.
  if (!Value) FModifiedAfterEnter = false;
}

// A new modification makes the last validation worthless, so FIsEditValidated is cleared as well.
// Passing false touches neither FModified nor the validated mark.
void TcxCustomEdit::SetModifiedAfterEnter(bool Value) {
  FModifiedAfterEnter = Value;
  if (Value) {
    FIsEditValidated = false;
    FModified = true;
  }
}

// The saved states form a stack, so saves may nest as long as each has its restore.
void TcxCustomEdit::SaveModified() { FPrevModifiedList.push_back({FModified, FModifiedAfterEnter}); }

void TcxCustomEdit::RestoreModified() {
  if (FPrevModifiedList.empty()) return;
  const TcxEditModifiedState S = FPrevModifiedList.back();
  FPrevModifiedList.pop_back();
  // Written straight to the fields: SetModifiedAfterEnter would also clear FIsEditValidated, and a
  // validated value would be validated again.
  FModified = S.Modified;
  FModifiedAfterEnter = S.ModifiedAfterEnter;
}

// ---------------------------------------------------------------------------
// Change events

bool TcxCustomEdit::HasOwnOrActiveHandler(bool AOnChange) {
  // Returns true if either the editor's own properties or those of the repository item have a
  // handler for the event, matching what DoOnChange and DoOnEditValueChanged call.
  TcxCustomEditProperties* Own = FProperties;
  TcxCustomEditProperties* Active = ActiveProperties();
  return AOnChange ? (Own->OnChange || Active->OnChange) : (Own->OnEditValueChanged || Active->OnEditValueChanged);
}

// Fires one of the two events now, or notes it while the events are held
// back; an in-place handler sees the editor as modified.
void TcxCustomEdit::FireChangeEvent(bool AOnChange) {
  // With no handler there is nothing to note either, so an event without listeners leaves no trace
  // in the catcher.
  if (!HasOwnOrActiveHandler(AOnChange)) return;
  if (AreChangeEventsLocked()) {
    if (AOnChange)
      FChangeEventsCatcher->SetOnChangeEvent(true);
    else
      FChangeEventsCatcher->SetOnEditValueChangedEvent(true);
    return;
  }
  if (!FIsInplace) {
    AOnChange ? DoOnChange() : DoOnEditValueChanged();
    return;
  }
  // The flags are raised for the length of the handler call and put back even if it throws.
  // Changes the handler makes to them do not last beyond the call.
  SaveModified();
  TFinally Restore([&] { RestoreModified(); });
  FModified = true;
  FModifiedAfterEnter = true;
  AOnChange ? DoOnChange() : DoOnEditValueChanged();
}

void TcxCustomEdit::DoChange() {
  if (IsLoading() || IsDestroying()) return;
  FireChangeEvent(true);
  TcxCustomEditProperties* P = ActiveProperties();
  // Properties that have no display value and cannot compare values give InternalSetEditValue no
  // way to see a difference, so each change also counts as a change of the edit value.
  if (!P->HasDisplayValue() && !P->CanCompareEditValue()) DoEditValueChanged();
}

void TcxCustomEdit::DoEditValueChanged() {
  if (IsLoading() || IsDestroying()) return;
  FireChangeEvent(false);
}

void TcxCustomEdit::DoOnChange() {
  if (FProperties->OnChange) FProperties->OnChange(this);
  // Without a repository item the active properties are the editor's own, and the handler would
  // run twice. The other paired handler calls test the repository item for the same reason.
  if (FRepositoryItem && ActiveProperties()->OnChange) ActiveProperties()->OnChange(this);
}

void TcxCustomEdit::DoOnEditValueChanged() {
  if (FProperties->OnEditValueChanged) FProperties->OnEditValueChanged(this);
  if (FRepositoryItem && ActiveProperties()->OnEditValueChanged) ActiveProperties()->OnEditValueChanged(this);
}

// Called when the text of the inner control changes. With the focus it is the user's typing and
// marks the editor directly; without it the data binding decides, unless the change comes from the
// properties being altered. OnChange follows in each case.
void TcxCustomEdit::ChangeHandler(TObject*) {
  if (Focused())
    SetModifiedAfterEnter(true);
  else if (!ActiveProperties()->IsChanging())
    FDataBinding->SetModified();
  DoChange();
}

void TcxCustomEdit::LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock) {
  FChangeEventsCatcher->Lock(ALock, AInvokeChangedOnUnlock);
}

// Counted, so locks may nest, and a surplus unlock is ignored. Click does nothing while the count
// is above zero.
void TcxCustomEdit::LockClick(bool ALock) {
  if (ALock)
    ++FClickLockCount;
  else if (FClickLockCount > 0)
    --FClickLockCount;
}

// A count like the one for clicks. While it is above zero, SetEditValue and SetInternalEditValue
// return at once.
void TcxCustomEdit::LockEditValueChanging(bool ALock) {
  if (ALock)
    ++FEditValueChangingLockCount;
  else if (FEditValueChangingLockCount > 0)
    --FEditValueChangingLockCount;
}

// ---------------------------------------------------------------------------
// Editing permission

bool TcxCustomEdit::DoEditing() {
  // Asks whether the user may change the value and prepares the editor for it. The tests run from
  // cheap to costly, and the event handlers are reached only when the others agree.
  if (!InternalDoEditing()) return false;
  // Once the value is modified the answer is already known, so OnEditing is not raised again for
  // each further key.
  if (FDataBinding->Modified()) return true;
  bool Result = CanModify();
  if (!Result) return false;
  FEditModeSetting = true;
  TFinally Done([&] { FEditModeSetting = false; });
  if (FIsInplace) {
    // The handler runs under the lock, so a value it assigns to the editor is ignored. The host of
    // an in-place editor looks after the data, and the binding is not asked for edit mode.
    const TcxScopedLock EditValueChangingLock(this, &TcxCustomEdit::LockEditValueChanging);
    if (OnEditing) OnEditing(this, Result);
    return Result;
  }
  // Unlike the in-place case, the handler runs without the lock and may set a value.
  if (OnEditing) OnEditing(this, Result);
  if (!Result) return false;
  // The handler or an earlier step may already have brought the binding into editing. Then it only
  // needs the modified mark.
  if (FDataBinding->Editing()) {
    FDataBinding->SetModified();
    return true;
  }
  // Values written back to the editor while the binding changes mode are ignored, so they cannot
  // replace what the user is about to edit.
  const TcxScopedLock EditValueChangingLock(this, &TcxCustomEdit::LockEditValueChanging);
  return FDataBinding->SetEditMode();
}

// Three sources, in order: in place the properties decide alone; a ReadOnly that was explicitly
// assigned beats the data source; otherwise the default values provider decides. With no provider
// the value may be changed.
bool TcxCustomEdit::CanModify() {
  TcxCustomEditProperties* P = ActiveProperties();
  if (FIsInplace) return P->CanModify();
  if (P->AssignedValues()->ReadOnly()) return !P->GetReadOnly();
  IcxEditDefaultValuesProvider* D = P->IDefaultValuesProvider();
  return !D || (D->DefaultCanModify() && D->CanSetEditMode());
}

bool TcxCustomEdit::RealReadOnly() {
  return ActiveProperties()->ReadOnly() || FDataBinding->IsInnerControlHaveToBeReadOnly();
}

void TcxCustomEdit::UpdateInnerEditReadOnly() {
  if (FInnerEdit && !PropertiesChangeLocked()) FInnerEdit->SetReadOnly(RealReadOnly());
}

// True while the editor is being destroyed or its inner control is still to be created. View data
// made in that time gets no editor to refer to, and the inner read-only state is left alone.
bool TcxCustomEdit::PropertiesChangeLocked() { return IsDestroying() || (GetInnerEditClass() && !FInnerEdit); }

bool TcxCustomEdit::IsValidChar(Char AChar) {
  IcxEditDefaultValuesProvider* D = ActiveProperties()->IDefaultValuesProvider();
  // Without a provider any character passes. An assigned OnSetText handler also lets characters
  // through that the provider would refuse, since the text is then converted by the handler.
  return !D || D->IsValidChar(AChar) || D->IsOnSetTextAssigned();
}

bool TcxCustomEdit::IsDBEdit() {
  // The data binding may be nil early or late in the editor's life; the answer is then false.
  IcxEditDefaultValuesProvider* D = FDataBinding ? FDataBinding->IDefaultValuesProvider() : nullptr;
  return D && D->IsDataStorage();
}

bool TcxCustomEdit::CanPostEditValue() { return !IsDesigning() && FDataBinding->CanPostEditorValue(); }

bool TcxCustomEdit::InternalFocused() {
  // Answers true without looking at the focus when the conversion of the value does not depend on
  // it.
  return ActiveProperties()->IsEditValueConversionDependOnFocused() ? Focused() : true;
}

// The form may name either the editor or its inner control as active, so both are accepted even
// when neither holds the input focus at the moment.
bool TcxCustomEdit::IsActiveControl() {
  if (Focused()) return true;
  TCustomForm* F = ParentForm();
  if (!F) return false;
  TWinControl* A = F->ActiveControl();
  return A && (A == this || (FInnerEdit && A == FInnerEdit->GetControl()));
}

// ---------------------------------------------------------------------------
// Focus

void TcxCustomEdit::FocusChanged() {
  // HandleValidationError moves the focus back to the editor while this flag is set. That move is
  // not a real change of focus and must not start the exit or entry work.
  if (IsDestroying() || FValidateErrorProcessing) return;
  // Losing the whole application counts as losing focus, even if the control would still report
  // itself as focused.
  const bool F = Focused() && Application && Application->Active();
  if (F == FFocused) return;
  FFocused = F;
  inherited::FocusChanged();
  DoFocusChanged();
}

void TcxCustomEdit::DoFocusChanged() {
  UpdateDrawValue();
  // An editor without a form has no modal result to test.
  TCustomForm* F = ParentForm();
  // A modal form that is already hidden and closes with a result other than cancel may take the
  // focus away without a normal exit, so the pending text is validated here. Closing with cancel
  // leaves it unvalidated.
  if (F && F->FormState().Contains(fsModal) && !F->Visible() && F->ModalResult() != mrNone &&
      F->ModalResult() != mrCancel)
    InternalValidateEdit(false);
}

void TcxCustomEdit::DoEnter() {
  if (IsDestroying()) return;
  if (!FValidateErrorProcessing) DoShowEdit();
  ShortRefreshContainer(false);
}

void TcxCustomEdit::DoShowEdit() {
  // Updating the display on entry must not look like an edit. The earlier flags come back, and
  // FModifiedAfterEnter then starts out false for the new visit.
  SaveModified();
  TFinally Restore([&] {
    RestoreModified();
    FModifiedAfterEnter = false;
  });
  inherited::DoEnter();
  if (UpdateContentOnFocusChanging()) FDataBinding->UpdateDisplayValue();
  if (ActiveProperties()->IsResetEditClass()) {
    // The value and error state on entry are what ResetEditValue returns to when the user presses
    // Escape.
    SetPrevEditValue(EditValue());
    FPrevValidationError = FValidationError;
  }
  if (UpdateContentOnFocusChanging()) SynchronizeDisplayValue();
}

void TcxCustomEdit::DoExit() {
  // Leaving is not an edit by the user, so the validation that follows can store its value without
  // asking DoEditing again.
  const auto UserAction = UserActionScope(false);
  DoHideEdit(true);
}

// Validates, posts and redraws on the way out. A failed validation may throw from
// InternalValidateEdit; the scopes then put the flags back, and neither the inherited exit nor the
// clearing of FModifiedAfterEnter is reached.
void TcxCustomEdit::DoHideEdit(bool AExit) {
  if (IsDestroying() || FValidateErrorProcessing) return;
  SaveModified();
  FIsHiding = true;
  TFinally Hiding([&] { FIsHiding = false; });
  {
    TFinally Restore([&] { RestoreModified(); });
    {
      // Validation and posting can both change the value. The events wait until both are done and
      // are then raised once.
      const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
      InternalValidateEdit(false);
      // An in-place editor is not posted here; its value goes out through OnPostEditValue when
      // PostEditValue is called.
      if (!FIsInplace && CanPostEditValue()) InternalPostEditValue(false);
    }
    if (UpdateContentOnFocusChanging()) FDataBinding->UpdateDisplayValue();
    UpdateDrawValue();
    ShortRefreshContainer(false);
  }
  if (AExit) inherited::DoExit();
  // Reached only when validation and posting passed: a failed exit keeps the
  // editor modified, so the next exit validates again.
  FModifiedAfterEnter = false;
  SaveModified();
  RestoreModified();
}

void TcxCustomEdit::DoSetFocusWhenActivate() {
  SetFocus();
  if (ActiveProperties()->AutoSelect()) SelectAll();
}

void TcxCustomEdit::CMEnter(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FInnerEdit && FDataBinding->CanModify() && !ActiveProperties()->ReadOnly()) FInnerEdit->SetReadOnly(false);
}

void TcxCustomEdit::CMShowingChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (Showing()) SetSize();
}

void TcxCustomEdit::DXMUpdateEditValue(TMessage&) {
  // The message lets a data-bound editor validate and post its text as on an exit.
  if (IsDBEdit()) DoHideEdit(true);
}

void TcxCustomEdit::CreateHandle() {
  inherited::CreateHandle();
  // A window that is created again while the editor counts as focused would leave the inner
  // control without focus.
  if (FInnerEdit && FFocused) FInnerEdit->SafelySetFocus();
}

// ---------------------------------------------------------------------------
// Keyboard

void TcxCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  // The mark belongs to one keystroke: Escape sets it in DoEditKeyDown so that KeyPress swallows
  // the character that follows.
  FIsKeyPressHandled = false;
  if (!IsEditorKey(Key, Shift)) inherited::KeyDown(Key, Shift);
  // A key of 0 means that an earlier step has used it up, so the inherited handler can keep a key
  // from the editor by clearing it.
  if (Key != 0) DoEditKeyDown(Key, Shift);
  if (Key != 0 && NeedsInvokeAfterKeyDown(Key, Shift)) DoAfterKeyDown(Key, Shift);
}

void TcxCustomEdit::DoAfterKeyDown(Word& Key, TShiftState Shift) {
  if (OnAfterKeyDown) OnAfterKeyDown(this, Key, Shift);
}

void TcxCustomEdit::DoEditKeyDown(Word& Key, TShiftState Shift) {
  const TShortCut S = ShortCut(Key, Shift);
  TcxCustomEditProperties* P = ActiveProperties();
  // A clear key of 0 means none is assigned.
  if (P->ClearKey() != 0 && S == P->ClearKey()) {
    const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
    {
      // The user action covers only the assignment, so DoEditing may still refuse the clearing,
      // while the posting below runs outside the scope.
      const auto UserAction = UserActionScope(true);
      SetInternalEditValue(GetClearValue());
    }
    if (P->ImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
    // The cleared value counts as validated, so leaving the editor does not validate it again
    // unless something else is typed.
    FIsEditValidated = true;
    Key = 0;
    return;
  }
  if (IsDefaultButtonKey(S)) {
    if (HandleAllocated()) {
      MSG M;
      // The character for this key is already waiting in the queue when the key press is handled.
      // It is removed so that the shortcut of the button does not also type into the editor.
      while (PeekMessageW(&M, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
      }
    }
    DefaultButtonClick();
    Key = 0;
    return;
  }
  // The key would change the value and DoEditing refused it. The after-key event is still raised
  // before the key is dropped.
  if (!ValidateKeyDown(Key, Shift)) {
    DoAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  switch (Key) {
    case VK_TAB:
      if (Focused() && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !P->InnerEditNeedsTabs()) {
        DoEditProcessTab(Shift);
        DoAfterKeyDown(Key, Shift);
        // A handler of the after-key event can clear the key to keep the focus from moving on.
        if (Key != 0) {
          Key = 0;
          // An editor without a form has no next control to go to.
          if (TCustomForm* F = ParentForm()) {
            F->SelectNext(this, !Shift.Contains(ssShift), true);
            // The search may end at this editor again, for example when no other control can take
            // the focus; its own window then passes the focus on to the inner control.
            if (HandleAllocated() && GetFocus() == Handle() && FInnerEdit) FInnerEdit->SafelySetFocus();
          }
        }
      }
      break;
    case VK_RETURN:
      // Enter is used up here, whatever the outcome. Posting follows only when the validation
      // succeeds, and the change events wait for both.
      if (P->ValidateOnEnter()) {
        Key = 0;
        const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
        if (InternalValidateEdit(false) && CanPostEditValue()) InternalPostEditValue(false);
      }
      break;
    case VK_ESCAPE:
      // Escape is taken only when there is an edit to undo and an earlier value to return to.
      // Otherwise it passes on, so that a form can still use it.
      if (FModifiedAfterEnter && (IsDBEdit() || P->IsResetEditClass())) {
        {
          const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
          FDataBinding->Reset();
          SetModified(true);
        }
        // The key also produces a character, which KeyPress has to swallow.
        FIsKeyPressHandled = true;
        Key = 0;
      }
      break;
  }
  if (Key != 0 && !WantNavigationKeys() && IsNavigationKey(Key)) {
    DoAfterKeyDown(Key, Shift);
    // Navigation keys the editor does not want are used up, so the inner control does not act on
    // them.
    Key = 0;
  }
}

bool TcxCustomEdit::ValidateKeyDown(Word& Key, TShiftState Shift) {
  // The tests run from left to right: an editor already modified needs no permission, and
  // DoEditing, which can raise OnEditing, is reached only for a key that would change the value.
  return FDataBinding->Modified() || !CanKeyDownModifyEdit(Key, Shift) || DoEditing();
}

void TcxCustomEdit::KeyPress(Char& Key) {
  if (FIsKeyPressHandled) {
    FIsKeyPressHandled = false;
    Key = 0;
    return;
  }
  inherited::KeyPress(Key);
  if (Key != 0) DoEditKeyPress(Key);
}

bool TcxCustomEdit::ValidateKeyPress(Char& Key) {
  // Control characters lie below 32 and skip the character test: Backspace is 8 and goes straight
  // to the next one, where DoEditing is asked if the key would change the value. A refused
  // printable character beeps; a refused edit is dropped silently.
  if (Key >= 32 && !IsValidChar(Key)) {
    Key = 0;
    Beep();
  } else if (!FDataBinding->Modified() && CanKeyPressModifyEdit(Key) && !DoEditing()) {
    Key = 0;
  }
  return Key != 0;
}

void TcxCustomEdit::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  if (Key != 0) DoEditKeyUp(Key, Shift);
}

// ---------------------------------------------------------------------------
// Mouse, clicks and buttons

void TcxCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The press that activated an in-place editor went to its host, so the system does not see the
  // next one as a double click on the editor. The timer started by ActivateByMouse makes up for
  // that. Presses on a button are left out.
  if (Button == mbLeft && FDblClickTimer->Enabled()) {
    FDblClickTimer->SetEnabled(false);
    if (ButtonVisibleIndexAt(TPoint{X, Y}) == -1) DblClick();
  }
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && IsCaptureMouse()) {
    const Integer I = ButtonVisibleIndexAt(TPoint{X, Y});
    // Read after the inherited call, which brings the button states up to date. The index lasts as
    // long as the mouse is captured; DoRefreshContainer sets it back to -1 afterwards.
    if (I != -1 && ViewInfo()->ButtonsInfo[size_t(I)]->Data.State == ebsPressed) FCaptureButtonVisibleIndex = I;
  }
}

void TcxCustomEdit::DblClickTimerHandler(TObject*) { FDblClickTimer->SetEnabled(false); }

void TcxCustomEdit::Click() {
  // Storing a value can make some controls click. Those clicks are held back by the lock, and
  // clicks during loading pass only where the editor allows them.
  if (IsDestroying() || FClickLockCount > 0 || (IsLoading() && !IsClickEnabledDuringLoading())) return;
  inherited::Click();
}

void TcxCustomEdit::DblClick() {
  const TPoint P = GetMouseCursorClientPos();
  // A double click on a button is treated as one more press and click, so rapid clicking on a
  // button loses none of the clicks.
  if (ButtonVisibleIndexAt(P) == -1) {
    inherited::DblClick();
    return;
  }
  MouseDown(mbLeft, KeyboardStateToShiftState() + TShiftState{ssLeft}, P.X, P.Y);
  Click();
}

void TcxCustomEdit::DoClick() {
  SetModifiedAfterEnter(true);
  Click();
}

bool TcxCustomEdit::HandleMouseWheel(TShiftState Shift) {
  return !FIsInplace || ActiveProperties()->UseMouseWheel() || Shift.Contains(ssCtrl);
}

// Gives a position in the view info's button list, which is not the index in the Buttons
// collection. Use ButtonIndex to get from the first to the second. -1 means that the point lies on
// no button.
Integer TcxCustomEdit::ButtonVisibleIndexAt(const TPoint& P) {
  const auto& B = ViewInfo()->ButtonsInfo;
  for (size_t I = 0; I < B.size(); ++I)
    if (PtInRect(B[I]->Bounds, P)) return Integer(I);
  return -1;
}

Integer TcxCustomEdit::GetDefaultButtonVisibleIndex() {
  const auto& B = ViewInfo()->ButtonsInfo;
  for (size_t I = 0; I < B.size(); ++I)
    if (B[I]->Data.Default) return Integer(I);
  return -1;
}

// The shortcut counts only while there is a default button that is not disabled; otherwise the key
// goes on as ordinary input.
bool TcxCustomEdit::IsDefaultButtonKey(TShortCut AShortCut) {
  if (AShortCut != ActiveProperties()->ClickKey()) return false;
  const Integer I = GetDefaultButtonVisibleIndex();
  return I != -1 && ViewInfo()->ButtonsInfo[size_t(I)]->Data.State != ebsDisabled;
}

bool TcxCustomEdit::IsSpecialKey(Word Key, TShiftState Shift) {
  const TShortCut S = ShortCut(Key, Shift);
  return S == ActiveProperties()->ClearKey() || IsDefaultButtonKey(S);
}

bool TcxCustomEdit::CheckButtonShortCuts(Char AKey) {
  TcxCustomEditButtons* Buttons = ActiveProperties()->Buttons();
  const auto& B = ViewInfo()->ButtonsInfo;
  for (size_t I = 0; I < B.size(); ++I) {
    const Integer Index = B[I]->ButtonIndex;
    // The view info may still describe an earlier set of buttons, so its index is checked against
    // the current collection.
    if (Index < 0 || Index >= Buttons->Count()) continue;
    TcxCustomEditButton* Button = Buttons->Items(Index);
    if (Button->Enabled() && IsAccel(Word(AKey), Button->Caption())) {
      DoButtonClick(Integer(I));
      return true;
    }
  }
  return false;
}

void TcxCustomEdit::DefaultButtonClick() {
  const Integer I = GetDefaultButtonVisibleIndex();
  if (I != -1) DoButtonClick(I);
}

void TcxCustomEdit::DoButtonClick(Integer AButtonVisibleIndex) {
  const auto& B = ViewInfo()->ButtonsInfo;
  if (AButtonVisibleIndex < 0 || size_t(AButtonVisibleIndex) >= B.size()) return;
  // Copied before the action runs, because the action or a handler may change the buttons and
  // rebuild the view info that B refers to. Handlers receive this collection index, not the
  // visible one.
  const Integer Index = B[size_t(AButtonVisibleIndex)]->ButtonIndex;
  TcxCustomEditButtons* Buttons = ActiveProperties()->Buttons();
  if (Index >= 0 && Index < Buttons->Count())
    if (TcxEditButtonActionLink* L = Buttons->Items(Index)->ActionLink()) L->Execute(this);
  if (FProperties->OnButtonClick) FProperties->OnButtonClick(this, Index);
  if (FRepositoryItem && ActiveProperties()->OnButtonClick) ActiveProperties()->OnButtonClick(this, Index);
}

void TcxCustomEdit::DoClosePopup(TcxEditCloseUpReason AReason) {
  if (FProperties->OnClosePopup) FProperties->OnClosePopup(this, AReason);
  if (FRepositoryItem && ActiveProperties()->OnClosePopup) ActiveProperties()->OnClosePopup(this, AReason);
}

String TcxCustomEdit::GetHintText(Integer APart) {
  String S = ViewInfo()->GetHintText(APart);
  // The general hint stands in for a part without one of its own, but only when hints are switched
  // on. UpdateStatusHint falls back to it in any case.
  if (S.empty() && ShowHint()) S = Hint();
  return S;
}

void TcxCustomEdit::UpdateStatusHint(const TPoint& P) {
  const Integer Part = ViewInfo()->GetPart(P);
  String S = Part == ecpNone ? String() : ViewInfo()->GetHintText(Part);
  SetStatusHint(S.empty() ? Hint() : S);
}

void TcxCustomEdit::CMHintShow(TMessage& Message) {
  auto& M = reinterpret_cast<TCMHintShow&>(Message);
  const Integer Part = ViewInfo()->GetPart(M.HintInfo->CursorPos);
  if (Part == ecpNone) {
    // A result other than zero keeps the hint window from showing.
    M.Result = -1;
    return;
  }
  M.HintInfo->HintStr = ShortHint(GetHintText(Part));
  // Limits the hint to this part, so moving on to another part asks for a new text.
  M.HintInfo->CursorRect = ViewInfo()->GetPartRect(Part);
}

void TcxCustomEdit::CMDialogChar(TMessage& Message) {
  if (CheckButtonShortCuts(Char(Message.WParam)))
    Message.Result = 1;
  else
    InheritedMessage<inherited>(Message);
}

// ---------------------------------------------------------------------------
// Clipboard

void TcxCustomEdit::WMCopy(TMessage&) { CopyToClipboard(); }

void TcxCustomEdit::WMCut(TMessage&) {
  const auto UserAction = UserActionScope(true);
  // A cut that may not remove anything still copies the selection.
  if (!ActiveProperties()->ReadOnly() && FDataBinding->IsDataAvailable())
    CutToClipboard();
  else
    CopyToClipboard();
}

void TcxCustomEdit::WMPaste(TMessage&) {
  if (!ActiveProperties()->ReadOnly() && FDataBinding->IsDataAvailable()) HandlePasteMessage();
}

void TcxCustomEdit::HandlePasteMessage() {
  // A paste may change the text in several steps; the handlers hear of it once, after the last
  // one.
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  const auto UserAction = UserActionScope(true);
  PasteFromClipboard();
}

bool TcxCustomEdit::DoInnerControlDefaultHandler(TMessage& Message) {
  if (inherited::DoInnerControlDefaultHandler(Message)) return true;
  switch (Message.Msg) {
    case WM_CUT:
      // An inner control that cannot process clipboard messages has the work done by the editor.
      // Returning true then keeps the message from its default handling, also when the edit was
      // refused.
      if (FInnerEdit && !FInnerEdit->CanProcessClipboardMessages()) {
        const auto UserAction = UserActionScope(true);
        if (DoEditing())
          CutToClipboard();
        else
          CopyToClipboard();
        return true;
      }
      break;
    case WM_PASTE:
      if (FInnerEdit && !FInnerEdit->CanProcessClipboardMessages()) {
        if (DoEditing()) HandlePasteMessage();
        return true;
      }
      break;
    case WM_UNDO:
      DoEditing();
      break;
  }
  return false;
}

bool TcxCustomEdit::InnerControlMenuHandler(TMessage& Message) {
  if (inherited::InnerControlMenuHandler(Message)) return true;
  if (Message.Msg != WM_CONTEXTMENU) return false;
  if (CanFocus()) SetFocus();
  // The menu request is passed on in the editor's name, so that its own popup menu opens rather
  // than that of the inner control. The position in LParam is kept.
  Message.Result = Perform(WM_CONTEXTMENU, WPARAM(Handle()), Message.LParam);
  return true;
}

// ---------------------------------------------------------------------------
// Validation, posting and reset

bool TcxCustomEdit::ValidateEdit(bool ARaiseExceptionOnError) {
  // Uses only the raise option and leaves the validation options of the properties aside. Being
  // forced, it also checks an editor that was not modified.
  return InternalValidateEdit(ARaiseExceptionOnError ? TcxEditValidationOptions{evoRaiseException}
                                                     : TcxEditValidationOptions{},
                              true);
}

bool TcxCustomEdit::ValidateEdit() { return InternalValidateEdit(ActiveProperties()->ValidationOptions(), true); }

bool TcxCustomEdit::InternalValidateEdit(bool AForce) {
  return InternalValidateEdit(ActiveProperties()->ValidationOptions(), AForce);
}

// Validates the displayed text and, when accepted, stores it as the edit value. Without force this
// happens once per modification: after typing, the first call validates and sets FIsEditValidated,
// and a second call returns true at once. Depending on the options a failure returns false, raises
// an error or aborts.
bool TcxCustomEdit::InternalValidateEdit(TcxEditValidationOptions AValidationOptions, bool AForce) {
  if (!AForce && (!FModifiedAfterEnter || FIsEditValidated || FLockValidate != 0)) return true;
  FIsEditValidating = true;
  TFinally Validating([&] { FIsEditValidating = false; });
  auto ValueToValidate = [&] {
    Variant V;
    // An editor not modified since entry is checked by the text its edit value would have while
    // being edited, as the text on display may be formatted differently. A null value has no such
    // text, so the display is used.
    if (!FModifiedAfterEnter && !VarIsNull(EditValue()))
      PrepareDisplayValue(EditValue(), V, true);
    else
      V = GetDisplayValue();
    return V;
  };
  Variant V = ValueToValidate();
  // The handlers may rewrite D. It is D, not the text first read, that is later shown and stored.
  Variant D = V;
  const bool PrevError = FValidationError;
  FValidationErrorText.clear();
  FValidationError = false;
  DoValidateDisplayValue(D, FValidationErrorText, FValidationError);
  // The refresh is posted rather than done now, so the error mark is redrawn after the current
  // message has been dealt with.
  if ((PrevError != FValidationError || FValidationError) && HandleAllocated())
    PostMessageW(Handle(), DXM_SHORTREFRESHCONTAINER, 0, 0);
  const bool Result = !FValidationError;
  if (FValidationError) {
    // Needed as a guard because HandleValidationError may throw. The text a handler put in is
    // shown in each case, and selected when the editor is visible.
    TFinally RestoreDisplay([&] {
      const Variant V2 = ValueToValidate();
      if (VarToStr(D) != VarToStr(V2)) {
        SetInternalDisplayValue(D);
        if (Visible()) {
          SelectAll();
          if (!IsEditClass()) UpdateDrawValue();
        }
      }
    });
    HandleValidationError(FValidationErrorText, AValidationOptions, !AForce);
  }
  // With evoAllowLoseFocus a rejected value is stored as well, although the result is still false.
  if (!FValidationError || AValidationOptions.Contains(evoAllowLoseFocus)) {
    // A forced check of an untouched editor whose value came out the same has nothing to store,
    // and so neither asks for permission nor raises events.
    if (!FModifiedAfterEnter) {
      const Variant V2 = ValueToValidate();
      if (InternalVarEqualsExact(V2, D)) return Result;
    }
    if (!FIsUserAction || DoEditing()) {
      InternalValidateDisplayValue(D);
      // A stand-alone editor without focus gets no exit that would clear the flag later.
      if (!FIsInplace && !Focused()) FModifiedAfterEnter = false;
      FIsEditValidated = true;
    }
  }
  return Result;
}

void TcxCustomEdit::DoValidateDisplayValue(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) {
  TcxCustomEditProperties* P = ActiveProperties();
  if (P->CanValidate()) P->ValidateDisplayValue(ADisplayValue, AErrorText, AError, this);
}

void TcxCustomEdit::DoOnValidate(Variant& ADisplayValue, TCaption& AErrorText, bool& AError) {
  if (FProperties->OnValidate) FProperties->OnValidate(this, ADisplayValue, AErrorText, AError);
  if (FRepositoryItem && ActiveProperties()->OnValidate)
    ActiveProperties()->OnValidate(this, ADisplayValue, AErrorText, AError);
}

void TcxCustomEdit::InternalValidateDisplayValue(const Variant& ADisplayValue) {
  // Storing outside a user action clears both modified flags in EditValueStored. They are put back
  // so that the posting which follows still finds the editor modified.
  SaveModified();
  TFinally Restore([&] { RestoreModified(); });
  InternalSetDisplayValue(ADisplayValue);
}

void TcxCustomEdit::HandleValidationError(const String& AErrorText, TcxEditValidationOptions AValidationOptions,
                                          bool ACanAbortExecution) {
  // Without a text there is nothing to raise, and the option is then ignored. When an exception
  // will be raised, the focus is brought back even if evoAllowLoseFocus is set.
  const bool WillRaise = !AErrorText.empty() && AValidationOptions.Contains(evoRaiseException);
  const bool CanLoseFocus = AValidationOptions.Contains(evoAllowLoseFocus) && !WillRaise;
  if (!CanFocus()) {
    // The user cannot be brought back to this editor, so the value counts as checked and is not
    // reported again.
    FIsEditValidated = true;
  } else if (Visible()) {
    if (!Focused() && !CanLoseFocus) {
      // While this is set, FocusChanged and DoHideEdit return at once and DoEnter skips its entry
      // work. Without it, fetching the focus back would start another validation and overwrite the
      // value saved on entry.
      FValidateErrorProcessing = true;
      TFinally Done([&] { FValidateErrorProcessing = false; });
      if (FInnerEdit)
        FInnerEdit->GetControl()->SetFocus();
      else
        SetFocus();
    }
    if (Focused()) SelectAll();
  }
  if (ActiveProperties()->BeepOnError()) Beep();
  if (WillRaise) throw EcxEditValidationError(AErrorText);
  // The silent exception stops the caller's work, such as a change of focus, without showing a
  // message. Forced validation does not get this far and reports through its result.
  if (ACanAbortExecution && !AValidationOptions.Contains(evoAllowLoseFocus)) Abort();
}

void TcxCustomEdit::PostEditValue() {
  // When the editor's value cannot be posted the usual way, a focused editor still tries with
  // permission from DoEditing.
  if (CanPostEditValue())
    InternalPostEditValue(true);
  else if (Focused())
    InternalPostValue();
}

void TcxCustomEdit::InternalPostValue() {
  if (!DoEditing()) return;
  // Must come before the validated mark, which this call clears. It also makes the base data
  // binding report the editor as modified, without which InternalPostEditValue stores nothing in a
  // stand-alone editor.
  SetModifiedAfterEnter(true);
  FIsEditValidated = true;
  TFinally Done([&] { FModifiedAfterEnter = false; });
  InternalPostEditValue(false);
}

// Posts through the event in place and through the data binding otherwise. With AValidateEdit, a
// value that fails validation is not posted.
void TcxCustomEdit::InternalPostEditValue(bool AValidateEdit) {
  if (AValidateEdit) {
    bool Valid;
    {
      const auto UserAction = UserActionScope(false);
      Valid = InternalValidateEdit(false);
    }
    if (!Valid) return;
  }
  try {
    BeforePosting();
    // AfterPosting runs even when storing throws, so each BeforePosting gets its counterpart.
    TFinally After([&] { AfterPosting(); });
    if (FIsInplace) {
      if (OnPostEditValue) OnPostEditValue(this);
      SetModified(false);
    } else if (FDataBinding->Modified()) {
      // Only a modified value is written, so posting twice does not write the data source twice.
      FDataBinding->SetStoredValue(EditValue());
    }
  } catch (...) {
    if (!CanShowValidationErrorOnPostEditValue()) return;
    // The empty text keeps the handler from raising an error of its own. It brings back the focus
    // and beeps, and then the original exception goes on to the caller.
    HandleValidationError(String(), ActiveProperties()->ValidationOptions(), false);
    throw;
  }
}

void TcxCustomEdit::ResetEditValue() {
  // Does nothing when there is no edit since entry to take back, or when this kind of editor does
  // not support a reset.
  if (!FModifiedAfterEnter || !ActiveProperties()->IsResetEditClass()) return;
  const TcxScopedLock ChangeEventsLock(this, &TcxCustomEdit::LockChangeEvents, true);
  FModifiedAfterEnter = false;
  // A data-bound editor takes the value from its data source; the others take the one that
  // DoShowEdit saved on entry.
  SetInternalEditValue(IsDBEdit() ? FDataBinding->StoredValue() : FPrevEditValue);
  FValidationError = FPrevValidationError;
  if (HandleAllocated()) PostMessageW(Handle(), DXM_SHORTREFRESHCONTAINER, 0, 0);
  // Set again by hand, because storing the old value may have cleared it.
  FModified = true;
  SelectAll();
  if (ActiveProperties()->ImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
}

void TcxCustomEdit::Reset() { FDataBinding->Reset(); }

// ---------------------------------------------------------------------------
// Properties and repository item

TcxCustomEditProperties* TcxCustomEdit::ActiveProperties() {
  if (!FRepositoryItem) return FProperties;
  TcxCustomEditProperties* P = FRepositoryItem->Properties();
  // A repository item's properties are shared between editors, so they are pointed at this
  // editor's provider each time they are fetched. Code that keeps the pointer while another editor
  // uses the same item may find the other editor's provider in it.
  P->SetIDefaultValuesProvider(FDataBinding->IDefaultValuesProvider());
  return P;
}

bool TcxCustomEdit::IsRepositoryItemAcceptable(TcxEditRepositoryItem* ARepositoryItem) {
  return !ARepositoryItem || ARepositoryItem->ArePropertiesCompatible(ClassMeta()->GetPropertiesClass());
}

// Changes where the active properties come from; nil returns to the editor's own. The class is
// checked before anything is altered, so a refused item leaves the old link as it was.
void TcxCustomEdit::SetRepositoryItem(TcxEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  if (!IsRepositoryItemAcceptable(Value)) throw EcxEditError(cxGetResourceString(cxSEditInvalidRepositoryItem));
  RepositoryItemAssigning();
  if (FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
  }
  FRepositoryItem = Value;
  // While loading, the refresh and the handler are left to Loaded. While the editor is being
  // destroyed they are not wanted.
  const bool Quiet = IsLoading() || IsDestroying();
  if (Value) {
    Value->AddListener(this);
    Value->FreeNotification(this);
    // The provider now serves the item's properties, so the editor's own ones let go of it and,
    // two lines below, stop reporting changes.
    FProperties->SetIDefaultValuesProvider(nullptr);
    if (!Quiet) PropertiesChanged(static_cast<TObject*>(Value->Properties()));
    FProperties->OnPropertiesChanged = nullptr;
  } else {
    // Attached before the provider is handed over, so that a change notice caused by it reaches
    // the editor.
    if (!Quiet) FProperties->OnPropertiesChanged = TNotifyEvent(this, &TcxCustomEdit::PropertiesChanged);
    FProperties->SetIDefaultValuesProvider(FDataBinding->IDefaultValuesProvider());
  }
  RepositoryItemAssigned();
}

void TcxCustomEdit::ItemRemoved(TcxEditRepositoryItem* Sender) {
  if (Sender == FRepositoryItem) SetRepositoryItem(nullptr);
}

void TcxCustomEdit::PropertiesChanged(TcxEditRepositoryItem* Sender) {
  if (!IsLoading() && !IsDestroying()) PropertiesChanged(static_cast<TObject*>(Sender->Properties()));
}

void TcxCustomEdit::PropertiesChanged(TObject*) {
  PropertiesChangedState();
  ShortRefreshContainer(false);
}

void TcxCustomEdit::PropertiesChangedState() {
  // Other properties may judge the same text differently, so an earlier validation no longer
  // counts.
  FIsEditValidated = false;
  UpdateInnerEditReadOnly();
  // A read-only editor has no pending edit to validate or post.
  if (RealReadOnly()) FModifiedAfterEnter = false;
  if (ActiveProperties()->Transparent()) SetTransparent(true);
  CalculateAnchors();
}

void TcxCustomEdit::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // The two styles exclude each other: an opaque control paints its whole area itself, while a
  // transparent one needs the background of its parent.
  TControlStyle S = ControlStyle() - TControlStyle{csOpaque, csParentBackground};
  S += Value ? TControlStyle{csParentBackground} : TControlStyle{csOpaque};
  SetControlStyle(S);
  ShortRefreshContainer(false);
}

void TcxCustomEdit::InitiateAction() {
  inherited::InitiateAction();
  ActiveProperties()->InitiateActions();
}

bool TcxCustomEdit::ExecuteAction(TBasicAction* Action) {
  return inherited::ExecuteAction(Action) || FDataBinding->ExecuteAction(Action);
}

bool TcxCustomEdit::UpdateAction(TBasicAction* Action) {
  return inherited::UpdateAction(Action) || FDataBinding->UpdateAction(Action);
}

// ---------------------------------------------------------------------------
// View data, view info and sizing

TcxCustomEditViewData* TcxCustomEdit::CreateViewData() {
  // Builds a fresh snapshot of the editor's state for one calculation. The caller owns it and
  // frees it, in this unit through a TOwned.
  TcxCustomEditViewData* D = ActiveProperties()->CreateViewData(ActiveStyle(), FIsInplace);
  D->SupportsTouchMode = FSupportsTouchMode;
  if (FIsInplace && FIsContentParamsInitialized) D->EditContentParams = ContentParams;
  D->SetEdit(PropertiesChangeLocked() ? nullptr : this);
  if (HandleAllocated()) D->WindowHandle = Handle();
  InitializeViewData(D);
  return D;
}

TcxCustomEditViewData* TcxCustomEdit::GetViewData(bool& AIsViewDataCreated) {
  AIsViewDataCreated = true;
  return CreateViewData();
}

void TcxCustomEdit::InitializeViewData(TcxCustomEditViewData* AViewData) {
  AViewData->Enabled = Enabled();
  AViewData->Focused = Focused();
  AViewData->HScrollBar = GetHScrollBarVisible() ? GetHScrollBar() : nullptr;
  AViewData->VScrollBar = GetVScrollBarVisible() ? GetVScrollBar() : nullptr;
  AViewData->InnerEdit = FInnerEdit;
  AViewData->IsDesigning = IsDesigning();
}

void TcxCustomEdit::CalculateViewInfo(TcxCustomEditViewInfo* AViewInfo, const TPoint& P, TcxMouseButton Button,
                                      TShiftState Shift, bool AIsMouseEvent) {
  TOwned<TcxCustomEditViewData> D(CreateViewData());
  D->Calculate(Canvas(), GetControlRect(this), P, Button, Shift, AViewInfo, AIsMouseEvent);
}

void TcxCustomEdit::CalculateViewInfo(bool AIsMouseEvent) {
  // The hot state is read before and after the calculation, because only a change between the two
  // starts a fade.
  const bool WasHot = ViewInfo()->ContainerState.Contains(csHotTrack);
  CalculateViewInfo(ViewInfo(), GetMouseCursorClientPos(), cxmbNone, KeyboardStateToShiftState(), AIsMouseEvent);
  FadeOnHotTrackChange(WasHot);
}

void TcxCustomEdit::FadeOnHotTrackChange(bool AWasHot) {
  const bool IsHot = ViewInfo()->ContainerState.Contains(csHotTrack);
  if (dxFader && AWasHot != IsHot) IsHot ? dxFader->FadeIn(this) : dxFader->FadeOut(this);
}

bool TcxCustomEdit::DoRefreshContainer(const TPoint& P, TcxMouseButton Button, TShiftState Shift,
                                       bool AIsMouseEvent) {
  if (!IsCaptureMouse()) FCaptureButtonVisibleIndex = -1;
  TOwned<TcxCustomEditViewInfo> Prev;
  // Only a mouse event is worth comparing with the state before it, to avoid sizing and painting
  // for each move of the mouse. For other causes Prev stays empty and the sizing is done in each
  // case.
  if (AIsMouseEvent) {
    Prev.reset(FProperties->ClassMeta()->GetViewInfoClass().Create());
    Prev->Assign(ViewInfo());
  }
  // Must come before the calculation, so that DoProcessEventsOnViewInfoChanging can tell which
  // button was pressed before.
  ViewInfo()->StoreLastState();
  const bool WasHot = ViewInfo()->ContainerState.Contains(csHotTrack);
  CalculateViewInfo(ViewInfo(), P, Button, Shift, AIsMouseEvent);
  FadeOnHotTrackChange(WasHot);
  TRect InnerRect;
  if (IsEditClass() && FInnerEdit) InnerRect = FInnerEdit->GetControl()->BoundsRect();
  if (!Prev || ViewInfo()->Repaint(this, InnerRect, Prev.get())) {
    const TRect Was = BoundsRect();
    SetSize();
    // Already worked out for these bounds unless sizing moved them or
    // placed an inner editor.
    if (FInnerEdit || BoundsRect() != Was) CalculateViewInfo(ViewInfo(), P, Button, Shift, AIsMouseEvent);
    UpdateWindowRegion();
  }
  FIsViewInfoCalculated = true;
  return true;
}

void TcxCustomEdit::DoProcessEventsOnViewInfoChanging() {
  TcxCustomEditViewInfo* V = ViewInfo();
  if (!V->GetHasButtonsStateChanges()) return;
  // The press on the last button has ended. It becomes a click only when the pointer is still over
  // that button, so dragging off and letting go cancels it.
  if (V->LastPressedButton != -1 && V->PressedButton != V->LastPressedButton) {
    const Integer I = V->LastPressedButton;
    DoButtonUp(I);
    if (V->SelectedButton == I) DoButtonClick(I);
  }
  if (V->LastPressedButton == -1 && V->PressedButton != -1) {
    if (size_t(V->PressedButton) < V->ButtonsInfo.size()) V->ButtonsInfo[size_t(V->PressedButton)]->FadingHelper->StopFading();
    DoButtonDown(V->PressedButton);
  }
}

void TcxCustomEdit::AdjustInnerEditPosition() {
  if (!FInnerEdit) return;
  const TRect R = ViewInfo()->InnerEditRect;
  FInnerEdit->GetControl()->SetBounds(R.Left, R.Top, cxRectWidth(R), cxRectHeight(R));
  AlignControls(nullptr, const_cast<TRect&>(R));
}

// The width of the border on each side, as distances between two rectangles. Bounds of (0, 0, 100,
// 20) with a shadow rectangle of (2, 2, 95, 18) give 2, 2, 5 and 2.
TRect TcxCustomEdit::GetBorderExtent() {
  const TRect& B = ViewInfo()->Bounds;
  const TRect& S = ViewInfo()->ShadowRect;
  return TRect{S.Left - B.Left, S.Top - B.Top, B.Right - S.Right, B.Bottom - S.Bottom};
}

TcxEditStateColorKind TcxCustomEdit::GetEditStateColorKind() {
  TcxEditStateColorKind K = inherited::GetEditStateColorKind();
  // Disabled takes precedence over read-only.
  if (K != esckDisabled && ActiveProperties()->ReadOnly()) K = esckReadOnly;
  return K;
}

TcxContainerStyleClass TcxCustomEdit::GetStyleClass() {
  return TcxContainerStyleClass(ClassMeta()->GetPropertiesClass()->GetStyleClass().Get());
}

TcxContainerViewInfoClass TcxCustomEdit::GetViewInfoClass() {
  return TcxContainerViewInfoClass(ClassMeta()->GetPropertiesClass()->GetViewInfoClass().Get());
}

TRect TcxCustomEdit::GetWindowRegionAddon() { return ViewInfo()->ErrorBounds(); }

TcxContainerStyleValues TcxCustomEdit::InternalGetNotPublishedStyleValues() {
  return TcxContainerStyleValues{svButtonStyle, svButtonTransparency, svPopupBorderStyle, svGradientButtons,
                                 svGradient, svGradientDirection};
}

bool TcxCustomEdit::IsNativeStyle() {
  return FProperties->ClassMeta()->GetViewDataClass()->IsNativeStyle(Style()->LookAndFeel());
}

bool TcxCustomEdit::CanAutoWidth() { return ActiveProperties()->ButtonsViewStyle() == bvsButtonsAutoWidth; }

bool TcxCustomEdit::IsAutoWidth() {
  // Alignments that fill the parent's width leave nothing for auto-width to decide, so only the
  // others count.
  return CanAutoSize() && CanAutoWidth() && (Align() == alNone || Align() == alLeft || Align() == alRight);
}

bool TcxCustomEdit::IsAutoHeight() { return CanAutoSize() && CanAutoHeight(); }

void TcxCustomEdit::PopulateSizeProperties(TcxEditSizeProperties& AEditSizeProperties) {
  AEditSizeProperties = cxDefaultEditSizeProperties;
  if (IsAutoWidth() && !IsAutoHeight()) {
    AEditSizeProperties.MaxLineCount = 1;
    AEditSizeProperties.Width = 32000;
  } else {
    AEditSizeProperties.Width = Width();
  }
}

void TcxCustomEdit::InternalCanResize(Integer& NewWidth, Integer& NewHeight) {
  if (!CanAutoSize()) return;
  TcxEditSizeProperties S;
  PopulateSizeProperties(S);
  // The proposed size replaces the one filled in by PopulateSizeProperties; its line limit stays
  // in force.
  S.Height = NewHeight;
  S.Width = NewWidth;
  TOwned<TcxCustomEditViewData> D(CreateViewData());
  TcxScreenCanvas* ScreenCanvas = cxScreenCanvas();
  const TSize Size = D->GetEditSize(ScreenCanvas, EditValue(), S);
  ScreenCanvas->Dormant();
  if (IsAutoWidth()) NewWidth = Size.cx;
  // The height is taken over only where the alignment does not dictate it. An editor aligned to
  // the left or right keeps the height its parent gives it.
  if (Align() == alNone || Align() == alTop || Align() == alBottom) NewHeight = Size.cy;
}

bool TcxCustomEdit::CanResize(Integer& NewWidth, Integer& NewHeight) {
  const bool Result = inherited::CanResize(NewWidth, NewHeight);
  // Sizes that come from the stream are left as they are until loading is over.
  if (Result && !IsLoading()) InternalCanResize(NewWidth, NewHeight);
  return Result;
}

void TcxCustomEdit::RequestAlign() {
  inherited::RequestAlign();
  ShortRefreshContainer(false);
}

void TcxCustomEdit::SetEditAutoSize(bool Value) {
  if (FIsInplace || FAutoSize == Value) return;
  FAutoSize = Value;
  DoAutoSizeChanged();
  if (Value && Parent()) {
    // DoSetSize does nothing without a window, so one has to exist before the new size can be
    // worked out.
    HandleNeeded();
    SetSize();
    ShortRefreshContainer(false);
  }
}

// Remembers the edge or middle that has to stay in place when auto-size changes the width. Left 50
// and width 100 give 150 for right alignment; centred, left 10 and width 101 give 10 + 51 = 61.
// Bounds still being read would give wrong anchors, so nothing is done then.
void TcxCustomEdit::CalculateAnchors() {
  if (IsLoading() || ComponentState().Contains(csReading)) return;
  if (UseAnchorX())
    FAnchorX = ActiveProperties()->Alignment()->Horz() == taCenter ? Left() + (Width() + 1) / 2 : Left() + Width();
  if (UseAnchorY())
    FAnchorY = ActiveProperties()->Alignment()->Vert() == taVCenter ? Top() + (Height() + 1) / 2 : Top() + Height();
}

void TcxCustomEdit::CheckHandle() {
  if (!HandleAllocated() && !IsCreatingWindow() && !IsDestroying() && CanAllocateHandle(this)) HandleNeeded();
}

Integer TcxCustomEdit::GetHeight() {
  // Auto-size settles the height only once there is a window, so reading it may create one.
  CheckHandle();
  return TControl::Height();
}

// Applies the auto-size and moves the control so that its anchor stays put. For a right anchor of
// 150 and a new width of 120, the left edge becomes 30. For a centre of 61 and a width of 121, it
// becomes 61 - 60 - 1 = 0, and CalculateAnchors gets 61 again from the result.
void TcxCustomEdit::DoSetSize() {
  if (!HandleAllocated() || IsDestroying()) return;
  Integer W = Width(), H = Height();
  InternalCanResize(W, H);
  Integer L = Left(), T = Top();
  if (UseAnchors() && IsAutoWidth() && !IsAutoHeight()) {
    // After loading, the anchors from the stream are used once; from then on they follow the
    // current bounds.
    if (FIsFirstSetSize)
      FIsFirstSetSize = false;
    else
      CalculateAnchors();
    if (UseAnchorX() && FAnchorX != cxMaxInt)
      L = ActiveProperties()->Alignment()->Horz() == taCenter ? FAnchorX - W / 2 - (W % 2) : FAnchorX - W;
    if (UseAnchorY() && FAnchorY != cxMaxInt)
      T = ActiveProperties()->Alignment()->Vert() == taVCenter ? FAnchorY - H / 2 - (H % 2) : FAnchorY - H;
  }
  SetBounds(L, T, W, H);
  AdjustInnerEditPosition();
}

void TcxCustomEdit::ChangeScale(Integer M, Integer D) {
  // During loading only anchors that were really read are scaled, as the flags record. A later
  // scaling takes each known anchor: 200 scaled from 96 to 120 becomes 250.
  if (M != D && (!IsLoading() || !FAnchorScalingFlags.Empty())) {
    if (FAnchorX != cxMaxInt && (!IsLoading() || FAnchorScalingFlags.Contains(sfLeft))) FAnchorX = MulDiv(FAnchorX, M, D);
    if (FAnchorY != cxMaxInt && (!IsLoading() || FAnchorScalingFlags.Contains(sfTop))) FAnchorY = MulDiv(FAnchorY, M, D);
    FAnchorScalingFlags = {};
  }
  inherited::ChangeScale(M, D);
}

bool TcxCustomEdit::IsHeightStored() { return !CanAutoSize(); }

// The width is left out of the stream only when auto-size works it out, that is with auto-width
// and without auto-height.
bool TcxCustomEdit::IsWidthStored() { return !(CanAutoSize() && CanAutoWidth() && !CanAutoHeight()); }

void TcxCustomEdit::ReadAnchorX(TReader* Reader) {
  FAnchorX = Reader->ReadInteger();
  FAnchorScalingFlags += TScalingFlags{sfLeft};
}

void TcxCustomEdit::ReadAnchorY(TReader* Reader) {
  FAnchorY = Reader->ReadInteger();
  FAnchorScalingFlags += TScalingFlags{sfTop};
}

void TcxCustomEdit::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Nil when nothing is inherited. Otherwise a size equal to the ancestor's is not written.
  auto* Ancestor = dynamic_cast<TcxCustomEdit*>(Filer->Ancestor());
  Filer->DefineProperty(
      u"Height", [this](TReader* R) { SetHeight(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(Height()); },
      IsHeightStored() && (!Ancestor || Ancestor->Height() != Height()));
  Filer->DefineProperty(
      u"Width", [this](TReader* R) { SetWidth(R->ReadInteger()); }, [this](TWriter* W) { W->WriteInteger(Width()); },
      IsWidthStored() && (!Ancestor || Ancestor->Width() != Width()));
  // Brings the anchors in line with the current bounds before they are written below.
  if (Filer->Is<TWriter>()) CalculateAnchors();
  Filer->DefineProperty(
      u"AnchorX", [this](TReader* R) { ReadAnchorX(R); }, [this](TWriter* W) { W->WriteInteger(FAnchorX); },
      UseAnchorX());
  Filer->DefineProperty(
      u"AnchorY", [this](TReader* R) { ReadAnchorY(R); }, [this](TWriter* W) { W->WriteInteger(FAnchorY); },
      UseAnchorY());
}

// ---------------------------------------------------------------------------
// Painting and fading

bool TcxCustomEdit::IsDBEditPaintCopyDrawing() {
  if (!ControlState().Contains(csPaintCopy) || FModifiedAfterEnter || !IsDBEdit() || !Parent() ||
      Parent()->ClassName() != u"TDBCtrlPanel")
    return false;
  Variant Stored, Edited;
  ActiveProperties()->PrepareDisplayValue(FDataBinding->StoredValue(), Stored, false);
  ActiveProperties()->PrepareDisplayValue(EditValue(), Edited, false);
  return !VarEqualsExact(Stored, Edited);
}

void TcxCustomEdit::Paint() {
  if (IsDBEditPaintCopyDrawing()) {
    PaintCopyDraw();
    return;
  }
  CheckIsViewInfoCalculated();
  ViewInfo()->Paint(Canvas());
}

void TcxCustomEdit::PaintCopyDraw() {
  // Draws the stored value through a view info of its own, so the live one keeps the value being
  // edited. The mouse position of -1, -1 keeps every part from looking hot.
  Canvas()->IntersectClipRect(VisibleBounds());
  TOwned<TcxCustomEditViewInfo> V(FProperties->ClassMeta()->GetViewInfoClass().Create());
  TOwned<TcxCustomEditViewData> D(CreateViewData());
  D->EditValueToDrawValue(FDataBinding->StoredValue(), V.get());
  D->Calculate(Canvas(), GetControlRect(this), TPoint{-1, -1}, cxmbNone, {}, V.get(), false);
  V->Paint(Canvas());
  // Keeps later painting on the same canvas off the area just drawn.
  Canvas()->ExcludeClipRect(GetControlRect(this));
}

bool TcxCustomEdit::IsDoubleBufferedNeeded() {
  return inherited::IsDoubleBufferedNeeded() || (dxFader && dxFader->Contains(this));
}

bool TcxCustomEdit::FadingCanFadeBackground() { return ViewInfo()->FadingAvailable() && !FIsInplace; }

void TcxCustomEdit::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  FadingGetBackgroundImages(AFadeOutImage, AFadeInImage);
}

void TcxCustomEdit::FadingGetBackgroundImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  // Each image is drawn from a temporary view info, so the state on the screen is not touched. A
  // point outside gives the normal look and one in the middle the hot look.
  auto MakeImage = [&](const TPoint& P) {
    TOwned<TcxCustomEditViewInfo> V(FProperties->ClassMeta()->GetViewInfoClass().Create());
    CalculateViewInfo(V.get(), P, cxmbNone, {}, false);
    // Black would read as see-through in the fader's 32-bit frames.
    V->SetBackgroundColor(TdxFadingHelper::CheckColor(V->BackgroundColor()));
    V->BorderColor = TdxFadingHelper::CheckColor(V->BorderColor);
    auto* B = New<TcxBitmap32>(Width(), Height());
    DrawCustomEditBackground(B->cxCanvas(), V.get(), true);
    return B;
  };
  AFadeOutImage = MakeImage(TPoint{-1, -1});
  AFadeInImage = MakeImage(TPoint{Width() / 2, Height() / 2});
}

void TcxCustomEdit::FadingInvalidateBackground() {
  if (HandleAllocated()) InvalidateRect(GetControlRect(this), false);
}

bool TcxCustomEdit::CanFocusOnClick() { return inherited::CanFocusOnClick() && FNeedFocusOnClick; }

bool TcxCustomEdit::IsTransparentBackground() { return IsNativeBackground() || IsTransparent(); }

void TcxCustomEdit::SafeSelectionFocusInnerControl() {
  if (FInnerEdit) FInnerEdit->SafelySetFocus();
}

void TcxCustomEdit::GetTabOrderList(std::vector<TWinControl*>& List) {
  inherited::GetTabOrderList(List);
  // While an in-place editor is shown, its parent gives up its own place in the tab order.
  if (FIsInplace && Visible()) std::erase(List, Parent());
}

bool TcxCustomEdit::IsChildWindow(HWND AWnd) {
  return HandleAllocated() && (AWnd == Handle() || IsChild(Handle(), AWnd));
}

// ---------------------------------------------------------------------------
// In-place activation

void TcxCustomEdit::Activate(TcxCustomEditData*& AEditData, bool ANeedSetFocus) {
  // The caller keeps the edit data between activations. It is made on first use and handed back
  // through the reference; an editor without a data class works with nil.
  if (!AEditData && GetEditDataClass()) AEditData = GetEditDataClass().Create(this);
  FEditData = AEditData;
  // Data that is new or was cleared while inactive is initialised once, at its next activation.
  if (FEditData && FEditData->Cleared()) {
    InitializeEditData();
    FEditData->SetCleared(false);
  }
  SetVisible(true);
  SynchronizeDisplayValue();
  // Filling the display must not count as an edit, so the flags are cleared after it.
  SetModified(false);
  InplaceParams.MultiRowParent = true;
  if (HandleAllocated() && CanFocus() && ANeedSetFocus) DoSetFocusWhenActivate();
}

void TcxCustomEdit::ActivateByKey(Char Key, TcxCustomEditData*& AEditData) {
  // Holds back the inner control's own painting while it is shown, filled and given the first
  // character.
  LockInnerEditRepainting();
  TFinally Unlock([&] { UnlockInnerEditRepainting(); });
  Activate(AEditData, true);
  if (SendActivationKey(Key)) {
    // A mark left by an earlier Escape would make KeyPress swallow this first character.
    FIsKeyPressHandled = false;
    if (HandleAllocated()) SendMessageW(Handle(), WM_CHAR, WPARAM(Key), 0);
  }
}

void TcxCustomEdit::ActivateByMouse(TShiftState Shift, Integer X, Integer Y, TcxCustomEditData*& AEditData) {
  Activate(AEditData, FNeedFocusOnClick);
  // The coordinates come in relative to the parent and are turned into the editor's own.
  const TPoint P{X - Left(), Y - Top()};
  if (HandleAllocated()) {
    if (Shift.Contains(ssLeft)) {
      // The move comes first so that the part under the mouse is known when the press arrives.
      SendMouseEvent(this, WM_MOUSEMOVE, {}, P);
      SendMouseEvent(this, WM_LBUTTONDOWN, Shift, P);
      // The key state is not negative when the button is up. The release then came before the
      // editor had the capture and will not arrive, so the capture is given back.
      if (GetCapture() == Handle() && GetKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
    } else {
      SendMouseEvent(this, WM_LBUTTONUP, Shift, P);
    }
  }
  FDblClickTimer->SetEnabled(true);
}

bool TcxCustomEdit::Deactivate() {
  FDblClickTimer->SetEnabled(false);
  // The value is now stored on behalf of the host, without asking DoEditing.
  FIsUserAction = false;
  const bool Result = InternalValidateEdit(false);
  if (Result) {
    SynchronizeDisplayValue();
    FIsEditValidated = true;
  }
  return Result;
}

void TcxCustomEdit::DoClearEditData(TcxCustomEditData* AEditData) {
  // Only the data in use can be initialised now; other data waits for its own activation.
  if (AEditData != FEditData || !FEditData) return;
  InitializeEditData();
  FEditData->SetCleared(false);
}

// Messages go to the control's default procedure while the lock holds, past its own handling.
void TcxCustomEdit::LockedInnerEditWindowProc(TMessage& Message) {
  if (FWindowProcObject) FWindowProcObject->DefaultProc(Message);
}

void TcxCustomEdit::LockInnerEditRepainting() {
  // A second lock while one is in place does nothing.
  if (!FInnerEdit || FWindowProcObject || !cxWindowProcController()) return;
  FWindowProcObject = cxWindowProcController()->Add(FInnerEdit->GetControl(),
                                                    TWndMethod(this, &TcxCustomEdit::LockedInnerEditWindowProc));
}

void TcxCustomEdit::UnlockInnerEditRepainting() {
  if (FWindowProcObject && cxWindowProcController()) cxWindowProcController()->Remove(FWindowProcObject);
}

void TcxCustomEdit::Published(TPropertyTable& P) {
  using T = TcxCustomEdit;
  P.Property(u"PropertiesEvents", &T::PropertiesEvents, &T::PropertiesEvents);
  P.Property(u"RepositoryItem", &T::RepositoryItem, &T::SetRepositoryItem);
  P.Property(u"OnFocusChanged", &T::OnFocusChanged, &T::OnFocusChanged);
}

// ---------------------------------------------------------------------------
// Data binding

TcxCustomEditDefaultValuesProviderClass TcxEditDataBinding::TMeta::GetDefaultValuesProviderClass() const {
  return ClassOf<TcxCustomEditDefaultValuesProvider>();
}

void TcxEditDataBinding::Create(TcxCustomEdit* AEdit) {
  inherited::Create();
  FEdit = AEdit;
  FIDefaultValuesProvider =
      ClassMeta()->GetDefaultValuesProviderClass().Create(static_cast<TPersistent*>(nullptr));
}

void TcxEditDataBinding::Destroy() {
  FreeAndNil(FIDefaultValuesProvider);
  inherited::Destroy();
}

TPersistent* TcxEditDataBinding::GetOwner() { return FEdit; }

// Shared properties would pass the notice on to other editors using the same item. The update is
// therefore closed without one, and only this editor is refreshed.
void TcxEditDataBinding::DefaultValuesChanged() {
  if (!FEdit->RepositoryItem()) {
    FEdit->ActiveProperties()->DefaultValuesChanged();
    return;
  }
  TcxCustomEditProperties* P = FEdit->ActiveProperties();
  P->BeginUpdate();
  {
    TFinally End([&] { P->EndUpdate(false); });
    P->DefaultValuesChanged();
  }
  FEdit->PropertiesChanged(static_cast<TObject*>(P));
}

Variant TcxEditDataBinding::GetDisplayValue() { return Variant(FEdit->GetDisplayValue()); }
bool TcxEditDataBinding::GetIsDataAvailable() { return FIDefaultValuesProvider->IsDataAvailable(); }
// The base binding has no data source behind it. The editor stores its own value, so being edited
// and being modified both mean modified since entry.
bool TcxEditDataBinding::GetEditing() { return FEdit->ModifiedAfterEnter(); }
bool TcxEditDataBinding::GetModified() { return FEdit->ModifiedAfterEnter(); }
Variant TcxEditDataBinding::GetStoredValue() { return FEdit->EditValue(); }
void TcxEditDataBinding::Reset() { FEdit->ResetEditValue(); }
void TcxEditDataBinding::SetDisplayValue(const Variant& Value) { FEdit->SetInternalDisplayValue(Value); }

bool TcxEditDataBinding::SetEditMode() {
  // With no data source to ask, entering edit mode succeeds at once and just marks the editor.
  FEdit->SetModifiedAfterEnter(true);
  return true;
}

bool TcxEditDataBinding::CanCheckEditorValue() { return FEdit->IsDesigning() || !FEdit->ModifiedAfterEnter(); }

void TcxEditDataBinding::SetModified() {
  // Without the focus the mark is not set, so a change made by the program does not look like the
  // user's.
  if (FEdit->Focused()) FEdit->SetModifiedAfterEnter(true);
}

void TcxEditDataBinding::UpdateDisplayValue() { FEdit->SynchronizeDisplayValue(); }

// ---------------------------------------------------------------------------
// In-place edit list

void TcxInplaceEditList::Create(TComponent* AEditorOwner) {
  inherited::Create();
  FEditorOwner = AEditorOwner;
  if (!FInplaceEditLists) FInplaceEditLists = new std::vector<TcxInplaceEditList*>();
  FInplaceEditLists->push_back(this);
}

void TcxInplaceEditList::Destroy() {
  while (!FItems.empty()) RemoveItem(0);
  if (FInplaceEditLists) {
    std::erase(*FInplaceEditLists, this);
    if (FInplaceEditLists->empty()) {
      delete FInplaceEditLists;
      FInplaceEditLists = nullptr;
    }
  }
  inherited::Destroy();
}

// Looks for the editor already tied to these properties. With AByClass, a free editor of exactly
// the right class is taken instead and tied to them, so this search can change the list. -1 means
// that neither was found.
Integer TcxInplaceEditList::FindItem(TcxCustomEditProperties* AProperties, bool AByClass) {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].Properties == AProperties) return Integer(I);
  if (!AByClass) return -1;
  const TClass EditClass = AProperties->ClassMeta()->GetContainerClass();
  for (size_t I = 0; I < FItems.size(); ++I)
    if (!FItems[I].Properties && FItems[I].Edit->ClassType() == EditClass) {
      FItems[I].Properties = AProperties;
      return Integer(I);
    }
  return -1;
}

Integer TcxInplaceEditList::FindItem(TcxCustomEditPropertiesClass APropertiesClass) {
  // Finds a free editor without claiming it; two calls in a row return the same one.
  const TClass EditClass = APropertiesClass->GetContainerClass();
  for (size_t I = 0; I < FItems.size(); ++I)
    if (!FItems[I].Properties && FItems[I].Edit->ClassType() == EditClass) return Integer(I);
  return -1;
}

TcxCustomEdit* TcxInplaceEditList::GetEdit(TcxCustomEditProperties* AProperties) {
  TcxCustomEdit* Edit;
  const Integer I = FindItem(AProperties, true);
  if (I != -1) {
    Edit = FItems[size_t(I)].Edit;
  } else {
    Edit = AProperties->ClassMeta()->GetContainerClass().Create(FEditorOwner, true);
    // Stays hidden until Activate shows it.
    Edit->SetVisible(false);
    FItems.push_back({Edit, AProperties});
  }
  // Copying the properties into a reused editor can change its value. Such events are dropped, as
  // the user did nothing.
  const TcxScopedLock ChangeEventsLock(Edit, &TcxCustomEdit::LockChangeEvents, false);
  Edit->Properties()->Assign(AProperties);
  return Edit;
}

TcxCustomEdit* TcxInplaceEditList::GetEdit(TcxCustomEditPropertiesClass APropertiesClass) {
  const Integer I = FindItem(APropertiesClass);
  if (I != -1) return FItems[size_t(I)].Edit;
  TcxCustomEdit* Edit = APropertiesClass->GetContainerClass().Create(FEditorOwner, true);
  Edit->SetVisible(false);
  // Entered without properties, so the editor counts as free and a later GetEdit for properties of
  // its class can take it over.
  FItems.push_back({Edit, nullptr});
  return Edit;
}

TcxCustomEdit* TcxInplaceEditList::FindEdit(TcxCustomEditProperties* AProperties) {
  const Integer I = FindItem(AProperties, false);
  return I == -1 ? nullptr : FItems[size_t(I)].Edit;
}

TcxCustomEdit* TcxInplaceEditList::FindEdit(TcxCustomEditPropertiesClass APropertiesClass) {
  const Integer I = FindItem(APropertiesClass);
  return I == -1 ? nullptr : FItems[size_t(I)].Edit;
}

void TcxInplaceEditList::RemoveItem(Integer AIndex) {
  TcxCustomEdit* Edit = FItems[size_t(AIndex)].Edit;
  // The entry goes first, so that nothing called while the editor is freed can find it in the
  // list.
  FItems.erase(FItems.begin() + AIndex);
  Edit->SetParent(nullptr);
  Edit->Free();
}

void TcxInplaceEditList::RemoveItem(TcxCustomEditProperties* AProperties) {
  const Integer I = FindItem(AProperties, false);
  if (I != -1) RemoveItem(I);
}

void TcxInplaceEditList::RemoveItem(TcxCustomEditPropertiesClass APropertiesClass) {
  const TClass EditClass = APropertiesClass->GetContainerClass();
  // Runs backwards because each removal moves the later entries down by one. Editors tied to
  // properties are left alone.
  for (Integer I = Count() - 1; I >= 0; --I)
    if (!FItems[size_t(I)].Properties && FItems[size_t(I)].Edit->ClassType() == EditClass) RemoveItem(I);
}

void TcxInplaceEditList::DisconnectProperties(TcxCustomEditProperties* AProperties) {
  // The editor stays in the list as a free one, ready for other properties of its class.
  for (auto& Item : FItems)
    if (Item.Properties == AProperties) Item.Properties = nullptr;
}

// ---------------------------------------------------------------------------
// Edit data

void TcxCustomEditData::Create(TcxCustomEdit* AEdit) {
  inherited::Create();
  FEdit = AEdit;
  // Reports the end of the editor, so that FEdit does not outlive it: the data may exist longer
  // than the editor it was made for.
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TcxCustomEditData::FreeNotification);
  if (AEdit) FFreeNotificator->AddSender(AEdit);
  Clear();
}

void TcxCustomEditData::Destroy() {
  FreeAndNil(FFreeNotificator);
  inherited::Destroy();
}

// Data in use by the editor is initialised again at once, and the flag is lowered there. Other
// data keeps the flag until Activate sees it.
void TcxCustomEditData::Clear() {
  FCleared = true;
  if (FEdit) FEdit->DoClearEditData(this);
}

void TcxCustomEditData::FreeNotification(TComponent* Sender) {
  if (Sender == FEdit) FEdit = nullptr;
}

// ---------------------------------------------------------------------------
// Free routines

namespace {
// Builds the key and button flags that mouse messages carry; Alt has no flag among them and is
// ignored.
WPARAM ShiftToKeyFlags(TShiftState S) {
  WPARAM W = 0;
  if (S.Contains(ssShift)) W |= MK_SHIFT;
  if (S.Contains(ssCtrl)) W |= MK_CONTROL;
  if (S.Contains(ssLeft)) W |= MK_LBUTTON;
  if (S.Contains(ssRight)) W |= MK_RBUTTON;
  if (S.Contains(ssMiddle)) W |= MK_MBUTTON;
  return W;
}
}  // namespace

TShiftState ButtonToShift(TMouseButton AButton) {
  return AButton == mbLeft ? TShiftState{ssLeft} : AButton == mbRight ? TShiftState{ssRight} : TShiftState{ssMiddle};
}

void SendMouseEvent(TWinControl* AReceiver, Cardinal AMessage, TShiftState AShift, const TPoint& APoint) {
  // The message is handled before the call returns. The casts keep the low 16 bits, so a
  // coordinate of -1 travels as 65535 and is read back as -1 by a receiver that takes it as
  // signed.
  SendMessageW(AReceiver->Handle(), AMessage, ShiftToKeyFlags(AShift), MAKELPARAM(Word(APoint.X), Word(APoint.Y)));
}

// The shift state is accepted but not sent; the receiver sees the real state of the keyboard.
void SendKeyEvent(TWinControl* AReceiver, Cardinal AMessage, Word AKey, TShiftState) {
  SendMessageW(AReceiver->Handle(), AMessage, WPARAM(AKey), 0);
}

void SendKeyDown(TWinControl* AReceiver, Word AKey, TShiftState AShift) {
  SendKeyEvent(AReceiver, WM_KEYDOWN, AKey, AShift);
}

void SendKeyPress(TWinControl* AReceiver, Char AKey) { SendKeyEvent(AReceiver, WM_CHAR, Word(AKey), {}); }

void UniteRegions(TcxRegion* ADestRgn, TcxRegion* ASrcRgn) { ADestRgn->Combine(ASrcRgn, roAdd, false); }

// An in-place editor follows its style. A stand-alone one is judged by the look of its first
// visible button, with the standard look when it has none or its style is not listed.
TcxLookAndFeelKind GetEditPopupWindowControlsLookAndFeelKind(TcxCustomEdit* AEdit) {
  if (AEdit->IsInplace()) return AEdit->Style()->LookAndFeel()->Kind();
  TcxCustomEditViewInfo* V = AEdit->ViewInfo();
  if (V->ButtonsInfo.empty()) return lfStandard;
  switch (V->ButtonsInfo[0]->Data.Style) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat:
      return lfFlat;
    case btsUltraFlat:
      return lfUltraFlat;
    case btsOffice11:
      return lfOffice11;
    default:
      return lfStandard;
  }
}

// ---------------------------------------------------------------------------
// The edit unit

namespace {
// A bitmap of the program's resources; an empty bitmap when the program
// lacks it (no validation icon is then shown).
TBitmap* LoadIcon(const char16_t* AName) {
  auto* B = New<TBitmap>();
  try {
    B->LoadFromResourceName(NativeUInt(GetModuleHandleW(nullptr)), String(AName));
  } catch (const Exception&) {
  }
  return B;
}

TcxEditStyleController* FDefaultEditStyleController = nullptr;

void cxEditInitialization() {
  cxEditPaintUtilsInitialize();
  cxEditPropertiesRegistryInitialize();
  // A program without this cursor in its resources keeps running, and the entry is then not
  // replaced.
  if (Screen)
    if (HCURSOR C = LoadCursorW(GetModuleHandleW(nullptr), L"CXEDIT_MOUSEWHEEL")) Screen->SetCursors(crcxEditMouseWheel, C);
  FErrorIcon = LoadIcon(u"CXEDIT_GLYPH_ERROR");
  FWarningIcon = LoadIcon(u"CXEDIT_GLYPH_WARNING");
  FInfoIcon = LoadIcon(u"CXEDIT_GLYPH_INFO");
  FDefaultEditStyleController = New<TcxEditStyleController>(nullptr);
  // Containers without a controller of their own take their style from this one, so it has to
  // exist before the first editor is made.
  cxContainerDefaultStyleController = FDefaultEditStyleController;
  RegisterClasses({TcxEditRepository::StaticClass(), TcxEditStyleController::StaticClass()});
}

void cxEditFinalization() {
  // Cleared only if it still points to the controller freed on the next line; another one set in
  // the meantime is left in place.
  if (cxContainerDefaultStyleController == FDefaultEditStyleController) cxContainerDefaultStyleController = nullptr;
  FreeAndNil(FDefaultEditStyleController);
  FreeAndNil(FErrorIcon);
  FreeAndNil(FWarningIcon);
  FreeAndNil(FInfoIcon);
  cxEditPropertiesRegistryFinalize();
  cxEditFreeHintWindow();
  cxEditPaintUtilsFinalize();
}
}  // namespace

TcxEditStyleController* DefaultEditStyleController() { return FDefaultEditStyleController; }

const TdxModule cxEditModule = {u"cxEdit", &cxEditInitialization, &cxEditFinalization};
