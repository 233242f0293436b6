/*
 * Writes wrap around a ring while running totals say where in the stream it stands. FTail is the
 * ring index of the next byte to be written; FPosn and FBufPosn name one read position twice, as a
 * stream offset and as a ring index, so they have to move together. Create sizes the ring and must
 * come before the other calls.
 */
#include "AbBitBkt.h"

#include <algorithm>

#include "AbExcept.h"

void TAbBitBucketStream::Create(Integer aBufSize) {
  inherited::Create();
  FBufSize = (aBufSize == 4096 || aBufSize == 8192 || aBufSize == 32768 ? aBufSize : 32768) + 1024;
  FBuffer.assign(size_t(FBufSize), 0);
}

Integer TAbBitBucketStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  const Byte* P = static_cast<const Byte*>(Buffer);
  // Only the last ring-full survives.
  const Integer Skip = std::max(0, Count - FBufSize);
  // A write of 6,000 bytes into a ring of 5,120 drops the first 880, yet FSize below still grows
  // by 6,000.
  P += Skip;
  for (Integer Left = Count - Skip; Left > 0;) {
    const Integer N = std::min(Left, FBufSize - FTail);
    std::memcpy(FBuffer.data() + FTail, P, size_t(N));
    P += N;
    Left -= N;
    FTail = (FTail + N) % FBufSize;
  }
  FSize += Count;
  FPosn = FSize;
  FBufPosn = FTail;
  return Count;
}

Integer TAbBitBucketStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  if (Count > FBufSize || Count > FSize - FPosn) throw EAbBBSReadTooManyBytes(Count);
  Byte* P = static_cast<Byte*>(Buffer);
  for (Integer Left = Count; Left > 0;) {
    const Integer N = std::min(Left, FBufSize - FBufPosn);
    std::memcpy(P, FBuffer.data() + FBufPosn, size_t(N));
    P += N;
    Left -= N;
    FBufPosn = (FBufPosn + N) % FBufSize;
  }
  FPosn += Count;
  return Count;
}

Int64 TAbBitBucketStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 Target;
  switch (Origin) {
    case soBeginning:
      Target = Offset;
      break;
    case soCurrent:
      Target = FPosn + Offset;
      break;
    case soEnd:
      if (Offset == 0) {
        FBufPosn = FTail;
        FPosn = FSize;
        return FSize;
      }
      Target = FSize + Offset;
      break;
    default:
      throw EAbBBSInvalidOrigin();
  }
  if (Target > FSize || Target <= FSize - FBufSize) throw EAbBBSSeekOutsideBuffer();
  FPosn = Target;
  // With a ring of 5,120, FTail at 100 and a target 300 bytes before the end, the remainder is
  // -200, and adding the ring size turns it into 4,920.
  FBufPosn = Integer(((FTail - (FSize - Target)) % FBufSize + FBufSize) % FBufSize);
  return FPosn;
}
