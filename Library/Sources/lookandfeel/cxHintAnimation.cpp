/*
 * Plain calculations that choose a hint's animation style and decide whether it may run.
 */
#include "cxHintAnimation.h"

TcxHintAnimationStyle cxGetHintAnimationStyle(TcxHintAnimationStyle AStyle, bool ASystemAnimation,
                                              bool ASystemFade) {
  if (AStyle == cxhaNone || !ASystemAnimation) return cxhaNone;
  if (AStyle == cxhaAuto) return ASystemFade ? cxhaFadeIn : cxhaSlideDownward;
  return AStyle;
}

bool cxHintCanAnimate(Cardinal ANow, Cardinal ALastActive, Integer ATextLength, bool AHasAnimateWindow) {
  // Unsigned subtraction survives wrap-around: last 0xFFFFFFF0, now 0x100 gives 272, which exceeds
  // 250.
  return Cardinal(ANow - ALastActive) > cxHintAnimationPause && ATextLength < cxHintAnimationMaxTextLength &&
         AHasAnimateWindow;
}
