// Touch gestures: the option maps, the optional user32 functions, the
// control under the finger, pan with over-pan feedback, zoom, rotate and
// parent pass-through. Wine delivers no real gestures, so the helper is fed
// the notifications and steps a gesture would produce.
#include "WinServicesTestSupport.h"
#include "dxTouch.h"

#include "ExtCtrls.h"

#include <gmock/gmock.h>

#include <type_traits>

using namespace wstest;

namespace {

// Besides the known identifiers, 99 checks the fallback: an unknown gesture is reported as
// igPressAndTap.
TEST(dxTouchMaps, GestureAndPanOptionIds) {
  const struct {
    DWORD ID;
    TInteractiveGesture Gesture;
  } Gestures[] = {{GID_ZOOM, igZoom}, {GID_PAN, igPan}, {GID_ROTATE, igRotate},
                  {GID_TWOFINGERTAP, igTwoFingerTap}, {GID_PRESSANDTAP, igPressAndTap}, {99, igPressAndTap}};
  for (const auto& G : Gestures) EXPECT_EQ(GetInteractiveGestureByGestureID(G.ID), G.Gesture) << G.ID;
  EXPECT_EQ(GetInteractiveGestureOptionByPanOptionID(2), igoPanSingleFingerVertical);
  EXPECT_EQ(GetInteractiveGestureOptionByPanOptionID(4), igoPanSingleFingerHorizontal);
  EXPECT_EQ(GetInteractiveGestureOptionByPanOptionID(8), igoPanGutter);
  EXPECT_EQ(GetInteractiveGestureOptionByPanOptionID(1), igoPanInertia);
  // A mask is split into its bits: 18 is 2 + 16, which gives the vertical and the inertia option.
  EXPECT_EQ(GetInteractiveGestureOptionsByPanOptions(2 | 16),
            (TInteractiveGestureOptions{igoPanSingleFingerVertical, igoPanInertia}));
  EXPECT_EQ(GetInteractiveGestureOptionsByPanOptions(dxTouchPanOptions),
            (TInteractiveGestureOptions{igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia,
                                        igoPanGutter}));
  // Parent pass-through has no pan bit, so it adds nothing and only the 4 for horizontal panning
  // remains.
  EXPECT_EQ(GetPanOptionsByInteractiveGestureOptions({igoPanSingleFingerHorizontal, igoParentPassthrough}), 4u);
  // 30 is 2 + 4 + 8 + 16, so a full round trip must keep all four bits.
  EXPECT_EQ(GetPanOptionsByInteractiveGestureOptions(GetInteractiveGestureOptionsByPanOptions(30)), 30u);
}

TEST_F(WinServicesTest, GestureConfigurationSucceedsOrFallsBack) {
  TScopedWindow W;
  // The result starts at 0, so the 1 expected below must have been written by the call.
  TWMGestureNotify Notify{WM_GESTURENOTIFY, 0, 0, nullptr, 0};
  const bool Locked = dxLockGestures(W.Handle, Notify);
  EXPECT_EQ(Notify.Result, 1);  // either way
  // Both calls need the same optional system support, so they must succeed or fail together.
  EXPECT_EQ(dxSetGestureConfig(W.Handle, {TdxGestureConfig{GID_PAN, GC_PAN, 0}}), Locked);
  TPoint P{10, 20};
  if (!dxPhysicalToLogicalPoint(W.Handle, P)) {
    EXPECT_EQ(P, (TPoint{10, 20}));  // unconverted without the function
  }
  EXPECT_GT(GetDesktopCurrentDPI(), 0);
}

// ---------------------------------------------------------------------------
// A scrolling client: the content runs from 0 to 100 and reports over-pan
// at its ends.
class TFakeClient : public TObject, public IdxGestureClient, public IdxZoomClient, public IdxRotateClient {
  NV_CLASS(TFakeClient, TObject)
 public:
  // Borrowed, and must be set before the first scroll, because GestureScroll reports back to the
  // helper.
  TdxGestureHelper* Helper = nullptr;
  Integer Position = 0;
  std::vector<std::pair<Integer, Integer>> Scrolls;
  std::vector<Integer> Zooms;
  std::vector<double> Angles;
  int Begins = 0, Ends = 0;
  bool PanArea = true, PanHorz = false;

  bool AllowGesture(Integer) override { return true; }
  bool AllowPan(TScrollBarKind K) override { return K == sbVertical || PanHorz; }
  void BeginGestureScroll(const TPoint&) override { ++Begins; }
  void EndGestureScroll() override { ++Ends; }
  // The unlimited position goes to CheckOverpan while the limited one is stored. At position 0 a
  // DY of 30 gives New = -30: Position stays 0 and the helper learns of 30 beyond the start. A
  // step with DY 0 reports nothing, so it leaves the over-pan as it is.
  void GestureScroll(Integer DX, Integer DY) override {
    Scrolls.emplace_back(DX, DY);
    const Integer New = Position - DY;  // moving the finger down shows earlier content
    Position = std::clamp(New, 0, 100);
    if (DY) Helper->CheckOverpan(sbVertical, New, 0, 100, DX, DY);
  }
  Integer GetPanOptions() override { return 0; }
  bool IsPanArea(const TPoint&) override { return PanArea; }
  bool NeedPanningFeedback(TScrollBarKind K) override { return K == sbVertical; }
  void Zoom(Integer ADelta, bool& AHandled) override {
    Zooms.push_back(ADelta);
    // Tells the helper that the step was used; the zoom test reads this back through DoGesture.
    AHandled = true;
  }
  void Rotate(double AAngle, bool& AHandled) override {
    Angles.push_back(AAngle);
    AHandled = true;
  }
};

// Ties the helper to one form: window handle and coordinates come from Control, while the client
// is a plain field that a test may set to null. Both pointers are borrowed.
class TFakeOwner : public TObject, public IdxGestureOwner {
  NV_CLASS(TFakeOwner, TObject)
 public:
  TWinControl* Control = nullptr;
  IdxGestureClient* Client = nullptr;
  IdxGestureClient* GetGestureClient(const TPoint&) override { return Client; }
  HWND GetGestureClientHandle() override { return Control->Handle(); }
  bool IsGestureTarget(HWND AWnd) override { return AWnd == Control->Handle(); }
  TPoint ScreenToClient(const TPoint& P) override { return Control->ScreenToClient(P); }
};

class TouchTest : public WinServicesTest {
 protected:
  // The form gets one child with a window of its own and one paint box, which has none and is
  // drawn by the form. The helper comes after the owner it is built on, and the client is given
  // the helper last.
  void SetUp() override {
    WinServicesTest::SetUp();
    Form = New<TForm>(Application);
    Form->SetBounds(100, 100, 300, 200);
    Child = New<TWinControl>(Form);
    Child->SetParent(Form);
    Child->SetBounds(10, 10, 50, 50);
    Box = New<TPaintBox>(Form);
    Box->SetParent(Form);
    Box->SetBounds(100, 10, 50, 50);
    Form->Show();
    Owner = New<TFakeOwner>();
    Owner->Control = Form;
    Client = New<TFakeClient>();
    Owner->Client = Client;
    Helper = New<TdxGestureHelper>(Owner);
    Client->Helper = Helper;
  }
  void TearDown() override {
    // The helper goes first because it works through the owner and the client. Child and Box
    // belong to the form and are freed with it.
    FreeAndNil(Helper);
    FreeAndNil(Client);
    FreeAndNil(Owner);
    FreeObj(Form);
    WinServicesTest::TearDown();
  }

  // What the system sends first: the notification with the screen point,
  // which passes the call-window-procedure hook on its way.
  void Notify(const TPoint& AScreen) {
    // The structure stores the point as two 16-bit values in screen coordinates, hence the casts.
    GESTURENOTIFYSTRUCT N{sizeof(N), 0, Form->Handle(), {SHORT(AScreen.X), SHORT(AScreen.Y)}, 0};
    SendMessageW(Form->Handle(), WM_GESTURENOTIFY, 0, LPARAM(&N));
    // The same structure is then given to the helper by hand, as the form's own message handling
    // is not part of this test.
    TMessage M{WM_GESTURENOTIFY, 0, LPARAM(&N), 0};
    EXPECT_FALSE(Helper->HandleMessage(M));  // goes on to the normal handling
  }

  TForm* Form = nullptr;
  TWinControl* Child = nullptr;
  TPaintBox* Box = nullptr;
  TFakeOwner* Owner = nullptr;
  TFakeClient* Client = nullptr;
  TdxGestureHelper* Helper = nullptr;
};

TEST_F(TouchTest, NotificationFindsTheControlUnderTheFinger) {
  const TPoint Origin = Form->ClientToScreen(TPoint{0, 0});
  // Box covers 100 to 150 across and 10 to 60 down, so the client point (110, 20) lies inside it.
  Notify(TPoint{Origin.X + 110, Origin.Y + 20});
  EXPECT_EQ(Helper->GetTouchStartPoint(), (TPoint{110, 20}));
  EXPECT_EQ(Helper->NotifyTouchControl(), Box);
  // The point (20, 20) lies in Child, but as that has its own window the answer is the form, not
  // the child.
  Notify(TPoint{Origin.X + 20, Origin.Y + 20});  // a windowed child has its own helper
  EXPECT_EQ(Helper->NotifyTouchControl(), Form);
  Notify(TPoint{Origin.X - 5, Origin.Y + 10});  // outside the client area
  EXPECT_EQ(Helper->NotifyTouchControl(), nullptr);

  // Box has to be the remembered control again before it is freed, or the check below would prove
  // nothing.
  Notify(TPoint{Origin.X + 110, Origin.Y + 20});
  Box->Free();  // a control freed between notification and gesture is forgotten
  EXPECT_EQ(Helper->NotifyTouchControl(), nullptr);
}

TEST_F(TouchTest, FailedGestureReadGoesToTheDefaultProcedure) {
  // The parameter is not a real gesture handle, so reading the gesture fails. The result is preset
  // to 77 to show that it is replaced by the default procedure's answer.
  TMessage M{WM_GESTURE, GID_PAN, LPARAM(0x1234), 77};
  EXPECT_TRUE(Helper->HandleMessage(M));
  EXPECT_EQ(M.Result, DefWindowProcW(Form->Handle(), WM_GESTURE, GID_PAN, LPARAM(0x1234)));
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(TouchTest, PanTakesBackOverpanBeforeScrolling) {
  TInteractiveGestures Gestures{igPan};
  TInteractiveGestureOptions Options{igoPanSingleFingerVertical, igoPanSingleFingerHorizontal};
  // Changes Options in place: the client allows only vertical panning, so the horizontal option is
  // taken out.
  Helper->CheckGestureOptions(Gestures, Options);
  EXPECT_EQ(Options, TInteractiveGestureOptions{igoPanSingleFingerVertical});  // no horizontal panning

  // The first flag starts the gesture and the last one ends it; each step in between is measured
  // from the point before it.
  Helper->Pan(TPoint{50, 50}, true, false, false);
  EXPECT_EQ(Client->Begins, 1);
  EXPECT_TRUE(Helper->IsPanning());
  // From y 50 to 80 is a delta of 30. The content is already at 0, so the client cannot move and
  // the whole 30 becomes over-pan.
  Helper->Pan(TPoint{50, 80}, false, false, false);  // down by 30 at the top: all over-pan
  EXPECT_EQ(Helper->OverPan(), (TPoint{0, 30}));
  // The delta of -10 is used up by the over-pan, 30 to 20, so the client still gets a scroll call,
  // but with 0.
  Helper->Pan(TPoint{50, 70}, false, false, false);  // back by 10: the window comes back, no scrolling
  EXPECT_EQ(Helper->OverPan(), (TPoint{0, 20}));
  // The delta is 30 - 70 = -40. The remaining 20 of over-pan takes half of it, and the client
  // scrolls by -20, which moves Position from 0 to 20.
  Helper->Pan(TPoint{50, 30}, false, true, false);   // back by 40: 20 pulls back, 20 scrolls
  EXPECT_EQ(Helper->OverPan(), (TPoint{0, 0}));
  EXPECT_EQ(Client->Position, 20);
  EXPECT_THAT(Client->Scrolls, ::testing::ElementsAre(std::make_pair(0, 30), std::make_pair(0, 0),
                                                      std::make_pair(0, -20)));
  // The delta is 35 - 30 = 5 and no over-pan is left, so all of it is scrolled before the gesture
  // ends and the client is let go.
  Helper->Pan(TPoint{50, 35}, false, false, true);  // the end step: full delta, then the end
  EXPECT_EQ(Client->Scrolls.back(), std::make_pair(0, 5));
  EXPECT_EQ(Client->Ends, 1);
  EXPECT_FALSE(Helper->IsPanning());
  EXPECT_EQ(Helper->GestureClient(), nullptr);
  Helper->Pan(TPoint{1, 1}, false, false, false);  // no gesture running: nothing
  // Four calls came from the four steps after the start; the stray step adds none.
  EXPECT_EQ(Client->Scrolls.size(), 4u);
}

TEST_F(TouchTest, PanOutsideThePanAreaLosesSingleFingerOptions) {
  Client->PanArea = false;
  TInteractiveGestures Gestures{igPan, igZoom};
  TInteractiveGestureOptions Options{igoPanSingleFingerVertical, igoPanSingleFingerHorizontal, igoPanInertia};
  Helper->CheckGestureOptions(Gestures, Options);
  // Only the single-finger options depend on the pan area, so inertia stays.
  EXPECT_EQ(Options, TInteractiveGestureOptions{igoPanInertia});
  Owner->Client = nullptr;  // no client under the finger: nothing pans, nothing breaks
  Options = {igoPanSingleFingerVertical};
  Helper->CheckGestureOptions(Gestures, Options);
  EXPECT_TRUE(Options.Empty());
  // A start and an end without a client must pass quietly; Client still exists here, so its empty
  // scroll list can be checked.
  Helper->Pan(TPoint{1, 1}, true, false, false);
  Helper->Pan(TPoint{1, 9}, false, false, true);
  EXPECT_TRUE(Client->Scrolls.empty());
}

TEST_F(TouchTest, ZoomAndRotateReachTheirClients) {
  TInteractiveGestures Gestures{igZoom};
  TInteractiveGestureOptions Options;
  Helper->CheckGestureOptions(Gestures, Options);
  TGestureEventInfo E;
  E.GestureID = igiZoom;
  bool Handled = false;
  // The client gets the change since the step before: 0 at the start, 130 - 100 = 30, then 120 -
  // 130 = -10.
  for (Integer D : {100, 130, 120}) {
    E.Distance = D;
    E.Flags = D == 100 ? TInteractiveGestureFlags{gfBegin} : D == 120 ? TInteractiveGestureFlags{gfEnd}
                                                                      : TInteractiveGestureFlags{};
    Helper->DoGesture(E, Handled);
    EXPECT_TRUE(Handled);
  }
  EXPECT_THAT(Client->Zooms, ::testing::ElementsAre(0, 30, -10));
  EXPECT_EQ(Helper->GestureClient(), nullptr);

  E = TGestureEventInfo{};
  E.GestureID = igiRotate;
  E.Angle = 0.5;
  // A single step may both begin and end a gesture. The zoom's end let the client go, so it has to
  // be found again within this step.
  E.Flags = {gfBegin, gfEnd};
  Handled = false;
  Helper->DoGesture(E, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_THAT(Client->Angles, ::testing::ElementsAre(0.5));

  E.GestureID = igiTwoFingerTap;  // not one of the helper's: left alone
  Handled = false;
  Helper->DoGesture(E, Handled);
  EXPECT_FALSE(Handled);
}

// A set as the touch manager keeps it: the set itself or its bits.
template <class V, class S>
V TouchValue(S ASet) {
  // The branch not taken is dropped when the template is instantiated, so each form has to compile
  // only for the type it fits.
  if constexpr (std::is_integral_v<V>)
    return V(ASet.Bits());
  else
    return ASet;
}
void SetGestures(TControl* C, TInteractiveGestures S) {
  // decltype reads the getter's return type without calling it, so the value is passed on in the
  // form the touch manager uses.
  C->Touch()->SetInteractiveGestures(TouchValue<decltype(C->Touch()->InteractiveGestures())>(S));
}
void SetGestureOptions(TControl* C, TInteractiveGestureOptions S) {
  C->Touch()->SetInteractiveGestureOptions(TouchValue<decltype(C->Touch()->InteractiveGestureOptions())>(S));
}

// The receiver is found by walking up from a control: one that takes the gesture keeps it, and one
// that does not hands it to its parent if pass-through is set.
TEST_F(TouchTest, GesturesPassThroughToParents) {
  auto* Inner = New<TWinControl>(Form);
  Inner->SetParent(Child);
  SetGestureOptions(Inner, {igoParentPassthrough});
  SetGestures(Inner, {igPan});
  SetGestureOptions(Child, {igoParentPassthrough});
  EXPECT_EQ(TdxGestureHelper::GestureReceiver(Inner, igPan), Inner);   // takes pans itself
  // Inner and Child both lack zoom and both pass it on, so the walk ends at the form, which has no
  // parent.
  EXPECT_EQ(TdxGestureHelper::GestureReceiver(Inner, igZoom), Form);   // zoom goes up two levels
  // Now the walk stops one level earlier, since Child takes zoom itself.
  SetGestures(Child, {igZoom});
  EXPECT_EQ(TdxGestureHelper::GestureReceiver(Inner, igZoom), Child);
  EXPECT_EQ(TdxGestureHelper::GestureReceiver(Form, igZoom), Form);    // no parent: stays
}

// The pan is started and not ended, so the client waits for its closing call. WM_DESTROY must
// deliver it once, while the result false leaves the message to normal handling. Only the message
// is given to the helper; the window itself lives on until TearDown.
TEST_F(TouchTest, DestroyedWindowEndsARunningPan) {
  TInteractiveGestures Gestures{igPan};
  TInteractiveGestureOptions Options;
  Helper->CheckGestureOptions(Gestures, Options);
  Helper->Pan(TPoint{5, 5}, true, false, false);
  TMessage M{WM_DESTROY, 0, 0, 0};
  EXPECT_FALSE(Helper->HandleMessage(M));
  EXPECT_EQ(Client->Ends, 1);
  EXPECT_FALSE(Helper->IsPanning());
}

}  // namespace
