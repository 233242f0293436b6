// Graphic objects and the module's start-up; the canvas and the images live
// in dxGDIPlusClassesCanvasWin.cpp and dxGDIPlusClassesImagesWin.cpp.
#include "dxGDIPlusClassesImpl.h"

#include "cxGraphicsWin.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace dxgp;

// ---------------------------------------------------------------------------
// TdxGPCustomGraphicObject
void TdxGPCustomGraphicObject::BeforeDestruction() {
  // The handle goes while the object is still whole: the derived class's DoFreeHandle can be
  // reached here, and the fields that Destroy releases, such as a brush's texture, still exist.
  FreeHandle();
  inherited::BeforeDestruction();
}

// Creates the handle on first need and keeps it until FreeHandle. The lock count is raised for the
// length of DoCreateHandle, so a call to Changed from inside it does not reach OnChange; TFinally
// lowers it again even when creation throws.
void TdxGPCustomGraphicObject::HandleNeeded() {
  if (FHandle) return;
  ++FChangeLockCount;
  TFinally Unlock([this] { --FChangeLockCount; });
  DoCreateHandle(FHandle);
}

void TdxGPCustomGraphicObject::FreeHandle() {
  if (!FHandle) return;
  // The field is cleared before the release, so code reached from DoFreeHandle already finds no
  // handle and cannot free it a second time.
  void* H = FHandle;
  FHandle = nullptr;
  DoFreeHandle(H);
}

// A notification that arrives while the lock count is above zero is dropped, not kept for later.
void TdxGPCustomGraphicObject::Changed() {
  if (FChangeLockCount <= 0) dxCallNotify(OnChange, this);
}

// ---------------------------------------------------------------------------
// TdxGPMatrix
TdxGPMatrix* TdxGPMatrix::CreateEx(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY) {
  // TOwned frees the new matrix if SetElements throws; release then hands ownership to the caller.
  TOwned<TdxGPMatrix> Result(New<TdxGPMatrix>());
  Result->SetElements(M11, M12, M21, M22, DX, DY);
  return Result.release();
}

// A mirrored axis gets scale -1 and an offset of twice the pivot, so x' = 2 * pivot - x and the
// pivot itself stays put: with a pivot of 50, x = 10 gives -10 + 100 = 90. An axis that is not
// flipped keeps scale 1 and offset 0.
TdxGPMatrix* TdxGPMatrix::CreateFlip(bool AFlipHorizontally, bool AFlipVertically, Single APivotPointX,
                                     Single APivotPointY) {
  return CreateEx(AFlipHorizontally ? -1.f : 1.f, 0, 0, AFlipVertically ? -1.f : 1.f,
                  AFlipHorizontally ? 2 * APivotPointX : 0.f, AFlipVertically ? 2 * APivotPointY : 0.f);
}

TdxGPMatrix* TdxGPMatrix::CreateFlip(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint) {
  return CreateFlip(AFlipHorizontally, AFlipVertically, APivotPoint.X, APivotPoint.Y);
}

void TdxGPMatrix::DoCreateHandle(void*& AHandle) {
  GpMatrix* M = nullptr;
  GdipCheck(GdipCreateMatrix(&M));
  AHandle = M;
}

void TdxGPMatrix::DoFreeHandle(void* AHandle) {
  // GDI+ functions must not be called after its shutdown, so a handle that outlives the library is
  // dropped without a delete call.
  if (GdiPlusLoaded()) GdipCheck(GdipDeleteMatrix(static_cast<GpMatrix*>(AHandle)));
}

// Copies the six elements and not the handle, so the two matrices stay independent. A source that
// is null, of another class or this very object is ignored without a notification.
void TdxGPMatrix::Assign(TdxGPCustomGraphicObject* ASource) {
  auto* Source = dynamic_cast<TdxGPMatrix*>(ASource);
  if (!Source || Source == this) return;
  Single E[6];
  Source->GetElements(E[0], E[1], E[2], E[3], E[4], E[5]);
  SetElements(E[0], E[1], E[2], E[3], E[4], E[5]);
}

void TdxGPMatrix::GetElements(Single& M11, Single& M12, Single& M21, Single& M22, Single& DX, Single& DY) {
  Single E[6];
  // GDI+ fills the array in the order M11, M12, M21, M22, DX, DY: the two rows of the linear part,
  // then the offset.
  GdipCheck(GdipGetMatrixElements(Handle(), E));
  M11 = E[0];
  M12 = E[1];
  M21 = E[2];
  M22 = E[3];
  DX = E[4];
  DY = E[5];
}

void TdxGPMatrix::SetElements(Single M11, Single M12, Single M21, Single M22, Single DX, Single DY) {
  GdipCheck(GdipSetMatrixElements(Handle(), M11, M12, M21, M22, DX, DY));
  Changed();
}

// Appending makes the mirror act after the transformation already held, so the pivot is given in
// the coordinates which that transformation produces. With no axis chosen the matrix stays as it
// is and nobody is notified.
void TdxGPMatrix::Flip(bool AFlipHorizontally, bool AFlipVertically, const TdxPointF& APivotPoint) {
  if (!AFlipHorizontally && !AFlipVertically) return;
  TOwned<TdxGPMatrix> F(CreateFlip(AFlipHorizontally, AFlipVertically, APivotPoint));
  Multiply(F.get(), MatrixOrderAppend);
}

// GDI+ reports an error for a singular matrix, for example after a scale of 0; IsInvertible tells
// beforehand.
void TdxGPMatrix::Invert() {
  GdipCheck(GdipInvertMatrix(Handle()));
  Changed();
}

// With MatrixOrderAppend a point passes through this matrix first and AMatrix second; with
// MatrixOrderPrepend it is the other way round.
void TdxGPMatrix::Multiply(TdxGPMatrix* AMatrix, TdxGpMatrixOrder AMatrixOrder) {
  GdipCheck(GdipMultiplyMatrix(Handle(), AMatrix->Handle(), AMatrixOrder));
  Changed();
}

void TdxGPMatrix::Reset() { SetElements(1, 0, 0, 1, 0, 0); }

void TdxGPMatrix::Rotate(Single AAngle, TdxGpMatrixOrder AMatrixOrder) {
  GdipCheck(GdipRotateMatrix(Handle(), AAngle, AMatrixOrder));
  Changed();
}

// A point must be moved by -pivot, rotated, then moved back. Appended steps act in call order, so
// D is -1; prepended steps act in reverse call order, so D is 1 and the first call becomes the
// last move. Appending 90 degrees about (50, 0) takes (60, 0) to (10, 0), (0, 10) and finally (50,
// 10). OnChange may fire three times, once per inner call.
void TdxGPMatrix::Rotate(Single AAngle, const TdxPointF& APivotPoint, TdxGpMatrixOrder AMatrixOrder) {
  const Single D = AMatrixOrder == MatrixOrderPrepend ? 1.f : -1.f;
  Translate(D * APivotPoint.X, D * APivotPoint.Y, AMatrixOrder);
  Rotate(AAngle, AMatrixOrder);
  Translate(-D * APivotPoint.X, -D * APivotPoint.Y, AMatrixOrder);
}

void TdxGPMatrix::Scale(const TdxPointF& AScale, TdxGpMatrixOrder AMatrixOrder) {
  Scale(AScale.X, AScale.Y, AMatrixOrder);
}

void TdxGPMatrix::Scale(Single AScaleX, Single AScaleY, TdxGpMatrixOrder AMatrixOrder) {
  GdipCheck(GdipScaleMatrix(Handle(), AScaleX, AScaleY, AMatrixOrder));
  Changed();
}

void TdxGPMatrix::Shear(const TdxPointF& AShear, TdxGpMatrixOrder AMatrixOrder) {
  Shear(AShear.X, AShear.Y, AMatrixOrder);
}

void TdxGPMatrix::Shear(Single AShearX, Single AShearY, TdxGpMatrixOrder AMatrixOrder) {
  GdipCheck(GdipShearMatrix(Handle(), AShearX, AShearY, AMatrixOrder));
  Changed();
}

void TdxGPMatrix::Translate(const TdxPointF& AOffset, TdxGpMatrixOrder AMatrixOrder) {
  Translate(AOffset.X, AOffset.Y, AMatrixOrder);
}

void TdxGPMatrix::Translate(Single AOffsetX, Single AOffsetY, TdxGpMatrixOrder AMatrixOrder) {
  GdipCheck(GdipTranslateMatrix(Handle(), AOffsetX, AOffsetY, AMatrixOrder));
  Changed();
}

// Points are row vectors multiplied from the left, so M21 feeds X and M12 feeds Y. With M11 = 2,
// M21 = 0 and DX = 5, X = 10 becomes 25.
TdxPointF TdxGPMatrix::TransformPoint(const TdxPointF& P) {
  Single M11, M12, M21, M22, DX, DY;
  GetElements(M11, M12, M21, M22, DX, DY);
  return TdxPointF{P.X * M11 + P.Y * M21 + DX, P.X * M12 + P.Y * M22 + DY};
}

TPoint TdxGPMatrix::TransformPoint(const TPoint& P) { return cxPoint(TransformPoint(dxPointF(P)), true); }

// Maps just two corners, which describes the image for scaling and moving. After a flip or a
// rotation the result can have Right below Left; GetBoundingRectangle gives an ordered rectangle
// instead.
TdxRectF TdxGPMatrix::TransformRect(const TdxRectF& R) {
  TdxRectF Result;
  Result.SetTopLeft(TransformPoint(R.TopLeft()));
  Result.SetBottomRight(TransformPoint(R.BottomRight()));
  return Result;
}

TRect TdxGPMatrix::TransformRect(const TRect& R) { return cxRect(TransformRect(dxRectF(R)), true); }

// Maps all four corners and takes the extremes, so the result encloses the image under rotation
// and shear too. A turn by 90 degrees takes (0, 0, 10, 20) to about (-20, 0, 0, 10).
TdxRectF TdxGPMatrix::GetBoundingRectangle(const TdxRectF& R) {
  const TdxPointF P[4] = {TransformPoint(dxPointF(R.Left, R.Top)), TransformPoint(dxPointF(R.Right, R.Top)),
                          TransformPoint(dxPointF(R.Right, R.Bottom)), TransformPoint(dxPointF(R.Left, R.Bottom))};
  // Starting from a mapped corner, not from zeros, keeps the origin out of the result when the
  // image lies away from it.
  TdxRectF Result{P[0].X, P[0].Y, P[0].X, P[0].Y};
  for (const TdxPointF& Q : P) {
    Result.Left = std::min(Result.Left, Q.X);
    Result.Top = std::min(Result.Top, Q.Y);
    Result.Right = std::max(Result.Right, Q.X);
    Result.Bottom = std::max(Result.Bottom, Q.Y);
  }
  return Result;
}

bool TdxGPMatrix::IsIdentity() {
  BOOL Result = FALSE;
  GdipCheck(GdipIsMatrixIdentity(Handle(), &Result));
  return Result != FALSE;
}

bool TdxGPMatrix::IsInvertible() {
  BOOL Result = FALSE;
  GdipCheck(GdipIsMatrixInvertible(Handle(), &Result));
  return Result != FALSE;
}

// ---------------------------------------------------------------------------
// TdxGPBrushGradientPoints
void TdxGPBrushGradientPoints::Create() {}

// Outside indices run from 0 to FCount - 1, while the arrays hold the points one slot higher;
// hence the + 1 wherever an index is used.
void TdxGPBrushGradientPoints::CheckIndex(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) throw Exception(SListIndexError, {AIndex});
}

// The arrays have two slots more than the capacity: the points sit in slots 1 to FCount, and slots
// 0 and FCount + 1 are room for the end stops that CalculateParams writes. A capacity below FCount
// cuts off the last points and notifies; a negative one counts as 0.
void TdxGPBrushGradientPoints::SetCapacity(Integer AValue) {
  AValue = std::max(AValue, 0);
  if (AValue == FCapacity) return;
  FColors.resize(size_t(AValue) + 2);
  FOffsets.resize(size_t(AValue) + 2);
  FCapacity = AValue;
  if (FCount > FCapacity) {
    FCount = FCapacity;
    Changed();
  }
}

Integer TdxGPBrushGradientPoints::Add(Single AOffset, TdxAlphaColor AColor) {
  // Growth is 16 up to a capacity of 16, 32 up to 128 and half the capacity beyond: 0, 16, 32, 64,
  // 96, 128, 160, 240.
  if (FCount == FCapacity) SetCapacity(FCapacity + (FCapacity > 128 ? FCapacity / 2 : FCapacity <= 16 ? 16 : 32));
  const Integer Result = FCount++;
  // FCount has already been raised, so it is now the slot of the new point: the first point goes
  // to slot 1.
  FColors[size_t(FCount)] = AColor;
  FOffsets[size_t(FCount)] = AOffset;
  Changed();
  return Result;
}

void TdxGPBrushGradientPoints::Assign(TdxGPBrushGradientPoints* ASource) {
  if (!ASource || ASource == this) return;
  Clear();
  SetCapacity(ASource->FCount);
  // Copying starts at slot 1, because slot 0 is scratch space and not a point.
  std::copy_n(ASource->FColors.begin() + 1, ASource->FCount, FColors.begin() + 1);
  std::copy_n(ASource->FOffsets.begin() + 1, ASource->FCount, FOffsets.begin() + 1);
  FCount = ASource->FCount;
  Changed();
}

void TdxGPBrushGradientPoints::Delete(Integer AIndex) {
  CheckIndex(AIndex);
  FColors.erase(FColors.begin() + AIndex + 1);
  FOffsets.erase(FOffsets.begin() + AIndex + 1);
  // The erase shortened both arrays; a filler at the end restores the length of FCapacity + 2 that
  // Add and CalculateParams rely on.
  FColors.push_back(0);
  FOffsets.push_back(0);
  --FCount;
  Changed();
}

// Mirrors the gradient. Reversing the slots and replacing each offset by 1 - offset keeps the
// offsets ascending: 0, 0.3, 1 is reversed to 1, 0.3, 0 and becomes 0, 0.7, 1, with the colours
// following their points. Fewer than two points are left untouched, so a single point keeps its
// offset.
void TdxGPBrushGradientPoints::InvertOrder() {
  if (FCount < 2) return;
  std::reverse(FColors.begin() + 1, FColors.begin() + 1 + FCount);
  std::reverse(FOffsets.begin() + 1, FOffsets.begin() + 1 + FCount);
  for (Integer I = 1; I <= FCount; ++I) FOffsets[size_t(I)] = 1 - FOffsets[size_t(I)];
  Changed();
}

TdxAlphaColor TdxGPBrushGradientPoints::Colors(Integer AIndex) const {
  CheckIndex(AIndex);
  return FColors[size_t(AIndex) + 1];
}

void TdxGPBrushGradientPoints::SetColor(Integer AIndex, TdxAlphaColor AValue) {
  CheckIndex(AIndex);
  if (FColors[size_t(AIndex) + 1] == AValue) return;
  FColors[size_t(AIndex) + 1] = AValue;
  Changed();
}

Single TdxGPBrushGradientPoints::Offsets(Integer AIndex) const {
  CheckIndex(AIndex);
  return FOffsets[size_t(AIndex) + 1];
}

void TdxGPBrushGradientPoints::SetOffset(Integer AIndex, Single AValue) {
  CheckIndex(AIndex);
  if (SameValue(FOffsets[size_t(AIndex) + 1], AValue)) return;
  FOffsets[size_t(AIndex) + 1] = AValue;
  Changed();
}

// Sorts slot numbers instead of the points, so that colours and offsets are moved by the same
// permutation: offsets 0.8, 0.2 give the order 2, 1. The sort is stable, so points with equal
// offsets keep their sequence, which decides the two sides of a hard colour edge.
void TdxGPBrushGradientPoints::ValidateOrder() {
  std::vector<Integer> Order(static_cast<size_t>(FCount));
  std::iota(Order.begin(), Order.end(), 1);
  std::stable_sort(Order.begin(), Order.end(),
                   [this](Integer A, Integer B) { return FOffsets[size_t(A)] < FOffsets[size_t(B)]; });
  std::vector<TdxAlphaColor> Colors(Order.size());
  std::vector<Single> Offsets(Order.size());
  for (size_t I = 0; I < Order.size(); ++I) {
    Colors[I] = FColors[size_t(Order[I])];
    Offsets[I] = FOffsets[size_t(Order[I])];
  }
  std::copy(Colors.begin(), Colors.end(), FColors.begin() + 1);
  std::copy(Offsets.begin(), Offsets.end(), FOffsets.begin() + 1);
}

void TdxGPBrushGradientPoints::Changed() {
  // Sorting comes before the notification, so listeners find the offsets ascending, as
  // CalculateParams needs when it looks at just the first and last point.
  ValidateOrder();
  dxCallNotify(OnChange, this);
}

// Fills the arrays for a GDI+ preset blend, which must begin at offset 0 and end at offset 1. A
// missing end gets a stop of colour 0, so the gradient fades from or to transparent there. One
// point at 0.5 yields offsets 0, 0.5, 1 and a count of 3; points at 0 and 1 are passed on as they
// are. With no points the output is empty.
void TdxGPBrushGradientPoints::CalculateParams(std::vector<TdxAlphaColor>& AColors, std::vector<Single>& AOffsets,
                                               Integer& ACount) {
  AColors.clear();
  AOffsets.clear();
  ACount = 0;
  if (FCount == 0) return;
  size_t First = 1, Last = size_t(FCount);
  if (FOffsets[1] > 0) {
    FColors[0] = 0;
    FOffsets[0] = 0;
    First = 0;
  }
  // Last may step to FCount + 1, which exists even at full capacity thanks to the two extra slots.
  // FCount itself is not raised, so the added stops do not become points.
  if (FOffsets[Last] < 1) {
    ++Last;
    FColors[Last] = 0;
    FOffsets[Last] = 1;
  }
  AColors.assign(FColors.begin() + Integer(First), FColors.begin() + Integer(Last) + 1);
  AOffsets.assign(FOffsets.begin() + Integer(First), FOffsets.begin() + Integer(Last) + 1);
  ACount = Integer(AColors.size());
}

// ---------------------------------------------------------------------------
// TdxGPCustomBrush
void TdxGPCustomBrush::Assign(TdxGPCustomGraphicObject* ASource) {
  if (auto* Source = dynamic_cast<TdxGPCustomBrush*>(ASource)) SetTargetRect(Source->FTargetRect);
}

void TdxGPCustomBrush::SetTargetRect(const TRect& R) { SetTargetRect(dxGpMakeRectF(R)); }

// TdxRectF holds edges and TdxGpRectF holds a corner with a size, so the extent has to be worked
// out here.
void TdxGPCustomBrush::SetTargetRect(const TdxRectF& R) {
  SetTargetRect(MakeRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TdxGPCustomBrush::SetTargetRect(const TdxGpRect& R) { SetTargetRect(dxGpMakeRectF(R)); }

void TdxGPCustomBrush::SetTargetRect(const TdxGpRectF& R) {
  // The stored rectangle is one unit larger on each side: (10, 20, 100, 50) becomes (9, 19, 102,
  // 52). The comparison uses the enlarged form, so passing the same rectangle again does nothing
  // and keeps the handle.
  const TdxGpRectF Grown = MakeRect(R.X - 1, R.Y - 1, R.Width + 2, R.Height + 2);
  if (dxGpRectIsEqual(Grown, FTargetRect)) return;
  FTargetRect = Grown;
  DoTargetRectChanged();
}

void TdxGPCustomBrush::DoTargetRectChanged() {
  if (NeedRecreateHandleOnTargetRectChange()) FreeHandle();
}

void TdxGPCustomBrush::DoFreeHandle(void* AHandle) {
  if (GdiPlusLoaded()) GdipCheck(GdipDeleteBrush(static_cast<GpBrush*>(AHandle)));
}

// ---------------------------------------------------------------------------
// TdxGPBrush
void TdxGPBrush::Create() {
  inherited::Create();
  FGradientPoints = New<TdxGPBrushGradientPoints>();
  // Edits made directly on the points or the texture reach the brush through these two handlers,
  // which drop the handle when the current style depends on what was edited.
  FGradientPoints->OnChange = TNotifyEvent(this, &TdxGPBrush::PointsChangeHandler);
  FTexture = New<TdxGPImage>();
  FTexture->OnChange = TNotifyEvent(this, &TdxGPBrush::TextureChangeHandler);
}

void TdxGPBrush::Destroy() {
  FreeAndNil(FTexture);
  FreeAndNil(FGradientPoints);
  inherited::Destroy();
}

// The target rectangle is taken over by the inherited method from any brush class, the remaining
// settings just from another TdxGPBrush. The setters do the copying, so the handle and the
// listeners are kept up to date along the way.
void TdxGPBrush::Assign(TdxGPCustomGraphicObject* ASource) {
  inherited::Assign(ASource);
  auto* Source = dynamic_cast<TdxGPBrush*>(ASource);
  if (!Source || Source == this) return;
  SetColor(Source->Color());
  SetGradientMode(Source->GradientMode());
  SetGradientPoints(Source->GradientPoints());
  SetTexture(Source->Texture());
  SetStyle(Source->Style());
}

void TdxGPBrush::DoCreateHandle(void*& AHandle) {
  switch (FStyle) {
    case gpbsSolid: AHandle = NewSolidBrush(FColor); break;
    case gpbsGradient: AHandle = CreateGradientBrushHandle(); break;
    case gpbsTexture: AHandle = CreateTextureBrushHandle(); break;
    // The clear style still gets a real brush, of the fully transparent colour 0, so a caller has
    // a handle to pass on.
    case gpbsClear: AHandle = NewSolidBrush(0); break;
  }
}

GpBrush* TdxGPBrush::CreateGradientBrushHandle() {
  // GDI+ rejects a line gradient over a rectangle without width or height, and a blend needs
  // colours; both cases fall back to a transparent brush.
  if (FGradientPoints->Count() == 0 || FTargetRect.Width == 0 || FTargetRect.Height == 0) return NewSolidBrush(0);
  GpLineGradient* Brush = nullptr;
  GdipCheck(GdipCreateLineBrushFromRect(&FTargetRect, 0, 0, FGradientMode, WrapModeTileFlipX, &Brush));
  // The holder deletes the brush if a later step throws; Release gives it up on success.
  TBrushHolder Holder(Brush);
  std::vector<TdxAlphaColor> Colors;
  std::vector<Single> Offsets;
  Integer Count = 0;
  FGradientPoints->CalculateParams(Colors, Offsets, Count);
  // The preset blend replaces the two zero colours the brush was created with.
  GdipCheck(GdipSetLinePresetBlend(Brush, Colors.data(), Offsets.data(), Count));
  return Holder.Release();
}

GpBrush* TdxGPBrush::CreateTextureBrushHandle() {
  if (FTexture->Empty()) return NewSolidBrush(0);
  GpTexture* Brush = nullptr;
  GdipCheck(GdipCreateTexture(FTexture->Handle(), WrapModeTile, &Brush));
  TBrushHolder Holder(Brush);
  // Laid from the target's corner however the handle came to be remade.
  GdipCheck(GdipTranslateTextureTransform(Brush, FTargetRect.X, FTargetRect.Y, MatrixOrderAppend));
  return Holder.Release();
}

// The inherited call may have freed the handle, in which case Handle() builds a brush that is
// already shifted. Resetting the transform first makes the outcome the same for a new and a kept
// brush: one shift to the target's corner, never a sum of shifts.
void TdxGPBrush::DoTargetRectChanged() {
  inherited::DoTargetRectChanged();
  if (FStyle != gpbsTexture || FTexture->Empty()) return;
  auto* Brush = static_cast<GpTexture*>(Handle());
  GdipCheck(GdipResetTextureTransform(Brush));
  GdipCheck(GdipTranslateTextureTransform(Brush, FTargetRect.X, FTargetRect.Y, MatrixOrderAppend));
}

// A solid brush is empty when its whole colour value is 0; 0x00FFFFFF is not empty, although its
// alpha is 0.
bool TdxGPBrush::GetIsEmpty() {
  switch (FStyle) {
    case gpbsSolid: return FColor == 0;
    case gpbsGradient: return FGradientPoints->Count() == 0;
    case gpbsTexture: return FTexture->Empty();
    case gpbsClear: break;
  }
  return true;
}

void TdxGPBrush::SetColor(TdxAlphaColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  // A solid fill is recoloured in place, which spares remaking the handle. The other styles do not
  // draw with FColor, so for them storing the value is enough.
  if (FHandle && FStyle == gpbsSolid) GdipCheck(GdipSetSolidFillColor(static_cast<GpSolidFill*>(FHandle), AValue));
  Changed();
}

void TdxGPBrush::SetGradientMode(TdxGPBrushGradientMode AValue) {
  if (FGradientMode == AValue) return;
  FGradientMode = AValue;
  // The mode is fixed when a line gradient is created, so the brush must be remade on next use.
  if (FStyle == gpbsGradient) FreeHandle();
  Changed();
}

void TdxGPBrush::SetStyle(TdxGPBrushStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  // The old handle must go before Changed runs: TdxGPPenBrush::Changed passes a live FHandle to
  // the pen and would otherwise hand over the brush of the previous style.
  FreeHandle();
  Changed();
}

// The brush keeps its own image object and copies into it; the FTexture change handler then takes
// care of the handle and the notification.
void TdxGPBrush::SetTexture(TdxGPImage* AValue) { FTexture->Assign(AValue); }

void TdxGPBrush::PointsChangeHandler(TObject*) {
  if (FStyle == gpbsGradient) FreeHandle();
  Changed();
}

void TdxGPBrush::TextureChangeHandler(TObject*) {
  if (FStyle == gpbsTexture) FreeHandle();
  Changed();
}

// ---------------------------------------------------------------------------
// TdxGPPenBrush
void TdxGPPenBrush::Create(TdxGPPen* APen) {
  inherited::Create();
  // A back reference without ownership: the pen owns this brush and frees it in its Destroy.
  FPen = APen;
}

// A GDI+ pen holds its own copy of the brush, so a brush recoloured in place has to be set on the
// pen again. If the brush handle was dropped instead, this waits until DoCreateHandle. The pen's
// Changed then tells the pen's listeners.
void TdxGPPenBrush::Changed() {
  inherited::Changed();
  if (FHandle && FPen && FPen->FHandle)
    GdipCheck(GdipSetPenBrushFill(static_cast<GpPen*>(FPen->FHandle), static_cast<GpBrush*>(FHandle)));
  if (FPen) FPen->Changed();
}

// When the pen already exists, the brush is being remade after a change, and the new fill must go
// to the pen at once. AHandle is passed on because it is the brush just created.
void TdxGPPenBrush::DoCreateHandle(void*& AHandle) {
  inherited::DoCreateHandle(AHandle);
  if (FPen && FPen->FHandle)
    GdipCheck(GdipSetPenBrushFill(static_cast<GpPen*>(FPen->FHandle), static_cast<GpBrush*>(AHandle)));
}

// ---------------------------------------------------------------------------
// TdxGPPen
void TdxGPPen::Create() {
  inherited::Create();
  FBrush = New<TdxGPPenBrush>(this);
}

void TdxGPPen::Destroy() {
  FreeAndNil(FBrush);
  inherited::Destroy();
}

void TdxGPPen::Assign(TdxGPCustomGraphicObject* ASource) {
  auto* Source = dynamic_cast<TdxGPPen*>(ASource);
  if (!Source || Source == this) return;
  SetBrush(Source->Brush());
  SetStyle(Source->Style());
  SetWidth(Source->Width());
}

// The brush comes first even when the pen already has a handle: a brush dropped by a style or
// gradient change is remade here and puts itself into the pen. Without this call an existing pen
// would go on drawing with its old fill.
void TdxGPPen::HandleNeeded() {
  FBrush->HandleNeeded();
  inherited::HandleNeeded();
}

void TdxGPPen::DoCreateHandle(void*& AHandle) {
  GpPen* Pen = nullptr;
  GdipCheck(GdipCreatePen2(FBrush->Handle(), FWidth, UnitPixel, &Pen));
  // The holder deletes the pen if setting the dash style throws.
  TPenHolder Holder(Pen);
  GdipCheck(GdipSetPenDashStyle(Pen, FStyle));
  AHandle = Holder.Release();
}

void TdxGPPen::DoFreeHandle(void* AHandle) {
  if (GdiPlusLoaded()) GdipCheck(GdipDeletePen(static_cast<GpPen*>(AHandle)));
}

// Widths up to 0.0001 count as no line, and so does a brush that paints nothing.
bool TdxGPPen::GetIsEmpty() { return std::fabs(FWidth) <= 0.0001f || FBrush->IsEmpty(); }

void TdxGPPen::SetStyle(TdxGPPenStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  // Dash style and width can be altered on a live pen, so the handle is kept; without one,
  // DoCreateHandle applies the stored values later.
  if (FHandle) GdipCheck(GdipSetPenDashStyle(static_cast<GpPen*>(FHandle), AValue));
  Changed();
}

void TdxGPPen::SetWidth(Single AValue) {
  // Negative widths become 0. With 0 as the first argument std::max also returns 0 for NaN, since
  // the comparison fails.
  AValue = std::max(0.f, AValue);
  if (FWidth == AValue) return;
  FWidth = AValue;
  if (FHandle) GdipCheck(GdipSetPenWidth(static_cast<GpPen*>(FHandle), AValue));
  Changed();
}

// ---------------------------------------------------------------------------
// TdxGPPath
void TdxGPPath::Create() { Create(gpfmAlternate); }

// Unlike brushes and pens, a path has its handle from creation to Destroy, so its methods use
// FHandle directly.
void TdxGPPath::Create(TdxGPFillMode AFillMode) { GdipCheck(GdipCreatePath(AFillMode, &FHandle)); }

void TdxGPPath::Create(const std::vector<TdxGpPointF>& APoints, const std::vector<Byte>& APointTypes) {
  // The shorter array sets the count, so neither is read past its end; surplus entries are
  // ignored.
  const size_t Count = std::min(APoints.size(), APointTypes.size());
  GdipCheck(GdipCreatePath2(APoints.data(), APointTypes.data(), Integer(Count), FillModeAlternate, &FHandle));
}

void TdxGPPath::Destroy() {
  // The result of the delete call is not checked, so a failure cannot throw out of Destroy.
  if (FHandle && GdiPlusLoaded()) GdipDeletePath(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

// Replaces the curves by line segments that stray from them by at most AFlatness; a smaller value
// gives more segments. With a null matrix the points are not transformed.
void TdxGPPath::Flatten(TdxGPMatrix* AMatrix, Single AFlatness) {
  GdipCheck(GdipFlattenPath(FHandle, AMatrix ? AMatrix->Handle() : nullptr, AFlatness));
}

// Starting a figure leaves the previous one open, while finishing one draws a line back to its
// first point. Without a new start, further lines and arcs are joined to the open figure.
void TdxGPPath::FigureStart() { GdipCheck(GdipStartPathFigure(FHandle)); }
void TdxGPPath::FigureFinish() { GdipCheck(GdipClosePathFigure(FHandle)); }
void TdxGPPath::Reset() { GdipCheck(GdipResetPath(FHandle)); }

void TdxGPPath::AddArc(Single X, Single Y, Single AWidth, Single AHeight, Single AStartAngle, Single ASweepAngle) {
  GdipCheck(GdipAddPathArc(FHandle, X, Y, AWidth, AHeight, AStartAngle, ASweepAngle));
}

void TdxGPPath::AddEllipse(const TRect& R) { AddEllipse(dxRectF(R)); }

void TdxGPPath::AddEllipse(const TdxRectF& R) {
  GdipCheck(GdipAddPathEllipse(FHandle, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TdxGPPath::AddLine(Single X1, Single Y1, Single X2, Single Y2) {
  GdipCheck(GdipAddPathLine(FHandle, X1, Y1, X2, Y2));
}

void TdxGPPath::AddPie(Integer X, Integer Y, Integer AWidth, Integer AHeight, Single AStartAngle,
                       Single ASweepAngle) {
  GdipCheck(GdipAddPathPieI(FHandle, X, Y, AWidth, AHeight, AStartAngle, ASweepAngle));
}

// GDI+ closes the polygon itself, so the first point need not be repeated at the end.
void TdxGPPath::AddPolygon(const std::vector<TPoint>& APoints) {
  GdipCheck(GdipAddPathPolygonI(FHandle, APoints.data(), Integer(APoints.size())));
}

// Stays open, unlike AddPolygon, and continues the current figure if one is open.
void TdxGPPath::AddPolyline(const std::vector<TPoint>& APoints) {
  GdipCheck(GdipAddPathLine2I(FHandle, APoints.data(), Integer(APoints.size())));
}

void TdxGPPath::AddRect(const TRect& R) { AddRect(dxRectF(R)); }

void TdxGPPath::AddRect(const TdxRectF& R) {
  GdipCheck(GdipAddPathRectangle(FHandle, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TdxGPPath::AddRoundRect(const TRect& R, Integer ARadiusX, Integer ARadiusY) {
  AddRoundRect(dxRectF(R), Single(ARadiusX), Single(ARadiusY));
}

// Each radius is limited to a third of its side: for a 90 by 30 rectangle and radii of 20, RX
// stays 20 and RY becomes 10. If either ends at 0 or below, through the argument or an empty
// rectangle, a plain rectangle is added, since GDI+ refuses arcs without extent.
void TdxGPPath::AddRoundRect(const TdxRectF& R, Single ARadiusX, Single ARadiusY) {
  const Single RX = std::min((R.Right - R.Left) / 3, ARadiusX);
  const Single RY = std::min((R.Bottom - R.Top) / 3, ARadiusY);
  FigureStart();
  // Closes the figure on both ways out, the early return for the plain rectangle included.
  TFinally Close([this] { GdipClosePathFigure(FHandle); });
  if (RX <= 0 || RY <= 0) {
    AddRect(R);
    return;
  }
  // The outline runs clockwise from the top edge. Lines may stop short of the next arc, because
  // GDI+ joins consecutive segments: with Left 0, Right 90 and RX 20 this line ends at 50, the arc
  // starts at 70, and the gap is bridged along the same edge.
  AddLine(R.Left + RX, R.Top, R.Right - 2 * RX, R.Top);
  // Arc angles are in degrees, clockwise from the positive X axis: 270 is the top of the ellipse,
  // and a sweep of 90 ends at its right side.
  AddArc(R.Right - 2 * RX, R.Top, 2 * RX, 2 * RY, 270, 90);
  AddLine(R.Right, R.Top + RY, R.Right, R.Bottom - 2 * RY);
  AddArc(R.Right - 2 * RX, R.Bottom - 2 * RY, 2 * RX, 2 * RY, 0, 90);
  AddLine(R.Right - 2 * RX, R.Bottom, R.Left + RX, R.Bottom);
  AddArc(R.Left, R.Bottom - 2 * RY, 2 * RX, 2 * RY, 90, 90);
  AddLine(R.Left, R.Bottom - 2 * RY, R.Left, R.Top + RY);
  AddArc(R.Left, R.Top, 2 * RX, 2 * RY, 180, 90);
}

void TdxGPPath::AddString(const WideChar* AText, TFont* AFont, Single AEmSize, const TRect& ARect) {
  GpStringFormat* Format = nullptr;
  GpFontFamily* Family = nullptr;
  // Both pointers start as null, so whatever had been created by the time of a failure is released
  // and the rest is skipped.
  TFinally Release([&] {
    if (Family) GdipDeleteFontFamily(Family);
    if (Format) GdipDeleteStringFormat(Format);
  });
  GdipCheck(GdipCreateStringFormat(0, LANG_NEUTRAL, &Format));
  const std::wstring Name = StringToWide(AFont->Name());
  GdipCheck(GdipCreateFontFamilyFromName(Name.c_str(), nullptr, &Family));
  const TFontStyles S = AFont->Style();
  // The bits are those of the GDI+ FontStyle: bold with underline gives 1 | 4 = 5.
  const Integer Style = (S.Contains(fsBold) ? 1 : 0) | (S.Contains(fsItalic) ? 2 : 0) |
                        (S.Contains(fsUnderline) ? 4 : 0) | (S.Contains(fsStrikeOut) ? 8 : 0);
  const TdxGpRectF Layout = dxGpMakeRectF(ARect);
  // A length of -1 makes GDI+ read up to the terminating null. The size comes from AEmSize; AFont
  // supplies just the family name and the style.
  GdipCheck(GdipAddPathString(FHandle, reinterpret_cast<const WCHAR*>(AText), -1, Family, Style, AEmSize, &Layout,
                              Format));
}

// With a pen the bounds include the room its stroke takes; without one they enclose the bare path.
TdxRectF TdxGPPath::GetBoundsF(TdxGPPen* APen) {
  TdxGpRectF R;
  GdipCheck(GdipGetPathWorldBounds(FHandle, &R, nullptr, APen ? APen->Handle() : nullptr));
  return cxRectFBounds(R.X, R.Y, R.Width, R.Height);
}

TRect TdxGPPath::GetBounds(TdxGPPen* APen) { return cxRect(GetBoundsF(APen), true); }

bool TdxGPPath::IsPointInPath(const TPoint& P, TdxGPCanvas* ACanvas) { return IsPointInPath(dxPointF(P), ACanvas); }

bool TdxGPPath::IsPointInPath(const TdxPointF& P, TdxGPCanvas* ACanvas) {
  BOOL Result = FALSE;
  GdipCheck(GdipIsVisiblePathPoint(FHandle, P.X, P.Y, dxGpGetCanvasHandle(ACanvas), &Result));
  return Result != FALSE;
}

bool TdxGPPath::IsPointInPathOutline(const TPoint& P, TdxGPPen* APen, TdxGPCanvas* ACanvas) {
  return IsPointInPathOutline(dxPointF(P), APen, ACanvas);
}

bool TdxGPPath::IsPointInPathOutline(const TdxPointF& P, TdxGPPen* APen, TdxGPCanvas* ACanvas) {
  BOOL Result = FALSE;
  GdipCheck(GdipIsOutlineVisiblePathPoint(FHandle, P.X, P.Y, APen->Handle(), dxGpGetCanvasHandle(ACanvas), &Result));
  return Result != FALSE;
}

// Tests against a temporary pen of the given width, freed on return. A width of 0 or less has no
// outline to hit.
bool TdxGPPath::IsPointInPathOutline(const TPoint& P, Integer APenWidth, TdxGPCanvas* ACanvas) {
  if (APenWidth <= 0) return false;
  TOwned<TdxGPPen> Pen(New<TdxGPPen>());
  Pen->SetWidth(Single(APenWidth));
  return IsPointInPathOutline(P, Pen.get(), ACanvas);
}

// ---------------------------------------------------------------------------
// TdxGPRegion
void TdxGPRegion::Create() { GdipCheck(GdipCreateRegion(&FHandle)); }

// The region takes the area the path encloses at this moment; the path stays with the caller.
void TdxGPRegion::Create(GpPath* APath) { GdipCheck(GdipCreateRegionPath(APath, &FHandle)); }

void TdxGPRegion::Create(const TRect& ARect) {
  const TdxGpRect R = MakeRect(ARect);
  GdipCheck(GdipCreateRegionRectI(&R, &FHandle));
}

void TdxGPRegion::Create(const TdxRectF& ARect) {
  const TdxGpRectF R = MakeRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  GdipCheck(GdipCreateRegionRect(&R, &FHandle));
}

void TdxGPRegion::Destroy() {
  if (FHandle && GdiPlusLoaded()) GdipDeleteRegion(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

// The result replaces this region: AMode says how its present area and the rectangle are combined,
// for instance intersected or joined.
void TdxGPRegion::CombineRegionRect(const TRect& ARect, TdxGPCombineMode AMode) {
  const TdxGpRect R = MakeRect(ARect);
  GdipCheck(GdipCombineRegionRectI(FHandle, &R, AMode));
}

void TdxGPRegion::CombineRegionRect(const TdxRectF& ARect, TdxGPCombineMode AMode) {
  const TdxGpRectF R = MakeRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
  GdipCheck(GdipCombineRegionRect(FHandle, &R, AMode));
}

// ---------------------------------------------------------------------------
// TdxGPAlphaBlendAttributes
void TdxGPAlphaBlendAttributes::Create() {
  GdipCheck(GdipCreateImageAttributes(&FHandle));
  SetAlpha(255);
}

void TdxGPAlphaBlendAttributes::Destroy() {
  if (FHandle && GdiPlusLoaded()) GdipDisposeImageAttributes(FHandle);
  FHandle = nullptr;
  inherited::Destroy();
}

void TdxGPAlphaBlendAttributes::SetAlpha(Byte AValue) {
  if (FAlpha == AValue) return;
  // Element [3][3] scales the alpha of every pixel: 255 gives 1 and leaves the image as it is, 128
  // gives about 0.5. FAlpha is stored after the GDI+ call, so a value that failed to apply is not
  // mistaken for the current one.
  FColorMatrix.M[3][3] = Single(AValue) / 255;
  GdipCheck(GdipSetImageAttributesColorMatrix(FHandle, ColorAdjustTypeBitmap, TRUE, &FColorMatrix, nullptr,
                                              ColorMatrixFlagsDefault));
  FAlpha = AValue;
}

namespace {
// One instance is shared by all callers and created on first use.
TdxGPAlphaBlendAttributes* FAlphaBlendAttributes = nullptr;
}  // namespace

// The object remains the property of this module and must not be freed by the caller. Another call
// with a different alpha changes the same object, so use the result before asking again.
TdxGPAlphaBlendAttributes* dxGpGetAlphaBlendAttributes(Byte AAlpha) {
  if (!FAlphaBlendAttributes) FAlphaBlendAttributes = New<TdxGPAlphaBlendAttributes>();
  FAlphaBlendAttributes->SetAlpha(AAlpha);
  return FAlphaBlendAttributes;
}

void dxgp::FreeAlphaBlendAttributes() { FreeAndNil(FAlphaBlendAttributes); }

// ---------------------------------------------------------------------------
// Module start-up: the picture formats are registered only when GDI+ is
// usable, and only for the installed decoders.
namespace {
// One row per file extension; a format with two extensions has two rows with the same decoder and
// clipboard name.
struct TFormatRow {
  const TGUID* Decoder;
  const char16_t* Extension;
  const char16_t* Description;
  bool Png;
  TdxImageDataFormat Format;
  const wchar_t* ClipboardName;
};

const TFormatRow FormatRows[] = {
    {&TIFFDecoder, u"TIFF", u"TIFF graphics", false, dxImageTiff, L"TIFF"},
    {&TIFFDecoder, u"TIF", u"TIFF graphics", false, dxImageTiff, L"TIFF"},
    {&GIFDecoder, u"GIF", u"GIF graphics", false, dxImageGif, L"GIF"},
    {&JPEGDecoder, u"JPEG", u"JPEG graphics", false, dxImageJpeg, L"JPEG"},
    {&JPEGDecoder, u"JPG", u"JPEG graphics", false, dxImageJpeg, L"JPEG"},
    {&PNGDecoder, u"PNG", u"PNG graphics", true, dxImagePng, L"PNG"},
};

void RegisterGDIPlusClassesAssistants() {
  // Stands before the GDI+ test, so it runs even when GDI+ is unavailable and the rest is skipped.
  LookUpWindowFromDC();
  if (!CheckGdiPlus(false)) return;
  // The framework's own formats first: the latest registration of an
  // extension wins.
  InitGraphics();
  CheckImageCodecs();
  RegisterClasses({TdxPNGImage::StaticClass(), TdxSmartImage::StaticClass()});
  cxGdipAlphaBlend = &GdipAlphaBlend;
  // Bitmaps use the system's predefined clipboard format and therefore have no row in the table.
  ImageClipboardFormats[dxImageBitmap] = CF_BITMAP;
  for (const TFormatRow& Row : FormatRows) {
    if (!IsCodecIDValid(*Row.Decoder)) continue;
    const TGraphicClass Class = Row.Png ? TGraphicClass(ClassOf<TdxPNGImage>()) : ClassOf<TdxSmartImage>();
    TPicture::RegisterFileFormat(Row.Extension, Row.Description, Class);
    // Windows returns the same number for the same name, so the second TIFF or JPEG row stores the
    // value its first row already stored.
    const Word Format = Word(RegisterClipboardFormatW(Row.ClipboardName));
    TPicture::RegisterClipboardFormat(Format, Class);
    ImageClipboardFormats[Row.Format] = Format;
  }
}

// The blend function pointer is cleared first, so it is no longer offered while the shared
// attributes and the paint canvas are released.
void UnregisterGDIPlusClassesAssistants() {
  cxGdipAlphaBlend = nullptr;
  FreeAlphaBlendAttributes();
  FreePaintCanvas();
  TPicture::UnregisterGraphicClass(ClassOf<TdxSmartImage>());
  UnRegisterClass(TdxSmartImage::StaticClass());
  UnRegisterClass(TdxPNGImage::StaticClass());
  ImageClipboardFormats = {};
}

// Start-up registers nothing itself: it hands both routines to the units loader, and removal is
// identified by the finalizing routine alone.
void dxGDIPlusClassesInitialization() { dxUnitsLoader()->AddUnit(&RegisterGDIPlusClassesAssistants, &UnregisterGDIPlusClassesAssistants); }
void dxGDIPlusClassesFinalization() { dxUnitsLoader()->RemoveUnit(&UnregisterGDIPlusClassesAssistants); }
}  // namespace

const TdxModule dxGDIPlusClassesModule = {u"dxGDIPlusClasses", &dxGDIPlusClassesInitialization, &dxGDIPlusClassesFinalization};
