// What the thread hooks cost every message of the GUI thread: SendMessage to
// a plain window with no hooks, with three empty hooks (call-window-procedure,
// get-message, mouse) and with the container module's three hooks, no popup
// open. Each figure is the best of several rounds, so a busy machine inflates
// it less.
//
//   hook_bench [MESSAGES [ROUNDS]]
#include "cxContainerPopup.h"
#include "dxFoundationModules.h"
#include "dxHooks.h"
#include "dxLookAndFeelModules.h"

#include "Forms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

void EmptyWndProcHook(Integer, WPARAM, LPARAM, LRESULT&) {}
void EmptyGetMessageHook(Integer, WPARAM, LPARAM, LRESULT&) {}
void EmptyMouseHook(Integer, WPARAM, LPARAM, LRESULT&) {}

double NsPerMessage(HWND AWnd, int AMessages) {
  const auto Start = std::chrono::steady_clock::now();
  for (int I = 0; I < AMessages; ++I) SendMessageW(AWnd, WM_USER + 1, WPARAM(I), 0);
  const auto Ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - Start).count();
  return Ns / AMessages;
}

}  // namespace

namespace {
int Run(int argc, char** argv) {
  const int Messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
  const int Rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  StartFramework();
  dxStartModules(dxFoundationModules());
  dxStartModules(dxLookAndFeelModules());
  // The module installed its hooks at start-up; each round puts them back.
  RemoveHooks();
  HWND Wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
  double Bare = 1e300, Empty = 1e300, Library = 1e300;
  NsPerMessage(Wnd, Messages / 10 + 1);  // warm-up
  for (int R = 0; R < Rounds; ++R) {
    Bare = std::min(Bare, NsPerMessage(Wnd, Messages));

    dxSetHook(htWndProc, &EmptyWndProcHook);
    dxSetHook(htGetMessage, &EmptyGetMessageHook);
    dxSetHook(htMouse, &EmptyMouseHook);
    Empty = std::min(Empty, NsPerMessage(Wnd, Messages));
    dxReleaseHook(&EmptyWndProcHook);
    dxReleaseHook(&EmptyGetMessageHook);
    dxReleaseHook(&EmptyMouseHook);

    SetHooks();
    Library = std::min(Library, NsPerMessage(Wnd, Messages));
    RemoveHooks();
  }
  DestroyWindow(Wnd);
  SetHooks();  // as the module expects at its shutdown
  dxStopModules(dxLookAndFeelModules());
  dxStopModules(dxFoundationModules());
  StopFramework();
  std::printf("hook_bench: bare %.0f ns, empty hooks %.0f ns, library hooks %.0f ns per message\n", Bare, Empty,
              Library);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (Exception& E) {
    std::fwprintf(stderr, L"hook_bench: %ls\n", StringToWide(E.Message()).c_str());
  }
  return 1;
}
