// Saves a bitmap as a PNG under <tree>/artefacts/<folder>/ (foundation unless
// told otherwise), for people to look at what the tests painted.
#pragma once

#include "NvTestFiles.h"
#include "dxGDIPlusClasses.h"

#include <cstdlib>
#include <filesystem>

namespace pngart {

inline std::filesystem::path ArtefactDir(const char* AFolder = "foundation") {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  std::filesystem::path P = nv::test::HostPath(Dir && *Dir ? Dir : NV_FIXTURE_DIR);
  if (!P.has_filename()) P = P.parent_path();  // a trailing separator
  P = P.parent_path() / "artefacts" / AFolder;
  std::filesystem::create_directories(P);
  return P;
}

inline void SavePng(TBitmap* ABitmap, const char* AName, const char* AFolder = "foundation") {
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(ABitmap));
  Png->SaveToFile(WideToString((ArtefactDir(AFolder) / AName).wstring()));
}

}  // namespace pngart
