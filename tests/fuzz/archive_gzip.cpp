// The gzip header reader and member checks over arbitrary bytes: loading and
// detection fail only with stream, inflate or gzip errors, and testing every
// member into a bounded sink likewise.
#include <cstddef>
#include <cstdint>

#include "AbDfBase.h"
#include "AbExcept.h"
#include "AbGzTyp.h"
#include "Framework.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  try {
    VerifyGZip(Source.get());
  } catch (const EAbInflateError&) {
  }
  if (Source->Position() != 0) __builtin_trap();
  TOwned<TAbGzipArchive> Archive(New<TAbGzipArchive>(Source.get(), String()));
  try {
    Archive->Load();
  } catch (const EReadError&) {
    return 0;
  } catch (const EAbGzipException&) {
    return 0;
  }
  Archive->TagItems(u"*");
  try {
    Archive->TestTaggedItems();
  } catch (const EReadError&) {
  } catch (const EAbGzipException&) {
  } catch (const EAbInflateError&) {
  }
  return 0;
}
