// The progress bar.
#include "ComCtrls.h"

#include <commctrl.h>

#include <algorithm>

namespace {
// Registers the progress bar window class once per process. CreateParams calls it before naming
// PROGRESS_CLASSW, which has to exist by then.
void InitProgressClass() {
  static bool Done = false;
  if (Done) return;
  INITCOMMONCONTROLSEX Icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&Icc);
  Done = true;
}
}  // namespace

void TProgressBar::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetBounds(0, 0, 150, 17);
}

void TProgressBar::CreateParams(TCreateParams& Params) {
  InitProgressClass();
  inherited::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASSW);
  // These styles are read when the window is created, which is why their setters call RecreateWnd
  // instead of sending a message.
  if (FSmooth) Params.Style |= PBS_SMOOTH;
  if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
  if (FStyle == pbstMarquee) Params.Style |= PBS_MARQUEE;
}

void TProgressBar::CreateWnd() {
  inherited::CreateWnd();
  // The range goes before the position, because the control limits a position to its current
  // range. With Max 500 and Position 300, sending the position first would cut it to the control's
  // initial limit of 100.
  SendMessageW(FHandle, PBM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
  SendMessageW(FHandle, PBM_SETSTEP, WPARAM(FStep), 0);
  SendMessageW(FHandle, PBM_SETPOS, WPARAM(FPosition), 0);
  if (FStyle == pbstMarquee) SendMessageW(FHandle, PBM_SETMARQUEE, TRUE, LPARAM(FMarqueeInterval));
  // Indexed by TProgressBarState, so the order here and in SetState must follow that enumeration.
  static const WPARAM States[] = {PBST_NORMAL, PBST_ERROR, PBST_PAUSED};
  if (FState != pbsNormal) SendMessageW(FHandle, PBM_SETSTATE, States[FState], 0);
}

void TProgressBar::DestroyWnd() {
  // Saves the live position while the window still exists, so that CreateWnd can restore it after
  // a RecreateWnd.
  if (FHandle) FPosition = Integer(SendMessageW(FHandle, PBM_GETPOS, 0, 0));
  inherited::DestroyWnd();
}

void TProgressBar::SetRange(Integer AMin, Integer AMax) {
  FMin = AMin;
  FMax = AMax;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  FPosition = std::clamp(FPosition, FMin, std::max(FMin, FMax));
  if (FHandle) SendMessageW(FHandle, PBM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
}

// Moving one end past the other takes the other along. From 0..100, SetMin(150) gives 150..150 and
// SetMax(-5) gives -5..-5.
void TProgressBar::SetMin(Integer V) { SetRange(V, std::max(V, FMax)); }
void TProgressBar::SetMax(Integer V) { SetRange(std::min(FMin, V), V); }

Integer TProgressBar::Position() {
  // The control's own value wins while there is a window; the field then serves as a copy for when
  // there is none.
  if (FHandle) FPosition = Integer(SendMessageW(FHandle, PBM_GETPOS, 0, 0));
  return FPosition;
}

void TProgressBar::SetPosition(Integer V) {
  FPosition = std::clamp(V, FMin, std::max(FMin, FMax));
  if (FHandle) SendMessageW(FHandle, PBM_SETPOS, WPARAM(FPosition), 0);
}

void TProgressBar::SetStep(Integer V) {
  FStep = V;
  if (FHandle) SendMessageW(FHandle, PBM_SETSTEP, WPARAM(V), 0);
}

// Goes through SetPosition, so it stops at the end of the range, where the control's own
// PBM_STEPIT starts over.
void TProgressBar::StepIt() { SetPosition(Position() + FStep); }

void TProgressBar::StepBy(Integer Delta) { SetPosition(Position() + Delta); }

void TProgressBar::SetSmooth(bool V) {
  if (FSmooth == V) return;
  FSmooth = V;
  RecreateWnd();
}

void TProgressBar::SetStyle(TProgressBarStyle V) {
  if (FStyle == V) return;
  FStyle = V;
  RecreateWnd();
}

void TProgressBar::SetMarqueeInterval(Integer V) {
  FMarqueeInterval = V;
  // In the normal style the value is only kept; CreateWnd sends it once the style becomes marquee.
  if (FHandle && FStyle == pbstMarquee) SendMessageW(FHandle, PBM_SETMARQUEE, TRUE, LPARAM(V));
}

void TProgressBar::SetOrientation(TProgressBarOrientation V) {
  if (FOrientation == V) return;
  FOrientation = V;
  RecreateWnd();
}

void TProgressBar::SetState(TProgressBarState V) {
  FState = V;
  static const WPARAM States[] = {PBST_NORMAL, PBST_ERROR, PBST_PAUSED};
  if (FHandle) SendMessageW(FHandle, PBM_SETSTATE, States[V], 0);
}

void TProgressBar::Published(TPropertyTable& P) {
  // The defaults repeat the initial values of the fields in the class, so the two have to be
  // changed together.
  P.Property(u"Min", &TProgressBar::Min, &TProgressBar::SetMin).SetDefault(0);
  P.Property(u"Max", &TProgressBar::Max, &TProgressBar::SetMax).SetDefault(100);
  P.Property(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition).SetDefault(0);
  P.Property(u"Step", &TProgressBar::Step, &TProgressBar::SetStep).SetDefault(10);
  P.Property(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).SetDefault(0);
  P.Property(u"Style", &TProgressBar::Style, &TProgressBar::SetStyle).SetDefault(pbstNormal);
  P.Property(u"MarqueeInterval", &TProgressBar::MarqueeInterval, &TProgressBar::SetMarqueeInterval).SetDefault(10);
  P.Property(u"Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation).SetDefault(pbHorizontal);
  P.Property(u"State", &TProgressBar::State, &TProgressBar::SetState).SetDefault(pbsNormal);
}
