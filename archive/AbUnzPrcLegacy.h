// The three oldest zip methods: shrinking (1, LZW with partial clearing),
// reducing (2 to 5, follower sets with a run/copy escape) and imploding (6,
// Shannon-Fano coded literals, lengths and distances over a 4 or 8 KiB
// dictionary). One helper decodes one entry.
#pragma once

#include <memory>

#include "AbZipTyp.h"

class TAbUnzipHelper : public TObject {
  NV_CLASS(TAbUnzipHelper, TObject)
 public:
  // InputStream holds exactly the entry's compressed (decrypted) data.
  void Create(TStream* InputStream, TStream* OutputStream);

  // Decodes until the input ends or the entry's size is reached; output
  // never exceeds UnCompressedSize. A method outside 1..6 raises
  // EAbZipInvalidMethod. Data that would drive a decoder outside its tables
  // raises EAbZipBadCRC. What was decoded is handed on in every case.
  void Execute();

  TAbZipDictionarySize DictionarySize() const { return FDictionarySize; }
  void SetDictionarySize(TAbZipDictionarySize V) { FDictionarySize = V; }
  Int64 UnCompressedSize() const { return FUnCompressedSize; }
  void SetUnCompressedSize(Int64 V) { FUnCompressedSize = V; }
  Byte CompressionMethod() const { return FCompressionMethod; }
  void SetCompressionMethod(Byte V) { FCompressionMethod = V; }
  Byte ShannonFanoTreeCount() const { return FShannonFanoTreeCount; }
  void SetShannonFanoTreeCount(Byte V) { FShannonFanoTreeCount = V; }

 private:
  struct TSFTree;

  // Input bits, least significant first. Bits past the end read as 0 and
  // set FInEof once consumed.
  void uzFillBits(Integer Count);
  UInt64 uzPeekBits(Integer Count) {
    if (FBitsLeft < Count) uzFillBits(Count);
    return FBitBuf & ((UInt64(1) << Count) - 1);
  }
  void uzDropBits(Integer Count) {
    if (Count > FBitsLeft) {
      FInEof = true;
      FBitBuf = 0;
      FBitsLeft = 0;
    } else {
      FBitBuf >>= Count;
      FBitsLeft -= Count;
    }
  }
  Integer uzReadBits(Integer Count) {
    const Integer V = Integer(uzPeekBits(Count));
    uzDropBits(Count);
    return V;
  }

  // Output with the look-back history.
  bool uzOutputDone() const { return FOutTotal >= FUnCompressedSize; }
  void uzWriteByte(Byte B) {
    FOutBuf[size_t(FOutPos++)] = B;
    ++FOutTotal;
    if (FOutPos == OutBufCapacity) uzFlushOutBuf();
  }
  // Copies Length bytes from Distance back (1 = the last byte), clipped to
  // the entry's size; positions before the start of the output give 0.
  void uzCopy(Integer Distance, Integer Length);
  void uzFlushOutBuf();

  void uzUnshrink();
  void uzUnReduce();
  void uzExplode();
  bool uzLoadTree(TSFTree& Tree, Integer Count);
  Integer uzReadTree(const TSFTree& Tree);

  static constexpr Integer LookBack = 8192;  // the farthest a reduce or implode copy reaches
#ifdef NV_SMALL_BUFFERS
  static constexpr Integer OutBufSize = 509, InBufSize = 61;
#else
  static constexpr Integer OutBufSize = 32768, InBufSize = 4096;
#endif
  static constexpr Integer OutBufCapacity = LookBack + OutBufSize;

  TStream* FZStream = nullptr;    // not owned
  TStream* FOutStream = nullptr;  // not owned
  Int64 FUnCompressedSize = 0;
  Byte FCompressionMethod = 8;
  TAbZipDictionarySize FDictionarySize = dsInvalid;
  Byte FShannonFanoTreeCount = 0;

  std::unique_ptr<Byte[]> FOutBuf;  // the history, then the bytes not yet handed on
  Integer FOutPos = 0;              // next free byte of FOutBuf
  Integer FOutFrom = 0;             // first byte of FOutBuf not yet handed on
  Int64 FOutTotal = 0;              // bytes decoded

  std::unique_ptr<Byte[]> FInBuf;
  Integer FInPos = 0;
  Integer FInCnt = 0;
  bool FInEof = false;     // bits past the end of the input were consumed
  bool FInEnded = false;   // the source returned nothing
  UInt64 FBitBuf = 0;
  Integer FBitsLeft = 0;
};

// The 16 bits of W in reverse order.
void AbReverseBits(Word& W);
