// Saves a bitmap as a PNG under <tree>/artefacts/foundation/, for people to
// look at what the tests painted.
#pragma once

#include "NvTestFiles.h"
#include "dxGDIPlusClasses.h"

#include <cstdlib>
#include <filesystem>

namespace pngart {

inline std::filesystem::path ArtefactDir() {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  std::filesystem::path P = nv::test::HostPath(Dir && *Dir ? Dir : NV_FIXTURE_DIR);
  if (!P.has_filename()) P = P.parent_path();  // a trailing separator
  P = P.parent_path() / "artefacts" / "foundation";
  std::filesystem::create_directories(P);
  return P;
}

inline void SavePng(TBitmap* ABitmap, const char* AName) {
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(ABitmap));
  Png->SaveToFile(WideToString((ArtefactDir() / AName).wstring()));
}

}  // namespace pngart
