// One decoder of a zip entry over arbitrary data. The input is a small
// header, then the entry's data:
//   byte 0      bits 0-3 the decoder: 0-5 methods 1-6 (shrunk, reduced 1-4,
//               imploded), 6 bzip2, 7 LZMA (its 4-byte header and
//               properties first), 8 PPMd, 9 WavPack; bit 4 an 8 KiB
//               implode dictionary, bit 5 three implode tables
//   bytes 1-3   the entry's uncompressed size
// Bad data may only raise the library's exceptions; the output never
// exceeds the entry's size. The bzip2, LZMA and PPMd adapters read their
// source through buffers of their own, and are held to what the codec
// library promises for the whole data at once: the same bytes where both
// give the whole entry, and where one falls short of it (a fault, or data
// that ends) the other falls short too, or gives the entry whole and then
// finds a fault, where the two may see it or not by the room they decode
// into and the input they were given. What both wrote agrees as far as
// both went.
#include <bzlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <lzma-sdk/LzmaDec.h>
#include <lzma-sdk/Ppmd8.h>

#include "AbBzip2.h"
#include "AbLZMA.h"
#include "AbPPMd.h"
#include "AbSzAlloc.h"
#include "AbUnzOutStm.h"
#include "AbUnzPrcLegacy.h"
#include "AbWavPack.h"
#include "Framework.h"

namespace {

// What a decoder made of the entry: the whole entry without a fault, less
// than the entry (a fault before its end, or data that ended), or the whole
// entry and then a fault (with its last byte, or past it).
enum TVerdict { vWhole, vShort, vWholeThenFault };

TVerdict VerdictOf(Int64 Made, Int64 Size, bool Fault) {
  if (Made < Size) return vShort;
  return Fault ? vWholeThenFault : vWhole;
}

// What the codec library makes of the whole data at once, at most Limit
// bytes. Made is false where no reference was made.
struct TReference {
  std::string Out;
  TVerdict Verdict = vShort;
  bool Made = false;
};

// Every bzip2 stream in turn while output is wanted, as the stream reads them.
TReference Bzip2Reference(const Byte* Data, size_t Size, Int64 Limit) {
  TReference R;
  R.Made = true;
  std::vector<char> Piece(65536);
  bz_stream S{};
  S.next_in = reinterpret_cast<char*>(const_cast<Byte*>(Data));
  S.avail_in = unsigned(Size);
  int Rc = BZ2_bzDecompressInit(&S, 0, 0);
  while (Rc == BZ_OK && Int64(R.Out.size()) < Limit) {
    const unsigned Room = unsigned(std::min<Int64>(Int64(Piece.size()), Limit - Int64(R.Out.size())));
    S.next_out = Piece.data();
    S.avail_out = Room;
    Rc = BZ2_bzDecompress(&S);
    R.Out.append(Piece.data(), Room - S.avail_out);
    if (Rc == BZ_STREAM_END && Int64(R.Out.size()) < Limit && S.avail_in > 0) {
      BZ2_bzDecompressEnd(&S);
      Rc = BZ2_bzDecompressInit(&S, 0, 0);
    } else if (Rc == BZ_OK && S.avail_in == 0 && S.avail_out > 0) {
      break;
    }
  }
  BZ2_bzDecompressEnd(&S);
  // The library checks a block once its last byte is out: with the room
  // filled it may find a fault at once, or not yet.
  R.Verdict = VerdictOf(Int64(R.Out.size()), Limit, Rc != BZ_OK && Rc != BZ_STREAM_END);
  return R;
}

// The entry's size is where the data ends: decoding stops there, as the
// adapter does, and what lies past it (an end mark, the rest of a match) is
// no part of the entry.
TReference LzmaReference(const std::vector<Byte>& Properties, const Byte* Data, size_t Size, Int64 Limit) {
  TReference R;
  // The one-shot decoder writes into a buffer of the whole size: past a MiB
  // it would cost a run more than the comparison is worth.
  if (Limit > (1 << 20)) return R;
  R.Made = true;
  std::unique_ptr<Byte[]> Out(new Byte[size_t(Limit) + 1]);
  SizeT OutSize = SizeT(Limit), InSize = Size;
  ELzmaStatus Status;
  const SRes Rc = LzmaDecode(Out.get(), &OutSize, Data, &InSize, Properties.data(), unsigned(Properties.size()),
                             LZMA_FINISH_ANY, &Status, &AbSzAlloc::Heap);
  R.Out.assign(reinterpret_cast<const char*>(Out.get()), OutSize);
  R.Verdict = VerdictOf(Int64(OutSize), Limit, Rc != SZ_OK);
  return R;
}

struct TMemoryByteIn {
  IByteIn vt;
  const Byte* Pos;
  const Byte* End;
  bool Ran = false;  // read past the end
};

Byte NextMemoryByte(IByteInPtr P) {
  auto* S = reinterpret_cast<TMemoryByteIn*>(const_cast<IByteIn*>(P));
  if (S->Pos == S->End) {
    S->Ran = true;
    return 0;
  }
  return *S->Pos++;
}

// The whole entry ends at the end mark, within the size.
TReference PpmdReference(const Byte* Data, size_t Size, Int64 Limit) {
  TReference R;
  R.Made = true;
  if (Size < 2) return R;
  const unsigned W = Data[0] | unsigned(Data[1]) << 8;
  const unsigned Order = (W & 15) + 1, Restore = W >> 12;
  if (Order < PPMD8_MIN_ORDER || Restore >= PPMD8_RESTORE_METHOD_UNSUPPPORTED) return R;
  TMemoryByteIn In{{&NextMemoryByte}, Data + 2, Data + Size};
  auto Model = std::make_unique<CPpmd8>();
  Ppmd8_Construct(Model.get());
  if (!Ppmd8_Alloc(Model.get(), (((W >> 4) & 255) + 1) << 20, &AbSzAlloc::Heap)) return R;
  Model->Stream.In = &In.vt;
  // A range coder that cannot start decodes nothing, cleanly.
  const bool Started = Ppmd8_Init_RangeDec(Model.get());
  bool Clean = !Started && !In.Ran;
  if (Started && !In.Ran) {
    Ppmd8_Init(Model.get(), Order, Restore);
    for (;;) {
      const int Sym = Ppmd8_DecodeSymbol(Model.get());
      if (In.Ran) break;
      if (Sym < 0) {
        Clean = Int64(R.Out.size()) <= Limit;
        break;
      }
      R.Out.push_back(char(Sym));
      if (Int64(R.Out.size()) > Limit) break;
    }
  }
  Ppmd8_Free(Model.get(), &AbSzAlloc::Heap);
  R.Verdict = Clean ? vWhole : vShort;
  return R;
}

// Decodes; Reference is what the codec library makes of the same data.
void Decode(Integer Kind, Byte Flags, TReadOnlyMemoryStream* In, TStream* Out, Int64 Size, TReference& Reference) {
  if (Kind < 6) {
    TOwned<TAbUnzipHelper> Helper(New<TAbUnzipHelper>(In, Out));
    Helper->SetCompressionMethod(Byte(Kind + 1));
    Helper->SetUnCompressedSize(Size);
    Helper->SetDictionarySize((Flags & 0x10) ? ds8K : ds4K);
    Helper->SetShannonFanoTreeCount((Flags & 0x20) ? 3 : 2);
    Helper->Execute();
    return;
  }
  const auto* Data = static_cast<const Byte*>(In->Memory());
  const size_t DataSize = size_t(In->Size());
  // The adapters write through the extraction's size-keeping output.
  TOwned<TAbUnzipOutputStream> Limited(New<TAbUnzipOutputStream>(Out));
  Limited->SetUncompressedSize(Size);
  switch (Kind) {
    case 6: {
      Reference = Bzip2Reference(Data, DataSize, Size);
      TOwned<TBZDecompressionStream> Bzip2(New<TBZDecompressionStream>(In));
      if (Size > 0) Limited->CopyFrom(Bzip2.get(), Size);
      break;
    }
    case 7: {
      Byte Header[4];
      In->ReadBuffer(Header, sizeof Header);
      std::vector<Byte> Properties(size_t(Header[2] | Header[3] << 8));
      In->ReadBuffer(Properties.data(), Integer(Properties.size()));
      const size_t At = size_t(In->Position());
      Reference = LzmaReference(Properties, Data + At, DataSize - At, Size);
      LzmaDecodeStream(Properties.data(), Integer(Properties.size()), In, Limited.get(), Size);
      break;
    }
    case 8:
      Reference = PpmdReference(Data, DataSize, Size);
      DecompressPPMd(In, Limited.get());
      break;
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
  TReference Reference;
  bool Failed = false;
  try {
    Decode(Kind, Data[0], In.get(), Out.get(), EntrySize, Reference);
  } catch (const Exception&) {
    Failed = true;
  }
  if (Out->Size() > EntrySize) std::abort();
  if (Reference.Made) {
    // Read where it lies: an entry of many MiB is not copied again.
    const std::string_view Ours(static_cast<const char*>(Out->Memory()), size_t(Out->Size()));
    // PPMd is whole at its end mark, however long.
    const TVerdict Verdict =
        Kind == 8 ? (Failed ? vShort : vWhole) : VerdictOf(Int64(Ours.size()), EntrySize, Failed);
    const size_t Both = std::min(Ours.size(), Reference.Out.size());
    if (Ours.compare(0, Both, Reference.Out, 0, Both) != 0) std::abort();
    if ((Verdict == vWhole && Reference.Verdict == vShort) || (Verdict == vShort && Reference.Verdict == vWhole))
      std::abort();
    if (Verdict != vShort && Reference.Verdict != vShort && Ours != Reference.Out) std::abort();
  }
  return 0;
}
