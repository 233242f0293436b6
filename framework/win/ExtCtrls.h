// Panels, images, paint boxes and timers.
#pragma once

#include "Controls.h"

// Declares a bevelled panel, two drawn controls and a timer, all of which keep their settings in
// private fields behind getters and setters. Inline setters only store or forward a value; the
// others also trigger the repaint, realign or timer restart that the new value calls for. Drawing
// happens in the protected Paint overrides. Field initialisers give the starting values, while
// Create adds what needs a live object, such as the image's picture.
NV_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
using TPanelBevel = TBevelCut;

class TCustomPanel : public TCustomControl {
  NV_CLASS(TCustomPanel, TCustomControl)
  NV_MESSAGES(TCustomPanel)
 public:
  void Create(TComponent* AOwner) override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment V);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel V);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel V);
  Integer BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(Integer V);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle V);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool V);
  bool FullRepaint() const { return FFullRepaint; }
  // Only stores the flag; unlike the other panel setters it asks for no repaint.
  void SetFullRepaint(bool V) { FFullRepaint = V; }
  static void Published(TPropertyTable& P);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  void CMTextChanged(TMessage& Message);

 private:
  // Includes BorderWidth as well as the bevels, so a caller that wants the bevels alone has to
  // subtract it.
  Integer BevelSize() const;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  Integer FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FShowCaption = true;
  bool FFullRepaint = true;
};

// Adds no members; all behaviour and published properties come from TCustomPanel.
class TPanel : public TCustomPanel {
  NV_CLASS(TPanel, TCustomPanel)
};

// Draws a 3-D frame of Width pixels inside Rect and shrinks Rect by it.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width);

class TImage : public TGraphicControl {
  NV_CLASS(TImage, TGraphicControl)
 public:
  void Create(TComponent* AOwner) override;
  void Destroy() override;
  TPicture* Picture() const { return FPicture; }
  // Assigns into the existing picture, so the change handler attached in Create stays in place and
  // V remains the caller's. Create must have run first.
  void SetPicture(TPicture* V) { FPicture->Assign(V); }
  // A canvas over the picture's bitmap (made when the picture is empty).
  TCanvas* ImageCanvas();
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool V);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V);
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  // Where the picture is drawn, in client coordinates.
  TRect DestRect();
  TNotifyEvent OnProgress;
  static void Published(TPropertyTable& P);

 protected:
  void Paint() override;
  void PictureChanged(TObject* Sender);

 private:
  // Made in Create and freed in Destroy; the control owns it for its whole life.
  TPicture* FPicture = nullptr;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FTransparent = false;
};

class TPaintBox : public TGraphicControl {
  NV_CLASS(TPaintBox, TGraphicControl)
 public:
  void Create(TComponent* AOwner) override;
  // A plain public field, so assigning a handler does not repaint. Call Invalidate if the box is
  // already visible.
  TNotifyEvent OnPaint;
  static void Published(TPropertyTable& P);

 protected:
  void Paint() override;
};

inline constexpr const char16_t* SNoTimers = u"Not enough timers available";

// A window timer on a utility window. It holds a system timer only while
// enabled, with a nonzero interval and a handler; ticks run inside the
// exception boundary.
class TTimer : public TComponent {
  NV_CLASS(TTimer, TComponent)
 public:
  void Destroy() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal V);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& V);
  // Whether a system timer is running now.
  bool Active() const { return FTimerId != 0; }
  static void Published(TPropertyTable& P);

 protected:
  // Runs once per accepted tick. An override replaces the call to the handler, but UpdateTimer
  // still starts nothing unless a handler is assigned.
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);
  // On from the start, so with the default interval a timer outside loading begins to run as soon
  // as it is given a handler.
  bool FEnabled = true;
  // In milliseconds, as SetTimer takes it; 0 keeps the timer stopped.
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  // Created on the first start and kept across stops until Destroy, so a handle here does not mean
  // that the timer is running.
  HWND FWindowHandle = nullptr;
  // Zero means that no system timer is held.
  UINT_PTR FTimerId = 0;
};
