// The encoder's input window: the source bytes seen and to come, with the
// hash chains of three-byte keys that the match finder follows.
#pragma once

#include <vector>

#include "AbDfBase.h"

struct TAbDfMatch {
  Integer maLen = 0;  // 0: no match
  Integer maDist = 0;
  Byte maLit = 0;     // the byte at the position searched
};

inline constexpr Integer c_HashCount = 16384;
inline constexpr Integer c_HashShift = 5;
inline constexpr Integer c_HashMask = c_HashCount - 1;

class TAbDfInputWindow : public TObject {
  NV_CLASS(TAbDfInputWindow, TObject)
 public:
  // aStreamSize above 0 limits the bytes read (and is what progress is
  // measured against); otherwise the source is read to its end.
  void Create(TStream* aStream, Int64 aStreamSize, Integer aWinSize, Integer aChainLength,
              bool aUseDeflate64, bool aUseCRC32, const TAbProgressStep& aOnProgress);

  // Links the current position into its hash chain and looks for the
  // longest earlier match (see the .cpp); aMatch.maLen 0 when none is
  // longer than aPrevMatch.
  void FindLongestMatch(Integer aAmpleLength, TAbDfMatch& aMatch, const TAbDfMatch& aPrevMatch);
  // Moves on aCount bytes; the last aHashCount of them are linked into
  // their chains (the others already were).
  void Advance(Integer aCount, Integer aHashCount);
  void AdvanceByOne() {
    ++FCurrent;
    if (FCurrent - FStart > FWinSize) MoveStart();
    if ((++FBytesUsed & 4095) == 0) Progress();
  }
  Byte GetNextChar() {
    const Byte C = FBuffer[size_t(FCurrent)];
    AdvanceByOne();
    return C;
  }
  Byte CurrentChar() const { return FBuffer[size_t(FCurrent)]; }
  // The bytes left, at most 3.
  Integer GetNextKeyLength() const {
    const Integer Left = FLookAheadEnd - FCurrent;
    return Left < 3 ? Left : 3;
  }
  // Source offset (from where deflating started) of the current byte.
  Int64 Position() const { return FBufferOffset + FCurrent; }
  // aCount bytes from source offset aOffset: from the buffer when it still
  // holds them, else read back from the source.
  void ReadBuffer(void* aBuffer, Int64 aOffset, Integer aCount);
  // The running checksum of the bytes read (CRC-32 not yet inverted).
  LongInt Checksum() const { return FChecksum; }
  void SetChainLength(Integer aValue) { FChainLen = aValue; }

 private:
  void ReadMore();
  // The window is full: its oldest byte follows the current one, and the
  // buffer slides once that reaches the slide point.
  void MoveStart();
  void Slide();
  // Links aPos into its chain; returns its link (see FHashChains).
  Integer HashPosition(Integer aPos) {
    FHashIndex = ((FHashIndex << c_HashShift) ^ FBuffer[size_t(aPos) + 2]) & c_HashMask;
    Integer Back = aPos - FHashHeads[size_t(FHashIndex)];
    if (Back >= FWinSize) Back = 0;
    FHashChains[size_t(aPos)] = Word(Back);
    FHashHeads[size_t(FHashIndex)] = aPos;
    return Back;
  }
  void Progress();

  std::vector<Byte> FBuffer;
  Integer FBufferSize = 0;     // usable bytes (padding follows)
  Integer FStart = 0;          // the oldest byte still in the window
  Integer FCurrent = 0;        // the position being coded
  Integer FLookAheadEnd = 0;   // end of the bytes read so far
  Integer FSlidePoint = 16384;
  bool FMustSlide = true;      // the source may still have bytes
  Integer FWinSize = 0;
  Integer FMaxMatchLen = 0;
  Integer FChainLen = 0;
  // Heads are buffer indices (negative = empty). Each buffer position has a
  // chain slot holding how far back the previous position of the same hash
  // lies (0 = none within the window): 16 bits keep the chains in half the
  // cache, and the slots slide with the bytes.
  std::vector<Integer> FHashHeads;
  std::vector<Word> FHashChains;
  // An empty head: further back than any window from any position.
  static constexpr Integer NoHead = -dfc_MaxMatchLen64 - 1;
  Integer FHashIndex = 0;
  LongInt FChecksum = 0;
  bool FUseCRC32 = true;
  TStream* FStream = nullptr;  // not owned
  Int64 FSourceStart = 0;      // source position where deflating started
  Int64 FStreamSize = 0;
  Int64 FBytesRead = 0;
  Int64 FBufferOffset = 0;  // source offset of buffer index 0
  Int64 FBytesUsed = 0;
  TAbProgressStep FOnProgress;
};
