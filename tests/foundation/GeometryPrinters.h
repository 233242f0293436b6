#pragma once
// How failed expectations show rectangles and points.
#include "System.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& S, const TRect& R) {
  return S << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
inline std::ostream& operator<<(std::ostream& S, const TPoint& P) { return S << "(" << P.X << ", " << P.Y << ")"; }
