// Scroll bars painted in test colours: every part in a colour of its own
// per state, so pixel probes see which part is where and in which state.
#pragma once

#include "cxScrollBar.h"

namespace sbtest {

// Every part in a colour of its own, darker with each state.
inline TColor PartColor(TcxScrollBarPart APart, TcxButtonState AState) {
  static constexpr Byte Base[] = {0, 0x40, 0x60, 0x80, 0xA0, 0xC0};
  const Byte S[] = {0, 0, 0x10, 0x20, 0x30};  // cxbsDefault, Normal, Hot, Pressed, Disabled
  return TColor(RGB(Base[APart], 0xFF - S[AState] * 4, S[AState] * 4));
}
inline constexpr TColor BackgroundColor = TColor(RGB(1, 2, 3));

class TTestScrollBarPainter : public TcxScrollBarPainter {
  NV_CLASS(TTestScrollBarPainter, TcxScrollBarPainter)
 public:
  void DoDrawScrollBarPart(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState, TcxScrollBarPart APart) override {
    ACanvas->FillRect(R, PartColor(APart, AState));
  }
  void DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R) override { ACanvas->FillRect(R, BackgroundColor); }
  bool FadingAvailable() override { return false; }
  Integer GetMinThumbnailSize() override { return 8; }
  bool IsButtonHotTrack() override { return true; }
};

class TTestScrollBarHelper : public TcxScrollBarHelper {
  NV_CLASS(TTestScrollBarHelper, TcxScrollBarHelper)
 public:
  TcxScrollBarPainterClass GetPainterClass() override { return ClassOf<TTestScrollBarPainter>(); }
};

class TTestScrollBar : public TcxScrollBar {
  NV_CLASS(TTestScrollBar, TcxScrollBar)
 protected:
  TcxScrollBarHelperClass GetHelperClass() override { return ClassOf<TTestScrollBarHelper>(); }
};

}  // namespace sbtest
