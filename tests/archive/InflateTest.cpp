// Inflate over streams made by independent tools and over hand-written bit
// streams that reach the edge cases and the corrupt-data paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "AbDfDec.h"
#include "AbUtils.h"
#include "Framework.h"

namespace {

std::vector<Byte> ReadFixture(const std::string& Name) {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  std::string Path = std::string(Dir && *Dir ? Dir : NV_FIXTURE_DIR) + "/inflate_streams/" + Name;
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error("missing fixture " + Path);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

TOwned<TMemoryStream> StreamOf(const std::vector<Byte>& Data) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  if (!Data.empty()) S->WriteBuffer(Data.data(), Integer(Data.size()));
  S->SetPosition(0);
  return S;
}

std::vector<Byte> BytesOf(TMemoryStream* S) {
  const Byte* P = static_cast<const Byte*>(S->Memory());
  return {P, P + S->Size()};
}

struct TRun {
  LongInt Result = 0;
  std::vector<Byte> Out;
  Int64 NormalSize = 0, CompressedSize = 0, SourcePos = 0;
};

TRun RunInflate(const std::vector<Byte>& Source, Integer Options = 0,
                const std::function<void(TAbDeflateHelper*)>& Setup = nullptr) {
  auto Src = StreamOf(Source);
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetOptions(Helper->Options() | Options);
  if (Setup) Setup(Helper.get());
  TRun R;
  R.Result = Inflate(Src.get(), Dst.get(), Helper.get());
  R.Out = BytesOf(Dst.get());
  R.NormalSize = Helper->NormalSize();
  R.CompressedSize = Helper->CompressedSize();
  R.SourcePos = Src->Position();
  return R;
}

LongInt Crc(const std::vector<Byte>& Data) { return LongInt(AbCRC32Of(Data.data(), Int64(Data.size()))); }

// Writes deflate bits: values least significant bit first, Huffman codes
// most significant bit first.
class TBitWriter {
 public:
  void Bits(Cardinal Value, int Count) {
    for (int I = 0; I < Count; ++I) Bit((Value >> I) & 1);
  }
  void Code(Cardinal Code, int Len) {
    for (int I = Len - 1; I >= 0; --I) Bit((Code >> I) & 1);
  }
  void Header(bool Final, int Type) {
    Bits(Final, 1);
    Bits(Cardinal(Type), 2);
  }
  // Symbols of the static codes.
  void Lit(int S) {
    if (S < 144) Code(0x30 + S, 8);
    else if (S < 256) Code(0x190 + S - 144, 9);
    else if (S < 280) Code(S - 256, 7);
    else Code(0xC0 + S - 280, 8);
  }
  void Dist(int S) { Code(Cardinal(S), 5); }
  void Stored(bool Final, const std::vector<Byte>& Data) {
    Header(Final, 0);
    Align();
    Bits(Cardinal(Data.size()), 16);
    Bits(~Cardinal(Data.size()) & 0xFFFF, 16);
    for (Byte B : Data) Bits(B, 8);
  }
  void Align() {
    while (FCount % 8) Bit(0);
  }
  std::vector<Byte> Done() {
    Align();
    return FBytes;
  }

 private:
  void Bit(Cardinal B) {
    if (FCount % 8 == 0) FBytes.push_back(0);
    FBytes.back() |= Byte(B << (FCount % 8));
    ++FCount;
  }
  std::vector<Byte> FBytes;
  size_t FCount = 0;
};

String InflateMessage(const String& Cause) {
  return u"Zozazeze inflate error, possibly a corrupted compressed stream. (Internal cause: " + Cause +
         u")";
}

void ExpectCorrupt(const std::vector<Byte>& Source, const String& Cause, Integer Options = 0) {
  try {
    RunInflate(Source, Options);
    ADD_FAILURE() << "no error for " << UTF8Encode(Cause);
  } catch (const EAbInflateError& E) {
    EXPECT_EQ(UTF8Encode(E.Message()), UTF8Encode(InflateMessage(Cause)));
  }
}

// A dynamic block header whose code-length code fills the code space: the
// repeats 16, 17 and 18 take 2, 3 and 3 bits (codes 00, 010, 011), the
// lengths 0..15 five bits each (code 16 + s); Lengths are then written with
// it.
void DynamicHeader(TBitWriter& W, int HLit, int HDist, const std::vector<int>& LengthSymbols) {
  W.Header(true, 2);
  W.Bits(Cardinal(HLit - 257), 5);
  W.Bits(Cardinal(HDist - 1), 5);
  W.Bits(19 - 4, 4);
  // Stored in the order 16, 17, 18, then the lengths.
  for (int I = 0; I < 19; ++I) W.Bits(I == 0 ? 2 : I < 3 ? 3 : 5, 3);
  for (int S : LengthSymbols) {
    const int Symbol = S & 0xFF;
    if (Symbol < 16)
      W.Code(Cardinal(16 + Symbol), 5);
    else
      W.Code(Cardinal(Symbol - 16 + (Symbol > 16)), Symbol == 16 ? 2 : 3);
    W.Bits(Cardinal(S >> 8), S >> 16);
  }
}
// A length symbol with its extra bits for DynamicHeader.
int Repeat(int Symbol, int Extra, int ExtraBits) { return Symbol | Extra << 8 | ExtraBits << 16; }

// Literals only, from a dynamic block with the code lengths aLengths gives
// literals 0..255 (the end of block takes aEndLength): aPick chooses each
// of 90,000 literals from a pseudo-random number. Length symbols, never
// used, take what the literals leave of the code space.
std::vector<Byte> LiteralRun(const std::function<int(Cardinal)>& aLengths, int aEndLength,
                             const std::function<int(Cardinal)>& aPick, std::vector<Byte>& aExpected) {
  int Len[286] = {};
  for (int S = 0; S < 256; ++S) Len[S] = aLengths(Cardinal(S));
  Len[256] = aEndLength;
  Cardinal Left = 1 << 15;  // in codes of 15 bits
  for (int S = 0; S < 257; ++S)
    if (Len[S]) Left -= 1u << (15 - Len[S]);
  for (int L = 1, S = 257; L <= 15; ++L)
    if (Left & 1u << (15 - L)) Len[S++] = L;
  // Canonical codes: by length, then by symbol.
  Cardinal Code[286] = {}, Next = 0;
  for (int L = 1; L <= 15; ++L, Next <<= 1)
    for (int S = 0; S < 286; ++S)
      if (Len[S] == L) Code[S] = Next++;
  TBitWriter W;
  std::vector<int> Lengths(Len, Len + 286);
  Lengths.push_back(0);  // the one distance code: none
  DynamicHeader(W, 286, 1, Lengths);
  aExpected.clear();
  Cardinal Seed = 12345;
  for (int I = 0; I < 90000; ++I) {
    Seed = Seed * 1103515245u + 12345u;
    const int S = aPick(Seed >> 8);
    aExpected.push_back(Byte(S));
    W.Code(Code[S], Len[S]);
  }
  W.Code(Code[256], Len[256]);
  return W.Done();
}

// Bytes 64..125 with 6-bit codes, 126..128 with 7-bit ones: nearly every
// literal takes 6 bits; a 7-bit one comes at irregular places.
std::vector<Byte> MostlyOneCodeLength(std::vector<Byte>& aExpected) {
  return LiteralRun([](Cardinal S) { return S < 64 ? 0 : S < 126 ? 6 : S < 129 ? 7 : 0; }, 7,
                    [](Cardinal R) { return R % 29 == 0 ? 126 + int(R / 29 % 3) : 64 + int(R % 62); },
                    aExpected);
}

// Bytes 4..123 with 8-bit codes, 124..255 with 9-bit ones, about as often
// each; 0..3, with 7 bits, come now and then.
std::vector<Byte> MostlyTwoCodeLengths(std::vector<Byte>& aExpected) {
  return LiteralRun([](Cardinal S) { return S < 4 ? 7 : S < 124 ? 8 : 9; }, 9,
                    [](Cardinal R) { return int(R % 256); }, aExpected);
}
// Streams of every kind with their options, cut and damaged ones among
// them, for comparing two ways of decoding.
std::vector<std::pair<std::vector<Byte>, Integer>> VariedSources() {
  std::vector<std::pair<std::vector<Byte>, Integer>> Sources;
  for (const char* Kind : {"fast", "default", "best", "huffman", "rle", "fixed"})
    Sources.push_back({ReadFixture(std::string("mixed.") + Kind + ".deflate"), 0});
  Sources.push_back({ReadFixture("d64.deflate64"), dfc_UseDeflate64});
  const std::vector<Byte> Whole = ReadFixture("mixed.default.deflate");
  Sources.push_back({std::vector<Byte>(Whole.begin(), Whole.begin() + Whole.size() / 2), 0});
  std::vector<Byte> Flipped = Whole;
  for (size_t I = 40; I < Flipped.size(); I += 997) Flipped[I] ^= 0x10;
  Sources.push_back({Flipped, 0});
  std::vector<Byte> Unused;
  for (auto Make : {MostlyOneCodeLength, MostlyTwoCodeLengths}) {
    const std::vector<Byte> Run = Make(Unused);
    Sources.push_back({Run, 0});
    Sources.push_back({std::vector<Byte>(Run.begin(), Run.end() - 30), 0});
  }
  return Sources;
}
}  // namespace

TEST(Inflate, DecodesEveryBlockKindOfIndependentStreams) {
  const std::vector<Byte> Expected = ReadFixture("mixed.bin");
  for (const char* Kind : {"stored", "fast", "default", "best", "huffman", "rle", "fixed"}) {
    SCOPED_TRACE(Kind);
    const std::vector<Byte> Source = ReadFixture(std::string("mixed.") + Kind + ".deflate");
    TRun R = RunInflate(Source);
    EXPECT_TRUE(R.Out == Expected);
    EXPECT_EQ(R.Result, Crc(Expected));
    EXPECT_EQ(R.NormalSize, Int64(Expected.size()));
    EXPECT_EQ(R.CompressedSize, Int64(Source.size()));
  }
}

TEST(Inflate, DecodesDeflate64WithFarDistancesAndLongMatches) {
  const std::vector<Byte> Expected = ReadFixture("d64.bin");
  TRun R = RunInflate(ReadFixture("d64.deflate64"), dfc_UseDeflate64);
  EXPECT_TRUE(R.Out == Expected);
  EXPECT_EQ(R.Result, Crc(Expected));
}

TEST(Inflate, TestOnlyWritesNothingAndGivesTheSameChecksum) {
  const std::vector<Byte> Expected = ReadFixture("mixed.bin");
  TRun R = RunInflate(ReadFixture("mixed.default.deflate"), dfc_TestOnly);
  EXPECT_TRUE(R.Out.empty());
  EXPECT_EQ(R.Result, Crc(Expected));
  EXPECT_EQ(R.NormalSize, Int64(Expected.size()));
}

TEST(Inflate, EmptyStoredBlockGivesTheChecksumOfNothing) {
  TBitWriter W;
  W.Stored(true, {});
  TRun R = RunInflate(W.Done());
  EXPECT_TRUE(R.Out.empty());
  EXPECT_EQ(R.Result, 0);
  EXPECT_EQ(RunInflate(W.Done(), dfc_UseAdler32).Result, 1);
}

TEST(Inflate, AdlerChecksumOfTheOutput) {
  TBitWriter W;
  W.Stored(true, {'a', 'b', 'c'});
  EXPECT_EQ(RunInflate(W.Done(), dfc_UseAdler32).Result, 0x024D0127);
}

TEST(Inflate, StaticBlockWithOnlyEndOfBlock) {
  TBitWriter W;
  W.Header(true, 1);
  W.Lit(256);
  TRun R = RunInflate(W.Done());
  EXPECT_TRUE(R.Out.empty());
}

TEST(Inflate, LengthSymbol285InBothFormats) {
  // 'a', then symbol 285 at distance 1.
  TBitWriter Plain;
  Plain.Header(true, 1);
  Plain.Lit('a');
  Plain.Lit(285);
  Plain.Dist(0);
  Plain.Lit(256);
  EXPECT_EQ(RunInflate(Plain.Done()).Out, std::vector<Byte>(259, 'a'));

  TBitWriter Wide;
  Wide.Header(true, 1);
  Wide.Lit('a');
  Wide.Lit(285);
  Wide.Bits(1000, 16);  // length 3 + 1000
  Wide.Dist(0);
  Wide.Lit(256);
  EXPECT_EQ(RunInflate(Wide.Done(), dfc_UseDeflate64).Out, std::vector<Byte>(1004, 'a'));
}

TEST(Inflate, RunsOfLongestDeflate64MatchesSlideTheWindowAsOftenAsNeeded) {
  TBitWriter W;
  W.Header(true, 1);
  W.Lit('x');
  for (int I = 0; I < 12; ++I) {
    W.Lit(285);
    W.Bits(0xFFFF, 16);  // 65,538 bytes
    W.Dist(0);
  }
  W.Lit(256);
  TRun R = RunInflate(W.Done(), dfc_UseDeflate64);
  EXPECT_EQ(R.Out, std::vector<Byte>(1 + 12 * 65538, 'x'));
}

TEST(Inflate, Deflate64DistanceSymbols) {
  // 49,200 bytes of history, then copies from 32,769 + 5 and 49,153 + 7 back.
  std::vector<Byte> History(49200);
  for (size_t I = 0; I < History.size(); ++I) History[I] = Byte(I * 13 + I / 251);
  auto Build = [&] {
    TBitWriter W;
    W.Stored(false, std::vector<Byte>(History.begin(), History.begin() + 40000));
    W.Stored(false, std::vector<Byte>(History.begin() + 40000, History.end()));
    W.Header(true, 1);
    W.Lit(257);  // length 3
    W.Dist(30);
    W.Bits(5, 14);
    W.Lit(257);
    W.Dist(31);
    W.Bits(7, 14);
    W.Lit(256);
    return W.Done();
  };
  std::vector<Byte> Expected = History;
  for (size_t Back : {32769 + 5, 49153 + 7})
    for (int I = 0; I < 3; ++I) Expected.push_back(Expected[Expected.size() - Back]);
  EXPECT_TRUE(RunInflate(Build(), dfc_UseDeflate64).Out == Expected);
  ExpectCorrupt(Build(), u"decoded an invalid distance symbol: greater than 29 [DecodeData]");
}

TEST(Inflate, DynamicBlockDistanceCountAbove30OnlyInDeflate64) {
  // HDIST 31: literal 'q' and end-of-block get 1-bit codes, one distance code.
  TBitWriter W;
  std::vector<int> Lengths;
  Lengths.push_back(Repeat(18, 'q' - 11, 7));  // 0..'q'-1 unused
  Lengths.push_back(1);                        // 'q'
  Lengths.push_back(Repeat(18, 138 - 11, 7));  // 142 more unused
  Lengths.push_back(Repeat(17, 4 - 3, 3));
  Lengths.push_back(1);  // end of block
  Lengths.push_back(Repeat(18, 31 - 1 - 11, 7));
  Lengths.push_back(1);  // distance symbol 30
  DynamicHeader(W, 257, 31, Lengths);
  W.Code(0, 1);  // 'q'
  W.Code(1, 1);  // end of block
  const std::vector<Byte> Source = W.Done();
  EXPECT_EQ(RunInflate(Source, dfc_UseDeflate64).Out, std::vector<Byte>{'q'});
  ExpectCorrupt(Source,
                u"count of distance codes in dynamic block is greater than 30 [InflateDynamicBlock]");
}

TEST(Inflate, SourceStopsRightAfterTheCompressedData) {
  // Before and after the stream: nothing, a gzip-like trailer, or more data
  // than the decoder reads ahead, which a memory source gives it in place.
  const std::vector<Byte> Stream = ReadFixture("mixed.fast.deflate");
  const std::vector<Byte> Expected = ReadFixture("mixed.bin");
  const Int64 Length = Int64(Stream.size());
  for (auto [Before, After] : {std::pair<size_t, size_t>{0, 8}, {0, 40000}, {5000, 40000}}) {
    SCOPED_TRACE(testing::Message() << Before << " before, " << After << " after");
    std::vector<Byte> Source(Before, 0xAA);
    Source.insert(Source.end(), Stream.begin(), Stream.end());
    for (size_t I = 0; I < After; ++I) Source.push_back(Byte(I * 7));
    auto Src = StreamOf(Source);
    Src->SetPosition(Int64(Before));
    TOwned<TMemoryStream> Dst(New<TMemoryStream>());
    TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
    Inflate(Src.get(), Dst.get(), Helper.get());
    EXPECT_TRUE(BytesOf(Dst.get()) == Expected);
    EXPECT_EQ(Src->Position(), Int64(Before) + Length);
    EXPECT_EQ(Helper->CompressedSize(), Length);
  }
}

TEST(Inflate, PartialSizeStopsQuietly) {
  const std::vector<Byte> Expected = ReadFixture("mixed.bin");
  for (const char* Kind : {"default", "stored"}) {
    SCOPED_TRACE(Kind);
    TRun R = RunInflate(ReadFixture(std::string("mixed.") + Kind + ".deflate"), 0,
                        [](TAbDeflateHelper* H) { H->SetPartialSize(512); });
    EXPECT_EQ(R.Result, 0);
    ASSERT_GE(R.Out.size(), 512u);
    EXPECT_LT(R.Out.size(), 512u + 258u);
    EXPECT_TRUE(std::equal(R.Out.begin(), R.Out.end(), Expected.begin()));
  }
}

TEST(Inflate, PartialSizeStopsExactlyWithinRunsOfShortLiteralCodes) {
  // Literals only, with 2- and 3-bit codes: two of them share a table entry,
  // and a partial size may fall between the two.
  TBitWriter W;
  DynamicHeader(W, 257, 1,
                {Repeat(18, 97 - 11, 7), 2, 2, 2, 3, Repeat(18, 127, 7), Repeat(17, 7, 3),
                 Repeat(17, 4, 3), 3, 0});
  const struct {
    Cardinal Code;
    int Len;
  } Codes[] = {{0, 2}, {1, 2}, {2, 2}, {6, 3}};
  std::vector<Byte> Expected;
  for (int I = 0; I < 70000; ++I) {
    const int K = (I * 7 + I / 5) % 4;
    Expected.push_back(Byte('a' + K));
    W.Code(Codes[K].Code, Codes[K].Len);
  }
  W.Code(7, 3);
  const std::vector<Byte> Source = W.Done();
  EXPECT_EQ(RunInflate(Source).Out, Expected);
  for (Integer Part : {1, 2, 3, 7, 8, 9, 10, 511, 512, 513, 65535}) {
    SCOPED_TRACE(Part);
    TRun R = RunInflate(Source, 0, [&](TAbDeflateHelper* H) { H->SetPartialSize(Part); });
    ASSERT_EQ(R.Out.size(), size_t(Part));
    EXPECT_TRUE(std::equal(R.Out.begin(), R.Out.end(), Expected.begin()));
  }
}

TEST(Inflate, RunsOfLiteralsThatMostlyTakeOneOrTwoCodeLengths) {
  // The decoder looks the next literal up for the usual lengths before it
  // knows the length: a literal of another length, a partial size or the
  // end of the data anywhere in such a run changes nothing.
  for (auto Make : {MostlyOneCodeLength, MostlyTwoCodeLengths}) {
    std::vector<Byte> Expected;
    const std::vector<Byte> Source = Make(Expected);
    TRun R = RunInflate(Source);
    EXPECT_TRUE(R.Out == Expected);
    EXPECT_EQ(R.Result, Crc(Expected));
    EXPECT_EQ(R.CompressedSize, Int64(Source.size()));
    for (Integer Part : {1, 2, 3, 4, 5, 6, 7, 13, 511, 512, 513, 65535, 65536}) {
      SCOPED_TRACE(Part);
      TRun P = RunInflate(Source, 0, [&](TAbDeflateHelper* H) { H->SetPartialSize(Part); });
      ASSERT_EQ(P.Out.size(), size_t(Part));
      EXPECT_TRUE(std::equal(P.Out.begin(), P.Out.end(), Expected.begin()));
    }
    for (size_t Cut : {size_t(300), Source.size() / 2, Source.size() - 40, Source.size() - 1}) {
      SCOPED_TRACE(Cut);
      EXPECT_THROW(RunInflate(std::vector<Byte>(Source.begin(), Source.begin() + Cut)),
                   EAbInflateError);
    }
  }
}

TEST(Inflate, OutputBeyondTheLimitIsCorruptDataAndNeverWritten) {
  // 1 + 12 * 65,538 bytes from 62 input bytes; the caller allows 100,000.
  TBitWriter W;
  W.Header(true, 1);
  W.Lit('x');
  for (int I = 0; I < 12; ++I) {
    W.Lit(285);
    W.Bits(0xFFFF, 16);
    W.Dist(0);
  }
  W.Lit(256);
  auto Src = StreamOf(W.Done());
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetOptions(Helper->Options() | dfc_UseDeflate64);
  Helper->SetOutputLimit(100000);
  try {
    Inflate(Src.get(), Dst.get(), Helper.get());
    ADD_FAILURE() << "no error";
  } catch (const EAbInflateError& E) {
    EXPECT_EQ(UTF8Encode(E.Message()),
              UTF8Encode(InflateMessage(
                  u"decoded data is larger than the expected size [TAbDfOutputWindow]")));
  }
  EXPECT_LE(Dst->Size(), 100000);
  // The exact size passes.
  Helper->SetOutputLimit(1 + 12 * 65538);
  Src->SetPosition(0);
  Dst->Clear();
  Inflate(Src.get(), Dst.get(), Helper.get());
  EXPECT_EQ(Dst->Size(), 1 + 12 * 65538);
}

TEST(Inflate, ProgressCountsTheSourceBytes) {
  std::vector<Integer> Steps;
  RunInflate(ReadFixture("mixed.huffman.deflate"), 0, [&](TAbDeflateHelper* H) {
    H->OnProgressStep = TAbProgressStep::Bind([&](Integer P) { Steps.push_back(P); });
    H->SetStreamSize(-1);
  });
  ASSERT_FALSE(Steps.empty());
  EXPECT_TRUE(std::is_sorted(Steps.begin(), Steps.end()));
  EXPECT_EQ(Steps.back(), 100);
}

TEST(Inflate, AbortFromProgressEndsQuietly) {
  TRun R = RunInflate(ReadFixture("mixed.huffman.deflate"), 0, [](TAbDeflateHelper* H) {
    H->OnProgressStep = TAbProgressStep::Bind([](Integer) { throw EAbAbortProgress(u"Process aborted by user"); });
    H->SetStreamSize(-1);
  });
  EXPECT_EQ(R.Result, 0);
}

namespace {
const char16_t Unused[] = u"code lengths leave part of the code space unused [InflateDynamicBlock]";

// "aaaa": 'a' (code 0), then length 3 (symbol 257, code 11) at distance 1
// (distance symbol 0, the first code of DistLengths), end of block (10).
void MatchBlock(TBitWriter& W, const std::vector<int>& DistLengths) {
  std::vector<int> Lengths = {Repeat(18, 'a' - 11, 7), 1, Repeat(18, 127, 7), Repeat(18, 9, 7), 2, 2};
  Lengths.insert(Lengths.end(), DistLengths.begin(), DistLengths.end());
  DynamicHeader(W, 258, int(DistLengths.size()), Lengths);
  W.Code(0, 1);
  W.Code(3, 2);
  W.Code(0, DistLengths[0]);
  W.Code(2, 2);
}
}  // namespace

// The one gap an encoder leaves: a code of a lone symbol, one bit long.
TEST(Inflate, ALoneSymbolsCodeTakesOneBit) {
  TBitWriter Empty;
  DynamicHeader(Empty, 257, 1, {Repeat(18, 127, 7), Repeat(18, 107, 7), 1, 0});
  Empty.Code(0, 1);  // end of block, the only literal/length code
  EXPECT_TRUE(RunInflate(Empty.Done()).Out.empty());
  TBitWriter Match;
  MatchBlock(Match, {1});
  EXPECT_EQ(RunInflate(Match.Done()).Out, std::vector<Byte>(4, 'a'));
}

TEST(Inflate, CorruptStreamsRaiseTheirCause) {
  struct TCase {
    const char* Name;
    std::function<void(TBitWriter&)> Write;
    String Cause;
  };
  const std::vector<TCase> Cases = {
      {"block type 3", [](TBitWriter& W) { W.Header(true, 3); },
       u"starting new block, but invalid block type [Inflate]"},
      {"stored length check",
       [](TBitWriter& W) {
         W.Header(true, 0);
         W.Align();
         W.Bits(5, 16);
         W.Bits(5, 16);
       },
       u"invalid stored block (length and NOT length do not match) [InflateStoredBlock]"},
      {"distance before the output",
       [](TBitWriter& W) {
         W.Header(true, 1);
         W.Lit('a');
         W.Lit(258);  // length 4
         W.Dist(1);   // distance 2, one byte exists
         W.Lit(256);
       },
       u"invalid distance: reaches before the start of the output [DecodeData]"},
      {"length symbol 286",
       [](TBitWriter& W) {
         W.Header(true, 1);
         W.Lit(286);
       },
       u"decoded an invalid length symbol: greater than 285 [DecodeData]"},
      {"no final block",
       [](TBitWriter& W) {
         W.Header(false, 1);
         W.Lit(256);
       },
       u"no more compressed data in stream [TAbDfInBitStream.ReadBits]"},
      {"missing end of block",
       [](TBitWriter& W) {
         W.Header(true, 1);
         W.Lit('a');
       },
       u"no more compressed data in stream [TAbDfInBitStream.DiscardBits]"},
      {"stored data cut short",
       [](TBitWriter& W) {
         W.Header(true, 0);
         W.Align();
         W.Bits(10, 16);
         W.Bits(~10u & 0xFFFF, 16);
         W.Bits(0x41, 8);
       },
       u"no more compressed data in stream [TAbDfInBitStream.ReadBuffer]"},
      {"HLIT above 286",
       [](TBitWriter& W) {
         W.Header(true, 2);
         W.Bits(30, 5);
         W.Bits(0, 5);
         W.Bits(0, 4);
       },
       u"count of literal codes in dynamic block is greater than 286 [InflateDynamicBlock]"},
      {"repeat with no previous length",
       [](TBitWriter& W) { DynamicHeader(W, 257, 1, {Repeat(16, 0, 2)}); },
       u"repeat of a code length before any length was read {ReadLitDistCodeLengths}"},
      {"repeat past the count",
       [](TBitWriter& W) {
         DynamicHeader(W, 257, 1, {Repeat(18, 127, 7), Repeat(18, 127, 7), Repeat(18, 127, 7)});
       },
       u"a repeated code length runs past the declared count {ReadLitDistCodeLengths}"},
      {"empty code-length code",
       [](TBitWriter& W) {
         W.Header(true, 2);
         W.Bits(0, 5);
         W.Bits(0, 5);
         W.Bits(0, 4);
         W.Bits(0, 12);
       },
       u"decoded a code length out of range {ReadLitDistCodeLengths}"},
      {"over-subscribed literal code",
       [](TBitWriter& W) {
         // Three 1-bit codes.
         DynamicHeader(W, 257, 1, {1, 1, 1, Repeat(18, 138 - 11, 7), Repeat(18, 117 - 11, 7), 1});
       },
       u"code lengths over-subscribe the code space [InflateDynamicBlock]"},
      {"distance code without codes",
       [](TBitWriter& W) {
         // 'a' and length symbol 257 get 1-bit codes, no distance code.
         DynamicHeader(W, 258, 1,
                       {Repeat(18, 'a' - 11, 7), 1, Repeat(18, 138 - 11, 7),
                        Repeat(18, 256 - 'a' - 1 - 138 - 11, 7), 0, 1, 0});
         W.Code(0, 1);
         W.Code(1, 1);
         W.Bits(0, 8);
       },
       u"decoded an invalid distance symbol: greater than 29 [DecodeData]"},
      // Codes that leave part of the code space unused fail before any data
      // is read, whether or not the data would reach the gap.
      {"incomplete code-length code",
       [](TBitWriter& W) {
         W.Header(true, 2);
         W.Bits(0, 5);
         W.Bits(0, 5);
         W.Bits(19 - 4, 4);
         for (int I = 0; I < 19; ++I) W.Bits(5, 3);  // 19 codes of 5 bits
       },
       Unused},
      {"incomplete literal code",
       [](TBitWriter& W) {
         DynamicHeader(W, 257, 1, {Repeat(18, 'a' - 11, 7), 1, Repeat(18, 127, 7), Repeat(18, 9, 7), 2, 0});
         W.Code(0, 1);  // 'a'
         W.Code(2, 2);  // end of block
       },
       Unused},
      {"incomplete distance code",
       [](TBitWriter& W) { MatchBlock(W, {1, 2}); },
       Unused},
      {"a lone distance code of two bits",
       [](TBitWriter& W) { MatchBlock(W, {2}); },
       Unused},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitWriter W;
    C.Write(W);
    ExpectCorrupt(W.Done(), C.Cause);
  }
}

TEST(Inflate, TruncatedStreamsFailWithoutReadingPastTheData) {
  const std::vector<Byte> Source = ReadFixture("mixed.default.deflate");
  for (size_t Cut : {size_t(1), size_t(2), size_t(100), Source.size() / 2, Source.size() - 1}) {
    SCOPED_TRACE(Cut);
    EXPECT_THROW(RunInflate(std::vector<Byte>(Source.begin(), Source.begin() + Cut)),
                 EAbInflateError);
  }
}

TEST(Inflate, PortableLoopDecodesExactlyAsTheProcessorSpecificOne) {
  // Where the processor has no faster loop both runs take the portable one.
  struct TPortable {
    TPortable() { AbInflateUseProcessorFeatures(false); }
    ~TPortable() { AbInflateUseProcessorFeatures(true); }
  };
  // Output, checksum, sizes and source position, or the error text.
  auto Outcome = [](const std::vector<Byte>& Source, Integer Options, Int64 Part) {
    try {
      TRun R = RunInflate(Source, Options, [&](TAbDeflateHelper* H) { H->SetPartialSize(Part); });
      return std::make_tuple(R.Out, R.Result, R.NormalSize, R.CompressedSize, R.SourcePos, String());
    } catch (const EAbInflateError& E) {
      return std::make_tuple(std::vector<Byte>(), LongInt(0), Int64(0), Int64(0), Int64(0), E.Message());
    }
  };
  const auto Sources = VariedSources();
  for (size_t I = 0; I < Sources.size(); ++I) {
    for (Int64 Part : {Int64(0), Int64(1), Int64(777), Int64(40000)}) {
      SCOPED_TRACE(testing::Message() << "source " << I << ", partial size " << Part);
      const auto Native = Outcome(Sources[I].first, Sources[I].second, Part);
      TPortable Portable;
      EXPECT_TRUE(Outcome(Sources[I].first, Sources[I].second, Part) == Native);
    }
  }
}

namespace {
// Output and state of one decode into a memory stream that holds Prefix
// bytes already and has Room bytes of capacity past them (-1: what writing
// the prefix left, too little to decode in place).
struct TInPlaceRun {
  std::vector<Byte> Out;
  LongInt Result = 0;
  Int64 NormalSize = 0, CompressedSize = 0, SourcePos = 0, DestPos = 0;
  String Error;
  bool operator==(const TInPlaceRun&) const = default;
};

TInPlaceRun InflateInto(const std::vector<Byte>& Source, Integer Options, Int64 Part, Int64 Limit,
                        Int64 Prefix, Int64 Room) {
  auto Src = StreamOf(Source);
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  for (Int64 I = 0; I < Prefix; ++I) Dst->WriteBuffer(&"prefix"[I % 6], 1);
  if (Room >= 0) Dst->SetCapacity(Prefix + Room);
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetOptions(Helper->Options() | Options);
  Helper->SetPartialSize(Part);
  Helper->SetOutputLimit(Limit);
  TInPlaceRun R;
  try {
    R.Result = Inflate(Src.get(), Dst.get(), Helper.get());
  } catch (const EAbInflateError& E) {
    R.Error = E.Message();
  }
  R.Out = BytesOf(Dst.get());
  R.NormalSize = Helper->NormalSize();
  R.CompressedSize = Helper->CompressedSize();
  R.SourcePos = Src->Position();
  R.DestPos = Dst->Position();
  return R;
}

// A literal, then a match two bytes back: before the first byte decoded.
std::vector<Byte> MatchBeforeTheOutput() {
  TBitWriter W;
  W.Header(true, 1);
  W.Lit('x');
  W.Lit(257);
  W.Dist(1);
  W.Lit(256);
  return W.Done();
}
}  // namespace

TEST(Inflate, DecodesInPlaceIntoAMemoryStreamExactlyAsThroughItsWindow) {
  struct TPortable {
    TPortable() { AbInflateUseProcessorFeatures(false); }
    ~TPortable() { AbInflateUseProcessorFeatures(true); }
  };
  auto Sources = VariedSources();
  Sources.push_back({ReadFixture("mixed.stored.deflate"), 0});
  Sources.push_back({MatchBeforeTheOutput(), 0});
  // Room for all of it; room that runs out early or late, so that the
  // window moves into its own buffer partway.
  const struct {
    Int64 Prefix, Room;
  } Dests[] = {{0, Int64(1) << 21}, {0, 170000}, {100, 480000}};
  for (size_t I = 0; I < Sources.size(); ++I) {
    for (Int64 Part : {Int64(0), Int64(777), Int64(40000)}) {
      for (Int64 Limit : {Int64(-1), Int64(300000)}) {
        const auto& [Source, Options] = Sources[I];
        const TInPlaceRun Ref[] = {InflateInto(Source, Options, Part, Limit, 0, -1),
                                   InflateInto(Source, Options, Part, Limit, 100, -1)};
        for (bool Portable : {false, true}) {
          for (const auto& D : Dests) {
            SCOPED_TRACE(testing::Message() << "source " << I << ", partial size " << Part << ", limit "
                                            << Limit << ", prefix " << D.Prefix << ", room " << D.Room
                                            << (Portable ? ", portable loop" : ""));
            std::optional<TPortable> Switch;
            if (Portable) Switch.emplace();
            EXPECT_TRUE(InflateInto(Source, Options, Part, Limit, D.Prefix, D.Room) == Ref[D.Prefix ? 1 : 0]);
          }
        }
      }
    }
  }
}

TEST(Inflate, InPlaceDecodingCountsOnlyWhatItWouldHaveWritten) {
  const std::vector<Byte> Expected = ReadFixture("mixed.bin");
  const std::vector<Byte> Source = ReadFixture("mixed.default.deflate");
  const Int64 Limit = 200000;
  auto Src = StreamOf(Source);
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  Dst->WriteBuffer("head", 4);
  Dst->SetCapacity(Int64(1) << 21);
  Byte* const Memory = static_cast<Byte*>(Dst->Memory());
  std::memset(Memory + 4, 0xEE, size_t(Dst->Capacity() - 4));
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  Helper->SetOutputLimit(Limit);
  EXPECT_THROW(Inflate(Src.get(), Dst.get(), Helper.get()), EAbInflateError);
  // The bytes decoded past the limit lie past the end, not counted; the
  // stream's own bytes before the decode are untouched.
  ASSERT_EQ(Dst->Size(), 4 + Limit);
  EXPECT_EQ(std::memcmp(Memory, "head", 4), 0);
  EXPECT_EQ(std::memcmp(Memory + 4, Expected.data(), size_t(Limit)), 0);
  EXPECT_EQ(std::memcmp(Memory + 4 + Limit, Expected.data() + Limit, 1000), 0);
  EXPECT_EQ(Dst->Capacity(), Int64(1) << 21);

  // History never reaches the bytes that were there before.
  TOwned<TMemoryStream> Dst2(New<TMemoryStream>());
  Dst2->WriteBuffer("ab", 2);
  Dst2->SetCapacity(Int64(1) << 20);
  auto Src2 = StreamOf(MatchBeforeTheOutput());
  try {
    Inflate(Src2.get(), Dst2.get(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EAbInflateError& E) {
    EXPECT_EQ(UTF8Encode(E.Message()),
              UTF8Encode(InflateMessage(u"invalid distance: reaches before the start of the output [DecodeData]")));
  }
  EXPECT_TRUE(BytesOf(Dst2.get()) == (std::vector<Byte>{'a', 'b', 'x'}));

  // Decoding over bytes the stream holds changes none past the output,
  // though a match's copy may run past its end.
  TBitWriter W;
  W.Header(true, 1);
  for (int I = 0; I < 16; ++I) W.Lit('a' + I);
  W.Lit(257);
  W.Dist(7);
  W.Bits(3, 2);  // 16 back
  W.Lit(256);
  auto Src3 = StreamOf(W.Done());
  TOwned<TMemoryStream> Dst3(New<TMemoryStream>());
  const std::vector<Byte> Old(300000, 0xAA);
  Dst3->WriteBuffer(Old.data(), Integer(Old.size()));
  Dst3->SetCapacity(Int64(Old.size()) + (Int64(1) << 20));
  Dst3->SetPosition(0);
  Inflate(Src3.get(), Dst3.get(), nullptr);
  EXPECT_EQ(Dst3->Position(), 19);
  std::vector<Byte> Want = Old;
  for (int I = 0; I < 19; ++I) Want[size_t(I)] = Byte('a' + I % 16);
  EXPECT_TRUE(BytesOf(Dst3.get()) == Want);
}

namespace {
// Code lengths for DynamicHeader, runs of zeros as repeats.
std::vector<int> LengthSymbols(const std::vector<int>& aLengths) {
  std::vector<int> Out;
  for (size_t I = 0; I < aLengths.size();) {
    size_t Run = 0;
    while (I + Run < aLengths.size() && aLengths[I + Run] == 0) ++Run;
    if (Run >= 11) {
      Run = std::min<size_t>(Run, 138);
      Out.push_back(Repeat(18, int(Run) - 11, 7));
    } else if (Run >= 3) {
      Out.push_back(Repeat(17, int(Run) - 3, 3));
    } else {
      Out.push_back(aLengths[I]);
      Run = 1;
    }
    I += Run;
  }
  return Out;
}
}  // namespace

TEST(Inflate, Deflate64MatchesOfTheLongestCodesWithAllTheirExtraBits) {
  // Length symbol 285 and distance symbol 31 with 15-bit codes: with their
  // 16 and 14 extra bits one match takes 60 bits, after 0 to 7 one-bit
  // literals so that it starts at every bit of a byte.
  std::vector<Byte> Expected(66000);
  for (size_t I = 0; I < Expected.size(); ++I) Expected[I] = Byte(I * 31 + I / 977);
  TBitWriter W;
  W.Stored(false, std::vector<Byte>(Expected.begin(), Expected.begin() + 33000));
  W.Stored(false, std::vector<Byte>(Expected.begin() + 33000, Expected.end()));
  std::vector<int> Lengths(286 + 32, 0);
  Lengths['a'] = 1, Lengths[256] = 2, Lengths[285] = 15;
  Lengths[286 + 0] = 1, Lengths[286 + 31] = 15;
  // Unused symbols of 3 to 15 bits (2 to 15 for distances) fill the codes.
  for (int L = 3; L <= 15; ++L) Lengths['b' + L - 3] = L;
  for (int L = 2; L <= 15; ++L) Lengths[286 + L - 1] = L;
  DynamicHeader(W, 286, 32, LengthSymbols(Lengths));
  // Canonical codes: 'a' 0, end of block 10, 285 and distance 31 the last
  // of 15 bits, all ones; distance 0 is 0.
  for (int I = 0; I < 400; ++I) {
    for (int K = 0; K < I % 8; ++K) W.Code(0, 1), Expected.push_back('a');
    const int Extra = (I * 7919) % 300, DistExtra = (I * 104729) % 16384;
    W.Code(0x7FFF, 15);
    W.Bits(Cardinal(Extra), 16);
    W.Code(0x7FFF, 15);
    W.Bits(Cardinal(DistExtra), 14);
    const size_t Back = size_t(49153 + DistExtra);
    for (int K = 0; K < 3 + Extra; ++K) {
      const Byte B = Expected[Expected.size() - Back];
      Expected.push_back(B);
    }
  }
  W.Code(2, 2);
  const std::vector<Byte> Source = W.Done();
  TRun R = RunInflate(Source, dfc_UseDeflate64);
  EXPECT_TRUE(R.Out == Expected);
  EXPECT_EQ(R.Result, Crc(Expected));
  EXPECT_EQ(R.CompressedSize, Int64(Source.size()));
}
