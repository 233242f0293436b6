/*
 * Turns a track bar's settings and measured sizes into rectangles and pixel scales, then maps
 * positions to pixels and mouse or key input back to positions. cxTrackBarCalculate comes first
 * and fills a TcxTrackBarGeometry; the stepping, jump, slide, tick and hint functions read it as
 * constant input. Positions reach the screen through cxTrackBarGetOffset and
 * cxTrackBarGetCoordinate, while jumps and slides divide by the same scales to go the other way.
 * No state is kept here between calls: a drag's memory lives in the TdxZoomTrackBarSlide the
 * caller passes in. Position arithmetic runs in Int64 or Double and is clamped on its way back to
 * Integer.
 */
#include "cxTrackBarRules.h"

#include "SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr Integer ZoneMargin = 7;
constexpr Integer ButtonGap = 5;
// Quotients are clamped here before rounding: far below Int64's limits and
// far beyond any Integer position.
constexpr Double QuotientLimit = 1e18;

// Saturates instead of wrapping, so a sum or difference formed in Int64 beyond Integer's range
// becomes the nearest limit.
Integer ClampInteger(Int64 AValue) {
  return Integer(std::clamp<Int64>(AValue, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

Double ClampQuotient(Double AValue) { return std::clamp(AValue, -QuotientLimit, QuotientLimit); }

// A factor a position step can be divided by (NaN fails too).
bool UsableFactor(Double AFactor) { return AFactor > 0; }

// Integer division in C++ truncates toward zero, so a negative inexact quotient has to go one
// lower: -7 / 5 gives -1, and the floor is -2.
Int64 FloorDiv(Int64 A, Int64 B) {
  Int64 Q = A / B;
  if (A % B != 0 && ((A < 0) != (B < 0))) --Q;
  return Q;
}

// Truncation already rounds negative quotients up, so only inexact quotients of operands with
// equal signs need the extra one: 7 / 5 gives 1, and the ceiling is 2.
Int64 CeilDiv(Int64 A, Int64 B) {
  Int64 Q = A / B;
  if (A % B != 0 && ((A < 0) == (B < 0))) ++Q;
  return Q;
}

// R aligned onto the grid AOrigin + k x AStep, downwards or upwards.
Int64 Snap(Int64 R, Int64 AOrigin, Int64 AStep, bool AUp) {
  // R is already one step beyond the old position, so rounding goes back toward it and lands on
  // the first grid line past it. With origin 0 and step 5, moving up from 7 gives 12 and then 10;
  // moving down gives 2 and then 5. AStep must not be 0.
  Int64 K = AUp ? FloorDiv(R - AOrigin, AStep) : CeilDiv(R - AOrigin, AStep);
  return AOrigin + K * AStep;
}

// The minus sign counts as a character, so -100 is longer than 100.
Integer TextLength(Integer AValue) { return Integer(IntToStr(AValue).length()); }

bool HasTicks(TcxTrackBarTickMarks AMarks, bool ATopLeft) {
  return AMarks == cxtmBoth || AMarks == (ATopLeft ? cxtmTopLeft : cxtmBottomRight);
}

// tbttTicksAndNumbers is left out on purpose: TickRoom adds the text to the tick's room for that
// type, whereas the types here replace the tick's room with the text's.
bool IsNumbers(TcxTrackBarTickType AType) { return AType == tbttNumbers || AType == tbttValueNumber; }

// The room ticks take on one side of the zone; ATickSize shrinks when
// numbers and ticks do not fit.
Integer TickRoom(const TcxTrackBarLayoutInput& A, Integer ABorder, bool ATopLeft, Integer& ATickSize) {
  if (!HasTicks(A.TickMarks, ATopLeft)) return 0;
  const bool AlongBar = (A.TextOrientation == tbtoHorizontal) == (A.Orientation == tboHorizontal);
  // Text running along the bar takes its height across it, otherwise its width. The width is that
  // of the label with more characters, and Max's label is used when both are equally long.
  const Integer TextRoom = AlongBar ? A.MinTextSize.cy
                           : TextLength(A.Min) > TextLength(A.Max) ? A.MinTextSize.cx
                                                                   : A.MaxTextSize.cx;
  // Without a border one extra pixel is reserved, so the ticks do not touch the bar's edge.
  const Integer BorderPixel = ABorder == 0 ? 1 : 0;
  Integer Room = A.TickSize + 1;
  if (IsNumbers(A.TickType)) Room = TextRoom;
  if (A.TickType == tbttTicksAndNumbers) Room += TextRoom + 2;
  Room += BorderPixel;
  // Ticks give way before numbers do. With a height of 40, ticks on both sides, a text room of 5,
  // a tick size of 3 and a border, each side wants 11, which leaves only 18 for the zone. The tick
  // size becomes (40 - 16 - 21) / 2 = 1 and the room 9, leaving 22. The tick size stops at 0, so
  // on a very low bar the numbers can still take more than is available.
  if (A.TickType == tbttTicksAndNumbers) {
    const Integer N = A.TickMarks == cxtmBoth ? 2 : 1;
    const Integer Height = cxRectHeight(A.TrackBarRect);
    if (Height - N * Room <= 20) {
      ATickSize = std::max((Height - N * (TextRoom + 3) - 21) / N, 0);
      Room = TextRoom + ATickSize + 3 + BorderPixel;
    }
  }
  return Room;
}

// Whether the coordinate of APosition is more than a pixel from ALast.
bool Apart(const TcxTrackBarGeometry& G, Int64 APosition, Integer ALast) {
  // The difference is taken in Int64 because two clamped coordinates can lie further apart than
  // Integer can hold.
  return std::abs(Int64(cxTrackBarGetCoordinate(G, ClampInteger(APosition))) - ALast) > 1;
}

// The ticks AStart, AStart + AStep, ... below AEnd that the drawing keeps.
// Coordinates run one way along a run, so the distance from the last kept
// tick only grows: a binary search finds each next tick.
void AddVisibleTicks(const TcxTrackBarGeometry& G, Int64 AStart, Int64 AStep, Int64 AEnd, Integer& ALast,
                     std::vector<Integer>& ATicks) {
  // A frequency of 0 means no minor ticks; returning here also keeps the count below from dividing
  // by 0.
  if (AStep < 1 || AStart >= AEnd) return;
  // Rounded up because AEnd itself is excluded: from 5 in steps of 5 below 12 gives (7 + 4) / 5 =
  // 2 ticks, 5 and 10.
  const Int64 Count = (AEnd - AStart + AStep - 1) / AStep;
  Int64 K = 0;
  // Testing the run's last tick first tells whether any remaining tick is far enough away; if not,
  // the search would have nothing to find. At 0.4 pixels per position and a frequency of 1 from
  // Min 0, the ticks kept start with 4 (2 pixels) and 9 (4 pixels).
  while (K < Count && Apart(G, AStart + (Count - 1) * AStep, ALast)) {
    Int64 Lo = K, Hi = Count - 1;  // Hi is apart; find the first apart in [Lo, Hi]
    while (Lo < Hi) {
      Int64 Mid = Lo + (Hi - Lo) / 2;
      if (Apart(G, AStart + Mid * AStep, ALast))
        Hi = Mid;
      else
        Lo = Mid + 1;
    }
    const Integer Tick = ClampInteger(AStart + Lo * AStep);
    ATicks.push_back(Tick);
    // Written back through the reference, so a following run on the same bar measures its distance
    // from this tick.
    ALast = cxTrackBarGetCoordinate(G, Tick);
    K = Lo + 1;
  }
}
}  // namespace

// Keeps Min at or below 100, as the zoom scale counts the first range from Min up to 100: a Min of
// 150 is stored as 100.
Integer dxZoomTrackBarStoredMin(Integer AValue) { return std::min(AValue, dxZoomTrackBarCenter); }

Integer dxZoomTrackBarStoredMax(Integer AValue) { return std::max(AValue, dxZoomTrackBarCenter); }

Integer dxZoomTrackBarStoredFrequency(Integer AValue) { return std::max(AValue, 0); }

// Applying it twice restores the rectangle, so the same call converts into horizontal form and
// back.
TRect cxTrackBarRotatedRect(const TRect& R) { return {R.Top, R.Left, R.Bottom, R.Right}; }

TcxTrackBarTicksAlign TrackBarTicksToTicksAlign(TcxTrackBarTickMarks AMarks) {
  switch (AMarks) {
    case cxtmBoth: return tbtaBoth;
    case cxtmTopLeft: return tbtaUp;
    default: return tbtaDown;
  }
}

// State 4 shows as hot just like 2, and a value not listed here falls back to normal.
TcxButtonState TrackBarStateToButtonStates(Integer AState) {
  switch (AState) {
    case 2:
    case 4: return cxbsHot;
    case 3: return cxbsPressed;
    case 5: return cxbsDisabled;
    default: return cxbsNormal;
  }
}

// The order of the steps matters: tick rooms fix the zone, the zone fixes the track, and track and
// thumb size fix the scales. Only then can cxTrackBarGetCoordinate be called on the partly filled
// G to place the thumb and the selection.
TcxTrackBarGeometry cxTrackBarCalculate(const TcxTrackBarLayoutInput& A) {
  TcxTrackBarGeometry G;
  G.Min = A.Min;
  G.Max = A.Max;
  G.ReverseDirection = A.ReverseDirection;
  G.Frequency = A.Frequency;
  G.LineSize = A.LineSize;
  G.PageSize = A.PageSize;
  G.Zoom = A.Zoom;
  G.FirstRange = A.FirstRange;
  G.SecondRange = A.SecondRange;

  const TRect& Bar = A.TrackBarRect;
  G.TrackBarRect = Bar;
  // Limited to half the bar's smaller side, so opposite borders cannot overlap, and never
  // negative.
  G.TrackBarBorderWidth =
      std::max(std::min({A.BorderWidth, cxRectWidth(Bar) / 2, cxRectHeight(Bar) / 2}), 0);
  const Integer Border = G.TrackBarBorderWidth;

  // Set before the calls below, since TickRoom writes it only when it shrinks the ticks. Both
  // calls start from A.TickSize, not from the shrunk value, so two-sided ticks come out equally
  // long.
  G.TickSize = A.TickSize;
  G.TickRoomTopLeft = TickRoom(A, Border, true, G.TickSize);
  G.TickRoomBottomRight = TickRoom(A, Border, false, G.TickSize);
  const Integer T = G.TickRoomTopLeft, B = G.TickRoomBottomRight;
  const Integer Height = cxRectHeight(Bar);
  // The zone takes what the ticks leave, held between 10 and 21 pixels, and is centred in that
  // remainder. A height of 30 with 4 for top ticks leaves 26, so the zone is 21 high and starts 4
  // + 5 / 2 = 6 below the bar's top.
  Integer Z = std::min(std::max(Height - T - B, 10), 21);
  // A custom thumb may push the zone beyond 21 so that it fits across the bar.
  if (A.CustomThumb) Z = std::max(Z, cxRectHeight(A.CustomThumbRect));
  TRect& Zone = G.TrackZoneRect;
  Zone.Top = Bar.Top + T + (Height - T - B - Z) / 2;
  Zone.Bottom = Zone.Top + Z;
  Zone.Left = Bar.Left + Border + ZoneMargin;
  Zone.Right = Bar.Right - Border - ZoneMargin;

  G.TrackHeight = A.Skins ? A.SkinTrackSize : A.AutoSize ? Z / 2 : A.TrackSize;

  TRect& Track = G.TrackRect;
  Track = {Zone.Left, Zone.Top + (Z - G.TrackHeight) / 2, Zone.Right, 0};
  Track.Bottom = Track.Top + G.TrackHeight;
  if (A.ShowChangeButtons) {
    const TSize L = A.ZoomOutButtonSize, R = A.ZoomInButtonSize;
    G.LeftButtonRect = {Zone.Left, Zone.Top + (Z - L.cy) / 2, Zone.Left + L.cx, 0};
    G.LeftButtonRect.Bottom = G.LeftButtonRect.Top + L.cy;
    const Integer Right = Zone.Right + (A.Skins ? 0 : 1);
    G.RightButtonRect = {Right - R.cx, Zone.Top + (Z - R.cy) / 2, Right, 0};
    G.RightButtonRect.Bottom = G.RightButtonRect.Top + R.cy;
    // The buttons and their gaps come off the track itself, so this must precede the scale
    // computation, which measures the track's width.
    Track.Left += L.cx + ButtonGap;
    Track.Right -= R.cx + ButtonGap;
  }

  if (A.CustomThumb) {
    G.ThumbSize = cxRectWidth(A.CustomThumbRect);
    G.ThumbLargeSize = cxRectHeight(A.CustomThumbRect);
  } else if (A.Skins) {
    G.ThumbSize = A.SkinThumbSize.cx;
    G.ThumbLargeSize = std::min(A.SkinThumbSize.cy, Z);
  } else if (A.AutoSize) {
    // Rounded up to an even width, so that half the thumb is a whole number of pixels: a track
    // height of 5 gives a thumb 6 wide and 10 high.
    G.ThumbSize = G.TrackHeight + (G.TrackHeight & 1);
    G.ThumbLargeSize = G.TrackHeight * 2;
  } else {
    G.ThumbSize = A.ThumbWidth;
    G.ThumbLargeSize = A.ThumbHeight;
  }

  // The thumb's middle can only travel the track's width less one thumb. A track of 100 with a
  // thumb of 10 and a range of 0 to 10 gives 9 pixels per position, and position 10 lies at 90 + 5
  // = 95. A track narrower than the thumb makes this negative, which the jump and slide functions
  // check for.
  const Double Room = Double(cxRectWidth(Track)) - G.ThumbSize;
  // The divisor is at least 1, so an empty range does not divide by 0; the subtraction is in Int64
  // because Max - Min can exceed Integer.
  G.PixelsPerPositionStep = Room / Double(std::max<Int64>(Int64(G.Max) - G.Min, 1));
  if (G.Zoom) {
    // Each range gets half of the room whatever its length. With a room of 180, a Min of 50 and a
    // Max of 500, the scales are 180 / 100 = 1.8 and 180 / 800 = 0.225 pixels per position.
    G.PixelsPerPositionFirstRange = Room / (2.0 * std::max<Int64>(Int64(dxZoomTrackBarCenter) - G.Min, 1));
    G.PixelsPerPositionSecondRange = Room / (2.0 * std::max<Int64>(Int64(G.Max) - dxZoomTrackBarCenter, 1));
  }

  const Integer C = cxTrackBarGetCoordinate(G, cxTrackBarFixPosition(G, A.Position));
  G.ThumbRect.Left = C - G.ThumbSize / 2;
  G.ThumbRect.Right = G.ThumbRect.Left + G.ThumbSize;
  G.ThumbRect.Top = Track.Top + (G.TrackHeight - G.ThumbLargeSize) / 2;
  G.ThumbRect.Bottom = G.ThumbRect.Top + G.ThumbLargeSize;
  G.VisibleThumbRect = G.ThumbRect;

  G.SelectionStart = cxTrackBarFixPosition(G, A.SelectionStart);
  G.SelectionEnd = cxTrackBarFixPosition(G, A.SelectionEnd);
  G.ShowSelection = G.SelectionStart < G.SelectionEnd;
  // The selection's near and far ends along the track.
  Integer Near = G.ReverseDirection ? G.SelectionEnd : G.SelectionStart;
  // A reversed bar draws higher positions further left, so the selection's end becomes its left
  // edge.
  Integer Far = G.ReverseDirection ? G.SelectionStart : G.SelectionEnd;
  TRect& Sel = G.SelectionRect;
  Sel = {cxTrackBarGetCoordinate(G, Near), Track.Top, cxTrackBarGetCoordinate(G, Far) + 1, Track.Bottom};
  // Coordinates stop half a thumb short of the track's ends. With skins, a selection reaching the
  // end of the range is therefore stretched to the track's edge.
  if (A.Skins) {
    const Integer LeftEnd = G.ReverseDirection ? G.Max : G.Min;
    const Integer RightEnd = G.ReverseDirection ? G.Min : G.Max;
    if (Near == LeftEnd) Sel.Left = Track.Left;
    if (Far == RightEnd) Sel.Right = Track.Right;
  } else {
    Sel.Top += 2;
    Sel.Bottom -= 1;
  }
  return G;
}

// The upper limit is applied first, so Min wins when Max is below Min; std::clamp would be
// undefined for such limits.
Integer cxTrackBarFixPosition(const TcxTrackBarGeometry& G, Int64 APosition) {
  return ClampInteger(std::max<Int64>(std::min<Int64>(APosition, G.Max), G.Min));
}

Integer cxTrackBarGetOffset(const TcxTrackBarGeometry& G, Integer APosition) {
  const Int64 P = APosition;
  Int64 Offset;
  // Splits the way from Min into the part up to 100 and the part beyond it. With Min 50 and scales
  // of 1.8 and 0.225, position 300 gives 50 x 1.8 + 200 x 0.225 = 135 pixels, plus half the thumb.
  // Up to 100 the second part is 0.
  if (G.Zoom) {
    const Int64 Low = std::min<Int64>(P, dxZoomTrackBarCenter) - G.Min;
    const Int64 High = std::max<Int64>(0, P - dxZoomTrackBarCenter);
    Offset = Round(ClampQuotient(Low * G.PixelsPerPositionFirstRange)) +
             Round(ClampQuotient(High * G.PixelsPerPositionSecondRange));
  } else {
    Offset = Round(ClampQuotient((P - G.Min) * G.PixelsPerPositionStep));
  }
  return ClampInteger(Offset + G.ThumbSize / 2);
}

Integer cxTrackBarGetCoordinate(const TcxTrackBarGeometry& G, Integer APosition) {
  const Int64 Offset = cxTrackBarGetOffset(G, APosition);
  return ClampInteger(G.ReverseDirection ? G.TrackRect.Right - Offset : G.TrackRect.Left + Offset);
}

bool cxTrackBarIsTickText(const TcxTrackBarGeometry& G, Integer APosition, Integer ACurrent) {
  return APosition == G.Min || APosition == G.Max || APosition == ACurrent ||
         (G.Zoom && APosition == dxZoomTrackBarCenter);
}

Integer cxTrackBarCalculatedPosition(const TcxTrackBarGeometry& G, Integer APosition, bool AIncrease, bool AIsLine,
                                     bool ASnap) {
  // AIncrease means toward the right end on screen; on a reversed bar that lowers the position.
  const bool Up = AIncrease != G.ReverseDirection;
  const Int64 P = APosition;
  Int64 Step, Origin = G.Min;
  if (G.Zoom) {
    constexpr Int64 Center = dxZoomTrackBarCenter;
    // Grid lines are counted from 100 on a zoom bar, so both halves' grids contain 100 even though
    // their steps differ.
    Origin = Center;
    const Int64 First = AIsLine ? G.FirstRange.LineSize : G.FirstRange.PageSize;
    const Int64 Second = AIsLine ? G.SecondRange.LineSize : G.SecondRange.PageSize;
    // With a second-range step of 20, stepping down from 110 is shortened to 10 and stops at 100;
    // from 125 the full step leads to 105. Exactly at 100 the direction chooses which range's step
    // applies.
    if (P > Center)  // a step down never passes 100
      Step = Up || P >= Second + Center ? Second : P - Center;
    else if (P == Center)
      Step = Up ? Second : First;
    else  // nor does a step up
      Step = Up && P > Center - First ? Center - P : First;
  } else {
    Step = AIsLine ? G.LineSize : G.PageSize;
  }
  // Leaves before the clamp and hands back APosition as it came in; it also keeps Snap from
  // dividing by 0.
  if (Step == 0) return APosition;
  Int64 R = Up ? P + Step : P - Step;
  if (ASnap && !(G.Zoom && R == dxZoomTrackBarCenter)) R = Snap(R, Origin, Step, Up);
  return cxTrackBarFixPosition(G, R);
}

Integer cxTrackBarPositionAfterJump(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer ACurrent) {
  const Int64 TrackLeft = G.TrackRect.Left;
  Int64 R;
  if (G.Zoom) {
    const Double First = G.PixelsPerPositionFirstRange, Second = G.PixelsPerPositionSecondRange;
    // A scale is not positive when the thumb fills the track or exceeds it, and then no pixel
    // corresponds to a position.
    if (!UsableFactor(First) || !UsableFactor(Second)) return ACurrent;
    constexpr Int64 Center = dxZoomTrackBarCenter;
    // The track's middle is where 100 lies, so the side of the click decides the scale; on a
    // reversed bar the left half belongs to the second range. With a track 190 wide and a second
    // scale of 0.225, a click 46 pixels past the middle gives 204.4, truncated to 204, and so
    // position 304.
    if (ACoordinate < TrackLeft + cxRectWidth(G.TrackRect) / 2) {
      const Double M = Double(ACoordinate - TrackLeft - cxRectWidth(G.VisibleThumbRect) / 2);
      R = G.ReverseDirection ? G.Max - Trunc(ClampQuotient(M / Second)) : G.Min + Trunc(ClampQuotient(M / First));
    } else {
      const Double M = Double(ACoordinate - TrackLeft - cxRectWidth(G.TrackRect) / 2);
      R = G.ReverseDirection ? Center - Trunc(ClampQuotient(M / First)) : Center + Trunc(ClampQuotient(M / Second));
    }
  } else {
    if (!UsableFactor(G.PixelsPerPositionStep)) return ACurrent;
    const Double M = Double(ACoordinate - TrackLeft - cxRectWidth(G.VisibleThumbRect) / 2);
    // Measured from where the thumb's middle rests at the track's start. A click before that point
    // gives a negative count, which the final clamp brings back into the range.
    const Int64 C = Round(ClampQuotient(M / G.PixelsPerPositionStep));
    R = G.ReverseDirection ? G.Max - C : G.Min + C;
  }
  return cxTrackBarFixPosition(G, R);
}

Integer cxTrackBarNewPosition(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer ACurrent,
                              TcxTrackBarThumbStep AThumbStep) {
  if (AThumbStep == cxtsJump) return cxTrackBarPositionAfterJump(G, ACoordinate, ACurrent);
  // Right is exclusive and Left inclusive, so a click on the thumb itself moves nothing. The
  // direction passed is the one on screen; the step function accounts for reversal.
  if (ACoordinate >= G.VisibleThumbRect.Right) return cxTrackBarCalculatedPosition(G, ACurrent, true, false, false);
  if (ACoordinate < G.VisibleThumbRect.Left) return cxTrackBarCalculatedPosition(G, ACurrent, false, false, false);
  return cxTrackBarFixPosition(G, ACurrent);
}

// Left, Up and Page Up move toward the track's left end, and Home goes to that end, so on a
// reversed bar they raise the position. ANewPosition is left untouched when the key is ignored.
bool cxTrackBarKeyPosition(const TcxTrackBarGeometry& G, Word AKey, Integer APosition, Integer& ANewPosition) {
  switch (AKey) {
    case cxTrackBarKeyPageUp: ANewPosition = cxTrackBarCalculatedPosition(G, APosition, false, false, false); break;
    case cxTrackBarKeyPageDown: ANewPosition = cxTrackBarCalculatedPosition(G, APosition, true, false, false); break;
    case cxTrackBarKeyEnd: ANewPosition = G.ReverseDirection ? G.Min : G.Max; break;
    case cxTrackBarKeyHome: ANewPosition = G.ReverseDirection ? G.Max : G.Min; break;
    case cxTrackBarKeyLeft:
    case cxTrackBarKeyUp: ANewPosition = cxTrackBarCalculatedPosition(G, APosition, false, true, false); break;
    case cxTrackBarKeyRight:
    case cxTrackBarKeyDown: ANewPosition = cxTrackBarCalculatedPosition(G, APosition, true, true, false); break;
    default: return false;
  }
  // Needed because a step of 0 returns APosition without clamping it.
  ANewPosition = cxTrackBarFixPosition(G, ANewPosition);
  return true;
}

void cxTrackBarSelectionTo(Integer AStart, Integer APosition, Integer& ASelectionStart, Integer& ASelectionEnd) {
  ASelectionStart = std::min(AStart, APosition);
  ASelectionEnd = std::max(AStart, APosition);
}

TRect cxTrackBarPositionHintRect(const TcxTrackBarGeometry& G, TSize ATextSize, bool AMultiLine,
                                 TcxTrackBarTickMarks ATickMarks) {
  TRect R;
  R.Left = G.ThumbRect.Left;
  // Ticks on both sides place the hint above the thumb, as ticks on the bottom right do.
  R.Top = ATickMarks == cxtmTopLeft ? G.ThumbRect.Bottom + 10 : G.ThumbRect.Top - ATextSize.cy - 10;
  R.Right = R.Left + (AMultiLine ? cxRectWidth(G.TrackBarRect) / 2 : ATextSize.cx);
  R.Bottom = R.Top + ATextSize.cy;
  return R;
}

Integer cxTrackBarMouseDelta(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer APressCoordinate) {
  const Int64 D = Int64(ACoordinate) - APressCoordinate;
  // Negated while still in Int64, so a positive result means toward higher positions on either
  // kind of bar and no negation overflows.
  return ClampInteger(G.ReverseDirection ? -D : D);
}

Integer cxTrackBarPositionAfterSliding(const TcxTrackBarGeometry& G, Integer AStoredPosition, Integer ADelta,
                                       Integer ACurrent, TdxZoomTrackBarSlide* ASlide) {
  const Int64 P0 = AStoredPosition;
  const Double D = ADelta;
  if (!G.Zoom) {
    if (!UsableFactor(G.PixelsPerPositionStep)) return ACurrent;
    return cxTrackBarFixPosition(G, P0 + Round(ClampQuotient(D / G.PixelsPerPositionStep)));
  }
  const Double First = G.PixelsPerPositionFirstRange, Second = G.PixelsPerPositionSecondRange;
  if (!UsableFactor(First) || !UsableFactor(Second)) return ACurrent;
  constexpr Int64 Center = dxZoomTrackBarCenter;
  // Pixels from the thumb's start to the centre; beyond it the other scale.
  const bool Above = P0 > Center;
  // Signed: positive when the drag starts below 100, negative when above, and 0 at 100. It uses
  // the starting side's scale, as the drag crosses that side first.
  const Double C = Double(Trunc(ClampQuotient(Double(Center - P0) * (Above ? Second : First))));
  Double Change;
  if (Above)
    Change = D < C ? (D - C) / First + C / Second : D / Second;
  else
    Change = D > C ? C / First + (D - C) / Second : D / First;
  Int64 R = Round(ClampQuotient(Change)) + P0;
  bool CanJump = false;
  if (ASlide) {
    // Once the drag has exceeded 10 pixels the flag stays set, even when the thumb comes back;
    // nothing here clears it, so the same record has to accompany the whole drag.
    if (std::abs(D) > 10) ASlide->CanThumbJumpToCenter = true;
    CanJump = ASlide->CanThumbJumpToCenter;
  }
  // Snaps to 100 within 5 pixels of it. A thumb that started that close snaps only after the flag
  // is set; otherwise a 3-pixel drag from 100 would be pulled straight back.
  if (std::abs(D - C) < 5 && (CanJump || std::abs(C) > 5)) R = Center;
  return cxTrackBarFixPosition(G, R);
}

// The list is neither sorted nor free of duplicates: 100 follows Max, and it appears twice when it
// is also Min or Max.
std::vector<Integer> cxTrackBarMajorTicks(const TcxTrackBarGeometry& G) {
  std::vector<Integer> Ticks{G.Min, G.Max};
  if (G.Zoom) Ticks.push_back(dxZoomTrackBarCenter);
  return Ticks;
}

std::vector<Integer> cxTrackBarVisibleMinorTicks(const TcxTrackBarGeometry& G) {
  std::vector<Integer> Ticks;
  Integer Last = cxTrackBarGetCoordinate(G, G.Min);
  if (G.Zoom) {
    constexpr Int64 Center = dxZoomTrackBarCenter;
    const Int64 Left = G.FirstRange.Frequency, Right = G.SecondRange.Frequency;
    // Last passes from this run into the next, so the first tick above 100 is measured against the
    // last one kept below it. Both runs exclude their end, as 100 and Max are major ticks.
    AddVisibleTicks(G, Int64(G.Min) + Left, Left, Center, Last, Ticks);
    AddVisibleTicks(G, Center + Right, Right, G.Max, Last, Ticks);
  } else {
    const Int64 F = G.Frequency;
    AddVisibleTicks(G, Int64(G.Min) + F, F, G.Max, Last, Ticks);
  }
  return Ticks;
}

TcxTrackBarTickLine cxTrackBarTickLine(const TcxTrackBarGeometry& G, TcxTrackBarTickType ATickType, bool AMajor,
                                       bool ATopLeft) {
  // Major ticks are half as long again only when no numbers are drawn: a tick size of 3 gives 3 +
  // 1 = 4.
  const Integer Len = G.TickSize + (AMajor && ATickType == tbttTicks ? G.TickSize / 2 : 0);
  if (ATopLeft) return {G.ThumbRect.Top - 1 - Len, G.ThumbRect.Top - 1};
  return {G.ThumbRect.Bottom + 2, G.ThumbRect.Bottom + 2 + Len};
}

TRect cxTrackBarTickLabelRect(const TcxTrackBarGeometry& G, Integer ACoordinate, TSize ATextSize, bool ATopLeft,
                              TcxTrackBarTickType ATickType, TcxTrackBarOrientation AOrientation,
                              TcxTrackBarTextOrientation ATextOrientation) {
  const bool VerticalText = ATextOrientation == tbtoVertical;
  // Vertical text swaps its extents, so from here on W and H are the label's size on screen.
  const Integer W = VerticalText ? ATextSize.cy : ATextSize.cx;
  const Integer H = VerticalText ? ATextSize.cx : ATextSize.cy;
  Integer D = (VerticalText != (AOrientation == tboVertical)) ? 1 : 0;
  // Moves the label past the tick line. With a tick size of 3 and no extra pixel, a label above
  // ends 6 pixels before the thumb's top, while the tick starts 4 before it.
  if (ATickType == tbttTicksAndNumbers) D += G.TickSize + 2;
  // The thumb's edges across the bar, in the bar's own orientation.
  const Integer Before = G.ThumbRect.Top, After = G.ThumbRect.Bottom;
  if (AOrientation == tboHorizontal) {
    const Integer X = ACoordinate - W / 2;
    const Integer Y = ATopLeft ? Before - D - H - 1 : After + D + 1;
    return {X, Y, X + W, Y + H};
  }
  // On a vertical bar the thumb's Top and Bottom, being in horizontal form, serve as X values, and
  // the coordinate along the bar becomes Y.
  const Integer X = ATopLeft ? Before - W - D - 1 : After + D + 1;
  const Integer Y = ACoordinate - H / 2;
  return {X, Y, X + W, Y + H};
}
