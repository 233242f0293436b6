// TPersistent, TComponent, collections, the class registry and short cuts.
#include "Classes.h"

#include <algorithm>
#include <map>
#include <mutex>

// ---------------------------------------------------------------------------
void TPersistent::Assign(TPersistent* Source) {
  if (Source) Source->AssignTo(this);
  else AssignError(nullptr);
}

// Last stop of the two-way dispatch: Assign asks the source to copy itself, and a source that does
// not know Dest ends here. The call goes to Dest so that the error can name both classes.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

// Called on the destination, so ClassName() is the target's class and Source may be null.
void TPersistent::AssignError(TPersistent* Source) {
  String SourceName = Source ? Source->ClassName() : String(u"nil");
  throw EConvertError(SAssignError, {SourceName, ClassName()});
}

void TPersistent::DefineProperties(TFiler*) {}
TPersistent* TPersistent::GetOwner() { return nullptr; }

// Climbs the owners recursively and joins their paths with dots. An owner with an empty path adds
// nothing, so the result is then the class name alone.
String TPersistent::GetNamePath() {
  String Result = ClassName();
  if (TPersistent* Owner = GetOwner()) {
    String OwnerPath = Owner->GetNamePath();
    if (!OwnerPath.empty()) Result = OwnerPath + u"." + Result;
  }
  return Result;
}

// ---------------------------------------------------------------------------
void TComponent::Published(TPropertyTable& P) {
  // The name is written in the object header, not as a property.
  P.Property(u"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  P.Property(u"Tag", &TComponent::Tag, &TComponent::SetTag).SetDefault(0);
}

// The name is still empty here, so joining the owner cannot clash with another component. The
// owner's opInsert goes out from this call, before any code that a derived Create runs after its
// inherited call.
void TComponent::Create(TComponent* AOwner) {
  inherited::Create();
  FComponentStyle = {csInheritable};
  if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  if (!FComponentState.Contains(csDestroying)) Destroying();
  inherited::BeforeDestruction();
}

// Marks the whole tree below this component before anything is freed, so each one can tell that
// its owner is going too. The early return makes repeated calls harmless.
void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* C : FComponents) C->Destroying();
}

// The order matters: owned components go first, while this one still has its owner and its links;
// then it leaves the owner, and last it tells the components linked to it from elsewhere.
void TComponent::Destroy() {
  Destroying();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  RemoveFreeNotifications();
  inherited::Destroy();
}

void TComponent::DestroyComponents() {
  // Last created first. A component somebody watches leaves through
  // RemoveComponent, so the owner and its components hear of it.
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    if (Instance->FComponentState.Contains(csFreeNotification)) RemoveComponent(Instance);
    else Remove(Instance);
    // Both branches above have cleared the instance's FOwner, so its own Destroy does not call
    // RemoveComponent again. The loop reads the back of the list anew each time, as freeing one
    // component may take others along.
    Instance->Free();
  }
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) TList::Error(SListIndexError, Index);
  return FComponents[size_t(Index)];
}

Integer TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : Integer(It - L.begin());
}

// Out-of-range values are clamped, not refused. Value is the final position, counted after the
// component has been taken out: moving A to 2 in A, B, C gives B, C, A.
void TComponent::SetComponentIndex(Integer Value) {
  if (!FOwner) return;
  Integer I = ComponentIndex();
  auto& L = FOwner->FComponents;
  Value = std::clamp<Integer>(Value, 0, Integer(L.size()) - 1);
  if (I < 0 || I == Value) return;
  L.erase(L.begin() + I);
  L.insert(L.begin() + Value, this);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  EraseFromBack(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

// Both checks come before any change, so if one throws, the component keeps its old owner. Passing
// an empty current name makes the name check treat the component as a newcomer.
void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, u"", AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  ValidateRename(AComponent, AComponent->FName, u"");
  // Sent before the component is taken out, so it is still in the list and hears of its own
  // removal, with its owner still set.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

// Names are unique within one owner without regard to case. A change of case only, such as Button1
// to BUTTON1, returns early, and an empty name is allowed any number of times.
void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* Existing = FindComponent(NewName);
  if (Existing && Existing != AComponent) throw EComponentError(SDuplicateName, {NewName});
}

// An empty name finds nothing, although several unnamed components may be in the list.
TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::SetName(const String& NewName) {
  // An exact comparison, so a change of case still goes through. The checks that follow throw
  // before ChangeName, which leaves the old name in place.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(SInvalidName, {NewName});
  if (FOwner) FOwner->ValidateRename(this, FName, NewName);
  else ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent) FComponentStyle.Include(csSubComponent);
  else FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetComponentState(TComponentStateEnum Flag, bool On) {
  if (On) FComponentState.Include(Flag);
  else FComponentState.Exclude(Flag);
}

// Links two components so that each hears when the other is destroyed. Asking twice adds no second
// entry.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Components of one owner hear of each other through the owner.
  if (!FOwner || AComponent->FOwner != FOwner) {
    // Both sides list each other, so the shorter list tells whether they are
    // linked: a receiver many components watch is not searched for each.
    const bool Mine = FFreeNotifies.size() <= AComponent->FFreeNotifies.size();
    const auto& Shorter = Mine ? FFreeNotifies : AComponent->FFreeNotifies;
    const TComponent* Other = Mine ? AComponent : this;
    if (std::find(Shorter.rbegin(), Shorter.rend(), Other) == Shorter.rend()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FFreeNotifies.push_back(this);
      AComponent->FComponentState.Include(csFreeNotification);
    }
  }
  // Set even when both have the same owner and no link was made: DestroyComponents looks at this
  // flag to choose RemoveComponent, which notifies, over the silent Remove.
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) { EraseFromBack(FFreeNotifies, AComponent); }

// Drops the link on both sides but leaves csFreeNotification set, so the flag means that somebody
// asked at some time, not that a link still exists.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  // Both sides list each other: the shorter list tells whether there is a
  // link, so a receiver's long one is searched only to drop one.
  TComponent* Short = FFreeNotifies.size() <= AComponent->FFreeNotifies.size() ? this : AComponent;
  TComponent* Long = Short == this ? AComponent : this;
  if (EraseFromBack(Short->FFreeNotifies, Long)) Long->RemoveNotification(Short);
}

void TComponent::RemoveFreeNotifications() {
  // Both sides forget the link before the other side hears of the removal,
  // so a receiver that does not call the inherited Notification cannot loop.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Other->RemoveNotification(this);
    // When this runs from Destroy, the owned components are already gone and the owner is cleared.
    // A receiver should use the pointer to find and clear its references, not to read further
    // state.
    Other->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  Integer I = ComponentCount() - 1;
  while (I >= 0) {
    FComponents[size_t(I)]->Notification(AComponent, Operation);
    --I;
    if (I >= ComponentCount()) I = ComponentCount() - 1;
  }
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::ReadState(TReader* Reader) {
  // The parent is set before the properties are read, so setters that depend on it find it in
  // place.
  if (HasParent() && Reader->Parent()) SetParentComponent(Reader->Parent());
  Reader->ReadData(this);
}

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }
void TComponent::SetChildOrder(TComponent*, Integer) {}
void TComponent::SetParentComponent(TComponent*) {}
bool TComponent::ExecuteAction(TBasicAction*) { return false; }
bool TComponent::UpdateAction(TBasicAction*) { return false; }
// Replaces the class-name path of TPersistent and does not climb to the owner. For an unnamed
// component it is empty, and the objects it holds then show only their class names.
String TComponent::GetNamePath() { return FName; }

// ---------------------------------------------------------------------------
void TCollectionItem::Create(TCollection* ACollection) {
  inherited::Create();
  SetCollection(ACollection);
}

// Leaving the collection here is what shortens FItems, so the loops that free the last item until
// none is left rely on it.
void TCollectionItem::Destroy() {
  SetCollection(nullptr);
  inherited::Destroy();
}

// Does not set FCollection itself: RemoveItem clears it and InsertItem sets it, together with the
// list, so that the two stay in step.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& L = FCollection->FItems;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : Integer(It - L.begin());
}

// Unlike SetComponentIndex, a value out of range is an error and is not clamped. Changed(true)
// reports all items, since those in between have shifted as well.
void TCollectionItem::SetIndex(Integer Value) {
  Integer Cur = Index();
  if (Cur < 0 || Cur == Value) return;
  auto& L = FCollection->FItems;
  if (Value < 0 || Value >= Integer(L.size())) TList::Error(SListIndexError, Value);
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  Changed(true);
}

String TCollectionItem::DisplayName() const { return ClassName(); }
void TCollectionItem::SetDisplayName(const String&) { Changed(false); }
TPersistent* TCollectionItem::GetOwner() { return FCollection; }

String TCollectionItem::GetNamePath() {
  // Gives paths such as Grid1.Columns[2], where the part before the bracket comes from the
  // collection.
  if (FCollection) return Format(u"%s[%d]", {FCollection->GetNamePath(), Index()});
  return ClassName();
}

// A null item tells Update that all of them may have changed. Nothing is sent while an update is
// open.
void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
void TCollection::Create(TCollectionItemClass AItemClass) {
  inherited::Create();
  FItemClass = AItemClass;
}

void TCollection::Destroy() {
  // Keeps Changed silent while the items go, so Update is not called on a collection being torn
  // down.
  FUpdateCount = 1;
  while (!FItems.empty()) FItems.back()->Free();
  inherited::Destroy();
}

// The new item adds itself through SetCollection and InsertItem, so nothing is pushed here; doing
// so would list it twice.
TCollectionItem* TCollection::Add() { return FItemClass.Create(this); }

// The item is appended first and then moved, so cnAdded goes out while it is still last.
TCollectionItem* TCollection::Insert(Integer Index) {
  TCollectionItem* Item = Add();
  Item->SetIndex(Index);
  return Item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* Item = Items(Index);
  // Sent while the item is whole and in its place; Free then leads to RemoveItem, which sends
  // cnExtracting. Clear sends only the latter.
  Notify(Item, cnDeleting);
  Item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  WithUpdate(this, [&] {
    while (!FItems.empty()) FItems.back()->Free();
  });
}

TCollectionItem* TCollection::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) TList::Error(SListIndexError, Index);
  return FItems[size_t(Index)];
}

void TCollection::SetItems(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

// IDs stay with their items when indexes shift, so an ID can be kept where an index cannot.
TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* I : FItems)
    if (I->FID == ID) return I;
  return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TCollection*>(Source)) {
    WithUpdate(this, [&] {
      Clear();
      // Items are created anew and filled by their own Assign, so they get new IDs and not those
      // of the source.
      for (TCollectionItem* I : S->FItems) Add()->Assign(I);
    });
    return;
  }
  inherited::Assign(Source);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// Only the outermost call reports: after two BeginUpdate calls the first EndUpdate takes the count
// from 2 to 1 and Update stays quiet. The test keeps an extra call from taking the count below
// zero.
void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  if (Action == cnAdded) Added(Item);
  else if (Action == cnDeleting) Deleting(Item);
}

// The class check comes before any change, so a refused item leaves the list untouched. FNextID
// only counts up here, so the ID of a removed item is not given out again. List, owner and ID are
// set before the notification, so receivers see a complete item.
void TCollection::InsertItem(TCollectionItem* Item) {
  if (FItemClass && !Item->InheritsFrom(FItemClass)) throw EListError(SInvalidPropertyValue);
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  SetItemName(Item);
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Sent before the erase, while the item still has its index and collection.
  Notify(Item, cnExtracting);
  EraseFromBack(FItems, Item);
  Item->FCollection = nullptr;
  Changed();
}

// A collection does not know its property's name, so it compares itself with each object property
// of the owner. Without a match, or if the owner has no path, the class name stands in.
String TCollection::GetNamePath() {
  String Result = ClassName();
  TPersistent* Owner = GetOwner();
  if (!Owner) return Result;
  String OwnerPath = Owner->GetNamePath();
  if (OwnerPath.empty()) return Result;
  // The owner's published property that holds this collection.
  for (const TPropInfo* P : Owner->ClassType()->AllProperties())
    if (P->Kind == tkClass && P->GetObj && P->GetObj(Owner) == this) return OwnerPath + u"." + P->Name;
  return Result;
}

void TOwnedCollection::Create(TPersistent* AOwner, TCollectionItemClass AItemClass) {
  FOwner = AOwner;
  inherited::Create(AItemClass);
}

// ---------------------------------------------------------------------------
// Class registry
namespace {
// One lock guards all three members.
struct TRegistry {
  std::mutex Lock;
  std::map<String, TClass> ByName;  // key: ASCII upper case
  std::map<TClass, TClass> GroupOf;  // a group's root maps to itself
  TClass ActiveGroup = nullptr;
};
// Built on first use, so classes can be registered during static initialisation whatever the order
// of the source files.
TRegistry& Registry() {
  static TRegistry R;
  return R;
}
// Registering the same class again under its name does nothing; a different class under that name
// throws. Keys are upper case, so names differing only in case collide.
void RegisterName(const String& Name, TClass AClass) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  auto [It, Inserted] = R.ByName.emplace(UpperCase(Name), AClass);
  if (!Inserted && It->second != AClass)
    throw EFilerError(u"A class named %s already exists", {Name});
}
}  // namespace

void RegisterClass(TClass AClass) {
  // Ancestors up to TPersistent come along, as descriptions may name them.
  for (TClass C = AClass; C && C != TObject::StaticClass(); C = C->ClassParent()) {
    // The lock is taken once for each name inside RegisterName. Holding it around this loop would
    // deadlock, as std::mutex is not recursive.
    RegisterName(C->ClassName(), C);
    if (C == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

void RegisterClassAlias(TClass AClass, const String& Alias) { RegisterName(Alias, AClass); }

// Walks the whole map because aliases may list the class under further names. Ancestors registered
// along with it stay.
void UnRegisterClass(TClass AClass) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  for (auto It = R.ByName.begin(); It != R.ByName.end();)
    It = It->second == AClass ? R.ByName.erase(It) : std::next(It);
}

TClass GetClass(const String& ClassName) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  auto It = R.ByName.find(UpperCase(ClassName));
  return It == R.ByName.end() ? nullptr : It->second;
}

TClass FindClass(const String& ClassName) {
  TClass C = GetClass(ClassName);
  if (!C) throw EClassNotFound(SClassNotFound, {ClassName});
  return C;
}

// ---------------------------------------------------------------------------
// Class groups
void StartClassGroup(TClass AClass) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  // Mapping the root to itself is what ends the search in ClassGroupOf.
  R.GroupOf[AClass] = AClass;
}

void GroupDescendentsWith(TClass AClass, TClass AClassGroup) {
  if (!AClass || !AClassGroup) return;
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  // A later call replaces the earlier group of the same class.
  R.GroupOf[AClass] = AClassGroup;
}

TClass ClassGroupOf(TClass AClass) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  // The nearest ancestor with a group decides; a class grouped with another
  // takes that class's group, or the class itself when it has none. The
  // steps are bounded, so groups that name each other cannot loop.
  TClass Found = nullptr;
  for (TClass C = AClass; C && !Found; C = C->ClassParent()) {
    auto It = R.GroupOf.find(C);
    if (It != R.GroupOf.end()) Found = It->second;
  }
  for (size_t Step = 0; Found && Step < R.GroupOf.size(); ++Step) {
    TClass Next = nullptr;
    for (TClass C = Found; C && !Next; C = C->ClassParent()) {
      auto It = R.GroupOf.find(C);
      if (It != R.GroupOf.end()) Next = It->second;
    }
    // Ends at a root, which finds itself, or at a class with no group, which is then the result.
    // With Edit grouped with Control and Control a root, Found is Control at once and the first
    // step stops here.
    if (!Next || Next == Found) break;
    Found = Next;
  }
  return Found;
}

// Returns the previous group so that a caller can put it back. ClassGroupOf does not consult it.
TClass ActivateClassGroup(TClass AClass) {
  auto& R = Registry();
  std::lock_guard<std::mutex> G(R.Lock);
  TClass Old = R.ActiveGroup;
  R.ActiveGroup = AClass;
  return Old;
}

// ---------------------------------------------------------------------------
// Short cuts
TShortCut ShortCut(Word Key, TShiftState Shift) {
  // The key must fit the low byte, which ShortCutToKey reads back; higher bits would mix with the
  // modifier flags.
  if (Key & 0xFF00) return 0;
  TShortCut R = Key;
  if (Shift.Contains(ssShift)) R |= scShift;
  if (Shift.Contains(ssCtrl)) R |= scCtrl;
  if (Shift.Contains(ssAlt)) R |= scAlt;
  return R;
}

void ShortCutToKey(TShortCut SC, Word& Key, TShiftState& Shift) {
  Key = SC & 0xFF;
  // Cleared first, so nothing the caller had in the set survives.
  Shift = {};
  if (SC & scShift) Shift.Include(ssShift);
  if (SC & scCtrl) Shift.Include(ssCtrl);
  if (SC & scAlt) Shift.Include(ssAlt);
}

namespace {
struct TKeyName {
  Word Key;
  const char16_t* Name;
};
// Used in both directions: changing a name here also changes which texts TextToShortCut accepts.
const TKeyName kKeyNames[] = {
    {0x08, u"BkSp"}, {0x09, u"Tab"},   {0x0D, u"Enter"}, {0x1B, u"Esc"},  {0x20, u"Space"},
    {0x21, u"PgUp"}, {0x22, u"PgDn"},  {0x23, u"End"},   {0x24, u"Home"}, {0x25, u"Left"},
    {0x26, u"Up"},   {0x27, u"Right"}, {0x28, u"Down"},  {0x2D, u"Ins"},  {0x2E, u"Del"},
};

String KeyName(Word Key) {
  // For digits and capital letters the key code equals the character code.
  if ((Key >= u'0' && Key <= u'9') || (Key >= u'A' && Key <= u'Z')) return String(1, Char(Key));
  // Function keys: 0x70 - 0x6F gives F1 and 0x87 - 0x6F gives F24.
  if (Key >= 0x70 && Key <= 0x87) return u"F" + IntToStr(Key - 0x6F);
  for (const auto& K : kKeyNames)
    if (K.Key == Key) return K.Name;
  return String();
}
}  // namespace

String ShortCutToText(TShortCut SC) {
  String Name = KeyName(SC & 0xFF);
  // A key without a name gives empty text even with modifiers, so a bare "Ctrl+" is not returned.
  if (Name.empty()) return String();
  String R;
  if (SC & scShift) R += u"Shift+";
  if (SC & scCtrl) R += u"Ctrl+";
  if (SC & scAlt) R += u"Alt+";
  return R + Name;
}

// Strips modifiers in whatever order they come: "Ctrl+Shift+F5" loses 5 and then 6 characters, and
// F5 is found as key 0x74. ShortCutToText would write the same short cut with Shift first.
TShortCut TextToShortCut(const String& Text) {
  TShortCut Shift = 0;
  String S = Text;
  while (true) {
    if (StartsText(u"Shift+", S)) {
      Shift |= scShift;
      S = S.substr(6);
    } else if (StartsText(u"Ctrl+", S)) {
      Shift |= scCtrl;
      S = S.substr(5);
    } else if (StartsText(u"Alt+", S)) {
      Shift |= scAlt;
      S = S.substr(4);
    } else {
      break;
    }
  }
  // Modifiers without a key make no short cut.
  if (S.empty()) return 0;
  // Tries each code through KeyName, so reading and writing share one set of names. Codes without
  // a name give empty text and cannot match, as S is not empty here.
  for (Word Key = 0x08; Key <= 0xFF; ++Key)
    if (SameText(KeyName(Key), S)) return TShortCut(Key | Shift);
  return 0;
}
