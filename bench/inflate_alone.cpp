// Inflate alone on the data of one file, deflated first by the library's own
// encoder (default settings): ROUNDS decodes from a memory stream into one,
// CRC-32 included, the output checked against the file.
//   inflate_alone FILE [ROUNDS]   ROUNDS defaults to 9
// The last line is "inflate MB/s: best X median Y" (MB of output a second).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "AbDfDec.h"
#include "AbDfEnc.h"
#include "Framework.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: inflate_alone FILE [ROUNDS]\n");
    return 2;
  }
  try {
    std::ifstream In(argv[1], std::ios::binary);
    if (!In) throw std::runtime_error(std::string("cannot open ") + argv[1]);
    const std::vector<Byte> Data{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    const int Rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    TOwned<TReadOnlyMemoryStream> Plain(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
    TOwned<TMemoryStream> Packed(New<TMemoryStream>());
    Deflate(Plain.get(), Packed.get(), nullptr);
    std::printf("data: %zu bytes, deflated: %lld bytes\n", Data.size(), (long long)Packed->Size());

    TOwned<TMemoryStream> Out(New<TMemoryStream>());
    std::vector<double> Seconds;
    for (int R = 0; R < Rounds; ++R) {
      Packed->SetPosition(0);
      // Each round decodes into an empty stream with room for the output,
      // its pages touched beforehand so that no round times their faults.
      Out->Clear();
      Out->SetCapacity(Int64(Data.size()));
      if (!Data.empty()) std::memset(Out->Memory(), 0, Data.size());
      const auto T0 = std::chrono::steady_clock::now();
      Inflate(Packed.get(), Out.get(), nullptr);
      Seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count());
    }
    if (Out->Size() != Int64(Data.size()) ||
        (!Data.empty() && std::memcmp(Out->Memory(), Data.data(), Data.size()) != 0))
      throw std::runtime_error("the output differs from the file");
    std::sort(Seconds.begin(), Seconds.end());
    const double MB = double(Data.size()) / 1e6;
    std::printf("inflate MB/s: best %.1f median %.1f\n", MB / Seconds.front(), MB / Seconds[Seconds.size() / 2]);
  } catch (const Exception& E) {
    std::fprintf(stderr, "inflate_alone: %s\n", UTF8Encode(E.Message()).c_str());
    return 1;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "inflate_alone: %s\n", E.what());
    return 1;
  }
  return 0;
}
