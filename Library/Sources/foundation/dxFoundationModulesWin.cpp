// The Windows-only modules of the UI foundation, in start-up order after the
// portable ones.
#include "dxFoundationModules.h"

#include "cxClasses.h"
#include "cxControlsHelpers.h"
#include "cxDWMApi.h"
#include "cxDrawTextUtils.h"
#include "cxGraphicsWin.h"
#include "dxAnimation.h"
#include "dxFading.h"
#include "dxGDIPlusAPI.h"
#include "dxGDIPlusClasses.h"
#include "dxHooks.h"
#include "dxSkinsCore.h"
#include "dxThemeManager.h"
#include "dxTouch.h"
#include "dxUxTheme.h"

namespace {
// Order matters when adding a module. The fading code uses the graphics, controls-helper and GDI+
// modules, so it comes after them; stopping in reverse then frees the fader and its GDI+ frames
// while those modules still run.
const TdxModule* const Modules[] = {
    &dxUxThemeModule,
    &cxDWMApiModule,
    &dxThemeManagerModule,
    &cxGraphicsModule,
    &cxDrawTextUtilsModule,
    &cxControlsHelpersModule,
    &cxClassesTimersModule,
    &dxHooksModule,
    &dxTouchModule,
    &dxGDIPlusAPIModule,
    &dxGDIPlusClassesModule,
    &dxAnimationModule,
    &dxFadingModule,
    &dxSkinsCoreModule,
};
}  // namespace

// The span refers to a static array, so it stays valid throughout.
std::span<const TdxModule* const> dxFoundationOSModules() { return Modules; }
