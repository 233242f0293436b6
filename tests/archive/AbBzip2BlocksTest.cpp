// The blocks of a bzip2 file decoded on worker threads: the magic finder at
// every bit offset, the same bytes as the serial decoder for files of many
// blocks and streams (and one with the block magic inside a block's header),
// the same errors and the same partial output for damaged and cut files, the
// same end at bytes after the last stream, a failing write, and the
// unzipper's road.
#include <gtest/gtest.h>

#include <random>

#include "AbBzip2.h"
#include "AbBzip2Blocks.h"
#include "AbCodecFixtures.h"
#include "AbTarFixtures.h"

namespace {

using namespace abtest;

const std::string BlockSet = "bzip2_blocks";
constexpr UInt64 BlockMagicBits = 0x314159265359, EndMagicBits = 0x177245385090;

// Every magic AbBzip2FindMagic meets in Data, in order.
std::vector<Int64> MagicsIn(const std::string& Data) {
  std::vector<Int64> Found;
  const auto* P = reinterpret_cast<const Byte*>(Data.data());
  for (Int64 At = AbBzip2FindMagic(P, Data.size(), 0); At >= 0; At = AbBzip2FindMagic(P, Data.size(), At + 1))
    Found.push_back(At);
  return Found;
}

// What a decoder wrote and the message it raised ("" for none).
struct TDecoded {
  std::string Bytes, Error;
  TAbBzip2BlockRun Run;
};

// Room: what the output is sized for at first (a memory stream that grows a
// piece at a time copies itself over and over).
TDecoded Decoded(const std::string& Packed, bool Parallel, const TAbBzip2BlockOptions& Options = {2},
                 Int64 Room = 0) {
  TDecoded Result;
  TOwned<TStream> In(MemoryOf(Packed));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  Out->SetCapacity(Room);
  try {
    if (Parallel)
      AbBzip2DecompressBlocks(In.get(), Out.get(), Options, &Result.Run);
    else
      AbBzip2Decompress(In.get(), Out.get());
  } catch (const EBZip2Error& E) {
    Result.Error = UTF8Encode(E.Message());
  }
  Result.Bytes = BytesOf(Out.get());
  return Result;
}

// Fails the Fail-th write and those after it.
class TFailingStream : public TMemoryStream {
  NV_CLASS(TFailingStream, TMemoryStream)
 public:
  Integer Write(const void* Buffer, Integer Count) override {
    if (++Writes >= Fail) throw EWriteError(u"disk full");
    return inherited::Write(Buffer, Count);
  }
  Integer Writes = 0, Fail = 3;
};

}  // namespace

TEST(AbBzip2Blocks, FindsMagicsAtEveryBitOffset) {
  // Random bytes with a magic placed at each shift, the end one among them.
  std::mt19937 Rng(7);
  std::string Data(400, '\0');
  for (char& C : Data) C = char(Rng());
  std::vector<Int64> Placed;
  for (int I = 0; I < 9; ++I) {
    const Int64 At = 20 + I * 331;  // every remainder mod 8
    const UInt64 Magic = I == 4 ? EndMagicBits : BlockMagicBits;
    for (int B = 0; B < 48; ++B) {
      const Int64 Bit = At + B;
      const char Mask = char(0x80 >> (Bit & 7));
      if (Magic >> (47 - B) & 1)
        Data[size_t(Bit >> 3)] |= Mask;
      else
        Data[size_t(Bit >> 3)] &= char(~Mask);
    }
    Placed.push_back(At);
  }
  std::vector<int> Shifts;
  for (Int64 At : Placed) Shifts.push_back(int(At & 7));
  std::sort(Shifts.begin(), Shifts.end());
  ASSERT_EQ(std::unique(Shifts.begin(), Shifts.end()) - Shifts.begin(), 8);
  EXPECT_EQ(MagicsIn(Data), Placed);

  const auto* P = reinterpret_cast<const Byte*>(Data.data());
  EXPECT_EQ(AbBzip2FindMagic(P, Data.size(), Placed[3] + 1), Placed[4]) << "one begun before FromBit is passed over";
  EXPECT_EQ(AbBzip2FindMagic(P, Data.size(), Placed[3]), Placed[3]);
  // One that runs past the end is not there yet.
  EXPECT_EQ(AbBzip2FindMagic(P, size_t((Placed[8] + 47) / 8), Placed[7] + 1), -1);
  EXPECT_EQ(AbBzip2FindMagic(P, size_t((Placed[8] + 48 + 7) / 8), Placed[7] + 1), Placed[8]);
}

TEST(AbBzip2Blocks, SameBytesAsTheSerialDecoder) {
  struct TCase {
    const char* Set;
    const char* File;
    const char* Content;
    Integer Blocks;    // decoded on workers
    Int64 SerialFrom;  // where the serial decoder took over
    Int64 Skipped;
  };
  const TCase Cases[] = {
      {"bzip2_blocks", "text1.bz2", "text.txt", 13, -1, 0},
      {"bzip2_blocks", "text5.bz2", "text.txt", 3, -1, 0},
      {"bzip2_blocks", "text9.bz2", "text.txt", 2, -1, 0},
      // Streams of levels 1, 9 and 5 joined; ten streams of a parallel
      // compressor, of two blocks each but the last.
      {"bzip2_blocks", "mixed.bz2", "mixed.txt", 18, -1, 0},
      {"compressed_archives", "parallel.bz2", "big.bin", 19, -1, 0},
      // The second block's header holds the magic: its first part fails, and
      // the serial decoder goes on from the stream's start, past the whole
      // pieces of the first block already written.
      {"bzip2_blocks", "chance.bz2", "chance.txt", 1, 0, 860160},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    const std::string Packed = FixtureText(C.Set, C.File);
    const std::string Content = FixtureText(C.Set, C.Content);
    ASSERT_EQ(Decoded(Packed, false).Bytes, Content);
    // Blocks held by the workers, and blocks past the held limit, which
    // the calling thread decodes again.
    for (const TAbBzip2BlockOptions& Options : {TAbBzip2BlockOptions{1}, TAbBzip2BlockOptions{3, 65536}}) {
      SCOPED_TRACE(Options.Workers);
      const TDecoded D = Decoded(Packed, true, Options);
      EXPECT_EQ(D.Error, "");
      EXPECT_TRUE(D.Bytes == Content);
      EXPECT_EQ(D.Run.Parallel, C.Blocks);
      EXPECT_EQ(D.Run.SerialFrom, C.SerialFrom);
      EXPECT_EQ(D.Run.Skipped, C.Skipped);
    }
  }
  const std::vector<Int64> Chance = MagicsIn(FixtureText(BlockSet, "chance.bz2"));
  ASSERT_EQ(Chance.size(), 5u);  // three blocks, the chance one, the end
  EXPECT_EQ(Chance[2] - Chance[1], 70);

  // One block: the serial decoder from the start.
  const TDecoded Small = Decoded(FixtureText("compressed_archives", "notes.txt.bz2"), true);
  EXPECT_EQ(Small.Bytes, FixtureText("compressed_archives", "text.txt"));
  EXPECT_EQ(Small.Run.Parallel, 0);
  EXPECT_EQ(Small.Run.SerialFrom, 0);
  // From the source's position.
  const std::string Packed = "head" + FixtureText(BlockSet, "text1.bz2");
  TOwned<TStream> In(MemoryOf(Packed));
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  In->SetPosition(4);
  TAbBzip2BlockRun Run;
  AbBzip2DecompressBlocks(In.get(), Out.get(), {2}, &Run);
  EXPECT_EQ(Run.Parallel, 13);
  EXPECT_TRUE(BytesOf(Out.get()) == FixtureText(BlockSet, "text.txt"));
}

TEST(AbBzip2Blocks, BlocksOfLongRunsGrowTheirOutputOrPassTheLimit) {
  // Blocks of a few KB that come out at up to 5 MB: held whole, their output
  // grown as it comes, or only checked past the held limit and decoded again.
  const std::string Packed = FixtureText(BlockSet, "runs.bz2");
  const std::string Content = FixtureText(BlockSet, "runs.txt");
  const Integer Blocks = Integer(MagicsIn(Packed).size()) - 1;
  ASSERT_GT(Blocks, 4);
  for (const TAbBzip2BlockOptions& Options :
       {TAbBzip2BlockOptions{2}, TAbBzip2BlockOptions{2, 1 << 20}, TAbBzip2BlockOptions{3, 3 << 20}}) {
    SCOPED_TRACE(Options.HeldOutputLimit);
    const TDecoded D = Decoded(Packed, true, Options, Int64(Content.size()));
    EXPECT_EQ(D.Error, "");
    EXPECT_TRUE(D.Bytes == Content) << D.Bytes.size() << " bytes against " << Content.size();
    EXPECT_EQ(D.Run.Parallel, Blocks);
    EXPECT_EQ(D.Run.SerialFrom, -1);
  }
}

TEST(AbBzip2Blocks, DamagedAndCutFilesKeepTheirErrorsAndOutput) {
  const std::string Text = FixtureText(BlockSet, "text1.bz2");
  const std::string Mixed = FixtureText(BlockSet, "mixed.bz2");
  const std::vector<Int64> Magics = MagicsIn(Text);
  ASSERT_EQ(Magics.size(), 14u);
  const size_t Block5 = size_t(Magics[4] / 8), Stream2 = FixtureText(BlockSet, "text1.bz2").size();
  auto Flip = [](std::string S, size_t At, char Bits) {
    S[At] ^= Bits;
    return S;
  };
  struct TCase {
    const char* What;
    std::string Packed;
    Int64 SerialFrom;   // where the serial decoder takes over
    bool SkipsWritten;  // past output already written
  };
  const TCase Cases[] = {
      {"cut in the first block", Text.substr(0, 5000), 0, false},
      {"cut in the fifth block", Text.substr(0, Block5 + 9000), 0, true},
      {"cut just after the fifth block's magic", Text.substr(0, Block5 + 7), 0, true},
      {"cut in the end marker", Text.substr(0, Text.size() - 6), 0, true},
      {"cut in the stored CRC", Text.substr(0, Text.size() - 2), 0, true},
      {"damage in the fifth block's data", Flip(Text, Block5 + 5000, 0x10), 0, true},
      {"damage in the fifth block's CRC", Flip(Text, Block5 + 8, 0x01), 0, true},
      {"damage in the stored CRC", Flip(Text, Text.size() - 3, 0x40), 0, true},
      // The first stream's last piece is not written yet when the trouble
      // shows, so the serial decoder starts at the first stream.
      {"a stream header after the file cut short", Text + "BZ", 0, true},
      {"a stream header after the file, then no block", Text + "BZh9more text", 0, true},
      {"a second stream cut in its header", Mixed.substr(0, Stream2 + 2), 0, true},
      {"a second stream cut in its first block", Mixed.substr(0, Stream2 + 20000), 0, true},
      {"a second stream damaged in its second block", Flip(Mixed, Stream2 + 200000, 0x04), Int64(Stream2), true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const TDecoded Serial = Decoded(C.Packed, false);
    ASSERT_NE(Serial.Error, "");
    for (const TAbBzip2BlockOptions& Options : {TAbBzip2BlockOptions{2}, TAbBzip2BlockOptions{3, 65536}}) {
      const TDecoded D = Decoded(C.Packed, true, Options);
      EXPECT_EQ(D.Error, Serial.Error);
      EXPECT_TRUE(D.Bytes == Serial.Bytes) << D.Bytes.size() << " bytes against " << Serial.Bytes.size();
      EXPECT_EQ(D.Run.SerialFrom, C.SerialFrom);
      EXPECT_EQ(D.Run.Skipped > 0, C.SkipsWritten) << D.Run.Skipped;
    }
  }
}

TEST(AbBzip2Blocks, BytesAfterTheLastStreamEndTheFile) {
  // Without the serial decoder: it would decode the file again.
  const std::string Text = FixtureText(BlockSet, "text1.bz2");
  const std::string Content = FixtureText(BlockSet, "text.txt");
  const std::string Empty("BZh9\x17\x72\x45\x38\x50\x90\0\0\0\0", 14), Zeros(5000, '\0');
  struct TCase {
    const char* What;
    std::string Packed, Content;
    Integer Blocks;
    Int64 SerialFrom;
  };
  const TCase Cases[] = {
      {"zeros", Text + Zeros, Content, 13, -1},
      {"other text", Text + "more text", Content, 13, -1},
      {"a header of level 0", Text + "BZh0", Content, 13, -1},
      {"\"B\" and other bytes", Text + "B\x01", Content, 13, -1},
      {"an empty stream last", Text + Empty, Content, 13, -1},
      {"empty streams first and last, then zeros", Empty + Text + Empty + Zeros, Content, 13, -1},
      // No block: the serial decoder does it all.
      {"an empty stream alone, then zeros", Empty + Zeros, "", 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const TDecoded Serial = Decoded(C.Packed, false);
    EXPECT_EQ(Serial.Error, "");
    EXPECT_TRUE(Serial.Bytes == C.Content);
    for (const TAbBzip2BlockOptions& Options : {TAbBzip2BlockOptions{2}, TAbBzip2BlockOptions{3, 65536, 999}}) {
      SCOPED_TRACE(Options.ReadChunk);
      const TDecoded D = Decoded(C.Packed, true, Options);
      EXPECT_EQ(D.Error, "");
      EXPECT_TRUE(D.Bytes == C.Content) << D.Bytes.size() << " bytes";
      EXPECT_EQ(D.Run.Parallel, C.Blocks);
      EXPECT_EQ(D.Run.SerialFrom, C.SerialFrom);
    }
  }
}

TEST(AbBzip2Blocks, RunsOfEmptyStreamsAreWalkedAFewAtATime) {
  // Empty streams: a header and an end marker whose combined CRC is 0 each.
  const auto Streams = [](int Count) {
    std::string Run;
    for (int I = 0; I < Count; ++I) Run += std::string("BZh1\x17\x72\x45\x38\x50\x90\0\0\0\0", 14);
    return Run;
  };
  const std::string Text = FixtureText(BlockSet, "text1.bz2");
  const std::vector<Int64> Magics = MagicsIn(Text);
  Int64 Span = 0;  // the longest block, its magic and the next one's included
  for (size_t I = 1; I < Magics.size(); ++I) Span = std::max(Span, (Magics[I] - Magics[I - 1]) / 8 + 7);
  const std::string Between = Text + Streams(1000) + Text;
  struct TCase {
    const char* What;
    std::string Packed;
    Integer Blocks;
    Int64 SerialFrom;
  };
  const TCase Cases[] = {
      {"between blocks", Between, 26, -1},
      {"first", Streams(100) + Text, 13, -1},
      {"alone", Streams(100), 0, -1},
      // The serial decoder takes over at the last of them: the output written
      // before the cut has passed them all.
      {"before a cut", Between.substr(0, Between.size() - Text.size() + size_t(Magics[4] / 8) + 9000), 17,
       Int64(Between.size() - Text.size())},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const TDecoded Serial = Decoded(C.Packed, false);
    for (const TAbBzip2BlockOptions& Options : {TAbBzip2BlockOptions{2}, TAbBzip2BlockOptions{3, 65536, 999}}) {
      SCOPED_TRACE(Options.ReadChunk);
      const TDecoded D = Decoded(C.Packed, true, Options);
      EXPECT_EQ(D.Error, Serial.Error);
      EXPECT_TRUE(D.Bytes == Serial.Bytes) << D.Bytes.size() << " bytes against " << Serial.Bytes.size();
      EXPECT_EQ(D.Run.Parallel, C.Blocks);
      EXPECT_EQ(D.Run.SerialFrom, C.SerialFrom);
      // Found ahead: blocks and stream ends alike, a few per worker.
      EXPECT_GT(D.Run.MostAhead, 0);
      EXPECT_LE(D.Run.MostAhead, 4 * Options.Workers);
      // The buffer holds the block or header under way and a read, and may
      // grow to twice that; what it moves to its front moves once, but for
      // the few bytes of a magic that a read cut.
      EXPECT_LE(D.Run.MostBuffered, 2 * (Span + Options.ReadChunk));
      EXPECT_LE(D.Run.Moved, Int64(C.Packed.size()) + 8 * (Int64(C.Packed.size()) / Options.ReadChunk + 2));
    }
  }
}

TEST(AbBzip2Blocks, AFailingWriteStopsTheWorkers) {
  const std::string Packed = FixtureText(BlockSet, "text1.bz2");
  for (const TAbBzip2BlockOptions& Options : {TAbBzip2BlockOptions{3}, TAbBzip2BlockOptions{3, 65536}}) {
    for (Integer Fail : {1, 3, 15}) {
      SCOPED_TRACE(Fail);
      TOwned<TStream> In(MemoryOf(Packed));
      TOwned<TFailingStream> Out(New<TFailingStream>());
      Out->Fail = Fail;
      EXPECT_THROW(AbBzip2DecompressBlocks(In.get(), Out.get(), Options), EWriteError);
      EXPECT_EQ(Out->Writes, Fail);
    }
  }
}

TEST(AbBzip2Blocks, ThroughTheUnzipper) {
  TSandbox Box;
  // A tar of many blocks as its entries, a file of many streams as one.
  EXPECT_TRUE(UnzipInto(Fixture(BlockSet, "text.tar.bz2"), Box.Root, u"*", true).List.empty());
  EXPECT_TRUE(ReadText(Box.Path(u"text.txt")) == FixtureText(BlockSet, "text.txt"));
  EXPECT_TRUE(UnzipInto(Fixture(BlockSet, "mixed.bz2"), Box.Root, u"*", false).List.empty());
  EXPECT_TRUE(ReadText(Box.Path(u"mixed")) == FixtureText(BlockSet, "mixed.txt"));
  // Damage in the fifth block: the item fails as a bad read and leaves no
  // file.
  const std::string Text = FixtureText(BlockSet, "text1.bz2");
  std::string Damaged = Text;
  Damaged[size_t(MagicsIn(Text)[4] / 8) + 5000] ^= 0x10;
  TSandbox Out;
  WriteText(Box.Path(u"damaged.bz2"), Damaged);
  const TFailures Failures = UnzipInto(Box.Path(u"damaged.bz2"), Out.Root, u"*", false);
  EXPECT_EQ(Failures.List, (std::vector<std::pair<std::string, Integer>>{{"damaged", AbReadError}}));
  EXPECT_TRUE(Out.Files().empty());
}
