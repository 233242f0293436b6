/*
 * Keeps a popup that lets mouse hits through under the cursor, and for the size frame cuts that
 * window down to a ring. Init records the size and the grab offset that MoveTo subtracts, so it
 * has to run before the first move. DrawSizeFrame puts the full outline into FRegion before it
 * changes the bounds, because SetBounds carves the ring out of FRegion and hands a copy to the
 * window.
 */
#include "cxDragImage.h"

#include "cxControlsHelpers.h"
#include "cxGeometry.h"
#include "cxDWMApi.h"

#include <algorithm>

Byte cxDragAndDropWindowTransparency = 180;

// ---------------------------------------------------------------------------

NV_MESSAGE_MAP(TcxCustomDragImage) {
  M.On<&TcxCustomDragImage::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxCustomDragImage::WMNCHitTest>(WM_NCHITTEST);
}

void TcxCustomDragImage::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  SetPosition(poDesigned);
  SetBounds(0, 0, 0, 0);
  SetAlphaBlend(true);
  SetAlphaBlendValue(cxDragAndDropWindowTransparency);
  SetPopupMode(pmExplicit);
}

void TcxCustomDragImage::Destroy() {
  SetPopupMode(pmNone);
  inherited::Destroy();
}

void TcxCustomDragImage::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (TCustomForm* Parent = PopupParent())
    Params.WndParent = Parent->Handle();
  else if (TCustomForm* Active = Screen ? Screen->ActiveCustomForm() : nullptr)
    Params.WndParent = Active->Handle();
}

// A nonzero result reports the background as erased, so the system does not paint over the image.
void TcxCustomDragImage::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TcxCustomDragImage::WMNCHitTest(TMessage& Message) { Message.Result = HTTRANSPARENT; }

void TcxCustomDragImage::Init(const TRect& ASourceBounds, const TPoint& ASourcePoint) {
  SetWidth(RectWidth(ASourceBounds));
  SetHeight(RectHeight(ASourceBounds));
  // A source at (100, 50) grabbed at (110, 55) gives the offset (10, 5); MoveTo(300, 200) then
  // puts the corner at (290, 195).
  FPositionOffset = TPoint{ASourcePoint.X - ASourceBounds.Left, ASourcePoint.Y - ASourceBounds.Top};
}

void TcxCustomDragImage::MoveTo(const TPoint& APosition) {
  SetBounds(APosition.X - FPositionOffset.X, APosition.Y - FPositionOffset.Y, Width(), Height());
}

void TcxCustomDragImage::Show(Integer ACmdShow) {
  ShowWindow(Handle(), ACmdShow);
  // Paints at once instead of waiting for the message queue to run dry.
  UpdateWindow(Handle());
}

void TcxCustomDragImage::Hide() {
  // Asking for Handle would create a window merely to hide it.
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

bool TcxCustomDragImage::AlphaBlended() {
  static const bool Layered = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes");
  return AlphaBlend() && Layered;
}

// Asks the window itself, since Show and Hide go straight to ShowWindow.
bool TcxCustomDragImage::Visible() { return HandleAllocated() && IsWindowVisible(Handle()); }

void TcxCustomDragImage::SetVisible(bool Value) {
  if (Visible() == Value) return;
  if (Value)
    ShowWindow(Handle(), SW_SHOWNA);
  else
    Hide();
}

// ---------------------------------------------------------------------------

void TcxSizeFrame::Create(Integer AFrameWidth) {
  inherited::Create(nullptr);
  SetAlphaBlend(false);
  FFrameWidth = AFrameWidth;
  FRegion = New<TcxRegion>();
  inherited::Canvas()->Brush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite));
}

void TcxSizeFrame::Destroy() {
  FreeAndNil(FRegion);
  inherited::Destroy();
}

void TcxSizeFrame::Paint() { inherited::Canvas()->FillRect(GetClientRect()); }

void TcxSizeFrame::DrawSizeFrame(const TRect& ARect) {
  // Window regions are relative to the window's corner, so the rectangle starts at (0, 0).
  FreeAndNil(FRegion);
  FRegion = New<TcxRegion>(0, 0, RectWidth(ARect), RectHeight(ARect));
  SetBoundsRect(ARect);
}

void TcxSizeFrame::DrawSizeFrame(const TRect& ARect, TcxRegion* ARegion) {
  FRegion->Combine(ARegion, roSet, false);
  SetBoundsRect(ARect);
}

void TcxSizeFrame::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The base Create already sets the bounds, before FRegion exists.
  if (!HandleAllocated() || !FRegion) return;
  // With a frame width of 4 both sides must exceed 8; smaller windows stay filled.
  if (2 * FFrameWidth < Width() && 2 * FFrameWidth < Height() && !FFillSelection) InitializeFrameRegion();
  SetWindowRegion();
}

void TcxSizeFrame::InitializeFrameRegion() {
  // The region shrunk by the frame width on every side, cut out of it.
  auto* Inner = New<TcxRegion>();
  Inner->Combine(FRegion, roSet, false);
  // For a 100 by 60 region and a width of 4, the four shifts leave 4..96 by 4..56 in common, and
  // subtracting that leaves the ring.
  const TPoint Offsets[] = {{FFrameWidth, 0}, {0, FFrameWidth}, {-FFrameWidth, 0}, {0, -FFrameWidth}};
  for (const TPoint& D : Offsets) {
    auto* Shifted = New<TcxRegion>();
    Shifted->Combine(FRegion, roSet, false);
    Shifted->Offset(D);
    Inner->Combine(Shifted, roIntersect);
  }
  FRegion->Combine(Inner, roSubtract);
}

void TcxSizeFrame::SetWindowRegion() {
  HRGN Copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(Copy, FRegion->Handle(), nullptr, RGN_COPY);
  HRGN Current = CreateRectRgn(0, 0, 0, 0);
  // An unchanged region is not set again, which spares a redraw; ERROR means the window has none
  // yet.
  const bool Same = GetWindowRgn(Handle(), Current) != ERROR && EqualRgn(Copy, Current);
  DeleteObject(Current);
  if (Same) {
    DeleteObject(Copy);
    return;
  }
  // The system owns the region from here on.
  SetWindowRgn(Handle(), Copy, TRUE);
}
