/*
 * Finds where the graphic data of a picture blob begins, testing for the optional header with
 * byte-wise little-endian reads that need no alignment.
 */
#include "cxImageBlob.h"

namespace {
std::uint32_t ReadLE(const std::uint8_t* P, int ABytes) {
  std::uint32_t Result = 0;
  for (int I = ABytes - 1; I >= 0; --I) Result = (Result << 8) | P[I];
  return Result;
}
}  // namespace

std::size_t cxPictureBlobDataOffset(const std::uint8_t* AData, std::size_t ASize) {
  // Also keeps the subtraction below from wrapping around.
  if (ASize < cxPictureBlobHeaderSize) return 0;
  const bool HasHeader = ReadLE(AData, 2) == 1 && ReadLE(AData + 2, 2) == 0x0100 &&
                         ReadLE(AData + 4, 4) == ASize - cxPictureBlobHeaderSize;
  return HasHeader ? cxPictureBlobHeaderSize : 0;
}
