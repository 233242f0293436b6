#include "dxFoundationModules.h"

#include "cxGeometry.h"
#include "cxLibraryStrs.h"
#include "dxThreading.h"

namespace {
const TdxModule* const Modules[] = {
    &dxCoreModule,
    &cxLibraryStrsModule,
    &dxThreadingModule,
    &cxGeometryModule,
};
}  // namespace

std::span<const TdxModule* const> dxFoundationModules() { return Modules; }
