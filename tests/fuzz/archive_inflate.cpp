// Inflate over arbitrary bytes: the first byte picks deflate or deflate64,
// the checksum and the input buffer's size; corrupt data may only raise
// EAbInflateError. Each input is decoded three times, through the window
// and in place into a memory stream with room to spare, and from a source
// that is no memory stream (read through the input buffer, not in place),
// and all must end alike.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "AbDfDec.h"
#include "AbDfStrm.h"
#include "../archive/AbPlainSource.h"
#include "Framework.h"

namespace {
struct TOutcome {
  LongInt Result = 0;
  String Error;
  Int64 SourcePos = 0;
};

TOutcome Decode(const uint8_t* Data, size_t Size, TStream* Dest, bool Plain) {
  TOwned<TStream> Source(Plain ? static_cast<TStream*>(New<abtest::TPlainSource>(Data + 1, Int64(Size - 1)))
                               : New<TReadOnlyMemoryStream>(Data + 1, Int64(Size - 1)));
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Integer Options = Helper->Options();
  if (Data[0] & 1) Options |= dfc_UseDeflate64;
  if (Data[0] & 2) Options |= dfc_UseAdler32;
  if (Data[0] & 4) Options |= dfc_TestOnly;
  Helper->SetOptions(Options);
  if (Data[0] & 8) Helper->SetPartialSize(512);
  Helper->SetOutputLimit(Int64(1) << 22);
  TOutcome O;
  try {
    O.Result = Inflate(Source.get(), Dest, Helper.get());
    if (Source->Position() > Int64(Size - 1)) __builtin_trap();
  } catch (const EAbInflateError& E) {
    O.Error = E.Message();
  }
  O.SourcePos = Source->Position();
  return O;
}

bool Alike(const TOutcome& A, TMemoryStream* AOut, const TOutcome& B, TMemoryStream* BOut) {
  return A.Result == B.Result && A.Error == B.Error && A.SourcePos == B.SourcePos && AOut->Size() == BOut->Size() &&
         AOut->Position() == BOut->Position() &&
         (AOut->Size() == 0 || std::memcmp(AOut->Memory(), BOut->Memory(), size_t(AOut->Size())) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  // Bits 5..7: the default buffer, or one small enough for the input to
  // meet many refills.
  const Integer Pick = Data[0] >> 5;
  TAbDfInBitStream::SetBufferSize(Pick ? TAbDfInBitStream::MinBufferSize + (Pick - 1) * 37 : 0);
  TOwned<TMemoryStream> Through(New<TMemoryStream>());
  const TOutcome A = Decode(Data, Size, Through.get(), false);
  TOwned<TMemoryStream> InPlace(New<TMemoryStream>());
  // Room for the limit, or (bit 4) for a little, so that the window also
  // leaves the stream partway.
  InPlace->SetCapacity((Data[0] & 16) ? 200000 : (Int64(1) << 22) + 200000);
  const TOutcome B = Decode(Data, Size, InPlace.get(), false);
  TOwned<TMemoryStream> Buffered(New<TMemoryStream>());
  const TOutcome C = Decode(Data, Size, Buffered.get(), true);
  if (!Alike(A, Through.get(), B, InPlace.get()) || !Alike(A, Through.get(), C, Buffered.get())) __builtin_trap();
  return 0;
}
