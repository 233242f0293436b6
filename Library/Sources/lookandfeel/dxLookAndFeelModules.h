// The modules of the look-and-feel and control framework in start-up order,
// after the foundation's: each module comes after the modules it uses.
#pragma once

#include "dxCore.h"

std::span<const TdxModule* const> dxLookAndFeelModules();
