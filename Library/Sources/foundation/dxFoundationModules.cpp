/*
 * Joins the portable modules and those of the current build into one start-up list, built on the
 * first call and then kept.
 */
#include "dxFoundationModules.h"

#include "cxClasses.h"
#include "cxGeometry.h"
#include "cxLibraryStrs.h"
#include "dxThreading.h"

#include <vector>

namespace {
const TdxModule* const Modules[] = {
    &dxCoreModule,
    &cxLibraryStrsModule,
    &dxThreadingModule,
    &cxGeometryModule,
    &cxClassesModule,
};
}  // namespace

std::span<const TdxModule* const> dxFoundationModules() {
  static const std::vector<const TdxModule*> All = [] {
    std::vector<const TdxModule*> L(std::begin(Modules), std::end(Modules));
    std::span<const TdxModule* const> OS = dxFoundationOSModules();
    // The build's own modules go last, since they may use the portable ones.
    L.insert(L.end(), OS.begin(), OS.end());
    return L;
  }();
  return All;
}
