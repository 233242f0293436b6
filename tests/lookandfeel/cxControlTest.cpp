// The base control: bounds with and without a window, the border, the
// scroll-bar layout loop and its data rules, locking, erasing, and the
// control painted with its bars and size grip.
#include "LookAndFeelArtefact.h"
#include "NvForegroundTurn.h"
#include "LookAndFeelTestSupport.h"
#include "ScrollBarTestSupport.h"

#include "cxControls.h"

#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

// Border, grip and content each get a colour of their own, so a single pixel read from a
// screenshot tells which part painted it.
constexpr TColor BorderColor = TColor(RGB(200, 0, 0));
constexpr TColor GripColor = TColor(RGB(0, 0, 200));
constexpr TColor ContentColor = clWhite;

// BorderSize and the width given to FrameRect must stay equal: the first moves the client area and
// the bars inwards, the second fills the strip this leaves. DefaultSizeGripAreaColor returns the
// colour TTestSizeGrip fills with, so the grip corner looks the same whichever of them paints it.
class TBorderPainter : public lftest::TTestPainter {
  NV_CLASS(TBorderPainter, lftest::TTestPainter)
 public:
  Integer BorderSize() override { return 2; }
  void DrawBorder(TcxCanvas* ACanvas, const TRect& R) override { ACanvas->FrameRect(R, BorderColor, 2); }
  TColor DefaultSizeGripAreaColor() override { return GripColor; }
};

// The test helper is put in through GetHelperClass so that bar parts can be recognised by colour.
// The pixel checks compare the arrows with sbtest::PartColor, which would not hold with the
// control's normal helper.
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
  // With the default size of 0 x 0 both ranges run from 0 to -1, so a test that wants bars has to
  // set a content size first.
  TSize Content{0, 0};
  bool AllowHide = true;
  Integer InitCalls = 0;
  Integer Updates = 0;
  TBorderPainter* Painter = nullptr;
  // The control owns its Painter: tests assign a new one and never free it themselves.
  void Destroy() override {
    if (Painter) Painter->Free();
    inherited::Destroy();
  }
  TcxCustomLookAndFeelPainter* GetLookAndFeelPainter() override {
    return Painter ? Painter : inherited::GetLookAndFeelPainter();
  }
  // The page is the client size at the moment of the call, which shrinks once the other bar is
  // shown. So the layout has to ask again after showing a bar. For content 140 high in a control
  // 150 high, the page of 150 is enough at first; with a 17-pixel horizontal bar it drops to 133
  // and the vertical bar is needed too.
  void InitScrollBarsParameters() override {
    ++InitCalls;
    const TRect R = ClientBounds();
    SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, 1, R.Right - R.Left, 0, true, AllowHide);
    SetScrollBarInfo(sbVertical, 0, Content.cy - 1, 1, R.Bottom - R.Top, 0, true, AllowHide);
  }
  // Counts layout updates that really run, as opposed to requests; the locking test relies on the
  // difference.
  void DoUpdateScrollBars() override {
    ++Updates;
    inherited::DoUpdateScrollBars();
  }
  // The fill comes after the inherited paint and stays within ClientBounds, so it covers the
  // background but not the border, the bars or the grip corner.
  void DoPaint() override {
    inherited::DoPaint();
    Canvas()->FillRect(ClientBounds(), ContentColor);
  }
  TcxControlScrollBarClass GetScrollBarClass(TScrollBarKind) override { return ClassOf<TTestControlScrollBar>(); }
  TcxSizeGripClass GetSizeGripClass() override { return ClassOf<TTestSizeGrip>(); }
  // Copies what a buffered paint drew into its memory DC before it goes to the screen.
  TcxBitmap32* BufferShot = nullptr;
  bool BufferShotTaken = false;
  // The copy is taken after the inherited call, when the drawing is finished. A WM_PAINT from the
  // system has no DC in WParam and is passed over; one that carries a DC belonging to no window is
  // painting into memory, and that is the picture wanted. The size 200 x 150 is that of the
  // control in TControlOnForm.
  void WndProc(TMessage& Message) override {
    inherited::WndProc(Message);
    if (Message.Msg == WM_PAINT && Message.WParam && BufferShot && WindowFromDC(HDC(Message.WParam)) == nullptr) {
      BitBlt(BufferShot->Canvas()->Handle(), 0, 0, 200, 150, HDC(Message.WParam), 0, 0, SRCCOPY);
      BufferShotTaken = true;
    }
  }
};

// A control whose bars flip every time it is asked.
class TFlipping : public TTestControl {
  NV_CLASS(TFlipping, TTestControl)
 public:
  bool Show = false;
  // A range of 0 to 1000 with a page of 10 needs a bar, and a range of 0 to 0 does not. As each
  // call gives the opposite answer to the one before, the layout can never settle by itself and
  // has to be stopped by a limit on its rounds.
  void InitScrollBarsParameters() override {
    ++InitCalls;
    Show = !Show;
    SetScrollBarInfo(sbHorizontal, 0, Show ? 1000 : 0, 1, 10, 0, true, true);
    SetScrollBarInfo(sbVertical, 0, Show ? 1000 : 0, 1, 10, 0, true, true);
  }
};
struct TControlOnForm {
  // The form owns the control, so C is a plain pointer that is valid as long as Form lives and
  // must not be freed by a test.
  TOwned<TForm> Form{New<TForm>(Application)};
  TTestControl* C;
  explicit TControlOnForm(TSize AContent = {0, 0}, bool AShow = true) {
    Form->SetBounds(150, 150, 300, 260);
    C = New<TTestControl>(Form.get());
    C->Content = AContent;
    // The size 200 x 150 is repeated as plain numbers in the expected rectangles and in the buffer
    // copy of TTestControl, so all of them have to change together.
    C->SetBounds(10, 10, 200, 150);
    C->SetParent(Form.get());
    if (AShow) {
      Form->Show();
      C->HandleNeeded();
      Pump(30);
    }
  }
  // Hands out the live data object of the bar, not a copy. Changes made through it reach the bar
  // only with ApplyData.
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
  // Without a window there is no window DC to draw on, so the control falls back to a screen
  // canvas, which is enough for measuring text.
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
  // Taken with the painter already assigned and the style still cxcbsNone, so the shift of 2
  // measured below comes from the style alone.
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
  // Bar sizes come from the system, so the expected rectangles are computed from them and not
  // written as numbers.
  const TSize Bar = GetScrollBarSize();
  // H and V say which bars are expected. HEnabled and VEnabled count only for a bar that is shown,
  // because the loop does not look at the state of a hidden one. Grip is true exactly in the rows
  // where both bars are shown, as the grip fills the corner between them.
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
    // AllowHide is a plain field, so setting it tells the control nothing. BoundsChanged makes the
    // control ask for the parameters again with the new values.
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
      // The horizontal bar ends at CB.Right and not at 200, leaving the corner to the grip. With
      // 17-pixel bars and both shown it is {0, 133, 183, 150}, the vertical bar is {183, 0, 200,
      // 133} and the grip {183, 133, 200, 150}.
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
  // The rows pin the limits of the rule. In a range of 0 to 10 a page of 10 is still valid and 11
  // is not, a Max just one below Min is already invalid, and so is a position one below Min.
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
  // Remembered so that the refusal can be seen: had the invalid data been applied, the page size
  // would have become 3.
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
  // The baseline is read after the stray unlock. That unlock must not push the lock count below
  // zero, or the two locks that follow would no longer need two unlocks.
  const Integer Updates = F.C->Updates;
  F.C->LockScrollBars();
  F.C->LockScrollBars();
  // The new content fits, so the next update that really runs has to hide both bars. As long as
  // they stay visible, no update has got through the lock.
  F.C->Content = {100, 100};
  F.C->UpdateScrollBars();
  F.C->UpdateScrollBars();
  F.C->UnlockScrollBars();
  // The first unlock only takes off the inner lock. The count is unchanged and the bar still
  // reflects the old content of 400 x 400.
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
  // Creating the window may already have laid out the bars, so the count starts again here and
  // covers the one explicit update.
  C->InitCalls = 0;
  C->UpdateScrollBars();
  EXPECT_GT(C->InitCalls, 0);
  // The limit is loose on purpose: it shows that the loop ends without fixing how many times one
  // round asks for the parameters. The check above makes sure the loop ran at all.
  EXPECT_LE(C->InitCalls, 40);
}

TEST(cxControl, EraseOnlyWhenAsked) {
  TControlOnForm F({100, 100});
  F.C->SetDoubleBuffered(true);
  HDC DC = GetDC(F.C->Handle());
  // A double-buffered control covers its whole area when it paints, so erasing the window first
  // would only cause flicker. The result 0 reports that nothing was erased.
  EXPECT_EQ(F.C->Perform(WM_ERASEBKGND, WPARAM(DC), 0), 0);
  // Painting into a memory DC (the DC stands in LParam too) always erases.
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(50, 50, true));
  B->cxCanvas()->FillRect(B->ClientRect(), clBlack);
  F.C->SetColor(clLime);
  HDC M = B->Canvas()->Handle();
  // The bitmap was filled with black before the colour was set to lime, so a lime pixel proves
  // that this message did the erasing and did not merely return 1.
  EXPECT_EQ(F.C->Perform(WM_ERASEBKGND, WPARAM(M), LPARAM(M)), 1);
  EXPECT_EQ(TColor(GetPixel(M, 10, 10)), TColor(clLime));
  ReleaseDC(F.C->Handle(), DC);
}

TEST(cxControl, PaintsBorderBarsAndGrip) {
  TControlOnForm F({400, 400});
  F.C->Painter = New<TBorderPainter>();
  F.C->SetBorderStyle(cxcbsDefault);
  F.C->SetDoubleBuffered(true);
  F.Form->Invalidate();
  F.Form->Update();
  Pump(100);
  // The bar and grip windows are placed in the corner the border leaves.
  const TSize Bar = GetScrollBarSize();
  // The grip's far edges are 198 and 148, two pixels inside the control. With 17-pixel bars the
  // rectangle is {181, 131, 198, 148}.
  EXPECT_EQ(F.C->GetSizeGrip()->BoundsRect(), (TRect{200 - 2 - Bar.cx, 150 - 2 - Bar.cy, 198, 148}));
  const TRect H = F.C->GetHScrollBar()->GetBoundsRect(), V = F.C->GetVScrollBar()->GetBoundsRect();
  const TRect G = F.C->GetSizeGrip()->BoundsRect();
  // Both ways of painting have to give the same picture, so they share these checks. The points at
  // 0, 0 and 199, 75 lie in the two-pixel border, 50, 50 lies in the content, and the arrows are
  // read four pixels in from the start of each bar.
  auto Check = [&](TcxBitmap32* Shot, const char* Road) {
    SCOPED_TRACE(Road);
    auto Px = [&](Integer X, Integer Y) { return TColor(GetPixel(Shot->Canvas()->Handle(), X, Y)); };
    // The arrow nearest the origin of each bar, normal or hot under a stray cursor.
    auto IsArrow = [](TColor C) {
      return C == sbtest::PartColor(sbpLineUp, cxbsNormal) || C == sbtest::PartColor(sbpLineUp, cxbsHot);
    };
    EXPECT_EQ(Px(0, 0), BorderColor);
    EXPECT_EQ(Px(199, 75), BorderColor);
    EXPECT_EQ(Px(50, 50), ContentColor);
    EXPECT_TRUE(IsArrow(Px(H.Left + 4, (H.Top + H.Bottom) / 2))) << std::hex << Px(H.Left + 4, H.Top + 4);
    EXPECT_TRUE(IsArrow(Px((V.Left + V.Right) / 2, V.Top + 4))) << std::hex << Px(V.Left + 4, V.Top + 4);
    EXPECT_EQ(Px((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2), GripColor);
  };
  // Through a message with its own DC: the bar windows are drawn into it.
  TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(200, 150, true));
  F.C->Perform(WM_PAINT, WPARAM(Shot->Canvas()->Handle()), 0);
  lfart::SavePng(Shot.get(), "cxControl.png");
  Check(Shot.get(), "own DC");
  // The buffered road: the memory DC of a real WM_PAINT, as it goes to the screen.
  TOwned<TcxBitmap32> Buffered(New<TcxBitmap32>(200, 150, true));
  // RDW_UPDATENOW makes the paint happen before RedrawWindow returns, so the pointer is needed for
  // that one call. It is cleared right after, because the bitmap is destroyed before the form and
  // a later paint must not copy into it.
  F.C->BufferShot = Buffered.get();
  RedrawWindow(F.C->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  F.C->BufferShot = nullptr;
  // Without this check, a paint that never went through a memory DC would show up only as puzzling
  // wrong colours in the pixel checks.
  EXPECT_TRUE(F.C->BufferShotTaken);
  lfart::SavePng(Buffered.get(), "cxControlBuffered.png");
  Check(Buffered.get(), "buffered");
}

namespace {

class TScrollingControl : public TcxControl, public IdxScrollingControl {
  NV_CLASS(TScrollingControl, TcxControl)
 public:
  // Larger than the control's 200 x 150 in both directions, so both bars are needed from the
  // start.
  TSize Content{400, 300};
  Integer Left = 0, Top = 0;
  // The control only stores the positions, without checking or limiting them. All clamping has to
  // come from TdxScrollHelper, which is what the test is after.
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
  // Measured after the bars are laid out, since the page step and the largest position both depend
  // on the client size that remains.
  const Integer ClientH = CB.Bottom - CB.Top, ClientW = CB.Right - CB.Left;
  EXPECT_TRUE(C->GetHScrollBarVisible());
  EXPECT_TRUE(C->GetVScrollBarVisible());
  Integer Pos = 0;
  C->Scroll(sbVertical, scLineDown, Pos);
  EXPECT_EQ(Pos, 10);
  // With a 17-pixel bar the client is 133 high, so the position goes from 10 to 143. That is still
  // below the largest position, 300 - 133 = 167, so this step shows a full page and not the clamp.
  C->Scroll(sbVertical, scPageDown, Pos);
  EXPECT_EQ(Pos, 10 + ClientH);
  Pos = 10000;
  C->Scroll(sbVertical, scTrack, Pos);
  EXPECT_EQ(Pos, 300 - ClientH);
  // Pos still holds the vertical result. With 17-pixel bars that is 167, less than a horizontal
  // page of 183, so a page up would go below zero and is stopped at 0.
  C->Scroll(sbHorizontal, scPageUp, Pos);
  EXPECT_EQ(Pos, 0);
  Pos = 1000;
  C->Scroll(sbHorizontal, scTrack, Pos);
  EXPECT_EQ(Pos, 400 - ClientW);
  // Content smaller than the client keeps both positions at 0.
  C->Content = {50, 50};
  // Nothing else asks for an update after Content has changed, so this call has to bring the bars
  // up to date as well as the positions.
  TdxScrollHelper::CheckPositions(C);
  EXPECT_EQ(C->Left, 0);
  EXPECT_EQ(C->Top, 0);
  EXPECT_FALSE(C->GetHScrollBarVisible());
  EXPECT_FALSE(C->GetVScrollBarVisible());
}

namespace {

class TPaintedBar : public TcxControlScrollBarHelper {
  NV_CLASS(TPaintedBar, TcxControlScrollBarHelper)
 public:
  Integer DCPaints = 0;
  TcxScrollBarPainterClass GetPainterClass() override { return ClassOf<sbtest::TTestScrollBarPainter>(); }
  using inherited::Paint;
  // Overriding one Paint would hide the other overloads of the base class, which is why they are
  // brought back with the using line above. The counter tells a real paint from a Repaint that was
  // held back.
  void Paint(HDC DC) override {
    ++DCPaints;
    inherited::Paint(DC);
  }
};

// A control with two painted bars of its own, registered with its manager;
// it shows a held picture while it has one.
class TPaintedBarsControl : public TcxControl, public IcxLockedStatePaint {
  NV_CLASS(TPaintedBarsControl, TcxControl)
 public:
  // Borrowed from the test, never freed here. While it is null the control and its bars paint
  // normally.
  TcxBitmap* Held = nullptr;
  TcxBitmap* GetLockedStateImage() override { return Held; }
  TWinControl* GetLockedStateTopmostControl() override { return this; }
  TPaintedBar* A = nullptr;
  TPaintedBar* B = nullptr;
  Integer MouseDowns = 0, ContextPopups = 0;
  std::vector<std::pair<TObject*, TScrollCode>> Scrolls;
  // The order of registration matters: B comes after A and therefore takes the mouse where the two
  // overlap. The handlers capture this, which is sound because the bars are freed in the control's
  // own Destroy.
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    for (TPaintedBar** Bar : {&A, &B}) {
      *Bar = New<TPaintedBar>(static_cast<IcxScrollBarOwner*>(this));
      (*Bar)->OnScroll = TScrollEvent::Bind([this](TObject* S, TScrollCode C, Integer&) { Scrolls.push_back({S, C}); });
      ScrollBarsManager()->RegisterScrollBar(*Bar);
    }
    OnMouseDown = TMouseEvent::Bind([this](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++MouseDowns; });
    OnContextPopup = TContextPopupEvent::Bind([this](TObject*, TPoint, bool&) { ++ContextPopups; });
  }
  // Each bar leaves the manager before it is freed, so the manager never holds a dead pointer. The
  // inherited call comes last because the manager is reached through the control.
  void Destroy() override {
    for (TPaintedBar* Bar : {A, B}) {
      ScrollBarsManager()->UnRegisterScrollBar(Bar);
      Bar->Free();
    }
    inherited::Destroy();
  }
  // Keeps the control's standard bars out of the way, leaving A and B as the bars under test.
  bool NeedsScrollBars() override { return false; }
  // The data has to be valid before ApplyData, which does not take over an invalid range or
  // position. Position 50 in 0 to 100 leaves room to scroll both ways, so an arrow press has an
  // effect.
  void Show(TPaintedBar* ABar, const TRect& R) {
    ABar->SetBoundsRect(R);
    TcxScrollBarData* D = ABar->GetData();
    D->Min = 0;
    D->Max = 100;
    D->PageSize = 10;
    D->Position = 50;
    D->Enabled = true;
    D->Visible = true;
    D->Validate();
    ABar->ApplyData();
  }
};

struct TPaintedBarsOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TPaintedBarsControl* C;
  TPaintedBarsOnForm() {
    Form->SetBounds(120, 120, 320, 200);
    C = New<TPaintedBarsControl>(Form.get());
    C->SetBounds(0, 0, 300, 150);
    C->SetParent(Form.get());
    Form->Show();
    Pump(20);
    // A covers x from 10 to 210 and B from 100 to 300 at the same height. So x = 30 is over A
    // alone, 150 over both and 295 over B alone.
    C->Show(C->A, TRect{10, 10, 210, 27});
    C->Show(C->B, TRect{100, 10, 300, 27});  // overlaps A from x = 100
  }
  // X and Y are client coordinates. The message goes straight to the control without the queue, so
  // the result does not depend on where the real cursor is.
  LRESULT Send(UINT Msg, Integer X, Integer Y, WPARAM Keys = 0) { return C->Perform(Msg, Keys, MAKELPARAM(X, Y)); }
};

}  // namespace

TEST(cxControl, PaintedBarsTakeTheMouse) {
  TPaintedBarsOnForm F;
  // Over both bars the later registered one is hot; over A alone A is.
  F.Send(WM_MOUSEMOVE, 150, 18);
  EXPECT_EQ(F.C->ScrollBarsManager()->HotScrollBar(), F.C->B);
  F.Send(WM_MOUSEMOVE, 30, 18);
  EXPECT_EQ(F.C->ScrollBarsManager()->HotScrollBar(), F.C->A);
  EXPECT_TRUE(F.C->IsScrollBarsArea(TPoint{30, 18}));
  EXPECT_FALSE(F.C->IsScrollBarsArea(TPoint{30, 100}));
  // A right press over a bar is handled but scrolls nothing; the control never sees it.
  F.Send(WM_RBUTTONDOWN, 30, 18, MK_RBUTTON);
  F.Send(WM_RBUTTONUP, 30, 18);
  EXPECT_TRUE(F.C->Scrolls.empty());
  EXPECT_EQ(F.C->MouseDowns, 0);
  // Nor does it get a context menu there.
  const TPoint OnBar = F.C->ClientToScreen(TPoint{30, 18}), Off = F.C->ClientToScreen(TPoint{30, 100});
  EXPECT_EQ(F.C->Perform(WM_CONTEXTMENU, WPARAM(F.C->Handle()), MAKELPARAM(OnBar.X, OnBar.Y)), 1);
  EXPECT_EQ(F.C->ContextPopups, 0);
  F.C->Perform(WM_CONTEXTMENU, WPARAM(F.C->Handle()), MAKELPARAM(Off.X, Off.Y));
  EXPECT_EQ(F.C->ContextPopups, 1);
  // A left press on A's line-up arrow scrolls A, with the capture until the release.
  F.Send(WM_MOUSEMOVE, 14, 18);
  F.Send(WM_LBUTTONDOWN, 14, 18, MK_LBUTTON);
  EXPECT_TRUE(F.C->ScrollBarsManager()->IsCapture());
  EXPECT_EQ(GetCapture(), F.C->Handle());
  F.Send(WM_LBUTTONUP, 14, 18);
  EXPECT_FALSE(F.C->ScrollBarsManager()->IsCapture());
  // The check has to stop the test, since front on an empty list is undefined. Only the first
  // entry is compared; what else the press and release report is left open.
  ASSERT_FALSE(F.C->Scrolls.empty());
  EXPECT_EQ(F.C->Scrolls.front(), (std::pair<TObject*, TScrollCode>{F.C->A, scLineUp}));
  EXPECT_EQ(F.C->MouseDowns, 0);
  // Away from the bars the control has the mouse again.
  F.Send(WM_MOUSEMOVE, 30, 100);
  EXPECT_EQ(F.C->ScrollBarsManager()->HotScrollBar(), nullptr);
  F.Send(WM_LBUTTONDOWN, 30, 100, MK_LBUTTON);
  F.Send(WM_LBUTTONUP, 30, 100);
  EXPECT_EQ(F.C->MouseDowns, 1);
  // Unregistering the hot bar clears it.
  F.Send(WM_MOUSEMOVE, 30, 18);
  F.C->ScrollBarsManager()->UnRegisterScrollBar(F.C->A);
  EXPECT_EQ(F.C->ScrollBarsManager()->HotScrollBar(), nullptr);
  // Registered again so that Destroy finds both bars in the manager. A now comes after B in the
  // order, which no longer matters at this point.
  F.C->ScrollBarsManager()->RegisterScrollBar(F.C->A);
}

TEST(cxControl, PaintedBarsPaintWithTheControl) {
  TPaintedBarsOnForm F;
  TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(300, 150, true));
  // Black marks what nothing has painted. This control does not fill its client area, so a point
  // away from the bars has to stay black.
  Shot->cxCanvas()->FillRect(Shot->ClientRect(), clBlack);
  F.C->Perform(WM_PAINT, WPARAM(Shot->Canvas()->Handle()), 0);
  lfart::SavePng(Shot.get(), "cxControlPaintedBars.png");
  auto Px = [&](Integer X, Integer Y) { return TColor(GetPixel(Shot->Canvas()->Handle(), X, Y)); };
  EXPECT_EQ(Px(14, 18), sbtest::PartColor(sbpLineUp, cxbsNormal));
  // This point is five pixels in from B's right end. The one at x = 205 is just as far in from A's
  // right end but also inside B, so it shows which of the two bars won the overlap.
  EXPECT_EQ(Px(295, 18), sbtest::PartColor(sbpLineDown, cxbsNormal));
  // A painted bar is clipped out: B, painted after A, leaves A's right end alone.
  EXPECT_EQ(Px(205, 18), sbtest::PartColor(sbpLineDown, cxbsNormal));
  EXPECT_EQ(Px(150, 60), TColor(clBlack));
}

namespace {

class TFontListener : public TObject, public IcxFontListener {
  NV_CLASS(TFontListener, TObject)
 public:
  Integer Calls = 0;
  TObject* Sender = nullptr;
  void Changed(TObject* ASender, TFont*) override {
    ++Calls;
    Sender = ASender;
  }
};

}  // namespace

TEST(cxControl, FontListenersHintsTouchAndChildComponents) {
  TControlOnForm F({100, 100});
  // Font listeners hear every change until removed.
  TOwned<TFontListener> L(New<TFontListener>());
  F.C->AddFontListener(L.get());
  // Adding the same listener twice has to count once: the next font change makes one call, and one
  // removal is enough to silence it.
  F.C->AddFontListener(L.get());
  F.C->Font()->SetSize(14);
  EXPECT_EQ(L->Calls, 1);
  EXPECT_EQ(L->Sender, F.C);
  // The removal is needed for lifetime too, because L is destroyed before the form and its
  // control.
  F.C->RemoveFontListener(L.get());
  F.C->Font()->SetSize(15);
  EXPECT_EQ(L->Calls, 1);
  // A status text changes the hint shown, not the hint the user set.
  F.C->SetHint(u"Open|Opens a file");
  F.C->SetStatusHint(u"Opens a file");
  EXPECT_EQ(F.C->Hint(), u"Open|Opens a file");
  // TcxControl has a Hint of its own that returns the user's text. The cast reaches the one of
  // TControl, which holds the text being shown.
  EXPECT_EQ(static_cast<TControl*>(F.C)->Hint(), u"Opens a file");
  EXPECT_NE(ComponentToText(F.C).find(u"Open|Opens a file"), String::npos);  // the user's hint is written
  // The default gestures (pan, press and tap) are not written; others are.
  const TInteractiveGestures Defaults{igPan, igPressAndTap};
  EXPECT_EQ(F.C->Touch()->InteractiveGestures(), Integer(Defaults.Bits()));
  EXPECT_EQ(ComponentToText(F.C).find(u"InteractiveGestures ="), String::npos);
  F.C->Touch()->SetInteractiveGestures(0);
  EXPECT_NE(ComponentToText(F.C).find(u"InteractiveGestures = 0"), String::npos);
  // A child component joins its control and leaves it when freed.
  TcxControlChildComponent* Child = New<TcxControlChildComponent>(F.C, true);
  EXPECT_EQ(Child->Owner(), F.Form.get());
  EXPECT_EQ(Child->GetParentComponent(), F.C);
  // Setting the parent it already has must not add the child a second time, hence the size of
  // exactly 1 below.
  Child->SetParentComponent(F.C);
  ASSERT_EQ(F.C->ChildComponents().size(), 1u);
  Child->Free();
  EXPECT_TRUE(F.C->ChildComponents().empty());
}

namespace {

constexpr TColor FrameColor = TColor(RGB(0, 150, 0));

// A control with a one-pixel window border it paints itself.
class TFramedControl : public TcxControl {
  NV_CLASS(TFramedControl, TcxControl)
 public:
  bool HasNonClientArea() override { return true; }
  // The offsets must match the border that WS_BORDER adds in CreateParams, one pixel on each side.
  TRect GetClientOffsets() override { return TRect{1, 1, 1, 1}; }
  // Fills the whole window rectangle and not just the rim. The client area keeps its own colour
  // only if it is clipped out here or painted afterwards, and the tests below check this.
  void PaintNonClientArea(TcxCanvas* ACanvas) override {
    ACanvas->FillRect(TRect{0, 0, Width(), Height()}, FrameColor);
  }
  void DoPaint() override {
    inherited::DoPaint();
    Canvas()->FillRect(ClientBounds(), ContentColor);
  }
  bool NeedsScrollBars() override { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override {
    inherited::CreateParams(Params);
    Params.Style |= WS_BORDER;
  }
};

struct TFramedOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  TFramedControl* C;
  TFramedOnForm() {
    C = New<TFramedControl>(Form.get());
    C->SetBounds(0, 0, 60, 40);
    C->SetParent(Form.get());
    Form->Show();
    Pump(20);
  }
};

}  // namespace

TEST(cxControl, PrintsItsNonClientArea) {
  TFramedOnForm F;
  TFramedControl* C = F.C;
  // 60 less one pixel on each side. If the border were missing, the frame checks below would mean
  // nothing, so the test stops here.
  ASSERT_EQ(C->ClientWidth(), 58);
  TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(60, 40, true));
  C->Perform(WM_PRINT, WPARAM(Shot->Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  lfart::SavePng(Shot.get(), "cxControlNonClient.png");
  auto Px = [&](Integer X, Integer Y) { return TColor(GetPixel(Shot->Canvas()->Handle(), X, Y)); };
  EXPECT_EQ(Px(0, 0), FrameColor);
  EXPECT_EQ(Px(59, 39), FrameColor);
  EXPECT_EQ(Px(30, 20), ContentColor);  // the client area is left to the client paint
}

TEST(cxControl, SystemBarSizeChangesRelayoutTheBars) {
  TControlOnForm F({400, 400});
  auto* Bars = static_cast<TcxControlWindowedScrollBars*>(F.C->MainScrollBars());
  const TSize Size = GetScrollBarSize();
  Bars->GetVScrollBar()->SetWidth(Size.cx + 7);  // as after a change of the system metrics
  Bars->GetHScrollBar()->SetHeight(Size.cy + 7);
  // The bars are seven pixels too large at this point. The message has to bring them back to the
  // system size and also move the client area and the grip, which are worked out from that size.
  F.C->Perform(DXM_NCSIZECHANGED, 0, 0);
  EXPECT_EQ(Bars->GetVScrollBar()->Width(), Size.cx);
  EXPECT_EQ(Bars->GetHScrollBar()->Height(), Size.cy);
  EXPECT_EQ(F.C->ClientBounds().Right, 200 - Size.cx);
  EXPECT_EQ(F.C->ClientBounds().Bottom, 150 - Size.cy);
  EXPECT_EQ(Bars->GetSizeGrip()->BoundsRect(), (TRect{200 - Size.cx, 150 - Size.cy, 200, 150}));
}

TEST(cxControl, PaintedBarBoundsAndRepaintWhileHeld) {
  TPaintedBarsOnForm F;
  TPaintedBar* A = F.C->A;
  // Setting one edge moves the bar and keeps its size: 10 to 210 becomes 20 to 220. Width and
  // height do the opposite, keeping the left and top edges, so a width of 100 ends at 120.
  A->SetLeft(20);
  EXPECT_EQ(A->BoundsRect(), (TRect{20, 10, 220, 27}));
  A->SetTop(12);
  EXPECT_EQ(A->BoundsRect(), (TRect{20, 12, 220, 29}));
  A->SetWidth(100);
  A->SetHeight(15);
  EXPECT_EQ(A->BoundsRect(), (TRect{20, 12, 120, 27}));
  // TRect serves only as a group of four numbers here; its last two hold the width and height, not
  // the right and bottom edges.
  EXPECT_EQ((TRect{A->Left(), A->Top(), A->Width(), A->Height()}), (TRect{20, 12, 100, 15}));
  // While the control shows a held picture the bar does not paint over it.
  TOwned<TcxBitmap32> Held(New<TcxBitmap32>(300, 150, true));
  F.C->Held = Held.get();
  // The moves above may have painted the bar already, so the count starts again for the two
  // repaints that matter.
  A->DCPaints = 0;
  A->Repaint();
  EXPECT_EQ(A->DCPaints, 0);
  F.C->Held = nullptr;
  A->Repaint();
  EXPECT_EQ(A->DCPaints, 1);
}

namespace {

constexpr TColor HeldColor = TColor(RGB(0, 120, 120));
constexpr TColor MarkColor = TColor(RGB(200, 120, 0));

// Shows a held picture of ImageOf while it has one.
class TLockedControl : public TTestControl, public IcxLockedStatePaint, public IcxLockedStateFontChanged {
  NV_CLASS(TLockedControl, TTestControl)
 public:
  TcxBitmap* Held = nullptr;
  // The control whose client area the picture covers. If it is the form, the control and its bars
  // each have to find their own part of the picture by their position within it.
  TWinControl* ImageOf = nullptr;
  TFont* FontTold = nullptr;
  TcxBitmap* GetLockedStateImage() override { return Held; }
  TWinControl* GetLockedStateTopmostControl() override { return ImageOf; }
  void LockedStateFontChanged(TFont* AFont) override { FontTold = AFont; }
};

// AControl painted through WM_PAINT into a black bitmap of its size.
TOwned<TcxBitmap32> PaintShot(TWinControl* AControl) {
  TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(AControl->Width(), AControl->Height(), true));
  Shot->cxCanvas()->FillRect(Shot->ClientRect(), clBlack);
  AControl->Perform(WM_PAINT, WPARAM(Shot->Canvas()->Handle()), 0);
  return Shot;
}

TColor PixelOf(const TOwned<TcxBitmap32>& B, Integer X, Integer Y) {
  return TColor(GetPixel(B->Canvas()->Handle(), X, Y));
}

}  // namespace

TEST(cxControl, HeldPictureShownByTheControlItsBarsAndGrip) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  // The picture is the control's own, or its form's (each shows the part under it).
  for (bool OfForm : {false, true}) {
    SCOPED_TRACE(OfForm);
    TOwned<TForm> Form(New<TForm>(Application));
    Form->SetBounds(150, 150, 300, 260);
    TLockedControl* C = New<TLockedControl>(Form.get());
    C->Content = {400, 400};
    C->SetBounds(10, 10, 200, 150);
    C->SetParent(Form.get());
    Form->Show();
    C->HandleNeeded();
    Pump(30);
    auto* Bars = static_cast<TcxControlWindowedScrollBars*>(C->MainScrollBars());
    ASSERT_TRUE(Bars->GetSizeGrip()->Visible());
    TWinControl* ImageOf = OfForm ? static_cast<TWinControl*>(Form.get()) : C;
    // The control's place inside the picture: its own picture starts at its corner, while the
    // form's has it at 10, 10, as set by SetBounds above.
    const TPoint Origin = OfForm ? TPoint{10, 10} : TPoint{0, 0};
    TOwned<TcxBitmap32> Held(New<TcxBitmap32>(ImageOf->ClientWidth(), ImageOf->ClientHeight(), true));
    Held->cxCanvas()->FillRect(Held->ClientRect(), HeldColor);
    // The mark lies exactly where the grip is. With 17-pixel bars that is {183, 133, 200, 150}, or
    // {193, 143, 210, 160} in the form's picture. A part drawn with the wrong offset would
    // therefore show the wrong colour.
    Held->cxCanvas()->FillRect(cxRectOffset(Bars->GetSizeGrip()->BoundsRect(), Origin), MarkColor);
    C->Held = Held.get();
    C->ImageOf = ImageOf;
    auto Own = PaintShot(C);
    lfart::SavePng(Own.get(), OfForm ? "cxControlHeldPictureOfForm.png" : "cxControlHeldPicture.png");
    EXPECT_EQ(PixelOf(Own, 5, 5), HeldColor);
    EXPECT_EQ(PixelOf(Own, 195, 145), MarkColor);  // the grip's corner of the picture
    // The grip and the bars are windows of their own, so each is painted separately and has to
    // shift the picture by its own position as well.
    EXPECT_EQ(PixelOf(PaintShot(Bars->GetSizeGrip()), 2, 2), MarkColor);
    EXPECT_EQ(PixelOf(PaintShot(Bars->GetVScrollBar()), 2, 2), HeldColor);
    // A font change is told to the held state too.
    C->Font()->SetSize(13);
    EXPECT_EQ(C->FontTold, C->Font());
    // Without the picture each paints itself again.
    C->Held = nullptr;
    EXPECT_EQ(PixelOf(PaintShot(C), 5, 5), ContentColor);
    EXPECT_EQ(PixelOf(PaintShot(Bars->GetSizeGrip()), 2, 2), GripColor);
    EXPECT_NE(PixelOf(PaintShot(Bars->GetVScrollBar()), 2, 2), HeldColor);
  }
}

TEST(cxControl, PaintCopyDrawsTheFrameBeforeTheClient) {
  TFramedOnForm F;
  TFramedControl* C = F.C;
  for (bool Copy : {false, true}) {
    SCOPED_TRACE(Copy);
    TOwned<TcxBitmap32> Shot(New<TcxBitmap32>(60, 40, true));
    Shot->cxCanvas()->FillRect(Shot->ClientRect(), clBlack);
    // The copy's DC is placed at the client area, as a parent printing its children does.
    SetViewportOrgEx(Shot->Canvas()->Handle(), 1, 1, nullptr);
    // The state is saved and put back around the one paint, so that csPaintCopy does not stay set
    // for later messages.
    const TControlState Saved = C->ControlState();
    if (Copy) C->SetControlState(Saved + TControlState{csPaintCopy});
    C->Perform(WM_PAINT, WPARAM(Shot->Canvas()->Handle()), 0);
    C->SetControlState(Saved);
    // GetPixel works in logical coordinates. With the origin still at 1, 1 a read at 0, 0 would
    // give the pixel at 1, 1 and miss the frame.
    SetViewportOrgEx(Shot->Canvas()->Handle(), 0, 0, nullptr);
    if (Copy) lfart::SavePng(Shot.get(), "cxControlPaintCopy.png");
    // An ordinary paint covers the client area alone and leaves the rim black. Only the copy draws
    // the frame, and since that fills the whole window, the content at 30, 20 survives only if the
    // client is painted after it.
    EXPECT_EQ(PixelOf(Shot, 0, 0), Copy ? FrameColor : TColor(clBlack));
    EXPECT_EQ(PixelOf(Shot, 59, 39), Copy ? FrameColor : TColor(clBlack));
    EXPECT_EQ(PixelOf(Shot, 30, 20), ContentColor);
  }
}

namespace {

class THookedControl : public TTestControl {
  NV_CLASS(THookedControl, TTestControl)
 public:
  Integer ColorChanges = 0, CursorChanges = 0;
  // Both hooks only count and do not call the inherited versions, so a change of colour or cursor
  // has no further effect through them.
  void ColorChanged() override { ++ColorChanges; }
  void CursorChanged() override { ++CursorChanges; }
};

}  // namespace

TEST(cxControl, ColorAndCursorHooksAndTheLookAndFeelContainer) {
  TOwned<TForm> Form(New<TForm>(Application));
  THookedControl* C = New<THookedControl>(Form.get());
  C->SetParent(Form.get());
  // Creating and parenting the control may already have called the hooks, so the checks compare
  // with these counts and not with zero.
  const Integer Colors = C->ColorChanges, Cursors = C->CursorChanges;
  C->SetColor(clRed);
  C->SetCursor(crHandPoint);
  EXPECT_EQ(C->ColorChanges, Colors + 1);
  EXPECT_EQ(C->CursorChanges, Cursors + 1);
  // Going through TObject makes this a lookup at run time, the way code that knows only the object
  // would find the interface.
  auto* Container = dynamic_cast<IcxLookAndFeelContainer*>(static_cast<TObject*>(C));
  ASSERT_NE(Container, nullptr);
  EXPECT_EQ(Container->GetLookAndFeelValue(), C->LookAndFeel());
}
