// What the library's controls cost as their work grows, against the
// framework's controls and the bare Windows controls in the same run.
//   control_costs [CASE...]   every case by default
// Each case runs at its own sizes; each line gives a row's seconds (wall
// clock, the best of the case's runs, RUNS overrides), the ratio to the
// same row at the size before, and the ratio to the case's other rows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "BenchModules.h"
#include "BenchTiming.h"
#include "control_costs.h"

int main(int argc, char** argv) {
  StartControlModules();
  std::vector<TCostCase> All;
  AddMemoCosts(All);
  AddPaintCosts(All);
  AddListCosts(All);
  AddComboCosts(All);
  std::vector<const TCostCase*> Cases;
  for (int A = 1; A < argc; ++A) {
    auto It = std::find_if(All.begin(), All.end(), [&](const TCostCase& C) { return std::strcmp(C.Name, argv[A]) == 0; });
    if (It == All.end()) {
      std::fprintf(stderr, "control_costs: unknown case %s\n", argv[A]);
      return 2;
    }
    Cases.push_back(&*It);
  }
  if (Cases.empty())
    for (const TCostCase& C : All) Cases.push_back(&C);
  try {
    for (const TCostCase* C : Cases) {
      std::map<std::string, double> Last;
      for (int N : C->Sizes) {
        std::vector<TCostRow> Best;
        for (int R = 0; R < Runs(C->Runs); ++R) {
          const std::vector<TCostRow> Rows = C->Run(N);
          if (Best.empty()) Best = Rows;
          for (size_t I = 0; I < Rows.size() && I < Best.size(); ++I)
            Best[I].Seconds = std::min(Best[I].Seconds, Rows[I].Seconds);
        }
        for (const TCostRow& Row : Best) {
          std::printf("%-12s %-28s %7d: %9.4f s", C->Name, Row.Name.c_str(), N, Row.Seconds);
          auto It = Last.find(Row.Name);
          if (It != Last.end() && It->second > 0) std::printf("  x%.2f the last", Row.Seconds / It->second);
          if (&Row != &Best.front() && Row.Seconds > 0)
            std::printf("  (%s: %.2f times this)", Best.front().Name.c_str(), Best.front().Seconds / Row.Seconds);
          std::printf("\n");
          Last[Row.Name] = Row.Seconds;
        }
        std::fflush(stdout);
      }
    }
  } catch (const Exception& E) {
    std::fprintf(stderr, "control_costs: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  }
  return 0;
}
