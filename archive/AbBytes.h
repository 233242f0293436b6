// Conversions between strings and the raw byte buffers of fixed-width
// header fields.
#pragma once

#include "SysUtils.h"

class TAbBytes {
 public:
  // The zero-terminated bytes at AValue, decoded in the ANSI code page.
  static String AsString(const void* AValue);
  // Exactly ALength bytes, decoded the same way.
  static String AsString(const void* AValue, Integer ALength);
  // Each character code of AString equals the byte at the same position.
  static bool Equals(const void* AByteArray, const String& AString);
  static bool Equals(const String& AString, const void* AByteArray);
  // The low byte of each character, no terminator.
  static void FromString(const String& AString, void* ADest);
  // The ANSI bytes of ASource, at most AMaxLength of them, then a zero byte.
  static void StrLCopy(void* ADest, const String& ASource, Integer AMaxLength);
  static void StrPCopy(void* ADest, const String& ASource);
  static void StrPLCopy(void* ADest, const String& ASource, Integer AMaxLength);
  static Integer StrLen(const void* AStr);
};
