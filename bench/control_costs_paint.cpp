#include "control_costs.h"

void AddPaintCosts(std::vector<TCostCase>&) {}
