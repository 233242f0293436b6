#include "AbUnzPrcLegacy.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AbDfHufD.h"
#include "AbExcept.h"

namespace {

// Shrink tables.
constexpr Integer Clear = 256;       // control code
constexpr Integer FirstFree = 257;   // first code the table assigns
constexpr Integer InitBits = 9;
constexpr Integer MaxBits = 13;
constexpr Integer MaxCodeMax = 8192;  // table limit

constexpr Byte DLE = 144;  // reduce's escape byte
constexpr Byte FactorMasks[4] = {0x7F, 0x3F, 0x1F, 0x0F};

// Bits that index a follower set of N bytes (1 to 32).
constexpr std::array<Byte, 33> BitsNeeded = [] {
  std::array<Byte, 33> T{};
  for (Integer N = 1; N <= 32; ++N) {
    Integer Bits = 0;
    for (Integer V = N - 1; V > 0; V >>= 1) ++Bits;
    T[size_t(N)] = Byte(std::max(Bits, 1));
  }
  return T;
}();

// Data that would take a decoder outside its tables: the entry cannot be
// what was stored.
[[noreturn]] void Corrupt() { throw EAbZipBadCRC(); }

struct TShrinkTables {
  std::int16_t Prefix[MaxCodeMax + 1];  // -1: free
  Byte Suffix[MaxCodeMax + 1];
  Byte Stack[MaxCodeMax + 1];
  bool HasChild[MaxCodeMax];
};

}  // namespace

void AbReverseBits(Word& W) { W = Word(ByteRevTable[W & 0xFF] << 8 | ByteRevTable[W >> 8]); }

// A Shannon-Fano table as a lookup on the next MaxLength input bits: each
// slot holds the value (low byte) and the bits its code takes (high byte).
struct TAbUnzipHelper::TSFTree {
  Integer MaxLength = 0;
  std::vector<Word> Lookup;
};

void TAbUnzipHelper::Create(TStream* InputStream, TStream* OutputStream) {
  inherited::Create();
  FZStream = InputStream;
  FOutStream = OutputStream;
  FOutBuf = std::make_unique<Byte[]>(OutBufCapacity);
  FInBuf = std::make_unique<Byte[]>(InBufSize);
}

void TAbUnzipHelper::Execute() {
  FBitBuf = 0;
  FBitsLeft = 0;
  FInPos = FInCnt = 0;
  FInEof = FInEnded = false;
  FOutPos = FOutFrom = 0;
  FOutTotal = 0;
  try {
    switch (FCompressionMethod) {
      case cmShrunk: uzUnshrink(); break;
      case cmReduced1:
      case cmReduced2:
      case cmReduced3:
      case cmReduced4: uzUnReduce(); break;
      case cmImploded: uzExplode(); break;
      default: throw EAbZipInvalidMethod();
    }
  } catch (...) {
    // What was decoded is handed on; the first failure is the one reported.
    try {
      uzFlushOutBuf();
    } catch (...) {
    }
    throw;
  }
  uzFlushOutBuf();
}

// ---------------------------------------------------------------------------
// Input and output

void TAbUnzipHelper::uzFillBits(Integer Count) {
  while (FBitsLeft < Count) {
    if (FInPos >= FInCnt) {
      if (FInEnded) return;
      FInPos = 0;
      FInCnt = FZStream->Read(FInBuf.get(), InBufSize);
      if (FInCnt <= 0) {
        FInCnt = 0;
        FInEnded = true;
        return;
      }
    }
    FBitBuf |= UInt64(FInBuf[size_t(FInPos++)]) << FBitsLeft;
    FBitsLeft += 8;
  }
}

void TAbUnzipHelper::uzFlushOutBuf() {
  const Integer From = FOutFrom;
  FOutFrom = FOutPos;  // handed on even if the destination fails: never twice
  if (FOutPos > From) FOutStream->WriteBuffer(FOutBuf.get() + From, FOutPos - From);
  if (FOutPos == OutBufCapacity) {
    // Keep what a copy may still reach back to.
    std::memmove(FOutBuf.get(), FOutBuf.get() + OutBufCapacity - LookBack, LookBack);
    FOutPos = FOutFrom = LookBack;
  }
}

void TAbUnzipHelper::uzCopy(Integer Distance, Integer Length) {
  Int64 Left = std::min<Int64>(Length, FUnCompressedSize - FOutTotal);
  if (Distance > FOutTotal) {
    for (Int64 Zeros = std::min<Int64>(Left, Distance - FOutTotal); Zeros > 0; --Zeros, --Left) uzWriteByte(0);
  }
  while (Left > 0) {
    const Integer N = Integer(std::min<Int64>(Left, OutBufCapacity - FOutPos));
    Byte* Dest = FOutBuf.get() + FOutPos;
    const Byte* Src = Dest - Distance;
    for (Integer I = 0; I < N; ++I) Dest[I] = Src[I];  // overlapping copies repeat bytes
    FOutPos += N;
    FOutTotal += N;
    Left -= N;
    if (FOutPos == OutBufCapacity) uzFlushOutBuf();
  }
}

// ---------------------------------------------------------------------------
// Shrinking

void TAbUnzipHelper::uzUnshrink() {
  auto T = std::make_unique<TShrinkTables>();
  auto& Prefix = T->Prefix;
  auto& Suffix = T->Suffix;
  auto& Stack = T->Stack;
  for (Integer C = 0; C <= MaxCodeMax; ++C) {
    Prefix[C] = std::int16_t(C < 256 ? 0 : -1);
    Suffix[C] = Byte(C < 256 ? C : 0);
  }
  Integer CodeSize = InitBits;
  Integer NextFree = FirstFree;

  Integer OldCode = uzReadBits(CodeSize);
  if (FInEof || uzOutputDone()) return;
  Byte LastChar = Byte(OldCode);
  uzWriteByte(LastChar);

  while (!uzOutputDone()) {
    Integer Code = uzReadBits(CodeSize);
    while (Code == Clear && !FInEof) {
      const Integer Control = uzReadBits(CodeSize);
      if (Control == 1) {
        if (CodeSize == MaxBits) Corrupt();
        ++CodeSize;
      } else if (Control == 2) {
        // Partial clear: every code that no other code extends is freed.
        std::fill(std::begin(T->HasChild), std::end(T->HasChild), false);
        for (Integer C = FirstFree; C < MaxCodeMax; ++C)
          if (Prefix[C] >= FirstFree) T->HasChild[Prefix[C]] = true;
        for (Integer C = FirstFree; C < MaxCodeMax; ++C)
          if (!T->HasChild[C]) Prefix[C] = -1;
        NextFree = FirstFree;
        while (NextFree < MaxCodeMax && Prefix[NextFree] >= 0) ++NextFree;
      }
      Code = uzReadBits(CodeSize);
    }
    if (FInEof) break;

    // A free code stands for the old string plus its own first byte. The
    // stack bounds a chain that loops through free codes.
    Integer Sp = 0;
    Integer Cur = Code;
    while (Cur >= FirstFree) {
      if (Sp == MaxCodeMax) Corrupt();
      if (Prefix[Cur] < 0) {
        Stack[Sp++] = LastChar;
        Cur = OldCode;
      } else {
        Stack[Sp++] = Suffix[Cur];
        Cur = Prefix[Cur];
      }
    }
    LastChar = Suffix[Cur];
    uzWriteByte(LastChar);
    while (Sp > 0 && !uzOutputDone()) uzWriteByte(Stack[--Sp]);

    if (NextFree < MaxCodeMax) {
      Prefix[NextFree] = std::int16_t(OldCode);
      Suffix[NextFree] = LastChar;
      do ++NextFree;
      while (NextFree < MaxCodeMax && Prefix[NextFree] >= 0);
    }
    OldCode = Code;
  }
}

// ---------------------------------------------------------------------------
// Reducing

void TAbUnzipHelper::uzUnReduce() {
  const Integer Factor = FCompressionMethod - 1;
  if (Factor < 1 || Factor > 4) throw EAbZipInvalidFactor();
  struct TFollowers {
    Byte Count;
    Byte Bytes[32];
  };
  auto Sets = std::make_unique<TFollowers[]>(256);
  for (Integer I = 255; I >= 0; --I) {
    const Integer Count = uzReadBits(6);
    if (FInEof) return;
    if (Count > 32) Corrupt();
    Sets[size_t(I)].Count = Byte(Count);
    for (Integer J = 0; J < Count; ++J) Sets[size_t(I)].Bytes[J] = Byte(uzReadBits(8));
  }
  if (FInEof) return;

  const Integer Mask = FactorMasks[Factor - 1];
  Byte Last = 0;
  Integer State = 0, Length = 0, V = 0;
  while (!uzOutputDone()) {
    const TFollowers& Set = Sets[Last];
    Integer B;
    if (Set.Count == 0 || uzReadBits(1)) {
      B = uzReadBits(8);
    } else {
      const Integer Index = uzReadBits(BitsNeeded[Set.Count]);
      if (FInEof) break;
      if (Index >= Set.Count) Corrupt();
      B = Set.Bytes[Index];
    }
    if (FInEof) break;
    Last = Byte(B);
    switch (State) {
      case 0:
        if (B == DLE)
          State = 1;
        else
          uzWriteByte(Last);
        break;
      case 1:
        if (B == 0) {
          uzWriteByte(DLE);
          State = 0;
        } else {
          V = B;
          Length = V & Mask;
          State = Length == Mask ? 2 : 3;
        }
        break;
      case 2:
        Length += B;
        State = 3;
        break;
      default:
        uzCopy(((V >> (8 - Factor)) << 8) + B + 1, Length + 3);
        State = 0;
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Imploding

bool TAbUnzipHelper::uzLoadTree(TSFTree& Tree, Integer Count) {
  // Runs of equal bit lengths, values numbered in reading order.
  Byte Lengths[256];
  Integer Values = 0;
  for (Integer N = uzReadBits(8) + 1; N > 0; --N) {
    const Integer B = uzReadBits(8);
    if (FInEof) return false;
    const Integer Repeat = (B >> 4) + 1;
    if (Values + Repeat > Count) Corrupt();
    std::fill_n(Lengths + Values, Repeat, Byte((B & 15) + 1));
    Values += Repeat;
  }
  if (FInEof) return false;
  if (Values != Count) Corrupt();

  // Sorted by bit length, then value.
  struct TEntry {
    Word Code;
    Byte Value, BitLength;
  };
  TEntry Entries[256];
  Integer Kraft = 0;  // in units of 2^-16
  for (Integer V = 0; V < Count; ++V) {
    Entries[V] = {0, Byte(V), Lengths[V]};
    Kraft += 1 << (16 - Lengths[V]);
  }
  // More codes than the bit lengths leave room for cannot all be told apart.
  if (Kraft > 1 << 16) Corrupt();
  std::stable_sort(Entries, Entries + Count, [](const TEntry& A, const TEntry& B) { return A.BitLength < B.BitLength; });
  Tree.MaxLength = Entries[Count - 1].BitLength;

  // Codes are handed out from the longest down; each is matched with its
  // first bit lowest.
  Cardinal Code = 0, Increment = 0;
  Integer LastLength = 0;
  for (Integer I = Count - 1; I >= 0; --I) {
    Code += Increment;
    if (Entries[I].BitLength != LastLength) {
      LastLength = Entries[I].BitLength;
      Increment = Cardinal(1) << (16 - LastLength);
    }
    Entries[I].Code = Word(Code);
    AbReverseBits(Entries[I].Code);
  }

  // A bit-by-bit scan finds the shortest matching code, the lowest value
  // among equals; bits that match nothing give 0 after the longest code.
  const Integer Size = 1 << Tree.MaxLength;
  Tree.Lookup.assign(size_t(Size), Word(Tree.MaxLength << 8));
  for (Integer I = Count - 1; I >= 0; --I) {
    const Integer Step = 1 << Entries[I].BitLength;
    const Word Slot = Word(Entries[I].BitLength << 8 | Entries[I].Value);
    // A code with bits beyond its length can never be matched.
    if (Entries[I].Code >= Step) continue;
    for (Integer P = Entries[I].Code; P < Size; P += Step) Tree.Lookup[size_t(P)] = Slot;
  }
  return true;
}

Integer TAbUnzipHelper::uzReadTree(const TSFTree& Tree) {
  const Word Slot = Tree.Lookup[size_t(uzPeekBits(Tree.MaxLength))];
  uzDropBits(Slot >> 8);
  return Slot & 0xFF;
}

void TAbUnzipHelper::uzExplode() {
  const bool LiteralTree = FShannonFanoTreeCount == 3;
  const Integer LowBits = FDictionarySize == ds8K ? 7 : 6;
  const Integer MinMatch = LiteralTree ? 3 : 2;
  TSFTree Literals, Lengths, Distances;
  if (LiteralTree && !uzLoadTree(Literals, 256)) return;
  if (!uzLoadTree(Lengths, 64) || !uzLoadTree(Distances, 64)) return;

  while (!uzOutputDone()) {
    if (uzReadBits(1)) {
      const Integer C = LiteralTree ? uzReadTree(Literals) : uzReadBits(8);
      if (FInEof) break;
      uzWriteByte(Byte(C));
    } else {
      const Integer Low = uzReadBits(LowBits);
      const Integer Distance = (uzReadTree(Distances) << LowBits | Low) + 1;
      Integer Length = uzReadTree(Lengths);
      if (Length == 63) Length += uzReadBits(8);
      if (FInEof) break;
      uzCopy(Distance, Length + MinMatch);
    }
  }
}
