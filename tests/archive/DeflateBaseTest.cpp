// The deflate settings, the symbol translator, checksums, the node
// allocator and the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "AbDfBase.h"
#include "AbDfXlat.h"
#include "Framework.h"

TEST(DeflateHelper, SettersAndPresets) {
  TOwned<TAbDeflateHelper> H(New<TAbDeflateHelper>());
  EXPECT_EQ(H->PKZipOption(), 'n');
  H->SetPKZipOption('N');  // the current letter changes nothing
  EXPECT_EQ(H->AmpleLength(), 8);
  H->SetPKZipOption('X');
  EXPECT_EQ(H->PKZipOption(), 'x');
  EXPECT_EQ(H->AmpleLength(), 64);
  EXPECT_EQ(H->ChainLength(), 4096);
  EXPECT_EQ(H->MaxLazyLength(), 258);
  // This replaces the whole option set, so the next preset shows what it keeps: letter '0' leaves
  // these two flags alone and puts dfc_CanUseStored beside them.
  H->SetOptions(dfc_UseDeflate64 | dfc_TestOnly);
  H->SetPKZipOption('0');
  EXPECT_EQ(H->Options(), dfc_UseDeflate64 | dfc_TestOnly | dfc_CanUseStored);
  H->SetPKZipOption('q');  // unknown letters are ignored
  EXPECT_EQ(H->PKZipOption(), '0');
  // The value 2 is raised to 4, and tuning a value by hand drops the preset letter to '?'.
  H->SetAmpleLength(2);
  EXPECT_EQ(H->AmpleLength(), 4);
  EXPECT_EQ(H->PKZipOption(), '?');

  struct TCase {
    Integer Value, Plain, Wide;
  };
  // Sizes round up to a multiple of 1024 and stop at 32768 without deflate64; with it, 40000 gives
  // 65536.
  for (TCase C : {TCase{1, 1024, 1024}, TCase{31744, 31744, 31744}, TCase{40000, 32768, 65536},
                  TCase{100000, 32768, 65536}}) {
    TOwned<TAbDeflateHelper> P(New<TAbDeflateHelper>());
    P->SetWindowSize(C.Value);
    EXPECT_EQ(P->WindowSize(), C.Plain);
    P->SetOptions(P->Options() | dfc_UseDeflate64);
    // One more than the case value tips 31744, which is 31 * 1024, over its multiple: 31745 + 1023
    // is 32768, so the window becomes 32 KiB.
    P->SetWindowSize(C.Value + 1);
    EXPECT_EQ(P->WindowSize(), C.Value + 1 > 32768 ? C.Wide : (C.Value + 1 + 1023) / 1024 * 1024);
  }
}

TEST(DeflateTranslator, LengthsAndDistances) {
  TAbDfTranslator* T = AbSymbolTranslator();
  const std::pair<Integer, Integer> Lengths[] = {{3, 257}, {11, 265}, {227, 284}, {258, 285}, {259, 285}, {65536, 285}};
  for (auto [Len, Sym] : Lengths) EXPECT_EQ(T->TranslateLength(Len), Sym) << Len;
  const std::pair<Integer, Integer> Distances[] = {{1, 0},      {5, 4},       {256, 15},    {257, 16},
                                                   {32768, 29}, {32769, 30},  {65536, 31}};
  for (auto [Dist, Sym] : Distances) EXPECT_EQ(T->TranslateDistance(Dist), Sym) << Dist;
  // Every length and distance lands on the symbol whose range holds it.
  for (Integer Len = 3; Len <= 258; ++Len) {
    Integer S = T->TranslateLength(Len) - 257;
    // Index 28 is symbol 285. In deflate64 its base is 3, so adding 255 keeps the bound at 258,
    // the one length in this loop that may use it.
    EXPECT_GE(Len, dfc_LengthBase[S] + (S == 28 ? 255 : 0));
  }
  for (Integer Dist = 1; Dist <= 65536; ++Dist) {
    Integer S = T->TranslateDistance(Dist);
    // ASSERT stops at the first wrong distance instead of reporting up to 65536 of them.
    ASSERT_GE(Dist, dfc_DistanceBase[S]);
    ASSERT_LT(Dist, dfc_DistanceBase[S] + (1 << dfc_DistExtraBits[S]));
  }
  EXPECT_THROW(T->TranslateLength(2), EAssertionFailed);
}

TEST(DeflateChecksums, AdlerAndCrc) {
  LongInt Adler = 1;
  AbUpdateAdlerBuffer(Adler, "abc", 3);
  // From a start of 1, the low half is 1 + 97 + 98 + 99 = 295 (0x127) and the high half sums the
  // running values, 98 + 196 + 295 = 589 (0x24D).
  EXPECT_EQ(Adler, 0x024D0127);
  AbUpdateAdlerBuffer(Adler, "", 0);
  EXPECT_EQ(Adler, 0x024D0127);
  // Long runs, with and without the folded path, against known values.
  std::vector<Byte> Ones(100000, 0xFF);
  LongInt A = 1;
  AbUpdateAdlerBuffer(A, Ones.data(), Integer(Ones.size()));
  EXPECT_EQ(Cardinal(A), 0x149A302Cu);
  for (Integer Len : {9, 255, 256, 100000}) {
    LongInt Crc = -1;
    AbUpdateCRCBuffer(Crc, Ones.data(), Len);
    // A checksum carried over two calls must equal the one-call result. Thirds give uneven cuts,
    // such as 85 and 170 for 255.
    LongInt Split = -1;
    AbUpdateCRCBuffer(Split, Ones.data(), Len / 3);
    AbUpdateCRCBuffer(Split, Ones.data(), Len - Len / 3);
    EXPECT_EQ(Crc, Split) << Len;
  }
  LongInt Crc = -1;
  AbUpdateCRCBuffer(Crc, "123456789", 9);
  // The update routine leaves the final inversion to its caller, hence the start at -1 and the
  // complement here.
  EXPECT_EQ(Cardinal(~Crc), 0xCBF43926u);
}

TEST(NodeManager, PagesAndNodes) {
  TOwned<TAbNodeManager> Small(New<TAbNodeManager>(1));
  EXPECT_EQ(Small->NodeSize(), 4u);
  EXPECT_EQ(Small->NodesPerPage(), 2047u);
  TOwned<TAbNodeManager> Big(New<TAbNodeManager>(5000));
  EXPECT_EQ(Big->NodesPerPage(), 1u);
  // The page is one node of 5000 bytes plus 4. By the same sum, 2047 nodes of 4 bytes make 8192.
  EXPECT_EQ(Big->PageBytes(), 5004);
  void* A = Big->AllocNodeClear();
  EXPECT_EQ(static_cast<Byte*>(A)[4999], 0);
  Big->FreeNode(A);
  EXPECT_EQ(Big->AllocNode(), A);  // freed nodes come back first
  Big->FreeNode(nullptr);
}

TEST(Logger, BuffersLinesIntoItsFile) {
  const std::string Path = ::testing::TempDir() + "inflate_log.txt";
  {
    TOwned<TAbLogger> Log(New<TAbLogger>(UTF8ToString(Path)));
    Log->WriteLine(u"first");
    Log->SetLineDelimiter(ldLF);
    Log->WriteLine(u"second");
    // The position counts both lines with their delimiters, 7 + 7 bytes. The block then ends so
    // that the logger is destroyed before the file is read.
    EXPECT_EQ(Log->Seek(0, soCurrent), 14);
    EXPECT_THROW(Log->Seek(3, soBeginning), EAssertionFailed);
  }
  std::ifstream In(Path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "first\r\nsecond\n");
  std::remove(Path.c_str());
}
