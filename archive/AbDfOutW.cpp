#include "AbDfOutW.h"

#include <algorithm>

namespace {
constexpr Integer WritePoint = 65536;
constexpr Integer WritePoint64 = 98304;
// Deflate64 matches reach 65,538 bytes.
constexpr Integer MaxMatch64 = dfc_MaxMatchLen64 + 2;
// Slides the buffer holds beyond the window, so that the window moves up
// through them and is copied down only once per this many slides.
constexpr Integer SpareSlides = 4;

const char16_t* const OutputTooLargeText =
    u"decoded data is larger than the expected size [TAbDfOutputWindow]";
}  // namespace

void TAbDfOutputWindow::Create(TStream* aStream, bool aUseDeflate64, bool aUseCRC32,
                               Integer aPartSize, bool aTestOnly, TAbLogger* aLog, bool aInPlace) {
  inherited::Create();
  FStream = aStream;
  FUseCRC32 = aUseCRC32;
  FChecksum = aUseCRC32 ? -1 : 1;
  FTestOnly = aTestOnly;
  FLog = aLog;
  const Integer Point = aUseDeflate64 ? WritePoint64 : WritePoint;
  FPoint = Point;
  FSpan = Point + (aUseDeflate64 ? MaxMatch64 : dfc_MaxMatchLen) + CopySlack;
  // Only the plain memory stream: a descendant may write differently. The
  // window's writes, its overrun included, must land in the spare capacity
  // past the end, never on counted bytes.
  TMemoryStream* const Dest = aInPlace && !aTestOnly && aStream->ClassType() == TMemoryStream::StaticClass()
                                  ? static_cast<TMemoryStream*>(aStream)
                                  : nullptr;
  if (Dest && Dest->Position() == Dest->Size() && Dest->Capacity() - Dest->Size() >= FSpan) {
    FDest = Dest;
    Byte* const Memory = static_cast<Byte*>(Dest->Memory());
    FDestEnd = Memory + Dest->Capacity();
    FBase = FCurrent = Memory + Dest->Position();
  } else {
    TakeBuffer();
    FBase = FCurrent = FBuffer.data();
  }
  FWritePoint = FBase + Point;
  FPartSize = std::clamp(aPartSize, 0, Point);
  FStop = FPartSize > 0 ? FBase + FPartSize : FWritePoint;
}

void TAbDfOutputWindow::Destroy() {
  if (FBase && FCurrent != FBase) {
    // What was decoded before a failure still goes out, up to the limit.
    Int64 Count = FCurrent - FBase;
    if (FOutputLimit >= 0) Count = std::clamp<Int64>(FOutputLimit - FWritten, 0, Count);
    FCurrent = FBase;
    if (Count > 0) WriteOut(FBase, Integer(Count));
  }
  AbKeepScratch(TAbScratch::OutputWindow, FBuffer);
  inherited::Destroy();
}

// Matches only reach back into what was decoded: the buffer's old contents
// are never read and need no clearing.
void TAbDfOutputWindow::TakeBuffer() {
  FBuffer = AbTakeScratch(TAbScratch::OutputWindow);
  const size_t Size = size_t(FSpan + SpareSlides * SlideCount);
  if (FBuffer.size() < Size) FBuffer.resize(Size);
}

void TAbDfOutputWindow::WriteOut(const Byte* aData, Integer aCount) {
  if (FOutputLimit >= 0 && FWritten + aCount > FOutputLimit)
    throw EAbInternalInflateError(OutputTooLargeText);
  if (FUseCRC32)
    AbUpdateCRCBuffer(FChecksum, aData, aCount);
  else
    AbUpdateAdlerBuffer(FChecksum, aData, aCount);
  if (FTestOnly)
    FStreamPos += aCount;
  else if (FDest)
    FDest->TakeWritten(aCount);  // already in place: aData is at its position
  else
    FStream->WriteBuffer(aData, aCount);
  FWritten += aCount;
}

void TAbDfOutputWindow::Slide() {
  // A long deflate64 match may leave more than one slide's worth past the
  // write point.
  while (FCurrent >= FWritePoint) {
    WriteOut(FBase, SlideCount);
    FBase += SlideCount;
    Byte* const Bottom = FBuffer.data();
    if (FDest) {
      if (FBase + FSpan > FDestEnd) LeaveDestination();
    } else if (FBase + FSpan > Bottom + FBuffer.size()) {
      const size_t Down = size_t(FBase - Bottom);
      std::memmove(Bottom, FBase, size_t(FCurrent - FBase));
      FBase = Bottom;
      FCurrent -= Down;
    }
    FWritePoint = FBase + FPoint;
    FStop = FPartSize > 0 ? FBase + FPartSize : FWritePoint;
  }
}

// Near the end of the destination's capacity the window moves into its own
// buffer, with the history it holds, and goes on as any other.
void TAbDfOutputWindow::LeaveDestination() {
  TakeBuffer();
  const size_t Held = size_t(FCurrent - FBase);
  std::memcpy(FBuffer.data(), FBase, Held);
  FBase = FBuffer.data();
  FCurrent = FBase + Held;
  FDest = nullptr;
  FDestEnd = nullptr;
}

void TAbDfOutputWindow::Flush() {
  Integer Count = Integer(FCurrent - FBase);
  FCurrent = FBase;
  if (Count > 0) WriteOut(FBase, Count);
}

void TAbDfOutputWindow::Overflow() {
  if (FPartSize > 0 && FCurrent - FBase >= FPartSize) throw EAbPartSizedInflate(u"");
  Slide();
}

void TAbDfOutputWindow::AddLiteral(Byte aCh) {
  *FCurrent++ = aCh;
  if (FCurrent >= FStop) Overflow();
}

void TAbDfOutputWindow::AddLenDist(Integer aLen, Integer aDist) {
  if (aDist <= 0 || aDist > FCurrent - FBase)
    throw EAbInternalInflateError(AbDistanceTooFarText);
  const Byte* From = FCurrent - aDist;
  if (aDist < aLen) {
    // The copy feeds itself: a short distance repeats a pattern.
    for (Integer I = 0; I < aLen; ++I) FCurrent[I] = From[I];
  } else {
    std::memcpy(FCurrent, From, size_t(aLen));
  }
  FCurrent += aLen;
  if (FCurrent >= FStop) Overflow();
}

void TAbDfOutputWindow::AddBuffer(const void* aBuffer, Integer aCount) {
  const Byte* P = static_cast<const Byte*>(aBuffer);
  while (aCount > 0) {
    if (FCurrent >= FStop) Overflow();
    Integer N = std::min<Integer>(aCount, Integer(FStop - FCurrent));
    std::memcpy(FCurrent, P, size_t(N));
    FCurrent += N;
    P += N;
    aCount -= N;
  }
  if (FCurrent >= FStop) Overflow();
}

Int64 TAbDfOutputWindow::Position() {
  Int64 Buffered = FCurrent - FBase;
  return (FTestOnly ? FStreamPos : FStream->Position()) + Buffered;
}

LongInt TAbDfOutputWindow::Checksum() {
  Flush();
  return FUseCRC32 ? ~FChecksum : FChecksum;
}
