#include "GdiPlusTestSupport.h"

namespace {

TEST(GdiPlusAPI, LoadsOnceAndBindsEveryEntryPoint) {
  ASSERT_TRUE(CheckGdiPlus(false));
  EXPECT_TRUE(CheckGdiPlus(true));
  for (Integer I = 0; I < GdiPlusEntryPointCount(); ++I)
    EXPECT_TRUE(GdiPlusEntryPointBound(I)) << GdiPlusEntryPointName(I);
  // PNG is required; Wine brings the other codecs too.
  CheckImageCodecs();
  for (const TGUID* Codec : {&PNGEncoder, &PNGDecoder, &JPEGEncoder, &JPEGDecoder, &GIFDecoder, &TIFFDecoder,
                             &BMPEncoder, &BMPDecoder})
    EXPECT_TRUE(IsCodecIDValid(*Codec));
}

TEST(GdiPlusAPI, GdipCheckRaisesWithTheStatusNumber) {
  EXPECT_NO_THROW(GdipCheck(Status::Ok));
  try {
    GdipCheck(Status::Win32Error);
    FAIL() << "no exception";
  } catch (const EdxGdipException& E) {
    EXPECT_EQ(E.Message(), u"Invalid operation in GDI+ (Code: 7)");
    EXPECT_EQ(E.Status(), Status::Win32Error);
    EXPECT_TRUE(dynamic_cast<const EdxException*>(&E));
  }
}

TEST(GdiPlusAPI, CodecLookupIgnoresCaseAndReportsMissingOnes) {
  TGUID Id;
  ASSERT_EQ(GetEncoderID(u"IMAGE/PNG", Id), Status::Ok);
  EXPECT_EQ(Id, PNGEncoder);
  TGUID Missing;
  EXPECT_EQ(GetDecodecID(u"image/x-none", Missing), Status::GenericError);
  EXPECT_FALSE(IsCodecIDValid(Missing));
  // A valid identifier is kept without a lookup; an optional miss stays zero.
  TGUID Kept = PNGEncoder;
  EXPECT_EQ(CheckEncoder(u"image/x-none", Kept), Status::Ok);
  EXPECT_EQ(Kept, PNGEncoder);
  CheckOptionalDecoder(u"image/x-none", Missing);
  EXPECT_FALSE(IsCodecIDValid(Missing));
}

TEST(GdiPlusAPI, CodecIdValidityIgnoresTheLastEightBytes) {
  TGUID Tail;
  for (Byte& B : Tail.D4) B = 0xFF;
  EXPECT_FALSE(IsCodecIDValid(Tail));
  TGUID Third;
  Third.D3 = 1;
  EXPECT_TRUE(IsCodecIDValid(Third));
}

TEST(GdiPlusAPI, RectanglesAndBitmaps) {
  const TdxGpRect R = MakeRect(TRect{10, 20, 30, 50});
  EXPECT_EQ(std::tuple(R.X, R.Y, R.Width, R.Height), std::tuple(10, 20, 20, 30));
  EXPECT_TRUE(dxGpRectIsEqual(dxGpMakeRectF(R), MakeRect(10.f, 20.f, 20.f, 30.f)));
  EXPECT_TRUE(dxGpRectIsEqual(dxGpMakeRectF(TRect{10, 20, 30, 50}), MakeRect(10.f, 20.f, 20.f, 30.f)));
  GpBitmap* B = dxGpCreateBitmap(TSize{5, 3});
  UINT W = 0, H = 0;
  GdipGetImageWidth(B, &W);
  GdipGetImageHeight(B, &H);
  EXPECT_EQ(std::pair(W, H), std::pair(5u, 3u));
  GdipDisposeImage(B);
  EXPECT_THROW(dxGpCreateBitmap(0, 0), EdxGdipException);
}

// A system without one of the bound functions runs without GDI+: the
// functions before it are bound, the later ones are not, and nothing is
// shown. The real name brings GDI+ back after an unload.
TEST(GdiPlusAPI, AMissingEntryPointTurnsGdiPlusOff) {
  dxGDIPlusClassesModule.Finalization();  // no GDI+ objects may outlive the unload
  GdiPlusUnload();
  const Integer Missing = GdiPlusEntryPointCount() / 2;
  SetGdiPlusEntryPointLookupName(Missing, "GdipNoSuchFunction");
  EXPECT_FALSE(CheckGdiPlus(false));
  EXPECT_FALSE(CheckGdiPlus(false));  // remembered, not retried
  for (Integer I = 0; I < GdiPlusEntryPointCount(); ++I)
    EXPECT_EQ(GdiPlusEntryPointBound(I), I < Missing) << GdiPlusEntryPointName(I);
  TGUID Id;
  EXPECT_EQ(GetEncoderID(u"image/png", Id), Status::GenericError);

  SetGdiPlusEntryPointLookupName(Missing, nullptr);
  EXPECT_FALSE(CheckGdiPlus(false));
  GdiPlusUnload();
  EXPECT_TRUE(CheckGdiPlus(false));
  EXPECT_TRUE(GdiPlusEntryPointBound(GdiPlusEntryPointCount() - 1));
  dxGDIPlusClassesModule.Initialization();
  EXPECT_EQ(TPicture::FindFileFormat(u"png").Get(), TdxPNGImage::StaticClass());
}

// Pictures and graphic objects may outlive GDI+: freed after the unload
// they release nothing.
TEST(GdiPlusAPI, ObjectsOutliveTheUnload) {
  dxGDIPlusClassesModule.Finalization();
  TOwned<TdxSmartImage> Image(gptest::LoadPicture("quad.png"));
  TOwned<TdxGPBrush> Brush(New<TdxGPBrush>());
  Brush->SetColor(0xFF00FF00);
  Brush->Handle();
  TOwned<TdxGPPen> Pen(New<TdxGPPen>());
  Pen->Handle();
  TOwned<TdxGPPath> Path(New<TdxGPPath>());
  TOwned<TdxGPRegion> Region(New<TdxGPRegion>());
  gptest::TSurface Surface(4, 4);
  TOwned<TdxGPCanvas> Canvas(Surface.Canvas());
  Canvas->SaveClipRegion();
  GdiPlusUnload();
  EXPECT_FALSE(GdiPlusLoaded());
  EXPECT_NO_THROW({
    Image.reset();
    Brush.reset();
    Pen.reset();
    Path.reset();
    Region.reset();
    Canvas.reset();
  });
  EXPECT_TRUE(CheckGdiPlus(false));
  dxGDIPlusClassesModule.Initialization();
}

// Without GDI+ the picture formats are not registered, and a picture used
// anyway raises instead of crashing.
TEST(GdiPlusAPI, NoPictureFormatsWithoutGdiPlus) {
  dxGDIPlusClassesModule.Finalization();
  GdiPlusUnload();
  SetGdiPlusEntryPointLookupName(0, "GdipNoSuchFunction");
  dxGDIPlusClassesModule.Initialization();
  EXPECT_FALSE(GdiPlusLoaded());
  EXPECT_FALSE(TPicture::FindFileFormat(u"png"));
  EXPECT_FALSE(GetClass(u"TdxSmartImage"));
  TOwned<TdxSmartImage> Image(New<TdxSmartImage>());
  try {
    Image->LoadFromStream(gptest::StreamOf(gptest::Picture("quad.png")).get());
    ADD_FAILURE() << "no exception";
  } catch (const EdxGdipException& E) {
    EXPECT_EQ(E.Status(), Status::GdiplusNotInitialized);
  }
  EXPECT_TRUE(Image->Empty());
  dxGDIPlusClassesModule.Finalization();
  SetGdiPlusEntryPointLookupName(0, nullptr);
  GdiPlusUnload();
  dxGDIPlusClassesModule.Initialization();
  EXPECT_EQ(TPicture::FindFileFormat(u"jpg").Get(), TdxSmartImage::StaticClass());
  EXPECT_EQ(GetClass(u"TdxSmartImage"), TdxSmartImage::StaticClass());
}

}  // namespace
