// The cost the window skinning engine adds to every message sent on the GUI
// thread: its call-window-procedure hook handler against an empty one.
//   skinwin_bench [MESSAGES [ROUNDS]]   1,000,000 messages and 3 rounds by default
// Prints "hook: <N> messages, <E> s empty handler, <S> s engine (+<P>%)",
// the best round of each in the thread's processor time, then
// "frame 533x284: <C> ms cached, <U> ms uncached, <H> ms caption hover": one
// repaint of a skinned 533 x 284 form's frame and background with the
// element caches kept, after emptying them, and with the close button's
// hot state changing at each repaint.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dxFoundationModules.h"
#include "dxHooks.h"
#include "dxLookAndFeelModules.h"
#include "dxSkinForms.h"
#include "dxSkinWinEngine.h"
#include "dxSkinsModules.h"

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

// Milliseconds of processor time per call of ARepaint, best of three rounds.
template <class F>
double TimeRepaints(int ACount, F&& ARepaint) {
  double Best = 1e300;
  for (int R = 0; R < 3; ++R) {
    const double Start = ThreadSeconds();
    for (int I = 0; I < ACount; ++I) ARepaint(I);
    Best = std::min(Best, (ThreadSeconds() - Start) * 1000.0 / ACount);
  }
  return Best;
}

// The installer's window size with the skin's caption and frame.
void TimeFrame() {
  dxStartModules(dxSkinsModules());
  {
    TComponent* Skin = ReadComponentText(
        u"object SkinController: TdxSkinController\n  NativeStyle = False\n  SkinName = 'Black'\nend\n", nullptr);
    TForm* Form = New<TForm>(Application);
    Form->SetBorderStyle(bsSingle);
    Form->SetCaption(u"NORVEL PM - Setup");
    Form->SetBounds(40, 40, 533, 284);
    Form->HandleNeeded();
    auto* C = dynamic_cast<TdxSkinCustomFormController*>(SkinnedControlsControllers->GetControllerByHandle(Form->Handle()));
    if (C && C->GetUseSkin()) {
      C->CalculateViewInfo();
      const HDC Screen = GetDC(nullptr);
      const HDC DC = CreateCompatibleDC(Screen);
      const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, 533, 284);
      const HGDIOBJ Old = SelectObject(DC, Bitmap);
      ReleaseDC(nullptr, Screen);
      auto Repaint = [&] {
        C->DrawWindowBorder(DC);
        C->DrawWindowBackground(DC);
        GdiFlush();
      };
      TdxSkinFormIconInfo* Close = nullptr;
      C->IconsInfo()->Find(sfiClose, Close);
      Repaint();
      const double Cached = TimeRepaints(200, [&](int) { Repaint(); });
      const double Uncached = TimeRepaints(50, [&](int) {
        C->Painter()->FlushCache();
        Repaint();
      });
      const double Hover = TimeRepaints(200, [&](int I) {
        if (Close) Close->FState = I % 2 ? esHot : esNormal;
        Repaint();
      });
      std::printf("frame 533x284: %.3f ms cached, %.3f ms uncached, %.3f ms caption hover\n", Cached, Uncached, Hover);
      SelectObject(DC, Old);
      DeleteObject(Bitmap);
      DeleteDC(DC);
    } else {
      std::printf("frame 533x284: the form is not skinned\n");
    }
    Form->Free();
    Skin->Free();
  }
  dxStopModules(dxSkinsModules());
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
  TimeFrame();
  dxStopModules(dxLookAndFeelModules());
  dxStopModules(dxFoundationModules());
  StopFramework();
  return 0;
}
