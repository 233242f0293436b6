/*
 * Decodes a WavPack stream to the WAVE bytes it was made from. DecompressWavPack hands the library
 * a table of C callbacks that work on a TReaderContext around the source stream. The first
 * exception a callback meets is parked there, and CheckSource raises it again after the library
 * returns. The leading wrapper goes to Dest first, then the samples as FormatSamples packs them,
 * then the trailing wrapper chunks, so the order of the calls is the order of the output.
 */
#include "AbWavPack.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include <wavpack/wavpack.h>

namespace {

#ifdef NV_SMALL_BUFFERS
constexpr Integer OutputBufSize = 4096 * 4;  // still the largest frame: 4096 channels of 4 bytes
#else
constexpr Integer OutputBufSize = 262144;
#endif
constexpr Integer MaxFrames = 4096;  // per library call

struct TReaderContext {
  bool HasPushedBack = false;
  Byte PushedBack = 0;
  TStream* Stream = nullptr;
  std::exception_ptr Error;  // the first failure of the source
};

// The library is C, so nothing may be raised through it: a failing source is
// noted, reported to the library as Failed, and raised once it returns.
template <class R, class F>
R Guarded(void* Id, R Failed, F&& Fn) {
  // Id is the address of the TReaderContext on DecompressWavPack's stack, as given to the library
  // on opening.
  auto& C = *static_cast<TReaderContext*>(Id);
  try {
    return Fn(C);
  } catch (...) {
    // A later failure is often just a result of the first, so the first is kept.
    if (!C.Error) C.Error = std::current_exception();
    return Failed;
  }
}

int32_t ReadBytes(void* Id, void* Data, int32_t Count) {
  return Guarded(Id, int32_t(0), [&](TReaderContext& C) {
    // Leaving before the pushed-back byte is looked at keeps that byte for the next real read.
    if (Count <= 0) return int32_t(0);
    auto* P = static_cast<Byte*>(Data);
    int32_t Done = 0;
    if (C.HasPushedBack) {
      P[Done++] = C.PushedBack;
      C.HasPushedBack = false;
    }
    // The byte pushed back counts towards Count. A negative result from Read is taken as nothing
    // read, so Done never shrinks.
    if (Done < Count) Done += std::max(C.Stream->Read(P + Done, Count - Done), 0);
    return Done;
  });
}

uint32_t GetPos(void* Id) {
  return Guarded(Id, uint32_t(0), [](TReaderContext& C) { return uint32_t(C.Stream->Position()); });
}

int SetPosAbs(void* Id, uint32_t Pos) {
  return Guarded(Id, -1, [&](TReaderContext& C) {
    // The pushed-back byte belongs to the old position and would be wrong after a move.
    C.HasPushedBack = false;
    C.Stream->SetPosition(Pos);
    return 0;
  });
}

int SetPosRel(void* Id, int32_t Delta, int Mode) {
  return Guarded(Id, -1, [&](TReaderContext& C) {
    C.HasPushedBack = false;
    C.Stream->Seek(Delta, Mode == SEEK_SET ? soBeginning : Mode == SEEK_CUR ? soCurrent : soEnd);
    return 1;
  });
}

int PushBackByte(void* Id, int Value) {
  return Guarded(Id, EOF, [&](TReaderContext& C) {
    // There is room for one byte only; a read or a seek empties the place again.
    Assert(!C.HasPushedBack, u"WavPack reader: a second byte pushed back");
    C.HasPushedBack = true;
    C.PushedBack = Byte(Value);
    return 1;
  });
}

uint32_t GetLength(void* Id) {
  return Guarded(Id, uint32_t(0), [](TReaderContext& C) { return uint32_t(C.Stream->Size()); });
}

int CanSeek(void*) { return 1; }

int32_t WriteBytes(void* Id, void* Data, int32_t Count) {
  return Guarded(Id, int32_t(0), [&](TReaderContext& C) { return int32_t(C.Stream->Write(Data, Count)); });
}

void CheckSource(const TReaderContext& C) {
  if (C.Error) std::rethrow_exception(C.Error);
}

// Hands the wrapper bytes the library holds (the RIFF headers before the
// audio, or the chunks after it) to Dest.
bool WriteWrapper(WavpackContext* Wpc, TStream* Dest) {
  const uint32_t Bytes = WavpackGetWrapperBytes(Wpc);
  if (Bytes == 0) return false;
  Dest->WriteBuffer(WavpackGetWrapperData(Wpc), Integer(Bytes));
  // Freeing the bytes makes the next call see only newly collected ones, which lets the loop over
  // the trailing wrapper end.
  WavpackFreeWrapper(Wpc);
  return true;
}

}  // namespace

Byte* FormatSamples(Integer BytesPerSample, Byte* Dest, const Integer* Samples, Integer Count) {
  switch (BytesPerSample) {
    case 1:
      // WAVE keeps 8-bit samples unsigned: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
      for (Integer I = 0; I < Count; ++I) *Dest++ = Byte(Samples[I] + 128);
      break;
    case 2:
      for (Integer I = 0; I < Count; ++I) {
        // The unsigned copy keeps the two's complement bits: -2 is written as FE FF.
        const Cardinal S = Cardinal(Samples[I]);
        *Dest++ = Byte(S);
        *Dest++ = Byte(S >> 8);
      }
      break;
    case 3:
      for (Integer I = 0; I < Count; ++I) {
        const Cardinal S = Cardinal(Samples[I]);
        *Dest++ = Byte(S);
        *Dest++ = Byte(S >> 8);
        *Dest++ = Byte(S >> 16);
      }
      break;
    case 4:
      for (Integer I = 0; I < Count; ++I) {
        const Cardinal S = Cardinal(Samples[I]);
        *Dest++ = Byte(S);
        *Dest++ = Byte(S >> 8);
        *Dest++ = Byte(S >> 16);
        *Dest++ = Byte(S >> 24);
      }
      break;
    // Other sizes write nothing and return Dest unchanged.
    default: break;
  }
  return Dest;
}

void DecompressWavPack(TStream* Source, TStream* Dest) {
  TReaderContext Context;
  Context.Stream = Source;
  WavpackStreamReader Reader = {&ReadBytes, &GetPos,   &SetPosAbs, &SetPosRel,
                                &PushBackByte, &GetLength, &CanSeek, &WriteBytes};
  char Error[80] = {};
  WavpackContext* Wpc = WavpackOpenFileInputEx(&Reader, &Context, nullptr, Error, OPEN_WRAPPER, 0);
  if (!Wpc) {
    // The source's own exception goes before the library's message, which would only describe its
    // consequence.
    CheckSource(Context);
    Error[sizeof Error - 1] = 0;
    throw Exception(u"WavPack decompression failed: " + UTF8ToString(Error));
  }
  // Set up before the next check, so that the context is closed when a parked error is raised too.
  TFinally Cleanup([&] { WavpackCloseFile(Wpc); });
  CheckSource(Context);
  WriteWrapper(Wpc, Dest);
  const Integer Channels = WavpackGetNumChannels(Wpc);
  const Integer BytesPerSample = WavpackGetBytesPerSample(Wpc);
  const Integer FrameBytes = Channels * BytesPerSample;
  // Sample sizes the output cannot hold decode to nothing.
  if (Channels > 0 && BytesPerSample >= 1 && BytesPerSample <= 4 && FrameBytes <= OutputBufSize) {
    auto OutBuf = std::make_unique<Byte[]>(OutputBufSize);
    auto Samples = std::make_unique<Integer[]>(size_t(MaxFrames) * size_t(Channels));
    Integer OutPos = 0;
    uint32_t Unpacked;
    do {
      // The flush below always leaves room for a frame, so Frames is at least 1; asking for 0
      // would look like the end of the audio. With 6 channels of 3 bytes a frame takes 18 bytes:
      // three calls of 4096 frames and one of 2275 fill 262134 bytes, and the 10 left over cause
      // the flush.
      const Integer Frames = std::min(MaxFrames, (OutputBufSize - OutPos) / FrameBytes);
      Unpacked = WavpackUnpackSamples(Wpc, Samples.get(), uint32_t(Frames));
      CheckSource(Context);
      // The library counts frames, FormatSamples single samples, hence the factor Channels.
      OutPos = Integer(
          FormatSamples(BytesPerSample, OutBuf.get() + OutPos, Samples.get(), Integer(Unpacked) * Channels) -
          OutBuf.get());
      if ((Unpacked == 0 || OutputBufSize - OutPos < FrameBytes) && OutPos > 0) {
        Dest->WriteBuffer(OutBuf.get(), OutPos);
        OutPos = 0;
      }
    } while (Unpacked != 0);
    // Unpacking one more frame makes any further trailing wrapper available.
    while (WriteWrapper(Wpc, Dest)) {
      WavpackUnpackSamples(Wpc, Samples.get(), 1);
      CheckSource(Context);
    }
  }
}
