#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxProgressBar.h"
#include "cxTrackBar.h"
#include "dxZoomTrackBar.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxImageModule,
    &cxProgressBarModule,
    &cxTrackBarModule,
    &dxZoomTrackBarModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
