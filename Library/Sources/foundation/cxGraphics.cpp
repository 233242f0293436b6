/*
 * Performs colour, pixel and layout calculations on plain memory: mixing and converting colours,
 * per-pixel effects, rotation, resampling, gradients, run-length storage of bitmap bytes, text
 * wrapping and image placement. Nothing is remembered between calls, so results depend on the
 * arguments and, for named system colours, on what ColorToRGB returns. Colour arithmetic splits a
 * TColor into integer channels, calculates, and packs them again. Pixel buffers are rows of AWidth
 * pixels without padding, top to bottom as indexed. Two pairs must stay in step: the encoder with
 * the decoder, and the Lanczos filter builder with the two passes that divide by 256.
 */
#include "cxGraphics.h"

#include "cxGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ByteOrder.h"

// ---------------------------------------------------------------------------
// Colours by name.
const TcxColorInfo cxColorsByName[cxColorsByNameCount] = {
    {u"aliceblue", 0xFFF8F0}, {u"antiquewhite", 0xD7EBFA}, {u"aqua", 0xFFFF00}, {u"aquamarine", 0x7FD4FF},
    {u"azure", 0xFFFFF0}, {u"beige", 0xDCF5F5}, {u"bisque", 0xC4E4FF}, {u"black", 0x000000},
    {u"blanchedalmond", 0xCDFFFF}, {u"blue", 0xFF0000}, {u"blueviolet", 0xE22B8A}, {u"brown", 0x2A2AA5},
    {u"burlywood", 0x87B8DE}, {u"cadetblue", 0xA09E5F}, {u"chartreuse", 0x00FF7F}, {u"chocolate", 0x1E69D2},
    {u"coral", 0x507FFF}, {u"cornflowerblue", 0xED9564}, {u"cornsilk", 0xDCF8FF}, {u"crimson", 0x3C14DC},
    {u"cyan", 0xFFFF00}, {u"darkblue", 0x8B0000}, {u"darkcyan", 0x8B8B00}, {u"darkgoldenrod", 0x0B86B8},
    {u"darkgray", 0xA9A9A9}, {u"darkgreen", 0x006400}, {u"darkkhaki", 0x6BB7BD}, {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x2F6B55}, {u"darkorange", 0x008CFF}, {u"darkorchid", 0xCC3299}, {u"darkred", 0x00008B},
    {u"darksalmon", 0x7A96E9}, {u"darkseagreen", 0x8FBC8F}, {u"darkslateblue", 0x8B3D48},
    {u"darkslategray", 0x4F4F2F}, {u"darkturquoise", 0xD1CE00}, {u"darkviolet", 0xD30094}, {u"deeppink", 0x9314FF},
    {u"deepskyblue", 0xFFBF00}, {u"dimgray", 0x696969}, {u"dodgerblue", 0xFF901E}, {u"firebrick", 0x2222B2},
    {u"floralwhite", 0xF0FAFF}, {u"forestgreen", 0x228B22}, {u"fuchsia", 0xFF00FF}, {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xFFF8F8}, {u"gold", 0x00D7FF}, {u"goldenrod", 0x20A5DA}, {u"gray", 0x808080},
    {u"green", 0x008000}, {u"greenyellow", 0x2FFFAD}, {u"honeydew", 0xF0FFF0}, {u"hotpink", 0xB469FF},
    {u"indianred", 0x5C5CCD}, {u"indigo", 0x82004B}, {u"ivory", 0xF0F0FF}, {u"khaki", 0x8CE6F0},
    {u"lavender", 0xFAE6E6}, {u"lavenderblush", 0xF5F0FF}, {u"lawngreen", 0x00FC7C}, {u"lemonchiffon", 0xCDFAFF},
    {u"lightblue", 0xE6D8AD}, {u"lightcoral", 0x8080F0}, {u"lightcyan", 0xFFFFE0},
    {u"lightgoldenrodyellow", 0xD2FAFA}, {u"lightgreen", 0x90EE90}, {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xC1B6FF}, {u"lightsalmon", 0x7AA0FF}, {u"lightseagreen", 0xAAB220}, {u"lightskyblue", 0xFACE87},
    {u"lightslategray", 0x998877}, {u"lightsteelblue", 0xDEC4B0}, {u"lightyellow", 0xE0FFFF}, {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32}, {u"linen", 0xE6F0FA}, {u"magenta", 0xFF00FF}, {u"maroon", 0x000080},
    {u"mediumaquamarine", 0xAACD66}, {u"mediumblue", 0xCD0000}, {u"mediumorchid", 0xD355BA},
    {u"mediumpurple", 0xDB7093}, {u"mediumseagreen", 0x71B33C}, {u"mediumpurple", 0xDB7093},
    {u"mediumslateblue", 0xEE687B}, {u"mediumspringgreen", 0x9AFA00}, {u"mediumturquoise", 0xCCD148},
    {u"mediumvioletred", 0x8515C7}, {u"midnightblue", 0x701919}, {u"mintcream", 0xFAFFF5}, {u"mistyrose", 0xE1E4FF},
    {u"moccasin", 0xB5E4FF}, {u"navajowhite", 0xADDEFF}, {u"navy", 0x800000}, {u"oldlace", 0xE6F5FD},
    {u"olive", 0x008080}, {u"olivedrab", 0x238E6B}, {u"orange", 0x00A5FF}, {u"orangered", 0x0045FF},
    {u"orchid", 0xD670DA}, {u"palegoldenrod", 0xAAE8EE}, {u"palegreen", 0x98FB98}, {u"paleturquoise", 0xEEEEAF},
    {u"palevioletred", 0x9370DB}, {u"papayawhip", 0xD5EFFF}, {u"peachpuff", 0xBDDBFF}, {u"peru", 0x3F85CD},
    {u"pink", 0xCBC0FF}, {u"plum", 0xDDA0DD}, {u"powderblue", 0xE6E0B0}, {u"purple", 0x800080}, {u"red", 0x0000FF},
    {u"rosybrown", 0x8F8FBC}, {u"royalblue", 0xE16941}, {u"saddlebrown", 0x13458B}, {u"salmon", 0x7280FA},
    {u"sandybrown", 0x60A4F4}, {u"seagreen", 0x578B2E}, {u"seashell", 0xEEF5FF}, {u"sienna", 0x2D52A0},
    {u"silver", 0xC0C0C0}, {u"skyblue", 0xEBCE87}, {u"slateblue", 0xCD5A6A}, {u"slategray", 0x908070},
    {u"snow", 0xFAFAFF}, {u"springgreen", 0x7FFF00}, {u"steelblue", 0xB48246}, {u"tan", 0x8CB4D2},
    {u"teal", 0x808000}, {u"thistle", 0xD8BFD8}, {u"tomato", 0x4763FD}, {u"turquoise", 0xD0E040},
    {u"violet", 0xEE82EE}, {u"wheat", 0xB3DEF5}, {u"white", 0xFFFFFF}, {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0x00FFFF}, {u"yellowgreen", 0x32CD9A},
    {u"activeborder", clActiveBorder}, {u"activecaption", clActiveCaption},
    {u"appworkspace", clAppWorkSpace}, {u"background", clBackground}, {u"buttonface", clBtnFace},
    {u"buttonhighlight", clBtnHighlight}, {u"buttonshadow", clBtnShadow}, {u"buttontext", clBtnText},
    {u"captiontext", clCaptionText}, {u"graytext", clGrayText}, {u"highlight", clHighlight},
    {u"highlighttext", clHighlightText}, {u"inactiveborder", clInactiveBorder},
    {u"inactivecaption", clInactiveCaption}, {u"inactivecaptiontext", clInactiveCaptionText},
    {u"infobackground", clInfoBk}, {u"infotext", clInfoText}, {u"menu", clMenu}, {u"menutext", clMenuText},
    {u"scrollbar", clScrollBar}, {u"threeddarkshadow", cl3DDkShadow}, {u"threedface", clBtnFace},
    {u"threedhighlight", clHighlightText}, {u"threedlightshadow", cl3DLight}, {u"threedshadow", clBtnShadow},
    {u"window", clWindow}, {u"windowframe", clWindowFrame}, {u"windowtext", clWindowText},
};

// ---------------------------------------------------------------------------
// Colour arithmetic.
namespace {
struct TChannels {
  Integer R, G, B;
};

// ColorToRGB comes first because a system colour is an index, not a mix of channels. Red is the
// lowest byte: 0x0045FF gives R 255, G 69, B 0.
TChannels ChannelsOf(TColor AColor) {
  const Cardinal C = Cardinal(ColorToRGB(AColor));
  return TChannels{Integer(C & 0xFF), Integer(C >> 8 & 0xFF), Integer(C >> 16 & 0xFF)};
}

// Each channel is clamped before shifting, so a result of 300 or -20 becomes 255 or 0 instead of
// spilling into its neighbour. The callers rely on this and mostly do not check ranges themselves.
TColor ColorOfChannels(Integer R, Integer G, Integer B) {
  return TColor(Cardinal(GetChannelValue(R)) | Cardinal(GetChannelValue(G)) << 8 | Cardinal(GetChannelValue(B)) << 16);
}

// The nearest integer, a half going to the even neighbour.
Integer Nearest(Double V) { return Integer(std::nearbyint(V)); }
// Works in single precision, as the filter weights do; 2.5 gives 2 and 3.5 gives 4 in the default
// rounding mode.
Integer NearestSingle(Single V) { return Integer(std::nearbyintf(V)); }
}  // namespace

// Both values are markers, not colours. The conversions to HSL and HSV test this first and return
// a default-constructed result for them.
bool cxColorIsValid(TColor AColor) { return AColor != clNone && AColor != clDefault; }

// All four bytes take part, so two pixels of the same colour but different alpha are unequal.
bool cxColorIsEqual(const TRGBQuad& AColor1, const TRGBQuad& AColor2) {
  return dxRGBQuadToCardinal(AColor1) == dxRGBQuadToCardinal(AColor2);
}

void cxExchangeColors(TColor& AColor1, TColor& AColor2) { std::swap(AColor1, AColor2); }

// Only clDefault is replaced; clNone passes through unchanged.
TColor cxGetActualColor(TColor AColor, TColor ADefaultColor) { return AColor == clDefault ? ADefaultColor : AColor; }

Byte GetChannelValue(Integer AValue) { return Byte(std::clamp(AValue, 0, 255)); }

// System colours are resolved before the XOR, since flipping the bits of an index would give no
// usable colour. 0x0000FF becomes 0xFFFF00.
TColor dxInvertColor(TColor AColor) { return ColorToRGB(AColor) ^ 0xFFFFFF; }

// APercent is the share that is kept, not the amount of darkening: 100 leaves the colour alone and
// 0 gives black. A channel of 200 at 80 becomes 160.
TColor dxGetDarkerColor(TColor AColor, Byte APercent) {
  const TChannels C = ChannelsOf(AColor);
  return ColorOfChannels(APercent * C.R / 100, APercent * C.G / 100, APercent * C.B / 100);
}

// APercent is the share of the distance to white that remains: 100 keeps the colour and 0 gives
// white. A channel of 100 at 50 is (25500 - 155 x 50) / 100 = 177.
TColor dxGetLighterColor(TColor AColor, Byte APercent) {
  // 255 - (255 - c) x P / 100 in hundredths, truncated toward zero.
  auto Lighter = [APercent](Integer C) { return (25500 - (255 - C) * APercent) / 100; };
  const TChannels C = ChannelsOf(AColor);
  return ColorOfChannels(Lighter(C.R), Lighter(C.G), Lighter(C.B));
}

// APercent is the weight of AColor1; AColor2 gets the rest. The result finally goes through
// dxGetNearestColor.
TColor dxGetMiddleRGB(TColor AColor1, TColor AColor2, Integer APercent) {
  auto Middle = [APercent](Integer C1, Integer C2) {
    // The two products are rounded separately and can overshoot by one: 255 with 255 at 50 percent
    // gives 128 + 128 = 256, hence the limit.
    return std::min(255, MulDiv(C2, 100 - APercent, 100) + MulDiv(C1, APercent, 100));
  };
  const TChannels C1 = ChannelsOf(AColor1), C2 = ChannelsOf(AColor2);
  return dxGetNearestColor(ColorOfChannels(Middle(C1.R, C2.R), Middle(C1.G, C2.G), Middle(C1.B, C2.B)));
}

// Works in HSV so that the hue survives. A negative tint darkens and a positive one moves towards
// white: -100 ends at V = 0, 100 at S = 0 and V = 1. With S = 0.4 and V = 0.8, a tint of -50 gives
// S = 0.7 and V = 0.4.
TColor dxGetColorTint(TColor AColor, Integer ATintPercent) {
  TdxHSV HSV = TdxColorSpaceConverter::ColorToHSV(AColor);
  const Double T = std::abs(ATintPercent);
  if (ATintPercent < 0) {
    // A grey has no hue of its own, so raising its saturation would colour it with whatever hue
    // the conversion left in H. Greys therefore change only in V.
    if (HSV.S != 0) HSV.S = HSV.S + (1 - HSV.S) * T / 100;
    HSV.V = HSV.V - T * HSV.V / 100;
  } else {
    if (HSV.S != 0) HSV.S = HSV.S - HSV.S * T / 100;
    HSV.V = HSV.V + (1 - HSV.V) * T / 100;
  }
  // Percentages beyond 100 in either direction push S or V outside 0..1; they are brought back
  // before the conversion to channels.
  HSV.S = std::clamp(HSV.S, 0.0, 1.0);
  HSV.V = std::clamp(HSV.V, 0.0, 1.0);
  return TdxColorSpaceConverter::HSVToColor(HSV);
}

// Mixes three system colours by signed percentages. The parts need not sum to 100, and a negative
// part subtracts, so the sum can leave 0..255 until ColorOfChannels clamps it.
TColor GetLightColor(ShortInt ABtnFaceColorPart, ShortInt AHighlightColorPart, ShortInt AWindowColorPart) {
  const TColor BtnFace = ColorToRGB(clBtnFace), Highlight = ColorToRGB(clHighlight);
  // With a pure black or pure white button face the mix is skipped and the highlight colour is
  // used as it is, unless that is black too.
  if ((BtnFace == 0 || BtnFace == 0xFFFFFF) && Highlight != 0) return Highlight;
  const TChannels F = ChannelsOf(BtnFace), H = ChannelsOf(Highlight), W = ChannelsOf(clWindow);
  auto Mix = [&](Integer AFace, Integer AHighlight, Integer AWindow) {
    return MulDiv(AFace, ABtnFaceColorPart, 100) + MulDiv(AHighlight, AHighlightColorPart, 100) +
           MulDiv(AWindow, AWindowColorPart, 100);
  };
  return ColorOfChannels(Mix(F.R, H.R, W.R), Mix(F.G, H.G, W.G), Mix(F.B, H.B, W.B));
}

// The parts -2, 30 and 72 sum to 100, so if all three system colours were the same grey the result
// would stay within rounding of it.
TColor GetLightSelColor() { return dxGetNearestColor(GetLightColor(-2, 30, 72)); }

TColor GetLightDownedSelColor() { return dxGetNearestColor(GetLightColor(14, 44, 40)); }

// ---------------------------------------------------------------------------
// Colour spaces.
TdxHSL TdxColorSpaceConverter::ColorToHSL(TColor AColor) {
  // Invalid colours return this object untouched.
  TdxHSL Result;
  if (!cxColorIsValid(AColor)) return Result;
  const TChannels C = ChannelsOf(AColor);
  const Double R = C.R / 255.0, G = C.G / 255.0, B = C.B / 255.0;
  const Double Max = std::max({R, G, B}), Min = std::min({R, G, B});
  Result.L = (Max + Min) / 2;
  // Greys leave here with only L set. This also protects the divisions below: D is 0 only for
  // greys, and L reaches 0 or 1 only when Max equals Min.
  if (Max == Min) return Result;
  const Double D = Max - Min;
  Result.S = Result.L >= 0.5 ? D / (2 - Max - Min) : D / (Max + Min);
  Double H;
  if (Max == R)
    H = (G - B) / D;
  else if (Max != G)
    H = (R - G) / D + 4;
  else
    H = (B - R) / D + 2;
  // H counts sixths of the circle up to here and is stored as a fraction of a full turn. Pure blue
  // gives 4 / 6 = 0.667. A red with more blue than green comes out negative and is moved up by one
  // turn.
  H /= 6;
  if (H < 0) H += 1;
  Result.H = H;
  return Result;
}

TColor TdxColorSpaceConverter::HSLToColor(const TdxHSL& AHSL) { return HSLToColor(AHSL.H, AHSL.S, AHSL.L); }

// Expects H in turns, with S and L in 0..1, the ranges ColorToHSL produces. Q and P are the
// highest and lowest channel levels, and each channel reads the same curve a third of a turn
// apart.
TColor TdxColorSpaceConverter::HSLToColor(Double H, Double S, Double L) {
  // Without saturation the hue has no effect, so a single level serves all three channels.
  if (S == 0) {
    const Integer V = Nearest(L * 255);
    return ColorOfChannels(V, V, V);
  }
  const Double Q = L <= 0.5 ? L * (1 + S) : S + L * (1 - S);
  const Double P = 2 * L - Q;
  auto Hue = [P, Q](Double AHue) {
    // Taking the fraction wraps the hue, which matters because the callers add and subtract a
    // third. For H = 0, S = 1, L = 0.5, red reads 1/3 (X = 2, the top level) and blue reads -1/3,
    // which wraps to 2/3 and the bottom level.
    const Double X = (AHue - std::floor(AHue)) * 6;
    Double V;
    if (X < 1)
      V = P + X * (Q - P);
    else if (X < 3)
      V = Q;
    else if (X < 4)
      V = P + (Q - P) * (4 - X);
    else
      V = P;
    return Nearest(255 * V);
  };
  return ColorOfChannels(Hue(H + 1.0 / 3), Hue(H), Hue(H - 1.0 / 3));
}

// H is in degrees here, unlike the turns of ColorToHSL. Max and Min stay integers, so the
// comparisons that choose the sector are exact.
TdxHSV TdxColorSpaceConverter::ColorToHSV(TColor AColor) {
  TdxHSV Result;
  if (!cxColorIsValid(AColor)) return Result;
  const TChannels C = ChannelsOf(AColor);
  const Integer Max = std::max({C.R, C.G, C.B}), Min = std::min({C.R, C.G, C.B});
  Result.V = Max / 255.0;
  // Black has no maximum to divide by, so its saturation is set to 0.
  Result.S = Result.V != 0 ? 1 - Double(Min) / Max : 0;
  if (Max == Min) return Result;
  const Double D = Max - Min;
  Double H;
  if (Max == C.R)
    H = (C.G - C.B) * 60 / D;
  else if (Max == C.G)
    H = (C.B - C.R) * 60 / D + 120;
  else
    H = (C.R - C.G) * 60 / D + 240;
  // Negative angles occur only when red is the maximum and blue exceeds green; 255, 0, 128 gives
  // about -30 and becomes about 330.
  if (H < 0) H += 360;
  Result.H = H;
  return Result;
}

TColor TdxColorSpaceConverter::HSVToColor(const TdxHSV& AHSV) { return HSVToColor(AHSV.H, AHSV.S, AHSV.V); }

TColor TdxColorSpaceConverter::HSVToColor(Double H, Double S, Double V) {
  // V is turned into a clamped channel level first, and P, Q and T are scaled from that rounded
  // level rather than from V itself.
  const Integer Value = GetChannelValue(Nearest(V * 255));
  const Double Sector = H / 60;
  const Integer Whole = Integer(Trunc(Sector));
  const Double F = Sector - Whole;
  const Integer P = Nearest(Value * (1 - S));
  const Integer Q = Nearest(Value * (1 - S * F));
  const Integer T = Nearest(Value * (1 - S * (1 - F)));
  // The double remainder keeps the selector in 0..5, so 360 degrees (Whole = 6) lands in sector 0
  // like 0 degrees. For 120 degrees with S = V = 1, Whole is 2, F is 0, P and T are 0, and case 2
  // gives pure green.
  switch ((Whole % 6 + 6) % 6) {
    case 0: return ColorOfChannels(Value, T, P);
    case 1: return ColorOfChannels(Q, Value, P);
    case 2: return ColorOfChannels(P, Value, T);
    case 3: return ColorOfChannels(P, Q, Value);
    case 4: return ColorOfChannels(T, P, Value);
    default: return ColorOfChannels(Value, P, Q);
  }
}

TdxHSV dxColorToHSV(TColor AColor) { return TdxColorSpaceConverter::ColorToHSV(AColor); }

TColor dxHSVToColor(const TdxHSV& AHSV) { return TdxColorSpaceConverter::HSVToColor(AHSV); }

// ---------------------------------------------------------------------------
// Blending and per-pixel transformations.
const TcxColorTransitionMap DisableMap = {0.0729f, 0.7146f, 0.2125f, 151};
// The three scales of each map sum to 1, so white stays white and a grey keeps its level.
const TcxColorTransitionMap FadeMap = {0.299f, 0.587f, 0.114f, 64};
const TcxColorTransitionMap GrayMap = {0.299f, 0.587f, 0.114f, 255};

namespace {
// The nearest integer, halves to even, for |V| < 2^22 without a library
// call: adding and removing 1.5 x 2^23 leaves V rounded in the current
// (nearest-even) mode; the build never reassociates floating point.
inline Integer FastNearest(Single V) {
  // Between 2^23 and 2^24 a Single can hold only whole numbers, so the addition itself does the
  // rounding. 2.5 becomes 12582914 and returns 2; 3.5 becomes 12582916 and returns 4.
  constexpr Single Magic = 12582912.0f;
  const Single Shifted = V + Magic;
  return Integer(Shifted - Magic);
}

// Rounding comes before clamping, so the value must already lie within the range FastNearest
// handles; blends of byte channels do.
inline Byte ClampNearest(Single V) { return GetChannelValue(FastNearest(V)); }

// One pixel over another with the source scale K (constant alpha / 255).
inline void BlendPixel(const TRGBQuad& S, TRGBQuad& D, Single K) {
  // The source colours are added without being multiplied by their own alpha, so the source must
  // be premultiplied. With K = 1, alpha 128, source blue 100 and destination blue 200, F is 0.498
  // and the result is 100 + 99.6, rounded to 200. Colours brighter than their alpha can exceed 255
  // and are clamped.
  const Single A = K * S.rgbReserved;
  const Single F = 1 - A / 255;
  D.rgbBlue = ClampNearest(K * S.rgbBlue + F * D.rgbBlue);
  D.rgbGreen = ClampNearest(K * S.rgbGreen + F * D.rgbGreen);
  D.rgbRed = ClampNearest(K * S.rgbRed + F * D.rgbRed);
  D.rgbReserved = ClampNearest(A + F * D.rgbReserved);
}

// Replaces the colour by its weighted brightness and leaves alpha as it was.
void ApplyTransitionMap(TRGBQuad& P, const TcxColorTransitionMap& AMap) {
  const Byte V =
      ClampNearest(P.rgbRed * AMap.RedScale + P.rgbGreen * AMap.GreenScale + P.rgbBlue * AMap.BlueScale);
  P.rgbRed = P.rgbGreen = P.rgbBlue = V;
}
}  // namespace

void cxBlendFunction(const TRGBQuad& ASource, TRGBQuad& ADestination, Byte ASourceConstantAlpha) {
  BlendPixel(ASource, ADestination, Single(ASourceConstantAlpha) / 255);
}

// The scale is computed once for the whole run. Both arrays must hold ACount pixels; a count of 0
// touches nothing.
void cxBlendPixels(const TRGBQuad* ASource, TRGBQuad* ADestination, size_t ACount, Byte ASourceConstantAlpha) {
  const Single K = Single(ASourceConstantAlpha) / 255;
  for (size_t I = 0; I < ACount; ++I) BlendPixel(ASource[I], ADestination[I], K);
}

// Applies two different tests. The background colour must match in all four bytes, while the list
// is compared by colour alone. List entries must therefore have a zero top byte, or they can match
// nothing. The list is searched linearly for every pixel tested.
bool TcxPixelTransformation::IsColorTransparent(const TRGBQuad& AColor) const {
  if (cxColorIsEqual(AColor, TransparentBkColor)) return true;
  const Cardinal RGB = dxRGBQuadToCardinal(AColor) & 0xFFFFFF;
  return std::find(TransparentPixels.begin(), TransparentPixels.end(), RGB) != TransparentPixels.end();
}

// Works in place on AWidth x AHeight pixels. Modes run through Opaque skip transparent pixels,
// while those run through All, and the hatch, visit every pixel. A pixel is tested for
// transparency before it is changed, so an effect cannot alter its own selection.
void cxTransformPixels(TRGBQuad* APixels, Integer AWidth, Integer AHeight, TcxBitmapTransformationMode AMode,
                       const TcxPixelTransformation& AParams) {
  if (AWidth <= 0 || AHeight <= 0) return;
  // The factors are widened before multiplying, so a large picture does not overflow Integer.
  const size_t Count = size_t(AWidth) * size_t(AHeight);
  // Runs F over every pixel that is not transparent.
  auto Opaque = [&](auto&& F) {
    for (size_t I = 0; I < Count; ++I)
      if (!AParams.IsColorTransparent(APixels[I])) F(APixels[I]);
  };
  auto All = [&](auto&& F) {
    for (size_t I = 0; I < Count; ++I) F(APixels[I]);
  };
  switch (AMode) {
    case btmDingy:
      Opaque([](TRGBQuad& P) {
        // Fully opaque pixels move three tenths of the way to white: 100 becomes 100 + 47 = 147.
        // Others have all four channels scaled by 200 / 255, alpha included, which keeps
        // premultiplied colours in proportion to their alpha.
        if (P.rgbReserved == 255) {
          P.rgbBlue = Byte(P.rgbBlue + MulDiv(255 - P.rgbBlue, 3, 10));
          P.rgbGreen = Byte(P.rgbGreen + MulDiv(255 - P.rgbGreen, 3, 10));
          P.rgbRed = Byte(P.rgbRed + MulDiv(255 - P.rgbRed, 3, 10));
        } else {
          P.rgbBlue = Byte(MulDiv(P.rgbBlue, 200, 255));
          P.rgbGreen = Byte(MulDiv(P.rgbGreen, 200, 255));
          P.rgbRed = Byte(MulDiv(P.rgbRed, 200, 255));
          P.rgbReserved = Byte(MulDiv(P.rgbReserved, 200, 255));
        }
      });
      break;
    case btmDirty: {
      // The shadow colour is resolved once, outside the pixel loop. Its alpha of 192 scaled by 238
      // / 255 leaves about 30 percent of the greyed pixel visible.
      const TRGBQuad Shadow = dxColorToRGBQuad(clBtnShadow, 0xC0);
      const Single K = 238.0f / 255;
      Opaque([&](TRGBQuad& P) {
        ApplyTransitionMap(P, GrayMap);
        BlendPixel(Shadow, P, K);
      });
      break;
    }
    case btmGrayScale:
      Opaque([](TRGBQuad& P) {
        // A plain average, unlike the weighted brightness of the transition maps: pure red gives
        // 85. The sum is formed in Integer, so it cannot wrap.
        const Byte V = Byte((P.rgbRed + P.rgbGreen + P.rgbBlue) / 3);
        P.rgbRed = P.rgbGreen = P.rgbBlue = V;
      });
      break;
    case btmSetOpaque: All([](TRGBQuad& P) { P.rgbReserved = 255; }); break;
    case btmMakeMask:
      All([&](TRGBQuad& P) { P = AParams.IsColorTransparent(P) ? ClrNone : ClrTransparent; });
      break;
    case btmFade: Opaque([](TRGBQuad& P) { ApplyTransitionMap(P, FadeMap); }); break;
    case btmDisable: Opaque([](TRGBQuad& P) { ApplyTransitionMap(P, DisableMap); }); break;
    case btmCorrectBlend:
      All([&](TRGBQuad& P) {
        // Only an alpha of exactly 0 is replaced, so partly transparent pixels keep their value
        // and pixels in a transparent colour stay as they are.
        if (P.rgbReserved == 0 && !AParams.IsColorTransparent(P)) P.rgbReserved = 255;
      });
      break;
    case btmHatch: {
      const TcxHatchData& H = AParams.HatchData;
      // A zero step would divide by zero: it hatches like a step of one.
      const Integer Step = std::max<Integer>(H.Step, 1);
      const Single K1 = Single(H.Alpha1) / 255, K2 = Single(H.Alpha2) / 255;
      for (Integer Y = 0; Y < AHeight; ++Y) {
        TRGBQuad* Row = APixels + size_t(Y) * size_t(AWidth);
        for (Integer X = 0; X < AWidth; ++X) {
          // Cells of Step x Step pixels alternate like a chessboard, starting with Color1 at the
          // top left. With a step of 4, X = 5 and Y = 2 give 1 + 0, an odd sum, so Color2 is
          // blended there.
          if ((X / Step + Y / Step) % 2 != 0)
            BlendPixel(H.Color2, Row[X], K2);
          else
            BlendPixel(H.Color1, Row[X], K1);
        }
      }
      break;
    }
    case btmClear: All([&](TRGBQuad& P) { P = AParams.TransparentBkColor; }); break;
    case btmResetAlpha: All([](TRGBQuad& P) { P.rgbReserved = 0; }); break;
    case btmExtractLayer:
      All([&](TRGBQuad& P) {
        if (AParams.IsColorTransparent(P)) P = ClrTransparent;
      });
      break;
  }
}

// ---------------------------------------------------------------------------
// Rotation, mirroring and opaque runs.
TRGBColors cxRotatePixels(const TRGBColors& APixels, Integer AWidth, Integer AHeight, TcxRotationAngle AAngle,
                          bool AFlipVertically) {
  // Negative sizes count as 0 and give an empty result.
  const size_t W = size_t(std::max(AWidth, 0)), H = size_t(std::max(AHeight, 0));
  TRGBColors Result(W * H);
  // When the input holds too few pixels, the result still has full size but contains only
  // value-initialised pixels, so its size does not tell the caller that anything was copied.
  if (Result.empty() || APixels.size() < W * H) return Result;
  for (size_t I = 0; I < H; ++I) {
    const TRGBQuad* Row = APixels.data() + I * W;
    for (size_t J = 0; J < W; ++J) {
      size_t Index;
      // For the quarter turns the result is H wide and W tall, and the caller must swap its
      // dimensions. raPlus90 turns counter-clockwise: in a 3 x 2 picture the top-right pixel (I =
      // 0, J = 2) goes to index 0. The vertical flip is applied to the turned picture, reversing
      // the order of its rows.
      switch (AAngle) {
        case raPlus90: Index = AFlipVertically ? I + H * J : I + H * (W - 1 - J); break;
        case raMinus90: Index = AFlipVertically ? H * (W - J) - 1 - I : H * (J + 1) - 1 - I; break;
        case ra180: Index = AFlipVertically ? W * (I + 1) - 1 - J : W * (H - I) - 1 - J; break;
        default: Index = AFlipVertically ? J + W * (H - 1 - I) : J + W * I; break;
      }
      Result[Index] = Row[J];
    }
  }
  return Result;
}

// Reverses each row in place; the order of rows stays the same, and the middle pixel of an odd
// width does not move.
void cxFlipPixelsHorizontally(TRGBQuad* APixels, Integer AWidth, Integer AHeight) {
  for (Integer Y = 0; Y < AHeight; ++Y) {
    TRGBQuad* Row = APixels + size_t(Y) * size_t(AWidth);
    std::reverse(Row, Row + AWidth);
  }
}

// Lists the visible parts as rectangles one pixel high, in order from top to bottom and left to
// right. Runs in neighbouring rows are not merged. The comparison ignores alpha.
std::vector<TRect> cxGetOpaqueRuns(const TRGBColors& APixels, Integer AWidth, Integer AHeight,
                                   const TRGBQuad& ATransparent) {
  std::vector<TRect> Runs;
  if (AWidth <= 0 || AHeight <= 0 || APixels.size() < size_t(AWidth) * size_t(AHeight)) return Runs;
  const Cardinal Transparent = dxRGBQuadToCardinal(ATransparent) & 0xFFFFFF;
  for (Integer Y = 0; Y < AHeight; ++Y) {
    const TRGBQuad* Row = APixels.data() + size_t(Y) * size_t(AWidth);
    Integer Count = 0;
    // X runs one step past the row so that a run reaching the right edge is closed too. In a row
    // of 5 with transparent pixels at 0 and 3, the runs cover 1 to 3 and 4 to 5, with the right
    // edge excluded.
    for (Integer X = 0; X <= AWidth; ++X) {
      if (X < AWidth && (dxRGBQuadToCardinal(Row[X]) & 0xFFFFFF) != Transparent) {
        ++Count;
        continue;
      }
      if (Count > 0) Runs.push_back(TRect{X - Count, Y, X, Y + 1});
      Count = 0;
    }
  }
  return Runs;
}

// ---------------------------------------------------------------------------
// Lanczos-3.
namespace {
constexpr Single Pi = 3.14159265358979f;

Single Sinc(Single X) {
  // The limit at 0 is 1; the formula below would divide zero by zero.
  if (X == 0) return 1;
  const Single A = Pi * X;
  return std::sin(A) / A;
}

// The kernel peaks at 1, is practically 0 at the other whole numbers and has negative lobes. Those
// lobes keep edges sharp but can push a sum below 0 or above 255.
Single Lanczos3(Single X) { return std::fabs(X) < 3 ? Sinc(X) * Sinc(X / 3) : 0; }

// Reflected at the edges, then kept inside for images too small to reflect into.
Integer SourceIndex(Integer J, Integer ASize) {
  if (J < 0)
    J = -J;
  else if (J >= ASize)
    J = 2 * ASize - 1 - J;
  // One reflection may not be enough: with a size of 2, J = -3 becomes 3 and is limited to 1. The
  // result is a valid index for any size of at least 1.
  return std::clamp(J, 0, ASize - 1);
}

// Applies the filter along rows: ADest (ACount rows of ADestWidth) from
// ASource (ACount rows of ASourceWidth).
void FilterRows(const TRGBQuad* ASource, Integer ASourceWidth, TRGBQuad* ADest, Integer ADestWidth, Integer ACount,
                const TContributorList& AFilter) {
  for (Integer Y = 0; Y < ACount; ++Y) {
    const TRGBQuad* Src = ASource + size_t(Y) * size_t(ASourceWidth);
    TRGBQuad* Dst = ADest + size_t(Y) * size_t(ADestWidth);
    for (Integer X = 0; X < ADestWidth; ++X) {
      // Weights are fixed point with 256 standing for 1.0. The division removes that scale,
      // truncating, and the clamp catches overshoot from negative weights. As a filter's weights
      // sum to 256, a row of constant 200 comes out as exactly 200.
      Integer B = 0, G = 0, R = 0, A = 0;
      for (const TContributor& C : AFilter[size_t(X)].Contributors) {
        const TRGBQuad& P = Src[C.Pixel];
        B += C.Weight * P.rgbBlue;
        G += C.Weight * P.rgbGreen;
        R += C.Weight * P.rgbRed;
        A += C.Weight * P.rgbReserved;
      }
      Dst[X] = TRGBQuad{GetChannelValue(B / 256), GetChannelValue(G / 256), GetChannelValue(R / 256),
                        GetChannelValue(A / 256)};
    }
  }
}

// Applies the filter along columns, a whole destination row at a time.
void FilterColumns(const TRGBQuad* ASource, TRGBQuad* ADest, Integer AWidth, Integer ADestHeight,
                   const TContributorList& AFilter) {
  // Holds four running sums per column. Adding a whole source row at a time reads memory in order
  // instead of jumping a row for every contributor. The sums must be cleared before each
  // destination row.
  std::vector<Integer> Sums(size_t(AWidth) * 4);
  for (Integer Y = 0; Y < ADestHeight; ++Y) {
    std::fill(Sums.begin(), Sums.end(), 0);
    // In this pass Pixel is a source row number, not a column.
    for (const TContributor& C : AFilter[size_t(Y)].Contributors) {
      const TRGBQuad* Src = ASource + size_t(C.Pixel) * size_t(AWidth);
      Integer* S = Sums.data();
      for (Integer X = 0; X < AWidth; ++X, S += 4) {
        S[0] += C.Weight * Src[X].rgbBlue;
        S[1] += C.Weight * Src[X].rgbGreen;
        S[2] += C.Weight * Src[X].rgbRed;
        S[3] += C.Weight * Src[X].rgbReserved;
      }
    }
    TRGBQuad* Dst = ADest + size_t(Y) * size_t(AWidth);
    const Integer* S = Sums.data();
    for (Integer X = 0; X < AWidth; ++X, S += 4)
      Dst[X] = TRGBQuad{GetChannelValue(S[0] / 256), GetChannelValue(S[1] / 256), GetChannelValue(S[2] / 256),
                        GetChannelValue(S[3] / 256)};
  }
}
}  // namespace

// Uses distances between pixel centres, so the first and last pixels of both sizes coincide: from
// 5 to 9 the scale is 8 / 4 = 2, and destination pixel 8 maps to source 4. With a size of 1 this
// would divide by zero or give a zero scale, so the plain ratio is used.
Single cxLanczos3Scale(Integer ASourceSize, Integer ADestSize) {
  if (ASourceSize == 1 || ADestSize == 1) return Single(ADestSize) / Single(ASourceSize);
  return Single(ADestSize - 1) / Single(ASourceSize - 1);
}

// Builds one entry per destination pixel with the source pixels it reads and their weights. The
// same list serves rows and columns. A source size or scale that is not positive yields entries
// without contributors, for which the passes write zeros.
TContributorList cxBuildLanczos3Filter(Integer ASourceSize, Integer ADestSize, Single AScale) {
  TContributorList Result(size_t(std::max(ADestSize, 0)));
  if (ASourceSize <= 0 || AScale <= 0) return Result;
  // When shrinking, the kernel is stretched so that every source pixel still contributes. A scale
  // of 0.5 gives a width of 2 and a radius of 6; when enlarging, the radius stays 3.
  const Single Width = AScale < 1 ? 1 / AScale : 1;
  const Single Radius = 3 * Width;
  for (Integer I = 0; I < ADestSize; ++I) {
    TContributorEntry& Entry = Result[size_t(I)];
    const Single Center = Single(I) / AScale;
    const Integer First = Integer(std::floor(Center - Radius)), Last = Integer(std::ceil(Center + Radius));
    Integer Sum = 0;
    for (Integer J = First; J <= Last; ++J) {
      const Integer Weight = NearestSingle(Lanczos3((Center - Single(J)) / Width) / Width * 256);
      if (Weight == 0) continue;
      // Near an edge, reflection can list the same source pixel more than once. The passes simply
      // add all contributions, so duplicates need no merging.
      Entry.Contributors.push_back(TContributor{SourceIndex(J, ASourceSize), Weight});
      Sum += Weight;
    }
    // The rounded weights rarely sum to 1.0: the rest goes to the heaviest
    // contributor, so that a uniform picture stays uniform and a strong
    // shrink, whose weights all round to 0, still samples its source.
    if (Entry.Contributors.empty()) {
      // The peak weight is about 256 / Width, which rounds to 0 from a width of 512 upwards; the
      // nearest source pixel then takes the full weight.
      Entry.Contributors.push_back(TContributor{SourceIndex(NearestSingle(Center), ASourceSize), 256});
    } else {
      auto Heaviest = std::max_element(Entry.Contributors.begin(), Entry.Contributors.end(),
                                       [](const TContributor& A, const TContributor& B) { return A.Weight < B.Weight; });
      // Sum must cover exactly the weights stored above, otherwise the total would not be 256 and
      // flat areas would change brightness.
      Heaviest->Weight += 256 - Sum;
    }
    Entry.Count = Integer(Entry.Contributors.size());
  }
  return Result;
}

// Filters rows first, then columns. ADest must have room for ADestWidth x ADestHeight pixels, and
// it is written only after the source has been read completely. Sizes that are not positive leave
// it untouched.
void cxLanczos3Resize(const TRGBQuad* ASource, Integer ASourceWidth, Integer ASourceHeight, TRGBQuad* ADest,
                      Integer ADestWidth, Integer ADestHeight) {
  if (ASourceWidth <= 0 || ASourceHeight <= 0 || ADestWidth <= 0 || ADestHeight <= 0) return;
  const TContributorList Horizontal =
      cxBuildLanczos3Filter(ASourceWidth, ADestWidth, cxLanczos3Scale(ASourceWidth, ADestWidth));
  // The intermediate picture already has the new width but still the old height. Its channels are
  // bytes, so the first pass is truncated and clamped before the second begins.
  TRGBColors Between(size_t(ADestWidth) * size_t(ASourceHeight));
  FilterRows(ASource, ASourceWidth, Between.data(), ADestWidth, ASourceHeight, Horizontal);
  const TContributorList Vertical =
      cxBuildLanczos3Filter(ASourceHeight, ADestHeight, cxLanczos3Scale(ASourceHeight, ADestHeight));
  FilterColumns(Between.data(), ADest, ADestWidth, ADestHeight, Vertical);
}

// ---------------------------------------------------------------------------
// Gradients.
std::vector<TcxGradientStrip> cxGetGradientStrips(Integer AExtent, TColor AColor1, TColor AColor2) {
  std::vector<TcxGradientStrip> Result;
  // At most 256 strips are made, and never more than there are pixels, so each strip is at least
  // one pixel long.
  const Integer Count = std::min(AExtent, 256);
  if (Count <= 0) return Result;
  const TChannels C1 = ChannelsOf(AColor1), C2 = ChannelsOf(AColor2);
  auto Channel = [Count](Integer AFrom, Integer ATo, Integer AIndex) {
    // Dividing by Count - 1 makes the first strip exactly AColor1 and the last exactly AColor2. A
    // single strip would divide by zero and takes AColor1.
    return Count == 1 ? AFrom : AFrom + MulDiv(AIndex, ATo - AFrom, Count - 1);
  };
  Integer Start = 0;
  for (Integer I = 0; I < Count; ++I) {
    // Each end is computed from the full extent, so rounding errors do not add up and the last end
    // equals AExtent. For an extent of 600 the first two strips are 0 to 2 and 2 to 5. Each strip
    // starts where the previous one ended.
    const Integer Finish = MulDiv(I + 1, AExtent, Count);
    if (Finish > Start)
      Result.push_back(TcxGradientStrip{
          Start, Finish, ColorOfChannels(Channel(C1.R, C2.R, I), Channel(C1.G, C2.G, I), Channel(C1.B, C2.B, I))});
    Start = Finish;
    if (Finish >= AExtent) break;
  }
  return Result;
}

// Returns one colour per pixel, running from AColor1 to AColor2 in two linear halves.
// AGradientPercent sets the middle: 0 keeps AColor1 there, 100 gives the midpoint and 200 gives
// AColor2.
std::vector<TColor> cxGetTubeGradientColors(Integer AExtent, TColor AColor1, TColor AColor2, Integer AGradientPercent) {
  std::vector<TColor> Result;
  if (AExtent <= 0) return Result;
  const Integer N = AExtent, Half = N / 2;
  const TChannels C1 = ChannelsOf(AColor1), C2 = ChannelsOf(AColor2);
  auto Channel = [&](Integer A, Integer B, Integer I) {
    // For A = 200, B = 100, 100 percent and N = 10, D is 50 and the middle is 150. Index 0 gives
    // 200, index 4 gives 156, index 6 gives 133 and index 9 gives 100.
    const Integer D = MulDiv(A - B, AGradientPercent, 200);
    // This test must come first: with an extent of 1, Half and N - 1 are both 0, and the formulas
    // below would divide by them.
    if (I == Half) return (A - D) & 0xFF;
    if (I < Half) return (A + MulDiv(I, -MulDiv(D, N, Half), N - 1)) & 0xFF;
    // U is where the second slope would start if extended back to index 0, so that it meets the
    // middle colour and ends at B. The mask keeps each channel within its byte for packing; it
    // wraps rather than clamps.
    const Integer U = MulDiv(A - D - B, N, Half) + B;
    return (U + MulDiv(I, B - U, N - 1)) & 0xFF;
  };
  Result.reserve(size_t(N));
  for (Integer I = 0; I < N; ++I)
    Result.push_back(TColor(Channel(C1.R, C2.R, I) | Channel(C1.G, C2.G, I) << 8 | Channel(C1.B, C2.B, I) << 16));
  return Result;
}

// ---------------------------------------------------------------------------
// The XDBM stored form.
namespace {
constexpr size_t XDBMHeaderSize = 10;
// The count shares its byte with the literal flag in the top bit, so it has seven bits; this limit
// stays below their maximum of 127.
constexpr Integer MaxRun = 125;

// Appends run-length codes over AData (a whole number of ABlock-byte blocks).
void EncodeBlocks(const Byte* AData, size_t ABlocks, size_t ABlock, TBytes& AOut) {
  auto Block = [&](size_t I) { return AData + I * ABlock; };
  auto Same = [&](size_t I, size_t J) { return std::memcmp(Block(I), Block(J), ABlock) == 0; };
  size_t Pos = 0;
  while (Pos < ABlocks) {
    // A last block on its own has no successor to compare with and is written as a literal run of
    // one.
    if (Pos + 1 >= ABlocks) {
      AOut.push_back(0x81);
      AOut.insert(AOut.end(), Block(Pos), Block(Pos) + ABlock);
      ++Pos;
      continue;
    }
    // The first pair decides the kind of run. With one-byte blocks, A A A B C C is written as 03
    // A, 81 B, 02 C.
    const bool Repeat = Same(Pos, Pos + 1);
    size_t Count = 1, Last = Pos;
    for (size_t Next = Pos + 1; Count < MaxRun && Next < ABlocks; ++Next) {
      const bool Equal = Same(Next, Last);
      if (Repeat != Equal) {
        // Count is at least 2 here, because the first comparison already matched the kind of run.
        // Every pass therefore consumes at least one block and the loop ends.
        if (!Repeat) --Count;  // the repeated block begins the next run
        break;
      }
      ++Count;
      Last = Next;
    }
    if (Repeat) {
      AOut.push_back(Byte(Count));
      AOut.insert(AOut.end(), Block(Pos), Block(Pos) + ABlock);
    } else {
      AOut.push_back(Byte(Count | 0x80));
      AOut.insert(AOut.end(), Block(Pos), Block(Pos) + Count * ABlock);
    }
    Pos += Count;
  }
}

// Decodes codes from [P, End) with blocks of ABlock bytes; a read cut short
// by the end of the data, or output beyond AMax bytes, ends the decoding.
void DecodeBlocks(const Byte* P, const Byte* End, size_t ABlock, size_t AMax, TBytes& AOut) {
  // The low seven bits of a code are the block count. With the top bit set, that many blocks
  // follow; otherwise one block follows and is repeated.
  while (P < End) {
    const Byte Code = *P++;
    const size_t Count = Code & 0x7F;
    const size_t Want = Count * ABlock;
    // The inner minimum keeps the unsigned subtraction from wrapping. A run that does not fit is
    // dropped whole: with a limit of 10, 8 bytes written and 3 wanted, decoding stops at 8.
    if (Want > AMax - std::min(AMax, AOut.size())) return;
    if (Code & 0x80) {
      const size_t Have = std::min<size_t>(Want, size_t(End - P));
      // A literal run cut short still delivers the bytes it has, whereas a repeated block cut
      // short delivers none.
      AOut.insert(AOut.end(), P, P + Have);
      P += Have;
      if (Have < Want) return;
    } else {
      if (size_t(End - P) < ABlock) return;
      for (size_t I = 0; I < Count; ++I) AOut.insert(AOut.end(), P, P + ABlock);
      P += ABlock;
    }
  }
}
}  // namespace

// Writes a 10-byte header (payload size, signature, version 2), then the block size, the number of
// leading raw bytes, those bytes and the runs. The block size is limited to 1..255 because it is
// stored in one byte.
TBytes cxCompressBitmapData(const Byte* AData, size_t ASize, Integer ABlockSize) {
  const size_t Block = size_t(std::clamp(ABlockSize, 1, 255));
  // The odd bytes go in front uncompressed so that the rest divides into whole blocks. For 10
  // bytes in blocks of 4, 2 raw bytes precede 2 blocks.
  const size_t Shift = ASize % Block;
  TBytes Out(XDBMHeaderSize + 2);
  Out[XDBMHeaderSize] = Byte(Block);
  Out[XDBMHeaderSize + 1] = Byte(Shift);
  Out.insert(Out.end(), AData, AData + Shift);
  EncodeBlocks(AData + Shift, (ASize - Shift) / Block, Block, Out);
  // The size is known only after encoding and does not count the header.
  PutLE32(Out.data(), Cardinal(Out.size() - XDBMHeaderSize));
  std::memcpy(Out.data() + 4, XDBMSignature, 4);
  Out[8] = 2;
  Out[9] = 0;
  return Out;
}

// False means that the header is too short or carries another signature. Truncated data, exceeding
// AMaxResult and unknown versions still return True with a partial or empty result, so a caller
// that knows the expected length must compare it. AUsed tells where the following data begins.
bool cxDecompressBitmapData(const Byte* AData, size_t ASize, TBytes& AResult, size_t& AUsed, size_t AMaxResult) {
  AResult.clear();
  AUsed = 0;
  if (ASize < XDBMHeaderSize || std::memcmp(AData + 4, XDBMSignature, 4) != 0) return false;
  // The stored size is limited to the bytes present, so End cannot pass the input.
  const size_t Size = std::min<size_t>(GetLE32(AData), ASize - XDBMHeaderSize);
  const Word Version = GetLE16(AData + 8);
  const Byte* P = AData + XDBMHeaderSize;
  const Byte* End = P + Size;
  AUsed = XDBMHeaderSize + Size;
  // Version 1 has no block size or raw prefix; its payload is runs of single bytes.
  if (Version == 1) {
    DecodeBlocks(P, End, 1, AMaxResult, AResult);
  } else if (Version == 2 && End - P >= 2) {
    // The raw prefix is limited by its stored length, the bytes left and the permitted output,
    // whichever is smallest.
    const size_t Block = P[0], Shift = std::min({size_t(P[1]), size_t(End - P - 2), AMaxResult});
    P += 2;
    AResult.insert(AResult.end(), P, P + Shift);
    P += Shift;
    // A block size of 0 would give runs without content, so only the raw prefix is returned.
    if (Block > 0) DecodeBlocks(P, End, Block, AMaxResult, AResult);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Text lines.
void cxSplitTextLines(const String& AText, Integer AMaxWidth, const std::function<Integer(const String&)>& AMeasure,
                      TStrings* ALines) {
  // Empty text adds no line at all, not even an empty one.
  if (AText.empty()) return;
  const Integer Len = Integer(AText.size());
  // Positions count from 1.
  auto At = [&](Integer I) { return AText[size_t(I - 1)]; };
  auto IsBreak = [&](Integer I) { return At(I) == u'\r' || At(I) == u'\n'; };
  auto IsDelimiter = [&](Integer I) { return At(I) == u' ' || At(I) == u'\t' || IsBreak(I); };
  auto IsDoubleDelimiter = [&](Integer I) { return I > 1 && IsDelimiter(I) && IsDelimiter(I - 1); };
  auto Copy = [&](Integer AFrom, Integer ATo) {  // [AFrom, ATo], empty when reversed
    return ATo < AFrom ? String() : AText.substr(size_t(AFrom - 1), size_t(ATo - AFrom + 1));
  };
  auto SkipBreaks = [&](Integer I) {
    while (I <= Len && IsBreak(I)) ++I;
    return I;
  };

  // LineStart is the first character of the line being built and PrevFinish the end of the last
  // word accepted. Each turn finds the next word and decides whether the line must end before it.
  // For "aa bb cc" with one unit per character and a width of 5, the third word measures 8, so "aa
  // bb" is added and the line restarts at "cc".
  Integer LineStart = 1, PrevFinish = 0;
  Integer Start, Finish;
  do {
    // One delimiter between words is skipped, but the second of two in a row starts the next word,
    // so extra spaces are measured and kept with it.
    Start = PrevFinish + 1;
    while (Start <= Len && IsDelimiter(Start) && !IsDoubleDelimiter(Start)) ++Start;
    Finish = Start;
    while (Finish < Len && !IsDelimiter(Finish + 1)) ++Finish;

    // A line break anywhere up to the end of the word takes precedence over the width.
    Integer BreakAt = 0;
    for (Integer I = LineStart; I <= std::min(Finish, Len); ++I)
      if (IsBreak(I)) {
        BreakAt = I;
        break;
      }
    if (BreakAt > 0) {
      ALines->Add(Copy(LineStart, BreakAt - 1));
      // All adjacent break characters are skipped together. CR LF therefore counts as one break,
      // and directly consecutive empty lines disappear.
      LineStart = SkipBreaks(BreakAt + 1);
    } else if (PrevFinish >= LineStart && AMeasure(Copy(LineStart, Finish)) > AMaxWidth) {
      // A word wider than the line stays on its own line: no empty line before it.
      ALines->Add(Copy(LineStart, PrevFinish));
      // The new line starts at the word that did not fit; the delimiter skipped before it appears
      // on neither line.
      LineStart = SkipBreaks(Start);
    }
    PrevFinish = Finish;
  } while (Finish < Len);
  // The remainder is added without a condition, so text ending in a break produces a final empty
  // line.
  ALines->Add(Copy(LineStart, Len));
}

// ---------------------------------------------------------------------------
// Image placing.

TRect cxGetImageRect(const TRect& ADrawRect, const TSize& AImageSize, TcxImageFitMode AFitMode) {
  return cxGetImageRect(ADrawRect, AImageSize, AFitMode, true, 100);
}

TRect cxGetImageRect(const TRect& ADrawRect, const TSize& AImageSize, TcxImageFitMode AFitMode, bool ACentre,
                     Integer AScale) {
  // An empty image has no proportions and would divide by zero; the whole drawing rectangle is
  // returned.
  if (AImageSize.cx <= 0 || AImageSize.cy <= 0) return ADrawRect;
  const Integer W = cxRectWidth(ADrawRect);
  const Integer H = cxRectHeight(ADrawRect);
  const double KX = double(W) / AImageSize.cx;
  const double KY = double(H) / AImageSize.cy;
  // The smaller factor wins, so the image fits on both sides. The limiting side takes the exact
  // rectangle size and the other is truncated. A 40 x 40 image in 100 x 50 has factors 2.5 and
  // 1.25 and becomes 50 x 50.
  const auto Proportional = [&] {
    return KX >= KY ? TSize{Integer(std::trunc(AImageSize.cx * KY)), H}
                    : TSize{W, Integer(std::trunc(KX * AImageSize.cy))};
  };
  TSize Size;
  switch (AFitMode) {
    case ifmNormal:
      // AScale is a percentage and affects this mode only.
      Size = TSize{MulDiv(AImageSize.cx, AScale, 100), MulDiv(AImageSize.cy, AScale, 100)};
      break;
    case ifmStretch:
      Size = TSize{W, H};
      break;
    case ifmProportionalStretch:
      Size = Proportional();
      break;
    case ifmFit:
      // Fit shrinks but never enlarges: the 40 x 40 image in 100 x 50 keeps its size.
      Size = std::min(KX, KY) >= 1 ? AImageSize : Proportional();
      break;
    case ifmFill:
      // Here the larger factor wins, so the rectangle is covered and the image may extend beyond
      // it. The same image becomes 100 x 100 and, when centred, starts 25 pixels above the
      // rectangle. Clipping is left to the caller.
      Size = KX > KY ? TSize{W, Integer(std::trunc(KX * AImageSize.cy))}
                     : TSize{Integer(std::trunc(AImageSize.cx * KY)), H};
      break;
  }
  return ACentre ? cxRectCenter(ADrawRect, Size) : cxRectBounds(ADrawRect.Left, ADrawRect.Top, Size.cx, Size.cy);
}
