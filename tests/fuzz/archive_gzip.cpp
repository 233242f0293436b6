// The gzip header reader and member checks over arbitrary bytes: loading and
// detection fail only with stream, inflate or gzip errors, and testing every
// member into a bounded sink likewise. Of a file that starts as gzip, the
// archive decodes every member exactly where zlib does, to the same bytes,
// and refuses it where zlib does: header CRCs (over names and comments held
// or, past the fuzz tree's small bounds, read through) and reserved flags
// included, and a later member cut, of another method, damaged from its
// start or whose trailer is not its data's.
// A gzipped tar is opened as a tar, over a page-swapping image held to one
// page in memory, and each of its entries extracted.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "AbDfBase.h"
#include "AbExcept.h"
#include "AbGzTyp.h"
#include "AbVMStrm.h"
#include "Framework.h"

namespace {

class TFuzzGzip : public TAbGzipArchive {
  NV_CLASS(TFuzzGzip, TAbGzipArchive)
 public:
  void Decompress(TStream* aStream) { DecompressTo(aStream); }
  TAbVirtualMemoryStream* TarImage() const { return FTarStream; }
};

// Every member, one after another while the bytes after one begin with the
// magic (or are its first byte alone, at the end), as the archive reads
// them; other bytes after the last are ignored. False where zlib refuses
// any member.
bool Gunzip(const uint8_t* Data, size_t Size, std::string& Out) {
  z_stream Z{};
  if (inflateInit2(&Z, 16 + MAX_WBITS) != Z_OK) return false;
  Z.next_in = const_cast<Bytef*>(Data);
  Z.avail_in = uInt(Size);
  char Buf[4096];
  int Rc;
  do {
    Z.next_out = reinterpret_cast<Bytef*>(Buf);
    Z.avail_out = sizeof Buf;
    Rc = inflate(&Z, Z_NO_FLUSH);
    Out.append(Buf, sizeof Buf - Z.avail_out);
    if (Rc == Z_STREAM_END && Z.avail_in >= 1 && Z.next_in[0] == 0x1F && (Z.avail_in == 1 || Z.next_in[1] == 0x8B)) {
      inflateReset(&Z);
      Rc = Z_OK;
    }
  } while (Rc == Z_OK);
  inflateEnd(&Z);
  return Rc == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  TAbArchiveType Type = atUnknown;
  try {
    Type = VerifyGZip(Source.get());
  } catch (const EAbInflateError&) {
  }
  if (Source->Position() != 0) __builtin_trap();
  // One archive per input: each holds a tar image whose memory is set up
  // when it is made, a good part of a run's time.
  TOwned<TFuzzGzip> Archive(New<TFuzzGzip>(Source.get(), String()));
  if (Type == atGzippedTar) {
    Archive->SetIsGzippedTar(true);
    Archive->SetTarAutoHandle(true);
    Archive->TarImage()->SetMaxMemToUse(AB_VMSPageSize);
  }
  bool Loaded = true;
  try {
    Archive->Load();
  } catch (const EReadError&) {
    Loaded = false;
  } catch (const EAbGzipException&) {
    Loaded = false;
  } catch (const EAbTarException&) {
    Loaded = false;
  }
  if (Loaded) {
    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    for (Integer I = 0; Type == atGzippedTar && I < Archive->Count(); ++I) {
      Out->SetSize(0);
      Archive->ExtractToStream(Archive->Items(I)->FileName(), Out.get());
    }
    Archive->TagItems(u"*");
    try {
      Archive->TestTaggedItems();
    } catch (const EReadError&) {
    } catch (const EAbGzipException&) {
    } catch (const EAbInflateError&) {
    } catch (const EAbTarException&) {
    }
  }
  // The archive decodes only what loading found to start as gzip.
  if (Size < 3 || Data[0] != AB_GZ_HDR_ID1 || Data[1] != AB_GZ_HDR_ID2 || Data[2] != 8) return 0;
  std::string Reference;
  const bool ZlibTakesIt = Gunzip(Data, Size, Reference);
  TOwned<TMemoryStream> Ours(New<TMemoryStream>());
  bool WeTakeIt = true;
  try {
    Archive->Decompress(Ours.get());
  } catch (const EAbGzipException&) {
    WeTakeIt = false;
  }
  if (WeTakeIt != ZlibTakesIt) __builtin_trap();
  if (WeTakeIt && (Ours->Size() != Int64(Reference.size()) ||
                   Reference.compare(0, Reference.size(), static_cast<const char*>(Ours->Memory()),
                                     Reference.size()) != 0))
    __builtin_trap();
  return 0;
}
