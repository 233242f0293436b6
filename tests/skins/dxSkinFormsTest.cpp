// Skinned forms under Wine with the Black skin: the non-client metrics with
// chosen window facts and on real windows, the engine's form and MDI client
// rows, the form controller's messages, regions, caption buttons and system
// menu, the frame drawn through WM_PRINT against the skin's elements, the
// non-client scroll bars, and a screenshot of the installer's dialog.
#include "PngArtefact.h"
#include "SkinWindowTestSupport.h"
#include "dxSkinForms.h"

#include "cxGraphicsImages.h"

#include "Dialogs.h"
#include "Menus.h"

using swtest::ControllerOf;

namespace {

constexpr DWORD SentinelPixel = 0x00FF00FF;

// A form without a stored description that records what reaches its own
// message handling behind the controller.
class TRecordingForm : public TForm {
  NV_CLASS(TRecordingForm, TForm)
 public:
  void Create(TComponent* AOwner) override { CreateNew(AOwner); }
  std::vector<TMessage> Seen;
  std::vector<UINT> Defaulted;
  // Whether the popup menu last shown still existed when its loop ended.
  HMENU Popped = nullptr;
  std::vector<bool> PoppedAliveAtExit;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL || Message.Msg == WM_SYSCOMMAND) Seen.push_back(Message);
    if (Message.Msg == WM_INITMENUPOPUP) Popped = HMENU(Message.WParam);
    if (Message.Msg == WM_EXITMENULOOP) PoppedAliveAtExit.push_back(IsMenu(Popped));
    inherited::WndProc(Message);
  }
  void DefaultHandler(TMessage& Message) override {
    Defaulted.push_back(Message.Msg);
    inherited::DefaultHandler(Message);
  }
};

class TTestSkinForm : public TdxSkinForm {
  NV_CLASS(TTestSkinForm, TdxSkinForm)
 public:
  void Create(TComponent* AOwner) override { CreateNew(AOwner); }
  std::vector<UINT> Defaulted;

 protected:
  void DefaultHandler(TMessage& Message) override {
    Defaulted.push_back(Message.Msg);
    inherited::DefaultHandler(Message);
  }
};

class TRefusingForm : public TForm, public IdxSkinSupport2 {
  NV_CLASS(TRefusingForm, TForm)
 public:
  void Create(TComponent* AOwner) override { CreateNew(AOwner); }
  bool IsSkinnable() override { return false; }
};

template <class T = TRecordingForm>
TOwned<T> NewForm(const TRect& B, TFormBorderStyle AStyle = bsSizeable) {
  TOwned<T> F(New<T>(Application));
  F->SetBorderStyle(AStyle);
  F->SetBounds(B.Left, B.Top, cxRectWidth(B), cxRectHeight(B));
  return F;
}

TdxSkinCustomFormController* FormControllerOf(TWinControl* AControl) {
  return dynamic_cast<TdxSkinCustomFormController*>(ControllerOf(AControl));
}

// AHoles, when given, marks with SentinelPixel what the skin's elements leave
// undrawn at these sizes; what shows there depends on the element cache.
Integer Differing(const wstest::TDibSection& A, const wstest::TDibSection& B, const TRect& R,
                  const TRect& AExcept = TRect(), const wstest::TDibSection* AHoles = nullptr) {
  Integer N = 0;
  for (Integer Y = std::max(0, R.Top); Y < std::min(A.Height, R.Bottom); ++Y)
    for (Integer X = std::max(0, R.Left); X < std::min(A.Width, R.Right); ++X) {
      if (cxRectPtIn(AExcept, X, Y)) continue;
      if (AHoles && (AHoles->Pixels[Y * A.Width + X] & 0xFFFFFF) == SentinelPixel) continue;
      N += (A.Pixels[Y * A.Width + X] & 0xFFFFFF) != (B.Pixels[Y * B.Width + X] & 0xFFFFFF);
    }
  return N;
}

void Fill(wstest::TDibSection& D, DWORD APixel) {
  for (Integer I = 0; I < D.Width * D.Height; ++I) D.Pixels[I] = APixel;
}

// Chosen window facts: a 400 x 300 window at (100, 100) whose client area
// leaves 8-pixel frames and a 30-pixel caption.
TdxSkinFormWindowFacts ChosenFacts(Cardinal AStyle, Cardinal AExStyle = 0) {
  TdxSkinFormWindowFacts F;
  F.Style = AStyle;
  F.ExStyle = AExStyle;
  F.WindowRect = TRect{100, 100, 500, 400};
  F.ClientRect = TRect{108, 130, 492, 392};
  F.CXFrame = 4;
  F.CYFrame = 4;
  F.NCBorderWidth = 1;
  F.CYCaption = 23;
  F.CYSMCaption = 17;
  F.CXEdge = 2;
  F.CYEdge = 2;
  F.CYSMIcon = 16;
  F.CXVScroll = 17;
  F.CYHScroll = 17;
  F.ThemeActive = true;
  return F;
}

constexpr Cardinal Overlapped = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

std::vector<TdxSkinFormIcon> IconsOf(TdxSkinFormNonClientAreaInfo* Info) {
  std::vector<TdxSkinFormIcon> R;
  for (Integer I = 0; I < Info->IconInfoList()->Count(); ++I) R.push_back(Info->IconInfoList()->Items(I)->FIconType);
  return R;
}

// Closes the menu that a test opens, from a timer, once it is up.
struct TMenuCloser {
  UINT_PTR Timer;
  TMenuCloser() : Timer(SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); })) {}
  ~TMenuCloser() { KillTimer(nullptr, Timer); }
};

class SkinFormTest : public wstest::WinServicesTest {
 protected:
  void SetUp() override {
    WinServicesTest::SetUp();
    Skin = swtest::BlackSkinController();
    ASSERT_TRUE(TdxSkinControllersList::GetSkinPainter(u"Black", Painter));
    Info = Painter->GetSkinInfo();
    ASSERT_NE(Info, nullptr);
  }
  void TearDown() override {
    Skin.reset();
    EXPECT_TRUE(wstest::Exceptions().empty());
  }

  template <class T>
  TdxSkinCustomFormController* Shown(T* F) {
    F->Show();
    wstest::Pump(60);
    TdxSkinCustomFormController* C = FormControllerOf(F);
    // A skin form routes its own messages and is never hooked.
    EXPECT_TRUE(C && C->GetUseSkin() && (C->IsHooked() || C->SkinForm()));
    return C;
  }

  // The frame drawn through WM_PRINT into a 32-bit bitmap.
  static void Print(HWND H, wstest::TDibSection& D, LPARAM AFlags = PRF_NONCLIENT) {
    Fill(D, SentinelPixel);
    SendMessageW(H, WM_PRINT, WPARAM(D.DC), AFlags);
    GdiFlush();
  }

  TOwned<TComponent> Skin;
  TdxSkinLookAndFeelPainter* Painter = nullptr;
  TdxSkinLookAndFeelPainterInfo* Info = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------
// Metrics with chosen facts.
TEST_F(SkinFormTest, MetricsFollowTheSkinOrTheSystemFrame) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  const TRect Skin = Info->FormBorderWidths[true];

  // A themed window takes the skin's frame; the caption holds its content.
  V->CalculateFrom(ChosenFacts(Overlapped));
  EXPECT_EQ(V->FSizeFrame, (TSize{Skin.Bottom, Skin.Right}));
  EXPECT_EQ(V->FBorderWidths.Left, Skin.Left);
  EXPECT_EQ(V->FBorderWidths.Right, Skin.Right);
  EXPECT_EQ(V->FBorderWidths.Bottom, Skin.Bottom);
  const TRect Offsets = V->CaptionElement()->ContentOffset()->Rect();
  EXPECT_EQ(V->FBorderWidths.Top, V->CalculateCaptionContentHeight() + Offsets.Top + Offsets.Bottom);
  EXPECT_TRUE(V->NeedCheckNonClientSize());

  // Themes off, or a menu bar: the system's frame limits the skin's and
  // the caption is the system's.
  TdxSkinFormWindowFacts Unthemed = ChosenFacts(Overlapped);
  Unthemed.ThemeActive = false;
  TdxSkinFormWindowFacts WithMenu = ChosenFacts(Overlapped);
  WithMenu.HasMenu = true;
  WithMenu.MenuBarHeight = 19;
  for (const TdxSkinFormWindowFacts& Facts : {Unthemed, WithMenu}) {
    V->CalculateFrom(Facts);
    EXPECT_TRUE(V->FSupressed);
    const Integer Frame = 4;
    EXPECT_EQ(V->FSizeFrame, (TSize{std::min(Skin.Bottom, Frame), std::min(Skin.Right, Frame)}));
    EXPECT_LE(V->FBorderWidths.Left, Frame);
    EXPECT_LE(V->FBorderWidths.Right, Frame);
    EXPECT_LE(V->FBorderWidths.Bottom, Frame);
    const Integer Deflate = std::max(0, Frame - V->FSizeFrame.cy);
    EXPECT_EQ(V->FWindowBounds.Top, Deflate);
    EXPECT_EQ(V->FBorderWidths.Top, Frame + 23 - Deflate);
    EXPECT_FALSE(V->NeedCheckNonClientSize());
  }
  V->CalculateFrom(WithMenu);
  EXPECT_EQ(V->FMenuSeparatorBounds, cxRectSetHeight(V->ContentRect(), 1));

  // Iconic: the whole window is caption.
  V->CalculateFrom(ChosenFacts(Overlapped | WS_MINIMIZE));
  EXPECT_EQ(V->FBorderWidths, (TRect{0, 300, 0, 0}));
  EXPECT_EQ(V->BorderBounds(bTop), V->FWindowBounds);
  for (TcxBorder Side : {bLeft, bRight, bBottom}) EXPECT_TRUE(cxRectIsEmpty(V->BorderBounds(Side))) << Side;

  // No border: nothing of the frame is left.
  V->CalculateFrom(ChosenFacts(WS_POPUP));
  EXPECT_EQ(V->FBorderWidths, TRect());
  EXPECT_EQ(V->FSizeFrame, (TSize{0, 0}));
  EXPECT_EQ(V->GetIcons(), TdxSkinFormIcons());
}

// The style of a calculation is the one its frame sizes see.
TEST_F(SkinFormTest, StyleChangeIsSeenByTheSameCalculation) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  const TRect Skin = Info->FormBorderWidths[true];
  V->CalculateFrom(ChosenFacts(WS_POPUP));
  V->CalculateFrom(ChosenFacts(Overlapped));
  EXPECT_EQ(V->FSizeFrame, (TSize{Skin.Bottom, Skin.Right}));
  V->CalculateFrom(ChosenFacts(WS_POPUP));
  EXPECT_EQ(V->FSizeFrame, (TSize{0, 0}));
}

TEST_F(SkinFormTest, CaptionButtonsFollowTheStyles) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  const Cardinal Boxes = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  struct TCase {
    const char* What;
    Cardinal Style, ExStyle;
    std::vector<TdxSkinFormIcon> Icons;
  };
  const TCase Cases[] = {
      {"normal", Boxes, 0, {sfiMenu, sfiClose, sfiMaximize, sfiMinimize}},
      {"tool window", Boxes, WS_EX_TOOLWINDOW, {sfiClose, sfiMaximize, sfiMinimize}},
      {"dialog", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {sfiClose}},
      {"dialog with help", Boxes, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, {sfiClose, sfiMaximize, sfiMinimize, sfiHelp}},
      {"normal with help", Boxes, WS_EX_CONTEXTHELP, {sfiMenu, sfiClose, sfiMaximize, sfiMinimize}},
      {"help alone", WS_CAPTION | WS_SYSMENU, WS_EX_CONTEXTHELP, {sfiMenu, sfiClose, sfiHelp}},
      {"maximised", Boxes | WS_MAXIMIZE, 0, {sfiMenu, sfiClose, sfiRestore, sfiMinimize}},
      {"iconic", Boxes | WS_MINIMIZE, 0, {sfiMenu, sfiClose, sfiMaximize, sfiRestore}},
      {"no caption", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, {}},
  };
  for (const TCase& Case : Cases) {
    V->CalculateFrom(ChosenFacts(Case.Style, Case.ExStyle));
    std::vector<TdxSkinFormIcon> Got = IconsOf(V), Want = Case.Icons;
    std::sort(Got.begin(), Got.end());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Got, Want) << Case.What;
  }

  // A tool window draws from the tool-window elements.
  V->CalculateFrom(ChosenFacts(Boxes, WS_EX_TOOLWINDOW));
  EXPECT_EQ(V->CaptionElement(), Info->FormFrames[false][bTop]);
  EXPECT_EQ(V->IconElement(sfiClose), Info->FormIcons[false][sfiClose]);

  // The caption text ends 7 pixels before the leftmost right-hand button,
  // or 5 before the caption's end without one.
  V->CalculateFrom(ChosenFacts(Boxes));
  Integer Leftmost = V->FWindowBounds.Right;
  for (Integer I = 0; I < V->IconInfoList()->Count(); ++I) {
    TdxSkinFormIconInfo* Icon = V->IconInfoList()->Items(I);
    if (Icon->FIconType != sfiMenu) Leftmost = std::min(Leftmost, Icon->FHitBounds.Left);
    EXPECT_TRUE(cxRectPtIn(Icon->FHitBounds, cxRectCenter(Icon->FBounds)));
  }
  EXPECT_EQ(V->FCaptionTextBounds.Right, Leftmost - 7);
  V->CalculateFrom(ChosenFacts(WS_CAPTION));
  EXPECT_EQ(V->FCaptionTextBounds.Right, V->CaptionBounds().Right - 5);
}

TEST_F(SkinFormTest, HitTestSkipsSizingWhenMaximised) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  V->CalculateFrom(ChosenFacts(Overlapped));
  ASSERT_GT(V->FSizeFrame.cx, 0);
  const TPoint LeftEdge{100, 250}, Caption{250, 100 + V->FBorderWidths.Top / 2 + 2}, Inside{250, 250};
  EXPECT_EQ(V->GetHitTest(LeftEdge, 0), HTLEFT);
  EXPECT_EQ(V->GetHitTest(TPoint{100, 399}, 0), HTBOTTOMLEFT);
  EXPECT_EQ(V->GetHitTest(Caption, 0), HTCAPTION);
  EXPECT_EQ(V->GetHitTest(Inside, 0), 0);
  EXPECT_EQ(V->GetHitTest(Inside, HTVSCROLL), HTVSCROLL);
  TdxSkinFormIconInfo* Close = nullptr;
  ASSERT_TRUE(V->IconInfoList()->Find(sfiClose, Close));
  EXPECT_EQ(V->GetHitTest(V->ClientToScreen(cxRectCenter(Close->FHitBounds)), 0), HTCLOSE);

  V->CalculateFrom(ChosenFacts(Overlapped | WS_MAXIMIZE));
  EXPECT_NE(V->GetHitTest(LeftEdge, 0), HTLEFT);
}

// ---------------------------------------------------------------------------
// The engine's rows.
TEST_F(SkinFormTest, EngineGivesFormsAndMDIClientsTheirControllers) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 400, 300});
  F->HandleNeeded();
  EXPECT_TRUE(ControllerOf(F.get()) && ControllerOf(F.get())->IsExactly<TdxSkinFormController>());

  TOwned<TRefusingForm> Refusing = NewForm<TRefusingForm>(TRect{100, 100, 400, 300});
  Refusing->HandleNeeded();
  EXPECT_EQ(ControllerOf(Refusing.get()), nullptr);

  // A plain MDI client under a plain frame: skinned once its post-creation
  // message has been handled, not during its creation.
  wstest::TScopedWindow Frame(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CLIENTCREATESTRUCT Client{};
  const HWND MDI = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, Frame.Handle,
                                   nullptr, GetModuleHandleW(nullptr), &Client);
  ASSERT_NE(MDI, nullptr);
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(MDI), nullptr);
  EXPECT_TRUE(wstest::PumpUntil([&] { return SkinnedControlsControllers->GetControllerByHandle(MDI) != nullptr; }));
  TdxSkinWinController* M = SkinnedControlsControllers->GetControllerByHandle(MDI);
  ASSERT_NE(M, nullptr);
  EXPECT_TRUE(M->IsExactly<TdxSkinFormMDIClientController>());
  // Its frame has no skinned master, so it draws nothing.
  EXPECT_FALSE(M->GetUseSkin());
  DestroyWindow(MDI);
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(MDI), nullptr);

  // A skin form carries its own controller, also after its window is made anew.
  TOwned<TTestSkinForm> S = NewForm<TTestSkinForm>(TRect{100, 100, 400, 300});
  S->HandleNeeded();
  EXPECT_EQ(SendMessageW(S->Handle(), DXM_SKINS_HASOWNSKINENGINE, 0, 0), 1);
  ASSERT_NE(S->Controller(), nullptr);
  EXPECT_EQ(ControllerOf(S.get()), S->Controller());
  EXPECT_EQ(S->Controller()->SkinForm(), S.get());
  EXPECT_TRUE(S->Controller()->GetUseSkin());
  EXPECT_FALSE(S->Controller()->IsHooked());
  const HWND Old = S->Handle();
  S->RecreateWnd();
  S->HandleNeeded();
  wstest::Pump(30);
  EXPECT_NE(S->Handle(), Old);
  ASSERT_NE(S->Controller(), nullptr);
  EXPECT_EQ(S->Controller()->Handle(), S->Handle());
  EXPECT_EQ(ControllerOf(S.get()), S->Controller());
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(Old), nullptr);
  const Integer Count = SkinnedControlsControllers->Count();
  S.reset();
  EXPECT_EQ(SkinnedControlsControllers->Count(), Count - 1);
}

// A framework MDI frame under the skin: its MDI client takes the client
// controller with the frame's controller as master and is skinned, and the
// frame's caption activation reaches its active child.
TEST_F(SkinFormTest, MDIFrameGetsItsClientSkinned) {
  TOwned<TRecordingForm> Frame = NewForm(TRect{100, 100, 500, 400});
  Frame->SetFormStyle(fsMDIForm);
  TdxSkinCustomFormController* FC = Shown(Frame.get());
  ASSERT_NE(FC, nullptr);
  TForm* Child = New<TForm>(Frame.get());
  Child->SetFormStyle(fsMDIChild);
  Child->SetBounds(10, 10, 200, 150);
  Child->Show();
  const HWND Client = Frame->ClientHandle();
  ASSERT_NE(Client, nullptr);
  ASSERT_TRUE(wstest::PumpUntil([&] { return SkinnedControlsControllers->GetControllerByHandle(Client) != nullptr; }));
  TdxSkinWinController* M = SkinnedControlsControllers->GetControllerByHandle(Client);
  EXPECT_TRUE(M->IsExactly<TdxSkinFormMDIClientController>());
  EXPECT_EQ(M->Master(), FC);
  EXPECT_TRUE(M->GetUseSkin());
  EXPECT_TRUE(M->IsHooked());
  EXPECT_EQ(M->LookAndFeelPainter(), FC->LookAndFeelPainter());

  TdxSkinCustomFormController* CC = FormControllerOf(Child);
  ASSERT_NE(CC, nullptr);
  EXPECT_TRUE(CC->GetUseSkin());
  EXPECT_EQ(TdxSkinFormHelper::GetActiveMDIChild(Frame->Handle()), Child);
  SendMessageW(Frame->Handle(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(CC->ViewInfo()->FActive);
  SendMessageW(Frame->Handle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_TRUE(CC->ViewInfo()->FActive);
  // For people to look at: the frame, its client's edge and the child.
  wstest::Pump(100);
  {
    const TRect R = cxGetWindowRect(Frame->Handle());
    TOwned<TcxBitmap32> Png = gxtest::Surface(cxRectWidth(R), cxRectHeight(R));
    HDC Screen = GetDC(nullptr);
    BitBlt(Png->Canvas()->Handle(), 0, 0, cxRectWidth(R), cxRectHeight(R), Screen, R.Left, R.Top, SRCCOPY);
    ReleaseDC(nullptr, Screen);
    GdiFlush();
    for (Integer Y = 0; Y < cxRectHeight(R); ++Y) {
      auto* Row = static_cast<DWORD*>(Png->ScanLine(Y));
      for (Integer X = 0; X < cxRectWidth(R); ++X) Row[X] |= 0xFF000000u;
    }
    pngart::SavePng(Png.get(), "skinned_mdi.png", "skins");
  }

  // The frame's window made anew gives its new client a controller too.
  Frame->SetFormStyle(fsNormal);
  Frame->SetFormStyle(fsMDIForm);
  Frame->HandleNeeded();
  EXPECT_EQ(SkinnedControlsControllers->GetControllerByHandle(Client), nullptr);
  const HWND Again = Frame->ClientHandle();
  EXPECT_TRUE(wstest::PumpUntil([&] {
    TdxSkinWinController* N = SkinnedControlsControllers->GetControllerByHandle(Again);
    return N && N->GetUseSkin();
  }));
}

// WM_NCACTIVATE of a top-level form never reaches the system.
TEST_F(SkinFormTest, NCActivateOfATopLevelFormStaysWithTheSkin) {
  TOwned<TTestSkinForm> S = NewForm<TTestSkinForm>(TRect{100, 100, 400, 300});
  TdxSkinCustomFormController* C = Shown(S.get());
  ASSERT_NE(C, nullptr);
  S->Defaulted.clear();
  EXPECT_EQ(SendMessageW(S->Handle(), WM_NCACTIVATE, FALSE, 0), 1);
  EXPECT_FALSE(C->ViewInfo()->FActive);
  EXPECT_EQ(SendMessageW(S->Handle(), WM_NCACTIVATE, TRUE, 0), 1);
  EXPECT_TRUE(C->ViewInfo()->FActive);
  EXPECT_EQ(std::count(S->Defaulted.begin(), S->Defaulted.end(), UINT(WM_NCACTIVATE)), 0);
}

// ---------------------------------------------------------------------------
// Regions.
TEST_F(SkinFormTest, RegionFollowsTheBorderAndTheWorkArea) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  wstest::Pump(30);
  EXPECT_TRUE(C->HasRegion());
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(F->Handle(), R), ERROR);
  RECT Box{};
  GetRgnBox(R, &Box);
  EXPECT_EQ(Box.right - Box.left, cxRectWidth(C->ViewInfo()->FWindowBounds));

  // Maximised: clipped to the work area.
  ShowWindow(F->Handle(), SW_MAXIMIZE);
  wstest::Pump(60);
  const TRect Work = C->ViewInfo()->ScreenToClient(C->ViewInfo()->ScreenRect());
  ASSERT_NE(GetWindowRgn(F->Handle(), R), ERROR);
  GetRgnBox(R, &Box);
  TRect Expected;
  cxRectIntersect(Expected, Work, C->ViewInfo()->FWindowBounds);
  EXPECT_EQ((TRect{Box.left, Box.top, Box.right, Box.bottom}), Expected);
  ShowWindow(F->Handle(), SW_RESTORE);
  wstest::Pump(60);

  // Without a border the region goes on the next refresh.
  SetWindowLongPtrW(F->Handle(), GWL_STYLE,
                    GetWindowLongPtrW(F->Handle(), GWL_STYLE) & ~LONG_PTR(WS_CAPTION | WS_THICKFRAME));
  C->Refresh();
  EXPECT_FALSE(C->HasRegion());
  EXPECT_EQ(GetWindowRgn(F->Handle(), R), ERROR);
  DeleteObject(R);
}

// ---------------------------------------------------------------------------
// The installer's forms.
TEST_F(SkinFormTest, BorderlessInstallerFormShowsOnlyTheFormContent) {
  TOwned<TRecordingForm> F = NewForm(TRect{120, 120, 120 + 533, 120 + 284}, bsNone);
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  EXPECT_FALSE(C->HasRegion());
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(F->Handle(), R), ERROR);
  DeleteObject(R);
  EXPECT_EQ(C->ViewInfo()->FBorderWidths, TRect());

  // No frame: the non-client drawing leaves the bitmap as it was.
  wstest::TDibSection Printed(533, 284), Expected(533, 284);
  Print(F->Handle(), Printed, PRF_NONCLIENT);
  Fill(Expected, SentinelPixel);
  EXPECT_EQ(Differing(Printed, Expected, TRect{0, 0, 533, 284}), 0);

  // The background is Black's form content over the whole form.
  Print(F->Handle(), Printed, PRF_ERASEBKGND);
  Fill(Expected, SentinelPixel);
  ASSERT_NE(Info->FormContent, nullptr);
  Info->FormContent->Draw(Expected.DC, TRect{0, 0, 533, 284}, 0, esNormal);
  GdiFlush();
  EXPECT_EQ(Differing(Printed, Expected, TRect{0, 0, 533, 284}), 0);
  EXPECT_NE(Printed.Pixels[10 * 533 + 10], SentinelPixel);
}

// The dialog is sized before its window exists; the skin's frame is not the
// one guessed then, yet the client size holds and every control stays inside.
TEST_F(SkinFormTest, MessageDialogKeepsItsClientSizeUnderTheSkinFrame) {
  TOwned<TForm> D(CreateMessageDialog(u"Emin misiniz?", mtConfirmation, {mbYes, mbNo}));
  const Integer W = D->ClientWidth(), H = D->ClientHeight();
  Shown(D.get());
  EXPECT_EQ(D->ClientWidth(), W);
  EXPECT_EQ(D->ClientHeight(), H);
  const TRect Client = cxGetClientRect(D->Handle());
  Integer Buttons = 0;
  for (Integer I = 0; I < D->ControlCount(); ++I) {
    TControl* C = D->Controls(I);
    Buttons += C->Is<TButton>();
    EXPECT_EQ(cxRectUnion(Client, C->BoundsRect()), Client) << UTF8Encode(C->Name());
  }
  EXPECT_EQ(Buttons, 2);
}

TEST_F(SkinFormTest, MessageDialogFrameAndLabelsComeFromTheSkin) {
  TOwned<TForm> D(CreateMessageDialog(u"Emin misiniz?", mtConfirmation, {mbYes, mbNo}));
  D->SetCaption(u"NORVEL PM - Setup");
  D->SetLeft(150);
  D->SetTop(150);
  TdxSkinCustomFormController* C = Shown(D.get());
  ASSERT_NE(C, nullptr);
  wstest::Pump(60);
  Integer Labels = 0;
  for (Integer I = 0; I < D->ControlCount(); ++I)
    if (auto* L = dynamic_cast<TCustomLabel*>(D->Controls(I))) {
      ++Labels;
      EXPECT_TRUE(L->Transparent());
      EXPECT_EQ(L->Font()->Color(), Painter->DefaultContentTextColor());
    }
  EXPECT_GT(Labels, 0);

  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  C->CalculateViewInfo();
  EXPECT_EQ(V->FCaption, u"NORVEL PM - Setup");
  const Integer W = D->Width(), H = D->Height();
  wstest::TDibSection Printed(W, H), Expected(W, H), Holes(W, H);
  Print(D->Handle(), Printed);
  Fill(Expected, SentinelPixel);
  Fill(Holes, 0);
  const TdxSkinElementState State = V->FActive ? esActive : esActiveDisabled;
  const TRect Top = V->BorderBounds(bTop);
  V->CaptionElement()->Draw(Expected.DC, Top, 0, State);
  // The painter draws each part at the origin of its own bitmap.
  auto MarkHoles = [&](TdxSkinElement* E, const TRect& Part) {
    wstest::TDibSection Alone(cxRectWidth(Part), cxRectHeight(Part));
    Fill(Alone, SentinelPixel);
    E->Draw(Alone.DC, TRect{0, 0, Alone.Width, Alone.Height}, 0, State);
    GdiFlush();
    for (Integer Y = 0; Y < Alone.Height; ++Y)
      for (Integer X = 0; X < Alone.Width; ++X)
        if ((Alone.Pixels[Y * Alone.Width + X] & 0xFFFFFF) == SentinelPixel)
          Holes.Pixels[(Part.Top + Y) * W + Part.Left + X] = SentinelPixel;
  };
  MarkHoles(V->CaptionElement(), Top);
  TdxSkinFormIconInfo* Close = nullptr;
  ASSERT_TRUE(V->IconInfoList()->Find(sfiClose, Close));
  V->IconElement(sfiClose)->Draw(Expected.DC, Close->FBounds, 0, Close->FState);
  const bool Thin = C->Painter()->IsBordersThin();
  for (TcxBorder Side : {bLeft, bRight, bBottom}) {
    TRect R = V->BorderBounds(Side);
    if (Side != bBottom) {
      R.Top = Top.Bottom;
      R.Bottom = Thin ? V->FWindowBounds.Bottom - V->SkinBorderWidth(bBottom) : V->BorderBounds(bBottom).Top;
    }
    TRect Part = R;
    if (Thin) {
      Info->FormContent->Draw(Expected.DC, R, 0, State);
      const Integer Width = V->SkinBorderWidth(Side);
      if (Side == bLeft) Part.Right = Part.Left + Width;
      if (Side == bRight) Part.Left = Part.Right - Width;
      if (Side == bBottom) Part.Top = Part.Bottom - Width;
    }
    V->FrameElement(Side)->Draw(Expected.DC, Part, 0, State);
    MarkHoles(V->FrameElement(Side), Part);
  }
  GdiFlush();
  // The caption band away from its text, the close button and the borders.
  TRect Text = cxRectInflate(V->FCaptionTextBounds, 2);
  Text.Left = V->CaptionBounds().Left;
  TRect Band = Top;
  for (Integer I = 0; I < V->IconInfoList()->Count(); ++I)
    if (V->IconInfoList()->Items(I)->FIconType != sfiClose) Band.Right = std::min(Band.Right, V->IconInfoList()->Items(I)->FHitBounds.Left);
  EXPECT_EQ(Differing(Printed, Expected, Band, Text, &Holes), 0);
  EXPECT_EQ(Differing(Printed, Expected, Close->FBounds), 0);
  for (TcxBorder Side : {bLeft, bRight, bBottom})
    EXPECT_EQ(Differing(Printed, Expected, cxRectSetTop(V->BorderBounds(Side), Top.Bottom), TRect(), &Holes), 0) << Side;
  // The caption's text is there.
  EXPECT_GT(Differing(Printed, Expected, V->FCaptionTextBounds), 0);
}

TEST_F(SkinFormTest, BorderWidthRingAndEmptyCaption) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 400, 300});
  F->SetBorderWidth(5);
  F->SetCaption(u"");
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  C->CalculateViewInfo();
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  EXPECT_EQ(V->FClientOffset, 5);
  const Integer W = F->Width(), H = F->Height();
  wstest::TDibSection Printed(W, H), Expected(W, H);
  Print(F->Handle(), Printed);
  // The ring shows the form content; inside it nothing is drawn.
  const TRect Content = V->ContentRect();
  Fill(Expected, SentinelPixel);
  Info->FormContent->Draw(Expected.DC, Content, 0, esNormal);
  GdiFlush();
  const TRect Inner = cxRectInflate(Content, -5);
  EXPECT_EQ(Differing(Printed, Expected, Content, Inner), 0);
  EXPECT_EQ(Printed.Pixels[(Inner.Top + 2) * W + Inner.Left + 2], SentinelPixel);
  // No text for an empty caption: the band is the caption element and buttons.
  Fill(Expected, SentinelPixel);
  V->CaptionElement()->Draw(Expected.DC, V->BorderBounds(bTop), 0, V->FActive ? esActive : esActiveDisabled);
  GdiFlush();
  TRect Band = V->CaptionBounds();
  for (Integer I = 0; I < V->IconInfoList()->Count(); ++I) {
    TdxSkinFormIconInfo* Icon = V->IconInfoList()->Items(I);
    if (Icon->FIconType == sfiMenu)
      Band.Left = std::max(Band.Left, Icon->FHitBounds.Right);
    else
      Band.Right = std::min(Band.Right, Icon->FHitBounds.Left);
  }
  EXPECT_EQ(Differing(Printed, Expected, Band), 0);
}

// A frame with its parent's background draws that background, through its
// form's skin.
TEST_F(SkinFormTest, FrameWithParentBackgroundDrawsItsParent) {
  swtest::TScopedChoice Frames([](HWND AHandle) {
    TWinControl* C = FindControl(AHandle);
    if (C && C->IsExactly<TPanel>()) return TdxSkinWinControllerClass(ClassOf<TdxSkinFrameController>());
    return dxSkinGetControllerClassForWindow(AHandle);
  });
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 400, 300});
  TPanel* Frame = swtest::AddControl<TPanel>(F.get(), 20, 20, 120, 80);
  ASSERT_TRUE(Frame->ControlStyle().Contains(csParentBackground));
  Shown(F.get());
  auto* C = dynamic_cast<TdxSkinFrameController*>(ControllerOf(Frame));
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Master(), ControllerOf(F.get()));
  EXPECT_EQ(C->LookAndFeelPainter(), Painter);
  C->CalculateViewInfo();
  wstest::TDibSection Drawn(120, 80), Expected(120, 80);
  Fill(Drawn, SentinelPixel);
  Fill(Expected, SentinelPixel);
  C->DrawWindowBackground(Drawn.DC);
  cxPaintCanvas()->BeginPaint(Expected.DC);
  cxDrawTransparentControlBackground(Frame, cxPaintCanvas(), C->ViewInfo()->FClientBounds, false);
  cxPaintCanvas()->EndPaint();
  GdiFlush();
  EXPECT_EQ(Differing(Drawn, Expected, TRect{0, 0, 120, 80}), 0);
  EXPECT_NE(Drawn.Pixels[40 * 120 + 60], SentinelPixel);
}

// A frame side thinner than 3 pixels makes every side be drawn over the form
// content, its frame element only in the side's outer strip. No built-in skin
// has such a frame, so Black's left side takes a narrow element of its own.
TEST_F(SkinFormTest, ThinBordersAreComposedOverTheFormContent) {
  TdxSkinElement* Narrow = nullptr;
  TdxSkin* Data = Info->Skin();
  for (Integer G = 0; G < Data->GroupCount() && !Narrow; ++G)
    for (Integer I = 0; I < Data->Groups(G)->Count() && !Narrow; ++I) {
      TdxSkinElement* E = Data->Groups(G)->Elements(I);
      const Integer W = std::max(E->Size().cx, E->MinSize()->Width());
      if (W > 0 && W < 3 && !E->Image()->Empty() && E->Size().cy > 0) Narrow = E;
    }
  ASSERT_NE(Narrow, nullptr);
  TdxSkinElement*& Left = Info->FormFrames[true][bLeft];
  struct TRestore {
    TdxSkinElement*& Slot;
    TdxSkinElement* Saved;
    ~TRestore() { Slot = Saved; }
  } Restore{Left, Left};
  Left = Narrow;

  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 400, 300});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  C->Refresh();
  C->CalculateViewInfo();
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  ASSERT_TRUE(C->Painter()->IsBordersThin());
  const Integer W = F->Width(), H = F->Height();
  wstest::TDibSection Printed(W, H), Expected(W, H);
  Print(F->Handle(), Printed);
  Fill(Expected, SentinelPixel);
  const TdxSkinElementState State = V->FActive ? esActive : esActiveDisabled;
  const Integer BottomLimit = V->FWindowBounds.Bottom - V->SkinBorderWidth(bBottom);
  for (TcxBorder Side : {bBottom, bLeft, bRight}) {
    TRect R = V->BorderBounds(Side);
    if (Side != bBottom) {
      R.Top = V->BorderBounds(bTop).Bottom;
      R.Bottom = BottomLimit;
    }
    ASSERT_FALSE(cxRectIsEmpty(R)) << Side;
    Info->FormContent->Draw(Expected.DC, R, 0, State);
    TRect Part = R;
    const Integer Width = V->SkinBorderWidth(Side);
    if (Side == bLeft) Part.Right = Part.Left + Width;
    if (Side == bRight) Part.Left = Part.Right - Width;
    if (Side == bBottom) Part.Top = Part.Bottom - Width;
    // Through an element cache, as the painter draws: the cache keeps an
    // element without alpha as an opaque bitmap.
    TOwned<TdxSkinElementCache> Cache(New<TdxSkinElementCache>());
    Cache->DrawEx(Expected.DC, V->FrameElement(Side), Part, State);
    GdiFlush();
    EXPECT_EQ(Differing(Printed, Expected, R), 0) << "side " << Side;
  }
  // The left band's inner part shows the form content.
  const TRect LeftBand = V->BorderBounds(bLeft);
  EXPECT_GT(cxRectWidth(LeftBand), V->SkinBorderWidth(bLeft));
  F.reset();
}

// ---------------------------------------------------------------------------
// Messages.
TEST_F(SkinFormTest, NCPaintKeepsTheSendersRegionAndNoGdiObjects) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 400, 300});
  TMainMenu* Menu = New<TMainMenu>(F.get());
  TMenuItem* Item = New<TMenuItem>(Menu);
  Item->SetCaption(u"&Dosya");
  Menu->Items()->Add(Item);
  F->SetMenu(Menu);
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  C->CalculateViewInfo();
  EXPECT_TRUE(C->ViewInfo()->FHasMenu);
  SendMessageW(F->Handle(), WM_NCPAINT, 1, 0);
  const long Before = wstest::GdiObjects();
  for (Integer I = 0; I < 100; ++I) SendMessageW(F->Handle(), WM_NCPAINT, 1, 0);
  wstest::ExpectNoGdiLeak(Before);
  // The sender's region outlives the message.
  const TRect W = cxGetWindowRect(F->Handle());
  HRGN Own = CreateRectRgn(W.Left, W.Top, W.Right, W.Bottom);
  SendMessageW(F->Handle(), WM_NCPAINT, WPARAM(Own), 0);
  RECT Box{};
  EXPECT_NE(GetRgnBox(Own, &Box), ERROR);
  EXPECT_EQ(Box.right - Box.left, cxRectWidth(W));
  DeleteObject(Own);
}

// Caption buttons react to the mouse over them: released over the button
// they send its command, released elsewhere nothing.
TEST_F(SkinFormTest, CaptionButtonsClickedThroughNonClientMessages) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  C->CalculateViewInfo();
  TdxSkinFormNonClientAreaInfo* V = C->ViewInfo();
  TdxSkinFormIconInfo* Minimize = nullptr;
  ASSERT_TRUE(V->IconInfoList()->Find(sfiMinimize, Minimize));
  const TPoint Over = V->ClientToScreen(cxRectCenter(Minimize->FHitBounds));
  const LPARAM At = MAKELPARAM(Over.X, Over.Y);

  // Released away from the button: no command.
  SetCursorPos(Over.X, Over.Y);
  SendMessageW(F->Handle(), WM_NCLBUTTONDOWN, HTREDUCE, At);
  EXPECT_EQ(V->IconInfoList()->FIconPressed, Minimize);
  SetCursorPos(Over.X, Over.Y + 150);
  SendMessageW(F->Handle(), WM_NCMOUSEMOVE, HTCLIENT, At);
  EXPECT_EQ(Minimize->FState, esNormal);
  SendMessageW(F->Handle(), WM_NCLBUTTONUP, HTCLIENT, At);
  EXPECT_EQ(V->IconInfoList()->FIconPressed, nullptr);
  wstest::Pump(30);
  EXPECT_TRUE(F->Seen.empty());
  EXPECT_FALSE(IsIconic(F->Handle()));

  // Hot while the cursor is over it.
  SetCursorPos(Over.X, Over.Y);
  SendMessageW(F->Handle(), WM_NCMOUSEMOVE, HTREDUCE, At);
  EXPECT_EQ(V->IconInfoList()->FIconHot, Minimize);
  EXPECT_EQ(Minimize->FState, esHot);

  SendMessageW(F->Handle(), WM_NCLBUTTONDOWN, HTREDUCE, At);
  SendMessageW(F->Handle(), WM_NCLBUTTONUP, HTREDUCE, At);
  wstest::Pump(30);
  ASSERT_FALSE(F->Seen.empty());
  EXPECT_EQ(F->Seen[0].Msg, UINT(WM_SYSCOMMAND));
  EXPECT_EQ(F->Seen[0].WParam, WPARAM(SC_MINIMIZE));
  EXPECT_TRUE(IsIconic(F->Handle()));
  ShowWindow(F->Handle(), SW_RESTORE);

  // A disabled button sends nothing; the release is finished all the same.
  F->Seen.clear();
  C->CalculateViewInfo();
  TdxSkinFormIconInfo* Close = nullptr;
  ASSERT_TRUE(V->IconInfoList()->Find(sfiClose, Close));
  EnableMenuItem(GetSystemMenu(F->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(Close->Enabled());
  const TPoint OverClose = V->ClientToScreen(cxRectCenter(Close->FHitBounds));
  SetCursorPos(OverClose.X, OverClose.Y);
  V->IconInfoList()->MouseDown(V->ClientCursorPos());
  EXPECT_TRUE(C->NCMouseUp(V->ClientCursorPos()));
  wstest::Pump(30);
  EXPECT_TRUE(F->Seen.empty());
  EXPECT_TRUE(IsWindowVisible(F->Handle()));
}

// The system menu shown from a caption right-click keeps its items, and
// WM_SYSMENU hands the window's system menu to the skin controllers' event.
TEST_F(SkinFormTest, SystemMenuKeepsItsItems) {
  TOwned<TRecordingForm> F = NewForm(TRect{100, 100, 500, 400});
  TdxSkinCustomFormController* C = Shown(F.get());
  ASSERT_NE(C, nullptr);
  C->CalculateViewInfo();
  const HMENU Menu = GetSystemMenu(F->Handle(), FALSE);
  const int Items = GetMenuItemCount(Menu);
  ASSERT_GT(Items, 0);
  const TPoint Caption = C->ViewInfo()->ClientToScreen(cxRectCenter(C->ViewInfo()->FCaptionTextBounds));
  for (int I = 0; I < 3; ++I) {
    TMenuCloser Closer;
    SendMessageW(F->Handle(), WM_CONTEXTMENU, WPARAM(F->Handle()), MAKELPARAM(Caption.X, Caption.Y));
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(F->Handle(), FALSE)), Items) << "opening " << I;
  }
  // The menu is reverted after its loop, never under it: a menu freed while
  // the system still tracks it has it act on freed memory (it destroyed the
  // form's window under load).
  EXPECT_EQ(F->PoppedAliveAtExit, std::vector<bool>(3, true));
  wstest::Pump(30);
  EXPECT_EQ(FormControllerOf(F.get()), C);

  // Without a standard menu copy (none under Wine) building keeps the items.
  for (int I = 0; I < 3; ++I) C->ViewInfo()->BuildSystemMenu(GetSystemMenu(F->Handle(), FALSE));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(F->Handle(), FALSE)), Items);

  auto* Controller = static_cast<TdxSkinController*>(Skin.get());
  HMENU Seen = nullptr, Shown = nullptr;
  Controller->OnPopupSysMenu = TdxSkinPopupSysMenuEvent::Bind([&](TObject*, TCustomForm* AForm, HMENU AMenu) {
    if (AForm != F.get() || Seen) return;
    Seen = AMenu;
    Shown = GetSystemMenu(F->Handle(), FALSE);
  });
  {
    TMenuCloser Closer;
    SendMessageW(F->Handle(), 0x0313, 0, 0);
  }
  Controller->OnPopupSysMenu = nullptr;
  EXPECT_NE(Seen, nullptr);
  EXPECT_EQ(Seen, Shown);
  wstest::Pump(30);
}

// ---------------------------------------------------------------------------
// Non-client scroll bars.
class SkinFormScrollTest : public SkinFormTest {
 protected:
  void SetUp() override {
    SkinFormTest::SetUp();
    Form = NewForm(TRect{100, 100, 420, 340});
    C = Shown(Form.get());
    ASSERT_NE(C, nullptr);
    const HWND H = Form->Handle();
    ShowScrollBar(H, SB_BOTH, TRUE);
    SCROLLINFO SI{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    SetScrollInfo(H, SB_VERT, &SI, FALSE);
    SetScrollInfo(H, SB_HORZ, &SI, FALSE);
    SetWindowPos(H, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    wstest::Pump(30);
    C->CalculateViewInfo();
    S = C->ScrollBarsController();
  }
  void TearDown() override {
    Form.reset();
    SkinFormTest::TearDown();
  }
  TdxSkinFormScrollBarPartViewInfo* Part(TcxScrollBarPart APart) {
    return S->ScrollBarViewInfo(sbVertical)->GetPartViewInfo(APart);
  }
  std::vector<WPARAM> VerticalCodes() {
    std::vector<WPARAM> R;
    for (const TMessage& M : Form->Seen)
      if (M.Msg == WM_VSCROLL) R.push_back(M.WParam);
    return R;
  }
  TPoint Press(TcxScrollBarPart APart) {
    const TPoint P = cxRectCenter(Part(APart)->FBounds);
    const TPoint Screen = C->ViewInfo()->ClientToScreen(P);
    SetCursorPos(Screen.X, Screen.Y);
    return P;
  }

  TOwned<TRecordingForm> Form;
  TdxSkinCustomFormController* C = nullptr;
  TdxSkinFormScrollBarsController* S = nullptr;
};

namespace {
class TCountingFormPainter : public TdxSkinFormPainter {
  NV_CLASS(TCountingFormPainter, TdxSkinFormPainter)
 public:
  bool Skip = false;
  Integer Areas = 0, Bars = 0;
  void DrawScrollAreaElements() override {
    ++Areas;
    if (!Skip) inherited::DrawScrollAreaElements();
  }
  void DrawScrollBar(TdxSkinFormScrollBarViewInfo* AScrollBar) override {
    ++Bars;
    inherited::DrawScrollBar(AScrollBar);
  }
};
}  // namespace

// The scroll area's elements are drawn through an operation of their own,
// which a painter may replace; a window without bars draws none.
TEST_F(SkinFormScrollTest, ScrollAreaElementsAreOneOverridableStep) {
  TOwned<TCountingFormPainter> P(New<TCountingFormPainter>(C->ViewInfo()));
  auto Draw = [&] {
    P->BeginPaint(nullptr);
    P->DrawWindowScrollArea();
    P->EndPaint();
  };
  Draw();
  EXPECT_EQ(P->Areas, 1);
  EXPECT_EQ(P->Bars, 2);
  P->Skip = true;
  Draw();
  EXPECT_EQ(P->Areas, 2);
  EXPECT_EQ(P->Bars, 2);
  ShowScrollBar(Form->Handle(), SB_BOTH, FALSE);
  SetWindowPos(Form->Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  wstest::Pump(30);
  C->CalculateViewInfo();
  Draw();
  EXPECT_EQ(P->Areas, 2);
}

TEST_F(SkinFormScrollTest, BarsAndSizeGripLieBesideTheClient) {
  TdxSkinFormScrollBarViewInfo *Horz = S->ScrollBarViewInfo(sbHorizontal), *Vert = S->ScrollBarViewInfo(sbVertical);
  ASSERT_TRUE(Horz->FVisible && Vert->FVisible);
  const TRect Client = C->ViewInfo()->FClientBounds;
  EXPECT_EQ(Vert->FBounds.Left, Client.Right);
  EXPECT_EQ(Horz->FBounds.Top, Client.Bottom);
  EXPECT_TRUE(S->SizeGripVisible());
  EXPECT_EQ(S->SizeGripBounds(), (TRect{Client.Right, Client.Bottom, Vert->FBounds.Right, Horz->FBounds.Bottom}));
  EXPECT_FALSE(cxRectIntersect(Horz->FBounds, S->SizeGripBounds()));
  EXPECT_FALSE(cxRectIntersect(Vert->FBounds, S->SizeGripBounds()));
  for (TcxScrollBarPart P : {sbpLineUp, sbpLineDown, sbpThumbnail}) EXPECT_TRUE(Part(P)->FVisible) << P;
  EXPECT_EQ(S->HitTest(cxRectCenter(Part(sbpThumbnail)->FBounds)), Part(sbpThumbnail));
  // The thumb at the top leaves no page-up area to hit.
  EXPECT_FALSE(Part(sbpPageUp)->FVisible && cxRectWidth(Part(sbpPageUp)->FBounds) > 0 &&
               cxRectHeight(Part(sbpPageUp)->FBounds) > 0);
  EXPECT_THROW(S->GetTrackingScrollBarKind(), EdxException);
}

TEST_F(SkinFormScrollTest, PageRepeatsAfter400ThenEvery60Ms) {
  const TPoint P = Press(sbpPageDown);
  S->MouseDown(P);
  ASSERT_NE(S->ScrollTimerObject(), nullptr);
  EXPECT_EQ(S->ScrollTimerObject()->Interval(), 400);
  S->ScrollTimer(nullptr);
  EXPECT_EQ(S->ScrollTimerObject()->Interval(), 60);
  S->MouseUp(P);
  EXPECT_EQ(S->ScrollTimerObject(), nullptr);
  EXPECT_EQ(VerticalCodes(), (std::vector<WPARAM>{SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));

  // A line click sends its line and then only SB_ENDSCROLL.
  Form->Seen.clear();
  const TPoint L = Press(sbpLineDown);
  S->MouseDown(L);
  S->MouseUp(L);
  EXPECT_EQ(VerticalCodes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(SkinFormScrollTest, ThumbDragMovesByTheRangeOverTheFreeTrack) {
  const Integer FreeTrack = cxRectHeight(Part(sbpPageDown)->FBounds) + cxRectHeight(Part(sbpPageUp)->FBounds);
  ASSERT_GT(FreeTrack, 0);
  const TPoint P = Press(sbpThumbnail);
  S->MouseDown(P);
  EXPECT_TRUE(S->IsTracking());
  EXPECT_EQ(S->GetTrackingScrollBarKind(), sbVertical);
  S->MouseMove(TPoint{P.X, P.Y + FreeTrack});
  EXPECT_NEAR(S->TrackPosition(), 90, 0.01);
  // Further on it stops at the last position the page allows.
  S->MouseMove(TPoint{P.X, P.Y + 3 * FreeTrack});
  EXPECT_NEAR(S->TrackPosition(), 91, 0.01);
  S->MouseUp(P);
  EXPECT_EQ(VerticalCodes(), (std::vector<WPARAM>{MAKEWPARAM(SB_THUMBPOSITION, 91), SB_ENDSCROLL}));
  EXPECT_FALSE(S->IsTracking());
}

// A thumb that fills its track has nothing to divide by, and no drag goes
// past the last page.
TEST(SkinFormScrollArithmetic, ScaleAndLastPosition) {
  const SCROLLINFO Info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 0, 0};
  EXPECT_EQ(TdxSkinFormScrollBarsController::CalculateTrackingScale(Info, 0), 0.0f);
  EXPECT_FLOAT_EQ(TdxSkinFormScrollBarsController::CalculateTrackingScale(Info, 45), 2.0f);
  EXPECT_EQ(TdxSkinFormScrollBarsController::LastScrollPosition(Info), 91);
  const SCROLLINFO NoPage{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
  EXPECT_EQ(TdxSkinFormScrollBarsController::LastScrollPosition(NoPage), 100);
}

// ---------------------------------------------------------------------------
// The screen shows what WM_PRINT draws, for the installer's dialog and a
// sizeable form.
TEST_F(SkinFormTest, ScreenMatchesThePrintedFrame) {
  TOwned<TForm> D(CreateMessageDialog(u"Emin misiniz?", mtConfirmation, {mbYes, mbNo}));
  D->SetCaption(u"NORVEL PM - Setup");
  TOwned<TRecordingForm> F = NewForm(TRect{60, 60, 380, 300});
  F->SetCaption(u"Kurulum");
  Shown(F.get());
  D->SetLeft(F->Left() + F->Width() + 20);
  D->SetTop(F->Top());
  Shown(D.get());
  for (TWinControl* W : std::initializer_list<TWinControl*>{F.get(), D.get()})
    SetWindowPos(W->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetCursorPos(2, 2);
  wstest::Pump(200);

  const Integer SheetW = F->Width() + D->Width() + 30, SheetH = 2 * std::max(F->Height(), D->Height()) + 30;
  wstest::TDibSection Sheet(SheetW, SheetH);
  Fill(Sheet, 0x00FFFFFF);
  HDC Screen = GetDC(nullptr);
  Integer Left = 10;
  for (TWinControl* W : std::initializer_list<TWinControl*>{F.get(), D.get()}) {
    TdxSkinCustomFormController* C = FormControllerOf(W);
    ASSERT_NE(C, nullptr);
    const Integer Width = W->Width(), Height = W->Height();
    wstest::TDibSection Printed(Width, Height), Shot(Width, Height);
    Print(W->Handle(), Printed, PRF_NONCLIENT);
    const TRect R = cxGetWindowRect(W->Handle());
    BitBlt(Shot.DC, 0, 0, Width, Height, Screen, R.Left, R.Top, SRCCOPY);
    GdiFlush();
    // The frame: every band of the non-client area.
    Integer Compared = 0, Different = 0;
    for (Integer Side = bLeft; Side <= bBottom; ++Side) {
      const TRect B = C->ViewInfo()->BorderBounds(TcxBorder(Side));
      Compared += cxRectWidth(B) * cxRectHeight(B);
      Different += Differing(Printed, Shot, B);
    }
    EXPECT_GT(Compared, 0);
    EXPECT_LE(Different, Compared / 20) << UTF8Encode(W->Caption());
    BitBlt(Sheet.DC, Left, 10, Width, Height, Shot.DC, 0, 0, SRCCOPY);
    BitBlt(Sheet.DC, Left, 20 + Height, Width, Height, Printed.DC, 0, 0, SRCCOPY);
    Left += Width + 10;
  }
  ReleaseDC(nullptr, Screen);
  GdiFlush();
  TOwned<TcxBitmap32> Png = gxtest::Surface(SheetW, SheetH);
  for (Integer Y = 0; Y < SheetH; ++Y) {
    auto* Row = static_cast<DWORD*>(Png->ScanLine(Y));
    for (Integer X = 0; X < SheetW; ++X) Row[X] = Sheet.Pixels[Y * SheetW + X] | 0xFF000000u;
  }
  pngart::SavePng(Png.get(), "skinned_forms.png", "skins");
}

