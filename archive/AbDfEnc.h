// Deflate: compresses a stream into raw deflate or deflate64 data.
#pragma once

#include "AbDfBase.h"

// Compresses aSource from its position to its end (or StreamSize bytes when
// aHelper gives one with a progress callback) into aDest and returns the
// CRC-32 of the source bytes (Adler-32 with dfc_UseAdler32). aHelper may be
// nil; it is only read, except for the two result sizes. Write failures
// raise EAbDeflateError; read errors and progress aborts pass unchanged.
LongInt Deflate(TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper);
