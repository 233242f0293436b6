// The bzip2 archive over arbitrary bytes, as a plain file and as a tar
// inside: detection keeps the stream's position and fails only with bzip2
// errors; loading fails only with bzip2 or tar errors (damaged data is a
// bad read of the archive); every listed item extracts or fails as an item;
// testing fails only with the errors of a bad file.
#include <cstddef>
#include <cstdint>

#include "AbBitBkt.h"
#include "AbBzip2.h"
#include "AbBzip2Typ.h"
#include "AbExcept.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  try {
    VerifyBzip2(Source.get());
  } catch (const EBZip2Error&) {
  }
  if (Source->Position() != 0) __builtin_trap();
  for (const bool Tar : {false, true}) {
    Source->SetPosition(0);
    TOwned<TAbBzip2Archive> Archive(New<TAbBzip2Archive>(Source.get(), String(u"fuzz.tbz")));
    Archive->SetIsBzippedTar(Tar);
    Archive->SetTarAutoHandle(Tar);
    try {
      Archive->Load();
    } catch (const EBZip2Error&) {
      continue;
    } catch (const EAbTarBadOp&) {
      continue;
    } catch (const EAbTarInvalid&) {
      continue;
    } catch (const EAbReadError&) {
      continue;
    }
    TOwned<TAbBitBucketStream> Sink(New<TAbBitBucketStream>(4096));
    for (Integer I = 0; I < Archive->Count(); ++I) Archive->ExtractToStream(Archive->Items(I)->FileName(), Sink.get());
    Archive->TagItems(u"*");
    try {
      Archive->TestTaggedItems();
    } catch (const EBZip2Error&) {
    } catch (const EAbGzipInvalid&) {
    } catch (const EAbTarInvalid&) {
    } catch (const EAbReadError&) {
    }
  }
  return 0;
}
