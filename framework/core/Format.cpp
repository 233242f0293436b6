// Format, float-to-text and text-to-number conversions.
#include "SysUtils.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a double: Value = 0.D1D2D3... * 10^Exponent.
struct TDecimal {
  // Stays false for zero, including negative zero, and for NaN.
  bool Negative = false;
  bool Special = false;  // NaN or infinity: Digits holds the text
  std::string Digits;    // no leading zeros; empty for zero
  // Place of the decimal point relative to Digits: 123.45 is "12345" with 3, and 0.05 is "5" with
  // -1.
  int Exponent = 0;
};

// Splits V into at most Precision significant digits, held to 1 to 17. to_chars does the rounding
// and the text is then taken apart: 1234.5 at 15 digits prints as 1.23450000000000e+03, which
// leaves "12345" and Exponent 4.
TDecimal ToDecimal(double V, int Precision) {
  TDecimal D;
  if (std::isnan(V)) {
    D.Special = true;
    D.Digits = "NAN";
    return D;
  }
  if (std::isinf(V)) {
    D.Special = true;
    D.Negative = V < 0;
    D.Digits = "INF";
    return D;
  }
  D.Negative = std::signbit(V) && V != 0;
  if (V == 0) return D;
  if (Precision < 1) Precision = 1;
  if (Precision > 17) Precision = 17;
  char Buf[64];
  // Scientific form has one digit before the point, so Precision - 1 after it gives Precision in
  // total. A carry, as from 9.99 to 1.0e+01, is already in the printed exponent.
  auto Res = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(V), std::chars_format::scientific, Precision - 1);
  std::string S(Buf, Res.ptr);
  size_t E = S.find('e');
  for (size_t I = 0; I < E; ++I)
    if (S[I] >= '0' && S[I] <= '9') D.Digits += S[I];
  // One more than the printed exponent, because TDecimal puts the point before the first digit,
  // not after it.
  D.Exponent = std::atoi(S.c_str() + E + 1) + 1;
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  return D;
}

// Rounds to Decimals digits after the point, half away from zero.
void RoundDecimals(TDecimal& D, int Decimals) {
  if (D.Special || D.Digits.empty()) return;
  // Number of leading digits to keep, and so also the index of the first digit dropped.
  int Keep = D.Exponent + Decimals;
  if (Keep >= int(D.Digits.size())) return;
  // The first digit lies at least one place beyond the rounding digit, so the value is under half
  // a unit and becomes zero: 0.004 to one decimal has Keep -1.
  if (Keep < 0) {
    D.Digits.clear();
    return;
  }
  // Decides on decimal digits, not on the binary value: 2.675 arrives as "2675" and becomes 2.68
  // at two decimals, though the double is slightly below 2.675.
  bool Up = D.Digits[size_t(Keep)] >= '5';
  D.Digits.resize(size_t(Keep));
  if (Up) {
    int I = Keep - 1;
    while (I >= 0 && D.Digits[size_t(I)] == '9') D.Digits[size_t(I--)] = '0';
    // The carry ran past the first digit. 9.99 to one decimal keeps "99", turns it into "00", then
    // gets a leading 1 and Exponent 2, which is 10. With Keep 0, 0.05 becomes 0.1 the same way.
    if (I < 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      D.Exponent++;
    } else {
      D.Digits[size_t(I)]++;
    }
  }
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
}

String Ascii(const std::string& S) { return String(S.begin(), S.end()); }

// These texts do not depend on the format settings, and NaN has no sign.
String SpecialText(const TDecimal& D) {
  if (D.Digits == "NAN") return u"NAN";
  return D.Negative ? u"-INF" : u"INF";
}

// Integer part with optional thousand separators, then Decimals digits.
String FixedText(const TDecimal& D, int Decimals, bool Thousands, const TFormatSettings& FS) {
  String Int, Frac;
  if (D.Exponent <= 0 || D.Digits.empty()) {
    Int = u"0";
  } else {
    for (int I = 0; I < D.Exponent; ++I) Int += I < int(D.Digits.size()) ? Char(D.Digits[size_t(I)]) : u'0';
  }
  for (int I = 0; I < Decimals; ++I) {
    // Negative while still in the zeros after the point: for 0.05 the first place has index -1 and
    // gives 0, the second has index 0 and gives 5.
    int Idx = D.Exponent + I;
    Frac += (Idx >= 0 && Idx < int(D.Digits.size())) ? Char(D.Digits[size_t(Idx)]) : u'0';
  }
  // A zero separator character turns grouping off.
  if (Thousands && FS.ThousandSeparator) {
    String G;
    int N = int(Int.size());
    for (int I = 0; I < N; ++I) {
      // Counts from the right: in "1234567" separators go before indexes 1 and 4, where 6 and 3
      // digits remain.
      if (I > 0 && (N - I) % 3 == 0) G += FS.ThousandSeparator;
      G += Int[size_t(I)];
    }
    Int = G;
  }
  String R = Int;
  if (Decimals > 0) R += FS.DecimalSeparator + Frac;
  return R;
}

// A minus is written for every negative exponent, a plus only on request. Exponent 5 with three
// digits and ForcePlus gives "+005".
String ExponentText(int Exp, int MinDigits, bool ForcePlus) {
  String R;
  if (Exp < 0) R += u'-';
  else if (ForcePlus) R += u'+';
  String N = Ascii(std::to_string(std::abs(Exp)));
  while (int(N.size()) < MinDigits) N = u"0" + N;
  return R + N;
}

// Num is the magnitude without a sign; the chosen pattern supplies the minus or the brackets. The
// default branches serve format 0 and unlisted values.
String CurrencyText(const String& Num, bool Neg, const TFormatSettings& FS) {
  const String& C = FS.CurrencyString;
  if (!Neg) {
    switch (FS.CurrencyFormat) {
      case 1: return Num + C;
      case 2: return C + u" " + Num;
      case 3: return Num + u" " + C;
      default: return C + Num;
    }
  }
  switch (FS.NegCurrFormat) {
    case 1: return u"-" + C + Num;
    case 2: return C + u"-" + Num;
    case 3: return C + Num + u"-";
    case 4: return u"(" + Num + C + u")";
    case 5: return u"-" + Num + C;
    case 6: return Num + u"-" + C;
    case 7: return Num + C + u"-";
    case 8: return u"-" + Num + u" " + C;
    case 9: return u"-" + C + u" " + Num;
    case 10: return Num + u" " + C + u"-";
    case 11: return C + u" " + Num + u"-";
    case 12: return C + u" -" + Num;
    case 13: return Num + u"- " + C;
    case 14: return u"(" + C + u" " + Num + u")";
    case 15: return u"(" + Num + u" " + C + u")";
    default: return u"(" + C + Num + u")";
  }
}

}  // namespace

String FloatToStrF(double Value, TFloatFormat Fmt, Integer Precision, Integer Digits,
                   const TFormatSettings& FS) {
  if (Precision < 1) Precision = 1;
  if (Precision > 18) Precision = 18;
  // At most 15 significant digits are taken, whatever the caller asks for. Precision itself may
  // still be up to 18 and decides below when the E form is used.
  TDecimal D = ToDecimal(Value, std::min<Integer>(Precision, 15));
  if (D.Special) return SpecialText(D);
  String Sign = D.Negative ? u"-" : u"";
  switch (Fmt) {
    case ffGeneral: {
      if (D.Digits.empty()) return u"0";
      // 0.0001 has Exponent -3 and stays plain, while 0.00001 has -4 and becomes "1E-5". At
      // Precision 15, 1E15 has Exponent 16 and also takes the E form.
      if (D.Exponent > Precision || D.Exponent < -3) {
        String M(1, Char(D.Digits[0]));
        if (D.Digits.size() > 1) M += FS.DecimalSeparator + Ascii(D.Digits.substr(1));
        return Sign + M + u"E" + ExponentText(D.Exponent - 1, Digits, false);
      }
      TDecimal T = D;
      // Just enough decimals for the stored digits: 1234.5 has 5 - 4 = 1, and 0.05 has 1 + 1 = 2.
      // Whole numbers would go negative, so 0 is the floor.
      int Decimals = std::max<int>(0, int(T.Digits.size()) - T.Exponent);
      return Sign + FixedText(T, Decimals, false, FS);
    }
    case ffExponent: {
      String M = D.Digits.empty() ? u"0" : String(1, Char(D.Digits[0]));
      M += FS.DecimalSeparator;
      // Pads the mantissa to Precision digits: 1234.5 at Precision 6 with three exponent digits
      // gives 1.23450E+003 when the point is the separator.
      for (int I = 1; I < Precision; ++I)
        M += I < int(D.Digits.size()) ? Char(D.Digits[size_t(I)]) : u'0';
      int E = D.Digits.empty() ? 0 : D.Exponent - 1;
      return Sign + M + u"E" + ExponentText(E, std::clamp<Integer>(Digits, 0, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // Too many integer digits for Precision: the general form writes an exponent instead. The
      // second call takes the ffGeneral branch, so it goes no deeper.
      if (D.Exponent > Precision) return FloatToStrF(Value, ffGeneral, Precision, 0, FS);
      // Has to precede the clamp, which would turn a negative Digits into 0 and lose the request
      // for the locale's count.
      if (Fmt == ffCurrency && Digits < 0) Digits = FS.CurrencyDecimals;
      Digits = std::clamp<Integer>(Digits, 0, 18);
      RoundDecimals(D, Digits);
      // Judged after rounding, so -0.001 at two decimals prints as 0.00 without a minus.
      bool Neg = D.Negative && !D.Digits.empty();
      String Num = FixedText(D, Digits, Fmt != ffFixed, FS);
      if (Fmt == ffCurrency) return CurrencyText(Num, Neg, FS);
      return (Neg ? u"-" : u"") + Num;
    }
  }
  return String();
}

String FloatToStrF(double Value, TFloatFormat Fmt, Integer Precision, Integer Digits) {
  return FloatToStrF(Value, Fmt, Precision, Digits, FormatSettings);
}
String FloatToStr(double Value, const TFormatSettings& FS) { return FloatToStrF(Value, ffGeneral, 15, 0, FS); }
String FloatToStr(double Value) { return FloatToStr(Value, FormatSettings); }
// The 19 is clamped to 18 in FloatToStrF, so the E form starts only above 18 integer digits.
String CurrToStr(Currency Value) { return FloatToStrF(Value.ToDouble(), ffGeneral, 19, 0); }

// ---------------------------------------------------------------------------
// FormatFloat: sections "pos;neg;zero" of 0 # . , E+ E- and quoted literals.
String FormatFloat(const String& Pattern, double Value, const TFormatSettings& FS) {
  std::vector<String> Sections(1);
  {
    Char Quote = 0;
    for (Char C : Pattern) {
      if (Quote) {
        if (C == Quote) Quote = 0;
      } else if (C == u'"' || C == u'\'') {
        Quote = C;
      } else if (C == u';') {
        Sections.emplace_back();
        continue;
      }
      // Quote marks stay in the section, since the later passes need them to tell literals from
      // placeholders.
      Sections.back() += C;
    }
  }
  if (Pattern.empty()) return FloatToStr(Value, FS);
  String Sec = Sections[0];
  bool NegSection = false;
  // A missing or empty second section leaves negatives to the first one, with a minus added at the
  // end. A section chosen here must show the sign itself.
  if (Value < 0 && Sections.size() > 1 && !Sections[1].empty()) {
    Sec = Sections[1];
    NegSection = true;
  }
  // Analyse the chosen section.
  int IntZeros = 0, IntDigits = 0, FracZeros = 0, FracHashes = 0, ExpDigits = 0;
  bool Point = false, Thousands = false, Sci = false, SciPlus = false;
  {
    Char Quote = 0;
    for (size_t I = 0; I < Sec.size(); ++I) {
      Char C = Sec[I];
      if (Quote) {
        if (C == Quote) Quote = 0;
        continue;
      }
      if (C == u'"' || C == u'\'') Quote = C;
      else if (Sci) {
        if (C == u'0') ExpDigits++;
      } else if (C == u'0' || C == u'#') {
        if (Point) {
          if (C == u'0') FracZeros++;
          else FracHashes++;
        } else {
          IntDigits++;
          // Once a 0 has been seen, a following # counts as well, since places to the right of a
          // forced digit are forced too: "#,##0" gives 1, "0##" gives 3.
          if (C == u'0' || IntZeros) IntZeros++;
        }
      } else if (C == u'.') Point = true;
      else if (C == u',') Thousands = true;
      else if ((C == u'E' || C == u'e') && I + 1 < Sec.size() && (Sec[I + 1] == u'+' || Sec[I + 1] == u'-')) {
        Sci = true;
        SciPlus = Sec[I + 1] == u'+';
        // Skips the sign, so only the zeros after it count as exponent digits.
        ++I;
      }
    }
  }
  const int Decimals = FracZeros + FracHashes;
  double Abs = std::fabs(Value);
  String Body;
  if (Sci) {
    TDecimal D = ToDecimal(Abs, std::max(1, IntDigits) + Decimals);
    // Shifts the point so that the mantissa has as many integer digits as the pattern: 12340 with
    // "00.00E+00" has Exponent 5, so Exp is 3, the mantissa exponent becomes 2 and the text reads
    // 12.34E+03.
    int Exp = D.Digits.empty() ? 0 : D.Exponent - std::max(1, IntDigits);
    D.Exponent = D.Digits.empty() ? 0 : std::max(1, IntDigits);
    RoundDecimals(D, Decimals);
    String Num = FixedText(D, Decimals, false, FS);
    // Drop optional trailing fraction digits.
    int Drop = 0;
    // Drops zeros only as far as there are # places after the point. Decimals is at least
    // FracHashes, so integer zeros are out of reach.
    while (Drop < FracHashes && !Num.empty() && Num.back() == u'0') { Num.pop_back(); ++Drop; }
    // With all decimals dropped the separator would be left hanging, as in "5." from "0.##".
    if (!Num.empty() && Num.back() == FS.DecimalSeparator) Num.pop_back();
    Body = Num + u"E" + (Exp < 0 ? u"-" : (SciPlus ? u"+" : u"")) + [&] {
      String E = Ascii(std::to_string(std::abs(Exp)));
      while (int(E.size()) < ExpDigits) E = u"0" + E;
      return E;
    }();
  } else {
    TDecimal D = ToDecimal(Abs, 15);
    RoundDecimals(D, Decimals);
    String Num = FixedText(D, Decimals, Thousands, FS);
    int Drop = 0;
    while (Drop < FracHashes && !Num.empty() && Num.back() == u'0') { Num.pop_back(); ++Drop; }
    if (!Num.empty() && Num.back() == FS.DecimalSeparator) Num.pop_back();
    // Integer part: at least IntZeros digits; "#" alone may leave it empty.
    size_t IntEnd = Num.find(FS.DecimalSeparator);
    if (IntEnd == String::npos) IntEnd = Num.size();
    String Int = Num.substr(0, IntEnd), Rest = Num.substr(IntEnd);
    // Without a forced integer digit the lone 0 goes: 0.5 with "#.##" starts at the separator.
    if (Int == u"0" && IntZeros == 0) Int.clear();
    int DigitCount = 0;
    // Counts digits only, because Int may already hold thousand separators.
    for (Char C : Int) DigitCount += C >= u'0' && C <= u'9';
    while (DigitCount < IntZeros) { Int = u"0" + Int; ++DigitCount; }
    Body = Int + Rest;
    // Zero with "#" alone has lost everything by now, but still shows as 0.
    if (Body.empty()) Body = u"0";
    // Tests the rounded digits, so 0.001 with two decimals also takes the zero section. That
    // section holds no unquoted semicolon, so the nested call sees one section and does not
    // recurse again.
    if (Sections.size() > 2 && !Sections[2].empty() && D.Digits.empty()) return FormatFloat(Sections[2], 0.0, FS);
  }
  // Literals before and after the number part.
  String Prefix, Suffix;
  {
    bool SeenDigit = false;
    Char Quote = 0;
    for (size_t I = 0; I < Sec.size(); ++I) {
      Char C = Sec[I];
      String& Out = SeenDigit ? Suffix : Prefix;
      if (Quote) {
        if (C == Quote) Quote = 0;
        else Out += C;
        continue;
      }
      if (C == u'"' || C == u'\'') { Quote = C; continue; }
      // Each placeholder empties Suffix, so only the text after the last one is kept: "$#,##0.00
      // net" has prefix "$" and suffix " net".
      if (C == u'0' || C == u'#' || C == u'.' || C == u',') { SeenDigit = true; Suffix.clear(); continue; }
      if ((C == u'E' || C == u'e') && SeenDigit && I + 1 < Sec.size() && (Sec[I + 1] == u'+' || Sec[I + 1] == u'-')) { ++I; continue; }
      Out += C;
    }
  }
  bool ShowMinus = Value < 0 && !NegSection && Body.find_first_not_of(u"0.,E+-") != String::npos;
  // The minus depends on what is displayed: Body must hold a digit from 1 to 9, so -0.001 with
  // "0.00" has none. It goes before Prefix, as in -$5.00.
  if (Value < 0 && !NegSection) {
    bool AllZero = true;
    for (Char C : Body) if (C >= u'1' && C <= u'9') AllZero = false;
    ShowMinus = !AllZero;
  }
  return (ShowMinus ? u"-" : u"") + Prefix + Body + Suffix;
}

String FormatFloat(const String& Pattern, double Value) { return FormatFloat(Pattern, Value, FormatSettings); }

// ---------------------------------------------------------------------------
// Format
namespace {

// Being noreturn, it lets branches in Format end here without setting the variables that the code
// after them reads.
[[noreturn]] void FormatError(const String& Fmt) { throw EConvertError(SInvalidFormat, {Fmt}); }

// Takes a magnitude; callers add any sign. Zero needs its own return, since the loop would leave
// the text empty.
String IntDigits(UInt64 V, int Base) {
  if (V == 0) return u"0";
  String R;
  while (V) {
    unsigned D = unsigned(V % unsigned(Base));
    R.insert(R.begin(), Char(D < 10 ? u'0' + D : u'A' + D - 10));
    V /= unsigned(Base);
  }
  return R;
}

}  // namespace

String Format(const String& Fmt, TVarRecs Args, const TFormatSettings& FS) {
  const TVarRec* ArgV = Args.begin();
  const int ArgC = int(Args.size());
  int ArgIndex = 0;
  String R;
  size_t I = 0;
  const size_t N = Fmt.size();
  auto NextArg = [&]() -> const TVarRec& {
    if (ArgIndex >= ArgC) throw EConvertError(SArgumentMissing, {Fmt});
    return ArgV[ArgIndex++];
  };
  auto ReadNumber = [&](int& Out) -> bool {
    if (I < N && Fmt[I] == u'*') {
      ++I;
      const TVarRec& A = NextArg();
      if (A.Kind() == TVarRec::vtInt) Out = int(std::get<Int64>(A.Value()));
      else if (A.Kind() == TVarRec::vtUInt) Out = int(std::get<UInt64>(A.Value()));
      else FormatError(Fmt);
      return true;
    }
    if (I < N && Fmt[I] >= u'0' && Fmt[I] <= u'9') {
      Int64 V = 0;
      while (I < N && Fmt[I] >= u'0' && Fmt[I] <= u'9') {
        V = V * 10 + (Fmt[I++] - u'0');
        // Tested after every digit, so V stays far from overflow however long the number is.
        if (V > 1000000) FormatError(Fmt);
      }
      Out = int(V);
      return true;
    }
    return false;
  };
  while (I < N) {
    Char C = Fmt[I++];
    if (C != u'%') {
      R += C;
      continue;
    }
    if (I >= N) FormatError(Fmt);
    if (Fmt[I] == u'%') {
      R += u'%';
      ++I;
      continue;
    }
    // %[index:][-][width][.precision]type
    int Num = -1;
    // Whether this number is an index or a width is known only from the next character: "%1:d" has
    // index 1, "%5d" has width 5.
    bool HasNum = ReadNumber(Num);
    if (HasNum && I < N && Fmt[I] == u':') {
      ++I;
      if (Num < 0 || Num >= ArgC) throw EConvertError(SArgumentMissing, {Fmt});
      // Later specifiers go on from here, so "%1:s %s" prints arguments 1 and 2.
      ArgIndex = Num;
      HasNum = false;
      Num = -1;
    }
    bool Left = false;
    // A minus can follow an index or the percent sign, but not a width already read.
    if (!HasNum && I < N && Fmt[I] == u'-') {
      Left = true;
      ++I;
    }
    int Width = -1;
    if (HasNum) Width = Num;
    else ReadNumber(Width);
    int Prec = -1;
    if (I < N && Fmt[I] == u'.') {
      ++I;
      // A point without a number means precision 0, while no point leaves -1, which selects the
      // defaults below.
      if (!ReadNumber(Prec)) Prec = 0;
    }
    if (I >= N) FormatError(Fmt);
    Char Type = UpCase(Fmt[I++]);
    // Fetched after width and precision, so that arguments for "*" come first.
    const TVarRec& A = NextArg();
    String Text;
    switch (Type) {
      case u'D':
      case u'U':
      case u'X': {
        bool Neg = false;
        UInt64 Mag;
        if (A.Kind() == TVarRec::vtInt) {
          Int64 V = std::get<Int64>(A.Value());
          // D keeps the sign. With U or X a 32-bit -1 becomes 4294967295 or FFFFFFFF.
          if (Type == u'D' || V >= 0) {
            Neg = V < 0;
            // Negating as unsigned is also defined for the lowest Int64, whose magnitude does not
            // fit in Int64.
            Mag = Neg ? UInt64(0) - UInt64(V) : UInt64(V);
          } else {
            // A negative value as unsigned or hex: two's complement of its width.
            Mag = A.Is32() ? UInt64(std::uint32_t(V)) : UInt64(V);
          }
        } else if (A.Kind() == TVarRec::vtUInt) {
          Mag = std::get<UInt64>(A.Value());
        } else {
          FormatError(Fmt);
        }
        Text = IntDigits(Mag, Type == u'X' ? 16 : 10);
        // For integers precision is a minimum digit count. The sign is added afterwards, so "%.5d"
        // with -42 gives -00042.
        if (Prec > 0 && int(Text.size()) < Prec) Text = String(size_t(Prec) - Text.size(), u'0') + Text;
        if (Neg) Text = u"-" + Text;
        break;
      }
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M': {
        double V;
        // Only floating and currency arguments are accepted; an integer raises the format error.
        if (A.Kind() == TVarRec::vtFloat) V = std::get<double>(A.Value());
        else if (A.Kind() == TVarRec::vtCurrency) V = std::get<Currency>(A.Value()).ToDouble();
        else FormatError(Fmt);
        // Precision means significant digits for E and G, at least 1 and 15 by default. For F, N
        // and M it means decimals, 2 by default or the locale's count for M.
        switch (Type) {
          case u'E': Text = FloatToStrF(V, ffExponent, Prec < 0 ? 15 : std::max(Prec, 1), 3, FS); break;
          case u'F': Text = FloatToStrF(V, ffFixed, 18, Prec < 0 ? 2 : Prec, FS); break;
          case u'G': Text = FloatToStrF(V, ffGeneral, Prec < 0 ? 15 : std::max(Prec, 1), 0, FS); break;
          case u'N': Text = FloatToStrF(V, ffNumber, 18, Prec < 0 ? 2 : Prec, FS); break;
          default: Text = FloatToStrF(V, ffCurrency, 18, Prec < 0 ? FS.CurrencyDecimals : Prec, FS); break;
        }
        break;
      }
      case u'S': {
        if (A.Kind() == TVarRec::vtString) Text = std::get<String>(A.Value());
        else if (A.Kind() == TVarRec::vtChar) Text = String(1, std::get<char16_t>(A.Value()));
        else FormatError(Fmt);
        // For text, precision is a maximum length: "%.3s" keeps three characters.
        if (Prec >= 0 && int(Text.size()) > Prec) Text.resize(size_t(Prec));
        break;
      }
      case u'P': {
        if (A.Kind() != TVarRec::vtPointer) FormatError(Fmt);
        Text = IntDigits(UInt64(reinterpret_cast<std::uintptr_t>(std::get<const void*>(A.Value()))), 16);
        // Zero-filled to two hex digits per byte, so all pointers on a platform have equal length.
        Text = String(sizeof(void*) * 2 - Text.size(), u'0') + Text;
        break;
      }
      default:
        FormatError(Fmt);
    }
    // Width only widens. Longer text is kept whole, and an unset or negative width adds nothing.
    if (Width > int(Text.size())) {
      String Pad(size_t(Width) - Text.size(), u' ');
      Text = Left ? Text + Pad : Pad + Text;
    }
    R += Text;
  }
  return R;
}

String Format(const String& Fmt, TVarRecs Args) { return Format(Fmt, Args, FormatSettings); }

// ---------------------------------------------------------------------------
// Integers
String IntToStr(Int64 Value) {
  // The magnitude is formed in unsigned arithmetic, so the lowest Int64 converts too.
  return Value < 0 ? u"-" + IntDigits(UInt64(0) - UInt64(Value), 10) : IntDigits(UInt64(Value), 10);
}
String UIntToStr(UInt64 Value) { return IntDigits(Value, 10); }
String IntToHex(UInt64 Value, Integer Digits) {
  String T = IntDigits(Value, 16);
  // Digits is a minimum; a longer value is not cut.
  if (Digits > int(T.size())) T = String(size_t(Digits) - T.size(), u'0') + T;
  return T;
}
String IntToHex(Int64 Value, Integer Digits) { return IntToHex(UInt64(Value), Digits); }

namespace {
// Leading blanks, sign, then decimal digits or $hex / 0x hex. Hex may use
// the full unsigned range of the target width.
bool ParseInt(const String& S, Int64& Out, int Bits) {
  size_t I = 0, N = S.size();
  while (I < N && S[I] == u' ') ++I;
  bool Neg = false;
  if (I < N && (S[I] == u'-' || S[I] == u'+')) Neg = S[I++] == u'-';
  bool Hex = false;
  if (I < N && S[I] == u'$') {
    Hex = true;
    ++I;
  } else if (I + 1 < N && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
    Hex = true;
    I += 2;
  }
  // Catches empty text and a sign or hex prefix with nothing after it.
  if (I >= N) return false;
  UInt64 V = 0;
  // Largest magnitude allowed. For decimal at 32 bits that is 2147483647, or 2147483648 after a
  // minus; for hex it is FFFFFFFF. The 64-bit hex case stands apart because shifting by 64 is
  // undefined.
  const UInt64 Limit = Hex ? (Bits == 64 ? ~UInt64(0) : (UInt64(1) << Bits) - 1)
                           : (UInt64(1) << (Bits - 1)) - (Neg ? 0 : 1);
  for (; I < N; ++I) {
    Char C = S[I];
    unsigned D;
    if (C >= u'0' && C <= u'9') D = C - u'0';
    else if (Hex && C >= u'a' && C <= u'f') D = C - u'a' + 10;
    else if (Hex && C >= u'A' && C <= u'F') D = C - u'A' + 10;
    else return false;
    UInt64 Base = Hex ? 16 : 10;
    // Tests before multiplying, so V cannot wrap: with limit 2147483647, 214748364 may take a
    // further 7 but not an 8.
    if (V > (Limit - D) / Base) return false;
    V = V * Base + D;
  }
  if (Hex) {
    // Hex digits are read as a bit pattern, so $FFFFFFFF at 32 bits is -1.
    Int64 Signed = Bits == 64 ? Int64(V) : Int64(std::int32_t(std::uint32_t(V)));
    Out = Neg ? -Signed : Signed;
  } else {
    Out = Neg ? Int64(UInt64(0) - V) : Int64(V);
  }
  return true;
}
}  // namespace

bool TryStrToInt(const String& S, Integer& Value) {
  Int64 V;
  if (!ParseInt(S, V, 32)) return false;
  // The cast loses nothing, because ParseInt has kept the result within 32 bits.
  Value = Integer(V);
  return true;
}
bool TryStrToInt64(const String& S, Int64& Value) { return ParseInt(S, Value, 64); }
Integer StrToInt(const String& S) {
  Integer V;
  if (!TryStrToInt(S, V)) throw EConvertError(SInvalidInteger, {S});
  return V;
}
Int64 StrToInt64(const String& S) {
  Int64 V;
  if (!TryStrToInt64(S, V)) throw EConvertError(SInvalidInteger, {S});
  return V;
}
Integer StrToIntDef(const String& S, Integer Default) {
  Integer V;
  return TryStrToInt(S, V) ? V : Default;
}
Int64 StrToInt64Def(const String& S, Int64 Default) {
  Int64 V;
  return TryStrToInt64(S, V) ? V : Default;
}

// ---------------------------------------------------------------------------
// Floats: blanks around, sign, digits with the locale's decimal separator,
// optional exponent.
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& FS) {
  String T = Trim(S);
  std::string A;
  size_t I = 0;
  if (I < T.size() && (T[I] == u'+' || T[I] == u'-')) A += char(T[I++]);
  bool Digits = false, Point = false;
  for (; I < T.size(); ++I) {
    Char C = T[I];
    if (C >= u'0' && C <= u'9') {
      A += char(C);
      Digits = true;
    } else if (C == FS.DecimalSeparator && !Point) {
      A += '.';
      Point = true;
    } else {
      break;
    }
  }
  // Needs a digit on at least one side of the separator; a sign or separator alone fails.
  if (!Digits) return false;
  if (I < T.size() && (T[I] == u'e' || T[I] == u'E')) {
    A += 'e';
    ++I;
    if (I < T.size() && (T[I] == u'+' || T[I] == u'-')) A += char(T[I++]);
    bool ExpDigits = false;
    for (; I < T.size() && T[I] >= u'0' && T[I] <= u'9'; ++I) {
      A += char(T[I]);
      ExpDigits = true;
    }
    // from_chars would stop before an "e" that has no digits, so this is refused here.
    if (!ExpDigits) return false;
  }
  if (I != T.size()) return false;
  const char* B = A.c_str();
  // from_chars accepts a leading minus but no plus.
  if (*B == '+') ++B;
  double V = 0;
  auto Res = std::from_chars(B, A.c_str() + A.size(), V);
  if (Res.ec == std::errc::result_out_of_range) {
    // Underflow goes to zero; overflow is an error. The decimal exponent of
    // the value tells which one this is.
    size_t E = A.find('e');
    // Exp10 ends up as the exponent of the form 0.D1D2 * 10^n. 1e400 gives 401 and fails, while
    // 1e-400 gives -399 and becomes 0.
    long Exp10 = E == std::string::npos ? 0 : std::strtol(A.c_str() + E + 1, nullptr, 10);
    std::string Mant = A.substr(0, E);
    size_t Dot = Mant.find('.');
    std::string IntPart = Mant.substr(0, Dot), Frac = Dot == std::string::npos ? "" : Mant.substr(Dot + 1);
    size_t FirstNonZero = IntPart.find_first_not_of("+-0");
    if (FirstNonZero != std::string::npos) {
      // Adds the integer digits from the first nonzero one on; the sign and leading zeros do not
      // count.
      Exp10 += long(IntPart.size() - FirstNonZero);
    } else {
      size_t Lead = Frac.find_first_not_of('0');
      // With no nonzero integer digit, each zero after the point lowers the exponent by one.
      Exp10 -= long(Lead == std::string::npos ? Frac.size() : Lead);
    }
    if (Exp10 > 0) return false;
    V = 0;
  } else if (Res.ec != std::errc() || Res.ptr != A.c_str() + A.size()) {
    return false;
  }
  Value = V;
  return true;
}
bool TryStrToFloat(const String& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings); }
double StrToFloat(const String& S, const TFormatSettings& FS) {
  double V;
  if (!TryStrToFloat(S, V, FS)) throw EConvertError(SInvalidFloat, {S});
  return V;
}
double StrToFloat(const String& S) { return StrToFloat(S, FormatSettings); }
double StrToFloatDef(const String& S, double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}

bool TryStrToCurr(const String& S, Currency& Value) {
  double V;
  if (!TryStrToFloat(S, V)) return false;
  // The bound is exclusive and applies to both signs; FromDouble is reached only by values inside
  // it.
  if (!(std::fabs(V) < 922337203685477.0)) return false;
  Value = Currency::FromDouble(V);
  return true;
}

String BoolToStr(bool B, bool UseBoolStrs) {
  if (UseBoolStrs) return B ? u"True" : u"False";
  // TryStrToBool reads both forms back, the numeric one through its nonzero test.
  return B ? u"-1" : u"0";
}

// Accepts the two words in either case, then any number TryStrToFloat can read, where nonzero is
// true. Value is unchanged on failure.
bool TryStrToBool(const String& S, bool& Value) {
  if (SameText(S, u"True")) Value = true;
  else if (SameText(S, u"False")) Value = false;
  else {
    double D;
    if (!TryStrToFloat(S, D)) return false;
    Value = D != 0;
  }
  return true;
}

bool StrToBool(const String& S) {
  bool B;
  if (!TryStrToBool(S, B)) throw EConvertError(SInvalidBoolean, {S});
  return B;
}
