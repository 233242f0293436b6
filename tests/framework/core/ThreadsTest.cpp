// Synchronize hands work to the main thread and brings its exceptions back;
// an event wakes a thread that waits for it.
#include "Framework.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "NvStartGate.h"

namespace {

TEST(Threads, SynchronizeRunsOnTheMainThreadAndCarriesExceptions) {
  ASSERT_TRUE(TThread::IsMainThread());
  TOwned<TSimpleEvent> Started(New<TSimpleEvent>());
  bool RanOnMain = false;
  bool WorkerSawError = false;
  std::thread Worker([&] {
    Started->SetEvent();
    TThread::Synchronize(nullptr, [&] { RanOnMain = TThread::IsMainThread(); });
    try {
      TThread::Synchronize(nullptr, [] { throw EAbort(u"stop"); });
    } catch (EAbort&) {
      WorkerSawError = true;
    }
  });
  EXPECT_EQ(Started->WaitFor(5000), wrSignaled);
  int Runs = 0;
  while (Runs < 2)
    if (CheckSynchronize(100)) ++Runs;
  Worker.join();
  EXPECT_TRUE(RanOnMain);
  EXPECT_TRUE(WorkerSawError);
  EXPECT_FALSE(CheckSynchronize());
  Started->ResetEvent();
  EXPECT_EQ(Started->WaitFor(10), wrTimeout);
}

// New events, each set by one thread while another starts waiting for it:
// no wake-up is lost, whichever of the two reaches the event first. One
// waiting thread serves every try: starting threads is slow under Wine.
TEST(Threads, AnEventSetWhileAnotherThreadWaitsWakesIt) {
  constexpr size_t Tries = 2000;
  std::vector<TOwned<TSimpleEvent>> Events;
  std::deque<nv::test::TStartGate> Starts;
  for (size_t Try = 0; Try < Tries; ++Try) {
    Events.emplace_back(New<TSimpleEvent>());
    Starts.emplace_back(2);
  }
  std::vector<TWaitResult> Results(Tries, wrError);
  std::thread Waiter([&] {
    for (size_t Try = 0; Try < Tries; ++Try) {
      Starts[Try].ArriveAndWait();
      Results[Try] = Events[Try]->WaitFor(10000);
      if (Results[Try] != wrSignaled) {
        // One lost wake-up tells enough: the setter is let through the rest.
        for (size_t Rest = Try + 1; Rest < Tries; ++Rest) Starts[Rest].Arrive();
        break;
      }
    }
  });
  for (size_t Try = 0; Try < Tries; ++Try) {
    Starts[Try].ArriveAndWait();
    Events[Try]->SetEvent();
  }
  Waiter.join();
  const auto Lost = std::find_if(Results.begin(), Results.end(), [](TWaitResult R) { return R != wrSignaled; });
  EXPECT_EQ(size_t(Lost - Results.begin()), Tries) << "the first try whose wake-up was lost";
}

}  // namespace
