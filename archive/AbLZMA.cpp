/*
 * Decodes raw LZMA data from one stream to another through two fixed buffers, with the LZMA SDK
 * doing the decoding. LzmaDecodeStream copies the properties, limits the dictionary they ask for,
 * allocates a decoder and hands it to LzmaDecode2, which loops until the size is reached, the data
 * ends or something fails. Failures travel up as SDK result codes, and LzmaCheck turns them into
 * exceptions.
 */
#include "AbLZMA.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <lzma-sdk/LzmaDec.h>

#include "AbSzAlloc.h"

namespace {

#ifdef NV_SMALL_BUFFERS
constexpr size_t IN_BUF_SIZE = 61, OUT_BUF_SIZE = 64;
#else
constexpr size_t IN_BUF_SIZE = 1 << 16, OUT_BUF_SIZE = 1 << 16;
#endif

SRes LzmaDecode2(CLzmaDec* State, TStream* Dest, TStream* Source, Int64 UnpackSize) {
  // Fixed before the loop because UnpackSize is counted down even when unknown, where it just
  // sinks further below -1.
  const bool SizeKnown = UnpackSize >= 0;
  auto InBuf = std::make_unique<Byte[]>(IN_BUF_SIZE);
  auto OutBuf = std::make_unique<Byte[]>(OUT_BUF_SIZE);
  size_t InPos = 0, InSize = 0;
  bool SourceDone = false;
  LzmaDec_Init(State);
  for (;;) {
    // Refilled only once every byte is used: the decoder may stop on a full output buffer with
    // input left over.
    if (InPos == InSize && !SourceDone) {
      const Integer Got = Source->Read(InBuf.get(), Integer(IN_BUF_SIZE));
      SourceDone = Got <= 0;
      InPos = 0;
      InSize = size_t(std::max(Got, 0));
    }
    SizeT InProcessed = InSize - InPos;
    SizeT OutProcessed = OUT_BUF_SIZE;
    ELzmaFinishMode FinishMode = LZMA_FINISH_ANY;
    // The last piece is cut to what remains: of 100,000 bytes the first pass asks for up to
    // 65,536, and if it gets them the next asks for 34,464 with LZMA_FINISH_END.
    if (SizeKnown && Int64(OutProcessed) > UnpackSize) {
      OutProcessed = SizeT(UnpackSize);
      FinishMode = LZMA_FINISH_END;
    }
    ELzmaStatus Status;
    const SRes Res =
        LzmaDec_DecodeToBuf(State, OutBuf.get(), &OutProcessed, InBuf.get() + InPos, &InProcessed, FinishMode, &Status);
    InPos += InProcessed;
    UnpackSize -= Int64(OutProcessed);
    if (OutProcessed > 0 && Dest->Write(OutBuf.get(), Integer(OutProcessed)) != Integer(OutProcessed))
      return SZ_ERROR_WRITE;
    // Tested after the write, so what was decoded before an error still reaches Dest.
    if (Res != SZ_OK || (SizeKnown && UnpackSize == 0)) return Res;
    if (InProcessed == 0 && OutProcessed == 0) {
      // Once the source has ended, the decoder may still hold output: the
      // rest of a match, or symbols in the last bytes it took in, which
      // the room for output cut off. What it can give without input is
      // out; the data ended there.
      if (SourceDone) return SZ_OK;
      // Input is left but nothing moves: that is a proper end only at an end mark with the size
      // unknown.
      return SizeKnown || Status != LZMA_STATUS_FINISHED_WITH_MARK ? SZ_ERROR_DATA : SZ_OK;
    }
  }
}

}  // namespace

void RaiseLzmaException(Integer ErrorCode) {
  const char16_t* Msg = nullptr;
  switch (ErrorCode) {
    case SZ_ERROR_DATA: Msg = u"LZMA Data Error."; break;
    case SZ_ERROR_MEM: Msg = u"LZMA Memory Error."; break;
    case SZ_ERROR_CRC: Msg = u"LZMA CRC Error."; break;
    case SZ_ERROR_UNSUPPORTED: Msg = u"LZMA \"Unsupported\" Error."; break;
    case SZ_ERROR_PARAM: Msg = u"LZMA Parameter Error."; break;
    case SZ_ERROR_INPUT_EOF: Msg = u"LZMA Input EOF Error."; break;
    case SZ_ERROR_OUTPUT_EOF: Msg = u"LZMA Output EOF Error."; break;
    case SZ_ERROR_READ: Msg = u"LZMA Read Error."; break;
    case SZ_ERROR_WRITE: Msg = u"LZMA Write Error."; break;
    case SZ_ERROR_PROGRESS: Msg = u"LZMA Progress Error."; break;
    case SZ_ERROR_FAIL: Msg = u"LZMA \"Fail\" Error."; break;
    case SZ_ERROR_THREAD: Msg = u"LZMA Thread Error."; break;
    case SZ_ERROR_ARCHIVE: Msg = u"LZMA Archive Error."; break;
    case SZ_ERROR_NO_ARCHIVE: Msg = u"LZMA \"No Archive\" Error."; break;
    default: throw EAbLZMAException(u"Unknown LZMA error (%d)", {ErrorCode});
  }
  throw EAbLZMAException(Msg);
}

void LzmaCheck(Integer Result) {
  if (Result != SZ_OK) RaiseLzmaException(Result);
}

void LzmaDecodeStream(const Byte* Properties, Integer PropertySize, TStream* Source, TStream* Dest,
                      Int64 UncompressedSize) {
  // A copy, since the dictionary size in it may be lowered below. Fewer than 5 bytes are refused
  // by LzmaDec_Allocate.
  std::vector<Byte> Props(Properties, Properties + std::max(PropertySize, 0));
  // With the size known, a dictionary larger than the output is never
  // reached: a damaged header must not claim gigabytes for it.
  if (Props.size() >= LZMA_PROPS_SIZE && UncompressedSize >= 0) {
    UInt32 DicSize;
    std::memcpy(&DicSize, Props.data() + 1, sizeof DicSize);  // little-endian on every target
    // At least 4,096: a claim of 1 GB becomes 10,000 for 10,000 bytes of output, but 4,096 for
    // 100.
    const UInt64 Needed = std::max<UInt64>(UInt64(UncompressedSize), 1 << 12);
    if (DicSize > Needed) {
      DicSize = UInt32(Needed);
      std::memcpy(Props.data() + 1, &DicSize, sizeof DicSize);
    }
  }
  CLzmaDec State;
  // Clears the state's pointers, so that the cleanup can run even when the allocation fails.
  LzmaDec_Construct(&State);
  TFinally Cleanup([&] { LzmaDec_Free(&State, &AbSzAlloc::Heap); });
  LzmaCheck(LzmaDec_Allocate(&State, Props.data(), unsigned(Props.size()), &AbSzAlloc::Heap));
  LzmaCheck(LzmaDecode2(&State, Dest, Source, UncompressedSize));
}
