// Synchronize, CheckSynchronize and TSimpleEvent.
#include "Classes.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

// Lets other threads run a method on the main thread and wait for its outcome, and adds an event
// that stays set until it is reset. Synchronize queues a pointer to an item on its own stack and
// sleeps; CheckSynchronize takes the whole queue, runs the items and marks them done, and the
// sleeper returns or rethrows what its method threw. One mutex guards the queue and the done
// flags. A waiting worker stays blocked until the main thread calls CheckSynchronize.
TNotifyEvent WakeMainThread;

namespace {
// The thread that runs static initialisation is the program's main thread.
const std::thread::id gMainThread = std::this_thread::get_id();

struct TSyncItem {
  const TThreadMethod* Method;
  std::exception_ptr Error;
  bool Done = false;
};

struct TSyncQueue {
  std::mutex Lock;
  std::condition_variable Arrived;   // the GUI thread waits for work
  std::condition_variable Finished;  // workers wait for their item
  std::deque<TSyncItem*> Items;
};

// Built on first use, so the order in which static objects are initialised does not matter.
TSyncQueue& Queue() {
  static TSyncQueue Q;
  return Q;
}
}  // namespace

bool TThread::IsMainThread() { return std::this_thread::get_id() == gMainThread; }

void TThread::Synchronize(TThread*, const TThreadMethod& AMethod) {
  // Queued from the main thread, the item would wait for the very thread that has to run it.
  if (IsMainThread()) {
    AMethod();
    return;
  }
  TSyncItem Item{&AMethod, nullptr, false};
  auto& Q = Queue();
  {
    std::lock_guard<std::mutex> G(Q.Lock);
    Q.Items.push_back(&Item);
  }
  Q.Arrived.notify_all();
  if (WakeMainThread) WakeMainThread(nullptr);
  std::unique_lock<std::mutex> G(Q.Lock);
  Q.Finished.wait(G, [&] { return Item.Done; });
  if (Item.Error) std::rethrow_exception(Item.Error);
}

bool CheckSynchronize(Integer Timeout) {
  if (!TThread::IsMainThread()) throw EThread(u"CheckSynchronize called from a thread other than the main thread");
  auto& Q = Queue();
  std::deque<TSyncItem*> Work;
  {
    std::unique_lock<std::mutex> G(Q.Lock);
    if (Q.Items.empty() && Timeout > 0)
      Q.Arrived.wait_for(G, std::chrono::milliseconds(Timeout), [&] { return !Q.Items.empty(); });
    // Taking the queue in one swap lets the methods run without the lock; items queued meanwhile
    // wait for the next call.
    Work.swap(Q.Items);
  }
  for (TSyncItem* Item : Work) {
    try {
      (*Item->Method)();
    } catch (...) {
      Item->Error = std::current_exception();
    }
    // The item must not be touched once this lock is released: its worker may wake, return and
    // take the item's stack frame with it.
    std::lock_guard<std::mutex> G(Q.Lock);
    Item->Done = true;
  }
  if (!Work.empty()) Q.Finished.notify_all();
  return !Work.empty();
}

// ---------------------------------------------------------------------------
struct TSimpleEventState {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Signaled = false;
};

TSimpleEventState* TSimpleEvent::MakeState() { return new TSimpleEventState; }

void TSimpleEvent::Destroy() {
  delete FState;
  FState = nullptr;
  inherited::Destroy();
}

void TSimpleEvent::SetEvent() {
  TSimpleEventState& S = *FState;
  {
    std::lock_guard<std::mutex> G(S.Lock);
    S.Signaled = true;
  }
  S.Changed.notify_all();
}

void TSimpleEvent::ResetEvent() {
  TSimpleEventState& S = *FState;
  std::lock_guard<std::mutex> G(S.Lock);
  S.Signaled = false;
}

TWaitResult TSimpleEvent::WaitFor(Cardinal Timeout) {
  TSimpleEventState& S = *FState;
  std::unique_lock<std::mutex> G(S.Lock);
  if (Timeout == INFINITE_WAIT) {
    S.Changed.wait(G, [&] { return S.Signaled; });
    return wrSignaled;
  }
  return S.Changed.wait_for(G, std::chrono::milliseconds(Timeout), [&] { return S.Signaled; }) ? wrSignaled
                                                                                               : wrTimeout;
}
