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

inline Word Load16(const Byte* P) {
  Word V;
  std::memcpy(&V, P, 2);
  return V;
}
}  // namespace

void TAbDfInputWindow::Create(TStream* aStream, Int64 aStreamSize, Integer aWinSize, Integer aChainLength,
                              bool aUseDeflate64, bool aUseCRC32, const TAbProgressStep& aOnProgress) {
  inherited::Create();
  FStream = aStream;
  FSourceStart = aStream->Position();
  FStreamSize = aStreamSize;
  FWinSize = aWinSize;
  FMaxMatchLen = aUseDeflate64 ? dfc_MaxMatchLen64 : dfc_MaxMatchLen;
  FChainLen = aChainLength;
  FUseCRC32 = aUseCRC32;
  FChecksum = aUseCRC32 ? -1 : 1;
  FOnProgress = aOnProgress;
  FBufferSize = aWinSize + FSlidePoint + FMaxMatchLen;
  FBuffer.assign(size_t(FBufferSize + Padding), 0);
  FHashHeads.assign(size_t(c_HashCount), NoHead);
  FHashChains.assign(size_t(FBufferSize + Padding), 0);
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
  // Positions up to the current one are linked; their links are relative.
  std::memmove(FHashChains.data(), FHashChains.data() + Delta, size_t(FCurrent + 1) * sizeof(Word));
  // Heads that leave the buffer become empty.
  for (Integer& P : FHashHeads) P = P >= Delta ? P - Delta : NoHead;
  ReadMore();
}

void TAbDfInputWindow::Progress() {
  if (!FOnProgress || FStreamSize <= 0) return;
  FOnProgress(Integer(std::lround(double(FBytesUsed) * 100.0 / double(FStreamSize))));
}

void TAbDfInputWindow::MoveStart() {
  FStart = FCurrent - FWinSize;
  if (FStart >= FSlidePoint) Slide();
}

void TAbDfInputWindow::Advance(Integer aCount, Integer aHashCount) {
  for (Integer I = 0; I < aCount; ++I) {
    if (I >= aCount - aHashCount) HashPosition(FCurrent);
    AdvanceByOne();
  }
}

void TAbDfInputWindow::FindLongestMatch(Integer aAmpleLength, TAbDfMatch& aMatch, const TAbDfMatch& aPrevMatch) {
  Integer Back = HashPosition(FCurrent);
  const Byte* const Cur = &FBuffer[size_t(FCurrent)];
  aMatch.maLen = 0;
  aMatch.maDist = 0;
  aMatch.maLit = *Cur;

  const Integer MaxLen = std::min(FMaxMatchLen, FLookAheadEnd - FCurrent);
  const Integer Ample = std::min(aAmpleLength, MaxLen);
  Integer Best = aPrevMatch.maLen > 0 ? aPrevMatch.maLen : 2;
  // Nothing can beat a match that already reaches the end.
  if (Best >= MaxLen) return;
  Integer Budget = Best >= Ample ? FChainLen / 4 : FChainLen;
  const Word* const Chains = FHashChains.data();
  // Only a candidate that shares the first two bytes and the two ending at
  // Best can be longer; both pairs are compared as 16-bit words.
  const Word Start = Load16(Cur);
  Word End = Load16(Cur + Best - 1);
  Integer BestDist = 0;
  Integer Cand = FCurrent;
  // Each link goes strictly back, and nothing is followed past the window.
  const Integer Limit = std::max(FCurrent - FWinSize, -1);
  while (Back != 0 && Budget-- > 0) {
    Cand -= Back;
    if (Cand <= Limit) break;
    const Byte* C = &FBuffer[size_t(Cand)];
    Back = Chains[size_t(Cand)];
    if (Load16(C + Best - 1) != End || Load16(C) != Start) continue;
    const Integer Len = CommonLength(C, Cur, MaxLen);
    if (Len > Best) {
      Best = Len;
      BestDist = FCurrent - Cand;
      if (Len >= Ample) break;
      End = Load16(Cur + Best - 1);
    }
  }
  if (BestDist > 0 && Best >= 3) {
    aMatch.maLen = Best;
    aMatch.maDist = BestDist;
  }
  // The next position's first candidate is a cache miss away: start
  // fetching it now.
  const Integer Next = FHashHeads[size_t(((FHashIndex << c_HashShift) ^ Cur[3]) & c_HashMask)];
  if (Next >= 0) {
    __builtin_prefetch(&FBuffer[size_t(Next)]);
    __builtin_prefetch(&Chains[size_t(Next)]);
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
