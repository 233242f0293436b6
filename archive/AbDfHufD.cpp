/*
 * Turns lists of code lengths into canonical Huffman codes and the tables that encode and decode
 * them. Codes are stored bit-reversed, because deflate sends a code from its top bit while the bit
 * stream fills from the bottom. TAbDfDecodeHuffmanTree uses one flat table, while TAbDfDecodeTable
 * uses a root table with subtables for longer codes and may join two literals in one entry. The
 * static codes are built once, on first use, in both forms and shared by all callers.
 */
#include "AbDfHufD.h"

#include <algorithm>
#include <array>

namespace {
// Runs at compile time. Bit B moves to bit 7 - B, so 0x06 becomes 0x60.
constexpr std::array<Byte, 256> MakeByteRev() {
  std::array<Byte, 256> T{};
  for (int I = 0; I < 256; ++I) {
    int R = 0;
    for (int B = 0; B < 8; ++B)
      if (I & (1 << B)) R |= 0x80 >> B;
    T[size_t(I)] = Byte(R);
  }
  return T;
}
constexpr std::array<Byte, 256> ByteRev = MakeByteRev();

// The low L bits of Code, reversed.
inline Cardinal Reverse(Cardinal Code, Cardinal L) {
  // Reverses all 16 bits, then shifts out the unwanted ones. Code 6 (110) with L = 3 gives 0x6000
  // >> 13 = 3 (011).
  return (Cardinal(ByteRev[Code & 0xFF]) << 8 | ByteRev[(Code >> 8) & 0xFF]) >> (16 - L);
}

void StaticLengths(Integer (&Lit)[288], Integer (&Dist)[32]) {
  // Symbols 286 and 287 stand for nothing but must have lengths: they take 8-bit codes, and
  // leaving them out would shift all the 9-bit codes.
  for (int I = 0; I < 288; ++I) Lit[I] = I < 144 ? 8 : I < 256 ? 9 : I < 280 ? 7 : 8;
  for (int I = 0; I < 32; ++I) Dist[I] = 5;
}
}  // namespace

const Byte ByteRevTable[256] = {
#define NV_REV(I) ByteRev[I], ByteRev[I + 1], ByteRev[I + 2], ByteRev[I + 3]
#define NV_REV16(I) NV_REV(I), NV_REV(I + 4), NV_REV(I + 8), NV_REV(I + 12)
#define NV_REV64(I) NV_REV16(I), NV_REV16(I + 16), NV_REV16(I + 32), NV_REV16(I + 48)
    NV_REV64(0), NV_REV64(64), NV_REV64(128), NV_REV64(192)
#undef NV_REV64
#undef NV_REV16
#undef NV_REV
};

// Entry N has N + 1 low bits set, so the mask for N bits is at index N - 1.
const Cardinal AbExtractMask[31] = {
    0x1,       0x3,       0x7,       0xF,        0x1F,       0x3F,       0x7F,       0xFF,
    0x1FF,     0x3FF,     0x7FF,     0xFFF,      0x1FFF,     0x3FFF,     0x7FFF,     0xFFFF,
    0x1FFFF,   0x3FFFF,   0x7FFFF,   0xFFFFF,    0x1FFFFF,   0x3FFFFF,   0x7FFFFF,   0xFFFFFF,
    0x1FFFFFF, 0x3FFFFFF, 0x7FFFFFF, 0xFFFFFFF, 0x1FFFFFFF, 0x3FFFFFFF, 0x7FFFFFFF};

// ---------------------------------------------------------------------------
// TAbDfDecodeHuffmanTree

void TAbDfDecodeHuffmanTree::Create(Integer aAlphabetSize, Integer aDefMaxCodeLen,
                                    TAbDfHuffmanUsage aUsage) {
  inherited::Create();
  Assert(aAlphabetSize >= 2,
         u"TAbDfDecodeHuffmanTree.Create: a huffman tree must be for at least two symbols");
  FAlphaSize = aAlphabetSize;
  FDefMaxCodeLen = aDefMaxCodeLen;
  FUsage = aUsage;
  // A tree made for decoding only has no encode words, so Encode must not be called on it.
  if (FUsage != huDecoding) FEncodes.assign(size_t(FAlphaSize), 0);
}

void TAbDfDecodeHuffmanTree::Build(const Integer* aCodeLengths, Integer aStartInx, Integer aCount,
                                   const Byte* aExtraBits, Integer aExtraOffset) {
  // aStartInx lets literal and distance lengths lie one after the other in a single array.
  const Integer* Lengths = aCodeLengths + aStartInx;
  Integer Count[dfc_MaxCodeLength + 1] = {};
  FMaxCodeLen = 0;
  for (Integer I = 0; I < aCount; ++I) {
    Integer L = Lengths[I];
    if (L > FDefMaxCodeLen)
      Assert(false, Format(u"TAbDfDecodeHuffmanTree.Build: a code length is greater than %d",
                           {FDefMaxCodeLen}));
    Count[L]++;
    FMaxCodeLen = std::max(FMaxCodeLen, L);
  }
  if (FUsage != huEncoding) {
    // One entry for each pattern of FMaxCodeLen bits; those that no code claims stay -1, which
    // Decode then returns.
    FDecodes.assign(size_t(1) << FMaxCodeLen, -1);
    // Sets every bit above the index range. With a longest code of 9 bits this is -512, so Decode
    // accepts 0..511.
    FMask = -(Integer(1) << FMaxCodeLen);
  }
  // Unused symbols take no code space; counting them would move every code.
  Count[0] = 0;
  Cardinal NextCode[dfc_MaxCodeLength + 1] = {};
  Cardinal Code = 0;
  for (Integer L = 1; L <= FDefMaxCodeLen; ++L) {
    // The first code of each length follows the last shorter one. Lengths 2, 1, 3, 3 give first
    // codes 0, 10 and 110, so the symbols get 10, 0, 110 and 111.
    Code = (Code + Cardinal(Count[L - 1])) << 1;
    NextCode[L] = Code;
  }
  for (Integer I = 0; I < aCount; ++I) {
    Integer L = Lengths[I];
    // Lengths past the alphabet still take codes and decode entries, but have no encode word.
    bool InAlphabet = I < FAlphaSize;
    if (L == 0) {
      // Marks the symbol as unused, which Encode checks for.
      if (FUsage != huDecoding && InAlphabet) FEncodes[size_t(I)] = -1;
      continue;
    }
    Cardinal Rev = Reverse(NextCode[L]++, Cardinal(L));
    Integer Extra = I >= aExtraOffset ? aExtraBits[I - aExtraOffset] : 0;
    // Extra bits go in the top byte, the code length in the next and the reversed code in the low
    // 16 bits. Static symbol 265 has 1 extra bit and the 7-bit code 0001001, giving 0x01070048.
    if (FUsage != huDecoding && InAlphabet)
      FEncodes[size_t(I)] = (Extra << 24) + (L << 16) + Integer(Rev);
    if (FUsage != huEncoding) {
      Integer Entry = (Extra << 24) + (L << 16) + I;
      // Only the low L bits of an index belong to this code, so every index that ends in them gets
      // the entry. A 1-bit code 0 in a table of 8 fills 0, 2, 4 and 6.
      for (size_t K = Rev; K < FDecodes.size(); K += size_t(1) << L) FDecodes[K] = Entry;
    }
  }
}

Integer TAbDfDecodeHuffmanTree::Decode(Integer aLookupBits) const {
  // Tested first: the message is only made when it fails.
  if ((aLookupBits & FMask) != 0)
    Assert(false, u"TAbDfDecodeHuffmanTree.Decode: trying to decode too many bits, use LookupBitLength "
                  u"property");
  // The result has the symbol in the low 16 bits, then the code length and the extra-bit count in
  // a byte each.
  return FDecodes[size_t(aLookupBits)];
}

Integer TAbDfDecodeHuffmanTree::Encode(Integer aSymbol) const {
  Assert(aSymbol >= 0 && aSymbol < FAlphaSize,
         u"TAbDfDecodeHuffmanTree.Encode: trying to encode a symbol that is not in the alphabet");
  Integer Result = FEncodes[size_t(aSymbol)];
  Assert(Result != -1,
         u"TAbDfDecodeHuffmanTree.Encode: trying to encode a symbol that was not used");
  return Result;
}

namespace {
struct TStaticTrees {
  TOwned<TAbDfDecodeHuffmanTree> Literal, Distance;
  TStaticTrees() {
    Integer Lit[288], Dist[32];
    StaticLengths(Lit, Dist);
    Literal.reset(New<TAbDfDecodeHuffmanTree>(288, 15, huBoth));
    Literal->Build(Lit, 0, 288, dfc_LitExtraBits, dfc_LitExtraOffset);
    Distance.reset(New<TAbDfDecodeHuffmanTree>(32, 15, huBoth));
    Distance->Build(Dist, 0, 32, dfc_DistExtraBits, dfc_DistExtraOffset);
  }
};
const TStaticTrees& StaticTrees() {
  // The language makes the first call build the trees exactly once, even when threads race.
  static const TStaticTrees Trees;
  return Trees;
}
}  // namespace

// The static object keeps ownership. Callers must neither free the tree nor call Build on it,
// since all users share it.
TAbDfDecodeHuffmanTree* AbStaticLiteralTree() { return StaticTrees().Literal.get(); }
TAbDfDecodeHuffmanTree* AbStaticDistanceTree() { return StaticTrees().Distance.get(); }

// ---------------------------------------------------------------------------
// TAbDfDecodeTable

bool TAbDfDecodeTable::Build(const Byte* aLengths, Integer aCount, const Cardinal* aSymbols,
                             Cardinal aRootBits) {
  // Two counts, summed after, so that runs of equal lengths do not wait on
  // each other's increments.
  Word Count[16] = {}, Count2[16] = {};
  // Lengths must be 0..15, because they index the counts directly.
  Integer I2 = 0;
  for (; I2 + 1 < aCount; I2 += 2) {
    Count[aLengths[I2]]++;
    Count2[aLengths[I2 + 1]]++;
  }
  if (I2 < aCount) Count[aLengths[I2]]++;
  for (int L = 0; L < 16; ++L) Count[L] = Word(Count[L] + Count2[L]);
  Count[0] = 0;
  Cardinal MaxLen = 0;
  for (Cardinal L = 15; L > 0 && !MaxLen; --L)
    if (Count[L]) MaxLen = L;
  // A prefix code never needs more than the whole code space.
  Integer Left = 1;
  for (int L = 1; L <= 15; ++L) {
    // Left is the number of unclaimed codes of L bits. Three 1-bit codes give 2 - 3 = -1 and are
    // refused.
    Left = Left * 2 - Count[L];
    if (Left < 0) return false;
  }
  // Counted in 15-bit codes, 0 for a complete set. A lone 1-bit code is accepted and leaves 16384.
  SpaceLeft = Left;
  // At least one bit even without codes, so that a lookup finds an invalid entry.
  const Cardinal Root = std::min(aRootBits, std::max<Cardinal>(MaxLen, 1));
  const Cardinal SubBits = MaxLen > Root ? MaxLen - Root : 0;
  RootBits = Root;
  const Cardinal Mask = (1u << Root) - 1;  // a local: stores to T cannot change it
  RootMask = Mask;
  // Sized for the worst case of one subtable per symbol. The vector must not grow after this,
  // because T and Link point into it.
  Entries.resize((size_t(1) << Root) + size_t(aCount) * (size_t(1) << SubBits));
  Cardinal* const T = Entries.data();
  Cardinal Used = 1u << Root;
  std::fill(T, T + Used, fInvalid);

  // Symbols in canonical order: by length, then by value.
  Word Offset[16];
  Offset[1] = 0;
  for (int L = 1; L < 15; ++L) Offset[L + 1] = Word(Offset[L] + Count[L]);
  // Bounds aCount at 320 coded symbols.
  Word Sorted[320];
  Integer Coded = 0;
  for (Integer I = 0; I < aCount; ++I)
    if (aLengths[I]) {
      Sorted[Offset[aLengths[I]]++] = Word(I);
      ++Coded;
    }

  Codes = Coded;
  Cardinal Code = 0, PrevLen = 0;
  for (Integer K = 0; K < Coded; ++K) {
    const Cardinal S = Sorted[K], L = aLengths[S];
    if (K) ++Code;
    // Going to a longer length appends zero bits: after code 0 of 1 bit, the next 2-bit code is (0
    // + 1) << 1 = 10.
    Code <<= L - PrevLen;
    PrevLen = L;
    const Cardinal Rev = Reverse(Code, L);
    // The low byte becomes code plus extra bits, the total to consume, and the second byte the
    // code length alone. Base 11 with 1 extra bit and a 7-bit code gives 0x000B0708.
    const Cardinal Entry = aSymbols[S] + L + (L << 8);
    if (L <= Root) {
      for (Cardinal I = Rev; I <= Mask; I += 1u << L) T[I] = Entry;
      continue;
    }
    Cardinal& Link = T[Rev & Mask];
    // Codes that share their first Root bits share a subtable, which the first of them opens.
    if (!(Link & fSubtable)) {
      Link = fSubtable | Used << 16 | SubBits << 8;
      std::fill(T + Used, T + Used + (1u << SubBits), fInvalid);
      Used += 1u << SubBits;
    }
    Cardinal* Sub = T + (Link >> 16);
    // Indexed by the bits after the root. With 5 subtable bits and a code 2 bits past the root,
    // the step is 4 and 8 entries are filled.
    for (Cardinal I = Rev >> Root; I < (1u << SubBits); I += 1u << (L - Root)) Sub[I] = Entry;
  }
  // Literal codes by length: all codes but the others. A literal code of L
  // bits takes 2^(Root - L) root entries, its share of the input.
  Word Lits[16];
  std::copy(Count, Count + 16, Lits);
  // Unused symbols are taken from Lits[0], which may wrap; the loop below stops at length 1 and
  // never reads it.
  for (Integer S = 0; S < aCount; ++S)
    if (!(aSymbols[S] & fLiteral)) --Lits[aLengths[S]];
  Cardinal Shortest = 16, Top = 0, TopShare = 0, Next = 0, NextShare = 0, All = 0;
  for (Cardinal L = Root; L >= 1; --L) {
    if (!Lits[L]) continue;
    // 100 literals of 8 bits under a 10-bit root take 100 << 2 = 400 entries.
    const Cardinal Share = Cardinal(Lits[L]) << (Root - L);
    All += Share;
    Shortest = L;
    if (Share > TopShare) {
      // The former leader becomes the runner-up, so Top and Next stay the two largest shares.
      Next = Top;
      NextShare = TopShare;
      Top = L;
      TopShare = Share;
    } else if (Share > NextShare) {
      Next = L;
      NextShare = Share;
    }
  }
  // Literal pairs, when two literal codes fit the root. The second code
  // starts L1 bits in, so its entry is the one at I >> L1, valid when its
  // code fits the Root - L1 bits known there. Downwards, so that the
  // entries read are still single ones.
  if (2 * Shortest <= Root) {
    for (Cardinal I = Mask + 1; I-- > 0;) {
      const Cardinal E1 = T[I];
      if (!(E1 & fLiteral)) continue;
      // For 0x61 in 4 bits and 0x62 in 5 under a 10-bit root, the pair has 9 in the low byte, 0x61
      // in bits 16..23 and 0x62 in bits 24..31. At I = 0 both reads hit the same entry, before it
      // is changed.
      const Cardinal L1 = E1 & 0xFF, E2 = T[I >> L1];
      if ((E2 & fLiteral) && L1 + (E2 & 0xFF) <= Root)
        T[I] = (E1 & 0x00FFFFFF) + (E2 >> 16 << 24) + (E2 & 0xFF) + fPair;
    }
  }
  // Where pairs form, the bit counts of entries vary.
  const bool Likely = 2 * Shortest > Root && 2 * All >= Mask + 1 && 8 * (TopShare + NextShare) >= 7 * All;
  // The static lengths with a 9-bit root give 288 entries to 8-bit literals and 112 to 9-bit ones.
  // 8 * 288 is below 7 * 400, so one length is not enough and both 8 and 9 are reported.
  const bool One = 8 * TopShare >= 7 * All;
  LikelyBits = Likely ? Top : 0;
  LikelyBits2 = Likely && !One ? Next : 0;
  return true;
}

namespace {
struct TDecodeSymbolTables {
  // The first index is 0 for Deflate and 1 for Deflate64.
  Cardinal Lit[2][288];
  Cardinal Dist[2][32];
  TAbDfDecodeTable StaticLit[2], StaticDist[2];
  TDecodeSymbolTables() {
    using T = TAbDfDecodeTable;
    Integer LitLen[288], DistLen[32];
    StaticLengths(LitLen, DistLen);
    Byte LitBytes[288], DistBytes[32];
    std::copy(LitLen, LitLen + 288, LitBytes);
    std::copy(DistLen, DistLen + 32, DistBytes);
    for (int D64 = 0; D64 < 2; ++D64) {
      for (Cardinal S = 0; S < 256; ++S) Lit[D64][S] = T::fLiteral | S << 16;
      Lit[D64][256] = T::fEndOfBlock;
      for (int S = 257; S < 286; ++S) {
        Cardinal Base = dfc_LengthBase[S - 257], Extra = dfc_LitExtraBits[S - 257];
        // Plain Deflate uses 285 for the longest match without extra bits; Deflate64 keeps the
        // base and extra bits from the tables.
        if (S == 285 && !D64) {
          Base = dfc_MaxMatchLen;
          Extra = 0;
        }
        Lit[D64][S] = Base << 16 | Extra;
      }
      // The static code gives these two symbols codes, so their entries must decode as invalid.
      Lit[D64][286] = Lit[D64][287] = T::fInvalid;
      // Distance symbols 30 and 31 are valid only in Deflate64. Its largest base, 49153, still
      // fits the upper 16 bits.
      for (int S = 0; S < 32; ++S)
        Dist[D64][S] = S >= 30 && !D64 ? T::fInvalid
                                       : Cardinal(dfc_DistanceBase[S]) << 16 | dfc_DistExtraBits[S];
      // Build copies the symbol words into its entries, so Lit and Dist must be filled first. The
      // result is not tested because the static lengths fill the code space exactly.
      StaticLit[D64].Build(LitBytes, 288, Lit[D64], AbLitRootBits);
      StaticDist[D64].Build(DistBytes, 32, Dist[D64], AbDistRootBits);
    }
  }
};
const TDecodeSymbolTables& SymbolTables() {
  static const TDecodeSymbolTables Tables;
  return Tables;
}
}  // namespace

// The flag serves as the index, and the array lives as long as the static tables.
const Cardinal* AbLitSymbols(bool aDeflate64) { return SymbolTables().Lit[aDeflate64]; }
const Cardinal* AbDistSymbols(bool aDeflate64) { return SymbolTables().Dist[aDeflate64]; }
const TAbDfDecodeTable& AbStaticLiteralTable(bool aDeflate64) {
  return SymbolTables().StaticLit[aDeflate64];
}
const TAbDfDecodeTable& AbStaticDistanceTable(bool aDeflate64) {
  return SymbolTables().StaticDist[aDeflate64];
}
