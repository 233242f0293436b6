// The arithmetic under the animations: the easing curves, the 64-bit
// multiply-divide, image transition lengths, the tile grid of the segmented
// fades and the cross-fade frames of the fader.
#include "dxAnimation.h"
#include "dxFading.h"

#include <gtest/gtest.h>

namespace {

TEST(dxAnimationMath, MulDiv64) {
  EXPECT_EQ(dxMulDiv64(100, 1, 2), 50);
  EXPECT_EQ(dxMulDiv64(100, 2, 3), 66);   // truncated
  EXPECT_EQ(dxMulDiv64(-100, 2, 3), -66);  // toward zero
  // Performance-counter sized values do not overflow.
  EXPECT_EQ(dxMulDiv64(2000000000, 30000000000LL, 60000000000LL), 1000000000);
  // Only the low 32 bits of the number count, as a signed value.
  EXPECT_EQ(dxMulDiv64(0x100000064LL, 1, 1), 100);
  EXPECT_EQ(dxMulDiv64(0xFFFFFFFFLL, 10, 1), -10);
  EXPECT_EQ(dxMulDiv64(100, 5, 0), 0);
}

struct TEasingCase {
  const char* Name;
  TdxAnimationTransitionEffectProc Proc;
  Integer AtHalf;
};

TEST(dxAnimationMath, EasingCurves) {
  const TEasingCase Cases[] = {
      {"linear", dxLinearTransitionEffectProc, 50},
      {"accelerate-decelerate", dxAccelerateDecelerateTransitionEffectProc, 98},  // 100 x (1 - 0.5^6)
      // cbrt((99^3 + 1) / 2 - 1) + 1 = 79.58, plus a half, truncated.
      {"cubic", dxCubicTransitionEffectProc, 80},
      {"tanh", dxTanhTransitionEffectProc, 50},
  };
  for (const TEasingCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Proc(nullptr, 0, 2000, 100), 0);
    EXPECT_EQ(C.Proc(nullptr, 2000, 2000, 100), 100);
    Integer Previous = 0;
    for (Int64 E = 0; E <= 2000; E += 50) {
      const Integer P = C.Proc(nullptr, E, 2000, 100);
      EXPECT_GE(P, Previous) << E;  // never moves back
      Previous = P;
    }
    EXPECT_EQ(C.Proc(nullptr, 1000, 2000, 100), C.AtHalf);
  }
  EXPECT_EQ(dxLinearTransitionEffectProc(nullptr, 1, 3, 200), 66);
  // The curves' table picks the linear one for the custom kind.
  EXPECT_EQ(dxTransitionEffectProc(ateCustom), dxLinearTransitionEffectProc);
  EXPECT_EQ(dxTransitionEffectProc(ateTanh), dxTanhTransitionEffectProc);
}

TEST(dxAnimationMath, ImageTransitionLength) {
  const TSize Size{300, 200};
  EXPECT_EQ(dxImageAnimationLength(amScrollUp, -1, Size), 200);
  EXPECT_EQ(dxImageAnimationLength(amScrollDown, -1, Size), 200);
  EXPECT_EQ(dxImageAnimationLength(amScrollLeft, -1, Size), 300);
  EXPECT_EQ(dxImageAnimationLength(amScrollRight, 120, Size), 120);
  for (TdxDrawAnimationMode M : {amFade, amSegmentedFade, amRandomSegmentedFade})
    EXPECT_EQ(dxImageAnimationLength(M, 37, Size), 100) << M;
}

struct TTileCase {
  Integer Size;
  Integer TileSize;  // after shrinking
  Integer Count;
};

TEST(dxAnimationMath, TileCountPerAxis) {
  const TTileCase Cases[] = {
      {40, 4, 10},   // 40 div 10
      {30, 3, 10},   // 30 div 3 = 10 > 4
      {12, 1, 12},   // 12 div 10 = 1
      {45, 4, 12},   // 4: 45 div 4 = 11, rounded up to 12
      {1000, 100, 10},
      {0, 1, 0},
  };
  for (const TTileCase& C : Cases) {
    Integer Tile = std::min(100, std::max(1, C.Size / 10));
    EXPECT_EQ(TdxAnimationInfoSegments::GetCount(C.Size, Tile), C.Count) << C.Size;
    EXPECT_EQ(Tile, C.TileSize) << C.Size;
  }
  // A starting tile too big for five shrinks until five fit.
  Integer Tile = 10;
  EXPECT_EQ(TdxAnimationInfoSegments::GetCount(40, Tile), 5);
  EXPECT_EQ(Tile, 8);
}

TEST(dxAnimationMath, TileGrid) {
  TOwned<TdxAnimationInfoSegments> S(New<TdxAnimationInfoSegments>(TRect{10, 20, 50, 60}, false));
  ASSERT_EQ(S->RowCount(), 10);
  ASSERT_EQ(S->ColCount(), 10);
  EXPECT_EQ(S->AnimationLengthPerSegment(), 10);
  EXPECT_EQ(S->Source(0, 0), (TRect{0, 0, 4, 4}));
  EXPECT_EQ(S->Source(2, 3), (TRect{12, 8, 16, 12}));
  EXPECT_EQ(S->Dest(2, 3), (TRect{22, 28, 26, 32}));
  // The sweep: MulDiv(90, i + j + 2, 20).
  EXPECT_EQ(S->Delay(0, 0), 9);
  EXPECT_EQ(S->Delay(9, 9), 90);
  EXPECT_EQ(S->Delay(4, 5), 50);
  // The first tile is clear before its delay and opaque a segment later.
  EXPECT_EQ(S->TileAlpha(0, 0, 9), 0);
  EXPECT_EQ(S->TileAlpha(0, 0, 14), 128);
  EXPECT_EQ(S->TileAlpha(0, 0, 19), 255);
  EXPECT_EQ(S->TileAlpha(9, 9, 50), 0);
  EXPECT_EQ(S->TileAlpha(9, 9, 100), 255);

  S->CheckOrigin(0, 0);
  EXPECT_EQ(S->Dest(2, 3), S->Source(2, 3));

  // Last tiles are cut at the frame's edge: 45 wide gives 12 tiles of 4.
  TOwned<TdxAnimationInfoSegments> Cut(New<TdxAnimationInfoSegments>(TRect{0, 0, 45, 30}, false));
  EXPECT_EQ(Cut->ColCount(), 12);
  EXPECT_EQ(Cut->RowCount(), 10);
  EXPECT_EQ(Cut->Source(0, 11), (TRect{44, 0, 45, 3}));
  EXPECT_EQ(Cut->AnimationLengthPerSegment(), 10);
}

TEST(dxAnimationMath, RandomTileDelaysStayInRange) {
  TOwned<TdxAnimationInfoSegments> S(New<TdxAnimationInfoSegments>(TRect{0, 0, 60, 30}, true));
  for (Integer I = 0; I < S->RowCount(); ++I)
    for (Integer J = 0; J < S->ColCount(); ++J) {
      EXPECT_GE(S->Delay(I, J), 0);
      EXPECT_LE(S->Delay(I, J), 100 - S->AnimationLengthPerSegment());
    }
}

// An empty frame has no tiles and divides by nothing.
TEST(dxAnimationMath, EmptyFrameHasNoTiles) {
  for (TRect R : {TRect{0, 0, 0, 40}, TRect{0, 0, 40, 0}, TRect{5, 5, 0, 0}}) {
    TOwned<TdxAnimationInfoSegments> S(New<TdxAnimationInfoSegments>(R, false));
    EXPECT_EQ(S->RowCount() * S->ColCount(), 0);
  }
}

TRGBQuad Q(Byte B, Byte G, Byte R, Byte A) { return TRGBQuad{B, G, R, A}; }

TEST(dxAnimationMath, FadeFrameBlend) {
  const TRGBColors From = {Q(0, 100, 255, 255), Q(10, 20, 30, 0)};
  const TRGBColors To = {Q(255, 200, 0, 255), Q(10, 20, 30, 200)};
  auto Equal = [](const TRGBQuad& A, const TRGBQuad& B) {
    return A.rgbBlue == B.rgbBlue && A.rgbGreen == B.rgbGreen && A.rgbRed == B.rgbRed &&
           A.rgbReserved == B.rgbReserved;
  };
  TRGBColors F = dxFadingBlendFrame(From, To, 0, 4);
  EXPECT_TRUE(Equal(F[0], From[0]));
  EXPECT_TRUE(Equal(F[1], From[1]));
  F = dxFadingBlendFrame(From, To, 4, 4);
  EXPECT_TRUE(Equal(F[0], To[0]));
  EXPECT_TRUE(Equal(F[1], To[1]));
  // Half way: a = MulDiv(2, 255, 4) = 128 (127.5 rounded), t = 128 / 255.
  F = dxFadingBlendFrame(From, To, 2, 4);
  EXPECT_EQ(F[0].rgbBlue, 128);   // 255 x 0.50196
  EXPECT_EQ(F[0].rgbGreen, 150);  // 100 + 100 x 0.50196 = 150.196
  EXPECT_EQ(F[0].rgbRed, 127);    // 255 x 0.49804 = 127.0
  EXPECT_EQ(F[1].rgbReserved, 100);
}

TEST(dxAnimationMath, FadingHelpers) {
  EXPECT_EQ(TdxFadingHelper::CheckColor(clBlack), 0x010101);
  EXPECT_EQ(TdxFadingHelper::CheckColor(clBtnFace), ColorToRGB(clBtnFace));
  EXPECT_EQ(TdxFadingHelper::CheckColor(0x123456), 0x123456);
  TRGBColors C = {Q(0, 0, 0, 0), Q(1, 0, 0, 0), Q(0, 0, 5, 7)};
  TdxFadingHelper::CorrectAlphaChannel(C);
  EXPECT_EQ(C[0].rgbReserved, 0);
  EXPECT_EQ(C[1].rgbReserved, 255);
  EXPECT_EQ(C[2].rgbReserved, 7);
}

TEST(dxAnimationMath, FadingOptionsClamp) {
  TOwned<TdxFadingOptions> O(New<TdxFadingOptions>());
  EXPECT_EQ(O->FadeInFrameCount(), 4);
  EXPECT_EQ(O->FadeInFrameDelay(), 15);
  EXPECT_EQ(O->FadeOutFrameCount(), 12);
  EXPECT_EQ(O->FadeOutFrameDelay(), 20);
  TOwned<TdxFadingOptions> Source(New<TdxFadingOptions>());
  Source->SetFadeInFrameDelay(5);
  EXPECT_EQ(Source->FadeInFrameDelay(), 10);
  Source->SetFadeOutFrameDelay(1000);
  EXPECT_EQ(Source->FadeOutFrameDelay(), 300);
  Source->SetFadeInFrameCount(40);
  Source->SetFadeOutFrameCount(-1);
  O->Assign(Source.get());
  EXPECT_EQ(O->FadeInFrameCount(), 32);
  EXPECT_EQ(O->FadeOutFrameCount(), 0);
  EXPECT_EQ(O->FadeInFrameDelay(), 10);
  EXPECT_EQ(O->FadeOutFrameDelay(), 300);
}

}  // namespace
