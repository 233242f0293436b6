// Parallel work over the system thread pool: a helper that queues up to 32
// work items and waits for them, a parallel sort (chunk sorts, then pairwise
// merges) and a parallel search over an index range. To callers every
// operation is synchronous; a failure inside a work item is raised again in
// the caller once all items have ended.
#pragma once

#include "dxCoreClasses.h"
#include "dxCoreOS.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

inline constexpr Integer dxMaxUserWorkItems = 32;

// The thread-pool flags (the system headers may have defined them already).
#ifndef WT_EXECUTEDEFAULT
inline constexpr Cardinal WT_EXECUTEDEFAULT = 0;
inline constexpr Cardinal WT_EXECUTEINIOTHREAD = 1;
inline constexpr Cardinal WT_EXECUTEINUITHREAD = 2;
inline constexpr Cardinal WT_EXECUTEINWAITTHREAD = 4;
inline constexpr Cardinal WT_EXECUTEONLYONCE = 8;
inline constexpr Cardinal WT_EXECUTELONGFUNCTION = 16;
inline constexpr Cardinal WT_EXECUTEINTIMERTHREAD = 32;
inline constexpr Cardinal WT_EXECUTEINPERSISTENTIOTHREAD = 64;
inline constexpr Cardinal WT_EXECUTEINPERSISTENTTHREAD = 128;
inline constexpr Cardinal WT_TRANSFER_IMPERSONATION = 256;
#endif

// The application's switch for parallel work.
extern bool dxEnableMultiThreading;
// The thread pool's queue call, looked up at start-up; nil when missing.
extern dxos::TQueueUserWorkItemProc FQueueUserWorkItemProc;
// The queue call exists and the machine has more than one processor.
extern bool FCanUseMultiThreading;
bool dxCanUseMultiThreading();

class TdxThreadPoolHelper;
using TWorkItemProc = void (*)(void* AContext);
using TWorkItemObjectProc = TEvent<void(TObject* Sender, void* AContext)>;

struct TUserWorkItem {
  TdxThreadPoolHelper* ThreadPool = nullptr;
  TObject* Sender = nullptr;
  void* Context = nullptr;
  TWorkItemObjectProc ObjectProc;
  TWorkItemProc Proc = nullptr;  // used when ObjectProc is nil
};

// One batch at a time: Initialize with the number of items, queue exactly
// that many, then WaitForThreads.
class TdxThreadPoolHelper : public TObject {
  NV_CLASS(TdxThreadPoolHelper, TObject)
 public:
  void Initialize(Integer ANumThreads);
  // Raise the last OS error when the pool refuses an item; the batch's items
  // not queued then count as ended, so AbandonUnqueued plus a wait returns.
  void QueueWorkItem(TObject* ASender, const TWorkItemObjectProc& AObjectProc, void* AContext,
                     Cardinal AFlags = 0);
  void QueueWorkItem(TWorkItemProc AProc, void* AContext, Cardinal AFlags = 0);
  // The items of the batch that were never queued count as ended.
  void AbandonUnqueued();
  // Waits without a time-out until every item has ended, then raises the
  // failure of a work item, if any, in the calling thread.
  void WaitForThreads();
  // Queues ACount items of AObjectProc with the contexts AContexts[i] and
  // waits for them; a queuing failure also waits for the items already queued.
  void Run(TObject* ASender, const TWorkItemObjectProc& AObjectProc, void* const* AContexts, Integer ACount);

 private:
  static unsigned long DX_WINAPI ThreadFunction(void* AWorkItem);
  void Queue(TUserWorkItem& AItem, Cardinal AFlags);
  void ItemEnded();
  void SetException(std::exception_ptr AException);
  void DoneWorkItems();

  std::atomic<Integer> FCount{0};
  Integer FIndex = 0;
  Integer FNumThreads = 0;
  std::mutex FLock;  // guards FException and FDone
  std::condition_variable FEvent;
  bool FDone = true;
  std::exception_ptr FException;
  TUserWorkItem FWorkItems[dxMaxUserWorkItems];
};

// An operation that holds a helper and aims for a number of parallel parts
// (at most 32). One operation runs at a time; see Lock.
class TdxMultithreadOperation : public TObject {
  NV_CLASS(TdxMultithreadOperation, TObject)
 public:
  void Create();  // CPUCount parts
  virtual void Create(Integer AThreadCount);
  void Destroy() override;
  // True when this call took the operation (0 -> 1).
  bool Lock();
  void Unlock();
  Integer ThreadCount() const { return FThreadCount; }

 protected:
  std::atomic<Integer> FLocked{0};
  Integer FThreadCount = 1;
  TdxThreadPoolHelper* FThreadPoolHelper = nullptr;
};

class TdxMultithreadedSort : public TdxMultithreadOperation {
  NV_CLASS(TdxMultithreadedSort, TdxMultithreadOperation)
 public:
  // While the sorter is busy (another thread sorts), the list is sorted
  // single-threaded instead.
  void Sort(void** AList, Integer ACount, TdxListSortCompareFunc ACompare);
  void Sort(void** AList, Integer ACount, const TdxListSortCompareMethod& ACompare);
  void Sort(TdxFastList* AList, TdxListSortCompareFunc ACompare);
  void Sort(TdxFastList* AList, const TdxListSortCompareMethod& ACompare);
  Integer CalculateChunkCount(Integer AItemCount) const;

 protected:
  struct TSortChunk {
    void** List;
    Integer Start;
    Integer End;
  };
  struct TMergeTask {
    void** List;
    void** Temp;
    Integer Left, Mid, Right;
  };
  void Initialize(Integer ACount);
  void SortListChunks(void** AList);
  void MergeChunks(void** AList);
  void ParallelSort(TObject* Sender, void* AContext);
  void ParallelMerge(TObject* Sender, void* AContext);

 private:
  template <class TCompare>
  void DoSort(void** AList, Integer ACount, const TCompare& ACompare);
  Integer Compare(void* AItem1, void* AItem2) const {
    return FCompareFunc ? FCompareFunc(AItem1, AItem2) : FCompareClassFunc(AItem1, AItem2);
  }
  TdxListSortCompareMethod FCompareClassFunc;
  TdxListSortCompareFunc FCompareFunc = nullptr;
  Integer FCount = 0;
  Integer FSortChunkCount = 1;
  TSortChunk FSortChunks[16] = {};
};

// An item function answers True for the item it looks for.
using TdxIteratorItemProc = TEvent<bool(void* AContext, Integer AIndex)>;

class TdxCustomMultithreadedIterator : public TdxMultithreadOperation {
  NV_CLASS(TdxCustomMultithreadedIterator, TdxMultithreadOperation)
 protected:
  struct TChunk {
    void* Context;
    Integer Start;
    Integer End;
    bool Reverse;
  };
  virtual void* GetChunkContext(Integer /*AChunkIndex*/, void* AContext) { return AContext; }
  virtual void InitializeChunksEnvironment() {}
  virtual bool ProcessItem(void* AContext, Integer AIndex) = 0;
  // False (nothing to do) when AEndIndex is below AStartIndex.
  bool Initialize(Integer AStartIndex, Integer AEndIndex, bool AReverse);
  Integer ProcessChunks(void* AContext);
  void ProcessChunk(TObject* Sender, void* AContext);

  Integer FCount = 0;
  Integer FStartIndex = 0;
  Integer FEndIndex = -1;
  std::atomic<Integer> FFinishedIndex{-1};
  Integer FChunkCount = 0;
  TChunk FChunks[dxMaxUserWorkItems] = {};
  bool FReverse = false;
};

class TdxMultithreadedClassMethodIterator : public TdxCustomMultithreadedIterator {
  NV_CLASS(TdxMultithreadedClassMethodIterator, TdxCustomMultithreadedIterator)
 protected:
  // Some index whose item answered True (not necessarily the first), or -1.
  Integer IterateItems(Integer AStartIndex, Integer AEndIndex, bool AReverse, const TdxIteratorItemProc& AItemFunc,
                       void* AContext);
  bool ProcessItem(void* AContext, Integer AIndex) override { return FItemObjectFunc(AContext, AIndex); }

 private:
  TdxIteratorItemProc FItemObjectFunc;
};

class TdxMultithreadedListIterator : public TdxMultithreadedClassMethodIterator {
  NV_CLASS(TdxMultithreadedListIterator, TdxMultithreadedClassMethodIterator)
 public:
  // An index at which AItemFunc answered True, or -1. The item function gets
  // the container (or AContext) and an index and may run on several threads.
  Integer Iterate(void* AContext, Integer ACount, bool AReverse, const TdxIteratorItemProc& AItemFunc);
  Integer Iterate(TdxFastList* AList, bool AReverse, const TdxIteratorItemProc& AItemFunc);
  Integer Iterate(TList* AList, bool AReverse, const TdxIteratorItemProc& AItemFunc);
  Integer Iterate(TStrings* AStrings, bool AReverse, const TdxIteratorItemProc& AItemFunc);

 protected:
  // Busy iterators and single items run on the calling thread.
  Integer DoIterate(Integer ACount, void* AContext, bool AReverse, const TdxIteratorItemProc& AItemFunc);
};

// The shared sorter (CPUCount x 4 parts) and iterator (CPUCount parts); nil
// without multi-threading.
extern TdxMultithreadedSort* dxSortHelper;
extern TdxMultithreadedListIterator* dxListIterator;

void InitThreading();
void DoneThreading();

extern const TdxModule dxThreadingModule;
