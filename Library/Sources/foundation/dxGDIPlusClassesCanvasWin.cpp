// TdxGPCanvas, the paint canvases and the free drawing routines.
#include "dxGDIPlusClassesImpl.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace dxgp;

namespace {
using TWindowFromDCProc = HWND(WINAPI*)(HDC);
// Stays null until LookUpWindowFromDC finds the export, so dxWindowFromDC tests it before calling
// through it.
TWindowFromDCProc FWindowFromDC = nullptr;
// The shared canvas behind dxGPPaintCanvas, created on first use and released by FreePaintCanvas.
// Nested passes on it are kept apart by its stack of saved states.
TdxGPPaintCanvas* GPPaintCanvas = nullptr;

// Pen styles psSolid .. psDashDotDot are GDI+'s dash styles 0 .. 4.
constexpr TPenStyle LastGpPenStyle = psDashDotDot;
// Sign of the first pivot translation in RotateWorldTransform: +1 when operations are prepended,
// -1 when they are appended. The index is the order's numeric value, so the entries must follow
// the enumeration.
constexpr Single DirectionMap[2] = {1, -1};  // by TdxGpMatrixOrder

// Integer rectangles lose their last column and row, so that GDI+'s width
// and height outline the pixels inside the exclusive rectangle.
TRect CheckDestRect(const TRect& R) { return TRect{R.Left, R.Top, R.Right - 1, R.Bottom - 1}; }

// Makes a pen whose width is in pixels; the caller owns it. AStyle is passed on as the GDI+ dash
// style number, so callers must first rule out styles above LastGpPenStyle.
GpPen* NewPen(TdxAlphaColor AColor, Single AWidth, TPenStyle AStyle) {
  GpPen* Pen = nullptr;
  GdipCheck(GdipCreatePen1(AColor, AWidth, UnitPixel, &Pen));
  // The holder owns the pen while the dash style is being set, so a failure there does not leak
  // it. Release then hands it to the caller.
  TPenHolder Holder(Pen);
  GdipCheck(GdipSetPenDashStyle(Pen, Integer(AStyle)));
  return Holder.Release();
}
}  // namespace

// Resolves the function at run time. If user32 does not export it, the pointer is null and
// dxWindowFromDC answers null for every DC.
void dxgp::LookUpWindowFromDC() {
  FWindowFromDC = reinterpret_cast<TWindowFromDCProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "WindowFromDC")));
}

// Also clears the pointer, so a later dxGPPaintCanvas call builds a new canvas instead of
// returning a freed one.
void dxgp::FreePaintCanvas() { FreeAndNil(GPPaintCanvas); }

// Stretches the whole bitmap over ADestRect through the shared paint canvas. The result is true
// whenever the function returns, including for an empty bitmap that draws nothing, so it says
// nothing about whether pixels changed.
bool dxgp::GdipAlphaBlend(HDC ADC, TBitmap* ABitmap, const TRect& ADestRect, bool ASmoothImage,
                          Byte AConstantAlpha) {
  TdxGPPaintCanvas* Canvas = dxGPPaintCanvas();
  WithPaintPass(Canvas, ADC, ADestRect, [&] {
    // Set inside the pass because BeginPaint creates a new graphics object for the DC, and a mode
    // set on an earlier one would not carry over.
    Canvas->SetInterpolationMode(ASmoothImage ? imHighQualityBicubic : imLowQuality);
    Canvas->DrawBitmap(ABitmap, ADestRect, AConstantAlpha);
  });
  return true;
}

// ---------------------------------------------------------------------------
// Module routines
TdxGPPaintCanvas* dxGPPaintCanvas() {
  // Created lazily. The caller borrows the canvas and must not free it.
  if (!GPPaintCanvas) GPPaintCanvas = New<TdxGPPaintCanvas>();
  return GPPaintCanvas;
}

// Starts a pass on a canvas of its own rather than the shared one. The caller must finish with
// dxGpEndPaint, which ends the pass and frees the canvas.
TdxGPCustomPaintCanvas* dxGpBeginPaint(HDC DC, const TRect& R) {
  // Ownership stays here until BeginPaint has succeeded, so a pass that fails to start frees its
  // canvas.
  TOwned<TdxGPCustomPaintCanvas> Result(New<TdxGPCustomPaintCanvas>());
  Result->BeginPaint(DC, R);
  return Result.release();
}

// The same pairing with dxGpEndPaint, but painting goes to an existing graphics object: no DC is
// involved and no buffer is made.
TdxGPCustomPaintCanvas* dxGpBeginPaint(GpGraphics* AGraphics) {
  TOwned<TdxGPCustomPaintCanvas> Result(New<TdxGPCustomPaintCanvas>());
  Result->BeginPaint(AGraphics);
  return Result.release();
}

// The canvas is freed and the caller's pointer cleared even when EndPaint throws. ACanvas must not
// be null, since EndPaint is called on it unconditionally.
void dxGpEndPaint(TdxGPCustomPaintCanvas*& ACanvas) {
  TryFinally([&] { ACanvas->EndPaint(); }, [&] { FreeAndNil(ACanvas); });
}

// A null canvas is allowed and gives a null handle.
GpGraphics* dxGpGetCanvasHandle(TdxGPCanvas* ACanvas) { return ACanvas ? ACanvas->Handle() : nullptr; }

HWND dxWindowFromDC(HDC DC) { return FWindowFromDC ? FWindowFromDC(DC) : nullptr; }

// Decides whether BeginPaint draws into a 32-bit bitmap first. That is so for DCs of 16 bits per
// pixel or less, raster printers and devices reporting a colour table; before Windows Vista, it is
// also so for layered windows.
bool dxGpIsDoubleBufferedNeeded(HDC DC) {
  // GetDeviceCaps reports NUMCOLORS as -1 for devices deeper than 8 bits per pixel, so an ordinary
  // 32-bit screen passes all three tests and is not buffered on their account.
  if (GetDeviceCaps(DC, BITSPIXEL) <= 16 || GetDeviceCaps(DC, TECHNOLOGY) == DT_RASPRINTER ||
      GetDeviceCaps(DC, NUMCOLORS) > 1)
    return true;
  if (IsWinVistaOrLater) return false;
  // A memory DC belongs to no window, so Wnd is null and the style test is skipped.
  const HWND Wnd = dxWindowFromDC(DC);
  return Wnd && (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

namespace {
// Lets DrawImageRectRect leave the source size of metafiles untouched; the trimming there is meant
// for pixel images.
bool IsMetafile(GpImage* AImage) {
  Integer Type = 0;
  GdipCheck(GdipGetImageType(AImage, &Type));
  return Type == ImageTypeMetafile;
}
}  // namespace

namespace {
// The image drawing of both coordinate kinds; DrawRectRect is the address of
// the bound entry point.
template <auto DrawRectRect, class TRectType>
void DrawImageRectRect(GpGraphics* AGraphics, const TRectType& ADestRect, const TRectType& ASourceRect, Byte AAlpha,
                       GpImage* AImage) {
  // Source sizes are mutable because enlarging a bitmap may trim them below; the destination size
  // stays as given.
  auto SW = cxRectWidth(ASourceRect), SH = cxRectHeight(ASourceRect);
  const auto DW = cxRectWidth(ADestRect), DH = cxRectHeight(ADestRect);
  // Empty and inverted rectangles draw nothing. With float rectangles this also drops any side
  // shorter than one unit, such as a width of 0.5.
  if (SW < 1 || SH < 1 || DW < 1 || DH < 1) return;
  if (!IsMetafile(AImage)) {
    // When a bitmap is enlarged, its last source column is left out: a part 16 wide drawn 40 wide
    // is read as 15 columns. Each axis is decided separately, a single column is kept, and drawing
    // at equal or smaller size uses the full part.
    if (SW > 1 && SW < DW) --SW;
    if (SH > 1 && SH < DH) --SH;
  }
  // Skips the draw, and the attribute lookup, when the destination lies wholly outside the visible
  // clip area.
  if (!dxGpIsRectVisible(AGraphics, ADestRect)) return;
  // Full opacity needs no colour adjustment, so null is passed. Otherwise the attributes for this
  // alpha are borrowed from dxGpGetAlphaBlendAttributes and are not freed here.
  GpImageAttributes* Attributes = AAlpha == 255 ? nullptr : dxGpGetAlphaBlendAttributes(AAlpha)->Handle();
  GdipCheck((*DrawRectRect)(AGraphics, AImage, ADestRect.Left, ADestRect.Top, DW, DH, ASourceRect.Left,
                            ASourceRect.Top, SW, SH, UnitPixel, Attributes, nullptr, nullptr));
}
}  // namespace

void dxGpDrawImage(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha,
                   GpImage* AImage) {
  // The integer and float overloads differ only in the GDI+ entry point they bind; size checks,
  // trimming and alpha handling are shared.
  DrawImageRectRect<&GdipDrawImageRectRectI>(AGraphics, ADestRect, ASourceRect, AAlpha, AImage);
}

void dxGpDrawImage(GpGraphics* AGraphics, const TdxRectF& ADestRect, const TdxRectF& ASourceRect, Byte AAlpha,
                   GpImage* AImage) {
  DrawImageRectRect<&GdipDrawImageRectRect>(AGraphics, ADestRect, ASourceRect, AAlpha, AImage);
}

namespace {
// One texture-brush fill of a bitmap of the destination's size, drawn at
// its corner; False when the brush cannot be made.
bool TileByBrush(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASourceRect, GpImage* AImage) {
  // Declared before the bitmap and filled through Out() once the texture exists, so the brush is
  // released on every path, including a failing check further down.
  TBrushHolder Brush;
  GpTexture* Texture = nullptr;
  // The brush repeats only the source part, not the whole image. A failure here is no error: False
  // makes dxGpTilePartEx draw tile by tile.
  if (GdipCreateTexture2I(AImage, WrapModeTile, ASourceRect.Left, ASourceRect.Top, cxRectWidth(ASourceRect),
                          cxRectHeight(ASourceRect), &Texture) != Status::Ok)
    return false;
  *Brush.Out() = Texture;
  const Integer W = cxRectWidth(ADestRect), H = cxRectHeight(ADestRect);
  // A texture brush is anchored at the origin of the graphics it fills. Filling a separate bitmap
  // from 0, 0 makes the first tile start exactly at the destination's corner, wherever that lies.
  TImageHolder Bitmap(dxGpCreateBitmap(W, H));
  {
    // The inner scope ends the bitmap's graphics before the bitmap is used as a source image,
    // because GDI+ can refuse an image that is still being drawn on.
    TGraphicsHolder Graphics;
    GdipCheck(GdipGetImageGraphicsContext(Bitmap.Get(), Graphics.Out()));
    GdipCheck(GdipFillRectangleI(Graphics.Get(), Brush.Get(), 0, 0, W, H));
  }
  GdipCheck(GdipDrawImageRectI(AGraphics, Bitmap.Get(), ADestRect.Left, ADestRect.Top, W, H));
  return true;
}
}  // namespace

// Covers ADestRect with unscaled copies of the source part, starting at the top left corner. It
// tries one brush fill first and falls back to a loop of single draws that cuts the last column
// and row.
void dxGpTilePartEx(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha,
                    GpImage* AImage) {
  // The empty-source test also protects the divisions by SW and SH below.
  if (cxRectIsEmpty(ASourceRect) || !dxGpIsRectVisible(AGraphics, ADestRect)) return;
  const Integer SW = cxRectWidth(ASourceRect), SH = cxRectHeight(ASourceRect);
  const Integer DW = cxRectWidth(ADestRect), DH = cxRectHeight(ADestRect);
  // The brush path carries no alpha, so it serves opaque drawing only. It is also skipped when the
  // source is at least as large as the destination both ways, where a single tile is enough.
  if (AAlpha == 255 && (SW < DW || SH < DH) && TileByBrush(AGraphics, ADestRect, ASourceRect, AImage)) return;
  // Rounds up so that a partial tile is counted: a height of 100 with tiles of 30 gives (100 + 29)
  // / 30 = 4 rows, the last of which shows 10 pixels.
  const Integer Rows = (DH + SH - 1) / SH, Columns = (DW + SW - 1) / SW;
  for (Integer Row = 0; Row < Rows; ++Row)
    for (Integer Column = 0; Column < Columns; ++Column) {
      TRect Dest = cxRectBounds(ADestRect.Left + Column * SW, ADestRect.Top + Row * SH, SW, SH);
      TRect Source = ASourceRect;
      // Source and destination are cut by the same amount, which keeps the scale at 1:1. With a
      // right edge of 100 and a tile from 90 to 120, both lose 20 and 10 columns remain.
      if (Dest.Right > ADestRect.Right) {
        Source.Right -= Dest.Right - ADestRect.Right;
        Dest.Right = ADestRect.Right;
      }
      if (Dest.Bottom > ADestRect.Bottom) {
        Source.Bottom -= Dest.Bottom - ADestRect.Bottom;
        Dest.Bottom = ADestRect.Bottom;
      }
      dxGpDrawImage(AGraphics, Dest, Source, AAlpha, AImage);
    }
}

void dxGpFillRect(HDC DC, const TRect& R, TColor AColor, Byte AAlpha) {
  TdxGPPaintCanvas* Canvas = dxGPPaintCanvas();
  // The handle is read inside the callback because the graphics object for this DC exists only
  // between BeginPaint and EndPaint.
  WithPaintPass(Canvas, DC, R, [&] { dxGpFillRect(Canvas->Handle(), R, dxColorToAlphaColor(AColor, AAlpha)); });
}

// Uses the exclusive rectangle as it is: a fill of width W covers W columns, so the one-pixel
// reduction made for outlined shapes is not wanted here.
void dxGpFillRect(GpGraphics* AGraphics, const TRect& R, TdxAlphaColor AColor) {
  TBrushHolder Brush(NewSolidBrush(AColor));
  GdipCheck(GdipFillRectangleI(AGraphics, Brush.Get(), R.Left, R.Top, cxRectWidth(R), cxRectHeight(R)));
}

void dxGpFillRectByGradient(GpGraphics* AGraphics, const TRect& R, TdxAlphaColor AColor1, TdxAlphaColor AColor2,
                            Integer AMode) {
  // The gradient spans one pixel more on each side than the fill. A tiled gradient starts over at
  // its edge, which could show as a line of the opposite colour; with R from 0 to 10 it runs from
  // -1 to 11, so the repeat falls outside. It also keeps the gradient rectangle from being empty
  // when R has no width.
  const TdxGpRect Grown = MakeRect(R.Left - 1, R.Top - 1, cxRectWidth(R) + 2, cxRectHeight(R) + 2);
  GpLineGradient* Gradient = nullptr;
  GdipCheck(GdipCreateLineBrushFromRectI(&Grown, AColor1, AColor2, AMode, WrapModeTile, &Gradient));
  TBrushHolder Brush(Gradient);
  GdipCheck(GdipFillRectangleI(AGraphics, Brush.Get(), R.Left, R.Top, cxRectWidth(R), cxRectHeight(R)));
}

// Asks GDI+ whether any part of R lies within the visible clip area. The drawing routines use it
// to leave early.
bool dxGpIsRectVisible(GpGraphics* AGraphics, const TRect& R) {
  BOOL Result = FALSE;
  GdipCheck(GdipIsVisibleRectI(AGraphics, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R), &Result));
  return Result != FALSE;
}

bool dxGpIsRectVisible(GpGraphics* AGraphics, const TdxRectF& R) {
  BOOL Result = FALSE;
  GdipCheck(GdipIsVisibleRect(AGraphics, R.Left, R.Top, cxRectWidth(R), cxRectHeight(R), &Result));
  return Result != FALSE;
}

// Returns False for clNone and leaves ABrushHandle untouched; the caller then skips the fill. On
// True the caller owns the brush.
bool dxGpCreateBrush(GpBrush*& ABrushHandle, TColor ABrushColor, Byte ABrushColorAlpha) {
  if (ABrushColor == clNone) return false;
  ABrushHandle = NewSolidBrush(dxColorToAlphaColor(ABrushColor, ABrushColorAlpha));
  return true;
}

// False means that no outline is wanted: no colour, a width of zero or less, or a style beyond
// psDashDotDot, which GDI+ dash styles do not cover. APenHandle is set only on True, and the
// caller then owns it.
bool dxGpCreatePen(GpPen*& APenHandle, TColor APenColor, Single APenWidth, TPenStyle APenStyle,
                   Byte APenColorAlpha) {
  if (APenColor == clNone || APenWidth <= 0 || APenStyle > LastGpPenStyle) return false;
  APenHandle = NewPen(dxColorToAlphaColor(APenColor, APenColorAlpha), APenWidth, APenStyle);
  return true;
}

// ---------------------------------------------------------------------------
// TdxGPCanvas
void TdxGPCanvas::Create() {}

// The canvas takes over AHandle: unless it is detached or replaced earlier, Destroy deletes it.
void TdxGPCanvas::Create(GpGraphics* AHandle) {
  Create();
  FHandle = AHandle;
}

void TdxGPCanvas::Create(HDC DC) {
  Create();
  CreateHandle(DC);
}

// Reports save calls left without a matching restore, then releases what they hold together with
// the graphics object.
void TdxGPCanvas::Destroy() {
  dxTestCheck(FSavedClipRegions.empty(), ClassName() + u".FSavedClipRegions <> 0");
  dxTestCheck(FSavedWorldTransforms.empty(), ClassName() + u".FSavedWorldTransforms <> 0");
  // Unbalanced saves are released rather than leaked.
  for (GpRegion* R : FSavedClipRegions)
    if (GdiPlusLoaded()) GdipDeleteRegion(R);
  FSavedClipRegions.clear();
  for (TdxGPMatrix* M : FSavedWorldTransforms) M->Free();
  FSavedWorldTransforms.clear();
  // The status is deliberately not checked here, unlike in FreeHandle, so a failing delete does
  // not interrupt destruction.
  if (FHandle) DeleteGraphics(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

void TdxGPCanvas::CreateHandle(HDC DC) {
  GpGraphics* Graphics = nullptr;
  GdipCheck(GdipCreateFromHDC(DC, &Graphics));
  FHandle = Graphics;
}

// Calling it without a handle does nothing.
void TdxGPCanvas::FreeHandle() {
  if (!FHandle) return;
  GpGraphics* Graphics = FHandle;
  // Cleared before the delete is checked, so a failure cannot leave a dangling handle for Destroy
  // to delete again.
  FHandle = nullptr;
  GdipCheck(DeleteGraphics(Graphics));
}

// The colour is made fully opaque; Clear replaces the pixels inside the clip instead of blending
// with them.
void TdxGPCanvas::Clear(TColor AColor) { GdipCheck(GdipGraphicsClear(FHandle, dxColorToAlphaColor(AColor, 255))); }

void TdxGPCanvas::Draw(TdxGPImage* AGraphic, const TdxRectF& R, Byte AAlpha) {
  Draw(AGraphic, R, dxRectF(AGraphic->ClientRect()), AAlpha);
}

// Passes the image's whole client rectangle as the source, so the image is stretched to fill R.
void TdxGPCanvas::Draw(TdxGPImage* AGraphic, const TRect& R, Byte AAlpha) {
  Draw(AGraphic, R, AGraphic->ClientRect(), AAlpha);
}

void TdxGPCanvas::Draw(TdxGPImage* AGraphic, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha) {
  dxGpDrawImage(FHandle, ADestRect, ASourceRect, AAlpha, AGraphic->Handle());
}

void TdxGPCanvas::Draw(TdxGPImage* AGraphic, const TdxRectF& ADestRect, const TdxRectF& ASourceRect, Byte AAlpha) {
  dxGpDrawImage(FHandle, ADestRect, ASourceRect, AAlpha, AGraphic->Handle());
}

// A null or empty bitmap is ignored. Otherwise it is converted to a temporary image on every call,
// so repeated drawing of one bitmap is cheaper with a TdxGPImage kept by the caller.
void TdxGPCanvas::DrawBitmap(TBitmap* ABitmap, const TRect& R, Byte AAlpha) {
  if (!ABitmap || ABitmap->Empty()) return;
  TOwned<TdxGPImage> Image(TdxGPImage::CreateFromBitmap(ABitmap));
  Draw(Image.get(), R, AAlpha);
}

void TdxGPCanvas::DrawTile(TdxGPImage* AGraphic, const TRect& R, Byte AAlpha) {
  dxGpTilePartEx(FHandle, R, AGraphic->ClientRect(), AAlpha, AGraphic->Handle());
}

void TdxGPCanvas::SetClipRect(const TRect& R, TdxGPCombineMode AMode) {
  const TRect C = CheckDestRect(R);
  GdipCheck(GdipSetClipRectI(FHandle, C.Left, C.Top, cxRectWidth(C), cxRectHeight(C), AMode));
}

void TdxGPCanvas::SetClipRegion(HRGN ARgn, TdxGPCombineMode AMode) {
  GdipCheck(GdipSetClipHrgn(FHandle, ARgn, AMode));
}

void TdxGPCanvas::SetClipPath(TdxGPPath* APath, TdxGPCombineMode AMode) {
  GdipCheck(GdipSetClipPath(FHandle, APath->Handle(), AMode));
}

bool TdxGPCanvas::IsClipEmpty() {
  BOOL Result = FALSE;
  GdipCheck(GdipIsClipEmpty(FHandle, &Result));
  return Result != FALSE;
}

// Pushes a copy of the current clip. Saves nest, and each needs its own RestoreClipRegion, or
// Destroy reports the leftover.
void TdxGPCanvas::SaveClipRegion() {
  GpRegion* Region = nullptr;
  GdipCheck(GdipCreateRegion(&Region));
  const Status S = GdipGetClip(FHandle, Region);
  // The region is not on the stack yet, so it must be deleted here before the check can throw.
  if (S != Status::Ok) GdipDeleteRegion(Region);
  GdipCheck(S);
  FSavedClipRegions.push_back(Region);
}

// Does nothing when no clip was saved. The saved region replaces the current clip rather than
// being combined with it.
void TdxGPCanvas::RestoreClipRegion() {
  if (FSavedClipRegions.empty()) return;
  GpRegion* Region = FSavedClipRegions.back();
  // Popped and deleted before the status is checked, so a failed restore neither leaks the region
  // nor leaves it on the stack.
  FSavedClipRegions.pop_back();
  const Status S = GdipSetClipRegion(FHandle, Region, CombineModeReplace);
  GdipDeleteRegion(Region);
  GdipCheck(S);
}

// Returns a new matrix holding a copy of the current transform; the caller must free it.
TdxGPMatrix* TdxGPCanvas::GetWorldTransform() {
  TOwned<TdxGPMatrix> Result(New<TdxGPMatrix>());
  GdipCheck(GdipGetWorldTransform(FHandle, Result->Handle()));
  return Result.release();
}

void TdxGPCanvas::SetWorldTransform(TdxGPMatrix* AMatrix) {
  GdipCheck(GdipSetWorldTransform(FHandle, AMatrix->Handle()));
}

// Prepending makes AMatrix act on the coordinates before the existing transform, appending after
// it.
void TdxGPCanvas::ModifyWorldTransform(TdxGPMatrix* AMatrix, TdxGpMatrixOrder AOrder) {
  GdipCheck(GdipMultiplyWorldTransform(FHandle, AMatrix->Handle(), AOrder));
}

void TdxGPCanvas::RotateWorldTransform(Single AAngle, TdxGpMatrixOrder AOrder) {
  GdipCheck(GdipRotateWorldTransform(FHandle, AAngle, AOrder));
}

void TdxGPCanvas::RotateWorldTransform(Single AAngle, const TPoint& APivotPoint, TdxGpMatrixOrder AOrder) {
  RotateWorldTransform(AAngle, dxPointF(APivotPoint), AOrder);
}

// Rotates about a pivot by moving it to the origin, turning and moving it back. Prepended
// operations act in the reverse of their call order, so the signs swap: for pivot (10, 5) the
// calls translate by (10, 5), rotate, then translate by (-10, -5). When appending, the first
// translation is (-10, -5) and the last is (10, 5).
void TdxGPCanvas::RotateWorldTransform(Single AAngle, const TdxPointF& APivotPoint, TdxGpMatrixOrder AOrder) {
  const Single D = DirectionMap[AOrder];
  TranslateWorldTransform(D * APivotPoint.X, D * APivotPoint.Y, AOrder);
  RotateWorldTransform(AAngle, AOrder);
  TranslateWorldTransform(-D * APivotPoint.X, -D * APivotPoint.Y, AOrder);
}

void TdxGPCanvas::ScaleWorldTransform(Single AScaleX, Single AScaleY, TdxGpMatrixOrder AOrder) {
  GdipCheck(GdipScaleWorldTransform(FHandle, AScaleX, AScaleY, AOrder));
}

void TdxGPCanvas::TranslateWorldTransform(Single AOffsetX, Single AOffsetY, TdxGpMatrixOrder AOrder) {
  GdipCheck(GdipTranslateWorldTransform(FHandle, AOffsetX, AOffsetY, AOrder));
}

void TdxGPCanvas::ResetWorldTransform() { GdipCheck(GdipResetWorldTransform(FHandle)); }

// With neither flag set, the transform stays as it is. Otherwise the mirror is prepended, so
// APivotPoint is in the coordinates the caller draws with.
void TdxGPCanvas::FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint) {
  if (!AFlipHorizontally && !AFlipVertically) return;
  TOwned<TdxGPMatrix> Flip(TdxGPMatrix::CreateFlip(AFlipHorizontally, AFlipVertically, APivotPoint));
  ModifyWorldTransform(Flip.get(), MatrixOrderPrepend);
}

void TdxGPCanvas::FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, const TPoint& APivotPoint) {
  FlipWorldTransform(AFlipHorizontally, AFlipVertically, dxPointF(APivotPoint));
}

void TdxGPCanvas::FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, Single APivotPointX,
                                     Single APivotPointY) {
  FlipWorldTransform(AFlipHorizontally, AFlipVertically, dxPointF(APivotPointX, APivotPointY));
}

// The stack takes ownership of the matrix that GetWorldTransform creates.
void TdxGPCanvas::SaveWorldTransfrom() { FSavedWorldTransforms.push_back(GetWorldTransform()); }

void TdxGPCanvas::RestoreWorldTransfrom() {
  if (FSavedWorldTransforms.empty()) return;
  // Takes the matrix over from the stack, so it is freed even if setting the transform fails. With
  // nothing saved, the call has no effect.
  TOwned<TdxGPMatrix> Matrix(FSavedWorldTransforms.back());
  FSavedWorldTransforms.pop_back();
  SetWorldTransform(Matrix.get());
}

// GDI+ keeps the graphics object busy while the DC is out, so ReleaseHDC must be called before the
// next drawing call on this canvas.
HDC TdxGPCanvas::GetHDC() {
  HDC Result = nullptr;
  GdipCheck(GdipGetDC(FHandle, &Result));
  return Result;
}

void TdxGPCanvas::ReleaseHDC(HDC DC) { GdipCheck(GdipReleaseDC(FHandle, DC)); }

TdxGPInterpolationMode TdxGPCanvas::InterpolationMode() {
  Integer Mode = imDefault;
  GdipCheck(GdipGetInterpolationMode(FHandle, &Mode));
  // A value outside the enumeration, such as the -1 GDI+ uses for an invalid mode, is reported as
  // imDefault instead of being cast.
  return Mode >= imDefault && Mode <= imHighQualityBicubic ? TdxGPInterpolationMode(Mode) : imDefault;
}

void TdxGPCanvas::SetInterpolationMode(TdxGPInterpolationMode AValue) {
  GdipCheck(GdipSetInterpolationMode(FHandle, AValue));
}

TdxGPSmoothingMode TdxGPCanvas::SmoothingMode() {
  Integer Mode = smDefault;
  GdipCheck(GdipGetSmoothingMode(FHandle, &Mode));
  return Mode >= smDefault && Mode <= smAntiAlias ? TdxGPSmoothingMode(Mode) : smDefault;
}

void TdxGPCanvas::SetSmoothingMode(TdxGPSmoothingMode AValue) { GdipCheck(GdipSetSmoothingMode(FHandle, AValue)); }

// Shapes: the brush fills first, the pen outlines second.
void TdxGPCanvas::ColorShape(TColor APenColor, TColor ABrushColor, Single APenWidth, TPenStyle APenStyle,
                             Byte APenColorAlpha, Byte ABrushColorAlpha, const TShape& AShape) {
  // Either half of a shape may be null: arcs, lines and polylines pass no Fill. The brush and pen
  // are made for this call only and freed by their holders.
  if (AShape.Fill) {
    TBrushHolder Brush;
    if (dxGpCreateBrush(*Brush.Out(), ABrushColor, ABrushColorAlpha)) GdipCheck(AShape.Fill(Brush.Get()));
  }
  if (AShape.Draw) {
    TPenHolder Pen;
    if (dxGpCreatePen(*Pen.Out(), APenColor, APenWidth, APenStyle, APenColorAlpha)) GdipCheck(AShape.Draw(Pen.Get()));
  }
}

// Unlike ColorShape it has no clNone to skip a part: a colour of 0 still fills, only with full
// transparency. The pen width is handed to GDI+ without the check made in dxGpCreatePen.
void TdxGPCanvas::AlphaColorShape(TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth,
                                  TPenStyle APenStyle, const TShape& AShape) {
  if (AShape.Fill) {
    TBrushHolder Brush(NewSolidBrush(ABrushColor));
    GdipCheck(AShape.Fill(Brush.Get()));
  }
  // Pen styles without a GDI+ dash style draw no outline.
  if (AShape.Draw && APenStyle <= LastGpPenStyle) {
    TPenHolder Pen(NewPen(APenColor, APenWidth, APenStyle));
    GdipCheck(AShape.Draw(Pen.Get()));
  }
}

// Draws with the caller's pen and brush objects, which stay the caller's. A null pen or brush
// leaves out that half.
void TdxGPCanvas::ObjectShape(TdxGPPen* APen, TdxGPCustomBrush* ABrush, const TdxRectF& ABounds,
                              const TShape& AShape) {
  if (ABrush && AShape.Fill) {
    // The bounds are set before the handle is read, so that the brush is requested for this
    // shape's area. The pen below follows the same order.
    ABrush->SetTargetRect(ABounds);
    GdipCheck(AShape.Fill(ABrush->Handle()));
  }
  if (APen && AShape.Draw) {
    APen->SetTargetRect(ABounds);
    GdipCheck(AShape.Draw(APen->Handle()));
  }
}

void TdxGPCanvas::Arc(const TRect& R, Single AStartAngle, Single ASweepAngle, TColor APenColor, Single APenWidth,
                      TPenStyle APenStyle, Byte APenColorAlpha) {
  const TRect C = CheckDestRect(R);
  ColorShape(APenColor, clNone, APenWidth, APenStyle, APenColorAlpha, 0,
             {nullptr, [&](GpPen* P) {
                // GDI+ measures angles clockwise, so both are negated and callers give them
                // counter-clockwise: a start of 0 and a sweep of 90 draw the upper right quarter.
                return GdipDrawArcI(FHandle, P, C.Left, C.Top, cxRectWidth(C), cxRectHeight(C), -AStartAngle,
                                    -ASweepAngle);
              }});
}

void TdxGPCanvas::Arc(const TRect& R, Single AStartAngle, Single ASweepAngle, TdxAlphaColor APenColor,
                      Single APenWidth, TPenStyle APenStyle) {
  const TRect C = CheckDestRect(R);
  AlphaColorShape(APenColor, 0, APenWidth, APenStyle,
                  {nullptr, [&](GpPen* P) {
                     return GdipDrawArcI(FHandle, P, C.Left, C.Top, cxRectWidth(C), cxRectHeight(C), -AStartAngle,
                                         -ASweepAngle);
                   }});
}

// The fill and outline calls of the rectangle-based shapes; Fill and Draw
// are the addresses of the bound entry points.
template <auto Fill, auto Draw, class TRectType>
TdxGPCanvas::TShape TdxGPCanvas::RectShape(const TRectType& R) const {
  // The handle and sizes are copied into the lambdas because the returned shape outlives this call
  // and its rectangle argument. It must still be used while the graphics object exists.
  GpGraphics* G = FHandle;
  const auto W = cxRectWidth(R), H = cxRectHeight(R);
  return TShape{[=](GpBrush* B) { return (*Fill)(G, B, R.Left, R.Top, W, H); },
                [=](GpPen* P) { return (*Draw)(G, P, R.Left, R.Top, W, H); }};
}

void TdxGPCanvas::Ellipse(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush) {
  const TRect C = CheckDestRect(R);
  // The bounds given to the pen and brush are the reduced rectangle, the same one the ellipse is
  // drawn in.
  ObjectShape(APen, ABrush, dxRectF(C), RectShape<&GdipFillEllipseI, &GdipDrawEllipseI>(C));
}

void TdxGPCanvas::Ellipse(const TRect& R, TColor APenColor, TColor ABrushColor, Single APenWidth,
                          TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             RectShape<&GdipFillEllipseI, &GdipDrawEllipseI>(CheckDestRect(R)));
}

void TdxGPCanvas::Ellipse(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth,
                          TPenStyle APenStyle) {
  AlphaColorShape(APenColor, ABrushColor, APenWidth, APenStyle,
                  RectShape<&GdipFillEllipseI, &GdipDrawEllipseI>(CheckDestRect(R)));
}

void TdxGPCanvas::Ellipse(const TdxRectF& R, TColor APenColor, TColor ABrushColor, Single APenWidth,
                          TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  // Float rectangles are used as they are; the reduction by one pixel applies to integer
  // rectangles.
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             RectShape<&GdipFillEllipse, &GdipDrawEllipse>(R));
}

void TdxGPCanvas::Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TColor APenColor, Single APenWidth,
                       TPenStyle APenStyle, Byte APenColorAlpha) {
  ColorShape(APenColor, clNone, APenWidth, APenStyle, APenColorAlpha, 0,
             {nullptr, [&](GpPen* P) { return GdipDrawLineI(FHandle, P, X1, Y1, X2, Y2); }});
}

void TdxGPCanvas::Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TdxAlphaColor APenColor, Single APenWidth,
                       TPenStyle APenStyle) {
  AlphaColorShape(APenColor, 0, APenWidth, APenStyle,
                  {nullptr, [&](GpPen* P) { return GdipDrawLineI(FHandle, P, X1, Y1, X2, Y2); }});
}

void TdxGPCanvas::Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TdxGPPen* APen) {
  // Uses the pen as it stands: APen is required, and its target rectangle is not updated as it is
  // in ObjectShape.
  GdipCheck(GdipDrawLineI(FHandle, APen->Handle(), X1, Y1, X2, Y2));
}

TdxGPCanvas::TShape TdxGPCanvas::PathShape(TdxGPPath* APath) const {
  GpGraphics* G = FHandle;
  // Only the native handle is captured, so APath must stay alive until the shape has been drawn.
  GpPath* H = APath->Handle();
  return TShape{[=](GpBrush* B) { return GdipFillPath(G, B, H); }, [=](GpPen* P) { return GdipDrawPath(G, P, H); }};
}

void TdxGPCanvas::Path(TdxGPPath* APath, TdxGPPen* APen, TdxGPCustomBrush* ABrush) {
  // The path's own bounds serve as the target area for the pen and brush.
  ObjectShape(APen, ABrush, APath->GetBoundsF(), PathShape(APath));
}

void TdxGPCanvas::Path(TdxGPPath* APath, TColor APenColor, TColor ABrushColor, Single APenWidth,
                       TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha, PathShape(APath));
}

void TdxGPCanvas::Path(TdxGPPath* APath, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth,
                       TPenStyle APenStyle) {
  AlphaColorShape(APenColor, ABrushColor, APenWidth, APenStyle, PathShape(APath));
}

void TdxGPCanvas::Pie(const TRect& R, Single AStartAngle, Single ASweepAngle, TColor APenColor, TColor ABrushColor,
                      Single APenWidth, TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  const TRect C = CheckDestRect(R);
  // The same reduced box and negated angles go to the fill and the outline, so the two match.
  const Integer W = cxRectWidth(C), H = cxRectHeight(C);
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             {[&](GpBrush* B) { return GdipFillPieI(FHandle, B, C.Left, C.Top, W, H, -AStartAngle, -ASweepAngle); },
              [&](GpPen* P) { return GdipDrawPieI(FHandle, P, C.Left, C.Top, W, H, -AStartAngle, -ASweepAngle); }});
}

void TdxGPCanvas::Pie(const TRect& R, Single AStartAngle, Single ASweepAngle, TdxAlphaColor APenColor,
                      TdxAlphaColor ABrushColor, Single APenWidth, TPenStyle APenStyle) {
  const Integer W = cxRectWidth(R), H = cxRectHeight(R);
  AlphaColorShape(
      APenColor, ABrushColor, APenWidth, APenStyle,
      {[&](GpBrush* B) { return GdipFillPieI(FHandle, B, R.Left, R.Top, W, H, -AStartAngle, -ASweepAngle); },
       [&](GpPen* P) { return GdipDrawPieI(FHandle, P, R.Left, R.Top, W, H, -AStartAngle, -ASweepAngle); }});
}

void TdxGPCanvas::Polygon(const std::vector<TPoint>& APoints, TColor APenColor, TColor ABrushColor,
                          Single APenWidth, TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  const Integer N = Integer(APoints.size());
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             {[&](GpBrush* B) { return GdipFillPolygonI(FHandle, B, APoints.data(), N, FillModeWinding); },
              [&](GpPen* P) { return GdipDrawPolygonI(FHandle, P, APoints.data(), N); }});
}

void TdxGPCanvas::Polygon(const std::vector<TdxPointF>& APoints, TColor APenColor, TColor ABrushColor,
                          Single APenWidth, TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  const Integer N = Integer(APoints.size());
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             {[&](GpBrush* B) { return GdipFillPolygon(FHandle, B, APoints.data(), N, FillModeWinding); },
              [&](GpPen* P) { return GdipDrawPolygon(FHandle, P, APoints.data(), N); }});
}

void TdxGPCanvas::Polygon(const std::vector<TPoint>& APoints, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor,
                          Single APenWidth, TPenStyle APenStyle) {
  const Integer N = Integer(APoints.size());
  AlphaColorShape(APenColor, ABrushColor, APenWidth, APenStyle,
                  {[&](GpBrush* B) { return GdipFillPolygonI(FHandle, B, APoints.data(), N, FillModeWinding); },
                   [&](GpPen* P) { return GdipDrawPolygonI(FHandle, P, APoints.data(), N); }});
}

void TdxGPCanvas::Polyline(const std::vector<TPoint>& APoints, TColor APenColor, Single APenWidth,
                           TPenStyle APenStyle, Byte APenColorAlpha) {
  // The points are joined in order, without a closing line from last to first and without a fill.
  ColorShape(APenColor, clNone, APenWidth, APenStyle, APenColorAlpha, 0,
             {nullptr, [&](GpPen* P) { return GdipDrawLinesI(FHandle, P, APoints.data(), Integer(APoints.size())); }});
}

void TdxGPCanvas::Polyline(const std::vector<TdxPointF>& APoints, TColor APenColor, Single APenWidth,
                           TPenStyle APenStyle, Byte APenColorAlpha) {
  ColorShape(APenColor, clNone, APenWidth, APenStyle, APenColorAlpha, 0,
             {nullptr, [&](GpPen* P) { return GdipDrawLines(FHandle, P, APoints.data(), Integer(APoints.size())); }});
}

void TdxGPCanvas::Polyline(const std::vector<TPoint>& APoints, TdxAlphaColor APenColor, Single APenWidth,
                           TPenStyle APenStyle) {
  AlphaColorShape(
      APenColor, 0, APenWidth, APenStyle,
      {nullptr, [&](GpPen* P) { return GdipDrawLinesI(FHandle, P, APoints.data(), Integer(APoints.size())); }});
}

void TdxGPCanvas::Rectangle(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush) {
  const TRect C = CheckDestRect(R);
  ObjectShape(APen, ABrush, dxRectF(C), RectShape<&GdipFillRectangleI, &GdipDrawRectangleI>(C));
}

void TdxGPCanvas::Rectangle(const TRect& R, TColor APenColor, TColor ABrushColor, Single APenWidth,
                            TPenStyle APenStyle, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  ColorShape(APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
             RectShape<&GdipFillRectangleI, &GdipDrawRectangleI>(CheckDestRect(R)));
}

void TdxGPCanvas::Rectangle(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth,
                            TPenStyle APenStyle) {
  AlphaColorShape(APenColor, ABrushColor, APenWidth, APenStyle,
                  RectShape<&GdipFillRectangleI, &GdipDrawRectangleI>(CheckDestRect(R)));
}

void TdxGPCanvas::Rectangle(const TdxRectF& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor,
                            Single APenWidth, TPenStyle APenStyle) {
  AlphaColorShape(APenColor, ABrushColor, APenWidth, APenStyle,
                  RectShape<&GdipFillRectangle, &GdipDrawRectangle>(R));
}

// Fills only: the pen arguments are accepted to match the other shapes but have no effect.
void TdxGPCanvas::Region(TdxGPRegion* ARegion, TdxAlphaColor /*APenColor*/, TdxAlphaColor ABrushColor,
                         Single /*APenWidth*/, TPenStyle /*APenStyle*/) {
  TBrushHolder Brush(NewSolidBrush(ABrushColor));
  GdipCheck(GdipFillRegion(FHandle, Brush.Get(), ARegion->Handle()));
}

void TdxGPCanvas::RoundRect(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush, Integer ARadiusX,
                            Integer ARadiusY) {
  // The rounded outline is built as a temporary path, drawn by the matching Path overload and
  // freed on return.
  TOwned<TdxGPPath> RoundPath(New<TdxGPPath>());
  RoundPath->AddRoundRect(CheckDestRect(R), ARadiusX, ARadiusY);
  Path(RoundPath.get(), APen, ABrush);
}

void TdxGPCanvas::RoundRect(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Integer ARadiusX,
                            Integer ARadiusY, Single APenWidth) {
  TOwned<TdxGPPath> RoundPath(New<TdxGPPath>());
  RoundPath->AddRoundRect(CheckDestRect(R), ARadiusX, ARadiusY);
  Path(RoundPath.get(), APenColor, ABrushColor, APenWidth, psSolid);
}

void TdxGPCanvas::RoundRect(const TRect& R, TColor APenColor, TColor ABrushColor, Integer ARadiusX,
                            Integer ARadiusY, Integer APenWidth, Byte APenColorAlpha, Byte ABrushColorAlpha) {
  // Folds each alpha into its colour and goes through the alpha colour overload, so the outline is
  // solid here too.
  RoundRect(R, dxColorToAlphaColor(APenColor, APenColorAlpha), dxColorToAlphaColor(ABrushColor, ABrushColorAlpha),
            ARadiusX, ARadiusY, Single(APenWidth));
}

// ---------------------------------------------------------------------------
// Paint canvases
void TdxGPCustomPaintCanvas::Create() {
  inherited::Create();
  // The lock is held for the length of a paint pass. The spin count lets a waiting thread retry
  // briefly before it sleeps.
  InitializeCriticalSectionAndSpinCount(&FLock, 4000);
  FLockInitialized = true;
}

void TdxGPCustomPaintCanvas::Destroy() {
  // The buffer goes first, then the lock; the inherited part deletes a graphics handle that is
  // still set.
  FreeBuffer();
  if (FLockInitialized) DeleteCriticalSection(&FLock);
  FLockInitialized = false;
  inherited::Destroy();
}

// Unlocks the buffer's canvas, which BeginPaint locked, before freeing the bitmap. Without a
// buffer it does nothing.
void TdxGPCustomPaintCanvas::FreeBuffer() {
  if (!FBuffer) return;
  FBuffer->Canvas()->Unlock();
  FreeAndNil(FBuffer);
}

// Opens a pass: takes the lock, then saves the state of any outer pass. The lock stays held until
// EndPaint, so other threads wait, while the same thread may enter again because critical sections
// are recursive.
void TdxGPCustomPaintCanvas::EnterPass() {
  EnterCriticalSection(&FLock);
  try {
    SaveState();
  } catch (...) {
    // No pass has begun if the state cannot be saved, so EndPaint will not run and the lock must
    // be given back here.
    LeaveCriticalSection(&FLock);
    throw;
  }
}

// Prepares drawing on DC, directly or through a bitmap that EndPaint copies back. In both cases
// callers use the DC's own coordinates. Each successful call needs one EndPaint on the same
// thread, since that thread owns the lock.
void TdxGPCustomPaintCanvas::BeginPaint(HDC DC, const TRect& R) {
  EnterPass();
  try {
    FDrawRect = R;
    FDrawDC = DC;
    // Drops the outer pass's buffer from the field without freeing it, as SaveState may have
    // recorded it. It also keeps the handler below from releasing a buffer this pass did not make.
    FBuffer = nullptr;
    if (dxGpIsDoubleBufferedNeeded(DC)) {
      // The buffer is one column and one row larger than R: a rectangle from (10, 20) to (110, 70)
      // gives 101 by 51 pixels.
      const Integer W = cxRectWidth(R) + 1, H = cxRectHeight(R) + 1;
      FBuffer = New<TBitmap>();
      FBuffer->SetPixelFormat(pf32bit);
      FBuffer->SetSize(W, H);
      TCanvas* Canvas = FBuffer->Canvas();
      Canvas->Lock();
      const HDC BufferDC = Canvas->Handle();
      // Starts from what is already on the DC, so blended drawing mixes with the real background
      // and untouched pixels come back unchanged. It runs before the origin is moved because it
      // addresses the buffer from 0, 0.
      BitBlt(BufferDC, 0, 0, W, H, DC, R.Left, R.Top, SRCCOPY);
      // Maps the point (R.Left, R.Top) to the buffer's corner. With R starting at (10, 20),
      // drawing at (15, 25) lands on buffer pixel (5, 5).
      SetWindowOrgEx(BufferDC, R.Left, R.Top, nullptr);
      CreateHandle(BufferDC);
    } else {
      CreateHandle(DC);
    }
  } catch (...) {
    // Undoes the pass in order: the buffer must be freed while FBuffer still refers to it, since
    // RestoreState may put the outer pass's value there, and the lock is released last.
    FreeBuffer();
    RestoreState();
    LeaveCriticalSection(&FLock);
    throw;
  }
}

void TdxGPCustomPaintCanvas::BeginPaint(GpGraphics* AHandle) {
  EnterPass();
  FDrawRect = TRect();
  // The null DC marks the graphics object as borrowed: EndPaint then neither deletes it nor copies
  // a buffer.
  FDrawDC = nullptr;
  FHandle = AHandle;
  FBuffer = nullptr;
}

// Finishes the pass: frees the graphics object made for a DC, copies the buffer to the target if
// there is one, then returns to the outer pass.
void TdxGPCustomPaintCanvas::EndPaint() {
  // Runs on every way out, including when FreeHandle throws, so the buffer, the saved state and
  // the lock are always dealt with, in that order.
  TFinally Leave([this] {
    FreeBuffer();
    RestoreState();
    LeaveCriticalSection(&FLock);
  });
  // Must precede the copy: deleting the graphics object completes its drawing on the buffer before
  // BitBlt reads the pixels.
  if (FDrawDC) FreeHandle();
  if (FBuffer) {
    const HDC BufferDC = FBuffer->Canvas()->Handle();
    // Takes back the origin shift from BeginPaint, so that 0, 0 in the copy below means the
    // bitmap's corner again.
    SetWindowOrgEx(BufferDC, 0, 0, nullptr);
    // Saving and restoring around the copy leaves the caller's DC with the settings it had.
    const Integer State = SaveDC(FDrawDC);
    BitBlt(FDrawDC, FDrawRect.Left, FDrawRect.Top, FBuffer->Width(), FBuffer->Height(), BufferDC, 0, 0, SRCCOPY);
    RestoreDC(FDrawDC, State);
  }
}

// Records the fields of the running pass, so that painting on the shared canvas from within
// another pass does not lose the outer handle, buffer, rectangle and DC.
void TdxGPPaintCanvas::SaveState() { FSavedStates.push_back(TState{FHandle, FBuffer, FDrawRect, FDrawDC}); }

// Puts back the most recently saved pass, last in first out. It overwrites the fields without
// freeing them, so the handle and buffer of the ending pass must be released before this call.
void TdxGPPaintCanvas::RestoreState() {
  if (FSavedStates.empty()) return;
  const TState S = FSavedStates.back();
  FSavedStates.pop_back();
  FHandle = S.Handle;
  FBuffer = S.Buffer;
  FDrawRect = S.DrawRect;
  FDrawDC = S.DC;
}
