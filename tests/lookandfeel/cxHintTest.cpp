// Hint style controllers taking over the framework's hints, hint windows
// and their animation, and the control hint information.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"

#include "cxHint.h"
#include "dxLookAndFeelModules.h"

#include "Forms.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

using wstest::Pump;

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

}  // namespace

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
  EXPECT_TRUE(Activate(u"first"));
  EXPECT_EQ(AnimateCalls.front(), DWORD(AW_VER_NEGATIVE | AW_SLIDE));
  EXPECT_FALSE(Activate(u"second within 250 ms"));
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
