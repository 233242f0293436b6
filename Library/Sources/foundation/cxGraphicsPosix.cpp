// The portable build draws on no screen: every colour is its own nearest.
#include "cxGraphics.h"

TColor dxGetNearestColor(TColor AColor) { return ColorToRGB(AColor) & 0xFFFFFF; }
