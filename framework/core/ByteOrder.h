// Numbers in byte buffers in the order file formats store them: little-endian
// for the archive records, bitmaps, icons and skins, big-endian for picture
// chunks. One definition for every reader and writer.
#pragma once

#include <cstdint>

inline std::uint16_t GetLE16(const std::uint8_t* P) { return std::uint16_t(P[0] | P[1] << 8); }
inline std::uint32_t GetLE32(const std::uint8_t* P) {
  return std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24;
}
inline std::uint64_t GetLE64(const std::uint8_t* P) { return std::uint64_t(GetLE32(P)) | std::uint64_t(GetLE32(P + 4)) << 32; }

inline void PutLE16(std::uint8_t* P, std::uint16_t V) {
  P[0] = std::uint8_t(V);
  P[1] = std::uint8_t(V >> 8);
}
inline void PutLE32(std::uint8_t* P, std::uint32_t V) {
  PutLE16(P, std::uint16_t(V));
  PutLE16(P + 2, std::uint16_t(V >> 16));
}
inline void PutLE64(std::uint8_t* P, std::uint64_t V) {
  PutLE32(P, std::uint32_t(V));
  PutLE32(P + 4, std::uint32_t(V >> 32));
}

inline std::uint32_t GetBE32(const std::uint8_t* P) {
  return std::uint32_t(P[0]) << 24 | std::uint32_t(P[1]) << 16 | std::uint32_t(P[2]) << 8 | std::uint32_t(P[3]);
}
