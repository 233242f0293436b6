// Reading and writing a bitmap's pixels as 32-bit quads through GDI.
#include "dxCoreGraphics.h"

namespace {
// A memory DC compatible with the screen for the length of a block.
struct TMemoryDC {
  HDC DC = CreateCompatibleDC(nullptr);
  TMemoryDC() = default;
  // Copying is barred because two owners would delete the same DC twice.
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  ~TMemoryDC() {
    if (DC) DeleteDC(DC);
  }
};

// AColors must already hold W x H quads, as GetBitmapBits arranges. The whole bitmap is tried in
// one call, then row by row; a failed row makes the result False, but the rest are still read.
bool InternalGetDIB(TBitmap* ABitmap, TRGBColors& AColors, bool ATopDownDIB) {
  const Integer W = ABitmap->Width(), H = ABitmap->Height();
  if (W <= 0 || H <= 0) return false;
  HBITMAP Handle = ABitmap->Handle();
  BITMAPINFO Info{};
  dxFillBitmapInfoHeader(Info.bmiHeader, W, H, ATopDownDIB);
  TMemoryDC DC;
  // GDI batches drawing calls, so pending ones must reach the bitmap before its bits are read.
  GdiFlush();
  if (GetDIBits(DC.DC, Handle, 0, UINT(H), AColors.data(), &Info, DIB_RGB_COLORS) == H) return true;
  // Row by row, through a separate buffer where a direct read fails.
  dxFillBitmapInfoHeader(Info.bmiHeader, W, H, false);
  TRGBColors Row(static_cast<size_t>(W));
  bool Result = true;
  for (Integer I = 0; I < H; ++I) {
    const UINT Line = UINT(ATopDownDIB ? H - 1 - I : I);
    TRGBQuad* Dest = AColors.data() + size_t(I) * size_t(W);
    if (GetDIBits(DC.DC, Handle, Line, 1, Dest, &Info, DIB_RGB_COLORS) == 1) continue;
    if (GetDIBits(DC.DC, Handle, Line, 1, Row.data(), &Info, DIB_RGB_COLORS) == 1)
      std::copy(Row.begin(), Row.end(), Dest);
    else
      Result = false;
  }
  return Result;
}
}  // namespace

Integer cxGetBitmapPixelFormat(TBitmap* ABitmap) {
  const TPixelFormat Format = ABitmap->PixelFormat();
  if (Format == pfDevice || Format == pfCustom) return GetDeviceCaps(ABitmap->Canvas()->Handle(), BITSPIXEL);
  return ABitCounts[Format];
}

void dxFillBitmapInfoHeader(BITMAPINFOHEADER& AHeader, Integer AWidth, Integer AHeight, bool ATopDownDIB) {
  AHeader = BITMAPINFOHEADER{};
  AHeader.biSize = sizeof(BITMAPINFOHEADER);
  AHeader.biWidth = AWidth;
  AHeader.biHeight = ATopDownDIB ? -AHeight : AHeight;
  AHeader.biPlanes = 1;
  // At 32 bits a row needs no padding, so W x H quads match the DIB's layout.
  AHeader.biBitCount = 32;
  AHeader.biCompression = BI_RGB;
}

void dxFillBitmapInfoHeader(BITMAPINFOHEADER& AHeader, TBitmap* ABitmap, bool ATopDownDIB) {
  dxFillBitmapInfoHeader(AHeader, ABitmap->Width(), ABitmap->Height(), ATopDownDIB);
}

bool GetBitmapBits(TBitmap* ABitmap, TRGBColors& AColors, bool ATopDownDIB) {
  // Negative sizes count as 0, and the previous contents of AColors are lost even when the read
  // fails.
  AColors.assign(size_t(std::max(ABitmap->Width(), 0)) * size_t(std::max(ABitmap->Height(), 0)), TRGBQuad{});
  return InternalGetDIB(ABitmap, AColors, ATopDownDIB);
}

void SetBitmapBits(TBitmap* ABitmap, const TRGBColors& AColors, bool ATopDownDIB) {
  const Integer W = ABitmap->Width(), H = ABitmap->Height();
  // A buffer too short for the bitmap is refused, since SetDIBits would read past its end.
  if (W <= 0 || H <= 0 || AColors.size() < size_t(W) * size_t(H)) return;
  BITMAPINFO Info{};
  dxFillBitmapInfoHeader(Info.bmiHeader, W, H, ATopDownDIB);
  TMemoryDC DC;
  GdiFlush();
  SetDIBits(DC.DC, ABitmap->Handle(), 0, UINT(H), AColors.data(), &Info, DIB_RGB_COLORS);
}

bool dxIsAlphaUsed(TBitmap* ABitmap) {
  // Shallower formats have no fourth byte, so their pixels are not read.
  if (cxGetBitmapPixelFormat(ABitmap) <= 31) return false;
  TRGBColors Colors;
  if (!GetBitmapBits(ABitmap, Colors, false)) return false;
  return std::any_of(Colors.begin(), Colors.end(), [](const TRGBQuad& Q) { return Q.rgbReserved != 0; });
}

bool dxGetBitmapData(HBITMAP ABitmapHandle, BITMAP& ABitmapData) {
  return GetObjectW(ABitmapHandle, sizeof(BITMAP), &ABitmapData) != 0;
}
