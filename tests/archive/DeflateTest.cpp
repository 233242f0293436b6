// The deflate encoder: round trips through our inflater in every block mode
// and preset, the exact output of the smallest cases, block boundaries of
// stored data, deflate64 matches, code lengths by package-merge, and (on the
// host) acceptance of the output by zlib.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "AbDfDec.h"
#include "AbDfEnc.h"
#include "AbDfEncStrm.h"
#include "AbDfInW.h"
#include "AbDfPkMg.h"
#include "AbExcept.h"
#include "AbSandbox.h"
#include "Framework.h"

namespace {

using TData = std::vector<Byte>;

TOwned<TMemoryStream> MemoryStreamOf(const TData& Data) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  // An empty vector may have a null data pointer, so nothing is written for it.
  if (!Data.empty()) S->WriteBuffer(Data.data(), Integer(Data.size()));
  // Writing leaves the position at the end; without the rewind the encoder or inflater would find
  // no input.
  S->SetPosition(0);
  return S;
}

TData BytesOfStream(TMemoryStream* S) {
  const Byte* P = static_cast<const Byte*>(S->Memory());
  return {P, P + S->Size()};
}

struct TDeflated {
  TData Out;
  LongInt Result = 0;
  Int64 NormalSize = 0, CompressedSize = 0;
};

TDeflated RunDeflate(const TData& Source, const std::function<void(TAbDeflateHelper*)>& Setup = nullptr) {
  auto Src = MemoryStreamOf(Source);
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  // Setup has to run before Deflate, which takes its settings from the helper. Without one the
  // helper keeps its defaults.
  if (Setup) Setup(Helper.get());
  TDeflated R;
  R.Result = Deflate(Src.get(), Dst.get(), Helper.get());
  R.Out = BytesOfStream(Dst.get());
  // The sizes are read back from the same helper after the run, since Deflate itself returns only
  // the checksum.
  R.NormalSize = Helper->NormalSize();
  R.CompressedSize = Helper->CompressedSize();
  return R;
}

TData InflateBack(const TData& Source, Integer Options, LongInt& Checksum) {
  auto Src = MemoryStreamOf(Source);
  TOwned<TMemoryStream> Dst(New<TMemoryStream>());
  TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
  // The options are added to the defaults, so a caller passes 0 for plain deflate or
  // dfc_UseDeflate64 for the wider format.
  Helper->SetOptions(Helper->Options() | Options);
  Checksum = Inflate(Src.get(), Dst.get(), Helper.get());
  // An inflater reads ahead of the bits it needs; this holds it to a final position just behind
  // the last byte of the deflate data.
  EXPECT_EQ(Src->Position(), Src->Size()) << "the stream ends where the inflater stops";
  return BytesOfStream(Dst.get());
}

LongInt Crc32Of(const TData& Data) { return LongInt(AbCRC32Of(Data.data(), Int64(Data.size()))); }

TData Text(size_t Size, unsigned Seed) {
  static const char* Words[] = {"deflate ", "window ", "archive ", "the ", "tar ", "\n", "gzip ", "chain "};
  // A fixed seed gives the same words on every run and platform, so the size limits in the tests
  // below stay reproducible.
  std::mt19937 Rng(Seed);
  TData D;
  while (D.size() < Size) {
    const char* W = Words[Rng() % 8];
    D.insert(D.end(), W, W + strlen(W));
  }
  // The last word may overshoot the requested size, so the surplus is cut off.
  D.resize(Size);
  return D;
}

TData Noise(size_t Size, unsigned Seed) {
  std::mt19937 Rng(Seed);
  TData D(Size);
  for (Byte& B : D) B = Byte(Rng());
  return D;
}

// Samples that reach every path: tiny, runs, text, noise, and a mix whose
// blocks end while matches are pending.
std::vector<std::pair<std::string, TData>> Samples() {
  TData Mixed = Text(70000, 1);
  const TData N = Noise(90000, 2);
  Mixed.insert(Mixed.end(), N.begin(), N.end());
  // The shift binds tighter than the xor: I = 8 gives 56 ^ 1 = 57. The bytes follow a pattern
  // without being a plain run.
  for (int I = 0; I < 60000; ++I) Mixed.push_back(Byte(I * 7 ^ I >> 3));
  const TData T = Text(40000, 3);
  Mixed.insert(Mixed.end(), T.begin(), T.end());
  // The samples of zero to two bytes lie below the shortest match of 3, so they can only be coded
  // as literals or stored.
  return {{"empty", {}},
          {"one", {'a'}},
          {"two", {'a', 'b'}},
          {"three", {'a', 'a', 'a'}},
          {"run", TData(300000, 0)},
          {"text", Text(200000, 4)},
          {"noise", Noise(150000, 5)},
          {"mixed", Mixed}};
}

// A destination that takes nothing.
class TFullStream : public TStream {
  NV_CLASS(TFullStream, TStream)
 public:
  Integer Read(void*, Integer) override { return 0; }
  // A count of 0 for a non-empty write is a short write, which the encoder has to turn into an
  // exception.
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64, TSeekOrigin) override { return 0; }
};

}  // namespace

TEST(Deflate, RoundTripsEveryModeAndPreset) {
  struct TMode {
    const char* Name;
    std::function<void(TAbDeflateHelper*)> Setup;
  };
  // Mode "n" passes through 's' because a new helper already stands at 'n', and setting the
  // current letter does nothing. The small window of 3000 is rounded up to 3072.
  const std::vector<TMode> Modes = {
      {"stored", [](TAbDeflateHelper* H) { H->SetOptions(dfc_CanUseStored); }},
      {"static", [](TAbDeflateHelper* H) { H->SetOptions(dfc_CanUseStatic | dfc_UseLazyMatch); }},
      {"dynamic", [](TAbDeflateHelper* H) { H->SetOptions(dfc_CanUseDynamic); }},
      {"best", nullptr},
      {"f", [](TAbDeflateHelper* H) { H->SetPKZipOption('f'); }},
      {"n", [](TAbDeflateHelper* H) { H->SetPKZipOption('s'), H->SetPKZipOption('n'); }},
      {"x", [](TAbDeflateHelper* H) { H->SetPKZipOption('x'); }},
      {"unlimited", [](TAbDeflateHelper* H) { H->SetChainLength(-1), H->SetAmpleLength(-1); }},
      {"small window", [](TAbDeflateHelper* H) { H->SetWindowSize(3000); }},
  };
  for (const auto& [Name, Data] : Samples())
    for (const TMode& Mode : Modes) {
      SCOPED_TRACE(Name + std::string(" / ") + Mode.Name);
      const TDeflated D = RunDeflate(Data, Mode.Setup);
      // Without dfc_UseAdler32 the result is the CRC-32 of the source, checked here against a
      // separate computation and below against the inflater's own.
      EXPECT_EQ(D.Result, Crc32Of(Data));
      EXPECT_EQ(D.NormalSize, Int64(Data.size()));
      EXPECT_EQ(D.CompressedSize, Int64(D.Out.size()));
      LongInt Check;
      EXPECT_EQ(InflateBack(D.Out, 0, Check), Data);
      EXPECT_EQ(Check, D.Result);
    }
}

TEST(Deflate, CompressesLikeAGoodEncoder) {
  // Text shrinks to well under a third, and noise grows by no more than the
  // stored blocks' headers.
  const TData T = Text(200000, 6), N = Noise(200000, 7);
  EXPECT_LT(RunDeflate(T).Out.size(), T.size() / 3);
  // Each stored block costs 5 bytes of header. For 200000 bytes the allowance is 200000 / 32768 +
  // 1 = 7 blocks, or 35 bytes.
  EXPECT_LE(RunDeflate(N).Out.size(), N.size() + 5 * (N.size() / 32768 + 1));
  const size_t Normal = RunDeflate(T).Out.size();
  EXPECT_LE(RunDeflate(T, [](TAbDeflateHelper* H) { H->SetPKZipOption('x'); }).Out.size(), Normal);
}

TEST(Deflate, SmallestOutputsAreExact) {
  // An empty source: one final static block holding only the end code; in
  // the stored-only mode one empty final stored block.
  EXPECT_EQ(RunDeflate({}).Out, (TData{0x03, 0x00}));
  EXPECT_EQ(RunDeflate({}, [](TAbDeflateHelper* H) { H->SetOptions(dfc_CanUseStored); }).Out,
            (TData{0x01, 0x00, 0x00, 0xFF, 0xFF}));
  // Adler-32 instead of CRC-32.
  const TData Abc{'a', 'b', 'c'};
  EXPECT_EQ(RunDeflate(Abc, [](TAbDeflateHelper* H) { H->SetOptions(15 | dfc_UseAdler32); }).Result,
            LongInt(0x024D0127));
}

TEST(Deflate, IncompressibleDataBecomesStoredBlocksWithOneFinal) {
  for (Integer Options : {dfc_CanUseStored, 15}) {
    SCOPED_TRACE(Options);
    const TData N = Noise(200000, 8);
    const TData Out = RunDeflate(N, [&](TAbDeflateHelper* H) { H->SetOptions(Options); }).Out;
    // Every block is stored and so starts on a byte: walk them.
    size_t Pos = 0, Total = 0, Finals = 0;
    while (Pos < Out.size()) {
      // The final flag, a block type of 00 and zero padding leave only 0 or 1 in this byte. ASSERT
      // ends the walk before a length is taken from something that is no stored header.
      ASSERT_LE(Out[Pos], 1) << "a stored block header";
      Finals += Out[Pos];
      const size_t Len = Out[Pos + 1] | Out[Pos + 2] << 8;
      // The length is little-endian and followed by its one's complement.
      EXPECT_EQ(Len ^ 0xFFFF, size_t(Out[Pos + 3] | Out[Pos + 4] << 8));
      EXPECT_LE(Len, 65535u);
      Pos += 5 + Len;
      Total += Len;
      // Pos already points behind the block, so this steps back to its header byte.
      if (Out[Pos - 5 - Len] == 1) {
        EXPECT_EQ(Pos, Out.size()) << "only the last block is final";
      }
    }
    EXPECT_EQ(Finals, 1u);
    EXPECT_EQ(Total, N.size());
  }
}

TEST(Deflate, Deflate64CodesAWholeWindowRunAsOneMatch) {
  // The first 'z' must be a literal; the other 65536 can then be a single match at distance 1, the
  // longest deflate64 can code.
  const TData Run(65537, 'z');
  const TDeflated D = RunDeflate(Run, [](TAbDeflateHelper* H) {
    H->SetOptions(dfc_CanUseStatic | dfc_UseDeflate64);
    H->SetWindowSize(65536);
  });
  // Static: header 3, literal 8, symbol 285 (8) with 16 extra bits, distance
  // 1 (5), end code 7: 47 bits.
  EXPECT_EQ(D.Out.size(), 6u);
  LongInt Check;
  EXPECT_EQ(InflateBack(D.Out, dfc_UseDeflate64, Check), Run);
  // Long matches far back, beyond a 32 KiB window.
  TData Far = Noise(40000, 9);
  const TData Copy = Far;
  // Filling up to 60000 puts the second copy of the noise at distance 60000, past 32768 but inside
  // the 65536 window. Output below 41000 bytes shows that the 40000 repeated bytes became matches.
  Far.resize(60000, 'q');
  Far.insert(Far.end(), Copy.begin(), Copy.end());
  const TDeflated F = RunDeflate(Far, [](TAbDeflateHelper* H) {
    H->SetOptions(15 | dfc_UseDeflate64);
    H->SetWindowSize(65536);
  });
  EXPECT_LT(F.Out.size(), 41000u);
  EXPECT_EQ(InflateBack(F.Out, dfc_UseDeflate64, Check), Far);
}

TEST(Deflate, MatchFinderFollowsDeepChainsAcrossSlides) {
  // Each 25,000-byte segment starts with the same 103-byte target and then
  // holds 60 decoys sharing its first three bytes: the target's previous
  // copy lies 61 links down its chain, and the buffer slides several times
  // on the way.
  constexpr size_t Segment = 25000, Target = 103;
  std::mt19937 Rng(12);
  TData Data;
  const TData Head = Noise(Target, 13);
  for (int S = 0; S < 6; ++S) {
    Data.insert(Data.end(), Head.begin(), Head.end());
    // A decoy takes 3 + 330 = 333 bytes, so the 19897 bytes left after the target need 60 of them.
    // Random bytes then fill the segment.
    while (Data.size() < S * Segment + 20000) {
      Data.insert(Data.end(), Head.begin(), Head.begin() + 3);
      for (int I = 0; I < 330; ++I) Data.push_back(Byte(Rng() | 1));  // no accidental prefix
    }
    while (Data.size() < (S + 1) * Segment) Data.push_back(Byte(Rng()));
  }
  auto Src = MemoryStreamOf(Data);
  TOwned<TAbDfInputWindow> Window(New<TAbDfInputWindow>(Src.get(), 0, 32768, 4096, false, true, nullptr));
  TAbDfMatch Match, None;
  int Found = 0;
  // The loop ends when fewer than three bytes remain, too few for a key to look up.
  while (Window->GetNextKeyLength() == 3) {
    const Int64 Pos = Window->Position();
    Window->FindLongestMatch(258, Match, None);
    // Position 0 is left out because its target has no earlier copy; the other five of the six
    // segment starts must each find one.
    if (Pos > 0 && Pos % Int64(Segment) == 0) {
      SCOPED_TRACE(Pos);
      // The nearest copy is one segment back, within 32768 bytes, while the one before it at 50000
      // is out of reach.
      EXPECT_EQ(Match.maDist, Integer(Segment));
      // The copies also agree in the first three bytes of the decoy that follows, so the match may
      // exceed 103.
      EXPECT_GE(Match.maLen, Integer(Target));
      ++Found;
    }
    Window->AdvanceByOne();
  }
  EXPECT_EQ(Found, 5);
}

TEST(Deflate, ProgressAndFailures) {
  for (Integer Options : {dfc_CanUseStored, 15}) {
    SCOPED_TRACE(Options);
    std::vector<Integer> Seen;
    struct TSink {
      std::vector<Integer>* Seen;
      void Step(Integer P) { Seen->push_back(P); }
    } Sink{&Seen};
    const TData T = Text(300000, 10);
    RunDeflate(T, [&](TAbDeflateHelper* H) {
      H->SetOptions(Options);
      H->SetStreamSize(-1);
      // The callback holds a pointer to Sink, which therefore has to live until RunDeflate
      // returns.
      H->OnProgressStep = TAbProgressStep(&Sink, &TSink::Step);
    });
    ASSERT_FALSE(Seen.empty());
    // Repeated percentages are allowed, but none may fall back.
    EXPECT_TRUE(std::is_sorted(Seen.begin(), Seen.end()));
    EXPECT_GE(Seen.back(), 98);
    EXPECT_LE(Seen.back(), 100);
  }
  auto Src = MemoryStreamOf(Text(100000, 11));
  TOwned<TFullStream> Dst(New<TFullStream>());
  try {
    // A null helper is accepted here, so the failure comes from the destination alone.
    Deflate(Src.get(), Dst.get(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EAbDeflateError& E) {
    EXPECT_EQ(UTF8Encode(E.Message()),
              "Zozazeze deflate error. (Internal cause: could not write to the output stream "
              "[TAbDfInBitStream.obsEmptyBuffer])");
  }
}

TEST(Deflate, PackageMergeGivesOptimalLimitedLengths) {
  struct TCase {
    Integer MaxLen;
    std::vector<Integer> Weights, Expected;
  };
  const std::vector<TCase> Cases = {
      {15, {4, 2, 1, 1}, {1, 2, 3, 3}},
      {15, {0, 0, 0}, {1, 0, 0}},        // nothing used: symbol 0 gets a code
      {15, {0, 9, 0}, {0, 1, 0}},        // one symbol
      {15, {5, 0, 5}, {1, 0, 1}},
      // Fibonacci weights want lengths up to 7; a limit of 4 flattens them.
      {4, {1, 1, 2, 3, 5, 8, 13, 21}, {4, 4, 4, 4, 3, 3, 2, 2}},
  };
  for (const TCase& C : Cases) {
    // Two extra slots in front, preset to -1, reveal a write before the start index of 2.
    std::vector<Integer> Lengths(C.Weights.size() + 2, -1);
    GenerateCodeLengths(C.MaxLen, C.Weights.data(), Integer(C.Weights.size()), Lengths.data(), 2, nullptr);
    EXPECT_EQ(std::vector<Integer>(Lengths.begin() + 2, Lengths.end()), C.Expected);
    EXPECT_EQ(Lengths[0], -1) << "nothing before the start index";
  }
  // Any weights: a complete code within the limit.
  std::mt19937 Rng(12);
  for (int Round = 0; Round < 50; ++Round) {
    std::vector<Integer> W(286);
    for (Integer& X : W) X = Rng() % 3 == 0 ? 0 : Integer(1 + (Rng() % 100000) * (Rng() % 100000) / 100000);
    Integer L[286];
    GenerateCodeLengths(15, W.data(), 286, L, 0, nullptr);
    // A code of length L takes 2^-L of the code space, and a complete code adds up to 1: lengths
    // 1, 2, 3, 3 give 0.5 + 0.25 + 0.125 + 0.125. Such powers of two add exactly in a double.
    double Kraft = 0;
    int Used = 0;
    for (int I = 0; I < 286; ++I) {
      EXPECT_EQ(L[I] == 0, W[I] == 0);
      EXPECT_LE(L[I], 15);
      if (L[I]) Kraft += std::ldexp(1.0, -L[I]), ++Used;
    }
    // A single used symbol still gets a one-bit code, which fills only half of the space, so the
    // sum is checked from two symbols up.
    if (Used > 1) {
      EXPECT_DOUBLE_EQ(Kraft, 1.0);
    }
  }
}

TEST(Deflate, CodeLengthsAreRunLengthCoded) {
  // 140 zeros: 18 (138) and two zeros; eight 5s: 5, 16 (6) and 5; then 3, 3.
  std::vector<Integer> Lens(140, 0);
  Lens.insert(Lens.end(), 8, 5);
  // Two 3s are too few for symbol 16, which repeats at least three times, so both are written out.
  // The four zeros become one symbol 17.
  Lens.insert(Lens.end(), {3, 3, 0, 0, 0, 0});
  TOwned<TAbDfCodeLenStream> S(New<TAbDfCodeLenStream>(nullptr));
  S->Build(Lens.data(), Integer(Lens.size()));
  std::vector<Integer> Buckets(S->Buckets(), S->Buckets() + 19);
  std::vector<Integer> Expected(19, 0);
  // These nine symbols stand for all 154 lengths. The two in bucket 0 are what 138 leaves of the
  // 140 zeros.
  Expected[0] = 2, Expected[5] = 2, Expected[16] = 1, Expected[18] = 1, Expected[3] = 2, Expected[17] = 1;
  EXPECT_EQ(Buckets, Expected);
}

#ifndef _WIN32
// zlib (through the host's python) inflates what we deflate.
TEST(Deflate, ZlibAcceptsTheOutput) {
  abtest::TSandbox Box;
  int Count = 0;
  auto Write = [&](const String& Name, const TData& D) {
    // The temporary stream is closed at the end of the statement, so each file is complete before
    // python opens it.
    std::ofstream(abtest::Native(Box.Path(Name)), std::ios::binary)
        .write(reinterpret_cast<const char*>(D.data()), std::streamsize(D.size()));
  };
  for (const auto& [Name, Data] : Samples()) {
    Write(IntToStr(Count) + u".bin", Data);
    // Count rises only here, after the source was written, so both files of a pair share one
    // number.
    Write(IntToStr(Count++) + u".deflate", RunDeflate(Data).Out);
  }
  // The window bits of -15 select raw deflate without a zlib header. The script also requires the
  // final block to be reached with no bytes left over; a failed assert gives a non-zero exit
  // status.
  const std::string Cmd = "cd '" + abtest::Native(Box.Root).string() +
                          "' && python3 -c \"import zlib,sys\n"
                          "for i in range(" + std::to_string(Count) + "):\n"
                          "  d=zlib.decompressobj(-15); o=d.decompress(open(f'{i}.deflate','rb').read())\n"
                          "  assert d.eof and not d.unused_data and o==open(f'{i}.bin','rb').read(), i\"";
  EXPECT_EQ(std::system(Cmd.c_str()), 0);
}
#endif
