/*
 * Keeps fade settings within their limits and computes the pixels of a cross-fade frame. Every
 * setting, whether assigned, copied from another options object or set through the property table,
 * passes a clamping setter, so the stored values stay in range. The pixel routines work on plain
 * colour arrays and keep no state: alpha is repaired first, then two arrays are mixed for a given
 * stage.
 */
#include "dxFading.h"

#include <algorithm>

void TdxFadingOptions::Assign(TPersistent* Source) {
  if (auto* Options = dynamic_cast<TdxFadingOptions*>(Source)) {
    SetFadeInFrameCount(Options->FadeInFrameCount());
    SetFadeInFrameDelay(Options->FadeInFrameDelay());
    SetFadeOutFrameCount(Options->FadeOutFrameCount());
    SetFadeOutFrameDelay(Options->FadeOutFrameDelay());
  } else
    inherited::Assign(Source);
}

void TdxFadingOptions::SetFadeInFrameCount(Integer Value) {
  FFadeInFrameCount = std::clamp(Value, 0, dxFadeMaxAnimationFrameCount);
}

void TdxFadingOptions::SetFadeInFrameDelay(Integer Value) {
  // The lower bound is one timer tick, as a fade cannot step faster: 5 becomes 10, and 500 becomes
  // 300.
  FFadeInFrameDelay = std::clamp(Value, dxFadeTimerInterval, dxFadeMaxAnimationFrameDelay);
}

void TdxFadingOptions::SetFadeOutFrameCount(Integer Value) {
  FFadeOutFrameCount = std::clamp(Value, 0, dxFadeMaxAnimationFrameCount);
}

void TdxFadingOptions::SetFadeOutFrameDelay(Integer Value) {
  FFadeOutFrameDelay = std::clamp(Value, dxFadeTimerInterval, dxFadeMaxAnimationFrameDelay);
}

// The defaults are the same constants that initialise the fields, so a new object holds its
// default values.
void TdxFadingOptions::Published(TPropertyTable& P) {
  P.Property(u"FadeInFrameCount", &TdxFadingOptions::FadeInFrameCount, &TdxFadingOptions::SetFadeInFrameCount)
      .SetDefault(dxFadeInDefaultAnimationFrameCount);
  P.Property(u"FadeInFrameDelay", &TdxFadingOptions::FadeInFrameDelay, &TdxFadingOptions::SetFadeInFrameDelay)
      .SetDefault(dxFadeInDefaultAnimationFrameDelay);
  P.Property(u"FadeOutFrameCount", &TdxFadingOptions::FadeOutFrameCount, &TdxFadingOptions::SetFadeOutFrameCount)
      .SetDefault(dxFadeOutDefaultAnimationFrameCount);
  P.Property(u"FadeOutFrameDelay", &TdxFadingOptions::FadeOutFrameDelay, &TdxFadingOptions::SetFadeOutFrameDelay)
      .SetDefault(dxFadeOutDefaultAnimationFrameDelay);
}

// CorrectAlphaChannel cannot tell black without alpha from an empty pixel and leaves both
// transparent; RGB(1, 1, 1) looks black yet is made opaque.
TColor TdxFadingHelper::CheckColor(TColor AColor) {
  const TColor Result = ColorToRGB(AColor);
  return Result == 0 ? TColor(0x010101) : Result;
}

void TdxFadingHelper::CorrectAlphaChannel(TRGBColors& AColors) {
  for (TRGBQuad& C : AColors)
    if (C.rgbReserved == 0 && Integer(C.rgbBlue) + C.rgbGreen + C.rgbRed != 0) C.rgbReserved = 255;
}

TRGBColors dxFadingBlendFrame(const TRGBColors& AImage1, const TRGBColors& AImage2, Integer AStage,
                              Integer AFrameCount) {
  // The shorter array sets the length, so unequal pictures are never read past their end.
  const size_t Count = std::min(AImage1.size(), AImage2.size());
  TRGBColors Result(Count);
  if (AFrameCount <= 0) return Result;
  // The share is rounded to 255ths first: stage 1 of 4 gives MulDiv(1, 255, 4) = 64, so T is about
  // 0.251, and a channel going from 0 to 200 becomes 50.
  const Single T = Single(MulDiv(AStage, dxFadeMaxAlpha, AFrameCount)) / 255;
  auto Mix = [T](Byte AStart, Byte AEnd) {
    return Byte(Round(std::min((1 - T) * Single(AStart) + T * Single(AEnd), 255.0f)));
  };
  for (size_t I = 0; I < Count; ++I) {
    const TRGBQuad& S = AImage1[I];
    const TRGBQuad& E = AImage2[I];
    Result[I] = TRGBQuad{Mix(S.rgbBlue, E.rgbBlue), Mix(S.rgbGreen, E.rgbGreen), Mix(S.rgbRed, E.rgbRed),
                         Mix(S.rgbReserved, E.rgbReserved)};
  }
  return Result;
}
