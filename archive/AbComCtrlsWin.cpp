#include "AbComCtrls.h"

#include "AbUnzper.h"
#include "Forms.h"

namespace {
ULONGLONG LastPump = 0;
bool PumpDue() { return GetTickCount64() - LastPump >= AbMessagePumpInterval; }
}  // namespace

void TAbProgressBar::DoProgress(Byte Progress) {
  if (Progress != Position()) SetPosition(Progress);
  AbProcessMessagesNow(Progress == 0 || Progress >= 100);
}

void AbProcessMessagesNow(bool AForce) {
  // One shared clock for every bar and handler of the operation: a pump
  // costs a repaint of what changed, and per percent of every entry that
  // made the work several times slower than the extraction itself.
  if (!AForce && !PumpDue()) return;
  LastPump = GetTickCount64();
  if (Application) Application->ProcessMessages();
}

void TAbProgressBar::Published(TPropertyTable& P) {
  P.Property(u"Version", &TAbProgressBar::Version, &TAbProgressBar::SetVersion).Stored(false);
}

void AbRegisterComponents() { RegisterClasses({TAbUnZipper::StaticClass(), TAbProgressBar::StaticClass()}); }
