/*
 * Asks the GDI+ helper about the screen canvas's device, then lets that canvas go dormant.
 */
#include "dxSkinInfoOS.h"

#include "cxGraphicsWin.h"
#include "dxGDIPlusClasses.h"

namespace dxskininfoos {
bool ScreenNeedsLowColors() {
  const bool Result = dxGpIsDoubleBufferedNeeded(cxScreenCanvas()->Handle());
  cxScreenCanvas()->Dormant();
  return Result;
}
}  // namespace dxskininfoos
