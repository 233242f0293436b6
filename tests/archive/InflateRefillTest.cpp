// Inflate with small input buffers, so that block boundaries of every kind
// meet a refill at each of its positions: streams made by zlib at each level and
// strategy and with flushes of every kind, read through the buffer from a
// source that is no memory stream, and read in place from a memory stream
// and then through the buffer; gzip and zip files whose writers end blocks
// with empty stored ones, through the unzipper.
#include <gtest/gtest.h>

#include "AbDfDec.h"
#include "AbDfStrm.h"
#include "AbPlainSource.h"
#include "AbSandbox.h"
#include "AbUnzper.h"
#include "AbUtils.h"
#include "NvTestFiles.h"

namespace {

using TBytesOf = std::vector<Byte>;

std::filesystem::path RefillDir() { return nv::test::FixtureDir("inflate_streams") / "refill"; }
TBytesOf RefillFixture(const std::string& Name) { return nv::test::ReadFile(RefillDir() / Name); }

// Streams created while it lives read through a buffer of Size bytes; an
// odd size also makes the decoder take its portable loop.
struct TInputBufferSize {
  explicit TInputBufferSize(Integer Size) {
    TAbDfInBitStream::SetBufferSize(Size);
    AbInflateUseProcessorFeatures(Size % 2 == 0);
  }
  ~TInputBufferSize() {
    TAbDfInBitStream::SetBufferSize(0);
    AbInflateUseProcessorFeatures(true);
  }
};

struct TRefillRow {
  std::string File;
  Integer Options;
};

// Every zlib stream of the fixture, and a deflate64 one; zlib's stored and
// match-free streams decode as deflate64 too.
std::vector<TRefillRow> RefillRows() {
  std::vector<TRefillRow> Rows;
  for (int Level = 0; Level <= 9; ++Level) Rows.push_back({"level" + std::to_string(Level) + ".deflate", 0});
  for (const char* S : {"filtered", "huffman", "rle", "fixed", "allflushes", "allflushes_fixed", "allflushes_huffman"})
    Rows.push_back({S + std::string(".deflate"), 0});
  for (const char* Mode : {"sync", "full", "block", "partial"})
    for (int Level : {0, 1, 6, 9}) Rows.push_back({Mode + std::to_string(Level) + ".deflate", 0});
  for (const char* S : {"allflushes_huffman", "sync0", "block0"})
    Rows.push_back({S + std::string(".deflate"), dfc_UseDeflate64});
  Rows.push_back({"sample.deflate64", dfc_UseDeflate64});
  return Rows;
}

// Decodes Source from At; the trouble found, empty when the output, the
// checksum, the sizes and the source's position afterwards are all right.
std::string Check(TStream* Source, Int64 At, Int64 Length, Integer Options, const TBytesOf& Expected) {
  Source->SetPosition(At);
  TOwned<TMemoryStream> Dest(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetOptions(Helper->Options() | Options);
  LongInt Result;
  try {
    Result = Inflate(Source, Dest.get(), Helper.get());
  } catch (const EAbInflateError& E) {
    return UTF8Encode(E.Message());
  }
  if (Dest->Size() != Int64(Expected.size()) ||
      std::memcmp(Dest->Memory(), Expected.data(), Expected.size()) != 0)
    return "output differs";
  if (Cardinal(Result) != AbCRC32Of(Expected.data(), Int64(Expected.size()))) return "checksum differs";
  if (Source->Position() != At + Length) return "source stands at " + std::to_string(Source->Position() - At);
  if (Helper->CompressedSize() != Length) return "compressed size " + std::to_string(Helper->CompressedSize());
  return {};
}

}  // namespace

TEST(InflateRefill, ThroughTheBufferWhereverABlockMeetsARefill) {
  // Each buffer size from the smallest up moves the first refill by one
  // byte, over the first 700 bytes, where the flushed streams end many
  // blocks; the later refills move further, over the rest and the end. A
  // trailer follows the stream, which must stay unread.
  const TBytesOf Expected = RefillFixture("sample.bin");
  for (const TRefillRow& Row : RefillRows()) {
    TBytesOf Data = RefillFixture(Row.File);
    const Int64 Length = Int64(Data.size());
    Data.insert(Data.end(), {'t', 'r', 'a', 'i', 'l', 'e', 'r', '!'});
    TOwned<abtest::TPlainSource> Source(New<abtest::TPlainSource>(Data.data(), Int64(Data.size())));
    for (Integer Size = TAbDfInBitStream::MinBufferSize - 1; Size <= TAbDfInBitStream::MinBufferSize + 700; ++Size) {
      TInputBufferSize Buffer(Size < TAbDfInBitStream::MinBufferSize ? 0 : Size);
      const std::string Trouble = Check(Source.get(), 0, Length, Row.Options, Expected);
      if (!Trouble.empty()) {
        ADD_FAILURE() << Row.File << (Row.Options ? " as deflate64" : "") << ", buffer of " << Size
                      << " bytes: " << Trouble;
        break;
      }
    }
  }
}

TEST(InflateRefill, InPlaceFromMemoryThenThroughTheBuffer) {
  // A memory source is read where it lies up to its last 64 bytes, which
  // come through the buffer: the bytes after the stream move that hand-over
  // over the stream's last blocks, and the buffer's size the refills after
  // it. The stream starts a few bytes into the source.
  const TBytesOf Expected = RefillFixture("sample.bin");
  for (const TRefillRow& Row : RefillRows()) {
    const TBytesOf Stream = RefillFixture(Row.File);
    const Int64 Length = Int64(Stream.size());
    for (Integer After = 0; After < 112; ++After) {
      const Integer Before = After % 3 * 5;
      TBytesOf Data(size_t(Before), 0xBB);
      Data.insert(Data.end(), Stream.begin(), Stream.end());
      for (Integer I = 0; I < After; ++I) Data.push_back(Byte(I * 11));
      TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
      const Integer Size = TAbDfInBitStream::MinBufferSize + After * 7 % 45;
      TInputBufferSize Buffer(Size);
      const std::string Trouble = Check(Source.get(), Before, Length, Row.Options, Expected);
      if (!Trouble.empty()) {
        ADD_FAILURE() << Row.File << (Row.Options ? " as deflate64" : "") << ", " << After
                      << " bytes after it, buffer of " << Size << " bytes: " << Trouble;
        break;
      }
    }
  }
}

TEST(InflateRefill, UnzipperExtractsFilesWhoseWritersEndBlocksWithEmptyStoredOnes) {
  // gzip --rsyncable, and pigz for a gzip and a zip file: blocks of a few
  // bytes each, ended by empty stored blocks, read through buffers of many
  // sizes.
  const struct {
    const char* Archive;
    const char* Content;
  } Cases[] = {{"numbers.gz", "numbers.txt"}, {"zeros.gz", "zeros.bin"}, {"zeros.zip", "zeros.bin"}};
  for (const auto& C : Cases) {
    const TBytesOf Bytes = RefillFixture(C.Content);
    const std::string Expected(Bytes.begin(), Bytes.end());
    for (Integer Size = TAbDfInBitStream::MinBufferSize - 1; Size < TAbDfInBitStream::MinBufferSize + 40; ++Size) {
      SCOPED_TRACE(testing::Message() << C.Archive << ", buffer of " << Size << " bytes");
      TInputBufferSize Buffer(Size < TAbDfInBitStream::MinBufferSize ? 0 : Size);
      abtest::TSandbox Box;
      TOwned<TAbUnZipper> Z(New<TAbUnZipper>(nullptr));
      Z->SetFileName(abtest::LibPath(RefillDir() / C.Archive));
      Z->SetBaseDirectory(Box.Root);
      Z->ExtractFiles(u"*");
      Z->CloseArchive();
      ASSERT_EQ(Box.Files(), std::vector<std::string>{C.Content});
      ASSERT_TRUE(abtest::ReadText(Box.Path(abtest::LibName(C.Content))) == Expected);
    }
  }
}
