#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxLabel.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxImageModule,
    &cxLabelModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
