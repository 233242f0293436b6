// The Windows half of dxAnimation (included by dxAnimation.h): the clock,
// the shared controller stepping running transitions on a 1 ms timer, the
// transitions and the image transition with its drawing.
// GUI thread only.
#pragma once

#include "cxClasses.h"
#include "dxGDIPlusClasses.h"

class TdxAnimationController;
class TcxBitmap32;
class TcxCanvas;

// ---------------------------------------------------------------------------
// The clock: performance-counter ticks, or milliseconds without a counter.
Int64 dxGetExactTickCount();
// ATime milliseconds in clock ticks.
Int64 dxTimeToTickCount(Cardinal ATime);
// Test seam: a clock read instead of the system's, with its ticks per
// second; nil brings the system's clock back.
void dxSetAnimationClock(Int64 (*ANow)(), Int64 AFrequency);

using TdxAnimationEvent = TEvent<void(TdxAnimationTransition* Sender, Integer& APosition, bool& AFinished)>;

class IdxAnimationListener : public virtual IInterface {
 public:
  static constexpr TGUID IID = StringToGUIDConst("{7D5B9F0B-6F1C-4B0D-9E4A-52C1E2B6A8D3}");
  virtual void BeforeAnimation(TdxAnimationController* AController) = 0;
  virtual void AfterAnimation(TdxAnimationController* AController) = 0;
  virtual void DestroyAnimation(TdxAnimationTransition* AAnimation) = 0;
};

// The shared stepper of the transitions: its timer runs exactly while a
// transition runs (resumed, not suspended, not finished).
class TdxAnimationController : public TObject {
  NV_CLASS(TdxAnimationController, TObject)
 public:
  virtual void Create();
  void Destroy() override;

  // Finishes every listed transition that is not compatible with the new one.
  void Add(TdxAnimationTransition* AAnimation);
  void Remove(TdxAnimationTransition* AAnimation);
  void AddListener(IdxAnimationListener* AListener);
  void RemoveListener(IdxAnimationListener* AListener);
  // One transition more or less running.
  void Resume(TdxAnimationTransition* AAnimation);
  void Suspend(TdxAnimationTransition* AAnimation);
  // One step of every transition now.
  void Update();

  Integer ActiveAnimations() const { return FActiveAnimations; }
  Integer Count() const { return Integer(FAnimations.size()); }
  TdxAnimationTransition* Items(Integer AIndex) const { return FAnimations[size_t(AIndex)]; }
  TcxTimer* Timer() const { return FTimer; }

  virtual void TimerHandler(TObject* Sender);

 private:
  bool Contains(TdxAnimationTransition* AAnimation) const;
  Integer FActiveAnimations = 0;
  std::vector<TdxAnimationTransition*> FAnimations;
  std::vector<IdxAnimationListener*> FListenerList;
  TcxTimer* FTimer = nullptr;
};

// The shared controller, made on first use (nil once the module stopped).
TdxAnimationController* dxAnimationController();

// A transition from position 0 to its length over a time. Created suspended
// and registered with the controller; runs by Resume (timer steps) or by
// ImmediateAnimation (all steps at once); with FreeOnTerminate it frees
// itself when it ends, once, after the outermost step running on it.
class TdxAnimationTransition : public TObject {
  NV_CLASS(TdxAnimationTransition, TObject)
 public:
  // ATime in milliseconds.
  virtual void Create(Cardinal ATime, TdxAnimationTransitionEffect ATransitionEffect, Integer ALength = 0);
  void Destroy() override;

  virtual bool IsCompatible(TdxAnimationTransition* AAnimation);
  void ImmediateAnimation();
  void Resume();
  void Suspend(bool AFinished = false);
  void Terminate();
  // The controller's step.
  void TryAnimate();

  bool Finished() const { return FFinished; }
  void SetFinished(bool Value);
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  Integer Length() const { return FLength; }
  Integer Position() const { return FPosition; }
  bool PositionChanged() const { return FPositionChanged; }
  void SetPositionChanged(bool Value) { FPositionChanged = Value; }
  bool Suspended() const { return FLockCount > 0; }
  Cardinal Time() const { return FTime; }
  Integer TimerInterval() const { return FTimerInterval; }
  void SetTimerInterval(Integer Value) { FTimerInterval = Value; }
  TdxAnimationTransitionEffect TransitionEffect() const { return FTransitionEffect; }
  TdxAnimationTransitionEffectProc TransitionEffectProc() const { return FTransitionEffectProc; }
  void SetTransitionEffectProc(TdxAnimationTransitionEffectProc Value) { FTransitionEffectProc = Value; }
  TObject* Info() const { return FInfo; }

  TdxAnimationEvent OnBeforeAnimate;
  TdxAnimationEvent OnAnimate;
  TdxAnimationEvent OnAfterAnimate;
  TNotifyEvent OnTerminate;

 protected:
  virtual void DoAfterAnimate();
  virtual void DoAnimate();
  virtual void DoBeforeAnimate();
  virtual void RefreshAnimatedObject() {}
  void Animate();
  void InitializeTime();

  TObject* FInfo = nullptr;

 private:
  friend class TdxAnimationStepGuard;
  // Frees now, or when the outermost step running on the transition returns.
  void FreeWhenIdle();
  // Tells the controller when the transition starts or stops running.
  void UpdateActive();

  Int64 FCurrent = 0;
  Int64 FFinish = 0;
  bool FFinished = false;
  bool FFreeOnTerminate = true;
  Integer FLength = 0;
  Integer FLockCount = 1;
  Integer FPosition = 0;
  bool FPositionChanged = false;
  Int64 FStart = 0;
  Cardinal FTime = 0;
  Integer FTimerInterval = 0;
  TdxAnimationTransitionEffect FTransitionEffect = ateLinear;
  TdxAnimationTransitionEffectProc FTransitionEffectProc = dxLinearTransitionEffectProc;
  bool FCounted = false;     // counted by the controller as running
  bool FRegistered = false;  // listed by the controller
  Integer FStepDepth = 0;
  bool FFreePending = false;
};

// The drawing data of an image transition: the two pictures as GDI+ images
// and the frame buffer of the start picture's size.
class TdxAnimationInfo : public TObject {
  NV_CLASS(TdxAnimationInfo, TObject)
 public:
  void Create(TGraphic* AStartImage, TGraphic* AFinishImage, bool AFreeOriginalImages);
  void Destroy() override;

  TcxBitmap32* Destination = nullptr;
  bool FreeOriginalImages = false;
  TdxAnimationInfoSegments* SegmentsInfo = nullptr;
  TdxGPImage* StartImage = nullptr;
  TdxGPImage* FinishImage = nullptr;
  TGraphic* StartImageOriginal = nullptr;
  TGraphic* FinishImageOriginal = nullptr;
  bool StartImageWasCreated = false;
  bool FinishImageWasCreated = false;

 private:
  static TdxGPImage* CheckImage(TGraphic* AImage, bool& AWasCreated);
};

// A transition between two pictures; its length is the distance scrolled,
// or 100 for the fade modes.
class TdxImageAnimationTransition : public TdxAnimationTransition {
  NV_CLASS(TdxImageAnimationTransition, TdxAnimationTransition)
 public:
  using inherited::Create;
  virtual void Create(TGraphic* AStartImage, TGraphic* AFinishImage, Cardinal ATime, TdxDrawAnimationMode AMode,
                      TdxAnimationTransitionEffect ATransition, Integer ALength = -1,
                      bool AFreeImagesOnTerminate = false);

  // The frame of the current position into R; nothing for an empty R.
  void Draw(GpGraphics* AGraphics, const TRect& ADestRect);
  void Draw(TcxCanvas* ACanvas, const TRect& ADestRect);
  void DrawTransparent(TcxCanvas* ACanvas, const TRect& ADestRect);

  TdxDrawAnimationMode Mode() const { return FMode; }
  TdxAnimationInfo* AnimationInfo() const { return static_cast<TdxAnimationInfo*>(FInfo); }

 private:
  void DrawSegments(GpGraphics* AGraphics, const TRect& ADestRect);
  void DrawToDestination(const TRect& ADestRect);
  TdxDrawAnimationMode FMode = amFade;
};

extern const TdxModule dxAnimationModule;
