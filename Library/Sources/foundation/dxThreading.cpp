/*
 * Splits sorting and searching into parts, runs them on the system thread pool and blocks the
 * caller until they end. An operation fills its chunk records and hands pointers to them to
 * TdxThreadPoolHelper::Run, which queues one work item per chunk; an atomic count of unfinished
 * items tells the last one to wake the caller. An exception in an item is stored and raised again
 * by the wait. Sorter and iterator keep the state of the running call in their fields, so Lock
 * admits one call at a time and a refused call does its work on its own thread.
 */
#include "dxThreading.h"

#include <algorithm>
#include <vector>

bool dxEnableMultiThreading = true;
dxos::TQueueUserWorkItemProc FQueueUserWorkItemProc = nullptr;
bool FCanUseMultiThreading = false;
TdxMultithreadedSort* dxSortHelper = nullptr;
TdxMultithreadedListIterator* dxListIterator = nullptr;

bool dxCanUseMultiThreading() { return FCanUseMultiThreading && dxEnableMultiThreading; }

// ---------------------------------------------------------------------------
// Thread pool helper
void TdxThreadPoolHelper::Initialize(Integer ANumThreads) {
  // The count is cut to the size of the slot array: 40 would become 32. The operations here stay
  // within it, with at most 16 sort chunks, 8 merges or 32 iterator chunks.
  FNumThreads = std::clamp(ANumThreads, 0, dxMaxUserWorkItems);
  FIndex = 0;
  FCount = FNumThreads;
  std::lock_guard<std::mutex> Guard(FLock);
  // An empty batch has no item that could signal its end, so it starts as done and the wait
  // returns at once.
  FDone = FNumThreads == 0;
}

void TdxThreadPoolHelper::QueueWorkItem(TObject* ASender, const TWorkItemObjectProc& AObjectProc, void* AContext,
                                        Cardinal AFlags) {
  TUserWorkItem Item;
  Item.ThreadPool = this;
  Item.Sender = ASender;
  Item.Context = AContext;
  Item.ObjectProc = AObjectProc;
  Queue(Item, AFlags);
}

void TdxThreadPoolHelper::QueueWorkItem(TWorkItemProc AProc, void* AContext, Cardinal AFlags) {
  TUserWorkItem Item;
  Item.ThreadPool = this;
  Item.Context = AContext;
  Item.Proc = AProc;
  Queue(Item, AFlags);
}

void TdxThreadPoolHelper::Queue(TUserWorkItem& AItem, Cardinal AFlags) {
  // More items than Initialize announced would overrun the slots and take the count below zero.
  if (FIndex >= FNumThreads) TList::Error(SListIndexError, FIndex);
  TUserWorkItem& Slot = FWorkItems[FIndex];
  if (!AItem.Proc && !AItem.ObjectProc) {
    // Nothing to run: the slot ends at once, so the wait still returns.
    ++FIndex;
    ItemEnded();
    return;
  }
  // The item is copied into the helper because a pool thread may read it after the caller's local
  // record is gone.
  Slot = AItem;
  if (!FQueueUserWorkItemProc) {
    // No thread pool: the item runs here.
    ++FIndex;
    // Called through ThreadFunction so that an exception is stored and comes out of
    // WaitForThreads, just as it would from a pool thread.
    ThreadFunction(&Slot);
    return;
  }
  // The index moves on only after the pool accepts the item, so a refused item still counts as
  // unqueued for AbandonUnqueued.
  if (!FQueueUserWorkItemProc(&ThreadFunction, &Slot, AFlags)) RaiseLastOSError();
  ++FIndex;
}

void TdxThreadPoolHelper::AbandonUnqueued() {
  Integer Unqueued = FNumThreads - FIndex;
  FIndex = FNumThreads;
  // fetch_sub returns the old value. With 8 items and a refusal at the third, 6 are unqueued: if
  // both queued items have ended the count was 6 and this call must signal; if one still runs it
  // was 7, drops to 1, and that item signals.
  if (Unqueued > 0 && FCount.fetch_sub(Unqueued) == Unqueued) DoneWorkItems();
}

unsigned long DX_WINAPI TdxThreadPoolHelper::ThreadFunction(void* AWorkItem) {
  // Nothing of the slot is read after the count goes down: the waiting
  // caller may then reuse the helper.
  TUserWorkItem* Item = static_cast<TUserWorkItem*>(AWorkItem);
  TdxThreadPoolHelper* Pool = Item->ThreadPool;
  try {
    if (Item->Proc)
      Item->Proc(Item->Context);
    else
      Item->ObjectProc(Item->Sender, Item->Context);
  } catch (...) {
    // Stored before the count goes down, so the waiter cannot wake without seeing it. The
    // exception must not leave this function, because no caller's handler exists on a pool thread.
    Pool->SetException(std::current_exception());
  }
  Pool->ItemEnded();
  dxos::YieldThread();
  return 0;
}

void TdxThreadPoolHelper::ItemEnded() {
  // Exactly one caller sees the old value 1, so the batch is signalled once.
  if (FCount.fetch_sub(1) == 1) DoneWorkItems();
}

void TdxThreadPoolHelper::SetException(std::exception_ptr AException) {
  // A later failure replaces an earlier one.
  std::lock_guard<std::mutex> Guard(FLock);
  FException = AException;
}

void TdxThreadPoolHelper::DoneWorkItems() {
  // Signalled under the lock: once the waiter holds it, this thread is done
  // with the helper.
  std::lock_guard<std::mutex> Guard(FLock);
  FDone = true;
  FEvent.notify_all();
}

void TdxThreadPoolHelper::WaitForThreads() {
  std::exception_ptr Failure;
  {
    std::unique_lock<std::mutex> Guard(FLock);
    FEvent.wait(Guard, [this] { return FDone; });
    // The failure is taken out and cleared under the lock, so the next batch on this helper does
    // not report it again; it is raised once the lock is released.
    Failure = FException;
    FException = nullptr;
  }
  if (Failure) std::rethrow_exception(Failure);
}

// The contexts may point to the caller's stack, as the merge tasks do, so neither the normal path
// nor a failure may return while an item can still run.
void TdxThreadPoolHelper::Run(TObject* ASender, const TWorkItemObjectProc& AObjectProc, void* const* AContexts,
                              Integer ACount) {
  Initialize(ACount);
  try {
    for (Integer I = 0; I < FNumThreads; ++I) QueueWorkItem(ASender, AObjectProc, AContexts[I]);
  } catch (...) {
    // The items already queued use the caller's data: wait for them first.
    AbandonUnqueued();
    try {
      WaitForThreads();
    } catch (...) {
      // The queuing failure is the one to report.
    }
    throw;
  }
  WaitForThreads();
}

// ---------------------------------------------------------------------------
// Operation base
void TdxMultithreadOperation::Create() { Create(CPUCount()); }

void TdxMultithreadOperation::Create(Integer AThreadCount) {
  inherited::Create();
  // At least one part, at most the helper's 32 slots: asking for 64 gives 32.
  FThreadCount = std::clamp(AThreadCount, 1, dxMaxUserWorkItems);
  FThreadPoolHelper = New<TdxThreadPoolHelper>();
}

void TdxMultithreadOperation::Destroy() {
  FreeAndNil(FThreadPoolHelper);
  inherited::Destroy();
}

// The lock does not wait and does not know its owner. A compare function that sorts with the same
// sorter is refused too, and so falls back to the single-threaded sort instead of blocking itself.
bool TdxMultithreadOperation::Lock() {
  Integer Expected = 0;
  return FLocked.compare_exchange_strong(Expected, 1);
}

void TdxMultithreadOperation::Unlock() {
  Integer Expected = 1;
  FLocked.compare_exchange_strong(Expected, 0);
}

namespace {
// Gives the operation back when an exception passes through as well; otherwise later calls would
// stay single-threaded.
struct TUnlockGuard {
  TdxMultithreadOperation* Op;
  ~TUnlockGuard() { Op->Unlock(); }
};
}  // namespace

// ---------------------------------------------------------------------------
// Parallel sort
template <class TCompare>
void TdxMultithreadedSort::DoSort(void** AList, Integer ACount, const TCompare& ACompare) {
  if (!AList || ACount <= 1) return;
  if (!Lock()) {
    dxInternalQuickSortList(AList, ACount, ACompare);
    return;
  }
  TUnlockGuard Guard{this};
  // Declared after the unlock guard and therefore destroyed before it: the compare fields are
  // cleared while the lock is still held, so they cannot wipe out those of the next sort.
  struct TReleaseCompare {
    TdxMultithreadedSort* Sorter;
    ~TReleaseCompare() {
      Sorter->FCompareClassFunc = nullptr;
      Sorter->FCompareFunc = nullptr;
    }
  } Release{this};
  // Only one of the two fields is set. The plain function is tested first when items are compared,
  // so a leftover one would be used in place of the method.
  if constexpr (std::is_same_v<TCompare, TdxListSortCompareFunc>)
    FCompareFunc = ACompare;
  else
    FCompareClassFunc = ACompare;
  Initialize(ACount);
  SortListChunks(AList);
  MergeChunks(AList);
}

void TdxMultithreadedSort::Sort(void** AList, Integer ACount, TdxListSortCompareFunc ACompare) {
  DoSort(AList, ACount, ACompare);
}

void TdxMultithreadedSort::Sort(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare) {
  DoSort(AList, ACount, ACompare);
}

void TdxMultithreadedSort::Sort(TdxFastList* AList, TdxListSortCompareFunc ACompare) {
  DoSort(AList->List(), AList->Count(), ACompare);
}

void TdxMultithreadedSort::Sort(TdxFastList* AList, const TdxListSortCompareMethod& ACompare) {
  DoSort(AList->List(), AList->Count(), ACompare);
}

Integer TdxMultithreadedSort::CalculateChunkCount(Integer AItemCount) const {
  // Short lists get a single chunk and no merge. The other answers are powers of two, because each
  // merge round pairs up all the chunks; with 32 items or more even 16 chunks hold at least two
  // items each.
  if (AItemCount < 32 || FThreadCount == 1) return 1;
  return FThreadCount < 4 ? 8 : 16;
}

void TdxMultithreadedSort::Initialize(Integer ACount) {
  FCount = ACount;
  FSortChunkCount = CalculateChunkCount(ACount);
}

void TdxMultithreadedSort::SortListChunks(void** AList) {
  // The first R chunks take one item more. 100 items in 8 chunks give Q = 12 and R = 4: four
  // chunks of 13 (0..12 up to 39..51), then four of 12 (52..63 up to 88..99). End is inclusive.
  Integer Q = FCount / FSortChunkCount, R = FCount % FSortChunkCount, Start = 0;
  void* Contexts[16];
  for (Integer C = 0; C < FSortChunkCount; ++C) {
    Integer N = Q + (C < R ? 1 : 0);
    FSortChunks[C] = TSortChunk{AList, Start, Start + N - 1};
    Contexts[C] = &FSortChunks[C];
    Start += N;
  }
  FThreadPoolHelper->Run(this, TWorkItemObjectProc(this, &TdxMultithreadedSort::ParallelSort), Contexts,
                         FSortChunkCount);
}

void TdxMultithreadedSort::ParallelSort(TObject*, void* AContext) {
  const TSortChunk& Chunk = *static_cast<const TSortChunk*>(AContext);
  // The chunks do not overlap, so the quick sorts share the list without a lock.
  void** List = Chunk.List + Chunk.Start;
  Integer Count = Chunk.End - Chunk.Start + 1;
  if (FCompareFunc)
    dxInternalQuickSortList(List, Count, FCompareFunc);
  else
    dxInternalQuickSortList(List, Count, FCompareClassFunc);
}

void TdxMultithreadedSort::MergeChunks(void** AList) {
  if (FSortChunkCount <= 1) return;
  // One buffer as long as the list serves all merges: each uses the same index range in it as in
  // the list, and the ranges of a round are disjoint.
  std::vector<void*> Temp(static_cast<size_t>(FCount));
  // The number of merges halves each round: 16 chunks take 8, 4, 2 and 1, and the last one spans
  // the whole list.
  for (Integer K = FSortChunkCount / 2; K > 0; K /= 2) {
    // Each merge gets its ranges before any runs, so no merge reads a chunk
    // record that another one rewrites.
    TMergeTask Tasks[8];
    void* Contexts[8];
    for (Integer I = 0; I < K; ++I) {
      Tasks[I] = TMergeTask{AList, Temp.data(), FSortChunks[2 * I].Start, FSortChunks[2 * I].End,
                            FSortChunks[2 * I + 1].End};
      Contexts[I] = &Tasks[I];
    }
    FThreadPoolHelper->Run(this, TWorkItemObjectProc(this, &TdxMultithreadedSort::ParallelMerge), Contexts, K);
    // Only after the round has ended do the merged ranges become the chunks of the next: 0..12 and
    // 13..25 turn into 0..25.
    for (Integer I = 0; I < K; ++I) FSortChunks[I] = TSortChunk{AList, Tasks[I].Left, Tasks[I].Right};
    FSortChunkCount = K;
  }
}

void TdxMultithreadedSort::ParallelMerge(TObject*, void* AContext) {
  const TMergeTask& T = *static_cast<const TMergeTask*>(AContext);
  // Both runs move to the buffer and are merged back into the list. With Left 0, Mid 1, Right 3
  // and the values 2 5 | 3 8, the main loop writes 2, 3, 5 and the last loop adds the 8.
  std::copy(T.List + T.Left, T.List + T.Right + 1, T.Temp + T.Left);
  Integer I = T.Left, J = T.Mid + 1, K = T.Left;
  try {
    // On equal items the right run's item goes first.
    while (I <= T.Mid && J <= T.Right) T.List[K++] = Compare(T.Temp[I], T.Temp[J]) >= 0 ? T.Temp[J++] : T.Temp[I++];
  } catch (...) {
    // A raising compare leaves the range as it was, with every item.
    std::copy(T.Temp + T.Left, T.Temp + T.Right + 1, T.List + T.Left);
    // The helper raises this again in the sorting caller, so no further round starts; the list
    // then holds all its items but is only partly sorted.
    throw;
  }
  while (I <= T.Mid) T.List[K++] = T.Temp[I++];
  while (J <= T.Right) T.List[K++] = T.Temp[J++];
}

// ---------------------------------------------------------------------------
// Parallel iteration
bool TdxCustomMultithreadedIterator::Initialize(Integer AStartIndex, Integer AEndIndex, bool AReverse) {
  // -1 means nothing found. A match is stored as its own index, so the indexes searched must not
  // be negative.
  FFinishedIndex = -1;
  FCount = AEndIndex - AStartIndex + 1;
  if (AEndIndex < AStartIndex) return false;
  FStartIndex = AStartIndex;
  FEndIndex = AEndIndex;
  FReverse = AReverse;
  // No more chunks than items, so no chunk is empty; ProcessChunk relies on that, since it handles
  // an item before it tests for the end.
  FChunkCount = std::min(FCount, FThreadCount);
  return true;
}

Integer TdxCustomMultithreadedIterator::ProcessChunks(void* AContext) {
  InitializeChunksEnvironment();
  // Ten items from index 0 in four chunks give 0..2, 3..5, 6..7 and 8..9.
  Integer Q = FCount / FChunkCount, R = FCount % FChunkCount, Start = FStartIndex;
  void* Contexts[dxMaxUserWorkItems];
  for (Integer C = 0; C < FChunkCount; ++C) {
    Integer N = Q + (C < R ? 1 : 0);
    FChunks[C] = TChunk{GetChunkContext(C, AContext), Start, Start + N - 1, FReverse};
    Contexts[C] = &FChunks[C];
    Start += N;
  }
  FThreadPoolHelper->Run(this, TWorkItemObjectProc(this, &TdxCustomMultithreadedIterator::ProcessChunk), Contexts,
                         FChunkCount);
  return FFinishedIndex;
}

void TdxCustomMultithreadedIterator::ProcessChunk(TObject*, void* AContext) {
  const TChunk& Chunk = *static_cast<const TChunk*>(AContext);
  // Reverse turns the direction inside each chunk only. The chunks still run side by side, so a
  // reverse search need not find the highest match.
  Integer Step = Chunk.Reverse ? -1 : 1;
  Integer First = Chunk.Reverse ? Chunk.End : Chunk.Start;
  Integer Last = Chunk.Reverse ? Chunk.Start : Chunk.End;
  for (Integer I = First;; I += Step) {
    // A match in another chunk stops this one before its next item; an item function already
    // running is left to finish.
    if (FFinishedIndex.load() >= 0) return;
    if (ProcessItem(Chunk.Context, I)) {
      // If two chunks find a match at nearly the same time, the later store wins: with matches at
      // 4 and 8 either may be returned.
      FFinishedIndex.exchange(I);
      return;
    }
    if (I == Last) return;
  }
}

Integer TdxMultithreadedClassMethodIterator::IterateItems(Integer AStartIndex, Integer AEndIndex, bool AReverse,
                                                          const TdxIteratorItemProc& AItemFunc, void* AContext) {
  if (!Initialize(AStartIndex, AEndIndex, AReverse)) return -1;
  FItemObjectFunc = AItemFunc;
  struct TRelease {
    TdxMultithreadedClassMethodIterator* It;
    ~TRelease() { It->FItemObjectFunc = nullptr; }
  } Release{this};
  return ProcessChunks(AContext);
}

Integer TdxMultithreadedListIterator::DoIterate(Integer ACount, void* AContext, bool AReverse,
                                                const TdxIteratorItemProc& AItemFunc) {
  if (ACount <= 0) return -1;
  // With a single item the lock is not even tried. The loops below run in order and return the
  // first match in the chosen direction, which the parallel search does not promise.
  if (ACount > 1 && Lock()) {
    TUnlockGuard Guard{this};
    return IterateItems(0, ACount - 1, AReverse, AItemFunc, AContext);
  }
  if (AReverse) {
    for (Integer I = ACount - 1; I >= 0; --I)
      if (AItemFunc(AContext, I)) return I;
  } else {
    for (Integer I = 0; I < ACount; ++I)
      if (AItemFunc(AContext, I)) return I;
  }
  return -1;
}

Integer TdxMultithreadedListIterator::Iterate(void* AContext, Integer ACount, bool AReverse,
                                              const TdxIteratorItemProc& AItemFunc) {
  return DoIterate(ACount, AContext, AReverse, AItemFunc);
}

Integer TdxMultithreadedListIterator::Iterate(TdxFastList* AList, bool AReverse, const TdxIteratorItemProc& AItemFunc) {
  // The container is handed to the item function as its context, and its count is read once,
  // before the search.
  return DoIterate(AList->Count(), AList, AReverse, AItemFunc);
}

Integer TdxMultithreadedListIterator::Iterate(TList* AList, bool AReverse, const TdxIteratorItemProc& AItemFunc) {
  return DoIterate(AList->Count(), AList, AReverse, AItemFunc);
}

Integer TdxMultithreadedListIterator::Iterate(TStrings* AStrings, bool AReverse, const TdxIteratorItemProc& AItemFunc) {
  return DoIterate(AStrings->Count(), AStrings, AReverse, AItemFunc);
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
void InitThreading() {
  FQueueUserWorkItemProc = dxos::FindQueueUserWorkItem();
  // On a single processor the shared helpers are not created, so their pointers stay nil.
  FCanUseMultiThreading = FQueueUserWorkItemProc && CPUCount() > 1;
  if (FCanUseMultiThreading) {
    // At least two processors give 8 parts or more, so the shared sorter uses 16 chunks for any
    // list of 32 items or more.
    dxSortHelper = New<TdxMultithreadedSort>(CPUCount() * 4);
    dxListIterator = New<TdxMultithreadedListIterator>(CPUCount());
  }
}

void DoneThreading() {
  // Off first, so no sort reaches the freed helpers.
  FCanUseMultiThreading = false;
  FreeAndNil(dxSortHelper);
  FreeAndNil(dxListIterator);
}

const TdxModule dxThreadingModule = {u"dxThreading", &InitThreading, &DoneThreading};
