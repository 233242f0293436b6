// Shared by the sources of dxGDIPlusClasses: cleanup on every exit path (over
// the core's TFinally) and holders of temporary GDI+ objects.
#pragma once

#include "dxGDIPlusClasses.h"

#include <utility>

namespace dxgp {

// Runs ABody, then AFinal; when ABody raises, AFinal still runs (its own
// failure is dropped) and ABody's exception goes on.
template <class F, class G>
void TryFinally(F ABody, G AFinal) {
  try {
    ABody();
  } catch (...) {
    try {
      AFinal();
    } catch (...) {
    }
    throw;
  }
  AFinal();
}

// A paint pass on the canvas around AAction.
template <class F>
void WithPaintPass(TdxGPCustomPaintCanvas* ACanvas, HDC DC, const TRect& R, F AAction) {
  ACanvas->BeginPaint(DC, R);
  TryFinally(AAction, [ACanvas] { ACanvas->EndPaint(); });
}

// A temporary GDI+ object, deleted when the holder goes. Deleting a
// temporary cannot usefully fail, so its status is not checked.
template <class T, auto Delete>
class TGpHolder {
 public:
  TGpHolder() = default;
  explicit TGpHolder(T* AHandle) : FHandle(AHandle) {}
  ~TGpHolder() {
    if (FHandle) (*Delete)(FHandle);
  }
  TGpHolder(const TGpHolder&) = delete;
  TGpHolder& operator=(const TGpHolder&) = delete;
  T* Get() const { return FHandle; }
  T** Out() { return &FHandle; }
  // Hands the object to the caller.
  T* Release() {
    T* H = FHandle;
    FHandle = nullptr;
    return H;
  }
  explicit operator bool() const { return FHandle != nullptr; }

 private:
  T* FHandle = nullptr;
};

// Releasing after GDI+ was unloaded has nothing left to release.
inline Status DeleteBrush(GpBrush* H) { return GdiPlusLoaded() ? GdipDeleteBrush(H) : Status::Ok; }
inline Status DeletePen(GpPen* H) { return GdiPlusLoaded() ? GdipDeletePen(H) : Status::Ok; }
inline Status DeleteGraphics(GpGraphics* H) { return GdiPlusLoaded() ? GdipDeleteGraphics(H) : Status::Ok; }
inline Status DisposeImage(GpImage* H) { return GdiPlusLoaded() ? GdipDisposeImage(H) : Status::Ok; }

using TBrushHolder = TGpHolder<GpBrush, &DeleteBrush>;
using TPenHolder = TGpHolder<GpPen, &DeletePen>;
using TGraphicsHolder = TGpHolder<GpGraphics, &DeleteGraphics>;
using TImageHolder = TGpHolder<GpImage, &DisposeImage>;

// A new solid brush of AColor, owned by the caller.
inline GpBrush* NewSolidBrush(TdxAlphaColor AColor) {
  GpSolidFill* Result = nullptr;
  GdipCheck(GdipCreateSolidFill(AColor, &Result));
  return Result;
}

// The user32 WindowFromDC, looked up by the module's start procedure.
void LookUpWindowFromDC();

// The graphics core's blending road through GDI+: ABitmap stretched into
// ADestRect of ADC at AConstantAlpha on the shared paint canvas.
bool GdipAlphaBlend(HDC ADC, TBitmap* ABitmap, const TRect& ADestRect, bool ASmoothImage, Byte AConstantAlpha);

// The shared alpha-blend attributes and paint canvas, freed by the module's
// stop procedure.
void FreeAlphaBlendAttributes();
void FreePaintCanvas();

}  // namespace dxgp
