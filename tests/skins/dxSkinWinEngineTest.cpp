// The skin controller component and the window skinning engine under Wine:
// the controllers' answers and refresh moments, the controller read from a
// form description, the class choice, the hook's messages, dependants and
// the flat-scroll-bar entry points.
#include "SkinWindowTestSupport.h"
#include "dxSkinForms.h"
#include "dxSkinsModules.h"

using swtest::AddControl;
using swtest::ControllerOf;
using swtest::TScopedChoice;

namespace {

class SkinWindowEngineTest : public wstest::WinServicesTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(wstest::Exceptions().empty());
    ASSERT_NE(dxSkinControllersList, nullptr);
    EXPECT_EQ(dxSkinControllersList->Count(), 0);
  }
};

// Counts how often it recomputes; its master is the controller of its
// parent window, so chains deeper than a form and its controls can be built.
class TCountingController : public TdxSkinWinController {
  NV_CLASS(TCountingController, TdxSkinWinController)
 public:
  Integer Refreshes = 0;
  void RefreshController() override {
    ++Refreshes;
    inherited::RefreshController();
  }
  TdxSkinWinController* FindMasterController() override {
    return SkinnedControlsControllers->GetControllerByHandle(GetParent(Handle()));
  }
};

// A framework control that records the private messages it receives and may
// answer that it skins itself.
class TProbe : public TCustomControl {
  NV_CLASS(TProbe, TCustomControl)
 public:
  bool OwnEngine = false;
  std::vector<UINT> Private;
  void WndProc(TMessage& Message) override {
    if (Message.Msg >= DXM_SKINS_POSTREDRAW && Message.Msg <= DXM_SKINS_SETISSKINNED) {
      Private.push_back(Message.Msg);
      if (Message.Msg == DXM_SKINS_HASOWNSKINENGINE) {
        Message.Result = OwnEngine;
        return;
      }
    }
    inherited::WndProc(Message);
  }
};

class TPanelDescendant : public TPanel {
  NV_CLASS(TPanelDescendant, TPanel)
};

class TRefusingControl : public TCustomControl, public IdxSkinSupport2 {
  NV_CLASS(TRefusingControl, TCustomControl)
 public:
  bool Skinnable = false;
  bool IsSkinnable() override { return Skinnable; }
};

TdxSkinWinControllerClass CountingChoice(HWND AHandle) {
  TWinControl* C = FindControl(AHandle);
  if (C && (C->Is<TProbe>() || C->Is<TCustomForm>())) return ClassOf<TCountingController>();
  return nullptr;
}

TCountingController* CountingOf(TWinControl* AControl) {
  return dynamic_cast<TCountingController*>(ControllerOf(AControl));
}

TOwned<TForm> NewForm() {
  TOwned<TForm> F(New<TForm>(Application));
  F->SetBounds(60, 60, 320, 200);
  return F;
}

}  // namespace

TEST_F(SkinWindowEngineTest, ControllerReadFromAFormDescriptionSetsTheRoot) {
  {
    TOwned<TComponent> C = swtest::BlackSkinController();
    ASSERT_TRUE(C->Is<TdxSkinController>());
    EXPECT_EQ(RootLookAndFeel()->SkinName(), u"Black");
    EXPECT_FALSE(RootLookAndFeel()->NativeStyle());
    ASSERT_EQ(dxSkinControllersList->Count(), 1);
    EXPECT_EQ(dxSkinControllersList->Items(0), C.get());
    // Written back: the skin name and native style, nothing left at its default.
    const String Text = ComponentToText(C.get());
    EXPECT_NE(Text.find(u"SkinName = 'Black'"), String::npos);
    EXPECT_NE(Text.find(u"NativeStyle = False"), String::npos);
    for (const char16_t* Default : {u"Kind", u"TouchMode", u"UseImageSet", u"UseSkins"})
      EXPECT_EQ(Text.find(Default), String::npos) << UTF8Encode(Default);
    std::vector<String> Names;
    for (const TPropInfo* P : TdxSkinController::StaticClass()->AllProperties()) Names.push_back(P->Name);
    const std::vector<String> Order{u"Kind",        u"NativeStyle", u"SkinName",       u"TouchMode",     u"UseImageSet",
                                    u"UseSkins",    u"OnPopupSysMenu", u"OnSkinControl", u"OnSkinForm"};
    auto First = std::find(Names.begin(), Names.end(), u"Kind");
    ASSERT_GE(Names.end() - First, std::ptrdiff_t(Order.size()));
    EXPECT_EQ(std::vector<String>(First, First + std::ptrdiff_t(Order.size())), Order);
  }
  // The last controller gone, the root is back at its defaults.
  EXPECT_TRUE(RootLookAndFeel()->SkinName().empty());
  TOwned<TdxSkinController> Empty(New<TdxSkinController>(nullptr));
  EXPECT_EQ(ComponentToText(Empty.get()).find(u"SkinName"), String::npos);
}

TEST_F(SkinWindowEngineTest, ControllersAnswerNewestFirst) {
  TOwned<TForm> F = NewForm();
  TPanel* P = AddControl<TPanel>(F.get(), 0, 0, 50, 50);
  // No controller: every control, no form.
  EXPECT_TRUE(dxSkinControllersList->CanSkinControl(P));
  EXPECT_FALSE(dxSkinControllersList->CanSkinControl(nullptr));
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(F.get()), nullptr);

  TOwned<TdxSkinController> Older(New<TdxSkinController>(nullptr)), Newer(New<TdxSkinController>(nullptr));
  std::vector<String> Asked;
  bool OlderAnswer = false, NewerAnswer = false;
  Older->OnSkinControl = TdxSkinControlEvent::Bind([&](TObject*, TWinControl*, bool& Use) {
    Asked.push_back(u"older");
    Use = OlderAnswer;
  });
  Newer->OnSkinControl = TdxSkinControlEvent::Bind([&](TObject*, TWinControl*, bool& Use) {
    Asked.push_back(u"newer");
    Use = NewerAnswer;
  });
  struct TCase {
    bool Newer, Older, Result;
    std::vector<String> Asked;
  };
  for (const TCase& Case : {TCase{true, false, true, {u"newer"}}, TCase{false, true, true, {u"newer", u"older"}},
                            TCase{false, false, false, {u"newer", u"older"}}}) {
    Asked.clear();
    NewerAnswer = Case.Newer;
    OlderAnswer = Case.Older;
    EXPECT_EQ(dxSkinControllersList->CanSkinControl(P), Case.Result);
    EXPECT_EQ(Asked, Case.Asked);
  }
  EXPECT_FALSE(dxSkinControllersList->CanSkinControl(nullptr));

  // Forms: the root decides the start; handlers pass name and flag on.
  Newer->SetNativeStyle(true);
  Newer->SetSkinName(u"Black");
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(F.get()), nullptr);
  Newer->SetNativeStyle(false);
  TdxSkinLookAndFeelPainter* Black = nullptr;
  ASSERT_TRUE(TdxSkinControllersList::GetSkinPainter(u"Black", Black));
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(F.get()), Black);
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(nullptr), nullptr);
  Newer->SetUseSkins(false);
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(F.get()), nullptr);
  std::vector<String> Names;
  Newer->OnSkinForm = TdxSkinFormEvent::Bind([&](TObject*, TCustomForm*, String& Name, bool& Use) {
    Names.push_back(Name);
    Name = u"NoSuchSkin";
    Use = true;
  });
  Older->OnSkinForm = TdxSkinFormEvent::Bind([&](TObject*, TCustomForm*, String& Name, bool&) {
    Names.push_back(Name);
    Name = u"Seven";
  });
  TdxSkinLookAndFeelPainter* Seven = nullptr;
  ASSERT_TRUE(TdxSkinControllersList::GetSkinPainter(u"Seven", Seven));
  EXPECT_EQ(dxSkinControllersList->CanSkinForm(F.get()), Seven);
  EXPECT_EQ(Names, (std::vector<String>{u"Black", u"NoSuchSkin"}));
  Newer->SetUseSkins(true);
  // Only skin painters count.
  TdxSkinLookAndFeelPainter* Found = nullptr;
  EXPECT_FALSE(TdxSkinControllersList::GetSkinPainter(u"NoSuchSkin", Found));
  EXPECT_EQ(Found, nullptr);
  EXPECT_TRUE(cxLookAndFeelPaintersManager->GetPainter(lfsStandard) != nullptr);
  EXPECT_FALSE(TdxSkinControllersList::GetSkinPainter(cxLookAndFeelPaintersManager->GetPainter(lfsStandard)->LookAndFeelName(), Found));
}

TEST_F(SkinWindowEngineTest, EveryMomentRefreshesTheSkinnedWindows) {
  TScopedChoice Choice(&CountingChoice);
  TOwned<TForm> F = NewForm();
  TProbe* P = AddControl<TProbe>(F.get(), 0, 0, 40, 40);
  P->HandleNeeded();
  TCountingController* C = CountingOf(P);
  ASSERT_NE(C, nullptr);
  auto Refreshes = [&](auto AStep) {
    const Integer Before = C->Refreshes;
    AStep();
    return C->Refreshes - Before;
  };
  TOwned<TdxSkinController> Read;
  EXPECT_EQ(Refreshes([&] { Read.reset(New<TdxSkinController>(nullptr)); }), 1);
  auto* S = Read.get();
  EXPECT_EQ(Refreshes([&] { S->Loaded(); }), 1);
  EXPECT_GE(Refreshes([&] { RootLookAndFeel()->SetSkinName(u"Seven"); }), 1);
  EXPECT_GE(Refreshes([&] { S->SetUseSkins(false); }), 1);
  EXPECT_EQ(cxUseSkins, false);
  // The image set while skins are off: stored, nothing refreshed.
  EXPECT_EQ(Refreshes([&] { S->SetUseImageSet(imsAlternate); }), 0);
  EXPECT_EQ(dxSkinsUseImageSet, imsAlternate);
  S->SetUseSkins(true);
  EXPECT_GE(Refreshes([&] { S->SetUseImageSet(imsDefault); }), 1);
  // Destruction refreshes while the controller is still listed but no longer asked.
  Integer Asked = 0;
  S->OnSkinControl = TdxSkinControlEvent::Bind([&](TObject*, TWinControl*, bool&) { ++Asked; });
  EXPECT_GE(Refreshes([&] { Read.reset(); }), 1);
  EXPECT_EQ(Asked, 0);
  // The form's skin, as its controller sees it.
  TOwned<TdxSkinController> Own(New<TdxSkinController>(nullptr));
  String Name = u"kept";
  EXPECT_FALSE(Own->GetFormSkin(F.get(), Name));
  EXPECT_EQ(Name, u"kept");
}

TEST_F(SkinWindowEngineTest, ChoiceTakesExactClassesOfThisProcess) {
  TOwned<TForm> F = NewForm();
  TPanel* Panel = AddControl<TPanel>(F.get(), 0, 0, 60, 30);
  TButton* Button = AddControl<TButton>(F.get(), 0, 40, 60, 30);
  TRadioButton* Radio = AddControl<TRadioButton>(F.get(), 0, 80, 60, 20);
  TPanelDescendant* Descendant = AddControl<TPanelDescendant>(F.get(), 70, 0, 60, 30);
  TCheckBox* Check = AddControl<TCheckBox>(F.get(), 70, 40, 60, 20);
  F->HandleNeeded();
  EXPECT_TRUE(ControllerOf(Panel)->IsExactly<TdxSkinPanelController>());
  EXPECT_TRUE(ControllerOf(Button)->IsExactly<TdxSkinButtonController>());
  EXPECT_TRUE(ControllerOf(Radio)->IsExactly<TdxSkinRadioButtonController>());
  EXPECT_EQ(ControllerOf(Descendant), nullptr);
  EXPECT_EQ(ControllerOf(Check), nullptr);
  // Any form gets a form controller.
  EXPECT_TRUE(ControllerOf(F.get())->IsExactly<TdxSkinFormController>());
  EXPECT_EQ(TClass(dxSkinGetControllerClassForWindow(F->Handle())), TdxSkinFormController::StaticClass());
  // Without a master nothing is skinned, so nothing is hooked.
  EXPECT_FALSE(ControllerOf(Button)->GetUseSkin());
  EXPECT_FALSE(ControllerOf(Button)->IsHooked());

  // Another process's window never gets one, whatever the choice says.
  TScopedChoice Everything([](HWND) { return TdxSkinWinControllerClass(ClassOf<TdxSkinPanelController>()); });
  const Integer Count = SkinnedControlsControllers->Count();
  SkinHelper->InternalInitializeEngine(GetDesktopWindow());
  SkinHelper->InternalInitializeEngine(nullptr);
  EXPECT_EQ(SkinnedControlsControllers->Count(), Count);

  // IsSkinnable speaks for a control.
  TRefusingControl* Refusing = AddControl<TRefusingControl>(F.get(), 140, 0, 20, 20);
  EXPECT_FALSE(dxSkinCanSkinControl(Refusing));
  Refusing->Skinnable = true;
  EXPECT_TRUE(dxSkinCanSkinControl(Refusing));
  EXPECT_TRUE(dxSkinCanSkinControl(Check));
  EXPECT_FALSE(dxSkinCanSkinControl(nullptr));
}

TEST_F(SkinWindowEngineTest, DestroyingWithAFlagKeepsTheController) {
  TOwned<TForm> F = NewForm();
  TButton* B = AddControl<TButton>(F.get(), 0, 0, 60, 30);
  const HWND H = B->Handle();
  ASSERT_NE(ControllerOf(B), nullptr);
  auto Hook = [&](WPARAM AWParam) {
    CWPSTRUCT M{0, AWParam, WM_DESTROY, H};
    LRESULT Result = 0;
    dxSkinsWndProcHook(HC_ACTION, 0, LPARAM(&M), Result);
  };
  Hook(1);
  EXPECT_NE(SkinnedControlsControllers->GetControllerByHandle(H), nullptr);
  Hook(0);
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(H), nullptr);
  // A window that really goes takes its controller along.
  TPanel* P = AddControl<TPanel>(F.get(), 0, 40, 60, 30);
  const HWND PH = P->Handle();
  ASSERT_NE(SkinnedControlsControllers->GetControllerByHandle(PH), nullptr);
  P->Free();
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(PH), nullptr);
}

TEST_F(SkinWindowEngineTest, RefreshReachesDirectDependantsOnly) {
  TScopedChoice Choice(&CountingChoice);
  TOwned<TForm> F = NewForm();
  TProbe* Child = AddControl<TProbe>(F.get(), 0, 0, 100, 100);
  TProbe* GrandChild = AddControl<TProbe>(Child, 0, 0, 40, 40);
  TProbe* Sibling = AddControl<TProbe>(F.get(), 110, 0, 40, 40);
  F->HandleNeeded();
  // The form's handle exists before its children's: resolve every master now.
  SkinnedControlsControllers->Refresh();
  TCountingController *Root = CountingOf(F.get()), *A = CountingOf(Child), *B = CountingOf(GrandChild),
                      *S = CountingOf(Sibling);
  ASSERT_TRUE(Root && A && B && S);
  ASSERT_EQ(A->Master(), Root);
  ASSERT_EQ(B->Master(), A);
  auto Counts = [&] { return std::vector<Integer>{Root->Refreshes, A->Refreshes, B->Refreshes, S->Refreshes}; };
  std::vector<Integer> Before = Counts();
  SendMessageW(F->Handle(), DXM_SKINS_SETISSKINNED, 0, 0);
  EXPECT_EQ(Counts(), (std::vector<Integer>{Before[0] + 1, Before[1] + 1, Before[2], Before[3] + 1}));
  Before = Counts();
  SkinnedControlsControllers->Refresh(static_cast<TWinControl*>(Child));
  EXPECT_EQ(Counts(), (std::vector<Integer>{Before[0], Before[1] + 1, Before[2] + 1, Before[3]}));
  // A master that goes leaves its dependants without one.
  SkinnedControlsControllers->FreeAndRemove(A);
  EXPECT_EQ(B->Master(), nullptr);
  EXPECT_EQ(S->Master(), Root);
}

namespace {
// The engine started over other entry points: it records them and puts them
// back when it stops; the system's come back at the end.
struct TEngineOverEntryPoints {
  TFlatSBSetScrollPos SystemPos = nullptr;
  TFlatSBSetScrollInfo SystemInfo = nullptr;
  bool Stopped = false;
  TEngineOverEntryPoints(TFlatSBSetScrollPos APos, TFlatSBSetScrollInfo AInfo) {
    dxSkinsWinEngineModule.Finalization();
    SystemPos = FlatSB_SetScrollPos;
    SystemInfo = FlatSB_SetScrollInfo;
    FlatSB_SetScrollPos = APos;
    FlatSB_SetScrollInfo = AInfo;
    dxSkinsWinEngineModule.Initialization();
  }
  void Stop() {
    dxSkinsWinEngineModule.Finalization();
    Stopped = true;
  }
  ~TEngineOverEntryPoints() {
    if (!Stopped) Stop();
    FlatSB_SetScrollPos = SystemPos;
    FlatSB_SetScrollInfo = SystemInfo;
    dxSkinsWinEngineModule.Initialization();
  }
  TEngineOverEntryPoints(const TEngineOverEntryPoints&) = delete;
  TEngineOverEntryPoints& operator=(const TEngineOverEntryPoints&) = delete;
};

// Records the redraw flag the system would have been given.
std::vector<BOOL> RedrawFlags;
int WINAPI RecordScrollPos(HWND, int, int, BOOL bRedraw) {
  RedrawFlags.push_back(bRedraw);
  return 0;
}
int WINAPI RecordScrollInfo(HWND, int, LPCSCROLLINFO, BOOL bRedraw) {
  RedrawFlags.push_back(bRedraw);
  return 0;
}
}  // namespace

TEST_F(SkinWindowEngineTest, ScrollPositionsOfSkinnedWindowsDoNotRedraw) {
  EXPECT_EQ(FlatSB_SetScrollPos, &My_SetScrollPos);
  EXPECT_EQ(FlatSB_SetScrollInfo, &My_SetScrollInfo);
  // The engine starts over recording entry points and puts them back when it stops.
  TEngineOverEntryPoints Engine(&RecordScrollPos, &RecordScrollInfo);
  {
    TScopedChoice Choice;
    TOwned<TComponent> Skin = swtest::BlackSkinController();
    TOwned<TForm> F = NewForm();
    TButton* B = AddControl<TButton>(F.get(), 0, 0, 60, 30);
    F->HandleNeeded();
    ASSERT_TRUE(TdxSkinWinController::IsSkinActive(B->Handle()));
    SCROLLINFO SI{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 3, 0};
    RedrawFlags.clear();
    FlatSB_SetScrollPos(B->Handle(), SB_HORZ, 3, TRUE);
    FlatSB_SetScrollInfo(B->Handle(), SB_HORZ, &SI, TRUE);
    EXPECT_EQ(RedrawFlags, (std::vector<BOOL>{FALSE, FALSE}));
    // Unskinned, the flag passes unchanged.
    Skin->As<TdxSkinController>()->OnSkinControl =
        TdxSkinControlEvent::Bind([](TObject*, TWinControl*, bool& Use) { Use = false; });
    Skin->As<TdxSkinController>()->Refresh();
    ASSERT_FALSE(TdxSkinWinController::IsSkinActive(B->Handle()));
    RedrawFlags.clear();
    FlatSB_SetScrollPos(B->Handle(), SB_HORZ, 3, TRUE);
    FlatSB_SetScrollInfo(B->Handle(), SB_HORZ, &SI, FALSE);
    EXPECT_EQ(RedrawFlags, (std::vector<BOOL>{TRUE, FALSE}));
  }
  Engine.Stop();
  EXPECT_EQ(FlatSB_SetScrollPos, &RecordScrollPos);
  EXPECT_EQ(FlatSB_SetScrollInfo, &RecordScrollInfo);
}

namespace {
// The framework's scroll calls as the system receives them, passed on.
struct TScrollCall {
  HWND Wnd;
  int Bar;
  int Pos;
  UINT Page;
  BOOL Redraw;
  bool operator==(const TScrollCall&) const = default;
};
std::vector<TScrollCall> ScrollCalls;
int WINAPI PassScrollPos(HWND W, int Bar, int Pos, BOOL Redraw) {
  ScrollCalls.push_back({W, Bar, Pos, 0, Redraw});
  return SetScrollPos(W, Bar, Pos, Redraw);
}
int WINAPI PassScrollInfo(HWND W, int Bar, LPCSCROLLINFO SI, BOOL Redraw) {
  ScrollCalls.push_back({W, Bar, SI->nPos, SI->nPage, Redraw});
  return SetScrollInfo(W, Bar, SI, Redraw);
}
}  // namespace

// A form scrolled by its own scroll bar reaches the system through the
// engine's wrappers, which keep the system from redrawing a skinned bar.
TEST_F(SkinWindowEngineTest, AFormsOwnScrollingGoesThroughTheEnginesWrappers) {
  TEngineOverEntryPoints Engine(&PassScrollPos, &PassScrollInfo);
  {
    TOwned<TComponent> Skin = swtest::BlackSkinController();
    TOwned<TForm> F = NewForm();
    TButton* B = AddControl<TButton>(F.get(), 10, 20, 60, 30);
    F->HandleNeeded();
    ASSERT_TRUE(TdxSkinWinController::IsSkinActive(F->Handle()));
    const HWND H = F->Handle();
    ScrollCalls.clear();
    F->VertScrollBar()->SetRange(1000);
    const UINT Page = UINT(F->ClientHeight());
    ASSERT_FALSE(ScrollCalls.empty());
    EXPECT_EQ(ScrollCalls.front(), (TScrollCall{H, SB_VERT, 0, ScrollCalls.front().Page, FALSE}));
    EXPECT_GT(ScrollCalls.front().Page, 0u);
    SCROLLINFO SI{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(H, SB_VERT, &SI));
    EXPECT_EQ(SI.nMax, 999);
    EXPECT_EQ(SI.nPage, Page);
    // A line down moves the children and the bar.
    ScrollCalls.clear();
    F->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(F->VertScrollBar()->Position(), 8);
    EXPECT_EQ(B->Top(), 12);
    EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{{H, SB_VERT, 8, 0, FALSE}}));
    EXPECT_EQ(GetScrollPos(H, SB_VERT), 8);
    // The thumb dropped past the end stops at the last page.
    F->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2000), 0);
    EXPECT_EQ(F->VertScrollBar()->Position(), 1000 - F->ClientHeight());
    ScrollCalls.clear();
    F->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(F->VertScrollBar()->Position(), 0);
    EXPECT_EQ(B->Top(), 20);
    EXPECT_EQ(ScrollCalls, (std::vector<TScrollCall>{{H, SB_VERT, 0, 0, FALSE}}));
    // A form that never had a range makes no scroll call at all.
    ScrollCalls.clear();
    TOwned<TForm> Plain = NewForm();
    Plain->HandleNeeded();
    Plain->SetBounds(60, 60, 200, 100);
    EXPECT_TRUE(ScrollCalls.empty());
  }
}

TEST_F(SkinWindowEngineTest, OnlyCandidateWindowsAreAskedAboutTheirOwnEngine) {
  TScopedChoice Choice(&CountingChoice);
  // A window of a class the framework does not know never sees the number.
  static std::vector<UINT> Foreign;
  Foreign.clear();
  WNDCLASSW WC{};
  WC.lpfnWndProc = [](HWND H, UINT M, WPARAM W, LPARAM L) -> LRESULT {
    if (M >= DXM_SKINS_POSTREDRAW && M <= DXM_SKINS_SETISSKINNED) Foreign.push_back(M);
    return DefWindowProcW(H, M, W, L);
  };
  WC.hInstance = GetModuleHandleW(nullptr);
  WC.lpszClassName = L"NvForeignSkinProbe";
  RegisterClassW(&WC);
  const HWND H = CreateWindowExW(0, WC.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 WC.hInstance, nullptr);
  ASSERT_NE(H, nullptr);
  wstest::Pump(20);
  DestroyWindow(H);
  EXPECT_TRUE(Foreign.empty());
  UnregisterClassW(WC.lpszClassName, WC.hInstance);

  // A framework window is asked; one that skins itself gets no controller.
  TOwned<TForm> F = NewForm();
  TProbe* Asked = AddControl<TProbe>(F.get(), 0, 0, 20, 20);
  TProbe* Own = AddControl<TProbe>(F.get(), 30, 0, 20, 20);
  Own->OwnEngine = true;
  Asked->HandleNeeded();
  Own->HandleNeeded();
  EXPECT_EQ(std::count(Asked->Private.begin(), Asked->Private.end(), DXM_SKINS_HASOWNSKINENGINE), 1);
  EXPECT_NE(ControllerOf(Asked), nullptr);
  EXPECT_EQ(std::count(Own->Private.begin(), Own->Private.end(), DXM_SKINS_HASOWNSKINENGINE), 1);
  EXPECT_EQ(ControllerOf(Own), nullptr);
}

TEST_F(SkinWindowEngineTest, MdiClientIsSkinnedAfterItsCreation) {
  TScopedChoice Choice([](HWND AHandle) {
    if (!TdxSkinWinController::IsMDIClientWindow(AHandle)) return TdxSkinWinControllerClass();
    return TdxSkinWinControllerClass(ClassOf<TCountingController>());
  });
  TOwned<TForm> F = NewForm();
  CLIENTCREATESTRUCT CS{nullptr, 1};
  const HWND Client = CreateWindowExW(0, L"MDICLIENT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, F->Handle(),
                                      nullptr, GetModuleHandleW(nullptr), &CS);
  ASSERT_NE(Client, nullptr);
  EXPECT_TRUE(TdxSkinWinController::IsMDIClientWindow(Client));
  EXPECT_FALSE(TdxSkinWinController::IsMDIClientWindow(F->Handle()));
  EXPECT_FALSE(TdxSkinWinController::IsMDIClientWindow(nullptr));
  EXPECT_TRUE(TdxSkinWinController::IsMessageDlgWindow(F->Handle()));
  // Not during its creation: once the helper window has its message.
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(Client), nullptr);
  EXPECT_TRUE(wstest::PumpUntil([&] { return SkinnedControlsControllers->GetControllerByHandle(Client) != nullptr; }));
  DestroyWindow(Client);
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(Client), nullptr);
}
