#include "GdiPlusTestSupport.h"
#include "NvForegroundTurn.h"


namespace {
using namespace gptest;

constexpr Cardinal White = 0xFFFFFF, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

// A picture of AWidth x AHeight opaque pixels of AColor (0xRRGGBB).
TOwned<TdxGPImage> Solid(Integer AWidth, Integer AHeight, Cardinal AColor) {
  return TOwned<TdxGPImage>(TdxGPImage::CreateSize(TSize{AWidth, AHeight}, 0xFF000000 | AColor));
}

TEST(GdiPlusCanvas, RectangleOutlinesInsideItsRectangle) {
  TSurface S(20, 20, White);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->Rectangle(TRect{2, 2, 12, 12}, clRed, clLime);
  EXPECT_EQ(S.Count(TRect{2, 2, 12, 12}, Red), 36);  // the ring of a 10 x 10 square
  EXPECT_EQ(S.Count(TRect{3, 3, 11, 11}, Green), 64);
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, White), 400 - 100);

  S.Fill(White);
  C->Rectangle(TRect{2, 2, 12, 12}, clNone, clNone);
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, White), 400);
  C->Rectangle(TRect{2, 2, 12, 12}, clRed, clLime, 0);  // no outline: the fill alone
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, Green), 81);
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, Red), 0);

  S.Fill(White);
  C->Rectangle(TRect{2, 2, 12, 12}, TdxAlphaColor(0xFF0000FF), TdxAlphaColor(0xFFFF0000));
  EXPECT_EQ(S.Count(TRect{2, 2, 12, 12}, Blue), 36);
  EXPECT_EQ(S.Count(TRect{3, 3, 11, 11}, Red), 64);

  S.Fill(White);
  TOwned<TdxGPPen> Pen(New<TdxGPPen>());
  Pen->Brush()->SetColor(0xFF0000FF);
  TOwned<TdxGPBrush> Brush(New<TdxGPBrush>());
  Brush->SetColor(0xFF00FF00);
  C->Rectangle(TRect{2, 2, 12, 12}, Pen.get(), Brush.get());
  EXPECT_EQ(S.Count(TRect{2, 2, 12, 12}, Blue), 36);
  EXPECT_EQ(S.Count(TRect{3, 3, 11, 11}, Green), 64);
}

TEST(GdiPlusCanvas, ShapesFillTheirInsides) {
  TSurface S(40, 40, White);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->Ellipse(TRect{0, 0, 20, 20}, clRed, clLime);
  EXPECT_EQ(S.At(10, 10), Green);
  EXPECT_EQ(S.At(1, 1), White);
  C->Polygon(std::vector<TPoint>{{20, 20}, {39, 20}, {39, 39}}, clNone, clBlue);
  EXPECT_EQ(S.At(35, 25), Blue);
  EXPECT_EQ(S.At(22, 35), White);
  C->Pie(TRect{20, 0, 40, 20}, 0, 90, TdxAlphaColor(0), TdxAlphaColor(0xFFFF0000));  // the upper right quarter
  EXPECT_EQ(S.At(34, 5), Red);
  EXPECT_EQ(S.At(34, 15), White);
  C->RoundRect(TRect{0, 20, 20, 40}, clNone, clBlue, 5, 5);
  EXPECT_EQ(S.At(10, 30), Blue);
  EXPECT_EQ(S.At(0, 20), White);
  C->Clear(clBlack);
  EXPECT_EQ(S.Count(TRect{0, 0, 40, 40}, 0), 1600);
}

TEST(GdiPlusCanvas, ClipRectLosesItsLastRowAndColumn) {
  TSurface S(20, 20, White);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->SetClipRect(TRect{0, 0, 10, 10}, gmReplace);
  dxGpFillRect(C->Handle(), TRect{0, 0, 20, 20}, 0xFFFF0000);
  EXPECT_EQ(S.Count(TRect{0, 0, 20, 20}, Red), 81);
  EXPECT_FALSE(C->IsClipEmpty());
  C->SetClipRect(TRect{15, 15, 20, 20}, gmIntersect);
  EXPECT_TRUE(C->IsClipEmpty());
}

TEST(GdiPlusCanvas, ClipAndTransformStacksNestAndUnwind) {
  TSurface S(40, 40, White);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->SetClipRect(TRect{0, 0, 31, 31}, gmReplace);  // 30 x 30
  C->SaveClipRegion();
  C->SetClipRect(TRect{0, 0, 11, 11}, gmIntersect);
  C->SaveClipRegion();
  C->SetClipRect(TRect{0, 0, 6, 6}, gmIntersect);
  dxGpFillRect(C->Handle(), TRect{0, 0, 40, 40}, 0xFFFF0000);
  EXPECT_EQ(S.Count(TRect{0, 0, 40, 40}, Red), 25);
  C->RestoreClipRegion();
  dxGpFillRect(C->Handle(), TRect{0, 0, 40, 40}, 0xFF00FF00);
  EXPECT_EQ(S.Count(TRect{0, 0, 40, 40}, Green), 100);
  C->RestoreClipRegion();
  dxGpFillRect(C->Handle(), TRect{0, 0, 40, 40}, 0xFF0000FF);
  EXPECT_EQ(S.Count(TRect{0, 0, 40, 40}, Blue), 900);
  C->RestoreClipRegion();  // nothing left: no effect
  C->SetClipRect(TRect{0, 0, 41, 41}, gmReplace);

  S.Fill(White);
  C->TranslateWorldTransform(5, 0);
  C->SaveWorldTransfrom();
  C->TranslateWorldTransform(10, 0);
  C->SaveWorldTransfrom();
  C->ScaleWorldTransform(2, 2);
  dxGpFillRect(C->Handle(), TRect{0, 0, 2, 2}, 0xFFFF0000);  // at 15, doubled
  EXPECT_EQ(S.Count(TRect{15, 0, 19, 4}, Red), 16);
  C->RestoreWorldTransfrom();
  dxGpFillRect(C->Handle(), TRect{0, 10, 2, 12}, 0xFF00FF00);
  EXPECT_EQ(S.Count(TRect{15, 10, 17, 12}, Green), 4);
  C->RestoreWorldTransfrom();
  dxGpFillRect(C->Handle(), TRect{0, 20, 2, 22}, 0xFF0000FF);
  EXPECT_EQ(S.Count(TRect{5, 20, 7, 22}, Blue), 4);
  TOwned<TdxGPMatrix> M(C->GetWorldTransform());
  EXPECT_EQ(M->TransformPoint(TPoint{0, 0}), (TPoint{5, 0}));

  // Turning half round about a pivot, and flipping about one.
  S.Fill(White);
  C->ResetWorldTransform();
  C->RotateWorldTransform(180, TPoint{20, 20});
  dxGpFillRect(C->Handle(), TRect{0, 0, 4, 4}, 0xFFFF0000);
  EXPECT_EQ(S.Count(TRect{36, 36, 40, 40}, Red), 16);
  C->ResetWorldTransform();
  C->FlipWorldTransform(true, false, 20.f, 0.f);
  dxGpFillRect(C->Handle(), TRect{0, 10, 4, 14}, 0xFF00FF00);
  EXPECT_EQ(S.Count(TRect{36, 10, 40, 14}, Green), 16);
  // Saves left over at destruction are released.
  C->SaveClipRegion();
  C->SaveWorldTransfrom();
}

TEST(GdiPlusCanvas, DrawImageTrimsAStretchedSource) {
  // Four columns red, green, blue, white, stretched to ten: the last source
  // column is left out. Untrimmed, white would take about a quarter; Wine's
  // nearest-neighbour sampling may still touch it at the very last pixel.
  TRGBColors Bits = {dxCardinalToRGBQuad(0xFFFF0000), dxCardinalToRGBQuad(0xFF00FF00),
                     dxCardinalToRGBQuad(0xFF0000FF), dxCardinalToRGBQuad(0xFFFFFFFF)};
  TOwned<TdxGPImage> Image(TdxGPImage::CreateFromBits(4, 1, Bits, true));
  TSurface S(12, 2, 0);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->SetInterpolationMode(imNearestNeighbor);
  EXPECT_EQ(C->InterpolationMode(), imNearestNeighbor);
  C->Draw(Image.get(), TRect{0, 0, 10, 1});
  EXPECT_LE(S.Count(TRect{0, 0, 10, 1}, White), 1);
  EXPECT_GE(S.Count(TRect{0, 0, 10, 1}, Red) + S.Count(TRect{0, 0, 10, 1}, Green) +
                S.Count(TRect{0, 0, 10, 1}, Blue),
            9);
  // One column stays one column and is drawn (Wine samples past a
  // one-pixel picture's edge, so only part of the row takes its colour).
  TOwned<TdxGPImage> Dot(Solid(1, 1, White));
  C->Draw(Dot.get(), TRect{0, 1, 10, 2});
  EXPECT_GT(S.Count(TRect{0, 1, 10, 2}, White), 0);
  // Unstretched, every column is drawn.
  S.Fill(0);
  C->Draw(Image.get(), TRect{0, 0, 4, 1});
  EXPECT_EQ(S.At(3, 0), White);
  // Fractional coordinates trim the same way.
  S.Fill(0);
  C->Draw(Image.get(), dxRectF(TRect{0, 0, 10, 1}));
  EXPECT_LE(S.Count(TRect{0, 0, 10, 1}, White), 1);
  EXPECT_GE(S.Count(TRect{0, 0, 10, 1}, Red) + S.Count(TRect{0, 0, 10, 1}, Green) +
                S.Count(TRect{0, 0, 10, 1}, Blue),
            9);
}

TEST(GdiPlusCanvas, DrawImageWithAlphaAndClip) {
  TOwned<TdxGPImage> Image(Solid(4, 4, Red));
  TSurface S(10, 10, White);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->Draw(Image.get(), TRect{0, 0, 4, 4}, 128);
  EXPECT_TRUE(Near(S.At(2, 2), 0xFF7F7F, 2)) << std::hex << S.At(2, 2);
  C->SetClipRect(TRect{6, 6, 10, 10}, gmReplace);
  C->Draw(Image.get(), TRect{0, 5, 4, 9});
  EXPECT_EQ(S.Count(TRect{0, 5, 10, 10}, White), 50);
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(3, 3);
  Bitmap->Canvas()->Brush()->SetColor(clBlue);
  Bitmap->Canvas()->FillRect(TRect{0, 0, 3, 3});
  C->SetClipRect(TRect{0, 0, 11, 11}, gmReplace);
  C->DrawBitmap(Bitmap.get(), TRect{7, 0, 10, 3});
  EXPECT_EQ(S.Count(TRect{7, 0, 10, 3}, Blue), 9);
}

// A 10 x 10 source over 25 x 15 makes 3 x 2 tiles, the last column and row
// 5 pixels, by the texture brush (opaque) and by hand (with alpha).
TEST(GdiPlusCanvas, TilesAreCutNotStretched) {
  TRGBColors Bits(100, dxCardinalToRGBQuad(0xFF00FF00));
  Bits[0] = dxCardinalToRGBQuad(0xFFFF0000);
  TOwned<TdxGPImage> Tile(TdxGPImage::CreateFromBits(10, 10, Bits, true));
  for (Byte Alpha : {Byte(255), Byte(254)}) {
    TSurface S(30, 20, White);
    TOwned<TdxGPCanvas> C(S.Canvas());
    C->DrawTile(Tile.get(), TRect{0, 0, 25, 15}, Alpha);
    for (TPoint P : {TPoint{0, 0}, TPoint{10, 0}, TPoint{20, 0}, TPoint{0, 10}, TPoint{10, 10}, TPoint{20, 10}})
      EXPECT_TRUE(Near(S.At(P.X, P.Y), Red, 2)) << int(Alpha) << " " << P.X << "," << P.Y;
    EXPECT_TRUE(Near(S.At(24, 14), Green, 2)) << int(Alpha);
    EXPECT_EQ(S.Count(TRect{25, 0, 30, 20}, White) + S.Count(TRect{0, 15, 25, 20}, White), 100 + 125) << int(Alpha);
  }
}

TEST(GdiPlusCanvas, PaintPassesNestAndRestoreTheOuterState) {
  TSurface Outer(20, 20, White), Inner(20, 20, White);
  TdxGPPaintCanvas* C = dxGPPaintCanvas();
  C->BeginPaint(Outer.DC(), TRect{1, 1, 11, 11});
  GpGraphics* OuterHandle = C->Handle();
  C->BeginPaint(Inner.DC(), TRect{2, 2, 5, 5});
  EXPECT_NE(C->Handle(), OuterHandle);
  dxGpFillRect(C->Handle(), TRect{2, 2, 5, 5}, 0xFF0000FF);
  C->EndPaint();
  EXPECT_EQ(C->Handle(), OuterHandle);
  EXPECT_EQ(C->DrawDC(), Outer.DC());
  EXPECT_EQ(C->DrawRect(), (TRect{1, 1, 11, 11}));
  EXPECT_EQ(C->Buffer(), nullptr);  // a 32-bit device needs none
  dxGpFillRect(C->Handle(), TRect{1, 1, 11, 11}, 0xFFFF0000);
  C->EndPaint();
  EXPECT_EQ(C->Handle(), nullptr);
  EXPECT_EQ(Outer.Count(TRect{0, 0, 20, 20}, Red), 100);
  EXPECT_EQ(Inner.Count(TRect{0, 0, 20, 20}, Blue), 9);

  dxGpFillRect(Outer.DC(), TRect{0, 0, 2, 2}, clLime, 255);
  EXPECT_EQ(Outer.Count(TRect{0, 0, 2, 2}, Green), 4);

  TdxGPCustomPaintCanvas* Own = dxGpBeginPaint(Inner.DC(), TRect{10, 10, 12, 12});
  dxGpFillRect(Own->Handle(), TRect{10, 10, 12, 12}, 0xFF00FF00);
  dxGpEndPaint(Own);
  EXPECT_EQ(Own, nullptr);
  EXPECT_EQ(Inner.Count(TRect{10, 10, 12, 12}, Green), 4);
}

// A pass that fails to begin gives the lock back: another thread can paint.
TEST(GdiPlusCanvas, AFailedBeginPaintReleasesTheLock) {
  TdxGPPaintCanvas* C = dxGPPaintCanvas();
  EXPECT_TRUE(dxGpIsDoubleBufferedNeeded(nullptr));  // no device: buffered
  EXPECT_ANY_THROW(C->BeginPaint(nullptr, TRect{0, 0, 200000, 200000}));  // no such buffer
  EXPECT_EQ(C->Handle(), nullptr);
  EXPECT_EQ(C->Buffer(), nullptr);
  GpBitmap* Bitmap = dxGpCreateBitmap(4, 4);
  GpGraphics* Graphics = nullptr;
  GdipCheck(GdipGetImageGraphicsContext(Bitmap, &Graphics));
  // A worker that would block forever on a held lock is left behind, not
  // waited for.
  struct TPass {
    TdxGPPaintCanvas* Canvas;
    GpGraphics* Graphics;
  } Pass{C, Graphics};
  const HANDLE Worker = CreateThread(
      nullptr, 0,
      [](LPVOID P) -> DWORD {
        auto* Pass = static_cast<TPass*>(P);
        Pass->Canvas->BeginPaint(Pass->Graphics);
        Pass->Canvas->EndPaint();
        return 0;
      },
      &Pass, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(Worker, 5000), WAIT_OBJECT_0);
  CloseHandle(Worker);
  GdipDeleteGraphics(Graphics);
  GdipDisposeImage(Bitmap);
}

// Before Vista a layered window needs the back buffer: drawing goes to a
// copy one pixel wider and higher, written back to the window at the end.
TEST(GdiPlusCanvas, DoubleBuffersOntoALayeredWindowBeforeVista) {
  nv::test::TForegroundTurn Turn;  // shows windows that take the activation
  const HWND Wnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 50, 50, 60, 40,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(Wnd);
  SetLayeredWindowAttributes(Wnd, 0, 255, LWA_ALPHA);
  ShowWindow(Wnd, SW_SHOWNOACTIVATE);
  const HDC DC = GetDC(Wnd);
  EXPECT_FALSE(dxGpIsDoubleBufferedNeeded(DC));
  InitPlatformInfo(VER_PLATFORM_WIN32_NT, 5, 1, true);
  EXPECT_TRUE(dxGpIsDoubleBufferedNeeded(DC));
  TdxGPPaintCanvas* C = dxGPPaintCanvas();
  C->BeginPaint(DC, TRect{10, 10, 30, 20});
  ASSERT_NE(C->Buffer(), nullptr);
  EXPECT_EQ(std::pair(C->Buffer()->Width(), C->Buffer()->Height()), std::pair(21, 11));
  dxGpFillRect(C->Handle(), TRect{10, 10, 30, 20}, 0xFFFF0000);
  C->EndPaint();
  InitPlatformInfo();
  EXPECT_EQ(C->Buffer(), nullptr);
  EXPECT_EQ(GetPixel(DC, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC, 29, 19), RGB(255, 0, 0));
  ReleaseDC(Wnd, DC);
  DestroyWindow(Wnd);
}

}  // namespace
