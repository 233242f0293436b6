// The canvas: fills and frames with colour rules, edges, tiling, the three
// stacks, origins, pies, rotation and the shared canvases.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"

using namespace gxtest;

namespace {

// The colour argument decides what FillRect does: clNone draws nothing, clDefault uses the brush
// as it stands, and a real colour is put into the brush and stays there after the call.
TEST(cxCanvas, FillRectColourRules) {
  auto B = Surface(6, 6, clWhite);
  TcxCanvas* C = B->cxCanvas();
  C->Brush()->SetColor(clLime);
  C->FillRect(TRect{0, 0, 3, 3}, clNone);  // nothing, not even the brush
  EXPECT_EQ(C->Brush()->Color(), clLime);
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clWhite), 36);
  C->FillRect(TRect{0, 0, 3, 3}, clDefault);  // the current brush
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clLime), 9);
  C->FillRect(TRect{3, 3, 6, 6}, clRed);
  EXPECT_EQ(PixelAt(B.get(), 5, 5), clRed);
  EXPECT_EQ(C->Brush()->Color(), clRed);
}

TEST(cxCanvas, FramesAndEdges) {
  auto B = Surface(10, 10, clWhite);
  TcxCanvas* C = B->cxCanvas();
  // The strips lie inside the rectangle: the left one covers columns 1 and 2, the bottom one rows
  // 7 and 8. Sides not named in the set are left alone.
  C->FrameRect(TRect{1, 1, 9, 9}, clBlue, 2, TcxBorders{bLeft, bBottom});
  EXPECT_EQ(PixelAt(B.get(), 2, 4), clBlue);   // left strip, two wide
  EXPECT_EQ(PixelAt(B.get(), 3, 4), clWhite);
  EXPECT_EQ(PixelAt(B.get(), 5, 8), clBlue);   // bottom strip
  EXPECT_EQ(PixelAt(B.get(), 5, 1), clWhite);  // no top
  // A line wider than the rectangle stays inside it.
  C->FrameRect(TRect{0, 0, 3, 3}, clRed, 50);
  EXPECT_EQ(CountColor(B.get(), TRect{0, 0, 3, 3}, clRed), 9);
  EXPECT_EQ(PixelAt(B.get(), 3, 0), clWhite);
  C->FrameRect(TRect{4, 4, 4, 9}, clRed);  // empty
  C->FrameRect(TRect{4, 4, 9, 9}, clNone);
  EXPECT_EQ(PixelAt(B.get(), 4, 4), clWhite);

  // Later strips paint over the corners: right and bottom win.
  auto E = Surface(4, 4, clWhite);
  // The first colour goes to the left and top, the second to the right and bottom. Pixel (3, 0)
  // belongs to both the top and the right strip and ends up blue.
  E->cxCanvas()->DrawComplexFrame(E->ClientRect(), clRed, clBlue);
  EXPECT_EQ(PixelAt(E.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(E.get(), 3, 0), clBlue);
  EXPECT_EQ(PixelAt(E.get(), 0, 3), clBlue);
  EXPECT_EQ(PixelAt(E.get(), 1, 1), clWhite);
  E->cxCanvas()->DrawEdge(E->ClientRect(), true, true);
  // System colours hold an index instead of channel values, so they are resolved before being
  // compared with a pixel.
  EXPECT_EQ(PixelAt(E.get(), 0, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(E.get(), 3, 1), ColorToRGB(clBtnHighlight));
  E->cxCanvas()->DrawEdge(E->ClientRect(), false, true, TcxBorders{bLeft});
  EXPECT_EQ(PixelAt(E.get(), 0, 1), ColorToRGB(cl3DLight));
}

TEST(cxCanvas, InvertRectLeavesCopyModeAtSrcCopy) {
  auto B = Surface(4, 4, clWhite);
  B->cxCanvas()->SetCopyMode(SRCPAINT);
  // The mode set by the caller is not put back: after InvertRect it is SRCCOPY, so code that needs
  // another mode has to set it again.
  B->cxCanvas()->InvertRect(TRect{0, 0, 2, 2});
  EXPECT_EQ(B->cxCanvas()->CopyMode(), TCopyMode(SRCCOPY));
  EXPECT_EQ(PixelAt(B.get(), 1, 1), clBlack);
  EXPECT_EQ(PixelAt(B.get(), 2, 2), clWhite);
  // Only the outer line, one pixel wide, is inverted, so the white pixel at (2, 2) stays.
  B->cxCanvas()->InvertFrame(B->ClientRect(), 1);
  EXPECT_EQ(PixelAt(B.get(), 0, 3), clBlack);
  EXPECT_EQ(PixelAt(B.get(), 2, 2), clWhite);
}

TEST(cxCanvas, BitmapTilesFromTheLogicalOriginIncludingNegativeOrigins) {
  auto Tile = Surface(2, 2, clRed);
  // One blue pixel in a red 2 by 2 tile shows where the grid starts: blue belongs wherever both
  // logical coordinates are even.
  Tile->Canvas()->SetPixels(0, 0, clBlue);
  auto B = Surface(8, 8, clWhite);
  TcxCanvas* C = B->cxCanvas();
  // Counted from the rectangle's corner, (1, 1) would be blue; counted from the origin it is red.
  // The 5 by 4 rectangle also needs cut tiles at its edges, hence the check that no white is left.
  C->FillRect(TRect{1, 1, 6, 5}, Tile.get());
  EXPECT_EQ(PixelAt(B.get(), 2, 2), clBlue);  // grid of the origin, not of the rectangle
  EXPECT_EQ(PixelAt(B.get(), 1, 1), clRed);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clWhite);
  EXPECT_EQ(CountColor(B.get(), TRect{1, 1, 6, 5}, clWhite), 0);

  // Left of and above the origin: every pixel is painted, on the same grid.
  auto N = Surface(8, 8, clWhite);
  TcxCanvas* NC = N->cxCanvas();
  NC->SetWindowOrg(TPoint{-3, -3});  // device (0, 0) is logical (-3, -3)
  // Device (1, 1) is logical (-2, -2), even and so blue; device (0, 0) is (-3, -3), odd and so
  // red. A plain remainder gives -3 % 2 = -1 in C++, so negative positions need care to stay on
  // the grid.
  NC->FillRect(TRect{-3, -3, 5, 5}, Tile.get());
  EXPECT_EQ(CountColor(N.get(), N->ClientRect(), clWhite), 0);
  EXPECT_EQ(PixelAt(N.get(), 1, 1), clBlue);  // logical (-2, -2)
  EXPECT_EQ(PixelAt(N.get(), 0, 0), clRed);
  NC->SetWindowOrg(cxNullPoint);
}

TEST(cxCanvas, ClipStackAndExclusion) {
  auto B = Surface(10, 10, clWhite);
  TcxCanvas* C = B->cxCanvas();
  {
    // Without a clip the canvas reports a very large region instead of null. The caller owns the
    // returned object.
    TOwned<TcxRegion> None(C->GetClipRegion());
    EXPECT_EQ(None->BoundsRect(), (TRect{0, 0, cxMaxRegionSize, cxMaxRegionSize}));
  }
  // Saved before the narrowing, so that the restore below brings back the unclipped state.
  C->SaveClipRegion();
  C->IntersectClipRect(TRect{2, 2, 4, 4});
  C->FillRect(B->ClientRect(), clRed);
  // The whole client area was filled, but the clip of 2 by 2 let only four pixels through.
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clRed), 4);
  // A rectangle that is only partly inside the clip does not count as fully visible.
  EXPECT_FALSE(C->RectFullyVisible(TRect{0, 0, 5, 5}));
  EXPECT_TRUE(C->RectFullyVisible(TRect{2, 2, 3, 3}));
  C->RestoreClipRegion();
  C->RestoreClipRegion();  // an empty stack does nothing
  EXPECT_TRUE(C->RectFullyVisible(TRect{0, 0, 5, 5}));

  // Exclusions of fills and frames stay for what follows.
  C->FillRect(TRect{0, 0, 2, 2}, static_cast<TBitmap*>(nullptr), true);
  C->FrameRect(TRect{5, 5, 9, 9}, clBlue, 1, cxBordersAll, true);
  // The new region is handed over to the canvas and not freed here. Subtracting it protects the
  // rightmost column, which stays white.
  C->SetClipRegion(New<TcxRegion>(TRect{9, 0, 10, 10}), roSubtract);
  C->FillRect(B->ClientRect(), clLime);
  EXPECT_EQ(PixelAt(B.get(), 1, 1), clRed);
  EXPECT_EQ(PixelAt(B.get(), 5, 5), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 6, 6), clLime);
  EXPECT_EQ(PixelAt(B.get(), 9, 3), clWhite);
  // The exclusions stay in the clip until it is set anew, here to the whole bitmap.
  C->SetClipRegion(New<TcxRegion>(B->ClientRect()), roSet);
}

// The clip a drawing narrows comes back after it, whether it ends or throws.
TEST(cxCanvas, WithSavedClipRestoresTheClipAfterDrawingAndAfterAThrow) {
  auto B = Surface(10, 10, clWhite);
  TcxCanvas* C = B->cxCanvas();
  cxWithSavedClip(C, [&] {
    C->IntersectClipRect(TRect{2, 2, 4, 4});
    EXPECT_FALSE(C->RectFullyVisible(TRect{0, 0, 5, 5}));
  });
  EXPECT_TRUE(C->RectFullyVisible(TRect{0, 0, 5, 5}));
  // The exception has to pass through to the caller, with the clip put back on the way.
  EXPECT_THROW(cxWithSavedClip(C,
                               [&] {
                                 C->IntersectClipRect(TRect{2, 2, 4, 4});
                                 throw Exception(u"drawing failed");
                               }),
               Exception);
  C->FillRect(B->ClientRect(), clRed);
  // All 10 by 10 pixels turn red only if neither narrowed clip is still in force.
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clRed), 100);
}

TEST(cxCanvas, ClipRegionsKeepTheirDeviceAreaAcrossOriginChanges) {
  auto B = Surface(12, 12, clWhite);
  TcxCanvas* C = B->cxCanvas();
  // With this origin logical (0, 0) lies at device (4, 4), so a region given in logical
  // coordinates lands there.
  C->SetWindowOrg(TPoint{-4, -4});
  C->SetClipRegion(New<TcxRegion>(TRect{0, 0, 2, 2}), roSet);  // device (4, 4)..(6, 6)
  C->SaveClipRegion();
  C->SetWindowOrg(cxNullPoint);
  EXPECT_EQ(C->DCOrigin(), cxNullPoint);
  // Origin and clip are both changed while the saved region waits on the stack, so the restore
  // cannot pass just because the old clip was still selected.
  C->SetClipRegion(New<TcxRegion>(B->ClientRect()), roSet);
  C->SetWindowOrg(TPoint{-4, -4});
  C->RestoreClipRegion();
  C->SetWindowOrg(cxNullPoint);
  C->FillRect(B->ClientRect(), clRed);
  // The ink is the device square from (4, 4) to (6, 6), although the fill ran with the origin back
  // at zero.
  EXPECT_EQ(InkBounds(B.get(), clWhite), (TRect{4, 4, 6, 6}));
  C->SetClipRegion(New<TcxRegion>(B->ClientRect()), roSet);
}

TEST(cxCanvas, SaveAndRestoreStateAndDC) {
  auto B = Surface(4, 4);
  TcxCanvas* C = B->cxCanvas();
  C->Font()->SetColor(clRed);
  C->Brush()->SetColor(clBlue);
  C->Pen()->SetWidth(3);
  // Font, brush, pen and clip are saved together. The canvas stays locked from here to
  // RestoreState, so the two calls have to be paired.
  C->SaveState();
  C->Font()->SetColor(clLime);
  C->Brush()->SetColor(clYellow);
  C->Pen()->SetWidth(1);
  C->IntersectClipRect(TRect{0, 0, 1, 1});
  EXPECT_EQ(C->Canvas()->LockCount(), 1);
  C->RestoreState();
  EXPECT_EQ(C->Canvas()->LockCount(), 0);
  EXPECT_EQ(C->Font()->Color(), clRed);
  EXPECT_EQ(C->Brush()->Color(), clBlue);
  EXPECT_EQ(C->Pen()->Width(), 3);
  C->FillRect(B->ClientRect(), clDefault);  // the DC's clip came back too
  EXPECT_EQ(CountColor(B.get(), B->ClientRect(), clBlue), 16);
  // Both stacks are empty by now; the extra restores must do nothing.
  C->RestoreState();
  C->RestoreDC();
}

TEST(cxCanvas, PieSweeps) {
  auto Full = Surface(21, 21, clWhite);
  Full->cxCanvas()->Brush()->SetColor(clRed);
  Full->cxCanvas()->Pen()->SetColor(clRed);
  // Start and end fall on the same ray for a sweep of 360 as well as for 0. The full sweep must
  // paint the whole disc and the zero sweep at the end nothing, so the two cannot be told apart by
  // their end points.
  Full->cxCanvas()->Pie(TRect{0, 0, 21, 21}, 30, 360);
  EXPECT_EQ(PixelAt(Full.get(), 10, 3), clRed);
  EXPECT_EQ(PixelAt(Full.get(), 10, 17), clRed);
  EXPECT_EQ(PixelAt(Full.get(), 3, 10), clRed);
  auto Half = Surface(21, 21, clWhite);
  Half->cxCanvas()->Brush()->SetColor(clRed);
  Half->cxCanvas()->Pie(TRect{0, 0, 21, 21}, 0, 180);  // the upper half
  EXPECT_EQ(PixelAt(Half.get(), 10, 4), clRed);
  EXPECT_EQ(PixelAt(Half.get(), 10, 17), clWhite);
  auto None = Surface(21, 21, clWhite);
  None->cxCanvas()->Pie(TRect{0, 0, 21, 21}, 45, 0);
  EXPECT_EQ(InkBounds(None.get(), clWhite), cxNullRect);
}

TEST(cxCanvas, RotateAndFlipBitmaps) {
  auto B = Surface(3, 2, clWhite);
  // Unequal sides and marks in opposite corners make each turn and flip give a different picture.
  B->Canvas()->SetPixels(2, 0, clRed);  // top-right
  B->Canvas()->SetPixels(0, 1, clBlue);  // bottom-left
  // The turn is counter-clockwise: the top-right mark goes to the top-left and the bottom-left one
  // to the bottom-right. The bitmap is changed in place and its sides swap from 3 by 2 to 2 by 3.
  B->cxCanvas()->RotateBitmap(B.get(), raPlus90);
  ASSERT_EQ(B->Width(), 2);
  ASSERT_EQ(B->Height(), 3);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(B.get(), 1, 2), clBlue);
  // The opposite turn brings back the first layout, with red at (2, 0) and blue at (0, 1).
  B->Rotate(raMinus90);
  EXPECT_EQ(PixelAt(B.get(), 2, 0), clRed);
  B->Rotate(ra0, true);  // upside down
  EXPECT_EQ(PixelAt(B.get(), 2, 1), clRed);
  // After both flips red has gone from (2, 0) over (2, 1) to (0, 1), and blue from (0, 1) over (0,
  // 0) to (2, 0).
  B->cxCanvas()->FlipHorizontally(B.get());
  EXPECT_EQ(PixelAt(B.get(), 0, 1), clRed);
  EXPECT_EQ(PixelAt(B.get(), 2, 0), clBlue);
}

TEST(cxCanvas, TransparentDrawMixesWithTheBackground) {
  auto Back = Surface(4, 4, clBlack);
  auto Picture = Surface(2, 2, clWhite);
  Back->cxCanvas()->TransparentDraw(1, 1, Picture.get(), 128);
  const TColor Mixed = PixelAt(Back.get(), 1, 1);
  // White at 128 of 255 over black gives about 128; two steps are left for rounding. The picture
  // covers pixels 1 and 2 both ways, so (0, 0) and (3, 3) lie just outside it.
  EXPECT_NEAR(Mixed & 0xFF, 128, 2);
  EXPECT_EQ(PixelAt(Back.get(), 0, 0), clBlack);
  EXPECT_EQ(PixelAt(Back.get(), 3, 3), clBlack);
}

TEST(cxCanvas, FocusRectanglesAndDesignSelection) {
  auto B = Surface(10, 10, clWhite);
  TcxCanvas* C = B->cxCanvas();
  // Only the presence of ink in the top row is checked, because a focus line is dotted. The last
  // argument keeps that line out of later drawing.
  C->DrawFocusRectEx(TRect{0, 0, 10, 10}, TcxBorders{bTop}, true);
  EXPECT_GT(CountNot(B.get(), TRect{0, 0, 10, 1}, clWhite), 0);
  EXPECT_EQ(CountNot(B.get(), TRect{0, 1, 10, 10}, clWhite), 0);  // the other sides were excluded
  C->FillRect(B->ClientRect(), clRed);                              // the top line stays excluded
  EXPECT_NE(PixelAt(B.get(), 4, 0), clRed);
  C->SetClipRegion(New<TcxRegion>(B->ClientRect()), roSet);
  C->DrawFocusRectEx(TRect{0, 0, 10, 10}, TcxBorders{});  // nothing
  auto D = Surface(10, 10, clWhite);
  D->cxCanvas()->DrawDesignSelection(TRect{0, 0, 10, 10});
  // Ink is demanded in the second row and barred from pixel 2 inwards, so the frame is at most two
  // pixels thick.
  EXPECT_GT(CountNot(D.get(), TRect{1, 1, 9, 2}, clWhite), 0);
  EXPECT_EQ(CountNot(D.get(), TRect{2, 2, 8, 8}, clWhite), 0);
}

TEST(cxCanvas, RegionsAndViewParams) {
  auto B = Surface(10, 10, clWhite);
  TcxCanvas* C = B->cxCanvas();
  TOwned<TcxRegion> R(New<TcxRegion>(TRect{2, 2, 8, 8}));
  // The frame runs inside the region: column 2 belongs to the region and is red, while the lime
  // starts further in.
  C->DrawRegion(R.get(), clLime, clRed);
  EXPECT_EQ(PixelAt(B.get(), 2, 5), clRed);
  EXPECT_EQ(PixelAt(B.get(), 4, 4), clLime);
  EXPECT_EQ(PixelAt(B.get(), 1, 1), clWhite);
  // With clNone neither the fill nor the frame draws, so the red edge survives both.
  C->FillRegion(R.get(), clNone);
  C->FrameRegion(R.get(), clNone);
  EXPECT_EQ(PixelAt(B.get(), 2, 5), clRed);

  TcxViewParams P;
  P.Color = clYellow;
  P.Font = C->Font();
  P.TextColor = clPurple;
  // The parameters go into the canvas's brush and font state and are read back from there by
  // GetParams.
  C->SetParams(P);
  TcxViewParams Back;
  C->GetParams(Back);
  EXPECT_EQ(Back.Color, clYellow);
  EXPECT_EQ(Back.TextColor, clPurple);
  // The top line is two wide and takes rows 0 and 1; from row 2 on the colour of the parameters
  // shows.
  C->Rectangle(TRect{0, 0, 10, 10}, P, TcxBorders{bTop}, clBlue, 2);
  EXPECT_EQ(PixelAt(B.get(), 5, 1), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 5, 2), clYellow);
}

TEST(cxCanvas, GlyphsEnabledAndDisabled) {
  auto Glyph = Surface(4, 4, clFuchsia);
  Glyph->Canvas()->Brush()->SetColor(clBlack);
  Glyph->Canvas()->FillRect(TRect{1, 1, 3, 3});
  Glyph->SetTransparentMode(tmFixed);
  Glyph->SetTransparentColor(clFuchsia);
  auto B = Surface(10, 10, clWhite);
  B->cxCanvas()->DrawGlyph(2, 2, Glyph.get());
  EXPECT_EQ(PixelAt(B.get(), 3, 3), clBlack);
  EXPECT_EQ(PixelAt(B.get(), 2, 2), clWhite);  // transparent colour left alone
  // Given a background colour, the transparent parts are painted with it instead of showing what
  // was there.
  B->cxCanvas()->DrawGlyph(6, 6, Glyph.get(), true, clLime);
  EXPECT_EQ(PixelAt(B.get(), 6, 6), clLime);
  auto D = Surface(10, 10, clWhite);
  D->cxCanvas()->DrawGlyph(2, 2, Glyph.get(), false, clLime);
  EXPECT_EQ(PixelAt(D.get(), 2, 2), clLime);
  EXPECT_NE(PixelAt(D.get(), 3, 3), clBlack);  // greyed
}

TEST(cxCanvas, PaintCanvasNestsOverForeignDCs) {
  TcxPaintCanvas* P = cxPaintCanvas();
  ASSERT_NE(P, nullptr);
  P->EndPaint();  // without a BeginPaint: nothing
  auto Outer = Surface(6, 6, clWhite), Inner = Surface(6, 6, clWhite);
  HDC DC = Outer->Canvas()->Handle();
  // The paint canvas selects its own objects into the foreign DC. The font handle is remembered to
  // prove that EndPaint puts the old one back.
  HGDIOBJ FontBefore = GetCurrentObject(DC, OBJ_FONT);
  P->BeginPaint(DC);
  P->FillRect(TRect{0, 0, 2, 2}, clRed);
  // A second BeginPaint sets the outer DC aside and the matching EndPaint attaches it again, so
  // the lime square lands in the outer bitmap.
  P->BeginPaint(Inner->Canvas());
  P->FillRect(TRect{0, 0, 3, 3}, clBlue);
  P->EndPaint();
  EXPECT_EQ(P->Canvas()->Handle(), DC);
  P->FillRect(TRect{4, 4, 6, 6}, clLime);
  P->EndPaint();
  // The last EndPaint detaches the shared canvas from the foreign DC.
  EXPECT_EQ(P->Canvas(), nullptr);
  EXPECT_EQ(PixelAt(Outer.get(), 1, 1), clRed);
  EXPECT_EQ(PixelAt(Outer.get(), 5, 5), clLime);
  EXPECT_EQ(PixelAt(Inner.get(), 2, 2), clBlue);
  EXPECT_EQ(GetCurrentObject(DC, OBJ_FONT), FontBefore);
}

TEST(cxCanvas, ControlCanvasHidesThePaintOrigin) {
  auto B = Surface(8, 8, clWhite);
  TOwned<TcxControlCanvas> C(New<TcxControlCanvas>(B->Canvas()));
  // Simulates a DC that arrives with an origin already shifted, here by 2 and 3 pixels.
  SetWindowOrgEx(C->Handle(), -2, -3, nullptr);
  C->BeginPaint();
  EXPECT_EQ(C->WindowOrg(), cxNullPoint);
  EXPECT_EQ(C->DCOrigin(), (TPoint{2, 3}));
  // Origins set while painting are relative to the hidden one: -2 + 1 = -1 and -3 + 1 = -2 in the
  // DC itself.
  C->SetWindowOrg(TPoint{1, 1});
  POINT Raw{};
  GetWindowOrgEx(C->Handle(), &Raw);
  EXPECT_EQ(Raw.x, -1);
  EXPECT_EQ(Raw.y, -2);
  C->EndPaint();
  // The DC belongs to the bitmap's canvas, so the shift made for this test is taken back.
  SetWindowOrgEx(C->Handle(), 0, 0, nullptr);
}

TEST(cxCanvas, SharedCanvasesGoAwayWithTheModule) {
  TcxScreenCanvas* S = cxScreenCanvas();
  ASSERT_NE(S, nullptr);
  EXPECT_GT(S->TextHeight(u"Zq"), 0);
  // Measuring text needs a DC, so a handle exists before Dormant gives it up.
  S->Dormant();
  EXPECT_FALSE(S->HandleAllocated());
  cxDoneGraphics();
  EXPECT_EQ(cxScreenCanvas(), nullptr);
  EXPECT_EQ(cxPaintCanvas(), nullptr);
  // The shared canvases are created again because other tests in the same process use them.
  cxInitGraphics();
  EXPECT_NE(cxScreenCanvas(), nullptr);
}

TEST(cxCanvas, DrawingLeaksNoGdiObjects) {
  // One round through the calls that create or select GDI objects, with its saves and restores
  // paired so that nothing is held at the end.
  auto Cycle = [] {
    auto B = Surface(16, 16, clWhite);
    TcxCanvas* C = B->cxCanvas();
    C->SaveState();
    C->SaveClipRegion();
    // The region is handed over; if the canvas did not free it, the object count would rise.
    C->SetClipRegion(New<TcxRegion>(TRect{1, 1, 9, 9}), roIntersect);
    C->FrameRect(TRect{0, 0, 10, 10}, clRed, 1, cxBordersAll, true);
    C->DrawTexT(u"Ab", TRect{0, 0, 16, 16}, cxAlignCenter | cxSingleLine, false);
    C->DrawTexT(u"Ab", TRect{0, 0, 16, 16}, cxAlignLeft, true, raPlus90);
    cxDrawDesignRect(C, TRect{2, 2, 6, 6}, true);
    C->RestoreClipRegion();
    C->RestoreState();
    auto S = Surface(4, 4, clBlue);
    cxAlphaBlend(B.get(), S.get(), TRect{0, 0, 8, 8}, S->ClientRect(), true, 200);
    FillGradientRect(C->Handle(), TRect{0, 0, 16, 4}, clRed, clBlue, true);
    // This function returns a raw region handle that the caller has to delete.
    DeleteObject(cxCreateRegionFromBitmap(B.get(), clWhite));
    TcxPaintCanvas* P = cxPaintCanvas();
    P->BeginPaint(S->Canvas()->Handle());
    P->DrawTexT(u"Ab", TRect{0, 0, 4, 4}, cxSingleLine);
    P->EndPaint();
    EXPECT_GT(cxTextWidth(C->Font(), u"Ab"), 0);
  };
  Cycle();  // caches of fonts and brushes fill once
  const Integer Before = GdiObjectCount();
  // Five rounds multiply even a single object left behind, and the count must match exactly.
  for (int I = 0; I < 5; ++I) Cycle();
  EXPECT_EQ(GdiObjectCount(), Before);
}

}  // namespace
