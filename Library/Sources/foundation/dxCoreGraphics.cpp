/*
 * Converts between TColor, which keeps red in the low byte, and the quad and ARGB forms, which
 * keep blue there.
 */
#include "dxCoreGraphics.h"

TRGBQuad dxColorToRGBQuad(TColor AColor, Byte AReserved) {
  const Cardinal C = Cardinal(ColorToRGB(AColor));
  return TRGBQuad{Byte(C >> 16), Byte(C >> 8), Byte(C), AReserved};
}

TdxAlphaColor dxColorToAlphaColor(TColor AColor, Byte AAlpha) {
  // Both special colours are answered before ColorToRGB sees them, and AAlpha is ignored.
  if (AColor == clNone) return 0;
  if (AColor == clDefault) return dxacDefault;
  return dxRGBQuadToCardinal(dxColorToRGBQuad(AColor, AAlpha));
}

TColor dxRGBQuadToColor(const TRGBQuad& ARGBQuad) {
  return TColor(Cardinal(ARGBQuad.rgbRed) | Cardinal(ARGBQuad.rgbGreen) << 8 | Cardinal(ARGBQuad.rgbBlue) << 16 |
                Cardinal(ARGBQuad.rgbReserved) << 24);
}
