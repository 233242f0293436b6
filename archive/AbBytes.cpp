/*
 * Moves text in and out of raw buffers that carry no size of their own, so the caller must know
 * that enough bytes are there. AsString and the StrLCopy family convert through the ANSI code
 * page, while Equals and FromString work on bare character codes.
 */
#include "AbBytes.h"

#include "AbOs.h"

#include <algorithm>

String TAbBytes::AsString(const void* AValue) { return AsString(AValue, StrLen(AValue)); }

String TAbBytes::AsString(const void* AValue, Integer ALength) {
  const char* P = static_cast<const char*>(AValue);
  return AbOsDecode(RawByteString(P, P + std::max(ALength, 0)), CP_ACP);
}

bool TAbBytes::Equals(const void* AByteArray, const String& AString) {
  const Byte* P = static_cast<const Byte*>(AByteArray);
  // Bytes beyond the string's length are not looked at, so this tests a prefix.
  for (size_t I = 0; I < AString.size(); ++I)
    if (AString[I] != Char(P[I])) return false;
  return true;
}

bool TAbBytes::Equals(const String& AString, const void* AByteArray) { return Equals(AByteArray, AString); }

void TAbBytes::FromString(const String& AString, void* ADest) {
  Byte* P = static_cast<Byte*>(ADest);
  for (Char C : AString) *P++ = Byte(C);
}

void TAbBytes::StrLCopy(void* ADest, const String& ASource, Integer AMaxLength) {
  bool UsedDefault = false;
  RawByteString Bytes = AbOsEncode(ASource, CP_ACP, true, UsedDefault);
  // The limit counts encoded bytes, not characters. The zero comes on top: a limit of 4 can write
  // 5 bytes.
  size_t N = std::min(Bytes.size(), size_t(std::max(AMaxLength, 0)));
  char* P = static_cast<char*>(ADest);
  std::copy_n(Bytes.data(), N, P);
  P[N] = 0;
}

void TAbBytes::StrPCopy(void* ADest, const String& ASource) { StrLCopy(ADest, ASource, Integer(ASource.size())); }

void TAbBytes::StrPLCopy(void* ADest, const String& ASource, Integer AMaxLength) {
  StrLCopy(ADest, ASource, AMaxLength);
}

Integer TAbBytes::StrLen(const void* AStr) { return Integer(std::strlen(static_cast<const char*>(AStr))); }
