// The window-free half of the progress bar: the text it shows, the peak it
// remembers, its rectangles, the LED cells, the painter's chunk and the
// animation's block and cycle. The view data and view info fill the input
// structs from the properties and the measured text and call these.
#pragma once

#include "cxGeometry.h"

#include <vector>

NV_ENUM(TcxProgressBarBarStyle, cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs, cxbsBitmap, cxbsBitmapLEDs,
        cxbsAnimation, cxbsAnimationLEDs)
NV_ENUM(TcxProgressBarOrientation, cxorHorizontal, cxorVertical)
NV_ENUM(TcxProgressBarTextStyle, cxtsPercent, cxtsPosition, cxtsText)
NV_ENUM(TcxProgressBarBevelOuter, cxbvNone, cxbvLowered, cxbvRaised)
NV_ENUM(TcxProgressBarAnimationPath, cxapCycle, cxapPingPong)

// The animation moves every 30 ms; the speed is 0..20.
inline constexpr Cardinal cxProgressBarAnimationInterval = 30;
inline constexpr Integer cxProgressBarMaxAnimationSpeed = 20;

bool cxProgressBarIsLEDStyle(TcxProgressBarBarStyle AStyle);
bool cxProgressBarIsAnimationStyle(TcxProgressBarBarStyle AStyle);

// Max - Min, or 1 for an empty range, so lengths never divide by zero.
Double cxProgressBarRange(Double AMin, Double AMax);
// Pixels of ALength that AValue (relative to Min) covers, truncated.
Integer cxProgressBarDelta(Double AValue, Integer ALength, Double AMin, Double AMax);
// The position brought into [Min, Max] when the range is not empty.
Double cxProgressBarCorrectPosition(Double APosition, Double AMin, Double AMax);
// Whole percent done, at most 100; a marquee bar counts as full.
Integer cxProgressBarPercentDone(Double APosition, Double AMin, Double AMax, bool AMarquee);
// The caption: the percentage and " %", the position, or the fixed text
// (always the text in marquee mode).
String cxProgressBarDrawText(TcxProgressBarTextStyle AStyle, bool AMarquee, Double APosition, Double AMin,
                             Double AMax, const String& AText);
// The peak shown at APosition; APeakValue (the properties' value) keeps the
// highest position reached.
Double cxProgressBarRealPeakValue(Double APosition, Double AMin, Double AMax, Double& APeakValue);

// What the layout needs of the view and its properties.
struct TcxProgressBarLayoutInput {
  TRect Bounds{};
  TRect BorderRect{};  // the edit's border rectangle (without native style)
  bool Inplace = false;
  bool NativeStyle = false;
  Integer BorderWidth = 0;
  TcxProgressBarBarStyle BarStyle = cxbsSolid;
  TcxProgressBarOrientation Orientation = cxorHorizontal;
  bool Marquee = false;
  Double Position = 0, Min = 0, Max = 100;
  bool ShowOverload = false;
  Double OverloadValue = 80;
  bool ShowPeak = false;
  Double Peak = 0;  // cxProgressBarRealPeakValue
  Integer PeakSize = 2;
};

struct TcxProgressBarRects {
  TRect BarRect{}, AreaRect{}, ProgressBarRect{}, OverloadBarRect{}, PeakBarRect{};
  bool RealShowOverload = false, RealShowPeak = false;
};

TcxProgressBarRects cxProgressBarCalculateRects(const TcxProgressBarLayoutInput& A);
// Whether the bar must be repainted: only a position change that moved none
// of the shown rectangles (outside a mouse calculation) may skip it.
bool cxProgressBarBoundsChanged(const TcxProgressBarRects& AOld, const TcxProgressBarRects& ANew,
                                bool APositionChanged, bool AMouseCalculation);

// LEDs: the cell length along the bar, 2/3 of its thickness plus 2 (a bitmap
// LED at most the image's length when AImageLength > 0).
Integer cxProgressBarLEDWidth(const TRect& AProgressBarRect, TcxProgressBarOrientation AOrientation,
                              TcxProgressBarBarStyle AStyle, Integer AImageLength);
// The overload starts on a cell boundary: the progress gives the part of its
// last cell to the overload.
void cxProgressBarAlignLEDOverload(TRect& AProgress, TRect& AOverload, Integer ALEDWidth,
                                   TcxProgressBarOrientation AOrientation);
// The 2-pixel gaps cut out of the full bar AFull after every cell.
std::vector<TRect> cxProgressBarLEDGaps(const TRect& AFull, Integer ALEDWidth, TcxProgressBarOrientation AOrientation);
// The cells that get a bevel: every whole cell less its gap, then the rest.
std::vector<TRect> cxProgressBarLEDCells(const TRect& AFull, Integer ALEDWidth,
                                         TcxProgressBarOrientation AOrientation);

// The caption's rectangle centred in the bar (width and height swapped for
// vertical text).
TRect cxProgressBarCaptionRect(const TRect& ABarRect, const TSize& ATextSize, bool AVerticalText);
// The skin painter's chunk: the content cut to the position's fraction.
TRect cxProgressBarPainterChunkRect(const TRect& AContent, Double APosition, Double AMin, Double AMax,
                                    TcxProgressBarOrientation AOrientation);

// ---------------------------------------------------------------------------
// Animation.
bool cxProgressBarCanAnimate(TcxProgressBarBarStyle AStyle, bool AMarquee, Integer ASpeed, bool ADesigning,
                             bool AInplace);
// The light block's length: 127 for the native animation style, else 50.
Integer cxProgressBarAnimationBarDimension(TcxProgressBarBarStyle AStyle, bool ANativeStyle);

struct TcxProgressBarAnimationState {
  Integer Position = 0;   // pixels along the bar
  Integer Direction = 1;  // +1 or -1
};
// One tick: the block moves speed x 2 pixels; true when a run ended and the
// restart delay begins.
bool cxProgressBarAnimationAdvance(TcxProgressBarAnimationState& AState, TcxProgressBarAnimationPath APath,
                                   Integer ASpeed, Integer ABarLength, Integer ABlockLength);
// The block: ABlockLength from the bar's start (the bottom of a vertical
// bar), moved by the position; a cycling block enters from outside.
TRect cxProgressBarAnimationBlockRect(const TRect& AProgressBarRect, TcxProgressBarOrientation AOrientation,
                                      TcxProgressBarAnimationPath APath, Integer APosition, Integer ABlockLength);
// Edge and inner lengths of the animation background, shrunk on short bars.
struct TcxProgressBarAnimationEdges {
  Integer Edge = 0, Inner = 0;
};
TcxProgressBarAnimationEdges cxProgressBarAnimationEdges(Integer ALength, bool AThick, bool AVertical);
// Percent a line of the block is lightened at ADistance pixels from the
// block's middle: 60 in the 10-pixel core, up to 40 more towards the ends.
Integer cxProgressBarLightPercent(Integer ADistance, Integer AHalfLength);
// The native marquee block's weight (0..255) at AIndex of ALength pixels
// along it: rising from 0 to 255 over the first half, falling back over the
// second, so the block fades in and out at its ends.
Byte cxProgressBarMarqueeMask(Integer AIndex, Integer ALength);
