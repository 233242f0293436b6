// The tagged variant stream: any input is read or refused with EReadError
// (never a crash, a hang or a huge allocation); a value that was read writes
// out, and that writing reads back to a value that writes the same bytes.
#include "cxVariants.h"

#include <cstdlib>

namespace {
TBytes Write(const Variant& V) {
  TOwned<TBytesStream> S(New<TBytesStream>());
  WriteVariantProc(S.get(), V);
  return S->Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  Variant V;
  {
    TOwned<TReadOnlyMemoryStream> In(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
    try {
      V = ReadVariantFunc(In.get());
    } catch (const EReadError&) {
      return 0;
    }
  }
  const TBytes Once = Write(V);
  TOwned<TBytesStream> Again(New<TBytesStream>(Once));
  const Variant Back = ReadVariantFunc(Again.get());
  if (Again->Position() != Again->Size() || Write(Back) != Once) std::abort();
  return 0;
}
