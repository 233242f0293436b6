// Shared by the label and group box tests under Wine: a panel that paints a
// known pattern and counts its paints, a form to hold them, and drawing a
// view info into a 32-bit bitmap.
#pragma once

#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "NvGdiObjects.h"
#include "PngArtefact.h"
#include "cxLabel.h"

namespace lbltest {

using namespace ctltest;
using gxtest::PixelAt;

// Stripes of two colours, 4 pixels each, diagonal so that any offset shows.
inline TColor PatternAt(Integer X, Integer Y) { return ((X + Y) / 4) % 2 ? TColor(0x30A030) : TColor(0xF0E0C0); }

class TPatternPanel : public TCustomControl {
  NV_CLASS(TPatternPanel, TCustomControl)
 public:
  Integer Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    HDC DC = Canvas()->Handle();
    HBRUSH Brushes[2] = {CreateSolidBrush(PatternAt(0, 0)), CreateSolidBrush(PatternAt(4, 0))};
    for (Integer Y = 0; Y < Height(); ++Y)
      for (Integer X = 0; X < Width();) {
        Integer End = X + 1;
        while (End < Width() && PatternAt(End, Y) == PatternAt(X, Y)) ++End;
        RECT R{X, Y, End, Y + 1};
        FillRect(DC, &R, Brushes[PatternAt(X, Y) == PatternAt(0, 0) ? 0 : 1]);
        X = End;
      }
    DeleteObject(Brushes[0]);
    DeleteObject(Brushes[1]);
  }
};

// The control's own drawing of the view info into a bitmap of its size.
inline TOwned<TcxBitmap32> Render(TcxCustomEdit* E, TColor AFill = TColor(0xFF00FF)) {
  TOwned<TcxBitmap32> B = gxtest::Surface(E->Width(), E->Height(), AFill);
  E->ViewInfo()->Paint(B->cxCanvas());
  return B;
}

// The screen under the control's client area.
inline TOwned<TcxBitmap32> Grab(TWinControl* C) {
  TOwned<TcxBitmap32> B = gxtest::Surface(C->Width(), C->Height(), clBlack);
  HDC Screen = GetDC(nullptr);
  const TPoint O = C->ClientToScreen({0, 0});
  BitBlt(B->cxCanvas()->Handle(), 0, 0, C->Width(), C->Height(), Screen, O.X, O.Y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
  B->MakeOpaque();
  return B;
}

inline TRect Shift(const TRect& R, Integer DX, Integer DY) { return cxRectOffset(R, DX, DY); }

class LabelTest : public cxButton {
 protected:
  TcxLabel* AddLabel(TWinControl* AParent, Integer X, Integer Y, const String& ACaption) {
    auto* L = New<TcxLabel>(F.get());
    L->SetParent(AParent);
    L->SetLeft(X);
    L->SetTop(Y);
    L->SetCaption(ACaption);
    return L;
  }
};

}  // namespace lbltest
