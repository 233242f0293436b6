// TList, TObjectList, TComponentList, TInterfaceList, TBits.
#include "Classes.h"

#include <algorithm>

namespace {
// Merge sort: stable, and safe with a comparison that is not a strict order.
template <class T, class Less>
void MergeSort(std::vector<T>& V, Less L) {
  // Each pass writes every slot of Tmp before the swap, so a buffer as large as V is enough. An
  // empty or one-item vector skips the loop.
  std::vector<T> Tmp(V.size());
  for (size_t Width = 1; Width < V.size(); Width *= 2) {
    for (size_t Lo = 0; Lo < V.size(); Lo += 2 * Width) {
      // Both bounds are clamped to the end. With 5 items and Width 2, the run at Lo 4 gets Mid 5
      // and Hi 5, so its single item is just copied across.
      size_t Mid = std::min(Lo + Width, V.size()), Hi = std::min(Lo + 2 * Width, V.size());
      // The right run supplies an item only when it is strictly less, so equal items keep their
      // order; Mid and Hi bound the reads whatever the comparison answers.
      size_t A = Lo, B = Mid, K = Lo;
      while (A < Mid && B < Hi) Tmp[K++] = L(V[B], V[A]) ? V[B++] : V[A++];
      while (A < Mid) Tmp[K++] = V[A++];
      while (B < Hi) Tmp[K++] = V[B++];
    }
    V.swap(Tmp);
  }
}
}  // namespace

// ---------------------------------------------------------------------------
void TList::Error(const String& Msg, NativeInt Data) { throw EListError(Msg, {Data}); }

// Error throws, so a normal return guarantees that the slot exists and callers can index FList
// directly.
void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
}

void TList::Destroy() {
  // Clearing comes before the parent's part so that each remaining item still passes through the
  // virtual Notify, where an owning list frees it.
  Clear();
  inherited::Destroy();
}

Integer TList::Add(void* Item) {
  Integer Result = Count();
  Insert(Result, Item);
  return Result;
}

void TList::Insert(Integer Index, void* Item) {
  // Index may equal Count, which appends; Add relies on that.
  if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
  FList.insert(FList.begin() + Index, Item);
  // FCapacity follows the vector only once the count outgrows it, so a larger capacity set earlier
  // is kept.
  if (Count() > FCapacity) FCapacity = Integer(FList.capacity());
  // Null items are stored but not announced, here and in Delete and SetItems.
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  void* Temp = FList[size_t(Index)];
  FList.erase(FList.begin() + Index);
  // The slot is gone before Notify runs, so a handler that frees the item or looks at the list no
  // longer finds it there.
  if (Temp) Notify(Temp, lnDeleted);
}

Integer TList::Remove(void* Item) {
  Integer Result = IndexOf(Item);
  if (Result >= 0) Delete(Result);
  return Result;
}

// Gives the item up without lnDeleted, so an owning list does not free it and the caller takes
// over. A missing item gives null.
void* TList::Extract(void* Item) {
  Integer I = IndexOf(Item);
  if (I < 0) return nullptr;
  ExtractAt(I);
  return Item;
}

// Does no range check of its own: callers pass an index they have just found.
void TList::ExtractAt(Integer Index) {
  void* Item = FList[size_t(Index)];
  FList.erase(FList.begin() + Index);
  Notify(Item, lnExtracted);
}

Integer TList::IndexOf(void* Item) const {
  auto It = std::find(FList.begin(), FList.end(), Item);
  return It == FList.end() ? -1 : Integer(It - FList.begin());
}

void* TList::Items(Integer Index) const {
  CheckIndex(Index);
  return FList[size_t(Index)];
}

void TList::SetItems(Integer Index, void* Item) {
  CheckIndex(Index);
  void* Temp = FList[size_t(Index)];
  // Storing the same pointer again must do nothing; otherwise an owning list would free the object
  // it still holds.
  if (Temp == Item) return;
  FList[size_t(Index)] = Item;
  if (Temp) Notify(Temp, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0) Error(SListCountError, NewCount);
  if (NewCount > Count()) {
    if (NewCount > FCapacity) SetCapacity(NewCount);
    // New slots are null and raise no notification.
    FList.resize(size_t(NewCount), nullptr);
  } else {
    // Deleting from the back gives each dropped item its notification and moves no other items.
    for (Integer I = Count() - 1; I >= NewCount; --I) Delete(I);
  }
}

void TList::SetCapacity(Integer NewCapacity) {
  // The capacity can't fall below the items held, so 0 is accepted only for an empty list.
  if (NewCapacity < Count() || NewCapacity > 0x7FFFFFF) Error(SListCapacityError, NewCapacity);
  // Storage grows on request but is handed back only at 0; other reductions change just the
  // recorded FCapacity.
  if (NewCapacity > Integer(FList.capacity())) FList.reserve(size_t(NewCapacity));
  else if (NewCapacity == 0) FList.shrink_to_fit();
  FCapacity = NewCapacity;
}

// On an empty list First asks for index 0 and Last for -1, so both raise EListError.
void* TList::First() const { return Items(0); }
void* TList::Last() const { return Items(Count() - 1); }

void TList::Clear() {
  SetCount(0);
  SetCapacity(0);
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

// NewIndex is the final position: moving 0 to 2 in a, b, c, d gives b, c, a, d. The list keeps the
// item throughout, so nothing is notified.
void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* Item = FList[size_t(CurIndex)];
  FList.erase(FList.begin() + CurIndex);
  FList.insert(FList.begin() + NewIndex, Item);
}

// Only nulls go, and these were never announced, so no Notify is needed.
void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

void TList::Sort(const TListSortCompare& Compare) {
  if (Count() > 1) MergeSort(FList, [&](void* A, void* B) { return Compare(A, B) < 0; });
}

void TList::Assign(TList* ListA, TListAssignOp AOperator, TList* ListB) {
  TList* Source = ListA;
  // With ListB given, this list first takes over ListA, and the operator then combines that
  // content with ListB. The cases below use 1, 2, 3 here and 2, 3, 4 in Source.
  if (ListB) {
    Assign(ListA);
    Source = ListB;
  }
  if (!Source) return;
  switch (AOperator) {
    case laCopy:
      Clear();
      SetCapacity(Source->Capacity() > Source->Count() ? Source->Capacity() : Source->Count());
      for (Integer I = 0; I < Source->Count(); ++I) Add(Source->Items(I));
      break;
    // Leaves 2, 3. Going backwards keeps the indexes still to be visited valid after a Delete.
    case laAnd:
      for (Integer I = Count() - 1; I >= 0; --I)
        if (Source->IndexOf(Items(I)) < 0) Delete(I);
      break;
    // Gives 1, 2, 3, 4; a pointer repeated in Source is added once, as the second look finds it.
    case laOr:
      for (Integer I = 0; I < Source->Count(); ++I)
        if (IndexOf(Source->Items(I)) < 0) Add(Source->Items(I));
      break;
    case laXor: {
      // The newcomers are collected before the shared items are deleted, since afterwards those
      // would look new too. The result is 1, 4.
      std::vector<void*> Added;
      for (Integer I = 0; I < Source->Count(); ++I)
        if (IndexOf(Source->Items(I)) < 0) Added.push_back(Source->Items(I));
      for (Integer I = Count() - 1; I >= 0; --I)
        if (Source->IndexOf(Items(I)) >= 0) Delete(I);
      for (void* P : Added) Add(P);
      break;
    }
    // Leaves 1, the items Source does not have.
    case laSrcUnique:
      for (Integer I = Count() - 1; I >= 0; --I)
        if (Source->IndexOf(Items(I)) >= 0) Delete(I);
      break;
    case laDestUnique: {
      // The comparison needs the old content, so the survivors are gathered before Clear. The
      // result is 4.
      std::vector<void*> Keep;
      for (Integer I = 0; I < Source->Count(); ++I)
        if (IndexOf(Source->Items(I)) < 0) Keep.push_back(Source->Items(I));
      Clear();
      for (void* P : Keep) Add(P);
      break;
    }
  }
}

void TList::Notify(void*, TListNotification) {}

// ---------------------------------------------------------------------------
void TObjectList::Create(bool AOwnsObjects) {
  inherited::Create();
  FOwnsObjects = AOwnsObjects;
}

void TObjectList::Notify(void* Ptr, TListNotification Action) {
  // Only lnDeleted frees; an extracted object stays alive for whoever took it.
  if (FOwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
  inherited::Notify(Ptr, Action);
}

// Null slots are skipped and a negative start counts as 0. To find the next match, pass the last
// result plus 1; -1 ends the search.
Integer TObjectList::FindInstanceOf(TClass AClass, bool AExact, Integer AStartAt) const {
  for (Integer I = std::max(AStartAt, 0); I < Count(); ++I) {
    TObject* O = Items(I);
    if (O && (AExact ? O->ClassType() == AClass : O->InheritsFrom(AClass))) return I;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Receives the free notifications of a TComponentList's components.
class TComponentListNexus : public TComponent {
  NV_CLASS(TComponentListNexus, TComponent)
 public:
  // Set just after creation in TComponentList::Notify; until then it is null, hence the test
  // below.
  TComponentList* List = nullptr;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove && List) List->ExtractFreed(AComponent);
    inherited::Notification(AComponent, Operation);
  }
};

void TComponentList::Destroy() {
  // Emptying the list calls RemoveFreeNotification with the nexus, so the nexus has to outlive
  // this call.
  inherited::Destroy();  // may still notify the nexus
  FreeAndNil(FNexus);
}

Integer TComponentList::Add(TComponent* AComponent) { return TObjectList::Add(AComponent); }
TComponent* TComponentList::Items(Integer Index) const { return static_cast<TComponent*>(TObjectList::Items(Index)); }
Integer TComponentList::IndexOf(TComponent* AComponent) const { return TObjectList::IndexOf(AComponent); }
Integer TComponentList::Remove(TComponent* AComponent) { return TObjectList::Remove(AComponent); }

void TComponentList::ExtractFreed(TComponent* AComponent) {
  // From the back: components made in turn are mostly freed last first.
  void* const* Items = List();
  for (Integer I = Count(); I-- > 0;)
    if (Items[I] == AComponent) {
      // Extracting rather than deleting matters: the component is already being destroyed, and an
      // owning list would free it a second time.
      ExtractAt(I);
      return;
    }
}

void TComponentList::Notify(void* Ptr, TListNotification Action) {
  auto* C = static_cast<TComponent*>(static_cast<TObject*>(Ptr));
  if (Action == lnAdded) {
    // The nexus is made with the first component, so a list that stays empty never has one.
    if (!FNexus) {
      auto* N = New<TComponentListNexus>(nullptr);
      N->List = this;
      FNexus = N;
    }
    C->FreeNotification(FNexus);
  } else if (FNexus) {
    // The link is cut before the inherited call, which may free C.
    C->RemoveFreeNotification(FNexus);
  }
  inherited::Notify(Ptr, Action);
}

// ---------------------------------------------------------------------------
Integer TInterfaceList::Add(IInterface* Item) {
  FList.push_back(Item);
  return Count() - 1;
}

void TInterfaceList::Insert(Integer Index, IInterface* Item) {
  if (Index < 0 || Index > Count()) TList::Error(SListIndexError, Index);
  FList.insert(FList.begin() + Index, Item);
}

void TInterfaceList::Delete(Integer Index) {
  if (Index < 0 || Index >= Count()) TList::Error(SListIndexError, Index);
  FList.erase(FList.begin() + Index);
}

// Returns the index the item had, or -1 when it was not in the list.
Integer TInterfaceList::Remove(IInterface* Item) {
  Integer I = IndexOf(Item);
  if (I >= 0) Delete(I);
  return I;
}

Integer TInterfaceList::IndexOf(IInterface* Item) const {
  auto It = std::find(FList.begin(), FList.end(), Item);
  return It == FList.end() ? -1 : Integer(It - FList.begin());
}

IInterface* TInterfaceList::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) TList::Error(SListIndexError, Index);
  return FList[size_t(Index)];
}

void TInterfaceList::SetItems(Integer Index, IInterface* Item) {
  if (Index < 0 || Index >= Count()) TList::Error(SListIndexError, Index);
  FList[size_t(Index)] = Item;
}

void TInterfaceList::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= Count()) TList::Error(SListIndexError, Index1);
  if (Index2 < 0 || Index2 >= Count()) TList::Error(SListIndexError, Index2);
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

IInterface* TInterfaceList::First() const { return Items(0); }
IInterface* TInterfaceList::Last() const { return Items(Count() - 1); }

// ---------------------------------------------------------------------------
bool TBits::Bits(Integer Index) const {
  if (Index < 0 || Index >= Size()) TList::Error(SListIndexError, Index);
  return FBits[size_t(Index)];
}

void TBits::SetBits(Integer Index, bool Value) {
  if (Index < 0) TList::Error(SListIndexError, Index);
  // Writing past the end grows the set, even for False: setting bit 9 of a 4-bit set makes the
  // size 10, with bits 4 to 8 False. Reading there raises instead.
  if (Index >= Size()) SetSize(Index + 1);
  FBits[size_t(Index)] = Value;
}

void TBits::SetSize(Integer Value) {
  if (Value < 0) TList::Error(SListCountError, Value);
  FBits.resize(size_t(Value), false);
}

Integer TBits::OpenBit() const {
  for (size_t I = 0; I < FBits.size(); ++I)
    if (!FBits[I]) return Integer(I);
  // With no bit clear this is one past the end, an index SetBits accepts by growing.
  return Size();
}
