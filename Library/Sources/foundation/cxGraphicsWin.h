// The Windows half of cxGraphics (included by cxGraphics.h): regions, the
// canvas and its descendants, the bitmap classes, fills, block transfers and
// alpha blending, the text routines and the module's start-up.
// GUI thread only.
#pragma once

#include "ImgList.h"
#include "cxGraphics.h"
#include "cxControlsHelpers.h"

class TcxCanvas;
class TcxBitmap;
class TcxAlphaBitmap;

// ---------------------------------------------------------------------------
// Regions.

// An owned region handle; the destructor deletes it.
class TcxRegion : public TObject {
  NV_CLASS(TcxRegion, TObject)
 public:
  // The empty region (0, 0, 0, 0).
  void Create();
  // Takes ownership of AHandle.
  void Create(HRGN AHandle);
  void Create(const TRect& ABounds);
  void Create(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  void Destroy() override;
  // The window's region, or its bounds in window coordinates when it has none.
  static TcxRegion* CreateFromWindow(HWND AHandle, Integer ADummy = 0);
  // A rounded rectangle whose left and top are one pixel inside ABounds.
  static TcxRegion* CreateRoundCorners(const TRect& ABounds, Integer AWidthEllepse, Integer AHeightEllepse);
  static TcxRegion* CreateRoundCorners(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom,
                                       Integer AWidthEllepse, Integer AHeightEllepse);

  // Frees ARegion when ADestroyRegion.
  void Combine(TcxRegion* ARegion, TcxRegionOperation AOperation, bool ADestroyRegion = true);
  void Combine(const TRect& R, TcxRegionOperation AOperation);
  // False for nil; two empty regions are equal.
  bool IsEqual(TcxRegion* ARegion);
  bool IsEqual(HRGN ARegionHandle);
  void Offset(const TPoint& P) { Offset(P.X, P.Y); }
  void Offset(Integer DX, Integer DY);
  bool PtInRegion(const TPoint& Pt) { return PtInRegion(Pt.X, Pt.Y); }
  bool PtInRegion(Integer X, Integer Y);
  bool RectInRegion(const TRect& R);
  bool RectInRegion(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);

  HRGN Handle() const { return FHandle; }
  // (0, 0, 0, 0) for an empty region.
  TRect BoundsRect();
  bool IsEmpty();

 protected:
  void DestroyHandle();
  void DoCombine(HRGN ARegionHandle, TcxRegionOperation AOperation);

 private:
  HRGN FHandle = nullptr;
};

bool cxPtInRegion(HRGN ARegion, const TPoint& P);
// The region of the pixels whose colour differs from ATransparentColor; the
// caller owns it; 0 when no pixel qualifies.
HRGN cxCreateRegionFromBitmap(TBitmap* ABitmap, TColor ATransparentColor);

// ---------------------------------------------------------------------------
// Module state and setup.

using TcxGradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
using TcxAlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
// The msimg32 entry points, nil when the system lacks them.
extern TcxGradientFillProc GradientFillProc;
extern TcxAlphaBlendProc VCLAlphaBlend;
// The 31 system-colour brushes and the 50 % checker brush.
extern TList* SystemBrushes;
extern TBrush* cxHalfToneBrush;
extern TList* PaintSkipList;
// Scratch bitmaps of the image drawing; freed by cxDoneGraphics.
extern TcxAlphaBitmap* DrawBitmap;
extern TcxAlphaBitmap* ImageBitmap;
extern TcxAlphaBitmap* MaskBitmap;
// A list image's own mask, read before it filters MaskBitmap.
extern TcxAlphaBitmap* ListMaskBitmap;

// The 64-bit blending road through GDI+: draws the 32-bit ABitmap stretched
// into ADestRect of ADC at AConstantAlpha, smoothly or not, and answers True.
// The GDI+ canvas module sets it when it starts; while it is nil (or answers
// False) the software road runs.
using TcxGdipAlphaBlendProc = bool (*)(HDC ADC, TBitmap* ABitmap, const TRect& ADestRect, bool ASmoothImage,
                                       Byte AConstantAlpha);
extern TcxGdipAlphaBlendProc cxGdipAlphaBlend;

// The module's start-up and shutdown (named apart from the framework's own
// InitGraphics, which registers its picture formats).
void cxInitGraphics();
void cxDoneGraphics();
extern const TdxModule cxGraphicsModule;

// The screen resolution read at start-up.
TSize cxGetPixelsPerInch();
Integer cxGetCurrentDPI();
Integer cxGetValueCurrentDPI(Integer AValue);
TSize cxGetValueCurrentDPI(const TSize& AValue);
TRect cxGetValueCurrentDPI(const TRect& AValue);

bool IsHighContrastBlack();
bool IsHighContrast2();

// ---------------------------------------------------------------------------
// Fills.
inline constexpr Cardinal DSna = 0x220326;
inline constexpr Cardinal DPSnaa = 0x200F09;
inline constexpr Cardinal DSPDxax = 0xE20746;

void FillRectByColor(HDC ADC, const TRect& ARect, TColor AColor);
void FrameRectByColor(HDC ADC, const TRect& ARect, TColor AColor);
void FillGradientRect(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, bool AHorizontal);
// A gradient that dips towards the middle.
void FillTubeGradientRect(HDC ADC, const TRect& ARect, TColor AColor1, TColor AColor2, Integer AGradientPercent,
                          bool AHorizontal);
// Leaves ARect and its one-pixel shadow excluded from the canvas's clip region.
void cxDrawHatchRect(TcxCanvas* ACanvas, const TRect& ARect, TColor AColor);
void cxDrawDesignRect(TcxCanvas* ACanvas, const TRect& ARect, bool ASelected);

// ---------------------------------------------------------------------------
// Transfers and blending.
void cxBitBlt(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TPoint& ASrcTopLeft, DWORD AROP);
void cxStretchBlt(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect, DWORD AROP);
void cxDrawBitmap(HDC ADestDC, TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcPoint,
                  Integer AMode = SRCCOPY);
bool CanApplySystemAlphaBlending();
bool SystemAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect,
                      Byte AConstantAlpha = 255, bool AHasPerPixelAlpha = true);
void CommonAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect, bool ASmoothImage,
                      Byte AConstantAlpha = 255);
void cxAlphaBlend(TBitmap* ADestBitmap, TBitmap* ASrcBitmap, const TRect& ADestRect, const TRect& ASrcRect,
                  bool ASmoothImage = false, Byte AConstantAlpha = 255);
void cxAlphaBlend(HDC ADestDC, TBitmap* ASrcBitmap, const TRect& ADestRect, const TRect& ASrcRect,
                  bool ASmoothImage = false, Byte AConstantAlpha = 255);
// Halftone stretching on NT systems unless the Lanczos-3 filter is forced.
void cxSmoothResizeBitmap(TBitmap* ASource, TBitmap* ADestination, bool AForceUseLanczos3Filter = false);

// ---------------------------------------------------------------------------
// Bitmap helpers. New bitmaps belong to the caller.
TBitmap* cxCreateBitmap(const TSize& ASize, TPixelFormat AFormat = pf24bit);
TBitmap* cxCreateBitmap(const TRect& ARect, TPixelFormat AFormat = pf24bit);
TBitmap* cxCreateBitmap(Integer AWidth, Integer AHeight, TPixelFormat AFormat = pf24bit);
TcxAlphaBitmap* cxCreateBitmapCopy(TBitmap* ASourceBitmap);
void cxMakeMaskBitmap(TBitmap* ASourceBitmap, TBitmap* AMaskBitmap);
void cxClearBitmap(TBitmap* ABitmap);
void cxCopyBitmap(TBitmap* ADestBitmap, TBitmap* ASrcBitmap);
TBitmap* cxCloneBitmap(TBitmap* ABitmap);
HBITMAP cxCopyImage(HBITMAP ASrcHandle);
bool cxGetBitmapData(HBITMAP ABitmapHandle, BITMAP& ABitmapData);
bool cxGetBrushData(HBRUSH ABrushHandle, LOGBRUSH& ALogBrush);
bool cxGetFontData(HFONT AFontHandle, LOGFONTW& ALogFont);
bool cxGetPenData(HPEN APenHandle, LOGPEN& ALogPen);
void cxResetFont(TFont* AFont);
void dxSetFontAsNonAntialiased(TFont* AFont);
// The visible size of the current mouse cursor.
TSize cxGetCursorSize();
// Moves the DC's window origin so that drawing lands DX, DY further.
void MoveWindowOrg(HDC DC, Integer DX, Integer DY);

// ---------------------------------------------------------------------------
// Text.
#ifndef DT_NOFULLWIDTHCHARBREAK
#define DT_NOFULLWIDTHCHARBREAK 0x80000
#endif
inline constexpr UINT SingleLineTextFlag = DT_CALCRECT | DT_SINGLELINE;
inline constexpr UINT MultiLineTextFlag = DT_CALCRECT | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK;
// False: rotated text is drawn with a font without anti-aliasing.
extern bool dxUseAntialiasingForRotatedText;
// The rotation that undoes each angle.
inline constexpr TcxRotationAngle AAntiRotationMap[] = {ra0, raMinus90, raPlus90, ra180};

struct TcxWordPosition {
  Integer Start;
  Integer Finish;
};

// The canvas text flags as DrawText flags.
UINT cxFlagsToDTFlags(Integer AFlags);

// ACharCount -1 draws the whole text. The colour (unless clDefault) and
// background mode are set for the call only.
Integer cxDrawText(HDC ADC, const String& AText, TRect& ARect, UINT AFormat, Integer ACharCount = -1,
                   TColor ATextColor = clDefault, Integer ABkMode = TRANSPARENT);
Integer cxDrawText(TCanvas* ACanvas, const String& AText, const TRect& ARect, UINT AFormat,
                   TColor ATextColor = clDefault);
// Other angles draw into a bitmap turned the other way and copy it back.
Integer cxDrawText(TcxCanvas* ACanvas, const String& AText, const TRect& ADestRect, UINT AFormat,
                   TColor ATextColor = clDefault, TcxRotationAngle ARotationAngle = ra0);
bool cxExtTextOut(HDC ADC, const String& AText, const TPoint& P, const TRect& R, UINT AOptions,
                  Integer ACount = -1);
bool cxGetTextExtentPoint32(HDC ADC, const String& AText, TSize& ASize, Integer ACharCount = -1);
Integer cxTextHeight(HDC ADC);
Integer cxTextHeight(TFont* AFont);
TSize cxTextExtent(TFont* AFont, const String& AText, Integer AFontSize = 0);
Integer cxTextWidth(TFont* AFont, const String& AText, Integer AFontSize = 0);
TSize cxTextSize(HDC ADC, const String& AText);
// The smallest rectangle holding the text in ARowCount rows (0: no limit).
TRect cxGetTextRect(HDC ADC, const String& AText, Integer ARowCount, bool AReturnMaxRectHeight = false);
void cxGetTextRect(TRect& ARect, const String& AText, TFont* AFont, Integer ADTFlags);
void cxGetTextLines(const String& AText, TcxCanvas* ACanvas, const TRect& ARect, TStrings* ALines);
// Returns the number of lines.
Integer cxDrawMultilineText(TcxCanvas* ACanvas, const String& AText, const TRect& ARect, UINT AFormat,
                            TColor ATextColor = clDefault);
// True for right-to-left text in a Chinese or Arabic character set.
bool cxGetWritingDirection(TFontCharset ACharset, const String& AText);

// ---------------------------------------------------------------------------
// The canvas.

struct TcxViewParams {
  TBitmap* Bitmap = nullptr;
  TColor Color = clDefault;
  TFont* Font = nullptr;
  TColor TextColor = clDefault;
};

struct TcxDCState {
  HDC Handle;
  Integer State;
};

struct TcxCanvasState {
  TFont* Font;
  TBrush* Brush;
  TPen* Pen;
};

// The drawing surface of the library over a framework canvas it does not
// own: colour-aware fills and frames (clNone draws nothing, clDefault keeps
// the brush), edges, focus rectangles, glyphs, text with its own flags,
// bitmap rotation, and stacks of DC states, clip regions and drawing states.
class TcxCanvas : public TObject {
  NV_CLASS(TcxCanvas, TObject)
 public:
  virtual void Create(TCanvas* ACanvas);
  void Destroy() override;

  // Forwarded to the framework canvas or to GDI on Handle.
  void AngleArc(Integer X, Integer Y, Cardinal Radius, Single StartAngle, Single SweepAngle);
  void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void ArcTo(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor);
  void Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource);
  void Draw(Integer X, Integer Y, TGraphic* Graphic);
  void Draw(Integer X, Integer Y, TGraphic* Graphic, Byte Opacity);
  void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Ellipse(const TRect& R);
  void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);
  void LineTo(Integer X, Integer Y);
  void MoveTo(Integer X, Integer Y);
  void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4);
  void Pie(const TRect& R, const TPoint& ARadial1, const TPoint& ARadial2);
  // Degrees counter-clockwise from the positive x axis; 360 is the whole ellipse.
  void Pie(const TRect& R, Integer AStartAngle, Integer ASweepAngle);
  void PolyBezier(const TPoint* Points, Integer Count);
  void PolyBezierTo(const TPoint* Points, Integer Count);
  void Polygon(const TPoint* Points, Integer Count);
  void Polyline(const TPoint* Points, Integer Count);
  void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), Integer(Points.size())); }
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& R);
  void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void TextOut(Integer X, Integer Y, const String& Text);
  void Refresh();
  void BeginPath();
  void EndPath();
  void WidenPath();
  bool RectVisible(const TRect& R);
  void ExcludeClipRect(const TRect& R);
  void IntersectClipRect(const TRect& R);
  void SetBrushColor(TColor Value);

  // Nothing for clNone; clDefault keeps the brush colour.
  void FillRect(const TRect& R, TColor AColor = clDefault);
  // Tiles the bitmap over R (the current brush when there is none); with
  // AExcludeRect R then leaves the clip region.
  void FillRect(const TRect& R, TBitmap* ABitmap, bool AExcludeRect = false);
  void FillRect(const TRect& R, const TcxViewParams& AParams, bool AExcludeRect = false);
  void FrameRect(const TRect& R, TColor Color = clDefault, Integer ALineWidth = 1,
                 TcxBorders ABorders = cxBordersAll, bool AExcludeFrame = false);
  void ExcludeFrameRect(const TRect& R, Integer ALineWidth = 1, TcxBorders ABorders = cxBordersAll);
  void InvertFrame(const TRect& R, Integer ABorderSize);
  // Leaves the copy mode at SRCCOPY.
  void InvertRect(const TRect& R);
  void DrawComplexFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor,
                        TcxBorders ABorders = cxBordersAll, Integer ABorderWidth = 1);
  void DrawEdge(const TRect& R, bool ASunken, bool AOuter, TcxBorders ABorders = cxBordersAll);
  void DrawFocusRect(const TRect& R);
  void DrawFocusRectEx(const TRect& R, TcxBorders ABorders, bool AExclude = false);
  void DrawDesignSelection(const TRect& ARect, Integer AWidth = cxDesignSelectionWidth);
  void DrawRegion(TcxRegion* ARegion, TColor AContentColor, TColor ABorderColor, Integer ABorderWidth = 1,
                  Integer ABorderHeight = 1);
  void DrawRegion(HRGN ARegion, TColor AContentColor, TColor ABorderColor, Integer ABorderWidth = 1,
                  Integer ABorderHeight = 1);
  void FillRegion(TcxRegion* ARegion, TColor AColor);
  void FillRegion(HRGN ARegion, TColor AColor);
  void FrameRegion(TcxRegion* ARegion, TColor AColor, Integer ABorderWidth = 1, Integer ABorderHeight = 1);
  void FrameRegion(HRGN ARegion, TColor AColor, Integer ABorderWidth = 1, Integer ABorderHeight = 1);
  void Rectangle(const TRect& R, const TcxViewParams& AParams, TcxBorders ABorders = {},
                 TColor ABorderColor = clDefault, Integer ALineWidth = 1, bool AExcludeRect = false);
  void DrawGlyph(Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled = true, TColor ABackgroundColor = clNone);
  void DrawImage(TCustomImageList* Images, Integer X, Integer Y, Integer Index, bool Enabled = true);
  void FlipHorizontally(TBitmap* ABitmap);
  // Quarter turns swap the bitmap's width and height.
  void RotateBitmap(TBitmap* ABitmap, TcxRotationAngle ARotationAngle, bool AFlipVertically = false);
  void TransparentDraw(Integer X, Integer Y, TBitmap* ABitmap, Byte AAlpha, TBitmap* ABackground = nullptr);

  void DrawTexT(const String& Text, const TRect& R, Integer Flags, bool Enabled = true);
  void DrawTexT(const String& Text, const TRect& R, Integer Flags, bool Enabled, TcxRotationAngle ARotationAngle);
  void DrawTexT(const String& Text, const TRect& R, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                bool AMultiLine, bool AShowEndEllipsis);
  TSize TextExtent(const String& Text);
  // R becomes the text's rectangle, placed inside R's former size by the flags.
  void TextExtent(const String& Text, TRect& R, Integer Flags);
  Integer TextHeight(const String& Text);
  Integer TextWidth(const String& Text);
  Integer FontHeight(TFont* AFont);
  void SetFontAngle(Integer Value);
  // Appends the rectangles of the text's visual lines to ABounds.
  void GetTextStringsBounds(String Text, TRect R, Integer Flags, bool Enabled, std::vector<TRect>& ABounds);
  void AlignMultiLineTextRectVertically(TRect& R, const String& AText, TcxAlignmentVert AAlignmentVert,
                                        bool AMultiLine, bool AShowPrefix, bool AEnabled = true,
                                        bool ADontBreakChars = false, bool AEndEllipsis = false);
  void GetParams(TcxViewParams& AParams);
  void SetParams(const TcxViewParams& AParams);

  void SaveDC();
  void RestoreDC();
  void SaveClipRegion();
  void RestoreClipRegion();
  void SaveState();
  void RestoreState();
  // A new region (the caller owns it): the DC's clip region, or the
  // cxMaxRegionSize square when it has none.
  TcxRegion* GetClipRegion(bool AConsiderOrigin = true);
  // Takes ARegion over and frees it unless ADestroyRegion is False.
  void SetClipRegion(TcxRegion* ARegion, TcxRegionOperation AOperation, bool AConsiderOrigin = true,
                     bool ADestroyRegion = true);
  bool RectFullyVisible(const TRect& R);
  TcxRegion* PathToRegion(bool AConsiderOrigin = true);
  // Gives ACanvas copies of the DC's current font, brush and pen.
  static void SynchronizeObjects(TCanvas* ACanvas, HDC ADC);
  bool HandleAllocated() const;
  void Lock();
  void Unlock();

  TCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TCanvas* Value) { FCanvas = Value; }
  TBrush* Brush() const;
  void SetBrush(TBrush* Value);
  TFont* Font() const;
  void SetFont(TFont* Value);
  TPen* Pen() const;
  void SetPen(TPen* Value);
  TCopyMode CopyMode() const;
  void SetCopyMode(TCopyMode Value);
  HDC Handle() const;
  Integer DpiX() const;
  Integer DpiY() const;
  TPoint ViewportOrg() const;
  void SetViewportOrg(const TPoint& P);
  TPoint WindowOrg() { return GetWindowOrg(); }
  virtual void SetWindowOrg(const TPoint& P);
  TPoint DCOrigin() { return GetDCOrigin(); }
  void SetPixel(Integer X, Integer Y, TColor Value);

 protected:
  virtual TPoint GetDCOrigin();
  virtual TPoint GetWindowOrg();

  TCanvas* FCanvas = nullptr;

 private:
  std::vector<TcxDCState> FSavedDCs;
  std::vector<TcxRegion*> FSavedRegions;
  std::vector<TcxCanvasState> FSavedStates;
};

// Runs ADraw between SaveClipRegion and RestoreClipRegion; the clip comes
// back when ADraw throws too.
void cxWithSavedClip(TcxCanvas* ACanvas, const std::function<void()>& ADraw);

// The canvas of a control: painting shifts the window origin, which
// WindowOrg hides.
class TcxControlCanvas : public TcxCanvas {
  NV_CLASS(TcxControlCanvas, TcxCanvas)
 public:
  void BeginPaint();
  void EndPaint();
  void SetWindowOrg(const TPoint& P) override;

 protected:
  TPoint GetDCOrigin() override;
  TPoint GetWindowOrg() override;

 private:
  TPoint FBrushOrigin;
  TPoint FOrigin;
};

// A canvas on the desktop window's DC; Dormant gives the DC back.
class TcxScreenCanvas : public TcxCanvas {
  NV_CLASS(TcxScreenCanvas, TcxCanvas)
 public:
  virtual void Create();
  void Destroy() override;
  void Dormant();
};

struct TcxPaintCanvasState {
  TCanvas* PrevCanvas;
  Integer SaveDC;
  bool OwnsCanvas;  // a temporary canvas made for a foreign DC
};

// A canvas pointed at foreign DCs or framework canvases for the length of a
// paint; BeginPaint and EndPaint nest.
class TcxPaintCanvas : public TcxCanvas {
  NV_CLASS(TcxPaintCanvas, TcxCanvas)
 public:
  void Create();
  void Destroy() override;
  void BeginPaint(HDC ADC);
  void BeginPaint(TCanvas* ACanvas);
  // Nothing without a matching BeginPaint.
  void EndPaint();

 private:
  void PushState(TCanvas* ACanvas, Integer ASaveDC, bool AOwnsCanvas);
  Integer FCounter = 0;
  std::vector<TcxPaintCanvasState> FPaintStates;
};

// The shared canvases, made on first use; nil once shutdown has begun.
TcxScreenCanvas* cxScreenCanvas();
TcxPaintCanvas* cxPaintCanvas();

// ---------------------------------------------------------------------------
// Bitmaps.

// A framework bitmap with its own TcxCanvas, update locking and a
// compressed stored form.
class TcxBitmap : public TBitmap {
  NV_CLASS(TcxBitmap, TBitmap)
 public:
  // CreateSize(0, 0).
  void Create() override;
  // The "CreateSize" family: a 24-bit bitmap unless a format is given.
  virtual void Create(Integer AWidth, Integer AHeight);
  void Create(const TRect& ARect);
  void Create(const TRect& ARect, TPixelFormat APixelFormat);
  void Create(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat);
  void Destroy() override;

  void BeginUpdate();
  void EndUpdate(bool AForceUpdate = true);
  void CancelUpdate();
  bool ChangeLocked() const { return FLockCount > 0; }
  void Changed(TObject* Sender) override;

  // Negative sizes become 0; the same size again changes nothing.
  void SetSize(Integer AWidth, Integer AHeight) override;
  void SetSize(const TRect& ARect);
  TRect ClientRect() { return TRect{0, 0, Width(), Height()}; }
  TcxCanvas* cxCanvas();
  void CopyBitmap(TBitmap* ASrcBitmap, DWORD ACopyMode = SRCCOPY);
  void CopyBitmap(TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcTopLeft, DWORD ACopyMode = SRCCOPY);
  void Rotate(TcxRotationAngle ARotationAngle, bool AFlipVertically = false);

  bool CompressData() const { return FCompressData; }
  void SetCompressData(bool Value) { FCompressData = Value; }
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 protected:
  virtual void Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat);
  virtual void Update() {}

 private:
  bool FCompressData = false;
  TcxCanvas* FcxCanvas = nullptr;
  Integer FLockCount = 0;
  bool FModified = false;
};

inline constexpr const char16_t* sdxWrongPixelFormat = u"Wrong PixelFormat";

// A TcxBitmap kept at 32 bits per pixel (EdxException "Wrong PixelFormat"
// at the next change otherwise), with pixel access and alpha operations.
class TcxBitmap32 : public TcxBitmap {
  NV_CLASS(TcxBitmap32, TcxBitmap)
 public:
  using inherited::Create;
  void Create(Integer AWidth, Integer AHeight) override;
  void Create(Integer AWidth, Integer AHeight, bool AClear);
  void Create(const TRect& ARect, bool AClear);

  // Bottom-up arrays: the first row of entries is the picture's bottom row.
  void GetBitmapColors(TRGBColors& AColors);
  void SetBitmapColors(const TRGBColors& AColors);
  void AlphaBlend(TBitmap* ADestBitmap, const TRect& ADestRect, bool ASmoothImage, Byte AConstantAlpha = 255);
  virtual void Clear();
  void Darken(Byte APercent);
  void Lighten(Byte APercent);
  void Filter(TBitmap* AMaskBitmap);
  void Invert();
  void SetAlphaChannel(Byte Alpha);
  void MakeOpaque() { SetAlphaChannel(255); }
  // Pixels of the colour become fully transparent, other transparent pixels opaque.
  void RecoverTransparency(TColor ATransparentColor);
  void LoadFromStream(TStream* Stream) override;
  // Stretched (smoothly when asked) or centred unscaled; the uncovered area
  // is cleared, or filled with AFillColor when not stretching.
  void Resize(Integer ANewWidth, Integer ANewHeight, bool AStretch, bool ASmooth, TColor AFillColor = clNone);
  bool IsAlphaUsed() { return dxIsAlphaUsed(this); }

 protected:
  void Update() override;

 private:
  template <class F>
  void ForEachPixel(F&& AProc);
};

// Further transparent colours (red, green, blue) of a TcxAlphaBitmap.
class TcxColorList : public TList {
  NV_CLASS(TcxColorList, TList)
 public:
  Integer Add(TColor AColor);
  // The stored 0x00RRGGBB values.
  std::vector<Cardinal> Values() const;
};

// A TcxBitmap32 that transforms its pixels, leaving the transparent ones alone.
class TcxAlphaBitmap : public TcxBitmap32 {
  NV_CLASS(TcxAlphaBitmap, TcxBitmap32)
 public:
  using inherited::Create;
  void Create(Integer AWidth, Integer AHeight) override;
  void Create(Integer AWidth, Integer AHeight, const TRGBQuad& ATransparentBkColor);
  void Destroy() override;

  void Clear() override;
  void RefreshImage(Integer AWidth, Integer AHeight);
  void RefreshImage(const TRect& ARect);
  void TransformBitmap(TcxBitmapTransformationMode AMode);
  void DrawHatch(const TcxHatchData& AHatchData);
  void DrawHatch(TColor AColor1, TColor AColor2, Byte AStep, Byte AAlpha1, Byte AAlpha2);
  void RecoverAlphaChannel(TColor ATransparentColor);
  void ExtractLayer(TColor ATransparentColor);
  void Shade(TBitmap* AMaskBitmap);
  void DrawShadow(TBitmap* AMaskBitmap, Integer AShadowSize, TColor AShadowColor = clBtnShadow,
                  bool AInflateSize = false);
  bool IsColorTransparent(const TRGBQuad& AColor);

  const TRGBQuad& TransparentBkColor() const { return FTransparentBkColor; }
  void SetTransparentBkColor(const TRGBQuad& Value) { FTransparentBkColor = Value; }
  TcxColorList* TransparentPixels() const { return FTransparentPixels; }
  TPoint CurrentColorIndex() const { return FCurrentColorIndex; }

 protected:
  void Initialize(Integer AWidth, Integer AHeight, TPixelFormat APixelFormat) override;

 private:
  TRGBQuad FTransparentBkColor = ClrTransparent;
  TcxColorList* FTransparentPixels = nullptr;
  TPoint FCurrentColorIndex;
  TcxHatchData FHatchData{};
};

#include "cxGraphicsImages.h"
