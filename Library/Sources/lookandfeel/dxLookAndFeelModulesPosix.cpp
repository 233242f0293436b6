#include "dxLookAndFeelModules.h"

#include "cxDateUtils.h"
#include "cxFormats.h"

// Natively only the window-free modules exist.
namespace {
const TdxModule* const Modules[] = {
    &cxDateUtilsModule,
    &cxFormatsModule,
};
}  // namespace

std::span<const TdxModule* const> dxLookAndFeelModules() { return Modules; }
