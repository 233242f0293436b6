// The window-free half of the track bar and of the zoom track bar: the
// rectangles, the pixels per position, coordinates, stepping, jump and slide,
// and the ticks the drawing shows. Everything is in horizontal form (main
// axis X); a vertical bar transposes its rectangles with cxTrackBarRotatedRect
// before and after. The view data fills TcxTrackBarLayoutInput from the
// properties, the painter's sizes and the measured tick texts.
#pragma once

#include "cxGeometry.h"
#include "cxLookAndFeelPaintersTypes.h"

#include <vector>

NV_ENUM(TcxTrackBarOrientation, tboHorizontal, tboVertical)
NV_ENUM(TcxTrackBarTextOrientation, tbtoHorizontal, tbtoVertical)
NV_ENUM(TcxTrackBarThumbType, cxttNone, cxttRegular, cxttCustom)
NV_ENUM(TcxTrackBarThumbStep, cxtsNormal, cxtsJump)
NV_ENUM(TcxTrackBarTickMarks, cxtmBoth, cxtmTopLeft, cxtmBottomRight)
NV_ENUM(TcxTrackBarTickType, tbttTicks, tbttNumbers, tbttValueNumber, tbttTicksAndNumbers)
NV_ENUM(TcxTrackBarMouseState, tbmpInControl, tbmpUnderThumb, tbmpSliding)
using TcxTrackBarMouseStates = TSet<TcxTrackBarMouseState>;
NV_ENUM(TcxTrackBarSlideState, tbksNormal, tbksIncludeSelection)

// The zoom bar's scale is split at this value.
inline constexpr Integer dxZoomTrackBarCenter = 100;

// Left and top swapped, right and bottom swapped.
TRect cxTrackBarRotatedRect(const TRect& R);
TcxTrackBarTicksAlign TrackBarTicksToTicksAlign(TcxTrackBarTickMarks AMarks);
// The view info's track bar state (1 normal, 2 over the thumb, 3 sliding,
// 5 disabled) as a button state.
TcxButtonState TrackBarStateToButtonStates(Integer AState);

// A zoom bar's range below or above 100.
struct TdxZoomTrackBarRange {
  Integer Frequency = 10, LineSize = 10, PageSize = 20;
};
// What the zoom properties store: 100 always lies in the range, and a
// negative frequency is 0.
Integer dxZoomTrackBarStoredMin(Integer AValue);
Integer dxZoomTrackBarStoredMax(Integer AValue);
Integer dxZoomTrackBarStoredFrequency(Integer AValue);

struct TcxTrackBarLayoutInput {
  TRect TrackBarRect{};  // the client rectangle, relative to the bounds, horizontal form
  Integer Min = 0, Max = 10, Position = 0;
  bool ReverseDirection = false;
  Integer Frequency = 1, LineSize = 1, PageSize = 2;
  Integer BorderWidth = 0;
  bool AutoSize = true;
  Integer TrackSize = 5, ThumbWidth = 7, ThumbHeight = 12;
  TcxTrackBarTickMarks TickMarks = cxtmBottomRight;
  TcxTrackBarTickType TickType = tbttTicks;
  Integer TickSize = 3;
  TcxTrackBarOrientation Orientation = tboHorizontal;
  TcxTrackBarTextOrientation TextOrientation = tbtoHorizontal;
  TSize MinTextSize{}, MaxTextSize{};  // the measured labels of Min and Max
  Integer SelectionStart = 0, SelectionEnd = 0;
  bool ShowChangeButtons = false;
  TSize ZoomOutButtonSize{}, ZoomInButtonSize{};  // the painter's
  bool Skins = false;
  Integer SkinTrackSize = 0;  // the painter's, with skins
  TSize SkinThumbSize{};      // cx along the bar, cy across
  bool CustomThumb = false;   // cxttCustom with a thumb-rectangle handler
  TRect CustomThumbRect{};    // horizontal form
  // The zoom bar: 100 in the middle, each half with its own scale.
  bool Zoom = false;
  TdxZoomTrackBarRange FirstRange{}, SecondRange{};
};

struct TcxTrackBarGeometry {
  Integer Min = 0, Max = 10;
  bool ReverseDirection = false;
  Integer Frequency = 1, LineSize = 1, PageSize = 2;
  TRect TrackBarRect{}, TrackZoneRect{}, LeftButtonRect{}, RightButtonRect{}, TrackRect{};
  TRect ThumbRect{}, VisibleThumbRect{};  // the view corrects the visible one through its painter
  TRect SelectionRect{};
  bool ShowSelection = false;
  Integer SelectionStart = 0, SelectionEnd = 0;
  Integer TrackBarBorderWidth = 0, TrackHeight = 0;
  Integer TickSize = 0;                      // the tick lines' length (shrunk to fit numbers)
  Integer TickRoomTopLeft = 0, TickRoomBottomRight = 0;
  Integer ThumbSize = 0, ThumbLargeSize = 0;  // along and across the bar
  Double PixelsPerPositionStep = 0;
  bool Zoom = false;
  TdxZoomTrackBarRange FirstRange{}, SecondRange{};
  Double PixelsPerPositionFirstRange = 0, PixelsPerPositionSecondRange = 0;
};

TcxTrackBarGeometry cxTrackBarCalculate(const TcxTrackBarLayoutInput& A);

// max(min(P, Max), Min) of a 64-bit value.
Integer cxTrackBarFixPosition(const TcxTrackBarGeometry& G, Int64 APosition);
// Pixels from the track's start to the thumb's middle at APosition, and that
// point's coordinate (from the right end when reversed).
Integer cxTrackBarGetOffset(const TcxTrackBarGeometry& G, Integer APosition);
Integer cxTrackBarGetCoordinate(const TcxTrackBarGeometry& G, Integer APosition);
// Min, Max, the position, and 100 on a zoom bar carry a label of their own.
bool cxTrackBarIsTickText(const TcxTrackBarGeometry& G, Integer APosition, Integer ACurrent);

// One line or page step (ASnap: onto the grid of that step; a zoom bar's
// steps stop at 100); a 0 step keeps the position. The result is clamped.
Integer cxTrackBarCalculatedPosition(const TcxTrackBarGeometry& G, Integer APosition, bool AIncrease, bool AIsLine,
                                     bool ASnap);
// The position under the mouse coordinate along the bar; unchanged (ACurrent)
// when a position takes no pixels.
Integer cxTrackBarPositionAfterJump(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer ACurrent);
// A click on the track: the jump, or one page toward the mouse.
Integer cxTrackBarNewPosition(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer ACurrent,
                              TcxTrackBarThumbStep AThumbStep);
// The mouse's move along the bar since the press (negated when reversed).
Integer cxTrackBarMouseDelta(const TcxTrackBarGeometry& G, Integer ACoordinate, Integer APressCoordinate);

// The keys the controller handles (the system's virtual-key codes).
inline constexpr Word cxTrackBarKeyPageUp = 0x21, cxTrackBarKeyPageDown = 0x22, cxTrackBarKeyEnd = 0x23,
                      cxTrackBarKeyHome = 0x24, cxTrackBarKeyLeft = 0x25, cxTrackBarKeyUp = 0x26,
                      cxTrackBarKeyRight = 0x27, cxTrackBarKeyDown = 0x28;
// The clamped position a key moves to; false for a key the bar ignores.
bool cxTrackBarKeyPosition(const TcxTrackBarGeometry& G, Word AKey, Integer APosition, Integer& ANewPosition);
// The selection while Shift is held: the range between its start and the
// new position, ordered.
void cxTrackBarSelectionTo(Integer AStart, Integer APosition, Integer& ASelectionStart, Integer& ASelectionEnd);

// The position hint's rectangle in horizontal form: beside the thumb, away
// from the ticks (below them for cxtmTopLeft), half the bar wide when it
// has several lines. ATextSize in horizontal form (a vertical bar swaps the
// text's width and height).
TRect cxTrackBarPositionHintRect(const TcxTrackBarGeometry& G, TSize ATextSize, bool AMultiLine,
                                 TcxTrackBarTickMarks ATickMarks);

// The zoom bar's slide keeps whether the thumb may snap back to 100.
struct TdxZoomTrackBarSlide {
  bool CanThumbJumpToCenter = false;
};
// The position after dragging ADelta pixels from AStoredPosition (the zoom
// bar's split scale and its snap to 100 with ASlide); unchanged (ACurrent)
// when a position takes no pixels.
Integer cxTrackBarPositionAfterSliding(const TcxTrackBarGeometry& G, Integer AStoredPosition, Integer ADelta,
                                       Integer ACurrent, TdxZoomTrackBarSlide* ASlide = nullptr);

// Major ticks: Min and Max (and 100 on a zoom bar).
std::vector<Integer> cxTrackBarMajorTicks(const TcxTrackBarGeometry& G);
// The minor ticks the drawing shows: every Frequency from Min (each zoom
// half with its own), keeping only those more than a pixel away from the
// last one kept (starting from Min's coordinate). Skips ahead without
// visiting each tick, so a huge range costs no more than the track's pixels.
std::vector<Integer> cxTrackBarVisibleMinorTicks(const TcxTrackBarGeometry& G);

// The tick line across the bar at one side, [AFrom, ATo) in horizontal form.
struct TcxTrackBarTickLine {
  Integer From = 0, To = 0;
};
TcxTrackBarTickLine cxTrackBarTickLine(const TcxTrackBarGeometry& G, TcxTrackBarTickType ATickType, bool AMajor,
                                       bool ATopLeft);
// A label's rectangle in the bar's own orientation (not horizontal form):
// ATextSize is the text's extent before turning.
TRect cxTrackBarTickLabelRect(const TcxTrackBarGeometry& G, Integer ACoordinate, TSize ATextSize, bool ATopLeft,
                              TcxTrackBarTickType ATickType, TcxTrackBarOrientation AOrientation,
                              TcxTrackBarTextOrientation ATextOrientation);
