// The lowest graphics layer of the UI library: colours as 32-bit quads and
// ARGB values, and (Windows build) reading and writing a bitmap's pixels as
// 32-bit quads. Everything above reads and writes pixels through
// GetBitmapBits/SetBitmapBits.
//
// The colour type and the pixel quad come from the framework's graphics in
// the Windows build; the portable build declares the same names so that the
// colour and pixel arithmetic builds and is tested there too.
#pragma once

#include "cxGeometry.h"

#include <vector>

#ifdef _WIN32
#include "Graphics.h"
using TRGBQuad = RGBQUAD;
#else
using TColor = Integer;
inline constexpr TColor clSystemColor = TColor(0xFF000000);
// System colours by their index, as the system numbers them.
inline constexpr TColor clScrollBar = TColor(0xFF000000 | 0);
inline constexpr TColor clBackground = TColor(0xFF000000 | 1);
inline constexpr TColor clActiveCaption = TColor(0xFF000000 | 2);
inline constexpr TColor clInactiveCaption = TColor(0xFF000000 | 3);
inline constexpr TColor clMenu = TColor(0xFF000000 | 4);
inline constexpr TColor clWindow = TColor(0xFF000000 | 5);
inline constexpr TColor clWindowFrame = TColor(0xFF000000 | 6);
inline constexpr TColor clMenuText = TColor(0xFF000000 | 7);
inline constexpr TColor clWindowText = TColor(0xFF000000 | 8);
inline constexpr TColor clCaptionText = TColor(0xFF000000 | 9);
inline constexpr TColor clActiveBorder = TColor(0xFF000000 | 10);
inline constexpr TColor clInactiveBorder = TColor(0xFF000000 | 11);
inline constexpr TColor clAppWorkSpace = TColor(0xFF000000 | 12);
inline constexpr TColor clHighlight = TColor(0xFF000000 | 13);
inline constexpr TColor clHighlightText = TColor(0xFF000000 | 14);
inline constexpr TColor clBtnFace = TColor(0xFF000000 | 15);
inline constexpr TColor clBtnShadow = TColor(0xFF000000 | 16);
inline constexpr TColor clGrayText = TColor(0xFF000000 | 17);
inline constexpr TColor clBtnText = TColor(0xFF000000 | 18);
inline constexpr TColor clInactiveCaptionText = TColor(0xFF000000 | 19);
inline constexpr TColor clBtnHighlight = TColor(0xFF000000 | 20);
inline constexpr TColor cl3DDkShadow = TColor(0xFF000000 | 21);
inline constexpr TColor cl3DLight = TColor(0xFF000000 | 22);
inline constexpr TColor clInfoText = TColor(0xFF000000 | 23);
inline constexpr TColor clInfoBk = TColor(0xFF000000 | 24);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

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
