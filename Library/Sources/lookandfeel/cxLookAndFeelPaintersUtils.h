// Free routines of the painters: touch-friendly sizes, text rectangles, the
// scheduler's group and milestone outlines and the grid-indicator images.
#pragma once

#include "cxLookAndFeelPainters.h"

#include <functional>

// Raised to at least the touchable element size (scaled to the screen) while
// touch mode is on; zero and negative values stay.
void dxAdjustToTouchableSize(Integer& AValue);
void dxAdjustToTouchableSize(TSize& ASize);
// R shrunk by 2 on every side.
TRect cxTextRect(const TRect& R);
// Six points: a band whose lower edge turns into a tab pointing down.
std::vector<TPoint> cxGetSchedulerGroupPolygon(const TRect& R);
// A diamond in the square of R's shorter side (made even), centred.
std::vector<TPoint> cxGetSchedulerMilestonePolygon(const TRect& R);
// Loads the seven indicator pictures into cxIndicatorImages (white is
// transparent); a picture that cannot be loaded raises after the others.
void CreateIndicatorImages();
// A new image of the program's PNG resource; empty when the program has none.
TdxSmartImage* cxLoadPainterImage(const String& AResName);
// A separator of two lines, the second one pixel right of and below the first;
// nothing for an empty R.
void cxDrawSeparatorLines(TcxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2);
// The text flags of content drawn with these alignments and options.
Integer cxContentTextFlags(TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                           bool AShowEndEllipsis);
