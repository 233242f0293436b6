// Colours, fonts, brushes, pens and the canvas, checked by painting into a
// 32-bit bitmap and reading its pixels.
#include "GraphicsTestSupport.h"

#include <set>

using namespace gfxtest;

namespace {

TEST(GraphicsColors, SystemColorsResolveAndOthersPassThrough) {
  EXPECT_EQ(ColorToRGB(clBtnFace), TColor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(cl3DDkShadow), TColor(GetSysColor(COLOR_3DDKSHADOW)));
  // The high byte 0xFF marks a system colour and the low byte is its Windows index; COLOR_BTNFACE
  // is 15, or 0x0F.
  EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
  // clNone and clDefault are special values rather than system colours, so they must come back
  // unchanged, like ordinary colours.
  for (TColor C : {clRed, clNone, clDefault, TColor(0x123456)}) EXPECT_EQ(ColorToRGB(C), C);
}

TEST(GraphicsColors, NamesRoundTrip) {
  struct {
    const char16_t* Name;
    TColor Color;
  } Cases[] = {{u"clBtnFace", clBtnFace}, {u"clWindowText", clWindowText}, {u"clFuchsia", clFuchsia},
               {u"clNone", clNone},       {u"clDefault", clDefault},       {u"cl3DLight", cl3DLight}};
  for (auto& C : Cases) {
    // Starts at zero so that a value left over from the previous case can't satisfy the
    // comparison.
    TColor V = 0;
    ASSERT_TRUE(IdentToColor(C.Name, V)) << UTF8Encode(C.Name);
    EXPECT_EQ(V, C.Color);
    EXPECT_EQ(ColorToString(C.Color), String(C.Name));
  }
  // A colour without a name is written as a dollar sign and eight hex digits.
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  // Red is in the lowest byte and blue in the third, so FF0000 means blue here, the opposite of
  // web notation.
  EXPECT_EQ(StringToColor(u"$00FF0000"), clBlue);
  EXPECT_EQ(StringToColor(u"clbtnface"), clBtnFace);  // identifiers ignore ASCII case
  EXPECT_THROW(StringToColor(u"clNoSuchColour"), EConvertError);
}

TEST(GraphicsFont, SizeAndHeightFollowPixelsPerInch) {
  TOwned<TFont> F(New<TFont>());
  F->SetPixelsPerInch(96);
  // A negative height is the character height in pixels, linked to points by height = -size *
  // PixelsPerInch / 72. Here 11 * 72 / 96 = 8.25 gives 8.
  F->SetHeight(-11);
  EXPECT_EQ(F->Size(), 8);
  F->SetSize(10);
  // 10 * 96 / 72 = 13.33, rounded to 13.
  EXPECT_EQ(F->Height(), -13);
  F->SetPixelsPerInch(120);
  F->SetSize(9);
  // 9 * 120 / 72 is exactly 15.
  EXPECT_EQ(F->Height(), -15);
}

TEST(GraphicsFont, AssignFiresOneChangeAndScalesToTheTargetResolution) {
  TOwned<TFont> A(New<TFont>()), B(New<TFont>());
  A->SetPixelsPerInch(96);
  // The two resolutions differ on purpose: 12 points are 16 pixels at 96 per inch but 20 at 120.
  // Copying the height unchanged would give B a smaller point size.
  B->SetPixelsPerInch(120);
  A->SetName(u"Courier New");
  A->SetSize(12);
  A->SetStyle({fsBold, fsUnderline});
  A->SetColor(clRed);
  int Changes = 0;
  B->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  B->Assign(A.get());
  // Name, size, style and colour all differ, yet listeners must be told once for the whole
  // assignment.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(B->Name(), u"Courier New");
  EXPECT_EQ(B->Size(), 12);
  EXPECT_EQ(B->Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(B->Color(), clRed);
}

TEST(GraphicsFont, IdenticalFontsShareAHandleAndAChangeMakesANewOne) {
  TOwned<TFont> A(New<TFont>()), B(New<TFont>());
  // Makes the names equal explicitly; the other attributes of two new fonts already match.
  B->SetName(A->Name());
  HFONT HA = A->Handle();
  EXPECT_EQ(B->Handle(), HA);
  B->SetStyle({fsItalic});
  EXPECT_NE(B->Handle(), HA);
  // GetObjectType returns 0 for a deleted handle, so this shows that B letting go of the shared
  // font didn't destroy it for A.
  EXPECT_EQ(GetObjectType(HA), DWORD(OBJ_FONT));  // A still holds it
  LOGFONTW L{};
  GetObjectW(B->Handle(), sizeof L, &L);
  EXPECT_TRUE(L.lfItalic);
}

TEST(GraphicsFont, SetHandleAdoptsTheLogFont) {
  LOGFONTW L{};
  L.lfHeight = -20;
  L.lfWeight = FW_BOLD;
  L.lfItalic = TRUE;
  L.lfCharSet = TURKISH_CHARSET;
  // Angles are in tenths of a degree, so 900 turns the text by 90 degrees.
  L.lfEscapement = L.lfOrientation = 900;
  wcscpy(L.lfFaceName, L"Courier New");
  TOwned<TFont> F(New<TFont>());
  // The properties must be filled in from the handle's LOGFONT, replacing the defaults of the new
  // font.
  F->SetHandle(CreateFontIndirectW(&L));
  EXPECT_EQ(F->Name(), u"Courier New");
  EXPECT_EQ(F->Height(), -20);
  EXPECT_EQ(F->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(F->Charset(), TURKISH_CHARSET);
  EXPECT_EQ(F->Orientation(), 900);
}

TEST(GraphicsObjects, BrushAndPenAdoptHandlesAndMapPenModes) {
  TOwned<TBrush> B(New<TBrush>());
  B->SetHandle(CreateHatchBrush(HS_CROSS, RGB(1, 2, 3)));
  EXPECT_EQ(B->Style(), bsCross);
  EXPECT_EQ(B->Color(), TColor(RGB(1, 2, 3)));
  TOwned<TPen> P(New<TPen>());
  P->SetHandle(CreatePen(PS_DOT, 1, RGB(9, 8, 7)));
  EXPECT_EQ(P->Style(), psDot);
  EXPECT_EQ(P->Color(), TColor(RGB(9, 8, 7)));
  // Going there and back for the whole range shows that no two pen modes share a raster operation.
  for (int M = pmBlack; M <= pmNotXor; ++M) EXPECT_EQ(ROP2ToPenMode(PenModeToROP2(TPenMode(M))), TPenMode(M));
  // The round trip would also pass if two modes were swapped in both directions, so one known pair
  // is pinned down.
  EXPECT_EQ(PenModeToROP2(pmXor), R2_XORPEN);
}

TEST(GraphicsObjects, ManyChangesLeakNoGdiObjects) {
  // Every font, brush and pen made along the way is deleted once replaced;
  // only the ones in use at the end are still GDI objects. (GDI gives a
  // deleted handle's slot a new value when it reuses it.)
  auto S = MakeBitmap(32, 32, clWhite);
  // The canvas belongs to the bitmap, so C must not be used after S.reset().
  TCanvas* C = S->Canvas();
  std::set<HGDIOBJ> Seen;
  for (int I = 0; I < 400; ++I) {
    C->Font()->SetSize(6 + I % 20);
    C->Font()->SetStyle(I % 2 ? TFontStyles{fsBold} : TFontStyles{});
    // 399 * 997 = 397803 stays below the mask, so the 400 colours are all different and each turn
    // needs a new brush.
    C->Brush()->SetColor(TColor(I * 997 & 0xFFFFFF));
    C->Pen()->SetColor(TColor(I * 31 & 0xFFFFFF));
    C->Pen()->SetWidth(1 + I % 3);
    // Drawing puts the brush and pen to use in the DC, and TextOut does so for the font. The next
    // turn then has to replace objects that are really in use.
    C->Rectangle(0, 0, 10, 10);
    C->TextOut(0, 12, u"Ag");
    Seen.insert({C->Font()->Handle(), C->Brush()->Handle(), C->Pen()->Handle()});
  }
  // Guards the test itself: if few handles had been seen, finding just three alive would prove
  // little.
  ASSERT_GT(Seen.size(), 100u);
  size_t Alive = 0;
  for (HGDIOBJ H : Seen) Alive += GetObjectType(H) != 0;
  // The three are the font, brush and pen of the last turn, still held by the canvas.
  EXPECT_EQ(Alive, 3u);
  // Destroying the bitmap takes its canvas along, which must release those last three as well.
  S.reset();
  Alive = 0;
  for (HGDIOBJ H : Seen) Alive += GetObjectType(H) != 0;
  EXPECT_EQ(Alive, 0u);
}

// Gives each test a fresh 40 x 30 white bitmap to paint on. C draws through the bitmap's canvas,
// while At reads the bitmap itself, so a drawing call is checked by what it left in the pixels.
class GraphicsCanvas : public ::testing::Test {
 protected:
  void SetUp() override { S = MakeBitmap(40, 30, clWhite); }
  TCanvas* C() { return S->Canvas(); }
  TColor At(Integer X, Integer Y) { return PixelAt(S.get(), X, Y); }
  TOwned<TBitmap> S;
};

TEST_F(GraphicsCanvas, FillRectFillsExactlyTheRectangleWithTheBrush) {
  C()->Brush()->SetColor(clRed);
  C()->FillRect(Rect(2, 3, 10, 8));
  EXPECT_EQ(At(2, 3), clRed);
  EXPECT_EQ(At(9, 7), clRed);
  EXPECT_EQ(At(10, 7), clWhite);  // right and bottom edges are outside
  EXPECT_EQ(At(9, 8), clWhite);
  EXPECT_EQ(At(1, 3), clWhite);
  // Counting over the whole bitmap also catches red painted anywhere outside the 8 x 5 rectangle.
  EXPECT_EQ(CountColor(S.get(), Rect(0, 0, 40, 30), clRed), 8 * 5);
}

TEST_F(GraphicsCanvas, FrameRectAndRectangleUseBrushAndPen) {
  C()->Brush()->SetColor(clBlue);
  // FrameRect draws its one-pixel border with the brush, unlike Rectangle below, which outlines
  // with the pen and fills with the brush.
  C()->FrameRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(At(0, 0), clBlue);
  EXPECT_EQ(At(9, 9), clBlue);
  EXPECT_EQ(At(5, 5), clWhite);
  C()->Pen()->SetColor(clRed);
  C()->Brush()->SetColor(clLime);
  C()->Rectangle(Rect(20, 0, 30, 10));
  EXPECT_EQ(At(20, 0), clRed);
  EXPECT_EQ(At(29, 9), clRed);
  EXPECT_EQ(At(25, 5), clLime);
  EXPECT_EQ(At(30, 5), clWhite);
}

TEST_F(GraphicsCanvas, LinesStopBeforeTheirEndPointAndPenModesApply) {
  C()->Pen()->SetColor(clBlack);
  C()->MoveTo(0, 5);
  C()->LineTo(10, 5);
  EXPECT_EQ(At(0, 5), clBlack);
  EXPECT_EQ(At(9, 5), clBlack);
  EXPECT_EQ(At(10, 5), clWhite);
  // The pen moves to the end point although that pixel isn't painted, so a following LineTo would
  // start there without a gap.
  EXPECT_EQ(C()->PenPos(), Point(10, 5));
  C()->Polyline({Point(0, 10), Point(5, 10), Point(5, 15)});
  EXPECT_EQ(At(5, 12), clBlack);
  // XOR with white over white gives black; twice restores.
  C()->Pen()->SetMode(pmXor);
  C()->Pen()->SetColor(clWhite);
  C()->MoveTo(0, 20);
  C()->LineTo(10, 20);
  EXPECT_EQ(At(3, 20), clBlack);
  C()->MoveTo(0, 20);
  C()->LineTo(10, 20);
  EXPECT_EQ(At(3, 20), clWhite);
}

TEST_F(GraphicsCanvas, PixelsAndEllipse) {
  C()->SetPixels(3, 4, clFuchsia);
  EXPECT_EQ(C()->Pixels(3, 4), clFuchsia);
  EXPECT_EQ(At(3, 4), clFuchsia);
  // Without an outline, the brush is what colours the ellipse.
  C()->Pen()->SetStyle(psClear);
  C()->Brush()->SetColor(clNavy);
  C()->Ellipse(10, 10, 30, 30);
  EXPECT_EQ(At(20, 20), clNavy);
  EXPECT_EQ(At(10, 10), clWhite);  // the corner is outside the ellipse
}

TEST_F(GraphicsCanvas, TextLandsInsideItsExtentWithTheFontColour) {
  C()->Font()->SetName(u"Tahoma");
  C()->Font()->SetHeight(-14);
  // Smoothed text would blend red with white at the edges, and the exact colour counts below would
  // fail.
  C()->Font()->SetQuality(fqNonAntialiased);
  C()->Font()->SetColor(clRed);
  const TSize E = C()->TextExtent(u"HH");
  ASSERT_GT(E.cx, 0);
  EXPECT_EQ(C()->TextWidth(u"HH"), E.cx);
  EXPECT_EQ(C()->TextHeight(u"HH"), E.cy);
  C()->Brush()->SetStyle(bsClear);
  C()->TextOut(2, 2, u"HH");
  EXPECT_GT(CountColor(S.get(), Bounds(2, 2, E.cx, E.cy), clRed), 10);
  // The strip starts at 2 + E.cy, the first row below the text, so the measured height must cover
  // whatever was drawn.
  EXPECT_EQ(CountColor(S.get(), Rect(0, 2 + E.cy, 40, 30), clRed), 0);
  // Red and white together must fill the extent, which means no pixel in it has a third colour.
  EXPECT_EQ(CountColor(S.get(), Bounds(2, 2, E.cx, E.cy), clWhite) + CountColor(S.get(), Bounds(2, 2, E.cx, E.cy), clRed),
            E.cx * E.cy);  // a clear brush leaves the background
  // TextOut leaves the pen at the right end of the text, at the same height.
  EXPECT_EQ(C()->PenPos(), Point(2 + E.cx, 2));
}

TEST_F(GraphicsCanvas, TextRectFillsAndClipsToItsRectangle) {
  C()->Font()->SetQuality(fqNonAntialiased);
  C()->Font()->SetColor(clBlack);
  C()->Brush()->SetColor(clYellow);
  // The text is far wider than the 6 pixels allowed, so letters or background would show from x =
  // 6 on if clipping failed.
  C()->TextRect(Rect(0, 0, 6, 20), 0, 0, u"WWWWWW");
  EXPECT_EQ(CountColor(S.get(), Rect(6, 0, 40, 30), clBlack), 0);
  EXPECT_EQ(CountColor(S.get(), Rect(6, 0, 40, 30), clYellow), 0);
  EXPECT_GT(CountColor(S.get(), Rect(0, 0, 6, 20), clBlack), 0);
  EXPECT_GT(CountColor(S.get(), Rect(0, 0, 6, 20), clYellow), 0);
}

TEST_F(GraphicsCanvas, FocusRectTwiceRestoresAndCopyRectHonoursCopyMode) {
  // The focus rectangle is drawn by XOR, so drawing it again at the same place brings back the 100
  // white pixels.
  C()->DrawFocusRect(Rect(0, 0, 10, 10));
  EXPECT_LT(CountColor(S.get(), Rect(0, 0, 10, 10), clWhite), 100);
  C()->DrawFocusRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(CountColor(S.get(), Rect(0, 0, 10, 10), clWhite), 100);

  auto Src = MakeBitmap(4, 4, clRed);
  C()->CopyRect(Rect(0, 0, 8, 8), Src->Canvas(), Rect(0, 0, 4, 4));  // stretched twice
  EXPECT_EQ(CountColor(S.get(), Rect(0, 0, 8, 8), clRed), 64);
  // NOTSRCCOPY inverts the source: red FF, 00, 00 becomes 00, FF, FF, which is aqua.
  C()->SetCopyMode(NOTSRCCOPY);
  C()->CopyRect(Rect(10, 0, 14, 4), Src->Canvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(At(11, 1), clAqua);  // not red
}

TEST_F(GraphicsCanvas, ChangeEventsSurroundEveryDrawingOperation) {
  std::vector<char> Log;
  C()->OnChanging = TNotifyEvent::Bind([&](TObject*) { Log.push_back('<'); });
  C()->OnChange = TNotifyEvent::Bind([&](TObject*) { Log.push_back('>'); });
  C()->FillRect(Rect(0, 0, 2, 2));
  C()->LineTo(5, 5);
  // The order matters as well as the number: changing comes before its change, and the pairs don't
  // overlap.
  EXPECT_EQ(Log, (std::vector<char>{'<', '>', '<', '>'}));
}

TEST_F(GraphicsCanvas, ForeignHandleIsNotReleasedAndLockingNests) {
  TOwned<TCanvas> Plain(New<TCanvas>());
  EXPECT_THROW(Plain->Handle(), EInvalidOperation);  // no DC of its own
  HDC DC = CreateCompatibleDC(nullptr);
  Plain->SetHandle(DC);
  EXPECT_EQ(Plain->Handle(), DC);
  Plain->Lock();
  Plain->Lock();
  // A thread that holds the lock may take it again, and the count tells how many Unlock calls are
  // due.
  EXPECT_EQ(Plain->LockCount(), 2);
  Plain->Unlock();
  Plain->Unlock();
  EXPECT_TRUE(Plain->TryLock());
  Plain->Unlock();
  // Detaches the DC before it is deleted, so the canvas isn't left holding a dead handle.
  Plain->SetHandle(nullptr);
  EXPECT_EQ(GetObjectType(DC), DWORD(OBJ_MEMDC));  // still alive: the caller owns it
  DeleteDC(DC);
}

TEST(GraphicsScreenCanvas, MeasuresTextWithoutAWindow) {
  TOwned<TScreenCanvas> C(New<TScreenCanvas>());
  EXPECT_GT(C->TextWidth(u"Kurulum"), 0);
  // After the handle is gone, the next measurement has to obtain a new one by itself.
  C->FreeHandle();
  EXPECT_FALSE(C->HandleAllocated());
  EXPECT_GT(C->TextHeight(u"Kurulum"), 0);
  EXPECT_EQ(ScreenPixelsPerInch(), 96);
}

}  // namespace
