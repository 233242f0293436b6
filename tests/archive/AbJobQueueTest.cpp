// The worker queue both thread pools stand on: every job a caller waits for
// ends, also one that never runs (cancelled while queued, dropped by Stop,
// queued after it), and a job whose work throws fails alone. One worker and
// jobs held on a gate the test opens, so the order is the test's, not the
// machine's.
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <thread>

#include "AbJobQueue.h"

namespace {

struct TGatedJob : TAbQueuedJob {
  std::shared_future<void> Gate;  // when valid, the work waits for it
  bool Throws = false;
  std::promise<void> Started;
  bool Ran = false;  // the work got past the gate
};

// A queue of one worker whose work waits for the job's gate.
struct TGatedQueue {
  TAbJobQueue<TGatedJob> Queue{[](TGatedJob& Job) {
    Job.Started.set_value();
    if (Job.Gate.valid()) Job.Gate.wait();
    Job.Ran = true;
    if (Job.Throws) throw std::bad_alloc();
    return true;
  }};
  std::promise<void> Open;
  TGatedQueue() { EXPECT_TRUE(Queue.AddWorker()); }

  // A job the worker is held in until Open is set.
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

}  // namespace

TEST(JobQueue, AJobCancelledWhileQueuedIsSkippedAndEndsFailed) {
  TGatedQueue Q;
  auto Held = Q.PushHeld();
  auto Cancelled = Q.Push();
  auto After = Q.Push();
  Cancelled->Cancel = true;
  Q.Open.set_value();
  EXPECT_FALSE(Q.Queue.Wait(*Cancelled));
  EXPECT_EQ(Cancelled->State, TGatedJob::jsFailed);
  EXPECT_FALSE(Cancelled->Ran);
  // The worker goes on past it.
  EXPECT_TRUE(Q.Queue.Wait(*After));
  EXPECT_TRUE(Q.Queue.Wait(*Held));
}

TEST(JobQueue, StopFailsTheQueuedJobsAndEveryJobPushedAfterIt) {
  TGatedQueue Q;
  auto Held = Q.PushHeld();
  auto Queued = Q.Push();
  // Stop waits for the held job; the queued one fails before that ends.
  std::thread Stopper([&] { Q.Queue.Stop(); });
  EXPECT_FALSE(Q.Queue.Wait(*Queued));
  EXPECT_EQ(Queued->State, TGatedJob::jsFailed);
  EXPECT_EQ(Held->State, TGatedJob::jsRunning);
  Q.Open.set_value();
  Stopper.join();
  EXPECT_TRUE(Q.Queue.Wait(*Held));
  EXPECT_FALSE(Queued->Ran);
  EXPECT_EQ(Q.Queue.Workers(), 0);

  auto Late = Q.Push();
  EXPECT_EQ(Late->State, TGatedJob::jsFailed);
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
  TAbJobQueue<TGatedJob> Queue{[](TGatedJob& Job) { return Job.Ran = true; }};
  auto Job = std::make_shared<TGatedJob>();
  Queue.Push(Job);
  EXPECT_FALSE(Queue.Wait(*Job));
  EXPECT_FALSE(Job->Ran);
}
