// The fader switched on whatever the system's settings, for one test.
#pragma once

#include "dxFadingWin.h"

struct TFaderOn {
  Integer (*SavedBits)() = dxFadingScreenBitsPerPixel;
  TFaderOn() {
    dxFader->SetState(fasEnabled);
    dxFadingScreenBitsPerPixel = [] { return Integer(32); };
  }
  ~TFaderOn() {
    dxFader->Clear();
    dxFader->SetState(fasDefault);
    dxFadingScreenBitsPerPixel = SavedBits;
  }
};
