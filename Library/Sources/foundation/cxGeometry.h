// Rectangle, point and size arithmetic, and the persistent geometry objects
// TcxRect, TcxSize and TcxMargin.
//
// A rectangle covers the pixels Left <= x < Right, Top <= y < Bottom and is
// empty when Right <= Left or Bottom <= Top. Margins travel in a TRect whose
// fields are the widths of the four sides. Centring halves with floor (also
// for negative sums); conversions from floating point truncate toward zero or
// round half to even, as asked.
#pragma once

#include "dxCoreClasses.h"

struct TdxPointF {
  Single X = 0, Y = 0;
};

struct TdxRectF {
  Single Left = 0, Top = 0, Right = 0, Bottom = 0;
  TdxPointF TopLeft() const { return TdxPointF{Left, Top}; }
  TdxPointF BottomRight() const { return TdxPointF{Right, Bottom}; }
  void SetTopLeft(const TdxPointF& P) { Left = P.X; Top = P.Y; }
  void SetBottomRight(const TdxPointF& P) { Right = P.X; Bottom = P.Y; }
  // Equal within max(min(|a|, |b|) x 1E-4, 1E-4) on each side.
  friend bool operator==(const TdxRectF& A, const TdxRectF& B);
};

inline constexpr TRect cxNullRect = {0, 0, 0, 0};
inline constexpr TRect cxInvalidRect = {-1, -1, -1, -1};
inline constexpr TRect cxSimpleRect = {1, 1, 1, 1};
inline constexpr TSize cxNullSize = {0, 0};
inline constexpr TPoint cxNullPoint = {0, 0};
inline constexpr TPoint cxInvalidPoint = {-1, -1};
inline constexpr TPoint cxSimplePoint = {1, 1};
inline constexpr Integer cxMaxRectSize = 32000;

// Where a point hits a rectangle.
enum TcxPtInRectType { ptrtNone, ptrtArea, ptrtLeft, ptrtTop, ptrtRight, ptrtBottom };

// ---------------------------------------------------------------------------
// Rectangles
TRect cxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
TRect cxRect(const TPoint& ATopLeft, const TPoint& ABottomRight);
TRect cxRect(const TSize& ASize);
TRect cxRect(const TdxRectF& AValue, bool ATruncate);
TRect cxRectBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
TRect cxRectBounds(const TPoint& AOrigin, Integer AWidth, Integer AHeight);
TdxRectF cxRectFBounds(Single ALeft, Single ATop, Single AWidth, Single AHeight);
TdxRectF dxRectF(Single ALeft, Single ATop, Single ARight, Single ABottom);
TdxRectF dxRectF(const TRect& R);
TdxPointF dxPointF(Single X, Single Y);
TdxPointF dxPointF(const TPoint& P);

Integer cxRectWidth(const TRect& R);
Single cxRectWidth(const TdxRectF& R);
Integer cxRectHeight(const TRect& R);
Single cxRectHeight(const TdxRectF& R);
TSize cxRectSize(const TRect& R);
TSize cxSize(Integer cx, Integer cy);
TSize cxSize(const TRect& R);

bool cxRectIsEmpty(const TRect& R);
bool cxRectIsEqual(const TRect& R1, const TRect& R2);
bool cxRectPtIn(const TRect& R, const TPoint& P);
bool cxRectPtIn(const TRect& R, Integer X, Integer Y);
// The two rectangles share at least one pixel.
bool cxRectIntersect(const TRect& R1, const TRect& R2);
// R is the common part; cxNullRect and False when there is none.
bool cxRectIntersect(TRect& R, const TRect& R1, const TRect& R2);
// R1 grown by a non-empty R2; R1 itself is never tested for emptiness.
TRect cxRectUnion(const TRect& R1, const TRect& R2);
TdxRectF cxRectUnion(const TdxRectF& R1, const TdxRectF& R2);

// Negative values deflate.
TRect cxRectInflate(const TRect& R, Integer D);
TRect cxRectInflate(const TRect& R, Integer DX, Integer DY);
TRect cxRectInflate(const TRect& R, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
TRect cxRectInflate(const TRect& R, const TRect& AMargins);
// R shrunk by the margins.
TRect cxRectContent(const TRect& R, const TRect& AMargins);
TdxRectF cxRectContent(const TdxRectF& R, const TdxRectF& AMargins);
// Each side plus its own offset.
TRect cxRectTransform(const TRect& R, Integer ALeftOffset, Integer ATopOffset, Integer ARightOffset,
                      Integer ABottomOffset);
TRect cxRectTransform(const TRect& R, const TRect& AOffsets);

TRect cxRectOffset(const TRect& R, Integer DX, Integer DY, bool APositive = true);
TRect cxRectOffset(const TRect& R, const TPoint& P, bool APositive = true);
TRect cxRectOffsetHorz(const TRect& R, Integer DX);
TRect cxRectOffsetVert(const TRect& R, Integer DY);
TRect cxRectSetOrigin(const TRect& R, const TPoint& P);
TRect cxRectSetNullOrigin(const TRect& R);
// Moves the rectangle to the given edge; the width or height is kept unless given.
TRect cxRectSetLeft(const TRect& R, Integer X);
TRect cxRectSetLeft(const TRect& R, Integer X, Integer W);
TRect cxRectSetTop(const TRect& R, Integer Y);
TRect cxRectSetTop(const TRect& R, Integer Y, Integer H);
TRect cxRectSetRight(const TRect& R, Integer X);
TRect cxRectSetRight(const TRect& R, Integer X, Integer W);
TRect cxRectSetBottom(const TRect& R, Integer Y);
TRect cxRectSetBottom(const TRect& R, Integer Y, Integer H);
TRect cxRectSetWidth(const TRect& R, Integer W);
TRect cxRectSetHeight(const TRect& R, Integer H);
TRect cxRectSetSize(const TRect& R, Integer W, Integer H);
TRect cxRectSetXPos(const TRect& R, Integer X1, Integer X2);
TRect cxRectSetYPos(const TRect& R, Integer Y1, Integer Y2);
// The axes swapped.
TRect cxRectRotate(const TRect& R);

TPoint cxRectCenter(const TRect& R);
// A W x H rectangle centred in R (floor).
TRect cxRectCenter(const TRect& R, Integer W, Integer H);
TRect cxRectCenter(const TRect& R, const TSize& ASize);
TRect cxRectCenterHorizontally(const TRect& R, Integer W);
TRect cxRectCenterVertically(const TRect& R, Integer H);
// The largest W : H rectangle at R's top-left inside R (the other side
// truncated); R itself when R or the size is empty.
TRect cxRectProportionalStretch(const TRect& R, Integer W, Integer H);
TRect cxRectProportionalStretch(const TRect& R, const TSize& ASize);

Integer cxMarginsWidth(const TRect& AMargins);
Integer cxMarginsHeight(const TRect& AMargins);

// ---------------------------------------------------------------------------
// Points and sizes
TPoint cxPoint(Integer X, Integer Y);
TPoint cxPoint(const TSize& ASize);
TPoint cxPoint(const TdxPointF& AValue, bool ATruncate);
TPoint cxPointOffset(const TPoint& P, Integer DX, Integer DY, bool APositive = true);
TPoint cxPointOffset(const TPoint& P, const TPoint& AOffset, bool APositive = true);
TPoint cxPointInvert(const TPoint& P);
bool cxPointIsEqual(const TPoint& P1, const TPoint& P2);
bool cxPointIsInvalid(const TPoint& P);
// Each coordinate through MulDiv (-1 for a zero denominator or an overflow).
TPoint cxPointScale(const TPoint& P, Integer ANumerator, Integer ADenominator);
bool cxSizeIsEqual(const TSize& S1, const TSize& S2);
TSize cxSizeMax(const TSize& S1, const TSize& S2);

// ---------------------------------------------------------------------------
// Persistent geometry objects. Changes fire OnChange once; LoadFromStream and
// SaveToStream use raw little-endian 32-bit integers.
class TcxGeometryObject : public TcxOwnedPersistent {
  NV_CLASS(TcxGeometryObject, TcxOwnedPersistent)
 public:
  virtual void LoadFromStream(TStream* /*AStream*/) {}
  virtual void SaveToStream(TStream* /*AStream*/) {}
  TNotifyEvent OnChange;

 protected:
  virtual void DoChange();
};

class TcxRect : public TcxGeometryObject {
  NV_CLASS(TcxRect, TcxGeometryObject)
 public:
  // Index 0 Left, 1 Top, 2 Right, 3 Bottom.
  Integer GetValue(Integer AIndex) const;
  void SetValue(Integer AIndex, Integer AValue);
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value);
  Integer Left() const { return FRect.Left; }
  Integer Top() const { return FRect.Top; }
  Integer Right() const { return FRect.Right; }
  Integer Bottom() const { return FRect.Bottom; }
  void SetLeft(Integer V) { SetValue(0, V); }
  void SetTop(Integer V) { SetValue(1, V); }
  void SetRight(Integer V) { SetValue(2, V); }
  void SetBottom(Integer V) { SetValue(3, V); }
  Integer Width() const { return cxRectWidth(FRect); }
  Integer Height() const { return cxRectHeight(FRect); }
  void SetWidth(Integer V);   // Right = Left + V
  void SetHeight(Integer V);  // Bottom = Top + V
  // Corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  TPoint GetVertex(Integer AIndex) const;
  void SetVertex(Integer AIndex, const TPoint& Value);
  TPoint TopLeft() const { return GetVertex(0); }
  TPoint TopRight() const { return GetVertex(1); }
  TPoint BottomLeft() const { return GetVertex(2); }
  TPoint BottomRight() const { return GetVertex(3); }
  void SetTopLeft(const TPoint& P) { SetVertex(0, P); }
  void SetTopRight(const TPoint& P) { SetVertex(1, P); }
  void SetBottomLeft(const TPoint& P) { SetVertex(2, P); }
  void SetBottomRight(const TPoint& P) { SetVertex(3, P); }
  bool IsEmpty() const { return cxRectIsEmpty(FRect); }
  bool IsEqual(const TRect& ARect) const { return FRect == ARect; }
  bool IsEqual(const TcxRect* ARect) const { return FRect == ARect->FRect; }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;
  // Called before every change; descendants may adjust R.
  virtual void ValidateRect(TRect& /*R*/) {}

 private:
  TRect FRect = cxNullRect;
};

class TcxSize : public TcxGeometryObject {
  NV_CLASS(TcxSize, TcxGeometryObject)
 public:
  void Create(TPersistent* AOwner) override;
  // Sets both the default and the current size.
  void Create(TPersistent* AOwner, Integer ADefaultWidth, Integer ADefaultHeight);

  // Index 0 Height, 1 Width.
  virtual Integer GetValue(Integer AIndex) const;
  void SetValue(Integer AIndex, Integer AValue);
  // True when that component differs from its default.
  virtual bool IsSizeStored(Integer AIndex) const;
  // Each component clamped to at least 0.
  virtual void SetSize(const TSize& Value);
  TSize Size() const { return TSize{GetValue(1), GetValue(0)}; }
  Integer Height() const { return GetValue(0); }
  Integer Width() const { return GetValue(1); }
  void SetHeight(Integer V) { SetValue(0, V); }
  void SetWidth(Integer V) { SetValue(1, V); }
  bool IsEmpty() const { return Size() == cxNullSize; }
  bool IsEqual(const TSize& ASize) const { return Size() == ASize; }
  bool IsEqual(const TcxSize* ASize) const { return Size() == ASize->Size(); }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  bool IsHeightStored() const { return IsSizeStored(0); }
  bool IsWidthStored() const { return IsSizeStored(1); }
  TSize FDefaultSize = cxNullSize;
  TSize FSize = cxNullSize;
};

class TcxMargin : public TcxGeometryObject {
  NV_CLASS(TcxMargin, TcxGeometryObject)
 public:
  void Create(TPersistent* AOwner) override;
  // All four sides start at ADefaultValue.
  void Create(TPersistent* AOwner, Integer ADefaultValue);

  // Index 0 All (the common value, or -1 when the sides differ), 1 Left,
  // 2 Top, 3 Right, 4 Bottom.
  Integer GetValue(Integer AIndex) const;
  void SetValue(Integer AIndex, Integer AValue);
  const TRect& Margin() const { return FMargin; }
  void SetMargin(const TRect& Value);
  bool IsMarginStored(Integer AIndex) const;
  Integer All() const { return GetValue(0); }
  Integer Left() const { return FMargin.Left; }
  Integer Top() const { return FMargin.Top; }
  Integer Right() const { return FMargin.Right; }
  Integer Bottom() const { return FMargin.Bottom; }
  void SetAll(Integer V) { SetValue(0, V); }
  void SetLeft(Integer V) { SetValue(1, V); }
  void SetTop(Integer V) { SetValue(2, V); }
  void SetRight(Integer V) { SetValue(3, V); }
  void SetBottom(Integer V) { SetValue(4, V); }
  bool IsEqual(const TcxMargin* AMargin) const { return FMargin == AMargin->FMargin; }
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;

  static void Published(TPropertyTable& P);

 protected:
  void DoAssign(TPersistent* Source) override;

 private:
  bool IsAllStored() const { return IsMarginStored(0); }
  bool IsSideStored() const { return IsMarginStored(1); }
  Integer FDefaultValue = 0;
  TRect FMargin = cxNullRect;
};

extern const TdxModule cxGeometryModule;
