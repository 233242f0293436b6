// Window tests run in processes of their own, side by side, on one desktop;
// the ones that need the keyboard focus or move the mouse take turns through
// a named mutex of this machine's Wine prefix.
#pragma once

#include <windows.h>

namespace nv::test {

class TForegroundTurn {
 public:
  TForegroundTurn() : FMutex(CreateMutexW(nullptr, FALSE, L"nv-window-tests-foreground")) {
    if (FMutex) {
      DWORD R = WaitForSingleObject(FMutex, 120000);
      FOwned = R == WAIT_OBJECT_0 || R == WAIT_ABANDONED;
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
