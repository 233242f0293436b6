// Character sets of raw names: ASCII, ANSI and UTF-8 detection, recognition
// of OEM text, and encoding tests.
#pragma once

#include "SysUtils.h"

enum TAbCharSet { csASCII, csANSI, csUTF8 };

TAbCharSet AbDetectCharSet(const RawByteString& aValue);
// True when every byte above 127 is a character of the system's OEM code page
// and at least one of them is no ANSI character.
bool AbIsOEM(const RawByteString& aValue);
// Raw name bytes as a string: by their detected character set.
String AbRawBytesToString(const RawByteString& aValue);
// Encodes into aCodePage (0 the system ANSI code page, 1 the OEM one); True
// when every character had a mapping.
bool AbTryEncode(const String& aValue, Cardinal aCodePage, bool aAllowBestFit, RawByteString& aResult);
