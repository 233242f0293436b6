// The base control: bounds with and without a window, the border, the
// scroll-bar layout loop and its data rules, locking, erasing, and the
// control painted with its bars and size grip.
#include "LookAndFeelArtefact.h"
#include "LookAndFeelTestSupport.h"
#include "ScrollBarTestSupport.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

constexpr TColor BorderColor = TColor(RGB(200, 0, 0));
constexpr TColor GripColor = TColor(RGB(0, 0, 200));
constexpr TColor ContentColor = clWhite;

class TBorderPainter : public lftest::TTestPainter {
  NV_CLASS(TBorderPainter, lftest::TTestPainter)
 public:
  Integer BorderSize() override { return 2; }
  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override { ACanvas->FrameRect(R, BorderColor, 2); }
  TColor DefaultSizeGripAreaColor() override { return GripColor; }
};

class TTestControlScrollBar : public TcxControlScrollBar {
  NV_CLASS(TTestControlScrollBar, TcxControlScrollBar)
 protected:
  TcxScrollBarHelperClass GetHelperClass() override { return ClassOf<sbtest::TTestScrollBarHelper>(); }
};

class TTestSizeGrip : public TcxSizeGrip {
  NV_CLASS(TTestSizeGrip, TcxSizeGrip)
 public:
  void Draw(TCanvas* ACanvas) override {
    ACanvas->Brush()->SetColor(GripColor);
    ACanvas->FillRect(ClientRect());
  }
};

// Content of a chosen size scrolled by pixels.
class TTestControl : public TcxControl {
  NV_CLASS(TTestControl, TcxControl)
 public:
  TSize Content{0, 0};
  bool AllowHide = true;
  Integer InitCalls = 0;
  Integer Updates = 0;
  TBorderPainter* Painter = nullptr;
  void Destroy() override {
    if (Painter) Painter->Free();
    inherited::Destroy();
  }
  TcxCustomLookAndFeelPainter* GetLookAndFeelPainter() override {
    return Painter ? Painter : inherited::GetLookAndFeelPainter();
  }
  void InitScrollBarsParameters() override {
    ++InitCalls;
    const TRect R = ClientBounds();
    SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, 1, R.Right - R.Left, 0, true, AllowHide);
    SetScrollBarInfo(sbVertical, 0, Content.cy - 1, 1, R.Bottom - R.Top, 0, true, AllowHide);
  }
  void DoUpdateScrollBars() override {
    ++Updates;
    inherited::DoUpdateScrollBars();
  }
  void DoPaint() override {
    inherited::DoPaint();
    Canvas()->FillRect(ClientBounds(), ContentColor);
  }
  TcxControlScrollBarClass GetScrollBarClass(TScrollBarKind) override { return ClassOf<TTestControlScrollBar>(); }
  TcxSizeGripClass GetSizeGripClass() override { return ClassOf<TTestSizeGrip>(); }
};

// A control whose bars flip every time it is asked.
class TFlipping : public TTestControl {
  NV_CLASS(TFlipping, TTestControl)
 public:
  bool Show = false;
  void InitScrollBarsParameters() override {
    ++InitCalls;
    Show = !Show;
    SetScrollBarInfo(sbHorizontal, 0, Show ? 1000 : 0, 1, 10, 0, true, true);
    SetScrollBarInfo(sbVertical, 0, Show ? 1000 : 0, 1, 10, 0, true, true);
  }
};
struct TControlOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TTestControl* C;
  explicit TControlOnForm(TSize AContent = {0, 0}, bool AShow = true) {
    Form->SetBounds(150, 150, 300, 260);
    C = New<TTestControl>(Form.get());
    C->Content = AContent;
    C->SetBounds(10, 10, 200, 150);
    C->SetParent(Form.get());
    if (AShow) {
      Form->Show();
      C->HandleNeeded();
      Pump(30);
    }
  }
  TcxScrollBarData* Data(TScrollBarKind K) {
    return (K == sbHorizontal ? C->GetHScrollBar() : C->GetVScrollBar())->GetData();
  }
};

}  // namespace

TEST(cxControl, BoundsAndCanvasWithoutAWindow) {
  TOwned<TTestControl> C(New<TTestControl>(nullptr));
  C->SetBounds(0, 0, 120, 80);
  EXPECT_FALSE(C->HandleAllocated());
  EXPECT_EQ(C->Bounds(), (TRect{0, 0, 120, 80}));
  TcxCanvas* Measuring = C->ActiveCanvas();
  EXPECT_TRUE(Measuring->Is<TcxScreenCanvas>());
  EXPECT_EQ(C->ActiveCanvas(), Measuring);  // made once
  EXPECT_EQ(C->BorderStyle(), cxcbsNone);
  EXPECT_EQ(C->ScrollBars(), ssBoth);
  EXPECT_TRUE(C->FocusOnClick());
  EXPECT_TRUE(C->TabStop());
}

TEST(cxControl, BorderSizeFollowsTheStyle) {
  TControlOnForm F({400, 400});
  F.C->Painter = New<TBorderPainter>();
  EXPECT_EQ(F.C->GetBorderSize(), 0);  // cxcbsNone whatever the painter says
  const TRect Before = F.C->ClientBounds();
  F.C->SetBorderStyle(cxcbsDefault);
  EXPECT_EQ(F.C->GetBorderSize(), 2);
  const TRect After = F.C->ClientBounds();
  EXPECT_EQ(After.Left, Before.Left + 2);
  EXPECT_EQ(After.Top, Before.Top + 2);
  // The bars were laid out again inside the border.
  EXPECT_EQ(F.C->GetHScrollBar()->GetBoundsRect().Bottom, 150 - 2);
  EXPECT_EQ(F.C->GetVScrollBar()->GetBoundsRect().Right, 200 - 2);
}

TEST(cxControl, ScrollBarsFollowTheContent) {
  const TSize Bar = GetScrollBarSize();
  struct {
    const char* Name;
    TSize Content;
    TScrollStyle Style;
    bool AllowHide;
    bool H, V, HEnabled, VEnabled, Grip;
  } const Cases[] = {
      {"fits", {100, 100}, ssBoth, true, false, false, true, true, false},
      {"wide", {400, 100}, ssBoth, true, true, false, true, true, false},
      // The horizontal bar takes height from the client: the content no longer fits.
      {"wide and just tall enough", {400, 140}, ssBoth, true, true, true, true, true, true},
      {"both", {400, 400}, ssBoth, true, true, true, true, true, true},
      // ssVertical hides the horizontal bar whatever the control allows.
      {"vertical only", {400, 400}, ssVertical, true, false, true, true, true, false},
      // A range that needs no scrolling, not allowed to hide: shown disabled.
      {"no hide", {100, 100}, ssBoth, false, true, true, false, false, true},
  };
  for (const auto& T : Cases) {
    SCOPED_TRACE(T.Name);
    TControlOnForm F(T.Content);
    F.C->AllowHide = T.AllowHide;
    F.C->SetScrollBars(T.Style);
    F.C->BoundsChanged();
    EXPECT_EQ(F.C->GetHScrollBarVisible(), T.H);
    EXPECT_EQ(F.C->GetVScrollBarVisible(), T.V);
    if (T.H) {
      EXPECT_EQ(F.C->GetHScrollBar()->GetEnabled(), T.HEnabled);
    }
    if (T.V) {
      EXPECT_EQ(F.C->GetVScrollBar()->GetEnabled(), T.VEnabled);
    }
    EXPECT_EQ(F.C->GetSizeGrip()->Visible(), T.Grip);
    const TRect CB = F.C->ClientBounds();
    EXPECT_EQ(CB.Right, 200 - (T.V ? Bar.cx : 0));
    EXPECT_EQ(CB.Bottom, 150 - (T.H ? Bar.cy : 0));
    if (T.H) {
      EXPECT_EQ(F.C->GetHScrollBar()->GetBoundsRect(), (TRect{0, CB.Bottom, CB.Right, 150}));
    }
    if (T.V) {
      EXPECT_EQ(F.C->GetVScrollBar()->GetBoundsRect(), (TRect{CB.Right, 0, 200, CB.Bottom}));
    }
    if (T.Grip) {
      EXPECT_EQ(F.C->GetSizeGrip()->BoundsRect(), (TRect{CB.Right, CB.Bottom, 200, 150}));
    }
    if (T.H && T.HEnabled) {
      EXPECT_EQ(F.C->GetHScrollBar()->GetPageSize(), CB.Right);
    }
  }
}

TEST(cxControl, DataValidity) {
  TOwned<TcxScrollBarData> Owned(New<TcxScrollBarData>());
  TcxScrollBarData& D = *Owned;
  struct {
    Integer Min, Max, Pos, Page;
    bool Valid;
  } const Cases[] = {{0, 10, 0, 10, true}, {0, 10, 0, 11, false}, {5, 4, 5, 0, false}, {0, 10, -1, 0, false}};
  for (const auto& C : Cases) {
    D.Min = C.Min;
    D.Max = C.Max;
    D.Position = C.Pos;
    D.PageSize = C.Page;
    D.Validate();
    EXPECT_EQ(D.IsValid(), C.Valid);
  }
  // Data with the position below Min is not applied, but Enabled and Visible are.
  TControlOnForm F({400, 400});
  TcxControlScrollBar* H = static_cast<TcxControlWindowedScrollBars*>(F.C->MainScrollBars())->GetHScrollBar();
  const Integer Page = H->PageSize();
  TcxScrollBarData* HD = F.Data(sbHorizontal);
  HD->Position = -5;
  HD->PageSize = 3;
  HD->Enabled = false;
  HD->Validate();
  H->ApplyData();
  EXPECT_EQ(H->PageSize(), Page);
  EXPECT_FALSE(H->Enabled());
  EXPECT_TRUE(H->Visible());
}

TEST(cxControl, LockingBatchesUpdates) {
  TControlOnForm F({400, 400});
  F.C->UnlockScrollBars();  // without a lock: nothing
  const Integer Updates = F.C->Updates;
  F.C->LockScrollBars();
  F.C->LockScrollBars();
  F.C->Content = {100, 100};
  F.C->UpdateScrollBars();
  F.C->UpdateScrollBars();
  F.C->UnlockScrollBars();
  EXPECT_EQ(F.C->Updates, Updates);
  EXPECT_TRUE(F.C->GetHScrollBarVisible());
  F.C->UnlockScrollBars();
  EXPECT_GT(F.C->Updates, Updates);
  EXPECT_FALSE(F.C->GetHScrollBarVisible());
  EXPECT_FALSE(F.C->GetVScrollBarVisible());
}

TEST(cxControl, OscillatingBarsStopAfterFourRounds) {
  TOwned<TForm> Form(New<TForm>(Application));
  TFlipping* C = New<TFlipping>(Form.get());
  C->SetBounds(0, 0, 100, 100);
  C->SetParent(Form.get());
  C->HandleNeeded();
  C->InitCalls = 0;
  C->UpdateScrollBars();
  EXPECT_GT(C->InitCalls, 0);
  EXPECT_LE(C->InitCalls, 40);
}

TEST(cxControl, EraseOnlyWhenAsked) {
  TControlOnForm F({100, 100});
  F.C->SetDoubleBuffered(true);
  HDC DC = GetDC(F.C->Handle());
  EXPECT_EQ(F.C->Perform(WM_ERASEBKGND, WPARAM(DC), 0), 0);
  // Painting into a memory DC (the DC stands in LParam too) always erases.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(50, 50, true));
  B->cxCanvas()->FillRect(B->ClientRect(), clBlack);
  F.C->SetColor(clLime);
  HDC M = B->Canvas()->Handle();
  EXPECT_EQ(F.C->Perform(WM_ERASEBKGND, WPARAM(M), LPARAM(M)), 1);
  EXPECT_EQ(TColor(GetPixel(M, 10, 10)), TColor(clLime));
  ReleaseDC(F.C->Handle(), DC);
}

TEST(cxControl, PaintsBorderBarsAndGrip) {
  TControlOnForm F({400, 400});
  F.C->Painter = New<TBorderPainter>();
  F.C->SetBorderStyle(cxcbsDefault);
  F.Form->Invalidate();
  F.Form->Update();
  Pump(100);
  // The control painted through a message with its own DC.
  TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(200, 150, true));
  HDC S = Shot->Canvas()->Handle();
  F.C->Perform(WM_PAINT, WPARAM(S), 0);
  lfart::SavePng(Shot.get(), "cxControl.png");
  // The bar and grip windows are placed in the corner the border leaves.
  const TSize Bar = GetScrollBarSize();
  EXPECT_EQ(F.C->GetSizeGrip()->BoundsRect(), (TRect{200 - 2 - Bar.cx, 150 - 2 - Bar.cy, 198, 148}));
  auto Px = [&](Integer X, Integer Y) { return TColor(GetPixel(S, X, Y)); };
  EXPECT_EQ(Px(0, 0), BorderColor);
  EXPECT_EQ(Px(199, 75), BorderColor);
  EXPECT_EQ(Px(50, 50), ContentColor);
}

namespace {

class TScrollingControl : public TcxControl, public IdxScrollingControl {
  NV_CLASS(TScrollingControl, TcxControl)
 public:
  TSize Content{400, 300};
  Integer Left = 0, Top = 0;
  Integer GetLeftPos() override { return Left; }
  void SetLeftPos(Integer AValue) override { Left = AValue; }
  Integer GetTopPos() override { return Top; }
  void SetTopPos(Integer AValue) override { Top = AValue; }
  TSize GetContentSize() override { return Content; }
  TcxControl* GetInstance() override { return this; }
  void InitScrollBarsParameters() override { TdxScrollHelper::InitScrollBarsParameters(this); }
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, Integer& APos) override {
    TdxScrollHelper::Scroll(this, AKind, ACode, APos);
  }
};

}  // namespace

TEST(cxControl, ScrollHelperClampsToTheContent) {
  TOwned<TForm> Form(New<TForm>(Application));
  TScrollingControl* C = New<TScrollingControl>(Form.get());
  C->SetBounds(0, 0, 200, 150);
  C->SetParent(Form.get());
  C->HandleNeeded();
  const TRect CB = C->ClientBounds();
  const Integer ClientH = CB.Bottom - CB.Top, ClientW = CB.Right - CB.Left;
  EXPECT_TRUE(C->GetHScrollBarVisible());
  EXPECT_TRUE(C->GetVScrollBarVisible());
  Integer Pos = 0;
  C->Scroll(sbVertical, scLineDown, Pos);
  EXPECT_EQ(Pos, 10);
  C->Scroll(sbVertical, scPageDown, Pos);
  EXPECT_EQ(Pos, 10 + ClientH);
  Pos = 10000;
  C->Scroll(sbVertical, scTrack, Pos);
  EXPECT_EQ(Pos, 300 - ClientH);
  C->Scroll(sbHorizontal, scPageUp, Pos);
  EXPECT_EQ(Pos, 0);
  Pos = 1000;
  C->Scroll(sbHorizontal, scTrack, Pos);
  EXPECT_EQ(Pos, 400 - ClientW);
  // Content smaller than the client keeps both positions at 0.
  C->Content = {50, 50};
  TdxScrollHelper::CheckPositions(C);
  EXPECT_EQ(C->Left, 0);
  EXPECT_EQ(C->Top, 0);
  EXPECT_FALSE(C->GetHScrollBarVisible());
  EXPECT_FALSE(C->GetVScrollBarVisible());
}
