// Common controls: the progress bar over msctls_progress32.
#pragma once

#include "Controls.h"

NV_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical)
NV_ENUM(TProgressBarStyle, pbstNormal, pbstMarquee)
NV_ENUM(TProgressBarState, pbsNormal, pbsError, pbsPaused)

class TProgressBar : public TWinControl {
  NV_CLASS(TProgressBar, TWinControl)
 public:
  void Create(TComponent* AOwner) override;
  Integer Min() const { return FMin; }
  void SetMin(Integer V);
  Integer Max() const { return FMax; }
  void SetMax(Integer V);
  // Kept within Min..Max.
  Integer Position();
  // Values outside the range are brought to its nearest end rather than refused: with 0..100, 130
  // becomes 100.
  void SetPosition(Integer V);
  Integer Step() const { return FStep; }
  void SetStep(Integer V);
  void StepIt();
  // Delta may be negative; the result is limited like any other position.
  void StepBy(Integer Delta);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool V);
  TProgressBarStyle Style() const { return FStyle; }
  void SetStyle(TProgressBarStyle V);
  // Milliseconds between marquee moves; applied in marquee style.
  Integer MarqueeInterval() const { return FMarqueeInterval; }
  void SetMarqueeInterval(Integer V);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  // Changing the orientation recreates the window but leaves width and height as they are.
  void SetOrientation(TProgressBarOrientation V);
  TProgressBarState State() const { return FState; }
  void SetState(TProgressBarState V);
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  // SetMin and SetMax both end here, after making sure that AMin is not above AMax.
  void SetRange(Integer AMin, Integer AMax);
  Integer FMin = 0;
  Integer FMax = 100;
  // Holds the position while there is no window; Position and DestroyWnd refresh it from the
  // control.
  Integer FPosition = 0;
  Integer FStep = 10;
  bool FSmooth = false;
  TProgressBarStyle FStyle = pbstNormal;
  Integer FMarqueeInterval = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  // Sent on window creation only when it differs from pbsNormal, the state a new control starts
  // in.
  TProgressBarState FState = pbsNormal;
};
