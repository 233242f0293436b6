/*
 * Steps transitions by the clock and paints the frames of image transitions. A transition lists
 * itself with the shared controller when created and is counted as running once its last lock is
 * gone; while that count is above zero the timer steps the listed transitions. A step computes the
 * position, stores it and raises the events, in which handlers may finish, restart or terminate
 * the same transition. Step guards therefore put off freeing until the outermost step returns.
 * Image transitions draw from the stored position, either straight to a GDI+ surface or through an
 * off-screen bitmap.
 */
#include "dxAnimation.h"

#include "cxGraphicsWin.h"

#include <algorithm>

namespace {
Int64 (*FClockNow)() = nullptr;
// Used only while FClockNow is set; the two are changed together.
Int64 FClockFrequency = 0;
TdxAnimationController* AnimationController = nullptr;
// Once set, dxAnimationController no longer makes a controller, so a late caller can't bring one
// back during shutdown.
bool FModuleStopped = false;

Int64 ClockFrequency() {
  if (FClockNow) return FClockFrequency;
  LARGE_INTEGER F;
  // 0 means there is no counter; dxTimeToTickCount then takes milliseconds as ticks, which matches
  // the GetTickCount fallback of the clock.
  return QueryPerformanceFrequency(&F) ? F.QuadPart : 0;
}
}  // namespace

// Counts the steps running on a transition; the last one to return frees
// it when it ended (or was terminated) meanwhile.
class TdxAnimationStepGuard {
 public:
  explicit TdxAnimationStepGuard(TdxAnimationTransition* ATransition) : FTransition(ATransition) {
    ++FTransition->FStepDepth;
  }
  ~TdxAnimationStepGuard() {
    // Nested steps each raise the depth, so only the outermost guard frees. The transition may be
    // gone after this, so a guarded method must not touch its members once the guard has closed.
    if (--FTransition->FStepDepth == 0 && FTransition->FFreePending) FTransition->Free();
  }
  TdxAnimationStepGuard(const TdxAnimationStepGuard&) = delete;
  TdxAnimationStepGuard& operator=(const TdxAnimationStepGuard&) = delete;

 private:
  TdxAnimationTransition* FTransition;
};

// ---------------------------------------------------------------------------
// Clock.
Int64 dxGetExactTickCount() {
  if (FClockNow) return FClockNow();
  LARGE_INTEGER C;
  return QueryPerformanceCounter(&C) ? C.QuadPart : Int64(GetTickCount());
}

Int64 dxTimeToTickCount(Cardinal ATime) {
  const Int64 Frequency = ClockFrequency();
  if (Frequency == 0) return ATime;
  // For example, 3000 ms at 10,000,000 ticks per second are 30,000,000 ticks.
  return Int64(double(ATime) * double(Frequency) / 1000);
}

void dxSetAnimationClock(Int64 (*ANow)(), Int64 AFrequency) {
  FClockNow = ANow;
  FClockFrequency = ANow ? AFrequency : 0;
}

// ---------------------------------------------------------------------------
// Controller.
void TdxAnimationController::Create() {
  inherited::Create();
  FTimer = cxCreateTimer(TNotifyEvent(this, &TdxAnimationController::TimerHandler), 1, false);
}

void TdxAnimationController::Destroy() {
  // Each transition leaves the list as it is freed.
  while (!FAnimations.empty()) {
    TdxAnimationTransition* A = FAnimations.back();
    A->Free();
    // Normally Destroy has already removed the entry. If it is still last, it is dropped here so
    // that the loop ends; the pointer is only compared, not followed.
    if (!FAnimations.empty() && FAnimations.back() == A) FAnimations.pop_back();
  }
  // Must come after the transitions are freed: the Destroy of a running one calls Suspend, which
  // still uses the timer.
  FreeAndNil(FTimer);
  if (AnimationController == this) AnimationController = nullptr;
  inherited::Destroy();
}

bool TdxAnimationController::Contains(TdxAnimationTransition* AAnimation) const {
  return std::find(FAnimations.begin(), FAnimations.end(), AAnimation) != FAnimations.end();
}

void TdxAnimationController::Add(TdxAnimationTransition* AAnimation) {
  // Finishing one may free others: walk a copy and skip those gone.
  const std::vector<TdxAnimationTransition*> Snapshot = FAnimations;
  for (TdxAnimationTransition* A : Snapshot)
    if (Contains(A) && !A->IsCompatible(AAnimation)) A->SetFinished(true);
  // Added after the walk, so the new transition is never tested against itself.
  FAnimations.push_back(AAnimation);
}

void TdxAnimationController::Remove(TdxAnimationTransition* AAnimation) {
  const std::vector<IdxAnimationListener*> Listeners = FListenerList;
  // Listeners are told before the entry leaves the list. The copy keeps the walk valid if a
  // listener changes the list.
  for (IdxAnimationListener* L : Listeners) L->DestroyAnimation(AAnimation);
  FAnimations.erase(std::remove(FAnimations.begin(), FAnimations.end(), AAnimation), FAnimations.end());
}

void TdxAnimationController::AddListener(IdxAnimationListener* AListener) {
  // A second registration is ignored. The list holds plain pointers without a reference, so a
  // listener must remove itself before it is destroyed.
  if (std::find(FListenerList.begin(), FListenerList.end(), AListener) == FListenerList.end())
    FListenerList.push_back(AListener);
}

void TdxAnimationController::RemoveListener(IdxAnimationListener* AListener) {
  FListenerList.erase(std::remove(FListenerList.begin(), FListenerList.end(), AListener), FListenerList.end());
}

void TdxAnimationController::Resume(TdxAnimationTransition*) {
  // Calls must pair up with Suspend; UpdateActive and Destroy see to that through FCounted, or the
  // timer would stop too early or run on with nothing to step.
  ++FActiveAnimations;
  FTimer->SetEnabled(FActiveAnimations > 0);
}

void TdxAnimationController::Suspend(TdxAnimationTransition*) {
  --FActiveAnimations;
  FTimer->SetEnabled(FActiveAnimations > 0);
}

void TdxAnimationController::Update() { TimerHandler(nullptr); }

void TdxAnimationController::TimerHandler(TObject*) {
  const std::vector<IdxAnimationListener*> Listeners = FListenerList;
  for (IdxAnimationListener* L : Listeners) L->BeforeAnimation(this);
  try {
    const std::vector<TdxAnimationTransition*> Snapshot = FAnimations;
    // Goes from the newest transition to the oldest. A step may free others, so each pointer is
    // looked up in the live list before it is used.
    for (auto It = Snapshot.rbegin(); It != Snapshot.rend(); ++It)
      if (Contains(*It)) (*It)->TryAnimate();
  } catch (...) {
    // Keeps Before and After calls paired for the listeners even when a step throws.
    for (IdxAnimationListener* L : Listeners) L->AfterAnimation(this);
    throw;
  }
  for (IdxAnimationListener* L : Listeners) L->AfterAnimation(this);
  // Cleared last, so listeners can still ask in AfterAnimation which positions changed.
  for (TdxAnimationTransition* A : FAnimations) A->SetPositionChanged(false);
}

TdxAnimationController* dxAnimationController() {
  if (!AnimationController && !FModuleStopped) AnimationController = New<TdxAnimationController>();
  return AnimationController;
}

// ---------------------------------------------------------------------------
// Transitions.
void TdxAnimationTransition::Create(Cardinal ATime, TdxAnimationTransitionEffect ATransitionEffect, Integer ALength) {
  inherited::Create();
  FTime = ATime;
  FTransitionEffect = ATransitionEffect;
  FTransitionEffectProc = dxTransitionEffectProc(ATransitionEffect);
  FLength = ALength;
  // One lock from the start: nothing moves on the timer until the first Resume.
  FLockCount = 1;
  FFreeOnTerminate = true;
  if (TdxAnimationController* C = dxAnimationController()) {
    C->Add(this);
    // Stays false when the module has stopped and there is no controller; the transition can then
    // still run through ImmediateAnimation, which needs no timer.
    FRegistered = true;
  }
}

void TdxAnimationTransition::Destroy() {
  // Tests the variable instead of calling dxAnimationController, which could create a controller
  // just for this.
  if (AnimationController) {
    if (FCounted) AnimationController->Suspend(this);
    if (FRegistered) AnimationController->Remove(this);
  }
  FCounted = FRegistered = false;
  FreeAndNil(FInfo);
  inherited::Destroy();
}

bool TdxAnimationTransition::IsCompatible(TdxAnimationTransition*) { return true; }

void TdxAnimationTransition::UpdateActive() {
  const bool Running = FLockCount == 0 && !FFinished;
  // Returning when nothing changed makes the controller hear of each start and stop once, however
  // often this is called.
  if (Running == FCounted || !AnimationController || !FRegistered) return;
  FCounted = Running;
  if (Running)
    AnimationController->Resume(this);
  else
    AnimationController->Suspend(this);
}

void TdxAnimationTransition::FreeWhenIdle() {
  if (FStepDepth > 0)
    FFreePending = true;
  else
    Free();
}

void TdxAnimationTransition::InitializeTime() {
  const Int64 Now = dxGetExactTickCount();
  if (FCurrent == 0)
    FStart = Now;
  else {
    // Moves the start so that the time already played is kept and the pause isn't counted. With
    // start 1000, last step 1400 and resume at 5000, the start becomes 4600 and 400 ticks remain
    // played. FCurrent of 0 marks a transition with nothing played yet.
    FStart = Now - (FCurrent - FStart);
    FCurrent = Now;
  }
  FFinish = FStart + dxTimeToTickCount(FTime);
}

void TdxAnimationTransition::Animate() {
  TdxAnimationStepGuard Guard(this);
  FCurrent = std::min(dxGetExactTickCount(), FFinish);
  FFinished = FFinished || FCurrent >= FFinish;
  // Before the events, so handlers already see the controller's count without a transition that
  // has just ended.
  UpdateActive();
  Integer Position;
  if (FFinished) {
    // The last step bypasses the curve, so the end is exactly FLength whatever a custom curve
    // returns.
    Position = FLength;
    FCurrent = FFinish;
  } else
    Position = FTransitionEffectProc(this, FCurrent - FStart, FFinish - FStart, FLength);
  // An unchanged position costs no event.
  if (Position == FPosition && FPosition != 0 && !FFinished) return;
  FPositionChanged = true;
  FPosition = Position;
  DoBeforeAnimate();
  DoAnimate();
  DoAfterAnimate();
}

// An event's flag applies only when the handler changed it: a handler that
// terminated the transition meanwhile must not restart it with the stale flag.
void TdxAnimationTransition::DoBeforeAnimate() {
  const bool WasFinished = FFinished;
  bool AFinished = WasFinished;
  if (OnBeforeAnimate) OnBeforeAnimate(this, FPosition, AFinished);
  // SetFinished(true) runs a whole nested step at FLength before this one goes on, so the
  // remaining events of the outer step report the end position too.
  if (AFinished != WasFinished) SetFinished(AFinished);
}

void TdxAnimationTransition::DoAnimate() {
  const bool WasFinished = FFinished;
  bool AFinished = WasFinished;
  if (OnAnimate) OnAnimate(this, FPosition, AFinished);
  if (AFinished != WasFinished) SetFinished(AFinished);
}

void TdxAnimationTransition::DoAfterAnimate() {
  const bool WasFinished = FFinished;
  bool AFinished = WasFinished;
  if (OnAfterAnimate) OnAfterAnimate(this, FPosition, AFinished);
  // Sets the field directly rather than through SetFinished, so a change made in this last event
  // doesn't start another step.
  if (AFinished != WasFinished) FFinished = AFinished;
  UpdateActive();
  if (FFinished && OnTerminate) OnTerminate(this);
}

void TdxAnimationTransition::SetFinished(bool Value) {
  // Setting the current state again does nothing, so an ended transition doesn't repeat its final
  // events.
  if (Value == FFinished) return;
  TdxAnimationStepGuard Guard(this);
  FCurrent = FFinish;
  FFinished = Value;
  if (!Value) {
    // Clearing FCurrent makes InitializeTime treat this as a fresh start: the full time runs again
    // instead of the rest.
    FCurrent = 0;
    InitializeTime();
  }
  UpdateActive();
  Animate();
}

void TdxAnimationTransition::Resume() {
  // A running transition is not suspended further by a surplus resume.
  if (FLockCount <= 0) return;
  // Locks nest: after Create and one Suspend the count is 2, and only the second Resume starts the
  // clock.
  if (--FLockCount == 0) InitializeTime();
  UpdateActive();
}

void TdxAnimationTransition::Suspend(bool AFinished) {
  ++FLockCount;
  UpdateActive();
  // Ends the transition only when this call took the count from 0 to 1, not when it was already
  // suspended. It comes last because Terminate may free the object.
  if (FLockCount == 1 && AFinished) Terminate();
}

void TdxAnimationTransition::Terminate() {
  TdxAnimationStepGuard Guard(this);
  SetFinished(true);
  // The guard above is still open, so this only marks the transition; freeing follows when the
  // outermost guard closes.
  if (FFreeOnTerminate) FreeWhenIdle();
}

void TdxAnimationTransition::ImmediateAnimation() {
  TdxAnimationStepGuard Guard(this);
  // Locks are not consulted, so this also runs a transition that was never resumed. It blocks the
  // caller until the time is over, stepping without a pause.
  InitializeTime();
  while (!FFinished) Animate();
  if (FFreeOnTerminate) FreeWhenIdle();
}

void TdxAnimationTransition::TryAnimate() {
  TdxAnimationStepGuard Guard(this);
  if (Suspended()) return;
  // If the transition had already finished, SetFinished returns at once and what is left is
  // freeing it below.
  if (FFinished || dxGetExactTickCount() >= FFinish)
    SetFinished(true);
  else
    Animate();
  if (FFinished && FFreeOnTerminate) FreeWhenIdle();
}

// ---------------------------------------------------------------------------
// Image transitions.
TdxGPImage* TdxAnimationInfo::CheckImage(TGraphic* AImage, bool& AWasCreated) {
  auto* GPImage = dynamic_cast<TdxGPImage*>(AImage);
  if (GPImage && GPImage->ImageDataFormat() == dxImageBitmap) {
    // A GDI+ bitmap is used as it is, and false tells Destroy not to free it as a copy.
    AWasCreated = false;
    return GPImage;
  }
  TOwned<TdxGPImage> Result;
  if (auto* Bitmap = dynamic_cast<TBitmap*>(AImage))
    Result.reset(TdxGPImage::CreateFromBitmap(Bitmap));
  else {
    // Other kinds of picture are painted onto a 32-bit bitmap first and converted from its handle.
    TOwned<TcxBitmap32> Canvas(New<TcxBitmap32>(AImage->Width(), AImage->Height(), true));
    Canvas->Canvas()->Draw(0, 0, AImage);
    Result.reset(TdxGPImage::CreateFromHBitmap(Canvas->Handle()));
  }
  if (TcxScreenCanvas* Screen = cxScreenCanvas()) {
    const bool DoubleBuffered = dxGpIsDoubleBufferedNeeded(Screen->Handle());
    Screen->Dormant();
    if (DoubleBuffered) Result->SetImageDataFormat(dxImagePng);
  }
  AWasCreated = true;
  // Until here TOwned frees the image if a call throws; from now on the caller owns it, as
  // AWasCreated records.
  return Result.release();
}

void TdxAnimationInfo::Create(TGraphic* AStartImage, TGraphic* AFinishImage, bool AFreeOriginalImages) {
  inherited::Create();
  // Checked before the pictures are stored, so on failure this object has not taken them over.
  if (!AStartImage || !AFinishImage) throw EInvalidGraphic(u"An animation needs a start and a finish picture");
  StartImageOriginal = AStartImage;
  FinishImageOriginal = AFinishImage;
  FreeOriginalImages = AFreeOriginalImages;
  StartImage = CheckImage(AStartImage, StartImageWasCreated);
  FinishImage = CheckImage(AFinishImage, FinishImageWasCreated);
  Destination = New<TcxBitmap32>(AStartImage->Width(), AStartImage->Height());
}

void TdxAnimationInfo::Destroy() {
  FreeAndNil(SegmentsInfo);
  FreeAndNil(Destination);
  // Without a copy, StartImage is the original itself; freeing it only through the original's
  // field avoids a double free.
  if (StartImageWasCreated) FreeAndNil(StartImage);
  if (FinishImageWasCreated) FreeAndNil(FinishImage);
  if (FreeOriginalImages) {
    FreeAndNil(StartImageOriginal);
    FreeAndNil(FinishImageOriginal);
  }
  inherited::Destroy();
}

void TdxImageAnimationTransition::Create(TGraphic* AStartImage, TGraphic* AFinishImage, Cardinal ATime,
                                         TdxDrawAnimationMode AMode, TdxAnimationTransitionEffect ATransition,
                                         Integer ALength, bool AFreeImagesOnTerminate) {
  FMode = AMode;
  // Comes first, so a null picture raises the exception before its width is read for the length
  // below.
  FInfo = New<TdxAnimationInfo>(AStartImage, AFinishImage, AFreeImagesOnTerminate);
  inherited::Create(ATime, ATransition,
                    dxImageAnimationLength(AMode, ALength, TSize{AStartImage->Width(), AStartImage->Height()}));
}

namespace {
void DrawImageAt(GpGraphics* AGraphics, TdxGPImage* AImage, Integer X, Integer Y, Integer W, Integer H) {
  GdipCheck(GdipDrawImageRectI(AGraphics, AImage->Handle(), X, Y, W, H));
}
}  // namespace

void TdxImageAnimationTransition::Draw(GpGraphics* AGraphics, const TRect& ADestRect) {
  if (cxRectIsEmpty(ADestRect)) return;
  TdxAnimationInfo* I = AnimationInfo();
  const Integer L = ADestRect.Left, T = ADestRect.Top, W = cxRectWidth(ADestRect), H = cxRectHeight(ADestRect);
  const Integer P = Position();
  switch (FMode) {
    case amScrollLeft:
      // The pictures lie side by side and move together: at width 200 and position 50, the start
      // picture is at L - 50 and the finish picture at L + 150.
      DrawImageAt(AGraphics, I->StartImage, L - P, T, W, H);
      DrawImageAt(AGraphics, I->FinishImage, L + W - P, T, W, H);
      break;
    case amScrollRight:
      DrawImageAt(AGraphics, I->StartImage, L + P, T, W, H);
      DrawImageAt(AGraphics, I->FinishImage, L + P - W, T, W, H);
      break;
    case amScrollUp:
      DrawImageAt(AGraphics, I->StartImage, L, T - P, W, H);
      DrawImageAt(AGraphics, I->FinishImage, L, T + H - P, W, H);
      break;
    case amScrollDown:
      DrawImageAt(AGraphics, I->StartImage, L, T + P, W, H);
      DrawImageAt(AGraphics, I->FinishImage, L, T + P - H, W, H);
      break;
    case amFade:
      dxGpDrawImage(AGraphics, ADestRect, TRect{0, 0, W, H}, 255, I->StartImage->Handle());
      // The finish picture is laid over an opaque start picture; position 40 gives alpha 102.
      dxGpDrawImage(AGraphics, ADestRect, TRect{0, 0, W, H}, Byte(MulDiv(255, P, 100)), I->FinishImage->Handle());
      break;
    default: DrawSegments(AGraphics, ADestRect);
  }
}

void TdxImageAnimationTransition::DrawSegments(GpGraphics* AGraphics, const TRect& ADestRect) {
  TdxAnimationInfo* I = AnimationInfo();
  // The grid is made at the first drawing, when the frame's rectangle is known. Its size then
  // stays; a later rectangle only moves it.
  if (!I->SegmentsInfo) I->SegmentsInfo = New<TdxAnimationInfoSegments>(ADestRect, FMode == amRandomSegmentedFade);
  TdxAnimationInfoSegments* S = I->SegmentsInfo;
  S->CheckOrigin(ADestRect.Left, ADestRect.Top);
  for (Integer Row = 0; Row < S->RowCount(); ++Row)
    for (Integer Col = 0; Col < S->ColCount(); ++Col) {
      const Integer Alpha = S->TileAlpha(Row, Col, Position());
      // A fully opaque finish tile hides the start tile, and a fully transparent one adds nothing,
      // so each tile needs two draws only while it is fading.
      if (Alpha < 255) dxGpDrawImage(AGraphics, S->Dest(Row, Col), S->Source(Row, Col), 255, I->StartImage->Handle());
      if (Alpha > 0)
        dxGpDrawImage(AGraphics, S->Dest(Row, Col), S->Source(Row, Col), Byte(Alpha), I->FinishImage->Handle());
    }
}

void TdxImageAnimationTransition::DrawToDestination(const TRect& ADestRect) {
  GpGraphics* Graphics = nullptr;
  GdipCheck(GdipCreateFromHDC(AnimationInfo()->Destination->Canvas()->Handle(), &Graphics));
  try {
    // The buffer is drawn from its own corner; the rectangle's position matters only in the copy
    // to the canvas.
    Draw(Graphics, TRect{0, 0, cxRectWidth(ADestRect), cxRectHeight(ADestRect)});
  } catch (...) {
    GdipDeleteGraphics(Graphics);
    throw;
  }
  GdipDeleteGraphics(Graphics);
}

void TdxImageAnimationTransition::Draw(TcxCanvas* ACanvas, const TRect& ADestRect) {
  if (cxRectIsEmpty(ADestRect)) return;
  DrawToDestination(ADestRect);
  cxBitBlt(ACanvas->Handle(), AnimationInfo()->Destination->Canvas()->Handle(), ADestRect, TPoint{0, 0}, SRCCOPY);
}

void TdxImageAnimationTransition::DrawTransparent(TcxCanvas* ACanvas, const TRect& ADestRect) {
  if (cxRectIsEmpty(ADestRect)) return;
  // Without this, the previous frame would show through where the pictures are transparent, since
  // drawing blends over what the buffer holds.
  AnimationInfo()->Destination->Clear();
  DrawToDestination(ADestRect);
  cxAlphaBlend(ACanvas->Handle(), AnimationInfo()->Destination, ADestRect,
               TRect{0, 0, cxRectWidth(ADestRect), cxRectHeight(ADestRect)}, false, 255);
}

// ---------------------------------------------------------------------------
namespace {
// Allows a controller to be made again if the module is started after a stop.
void dxAnimationInitialization() { FModuleStopped = false; }
void dxAnimationFinalization() {
  // The controller clears the variable itself, after its transitions left it.
  if (AnimationController) AnimationController->Free();
  FModuleStopped = true;
}
}  // namespace

const TdxModule dxAnimationModule = {u"dxAnimation", dxAnimationInitialization, dxAnimationFinalization};
