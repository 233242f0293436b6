// The modules of the look-and-feel and control framework in start-up order,
// after the UI foundation's: the painters (no root yet, so registrations skip
// the refresh), the look-and-feel objects (the root picks its painter when
// made, and is freed before its painters), the controls, the containers
// (the platform scroll-bar information), then the date
// utilities and the locale formats. Each module comes after those it uses.
#pragma once

#include "dxCore.h"

std::span<const TdxModule* const> dxLookAndFeelModules();
