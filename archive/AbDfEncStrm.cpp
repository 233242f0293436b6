/*
 * Gathers one deflate block's matches and literals as tokens, then replays them as Huffman codes
 * into a buffered bit stream. Adding tokens also counts their symbols. The code trees given to
 * Encode must cover every symbol counted, and Clear then starts the next block where the last one
 * ended. The code-length stream follows the same order: Build, a tree made from its Buckets, then
 * Encode.
 */
#include "AbDfEncStrm.h"

#include <cstring>
#include <exception>
#include <span>

#include "AbDfInW.h"
#include "AbDfXlat.h"

namespace {
// Symbol tables taken once from the translator, so that adding a token costs
// two lookups: lengths 3..258, distances up to 256 directly and above that by
// their 128-byte band.
struct TSymbolTables {
  // Kept as symbol minus 257 so that it fits a byte; AddLenDist adds the 257 back.
  Byte Length[259] = {};
  Byte ShortDist[257] = {};
  Byte LongDist[512] = {};
  TSymbolTables() {
    const TAbDfTranslator* T = AbSymbolTranslator();
    for (Integer L = 3; L <= 258; ++L) Length[L] = Byte(T->TranslateLength(L) - 257);
    for (Integer D = 1; D <= 256; ++D) ShortDist[D] = Byte(T->TranslateDistance(D));
    // Above 256 every distance symbol covers whole bands of 128, so one probe per band is enough.
    // Distance 300 gives (300 - 1) >> 7 = 2, the band 257..384. Bands 0 and 1 are left to
    // ShortDist.
    for (Integer B = 2; B < 512; ++B) LongDist[B] = Byte(T->TranslateDistance(B * 128 + 1));
  }
};
const TSymbolTables& Symbols() {
  static const TSymbolTables Tables;
  return Tables;
}

[[noreturn]] void WriteFailed() {
  throw EAbInternalDeflateError(u"could not write to the output stream [TAbDfInBitStream.obsEmptyBuffer]");
}
}  // namespace

// ---------------------------------------------------------------------------
// TAbDfOutBitStream

void TAbDfOutBitStream::Create(TStream* aStream) {
  inherited::Create();
  FStream = aStream;
  FBuffer.resize(size_t(BufferSize));
}

void TAbDfOutBitStream::Finish() {
  // Padding comes first, because FlushWholeBytes leaves fewer than 8 bits behind and those would
  // be lost. A second call finds nothing to write.
  AlignToByte();
  FlushWholeBytes();
  if (FBufPos > 0) EmptyBuffer();
}

void TAbDfOutBitStream::Destroy() {
  // The coder finishes the output itself; here only what a caller left, and
  // never while a failure unwinds (then the output is abandoned).
  if (FStream && std::uncaught_exceptions() == 0) {
    // A failed write is swallowed here, so a caller that must learn of it has to call Finish
    // itself.
    try {
      Finish();
    } catch (const Exception&) {
    }
  }
  inherited::Destroy();
}

void TAbDfOutBitStream::EmptyBuffer() {
  // A short write counts as a failure. The counters change only after a complete write.
  if (FStream->Write(FBuffer.data(), FBufPos) != FBufPos) WriteFailed();
  FBytesWritten += FBufPos;
  FBufPos = 0;
}

void TAbDfOutBitStream::FlushWholeBytes() {
  while (FBitsUsed >= 8) {
    if (FBufPos == BufferSize) EmptyBuffer();
    FBuffer[size_t(FBufPos++)] = Byte(FBitBuffer);
    FBitBuffer >>= 8;
    FBitsUsed -= 8;
  }
}

void TAbDfOutBitStream::WriteBits(Integer aBits, Integer aCount) {
  if (aCount < 1 || aCount > 16) Assert(false, u"TAbDfOutBitStream.WriteBits: aCount should be from 1 to 16");
  // A negative aBits also fails this test, since its shifted sign bits are not zero.
  if ((aBits >> aCount) != 0) Assert(false, u"TAbDfOutBitStream.WriteBits: aBits has more than aCount bits");
  PutBits(Cardinal(aBits), aCount);
}

void TAbDfOutBitStream::AlignToByte() {
  // With 13 bits pending, 13 & 7 is 5, so 3 zero bits are added.
  if (FBitsUsed & 7) PutBits(0, 8 - (FBitsUsed & 7));
}

void TAbDfOutBitStream::WriteBuffer(const void* aBuffer, Integer aCount) {
  if (FBitsUsed & 7) Assert(false, u"TAbDfOutBitStream.WriteBuffer: must be byte aligned");
  // Pending bits and buffered bytes must go out before aBuffer, which bypasses the buffer;
  // otherwise the output would be out of order.
  FlushWholeBytes();
  if (FBufPos > 0) EmptyBuffer();
  if (aCount > 0 && FStream->Write(aBuffer, aCount) != aCount) WriteFailed();
  FBytesWritten += aCount;
}

Int64 TAbDfOutBitStream::Position() {
  Assert(false, u"TAbDfOutBitStream.Position: not implemented yet!");
  return 0;
}

// ---------------------------------------------------------------------------
// TAbDfLZStream

void TAbDfLZStream::Create(TAbDfInputWindow* aSlideWin, bool aUseDeflate64, TAbLogger* aLog) {
  inherited::Create();
  FSlideWin = aSlideWin;
  FUseDeflate64 = aUseDeflate64;
  FLog = aLog;
  FTokens.resize(size_t(MaxTokens) + 2);
  Clear();
}

void TAbDfLZStream::Clear() {
  // Must precede the reset of FStoredSize, which still holds the source bytes of the block just
  // ended.
  FStartOfs += FStoredSize;
  FTokenCount = 0;
  std::memset(FLitBuckets, 0, sizeof(FLitBuckets));
  std::memset(FDistBuckets, 0, sizeof(FDistBuckets));
  // Neither Add method counts this symbol, so without the 1 a tree built from the counts would
  // have no code for it.
  FLitBuckets[256] = 1;  // the end-of-block code
  FLitCount = 0;
  FDistCount = 0;
  FStoredSize = 0;
}

bool TAbDfLZStream::EstimateBelowHalf() const {
  // Assumes 13 bits per match and 8 per literal, plus the distance extra bits. For 3000 matches,
  // 5192 literals and 15000 extra bits that is 95536 bits or 11942 bytes, below half of a
  // 30000-byte block.
  Int64 Bits = 13 * Int64(FDistCount) + 8 * Int64(FLitCount);
  for (Integer D = 4; D < 32; ++D) Bits += Int64(FDistBuckets[D]) * dfc_DistExtraBits[D];
  return Bits / 8 < Int64(FStoredSize / 2);
}

bool TAbDfLZStream::AddLenDist(Integer aLen, Integer aDist) {
  const TSymbolTables& S = Symbols();
  // Lengths above 258 occur only with Deflate64 and share symbol 285.
  const Integer Sym = aLen <= 258 ? 257 + S.Length[aLen] : 285;
  const Integer DSym = aDist <= 256 ? S.ShortDist[aDist] : S.LongDist[(aDist - 1) >> 7];
  FTokens[size_t(FTokenCount++)] = {Cardinal(aLen), Cardinal(aDist), Word(Sym), Byte(DSym)};
  ++FLitBuckets[Sym];
  ++FDistBuckets[DSym];
  ++FDistCount;
  FStoredSize += Cardinal(aLen);
  return IsFull();
}

void TAbDfLZStream::Encode(TAbDfOutBitStream* aBitStrm, const TAbDfDecodeHuffmanTree* aLitTree,
                           const TAbDfDecodeHuffmanTree* aDistTree, bool aUseDeflate64) const {
  const Integer* Lit = aLitTree->Encodes().data();
  const Integer* Dist = aDistTree->Encodes().data();
  // The tree packs the reversed code in the low 16 bits and its length in the next 8. 0x0008000C
  // writes 0x0C in 8 bits.
  auto Put = [aBitStrm](Integer Code) { aBitStrm->PutBits(Cardinal(Code) & 0xFFFF, (Code >> 16) & 0xFF); };
  for (const TAbDfToken& T : std::span(FTokens.data(), size_t(FTokenCount))) {
    Put(Lit[T.Sym]);
    if (T.Len == 0) continue;
    if (T.Sym == 285) {
      // Deflate64 sends the whole length as extra bits: 1000 goes out as 997. Plain Deflate needs
      // none, as 285 then means 258.
      if (aUseDeflate64) aBitStrm->PutBits(T.Len - 3, 16);
    } else if (const Integer Extra = dfc_LitExtraBits[T.Sym - 257]) {
      // Length 20 has symbol 269 with base 19, so 1 is written in 2 bits.
      aBitStrm->PutBits(T.Len - dfc_LengthBase[T.Sym - 257], Extra);
    }
    if (T.DistSym > 29 && !aUseDeflate64)
      Assert(false, u"TAbDfLZStream.Encode: a Deflate64 distance symbol has been generated for Deflate");
    Put(Dist[T.DistSym]);
    if (const Integer Extra = dfc_DistExtraBits[T.DistSym])
      aBitStrm->PutBits(T.Dist - Cardinal(dfc_DistanceBase[T.DistSym]), Extra);
  }
}

void TAbDfLZStream::ReadStoredBuffer(void* aBuffer, Int64 aOffset, Integer aCount) const {
  FSlideWin->ReadBuffer(aBuffer, aOffset, aCount);
}

// ---------------------------------------------------------------------------
// TAbDfCodeLenStream

void TAbDfCodeLenStream::Create(TAbLogger*) { inherited::Create(); }

void TAbDfCodeLenStream::Add(Integer aSymbol) {
  FStream[size_t(FStrmEnd++)] = Byte(aSymbol);
  ++FBuckets[aSymbol];
}

void TAbDfCodeLenStream::AddRepeat(Integer aSymbol, Integer aValue) {
  Add(aSymbol);
  // The repeat value is not counted, because it is sent as plain bits and not as a Huffman code.
  FStream[size_t(FStrmEnd++)] = Byte(aValue);
}

void TAbDfCodeLenStream::Build(const Integer* aCodeLens, Integer aCount) {
  // Build stores at most one byte per code length, so FStream holds the result for aCount up to
  // 634.
  FStrmEnd = 0;
  std::memset(FBuckets, 0, sizeof(FBuckets));
  Integer I = 0;
  while (I < aCount) {
    const Integer L = aCodeLens[I];
    Integer Run = 1;
    while (I + Run < aCount && aCodeLens[I + Run] == L) ++Run;
    I += Run;
    if (Run <= 2) {
      while (Run-- > 0) Add(L);
      continue;
    }
    if (L != 0) {
      // Symbol 16 repeats the previous length, so the first one must be written itself. Eight 5s
      // become 5, then 16 with value 3 for six more, then a plain 5.
      Add(L);
      --Run;
      while (Run >= 3) {
        const Integer Piece = Run < 6 ? Run : 6;
        AddRepeat(16, Piece - 3);
        Run -= Piece;
      }
    } else {
      // 150 zeros become 18 with value 127 (138 zeros) and 18 with value 1 (12 zeros). One or two
      // left over are written plainly.
      while (Run >= 11) {
        const Integer Piece = Run < 138 ? Run : 138;
        AddRepeat(18, Piece - 11);
        Run -= Piece;
      }
      if (Run >= 3) {
        AddRepeat(17, Run - 3);
        Run = 0;
      }
    }
    while (Run-- > 0) Add(L);
  }
}

void TAbDfCodeLenStream::Encode(TAbDfOutBitStream* aBitStrm, const TAbDfDecodeHuffmanTree* aTree) const {
  static constexpr Integer RepeatBits[3] = {2, 3, 7};
  const Integer* Codes = aTree->Encodes().data();
  for (Integer I = 0; I < FStrmEnd; ++I) {
    const Integer Sym = FStream[size_t(I)];
    aBitStrm->PutBits(Cardinal(Codes[Sym]) & 0xFFFF, (Codes[Sym] >> 16) & 0xFF);
    // The byte after a repeat symbol is its value, so it is consumed here and not read as a
    // symbol.
    if (Sym >= 16) aBitStrm->PutBits(FStream[size_t(++I)], RepeatBits[Sym - 16]);
  }
}
