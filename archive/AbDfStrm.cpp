#include "AbDfStrm.h"

#include <algorithm>
#include <atomic>

namespace {
#ifdef NV_SMALL_BUFFERS
// The fuzz tree's inputs are far smaller than a buffer: every reader of
// deflate data there meets refills unless a target asks otherwise.
std::atomic<Integer> BufferSizeSetting{TAbDfInBitStream::MinBufferSize};
#else
std::atomic<Integer> BufferSizeSetting{TAbDfInBitStream::BitStreamBufferSize};
#endif
}  // namespace

void TAbDfInBitStream::SetBufferSize(Integer aSize) {
  BufferSizeSetting = aSize <= 0 ? BitStreamBufferSize : std::max(aSize, MinBufferSize);
}

void TAbDfInBitStream::Create(TStream* aStream, TAbProgressStep aOnProgress, Int64 aStreamSize) {
  inherited::Create();
  Assert(aStream != nullptr,
         u"TAbDfInBitStream.Create: Cannot create a bit stream wrapping a nil stream");
  FStream = aStream;
  if (aOnProgress && aStreamSize > 0) {
    FOnProgress = aOnProgress;
    FStreamSize = aStreamSize;
  }
  // Only what was read is looked at, and zeros are put after the data
  // where it ends: the buffer is not cleared.
  FBufferSize = BufferSizeSetting.load(std::memory_order_relaxed);
  const size_t Need = size_t(FBufferSize + TailPadding);
  FBuffer = AbTakeScratch(TAbScratch::InputBuffer);
  // Exactly as large, so that the address sanitizer sees its end: a kept
  // buffer is larger only after a test made the buffer smaller.
  if (FBuffer.capacity() > Need) FBuffer = std::vector<Byte>();
  FBuffer.resize(Need);
  FBufPos = FBufEnd = FBuffer.data();
  // Progress is reported per buffer read, so a source that reports it is
  // read through the buffer.
  if (!FOnProgress) FMemorySource = dynamic_cast<TCustomMemoryStream*>(aStream);
}

// The bytes of a memory source are read where they lie, all but the last
// InPlaceTail: those come through the buffer, which puts the zero padding
// after them when the source ends. The source stands after the bytes taken,
// as if they had been read.
bool TAbDfInBitStream::ReadInPlace(Integer aMin) {
  constexpr Int64 InPlaceTail = 64;
  static_assert(InPlaceTail >= TailPadding);
  TCustomMemoryStream* const Source = FMemorySource;
  FMemorySource = nullptr;
  const Int64 Pos = Source->Position();
  const Int64 Take = Source->Size() - InPlaceTail - Pos;
  if (Pos < 0 || Take < FBufferSize || FBufEnd != FBufPos) return false;
  const Byte* const Start = static_cast<const Byte*>(Source->Memory()) + Pos;
  FBufPos = Start;
  FBufEnd = Start + Take;
  Source->Seek(Take, soCurrent);
  return FBufEnd - FBufPos >= aMin;
}

void TAbDfInBitStream::Destroy() {
  if (FStream) {
    Int64 Unread = (FBufEnd - FBufPos) + FBitsLeft / 8;
    if (Unread > 0) FStream->Seek(-Unread, soCurrent);
  }
  AbKeepScratch(TAbScratch::InputBuffer, FBuffer);
  inherited::Destroy();
}

bool TAbDfInBitStream::Fill(Integer aMin) {
  if (FEndOfSource || FBufEnd - FBufPos >= aMin) return FEndOfSource;
  // The whole bytes in the bit buffer move with the unread ones: they were
  // loaded from right before FBufPos and must still lie there afterwards.
  const Cardinal Whole = FBitsLeft / 8;
  FBufPos -= Whole;
  FBitsLeft -= Whole * 8;
  FBitBuffer &= (UInt64(1) << FBitsLeft) - 1;
  if (FMemorySource && ReadInPlace(aMin)) return false;
  Byte* Start = FBuffer.data();
  size_t Held = size_t(FBufEnd - FBufPos);
  std::memmove(Start, FBufPos, Held);
  Byte* End = Start + Held;
  Integer ReadNow = 0;
  while (End < Start + FBufferSize) {
    Integer N = FStream->Read(End, Integer(Start + FBufferSize - End));
    if (N <= 0) {
      FEndOfSource = true;
      break;
    }
    End += N;
    ReadNow += N;
  }
  if (FEndOfSource) std::memset(End, 0, TailPadding);
  FBufPos = Start;
  FBufEnd = End;
  if (FOnProgress && ReadNow > 0) {
    FByteCount += ReadNow;
    FOnProgress(Integer(Round(double(FByteCount) * 100.0 / double(FStreamSize))));
  }
  return FEndOfSource;
}

void TAbDfInBitStream::SetState(const TAbDfBitState& aState) {
  FBitBuffer = aState.Bits;
  FBitsLeft = aState.Count;
  FBufPos = aState.Pos;
}

void TAbDfInBitStream::LoadBytes() {
  while (FBitsLeft <= 56) {
    if (FBufPos == FBufEnd) {
      Fill(1);
      if (FBufPos == FBufEnd) return;
    }
    FBitBuffer |= UInt64(*FBufPos++) << FBitsLeft;
    FBitsLeft += 8;
  }
}

void TAbDfInBitStream::NoData(const char16_t* aWhere) {
  throw EAbInternalInflateError(String(u"no more compressed data in stream [TAbDfInBitStream.") +
                                aWhere + u"]");
}

bool TAbDfInBitStream::ReadBit() {
  if (FBitsLeft == 0) LoadBytes();
  if (FBitsLeft == 0) NoData(u"ReadBit");
  bool Bit = FBitBuffer & 1;
  FBitBuffer >>= 1;
  --FBitsLeft;
  return Bit;
}

Integer TAbDfInBitStream::ReadBits(Integer aCount) {
  if (aCount < 1 || aCount > 16)
    throw EAbInternalInflateError(
        u"count of bits must be between 1 and 16 inclusive [TAbDfInBitStream.ReadBits]");
  if (FBitsLeft < Cardinal(aCount)) LoadBytes();
  if (FBitsLeft < Cardinal(aCount)) NoData(u"ReadBits");
  Integer Value = Integer(FBitBuffer & ((1u << aCount) - 1));
  FBitBuffer >>= aCount;
  FBitsLeft -= Cardinal(aCount);
  return Value;
}

Integer TAbDfInBitStream::PeekBits(Integer aCount) {
  // Tested first: the message is only made when it fails.
  if (aCount < 1 || aCount > 32)
    Assert(false, u"TAbDfInBitStream.PeekBits: count of bits must be between 1 and 32 inclusive");
  if (FBitsLeft < Cardinal(aCount)) LoadBytes();
  return Integer(FBitBuffer & ((UInt64(1) << aCount) - 1));
}

void TAbDfInBitStream::CheckDiscard(Integer aCount, const char16_t* aWhere) {
  if (aCount < 1 || aCount > 32)
    throw EAbInternalInflateError(
        String(u"count of bits must be between 1 and 32 inclusive [TAbDfInBitStream.") + aWhere +
        u"]");
  if (FBitsLeft < Cardinal(aCount)) LoadBytes();
  if (FBitsLeft < Cardinal(aCount)) NoData(aWhere);
  FBitBuffer >>= aCount;
  FBitsLeft -= Cardinal(aCount);
}

void TAbDfInBitStream::DiscardBits(Integer aCount) { CheckDiscard(aCount, u"DiscardBits"); }
void TAbDfInBitStream::DiscardMoreBits(Integer aCount) { CheckDiscard(aCount, u"DiscardMoreBits"); }

void TAbDfInBitStream::AlignToByte() {
  Cardinal Drop = FBitsLeft % 8;
  FBitBuffer >>= Drop;
  FBitsLeft -= Drop;
}

void TAbDfInBitStream::ReadBuffer(void* aBuffer, Integer aCount) {
  Assert(FBitsLeft % 8 == 0,
         u"TAbDfInBitStream.ReadBuffer. cannot read a buffer unless the stream is byte-aligned");
  Byte* Out = static_cast<Byte*>(aBuffer);
  for (; aCount > 0 && FBitsLeft > 0; --aCount) {
    *Out++ = Byte(FBitBuffer);
    FBitBuffer >>= 8;
    FBitsLeft -= 8;
  }
  while (aCount > 0) {
    if (FBufPos == FBufEnd) {
      Fill(1);
      if (FBufPos == FBufEnd) NoData(u"ReadBuffer");
    }
    Integer N = std::min<Integer>(aCount, Integer(FBufEnd - FBufPos));
    std::memcpy(Out, FBufPos, size_t(N));
    Out += N;
    FBufPos += N;
    aCount -= N;
  }
}
