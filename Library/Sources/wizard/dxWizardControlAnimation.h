// The wizard control's page transitions: fade, slide and resize.
#pragma once

#include "dxCustomWizardControl.h"


// A multi-stage change adds up its parts: 100 + 200 + 200 = 500 with an animated resize, 300
// without, against 200 for a single stage.
inline constexpr Cardinal dxWizardControlMultiStageAnimationFadeOutTime = 100;
inline constexpr Cardinal dxWizardControlMultiStageAnimationResizeTime = 200;
inline constexpr Cardinal dxWizardControlMultiStageAnimationFadeInTime = 200;
inline constexpr Cardinal dxWizardControlSingleStageAnimationTime = 200;

// Plays one page change at a time on behalf of the wizard control. The accessors let painting code
// ask whether a transition is running, which area it covers and whether page content should be
// left out.
class TdxWizardControlAnimationController : public TdxWizardControlCustomObject {
  NV_CLASS(TdxWizardControlAnimationController, TdxWizardControlCustomObject)
 public:
  virtual void AnimateTransition(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage);
  TdxDrawAnimationMode CalculateAnimationMode(TdxWizardControlCustomPage* ANewPage,
                                              TdxWizardControlCustomPage* APrevPage);
  void Draw(TcxCanvas* ACanvas);
  TdxWizardControlTransitionEffect GetActualTransitionEffect();
  bool GetActualResizeAnimation();
  bool GetAutoSize();
  bool Active() const { return FActive; }
  const TRect& AnimatedRect() const { return FAnimatedRect; }
  bool SuppressContentDrawing() const { return FSuppressContentDrawing; }
  TdxWizardControlAnimationControllerStage Stage() const { return FStage; }

 protected:
  virtual void MultiStageAnimation(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage,
                                   TdxDrawAnimationMode AMode);
  virtual void SingleStageAnimation(TdxWizardControlCustomPage* ANewPage, TdxWizardControlCustomPage* APrevPage,
                                    TdxDrawAnimationMode AMode);
  // Both picture functions return a bitmap that the caller must free.
  TcxBitmap* CreateBlankPicture();
  TcxBitmap* CreatePagePicture(TdxWizardControlCustomPage* APage);
  void RunAnimation(TGraphic* AStart, TGraphic* AFinish, TdxDrawAnimationMode AMode, Cardinal ATime);
  void Resize(TdxWizardControlCustomPage* ANewPage);

 private:
  void AnimateHandler(TdxAnimationTransition* Sender, Integer& APosition, bool& AFinished);
  TcxBitmap* NewPicture();
  // True from the start of AnimateTransition until it exits, by exception too.
  bool FActive = false;
  // In the control's client coordinates; empty during resizing and between transitions.
  TRect FAnimatedRect;
  // Owned by RunAnimation for the length of its call, otherwise null.
  TdxImageAnimationTransition* FAnimation = nullptr;
  bool FSuppressContentDrawing = false;
  // Keeps its last value after a transition, so read it together with Active().
  TdxWizardControlAnimationControllerStage FStage = wctacsPrepare;
};
