// The cost the window skinning engine adds to every message sent on the GUI
// thread: its call-window-procedure hook handler against an empty one.
//   skinwin_bench [MESSAGES [ROUNDS]]   1,000,000 messages and 3 rounds by default
// Prints "hook: <N> messages, <E> s empty handler, <S> s engine (+<P>%)",
// the best round of each in the thread's processor time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dxFoundationModules.h"
#include "dxHooks.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinWinEngine.h"

#include "Forms.h"

namespace {

void EmptyHook(Integer, WPARAM, LPARAM, LRESULT&) {}

// The thread's processor time in seconds, so that the other programs of a
// busy machine weigh less than on a wall clock.
double ThreadSeconds() {
  FILETIME Creation, Exit, Kernel, User;
  GetThreadTimes(GetCurrentThread(), &Creation, &Exit, &Kernel, &User);
  auto Ticks = [](const FILETIME& T) { return (ULONGLONG(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
  return double(Ticks(Kernel) + Ticks(User)) / 1e7;
}

double TimeMessages(HWND AWnd, long AMessages) {
  const double Start = ThreadSeconds();
  for (long I = 0; I < AMessages; ++I) SendMessageW(AWnd, WM_USER + 1, WPARAM(I), 0);
  return ThreadSeconds() - Start;
}

}  // namespace

int main(int argc, char** argv) {
  const long Messages = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int Rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  StartFramework();
  dxStartModules(dxFoundationModules());
  dxStartModules(dxLookAndFeelModules());

  WNDCLASSW WC{};
  WC.lpfnWndProc = &DefWindowProcW;
  WC.hInstance = GetModuleHandleW(nullptr);
  WC.lpszClassName = L"NvSkinWinBench";
  RegisterClassW(&WC);
  const HWND Wnd = CreateWindowExW(0, WC.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   WC.hInstance, nullptr);

  // The engine runs throughout; the rounds alternate between its handler
  // and the empty one, so that a change in the machine's load hits both.
  const TdxModule* const Engine[] = {&dxSkinsWinEngineModule};
  dxStartModules(Engine);
  double Empty = 1e300, Skinning = 1e300;
  for (int R = 0; R < Rounds; ++R) {
    dxReleaseHook(&dxSkinsWndProcHook);
    dxSetHook(htWndProc, &EmptyHook);
    Empty = std::min(Empty, TimeMessages(Wnd, Messages));
    dxReleaseHook(&EmptyHook);
    dxSetHook(htWndProc, &dxSkinsWndProcHook);
    Skinning = std::min(Skinning, TimeMessages(Wnd, Messages));
  }
  dxStopModules(Engine);

  DestroyWindow(Wnd);
  std::printf("hook: %ld messages, %.3f s empty handler, %.3f s engine (%+.1f%%)\n", Messages, Empty, Skinning,
              (Skinning - Empty) / Empty * 100.0);
  dxStopModules(dxLookAndFeelModules());
  dxStopModules(dxFoundationModules());
  StopFramework();
  return 0;
}
