// Hint style controllers taking over the framework's hints, hint windows
// and their animation, and the control hint information.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"

#include "NvForegroundTurn.h"
#include "cxContainerPopup.h"
#include "cxHint.h"
#include "dxLookAndFeelModules.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

using wstest::Pump;
using wstest::PumpUntil;

namespace {

class TTestHintWindow : public TcxCustomHintWindow {
  NV_CLASS(TTestHintWindow, TcxCustomHintWindow)
};

class TTestHintStyle : public TcxCustomHintStyle {
  NV_CLASS(TTestHintStyle, TcxCustomHintStyle)
 public:
  TcxCustomHintWindowClass GetHintWindowClass() override { return ClassOf<TTestHintWindow>(); }
};

class TTestController : public TcxCustomHintStyleController {
  NV_CLASS(TTestController, TcxCustomHintStyleController)
 public:
  Integer Shown = 0;
  void Count(TObject*, String&, bool&, THintInfo&) { ++Shown; }
};

struct TAppHandler {
  Integer Calls = 0;
  void Handle(String&, bool&, THintInfo&) { ++Calls; }
};

// Registers the test style for a test and restores the application's handler.
struct THintFixture {
  TShowHintEvent SavedHandler = Application->OnShowHint;
  THintWindowClass SavedClass = HintWindowClass;
  TAppHandler App;
  THintFixture() {
    cxRegisteredHintStyles()->Register(TTestHintStyle::StaticClass(), u"Test");
    Application->OnShowHint = TShowHintEvent(&App, &TAppHandler::Handle);
  }
  ~THintFixture() {
    cxRegisteredHintStyles()->Unregister(TTestHintStyle::StaticClass());
    Application->OnShowHint = SavedHandler;
    HintWindowClass = SavedClass;
  }
  void FireApplicationHint() {
    String S = u"hint";
    bool CanShow = true;
    THintInfo Info;
    Application->OnShowHint(S, CanShow, Info);
  }
};

std::vector<DWORD> AnimateCalls;
BOOL WINAPI RecordAnimate(HWND H, DWORD, DWORD Flags) {
  AnimateCalls.push_back(Flags);
  ShowWindow(H, SW_SHOWNOACTIVATE);
  return TRUE;
}

// Counts its activations, so a hint shown again can be told from one left alone.
class TCountingHintWindow : public TcxCustomHintWindow {
  NV_CLASS(TCountingHintWindow, TcxCustomHintWindow)
 public:
  Integer Activations = 0;
  TRect HintArea;
  void ActivateHint(TRect R, const String& AHint) override {
    ++Activations;
    inherited::ActivateHint(R, AHint);
  }
  void SetHintAreaBounds(const TRect& R, bool AUseMousePos) override {
    HintArea = R;
    inherited::SetHintAreaBounds(R, AUseMousePos);
  }
};

class TTestHintHelper : public TcxControlHintHelper {
  NV_CLASS(TTestHintHelper, TcxControlHintHelper)
 public:
  TcxControl* Owner = nullptr;
  Integer HidePause = 5000;
  TcxControl* GetOwnerControl() override { return Owner; }
  THintWindowClass GetHintWindowClass() override { return ClassOf<TCountingHintWindow>(); }
  Integer GetHintHidePause() override { return HidePause; }
  TCountingHintWindow* Window() { return static_cast<TCountingHintWindow*>(HintWindow()); }
  bool Shown() { return HintWindow() && HintWindow()->HandleAllocated() && IsWindowVisible(HintWindow()->Handle()); }
};

// An object hinted over its own rectangle of the control.
class THintable : public TcxIUnknownObject, public IcxHintableObject {
  NV_CLASS(THintable, TcxIUnknownObject)
 public:
  TRect Area;
  bool AtMouse = false;
  bool HidePause = true;
  bool HasHintPoint(const TPoint& P) override { return cxRectPtIn(Area, P); }
  bool IsHintAtMousePos() override { return AtMouse; }
  bool UseHintHidePause() override { return HidePause; }
};

struct TOwnerLink : IcxHintStyleControllerOwner {
  TComponent* Owner = nullptr;
  TComponent* GetHintStyleControllerOwner() override { return Owner; }
};

class THintContainerControl : public TControl, public IcxHintContainer {
  NV_CLASS(THintContainerControl, TControl)
 public:
  IcxHintStyleControllerOwner* Link = nullptr;
  void GetHintStyleControllerOwner(IcxHintStyleControllerOwner*& AOwner) override { AOwner = Link; }
};

// A control on an active form with the mouse resting over it.
struct THintedControl {
  nv::test::TForegroundTurn Turn;
  TShowHintEvent SavedHandler = Application->OnShowHint;
  TOwned<TForm> Form{New<TForm>(Application)};
  TcxControl* C;
  TOwned<TTestHintHelper> H{New<TTestHintHelper>()};
  THintedControl() {
    Application->OnShowHint = TShowHintEvent();
    Form->SetBounds(200, 200, 320, 200);
    C = New<TcxControl>(Form.get());
    C->SetParent(Form.get());
    C->SetBounds(10, 10, 200, 100);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    H->Owner = C;
    MoveTo({60, 52});
    PumpUntil([&] { return Application->Active() && Form->Active(); }, 1000);
  }
  ~THintedControl() {
    H.reset();
    Application->OnShowHint = SavedHandler;
  }
  void MoveTo(const TPoint& AClient) {
    const TPoint P = C->ClientToScreen(AClient);
    SetCursorPos(P.X, P.Y);
    Pump(20);
  }
  void Show(const String& AText, TObject* AObject = nullptr, const TRect& AArea = TRect{0, 0, 100, 60}) {
    H->ShowHint(AArea, TRect{20, 20, 90, 36}, AText, false, AObject);
  }
};

}  // namespace

TEST(cxHint, HelperShowsOverTheTextAndHidesWhenTheMouseLeaves) {
  THintedControl F;
  ASSERT_TRUE(cxCanShowHint(F.C));
  F.Show(u"Over the text");
  ASSERT_TRUE(F.H->Shown());
  TCountingHintWindow* W = F.H->Window();
  EXPECT_EQ(W->Activations, 1);
  EXPECT_EQ(F.H->LastHintText(), u"Over the text");
  // The window sits over the text: its client area starts two pixels
  // before the text's top-left corner, on the screen.
  const TPoint Text = F.C->ClientToScreen(TPoint{20, 20});
  RECT WR;
  GetWindowRect(W->Handle(), &WR);
  POINT Client{0, 0};
  ClientToScreen(W->Handle(), &Client);
  EXPECT_EQ(Client.x, Text.X - 2);
  EXPECT_EQ(Client.y, Text.Y - 2);
  // A window that takes the hint area gets it on the screen.
  EXPECT_EQ(W->HintArea, (TRect{Text.X - 20, Text.Y - 20, Text.X + 80, Text.Y + 40}));
  EXPECT_TRUE(F.H->HintCheckerTimerRunning());
  // The same text again while visible changes nothing.
  F.Show(u"Over the text");
  EXPECT_EQ(W->Activations, 1);
  // Another text is shown in the same window.
  F.Show(u"Another text");
  EXPECT_EQ(W->Activations, 2);
  EXPECT_EQ(F.H->HintWindow(), W);
  // Inside the hint area the hint stays; out of it, mouse tracking cancels it.
  F.MoveTo({80, 55});
  Pump(200);
  EXPECT_TRUE(F.H->Shown());
  F.MoveTo({150, 80});
  EXPECT_TRUE(PumpUntil([&] { return !F.H->Shown(); }, 1500));
  EXPECT_FALSE(F.H->HintCheckerTimerRunning());
  EXPECT_FALSE(IsMouseTracking(F.H.get()));
}

TEST(cxHint, HelperHidesOnItsTimerAndShowsAnObjectAgainOnlyForANewText) {
  THintedControl F;
  TOwned<THintable> Hintable(New<THintable>());
  THintable& Obj = *Hintable;
  Obj.Area = TRect{0, 0, 100, 60};
  F.H->HidePause = 200;
  F.Show(u"Timed", &Obj);
  ASSERT_TRUE(F.H->Shown());
  EXPECT_TRUE(F.H->HintHideTimerRunning());
  EXPECT_EQ(F.H->HintHidePause(), 200);
  // The mouse stays over the object; the hide pause ends the hint.
  EXPECT_TRUE(PumpUntil([&] { return !F.H->Shown(); }, 1500));
  // The same object and text: not shown again while the pause applies...
  F.Show(u"Timed", &Obj);
  EXPECT_FALSE(F.H->Shown());
  // ...a new text makes the object new again: shown at the next call.
  F.Show(u"Changed", &Obj);
  EXPECT_FALSE(F.H->Shown());
  F.Show(u"Changed", &Obj);
  EXPECT_TRUE(F.H->Shown());
  // The object decides where the hint holds: outside its rectangle the
  // tracking ends the hint even inside the area given to ShowHint.
  Obj.Area = TRect{0, 0, 70, 50};
  F.MoveTo({90, 55});
  EXPECT_TRUE(PumpUntil([&] { return !F.H->Shown(); }, 1500));
}

TEST(cxHint, HelperHintGoesOnAMousePressAndStaysAwayWhileAButtonIsDown) {
  THintedControl F;
  F.Show(u"Pressed away");
  ASSERT_TRUE(F.H->Shown());
  F.H->MouseDown();
  EXPECT_FALSE(F.H->Shown());
  INPUT In{};
  In.type = INPUT_MOUSE;
  In.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  SendInput(1, &In, sizeof In);
  TFinally Up([&] {
    In.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &In, sizeof In);
    Pump(50);
  });
  ASSERT_TRUE(PumpUntil([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0; }, 1000));
  EXPECT_FALSE(F.H->CanShowHint());
  F.Show(u"Pressed away");
  EXPECT_FALSE(F.H->Shown());
}

TEST(cxHint, HintContainerLeadsToItsController) {
  THintFixture Fixture;
  TOwned<TComponent> Holder(New<TComponent>(nullptr));
  TTestController* Local = New<TTestController>(Holder.get());
  Local->SetGlobal(false);
  TOwned<TTestController> Global(New<TTestController>(nullptr));
  TOwnerLink Link;
  TOwned<THintContainerControl> Hinted(New<THintContainerControl>(nullptr));
  cxHintController()->SetHintedControl(Hinted.get());
  TFinally Forget([] { cxRemoveHintedControl(); });
  // Without a component behind the interface the global controller serves.
  EXPECT_EQ(cxGetHintStyleController(), Global.get());
  Hinted->Link = &Link;
  EXPECT_EQ(cxGetHintStyleController(), Global.get());
  Link.Owner = Holder.get();
  EXPECT_EQ(cxGetHintStyleController(), Local);
}

TEST(cxHint, ControllersTakeOverAndGiveBackTheFrameworkHints) {
  bool Listed = false;
  for (const TdxModule* M : dxLookAndFeelModules()) Listed |= M == &cxHintModule;
  ASSERT_TRUE(Listed);
  ASSERT_TRUE(cxHintController());
  THintFixture F;
  const THintWindowClass Before = HintWindowClass;
  {
    TOwned<TTestController> A(New<TTestController>(nullptr));
    A->SetHintStyleClassName(u"TTestHintStyle");
    EXPECT_EQ(A->GetHintStyleClassName(), u"TTestHintStyle");
    EXPECT_TRUE(A->HintWindow()->Is<TTestHintWindow>());
    EXPECT_EQ(HintWindowClass.Get(), TTestHintWindow::StaticClass());
    TOwned<TTestController> B(New<TTestController>(nullptr));
    A->OnShowHint = TcxShowHintEvent(A.get(), &TTestController::Count);
    B->OnShowHint = TcxShowHintEvent(B.get(), &TTestController::Count);
    // The last global controller serves; the application's handler runs after.
    F.FireApplicationHint();
    EXPECT_EQ(B->Shown, 1);
    EXPECT_EQ(F.App.Calls, 1);
    // A freed controller leaves the list and is never called again.
    B.reset();
    EXPECT_EQ(cxHintController()->ControllerCount(), 1);
    F.FireApplicationHint();
    EXPECT_EQ(A->Shown, 1);
    EXPECT_EQ(F.App.Calls, 2);
    // Pauses reach the application.
    A->SetHintHidePause(1234);
    EXPECT_EQ(Application->HintHidePause(), 1234);
  }
  EXPECT_EQ(cxHintController()->ControllerCount(), 0);
  EXPECT_EQ(HintWindowClass, Before);
  F.FireApplicationHint();
  EXPECT_EQ(F.App.Calls, 3);
  Application->SetHintHidePause(2500);
}

TEST(cxHint, UnknownStyleClassRaisesAndTheControllerStaysUsable) {
  THintFixture F;
  TOwned<TTestController> C(New<TTestController>(nullptr));
  C->SetHintStyleClassName(u"TTestHintStyle");
  TcxCustomHintStyle* Style = C->HintStyle();
  TcxCustomHintWindow* Window = C->HintWindow();
  try {
    C->SetHintStyleClassName(u"TNoSuchHintStyle");
    FAIL() << "no exception";
  } catch (EClassNotFound& E) {
    EXPECT_EQ(E.Message(), u"Class TNoSuchHintStyle not found");
  }
  EXPECT_EQ(C->HintStyle(), Style);
  EXPECT_EQ(C->HintWindow(), Window);
  EXPECT_EQ(cxHintController()->ControllerCount(), 1);
  C->OnShowHint = TcxShowHintEvent(C.get(), &TTestController::Count);
  F.FireApplicationHint();
  EXPECT_EQ(C->Shown, 1);
  // An empty name drops the style; the base window stays.
  C->SetHintStyleClassName(u"");
  EXPECT_EQ(C->HintStyle(), nullptr);
  EXPECT_TRUE(C->HintWindow()->IsExactly<TcxCustomHintWindow>());
}

TEST(cxHint, AnimationRulesOfTheHintWindow) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  const TAnimateWindowProc SavedProc = AnimateWindowProc;
  BOOL SavedAnimation = FALSE;
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &SavedAnimation, 0);
  AnimateWindowProc = &RecordAnimate;
  TFinally Restore([&] {
    AnimateWindowProc = SavedProc;
    SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<PVOID>(INT_PTR(SavedAnimation)), 0);
  });
  TOwned<TcxCustomHintWindow> W(New<TcxCustomHintWindow>(nullptr));
  W->SetAnimationStyle(cxhaSlideUpward);
  auto Activate = [&](const String& Text) {
    AnimateCalls.clear();
    ShowWindow(W->Handle(), SW_HIDE);
    W->ActivateHint(TRect{100, 100, 200, 120}, Text);
    return !AnimateCalls.empty();
  };
  SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<PVOID>(INT_PTR(FALSE)), 0);
  Sleep(300);
  EXPECT_FALSE(Activate(u"animation off"));  // the system setting wins over the style
  BOOL On = FALSE;
  SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<PVOID>(INT_PTR(TRUE)), 0);
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &On, 0);
  if (!On) GTEST_SKIP() << "the system keeps tooltip animation off";
  Sleep(300);
  const ULONGLONG First = GetTickCount64();
  EXPECT_TRUE(Activate(u"first"));
  EXPECT_EQ(AnimateCalls.front(), DWORD(AW_VER_NEGATIVE | AW_SLIDE));
  // Judged only when the two came within 250 ms by the clock read around
  // them (with a tick of slack): a loaded machine may part them further.
  const bool Second = Activate(u"second within 250 ms");
  if (GetTickCount64() - First < 234) {
    EXPECT_FALSE(Second);
  }
  Sleep(300);
  EXPECT_FALSE(Activate(String(100, u'x')));
  Sleep(300);
  EXPECT_TRUE(Activate(String(99, u'x')));
  W->SetAnimationStyle(cxhaNone);
  Sleep(300);
  EXPECT_FALSE(Activate(u"none"));
  EXPECT_TRUE(IsWindowVisible(W->Handle()));
  // What the user sees of a plain hint window.
  W->SetColor(Application->HintColor());
  W->ActivateHint(W->CalcHintRect(300, u"A hint", nullptr), u"A hint");
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(W->Width(), W->Height(), true));
  B->cxCanvas()->FillRect(B->ClientRect(), clFuchsia);
  W->Perform(WM_PAINT, WPARAM(B->Canvas()->Handle()), 0);
  lfart::SavePng(B.get(), "hint_window.png");
  EXPECT_NE(TColor(GetPixel(B->Canvas()->Handle(), W->Width() / 2, 1)), TColor(clFuchsia));
}

TEST(cxHint, ControlHintInfo) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TShowHintEvent Saved = Application->OnShowHint;
  TFinally Restore([&] { Application->OnShowHint = Saved; });
  TOwned<TForm> Form(New<TForm>(Application));
  Form->SetBounds(100, 100, 300, 200);
  TButton* B = New<TButton>(Form.get());
  B->SetParent(Form.get());
  B->SetBounds(20, 30, 80, 25);
  Form->Show();
  Pump(10);
  THintInfo Info;
  THintWindow* W = nullptr;
  TRect R{10, 10, 50, 30};
  // Without an application handler the hint shows where the caller put it.
  Application->OnShowHint = TShowHintEvent();
  EXPECT_TRUE(cxProcessControlHintInfo(Info, W, B, u"Tip", R, nullptr, 0));
  EXPECT_EQ(R, (TRect{10, 10, 50, 30}));
  EXPECT_EQ(Info.HintControl, B);
  EXPECT_EQ(Info.HideTimeout, Application->HintHidePause());
  EXPECT_EQ(Info.CursorRect, (TRect{0, 0, 80, 25}));
  EXPECT_EQ(W, nullptr);
  // With one, the window is made and the rectangle measured at the position.
  TAppHandler App;
  Application->OnShowHint = TShowHintEvent(&App, &TAppHandler::Handle);
  EXPECT_TRUE(cxProcessControlHintInfo(Info, W, B, u"Tip", R, nullptr, 700));
  EXPECT_EQ(Info.HideTimeout, 700);
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(R.Left, 10);
  EXPECT_EQ(R.Top, 10);
  EXPECT_GT(RectWidth(R), 0);
  FreeAndNil(W);
}

TEST(cxHint, BorderStyleDecidesTheWindowsBorder) {
  // A library hint window draws its own edge unless asked for the system's
  // border; a standard hint keeps the framework's.
  struct TCase {
    TBorderStyle Border;
    bool Standard;
    bool HasBorder;
  };
  for (const TCase& C : {TCase{bsNone, false, false}, TCase{bsSingle, false, true}, TCase{bsNone, true, true}}) {
    TOwned<TcxCustomHintWindow> W(New<TcxCustomHintWindow>(nullptr));
    EXPECT_EQ(W->BorderStyle(), bsNone);
    W->SetBorderStyle(C.Border);
    W->SetStandardHint(C.Standard);
    const LONG_PTR Style = GetWindowLongPtrW(W->Handle(), GWL_STYLE);
    EXPECT_EQ((Style & WS_BORDER) != 0, C.HasBorder) << C.Border << " " << C.Standard;
    EXPECT_NE(GetWindowLongPtrW(W->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  }
}
