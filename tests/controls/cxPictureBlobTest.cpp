// The picture blob's optional header: taken only when its two words and its
// length field all match, else the blob is graphic data from its start.
#include "cxImageBlob.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<std::uint8_t> Blob(std::vector<std::uint8_t> AHead, std::size_t ADataSize) {
  AHead.resize(AHead.size() + ADataSize, 0x42);
  return AHead;
}
}  // namespace

TEST(cxPictureBlob, HeaderSplit) {
  struct TCase {
    const char* Name;
    std::vector<std::uint8_t> Data;
    std::size_t Offset;
  };
  const TCase Cases[] = {
      {"matching header", Blob({1, 0, 0, 1, 5, 0, 0, 0}, 5), 8},
      {"header alone, length 0", Blob({1, 0, 0, 1, 0, 0, 0, 0}, 0), 8},
      {"length one short", Blob({1, 0, 0, 1, 4, 0, 0, 0}, 5), 0},
      {"length one long", Blob({1, 0, 0, 1, 6, 0, 0, 0}, 5), 0},
      {"length in the high bytes", Blob({1, 0, 0, 1, 0, 0, 0, 5}, 5), 0},
      {"first word 2", Blob({2, 0, 0, 1, 5, 0, 0, 0}, 5), 0},
      {"first word big-endian", Blob({0, 1, 0, 1, 5, 0, 0, 0}, 5), 0},
      {"second word 1", Blob({1, 0, 1, 0, 5, 0, 0, 0}, 5), 0},
      {"seven bytes of a header", Blob({1, 0, 0, 1, 0, 0, 0}, 0), 0},
      {"empty", {}, 0},
      {"a BMP file", Blob({'B', 'M', 8, 0, 0, 0, 0, 0}, 0), 0},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(cxPictureBlobDataOffset(C.Data.data(), C.Data.size()), C.Offset) << C.Name;
}

TEST(cxPictureBlob, LongLengthField) {
  // 256 bytes of data: the length's second byte carries it.
  const std::vector<std::uint8_t> Data = Blob({1, 0, 0, 1, 0, 1, 0, 0}, 256);
  EXPECT_EQ(cxPictureBlobDataOffset(Data.data(), Data.size()), 8u);
  EXPECT_EQ(cxPictureBlobDataOffset(Data.data(), Data.size() - 1), 0u);
}
