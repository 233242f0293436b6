/*
 * Returns a view of a constant table holding the edit, text edit and mask edit modules.
 */
#include "dxEditorsModules.h"

#include "cxEdit.h"
#include "cxMaskEdit.h"
#include "cxTextEdit.h"

namespace {
const TdxModule* const Modules[] = {
    &cxEditModule,
    &cxTextEditModule,
    &cxMaskEditModule,
};
}  // namespace

std::span<const TdxModule* const> dxEditControlModules() { return Modules; }
