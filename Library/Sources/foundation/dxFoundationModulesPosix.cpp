// The native build has no window services; its own modules follow the
// portable ones.
#include "dxFoundationModules.h"

#include "dxSkinsCore.h"

namespace {
const TdxModule* const Modules[] = {
    &dxSkinsCoreModule,
};
}  // namespace

std::span<const TdxModule* const> dxFoundationOSModules() { return Modules; }
