/*
 * Supplies the base containers of the library: owned persistent objects, a notifier for freed
 * components, a linked list that stores only its tail, and a growable pointer array with a version
 * that can own its objects. The array's operations rest on Reallocate, which alone changes its
 * storage, and on Insert and ExtractByIndex, which shift the items. Sorting takes the raw array
 * through dxQuickSortList, which picks the helper for several threads or the local sort. The local
 * sort first partitions coarsely and then finishes with one insertion pass over the whole array.
 */
#include "dxCoreClasses.h"

#include "dxThreading.h"

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Owned persistent objects
void TcxInterfacedPersistent::Create(TPersistent* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

void TcxOwnedPersistent::Create(TPersistent* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

void TcxOwnedPersistent::Assign(TPersistent* Source) {
  // A null source or one of another class goes to the inherited Assign; DoAssign sees only
  // TcxOwnedPersistent objects.
  if (Source && Source->Is<TcxOwnedPersistent>())
    DoAssign(Source);
  else
    inherited::Assign(Source);
}

// ---------------------------------------------------------------------------
// Free notificator
void TcxFreeNotificator::AddSender(TComponent* ASender) {
  if (ASender) ASender->FreeNotification(this);
}

void TcxFreeNotificator::RemoveSender(TComponent* ASender) {
  if (ASender) ASender->RemoveFreeNotification(this);
}

void TcxFreeNotificator::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Other operations are ignored, so the handler hears only of components being removed.
  if (Operation == opRemove && OnFreeNotification) OnFreeNotification(AComponent);
}

// ---------------------------------------------------------------------------
// Doubly linked object list
void TcxDoublyLinkedObjectList::Destroy() {
  Clear();
  inherited::Destroy();
}

TcxDoublyLinkedObject* TcxDoublyLinkedObjectList::CreateLinkedObject() {
  return GetLinkedObjectClass().Create();
}

// Appends in constant time, as the tail is at hand. Both links are overwritten, so a node taken
// out by Extract can be added again although it still carries its old ones.
void TcxDoublyLinkedObjectList::DoAdd(TcxDoublyLinkedObject* ALinkedObject) {
  ALinkedObject->FPrev = FLast;
  ALinkedObject->FNext = nullptr;
  if (FLast) FLast->FNext = ALinkedObject;
  FLast = ALinkedObject;
}

TcxDoublyLinkedObjectClass TcxDoublyLinkedObjectList::GetLinkedObjectClass() {
  return ClassOf<TcxDoublyLinkedObject>();
}

TcxDoublyLinkedObject* TcxDoublyLinkedObjectList::Add() {
  TcxDoublyLinkedObject* Result = CreateLinkedObject();
  DoAdd(Result);
  return Result;
}

void TcxDoublyLinkedObjectList::Clear() {
  while (FLast) {
    // Read before Free, since the node's links are gone afterwards.
    TcxDoublyLinkedObject* Prev = FLast->FPrev;
    FLast->Free();
    FLast = Prev;
  }
}

void TcxDoublyLinkedObjectList::Delete(TcxDoublyLinkedObject* ALinkedObject) {
  Extract(ALinkedObject);
  ALinkedObject->Free();
}

// Joins the neighbours and moves FLast back when the tail leaves: taking C out of A, B, C makes B
// the tail. The node is not freed and keeps its own link values.
void TcxDoublyLinkedObjectList::Extract(TcxDoublyLinkedObject* ALinkedObject) {
  if (ALinkedObject->FPrev) ALinkedObject->FPrev->FNext = ALinkedObject->FNext;
  if (ALinkedObject->FNext) ALinkedObject->FNext->FPrev = ALinkedObject->FPrev;
  if (FLast == ALinkedObject) FLast = ALinkedObject->FPrev;
}

void TcxDoublyLinkedObjectList::Remove(TcxDoublyLinkedObject* ALinkedObject) { Delete(ALinkedObject); }

// FLast needs no update, because ADestination still follows the new node. ASource must not be
// linked elsewhere, as its old neighbours are not repaired.
void TcxDoublyLinkedObjectList::InsertBefore(TcxDoublyLinkedObject* ADestination, TcxDoublyLinkedObject* ASource) {
  ASource->FPrev = ADestination->FPrev;
  ASource->FNext = ADestination;
  if (ADestination->FPrev) ADestination->FPrev->FNext = ASource;
  ADestination->FPrev = ASource;
}

void TcxDoublyLinkedObjectList::InsertAfter(TcxDoublyLinkedObject* ADestination, TcxDoublyLinkedObject* ASource) {
  ASource->FPrev = ADestination;
  // The old successor must be read before ADestination's link is overwritten below.
  ASource->FNext = ADestination->FNext;
  if (ADestination->FNext) ADestination->FNext->FPrev = ASource;
  ADestination->FNext = ASource;
  if (FLast == ADestination) FLast = ASource;
}

TcxDoublyLinkedObject* TcxDoublyLinkedObjectList::First() const {
  // No head is stored, so this walks back from the tail and costs time in proportion to the
  // length. An empty list gives null.
  TcxDoublyLinkedObject* Result = FLast;
  while (Result && Result->FPrev) Result = Result->FPrev;
  return Result;
}

Integer TcxDoublyLinkedObjectList::Count() const {
  Integer Result = 0;
  for (TcxDoublyLinkedObject* P = FLast; P; P = P->FPrev) ++Result;
  return Result;
}

// ---------------------------------------------------------------------------
// Fast list
void TdxFastList::Create(Integer ACapacity) {
  inherited::Create();
  SetCapacity(ACapacity);
}

void TdxFastList::Destroy() {
  Clear();
  std::free(FList);
  FList = nullptr;
  inherited::Destroy();
}

// Callers must not pass less than FCount, which is not checked here. Zero is handled apart because
// realloc with size 0 is not portable. If realloc fails, FList and FCapacity still describe the
// old block, so the list remains usable after the exception.
void TdxFastList::Reallocate(Integer ACapacity) {
  if (ACapacity == 0) {
    std::free(FList);
    FList = nullptr;
  } else {
    void* P = std::realloc(FList, size_t(ACapacity) * sizeof(void*));
    if (!P) throw EOutOfMemory(SOutOfMemory);
    FList = static_cast<void**>(P);
  }
  FCapacity = ACapacity;
}

void TdxFastList::Grow() {
  // From empty, the capacity goes 16, 32, 64, 96, 128, 160, 240: small fixed steps first, then
  // half as much again.
  Integer Delta = FCapacity > 128 ? FCapacity / 2 : FCapacity > 16 ? 32 : 16;
  Reallocate(FCapacity + Delta);
}

TdxFastList* TdxFastList::Expand() {
  if (FCount == FCapacity) Grow();
  return this;
}

Integer TdxFastList::Add(void* AItem) {
  if (FCount == FCapacity) Grow();
  FList[FCount] = AItem;
  return FCount++;
}

void TdxFastList::Insert(Integer AIndex, void* AItem) {
  if (AIndex < 0 || AIndex > FCount) TList::Error(SListIndexError, AIndex);
  if (FCount == FCapacity) Grow();
  // The ranges overlap, so this must be memmove. AIndex equal to FCount appends and moves nothing.
  if (AIndex < FCount) std::memmove(FList + AIndex + 1, FList + AIndex, size_t(FCount - AIndex) * sizeof(void*));
  FList[AIndex] = AItem;
  ++FCount;
}

void TdxFastList::Insert(Integer AIndex, const TdxFastList* AList) {
  if (AIndex < 0 || AIndex > FCount) TList::Error(SListIndexError, AIndex);
  if (Empty(AList)) return;
  // A copy first: AList may be this list.
  std::vector<void*> Items(AList->FList, AList->FList + AList->FCount);
  Integer N = Integer(Items.size());
  // Grows to the exact size needed, and before any address inside FList is formed, since the block
  // may move.
  if (FCount + N > FCapacity) Reallocate(FCount + N);
  if (AIndex < FCount) std::memmove(FList + AIndex + N, FList + AIndex, size_t(FCount - AIndex) * sizeof(void*));
  std::memcpy(FList + AIndex, Items.data(), size_t(N) * sizeof(void*));
  FCount += N;
}

void* TdxFastList::ExtractByIndex(Integer AIndex) {
  void* Result = Items(AIndex);
  --FCount;
  if (AIndex < FCount) std::memmove(FList + AIndex, FList + AIndex + 1, size_t(FCount - AIndex) * sizeof(void*));
  return Result;
}

void TdxFastList::Delete(Integer AIndex) { ExtractByIndex(AIndex); }

void* TdxFastList::Extract(void* AItem, TdxListDirection ADirection) {
  Integer I = IndexOf(AItem, ADirection);
  // Null means not found, but a stored null item gives the same result.
  return I < 0 ? nullptr : ExtractByIndex(I);
}

Integer TdxFastList::Remove(void* AItem) {
  Integer I = IndexOf(AItem);
  if (I >= 0) Delete(I);
  return I;
}

// The direction decides which duplicate is found: in a, b, a the search for a gives 0 from the
// beginning and 2 from the end. -1 means missing.
Integer TdxFastList::IndexOf(void* AItem, TdxListDirection ADirection) const {
  if (ADirection == ldFromBeginning) {
    for (Integer I = 0; I < FCount; ++I)
      if (FList[I] == AItem) return I;
  } else {
    for (Integer I = FCount - 1; I >= 0; --I)
      if (FList[I] == AItem) return I;
  }
  return -1;
}

void TdxFastList::Exchange(Integer AIndex1, Integer AIndex2) {
  if (AIndex1 < 0 || AIndex1 >= FCount) TList::Error(SListIndexError, AIndex1);
  if (AIndex2 < 0 || AIndex2 >= FCount) TList::Error(SListIndexError, AIndex2);
  std::swap(FList[AIndex1], FList[AIndex2]);
}

// ANewIndex is the item's final position. Moving 0 to 2 in a, b, c, d first leaves b, c, d and
// then gives b, c, a, d. The target is checked before the extraction, so a bad one loses no item,
// and the freed slot means Insert need not grow.
void TdxFastList::Move(Integer ACurrentIndex, Integer ANewIndex) {
  if (ACurrentIndex == ANewIndex) return;
  if (ANewIndex < 0 || ANewIndex >= FCount) TList::Error(SListIndexError, ANewIndex);
  void* Item = ExtractByIndex(ACurrentIndex);
  Insert(ANewIndex, Item);
}

void* TdxFastList::First() const { return Items(0); }

void* TdxFastList::Last() const { return Items(FCount - 1); }

void TdxFastList::SetCount(Integer AValue) {
  if (AValue < 0) TList::Error(SListCountError, AValue);
  if (AValue > FCapacity) Reallocate(AValue);
  // realloc leaves new memory unset, so the added slots are cleared to null.
  if (AValue > FCount) std::memset(FList + FCount, 0, size_t(AValue - FCount) * sizeof(void*));
  FCount = AValue;
}

void TdxFastList::SetCapacity(Integer AValue) {
  if (AValue < FCount) TList::Error(SListCapacityError, AValue);
  if (AValue != FCapacity) Reallocate(AValue);
}

void TdxFastList::Clear() {
  FCount = 0;
  Reallocate(0);
}

// Drops every item equal to APattern and keeps the order of the rest: a, null, b, null packed with
// null leaves a, b. The capacity stays.
void TdxFastList::Pack(void* APattern) {
  void** End = std::remove(FList, FList + FCount, APattern);
  FCount = Integer(End - FList);
}

void TdxFastList::Reverse() { std::reverse(FList, FList + FCount); }

void TdxFastList::Assign(const TdxFastList* ASource) {
  // Without this test, Clear would empty the source before it is copied.
  if (ASource == this) return;
  Clear();
  SetCapacity(ASource->FCapacity);
  FCount = ASource->FCount;
  if (FCount) std::memcpy(FList, ASource->FList, size_t(FCount) * sizeof(void*));
}

void TdxFastList::Assign(const TList* ASource) {
  Clear();
  SetCapacity(std::max(ASource->Capacity(), ASource->Count()));
  FCount = ASource->Count();
  if (FCount) std::memcpy(FList, ASource->List(), size_t(FCount) * sizeof(void*));
}

// Returns a new list holding the same pointers; the caller has to free it.
TList* TdxFastList::GetTList() const {
  TList* Result = New<TList>();
  Result->SetCapacity(FCount);
  for (Integer I = 0; I < FCount; ++I) Result->Add(FList[I]);
  return Result;
}

void TdxFastList::Sort(TdxListSortCompareFunc ACompare, bool AMultiThreaded) {
  dxQuickSortList(FList, FCount, ACompare, AMultiThreaded);
}

void TdxFastList::Sort(const TdxListSortCompareMethod& ACompare, bool AMultiThreaded) {
  dxQuickSortList(FList, FCount, ACompare, AMultiThreaded);
}

// ---------------------------------------------------------------------------
// Fast object list
void TdxFastObjectList::Create(bool AOwnsObjects, Integer ACapacity) {
  inherited::Create(ACapacity);
  FOwnsObjects = AOwnsObjects;
}

void TdxFastObjectList::Clear() {
  if (FOwnsObjects && Count() > 0) {
    // Taken out first, so an object that looks at the list while it is
    // freed finds no freed neighbours.
    std::vector<void*> Items(List(), List() + Count());
    inherited::Clear();
    for (void* P : Items) FreeObj(static_cast<TObject*>(P));
    return;
  }
  inherited::Clear();
}

void TdxFastObjectList::Delete(Integer AIndex) {
  // Taken out before it is freed, so the object's own clean-up no longer finds itself at this
  // place. Remove goes through here and also frees an owned object, whereas Extract returns it
  // alive.
  TObject* Item = static_cast<TObject*>(ExtractByIndex(AIndex));
  if (FOwnsObjects) FreeObj(Item);
}

Integer TdxFastObjectList::Remove(TObject* AObject) {
  Integer I = IndexOf(AObject);
  if (I >= 0) Delete(I);
  return I;
}

TObject* TdxFastObjectList::Extract(TObject* AObject) {
  return static_cast<TObject*>(TdxFastList::Extract(AObject, ldFromBeginning));
}

// ---------------------------------------------------------------------------
// Sort. Every scan is also bounded by the range, so a compare that is not a
// consistent order leaves the items unordered but never runs off the array;
// a compare that raises leaves every item in the list.
namespace {
template <class TCompare>
void QuickSortRange(void** A, Integer L, const TCompare& Compare) {
  // L is the last index, not the count. Parts whose last index is at most dxInsertionSortLast are
  // left unsorted for InsertionSort. The loop goes on with the larger part and recursion takes the
  // smaller, which keeps the stack shallow.
  while (L > dxInsertionSortLast) {
    Integer Mid = L >> 1;
    // Orders the first, middle and last items and takes the middle value as pivot: 9, 5, 7 becomes
    // 5, 7, 9 with pivot 7. The two ends are then on their proper sides, so the scans start just
    // inside them.
    if (Compare(A[L], A[0]) < 0) std::swap(A[L], A[0]);
    void* P = A[Mid];
    if (Compare(P, A[0]) < 0) {
      std::swap(A[0], A[Mid]);
      P = A[Mid];
    } else if (Compare(A[L], P) < 0) {
      std::swap(A[L], A[Mid]);
      P = A[Mid];
    }
    Integer I = 0, J = L;
    // Both scans stop at items equal to the pivot, so many duplicates are spread over both parts
    // instead of piling up in one.
    while (I < L && Compare(A[++I], P) < 0) {
    }
    while (J > 0 && Compare(P, A[--J]) < 0) {
    }
    while (I < J) {
      std::swap(A[I], A[J]);
      while (I < L && Compare(A[++I], P) < 0) {
      }
      while (J > 0 && Compare(P, A[--J]) < 0) {
      }
    }
    // Only a compare that is no order lets the scans cross by more than one;
    // keep the two parts apart so the work stays bounded.
    if (I > J + 1) J = I - 1;
    if (L < I + J) {
      // The right part [J + 1 .. L] is the smaller one.
      if (L - J - 1 > dxInsertionSortLast) QuickSortRange(A + J + 1, L - J - 1, Compare);
      L = I - 1;
    } else {
      if (I - 1 > dxInsertionSortLast) QuickSortRange(A, I - 1, Compare);
      A += J + 1;
      L = L - J - 1;
    }
  }
}

template <class TCompare>
void InsertionSort(void** A, Integer L, const TCompare& Compare) {
  // The smallest of the first run becomes the sentinel at 0.
  Integer Best = 0;
  // After partitioning, the smallest item lies within the first dxInsertionSortLast + 1 places, so
  // looking there is enough.
  for (Integer I = std::min(L, dxInsertionSortLast); I >= 1; --I)
    if (Compare(A[I], A[Best]) < 0) Best = I;
  std::swap(A[0], A[Best]);
  // Starts with A[2], because the minimum at 0 already puts the first two items in order.
  for (Integer J = 1; J < L; ++J) {
    void* T = A[J + 1];
    if (Compare(T, A[J]) < 0) {
      Integer K = J;
      try {
        // Inserting 3 into 1, 4, 6 shifts 6 and 4 up, stops at 1 and fills the gap at index 1.
        // With a consistent compare the minimum at 0 stops the scan; the K test covers other
        // compares.
        do {
          A[K + 1] = A[K];
          --K;
        } while (K >= 0 && Compare(T, A[K]) < 0);
      } catch (...) {
        // The gap takes the item back: a raising compare loses nothing.
        A[K + 1] = T;
        throw;
      }
      A[K + 1] = T;
    }
  }
}

template <class TCompare>
void InternalSort(void** AList, Integer ACount, const TCompare& Compare) {
  if (!AList || ACount <= 1) return;
  Integer L = ACount - 1;
  if (L > dxInsertionSortLast) QuickSortRange(AList, L, Compare);
  InsertionSort(AList, L, Compare);
}
}  // namespace

void dxInternalQuickSortList(void** AList, Integer ACount, TdxListSortCompareFunc ACompare) {
  InternalSort(AList, ACount, ACompare);
}

void dxInternalQuickSortList(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare) {
  InternalSort(AList, ACount, ACompare);
}

namespace {
template <class TCompare>
void QuickSortList(void** AList, Integer ACount, const TCompare& ACompare, bool AMultiThreaded) {
  if (!AList || ACount <= 1) return;
  // The helper is used only when the caller asks, threading is available, a helper is set and
  // there are at least 33 items; otherwise the sort runs on the calling thread.
  if (AMultiThreaded && dxCanUseMultiThreading() && ACount > 32 && dxSortHelper)
    dxSortHelper->Sort(AList, ACount, ACompare);
  else
    dxInternalQuickSortList(AList, ACount, ACompare);
}
}  // namespace

void dxQuickSortList(void** AList, Integer ACount, TdxListSortCompareFunc ACompare, bool AMultiThreaded) {
  QuickSortList(AList, ACount, ACompare, AMultiThreaded);
}

void dxQuickSortList(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare, bool AMultiThreaded) {
  QuickSortList(AList, ACount, ACompare, AMultiThreaded);
}
