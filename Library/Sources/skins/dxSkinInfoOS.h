// What the skin index needs of the platform, one implementation per build.
#pragma once

namespace dxskininfoos {

// The screen's device needs the double-buffered, reduced-colour road.
bool ScreenNeedsLowColors();

}  // namespace dxskininfoos
