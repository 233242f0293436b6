/*
 * Hands out three modules, painters first, as a span over a static array that callers never free.
 */
#include "dxLookAndFeelModules.h"

#include "cxControls.h"
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeels.h"

namespace {
const TdxModule* const Modules[] = {
    &cxLookAndFeelPaintersModule,
    &cxLookAndFeelsModule,
    &cxControlsModule,
};
}  // namespace

std::span<const TdxModule* const> dxLookAndFeelModules() { return Modules; }
