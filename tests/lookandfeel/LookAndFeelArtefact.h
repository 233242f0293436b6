// Saves what a look-and-feel test painted as a PNG under
// <tree>/artefacts/lookandfeel/ for people to look at.
#pragma once

#include "NvTestFiles.h"
#include "dxGDIPlusClasses.h"

#include <cstdlib>
#include <filesystem>

namespace lfart {

inline void SavePng(TBitmap* ABitmap, const char* AName) {
  const char* Dir = std::getenv("NV_FIXTURE_DIR");
  std::filesystem::path P = nv::test::HostPath(Dir && *Dir ? Dir : NV_FIXTURE_DIR);
  if (!P.has_filename()) P = P.parent_path();
  P = P.parent_path() / "artefacts" / "lookandfeel";
  std::filesystem::create_directories(P);
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(ABitmap));
  Png->SaveToFile(WideToString((P / AName).wstring()));
}

}  // namespace lfart
