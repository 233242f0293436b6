// Jobs that worker threads take up in the order they were queued. A worker
// only runs a job's own work and marks it done or failed: it makes no
// framework object and raises no event, so the thread that queued the jobs
// keeps the archive to itself. A cancelled job that no worker has taken up
// yet is skipped.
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

  void Push(std::shared_ptr<TJob> Job) {
    {
      std::lock_guard<std::mutex> Hold(FLock);
      FQueue.push_back(std::move(Job));
    }
    FWake.notify_one();
  }

  // Waits until Job has run (a queued job is waited for too: every job
  // before it is done or stopping, so a worker takes it up); true when it
  // succeeded.
  bool Wait(TJob& Job) {
    std::unique_lock<std::mutex> Hold(FLock);
    FFinished.wait(Hold, [&] { return Job.State == TJob::jsDone || Job.State == TJob::jsFailed; });
    return Job.State == TJob::jsDone;
  }

  // The workers stop after the job each is running, and are joined; queued
  // jobs are not run.
  void Stop() {
    {
      std::lock_guard<std::mutex> Hold(FLock);
      FStop = true;
      FQueue.clear();
    }
    FWake.notify_all();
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
      {
        std::unique_lock<std::mutex> Hold(FLock);
        FWake.wait(Hold, [&] { return FStop || !FQueue.empty(); });
        if (FStop) return;
        Job = std::move(FQueue.front());
        FQueue.pop_front();
        if (Job->Cancel) continue;
        Job->State = TJob::jsRunning;
      }
      const bool Done = FRun(*Job);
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
