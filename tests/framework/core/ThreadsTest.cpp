// Synchronize hands work to the main thread and brings its exceptions back.
#include "Framework.h"

#include <gtest/gtest.h>
#include <thread>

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

}  // namespace
