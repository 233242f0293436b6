// Window helpers, message windows, the messages controller, the system
// information cache, drag detection and middle-button scrolling, under Wine
// with real windows.
#include "WinServicesTestSupport.h"
#include "cxControlsHelpers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace wstest;

namespace {

// Both numbers lie in the range Windows leaves to applications, from WM_APP up, so no system
// message is mistaken for them.
constexpr Cardinal WM_PROBE = WM_APP + 0x300;
constexpr Cardinal WM_RELEASE_CAPTURE = WM_APP + 0x301;

// Answers WParam + LParam to probe messages and records them; may raise.
class TRecordingWindow : public TcxMessageWindow {
  NV_CLASS(TRecordingWindow, TcxMessageWindow)
 public:
  std::vector<Cardinal> Seen;
  bool Raise = false;

 protected:
  void WndProc(TMessage& Message) override {
    // ReleaseCapture works only for the calling thread's own capture. Handling it as a message
    // lets a test drop the capture from inside a modal loop that is pumping this window's
    // messages.
    if (Message.Msg == WM_RELEASE_CAPTURE) {
      ReleaseCapture();
      return;
    }
    // Anything but the two test messages gets the base class's handling and is not recorded.
    if (Message.Msg != WM_PROBE) return inherited::WndProc(Message);
    // Recorded before the exception, so a message that fails still counts as seen.
    Seen.push_back(Message.Msg);
    if (Raise) throw EdxException(u"probe failed");
    Message.Result = LRESULT(Message.WParam + Message.LParam);
  }
};

// ---------------------------------------------------------------------------
// Message windows
TEST_F(WinServicesTest, MessageWindowDeliversToItsHandler) {
  auto* W = New<TRecordingWindow>();
  const HWND H = W->Handle();
  ASSERT_TRUE(IsWindow(H));
  EXPECT_EQ(SendMessageW(H, WM_PROBE, 2, 3), 5);
  PostMessageW(H, WM_PROBE, 0, 0);
  // Two entries: the message sent directly above and the posted one, which arrives only once
  // messages are pumped.
  EXPECT_TRUE(PumpUntil([&] { return W->Seen.size() == 2; }));
  EXPECT_EQ(SendMessageW(H, WM_GETTEXTLENGTH, 0, 0), 0);  // default handling

  W->Raise = true;
  // The exception must not leave the window procedure. The sender gets 0, and the text reaches
  // Application->OnException, which the test environment collects in Exceptions().
  EXPECT_EQ(SendMessageW(H, WM_PROBE, 2, 3), 0);
  EXPECT_THAT(Exceptions(), ::testing::ElementsAre(u"probe failed"));
  W->Free();
  EXPECT_FALSE(IsWindow(H));
}

TEST_F(WinServicesTest, ModuleInstancesLiveUntilShutdown) {
  TcxMessageWindow* W = cxMessageWindow();
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(cxMessageWindow(), W);
  EXPECT_NE(MouseTrackingTimerList(), nullptr);
  // The handle is kept as a plain value, since W itself is gone once the module has stopped.
  const HWND H = W->Handle();
  {
    // The module runs down here and is started again at the closing brace, even if an expectation
    // in between fails. In between, each accessor returns null instead of a stale pointer.
    TModuleStopped Stopped(cxControlsHelpersModule);
    EXPECT_FALSE(IsWindow(H));
    EXPECT_EQ(cxMessageWindow(), nullptr);
    EXPECT_EQ(dxSystemInfo(), nullptr);
    EXPECT_EQ(dxMessagesController(), nullptr);
    EXPECT_EQ(MouseTrackingTimerList(), nullptr);
  }
  // Only checked for not being null: this is a new instance, and W points to the old one.
  EXPECT_NE(cxMessageWindow(), nullptr);
}

TEST_F(WinServicesTest, MessageWindowsLeaveNoWindowsOrGdiObjects) {
  const long Gdi = GdiObjects();
  std::vector<HWND> Handles;
  for (int I = 0; I < 50; ++I) {
    auto* W = New<TRecordingWindow>();
    Handles.push_back(W->Handle());
    // A message goes through each window so that it has been used before it is freed.
    SendMessageW(W->Handle(), WM_PROBE, 0, 0);
    W->Free();
  }
  for (HWND H : Handles) EXPECT_FALSE(IsWindow(H));
  ExpectNoGdiLeak(Gdi);
}

// ---------------------------------------------------------------------------
// Thread work in a library
TEST_F(WinServicesTest, SystemControllerWakesTheGuiThreadInALibrary) {
  // WakeMainThread is global. It is kept here so that the test can tell whether a controller has
  // replaced it and, at the end, put it back.
  const TNotifyEvent Previous = WakeMainThread;
  TOwned<TcxSystemController> InExe(New<TcxSystemController>());
  EXPECT_TRUE(WakeMainThread == Previous);  // an executable keeps the event
  // The flag is raised only while the controller is constructed, which makes this executable pass
  // for a library without disturbing the code that follows.
  FIsDLL = true;
  auto* C = New<TcxSystemController>();
  FIsDLL = false;
  EXPECT_FALSE(WakeMainThread == Previous);

  std::atomic<bool> Ran = false;
  // Synchronize holds the worker until the GUI thread has run the lambda, so Ran turns true only
  // if this thread was woken and did the work.
  std::thread Worker([&] { TThread::Synchronize(nullptr, [&] { Ran = true; }); });
  // A plain loop: only the controller's message runs the queued work.
  const ULONGLONG End = GetTickCount64() + 5000;
  MSG Msg;
  // The time limit keeps a missing wake-up from hanging the run. The messages are dispatched
  // directly rather than through Application, which could run the queued work by itself and hide
  // the failure.
  while (!Ran && GetTickCount64() < End) {
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Msg);
    Sleep(1);
  }
  EXPECT_TRUE(Ran);
  CheckSynchronize(100);  // let the worker go in any case
  Worker.join();
  // Freeing the controller is what puts the earlier event back, as the next line checks.
  C->Free();
  EXPECT_TRUE(WakeMainThread == Previous);
}

// ---------------------------------------------------------------------------
// System information
class TSettingsListener : public TObject, public IdxSystemInfoListener {
  NV_CLASS(TSettingsListener, TObject)
 public:
  std::vector<Cardinal> Changes;
  bool RemoveSelf = false;
  void Changed(Cardinal AParameter) override {
    Changes.push_back(AParameter);
    if (RemoveSelf) dxSystemInfo()->RemoveListener(this);
  }
};

TEST_F(WinServicesTest, SystemInfoPassesEveryChangeToListeners) {
  TdxSystemInfo* Info = dxSystemInfo();
  ASSERT_NE(Info, nullptr);
  EXPECT_EQ(Info->NonClientMetrics().cbSize, sizeof(NONCLIENTMETRICSW));
  EXPECT_GT(Info->NonClientMetrics().iCaptionHeight, 0);
  ANIMATIONINFO Animation{};
  EXPECT_TRUE(Info->GetParameter(SPI_GETANIMATION, &Animation));
  // The record goes in zeroed and comes back with its size filled in, so callers need not set
  // cbSize first, as SystemParametersInfo itself would demand.
  EXPECT_EQ(Animation.cbSize, sizeof(ANIMATIONINFO));

  TOwned<TSettingsListener> A(New<TSettingsListener>()), B(New<TSettingsListener>());
  A->RemoveSelf = true;
  Info->AddListener(A.get());
  Info->AddListener(B.get());
  EXPECT_EQ(SendMessageW(Info->Handle(), WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0), 0);  // not cached
  SendMessageW(Info->Handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  SendMessageW(Info->Handle(), WM_SETTINGCHANGE, 0, 0);  // no parameter: nobody hears
  // A left during the first change and hears no more. B, added after it, is not skipped in that
  // same round and also gets the second change.
  EXPECT_THAT(A->Changes, ::testing::ElementsAre(SPI_SETDESKWALLPAPER));
  EXPECT_THAT(B->Changes, ::testing::ElementsAre(SPI_SETDESKWALLPAPER, SPI_SETNONCLIENTMETRICS));
  // The listeners belong to this test but the list does not, so B has to leave before it is freed.
  // The second call shows that removing an absent listener does no harm.
  Info->RemoveListener(B.get());
  Info->RemoveListener(B.get());
}

// ---------------------------------------------------------------------------
// Messages controller
TEST_F(WinServicesTest, KillMessagesRemovesFirstOrAll) {
  TOwned<TRecordingWindow> W(New<TRecordingWindow>());
  TdxMessagesController* C = dxMessagesController();
  // WParam numbers the messages 0, 1 and 2, so it can be seen which of them are left.
  for (int I = 0; I < 3; ++I) PostMessageW(W->Handle(), WM_PROBE, I, 0);
  EXPECT_TRUE(C->IsMessageInQueue(W->Handle(), WM_PROBE));
  EXPECT_FALSE(C->IsMessageInQueue(W->Handle(), WM_PROBE + 5));
  EXPECT_TRUE(C->KillMessages(W->Handle(), WM_PROBE));
  MSG Msg;
  ASSERT_TRUE(PeekMessageW(&Msg, W->Handle(), WM_PROBE, WM_PROBE, PM_NOREMOVE));
  EXPECT_EQ(Msg.wParam, 1u);  // only the first went
  // The range takes in WM_PROBE and its neighbours, and the last argument asks for every match, so
  // messages 1 and 2 both go.
  EXPECT_TRUE(C->KillMessages(W->Handle(), WM_PROBE - 1, WM_PROBE + 1, true));
  EXPECT_FALSE(C->IsMessageInQueue(W->Handle(), WM_PROBE));
  // With the queue empty of probes, the result is false: it tells whether something was removed.
  EXPECT_FALSE(C->KillMessages(W->Handle(), WM_PROBE, 0, true));
  Pump(10);
  // Killed messages are dropped, not delivered, so even after pumping the window has seen none.
  EXPECT_TRUE(W->Seen.empty());

  PostQuitMessage(7);  // taken, posted again, and the removal ends
  EXPECT_FALSE(C->KillMessages(nullptr, WM_QUIT, 0, true));
  // Takes the quit message out for good. If it stayed queued, it would end the next message loop
  // in a later test.
  ASSERT_TRUE(PeekMessageW(&Msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(Msg.wParam, 7u);
}

TEST_F(WinServicesTest, BlockedWindowMissesExactlyOneMessage) {
  TOwned<TRecordingWindow> W(New<TRecordingWindow>());
  TdxMessagesController* C = dxMessagesController();
  C->BlockMessage(W->Handle());
  EXPECT_TRUE(C->IsBlockActive());
  // Only one block can be active. The second call must raise, and the first block has to stay in
  // force, which the next message proves.
  try {
    C->BlockMessage(W->Handle());
    ADD_FAILURE() << "a second block";
  } catch (EdxException& E) {
    EXPECT_EQ(E.Message(), u"dxLockMessage fails");
  }
  // The blocked message is answered with 1 instead of 2 + 2 and does not reach the window
  // procedure. That uses up the block, so the same message sent again gives 4.
  EXPECT_EQ(SendMessageW(W->Handle(), WM_PROBE, 2, 2), 1);
  EXPECT_TRUE(W->Seen.empty());
  EXPECT_FALSE(C->IsBlockActive());
  EXPECT_EQ(SendMessageW(W->Handle(), WM_PROBE, 2, 2), 4);

  // Locks are counted: naming WM_CHAR twice needs two unlocks, the second of which comes at the
  // end of the test.
  C->LockMessages({WM_CHAR, WM_CHAR});
  C->UnlockMessages({WM_CHAR});
  EXPECT_TRUE(C->IsMessageLocked(WM_CHAR));  // locked twice, unlocked once
  Cardinal Msg = WM_KEYDOWN;
  // WM_KEYDOWN is not locked, so the variable is left alone and no block is set.
  C->BlockLockedMessage(W->Handle(), Msg);
  EXPECT_EQ(Msg, Cardinal(WM_KEYDOWN));
  EXPECT_FALSE(C->IsBlockActive());
  Msg = WM_CHAR;
  // A locked message is changed to 0 for the caller, and the window is blocked for its next
  // message.
  C->BlockLockedMessage(W->Handle(), Msg);
  EXPECT_EQ(Msg, 0u);
  EXPECT_TRUE(C->IsBlockActive());
  // Spends that block on a harmless message. The controller is shared, and a block left behind
  // would make BlockMessage raise in a later test.
  SendMessageW(W->Handle(), WM_NULL, 0, 0);
  C->UnlockMessages({WM_CHAR});
  EXPECT_FALSE(C->IsMessageLocked(WM_CHAR));
}

TEST_F(WinServicesTest, BlockOnADestroyedWindowEnds) {
  auto* Form = New<TForm>(Application);
  Form->HandleNeeded();
  const HWND H = Form->Handle();
  dxMessagesController()->BlockMessage(H);
  Form->Free();  // the block takes a message of the destruction; the window still goes
  EXPECT_FALSE(IsWindow(H));
  // Neither the window nor the link from its handle to the control may survive, although one
  // message of the destruction was swallowed.
  EXPECT_EQ(FindControl(H), nullptr);
  EXPECT_FALSE(dxMessagesController()->IsBlockActive());
}

// ---------------------------------------------------------------------------
// Styles, rectangles and windows
TEST_F(WinServicesTest, WindowStyles) {
  TScopedWindow W;
  const LONG_PTR Style = GetWindowLongPtrW(W.Handle, GWL_STYLE);
  // The return value is the style before the change, so a caller can put it back later.
  EXPECT_EQ(dxSetWindowStyle(W.Handle, WS_BORDER, soAdd), Style);
  EXPECT_EQ(GetWindowLongPtrW(W.Handle, GWL_STYLE), Style | WS_BORDER);
  dxSetWindowStyle(W.Handle, WS_DISABLED, soSubtract);  // absent: unchanged
  EXPECT_EQ(GetWindowLongPtrW(W.Handle, GWL_STYLE), Style | WS_BORDER);
  dxSetWindowStyle(W.Handle, WS_BORDER, soSubtract);
  EXPECT_EQ(GetWindowLongPtrW(W.Handle, GWL_STYLE), Style);
  // soSet replaces the whole value, where soAdd and soSubtract touch only the given bits.
  // wsiExStyle selects the extended style instead of the normal one.
  dxSetWindowStyle(W.Handle, WS_EX_TOOLWINDOW, soSet, wsiExStyle);
  EXPECT_EQ(GetWindowLongPtrW(W.Handle, GWL_EXSTYLE), LONG_PTR(WS_EX_TOOLWINDOW));

  const auto Original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(W.Handle, GWLP_WNDPROC));
  EXPECT_EQ(dxSetWindowProc(W.Handle, DefWindowProcW), Original);
  // Puts the window's own procedure back. The value returned by the first exchange is the only way
  // a caller has to do this.
  EXPECT_EQ(dxSetWindowProc(W.Handle, Original), reinterpret_cast<WNDPROC>(DefWindowProcW));
}

TEST_F(WinServicesTest, RectanglesAndMapping) {
  // The parent is 200 by 150 at (100, 100) with a border one pixel wide, so its client area is 198
  // by 148 and starts at (101, 101) on the screen.
  TScopedWindow Parent(WS_POPUP | WS_VISIBLE | WS_BORDER);
  TScopedWindow Child(WS_CHILD | WS_VISIBLE, Parent.Handle, RECT{10, 20, 60, 50});
  EXPECT_EQ(cxGetWindowRect(Parent.Handle), (TRect{100, 100, 300, 250}));
  EXPECT_EQ(cxGetWindowBounds(Parent.Handle), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(cxGetClientRect(Parent.Handle), (TRect{0, 0, 198, 148}));
  EXPECT_EQ(cxGetClientOffset(Parent.Handle), (TPoint{1, 1}));
  // Horizontally 100 + 1 for the border + 10 for the child + 1 gives 112, and vertically 100 + 1 +
  // 20 + 2 gives 123.
  EXPECT_EQ(cxClientToScreen(Child.Handle, TPoint{1, 2}), (TPoint{112, 123}));
  // For a handle that is not a window, the helpers answer with an empty rectangle or an empty text
  // instead of raising.
  const HWND Bogus = reinterpret_cast<HWND>(0x7654321);
  EXPECT_EQ(cxGetWindowRect(Bogus), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(cxGetClientRect(Bogus), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(cxGetWindowText(Bogus), u"");
  EXPECT_EQ(cxGetClassName(Bogus), u"");

  EXPECT_EQ(dxMapWindowPoint(Child.Handle, Parent.Handle, TPoint{0, 0}), (TPoint{10, 20}));
  // With false the result counts from the parent's outer corner, so the border adds one pixel each
  // way to (10, 20).
  EXPECT_EQ(dxMapWindowPoint(Child.Handle, Parent.Handle, TPoint{0, 0}, false), (TPoint{11, 21}));
  EXPECT_EQ(dxMapWindowRect(Child.Handle, Parent.Handle, TRect{1, 1, 4, 5}), (TRect{11, 21, 14, 25}));

  // Other test programs share the desktop: move to a corner they leave
  // alone and stay above their windows.
  SetWindowPos(Parent.Handle, HWND_TOPMOST, 760, 560, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  // After the move the child covers 771 to 821 across and 581 to 611 down, that is 760 + 1 + 10
  // and 560 + 1 + 20 plus its size of 50 by 30.
  const TPoint Inside{790, 600};  // inside the child, as (130, 140) was before the move
  EXPECT_EQ(cxWindowFromPoint(Inside), Child.Handle) << UTF8Encode(cxGetClassName(cxWindowFromPoint(Inside)));
  ShowWindow(Child.Handle, SW_HIDE);
  // A hidden window is passed over, so the same point now belongs to the parent.
  EXPECT_EQ(cxWindowFromPoint(Inside), Parent.Handle);

  EXPECT_TRUE(IsChildEx(Parent.Handle, Child.Handle));
  // A window counts as its own child here, unlike with the system's IsChild.
  EXPECT_TRUE(IsChildEx(Parent.Handle, Parent.Handle));
  EXPECT_FALSE(IsChildEx(nullptr, Child.Handle));
  EXPECT_TRUE(IsChildClassWindow(Child.Handle));
  EXPECT_FALSE(IsChildClassWindow(Parent.Handle));
  EXPECT_TRUE(IsWindowEnabledEx(Child.Handle));
  // Disabling the parent leaves the child's own flag as it was. IsWindowEnabledEx also looks at
  // the parents and so sees that the child cannot take input.
  EnableWindow(Parent.Handle, FALSE);
  EXPECT_TRUE(IsWindowEnabled(Child.Handle));
  EXPECT_FALSE(IsWindowEnabledEx(Child.Handle));

  SetWindowTextW(Parent.Handle, std::wstring(2000, L'x').c_str());
  // Longer texts are cut to 1023 characters rather than refused.
  EXPECT_EQ(cxGetWindowText(Parent.Handle).size(), 1023u);
  SetWindowTextW(Parent.Handle, L"Başlık");
  EXPECT_EQ(cxGetWindowText(Parent.Handle), u"Başlık");
  // Compared without regard to case, since the window was created as "STATIC" and the system may
  // report its own spelling.
  EXPECT_EQ(CompareText(cxGetClassName(Parent.Handle), u"Static"), 0);
  EXPECT_EQ(cxStrCharLength(u"ab", 2), 2);
}

TEST_F(WinServicesTest, MakeVisibleOnDesktop) {
  const TRect WA = GetDesktopWorkArea(TPoint{10, 10});
  ASSERT_GT(WA.Right, WA.Left);
  EXPECT_EQ(GetMonitorWorkArea(nullptr), Screen->WorkAreaRect());
  // Wider and taller than the work area, so it cannot fit whatever the position. Its left and top
  // edges are lined up and the rest may stick out.
  TRect Huge{WA.Left - 50, WA.Top + 30, WA.Right + 100, WA.Bottom + 200};
  MakeVisibleOnDesktop(Huge, TPoint{10, 10});
  EXPECT_EQ(Huge.Left, WA.Left);  // the top-left corner wins
  EXPECT_EQ(Huge.Top, WA.Top);
  TRect OffRight{WA.Right - 50, WA.Top + 10, WA.Right + 50, WA.Top + 60};
  MakeVisibleOnDesktop(OffRight, TPoint{10, 10});
  // The rectangle is 100 wide and sticks out by 50, so it moves left by 50 and keeps its size. Its
  // vertical position already fits and stays.
  EXPECT_EQ(OffRight, (TRect{WA.Right - 100, WA.Top + 10, WA.Right, WA.Top + 60}));
}

TEST_F(WinServicesTest, InputState) {
  SetCursorPos(123, 45);
  EXPECT_EQ(GetMouseCursorPos(), (TPoint{123, 45}));
  BYTE Keys[256];
  GetKeyboardState(Keys);
  // The high bit of an entry means that the key is down. SetKeyboardState changes only this
  // thread's table, not the real keyboard.
  Keys[VK_CONTROL] = 0x80;
  SetKeyboardState(Keys);
  EXPECT_TRUE(IsCtrlPressed());
  // Releases the key again, or later tests on this thread would run with Ctrl held down.
  Keys[VK_CONTROL] = 0;
  SetKeyboardState(Keys);
  EXPECT_FALSE(IsCtrlPressed());
  EXPECT_EQ(GetDblClickInterval(), GetDoubleClickTime());
  const Integer T = Mouse->DragThreshold();
  // The threshold itself is already outside. With 4, for example, the point (13, 7) is still
  // within the area around (10, 10) and (14, 10) is not.
  EXPECT_TRUE(IsPointInDragDetectArea(TPoint{10, 10}, 10 + T - 1, 10 - (T - 1)));
  EXPECT_FALSE(IsPointInDragDetectArea(TPoint{10, 10}, 10 + T, 10));
}

TEST_F(WinServicesTest, ControlsAndForms) {
  TOwned<TForm> Form(New<TForm>(Application));
  auto* Inner = New<TWinControl>(Form.get());
  // Owned by the form but given no parent, so it is freed with the form and yet has nowhere to
  // create a window.
  auto* Orphan = New<TWinControl>(Form.get());
  EXPECT_FALSE(CanAllocateHandle(nullptr));
  EXPECT_FALSE(CanAllocateHandle(Orphan));  // no parent, not a form
  EXPECT_TRUE(CanAllocateHandle(Form.get()));
  Inner->SetParent(Form.get());
  EXPECT_TRUE(CanAllocateHandle(Inner));
  EXPECT_FALSE(IsControlVisible(Inner));
  // No window has been asked for yet, and the helper answers with an empty rectangle.
  EXPECT_EQ(cxGetWindowRect(Inner), (TRect{0, 0, 0, 0}));

  Form->HandleNeeded();
  EXPECT_EQ(cxFindVCLControl(Inner->Handle()), Inner);
  EXPECT_EQ(dxGetParentForm(Inner->Handle()), Form.get());
  // Both Inner and Orphan are of this class, and the one created first is returned. The form is
  // not among its own components, so the search for TForm finds nothing.
  EXPECT_EQ(cxFindComponent(Form.get(), TWinControl::StaticClass()), Inner);
  EXPECT_EQ(cxFindComponent(Form.get(), TForm::StaticClass()), nullptr);
  EXPECT_FALSE(IsMDIChild(Form.get()));
  EXPECT_FALSE(IsMDIChild(nullptr));
  EXPECT_EQ(FormStyle(Form.get()), fsNormal);
  EXPECT_FALSE(cxIsVCLThemesEnabled());
}

// ---------------------------------------------------------------------------
// Drag detection
TEST_F(WinServicesTest, DragDetect) {
  TOwned<TRecordingWindow> W(New<TRecordingWindow>());
  const HWND H = W->Handle();
  const Integer T = Mouse->DragThreshold();
  const TPoint Origin = cxClientToScreen(H, TPoint{0, 0});
  // Posts a move in client coordinates. Word keeps the low 16 bits, so -1 travels as 0xFFFF and
  // has to be read back as a signed number.
  auto Move = [&](Integer X, Integer Y) { PostMessageW(H, WM_MOUSEMOVE, 0, MAKELPARAM(Word(X), Word(Y))); };
  // The starting point is given in screen coordinates, the moves in client ones: this is client
  // point (20, 20).
  const TPoint Down{Origin.X + 20, Origin.Y + 20};

  // The input is queued before each call, because cxDragDetect runs its own message loop and
  // returns only when something decides the outcome. One pixel each way stays within the
  // threshold, so the button's release ends it without a drag.
  Move(21, 19);
  PostMessageW(H, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(cxDragDetect(H, Down), ddNone);
  // The capture taken for the detection must be given back, or the window would go on receiving
  // the mouse.
  EXPECT_NE(GetCapture(), H);

  // One pixel more than the threshold to the right, so the move alone decides for a drag and no
  // button message is needed.
  Move(20 + T + 1, 20);
  EXPECT_EQ(cxDragDetect(H, Down), ddDrag);

  PostMessageW(H, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(cxDragDetect(H, Down), ddCancel);

  // Makes the window drop the capture while the loop is running, as happens when another window
  // takes the mouse. That counts as a cancel.
  PostMessageW(H, WM_RELEASE_CAPTURE, 0, 0);
  EXPECT_EQ(cxDragDetect(H, Down), ddCancel);

  // Left of the window by one pixel is still inside the box.
  Move(-1, 0);
  // Releasing the right button ends the detection as well, not only the left one.
  PostMessageW(H, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(cxDragDetect(H, Origin), ddNone);

  PostQuitMessage(3);  // ends the loop and stays for the outer one
  EXPECT_EQ(cxDragDetect(H, Down), ddCancel);
  MSG Msg;
  // The quit message must still be there with its exit code 3. Taking it out here keeps it from
  // ending a later loop.
  ASSERT_TRUE(PeekMessageW(&Msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(Msg.wParam, 3u);
}

// ---------------------------------------------------------------------------
// Middle-button scrolling
struct TScrollRecorder : public TObject {
  NV_CLASS(TScrollRecorder, TObject)
 public:
  std::vector<TcxDirection> Directions;
  HWND Target = nullptr;
  TPoint Far;
  bool* Scrolling = nullptr;
  bool ScrollingSeen = false;
  void Scroll(TcxDirection ADirection) {
    Directions.push_back(ADirection);
    // Scrolling points to the flag handed to the routine, which has to be true while the mode is
    // on.
    ScrollingSeen = *Scrolling;
    if (ADirection != dirDown) {
      // Real mouse moves may have put the mode back at the anchor.
      SetCursorPos(Far.X, Far.Y);
      // Far is a screen point, but the mouse message carries client coordinates, so the window's
      // origin is taken off.
      const TPoint P = cxClientToScreen(Target, TPoint{0, 0});
      PostMessageW(Target, WM_MOUSEMOVE, 0, MAKELPARAM(Word(Far.X - P.X), Word(Far.Y - P.Y)));
    } else if (std::count(Directions.begin(), Directions.end(), dirDown) == 3) {
      // The click comes at the third step down, which is why the test expects exactly three of
      // them.
      PostMessageW(Target, WM_LBUTTONDOWN, 0, 0);  // a click ends the mode
    }
  }
};

TEST_F(WinServicesTest, MiddleButtonScrollingRunsUntilAClick) {
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(200, 200, 300, 300);
  Form->Show();
  const HWND H = Form->Handle();
  bool Scrolling = false;
  auto Run = [&] {
    SetCursorPos(350, 300);
    TOwned<TScrollRecorder> R(New<TScrollRecorder>());
    R->Target = H;
    // Straight below the starting point (350, 300) by 120 pixels, so the direction to expect is
    // down.
    R->Far = TPoint{350, 420};
    R->Scrolling = &Scrolling;
    const TPoint P = cxClientToScreen(H, TPoint{0, 0});
    // Releasing the middle button before moving keeps the mode on.
    PostMessageW(H, WM_MBUTTONUP, 0, 0);
    PostMessageW(H, WM_MOUSEMOVE, 0, MAKELPARAM(Word(350 - P.X), Word(420 - P.Y)));
    // Returns only when the mode has ended, so the release and the first move are queued before
    // it.
    cxProcessControlScrollingOnMiddleButton(Form.get(), true, true,
                                            TcxScrollContentEvent(R.get(), &TScrollRecorder::Scroll), Scrolling);
    // Afterwards the flag, the capture and the cursor must be back as they were, or the form would
    // stay in the scrolling state.
    EXPECT_FALSE(Scrolling);
    EXPECT_TRUE(R->ScrollingSeen);
    EXPECT_EQ(std::count(R->Directions.begin(), R->Directions.end(), dirDown), 3);
    EXPECT_NE(GetCapture(), H);
    EXPECT_EQ(Screen->Cursor(), crDefault);
  };
  Run();
  const long Gdi = GdiObjects();  // the anchor window's class is warm now
  Run();
  ExpectNoGdiLeak(Gdi);

  Scrolling = true;  // neither direction allowed: nothing happens
  // Scrolling goes in as true, so a call that wrote to the flag before giving up would show. The
  // empty event is never reached.
  cxProcessControlScrollingOnMiddleButton(Form.get(), false, false, TcxScrollContentEvent(), Scrolling);
  EXPECT_TRUE(Scrolling);
}

TEST_F(WinServicesTest, AnchorPicturesAreProgramResources) {
  for (const wchar_t* Name : {L"CX_FULLSCROLLBITMAP", L"CX_VERSCROLLBITMAP", L"CX_HORSCROLLBITMAP"}) {
    HBITMAP B = LoadBitmapW(GetModuleHandleW(nullptr), Name);
    ASSERT_NE(B, nullptr) << "missing resource";
    BITMAP BM{};
    ASSERT_TRUE(GetObjectW(B, sizeof(BM), &BM));
    EXPECT_EQ(BM.bmWidth, 28);
    EXPECT_EQ(BM.bmHeight, 28);
    // LoadBitmapW creates a new GDI object for each call, and the caller has to delete it.
    DeleteObject(B);
  }
}

// ---------------------------------------------------------------------------
// System menu
UINT ItemID(HMENU M, int Pos) { return GetMenuItemID(M, Pos); }

TEST_F(WinServicesTest, SystemMenuTemplatesMayBeMissing) {
  for (TcxSystemMenuType T : {smSystem, smChild, smDialog}) {
    HMENU M = cxLoadSysMenu(T);
    if (!M) continue;  // no templates (as under Wine): callers cope with 0
    // GetMenuState returns -1 for a missing item, so this checks that the loaded menu has a close
    // command.
    EXPECT_NE(GetMenuState(M, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    DestroyMenu(M);
  }
}

TEST_F(WinServicesTest, SystemMenuItemsFollowTheWindow) {
  TScopedWindow W(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU M = CreatePopupMenu();
  // Builds a menu with the system's command numbers by hand, so the test does not depend on the
  // templates: five commands, a separator and Close, seven items in all.
  for (UINT Item : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) AppendMenuW(M, MF_STRING, Item, L"x");
  AppendMenuW(M, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(M, MF_STRING, SC_CLOSE, L"Close");
  auto Grey = [M](UINT Item) { return (GetMenuState(M, Item, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  SetupSystemMenuItems(W.Handle, M);
  EXPECT_FALSE(Grey(SC_SIZE));
  EXPECT_FALSE(Grey(SC_MINIMIZE));
  EXPECT_FALSE(Grey(SC_MAXIMIZE));
  // In its normal state the window has nothing to restore, so only Restore is grey, and Close is
  // the default item.
  EXPECT_TRUE(Grey(SC_RESTORE));
  EXPECT_FALSE(Grey(SC_MOVE));
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(SC_CLOSE));

  ShowWindow(W.Handle, SW_MINIMIZE);
  // The same menu is brought up to date again for the minimised window: Restore becomes available
  // and the default, while sizing and minimising turn grey.
  SetupSystemMenuItems(W.Handle, M);
  EXPECT_TRUE(Grey(SC_SIZE));
  EXPECT_TRUE(Grey(SC_MINIMIZE));
  EXPECT_FALSE(Grey(SC_RESTORE));
  EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(SC_RESTORE));

  cxModifySystemMenu(M, W.Handle, true, {}, wsNormal);  // no system menu icon: untouched
  EXPECT_EQ(GetMenuItemCount(M), 7);
  AppendMenuW(M, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(M, MF_STRING, SC_TASKLIST, L"Switch");
  cxModifySystemMenu(M, W.Handle, true, {biSystemMenu}, wsNormal);
  // Of the nine items only Move and Close are left. The separators go too, so Close follows
  // directly at position 1.
  ASSERT_EQ(GetMenuItemCount(M), 2);
  EXPECT_EQ(ItemID(M, 0), UINT(SC_MOVE));
  EXPECT_EQ(ItemID(M, 1), UINT(SC_CLOSE));
  DestroyMenu(M);
}

TEST_F(WinServicesTest, MoveMenuItemsCopiesEveryItem) {
  HMENU Source = CreatePopupMenu(), Dest = CreatePopupMenu(), Sub = CreatePopupMenu();
  AppendMenuW(Sub, MF_STRING, 9, L"Inner");
  AppendMenuW(Source, MF_STRING, 1, L"&Aç");
  AppendMenuW(Source, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(Source, MF_STRING | MF_CHECKED, 2, L"Çı&kış");
  AppendMenuW(Source, MF_POPUP, UINT_PTR(Sub), L"More");
  AppendMenuW(Dest, MF_STRING, 5, L"Old");
  cxMoveMenuItems(Source, Dest);
  // Four and not five: the old item of Dest is dropped before the copy.
  ASSERT_EQ(GetMenuItemCount(Dest), 4);
  wchar_t Text[32];
  GetMenuStringW(Dest, 0, Text, 32, MF_BYPOSITION);
  EXPECT_STREQ(Text, L"&Aç");
  GetMenuStringW(Dest, 2, Text, 32, MF_BYPOSITION);
  EXPECT_STREQ(Text, L"Çı&kış");
  EXPECT_EQ(ItemID(Dest, 0), 1u);
  EXPECT_TRUE(GetMenuState(Dest, 2, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(Dest, 1, MF_BYPOSITION) & MF_SEPARATOR);
  // The submenu is not duplicated: both menus hold the same handle for the moment.
  EXPECT_EQ(GetSubMenu(Dest, 3), Sub);
  cxMoveMenuItems(Dest, Dest);  // the same menu: nothing
  EXPECT_EQ(GetMenuItemCount(Dest), 4);
  // DestroyMenu also destroys submenus, so Source has to let go of Sub first. RemoveMenu detaches
  // it without destroying it, and Dest then takes it down once.
  RemoveMenu(Source, 3, MF_BYPOSITION);  // the submenu now belongs to Dest
  DestroyMenu(Source);
  DestroyMenu(Dest);
}

// ---------------------------------------------------------------------------
// Buffered painting
class TBufferedControl : public TCustomControl {
  NV_CLASS(TBufferedControl, TCustomControl)
  NV_MESSAGES(TBufferedControl)
 public:
  std::vector<HWND> PaintWindows;  // the window of each DC painted on

 protected:
  void WMPaint(TWMPaint& Message) {
    // WM_PAINT from the system carries no DC. The control passes it to dxBufferedPaintControl,
    // which sends the message back with the buffer's DC, and only this second round paints.
    if (!Message.DC) return dxBufferedPaintControl(this);
    // WindowFromDC gives null for a memory DC, so a null entry proves that the painting went into
    // a buffer and not straight to the window.
    PaintWindows.push_back(WindowFromDC(Message.DC));
    const RECT R{0, 0, 10, 10};
    FillRect(Message.DC, &R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
};

NV_MESSAGE_MAP(TBufferedControl) { M.On<&TBufferedControl::WMPaint>(WM_PAINT); }

TEST_F(WinServicesTest, BufferedPaintGoesThroughAMemoryDC) {
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 200, 200);
  auto* C = New<TBufferedControl>(Form.get());
  C->SetParent(Form.get());
  C->SetBounds(10, 10, 50, 50);
  Form->Show();
  // UpdateWindow sends WM_PAINT at once for the invalid area, so the painting is done when the
  // call returns and no pumping is needed.
  auto Paint = [C] {
    InvalidateRect(C->Handle(), nullptr, TRUE);
    UpdateWindow(C->Handle());
  };
  Paint();
  const long Gdi = GdiObjects();
  for (int I = 0; I < 5; ++I) Paint();
  // One from the first call and five from the loop: each request paints exactly once, without a
  // second pass on the window's own DC.
  ASSERT_EQ(C->PaintWindows.size(), 6u);
  for (HWND W : C->PaintWindows) EXPECT_EQ(W, nullptr);
  ExpectNoGdiLeak(Gdi);

  dxForceProcessBufferedPaintMessages(C);  // none waiting: returns
  // The message says it draws to memory by repeating the DC in its second parameter. Here both are
  // 8, a mere number that nothing draws on, and setting Unused to 0 breaks the match.
  TWMEraseBkgnd Erase{WM_ERASEBKGND, 0, reinterpret_cast<HDC>(8), 8, 0};
  EXPECT_TRUE(cxIsDrawToMemory(Erase));
  Erase.Unused = 0;
  EXPECT_FALSE(cxIsDrawToMemory(Erase));
  EXPECT_FALSE(dxIsPaintOnGlass(C));
}

// ---------------------------------------------------------------------------
// Glass painting
TEST_F(WinServicesTest, GlassTextAndWindowsLeaveNoGdiObjects) {
  TDibSection Dib(120, 30);
  TOwned<TFont> Font(New<TFont>());
  TScopedWindow W;
  SetWindowTextW(W.Handle, L"Cam");
  // Starts from a white bitmap each time, so Drawn reports only what this round has painted.
  auto Draw = [&] {
    Dib.Clear();
    dxDrawTextOnGlass(Dib.DC, u"Yazı", Font.get(), TRect{0, 0, 120, 30}, clBlack, DT_SINGLELINE, 4, true);
    dxDrawWindowOnGlass(W.Handle, Dib.DC, TRect{0, 0, 60, 30}, false);
  };
  // The first round stays outside the count, so objects created once and kept are not taken for a
  // leak in the twenty rounds that follow.
  Draw();
  EXPECT_TRUE(Dib.Drawn());
  const long Gdi = GdiObjects();
  for (int I = 0; I < 20; ++I) Draw();
  // Left and right are both 5, so there is no width to draw in. The early return must not leave
  // objects behind either, which the final count covers.
  dxDrawTextOnGlass(Dib.DC, u"x", Font.get(), TRect{5, 5, 5, 10}, clBlack, 0, 0, false);  // empty: nothing
  dxDrawWindowOnGlass(W.Handle, Dib.DC, TRect{0, 0, 0, 0}, true);
  ExpectNoGdiLeak(Gdi);
}
}  // namespace
