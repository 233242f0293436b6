/*
 * Exercises the controller that chains message handlers in front of a control's WindowProc or a
 * window's GWLP_WNDPROC, and the module finalization that tears those chains down. THandler logs
 * its tag and forwards through its node, so a test can read the delivery order from a Log that its
 * handlers share. Several tests save the procedure before the first Add and compare it after the
 * last removal. The controller outlives each test, so handlers have to be removed again, and the
 * last test initializes the module once more after finalizing it.
 */
#include "LookAndFeelTestSupport.h"

#include "cxControls.h"
#include "cxControlsHelpers.h"

#include "ExtCtrls.h"

#include <gtest/gtest.h>

using wstest::TScopedWindow;

namespace {

constexpr Cardinal WM_TEST = WM_USER + 77;

// A handler that logs its tag and passes the message on through its node.
struct THandler {
  THandler(std::vector<String>* ALog, const String& ATag) : Log(ALog), Tag(ATag) {}
  std::vector<String>* Log;
  String Tag;
  TcxWindowProcLinkedObject* Node = nullptr;
  std::function<void(TMessage&)> Before;
  // The lambda keeps this, so a THandler must stay alive at the same address for as long as it is
  // attached. Node is read when a message arrives, which lets Method() be bound before Add has
  // returned the node.
  TWndMethod Method() {
    return TWndMethod::Bind([this](TMessage& M) {
      Log->push_back(Tag);
      if (Before) Before(M);
      // Node must not be null here. Remove clears the variable it is given, so a Before that
      // removes its own node has to put the saved pointer back.
      Node->DefaultProc(M);
    });
  }
  void Add(TControl* C) { Node = cxWindowProcController()->Add(C, Method()); }
  void Add(HWND H) { Node = cxWindowProcController()->Add(H, Method()); }
  void Remove() { cxWindowProcController()->Remove(Node); }
};

LONG_PTR WindowProcOf(HWND H) { return GetWindowLongPtrW(H, GWLP_WNDPROC); }

}  // namespace

TEST(WindowProcController, HandlersOfAControlRunNewestFirstDownToItsOwnProcedure) {
  TOwned<TPanel> P(New<TPanel>(nullptr));
  std::vector<String> Log;
  P->WindowProc = TWndMethod::Bind([&](TMessage& M) {
    Log.push_back(u"own");
    M.Result = 7;
  });
  const TWndMethod Own = P->WindowProc;
  // Counted relative to a baseline because the controller is shared. Two handlers on one control
  // share one chain, so the count rises by 1, not 2.
  const Integer Chains = cxWindowProcController()->ChainCount();
  THandler H1{&Log, u"1"}, H2{&Log, u"2"};
  H1.Add(P.get());
  H2.Add(P.get());
  EXPECT_EQ(cxWindowProcController()->ChainCount(), Chains + 1);
  // The 7 set by the innermost procedure has to come back through both handlers.
  EXPECT_EQ(P->Perform(WM_TEST, 0, 0), 7);
  EXPECT_EQ(Log, (std::vector<String>{u"2", u"1", u"own"}));
  // The first out: the second reaches the control's own procedure directly.
  H1.Remove();
  EXPECT_EQ(H1.Node, nullptr);
  Log.clear();
  P->Perform(WM_TEST, 0, 0);
  EXPECT_EQ(Log, (std::vector<String>{u"2", u"own"}));
  H2.Remove();
  EXPECT_TRUE(P->WindowProc == Own);
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(P.get()), nullptr);
  EXPECT_EQ(cxWindowProcController()->ChainCount(), Chains);
}

TEST(WindowProcController, AnUnsetWindowProcIsPutBackUnset) {
  TOwned<TPanel> P(New<TPanel>(nullptr));
  const TWndMethod Saved = P->WindowProc;
  // An empty procedure is a state of its own: the chain must restore exactly that, not a default
  // one.
  P->WindowProc = nullptr;
  TcxWindowProcLinkedObject* N = cxWindowProcController()->Add(P.get(), TWndMethod::Bind([](TMessage&) {}));
  EXPECT_TRUE(bool(P->WindowProc));
  cxWindowProcController()->Remove(N);
  EXPECT_FALSE(bool(P->WindowProc));
  P->WindowProc = Saved;
}

TEST(WindowProcController, APlainWindowGetsItsOwnProcedureBackAfterTheLastRemoval) {
  TScopedWindow W(WS_POPUP);
  SetWindowTextW(W.Handle, L"abc");
  const LONG_PTR Original = WindowProcOf(W.Handle);
  std::vector<String> Log;
  THandler H1{&Log, u"1"}, H2{&Log, u"2"};
  H1.Add(W.Handle);
  H2.Before = [](TMessage& M) {
    if (M.Msg == WM_TEST) M.Result = 42;
  };
  H2.Add(W.Handle);
  EXPECT_NE(WindowProcOf(W.Handle), Original);
  // The handlers set no result for this message, so 3, the length of "abc", can only come from the
  // window's original procedure at the end of the chain.
  EXPECT_EQ(SendMessageW(W.Handle, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(Log, (std::vector<String>{u"2", u"1"}));
  H2.Remove();
  // One handler is still attached, so the window stays subclassed until H1 goes too.
  EXPECT_NE(WindowProcOf(W.Handle), Original);
  H1.Remove();
  EXPECT_EQ(WindowProcOf(W.Handle), Original);
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(W.Handle), nullptr);
  EXPECT_EQ(SendMessageW(W.Handle, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST(WindowProcController, AControlAndItsWindowHandleGetSeparateChains) {
  TScopedWindow Parent(WS_POPUP);
  TOwned<TPanel> P(New<TPanel>(nullptr));
  // Parents the panel to a bare window, which lets it have a handle without a parent control.
  P->SetParentWindow(Parent.Handle);
  HWND H = P->Handle();
  std::vector<String> Log;
  THandler OnControl{&Log, u"control"}, OnHandle{&Log, u"handle"};
  OnControl.Add(P.get());
  OnHandle.Add(H);
  auto* ControlChain = cxWindowProcController()->GetControlWindowProcObjects(P.get());
  auto* HandleChain = cxWindowProcController()->GetControlWindowProcObjects(H);
  ASSERT_NE(ControlChain, nullptr);
  ASSERT_NE(HandleChain, nullptr);
  EXPECT_NE(ControlChain, HandleChain);
  SendMessageW(H, WM_TEST, 0, 0);
  // The handle's chain sits on the window procedure itself, so it sees a sent message before the
  // control's WindowProc does. Perform would enter at the control instead.
  EXPECT_EQ(Log, (std::vector<String>{u"handle", u"control"}));
  OnHandle.Remove();
  OnControl.Remove();
  P->SetParentWindow(nullptr);
}

TEST(WindowProcController, NothingToAddOrRemove) {
  auto Ignore = TWndMethod::Bind([](TMessage&) {});
  // The casts pick the overload: a bare nullptr would fit both the control and the handle version.
  EXPECT_EQ(cxWindowProcController()->Add(static_cast<TControl*>(nullptr), Ignore), nullptr);
  EXPECT_EQ(cxWindowProcController()->Add(HWND(nullptr), Ignore), nullptr);
  TcxWindowProcLinkedObject* Nil = nullptr;
  cxWindowProcController()->Remove(Nil);
  EXPECT_EQ(Nil, nullptr);
  // A node whose chain does not exist: nothing changes, the variable stays.
  TOwned<TPanel> P(New<TPanel>(nullptr));
  // Built directly rather than through Add, so it belongs to no chain. Remove leaves it alone, and
  // the test has to free it.
  TcxWindowProcLinkedObject* Stray = New<TcxWindowProcLinkedObject>(P.get());
  TcxWindowProcLinkedObject* Var = Stray;
  cxWindowProcController()->Remove(Var);
  EXPECT_EQ(Var, Stray);
  Stray->Free();
}

TEST(WindowProcController, HandlersMayRemoveThemselvesAndOthersWhileAMessagePasses) {
  TOwned<TPanel> P(New<TPanel>(nullptr));
  std::vector<String> Log;
  P->WindowProc = TWndMethod::Bind([&](TMessage&) { Log.push_back(u"own"); });
  const TWndMethod Own = P->WindowProc;
  THandler H1{&Log, u"1"}, H2{&Log, u"2"}, H3{&Log, u"3"};
  H1.Add(P.get());
  H2.Add(P.get());
  H3.Add(P.get());
  // The newest removes itself and the oldest, then passes the message on.
  H3.Before = [&](TMessage&) {
    // Saved because Remove nulls H3.Node, while the handler still calls Node->DefaultProc once
    // Before returns.
    TcxWindowProcLinkedObject* Self = H3.Node;
    cxWindowProcController()->Remove(H1.Node);
    cxWindowProcController()->Remove(H3.Node);
    H3.Node = Self;  // still alive until the message has passed
  };
  P->Perform(WM_TEST, 0, 0);
  // H1 was removed before the message reached it, so "1" is missing. H3 had logged its tag before
  // removing itself, so "3" is still there.
  EXPECT_EQ(Log, (std::vector<String>{u"3", u"2", u"own"}));
  H3.Before = nullptr;
  Log.clear();
  P->Perform(WM_TEST, 0, 0);
  EXPECT_EQ(Log, (std::vector<String>{u"2", u"own"}));
  // The last handler removing itself: the control's procedure is back once
  // the message has passed.
  H2.Before = [&](TMessage&) {
    TcxWindowProcLinkedObject* Self = H2.Node;
    cxWindowProcController()->Remove(H2.Node);
    // The chain has to survive its last removal while a message is inside it. It is gone only
    // after Perform returns, as the checks below show.
    EXPECT_NE(cxWindowProcController()->GetControlWindowProcObjects(P.get()), nullptr);
    H2.Node = Self;
  };
  Log.clear();
  P->Perform(WM_TEST, 0, 0);
  EXPECT_EQ(Log, (std::vector<String>{u"2", u"own"}));
  EXPECT_TRUE(P->WindowProc == Own);
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(P.get()), nullptr);
}

TEST(WindowProcController, AWindowsLastHandlerRemovingItselfInsideAMessage) {
  TScopedWindow W(WS_POPUP);
  const LONG_PTR Original = WindowProcOf(W.Handle);
  std::vector<String> Log;
  THandler H{&Log, u"h"};
  // The same self-removal as for a control, but here the deferred cleanup must also put
  // GWLP_WNDPROC back by the time SendMessageW returns.
  H.Before = [&](TMessage&) {
    TcxWindowProcLinkedObject* Self = H.Node;
    cxWindowProcController()->Remove(H.Node);
    H.Node = Self;
  };
  H.Add(W.Handle);
  SendMessageW(W.Handle, WM_TEST, 0, 0);
  EXPECT_EQ(WindowProcOf(W.Handle), Original);
  EXPECT_EQ(cxWindowProcController()->GetControlWindowProcObjects(W.Handle), nullptr);
}

TEST(WindowProcController, ManyAddRemoveCyclesReuseTheWindowProcedures) {
  TScopedWindow W(WS_POPUP);
  TOwned<TPanel> P(New<TPanel>(nullptr));
  const LONG_PTR Original = WindowProcOf(W.Handle);
  auto Ignore = TWndMethod::Bind([](TMessage&) {});
  // Both chains exist together in each round before either is removed. No message is sent on
  // purpose, so the handler that swallows everything does no harm.
  for (int I = 0; I < 2000; ++I) {
    TcxWindowProcLinkedObject* A = cxWindowProcController()->Add(W.Handle, Ignore);
    TcxWindowProcLinkedObject* B = cxWindowProcController()->Add(P.get(), Ignore);
    ASSERT_NE(A, nullptr);
    cxWindowProcController()->Remove(A);
    cxWindowProcController()->Remove(B);
  }
  EXPECT_EQ(WindowProcOf(W.Handle), Original);
}

namespace {
// Reports its own destruction through a flag. Freed must point to a live bool before the timer is
// destroyed, because Destroy writes through it without a check.
class TTestTimer : public TcxTimer {
  NV_CLASS(TTestTimer, TcxTimer)
 public:
  bool* Freed = nullptr;
  void Destroy() override {
    *Freed = true;
    inherited::Destroy();
  }
};
}  // namespace

TEST(ControlsModule, StopFreesTheTrackingTimersLeftAndTheChainsQuietly) {
  bool Freed = false;
  TTestTimer* Timer = New<TTestTimer>(nullptr);
  Timer->Freed = &Freed;
  // The test never frees the timer itself: finalization has to free what is still in the list.
  MouseTrackingTimerList()->Add(Timer);
  TScopedWindow W(WS_POPUP);
  const LONG_PTR Original = WindowProcOf(W.Handle);
  // The returned node is dropped deliberately, leaving a chain that only finalization can undo.
  cxWindowProcController()->Add(W.Handle, TWndMethod::Bind([](TMessage&) {}));
  EXPECT_NO_THROW(cxControlsModule.Finalization());
  EXPECT_TRUE(Freed);
  EXPECT_EQ(MouseTrackingTimerList()->Count(), 0);
  EXPECT_EQ(WindowProcOf(W.Handle), Original);
  EXPECT_EQ(cxWindowProcController(), nullptr);
  cxControlsModule.Finalization();  // runs once
  // Brings the controller back for tests that run later in the same process.
  cxControlsModule.Initialization();
  EXPECT_NE(cxWindowProcController(), nullptr);
}
