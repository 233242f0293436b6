// The Windows half of the component layer: timers on one shared hidden
// window, and the screen resolution of scalable components.
#include "cxClasses.h"

#include "cxControlsHelpers.h"
#include "cxGraphicsWin.h"

namespace {
bool FUnitIsFinalized = false;
TcxTimerWindow* FcxTimerWindow = nullptr;
TdxFastList* FActiveTimerList = nullptr;

// The running timer with that window-timer id, or nil.
TcxTimer* FindActiveTimer(NativeUInt AEventID) {
  if (!FActiveTimerList) return nullptr;
  for (Integer I = 0; I < FActiveTimerList->Count(); ++I) {
    auto* Timer = static_cast<TcxTimer*>(FActiveTimerList->Items(I));
    if (Timer->EventID() == AEventID) return Timer;
  }
  return nullptr;
}

}  // namespace

TcxTimerWindow* cxTimerWindow() { return cxCreateOnFirstUse(FcxTimerWindow, FUnitIsFinalized); }
TdxFastList* ActiveTimerList() { return cxCreateOnFirstUse(FActiveTimerList, FUnitIsFinalized); }

void TcxTimerWindow::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) return inherited::WndProc(Message);
  // A tick of a timer stopped or freed since it was queued finds none.
  if (TcxTimer* Timer = FindActiveTimer(NativeUInt(Message.WParam))) Timer->TimeOut();
}

// ---------------------------------------------------------------------------
// Timer
void TcxTimer::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FEnabled = true;
  FInterval = 1000;
}

void TcxTimer::Destroy() {
  KillTimer();
  inherited::Destroy();
}

void TcxTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TcxTimer::SetInterval(Integer Value) {
  if (Value == 0 || Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TcxTimer::SetOnTimer(const TNotifyEvent& Value) {
  FOnTimer = Value;
  UpdateTimer();
}

void TcxTimer::TimeOut() {
  if (FOnTimer) FOnTimer(this);
}

void TcxTimer::UpdateTimer() {
  KillTimer();
  SetTimer();
}

void TcxTimer::SetTimer() {
  if (!FEnabled || FTimerOn || !FOnTimer) return;
  TcxTimerWindow* Window = cxTimerWindow();
  if (!Window) return;
  // A fresh id for every run: ticks queued for an earlier run are dropped.
  FEventID = AllocateTimerId();
  SetTimerOn(::SetTimer(Window->Handle(), FEventID, UINT(FInterval), nullptr) != 0);
}

void TcxTimer::KillTimer() {
  if (!FTimerOn) return;
  SetTimerOn(false);
  if (FcxTimerWindow) ::KillTimer(FcxTimerWindow->Handle(), FEventID);
}

void TcxTimer::SetTimerOn(bool Value) {
  if (FTimerOn == Value) return;
  if (TdxFastList* List = ActiveTimerList()) {
    if (Value)
      List->Add(this);
    else
      List->Remove(this);
  } else if (Value) {
    return;  // the timers' module has stopped: nothing may run
  }
  FTimerOn = Value;
}

void TcxTimer::Published(TPropertyTable& P) {
  P.Property(u"Enabled", &TcxTimer::Enabled, &TcxTimer::SetEnabled).SetDefault(1);
  P.Property(u"Interval", &TcxTimer::Interval, &TcxTimer::SetInterval).SetDefault(1000);
  P.Property(u"OnTimer", &TcxTimer::FOnTimer, &TcxTimer::SetOnTimer);
}

TcxTimer* cxCreateTimer(const TNotifyEvent& ATimerEvent, Integer AInterval, bool AEnabled) {
  auto* Result = New<TcxTimer>(nullptr);
  Result->SetEnabled(AEnabled);
  Result->SetInterval(AInterval);
  Result->SetOnTimer(ATimerEvent);
  return Result;
}

// ---------------------------------------------------------------------------
// Scalable component
void TcxScalableComponent::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  FPixelsPerInch = cxGetCurrentDPI();
  FScalable = true;
}

void TcxScalableComponent::Loaded() {
  inherited::Loaded();
  const Integer Current = cxGetCurrentDPI();
  if (FScalable && Current != FPixelsPerInch) ChangeScale(Current, FPixelsPerInch);
  FPixelsPerInch = Current;
}

void TcxScalableComponent::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      u"PixelsPerInch", [this](TReader* Reader) { FPixelsPerInch = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(FPixelsPerInch); }, true);
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
void cxClassesTimersInitialization() { FUnitIsFinalized = false; }

void cxClassesTimersFinalization() {
  // Timers still alive stop with their window; freeing them later finds
  // neither the list nor the window.
  FUnitIsFinalized = true;
  FreeAndNil(FActiveTimerList);
  FreeAndNil(FcxTimerWindow);
}
}  // namespace

const TdxModule cxClassesTimersModule = {u"cxClassesTimers", &cxClassesTimersInitialization, &cxClassesTimersFinalization};
