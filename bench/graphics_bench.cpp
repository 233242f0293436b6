// The graphics core's pixel work on a 1920 x 1080 32-bit picture: alpha
// blending (premultiplied source-over, with and without a constant alpha)
// and Lanczos-3 resampling (shrinking, growing, the same size).
//   graphics_bench [ROUNDS]   ROUNDS per measurement, 5 by default
// Each line is "<what>: <ms> ms, <Mpixel/s> Mpixel/s" (best round).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "cxGraphics.h"

namespace {

constexpr Integer Width = 1920, Height = 1080;

// Soft shapes over noise, with premultiplied alpha.
TRGBColors Picture(unsigned Seed) {
  std::mt19937 Rng(Seed);
  TRGBColors P(size_t(Width) * Height);
  for (Integer Y = 0; Y < Height; ++Y)
    for (Integer X = 0; X < Width; ++X) {
      const Byte A = Byte((X * 255 / Width + (Rng() & 15)) & 0xFF);
      auto Channel = [&](int K) { return Byte(((X * K + Y) & 0xFF) * A / 255); };
      P[size_t(Y) * Width + X] = TRGBQuad{Channel(1), Channel(3), Channel(7), A};
    }
  return P;
}

template <class F>
double BestMs(int ARounds, F&& AWork) {
  double Best = 1e30;
  for (int I = 0; I < ARounds; ++I) {
    const auto Start = std::chrono::steady_clock::now();
    AWork();
    const std::chrono::duration<double, std::milli> Ms = std::chrono::steady_clock::now() - Start;
    Best = std::min(Best, Ms.count());
  }
  return Best;
}

void Report(const char* AWhat, double AMs, double APixels) {
  std::printf("%s: %.1f ms, %.0f Mpixel/s\n", AWhat, AMs, APixels / AMs / 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const TRGBColors Source = Picture(1), Backdrop = Picture(2);
  const double Pixels = double(Width) * Height;

  TRGBColors Dest;
  Report("blend 1920x1080, alpha 255", BestMs(Rounds, [&] {
           Dest = Backdrop;
           cxBlendPixels(Source.data(), Dest.data(), Dest.size(), 255);
         }),
         Pixels);
  Report("blend 1920x1080, alpha 200", BestMs(Rounds, [&] {
           Dest = Backdrop;
           cxBlendPixels(Source.data(), Dest.data(), Dest.size(), 200);
         }),
         Pixels);

  struct {
    const char* What;
    Integer W, H;
  } Sizes[] = {{"lanczos 1920x1080 -> 960x540", 960, 540},
               {"lanczos 1920x1080 -> 1920x1080", 1920, 1080},
               {"lanczos 1920x1080 -> 2880x1620", 2880, 1620}};
  for (auto& S : Sizes) {
    TRGBColors Out(size_t(S.W) * S.H);
    Report(S.What, BestMs(Rounds, [&] { cxLanczos3Resize(Source.data(), Width, Height, Out.data(), S.W, S.H); }),
           Pixels);
  }
  return 0;
}
