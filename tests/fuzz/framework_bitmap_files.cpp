// Bitmap and icon files: any input is read or refused with EInvalidGraphic;
// what is read writes out and reads back to the same pixels.
#include "BmpFormat.h"

#include <cstdlib>

using namespace nv::gfx;

namespace {
void RoundTrip(const TDib& D) {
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
