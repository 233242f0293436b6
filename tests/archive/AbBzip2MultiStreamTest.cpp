// Files made of several bzip2 streams one after another (joined with cat,
// or written by a parallel compressor) read whole through the decompression
// stream, and such files cut short or followed by other bytes, which end
// the data unless they start as a stream.
#include <gtest/gtest.h>

#include <algorithm>

#include "AbBzip2.h"
#include "AbCodecFixtures.h"

namespace {

using abtest::MemoryOf;

std::string File(const std::string& Name) { return abtest::FixtureFile("bzip2_streams", Name); }

// Gives at most one byte per read, so every stream ends with the input
// buffer empty and the next one still in the source.
class TTrickleStream : public TReadOnlyMemoryStream {
  NV_CLASS(TTrickleStream, TReadOnlyMemoryStream)
 public:
  Integer Read(void* Buffer, Integer Count) override { return inherited::Read(Buffer, std::min(Count, 1)); }
};

std::string Compressed(const std::string& Data, TBlockSize100k Size) {
  TOwned<TMemoryStream> Out(New<TMemoryStream>());
  auto* Bz = New<TBZCompressionStream>(Size, Out.get());
  Bz->WriteBuffer(Data.data(), Integer(Data.size()));
  Bz->Free();
  return abtest::BytesOf(Out.get());
}

// All the stream gives, asked for Chunk bytes at a time.
std::string ReadAll(TStream* Source, Integer Chunk = 65536) {
  TOwned<TBZDecompressionStream> Bz(New<TBZDecompressionStream>(Source));
  std::string Out, Part(size_t(Chunk), '\0');
  while (const Integer N = Bz->Read(Part.data(), Chunk)) Out.append(Part, 0, size_t(N));
  EXPECT_EQ(Bz->Position(), Int64(Out.size()));
  EXPECT_EQ(Bz->Read(Part.data(), Chunk), 0);  // the end stays the end
  return Out;
}

std::string ReadAll(const std::string& Packed, Integer Chunk = 65536) {
  TOwned<TStream> In(MemoryOf(Packed));
  return ReadAll(In.get(), Chunk);
}

void ExpectDataError(const std::string& Packed, const String& Text) {
  try {
    ReadAll(Packed);
    ADD_FAILURE() << "nothing raised";
  } catch (const EBZDecompressionError& E) {
    EXPECT_EQ(E.Message(), Text);
  }
}

TEST(AbBzip2MultiStream, JoinedStreamsReadWhole) {
  const std::string Joined = File("joined.bz2");
  const std::string Expected = File("part1.txt") + File("part2.bin");
  EXPECT_EQ(ReadAll(Joined), Expected);  // the second stream already buffered
  EXPECT_EQ(ReadAll(Joined, 1), Expected);  // streams end where a read is full
  TOwned<TTrickleStream> Trickle(New<TTrickleStream>(Joined.data(), Int64(Joined.size())));
  EXPECT_EQ(ReadAll(Trickle.get(), 4096), Expected);
  // Other block sizes, and a stream that holds nothing, in between.
  EXPECT_EQ(ReadAll(File("part1.bz2") + Compressed("", bs9) + Compressed("tail", bs1)), File("part1.txt") + "tail");
}

TEST(AbBzip2MultiStream, ParallelCompressorOutputReadsAndSeeksWhole) {
  const std::string Big = File("big.bin");
  const std::string Packed = File("parallel.bz2");
  EXPECT_EQ(ReadAll(Packed), Big);

  TOwned<TStream> In(MemoryOf(Packed));
  TOwned<TBZDecompressionStream> Bz(New<TBZDecompressionStream>(In.get()));
  std::string Got(1000, '\0');
  const Int64 Far = Int64(Big.size()) - 5000;  // in the last stream
  EXPECT_EQ(Bz->Seek(Far, soBeginning), 0);
  EXPECT_EQ(Bz->Position(), Far);
  Bz->ReadBuffer(Got.data(), 1000);
  EXPECT_EQ(Got, Big.substr(size_t(Far), 1000));
  // Restarting goes back to the first stream.
  EXPECT_EQ(Bz->Seek(0, soBeginning), Far + 1000);
  Bz->ReadBuffer(Got.data(), 1000);
  EXPECT_EQ(Got, Big.substr(0, 1000));
}

TEST(AbBzip2MultiStream, CutOrFollowedByOtherBytes) {
  const std::string One = File("part1.bz2");
  const std::string Joined = File("joined.bz2");
  const String Cut = u"error -7";
  for (size_t At : {One.size() + 1, One.size() + 2, One.size() + 4, One.size() + 10000, Joined.size() - 1}) {
    SCOPED_TRACE(At);
    ExpectDataError(Joined.substr(0, At), Cut);
  }
  // Bytes after a stream that do not start another end the data, however
  // they come; a header followed by no block is damage.
  const std::string Text = File("part1.txt");
  for (const std::string& Tail : {std::string("more text"), std::string(5000, '\0'), std::string("BZh0"),
                                 std::string("BZx"), std::string("B\0", 2)}) {
    SCOPED_TRACE(Tail.substr(0, 9));
    EXPECT_EQ(ReadAll(One + Tail), Text);
    EXPECT_EQ(ReadAll(One + Tail, 1), Text);
    const std::string Packed = One + Tail;
    TOwned<TTrickleStream> Slow(New<TTrickleStream>(Packed.data(), Int64(Packed.size())));
    EXPECT_EQ(ReadAll(Slow.get(), 4096), Text);
  }
  ExpectDataError(Joined + "BZh9more text", u"error -4");
  // The first stream is no stream: not a bzip2 file at all.
  ExpectDataError("more text" + One, u"error -5");
  // Restarting reads the first stream again, and stops at the bytes after.
  const std::string Followed = One + "more text";
  TOwned<TStream> In(MemoryOf(Followed));
  TOwned<TBZDecompressionStream> Bz(New<TBZDecompressionStream>(In.get()));
  std::string Got(Text.size() + 10, '\0');
  EXPECT_EQ(Bz->Read(Got.data(), Integer(Got.size())), Integer(Text.size()));
  Bz->Seek(0, soBeginning);
  EXPECT_EQ(Bz->Read(Got.data(), Integer(Got.size())), Integer(Text.size()));
  EXPECT_EQ(Got.substr(0, Text.size()), Text);
}

}  // namespace
