// The modules of the edit layer in start-up order, to be started after the
// UI foundation's (dxFoundationModules) and stopped, in reverse, before them.
#pragma once

#include "dxCore.h"

std::span<const TdxModule* const> dxEditorsModules();

// Windows only: the edit control's modules, started after the look-and-feel
// modules (dxLookAndFeelModules) and stopped, in reverse, before them.
std::span<const TdxModule* const> dxEditControlModules();
