// What moving the installer's bars costs, on a "Black" form laid out as the
// copying page (533 x 284, two 378 x 17 bars and the entry label above them).
//   progress_bench [POSITIONS]   300 positions a round by default
// Prints
//   progress_bench: TcxProgressBar 378x17: standard <S> us, Black <B> us, native <N> us per position
//   progress_bench: framework progress bar 378x17: <F> us per position
//   progress_bench: copying page entry (label and two bars, Black): <E> us
// each the best of three rounds in the thread's processor time. The first
// two lines set a position and repaint at once. An entry (POSITIONS / 10 a
// round) is what the installer's extraction does per archive entry: the
// entry's name for the transparent item label, given at most every 50 ms;
// the item bar reset and stepped to 100 in 10 calls; one step of the archive
// bar. The bars and the label paint at the message pumps the bars run every
// 50 ms (the round ends with one), and that painting is part of the time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "AbComCtrls.h"
#include "BenchModules.h"
#include "StdCtrls.h"
#include "cxLabel.h"
#include "cxProgressBar.h"

namespace {

double ThreadSeconds() {
  FILETIME Creation, Exit, Kernel, User;
  GetThreadTimes(GetCurrentThread(), &Creation, &Exit, &Kernel, &User);
  auto Ticks = [](const FILETIME& T) { return (ULONGLONG(T.dwHighDateTime) << 32) | T.dwLowDateTime; };
  return double(Ticks(Kernel) + Ticks(User)) / 1e7;
}

// Microseconds of processor time per call, best of three rounds.
template <class F>
double Time(int ACount, F&& AStep) {
  double Best = 1e300;
  for (int R = 0; R < 3; ++R) {
    Application->ProcessMessages();
    const double Start = ThreadSeconds();
    for (int I = 0; I < ACount; ++I) AStep(I);
    Best = std::min(Best, (ThreadSeconds() - Start) * 1e6 / ACount);
  }
  return Best;
}

TcxProgressBar* NewBar(TForm* AForm, Integer ATop) {
  auto* B = New<TcxProgressBar>(AForm);
  B->SetParent(AForm);
  B->SetAutoSize(false);
  B->SetBounds(78, ATop, 378, 17);
  return B;
}

double TimeBar(TcxProgressBar* B, int APositions) {
  return Time(APositions, [&](int I) {
    B->SetPosition(I % 101);
    B->Repaint();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int Positions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  StartControlModules();
  AbRegisterComponents();
  {
    TComponent* Skin = ReadComponentText(
        u"object SkinController: TdxSkinController\n  NativeStyle = False\n  SkinName = 'Black'\nend\n", nullptr);
    TForm* Form = New<TForm>(Application);
    Form->SetBorderStyle(bsSingle);
    Form->SetCaption(u"NORVEL PM - Setup");
    Form->SetBounds(40, 40, 533, 284);
    Form->Show();
    Application->ProcessMessages();

    TcxProgressBar* Bar = NewBar(Form, 120);
    Bar->Style()->LookAndFeel()->SetNativeStyle(false);
    Bar->Style()->LookAndFeel()->SetKind(lfStandard);
    Bar->Style()->LookAndFeel()->SetSkinName(u"");
    const double Standard = TimeBar(Bar, Positions);
    Bar->Style()->LookAndFeel()->SetSkinName(u"Black");
    const double Black = TimeBar(Bar, Positions);
    Bar->Style()->LookAndFeel()->SetSkinName(u"");
    Bar->Style()->LookAndFeel()->SetNativeStyle(true);
    const double Native = TimeBar(Bar, Positions);
    Bar->Free();
    std::printf("progress_bench: TcxProgressBar 378x17: standard %.1f us, Black %.1f us, native %.1f us per position\n",
                Standard, Black, Native);

    auto* Plain = New<TProgressBar>(Form);
    Plain->SetParent(Form);
    Plain->SetBounds(78, 120, 378, 17);
    const double Framework = Time(Positions, [&](int I) {
      Plain->SetPosition(I % 101);
      Plain->Repaint();
    });
    Plain->Free();
    std::printf("progress_bench: framework progress bar 378x17: %.1f us per position\n", Framework);

    // The copying page as the installer drives it.
    auto* Label = New<TcxLabel>(Form);
    Label->SetParent(Form);
    Label->SetLeft(3);
    Label->SetTop(36);
    Label->SetTransparent(true);
    auto* Item = New<TAbProgressBar>(Form);
    Item->SetParent(Form);
    Item->SetBounds(80, 64, 378, 17);
    auto* Archive = New<TAbProgressBar>(Form);
    Archive->SetParent(Form);
    Archive->SetBounds(80, 87, 378, 17);
    const int Entries = std::max(1, Positions / 10);
    ULONGLONG LabelTick = 0;
    const double Entry = Time(Entries, [&](int I) {
      if (GetTickCount64() - LabelTick >= 50) {
        LabelTick = GetTickCount64();
        Label->SetCaption(u"Copying file " + IntToStr(I) + u".dat");
      }
      Item->Reset();
      for (int S = 1; S <= 10; ++S) Item->DoProgress(Byte(S * 10));
      Archive->DoProgress(Byte(I % 101));
      // As the installer after its last entry: the latest values show.
      if (I == Entries - 1) AbProcessMessagesNow(true);
    });
    std::printf("progress_bench: copying page entry (label and two bars, Black): %.1f us\n", Entry);
    Form->Free();
    Skin->Free();
  }
  dxStopModules(dxControlsModules());
  dxStopModules(dxEditControlModules());
  dxStopModules(dxEditorsModules());
  dxStopModules(dxSkinsModules());
  dxStopModules(dxLookAndFeelModules());
  dxStopModules(dxFoundationModules());
  return 0;
}
