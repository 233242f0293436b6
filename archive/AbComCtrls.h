// The progress bar that archive components report to: the platform's
// progress bar (0..100) as a progress meter that lets pending window
// messages through as it moves (at most every AbMessagePumpInterval ms), so
// the window stays live while an archive operation runs on the GUI thread.
// Every position waits for the next pump (or, when no report follows, a
// timer of the same interval), which shows the latest of them. PBM_GETPOS
// answers the latest position all along. Windows only.
#pragma once

#include "AbBrowse.h"

#ifdef _WIN32
#include "ComCtrls.h"

class TAbProgressBar : public TProgressBar, public IAbProgressMeter {
  NV_CLASS(TAbProgressBar, TProgressBar)
 public:
  void Destroy() override;
  void DoProgress(Byte Progress) override;
  void Reset() override { DoProgress(0); }
  String Version() const { return u"5.0"; }
  void SetVersion(const String&) {}
  // Gives the platform's bar the position waiting for a pump, if any.
  void ShowPendingPosition();
  static void Published(TPropertyTable& P);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void TakePosition(Byte Progress);
  Integer FPending = -1;
  // The position this bar last gave the platform's bar, -1 once anything
  // else may have moved it: asking the window costs a sent message per bar
  // at every pump.
  Integer FGiven = -1;
  bool FDeferPaint = false;
};

// The shortest time between two message pumps of an archive operation's
// progress reports, in ms. Tests set 0 to see every position.
inline unsigned AbMessagePumpInterval = 30;
// Lets pending window messages through when AbMessagePumpInterval has
// passed since the last time (or when AForce), the bars showing their
// latest positions first: what progress handlers on the GUI thread call
// instead of pumping at every report.
void AbProcessMessagesNow(bool AForce = false);
#endif

// Registers the archive components for form descriptions.
void AbRegisterComponents();
