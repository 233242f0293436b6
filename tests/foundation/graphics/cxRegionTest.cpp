// Regions and the pixel access of the lowest graphics layer.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"

using namespace gxtest;

namespace {

TEST(cxRegion, ShapesAndTests) {
  // The rounded shape starts one pixel in from the given rectangle: its bounds begin at (1, 1), so
  // (0, 0) is outside while (1, 5), on the left edge, is inside.
  TOwned<TcxRegion> Round(TcxRegion::CreateRoundCorners(TRect{0, 0, 10, 10}, 2, 2));
  EXPECT_FALSE(Round->PtInRegion(0, 0));
  EXPECT_TRUE(Round->PtInRegion(TPoint{1, 5}));
  EXPECT_EQ(Round->BoundsRect().Left, 1);
  EXPECT_EQ(Round->BoundsRect().Top, 1);

  // B has equal left and right edges, so its zero width encloses no pixels despite the height of
  // 4.
  TOwned<TcxRegion> A(New<TcxRegion>()), B(New<TcxRegion>(5, 5, 5, 9));
  EXPECT_TRUE(A->IsEmpty());
  EXPECT_TRUE(A->IsEqual(B.get()));  // both empty, made differently
  EXPECT_FALSE(A->IsEqual(static_cast<TcxRegion*>(nullptr)));
  EXPECT_EQ(A->BoundsRect(), cxNullRect);

  TOwned<TcxRegion> R(New<TcxRegion>(TRect{0, 0, 10, 10}));
  // Combine takes over the region passed to it unless told otherwise, so this temporary needs no
  // Free here.
  R->Combine(New<TcxRegion>(TRect{10, 0, 20, 10}), roAdd);
  EXPECT_EQ(R->BoundsRect(), (TRect{0, 0, 20, 10}));
  R->Combine(TRect{0, 0, 5, 10}, roSubtract);
  EXPECT_FALSE(R->PtInRegion(2, 2));
  // The subtraction left columns 5 to 19; cutting at 12 leaves 5 to 11, with the right edge
  // exclusive.
  R->Combine(TRect{0, 0, 12, 10}, roIntersect);
  EXPECT_EQ(R->BoundsRect(), (TRect{5, 0, 12, 10}));
  TcxRegion* Kept = New<TcxRegion>(TRect{1, 1, 2, 2});
  // The false argument leaves Kept with the caller, which still reads its handle afterwards and
  // must free it itself.
  R->Combine(Kept, roSet, false);
  EXPECT_TRUE(R->IsEqual(Kept->Handle()));
  Kept->Free();
  R->Offset(10, 20);
  EXPECT_TRUE(R->RectInRegion(TRect{11, 21, 12, 22}));
  EXPECT_TRUE(cxPtInRegion(R->Handle(), TPoint{11, 21}));
  EXPECT_FALSE(R->RectInRegion(0, 0, 5, 5));
}

TEST(cxRegion, FromWindowWithoutOwnRegionIsItsBounds) {
  TOwned<TForm> Form(New<TForm>(nullptr));
  Form->SetBounds(10, 10, 120, 80);
  Form->HandleNeeded();
  TOwned<TcxRegion> R(TcxRegion::CreateFromWindow(Form->Handle()));
  EXPECT_EQ(R->BoundsRect(), cxGetWindowBounds(Form->Handle()));
}

TEST(cxRegion, FromBitmapTakesThePixelsOfOtherColours) {
  // Pixels 2 and 3 of the top row differ in colour but form one run, because only a match with the
  // transparent colour ends it.
  TOwned<TcxBitmap32> B(Surface(6, 2, clFuchsia));
  B->Canvas()->SetPixels(2, 0, clBlack);
  B->Canvas()->SetPixels(3, 0, clRed);
  B->Canvas()->SetPixels(5, 0, clBlue);
  B->Canvas()->SetPixels(0, 1, clBlack);
  HRGN Handle = cxCreateRegionFromBitmap(B.get(), clFuchsia);
  ASSERT_NE(Handle, nullptr);
  TOwned<TcxRegion> R(New<TcxRegion>(Handle));
  TOwned<TcxRegion> Expected(New<TcxRegion>(TRect{2, 0, 4, 1}));
  Expected->Combine(TRect{5, 0, 6, 1}, roAdd);
  Expected->Combine(TRect{0, 1, 1, 2}, roAdd);
  EXPECT_TRUE(R->IsEqual(Expected.get()));
  // With no pixel left to include, the result is a null handle and not an empty region, so callers
  // must check for it.
  TOwned<TcxBitmap32> Blank(Surface(4, 4, clFuchsia));
  EXPECT_EQ(cxCreateRegionFromBitmap(Blank.get(), clFuchsia), nullptr);
}

TEST(dxCoreGraphics, PixelFormatAndAlphaUse) {
  TOwned<TBitmap> B15(cxCreateBitmap(2, 2, pf15bit));
  EXPECT_EQ(cxGetBitmapPixelFormat(B15.get()), 16);
  TOwned<TBitmap> B24(cxCreateBitmap(2, 2, pf24bit));
  EXPECT_EQ(cxGetBitmapPixelFormat(B24.get()), 24);
  EXPECT_FALSE(dxIsAlphaUsed(B24.get()));
  TOwned<TcxBitmap32> B32(New<TcxBitmap32>(3, 3, true));
  EXPECT_FALSE(dxIsAlphaUsed(B32.get()));
  // Four bytes per pixel put the alpha of column 2 at 4 * 2 + 3 = 11; a single nonzero alpha
  // counts as use.
  static_cast<Byte*>(B32->ScanLine(1))[4 * 2 + 3] = 1;
  EXPECT_TRUE(dxIsAlphaUsed(B32.get()));
  EXPECT_EQ(dxColorToRGBQuad(clBtnFace).rgbRed, GetRValue(GetSysColor(COLOR_BTNFACE)));
  BITMAP Data{};
  EXPECT_TRUE(dxGetBitmapData(B32->Handle(), Data));
  EXPECT_EQ(Data.bmWidth, 3);
}

TEST(dxCoreGraphics, PixelsReadAndWrittenInBothRowOrders) {
  TOwned<TcxBitmap32> B(Surface(2, 3, clBlack));
  B->Canvas()->SetPixels(1, 0, clRed);  // top row
  TRGBColors TopDown, BottomUp;
  ASSERT_TRUE(GetBitmapBits(B.get(), TopDown, true));
  ASSERT_TRUE(GetBitmapBits(B.get(), BottomUp, false));
  ASSERT_EQ(TopDown.size(), 6u);
  EXPECT_EQ(TopDown[1].rgbRed, 255);
  // Bottom-up, the top row of three comes last: row 2 * width 2 + column 1 = 5.
  EXPECT_EQ(BottomUp[5].rgbRed, 255);
  BottomUp[0] = TRGBQuad{255, 0, 0, 128};  // bottom-left, blue
  SetBitmapBits(B.get(), BottomUp, false);
  EXPECT_EQ(PixelAt(B.get(), 0, 2), clBlue);
  EXPECT_EQ(AlphaAt(B.get(), 0, 2), 128);
  TOwned<TcxBitmap32> Empty(New<TcxBitmap32>(0, 0));
  TRGBColors None;
  EXPECT_FALSE(GetBitmapBits(Empty.get(), None, true));
  EXPECT_TRUE(None.empty());
}

}  // namespace
