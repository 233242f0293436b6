#include "control_costs.h"

void AddMemoCosts(std::vector<TCostCase>&) {}
