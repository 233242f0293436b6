// The library's GDI+ layer above the flat API:
// - graphic objects: matrices, brushes (solid, gradient, texture), pens,
//   paths, regions and the alpha-blend image attributes; brush and pen
//   handles are made on first use and dropped when a change makes them stale;
// - TdxGPCanvas over one GDI+ graphics with clip and transformation stacks,
//   and the paint canvases that draw onto a device context (the shared
//   dxGPPaintCanvas double-buffers where GDI+ output would be wrong);
// - TdxGPImage, the picture class over a GDI+ image that keeps its raw data
//   beside the handle, and the registered picture classes TdxSmartImage and
//   TdxPNGImage.
// Every GDI+ call whose failure matters goes through GdipCheck and raises
// EdxGdipException. GUI thread only; the paint canvas serialises its passes
// with a lock.
#pragma once

#include "dxCoreGraphics.h"
#include "dxGDIPlusAPI.h"

#include "StreamAdapter.h"

#include <array>
#include <functional>
#include <vector>

class TdxGPImage;
class TdxGPCanvas;
class TdxGPPen;

// ---------------------------------------------------------------------------
// Enumerations (GDI+'s values).
enum TdxGPBrushGradientMode { gpbgmHorizontal, gpbgmVertical, gpbgmForwardDiagonal, gpbgmBackwardDiagonal };
enum TdxGPBrushStyle { gpbsSolid, gpbsGradient, gpbsTexture, gpbsClear };
enum TdxGPPenStyle { gppsSolid, gppsDash, gppsDot, gppsDashDot, gppsDashDotDot };
enum TdxGPFillMode { gpfmAlternate, gpfmWinding };
enum TdxGPCombineMode { gmReplace, gmIntersect, gmUnion, gmXor, gmExclude, gmComplement };
enum TdxGPInterpolationMode {
  imDefault,
  imLowQuality,
  imHighQuality,
  imBilinear,
  imBicubic,
  imNearestNeighbor,
  imHighQualityBilinear,
  imHighQualityBicubic
};
enum TdxGPSmoothingMode { smDefault, smHighSpeed, smHighQuality, smNone, smAntiAlias };

// ---------------------------------------------------------------------------
// Graphic objects.

// A GDI+ object made on first use of Handle. Changes are reported through
// OnChange, except those made while the handle is being made.
class TdxGPCustomGraphicObject : public TdxGpBase {
  NV_CLASS(TdxGPCustomGraphicObject, TdxGpBase)
 public:
  virtual void Create() {}
  void BeforeDestruction() override;
  virtual void Assign(TdxGPCustomGraphicObject* /*ASource*/) {}
  virtual void HandleNeeded();
  void FreeHandle();
  void* Handle() {
    HandleNeeded();
    return FHandle;
  }
  bool HandleAllocated() const { return FHandle != nullptr; }
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  virtual void DoCreateHandle(void*& AHandle) = 0;
  virtual void DoFreeHandle(void* AHandle) = 0;
  Integer FChangeLockCount = 0;
  void* FHandle = nullptr;
};

// The six elements of a GDI+ matrix; every modifying operation ends with
// Changed. The default multiplication order is GDI+'s (prepend).
class TdxGPMatrix : public TdxGPCustomGraphicObject {
  NV_CLASS(TdxGPMatrix, TdxGPCustomGraphicObject)
 public:
  static TdxGPMatrix* CreateEx(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY);
  // -1 on the flipped axes, translated by twice the pivot there.
  static TdxGPMatrix* CreateFlip(bool AFlipHorizontally, bool AFlipVertically, Single APivotPointX,
                                 Single APivotPointY);
  static TdxGPMatrix* CreateFlip(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint);

  GpMatrix* Handle() { return static_cast<GpMatrix*>(inherited::Handle()); }
  void Assign(TdxGPCustomGraphicObject* ASource) override;
  void GetElements(Single& M11, Single& M12, Single& M21, Single& M22, Single& DX, Single& DY);
  void SetElements(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY);

  void Flip(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint);
  void Invert();
  void Multiply(TdxGPMatrix* AMatrix, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Reset();
  void Rotate(Single AAngle, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  // Turns about the pivot in either order.
  void Rotate(Single AAngle, const TdxPointF& APivotPoint, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Scale(const TdxPointF& AScale, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Scale(Single AScaleX, Single AScaleY, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Shear(const TdxPointF& AShear, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Shear(Single AShearX, Single AShearY, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Translate(const TdxPointF& AOffset, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);
  void Translate(Single AOffsetX, Single AOffsetY, TdxGpMatrixOrder AMatrixOrder = MatrixOrderPrepend);

  TdxPointF TransformPoint(const TdxPointF& P);
  TPoint TransformPoint(const TPoint& P);  // truncated back to integers
  // The two corners transformed (not the bounds).
  TdxRectF TransformRect(const TdxRectF& R);
  TRect TransformRect(const TRect& R);
  // The smallest rectangle holding all four transformed corners.
  TdxRectF GetBoundingRectangle(const TdxRectF& R);
  bool IsIdentity();
  bool IsInvertible();

 protected:
  void DoCreateHandle(void*& AHandle) override;
  void DoFreeHandle(void* AHandle) override;
};

// Gradient stops sorted by offset. Entry 0 and the entry after the last stop
// are spares that CalculateParams uses to pad the blend to 0 and 1.
class TdxGPBrushGradientPoints : public TdxGpBase {
  NV_CLASS(TdxGPBrushGradientPoints, TdxGpBase)
 public:
  void Create();
  // The index the point was stored at, before sorting.
  Integer Add(Single AOffset, TdxAlphaColor AColor);
  void Assign(TdxGPBrushGradientPoints* ASource);
  void Clear() { SetCapacity(0); }
  void Delete(Integer AIndex);
  // Reverses the stops and maps each offset o to 1 - o.
  void InvertOrder();
  // What GDI+ receives: transparent stops at 0 and 1 where the first stop is
  // above 0 or the last below 1.
  void CalculateParams(std::vector<TdxAlphaColor>& AColors, std::vector<Single>& AOffsets, Integer& ACount);

  Integer Capacity() const { return FCapacity; }
  void SetCapacity(Integer AValue);
  Integer Count() const { return FCount; }
  // Indexes outside 0..Count - 1 raise "List index out of bounds (%d)".
  TdxAlphaColor Colors(Integer AIndex) const;
  void SetColor(Integer AIndex, TdxAlphaColor AValue);
  Single Offsets(Integer AIndex) const;
  void SetOffset(Integer AIndex, Single AValue);
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  void CheckIndex(Integer AIndex) const;
  void ValidateOrder();
  Integer FCapacity = 0;
  Integer FCount = 0;
  std::vector<TdxAlphaColor> FColors = std::vector<TdxAlphaColor>(2);
  std::vector<Single> FOffsets = std::vector<Single>(2);
};

class TdxGPCustomBrush : public TdxGPCustomGraphicObject {
  NV_CLASS(TdxGPCustomBrush, TdxGPCustomGraphicObject)
 public:
  GpBrush* Handle() { return static_cast<GpBrush*>(inherited::Handle()); }
  // Takes the source's stored target rectangle through the setter, so it
  // grows by one pixel once more.
  void Assign(TdxGPCustomGraphicObject* ASource) override;
  // The rectangle the brush is laid over; stored grown by one pixel on
  // every side.
  const TdxGpRectF& TargetRect() const { return FTargetRect; }
  void SetTargetRect(const TRect& R);
  void SetTargetRect(const TdxRectF& R);
  void SetTargetRect(const TdxGpRect& R);
  void SetTargetRect(const TdxGpRectF& R);

 protected:
  virtual void DoTargetRectChanged();
  virtual bool NeedRecreateHandleOnTargetRectChange() { return false; }
  void DoFreeHandle(void* AHandle) override;
  TdxGpRectF FTargetRect;
};

class TdxGPBrush : public TdxGPCustomBrush {
  NV_CLASS(TdxGPBrush, TdxGPCustomBrush)
 public:
  void Create() override;
  void Destroy() override;
  void Assign(TdxGPCustomGraphicObject* ASource) override;

  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue);
  TdxGPBrushGradientMode GradientMode() const { return FGradientMode; }
  void SetGradientMode(TdxGPBrushGradientMode AValue);
  TdxGPBrushGradientPoints* GradientPoints() const { return FGradientPoints; }
  void SetGradientPoints(TdxGPBrushGradientPoints* AValue) { FGradientPoints->Assign(AValue); }
  TdxGPBrushStyle Style() const { return FStyle; }
  void SetStyle(TdxGPBrushStyle AValue);
  TdxGPImage* Texture() const { return FTexture; }
  void SetTexture(TdxGPImage* AValue);
  bool IsEmpty() { return GetIsEmpty(); }

 protected:
  virtual bool GetIsEmpty();
  void DoCreateHandle(void*& AHandle) override;
  void DoTargetRectChanged() override;
  bool NeedRecreateHandleOnTargetRectChange() override { return FStyle == gpbsGradient; }

 private:
  GpBrush* CreateGradientBrushHandle();
  GpBrush* CreateTextureBrushHandle();
  void PointsChangeHandler(TObject* Sender);
  void TextureChangeHandler(TObject* Sender);
  TdxAlphaColor FColor = 0;
  TdxGPBrushGradientMode FGradientMode = gpbgmHorizontal;
  TdxGPBrushGradientPoints* FGradientPoints = nullptr;
  TdxGPBrushStyle FStyle = gpbsSolid;
  TdxGPImage* FTexture = nullptr;
};

// The brush a pen fills with; its changes reach the pen.
class TdxGPPenBrush : public TdxGPBrush {
  NV_CLASS(TdxGPPenBrush, TdxGPBrush)
 public:
  using inherited::Create;
  void Create(TdxGPPen* APen);

 protected:
  void Changed() override;
  void DoCreateHandle(void*& AHandle) override;

 private:
  TdxGPPen* FPen = nullptr;
};

class TdxGPPen : public TdxGPCustomGraphicObject {
  NV_CLASS(TdxGPPen, TdxGPCustomGraphicObject)
 public:
  void Create() override;
  void Destroy() override;
  void Assign(TdxGPCustomGraphicObject* ASource) override;
  // Makes the brush's handle first.
  void HandleNeeded() override;
  GpPen* Handle() { return static_cast<GpPen*>(inherited::Handle()); }

  TdxGPPenBrush* Brush() const { return FBrush; }
  void SetBrush(TdxGPBrush* AValue) { FBrush->Assign(AValue); }
  TdxGPPenStyle Style() const { return FStyle; }
  void SetStyle(TdxGPPenStyle AValue);
  Single Width() const { return FWidth; }
  void SetWidth(Single AValue);  // at least 0
  bool IsEmpty() { return GetIsEmpty(); }
  void SetTargetRect(const TRect& R) { FBrush->SetTargetRect(R); }
  void SetTargetRect(const TdxRectF& R) { FBrush->SetTargetRect(R); }
  void SetTargetRect(const TdxGpRect& R) { FBrush->SetTargetRect(R); }

 protected:
  friend class TdxGPPenBrush;
  virtual bool GetIsEmpty();
  void DoCreateHandle(void*& AHandle) override;
  void DoFreeHandle(void* AHandle) override;

 private:
  TdxGPPenBrush* FBrush = nullptr;
  TdxGPPenStyle FStyle = gppsSolid;
  Single FWidth = 1;
};

class TdxGPPath : public TdxGpBase {
  NV_CLASS(TdxGPPath, TdxGpBase)
 public:
  void Create();  // alternate fill
  void Create(TdxGPFillMode AFillMode);
  void Create(const std::vector<TdxGpPointF>& APoints, const std::vector<Byte>& APointTypes);
  void Destroy() override;
  GpPath* Handle() const { return FHandle; }

  void Flatten(TdxGPMatrix* AMatrix = nullptr, Single AFlatness = 0.25f);
  void FigureStart();
  void FigureFinish();  // closes the figure
  void Reset();

  void AddArc(Single X, Single Y, Single AWidth, Single AHeight, Single AStartAngle, Single ASweepAngle);
  void AddEllipse(const TRect& R);
  void AddEllipse(const TdxRectF& R);
  void AddLine(Single X1, Single Y1, Single X2, Single Y2);
  void AddPie(Integer X, Integer Y, Integer AWidth, Integer AHeight, Single AStartAngle, Single ASweepAngle);
  void AddPolygon(const std::vector<TPoint>& APoints);
  void AddPolyline(const std::vector<TPoint>& APoints);
  void AddRect(const TRect& R);
  void AddRect(const TdxRectF& R);
  // Radii above a third of the width or height are cut to a third.
  void AddRoundRect(const TRect& R, Integer ARadiusX, Integer ARadiusY);
  void AddRoundRect(const TdxRectF& R, Single ARadiusX, Single ARadiusY);
  // The text in the font's family and styles, laid out in ARect.
  void AddString(const WideChar* AText, TFont* AFont, Single AEmSize, const TRect& ARect);

  TRect GetBounds(TdxGPPen* APen = nullptr);  // widened by the pen when given
  TdxRectF GetBoundsF(TdxGPPen* APen = nullptr);
  bool IsPointInPath(const TPoint& P, TdxGPCanvas* ACanvas = nullptr);
  bool IsPointInPath(const TdxPointF& P, TdxGPCanvas* ACanvas = nullptr);
  bool IsPointInPathOutline(const TPoint& P, TdxGPPen* APen, TdxGPCanvas* ACanvas = nullptr);
  bool IsPointInPathOutline(const TdxPointF& P, TdxGPPen* APen, TdxGPCanvas* ACanvas = nullptr);
  // False for a width of 0 or less, without asking GDI+.
  bool IsPointInPathOutline(const TPoint& P, Integer APenWidth, TdxGPCanvas* ACanvas = nullptr);

 private:
  GpPath* FHandle = nullptr;
};

class TdxGPRegion : public TdxGpBase {
  NV_CLASS(TdxGPRegion, TdxGpBase)
 public:
  void Create();  // the infinite region
  void Create(GpPath* APath);
  void Create(const TRect& ARect);
  void Create(const TdxRectF& ARect);
  void Destroy() override;
  GpRegion* Handle() const { return FHandle; }
  void CombineRegionRect(const TRect& ARect, TdxGPCombineMode AMode);
  void CombineRegionRect(const TdxRectF& ARect, TdxGPCombineMode AMode);

 private:
  GpRegion* FHandle = nullptr;
};

// Image attributes that scale the alpha of a drawn picture.
class TdxGPAlphaBlendAttributes : public TdxGpBase {
  NV_CLASS(TdxGPAlphaBlendAttributes, TdxGpBase)
 public:
  void Create();
  void Destroy() override;
  Byte Alpha() const { return FAlpha; }
  void SetAlpha(Byte AValue);
  GpImageAttributes* Handle() const { return FHandle; }

 private:
  Byte FAlpha = 0;
  TdxGpColorMatrix FColorMatrix = dxGpDefaultColorMatrix;
  GpImageAttributes* FHandle = nullptr;
};

// The one shared instance, set to AAlpha.
TdxGPAlphaBlendAttributes* dxGpGetAlphaBlendAttributes(Byte AAlpha);

// ---------------------------------------------------------------------------
// Canvas.

// One GDI+ graphics and the library's drawing vocabulary on it. Shapes come
// in three calling styles: TColor colours with their alphas (clNone, a width
// of 0 or less, or a style past psDashDotDot skip that part), ARGB colours
// (always drawn), and pen and brush objects (either may be nil). Integer
// rectangles are shrunk by one pixel on the right and bottom so that the
// outline stays inside them; angles are degrees counter-clockwise.
class TdxGPCanvas : public TdxGpBase {
  NV_CLASS(TdxGPCanvas, TdxGpBase)
 public:
  virtual void Create();
  void Create(GpGraphics* AHandle);  // takes the handle over
  void Create(HDC DC);
  void Destroy() override;
  void CreateHandle(HDC DC);
  void FreeHandle();
  GpGraphics* Handle() const { return FHandle; }

  void Clear(TColor AColor);

  void Draw(TdxGPImage* AGraphic, const TdxRectF& R, Byte AAlpha = 255);
  void Draw(TdxGPImage* AGraphic, const TRect& R, Byte AAlpha = 255);
  void Draw(TdxGPImage* AGraphic, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha = 255);
  void Draw(TdxGPImage* AGraphic, const TdxRectF& ADestRect, const TdxRectF& ASourceRect, Byte AAlpha = 255);
  void DrawBitmap(TBitmap* ABitmap, const TRect& R, Byte AAlpha = 255);
  void DrawTile(TdxGPImage* AGraphic, const TRect& R, Byte AAlpha = 255);

  // The clip becomes R less its last column and row, combined by AMode.
  void SetClipRect(const TRect& R, TdxGPCombineMode AMode);
  void SetClipRegion(HRGN ARgn, TdxGPCombineMode AMode);
  void SetClipPath(TdxGPPath* APath, TdxGPCombineMode AMode);
  bool IsClipEmpty();
  void SaveClipRegion();
  void RestoreClipRegion();  // nothing when none is saved

  // A new matrix holding the current transformation; the caller's.
  TdxGPMatrix* GetWorldTransform();
  void SetWorldTransform(TdxGPMatrix* AMatrix);
  void ModifyWorldTransform(TdxGPMatrix* AMatrix, TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void RotateWorldTransform(Single AAngle, TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void RotateWorldTransform(Single AAngle, const TPoint& APivotPoint, TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void RotateWorldTransform(Single AAngle, const TdxPointF& APivotPoint,
                            TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void ScaleWorldTransform(Single AScaleX, Single AScaleY, TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void TranslateWorldTransform(Single AOffsetX, Single AOffsetY, TdxGpMatrixOrder AOrder = MatrixOrderPrepend);
  void ResetWorldTransform();
  void FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint);
  void FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, const TPoint& APivotPoint);
  void FlipWorldTransform(bool AFlipHorizontally, bool AFlipVertically, Single APivotPointX, Single APivotPointY);
  void SaveWorldTransfrom();
  void RestoreWorldTransfrom();  // nothing when none is saved

  HDC GetHDC();
  void ReleaseHDC(HDC DC);

  TdxGPInterpolationMode InterpolationMode();
  void SetInterpolationMode(TdxGPInterpolationMode AValue);
  TdxGPSmoothingMode SmoothingMode();
  void SetSmoothingMode(TdxGPSmoothingMode AValue);

  // Shapes.
  void Arc(const TRect& R, Single AStartAngle, Single ASweepAngle, TColor APenColor, Single APenWidth = 1,
           TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255);
  void Arc(const TRect& R, Single AStartAngle, Single ASweepAngle, TdxAlphaColor APenColor, Single APenWidth = 1,
           TPenStyle APenStyle = psSolid);
  void Ellipse(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush);
  void Ellipse(const TRect& R, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
               TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Ellipse(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth = 1,
               TPenStyle APenStyle = psSolid);
  void Ellipse(const TdxRectF& R, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
               TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TColor APenColor, Single APenWidth = 1,
            TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255);
  void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TdxAlphaColor APenColor, Single APenWidth = 1,
            TPenStyle APenStyle = psSolid);
  void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TdxGPPen* APen);
  void Path(TdxGPPath* APath, TdxGPPen* APen, TdxGPCustomBrush* ABrush);
  void Path(TdxGPPath* APath, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
            TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Path(TdxGPPath* APath, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth = 1,
            TPenStyle APenStyle = psSolid);
  void Pie(const TRect& R, Single AStartAngle, Single ASweepAngle, TColor APenColor, TColor ABrushColor,
           Single APenWidth = 1, TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255,
           Byte ABrushColorAlpha = 255);
  void Pie(const TRect& R, Single AStartAngle, Single ASweepAngle, TdxAlphaColor APenColor,
           TdxAlphaColor ABrushColor, Single APenWidth = 1, TPenStyle APenStyle = psSolid);
  void Polygon(const std::vector<TPoint>& APoints, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
               TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Polygon(const std::vector<TdxPointF>& APoints, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
               TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Polygon(const std::vector<TPoint>& APoints, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor,
               Single APenWidth = 1, TPenStyle APenStyle = psSolid);
  void Polyline(const std::vector<TPoint>& APoints, TColor APenColor, Single APenWidth = 1,
                TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255);
  void Polyline(const std::vector<TdxPointF>& APoints, TColor APenColor, Single APenWidth = 1,
                TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255);
  void Polyline(const std::vector<TPoint>& APoints, TdxAlphaColor APenColor, Single APenWidth = 1,
                TPenStyle APenStyle = psSolid);
  void Rectangle(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush);
  void Rectangle(const TRect& R, TColor APenColor, TColor ABrushColor, Single APenWidth = 1,
                 TPenStyle APenStyle = psSolid, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);
  void Rectangle(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth = 1,
                 TPenStyle APenStyle = psSolid);
  void Rectangle(const TdxRectF& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth = 1,
                 TPenStyle APenStyle = psSolid);
  // Fills only; the pen arguments have no effect.
  void Region(TdxGPRegion* ARegion, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth = 1,
              TPenStyle APenStyle = psSolid);
  void RoundRect(const TRect& R, TdxGPPen* APen, TdxGPCustomBrush* ABrush, Integer ARadiusX, Integer ARadiusY);
  void RoundRect(const TRect& R, TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Integer ARadiusX,
                 Integer ARadiusY, Single APenWidth = 1);
  void RoundRect(const TRect& R, TColor APenColor, TColor ABrushColor, Integer ARadiusX, Integer ARadiusY,
                 Integer APenWidth = 1, Byte APenColorAlpha = 255, Byte ABrushColorAlpha = 255);

 protected:
  GpGraphics* FHandle = nullptr;
  std::vector<GpRegion*> FSavedClipRegions;
  std::vector<TdxGPMatrix*> FSavedWorldTransforms;

 private:
  // A shape's fill and outline calls; either may be empty.
  struct TShape {
    std::function<Status(GpBrush*)> Fill;
    std::function<Status(GpPen*)> Draw;
  };
  template <auto Fill, auto Draw, class TRectType>
  TShape RectShape(const TRectType& R) const;
  TShape PathShape(TdxGPPath* APath) const;
  void ColorShape(TColor APenColor, TColor ABrushColor, Single APenWidth, TPenStyle APenStyle, Byte APenColorAlpha,
                  Byte ABrushColorAlpha, const TShape& AShape);
  void AlphaColorShape(TdxAlphaColor APenColor, TdxAlphaColor ABrushColor, Single APenWidth, TPenStyle APenStyle,
                       const TShape& AShape);
  void ObjectShape(TdxGPPen* APen, TdxGPCustomBrush* ABrush, const TdxRectF& ABounds, const TShape& AShape);
};

class TdxGPGraphics : public TdxGPCanvas {
  NV_CLASS(TdxGPGraphics, TdxGPCanvas)
};

// A painting pass over a device context or a given graphics. BeginPaint
// takes the lock (re-entrant for its thread), EndPaint gives it back; a
// failing BeginPaint gives it back before it raises.
class TdxGPCustomPaintCanvas : public TdxGPGraphics {
  NV_CLASS(TdxGPCustomPaintCanvas, TdxGPGraphics)
 public:
  using inherited::Create;
  void Create() override;
  void Destroy() override;
  // On a device that needs it, drawing goes to a 32-bit copy of R (one pixel
  // wider and higher) that EndPaint writes back.
  void BeginPaint(HDC DC, const TRect& R);
  // Draws into the given graphics; EndPaint does not delete it.
  void BeginPaint(GpGraphics* AHandle);
  void EndPaint();

  TBitmap* Buffer() const { return FBuffer; }
  HDC DrawDC() const { return FDrawDC; }
  const TRect& DrawRect() const { return FDrawRect; }

 protected:
  virtual void SaveState() {}
  virtual void RestoreState() {}
  TBitmap* FBuffer = nullptr;
  HDC FDrawDC = nullptr;
  TRect FDrawRect;

 private:
  // Takes the lock and saves the outer pass's state.
  void EnterPass();
  void FreeBuffer();
  CRITICAL_SECTION FLock;
  bool FLockInitialized = false;
};

// A paint canvas whose passes nest: each BeginPaint saves the outer pass's
// handle, buffer, rectangle and DC, and its EndPaint puts them back.
class TdxGPPaintCanvas : public TdxGPCustomPaintCanvas {
  NV_CLASS(TdxGPPaintCanvas, TdxGPCustomPaintCanvas)
 protected:
  void SaveState() override;
  void RestoreState() override;

 private:
  struct TState {
    GpGraphics* Handle;
    TBitmap* Buffer;
    TRect DrawRect;
    HDC DC;
  };
  std::vector<TState> FSavedStates;
};

// The shared paint canvas, made on first use.
TdxGPPaintCanvas* dxGPPaintCanvas();
// A new paint canvas with its pass begun; dxGpEndPaint ends the pass and
// frees the canvas (with a graphics given to dxGpBeginPaint, which it
// deletes).
TdxGPCustomPaintCanvas* dxGpBeginPaint(HDC DC, const TRect& R);
TdxGPCustomPaintCanvas* dxGpBeginPaint(GpGraphics* AGraphics);
void dxGpEndPaint(TdxGPCustomPaintCanvas*& ACanvas);
GpGraphics* dxGpGetCanvasHandle(TdxGPCanvas* ACanvas);

// True for devices of 16 bits per pixel or fewer, raster printers,
// palettes, and (before Vista) layered windows.
bool dxGpIsDoubleBufferedNeeded(HDC DC);
HWND dxWindowFromDC(HDC DC);

// Draws the source part of the image into the destination (a metafile is
// not trimmed; a bitmap stretched up loses its last source column and row
// so that GDI+ does not blend the edge with the outside).
void dxGpDrawImage(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha,
                   GpImage* AImage);
void dxGpDrawImage(GpGraphics* AGraphics, const TdxRectF& ADestRect, const TdxRectF& ASourceRect, Byte AAlpha,
                   GpImage* AImage);
// Repeats the source part over the destination without stretching.
void dxGpTilePartEx(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASourceRect, Byte AAlpha,
                    GpImage* AImage);
void dxGpFillRect(HDC DC, const TRect& R, TColor AColor, Byte AAlpha = 255);
void dxGpFillRect(GpGraphics* AGraphics, const TRect& R, TdxAlphaColor AColor);
// R filled with a linear gradient laid over R grown by one pixel.
void dxGpFillRectByGradient(GpGraphics* AGraphics, const TRect& R, TdxAlphaColor AColor1, TdxAlphaColor AColor2,
                            Integer AMode);
bool dxGpIsRectVisible(GpGraphics* AGraphics, const TRect& R);
bool dxGpIsRectVisible(GpGraphics* AGraphics, const TdxRectF& R);
// False for clNone (and for the pen: a width of 0 or less or a style past
// psDashDotDot); the caller deletes what was made.
bool dxGpCreateBrush(GpBrush*& ABrushHandle, TColor ABrushColor, Byte ABrushColorAlpha);
bool dxGpCreatePen(GpPen*& APenHandle, TColor APenColor, Single APenWidth, TPenStyle APenStyle,
                   Byte APenColorAlpha);

// ---------------------------------------------------------------------------
// Images.
enum TdxImageDataFormat {
  dxImageUnknown,
  dxImageBitmap,
  dxImageJpeg,
  dxImagePng,
  dxImageTiff,
  dxImageGif,
  dxImageEmf,
  dxImageExif,
  dxImageIcon,
  dxImageMemoryBmp,
  dxImageWmf
};
inline constexpr Integer dxImageDataFormatCount = dxImageWmf + 1;

TdxImageDataFormat dxGetImageDataFormat(const TGUID& AFormatId);
// The zero identifier for EMF, WMF and icons; EdxException "dxGetImageEncoder
// fails" for dxImageUnknown and dxImageExif.
TGUID dxGetImageEncoder(TdxImageDataFormat AImageDataFormat);

// Clipboard format numbers by data format, 0 where none is registered.
extern std::array<Word, dxImageDataFormatCount> ImageClipboardFormats;
// The clipboard search order.
inline constexpr TdxImageDataFormat SupportedFormats[] = {dxImagePng, dxImageGif, dxImageTiff, dxImageJpeg,
                                                          dxImageBitmap};

// A memory stream whose capacity is exactly the size asked.
class TdxGPMemoryStream : public TMemoryStream {
  NV_CLASS(TdxGPMemoryStream, TMemoryStream)
 protected:
  void* Realloc(Int64& NewCapacity) override;
};

// The COM stream GDI+ reads and writes through. Stat answers a zeroed
// record filled by the adapter; failures become E_UNEXPECTED.
class TdxGPStreamAdapter : public TStreamAdapter {
  NV_CLASS(TdxGPStreamAdapter, TStreamAdapter)
 public:
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* AStat, DWORD AFlag) override;
};

class TdxGPImageDataHelper : public TObject {
  NV_CLASS(TdxGPImageDataHelper, TObject)
 public:
  // Reads a bitmap file header (a shorter stream raises the read error),
  // answers whether it starts with "BM", and seeks back.
  static bool IsBitmapStream(TStream* AStream);
};

// A copy of the whole stream at position 0 (nil for nil); the source keeps
// its position.
TdxGPMemoryStream* dxCloneStream(TStream* AStream);

// What an image was given: pixels or the encoded file bytes, and a size
// asked before the handle existed.
class TdxGPImageData : public TObject {
  NV_CLASS(TdxGPImageData, TObject)
 public:
  void Destroy() override;
  void Assign(TdxGPImageData* AData);
  void FreeImageData();
  // Keeps its own copy of the pixels; without an alpha channel they become
  // opaque.
  void LoadFromBits(const TRGBColors& ABits, const TSize& ASize, bool AHasAlphaChannel);
  // The bytes from the stream's position to its end; nothing when none remain.
  void LoadFromStream(TStream* AStream);
  bool IsEmpty() const { return !FData && FBits.empty(); }

  TRGBColors FBits;
  TSize FBitsBounds;
  TdxGPMemoryStream* FData = nullptr;
  TSize FNewSize;
};

// A picture over a GDI+ image. The handle is made from the image data on
// first need and can be dropped and rebuilt; saving in the image's own
// format writes the raw data it was loaded from unchanged.
class TdxGPImage : public TGraphic {
  NV_CLASS(TdxGPImage, TGraphic)
 public:
  // Constructors (New<T>(...) or a class reference's Create(...)).
  void Create() override;
  // CreateSize: ASize pixels of AColor.
  virtual void Create(const TSize& ASize, TdxAlphaColor AColor);
  void Create(const TRect& R, TdxAlphaColor AColor) { Create(TSize{R.Right - R.Left, R.Bottom - R.Top}, AColor); }
  void Create(Integer AWidth, Integer AHeight, TdxAlphaColor AColor) { Create(TSize{AWidth, AHeight}, AColor); }
  virtual void Create(TBitmap* ABitmap);  // CreateFromBitmap
  virtual void Create(HBITMAP ABitmap);   // CreateFromHBitmap
  // CreateFromBits: AWidth x AHeight premultiplied pixels, top row first.
  virtual void Create(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel);
  virtual void Create(TStream* AStream);  // CreateFromStream
  void Destroy() override;

  template <class T = TdxGPImage>
  static T* CreateSize(const TSize& ASize, TdxAlphaColor AColor = 0) {
    return New<T>(ASize, AColor);
  }
  template <class T = TdxGPImage>
  static T* CreateFromBitmap(TBitmap* ABitmap) {
    return New<T>(ABitmap);
  }
  template <class T = TdxGPImage>
  static T* CreateFromHBitmap(HBITMAP ABitmap) {
    return New<T>(ABitmap);
  }
  template <class T = TdxGPImage>
  static T* CreateFromBits(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel) {
    return New<T>(AWidth, AHeight, ABits, AHasAlphaChannel);
  }
  template <class T = TdxGPImage>
  static T* CreateFromStream(TStream* AStream) {
    return New<T>(AStream);
  }

  void Assign(TPersistent* ASource) override;
  void AssignTo(TPersistent* ADest) override;
  void Changed(TObject* Sender) override;
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  bool Equals(TGraphic* AGraphic) override;
  void SetSize(Integer AWidth, Integer AHeight) override { Resize(AWidth, AHeight); }
  virtual Integer GetHashCode();

  // Loading. A load that fails leaves the image empty and raises.
  void LoadFromStream(TStream* AStream) override;
  // As LoadFromStream, but a well-formed PNG (signature, header chunk first,
  // every CRC right, end chunk last) is only kept and decoded on first need:
  // for pictures of which few are ever drawn, such as a skin's hundreds. A
  // decoding that fails then raises once and leaves the image empty.
  void LoadFromStreamDeferred(TStream* AStream);
  void LoadFromBits(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel);
  virtual void SetBitmap(TBitmap* ABitmap);
  void LoadFromResource(NativeUInt AInstance, const String& AResName, const String& AResType);
  // A blob of 8 bytes or more, with or without the graphic-field header.
  void LoadFromFieldValue(const Variant& AValue);
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette) override;

  // Saving.
  void SaveToStream(TStream* AStream) override;
  void SaveToStreamByCodec(TStream* AStream, TdxImageDataFormat AImageFormat);
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette) override;

  // Queries.
  TSize GetSize();
  TSize Size() { return GetSize(); }
  // The size GetSize answers, taken from the header of a PNG kept undecoded
  // (see LoadFromStreamDeferred) instead of decoding it.
  TSize PeekSize();
  TRect ClientRect() { return TRect{0, 0, Width(), Height()}; }
  GpImage* Handle();
  void SetHandle(GpImage* AValue);  // the image takes it over
  bool HandleAllocated() const { return FHandle != nullptr; }
  TdxImageDataFormat ImageDataFormat();
  // Converts: the image is encoded in the new format and reloaded.
  void SetImageDataFormat(TdxImageDataFormat AValue);
  bool IsAlphaUsed();
  virtual bool GetLoaded();

  // Conversion and editing.
  virtual void AssignFromGpImage(TdxGPImage* AGpImage);
  virtual void AssignFromGraphic(TGraphic* AGraphic);
  virtual TdxGPImage* Clone();
  virtual void Clear();
  // Every pixel takes the colour, keeping its alpha.
  virtual void ChangeColor(TColor AColor);
  // Same size and the same pixels (two empty images of one size are equal).
  virtual bool Compare(TdxGPImage* AImage);
  // A new 32-bit bitmap, the caller's.
  virtual TBitmap* GetAsBitmap();
  virtual void Resize(Integer AWidth, Integer AHeight);
  void Resize(const TSize& ASize) { Resize(ASize.cx, ASize.cy); }
  void Scale(Integer M, Integer D);
  void ConvertToBitmap();
  // The pixels, top row first (empty for an empty image).
  TRGBColors GetBitmapBits();
  // A canvas over the image, the caller's.
  TdxGPCanvas* CreateCanvas();
  // A new image: this one drawn with ASourceAlpha, the overlay over it.
  TdxGPImage* MakeComposition(TdxGPImage* AOverlayImage, Byte AOverlayAlpha, Byte ASourceAlpha = 255);

  // Clipboard.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  static bool HasClipboardFormat();
  static bool IsSupportClipboardFormat(Word AFormat);

  // Drawing through the shared paint canvas; nothing for an empty image.
  void StretchDraw(HDC DC, const TRect& ADest, Byte AAlpha = 255);
  void StretchDraw(HDC DC, const TRect& ADest, const TRect& ASource, Byte AAlpha = 255);
  void StretchDraw(HDC DC, const TdxRectF& ADest, const TdxRectF& ASource, Byte AAlpha = 255);

 protected:
  bool GetEmpty() override;
  Integer GetWidth() override { return GetSize().cx; }
  Integer GetHeight() override { return GetSize().cy; }
  bool GetTransparent() override { return IsAlphaUsed(); }
  void HandleNeeded();
  void FreeHandle();
  void InternalSaveToStream(TStream* AStream, TdxImageDataFormat AFormat, const EncoderParameters* AParameters);

 private:
  bool AssignFromClipboard();
  bool CheckAlphaUsed();
  void CreateHandleFromBitmap(TBitmap* ABitmap);
  void CreateHandleFromBits(Integer AWidth, Integer AHeight, const TRGBColors& ABits, bool AHasAlphaChannel);
  void CreateHandleFromHBITMAP(HBITMAP ABitmap, HPALETTE APalette);
  void CreateHandleFromImageData();
  void CreateHandleFromStream(TStream* AStream, bool ADeferPng = false);
  TdxGPMemoryStream* CreateStream(TdxImageDataFormat AFormat, const EncoderParameters* AParameters);
  void RecognizeImageRawDataFormat();
  void SaveToMetafileStream(TStream* AStream, bool AEnhanced);

  GpImage* FHandle = nullptr;
  TdxGPImageData* FImageData = nullptr;
  TdxImageDataFormat FImageDataFormat = dxImageUnknown;
  bool FIsAlphaUsed = false;
  bool FIsAlphaUsedAssigned = false;
};

// The picture class registered for the GDI+ formats; its stored form is the
// image's file bytes.
class TdxSmartImage : public TdxGPImage {
  NV_CLASS(TdxSmartImage, TdxGPImage)
 public:
  void ReadData(TStream* AStream) override { LoadFromStream(AStream); }
  void WriteData(TStream* AStream) override { SaveToStream(AStream); }
};

// Always saves as PNG, whatever the image's own format.
class TdxPNGImage : public TdxSmartImage {
  NV_CLASS(TdxPNGImage, TdxSmartImage)
 public:
  void SaveToStream(TStream* AStream) override { SaveToStreamByCodec(AStream, dxImagePng); }
};

extern const TdxModule dxGDIPlusClassesModule;
