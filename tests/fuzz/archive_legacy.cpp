// One decoder of a zip entry over arbitrary data. The input is a small
// header, then the entry's data:
//   byte 0      bits 0-3 the decoder: 0-5 methods 1-6 (shrunk, reduced 1-4,
//               imploded), 6 bzip2, 7 LZMA (its 4-byte header and
//               properties first), 8 PPMd, 9 WavPack; bit 4 an 8 KiB
//               implode dictionary, bit 5 three implode tables
//   bytes 1-3   the entry's uncompressed size
// Bad data may only raise the library's exceptions; the output never
// exceeds the entry's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AbBzip2.h"
#include "AbLZMA.h"
#include "AbPPMd.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrcLegacy.h"
#include "AbWavPack.h"
#include "Framework.h"

namespace {

void Decode(Integer Kind, Byte Flags, TStream* In, TStream* Out, Int64 Size) {
  if (Kind < 6) {
    TOwned<TAbUnzipHelper> Helper(New<TAbUnzipHelper>(In, Out));
    Helper->SetCompressionMethod(Byte(Kind + 1));
    Helper->SetUnCompressedSize(Size);
    Helper->SetDictionarySize((Flags & 0x10) ? ds8K : ds4K);
    Helper->SetShannonFanoTreeCount((Flags & 0x20) ? 3 : 2);
    Helper->Execute();
    return;
  }
  // The adapters write through the extraction's size-keeping output.
  TOwned<TAbUnzipOutputStream> Limited(New<TAbUnzipOutputStream>(Out));
  Limited->SetUncompressedSize(Size);
  switch (Kind) {
    case 6: {
      TOwned<TBZDecompressionStream> Bzip2(New<TBZDecompressionStream>(In));
      if (Size > 0) Limited->CopyFrom(Bzip2.get(), Size);
      break;
    }
    case 7: {
      Byte Header[4];
      In->ReadBuffer(Header, sizeof Header);
      std::vector<Byte> Properties(size_t(Header[2] | Header[3] << 8));
      In->ReadBuffer(Properties.data(), Integer(Properties.size()));
      LzmaDecodeStream(Properties.data(), Integer(Properties.size()), In, Limited.get(), Size);
      break;
    }
    case 8: DecompressPPMd(In, Limited.get()); break;
    default: DecompressWavPack(In, Limited.get()); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 4) return 0;
  const Integer Kind = Data[0] & 15;
  if (Kind > 9) return 0;
  const Int64 EntrySize = Int64(Data[1]) | Int64(Data[2]) << 8 | Int64(Data[3]) << 16;
  TOwned<TReadOnlyMemoryStream> In(New<TReadOnlyMemoryStream>(Data + 4, Int64(Size - 4)));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  try {
    Decode(Kind, Data[0], In.get(), Out.get(), EntrySize);
  } catch (const Exception&) {
  }
  if (Out->Size() > EntrySize) std::abort();
  return 0;
}
