// What the skin model needs of the platform's pictures, one implementation
// per build (dxSkinsCoreWin.cpp, dxSkinsCorePosix.cpp).
#pragma once

namespace dxskinsos {

// Whether skin pictures can be decoded here; a skin is not read without.
bool PicturesAvailable();
// The module's start-up: makes sure the picture decoders are there.
void StartPictures();

}  // namespace dxskinsos
