#include "AbDfDec.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>

#include "AbDfOutW.h"
#include "AbDfStrm.h"

namespace {
using TTable = TAbDfDecodeTable;

[[noreturn]] void Corrupt(const char16_t* aText) { throw EAbInternalInflateError(aText); }

// The loops run while this many input bytes are buffered (see FastBody).
constexpr Integer FastInputMargin = 32;
// A distance code with its extra bits, deflate64's longest.
constexpr Cardinal MaxDistanceBits = 15 + 14;

enum TRunResult { rrMatch, rrEndOfBlock, rrNeedInput, rrOutputFull, rrBadLength, rrBadDistance, rrTooFar, rrNoData };

#if defined(__GNUC__)
#define NV_INFLATE_INLINE inline __attribute__((always_inline))
#define NV_INFLATE_INLINE_LAMBDA __attribute__((always_inline))
#else
#define NV_INFLATE_INLINE inline
#define NV_INFLATE_INLINE_LAMBDA
#endif

NV_INFLATE_INLINE UInt64 Load64(const Byte* P) {
  UInt64 V;
  std::memcpy(&V, P, 8);
  if constexpr (std::endian::native == std::endian::big) V = __builtin_bswap64(V);
  return V;
}

// A block's two tables as the loops read them.
struct TCodes {
  const Cardinal* Lit;
  Cardinal LitMask, LitRoot;
  const Cardinal* Dist;
  Cardinal DistMask, DistRoot;
  TCodes(const TTable& aLit, const TTable& aDist)
      : Lit(aLit.Entries.data()), LitMask(aLit.RootMask), LitRoot(aLit.RootBits),
        Dist(aDist.Entries.data()), DistMask(aDist.RootMask), DistRoot(aDist.RootBits) {}
};

// The bit reader and table helpers both loops share. Bits holds Count
// valid bits; above them it holds zeros or the bits that follow.
struct TBitReader {
  UInt64 Bits;
  Cardinal Count;
  const Byte* In;

  // Tops Bits up to 56..63 valid bits; the bytes past them are loaded again
  // by the next refill, which is harmless since they are the same bits.
  NV_INFLATE_INLINE void Refill() {
    Bits |= Load64(In) << Count;
    In += (63 - Count) >> 3;
    Count |= 56;
  }
  NV_INFLATE_INLINE void Consume(Cardinal N) {
    Bits >>= N;
    Count -= N;
  }
  NV_INFLATE_INLINE Cardinal Lookup(const Cardinal* T, Cardinal Mask, Cardinal Root) const {
    Cardinal E = T[Bits & Mask];
    if (E & TTable::fSubtable) E = Sub(T, E, Root);
    return E;
  }
  NV_INFLATE_INLINE Cardinal Sub(const Cardinal* T, Cardinal E, Cardinal Root) const {
    return T[(E >> 16) + ((Bits >> Root) & ((1u << ((E >> 8) & 15)) - 1))];
  }
  // The base plus the extra bits that follow the code. With BMI2 one
  // instruction keeps the low E & 0xFF bits, and the shift takes its count
  // from bits 8..13, whose kind flags are clear for lengths and distances.
  template <bool Bmi2 = false>
  NV_INFLATE_INLINE Cardinal Value(Cardinal E) const {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if constexpr (Bmi2) {
      UInt64 Low;
      asm("bzhi %2, %1, %0" : "=r"(Low) : "r"(Bits), "r"(UInt64(E)));
      return (E >> 16) + Cardinal(Low >> ((E >> 8) & 63));
    }
#endif
    return (E >> 16) + Cardinal((Bits & ((UInt64(1) << (E & 0xFF)) - 1)) >> ((E >> 8) & 15));
  }
  // E, not a literal, ends the block, is invalid or starts a match: then
  // the length's extra bits, the distance code and its extra bits follow.
  // Both loops refill before a symbol: the 56 bits hold a length code with
  // its extra bits and a distance code with its own (48 at most), except
  // after a deflate64 length with 16 extra bits (60 at most): then the
  // distance needs a refill of its own.
  template <bool Bmi2 = false>
  NV_INFLATE_INLINE TRunResult Symbol(Cardinal E, const TCodes& C, Cardinal& Len, size_t& Distance) {
    if (E & (TTable::fEndOfBlock | TTable::fInvalid)) {
      if (E & TTable::fInvalid) return rrBadLength;
      Consume(E & 0xFF);
      return rrEndOfBlock;
    }
    Len = Value<Bmi2>(E);
    Consume(E & 0xFF);
    if (Count < MaxDistanceBits) [[unlikely]]
      Refill();
    E = Lookup(C.Dist, C.DistMask, C.DistRoot);
    if (E & TTable::fInvalid) return rrBadDistance;
    Distance = Value<Bmi2>(E);
    Consume(E & 0xFF);
    return rrMatch;
  }
};

// Copies a match of Len bytes from Distance back. Block copies may run up to
// 31 bytes past the match (the window keeps room for that). A distance below
// 8 is a repeating pattern: after its first 8 bytes, 8-byte copies come from
// whole periods back.
NV_INFLATE_INLINE Byte* CopyMatch(Byte* Out, size_t Distance, Cardinal Len) {
  const Byte* From = Out - Distance;
  Byte* const End = Out + Len;
  if (Distance >= 16) {
    // Most matches are short: their first 32 bytes go without a test.
    std::memcpy(Out, From, 16);
    std::memcpy(Out + 16, From + 16, 16);
    Out += 32;
    From += 32;
    while (Out < End) {
      std::memcpy(Out, From, 16);
      Out += 16;
      From += 16;
    }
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
  return End;
}

// Writes the state back: whole bytes still in Bits go back to the buffer.
void PutBack(TBitReader& R, TAbDfBitState& aIn) {
  R.In -= R.Count >> 3;
  R.Count &= 7;
  R.Bits &= (UInt64(1) << R.Count) - 1;
  aIn.Bits = R.Bits;
  aIn.Count = R.Count;
  aIn.Pos = R.In;
}

// Literal entries written per round of the fast loop, each at most
// AbLitRootBits long and up to two bytes: one refill covers them and the
// lookup after them.
constexpr Cardinal FastLiteralEntries = 4;
static_assert(FastLiteralEntries * AbLitRootBits + AbLitRootBits <= 56);
constexpr NativeInt FastOutputMargin = 2 * FastLiteralEntries;

// The fast loop: runs while the input holds FastInputMargin bytes and the
// output is more than FastOutputMargin bytes before aStop, so it needs no
// end checks within a round. It decodes exactly what Run does; a match
// starts, as there, before aStop and may end past it. Likely: how many
// likely literal bit counts the literal table names (0, 1 or 2).
template <bool Bmi2, int Likely>
NV_INFLATE_INLINE TRunResult FastBody(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop,
                                      const Byte* const aStart, const TTable& aLit,
                                      const TTable& aDist) {
  TBitReader R{aIn.Bits, aIn.Count, aIn.Pos};
  const Byte* const InEnd = aIn.End;
  Byte* Out = aOut;
  const TCodes C(aLit, aDist);
  const Cardinal LikelyBits = aLit.LikelyBits, LikelyBits2 = aLit.LikelyBits2;
  const UInt64 LikelyMask = (UInt64(1) << LikelyBits) | (UInt64(1) << LikelyBits2);
  // One literal entry: its byte or two, the second one written either way.
  auto PutBytes = [&](Cardinal E) NV_INFLATE_INLINE_LAMBDA {
    if constexpr (std::endian::native == std::endian::little) {
      const Word Two = Word(E >> 16);
      std::memcpy(Out, &Two, 2);
    } else {
      Out[0] = Byte(E >> 16);
      Out[1] = Byte(E >> 24);
    }
    Out += 1 + ((E >> 14) & 1);
  };
  auto PutLiteral = [&](Cardinal E) NV_INFLATE_INLINE_LAMBDA {
    R.Consume(E & 0xFF);
    PutBytes(E);
  };

  TRunResult Result = rrNeedInput;
  R.Refill();
  // At the top of each round: at least 56 bits and E the root entry.
  Cardinal E = C.Lit[R.Bits & C.LitMask];
  // After a refill In stands 7 or 8 bytes past the bits not yet consumed; a
  // round consumes at most 12 bytes, so its 8-byte loads stay short of InEnd
  // when it starts at InLimit. The caller leaves room for one round.
  const Byte* const InLimit = InEnd - (FastInputMargin - 8);
  Byte* const OutLimit = aStop - FastOutputMargin;
  while (R.In <= InLimit && Out < OutLimit) {
    if (E & TTable::fLiteral) {
      if constexpr (Likely == 1) {
        // Most literals here take LikelyBits: the entry after one that
        // does is looked up before it arrives, and the bits are dropped by
        // that constant count, so that a run of them waits for no entry.
        // Another count costs a mispredicted branch and the usual lookup.
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
        for (Cardinal K = 1; K < FastLiteralEntries; ++K) {
          const Cardinal Next = C.Lit[(R.Bits >> LikelyBits) & C.LitMask];
          const Cardinal Used = E & 0xFF;
          PutBytes(E);
          if (Used == LikelyBits) {
            Cardinal Drop = LikelyBits;
#if defined(__GNUC__)
            asm("" : "+r"(Drop));  // not the entry's count, which it equals
#endif
            R.Consume(Drop);
            E = Next;
          } else {
            R.Consume(Used);
            E = C.Lit[R.Bits & C.LitMask];
          }
          if (!(E & TTable::fLiteral)) goto NotLiteral;
        }
      } else if constexpr (Likely == 2) {
        // Most literals take one of two counts, each about as often: the
        // entries after both are looked up ahead and one is picked without
        // a branch, which would miss half the time.
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
        for (Cardinal K = 1; K < FastLiteralEntries; ++K) {
          Cardinal Next = C.Lit[(R.Bits >> LikelyBits2) & C.LitMask];
          const Cardinal NextA = C.Lit[(R.Bits >> LikelyBits) & C.LitMask];
          const Cardinal Used = E & 0xFF;
          PutLiteral(E);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
          asm("cmpl %[a], %[u]\n\tcmove %[x], %[r]"
              : [r] "+r"(Next)
              : [u] "r"(Used), [a] "r"(LikelyBits), [x] "r"(NextA)
              : "cc");
#else
          if (Used == LikelyBits) Next = NextA;
#endif
          // One test for both counts: two tests would branch on which.
          if (!((LikelyMask >> Used) & 1)) Next = C.Lit[R.Bits & C.LitMask];
          E = Next;
          if (!(E & TTable::fLiteral)) goto NotLiteral;
        }
      } else {
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
        for (Cardinal K = 1; K < FastLiteralEntries; ++K) {
          PutLiteral(E);
          E = C.Lit[R.Bits & C.LitMask];
          if (!(E & TTable::fLiteral)) goto NotLiteral;
        }
      }
      PutLiteral(E);
      E = C.Lit[R.Bits & C.LitMask];
      R.Refill();
      continue;
    NotLiteral:
      // The code is in the bits left; its extra bits may not be.
      R.Refill();
    }
    // Every other way here refilled just before: 56 bits or more.
    if (E & TTable::fSubtable) {
      E = R.Sub(C.Lit, E, C.LitRoot);
      if (E & TTable::fLiteral) {
        R.Consume(E & 0xFF);
        *Out++ = Byte(E >> 16);
        R.Refill();
        E = C.Lit[R.Bits & C.LitMask];
        continue;
      }
    }
    Cardinal Len;
    size_t Distance;
    Result = R.template Symbol<Bmi2>(E, C, Len, Distance);
    if (Result != rrMatch) break;
    if (Distance > size_t(Out - aStart)) {
      Result = rrTooFar;
      break;
    }
    {
      // The next entry is looked up before the refill when the bits left
      // hold a root index (the refill only adds bits above them), so that
      // the lookup does not wait for it.
      const bool Short = R.Count < C.LitRoot;
      E = C.Lit[R.Bits & C.LitMask];
      R.Refill();
      if (Short) E = C.Lit[R.Bits & C.LitMask];
    }
    Out = CopyMatch(Out, Distance, Len);
  }
  PutBack(R, aIn);
  aOut = Out;
  return Result;
}

// One function for each kind of loop, so that each gets its own registers.
template <int Likely>
TRunResult FastPortable(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop, const Byte* const aStart,
                        const TTable& aLit, const TTable& aDist) {
  return FastBody<false, Likely>(aIn, aOut, aStop, aStart, aLit, aDist);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Where the processor has them, shifts by a register count and bit-field
// masks take one instruction each instead of three, and the fast loop is
// made of little else.
template <int Likely>
__attribute__((target("bmi2"))) TRunResult FastBmi2(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop,
                                                    const Byte* const aStart, const TTable& aLit,
                                                    const TTable& aDist) {
  return FastBody<true, Likely>(aIn, aOut, aStop, aStart, aLit, aDist);
}
#endif

std::atomic<bool> UseProcessorFeatures{true};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
bool HasBmi2() {
  static const bool Has = __builtin_cpu_supports("bmi2");
  return Has && UseProcessorFeatures.load(std::memory_order_relaxed);
}
#endif

TRunResult Fast(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop, const Byte* const aStart,
                const TTable& aLit, const TTable& aDist) {
  const int Likely = aLit.LikelyBits2 ? 2 : aLit.LikelyBits ? 1 : 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (HasBmi2())
    return Likely == 2 ? FastBmi2<2>(aIn, aOut, aStop, aStart, aLit, aDist)
           : Likely    ? FastBmi2<1>(aIn, aOut, aStop, aStart, aLit, aDist)
                       : FastBmi2<0>(aIn, aOut, aStop, aStart, aLit, aDist);
#endif
  return Likely == 2 ? FastPortable<2>(aIn, aOut, aStop, aStart, aLit, aDist)
         : Likely    ? FastPortable<1>(aIn, aOut, aStop, aStart, aLit, aDist)
                     : FastPortable<0>(aIn, aOut, aStop, aStart, aLit, aDist);
}

// Decodes symbols one at a time until the block ends, the output reaches
// aStop, or (not Tail) the input runs low. Tail mode runs over the last
// bytes of the source, followed by zero padding, and fails once it consumes
// a bit past the data.
template <bool Tail>
TRunResult Run(TAbDfBitState& aIn, Byte*& aOut, Byte* const aStop, const Byte* const aStart,
               const TTable& aLit, const TTable& aDist) {
  TBitReader R{aIn.Bits, aIn.Count, aIn.Pos};
  const Byte* const InEnd = aIn.End;
  Byte* Out = aOut;
  const TCodes C(aLit, aDist);
  auto PastEnd = [&] { return Tail && (R.In - InEnd) * 8 > NativeInt(R.Count); };

  TRunResult Result;
  for (;;) {
    if (!Tail && InEnd - R.In < FastInputMargin) {
      Result = rrNeedInput;
      break;
    }
    if (Out >= aStop) {
      Result = rrOutputFull;
      break;
    }
    R.Refill();
    Cardinal E = R.Lookup(C.Lit, C.LitMask, C.LitRoot);
    if (E & TTable::fLiteral) {
      // Of a pair, the first literal only.
      R.Consume((E >> 8) & 15);
      if (PastEnd()) {
        Result = rrNoData;
        break;
      }
      *Out++ = Byte(E >> 16);
      continue;
    }
    Cardinal Len;
    size_t Distance;
    Result = R.Symbol(E, C, Len, Distance);
    if (Result == rrEndOfBlock && PastEnd()) Result = rrNoData;
    if (Result != rrMatch) break;
    if (PastEnd()) {
      Result = rrNoData;
      break;
    }
    if (Distance > size_t(Out - aStart)) {
      Result = rrTooFar;
      break;
    }
    Out = CopyMatch(Out, Distance, Len);
  }
  PutBack(R, aIn);
  if (Tail && aIn.Pos > InEnd) {
    aIn.Pos = InEnd;
    aIn.Count = 0;
    aIn.Bits = 0;
  }
  aOut = Out;
  return Result;
}

// The tables of one Inflate call, reused by its dynamic blocks.
struct TDynamicTables {
  TTable Lit, Dist;
};
}  // namespace

void AbInflateUseProcessorFeatures(bool aUse) { UseProcessorFeatures = aUse; }

void DecodeData(TAbDfInBitStream* aStream, TAbDfOutputWindow* aWindow, const TAbDfDecodeTable& aLit,
                const TAbDfDecodeTable& aDist, bool aDeflate64) {
  for (;;) {
    const bool Ended = aStream->Fill(FastInputMargin);
    TAbDfBitState In = aStream->State();
    Byte* Out = aWindow->Current();
    Byte* const Stop = aWindow->Stop();
    const bool Tail = Ended && In.End - In.Pos < FastInputMargin;
    // Near the stop or the end of the input, one symbol at a time.
    const TRunResult Result =
        Tail                               ? Run<true>(In, Out, Stop, aWindow->Start(), aLit, aDist)
        : Stop - Out <= FastOutputMargin ? Run<false>(In, Out, Stop, aWindow->Start(), aLit, aDist)
                                           : Fast(In, Out, Stop, aWindow->Start(), aLit, aDist);
    aStream->SetState(In);
    aWindow->SetCurrent(Out);
    switch (Result) {
      case rrEndOfBlock:
        return;
      case rrMatch:  // never returned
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
    Byte* const Out = aWindow->Current();
    if (aWindow->Stop() - Out >= N) {
      // Straight into the window when the piece fits before the stop; a
      // piece cut short is not taken, as through the buffer.
      aStream->ReadBuffer(Out, N);
      aWindow->SetCurrent(Out + N);
      if (Out + N >= aWindow->Stop()) aWindow->Overflow();
    } else {
      aStream->ReadBuffer(Buffer, N);
      aWindow->AddBuffer(Buffer, N);
    }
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
  // Nor may they leave part of it unused (an empty code fails at its first
  // look-up, as it always has).
  if (Left > 0 && Left < 1 << dfc_CodeLenCodeLength)
    Corrupt(u"code lengths leave part of the code space unused [InflateDynamicBlock]");

  Byte Lengths[286 + 32];
  TOwned<TAbDfDecodeHuffmanTree> CodeLenTree(
      New<TAbDfDecodeHuffmanTree>(19, dfc_CodeLenCodeLength, huDecoding));
  CodeLenTree->Build(CodeLenLengths, 0, 19, dfc_LitExtraBits, 19);
  ReadLitDistCodeLengths(aStream, CodeLenTree.get(), Lengths, LitCount + DistCount);

  if (!aLit.Build(Lengths, LitCount, AbLitSymbols(aDeflate64), AbLitRootBits) ||
      !aDist.Build(Lengths + LitCount, DistCount, AbDistSymbols(aDeflate64), AbDistRootBits))
    Corrupt(u"code lengths over-subscribe the code space [InflateDynamicBlock]");
  // Encoders fill the code space. The one code they leave short is a lone
  // symbol's, which still takes one bit; a block without matches may also
  // have no distance code at all. Any other gap is damage, which a decoder
  // that only fails where the data reaches the gap would let pass.
  const auto Sound = [](const TTable& T) { return T.SpaceLeft == 0 || (T.Codes == 1 && T.SpaceLeft == 1 << 14); };
  if (!Sound(aLit) || !(Sound(aDist) || aDist.Codes == 0))
    Corrupt(u"code lengths leave part of the code space unused [InflateDynamicBlock]");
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
                                    TestOnly, Log, !Helper->OnProgressStep);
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
