// Shared by the GDI+ tests: the fixture pictures, a 32-bit surface whose
// pixels are read back exactly, and pixel comparisons.
#pragma once

#include "dxFoundationModules.h"
#include "dxGDIPlusClasses.h"

#include "Forms.h"
#include "NvTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gptest {

inline TBytes Picture(const std::string& AName) {
  const std::vector<std::uint8_t> D = nv::test::ReadFile(nv::test::FixtureDir("gdiplus_pictures") / AName);
  return TBytes(D.begin(), D.end());
}

inline TOwned<TMemoryStream> StreamOf(const TBytes& ABytes) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  if (!ABytes.empty()) S->WriteBuffer(ABytes.data(), Integer(ABytes.size()));
  S->SetPosition(0);
  return S;
}

inline TBytes BytesOf(TMemoryStream* S) {
  const Byte* P = static_cast<const Byte*>(S->Memory());
  return TBytes(P, P + S->Size());
}

template <class T = TdxSmartImage>
TOwned<T> LoadImage(const TBytes& ABytes) {
  TOwned<T> Image(New<T>());
  Image->LoadFromStream(StreamOf(ABytes).get());
  return Image;
}

template <class T = TdxSmartImage>
TOwned<T> LoadPicture(const std::string& AName) {
  return LoadImage<T>(Picture(AName));
}

inline TBytes Saved(TdxGPImage* AImage, TdxImageDataFormat AFormat) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  AImage->SaveToStreamByCodec(S.get(), AFormat);
  return BytesOf(S.get());
}

// A pixel as 0xAARRGGBB.
inline Cardinal Argb(const TRGBQuad& Q) { return dxRGBQuadToCardinal(Q); }

inline Cardinal PixelOf(const TRGBColors& AColors, Integer AWidth, Integer X, Integer Y) {
  return Argb(AColors[size_t(Y) * size_t(AWidth) + size_t(X)]);
}

// Each channel within ATolerance.
inline bool Near(Cardinal A, Cardinal B, Integer ATolerance) {
  for (int Shift = 0; Shift < 32; Shift += 8)
    if (std::abs(Integer((A >> Shift) & 0xFF) - Integer((B >> Shift) & 0xFF)) > ATolerance) return false;
  return true;
}

// The quadrant colours of quad.*, checked at the quadrants' centres.
inline void ExpectQuadrants(const TRGBColors& AColors, Integer AWidth, Integer AHeight, Integer ATolerance) {
  const Integer W = AWidth, H = AHeight;
  EXPECT_TRUE(Near(PixelOf(AColors, W, W / 4, H / 4), 0xFFFF0000, ATolerance)) << std::hex << PixelOf(AColors, W, W / 4, H / 4);
  EXPECT_TRUE(Near(PixelOf(AColors, W, 3 * W / 4, H / 4), 0xFF00FF00, ATolerance))
      << std::hex << PixelOf(AColors, W, 3 * W / 4, H / 4);
  EXPECT_TRUE(Near(PixelOf(AColors, W, W / 4, 3 * H / 4), 0xFF0000FF, ATolerance))
      << std::hex << PixelOf(AColors, W, W / 4, 3 * H / 4);
  EXPECT_TRUE(Near(PixelOf(AColors, W, 3 * W / 4, 3 * H / 4), 0xFFFFFFFF, ATolerance))
      << std::hex << PixelOf(AColors, W, 3 * W / 4, 3 * H / 4);
}

// A 32-bit top-down DIB section on a memory DC, cleared to AFill.
class TSurface {
 public:
  TSurface(Integer AWidth, Integer AHeight, Cardinal AFill = 0) : FWidth(AWidth), FHeight(AHeight) {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = AWidth;
    Info.bmiHeader.biHeight = -AHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    FDC = CreateCompatibleDC(nullptr);
    FBitmap = CreateDIBSection(FDC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
    FOld = SelectObject(FDC, FBitmap);
    Fill(AFill);
  }
  ~TSurface() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  HDC DC() const { return FDC; }
  void Fill(Cardinal AColor) {
    GdiFlush();
    std::fill(FBits, FBits + size_t(FWidth) * size_t(FHeight), AColor);
  }
  // The pixel as 0xRRGGBB: GDI+ on a device context leaves the fourth byte
  // undefined.
  Cardinal At(Integer X, Integer Y) const {
    GdiFlush();
    return FBits[size_t(Y) * size_t(FWidth) + size_t(X)] & 0xFFFFFF;
  }
  // Pixels of AColor (0xRRGGBB) inside R.
  Integer Count(const TRect& R, Cardinal AColor) const {
    Integer N = 0;
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) N += At(X, Y) == AColor;
    return N;
  }
  // A GDI+ canvas over the surface.
  TOwned<TdxGPCanvas> Canvas() const { return TOwned<TdxGPCanvas>(New<TdxGPCanvas>(FDC)); }

 private:
  Integer FWidth, FHeight;
  HDC FDC;
  HBITMAP FBitmap;
  HGDIOBJ FOld;
  Cardinal* FBits = nullptr;
};

}  // namespace gptest
