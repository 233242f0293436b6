#include "dxControlsModules.h"

#include "cxButtons.h"
#include "cxCheckBox.h"
#include "cxDropDownEdit.h"
#include "cxEditCheck.h"
#include "cxImage.h"
#include "cxButtonEdit.h"

namespace {
const TdxModule* const Modules[] = {
    &cxButtonsModule,
    &cxEditCheckModule,
    &cxCheckBoxModule,
    &cxImageModule,
    &cxButtonEditModule,
    &cxDropDownEditModule,
};
}  // namespace

std::span<const TdxModule* const> dxControlsModules() { return Modules; }
