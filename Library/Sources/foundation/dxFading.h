// Fading: a control part changing between its normal and its hot look
// cross-fades between two pictures of itself over a few frames. One global
// fader runs every fade on one timer (dxFadingWin.h); the fading object
// gives the pictures and repaints itself for each new frame.
//
// This half builds everywhere: the constants, the options and the pixel
// maths of the frames.
#pragma once

#include "cxGraphics.h"

inline constexpr Integer dxFadeInDefaultAnimationFrameCount = 4;
inline constexpr Integer dxFadeInDefaultAnimationFrameDelay = 15;
inline constexpr Integer dxFadeOutDefaultAnimationFrameCount = 12;
inline constexpr Integer dxFadeOutDefaultAnimationFrameDelay = 20;
inline constexpr Integer dxFadeMaxAlpha = 255;
inline constexpr Integer dxFadeMaxAnimationCount = 20;
inline constexpr Integer dxFadeMaxAnimationFrameCount = 32;
inline constexpr Integer dxFadeMaxAnimationFrameDelay = 300;
inline constexpr Integer dxFadeTimerInterval = 10;  // ms

NV_ENUM(TdxFadingState, fsFadeIn, fsFadeOut)
// fasDefault follows the system's menu-animation setting.
NV_ENUM(TdxFaderAnimationState, fasDefault, fasEnabled, fasDisabled)

// Frame counts and delays (ms) of a fading object's fades, clamped on
// assignment: counts 0..32, delays 10..300.
class TdxFadingOptions : public TPersistent {
  NV_CLASS(TdxFadingOptions, TPersistent)
 public:
  void Assign(TPersistent* Source) override;

  Integer FadeInFrameCount() const { return FFadeInFrameCount; }
  void SetFadeInFrameCount(Integer Value);
  Integer FadeInFrameDelay() const { return FFadeInFrameDelay; }
  void SetFadeInFrameDelay(Integer Value);
  Integer FadeOutFrameCount() const { return FFadeOutFrameCount; }
  void SetFadeOutFrameCount(Integer Value);
  Integer FadeOutFrameDelay() const { return FFadeOutFrameDelay; }
  void SetFadeOutFrameDelay(Integer Value);
  static void Published(TPropertyTable& P);

 private:
  Integer FFadeInFrameCount = dxFadeInDefaultAnimationFrameCount;
  Integer FFadeInFrameDelay = dxFadeInDefaultAnimationFrameDelay;
  Integer FFadeOutFrameCount = dxFadeOutDefaultAnimationFrameCount;
  Integer FFadeOutFrameDelay = dxFadeOutDefaultAnimationFrameDelay;
};

class TdxFadingHelper : public TObject {
  NV_CLASS(TdxFadingHelper, TObject)
 public:
  // The colour as RGB, black replaced by RGB(1, 1, 1).
  static TColor CheckColor(TColor AColor);
  // Pixels with colour but no alpha become opaque.
  static void CorrectAlphaChannel(TRGBColors& AColors);
};

// Frame AStage of AFrameCount between two equally sized pictures: every
// channel, alpha too, AStage / AFrameCount of the way from AImage1 to AImage2.
TRGBColors dxFadingBlendFrame(const TRGBColors& AImage1, const TRGBColors& AImage2, Integer AStage,
                              Integer AFrameCount);

#ifdef _WIN32
#include "dxFadingWin.h"
#endif
