/*
 * Carries an entry's bytes in both directions and checks them on the way. The two reading streams
 * keep their own position apart from the base stream's and seek the base only when the two differ,
 * so sequential reads cost no seeks. Their Seek just moves that position, and the next base read
 * catches up. The output stream counts and checksums what passes to the destination, so its size
 * must be set before the first non-empty Write.
 */
#include "AbUnzOutStm.h"

#include <algorithm>
#include <cstring>

#include "AbDfBase.h"
#include "AbExcept.h"

void TAbUnzipSubsetStream::Create(TStream* aStream, Int64 aStreamSize) {
  inherited::Create();
  FStream = aStream;
  FStartPos = aStream->Position();
  FCurPos = FStartPos;
  FBasePos = FStartPos;
  // A negative size gives an empty window, where Read returns 0.
  FEndPos = FStartPos + std::max<Int64>(aStreamSize, 0);
}

Integer TAbUnzipSubsetStream::Read(void* Buffer, Integer Count) {
  const Int64 Left = FEndPos - FCurPos;
  if (Left <= 0 || Count <= 0) return 0;
  if (FBasePos != FCurPos) {
    FStream->Seek(FCurPos, soBeginning);
    FBasePos = FCurPos;
  }
  // Capped at the window's end: with 30 bytes left, a request for 100 asks the base for 30.
  const Integer N = FStream->Read(Buffer, Integer(std::min<Int64>(Count, Left)));
  if (N > 0) FCurPos += N;
  FBasePos = FCurPos;
  return N;
}

Integer TAbUnzipSubsetStream::Write(const void*, Integer) {
  throw EAbException(u"TAbUnzipSubsetStream.Write not supported");
}

Int64 TAbUnzipSubsetStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 Pos = Origin == soBeginning ? FStartPos + Offset : Origin == soCurrent ? FCurPos + Offset : FEndPos + Offset;
  // With a window from 100 to 150, an offset of 80 from the beginning gives 180, is clamped to 150
  // and returns 50.
  FCurPos = std::clamp(Pos, FStartPos, FEndPos);
  return FCurPos - FStartPos;
}

// ---------------------------------------------------------------------------
void TAbBufferedReadStream::Create(TStream* aStream, Integer aBufferSize) {
  inherited::Create();
  FStream = aStream;
  FBuffer.resize(size_t(std::max(aBufferSize, MinBufferSize)));
  FPos = aStream->Position();
  FBasePos = FPos;
}

Integer TAbBufferedReadStream::ReadBase(void* Buffer, Integer Count) {
  // After ForgetBasePosition the -1 matches no valid position, which forces the seek.
  if (FBasePos != FPos) {
    FStream->Seek(FPos, soBeginning);
    FBasePos = FPos;
  }
  const Integer N = std::max<Integer>(FStream->Read(Buffer, Count), 0);
  FBasePos += N;
  return N;
}

Integer TAbBufferedReadStream::Read(void* Buffer, Integer Count) {
  Integer Done = 0;
  auto* Out = static_cast<Byte*>(Buffer);
  while (Done < Count) {
    const Int64 InBuf = FPos - FBufStart;
    // Also holds after a seek back into the buffered range, which then needs no base read.
    if (InBuf >= 0 && InBuf < FBufLen) {
      const Integer N = Integer(std::min<Int64>(FBufLen - InBuf, Count - Done));
      std::memcpy(Out + Done, FBuffer.data() + InBuf, size_t(N));
      Done += N;
      FPos += N;
      continue;
    }
    const Integer Left = Count - Done;
    // With a 512-byte buffer holding 100 unread bytes, a read of 1000 copies those 100 and fetches
    // the other 900 directly.
    if (Left >= Integer(FBuffer.size())) {
      const Integer N = ReadBase(Out + Done, Left);
      Done += N;
      FPos += N;
      break;
    }
    FBufStart = FPos;
    // Emptied first, so that a base read that throws leaves no old bytes posing as data at the new
    // start.
    FBufLen = 0;
    FBufLen = ReadBase(FBuffer.data(), Integer(FBuffer.size()));
    if (FBufLen == 0) break;
  }
  return Done;
}

Integer TAbBufferedReadStream::Write(const void*, Integer) {
  throw EAbException(u"TAbBufferedReadStream.Write not supported");
}

Int64 TAbBufferedReadStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  if (Origin == soBeginning)
    FPos = Offset;
  else if (Origin == soCurrent)
    FPos += Offset;
  else
    FPos = FStream->Size() + Offset;
  return FPos;
}

// ---------------------------------------------------------------------------
void TAbUnzipOutputStream::Create(TStream* aStream) {
  inherited::Create();
  FStream = aStream;
}

Integer TAbUnzipOutputStream::Read(void*, Integer) {
  throw EAbException(u"TAbUnzipOutputStream.Read not supported");
}

Integer TAbUnzipOutputStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  // A decoder that produces more than the entry holds is reading corrupt
  // data; nothing of it reaches the destination.
  if (Count > FUncompressedSize - FBytesWritten) throw EAbZipBadCRC();
  // The running value stays uninverted between writes; CRC32() complements it on the way out.
  LongInt Crc = LongInt(FCRC32);
  AbUpdateCRCBuffer(Crc, Buffer, Count);
  FCRC32 = Cardinal(Crc);
  const Integer Written = FStream->Write(Buffer, Count);
  if (Written > 0) FBytesWritten += Written;
  // A full disk must not leave a short file that still passes as complete.
  if (Written != Count) throw EWriteError(String(SWriteError));
  if (OnProgress) {
    const Byte Progress = AbPercentage(FBytesWritten, FUncompressedSize);
    // Reports only a changed percentage; as the field starts at 0, a first result of 0 is not
    // reported.
    if (Progress != FCurrentProgress) {
      FCurrentProgress = Progress;
      bool Abort = false;
      OnProgress(Progress, Abort);
      if (Abort) throw EAbUserAbort();
    }
  }
  return Written;
}

Int64 TAbUnzipOutputStream::Seek(Int64 Offset, TSeekOrigin Origin) { return FStream->Seek(Offset, Origin); }
