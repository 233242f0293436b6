// Constructors and tests for the core's geometry records (TPoint, TSize,
// TRect, laid out like the system's POINT, SIZE and RECT).
#pragma once

#include "Framework.h"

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
