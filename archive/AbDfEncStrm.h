// The encoder's streams: the output bit stream, the buffer of LZ77 tokens of
// the block being built, and the run-length coder of a dynamic block's code
// lengths. (The inflater's input bit stream is in AbDfStrm.)
#pragma once

#include <vector>

#include "AbDfBase.h"
#include "AbDfHufD.h"

class TAbDfInputWindow;

// ---------------------------------------------------------------------------
// Bits, least significant first, into a 16 KiB buffer that goes to the
// destination when full, when a byte copy ends and when the stream is freed.
class TAbDfOutBitStream : public TObject {
  NV_CLASS(TAbDfOutBitStream, TObject)
 public:
  static constexpr Integer BufferSize = 16384;
  void Create(TStream* aStream);
  // Fills the last partial byte with zero bits and writes what is buffered.
  void Finish();
  void Destroy() override;

  void WriteBit(bool aBit) { WriteBits(aBit ? 1 : 0, 1); }
  // 1 to 16 bits; aBits must fit in aCount bits.
  void WriteBits(Integer aBits, Integer aCount);
  // Byte-aligned bytes.
  void WriteBuffer(const void* aBuffer, Integer aCount);
  void AlignToByte();
  Int64 Position();

  // The hot path: up to 32 bits without checks (aBits must fit).
  void PutBits(Cardinal aBits, Integer aCount) {
    FBitBuffer |= UInt64(aBits) << FBitsUsed;
    FBitsUsed += aCount;
    if (FBitsUsed >= 32) {
      if (FBufPos + 4 > BufferSize) EmptyBuffer();
      const Cardinal W = Cardinal(FBitBuffer);
      FBuffer[size_t(FBufPos)] = Byte(W);
      FBuffer[size_t(FBufPos) + 1] = Byte(W >> 8);
      FBuffer[size_t(FBufPos) + 2] = Byte(W >> 16);
      FBuffer[size_t(FBufPos) + 3] = Byte(W >> 24);
      FBufPos += 4;
      FBitBuffer >>= 32;
      FBitsUsed -= 32;
    }
  }
  // Bytes written to the destination so far, buffered ones included.
  Int64 BytesOut() const { return FBytesWritten + FBufPos + (FBitsUsed + 7) / 8; }

 private:
  // Moves whole bytes of the bit buffer into the byte buffer.
  void FlushWholeBytes();
  void EmptyBuffer();
  UInt64 FBitBuffer = 0;
  Integer FBitsUsed = 0;
  std::vector<Byte> FBuffer;
  Integer FBufPos = 0;
  TStream* FStream = nullptr;  // not owned
  Int64 FBytesWritten = 0;
};

// ---------------------------------------------------------------------------
// One token of a block: a literal (Len 0) or a match.
struct TAbDfToken {
  Cardinal Len;   // 0 for a literal
  Cardinal Dist;  // the literal's byte, or the match distance
  Word Sym;       // literal/length symbol
  Byte DistSym;
};

// The LZ77 tokens of the block being built, with their symbol counts.
class TAbDfLZStream : public TObject {
  NV_CLASS(TAbDfLZStream, TObject)
 public:
  static constexpr Integer MaxTokens = 32768;
  void Create(TAbDfInputWindow* aSlideWin, bool aUseDeflate64, TAbLogger* aLog);
  // Both return whether the block is full.
  bool AddLiteral(Byte aCh) {
    FTokens[size_t(FTokenCount++)] = {0, aCh, aCh, 0};
    ++FLitBuckets[aCh];
    ++FLitCount;
    ++FStoredSize;
    return IsFull();
  }
  bool AddLenDist(Integer aLen, Integer aDist);
  // Empties the block; the next starts where the tokens so far end.
  void Clear();
  void Rewind() {}
  // Writes the tokens with the given codes.
  void Encode(TAbDfOutBitStream* aBitStrm, const TAbDfDecodeHuffmanTree* aLitTree,
              const TAbDfDecodeHuffmanTree* aDistTree, bool aUseDeflate64) const;
  // aCount source bytes from aOffset (relative to where deflating started).
  void ReadStoredBuffer(void* aBuffer, Int64 aOffset, Integer aCount) const;

  const Integer* LitBuckets() const { return FLitBuckets; }
  const Integer* DistBuckets() const { return FDistBuckets; }
  Integer LitCount() const { return FLitCount; }
  Integer DistCount() const { return FDistCount; }
  Cardinal StoredSize() const { return FStoredSize; }
  Int64 StartOffset() const { return FStartOfs; }

 private:
  // Past 32,767 tokens (matches are never more), or at a multiple of 8,192
  // tokens with fewer matches than literals when coding promises to halve
  // the bytes.
  bool IsFull() const {
    if (FTokenCount > 32767) return true;
    return (FTokenCount & 8191) == 0 && FDistCount < FLitCount && EstimateBelowHalf();
  }
  bool EstimateBelowHalf() const;
  // FTokenCount used. One step of the coder may add a literal and a match
  // after the block filled, so there is room past MaxTokens.
  std::vector<TAbDfToken> FTokens;
  Integer FTokenCount = 0;
  Integer FLitBuckets[286] = {};
  Integer FDistBuckets[32] = {};
  Integer FLitCount = 0;
  Integer FDistCount = 0;
  Cardinal FStoredSize = 0;
  Int64 FStartOfs = 0;
  TAbDfInputWindow* FSlideWin = nullptr;  // not owned
  TAbLogger* FLog = nullptr;
  bool FUseDeflate64 = false;
};

// ---------------------------------------------------------------------------
// A dynamic block's literal and distance code lengths, run-length coded with
// the symbols 0..18 (16, 17 and 18 followed by their repeat values).
class TAbDfCodeLenStream : public TObject {
  NV_CLASS(TAbDfCodeLenStream, TObject)
 public:
  void Create(TAbLogger* aLog);
  void Build(const Integer* aCodeLens, Integer aCount);
  void Encode(TAbDfOutBitStream* aBitStrm, const TAbDfDecodeHuffmanTree* aTree) const;
  const Integer* Buckets() const { return FBuckets; }

 private:
  void Add(Integer aSymbol);
  void AddRepeat(Integer aSymbol, Integer aValue);
  Byte FStream[634] = {};
  Integer FStrmEnd = 0;
  Integer FBuckets[19] = {};
};
