#include "dxEditorsModules.h"

#include "cxEdit.h"
#include "cxTextEdit.h"

namespace {
const TdxModule* const Modules[] = {
    &cxEditModule,
    &cxTextEditModule,
};
}  // namespace

std::span<const TdxModule* const> dxEditControlModules() { return Modules; }
