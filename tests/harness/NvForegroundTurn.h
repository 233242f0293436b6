// Window tests run in processes of their own, side by side, on one desktop;
// the ones that need the keyboard focus or move the mouse take turns through
// a named mutex of this machine's Wine prefix.
// A test that does not get its turn fails with that message (gtest reports
// the exception) rather than going on beside another test's windows.
#pragma once

#include <windows.h>

#include <stdexcept>

namespace nv::test {

class TForegroundTurn {
 public:
  static constexpr DWORD WaitMs = 120000;

  TForegroundTurn() : FMutex(CreateMutexW(nullptr, FALSE, L"nv-window-tests-foreground")) {
    if (!FMutex) throw std::runtime_error("cannot make the desktop-turn mutex");
    const DWORD R = WaitForSingleObject(FMutex, WaitMs);
    FOwned = R == WAIT_OBJECT_0 || R == WAIT_ABANDONED;
    if (!FOwned) {
      CloseHandle(FMutex);
      throw std::runtime_error("did not get the desktop turn within 120 s: another test holds it");
    }
  }
  ~TForegroundTurn() {
    if (FOwned) ReleaseMutex(FMutex);
    if (FMutex) CloseHandle(FMutex);
  }
  TForegroundTurn(const TForegroundTurn&) = delete;
  TForegroundTurn& operator=(const TForegroundTurn&) = delete;

 private:
  HANDLE FMutex;
  bool FOwned = false;
};

}  // namespace nv::test
