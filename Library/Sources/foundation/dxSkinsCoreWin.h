// Drawing skin elements, the Windows build's part of the skin model: the
// GDI+ surface an element paints on and the per-element cache of the last
// painting.
#pragma once

#include "cxGraphicsWin.h"
#include "dxSkinsCore.h"

// ---------------------------------------------------------------------------
// Drawing (Windows build).

// A GDI+ surface for one paint.
class TdxSkinCanvas : public TObject {
  NV_CLASS(TdxSkinCanvas, TObject)
 public:
  // Ends a paint still open.
  void Destroy() override;
  void BeginPaint(HDC DC, const TRect& R);
  // Draws into AGraphics, which the canvas takes over.
  void BeginPaint(GpGraphics* AGraphics);
  void EndPaint();
  // R is not empty and some of it is inside DC's clip.
  static bool IsRectVisible(HDC DC, const TRect& R);

  // Nothing for clNone or clDefault.
  void FillRectByColor(const TRect& R, TColor AColor, Byte AAlpha = 255);
  // A linear gradient when AColor2 is a colour other than AColor1, else
  // AColor1 solid; nothing when AColor1 is no colour.
  void FillRectByGradient(const TRect& R, TColor AColor1, TColor AColor2, TdxSkinGradientMode AMode,
                          Byte AAlpha = 255);
  // Strips of AWidth inside R on the given sides (left, right, top, bottom).
  void DrawFrame(const TRect& R, TColor AColor, Integer AWidth, TcxBorders ABorders = cxBordersAll,
                 Byte AAlpha = 255);
  // One frame of AImage (ASourceRect in its texture) into ADestRect: nine
  // parts stretched or tiled, or the frame centred at its own size.
  void DrawImage(TdxSkinImage* AImage, const TRect& ADestRect, const TRect& ASourceRect);
  void DrawTexture(TdxPNGImage* ATexture, const TRect& R, TdxSkinStretchMode AStretchMode);

  TdxGPCustomPaintCanvas* Graphics() const { return FGraphics; }
  // The device needs the double-buffered, reduced-colour road.
  bool LowColorsMode() const { return FLowColorsMode; }

 private:
  GpGraphics* Handle() const { return FGraphics->Handle(); }
  TdxGPCustomPaintCanvas* FGraphics = nullptr;
  bool FLowColorsMode = false;
};

// One painting of one element, kept while the element, state, image index,
// size and dxSkinsUseImageSet stay the same: a GDI+ bitmap with alpha for
// elements that use alpha, a plain 32-bit bitmap for the others.
class TdxSkinElementCache : public TObject {
  NV_CLASS(TdxSkinElementCache, TObject)
 public:
  void Destroy() override;
  void CheckCacheState(TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState = esNormal,
                       Integer AImageIndex = 0);
  void Draw(HDC DC, const TRect& R);
  void DrawEx(HDC DC, TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState = esNormal,
              Integer AImageIndex = 0);
  // Forgets the element, so that the next draw paints again.
  void Flush();
  void FreeCache();

  TdxSkinElement* Element() const { return FElement; }
  GpBitmap* AlphaCache() const { return FCache; }
  TcxBitmap* OpaqueCache() const { return FCacheOpaque; }

 private:
  // Paints the element into a new cache bitmap; a failure leaves none.
  void Paint(TdxSkinElement* AElement, const TRect& R, TdxSkinElementState AState, Integer AImageIndex);
  GpBitmap* FCache = nullptr;
  TcxBitmap* FCacheOpaque = nullptr;
  TdxSkinElement* FElement = nullptr;
  Integer FImageIndex = 0;
  TdxSkinImageSet FImageSet = imsDefault;
  TRect FRect;
  TdxSkinElementState FState = esNormal;
};
