// Inflate: decodes a raw deflate or deflate64 stream.
#pragma once

#include "AbDfBase.h"
#include "AbDfHufD.h"

class TAbDfInBitStream;
class TAbDfOutputWindow;

// Decodes aSource from its position into aDest and returns the CRC-32 (or
// Adler-32 with dfc_UseAdler32) of the output, or 0 when decoding stopped at
// the partial size or on an abort. Afterwards aSource stands on the first
// byte after the compressed data. aHelper may be nil; it receives the sizes.
// Corrupt data raises EAbInflateError.
LongInt Inflate(TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper);

// Tests only: false makes the decoder take its portable loop even where
// the processor offers a faster one, so that both stay covered.
void AbInflateUseProcessorFeatures(bool aUse);

// The block decoders.
void InflateStoredBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow);
void InflateStaticBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, bool aDeflate64);
// aLit and aDist are the caller's scratch tables, rebuilt for the block.
void InflateDynamicBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, bool aDeflate64,
                         TAbDfDecodeTable& aLit, TAbDfDecodeTable& aDist);
// Reads aCount code lengths (at most 318) with the code-length code.
void ReadLitDistCodeLengths(TAbDfInBitStream* aStream, TAbDfDecodeHuffmanTree* aCodeLenTree,
                            Byte* aCodeLens, Integer aCount);
// Literals and matches up to the end-of-block code.
void DecodeData(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow,
                const TAbDfDecodeTable& aLit, const TAbDfDecodeTable& aDist, bool aDeflate64);
