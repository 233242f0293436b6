/*
 * Exercises the parallel sort, the parallel list iteration and the helper that runs a batch of
 * work items on the thread pool. Items are integers stored in pointer values, so they own no
 * memory and results can be compared with std::sort. The fixture records the test's own thread,
 * and CompareItems sets a flag once it runs on another one, which shows whether a sort really went
 * parallel. Other tests throw from callbacks or make the queue function refuse an item, then use
 * the same object again to show that it was released.
 */
#include "dxThreading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <numeric>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
// The framework names these map, for the files compiled after this one in
// its batch.
#undef RegisterClass
#undef GetObject
#endif

namespace {

void* AsItem(intptr_t V) { return reinterpret_cast<void*>(V); }
intptr_t V(void* P) { return reinterpret_cast<intptr_t>(P); }

// Written in SetUp before a sort starts and only read afterwards, so it needs no lock.
std::thread::id MainThread;
std::atomic<bool> ComparedElsewhere{false};

// Compares instead of subtracting, since the difference of two pointer-sized values may not fit an
// Integer. The flag is read first, so once it is set the threads stop writing to shared memory on
// each comparison.
Integer CompareItems(void* A, void* B) {
  if (!ComparedElsewhere.load(std::memory_order_relaxed) && std::this_thread::get_id() != MainThread)
    ComparedElsewhere = true;
  return V(A) < V(B) ? -1 : V(A) > V(B) ? 1 : 0;
}

// The fixed seed makes runs repeatable. Values are centred on zero: a Range of 50 gives -25 to 24,
// so negative items are covered as well.
std::vector<void*> RandomItems(size_t N, unsigned Seed, unsigned Range = 0xFFFFFFFFu) {
  std::mt19937 Rng(Seed);
  std::vector<void*> R(N);
  for (auto& X : R) X = AsItem(intptr_t(Rng() % Range) - intptr_t(Range / 2));
  return R;
}

// Takes a copy, so the caller's list stays unsorted for the sort under test. Equal items are
// identical pointers, so their relative order cannot show and whole lists can be compared.
std::vector<void*> Sorted(std::vector<void*> Items) {
  std::sort(Items.begin(), Items.end(), [](void* A, void* B) { return V(A) < V(B); });
  return Items;
}

class dxThreadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread = std::this_thread::get_id();
    ComparedElsewhere = false;
  }
};

TEST_F(dxThreadingTest, ParallelSortOfAMillionIntegersMatchesTheStandardSort) {
  if (CPUCount() < 2) GTEST_SKIP() << "one processor: no parallel sort";
  ASSERT_TRUE(dxCanUseMultiThreading());
  ASSERT_NE(dxSortHelper, nullptr);
  std::vector<void*> Items = RandomItems(1000000, 42);
  std::vector<void*> Expected = Sorted(Items);
  dxQuickSortList(Items.data(), Integer(Items.size()), &CompareItems, true);
  EXPECT_TRUE(Items == Expected);
  // A correct result alone would also come from a sort on one thread; the flag proves that other
  // threads took part.
  EXPECT_TRUE(ComparedElsewhere);
}

#ifdef _WIN32
TEST_F(dxThreadingTest, WorkItemsGoToTheSystemThreadPool) {
  auto Proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueueUserWorkItem");
  EXPECT_EQ(reinterpret_cast<void*>(FQueueUserWorkItemProc), reinterpret_cast<void*>(Proc));
}
#endif

// The table pins the steps: 1 thread gives 1 chunk, 2 or 3 give 8, and 4 or more give 16. Asking
// for 64 threads is cut to 32, and 31 items stay in one chunk whatever the thread count.
TEST_F(dxThreadingTest, ChunkCountsAndSortsForEveryThreadCount) {
  const std::pair<Integer, Integer> ThreadsToChunks[] = {{1, 1}, {2, 8}, {3, 8}, {4, 16}, {64, 16}};
  for (auto [Threads, Chunks] : ThreadsToChunks) {
    TOwned<TdxMultithreadedSort> Sorter(New<TdxMultithreadedSort>(Threads));
    EXPECT_EQ(Sorter->ThreadCount(), std::min(Threads, 32));
    EXPECT_EQ(Sorter->CalculateChunkCount(100), Chunks);
    EXPECT_EQ(Sorter->CalculateChunkCount(31), 1);
    // The sizes sit below and just above the one-chunk limit, and 33 and 4099 do not divide evenly
    // by 8 or 16 (4099 is 16 * 256 + 3), so chunks of unequal length are covered.
    for (size_t N : {2u, 33u, 100u, 1000u, 4099u}) {
      std::vector<void*> Items = RandomItems(N, unsigned(N + Threads), 50);  // many equal items
      std::vector<void*> Expected = Sorted(Items);
      Sorter->Sort(Items.data(), Integer(N), &CompareItems);
      EXPECT_TRUE(Items == Expected) << Threads << " threads, " << N << " items";
    }
  }
  // Through a fast list and a compare method.
  TOwned<TdxMultithreadedSort> Sorter(New<TdxMultithreadedSort>(4));
  TOwned<TdxFastList> L(New<TdxFastList>());
  for (void* X : RandomItems(5000, 9)) L->Add(X);
  Sorter->Sort(L.get(), TdxListSortCompareMethod::Bind([](void* A, void* B) { return CompareItems(A, B); }));
  std::vector<void*> Items(L->List(), L->List() + L->Count());
  EXPECT_TRUE(std::is_sorted(Items.begin(), Items.end(), [](void* A, void* B) { return V(A) < V(B); }));
}

// 16 chunks of 100 items; an item's chunk is its value div 1000000. A chunk
// sort compares items of one chunk, a merge items of two chunks.
struct TRaiseCase {
  const char* Name;
  // Gets the chunk numbers of the two compared items and tells whether that comparison throws,
  // which picks the phase of the sort that fails.
  std::function<bool(intptr_t ChunkA, intptr_t ChunkB)> Raise;
};

TEST_F(dxThreadingTest, ACompareThatRaisesReachesTheCallerWithEveryItemKept) {
  // Chunk 5 against itself is compared only while that chunk is sorted. A sum of 5 with a maximum
  // of 3 means chunks 2 and 3, neighbours that meet in the first pass. A distance of 8 or more,
  // such as chunks 0 and 8, needs the lower and upper halves to be merged.
  const TRaiseCase Cases[] = {
      {"chunk sort", [](intptr_t A, intptr_t B) { return A == 5 && B == 5; }},
      {"first merge pass", [](intptr_t A, intptr_t B) { return A + B == 5 && std::max(A, B) == 3; }},
      {"last merge pass", [](intptr_t A, intptr_t B) { return std::abs(A - B) >= 8; }},
  };
  TOwned<TdxMultithreadedSort> Sorter(New<TdxMultithreadedSort>(4));
  // The conditions above hold only for 16 chunks, so another count must stop the test here.
  ASSERT_EQ(Sorter->CalculateChunkCount(1600), 16);
  for (const TRaiseCase& C : Cases) {
    std::vector<void*> Items;
    std::mt19937 Rng(1);
    // Item 250 gets a value from 2000000 to 2000999, and dividing by 1000000 gives back chunk 2.
    for (intptr_t I = 0; I < 1600; ++I) Items.push_back(AsItem((I / 100) * 1000000 + intptr_t(Rng() % 1000)));
    // Only the first 100 items are shuffled, so no item leaves its chunk.
    std::shuffle(Items.begin(), Items.begin() + 100, Rng);
    std::vector<void*> Expected = Sorted(Items);
    // Atomic because several threads may compare, and throw, at the same time.
    std::atomic<int> Raised{0};
    auto Compare = TdxListSortCompareMethod::Bind([&](void* A, void* B) {
      if (C.Raise(V(A) / 1000000, V(B) / 1000000)) {
        ++Raised;
        throw EConvertError(u"bad item");
      }
      return CompareItems(A, B);
    });
    try {
      Sorter->Sort(Items.data(), Integer(Items.size()), Compare);
      ADD_FAILURE() << C.Name << ": no exception";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), u"bad item") << C.Name;
    }
    EXPECT_GE(Raised.load(), 1) << C.Name;
    // The order after a failure is left open; sorting what remains shows that no item was lost or
    // doubled.
    EXPECT_TRUE(Sorted(Items) == Expected) << C.Name << ": items lost";
    // The sorter is free again and sorts in parallel.
    ComparedElsewhere = false;
    Sorter->Sort(Items.data(), Integer(Items.size()), &CompareItems);
    EXPECT_TRUE(Items == Expected) << C.Name;
    EXPECT_TRUE(ComparedElsewhere) << C.Name;
  }
}

// Both threads go through the same global function at once. The test asks only for correct
// results, whichever way each call gets its work done.
TEST_F(dxThreadingTest, TwoThreadsSortingAtOnceBothGetSortedLists) {
  std::vector<void*> A = RandomItems(200000, 1), B = RandomItems(200000, 2);
  std::vector<void*> ExpectedA = Sorted(A), ExpectedB = Sorted(B);
  std::thread Other([&] { dxQuickSortList(B.data(), Integer(B.size()), &CompareItems, true); });
  dxQuickSortList(A.data(), Integer(A.size()), &CompareItems, true);
  // The other thread writes to B by reference, so it must end before B is read.
  Other.join();
  EXPECT_TRUE(A == ExpectedA);
  EXPECT_TRUE(B == ExpectedB);
}

TEST_F(dxThreadingTest, SwitchedOffMultiThreadingSortsOnTheCallingThread) {
  dxEnableMultiThreading = false;
  std::vector<void*> Items = RandomItems(100000, 5);
  std::vector<void*> Expected = Sorted(Items);
  dxQuickSortList(Items.data(), Integer(Items.size()), &CompareItems, true);
  // The switch is global, so it is set back before the checks and before another test runs.
  dxEnableMultiThreading = true;
  EXPECT_TRUE(Items == Expected);
  EXPECT_FALSE(ComparedElsewhere);
}

// ---------------------------------------------------------------------------
// Iteration
TEST_F(dxThreadingTest, IterateFindsTheMatchOrTriesEveryItem) {
  TOwned<TdxMultithreadedListIterator> It(New<TdxMultithreadedListIterator>(8));
  // One atomic counter per item, since different threads may try items at the same time.
  std::vector<std::atomic<int>> Tries(10000);
  auto Count = [&](Integer Match) {
    return TdxIteratorItemProc::Bind([&, Match](void*, Integer I) {
      ++Tries[size_t(I)];
      return I == Match;
    });
  };
  EXPECT_EQ(It->Iterate(nullptr, 10000, false, Count(6789)), 6789);
  EXPECT_EQ(It->Iterate(nullptr, 10000, true, Count(3)), 3);
  // The two searches above left counts behind. With -1 no index matches, so each counter must end
  // at exactly 1.
  for (auto& T : Tries) T = 0;
  EXPECT_EQ(It->Iterate(nullptr, 10000, false, Count(-1)), -1);
  EXPECT_TRUE(std::all_of(Tries.begin(), Tries.end(), [](const std::atomic<int>& T) { return T == 1; }));
  // The function would match index 0, so -1 shows that an empty range is not tried at all.
  EXPECT_EQ(It->Iterate(nullptr, 0, false, Count(0)), -1);
}

TEST_F(dxThreadingTest, IterateGivesTheContainerToTheItemFunction) {
  TOwned<TdxMultithreadedListIterator> It(New<TdxMultithreadedListIterator>(4));
  TOwned<TStringList> Strings(New<TStringList>());
  for (int I = 0; I < 50; ++I) Strings->Add(I == 31 ? u"needle" : u"hay");
  // This form takes the item count from the container and passes the container to the function as
  // an untyped pointer, which must be cast back to the right class.
  EXPECT_EQ(It->Iterate(Strings.get(), false, TdxIteratorItemProc::Bind([](void* C, Integer I) {
              return static_cast<TStrings*>(C)->Strings(I) == u"needle";
            })),
            31);
  TOwned<TdxFastList> Fast(New<TdxFastList>());
  for (int I = 0; I < 50; ++I) Fast->Add(AsItem(I * 2));
  EXPECT_EQ(It->Iterate(Fast.get(), true, TdxIteratorItemProc::Bind([](void* C, Integer I) {
              return V(static_cast<TdxFastList*>(C)->Items(I)) == 40;
            })),
            20);
  // One item: called once, on this thread.
  TOwned<TList> One(New<TList>());
  One->Add(nullptr);
  // A plain vector will do because the single call is expected on this thread.
  std::vector<std::thread::id> Calls;
  EXPECT_EQ(It->Iterate(One.get(), false, TdxIteratorItemProc::Bind([&](void* C, Integer I) {
              Calls.push_back(std::this_thread::get_id());
              return C == One.get() && I == 0;
            })),
            0);
  EXPECT_THAT(Calls, ::testing::ElementsAre(MainThread));
}

TEST_F(dxThreadingTest, ABusyIteratorWorksOnTheCallingThreadInTheAskedOrder) {
  TOwned<TdxMultithreadedListIterator> It(New<TdxMultithreadedListIterator>(2));
  // One list per outer item, so two threads working on different outer items do not push into the
  // same vector.
  std::vector<Integer> Order[2];
  auto Inner = [&](Integer Outer) {
    return TdxIteratorItemProc::Bind([&, Outer](void*, Integer I) {
      Order[Outer].push_back(I);
      return false;
    });
  };
  // The outer iteration holds the iterator, so the inner ones run in place.
  It->Iterate(nullptr, 2, false, TdxIteratorItemProc::Bind([&](void*, Integer Outer) {
    // The inner search finds nothing and returns -1, so this gives false and the outer iteration
    // goes on to its other item.
    return It->Iterate(nullptr, 5, true, Inner(Outer)) >= 0;
  }));
  EXPECT_THAT(Order[0], ::testing::ElementsAre(4, 3, 2, 1, 0));
  EXPECT_THAT(Order[1], ::testing::ElementsAre(4, 3, 2, 1, 0));
}

TEST_F(dxThreadingTest, AnItemFunctionThatRaisesReachesTheCaller) {
  TOwned<TdxMultithreadedListIterator> It(New<TdxMultithreadedListIterator>(4));
  EXPECT_THROW(It->Iterate(nullptr, 100, false, TdxIteratorItemProc::Bind([](void*, Integer I) -> bool {
                 if (I == 77) throw EListError(u"item 77");
                 return false;
               })),
               EListError);
  // A second search that works shows that the exception did not leave the iterator marked as busy.
  EXPECT_EQ(It->Iterate(nullptr, 100, false, TdxIteratorItemProc::Bind([](void*, Integer I) { return I == 5; })), 5);
}

// ---------------------------------------------------------------------------
// A pool that refuses the third work item.
std::atomic<int> Queued{0};
// Has the signature of the system function, so it can stand in its place. It returns 0 as a failed
// call does and sets the error code first; other calls go on to the real pool, so their items
// truly run.
int DX_WINAPI RefuseThird(dxos::TThreadStartRoutine AFunction, void* AContext, unsigned long AFlags) {
  if (++Queued == 3) {
#ifdef _WIN32
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
#else
    errno = ENOMEM;
#endif
    return 0;
  }
  return dxos::FindQueueUserWorkItem()(AFunction, AContext, AFlags);
}

TEST_F(dxThreadingTest, AQueueFailureWaitsForTheQueuedItemsAndRaises) {
  TOwned<TdxThreadPoolHelper> Helper(New<TdxThreadPoolHelper>());
  std::atomic<int> Done{0};
  // The context and the counter live on this stack frame. If Run raised while queued items were
  // still working, they would write to variables that may be gone.
  struct TContext {
    std::atomic<int>* Done;
  } Context{&Done};
  void* Contexts[5] = {&Context, &Context, &Context, &Context, &Context};
  auto Work = TWorkItemObjectProc::Bind([](TObject*, void* C) {
    // The delay keeps the queued items busy when the third is refused, so a Run that did not wait
    // would be caught with Done below 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ++*static_cast<TContext*>(C)->Done;
  });
  dxos::TQueueUserWorkItemProc Saved = FQueueUserWorkItemProc;
  FQueueUserWorkItemProc = &RefuseThird;
  Queued = 0;
  EXPECT_THROW(Helper->Run(nullptr, Work, Contexts, 5), EOSError);
  // EXPECT_THROW lets no exception out, so this line is reached and the real function is back
  // before the next batch.
  FQueueUserWorkItemProc = Saved;
  EXPECT_EQ(Done.load(), 2);  // both queued items ended before Run returned
  // The helper serves the next batch.
  Helper->Run(nullptr, Work, Contexts, 5);
  // The 2 items from the failed batch plus all 5 of this one.
  EXPECT_EQ(Done.load(), 7);
}

}  // namespace
