// The picture blob: a graphic's own stream, optionally preceded by an 8-byte
// header (16-bit 1, 16-bit 0x0100, 32-bit length of the rest, all
// little-endian). Reading accepts both; writing never adds the header.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t cxPictureBlobHeaderSize = 8;

// Where the graphic data starts: 8 when the blob opens with a header that
// matches its length, else 0 (a short blob or a mismatching header is taken
// as graphic data).
std::size_t cxPictureBlobDataOffset(const std::uint8_t* AData, std::size_t ASize);
