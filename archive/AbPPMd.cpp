#include "AbPPMd.h"

#include <exception>
#include <memory>

#include "AbExcept.h"
#include "AbSzAlloc.h"

#include <lzma-sdk/Ppmd8.h>

namespace {

#ifdef NV_SMALL_BUFFERS
constexpr Integer InBufSize = 61, OutBufSize = 64;
#else
constexpr Integer InBufSize = 4098, OutBufSize = 4096;
#endif

// The byte source the decoder calls back. The decoder is C, so nothing may
// be raised through it: a source that runs dry or fails is noted here and
// raised once the current symbol is decoded.
struct TInStream {
  IByteIn vt;
  TStream* Stream;
  Integer Pos, Count;
  bool Failed;
  std::exception_ptr Error;
  Byte Buffer[InBufSize];
};

Byte TInStream_NextByte(IByteInPtr P) {
  auto* S = reinterpret_cast<TInStream*>(const_cast<IByteIn*>(P));
  if (S->Pos >= S->Count) {
    if (S->Failed) return 0;
    S->Pos = 0;
    S->Count = 0;
    try {
      S->Count = S->Stream->Read(S->Buffer, InBufSize);
    } catch (...) {
      S->Count = 0;
      S->Error = std::current_exception();
    }
    if (S->Count <= 0) {
      S->Count = 0;
      S->Failed = true;
      return 0;
    }
  }
  return S->Buffer[S->Pos++];
}

void TInStream_Create(TInStream& S, TStream* Source) {
  S.vt.Read = &TInStream_NextByte;
  S.Stream = Source;
  S.Pos = S.Count = 0;
  S.Failed = false;
}

void CheckInput(const TInStream& S) {
  if (S.Error) std::rethrow_exception(S.Error);
  if (S.Failed) throw EAbReadError();
}

}  // namespace

void DecompressPPMd(TStream* Source, TStream* Dest) {
  auto In = std::make_unique<TInStream>();
  TInStream_Create(*In, Source);
  const unsigned Lo = TInStream_NextByte(&In->vt);
  const unsigned W = Lo | unsigned(TInStream_NextByte(&In->vt)) << 8;
  CheckInput(*In);
  const unsigned Order = (W & 15) + 1;
  const UInt32 Memory = (((W >> 4) & 255) + 1) << 20;
  const unsigned Restore = W >> 12;
  if (Order < PPMD8_MIN_ORDER || Restore >= PPMD8_RESTORE_METHOD_UNSUPPPORTED) throw EAbZipInvalidMethod();

  auto Model = std::make_unique<CPpmd8>();
  Ppmd8_Construct(Model.get());
  TFinally Cleanup([&] { Ppmd8_Free(Model.get(), &AbSzAlloc::Heap); });
  if (!Ppmd8_Alloc(Model.get(), Memory, &AbSzAlloc::Heap)) throw EOutOfMemory(String(SOutOfMemory));
  Model->Stream.In = &In->vt;
  // A range coder that cannot start is damaged data: nothing decodes.
  const bool Started = Ppmd8_Init_RangeDec(Model.get());
  CheckInput(*In);
  Ppmd8_Init(Model.get(), Order, Restore);
  auto OutBuf = std::make_unique<Byte[]>(OutBufSize);
  Integer OutPos = 0;
  while (Started) {
    const int Sym = Ppmd8_DecodeSymbol(Model.get());
    CheckInput(*In);
    if (Sym < 0) break;  // the end mark, or damaged data
    OutBuf[size_t(OutPos++)] = Byte(Sym);
    if (OutPos == OutBufSize) {
      Dest->WriteBuffer(OutBuf.get(), OutPos);
      OutPos = 0;
    }
  }
  if (OutPos > 0) Dest->WriteBuffer(OutBuf.get(), OutPos);
}
