// Transitions under Wine on an injected clock (one tick a millisecond),
// stepped through the controller directly: events, finishing, freeing, the
// running count and its timer, and the frames of picture transitions.
#include "cxGraphicsWin.h"
#include "dxAnimation.h"

#include "PngArtefact.h"
#include "WinServicesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/SheetChecks.h"

#include <vector>

namespace {

using gxtest::PixelAt;

Int64 Now = 0;
Int64 Step = 0;  // added after every read
// Returns the time before adding Step, so the first read sees exactly the Now a test has set. With
// Step at 30 the reads give 1000, 1030, 1060, which lets a synchronous run reach its end without
// anyone moving the clock.
Int64 ReadClock() {
  const Int64 Result = Now;
  Now += Step;
  return Result;
}

// Counts the transitions freed, to prove each is freed exactly once.
Integer Destroyed = 0;
class TCountingTransition : public TdxAnimationTransition {
  NV_CLASS(TCountingTransition, TdxAnimationTransition)
 public:
  void Destroy() override {
    ++Destroyed;
    inherited::Destroy();
  }
  // With Compatible false it refuses every transition except itself.
  bool IsCompatible(TdxAnimationTransition* AAnimation) override { return Compatible || AAnimation == this; }
  bool Compatible = true;
};

// Puts each test on the injected clock and checks afterwards that nothing still runs. The
// controller outlives a single test, so a test has to finish, suspend or free its transitions, or
// TearDown reports a running count or an enabled timer.
struct dxAnimation : ::testing::Test {
  void SetUp() override {
    Now = 1000;
    Step = 0;
    Destroyed = 0;
    dxSetAnimationClock(ReadClock, 1000);
    Controller = dxAnimationController();
    ASSERT_NE(Controller, nullptr);
    // The tests compare with this count instead of zero, so transitions already registered do not
    // disturb them.
    CountBefore = Controller->Count();
  }
  void TearDown() override {
    dxSetAnimationClock(nullptr, 0);
    EXPECT_EQ(Controller->ActiveAnimations(), 0);
    EXPECT_FALSE(Controller->Timer()->Enabled());
  }
  // Linear over a length of 100, so a position reads as per cent of the time: 50 of 200 ms gives
  // 25. The transition starts suspended. A test that sets its own OnAnimate replaces the recording
  // into Positions.
  TCountingTransition* NewTransition(Cardinal ATime = 200, bool AFreeOnTerminate = false) {
    auto* T = New<TCountingTransition>(ATime, ateLinear, 100);
    T->SetFreeOnTerminate(AFreeOnTerminate);
    T->OnAnimate = TdxAnimationEvent::Bind([this](TdxAnimationTransition*, Integer& P, bool&) { Positions.push_back(P); });
    return T;
  }
  TdxAnimationController* Controller = nullptr;
  Integer CountBefore = 0;
  std::vector<Integer> Positions;
};

TEST_F(dxAnimation, StepsOnTheClock) {
  TCountingTransition* T = NewTransition();
  bool Terminated = false;
  T->OnTerminate = TNotifyEvent::Bind([&](TObject*) { Terminated = true; });
  EXPECT_TRUE(T->Suspended());
  Controller->Update();
  EXPECT_TRUE(Positions.empty());  // suspended: no step

  T->Resume();
  EXPECT_EQ(Controller->ActiveAnimations(), 1);
  EXPECT_TRUE(Controller->Timer()->Enabled());
  // 100 of 200 ms have passed since Resume, so the position is 100 x 100 / 200 = 50.
  Now = 1100;
  Controller->Update();
  EXPECT_EQ(Positions, std::vector<Integer>({50}));
  EXPECT_TRUE(T->PositionChanged() == false);  // cleared after the tick
  // The same non-zero position again fires nothing.
  Controller->Update();
  EXPECT_EQ(Positions.size(), 1u);
  Now = 1150;
  Controller->Update();
  EXPECT_EQ(Positions.back(), 75);
  // 300 ms is past the length of 200, so the position stops at 100 and the transition finishes in
  // this tick.
  Now = 1300;
  Controller->Update();
  EXPECT_EQ(Positions.back(), 100);
  EXPECT_TRUE(T->Finished());
  EXPECT_TRUE(Terminated);
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  EXPECT_FALSE(Controller->Timer()->Enabled());
  // Without FreeOnTerminate the finished transition stays registered until it is freed here, which
  // returns the count to its start.
  T->Free();
  EXPECT_EQ(Controller->Count(), CountBefore);
}

TEST_F(dxAnimation, HandlerEndsWithAFullLengthStep) {
  TCountingTransition* T = NewTransition();
  // Asks to finish at half way. The same tick then fires the event again with the full length, so
  // a handler sees 50 and then 100 and can always draw the last frame.
  T->OnAnimate = TdxAnimationEvent::Bind([this](TdxAnimationTransition*, Integer& P, bool& AFinished) {
    Positions.push_back(P);
    if (P == 50) AFinished = true;
  });
  T->Resume();
  Now = 1100;
  Controller->Update();
  EXPECT_TRUE(T->Finished());
  ASSERT_GE(Positions.size(), 2u);
  EXPECT_EQ(Positions[0], 50);
  EXPECT_EQ(Positions[1], 100);
  EXPECT_EQ(T->Position(), 100);
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  T->Free();
}

TEST_F(dxAnimation, ImmediateAnimationRunsToTheEndAndFrees) {
  // Nobody moves Now during a synchronous run, so each clock read has to. A read is worth 30 of
  // 200 ms, or 15 positions.
  Step = 30;
  TCountingTransition* T = NewTransition(200, true);
  // T is freed inside this call and must not be used afterwards; the checks rely on the counters
  // and the recorded positions.
  T->ImmediateAnimation();
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(Controller->Count(), CountBefore);
  ASSERT_FALSE(Positions.empty());
  EXPECT_EQ(Positions.back(), 100);
  for (size_t I = 1; I < Positions.size(); ++I) EXPECT_GT(Positions[I], Positions[I - 1]);
  EXPECT_FALSE(Controller->Timer()->Enabled());
}

TEST_F(dxAnimation, ResumedTransitionEndsWithItsTimer) {
  TCountingTransition* T = NewTransition(200, true);
  T->Resume();
  EXPECT_TRUE(Controller->Timer()->Enabled());
  // 500 ms is well past the end, so a single update finishes and frees the transition. T dangles
  // from then on.
  Now = 1500;
  Controller->Update();
  EXPECT_EQ(Destroyed, 1);
  EXPECT_EQ(Controller->Count(), CountBefore);
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  EXPECT_FALSE(Controller->Timer()->Enabled());
}

TEST_F(dxAnimation, SuspendAndResumeKeepTheCount) {
  TCountingTransition* T = NewTransition(200, false);
  T->Resume();
  T->Resume();  // not suspended: nothing more
  EXPECT_EQ(Controller->ActiveAnimations(), 1);
  // Leaves 50 ms on the transition's own account, which is position 25.
  Now = 1050;
  Controller->Update();
  T->Suspend();
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  EXPECT_FALSE(Controller->Timer()->Enabled());
  // A suspended transition keeps its elapsed time.
  Now = 5000;
  T->Resume();
  // Only the 50 ms since the second Resume are added: 50 + 50 of 200 ms gives 50. Counting the
  // pause would have given 100.
  Now = 5050;
  Controller->Update();
  EXPECT_EQ(Positions.back(), 50);
  // The argument finishes the transition as well as stopping it. It is still not freed, because
  // FreeOnTerminate is off.
  T->Suspend(true);
  EXPECT_TRUE(T->Finished());
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  T->Free();
  EXPECT_EQ(Destroyed, 1);
}

// Terminate from an event frees the transition once, when the step returns.
TEST_F(dxAnimation, TerminateFromAnEventFreesOnce) {
  for (bool Immediate : {false, true}) {
    SCOPED_TRACE(Immediate);
    // SetUp runs once for both passes, so the counter has to be reset here.
    Destroyed = 0;
    Step = Immediate ? 10 : 0;
    TCountingTransition* T = NewTransition(200, true);
    T->OnAnimate = TdxAnimationEvent::Bind([](TdxAnimationTransition* Sender, Integer& P, bool&) {
      // Compares with >= because the positions differ between the passes: the resumed one arrives
      // at 30, while the immediate one moves by clock reads.
      if (P >= 25) Sender->Terminate();
    });
    if (Immediate)
      T->ImmediateAnimation();
    else {
      T->Resume();
      // Relative to the present time: 60 of 200 ms gives position 30, enough to trigger Terminate.
      Now += 60;
      Controller->Update();
    }
    EXPECT_EQ(Destroyed, 1);
    EXPECT_EQ(Controller->Count(), CountBefore);
    EXPECT_EQ(Controller->ActiveAnimations(), 0);
  }
}

TEST_F(dxAnimation, IncompatibleAdditionFinishesTheRunning) {
  TCountingTransition* A = NewTransition(200, false);
  A->Compatible = false;
  A->Resume();
  // Creating B is enough to register it with the controller, which finishes A because A refuses
  // it. B is still suspended, so no transition is left running.
  TCountingTransition* B = NewTransition(200, false);
  EXPECT_TRUE(A->Finished());
  EXPECT_FALSE(B->Finished());
  EXPECT_EQ(Controller->ActiveAnimations(), 0);
  A->Free();
  B->Free();
}

// Its own Destroyed member hides the file's counter of the same name, so DestroyAnimation counts
// notices here, not freed transitions.
class TListener : public TcxIUnknownObject, public IdxAnimationListener {
  NV_CLASS(TListener, TcxIUnknownObject)
 public:
  void BeforeAnimation(TdxAnimationController*) override { ++Before; }
  void AfterAnimation(TdxAnimationController*) override { ++After; }
  void DestroyAnimation(TdxAnimationTransition*) override { ++Destroyed; }
  Integer Before = 0, After = 0, Destroyed = 0;
};

TEST_F(dxAnimation, ListenersHearEveryTickEvenAfterAFailure) {
  TOwned<TListener> L(New<TListener>());
  Controller->AddListener(L.get());
  // Adding a listener twice registers it once, as the single calls counted below show.
  Controller->AddListener(L.get());
  TCountingTransition* T = NewTransition(200, false);
  // The exception leaves Update, but only after the listeners have had their AfterAnimation, so
  // the Before and After calls stay paired.
  T->OnAnimate = TdxAnimationEvent::Bind([](TdxAnimationTransition*, Integer&, bool&) { throw Exception(u"step failed"); });
  T->Resume();
  Now = 1100;
  EXPECT_THROW(Controller->Update(), Exception);
  EXPECT_EQ(L->Before, 1);
  EXPECT_EQ(L->After, 1);
  // The failed transition has not finished, so freeing it must also take it off the running count
  // that TearDown checks.
  T->Free();
  EXPECT_EQ(L->Destroyed, 1);
  // L dies with this test while the controller lives on, so it has to be taken off the list first.
  Controller->RemoveListener(L.get());
  Controller->Update();
  EXPECT_EQ(L->Before, 1);
}

// ---------------------------------------------------------------------------
// Picture transitions: red to blue, 40 x 30.
TBitmap* Solid(TColor AColor) {
  TBitmap* B = cxCreateBitmap(40, 30, pf24bit);
  B->Canvas()->Brush()->SetColor(AColor);
  B->Canvas()->FillRect(TRect{0, 0, 40, 30});
  return B;
}

// The transition at APercent of its time, drawn at (0, 0).
TOwned<TdxImageAnimationTransition> AtPercent(TdxDrawAnimationMode AMode, Integer APercent) {
  // Starts every transition at the same moment. At 200 ms in all, one per cent is 2 ms, so 25 per
  // cent is read at 1050.
  Now = 1000;
  TOwned<TdxImageAnimationTransition> T(
      New<TdxImageAnimationTransition>(Solid(clRed), Solid(clBlue), 200u, AMode, ateLinear, -1, true));
  // The returned TOwned is the owner. At 100 per cent the update finishes the transition, and
  // freeing it there would leave the caller with a dangling pointer.
  T->SetFreeOnTerminate(false);
  T->Resume();
  Now = 1000 + 2 * APercent;
  dxAnimationController()->Update();
  return T;
}

TEST_F(dxAnimation, ScrollFrames) {
  auto S = gxtest::Surface(40, 30);
  auto Left = AtPercent(amScrollLeft, 50);
  EXPECT_EQ(Left->Length(), 40);
  EXPECT_EQ(Left->Position(), 20);
  // The length is the width, 40, so half way is 20: the red picture has moved out by 20 columns,
  // leaving 0 to 19 red and 20 to 39 blue.
  Left->Draw(S->cxCanvas(), S->ClientRect());
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(S.get(), 19, 29), clRed);
  EXPECT_EQ(PixelAt(S.get(), 20, 0), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 39, 29), clBlue);

  auto Up = AtPercent(amScrollUp, 50);
  EXPECT_EQ(Up->Length(), 30);
  // Vertical scrolls use the height: half of 30 is 15, so rows 0 to 14 are red and blue follows
  // below.
  Up->Draw(S->cxCanvas(), S->ClientRect());
  EXPECT_EQ(PixelAt(S.get(), 39, 14), clRed);
  EXPECT_EQ(PixelAt(S.get(), 0, 15), clBlue);

  auto Right = AtPercent(amScrollRight, 25);
  // The new picture enters from the left here. A quarter of 40 is 10, so columns 0 to 9 are blue.
  Right->Draw(S->cxCanvas(), S->ClientRect());
  EXPECT_EQ(PixelAt(S.get(), 9, 5), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 10, 5), clRed);

  auto Down = AtPercent(amScrollDown, 100);
  EXPECT_TRUE(Down->Finished());
  Down->Draw(S->cxCanvas(), S->ClientRect());
  EXPECT_EQ(PixelAt(S.get(), 20, 0), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 20, 29), clBlue);
}

TEST_F(dxAnimation, FadeFrames) {
  auto S = gxtest::Surface(40, 30);
  auto Fade = AtPercent(amFade, 50);
  EXPECT_EQ(Fade->Length(), 100);
  EXPECT_EQ(Fade->Position(), 50);
  Fade->Draw(S->cxCanvas(), S->ClientRect());
  const TColor Mid = PixelAt(S.get(), 20, 15);
  // A TColor keeps red in the low byte and blue in the third. Half of 255 is 127.5, and the
  // tolerance of 2 allows for rounding either way.
  EXPECT_NEAR(Mid & 0xFF, 127, 2);
  EXPECT_NEAR(Mid >> 16 & 0xFF, 128, 2);
  EXPECT_EQ(PixelAt(S.get(), 0, 0), Mid);

  // Tiles of 4 x 3: at 50 the first tiles are done, the last not begun.
  auto Segments = AtPercent(amSegmentedFade, 50);
  Segments->Draw(S->cxCanvas(), S->ClientRect());
  // The first tile covers columns 0 to 3 and rows 0 to 2; the last one starts at column 9 x 4 = 36
  // and row 9 x 3 = 27. The checks take both corners of each.
  EXPECT_EQ(PixelAt(S.get(), 0, 0), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 3, 2), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 39, 29), clRed);
  EXPECT_EQ(PixelAt(S.get(), 36, 27), clRed);
  ASSERT_NE(Segments->AnimationInfo()->SegmentsInfo, nullptr);
  EXPECT_EQ(Segments->AnimationInfo()->SegmentsInfo->ColCount(), 10);

  auto Done = AtPercent(amRandomSegmentedFade, 100);
  // Random delays still leave every tile enough time to finish by 100, so no red pixel may remain.
  Done->Draw(S->cxCanvas(), S->ClientRect());
  EXPECT_EQ(gxtest::CountColor(S.get(), S->ClientRect(), clBlue), 40 * 30);
}

// Blended onto what is there: the frame is opaque, so it covers the surface.
TEST_F(dxAnimation, TransparentFrame) {
  auto S = gxtest::Surface(60, 40, clLime);
  auto T = AtPercent(amScrollLeft, 50);
  // The target is 40 x 30, like the pictures, so the border falls at 10 + 20 = 30. Right and
  // bottom are exclusive, so (50, 35) already lies outside.
  T->DrawTransparent(S->cxCanvas(), TRect{10, 5, 50, 35});
  EXPECT_EQ(PixelAt(S.get(), 10, 5), clRed);
  EXPECT_EQ(PixelAt(S.get(), 29, 34), clRed);
  EXPECT_EQ(PixelAt(S.get(), 30, 5), clBlue);
  EXPECT_EQ(PixelAt(S.get(), 9, 5), clLime);
  EXPECT_EQ(PixelAt(S.get(), 50, 35), clLime);
}

TEST_F(dxAnimation, EmptyRectangleDrawsNothing) {
  auto S = gxtest::Surface(40, 30);
  for (TdxDrawAnimationMode M : {amScrollLeft, amFade, amSegmentedFade, amRandomSegmentedFade}) {
    auto T = AtPercent(M, 50);
    // No width here and no height in the next call, so each mode meets both kinds of empty
    // rectangle.
    EXPECT_NO_THROW(T->Draw(S->cxCanvas(), TRect{5, 5, 5, 20}));
    EXPECT_NO_THROW(T->DrawTransparent(S->cxCanvas(), TRect{5, 5, 20, 5}));
  }
  EXPECT_EQ(gxtest::CountColor(S.get(), S->ClientRect(), clWhite), 40 * 30);
}

TEST_F(dxAnimation, PicturesAreChecked) {
  EXPECT_THROW(New<TdxImageAnimationTransition>(nullptr, nullptr, 100u, amFade, ateLinear, -1, false),
               EInvalidGraphic);
  // The failed constructor must not leave a half-built transition registered with the controller.
  EXPECT_EQ(Controller->Count(), CountBefore);
}

// Five frames of each mode, one mode a row, from 0 to 100 per cent: each
// frame covers its cell and nothing else, starts all red, ends all blue, and
// shows more blue at each step (as much as the step, for the scrolls).
TEST_F(dxAnimation, ContactSheet) {
  const TdxDrawAnimationMode Modes[] = {amScrollLeft, amScrollUp, amScrollRight, amScrollDown,
                                        amFade, amSegmentedFade, amRandomSegmentedFade};
  const Integer W = 40, H = 30, Gap = 4;
  auto Sheet = gxtest::Surface(5 * (W + Gap) + Gap, 7 * (H + Gap) + Gap, clWhite);
  // Average blue of a cell, from 0 for all red to 1 for all blue. A half-faded pixel counts half,
  // so fades and scrolls share one measure.
  auto BlueShare = [&](const TRect& R) {
    double Sum = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) Sum += PixelAt(Sheet.get(), X, Y) >> 16 & 0xFF;
    return Sum / (255.0 * W * H);
  };
  for (Integer R = 0; R < 7; ++R) {
    // Below any possible share, so the all-red first frame with its share of 0 passes the strict
    // comparison.
    double Previous = -1;
    for (Integer C = 0; C < 5; ++C) {
      auto T = AtPercent(Modes[R], C * 25);
      const Integer X = Gap + C * (W + Gap), Y = Gap + R * (H + Gap);
      const TRect Cell{X, Y, X + W, Y + H};
      const std::string Name = "mode " + std::to_string(Integer(Modes[R])) + " at " + std::to_string(C * 25) + "%";
      sheet::ExpectDrawsInside(Sheet.get(), Cell, [&] { T->Draw(Sheet->cxCanvas(), Cell); }, Name, W * H);
      const double Share = BlueShare(Cell);
      if (C == 0) {
        EXPECT_EQ(sheet::CountColor(Sheet.get(), Cell, clRed), W * H) << Name;
      }
      if (C == 4) {
        EXPECT_EQ(sheet::CountColor(Sheet.get(), Cell, clBlue), W * H) << Name;
      }
      // Relies on the order of the enumeration, with the scrolls up to amScrollDown and the fades
      // after it.
      if (Modes[R] <= amScrollDown) {
        // The tolerance covers whole rows: a quarter of 30 is 7.5, and 7 or 8 blue rows give 0.23
        // or 0.27.
        EXPECT_NEAR(Share, C * 0.25, 0.05) << Name;
      }
      EXPECT_GT(Share, Previous) << Name;
      Previous = Share;
    }
  }
  // Makes the saved picture opaque, whatever alpha the drawing left behind.
  Sheet->SetAlphaChannel(255);
  pngart::SavePng(Sheet.get(), "animation_transitions.png");
}

}  // namespace
