// Timers on the one shared window, and scalable components, under Wine.
#include "WinServicesTestSupport.h"
#include "cxClasses.h"
#include "cxControlsHelpers.h"
#include "cxGraphicsWin.h"

#include <gmock/gmock.h>

using namespace wstest;

namespace {

// Counts ticks of its timers; may free a timer (itself or another) on a tick.
class TTickCounter : public TObject {
  NV_CLASS(TTickCounter, TObject)
 public:
  // Keyed by the sender's address alone, so a freed timer's count can still be looked up. Reading
  // through operator[] also adds a zero entry, which matters where the map's size is checked.
  std::map<TObject*, int> Ticks;
  TcxTimer* FreeOnTick = nullptr;
  // Counts first and frees last, because the timer to free may be Sender itself. FreeOnTick is
  // cleared before the free, so each setting frees one timer and a test can wait for it to turn
  // null.
  void Tick(TObject* Sender) {
    ++Ticks[Sender];
    if (FreeOnTick) {
      TcxTimer* T = FreeOnTick;
      FreeOnTick = nullptr;
      T->Free();
    }
  }
  TNotifyEvent Handler() { return TNotifyEvent(this, &TTickCounter::Tick); }
};

TEST_F(WinServicesTest, TimersTickTogetherOnTheSharedWindow) {
  TOwned<TTickCounter> C(New<TTickCounter>());
  TOwned<TcxTimer> A(cxCreateTimer(C->Handler(), 10));
  TOwned<TcxTimer> B(cxCreateTimer(C->Handler(), 15));
  EXPECT_TRUE(A->TimerOn());
  EXPECT_NE(A->EventID(), B->EventID());
  EXPECT_EQ(ActiveTimerList()->Count(), 2);
  EXPECT_TRUE(PumpUntil([&] { return C->Ticks[A.get()] >= 3 && C->Ticks[B.get()] >= 3; }));

  B->SetEnabled(false);
  EXPECT_FALSE(B->TimerOn());
  const int Before = C->Ticks[B.get()];
  Pump(60);
  EXPECT_EQ(C->Ticks[B.get()], Before);
  EXPECT_EQ(ActiveTimerList()->Count(), 1);
}

TEST_F(WinServicesTest, TimerStartsOnlyWithAHandler) {
  TOwned<TTickCounter> C(New<TTickCounter>());
  TOwned<TcxTimer> T(New<TcxTimer>(nullptr));
  EXPECT_TRUE(T->Enabled());
  EXPECT_EQ(T->Interval(), 1000);
  EXPECT_FALSE(T->TimerOn());
  // The timer was already enabled with an interval of 1000, so the handler was all it lacked:
  // setting it starts the timer, and clearing it further down stops it.
  T->SetOnTimer(C->Handler());
  EXPECT_TRUE(T->TimerOn());
  T->SetInterval(0);  // ignored
  EXPECT_EQ(T->Interval(), 1000);
  const NativeUInt Run = T->EventID();
  T->SetEnabled(false);
  T->SetEnabled(true);  // a new run with a new id: the count starts again
  EXPECT_NE(T->EventID(), Run);
  T->SetOnTimer(nullptr);
  EXPECT_FALSE(T->TimerOn());
  TOwned<TcxTimer> Off(cxCreateTimer(C->Handler(), 10, false));
  EXPECT_FALSE(Off->TimerOn());
}

TEST_F(WinServicesTest, TimerFreedDuringATickStops) {
  TOwned<TTickCounter> C(New<TTickCounter>());
  TcxTimer* Self = cxCreateTimer(C->Handler(), 5);
  TcxTimer* Other = cxCreateTimer(C->Handler(), 5);
  TOwned<TcxTimer> Witness(cxCreateTimer(C->Handler(), 5));
  C->FreeOnTick = Self;  // the first tick of any timer frees Self
  EXPECT_TRUE(PumpUntil([&] { return !C->FreeOnTick; }));
  // Self is gone by now, so this free comes from a tick of Other itself or of Witness.
  C->FreeOnTick = Other;
  EXPECT_TRUE(PumpUntil([&] { return !C->FreeOnTick; }));
  // The freed pointers serve only as map keys here and are not dereferenced. A timer freed before
  // its own first tick reads as zero.
  const int SelfTicks = C->Ticks[Self], OtherTicks = C->Ticks[Other];
  EXPECT_TRUE(PumpUntil([&] { return C->Ticks[Witness.get()] >= 5; }));
  EXPECT_EQ(C->Ticks[Self], SelfTicks);
  EXPECT_EQ(C->Ticks[Other], OtherTicks);
  EXPECT_EQ(ActiveTimerList()->Count(), 1);
}

TEST_F(WinServicesTest, StaleTickReachesNoTimer) {
  TOwned<TTickCounter> C(New<TTickCounter>());
  // The long interval keeps real ticks out of the test, so the posted messages are the only ones
  // that can count.
  TcxTimer* Old = cxCreateTimer(C->Handler(), 100000);
  const NativeUInt OldID = Old->EventID();
  Old->Free();
  // A new timer, possibly at the old one's address, never gets the old id's tick.
  TOwned<TcxTimer> New(cxCreateTimer(C->Handler(), 100000));
  EXPECT_NE(New->EventID(), OldID);
  // The stale id is posted first. Posted messages are taken in order, so once New has its tick the
  // stale one has already been handled.
  PostMessageW(cxTimerWindow()->Handle(), WM_TIMER, OldID, 0);
  PostMessageW(cxTimerWindow()->Handle(), WM_TIMER, New->EventID(), 0);
  EXPECT_TRUE(PumpUntil([&] { return C->Ticks[New.get()] == 1; }));
  Pump(20);
  // Counts senders, not ticks. The lookup above made New's entry, and a tick sent by a timer at
  // another address would add a second.
  EXPECT_EQ(C->Ticks.size(), 1u);
}

TEST_F(WinServicesTest, TimersAfterTheirModuleStopped) {
  TOwned<TTickCounter> C(New<TTickCounter>());
  TcxTimer* Running = cxCreateTimer(C->Handler(), 5);
  // Taken before the stop, because cxTimerWindow() returns null inside the block.
  const HWND Window = cxTimerWindow()->Handle();
  {
    TModuleStopped Stopped(cxClassesTimersModule);
    EXPECT_FALSE(IsWindow(Window));
    EXPECT_EQ(cxTimerWindow(), nullptr);
    EXPECT_EQ(ActiveTimerList(), nullptr);
    // Has a handler and is enabled, yet cannot run while the module is stopped. It is declared
    // after Stopped, so it is also destroyed before the module comes back.
    TOwned<TcxTimer> Late(cxCreateTimer(C->Handler(), 5));
    EXPECT_FALSE(Late->TimerOn());
    Running->Free();  // its window and list are gone: freed cleanly
  }
  TOwned<TcxTimer> Again(cxCreateTimer(C->Handler(), 5));
  EXPECT_TRUE(Again->TimerOn());
}

TEST_F(WinServicesTest, TimersLeaveNoWindowTimersOrGdiObjects) {
  const long Gdi = GdiObjects();
  TOwned<TTickCounter> C(New<TTickCounter>());
  // Odd passes change the interval of a running timer before freeing it, so both the plain and the
  // restarted timer must clean up after themselves.
  for (int I = 0; I < 200; ++I) {
    TcxTimer* T = cxCreateTimer(C->Handler(), 1);
    if (I % 2) T->SetInterval(2);
    T->Free();
  }
  EXPECT_EQ(ActiveTimerList()->Count(), 0);
  // Gives a tick left over from a freed timer the chance to arrive. No lookup has touched the map,
  // so it stays empty unless Tick ran.
  Pump(30);
  EXPECT_TRUE(C->Ticks.empty());
  ExpectNoGdiLeak(Gdi);
}

// ---------------------------------------------------------------------------
// Scalable components
class TScaled : public TcxScalableComponent {
  NV_CLASS(TScaled, TcxScalableComponent)
 public:
  std::vector<std::pair<Integer, Integer>> Scales;

 protected:
  // Records the request instead of resizing anything. M is the current resolution and D the stored
  // one, so (96, 192) means scaling to half.
  void ChangeScale(Integer M, Integer D) override { Scales.emplace_back(M, D); }
};

TEST_F(WinServicesTest, ScalableComponentScalesFromItsStoredResolution) {
  TOwned<TScaled> S(New<TScaled>(nullptr));
  const Integer Screen96 = cxGetCurrentDPI();
  EXPECT_EQ(S->PixelsPerInch(), Screen96);
  S->Loaded();
  EXPECT_TRUE(S->Scales.empty());
  // Stands for a component designed at twice the screen's resolution. On a 96 screen it stores
  // 192, and Loaded asks for the scale (96, 192).
  S->SetPixelsPerInch(Screen96 * 2);
  S->Loaded();
  EXPECT_THAT(S->Scales, ::testing::ElementsAre(std::make_pair(Screen96, Screen96 * 2)));
  // Loaded has replaced the stored value with the screen's, so the same scaling is not due a
  // second time.
  EXPECT_EQ(S->PixelsPerInch(), Screen96);
  S->SetScalable(false);
  // The resolutions differ again, but a component that is not scalable records no further scale.
  S->SetPixelsPerInch(Screen96 * 2);
  S->Loaded();
  EXPECT_EQ(S->Scales.size(), 1u);
}

TEST_F(WinServicesTest, ScalableComponentKeepsItsResolutionInDescriptions) {
  // The text names its class, so TScaled has to be registered before the reader can create it.
  RegisterClass(TScaled::StaticClass());
  const Integer Current = cxGetCurrentDPI();
  TOwned<TComponent> Read(ReadComponentText(u"object S: TScaled\n  PixelsPerInch = 192\nend\n", nullptr));
  auto* S = Read->As<TScaled>();
  EXPECT_THAT(S->Scales, ::testing::ElementsAre(std::make_pair(Current, 192)));
  EXPECT_EQ(S->PixelsPerInch(), Current);
  EXPECT_NE(ComponentToText(S).find(u"PixelsPerInch = " + IntToStr(Current)), String::npos);
  UnRegisterClass(TScaled::StaticClass());
}

}  // namespace
