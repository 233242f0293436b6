// The legacy zip methods: archives from small independent encoders that
// other tools accept, and hand-made streams for the corners and the damage
// the decoders must refuse.
#include <gtest/gtest.h>

#include <sstream>

#include "AbCodecFixtures.h"
#include "AbExcept.h"
#include "AbExtractFixtures.h"
#include "AbUnzPrcLegacy.h"

namespace {

using abtest::TBitWriter;
using namespace std::string_literals;

struct TLegacy {
  Byte Method;
  Int64 Size;
  TAbZipDictionarySize Dictionary = ds4K;
  Byte Trees = 2;
};

std::string Decode(const TLegacy& L, const std::string& Data) {
  TOwned<TStream> In(abtest::MemoryOf(Data));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  TOwned<TAbUnzipHelper> Helper(New<TAbUnzipHelper>(In.get(), Out.get()));
  Helper->SetCompressionMethod(L.Method);
  Helper->SetUnCompressedSize(L.Size);
  Helper->SetDictionarySize(L.Dictionary);
  Helper->SetShannonFanoTreeCount(L.Trees);
  Helper->Execute();
  return abtest::BytesOf(Out.get());
}

// Shrink codes of 9 bits.
std::string Codes(std::initializer_list<Cardinal> List) {
  TBitWriter W;
  for (Cardinal C : List) W.Put(C, 9);
  return W.Data();
}

// Reduce data with every follower set empty: each byte is 8 plain bits.
std::string Reduced(const std::string& Bytes) {
  TBitWriter W;
  for (int I = 0; I < 256; ++I) W.Put(0, 6);
  return W.Bytes(Bytes).Data();
}

// Implode tables where every value has the same bit length: codes are then
// handed out from the last value, so value v is (Count - 1 - v) in Bits bits.
void FlatTree(TBitWriter& W, int Count, int Bits) {
  W.Put(Cardinal(Count / 16 - 1), 8);
  for (int I = 0; I < Count / 16; ++I) W.Put(Cardinal(15 << 4 | (Bits - 1)), 8);
}
void FlatCode(TBitWriter& W, int Count, int Bits, int Value) {
  for (int B = Bits - 1; B >= 0; --B) W.Put(Cardinal(Count - 1 - Value) >> B & 1, 1);
}
void Match(TBitWriter& W, int Distance, int LengthValue, int Extra = -1) {
  W.Put(0, 1).Put(Cardinal(Distance - 1) & 63, 6);
  FlatCode(W, 64, 6, (Distance - 1) >> 6);
  FlatCode(W, 64, 6, LengthValue);
  if (Extra >= 0) W.Put(Cardinal(Extra), 8);
}

TEST(AbUnzipHelper, ArchivesOtherToolsAcceptDecodeByteExact) {
  std::istringstream Verdicts(abtest::FixtureFile("legacy_archives", "verdicts.txt"));
  std::string Tool, Archive, Status;
  int Checked = 0;
  while (Verdicts >> Tool >> Archive >> Status) {
    EXPECT_EQ(Status, "0") << Tool << " rejects " << Archive;
    ++Checked;
  }
  EXPECT_GT(Checked, 0);
  for (const char* Archive : {"shrink.zip", "implode0.zip", "implode2.zip", "implode4.zip", "implode6.zip",
                              "reduce1.zip", "reduce2.zip", "reduce3.zip", "reduce4.zip"})
    abtest::ExpectEntriesMatchSources("legacy_archives", Archive);
}

TEST(AbUnzipHelper, ShrinkCorners) {
  const struct {
    const char* What;
    std::string Data;
    Int64 Size;
    std::string Expected;
  } Cases[] = {
      {"first code, then the end", Codes({'x'}), 10, "x"},
      {"a code used while it is being defined", Codes({'a', 257}), 3, "aaa"},
      // 257 "ab" has a child (259 "abc") and stays; 258 "ba" and 259 go,
      // and the lowest freed code is the next one defined (258 "cd").
      {"partial clear", Codes({'a', 'b', 257, 'c', 256, 2, 'd', 257, 258}), 10, "ababcdabcd"},
      {"wider codes", TBitWriter().Put('a', 9).Put(256, 9).Put(1, 9).Put('b', 10).Put(257, 10).Data(), 4, "abab"},
      {"stops at the entry's size", Codes({'a', 'b', 'c', 'd'}), 2, "ab"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Decode({cmShrunk, C.Size}, C.Data), C.Expected) << C.What;
}

TEST(AbUnzipHelper, ReduceCorners) {
  const struct {
    const char* What;
    Byte Method;
    std::string Data;
    std::string Expected;
  } Cases[] = {
      {"DLE 0 is the byte 144", cmReduced4, Reduced("AB\x90\x00"s), "AB\x90"},
      // Factor 1: a length field of all ones (0x7F) takes one more length
      // byte; 127 + 5 + 3 bytes from one back.
      {"long copy", cmReduced1, Reduced("z\x90\x7F\x05\x00"s), std::string(136, 'z')},
      // Five bytes from four back, two of them before the start.
      {"copy from before the start", cmReduced4, Reduced("ab\x90\x02\x03"), std::string("ab\0\0ab\0", 7)},
  };
  for (const auto& C : Cases) EXPECT_EQ(Decode({C.Method, Int64(C.Expected.size())}, C.Data), C.Expected) << C.What;

  // Factor 1: the top bit of V is the distance's high byte, so 256 + 1 + 1
  // back; 144 among the literals is escaped.
  std::string Plain, Escaped;
  for (int I = 0; I < 300; ++I) {
    Plain += char(I * 7);
    Escaped += Byte(I * 7) == 144 ? std::string("\x90\x00", 2) : std::string(1, char(I * 7));
  }
  const std::string Expected = Plain + Plain.substr(300 - 258, 4);
  EXPECT_EQ(Decode({cmReduced1, Int64(Expected.size())}, Reduced(Escaped + "\x90\x81\x01")), Expected);

  // Follower sets: byte 0 is followed by x, y or z (2-bit index), q by 0
  // (1-bit index); a 1 flag gives a plain byte instead.
  TBitWriter W;
  for (int V = 255; V >= 0; --V) {
    if (V == 0)
      W.Put(3, 6).Bytes("xyz");
    else if (V == 'q')
      W.Put(1, 6).Bytes("0");
    else
      W.Put(0, 6);
  }
  W.Put(0, 1).Put(1, 2).Put('q', 8).Put(0, 1).Put(0, 1).Put('q', 8).Put(1, 1).Put('r', 8);
  EXPECT_EQ(Decode({cmReduced2, 5}, W.Data()), "yq0qr");
}

TEST(AbUnzipHelper, ImplodeCorners) {
  // Two tables: literals are plain bytes and copies at least 2 long. A copy
  // of 3 from 5 back reaches before the start; length value 63 takes 8 more
  // bits (63 + 10 + 2 = 75).
  TBitWriter Two;
  FlatTree(Two, 64, 6);
  FlatTree(Two, 64, 6);
  Two.Put(1, 1).Put('q', 8);
  Match(Two, 5, 1);
  Two.Put(1, 1).Put('r', 8);
  Match(Two, 1, 63, 10);
  EXPECT_EQ(Decode({cmImploded, 80}, Two.Data()), std::string("q\0\0\0", 4) + std::string(76, 'r'));

  // Three tables: literals through their table, copies at least 3 long.
  TBitWriter Three;
  FlatTree(Three, 256, 8);
  FlatTree(Three, 64, 6);
  FlatTree(Three, 64, 6);
  Three.Put(1, 1);
  FlatCode(Three, 256, 8, 'A');
  Match(Three, 1, 0);
  EXPECT_EQ(Decode({cmImploded, 4, ds4K, 3}, Three.Data()), "AAAA");

  // The declared size cuts a copy short.
  EXPECT_EQ(Decode({cmImploded, 30}, Two.Data()), std::string("q\0\0\0", 4) + std::string(26, 'r'));
}

TEST(AbUnzipHelper, DamagedDataIsRefused) {
  TBitWriter TooManyValues;  // 5 runs of 16 for a table of 64
  TooManyValues.Put(4, 8);
  for (int I = 0; I < 5; ++I) TooManyValues.Put(0xF5, 8);
  TBitWriter TooShort;  // 64 values of 5 bits: more codes than 5 bits tell apart
  FlatTree(TooShort, 64, 5);
  FlatTree(TooShort, 64, 6);
  TBitWriter BigSet;  // a follower set of 33
  BigSet.Put(33, 6);
  TBitWriter BadIndex;  // index 3 of a set of 3
  for (int V = 255; V > 0; --V) BadIndex.Put(0, 6);
  BadIndex.Put(3, 6).Bytes("xyz").Put(0, 1).Put(3, 2);
  TBitWriter TooWide;  // code width beyond 13 bits
  TooWide.Put('a', 9);
  for (int Bits = 9; Bits <= 13; ++Bits) TooWide.Put(256, Bits).Put(1, Bits);

  const struct {
    const char* What;
    Byte Method;
    std::string Data;
  } Cases[] = {
      {"implode table with more values than it holds", cmImploded, TooManyValues.Data()},
      {"implode table with too many short codes", cmImploded, TooShort.Data()},
      {"follower set above 32", cmReduced3, BigSet.Data()},
      {"follower index beyond its set", cmReduced3, BadIndex.Data()},
      {"shrink codes wider than 13 bits", cmShrunk, TooWide.Data()},
      // 300 and 301 are free: each stands for the old code's string, which
      // is 300 again.
      {"free codes that lead to each other", cmShrunk, Codes({300, 301})},
  };
  for (const auto& C : Cases) EXPECT_THROW(Decode({C.Method, 1000}, C.Data), EAbZipBadCRC) << C.What;

  // What was decoded before the damage is handed on: 300 is free, so the
  // old string "b" plus its first byte; 301 then loops through 300.
  const std::string Data = Codes({'a', 'b', 300, 301});
  TOwned<TStream> In(abtest::MemoryOf(Data));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  TOwned<TAbUnzipHelper> Helper(New<TAbUnzipHelper>(In.get(), Out.get()));
  Helper->SetCompressionMethod(cmShrunk);
  Helper->SetUnCompressedSize(1000);
  EXPECT_THROW(Helper->Execute(), EAbZipBadCRC);
  EXPECT_EQ(abtest::BytesOf(Out.get()), "abbb");
  EXPECT_THROW(Decode({7, 10}, "abc"), EAbZipInvalidMethod);
  EXPECT_THROW(Decode({cmDeflated, 10}, "abc"), EAbZipInvalidMethod);
}

TEST(AbUnzipHelper, TruncatedDataEndsTheOutputAndFailsTheCheck) {
  const std::string Zip = abtest::FixtureFile("legacy_archives", "implode6.zip");
  for (const auto& E : abtest::RawEntries(Zip)) {
    if (E.Name != "text.txt") continue;
    const std::string Half = Zip.substr(E.Data, E.CompressedSize / 2);
    const std::string Out = Decode({cmImploded, 1 << 20, ds8K, 3}, Half);
    const std::string Original = abtest::FixtureFile("legacy_archives", "src/text.txt");
    EXPECT_GT(Out.size(), 0u);
    EXPECT_LT(Out.size(), Original.size());
    EXPECT_EQ(Out, Original.substr(0, Out.size()));
  }
  // Through the extraction the short entry is a failed check.
  std::string Damaged = Zip;
  for (const auto& E : abtest::RawEntries(Zip))
    if (E.Name == "text.txt") Damaged.replace(E.Data + E.CompressedSize / 2, 64, 64, '\0');
  abtest::TZipBytes Archive(Damaged);
  for (Integer I = 0; I < Archive.Count(); ++I)
    if (Archive.Name(I) == "text.txt") {
      EXPECT_THROW(Archive.Extract(I), EAbZipBadCRC);
    }
}

TEST(AbUnzipHelper, ReverseBits) {
  const std::pair<Word, Word> Cases[] = {{0x0001, 0x8000}, {0x1234, 0x2C48}, {0xFFFF, 0xFFFF}, {0x00F0, 0x0F00}};
  for (auto [In, Out] : Cases) {
    Word W = In;
    AbReverseBits(W);
    EXPECT_EQ(W, Out) << In;
  }
}

}  // namespace
