// JPEG data: decoded or refused with EInvalidGraphic, never a process exit.
#include "BmpFormat.h"

using namespace nv::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    TDib D = DecodeJpeg(Data, Size, Size % 2 == 0, Size % 3 == 0 ? 2 : 1);
    if (D.Width * D.Height <= 256 * 256) EncodeJpeg(D, 75, false, Size % 5 == 0);
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
