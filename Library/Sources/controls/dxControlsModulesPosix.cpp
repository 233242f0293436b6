#include "dxControlsModules.h"

// Natively the controls have no module: everything that starts draws.
std::span<const TdxModule* const> dxControlsModules() { return {}; }
