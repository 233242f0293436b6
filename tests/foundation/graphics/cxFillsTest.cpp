// Fills, gradients, hatched design rectangles, transfers, alpha blending and
// smooth resizing.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"

using namespace gxtest;

namespace {

// Blue, red and white each mark one rule here. Right and bottom edges are exclusive, so the frame
// of 2..8 has its last column and row at 7, and (7, 7) is blue. The clNone fill would have covered
// (5, 5) and the clNone frame (7, 0); both must still be white.
TEST(cxFills, SolidAndFramedByColour) {
  auto B = Surface(8, 8, clWhite);
  HDC DC = B->Canvas()->Handle();
  FillRectByColor(DC, TRect{0, 0, 4, 4}, clRed);
  FillRectByColor(DC, TRect{4, 4, 8, 8}, clNone);
  FrameRectByColor(DC, TRect{2, 2, 8, 8}, clBlue);
  FrameRectByColor(DC, TRect{0, 0, 8, 8}, clNone);
  EXPECT_EQ(PixelAt(B.get(), 1, 1), clRed);
  EXPECT_EQ(PixelAt(B.get(), 2, 5), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 7, 7), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 5, 5), clWhite);
  EXPECT_EQ(PixelAt(B.get(), 7, 0), clWhite);
}

TEST(cxFills, GradientsRunFromTheFirstColourToTheSecond) {
  auto B = Surface(100, 20, clWhite);
  HDC DC = B->Canvas()->Handle();
  FillGradientRect(DC, TRect{0, 0, 100, 10}, clBlack, clRed, true);
  // A TColor keeps red in the low byte and blue in bits 16 to 23, so & 0xFF reads red here and >>
  // 16 & 0xFF reads blue further down.
  EXPECT_LE(PixelAt(B.get(), 0, 5) & 0xFF, 3);
  EXPECT_GE(PixelAt(B.get(), 99, 5) & 0xFF, 250);
  for (Integer X = 1; X < 100; ++X) EXPECT_GE(PixelAt(B.get(), X, 5) & 0xFF, PixelAt(B.get(), X - 1, 5) & 0xFF);
  FillGradientRect(DC, TRect{0, 10, 100, 20}, clBlue, clLime, false);
  EXPECT_EQ(PixelAt(B.get(), 50, 10) >> 16 & 0xFF, PixelAt(B.get(), 10, 10) >> 16 & 0xFF);  // vertical: rows are even
  EXPECT_GT(PixelAt(B.get(), 50, 10) >> 16 & 0xFF, PixelAt(B.get(), 50, 19) >> 16 & 0xFF);
  // Two colours that resolve alike fill solid, even a system colour.
  FillGradientRect(DC, TRect{0, 0, 100, 10}, clBtnFace, ColorToRGB(clBtnFace), true);
  // 100 x 10 pixels make 1000, so not one of them may differ from the resolved colour.
  EXPECT_EQ(CountColor(B.get(), TRect{0, 0, 100, 10}, ColorToRGB(clBtnFace)), 1000);

  // The software bands when the system has no gradient.
  auto Saved = GradientFillProc;
  // The pointer is global, so it is put back before the checks and later tests find the system's
  // routine again.
  GradientFillProc = nullptr;
  FillGradientRect(DC, TRect{0, 0, 10, 10}, clBlack, clWhite, true);
  GradientFillProc = Saved;
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clBlack);
  EXPECT_EQ(PixelAt(B.get(), 9, 9), clWhite);
  // Ten columns span nine steps: column 3 is 255 * 3 / 9 = 85, or 0x55, and column 9 reaches full
  // white.
  EXPECT_EQ(PixelAt(B.get(), 3, 0), 0x555555);
}

TEST(cxFills, TubeGradient) {
  // Eleven rows put row 5 exactly in the middle. An even gradient from 200 to 100 would give 150
  // there; the tube is still at 180 (0xB4), so the lower half falls by 80 and the upper by only
  // 20.
  auto B = Surface(10, 11, clWhite);
  FillTubeGradientRect(B->Canvas()->Handle(), TRect{0, 0, 10, 11}, 0xC8C8C8, 0x646464, 40, false);
  EXPECT_EQ(PixelAt(B.get(), 4, 0), 0xC8C8C8);
  EXPECT_EQ(PixelAt(B.get(), 4, 5), 0xB4B4B4);
  EXPECT_EQ(PixelAt(B.get(), 4, 10), 0x646464);
  FillTubeGradientRect(B->Canvas()->Handle(), TRect{0, 0, 10, 11}, clRed, clRed, 40, true);
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clRed), 110);
}

TEST(cxFills, DesignRectLeavesItselfAndItsShadowExcluded) {
  auto B = Surface(20, 20, clWhite);
  TcxCanvas* C = B->cxCanvas();
  cxDrawDesignRect(C, TRect{2, 2, 12, 12}, false);
  EXPECT_EQ(PixelAt(B.get(), 2, 7), dxGetDarkerColor(0xA0FFA0, 50));  // its frame
  EXPECT_EQ(PixelAt(B.get(), 12, 7), ColorToRGB(clBtnShadow));         // the shadow on the right
  EXPECT_EQ(PixelAt(B.get(), 7, 12), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(B.get(), 13, 13), clWhite);
  // This covers the whole surface, so whatever is not red afterwards was taken out of the clipping
  // by cxDrawDesignRect.
  C->FillRect(B->ClientRect(), clRed);
  EXPECT_NE(PixelAt(B.get(), 7, 7), clRed);
  EXPECT_EQ(PixelAt(B.get(), 12, 7), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(B.get(), 15, 15), clRed);
  EXPECT_EQ(PixelAt(B.get(), 12, 2), clRed);  // the shadow starts one pixel down
  // Opens the clipping again; otherwise the excluded area would hide anything the next call drew.
  C->SetClipRegion(New<TcxRegion>(B->ClientRect()), roSet);
  cxDrawHatchRect(C, TRect{5, 5, 5, 9}, clRed);  // empty: nothing
}

TEST(cxFills, BlockTransfers) {
  auto Src = Surface(4, 4, clBlue);
  // One red pixel away from the corner shows whether the source point is respected: read from (1,
  // 1), it lands on the target's first pixel.
  Src->Canvas()->SetPixels(1, 1, clRed);
  auto Dst = Surface(8, 8, clWhite);
  cxBitBlt(Dst->Canvas()->Handle(), Src->Canvas()->Handle(), TRect{4, 4, 6, 6}, TPoint{1, 1}, SRCCOPY);
  EXPECT_EQ(PixelAt(Dst.get(), 4, 4), clRed);
  EXPECT_EQ(PixelAt(Dst.get(), 5, 5), clBlue);
  EXPECT_EQ(PixelAt(Dst.get(), 6, 6), clWhite);
  // Only the width doubles: source column 1 fills columns 2 and 3, while row 2 still comes from
  // source row 2, which is blue.
  cxStretchBlt(Dst->Canvas()->Handle(), Src->Canvas()->Handle(), TRect{0, 0, 8, 4}, TRect{0, 0, 4, 4}, SRCCOPY);
  EXPECT_EQ(PixelAt(Dst.get(), 2, 1), clRed);  // twice as wide
  EXPECT_EQ(PixelAt(Dst.get(), 3, 1), clRed);
  EXPECT_EQ(PixelAt(Dst.get(), 2, 2), clBlue);
  cxDrawBitmap(Dst->Canvas()->Handle(), Src.get(), TRect{0, 6, 2, 8}, TPoint{1, 1});
  EXPECT_EQ(PixelAt(Dst.get(), 0, 6), clRed);
  TOwned<TcxAlphaBitmap> Copy(cxCreateBitmapCopy(Src.get()));
  EXPECT_EQ(PixelAt(Copy.get(), 1, 1), clRed);
  TOwned<TBitmap> Clone(cxCloneBitmap(Src.get()));
  EXPECT_EQ(PixelAt(Clone.get(), 1, 1), clRed);
  auto Target = Surface(4, 4, clWhite);
  cxCopyBitmap(Target.get(), Src.get());
  EXPECT_EQ(PixelAt(Target.get(), 1, 1), clRed);
  HBITMAP Image = cxCopyImage(Src->Handle());
  BITMAP Data{};
  EXPECT_TRUE(cxGetBitmapData(Image, Data));
  EXPECT_EQ(Data.bmWidth, 4);
  // The copied image is a bare handle with no owner, unlike the TOwned copies above, so it is
  // deleted by hand.
  DeleteObject(Image);
}

// Runs a block with the GDI+ road of blending switched to AProc.
template <class F>
void WithGdipBlend(TcxGdipAlphaBlendProc AProc, F&& ABlock) {
  // A null AProc takes the GDI+ road away. The former pointer returns once ABlock is done, so
  // checks that depend on the switch belong inside the block.
  const TcxGdipAlphaBlendProc Saved = cxGdipAlphaBlend;
  cxGdipAlphaBlend = AProc;
  ABlock();
  cxGdipAlphaBlend = Saved;
}

TEST(cxFills, AlphaBlendRoads) {
  auto Src = Surface(2, 2, clBlue);
  Src->SetAlphaChannel(255);
  // 64-bit systems hand the blend to GDI+ when it is there.
  static Integer Calls;
  // A static is reachable from the lambda without a capture, but it keeps its value when the test
  // is repeated in one process, hence the reset.
  Calls = 0;
  WithGdipBlend(
      [](HDC, TBitmap* B, const TRect& R, bool, Byte A) {
        // Adds one only if the source, the target rectangle and the constant alpha all arrive
        // unchanged; a call with other arguments leaves the count at 0.
        Calls += B->Width() == 2 && cxRectWidth(R) == 4 && A == 99;
        return true;
      },
      [&] {
        auto Dst = Surface(4, 4, clWhite);
        cxAlphaBlend(Dst.get(), Src.get(), Dst->ClientRect(), Src->ClientRect(), false, 99);
        EXPECT_EQ(Calls, IsWin64Bit ? 1 : 0);
      });
  // A 32-bit system takes the system's blending straight to the DC.
  const bool Saved64 = IsWin64Bit;
  // Forces the 32-bit choice on any machine. The flag is global and is restored before the checks.
  IsWin64Bit = false;
  auto Dst = Surface(4, 4, clWhite);
  cxAlphaBlend(Dst.get(), Src.get(), TRect{0, 0, 2, 2}, Src->ClientRect());
  IsWin64Bit = Saved64;
  EXPECT_EQ(PixelAt(Dst.get(), 1, 1), clBlue);
  EXPECT_EQ(PixelAt(Dst.get(), 2, 2), clWhite);
}

TEST(cxFills, AlphaBlendPremultipliedSources) {
  WithGdipBlend(nullptr, [] {
    // Half-transparent red, premultiplied, over white.
    auto Src = Surface(2, 2, clBlack);
    for (Integer Y = 0; Y < 2; ++Y)
      for (Integer X = 0; X < 2; ++X) {
        Byte* P = static_cast<Byte*>(Src->ScanLine(Y)) + 4 * X;
        // Bytes lie in the order blue, green, red, alpha. Premultiplied means no colour byte may
        // exceed alpha, so full red at alpha 128 is stored as 128.
        P[0] = 0, P[1] = 0, P[2] = 128, P[3] = 128;
      }
    for (bool Smooth : {false, true}) {
      auto Dst = Surface(8, 8, clWhite);
      cxAlphaBlend(Dst.get(), Src.get(), TRect{2, 2, 6, 6}, Src->ClientRect(), Smooth);
      const TColor P = PixelAt(Dst.get(), 3, 3);
      EXPECT_NEAR(P & 0xFF, 255, 2) << Smooth;
      // Source plus white times (255 - 128) / 255: red gives 128 + 127 = 255, green 0 + 127 = 127.
      // The tolerance allows for rounding in the system's blending.
      EXPECT_NEAR(P >> 8 & 0xFF, 127, 3) << Smooth;
      EXPECT_EQ(PixelAt(Dst.get(), 1, 1), clWhite);
      EXPECT_EQ(PixelAt(Dst.get(), 6, 6), clWhite);
    }
    // A constant alpha on an opaque source mixes it with what lies below.
    auto Opaque = Surface(2, 2, clBlack);
    Opaque->SetAlphaChannel(255);
    auto Dst = Surface(4, 4, clWhite);
    cxAlphaBlend(Dst->Canvas()->Handle(), Opaque.get(), TRect{0, 0, 2, 2}, Opaque->ClientRect(), false, 128);
    // Black at constant alpha 128 leaves 127 of the white's 255.
    EXPECT_NEAR(PixelAt(Dst.get(), 0, 0) & 0xFF, 127, 2);
    EXPECT_EQ(PixelAt(Dst.get(), 3, 3), clWhite);
    // The software road, when the system has no alpha blending.
    auto Saved = VCLAlphaBlend;
    VCLAlphaBlend = nullptr;
    auto Soft = Surface(4, 4, clWhite);
    cxAlphaBlend(Soft.get(), Src.get(), TRect{0, 0, 2, 2}, Src->ClientRect());
    VCLAlphaBlend = Saved;
    // The same sum as above, but exact, since the library's own arithmetic runs here: blue and
    // green 0x7F, red 0xFF.
    EXPECT_EQ(PixelAt(Soft.get(), 0, 0), TColor(0x7F7FFF));
    EXPECT_EQ(PixelAt(Soft.get(), 3, 3), clWhite);
    EXPECT_TRUE(CanApplySystemAlphaBlending());
    CommonAlphaBlend(Soft->Canvas()->Handle(), Src->Canvas()->Handle(), cxNullRect, Src->ClientRect(), false);
  });
}

TEST(cxFills, SmoothResize) {
  auto One = Surface(1, 1, 0x3366CC);
  for (bool Lanczos : {true, false}) {
    auto Big = Surface(4, 4, clWhite);
    cxSmoothResizeBitmap(One.get(), Big.get(), Lanczos);
    // A single source pixel has no neighbours to mix with, so either filter must give 16 identical
    // pixels.
    EXPECT_EQ(CountColor(Big.get(), Big->ClientRect(), PixelAt(Big.get(), 0, 0)), 16) << Lanczos;
    EXPECT_NEAR(PixelAt(Big.get(), 2, 2) & 0xFF, 0xCC, 3) << Lanczos;
  }
  auto Empty = Surface(0, 0);
  auto Big = Surface(4, 4, clWhite);
  cxSmoothResizeBitmap(Empty.get(), Big.get(), true);
  EXPECT_EQ(PixelAt(Big.get(), 0, 0), clWhite);
  // Any lock taken on the target's canvas must be released even when the source is empty.
  EXPECT_EQ(Big->Canvas()->LockCount(), 0);
}

TEST(cxFills, ModuleStateAndHelpers) {
  EXPECT_NE(cxHalfToneBrush, nullptr);
  ASSERT_NE(SystemBrushes, nullptr);
  EXPECT_EQ(SystemBrushes->Count(), 31);
  EXPECT_EQ(cxGetCurrentDPI(), cxGetPixelsPerInch().cy);
  // Sizes are given for 96 DPI: at 120 DPI, 16 becomes 16 * 120 / 96 = 20, and 96 becomes the DPI
  // itself.
  EXPECT_EQ(cxGetValueCurrentDPI(16), MulDiv(16, cxGetCurrentDPI(), 96));
  EXPECT_EQ(cxGetValueCurrentDPI(TSize{96, 48}).cx, cxGetCurrentDPI());
  EXPECT_EQ(IsHighContrastBlack(), GetSysColor(COLOR_BTNFACE) == 0);
  EXPECT_EQ(dxGetNearestColor(clRed), clRed);
  EXPECT_EQ(GetLightSelColor(), dxGetNearestColor(GetLightColor(-2, 30, 72)));
  TOwned<TFont> F(New<TFont>());
  F->SetName(u"Arial");
  F->SetHeight(-30);
  cxResetFont(F.get());
  // The default height depends on the system, so the test only asks that the old one is gone.
  EXPECT_NE(F->Height(), -30);
  dxSetFontAsNonAntialiased(F.get());
  LOGFONTW LogFont{};
  ASSERT_TRUE(cxGetFontData(F->Handle(), LogFont));
  EXPECT_EQ(LogFont.lfQuality, NONANTIALIASED_QUALITY);
  const TSize Cursor = cxGetCursorSize();
  EXPECT_GE(Cursor.cx, 0);
  EXPECT_GE(Cursor.cy, 0);
  auto B = Surface(4, 4);
  HDC DC = B->Canvas()->Handle();
  MoveWindowOrg(DC, 2, 3);
  POINT P{};
  GetWindowOrgEx(DC, &P);
  // Moving the drawing by (2, 3) subtracts from the window origin: 0 - 2 = -2 and 0 - 3 = -3.
  EXPECT_EQ(P.x, -2);
  EXPECT_EQ(P.y, -3);
  SetWindowOrgEx(DC, 0, 0, nullptr);
}

}  // namespace
