// Canonical Huffman codes of deflate: the table-driven tree with a direct
// lookup table and per-symbol codes, the two static trees, and the two-level
// tables that the inflater's hot loop decodes with.
#pragma once

#include "AbDfBase.h"

enum TAbDfHuffmanUsage { huEncoding, huDecoding, huBoth };

class TAbDfDecodeHuffmanTree : public TObject {
  NV_CLASS(TAbDfDecodeHuffmanTree, TObject)
 public:
  void Create(Integer aAlphabetSize, Integer aDefMaxCodeLen, TAbDfHuffmanUsage aUsage);
  // Codes from aCodeLengths[aStartInx .. aStartInx + aCount - 1]; symbol i
  // has aExtraBits[i - aExtraOffset] extra bits when i >= aExtraOffset.
  void Build(const Integer* aCodeLengths, Integer aStartInx, Integer aCount,
             const Byte* aExtraBits, Integer aExtraOffset);
  // Table entry for the next LookupBitLength input bits: symbol in bits
  // 0..15, code length in 16..23, extra bits in 24..31; -1 when no code
  // reaches it.
  Integer Decode(Integer aLookupBits) const;
  // Bit-reversed code in bits 0..15, length in 16..23, extra bits in 24..31.
  Integer Encode(Integer aSymbol) const;
  const std::vector<Integer>& Decodes() const { return FDecodes; }
  const std::vector<Integer>& Encodes() const { return FEncodes; }
  Integer LookupBitLength() const { return FMaxCodeLen; }

 private:
  Integer FAlphaSize = 0;
  std::vector<Integer> FDecodes;
  Integer FDefMaxCodeLen = 0;
  std::vector<Integer> FEncodes;
  Integer FMask = 0;
  Integer FMaxCodeLen = 0;
  TAbDfHuffmanUsage FUsage = huBoth;
};

// The static codes, built on first use and read-only afterwards.
TAbDfDecodeHuffmanTree* AbStaticLiteralTree();
TAbDfDecodeHuffmanTree* AbStaticDistanceTree();

inline constexpr Word PowerOfTwo[16] = {1,   2,   4,    8,    16,   32,   64,    128,
                                        256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
extern const Byte ByteRevTable[256];
extern const Cardinal AbExtractMask[31];

// ---------------------------------------------------------------------------
// Two-level decoding table: the low RootBits input bits index the root;
// longer codes continue in a subtable. One entry holds everything the hot
// loop needs, so a symbol with its extra bits costs one or two lookups.
//   bits 0..7    bits to consume: code length plus extra bits, or the
//                lengths of both codes of a literal pair
//                (subtable links: unused)
//   bits 8..11   code length, of the first code in a pair (subtable links:
//                index bits of the subtable)
//   bits 12..15  kind flags below; none set = a length or distance
//   bits 16..31  literal byte (a pair: the second in bits 24..31), length
//                or distance base, or subtable start
// A root entry whose code is a literal followed by a second literal whose
// code fits in the root bits left holds both, so runs of short literal
// codes take half the lookups.
struct TAbDfDecodeTable {
  static constexpr Cardinal fLiteral = 0x1000;
  static constexpr Cardinal fSubtable = 0x2000;
  static constexpr Cardinal fEndOfBlock = 0x4000;
  static constexpr Cardinal fInvalid = 0x8000;  // no code reaches it, or a symbol out of range
  // With fLiteral (never with the others): a literal pair.
  static constexpr Cardinal fPair = fEndOfBlock;

  std::vector<Cardinal> Entries;
  Cardinal RootBits = 0;
  Cardinal RootMask = 0;
  // Where literals fill at least half the root and no pairs form: the bit
  // count that most literals take, and, when that one alone does not cover
  // nearly all of them, a second count that does with it (0: none). The
  // decoder then looks up the entry after a literal before it knows the
  // count.
  Cardinal LikelyBits = 0;
  Cardinal LikelyBits2 = 0;
  // What Build found: the number of codes, and the code space they leave
  // unused, out of 2^15 (0: a complete code).
  Integer Codes = 0;
  Integer SpaceLeft = 0;

  // aSymbols[s] gives symbol s its value, flags and extra-bit count (bits
  // 0..7). False when the lengths over-subscribe the code space.
  bool Build(const Byte* aLengths, Integer aCount, const Cardinal* aSymbols, Cardinal aRootBits);
};

inline constexpr Cardinal AbLitRootBits = 10;
inline constexpr Cardinal AbDistRootBits = 8;

// Symbol descriptions for TAbDfDecodeTable::Build: 288 literal/length and
// 32 distance symbols, in the deflate or the deflate64 reading.
const Cardinal* AbLitSymbols(bool aDeflate64);
const Cardinal* AbDistSymbols(bool aDeflate64);
// The static codes as decoding tables.
const TAbDfDecodeTable& AbStaticLiteralTable(bool aDeflate64);
const TAbDfDecodeTable& AbStaticDistanceTable(bool aDeflate64);
