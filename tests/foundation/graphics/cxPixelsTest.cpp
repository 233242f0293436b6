// The pixel maths under the bitmaps: blending, per-pixel transformations,
// rotation, opaque runs, Lanczos resampling, gradient bands and text lines.
#include "cxGraphics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

TRGBQuad Q(Byte B, Byte G, Byte R, Byte A) { return TRGBQuad{B, G, R, A}; }
Cardinal V(const TRGBQuad& P) { return dxRGBQuadToCardinal(P); }

TEST(cxPixels, BlendFunction) {
  TRGBQuad D = Q(10, 20, 30, 40);
  cxBlendFunction(Q(1, 2, 3, 255), D, 255);  // opaque source replaces
  EXPECT_EQ(V(D), V(Q(1, 2, 3, 255)));
  D = Q(10, 20, 30, 40);
  cxBlendFunction(Q(0, 0, 0, 0), D, 255);  // nothing over it leaves it
  EXPECT_EQ(V(D), V(Q(10, 20, 30, 40)));
  // Premultiplied half red over opaque white: f = 1 - 128 / 255.
  D = Q(255, 255, 255, 255);
  cxBlendFunction(Q(0, 0, 128, 128), D, 255);
  EXPECT_EQ(V(D), V(Q(127, 127, 255, 255)));
  // A constant alpha scales the source first.
  D = Q(0, 0, 0, 0);
  cxBlendFunction(Q(200, 100, 50, 255), D, 128);
  EXPECT_EQ(V(D), V(Q(100, 50, 25, 128)));

  std::vector<TRGBQuad> Src, Dst, Expected;
  std::mt19937 Rng(7);
  for (int I = 0; I < 64; ++I) {
    Src.push_back(dxCardinalToRGBQuad(Cardinal(Rng())));
    Dst.push_back(dxCardinalToRGBQuad(Cardinal(Rng())));
  }
  Expected = Dst;
  for (size_t I = 0; I < Src.size(); ++I) cxBlendFunction(Src[I], Expected[I], 77);
  cxBlendPixels(Src.data(), Dst.data(), Dst.size(), 77);
  for (size_t I = 0; I < Dst.size(); ++I) EXPECT_EQ(V(Dst[I]), V(Expected[I]));
}

// Applies a mode to one row of pixels with the given transparent colours.
std::vector<TRGBQuad> Transform(std::vector<TRGBQuad> P, TcxBitmapTransformationMode AMode,
                                const TcxPixelTransformation& AParams = {}) {
  cxTransformPixels(P.data(), Integer(P.size()), 1, AMode, AParams);
  return P;
}

TEST(cxPixels, TransformationsLeaveTransparentPixelsAlone) {
  TcxPixelTransformation Params;
  Params.TransparentBkColor = Q(0, 255, 0, 0);
  Params.TransparentPixels = {0xFF00FF};  // magenta, whatever its alpha
  const std::vector<TRGBQuad> Row = {Q(30, 60, 90, 255), Q(0, 255, 0, 0), Q(255, 0, 255, 7), Q(0, 255, 0, 9)};

  auto Gray = Transform(Row, btmGrayScale, Params);
  EXPECT_EQ(V(Gray[0]), V(Q(60, 60, 60, 255)));
  EXPECT_EQ(V(Gray[1]), V(Row[1]));
  EXPECT_EQ(V(Gray[2]), V(Row[2]));
  EXPECT_EQ(V(Gray[3]), V(Q(85, 85, 85, 9)));  // green with another alpha is not the background

  auto Mask = Transform(Row, btmMakeMask, Params);
  EXPECT_EQ(V(Mask[0]), V(ClrTransparent));
  EXPECT_EQ(V(Mask[1]), V(ClrNone));
  EXPECT_EQ(V(Mask[2]), V(ClrNone));

  auto Layer = Transform(Row, btmExtractLayer, Params);
  EXPECT_EQ(V(Layer[0]), V(Row[0]));
  EXPECT_EQ(V(Layer[2]), V(ClrTransparent));

  auto Blend = Transform({Q(1, 2, 3, 0), Q(0, 255, 0, 0), Q(1, 2, 3, 9)}, btmCorrectBlend, Params);
  EXPECT_EQ(Blend[0].rgbReserved, 255);
  EXPECT_EQ(Blend[1].rgbReserved, 0);
  EXPECT_EQ(Blend[2].rgbReserved, 9);
}

TEST(cxPixels, ColourTransformations) {
  // Red through the fade and disable factors, rounded to nearest.
  EXPECT_EQ(V(Transform({Q(0, 0, 255, 200)}, btmFade)[0]), V(Q(76, 76, 76, 200)));
  EXPECT_EQ(V(Transform({Q(0, 0, 255, 200)}, btmDisable)[0]), V(Q(19, 19, 19, 200)));
  // Dingy: opaque pixels lighten by 30 % of the way to white, others scale by 200 / 255.
  EXPECT_EQ(V(Transform({Q(0, 100, 255, 255)}, btmDingy)[0]), V(Q(77, 147, 255, 255)));
  EXPECT_EQ(V(Transform({Q(255, 51, 0, 255 - 1)}, btmDingy)[0]), V(Q(200, 40, 0, 199)));
  EXPECT_EQ(V(Transform({Q(1, 2, 3, 4)}, btmSetOpaque)[0]), V(Q(1, 2, 3, 255)));
  EXPECT_EQ(V(Transform({Q(1, 2, 3, 4)}, btmResetAlpha)[0]), V(Q(1, 2, 3, 0)));
  TcxPixelTransformation Clear;
  Clear.TransparentBkColor = Q(9, 8, 7, 6);
  EXPECT_EQ(V(Transform({Q(1, 2, 3, 4)}, btmClear, Clear)[0]), V(Q(9, 8, 7, 6)));
  // Dirty: grey, then a shadow colour blended over it.
  const TRGBQuad Dirty = Transform({Q(255, 255, 255, 255)}, btmDirty)[0];
  EXPECT_EQ(Dirty.rgbRed, Dirty.rgbGreen);
  EXPECT_LT(Dirty.rgbRed, 255);
}

TEST(cxPixels, HatchAlternatesSquaresOfTheStep) {
  TcxPixelTransformation Params;
  Params.HatchData = TcxHatchData{Q(0, 0, 255, 255), 255, Q(255, 0, 0, 255), 255, 2};
  std::vector<TRGBQuad> P(4 * 4, Q(0, 0, 0, 0));
  cxTransformPixels(P.data(), 4, 4, btmHatch, Params);
  auto IsRed = [&](int X, int Y) { return P[size_t(Y * 4 + X)].rgbRed == 255; };
  EXPECT_TRUE(IsRed(0, 0) && IsRed(1, 1) && IsRed(3, 3) && IsRed(2, 2));
  EXPECT_FALSE(IsRed(2, 0) || IsRed(0, 3) || IsRed(3, 1));
  // A step of 0 hatches like a step of 1 rather than dividing by zero.
  Params.HatchData.Step = 0;
  cxTransformPixels(P.data(), 4, 4, btmHatch, Params);
  EXPECT_TRUE(IsRed(0, 0));
  EXPECT_FALSE(IsRed(1, 0));
}

TEST(cxPixels, RotationAndFlips) {
  // 3 x 2, top-down: a b c / d e f.
  const TRGBColors Src = {Q(1, 0, 0, 0), Q(2, 0, 0, 0), Q(3, 0, 0, 0), Q(4, 0, 0, 0), Q(5, 0, 0, 0), Q(6, 0, 0, 0)};
  auto Order = [](const TRGBColors& P) {
    std::vector<int> R;
    for (const TRGBQuad& X : P) R.push_back(X.rgbBlue);
    return R;
  };
  struct {
    TcxRotationAngle Angle;
    bool Flip;
    std::vector<int> Expected;
  } Cases[] = {
      {ra0, true, {4, 5, 6, 1, 2, 3}},            // upside down
      {raPlus90, false, {3, 6, 2, 5, 1, 4}},      // counter-clockwise: the top-right corner goes to the top left
      {raMinus90, false, {4, 1, 5, 2, 6, 3}},     // clockwise
      {ra180, false, {6, 5, 4, 3, 2, 1}},
      {raPlus90, true, {1, 4, 2, 5, 3, 6}},
      {raMinus90, true, {6, 3, 5, 2, 4, 1}},
      {ra180, true, {3, 2, 1, 6, 5, 4}},
  };
  for (auto& C : Cases) EXPECT_EQ(Order(cxRotatePixels(Src, 3, 2, C.Angle, C.Flip)), C.Expected) << C.Angle;
  TRGBColors Flipped = Src;
  cxFlipPixelsHorizontally(Flipped.data(), 3, 2);
  EXPECT_EQ(Order(Flipped), (std::vector<int>{3, 2, 1, 6, 5, 4}));
}

TEST(cxPixels, OpaqueRuns) {
  const TRGBQuad T = Q(10, 20, 30, 0), O = Q(1, 1, 1, 0);
  // Columns 0, 1 and 4 have the transparent colour; alpha does not count.
  const TRGBColors Row = {T, Q(10, 20, 30, 99), O, O, T, O};
  auto Runs = cxGetOpaqueRuns(Row, 6, 1, T);
  ASSERT_EQ(Runs.size(), 2u);
  EXPECT_EQ(Runs[0], (TRect{2, 0, 4, 1}));
  EXPECT_EQ(Runs[1], (TRect{5, 0, 6, 1}));
  EXPECT_TRUE(cxGetOpaqueRuns(TRGBColors(4, T), 2, 2, T).empty());
  EXPECT_EQ(cxGetOpaqueRuns(TRGBColors(4, O), 2, 2, T).size(), 2u);
}

TEST(cxPixels, LanczosFilterStaysInsideSmallImages) {
  for (Integer Source : {1, 2, 3}) {
    for (Integer Dest : {1, 2, 4, 9}) {
      const TContributorList F = cxBuildLanczos3Filter(Source, Dest, cxLanczos3Scale(Source, Dest));
      ASSERT_EQ(F.size(), size_t(Dest));
      for (const TContributorEntry& E : F) {
        EXPECT_EQ(E.Count, Integer(E.Contributors.size()));
        Integer Sum = 0;
        for (const TContributor& C : E.Contributors) {
          EXPECT_GE(C.Pixel, 0);
          EXPECT_LT(C.Pixel, Source);
          Sum += C.Weight;
        }
        EXPECT_EQ(Sum, 256) << Source << " -> " << Dest;
      }
    }
  }
  EXPECT_EQ(cxLanczos3Scale(1, 4), 4.0f);
  EXPECT_EQ(cxLanczos3Scale(5, 9), 2.0f);
}

TEST(cxPixels, LanczosResize) {
  // One pixel grows into a uniform picture.
  const TRGBQuad One = Q(40, 80, 120, 200);
  TRGBColors Grown(16);
  cxLanczos3Resize(&One, 1, 1, Grown.data(), 4, 4);
  for (const TRGBQuad& P : Grown) EXPECT_EQ(V(P), V(One));

  // The same size gives the picture back; two pixels never read outside.
  std::mt19937 Rng(3);
  TRGBColors Src(7 * 5), Same(7 * 5);
  for (TRGBQuad& P : Src) P = dxCardinalToRGBQuad(Cardinal(Rng()));
  cxLanczos3Resize(Src.data(), 7, 5, Same.data(), 7, 5);
  for (size_t I = 0; I < Src.size(); ++I) EXPECT_EQ(V(Same[I]), V(Src[I]));
  TRGBColors Two = {Q(0, 0, 0, 255), Q(255, 255, 255, 255)}, Wide(9 * 3);
  cxLanczos3Resize(Two.data(), 2, 1, Wide.data(), 9, 3);
  EXPECT_EQ(Wide[0].rgbRed, 0);
  EXPECT_EQ(Wide[8].rgbRed, 255);
  for (int X = 1; X < 9; ++X) EXPECT_GE(Wide[size_t(X)].rgbRed + 1, Wide[size_t(X - 1)].rgbRed);
  // A shrink averages: a checker of black and white becomes mid grey inside.
  TRGBColors Checker(16 * 16), Small(4 * 4);
  for (int I = 0; I < 256; ++I) Checker[size_t(I)] = ((I % 16 + I / 16) % 2) ? Q(255, 255, 255, 255) : Q(0, 0, 0, 255);
  cxLanczos3Resize(Checker.data(), 16, 16, Small.data(), 4, 4);
  EXPECT_NEAR(Small[5].rgbRed, 128, 40);
  // A shrink whose weights all round to 0 still samples the picture.
  TRGBColors Wide1(2000, Q(9, 9, 9, 9)), Dot(1);
  cxLanczos3Resize(Wide1.data(), 2000, 1, Dot.data(), 1, 1);
  EXPECT_EQ(V(Dot[0]), V(Q(9, 9, 9, 9)));
  // Nothing happens for empty sizes.
  cxLanczos3Resize(Src.data(), 0, 5, Same.data(), 7, 5);
}

TEST(cxPixels, GradientBands) {
  auto Wide = cxGetGradientStrips(1000, clBlack, clWhite);
  ASSERT_EQ(Wide.size(), 256u);
  EXPECT_EQ(Wide.front().Start, 0);
  EXPECT_EQ(Wide.back().Finish, 1000);
  for (size_t I = 1; I < Wide.size(); ++I) EXPECT_EQ(Wide[I].Start, Wide[I - 1].Finish);
  EXPECT_EQ(Wide.front().Color, clBlack);
  EXPECT_EQ(Wide.back().Color, clWhite);
  EXPECT_EQ(Wide[128].Color, 0x808080);

  auto Narrow = cxGetGradientStrips(10, clRed, clBlue);
  ASSERT_EQ(Narrow.size(), 10u);
  for (Integer I = 0; I < 10; ++I) EXPECT_EQ(Narrow[size_t(I)].Finish - Narrow[size_t(I)].Start, 1);
  EXPECT_EQ(Narrow.back().Color, clBlue);
  auto Single = cxGetGradientStrips(1, clRed, clBlue);
  ASSERT_EQ(Single.size(), 1u);
  EXPECT_EQ(Single[0].Color, clRed);
  EXPECT_TRUE(cxGetGradientStrips(0, clRed, clBlue).empty());
}

TEST(cxPixels, TubeGradientDipsInTheMiddle) {
  const auto C = cxGetTubeGradientColors(11, 0xC8C8C8, 0x646464, 40);
  ASSERT_EQ(C.size(), 11u);
  EXPECT_EQ(C.front(), 0xC8C8C8);
  EXPECT_EQ(C.back(), 0x646464);
  // d = MulDiv(200 - 100, 40, 200) = 20: the middle strip is c1 - d.
  EXPECT_EQ(C[5], 0xB4B4B4);
  EXPECT_EQ(cxGetTubeGradientColors(1, clWhite, clBlack, 50).size(), 1u);
  EXPECT_TRUE(cxGetTubeGradientColors(0, clWhite, clBlack, 50).empty());
}

TEST(cxPixels, TextLines) {
  auto Measure = [](const String& S) { return Integer(S.size()) * 10; };
  auto Split = [&](const String& Text, Integer Width) {
    TOwned<TStringList> L(New<TStringList>());
    cxSplitTextLines(Text, Width, Measure, L.get());
    std::vector<String> R;
    for (Integer I = 0; I < L->Count(); ++I) R.push_back(L->Strings(I));
    return R;
  };
  using Lines = std::vector<String>;
  EXPECT_EQ(Split(u"ab\r\ncd", 1000), (Lines{u"ab", u"cd"}));
  EXPECT_EQ(Split(u"aaa bbb ccc", 70), (Lines{u"aaa bbb", u"ccc"}));
  EXPECT_EQ(Split(u"aaa bbb ccc", 1000), (Lines{u"aaa bbb ccc"}));
  // A word wider than the line gets a line of its own, with no empty line before it.
  EXPECT_EQ(Split(u"abcdefghij xy", 50), (Lines{u"abcdefghij", u"xy"}));
  EXPECT_EQ(Split(u"one\n\ntwo", 1000), (Lines{u"one", u"two"}));
  EXPECT_TRUE(Split(u"", 10).empty());
}

}  // namespace
