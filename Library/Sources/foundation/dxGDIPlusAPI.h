// GDI+ made available without linking to it: gdiplus.dll is loaded on the
// first CheckGdiPlus, the flat-API functions the library calls are bound by
// name into function variables of the same names, and GDI+ is started once.
// Also the shared status check (GdipCheck, EdxGdipException), the codec
// lookup by MIME type, rectangle conversions and 32-bit bitmap creation.
//
// GDI+ is optional: a system without gdiplus.dll, without one of the bound
// functions, or whose start-up fails, leaves CheckGdiPlus(False) answering
// False and every feature that needs GDI+ switches itself off.
// GUI thread only.
#pragma once

#include "cxClasses.h"
#include "cxGeometry.h"

#include "Graphics.h"

#include <objidl.h>

// ---------------------------------------------------------------------------
// GDI+ types, laid out as the flat API takes them.
enum class Status : Integer {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21
};

// Opaque GDI+ objects; the derived ones convert to their bases as in GDI+.
struct GpGraphics {};
struct GpImage {};
struct GpBitmap : GpImage {};
struct GpBrush {};
struct GpSolidFill : GpBrush {};
struct GpLineGradient : GpBrush {};
struct GpTexture : GpBrush {};
struct GpPen {};
struct GpPath {};
struct GpMatrix {};
struct GpRegion {};
struct GpImageAttributes {};
struct GpFontFamily {};
struct GpFontCollection {};
struct GpStringFormat {};

using ARGB = Cardinal;
using TdxGpPixelFormat = Integer;

struct TdxGpRect {
  Integer X = 0, Y = 0, Width = 0, Height = 0;
};
struct TdxGpRectF {
  Single X = 0, Y = 0, Width = 0, Height = 0;
};
using TdxGpPointF = TdxPointF;  // two Singles, as GDI+'s PointF

enum TdxGpMatrixOrder : Integer { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

struct TdxGpColorMatrix {
  Single M[5][5];
};

struct GdiplusStartupInput {
  UINT32 GdiplusVersion;
  void* DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
};
using TdxGpNotificationHookProc = Status(WINAPI*)(ULONG_PTR* Token);
using TdxGpNotificationUnhookProc = void(WINAPI*)(ULONG_PTR Token);
struct GdiplusStartupOutput {
  TdxGpNotificationHookProc NotificationHook;
  TdxGpNotificationUnhookProc NotificationUnhook;
};

struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};
struct EncoderParameters;

// GDI+'s published values of the enumerations the library passes.
inline constexpr TdxGpPixelFormat PixelFormat32bppPARGB = 0x000E200B;
inline constexpr Integer UnitPixel = 2;
inline constexpr Integer WrapModeTile = 0;
inline constexpr Integer WrapModeTileFlipX = 1;
inline constexpr Integer FillModeAlternate = 0;
inline constexpr Integer FillModeWinding = 1;
inline constexpr Integer LinearGradientModeHorizontal = 0;
inline constexpr Integer LinearGradientModeVertical = 1;
inline constexpr Integer LinearGradientModeForwardDiagonal = 2;
inline constexpr Integer LinearGradientModeBackwardDiagonal = 3;
inline constexpr Integer ImageTypeMetafile = 2;
inline constexpr Integer ColorAdjustTypeBitmap = 1;
inline constexpr Integer ColorMatrixFlagsDefault = 0;
inline constexpr Integer CombineModeReplace = 0;
inline constexpr Integer DashStyleSolid = 0;

// ---------------------------------------------------------------------------
// The bound flat API: one variable per function the library calls, named
// as the entry point. The list's order is the binding order; the first
// entry point the system lacks switches GDI+ off. An unbound variable holds
// a stand-in that answers GdiplusNotInitialized, so a call without GDI+
// raises through GdipCheck instead of crashing.
// clang-format off
#define DX_GDIPLUS_ENTRY_POINTS(X)                                                                          \
  X(GdiplusStartup, Status, (ULONG_PTR*, const GdiplusStartupInput*, GdiplusStartupOutput*))               \
  X(GdiplusShutdown, void, (ULONG_PTR))                                                                    \
  /* brushes */                                                                                             \
  X(GdipDeleteBrush, Status, (GpBrush*))                                                                   \
  X(GdipCreateSolidFill, Status, (ARGB, GpSolidFill**))                                                    \
  X(GdipSetSolidFillColor, Status, (GpSolidFill*, ARGB))                                                   \
  X(GdipCreateTexture, Status, (GpImage*, Integer, GpTexture**))                                           \
  X(GdipCreateTexture2I, Status, (GpImage*, Integer, Integer, Integer, Integer, Integer, GpTexture**))     \
  X(GdipResetTextureTransform, Status, (GpTexture*))                                                       \
  X(GdipTranslateTextureTransform, Status, (GpTexture*, Single, Single, Integer))                          \
  X(GdipCreateLineBrushFromRect, Status, (const TdxGpRectF*, ARGB, ARGB, Integer, Integer, GpLineGradient**)) \
  X(GdipCreateLineBrushFromRectI, Status, (const TdxGpRect*, ARGB, ARGB, Integer, Integer, GpLineGradient**)) \
  X(GdipSetLinePresetBlend, Status, (GpLineGradient*, const ARGB*, const Single*, Integer))                \
  /* pens */                                                                                                \
  X(GdipCreatePen1, Status, (ARGB, Single, Integer, GpPen**))                                              \
  X(GdipCreatePen2, Status, (GpBrush*, Single, Integer, GpPen**))                                          \
  X(GdipDeletePen, Status, (GpPen*))                                                                       \
  X(GdipSetPenWidth, Status, (GpPen*, Single))                                                             \
  X(GdipSetPenBrushFill, Status, (GpPen*, GpBrush*))                                                       \
  X(GdipSetPenDashStyle, Status, (GpPen*, Integer))                                                        \
  /* graphics */                                                                                            \
  X(GdipCreateFromHDC, Status, (HDC, GpGraphics**))                                                        \
  X(GdipDeleteGraphics, Status, (GpGraphics*))                                                             \
  X(GdipGetDC, Status, (GpGraphics*, HDC*))                                                                \
  X(GdipReleaseDC, Status, (GpGraphics*, HDC))                                                             \
  X(GdipSetSmoothingMode, Status, (GpGraphics*, Integer))                                                  \
  X(GdipGetSmoothingMode, Status, (GpGraphics*, Integer*))                                                 \
  X(GdipSetInterpolationMode, Status, (GpGraphics*, Integer))                                              \
  X(GdipGetInterpolationMode, Status, (GpGraphics*, Integer*))                                             \
  X(GdipSetWorldTransform, Status, (GpGraphics*, GpMatrix*))                                               \
  X(GdipResetWorldTransform, Status, (GpGraphics*))                                                        \
  X(GdipMultiplyWorldTransform, Status, (GpGraphics*, const GpMatrix*, Integer))                           \
  X(GdipTranslateWorldTransform, Status, (GpGraphics*, Single, Single, Integer))                           \
  X(GdipScaleWorldTransform, Status, (GpGraphics*, Single, Single, Integer))                               \
  X(GdipRotateWorldTransform, Status, (GpGraphics*, Single, Integer))                                      \
  X(GdipGetWorldTransform, Status, (GpGraphics*, GpMatrix*))                                               \
  X(GdipGraphicsClear, Status, (GpGraphics*, ARGB))                                                        \
  X(GdipSetClipRegion, Status, (GpGraphics*, GpRegion*, Integer))                                          \
  X(GdipSetClipRectI, Status, (GpGraphics*, Integer, Integer, Integer, Integer, Integer))                  \
  X(GdipSetClipPath, Status, (GpGraphics*, GpPath*, Integer))                                              \
  X(GdipSetClipHrgn, Status, (GpGraphics*, HRGN, Integer))                                                 \
  X(GdipGetClip, Status, (GpGraphics*, GpRegion*))                                                         \
  X(GdipIsClipEmpty, Status, (GpGraphics*, BOOL*))                                                         \
  X(GdipIsVisibleRect, Status, (GpGraphics*, Single, Single, Single, Single, BOOL*))                       \
  X(GdipIsVisibleRectI, Status, (GpGraphics*, Integer, Integer, Integer, Integer, BOOL*))                  \
  /* drawing */                                                                                             \
  X(GdipDrawLineI, Status, (GpGraphics*, GpPen*, Integer, Integer, Integer, Integer))                      \
  X(GdipDrawLines, Status, (GpGraphics*, GpPen*, const TdxGpPointF*, Integer))                             \
  X(GdipDrawLinesI, Status, (GpGraphics*, GpPen*, const TPoint*, Integer))                                 \
  X(GdipDrawArcI, Status, (GpGraphics*, GpPen*, Integer, Integer, Integer, Integer, Single, Single))       \
  X(GdipDrawRectangle, Status, (GpGraphics*, GpPen*, Single, Single, Single, Single))                      \
  X(GdipDrawRectangleI, Status, (GpGraphics*, GpPen*, Integer, Integer, Integer, Integer))                 \
  X(GdipDrawEllipse, Status, (GpGraphics*, GpPen*, Single, Single, Single, Single))                        \
  X(GdipDrawEllipseI, Status, (GpGraphics*, GpPen*, Integer, Integer, Integer, Integer))                   \
  X(GdipDrawPieI, Status, (GpGraphics*, GpPen*, Integer, Integer, Integer, Integer, Single, Single))       \
  X(GdipDrawPolygon, Status, (GpGraphics*, GpPen*, const TdxGpPointF*, Integer))                           \
  X(GdipDrawPolygonI, Status, (GpGraphics*, GpPen*, const TPoint*, Integer))                               \
  X(GdipDrawPath, Status, (GpGraphics*, GpPen*, GpPath*))                                                  \
  X(GdipFillRectangle, Status, (GpGraphics*, GpBrush*, Single, Single, Single, Single))                    \
  X(GdipFillRectangleI, Status, (GpGraphics*, GpBrush*, Integer, Integer, Integer, Integer))               \
  X(GdipFillPolygon, Status, (GpGraphics*, GpBrush*, const TdxGpPointF*, Integer, Integer))                \
  X(GdipFillPolygonI, Status, (GpGraphics*, GpBrush*, const TPoint*, Integer, Integer))                    \
  X(GdipFillEllipse, Status, (GpGraphics*, GpBrush*, Single, Single, Single, Single))                      \
  X(GdipFillEllipseI, Status, (GpGraphics*, GpBrush*, Integer, Integer, Integer, Integer))                 \
  X(GdipFillPieI, Status, (GpGraphics*, GpBrush*, Integer, Integer, Integer, Integer, Single, Single))     \
  X(GdipFillPath, Status, (GpGraphics*, GpBrush*, GpPath*))                                                \
  X(GdipFillRegion, Status, (GpGraphics*, GpBrush*, GpRegion*))                                            \
  X(GdipDrawImageRectI, Status, (GpGraphics*, GpImage*, Integer, Integer, Integer, Integer))               \
  X(GdipDrawImageRectRect, Status, (GpGraphics*, GpImage*, Single, Single, Single, Single, Single, Single,  \
                                    Single, Single, Integer, const GpImageAttributes*, void*, void*))      \
  X(GdipDrawImageRectRectI, Status, (GpGraphics*, GpImage*, Integer, Integer, Integer, Integer, Integer,   \
                                     Integer, Integer, Integer, Integer, const GpImageAttributes*, void*,   \
                                     void*))                                                                \
  /* bitmaps */                                                                                             \
  X(GdipCreateBitmapFromScan0, Status, (Integer, Integer, Integer, TdxGpPixelFormat, BYTE*, GpBitmap**))   \
  X(GdipCreateBitmapFromHBITMAP, Status, (HBITMAP, HPALETTE, GpBitmap**))                                  \
  X(GdipCreateHBITMAPFromBitmap, Status, (GpBitmap*, HBITMAP*, ARGB))                                      \
  /* images */                                                                                              \
  X(GdipLoadImageFromStream, Status, (IStream*, GpImage**))                                                \
  X(GdipSaveImageToStream, Status, (GpImage*, IStream*, const CLSID*, const EncoderParameters*))           \
  X(GdipDisposeImage, Status, (GpImage*))                                                                  \
  X(GdipGetImageGraphicsContext, Status, (GpImage*, GpGraphics**))                                         \
  X(GdipGetImageWidth, Status, (GpImage*, UINT*))                                                          \
  X(GdipGetImageHeight, Status, (GpImage*, UINT*))                                                         \
  X(GdipGetImageRawFormat, Status, (GpImage*, GUID*))                                                      \
  X(GdipGetImageType, Status, (GpImage*, Integer*))                                                        \
  X(GdipGetImageDecodersSize, Status, (UINT*, UINT*))                                                      \
  X(GdipGetImageDecoders, Status, (UINT, UINT, ImageCodecInfo*))                                           \
  X(GdipGetImageEncodersSize, Status, (UINT*, UINT*))                                                      \
  X(GdipGetImageEncoders, Status, (UINT, UINT, ImageCodecInfo*))                                           \
  /* paths */                                                                                               \
  X(GdipCreatePath, Status, (Integer, GpPath**))                                                           \
  X(GdipCreatePath2, Status, (const TdxGpPointF*, const BYTE*, Integer, Integer, GpPath**))                \
  X(GdipDeletePath, Status, (GpPath*))                                                                     \
  X(GdipResetPath, Status, (GpPath*))                                                                      \
  X(GdipStartPathFigure, Status, (GpPath*))                                                                \
  X(GdipClosePathFigure, Status, (GpPath*))                                                                \
  X(GdipAddPathLine, Status, (GpPath*, Single, Single, Single, Single))                                    \
  X(GdipAddPathLine2I, Status, (GpPath*, const TPoint*, Integer))                                          \
  X(GdipAddPathArc, Status, (GpPath*, Single, Single, Single, Single, Single, Single))                     \
  X(GdipAddPathRectangle, Status, (GpPath*, Single, Single, Single, Single))                               \
  X(GdipAddPathEllipse, Status, (GpPath*, Single, Single, Single, Single))                                 \
  X(GdipAddPathPieI, Status, (GpPath*, Integer, Integer, Integer, Integer, Single, Single))                \
  X(GdipAddPathPolygonI, Status, (GpPath*, const TPoint*, Integer))                                        \
  X(GdipAddPathString, Status, (GpPath*, const WCHAR*, Integer, const GpFontFamily*, Integer, Single,      \
                                const TdxGpRectF*, const GpStringFormat*))                                 \
  X(GdipFlattenPath, Status, (GpPath*, GpMatrix*, Single))                                                 \
  X(GdipGetPathWorldBounds, Status, (GpPath*, TdxGpRectF*, const GpMatrix*, const GpPen*))                 \
  X(GdipIsVisiblePathPoint, Status, (GpPath*, Single, Single, GpGraphics*, BOOL*))                         \
  X(GdipIsOutlineVisiblePathPoint, Status, (GpPath*, Single, Single, GpPen*, GpGraphics*, BOOL*))          \
  /* matrices */                                                                                            \
  X(GdipCreateMatrix, Status, (GpMatrix**))                                                                \
  X(GdipDeleteMatrix, Status, (GpMatrix*))                                                                 \
  X(GdipSetMatrixElements, Status, (GpMatrix*, Single, Single, Single, Single, Single, Single))            \
  X(GdipGetMatrixElements, Status, (const GpMatrix*, Single*))                                             \
  X(GdipMultiplyMatrix, Status, (GpMatrix*, GpMatrix*, Integer))                                           \
  X(GdipTranslateMatrix, Status, (GpMatrix*, Single, Single, Integer))                                     \
  X(GdipScaleMatrix, Status, (GpMatrix*, Single, Single, Integer))                                         \
  X(GdipRotateMatrix, Status, (GpMatrix*, Single, Integer))                                                \
  X(GdipShearMatrix, Status, (GpMatrix*, Single, Single, Integer))                                         \
  X(GdipInvertMatrix, Status, (GpMatrix*))                                                                 \
  X(GdipIsMatrixInvertible, Status, (const GpMatrix*, BOOL*))                                              \
  X(GdipIsMatrixIdentity, Status, (const GpMatrix*, BOOL*))                                                \
  /* regions */                                                                                             \
  X(GdipCreateRegion, Status, (GpRegion**))                                                                \
  X(GdipCreateRegionRect, Status, (const TdxGpRectF*, GpRegion**))                                         \
  X(GdipCreateRegionRectI, Status, (const TdxGpRect*, GpRegion**))                                         \
  X(GdipCreateRegionPath, Status, (GpPath*, GpRegion**))                                                   \
  X(GdipDeleteRegion, Status, (GpRegion*))                                                                 \
  X(GdipCombineRegionRect, Status, (GpRegion*, const TdxGpRectF*, Integer))                                \
  X(GdipCombineRegionRectI, Status, (GpRegion*, const TdxGpRect*, Integer))                                \
  /* image attributes */                                                                                    \
  X(GdipCreateImageAttributes, Status, (GpImageAttributes**))                                              \
  X(GdipDisposeImageAttributes, Status, (GpImageAttributes*))                                              \
  X(GdipSetImageAttributesColorMatrix, Status, (GpImageAttributes*, Integer, BOOL, const TdxGpColorMatrix*, \
                                                const TdxGpColorMatrix*, Integer))                         \
  /* fonts and string formats */                                                                            \
  X(GdipCreateFontFamilyFromName, Status, (const WCHAR*, GpFontCollection*, GpFontFamily**))               \
  X(GdipDeleteFontFamily, Status, (GpFontFamily*))                                                         \
  X(GdipCreateStringFormat, Status, (Integer, LANGID, GpStringFormat**))                                   \
  X(GdipDeleteStringFormat, Status, (GpStringFormat*))
// clang-format on

#define DX_GDIPLUS_DECLARE(Name, Result, Params) \
  using T##Name = Result(WINAPI*) Params;        \
  extern T##Name Name;
DX_GDIPLUS_ENTRY_POINTS(DX_GDIPLUS_DECLARE)
#undef DX_GDIPLUS_DECLARE

// The bound entry points by their place in the binding order.
Integer GdiPlusEntryPointCount();
const char* GdiPlusEntryPointName(Integer AIndex);
bool GdiPlusEntryPointBound(Integer AIndex);
// Test seam: the name looked up for entry point AIndex (nil restores the
// real one), so a test can play a system that lacks it. Takes effect at
// the next load.
void SetGdiPlusEntryPointLookupName(Integer AIndex, const char* AName);

// ---------------------------------------------------------------------------
// Loading and status checks.

// Loads and starts GDI+ on first use and answers whether it is usable. A
// failed load is remembered: later calls answer False at once until
// GdiPlusUnload. With AHaltOnError, an unusable GDI+ shows a message box and
// ends the program.
bool CheckGdiPlus(bool AHaltOnError = false);
void GdiPlusLoad();
// Stops GDI+ and frees the library; the next CheckGdiPlus loads it again.
// Every GDI+ object must be gone by then.
void GdiPlusUnload();
// True while GDI+ is loaded, bound and started; never loads it. Releasing a
// GDI+ object after the unload has nothing left to release.
bool GdiPlusLoaded();
// GetProcAddress of the library, or nil once an earlier lookup failed.
void* LoadGdiPlusMethod(const char* AName);

extern const TResStringRec cxSGdipInvalidOperation;  // "Invalid operation in GDI+ (Code: %d)"
extern const TResStringRec cxSApplicationError;      // the caption of the missing-library message

class EdxGdipException : public EdxException {
 public:
  explicit EdxGdipException(::Status AStatus);
  ::Status Status() const { return FStatus; }
  String ClassName() const override { return u"EdxGdipException"; }

 private:
  ::Status FStatus;
};

// Raises EdxGdipException for any status but Ok.
void GdipCheck(::Status AStatus);

// ---------------------------------------------------------------------------
// Codecs: the class identifiers of the installed encoders and decoders, all
// zero (no such codec) until CheckImageCodecs fills them.
extern TGUID BMPEncoder, BMPDecoder, GIFEncoder, GIFDecoder, JPEGEncoder, JPEGDecoder, PNGEncoder, PNGDecoder,
    TIFFEncoder, TIFFDecoder, EMFDecoder, ICONDecoder, WMFDecoder;

// GDI+'s raw-format identifiers of images.
inline constexpr TGUID ImageFormatMemoryBMP = StringToGUIDConst("{B96B3CAA-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatBMP = StringToGUIDConst("{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatEMF = StringToGUIDConst("{B96B3CAC-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatWMF = StringToGUIDConst("{B96B3CAD-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatJPEG = StringToGUIDConst("{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatPNG = StringToGUIDConst("{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatGIF = StringToGUIDConst("{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatTIFF = StringToGUIDConst("{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}");
inline constexpr TGUID ImageFormatIcon = StringToGUIDConst("{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}");

// The identity colour matrix.
extern const TdxGpColorMatrix dxGpDefaultColorMatrix;

// PNG encoder and decoder (required: EdxGdipException GenericError without
// them), then the optional BMP, GIF, JPEG and TIFF codecs and the EMF, WMF
// and icon decoders. Identifiers already found are not looked up again.
void CheckImageCodecs();
void CheckPngCodec();
// Search the installed encoders (decoders) for the MIME type, ignoring case;
// GenericError when there is none or GDI+ is unusable. Never raise.
::Status GetEncoderID(const String& CodecName, TGUID& CodecID);
::Status GetDecodecID(const String& CodecName, TGUID& DecodecID);
// Ok at once when the identifier is already valid, else the lookup.
::Status CheckEncoder(const String& AImageMimeType, TGUID& ACodecID);
::Status CheckDecoder(const String& AImageMimeType, TGUID& ACodecID);
// The same; a failed lookup leaves the identifier zero.
void CheckOptionalEncoder(const String& AImageMimeType, TGUID& ACodecID);
void CheckOptionalDecoder(const String& AImageMimeType, TGUID& ACodecID);
// Any of the first three fields non-zero; the last eight bytes do not count.
bool IsCodecIDValid(const TGUID& AID);

// ---------------------------------------------------------------------------
// Rectangles and bitmaps.
TdxGpRectF MakeRect(Single X, Single Y, Single Width, Single Height);
TdxGpRect MakeRect(Integer X, Integer Y, Integer Width, Integer Height);
TdxGpRect MakeRect(const TRect& R);
TdxGpRectF dxGpMakeRectF(const TRect& R);
TdxGpRectF dxGpMakeRectF(const TdxGpRect& R);
bool dxGpRectIsEqual(const TdxGpRectF& R1, const TdxGpRectF& R2);

// A new 32-bit premultiplied-alpha GDI+ bitmap; the caller owns it.
GpBitmap* dxGpCreateBitmap(Integer AWidth, Integer AHeight);
GpBitmap* dxGpCreateBitmap(const TSize& ASize);
GpBitmap* dxGpCreateBitmap(const TRect& R);

// The base of the GDI+ wrapper objects. Instances come from the normal
// allocator, so a wrapper may safely outlive GDI+'s shutdown.
class TdxGpBase : public TObject {
  NV_CLASS(TdxGpBase, TObject)
};

extern const TdxModule dxGDIPlusAPIModule;
