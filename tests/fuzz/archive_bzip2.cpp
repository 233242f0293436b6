// The bzip2 archive over arbitrary bytes, as a plain file and as a tar
// inside: detection keeps the stream's position and fails only with bzip2
// errors; loading fails only with bzip2 or tar errors (damaged data is a
// bad read of the archive); every listed item extracts or fails as an item;
// testing fails only with the errors of a bad file. The blocks decoded on
// workers write what the serial decoder writes and raise what it raises,
// whatever the size of the scanner's reads.
#include <cstddef>
#include <cstdint>

#include "AbBitBkt.h"
#include "AbBzip2.h"
#include "AbBzip2Typ.h"
#include "AbExcept.h"
#include "AbUtils.h"
#include "Framework.h"

namespace {

// The length and CRC of what is written, and the error that ended it.
class TDigestStream : public TStream {
  NV_CLASS(TDigestStream, TStream)
 public:
  Integer Read(void*, Integer) override { return 0; }
  Integer Write(const void* Buffer, Integer Count) override {
    AbUpdateCRC(Crc, Buffer, Count);
    Size += Count;
    return Count;
  }
  Int64 Seek(Int64, TSeekOrigin) override { return Size; }
  bool Same(const TDigestStream& Other) const {
    return Crc == Other.Crc && Size == Other.Size && Error == Other.Error;
  }
  Cardinal Crc = 0;
  Int64 Size = 0;
  String Error;
};

void Decode(TStream* Source, TDigestStream* Out, const TAbBzip2BlockOptions* Blocks) {
  Source->SetPosition(0);
  try {
    if (Blocks)
      AbBzip2DecompressBlocks(Source, Out, *Blocks);
    else
      AbBzip2Decompress(Source, Out);
  } catch (const EBZip2Error& E) {
    Out->Error = E.Message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  {
    // Held by the workers, or past the held limit and decoded again; read
    // in small pieces, so that the scanner refills and compacts its buffer
    // in inputs of this size.
    const Integer Chunks[] = {7, 64, 512, 256 * 1024};
    const TAbBzip2BlockOptions Options{2, Size & 1 ? 4096 : 16 << 20, Chunks[Size >> 1 & 3]};
    TOwned<TDigestStream> Serial(New<TDigestStream>()), Blocks(New<TDigestStream>());
    Decode(Source.get(), Serial.get(), nullptr);
    Decode(Source.get(), Blocks.get(), &Options);
    if (!Blocks->Same(*Serial)) __builtin_trap();
  }
  Source->SetPosition(0);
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
