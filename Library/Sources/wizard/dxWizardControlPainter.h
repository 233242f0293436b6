// The wizard control's painter over its look-and-feel painter.
#pragma once

#include "dxCustomWizardControl.h"


// Turns the control's drawing needs into calls on its look-and-feel painter.
class TdxWizardControlCustomPainter : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlCustomPainter, TdxWizardControlCustomObject)
 public:
  void Create(TdxCustomWizardControl* AWizardControl) override;
  void Destroy() override;
  virtual TColor GetCommandAreaDisabledTextColor();
  virtual TColor GetCommandAreaTextColor();
  virtual Integer GetHeaderDescriptionOffset() { return 22; }
  virtual TColor GetHeaderDescriptionTextColor() { return GetHeaderTitleTextColor(); }
  virtual TColor GetHeaderTitleTextColor();
  virtual TColor GetHyperlinkColor();
  virtual Integer GetSeparatorSize();
  virtual TColor GetTitleTextColor() { return clWindowText; }
  virtual void InitializeFonts() {}
  virtual void DrawBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawCommandAreaBackground(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawHeaderBackground(TcxCanvas* ACanvas, const TRect& R) { DrawBackground(ACanvas, R); }
  virtual void DrawSeparator(TcxCanvas* ACanvas, const TRect& R);
  virtual void DrawTitleBackground(TcxCanvas* ACanvas, const TRect& R) { DrawBackground(ACanvas, R); }
  virtual TRect GetButtonFocusRect(TcxCanvas* ACanvas, const TRect& R);
  virtual TPoint GetButtonOffset(TcxButtonState AState);
  virtual TColor GetButtonTextColor(TcxButtonState AState);
  void DrawButton(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState);
  // The colour DrawBackground really paints, for every look and feel, skin
  // and view style: one pixel drawn and read back.
  TColor GetBackgroundColor();
  bool GetIsFadingAvailable();
  bool GetIsSkinUsed();
  // Asked anew at each call: the look and feel may have changed.
  TcxCustomLookAndFeelPainter* LookAndFeelPainter();
  TFont* HeaderDescriptionFont() const { return FHeaderDescriptionFont; }
  TFont* HeaderTitleFont() const { return FHeaderTitleFont; }

 private:
  TFont* FHeaderDescriptionFont = nullptr;
  TFont* FHeaderTitleFont = nullptr;
};
