// The tar header reader and archive over arbitrary bytes: loading fails only
// with EAbTarBadOp, or EAbTarInvalid where the stream is cut, every listed
// entry extracts or fails as an item, and testing fails only with
// EAbTarInvalid.
#include <cstddef>
#include <cstdint>

#include "AbExcept.h"
#include "AbTarTyp.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  VerifyTar(Source.get());
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TAbTarArchive> Archive(New<TAbTarArchive>(Source.get(), String()));
  try {
    Archive->Load();
  } catch (const EAbTarBadOp&) {
    return 0;
  } catch (const EAbTarInvalid&) {
    return 0;
  }
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  for (Integer I = 0; I < Archive->Count(); ++I) {
    Out->SetSize(0);
    Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    if (Out->Size() > Int64(Size)) __builtin_trap();
  }
  Archive->TagItems(u"*");
  try {
    Archive->TestTaggedItems();
  } catch (const EAbTarInvalid&) {
  }
  return 0;
}
