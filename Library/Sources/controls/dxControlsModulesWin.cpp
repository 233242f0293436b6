#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxButtonEdit.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxImageModule,
    &cxButtonEditModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
