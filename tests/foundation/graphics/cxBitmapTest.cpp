// The bitmap classes: sizes and change notifications, the 32-bit rule,
// per-pixel operations, transformations, shadows, resizing and the stored
// form through a stream.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"

#include <random>

using namespace gxtest;

namespace {

// Keeps a running total of OnChange calls. The total is not reset between steps, so each expected
// count below includes the notifications before it.
struct TChangeCounter : TObject {
  NV_CLASS(TChangeCounter, TObject)
 public:
  Integer Count = 0;
  void Changed(TObject*) { ++Count; }
};

TEST(cxBitmap, SizesAndChangeNotifications) {
  TOwned<TcxBitmap> B(New<TcxBitmap>());
  EXPECT_EQ(B->PixelFormat(), pf24bit);
  TOwned<TChangeCounter> Counter(New<TChangeCounter>());
  B->OnChange = TNotifyEvent(Counter.get(), &TChangeCounter::Changed);
  // The negative width is stored as 0, which leaves a bitmap of 0 by 10 and notifies once. Giving
  // the same size again afterwards is no change, so the count stays at 1.
  B->SetSize(-5, 10);
  EXPECT_EQ(B->Width(), 0);
  EXPECT_EQ(B->Height(), 10);
  EXPECT_EQ(Counter->Count, 1);
  B->SetSize(0, 10);
  EXPECT_EQ(Counter->Count, 1);

  // Locks nest: the inner EndUpdate only lowers the nesting, and the outer one reports the two
  // size changes as a single notification.
  B->BeginUpdate();
  B->BeginUpdate();
  B->SetSize(4, 4);
  B->SetSize(5, 5);
  B->EndUpdate(false);
  EXPECT_EQ(Counter->Count, 1);
  B->EndUpdate(false);
  EXPECT_EQ(Counter->Count, 2);  // one for everything inside
  B->BeginUpdate();
  B->SetSize(6, 6);
  // CancelUpdate leaves the lock without reporting the resize made inside it.
  B->CancelUpdate();
  EXPECT_EQ(Counter->Count, 2);
  B->BeginUpdate();
  // Passing true forces a notification even though nothing changed between the two calls.
  B->EndUpdate(true);
  EXPECT_EQ(Counter->Count, 3);
  B->EndUpdate();  // unbalanced: nothing
  EXPECT_FALSE(B->ChangeLocked());

  // The rectangle gives only the size: 4 - 1 = 3 wide and 3 - 1 = 2 high. Its corner at (1, 1) is
  // dropped, so the client rectangle starts at zero.
  TOwned<TcxBitmap> R(New<TcxBitmap>(TRect{1, 1, 4, 3}, pf32bit));
  EXPECT_EQ(R->ClientRect(), (TRect{0, 0, 3, 2}));
  EXPECT_EQ(R->PixelFormat(), pf32bit);
  // The wrapper draws through the bitmap's own canvas, so a brush or pen set through one is seen
  // through the other.
  EXPECT_EQ(R->cxCanvas()->Canvas(), R->Canvas());
}

TEST(cxBitmap, Bitmap32KeepsItsPixelFormat) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(3, 3, true));
  EXPECT_EQ(B->PixelFormat(), pf32bit);
  EXPECT_EQ(AlphaAt(B.get(), 1, 1), 0);
  // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
  try {
    B->SetPixelFormat(pf24bit);
    FAIL() << "no exception";
  } catch (const EdxException& E) {
    EXPECT_EQ(E.Message(), u"Wrong PixelFormat");
  }
  // The constructor that takes a format refuses a wrong one too, so the rule cannot be avoided at
  // creation.
  EXPECT_THROW(New<TcxBitmap32>(2, 2, pf8bit), EdxException);
  TOwned<TcxAlphaBitmap> A(New<TcxAlphaBitmap>(TRect{0, 0, 2, 5}, false));
  EXPECT_EQ(A->Height(), 5);
  EXPECT_EQ(A->PixelFormat(), pf32bit);
}

TEST(cxBitmap, PixelOperations) {
  auto B = Surface(2, 1, 0x808080);
  // The arithmetic runs on from step to step. Darken(50) halves 128 to 64 (0x40). Lighten(50)
  // halves the distance to white, 255 - 191 / 2 = 159.5, cut to 159 (0x9F). The later Invert gives
  // 255 - 159 = 96 (0x60).
  B->Darken(50);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), 0x404040);
  B->Lighten(50);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), 0x9F9F9F);
  B->SetAlphaChannel(77);
  EXPECT_EQ(AlphaAt(B.get(), 1, 0), 77);
  B->MakeOpaque();
  EXPECT_EQ(AlphaAt(B.get(), 0, 0), 255);
  EXPECT_TRUE(B->IsAlphaUsed());
  B->Invert();
  EXPECT_EQ(PixelAt(B.get(), 0, 0), 0x606060);

  TRGBColors Colors;
  // The vector comes back sized to width times height, here 2, which must hold before the two
  // elements are written.
  B->GetBitmapColors(Colors);
  ASSERT_EQ(Colors.size(), 2u);
  Colors[0] = TRGBQuad{255, 0, 255, 0};  // magenta, transparent
  // The quad lists blue, green, red and alpha, while a TColor has blue in its highest colour byte.
  // Blue 1, green 2, red 3 therefore reads back as 0x010203.
  Colors[1] = TRGBQuad{1, 2, 3, 0};
  B->SetBitmapColors(Colors);
  // Both pixels enter with alpha 0. The one matching the colour becomes black and stays at alpha
  // 0; the other keeps its colour and becomes opaque.
  B->RecoverTransparency(clFuchsia);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clBlack);
  EXPECT_EQ(AlphaAt(B.get(), 0, 0), 0);
  EXPECT_EQ(AlphaAt(B.get(), 1, 0), 255);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), 0x010203);
  B->Clear();
  EXPECT_EQ(PixelAt(B.get(), 1, 0), clBlack);
  EXPECT_EQ(AlphaAt(B.get(), 1, 0), 0);

  auto Mask = Surface(2, 1, clBlack);
  // In Filter a black mask pixel keeps the picture and a white one turns it black.
  Mask->Canvas()->SetPixels(1, 0, clWhite);
  auto F = Surface(2, 1, clRed);
  F->Filter(Mask.get());
  EXPECT_EQ(PixelAt(F.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(F.get(), 1, 0), clBlack);
}

TEST(cxBitmap, AlphaBitmapTransformationsSpareTransparentPixels) {
  TOwned<TcxAlphaBitmap> B(New<TcxAlphaBitmap>(4, 1, TRGBQuad{0, 255, 0, 0}));
  // One pixel for each case: the bitmap's own transparent colour, an ordinary colour, a colour
  // listed as transparent below, and red whose alpha is 0 but which is neither of those.
  TRGBColors C = {TRGBQuad{0, 255, 0, 0}, TRGBQuad{30, 60, 90, 255}, TRGBQuad{255, 0, 255, 255},
                  TRGBQuad{0, 0, 255, 0}};
  B->SetBitmapColors(C);
  B->TransparentPixels()->Add(clFuchsia);
  // The bitmap's own transparent colour has to match with its alpha, so alpha 1 already fails. A
  // colour from the TransparentPixels list matches whatever its alpha, here 17.
  EXPECT_TRUE(B->IsColorTransparent(TRGBQuad{0, 255, 0, 0}));
  EXPECT_FALSE(B->IsColorTransparent(TRGBQuad{0, 255, 0, 1}));
  EXPECT_TRUE(B->IsColorTransparent(TRGBQuad{255, 0, 255, 17}));
  // Grey is the plain average: (30 + 60 + 90) / 3 = 60 (0x3C), and 255 / 3 = 85 (0x55) for the
  // red. That red pixel is changed although its alpha is 0, so alpha alone does not spare a pixel.
  B->TransformBitmap(btmGrayScale);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clLime);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), 0x3C3C3C);
  EXPECT_EQ(PixelAt(B.get(), 2, 0), clFuchsia);
  EXPECT_EQ(PixelAt(B.get(), 3, 0), 0x555555);
  // The index is left on the last pixel visited.
  EXPECT_EQ(B->CurrentColorIndex(), (TPoint{3, 0}));

  B->RecoverAlphaChannel(0x555555);  // the grey pixel becomes the transparent one
  EXPECT_EQ(AlphaAt(B.get(), 3, 0), 0);
  EXPECT_EQ(AlphaAt(B.get(), 0, 0), 255);
  // The pixel holding the given colour ends up black with alpha 0.
  B->ExtractLayer(0x3C3C3C);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), clBlack);
  EXPECT_EQ(AlphaAt(B.get(), 1, 0), 0);

  // With a step of 1 the two colours alternate from one pixel to the next.
  B->DrawHatch(clRed, clBlue, 1, 255, 255);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), clBlue);

  // A background colour with alpha clears to itself.
  B->SetTransparentBkColor(TRGBQuad{10, 20, 30, 40});
  // RefreshImage resizes, empties the list of transparent colours and fills with the background
  // colour. Blue 10, green 20 and red 30 read back as 0x0A141E, with alpha 40 kept.
  B->RefreshImage(3, 2);
  EXPECT_EQ(B->Width(), 3);
  EXPECT_EQ(B->TransparentPixels()->Count(), 0);
  EXPECT_EQ(PixelAt(B.get(), 2, 1), 0x0A141E);
  EXPECT_EQ(AlphaAt(B.get(), 2, 1), 40);

  TOwned<TcxAlphaBitmap> Empty(New<TcxAlphaBitmap>(0, 0));
  Empty->TransformBitmap(btmFade);  // nothing to change
}

TEST(cxBitmap, MasksShadowsAndShading) {
  // A 2 by 2 black square inside a fuchsia border one pixel wide; the border is declared
  // transparent.
  auto Glyph = Surface(4, 4, clFuchsia);
  Glyph->Canvas()->Brush()->SetColor(clBlack);
  Glyph->Canvas()->FillRect(TRect{1, 1, 3, 3});
  Glyph->SetTransparentMode(tmFixed);
  Glyph->SetTransparentColor(clFuchsia);
  auto Mask = Surface(4, 4, clBlack);
  cxMakeMaskBitmap(Glyph.get(), Mask.get());
  EXPECT_EQ(PixelAt(Mask.get(), 0, 0), clWhite);  // transparent parts are white
  EXPECT_EQ(PixelAt(Mask.get(), 1, 1), clBlack);

  TOwned<TcxAlphaBitmap> Shadowed(New<TcxAlphaBitmap>(4, 4));
  Shadowed->CopyBitmap(Glyph.get());
  // A shadow of size 2 needs room to the right and below, so the bitmap grows from 4 to 6 in both
  // directions.
  Shadowed->DrawShadow(Mask.get(), 2, clGray, true);
  EXPECT_EQ(Shadowed->Width(), 6);
  EXPECT_EQ(Shadowed->Height(), 6);
  EXPECT_EQ(PixelAt(Shadowed.get(), 1, 1), clBlack);  // the picture stays on top

  TOwned<TcxAlphaBitmap> Shaded(New<TcxAlphaBitmap>(4, 4));
  Shaded->Clear();
  auto ShadeMask = Surface(4, 4, clWhite);
  ShadeMask->Canvas()->Brush()->SetColor(clBlack);
  Shaded->Shade(ShadeMask.get());
  EXPECT_EQ(Shaded->Width(), 4);
}

TEST(cxBitmap, ResizeStretchesOrCentres) {
  auto B = Surface(2, 2, clRed);
  B->SetAlphaChannel(255);
  // Without stretching the old picture is centred: left (6 - 2) / 2 = 2, top (4 - 2) / 2 = 1. Red
  // covers columns 2 and 3 of rows 1 and 2, and the given colour fills the rest.
  B->Resize(6, 4, false, false, clBlue);
  EXPECT_EQ(B->Width(), 6);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 2, 1), clRed);
  EXPECT_EQ(PixelAt(B.get(), 3, 2), clRed);
  EXPECT_EQ(PixelAt(B.get(), 4, 2), clBlue);
  auto Red = Surface(2, 2, clRed);
  Red->SetAlphaChannel(255);
  Red->Resize(5, 5, true, true);
  for (Integer Y = 0; Y < 5; ++Y)
    for (Integer X = 0; X < 5; ++X) {
      // Stretching plain red must give plain red up to the edges. Red may lose a few steps to
      // rounding, but the shift in the next check leaves green and blue, which may gain nothing.
      EXPECT_GE(PixelAt(Red.get(), X, Y) & 0xFF, 250);
      EXPECT_LE(PixelAt(Red.get(), X, Y) >> 8, 0);
    }
}

TEST(cxBitmap, StoredFormRoundTripsCompressedAndPlain) {
  auto B = Surface(13, 7, clWhite);
  // One mark inside and one in the very last pixel, so that swapped axes or a lost final row or
  // column would show.
  B->Canvas()->SetPixels(3, 2, clRed);
  B->Canvas()->SetPixels(12, 6, clBlue);
  for (bool Compress : {true, false}) {
    B->SetCompressData(Compress);
    TOwned<TMemoryStream> S(New<TMemoryStream>());
    B->WriteData(S.get());
    const Byte* P = static_cast<const Byte*>(S->Memory());
    // The signature sits after the first four bytes, and the comparison demands its absence from
    // the plain form as well.
    EXPECT_EQ(std::string(P + 4, P + 8) == "XDBM", Compress);
    S->SetPosition(0);
    // The reader is not told which form it gets; it has to find that out from the stream.
    TOwned<TcxBitmap32> Read(New<TcxBitmap32>());
    Read->ReadData(S.get());
    // Reading must use up exactly what was written, or data stored behind a bitmap would be read
    // from the wrong place.
    EXPECT_EQ(S->Position(), S->Size());
    ASSERT_EQ(Read->Width(), 13);
    EXPECT_EQ(PixelAt(Read.get(), 3, 2), clRed);
    EXPECT_EQ(PixelAt(Read.get(), 12, 6), clBlue);
    EXPECT_EQ(PixelAt(Read.get(), 0, 0), clWhite);
  }
}

TEST(cxBitmap, PicturesStoreTheClassAndItsCompressedForm) {
  auto B = Surface(6, 4, clWhite);
  B->Canvas()->SetPixels(5, 3, clRed);
  TOwned<TcxBitmap> Source(New<TcxBitmap>());
  // Copied into a plain TcxBitmap, because the check after reading demands exactly that class.
  Source->Assign(B.get());
  TOwned<TPicture> Picture(New<TPicture>());
  Picture->SetGraphic(Source.get());
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  // Set on the graphic the picture holds, since that is the one WriteData stores.
  Picture->Graphic()->As<TcxBitmap>()->SetCompressData(true);
  Picture->WriteData(S.get());
  const char* Bytes = static_cast<const char*>(S->Memory());
  // Searched for instead of expected at a fixed offset, as the picture stores the class name too.
  EXPECT_NE(std::string(Bytes, size_t(S->Size())).find("XDBM"), std::string::npos);
  S->SetPosition(0);
  TOwned<TPicture> Read(New<TPicture>());
  Read->ReadData(S.get());  // the class comes from the registry by name
  ASSERT_NE(Read->Graphic(), nullptr);
  EXPECT_TRUE(Read->Graphic()->IsExactly<TcxBitmap>());
  auto* Bitmap = static_cast<TcxBitmap*>(Read->Graphic());
  EXPECT_EQ(Bitmap->Width(), 6);
  EXPECT_EQ(PixelAt(Bitmap, 5, 3), clRed);
}

TEST(cxBitmap, DamagedStoredFormsRaiseReadOrGraphicErrors) {
  auto B = Surface(9, 5, clWhite);
  B->Canvas()->SetPixels(4, 2, clRed);
  B->SetCompressData(true);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  B->WriteData(S.get());
  const Byte* P = static_cast<const Byte*>(S->Memory());
  const TBytes Valid(P, P + S->Size());
  // A fixed seed damages the data in the same way on each run, so a failure can be repeated.
  std::mt19937 Rng(5);
  for (int Round = 0; Round < 300; ++Round) {
    TBytes D = Valid;
    // One to four damages a round. The size test also guards the remainder below, which would
    // divide by zero once only ten bytes are left.
    for (int E = 1 + int(Rng() % 4); E > 0 && D.size() > 10; --E) {
      const size_t At = 10 + Rng() % (D.size() - 10);  // keep the signature
      // About one damage in three cuts the stream short; the others overwrite a byte, possibly
      // with the value it had.
      if (Rng() % 3 == 0)
        D.resize(At);
      else
        D[At] = Byte(Rng());
    }
    TOwned<TReadOnlyMemoryStream> In(New<TReadOnlyMemoryStream>(D.data(), Int64(D.size())));
    TOwned<TcxBitmap> Read(New<TcxBitmap>());
    // A read that succeeds is fine, since a changed byte may only alter a pixel. Any exception
    // besides these two leaves the test body and fails it.
    try {
      Read->ReadData(In.get());
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
    }
  }
}

}  // namespace
