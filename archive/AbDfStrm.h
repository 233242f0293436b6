// The inflater's input: bits, least significant first, from a stream read
// through a 16 KiB buffer, or from a memory stream's own bytes.
#pragma once

#include "AbDfBase.h"

// The reader state that the inflater's hot loop works on (see AbDfDec).
// Bits holds Count valid bits, the next in bit 0, zeros above them.
struct TAbDfBitState {
  UInt64 Bits;
  Cardinal Count;
  const Byte* Pos;
  const Byte* End;
};

class TAbDfInBitStream : public TObject {
  NV_CLASS(TAbDfInBitStream, TObject)
 public:
  static constexpr Integer BitStreamBufferSize = 16384;
  // Tests only: streams created afterwards read through a buffer of aSize
  // bytes (at least MinBufferSize), so that small data meets many refills;
  // 0 restores BitStreamBufferSize.
  static constexpr Integer MinBufferSize = 64;
  static void SetBufferSize(Integer aSize);
  // Zero bytes kept after the data once the source has ended, so that the
  // hot loop may load whole words there.
  static constexpr Integer TailPadding = 32;

  void Create(TStream* aStream, TAbProgressStep aOnProgress, Int64 aStreamSize);
  // Gives the source back the bytes read ahead but not consumed.
  void Destroy() override;

  bool ReadBit();
  Integer ReadBits(Integer aCount);
  // Up to 32 bits without consuming them; zeros past the end of the data.
  Integer PeekBits(Integer aCount);
  void DiscardBits(Integer aCount);
  Integer PeekMoreBits(Integer aCount) { return PeekBits(aCount); }
  void DiscardMoreBits(Integer aCount);
  void AlignToByte();
  void ReadBuffer(void* aBuffer, Integer aCount);

  // The hot loop's access: buffered bytes, refilled from the source when
  // fewer than aMin remain; true once the source has no more. The whole
  // bytes held in the bit buffer are always the ones right before the read
  // position, so that the hot loop may step back over them.
  bool Fill(Integer aMin);
  TAbDfBitState State() const { return {FBitBuffer, FBitsLeft, FBufPos, FBufEnd}; }
  void SetState(const TAbDfBitState& aState);

 private:
  void LoadBytes();
  bool ReadInPlace(Integer aMin);
  [[noreturn]] static void NoData(const char16_t* aWhere);
  void CheckDiscard(Integer aCount, const char16_t* aWhere);

  UInt64 FBitBuffer = 0;
  Cardinal FBitsLeft = 0;
  std::vector<Byte> FBuffer;
  Integer FBufferSize = BitStreamBufferSize;
  const Byte* FBufPos = nullptr;
  const Byte* FBufEnd = nullptr;
  Int64 FByteCount = 0;
  bool FEndOfSource = false;
  TAbProgressStep FOnProgress;
  TStream* FStream = nullptr;
  Int64 FStreamSize = 0;
  // A memory source not yet read in place (see ReadInPlace).
  TCustomMemoryStream* FMemorySource = nullptr;
};
