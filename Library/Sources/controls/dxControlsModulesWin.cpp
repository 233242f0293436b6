#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxLabel.h"
#include "cxButtonEdit.h"
#include "cxGroupBox.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxImageModule,
    &cxLabelModule,
    &cxButtonEditModule,
    &cxGroupBoxModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
