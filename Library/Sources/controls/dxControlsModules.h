// The controls' modules in start-up order, to be started after the edit
// layer's (dxEditorsModules) and stopped, in reverse, before them.
#pragma once

#include "dxCore.h"

std::span<const TdxModule* const> dxControlsModules();
