/*
 * Turns changes to an editor's settings into notifications, as few as possible, for whoever shows
 * or shares those settings. The alignment, button and assigned-value sub-objects report to their
 * properties object, whose Changed either records the change while locked or fires
 * OnPropertiesChanged. A repository item listens there for the properties it owns and relays to
 * its own listeners. Bounds and read-only state that were not set are answered by the
 * default-values provider, or by fixed values without one. A list of live properties objects lets
 * a dying provider be forgotten in time.
 */
#include "cxEditProperties.h"

#include "cxEditConsts.h"
#include "cxVariants.h"
#include "dxGDIPlusClasses.h"

#include <algorithm>

namespace {
// Holds plain pointers and owns none of them: an object enters in Create and leaves at the end of
// Destroy.
std::vector<TcxCustomEditProperties*> CreatedEditProperties;
TcxRegisteredClasses* RegisteredEditProperties = nullptr;
// Tells "not made yet" from "already torn down". The registry pointer is null in both cases, but
// only the first may lead to a new registry.
bool RegisteredEditPropertiesFinalized = false;

// An owner that is null or not a component counts as not being destroyed, since the cast then
// yields null.
bool IsOwnerDestroying(TPersistent* AOwner) {
  auto* C = dynamic_cast<TComponent*>(AOwner);
  return C && C->ComponentState().Contains(csDestroying);
}
}  // namespace

TComponent* GetOwnerComponent(TPersistent* APersistent) {
  // The walk starts with the argument itself, so a component passed in is its own answer.
  while (APersistent) {
    if (auto* C = dynamic_cast<TComponent*>(APersistent)) return C;
    APersistent = GetPersistentOwner(APersistent);
  }
  return nullptr;
}

// Hands out the live list itself. Code that creates or frees properties objects while looping must
// loop over a copy, as the provider's Destroy does.
const std::vector<TcxCustomEditProperties*>& cxCreatedEditProperties() { return CreatedEditProperties; }

TcxRegisteredClasses* GetRegisteredEditProperties() {
  // After finalization the null pointer is returned as it is, so a late caller has to test for
  // null instead of reviving the registry.
  if (!RegisteredEditProperties && !RegisteredEditPropertiesFinalized) {
    RegisteredEditProperties = New<TcxRegisteredClasses>(false);
    RegisteredEditProperties->SetSorted(true);
  }
  return RegisteredEditProperties;
}

void cxEditPropertiesRegistryFinalize() {
  FreeAndNil(RegisteredEditProperties);
  RegisteredEditPropertiesFinalized = true;
}

// Clears only the mark; the registry itself is made by the next GetRegisteredEditProperties call.
void cxEditPropertiesRegistryInitialize() { RegisteredEditPropertiesFinalized = false; }

// ---------------------------------------------------------------------------
// Default-values provider

void TcxCustomEditDefaultValuesProvider::Destroy() {
  // Loops over a copy, because DefaultValuesProviderDestroyed is virtual and an override might
  // create or free properties objects. Providers are matched by GetInstance, as the field holds an
  // interface pointer and not the object's own address.
  for (TcxCustomEditProperties* P : std::vector<TcxCustomEditProperties*>(CreatedEditProperties))
    if (P->FIDefaultValuesProvider && P->FIDefaultValuesProvider->GetInstance() == this)
      P->DefaultValuesProviderDestroyed();
  inherited::Destroy();
}

// ---------------------------------------------------------------------------
// Alignment

void TcxEditAlignment::Create(TPersistent* AOwner, TcxEditVertAlignment ADefaultVertAlignment) {
  inherited::Create();
  FOwner = AOwner;
  FDefaultVertAlignment = ADefaultVertAlignment;
  FHorz = cxEditDefaultHorzAlignment;
  FVert = ADefaultVertAlignment;
}

// Writes the fields directly, so the whole copy gives one OnChanged, even when nothing differs.
// The default vertical alignment is not copied: the target goes on judging IsVertStored by its own
// default.
void TcxEditAlignment::Assign(TPersistent* Source) {
  if (auto* A = dynamic_cast<TcxEditAlignment*>(Source)) {
    FVert = A->FVert;
    FHorz = A->FHorz;
    FIsHorzAssigned = A->FIsHorzAssigned;
    DoChanged();
  } else {
    inherited::Assign(Source);
  }
}

// FHorz keeps its last value and FVert is left alone; what changes is that the horizontal part no
// longer counts as chosen.
void TcxEditAlignment::Reset() {
  FIsHorzAssigned = false;
  DoChanged();
}

void TcxEditAlignment::SetHorz(TAlignment Value) {
  // The value alone is not enough to stop here. A new object holds taLeftJustify unassigned, and
  // SetHorz(taLeftJustify) must still set the mark so that the choice is stored and outranks the
  // provider's default.
  if (FIsHorzAssigned && FHorz == Value) return;
  FHorz = Value;
  FIsHorzAssigned = true;
  DoChanged();
}

void TcxEditAlignment::SetVert(TcxEditVertAlignment Value) {
  if (FVert == Value) return;
  FVert = Value;
  DoChanged();
}

void TcxEditAlignment::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TcxEditAlignment::Published(TPropertyTable& P) {
  // Written by the assigned mark and not by comparison with a default, so a deliberate left
  // alignment survives streaming.
  P.Property(u"Horz", &TcxEditAlignment::Horz, &TcxEditAlignment::SetHorz).NoDefault().Stored(
      &TcxEditAlignment::IsHorzStored);
  P.Property(u"Vert", &TcxEditAlignment::Vert, &TcxEditAlignment::SetVert).NoDefault().Stored(
      &TcxEditAlignment::IsVertStored);
}

// ---------------------------------------------------------------------------
// Assigned values

void TcxCustomEditPropertiesValues::Create(TPersistent* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

TcxCustomEditProperties* TcxCustomEditPropertiesValues::Properties() const {
  return dynamic_cast<TcxCustomEditProperties*>(FOwner);
}

void TcxCustomEditPropertiesValues::Assign(TPersistent* Source) {
  if (auto* V = dynamic_cast<TcxCustomEditPropertiesValues*>(Source)) {
    // Up to three flags may change; the update bracket on the owner merges them into one
    // notification. TFinally closes the bracket on an exception too.
    BeginUpdate();
    TFinally End([&] { EndUpdate(); });
    SetMaxValue(V->FMaxValue);
    SetMinValue(V->FMinValue);
    SetReadOnly(V->FReadOnly);
  } else {
    inherited::Assign(Source);
  }
}

void TcxCustomEditPropertiesValues::BeginUpdate() {
  if (auto* P = Properties()) P->BeginUpdate();
}

void TcxCustomEditPropertiesValues::EndUpdate() {
  if (auto* P = Properties()) P->EndUpdate();
}

void TcxCustomEditPropertiesValues::Changed() {
  if (auto* P = Properties()) P->Changed();
}

// Clears the flags only. The numbers in the owner stay, but its getters ignore them while the
// flags are off.
void TcxCustomEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  SetMaxValue(false);
  SetMinValue(false);
  SetReadOnly(false);
}

// Shared by the three setters, so that a flag set to the value it already has sends nothing to the
// owner.
void TcxCustomEditPropertiesValues::SetFlag(bool& AField, bool Value) {
  if (AField == Value) return;
  AField = Value;
  Changed();
}

void TcxCustomEditPropertiesValues::SetMaxValue(bool Value) { SetFlag(FMaxValue, Value); }
void TcxCustomEditPropertiesValues::SetMinValue(bool Value) { SetFlag(FMinValue, Value); }
void TcxCustomEditPropertiesValues::SetReadOnly(bool Value) { SetFlag(FReadOnly, Value); }

// A zero bound is the stored default of the value itself, so only the flag
// can tell that it was set.
bool TcxCustomEditPropertiesValues::IsMaxValueStored() {
  auto* P = Properties();
  // With a maximum explicitly set to 0 the flag is on and the value is 0, so the flag is written;
  // with a maximum of 5 the test fails and it is not. The property lookup limits this to classes
  // that publish MaxValue.
  return FMaxValue && P && P->GetMaxValue() == 0 && P->ClassType()->FindProperty(u"MaxValue");
}

bool TcxCustomEditPropertiesValues::IsMinValueStored() {
  auto* P = Properties();
  return FMinValue && P && P->GetMinValue() == 0 && P->ClassType()->FindProperty(u"MinValue");
}

void TcxCustomEditPropertiesValues::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      u"MaxValue", [this](TReader* R) { SetMaxValue(R->ReadBoolean()); },
      [this](TWriter* W) { W->WriteBoolean(FMaxValue); }, IsMaxValueStored());
  Filer->DefineProperty(
      u"MinValue", [this](TReader* R) { SetMinValue(R->ReadBoolean()); },
      [this](TWriter* W) { W->WriteBoolean(FMinValue); }, IsMinValueStored());
}

void TcxCustomEditPropertiesValues::Published(TPropertyTable& P) {
  P.Property(u"ReadOnly", &TcxCustomEditPropertiesValues::ReadOnly, &TcxCustomEditPropertiesValues::SetReadOnly)
      .Stored(false);
}

// ---------------------------------------------------------------------------
// Properties

TcxCustomEditPropertiesValuesClass TcxCustomEditProperties::TMeta::GetAssignedValuesClass() const {
  return ClassOf<TcxCustomEditPropertiesValues>();
}
TcxCustomEditButtonsClass TcxCustomEditProperties::TMeta::GetButtonsClass() const {
  return ClassOf<TcxEditButtons>();
}

// Calls virtual methods and class-side operations, so an override of GetDefaultVertAlignment or
// DefaultUseLeftAlignmentOnEditing must not count on anything a descendant sets up after its
// inherited Create.
void TcxCustomEditProperties::Create(TPersistent* AOwner) {
  inherited::Create(AOwner);
  CreatedEditProperties.push_back(this);
  FFreeNotificator = New<TcxFreeNotificator>(nullptr);
  FFreeNotificator->OnFreeNotification =
      TcxFreeNotificationEvent(this, &TcxCustomEditProperties::FreeNotificationHandler);
  FAlignment = New<TcxEditAlignment>(this, GetDefaultVertAlignment());
  FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChangedHandler);
  // The class reference decides which flags object is made, so an edit kind can bring a descendant
  // with more flags.
  FAssignedValues = ClassMeta()->GetAssignedValuesClass().Create(this);
  FAutoSelect = true;
  TcxCustomEditButtonsClass AButtonsClass = ClassMeta()->GetButtonsClass();
  // The cast is unchecked: a GetButtonsClass override has to name TcxEditButtons or a descendant
  // of it. The collection class in turn names the class of its buttons.
  FButtons = static_cast<TcxEditButtons*>(AButtonsClass.Create(this, AButtonsClass->GetButtonClass()));
  FButtons->OnChange = TNotifyEvent(this, &TcxCustomEditProperties::ButtonsChanged);
  FButtonsViewStyle = bvsNormal;
  FClickKey = cxEditDefaultClickKey;
  FUseLeftAlignmentOnEditing = DefaultUseLeftAlignmentOnEditing();
  FUseMouseWheel = true;
  FImageChangeLink = New<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TcxCustomEditProperties::ImageListChanged);
  // Gets no OnChanged handler. AlignmentChangedHandler assigns to this object, and a handler here
  // that led back to it would make the two alignments call each other without end.
  FInnerAlignment = New<TcxEditAlignment>(this, GetDefaultVertAlignment());
  FUpdateCount = 0;
  FValidationOptions = {evoRaiseException};
  FErrorIcon = New<TdxSmartImage>();
}

void TcxCustomEditProperties::Destroy() {
  FreeAndNil(FErrorIcon);
  // The in-place editor caches are told before the buttons, alignments and flags are freed, while
  // this object can still be used. The loop runs over a copy, so a change to the global list does
  // not disturb it.
  if (const auto* Lists = cxInplaceEditLists())
    for (TcxInplaceEditList* L : std::vector<TcxInplaceEditList*>(*Lists)) L->DisconnectProperties(this);
  FIDefaultValuesProvider = nullptr;
  FreeAndNil(FButtons);
  FreeAndNil(FAlignment);
  FreeAndNil(FInnerAlignment);
  FreeAndNil(FAssignedValues);
  // Detaching from the image list uses both the change link and the notificator, so it has to come
  // before these two are freed.
  if (FImages) cxSetImageList(nullptr, FImages, FImageChangeLink, FFreeNotificator);
  FreeAndNil(FFreeNotificator);
  FreeAndNil(FImageChangeLink);
  std::erase(CreatedEditProperties, this);
  inherited::Destroy();
}

void TcxCustomEditProperties::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TcxCustomEditProperties*>(Source)) {
    // DoAssign calls many setters that each report a change; inside the bracket they end in one
    // notification at most.
    BeginUpdate();
    TFinally End([&] { EndUpdate(); });
    DoAssign(P);
  } else {
    inherited::Assign(Source);
  }
}

// Runs when someone edits the object returned by Alignment(). The edit landed in FAlignment, the
// published face, and is carried over to FInnerAlignment, the one in force.
void TcxCustomEditProperties::AlignmentChangedHandler(TObject*) {
  FInnerAlignment->Assign(FAlignment);
  Changed();
}

void TcxCustomEditProperties::BaseSetAlignment(TcxEditAlignment* Value) {
  FInnerAlignment->Assign(Value);
  Changed();
}

void TcxCustomEditProperties::ButtonsChanged(TObject*) { Changed(); }

void TcxCustomEditProperties::DefaultValuesProviderDestroyed() { FIDefaultValuesProvider = nullptr; }

// Runs inside the update bracket of Assign. A descendant that adds settings extends this method
// and not Assign, to stay within that bracket.
void TcxCustomEditProperties::DoAssign(TcxCustomEditProperties* AProperties) {
  SetImages(AProperties->Images());
  SetAutoSelect(AProperties->AutoSelect());
  FButtons->Assign(AProperties->Buttons());
  SetButtonsViewStyle(AProperties->ButtonsViewStyle());
  SetBeepOnError(AProperties->BeepOnError());
  SetClearKey(AProperties->ClearKey());
  SetClickKey(AProperties->ClickKey());
  SetUseLeftAlignmentOnEditing(AProperties->UseLeftAlignmentOnEditing());
  // The provider is shared by pointer. Both objects are in the list of live ones, so the
  // provider's Destroy clears the pointer in each.
  FIDefaultValuesProvider = AProperties->FIDefaultValuesProvider;
  SetAlignment(AProperties->Alignment());
  // Cleared first, so a maximum the source never set becomes unset here too. If this object had 10
  // and the source has none, FMaxValue still holds 10 but GetMaxValue answers with the provider's
  // maximum, or 0. The minimum and ReadOnly follow the same pattern.
  FAssignedValues->SetMaxValue(false);
  if (AProperties->AssignedValues()->MaxValue()) SetMaxValue(AProperties->MaxValue());
  FAssignedValues->SetMinValue(false);
  if (AProperties->AssignedValues()->MinValue()) SetMinValue(AProperties->MinValue());
  FAssignedValues->SetReadOnly(false);
  if (AProperties->AssignedValues()->ReadOnly()) SetReadOnly(AProperties->GetReadOnly());
  SetImmediatePost(AProperties->ImmediatePost());
  SetTransparent(AProperties->Transparent());
  SetUseMouseWheel(AProperties->UseMouseWheel());
  SetValidateOnEnter(AProperties->ValidateOnEnter());
  SetValidationOptions(AProperties->ValidationOptions());
  // OnPropertiesChanged is not among the copied events: it belongs to whoever holds this object,
  // and copying it would redirect the notifications to the source's holder.
  OnButtonClick = AProperties->OnButtonClick;
  OnChange = AProperties->OnChange;
  OnEditValueChanged = AProperties->OnEditValueChanged;
  OnValidate = AProperties->OnValidate;
}

void TcxCustomEditProperties::DoChanged() {
  if (!OnPropertiesChanged) return;
  // Lets IsChanging answer True while the handler runs. It is a counter because the handler may
  // change a setting and so come back here; TFinally takes it down even if the handler throws.
  ++FIsChangingCount;
  TFinally Done([&] { --FIsChangingCount; });
  OnPropertiesChanged(this);
}

// The image list is going away, so the reference has to be dropped before it dangles. Other
// senders are ignored.
void TcxCustomEditProperties::FreeNotification(TComponent* Sender) {
  if (Sender == FImages) SetImages(nullptr);
}

// Without a provider the answer is what FAlignment now holds, so BaseGetAlignment copies the inner
// alignment into it before asking.
TAlignment TcxCustomEditProperties::GetDefaultHorzAlignment() {
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultAlignment() : FAlignment->Horz();
}

// Three levels: the value set here, then the provider's, then 0. An explicit 0 and "not set" give
// the same number without a provider; only the flag tells them apart.
double TcxCustomEditProperties::GetMaxValue() {
  if (FAssignedValues->MaxValue()) return FMaxValue;
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultMaxValue() : 0;
}

double TcxCustomEditProperties::GetMinValue() {
  if (FAssignedValues->MinValue()) return FMinValue;
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultMinValue() : 0;
}

String TcxCustomEditProperties::GetValidateErrorText(TcxEditErrorKind) {
  return cxGetResourceString(cxSEditValidateErrorText);
}

bool TcxCustomEditProperties::GetValueEditorEditValueSource(bool AEditFocused) {
  const TcxEditDisplayFormatOptions O = GetDisplayFormatOptions();
  // The provider takes the question the other way round: dfoNoCurrencyValue set means that a
  // currency value is not accepted, hence the negation.
  return !AEditFocused && O.Contains(dfoSupports) && FIDefaultValuesProvider &&
         FIDefaultValuesProvider->IsDisplayFormatDefined(!O.Contains(dfoNoCurrencyValue));
}

void TcxCustomEditProperties::InitiateActions() { FButtons->InitiateActions(); }

// Creates the runtime class of this object, not the static one, and fills it through Assign, so
// the settings a descendant copies in DoAssign come along.
TcxCustomEditProperties* TcxCustomEditProperties::Clone(TPersistent* AOwner) {
  auto* P = ClassRefCast<TcxCustomEditProperties>(ClassType()).Create(AOwner);
  P->Assign(this);
  return P;
}

// Compares what would be shown and not the raw values: two different edit values are equal here if
// PrepareDisplayValue maps them to the same result. The base mapping is the identity.
bool TcxCustomEditProperties::CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) {
  Variant V1, V2;
  PrepareDisplayValue(AEditValue1, V1, false);
  PrepareDisplayValue(AEditValue2, V2, false);
  return VarEquals(V1, V2);
}

// A fresh object of the same class with default settings; nothing is copied from this one. The
// cast gives the null owner a pointer type, which a bare nullptr passed through a template would
// lack.
TcxCustomEditProperties* TcxCustomEditProperties::CreatePreviewProperties() {
  return ClassRefCast<TcxCustomEditProperties>(ClassType()).Create(static_cast<TPersistent*>(nullptr));
}

String TcxCustomEditProperties::GetDisplayText(const Variant&, bool, bool) { return String(); }

TcxEditSupportedOperations TcxCustomEditProperties::GetSupportedOperations() {
  return FButtons->Count() > 0 ? TcxEditSupportedOperations{esoHotTrack} : TcxEditSupportedOperations{};
}

// False in the base class, which reports no dfoSupports. A descendant has to report it and also
// answer evsValue for True and evsText for False from GetEditValueSource before the provider is
// asked.
bool TcxCustomEditProperties::IsValueFormattedByProvider() {
  return !IsValueFormattedByProperties() && GetDisplayFormatOptions().Contains(dfoSupports) &&
         GetEditValueSource(true) == evsValue && GetEditValueSource(false) == evsText && FIDefaultValuesProvider &&
         FIDefaultValuesProvider->IsDisplayFormatDefined(!GetDisplayFormatOptions().Contains(dfoNoCurrencyValue));
}

void TcxCustomEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& DisplayValue, bool) {
  DisplayValue = AEditValue;
}

void TcxCustomEditProperties::RestoreDefaults() {
  FInnerAlignment->Reset();
  BeginUpdate();
  TFinally End([&] { EndUpdate(); });
  FAssignedValues->RestoreDefaults();
}

void TcxCustomEditProperties::BeginUpdate() {
  // Only the outermost bracket forgets earlier changes; clearing the mark in a nested one would
  // lose a change already recorded.
  if (FUpdateCount == 0) FChangedOccurred = false;
  ++FUpdateCount;
}

void TcxCustomEditProperties::EndUpdate(bool AInvokeChanged) {
  // A surplus EndUpdate is ignored, so the count cannot become negative and block later
  // notifications.
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  // With two BeginUpdate calls and one change, the first EndUpdate brings the count to 1 and stays
  // silent; the second brings it to 0 and sends one notification. Passing False at that point
  // drops it.
  if (FUpdateCount == 0 && AInvokeChanged && FChangedOccurred) Changed();
}

void TcxCustomEditProperties::Changed() {
  // A change made while the owner is being destroyed is recorded but never reported, as the
  // handler may belong to an object that is half gone.
  if (ChangedLocked() || IsOwnerDestroying(FOwner)) {
    FChangedOccurred = true;
    return;
  }
  DoChanged();
}

bool TcxCustomEditProperties::CanModify() {
  // An explicit ReadOnly of False wins over the provider, which is then not asked at all, not even
  // about CanSetEditMode.
  if (FAssignedValues->ReadOnly() && !FReadOnly) return true;
  if (GetReadOnly()) return false;
  if (!FIDefaultValuesProvider) return true;
  return FIDefaultValuesProvider->DefaultCanModify() && FIDefaultValuesProvider->CanSetEditMode();
}

bool TcxCustomEditProperties::GetReadOnly() {
  if (FAssignedValues->ReadOnly()) return FReadOnly;
  return FIDefaultValuesProvider && FIDefaultValuesProvider->DefaultReadOnly();
}

void TcxCustomEditProperties::SetReadOnly(bool Value) {
  // The same value passes while the flag is off. With a provider that says read-only,
  // SetReadOnly(false) on an unset property must go on: it sets the flag and from then on
  // GetReadOnly answers False.
  if (FAssignedValues->ReadOnly() && FReadOnly == Value) return;
  // One notification for the flag and the value.
  LockUpdate(true);
  FAssignedValues->SetReadOnly(true);
  LockUpdate(false);
  FReadOnly = Value;
  Changed();
}

void TcxCustomEditProperties::SetMaxValue(double Value) {
  if (FAssignedValues->MaxValue() && FMaxValue == Value) return;
  // The flag's own Changed is only recorded under this lock. BeginUpdate and EndUpdate would not
  // do here: the closing EndUpdate would notify before FMaxValue holds the new value.
  LockUpdate(true);
  FAssignedValues->SetMaxValue(true);
  LockUpdate(false);
  FMaxValue = Value;
  Changed();
}

void TcxCustomEditProperties::SetMinValue(double Value) {
  if (FAssignedValues->MinValue() && FMinValue == Value) return;
  LockUpdate(true);
  FAssignedValues->SetMinValue(true);
  LockUpdate(false);
  FMinValue = Value;
  Changed();
}

// Sets both bounds with one notification, so no handler sees the new maximum next to the old
// minimum. It returns early only if both were already set to these values.
void TcxCustomEditProperties::FillMinMaxValues(double AMaxValue, double AMinValue) {
  if (FAssignedValues->MaxValue() && FAssignedValues->MinValue() && FMaxValue == AMaxValue && FMinValue == AMinValue)
    return;
  LockUpdate(true);
  FAssignedValues->SetMaxValue(true);
  FAssignedValues->SetMinValue(true);
  LockUpdate(false);
  FMaxValue = AMaxValue;
  FMinValue = AMinValue;
  Changed();
}

// Looks at the direct owner only; it does not climb the chain as GetOwnerComponent does.
bool TcxCustomEditProperties::IsDesigning() {
  auto* C = dynamic_cast<TComponent*>(FOwner);
  return C && C->ComponentState().Contains(csDesigning);
}

void TcxCustomEditProperties::SetButtons(TcxEditButtons* Value) { FButtons->Assign(Value); }

// The image is assigned into the icon this object owns; Value itself is not kept.
void TcxCustomEditProperties::SetErrorIcon(TdxSmartImage* Value) {
  FErrorIcon->Assign(Value);
  Changed();
}

void TcxCustomEditProperties::SetImages(TCustomImageList* Value) {
  cxSetImageList(Value, FImages, FImageChangeLink, FFreeNotificator);
}

TcxEditAlignment* TcxCustomEditProperties::BaseGetAlignment() {
  // Detached while the inner alignment is copied over. Otherwise Assign would call
  // AlignmentChangedHandler, and merely reading the property would report a change.
  FAlignment->OnChanged = nullptr;
  FAlignment->Assign(FInnerAlignment);
  if (IsAlignmentStored()) {
    TComponent* C = GetOwnerComponent(this);
    if (C && C->ComponentState().Contains(csWriting)) return FAlignment;
  }
  // Shows the default without marking it as chosen: if the inner part is unassigned and the
  // provider says right, the caller reads right, yet IsHorzAssigned stays False and the value is
  // not stored.
  if (!FAlignment->IsHorzAssigned()) FAlignment->SetHorzWithoutAssigning(GetDefaultHorzAlignment());
  FAlignment->OnChanged = TNotifyEvent(this, &TcxCustomEditProperties::AlignmentChangedHandler);
  return FAlignment;
}

bool TcxCustomEditProperties::IsAlignmentStored() {
  return FInnerAlignment->IsHorzAssigned() || FInnerAlignment->IsVertStored();
}

void TcxCustomEditProperties::PublishBase(TPropertyTable& P) {
  using T = TcxCustomEditProperties;
  P.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Stored(&T::IsAlignmentStored);
  P.Property(u"AssignedValues", &T::AssignedValues, nullptr);
  P.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).SetDefault(1);
  P.Property(u"BeepOnError", &T::BeepOnError, &T::SetBeepOnError).SetDefault(0);
  P.Property(u"ClearKey", &T::ClearKey, &T::SetClearKey).SetDefault(0);
  P.Property(u"ClickKey", &T::ClickKey, &T::SetClickKey).SetDefault(cxEditDefaultClickKey);
  P.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).NoDefault().Stored(&T::IsReadOnlyStored);
  // The default is a virtual answer of each class and no constant, so the comparison is made at
  // run time.
  P.Property(u"UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .NoDefault()
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property(u"ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).SetDefault(0);
  P.Property(u"ValidationOptions", &T::ValidationOptions, &T::SetValidationOptions)
      .SetDefault(TcxEditValidationOptions{evoRaiseException}.Bits());
  P.Property(u"OnButtonClick", &T::OnButtonClick, &T::OnButtonClick);
  P.Property(u"OnChange", &T::OnChange, &T::OnChange);
  P.Property(u"OnEditValueChanged", &T::OnEditValueChanged, &T::OnEditValueChanged);
  P.Property(u"OnValidate", &T::OnValidate, &T::OnValidate);
}

// ---------------------------------------------------------------------------
// Repository

TcxCustomEditPropertiesClass TcxEditRepositoryItem::TMeta::GetEditPropertiesClass() const {
  return ClassOf<TcxCustomEditProperties>();
}

void TcxEditRepositoryItem::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FProperties = ClassMeta()->GetEditPropertiesClass().Create(this);
  // The item is the one handler of its own properties, which is how a change reaches all its
  // listeners.
  FProperties->OnPropertiesChanged = TNotifyEvent(this, &TcxEditRepositoryItem::PropertiesChanged);
}

void TcxEditRepositoryItem::Destroy() {
  // Listeners are told first, while Properties() is still valid. The copy is needed because a
  // listener may call RemoveListener from ItemRemoved.
  for (IcxEditRepositoryItemListener* L : std::vector<IcxEditRepositoryItemListener*>(FListenerList))
    L->ItemRemoved(this);
  SetRepository(nullptr);
  FreeAndNil(FProperties);
  inherited::Destroy();
}

void TcxEditRepositoryItem::AddListener(IcxEditRepositoryItemListener* AListener) {
  // A listener added twice is kept once, so it hears of a change once and a single RemoveListener
  // detaches it.
  if (std::find(FListenerList.begin(), FListenerList.end(), AListener) == FListenerList.end())
    FListenerList.push_back(AListener);
}

void TcxEditRepositoryItem::RemoveListener(IcxEditRepositoryItemListener* AListener) {
  std::erase(FListenerList, AListener);
}

String TcxEditRepositoryItem::GetBaseName() {
  String Result = FRepository ? FRepository->Name() : String();
  const String Prefix = u"TcxEditRepository";
  const String& Name = ClassName();
  const size_t I = Name.find(Prefix);
  // For class TcxEditRepositoryItem in a repository named Repo1, the 17-character prefix is found
  // at 0 and "Item" is left, giving "Repo1Item". A class name without the prefix adds nothing.
  if (I != String::npos) Result += Name.substr(I + Prefix.size());
  return Result;
}

bool TcxEditRepositoryItem::ArePropertiesCompatible(TcxCustomEditPropertiesClass AClass) {
  return FProperties->InheritsFrom(AClass);
}

// RemoveItem and AddItem update both the list and FRepository. The early return for the same
// repository keeps AddItem, which does not look for duplicates, from listing an item twice.
void TcxEditRepositoryItem::SetRepository(TcxEditRepository* Value) {
  if (FRepository == Value) return;
  if (FRepository) FRepository->RemoveItem(this);
  if (Value) Value->AddItem(this);
}

TComponent* TcxEditRepositoryItem::GetParentComponent() const { return FRepository; }

void TcxEditRepositoryItem::SetParentComponent(TComponent* Value) {
  // During loading the repository is taken from the reader's parent in ReadState instead.
  if (ComponentState().Contains(csLoading)) return;
  SetRepository(dynamic_cast<TcxEditRepository*>(Value));
}

void TcxEditRepositoryItem::ReadState(TReader* Reader) {
  inherited::ReadState(Reader);
  if (auto* R = dynamic_cast<TcxEditRepository*>(Reader->Parent())) SetRepository(R);
}

void TcxEditRepositoryItem::PropertiesChanged(TObject*) {
  for (IcxEditRepositoryItemListener* L : std::vector<IcxEditRepositoryItemListener*>(FListenerList))
    L->PropertiesChanged(this);
}

void TcxEditRepositoryItem::Published(TPropertyTable& P) {
  P.Property(u"PropertiesEvents", &TcxEditRepositoryItem::PropertiesEvents, &TcxEditRepositoryItem::PropertiesEvents);
}

void TcxEditRepository::Destroy() {
  Clear();
  inherited::Destroy();
}

// Ends because a freed item removes itself from FItems through SetRepository(nullptr). An override
// of Destroy that skipped the inherited call would leave the loop without an end.
void TcxEditRepository::Clear() {
  while (!FItems.empty()) FItems.back()->Free();
}

TcxEditRepositoryItem* TcxEditRepository::CreateItem(TcxEditRepositoryItemClass ARepositoryItemClass) {
  return CreateItemEx(ARepositoryItemClass, this);
}

// The owner and the repository may differ. The repository's Clear still frees such an item; if its
// owner frees it first, the item leaves the list by itself.
TcxEditRepositoryItem* TcxEditRepository::CreateItemEx(TcxEditRepositoryItemClass ARepositoryItemClass,
                                                       TComponent* AOwner) {
  TcxEditRepositoryItem* Item = ARepositoryItemClass.Create(AOwner);
  Item->SetRepository(this);
  return Item;
}

TcxEditRepositoryItem* TcxEditRepository::ItemByName(const String& ARepositoryItemName) {
  for (TcxEditRepositoryItem* Item : FItems)
    if (SameText(Item->Name(), ARepositoryItemName)) return Item;
  return nullptr;
}

// Passes on only the items owned by Root, so an item with another owner is not written along with
// this one.
void TcxEditRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TcxEditRepositoryItem* Item : FItems)
    if (Item->Owner() == Root) Proc(Item);
}

void TcxEditRepository::AddItem(TcxEditRepositoryItem* AItem) {
  FItems.push_back(AItem);
  AItem->FRepository = this;
}

void TcxEditRepository::RemoveItem(TcxEditRepositoryItem* AItem) {
  std::erase(FItems, AItem);
  AItem->FRepository = nullptr;
}
