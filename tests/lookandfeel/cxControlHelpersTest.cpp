// The controls module's helpers: the application-activation object and the
// default key handler that lets the application window see key presses.
#include "LookAndFeelTestSupport.h"
#include "NvForegroundTurn.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

// The application window, answering the posted key with a chosen value.
struct TAppKeyProbe {
  // Static because a window procedure is a plain function with no instance to reach. Only one
  // probe may live at a time: a second would save Proc itself as Prev, and forwarding would then
  // recurse without end.
  static inline Integer Received = 0;
  static inline LRESULT Answer = 0;
  static inline WNDPROC Prev = nullptr;
  static LRESULT CALLBACK Proc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    if (Msg == DXM_POSTAPPKEYDOWN) {
      ++Received;
      // The posted key stops here, so the count and the chosen answer don't depend on the
      // application's own handling; other messages go on to Prev.
      return Answer;
    }
    return CallWindowProcW(Prev, W, Msg, WP, LP);
  }
  explicit TAppKeyProbe(LRESULT AAnswer) {
    Received = 0;
    Answer = AAnswer;
    Prev = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Application->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~TAppKeyProbe() { SetWindowLongPtrW(Application->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Prev)); }
  // A copy's destructor would put the old procedure back while the first probe still counts on its
  // own.
  TAppKeyProbe(const TAppKeyProbe&) = delete;
  TAppKeyProbe& operator=(const TAppKeyProbe&) = delete;
};

TMessage Msg(UINT AMsg, WPARAM WP = 'A') {
  TMessage M{};
  M.Msg = AMsg;
  M.WParam = WP;
  return M;
}

}  // namespace

TEST(cxControlDefaultHandler, ApplicationSeesKeyDownsOnly) {
  ASSERT_NE(Application->Handle(), nullptr);
  // Running both answers shows that the result for key-downs follows the application's reply: 0
  // gives false, 1 gives true.
  for (LRESULT Answer : {LRESULT(0), LRESULT(1)}) {
    TAppKeyProbe Probe(Answer);
    TMessage KeyDown = Msg(WM_KEYDOWN), SysKeyDown = Msg(WM_SYSKEYDOWN), Char = Msg(WM_CHAR), KeyUp = Msg(WM_KEYUP);
    EXPECT_EQ(TcxControlDefaultHandlerHelper::Process(KeyDown), Answer != 0);
    EXPECT_EQ(TcxControlDefaultHandlerHelper::Process(SysKeyDown), Answer != 0);
    EXPECT_FALSE(TcxControlDefaultHandlerHelper::Process(Char));
    EXPECT_FALSE(TcxControlDefaultHandlerHelper::Process(KeyUp));
    // With an answer of 0, false alone can't tell "refused" from "not asked". The count can: two
    // key-downs arrived, the character and the key-up did not.
    EXPECT_EQ(TAppKeyProbe::Received, 2);
  }
}

TEST(cxControlDefaultHandler, ControlAsksTheApplicationOncePerKey) {
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxControl* C = New<TcxControl>(Form.get());
  C->SetParent(Form.get());
  // The form is never shown, so the window is made explicitly.
  C->HandleNeeded();
  TAppKeyProbe Probe(1);
  C->Perform(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(TAppKeyProbe::Received, 1);
  C->Perform(WM_KEYUP, 'A', 0);
  EXPECT_EQ(TAppKeyProbe::Received, 1);
}

TEST(dxApplicationActivateWindowHelper, KeepsTheListAndForgetsFreedForms) {
  TdxApplicationActivateWindowHelper* H = dxApplicationActivateWindowHelper();
  ASSERT_NE(H, nullptr);  // created by the module's start-up
  TOwned<TForm> A{New<TForm>(Application)};
  TForm* B = New<TForm>(Application);
  H->AddWindow(A.get());
  H->AddWindow(B);
  H->AddWindow(B);  // once only
  EXPECT_EQ(H->Windows().size(), 2u);
  // B is freed while still listed, without RemoveWindow; the helper has to drop it by itself or
  // keep a dangling pointer.
  B->Free();
  ASSERT_EQ(H->Windows().size(), 1u);
  EXPECT_EQ(H->Windows()[0], A.get());
  H->RemoveWindow(A.get());
  EXPECT_TRUE(H->Windows().empty());
}

TEST(dxApplicationActivateWindowHelper, RestacksOnlyWhileAModalFormRuns) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TdxApplicationActivateWindowHelper* H = dxApplicationActivateWindowHelper();
  TOwned<TForm> Listed{New<TForm>(Application)};
  TOwned<TForm> Other{New<TForm>(Application)};
  Listed->Show();
  Other->Show();
  Pump(10);
  H->AddWindow(Listed.get());
  TMessage Activate = Msg(WM_NCACTIVATE, 1), Deactivate = Msg(WM_NCACTIVATE, 0);
  // Differs from the last call below, which expects true, only in that no modal state is set yet.
  EXPECT_FALSE(H->NormalizeTopMostWindows(Activate, Other.get()));  // no modal form
  // Enters the modal state without ShowModal, whose own loop would block the test. ModalFinished
  // must follow, as the state belongs to the whole application.
  Application->ModalStarted();
  EXPECT_FALSE(H->NormalizeTopMostWindows(Deactivate, Other.get()));
  EXPECT_FALSE(H->NormalizeTopMostWindows(Activate, Listed.get()));  // listed after any modal form
  // There may be no focused form, for instance when the activation was not granted; the check is
  // then skipped.
  if (Screen->FocusedForm()) {
    EXPECT_FALSE(H->NormalizeTopMostWindows(Activate, Screen->FocusedForm()));
  }
  TOwned<TForm> Hidden{New<TForm>(Application)};  // neither focused nor listed
  EXPECT_TRUE(H->NormalizeTopMostWindows(Activate, Hidden.get()));
  Application->ModalFinished();
  H->RemoveWindow(Listed.get());
}

// The table is filled from the program's resources at the module's start-up.
TEST(cxControlsCursors, RegisteredAtStartUp) {
  const HCURSOR Arrow = Screen->Cursors(crDefault + 999);  // unknown: the arrow
  const TCursor Library[] = {crDragCopy,   crFullScroll,    crHorScroll,       crVerScroll,   crUpScroll,
                             crRightScroll, crDownScroll,   crLeftScroll,      crcxRemove,    crcxVertSize,
                             crcxHorzSize, crcxDragMulti,   crcxNoDrop,        crcxDrag,      crcxColorPicker,
                             crcxMultiDragCopy, crcxHand,   crcxHandDrag,      crcxHandPoint};
  for (TCursor C : Library) {
    SCOPED_TRACE(C);
    EXPECT_NE(Screen->Cursors(C), nullptr);
    // A non-null handle is not enough, because an unregistered number also yields one: the arrow.
    EXPECT_NE(Screen->Cursors(C), Arrow);
  }
  EXPECT_NE(Screen->Cursors(crDragCopy), Screen->Cursors(crcxDrag));
}
