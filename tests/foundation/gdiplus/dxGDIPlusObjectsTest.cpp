/*
 * Checks the GDI+ wrapper objects through their getters and, where painting matters, through
 * pixels read back from a small white surface. Change notifications are counted by lambdas bound
 * to OnChange, so the point where a counter is bound or reset decides what it covers. Native
 * handles are compared by pointer: the same handle means the object was changed in place, and an
 * unallocated one means the cached native object was dropped. Object colours carry alpha in the
 * top byte, while surface pixels are compared without it.
 */
#include "GdiPlusTestSupport.h"

#include <cmath>

namespace {
using namespace gptest;

// Reads through the indexed getter, so the result has the order the points report, which can
// differ from the order of the Add calls.
std::vector<Single> OffsetsOf(TdxGPBrushGradientPoints* P) {
  std::vector<Single> R;
  for (Integer I = 0; I < P->Count(); ++I) R.push_back(P->Offsets(I));
  return R;
}

std::vector<TdxAlphaColor> ColorsOf(TdxGPBrushGradientPoints* P) {
  std::vector<TdxAlphaColor> R;
  for (Integer I = 0; I < P->Count(); ++I) R.push_back(P->Colors(I));
  return R;
}

TEST(GdiPlusObjects, GradientPointsStaySortedAndInvert) {
  TOwned<TdxGPBrushGradientPoints> P(New<TdxGPBrushGradientPoints>());
  Integer Changes = 0;
  P->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  EXPECT_EQ(P->Add(0.25f, 0xFF00FF00), 0);
  EXPECT_EQ(P->Add(1, 0xFF0000FF), 1);
  EXPECT_EQ(P->Add(0, 0xFFFF0000), 2);  // stored last, sorted first
  EXPECT_EQ(P->Capacity(), 16);
  EXPECT_EQ(OffsetsOf(P.get()), (std::vector<Single>{0, 0.25f, 1}));
  EXPECT_EQ(ColorsOf(P.get()), (std::vector<TdxAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));
  // Each offset becomes 1 minus itself and the order reverses, so 0.25 turns into 0.75. Colours
  // travel with their stops: red moves from 0 to 1.
  P->InvertOrder();
  EXPECT_EQ(OffsetsOf(P.get()), (std::vector<Single>{0, 0.75f, 1}));
  EXPECT_EQ(ColorsOf(P.get()), (std::vector<TdxAlphaColor>{0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
  // Starts the count afresh, so the adds and the inversion above do not enter into the checks
  // below.
  Changes = 0;
  P->SetOffset(1, 0.75f);
  P->SetColor(1, 0xFF00FF00);
  EXPECT_EQ(Changes, 0);  // equal values change nothing
  // The index is the sorted one: this removes the stop at 0, although the stop with offset 0 was
  // added last before the inversion.
  P->Delete(0);
  EXPECT_EQ(OffsetsOf(P.get()), (std::vector<Single>{0.75f, 1}));
  EXPECT_EQ(Changes, 1);
  // Two stops remain, so -1 and 2 are the nearest indexes outside the valid range 0 to 1. FAIL
  // keeps a getter that does not throw from passing unnoticed.
  for (Integer Bad : {-1, 2}) {
    try {
      P->Colors(Bad);
      FAIL() << Bad;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), Format(u"List index out of bounds (%d)", {Bad}));
    }
  }
  TOwned<TdxGPBrushGradientPoints> Copy(New<TdxGPBrushGradientPoints>());
  Copy->Assign(P.get());
  EXPECT_EQ(OffsetsOf(Copy.get()), OffsetsOf(P.get()));
  P->Clear();
  EXPECT_EQ(P->Count(), 0);
}

TEST(GdiPlusObjects, GradientParamsArePaddedWithTransparentStops) {
  TOwned<TdxGPBrushGradientPoints> P(New<TdxGPBrushGradientPoints>());
  P->Add(0.5f, 0xFF123456);
  std::vector<TdxAlphaColor> Colors;
  std::vector<Single> Offsets;
  Integer Count = 0;
  P->CalculateParams(Colors, Offsets, Count);
  EXPECT_EQ(Count, 3);
  EXPECT_EQ(Colors, (std::vector<TdxAlphaColor>{0, 0xFF123456, 0}));
  EXPECT_EQ(Offsets, (std::vector<Single>{0, 0.5f, 1}));
  // With real stops at both ends no padding is added. Colours 1 and 2 differ from the padding's 0,
  // so a leftover transparent stop would show. The same vectors are passed again, so the call must
  // replace their old contents.
  P->Add(0, 1);
  P->Add(1, 2);
  P->CalculateParams(Colors, Offsets, Count);
  EXPECT_EQ(Offsets, (std::vector<Single>{0, 0.5f, 1}));
  EXPECT_EQ(Colors, (std::vector<TdxAlphaColor>{1, 0xFF123456, 2}));
}

TEST(GdiPlusObjects, BrushTargetRectGrowsAndKeepsItsHandle) {
  TOwned<TdxGPBrush> B(New<TdxGPBrush>());
  B->SetStyle(gpbsGradient);
  B->GradientPoints()->Add(0, 0xFFFF0000);
  B->SetTargetRect(TRect{0, 0, 10, 10});
  const TdxGpRectF& T = B->TargetRect();
  // The target grows by one on each side: 0 - 1 = -1 for the origin and 10 + 2 = 12 for the size.
  EXPECT_EQ(std::tuple(T.X, T.Y, T.Width, T.Height), std::tuple(-1.f, -1.f, 12.f, 12.f));
  GpBrush* H = B->Handle();
  B->SetTargetRect(TRect{0, 0, 10, 10});
  EXPECT_EQ(B->Handle(), H);
  B->SetTargetRect(TRect{0, 0, 20, 10});
  EXPECT_FALSE(B->HandleAllocated());  // a gradient is laid over its target

  TOwned<TdxGPBrush> Copy(New<TdxGPBrush>());
  B->SetTargetRect(TRect{0, 0, 10, 10});
  Copy->Assign(B.get());
  const TdxGpRectF& C = Copy->TargetRect();
  // The copy grows the source's already grown rectangle once more: -1 becomes -2 and 12 becomes
  // 14.
  EXPECT_EQ(std::tuple(C.X, C.Y, C.Width, C.Height), std::tuple(-2.f, -2.f, 14.f, 14.f));
  EXPECT_EQ(Copy->Style(), gpbsGradient);
  EXPECT_EQ(Copy->GradientPoints()->Count(), 1);
}

TEST(GdiPlusObjects, BrushEmptinessAndInPlaceColour) {
  TOwned<TdxGPBrush> B(New<TdxGPBrush>());
  EXPECT_TRUE(B->IsEmpty());  // solid of colour 0
  B->SetColor(0xFF00FF00);
  EXPECT_FALSE(B->IsEmpty());
  GpBrush* H = B->Handle();
  Integer Changes = 0;
  B->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  B->SetColor(0xFF0000FF);
  EXPECT_EQ(B->Handle(), H);  // changed in place
  EXPECT_EQ(Changes, 1);
  // The brush still holds an opaque colour here, so emptiness must come from the style: a gradient
  // without stops, a texture without an image, or clear.
  for (auto [Style, Empty] : {std::pair(gpbsGradient, true), std::pair(gpbsTexture, true), std::pair(gpbsClear, true)}) {
    B->SetStyle(Style);
    EXPECT_EQ(B->IsEmpty(), Empty) << Style;
    EXPECT_NE(B->Handle(), nullptr);  // the empty brush
  }
  B->SetStyle(gpbsTexture);
  TOwned<TdxGPImage> Texture(TdxGPImage::CreateSize(TSize{2, 2}, 0xFFFF0000));
  B->SetTexture(Texture.get());
  EXPECT_FALSE(B->IsEmpty());
  EXPECT_FALSE(B->HandleAllocated());  // the texture changed under the brush
}

// A gradient with one stop at 0.5 runs transparent -> colour -> transparent.
TEST(GdiPlusObjects, GradientBrushPaintsItsStops) {
  TSurface S(101, 10, 0xFFFFFF);
  TOwned<TdxGPCanvas> C(S.Canvas());
  TOwned<TdxGPBrush> B(New<TdxGPBrush>());
  B->SetStyle(gpbsGradient);
  B->GradientPoints()->Add(0.5f, 0xFF0000FF);
  // The test sets no target itself; drawing through the canvas supplies one. The width of 101 puts
  // pixel 50 in the exact middle, on the stop at 0.5.
  C->Rectangle(TRect{0, 0, 101, 10}, nullptr, B.get());
  EXPECT_TRUE(Near(S.At(50, 5), 0x0000FF, 24)) << std::hex << S.At(50, 5);
  EXPECT_TRUE(Near(S.At(1, 5), 0xFFFFFF, 24)) << std::hex << S.At(1, 5);
  EXPECT_TRUE(Near(S.At(98, 5), 0xFFFFFF, 24)) << std::hex << S.At(98, 5);
  // Without a target the gradient is the empty brush.
  TOwned<TdxGPBrush> Unset(New<TdxGPBrush>());
  Unset->SetStyle(gpbsGradient);
  Unset->GradientPoints()->Add(0.5f, 0xFF0000FF);
  S.Fill(0xFFFFFF);
  // Calls GDI+ directly, past the canvas, so the brush never receives a target and all 101 * 10 =
  // 1010 pixels stay white.
  GdipCheck(GdipFillRectangleI(C->Handle(), Unset->Handle(), 0, 0, 101, 10));
  EXPECT_EQ(S.Count(TRect{0, 0, 101, 10}, 0xFFFFFF), 1010);
}

TEST(GdiPlusObjects, PenWidthStyleAndBrush) {
  TOwned<TdxGPPen> P(New<TdxGPPen>());
  EXPECT_EQ(P->Width(), 1.f);
  EXPECT_TRUE(P->IsEmpty());  // its brush is colour 0
  P->Brush()->SetColor(0xFFFF0000);
  EXPECT_FALSE(P->IsEmpty());
  // A negative width is clamped to 0, and a pen of zero width is empty even though its brush is
  // opaque.
  P->SetWidth(-3);
  EXPECT_EQ(P->Width(), 0.f);
  EXPECT_TRUE(P->IsEmpty());
  P->SetWidth(3);
  Integer Changes = 0;
  P->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  GpPen* H = P->Handle();
  P->Brush()->SetColor(0xFF0000FF);  // reaches the pen's fill in place
  P->SetStyle(gppsDash);
  EXPECT_EQ(P->Handle(), H);
  // One notification comes from the brush, passed on by the pen, and one from the style.
  EXPECT_EQ(Changes, 2);

  TSurface S(20, 20, 0xFFFFFF);
  TOwned<TdxGPCanvas> C(S.Canvas());
  // Back to solid, since a gap between dashes could fall on the pixel tested at x = 10.
  P->SetStyle(gppsSolid);
  C->Line(2, 10, 17, 10, P.get());
  EXPECT_EQ(S.At(10, 10), 0x0000FFu);
  EXPECT_EQ(S.At(10, 2), 0xFFFFFFu);

  TOwned<TdxGPPen> Copy(New<TdxGPPen>());
  Copy->Assign(P.get());
  EXPECT_EQ(Copy->Width(), 3.f);
  EXPECT_EQ(Copy->Brush()->Color(), 0xFF0000FFu);
}

TEST(GdiPlusObjects, MatrixFlipRotateAndBounds) {
  // Mirrors both axes about (10, 20), so x becomes 20 - x and y becomes 40 - y: (5, 5) lands on
  // (15, 35).
  TOwned<TdxGPMatrix> Flip(TdxGPMatrix::CreateFlip(true, true, 10, 20));
  const TdxPointF P = Flip->TransformPoint(dxPointF(0, 0));
  EXPECT_EQ(std::pair(P.X, P.Y), std::pair(20.f, 40.f));
  EXPECT_EQ(Flip->TransformPoint(TPoint{5, 5}), (TPoint{15, 35}));

  // On a fresh identity matrix both orders must agree. The point lies 10 to the right of the pivot
  // and turns to 10 below it; the tolerance absorbs rounding in the rotation.
  for (TdxGpMatrixOrder Order : {MatrixOrderPrepend, MatrixOrderAppend}) {
    TOwned<TdxGPMatrix> M(New<TdxGPMatrix>());
    M->Rotate(90, dxPointF(10, 10), Order);
    const TdxPointF Q = M->TransformPoint(dxPointF(20, 10));
    EXPECT_NEAR(Q.X, 10, 1e-4) << Order;
    EXPECT_NEAR(Q.Y, 20, 1e-4) << Order;
  }

  TOwned<TdxGPMatrix> M(TdxGPMatrix::CreateEx(0, 1, -1, 0, 0, 0));  // a quarter turn
  // This matrix maps (x, y) to (-y, x), so the corner (10, 20) goes to (-20, 10). TransformRect
  // keeps the corners as mapped, which can leave Right below Left; GetBoundingRectangle puts them
  // in order.
  const TdxRectF Corners = M->TransformRect(dxRectF(0, 0, 10, 20));
  EXPECT_EQ(std::tuple(Corners.Left, Corners.Top, Corners.Right, Corners.Bottom), std::tuple(0.f, 0.f, -20.f, 10.f));
  const TdxRectF Bounds = M->GetBoundingRectangle(dxRectF(0, 0, 10, 20));
  EXPECT_EQ(std::tuple(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom), std::tuple(-20.f, 0.f, 0.f, 10.f));
  EXPECT_FALSE(M->IsIdentity());
  TOwned<TdxGPMatrix> Back(New<TdxGPMatrix>());
  Back->Assign(M.get());
  Back->Invert();
  Back->Multiply(M.get());
  EXPECT_TRUE(Back->IsIdentity());
  Integer Changes = 0;
  Back->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  Back->Translate(1, 2);
  Back->Scale(2, 2);
  Back->Reset();
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(Back->IsIdentity());
}

TEST(GdiPlusObjects, PathRoundRectHitTestsAndBounds) {
  TOwned<TdxGPPath> P(New<TdxGPPath>());
  P->AddRoundRect(TRect{0, 0, 30, 30}, 100, 100);  // radii cut to 10
  // With radius 10 the corner arc is centred on (10, 10). Point (1, 1) is about 12.7 away and
  // outside, while (5, 5) is about 7.1 away and inside.
  EXPECT_FALSE(P->IsPointInPath(TPoint{1, 1}));
  EXPECT_TRUE(P->IsPointInPath(TPoint{5, 5}));
  EXPECT_TRUE(P->IsPointInPath(TPoint{15, 15}));
  EXPECT_EQ(P->GetBounds(), (TRect{0, 0, 30, 30}));

  TOwned<TdxGPPath> Square(New<TdxGPPath>());
  Square->AddRect(TRect{10, 10, 20, 20});
  // The last argument is the outline's width: a point on the left edge is hit at 3 but not at 0.
  // The centre, 5 from every edge, is missed even at 3.
  EXPECT_FALSE(Square->IsPointInPathOutline(TPoint{10, 15}, 0));
  EXPECT_TRUE(Square->IsPointInPathOutline(TPoint{10, 15}, 3));
  EXPECT_FALSE(Square->IsPointInPathOutline(TPoint{15, 15}, 3));
  const TdxRectF F = Square->GetBoundsF();
  EXPECT_EQ(std::tuple(F.Left, F.Top, F.Right, F.Bottom), std::tuple(10.f, 10.f, 20.f, 20.f));
}

TEST(GdiPlusObjects, RegionsFillTheirArea) {
  TSurface S(20, 20, 0xFFFFFF);
  TOwned<TdxGPCanvas> C(S.Canvas());
  TOwned<TdxGPRegion> R(New<TdxGPRegion>(TRect{2, 2, 12, 12}));
  R->CombineRegionRect(TRect{6, 6, 18, 18}, gmUnion);
  C->Region(R.get(), 0xFFFF0000, 0xFF00FF00);
  // The two areas minus their 6 by 6 overlap give 208 pixels, all in the last colour passed. Pixel
  // (13, 3) lies in neither rectangle but within their common bounds, so filling the bounds would
  // fail.
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, 0x00FF00), 100 + 144 - 36);
  EXPECT_EQ(S.At(13, 3), 0xFFFFFFu);
}

TEST(GdiPlusObjects, SharedAlphaBlendAttributes) {
  TdxGPAlphaBlendAttributes* A = dxGpGetAlphaBlendAttributes(128);
  EXPECT_EQ(A->Alpha(), 128);
  // Both calls return one shared object, and the second rewrites its alpha. A caller holding the
  // earlier pointer sees 40 from then on, so the attributes must be used before the next request.
  // The test therefore does not take ownership.
  EXPECT_EQ(dxGpGetAlphaBlendAttributes(40), A);
  EXPECT_EQ(A->Alpha(), 40);
  EXPECT_NE(A->Handle(), nullptr);
}

}  // namespace
