// setup.exe's one module list in start-up order: the framework, the archive
// components, the UI library's modules from the foundation up to the
// controls, and the main form's module last. dxStartModules starts it,
// dxStopModules stops it in reverse.
#pragma once

#include "dxCore.h"

#include <vector>

const std::vector<const TdxModule*>& SetupModules();
