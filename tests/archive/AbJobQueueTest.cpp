// The worker queue both thread pools stand on: every job a caller waits for
// ends, also one that never runs (cancelled while queued, dropped by Stop,
// queued after it, queued with no worker), and a job whose work throws fails
// alone. One worker and jobs held on a gate the test opens, so the order is
// the test's, not the machine's. A job that never runs wakes its own waiter:
// the waiter is known to sleep on the queue before the job ends, and no
// other job ends after it that could wake the waiter in its stead.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <new>
#include <ostream>
#include <thread>

#include "AbJobQueue.h"

namespace {

// A job's state as the queue keeps it, under its lock. The queue compares
// it only in Wait: a comparison that finds the job unfinished means the
// waiter is about to sleep, and it lets the lock go only as it sleeps; the
// first such comparison is told (Asleep). The test's own comparisons go
// through the const one, which tells nothing.
class TWatchedState {
 public:
  using TState = TAbQueuedJob::TState;
  TWatchedState& operator=(TState Value) {
    FValue = Value;
    return *this;
  }
  bool operator==(TState Value) {
    if (FValue != TAbQueuedJob::jsDone && FValue != TAbQueuedJob::jsFailed && !FToldAsleep) {
      FToldAsleep = true;
      FAsleep.set_value();
    }
    return FValue == Value;
  }
  bool operator==(TState Value) const { return FValue == Value; }
  friend void PrintTo(const TWatchedState& S, std::ostream* Out) { *Out << S.FValue; }
  std::future<void> Asleep() { return FAsleep.get_future(); }

 private:
  TState FValue = TAbQueuedJob::jsQueued;
  bool FToldAsleep = false;
  std::promise<void> FAsleep;
};

struct TGatedJob : TAbQueuedJob {
  TWatchedState State;  // stands for the base's, which the queue then never touches
  std::shared_future<void> Gate;  // when valid, the work waits for it
  bool Throws = false;
  std::promise<void> Started;
  bool Ran = false;  // the work got past the gate
};

using TGatedJobQueue = TAbJobQueue<TGatedJob>;

// A queue of one worker whose work waits for the job's gate.
struct TGatedQueue {
  TGatedJobQueue Queue{[](TGatedJob& Job) {
    Job.Started.set_value();
    if (Job.Gate.valid()) Job.Gate.wait();
    Job.Ran = true;
    if (Job.Throws) throw std::bad_alloc();
    return true;
  }};
  std::promise<void> Open;
  bool Opened = false;
  TGatedQueue() { EXPECT_TRUE(Queue.AddWorker()); }

  void OpenGate() {
    if (!Opened) Open.set_value();
    Opened = true;
  }
  // A job the worker is held in until the gate opens.
  std::shared_ptr<TGatedJob> PushHeld() {
    auto Job = std::make_shared<TGatedJob>();
    Job->Gate = Open.get_future().share();
    Queue.Push(Job);
    Job->Started.get_future().wait();
    return Job;
  }
  std::shared_ptr<TGatedJob> Push(bool Throws = false) {
    auto Job = std::make_shared<TGatedJob>();
    Job->Throws = Throws;
    Queue.Push(Job);
    return Job;
  }
};

// Waits for Job on a thread of its own; once that waiter sleeps on the
// queue, Ends makes the job end, which must wake it. A waiter still asleep
// long past any wake-up fails the test rather than hanging it, and Rescue,
// which makes the queue wake its waiters some other way, lets it go. What
// Wait answered.
bool WaitWokenBy(TGatedJobQueue& Queue, TGatedJob& Job, const std::function<void()>& Ends,
                 const std::function<void()>& Rescue) {
  std::future<void> Asleep = Job.State.Asleep();
  std::packaged_task<bool()> Waiter([&] { return Queue.Wait(Job); });
  std::future<bool> Answer = Waiter.get_future();
  std::thread Thread(std::move(Waiter));
  Asleep.wait();
  Ends();
  if (Answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the job ended without waking its waiter";
    Rescue();
  }
  Thread.join();
  return Answer.get();
}

}  // namespace

TEST(JobQueue, AJobCancelledWhileQueuedIsSkippedAndEndsFailed) {
  TGatedQueue Q;
  auto Held = Q.PushHeld();
  auto Cancelled = Q.Push();
  auto After = Q.Push();
  Cancelled->Cancel = true;
  Q.OpenGate();
  EXPECT_FALSE(Q.Queue.Wait(*Cancelled));
  EXPECT_EQ(Cancelled->State, TGatedJob::jsFailed);
  EXPECT_FALSE(Cancelled->Ran);
  // The worker goes on past it.
  EXPECT_TRUE(Q.Queue.Wait(*After));
  EXPECT_TRUE(Q.Queue.Wait(*Held));

  // The skip itself wakes the waiter: no job comes after it.
  auto Alone = std::make_shared<TGatedJob>();
  Alone->Cancel = true;
  EXPECT_FALSE(WaitWokenBy(Q.Queue, *Alone, [&] { Q.Queue.Push(Alone); }, [&] { Q.Queue.Stop(); }));
  EXPECT_FALSE(Alone->Ran);
}

TEST(JobQueue, StopFailsTheQueuedJobsAndEveryJobPushedAfterIt) {
  TGatedQueue Q;
  auto Held = Q.PushHeld();
  auto Queued = Q.Push();
  // Stop waits for the held job; the queued one fails, and its waiter
  // wakes, before that ends.
  std::thread Stopper;
  EXPECT_FALSE(WaitWokenBy(Q.Queue, *Queued, [&] { Stopper = std::thread([&] { Q.Queue.Stop(); }); },
                           [&] { Q.OpenGate(); }));
  EXPECT_FALSE(Q.Queue.Wait(*Queued));
  EXPECT_EQ(Queued->State, TGatedJob::jsFailed);
  EXPECT_EQ(Held->State, TGatedJob::jsRunning);
  Q.OpenGate();
  Stopper.join();
  EXPECT_TRUE(Q.Queue.Wait(*Held));
  EXPECT_FALSE(Queued->Ran);
  EXPECT_EQ(Q.Queue.Workers(), 0);

  auto Late = std::make_shared<TGatedJob>();
  EXPECT_FALSE(WaitWokenBy(
      Q.Queue, *Late,
      [&] {
        Q.Queue.Push(Late);
        EXPECT_EQ(Late->State, TGatedJob::jsFailed) << "at once";
      },
      [&] { Q.Queue.Stop(); }));
  EXPECT_FALSE(Q.Queue.Wait(*Late));
  EXPECT_FALSE(Late->Ran);
}

TEST(JobQueue, AJobWhoseWorkThrowsFailsAndTheWorkerGoesOn) {
  TGatedQueue Q;
  auto Throws = Q.Push(true);
  auto Next = Q.Push();
  EXPECT_FALSE(Q.Queue.Wait(*Throws));
  EXPECT_EQ(Throws->State, TGatedJob::jsFailed);
  EXPECT_TRUE(Throws->Ran);
  EXPECT_TRUE(Q.Queue.Wait(*Next));
  EXPECT_EQ(Next->State, TGatedJob::jsDone);
}

TEST(JobQueue, AJobQueuedWithNoWorkerFailsAtOnce) {
  TGatedJobQueue Queue{[](TGatedJob& Job) { return Job.Ran = true; }};
  auto Job = std::make_shared<TGatedJob>();
  EXPECT_FALSE(WaitWokenBy(Queue, *Job, [&] { Queue.Push(Job); }, [&] { Queue.Stop(); }));
  EXPECT_FALSE(Job->Ran);
}
