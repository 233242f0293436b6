// Popup windows placed next to an owner, their frames, drag images and size
// frames, in real windows.
#include "LookAndFeelArtefact.h"
#include "NvForegroundTurn.h"
#include "LookAndFeelTestSupport.h"

#include "cxControls.h"
#include "cxDragImage.h"
#include "cxControlsHelpers.h"

#include "ExtCtrls.h"
#include "Forms.h"

#include <gtest/gtest.h>

using wstest::Pump;

namespace {

// Shows popup windows beside an owner and checks where they land, how large they become and what
// they paint. The popup tests share a form and a popup with one 100 x 50 child: Popup lays out the
// child, sizes the window around it and places it, and CloseUp hides it with its position kept.
// Painting is checked by sending WM_PAINT with a bitmap's device context, so pixels are read from
// memory, not from the screen. The drag image and the size frame are created on their own.
struct TPopupOnForm {
  TOwned<TForm> Form{New<TForm>(Application)};
  // Declared after Form and so destroyed before it, while the owner parent it was given still
  // exists.
  TOwned<TcxPopupWindow> P{New<TcxPopupWindow>(nullptr)};
  TPanel* Child = nullptr;
  TPopupOnForm() {
    Form->SetBounds(100, 100, 300, 200);
    Form->Show();
    P->SetOwnerParent(Form.get());
    P->SetOwnerBounds(TRect{10, 10, 110, 30});
    Child = New<TPanel>(P.get());
    Child->SetParent(P.get());
    Child->SetBounds(0, 0, 100, 50);
  }
};

// Outside the bitmap GetPixel returns CLR_INVALID, which differs from any real colour and would
// satisfy an EXPECT_NE, so the coordinates must lie inside.
TColor PopupPx(TcxBitmap32* B, Integer X, Integer Y) { return TColor(GetPixel(B->Canvas()->Handle(), X, Y)); }

TOwned<TcxBitmap32> Shot(TcxPopupWindow* P, const char* AName) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(P->Width(), P->Height(), true));
  B->cxCanvas()->FillRect(B->ClientRect(), clFuchsia);
  P->Perform(WM_PAINT, WPARAM(B->Canvas()->Handle()), 0);
  lfart::SavePng(B.get(), AName);
  return B;
}

}  // namespace

TEST(cxPopupWindow, EveryPopupLaysTheChildrenOutAlike) {
  TPopupOnForm F;
  F.P->SetBorderStyle(pbs3D);
  F.P->SetBorderSpace(3);
  // The second round shows that offsets do not add up: a child still shifted from the first would
  // start at (10, 10).
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    F.P->Popup();
    Pump(20);
    // Frame 2 plus space 3 is 5 on each side: the child moves to (5, 5) and the popup measures 100
    // + 10 by 50 + 10.
    EXPECT_EQ(F.Child->BoundsRect(), (TRect{5, 5, 105, 55}));
    EXPECT_EQ(F.P->Width(), 110);
    EXPECT_EQ(F.P->Height(), 60);
    F.P->CloseUp();
  }
  EXPECT_FALSE(F.P->Visible());
  // Below the owner, at its left edge.
  const TPoint Owner = F.Form->ClientToScreen(TPoint{10, 30});
  EXPECT_EQ(F.P->Left(), Owner.X);
  EXPECT_EQ(F.P->Top(), Owner.Y);
  // A frame change puts the children back before the next layout.
  F.P->SetBorderStyle(pbsNone);
  EXPECT_EQ(F.Child->BoundsRect(), (TRect{0, 0, 100, 50}));
  F.P->Popup();
  EXPECT_EQ(F.Child->BoundsRect(), (TRect{3, 3, 103, 53}));
  EXPECT_EQ(F.P->Width(), 106);
  // Without children an adjustable popup keeps its size.
  TOwned<TcxPopupWindow> Empty(New<TcxPopupWindow>(nullptr));
  Empty->SetBounds(0, 0, 70, 40);
  Empty->SetOwnerParent(F.Form.get());
  Empty->Popup();
  EXPECT_EQ(Empty->Width(), 70);
  EXPECT_EQ(Empty->Height(), 40);
}

TEST(cxPopupWindow, FlipsAboveAnOwnerNearTheWorkAreaBottom) {
  TPopupOnForm F;
  const TRect Work = GetDesktopWorkArea(F.Form->ClientToScreen(TPoint{0, 0}));
  // The owner ends 30 rows into the client area, so at most 30 rows remain below it, too few for
  // the child's 50.
  F.Form->SetBounds(100, Work.Bottom - 60, 300, 50);
  Pump(10);
  F.P->Popup();
  EXPECT_EQ(F.P->AlignVert(), pavTop);
  EXPECT_EQ(F.P->Top() + F.P->Height(), F.Form->ClientToScreen(TPoint{0, 10}).Y);
  F.P->CloseUp();
}

TEST(cxPopupWindow, FrameStylesInPixels) {
  struct Case {
    TcxPopupBorderStyle Style;
    const char* Name;
  };
  const Case Cases[] = {{pbsUltraFlat, "popup_ultraflat.png"}, {pbsFlat, "popup_flat.png"}, {pbs3D, "popup_3d.png"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TPopupOnForm F;
    F.P->SetBorderStyle(C.Style);
    F.P->SetFrameColor(clRed);
    F.P->Popup();
    Pump(10);
    auto B = Shot(F.P.get(), C.Name);
    // The frame alone is drawn over the untouched (fuchsia) inside.
    const TColor Inside = clFuchsia;
    if (C.Style == pbsUltraFlat) {
      EXPECT_EQ(PopupPx(B.get(), 0, 0), clRed);
      EXPECT_EQ(PopupPx(B.get(), F.P->Width() - 1, F.P->Height() - 1), clRed);
      EXPECT_EQ(PopupPx(B.get(), 1, 1), Inside);
    } else {
      // A raised edge: light top-left, dark bottom-right.
      const TColor TopLeft = PopupPx(B.get(), 0, 0), BottomRight = PopupPx(B.get(), F.P->Width() - 1, F.P->Height() - 1);
      EXPECT_NE(TopLeft, BottomRight);
      EXPECT_NE(BottomRight, Inside);
      if (C.Style == pbs3D) EXPECT_NE(PopupPx(B.get(), 1, 1), Inside);  // a second edge inside
      else EXPECT_EQ(PopupPx(B.get(), 1, 1), Inside);
    }
    F.P->CloseUp();
  }
}

TEST(cxPopupWindow, DragImageIsTransparentToTheMouseAndLayered) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TcxCustomDragImage> D(New<TcxCustomDragImage>());
  // The point's offset from the corner, (10, 5), is kept by later moves: 300 - 10 = 290 and 300 -
  // 5 = 295.
  D->Init(TRect{100, 100, 160, 140}, TPoint{110, 105});
  EXPECT_EQ(D->Width(), 60);
  EXPECT_EQ(D->Height(), 40);
  D->MoveTo(TPoint{300, 300});
  EXPECT_EQ(D->Left(), 290);
  EXPECT_EQ(D->Top(), 295);
  EXPECT_FALSE(D->Visible());
  D->SetVisible(true);
  Pump(10);
  EXPECT_TRUE(D->Visible());
  // HTTRANSPARENT hands the mouse to the window beneath. The point is in screen coordinates and
  // lies within the image.
  EXPECT_EQ(SendMessageW(D->Handle(), WM_NCHITTEST, 0, MAKELPARAM(310, 310)), LRESULT(HTTRANSPARENT));
  EXPECT_TRUE(D->AlphaBlended());
  BYTE Alpha = 0;
  DWORD Flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(D->Handle(), nullptr, &Alpha, &Flags));
  EXPECT_EQ(Alpha, 180);
  EXPECT_TRUE(GetWindowLongW(D->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  D->Hide();
  EXPECT_FALSE(D->Visible());
}

TEST(cxPopupWindow, SizeFrameRingNeedsRoom) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  TOwned<TcxSizeFrame> S(New<TcxSizeFrame>(10));
  EXPECT_FALSE(S->AlphaBlend());
  S->HandleNeeded();
  // Two bands of 10 need 20 columns, so a width of 15 leaves no room for a hole.
  S->DrawSizeFrame(TRect{200, 200, 215, 300});
  // GetWindowRgn copies into an existing region, so an empty one is created first and reused. The
  // window keeps its own region, and R is deleted here once the checks are done.
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(S->Handle(), R), ERROR);
  EXPECT_TRUE(PtInRegion(R, 7, 50));  // the whole 15 x 100 rectangle
  EXPECT_TRUE(PtInRegion(R, 0, 0));
  S->DrawSizeFrame(TRect{200, 200, 300, 300});
  ASSERT_NE(GetWindowRgn(S->Handle(), R), ERROR);
  EXPECT_TRUE(PtInRegion(R, 5, 5));
  EXPECT_TRUE(PtInRegion(R, 95, 50));
  EXPECT_FALSE(PtInRegion(R, 50, 50));
  // The hole runs from 10 up to 90, so (10, 10) is its first pixel and (9, 9) the last of the
  // band.
  EXPECT_FALSE(PtInRegion(R, 10, 10));
  EXPECT_TRUE(PtInRegion(R, 9, 9));
  // A filled selection keeps the whole area.
  S->SetFillSelection(true);
  S->DrawSizeFrame(TRect{200, 200, 300, 300});
  ASSERT_NE(GetWindowRgn(S->Handle(), R), ERROR);
  EXPECT_TRUE(PtInRegion(R, 50, 50));
  DeleteObject(R);
  // The hatched fill, as the user sees it.
  S->SetFillSelection(false);
  S->DrawSizeFrame(TRect{200, 200, 240, 240});
  S->SetVisible(true);
  Pump(10);
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(40, 40, true));
  S->Perform(WM_PAINT, WPARAM(B->Canvas()->Handle()), 0);
  lfart::SavePng(B.get(), "sizeframe_hatch.png");
  // Neighbours differ and diagonal ones match: a checkerboard of single pixels, which a solid fill
  // would fail.
  EXPECT_NE(PopupPx(B.get(), 0, 0), PopupPx(B.get(), 1, 0));
  EXPECT_EQ(PopupPx(B.get(), 0, 0), PopupPx(B.get(), 1, 1));
}
