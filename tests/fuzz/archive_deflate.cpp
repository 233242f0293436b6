// Deflate then inflate must give back the input: the first byte picks the
// block modes, deflate64, the window size and the search preset. The
// stream is inflated in place from memory and through the input buffer from
// another source, the buffer small (its size from the input's length) so
// that deflate64 blocks meet refills too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../archive/AbPlainSource.h"
#include "AbDfDec.h"
#include "AbDfEnc.h"
#include "AbDfStrm.h"
#include "Framework.h"

namespace {
void ExpectInflates(TStream* Packed, Integer Options, LongInt Crc, const uint8_t* Data, size_t Size) {
  TOwned<TMemoryStream> Unpacked(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Back(New<TAbDeflateHelper>());
  Back->SetOptions(Back->Options() | (Options & dfc_UseDeflate64));
  if (Inflate(Packed, Unpacked.get(), Back.get()) != Crc) __builtin_trap();
  if (Unpacked->Size() != Int64(Size) || (Size > 0 && std::memcmp(Unpacked->Memory(), Data, Size) != 0))
    __builtin_trap();
  if (Packed->Position() != Packed->Size()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const uint8_t Mode = Data[0];
  TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data + 1, Int64(Size - 1)));
  TOwned<TMemoryStream> Packed(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  static const AnsiChar Presets[4] = {'n', 'f', 's', 'x'};
  Helper->SetPKZipOption(Presets[(Mode >> 5) & 3]);
  Integer Options = (Mode & 7) ? (Mode & 7) : 7;
  if (Mode & 8) Options |= dfc_UseDeflate64;
  if (!(Mode & 0x80)) Options |= dfc_UseLazyMatch;
  Helper->SetOptions(Options);
  Helper->SetWindowSize((Mode & 16) ? 4096 : 65536);
  const LongInt Crc = Deflate(Source.get(), Packed.get(), Helper.get());
  TAbDfInBitStream::SetBufferSize(Size % 4 ? TAbDfInBitStream::MinBufferSize + Integer(Size % 251) : 0);
  Packed->SetPosition(0);
  ExpectInflates(Packed.get(), Options, Crc, Data + 1, Size - 1);
  TOwned<abtest::TPlainSource> Plain(
      New<abtest::TPlainSource>(static_cast<const Byte*>(Packed->Memory()), Packed->Size()));
  ExpectInflates(Plain.get(), Options, Crc, Data + 1, Size - 1);
  return 0;
}
