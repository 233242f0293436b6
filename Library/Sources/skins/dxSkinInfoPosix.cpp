/*
 * Answers false unconditionally, so this build never takes the reduced-colour road.
 */
#include "dxSkinInfoOS.h"

namespace dxskininfoos {
bool ScreenNeedsLowColors() { return false; }
}  // namespace dxskininfoos
