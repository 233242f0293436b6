#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "dxCameraControl.h"
#include "dxCameraDialog.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxImageModule,
    &dxCameraControlModule,
    &dxCameraDialogModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
