#include "GdiPlusTestSupport.h"

#include "ByteOrder.h"
#include "Clipbrd.h"
#include "dxHashUtils.h"
#include "NvForegroundTurn.h"

#include <cstring>

namespace {
using namespace gptest;

struct TFormatCase {
  const char* File;
  TdxImageDataFormat Format;
  Integer Tolerance;  // JPEG is lossy
};
const TFormatCase Formats[] = {{"quad.png", dxImagePng, 0},
                               {"quad.bmp", dxImageMemoryBmp, 0},  // through the framework's bitmap
                               {"quad.tif", dxImageTiff, 0},
                               {"quad.gif", dxImageGif, 0},
                               {"quad.jpg", dxImageJpeg, 12}};

bool StartsWith(const TBytes& ABytes, const TBytes& APrefix) {
  return ABytes.size() >= APrefix.size() && std::equal(APrefix.begin(), APrefix.end(), ABytes.begin());
}

TEST(GdiPlusImages, EveryFormatLoadsWithItsPixels) {
  for (const TFormatCase& F : Formats) {
    SCOPED_TRACE(F.File);
    TOwned<TdxSmartImage> Image(LoadPicture(F.File));
    EXPECT_EQ(Image->ImageDataFormat(), F.Format);
    EXPECT_EQ(Image->Size(), (TSize{16, 12}));
    EXPECT_FALSE(Image->Empty());
    EXPECT_FALSE(Image->IsAlphaUsed());
    ExpectQuadrants(Image->GetBitmapBits(), 16, 12, F.Tolerance);
  }
  TOwned<TdxSmartImage> Alpha(LoadPicture("alpha.png"));
  EXPECT_TRUE(Alpha->IsAlphaUsed());
  EXPECT_TRUE(Alpha->Transparent());
  const TRGBColors Bits = Alpha->GetBitmapBits();
  EXPECT_EQ(PixelOf(Bits, 8, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(Bits, 8, 6, 6) >> 24, 0u);
}

// Each format saves into each codec and loads back with the same picture.
// Wine's encoders leave two gaps: its GIF encoder writes no pixels for a
// picture that is not already indexed, and its BMP encoder misstates the
// file size of an indexed picture, which the framework's reader refuses.
TEST(GdiPlusImages, SavedPicturesLoadBack) {
  // Signatures held by value: a pair's initializer_list would outlive the
  // array behind it, and optimized builds read garbage there.
  const std::pair<TdxImageDataFormat, TBytes> Targets[] = {
      {dxImagePng, {0x89, 'P', 'N', 'G'}}, {dxImageBitmap, {'B', 'M'}}, {dxImageTiff, {}},
      {dxImageGif, {'G', 'I', 'F', '8'}},  {dxImageJpeg, {0xFF, 0xD8}}};
  for (const TFormatCase& F : Formats) {
    TOwned<TdxSmartImage> Source(LoadPicture(F.File));
    for (const auto& [Target, Signature] : Targets) {
      SCOPED_TRACE(std::string(F.File) + " as " + std::to_string(Target));
      const bool Indexed = F.Format == dxImageGif;
      if ((Target == dxImageGif && !Indexed) || (Target == dxImageBitmap && Indexed)) continue;
      const TBytes Bytes = Saved(Source.get(), Target);
      EXPECT_TRUE(StartsWith(Bytes, Signature));
      TOwned<TdxSmartImage> Back(LoadImage(Bytes));
      EXPECT_EQ(Back->Size(), (TSize{16, 12}));
      const Integer Tolerance = Target == dxImageJpeg && F.Format != dxImageJpeg ? 40 : F.Tolerance;
      ExpectQuadrants(Back->GetBitmapBits(), 16, 12, Tolerance);
      if (Tolerance == 0) {
        EXPECT_TRUE(Back->Compare(Source.get()));
      }
      EXPECT_EQ(Source->ImageDataFormat(), F.Format);  // saving leaves the image as it was
    }
  }
}

// The raw data is written unchanged in the image's own format, however often
// it is saved and whatever else it was saved as.
TEST(GdiPlusImages, OwnFormatSavesTheRawDataUnchanged) {
  const TBytes Jpeg = Picture("quad.jpg");
  TOwned<TdxSmartImage> Image(LoadImage(Jpeg));
  EXPECT_EQ(Saved(Image.get(), dxImageJpeg), Jpeg);
  EXPECT_TRUE(StartsWith(Saved(Image.get(), dxImagePng), {0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(Image->ImageDataFormat(), dxImageJpeg);
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  Image->SaveToStream(S.get());
  Image->SaveToStream(S.get());
  TBytes Twice = Jpeg;
  Twice.insert(Twice.end(), Jpeg.begin(), Jpeg.end());
  EXPECT_EQ(BytesOf(S.get()), Twice);
  // The PNG class stores PNG whatever it holds.
  TOwned<TdxPNGImage> Png(LoadImage<TdxPNGImage>(Jpeg));
  TOwned<TMemoryStream> P(New<TMemoryStream>());
  Png->SaveToStream(P.get());
  EXPECT_TRUE(StartsWith(BytesOf(P.get()), {0x89, 'P', 'N', 'G'}));
  // Converting re-encodes.
  Image->SetImageDataFormat(dxImagePng);
  EXPECT_EQ(Image->ImageDataFormat(), dxImagePng);
  ExpectQuadrants(Image->GetBitmapBits(), 16, 12, 12);
  EXPECT_THROW(Saved(Image.get(), dxImageExif), EdxException);
  EXPECT_THROW(dxGetImageEncoder(dxImageUnknown), EdxException);
}

TEST(GdiPlusImages, ResizeAndScale) {
  TOwned<TdxSmartImage> Image(LoadPicture("quad.png"));
  Image->Resize(32, 24);
  EXPECT_EQ(Image->Size(), (TSize{32, 24}));
  ExpectQuadrants(Image->GetBitmapBits(), 32, 24, 0);
  Image->Scale(1, 4);
  EXPECT_EQ(Image->Size(), (TSize{8, 6}));
  // A size asked before the handle exists is applied when it is made.
  TOwned<TdxSmartImage> Copy(New<TdxSmartImage>());
  TOwned<TdxSmartImage> Source(LoadPicture("quad.jpg"));
  Copy->Assign(Source.get());
  EXPECT_FALSE(Copy->HandleAllocated());
  Copy->Resize(64, 48);
  EXPECT_FALSE(Copy->HandleAllocated());
  EXPECT_EQ(Copy->Size(), (TSize{64, 48}));
  ExpectQuadrants(Copy->GetBitmapBits(), 64, 48, 12);
}

TEST(GdiPlusImages, StretchDrawOntoADeviceContext) {
  TOwned<TdxSmartImage> Image(LoadPicture("quad.gif"));
  TSurface S(40, 30, 0xFFFFFF);
  Image->StretchDraw(S.DC(), TRect{0, 0, 32, 24});
  EXPECT_EQ(S.At(8, 6), 0xFF0000u);
  EXPECT_EQ(S.At(24, 6), 0x00FF00u);
  EXPECT_EQ(S.At(8, 18), 0x0000FFu);
  EXPECT_EQ(S.At(24, 18), 0xFFFFFFu);
  EXPECT_EQ(S.Count(TRect{32, 0, 40, 30}, 0xFFFFFF), 240);
  EXPECT_EQ(dxGPPaintCanvas()->Handle(), nullptr);  // the pass is over
  S.Fill(0xFFFFFF);
  Image->StretchDraw(S.DC(), TRect{0, 0, 16, 12}, 128);
  EXPECT_TRUE(Near(S.At(4, 3), 0xFF7F7F, 2)) << std::hex << S.At(4, 3);
  TOwned<TdxSmartImage> Alpha(LoadPicture("alpha.png"));
  S.Fill(0x0000FF);
  Alpha->StretchDraw(S.DC(), dxRectF(0, 0, 8, 8), dxRectF(0, 0, 8, 8));
  EXPECT_EQ(S.At(1, 1), 0xFF0000u);
  EXPECT_EQ(S.At(6, 6), 0x0000FFu);  // transparent half shows the background
  // Through a framework canvas.
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(16, 12);
  Bitmap->Canvas()->Draw(0, 0, Image.get());
  TRGBColors Bits;
  ASSERT_TRUE(GetBitmapBits(Bitmap.get(), Bits, true));
  EXPECT_EQ(PixelOf(Bits, 16, 4, 3) & 0xFFFFFF, 0xFF0000u);
}

TEST(GdiPlusImages, EmptyImagesSizesAndComparison) {
  TOwned<TdxGPImage> Empty(TdxGPImage::CreateSize(TSize{0, 0}));
  EXPECT_TRUE(Empty->Empty());
  EXPECT_EQ(std::pair(Empty->Width(), Empty->Height()), std::pair(0, 0));
  EXPECT_EQ(Empty->GetHashCode(), 0);
  TOwned<TdxGPImage> Other(New<TdxGPImage>());
  EXPECT_TRUE(Empty->Compare(Other.get()));
  TOwned<TdxGPImage> A(TdxGPImage::CreateSize(TSize{2, 2}, 0xFF102030));
  TOwned<TdxGPImage> B(TdxGPImage::CreateSize(TSize{2, 3}, 0xFF102030));
  TOwned<TdxGPImage> C(TdxGPImage::CreateSize(TSize{2, 2}, 0xFF102030));
  EXPECT_FALSE(A->Compare(B.get()));
  EXPECT_TRUE(A->Compare(C.get()));
  EXPECT_TRUE(A->Equals(C.get()));
  EXPECT_EQ(A->GetHashCode(), C->GetHashCode());
  C->ChangeColor(clRed);
  EXPECT_FALSE(A->Equals(C.get()));
  TOwned<TdxGPImage> Clone(TOwned<TdxSmartImage>(LoadPicture("quad.png"))->Clone());
  EXPECT_TRUE(Clone->IsExactly<TdxSmartImage>());
  EXPECT_EQ(Clone->ImageDataFormat(), dxImagePng);
  Clone->Clear();
  EXPECT_TRUE(Clone->Empty());
}

// A 32-bit bitmap without any alpha is opaque; one of only zero pixels is
// fully transparent.
TEST(GdiPlusImages, ThirtyTwoBitBitmapsAndTheirAlpha) {
  TOwned<TBitmap> Bitmap(New<TBitmap>());
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(2, 2);
  SetBitmapBits(Bitmap.get(), TRGBColors(4, TRGBQuad{0x30, 0x20, 0x10, 0}), true);
  TOwned<TdxGPImage> Opaque(TdxGPImage::CreateFromBitmap(Bitmap.get()));
  EXPECT_FALSE(Opaque->IsAlphaUsed());
  EXPECT_EQ(PixelOf(Opaque->GetBitmapBits(), 2, 1, 1), 0xFF102030u);
  SetBitmapBits(Bitmap.get(), TRGBColors(4, TRGBQuad{0, 0, 0, 0}), true);
  TOwned<TdxGPImage> Clear(TdxGPImage::CreateFromBitmap(Bitmap.get()));
  EXPECT_TRUE(Clear->IsAlphaUsed());
  EXPECT_EQ(PixelOf(Clear->GetBitmapBits(), 2, 1, 1), 0u);
  // Below 32 bits the bitmap's handle is copied.
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->Canvas()->Brush()->SetColor(clLime);
  Bitmap->Canvas()->FillRect(TRect{0, 0, 2, 2});
  TOwned<TdxGPImage> Rgb(TdxGPImage::CreateFromHBitmap(Bitmap->Handle()));
  EXPECT_EQ(Rgb->ImageDataFormat(), dxImageMemoryBmp);
  EXPECT_EQ(PixelOf(Rgb->GetBitmapBits(), 2, 0, 0), 0xFF00FF00u);
  TOwned<TBitmap> Back(Rgb->GetAsBitmap());
  EXPECT_EQ(std::pair(Back->Width(), Back->PixelFormat()), std::pair(2, pf32bit));
}

TEST(GdiPlusImages, LoadFromBitsKeepsItsOwnCopy) {
  TRGBColors Bits(4, TRGBQuad{0x30, 0x20, 0x10, 0});
  const TRGBColors Before = Bits;
  TOwned<TdxGPImage> Image(TdxGPImage::CreateFromBits(2, 2, Bits, false));
  EXPECT_EQ(PixelOf(Image->GetBitmapBits(), 2, 0, 0), 0xFF102030u);
  TOwned<TdxGPCanvas> Canvas(Image->CreateCanvas());
  dxGpFillRect(Canvas->Handle(), TRect{0, 0, 1, 1}, 0xFFFFFFFF);
  Canvas.reset();
  EXPECT_EQ(PixelOf(Image->GetBitmapBits(), 2, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(std::memcmp(Bits.data(), Before.data(), Bits.size() * sizeof(TRGBQuad)), 0);
  EXPECT_THROW(Image->LoadFromBits(4, 4, Bits, true), EdxGdipException);  // too few pixels
}

TEST(GdiPlusImages, ChangeColorKeepsTheShape) {
  TOwned<TdxSmartImage> Image(LoadPicture("alpha.png"));
  const Integer Hash = Image->GetHashCode();
  Image->ChangeColor(clNone);
  Image->ChangeColor(clDefault);
  EXPECT_EQ(Image->GetHashCode(), Hash);
  Image->ChangeColor(clBlue);
  const TRGBColors Bits = Image->GetBitmapBits();
  EXPECT_EQ(PixelOf(Bits, 8, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(PixelOf(Bits, 8, 6, 6), 0u);
}

TEST(GdiPlusImages, CompositionAndTextureBrush) {
  TOwned<TdxGPImage> Red(TdxGPImage::CreateSize(TSize{4, 4}, 0xFFFF0000));
  TOwned<TdxGPImage> Blue(TdxGPImage::CreateSize(TSize{2, 2}, 0xFF0000FF));
  TOwned<TdxGPImage> Mixed(Red->MakeComposition(Blue.get(), 255, 255));
  EXPECT_EQ(Mixed->Size(), (TSize{4, 4}));
  EXPECT_EQ(PixelOf(Mixed->GetBitmapBits(), 4, 1, 1), 0xFF0000FFu);
  TOwned<TdxGPImage> Half(Red->MakeComposition(Blue.get(), 0, 255));
  EXPECT_TRUE(Half->Compare(Red.get()));

  TOwned<TdxGPBrush> Brush(New<TdxGPBrush>());
  Brush->SetStyle(gpbsTexture);
  Brush->SetTexture(Blue.get());
  TSurface S(10, 10, 0xFFFFFF);
  TOwned<TdxGPCanvas> C(S.Canvas());
  C->Rectangle(TRect{1, 1, 9, 9}, nullptr, Brush.get());
  EXPECT_EQ(S.Count(TRect{1, 1, 8, 8}, 0x0000FF), 49);
}

TEST(GdiPlusImages, FieldValuesWithAndWithoutTheGraphicHeader) {
  const TBytes Png = Picture("quad.png");
  TBytes WithHeader = {1, 0, 0, 1};
  const Cardinal N = Cardinal(Png.size());
  for (int I = 0; I < 4; ++I) WithHeader.push_back(Byte(N >> (8 * I)));
  WithHeader.insert(WithHeader.end(), Png.begin(), Png.end());
  auto FromBytes = [](const TBytes& B) { return Variant::FromAnsiString(AnsiString(B.begin(), B.end())); };
  TOwned<TdxSmartImage> A(New<TdxSmartImage>()), B(New<TdxSmartImage>());
  A->LoadFromFieldValue(FromBytes(Png));
  B->LoadFromFieldValue(FromBytes(WithHeader));
  EXPECT_EQ(A->Size(), (TSize{16, 12}));
  EXPECT_TRUE(A->Compare(B.get()));
  Variant Array = VarArrayCreate({0, Integer(Png.size()) - 1}, varByte);
  std::memcpy(VarArrayLock(Array), Png.data(), Png.size());
  VarArrayUnlock(Array);
  TOwned<TdxSmartImage> C(New<TdxSmartImage>());
  C->LoadFromFieldValue(Array);
  EXPECT_TRUE(C->Compare(A.get()));
  TOwned<TdxSmartImage> Short(New<TdxSmartImage>());
  EXPECT_NO_THROW(Short->LoadFromFieldValue(FromBytes(TBytes(Png.begin(), Png.begin() + 7))));
  EXPECT_TRUE(Short->Empty());
  EXPECT_NO_THROW(Short->LoadFromFieldValue(Variant(42)));
}

// Every malformed stored picture raises a clear error (the stream's read
// error below 14 bytes, the framework's for a bad bitmap file, GDI+'s for
// the rest) and leaves the image empty.
TEST(GdiPlusImages, MalformedDataRaisesAndLeavesTheImageEmpty) {
  const TBytes Png = Picture("quad.png"), Jpeg = Picture("quad.jpg"), Gif = Picture("quad.gif");
  auto Cut = [](const TBytes& B, size_t N) { return TBytes(B.begin(), B.begin() + std::min(N, B.size())); };
  TBytes BadBmp = {'B', 'M'};
  BadBmp.resize(40, 0xEE);
  enum TRaised { rNone, rRead, rGraphic, rGdip };
  const std::tuple<const char*, TBytes, TRaised> Cases[] = {
      {"one byte", {0x42}, rRead},
      {"13 bytes", TBytes(13, 0x11), rRead},
      {"bitmap header, bad body", BadBmp, rGraphic},
      {"png signature only", Cut(Png, 8), rRead},
      {"png cut in half", Cut(Png, Png.size() / 2), rGdip},
      {"jpeg start only", Cut(Jpeg, 2), rRead},
      {"jpeg cut in half", Cut(Jpeg, Jpeg.size() / 2), rGdip},
      {"gif header only", Cut(Gif, 13), rRead},
      {"gif cut after its screen", Cut(Gif, 20), rGdip},
      {"noise", TBytes(64, 0x5A), rGdip},
  };
  for (const auto& [Name, Bytes, Expected] : Cases) {
    SCOPED_TRACE(Name);
    TOwned<TdxSmartImage> Image(New<TdxSmartImage>());
    TRaised Raised = rNone;
    try {
      Image->ReadData(StreamOf(Bytes).get());
    } catch (const EdxGdipException&) {
      Raised = rGdip;
    } catch (const EReadError&) {
      Raised = rRead;
    } catch (const EInvalidGraphic&) {
      Raised = rGraphic;
    }
    EXPECT_EQ(Raised, Expected);
    EXPECT_TRUE(Image->Empty());
    EXPECT_FALSE(Image->HandleAllocated());
  }
}

// A well-formed PNG loaded deferred is decoded on first need, to the same
// picture; damage its chunks show raises at once, as an ordinary load; a
// picture whose chunks are intact but whose pixels cannot be decoded raises
// once, on first need, and is empty afterwards.
TEST(GdiPlusImages, DeferredPngDecodesOnFirstNeed) {
  const TBytes Png = Picture("quad.png");
  auto Deferred = [](const TBytes& ABytes) {
    TOwned<TdxPNGImage> Image(New<TdxPNGImage>());
    Image->LoadFromStreamDeferred(StreamOf(ABytes).get());
    return Image;
  };
  TOwned<TdxPNGImage> Image = Deferred(Png);
  EXPECT_FALSE(Image->HandleAllocated());
  EXPECT_EQ(Image->Size(), (TSize{16, 12}));
  EXPECT_TRUE(Image->HandleAllocated());
  EXPECT_EQ(Image->ImageDataFormat(), dxImagePng);
  const TRGBColors Bits = Image->GetBitmapBits(), Eager = LoadImage<TdxPNGImage>(Png)->GetBitmapBits();
  ASSERT_EQ(Bits.size(), Eager.size());
  EXPECT_EQ(std::memcmp(Bits.data(), Eager.data(), Bits.size() * sizeof(TRGBQuad)), 0);
  EXPECT_EQ(Saved(Image.get(), dxImagePng), Png);

  // The first chunk after the signature is the header; its data starts at 16.
  ASSERT_EQ(std::string(Png.begin() + 12, Png.begin() + 16), "IHDR");
  TBytes BadCrc = Png;
  BadCrc[20] ^= 1;  // the width's last byte, under the header's CRC
  const TBytes Cut(Png.begin(), Png.begin() + Png.size() / 2);
  for (const TBytes& Damaged : {BadCrc, Cut}) {
    TOwned<TdxPNGImage> Bad(New<TdxPNGImage>());
    EXPECT_THROW(Bad->LoadFromStreamDeferred(StreamOf(Damaged).get()), EdxGdipException);
    EXPECT_TRUE(Bad->Empty());
  }

  // Pixel data that is no zlib stream, under a right CRC.
  TBytes BadPixels = Png;
  size_t At = 8;
  while (std::string(BadPixels.begin() + At + 4, BadPixels.begin() + At + 8) != "IDAT")
    At += 12 + GetBE32(BadPixels.data() + At);
  const Cardinal Length = GetBE32(BadPixels.data() + At);
  BadPixels[At + 8] = BadPixels[At + 9] = 0xFF;
  const Cardinal Crc = dxCRC32(BadPixels.data() + At + 4, Integer(Length + 4));
  for (int I = 0; I < 4; ++I) BadPixels[At + 8 + Length + I] = Byte(Crc >> (24 - 8 * I));
  TOwned<TdxPNGImage> Undecodable = Deferred(BadPixels);
  EXPECT_FALSE(Undecodable->HandleAllocated());
  EXPECT_THROW(Undecodable->Handle(), EdxGdipException);
  EXPECT_TRUE(Undecodable->Empty());
  EXPECT_EQ(Undecodable->Handle(), nullptr);
}

// A PNG kept undecoded tells its size from its header, as decoding would
// give it (a size set before decoding included), and stays undecoded; a
// header whose width or height is zero is no size, so such a PNG is decoded
// and refused at once rather than kept.
TEST(GdiPlusImages, DeferredPngTellsItsSizeUndecoded) {
  const TBytes Png = Picture("quad.png");
  TOwned<TdxPNGImage> Image(New<TdxPNGImage>());
  Image->LoadFromStreamDeferred(StreamOf(Png).get());
  EXPECT_EQ(Image->PeekSize(), (TSize{16, 12}));
  EXPECT_FALSE(Image->HandleAllocated());
  EXPECT_EQ(Image->GetSize(), (TSize{16, 12}));
  EXPECT_TRUE(Image->HandleAllocated());
  EXPECT_EQ(Image->PeekSize(), (TSize{16, 12}));

  TOwned<TdxPNGImage> Resized(New<TdxPNGImage>());
  Resized->LoadFromStreamDeferred(StreamOf(Png).get());
  Resized->Resize(8, 6);
  EXPECT_EQ(Resized->PeekSize(), (TSize{8, 6}));
  EXPECT_FALSE(Resized->HandleAllocated());
  EXPECT_EQ(Resized->GetSize(), (TSize{8, 6}));

  // The header's width and height lie at 16 and 20, under its CRC at 29.
  for (size_t Field : {size_t(16), size_t(20)}) {
    SCOPED_TRACE(Field);
    TBytes NoSize = Png;
    for (size_t I = 0; I < 4; ++I) NoSize[Field + I] = 0;
    const Cardinal Crc = dxCRC32(NoSize.data() + 12, 17);
    for (int I = 0; I < 4; ++I) NoSize[29 + I] = Byte(Crc >> (24 - 8 * I));
    TOwned<TdxPNGImage> Bad(New<TdxPNGImage>());
    EXPECT_THROW(Bad->LoadFromStreamDeferred(StreamOf(NoSize).get()), EdxGdipException);
    EXPECT_TRUE(Bad->Empty());
    EXPECT_EQ(Bad->PeekSize(), cxNullSize);
  }
}

// Mutated PNG, JPEG and GIF data loads or raises the GDI+ or picture error.
TEST(GdiPlusImages, MutatedPicturesNeverCrash) {
  for (const char* File : {"quad.png", "quad.jpg", "quad.gif"}) {
    const TBytes Valid = Picture(File);
    UInt64 State = 12345;
    auto Next = [&] {
      State = State * 6364136223846793005ULL + 1442695040888963407ULL;
      return Cardinal(State >> 33);
    };
    for (int Round = 0; Round < 150; ++Round) {
      TBytes D = Valid;
      for (Cardinal E = 1 + Next() % 6; E > 0; --E) {
        switch (Next() % 3) {
          case 0: D[Next() % D.size()] = Byte(Next()); break;
          case 1: D[Next() % D.size()] ^= Byte(1u << (Next() % 8)); break;
          default: D.resize(Next() % D.size() + 1); break;
        }
      }
      TOwned<TdxSmartImage> Image(New<TdxSmartImage>());
      try {
        Image->LoadFromStream(StreamOf(D).get());
        Image->GetBitmapBits();
      } catch (const EdxGdipException&) {
      } catch (const EReadError&) {
      } catch (const EInvalidGraphic&) {
      }
    }
  }
}

TEST(GdiPlusImages, RegisteredPictureFormats) {
  for (auto [Ext, Class] : {std::pair(u"png", TdxPNGImage::StaticClass()), std::pair(u"jpg", TdxSmartImage::StaticClass()),
                            std::pair(u"jpeg", TdxSmartImage::StaticClass()), std::pair(u"gif", TdxSmartImage::StaticClass()),
                            std::pair(u"tif", TdxSmartImage::StaticClass()), std::pair(u"tiff", TdxSmartImage::StaticClass())})
    EXPECT_EQ(TPicture::FindFileFormat(Ext).Get(), Class) << UTF8Encode(Ext);
  const String Filter = GraphicFilter(nullptr);
  for (const char16_t* Text : {u"PNG graphics", u"JPEG graphics", u"GIF graphics", u"TIFF graphics"})
    EXPECT_NE(Filter.find(Text), String::npos) << UTF8Encode(Text);
  EXPECT_EQ(GetClass(u"TdxPNGImage"), TdxPNGImage::StaticClass());
  EXPECT_EQ(ImageClipboardFormats[dxImageBitmap], CF_BITMAP);
  EXPECT_EQ(ImageClipboardFormats[dxImagePng], Word(RegisterClipboardFormatW(L"PNG")));
  EXPECT_TRUE(TdxGPImage::IsSupportClipboardFormat(CF_BITMAP));
  EXPECT_FALSE(TdxGPImage::IsSupportClipboardFormat(0));

  // A picture keeps the class and the file bytes in its stored form.
  TOwned<TPicture> Picture(New<TPicture>());
  TOwned<TdxSmartImage> Jpeg(LoadPicture("quad.jpg"));
  Picture->SetGraphic(Jpeg.get());
  TOwned<TMemoryStream> Stored(New<TMemoryStream>());
  Picture->WriteData(Stored.get());
  Stored->SetPosition(0);
  TOwned<TPicture> Back(New<TPicture>());
  Back->ReadData(Stored.get());
  ASSERT_TRUE(Back->Graphic());
  EXPECT_TRUE(Back->Graphic()->IsExactly<TdxSmartImage>());
  EXPECT_EQ(Saved(static_cast<TdxSmartImage*>(Back->Graphic()), dxImageJpeg), gptest::Picture("quad.jpg"));
}

// The system clipboard is shared by every test process: clipboard tests
// hold the desktop turn.
using TClipboardTurn = nv::test::TForegroundTurn;

TEST(GdiPlusImages, ClipboardCarriesTheEncodedPicture) {
  TClipboardTurn Turn;
  TOwned<TdxSmartImage> Image(LoadPicture("quad.png"));
  Image->CopyToClipboard();
  EXPECT_TRUE(TdxGPImage::HasClipboardFormat());
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TOwned<TdxSmartImage> Pasted(New<TdxSmartImage>());
  Pasted->PasteFromClipboard();
  EXPECT_EQ(Pasted->ImageDataFormat(), dxImagePng);  // PNG comes first in the search order
  EXPECT_TRUE(Pasted->Compare(Image.get()));
  TOwned<TdxSmartImage> Ignored(LoadPicture("quad.gif"));
  Ignored->LoadFromClipboardFormat(Word(RegisterClipboardFormatW(L"Not a picture format")), 0, nullptr);
  EXPECT_EQ(Ignored->ImageDataFormat(), dxImageGif);
  Image->CutToClipboard();
  EXPECT_TRUE(Image->Empty());
  Clipboard()->Clear();
}

TEST(GdiPlusImages, MetafilesKeepTheirData) {
  TOwned<TMetafile> Metafile(New<TMetafile>());
  Metafile->SetSize(20, 10);
  {
    TOwned<TMetafileCanvas> Canvas(New<TMetafileCanvas>(Metafile.get(), HDC(nullptr)));
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(TRect{0, 0, 20, 10});
  }
  TOwned<TdxSmartImage> Image(New<TdxSmartImage>());
  Image->Assign(Metafile.get());
  EXPECT_EQ(Image->ImageDataFormat(), dxImageEmf);
  TOwned<TMemoryStream> Emf(New<TMemoryStream>());
  Metafile->SaveToStream(Emf.get());
  EXPECT_EQ(Saved(Image.get(), dxImageEmf), BytesOf(Emf.get()));
  TOwned<TMetafile> Back(New<TMetafile>());
  Back->Assign(Image.get());
  EXPECT_FALSE(Back->Empty());
}

// The image data's own memory stream holds exactly what it is asked for;
// what no block holds is refused with its bytes kept, and a capacity below
// the size takes the size down, so reads stay inside the block.
TEST(GdiPlusImages, ImageDataStreamStaysInsideItsBlock) {
  TOwned<TdxGPMemoryStream> S(New<TdxGPMemoryStream>());
  TBytes Bytes(300);
  for (size_t I = 0; I < Bytes.size(); ++I) Bytes[I] = Byte(I * 13);
  S->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
  S->SetPosition(7);
  const Int64 Size = S->Size();
  for (const Int64 R : {INT64_MAX, INT64_MAX - 8191, Int64(1) << 62, Int64(1) << 40}) {
    EXPECT_THROW(S->SetSize(R), EStreamError) << R;
    EXPECT_THROW(S->SetCapacity(R), EStreamError) << R;
    S->SetPosition(R - 1);
    EXPECT_THROW(S->WriteBuffer("abcd", 4), EStreamError) << R;
    EXPECT_EQ(S->Size(), Size);
    EXPECT_EQ(S->Capacity(), Size);
    EXPECT_EQ(BytesOf(S.get()), Bytes);
  }
  S->SetPosition(Size);
  S->SetCapacity(10);
  EXPECT_EQ(S->Capacity(), 10);
  EXPECT_EQ(S->Size(), 10);
  EXPECT_EQ(S->Position(), 10);
  S->SetPosition(0);
  TBytes Back(Bytes.size());
  EXPECT_EQ(S->Read(Back.data(), Integer(Back.size())), 10);
  EXPECT_TRUE(std::equal(Back.begin(), Back.begin() + 10, Bytes.begin()));
}

}  // namespace
