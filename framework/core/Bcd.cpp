// Binary-coded decimals: text, comparison and the way to and from doubles.
// The arithmetic runs on a digit string with the position of the point.
#include "Bcd.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr Integer MaxDigits = MaxFMTBcdFractionSize;
constexpr Integer MaxPlaces = 63;  // six bits

// Digits '0'..'9', the first Point of them before the decimal point.
struct TDecimalDigits {
  bool Negative = false;
  std::string Digits;
  // 12.50 is Digits "1250" with Point 2. Point stays between 0 and the length of Digits, except in
  // TryStrToBcd between applying the exponent and padding.
  Integer Point = 0;

  bool IsZero() const { return Digits.find_first_not_of('0') == std::string::npos; }
  Integer Places() const { return Integer(Digits.size()) - Point; }

  // No leading zeros before the point, no trailing zeros after it.
  void Normalize() {
    // Digits "0012050" with Point 5 becomes "1205" with Point 3. Zeros right after the point stay
    // (0.05 is "05", Point 0), and zero ends as an empty string.
    size_t Lead = 0;
    while (Integer(Lead) < Point && Digits[Lead] == '0') ++Lead;
    Digits.erase(0, Lead);
    Point -= Integer(Lead);
    while (Integer(Digits.size()) > Point && Digits.back() == '0') Digits.pop_back();
  }

  // Keeps APlaces digits after the point (a negative count rounds to tens,
  // hundreds...), halves away from zero.
  void RoundPlaces(Integer APlaces) {
    // Index of the first digit to drop: 12.345 to 2 places has Cut 4, and the '5' there makes it
    // 12.35.
    const Integer Cut = Point + APlaces;
    if (Cut >= Integer(Digits.size())) return;
    // The rounding unit is too large for the digits to count, as with 99 to thousands: the value
    // becomes zero but keeps Point digits.
    if (Cut < 0) {
      Digits.assign(size_t(Point), '0');
      return;
    }
    const bool Up = Digits[size_t(Cut)] >= '5';
    Digits.resize(size_t(Cut));
    if (Up) {
      Integer I = Cut - 1;
      for (; I >= 0 && Digits[size_t(I)] == '9'; --I) Digits[size_t(I)] = '0';
      if (I >= 0) {
        ++Digits[size_t(I)];
      } else {
        // The carry ran past the first digit, or no digit was kept: 9.96 to one place gives "100"
        // with Point 2, and 0.7 to none gives "1" with Point 1.
        Digits.insert(Digits.begin(), '1');
        ++Point;
      }
    }
    // A cut before the point leaves too few digits: 1250 to hundreds is "13" here and has to
    // become "1300".
    if (Integer(Digits.size()) < Point) Digits.append(size_t(Point - Integer(Digits.size())), '0');
  }

  // Keeps APrecision significant digits.
  void RoundSignificant(Integer APrecision) {
    Normalize();
    if (IsZero()) return;
    Integer Magnitude = Point;  // position of the first significant digit
    // Below 1 the zeros after the point are not significant: 0.00456 has Magnitude -2, so 2 digits
    // mean 4 places and give 0.0046.
    if (Point == 0) Magnitude = -Integer(Digits.find_first_not_of('0'));
    RoundPlaces(APrecision - Magnitude);
  }
};

TDecimalDigits Decode(const TBcd& Bcd) {
  TDecimalDigits D;
  const Integer Precision = std::clamp<Integer>(Bcd.Precision, 0, MaxDigits);
  // Capped at the digit count, so that Point cannot become negative.
  const Integer Places = std::min<Integer>(Bcd.SignSpecialPlaces & 0x3F, Precision);
  for (Integer I = 0; I < Precision; ++I) {
    const Byte Pair = Bcd.Fraction[I / 2];
    const Integer Nibble = I % 2 == 0 ? Pair >> 4 : Pair & 0x0F;
    D.Digits += char('0' + std::min<Integer>(Nibble, 9));
  }
  D.Point = Precision - Places;
  D.Negative = (Bcd.SignSpecialPlaces & 0x80) != 0;
  return D;
}

// D fits: at most 64 digits, at most 63 of them after the point.
TBcd Encode(TDecimalDigits D) {
  size_t Lead = 0;
  while (Integer(Lead) < D.Point && D.Digits[Lead] == '0') ++Lead;
  D.Digits.erase(0, Lead);
  D.Point -= Integer(Lead);
  // An integer zero has lost all its digits by now and is stored as one 0. Zeros after the point
  // are kept, so "1.50" keeps 2 places.
  if (D.Digits.empty()) {
    D.Digits = "0";
    D.Point = 1;
  }
  TBcd B;
  B.Precision = Byte(D.Digits.size());
  for (size_t I = 0; I < D.Digits.size(); ++I) {
    const Byte Digit = Byte(D.Digits[I] - '0');
    B.Fraction[I / 2] |= I % 2 == 0 ? Byte(Digit << 4) : Digit;
  }
  B.SignSpecialPlaces = Byte(D.Places());
  if (D.Negative && !D.IsZero()) B.SignSpecialPlaces |= 0x80;
  return B;
}

String ToText(const TDecimalDigits& D, const TFormatSettings& Settings) {
  String S;
  // No minus for a value rounded to zero: -0.004 with 2 fixed places is "0.00".
  if (D.Negative && !D.IsZero()) S += u'-';
  if (D.Point == 0) S += u'0';
  for (Integer I = 0; I < D.Point; ++I) S += Char(D.Digits[size_t(I)]);
  if (D.Places() > 0) {
    S += Settings.DecimalSeparator;
    for (size_t I = size_t(D.Point); I < D.Digits.size(); ++I) S += Char(D.Digits[I]);
  }
  return S;
}

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
}  // namespace

bool TryStrToBcd(const String& S, TBcd& Bcd, const TFormatSettings& Settings) {
  const String T = Trim(S);
  size_t I = 0;
  TDecimalDigits D;
  if (I < T.size() && (T[I] == u'+' || T[I] == u'-')) D.Negative = T[I++] == u'-';
  bool Point = false;
  for (; I < T.size(); ++I) {
    if (IsDigit(T[I])) {
      D.Digits += char(T[I]);
      if (!Point) ++D.Point;
    } else if (T[I] == Settings.DecimalSeparator && !Point) {
      Point = true;
    } else {
      break;
    }
  }
  if (D.Digits.empty()) return false;
  if (I < T.size() && (T[I] == u'e' || T[I] == u'E')) {
    ++I;
    bool NegativeExponent = false;
    if (I < T.size() && (T[I] == u'+' || T[I] == u'-')) NegativeExponent = T[I++] == u'-';
    Integer Exponent = 0;
    const size_t First = I;
    // Exponents beyond any representable value are clamped; the checks below decide.
    for (; I < T.size() && IsDigit(T[I]); ++I) Exponent = std::min<Integer>(Exponent * 10 + (T[I] - u'0'), 100000);
    if (I == First) return false;
    // Point may now lie outside the digits: "12e3" has Point 5, "5e-3" has Point -2.
    D.Point += NegativeExponent ? -Exponent : Exponent;
  }
  if (I != T.size()) return false;

  // Bring the point inside the digit string, then drop leading zeros.
  if (D.Point > Integer(D.Digits.size()) + MaxDigits) {
    // More than MaxDigits zeros would have to be added, which only a zero such as "0e1000"
    // survives.
    if (!D.IsZero()) return false;
    D.Point = Integer(D.Digits.size());
  }
  if (D.Point > Integer(D.Digits.size())) D.Digits.append(size_t(D.Point - Integer(D.Digits.size())), '0');
  // Less than half of the last place that can be stored, so the text is read as zero; 1e-70 ends
  // here.
  if (D.Point < -(MaxDigits + 1)) {
    D.Digits = "0";
    D.Point = 1;
  } else if (D.Point < 0) {
    D.Digits.insert(0, size_t(-D.Point), '0');
    D.Point = 0;
  }
  size_t Lead = 0;
  while (Integer(Lead) < D.Point && D.Digits[Lead] == '0') ++Lead;
  D.Digits.erase(0, Lead);
  D.Point -= Integer(Lead);
  // Too many digits before the point are a failure, too many after it are rounded away: 60 before
  // leave room for 4 after.
  if (D.Point > MaxDigits) return false;
  D.RoundPlaces(std::min(MaxPlaces, MaxDigits - D.Point));
  // 64 nines followed by a 5 after the point carry into a 65th digit.
  if (D.Point > MaxDigits) return false;
  // A carry into a new leading digit leaves zeros after the point to give up.
  while (Integer(D.Digits.size()) > MaxDigits) D.Digits.pop_back();
  // Written only on success; a failed call leaves the caller's value alone.
  Bcd = Encode(D);
  return true;
}

bool TryStrToBcd(const String& S, TBcd& Bcd) { return TryStrToBcd(S, Bcd, FormatSettings); }

TBcd StrToBcd(const String& S) {
  TBcd B;
  if (!TryStrToBcd(S, B)) throw EConvertError(SInvalidFloat, {S});
  return B;
}

String BcdToStr(const TBcd& Bcd, const TFormatSettings& Settings) {
  TDecimalDigits D = Decode(Bcd);
  D.Normalize();
  return ToText(D, Settings);
}

String BcdToStr(const TBcd& Bcd) { return BcdToStr(Bcd, FormatSettings); }

String BcdToStrF(const TBcd& Bcd, TFloatFormat Format, Integer Precision, Integer Digits,
                 const TFormatSettings& Settings) {
  TDecimalDigits D = Decode(Bcd);
  switch (Format) {
    case ffGeneral:
      if (Precision > 0) D.RoundSignificant(Precision);
      D.Normalize();
      return ToText(D, Settings);
    case ffFixed: {
      D.Normalize();
      Digits = std::clamp<Integer>(Digits, 0, MaxDigits);
      D.RoundPlaces(Digits);
      // RoundPlaces does not add places, so 1.5 with 3 digits is filled up to "1.500" here.
      if (D.Places() < Digits) D.Digits.append(size_t(Digits - D.Places()), '0');
      return ToText(D, Settings);
    }
    default:
      // The other formats go through a double and so keep only its precision, about 15 to 17
      // digits.
      return FloatToStrF(BcdToDouble(Bcd), Format, Precision, Digits, Settings);
  }
}

String BcdToStrF(const TBcd& Bcd, TFloatFormat Format, Integer Precision, Integer Digits) {
  return BcdToStrF(Bcd, Format, Precision, Digits, FormatSettings);
}

Integer BcdCompare(const TBcd& A, const TBcd& B) {
  TDecimalDigits X = Decode(A), Y = Decode(B);
  // Without this 1.50 and 1.5 would differ, and a leading zero would upset the comparison of
  // Point.
  X.Normalize();
  Y.Normalize();
  const Integer SignX = X.IsZero() ? 0 : X.Negative ? -1 : 1;
  const Integer SignY = Y.IsZero() ? 0 : Y.Negative ? -1 : 1;
  if (SignX != SignY) return SignX < SignY ? -1 : 1;
  if (SignX == 0) return 0;
  Integer Magnitude = 0;
  if (X.Point != Y.Point) {
    Magnitude = X.Point < Y.Point ? -1 : 1;
  } else {
    // Same count of digits before the point: the digit strings order the values.
    const int C = X.Digits.compare(Y.Digits);
    Magnitude = C < 0 ? -1 : C > 0 ? 1 : 0;
  }
  // Among negatives the larger magnitude is the smaller value.
  return SignX * Magnitude;
}

Word BcdPrecision(const TBcd& Bcd) { return Word(std::clamp<Integer>(Bcd.Precision, 0, MaxDigits)); }
Word BcdScale(const TBcd& Bcd) { return Word(std::min<Integer>(Bcd.SignSpecialPlaces & 0x3F, BcdPrecision(Bcd))); }
bool BcdIsNegative(const TBcd& Bcd) { return (Bcd.SignSpecialPlaces & 0x80) != 0 && !Decode(Bcd).IsZero(); }

TBcd DoubleToBcd(double Value) {
  const TFormatSettings Invariant = TFormatSettings::Invariant();
  // The text fixes the digits: the result has those FloatToStr writes, not the double's full
  // binary expansion. The same settings write and read it, whatever the user's separator.
  const String Text = FloatToStr(Value, Invariant);
  TBcd B;
  if (!std::isfinite(Value) || !TryStrToBcd(Text, B, Invariant)) throw EConvertError(SInvalidFloat, {Text});
  return B;
}

double BcdToDouble(const TBcd& Bcd) {
  const TFormatSettings Invariant = TFormatSettings::Invariant();
  double V = 0;
  // 64 digits before the point stay below the largest double, so this succeeds.
  TryStrToFloat(BcdToStr(Bcd, Invariant), V, Invariant);
  return V;
}

TBcd IntegerToBcd(Int64 Value) {
  TBcd B;
  // An Int64 has at most 19 digits, so this cannot fail and the result is not checked.
  TryStrToBcd(IntToStr(Value), B, TFormatSettings::Invariant());
  return B;
}
