/*
 * Compresses a stream into raw deflate or deflate64 data and returns a checksum of the input.
 * Deflate works on its own copy of the helper and uses the low three option bits to choose between
 * plain stored blocks and the matching path. On the matching path the window finds matches, the LZ
 * stream gathers literals and matches with their symbol counts, and a full LZ stream is written as
 * one block and cleared for the next. The block writers share one bit stream, so blocks follow
 * each other without byte alignment unless a stored block forces it. Only the last block carries
 * BFINAL.
 */
#include "AbDfEnc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "AbDfEncStrm.h"
#include "AbDfHufD.h"
#include "AbDfInW.h"
#include "AbDfPkMg.h"

namespace {
// The largest length that fits the 16-bit LEN field of a stored block.
constexpr Integer StoredBlockSize = 65535;
// Stands for "unlimited" in the search settings; Deflate turns -1 into it.
constexpr Integer MaxInt = std::numeric_limits<Integer>::max();

// bkBest goes through the dynamic encoder, which needs its code lengths before it can compare the
// sizes.
enum TBlockKind { bkStatic, bkDynamic, bkBest };

// The complemented CRC-32, or the Adler-32 as it is.
LongInt FinalChecksum(LongInt aChecksum, bool aUseCRC32) { return aUseCRC32 ? ~aChecksum : aChecksum; }

void OutputEndOfBlock(TAbDfOutBitStream* aBitStrm, const TAbDfDecodeHuffmanTree* aLitTree) {
  // An encoded entry holds the code in its low 16 bits and the bit count in the next 8. Symbol 256
  // ends every static or dynamic block.
  const Integer Code = aLitTree->Encodes()[256];
  aBitStrm->PutBits(Cardinal(Code) & 0xFFFF, (Code >> 16) & 0xFF);
}

// The block's bytes as stored blocks of at most 65,535 bytes; only the last
// piece of a final block carries BFINAL.
void EncodeLZStreamStored(bool aFinalBlock, TAbDfLZStream* aStream, TAbDfOutBitStream* aBitStrm) {
  std::vector<Byte> Buffer;
  Int64 Offset = aStream->StartOffset();
  Int64 Left = aStream->StoredSize();
  // The test comes last so that an empty block still writes one header. 70,000 bytes give pieces
  // of 65,535 and 4,465, and Left reaches 0 only for the second.
  do {
    const Integer Piece = Integer(std::min<Int64>(Left, StoredBlockSize));
    Left -= Piece;
    aBitStrm->PutBits(aFinalBlock && Left == 0 ? 1 : 0, 3);
    // LEN, its complement and the data must start on a byte boundary, after the three header bits.
    aBitStrm->AlignToByte();
    aBitStrm->PutBits(Cardinal(Piece), 16);
    aBitStrm->PutBits(Cardinal(~Piece) & 0xFFFF, 16);
    Buffer.resize(size_t(Piece));
    aStream->ReadStoredBuffer(Buffer.data(), Offset, Piece);
    aBitStrm->WriteBuffer(Buffer.data(), Piece);
    Offset += Piece;
  } while (Left > 0);
  // Clear has to wait until here, since the bytes are fetched through the stream by the block's
  // offset and size.
  aStream->Clear();
}

void EncodeLZStreamStatic(bool aFinalBlock, bool aUseDeflate64, TAbDfLZStream* aStream,
                          TAbDfOutBitStream* aBitStrm) {
  // BFINAL is the low bit and the block type sits above it: type 1 gives 2, or 3 when final.
  aBitStrm->PutBits(aFinalBlock ? 3 : 2, 3);
  aStream->Encode(aBitStrm, AbStaticLiteralTree(), AbStaticDistanceTree(), aUseDeflate64);
  OutputEndOfBlock(aBitStrm, AbStaticLiteralTree());
  aStream->Clear();
}

// The symbols' extra bits: lengths from symbol 257, distances from 0.
Integer LitExtra(Integer aSym, bool aUseDeflate64) {
  if (aSym < 257) return 0;
  // Symbol 285 is the one length symbol that differs: a fixed length in deflate, a 16-bit extra
  // field in deflate64.
  if (aSym == 285) return aUseDeflate64 ? 16 : 0;
  return dfc_LitExtraBits[aSym - 257];
}

// The static coding's size of the counted symbols, in bits.
Int64 CalcStaticBitCount(const TAbDfLZStream* aStream, bool aUseDeflate64) {
  const Integer* Lit = aStream->LitBuckets();
  const Integer* Dist = aStream->DistBuckets();
  Int64 Bits = 0;
  for (Integer S = 0; S < 286; ++S) {
    Integer Len = S < 144 ? 8 : S < 256 ? 9 : S < 280 ? 7 : 8;
    // 8 code bits plus the 16 extra bits of deflate64.
    if (S == 285 && aUseDeflate64) Len = 24;
    else Len += LitExtra(S, aUseDeflate64);
    Bits += Int64(Lit[S]) * Len;
  }
  for (Integer S = 0; S < 32; ++S) Bits += Int64(Dist[S]) * (5 + dfc_DistExtraBits[S]);
  return Bits;
}

// Leaves out the three block header bits, as the static and stored sizes do, so the comparison
// stays fair. The distance lengths are read from aHLit on, where the caller packed them.
Int64 CalcDynamicBitCount(const TAbDfLZStream* aStream, const TAbDfCodeLenStream* aCodeLenStream,
                          const Integer* aCodeLenLens, Integer aHCLen, const Integer* aLitDistLens,
                          Integer aHLit, bool aUseDeflate64) {
  static constexpr Integer RepeatBits[3] = {2, 3, 7};
  // HLIT, HDIST and HCLEN take 5 + 5 + 4 bits, then each transmitted code-length length takes 3.
  Int64 Bits = 14 + 3 * Int64(aHCLen);
  const Integer* CL = aCodeLenStream->Buckets();
  // Symbols 16 to 18 are the repeat codes, which carry a repeat count after the code.
  for (Integer S = 0; S < 19; ++S) Bits += Int64(CL[S]) * (aCodeLenLens[S] + (S >= 16 ? RepeatBits[S - 16] : 0));
  const Integer* Lit = aStream->LitBuckets();
  for (Integer S = 0; S < 286; ++S)
    if (Lit[S]) Bits += Int64(Lit[S]) * (aLitDistLens[S] + LitExtra(S, aUseDeflate64));
  const Integer* Dist = aStream->DistBuckets();
  for (Integer S = 0; S < 32; ++S)
    if (Dist[S]) Bits += Int64(Dist[S]) * (aLitDistLens[aHLit + S] + dfc_DistExtraBits[S]);
  return Bits;
}

// A dynamic block, or with aBest the smallest of dynamic, static and stored.
void EncodeLZStreamDynamic(bool aFinalBlock, bool aUseDeflate64, bool aBest, TAbDfLZStream* aStream,
                           TAbDfOutBitStream* aBitStrm, TAbLogger* aLog) {
  // Literal/length lengths, then the distance lengths right after them.
  Integer Lens[286 + 32] = {};
  GenerateCodeLengths(dfc_LitDistCodeLength, aStream->LitBuckets(), 286, Lens, 0, aLog);
  // The literal lengths must be trimmed before the distance lengths are made, because those are
  // written from Lens[HLit] on, over the trimmed zeros. The floor of 257 keeps the end-of-block
  // symbol in the table.
  Integer HLit = 286;
  while (HLit > 257 && Lens[HLit - 1] == 0) --HLit;
  GenerateCodeLengths(dfc_LitDistCodeLength, aStream->DistBuckets(), 32, Lens, HLit, aLog);
  Integer HDist = 32;
  while (HDist > 1 && Lens[HLit + HDist - 1] == 0) --HDist;

  TOwned<TAbDfCodeLenStream> CodeLens(New<TAbDfCodeLenStream>(aLog));
  // Both length tables are coded as one run, so the counts for the code-length code exist only
  // after this call.
  CodeLens->Build(Lens, HLit + HDist);
  Integer CodeLenLens[19] = {};
  GenerateCodeLengths(dfc_CodeLenCodeLength, CodeLens->Buckets(), 19, CodeLenLens, 0, aLog);
  // Trims from the end of the transmission order, not by symbol number. At least 4 lengths are
  // sent, as the header stores HCLen - 4.
  Integer HCLen = 19;
  while (HCLen > 4 && CodeLenLens[dfc_CodeLengthIndex[HCLen - 1]] == 0) --HCLen;

  if (aBest) {
    const Int64 Dynamic = CalcDynamicBitCount(aStream, CodeLens.get(), CodeLenLens, HCLen, Lens, HLit, aUseDeflate64);
    const Int64 Static = CalcStaticBitCount(aStream, aUseDeflate64);
    const Int64 Stored = (Int64(aStream->StoredSize()) + 4) * 8;
    // Ties keep the dynamic block, and stored must be strictly smaller to win. With dynamic 900,
    // static 800 and stored 832 bits, the static block is written.
    if (Static < Dynamic) {
      if (Stored < Static)
        EncodeLZStreamStored(aFinalBlock, aStream, aBitStrm);
      else
        EncodeLZStreamStatic(aFinalBlock, aUseDeflate64, aStream, aBitStrm);
      return;
    }
    if (Stored < Dynamic) {
      EncodeLZStreamStored(aFinalBlock, aStream, aBitStrm);
      return;
    }
  }

  TOwned<TAbDfDecodeHuffmanTree> CodeLenTree(New<TAbDfDecodeHuffmanTree>(19, dfc_CodeLenCodeLength, huEncoding));
  CodeLenTree->Build(CodeLenLens, 0, 19, dfc_LitExtraBits, 19);
  TOwned<TAbDfDecodeHuffmanTree> LitTree(New<TAbDfDecodeHuffmanTree>(286, dfc_LitDistCodeLength, huEncoding));
  LitTree->Build(Lens, 0, HLit, dfc_LitExtraBits, dfc_LitExtraOffset);
  TOwned<TAbDfDecodeHuffmanTree> DistTree(
      New<TAbDfDecodeHuffmanTree>(aUseDeflate64 ? 32 : 30, dfc_LitDistCodeLength, huEncoding));
  DistTree->Build(Lens, HLit, HDist, dfc_DistExtraBits, dfc_DistExtraOffset);

  aBitStrm->PutBits(aFinalBlock ? 5 : 4, 3);
  // Packs the three counts into 14 bits, HLIT lowest. HLit 286, HDist 30 and HCLen 19 give 29 +
  // 928 + 15360 = 16317.
  aBitStrm->PutBits(Cardinal((HLit - 257) + 32 * (HDist - 1) + 1024 * (HCLen - 4)), 14);
  for (Integer I = 0; I < HCLen; ++I) aBitStrm->PutBits(Cardinal(CodeLenLens[dfc_CodeLengthIndex[I]]), 3);
  CodeLens->Encode(aBitStrm, CodeLenTree.get());
  aStream->Encode(aBitStrm, LitTree.get(), DistTree.get(), aUseDeflate64);
  OutputEndOfBlock(aBitStrm, LitTree.get());
  aStream->Clear();
}

void WriteBlock(TBlockKind aKind, bool aFinalBlock, bool aUseDeflate64, TAbDfLZStream* aStream,
                TAbDfOutBitStream* aBitStrm, TAbLogger* aLog) {
  if (aKind == bkStatic)
    EncodeLZStreamStatic(aFinalBlock, aUseDeflate64, aStream, aBitStrm);
  else
    EncodeLZStreamDynamic(aFinalBlock, aUseDeflate64, aKind == bkBest, aStream, aBitStrm, aLog);
}

// Doubles a search setting without overflowing the "unlimited" value.
Integer Doubled(Integer aValue) { return aValue > MaxInt / 2 ? MaxInt : aValue * 2; }

// Copies the source straight into stored blocks, without window or bit stream. Empty input still
// yields one final block of length 0.
LongInt DeflateStored(TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper) {
  const bool UseCRC32 = !(aHelper->Options() & dfc_UseAdler32);
  LongInt Checksum = UseCRC32 ? -1 : 1;
  const Int64 Total = aHelper->StreamSize() > 0 ? aHelper->StreamSize() : aSource->Size() - aSource->Position();
  Int64 Left = std::max<Int64>(Total, 0);
  Int64 Done = 0;
  // Five bytes in front of the data hold the block header, so header and data go out in one write.
  std::vector<Byte> Buffer(size_t(StoredBlockSize) + 5);
  bool Final;
  do {
    const Integer Want = Integer(std::min<Int64>(Left, StoredBlockSize));
    Integer Got = 0;
    // Read may deliver less than asked for, so it is repeated until the piece is full or the
    // source ends.
    while (Got < Want) {
      const Integer N = aSource->Read(&Buffer[5 + size_t(Got)], Want - Got);
      if (N <= 0) break;
      Got += N;
    }
    Left -= Got;
    Done += Got;
    // A source that ends early still ends the output with a final block.
    Final = Left == 0 || Got < Want;
    if (aHelper->OnProgressStep && Total > 0)
      aHelper->OnProgressStep(Integer(std::lround(double(Done) * 100.0 / double(Total))));
    if (UseCRC32)
      AbUpdateCRCBuffer(Checksum, &Buffer[5], Got);
    else
      AbUpdateAdlerBuffer(Checksum, &Buffer[5], Got);
    // Each block ends on a byte boundary, so the three header bits and their padding fill exactly
    // one byte.
    Buffer[0] = Final ? 1 : 0;
    // LEN and its complement go low byte first: 1000 is written as E8 03 17 FC.
    Buffer[1] = Byte(Got);
    Buffer[2] = Byte(Got >> 8);
    Buffer[3] = Byte(~Got);
    Buffer[4] = Byte(~Got >> 8);
    aDest->WriteBuffer(Buffer.data(), 5 + Got);
  } while (!Final);
  return FinalChecksum(Checksum, UseCRC32);
}

// Lazy matching: a match found at one position is held in Pending while the next position is
// searched. If that gives a match, the held one shrinks to a single literal; otherwise the held
// match is written.
LongInt DeflateStaticDynamic(TBlockKind aKind, TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper,
                             TAbLogger* aLog) {
  const bool UseDeflate64 = aHelper->Options() & dfc_UseDeflate64;
  const bool UseCRC32 = !(aHelper->Options() & dfc_UseAdler32);
  TOwned<TAbDfInputWindow> Window(New<TAbDfInputWindow>(aSource, aHelper->StreamSize(), aHelper->WindowSize(),
                                                         aHelper->ChainLength(), UseDeflate64, UseCRC32,
                                                         aHelper->OnProgressStep));
  TOwned<TAbDfOutBitStream> BitStrm(New<TAbDfOutBitStream>(aDest));
  TOwned<TAbDfLZStream> LZ(New<TAbDfLZStream>(Window.get(), UseDeflate64, aLog));

  Integer Ample = aHelper->AmpleLength();
  Integer MaxLazy = aHelper->MaxLazyLength();
  bool CheckedText = false;
  bool ZeroLiteral = false;
  bool Full = false;
  TAbDfMatch Pending, Match;
  auto Literal = [&](Byte C) {
    ZeroLiteral |= C == 0;
    Full = LZ->AddLiteral(C);
  };
  // A match needs three bytes, so the last one or two bytes are handled after the loop.
  while (Window->GetNextKeyLength() == 3) {
    // Text (no zero bytes in the first KiB) is worth searching harder.
    if (!CheckedText && LZ->StoredSize() == 1024) {
      CheckedText = true;
      if (aHelper->PKZipOption() == 'n' && !ZeroLiteral) {
        // aHelper is Deflate's private copy, so the caller's settings stay as they were. A lazy
        // length of 0 stays 0 when doubled, which keeps lazy matching off.
        aHelper->SetAmpleLength(Doubled(aHelper->AmpleLength()));
        aHelper->SetMaxLazyLength(Doubled(aHelper->MaxLazyLength()));
        aHelper->SetChainLength(Doubled(aHelper->ChainLength()));
        Ample = aHelper->AmpleLength();
        MaxLazy = aHelper->MaxLazyLength();
        Window->SetChainLength(aHelper->ChainLength());
      }
    }
    // A full block is written before anything more is added. A match still in Pending is not part
    // of it and goes into the next block.
    if (Full) {
      WriteBlock(aKind, false, UseDeflate64, LZ.get(), BitStrm.get(), aLog);
      Full = false;
    }
    Window->FindLongestMatch(Ample, Match, Pending);
    // A short match far back costs more than its literals.
    if (Match.maLen == 3 && Match.maDist > 4096) Match.maLen = 0;
    if (Match.maLen > 0) {
      if (Pending.maLen > 0) Literal(Pending.maLit);
      Pending = Match;
      Window->AdvanceByOne();
      // Long enough to take without looking further. With lazy matching off MaxLazy is 0, so each
      // match is taken at once.
      if (Pending.maLen >= MaxLazy) {
        Full = LZ->AddLenDist(Pending.maLen, Pending.maDist);
        // AdvanceByOne has already passed the first byte of the match, so a length of 10 leaves 9
        // to go.
        Window->Advance(Pending.maLen - 1, Pending.maLen - 1);
        Pending.maLen = 0;
      }
    } else {
      if (Pending.maLen > 0) {
        Full = LZ->AddLenDist(Pending.maLen, Pending.maDist);
        // Pending began one byte before the current position, so again maLen - 1 bytes remain. The
        // second count is one lower than above because FindLongestMatch has already run at this
        // position.
        Window->Advance(Pending.maLen - 1, Pending.maLen - 2);
      } else {
        Literal(Match.maLit);
        Window->AdvanceByOne();
      }
      Pending.maLen = 0;
    }
  }
  // Makes room before the tail is added.
  if (Full) WriteBlock(aKind, false, UseDeflate64, LZ.get(), BitStrm.get(), aLog);
  if (Pending.maLen > 0) {
    // Pending started one byte back and fewer than three bytes remain, so its length can only be
    // 3. It covers the whole tail and no literals follow.
    if (Pending.maLen != 3) Assert(false, u"DeflateStaticDynamic: previous match should be length 3");
    LZ->AddLenDist(Pending.maLen, Pending.maDist);
  } else {
    while (Window->GetNextKeyLength() > 0) Literal(Window->GetNextChar());
  }
  // Written even when the LZ stream is empty, since the output needs a block with BFINAL.
  WriteBlock(aKind, true, UseDeflate64, LZ.get(), BitStrm.get(), aLog);
  BitStrm->Finish();
  return FinalChecksum(Window->Checksum(), UseCRC32);
}
}  // namespace

LongInt Deflate(TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper) {
  Assert(aSource != nullptr, u"Deflate: aSource stream cannot be nil");
  Assert(aDest != nullptr, u"Deflate: aDest stream cannot be nil");
  if (aHelper && (aHelper->Options() & 7) == 0)
    Assert(false, u"Deflate: aHelper.Options must enable some kind of archiving");
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  if (aHelper) Helper->Assign(aHelper);
  // Without a progress callback the size is set to 0, which makes DeflateStored measure the rest
  // of the source itself.
  if (!Helper->OnProgressStep)
    Helper->SetStreamSize(0);
  else if (Helper->StreamSize() == -1)
    Helper->SetStreamSize(aSource->Size());
  // Must precede the -1 conversion below, or an unlimited lazy length would survive with lazy
  // matching turned off.
  if (!(Helper->Options() & dfc_UseLazyMatch)) Helper->SetMaxLazyLength(0);
  if (Helper->AmpleLength() == -1) Helper->SetAmpleLength(MaxInt);
  if (Helper->MaxLazyLength() == -1) Helper->SetMaxLazyLength(MaxInt);
  if (Helper->ChainLength() == -1) Helper->SetChainLength(MaxInt);

  TOwned<TAbLogger> Log;
  if (!Helper->LogFile().empty()) {
    Log.reset(New<TAbLogger>(Helper->LogFile()));
    Log->WriteLine(u"DEFLATING STREAM...");
    Log->WriteLine(u"Need to recompile the app with UseLogging turned on");
  }
  // The reported sizes are differences from these positions, so neither stream has to start at 0.
  const Int64 SourceStart = aSource->Position();
  const Int64 DestStart = aDest->Position();
  LongInt Result;
  try {
    switch (Helper->Options() & 7) {
      case dfc_CanUseStored:
        Result = DeflateStored(aSource, aDest, Helper.get());
        break;
      case dfc_CanUseStatic:
        Result = DeflateStaticDynamic(bkStatic, aSource, aDest, Helper.get(), Log.get());
        break;
      case dfc_CanUseDynamic:
        Result = DeflateStaticDynamic(bkDynamic, aSource, aDest, Helper.get(), Log.get());
        break;
      // Mixed block kinds come here, and the smallest coding is chosen block by block.
      default:
        Result = DeflateStaticDynamic(bkBest, aSource, aDest, Helper.get(), Log.get());
        break;
    }
  } catch (const EAbInternalDeflateError& E) {
    // Callers see only the public exception type; the helper's sizes are then left unchanged.
    throw EAbDeflateError(E.Message());
  }
  if (aHelper) {
    aHelper->SetNormalSize(aSource->Position() - SourceStart);
    aHelper->SetCompressedSize(aDest->Position() - DestStart);
  }
  return Result;
}
