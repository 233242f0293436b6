// The lowest graphics layer of the UI library: colours as 32-bit quads and
// ARGB values, and (Windows build) reading and writing a bitmap's pixels as
// 32-bit quads. Everything above reads and writes pixels through
// GetBitmapBits/SetBitmapBits.
//
// The colours are the framework's (Colors.h). The pixel quad comes from the
// framework's graphics in the Windows build; the portable build declares the
// same name so that the colour and pixel arithmetic builds and is tested
// there too.
#pragma once

#include "Colors.h"
#include "cxGeometry.h"

#include <vector>

#ifdef _WIN32
#include "Graphics.h"
using TRGBQuad = RGBQUAD;
#else
// System colours resolve to the system's standard scheme; everything else
// is returned unchanged.
TColor ColorToRGB(TColor Color);

struct TRGBQuad {
  Byte rgbBlue;
  Byte rgbGreen;
  Byte rgbRed;
  Byte rgbReserved;
};
#endif

// Pixels of a bitmap, W x H quads, row-major.
using TRGBColors = std::vector<TRGBQuad>;

// ARGB: alpha in the top byte, then red, green, blue.
using TdxAlphaColor = Cardinal;
inline constexpr Integer AlphaShift = 24;
inline constexpr Integer RedShift = 16;
inline constexpr Integer GreenShift = 8;
inline constexpr Integer BlueShift = 0;
inline constexpr Cardinal AlphaMask = 0xFF000000;
inline constexpr Cardinal RedMask = 0xFF0000;
inline constexpr Cardinal GreenMask = 0xFF00;
inline constexpr Cardinal BlueMask = 0xFF;
// The default colour in ARGB form.
inline constexpr TdxAlphaColor dxacDefault = 0x00010203;

NV_ENUM(TdxGraphicUnit, guWorld, guDisplay, guPixel, guPoint, guInch, guDocument, guMillimeter)

// The resolved colour's blue, green and red, with AReserved as the fourth byte.
TRGBQuad dxColorToRGBQuad(TColor AColor, Byte AReserved = 0);
// clNone gives 0, clDefault dxacDefault.
TdxAlphaColor dxColorToAlphaColor(TColor AColor, Byte AAlpha = 255);
// Red back in the low byte; the quad's fourth byte goes to the top byte.
TColor dxRGBQuadToColor(const TRGBQuad& ARGBQuad);
// The quad read as a 32-bit value (blue lowest, the fourth byte highest).
inline Cardinal dxRGBQuadToCardinal(const TRGBQuad& Q) {
  return Cardinal(Q.rgbBlue) | Cardinal(Q.rgbGreen) << 8 | Cardinal(Q.rgbRed) << 16 |
         Cardinal(Q.rgbReserved) << 24;
}
inline TRGBQuad dxCardinalToRGBQuad(Cardinal V) {
  return TRGBQuad{Byte(V), Byte(V >> 8), Byte(V >> 16), Byte(V >> 24)};
}

#ifdef _WIN32
// Bits per pixel by pixel format (pf15bit counts as 16; pfDevice and pfCustom
// ask the device).
inline constexpr Integer ABitCounts[] = {0, 1, 4, 8, 16, 16, 24, 32, 0};
Integer cxGetBitmapPixelFormat(TBitmap* ABitmap);
// A 32-bit BI_RGB header; a negative height for a top-down DIB.
void dxFillBitmapInfoHeader(BITMAPINFOHEADER& AHeader, Integer AWidth, Integer AHeight, bool ATopDownDIB);
void dxFillBitmapInfoHeader(BITMAPINFOHEADER& AHeader, TBitmap* ABitmap, bool ATopDownDIB);
// Reads all W x H pixels as 32-bit quads (row 0 the top row when
// ATopDownDIB); False for an empty bitmap or a failed read.
bool GetBitmapBits(TBitmap* ABitmap, TRGBColors& AColors, bool ATopDownDIB);
// Writes all rows; nothing for an empty bitmap.
void SetBitmapBits(TBitmap* ABitmap, const TRGBColors& AColors, bool ATopDownDIB);
// A 32-bit bitmap with at least one pixel whose fourth byte is not 0.
bool dxIsAlphaUsed(TBitmap* ABitmap);
bool dxGetBitmapData(HBITMAP ABitmapHandle, BITMAP& ABitmapData);
#endif
