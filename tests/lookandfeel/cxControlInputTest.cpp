// The base control's keyboard and focus routing: the dialog code from Keys,
// focus entry and exit with how the focus came, and a press that cannot focus.
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

#include <string>

using wstest::Pump;

namespace {

class TFocusControl : public TcxControl {
  NV_CLASS(TFocusControl, TcxControl)
 public:
  std::string Log;
  bool RefuseFocus = false;
  bool AllowWithoutFocus = false;
  Integer MouseDowns = 0;
  void FocusEnter() override { Log += ActivateType() == atByMouse ? "enter(mouse);" : "enter;"; }
  void FocusLeave() override { Log += "leave;"; }
  void FocusChanged() override {
    Log += "changed;";
    inherited::FocusChanged();
  }
  void SetFocus() override {
    if (!RefuseFocus) inherited::SetFocus();
  }
  bool AllowDragAndDropWithoutFocus() override { return AllowWithoutFocus; }
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    OnMouseDown = TMouseEvent(this, &TFocusControl::Down);
  }

 private:
  void Down(TObject*, TMouseButton, TShiftState, Integer, Integer) { ++MouseDowns; }
};

struct TTwoControls {
  TOwned<TForm> Form{New<TForm>(Application)};
  TFocusControl* A;
  TFocusControl* B;
  TTwoControls() {
    Form->SetBounds(100, 100, 300, 200);
    A = New<TFocusControl>(Form.get());
    A->SetBounds(10, 10, 100, 100);
    A->SetParent(Form.get());
    B = New<TFocusControl>(Form.get());
    B->SetBounds(150, 10, 100, 100);
    B->SetParent(Form.get());
    Form->Show();
    Pump(20);
    A->Log.clear();
    B->Log.clear();
  }
};

}  // namespace

TEST(cxControlInput, DialogCodeFollowsKeys) {
  struct TCase {
    TcxKeys Keys;
    LRESULT Code;
  };
  const TCase Cases[] = {
      {TcxKeys{}, 0},
      {TcxKeys{kArrows}, DLGC_WANTARROWS},
      {TcxKeys{kChars, kTab}, DLGC_WANTCHARS | DLGC_WANTTAB},
      {TcxKeys{kAll, kArrows, kChars, kTab}, DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB},
  };
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxControl* C = New<TcxControl>(Form.get());
  C->SetParent(Form.get());
  for (const TCase& Case : Cases) {
    C->SetKeys(Case.Keys);
    EXPECT_EQ(C->Perform(WM_GETDLGCODE, 0, 0), Case.Code);
  }
}

TEST(cxControlInput, FocusEntryAndExitKnowHowTheFocusCame) {
  TTwoControls F;
  F.B->SetFocus();
  ASSERT_TRUE(F.B->Focused());
  F.A->Log.clear();
  F.B->Log.clear();
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(F.A->Focused());
  EXPECT_EQ(F.A->Log, "enter(mouse);changed;");
  EXPECT_EQ(F.A->ActivateType(), atOther);  // only while the click focuses
  EXPECT_EQ(F.A->MouseDowns, 1);
  F.B->SetFocus();
  EXPECT_EQ(F.A->Log, "enter(mouse);changed;leave;changed;");
  EXPECT_EQ(F.B->Log, "leave;changed;enter;changed;");
  EXPECT_TRUE(F.A->CanFocusEx());
}

TEST(cxControlInput, PressThatCannotFocusEndsEarly) {
  TTwoControls F;
  F.B->SetFocus();
  F.A->RefuseFocus = true;
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 0);
  EXPECT_FALSE(F.A->MouseCapture());
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  F.A->AllowWithoutFocus = true;  // the press goes on without the focus
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 1);
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  F.A->SetFocusOnClick(false);  // no focusing: the press is never cut short
  F.A->AllowWithoutFocus = false;
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->MouseDowns, 2);
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(cxControlInput, DesignHitTestDuringAPress) {
  TTwoControls F;
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 0);
  F.A->SetFocusOnClick(false);
  F.A->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 1);  // the press is the control's
  F.A->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(F.A->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(5, 5)), 0);
}

namespace {

Integer AfterFreeCalls = 0;

// Frees itself in its own OnMouseDown or OnMouseEnter.
class TSelfFreeing : public TcxControl {
  NV_CLASS(TSelfFreeing, TcxControl)
 public:
  bool* Freed = nullptr;
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    OnMouseDown = TMouseEvent::Bind([this](TObject*, TMouseButton, TShiftState, Integer, Integer) { Free(); });
    OnMouseEnter = TNotifyEvent::Bind([this](TObject*) { Free(); });
  }
  void Destroy() override {
    *Freed = true;
    inherited::Destroy();
  }
  void AfterMouseDown(TMouseButton, Integer, Integer) override { ++AfterFreeCalls; }
  void FocusChanged() override {
    if (*Freed) ++AfterFreeCalls;
  }
};

}  // namespace

TEST(cxControlInput, ControlFreedInItsOwnEventIsNotTouchedAfterwards) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 200);
  Form->Show();
  for (UINT Msg : {UINT(WM_LBUTTONDOWN), UINT(CM_MOUSEENTER)}) {
    SCOPED_TRACE(Msg);
    bool Freed = false;
    AfterFreeCalls = 0;
    TSelfFreeing* C = New<TSelfFreeing>(Form.get());
    C->Freed = &Freed;
    C->SetFocusOnClick(false);
    C->SetBounds(10, 10, 100, 100);
    C->SetParent(Form.get());
    C->HandleNeeded();
    C->Perform(Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, Msg == WM_LBUTTONDOWN ? MAKELPARAM(5, 5) : 0);
    EXPECT_TRUE(Freed);
    EXPECT_EQ(AfterFreeCalls, 0);
    EXPECT_EQ(Form->ControlCount(), 0);
  }
}

namespace {

// Records the menu's point and alignment instead of showing it.
class TRecordingMenu : public TPopupMenu {
  NV_CLASS(TRecordingMenu, TPopupMenu)
 public:
  Integer Popups = 0;
  TPoint At;
  TPopupAlignment AlignmentAtPopup = paLeft;
  void Popup(Integer X, Integer Y) override {
    ++Popups;
    At = TPoint{X, Y};
    AlignmentAtPopup = Alignment();
  }
};

TRecordingMenu* NewMenu(TComponent* AOwner, Integer AItems) {
  TRecordingMenu* M = New<TRecordingMenu>(AOwner);
  for (Integer I = 0; I < AItems; ++I) {
    TMenuItem* Item = New<TMenuItem>(M);
    Item->SetCaption(u"Item");
    M->Items()->Add(Item);
  }
  return M;
}

}  // namespace

TEST(cxControlInput, PopupMenusPlacedByTheirOwner) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  TRecordingMenu* Menu = NewMenu(Form.get(), 5);
  const Integer Height = GetPopupMenuHeight(Menu);
  EXPECT_GT(Height, 5 * 4);
  const TRect Work = GetDesktopWorkArea(TPoint{300, 300});
  struct {
    const char* Name;
    TRect Owner;
    TPopupAlignment Alignment;
    TPoint At;
    TPopupAlignment Shown;
  } const Cases[] = {
      {"below", {300, 300, 380, 320}, paLeft, {300, 320}, paLeft},
      {"right edge of the owner", {300, 300, 380, 320}, paRight, {380, 320}, paRight},
      {"centred", {300, 300, 380, 320}, paCenter, {340, 320}, paCenter},
      // Passing the bottom of the work area: above the owner.
      {"above", {300, Work.Bottom - 10, 380, Work.Bottom}, paLeft, {300, Work.Bottom - Height - 10 - 2}, paLeft},
      // At the left edge of the work area the menu opens to the right.
      {"left edge", {Work.Left - 100, 300, Work.Left, 320}, paLeft, {Work.Left - 100, 320}, paRight},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(T.Name);
    Menu->SetAlignment(paLeft);
    EXPECT_TRUE(ShowPopupMenu(Form.get(), Menu, T.Owner, T.Alignment));
    EXPECT_EQ(Menu->At, T.At);
    EXPECT_EQ(Menu->AlignmentAtPopup, T.Shown);
    EXPECT_EQ(Menu->Alignment(), paLeft);  // restored
    EXPECT_EQ(Menu->PopupComponent(), Form.get());
  }
  Menu->SetAutoPopup(false);
  EXPECT_FALSE(ShowPopupMenu(Form.get(), Menu, TRect{0, 0, 10, 10}, paLeft));
  EXPECT_FALSE(ShowPopupMenu(Form.get(), Form.get(), 5, 5));
  Menu->SetAutoPopup(true);
  // The control's context menu: at the point, or at its origin from the keyboard.
  TcxControl* C = New<TcxControl>(Form.get());
  C->SetBounds(10, 10, 100, 100);
  C->SetParent(Form.get());
  Form->Show();
  C->SetPopupMenu(Form.get());  // not a menu: taken as none
  EXPECT_EQ(C->PopupMenu(), nullptr);
  C->SetPopupMenu(Menu);
  EXPECT_EQ(C->GetPopupMenu(), Menu);
  const TPoint P = C->ClientToScreen(TPoint{20, 30});
  const Integer Before = Menu->Popups;
  C->Perform(WM_CONTEXTMENU, WPARAM(C->Handle()), MAKELPARAM(P.X, P.Y));
  EXPECT_EQ(Menu->Popups, Before + 1);
  EXPECT_EQ(Menu->At, P);
  C->Perform(WM_CONTEXTMENU, WPARAM(C->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(Menu->At, C->ClientToScreen(TPoint{0, 0}));
  // A freed menu leaves the control.
  Menu->Free();
  EXPECT_EQ(C->PopupMenu(), nullptr);
}

namespace {

// A control with a vertical range that records how it is scrolled.
class TScrolled : public TcxControl {
  NV_CLASS(TScrolled, TcxControl)
 public:
  std::vector<std::pair<TScrollCode, Integer>> Scrolls;
  Integer Position = 50;
  void InitScrollBarsParameters() override {
    SetScrollBarInfo(sbVertical, 0, 100, 1, 10, Position, true, true);
    SetScrollBarInfo(sbHorizontal, 0, 0, 1, 10, 0, true, true);
  }
  void Scroll(TScrollBarKind, TScrollCode ACode, Integer& APos) override {
    Scrolls.push_back({ACode, APos});
    if (ACode == scTrack) Position = APos;
  }
  bool Wheel(Integer ADelta) { return DoMouseWheel({}, ADelta, TPoint{}); }
};

}  // namespace

TEST(cxControlInput, WheelAndPanScrollByTheBars) {
  TOwned<TForm> Form(New<TForm>(Application));
  TScrolled* C = New<TScrolled>(Form.get());
  C->SetBounds(0, 0, 200, 100);
  C->SetParent(Form.get());
  C->HandleNeeded();
  ASSERT_TRUE(C->GetVScrollBarVisible());
  EXPECT_EQ(C->GetMouseWheelScrollingKind(), mwskVertical);
  UINT Lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  // Three deltas of 40 make one notch: the lines of one notch, upwards.
  EXPECT_TRUE(C->Wheel(40));
  EXPECT_TRUE(C->Wheel(40));
  EXPECT_TRUE(C->Scrolls.empty());
  EXPECT_TRUE(C->Wheel(40));
  ASSERT_EQ(C->Scrolls.size(), size_t(Lines));
  EXPECT_EQ(C->Scrolls[0].first, scLineUp);
  // -40 after +80 starts again from -40.
  C->Scrolls.clear();
  C->Wheel(80);
  C->Wheel(-40);
  C->Wheel(-40);
  EXPECT_TRUE(C->Scrolls.empty());
  C->Wheel(-40);
  ASSERT_FALSE(C->Scrolls.empty());
  EXPECT_EQ(C->Scrolls[0].first, scLineDown);
  // Pan: vertical only, by whole steps of at most 30 pixels, the remainder kept.
  EXPECT_TRUE(C->AllowPan(sbVertical));
  EXPECT_FALSE(C->AllowPan(sbHorizontal));
  EXPECT_TRUE(C->IsPanArea(TPoint{10, 10}));
  EXPECT_FALSE(C->IsPanArea(TPoint{195, 10}));  // over the vertical bar's window
  C->Scrolls.clear();
  C->BeginGestureScroll(TPoint{});
  const Integer Scale = std::min(30, C->ClientBounds().Bottom / 10);
  C->GestureScroll(0, Scale - 1);
  EXPECT_TRUE(C->Scrolls.empty());
  C->GestureScroll(0, 2 * Scale);
  ASSERT_EQ(C->Scrolls.size(), 1u);
  EXPECT_EQ(C->Scrolls[0], (std::pair<TScrollCode, Integer>{scTrack, 50 - 2}));
  EXPECT_EQ(C->GestureAccumulatedDelta().Y, Scale - 1);
  // The default gestures: pan and press-and-tap, with the parent passing the rest on.
  EXPECT_TRUE(C->AllowGesture(GID_PAN));
  EXPECT_FALSE(C->AllowGesture(GID_ZOOM));
  EXPECT_FALSE(C->AllowGesture(12345));
  EXPECT_TRUE(C->GetDefaultInteractiveGestureOptions().Contains(igoParentPassthrough));
  EXPECT_EQ(C->GetPanOptions() & GC_PAN, GC_PAN);
}

namespace {

// Scrolled into view by its own focusing: moves right as the focus arrives.
class TMovedByFocus : public TcxControl {
  NV_CLASS(TMovedByFocus, TcxControl)
 public:
  bool Follow = true;
  void FocusEnter() override { SetLeft(Left() + 20); }
  bool UpdateMousePositionIfControlMoved() override { return Follow; }
};

}  // namespace

TEST(cxControlInput, PressFollowsAControlMovedByItsFocus) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 200);
  TcxControl* Other = New<TcxControl>(Form.get());
  Other->SetBounds(200, 10, 50, 50);
  Other->SetParent(Form.get());
  Form->Show();
  for (bool Follow : {true, false}) {
    TMovedByFocus* C = New<TMovedByFocus>(Form.get());
    C->Follow = Follow;
    C->SetBounds(10, 10, 100, 100);
    C->SetParent(Form.get());
    Other->SetFocus();
    Pump(10);
    C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
    C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(50, 5));
    ASSERT_TRUE(C->Focused());
    // The press stays on the same screen point.
    EXPECT_EQ(C->MouseDownPos(), (TPoint{Follow ? 30 : 50, 5})) << Follow;
    C->Free();
  }
}

namespace {

// Notes the gesture configuration the window asks for.
class TGestured : public TScrolled {
  NV_CLASS(TGestured, TScrolled)
 public:
  Integer OptionCalls = 0;
  TInteractiveGestures Gestures;
  TInteractiveGestureOptions Options;

 protected:
  void DoGetGestureOptions(TInteractiveGestures& AGestures, TInteractiveGestureOptions& AOptions) override {
    inherited::DoGetGestureOptions(AGestures, AOptions);
    ++OptionCalls;
    Gestures = AGestures;
    Options = AOptions;
  }
};

}  // namespace

TEST(cxControlInput, GesturesGoThroughTheFrameworksGestureCalls) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 200);
  TGestured* C = New<TGestured>(Form.get());
  C->SetBounds(0, 0, 200, 100);
  C->SetParent(Form.get());
  Form->Show();
  Pump(20);
  auto Notify = [&](TPoint AClient) {
    const TPoint S = C->ClientToScreen(AClient);
    GESTURENOTIFYSTRUCT N{};
    N.cbSize = sizeof(N);
    N.hwndTarget = C->Handle();
    N.ptsLocation = POINTS{SHORT(S.X), SHORT(S.Y)};
    SendMessageW(C->Handle(), WM_GESTURENOTIFY, 0, LPARAM(&N));
  };
  // In the content only vertical single-finger pans stay (only that bar shows);
  // over the bar neither does.
  const TInteractiveGestureOptions SingleFinger{igoPanSingleFingerHorizontal, igoPanSingleFingerVertical};
  struct TCase {
    TPoint At;
    TInteractiveGestureOptions Kept;
  };
  for (const TCase& K : {TCase{{10, 10}, {igoPanSingleFingerVertical}}, TCase{{195, 10}, {}}}) {
    C->OptionCalls = 0;
    Notify(K.At);
    ASSERT_EQ(C->OptionCalls, 1);
    EXPECT_TRUE(C->Gestures.Contains(igPan));
    EXPECT_EQ(C->Options * SingleFinger, K.Kept);
    EXPECT_TRUE(C->Options.Contains(igoPanInertia));
  }
  // A pan passed on as CM_GESTURE scrolls by the bar and is answered handled.
  Notify({10, 10});
  const Integer Scale = std::min(30, C->ClientBounds().Bottom / 10);
  TGestureEventInfo E;
  E.GestureID = igiPan;
  E.Flags = {gfBegin};
  E.Location = TPoint{10, 10};
  EXPECT_EQ(C->Perform(CM_GESTURE, 0, LPARAM(&E)), 1);
  E.Flags = {};
  E.Location = TPoint{10, 10 + 2 * Scale};
  C->Perform(CM_GESTURE, 0, LPARAM(&E));
  E.Flags = {gfEnd};
  C->Perform(CM_GESTURE, 0, LPARAM(&E));
  ASSERT_FALSE(C->Scrolls.empty());
  EXPECT_EQ(C->Scrolls[0], (std::pair<TScrollCode, Integer>{scTrack, 50 - 2}));
  // A zoom nobody takes is left to the system.
  E.GestureID = igiZoom;
  E.Flags = {gfBegin};
  EXPECT_EQ(C->Perform(CM_GESTURE, 0, LPARAM(&E)), 0);
}

namespace {
HWND ScrollTarget = nullptr;
Integer ScrollTicks = 0;
}  // namespace

TEST(cxControlInput, MiddleButtonScrollsTowardsTheMouseUntilAClick) {
  nv::test::TForegroundTurn Turn;
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 200);
  TScrolled* C = New<TScrolled>(Form.get());
  C->SetBounds(0, 0, 200, 100);
  C->SetParent(Form.get());
  Form->Show();
  Pump(20);
  ASSERT_TRUE(C->GetVScrollBarVisible());
  const TPoint Anchor{60, 40};
  const TPoint S = C->ClientToScreen(Anchor);
  SetCursorPos(S.X, S.Y);
  Pump(10);
  // The mouse stays 40 pixels below the anchor (moves the system makes up
  // at the anchor are outdone); a click after 800 ms ends the mode.
  ScrollTarget = C->Handle();
  ScrollTicks = 0;
  const UINT_PTR Timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR AId, DWORD) {
    if (++ScrollTicks < 16) {
      PostMessageW(ScrollTarget, WM_MOUSEMOVE, 0, MAKELPARAM(60, 80));
      return;
    }
    KillTimer(nullptr, AId);
    PostMessageW(ScrollTarget, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 80));
  });
  C->Perform(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(Anchor.X, Anchor.Y));
  KillTimer(nullptr, Timer);
  EXPECT_GE(ScrollTicks, 16);
  EXPECT_FALSE(C->IsScrollingContent());
  ASSERT_FALSE(C->Scrolls.empty());
  for (const auto& Step : C->Scrolls) EXPECT_EQ(Step.first, scLineDown);
}
