// Lets a few threads begin a step at the same moment, so that what they do
// next overlaps. Not std::latch: the Windows toolchain's wait for one hangs
// when a new latch takes the place of a finished one.
#pragma once

#include <atomic>
#include <thread>

namespace nv::test {

class TStartGate {
 public:
  explicit TStartGate(int Threads) : FLeft(Threads) {}
  void Arrive() { FLeft.fetch_sub(1); }
  void ArriveAndWait() {
    Arrive();
    while (FLeft.load() > 0) std::this_thread::yield();
  }

 private:
  std::atomic<int> FLeft;
};

}  // namespace nv::test
