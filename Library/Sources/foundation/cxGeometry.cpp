/*
 * Pure helpers here compute integer and floating-point rectangles, points and sizes: each takes
 * its input by value or const reference and returns a fresh result, so calls can be nested freely.
 * On top of them sit persistent objects holding a rectangle, a size or a set of margins. Their
 * setters store a value only when it differs from the current one, then fire the change
 * notification, and stream loading and assignment go through the same setters. Rectangles are
 * half-open, with Right and Bottom lying just outside, and the helpers do not reorder inverted
 * edges. The module record at the end registers the rectangle class at start-up and unregisters it
 * at shutdown.
 */
#include "cxGeometry.h"

#include <algorithm>
#include <cmath>

#include "ByteOrder.h"

namespace {
// floor(V / 2), also for negative V.
Integer Half(Int64 V) { return Integer((V - (V & 1)) >> 1); }

// The tolerance is one ten-thousandth of the smaller magnitude, but at least 0.0001, so values
// near zero can still match. For example 1000 and 1000.05 are the same (tolerance 0.1), while 1
// and 1.05 are not (tolerance 0.0001).
bool SameSingle(Single A, Single B) {
  Single Tolerance = std::max(std::min(std::fabs(A), std::fabs(B)) * 1E-4f, 1E-4f);
  return std::fabs(A - B) <= Tolerance;
}

// Truncation drops the fraction towards zero, so a rectangle with negative edges does not move the
// same way as one with positive edges: -1.5 becomes -1 and 1.5 becomes 1.
Integer ToInteger(Single V, bool ATruncate) { return Integer(ATruncate ? Trunc(V) : Round(V)); }
}  // namespace

bool operator==(const TdxRectF& A, const TdxRectF& B) {
  return SameSingle(A.Left, B.Left) && SameSingle(A.Top, B.Top) && SameSingle(A.Right, B.Right) &&
         SameSingle(A.Bottom, B.Bottom);
}

// ---------------------------------------------------------------------------
// Rectangles
TRect cxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}
TRect cxRect(const TPoint& ATopLeft, const TPoint& ABottomRight) {
  return TRect{ATopLeft.X, ATopLeft.Y, ABottomRight.X, ABottomRight.Y};
}
TRect cxRect(const TSize& ASize) { return TRect{0, 0, ASize.cx, ASize.cy}; }
TRect cxRect(const TdxRectF& AValue, bool ATruncate) {
  return TRect{ToInteger(AValue.Left, ATruncate), ToInteger(AValue.Top, ATruncate), ToInteger(AValue.Right, ATruncate),
               ToInteger(AValue.Bottom, ATruncate)};
}
// Right and Bottom are derived by adding the extents, so a negative width or height yields an
// inverted rectangle, which cxRectIsEmpty reports as empty.
TRect cxRectBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  return TRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}
TRect cxRectBounds(const TPoint& AOrigin, Integer AWidth, Integer AHeight) {
  return cxRectBounds(AOrigin.X, AOrigin.Y, AWidth, AHeight);
}
TdxRectF cxRectFBounds(Single ALeft, Single ATop, Single AWidth, Single AHeight) {
  return TdxRectF{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}
TdxRectF dxRectF(Single ALeft, Single ATop, Single ARight, Single ABottom) {
  return TdxRectF{ALeft, ATop, ARight, ABottom};
}
// A Single holds whole numbers exactly only up to 2^24; larger coordinates are rounded, e.g.
// 16777217 becomes 16777216. Stay with the integer overloads where such values matter.
TdxRectF dxRectF(const TRect& R) { return TdxRectF{Single(R.Left), Single(R.Top), Single(R.Right), Single(R.Bottom)}; }
TdxPointF dxPointF(Single X, Single Y) { return TdxPointF{X, Y}; }
TdxPointF dxPointF(const TPoint& P) { return TdxPointF{Single(P.X), Single(P.Y)}; }

// No absolute value is taken: an inverted rectangle has a negative width, and cxRectHeight behaves
// alike.
Integer cxRectWidth(const TRect& R) { return R.Right - R.Left; }
Single cxRectWidth(const TdxRectF& R) { return R.Right - R.Left; }
Integer cxRectHeight(const TRect& R) { return R.Bottom - R.Top; }
Single cxRectHeight(const TdxRectF& R) { return R.Bottom - R.Top; }
TSize cxRectSize(const TRect& R) { return TSize{cxRectWidth(R), cxRectHeight(R)}; }
TSize cxSize(Integer cx, Integer cy) { return TSize{cx, cy}; }
TSize cxSize(const TRect& R) { return cxRectSize(R); }

// Inverted rectangles count as empty too, not just those of zero width or height.
bool cxRectIsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
bool cxRectIsEqual(const TRect& R1, const TRect& R2) { return R1 == R2; }
// Left and Top are inside, Right and Bottom are not: with edges 0 and 10, X = 0 and X = 9 hit but
// X = 10 misses. Adjacent rectangles therefore never both claim a point on their shared edge.
bool cxRectPtIn(const TRect& R, Integer X, Integer Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}
bool cxRectPtIn(const TRect& R, const TPoint& P) { return cxRectPtIn(R, P.X, P.Y); }

bool cxRectIntersect(const TRect& R1, const TRect& R2) {
  return std::max(R1.Left, R2.Left) < std::min(R1.Right, R2.Right) &&
         std::max(R1.Top, R2.Top) < std::min(R1.Bottom, R2.Bottom);
}

// The new rectangle is complete before it is assigned, so R may be the same variable as R1 or R2.
bool cxRectIntersect(TRect& R, const TRect& R1, const TRect& R2) {
  R = TRect{std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
            std::min(R1.Bottom, R2.Bottom)};
  // Without an overlap the raw maxima and minima form an inverted rectangle; callers get
  // cxNullRect instead of those leftovers.
  if (cxRectIsEmpty(R)) {
    R = cxNullRect;
    return false;
  }
  return true;
}

// The integer union computes on integers, so coordinates beyond 2^24 stay exact.
TRect cxRectUnion(const TRect& R1, const TRect& R2) {
  // Only R2 is tested, so the argument order matters: an empty R1 still contributes its edges. R1
  // = (0,0,0,0) with R2 = (5,5,10,10) gives (0,0,10,10), whereas swapping them gives (5,5,10,10).
  if (cxRectIsEmpty(R2)) return R1;
  return TRect{std::min(R1.Left, R2.Left), std::min(R1.Top, R2.Top), std::max(R1.Right, R2.Right),
               std::max(R1.Bottom, R2.Bottom)};
}

TdxRectF cxRectUnion(const TdxRectF& R1, const TdxRectF& R2) {
  if (cxRectWidth(R2) <= 0 || cxRectHeight(R2) <= 0) return R1;
  return TdxRectF{std::min(R1.Left, R2.Left), std::min(R1.Top, R2.Top), std::max(R1.Right, R2.Right),
                  std::max(R1.Bottom, R2.Bottom)};
}

// Positive amounts push every edge outwards and negative ones pull it inwards. cxRectContent with
// the same margins is the inverse.
TRect cxRectInflate(const TRect& R, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  return TRect{R.Left - ALeft, R.Top - ATop, R.Right + ARight, R.Bottom + ABottom};
}
TRect cxRectInflate(const TRect& R, Integer D) { return cxRectInflate(R, D, D, D, D); }
TRect cxRectInflate(const TRect& R, Integer DX, Integer DY) { return cxRectInflate(R, DX, DY, DX, DY); }
TRect cxRectInflate(const TRect& R, const TRect& AMargins) {
  return cxRectInflate(R, AMargins.Left, AMargins.Top, AMargins.Right, AMargins.Bottom);
}

// Integer arithmetic, exact for every coordinate.
TRect cxRectContent(const TRect& R, const TRect& AMargins) {
  // Margins larger than the rectangle are not clamped: a width of 10 from 0 with margins of 6 on
  // both sides gives Left 6 and Right 4, an inverted result to check with cxRectIsEmpty.
  return TRect{R.Left + AMargins.Left, R.Top + AMargins.Top, R.Right - AMargins.Right, R.Bottom - AMargins.Bottom};
}
TdxRectF cxRectContent(const TdxRectF& R, const TdxRectF& AMargins) {
  return TdxRectF{R.Left + AMargins.Left, R.Top + AMargins.Top, R.Right - AMargins.Right, R.Bottom - AMargins.Bottom};
}

// The offsets are added to all four edges with the same sign, unlike cxRectInflate: a positive
// left offset here moves the left edge right and so narrows the rectangle.
TRect cxRectTransform(const TRect& R, Integer ALeftOffset, Integer ATopOffset, Integer ARightOffset,
                      Integer ABottomOffset) {
  return TRect{R.Left + ALeftOffset, R.Top + ATopOffset, R.Right + ARightOffset, R.Bottom + ABottomOffset};
}
TRect cxRectTransform(const TRect& R, const TRect& AOffsets) {
  return cxRectTransform(R, AOffsets.Left, AOffsets.Top, AOffsets.Right, AOffsets.Bottom);
}

// With APositive false the shift is subtracted, so the same DX and DY undo an earlier move. The
// size stays the same either way.
TRect cxRectOffset(const TRect& R, Integer DX, Integer DY, bool APositive) {
  if (!APositive) {
    DX = -DX;
    DY = -DY;
  }
  return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}
TRect cxRectOffset(const TRect& R, const TPoint& P, bool APositive) { return cxRectOffset(R, P.X, P.Y, APositive); }
TRect cxRectOffsetHorz(const TRect& R, Integer DX) { return cxRectOffset(R, DX, 0); }
TRect cxRectOffsetVert(const TRect& R, Integer DY) { return cxRectOffset(R, 0, DY); }
TRect cxRectSetOrigin(const TRect& R, const TPoint& P) { return cxRectOffset(R, P.X - R.Left, P.Y - R.Top); }
TRect cxRectSetNullOrigin(const TRect& R) { return cxRectSetOrigin(R, cxNullPoint); }

TRect cxRectSetLeft(const TRect& R, Integer X, Integer W) { return TRect{X, R.Top, X + W, R.Bottom}; }
// Without a width the setters of a single edge move the whole rectangle, keeping its size; the
// opposite edge follows. To move one edge alone, use cxRectSetXPos or cxRectSetYPos.
TRect cxRectSetLeft(const TRect& R, Integer X) { return cxRectSetLeft(R, X, cxRectWidth(R)); }
TRect cxRectSetTop(const TRect& R, Integer Y, Integer H) { return TRect{R.Left, Y, R.Right, Y + H}; }
TRect cxRectSetTop(const TRect& R, Integer Y) { return cxRectSetTop(R, Y, cxRectHeight(R)); }
// Here X is the fixed edge and the width extends to the left of it, so Left is the derived value.
TRect cxRectSetRight(const TRect& R, Integer X, Integer W) { return TRect{X - W, R.Top, X, R.Bottom}; }
TRect cxRectSetRight(const TRect& R, Integer X) { return cxRectSetRight(R, X, cxRectWidth(R)); }
TRect cxRectSetBottom(const TRect& R, Integer Y, Integer H) { return TRect{R.Left, Y - H, R.Right, Y}; }
TRect cxRectSetBottom(const TRect& R, Integer Y) { return cxRectSetBottom(R, Y, cxRectHeight(R)); }
TRect cxRectSetWidth(const TRect& R, Integer W) { return TRect{R.Left, R.Top, R.Left + W, R.Bottom}; }
TRect cxRectSetHeight(const TRect& R, Integer H) { return TRect{R.Left, R.Top, R.Right, R.Top + H}; }
TRect cxRectSetSize(const TRect& R, Integer W, Integer H) { return TRect{R.Left, R.Top, R.Left + W, R.Top + H}; }
TRect cxRectSetXPos(const TRect& R, Integer X1, Integer X2) { return TRect{X1, R.Top, X2, R.Bottom}; }
TRect cxRectSetYPos(const TRect& R, Integer Y1, Integer Y2) { return TRect{R.Left, Y1, R.Right, Y2}; }
// The axes are swapped, which mirrors about the diagonal rather than turning: (1,2,3,4) becomes
// (2,1,4,3). Applying it twice restores R.
TRect cxRectRotate(const TRect& R) { return TRect{R.Top, R.Left, R.Bottom, R.Right}; }

// The sums are formed in 64 bits because two large 32-bit coordinates could overflow. Half rounds
// down for negative sums as well, so edges -3 and 0 have their centre at -2 and the rounding
// direction does not change at the origin.
TPoint cxRectCenter(const TRect& R) {
  return TPoint{Half(Int64(R.Left) + R.Right), Half(Int64(R.Top) + R.Bottom)};
}
// The origin is rounded and the far edges are then derived from it, so W and H are kept exactly.
// Centring 5 in 0..10 gives 2..7; a W of 13 sticks out on both sides, as -2..11.
TRect cxRectCenter(const TRect& R, Integer W, Integer H) {
  Integer L = Half(Int64(R.Left) + R.Right - W), T = Half(Int64(R.Top) + R.Bottom - H);
  return TRect{L, T, L + W, T + H};
}
TRect cxRectCenter(const TRect& R, const TSize& ASize) { return cxRectCenter(R, ASize.cx, ASize.cy); }
TRect cxRectCenterHorizontally(const TRect& R, Integer W) {
  Integer L = Half(Int64(R.Left) + R.Right - W);
  return TRect{L, R.Top, L + W, R.Bottom};
}
TRect cxRectCenterVertically(const TRect& R, Integer H) {
  Integer T = Half(Int64(R.Top) + R.Bottom - H);
  return TRect{R.Left, T, R.Right, T + H};
}

// Gives the largest rectangle with the proportions W:H that fits R, anchored at its top left
// corner rather than centred.
TRect cxRectProportionalStretch(const TRect& R, Integer W, Integer H) {
  TRect Result = R;
  Integer RW = cxRectWidth(R), RH = cxRectHeight(R);
  // Guards the divisions below; with any extent zero or negative R is returned unchanged.
  if (RW <= 0 || RH <= 0 || W <= 0 || H <= 0) return Result;
  double K = double(W) / H;
  // When R is relatively wider than W:H, the height is the limit and the width is cut, otherwise
  // the reverse. For 50 x 50 in 200 x 100, K is 1 and 2 >= 1, so the result is 100 x 100. Trunc
  // keeps the derived side from being rounded up past R.
  if (double(RW) / RH >= K)
    Result.Right = Result.Left + Integer(Trunc(RH * K));
  else
    Result.Bottom = Result.Top + Integer(Trunc(RW / K));
  return Result;
}
TRect cxRectProportionalStretch(const TRect& R, const TSize& ASize) {
  return cxRectProportionalStretch(R, ASize.cx, ASize.cy);
}

// A margins rectangle holds four distances, not coordinates, so its sides are added; cxRectWidth
// would give their difference.
Integer cxMarginsWidth(const TRect& AMargins) { return AMargins.Left + AMargins.Right; }
Integer cxMarginsHeight(const TRect& AMargins) { return AMargins.Top + AMargins.Bottom; }

// ---------------------------------------------------------------------------
// Points and sizes
TPoint cxPoint(Integer X, Integer Y) { return TPoint{X, Y}; }
TPoint cxPoint(const TSize& ASize) { return TPoint{ASize.cx, ASize.cy}; }
TPoint cxPoint(const TdxPointF& AValue, bool ATruncate) {
  return TPoint{ToInteger(AValue.X, ATruncate), ToInteger(AValue.Y, ATruncate)};
}
TPoint cxPointOffset(const TPoint& P, Integer DX, Integer DY, bool APositive) {
  return APositive ? TPoint{P.X + DX, P.Y + DY} : TPoint{P.X - DX, P.Y - DY};
}
TPoint cxPointOffset(const TPoint& P, const TPoint& AOffset, bool APositive) {
  return cxPointOffset(P, AOffset.X, AOffset.Y, APositive);
}
TPoint cxPointInvert(const TPoint& P) { return TPoint{-P.X, -P.Y}; }
bool cxPointIsEqual(const TPoint& P1, const TPoint& P2) { return P1 == P2; }
bool cxPointIsInvalid(const TPoint& P) { return P == cxInvalidPoint; }
// MulDiv multiplies in 64 bits and rounds to the nearest integer, so 5 scaled by 3/2 gives 8. It
// returns -1 for a zero denominator, which would then appear as a coordinate.
TPoint cxPointScale(const TPoint& P, Integer ANumerator, Integer ADenominator) {
  return TPoint{MulDiv(P.X, ANumerator, ADenominator), MulDiv(P.Y, ANumerator, ADenominator)};
}
bool cxSizeIsEqual(const TSize& S1, const TSize& S2) { return S1 == S2; }
TSize cxSizeMax(const TSize& S1, const TSize& S2) { return TSize{std::max(S1.cx, S2.cx), std::max(S1.cy, S2.cy)}; }

// ---------------------------------------------------------------------------
// Persistent geometry objects
namespace {
// Reads N little-endian 32-bit integers; the stream read error when short.
template <size_t N>
void ReadIntegers(TStream* AStream, Integer (&AValues)[N]) {
  // All bytes are fetched before the first value is assigned. When ReadBuffer raises, AValues is
  // untouched and the calling loader never reaches its setter, so the object keeps its old state.
  Byte Bytes[N * 4];
  AStream->ReadBuffer(Bytes, Integer(sizeof Bytes));
  for (size_t I = 0; I < N; ++I)
    AValues[I] = Integer(GetLE32(Bytes + 4 * I));
}

// The order Left, Top, Right, Bottom is the stream format shared by TcxRect and TcxMargin and must
// stay in step with ReadRect.
void WriteRect(TStream* AStream, const TRect& R) {
  WriteIntegerToStream(AStream, R.Left);
  WriteIntegerToStream(AStream, R.Top);
  WriteIntegerToStream(AStream, R.Right);
  WriteIntegerToStream(AStream, R.Bottom);
}

TRect ReadRect(TStream* AStream) {
  Integer V[4];
  ReadIntegers(AStream, V);
  return TRect{V[0], V[1], V[2], V[3]};
}
}  // namespace

// The setters call this after storing the new value, so a handler that reads the object already
// sees the new state.
void TcxGeometryObject::DoChange() { dxCallNotify(OnChange, this); }

Integer TcxRect::GetValue(Integer AIndex) const {
  switch (AIndex) {
    case 0: return FRect.Left;
    case 1: return FRect.Top;
    case 2: return FRect.Right;
    case 3: return FRect.Bottom;
    default: return 0;
  }
}

// Edits a copy and hands it to SetRect, so that a single edge passes through the same validation
// and change test as a whole rectangle. An unknown index leaves without notifying.
void TcxRect::SetValue(Integer AIndex, Integer AValue) {
  TRect R = FRect;
  switch (AIndex) {
    case 0: R.Left = AValue; break;
    case 1: R.Top = AValue; break;
    case 2: R.Right = AValue; break;
    case 3: R.Bottom = AValue; break;
    default: return;
  }
  SetRect(R);
}

void TcxRect::SetRect(const TRect& Value) {
  TRect R = Value;
  // Validation may alter the copy, so it has to precede the comparison: a value that is corrected
  // back to the current rectangle then causes no notification.
  ValidateRect(R);
  if (R == FRect) return;
  FRect = R;
  DoChange();
}

// Left stays fixed and Right moves; SetHeight likewise keeps Top.
void TcxRect::SetWidth(Integer V) { SetRect(cxRectSetWidth(FRect, V)); }

void TcxRect::SetHeight(Integer V) { SetRect(cxRectSetHeight(FRect, V)); }

// The corners are numbered row by row, not around the outline: top left, top right, bottom left,
// bottom right.
TPoint TcxRect::GetVertex(Integer AIndex) const {
  switch (AIndex) {
    case 0: return TPoint{FRect.Left, FRect.Top};
    case 1: return TPoint{FRect.Right, FRect.Top};
    case 2: return TPoint{FRect.Left, FRect.Bottom};
    case 3: return TPoint{FRect.Right, FRect.Bottom};
    default: return cxNullPoint;
  }
}

// Two edges change in one SetRect call, so there is at most one notification and ValidateRect
// never sees a half-moved corner.
void TcxRect::SetVertex(Integer AIndex, const TPoint& Value) {
  TRect R = FRect;
  switch (AIndex) {
    case 0: R.Left = Value.X; R.Top = Value.Y; break;
    case 1: R.Right = Value.X; R.Top = Value.Y; break;
    case 2: R.Left = Value.X; R.Bottom = Value.Y; break;
    case 3: R.Right = Value.X; R.Bottom = Value.Y; break;
    default: return;
  }
  SetRect(R);
}

void TcxRect::LoadFromStream(TStream* AStream) { SetRect(ReadRect(AStream)); }

void TcxRect::SaveToStream(TStream* AStream) { WriteRect(AStream, FRect); }

// The inherited part runs first. A source that is not a TcxRect contributes nothing here, and
// OnChange is not copied by this method.
void TcxRect::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (Source->Is<TcxRect>()) SetRect(static_cast<TcxRect*>(Source)->FRect);
}

void TcxRect::Published(TPropertyTable& P) {
  P.Property(u"Left", &TcxRect::Left, &TcxRect::SetLeft);
  P.Property(u"Top", &TcxRect::Top, &TcxRect::SetTop);
  P.Property(u"Right", &TcxRect::Right, &TcxRect::SetRight);
  P.Property(u"Bottom", &TcxRect::Bottom, &TcxRect::SetBottom);
  P.Property(u"OnChange", &TcxRect::OnChange, &TcxRect::OnChange);
}

void TcxSize::Create(TPersistent* AOwner) { Create(AOwner, 0, 0); }

// The fields are set directly, so construction sends no notification and the defaults are not
// clamped as SetSize would do. The default is kept for IsSizeStored.
void TcxSize::Create(TPersistent* AOwner, Integer ADefaultWidth, Integer ADefaultHeight) {
  inherited::Create(AOwner);
  FDefaultSize = TSize{ADefaultWidth, ADefaultHeight};
  FSize = FDefaultSize;
}

// Index 0 is the height and every other index the width, the reverse of the cx, cy order used in
// TSize and in the stream.
Integer TcxSize::GetValue(Integer AIndex) const { return AIndex == 0 ? FSize.cy : FSize.cx; }

void TcxSize::SetValue(Integer AIndex, Integer AValue) {
  TSize S = FSize;
  if (AIndex == 0)
    S.cy = AValue;
  else
    S.cx = AValue;
  SetSize(S);
}

// Each dimension is compared with its own default: with a default of 100 x 50 and a size of 100 x
// 60, only the height is reported as stored.
bool TcxSize::IsSizeStored(Integer AIndex) const {
  return AIndex == 0 ? FSize.cy != FDefaultSize.cy : FSize.cx != FDefaultSize.cx;
}

void TcxSize::SetSize(const TSize& Value) {
  // Negative extents become 0 before the comparison, so setting -5 on a dimension that is already
  // 0 is no change.
  TSize S{std::max(Value.cx, 0), std::max(Value.cy, 0)};
  if (S == FSize) return;
  FSize = S;
  DoChange();
}

void TcxSize::LoadFromStream(TStream* AStream) {
  Integer V[2];
  ReadIntegers(AStream, V);
  SetSize(TSize{V[0], V[1]});
}

void TcxSize::SaveToStream(TStream* AStream) {
  WriteIntegerToStream(AStream, FSize.cx);
  WriteIntegerToStream(AStream, FSize.cy);
}

// Only the size is taken over. This object keeps its own default, so IsSizeStored may answer
// differently for the copy than for the source.
void TcxSize::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (Source->Is<TcxSize>()) SetSize(static_cast<TcxSize*>(Source)->Size());
}

void TcxSize::Published(TPropertyTable& P) {
  P.Property(u"Height", &TcxSize::Height, &TcxSize::SetHeight).Stored(&TcxSize::IsHeightStored);
  P.Property(u"Width", &TcxSize::Width, &TcxSize::SetWidth).Stored(&TcxSize::IsWidthStored);
  P.Property(u"OnChange", &TcxSize::OnChange, &TcxSize::OnChange);
}

void TcxMargin::Create(TPersistent* AOwner) { Create(AOwner, 0); }

void TcxMargin::Create(TPersistent* AOwner, Integer ADefaultValue) {
  inherited::Create(AOwner);
  FDefaultValue = ADefaultValue;
  FMargin = TRect{ADefaultValue, ADefaultValue, ADefaultValue, ADefaultValue};
}

Integer TcxMargin::GetValue(Integer AIndex) const {
  switch (AIndex) {
    // Index 0 stands for all four sides at once and yields their common value, or -1 when they
    // differ. A uniform margin of -1 cannot be told apart from mixed sides.
    case 0: {
      const TRect& M = FMargin;
      return M.Left == M.Top && M.Left == M.Right && M.Left == M.Bottom ? M.Left : -1;
    }
    case 1: return FMargin.Left;
    case 2: return FMargin.Top;
    case 3: return FMargin.Right;
    case 4: return FMargin.Bottom;
    default: return 0;
  }
}

void TcxMargin::SetValue(Integer AIndex, Integer AValue) {
  // The range test comes first because GetValue answers 0 for unknown indexes. Writing -1 to index
  // 0 while the sides differ is ignored as no change, so the "mixed" marker does not overwrite
  // individual sides.
  if (AIndex < 0 || AIndex > 4 || AValue == GetValue(AIndex)) return;
  switch (AIndex) {
    case 0: FMargin = TRect{AValue, AValue, AValue, AValue}; break;
    case 1: FMargin.Left = AValue; break;
    case 2: FMargin.Top = AValue; break;
    case 3: FMargin.Right = AValue; break;
    case 4: FMargin.Bottom = AValue; break;
  }
  DoChange();
}

// Replaces all four sides with a single notification; negative values are accepted as they are.
void TcxMargin::SetMargin(const TRect& Value) {
  if (Value == FMargin) return;
  FMargin = Value;
  DoChange();
}

// Uniform sides need only the common value, and that only when it is not the default. Mixed sides
// such as (1,2,3,4) make GetValue(0) return -1, so the individual sides are stored; with a default
// of 0 the common value of -1 is reported as stored as well.
bool TcxMargin::IsMarginStored(Integer AIndex) const {
  if (AIndex == 0) return GetValue(0) != FDefaultValue;
  return GetValue(0) == -1;
}

void TcxMargin::LoadFromStream(TStream* AStream) { SetMargin(ReadRect(AStream)); }

void TcxMargin::SaveToStream(TStream* AStream) { WriteRect(AStream, FMargin); }

void TcxMargin::DoAssign(TPersistent* Source) {
  inherited::DoAssign(Source);
  if (Source->Is<TcxMargin>()) SetMargin(static_cast<TcxMargin*>(Source)->FMargin);
}

void TcxMargin::Published(TPropertyTable& P) {
  P.Property(u"All", &TcxMargin::All, &TcxMargin::SetAll).Stored(&TcxMargin::IsAllStored);
  P.Property(u"Left", &TcxMargin::Left, &TcxMargin::SetLeft).Stored(&TcxMargin::IsSideStored);
  P.Property(u"Top", &TcxMargin::Top, &TcxMargin::SetTop).Stored(&TcxMargin::IsSideStored);
  P.Property(u"Right", &TcxMargin::Right, &TcxMargin::SetRight).Stored(&TcxMargin::IsSideStored);
  P.Property(u"Bottom", &TcxMargin::Bottom, &TcxMargin::SetBottom).Stored(&TcxMargin::IsSideStored);
  P.Property(u"OnChange", &TcxMargin::OnChange, &TcxMargin::OnChange);
}

// ---------------------------------------------------------------------------
// Module start-up and shutdown
namespace {
// Of the persistent classes here only TcxRect is registered. The finalization must mirror this
// list, so extend both functions together.
void cxGeometryInitialization() { RegisterClass(TcxRect::StaticClass()); }
void cxGeometryFinalization() { UnRegisterClass(TcxRect::StaticClass()); }
}  // namespace

const TdxModule cxGeometryModule = {u"cxGeometry", &cxGeometryInitialization, &cxGeometryFinalization};
