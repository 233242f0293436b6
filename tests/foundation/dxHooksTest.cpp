// Thread hooks shared by several handlers, with real hooks under Wine.
#include "WinServicesTestSupport.h"
#include "cxClasses.h"
#include "dxHooks.h"

#include <gmock/gmock.h>

using namespace wstest;

namespace {

// Handlers are plain functions: they log into one shared record.
struct THookLog {
  // One letter per handler call, in call order, so a test can check both who ran and in what
  // sequence.
  std::vector<char> Calls;
  LRESULT SetResult = 0;          // what handler B sets
  TdxHookProc ReleaseInA = nullptr;
  TdxHookProc ReleaseInB = nullptr;
  bool RaiseInB = false;
};
// The handlers are bare function pointers and get no context argument, so their switches and their
// record have to be global. SetUp puts it back to its defaults before each test.
THookLog Log;

void HandlerA(Integer, WPARAM, LPARAM, LRESULT&) {
  Log.Calls.push_back('A');
  if (Log.ReleaseInA) dxReleaseHook(Log.ReleaseInA);
}
// The call is logged before anything else happens, so B shows up in the record even when it then
// releases a handler or throws.
void HandlerB(Integer, WPARAM, LPARAM, LRESULT& AResult) {
  Log.Calls.push_back('B');
  // Zero leaves AResult as it came in, so by default B has no say in the answer.
  if (Log.SetResult) AResult = Log.SetResult;
  if (Log.ReleaseInB) dxReleaseHook(Log.ReleaseInB);
  if (Log.RaiseInB) throw EdxException(u"hook handler failed");
}
void HandlerC(Integer, WPARAM, LPARAM, LRESULT&) { Log.Calls.push_back('C'); }

TdxSystemHook* GetMessageHook() { return dxHookController->SystemHooks(htGetMessage); }

// One message through the get-message hook of this thread.
void PassOneMessage() {
  // The message goes to this thread's own queue and the hook runs inside PeekMessageW when it is
  // fetched. WM_NULL is 0, and with both filter bounds 0 PeekMessageW does not filter, so the loop
  // drains the whole queue; another waiting message would add calls to the log.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  MSG Msg;
  while (PeekMessageW(&Msg, nullptr, WM_NULL, WM_NULL, PM_REMOVE)) {
  }
}

class HooksTest : public WinServicesTest {
 protected:
  void SetUp() override {
    WinServicesTest::SetUp();
    Log = THookLog{};
  }
  void TearDown() override {
    // dxHookController outlives a test, so a handler left registered would break the next one,
    // which may expect a null handle at its start. Releasing a handler that is not registered is
    // ignored, so all three can be released whatever the test did.
    for (TdxHookProc P : {&HandlerA, &HandlerB, &HandlerC}) dxReleaseHook(P);
  }
};

TEST_F(HooksTest, OneSystemHookWhileAnyHandlerWantsIt) {
  EXPECT_EQ(GetMessageHook()->Handle(), nullptr);
  dxSetHook(htGetMessage, &HandlerA);
  const HHOOK Installed = GetMessageHook()->Handle();
  ASSERT_NE(Installed, nullptr);
  dxSetHook(htGetMessage, &HandlerB);
  // The same handle shows that B joined the list of the installed hook and no second system hook
  // was made.
  EXPECT_EQ(GetMessageHook()->Handle(), Installed);
  PassOneMessage();
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('B', 'A'));  // last registered first
  dxReleaseHook(&HandlerA);
  EXPECT_EQ(GetMessageHook()->Handle(), Installed);
  dxReleaseHook(&HandlerB);
  EXPECT_EQ(GetMessageHook()->Handle(), nullptr);
  dxReleaseHook(&HandlerB);  // not registered: ignored
  // The first registration is accepted and the duplicate raises. The lambda is in parentheses so
  // that the commas inside it do not split the macro's arguments.
  EXPECT_THROW(([] {
                 dxSetHook(htGetMessage, &HandlerA);
                 dxSetHook(htGetMessage, &HandlerA);
               }()),
               EAssertionFailed);
}

TEST_F(HooksTest, AnyHandlerResultIsTheAnswer) {
  dxSetHook(htGetMessage, &HandlerA);
  dxSetHook(htGetMessage, &HandlerB);
  Log.SetResult = 1;
  MSG Msg{};
  // The procedure is called directly because PeekMessageW would not hand back its result. B runs
  // first and sets 1; A runs after it and leaves the result alone, so the 1 has to survive the
  // later call.
  EXPECT_EQ(GetMessageHook()->ProcessHookProcs(HC_ACTION, PM_NOREMOVE, LPARAM(&Msg)), 1);
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('B', 'A'));
}

TEST_F(HooksTest, HandlersMayReleaseThemselvesOrOthersDuringACall) {
  dxSetHook(htGetMessage, &HandlerA);
  dxSetHook(htGetMessage, &HandlerB);
  dxSetHook(htGetMessage, &HandlerC);
  Log.ReleaseInB = &HandlerB;  // B leaves during the call
  PassOneMessage();
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('C', 'B', 'A'));
  Log.Calls.clear();
  PassOneMessage();
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('C', 'A'));

  dxSetHook(htGetMessage, &HandlerB);  // now called first
  // Registration order is now A, C, B, so the calls would go B, C, A. B removes A before its turn
  // comes.
  Log.ReleaseInB = &HandlerA;          // A, still ahead, is not called any more
  Log.Calls.clear();
  PassOneMessage();
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('B', 'C'));

  Log.ReleaseInB = nullptr;
  // A went during the last pass, so this leaves B as the only handler.
  dxReleaseHook(&HandlerC);
  Log.ReleaseInB = &HandlerB;  // the last handler leaves: the hook goes during its own call
  PassOneMessage();
  EXPECT_EQ(GetMessageHook()->Handle(), nullptr);
}

TEST_F(HooksTest, RaisingHandlerDoesNotStopTheOthers) {
  dxSetHook(htGetMessage, &HandlerA);
  dxSetHook(htGetMessage, &HandlerB);
  Log.RaiseInB = true;
  // The exception must not escape through PeekMessageW: it is caught around B, A still gets its
  // turn, and the message ends up in Exceptions().
  PassOneMessage();
  EXPECT_THAT(Log.Calls, ::testing::ElementsAre('B', 'A'));
  EXPECT_THAT(Exceptions(), ::testing::ElementsAre(u"hook handler failed"));
}

TEST_F(HooksTest, ReleaseRemovesAHandlerFromEveryType) {
  dxSetHook(htMouse, &HandlerC);
  dxSetHook(htGetMessage, &HandlerC);
  dxSetHook(htCBT, &HandlerA);
  dxReleaseHook(&HandlerC);
  EXPECT_FALSE(dxHookController->SystemHooks(htMouse)->HasHookProc(&HandlerC));
  EXPECT_FALSE(GetMessageHook()->HasHookProc(&HandlerC));
  // C was the only mouse handler, so that hook goes as well, while the CBT hook stays for A.
  EXPECT_EQ(dxHookController->SystemHooks(htMouse)->Handle(), nullptr);
  EXPECT_NE(dxHookController->SystemHooks(htCBT)->Handle(), nullptr);

  // Messages sent to a window pass the call-window-procedure hook.
  dxSetHook(htWndProc, &HandlerC);
  TScopedWindow W;
  // Creating the window already sends messages and passes the CBT hook, where A is still
  // registered. The record is cleared so that the C found below comes from SendMessageW.
  Log.Calls.clear();
  SendMessageW(W.Handle, WM_NULL, 0, 0);
  EXPECT_THAT(Log.Calls, ::testing::Contains('C'));
}

TEST_F(HooksTest, HookThatFailedToInstallReleasesQuietly) {
  dxSetHook(htKeyboard, &HandlerA);
  TdxSystemHook* Hook = dxHookController->SystemHooks(htKeyboard);
  // This takes away the system hook only. A stays in the list, which gives the state to test: a
  // registered handler with a null handle.
  Hook->ReleaseSystemHook();  // as if SetWindowsHookExW had failed
  EXPECT_EQ(Hook->Handle(), nullptr);
  EXPECT_NO_THROW(dxReleaseHook(&HandlerA));
  EXPECT_EQ(Hook->HookProcCount(), 0);
}

TEST_F(HooksTest, ControllerFreedWithHandlersUnhooksAndComplains) {
  // A controller of the test's own, so that the shared one is still there for the other tests.
  auto* Controller = New<TdxHookController>();
  Controller->SetHook(htMouse, &HandlerA);
  EXPECT_NE(Controller->SystemHooks(htMouse)->Handle(), nullptr);
  EXPECT_THROW(Controller->Free(), EAssertionFailed);
}

TEST_F(HooksTest, SetAndReleaseCyclesLeaveNoHook) {
  // Both handlers come and go in each round, so the hook is installed and removed a hundred times;
  // a handler left behind in one round would make the next registration raise.
  for (int I = 0; I < 100; ++I) {
    dxSetHook(htMouse, &HandlerA);
    dxSetHook(htMouse, &HandlerB);
    dxReleaseHook(&HandlerB);
    dxReleaseHook(&HandlerA);
  }
  EXPECT_EQ(dxHookController->SystemHooks(htMouse)->Handle(), nullptr);
  EXPECT_EQ(dxHookController->SystemHooks(htMouse)->HookProcCount(), 0);
}

}  // namespace
