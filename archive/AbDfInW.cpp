#include "AbDfInW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Bytes after the usable buffer, so that word compares and the hash of the
// last positions may read past the data.
constexpr Integer Padding = 16;

// How many leading bytes A and B share, at most aMax.
inline Integer CommonLength(const Byte* A, const Byte* B, Integer aMax) {
  Integer N = 0;
  while (N + 8 <= aMax) {
    UInt64 X, Y;
    std::memcpy(&X, A + N, 8);
    std::memcpy(&Y, B + N, 8);
    if (const UInt64 D = X ^ Y) return N + Integer(__builtin_ctzll(D) >> 3);
    N += 8;
  }
  while (N < aMax && A[N] == B[N]) ++N;
  return N;
}
}  // namespace

void TAbDfInputWindow::Create(TStream* aStream, Int64 aStreamSize, Integer aWinSize, Integer aChainLength,
                              bool aUseDeflate64, bool aUseCRC32, const TAbProgressStep& aOnProgress) {
  inherited::Create();
  FStream = aStream;
  FSourceStart = aStream->Position();
  FStreamSize = aStreamSize;
  FWinSize = aWinSize;
  FWinMask = Cardinal(aWinSize - 1);
  FMaxMatchLen = aUseDeflate64 ? dfc_MaxMatchLen64 : dfc_MaxMatchLen;
  FChainLen = aChainLength;
  FUseCRC32 = aUseCRC32;
  FChecksum = aUseCRC32 ? -1 : 1;
  FOnProgress = aOnProgress;
  FBufferSize = aWinSize + FSlidePoint + FMaxMatchLen;
  FBuffer.assign(size_t(FBufferSize + Padding), 0);
  FHashHeads.assign(size_t(c_HashCount), -1);
  FHashChains.assign(size_t(aWinSize), -1);
  ReadMore();
  FHashIndex = ((Integer(FBuffer[0]) << c_HashShift) ^ FBuffer[1]) & c_HashMask;
}

void TAbDfInputWindow::ReadMore() {
  while (FMustSlide && FLookAheadEnd < FBufferSize) {
    Int64 Want = FBufferSize - FLookAheadEnd;
    if (FStreamSize > 0) Want = std::min(Want, FStreamSize - FBytesRead);
    const Integer Got = Want > 0 ? FStream->Read(&FBuffer[size_t(FLookAheadEnd)], Integer(Want)) : 0;
    if (Got <= 0) {
      FMustSlide = false;
      // The hash of the last positions reads here: keep it independent of
      // what the buffer held before.
      std::memset(&FBuffer[size_t(FLookAheadEnd)], 0, size_t(Padding));
      break;
    }
    if (FUseCRC32)
      AbUpdateCRCBuffer(FChecksum, &FBuffer[size_t(FLookAheadEnd)], Got);
    else
      AbUpdateAdlerBuffer(FChecksum, &FBuffer[size_t(FLookAheadEnd)], Got);
    FLookAheadEnd += Got;
    FBytesRead += Got;
  }
}

void TAbDfInputWindow::Slide() {
  const Integer Delta = FStart;
  std::memmove(FBuffer.data(), FBuffer.data() + Delta, size_t(FLookAheadEnd - Delta));
  FStart = 0;
  FCurrent -= Delta;
  FLookAheadEnd -= Delta;
  FBufferOffset += Delta;
  FSlotBase += Cardinal(Delta);
  // Positions that leave the buffer become empty.
  auto Shift = [Delta](std::vector<Integer>& V) {
    for (Integer& P : V) P = P >= Delta ? P - Delta : -1;
  };
  Shift(FHashHeads);
  Shift(FHashChains);
  ReadMore();
}

void TAbDfInputWindow::Progress() {
  if (!FOnProgress || FStreamSize <= 0) return;
  FOnProgress(Integer(std::lround(double(FBytesUsed) * 100.0 / double(FStreamSize))));
}

void TAbDfInputWindow::Advance(Integer aCount, Integer aHashCount) {
  for (Integer I = 0; I < aCount; ++I) {
    if (I >= aCount - aHashCount) HashPosition(FCurrent);
    ++FCurrent;
    if (FCurrent - FStart > FWinSize) {
      FStart = FCurrent - FWinSize;
      if (FStart >= FSlidePoint) Slide();
    }
    if ((++FBytesUsed & 4095) == 0) Progress();
  }
}

void TAbDfInputWindow::FindLongestMatch(Integer aAmpleLength, TAbDfMatch& aMatch, const TAbDfMatch& aPrevMatch) {
  HashPosition(FCurrent);
  Integer Cand = FHashChains[size_t((FSlotBase + Cardinal(FCurrent)) & FWinMask)];
  const Byte* Cur = &FBuffer[size_t(FCurrent)];
  aMatch.maLen = 0;
  aMatch.maDist = 0;
  aMatch.maLit = *Cur;

  const Integer MaxLen = std::min(FMaxMatchLen, FLookAheadEnd - FCurrent);
  const Integer Ample = std::min(aAmpleLength, MaxLen);
  Integer Best = aPrevMatch.maLen > 0 ? aPrevMatch.maLen : 2;
  // Nothing can beat a match that already reaches the end.
  if (Best >= MaxLen) return;
  Integer Budget = Best >= Ample ? FChainLen / 4 : FChainLen;
  const Integer Limit = std::max(FCurrent - FWinSize, -1);
  Integer BestDist = 0;
  while (Cand > Limit && Budget-- > 0) {
    const Byte* C = &FBuffer[size_t(Cand)];
    if (C[0] == Cur[0] && C[1] == Cur[1] && C[Best - 1] == Cur[Best - 1] && C[Best] == Cur[Best]) {
      const Integer Len = CommonLength(C, Cur, MaxLen);
      if (Len > Best) {
        Best = Len;
        BestDist = FCurrent - Cand;
        if (Len >= Ample) break;
      }
    }
    // Links only go back; anything else is a slot a later position reused.
    const Integer Next = FHashChains[size_t((FSlotBase + Cardinal(Cand)) & FWinMask)];
    if (Next >= Cand) break;
    Cand = Next;
  }
  if (BestDist > 0 && Best >= 3) {
    aMatch.maLen = Best;
    aMatch.maDist = BestDist;
  }
}

void TAbDfInputWindow::ReadBuffer(void* aBuffer, Int64 aOffset, Integer aCount) {
  if (aCount <= 0) return;
  if (aOffset >= FBufferOffset && aOffset + aCount <= FBufferOffset + FLookAheadEnd) {
    std::memcpy(aBuffer, &FBuffer[size_t(aOffset - FBufferOffset)], size_t(aCount));
    return;
  }
  const Int64 Saved = FStream->Position();
  FStream->SetPosition(FSourceStart + aOffset);
  FStream->ReadBuffer(aBuffer, aCount);
  FStream->SetPosition(Saved);
}
