// Mouse tracking: one timer per caller, finishing when the mouse is out,
// and callers that end tracking themselves while they are told.
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxControls.h"
#include "cxControlsHelpers.h"

#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

class TCaller : public TObject, public IcxMouseTrackingCaller {
  NV_CLASS(TCaller, TObject)
 public:
  Integer Leaves = 0;
  bool EndInLeave = false;
  void MouseLeave() override {
    ++Leaves;
    if (EndInLeave) EndMouseTracking(this);
  }
};

}  // namespace

TEST(cxMouseTracking, OneTimerPerCallerAndFinishingOutside) {
  nv::test::TForegroundTurn Turn;
  TOwned<TCaller> C(New<TCaller>());
  const Integer Before = MouseTrackingTimerList()->Count();
  // Bounds off every screen: the first tick finds the mouse outside wherever
  // other programs on the shared display have put it.
  const TRect Outside{-30000, -30000, -29000, -29000};
  BeginMouseTracking(nullptr, Outside, C.get());
  BeginMouseTracking(nullptr, Outside, C.get());
  EXPECT_EQ(MouseTrackingTimerList()->Count(), Before + 1);
  EXPECT_TRUE(IsMouseTracking(C.get()));
  C->EndInLeave = true;  // the caller ends tracking itself while it is told
  wstest::PumpUntil([&] { return C->Leaves > 0; }, 1000);
  Pump(50);
  EXPECT_EQ(C->Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(C.get()));
  EXPECT_EQ(MouseTrackingTimerList()->Count(), Before);
  // Inside the bounds tracking goes on; EndMouseTracking stops it silently.
  // The bounds hold the whole desktop, so a cursor moved meanwhile stays inside.
  BeginMouseTracking(nullptr, TRect{-30000, -30000, 30000, 30000}, C.get());
  Pump(60);
  EXPECT_TRUE(IsMouseTracking(C.get()));
  EndMouseTracking(C.get());
  EXPECT_FALSE(IsMouseTracking(C.get()));
  EXPECT_EQ(C->Leaves, 1);
}

TEST(cxMouseTracking, DisablingTheFormFinishesWithMouseLeave) {
  nv::test::TForegroundTurn Turn;
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBounds(100, 100, 200, 150);
  F->Show();
  // Above the other test programs' windows on the shared display, so the
  // cursor is over this form when the first tick looks.
  SetWindowPos(F->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(F->Handle());
  Pump(30);
  const TPoint Center = F->ClientToScreen(TPoint{50, 50});
  SetCursorPos(Center.X, Center.Y);
  TOwned<TCaller> C(New<TCaller>());
  BeginMouseTracking(F.get(), F->ClientRect(), C.get());
  Pump(50);
  EXPECT_TRUE(IsMouseTracking(C.get()));
  EnableWindow(F->Handle(), FALSE);
  wstest::PumpUntil([&] { return C->Leaves > 0; }, 1000);
  EXPECT_EQ(C->Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(C.get()));
  EnableWindow(F->Handle(), TRUE);
}
