// The image module's graphic classes, picture blobs and menu images with the
// modules running: the registry's order and its ASCII name lookup under a
// Turkish locale, a blob round trip per class with and without the header,
// corrupt and non-blob values giving an empty picture, and the seven menu
// images from the program's resources.
#include "GraphicsTestSupport.h"
#include "Jpeg.h"
#include "PngArtefact.h"
#include "cxImage.h"

#include <gtest/gtest.h>

namespace {

using gxtest::CountNot;

// Helpers here build a small graphic of a given class, save it to a blob and wrap that blob in the
// value forms a load may meet. The tests pass those values through Loaded into a picture that
// already holds a bitmap, so both a replaced and a cleared graphic can be seen. Registry tests
// walk the same class list that drives the round trips, and the menu test draws onto white
// surfaces and counts pixels.
class TFakeLocaleScope {
 public:
  explicit TFakeLocaleScope(const String& AName) { SetLocale(MakeFakeLocale(AName)); }
  // Sets en-US whatever was in force before, so a nested scope would not bring back the outer
  // one's locale.
  ~TFakeLocaleScope() { SetLocale(MakeFakeLocale(u"en-US")); }
};

// Red with a blue top left quarter. The sides differ, 12 by 8, so swapped dimensions would show.
TOwned<TBitmap> SampleBitmap() {
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetPixelFormat(pf24bit);
  B->SetSize(12, 8);
  B->Canvas()->Brush()->SetColor(clRed);
  B->Canvas()->FillRect(TRect{0, 0, 12, 8});
  B->Canvas()->Brush()->SetColor(clBlue);
  B->Canvas()->FillRect(TRect{0, 0, 6, 4});
  return B;
}

// A small graphic of the class, as a program would make one.
TOwned<TGraphic> SampleGraphic(TGraphicClass AClass) {
  TOwned<TBitmap> B = SampleBitmap();
  if (AClass == TBitmap::StaticClass()) return TOwned<TGraphic>(B.release());
  if (AClass == TIcon::StaticClass()) {
    TOwned<TBitmap> Mask(New<TBitmap>());
    Mask->SetMonochrome(true);
    Mask->SetSize(12, 8);
    // CreateIconIndirect copies both bitmaps, so Mask and B may be freed when this function
    // returns.
    ICONINFO Info{TRUE, 0, 0, Mask->Handle(), B->Handle()};
    TOwned<TIcon> I(New<TIcon>());
    I->SetHandle(CreateIconIndirect(&Info));
    return TOwned<TGraphic>(I.release());
  }
  if (AClass == TMetafile::StaticClass()) {
    TOwned<TMetafile> M(New<TMetafile>());
    M->SetSize(12, 8);
    {
      // The canvas records into the metafile and hands the recording over when destroyed, so it
      // needs its own block, closed before M is released.
      TOwned<TMetafileCanvas> C(New<TMetafileCanvas>(M.get(), HDC(nullptr)));
      C->Draw(0, 0, B.get());
    }
    return TOwned<TGraphic>(M.release());
  }
  if (AClass == TdxPNGImage::StaticClass()) return TOwned<TGraphic>(TdxGPImage::CreateFromBitmap<TdxPNGImage>(B.get()));
  if (AClass == TdxSmartImage::StaticClass())
    return TOwned<TGraphic>(TdxGPImage::CreateFromBitmap<TdxSmartImage>(B.get()));
  // Reached by whatever class was not matched above, so a newly registered class needs its own
  // branch or it gets a JPEG.
  TOwned<TJPEGImage> J(New<TJPEGImage>());
  J->Assign(B.get());
  return TOwned<TGraphic>(J.release());
}

AnsiString Saved(TPicture* APicture) {
  // Starts non-empty so that an empty result proves SavePicture cleared it.
  AnsiString Result = "stale";
  SavePicture(APicture, Result);
  return Result;
}

// ALength is separate from AData so that a test can state a wrong length. It is written low byte
// first: 300 becomes 2C 01 00 00.
AnsiString WithHeader(const AnsiString& AData, uint32_t ALength) {
  AnsiString Result("\x01\x00\x00\x01", 4);
  for (int I = 0; I < 4; ++I) Result += char(ALength >> (8 * I));
  return Result + AData;
}

Variant ByteArray(const AnsiString& AData) {
  // The upper bound is inclusive, hence size minus one; callers pass non-empty data.
  Variant V = VarArrayCreate({0, Integer(AData.size()) - 1}, varByte);
  std::memcpy(VarArrayLock(V), AData.data(), AData.size());
  VarArrayUnlock(V);
  return V;
}

TOwned<TPicture> Loaded(TGraphicClass AClass, const Variant& AValue) {
  TOwned<TPicture> P(New<TPicture>());
  P->SetGraphic(SampleBitmap().get());  // anything the load must replace or clear
  LoadPicture(P.get(), AClass, AValue);
  return P;
}

}  // namespace

TEST(cxImage, RegistryOrderAndLookup) {
  const std::vector<TClass> Expected = {TBitmap::StaticClass(),     TIcon::StaticClass(),
                                        TMetafile::StaticClass(),   TdxPNGImage::StaticClass(),
                                        TdxSmartImage::StaticClass(), TJPEGImage::StaticClass()};
  // Reads the registry afresh on each call, so the second comparison sees what registering TIcon
  // again did: neither a duplicate nor a move to the end.
  const auto Listed = [] {
    std::vector<TClass> Result;
    for (TGraphicClass C : GetRegisteredGraphicClasses()) Result.push_back(C.Get());
    return Result;
  };
  EXPECT_EQ(Listed(), Expected);
  RegisterGraphicClass(ClassOf<TIcon>());
  EXPECT_EQ(Listed(), Expected);

  TFakeLocaleScope Turkish(u"tr-TR");
  EXPECT_EQ(GetGraphicClassByName(u"tbitmap").Get(), TBitmap::StaticClass());
  EXPECT_EQ(GetGraphicClassByName(u"TICON").Get(), TIcon::StaticClass());
  EXPECT_EQ(GetGraphicClassByName(u"tdxsmartimage").Get(), TdxSmartImage::StaticClass());
  EXPECT_EQ(GetGraphicClassByName(u"TJPEGImage").Get(), TJPEGImage::StaticClass());
  EXPECT_FALSE(GetGraphicClassByName(u"T\u0130con"));
  EXPECT_FALSE(GetGraphicClassByName(u"TGIFImage"));
  EXPECT_FALSE(GetGraphicClassByName(u""));
}

TEST(cxImage, BlobRoundTripPerClass) {
  for (TGraphicClass Class : GetRegisteredGraphicClasses()) {
    SCOPED_TRACE(::testing::Message() << StringToWide(Class->ClassName()));
    TOwned<TPicture> Source(New<TPicture>());
    // The sample is freed at the end of this statement, so the picture has to hold its own copy by
    // then.
    Source->SetGraphic(SampleGraphic(Class).get());
    const AnsiString Blob = Saved(Source.get());
    ASSERT_FALSE(Blob.empty());

    const Variant Forms[] = {Variant::FromAnsiString(Blob), Variant::FromAnsiString(WithHeader(Blob, Blob.size())),
                             ByteArray(Blob)};
    for (const Variant& V : Forms) {
      TOwned<TPicture> Back = Loaded(Class, V);
      ASSERT_TRUE(Back->Graphic());
      EXPECT_EQ(Back->Graphic()->ClassType(), Class.Get());
      EXPECT_EQ(Back->Width(), 12);
      EXPECT_EQ(Back->Height(), 8);
      // Equal bytes on a second save catch lost content that the class and size checks would pass.
      EXPECT_EQ(Saved(Back.get()), Blob);
    }
    // A header whose length is off is graphic data, which no class reads.
    EXPECT_FALSE(Loaded(Class, Variant::FromAnsiString(WithHeader(Blob, Blob.size() + 1)))->Graphic());
  }
}

TEST(cxImage, NilClassLoadsTheBitmap) {
  TOwned<TPicture> Source(New<TPicture>());
  Source->SetGraphic(SampleBitmap().get());
  // With no class given, the loader has to settle on one itself.
  TOwned<TPicture> Back = Loaded(nullptr, Variant::FromAnsiString(Saved(Source.get())));
  ASSERT_TRUE(Back->Graphic());
  EXPECT_EQ(Back->Graphic()->ClassType(), TBitmap::StaticClass());
  EXPECT_EQ(Back->Width(), 12);
}

TEST(cxImage, CorruptAndNonBlobValuesGiveAnEmptyPicture) {
  TOwned<TPicture> Jpeg(New<TPicture>());
  Jpeg->SetGraphic(SampleGraphic(ClassOf<TJPEGImage>()).get());
  const AnsiString Truncated = Saved(Jpeg.get()).substr(0, 40);
  // The explicit 6 keeps the zero bytes, which would otherwise end the string. The two headers
  // state true lengths, 0 and 8, so there it is the data after them that must be refused.
  const AnsiString Corrupt[] = {AnsiString("not a picture at all"), AnsiString("BM\x10\0\0\0", 6), Truncated,
                                WithHeader("", 0), WithHeader("garbage!", 8), AnsiString(300, '\xFF')};
  for (TGraphicClass Class : GetRegisteredGraphicClasses()) {
    SCOPED_TRACE(::testing::Message() << StringToWide(Class->ClassName()));
    for (const AnsiString& Blob : Corrupt) EXPECT_FALSE(Loaded(Class, Variant::FromAnsiString(Blob))->Graphic());
  }
  for (const Variant& V : {Variant(), Null(), Variant(u""), Variant(42)})
    EXPECT_FALSE(Loaded(ClassOf<TBitmap>(), V)->Graphic());

  TOwned<TPicture> Empty(New<TPicture>());
  EXPECT_EQ(Saved(Empty.get()), "");
}

TEST(cxImage, MenuImages) {
  TcxImageList* List = cxImageCommonResources()->PopupMenuImageList();
  EXPECT_EQ(cxImageCommonResources(), cxImageCommonResources());
  // Stops the test on a wrong count, before the loop draws by index.
  ASSERT_EQ(List->Count(), 7);
  EXPECT_EQ(List->Width(), 16);
  EXPECT_EQ(List->Height(), 16);
  EXPECT_EQ(cxPopupMenuImageResourceName(pmiWebCam), u"CXMENUIMAGE_WEBCAM");
  EXPECT_EQ(cxPopupMenuImageResourceName(pmiCustom), u"");

  // Each image drawn alone on white, and all seven side by side at four
  // times their size for the eye.
  TOwned<TcxBitmap32> Sheet = gxtest::Surface(7 * 72 + 8, 72, clWhite);
  for (Integer I = 0; I < 7; ++I) {
    TOwned<TcxBitmap32> One = gxtest::Surface(16, 16, clWhite);
    List->Draw(One->Canvas(), TRect{0, 0, 16, 16}, I);
    // Of 256 pixels, over 20 must be inked and over 20 left white, which rules out both a blank
    // image and a solid block.
    EXPECT_GT(CountNot(One.get(), TRect{0, 0, 16, 16}, clWhite), 20) << I;
    EXPECT_GT(gxtest::CountColor(One.get(), TRect{0, 0, 16, 16}, clWhite), 20) << I;
    // Cells are 72 apart with an 8 pixel margin: the last spans 440 to 504 on a sheet 512 wide.
    Sheet->Canvas()->StretchDraw(TRect{8 + I * 72, 4, 8 + I * 72 + 64, 68}, One.get());
  }
  pngart::SavePng(Sheet.get(), "image-menu-images.png", "controls");
}
