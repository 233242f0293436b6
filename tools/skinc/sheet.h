// Contact sheets: every element of a skin in each of its states, drawn the
// way the skin painter draws elements, plus a mock installer dialog.
#pragma once

#include <string>

#include "skin_model.h"

namespace skinc {

std::string RenderSheet(const Skin& ASkin);  // PNG

// Frees cairo's and fontconfig's caches once nothing is drawn any more, so
// that leak checking sees only our own allocations.
void ReleaseFontCaches();

}  // namespace skinc
