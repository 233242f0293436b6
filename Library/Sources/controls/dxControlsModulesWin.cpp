#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
