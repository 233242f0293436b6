// Window-free rules of hint window animation: which style a hint animates
// with under the system's tooltip settings, and whether a showing animates.
#pragma once

#include "Classes.h"

NV_ENUM(TcxHintAnimationStyle, cxhaSlideFromLeft, cxhaSlideFromRight, cxhaSlideDownward, cxhaSlideUpward,
        cxhaSlideFromCenter, cxhaHide, cxhaActivate, cxhaFadeIn, cxhaAuto, cxhaNone)

inline constexpr Cardinal cxHintAnimationPause = 250;      // ms since the last showing
inline constexpr Integer cxHintAnimationMaxTextLength = 100;  // this many characters never animate

// The style a hint animates with: none when the system's tooltip animation
// is off; Auto becomes FadeIn or SlideDownward by the system's fade setting.
TcxHintAnimationStyle cxGetHintAnimationStyle(TcxHintAnimationStyle AStyle, bool ASystemAnimation,
                                              bool ASystemFade);
// A showing may animate when more than the pause passed since the last one
// (tick counts, wrap-around safe) and the text is short enough.
bool cxHintCanAnimate(Cardinal ANow, Cardinal ALastActive, Integer ATextLength, bool AHasAnimateWindow);
