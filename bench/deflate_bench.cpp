// Deflate against zlib's deflate on the same data.
//   deflate_bench [FILE]   FILE, or a built-in 24 MiB corpus of text,
//                          structured records and noise
// One line per preset, against the zlib level whose search effort is
// nearest ('s' chain 4 ~ level 1, 'f' chain 32 ~ level 3, 'n' ~ level 6,
// 'x' chain 4096 ~ level 9): our time and size against zlib's, and their
// ratios. A last line gives level 6's comparison at explicit settings that
// search as hard as zlib does there. Deflate also computes the CRC-32 of its
// input; zlib's raw deflate does not. Both write into a fresh buffer.
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "AbDfEnc.h"
#include "Framework.h"

namespace {

using TBytesVec = std::vector<unsigned char>;

TBytesVec BuiltInCorpus() {
  constexpr size_t Part = size_t(8) << 20;
  std::mt19937 Rng(20240611);
  TBytesVec Data;
  const char* Syllables[] = {"ar", "chi", "ve", "in", "fla", "te", "win", "dow", "set", "up",
                             "zip", "da", "ta", "on", "the", "of", "ex", "tract", "pro", "gress"};
  std::vector<std::string> Words;
  for (int I = 0; I < 3000; ++I) {
    std::string W;
    for (int K = 1 + int(Rng() % 3); K > 0; --K) W += Syllables[Rng() % 20];
    Words.push_back(W);
  }
  std::vector<double> Weights;
  for (int I = 1; I <= 3000; ++I) Weights.push_back(1.0 / I);
  std::discrete_distribution<int> Pick(Weights.begin(), Weights.end());
  while (Data.size() < Part) {
    const std::string& W = Words[size_t(Pick(Rng))];
    Data.insert(Data.end(), W.begin(), W.end());
    Data.push_back(Rng() % 12 == 0 ? '\n' : ' ');
  }
  uint32_t Id = 0;
  double Value = 1.0;
  while (Data.size() < 2 * Part) {
    unsigned char Rec[32] = {};
    Id += 1 + Rng() % 4;
    Value *= 1.0 + double(int(Rng() % 200) - 100) / 10000.0;
    std::memcpy(Rec, &Id, 4);
    std::memcpy(Rec + 8, &Value, 8);
    Rec[16] = static_cast<unsigned char>(Rng() % 7);
    Data.insert(Data.end(), Rec, Rec + 32);
  }
  while (Data.size() < 3 * Part) Data.push_back(static_cast<unsigned char>(Rng()));
  return Data;
}

template <class F>
double Seconds(F&& Run, int Repeat) {
  double Best = 1e30;
  for (int I = 0; I < Repeat; ++I) {
    const auto T0 = std::chrono::steady_clock::now();
    Run();
    Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count());
  }
  return Best;
}

size_t ZlibDeflate(const TBytesVec& In, TBytesVec& Out, int Level) {
  z_stream Z{};
  if (deflateInit2(&Z, Level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  Out.resize(deflateBound(&Z, uLong(In.size())));
  Z.next_in = const_cast<unsigned char*>(In.data());
  Z.avail_in = uInt(In.size());
  Z.next_out = Out.data();
  Z.avail_out = uInt(Out.size());
  if (deflate(&Z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib deflate");
  const size_t Size = Z.total_out;
  deflateEnd(&Z);
  return Size;
}

}  // namespace

int main(int argc, char** argv) {
  TBytesVec Data;
  if (argc > 1) {
    std::ifstream In(argv[1], std::ios::binary);
    Data.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  } else {
    Data = BuiltInCorpus();
  }
  std::printf("corpus: %zu bytes\n", Data.size());
  struct TRun {
    int Level;
    AnsiChar Preset;
    Integer Ample, Chain, Lazy;  // 0: the preset's own
  };
  const TRun Runs[] = {{1, 's', 0, 0, 0}, {3, 'f', 0, 0, 0}, {6, 'n', 0, 0, 0}, {9, 'x', 0, 0, 0},
                       {6, 'n', 128, 160, 16}};
  for (const TRun& R : Runs) {
    size_t ZSize = 0;
    const double ZTime = Seconds(
        [&] {
          TBytesVec ZOut;
          ZSize = ZlibDeflate(Data, ZOut, R.Level);
        },
        3);
    Int64 OurSize = 0;
    const double OurTime = Seconds(
        [&] {
          TOwned<TReadOnlyMemoryStream> Src(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
          TOwned<TMemoryStream> Dst(New<TMemoryStream>());
          Dst->SetCapacity(Int64(Data.size()) + (Int64(Data.size()) >> 4) + 1024);
          TOwned<TAbDeflateHelper> Helper(New<TAbDeflateHelper>());
          Helper->SetPKZipOption(R.Preset);
          if (R.Chain > 0) {
            Helper->SetAmpleLength(R.Ample);
            Helper->SetChainLength(R.Chain);
            Helper->SetMaxLazyLength(R.Lazy);
          }
          Deflate(Src.get(), Dst.get(), Helper.get());
          OurSize = Dst->Size();
        },
        3);
    char Setting[64];
    if (R.Chain > 0)
      std::snprintf(Setting, sizeof Setting, "ample %d chain %d lazy %d", R.Ample, R.Chain, R.Lazy);
    else
      std::snprintf(Setting, sizeof Setting, "'%c'", R.Preset);
    std::printf("level %d (%s): deflate %.3f s %lld B  zlib %.3f s %zu B  time ratio %.2f  size ratio %.4f\n",
                R.Level, Setting, OurTime, static_cast<long long>(OurSize), ZTime, ZSize, OurTime / ZTime,
                double(OurSize) / double(ZSize));
  }
  return 0;
}
