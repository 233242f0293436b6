/*
 * Holds a constant table of six modules, from cxEditConsts to cxExtEditConsts, and returns a view
 * of it that stays valid for the whole run.
 */
#include "dxEditorsModules.h"

#include "cxDataConsts.h"
#include "cxDataStorage.h"
#include "cxEditConsts.h"
#include "cxExtEditConsts.h"
#include "cxFilterConsts.h"
#include "cxFilterControlStrs.h"

namespace {
const TdxModule* const Modules[] = {
    &cxEditConstsModule,
    &cxDataConstsModule,
    &cxDataStorageModule,
    &cxFilterConstsModule,
    &cxFilterControlStrsModule,
    &cxExtEditConstsModule,
};
}  // namespace

std::span<const TdxModule* const> dxEditorsModules() { return Modules; }
