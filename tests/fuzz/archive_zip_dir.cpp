// The zip directory reader over arbitrary bytes: malformed archives may only
// raise the archive's or the stream's exceptions.
#include <cstddef>
#include <cstdint>

#include "AbZipTyp.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Stream(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  VerifyZip(Stream.get());
  VerifySelfExtracting(Stream.get());
  TOwned<TAbZipArchive> Archive(New<TAbZipArchive>(Stream.get(), String(u"fuzz.zip")));
  try {
    Archive->Load();
    for (Integer I = 0; I < Archive->Count(); ++I) {
      TAbZipItem* Item = Archive->Items(I);
      (void)Item->IsDirectory();
      (void)Item->NativeFileAttributes();
      (void)Item->CompressionRatio();
    }
  } catch (const EAbException&) {
  } catch (const EStreamError&) {
  } catch (const EAbSpanningNotSupported&) {
  }
  return 0;
}
