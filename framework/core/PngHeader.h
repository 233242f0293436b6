// What a PNG file starts with: its signature and the header chunk with the
// picture's size. Readers look here before, or instead of, decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ByteOrder.h"

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

inline bool IsPngSignature(const std::uint8_t* P, std::size_t N) {
  return N >= sizeof PngSignature && std::memcmp(P, PngSignature, sizeof PngSignature) == 0;
}

// The width and height the header chunk stores, as stored (0 and values
// beyond any Integer included); False when the N bytes do not start with the
// signature and the header chunk.
inline bool PngHeaderDimensions(const std::uint8_t* P, std::size_t N, std::uint32_t& W, std::uint32_t& H) {
  if (N < 24 || !IsPngSignature(P, N) || std::memcmp(P + 12, "IHDR", 4) != 0) return false;
  W = GetBE32(P + 16);
  H = GetBE32(P + 20);
  return true;
}
