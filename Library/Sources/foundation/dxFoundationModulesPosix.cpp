// The native build has no window services.
#include "dxFoundationModules.h"

std::span<const TdxModule* const> dxFoundationOSModules() { return {}; }
