// Picture blobs: the header is taken only when it matches the blob, and the
// data after it is read or refused with EInvalidGraphic by every reader an
// image's graphic class uses, never a crash.
#include "BmpFormat.h"
#include "cxImageBlob.h"

#include <cstdlib>
#include <cstring>

using namespace nv::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const size_t Offset = cxPictureBlobDataOffset(Data, Size);
  if (Offset != 0) {
    uint32_t Length;
    std::memcpy(&Length, Data + 4, 4);
    if (Offset != cxPictureBlobHeaderSize || Data[0] != 1 || Data[1] != 0 || Data[2] != 0 || Data[3] != 1 ||
        Length != Size - cxPictureBlobHeaderSize)
      std::abort();
  }
  const uint8_t* Rest = Data + Offset;
  const size_t RestSize = Size - Offset;
  try {
    ReadBmp(Rest, RestSize);
  } catch (const EInvalidGraphic&) {
  }
  try {
    for (const TIconEntry& E : ReadIcoDirectory(Rest, RestSize)) {
      if (E.Png) continue;
      try {
        TDib Mask;
        ReadIconImage(Rest + E.Offset, E.Size, Mask);
      } catch (const EInvalidGraphic&) {
      }
    }
  } catch (const EInvalidGraphic&) {
  }
  try {
    DecodeJpeg(Rest, RestSize);
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
