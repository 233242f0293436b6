// Deflate against zlib both ways. The input:
//   byte 0   zlib's level (% 10) and strategy (/ 10 % 5: default, filtered,
//            Huffman only, run lengths, fixed codes)
//   byte 1   zlib's window bits (9 + % 7) and memory level (1 + / 7 % 9)
//   byte 2   the flush schedule's seed: 0 none; else pieces of data, each
//            followed by no flush, a sync, full, block or partial flush, or
//            a change of level and strategy
//   byte 3   the input buffer: 255 the default, else MinBufferSize + byte 3
//   byte 4   the library encoder's block modes, window and search preset
//   then     the data
// zlib's stream, with bytes after it, must decode to the data with its
// CRC-32, leaving the source right after the stream, both in place from a
// memory stream and through the input buffer from another source. And
// zlib must decode the library encoder's stream of the data to the data,
// ending exactly where the stream ends.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../archive/AbPlainSource.h"
#include "AbDfDec.h"
#include "AbDfEnc.h"
#include "AbDfStrm.h"
#include "Framework.h"

namespace {
constexpr int Strategies[5] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};

// Runs deflate over the input it was given with Flush, growing Out as needed.
void Pump(z_stream& Z, std::vector<Byte>& Out, int Flush) {
  for (;;) {
    if (Out.size() - Z.total_out < 64) Out.resize(Out.size() * 2 + 256);
    Z.next_out = Out.data() + Z.total_out;
    Z.avail_out = uInt(Out.size() - Z.total_out);
    const int Rc = deflate(&Z, Flush);
    if (Rc == Z_STREAM_END) return;
    if (Rc != Z_OK && Rc != Z_BUF_ERROR) __builtin_trap();
    if (Z.avail_in == 0 && Z.avail_out > 0 && Flush != Z_FINISH) return;
  }
}

std::vector<Byte> ZlibDeflate(const Byte* Data, size_t Size, const uint8_t* Header) {
  int Level = Header[0] % 10, Strategy = Strategies[Header[0] / 10 % 5];
  z_stream Z{};
  if (deflateInit2(&Z, Level, Z_DEFLATED, -(9 + Header[1] % 7), 1 + Header[1] / 7 % 9, Strategy) != Z_OK)
    __builtin_trap();
  std::vector<Byte> Out(Size + 256);
  uint32_t Seed = Header[2];
  size_t At = 0;
  while (Seed && At < Size) {
    Seed = Seed * 1103515245u + 12345u;
    const size_t Piece = std::min<size_t>(Size - At, (Seed >> 8) % 300);
    Z.next_in = const_cast<Byte*>(Data + At);
    Z.avail_in = uInt(Piece);
    At += Piece;
    static const int Flushes[] = {Z_NO_FLUSH, Z_SYNC_FLUSH, Z_FULL_FLUSH, Z_BLOCK, Z_PARTIAL_FLUSH};
    const uint32_t Kind = (Seed >> 20) % 6;
    if (Kind < 5) {
      Pump(Z, Out, Flushes[Kind]);
      continue;
    }
    Pump(Z, Out, Z_NO_FLUSH);
    Level = int(Seed >> 24) % 10;
    Strategy = Strategies[(Seed >> 28) % 5];
    for (;;) {
      if (Out.size() - Z.total_out < 64) Out.resize(Out.size() * 2 + 256);
      Z.next_out = Out.data() + Z.total_out;
      Z.avail_out = uInt(Out.size() - Z.total_out);
      const int Rc = deflateParams(&Z, Level, Strategy);
      if (Rc == Z_OK) break;
      if (Rc != Z_BUF_ERROR) __builtin_trap();
      Out.resize(Out.size() * 2 + 256);
    }
  }
  Z.next_in = const_cast<Byte*>(Data + At);
  Z.avail_in = uInt(Size - At);
  Pump(Z, Out, Z_FINISH);
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  return Out;
}

// Our inflater over Source from position 0 must give Data and stop at Length.
void ExpectInflates(TStream* Source, Int64 Length, const Byte* Data, size_t Size) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  LongInt Result = 0;
  try {
    Result = Inflate(Source, Out.get(), Helper.get());
  } catch (const EAbInflateError&) {
    __builtin_trap();
  }
  if (Out->Size() != Int64(Size) || (Size && std::memcmp(Out->Memory(), Data, Size) != 0)) __builtin_trap();
  if (Cardinal(Result) != Cardinal(crc32(0, Data, uInt(Size)))) __builtin_trap();
  if (Source->Position() != Length || Helper->CompressedSize() != Length) __builtin_trap();
}

// zlib must decode the library's stream to Data, ending with the stream.
void ExpectZlibInflates(const std::vector<Byte>& Packed, const Byte* Data, size_t Size) {
  z_stream Z{};
  if (inflateInit2(&Z, -15) != Z_OK) __builtin_trap();
  std::vector<Byte> Out(Size + 1);
  Z.next_in = const_cast<Byte*>(Packed.data());
  Z.avail_in = uInt(Packed.size());
  Z.next_out = Out.data();
  Z.avail_out = uInt(Out.size());
  const int Rc = inflate(&Z, Z_FINISH);
  if (Rc != Z_STREAM_END || Z.avail_in != 0 || Z.total_out != Size || (Size && std::memcmp(Out.data(), Data, Size) != 0))
    __builtin_trap();
  inflateEnd(&Z);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Input, size_t InputSize) {
  if (InputSize < 5) return 0;
  const Byte* const Data = Input + 5;
  const size_t Size = InputSize - 5;
  TAbDfInBitStream::SetBufferSize(Input[3] == 255 ? 0 : TAbDfInBitStream::MinBufferSize + Input[3]);

  std::vector<Byte> Packed = ZlibDeflate(Data, Size, Input);
  const Int64 Length = Int64(Packed.size());
  Packed.insert(Packed.end(), {'t', 'r', 'a', 'i', 'l', 'e', 'r', '!'});
  TOwned<TReadOnlyMemoryStream> Memory(New<TReadOnlyMemoryStream>(Packed.data(), Int64(Packed.size())));
  ExpectInflates(Memory.get(), Length, Data, Size);
  TOwned<abtest::TPlainSource> Plain(New<abtest::TPlainSource>(Packed.data(), Int64(Packed.size())));
  ExpectInflates(Plain.get(), Length, Data, Size);

  const uint8_t Mode = Input[4];
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data, Int64(Size)));
  TOwned<TMemoryStream> Ours(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  static const AnsiChar Presets[4] = {'n', 'f', 's', 'x'};
  Helper->SetPKZipOption(Presets[(Mode >> 5) & 3]);
  Integer Options = (Mode & 7) ? (Mode & 7) : 7;
  if (!(Mode & 0x80)) Options |= dfc_UseLazyMatch;
  Helper->SetOptions(Options);
  Helper->SetWindowSize((Mode & 16) ? 4096 : 32768);
  if (Cardinal(Deflate(Source.get(), Ours.get(), Helper.get())) != Cardinal(crc32(0, Data, uInt(Size))))
    __builtin_trap();
  const Byte* const OursBytes = static_cast<const Byte*>(Ours->Memory());
  ExpectZlibInflates(std::vector<Byte>(OursBytes, OursBytes + Ours->Size()), Data, Size);
  return 0;
}
