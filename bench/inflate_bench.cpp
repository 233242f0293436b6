// Inflate against zlib's inflate and libdeflate's whole-buffer decompressor
// on the same raw deflate data (zlib level 6), in one run.
//   inflate_bench [FILE]   FILE (bench/inflate_corpus makes one), or a
//                          built-in 64 MiB mixed corpus
// The last line is "inflate MB/s: X zlib MB/s: Y libdeflate MB/s: Z ratio:
// X/Y vs-libdeflate: X/Z". Inflate also computes the CRC-32 of its output,
// and so does the libdeflate run; zlib's raw inflate does not.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "AbDfDec.h"
#include "Framework.h"

namespace {

using TBytesVec = std::vector<unsigned char>;

// A third each of text, structured binary records and already-compressed data.
TBytesVec BuiltInCorpus() {
  constexpr size_t Size = size_t(64) << 20;
  // The fixed seed makes each run draw the same numbers, so runs of the same build work on the
  // same corpus.
  std::mt19937 Rng(20240611);
  TBytesVec Data;
  Data.reserve(Size);

  std::vector<std::string> Words;
  const char* Syllables[] = {"ar", "chi", "ve", "in", "fla", "te", "win", "dow", "set", "up",
                             "zip", "da", "ta", "on", "the", "of", "ex", "tract", "pro", "gress"};
  for (int I = 0; I < 3000; ++I) {
    std::string W;
    for (int K = 1 + int(Rng() % 3); K > 0; --K) W += Syllables[Rng() % 20];
    Words.push_back(W);
  }
  std::vector<double> Weights;
  for (int I = 1; I <= 3000; ++I) Weights.push_back(1.0 / I);
  std::discrete_distribution<int> Pick(Weights.begin(), Weights.end());
  // Appends whole words until To reaches Until bytes, so it may overshoot by part of a word and
  // its separator. Column counts the separator too, and the line breaks after the word that takes
  // it past 72.
  auto AddText = [&](TBytesVec& To, size_t Until) {
    int Column = 0;
    while (To.size() < Until) {
      const std::string& W = Words[size_t(Pick(Rng))];
      To.insert(To.end(), W.begin(), W.end());
      Column += int(W.size()) + 1;
      To.push_back(Column > 72 ? '\n' : ' ');
      if (Column > 72) Column = 0;
    }
  };
  // Until is a total size of Data, not an amount to add. Id climbs by 1 to 4 a record and Value
  // drifts by -1% to +0.99%, so neighbouring records share many bytes without being equal. The
  // unset bytes stay zero.
  auto AddRecords = [&](size_t Until) {
    uint32_t Id = 0;
    double Value = 1.0;
    while (Data.size() < Until) {
      unsigned char Rec[32] = {};
      Id += 1 + Rng() % 4;
      Value *= 1.0 + double(int(Rng() % 200) - 100) / 10000.0;
      std::memcpy(Rec, &Id, 4);
      std::memcpy(Rec + 8, &Value, 8);
      Rec[16] = (unsigned char)(Rng() % 8);
      Rec[20] = (unsigned char)(Id & 0x3F);
      Data.insert(Data.end(), Rec, Rec + 32);
    }
  };
  // Packs fresh 256 KiB pieces of text and appends the result, which deflate can hardly shrink
  // again.
  auto AddCompressed = [&](size_t Until) {
    while (Data.size() < Until) {
      TBytesVec Chunk;
      AddText(Chunk, 256 * 1024);
      uLongf Len = compressBound(uLong(Chunk.size()));
      TBytesVec Packed(Len);
      compress2(Packed.data(), &Len, Chunk.data(), uLong(Chunk.size()), 9);
      // Cuts the last piece so that Data ends exactly at Until, which also absorbs any overshoot
      // of the text and records before it.
      Len = uLongf(std::min<size_t>(Len, Until - Data.size()));
      Data.insert(Data.end(), Packed.begin(), Packed.begin() + long(Len));
    }
  };
  // Eight rounds of three slices, each slice 1/24 of Size (about 2.67 MiB). Round 1 ends its
  // slices at 1/24, 2/24 and 3/24, round 8 at 22/24, 23/24 and 24/24, so the kinds of data
  // alternate through the whole corpus.
  for (int Round = 1; Round <= 8; ++Round) {
    AddText(Data, Size * (3 * Round - 2) / 24);
    AddRecords(Size * (3 * Round - 1) / 24);
    AddCompressed(Size * (3 * Round) / 24);
  }
  Data.resize(Size);
  return Data;
}

// Window bits of -15 give raw deflate with no zlib header or trailer, the form all three decoders
// are given.
TBytesVec Deflate(const TBytesVec& Data) {
  z_stream Z{};
  if (deflateInit2(&Z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound is asked after the set-up because it depends on the stream's settings. With that
  // much room a single Z_FINISH call can complete the stream.
  TBytesVec Out(deflateBound(&Z, uLong(Data.size())));
  Z.next_in = const_cast<unsigned char*>(Data.data());
  Z.avail_in = uInt(Data.size());
  Z.next_out = Out.data();
  Z.avail_out = uInt(Out.size());
  if (deflate(&Z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  Out.resize(Z.total_out);
  deflateEnd(&Z);
  return Out;
}

template <class F>
double Seconds(F&& Fn) {
  auto T0 = std::chrono::steady_clock::now();
  Fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    TBytesVec Data;
    if (argc > 1) {
      std::ifstream In(argv[1], std::ios::binary);
      if (!In) throw std::runtime_error(std::string("cannot open ") + argv[1]);
      Data.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    } else {
      Data = BuiltInCorpus();
    }
    const TBytesVec Packed = Deflate(Data);
    std::printf("data: %zu bytes, deflated: %zu bytes\n", Data.size(), Packed.size());
    // The decoders take turns, so that load from other processes falls on
    // all three alike; each keeps its best time.
    constexpr int Rounds = 9;

    TOwned<TReadOnlyMemoryStream> Source(New<TReadOnlyMemoryStream>(Packed.data(), Int64(Packed.size())));
    TOwned<TMemoryStream> Dest(New<TMemoryStream>());
    // Each round decodes into an empty stream with room for the output, its
    // pages touched beforehand (untimed) as the other decoders' buffers are.
    auto PrepareOurs = [&] {
      Dest->Clear();
      Dest->SetCapacity(Int64(Data.size()));
      // Needs the capacity set first: it writes Data.size() bytes while the stream's size is still
      // zero.
      if (!Data.empty()) std::memset(Dest->Memory(), 0, Data.size());
    };
    auto RunOurs = [&] {
      Source->SetPosition(0);
      Inflate(Source.get(), Dest.get(), nullptr);
    };

    TBytesVec Out(Data.size());
    auto RunZlib = [&] {
      z_stream Z{};
      // Must match the raw format Deflate wrote. Setting up and freeing the state falls inside
      // zlib's timed run, while libdeflate's decompressor is allocated once, before the clock.
      inflateInit2(&Z, -15);
      Z.next_in = const_cast<unsigned char*>(Packed.data());
      Z.avail_in = uInt(Packed.size());
      Z.next_out = Out.data();
      Z.avail_out = uInt(Out.size());
      if (inflate(&Z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib inflate");
      inflateEnd(&Z);
    };

    TBytesVec Out2(Data.size());
    libdeflate_decompressor* D = libdeflate_alloc_decompressor();
    if (!D) throw std::runtime_error("libdeflate_alloc_decompressor");
    uint32_t Crc = 0;
    auto RunLibdeflate = [&] {
      size_t Got = 0;
      // Given a place for the count, libdeflate reports success even for output shorter than the
      // buffer, so Got has to be compared as well.
      if (libdeflate_deflate_decompress(D, Packed.data(), Packed.size(), Out2.data(), Out2.size(), &Got) !=
              LIBDEFLATE_SUCCESS ||
          Got != Data.size())
        throw std::runtime_error("libdeflate decompress");
      // Inside the timed run, to match the CRC that Inflate computes.
      Crc = libdeflate_crc32(0, Out2.data(), Got);
    };

    double Ours = 1e30, Theirs = 1e30, Fastest = 1e30;
    for (int Round = 0; Round < Rounds; ++Round) {
      PrepareOurs();
      Ours = std::min(Ours, Seconds(RunOurs));
      Theirs = std::min(Theirs, Seconds(RunZlib));
      Fastest = std::min(Fastest, Seconds(RunLibdeflate));
    }
    libdeflate_free_decompressor(D);
    // The checks are untimed and see what the last round left in each buffer. The size is compared
    // first, so memcmp reads only bytes that were decoded.
    if (Dest->Size() != Int64(Data.size()) || std::memcmp(Dest->Memory(), Data.data(), Data.size()))
      throw std::runtime_error("Inflate output differs");
    if (Out != Data) throw std::runtime_error("zlib output differs");
    if (Out2 != Data || Crc != uint32_t(crc32(0, Data.data(), uInt(Data.size()))))
      throw std::runtime_error("libdeflate output differs");

    const double Mb = double(Data.size()) / 1e6;
    // Speed ratios come from the times turned over: with Ours 0.2 s and Theirs 0.3 s, ratio is
    // 1.50, and above 1 means Inflate was faster.
    std::printf("inflate MB/s: %.1f zlib MB/s: %.1f libdeflate MB/s: %.1f ratio: %.2f vs-libdeflate: %.2f\n",
                Mb / Ours, Mb / Theirs, Mb / Fastest, Theirs / Ours, Fastest / Ours);
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "inflate_bench: %s\n", E.what());
    return 1;
  }
}
