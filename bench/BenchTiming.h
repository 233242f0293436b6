// The benches' clock: wall-clock seconds of a piece of work, and how many
// runs to take the best of ($RUNS, else the bench's own default).
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>

inline int Runs(int Default = 3) {
  const char* Env = std::getenv("RUNS");
  return Env && std::atoi(Env) > 0 ? std::atoi(Env) : Default;
}

inline double Seconds(const std::function<void()>& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
