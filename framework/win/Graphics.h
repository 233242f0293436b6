// Graphics objects of the Windows part: colours, fonts, brushes, pens, the
// canvas over a device context, and the graphic classes (bitmap, icon,
// metafile) with the picture and its format registry.
#pragma once

#include "Colors.h"
#include "Framework.h"
#include "Types.h"
#include "BmpFormat.h"

// After the framework: the Windows headers' A/W macros that collide with
// framework names are dropped (call the W functions by their W names).
#include <windows.h>

#include <mutex>

#undef TextOut
#undef DrawText
#undef GetObject
#undef RegisterClass
#undef RegisterClipboardFormat
#undef LoadImage
#undef LoadIcon
#undef LoadBitmap
#undef CopyImage

// Geometry records come from Types.h; these view them as the API's.
inline RECT* AsRECT(TRect& R) { return reinterpret_cast<RECT*>(&R); }
inline const RECT* AsRECT(const TRect& R) { return reinterpret_cast<const RECT*>(&R); }
inline POINT* AsPOINT(TPoint* P) { return reinterpret_cast<POINT*>(P); }
inline const POINT* AsPOINT(const TPoint* P) { return reinterpret_cast<const POINT*>(P); }

// ---------------------------------------------------------------------------
// Colours (Colors.h); system colours resolved here.

// System colours through GetSysColor; everything else unchanged.
TColor ColorToRGB(TColor Color);
// "clBtnFace" <-> clBtnFace for every named colour; the reader and writer use
// ColorIdents() for colour properties.
bool ColorToIdent(TColor Color, String& Ident);
bool IdentToColor(const String& Ident, TColor& Color);
String ColorToString(TColor Color);  // the name, or "$00BBGGRR"
TColor StringToColor(const String& S);  // EConvertError
const TIdentMap& ColorIdents();
// "DEFAULT_CHARSET" and the other charset names.
const TIdentMap& CharsetIdents();

// ---------------------------------------------------------------------------
// Fonts, brushes and pens. Each makes its GDI object on first use of Handle;
// identical ones share a handle through a cache. A handle stays valid while
// its object exists and is unchanged.
NV_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
NV_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
NV_ENUM(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType,
        fqClearTypeNatural)
using TFontCharset = Byte;
using TFontName = String;
NV_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
        bsDiagCross)
NV_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame,
        psUserStyle, psAlternate)
NV_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
        pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)

namespace nv::gfx {
struct TCachedObject;  // a shared GDI object with its reference count
}

class TBitmap;
class TCanvas;

class TGraphicsObject : public TPersistent {
  NV_CLASS(TGraphicsObject, TPersistent)
 public:
  void Destroy() override;
  TNotifyEvent OnChange;
  bool HandleAllocated() const { return FResource != nullptr; }
  // Owner for name paths ("Font" of a control); optional.
  TPersistent* GetOwner() override { return FOwner; }
  void SetOwner(TPersistent* AOwner) { FOwner = AOwner; }

 protected:
  // Drops the shared object (the next Handle read makes or finds the new one)
  // and fires OnChange.
  virtual void Changed();
  // The cached object for the current values, made on first need.
  HGDIOBJ GetResource();
  virtual nv::gfx::TCachedObject* AcquireResource() = 0;
  void ReleaseResource();
  // Takes Value (nullptr: none until the next Handle read), tells OnChange,
  // then lets the old object go: listeners deselect it before it is deleted.
  void ReplaceResource(nv::gfx::TCachedObject* Value);
  nv::gfx::TCachedObject* FResource = nullptr;

 private:
  TPersistent* FOwner = nullptr;
};

class TFont : public TGraphicsObject {
  NV_CLASS(TFont, TGraphicsObject)
 public:
  void Create();
  void Assign(TPersistent* Source) override;

  HFONT Handle();
  // Adopts the font: Name, Height, Style, Charset, Orientation, Pitch and
  // Quality are taken from its LOGFONT; the handle becomes this font's.
  void SetHandle(HFONT Value);

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value);
  // Points: -Height * 72 / PixelsPerInch (MulDiv rounding).
  Integer Size() const;
  void SetSize(Integer Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  Integer Orientation() const { return FOrientation; }  // tenths of a degree
  void SetOrientation(Integer Value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality Value);
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value; }
  // The LOGFONT the handle is made from.
  LOGFONTW LogFont() const;

  static void Published(TPropertyTable& P);

 protected:
  nv::gfx::TCachedObject* AcquireResource() override;

 private:
  String FName = u"Tahoma";
  Integer FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  Integer FOrientation = 0;
  TFontQuality FQuality = fqDefault;
  Integer FPixelsPerInch = 96;
  Byte FOutPrecision = OUT_DEFAULT_PRECIS;  // kept from an adopted handle
  Integer FWeight = 0;                       // 0: from fsBold
};

class TBrush : public TGraphicsObject {
  NV_CLASS(TBrush, TGraphicsObject)
 public:
  void Assign(TPersistent* Source) override;
  HBRUSH Handle();
  // Adopts the brush: Color and Style are taken from its LOGBRUSH.
  void SetHandle(HBRUSH Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern brush from a bitmap the brush does not own.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);

  static void Published(TPropertyTable& P);

 protected:
  nv::gfx::TCachedObject* AcquireResource() override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

class TPen : public TGraphicsObject {
  NV_CLASS(TPen, TGraphicsObject)
 public:
  void Assign(TPersistent* Source) override;
  HPEN Handle();
  // Adopts the pen: Color, Style and Width are taken from its LOGPEN.
  void SetHandle(HPEN Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

  static void Published(TPropertyTable& P);

 protected:
  nv::gfx::TCachedObject* AcquireResource() override;

 private:
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

// The R2_ raster operation of a pen mode, and back (pmCopy when none matches).
Integer PenModeToROP2(TPenMode Mode);
TPenMode ROP2ToPenMode(Integer Rop2);

// ---------------------------------------------------------------------------
// Canvas over a device context.
NV_ENUM(TCanvasStateEnum, csHandleValid, csFontValid, csPenValid, csBrushValid)
using TCanvasState = TSet<TCanvasStateEnum>;
NV_ENUM(TFillStyle, fsSurface, fsBorder)
using TCopyMode = Integer;  // a ternary raster operation, SRCCOPY by default

class TGraphic;

class TCanvas : public TPersistent {
  NV_CLASS(TCanvas, TPersistent)
 public:
  void Create();
  void Destroy() override;

  // The DC, made through CreateHandle on first use. Setting attaches a
  // foreign DC, which the canvas never releases; nullptr detaches.
  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Detaches the DC (SetHandle(nullptr)); canvases that make their own DC
  // override it to give the DC back too.
  virtual void FreeHandle();

  // A per-canvas lock; a locked canvas keeps its DC.
  void Lock();
  void Unlock();
  bool TryLock();
  Integer LockCount() const { return FLockCount; }

  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  // ExtTextOut options for TextOut and TextRect (ETO_OPAQUE, ETO_CLIPPED...).
  Integer TextFlags() const { return FTextFlags; }
  void SetTextFlags(Integer Value) { FTextFlags = Value; }
  TPoint PenPos();
  void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }
  TRect ClipRect();
  // Reselects font, brush and pen on next use.
  void Refresh();

  TColor Pixels(Integer X, Integer Y);
  void SetPixels(Integer X, Integer Y, TColor Value);

  void MoveTo(Integer X, Integer Y);
  void LineTo(Integer X, Integer Y);
  void Polyline(const TPoint* Points, Integer Count);
  void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), Integer(Points.size())); }
  void Polygon(const TPoint* Points, Integer Count);
  void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), Integer(Points.size())); }
  void PolyBezier(const TPoint* Points, Integer Count);
  void PolyBezierTo(const TPoint* Points, Integer Count);
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
  void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void ArcTo(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void AngleArc(Integer X, Integer Y, Cardinal Radius, Single StartAngle, Single SweepAngle);
  void Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);

  // The brush only.
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  // XOR; drawing it twice restores the pixels.
  void DrawFocusRect(const TRect& R);
  void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);

  // Text in the current font; the brush fills behind it unless bsClear.
  void TextOut(Integer X, Integer Y, const String& Text);
  // Text at (X, Y), clipped to R, which is filled with the brush first.
  void TextRect(const TRect& R, Integer X, Integer Y, const String& Text);
  TSize TextExtent(const String& Text);
  Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
  Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }

  void Draw(Integer X, Integer Y, TGraphic* Graphic);
  void Draw(Integer X, Integer Y, TGraphic* Graphic, Byte Opacity);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // StretchBlt with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies the bitmap's Source part to Dest; pixels of Color become the brush
  // (left as they were when the brush is bsClear).
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Makes the handle and the objects in State current.
  void RequiredState(TCanvasState State);
  TCanvasState State() const { return FState; }

  // Drawing notifications; every drawing operation runs between them.
  virtual void Changing();
  virtual void Changed();

 protected:
  // Called by Handle() when there is no DC: makes one, remembers it to give
  // back in FreeHandle, and sets it with SetHandle. The base canvas has none
  // and raises EInvalidOperation "Canvas does not allow drawing".
  virtual void CreateHandle();
  void DeselectHandles();

 private:
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void CreateFont();
  void CreatePen();
  void CreateBrush();

  HDC FHandle = nullptr;
  TCanvasState FState;
  TFont* FFont = nullptr;
  TPen* FPen = nullptr;
  TBrush* FBrush = nullptr;
  TCopyMode FCopyMode = SRCCOPY;
  Integer FTextFlags = 0;
  Integer FLockCount = 0;
  std::recursive_mutex FLock;
};

// A canvas on the desktop's DC: text can be measured before any window exists.
class TScreenCanvas : public TCanvas {
  NV_CLASS(TScreenCanvas, TCanvas)
 public:
  void Destroy() override;
  void FreeHandle() override;

 protected:
  void CreateHandle() override;

 private:
  HDC FDC = nullptr;
};

// TControlCanvas (the canvas bound to a control) lives with the controls.

// A screen DC for the scope of a block.
class TScreenDC {
 public:
  TScreenDC() : FDC(GetDC(nullptr)) {}
  ~TScreenDC() { ReleaseDC(nullptr, FDC); }
  TScreenDC(const TScreenDC&) = delete;
  TScreenDC& operator=(const TScreenDC&) = delete;
  operator HDC() const { return FDC; }

 private:
  HDC FDC;
};
Integer ScreenPixelsPerInch();  // LOGPIXELSY of the screen
Integer ScreenBitsPerPixel();

// ---------------------------------------------------------------------------
// Graphics. Bad data raises EInvalidGraphic (or the stream's read error).
inline constexpr const char16_t* SInvalidMetafile = u"Metafile is not valid";
inline constexpr const char16_t* SInvalidPixelFormat = u"Invalid pixel format";
inline constexpr const char16_t* SScanLine = u"Scan line index out of range";
inline constexpr const char16_t* SUnknownExtension = u"Unknown picture file extension (.%s)";
inline constexpr const char16_t* SUnknownClipboardFormat = u"Unsupported clipboard format";
inline constexpr const char16_t* SNoCanvas = u"Canvas does not allow drawing";
inline constexpr const char16_t* SChangeIconSize = u"Cannot change the size of an icon";
inline constexpr const char16_t* SOutOfResources = u"Out of system resources";

class TGraphic : public TPersistent {
  NV_CLASS(TGraphic, TPersistent)
 public:
  // The graphic family's virtual constructor: TGraphicClass::Create().
  virtual void Create() {}

  bool Empty() { return GetEmpty(); }
  Integer Width() { return GetWidth(); }
  void SetWidth(Integer Value) { SetSize(Value, Height()); }
  Integer Height() { return GetHeight(); }
  void SetHeight(Integer Value) { SetSize(Width(), Value); }
  virtual void SetSize(Integer AWidth, Integer AHeight);
  bool Transparent() { return GetTransparent(); }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value);
  virtual HPALETTE Palette() { return nullptr; }

  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  // Draws with a constant opacity; the default ignores it below 255 only when
  // the graphic cannot blend.
  virtual void DrawTransparent(TCanvas* ACanvas, const TRect& Rect, Byte Opacity);

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  virtual void LoadFromFile(const String& FileName);
  virtual void SaveToFile(const String& FileName);
  // Clipboard data in AFormat; unsupported formats raise EInvalidGraphic.
  virtual void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette);
  virtual void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette);
  // Same class and the same saved bytes.
  virtual bool Equals(TGraphic* Graphic);
  // Into a bitmap: drawn on white at 24 bits.
  void AssignTo(TPersistent* Dest) override;

  // The stored "Data" of a form description.
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);
  void DefineProperties(TFiler* Filer) override;

  TNotifyEvent OnChange;
  virtual void Changed(TObject* Sender);

 protected:
  virtual bool GetEmpty() = 0;
  virtual Integer GetWidth() = 0;
  virtual Integer GetHeight() = 0;
  virtual bool GetTransparent() { return FTransparent; }
  bool FTransparent = false;

 private:
  bool FModified = false;
};
using TGraphicClass = TClassRef<TGraphic>;

NV_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)
NV_ENUM(TBitmapHandleType, bmDIB, bmDDB)
NV_ENUM(TTransparentMode, tmAuto, tmFixed)
NV_ENUM(TAlphaFormat, afIgnored, afDefined, afPremultiplied)

// A bitmap over a DIB section (pfDevice: a screen-compatible DDB).
class TBitmap : public TGraphic {
  NV_CLASS(TBitmap, TGraphic)
 public:
  void Create() override;
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  void SetSize(Integer AWidth, Integer AHeight) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DrawTransparent(TCanvas* ACanvas, const TRect& Rect, Byte Opacity) override;

  // A memory DC with the bitmap selected; drawing on it changes the bitmap.
  TCanvas* Canvas();
  HBITMAP Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Adopts the bitmap (a DIB section keeps its format, a DDB becomes pfDevice).
  void SetHandle(HBITMAP Value);
  // Gives the handle to the caller; the bitmap keeps a copy of the pixels.
  HBITMAP ReleaseHandle();
  HBITMAP MaskHandle();  // monochrome mask of TransparentColor, owned
  TBitmapHandleType HandleType() const { return FPixelFormat == pfDevice ? bmDDB : bmDIB; }
  void SetHandleType(TBitmapHandleType Value);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  bool Monochrome() const { return FPixelFormat == pf1bit; }
  void SetMonochrome(bool Value);
  HPALETTE Palette() override { return FPalette; }
  void SetPalette(HPALETTE Value);  // the bitmap owns it
  HPALETTE ReleasePalette();
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);

  // The row's pixels (row 0 is the top), turning a DDB into a DIB first.
  void* ScanLine(Integer Row);

  TColor TransparentColor();  // the bottom-left pixel in tmAuto
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);
  void SetTransparent(bool Value) override;

  // Keeps the pixels as a bitmap file in memory and frees the GDI objects;
  // the next use makes them again.
  void Dormant();
  // Drops the kept file copy (the image itself stays).
  void FreeImage();
  void Mask(TColor TransparentColor);

  void LoadFromStream(TStream* Stream) override;  // a BMP file
  void SaveToStream(TStream* Stream) override;
  void LoadFromResourceName(NativeUInt Instance, const String& ResName);
  void LoadFromResourceID(NativeUInt Instance, Integer ResID);
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) override;
  // The stored form: a 32-bit length, then a BMP file.
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

  void Changed(TObject* Sender) override;

 protected:
  bool GetEmpty() override;
  Integer GetWidth() override { return FWidth; }
  Integer GetHeight() override { return FHeight; }
  bool GetTransparent() override { return FTransparent; }

 private:
  friend class TBitmapCanvas;
  void HandleNeeded();  // brings a dormant image back
  void FreeContext();   // deselects the bitmap from its canvas DC
  void FreeObjects();   // handle, mask (not the kept file)
  void LoadDib(const nv::gfx::TDib& Dib);
  nv::gfx::TDib GetDib();
  // A new image of the format and size with the old pixels at its top left.
  void CopyImage(TPixelFormat Format, Integer W, Integer H);
  // A premultiplied 32-bit copy for AlphaBlend: alpha from the pixels when
  // AlphaFormat says so, else from the transparent colour, else opaque.
  HBITMAP CreateBlendSource();
  void CanvasChanging(TObject* Sender);
  void CanvasChanged(TObject* Sender);

  HBITMAP FHandle = nullptr;
  void* FBits = nullptr;  // DIB section pixels, bottom-up
  HBITMAP FMaskHandle = nullptr;
  HPALETTE FPalette = nullptr;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  TCanvas* FCanvas = nullptr;
  TBytes FSaved;  // the dormant image as a bitmap file
};

// Frees the memory DCs of bitmap canvases that nobody has locked; the next
// drawing makes them again. Idle-time housekeeping for programs with many
// bitmaps.
void FreeMemoryContexts();

// A shared 8 x 8 checker of the two colours for hatched brushes. The
// framework keeps one bitmap per colour pair until it stops (FreePatternBitmaps).
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor);
void FreePatternBitmaps();

// An icon: the ICO data it was loaded from (kept for saving) and a handle.
class TIcon : public TGraphic {
  NV_CLASS(TIcon, TGraphic)
 public:
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void SetSize(Integer AWidth, Integer AHeight) override;

  // The image closest to the system's large-icon size; owned.
  HICON Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Adopts the icon.
  void SetHandle(HICON Value);
  HICON ReleaseHandle();
  // A new icon of the image closest to the size (the caller owns it); from
  // the ICO data when there is some, else the handle scaled.
  HICON CreateHandleForSize(Integer AWidth, Integer AHeight);

  void LoadFromStream(TStream* Stream) override;  // ICO
  void SaveToStream(TStream* Stream) override;
  // An icon group resource (RT_GROUP_ICON) with its images.
  void LoadFromResourceName(NativeUInt Instance, const String& ResName);
  // Into a bitmap: 32 bits with alpha (AlphaFormat afDefined).
  void AssignTo(TPersistent* Dest) override;

 protected:
  bool GetEmpty() override { return FHandle == nullptr && FData.empty(); }
  Integer GetWidth() override;
  Integer GetHeight() override;
  bool GetTransparent() override { return true; }

 private:
  void FreeIcon();
  HICON FHandle = nullptr;
  TBytes FData;  // ICO file bytes
  Integer FWidth = 0, FHeight = 0;
};

// Enhanced metafiles (WMF data is converted on load and back on save).
class TMetafile : public TGraphic {
  NV_CLASS(TMetafile, TGraphic)
 public:
  void Destroy() override;
  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void SetSize(Integer AWidth, Integer AHeight) override;
  void Clear();

  HENHMETAFILE Handle() const { return FHandle; }
  void SetHandle(HENHMETAFILE Value);  // adopted
  HENHMETAFILE ReleaseHandle();
  bool Enhanced() const { return FEnhanced; }  // how SaveToStream writes
  void SetEnhanced(bool Value) { FEnhanced = Value; }
  Integer MMWidth();   // 0.01 mm
  Integer MMHeight();
  void SetMMWidth(Integer Value);
  void SetMMHeight(Integer Value);
  Word Inch() const { return FInch; }
  void SetInch(Word Value) { FInch = Value; }

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) override;

 protected:
  bool GetEmpty() override { return FHandle == nullptr; }
  Integer GetWidth() override;
  Integer GetHeight() override;
  bool GetTransparent() override { return true; }

 private:
  HENHMETAFILE FHandle = nullptr;
  bool FEnhanced = true;
  Integer FWidth = 0, FHeight = 0;  // pixels, 0: from the header
  Word FInch = 0;
};

namespace nv::gfx {
// An icon's pixels at 32 bits (alpha as stored) and its 1-bit mask (1 = transparent).
void IconToDibs(HICON Icon, TDib& Color, TDib& Mask);
// A DIB section holding the image's pixels (EOutOfResources when GDI refuses).
HBITMAP CreateDibSection(const TDib& Dib, void** Bits = nullptr);
}  // namespace nv::gfx

// A canvas recording into a metafile, which receives the recording when the
// canvas is freed.
class TMetafileCanvas : public TCanvas {
  NV_CLASS(TMetafileCanvas, TCanvas)
 public:
  void Create(TMetafile* AMetafile, HDC ReferenceDevice);
  void Create(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy,
              const String& Description);
  void Destroy() override;

 private:
  TMetafile* FMetafile = nullptr;
  HDC FDC = nullptr;
};

// ---------------------------------------------------------------------------
// Picture: owns one graphic of any registered class.
class TPicture : public TPersistent {
  NV_CLASS(TPicture, TPersistent)
 public:
  void Destroy() override;
  void Assign(TPersistent* Source) override;

  void AssignTo(TPersistent* Dest) override;

  TGraphic* Graphic() const { return FGraphic; }
  // A copy of the value (of its class) becomes the picture's graphic.
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; another class is replaced by an empty bitmap.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* Icon();
  void SetIcon(TIcon* Value) { SetGraphic(Value); }
  TMetafile* Metafile();
  void SetMetafile(TMetafile* Value) { SetGraphic(Value); }
  Integer Width() const { return FGraphic ? FGraphic->Width() : 0; }
  Integer Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // The class comes from the file extension; EInvalidGraphic for unknown ones.
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette);
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette);

  // The format registry. Extensions without the dot, ASCII case-insensitive.
  static void RegisterFileFormat(const String& AExtension, const String& ADescription,
                                 TGraphicClass AGraphicClass);
  static void RegisterClipboardFormat(Word AFormat, TGraphicClass AGraphicClass);
  static void UnregisterGraphicClass(TGraphicClass AClass);
  static bool SupportsClipboardFormat(Word AFormat);
  // The class for an extension or a clipboard format; nil when none.
  static TGraphicClass FindFileFormat(const String& AExtension);
  static TGraphicClass FindClipboardFormat(Word AFormat);

  // The stored "Data": the class name (length byte, ANSI), then the graphic's data.
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

  TPersistent* GetOwner() override { return FOwner; }
  void SetOwner(TPersistent* AOwner) { FOwner = AOwner; }
  TNotifyEvent OnChange;
  virtual void Changed(TObject* Sender);

 private:
  void ForceType(TGraphicClass AClass);
  void SetGraphicInstance(TGraphic* Value);  // takes ownership
  TGraphic* FGraphic = nullptr;
  TPersistent* FOwner = nullptr;
};

// Open and save dialog filters for registered formats (nil class: all).
String GraphicFilter(TGraphicClass AGraphicClass);
String GraphicExtension(TGraphicClass AGraphicClass);
String GraphicFileMask(TGraphicClass AGraphicClass);

// The clipboard format the framework puts a picture's class and data under.
Word CF_PICTURE();

// Registers the built-in graphic classes and formats (bmp, ico, emf, wmf, jpg,
// jpeg) with the picture registry and the class registry. Idempotent; the
// start-up list calls it before any form loads.
void InitGraphics();
