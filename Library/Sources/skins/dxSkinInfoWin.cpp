#include "dxSkinInfoOS.h"

#include "cxGraphics.h"
#include "dxGDIPlusClasses.h"

namespace dxskininfoos {
bool ScreenNeedsLowColors() {
  const bool Result = dxGpIsDoubleBufferedNeeded(cxScreenCanvas()->Handle());
  cxScreenCanvas()->Dormant();
  return Result;
}
}  // namespace dxskininfoos
