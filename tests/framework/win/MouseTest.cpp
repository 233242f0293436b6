// Mouse routing: enter and leave, graphic children with capture and clicks,
// double clicks, the wheel, context menus; hints; screen cursors.
#include "FormsTestSupport.h"

using namespace fwtest;

namespace {
// A panel that records the CM_MOUSEENTER/LEAVE it receives and from whom.
class TTrackPanel : public TPanel {
  NV_CLASS(TTrackPanel, TPanel)
  NV_MESSAGES(TTrackPanel)
 public:
  std::vector<std::string> Log;

 protected:
  void CMMouseEnterTrack(TCMMouseEnterLeave& M) {
    // A null Control stands for the panel itself; otherwise it is the child the message began at.
    Log.push_back("enter " + (M.Control ? Narrow(M.Control->Name()) : std::string("self")));
    InheritedMessage<inherited>(M);
  }
  void CMMouseLeaveTrack(TCMMouseEnterLeave& M) {
    Log.push_back("leave " + (M.Control ? Narrow(M.Control->Name()) : std::string("self")));
    InheritedMessage<inherited>(M);
  }
};

NV_MESSAGE_MAP(TTrackPanel) {
  M.On<&TTrackPanel::CMMouseEnterTrack>(CM_MOUSEENTER);
  M.On<&TTrackPanel::CMMouseLeaveTrack>(CM_MOUSELEAVE);
}

// A form whose panel fills (0, 0) to (200, 150) and holds a label at (10, 10), 80 x 20. The label
// has no window, so its mouse input goes to the panel's window in panel coordinates: (20, 15) hits
// the label at its own (10, 5), while (150, 100) hits bare panel.
class MouseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Parks the real cursor outside the form, which spans (20, 20) to (320, 220), so that it adds
    // no mouse messages of its own.
    SetCursorPos(1010, 750);
    F.reset(New<TForm>(Application));
    F->SetBounds(20, 20, 300, 200);
    Panel = New<TTrackPanel>(F.get());
    Panel->SetName(u"Panel");
    Panel->SetParent(F.get());
    Panel->SetBounds(0, 0, 200, 150);
    Label = New<TLabel>(F.get());
    Label->SetName(u"Label");
    Label->SetParent(Panel);
    // Off before the bounds are set, or the label would size itself to its text.
    Label->SetAutoSize(false);
    Label->SetBounds(10, 10, 80, 20);
    // Names must be set by now, as Record copies them into the handlers.
    Record(Panel);
    Record(Label);
    F->Show();
  }
  // Each handler holds its own copy of N, because it runs after this call has returned. The
  // entries land in Events in the order the handlers fire.
  void Record(TControl* C) {
    std::string N = Narrow(C->Name());
    C->OnMouseEnter = TNotifyEvent::Bind([this, N](TObject*) { Events.push_back("OnMouseEnter " + N); });
    C->OnMouseLeave = TNotifyEvent::Bind([this, N](TObject*) { Events.push_back("OnMouseLeave " + N); });
    C->OnClick = TNotifyEvent::Bind([this, N](TObject*) { Events.push_back("OnClick " + N); });
    C->OnDblClick = TNotifyEvent::Bind([this, N](TObject*) { Events.push_back("OnDblClick " + N); });
  }
  // SendMessageW returns after the window has handled the message, so a test can check Events
  // right after the call. X and Y are client coordinates of the panel.
  void Mouse(Cardinal Msg, Integer X, Integer Y, WPARAM Keys = 0) {
    SendMessageW(Panel->Handle(), Msg, Keys, MAKELPARAM(X, Y));
  }
  TOwned<TForm> F;
  TTrackPanel* Panel = nullptr;
  TLabel* Label = nullptr;
  std::vector<std::string> Events;
};
}  // namespace

TEST_F(MouseTest, EnterAndLeaveReachTheControlAndBubbleToItsParents) {
  Mouse(WM_MOUSEMOVE, 150, 100);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnMouseEnter Panel"}));
  Panel->Log.clear();
  Events.clear();
  // Over the graphic child: the panel leaves, the label enters; the parent
  // hears of the label's entry with the label as the origin.
  Mouse(WM_MOUSEMOVE, 20, 15);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnMouseLeave Panel", "OnMouseEnter Label"}));
  EXPECT_EQ(Panel->Log, (std::vector<std::string>{"leave self", "enter Label"}));
  EXPECT_TRUE(Label->MouseInClient());
  Events.clear();
  Mouse(WM_MOUSEMOVE, 150, 100);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnMouseLeave Label", "OnMouseEnter Panel"}));
  EXPECT_FALSE(Label->MouseInClient());
}

TEST_F(MouseTest, GraphicChildrenGetCapturedClicksAndDoubleClicks) {
  std::vector<std::string> Downs;
  Label->OnMouseDown = TMouseEvent::Bind([&](TObject*, TMouseButton B, TShiftState S, Integer X, Integer Y) {
    // An entry is the button number, d for a double click, and the label's own coordinates: (20,
    // 15) less the label's (10, 10) is 10,5.
    Downs.push_back(std::to_string(B) + (S.Contains(ssDouble) ? "d" : "") + " " + std::to_string(X) + "," +
                    std::to_string(Y));
  });
  Mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
  EXPECT_EQ(GetCaptureControl(), Label);
  // Windows captures the mouse for a window, so the panel's window holds the capture and the
  // framework remembers the label.
  EXPECT_EQ(GetCapture(), Panel->Handle());
  // Captured: the release outside the label still goes to it, and is no click.
  Mouse(WM_LBUTTONUP, 150, 100);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(Events, std::vector<std::string>{});
  Mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
  // (21, 16) is still inside the label, which makes this release a click.
  Mouse(WM_LBUTTONUP, 21, 16);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClick Label"}));
  EXPECT_EQ(Downs, (std::vector<std::string>{"0 10,5", "0 10,5"}));
  Events.clear();
  Downs.clear();
  // csDoubleClicks: a double click is a DblClick...
  Mouse(WM_LBUTTONDBLCLK, 20, 15, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 20, 15);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnDblClick Label", "OnClick Label"}));
  EXPECT_EQ(Downs, (std::vector<std::string>{"0d 10,5"}));
  // ...without it, the second press is a plain press.
  Events.clear();
  Downs.clear();
  Label->SetControlStyle(Label->ControlStyle() - csDoubleClicks);
  Mouse(WM_LBUTTONDBLCLK, 20, 15, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 20, 15);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClick Label"}));
  EXPECT_EQ(Downs, (std::vector<std::string>{"0 10,5"}));
  // WM_CANCELMODE releases a capture.
  Mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
  SendMessageW(Panel->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(MouseTest, WheelGoesToTheFocusedControlThenUpItsParents) {
  auto* Edit = New<TEdit>(F.get());
  Edit->SetParent(Panel);
  Edit->SetTop(60);
  Edit->SetFocus();
  // The edit must have the focus before the wheel message is sent, so the test handles messages
  // until it does.
  ASSERT_TRUE(PumpUntil([&] { return Edit->Focused(); }));
  std::vector<std::string> Log;
  Panel->OnMouseWheel = TMouseWheelEvent::Bind([&](TObject*, TShiftState, Integer Delta, TPoint P, bool& Handled) {
    Log.push_back("panel " + std::to_string(Delta) + " " + std::to_string(P.X));
    Handled = true;
  });
  // Leaves Handled as it was, so the wheel goes on to the panel.
  Edit->OnMouseWheelDown = TMouseWheelUpDownEvent::Bind([&](TObject*, TShiftState, TPoint, bool&) { Log.push_back("edit down"); });
  // The high word holds the signed delta, -120 for one notch towards the user. The point is in
  // screen coordinates and reaches the handler unconverted, hence 300 in the log.
  SendMessageW(Edit->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(300, 40));
  EXPECT_EQ(Log, (std::vector<std::string>{"edit down", "panel -120 300"}));
}

TEST_F(MouseTest, ContextMenuMessagesReachDoContextPopupInClientCoordinates) {
  std::vector<std::string> Log;
  Label->OnContextPopup = TContextPopupEvent::Bind([&](TObject*, TPoint P, bool& Handled) {
    Log.push_back("label " + std::to_string(P.X) + "," + std::to_string(P.Y));
    // Stops the message at the label; otherwise the panel would be asked too and add an entry.
    Handled = true;
  });
  Panel->OnContextPopup = TContextPopupEvent::Bind([&](TObject*, TPoint P, bool&) {
    Log.push_back("panel " + std::to_string(P.X) + "," + std::to_string(P.Y));
  });
  TPoint Origin = Panel->ClientOrigin();
  // WM_CONTEXTMENU carries screen coordinates, so the panel's origin is added here and must be
  // taken off again before the handlers run.
  SendMessageW(Panel->Handle(), WM_CONTEXTMENU, WPARAM(Panel->Handle()), MAKELPARAM(Origin.X + 20, Origin.Y + 15));
  SendMessageW(Panel->Handle(), WM_CONTEXTMENU, WPARAM(Panel->Handle()), MAKELPARAM(Origin.X + 150, Origin.Y + 100));
  // From the keyboard: (-1, -1) is passed as such.
  SendMessageW(Panel->Handle(), WM_CONTEXTMENU, WPARAM(Panel->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(Log, (std::vector<std::string>{"label 10,5", "panel 150,100", "panel -1,-1"}));
}

namespace {
class TTestHintWindow : public THintWindow {
  NV_CLASS(TTestHintWindow, THintWindow)
};
}  // namespace

TEST_F(MouseTest, HintsShowTheShortHintThroughCMHintShowAndOnShowHint) {
  auto* B = New<TButton>(F.get());
  B->SetParent(Panel);
  B->SetBounds(100, 100, 75, 25);
  B->SetHint(u"Short|Long text");
  B->SetShowHint(true);
  std::vector<String> Seen;
  Application->OnShowHint = TShowHintEvent::Bind([&](String& S, bool& CanShow, THintInfo& Info) {
    Seen.push_back(S);
    EXPECT_EQ(Info.HintControl, B);
    S += u"!";
    // True for the first two calls, false for the third, which is the refusal checked below.
    CanShow = Seen.size() < 3;
  });
  // The mouse over the button arms the hint; its time comes now.
  SendMessageW(B->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Application->HintControl(), B);
  TPoint P = B->ClientToScreen(Point(5, 5));
  Application->ActivateHint(P);
  ASSERT_NE(Application->HintWindow(), nullptr);
  HWND Hint = Application->HintWindow()->Handle();
  EXPECT_TRUE(IsWindowVisible(Hint));
  EXPECT_EQ(Application->HintWindow()->Caption(), u"Short!");
  EXPECT_TRUE(GetWindowLongW(Hint, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // GetParent gives the owner for pop-up windows only; GetWindow covers a hint window made without
  // that style.
  EXPECT_EQ(GetParent(Hint) ? GetParent(Hint) : GetWindow(Hint, GW_OWNER), Application->Handle());
  // Another hint window class is used as soon as it is set.
  THintWindowClass Saved = HintWindowClass;
  HintWindowClass = ClassOf<TTestHintWindow>();
  Application->ActivateHint(P);
  EXPECT_TRUE(Application->HintWindow()->Is<TTestHintWindow>());
  HintWindowClass = Saved;
  // OnShowHint can refuse; input hides the hint.
  Application->ActivateHint(P);
  EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()));
  EXPECT_EQ(Seen.size(), 3u);
  Application->CancelHint();
  EXPECT_EQ(Application->HintControl(), nullptr);
  // The handler refers to locals of this test, and Application outlives them.
  Application->OnShowHint = nullptr;
}

TEST_F(MouseTest, ScreenCursorsAndTheMouse) {
  // System cursors are shared: loading the same one again gives the same handle, so handles can be
  // compared and need no freeing.
  HCURSOR Arrow = LoadCursorW(nullptr, IDC_ARROW);
  EXPECT_EQ(Screen->Cursors(crDefault), Arrow);
  EXPECT_EQ(Screen->Cursors(2100), Arrow);  // unknown: the arrow
  EXPECT_EQ(Screen->Cursors(crHandPoint), LoadCursorW(nullptr, IDC_HAND));
  HCURSOR Own = LoadCursorW(nullptr, IDC_CROSS);
  Screen->SetCursors(2100, Own);
  EXPECT_EQ(Screen->Cursors(2100), Own);
  Screen->SetCursors(2100, LoadCursorW(nullptr, IDC_IBEAM));
  EXPECT_EQ(Screen->Cursors(2100), LoadCursorW(nullptr, IDC_IBEAM));
  // WM_SETCURSOR: the control's cursor, unless Screen->Cursor overrides it.
  Label->SetCursor(crHandPoint);
  TPoint Over = Label->ClientToScreen(Point(5, 5));
  // WM_SETCURSOR carries no position, so the real cursor has to be over the label for its cursor
  // to be picked.
  SetCursorPos(Over.X, Over.Y);
  SendMessageW(Panel->Handle(), WM_SETCURSOR, WPARAM(Panel->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  Screen->SetCursor(crHourGlass);
  SendMessageW(Panel->Handle(), WM_SETCURSOR, WPARAM(Panel->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  // Screen outlives this test, so the override is lifted again.
  Screen->SetCursor(crDefault);
  // The :: reaches the global Mouse object, which the fixture's Mouse method hides.
  EXPECT_EQ(::Mouse->DragThreshold(), 5);
  EXPECT_TRUE(::Mouse->WheelScrollLines() == -1 || ::Mouse->WheelScrollLines() > 0);
  ::Mouse->SetCursorPos(Point(1010, 750));
  EXPECT_EQ(::Mouse->CursorPos(), Point(1010, 750));
  EXPECT_GE(Screen->MonitorCount(), 1);
  EXPECT_EQ(Screen->PrimaryMonitor()->BoundsRect(), Rect(0, 0, 1024, 768));
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_EQ(Screen->CustomForms(0), F.get());
}

TEST_F(MouseTest, DraggingAControlDropsItOnAnAcceptingTarget) {
  F->SetBounds(800, 560, 200, 180);
  auto* Target = New<TPanel>(F.get());
  Target->SetName(u"Target");
  Target->SetParent(Panel);
  Target->SetBounds(100, 60, 80, 60);
  std::vector<std::string> Log;
  Target->OnDragOver = TDragOverEvent::Bind([&](TObject*, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    // State is 0 on entering, 2 on moving and 1 on leaving; X and Y are relative to the target, so
    // panel point (110, 70) less (100, 60) gives 10,10.
    Log.push_back("over " + std::to_string(State) + " " + std::to_string(X) + "," + std::to_string(Y));
    Accept = Source == Label;
  });
  Target->OnDragDrop = TDragDropEvent::Bind([&](TObject*, TObject* Source, Integer X, Integer Y) {
    Log.push_back("drop " + Narrow(static_cast<TComponent*>(Source)->Name()) + " " + std::to_string(X) + "," +
                  std::to_string(Y));
  });
  Label->OnEndDrag = TEndDragEvent::Bind([&](TObject*, TObject* T, Integer, Integer) {
    // T is null when the drag ended without a drop.
    Log.push_back("end " + (T ? Narrow(static_cast<TComponent*>(T)->Name()) : std::string("none")));
  });
  Label->SetDragMode(dmAutomatic);
  // The drag loop runs inside the press and reads what is queued.
  PostMessageW(Panel->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 70));
  PostMessageW(Panel->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 75));
  PostMessageW(Panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(120, 75));
  // With dmAutomatic this press starts the drag and returns after it has ended, so the moves and
  // the release had to be posted first.
  Mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
  EXPECT_FALSE(Label->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"over 0 10,10", "over 2 20,15", "drop Label 20,15", "end Target"}));
  // Esc cancels: no drop, and the end has no target.
  Log.clear();
  PostMessageW(Panel->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 70));
  PostMessageW(Panel->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  Mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
  // Esc sends a leave at the last position before the end is reported.
  EXPECT_EQ(Log, (std::vector<std::string>{"over 0 10,10", "over 1 10,10", "end none"}));
}
