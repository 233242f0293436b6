#include "AbComCtrls.h"

#include "AbUnzper.h"
#include "Forms.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {
ULONGLONG LastPump = 0;
bool PumpDue() { return GetTickCount64() - LastPump >= AbMessagePumpInterval; }
// The bars holding a position not given to the platform's bar yet.
std::vector<TAbProgressBar*>& PendingBars() {
  static std::vector<TAbProgressBar*> Bars;
  return Bars;
}
// Shows what is still pending when no report follows to pump (the last
// positions of an operation): one timer at a time, only while bars wait.
UINT_PTR FlushTimer = 0;
void ShowPendingBars() {
  const std::vector<TAbProgressBar*> Bars = PendingBars();
  for (TAbProgressBar* Bar : Bars) Bar->ShowPendingPosition();
  // Nothing waits now: left running, the timer would fire between two
  // pumps of a long operation, a message taken and handled for nothing.
  if (FlushTimer && PendingBars().empty()) {
    KillTimer(nullptr, FlushTimer);
    FlushTimer = 0;
  }
}
// Showing every waiting position stops the timer too.
void CALLBACK FlushPending(HWND, UINT, UINT_PTR, DWORD) { ShowPendingBars(); }
}  // namespace

void TAbProgressBar::Destroy() {
  auto& Bars = PendingBars();
  Bars.erase(std::remove(Bars.begin(), Bars.end(), this), Bars.end());
  inherited::Destroy();
}

void TAbProgressBar::DoProgress(Byte Progress) {
  // The platform's bar repaints at each new position, and even the reset
  // and the end of every small entry cost more than writing it: the latest
  // position waits for the pump, which shows it once.
  if (FPending != Progress) {
    if (FPending < 0) {
      PendingBars().push_back(this);
      if (!FlushTimer) FlushTimer = SetTimer(nullptr, 0, std::max(AbMessagePumpInterval, 1u), FlushPending);
    }
    FPending = Progress;
  }
  AbProcessMessagesNow();
}

void TAbProgressBar::TakePosition(Byte Progress) {
  if (FPending >= 0) {
    FPending = -1;
    auto& Bars = PendingBars();
    Bars.erase(std::remove(Bars.begin(), Bars.end(), this), Bars.end());
  }
  if (Progress == (FGiven >= 0 ? FGiven : Position())) return;
  // Left invalid instead of painted now: the change shows at the next
  // pump, once for all the positions taken meanwhile.
  FDeferPaint = true;
  TFinally Restore([this] { FDeferPaint = false; });
  SetPosition(Progress);
  FGiven = Progress;
}

void TAbProgressBar::ShowPendingPosition() {
  if (FPending >= 0) TakePosition(Byte(FPending));
}

void TAbProgressBar::WndProc(TMessage& Message) {
  if (Message.Msg == PBM_GETPOS && FPending >= 0) {
    Message.Result = FPending;
    return;
  }
  // Any other bar message, or a new window, may move the bar behind this
  // bar's back (a range, a step, a position set by someone else).
  if ((Message.Msg >= WM_USER && Message.Msg != PBM_GETPOS) || Message.Msg == WM_CREATE ||
      Message.Msg == WM_NCDESTROY)
    FGiven = -1;
  // Not validated: the update region stays for the next pump.
  if (FDeferPaint && Message.Msg == WM_PAINT) {
    Message.Result = 0;
    return;
  }
  inherited::WndProc(Message);
}

void AbProcessMessagesNow(bool AForce) {
  // One shared clock for every bar and handler of the operation: a pump
  // costs a repaint of what changed, and per percent of every entry that
  // made the work several times slower than the extraction itself.
  if (!AForce && !PumpDue()) return;
  LastPump = GetTickCount64();
  ShowPendingBars();
  if (Application) Application->ProcessMessages();
}

void TAbProgressBar::Published(TPropertyTable& P) {
  P.Property(u"Version", &TAbProgressBar::Version, &TAbProgressBar::SetVersion).Stored(false);
}

void AbRegisterComponents() { RegisterClasses({TAbUnZipper::StaticClass(), TAbProgressBar::StaticClass()}); }
