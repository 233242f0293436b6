// The painted scroll bar as a window: part states and their pixels,
// auto-repeat, thumb tracking and its snap-back, scroll and change events.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "ScrollBarTestSupport.h"
#include "graphics/SheetChecks.h"
#include "cxScrollBar.h"

#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;
using namespace sbtest;

namespace {

struct TBarOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TTestScrollBar* Bar;
  std::vector<std::pair<TScrollCode, Integer>> Scrolls;
  Integer Changes = 0;
  explicit TBarOnForm(TScrollBarKind AKind = sbHorizontal) {
    Form->SetBounds(200, 200, 320, 200);
    Bar = New<TTestScrollBar>(Form.get());
    Bar->SetKind(AKind);
    if (AKind == sbHorizontal)
      Bar->SetBounds(10, 10, 200, 17);
    else
      Bar->SetBounds(10, 10, 17, 150);
    Bar->SetParent(Form.get());
    Bar->OnScroll = TScrollEvent::Bind([this](TObject*, TScrollCode C, Integer& P) { Scrolls.push_back({C, P}); });
    Bar->OnChange = TNotifyEvent::Bind([this](TObject*) { ++Changes; });
  }
  TcxScrollBarHelper* H() { return Bar->Helper(); }
  TRect Part(TcxScrollBarPart P) { return H()->ViewInfo()->Layout().Part(P); }
  TPoint Center(TcxScrollBarPart P) {
    const TRect R = Part(P);
    return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
  // The bar painted into a 32-bit bitmap.
  TColor Pixel(const TPoint& P) {
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(Bar->Width(), Bar->Height(), true));
    H()->DoPaint(B->cxCanvas());
    return TColor(GetPixel(B->Canvas()->Handle(), P.X, P.Y));
  }
};

}  // namespace

TEST(cxScrollBar, PartsPaintInTheirStates) {
  TBarOnForm F;
  F.Bar->SetScrollParams(0, 99, 45, 10);
  EXPECT_EQ(F.Part(sbpLineUp), (TRect{0, 0, 17, 17}));
  EXPECT_EQ(F.Part(sbpLineDown), (TRect{183, 0, 200, 17}));
  for (TcxScrollBarPart P : {sbpLineUp, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown})
    EXPECT_EQ(F.Pixel(F.Center(P)), PartColor(P, cxbsNormal)) << P;
  // Hot under the cursor, pressed under the button, the others normal.
  F.H()->MouseMove({}, F.Center(sbpLineDown).X, 5);
  EXPECT_EQ(F.Pixel(F.Center(sbpLineDown)), PartColor(sbpLineDown, cxbsHot));
  EXPECT_EQ(F.Pixel(F.Center(sbpLineUp)), PartColor(sbpLineUp, cxbsNormal));
  F.H()->MouseDown(mbLeft, {}, F.Center(sbpThumbnail).X, 5);
  EXPECT_EQ(F.Pixel(F.Center(sbpThumbnail)), PartColor(sbpThumbnail, cxbsPressed));
  EXPECT_EQ(F.Pixel(F.Center(sbpLineDown)), PartColor(sbpLineDown, cxbsNormal));
  F.H()->MouseUp(mbLeft, {}, F.Center(sbpThumbnail).X, 5);
  EXPECT_EQ(F.Pixel(F.Center(sbpThumbnail)), PartColor(sbpThumbnail, cxbsHot));
  // The right button presses nothing.
  F.H()->MouseDown(mbRight, {}, F.Center(sbpLineUp).X, 5);
  EXPECT_EQ(F.H()->ViewInfo()->PressedPart(), sbpNone);
  // Disabled: arrows disabled, no thumb, the background between them.
  F.Bar->SetEnabled(false);
  EXPECT_EQ(F.Pixel({8, 8}), PartColor(sbpLineUp, cxbsDisabled));
  EXPECT_EQ(F.Pixel({100, 8}), BackgroundColor);
  EXPECT_EQ(F.Part(sbpThumbnail), TRect{});
}

TEST(cxScrollBar, ParamsEventsAndClamping) {
  TBarOnForm F;
  F.Bar->SetScrollParams(0, 10, 5, 0);
  EXPECT_THROW(F.Bar->SetScrollParams(0, 10, 5, 11), EInvalidOperation);
  EXPECT_EQ(F.Bar->Position(), 5);
  F.Changes = 0;
  F.Bar->SetScrollParams(0, 10, 20, 0);
  EXPECT_EQ(F.Bar->Position(), 10);
  EXPECT_EQ(F.Changes, 1);
  // At the end a line down still reports the scroll but changes nothing.
  F.Changes = 0;
  F.Scrolls.clear();
  F.H()->InternalScroll(scLineDown);
  EXPECT_EQ(F.Scrolls, (std::vector<std::pair<TScrollCode, Integer>>{{scLineDown, 10}}));
  EXPECT_EQ(F.Changes, 0);
  // OnScroll may move the position; the result is clamped again.
  F.Bar->OnScroll = TScrollEvent::Bind([](TObject*, TScrollCode, Integer& P) { P = -50; });
  F.H()->InternalScroll(scPageUp);
  EXPECT_EQ(F.Bar->Position(), 0);
  EXPECT_EQ(F.Changes, 1);
  // The reflected scroll notifications scroll too.
  F.Bar->OnScroll = {};
  F.Bar->SetSmallChange(3);
  F.Bar->Perform(CN_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(F.Bar->Position(), 3);
  // Touch gestures are locked out of the bar.
  GESTURENOTIFYSTRUCT N{};
  N.cbSize = sizeof(N);
  EXPECT_EQ(F.Bar->Perform(WM_GESTURENOTIFY, 0, LPARAM(&N)), 1);
}

TEST(cxScrollBar, ThumbTrackingSnapsBackOutsideItsArea) {
  for (bool Unlimited : {false, true}) {
    SCOPED_TRACE(Unlimited);
    TBarOnForm F;
    F.Bar->SetUnlimitedTracking(Unlimited);
    F.Bar->SetScrollParams(0, 100, 0, 0);
    const TPoint T = F.Center(sbpThumbnail);
    F.H()->MouseDown(mbLeft, {}, T.X, T.Y);
    // Along the bar: the thumb follows and the position tracks it.
    F.H()->MouseMove({}, T.X + 40, T.Y);
    const Integer Tracked = F.Bar->Position();
    EXPECT_GT(Tracked, 0);
    EXPECT_EQ(F.Scrolls.back().first, scTrack);
    // 35 px past the far end, still at the bar's height.
    F.H()->MouseMove({}, 200 + 35, T.Y);
    if (Unlimited)
      EXPECT_EQ(F.Bar->Position(), 100);
    else
      EXPECT_EQ(F.Bar->Position(), 0);
    F.H()->MouseUp(mbLeft, {}, 200 + 35, T.Y);
    EXPECT_EQ(F.Scrolls.back().first, scEndScroll);
    EXPECT_EQ(F.Bar->Position(), Unlimited ? 100 : 0);
  }
}

TEST(cxScrollBar, PageRepeatsWhileHeldOverTheArea) {
  nv::test::TForegroundTurn Turn;
  TBarOnForm F(sbVertical);
  F.Form->Show();
  F.Bar->SetLargeChange(10);
  F.Bar->SetScrollParams(0, 1000, 0, 100);
  Pump(50);
  // The cursor near the bar's end stays over page-down while it shrinks.
  const TPoint Local{8, 125};
  const TPoint Screen = F.Bar->ClientToScreen(Local);
  SetCursorPos(Screen.X, Screen.Y);
  SetCapture(F.Bar->Handle());
  // A position is read before the clock, so the time read after it bounds
  // what the timer can have done, however slow the machine.
  const ULONGLONG Down = GetTickCount64();
  F.H()->MouseDown(mbLeft, {}, Local.X, Local.Y);
  EXPECT_EQ(F.Bar->Position(), 10);  // at once
  Pump(300);
  const Integer Early = F.Bar->Position();
  if (GetTickCount64() - Down < 380) {
    EXPECT_EQ(Early, 10);  // nothing before 400 ms
  }
  Pump(400);
  const Integer AfterRepeat = F.Bar->Position();
  const ULONGLONG HeldMs = GetTickCount64() - Down;
  // The first repeat at 400 ms, then every 60 ms (a tick of up to 16 ms and
  // one timer a little early allowed for).
  EXPECT_GE(AfterRepeat, 30);
  EXPECT_LE(AfterRepeat, 10 * Integer(3 + (HeldMs + 16 - 400) / 60));
  // Off the area the repeat pauses.
  const TPoint Away = F.Bar->ClientToScreen(TPoint{8, 5});
  SetCursorPos(Away.X, Away.Y);
  Pump(150);
  const Integer Paused = F.Bar->Position();
  Pump(200);
  EXPECT_EQ(F.Bar->Position(), Paused);
  F.H()->MouseUp(mbLeft, {}, 8, 5);
  ReleaseCapture();
  EXPECT_EQ(F.H()->ViewInfo()->PressedPart(), sbpNone);
  EXPECT_FALSE(F.H()->Controller()->Timer()->Enabled());
}

// A sheet of bars in the test colours: each bar's picture lands in its place
// only, and its parts show the states the mouse and the bar gave them.
TEST(cxScrollBar, Screenshot) {
  // Rows: horizontal normal, hot arrow, pressed thumb, disabled; a vertical bar at the right.
  TOwned<TcxBitmap32> Sheet(New<TcxBitmap32>(260, 170, true));
  Sheet->cxCanvas()->FillRect(Sheet->ClientRect(), clWhite);
  auto Draw = [&](TBarOnForm& F, Integer X, Integer Y) {
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(F.Bar->Width(), F.Bar->Height(), true));
    F.H()->DoPaint(B->cxCanvas());
    sheet::ExpectDrawsInside(
        Sheet.get(), cxRectBounds(X, Y, B->Width(), B->Height()),
        [&] { BitBlt(Sheet->Canvas()->Handle(), X, Y, B->Width(), B->Height(), B->Canvas()->Handle(), 0, 0, SRCCOPY); },
        "bar at " + std::to_string(X) + "," + std::to_string(Y), B->Width() * B->Height());
  };
  auto At = [&](TBarOnForm& F, Integer X, Integer Y, TcxScrollBarPart P) {
    const TPoint C = F.Center(P);
    return sheet::PixelAt(Sheet.get(), X + C.X, Y + C.Y);
  };
  TBarOnForm A, B, C, D, V(sbVertical);
  for (TBarOnForm* F : {&A, &B, &C, &D}) F->Bar->SetScrollParams(0, 99, 30, 20);
  V.Bar->SetScrollParams(0, 99, 70, 30);
  B.H()->MouseMove({}, 190, 5);
  C.H()->MouseDown(mbLeft, {}, C.Center(sbpThumbnail).X, 5);
  D.Bar->SetEnabled(false);
  Draw(A, 10, 10);
  Draw(B, 10, 40);
  Draw(C, 10, 70);
  Draw(D, 10, 100);
  Draw(V, 230, 10);
  for (TcxScrollBarPart P : {sbpLineUp, sbpPageUp, sbpThumbnail, sbpPageDown, sbpLineDown}) {
    EXPECT_EQ(At(A, 10, 10, P), PartColor(P, cxbsNormal)) << P;
    if (!cxRectIsEmpty(V.Part(P))) {
      EXPECT_EQ(At(V, 230, 10, P), PartColor(P, cxbsNormal)) << P;
    }
  }
  EXPECT_TRUE(cxRectIsEmpty(V.Part(sbpPageDown)));  // the thumb at the end
  EXPECT_EQ(At(B, 10, 40, sbpLineDown), PartColor(sbpLineDown, cxbsHot));
  EXPECT_EQ(At(B, 10, 40, sbpLineUp), PartColor(sbpLineUp, cxbsNormal));
  EXPECT_EQ(At(C, 10, 70, sbpThumbnail), PartColor(sbpThumbnail, cxbsPressed));
  EXPECT_EQ(At(D, 10, 100, sbpLineUp), PartColor(sbpLineUp, cxbsDisabled));
  EXPECT_EQ(At(D, 10, 100, sbpLineDown), PartColor(sbpLineDown, cxbsDisabled));
  lfart::SavePng(Sheet.get(), "cxScrollBar.png");
}
