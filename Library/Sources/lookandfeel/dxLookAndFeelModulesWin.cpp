/*
 * Hands out the six Windows modules, from painters to locale formats, as a span over a static
 * array that outlives every caller's use.
 */
#include "dxLookAndFeelModules.h"

#include "cxContainer.h"
#include "cxControls.h"
#include "cxDateUtils.h"
#include "cxFormats.h"
#include "cxLookAndFeelPainters.h"
#include "cxLookAndFeels.h"

namespace {
const TdxModule* const Modules[] = {
    &cxLookAndFeelPaintersModule,
    &cxLookAndFeelsModule,
    &cxControlsModule,
    &cxContainerModule,
    &cxDateUtilsModule,
    &cxFormatsModule,
};
}  // namespace

std::span<const TdxModule* const> dxLookAndFeelModules() { return Modules; }
