// The compressed stored form of bitmaps: layout, run-length codes, round
// trips and damaged data.
#include "cxGraphics.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TBytes Blocks(std::initializer_list<Byte> Ids, size_t ABlock) {
  TBytes R;
  for (Byte Id : Ids) R.insert(R.end(), ABlock, Id);
  return R;
}

// The codes after the 12-byte header (size, signature, version, block, shift).
TBytes Codes(const TBytes& Packed) { return TBytes(Packed.begin() + 12, Packed.end()); }

Cardinal SizeField(const TBytes& P) { return Cardinal(P[0] | P[1] << 8 | P[2] << 16 | P[3] << 24); }

TBytes Unpack(const TBytes& Packed) {
  TBytes Plain;
  size_t Used = 0;
  EXPECT_TRUE(cxDecompressBitmapData(Packed.data(), Packed.size(), Plain, Used));
  EXPECT_EQ(Used, Packed.size());
  return Plain;
}

TEST(cxStoredForm, HeaderLayout) {
  TBytes Data(3001, 0x11);
  Data[0] = 0x99;
  const TBytes P = cxCompressBitmapData(Data.data(), Data.size(), 3);
  EXPECT_EQ(SizeField(P), Cardinal(P.size() - 10));
  EXPECT_EQ(std::string(P.begin() + 4, P.begin() + 8), "XDBM");
  EXPECT_EQ(P[8], 2);
  EXPECT_EQ(P[9], 0);
  EXPECT_EQ(P[10], 3);     // block size
  EXPECT_EQ(P[11], 1);     // 3001 mod 3
  EXPECT_EQ(P[12], 0x99);  // the raw byte
  EXPECT_EQ(P[13], 125);   // then runs of the 1000 equal blocks
  EXPECT_EQ(Unpack(P), Data);
}

TEST(cxStoredForm, RunLengthCodes) {
  const size_t B = 2;
  auto Packed = [&](const TBytes& Data) {
    TBytes P = cxCompressBitmapData(Data.data(), Data.size(), Integer(B));
    EXPECT_EQ(Unpack(P), Data);
    return Codes(TBytes(P.begin(), P.end()));
  };
  EXPECT_EQ(Packed(Blocks({7, 7, 7, 7, 7}, B)), (TBytes{5, 7, 7}));
  EXPECT_EQ(Packed(Blocks({1, 2, 3, 3, 3}, B)), (TBytes{0x82, 1, 1, 2, 2, 3, 3, 3}));
  EXPECT_EQ(Packed(Blocks({4}, B)), (TBytes{0x81, 4, 4}));
  EXPECT_EQ(Packed(Blocks({1, 2, 2}, B)), (TBytes{0x81, 1, 1, 2, 2, 2}));
  EXPECT_EQ(Packed(Blocks({1, 2}, B)), (TBytes{0x82, 1, 1, 2, 2}));
  TBytes Long(300 * B, 9);
  EXPECT_EQ(Packed(Long), (TBytes{125, 9, 9, 125, 9, 9, 50, 9, 9}));
  EXPECT_EQ(Packed(TBytes()), TBytes());
}

TEST(cxStoredForm, RoundTrips) {
  std::mt19937 Rng(11);
  for (Integer Block : {1, 2, 3, 4}) {
    for (size_t Size : {size_t(0), size_t(1), size_t(5), size_t(1000), size_t(4099)}) {
      TBytes Data(Size);
      // Stretches of repeats between noise, so both kinds of run occur.
      for (size_t I = 0; I < Size; ++I) Data[I] = (I / 37) % 2 ? Byte(Rng() % 3) : Byte(Rng());
      const TBytes P = cxCompressBitmapData(Data.data(), Data.size(), Block);
      EXPECT_EQ(Unpack(P), Data) << Block << " " << Size;
    }
  }
}

TEST(cxStoredForm, ForeignAndDamagedData) {
  TBytes Plain;
  size_t Used = 0;
  const TBytes Foreign = {10, 0, 0, 0, 'B', 'M', 0, 0, 0, 0, 1, 2};
  EXPECT_FALSE(cxDecompressBitmapData(Foreign.data(), Foreign.size(), Plain, Used));
  EXPECT_FALSE(cxDecompressBitmapData(Foreign.data(), 5, Plain, Used));

  // Version 1: codes of single bytes straight after the header.
  const TBytes V1 = {6, 0, 0, 0, 'X', 'D', 'B', 'M', 1, 0, 3, 'a', 0x82, 'b', 'c', 0};
  ASSERT_TRUE(cxDecompressBitmapData(V1.data(), V1.size(), Plain, Used));
  EXPECT_EQ(Plain, (TBytes{'a', 'a', 'a', 'b', 'c'}));
  EXPECT_EQ(Used, 16u);
  // Another version decodes nothing.
  TBytes V3 = V1;
  V3[8] = 3;
  ASSERT_TRUE(cxDecompressBitmapData(V3.data(), V3.size(), Plain, Used));
  EXPECT_TRUE(Plain.empty());

  // A size beyond the data, cut codes and a cap on the result end early.
  TBytes Data(64, 5);
  TBytes P = cxCompressBitmapData(Data.data(), Data.size(), 4);
  P[0] = 0xFF;
  P[1] = 0xFF;
  ASSERT_TRUE(cxDecompressBitmapData(P.data(), P.size(), Plain, Used));
  EXPECT_EQ(Plain, Data);
  EXPECT_EQ(Used, P.size());
  // Cut by erasing: g++ 12 at -O3 reads resize's growing branch as a fill
  // of a wrapped size (-Wstringop-overflow).
  P.erase(P.end() - 2, P.end());
  ASSERT_TRUE(cxDecompressBitmapData(P.data(), P.size(), Plain, Used));
  EXPECT_LT(Plain.size(), Data.size());
  const TBytes Bomb = {20, 0, 0, 0, 'X', 'D', 'B', 'M', 2, 0, 255, 0, 0x7F, 1, 2, 3};
  ASSERT_TRUE(cxDecompressBitmapData(Bomb.data(), Bomb.size(), Plain, Used, 1000));
  EXPECT_LE(Plain.size(), 1000u);
}

}  // namespace
