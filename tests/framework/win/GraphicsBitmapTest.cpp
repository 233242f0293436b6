// Bitmaps, icons, JPEG pictures and metafiles: pixels through their streams,
// transparent drawing, and bad data that must end in EInvalidGraphic.
#include "GraphicsTestSupport.h"
#include "Jpeg.h"

using namespace gfxtest;

namespace {

// Stores V little-endian in the four bytes from At, low byte first: Put32(F, 14, 56) writes 38 00
// 00 00 in hex. At + 3 must lie inside B, because the index isn't checked.
void Put32(TBytes& B, size_t At, Cardinal V) {
  for (int I = 0; I < 4; ++I) B[At + I] = Byte(V >> (8 * I));
}

// A 32-bit bitmap whose every byte, alpha included, follows (X, Y).
TOwned<TBitmap> Pattern(Integer W, Integer H) {
  TOwned<TBitmap> B(New<TBitmap>());
  // The 32-bit format makes a pixel four bytes wide, which the 4 * X + K offsets below rely on.
  B->SetPixelFormat(pf32bit);
  B->SetSize(W, H);
  for (Integer Y = 0; Y < H; ++Y) {
    Byte* P = static_cast<Byte*>(B->ScanLine(Y));
    // The cast keeps the low eight bits, so values wrap: pixel (6, 4), byte 3 gives 240 + 28 + 180
    // = 448, stored as 192. Neighbouring bytes, pixels and rows differ, so a shifted or flipped
    // row shows up in a comparison.
    for (Integer X = 0; X < W; ++X)
      for (int K = 0; K < 4; ++K) P[4 * X + K] = Byte(X * 40 + Y * 7 + K * 60);
  }
  return B;
}

// Compares Width * 4 bytes of a row, so both bitmaps must already be in a 32-bit format. Rows are
// fetched through ScanLine by index, which makes their order in memory irrelevant. A failed ASSERT
// here leaves this helper but not the test that called it.
void ExpectSamePixels(TBitmap* A, TBitmap* B) {
  ASSERT_EQ(A->Width(), B->Width());
  ASSERT_EQ(A->Height(), B->Height());
  for (Integer Y = 0; Y < A->Height(); ++Y)
    EXPECT_EQ(std::memcmp(A->ScanLine(Y), B->ScanLine(Y), size_t(A->Width()) * 4), 0) << "row " << Y;
}

TEST(GraphicsBitmap, ThirtyTwoBitPixelsSurviveStreamStoredFormAndDormant) {
  auto A = Pattern(7, 5);
  const TBytes File = Saved(A.get());
  // A BMP file starts with a 14-byte file header; stopping here on a shorter result keeps the
  // index reads below in range.
  ASSERT_GT(File.size(), 14u);
  EXPECT_EQ(File[0], 'B');
  EXPECT_EQ(File[1], 'M');
  TOwned<TBitmap> B(New<TBitmap>());
  LoadBytes(B.get(), File);
  EXPECT_EQ(B->PixelFormat(), pf32bit);
  ExpectSamePixels(A.get(), B.get());

  // The stored form: a 32-bit length, then the file.
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  A->WriteData(S.get());
  const TBytes Data = StreamBytes(S.get());
  ASSERT_EQ(Data.size(), File.size() + 4);
  // Rebuilds the prefix from its low byte up; it counts the file's bytes and leaves out its own
  // four.
  EXPECT_EQ(Data[0] | Data[1] << 8 | Data[2] << 16 | Data[3] << 24, Integer(File.size()));
  EXPECT_TRUE(std::equal(File.begin(), File.end(), Data.begin() + 4));
  TOwned<TBitmap> C(New<TBitmap>());
  // ReadData expects to begin at the length prefix, so the position goes back to the start after
  // the writing.
  S->SetPosition(0);
  C->ReadData(S.get());
  ExpectSamePixels(A.get(), C.get());

  // Dormant gives up the bitmap handle, yet the size must still be known and the pixels must come
  // back when ScanLine asks for them. C was read from the stream earlier and serves as the
  // independent copy to compare with.
  A->Dormant();
  EXPECT_FALSE(A->HandleAllocated());
  EXPECT_EQ(A->Width(), 7);
  ExpectSamePixels(A.get(), C.get());
}

TEST(GraphicsBitmap, StoredFormLengthBeyondTheDataIsAReadError) {
  // The prefix reads as 0x0000FFFF, 65535 bytes, while two bytes follow it. The failure expected
  // is the stream's read error, not EInvalidGraphic.
  TBytes Data = {0xFF, 0xFF, 0x00, 0x00, 'B', 'M'};
  TOwned<TReadOnlyMemoryStream> S(New<TReadOnlyMemoryStream>(Data.data(), Int64(Data.size())));
  TOwned<TBitmap> B(New<TBitmap>());
  EXPECT_THROW(B->ReadData(S.get()), EReadError);
}

TEST(GraphicsBitmap, SizeAndPixelFormatChangesKeepThePicture) {
  auto B = MakeBitmap(4, 4, clRed);
  B->Canvas()->SetPixels(0, 0, clBlue);
  // Growing from 4 x 4 to 6 x 5 must keep the old pixels at their places: the blue one at the top
  // left and the red one at the old bottom-right corner.
  B->SetSize(6, 5);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clBlue);
  EXPECT_EQ(PixelAt(B.get(), 3, 3), clRed);
  EXPECT_EQ(PixelAt(B.get(), 5, 4), clWhite);  // new area
  // The conversions build on one another: each starts from the result of the one before, through 8
  // and 4 bits and back up to 32. Red and blue must therefore survive the whole chain, not just
  // one step.
  for (TPixelFormat F : {pf24bit, pf16bit, pf15bit, pf8bit, pf4bit, pfDevice, pf32bit}) {
    B->SetPixelFormat(F);
    EXPECT_EQ(B->PixelFormat(), F);
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), clBlue) << GetEnumName(F).size();
    EXPECT_EQ(B->Canvas()->Pixels(3, 3), clRed);
  }
  // One bit per pixel can't be expected to hold red and blue, so from here the format alone is
  // checked.
  B->SetMonochrome(true);
  EXPECT_EQ(B->PixelFormat(), pf1bit);
  EXPECT_THROW(B->SetPixelFormat(pfCustom), EInvalidGraphic);
  // The height is 5 since the resize, so the valid rows are 0 to 4 and 5 is the first one outside.
  EXPECT_THROW(B->ScanLine(5), EInvalidGraphic);
}

TEST(GraphicsBitmap, AssignCopiesClearsOrRefusesAndLeavesItselfAlone) {
  auto A = MakeBitmap(3, 2, clRed);
  // Set before the counter is attached, so it can't add to Changes. B has to receive this flag
  // along with the pixels.
  A->SetTransparent(true);
  int Changes = 0;
  A->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  // Assigning a bitmap to itself must neither raise a change event nor clear the pixels before
  // they are copied.
  A->Assign(A.get());
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(PixelAt(A.get(), 2, 1), clRed);

  TOwned<TBitmap> B(New<TBitmap>());
  B->Assign(A.get());
  EXPECT_EQ(B->Width(), 3);
  EXPECT_EQ(B->Height(), 2);
  EXPECT_TRUE(B->Transparent());
  EXPECT_EQ(PixelAt(B.get(), 2, 1), clRed);

  // A font is no source for a bitmap. The refusal has to come before anything is altered, hence
  // the unchanged event count and width afterwards.
  TOwned<TFont> F(New<TFont>());
  EXPECT_THROW(A->Assign(F.get()), EConvertError);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(A->Width(), 3);

  // Assigning null empties the bitmap and is the one step in this test that raises OnChange, so
  // the running total becomes 1.
  A->Assign(nullptr);
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(A->Empty());
  EXPECT_EQ(A->Width(), 0);
  EXPECT_EQ(A->Height(), 0);
}

TEST(GraphicsBitmap, IdleHousekeepingFreesOnlyUnlockedCanvasDCs) {
  auto A = MakeBitmap(2, 2, clRed), B = MakeBitmap(2, 2, clBlue);
  ASSERT_TRUE(A->Canvas()->HandleAllocated());
  // The lock marks this canvas as in use. Without it FreeMemoryContexts could take B's DC just as
  // it takes A's.
  B->Canvas()->Lock();
  FreeMemoryContexts();
  EXPECT_FALSE(A->Canvas()->HandleAllocated());
  EXPECT_TRUE(B->Canvas()->HandleAllocated());
  B->Canvas()->Unlock();
  EXPECT_EQ(A->Canvas()->Pixels(1, 1), clRed);  // made again on use
}

class GraphicsTransparency : public ::testing::Test {
 protected:
  void SetUp() override {
    // Red with a blue 2 x 2 centre; the bottom-left pixel is red.
    Image = MakeBitmap(4, 4, clRed);
    Image->Canvas()->Brush()->SetColor(clBlue);
    // The right and bottom edges are excluded, so this paints x and y from 1 to 2. The outer ring
    // stays red, including the bottom-left pixel that automatic transparency reads.
    Image->Canvas()->FillRect(Rect(1, 1, 3, 3));
    // Lime occurs nowhere in Image, so a lime pixel after drawing means that the target showed
    // through.
    Target = MakeBitmap(8, 8, clLime);
  }
  TOwned<TBitmap> Image, Target;
};

TEST_F(GraphicsTransparency, TransparentColourIsTheBottomLeftPixelOrAFixedOne) {
  Image->SetTransparent(true);
  EXPECT_EQ(Image->TransparentColor(), clRed);
  EXPECT_EQ(Image->TransparentMode(), tmAuto);
  // Image pixel (0, 0) lands on (2, 2) and is skipped as red; pixel (1, 1) lands on (3, 3) and is
  // drawn blue.
  Target->Canvas()->Draw(2, 2, Image.get());
  EXPECT_EQ(PixelAt(Target.get(), 2, 2), clLime);
  EXPECT_EQ(PixelAt(Target.get(), 3, 3), clBlue);

  // Choosing a colour also switches the mode from automatic to fixed. Red is then drawn again and
  // blue is left out.
  Image->SetTransparentColor(clBlue);
  EXPECT_EQ(Image->TransparentMode(), tmFixed);
  // This drawing starts in row 0, and the two pixels checked lie above row 2, where the first
  // drawing began, so its result can't affect them.
  Target->Canvas()->Draw(4, 0, Image.get());
  EXPECT_EQ(PixelAt(Target.get(), 4, 0), clRed);
  EXPECT_EQ(PixelAt(Target.get(), 5, 1), clLime);
}

TEST_F(GraphicsTransparency, AlphaAndOpacityBlend) {
  auto A = MakeBitmap(2, 1, clRed);
  // Byte 3 of a 32-bit pixel is its alpha. It is written before SetAlphaFormat, which tells the
  // drawing code to use it.
  static_cast<Byte*>(A->ScanLine(0))[3] = 255;  // left opaque, right alpha 0
  A->SetAlphaFormat(afDefined);
  Target->Canvas()->Draw(0, 0, A.get());
  EXPECT_EQ(PixelAt(Target.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(Target.get(), 1, 0), clLime);

  auto White = MakeBitmap(2, 2, clWhite);
  auto Black = MakeBitmap(2, 2, clBlack);
  // An opacity of 128 out of 255 leaves 127/255 of the white, and black adds nothing, so the
  // channels end near 127. The tolerance of 2 allows for rounding.
  White->Canvas()->Draw(0, 0, Black.get(), 128);
  const Byte* P = static_cast<const Byte*>(White->ScanLine(0));
  EXPECT_NEAR(P[0], 127, 2);
  EXPECT_NEAR(P[2], 127, 2);
}

TEST_F(GraphicsTransparency, StretchDrawAndBrushCopy) {
  // The 4 x 4 image doubles in size, so one source pixel covers 2 x 2 target pixels: (3, 3) shows
  // source (1, 1), and (7, 7) shows source (3, 3).
  Target->Canvas()->StretchDraw(Rect(0, 0, 8, 8), Image.get());
  EXPECT_EQ(PixelAt(Target.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(Target.get(), 3, 3), clBlue);
  EXPECT_EQ(PixelAt(Target.get(), 7, 7), clRed);
  // Red pixels become the brush colour.
  Target->Canvas()->Brush()->SetColor(clYellow);
  Target->Canvas()->BrushCopy(Rect(0, 0, 4, 4), Image.get(), Rect(0, 0, 4, 4), clRed);
  EXPECT_EQ(PixelAt(Target.get(), 0, 0), clYellow);
  EXPECT_EQ(PixelAt(Target.get(), 1, 1), clBlue);
}

TEST(GraphicsBitmapFile, TopDownAndBitFieldImagesLoadTheRightWayUp) {
  // 2 x 2, 32 bits, masks in red-green-blue-alpha byte order, rows top-down.
  TBytes F(14 + 56 + 16, 0);
  // The buffer holds a 14-byte file header, a 56-byte info header and four 4-byte pixels, 86 bytes
  // in total. Fields not written below stay zero.
  F[0] = 'B';
  F[1] = 'M';
  Put32(F, 2, Cardinal(F.size()));
  // The pixels begin at offset 70, straight after both headers; the masks lie inside the longer
  // info header.
  Put32(F, 10, 14 + 56);
  Put32(F, 14, 56);
  Put32(F, 18, 2);
  // A negative height means that the first stored row is the top one. A loader that ignored the
  // sign would swap red with blue and green with white.
  Put32(F, 22, Cardinal(-2));
  F[26] = 1;
  F[28] = 32;
  Put32(F, 30, 3);  // bit fields
  // The masks put red in the lowest byte, the reverse of the usual blue-first order. Red and blue
  // would trade places if they were ignored.
  Put32(F, 14 + 40, 0x000000FF);
  Put32(F, 14 + 44, 0x0000FF00);
  Put32(F, 14 + 48, 0x00FF0000);
  Put32(F, 14 + 52, 0xFF000000);
  const Cardinal Pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};  // red, green / blue, white
  for (int I = 0; I < 4; ++I) Put32(F, 14 + 56 + 4 * I, Pixels[I]);
  TOwned<TBitmap> B(New<TBitmap>());
  LoadBytes(B.get(), F);
  EXPECT_EQ(PixelAt(B.get(), 0, 0), clRed);
  EXPECT_EQ(PixelAt(B.get(), 1, 0), clLime);
  EXPECT_EQ(PixelAt(B.get(), 0, 1), clBlue);
  EXPECT_EQ(AlphaAt(B.get(), 1, 1), 255);
}

TEST(GraphicsBitmapFile, BadFilesRaiseInvalidGraphic) {
  auto Small = MakeBitmap(3, 2, clRed, pf24bit);
  // Serves as the valid base: a failure in the loop below then comes from the one field that was
  // changed.
  const TBytes Good = Saved(Small.get());
  struct TCase {
    const char* What;
    // Offset into the file of the first byte to overwrite. Info header fields count from the
    // file's start, so the width, 4 bytes into that header, is at 14 + 4 = 18.
    size_t At;
    // Written low byte first, as many bytes as Width says. The bit count case puts 03 00 at
    // offsets 28 and 29.
    Cardinal Value;
    int Width;  // bytes written
    // The expected text tells a malformed header from one that is well formed but asks for too
    // large an image.
    const char16_t* Message;
  } Cases[] = {
      {"magic", 1, 'X', 1, SInvalidBitmap},           {"header size", 14, 7, 4, SInvalidBitmap},
      {"zero width", 18, 0, 4, SInvalidBitmap},       {"negative width", 18, Cardinal(-3), 4, SInvalidBitmap},
      {"zero height", 22, 0, 4, SInvalidBitmap},      {"bit count", 28, 3, 2, SInvalidBitmap},
      {"compression", 30, 4, 4, SInvalidBitmap},      {"rle on 24 bits", 30, 1, 4, SInvalidBitmap},
      {"huge width", 18, 100000, 4, SImageTooLarge},  {"huge height", 22, 40000, 4, SImageTooLarge},
      {"palette count", 46, 0x7FFFFFFF, 4, SInvalidBitmap},
  };
  for (const TCase& C : Cases) {
    // Starting from a fresh copy keeps the damage of one case out of the next.
    TBytes D = Good;
    for (int I = 0; I < C.Width; ++I) D[C.At + I] = Byte(C.Value >> (8 * I));
    TOwned<TBitmap> B(New<TBitmap>());
    try {
      LoadBytes(B.get(), D);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << C.What << ": loaded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), String(C.Message)) << C.What;
    }
  }
  // Three 24-bit pixels take 9 bytes, padded to 12, so cutting 12 bytes removes one of the two
  // rows while the header still promises both.
  TBytes Short(Good.begin(), Good.end() - 12);  // pixel rows cut
  TOwned<TBitmap> B(New<TBitmap>());
  EXPECT_THROW(LoadBytes(B.get(), Short), EInvalidGraphic);
  // Three bytes carry the right magic but can't fill the 14-byte file header.
  EXPECT_THROW(LoadBytes(B.get(), TBytes{'B', 'M', 0}), EInvalidGraphic);
}

TEST(GraphicsBitmapFile, RunLengthDataOutsideTheImageIsIgnored) {
  // 4 x 2 at 8 bits, RLE8: runs past the row end, a delta out of the image,
  // an absolute run longer than the data.
  TBytes F(14 + 40 + 1024, 0);
  F[0] = 'B';
  F[1] = 'M';
  // The pixel data follows the headers and a full palette of 256 entries of four bytes, which is
  // what 8 bits with a zero colour count imply.
  Put32(F, 10, 14 + 40 + 1024);
  Put32(F, 14, 40);
  Put32(F, 18, 4);
  Put32(F, 22, 2);
  F[26] = 1;
  F[28] = 8;
  Put32(F, 30, 1);
  // Palette entries are stored blue, green, red, so this value becomes the bytes 00 00 FF 00.
  Put32(F, 14 + 40 + 4, 0xFF0000);  // index 1: red
  // Read in pairs: nine pixels of index 1 in a row of four, end of line, a move by (200, 200),
  // three more pixels out there, then a literal run of 40 with two bytes left.
  const TBytes Rle = {9, 1, 0, 0, 0, 2, 200, 200, 3, 1, 0, 40, 1, 2};
  F.insert(F.end(), Rle.begin(), Rle.end());
  // The size field is filled in last because the insertion has just made the file 14 bytes longer.
  Put32(F, 2, Cardinal(F.size()));
  TOwned<TBitmap> B(New<TBitmap>());
  LoadBytes(B.get(), F);
  // Run-length data starts with the bottom row, so the first run shows at Y = 1.
  EXPECT_EQ(B->Canvas()->Pixels(0, 1), clRed);  // bottom row
  EXPECT_EQ(B->Canvas()->Pixels(3, 1), clRed);
}

TEST(GraphicsBitmapFile, MutatedFilesNeverCrash) {
  auto B = Pattern(9, 7);
  // With 8 bits the saved file has a palette, which the 32-bit sample below lacks, so damaged
  // bytes reach both kinds of file.
  B->SetPixelFormat(pf8bit);
  MutationsNeverCrash<TBitmap>(Saved(B.get()), 1500);
  MutationsNeverCrash<TBitmap>(Saved(Pattern(5, 3).get()), 1500);
}

// ---------------------------------------------------------------------------
// Icons
TOwned<TIcon> RedSquareIcon() {
  // 16 x 16: an opaque red 8 x 8 centre, the rest fully transparent.
  auto Color = MakeBitmap(16, 16, clBlack);
  for (Integer Y = 0; Y < 16; ++Y) {
    Byte* P = static_cast<Byte*>(Color->ScanLine(Y));
    for (Integer X = 0; X < 16; ++X) {
      // True for 4 to 11 in both directions, 64 pixels in all.
      const bool In = X >= 4 && X < 12 && Y >= 4 && Y < 12;
      P[4 * X + 2] = In ? 255 : 0;
      // Alpha alone separates the centre from its surroundings: the black outside has alpha 0, so
      // it is invisible rather than black.
      P[4 * X + 3] = In ? 255 : 0;
    }
  }
  HBITMAP Mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO II{TRUE, 0, 0, Mask, Color->Handle()};
  // Frees the canvas's DC so that the bitmap isn't selected into it while CreateIconIndirect reads
  // the pixels.
  Color->Canvas()->FreeHandle();
  TOwned<TIcon> I(New<TIcon>());
  I->SetHandle(CreateIconIndirect(&II));
  // CreateIconIndirect copies the bitmaps it is given, so the mask still belongs to this function.
  // Color is released by its TOwned.
  DeleteObject(Mask);
  return I;
}

TEST(GraphicsIcon, SavesLoadsAndDrawsWithItsTransparency) {
  auto Icon = RedSquareIcon();
  EXPECT_EQ(Icon->Width(), 16);
  const TBytes Ico = Saved(Icon.get());
  // The smallest icon file has a 6-byte directory, one 16-byte entry and a 40-byte bitmap header.
  ASSERT_GE(Ico.size(), 6u + 16u + 40u);
  EXPECT_EQ(Ico[2], 1);  // an icon file
  EXPECT_EQ(Ico[4], 1);  // of one image
  TOwned<TIcon> Back(New<TIcon>());
  LoadBytes(Back.get(), Ico);
  EXPECT_EQ(Back->Width(), 16);
  EXPECT_EQ(Back->Height(), 16);
  EXPECT_EQ(Saved(Back.get()), Ico);  // the loaded file is kept as it was

  auto Target = MakeBitmap(20, 20, clLime);
  // Drawn at (2, 2), the red centre covers 6 to 13 in both directions. Target pixel (10, 10) is
  // icon pixel (8, 8), and (2, 2) is its transparent corner.
  Target->Canvas()->Draw(2, 2, Back.get());
  EXPECT_EQ(PixelAt(Target.get(), 2, 2), clLime);
  EXPECT_EQ(PixelAt(Target.get(), 10, 10), clRed);

  HICON Big = Back->CreateHandleForSize(32, 32);
  ASSERT_NE(Big, nullptr);
  ICONINFO II{};
  GetIconInfo(Big, &II);
  BITMAP BM{};
  // An icon handle doesn't report its size directly, so the width is taken from its mask bitmap.
  GetObjectW(II.hbmMask, sizeof BM, &BM);
  EXPECT_EQ(BM.bmWidth, 32);
  // GetIconInfo creates new copies of both bitmaps for its caller, which must delete them apart
  // from the icon itself.
  DeleteObject(II.hbmMask);
  DeleteObject(II.hbmColor);
  DestroyIcon(Big);

  TOwned<TBitmap> AsBitmap(New<TBitmap>());
  AsBitmap->Assign(Back.get());
  EXPECT_EQ(AsBitmap->PixelFormat(), pf32bit);
  EXPECT_EQ(AlphaAt(AsBitmap.get(), 0, 0), 0);
  EXPECT_EQ(AlphaAt(AsBitmap.get(), 8, 8), 255);
  EXPECT_THROW(Back->SetSize(8, 8), EInvalidGraphicOperation);
}

TEST(GraphicsIcon, BadFilesRaiseInvalidGraphic) {
  // The temporary icon lives until the end of this statement, long enough for Saved to read it.
  const TBytes Good = Saved(RedSquareIcon().get());
  struct TCase {
    const char* What;
    // Offsets follow the layout of a one-image file: directory at 0, its entry at 6, the bitmap
    // header at 22. The header's bit count is thus at 22 + 14 = 36.
    size_t At;
    Cardinal Value;
    int Width;
  } Cases[] = {
      {"reserved", 0, 1, 2},          {"type", 2, 3, 2},           {"no images", 4, 0, 2},
      {"many images", 4, 500, 2},     {"offset", 18, 0x10000, 4},  {"size", 14, 4, 4},
      {"header size", 22, 3, 4},      {"bit count", 22 + 14, 5, 2}, {"zero width", 22 + 4, 0, 4},
  };
  for (const TCase& C : Cases) {
    TBytes D = Good;
    for (int I = 0; I < C.Width; ++I) D[C.At + I] = Byte(C.Value >> (8 * I));
    TOwned<TIcon> I(New<TIcon>());
    try {
      LoadBytes(I.get(), D);
      ADD_FAILURE() << C.What << ": loaded";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message(), String(SInvalidIcon)) << C.What;
    }
  }
  MutationsNeverCrash<TIcon>(Good, 1500);
}

// ---------------------------------------------------------------------------
// JPEG
TOwned<TBitmap> HalfRedHalfBlue() {
  auto B = MakeBitmap(16, 16, clRed, pf24bit);
  B->Canvas()->Brush()->SetColor(clBlue);
  // The colours meet at x = 8; the pixels tested later, at x = 2 and 13, keep clear of the edge,
  // where lossy compression blurs most.
  B->Canvas()->FillRect(Rect(8, 0, 16, 16));
  return B;
}

// Compares the three colour bytes one at a time, since a single small difference in a high byte
// would look huge in the whole number. With tolerance 30, 0x0A05F0 passes for clRed: the bytes
// differ by 15, 5 and 10.
void ExpectNear(TColor A, TColor B, int Tolerance) {
  for (int Shift : {0, 8, 16}) EXPECT_NEAR((A >> Shift) & 0xFF, (B >> Shift) & 0xFF, Tolerance) << std::hex << A;
}

TEST(GraphicsJpeg, CompressesABitmapAndDecodesItBack) {
  auto Source = HalfRedHalfBlue();
  TOwned<TJPEGImage> J(New<TJPEGImage>());
  J->Assign(Source.get());
  J->SetCompressionQuality(95);
  const TBytes Data = Saved(J.get());
  ASSERT_GT(Data.size(), 100u);
  // FF D8 is the marker that opens a JPEG stream.
  EXPECT_EQ(Data[0], 0xFF);
  EXPECT_EQ(Data[1], 0xD8);
  TOwned<TJPEGImage> Back(New<TJPEGImage>());
  LoadBytes(Back.get(), Data);
  EXPECT_EQ(Back->Width(), 16);
  EXPECT_EQ(Back->Height(), 16);
  TOwned<TBitmap> Pixels(New<TBitmap>());
  Pixels->Assign(Back.get());
  ExpectNear(Pixels->Canvas()->Pixels(2, 2), clRed, 30);
  ExpectNear(Pixels->Canvas()->Pixels(13, 13), clBlue, 30);
  // Saving must return the loaded bytes even after the image was decoded for Pixels. Compressing
  // again would lose quality and change them.
  EXPECT_EQ(Saved(Back.get()), Data);  // the loaded data is kept

  Back->SetGrayscale(true);
  Pixels->Assign(Back.get());
  const TColor G = Pixels->Canvas()->Pixels(2, 2);
  EXPECT_EQ(G & 0xFF, (G >> 8) & 0xFF);
  EXPECT_THROW(Back->SetSize(4, 4), EInvalidGraphicOperation);
}

TEST(GraphicsJpeg, BadDataRaisesTheLibrarysErrorAndHugeImagesAreRefused) {
  TOwned<TJPEGImage> J(New<TJPEGImage>());
  try {
    // Begins with a valid start marker, but FF 00 can't introduce a segment, so the decoder fails
    // after accepting the opening.
    LoadBytes(J.get(), TBytes{0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& E) {
    // A reverse search limited to position 0 matches nowhere but at the start, which makes this a
    // prefix test that ignores the rest of the message.
    EXPECT_EQ(E.Message().rfind(u"JPEG error #", 0), 0u) << UTF8Encode(E.Message());
  }
  EXPECT_TRUE(J->Empty());

  // The frame header's height and width bytes say 60000 x 60000.
  auto Source = HalfRedHalfBlue();
  TOwned<TJPEGImage> Small(New<TJPEGImage>());
  Small->Assign(Source.get());
  TBytes Data = Saved(Small.get());
  // Zero stands for not found; a real match can't be 0, since the search starts after the two-byte
  // start marker.
  size_t Sof = 0;
  // The bound keeps Sof + 8, the last byte patched below, inside the data.
  for (size_t I = 2; I + 9 < Data.size() && !Sof; ++I)
    if (Data[I] == 0xFF && Data[I + 1] == 0xC0) Sof = I;
  ASSERT_NE(Sof, 0u);
  // After the marker come two length bytes and one for precision, which puts the height at +5 and
  // the width at +7, high byte first: 0xEA60 is 60000.
  Data[Sof + 5] = 0xEA;
  Data[Sof + 6] = 0x60;
  Data[Sof + 7] = 0xEA;
  Data[Sof + 8] = 0x60;
  try {
    LoadBytes(J.get(), Data);
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), String(SImageTooLarge));
  }
  MutationsNeverCrash<TJPEGImage>(Saved(Small.get()), 400);
}

// ---------------------------------------------------------------------------
// Metafiles
TEST(GraphicsMetafile, RecordsPlaysAndRoundTripsInBothFormats) {
  TOwned<TMetafile> M(New<TMetafile>());
  M->SetSize(20, 20);
  {
    // The inner block destroys the canvas before M is examined, so that the recording is finished
    // by then.
    TOwned<TMetafileCanvas> C(New<TMetafileCanvas>(M.get(), nullptr));
    C->Brush()->SetColor(clRed);
    C->Pen()->SetColor(clRed);
    C->Rectangle(0, 0, 20, 20);
  }
  ASSERT_FALSE(M->Empty());
  EXPECT_EQ(M->Width(), 20);
  // The same recording is saved first as an enhanced metafile, then in the old format; the loaded
  // copy must report which one it came from.
  for (bool Enhanced : {true, false}) {
    M->SetEnhanced(Enhanced);
    const TBytes Data = Saved(M.get());
    TOwned<TMetafile> Back(New<TMetafile>());
    LoadBytes(Back.get(), Data);
    EXPECT_EQ(Back->Enhanced(), Enhanced);
    auto Target = MakeBitmap(20, 20, clWhite);
    Target->Canvas()->StretchDraw(Rect(0, 0, 20, 20), Back.get());
    EXPECT_EQ(PixelAt(Target.get(), 10, 10), clRed) << Enhanced;
  }
  TOwned<TMetafile> Bad(New<TMetafile>());
  // With parentheses this is 100 bytes of value 7, which match neither format's header.
  EXPECT_THROW(LoadBytes(Bad.get(), TBytes(100, 7)), EInvalidGraphic);
  // The loop ended with Enhanced false, so the file cut in half is one in the old format.
  TBytes Cut = Saved(M.get());
  Cut.resize(Cut.size() / 2);
  EXPECT_THROW(LoadBytes(Bad.get(), Cut), EInvalidGraphic);
}

}  // namespace
