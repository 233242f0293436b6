// Inflate over arbitrary bytes: the first byte picks deflate or deflate64
// and the checksum; corrupt data may only raise EAbInflateError.
#include <cstddef>
#include <cstdint>

#include "AbDfDec.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data + 1, Int64(Size - 1)));
  TOwned<TMemoryStream> Dest(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Integer Options = Helper->Options();
  if (Data[0] & 1) Options |= dfc_UseDeflate64;
  if (Data[0] & 2) Options |= dfc_UseAdler32;
  if (Data[0] & 4) Options |= dfc_TestOnly;
  Helper->SetOptions(Options);
  if (Data[0] & 8) Helper->SetPartialSize(512);
  Helper->SetOutputLimit(Int64(1) << 22);
  try {
    Inflate(Source.get(), Dest.get(), Helper.get());
    if (Source->Position() > Int64(Size - 1)) __builtin_trap();
  } catch (const EAbInflateError&) {
  }
  return 0;
}
