// The compressed stored form of the library's bitmaps: any input decodes
// within its bounds, the bitmap file it rebuilds is read or refused with
// EInvalidGraphic, and any data compresses and decodes back to itself.
#include "BmpFormat.h"
#include "cxGraphics.h"

#include <cstdlib>

namespace {
// The limit the bitmap class gives the decoder, scaled down for speed.
constexpr size_t MaxRebuilt = size_t(1) << 24;

void RoundTrip(const Byte* AData, size_t ASize, Integer ABlock) {
  const TBytes Packed = cxCompressBitmapData(AData, ASize, ABlock);
  TBytes Back;
  size_t Used = 0;
  if (!cxDecompressBitmapData(Packed.data(), Packed.size(), Back, Used) || Used != Packed.size() ||
      Back != TBytes(AData, AData + ASize))
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TBytes Plain;
  size_t Used = 0;
  if (cxDecompressBitmapData(Data, Size, Plain, Used, MaxRebuilt)) {
    if (Used > Size || Plain.size() > MaxRebuilt) std::abort();
    // The rebuilt form: a 32-bit length, then a bitmap file.
    if (Plain.size() >= 4) {
      const size_t Length = size_t(Plain[0] | Plain[1] << 8 | Plain[2] << 16) | size_t(Plain[3]) << 24;
      if (Length <= Plain.size() - 4) {
        try {
          nv::gfx::ReadBmp(Plain.data() + 4, Length);
        } catch (const EInvalidGraphic&) {
        }
      }
    }
  }
  RoundTrip(Data, Size, Size ? 1 + Data[0] % 4 : 1);
  return 0;
}
