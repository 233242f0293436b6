#include "AbCharset.h"

#include "AbOs.h"

namespace {

// Per OEM code page, which of the characters 128..255 are ANSI characters and
// which are OEM characters (bit k of byte j: character 128 + 8j + k).
struct TOemSets {
  Cardinal CodePage;
  Byte Ansi[16];
  Byte Oem[16];
};

constexpr Byte HexNibble(char C) { return Byte(C <= '9' ? C - '0' : C - 'a' + 10); }
constexpr TOemSets Sets(Cardinal CP, const char (&Ansi)[33], const char (&Oem)[33]) {
  TOemSets S{CP, {}, {}};
  for (int I = 0; I < 16; ++I) {
    S.Ansi[I] = Byte(HexNibble(Ansi[2 * I]) << 4 | HexNibble(Ansi[2 * I + 1]));
    S.Oem[I] = Byte(HexNibble(Oem[2 * I]) << 4 | HexNibble(Oem[2 * I + 1]));
  }
  return S;
}

constexpr TOemSets OemSets[] = {
    Sets(437, "005400d400002000ffff7fffffff7fff", "ffffff073f00000000000000ff6f0000"),
    Sets(720, "02f4019500042000ffff7fffffff109a", "ac1fe8efff3f000000000000ffff0000"),
    Sets(737, "00000000040020d7fffffbffffffff7f", "ffffffffffff000000000000ffff3100"),
    Sets(775, "0000000000850085ffff7fffffff7f7f", "ffffbf2f3f20e061c080ff01ff7f0000"),
    Sets(850, "005400d400000000ffff7fffffff7fff", "ffffff2f3f00e000c000ff41ff3f0000"),
    Sets(852, "00f400f4288408d6ffff7fffffff7f7f", "ffffffbfff3be061c000ff61ff7f0038"),
    Sets(855, "0bf401f42e851cf5ffffffffffffffff", "ffffffffff3fe061c000ff61ff7ffe1f"),
    Sets(857, "0014009400000000ffff7fffffff7fff", "ffffffefff00e000c000dc417f3e0000"),
    Sets(862, "000000000000200000007000ffffff07", "ffffff073f00000000000000ff6f0000"),
    Sets(866, "0bf401f42e853cf5ffffffffffffffff", "ffffffffffff000000000000ffffff00"),
};

bool InSet(const Byte (&Set)[16], Byte C) {
  unsigned Bit = unsigned(C) - 128;
  return (Set[Bit / 8] >> (Bit % 8)) & 1;
}

bool IsContinuation(Byte B) { return B >= 0x80 && B <= 0xBF; }

}  // namespace

TAbCharSet AbDetectCharSet(const RawByteString& aValue) {
  const size_t Len = aValue.size();
  bool High = false;
  size_t I = 0;
  while (I < Len) {
    Byte B = Byte(aValue[I]);
    if (B < 0x80) {
      ++I;
      continue;
    }
    High = true;
    size_t Follow;
    if (B >= 0xC2 && B <= 0xDF)
      Follow = 1;
    else if (B >= 0xE0 && B <= 0xEF)
      Follow = 2;
    else if (B >= 0xF0 && B <= 0xF4)
      Follow = 3;
    else
      return csANSI;
    if (Len - I - 1 < Follow) return csANSI;
    for (size_t K = 1; K <= Follow; ++K)
      if (!IsContinuation(Byte(aValue[I + K]))) return csANSI;
    I += Follow + 1;
  }
  return High ? csUTF8 : csASCII;
}

bool AbIsOEM(const RawByteString& aValue) {
  const Cardinal CP = AbOemCodePage();
  const TOemSets* Found = nullptr;
  for (const TOemSets& S : OemSets)
    if (S.CodePage == CP) Found = &S;
  if (!Found) return false;
  bool NotAnsi = false;
  for (char Ch : aValue) {
    Byte B = Byte(Ch);
    if (B < 0x80) continue;
    if (!InSet(Found->Oem, B)) return false;
    if (!InSet(Found->Ansi, B)) NotAnsi = true;
  }
  return NotAnsi;
}

String AbRawBytesToString(const RawByteString& aValue) {
  switch (AbDetectCharSet(aValue)) {
    case csASCII:
      return String(aValue.begin(), aValue.end());
    case csANSI:
      return AbOsDecode(aValue, AbIsOEM(aValue) ? CP_OEMCP : CP_ACP);
    case csUTF8:
      break;
  }
  return UTF8ToString(aValue);
}

bool AbTryEncode(const String& aValue, Cardinal aCodePage, bool aAllowBestFit, RawByteString& aResult) {
  bool UsedDefault = false;
  aResult = AbOsEncode(aValue, aCodePage, aAllowBestFit, UsedDefault);
  return !UsedDefault;
}
