// LZMA decoding of a stream, as zip entries of method 14 carry it.
#pragma once

#include "Framework.h"

NV_EXCEPTION(EAbLZMAException, Exception);

// Raises EAbLZMAException with the text for an LZMA result code.
[[noreturn]] void RaiseLzmaException(Integer ErrorCode);
// Raises for any result but success (0).
void LzmaCheck(Integer Result);

// Decodes Source into Dest with the given properties (normally 5 bytes).
// UncompressedSize -1 means unknown: decoding then ends with the stream's
// end mark or its data. A known size is never exceeded. A source that ends
// early is not an error here: the output is short.
void LzmaDecodeStream(const Byte* Properties, Integer PropertySize, TStream* Source, TStream* Dest,
                      Int64 UncompressedSize);
