#include "control_costs.h"

void AddListCosts(std::vector<TCostCase>&) {}
