// The modules of the UI foundation in start-up order: each module comes after
// the modules it uses. A program starts them with dxStartModules and stops
// them, in reverse, with dxStopModules.
#pragma once

#include "dxCore.h"

std::span<const TdxModule* const> dxFoundationModules();
// The modules only one build has (dxFoundationModulesWin.cpp,
// dxFoundationModulesPosix.cpp); dxFoundationModules ends with them.
std::span<const TdxModule* const> dxFoundationOSModules();
