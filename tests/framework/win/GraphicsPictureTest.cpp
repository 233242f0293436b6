// The picture: its graphic, the format registry and the stored "Data" of a
// form description.
#include "GraphicsTestSupport.h"
#include "Jpeg.h"

using namespace gfxtest;

namespace {

// A component that owns a picture and a font and publishes both, so that the tests can send them
// through a form description. The two objects live from Create to Destroy, and the getters lend
// them out without giving up ownership.
class TPictureHolder : public TComponent {
  NV_CLASS(TPictureHolder, TComponent)
 public:
  void Create(TComponent* AOwner) override {
    inherited::Create(AOwner);
    FPicture = New<TPicture>();
    FFont = New<TFont>();
  }
  void Destroy() override {
    // The owned objects go before the inherited part, the reverse of the order in Create.
    FreeAndNil(FPicture);
    FreeAndNil(FFont);
    inherited::Destroy();
  }
  TPicture* Picture() const { return FPicture; }
  TFont* Font() const { return FFont; }
  static void Published(TPropertyTable& P) {
    // Without a setter the property can't be replaced; a reader has to fill the object the getter
    // returns, which is why Create makes it beforehand.
    P.Property(u"Picture", &TPictureHolder::Picture, nullptr);
    P.Property(u"Font", &TPictureHolder::Font, nullptr);
  }

 private:
  TPicture* FPicture = nullptr;
  TFont* FFont = nullptr;
};

// A graphic class of the test's own, for the registry.
class TTestGraphic : public TBitmap {
  // Adds no behaviour to TBitmap. What matters is that it is a separate class and a descendant, so
  // registry lookups can tell the two apart.
  NV_CLASS(TTestGraphic, TBitmap)
};

class GraphicsPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphics();
    // Reading a form description finds the class by its name in the text, so it must be registered
    // before a test calls ReadComponentText.
    RegisterClass(TPictureHolder::StaticClass());
  }
  String TempFile(const String& Name) { return IncludeTrailingPathDelimiter(GetTempDir()) + Name; }
};

TEST_F(GraphicsPicture, LoadsByRegisteredExtensionAndRefusesUnknownOnes) {
  auto B = MakeBitmap(3, 3, clTeal);
  const String Bmp = TempFile(u"nv-picture-test.bmp");
  B->SaveToFile(Bmp);
  TOwned<TPicture> P(New<TPicture>());
  int Changes = 0;
  // Attached before the first load, so that load must account for exactly one event.
  P->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  P->LoadFromFile(Bmp);
  ASSERT_NE(P->Graphic(), nullptr);
  EXPECT_TRUE(P->Graphic()->IsExactly<TBitmap>());
  EXPECT_EQ(P->Width(), 3);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(P->Bitmap()->Canvas()->Pixels(1, 1), clTeal);

  // The same file under an unregistered extension.
  const String Xyz = TempFile(u"nv-picture-test.xyz");
  // The content is still a valid bitmap, so the refusal can come from nothing but the extension.
  B->SaveToFile(Xyz);
  try {
    P->LoadFromFile(Xyz);
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), u"Unknown picture file extension (.xyz)");
  }
  EXPECT_TRUE(P->Graphic()->IsExactly<TBitmap>());  // the old graphic stays
  // A registered extension whose data is not of its format.
  const String Ico = TempFile(u"nv-picture-test.ico");
  // Here the extension selects the icon class, which then has to reject the bitmap bytes it is
  // handed.
  B->SaveToFile(Ico);
  EXPECT_THROW(P->LoadFromFile(Ico), EInvalidGraphic);
  RemoveFile(Bmp);
  RemoveFile(Xyz);
  RemoveFile(Ico);
}

TEST_F(GraphicsPicture, RegistryAddsAndRemovesClassesWithTheirFormats) {
  // These lookups show that letter case doesn't matter and that a leading dot is accepted.
  EXPECT_EQ(TPicture::FindFileFormat(u"BMP").Get(), TBitmap::StaticClass());
  EXPECT_EQ(TPicture::FindFileFormat(u".jpeg").Get(), TJPEGImage::StaticClass());
  EXPECT_TRUE(TPicture::SupportsClipboardFormat(CF_BITMAP));
  EXPECT_TRUE(TPicture::SupportsClipboardFormat(CF_ENHMETAFILE));

  TPicture::RegisterFileFormat(u"tst", u"Test pictures", ClassOf<TTestGraphic>());
  // Windows gives registered formats numbers from 0xC000 to 0xFFFF, so this one can't clash with
  // standard ones such as CF_BITMAP.
  TPicture::RegisterClipboardFormat(0xC123, ClassOf<TTestGraphic>());
  EXPECT_EQ(TPicture::FindFileFormat(u"tst").Get(), TTestGraphic::StaticClass());
  EXPECT_TRUE(TPicture::SupportsClipboardFormat(0xC123));
  // A filter entry is a description and a mask joined by a bar; searching for the text avoids
  // depending on where the entry stands in the list.
  EXPECT_NE(GraphicFilter(nullptr).find(u"Test pictures (*.tst)|*.tst"), String::npos);
  EXPECT_EQ(GraphicExtension(ClassOf<TTestGraphic>()), u"tst");
  // Filters for a class include its descendants' formats.
  EXPECT_NE(GraphicFileMask(ClassOf<TBitmap>()).find(u"*.tst"), String::npos);
  EXPECT_EQ(GraphicFileMask(ClassOf<TIcon>()), u"*.ico");

  // One call removes the extension and the clipboard format together. The registry is reached
  // through static calls and outlives the test, so the class must not stay in it. The last check
  // shows that the parent class keeps its own entry.
  TPicture::UnregisterGraphicClass(ClassOf<TTestGraphic>());
  EXPECT_FALSE(TPicture::FindFileFormat(u"tst"));
  EXPECT_FALSE(TPicture::SupportsClipboardFormat(0xC123));
  EXPECT_EQ(TPicture::FindFileFormat(u"bmp").Get(), TBitmap::StaticClass());
}

TEST_F(GraphicsPicture, GraphicIsCopiedAndBitmapReplacesOtherClasses) {
  auto B = MakeBitmap(2, 2, clRed);
  TOwned<TPicture> P(New<TPicture>());
  P->SetGraphic(B.get());
  ASSERT_NE(P->Graphic(), B.get());
  // Changing the source afterwards proves that the pixels were copied too, and not merely the
  // object around them.
  B->Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_EQ(P->Bitmap()->Canvas()->Pixels(0, 0), clRed);

  TOwned<TIcon> Icon(New<TIcon>());
  // A system icon loaded this way is shared, so nobody has to destroy it.
  Icon->SetHandle(LoadIconW(nullptr, IDI_APPLICATION));
  P->SetGraphic(Icon.get());
  EXPECT_TRUE(P->Graphic()->IsExactly<TIcon>());
  // Asking for Bitmap while the picture holds an icon discards the icon and puts an empty bitmap
  // in its place. The icon's class therefore has to be checked before this call.
  EXPECT_TRUE(P->Bitmap()->Empty());
  EXPECT_TRUE(P->Graphic()->IsExactly<TBitmap>());

  TOwned<TPicture> Q(New<TPicture>());
  // B has had a blue corner since the change above, so blue in Q shows that the pixels travelled
  // through both assignments.
  P->Bitmap()->Assign(B.get());
  Q->Assign(P.get());
  EXPECT_EQ(Q->Bitmap()->Canvas()->Pixels(0, 0), clBlue);
  Q->Assign(nullptr);
  EXPECT_EQ(Q->Graphic(), nullptr);
}

TEST_F(GraphicsPicture, StoredDataRoundTripsThroughAFormDescription) {
  TOwned<TPictureHolder> H(New<TPictureHolder>(nullptr));
  H->SetName(u"Holder");
  auto Source = MakeBitmap(5, 4, clMaroon);
  // Marks the bottom-right corner of the 5 x 4 image, so a flipped or shifted result can't pass.
  Source->Canvas()->SetPixels(4, 3, clAqua);
  H->Picture()->SetGraphic(Source.get());

  const String Text = ComponentToText(H.get());
  EXPECT_NE(Text.find(u"Picture.Data"), String::npos);
  TOwned<TComponent> Back(ReadComponentText(Text, nullptr));
  auto* Read = Back->As<TPictureHolder>();
  // The graphic is checked before Bitmap is called, since that call would create a bitmap where
  // none was read.
  TGraphic* G = Read->Picture()->Graphic();
  ASSERT_NE(G, nullptr);
  EXPECT_TRUE(G->IsExactly<TBitmap>());
  EXPECT_EQ(Read->Picture()->Bitmap()->Canvas()->Pixels(0, 0), clMaroon);
  EXPECT_EQ(Read->Picture()->Bitmap()->Canvas()->Pixels(4, 3), clAqua);
}

TEST_F(GraphicsPicture, FontPropertiesReadByNameFromAFormDescription) {
  TOwned<TComponent> C(ReadComponentText(String(u"object Holder: TPictureHolder\r\n"
                                                u"  Font.Charset = TURKISH_CHARSET\r\n"
                                                u"  Font.Color = clBtnFace\r\n"
                                                u"  Font.Height = -11\r\n"
                                                u"  Font.Name = 'Tahoma'\r\n"
                                                u"  Font.Style = [fsBold, fsItalic]\r\n"
                                                u"end\r\n"),
                                         nullptr));
  TFont* F = C->As<TPictureHolder>()->Font();
  EXPECT_EQ(F->Charset(), TURKISH_CHARSET);
  EXPECT_EQ(F->Color(), clBtnFace);
  EXPECT_EQ(F->Height(), -11);
  // At 96 pixels per inch a height of -11 is 11 * 72 / 96 = 8.25 points, rounded to 8.
  EXPECT_EQ(F->Size(), 8);
  EXPECT_EQ(F->Style(), (TFontStyles{fsBold, fsItalic}));
  const String Text = ComponentToText(C.get());
  // The constants must be written back by name, as they were read, and not as numbers.
  EXPECT_NE(Text.find(u"Font.Color = clBtnFace"), String::npos);
  EXPECT_NE(Text.find(u"Font.Charset = TURKISH_CHARSET"), String::npos);
}

TEST_F(GraphicsPicture, StoredDataNamesTheClassAndTheGraphicsOwnData) {
  TOwned<TPicture> P(New<TPicture>());
  auto Source = MakeBitmap(2, 2, clRed);
  P->SetGraphic(Source.get());
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  P->WriteData(S.get());
  const TBytes D = StreamBytes(S.get());
  // One length byte and seven letters make 8, and the bitmap's own length prefix adds 4. Going
  // past 12 makes D[12] readable.
  ASSERT_GT(D.size(), 8u + 4u);
  EXPECT_EQ(D[0], 7);
  EXPECT_EQ(std::string(D.begin() + 1, D.begin() + 8), "TBitmap");
  EXPECT_EQ(D[12], 'B');  // after the bitmap's 32-bit length

  // An empty name means no graphic; an unknown one is an error.
  TOwned<TPicture> Q(New<TPicture>());
  // Q needs a graphic first; otherwise a null result would not show that ReadData cleared it.
  Q->SetGraphic(Source.get());
  TBytes Empty = {0};
  TOwned<TReadOnlyMemoryStream> E(New<TReadOnlyMemoryStream>(Empty.data(), 1));
  Q->ReadData(E.get());
  EXPECT_EQ(Q->Graphic(), nullptr);
  // The first byte is the length of the name, five letters, which belongs to no registered class.
  TBytes Unknown = {5, 'T', 'N', 'o', 'p', 'e'};
  TOwned<TReadOnlyMemoryStream> U(New<TReadOnlyMemoryStream>(Unknown.data(), Int64(Unknown.size())));
  EXPECT_THROW(Q->ReadData(U.get()), EClassNotFound);
}

}  // namespace
