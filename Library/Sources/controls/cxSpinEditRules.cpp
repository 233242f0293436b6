/*
 * Works out what a spin button press does to a value and where the buttons lie, as free functions
 * that keep no state between calls. A press goes through cxSpinEditGetNewValueInt or its float
 * twin, which pull a value outside the range back to a bound and otherwise pass the step to the
 * matching increment function, where the bounds-checking kind decides what happens past a bound.
 * cxSpinEditIntBound and cxSpinEditFloatBound supply limits even for an undefined bound. The
 * layout function cuts buttons off a shrinking rectangle, so the order of its cuts is the order on
 * screen.
 */
#include "cxSpinEditRules.h"

#include "SysUtils.h"
#include "cxClasses.h"
#include "dxCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using Int128 = __int128;

bool IsForward(TcxSpinEditButton AButton) { return AButton == sebForward || AButton == sebFastForward; }

// How far a value may move towards bound B (the type's limit on that side
// T) without leaving the type: B - AValue unless that subtraction would
// overflow, then T.
Double FloatLimit(Double B, Double T, Double AValue) {
  // With equal signs the difference is no larger than the bigger operand, so it cannot overflow.
  if ((B > 0 && AValue > 0) || (B < 0 && AValue < 0)) return B - AValue;
  // D tells whether B - AValue would pass T. With B = T = the largest double and AValue = -5, D is
  // -5, so T is returned; with B = 10 and AValue = -5, D is huge and positive, and the plain
  // difference 15 is returned.
  Double D = (T - B) + AValue;
  if ((D < 0 && AValue < 0) || (D > 0 && AValue > 0)) return T;
  return B - AValue;
}

// Cuts a strip off the right edge and shrinks R to what remains, so successive calls place buttons
// from right to left: width 16 from 0..100 returns 84..100 and leaves 0..84. The bottom correction
// shortens only the returned button.
TRect TakeRight(TRect& R, Integer AWidth, Integer ABottomCorrection) {
  TRect Result{R.Right - AWidth, R.Top, R.Right, R.Bottom - ABottomCorrection};
  R.Right -= AWidth;
  return Result;
}

TRect TakeLeft(TRect& R, Integer AWidth, Integer ABottomCorrection) {
  TRect Result{R.Left, R.Top, R.Left + AWidth, R.Bottom - ABottomCorrection};
  R.Left += AWidth;
  return Result;
}
}  // namespace

Double cxSpinEditGetIncrement(Integer AButton, Double AIncrement, Double ALargeIncrement) {
  switch (AButton) {
    case sebBackward: return -AIncrement;
    case sebForward: return AIncrement;
    case sebFastBackward: return -ALargeIncrement;
    case sebFastForward: return ALargeIncrement;
    default: throw EdxException(u"TcxCustomSpinEditProperties.GetIncrement fails");
  }
}

Int64 cxSpinEditDoubleToInt64(Double AValue) {
  // NaN fails both range checks below and would reach the cast, which is undefined for it.
  if (std::isnan(AValue)) return 0;
  Double R = std::nearbyint(AValue);
  // 2^63 is the first double beyond the type; -2^63 is its minimum exactly.
  if (R >= 9223372036854775808.0) return std::numeric_limits<Int64>::max();
  if (R <= -9223372036854775808.0) return std::numeric_limits<Int64>::min();
  return Int64(R);
}

bool cxSpinEditIncrementInt(Int64& AValue, Int64 ADelta, Int64 AMin, Int64 AMax, TcxSpinEditBoundsCheckingKind AKind) {
  // Formed in 128 bits: no sum or difference of two 64-bit values overflows.
  const Int128 Upper = Int128(AMax) - AValue, Lower = Int128(AMin) - AValue;
  // Lower and Upper are the room left on each side. For 8 in 0..10 they are -8 and 2, so a step of
  // 2 still adds.
  if (ADelta >= Lower && ADelta <= Upper) {
    AValue = Int64(Int128(AValue) + ADelta);
    return true;
  }
  const bool PastUpper = ADelta > Upper;
  switch (AKind) {
    case bckNone: return false;
    case bckExtendToBound: AValue = PastUpper ? AMax : AMin; return true;
    case bckCircular: break;
  }
  // The number of values in the range, both bounds included: 11 for 0..10.
  const Int128 N = Int128(AMax) - AMin + 1;
  if (N <= 0) return false;  // no range to wrap in
  // The step first uses up the room to the bound, then one unit to cross to the opposite bound,
  // and the rest goes on from there. 8 + 5 in 0..10 gives 0 + 5 - 1 - 2 = 2, by way of 9, 10, 0,
  // 1, 2.
  Int128 R = PastUpper ? Int128(AMin) + ADelta - 1 - Upper : Int128(AMax) + ADelta + 1 - Lower;
  // A step longer than the range wraps as many times as it needs.
  if (R < AMin || R > AMax) {
    // The remainder takes the sign of its dividend, hence the correction. 2 - 30 in 0..10 gives R
    // = -17, remainder -6, and then 5.
    Int128 M = (R - AMin) % N;
    if (M < 0) M += N;
    R = AMin + M;
  }
  AValue = Int64(R);
  return true;
}

bool cxSpinEditIncrementFloat(Double& AValue, Double ADelta, Double AMin, Double AMax,
                              TcxSpinEditBoundsCheckingKind AKind) {
  // A NaN fails the window test below, and without this check bckExtendToBound would turn it into
  // AMin.
  if (std::isnan(AValue) || std::isnan(ADelta)) return false;
  constexpr Double TypeMax = std::numeric_limits<Double>::max();
  const Double Upper = FloatLimit(AMax, TypeMax, AValue), Lower = FloatLimit(AMin, -TypeMax, AValue);
  if (ADelta >= Lower && ADelta <= Upper) {
    AValue += ADelta;
    return true;
  }
  const bool PastUpper = ADelta > Upper;
  switch (AKind) {
    case bckNone: return false;
    case bckExtendToBound: AValue = PastUpper ? AMax : AMin; return true;
    case bckCircular: break;
  }
  // The same crossing as for integers, costing one whole unit. In 0..10, 9 + 3 gives 1, while 9.5
  // + 1 gives -0.5 and ends on 0.
  Double R = PastUpper ? AMin + ADelta - 1 - Upper : AMax + ADelta + 1 - Lower;
  // A fractional or long step lands outside: it stays on the bound it
  // wrapped to.
  if (!(R >= AMin && R <= AMax)) R = PastUpper ? AMin : AMax;
  AValue = R;
  return true;
}

// AButton matters only while the value is out of range, where ADelta is ignored: 15 in 0..10 goes
// back to 10 whatever the step. Inside the range the sign of ADelta gives the direction, so the
// two must agree.
bool cxSpinEditGetNewValueInt(Int64& AValue, TcxSpinEditButton AButton, Int64 ADelta, Int64 AMin, Int64 AMax,
                              TcxSpinEditBoundsCheckingKind AKind) {
  if (AValue < AMin) {
    if (IsForward(AButton)) AValue = AMin;
    else if (AKind == bckCircular) AValue = AMax;
    else return false;
    return true;
  }
  if (AValue > AMax) {
    if (!IsForward(AButton)) AValue = AMax;
    else if (AKind == bckCircular) AValue = AMin;
    else return false;
    return true;
  }
  return cxSpinEditIncrementInt(AValue, ADelta, AMin, AMax, AKind);
}

// A NaN value fails both range tests and is refused by cxSpinEditIncrementFloat.
bool cxSpinEditGetNewValueFloat(Double& AValue, TcxSpinEditButton AButton, Double ADelta, Double AMin, Double AMax,
                                TcxSpinEditBoundsCheckingKind AKind) {
  if (AValue < AMin) {
    if (IsForward(AButton)) AValue = AMin;
    else if (AKind == bckCircular) AValue = AMax;
    else return false;
    return true;
  }
  if (AValue > AMax) {
    if (!IsForward(AButton)) AValue = AMax;
    else if (AKind == bckCircular) AValue = AMin;
    else return false;
    return true;
  }
  return cxSpinEditIncrementFloat(AValue, ADelta, AMin, AMax, AKind);
}

Int64 cxSpinEditIntBound(bool ADefined, Double ABound, bool AMin) {
  if (ADefined) return cxSpinEditDoubleToInt64(ABound);
  return AMin ? std::numeric_limits<Int64>::min() : std::numeric_limits<Int64>::max();
}

Double cxSpinEditFloatBound(bool ADefined, Double ABound, bool AMin) {
  constexpr Double TypeMax = std::numeric_limits<Double>::max();
  // A NaN bound counts as undefined, since later comparisons with it would all fail; an infinite
  // one becomes the largest finite double.
  if (ADefined && !std::isnan(ABound)) return std::clamp(ABound, -TypeMax, TypeMax);
  return AMin ? -TypeMax : TypeMax;
}

bool cxSpinEditTryTextToValue(const String& AText, TcxSpinEditValueType AValueType, const TFormatSettings& ASettings,
                              Int64& AIntValue, Double& AFloatValue) {
  AIntValue = 0;
  AFloatValue = 0;
  if (AValueType == vtInt) {
    if (!TryStrToInt64(AText, AIntValue)) return false;
    AFloatValue = Double(AIntValue);
    return true;
  }
  Double V = 0;
  // Parsing into a local keeps both outputs at zero when the text is refused or gives an infinity.
  if (!TryStrToFloat(AText, V, ASettings) || !std::isfinite(V)) return false;
  AFloatValue = V;
  AIntValue = cxSpinEditDoubleToInt64(V);
  return true;
}

Char cxSpinEditTypedChar(Char AKey, Char ADecimalSeparator) {
  return AKey == u'.' || AKey == u',' ? ADecimalSeparator : AKey;
}

bool cxSpinEditIsValidChar(Char AChar, const TcxSpinEditCharRules& ARules) {
  // Without editing only control characters pass, and of those not Backspace (8), which would
  // delete text.
  if (!ARules.CanEdit) return AChar < 32 && AChar != 8;
  if (ARules.HasGetValueHandler) return true;
  if (dxCharIsNumeric(AChar) || AChar == u'+' || AChar == u'-') return true;
  if (AChar == u'e' || AChar == u'E') return true;
  if (ARules.ValueType == vtFloat && AChar == ARules.DecimalSeparator) return true;
  if (AChar < 32) return true;
  return ARules.ValidChars.find(AChar) != String::npos;
}

String cxSpinEditExtractDisplayFormat(const String& AText, const String& ADisplayFormat,
                                      const String& ACurrencyString, Char ADecimalSeparator) {
  const String Format = AnsiUpperCase(ADisplayFormat);
  const Char Separator = AnsiUpperCase(String(1, ADecimalSeparator))[0];
  String Result;
  size_t I = 0;
  while (I < AText.size()) {
    // The currency string is matched case-sensitively and before single characters are judged, so
    // its letters go as a unit.
    if (!ACurrencyString.empty() && AText.compare(I, ACurrencyString.size(), ACurrencyString) == 0) {
      I += ACurrencyString.size();
      continue;
    }
    const Char C = AText[I++];
    const Char U = AnsiUpperCase(String(1, C))[0];
    const bool Kept = dxCharIsNumeric(C) || U == u'E' || U == u'+' || U == u'-' || U == Separator;
    // A character foreign to the format stays. With format "#,0.00" and separator ".", "1,234.50x"
    // becomes "1234.50x".
    if (Kept || Format.find(U) == String::npos) Result += C;
  }
  return Result;
}

TcxSpinEditLayout cxSpinEditCalculateLayout(const TcxSpinEditLayoutInput& A) {
  TcxSpinEditLayout L;
  const Integer W0 = A.DefaultButtonWidth;
  // R is the area still free; each button placed below reduces it.
  TRect R = A.ButtonsRect;
  const Integer H = R.Bottom - R.Top;
  L.ArrowSize = GetArrowSize(TSize{W0 + 2, H / 2 + 2}, adUp).cy;
  auto Adjust = [&](Integer& AValue) {
    if (A.AdjustToTouchableSize) A.AdjustToTouchableSize(AValue);
  };
  Integer Ws, Wf = 0;
  if (A.Skin) {
    const Integer E = A.SkinEditButtonHeight;
    Ws = E / 2 + L.ArrowSize;
    Wf = (E % 2) + (3 * Ws) / 2;
  } else {
    if (A.NativeStyle) Ws = (A.NativeTextExtent - 1 + 1) / 2;
    else Ws = 4 * L.ArrowSize - 3;
    Adjust(Ws);
    // The fast width is taken from the already enlarged Ws. MulDiv rounds to nearest, so 13 gives
    // 20 + 1 = 21.
    Wf = MulDiv(Ws, 3, 2) + Ws % 2;
    Adjust(Wf);
  }
  L.ButtonWidth = Ws;
  L.FastButtonWidth = Wf;
  L.ButtonCount = A.ShowFastButtons ? 4 : 2;
  // D is a one pixel gap between the two native spin buttons, where cxSpinEditDelimiterLine draws;
  // B shortens side-by-side buttons by a pixel.
  const Integer D = A.NativeStyle && !A.CustomDrawn ? 1 : 0;
  const Integer B = D == 1 && A.IsWinVistaOrLater ? 1 : 0;

  if (A.ShowFastButtons) L.Buttons[sebFastForward] = TakeRight(R, Wf, B);
  if (A.Position == sbpVert) {
    // The gap is taken off before halving: a height of 21 with D = 1 gives rows 0..10 and 11..21,
    // with row 10 left free.
    const Integer Hv = H - D;
    L.Buttons[sebForward] = {R.Right - W0, R.Top, R.Right, R.Top + Hv / 2};
    L.Buttons[sebBackward] = {R.Right - W0, L.Buttons[sebForward].Bottom + D, R.Right, R.Bottom};
    R.Right -= W0;
  } else {
    L.Buttons[sebForward] = TakeRight(R, Ws, B);
    R.Right -= D;
  }
  if (A.Position == sbpHorzRight) L.Buttons[sebBackward] = TakeRight(R, Ws, B);
  if (A.ShowFastButtons) {
    // The fast button takes the outer left edge, so it must be cut before the backward button
    // below.
    if (A.Position == sbpHorzLeftRight) L.Buttons[sebFastBackward] = TakeLeft(R, Wf, B);
    else L.Buttons[sebFastBackward] = TakeRight(R, Wf, B);
  }
  if (A.Position == sbpHorzLeftRight) L.Buttons[sebBackward] = TakeLeft(R, Ws, B);

  if (A.NativeStyle) {
    const bool Vert = A.Position == sbpVert;
    L.NativeParts[sebBackward] = Vert ? SPNP_DOWN : SPNP_DOWNHORZ;
    L.NativeParts[sebForward] = Vert ? SPNP_UP : SPNP_UPHORZ;
    L.NativeParts[sebFastBackward] = SPNP_DOWNHORZ;
    L.NativeParts[sebFastForward] = SPNP_UPHORZ;
  }
  return L;
}

void cxSpinEditDelimiterLine(TcxSpinEditButtonsPosition APosition, const TRect& ADownButton, const TRect& AUpButton,
                             TPoint& AFrom, TPoint& ATo) {
  AFrom = ATo = TPoint{};
  switch (APosition) {
    case sbpHorzLeftRight: break;
    case sbpHorzRight:
      AFrom = {ADownButton.Right, ADownButton.Top};
      ATo = {ADownButton.Right, ADownButton.Bottom - 1};
      break;
    case sbpVert:
      AFrom = {AUpButton.Left, AUpButton.Bottom};
      ATo = {AUpButton.Right - 1, AUpButton.Bottom};
      break;
  }
}

TcxArrowDirection cxSpinEditArrowDirection(bool AVertical, Integer AButton) {
  // Fast buttons sit side by side even in the vertical layout, so they keep left and right arrows
  // there.
  static constexpr TcxArrowDirection Map[2][4] = {{adLeft, adRight, adLeft, adRight}, {adDown, adUp, adLeft, adRight}};
  return Map[AVertical ? 1 : 0][AButton & 3];
}

TcxSpinEditFlatBorderSides cxSpinEditFlatBorderSides(Integer AKind) {
  switch (AKind) {
    case 0: return {true, true, false, true};
    case 2:
    case 4: return {false, true, true, true};
    case 5: return {false, false, true, true};
    case 7: return {true, false, true, true};
    default: return {true, true, true, true};
  }
}

Integer cxSpinEditFlatButtonKind(TcxSpinEditButtonsPosition APosition, bool AShowFastButtons, Integer AButton) {
  // Indexed by fast buttons shown, position and button, so the tables depend on the order of the
  // enum values. Vertical without fast buttons gives 7 for backward and 6 for forward.
  static constexpr Integer AButtonPositionA[2][3][2] = {{{1, 3}, {3, 2}, {7, 6}}, {{1, 3}, {2, 2}, {5, 4}}};
  static constexpr Integer AFastButtonPositionA[3][2] = {{0, 2}, {3, 2}, {3, 2}};
  if (AButton >= sebFastBackward) return AFastButtonPositionA[APosition][(AButton - sebFastBackward) & 1];
  return AButtonPositionA[AShowFastButtons ? 1 : 0][APosition][AButton & 1];
}

Integer cxSpinEditUltraFlatButtonKind(TcxSpinEditButtonsPosition APosition, bool AShowFastButtons,
                                      Integer AButtonCount, Integer AButton) {
  const bool Vert = APosition == sbpVert;
  switch (AButton) {
    case sebBackward:
      if (Vert) return AShowFastButtons ? 4 : 6;
      return AButtonCount == 2 && APosition == sbpHorzLeftRight ? 0 : 1;
    case sebForward:
      if (Vert) return AShowFastButtons ? 3 : 5;
      return AShowFastButtons ? 1 : 2;
    case sebFastBackward: return APosition == sbpHorzLeftRight ? 0 : 1;
    default: return 2;
  }
}
