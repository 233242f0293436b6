// Inflate over arbitrary bytes: the first byte picks deflate or deflate64
// and the checksum; corrupt data may only raise EAbInflateError. Each input
// is decoded twice, through the window and in place into a memory stream
// with room to spare, and both must end alike.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "AbDfDec.h"
#include "Framework.h"

namespace {
struct TOutcome {
  LongInt Result = 0;
  String Error;
  Int64 SourcePos = 0;
};

TOutcome Decode(const uint8_t* Data, size_t Size, TMemoryStream* Dest) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data + 1, Int64(Size - 1)));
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TOwned<TMemoryStream> Through(New<TMemoryStream>());
  const TOutcome A = Decode(Data, Size, Through.get());
  TOwned<TMemoryStream> InPlace(New<TMemoryStream>());
  // Room for the limit, or (bit 4) for a little, so that the window also
  // leaves the stream partway.
  InPlace->SetCapacity((Data[0] & 16) ? 200000 : (Int64(1) << 22) + 200000);
  const TOutcome B = Decode(Data, Size, InPlace.get());
  if (A.Result != B.Result || A.Error != B.Error || A.SourcePos != B.SourcePos ||
      Through->Size() != InPlace->Size() || Through->Position() != InPlace->Position() ||
      (Through->Size() > 0 && std::memcmp(Through->Memory(), InPlace->Memory(), size_t(Through->Size())) != 0))
    __builtin_trap();
  return 0;
}
