/*
 * Computes where a label's text, its depth copies and its separator line go, from plain numbers
 * and without a window or canvas. A measured text size is rotated and widened by style offset and
 * depth, and the start point of turned text follows from the same extent and angle. The depth step
 * then shifts that point and yields the step from which the number of copies is counted. No state
 * is kept between calls, but order matters: the text rectangle must be narrowed first, because the
 * line is placed beside it and may push it aside.
 */
#include "cxLabelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double Pi = 3.14159265358979323846;

// Halves go to the even neighbour.
Integer RoundEven(double X) { return Integer(std::nearbyint(X)); }

Integer Sign(Integer X) { return X > 0 ? 1 : (X < 0 ? -1 : 0); }

bool IsRightOrientation(TcxLabelOrientation O) { return O == cxoRight || O == cxoRightTop || O == cxoRightBottom; }
bool IsBottomOrientation(TcxLabelOrientation O) {
  return O == cxoBottom || O == cxoLeftBottom || O == cxoRightBottom;
}
}  // namespace

// In C++ the remainder takes the sign of the dividend, so one % is not enough: -90 % 360 is -90,
// plus 360 is 270. The second % brings 360 back to 0 for angles that were already whole turns.
Integer cxLabelNormalizeAngle(Integer AAngle) { return ((AAngle % 360) + 360) % 360; }

Integer GetRealTextAngle(Integer AAngle, bool AIsTrueType) { return AIsTrueType ? cxLabelNormalizeAngle(AAngle) : 0; }

bool cxLabelHasEffect(TcxLabelEffect AEffect, Integer ADepth) { return AEffect != cxleNormal && ADepth != 0; }

TSize cxLabelDepthDelta(TcxLabelEffect AEffect, Integer ADepth, TcxLabelOrientation AOrientation) {
  if (!cxLabelHasEffect(AEffect, ADepth)) return TSize{0, 0};
  switch (AOrientation) {
    case cxoLeft:
    case cxoRight:
      return TSize{ADepth, 0};
    case cxoTop:
    case cxoBottom:
      return TSize{0, ADepth};
    default:
      return TSize{ADepth, ADepth};
  }
}

Integer cxLabelStyleOffset(TcxLabelStyle AStyle, Integer AFontPointSize) {
  if (AStyle != cxlsRaised && AStyle != cxlsLowered) return 0;
  return AFontPointSize >= 12 ? 2 : 1;
}

// The absolute values make the formula hold in all four quadrants. A 100 x 20 text gives 20 x 100
// at 90 degrees, and 85 x 85 at 45 degrees (120 * 0.7071 = 84.85). As both sums are not negative,
// adding 0.5 and truncating rounds half up.
TSize cxLabelRotatedSize(const TSize& ATextSize, Integer AAngle) {
  const double A = cxLabelNormalizeAngle(AAngle) * Pi / 180, S = std::sin(A), C = std::cos(A);
  const double W = ATextSize.cx, H = ATextSize.cy;
  return TSize{Integer(std::trunc(std::fabs(W * C) + std::fabs(H * S) + 0.5)),
               Integer(std::trunc(std::fabs(W * S) + std::fabs(H * C) + 0.5))};
}

TSize cxLabelTextSize(const TSize& AMeasured, Integer ARealAngle, Integer AStyleOffset, const TSize& ADepthDelta) {
  TSize S = ARealAngle == 0 ? AMeasured : cxLabelRotatedSize(AMeasured, ARealAngle);
  S.cx += AStyleOffset + ADepthDelta.cx;
  S.cy += AStyleOffset + ADepthDelta.cy;
  return S;
}

// Text turns about its start point, so that point is a different corner of the box in each
// quadrant; XOff and YOff are its distance from the box's left and top. A 100 x 20 text at 90
// degrees fills a box 20 wide and 100 high with offsets (0, 100): it starts at the bottom left and
// runs upward.
TPoint cxLabelRotatedTextPos(const TSize& AExtent, Integer AAngle, const TSize& ADepth, const TRect& R, Integer AHorz,
                             Integer AVert) {
  const Integer Angle = cxLabelNormalizeAngle(AAngle);
  const double A = Angle * Pi / 180, S = std::sin(A), C = std::cos(A);
  const double W0 = AExtent.cx, H0 = AExtent.cy;
  const double W = std::fabs(W0 * C) + std::fabs(H0 * S) + ADepth.cx;
  const double H = std::fabs(W0 * S) + std::fabs(H0 * C) + ADepth.cy;
  double XOff, YOff;
  if (Angle <= 90) {
    XOff = 0;
    YOff = std::fabs(W0 * S);
  } else if (Angle < 180) {
    XOff = std::fabs(W0 * C);
    YOff = H;
  } else if (Angle < 270) {
    XOff = W;
    YOff = std::fabs(H0 * C);
  } else {
    XOff = std::fabs(H0 * S);
    YOff = 0;
  }
  TPoint P;
  switch (AHorz) {
    case cxlhRight:
      P.X = RoundEven(R.Right + 1 - W + XOff);
      break;
    case cxlhCenter:
      // Centring needs no quadrant offsets: the signed sine and cosine give the way from the start
      // to the text's middle. For width 100 at 180 degrees in 0..200 the start is (200 + 100) / 2
      // = 150, and the text runs back to 50.
      P.X = RoundEven((R.Left + R.Right - (W0 * C + H0 * S)) / 2);
      break;
    default:
      P.X = RoundEven(R.Left + XOff);
  }
  switch (AVert) {
    case cxlvBottom:
      P.Y = RoundEven(R.Bottom - H + YOff);
      break;
    case cxlvCenter:
      P.Y = RoundEven((R.Top + R.Bottom + W0 * S - H0 * C) / 2);
      break;
    default:
      P.Y = RoundEven(R.Top + YOff);
  }
  return P;
}

void cxLabelDepthStep(TcxLabelEffect AEffect, Integer ADepth, TcxLabelOrientation AOrientation,
                      const TSize& ADepthDelta, Integer AStyleOffset, TPoint& P, TSize& AStep) {
  AStep = cxLabelHasEffect(AEffect, ADepth) ? ADepthDelta : TSize{0, 0};
  // The shift is made even without an effect, when the depth is (0, 0) and only the style offset
  // counts.
  if (IsRightOrientation(AOrientation)) {
    P.X += ADepthDelta.cx + AStyleOffset;
    AStep.cx = -AStep.cx;
  }
  if (IsBottomOrientation(AOrientation)) {
    P.Y += ADepthDelta.cy + AStyleOffset;
    AStep.cy = -AStep.cy;
  }
  // Comes after the sign changes, so the direction survives when the length is cut to one pixel.
  // Depth 5 toward the right bottom gives (-1, -1) and five copies here, but (-5, -5) and one copy
  // for cool.
  if (AEffect == cxleFun || AEffect == cxleExtrude) AStep = TSize{Sign(AStep.cx), Sign(AStep.cy)};
}

Integer cxLabelCopyCount(Integer ADepth, const TSize& AStep) {
  // The vertical step counts only when there is no horizontal one, as with cxoTop and cxoBottom;
  // diagonals step equally on both axes.
  const Integer D = AStep.cx != 0 ? std::abs(AStep.cx) : std::abs(AStep.cy);
  return D == 0 ? 0 : ADepth / D;
}

// ACount must be at least 1. A channel going from 200 to 100 in four copies is 175 for copy 1 and
// exactly 100 for copy 4.
TColor cxLabelFunColor(TColor ABackgroundRGB, TColor AShadowedRGB, Integer AIndex, Integer ACount) {
  auto Channel = [&](int AShift) {
    const double B = double((ABackgroundRGB >> AShift) & 0xFF), S = double((AShadowedRGB >> AShift) & 0xFF);
    return Cardinal(Integer(std::trunc(B + AIndex * (S - B) / ACount)) & 0xFF) << AShift;
  };
  return TColor(Channel(0) | Channel(8) | Channel(16));
}

TRect cxLabelTextRect(const TRect& R, Integer AHorz, Integer AVert, bool AKeepBounds,
                      const TcxLabelMeasure& AMeasure) {
  TRect Result = R;
  // Leaves before AMeasure is called, so keeping the bounds costs no measuring.
  if (AKeepBounds) return Result;
  const Integer W = AMeasure(Result, false).cx;
  switch (AHorz) {
    case cxlhRight:
      Result.Left = std::max(Result.Right - W, Result.Left);
      break;
    case cxlhCenter:
      Result = cxRectCenterHorizontally(Result, W);
      break;
    default:
      Result.Right = std::min(Result.Left + W, Result.Right);
  }
  // Measured only after the width is settled, since wrapped text gets higher as its rectangle gets
  // narrower.
  const Integer H = AMeasure(Result, true).cy;
  switch (AVert) {
    case cxlvBottom:
      Result.Top = std::max(Result.Bottom - H, Result.Top);
      break;
    case cxlvCenter:
      Result = cxRectCenterVertically(Result, H);
      break;
    default:
      Result.Bottom = std::min(Result.Top + H, Result.Bottom);
  }
  return Result;
}

TRect cxLabelLineRect(TRect& ATextRect, const TRect& R, TcxLabelLineAlignment AAlignment, bool AVisible,
                      Integer AHeight, TdxOrientation AOrientation, Integer AHorz, Integer AVert) {
  // The text rectangle is left as it was, so a hidden line takes no room.
  if (!AVisible) return TRect{};
  TRect L = R;
  if (AOrientation == orHorizontal) {
    switch (AAlignment) {
      case cxllaTop:
        L.Bottom = L.Top + AHeight;
        break;
      case cxllaBottom:
        L.Top = L.Bottom - AHeight;
        break;
      default:
        L = cxRectCenterVertically(L, AHeight);
        // With text ending at 50 the line starts at 53. Centred text matches neither branch, and
        // the line keeps the full width of R.
        if (AHorz == cxlhLeft)
          L.Left = ATextRect.Right + cxLabelLineTextGap;
        else if (AHorz == cxlhRight)
          L.Right = ATextRect.Left - cxLabelLineTextGap;
    }
  } else {
    switch (AAlignment) {
      case cxllaTop:
        L.Right = L.Left + AHeight;
        break;
      case cxllaBottom:
        L.Left = L.Right - AHeight;
        break;
      default:
        L = cxRectCenterHorizontally(L, AHeight);
        if (AVert == cxlvTop)
          L.Top = ATextRect.Bottom - cxLabelLineTextGap;
        else if (AVert == cxlvBottom)
          L.Bottom = ATextRect.Top + cxLabelLineTextGap;
    }
  }
  const bool Overlaps = std::max(L.Left, ATextRect.Left) < std::min(L.Right, ATextRect.Right) &&
                        std::max(L.Top, ATextRect.Top) < std::min(L.Bottom, ATextRect.Bottom);
  if (Overlaps && AAlignment != cxllaCenter) {
    const Integer D = AAlignment == cxllaTop ? AHeight : -AHeight;
    ATextRect = AOrientation == orHorizontal ? cxRectOffset(ATextRect, 0, D) : cxRectOffset(ATextRect, D, 0);
  }
  return L;
}
