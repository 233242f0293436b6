/*
 * Lays out, paints and drives a scroll bar. Mouse input passes from the helper to the controller,
 * which records the hot and pressed parts in the view info and asks the helper to scroll. The
 * helper turns a scroll code into a position, lets OnScroll alter it, and stores it. Painting
 * reads the same view info, so the parts must be marked before a repaint. After a change of
 * bounds, direction or look, Calculate has to run, because the layout is built from cached values.
 * The windowed bar forwards its messages to a helper and adds loading, theme and Ctl3D handling.
 */
#include "cxScrollBar.h"

#include "cxGeometry.h"
#include "cxLookAndFeelPaintersStandard.h"
#include "dxCore.h"
#include "dxTouch.h"

#include <algorithm>

// Reads the system metrics on each call, so a changed system setting is seen by the next caller.
TSize GetScrollBarSize() { return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

namespace {

// The two page areas are left out: they get no fading helper and are painted directly in their
// current state.
bool IsFadingPart(TcxScrollBarPart APart) {
  return APart == sbpLineUp || APart == sbpLineDown || APart == sbpThumbnail;
}

}  // namespace

// ---------------------------------------------------------------------------
// Part fading.

void TcxScrollBarPartFadingHelper::Create(TcxScrollBarPartViewInfo* AOwner) {
  inherited::Create();
  FOwner = AOwner;
}

// Asked afresh through the painter, so a switch of look and feel takes effect without rebuilding
// the parts.
bool TcxScrollBarPartFadingHelper::CanFade() {
  return FOwner->Owner()->ScrollBar()->Painter()->FadingAvailable();
}

// Paints nothing itself. It invalidates the part, and the paint that follows reaches
// DrawScrollBarPart, which asks this helper for the current frame.
void TcxScrollBarPartFadingHelper::DrawFadeImage() {
  FOwner->Owner()->ScrollBar()->InvalidateRect(FOwner->Bounds(), false);
}

// Renders the part twice at its present size, once normal and once hot, as the two ends of the
// fade. It calls DoDrawScrollBarPart rather than DrawScrollBarPart, because the latter would come
// back to this helper for an image. No pointer to the bitmaps is kept here.
void TcxScrollBarPartFadingHelper::GetFadingImages(TcxBitmap*& AFadeOutImage, TcxBitmap*& AFadeInImage) {
  const TRect R = FOwner->Bounds();
  TcxScrollBarPainter* Painter = FOwner->Owner()->ScrollBar()->Painter();
  auto Make = [&](TcxButtonState AState) {
    TcxBitmap32* B = New<TcxBitmap32>(RectWidth(R), RectHeight(R), true);
    Painter->DoDrawScrollBarPart(B->cxCanvas(), B->ClientRect(), AState, FOwner->Part());
    return static_cast<TcxBitmap*>(B);
  };
  AFadeOutImage = Make(cxbsNormal);
  AFadeInImage = Make(cxbsHot);
}

// CheckStartFading needs both the old and the new state, so FState is overwritten only after the
// call.
void TcxScrollBarPartFadingHelper::UpdateState() {
  const TcxButtonState AState = FOwner->State();
  if (AState == FState) return;
  CheckStartFading(FState, AState);
  FState = AState;
}

// ---------------------------------------------------------------------------
// Part view info.

void TcxScrollBarPartViewInfo::Create(TcxScrollBarViewInfo* AOwner, TcxScrollBarPart APart) {
  inherited::Create();
  FOwner = AOwner;
  FPart = APart;
  // The pointer stays null for page areas, so each use of it has to test for null, as UpdateState
  // and DrawScrollBarPart do.
  if (IsFadingPart(APart)) FFadingHelper = New<TcxScrollBarPartFadingHelper>(this);
}

void TcxScrollBarPartViewInfo::Destroy() {
  FreeAndNil(FFadingHelper);
  inherited::Destroy();
}

// Returns a reference into the view info's layout. It shows the new rectangle after a
// recalculation, so code that needs the old one must copy it.
const TRect& TcxScrollBarPartViewInfo::Bounds() const { return FOwner->Layout().Part(FPart); }

// Derives the state from the bar and the view info, with the tests in order of priority. Example:
// with the line-down arrow held and the pointer moved onto a page area, the arrow is no longer hot
// and becomes normal; the page area is hot but not the pressed part, so it is normal too. Nothing
// else lights up during a press.
TcxButtonState TcxScrollBarPartViewInfo::GetState() {
  TcxScrollBarHelper* Bar = FOwner->ScrollBar();
  if (!Bar->Enabled()) return cxbsDisabled;
  // Without hot tracking the thumb looks normal even while it is dragged, so this test stands
  // before the pressed one.
  if (FPart == sbpThumbnail && !Bar->Painter()->IsButtonHotTrack()) return cxbsNormal;
  if (FPart != FOwner->HotPart()) return cxbsNormal;
  if (FOwner->PressedPart() == sbpNone) return cxbsHot;
  return FOwner->PressedPart() == FPart ? cxbsPressed : cxbsNormal;
}

// The fading helper reads State(), which computes the value again, so it does not depend on the
// field stored here.
void TcxScrollBarPartViewInfo::UpdateState() {
  FState = GetState();
  if (FFadingHelper) FFadingHelper->UpdateState();
}

// ---------------------------------------------------------------------------
// View info.

void TcxScrollBarViewInfo::Create(TcxScrollBarHelper* AScrollBar) {
  inherited::Create();
  FScrollBar = AScrollBar;
  // Only real parts get an object. The slot for sbpNone stays null, and PartInfo must not be used
  // with it.
  for (Integer P = sbpLineUp; P <= sbpPageDown; ++P)
    FPartInfos[P] = New<TcxScrollBarPartViewInfo>(this, TcxScrollBarPart(P));
}

void TcxScrollBarViewInfo::Destroy() {
  for (auto& P : FPartInfos) FreeAndNil(P);
  inherited::Destroy();
}

// Takes the system thickness of a bar of this direction as the arrow length, so arrows are square
// on a bar of standard thickness. It depends on FKind, which Calculate sets first.
Integer TcxScrollBarViewInfo::GetArrowButtonLength() {
  return GetSystemMetrics(FKind == sbHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
}

// Gathers the input for the layout functions. Bounds, range and position are read live from the
// helper, but the direction and the minimal thumb size come from this object's fields. Those two
// are refreshed only by Calculate, so CalculateThumbnailRect alone is not enough after a change of
// kind or painter.
TcxScrollBarLayoutParams TcxScrollBarViewInfo::LayoutParams() {
  TcxScrollBarLayoutParams P;
  P.Bounds = FScrollBar->BoundsRect();
  P.Vertical = FKind == sbVertical;
  P.Enabled = FScrollBar->Enabled();
  P.Min = FScrollBar->Min();
  P.Max = FScrollBar->Max();
  P.Position = FScrollBar->Position();
  P.PageSize = FScrollBar->PageSize();
  P.SystemArrowLength = GetArrowButtonLength();
  P.SystemThumbLength = GetSystemMetrics(P.Vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  P.MinThumbnailSize = FMinThumbnailSize;
  return P;
}

// Both cached fields must be set before LayoutParams reads them; otherwise the layout would use
// the previous direction or thumb size.
void TcxScrollBarViewInfo::Calculate() {
  FKind = FScrollBar->Kind();
  FMinThumbnailSize = FScrollBar->Painter()->GetMinThumbnailSize();
  cxCalculateScrollBarLayout(LayoutParams(), FLayout);
}

// The path for a changed position or range: it works on the existing layout with the cached
// direction and thumb size.
void TcxScrollBarViewInfo::CalculateThumbnailRect() { cxCalculateScrollBarThumbnail(LayoutParams(), FLayout); }

void TcxScrollBarViewInfo::UpdatePartsState() {
  for (Integer P = sbpLineUp; P <= sbpPageDown; ++P) FPartInfos[P]->UpdateState();
}

// ---------------------------------------------------------------------------
// Controller.

void TcxScrollBarController::Create(TcxScrollBarHelper* AScrollBar) {
  inherited::Create();
  FScrollBar = AScrollBar;
  FTimer = cxCreateTimer(TNotifyEvent(this, &TcxScrollBarController::OnTimer), cxScrollInitialInterval, false);
}

void TcxScrollBarController::Destroy() {
  FreeAndNil(FTimer);
  inherited::Destroy();
}

// The thumb is missing here because it is dragged and does not auto-repeat.
bool TcxScrollBarController::IsRepeatPart(TcxScrollBarPart APart) const {
  return APart == sbpLineUp || APart == sbpLineDown || APart == sbpPageUp || APart == sbpPageDown;
}

Integer TcxScrollBarController::AxisCoord(const TPoint& P) const {
  return FScrollBar->Kind() == sbHorizontal ? P.X : P.Y;
}

// The table is indexed by the part's enum value, so its order must follow TcxScrollBarPart. A new
// part needs an entry in the same place.
void TcxScrollBarController::DoScroll(TcxScrollBarPart APart) {
  static constexpr TScrollCode Codes[] = {scEndScroll, scLineUp, scLineDown, scTrack, scPageUp, scPageDown};
  if (APart != sbpNone) FScrollBar->InternalScroll(Codes[APart]);
}

// Starts either a thumb drag or a repeating press. Only the left button counts, and a point
// outside the parts is ignored.
void TcxScrollBarController::DoMouseDown(TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button != mbLeft) return;
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  const TPoint P{X, Y};
  const TcxScrollBarPart Part = VI->GetPart(P);
  if (Part == sbpNone) return;
  // Both are set before the scroll below, since scrolling can repaint and GetState shows a part as
  // pressed only when it is both hot and pressed.
  VI->SetPressedPart(Part);
  VI->SetHotPart(Part);
  if (Part == sbpThumbnail) {
    // The drag is measured from these saved values: the pointer, the position to return to and the
    // corner of the thumb at the moment of the press.
    FDownMousePos = FLastMousePos = P;
    FSavePosition = FScrollBar->Position();
    const TRect& Thumb = VI->Layout().Part(sbpThumbnail);
    FSaveThumbnailPos = TPoint{Thumb.Left, Thumb.Top};
    FScrollBar->InternalScroll(scTrack);
  } else {
    // The first step happens at once. The timer then waits the initial interval before the first
    // repeat, so a short click scrolls one step.
    DoScroll(Part);
    FTimer->SetInterval(cxScrollInitialInterval);
    FTimer->SetEnabled(true);
  }
  VI->UpdatePartsState();
  FScrollBar->Repaint();
}

// Repeats the held arrow or page step. A press whose owner window has lost the mouse capture is
// finished here with no hot part.
void TcxScrollBarController::OnTimer(TObject*) {
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  const TcxScrollBarPart Pressed = VI->PressedPart();
  if (!FScrollBar->IsOwnerControlCapture() || !IsRepeatPart(Pressed)) {
    FinishScrolling(sbpNone);
    return;
  }
  // The first tick ends the initial delay; from then on the repeat interval applies.
  if (FTimer->Interval() == cxScrollInitialInterval) FTimer->SetInterval(cxScrollInterval);
  DoScroll(Pressed);
  TPoint P;
  ::GetCursorPos(reinterpret_cast<POINT*>(&P));
  // The part under the pointer is looked up after the step, since the step may have moved the
  // thumb. While paging, once the thumb arrives under the pointer the hit part is no longer the
  // pressed page area and the repeat stops there.
  FTimer->SetEnabled(VI->GetPart(FScrollBar->ScreenToClient(P)) == Pressed);
}

// Has two modes. During a thumb drag the pointer moves the thumb and the position is derived from
// it; otherwise the hot part is tracked and a held repeat is paused or resumed.
void TcxScrollBarController::DoMouseMove(TShiftState, Integer X, Integer Y) {
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  const TPoint P{X, Y};
  if (VI->PressedPart() == sbpThumbnail) {
    const bool Vertical = FScrollBar->Kind() == sbVertical;
    // Outside the tracking rectangle the position goes back to the one held at the press. The
    // press itself stays active, so the drag can go on when the pointer returns. UnlimitedTracking
    // turns this off.
    if (!FScrollBar->UnlimitedTracking() && !cxRectPtIn(cxScrollBarTrackingRect(FScrollBar->BoundsRect(), Vertical), P)) {
      if (FScrollBar->Position() != FSavePosition) SetThumbnailValue(FSavePosition, true);
      // Coming back continues the drag from where the thumb now is.
      FLastMousePos = FDownMousePos;
      return;
    }
    const Integer C = AxisCoord(P);
    // A move across the bar's axis changes nothing, so it causes no repaint.
    if (C == AxisCoord(FLastMousePos)) return;
    FLastMousePos = P;
    // Measured from the press, not from the previous move, so the grab point is kept. Example: a
    // thumb at 40 pressed at 45 and moved to 60 starts at 40 + 60 - 45 = 55, with the pointer
    // still 5 pixels into it.
    const Integer Start = (Vertical ? FSaveThumbnailPos.Y : FSaveThumbnailPos.X) + C - AxisCoord(FDownMousePos);
    // The thumb is placed by pixel first and the position is read from it afterwards. It therefore
    // follows the pointer even when the move is too small to change the position.
    VI->SetThumbnailPos(Start);
    FScrollBar->Repaint();
    const Integer NewPosition = cxGetScrollBarPositionFromThumbnail(VI->Layout(), FScrollBar->Min(), FScrollBar->Max(),
                                                                    FScrollBar->PageSize(), FScrollBar->Position());
    if (NewPosition != FScrollBar->Position()) {
      // The false keeps the thumb where the pointer put it; placing it again from the position
      // would make it jump to the nearest step. OnChange has to be raised separately, because
      // neither StorePosition nor the scTrack path raises it.
      SetThumbnailValue(NewPosition, false);
      FScrollBar->Change();
    }
    return;
  }
  const TcxScrollBarPart Part = VI->GetPart(P);
  // Leaving the held arrow or page area pauses the repeat, and coming back resumes it.
  if (VI->PressedPart() != sbpNone) FTimer->SetEnabled(Part == VI->PressedPart());
  if (Part != VI->HotPart()) {
    VI->SetHotPart(Part);
    VI->UpdatePartsState();
    if (FScrollBar->Painter()->IsButtonHotTrack()) FScrollBar->Repaint();
  }
}

// The release of any button ends the press. FinishScrolling returns early when nothing was
// pressed, so the part states are refreshed here as well.
void TcxScrollBarController::DoMouseUp(TMouseButton, TShiftState, Integer X, Integer Y) {
  FinishScrolling(FScrollBar->ViewInfo()->GetPart(TPoint{X, Y}));
  FScrollBar->ViewInfo()->UpdatePartsState();
}

// No part is made hot here; the next mouse move finds the one under the pointer.
void TcxScrollBarController::DoMouseEnter(TControl*) {
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  VI->UpdatePartsState();
  if (FScrollBar->Painter()->IsButtonHotTrack() || IsRepeatPart(VI->PressedPart())) FScrollBar->Repaint();
}

void TcxScrollBarController::DoMouseLeave(TControl*) {
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  // A dragged thumb stays hot after the pointer leaves, because GetState would otherwise draw it
  // as normal in the middle of the drag.
  if (VI->PressedPart() != sbpThumbnail) VI->SetHotPart(sbpNone);
  if (FScrollBar->Painter()->IsButtonHotTrack() || IsRepeatPart(VI->PressedPart())) FScrollBar->Invalidate();
  VI->UpdatePartsState();
}

// Stores the value before InternalScroll, which starts from the stored position. AUpdatePosition
// is true when the thumb has to be moved to match the value, and false when the pointer has
// already placed it.
void TcxScrollBarController::SetThumbnailValue(Integer AValue, bool AUpdatePosition) {
  FScrollBar->StorePosition(AValue);
  if (AUpdatePosition) {
    FScrollBar->ViewInfo()->CalculateThumbnailRect();
    FScrollBar->Repaint();
  }
  FScrollBar->InternalScroll(scTrack);
}

// The common end of a press, reached by button release, lost capture, cancelling, disabling and
// hiding. With nothing pressed it returns without raising events.
void TcxScrollBarController::FinishScrolling(TcxScrollBarPart AHotPart) {
  TcxScrollBarViewInfo* VI = FScrollBar->ViewInfo();
  if (VI->PressedPart() == sbpNone) return;
  if (VI->PressedPart() == sbpThumbnail) {
    // The final position must be read from the layout now, because CalculateThumbnailRect below
    // replaces the thumb's dragged place.
    FScrollBar->StorePosition(cxGetScrollBarPositionFromThumbnail(
        VI->Layout(), FScrollBar->Min(), FScrollBar->Max(), FScrollBar->PageSize(), FScrollBar->Position()));
    FScrollBar->InternalScroll(scPosition);
  }
  FTimer->SetEnabled(false);
  // The press is cleared before scEndScroll is sent, so an OnScroll handler that cancels the bar
  // again finds nothing to finish.
  VI->SetPressedPart(sbpNone);
  VI->SetHotPart(AHotPart);
  FScrollBar->InternalScroll(scEndScroll);
  // Moves the thumb from the pixel where it was dropped to the place that belongs to the stored
  // position.
  VI->CalculateThumbnailRect();
  VI->UpdatePartsState();
  FScrollBar->Invalidate();
}

// ---------------------------------------------------------------------------
// Painter.

void TcxScrollBarPainter::Create(TcxScrollBarHelper* AScrollBar) {
  inherited::Create();
  FScrollBar = AScrollBar;
}

// Draws one state without any fading. With no look-and-feel painter it draws nothing.
void TcxScrollBarPainter::DoDrawScrollBarPart(TcxCanvas* ACanvas, const TRect& R, TcxButtonState AState,
                                              TcxScrollBarPart APart) {
  if (TcxCustomLookAndFeelPainter* P = FScrollBar->GetLookAndFeelPainter())
    P->DrawScrollBarPart(ACanvas, FScrollBar->Kind() == sbHorizontal, R, APart, AState);
}

void TcxScrollBarPainter::DrawScrollBarBackground(TcxCanvas* ACanvas, const TRect& R) {
  if (TcxCustomLookAndFeelPainter* P = FScrollBar->GetLookAndFeelPainter())
    P->DrawScrollBarBackground(ACanvas, R, FScrollBar->Kind() == sbHorizontal);
}

// Draws a running fade if there is one, otherwise the plain state. An empty part is skipped before
// the fading helper is asked.
void TcxScrollBarPainter::DrawScrollBarPart(TcxCanvas* ACanvas, TcxScrollBarPart APart) {
  TcxScrollBarPartViewInfo* Info = FScrollBar->ViewInfo()->PartInfo(APart);
  const TRect R = Info->Bounds();
  if (cxRectIsEmpty(R)) return;
  if (Info->FadingHelper() && Info->FadingHelper()->DrawImage(ACanvas->Handle(), R)) return;
  DoDrawScrollBarPart(ACanvas, R, Info->State(), APart);
}

// Fading needs a hot look to fade to, hence the hot-track test, and is limited to the native and
// skin styles.
bool TcxScrollBarPainter::FadingAvailable() {
  TcxCustomLookAndFeelPainter* P = FScrollBar->GetLookAndFeelPainter();
  return P && P->IsButtonHotTrack() && (P->LookAndFeelStyle() == lfsNative || P->LookAndFeelStyle() == lfsSkin);
}

// Returns 0 when there is no painter, which gives the layout no minimum from the look and feel.
Integer TcxScrollBarPainter::GetMinThumbnailSize() {
  TcxCustomLookAndFeelPainter* P = FScrollBar->GetLookAndFeelPainter();
  return P ? P->ScrollBarMinimalThumbSize(FScrollBar->Kind() == sbVertical) : 0;
}

bool TcxScrollBarPainter::IsButtonHotTrack() {
  TcxCustomLookAndFeelPainter* P = FScrollBar->GetLookAndFeelPainter();
  return P && P->IsButtonHotTrack();
}

// The background goes first because the parts are drawn over it.
void TcxScrollBarPainter::Paint(TcxCanvas* ACanvas) {
  DrawScrollBarBackground(ACanvas, FScrollBar->BoundsRect());
  for (Integer P = sbpLineUp; P <= sbpPageDown; ++P) DrawScrollBarPart(ACanvas, TcxScrollBarPart(P));
}

// ---------------------------------------------------------------------------
// Helper.

void TcxScrollBarHelper::Create(IcxScrollBarOwner* AOwner) {
  // The parts are made through the virtual class getters, so a derived helper can supply its own.
  // No layout is computed yet: Calculate needs the painter, which is created last, and the bounds,
  // which the owner sets.
  inherited::Create();
  FOwner = AOwner;
  FViewInfo = GetViewInfoClass().Create(this);
  FController = GetControllerClass().Create(this);
  FPainter = GetPainterClass().Create(this);
}

// The controller goes before the view info, so its timer is gone before the state that OnTimer
// reads.
void TcxScrollBarHelper::Destroy() {
  FreeAndNil(FPainter);
  FreeAndNil(FController);
  FreeAndNil(FViewInfo);
  inherited::Destroy();
}

TcxScrollBarControllerClass TcxScrollBarHelper::GetControllerClass() { return ClassOf<TcxScrollBarController>(); }
TcxScrollBarPainterClass TcxScrollBarHelper::GetPainterClass() { return ClassOf<TcxScrollBarPainter>(); }
TcxScrollBarViewInfoClass TcxScrollBarHelper::GetViewInfoClass() { return ClassOf<TcxScrollBarViewInfo>(); }

void TcxScrollBarHelper::Change() {
  if (OnChange) OnChange(this);
}

void TcxScrollBarHelper::Scroll(TScrollCode AScrollCode, Integer& AScrollPos) {
  if (OnScroll) OnScroll(this, AScrollCode, AScrollPos);
}

void TcxScrollBarHelper::DoPaint(TcxCanvas* ACanvas) { FPainter->Paint(ACanvas); }

// Draws straight to the canvas on Vista and later; older systems take the buffered path below.
void TcxScrollBarHelper::Paint(TcxCanvas* ACanvas) {
  if (IsWinVistaOrLater)
    DoPaint(ACanvas);
  else
    Paint(ACanvas->Handle());
}

void TcxScrollBarHelper::Paint(HDC DC) {
  const TRect& B = FBoundsRect;
  // An empty bar ends here, before a bitmap without area would be created.
  if (cxRectIsEmpty(B)) return;
  TcxBitmap* Bitmap = New<TcxBitmap>(RectWidth(B), RectHeight(B));
  try {
    HDC BitmapDC = Bitmap->Canvas()->Handle();
    // The parts draw in the owner's coordinates, so the origin is shifted: with bounds at (100,
    // 20), the point (100, 20) lands on bitmap pixel (0, 0). The old origin is restored before
    // BitBlt, because its source point 0, 0 is a logical one as well.
    POINT Old;
    ::SetWindowOrgEx(BitmapDC, B.Left, B.Top, &Old);
    DoPaint(Bitmap->cxCanvas());
    ::SetWindowOrgEx(BitmapDC, Old.x, Old.y, nullptr);
    ::BitBlt(DC, B.Left, B.Top, RectWidth(B), RectHeight(B), BitmapDC, 0, 0, SRCCOPY);
  } catch (...) {
    Bitmap->Free();
    throw;
  }
  Bitmap->Free();
}

// Reading a control's Handle creates its window if there is none. Callers that must not cause this
// test HandleAllocated first.
HWND TcxScrollBarHelper::Handle() {
  TWinControl* C = FOwner->GetControl();
  return C ? C->Handle() : nullptr;
}

bool TcxScrollBarHelper::HandleAllocated() {
  TWinControl* C = FOwner->GetControl();
  return C && C->HandleAllocated();
}

TcxLookAndFeel* TcxScrollBarHelper::LookAndFeel() { return FOwner->GetLookAndFeel(); }

TcxCustomLookAndFeelPainter* TcxScrollBarHelper::GetLookAndFeelPainter() {
  // Without a painter for visual-style scroll bars the look and feel's own
  // draws; nil while no painter is registered at all.
  TcxCustomLookAndFeelPainter* P = LookAndFeel()->GetAvailablePainter(totScrollBar);
  return P ? P : LookAndFeel()->Painter();
}

TPoint TcxScrollBarHelper::ScreenToClient(const TPoint& P) {
  TWinControl* C = FOwner->GetControl();
  return C ? C->ScreenToClient(P) : P;
}

// The order of the tests matters: a control without a window cannot hold the capture and should
// not get a window just for this question.
bool TcxScrollBarHelper::IsOwnerControlCapture() { return HandleAllocated() && ::GetCapture() == Handle(); }

void TcxScrollBarHelper::Invalidate() { InvalidateRect(FBoundsRect, false); }

void TcxScrollBarHelper::InvalidateRect(const TRect& R, bool AEraseBackground) {
  if (!HandleAllocated()) return;
  if (FIsNonClient)
    RefreshNCPart(R);
  else
    ::InvalidateRect(Handle(), reinterpret_cast<const RECT*>(&R), AEraseBackground);
}

void TcxScrollBarHelper::RefreshNCPart(const TRect& R) {
  RECT W;
  ::GetWindowRect(Handle(), &W);
  POINT Origin{W.left, W.top};
  ::ScreenToClient(Handle(), &Origin);
  RECT Part{R.Left - Origin.x, R.Top - Origin.y, R.Right - Origin.x, R.Bottom - Origin.y};
  ::RedrawWindow(Handle(), &Part, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Update makes the client-area bar paint at once instead of waiting for the message queue, so the
// thumb keeps up with a fast drag or repeat.
void TcxScrollBarHelper::Repaint() {
  if (!HandleAllocated()) return;
  if (FIsNonClient) {
    RefreshNCPart(FBoundsRect);
    return;
  }
  Invalidate();
  FOwner->GetControl()->Update();
}

void TcxScrollBarHelper::Calculate() { FViewInfo->Calculate(); }

// Ends a press as a release outside the parts would. A dragged thumb keeps the position it has
// reached.
void TcxScrollBarHelper::CancelMode() { FController->FinishScrolling(sbpNone); }

void TcxScrollBarHelper::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FController->DoMouseDown(Button, Shift, X, Y);
}
void TcxScrollBarHelper::MouseEnter(TControl* AControl) { FController->DoMouseEnter(AControl); }
void TcxScrollBarHelper::MouseLeave(TControl* AControl) { FController->DoMouseLeave(AControl); }
void TcxScrollBarHelper::MouseMove(TShiftState Shift, Integer X, Integer Y) { FController->DoMouseMove(Shift, X, Y); }
void TcxScrollBarHelper::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FController->DoMouseUp(Button, Shift, X, Y);
}

// The flag is set first, so the state update inside FinishScrolling already sees a disabled bar.
// With no press in progress nothing is repainted here; that is up to the owner.
void TcxScrollBarHelper::SetEnabled(bool Value) {
  FEnabled = Value;
  if (!Value) CancelMode();
}

void TcxScrollBarHelper::SetVisible(bool Value) {
  FVisible = Value;
  if (!Value) CancelMode();
}

void TcxScrollBarHelper::SetScrollParams(Integer AMin, Integer AMax, Integer APosition, Integer APageSize,
                                         bool ARedraw) {
  // Runs before the first assignment, so a rejected range leaves the bar as it was. The position
  // it returns replaces the one passed in.
  APosition = cxCheckScrollBarParams(AMin, AMax, APosition, APageSize);
  if (AMin == FMin && AMax == FMax && APageSize == FPageSize && APosition == FPosition)
    ARedraw = false;
  else {
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
  }
  const bool PositionChanged = APosition != FPosition;
  if (PositionChanged) FPosition = APosition;
  // This has to be a copy: the recalculation writes into the same layout object, and a reference
  // would compare it with itself.
  const TcxScrollBarLayout Was = FViewInfo->Layout();
  FViewInfo->CalculateThumbnailRect();
  FViewInfo->UpdatePartsState();
  // The bar shows its parts: where none moved (a long list grown by a row)
  // it looks as it did.
  const TcxScrollBarLayout& Now = FViewInfo->Layout();
  if (ARedraw && HandleAllocated() && !std::equal(std::begin(Was.Parts), std::end(Was.Parts), std::begin(Now.Parts)))
    Repaint();
  // Raised last, so a handler reads the new range, position and layout. A change of range or page
  // that leaves the position alone raises no OnChange.
  if (PositionChanged) Change();
}

void TcxScrollBarHelper::InternalScroll(TScrollCode AScrollCode) { SetPositionValue(AScrollCode, FPosition); }

// Works out the target for the code, limits it to the range and offers it to OnScroll, which may
// rewrite it. The second clamp is for that: in a range of 0 to 100 a handler's 120 becomes 100. If
// the result equals the current position, nothing is stored. std::clamp needs FMin <= FMax, which
// SetScrollParams enforces.
void TcxScrollBarHelper::SetPositionValue(TScrollCode AScrollCode, Integer APosition) {
  Integer P = std::clamp(cxGetScrollBarCodePosition(AScrollCode, APosition, FSmallChange, FLargeChange, FMin, FMax),
                         FMin, FMax);
  Scroll(AScrollCode, P);
  P = std::clamp(P, FMin, FMax);
  if (P == FPosition) return;
  // While tracking, the controller places the thumb and raises OnChange itself, so only the number
  // is stored. SetPosition would recompute the thumb and pull it away from the pointer.
  if (AScrollCode == scTrack) {
    FPosition = P;
    Repaint();
  } else
    SetPosition(P);
}

// ---------------------------------------------------------------------------
// The windowed bar.

NV_MESSAGE_MAP(TcxScrollBar) {
  M.On<&TcxScrollBar::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TcxScrollBar::WMCancelMode>(WM_CANCELMODE);
  M.On<&TcxScrollBar::WMGestureNotify>(WM_GESTURENOTIFY);
  M.On<&TcxScrollBar::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TcxScrollBar::CMVisibleChanged>(CM_VISIBLECHANGED);
  M.On<&TcxScrollBar::CMCtl3DChanged>(CM_CTL3DCHANGED);
  M.On<&TcxScrollBar::CMSysColorChange>(CM_SYSCOLORCHANGE);
  M.On<&TcxScrollBar::CNCtlColorScrollBar>(CN_CTLCOLORSCROLLBAR);
  // Both directions share one handler, as only the scroll code is read from the message.
  M.On<&TcxScrollBar::CNScroll>(CN_HSCROLL);
  M.On<&TcxScrollBar::CNScroll>(CN_VSCROLL);
}

void TcxScrollBar::Create(TComponent* AOwner) {
  inherited::Create(AOwner);
  // csCaptureMouse keeps mouse messages coming during a press; the drag and the capture test in
  // OnTimer depend on it.
  SetControlStyle(TControlStyle{csCaptureMouse, csFramed, csOpaque});
  FRealCtl3D = Ctl3D();
  // Created before the helper, which draws through the look and feel it gets from this control.
  FLookAndFeel = New<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxScrollBar::LookAndFeelChangeHandler);
  FHelper = GetHelperClass().Create(static_cast<IcxScrollBarOwner*>(this));
  FHelper->OnChange = TNotifyEvent(this, &TcxScrollBar::HelperChange);
  FHelper->OnScroll = TScrollEvent(this, &TcxScrollBar::HelperScroll);
  FThemeChangedNotificator = New<TdxThemeChangedNotificator>();
  FThemeChangedNotificator->OnThemeChanged = TEvent<void()>(this, &TcxScrollBar::ThemeChanged);
  // Resize uses FHelper, so the bounds are set only after the helper exists.
  SetBounds(0, 0, 121, GetScrollBarSize().cy);
  SetTabStop(false);
}

void TcxScrollBar::Destroy() {
  // The notificator goes first, because ThemeChanged uses the helper. The helper goes before the
  // look and feel that it reads through its owner.
  FreeAndNil(FThemeChangedNotificator);
  FreeAndNil(FHelper);
  FreeAndNil(FLookAndFeel);
  inherited::Destroy();
}

TcxScrollBarHelperClass TcxScrollBar::GetHelperClass() { return ClassOf<TcxScrollBarHelper>(); }

void TcxScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
  FHelper->SetScrollParams(AMin, AMax, APosition, PageSize(), true);
}

// The first write copies the helper's current values, so properties that are not stored keep
// theirs. If only Max = 500 is loaded into a new bar, the set becomes 0, 500, 0, 0.
TcxScrollBar::TParams& TcxScrollBar::LoadingParams() {
  if (!FLoadingParams) FLoadingParams = TParams{FHelper->Min(), FHelper->Max(), FHelper->Position(), FHelper->PageSize()};
  return *FLoadingParams;
}

// One route for the four range properties. Applied singly while loading, a Min of 200 arriving
// before its Max of 500 would be checked against the default Max of 100 and raise an exception.
void TcxScrollBar::SetParam(Integer TParams::*AField, void (TcxScrollBarHelper::*ASetter)(Integer), Integer Value) {
  if (ComponentState().Contains(csLoading))
    LoadingParams().*AField = Value;
  else
    (FHelper->*ASetter)(Value);
}

void TcxScrollBar::SetMax(Integer Value) { SetParam(&TParams::Max, &TcxScrollBarHelper::SetMax, Value); }
void TcxScrollBar::SetMin(Integer Value) { SetParam(&TParams::Min, &TcxScrollBarHelper::SetMin, Value); }
void TcxScrollBar::SetPageSize(Integer Value) { SetParam(&TParams::PageSize, &TcxScrollBarHelper::SetPageSize, Value); }
void TcxScrollBar::SetPosition(Integer Value) { SetParam(&TParams::Position, &TcxScrollBarHelper::SetPosition, Value); }

void TcxScrollBar::Loaded() {
  inherited::Loaded();
  FHelper->SetBoundsRect(ClientRect());
  if (FLoadingParams) {
    const TParams P = *FLoadingParams;
    // Cleared before the values are applied, so an OnChange handler reads them from the helper and
    // not from the loading set.
    FLoadingParams.reset();
    FHelper->SetScrollParams(P.Min, P.Max, P.Position, P.PageSize);
  }
  // SetScrollParams refreshes only the thumb; the full calculation also picks up the loaded kind
  // and the bounds.
  FHelper->Calculate();
}

// The view info caches the direction, hence the new calculation. While loading it is left to
// Loaded. Width and height are not exchanged.
void TcxScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == Kind()) return;
  FHelper->SetKind(Value);
  if (!ComponentState().Contains(csLoading)) {
    FHelper->SetBoundsRect(ClientRect());
    FHelper->Calculate();
  }
  Invalidate();
}

void TcxScrollBar::Change() {
  Changed();
  if (OnChange) OnChange(this);
}

void TcxScrollBar::Scroll(TScrollCode AScrollCode, Integer& AScrollPos) {
  if (OnScroll) OnScroll(this, AScrollCode, AScrollPos);
}

// Goes through the virtual Change, so derived bars can react without taking over the helper's
// event.
void TcxScrollBar::HelperChange(TObject*) { Change(); }

void TcxScrollBar::HelperScroll(TObject*, TScrollCode AScrollCode, Integer& AScrollPos) { Scroll(AScrollCode, AScrollPos); }

void TcxScrollBar::LookAndFeelChangeHandler(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  LookAndFeelChanged(Sender, AChangedValues);
}

// SetCtl3D leads to CMCtl3DChanged. The flag stops that handler from recording the value as the
// bar's own, and TFinally clears it even if an exception is thrown.
void TcxScrollBar::SetInternalCtl3D(bool Value) {
  if (Ctl3D() == Value) return;
  FSettingInternalCtl3D = true;
  TFinally Done([&] { FSettingInternalCtl3D = false; });
  SetCtl3D(Value);
}

// A skin draws the whole bar: the framework's 3-D frame would sit around it.
void TcxScrollBar::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (FLookAndFeel->SkinPainter()) {
    // The value is remembered only when the frame is really being turned off. On a later change
    // under a skin Ctl3D is already false, and storing that would lose the true to restore.
    if (Ctl3D()) {
      FRealCtl3D = true;
      SetInternalCtl3D(false);
    }
  } else
    SetInternalCtl3D(FRealCtl3D);
  // Another painter can ask for another minimal thumb size, which only the full calculation picks
  // up.
  FHelper->Calculate();
  Invalidate();
}

// Calculates anew because the system metrics and the painter may differ under the new theme, then
// lets the parent align its controls again.
void TcxScrollBar::ThemeChanged() {
  FHelper->Calculate();
  UpdateScrollBarBitmaps();
  Invalidate();
  if (TWinControl* P = Parent()) P->Realign();
}

void TcxScrollBar::DoPaint(TcxCanvas* ACanvas) { FHelper->Paint(ACanvas); }

// Drawn whole into a bitmap first, so the parts never flicker over each other.
void TcxScrollBar::Paint() {
  const Integer W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  // No origin shift is needed here, since the helper's bounds are the client rectangle and start
  // at 0, 0.
  TcxBitmap* Bitmap = New<TcxBitmap>(W, H);
  TFinally Done([&] { Bitmap->Free(); });
  DoPaint(Bitmap->cxCanvas());
  ::BitBlt(Canvas()->Handle(), 0, 0, W, H, Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TcxScrollBar::Resize() {
  inherited::Resize();
  FHelper->SetBoundsRect(ClientRect());
  FHelper->Calculate();
}

// The inherited call comes first here and in the other mouse overrides, so the control's own mouse
// events fire before the bar reacts.
void TcxScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  FHelper->MouseDown(Button, Shift, X, Y);
}

void TcxScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  FHelper->MouseMove(Shift, X, Y);
}

void TcxScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  FHelper->MouseUp(Button, Shift, X, Y);
}

void TcxScrollBar::MouseEnter() {
  inherited::MouseEnter();
  FHelper->MouseEnter(this);
}

void TcxScrollBar::MouseLeave() {
  inherited::MouseLeave();
  FHelper->MouseLeave(this);
}

// Reports the background as erased. Paint covers the whole client area, and erasing before it
// would only flicker.
void TcxScrollBar::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// A bar takes no touch gestures: a finger works it as a mouse does.
void TcxScrollBar::WMGestureNotify(TWMGestureNotify& Message) { dxLockGestures(Handle(), Message); }

void TcxScrollBar::WMCancelMode(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FHelper->CancelMode();
}

// The enabled flag is an input of the layout, so the helper must receive it before Calculate.
void TcxScrollBar::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FHelper->SetEnabled(Enabled());
  FHelper->Calculate();
  Invalidate();
}

// Hiding the bar ends a drag or a repeat in progress.
void TcxScrollBar::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  FHelper->SetVisible(Visible());
}

void TcxScrollBar::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage<inherited>(Message);
  if (FSettingInternalCtl3D) return;
  // A change from outside becomes the value to restore. Example: setting Ctl3D to true under a
  // skin stores true, then LookAndFeelChanged switches it off again, and the nested message
  // returns at the test above.
  FRealCtl3D = Ctl3D();
  LookAndFeelChanged(FLookAndFeel, TcxLookAndFeelValues{});
}

// The patterns are rebuilt before Invalidate, so the next paint uses the new colours.
void TcxScrollBar::CMSysColorChange(TMessage& Message) {
  UpdateScrollBarBitmaps();
  InheritedMessage<inherited>(Message);
  Invalidate();
}

void TcxScrollBar::CNCtlColorScrollBar(TMessage& Message) {
  UpdateScrollBarBitmaps();
  // Falls back to DefWindowProcW when the control has no window procedure of its own. The handle
  // is tested first because reading it would create the window.
  Message.Result = HandleAllocated() ? ::CallWindowProcW(DefWndProc() ? DefWndProc() : ::DefWindowProcW, Handle(),
                                                         Message.Msg, Message.WParam, Message.LParam)
                                     : 0;
}

// The low word holds the scroll code. The position in the high word is not read; the step starts
// from the bar's current position.
void TcxScrollBar::CNScroll(TMessage& Message) { FHelper->InternalScroll(TScrollCode(LOWORD(Message.WParam))); }

// The defaults must equal the initial values of the helper's fields. A value equal to its default
// is not stored, so a mismatch would change a bar when it is saved and loaded.
void TcxScrollBar::Published(TPropertyTable& P) {
  using C = TcxScrollBar;
  P.Property(u"Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D).Stored(&C::IsCtl3DStored);
  P.Property(u"Kind", &C::Kind, &C::SetKind).SetDefault(sbHorizontal);
  P.Property(u"LargeChange", &C::LargeChange, &C::SetLargeChange).SetDefault(1);
  P.Property(u"LookAndFeel", &C::LookAndFeel, &C::SetLookAndFeel);
  P.Property(u"Max", &C::Max, &C::SetMax).SetDefault(100);
  P.Property(u"Min", &C::Min, &C::SetMin).SetDefault(0);
  P.Property(u"PageSize", &C::PageSize, &C::SetPageSize).SetDefault(0);
  P.Property(u"Position", &C::Position, &C::SetPosition).SetDefault(0);
  P.Property(u"SmallChange", &C::SmallChange, &C::SetSmallChange).SetDefault(1);
  P.Property(u"UnlimitedTracking", &C::UnlimitedTracking, &C::SetUnlimitedTracking).SetDefault(0);
  P.Property(u"OnChange", &C::OnChange, &C::OnChange);
  P.Property(u"OnScroll", &C::OnScroll, &C::OnScroll);
}
