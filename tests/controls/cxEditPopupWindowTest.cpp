// The drop-down editors' popup window under Wine, owned by a stand-in edit:
// its size, place and grip corner against the edit and the work area, the
// window region with the shadow, the painted frame and panel, closing by its
// button, resizing by grip and edge with real mouse input, and the keys it
// passes on.
#include "ControlsTestSupport.h"
#include "GraphicsTestSupport.h"
#include "cxEditPopupWindow.h"

using namespace ctltest;
using gxtest::PixelAt;

namespace {

// An edit that answers what the popup asks of its owner and records the
// calls.
class TOwnerEdit : public TEdit, public IcxEditPopupWindowOwner {
  NV_CLASS(TOwnerEdit, TEdit)
 public:
  TRect GetPopupWindowOwnerControlBounds() override { return BoundsRect(); }
  TSize GetPopupWindowClientPreferredSize() override { return Preferred; }
  bool PopupWindowAcceptsAnySize() override { return true; }
  IcxTextEditLookupData* GetPopupVisualLookupData() override { return nullptr; }
  void PositionPopupWindowChilds(const TRect& R) override { LastClientRect = R; }
  void PopupWindowResized(TcxCustomEditPopupWindow* P) override { Resized.push_back(P->BoundsRect()); }
  void CloseUp(TcxEditCloseUpReason AReason) override { Reasons.push_back(AReason); }
  void DoFinalizePopup() override { ++Finalized; }

  TSize Preferred{100, 60};
  TRect LastClientRect;
  std::vector<TRect> Resized;
  std::vector<TcxEditCloseUpReason> Reasons;
  Integer Finalized = 0;
};

class TNativePopup : public TcxCustomEditPopupWindow {
  NV_CLASS(TNativePopup, TcxCustomEditPopupWindow)
};

class cxEditPopupWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    F.reset(New<TForm>(Application));
    F->SetBounds(100, 100, 420, 300);
    Edit = New<TOwnerEdit>(F.get());
    Edit->SetParent(F.get());
    Edit->SetBounds(20, 20, 150, 24);
    F->Show();
    SetForegroundWindow(F->Handle());
    Pump(30);
    P.reset(New<TcxCustomEditPopupWindow>(static_cast<TWinControl*>(Edit)));
    P->SetModalMode(false);
    P->SetCaptureFocus(false);
    P->SetOwnerParent(F.get());
    P->Style()->LookAndFeel()->SetKind(lfStandard);
    P->Style()->LookAndFeel()->SetNativeStyle(false);
  }
  void TearDown() override {
    if (P && cxPopupVisibleController()->IsVisible(P.get())) P->CloseUp();
    P.reset();
    F.reset();
    SetCursorPos(1010, 750);
  }
  // A shadowed, sizeable popup with a panel, close button and grip.
  void Sizeable(bool APanel = true) {
    P->SetShadow(true);
    P->SetSizeable(true);
    P->SetSysPanelStyle(APanel);
    P->SetCloseButton(APanel);
    P->SetPopupWidth(200);
    P->SetPopupHeight(120);
  }
  void Open() {
    for (int Try = 0; Try < 5 && !cxPopupVisibleController()->IsVisible(P.get()); ++Try) {
      P->Popup(nullptr);
      Pump(20);
    }
    ASSERT_TRUE(cxPopupVisibleController()->IsVisible(P.get()));
  }
  TPoint Screen(const TPoint& AClient) { return P->ClientToScreen(AClient); }
  void Mouse(const TPoint& AScreen, DWORD AFlags) {
    SetCursorPos(AScreen.X, AScreen.Y);
    INPUT I{};
    I.type = INPUT_MOUSE;
    I.mi.dwFlags = AFlags;
    SendInput(1, &I, sizeof(INPUT));
    Settle();
  }
  bool InRegion(Integer X, Integer Y) {
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    const bool Has = GetWindowRgn(P->Handle(), R) != ERROR && PtInRegion(R, X, Y);
    DeleteObject(R);
    return Has;
  }
  TOwned<TcxBitmap32> Picture() {
    TOwned<TcxBitmap32> B = gxtest::Surface(P->Width(), P->Height(), clFuchsia);
    P->ViewInfo()->Paint(B->cxCanvas());
    return B;
  }

  TOwned<TForm> F;
  TOwnerEdit* Edit = nullptr;
  TOwned<TcxCustomEditPopupWindow> P;
};

TEST_F(cxEditPopupWindow, SizeAndPlaceBelowTheEdit) {
  // Auto-size: the preferred client size plus the frame.
  P->SetPopupAutoSize(true);
  P->SetBorderStyle(epbsSingle);
  Open();
  const TRect E = P->GetExtents();
  EXPECT_EQ(P->Width(), 100 + E.Left + E.Right);
  EXPECT_EQ(P->Height(), 60 + E.Top + E.Bottom);
  const TPoint EditBottomLeft = F->ClientToScreen(TPoint{20, 44});
  EXPECT_EQ(P->Left(), EditBottomLeft.X);
  EXPECT_EQ(P->Top(), EditBottomLeft.Y);
  EXPECT_EQ(P->SizeGripCorner(), coBottomRight);
  // The content is placed in the client area the view info worked out.
  EXPECT_EQ(Edit->LastClientRect, P->ViewInfo()->ClientRect);
  EXPECT_EQ(cxRectSize(Edit->LastClientRect), (TSize{100, 60}));
  P->CloseUp();

  // PopupWidth 0 without auto-size: as wide as the edit.
  P->SetPopupAutoSize(false);
  P->SetPopupWidth(0);
  P->SetPopupHeight(0);
  P->SetMinHeight(70);
  Open();
  EXPECT_EQ(P->Width(), 150);
  EXPECT_EQ(P->Height(), 70);
}

TEST_F(cxEditPopupWindow, PanelRegionAndPaint) {
  Sizeable();
  P->SetBorderStyle(epbsSingle);
  Open();
  ASSERT_EQ(P->Width(), 200);
  ASSERT_EQ(P->Height(), 120);
  TcxCustomEditPopupWindowViewInfo* V = P->ViewInfo();
  // The panel runs along the bottom, the close button at its left, the grip
  // at its right; the client area above it stops short of the shadow.
  const Integer BW = V->GetBorderWidth();
  EXPECT_EQ(V->SysPanelBounds.Bottom, 120 - 3 - BW);
  EXPECT_GT(V->SysPanelHeight, 0);
  EXPECT_EQ(V->ClientRect.Bottom, V->SysPanelBounds.Top);
  EXPECT_LT(V->CloseButtonRect.Left, 40);
  EXPECT_GT(V->SizeGripRect.Left, 150);
  EXPECT_EQ(V->SizeGripSizingRect.Right, V->SysPanelBounds.Right);
  EXPECT_EQ(V->ClientRect.Right, 200 - 3 - BW);
  // The shadow's corners are cut out of the window.
  EXPECT_FALSE(InRegion(198, 1));
  EXPECT_FALSE(InRegion(1, 118));
  EXPECT_TRUE(InRegion(198, 60));
  EXPECT_TRUE(InRegion(100, 118));
  // Content, shadow, border and panel as drawn.
  TOwned<TcxBitmap32> B = Picture();
  TcxCustomLookAndFeelPainter* Painter = V->Painter;
  TOwned<TcxBitmap32> Ref = gxtest::Surface(200, 120, clFuchsia);
  Painter->DrawWindowContent(Ref->cxCanvas(), V->ClientRect);
  EXPECT_EQ(PixelAt(B.get(), 100, 40), PixelAt(Ref.get(), 100, 40));
  EXPECT_NE(PixelAt(B.get(), 198, 60), PixelAt(B.get(), 100, 40));  // shadow band
  EXPECT_NE(PixelAt(B.get(), 198, 60), ColorToRGB(clFuchsia));
  TRect R{0, 0, 197, 117};
  Painter->DrawEditPopupWindowBorder(Ref->cxCanvas(), R, epbsSingle, false);
  EXPECT_EQ(PixelAt(B.get(), 0, 50), ColorToRGB(clBtnText));
  for (const TPoint Q : {TPoint{0, 50}, TPoint{100, 0}, TPoint{196, 50}, TPoint{100, 116}})
    EXPECT_EQ(PixelAt(B.get(), Q.X, Q.Y), PixelAt(Ref.get(), Q.X, Q.Y)) << Q.X << "," << Q.Y;
  // The close button and the grip have ink of their own on the panel.
  const TColor Panel = PixelAt(B.get(), (V->CloseButtonRect.Right + V->SizeGripRect.Left) / 2,
                               (V->SysPanelBounds.Top + V->SysPanelBounds.Bottom) / 2 + 1);
  EXPECT_LT(gxtest::CountColor(B.get(), V->CloseButtonRect, Panel), cxRectWidth(V->CloseButtonRect) *
                                                                         cxRectHeight(V->CloseButtonRect));
  EXPECT_LT(gxtest::CountColor(B.get(), V->SizeGripRect, Panel), cxRectWidth(V->SizeGripRect) *
                                                                     cxRectHeight(V->SizeGripRect));
}

TEST_F(cxEditPopupWindow, OpensAboveAnEditNearTheBottom) {
  Sizeable();
  const TRect Work = GetDesktopWorkArea(TPoint{0, 0});
  F->SetBounds(100, Work.Bottom - 90, 420, 90);
  Pump(20);
  Open();
  const TRect O = P->OwnerScreenBounds();
  EXPECT_EQ(P->SizeGripCorner(), coTopRight);
  // Moved down over the edit by the shadow band, its panel on top.
  EXPECT_EQ(P->Top() + P->Height(), O.Top + 3);
  EXPECT_EQ(P->ViewInfo()->SysPanelBounds.Top, P->ViewInfo()->GetBorderWidth());
  EXPECT_LT(P->ViewInfo()->SizeGripRect.Top, 10);
  // The band over the edit is not part of the window, the rest of the
  // bottom rows to its right is.
  const Integer EditX = O.Left - P->Left();
  EXPECT_FALSE(InRegion(EditX + 20, P->Height() - 2));
  EXPECT_TRUE(InRegion(EditX + 20, P->Height() - 5));
}

TEST_F(cxEditPopupWindow, GripDragShowsAFrameAndAppliesOnRelease) {
  Sizeable();
  Open();
  const TRect Before = P->BoundsRect();
  const TRect Grip = P->ViewInfo()->SizeGripRect;
  const TPoint Start = Screen(cxRectCenter(Grip));
  Mouse(Start, MOUSEEVENTF_MOVE);
  EXPECT_EQ(P->Cursor(), crSizeNWSE);
  Mouse(Start, MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(P->SizingCapture());
  Mouse(TPoint{Start.X + 40, Start.Y + 30}, MOUSEEVENTF_MOVE);
  // The window waits; a frame shows the new bounds (the move may still be on
  // its way through a loaded display).
  PumpUntil([&] { return P->SizeFrame() != nullptr; });
  EXPECT_EQ(P->BoundsRect(), Before);
  ASSERT_NE(P->SizeFrame(), nullptr);
  EXPECT_EQ(P->SizeFrame()->BoundsRect(), (TRect{Before.Left, Before.Top, Before.Right + 40, Before.Bottom + 30}));
  Mouse(TPoint{Start.X + 40, Start.Y + 30}, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(P->SizingCapture());
  EXPECT_EQ(P->SizeFrame(), nullptr);
  EXPECT_EQ(P->Width(), 240);
  EXPECT_EQ(P->Height(), 150);
  ASSERT_EQ(Edit->Resized.size(), 1u);
  EXPECT_EQ(Edit->Resized[0], P->BoundsRect());
  // The panel follows the new size.
  EXPECT_EQ(P->ViewInfo()->SysPanelBounds.Bottom, 150 - 3 - P->ViewInfo()->GetBorderWidth());

  // Esc cancels a drag: no new bounds.
  const TPoint Grip2 = Screen(cxRectCenter(P->ViewInfo()->SizeGripRect));
  Mouse(Grip2, MOUSEEVENTF_MOVE);
  Mouse(Grip2, MOUSEEVENTF_LEFTDOWN);
  Mouse(TPoint{Grip2.X - 30, Grip2.Y - 20}, MOUSEEVENTF_MOVE);
  P->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(P->SizingCapture());
  Mouse(TPoint{Grip2.X - 30, Grip2.Y - 20}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(P->Width(), 240);
  EXPECT_EQ(Edit->Resized.size(), 1u);
}

TEST_F(cxEditPopupWindow, ShrinkingStopsAtTheMinimumAndTheEditsColumns) {
  Sizeable();
  Open();
  const TSize Min = P->GetMinSize();
  const TPoint Start = Screen(cxRectCenter(P->ViewInfo()->SizeGripRect));
  Mouse(Start, MOUSEEVENTF_MOVE);
  Mouse(Start, MOUSEEVENTF_LEFTDOWN);
  Mouse(TPoint{Start.X - 300, Start.Y - 300}, MOUSEEVENTF_MOVE);
  Mouse(TPoint{Start.X - 300, Start.Y - 300}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(P->Width(), Min.cx);
  EXPECT_EQ(P->Height(), Min.cy);
}

TEST_F(cxEditPopupWindow, EdgeResizeWithoutAPanel) {
  Sizeable(false);
  Open();
  const TcxCustomEditPopupWindowViewInfo* V = P->ViewInfo();
  EXPECT_TRUE(cxRectIsEmpty(V->SizeGripRect));
  // The bottom frame row resizes vertically, the top row does nothing.
  EXPECT_EQ(P->GetHitTest(TPoint{100, V->ClientRect.Bottom}), htSizeNCNS);
  EXPECT_EQ(P->GetHitTest(TPoint{100, 0}), htNone);
  const TPoint Start = Screen(TPoint{100, V->ClientRect.Bottom});
  Mouse(Start, MOUSEEVENTF_MOVE);
  Mouse(Start, MOUSEEVENTF_LEFTDOWN);
  Mouse(TPoint{Start.X + 50, Start.Y + 25}, MOUSEEVENTF_MOVE);
  Mouse(TPoint{Start.X + 50, Start.Y + 25}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(P->Width(), 200);
  EXPECT_EQ(P->Height(), 145);
}

TEST_F(cxEditPopupWindow, CloseButtonModalResultsAndKeys) {
  Sizeable();
  Open();
  const TPoint Close = Screen(cxRectCenter(P->ViewInfo()->CloseButtonRect));
  Mouse(Close, MOUSEEVENTF_MOVE);
  EXPECT_EQ(P->ViewInfo()->CloseButtonState, cxbsHot);
  Mouse(Close, MOUSEEVENTF_LEFTDOWN);
  PumpUntil([&] { return P->ViewInfo()->CloseButtonState == cxbsPressed; });
  EXPECT_EQ(P->ViewInfo()->CloseButtonState, cxbsPressed);
  Mouse(Close, MOUSEEVENTF_LEFTUP);
  PumpUntil([&] { return !Edit->Reasons.empty(); });
  ASSERT_EQ(Edit->Reasons.size(), 1u);
  EXPECT_EQ(Edit->Reasons[0], crUnknown);
  // A press that leaves the button closes nothing.
  Mouse(Close, MOUSEEVENTF_LEFTDOWN);
  Mouse(Screen(TPoint{100, 40}), MOUSEEVENTF_MOVE);
  Mouse(Screen(TPoint{100, 40}), MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(Edit->Reasons.size(), 1u);

  // Modal results map to close-up reasons.
  const std::pair<Integer, TcxEditCloseUpReason> Map[] = {{mrOk, crEnter}, {mrCancel, crCancel}, {mrAbort, crUnknown}};
  for (const auto& [Result, Reason] : Map) {
    P->SetModalResult(Result);
    P->ModalCloseUp();
    EXPECT_EQ(Edit->Reasons.back(), Reason) << Result;
  }
  P->SetModalResult(mrNone);

  // A key for the popup goes to the control with the focus, only while shown.
  auto* Inner = New<TEdit>(P.get());
  Inner->SetParent(P.get());
  Inner->SetBounds(5, 5, 80, 20);
  Inner->HandleNeeded();
  ::SetFocus(Inner->Handle());
  if (GetFocus() == Inner->Handle()) {
    P->Perform(DXM_POPUPCONTROLKEY, WPARAM(u'x'), 0);
    EXPECT_EQ(Inner->Text(), u"x");
  }
  P->CloseUp();
  ::SetFocus(Inner->Handle());
  P->Perform(DXM_POPUPCONTROLKEY, WPARAM(u'y'), 0);
  EXPECT_EQ(Inner->Text().find(u'y'), String::npos);
}

TEST_F(cxEditPopupWindow, HiddenOwnerFinalizesAndNativeStyleAsksForTheSystemShadow) {
  Edit->Hide();
  P->Popup(nullptr);
  Pump(20);
  EXPECT_EQ(Edit->Finalized, 1);
  EXPECT_FALSE(cxPopupVisibleController()->IsVisible(P.get()));
  Edit->Show();

  // A class of its own: the first window of a class registers its style.
  TOwned<TNativePopup> N(New<TNativePopup>(static_cast<TWinControl*>(Edit)));
  N->SetNativeStyle(true);
  N->HandleNeeded();
  const bool Shadow = GetClassLongPtrW(N->Handle(), GCL_STYLE) & CS_DROPSHADOW;
  EXPECT_EQ(Shadow, IsWinVistaOrLater);
}

}  // namespace
