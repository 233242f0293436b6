// Bitmap and icon files: any input is read or refused with EInvalidGraphic;
// what is read holds its rows, and (up to a few megabytes) writes out and
// reads back to the same pixels.
#include "BmpFormat.h"

#include <cstdlib>

using namespace nv::gfx;

namespace {
// Writing a picture out and reading it back copies its pixels the same way
// at any size. Only run-length data, whose runs may leave most pixels
// unset, claims a large picture in a few bytes; for one of tens of
// megabytes the round trip would add three more passes over them, which a
// loaded machine has taken near the time an input is given.
constexpr size_t MostRoundTripBytes = size_t(1) << 22;

void RoundTrip(const TDib& D) {
  if (D.Bits.size() != size_t(D.Stride()) * size_t(D.Height)) std::abort();
  if (D.Bits.size() > MostRoundTripBytes) return;
  TBytes File = WriteBmp(D);
  TDib Back = ReadBmp(File.data(), File.size());
  if (Back.Width != D.Width || Back.Height != D.Height || Back.Bits != D.Bits) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    RoundTrip(ReadBmp(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  try {
    for (const TIconEntry& E : ReadIcoDirectory(Data, Size)) {
      if (E.Png) continue;
      try {
        TDib Mask;
        TDib Color = ReadIconImage(Data + E.Offset, E.Size, Mask);
        RoundTrip(Color);
      } catch (const EInvalidGraphic&) {
      }
    }
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
