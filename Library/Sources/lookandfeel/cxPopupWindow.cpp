/*
 * Shows a borderless form beside an owner rectangle and closes it when activation goes elsewhere.
 * Popup works in a fixed order: the position depends on the size, and the bounds are set before
 * the form is shown. Sizing moves the children inside the border and keeps the shift in
 * FControlsShift, so that a border change or the next sizing can undo it. Positioning calculates a
 * target, may flip the stored alignment, then clamps. The activation handlers share
 * FPrevActiveWindow, which keeps the former window's caption lit meanwhile.
 */
#include "cxPopupWindow.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxDWMApi.h"
#include "dxThemeManager.h"
#include "dxUxTheme.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Popup windows, drag images and size frames.


NV_MESSAGE_MAP(TcxPopupWindow) {
  M.On<&TcxPopupWindow::WMActivate>(WM_ACTIVATE);
  M.On<&TcxPopupWindow::WMActivateApp>(WM_ACTIVATEAPP);
  M.On<&TcxPopupWindow::CMVisibleChanged>(CM_VISIBLECHANGED);
}

void TcxPopupWindow::Create(TComponent* AOwner) {
  CreateNew(AOwner);
  // The form's own border is set through the base class, because SetBorderStyle in this class
  // takes the drawn frame style.
  inherited::SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  FCanvas = New<TcxCanvas>(inherited::Canvas());
}

void TcxPopupWindow::Destroy() {
  FreeAndNil(FCanvas);
  inherited::Destroy();
}

void TcxPopupWindow::Popup() {
  InitPopup();
  const TSize S = CalculateSize();
  const TPoint P = CalculatePosition(S);
  SetBounds(P.X, P.Y, S.cx, S.cy);
  inherited::Show();
}

void TcxPopupWindow::CloseUp() { inherited::Hide(); }

void TcxPopupWindow::SetBorderSpace(Integer Value) {
  if (FBorderSpace == Value) return;
  // Puts the children back at their unshifted places; the new border enters the layout and the
  // window size at the next CalculateSize.
  RestoreControlsBounds();
  FBorderSpace = Value;
  Invalidate();
}

void TcxPopupWindow::SetBorderStyle(TcxPopupBorderStyle Value) {
  if (FBorderStyle == Value) return;
  RestoreControlsBounds();
  FBorderStyle = Value;
  Invalidate();
}

void TcxPopupWindow::RestoreControlsBounds() {
  if (FControlsShift.X != 0 || FControlsShift.Y != 0)
    for (Integer I = 0; I < ControlCount(); ++I) {
      TControl* C = Controls(I);
      C->SetBounds(C->Left() - FControlsShift.X, C->Top() - FControlsShift.Y, C->Width(), C->Height());
    }
  // Zeroing the shift makes a second call do nothing, so the setters and CalculateSize can each
  // call this without moving the children twice.
  FControlsShift = {};
}

void TcxPopupWindow::InternalCalculateHorizontalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                                  const TSize& ASize) {
  cxPopupHorizontalDirectionPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition,
                                     ADesktopPoint);
}

void TcxPopupWindow::InternalCalculateVerticalDirectionPosition(TPoint& APosition, TPoint& ADesktopPoint,
                                                                const TSize& ASize) {
  cxPopupVerticalDirectionPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition,
                                   ADesktopPoint);
}

void TcxPopupWindow::InternalCalculateTargetPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize) {
  cxPopupCenteredPosition(FAlignHorz, FAlignVert, GetOwnerScreenBounds(), ASize, APosition, ADesktopPoint);
  if (FDirection == pdVertical)
    InternalCalculateVerticalDirectionPosition(APosition, ADesktopPoint, ASize);
  else
    InternalCalculateHorizontalDirectionPosition(APosition, ADesktopPoint, ASize);
}

TPoint TcxPopupWindow::CalculatePosition(const TSize& ASize) {
  TPoint P{}, D{};
  // Also fills D, the point that picks the monitor, so this has to run before CheckPosition looks
  // up the work area.
  InternalCalculateTargetPosition(P, D, ASize);
  CheckPosition(P, D, ASize);
  return P;
}

TSize TcxPopupWindow::CalculateSize() {
  if (!FAdjustable) return TSize{Width(), Height()};
  // Back to where the children were put, so every popup lays them out alike.
  RestoreControlsBounds();
  const TPoint Shift{GetBorderWidth(bLeft), GetBorderWidth(bTop)};
  Integer MaxRight = 0, MaxBottom = 0;
  for (Integer I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    // Measured before the child is moved, so the shift is added just once in the result. With
    // 3-pixel borders a child spanning 0 to 100 moves to 3 to 103, and the width becomes 3 + 100 +
    // 3 = 106.
    MaxRight = std::max(MaxRight, C->Left() + C->Width());
    MaxBottom = std::max(MaxBottom, C->Top() + C->Height());
    C->SetBounds(C->Left() + Shift.X, C->Top() + Shift.Y, C->Width(), C->Height());
  }
  FControlsShift = Shift;
  // Without children the popup keeps its size.
  if (ControlCount() == 0) return TSize{Width(), Height()};
  return TSize{Shift.X + MaxRight + GetBorderWidth(bRight), Shift.Y + MaxBottom + GetBorderWidth(bBottom)};
}

void TcxPopupWindow::CheckPosition(TPoint& APosition, TPoint& ADesktopPoint, const TSize& ASize) {
  // The work area is fixed from the point on the unflipped side; the recalculation below may move
  // ADesktopPoint, but the clamp still uses this area.
  const TRect Owner = GetOwnerScreenBounds(), Work = GetDesktopWorkArea(ADesktopPoint);
  if (FDirection == pdVertical) {
    cxPopupFlipVert(FAlignVert, Owner, Work, APosition, ASize);
    // Runs whether or not the alignment flipped: it reads FAlignVert again, which the flip changes
    // in place.
    InternalCalculateVerticalDirectionPosition(APosition, ADesktopPoint, ASize);
  } else {
    cxPopupFlipHorz(FAlignHorz, Owner, Work, APosition, ASize);
    InternalCalculateHorizontalDirectionPosition(APosition, ADesktopPoint, ASize);
  }
  cxPopupClampPosition(FDirection, FAlignHorz, FAlignVert, Work, ASize, APosition);
}

// Frame plus spacing for one side. Child layout, window size and GetClientBounds all go through
// here, so an override changes them together.
Integer TcxPopupWindow::GetBorderWidth(TcxBorder ABorder) { return GetFrameWidth(ABorder) + FBorderSpace; }

TRect TcxPopupWindow::GetClientBounds() {
  TRect R = GetClientRect();
  R.Left += GetBorderWidth(bLeft);
  R.Top += GetBorderWidth(bTop);
  R.Right -= GetBorderWidth(bRight);
  R.Bottom -= GetBorderWidth(bBottom);
  return R;
}

Integer TcxPopupWindow::GetFrameWidth(TcxBorder) { return cxPopupFrameWidth(FBorderStyle); }

// FOwnerBounds is in FOwnerParent's client coordinates, so the parent must be set before a
// position is calculated.
TRect TcxPopupWindow::GetOwnerScreenBounds() {
  const TPoint TopLeft = FOwnerParent->ClientToScreen(TPoint{FOwnerBounds.Left, FOwnerBounds.Top});
  const TPoint BottomRight = FOwnerParent->ClientToScreen(TPoint{FOwnerBounds.Right, FOwnerBounds.Bottom});
  return TRect{TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}

void TcxPopupWindow::InitPopup() {
  if (FOwnerParent) Font()->Assign(FOwnerParent->Font());
}

void TcxPopupWindow::Paint() {
  inherited::Paint();
  DrawFrame();
}

void TcxPopupWindow::DrawFrame() {
  TRect R{0, 0, Width(), Height()};
  switch (FBorderStyle) {
    case pbsUltraFlat: FCanvas->FrameRect(R, FFrameColor); break;
    case pbsFlat: FCanvas->DrawEdge(R, false, false); break;
    case pbs3D:
      FCanvas->DrawEdge(R, false, true);
      // The second edge nests inside the first: on a 100 by 50 popup they cover 0,0 to 100,50 and
      // 1,1 to 99,49.
      R = cxRectInflate(R, -1, -1);
      FCanvas->DrawEdge(R, false, false);
      break;
    default: break;
  }
}

void TcxPopupWindow::Deactivate() {
  inherited::Deactivate();
  CloseUp();
}

void TcxPopupWindow::WMActivate(TWMActivate& Message) {
  InheritedMessage<inherited>(Message);
  if (Message.Active != WA_INACTIVE) {
    // On activation the message carries the window that is losing it, which may be null.
    FPrevActiveWindow = Message.ActiveWindow;
    // Its caption keeps looking active while the popup is up.
    if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, WPARAM(TRUE), 0);
  }
}

void TcxPopupWindow::WMActivateApp(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (Message.WParam == 0) {
    // A zero WParam means the whole application is losing activation, so the caption that
    // WMActivate kept lit is drawn inactive before the popup closes.
    if (FPrevActiveWindow) SendMessageW(FPrevActiveWindow, WM_NCACTIVATE, WPARAM(FALSE), 0);
    CloseUp();
  }
}

void TcxPopupWindow::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  VisibleChanged();
}
