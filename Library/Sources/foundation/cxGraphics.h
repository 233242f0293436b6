// The library's graphics: colours by name and colour arithmetic, the pixel
// maths under the bitmaps (blending, Lanczos resampling, transformations,
// rotation, the compressed stored form), and, in the Windows build
// (cxGraphicsWin.h), regions, the canvas, the bitmap classes, fills, alpha
// blending and the text routines.
//
// This half builds everywhere: it works on resolved colours and on plain
// pixel arrays and is tested natively.
#pragma once

#include "cxClasses.h"
#include "dxCoreGraphics.h"

#include <cstdint>
#include <functional>

// ---------------------------------------------------------------------------
// Shared enumerations and constants.
NV_ENUM(TcxBorder, bLeft, bTop, bRight, bBottom)
using TcxBorders = TSet<TcxBorder>;
inline constexpr TcxBorders cxBordersAll = {bLeft, bTop, bRight, bBottom};
NV_ENUM(TcxRegionOperation, roSet, roAdd, roSubtract, roIntersect)
NV_ENUM(TcxRotationAngle, ra0, raPlus90, raMinus90, ra180)
// A button's state as the painters pass it (the text colour of a skin
// element and the fading of a control part follow it).
NV_ENUM(TcxButtonState, cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled)
using TcxAlignmentVert = TcxVerticalAlignment;
NV_ENUM(TcxBitmapTransformationMode, btmDingy, btmDirty, btmGrayScale, btmSetOpaque, btmMakeMask, btmFade,
        btmDisable, btmCorrectBlend, btmHatch, btmClear, btmResetAlpha, btmExtractLayer)

// Text flags of the canvas. The horizontal alignment is the low three bits,
// the vertical one the next three.
inline constexpr Integer cxAlignLeft = 1;
inline constexpr Integer cxAlignRight = 2;
inline constexpr Integer cxAlignHCenter = 4;
inline constexpr Integer cxAlignTop = 8;
inline constexpr Integer cxAlignBottom = 16;
inline constexpr Integer cxAlignVCenter = 32;
inline constexpr Integer cxAlignCenter = 36;
inline constexpr Integer cxSingleLine = 64;
inline constexpr Integer cxDontClip = 128;
inline constexpr Integer cxExpandTabs = 256;
inline constexpr Integer cxShowPrefix = 512;
inline constexpr Integer cxWordBreak = 1024;
inline constexpr Integer cxShowEndEllipsis = 2048;
inline constexpr Integer cxCalcRect = 4096;
inline constexpr Integer cxDontPrint = 4096;
inline constexpr Integer cxShowPathEllipsis = 8192;
inline constexpr Integer cxDontBreakChars = 16384;
inline constexpr Integer cxNoFullWidthCharBreak = 32768;
inline constexpr Integer cxAlignHorzMask = 7;
inline constexpr Integer cxAlignVertMask = 0x38;

inline constexpr Integer cxDesignSelectionWidth = 2;
// The side of the square that stands for "no clip region".
inline constexpr Integer cxMaxRegionSize = 30000;
inline constexpr TColor clcxLightGray = 0xCFCFCF;
inline constexpr Byte cxDefaultAlphaValue = 200;
inline constexpr Cardinal SysColorPrefix = 0xFF000000;

// ---------------------------------------------------------------------------
// Colours by name: 141 web colours, then 28 system colours.
struct TcxColorInfo {
  String Name;
  TColor Color;
};
inline constexpr Integer cxColorsByNameCount = 169;
extern const TcxColorInfo cxColorsByName[cxColorsByNameCount];

// ---------------------------------------------------------------------------
// Colour arithmetic. System colours are resolved first unless said otherwise.
bool cxColorIsValid(TColor AColor);  // neither clNone nor clDefault
bool cxColorIsEqual(const TRGBQuad& AColor1, const TRGBQuad& AColor2);
void cxExchangeColors(TColor& AColor1, TColor& AColor2);
// ADefaultColor for clDefault, else AColor (not resolved).
TColor cxGetActualColor(TColor AColor, TColor ADefaultColor);
Byte GetChannelValue(Integer AValue);  // clamped to 0..255
TColor dxInvertColor(TColor AColor);
// The closest colour the screen shows.
TColor dxGetNearestColor(TColor AColor);
// Each channel c becomes APercent x c / 100, truncated.
TColor dxGetDarkerColor(TColor AColor, Byte APercent);
// Each channel c becomes 255 - (255 - c) x APercent / 100, truncated.
TColor dxGetLighterColor(TColor AColor, Byte APercent);
// APercent of AColor1 and the rest of AColor2, through dxGetNearestColor.
TColor dxGetMiddleRGB(TColor AColor1, TColor AColor2, Integer APercent);
// Negative percentages darken (and saturate), positive ones lighten.
TColor dxGetColorTint(TColor AColor, Integer ATintPercent);
// Percentages of clBtnFace, clHighlight and clWindow, each channel clamped.
TColor GetLightColor(ShortInt ABtnFaceColorPart, ShortInt AHighlightColorPart, ShortInt AWindowColorPart);
TColor GetLightSelColor();
TColor GetLightDownedSelColor();

struct TdxHSL {
  Double H = 0, S = 0, L = 0;  // each 0..1
};
struct TdxHSV {
  Double H = 0, S = 0, V = 0;  // H in degrees 0..360, S and V 0..1
};

class TdxColorSpaceConverter : public TObject {
  NV_CLASS(TdxColorSpaceConverter, TObject)
 public:
  static TdxHSL ColorToHSL(TColor AColor);
  static TColor HSLToColor(const TdxHSL& AHSL);
  static TColor HSLToColor(Double H, Double S, Double L);
  static TdxHSV ColorToHSV(TColor AColor);
  static TColor HSVToColor(const TdxHSV& AHSV);
  static TColor HSVToColor(Double H, Double S, Double V);
};
TdxHSV dxColorToHSV(TColor AColor);
TColor dxHSVToColor(const TdxHSV& AHSV);

// ---------------------------------------------------------------------------
// Pixels.

// Opaque white and fully transparent black.
inline constexpr TRGBQuad ClrNone = {255, 255, 255, 255};
inline constexpr TRGBQuad ClrTransparent = {0, 0, 0, 0};

// Grey factors for red, green and blue, and the constant alpha the image
// drawing uses with them.
struct TcxColorTransitionMap {
  Single RedScale;
  Single GreenScale;
  Single BlueScale;
  Byte SrcConstantAlpha;
};
extern const TcxColorTransitionMap DisableMap;
extern const TcxColorTransitionMap FadeMap;
extern const TcxColorTransitionMap GrayMap;

struct TcxHatchData {
  TRGBQuad Color1;
  Byte Alpha1;
  TRGBQuad Color2;
  Byte Alpha2;
  Byte Step;
};

// Premultiplied source-over: ASource at ASourceConstantAlpha over ADestination.
void cxBlendFunction(const TRGBQuad& ASource, TRGBQuad& ADestination, Byte ASourceConstantAlpha);
// cxBlendFunction over ACount pixels.
void cxBlendPixels(const TRGBQuad* ASource, TRGBQuad* ADestination, size_t ACount, Byte ASourceConstantAlpha);

// What the per-pixel transformations need to know: the colours they leave
// alone (the background colour by all four bytes, the others by red, green
// and blue as 0x00RRGGBB) and the hatch.
struct TcxPixelTransformation {
  TRGBQuad TransparentBkColor = ClrTransparent;
  std::vector<Cardinal> TransparentPixels;
  TcxHatchData HatchData{};
  bool IsColorTransparent(const TRGBQuad& AColor) const;
};
// Runs the mode's pixel routine over a bottom-up W x H array (Y counts from
// the bottom row, as the hatch sees it).
void cxTransformPixels(TRGBQuad* APixels, Integer AWidth, Integer AHeight, TcxBitmapTransformationMode AMode,
                       const TcxPixelTransformation& AParams);

// The pixels of a top-down W x H array turned by the angle and, when asked,
// mirrored upside down afterwards; quarter turns give an H x W array.
TRGBColors cxRotatePixels(const TRGBColors& APixels, Integer AWidth, Integer AHeight, TcxRotationAngle AAngle,
                          bool AFlipVertically);
// Mirrors every row left to right.
void cxFlipPixelsHorizontally(TRGBQuad* APixels, Integer AWidth, Integer AHeight);

// The rectangles (one row high) of the pixels of a top-down array whose red,
// green and blue differ from ATransparent's, as runs from left to right.
std::vector<TRect> cxGetOpaqueRuns(const TRGBColors& APixels, Integer AWidth, Integer AHeight,
                                   const TRGBQuad& ATransparent);

// ---------------------------------------------------------------------------
// Lanczos-3 resampling in 8-bit fixed point (weight 256 = 1.0).
struct TContributor {
  Integer Pixel;   // source index
  Integer Weight;
};
struct TContributorEntry {
  Integer Count = 0;
  std::vector<TContributor> Contributors;
};
using TContributorList = std::vector<TContributorEntry>;

// The filter of one axis for ASourceSize -> ADestSize pixels at scale AScale.
// Source indices outside the image are reflected at its edges and then
// clamped, so images of one or two pixels stay inside; each destination
// pixel's weights sum to exactly 256.
TContributorList cxBuildLanczos3Filter(Integer ASourceSize, Integer ADestSize, Single AScale);
// The scale of one axis: ADest / ASource when either is 1, else
// (ADest - 1) / (ASource - 1).
Single cxLanczos3Scale(Integer ASourceSize, Integer ADestSize);
// Resamples all four channels, rows first, then columns. Nothing when a
// size is 0.
void cxLanczos3Resize(const TRGBQuad* ASource, Integer ASourceWidth, Integer ASourceHeight, TRGBQuad* ADest,
                      Integer ADestWidth, Integer ADestHeight);

// ---------------------------------------------------------------------------
// Gradients.

// One band of a software gradient: [Start, Finish) along the axis.
struct TcxGradientStrip {
  Integer Start;
  Integer Finish;
  TColor Color;
};
// At most 256 bands over AExtent pixels from AColor1 to AColor2 (both
// resolved); empty bands are left out.
std::vector<TcxGradientStrip> cxGetGradientStrips(Integer AExtent, TColor AColor1, TColor AColor2);
// The colour of each of the AExtent one-pixel strips of a tube gradient.
std::vector<TColor> cxGetTubeGradientColors(Integer AExtent, TColor AColor1, TColor AColor2, Integer AGradientPercent);

// ---------------------------------------------------------------------------
// The compressed stored form of a bitmap's data ("XDBM", version 2): a
// 10-byte header (size of what follows, signature, version), the block size
// and shift, the shift's raw bytes, then run-length codes over blocks.
inline constexpr const char XDBMSignature[4] = {'X', 'D', 'B', 'M'};
TBytes cxCompressBitmapData(const Byte* AData, size_t ASize, Integer ABlockSize);
// False when AData does not start with an XDBM header (the plain form);
// otherwise the rebuilt data and how many bytes of AData the form took.
// Never reads past ASize; damaged codes end the decoding early, and so does
// a result that would pass AMaxResult bytes.
bool cxDecompressBitmapData(const Byte* AData, size_t ASize, TBytes& AResult, size_t& AUsed,
                            size_t AMaxResult = SIZE_MAX);

// ---------------------------------------------------------------------------
// Image placing.
NV_ENUM(TcxImageDrawMode, idmNormal, idmDisabled, idmFaded, idmGrayScale, idmDingy, idmShadowed)
NV_ENUM(TcxImageFitMode, ifmNormal, ifmStretch, ifmProportionalStretch, ifmFit, ifmFill)

// The rectangle an image of AImageSize takes in ADrawRect by the fit mode,
// centred or at the top-left corner; ADrawRect itself for an image with a
// side that is not positive.
TRect cxGetImageRect(const TRect& ADrawRect, const TSize& AImageSize, TcxImageFitMode AFitMode);
TRect cxGetImageRect(const TRect& ADrawRect, const TSize& AImageSize, TcxImageFitMode AFitMode, bool ACentre,
                     Integer AScale);

// ---------------------------------------------------------------------------
// Text.

// Breaks AText into lines no wider than AMaxWidth where words allow and at
// every line break; AMeasure gives a text's width.
void cxSplitTextLines(const String& AText, Integer AMaxWidth, const std::function<Integer(const String&)>& AMeasure,
                      TStrings* ALines);
