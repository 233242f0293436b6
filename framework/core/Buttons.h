// Glyph placement on a button and the glyph strip's image order, shared by
// every button that carries a glyph (push buttons, the wizard's buttons).
#pragma once

#include "TypInfo.h"

NV_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
// The glyph strip's image order (up, disabled, down, exclusive).
NV_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
