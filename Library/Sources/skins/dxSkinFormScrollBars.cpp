/*
 * Lays out the two scroll bars in a window's non-client area and turns mouse input on them into
 * scroll messages. CalculateScrollArea reads the system's data for both bars, decides which show
 * and has them split into parts; hit testing, the draw region and part states work from that
 * layout. MouseDown picks the pressed part: a thumb starts a drag that MouseMove continues, and
 * other parts scroll at once and repeat from a timer until MouseUp. The window does the scrolling
 * itself on WM_HSCROLL or WM_VSCROLL. Layout also reads the press and drag state, so it must run
 * again before a change there shows.
 */
#include "dxSkinForms.h"

#include <cmath>

#include "cxContainer.h"
#include "cxGeometry.h"

namespace {
// These tables are indexed by TScrollBarKind, so the horizontal entry comes first in each; a swap
// in one of them would mix the two bars.
constexpr LONG ObjectIds[] = {OBJID_HSCROLL, OBJID_VSCROLL};
constexpr Cardinal StyleBits[] = {WS_HSCROLL, WS_VSCROLL};
constexpr UINT ScrollMessages[] = {WM_HSCROLL, WM_VSCROLL};
constexpr int BarIds[] = {SB_HORZ, SB_VERT};
// The entry of SCROLLBARINFO.rgstate for each part.
constexpr Integer StateIndex[] = {0, 1, 5, 3, 2, 4};
// The first wait is the longer one, so a short click scrolls once; ScrollTimer then changes to the
// shorter interval.
constexpr Integer FirstRepeatDelay = 400;
constexpr Integer RepeatInterval = 60;

Integer AxisLength(const TRect& R, bool AHorizontal) { return AHorizontal ? cxRectWidth(R) : cxRectHeight(R); }
}  // namespace

// ---------------------------------------------------------------------------
void TdxSkinFormScrollBarPartViewInfo::Create(TdxSkinFormScrollBarViewInfo* AOwner, TcxScrollBarPart AKind) {
  inherited::Create();
  FOwner = AOwner;
  FKind = AKind;
}

// The state flags are tested in order of rank: pressed wins over disabled, and disabled over hot.
void TdxSkinFormScrollBarPartViewInfo::Calculate(Integer APos1, Integer APos2, DWORD AState) {
  if (AState & STATE_SYSTEM_INVISIBLE) {
    FVisible = false;
    // The empty rectangle matters beyond drawing: TrackingBegin adds up the lengths of the page
    // parts, and a hidden one must count as zero.
    FBounds = TRect();
    FState = cxbsDefault;
    return;
  }
  FVisible = true;
  FBounds = FOwner->FBounds;
  // With equal positions, or a first position of -1, the part keeps the whole rectangle of the
  // bar.
  if (APos1 != APos2 && APos1 != -1) {
    if (FOwner->Horizontal()) {
      FBounds.Left = APos1;
      FBounds.Right = APos2;
    } else {
      FBounds.Top = APos1;
      FBounds.Bottom = APos2;
    }
  }
  TdxSkinFormScrollBarsController* C = FOwner->FController;
  // A dragged thumb stays pressed wherever the cursor goes, while a button or page part looks
  // pressed only as long as the cursor is over it.
  if ((AState & STATE_SYSTEM_PRESSED) || (C->PressedPart() == this && (C->IsTracking() || C->HotPart() == this)))
    FState = cxbsPressed;
  else if (AState & STATE_SYSTEM_UNAVAILABLE)
    FState = cxbsDisabled;
  else if ((AState & STATE_SYSTEM_HOTTRACKED) || C->HotPart() == this)
    FState = cxbsHot;
  else
    FState = cxbsNormal;
}

// ---------------------------------------------------------------------------
void TdxSkinFormScrollBarViewInfo::Create(TdxSkinFormScrollBarsController* AController, TScrollBarKind AKind) {
  inherited::Create();
  FController = AController;
  FKind = AKind;
  for (Integer P = sbpNone; P <= sbpPageDown; ++P)
    FParts[size_t(P)] = New<TdxSkinFormScrollBarPartViewInfo>(this, TcxScrollBarPart(P));
}

void TdxSkinFormScrollBarViewInfo::Destroy() {
  for (auto& P : FParts) FreeAndNil(P);
  inherited::Destroy();
}

void TdxSkinFormScrollBarViewInfo::CalculatePart(Integer APos1, Integer APos2, TcxScrollBarPart APart) {
  // The system's order of states differs from the order of the parts, hence the table: part 2
  // reads entry 5.
  FParts[APart]->Calculate(APos1, APos2, FInfo.rgstate[StateIndex[APart]]);
}

// The system gives button and thumb positions as offsets from the start of the bar. For a
// horizontal bar from 10 to 210 with button 17 and thumb 40 to 70, the buttons take 10-27 and
// 193-210, the thumb 50-80, and the page parts 27-50 and 80-193. The sbpNone part is just reset,
// so it stays hidden and HitTest cannot return it.
void TdxSkinFormScrollBarViewInfo::CalculateParts() {
  for (auto* P : FParts) {
    P->FVisible = false;
    P->FBounds = TRect();
  }
  if (!FVisible) return;
  const Integer P1 = Horizontal() ? FBounds.Left : FBounds.Top;
  const Integer P2 = Horizontal() ? FBounds.Right : FBounds.Bottom;
  const Integer D = FInfo.dxyLineButton, T1 = FInfo.xyThumbTop, T2 = FInfo.xyThumbBottom;
  CalculatePart(P1, P1 + D, sbpLineUp);
  CalculatePart(P2 - D, P2, sbpLineDown);
  CalculatePart(P1 + T1, P1 + T2, sbpThumbnail);
  CalculatePart(P1 + D, P1 + T1, sbpPageUp);
  CalculatePart(P1 + T2, P2 - D, sbpPageDown);
}

bool TdxSkinFormScrollBarViewInfo::HitTest(const TPoint& P, TdxSkinFormScrollBarPartViewInfo*& APart) const {
  APart = nullptr;
  if (!FVisible || !cxRectPtIn(FBounds, P)) return false;
  for (auto* Part : FParts)
    if (Part->FVisible && cxRectPtIn(Part->FBounds, P)) {
      APart = Part;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------
void TdxSkinFormScrollBarsController::Create(TdxSkinCustomFormController* AController) {
  inherited::Create();
  FController = AController;
  FScrollBarViewInfo[sbHorizontal] = New<TdxSkinFormScrollBarViewInfo>(this, sbHorizontal);
  FScrollBarViewInfo[sbVertical] = New<TdxSkinFormScrollBarViewInfo>(this, sbVertical);
}

// The timer goes first because its handler points at this object.
void TdxSkinFormScrollBarsController::Destroy() {
  StopScrollTimer();
  for (auto& B : FScrollBarViewInfo) FreeAndNil(B);
  inherited::Destroy();
}

// Bounds and visibility of both bars must be settled before the size grip is placed, and the parts
// come last because they divide the final bounds.
void TdxSkinFormScrollBarsController::CalculateScrollArea() {
  const HWND H = FController->Handle();
  TdxSkinFormNonClientAreaInfo* Info = FController->ViewInfo();
  const TRect Client = Info->FClientBounds;
  for (TScrollBarKind Kind : {sbHorizontal, sbVertical}) {
    TdxSkinFormScrollBarViewInfo* Bar = FScrollBarViewInfo[Kind];
    // Cleared data has an empty rcScrollBar, so without a window handle the bar ends up hidden.
    Bar->FInfo = SCROLLBARINFO{};
    Bar->FInfo.cbSize = sizeof(SCROLLBARINFO);
    if (H && FIsTracking && FPressedPart && FPressedPart->FOwner == Bar) {
      // The thumb shows at the dragged position while the drag runs.
      SCROLLINFO SI{};
      SI.cbSize = sizeof(SI);
      SI.fMask = SIF_POS | SIF_TRACKPOS;
      GetScrollInfo(H, BarIds[Kind], &SI);
      // The position is changed just long enough to read the thumb's place from the system, then
      // put back, with redrawing locked meanwhile.
      FController->LockRedraw();
      try {
        SetScrollPos(H, BarIds[Kind], Integer(std::trunc(FTrackPosition)), FALSE);
        cxGetScrollBarInfo(H, ObjectIds[Kind], Bar->FInfo);
        SetScrollPos(H, BarIds[Kind], SI.nPos, FALSE);
      } catch (...) {
        FController->UnlockRedraw();
        throw;
      }
      FController->UnlockRedraw();
    } else if (H) {
      cxGetScrollBarInfo(H, ObjectIds[Kind], Bar->FInfo);
    }
    const RECT& S = Bar->FInfo.rcScrollBar;
    // The system's rectangle serves only as a test for emptiness here. The bounds below are built
    // from the client bounds, even for a hidden bar, so check FVisible before using them.
    Bar->FVisible = H && UsecxScrollBars() && (Info->FStyle & StyleBits[Kind]) && S.right > S.left && S.bottom > S.top;
    if (Kind == sbVertical)
      Bar->FBounds = TRect{Client.Right, Client.Top, Client.Right + Info->Facts().CXVScroll, Client.Bottom};
    else
      Bar->FBounds = TRect{Client.Left, Client.Bottom, Client.Right, Client.Bottom + Info->Facts().CYHScroll};
  }
  TdxSkinFormScrollBarViewInfo *Horz = FScrollBarViewInfo[sbHorizontal], *Vert = FScrollBarViewInfo[sbVertical];
  FSizeGripBounds = TRect();
  if (SizeGripVisible()) {
    Horz->FBounds.Right = Vert->FBounds.Left;
    Vert->FBounds.Bottom = Horz->FBounds.Top;
    // The grip fills the corner outside both bars: a client area ending at 300, 200 with bars 17
    // wide gives 300, 200 to 317, 217.
    FSizeGripBounds = TRect{Client.Right, Client.Bottom, Vert->FBounds.Right, Horz->FBounds.Bottom};
  }
  Horz->CalculateParts();
  Vert->CalculateParts();
}

// Adds to ARegion, which must already be a valid region and stays the caller's; the temporary
// regions are deleted here.
void TdxSkinFormScrollBarsController::CalculateDrawRegion(HRGN ARegion) {
  TdxSkinFormNonClientAreaInfo* Info = FController->ViewInfo();
  auto Add = [&](const TRect& R) {
    const TRect S = Info->ClientToScreen(R);
    HRGN Part = CreateRectRgn(S.Left, S.Top, S.Right, S.Bottom);
    CombineRgn(ARegion, ARegion, Part, RGN_OR);
    DeleteObject(Part);
  };
  for (auto* Bar : FScrollBarViewInfo)
    if (Bar->FVisible) Add(Bar->FBounds);
  if (SizeGripVisible()) Add(FSizeGripBounds);
}

bool TdxSkinFormScrollBarsController::SizeGripVisible() const {
  return FScrollBarViewInfo[sbHorizontal]->FVisible && FScrollBarViewInfo[sbVertical]->FVisible;
}

TdxSkinFormScrollBarPartViewInfo* TdxSkinFormScrollBarsController::HitTest(const TPoint& P) const {
  TdxSkinFormScrollBarPartViewInfo* Part = nullptr;
  if (FScrollBarViewInfo[sbHorizontal]->HitTest(P, Part)) return Part;
  if (FScrollBarViewInfo[sbVertical]->HitTest(P, Part)) return Part;
  return nullptr;
}

// The pressed part is set first because the steps after it read it. A press outside the parts
// clears it and starts nothing.
void TdxSkinFormScrollBarsController::MouseDown(const TPoint& P) {
  SetPressedPart(HitTest(P));
  if (!FPressedPart) return;
  FScrolling = true;
  // With the capture, moves and the release still arrive when the cursor leaves the window.
  SetCapture(FController->Handle());
  if (FPressedPart->FKind == sbpThumbnail)
    TrackingBegin(P);
  else
    StartScrollTimer();
  Click();
}

void TdxSkinFormScrollBarsController::MouseMove(const TPoint& P) {
  if (FIsTracking)
    Tracking(P);
  else
    SetHotPart(HitTest(P));
}

// FPressedPart is cleared after the messages are sent, because SendScrollMessage takes the bar
// from it and sends nothing when it is null.
void TdxSkinFormScrollBarsController::MouseUp(const TPoint& /*P*/) {
  if (!FScrolling) return;
  StopScrollTimer();
  TrackingEnd();
  SendScrollMessage(SB_ENDSCROLL);
  ReleaseCapture();
  FPressedPart = nullptr;
  FScrolling = false;
}

// Ends page scrolling once the thumb has reached the cursor; otherwise the repeat would carry the
// thumb past it.
bool TdxSkinFormScrollBarsController::CanScrollPage() const {
  if (!FPressedPart) return false;
  TdxSkinFormScrollBarPartViewInfo* Thumb = FPressedPart->FOwner->GetPartViewInfo(sbpThumbnail);
  return !cxRectPtIn(Thumb->FBounds, FController->ViewInfo()->ClientCursorPos());
}

// Both the normal and the failing path unlock before they redraw. A thumb press sends no message
// here but still redraws.
void TdxSkinFormScrollBarsController::Click() {
  FController->LockRedraw();
  try {
    if (FPressedPart) switch (FPressedPart->FKind) {
        case sbpLineUp:
          SendScrollMessage(SB_LINEUP);
          break;
        case sbpLineDown:
          SendScrollMessage(SB_LINEDOWN);
          break;
        case sbpPageUp:
          if (CanScrollPage()) SendScrollMessage(SB_PAGEUP);
          break;
        case sbpPageDown:
          if (CanScrollPage()) SendScrollMessage(SB_PAGEDOWN);
          break;
        default:
          break;
      }
  } catch (...) {
    FController->UnlockRedraw();
    FController->RedrawWindow(true);
    throw;
  }
  FController->UnlockRedraw();
  FController->RedrawWindow(true);
}

void TdxSkinFormScrollBarsController::SendScrollMessage(WPARAM AParam) {
  if (!FPressedPart) return;
  SendMessageW(FController->Handle(), ScrollMessages[FPressedPart->FOwner->FKind], AParam, 0);
}

void TdxSkinFormScrollBarsController::SetHotPart(TdxSkinFormScrollBarPartViewInfo* Value) {
  if (FHotPart == Value) return;
  FHotPart = Value;
  FController->InvalidateBorders();
}

void TdxSkinFormScrollBarsController::SetPressedPart(TdxSkinFormScrollBarPartViewInfo* Value) {
  if (FPressedPart == Value) return;
  FPressedPart = Value;
  FController->InvalidateBorders();
}

void TdxSkinFormScrollBarsController::StartScrollTimer() {
  if (!FScrollTimer) FScrollTimer = New<TcxTimer>(nullptr);
  FScrollTimer->SetInterval(FirstRepeatDelay);
  FScrollTimer->SetOnTimer(TNotifyEvent(this, &TdxSkinFormScrollBarsController::ScrollTimer));
}

void TdxSkinFormScrollBarsController::ScrollTimer(TObject* /*Sender*/) {
  if (!FScrolling) return;
  FScrollTimer->SetInterval(RepeatInterval);
  // Leaving the part pauses the repeat without ending it, and coming back resumes it.
  if (FPressedPart && cxRectPtIn(FPressedPart->FBounds, FController->ViewInfo()->ClientCursorPos())) Click();
}

void TdxSkinFormScrollBarsController::StopScrollTimer() { FreeAndNil(FScrollTimer); }

TScrollBarKind TdxSkinFormScrollBarsController::GetTrackingScrollBarKind() const {
  if (!FIsTracking || !FPressedPart) throw EdxException(u"GetTrackingScrollBarKind");
  return FPressedPart->FOwner->FKind;
}

// With nMax 100 and nPage 10 the result is 91; a page of 0 or 1 gives nMax itself.
Integer TdxSkinFormScrollBarsController::LastScrollPosition(const SCROLLINFO& AInfo) {
  return AInfo.nMax - std::max<Integer>(Integer(AInfo.nPage) - 1, 0);
}

Single TdxSkinFormScrollBarsController::CalculateTrackingScale(const SCROLLINFO& AInfo, Integer AFreeTrack) {
  if (AFreeTrack <= 0) return 0;
  return Single(AInfo.nMax - AInfo.nMin - Integer(AInfo.nPage)) / Single(AFreeTrack);
}

void TdxSkinFormScrollBarsController::TrackingBegin(const TPoint& P) {
  // Must be set before GetTrackingScrollBarKind is called below, which throws when no drag is
  // running.
  FIsTracking = true;
  FTrackingLastPoint = P;
  FTrackingAreaInfo = SCROLLINFO{};
  FTrackingAreaInfo.cbSize = sizeof(SCROLLINFO);
  FTrackingAreaInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(FController->Handle(), BarIds[GetTrackingScrollBarKind()], &FTrackingAreaInfo);
  TdxSkinFormScrollBarViewInfo* Bar = FPressedPart->FOwner;
  // The free track is what the thumb leaves over: page parts of 23 and 113 pixels give 136.
  const Integer FreeTrack = AxisLength(Bar->GetPartViewInfo(sbpPageUp)->FBounds, Bar->Horizontal()) +
                            AxisLength(Bar->GetPartViewInfo(sbpPageDown)->FBounds, Bar->Horizontal());
  FTrackingScale = CalculateTrackingScale(FTrackingAreaInfo, FreeTrack);
  FTrackPosition = Single(FTrackingAreaInfo.nPos);
}

void TdxSkinFormScrollBarsController::Tracking(const TPoint& P) {
  const TScrollBarKind Kind = GetTrackingScrollBarKind();
  const Integer Delta = Kind == sbVertical ? P.Y - FTrackingLastPoint.Y : P.X - FTrackingLastPoint.X;
  // The fraction is kept between moves so that slow drags add up: at scale 0.4, three moves of one
  // pixel give 0.4, 0.8 and 1.2, and the position sent to the system becomes 1 on the third.
  FTrackPosition += Single(Delta) * FTrackingScale;
  FTrackPosition = std::min(FTrackPosition, Single(LastScrollPosition(FTrackingAreaInfo)));
  // The lower limit is applied last, so nMin wins when the page is larger than the range.
  FTrackPosition = std::max(FTrackPosition, Single(FTrackingAreaInfo.nMin));
  SetScrollPos(FController->Handle(), BarIds[Kind], Integer(std::trunc(FTrackPosition)), FALSE);
  FController->InvalidateBorders();
  FTrackingLastPoint = P;
}

void TdxSkinFormScrollBarsController::TrackingEnd() {
  if (!FIsTracking) return;
  const TScrollBarKind Kind = GetTrackingScrollBarKind();
  FController->LockRedraw();
  try {
    // The position from before the drag is put back, so the window learns of the new one through
    // the message.
    SetScrollPos(FController->Handle(), BarIds[Kind], FTrackingAreaInfo.nPos, FALSE);
    // The position travels in the high word of the parameter, which holds 16 bits.
    SendScrollMessage(MAKEWPARAM(SB_THUMBPOSITION, Word(Integer(std::trunc(FTrackPosition)))));
  } catch (...) {
    FController->UnlockRedraw();
    FIsTracking = false;
    throw;
  }
  FController->UnlockRedraw();
  FIsTracking = false;
}
