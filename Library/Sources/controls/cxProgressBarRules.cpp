/*
 * Turns a bar's range, position and style into pixel rectangles, percentages, captions and
 * animation steps. The functions keep nothing between calls; the peak value and the animation
 * state belong to the caller and are updated by reference. The layout places the fill, overload
 * and peak through cxProgressBarDelta, and its result can be compared with the previous one to see
 * whether anything moved. LED styles first take a width, then align the overload to it and split
 * the bar into cells or gaps. Vertical bars are measured from the bottom upwards throughout.
 */
#include "cxProgressBarRules.h"

#include "SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
bool IsHorizontal(TcxProgressBarOrientation AOrientation) { return AOrientation == cxorHorizontal; }

// Pixel counts stay far beyond any screen yet leave room to add coordinates.
constexpr Double PixelLimit = 1 << 30;

// A pixel count from a double that may be huge (a position kept out of range
// while loading) or no number at all.
Integer ToPixels(Double AValue) {
  // Only NaN differs from itself. It would pass through the clamp, and converting it to an integer
  // is undefined.
  if (!(AValue == AValue)) return 0;
  return Integer(Trunc(std::clamp(AValue, -PixelLimit, PixelLimit)));
}

// Negative when the rectangle is reversed; the LED functions raise such a length to 0 before
// dividing.
Integer Length(const TRect& R, TcxProgressBarOrientation AOrientation) {
  return IsHorizontal(AOrientation) ? R.Right - R.Left : R.Bottom - R.Top;
}
}  // namespace

bool cxProgressBarIsLEDStyle(TcxProgressBarBarStyle AStyle) {
  return AStyle == cxbsLEDs || AStyle == cxbsGradientLEDs || AStyle == cxbsBitmapLEDs || AStyle == cxbsAnimationLEDs;
}

bool cxProgressBarIsAnimationStyle(TcxProgressBarBarStyle AStyle) {
  return AStyle == cxbsAnimation || AStyle == cxbsAnimationLEDs;
}

Double cxProgressBarRange(Double AMin, Double AMax) {
  Double D = AMax - AMin;
  // Equal bounds would divide by zero in the callers, so they count as a range of 1.
  return D == 0 ? 1 : D;
}

// AValue is a distance from Min, not a position. A distance of 1 in a range of 3 over 200 pixels
// gives 66, as fractions are cut off.
Integer cxProgressBarDelta(Double AValue, Integer ALength, Double AMin, Double AMax) {
  return ToPixels(AValue * ALength / cxProgressBarRange(AMin, AMax));
}

Double cxProgressBarCorrectPosition(Double APosition, Double AMin, Double AMax) {
  // std::clamp needs ordered bounds. With Min equal to or above Max there is no usable range, and
  // the position stays as it is.
  return AMax > AMin ? std::clamp(APosition, AMin, AMax) : APosition;
}

Integer cxProgressBarPercentDone(Double APosition, Double AMin, Double AMax, bool AMarquee) {
  Double P = AMarquee ? AMax : APosition;
  Double Percent = (P - AMin) * 100 / cxProgressBarRange(AMin, AMax);
  if (Percent != Percent) return 0;  // a position that is no number
  // Keeps the value within what a 64-bit integer can hold before rounding.
  Percent = std::clamp(Percent, -1e15, 1e15);
  // Capped at 100 above but not at 0 below: position -20 in 0 to 100 gives -20.
  return Integer(std::min<Int64>(100, std::max<Int64>(Round(Percent), std::numeric_limits<Integer>::min())));
}

String cxProgressBarDrawText(TcxProgressBarTextStyle AStyle, bool AMarquee, Double APosition, Double AMin,
                             Double AMax, const String& AText) {
  if (AMarquee) return AText;
  switch (AStyle) {
    case cxtsPercent: return IntToStr(cxProgressBarPercentDone(APosition, AMin, AMax, false)) + u" %";
    case cxtsPosition: return FloatToStr(APosition);
    default: return AText;
  }
}

Double cxProgressBarRealPeakValue(Double APosition, Double AMin, Double AMax, Double& APeakValue) {
  // The stored peak is first brought into the range, then raised to the position. With 120 stored,
  // Max 100 and position 30, the result is 100 while 120 stays stored; with 40 stored and position
  // 60, both become 60.
  Double Peak = std::max(APosition, std::min(AMax, std::max(AMin, APeakValue)));
  APeakValue = std::max(Peak, APeakValue);
  return Peak;
}

TcxProgressBarRects cxProgressBarCalculateRects(const TcxProgressBarLayoutInput& A) {
  TcxProgressBarRects R;
  // In place without native style the margin is 0, so BarRect then equals Bounds.
  const Integer D = A.Inplace && !A.NativeStyle ? 0 : 2;
  const Integer W = A.BorderWidth;
  TRect& B = R.BarRect;
  TRect& Area = R.AreaRect;
  TRect& P = R.ProgressBarRect;
  if (A.NativeStyle) {
    B = A.Bounds;
    if (A.Inplace)
      Area = cxRectInflate(A.Bounds, -(W + D));
    else if (cxProgressBarIsAnimationStyle(A.BarStyle))
      Area = cxRectInflate(A.Bounds, -(W + 1));
    else
      Area = cxRectInflate(A.Bounds, -(W + D + 1), -(W + D + 1), -(W + D), -(W + D));
    P = Area;
  } else {
    B = A.Inplace ? cxRectInflate(A.Bounds, -D) : A.BorderRect;
    Area = A.BorderRect;
    P = cxRectInflate(Area, -W);
  }
  const bool Horz = IsHorizontal(A.Orientation);
  // The scale is the whole Area, not the rectangle already reduced by the border width.
  auto Delta = [&](Double AValue) {
    return cxProgressBarDelta(AValue - A.Min, Horz ? cxRectWidth(Area) : cxRectHeight(Area), A.Min, A.Max);
  };
  // A marquee keeps the full rectangle as the track for its moving block.
  if (!A.Marquee) {
    if (Horz)
      P.Right = Area.Left + Delta(A.Position);
    else
      P.Top = Area.Bottom - Delta(A.Position);
  }
  R.RealShowOverload = !A.Marquee && A.ShowOverload && !A.NativeStyle && A.Position >= A.OverloadValue;
  if (R.RealShowOverload) {
    TRect& O = R.OverloadBarRect;
    // Starts as a copy of the fill and takes over its far end. With 200 pixels for 0 to 100,
    // overload 80 and position 90, the overload covers 160 to 180 and the fill is cut back to 160.
    O = P;
    if (Horz) {
      O.Left = Area.Left + Delta(A.OverloadValue);
      // A position above Max would otherwise carry the overload past the area.
      O.Right = std::min(O.Right, Area.Right);
      P.Right = O.Left;
    } else {
      O.Top = Area.Bottom - Delta(A.Position);
      O.Bottom -= Delta(A.OverloadValue);
      O.Bottom = std::max(O.Bottom, Area.Top);
      P.Top = O.Bottom;
    }
  }
  R.RealShowPeak = A.ShowPeak && !A.Marquee;
  if (R.RealShowPeak) {
    TRect& K = R.PeakBarRect;
    K = P;
    if (Horz) {
      // Holds the marker inside the area: for a right edge of 200, size 2 and a peak at Max, it
      // starts at 198.
      K.Left = std::min(Area.Left + Delta(A.Peak), Area.Right - A.PeakSize);
      K.Right = K.Left + A.PeakSize;
    } else {
      K.Bottom = std::max(Area.Bottom - Delta(A.Peak), Area.Top + A.PeakSize);
      K.Top = K.Bottom - A.PeakSize;
    }
  }
  return R;
}

bool cxProgressBarBoundsChanged(const TcxProgressBarRects& AOld, const TcxProgressBarRects& ANew,
                                bool APositionChanged, bool AMouseCalculation) {
  bool Same = ANew.ProgressBarRect == AOld.ProgressBarRect && ANew.BarRect == AOld.BarRect &&
              (!ANew.RealShowOverload || ANew.OverloadBarRect == AOld.OverloadBarRect) &&
              (!ANew.RealShowPeak || ANew.PeakBarRect == AOld.PeakBarRect);
  // False only for a pure position change, outside mouse handling, that moved no visible
  // rectangle. Hidden overload and peak rectangles are not compared.
  return !(APositionChanged && !AMouseCalculation && Same);
}

Integer cxProgressBarLEDWidth(const TRect& AProgressBarRect, TcxProgressBarOrientation AOrientation,
                              TcxProgressBarBarStyle AStyle, Integer AImageLength) {
  Integer Thickness = IsHorizontal(AOrientation) ? cxRectHeight(AProgressBarRect) : cxRectWidth(AProgressBarRect);
  // Two thirds of the thickness plus 2 pixels for the gap: a bar 20 thick gets LEDs of 15.
  Integer L = Thickness * 2 / 3 + 2;
  if (AStyle == cxbsBitmapLEDs && AImageLength > 0) L = std::min(L, AImageLength);
  return L;
}

void cxProgressBarAlignLEDOverload(TRect& AProgress, TRect& AOverload, Integer ALEDWidth,
                                   TcxProgressBarOrientation AOrientation) {
  if (ALEDWidth <= 0) return;
  // Moves the shared edge back to a whole LED, so no LED has two colours. A fill of 160 with LEDs
  // of 15 leaves 10, and both parts then meet at 150.
  Integer Rest = std::max(Length(AProgress, AOrientation), 0) % ALEDWidth;
  if (IsHorizontal(AOrientation)) {
    AProgress.Right -= Rest;
    AOverload.Left -= Rest;
  } else {
    AProgress.Top += Rest;
    AOverload.Bottom += Rest;
  }
}

std::vector<TRect> cxProgressBarLEDGaps(const TRect& AFull, Integer ALEDWidth, TcxProgressBarOrientation AOrientation) {
  std::vector<TRect> Gaps;
  if (ALEDWidth <= 0) return Gaps;
  Integer Count = std::max(Length(AFull, AOrientation), 0) / ALEDWidth;
  for (Integer I = 1; I <= Count; ++I) {
    if (IsHorizontal(AOrientation)) {
      // The gap is the last 2 pixels of each full LED. For length 50 and width 15 the gaps are 13
      // to 15, 28 to 30 and 43 to 45.
      Integer End = AFull.Left + ALEDWidth * I;
      Gaps.push_back({End - 2, AFull.Top, End, AFull.Bottom});
    } else {
      Integer Start = AFull.Bottom - ALEDWidth * I;
      Gaps.push_back({AFull.Left, Start, AFull.Right, Start + 2});
    }
  }
  return Gaps;
}

std::vector<TRect> cxProgressBarLEDCells(const TRect& AFull, Integer ALEDWidth,
                                         TcxProgressBarOrientation AOrientation) {
  std::vector<TRect> Cells;
  if (ALEDWidth <= 0) return Cells;
  const Integer Len = std::max(Length(AFull, AOrientation), 0);
  const Integer Count = Len / ALEDWidth;
  // [AFrom, ATo) pixels from the bar's start (the bottom of a vertical bar).
  auto Cell = [&](Integer AFrom, Integer ATo) {
    if (IsHorizontal(AOrientation)) return TRect{AFull.Left + AFrom, AFull.Top, AFull.Left + ATo, AFull.Bottom};
    return TRect{AFull.Left, AFull.Bottom - ATo, AFull.Right, AFull.Bottom - AFrom};
  };
  for (Integer I = 1; I <= Count; ++I) Cells.push_back(Cell(ALEDWidth * (I - 1), ALEDWidth * I - 2));
  // The remainder becomes a shorter cell without a gap: in the same 50 pixels, 45 to 50.
  if (ALEDWidth * Count < Len) Cells.push_back(Cell(ALEDWidth * Count, Len));
  return Cells;
}

TRect cxProgressBarCaptionRect(const TRect& ABarRect, const TSize& ATextSize, bool AVerticalText) {
  Integer W = AVerticalText ? ATextSize.cy : ATextSize.cx;
  Integer H = AVerticalText ? ATextSize.cx : ATextSize.cy;
  // Text wider than the bar gives a negative offset and sticks out evenly on both sides.
  Integer X = ABarRect.Left + (cxRectWidth(ABarRect) - W) / 2;
  Integer Y = ABarRect.Top + (cxRectHeight(ABarRect) - H) / 2;
  return {X, Y, X + W, Y + H};
}

TRect cxProgressBarPainterChunkRect(const TRect& AContent, Double APosition, Double AMin, Double AMax,
                                    TcxProgressBarOrientation AOrientation) {
  Double F = (APosition - AMin) / cxProgressBarRange(AMin, AMax);
  TRect R = AContent;
  // Horizontally the filled length is truncated, vertically the empty one. A quarter of 10 pixels
  // is 2 across but 3 upwards.
  if (IsHorizontal(AOrientation))
    R.Right = R.Left + ToPixels(F * cxRectWidth(AContent));
  else
    R.Top += ToPixels(cxRectHeight(AContent) * (1 - F));
  return R;
}

bool cxProgressBarCanAnimate(TcxProgressBarBarStyle AStyle, bool AMarquee, Integer ASpeed, bool ADesigning,
                             bool AInplace) {
  return (cxProgressBarIsAnimationStyle(AStyle) || AMarquee) && ASpeed > 0 && !ADesigning && !AInplace;
}

Integer cxProgressBarAnimationBarDimension(TcxProgressBarBarStyle AStyle, bool ANativeStyle) {
  return AStyle == cxbsAnimation && ANativeStyle ? 127 : 50;
}

bool cxProgressBarAnimationAdvance(TcxProgressBarAnimationState& AState, TcxProgressBarAnimationPath APath,
                                   Integer ASpeed, Integer ABarLength, Integer ABlockLength) {
  // The sign of Direction decides which way the block moves, by twice the speed.
  AState.Position += ASpeed * 2 * AState.Direction;
  auto Restart = [&] {
    AState.Position = 0;
    AState.Direction = 1;
    return true;
  };
  if (APath == cxapCycle) {
    // The extra block length lets the block leave completely. For a bar of 200 and a block of 50,
    // 240 plus a step of 20 restarts at 0.
    if (AState.Position > ABarLength + ABlockLength) return Restart();
  } else if (AState.Position > ABarLength - ABlockLength) {
    // The other path turns round at the far end and restarts at the near one; both turns return
    // true.
    AState.Direction = -1;
    AState.Position = ABarLength - ABlockLength;
    return true;
  } else if (AState.Position < 0) {
    return Restart();
  }
  return false;
}

TRect cxProgressBarAnimationBlockRect(const TRect& AProgressBarRect, TcxProgressBarOrientation AOrientation,
                                      TcxProgressBarAnimationPath APath, Integer APosition, Integer ABlockLength) {
  // In a cycle, position 0 puts the block just before the bar, so it slides in.
  Integer Offset = APath == cxapCycle ? APosition - ABlockLength : APosition;
  TRect R = AProgressBarRect;
  if (IsHorizontal(AOrientation)) {
    R.Left += Offset;
    R.Right = R.Left + ABlockLength;
  } else {
    R.Bottom -= Offset;
    R.Top = R.Bottom - ABlockLength;
  }
  return R;
}

TcxProgressBarAnimationEdges cxProgressBarAnimationEdges(Integer ALength, bool AThick, bool AVertical) {
  TcxProgressBarAnimationEdges E{AThick ? 4 : 1, AThick ? 20 : 8};
  const Integer Full = 3 * (E.Edge + E.Inner);
  // Too short for three edge pairs: both widths shrink in proportion. Thick needs 72, so a length
  // of 36 gives 2 and 10.
  if (ALength < Full && (AThick || AVertical)) {
    ALength = std::max(ALength, 0);
    E.Edge = E.Edge * ALength / Full;
    E.Inner = E.Inner * ALength / Full;
  }
  return E;
}

Integer cxProgressBarLightPercent(Integer ADistance, Integer AHalfLength) {
  Integer Beyond = std::abs(ADistance) - 5;
  // Flat 60 within 5 pixels of the middle; the second test also prevents a division by zero below.
  if (Beyond <= 0 || AHalfLength <= 5) return 60;
  // Rises to 100 at the end: half length 25 and distance 15 give 80.
  return 60 + std::min(Beyond, AHalfLength - 5) * 40 / (AHalfLength - 5);
}

Byte cxProgressBarMarqueeMask(Integer AIndex, Integer ALength) {
  if (ALength <= 0 || AIndex < 0 || AIndex >= ALength) return 0;
  const Int64 Half = ALength / 2;
  if (Half == 0) return 255;
  // Climbs to 255 at the middle, then falls. For length 10, index 4 gives 204, 5 gives 255 and 9
  // gives 51.
  if (AIndex < Half) return Byte(Int64(AIndex) * 255 / Half);
  return Byte(Int64(ALength - AIndex) * 255 / (ALength - Half));
}
