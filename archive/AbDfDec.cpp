#include "AbDfDec.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "AbDfOutW.h"
#include "AbDfStrm.h"

namespace {
using TTable = TAbDfDecodeTable;

[[noreturn]] void Corrupt(const char16_t* aText) { throw EAbInternalInflateError(aText); }

// The hot loop runs while this many input bytes are buffered: one round
// takes up to three refills, each loading 8 bytes at most 7 past the last.
constexpr Integer FastInputMargin = 32;

enum TRunResult { rrEndOfBlock, rrNeedInput, rrOutputFull, rrBadLength, rrBadDistance, rrTooFar, rrNoData };

inline UInt64 Load64(const Byte* P) {
  UInt64 V;
  std::memcpy(&V, P, 8);
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap64(V);
  return V;
}

// Decodes symbols until the block ends, the output reaches aStop, or (not
// Tail) the input runs low. Tail mode runs over the last bytes of the source,
// followed by zero padding, and fails once it consumes a bit past the data.
template <bool Tail>
TRunResult Run(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop, const Byte* const aStart,
               const TTable& aLit, const TTable& aDist) {
  UInt64 Bits = aIn.Bits;
  Cardinal Count = aIn.Count;
  const Byte* In = aIn.Pos;
  const Byte* const InEnd = aIn.End;
  Byte* Out = aOut;
  const Cardinal* const Lit = aLit.Entries.data();
  const Cardinal LitMask = aLit.RootMask, LitRoot = aLit.RootBits;
  const Cardinal* const Dist = aDist.Entries.data();
  const Cardinal DistMask = aDist.RootMask, DistRoot = aDist.RootBits;

  // Tops Bits up to 56..63 valid bits; the bytes past them are loaded again
  // by the next refill, which is harmless since they are the same bits.
  auto Refill = [&] {
    Bits |= Load64(In) << Count;
    In += (63 - Count) >> 3;
    Count |= 56;
  };
  auto Consume = [&](Cardinal N) {
    Bits >>= N;
    Count -= N;
  };
  auto PastEnd = [&] { return Tail && (In - InEnd) * 8 > NativeInt(Count); };
  auto Lookup = [&](const Cardinal* T, Cardinal Mask, Cardinal Root) {
    Cardinal E = T[Bits & Mask];
    if (E & TTable::fSubtable) E = T[(E >> 16) + ((Bits >> Root) & ((1u << ((E >> 8) & 15)) - 1))];
    return E;
  };
  // The base plus the extra bits that follow the code.
  auto Value = [&](Cardinal E) {
    return (E >> 16) + Cardinal((Bits & ((UInt64(1) << (E & 0xFF)) - 1)) >> ((E >> 8) & 15));
  };

  TRunResult Result;
  for (;;) {
    if (!Tail && InEnd - In < FastInputMargin) {
      Result = rrNeedInput;
      break;
    }
    if (Out >= aStop) {
      Result = rrOutputFull;
      break;
    }
    Refill();
    // Literals come from the root alone in the common case, so the flag is
    // tested before the subtable is followed.
    Cardinal E = Lit[Bits & LitMask];
    if (E & TTable::fLiteral) {
      Consume(E & 0xFF);
      if (PastEnd()) {
        Result = rrNoData;
        break;
      }
      *Out++ = Byte(E >> 16);
      if constexpr (Tail) continue;
      // One refill holds 56 bits: room for two more codes of at most 15
      // bits, so runs of literals take a third of the refills and checks.
      if (Out >= aStop) continue;
      E = Lit[Bits & LitMask];
      if (!(E & TTable::fLiteral)) goto NotLiteral;
      Consume(E & 0xFF);
      *Out++ = Byte(E >> 16);
      if (Out >= aStop) continue;
      E = Lit[Bits & LitMask];
      if (!(E & TTable::fLiteral)) goto NotLiteral;
      Consume(E & 0xFF);
      *Out++ = Byte(E >> 16);
      continue;
    NotLiteral:
      // The code is in the bits left; its extra bits may not be.
      Refill();
    }
    if (E & TTable::fSubtable) {
      E = Lit[(E >> 16) + ((Bits >> LitRoot) & ((1u << ((E >> 8) & 15)) - 1))];
      if (E & TTable::fLiteral) {
        Consume(E & 0xFF);
        if (PastEnd()) {
          Result = rrNoData;
          break;
        }
        *Out++ = Byte(E >> 16);
        continue;
      }
    }
    if (E & (TTable::fEndOfBlock | TTable::fInvalid)) {
      if (E & TTable::fInvalid) {
        Result = rrBadLength;
        break;
      }
      Consume(E & 0xFF);
      Result = PastEnd() ? rrNoData : rrEndOfBlock;
      break;
    }
    const Cardinal Len = Value(E);
    Consume(E & 0xFF);
    if (Count < 32) Refill();
    E = Lookup(Dist, DistMask, DistRoot);
    if (E & TTable::fInvalid) {
      Result = rrBadDistance;
      break;
    }
    const size_t Distance = Value(E);
    Consume(E & 0xFF);
    if (PastEnd()) {
      Result = rrNoData;
      break;
    }
    if (Distance > size_t(Out - aStart)) {
      Result = rrTooFar;
      break;
    }
    // Block copies may run up to 15 bytes past the match (the window keeps
    // room for that). A distance below 8 is a repeating pattern: after its
    // first 8 bytes, 8-byte copies come from whole periods back.
    const Byte* From = Out - Distance;
    Byte* const End = Out + Len;
    if (Distance >= 16) {
      do {
        std::memcpy(Out, From, 16);
        Out += 16;
        From += 16;
      } while (Out < End);
    } else {
      if (Distance < 8) {
        for (int I = 0; I < 8; ++I) Out[I] = From[I];
        Out += 8;
        From = Out - (8 + Distance - 1) / Distance * Distance;
      }
      while (Out < End) {
        std::memcpy(Out, From, 8);
        Out += 8;
        From += 8;
      }
    }
    Out = End;
  }
  // Whole bytes still in Bits go back to the buffer.
  In -= Count >> 3;
  Count &= 7;
  Bits &= (UInt64(1) << Count) - 1;
  if (Tail && In > InEnd) {
    In = InEnd;
    Count = 0;
    Bits = 0;
  }
  aIn.Bits = Bits;
  aIn.Count = Count;
  aIn.Pos = In;
  aOut = Out;
  return Result;
}

// The tables of one Inflate call, reused by its dynamic blocks.
struct TDynamicTables {
  TTable Lit, Dist;
};
}  // namespace

void DecodeData(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, const TAbDfDecodeTable& aLit,
                const TAbDfDecodeTable& aDist, bool aDeflate64) {
  for (;;) {
    const bool Ended = aStream->Fill(FastInputMargin);
    TAbDfBitState In = aStream->State();
    Byte* Out = aWindow->Current();
    const bool Tail = Ended && In.End - In.Pos < FastInputMargin;
    const TRunResult Result =
        Tail ? Run<true>(In, Out, aWindow->Stop(), aWindow->Start(), aLit, aDist)
             : Run<false>(In, Out, aWindow->Stop(), aWindow->Start(), aLit, aDist);
    aStream->SetState(In);
    aWindow->SetCurrent(Out);
    switch (Result) {
      case rrEndOfBlock:
        return;
      case rrNeedInput:
        break;
      case rrOutputFull:
        aWindow->Overflow();
        break;
      case rrBadLength:
        Corrupt(u"decoded an invalid length symbol: greater than 285 [DecodeData]");
      case rrBadDistance:
        // Without deflate64 an unreached entry reads as a symbol above 29.
        Corrupt(aDeflate64 ? u"decoded an invalid distance symbol: no code reaches it [DecodeData]"
                           : u"decoded an invalid distance symbol: greater than 29 [DecodeData]");
      case rrTooFar:
        Corrupt(AbDistanceTooFarText);
      case rrNoData:
        Corrupt(u"no more compressed data in stream [TAbDfInBitStream.DiscardBits]");
    }
  }
}

void InflateStoredBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow) {
  constexpr Integer BufferSize = 16384;
  aStream->AlignToByte();
  const Integer Len = aStream->ReadBits(16);
  const Integer NotLen = aStream->ReadBits(16);
  if (Len != (~NotLen & 0xFFFF))
    Corrupt(u"invalid stored block (length and NOT length do not match) [InflateStoredBlock]");
  Byte Buffer[BufferSize];
  for (Integer Left = Len; Left > 0;) {
    const Integer N = std::min(Left, BufferSize);
    aStream->ReadBuffer(Buffer, N);
    aWindow->AddBuffer(Buffer, N);
    Left -= N;
  }
}

void InflateStaticBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, bool aDeflate64) {
  DecodeData(aStream, aWindow, AbStaticLiteralTable(aDeflate64), AbStaticDistanceTable(aDeflate64),
             aDeflate64);
}

void ReadLitDistCodeLengths(TAbDfInBitStream* aStream, TAbDfDecodeHuffmanTree* aCodeLenTree,
                            Byte* aCodeLens, Integer aCount) {
  constexpr Integer MaxCount = 286 + 32;
  std::memset(aCodeLens, 0, MaxCount);
  const Integer LookupBits = aCodeLenTree->LookupBitLength();
  if (LookupBits == 0) Corrupt(u"decoded a code length out of range {ReadLitDistCodeLengths}");
  Integer I = 0;
  while (I < aCount) {
    const Integer Peek = aStream->PeekBits(LookupBits + 7);
    const Integer Entry = aCodeLenTree->Decode(Peek & Integer(AbExtractMask[LookupBits - 1]));
    const Integer Symbol = Entry & 0xFFFF;
    const Integer CodeLen = (Entry >> 16) & 0xFF;
    if (Symbol > 18) Corrupt(u"decoded a symbol not between 0 and 18 {ReadLitDistCodeLengths}");
    if (CodeLen < 1 || CodeLen > LookupBits)
      Corrupt(u"decoded a code length out of range {ReadLitDistCodeLengths}");
    if (Symbol < 16) {
      aStream->DiscardBits(CodeLen);
      aCodeLens[I++] = Byte(Symbol);
      continue;
    }
    Integer ExtraBits, Repeat;
    Byte Value = 0;
    if (Symbol == 16) {
      if (I == 0)
        Corrupt(u"repeat of a code length before any length was read {ReadLitDistCodeLengths}");
      ExtraBits = 2;
      Repeat = 3;
      Value = aCodeLens[I - 1];
    } else if (Symbol == 17) {
      ExtraBits = 3;
      Repeat = 3;
    } else {
      ExtraBits = 7;
      Repeat = 11;
    }
    Repeat += (Peek >> CodeLen) & Integer(AbExtractMask[ExtraBits - 1]);
    aStream->DiscardBits(CodeLen + ExtraBits);
    if (Repeat > aCount - I)
      Corrupt(u"a repeated code length runs past the declared count {ReadLitDistCodeLengths}");
    std::memset(aCodeLens + I, Value, size_t(Repeat));
    I += Repeat;
  }
}

void InflateDynamicBlock(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, bool aDeflate64,
                         TAbDfDecodeTable& aLit, TAbDfDecodeTable& aDist) {
  const Integer LitCount = aStream->ReadBits(5) + 257;
  const Integer DistCount = aStream->ReadBits(5) + 1;
  const Integer CodeLenCount = aStream->ReadBits(4) + 4;
  if (LitCount > 286)
    Corrupt(u"count of literal codes in dynamic block is greater than 286 [InflateDynamicBlock]");
  if (!aDeflate64 && DistCount > 30)
    Corrupt(u"count of distance codes in dynamic block is greater than 30 [InflateDynamicBlock]");

  Integer CodeLenLengths[19] = {};
  for (Integer I = 0; I < CodeLenCount; ++I)
    CodeLenLengths[dfc_CodeLengthIndex[I]] = aStream->ReadBits(3);
  Integer Left = 1;  // code space left; over-subscribed lengths are corrupt
  for (Integer L = 1; L <= dfc_CodeLenCodeLength; ++L) {
    Left *= 2;
    for (Integer Len : CodeLenLengths) Left -= Len == L;
  }
  if (Left < 0) Corrupt(u"code lengths over-subscribe the code space [InflateDynamicBlock]");

  Byte Lengths[286 + 32];
  TOwned<TAbDfDecodeHuffmanTree> CodeLenTree(
      New<TAbDfDecodeHuffmanTree>(19, dfc_CodeLenCodeLength, huDecoding));
  CodeLenTree->Build(CodeLenLengths, 0, 19, dfc_LitExtraBits, 19);
  ReadLitDistCodeLengths(aStream, CodeLenTree.get(), Lengths, LitCount + DistCount);

  if (!aLit.Build(Lengths, LitCount, AbLitSymbols(aDeflate64), AbLitRootBits) ||
      !aDist.Build(Lengths + LitCount, DistCount, AbDistSymbols(aDeflate64), AbDistRootBits))
    Corrupt(u"code lengths over-subscribe the code space [InflateDynamicBlock]");
  DecodeData(aStream, aWindow, aLit, aDist, aDeflate64);
}

LongInt Inflate(TStream* aSource, TStream* aDest, TAbDeflateHelper* aHelper) {
  Assert(aSource != nullptr, u"Deflate: aSource stream cannot be nil");
  Assert(aDest != nullptr, u"Deflate: aDest stream cannot be nil");
  TAbDeflateHelper* Helper = nullptr;
  TAbLogger* Log = nullptr;
  TAbDfInBitStream* Bits = nullptr;
  TAbDfOutputWindow* Window = nullptr;
  // Frees in the documented order; the window's last write may fail, and
  // the bit stream must still give back the unread bytes.
  auto FreeAll = [&] {
    std::exception_ptr First;
    auto FreeOne = [&](auto*& Obj) {
      try {
        FreeAndNil(Obj);
      } catch (...) {
        if (!First) First = std::current_exception();
      }
    };
    FreeOne(Helper);
    FreeOne(Window);
    FreeOne(Bits);
    FreeOne(Log);
    return First;
  };

  const Int64 SourceStart = aSource->Position();
  const Int64 DestStart = aDest->Position();
  bool TestOnly = false;
  LongInt Result = 0;
  try {
    Helper = New<TAbDeflateHelper>();
    if (aHelper) Helper->Assign(aHelper);
    if (!Helper->OnProgressStep) {
      Helper->SetStreamSize(0);
    } else if (Helper->StreamSize() == -1) {
      Helper->SetStreamSize(aSource->Size());
    }
    if (!Helper->LogFile().empty()) {
      Log = New<TAbLogger>(Helper->LogFile());
      Log->WriteLine(u"INFLATING STREAM...");
      Log->WriteLine(u"Need to recompile the app with UseLogging turned on");
    }
    Bits = New<TAbDfInBitStream>(aSource, Helper->OnProgressStep, Helper->StreamSize());
    const bool Deflate64 = Helper->Options() & dfc_UseDeflate64;
    const bool UseCRC32 = !(Helper->Options() & dfc_UseAdler32);
    TestOnly = Helper->Options() & dfc_TestOnly;
    Window = New<TAbDfOutputWindow>(aDest, Deflate64, UseCRC32,
                                    Integer(std::clamp<Int64>(Helper->PartialSize(), 0, 1 << 30)),
                                    TestOnly, Log);
    Window->SetOutputLimit(Helper->OutputLimit());
    TDynamicTables Tables;
    bool Final;
    do {
      Final = Bits->ReadBit();
      switch (Bits->ReadBits(2)) {
        case 0:
          InflateStoredBlock(Bits, Window);
          break;
        case 1:
          InflateStaticBlock(Bits, Window, Deflate64);
          break;
        case 2:
          InflateDynamicBlock(Bits, Window, Deflate64, Tables.Lit, Tables.Dist);
          break;
        default:
          Corrupt(u"starting new block, but invalid block type [Inflate]");
      }
    } while (!Final);
    Result = Window->Checksum();
    if (TestOnly && aHelper) aHelper->SetNormalSize(Window->Position());
  } catch (const EAbPartSizedInflate&) {
    Result = 0;
  } catch (const EAbAbortProgress&) {
    Result = 0;
  } catch (const EAbInternalInflateError& E) {
    if (Log) Log->WriteLine(Format(u"Internal exception raised: %s", {E.Message()}));
    FreeAll();
    throw EAbInflateError(E.Message());
  } catch (...) {
    FreeAll();
    throw;
  }
  if (std::exception_ptr Failure = FreeAll()) std::rethrow_exception(Failure);
  if (aHelper) {
    if (!TestOnly) aHelper->SetNormalSize(aDest->Position() - DestStart);
    aHelper->SetCompressedSize(aSource->Position() - SourceStart);
  }
  return Result;
}
