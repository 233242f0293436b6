#include "dxEditorsModules.h"

#include "cxEdit.h"

namespace {
const TdxModule* const Modules[] = {
    &cxEditModule,
};
}  // namespace

std::span<const TdxModule* const> dxEditControlModules() { return Modules; }
