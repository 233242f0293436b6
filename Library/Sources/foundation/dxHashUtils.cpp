/*
 * Computes a CRC-32 one byte at a time through a 256-entry table built at compile time, so it does
 * not depend on start-up order.
 */
#include "dxHashUtils.h"

#include <array>

namespace {
constexpr std::array<Cardinal, 256> MakeCRC32Table() {
  std::array<Cardinal, 256> T{};
  for (Cardinal I = 0; I < 256; ++I) {
    Cardinal C = I;
    for (int K = 0; K < 8; ++K) C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    T[I] = C;
  }
  return T;
}
constexpr std::array<Cardinal, 256> CRC32Table = MakeCRC32Table();
}  // namespace

Cardinal dxCRC32(const void* AData, Integer ACount) {
  if (ACount <= 0) return 0;
  const Byte* P = static_cast<const Byte*>(AData);
  Cardinal C = 0xFFFFFFFFu;
  // The low byte of C, mixed with the data byte, selects the entry.
  for (Integer I = 0; I < ACount; ++I) C = CRC32Table[(C ^ P[I]) & 0xFF] ^ (C >> 8);
  return ~C;
}
