/*
 * Computes where a popup opens beside its owner rectangle and keeps it within a work area.
 * cxPopupCalculatePosition drives the steps: it centres, places along the chosen direction, flips
 * to the opposite side if that has more room, places again, then clamps. The helpers share no
 * state and pass results through reference parameters, so the order of calls matters.
 * cxPopupFitToWorkArea is separate and shrinks the popup instead of moving it whole.
 */
#include "cxPopupPlacement.h"

#include <algorithm>

Integer cxPopupFrameWidth(TcxPopupBorderStyle AStyle) {
  switch (AStyle) {
    case pbsUltraFlat:
    case pbsFlat: return 1;
    case pbs3D: return 2;
    default: return 0;
  }
}

// The popup sits above or below the owner with left or right edges aligned. A centred axis is left
// untouched, so its values must already be set. ADesktopPoint receives the owner's edge on each
// axis placed here.
void cxPopupVerticalDirectionPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                                      const TRect& AOwner, const TSize& ASize, TPoint& APosition,
                                      TPoint& ADesktopPoint) {
  if (AAlignHorz == pahLeft) {
    APosition.X = ADesktopPoint.X = AOwner.Left;
  } else if (AAlignHorz == pahRight) {
    APosition.X = AOwner.Right - ASize.cx;
    ADesktopPoint.X = AOwner.Right;
  }
  if (AAlignVert == pavTop) {
    APosition.Y = AOwner.Top - ASize.cy;
    ADesktopPoint.Y = AOwner.Top;
  } else if (AAlignVert == pavBottom) {
    APosition.Y = ADesktopPoint.Y = AOwner.Bottom;
  }
}

void cxPopupHorizontalDirectionPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                                        const TRect& AOwner, const TSize& ASize, TPoint& APosition,
                                        TPoint& ADesktopPoint) {
  if (AAlignHorz == pahLeft) {
    APosition.X = AOwner.Left - ASize.cx;
    ADesktopPoint.X = AOwner.Left;
  } else if (AAlignHorz == pahRight) {
    APosition.X = ADesktopPoint.X = AOwner.Right;
  }
  if (AAlignVert == pavTop) {
    APosition.Y = ADesktopPoint.Y = AOwner.Top;
  } else if (AAlignVert == pavBottom) {
    APosition.Y = AOwner.Bottom - ASize.cy;
    ADesktopPoint.Y = AOwner.Bottom;
  }
}

void cxPopupCenteredPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert, const TRect& AOwner,
                             const TSize& ASize, TPoint& APosition, TPoint& ADesktopPoint) {
  // With an owner from 100 to 200 and a popup 60 wide, X is (300 - 60) / 2 = 120.
  if (AAlignHorz == pahCenter) APosition.X = ADesktopPoint.X = (AOwner.Left + AOwner.Right - ASize.cx) / 2;
  if (AAlignVert == pavCenter) APosition.Y = ADesktopPoint.Y = (AOwner.Top + AOwner.Bottom - ASize.cy) / 2;
}

// Flips only when the popup overflows on its current side. On equal room top yields to bottom but
// bottom stays, so a second call cannot flip it back.
bool cxPopupFlipVert(TcxPopupAlignVert& AAlignVert, const TRect& AOwner, const TRect& AWorkArea,
                     const TPoint& APosition, const TSize& ASize) {
  const Integer Above = AOwner.Top - AWorkArea.Top, Below = AWorkArea.Bottom - AOwner.Bottom;
  if (AAlignVert == pavTop && APosition.Y < AWorkArea.Top && Above <= Below) {
    AAlignVert = pavBottom;
    return true;
  }
  // With a work area from 0 to 768, an owner from 700 to 720 and a height of 200, the bottom edge
  // would be 920; 700 above beats 48 below, so it flips.
  if (AAlignVert == pavBottom && APosition.Y + ASize.cy > AWorkArea.Bottom && Above > Below) {
    AAlignVert = pavTop;
    return true;
  }
  return false;
}

bool cxPopupFlipHorz(TcxPopupAlignHorz& AAlignHorz, const TRect& AOwner, const TRect& AWorkArea,
                     const TPoint& APosition, const TSize& ASize) {
  const Integer Left = AOwner.Left - AWorkArea.Left, Right = AWorkArea.Right - AOwner.Right;
  if (AAlignHorz == pahLeft && APosition.X < AWorkArea.Left && Left <= Right) {
    AAlignHorz = pahRight;
    return true;
  }
  if (AAlignHorz == pahRight && APosition.X + ASize.cx > AWorkArea.Right && Left > Right) {
    AAlignHorz = pahLeft;
    return true;
  }
  return false;
}

void cxPopupClampPosition(TcxPopupDirection ADirection, TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                          const TRect& AWorkArea, const TSize& ASize, TPoint& APosition) {
  // The outer max makes the left edge win when the popup is wider than the work area. The opening
  // axis is not clamped unless centred, as moving it could cover the owner.
  if (ADirection == pdVertical || AAlignHorz == pahCenter)
    APosition.X = std::max(std::min(APosition.X, AWorkArea.Right - ASize.cx), AWorkArea.Left);
  if (ADirection == pdHorizontal || AAlignVert == pavCenter)
    APosition.Y = std::max(std::min(APosition.Y, AWorkArea.Bottom - ASize.cy), AWorkArea.Top);
}

// The alignments are in-out: the caller gets back the side actually used.
TPoint cxPopupCalculatePosition(TcxPopupDirection ADirection, TcxPopupAlignHorz& AAlignHorz,
                                TcxPopupAlignVert& AAlignVert, const TRect& AOwner, const TRect& AWorkArea,
                                const TSize& ASize) {
  TPoint P{}, D{};
  cxPopupCenteredPosition(AAlignHorz, AAlignVert, AOwner, ASize, P, D);
  const auto Direction = ADirection == pdVertical ? &cxPopupVerticalDirectionPosition
                                                  : &cxPopupHorizontalDirectionPosition;
  Direction(AAlignHorz, AAlignVert, AOwner, ASize, P, D);
  if (ADirection == pdVertical)
    cxPopupFlipVert(AAlignVert, AOwner, AWorkArea, P, ASize);
  else
    cxPopupFlipHorz(AAlignHorz, AOwner, AWorkArea, P, ASize);
  // Recomputes the position, since a flip changes only the alignment.
  Direction(AAlignHorz, AAlignVert, AOwner, ASize, P, D);
  cxPopupClampPosition(ADirection, AAlignHorz, AAlignVert, AWorkArea, ASize, P);
  return P;
}

void cxPopupFitToWorkArea(const TRect& AWorkArea, TPoint& APosition, TSize& ASize) {
  // Cutting the overhang keeps the far edge in place: X -30 and width 200 with Left 0 become 0 and
  // 170.
  if (APosition.X < AWorkArea.Left) {
    ASize.cx -= AWorkArea.Left - APosition.X;
    APosition.X = AWorkArea.Left;
  }
  if (APosition.Y < AWorkArea.Top) {
    ASize.cy -= AWorkArea.Top - APosition.Y;
    APosition.Y = AWorkArea.Top;
  }
  ASize.cx = std::min(ASize.cx, AWorkArea.Right - APosition.X);
  ASize.cy = std::min(ASize.cy, AWorkArea.Bottom - APosition.Y);
  // A popup wholly outside keeps no negative size.
  ASize.cx = std::max(ASize.cx, 0);
  ASize.cy = std::max(ASize.cy, 0);
}
