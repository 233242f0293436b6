// Exceptions, string helpers, case mapping, UTF conversions, file names.
#include "SysUtils.h"
#include "os/Os.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <utility>

// ---------------------------------------------------------------------------
// Exceptions
TVarRec::TVarRec(const char* Utf8) : FValue(UTF8ToString(Utf8 ? Utf8 : "")) {}

Exception::Exception(const String& Fmt, TVarRecs Args) : FMessage(Format(Fmt, Args)) {}
Exception::Exception(const TResStringRec& Res) : FMessage(LoadResString(Res)) {}
Exception::Exception(const TResStringRec& Res, TVarRecs Args)
    : FMessage(Format(LoadResString(Res), Args)) {}
Exception::~Exception() = default;

// The UTF-8 text is built on the first call and kept in FWhat, which SetMessage clears. The
// returned pointer therefore holds only until the message changes or the exception object goes
// away.
const char* Exception::what() const noexcept {
  try {
    if (FWhat.empty()) FWhat = UTF8Encode(FMessage);
    return FWhat.c_str();
  } catch (...) {
    // Encoding can run out of memory, and an exception leaving a noexcept function would end the
    // program. The literal needs no allocation.
    return "Exception";
  }
}

void Abort() { throw EAbort(SOperationAborted); }

namespace {
TBeepHook BeepHook = nullptr;
}

void Beep() {
  if (BeepHook)
    BeepHook();
  else
    nv::os::SystemBeep();
}

// Returns the hook it replaces, so a caller can put that one back afterwards; null brings back the
// system's beep.
TBeepHook SetBeepHook(TBeepHook AHook) { return std::exchange(BeepHook, AHook); }

void Assert(bool Condition, const String& Msg) {
  if (!Condition) throw EAssertionFailed(Msg.empty() ? String(SAssertionFailed) : Msg);
}

void RaiseLastOSError() { RaiseLastOSError(GetLastOSError()); }

void RaiseLastOSError(Cardinal LastError) {
  // Code 0 means the system recorded no error, so there is nothing to describe; the general text
  // is raised instead and ErrorCode stays 0.
  if (LastError != 0)
    throw EOSError(Format(SOSError, {LastError, SysErrorMessage(LastError)}), LastError);
  throw EOSError(SUnkOSError);
}

// ---------------------------------------------------------------------------
// Resource strings
namespace {
std::function<bool(Integer, String&)>& ResStringLoader() {
  // A static inside the function is built on first use, so a loader can be installed or a string
  // loaded even while other globals are still being initialised.
  static std::function<bool(Integer, String&)> Loader;
  return Loader;
}
}  // namespace

void SetResStringLoader(std::function<bool(Integer, String&)> Loader) {
  ResStringLoader() = std::move(Loader);
}

String LoadResString(const TResStringRec& Rec) {
  String Text;
  // The sources are tried in order: the installed loader, the program's string table, then the
  // record's default text. A loader that returns false passes the request on.
  if (ResStringLoader() && ResStringLoader()(Rec.Identifier, Text)) return Text;
  if (nv::os::LoadProgramString(Rec.Identifier, Text)) return Text;
  return Rec.Default ? String(Rec.Default) : String();
}

// ---------------------------------------------------------------------------
// Case: identifiers map ASCII letters only.
Char UpCase(Char C) { return C >= u'a' && C <= u'z' ? Char(C - 32) : C; }
static Char LoCase(Char C) { return C >= u'A' && C <= u'Z' ? Char(C + 32) : C; }

String UpperCase(const String& S) {
  String R = S;
  for (auto& C : R) C = UpCase(C);
  return R;
}

String LowerCase(const String& S) {
  String R = S;
  for (auto& C : R) C = LoCase(C);
  return R;
}

// Compares UTF-16 units by value, and a proper prefix sorts first. Only the sign of the result
// carries meaning: "A" against "C" gives -2.
Integer CompareStr(const String& A, const String& B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I)
    if (A[I] != B[I]) return Integer(A[I]) - Integer(B[I]);
  return Integer(A.size()) - Integer(B.size());
}

Integer CompareText(const String& A, const String& B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    // Folding to upper case, not lower, decides where the characters between 'Z' and 'a' sort: '_'
    // (0x5F) comes after every letter. Lists sorted with this order depend on it.
    Char X = UpCase(A[I]), Y = UpCase(B[I]);
    if (X != Y) return Integer(X) - Integer(Y);
  }
  return Integer(A.size()) - Integer(B.size());
}

bool SameStr(const String& A, const String& B) { return A == B; }
bool SameText(const String& A, const String& B) {
  return A.size() == B.size() && CompareText(A, B) == 0;
}

String AnsiUpperCase(const String& S) { return Locale().UpperCase(S); }
String AnsiLowerCase(const String& S) { return Locale().LowerCase(S); }
Integer AnsiCompareStr(const String& A, const String& B) {
  return Locale().CompareStrings(A, B, false);
}
Integer AnsiCompareText(const String& A, const String& B) {
  return Locale().CompareStrings(A, B, true);
}
bool AnsiSameText(const String& A, const String& B) { return AnsiCompareText(A, B) == 0; }
bool AnsiSameStr(const String& A, const String& B) { return AnsiCompareStr(A, B) == 0; }

bool StartsText(const String& SubText, const String& Text) {
  return SubText.size() <= Text.size() && SameText(SubText, Text.substr(0, SubText.size()));
}
bool EndsText(const String& SubText, const String& Text) {
  return SubText.size() <= Text.size() &&
         SameText(SubText, Text.substr(Text.size() - SubText.size()));
}

// ---------------------------------------------------------------------------
// Text helpers (1-based positions)
String Trim(const String& S) {
  // Every unit up to U+0020 counts as blank, control characters included, while a no-break space
  // stays. In an all-blank string B meets E and the result is empty.
  size_t B = 0, E = S.size();
  while (B < E && S[B] <= u' ') ++B;
  while (E > B && S[E - 1] <= u' ') --E;
  return S.substr(B, E - B);
}

String TrimLeft(const String& S) {
  size_t B = 0;
  while (B < S.size() && S[B] <= u' ') ++B;
  return S.substr(B);
}

String TrimRight(const String& S) {
  size_t E = S.size();
  while (E > 0 && S[E - 1] <= u' ') --E;
  return S.substr(0, E);
}

Integer Pos(const String& SubStr, const String& S, Integer Offset) {
  // An empty SubStr counts as absent, although find would match it at once. With Offset 3, looking
  // for "b" in "abcb" starts at index 2, finds index 3 and returns 4.
  if (SubStr.empty() || Offset < 1 || size_t(Offset) > S.size()) return 0;
  size_t P = S.find(SubStr, size_t(Offset - 1));
  return P == String::npos ? 0 : Integer(P + 1);
}

String Copy(const String& S, Integer Index, Integer Count) {
  // Index is raised to 1 without shortening Count, so Copy("abc", -1, 2) gives "ab". Delete
  // differs: it does nothing for an Index below 1.
  if (Index < 1) Index = 1;
  // The test on Index also keeps substr from throwing; a Count that runs past the end is simply
  // cut off by substr.
  if (Count <= 0 || size_t(Index) > S.size()) return String();
  return S.substr(size_t(Index - 1), size_t(Count));
}

void Delete(String& S, Integer Index, Integer Count) {
  if (Index < 1 || size_t(Index) > S.size() || Count <= 0) return;
  S.erase(size_t(Index - 1), size_t(Count));
}

void Insert(const String& Source, String& S, Integer Index) {
  if (Index < 1) Index = 1;
  // One past the last character is a valid place and appends; anything further is pulled back to
  // it, because insert throws beyond the end.
  if (size_t(Index) > S.size() + 1) Index = Integer(S.size() + 1);
  S.insert(size_t(Index - 1), Source);
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags) {
  if (OldPattern.empty()) return S;
  const bool IgnoreCase = Flags.Contains(rfIgnoreCase);
  // The search runs on an upper-cased copy, but the kept text is taken from S at the same offsets,
  // so the result keeps its original case.
  const String Hay = IgnoreCase ? AnsiUpperCase(S) : S;
  const String Needle = IgnoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
  String R;
  size_t From = 0;
  while (true) {
    // Offsets in Hay fit S only while both have the same length. If upper-casing changed the
    // length, nothing is replaced and S comes back unchanged.
    size_t P = Hay.size() == S.size() ? Hay.find(Needle, From) : String::npos;
    if (P == String::npos) break;
    R.append(S, From, P - From);
    R += NewPattern;
    // Continues behind the match in the source and never searches R, so a replacement that
    // contains the pattern cannot loop: "a" to "aa" turns "aba" into "aabaa".
    From = P + OldPattern.size();
    if (!Flags.Contains(rfReplaceAll)) break;
  }
  R.append(S, From, String::npos);
  return R;
}

String AnsiQuotedStr(const String& S, Char Quote) {
  String R(1, Quote);
  for (Char C : S) {
    R += C;
    if (C == Quote) R += C;
  }
  R += Quote;
  return R;
}

String QuotedStr(const String& S) { return AnsiQuotedStr(S, u'\''); }

// Undoes AnsiQuotedStr: a doubled quote gives one quote, and text after the closing quote is
// dropped, so 'a''b'c gives a'b. Text that does not start with Quote is returned as it is.
String AnsiDequotedStr(const String& S, Char Quote) {
  if (S.empty() || S[0] != Quote) return S;
  String R;
  size_t I = 1;
  for (; I < S.size(); ++I) {
    if (S[I] == Quote) {
      if (I + 1 < S.size() && S[I + 1] == Quote) {
        R += Quote;
        ++I;
      } else {
        return R;  // closing quote
      }
    } else {
      R += S[I];
    }
  }
  return S;  // unterminated: unchanged
}

String StringOfChar(Char C, Integer Count) { return Count > 0 ? String(size_t(Count), C) : String(); }

Integer LastDelimiter(const String& Delimiters, const String& S) {
  for (size_t I = S.size(); I > 0; --I)
    if (Delimiters.find(S[I - 1]) != String::npos) return Integer(I);
  return 0;
}

bool IsValidIdent(const String& Ident, bool AllowDots) {
  auto Alpha = [](Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; };
  auto Digit = [](Char C) { return C >= u'0' && C <= u'9'; };
  if (Ident.empty()) return false;
  // Start is true wherever a new dotted part must begin. That rejects ".a" and "a..b" in the loop,
  // and "a." at the end, where Start is still true.
  bool Start = true;
  for (Char C : Ident) {
    if (Start) {
      if (!Alpha(C)) return false;
      Start = false;
    } else if (C == u'.' && AllowDots) {
      Start = true;
    } else if (!Alpha(C) && !Digit(C)) {
      return false;
    }
  }
  return !Start;
}

String AdjustLineBreaks(const String& S) {
  String R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == u'\r') {
      R += u"\r\n";
      // Skips the LF of a CR LF pair so that the pair gives one break, not two.
      if (I + 1 < S.size() && S[I + 1] == u'\n') ++I;
    } else if (S[I] == u'\n') {
      R += u"\r\n";
    } else {
      R += S[I];
    }
  }
  return R;
}

// ---------------------------------------------------------------------------
// UTF-8 / UTF-16 / wide
std::string UTF8Encode(const String& S) {
  std::string R;
  R.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    char32_t C = S[I];
    if (C >= 0xD800 && C < 0xDC00 && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The second
      // unit is consumed here too.
      C = 0x10000 + ((C - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C < 0xE000) {
      C = 0xFFFD;  // lone surrogate
    }
    if (C < 0x80) {
      R += char(C);
    } else if (C < 0x800) {
      R += char(0xC0 | (C >> 6));
      R += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      R += char(0xE0 | (C >> 12));
      R += char(0x80 | ((C >> 6) & 0x3F));
      R += char(0x80 | (C & 0x3F));
    } else {
      R += char(0xF0 | (C >> 18));
      R += char(0x80 | ((C >> 12) & 0x3F));
      R += char(0x80 | ((C >> 6) & 0x3F));
      R += char(0x80 | (C & 0x3F));
    }
  }
  return R;
}

// Splits code points above U+FFFF into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
// D83D and DE00. C must not exceed U+10FFFF; a lone surrogate is appended unchanged.
static void AppendCodePoint(String& R, char32_t C) {
  if (C >= 0x10000) {
    C -= 0x10000;
    R += Char(0xD800 + (C >> 10));
    R += Char(0xDC00 + (C & 0x3FF));
  } else {
    R += Char(C);
  }
}

String UTF8ToString(const std::string& S) {
  String R;
  R.reserve(S.size());
  const auto* P = reinterpret_cast<const unsigned char*>(S.data());
  size_t N = S.size(), I = 0;
  while (I < N) {
    unsigned char B = P[I];
    if (B < 0x80) {
      R += Char(B);
      ++I;
      continue;
    }
    // The lead byte sets the length. 80 to BF are continuation bytes, and C0 and C1 could only
    // start overlong forms, so they get 0.
    int Len = B >= 0xF0 && B < 0xF5 ? 4 : B >= 0xE0 ? 3 : B >= 0xC2 && B < 0xE0 ? 2 : 0;
    // Bytes from F5 up also pass the E0 test above and would count as three-byte leads; they start
    // no valid sequence.
    if (B >= 0xF5) Len = 0;
    char32_t C = Len == 2 ? B & 0x1F : Len == 3 ? B & 0x0F : B & 0x07;
    bool Ok = Len > 0 && I + size_t(Len) <= N;
    for (int K = 1; Ok && K < Len; ++K) {
      if ((P[I + size_t(K)] & 0xC0) != 0x80) Ok = false;
      else C = (C << 6) | (P[I + size_t(K)] & 0x3F);
    }
    // Well-formed bits can still be invalid: E0 80 80 is an overlong zero, ED A0 80 encodes the
    // surrogate D800, and F4 90 80 80 lies above U+10FFFF.
    if (Ok && ((Len == 3 && (C < 0x800 || (C >= 0xD800 && C < 0xE000))) ||
               (Len == 4 && (C < 0x10000 || C > 0x10FFFF))))
      Ok = false;
    if (!Ok) {
      R += Char(0xFFFD);
      // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
      // cut-off E2 82 at the end therefore gives two U+FFFD.
      ++I;
      continue;
    }
    AppendCodePoint(R, C);
    I += size_t(Len);
  }
  return R;
}

std::wstring StringToWide(const String& S) {
  if constexpr (sizeof(wchar_t) == 2) {
    return std::wstring(S.begin(), S.end());
  } else {
    std::wstring R;
    for (size_t I = 0; I < S.size(); ++I) {
      char32_t C = S[I];
      // A lone surrogate is passed through as its own value, not replaced as in UTF8Encode, so
      // WideToString can restore the same string.
      if (C >= 0xD800 && C < 0xDC00 && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] < 0xE000) {
        C = 0x10000 + ((C - 0xD800) << 10) + (S[I + 1] - 0xDC00);
        ++I;
      }
      R += wchar_t(C);
    }
    return R;
  }
}

String WideToString(const std::wstring& S) {
  if constexpr (sizeof(wchar_t) == 2) {
    return String(S.begin(), S.end());
  } else {
    String R;
    for (wchar_t W : S) {
      // Where wchar_t is signed, a negative value becomes a large unsigned one and falls under the
      // U+FFFD replacement below.
      auto C = static_cast<std::uint32_t>(W);
      AppendCodePoint(R, C > 0x10FFFF ? char32_t(0xFFFD) : char32_t(C));
    }
    return R;
  }
}

// ---------------------------------------------------------------------------
// Arithmetic
#ifndef _WIN32
Integer MulDiv(Integer Number, Integer Numerator, Integer Denominator) {
  if (Denominator == 0) return -1;
  // The product of two 32-bit values always fits in 64 bits, so only the final quotient needs a
  // range check.
  Int64 P = Int64(Number) * Int64(Numerator);
  Int64 D = Denominator;
  bool Neg = (P < 0) != (D < 0);
  UInt64 AP = P < 0 ? UInt64(-P) : UInt64(P);
  UInt64 AD = D < 0 ? UInt64(-D) : UInt64(D);
  // Works on magnitudes so that both signs round alike: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
  UInt64 Q = (AP + AD / 2) / AD;  // half away from zero
  // A negative result may reach 2^31, one more than a positive one. The -1 for overflow or a zero
  // denominator is also a possible true result, so callers cannot tell them apart.
  if (Q > UInt64(INT32_MAX) + (Neg ? 1 : 0)) return -1;
  return Neg ? Integer(-Int64(Q)) : Integer(Q);
}
#endif

Int64 Round(double X) {
  double R = std::nearbyint(X);  // the default rounding mode: half to even
  // Written as a negated range test so that NaN, which fails every comparison, raises too. The
  // upper bound is 2^63, which Int64 cannot hold; -2^63 is accepted.
  if (!(R >= -9.2233720368547758e18 && R < 9.2233720368547758e18))
    throw EInvalidOp(u"Invalid floating point operation");
  return Int64(R);
}

Int64 Trunc(double X) {
  if (!(X > -9.2233720368547758e18 && X < 9.2233720368547758e18))
    throw EInvalidOp(u"Invalid floating point operation");
  return Int64(X);
}

bool SameValue(double A, double B, double Epsilon) {
  // Epsilon 0 asks for a tolerance relative to the larger magnitude: around 1000 it is 1e-9. Two
  // zeros get tolerance 0 and still compare equal.
  if (Epsilon == 0) Epsilon = std::max(std::fabs(A), std::fabs(B)) * 1e-12;
  if (A > B) return A - B <= Epsilon;
  return B - A <= Epsilon;
}

namespace {
std::mt19937& Rng() {
  // The fixed seed gives the same sequence in each run until Randomize is called. Both forms of
  // Random draw from this one generator, so each call to either moves the other along.
  static std::mt19937 G(5489u);
  return G;
}
}  // namespace

Integer Random(Integer Range) {
  // The distribution includes both its bounds and needs the lower one not to exceed the upper, so
  // a Range of 0 or less must not reach it.
  if (Range <= 0) return 0;
  return Integer(std::uniform_int_distribution<Integer>(0, Range - 1)(Rng()));
}
double Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(Rng()); }
void Randomize() { Rng().seed(std::random_device{}()); }
Integer CPUCount() {
  unsigned N = std::thread::hardware_concurrency();
  // The library returns 0 when it cannot tell the number.
  return N ? Integer(N) : 1;
}

// 10-byte extended: sign+15-bit exponent (bias 16383), 64-bit mantissa with
// an explicit integer bit.
double ExtendedToDouble(const Byte (&B)[10]) {
  UInt64 Mant = 0;
  // The bytes are stored lowest first, so the mantissa is gathered from B[7] down.
  for (int I = 7; I >= 0; --I) Mant = (Mant << 8) | B[I];
  int Exp = (B[9] & 0x7F) << 8 | B[8];
  bool Neg = (B[9] & 0x80) != 0;
  double R;
  if (Mant == 0) {
    R = 0.0;
  } else if (Exp == 0x7FFF) {
    // Shifting out the integer bit leaves the fraction: zero means infinity, anything else NaN.
    R = (Mant << 1) == 0 ? HUGE_VAL : NAN;
  } else {
    // Value = Mant * 2^(E - 63). Keep 53 bits (fewer when the result is
    // subnormal) and round once, half to even; ldexp of the result is exact.
    int E = (Exp == 0 ? 1 : Exp) - 16383;
    // Going from 64 to 53 bits drops 11. Below exponent -1022 a double loses one more bit per
    // step, so E = -1030 gives a Shift of 19.
    int Shift = 11 + std::max(0, -1022 - E);
    UInt64 Top, Rest, Half;
    // Shifting a 64-bit value by 64 or more is undefined, so these cases are set by hand. At
    // exactly 64, a mantissa above 2^63 rounds up to the smallest subnormal, and 2^63 itself ties
    // to zero.
    if (Shift >= 64) {
      Top = 0;
      Rest = Shift == 64 ? Mant : 0;
      Half = Shift == 64 ? UInt64(1) << 63 : 1;
      if (Shift > 64) Rest = 1, Half = 2;  // far below: rounds to zero
    } else {
      Top = Mant >> Shift;
      Rest = Mant & ((UInt64(1) << Shift) - 1);
      Half = UInt64(1) << (Shift - 1);
    }
    // Top may carry to 2^53, which a double still holds exactly, so no second adjustment is
    // needed.
    if (Rest > Half || (Rest == Half && (Top & 1))) ++Top;
    // For 1.0, Mant is 2^63, E is 0 and Shift is 11, so Top is 2^52 and the scale is 2^-52.
    R = std::ldexp(double(Top), E - 63 + Shift);
  }
  return Neg ? -R : R;
}

void DoubleToExtended(double Value, Byte (&B)[10]) {
  UInt64 Bits;
  std::memcpy(&Bits, &Value, 8);
  bool Neg = (Bits >> 63) != 0;
  int Exp = int((Bits >> 52) & 0x7FF);
  UInt64 Frac = Bits & ((UInt64(1) << 52) - 1);
  UInt64 Mant;
  int XExp;
  // Zero must be caught before the subnormal branch, whose loop would never find a set bit.
  if (Exp == 0 && Frac == 0) {
    Mant = 0;
    XExp = 0;
  } else if (Exp == 0x7FF) {
    XExp = 0x7FFF;
    Mant = (UInt64(1) << 63) | (Frac << 11);
  } else if (Exp == 0) {
    // Subnormal double: normalise (extended has the range for it).
    int Shift = 0;
    while ((Frac & (UInt64(1) << 52)) == 0) {
      Frac <<= 1;
      ++Shift;
    }
    Mant = Frac << 11;
    // The smallest subnormal has Frac 1 and needs 52 shifts, so XExp is 1 - 1023 - 52 + 16383 =
    // 15309, the biased form of 2^-1074.
    XExp = 1 - 1023 - Shift + 16383;
  } else {
    // A double leaves its leading 1 implicit, while extended stores it as bit 63; the 52 fraction
    // bits move up by 11 to sit right below it. No bit is lost.
    Mant = (UInt64(1) << 63) | (Frac << 11);
    XExp = Exp - 1023 + 16383;
  }
  for (int I = 0; I < 8; ++I) B[I] = Byte(Mant >> (8 * I));
  B[8] = Byte(XExp & 0xFF);
  B[9] = Byte(((XExp >> 8) & 0x7F) | (Neg ? 0x80 : 0));
}

// ---------------------------------------------------------------------------
// File names
static bool IsDelim(Char C) { return C == u'\\' || C == u'/'; }

String ExtractFileDrive(const String& FileName) {
  if (FileName.size() >= 2 && FileName[1] == u':') return FileName.substr(0, 2);
  if (FileName.size() >= 2 && IsDelim(FileName[0]) && IsDelim(FileName[1])) {
    // \\server\share
    size_t I = 2;
    int Parts = 0;
    while (I < FileName.size()) {
      // Counts delimiters after the leading two and stops at the second, so \\srv\share\dir gives
      // \\srv\share. A name with fewer is returned whole.
      if (IsDelim(FileName[I]) && ++Parts == 2) break;
      ++I;
    }
    return FileName.substr(0, I);
  }
  return String();
}

// Gives the 0-based index just behind the last delimiter or colon, or 0 when there is none. The
// path, name and extension functions split here, so path plus name always gives back the full
// name.
static size_t NameStart(const String& FileName) {
  size_t I = FileName.size();
  while (I > 0 && !IsDelim(FileName[I - 1]) && FileName[I - 1] != u':') --I;
  return I;
}

String ExtractFilePath(const String& FileName) { return FileName.substr(0, NameStart(FileName)); }

String ExtractFileDir(const String& FileName) {
  size_t I = NameStart(FileName);  // 1-based index of the last delimiter
  // Drops the delimiter behind the folder but keeps it for a root: "C:\d\a" gives "C:\d", while
  // "C:\a" gives "C:\".
  if (I > 1 && IsDelim(FileName[I - 1]) && !IsDelim(FileName[I - 2]) && FileName[I - 2] != u':') --I;
  return FileName.substr(0, I);
}

String ExtractFileName(const String& FileName) { return FileName.substr(NameStart(FileName)); }

String ExtractFileExt(const String& FileName) {
  size_t Start = NameStart(FileName);
  size_t Dot = FileName.rfind(u'.');
  // A dot before the name belongs to a folder, so "a.b\c" has no extension. A name such as ".cfg"
  // is all extension.
  if (Dot == String::npos || Dot < Start) return String();
  return FileName.substr(Dot);
}

String ChangeFileExt(const String& FileName, const String& Extension) {
  size_t Start = NameStart(FileName);
  size_t Dot = FileName.rfind(u'.');
  // Extension must bring its own dot; an empty one removes the old extension.
  if (Dot == String::npos || Dot < Start) return FileName + Extension;
  return FileName.substr(0, Dot) + Extension;
}

String IncludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && IsDelim(S.back())) return S;
  // An empty S gives the delimiter alone, which names the root.
  return S + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& S) {
  if (!S.empty() && IsDelim(S.back())) return S.substr(0, S.size() - 1);
  return S;
}

// Works on the text alone and does not check that the file exists: it splits off the drive or
// share, puts a current folder before a relative path, then folds the parts.
String ExpandFileName(const String& FileName) {
  String Path = FileName;
  for (auto& C : Path)
    if (C == u'/') C = u'\\';
  String Prefix;
  bool Absolute = false;
  if (Path.size() >= 2 && Path[1] == u':') {
    Prefix = Path.substr(0, 2);
    Path = Path.substr(2);
    // A drive without a following backslash, as in "C:a", is relative to that drive's current
    // folder.
    Absolute = !Path.empty() && Path[0] == u'\\';
  } else if (Path.size() >= 2 && Path[0] == u'\\' && Path[1] == u'\\') {
    // The share is kept out of Path, so folding ".." cannot climb above it.
    Prefix = ExtractFileDrive(Path);
    Path = Path.substr(Prefix.size());
    Absolute = true;
  } else if (!Path.empty() && Path[0] == u'\\') {
    Absolute = true;
  }
  if (!Absolute) {
    String Cur = GetCurrentDir();
    for (auto& C : Cur)
      if (C == u'/') C = u'\\';
    if (Prefix.empty() || (Cur.size() >= 2 && SameText(Cur.substr(0, 2), Prefix))) {
      Path = IncludeTrailingPathDelimiter(Cur.size() >= 2 && Cur[1] == u':' ? Cur.substr(2) : Cur) + Path;
      if (Prefix.empty() && Cur.size() >= 2 && Cur[1] == u':') Prefix = Cur.substr(0, 2);
    } else {
      // Another drive than the current one: its own current folder, its
      // root where the system keeps none.
      const String Folder = nv::os::DriveCurrentDir(Prefix);
      const bool Rooted = Folder.size() >= 3 && SameText(Folder.substr(0, 2), Prefix) && Folder[2] == u'\\';
      Path = (Rooted ? IncludeTrailingPathDelimiter(Folder.substr(2)) : String(u"\\")) + Path;
    }
  }
  // Fold "." and "..".
  std::vector<String> Parts;
  String Cur;
  // Runs one step past the end so that the last part is handled like those a backslash closes.
  for (size_t I = 0; I <= Path.size(); ++I) {
    if (I == Path.size() || Path[I] == u'\\') {
      if (Cur == u"..") {
        // At the root there is nothing to remove, so an extra ".." is ignored. "C:\a\.\b\..\c"
        // ends as the parts a and c.
        if (!Parts.empty()) Parts.pop_back();
      } else if (!Cur.empty() && Cur != u".") {
        Parts.push_back(Cur);
      }
      Cur.clear();
    } else {
      Cur += Path[I];
    }
  }
  String R = Prefix;
  for (const auto& P : Parts) R += u"\\" + P;
  // A root needs its backslash, so "C:\a\.." gives "C:\"; otherwise a trailing one is kept only if
  // the input had it.
  if (Parts.empty() || (!Path.empty() && Path.back() == u'\\')) R += u"\\";
  return R;
}
