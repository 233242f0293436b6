// Geometry records shared by the Windows part, laid out like the system's
// POINT, SIZE and RECT so they pass to the API by pointer. The UI library
// declares the same records under the same guard; whichever comes first wins.
#pragma once

#include "Framework.h"

#ifndef NV_HAS_TYPES_RECT
#define NV_HAS_TYPES_RECT
struct TPoint {
  Integer X = 0, Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};
struct TSize {
  Integer cx = 0, cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};
struct TRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
#endif

constexpr TPoint Point(Integer X, Integer Y) { return TPoint{X, Y}; }
constexpr TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  return TRect{Left, Top, Right, Bottom};
}
constexpr TRect Bounds(Integer Left, Integer Top, Integer Width, Integer Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
constexpr Integer RectWidth(const TRect& R) { return R.Right - R.Left; }
constexpr Integer RectHeight(const TRect& R) { return R.Bottom - R.Top; }
constexpr bool PtInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
