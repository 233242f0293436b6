// Jobs that worker threads take up in the order they were queued. A worker
// only runs a job's own work and marks it done or failed: it makes no
// framework object and raises no event, so the thread that queued the jobs
// keeps the archive to itself. A job that will never run ends failed: a
// cancelled one that no worker had taken up yet, one still queued when the
// queue stops, one queued after that and one queued while there is no
// worker. A job whose work throws fails too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "System.h"

struct TAbQueuedJob {
  enum TState { jsQueued, jsRunning, jsDone, jsFailed } State = jsQueued;  // under the queue's lock
  std::atomic<bool> Cancel{false};
};

template <class TJob>
class TAbJobQueue {
 public:
  // Run does a job's work: true when it succeeded.
  explicit TAbJobQueue(std::function<bool(TJob&)> Run) : FRun(std::move(Run)) {}
  ~TAbJobQueue() { Stop(); }
  TAbJobQueue(const TAbJobQueue&) = delete;
  TAbJobQueue& operator=(const TAbJobQueue&) = delete;

  // One more worker; false when its thread cannot be made.
  bool AddWorker() {
    try {
      FWorkers.emplace_back([this] { Work(); });
      return true;
    } catch (...) {
      return false;
    }
  }
  Integer Workers() const { return Integer(FWorkers.size()); }

  // After Stop, or with no worker to take it up, the job fails at once.
  void Push(std::shared_ptr<TJob> Job) {
    bool Failed;
    {
      std::lock_guard<std::mutex> Hold(FLock);
      Failed = FStop || FWorkers.empty();
      if (Failed)
        Job->State = TJob::jsFailed;
      else
        FQueue.push_back(std::move(Job));
    }
    if (Failed)
      FFinished.notify_all();
    else
      FWake.notify_one();
  }

  // Waits until Job has run or is known never to run (a queued job is
  // waited for too: every job before it is done or stopping, so a worker
  // takes it up, skips it or Stop fails it); true when it succeeded.
  bool Wait(TJob& Job) {
    std::unique_lock<std::mutex> Hold(FLock);
    FFinished.wait(Hold, [&] { return Job.State == TJob::jsDone || Job.State == TJob::jsFailed; });
    return Job.State == TJob::jsDone;
  }

  // The workers stop after the job each is running, and are joined; queued
  // jobs are not run: they fail, and so does any job pushed later.
  void Stop() {
    std::deque<std::shared_ptr<TJob>> Dropped;
    {
      std::lock_guard<std::mutex> Hold(FLock);
      FStop = true;
      for (const std::shared_ptr<TJob>& Job : FQueue) Job->State = TJob::jsFailed;
      Dropped.swap(FQueue);
    }
    FWake.notify_all();
    FFinished.notify_all();
    for (std::thread& T : FWorkers) {
      try {
        T.join();
      } catch (...) {
      }
    }
    FWorkers.clear();
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<TJob> Job;
      bool Skip;
      {
        std::unique_lock<std::mutex> Hold(FLock);
        FWake.wait(Hold, [&] { return FStop || !FQueue.empty(); });
        if (FStop) return;
        Job = std::move(FQueue.front());
        FQueue.pop_front();
        Skip = Job->Cancel;
        Job->State = Skip ? TJob::jsFailed : TJob::jsRunning;
      }
      if (Skip) {
        FFinished.notify_all();
        continue;
      }
      // No exception may leave the thread: it would end the process.
      bool Done = false;
      try {
        Done = FRun(*Job);
      } catch (...) {
      }
      {
        std::lock_guard<std::mutex> Hold(FLock);
        Job->State = Done ? TJob::jsDone : TJob::jsFailed;
      }
      FFinished.notify_all();
    }
  }

  std::function<bool(TJob&)> FRun;
  std::mutex FLock;  // guards what follows and each job's state
  std::condition_variable FWake, FFinished;
  std::deque<std::shared_ptr<TJob>> FQueue;  // not started yet
  bool FStop = false;
  std::vector<std::thread> FWorkers;  // the queuing thread's
};
