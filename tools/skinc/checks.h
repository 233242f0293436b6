// Checks that a compiled skin fits the skin index and what the installer draws.
#pragma once

#include <string>
#include <vector>

#include "skin_model.h"

namespace skinc {

// One line per problem; empty when the skin passes.
std::vector<std::string> CheckSkin(const Skin& ASkin);

// The frame size of an image (its texture divided along the layout by image
// count x state count), or 0 x 0 for an empty image. Throws Error for a
// texture that is not a PNG.
Size FrameSize(const Image& AImage);

}  // namespace skinc
