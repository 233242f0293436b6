/*
 * Keeps the kind, native-style and skin settings in a tree of look-and-feel objects, where a value
 * not assigned on an object comes from its master and, at the top, from the shared root. A change
 * refreshes the cached state and painter and is then passed to the listeners, among them dependent
 * look-and-feel objects that do the same. The controller component is a front for the root. A
 * reference-counted hidden window feeds system colour changes into the same path.
 * LookAndFeelsInitialization must create the root before other objects can follow it.
 */
#include "cxLookAndFeels.h"

#include "cxControls.h"

#include "dxOffice11.h"

#include "Forms.h"

// Code can switch this directly, without telling the look-and-feel objects. They notice at the
// next call of Changed, which compares it with the value cached in their state.
bool cxUseSkins = cxDefaultUseSkins;
bool cxIsTouchModeEnabled = cxDefaultIsTouchModeEnabled;
// Number of controllers in the root's listener list; when it falls back to zero the root is reset.
Integer FLookAndFeelControllerCount = 0;
TcxClassSupportsSkinProc ClassSupportsSkinProc = nullptr;

namespace {
TcxLookAndFeel* FRootLookAndFeel = nullptr;
TcxSystemPaletteChangedListener* FSystemPaletteChangedListener = nullptr;
// The listener exists exactly while this count is above zero.
Integer FSystemPaletteChangedListenerRefCount = 0;

// Asks the listener interface for the object behind it; a null object or a foreign class counts as
// no controller.
bool IsControllerListener(TObject* AListener) {
  auto* L = dynamic_cast<IcxLookAndFeelNotificationListener*>(AListener);
  TObject* O = L ? L->GetObject() : nullptr;
  return O && O->Is<TcxLookAndFeelController>();
}

// Calls AProc for each item of a snapshot of AList, walked backwards, that is
// still in the list when its turn comes.
template <class F>
void ForEachStillListedBackwards(TList* AList, F AProc) {
  // The stored pointers are only compared until IndexOf confirms them, so an entry freed by an
  // earlier callback is not touched.
  std::vector<void*> Snapshot(AList->List(), AList->List() + AList->Count());
  for (auto I = Snapshot.rbegin(); I != Snapshot.rend(); ++I)
    if (AList->IndexOf(*I) >= 0) AProc(static_cast<TcxSystemPaletteChangedNotifier*>(*I));
}
}  // namespace

TcxLookAndFeel* RootLookAndFeel() { return FRootLookAndFeel; }

// ---------------------------------------------------------------------------
// System colour changes
void AddRefSystemPaletteChangedListener() {
  // The count rises only after the creation has succeeded, so a failure leaves it at zero and the
  // next call tries again.
  if (FSystemPaletteChangedListenerRefCount == 0) FSystemPaletteChangedListener = New<TcxSystemPaletteChangedListener>();
  ++FSystemPaletteChangedListenerRefCount;
}

void ReleaseRefSystemPaletteChangedListener() {
  if (FSystemPaletteChangedListenerRefCount <= 0) return;
  if (--FSystemPaletteChangedListenerRefCount == 0) FreeAndNil(FSystemPaletteChangedListener);
}

TcxSystemPaletteChangedListener* cxSystemPaletteChangedListener() { return FSystemPaletteChangedListener; }

void TcxSystemPaletteChangedListener::Create() {
  inherited::Create();
  // The lists are made before the window, because DoChange walks them as soon as the window gets a
  // message.
  FNotifierList = New<TList>();
  FPrimaryNotifierList = New<TList>();
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TcxSystemPaletteChangedListener::WndProc));
  CreateOffice11Colors();
  FOffice11ColorsCreated = true;
}

void TcxSystemPaletteChangedListener::Destroy() {
  if (FOffice11ColorsCreated) ReleaseOffice11Colors();
  // The window goes before the lists, so no message can arrive when they are gone.
  if (FWindowHandle) DeallocateHWnd(FWindowHandle);
  FreeAndNil(FPrimaryNotifierList);
  FreeAndNil(FNotifierList);
  inherited::Destroy();
}

void TcxSystemPaletteChangedListener::AddNotifier(TcxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary) {
  (AIsPrimary ? FPrimaryNotifierList : FNotifierList)->Add(ANotifier);
}

void TcxSystemPaletteChangedListener::RemoveNotifier(TcxSystemPaletteChangedNotifier* ANotifier, bool AIsPrimary) {
  (AIsPrimary ? FPrimaryNotifierList : FNotifierList)->Remove(ANotifier);
}

// The shared colours are refreshed first, so that notifiers read the new ones. Primary notifiers
// all run before the others; look-and-feel objects register as non-primary.
void TcxSystemPaletteChangedListener::DoChange() {
  RefreshOffice11Colors();
  // A notifier may free others, or itself, while the lists are walked.
  ForEachStillListedBackwards(FPrimaryNotifierList, [](TcxSystemPaletteChangedNotifier* N) { N->DoChanged(); });
  ForEachStillListedBackwards(FNotifierList, [](TcxSystemPaletteChangedNotifier* N) { N->DoChanged(); });
}

void TcxSystemPaletteChangedListener::WndProc(TMessage& Msg) {
  // The window is read before the notifiers run: the last of them may free
  // this listener, which our own reference below keeps from happening early.
  HWND Wnd = FWindowHandle;
  auto PassOn = [&] { Msg.Result = DefWindowProcW(Wnd, Msg.Msg, Msg.WParam, Msg.LParam); };
  if (Msg.Msg != WM_SYSCOLORCHANGE) return PassOn();
  // Keeps this listener alive when a notifier drops the last other reference during DoChange.
  AddRefSystemPaletteChangedListener();
  try {
    DoChange();
  } catch (...) {
    PassOn();
    ReleaseRefSystemPaletteChangedListener();
    throw;
  }
  // The default handling comes before the release, because the release may destroy this object
  // together with its window.
  PassOn();
  ReleaseRefSystemPaletteChangedListener();
}

void TcxSystemPaletteChangedNotifier::Create(bool AIsPrimary) {
  inherited::Create();
  FIsPrimary = AIsPrimary;
  // This may create the listener, so it has to come before the registration with it.
  AddRefSystemPaletteChangedListener();
  FSystemPaletteChangedListener->AddNotifier(this, FIsPrimary);
}

void TcxSystemPaletteChangedNotifier::Destroy() {
  if (FSystemPaletteChangedListener) {
    // Unregisters while the listener surely still exists; the release that follows may free it.
    FSystemPaletteChangedListener->RemoveNotifier(this, FIsPrimary);
    ReleaseRefSystemPaletteChangedListener();
  }
  inherited::Destroy();
}

void TcxSystemPaletteChangedNotifier::DoChanged() {
  if (OnSystemPaletteChanged) OnSystemPaletteChanged(this);
}

// ---------------------------------------------------------------------------
// Look and feel
void TcxLookAndFeel::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  FData = TcxLookAndFeelData{};
  FCurrentState = FData;
  FSystemPaletteChangedNotifier = New<TcxSystemPaletteChangedNotifier>(false);
  FSystemPaletteChangedNotifier->OnSystemPaletteChanged =
      TNotifyEvent(this, &TcxLookAndFeel::SystemPaletteChangedHandler);
  // Without a root there is nobody to follow. That is the case when the root itself is being
  // created; LookAndFeelsInitialization then computes its state.
  if (FRootLookAndFeel) {
    FRootLookAndFeel->AddChangeListener(this);
    InitializeCurrentState();
  }
  // Has to follow InitializeCurrentState, since the choice of painter reads the native-style flag
  // and the skin painter set there.
  InitializePainter();
}

void TcxLookAndFeel::Destroy() {
  // Goes first, so that no colour change reaches a half-destroyed object.
  FreeAndNil(FSystemPaletteChangedNotifier);
  // The listeners are told while this object is still whole. It also sets FIsDestruction, which
  // makes their calls to RemoveChangeListener return early and leave the list alone.
  DoMasterLookAndFeelDestroying();
  FChangeListenerList.clear();
  if (TcxLookAndFeel* Master = GetMasterLookAndFeel()) Master->RemoveChangeListener(this);
  FMasterLookAndFeel = nullptr;
  if (FIsRootLookAndFeel && FRootLookAndFeel == this) FRootLookAndFeel = nullptr;
  inherited::Destroy();
}

void TcxLookAndFeel::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxLookAndFeel*>(Source);
  if (!S) return inherited::Assign(Source);
  if (S == this) return;
  // Must come before the values change: CheckStateChanges compares the new values with this
  // snapshot to find out what to report.
  SaveState();
  FData = S->FData;
  FAssignedValues = S->FAssignedValues;
  if (!FIsRootLookAndFeel) {
    // If the source follows this object, taking over its master would make this object its own
    // master, so it follows the root instead.
    TcxLookAndFeel* NewMaster = S->FMasterLookAndFeel == this ? nullptr : S->FMasterLookAndFeel;
    TcxLookAndFeel* OldCurrent = GetMasterLookAndFeel();
    FMasterLookAndFeel = NewMaster;
    TcxLookAndFeel* NewCurrent = GetMasterLookAndFeel();
    // The effective masters are compared, not the fields: a null field and the root itself mean
    // the same, and then the registration stays as it is.
    if (NewCurrent != OldCurrent) {
      if (OldCurrent) OldCurrent->RemoveChangeListener(this);
      if (NewCurrent) NewCurrent->AddChangeListener(this);
    }
  }
  CheckStateChanges();
}

void TcxLookAndFeel::BeginUpdate() { ++FUpdateLockCount; }

void TcxLookAndFeel::EndUpdate() {
  // A surplus call is ignored, so the count cannot fall below zero.
  if (FUpdateLockCount == 0) return;
  if (--FUpdateLockCount == 0) {
    // The collected values are taken out before they are reported, so an update started by a
    // listener begins with an empty set. SetKind and SetSkinName inside one update lead to a
    // single notification with both values.
    TcxLookAndFeelValues Values = FChangedValues;
    FChangedValues = {};
    Changed(Values);
  }
}

void TcxLookAndFeel::Refresh() { Changed(LookAndFeelValueAll); }

// With nothing assigned, the values fall back to the master's or, for the root, to the built-in
// defaults. The root also puts back the global switches.
void TcxLookAndFeel::Reset() {
  SetAssignedValues({});
  if (FIsRootLookAndFeel) {
    dxSkinsUseImageSet = imsDefault;
    cxUseSkins = cxDefaultUseSkins;
    cxIsTouchModeEnabled = cxDefaultIsTouchModeEnabled;
  }
}

// Native is a flag of its own and not a kind, so the kind is set only for other styles and
// survives a switch to native.
void TcxLookAndFeel::SetStyle(TcxLookAndFeelStyle Value) {
  SetNativeStyle(Value == lfsNative);
  if (!NativeStyle()) SetKind(cxLookAndFeelKindMap[Value]);
}

bool TcxLookAndFeel::IsListening(TObject* AListener) const {
  return std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AListener) != FChangeListenerList.end();
}

// Objects without the listener interface and repeated entries are ignored. Controllers are
// accepted by the root alone, which keeps the controller count in step with its list.
void TcxLookAndFeel::AddChangeListener(TObject* AListener) {
  if (!AListener || !dynamic_cast<IcxLookAndFeelNotificationListener*>(AListener)) return;
  bool IsController = IsControllerListener(AListener);
  if (IsController && !FIsRootLookAndFeel) return;
  if (IsListening(AListener)) return;
  FChangeListenerList.push_back(AListener);
  if (IsController) ++FLookAndFeelControllerCount;
}

void TcxLookAndFeel::RemoveChangeListener(TObject* AListener) {
  auto I = std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AListener);
  // During destruction the list stays untouched, as DoMasterLookAndFeelDestroying has already told
  // its members and Destroy clears it.
  if (I == FChangeListenerList.end() || FIsDestruction) return;
  FChangeListenerList.erase(I);
  // The settings belong to the controllers; once the last one leaves, the root returns to its
  // defaults.
  if (FIsRootLookAndFeel && IsControllerListener(AListener) && --FLookAndFeelControllerCount == 0) Reset();
}

TcxCustomLookAndFeelPainter* TcxLookAndFeel::GetAvailablePainter(TdxThemedObjectType ANeededThemedObjectType) {
  return GetAvailablePainter(TdxThemedObjectTypes{ANeededThemedObjectType});
}

// The native painter wins if the system can draw all the requested types, then a skin, then the
// painter of the active style. Null is returned when there is no painters manager.
TcxCustomLookAndFeelPainter* TcxLookAndFeel::GetAvailablePainter(TdxThemedObjectTypes ANeededThemedObjectTypes) {
  if (!cxLookAndFeelPaintersManager) return nullptr;
  if (NativeStyle() && AreVisualStylesAvailable(ANeededThemedObjectTypes))
    return cxLookAndFeelPaintersManager->GetPainter(lfsNative);
  if (FSkinPainter) return FSkinPainter;
  return cxLookAndFeelPaintersManager->GetPainter(GetActiveStyle());
}

void TcxLookAndFeel::MasterLookAndFeelChanged(TcxLookAndFeel* /*Sender*/, TcxLookAndFeelValues AChangedValues) {
  // Values assigned here hide the master's, so their changes are dropped. If the master reports
  // kind and skin and the kind is assigned here, only the skin is passed on.
  Changed(AChangedValues - FAssignedValues);
}

void TcxLookAndFeel::MasterLookAndFeelDestroying(TcxLookAndFeel* Sender) {
  // The root going away leaves nothing to move to: the resolved values stay.
  if (Sender == FRootLookAndFeel && !FMasterLookAndFeel) return;
  // Falls back to the root, which GetMasterLookAndFeel returns for a null master.
  SetMasterLookAndFeel(nullptr);
}

void TcxLookAndFeel::MasterLookAndFeelBeginChange() {
  if (OnMasterBeginChange) OnMasterBeginChange(this);
}

void TcxLookAndFeel::MasterLookAndFeelEndChange() {
  if (OnMasterEndChange) OnMasterEndChange(this);
}

void TcxLookAndFeel::PaintersChanged() {
  if (!FIsDestruction) {
    TcxCustomLookAndFeelPainter* PrevPainter = FPainter;
    TcxCustomLookAndFeelPainter* PrevSkinPainter = FSkinPainter;
    InitializeCurrentState();
    InitializePainter();
    // Listeners hear of it only if another painter was chosen; the walk below happens in either
    // case, because dependents may be affected on their own.
    if (FPainter != PrevPainter || FSkinPainter != PrevSkinPainter) NotifyChanged(LookAndFeelValueAll);
  }
  std::vector<TObject*> Snapshot = FChangeListenerList;
  for (TObject* L : Snapshot)
    if (IsListening(L))
      if (auto* LookAndFeel = dynamic_cast<TcxLookAndFeel*>(L)) LookAndFeel->PaintersChanged();
}

void TcxLookAndFeel::SetAssignedValues(TcxLookAndFeelValues Value) {
  if (Value == FAssignedValues) return;
  SaveState();
  FAssignedValues = Value;
  CheckStateChanges();
}

// Marks the value as assigned even when it equals the inherited one. Nothing is reported then, but
// later changes of the master's kind no longer show here. The native-style and skin setters work
// alike.
void TcxLookAndFeel::SetKind(TcxLookAndFeelKind Value) {
  TcxLookAndFeelKind Prev = Kind();
  FAssignedValues += lfvKind;
  FData.Kind = Value;
  if (Value != Prev) Changed({lfvKind});
}

void TcxLookAndFeel::SetNativeStyle(bool Value) {
  bool Prev = NativeStyle();
  FAssignedValues += lfvNativeStyle;
  FData.NativeStyle = Value;
  if (Value != Prev) Changed({lfvNativeStyle});
}

void TcxLookAndFeel::SetSkinName(const String& Value) {
  String Prev = SkinName();
  FAssignedValues += lfvSkinName;
  FData.SkinName = Value;
  if (Value != Prev) Changed({lfvSkinName});
}

void TcxLookAndFeel::SetMasterLookAndFeel(TcxLookAndFeel* Value) {
  if (FIsRootLookAndFeel || Value == this || Value == GetMasterLookAndFeel()) return;
  // A master below this object would make the chain a ring.
  for (TcxLookAndFeel* M = Value; M; M = M->FMasterLookAndFeel)
    if (M == this) return;
  SaveState();
  // The old master is looked up before the field changes and the new one after it, since
  // GetMasterLookAndFeel reads that field.
  if (TcxLookAndFeel* Master = GetMasterLookAndFeel()) Master->RemoveChangeListener(this);
  FMasterLookAndFeel = Value;
  if (TcxLookAndFeel* Master = GetMasterLookAndFeel()) Master->AddChangeListener(this);
  CheckStateChanges();
}

// The root has no master, which ends the chain; other objects without one of their own follow the
// root.
TcxLookAndFeel* TcxLookAndFeel::GetMasterLookAndFeel() const {
  if (FIsRootLookAndFeel) return nullptr;
  return FMasterLookAndFeel ? FMasterLookAndFeel : FRootLookAndFeel;
}

TcxCustomLookAndFeelPainter* TcxLookAndFeel::GetSkinPainter(const String& ASkinName) {
  if (!cxUseSkins || ASkinName.empty() || !cxLookAndFeelPaintersManager) return nullptr;
  return cxLookAndFeelPaintersManager->GetPainter(ASkinName);
}

// Resolves the values anew from this object and its master. The native style turns the skin
// painter off, and the UseSkins copy lets Changed detect a later switch.
void TcxLookAndFeel::InitializeCurrentState() {
  FCurrentState.Kind = InternalGetKind();
  FCurrentState.NativeStyle = InternalGetNativeStyle();
  FCurrentState.SkinName = InternalGetSkinName();
  FCurrentState.UseSkins = cxUseSkins;
  FSkinPainter = FCurrentState.NativeStyle ? nullptr : InternalGetSkinPainter();
}

void TcxLookAndFeel::InitializePainter() { FPainter = GetAvailablePainter(TdxThemedObjectTypes{}); }

TcxLookAndFeelKind TcxLookAndFeel::InternalGetKind() {
  return FAssignedValues.Contains(lfvKind) ? FData.Kind : GetDefaultKind();
}

bool TcxLookAndFeel::InternalGetNativeStyle() {
  return FAssignedValues.Contains(lfvNativeStyle) ? FData.NativeStyle : GetDefaultNativeStyle();
}

String TcxLookAndFeel::InternalGetSkinName() {
  return FAssignedValues.Contains(lfvSkinName) ? FData.SkinName : GetDefaultSkinName();
}

// An inherited skin is looked up through the master's name, so the empty result for switched-off
// skins applies in both cases.
TcxCustomLookAndFeelPainter* TcxLookAndFeel::InternalGetSkinPainter() {
  return FAssignedValues.Contains(lfvSkinName) ? GetSkinPainter(FData.SkinName) : GetDefaultSkinPainter();
}

// Reported as a native-style change although the flag is the same, because Changed would drop an
// empty set.
void TcxLookAndFeel::SystemPaletteChanged() { Changed({lfvNativeStyle}); }

void TcxLookAndFeel::SystemPaletteChangedHandler(TObject* /*Sender*/) { SystemPaletteChanged(); }

TcxLookAndFeelKind TcxLookAndFeel::GetDefaultKind() {
  TcxLookAndFeel* Master = GetMasterLookAndFeel();
  return Master ? Master->Kind() : cxDefaultLookAndFeelKind;
}

bool TcxLookAndFeel::GetDefaultNativeStyle() {
  TcxLookAndFeel* Master = GetMasterLookAndFeel();
  return Master ? Master->NativeStyle() : cxDefaultLookAndFeelNativeStyle;
}

String TcxLookAndFeel::GetDefaultSkinName() {
  TcxLookAndFeel* Master = GetMasterLookAndFeel();
  return Master ? Master->SkinName() : cxDefaultLookAndFeelSkinName;
}

TcxCustomLookAndFeelPainter* TcxLookAndFeel::GetDefaultSkinPainter() {
  TcxLookAndFeel* Master = GetMasterLookAndFeel();
  return Master ? Master->GetSkinPainter(Master->SkinName()) : nullptr;
}

// Follows the order of GetAvailablePainter, so style and painter agree.
TcxLookAndFeelStyle TcxLookAndFeel::GetActiveStyle() {
  if (NativeStyle() && AreVisualStylesAvailable(TdxThemedObjectTypes{})) return lfsNative;
  if (FSkinPainter) return lfsSkin;
  return cxLookAndFeelStyleMap[Kind()];
}

void TcxLookAndFeel::Changed(TcxLookAndFeelValues AChangedValues) {
  if (FIsDestruction) return;
  // A switch of the global skin flag counts as a skin change, even if the caller reported nothing.
  if (FCurrentState.UseSkins != cxUseSkins) AChangedValues += lfvSkinName;
  if (AChangedValues.Empty()) return;
  // State and painter are refreshed before the listeners run, as dependents read this object's
  // values. This also happens during an update; only the notification waits.
  InitializeCurrentState();
  InitializePainter();
  NotifyChanged(AChangedValues);
}

void TcxLookAndFeel::NotifyChanged(TcxLookAndFeelValues AChangedValues) {
  if (FUpdateLockCount != 0) {
    FChangedValues += AChangedValues;
    return;
  }
  // Dependents are brought up to date before this object's own event handler runs.
  DoMasterLookAndFeelChanged(AChangedValues);
  if (OnChanged) OnChanged(this, AChangedValues);
}

void TcxLookAndFeel::DoMasterLookAndFeelChanged(TcxLookAndFeelValues AChangedValues) {
  // Listeners may add or remove listeners: each pass walks the listeners of
  // its start, skipping those removed meanwhile.
  std::vector<TObject*> Snapshot = FChangeListenerList;
  // The begin pass finishes for all listeners before the first change is delivered, and the end
  // pass starts only after the last.
  for (TObject* L : Snapshot)
    if (IsListening(L))
      if (auto* L2 = dynamic_cast<IcxLookAndFeelNotificationListener2*>(L)) L2->MasterLookAndFeelBeginChange();
  Snapshot = FChangeListenerList;
  for (TObject* L : Snapshot)
    if (IsListening(L))
      if (auto* L1 = dynamic_cast<IcxLookAndFeelNotificationListener*>(L))
        L1->MasterLookAndFeelChanged(this, AChangedValues);
  Snapshot = FChangeListenerList;
  for (TObject* L : Snapshot)
    if (IsListening(L))
      if (auto* L2 = dynamic_cast<IcxLookAndFeelNotificationListener2*>(L)) L2->MasterLookAndFeelEndChange();
}

void TcxLookAndFeel::DoMasterLookAndFeelDestroying() {
  FIsDestruction = true;
  std::vector<TObject*> Snapshot = FChangeListenerList;
  for (TObject* L : Snapshot)
    if (auto* L1 = dynamic_cast<IcxLookAndFeelNotificationListener*>(L)) L1->MasterLookAndFeelDestroying(this);
}

void TcxLookAndFeel::SaveState() { FPrevState = FCurrentState; }

// Compares freshly resolved values with the snapshot of SaveState, so the two calls belong
// together around a change. A value newly assigned but equal to the inherited one is not reported.
void TcxLookAndFeel::CheckStateChanges() {
  TcxLookAndFeelValues Values;
  if (InternalGetKind() != FPrevState.Kind) Values += lfvKind;
  if (InternalGetNativeStyle() != FPrevState.NativeStyle) Values += lfvNativeStyle;
  if (InternalGetSkinName() != FPrevState.SkinName) Values += lfvSkinName;
  Changed(Values);
}

void TcxLookAndFeel::ReadSkinName(TReader* Reader) { SetSkinName(Reader->ReadString()); }

void TcxLookAndFeel::WriteSkinName(TWriter* Writer) { Writer->WriteString(SkinName()); }

void TcxLookAndFeel::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // An assigned empty skin name is no published value, yet must survive.
  Filer->DefineProperty(
      u"SkinName", [this](TReader* R) { ReadSkinName(R); }, [this](TWriter* W) { WriteSkinName(W); },
      IsSkinNameStored() && SkinName().empty());
}

void TcxLookAndFeel::Published(TPropertyTable& P) {
  // Not streamed, because reading the single values back marks them as assigned through their
  // setters.
  P.Property(u"AssignedValues", &TcxLookAndFeel::AssignedValues, &TcxLookAndFeel::SetAssignedValues).Stored(false);
  // Without a default, an assigned kind is written even if it equals the usual one, so the
  // assignment survives loading.
  P.Property(u"Kind", &TcxLookAndFeel::Kind, &TcxLookAndFeel::SetKind)
      .NoDefault()
      .Stored(&TcxLookAndFeel::IsKindStored);
  P.Property(u"NativeStyle", &TcxLookAndFeel::NativeStyle, &TcxLookAndFeel::SetNativeStyle)
      .NoDefault()
      .Stored(&TcxLookAndFeel::IsNativeStyleStored);
  P.Property(u"SkinName", &TcxLookAndFeel::SkinName, &TcxLookAndFeel::SetSkinName)
      .Stored(&TcxLookAndFeel::IsSkinNameStored);
}

// ---------------------------------------------------------------------------
// Controller
void TcxLookAndFeelController::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // Also raises the controller count on the root.
  if (FRootLookAndFeel) FRootLookAndFeel->AddChangeListener(this);
}

void TcxLookAndFeelController::Destroy() {
  // If this is the last controller, the root resets itself here.
  if (FRootLookAndFeel) FRootLookAndFeel->RemoveChangeListener(this);
  inherited::Destroy();
}

void TcxLookAndFeelController::BeginUpdate() {
  if (FRootLookAndFeel) FRootLookAndFeel->BeginUpdate();
}

void TcxLookAndFeelController::EndUpdate() {
  if (FRootLookAndFeel) FRootLookAndFeel->EndUpdate();
}

void TcxLookAndFeelController::Reset() {
  if (FRootLookAndFeel) FRootLookAndFeel->Reset();
}

// Without a root the built-in default is returned, and the setters then do nothing.
TcxLookAndFeelKind TcxLookAndFeelController::Kind() const {
  return FRootLookAndFeel ? FRootLookAndFeel->Kind() : cxDefaultLookAndFeelKind;
}

void TcxLookAndFeelController::SetKind(TcxLookAndFeelKind Value) {
  if (FRootLookAndFeel) FRootLookAndFeel->SetKind(Value);
}

bool TcxLookAndFeelController::NativeStyle() const {
  return FRootLookAndFeel ? FRootLookAndFeel->NativeStyle() : cxDefaultLookAndFeelNativeStyle;
}

void TcxLookAndFeelController::SetNativeStyle(bool Value) {
  if (FRootLookAndFeel) FRootLookAndFeel->SetNativeStyle(Value);
}

String TcxLookAndFeelController::SkinName() const {
  return FRootLookAndFeel ? FRootLookAndFeel->SkinName() : cxDefaultLookAndFeelSkinName;
}

void TcxLookAndFeelController::SetSkinName(const String& Value) {
  if (FRootLookAndFeel) FRootLookAndFeel->SetSkinName(Value);
}

bool TcxLookAndFeelController::GetTouchMode() const { return cxIsTouchModeEnabled; }

void TcxLookAndFeelController::SetTouchMode(bool Value) {
  if (Value == cxIsTouchModeEnabled) return;
  cxIsTouchModeEnabled = Value;
  // Touch mode is a global switch and no look-and-feel value, so a full refresh is used to make
  // the dependents react.
  if (FRootLookAndFeel) FRootLookAndFeel->Refresh();
}

// The root's values are the controller's own: a designer saves them again.
void TcxLookAndFeelController::MasterLookAndFeelChanged(TcxLookAndFeel* /*Sender*/,
                                                        TcxLookAndFeelValues /*AChangedValues*/) {
  SetDesignerModified(this);
}

void TcxLookAndFeelController::MasterLookAndFeelDestroying(TcxLookAndFeel* /*Sender*/) { SetDesignerModified(this); }

void TcxLookAndFeelController::Published(TPropertyTable& P) {
  P.Property(u"Kind", &TcxLookAndFeelController::Kind, &TcxLookAndFeelController::SetKind)
      .SetDefault(cxDefaultLookAndFeelKind);
  P.Property(u"NativeStyle", &TcxLookAndFeelController::NativeStyle, &TcxLookAndFeelController::SetNativeStyle)
      .SetDefault(cxDefaultLookAndFeelNativeStyle);
  P.Property(u"SkinName", &TcxLookAndFeelController::SkinName, &TcxLookAndFeelController::SetSkinName)
      .Stored(&TcxLookAndFeelController::IsSkinNameStored);
  P.Property(u"TouchMode", &TcxLookAndFeelController::TouchMode, &TcxLookAndFeelController::SetTouchMode)
      .SetDefault(cxDefaultIsTouchModeEnabled);
}

// ---------------------------------------------------------------------------
bool ClassSupportsSkinHandler(TPersistent* AObject) {
  // This interface can refuse at run time and is therefore asked first; for the plain one,
  // implementing it is enough.
  if (auto* Support2 = dynamic_cast<IdxSkinSupport2*>(AObject)) return Support2->IsSkinnable();
  return dynamic_cast<IdxSkinSupport*>(AObject) != nullptr;
}

void LookAndFeelsInitialization() {
  GroupDescendentsWith(TcxLookAndFeelController::StaticClass(), TForm::StaticClass());
  // Keeps a repeated call from making a second root.
  if (FRootLookAndFeel) return;
  TcxLookAndFeel* Root = New<TcxLookAndFeel>(nullptr);
  // The flag comes before the state is computed, because it makes the defaults come from the
  // constants and not from a master.
  Root->FIsRootLookAndFeel = true;
  FRootLookAndFeel = Root;
  Root->InitializeCurrentState();
  Root->InitializePainter();
  ClassSupportsSkinProc = &ClassSupportsSkinHandler;
}

namespace {
void cxLookAndFeelsFinalization() {
  // Destroy tells the remaining dependents before the pointer is gone; from then on the
  // controllers answer with the defaults.
  if (FRootLookAndFeel) FRootLookAndFeel->Free();
  FRootLookAndFeel = nullptr;
  ClassSupportsSkinProc = nullptr;
}
}  // namespace

const TdxModule cxLookAndFeelsModule = {u"cxLookAndFeels", &LookAndFeelsInitialization, &cxLookAndFeelsFinalization};
