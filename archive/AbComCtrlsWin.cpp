#include "AbComCtrls.h"

#include "AbUnzper.h"
#include "Forms.h"

void TAbProgressBar::DoProgress(Byte Progress) {
  SetPosition(Progress);
  if (Application) Application->ProcessMessages();
}

void TAbProgressBar::Published(TPropertyTable& P) {
  P.Property(u"Version", &TAbProgressBar::Version, &TAbProgressBar::SetVersion).Stored(false);
}

void AbRegisterComponents() { RegisterClasses({TAbUnZipper::StaticClass(), TAbProgressBar::StaticClass()}); }
