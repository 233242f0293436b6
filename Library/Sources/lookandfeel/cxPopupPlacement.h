// Window-free placement of popup windows next to an owner rectangle: where
// each alignment puts the popup, when it flips to the other side of the owner
// and how it is kept inside the desktop work area (passed in by the caller).
#pragma once

#include "cxLookAndFeelPaintersTypes.h"

#include "Classes.h"

NV_ENUM(TcxPopupAlignHorz, pahLeft, pahCenter, pahRight)
NV_ENUM(TcxPopupAlignVert, pavTop, pavCenter, pavBottom)
NV_ENUM(TcxPopupDirection, pdHorizontal, pdVertical)

// The frame of a popup border style, the same on every side.
Integer cxPopupFrameWidth(TcxPopupBorderStyle AStyle);

// Below or above the owner (APosition) and a point on the owner's edge that
// picks the monitor (ADesktopPoint); centred alignments are left alone.
void cxPopupVerticalDirectionPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                                      const TRect& AOwner, const TSize& ASize, TPoint& APosition,
                                      TPoint& ADesktopPoint);
// Left or right of the owner; centred alignments are left alone.
void cxPopupHorizontalDirectionPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                                        const TRect& AOwner, const TSize& ASize, TPoint& APosition,
                                        TPoint& ADesktopPoint);
// The centred alignments' coordinates.
void cxPopupCenteredPosition(TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert, const TRect& AOwner,
                             const TSize& ASize, TPoint& APosition, TPoint& ADesktopPoint);

// Flips the alignment across the owner when the popup would leave the work
// area on its side and the other side has more room; True when it flipped.
bool cxPopupFlipVert(TcxPopupAlignVert& AAlignVert, const TRect& AOwner, const TRect& AWorkArea,
                     const TPoint& APosition, const TSize& ASize);
bool cxPopupFlipHorz(TcxPopupAlignHorz& AAlignHorz, const TRect& AOwner, const TRect& AWorkArea,
                     const TPoint& APosition, const TSize& ASize);
// Pulls the popup back inside the work area along the owner's edge (the
// left/top edge wins for a popup larger than the work area).
void cxPopupClampPosition(TcxPopupDirection ADirection, TcxPopupAlignHorz AAlignHorz, TcxPopupAlignVert AAlignVert,
                          const TRect& AWorkArea, const TSize& ASize, TPoint& APosition);

// The whole placement: target position, flip, recalculation and clamping.
// Flipped alignments are written back, so they persist for the next popup.
TPoint cxPopupCalculatePosition(TcxPopupDirection ADirection, TcxPopupAlignHorz& AAlignHorz,
                                TcxPopupAlignVert& AAlignVert, const TRect& AOwner, const TRect& AWorkArea,
                                const TSize& ASize);

// For a popup that accepts any size: a position left of or above the work
// area moves onto it and the size shrinks by as much; then the size is cut at
// the work area's right and bottom edges.
void cxPopupFitToWorkArea(const TRect& AWorkArea, TPoint& APosition, TSize& ASize);
