// Saves a bitmap as a PNG under <tree>/artefacts/<folder>/ (foundation unless
// told otherwise), for people to look at what the tests painted.
#pragma once

#include "NvTestFiles.h"
#include "dxGDIPlusClasses.h"

#include <filesystem>

namespace pngart {

inline std::filesystem::path ArtefactDir(const char* AFolder = "foundation") {
  return nv::test::ArtefactDir(AFolder);
}

inline void SavePng(TBitmap* ABitmap, const char* AName, const char* AFolder = "foundation") {
  TOwned<TdxPNGImage> Png(TdxGPImage::CreateFromBitmap<TdxPNGImage>(ABitmap));
  Png->SaveToFile(WideToString((ArtefactDir(AFolder) / AName).wstring()));
}

}  // namespace pngart
