// Reads and indexes every compiled skin of a tree: the cost of the first
// paint of a skin (reading the skin stream, then building the skin index).
//   skin_bench [DIR [ROUNDS]]   DIR the compiled skins, <tree>/resources/skins
//                               by default; ROUNDS 5 by default
// Prints "skin_bench: <N> skins, read <R> ms, index <I> ms per skin" (best
// round of each, both per skin).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dxFoundationModules.h"
#include "dxSkinInfo.h"

namespace {

using TClock = std::chrono::steady_clock;

double Ms(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

std::vector<std::string> ReadSkinFiles(const std::filesystem::path& ADir) {
  std::vector<std::filesystem::path> Files;
  for (const auto& Entry : std::filesystem::directory_iterator(ADir))
    if (Entry.path().extension() == ".skin") Files.push_back(Entry.path());
  std::sort(Files.begin(), Files.end());
  std::vector<std::string> Result;
  for (const auto& F : Files) {
    std::ifstream In(F, std::ios::binary);
    Result.emplace_back(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path Dir =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::path(argv[0]).parent_path().parent_path() / "resources" / "skins";
  const int Rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::vector<std::string> Data = ReadSkinFiles(Dir);
  if (Data.empty()) {
    std::fprintf(stderr, "skin_bench: no skins in %s\n", Dir.string().c_str());
    return 1;
  }
  dxStartModules(dxFoundationModules());
  double BestRead = 1e30, BestIndex = 1e30;
  for (int R = 0; R < Rounds; ++R) {
    std::vector<TdxSkin*> Skins;
    auto Start = TClock::now();
    for (const std::string& D : Data) {
      TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(D.data(), Int64(D.size())));
      TdxSkin* Skin = New<TdxSkin>(String());
      Skin->LoadFromStream(S.get());
      Skins.push_back(Skin);
    }
    BestRead = std::min(BestRead, Ms(Start));
    std::vector<TdxSkinInfo*> Infos;
    Start = TClock::now();
    for (TdxSkin* Skin : Skins) Infos.push_back(New<TdxSkinInfo>(Skin));
    BestIndex = std::min(BestIndex, Ms(Start));
    for (TdxSkinInfo* Info : Infos) Info->Free();
  }
  dxStopModules(dxFoundationModules());
  std::printf("skin_bench: %zu skins, read %.3f ms, index %.3f ms per skin\n", Data.size(), BestRead / double(Data.size()),
              BestIndex / double(Data.size()));
  return 0;
}
