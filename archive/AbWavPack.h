// WavPack decoding of a stream, as zip entries of method 97 carry it: the
// output is the compressed WAVE file, headers included.
#pragma once

#include "Framework.h"

// A stream that cannot be opened raises Exception "WavPack decompression
// failed: " with WavPack's reason; later decoding problems end the output
// early.
void DecompressWavPack(TStream* Source, TStream* Dest);

// Writes Count samples as little-endian values of BytesPerSample bytes each
// (1: the sample plus 128 as an unsigned byte) and returns the position
// after the last byte.
Byte* FormatSamples(Integer BytesPerSample, Byte* Dest, const Integer* Samples, Integer Count);
