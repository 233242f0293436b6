// The progress bar that archive components report to: the platform's
// progress bar (0..100) as a progress meter that lets pending window
// messages through as it moves (at most every AbMessagePumpInterval ms, and
// at 0 and 100), so the window stays live while an archive operation runs
// on the GUI thread. Windows only.
#pragma once

#include "AbBrowse.h"

#ifdef _WIN32
#include "ComCtrls.h"

class TAbProgressBar : public TProgressBar, public IAbProgressMeter {
  NV_CLASS(TAbProgressBar, TProgressBar)
 public:
  void DoProgress(Byte Progress) override;
  void Reset() override { DoProgress(0); }
  String Version() const { return u"5.0"; }
  void SetVersion(const String&) {}
  static void Published(TPropertyTable& P);
};

// The shortest time between two message pumps of an archive operation's
// progress reports, in ms.
inline constexpr unsigned AbMessagePumpInterval = 25;
// Lets pending window messages through when AbMessagePumpInterval has
// passed since the last time (or when AForce): what progress handlers on
// the GUI thread call instead of pumping at every report.
void AbProcessMessagesNow(bool AForce = false);
#endif

// Registers the archive components for form descriptions.
void AbRegisterComponents();
