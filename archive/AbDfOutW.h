// The inflater's output window: the history that matches copy from, and
// the writer that hands the output to the destination in large slides.
#pragma once

#include "AbDfBase.h"

class TAbDfOutputWindow : public TObject {
  NV_CLASS(TAbDfOutputWindow, TObject)
 public:
  // Bytes written out and dropped at each slide.
  static constexpr Integer SlideCount = 32768;
  // Room past the longest match that block copies may overrun into.
  static constexpr Integer CopySlack = 32;

  // aInPlace: nothing may look at the destination while decoding (no
  // progress is reported), so a memory stream with room to spare past its
  // end can hold the window itself.
  void Create(TStream* aStream, bool aUseDeflate64, bool aUseCRC32, Integer aPartSize,
              bool aTestOnly, TAbLogger* aLog, bool aInPlace = false);
  // Writes out what is still buffered.
  void Destroy() override;

  void AddLiteral(Byte aCh);
  void AddLenDist(Integer aLen, Integer aDist);
  void AddBuffer(const void* aBuffer, Integer aCount);
  // Bytes produced so far, including those still buffered.
  Int64 Position();
  // Writes out what is buffered, then returns the checksum of all output.
  LongInt Checksum();
  // Output beyond this many bytes is corrupt data; -1: no limit.
  void SetOutputLimit(Int64 aLimit) { FOutputLimit = aLimit; }

  // The hot loop's access: it writes at Current() up to Stop() (the write
  // point, or the partial size), copies from no further back than Start(),
  // and calls Overflow() when it has reached Stop().
  Byte* Current() const { return FCurrent; }
  void SetCurrent(Byte* aCurrent) { FCurrent = aCurrent; }
  Byte* Stop() const { return FStop; }
  const Byte* Start() const { return FBase; }
  void Overflow();

 private:
  void Slide();
  void Flush();
  void WriteOut(const Byte* aData, Integer aCount);
  void LeaveDestination();
  void TakeBuffer();

  // The window moves up through FBuffer: it starts at FBase and takes FSpan
  // bytes (write point, longest match and copy slack).
  std::vector<Byte> FBuffer;
  Byte* FBase = nullptr;
  Integer FPoint = 0;
  Integer FSpan = 0;
  LongInt FChecksum = -1;
  Byte* FCurrent = nullptr;
  TAbLogger* FLog = nullptr;
  Integer FPartSize = 0;
  Byte* FStop = nullptr;
  TStream* FStream = nullptr;
  Int64 FStreamPos = 0;
  Int64 FWritten = 0;
  Int64 FOutputLimit = -1;
  bool FTestOnly = false;
  bool FUseCRC32 = true;
  Byte* FWritePoint = nullptr;
  // In place: the window lies in FDest's capacity past its end, up to
  // FDestEnd; a slide takes its bytes as written instead of copying them.
  TMemoryStream* FDest = nullptr;
  Byte* FDestEnd = nullptr;
};

// Internal error texts the window and the decoder share.
inline constexpr const char16_t* AbDistanceTooFarText =
    u"invalid distance: reaches before the start of the output [DecodeData]";
