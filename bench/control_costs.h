// The cases of control_costs: what the library's controls cost against the
// framework's and the bare Windows controls doing the same work. Each file
// adds its cases; main runs them at their sizes and prints the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One timing of a case at one size: what was timed, and its seconds.
struct TCostRow {
  std::string Name;
  double Seconds;
};

struct TCostCase {
  const char* Name;
  std::vector<int> Sizes;
  // The rows of one run at size N; main keeps the best of each row over
  // its runs. The first row is the one the case measures; the others are
  // what it is set against.
  std::function<std::vector<TCostRow>(int N)> Run;
  // How many runs to take the best of (RUNS overrides).
  int Runs = 1;
};

void AddMemoCosts(std::vector<TCostCase>& Cases);   // control_costs_memo.cpp
void AddPaintCosts(std::vector<TCostCase>& Cases);  // control_costs_paint.cpp
void AddListCosts(std::vector<TCostCase>& Cases);   // control_costs_lists.cpp
void AddComboCosts(std::vector<TCostCase>& Cases);  // control_costs_combo.cpp
