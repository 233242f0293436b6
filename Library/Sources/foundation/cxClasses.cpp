/*
 * Keeps lists of objects, components, classes and event handlers, and weak links whose Ref turns
 * nil when their object goes. Module start-up makes the one link controller that the
 * cx...ObjectLink functions share, and shutdown frees it. A TcxComponent on its way out first
 * notifies its listeners and owner, then has that controller clear its links, and only then runs
 * the inherited Destroy. One class registry searches by inheritance, the other by class, name or
 * description. The component list turns inherited list notifications into events, which an update
 * count can hold back.
 */
#include "cxClasses.h"

#include <algorithm>
#include <cmath>

namespace {
// Null outside the module's lifetime. The link functions below test it, so components destroyed
// after shutdown can still call them.
TcxObjectLinkController* FObjectLinkController = nullptr;
}  // namespace

// ---------------------------------------------------------------------------
// Component bases
void TcxCustomComponent::BeforeDestruction() {
  inherited::BeforeDestruction();
  BroadcastRemoveNotifications();
}

// Components registered for free notification hear first, then the owner, which is told directly.
// Both calls come before Destroy, so a receiver can still use the whole object.
void TcxCustomComponent::BroadcastRemoveNotifications() {
  RemoveFreeNotifications();
  if (Owner()) Owner()->Notification(this, opRemove);
}

void TcxComponent::Destroy() {
  // Must precede the inherited call: code that runs during the rest of the destruction then finds
  // Ref nil instead of a half-destroyed object.
  cxClearObjectLinks(this);
  inherited::Destroy();
}

void TcxComponent::Loaded() {
  inherited::Loaded();
  UpdateFakeLinks();
}

// Acts only at design time, on a live component with an owner. The links are replaced as a set: if
// GetFakeComponentLinks yields two components, the third link becomes nil, and entries past the
// third are ignored.
void TcxComponent::UpdateFakeLinks() {
  if (!IsDesigning() || IsDestroying() || !Owner()) return;
  TOwned<TList> List(New<TList>());
  GetFakeComponentLinks(List.get());
  auto Link = [&](Integer I) { return I < List->Count() ? static_cast<TComponent*>(List->Items(I)) : nullptr; };
  FFakeComponentLink1 = Link(0);
  FFakeComponentLink2 = Link(1);
  FFakeComponentLink3 = Link(2);
}

void TcxComponent::Published(TPropertyTable& P) {
  P.Property(u"FakeComponentLink1", &TcxComponent::FakeComponentLink1, &TcxComponent::SetFakeComponentLink1);
  P.Property(u"FakeComponentLink2", &TcxComponent::FakeComponentLink2, &TcxComponent::SetFakeComponentLink2);
  P.Property(u"FakeComponentLink3", &TcxComponent::FakeComponentLink3, &TcxComponent::SetFakeComponentLink3);
}

// ---------------------------------------------------------------------------
// Object list
void TcxObjectList::Create(bool AOwnObjects) {
  inherited::Create();
  FOwnObjects = AOwnObjects;
}

// The objects are freed while their entries are still listed, and the inherited Clear then drops
// the entries. When the list does not own its objects, only that second step runs.
void TcxObjectList::Clear() {
  if (FOwnObjects)
    for (Integer I = 0; I < Count(); ++I) FreeItem(I);
  inherited::Clear();
}

// AIndex is used again after the object's destructor has run, so that destructor must not take its
// own entry out of the list, or the wrong one would be deleted.
void TcxObjectList::FreeAndDelete(Integer AIndex) {
  FreeItem(AIndex);
  Delete(AIndex);
}

Integer TcxObjectList::FreeAndRemove(TObject* AObject) {
  Integer Result = IndexOf(AObject);
  if (Result >= 0) FreeAndDelete(Result);
  return Result;
}

void TcxObjectList::FreeItem(Integer AIndex) { FreeObj(Items(AIndex)); }

// ---------------------------------------------------------------------------
// Event handler collection
void TcxEventHandlerCollection::Add(const TcxEventHandler& AEvent) {
  if (IndexOf(AEvent) < 0) FEvents.push_back(AEvent);
}

// IndexOf gives -1 for an unknown handler, which Delete ignores, so removing a handler twice does
// no harm.
void TcxEventHandlerCollection::Remove(const TcxEventHandler& AEvent) { Delete(IndexOf(AEvent)); }

void TcxEventHandlerCollection::Delete(Integer AIndex) {
  if (AIndex >= 0 && AIndex < Count()) FEvents.erase(FEvents.begin() + AIndex);
}

Integer TcxEventHandlerCollection::IndexOf(const TcxEventHandler& AEvent) const {
  auto It = std::find(FEvents.begin(), FEvents.end(), AEvent);
  return It == FEvents.end() ? -1 : Integer(It - FEvents.begin());
}

void TcxEventHandlerCollection::CallEvents(TObject* Sender, const void* AEventArgs) const {
  // A copy: a handler may change the collection (or free its own object).
  const std::vector<TcxEventHandler> Events = FEvents;
  for (const TcxEventHandler& E : Events) E(Sender, AEventArgs);
}

void TcxEventHandlerCollection::CallEvents(TObject* Sender) const {
  // Large enough for any argument record of the library.
  static const std::max_align_t ZeroArgs[8] = {};
  CallEvents(Sender, ZeroArgs);
}

// ---------------------------------------------------------------------------
// Registered class list
void TcxRegisteredClassList::Create() {
  inherited::Create();
  FItems = New<TdxFastList>();
}

// Clear reads the count through FItems, hence the test for a list that was never made.
void TcxRegisteredClassList::Destroy() {
  if (FItems) Clear();
  FreeAndNil(FItems);
  inherited::Destroy();
}

void TcxRegisteredClassList::Clear() {
  for (Integer I = 0; I < Count(); ++I) Items(I)->Free();
  FItems->Clear();
}

// Walks from the back. As ancestors stand before descendants, the first ancestor met is the
// nearest. Until then AIndex follows each descendant seen and so ends at the lowest. With
// TComponent at 0 and TcxComponent at 1, a search for TcxCustomComponent notes 1 as a descendant,
// then returns True with 0.
bool TcxRegisteredClassList::Find(TClass AItemClass, Integer& AIndex) {
  AIndex = -1;
  for (Integer I = Count() - 1; I >= 0; --I) {
    TClass C = Items(I)->ItemClass;
    if (AItemClass->InheritsFrom(C)) {
      AIndex = I;
      return true;
    }
    if (C->InheritsFrom(AItemClass)) AIndex = I;
  }
  return false;
}

TClass TcxRegisteredClassList::FindClass(TClass AItemClass) {
  Integer I;
  return Find(AItemClass, I) ? Items(I)->RegisteredClass : nullptr;
}

// Inserting just after the nearest ancestor, or else just before the first descendant, keeps the
// order Find depends on. With TComponent at 0 and TcxComponent at 1, TcxCustomComponent goes in at
// 1. An item class registered again lands after its earlier entry, so the newer registration wins
// in FindClass until it is unregistered.
void TcxRegisteredClassList::Register(TClass AItemClass, TClass ARegisteredClass) {
  auto* Item = New<TcxRegisteredClassListItemData>();
  Item->ItemClass = AItemClass;
  Item->RegisteredClass = ARegisteredClass;
  Integer I;
  if (Find(AItemClass, I))
    FItems->Insert(I + 1, Item);
  else if (I >= 0)
    FItems->Insert(I, Item);
  else
    FItems->Add(Item);
}

void TcxRegisteredClassList::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  // Going backwards keeps the indexes still to be visited valid after a Delete.
  for (Integer I = Count() - 1; I >= 0; --I) {
    TcxRegisteredClassListItemData* Item = Items(I);
    if (Item->ItemClass == AItemClass && Item->RegisteredClass == ARegisteredClass) {
      FItems->Delete(I);
      Item->Free();
    }
  }
}

// ---------------------------------------------------------------------------
// Registered classes
void TcxRegisteredClasses::Create(bool ARegisterClasses) {
  inherited::Create();
  FRegisterClasses = ARegisterClasses;
}

// Raises the list index error for a bad index, so the public accessors built on it never read
// outside the vector.
const TcxRegisteredClasses::TItem& TcxRegisteredClasses::Item(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) TList::Error(SListIndexError, AIndex);
  return FItems[size_t(AIndex)];
}

// A repeated class returns before anything else happens, so it is not registered for form
// descriptions again either.
void TcxRegisteredClasses::Register(TClass AClass, const String& ADescription) {
  if (GetIndexByClass(AClass) >= 0) return;
  FItems.push_back(TItem{ADescription, AClass});
  if (FSorted) Sort();
  if (FRegisterClasses) RegisterClass(AClass);
}

void TcxRegisteredClasses::Unregister(TClass AClass) {
  Integer I = GetIndexByClass(AClass);
  if (I >= 0) FItems.erase(FItems.begin() + I);
}

String TcxRegisteredClasses::Descriptions(Integer AIndex) const { return GetShortHint(Item(AIndex).Text); }
String TcxRegisteredClasses::Hints(Integer AIndex) const { return GetLongHint(Item(AIndex).Text); }

// Turning sorting off leaves the current order as it is; later classes are then appended.
void TcxRegisteredClasses::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (FSorted) Sort();
}

Integer TcxRegisteredClasses::GetIndexByClass(TClass AClass) const {
  for (Integer I = 0; I < Count(); ++I)
    if (FItems[size_t(I)].Class == AClass) return I;
  return -1;
}

String TcxRegisteredClasses::GetDescriptionByClass(TClass AClass) const {
  Integer I = GetIndexByClass(AClass);
  return I < 0 ? String() : Descriptions(I);
}

String TcxRegisteredClasses::GetHintByClass(TClass AClass) const {
  Integer I = GetIndexByClass(AClass);
  return I < 0 ? String() : Hints(I);
}

TClass TcxRegisteredClasses::FindByClassName(const String& AClassName) const {
  for (const TItem& I : FItems)
    if (I.Class->ClassName() == AClassName) return I.Class;
  return nullptr;
}

TClass TcxRegisteredClasses::FindByDescription(const String& ADescription) const {
  // A class registered with no text before the "|" has an empty description, and would otherwise
  // be found by an empty search.
  if (ADescription.empty()) return nullptr;
  for (Integer I = 0; I < Count(); ++I)
    if (Descriptions(I) == ADescription) return FItems[size_t(I)].Class;
  return nullptr;
}

// Only the part before the "|" is compared, so classes that differ just in their hints count as
// equal.
Integer TcxRegisteredClasses::CompareItems(Integer AIndex1, Integer AIndex2) {
  return AnsiCompareText(Descriptions(AIndex1), Descriptions(AIndex2));
}

void TcxRegisteredClasses::Sort() {
  // Insertion sort through CompareItems: registries hold a few dozen classes,
  // and equal descriptions keep their registration order.
  for (Integer I = 1; I < Count(); ++I)
    for (Integer J = I; J > 0 && CompareItems(J - 1, J) > 0; --J) std::swap(FItems[size_t(J - 1)], FItems[size_t(J)]);
}

// ---------------------------------------------------------------------------
// Weak links
void TcxObjectLinkController::Create() {
  inherited::Create();
  FLinks = New<TdxFastList>();
}

void TcxObjectLinkController::Destroy() {
  // Links still held would never learn of their objects' end: report them
  // gone now rather than leave them to dangle.
  if (FLinks)
    for (Integer I = 0; I < FLinks->Count(); ++I) static_cast<TcxObjectLink*>(FLinks->Items(I))->Ref = nullptr;
  // Frees the list but not the links, which belong to their takers. A later cxRemoveObjectLink
  // frees them without a controller.
  FreeAndNil(FLinks);
  inherited::Destroy();
}

TcxObjectLink* TcxObjectLinkController::AddLink(TObject* AObject) {
  auto* Link = New<TcxObjectLink>();
  Link->Ref = AObject;
  FLinks->Add(Link);
  return Link;
}

// A nil Ref means ClearLinks has already dropped the entry, so the search is skipped. Freeing the
// link is left to cxRemoveObjectLink.
void TcxObjectLinkController::RemoveLink(TcxObjectLink* ALink) {
  if (ALink->Ref) FLinks->Remove(ALink);
}

// One object may have several links, so the whole list is walked, backwards because entries are
// deleted on the way. The link objects survive for their holders to test.
void TcxObjectLinkController::ClearLinks(TObject* AObject) {
  for (Integer I = FLinks->Count() - 1; I >= 0; --I) {
    auto* Link = static_cast<TcxObjectLink*>(FLinks->Items(I));
    if (Link->Ref == AObject) {
      Link->Ref = nullptr;
      FLinks->Delete(I);
    }
  }
}

TcxObjectLinkController* cxObjectLinkController() { return FObjectLinkController; }

TcxObjectLink* cxAddObjectLink(TObject* AObject) {
  if (!AObject) return nullptr;
  if (FObjectLinkController) return FObjectLinkController->AddLink(AObject);
  // Outside the module's lifetime nothing would clear the link: hand out one
  // that already reports the object gone rather than one that may dangle.
  return New<TcxObjectLink>();
}

void cxRemoveObjectLink(TcxObjectLink* ALink) {
  if (!ALink) return;
  if (FObjectLinkController) FObjectLinkController->RemoveLink(ALink);
  ALink->Free();
}

void cxClearObjectLinks(TObject* AObject) {
  if (FObjectLinkController) FObjectLinkController->ClearLinks(AObject);
}

// ---------------------------------------------------------------------------
// Component list
void TcxComponentList::Create() { inherited::Create(false); }

void TcxComponentList::Destroy() {
  // Keeps the count above 0 for good, so removals during destruction raise no
  // OnComponentListChanged. A Clear in that time only moves it from 1 to 2 and back.
  FUpdateCount = 1;
  inherited::Destroy();
}

// The update bracket replaces a change event per item with a single ccnChanged, sent even if a
// Delete raises. OnNotify still fires for the items, and an already empty list reports nothing.
void TcxComponentList::Clear() {
  if (Count() > 0) {
    BeginUpdate();
    TFinally Cleanup([&] { EndUpdate(); });
    // From the back: taking out the first of many moves all the others, and
    // each component's free-notification link is found near the end.
    while (Count() > 0) Delete(Count() - 1);
  }
  inherited::Clear();
}

// Each call must match a BeginUpdate. An inner call in a nested update stays silent, because
// Update fires only at a count of 0; the outermost one fires even if nothing changed.
void TcxComponentList::EndUpdate() {
  --FUpdateCount;
  Update(nullptr, ccnChanged);
}

void TcxComponentList::Update(TComponent* AComponent, TcxComponentCollectionNotification AAction) {
  if (FUpdateCount == 0 && OnComponentListChanged) OnComponentListChanged(this, AComponent, AAction);
}

// An added item of the wrong class is extracted at once. The notifications for that extraction
// fail the class test too and match neither branch, so listeners never hear of the item.
void TcxComponentList::Notify(void* Ptr, TListNotification Action) {
  auto* Obj = static_cast<TObject*>(Ptr);
  if (Obj->InheritsFrom(GetItemClass()))
    DoNotify(static_cast<TComponent*>(Obj), Action);
  else if (Action == lnAdded)
    Extract(Obj);
}

void TcxComponentList::DoNotify(TComponent* AItem, TListNotification AAction) {
  inherited::Notify(AItem, AAction);
  if (OnNotify) OnNotify(this, AItem, AAction);
  // Indexed by the value of AAction, so the entries must stay in the order of TListNotification:
  // added, extracted, deleted.
  static constexpr TcxComponentCollectionNotification Map[] = {ccnAdded, ccnExtracted, ccnDeleting};
  Update(AItem, Map[AAction]);
}

// ---------------------------------------------------------------------------
// Helpers
String GetShortHint(const String& AHint) {
  size_t P = AHint.find(u'|');
  return P == String::npos ? AHint : AHint.substr(0, P);
}

String GetLongHint(const String& AHint) {
  size_t P = AHint.find(u'|');
  return P == String::npos ? AHint : AHint.substr(P + 1);
}

// The pointer leads into AStr's own buffer, so it holds only while that string lives unchanged.
const Char* GetPChar(const String& AStr, Integer AIndex) { return AStr.data() + (AIndex - 1); }

void cxAddFreeNotification(TComponent* AReceiver, TComponent* AComponent) {
  if (AComponent) AComponent->FreeNotification(AReceiver);
}

void cxRemoveFreeNotification(TComponent* AReceiver, TComponent* AComponent) {
  if (AComponent) AComponent->RemoveFreeNotification(AReceiver);
}

TPersistent* GetPersistentOwner(TPersistent* APersistent) { return APersistent->GetOwner(); }

// The 64-bit sum cannot overflow. Division truncates toward zero, so a negative sum is negated and
// rounded up first: -3 becomes (3 + 1) / 2 = 2, giving -2, while -4 becomes 5 / 2 = 2, also giving
// -2.
Integer GetRangeCenter(Integer A, Integer B) {
  Int64 Sum = Int64(A) + B;
  return Integer(Sum >= 0 ? Sum / 2 : -((-Sum + 1) / 2));
}

// NaN fails the comparison and gives -1; negative zero gives 1.
Integer cxSign(double AValue) { return AValue >= 0 ? 1 : -1; }

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void cxClassesInitialization() {
  // A second start keeps the existing controller, and with it the links already handed out.
  if (!FObjectLinkController) FObjectLinkController = New<TcxObjectLinkController>();
}

void cxClassesFinalization() {
  FreeAndNil(FObjectLinkController);
  // The helper is only forgotten here, not freed.
  cxDesignHelper = nullptr;
}
}  // namespace

IcxDesignHelper* cxDesignHelper = nullptr;

const TdxModule cxClassesModule = {u"cxClasses", &cxClassesInitialization, &cxClassesFinalization};
