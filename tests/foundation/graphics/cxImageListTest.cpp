// The library's image list: adding, inserting and moving keep the platform
// list and the image infos in step; the stored form; notifications.
#include "cxGraphicsWin.h"
#include "GraphicsTestSupport.h"
#include "../PngArtefact.h"

using namespace gxtest;

namespace {

const TColor Colors[] = {clRed, clLime, clBlue, clYellow, clAqua};

// A 24-bit strip of 16 x 16 tiles, one colour each.
TOwned<TcxBitmap> Strip(Integer ATiles, Integer AWidth = 0) {
  TOwned<TcxBitmap> B(New<TcxBitmap>(AWidth ? AWidth : 16 * ATiles, 16));
  for (Integer I = 0; I < ATiles; ++I) B->cxCanvas()->FillRect(cxRectBounds(16 * I, 0, 16, 16), Colors[I % 5]);
  return B;
}

TOwned<TcxImageList> List() { return TOwned<TcxImageList>(New<TcxImageList>(static_cast<TComponent*>(nullptr))); }

// A mask pixel: black opaque, white transparent.
TColor MaskAt(TBitmap* AMask, Integer X, Integer Y) { return TColor(GetPixel(AMask->Canvas()->Handle(), X, Y)); }

// The colour in the middle of image I, read back from the list.
TColor ImageColor(TcxImageList* L, Integer I) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(16, 16));
  TcxImageList::GetImageInfo(L, I, B.get(), nullptr);
  return PixelAt(B.get(), 8, 8);
}

TColor PlatformColor(TcxImageList* L, Integer I) {
  TOwned<TcxBitmap32> B(New<TcxBitmap32>(16, 16));
  TcxImageList::GetImageInfo(L->Handle(), I, B.get(), nullptr);
  return PixelAt(B.get(), 8, 8);
}

void ExpectOrder(TcxImageList* L, std::vector<TColor> Expected) {
  ASSERT_EQ(L->Count(), Integer(Expected.size()));
  ASSERT_EQ(L->ImageInfos()->Count(), Integer(Expected.size()));
  for (size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(ImageColor(L, Integer(I)), Expected[I]) << I;
    EXPECT_EQ(PlatformColor(L, Integer(I)), Expected[I]) << I;
  }
}

TEST(cxImageList, AddCutsStripsInOrder) {
  auto L = List();
  EXPECT_TRUE(L->AlphaBlending());
  EXPECT_EQ(L->Add(Strip(3).get(), nullptr), 0);
  ExpectOrder(L.get(), {clRed, clLime, clBlue});
  EXPECT_EQ(GetImageCount(Strip(3).get(), 16, 16), 3);
  EXPECT_EQ(GetImageCount(Strip(2, 40).get(), 16, 16), 1);
  // Added without a mask: every pixel opaque.
  TOwned<TcxBitmap> Mask(New<TcxBitmap>());
  L->GetMask(0, Mask.get());
  EXPECT_EQ(MaskAt(Mask.get(), 3, 3), clBlack);
}

TEST(cxImageList, InsertsMoveEveryNewImage) {
  auto L = List();
  L->Add(Strip(3).get(), nullptr);
  TOwned<TcxBitmap> Two(New<TcxBitmap>(32, 16));
  Two->cxCanvas()->FillRect(TRect{0, 0, 16, 16}, clYellow);
  Two->cxCanvas()->FillRect(TRect{16, 0, 32, 16}, clAqua);
  L->Insert(0, Two.get(), nullptr);
  ExpectOrder(L.get(), {clYellow, clAqua, clRed, clLime, clBlue});
  // 40 wide: no multiple of the size, yet the platform list makes two images.
  auto L2 = List();
  L2->Add(Strip(1).get(), nullptr);
  L2->Insert(0, Strip(3, 40).get(), nullptr);
  ExpectOrder(L2.get(), {clRed, clLime, clRed});
  // Out of range: nothing.
  L2->Insert(9, Strip(1).get(), nullptr);
  L2->Insert(-1, Strip(1).get(), nullptr);
  EXPECT_EQ(L2->Count(), 3);
  L->Move(4, 0);
  ExpectOrder(L.get(), {clBlue, clYellow, clAqua, clRed, clLime});
  L->Replace(1, Strip(1).get(), nullptr);
  ExpectOrder(L.get(), {clBlue, clRed, clAqua, clRed, clLime});
  L->Delete(0);
  ExpectOrder(L.get(), {clRed, clAqua, clRed, clLime});
}

TEST(cxImageList, MaskColours) {
  auto L = List();
  TOwned<TcxBitmap> B = Strip(1);
  B->cxCanvas()->FillRect(TRect{0, 8, 16, 16}, clFuchsia);
  L->AddMasked(B.get(), clFuchsia);
  L->AddMasked(B.get(), clDefault);  // the bottom-left pixel, fuchsia here
  L->AddMasked(B.get(), clNone);     // as Add without mask
  EXPECT_EQ(L->ImageInfos()->Item(0)->MaskColor(), clFuchsia);
  EXPECT_EQ(L->ImageInfos()->Item(1)->MaskColor(), clDefault);
  EXPECT_EQ(L->ImageInfos()->Item(2)->MaskColor(), clNone);
  for (Integer I = 0; I < 3; ++I) {
    TOwned<TcxBitmap> Mask(New<TcxBitmap>());
    L->GetMask(I, Mask.get());
    EXPECT_EQ(MaskAt(Mask.get(), 4, 4), clBlack) << I;
    EXPECT_EQ(MaskAt(Mask.get(), 4, 12), I < 2 ? clWhite : clBlack) << I;
  }
}

TEST(cxImageList, SizeAndSelfReference) {
  auto L = List();
  L->Add(Strip(2).get(), nullptr);
  L->SetSize(16, 16);
  EXPECT_EQ(L->Count(), 2);
  L->Assign(L.get());
  ExpectOrder(L.get(), {clRed, clLime});
  L->AddImages(L.get());
  ExpectOrder(L.get(), {clRed, clLime, clRed, clLime});
  L->SetHandle(L->Handle());
  EXPECT_EQ(L->Count(), 4);
  EXPECT_EQ(L->AddImage(L.get(), 1), 4);
  EXPECT_EQ(L->AddImage(L.get(), 9), -1);
  ExpectOrder(L.get(), {clRed, clLime, clRed, clLime, clLime});
  L->SetWidth(0);
  EXPECT_EQ(L->Width(), 1);
  EXPECT_EQ(L->Count(), 0);
  EXPECT_EQ(L->ImageInfos()->Count(), 0);
}

TEST(cxImageList, CopiesAndComparisons) {
  auto A = List(), B = List();
  A->Add(Strip(3).get(), nullptr);
  B->Add(Strip(3).get(), nullptr);
  EXPECT_TRUE(IsImageListsEqual(A.get(), B.get()));
  B->Delete(2);
  EXPECT_FALSE(IsImageListsEqual(A.get(), B.get()));
  EXPECT_TRUE(IsImageListsEqual(List().get(), List().get()));
  // From a framework list through its platform images.
  TOwned<TImageList> Plain(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Plain->Add(Strip(2).get(), nullptr);
  auto C = List();
  C->Assign(Plain.get());
  ExpectOrder(C.get(), {clRed, clLime});
  // A platform handle is taken over.
  auto D = List();
  D->SetHandle(ImageList_Duplicate(A->Handle()));
  ExpectOrder(D.get(), {clRed, clLime, clBlue});
}

TEST(cxImageList, OneNotificationPerBatch) {
  auto L = List();
  Integer Changes = 0;
  L->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  L->Add(Strip(3).get(), nullptr);
  EXPECT_EQ(Changes, 1);
  auto Other = List();
  Other->Add(Strip(3).get(), nullptr);
  Changes = 0;
  L->AddImages(Other.get());
  EXPECT_EQ(Changes, 1);
  Changes = 0;
  L->Insert(1, Strip(2).get(), nullptr);
  EXPECT_EQ(Changes, 1);
  Changes = 0;
  L->BeginUpdate();
  L->Delete(0);
  L->Move(0, 2);
  EXPECT_EQ(Changes, 0);
  L->EndUpdate();
  EXPECT_EQ(Changes, 1);
}

TEST(cxImageList, StoredFormRoundTrip) {
  auto L = List();
  L->SetName(u"Images");
  L->SetDesignInfo(0x00100020);
  TOwned<TcxBitmap> B = Strip(2);
  B->cxCanvas()->FillRect(TRect{0, 12, 32, 16}, clFuchsia);
  L->AddMasked(B.get(), clFuchsia);
  L->Add(Strip(1).get(), nullptr);
  const String Text = ComponentToText(L.get());
  EXPECT_NE(Text.find(u"FormatVersion = 1"), String::npos);
  EXPECT_NE(Text.find(u"DesignInfo = 1048608"), String::npos);
  EXPECT_NE(Text.find(u"ImageInfo = <"), String::npos);
  EXPECT_EQ(Text.find(u"Bitmap = {"), String::npos);
  EXPECT_NE(Text.find(u"MaskColor = clFuchsia"), String::npos);

  auto Back = List();
  ReadComponentText(Text, Back.get());
  EXPECT_EQ(Back->DesignInfo(), 0x00100020);
  EXPECT_EQ(Back->FormatVersion(), 1);
  ExpectOrder(Back.get(), {clRed, clLime, clRed});
  EXPECT_EQ(Back->ImageInfos()->Item(0)->MaskColor(), clFuchsia);
  EXPECT_EQ(Back->ImageInfos()->Item(2)->MaskColor(), clNone);
  EXPECT_TRUE(IsImageListsEqual(L.get(), Back.get()));
}

TEST(cxImageList, OldBitmapFormIsRead) {
  TOwned<TImageList> Plain(New<TImageList>(static_cast<TComponent*>(nullptr)));
  Plain->SetName(u"Images");
  Plain->Add(Strip(3).get(), nullptr);
  String Text = ComponentToText(Plain.get());
  ASSERT_NE(Text.find(u"Bitmap = {"), String::npos);
  Text.replace(Text.find(u"TImageList"), 10, u"TcxImageList");
  auto L = List();
  ReadComponentText(Text, L.get());
  ExpectOrder(L.get(), {clRed, clLime, clBlue});
  // Written again, only the library's own form.
  EXPECT_EQ(ComponentToText(L.get()).find(u"Bitmap = {"), String::npos);
}

TEST(cxImageList, DrawCentresWithoutStretching) {
  auto L = List();
  L->Add(Strip(1).get(), nullptr);
  auto S = Surface(40, 40, clWhite);
  L->Draw(S->Canvas(), TRect{0, 0, 40, 40}, 0, false);
  EXPECT_EQ(InkBounds(S.get(), clWhite), (TRect{12, 12, 28, 28}));
  auto T = Surface(40, 40, clWhite);
  L->Draw(T->Canvas(), TRect{0, 0, 40, 40}, 0, true);
  EXPECT_EQ(InkBounds(T.get(), clWhite), (TRect{0, 0, 40, 40}));
  // The framework's drawing goes through the same road.
  auto U = Surface(40, 40, clWhite);
  static_cast<TCustomImageList*>(L.get())->Draw(U->Canvas(), 4, 4, 0);
  EXPECT_EQ(InkBounds(U.get(), clWhite), (TRect{4, 4, 20, 20}));
}

}  // namespace

namespace {

TEST(cxImageList, FrameworkChangesRebuildTheInfosWithoutNotifying) {
  EXPECT_EQ(GetClass(u"TcxImageList"), TcxImageList::StaticClass());
  auto L = List();
  L->Add(Strip(1).get(), nullptr);
  Integer Changes = 0;
  L->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Changes; });
  // Past the library's own adding: the infos are rebuilt to match, and
  // that rebuild is no change of the list's own.
  static_cast<TCustomImageList*>(L.get())->Add(Strip(2).get(), nullptr);
  EXPECT_EQ(Changes, 0);
  ExpectOrder(L.get(), {clRed, clRed, clLime});
  // With the two in step, a change is told.
  L->Delete(0);
  EXPECT_EQ(Changes, 1);
  ExpectOrder(L.get(), {clRed, clLime});
}

// Every pixel of every platform image, alpha included: as stored, or as the
// platform list draws it on white.
std::vector<std::vector<Cardinal>> PlatformPixels(TcxImageList* L, bool ADrawn = false) {
  std::vector<std::vector<Cardinal>> Result;
  for (Integer I = 0; I < L->Count(); ++I) {
    TOwned<TcxBitmap32> B = Surface(16, 16);
    if (ADrawn)
      ImageList_Draw(L->Handle(), I, B->Canvas()->Handle(), 0, 0, ILD_NORMAL);
    else
      TcxImageList::GetImageInfo(L->Handle(), I, B.get(), nullptr);
    std::vector<Cardinal> Pixels;
    for (Integer Y = 0; Y < 16; ++Y)
      for (Integer X = 0; X < 16; ++X) Pixels.push_back(static_cast<const Cardinal*>(B->ScanLine(Y))[X]);
    Result.push_back(std::move(Pixels));
  }
  return Result;
}

TEST(cxImageList, MoveKeepsEveryImageAsStoredAndAsDrawn) {
  // Images with see-through and half-transparent pixels, and a masked one.
  auto L = List();
  for (Integer I = 0; I < 4; ++I) {
    TOwned<TcxBitmap32> B(New<TcxBitmap32>(16, 16, true));
    B->cxCanvas()->FillRect(TRect{0, 0, 16, 16}, Colors[I]);
    TRGBColors C;
    B->GetBitmapColors(C);
    for (size_t K = 0; K < C.size(); ++K) C[K].rgbReserved = K % 3 == 0 ? 0 : K % 3 == 1 ? 0x80 : 0xFF;
    B->SetBitmapColors(C);
    L->Add(B.get(), nullptr);
  }
  TOwned<TcxBitmap> Masked = Strip(1);
  Masked->cxCanvas()->FillRect(TRect{0, 8, 16, 16}, clFuchsia);
  L->AddMasked(Masked.get(), clFuchsia);
  const auto Before = PlatformPixels(L.get());
  const auto DrawnBefore = PlatformPixels(L.get(), true);
  ASSERT_EQ(Before.size(), 5u);
  L->Move(0, 4);
  auto After = PlatformPixels(L.get());
  const auto DrawnAfter = PlatformPixels(L.get(), true);
  for (Integer I = 0; I < 4; ++I) {
    EXPECT_TRUE(After[size_t(I)] == Before[size_t(I + 1)]) << I;
    EXPECT_TRUE(DrawnAfter[size_t(I)] == DrawnBefore[size_t(I + 1)]) << I;
  }
  EXPECT_TRUE(After[4] == Before[0]);
  EXPECT_TRUE(DrawnAfter[4] == DrawnBefore[0]);
  L->Move(4, 0);
  EXPECT_TRUE(PlatformPixels(L.get()) == Before);
  L->Move(3, 1);
  After = PlatformPixels(L.get());
  EXPECT_TRUE(After[1] == Before[3] && After[2] == Before[1] && After[3] == Before[2]);
  EXPECT_EQ(L->ImageInfos()->Item(4)->MaskColor(), clFuchsia);
  // Out of range: the framework's error, and nothing moves.
  EXPECT_THROW(L->Move(0, 5), EInvalidOperation);
  EXPECT_THROW(L->Move(-1, 2), EInvalidOperation);
  EXPECT_TRUE(PlatformPixels(L.get()) == After);
  EXPECT_EQ(L->ImageInfos()->Count(), 5);
}

TEST(cxImageList, AddBitmapResizesAndLinksHear) {
  auto L = List();
  TOwned<TcxBitmap> Big(New<TcxBitmap>(32, 32));
  Big->cxCanvas()->FillRect(Big->ClientRect(), clBlue);
  EXPECT_EQ(L->AddBitmap(Big.get(), nullptr, clNone, true, false), 0);
  ASSERT_EQ(L->Count(), 1);
  EXPECT_EQ(ImageColor(L.get(), 0), clBlue);
  EXPECT_EQ(L->ImageInfos()->Item(0)->Image()->Width(), 16);

  TOwned<TChangeLink> Link(New<TChangeLink>());
  Integer Heard = 0;
  Link->OnChange = TNotifyEvent::Bind([&](TObject*) { ++Heard; });
  TCustomImageList* Field = nullptr;
  cxSetImageList(L.get(), Field, Link.get(), nullptr);
  EXPECT_EQ(Field, L.get());
  EXPECT_EQ(Heard, 1);
  L->Add(Strip(1).get(), nullptr);
  EXPECT_EQ(Heard, 2);
  cxSetImageList(L.get(), Field, Link.get(), nullptr);  // unchanged: nothing
  EXPECT_EQ(Heard, 2);
  cxSetImageList(nullptr, Field, Link.get(), nullptr);
  EXPECT_EQ(Heard, 3);
  L->Add(Strip(1).get(), nullptr);
  EXPECT_EQ(Heard, 3);
}

}  // namespace

namespace {

// Picture I of the sheet: four kinds in turn, 24-bit opaque, 32-bit with
// alpha, 24-bit with a colour to mask, 32-bit opaque with a mask of its own.
TColor SheetColor(Integer I) { return TColor((I * 0x2F4B1D + 0x203040) & 0xFFFFFF); }

TOwned<TcxBitmap> SheetPicture(Integer I) {
  const TColor C = SheetColor(I);
  const bool Deep = I % 4 == 1 || I % 4 == 3;
  TOwned<TcxBitmap> B(Deep ? New<TcxBitmap32>(16, 16) : New<TcxBitmap>(16, 16));
  B->cxCanvas()->FillRect(B->ClientRect(), C);
  B->cxCanvas()->FillRect(TRect{I % 8, 2, 16, 5}, clNavy);  // where each image is its own
  if (I % 4 == 1) {
    TRGBColors Pixels;
    static_cast<TcxBitmap32*>(B.get())->GetBitmapColors(Pixels);
    for (size_t K = 0; K < Pixels.size(); ++K) {
      const Byte A = Byte(K % 16 * 17);  // premultiplied, fading along each row
      Pixels[K] = TRGBQuad{Byte(Pixels[K].rgbBlue * A / 255), Byte(Pixels[K].rgbGreen * A / 255),
                           Byte(Pixels[K].rgbRed * A / 255), A};
    }
    static_cast<TcxBitmap32*>(B.get())->SetBitmapColors(Pixels);
  } else if (I % 4 == 2)
    B->cxCanvas()->FillRect(TRect{5, 6, 11 + I % 5, 14}, clFuchsia);
  return B;
}

// The mask of picture I % 4 == 3: white (transparent) in a corner.
TOwned<TcxBitmap> SheetMask(Integer I) {
  TOwned<TcxBitmap> M(New<TcxBitmap>(16, 16, pf1bit));
  M->cxCanvas()->FillRect(M->ClientRect(), clBlack);
  M->cxCanvas()->FillRect(TRect{0, 8, 6 + I % 7, 16}, clWhite);
  return M;
}

// Every image of a long list, wherever the platform keeps it in its
// bitmap, draws as the same picture drawn as a glyph: opaque, with alpha,
// masked by a colour and by its own mask. Read again after the image infos
// were rebuilt from the platform list, each image is still itself.
TEST(cxImageList, EveryImageOfALongListDrawsAsItsPicture) {
  constexpr Integer N = 60;
  auto L = List();
  for (Integer I = 0; I < N; ++I) {
    auto B = SheetPicture(I);
    if (I % 4 == 2)
      L->AddMasked(B.get(), clFuchsia);
    else if (I % 4 == 3)
      L->Add(B.get(), SheetMask(I).get());
    else
      L->Add(B.get(), nullptr);
  }
  ASSERT_EQ(L->Count(), N);
  const TColor Back = 0x308050;
  // Twenty images a row, each row drawn again below after the rebuild.
  auto Sheet = Surface(16 * 20, 32 * 3, Back);
  auto Glyphs = Surface(16 * 20, 32 * 3, Back);
  for (Integer I = 0; I < N; ++I) {
    const TRect R = cxRectBounds(16 * (I % 20), 32 * (I / 20), 16, 16);
    L->Draw(Sheet->Canvas(), R, I, false);
    auto B = SheetPicture(I);
    if (I % 4 == 3) {
      // Its own mask as the glyph's transparent colour.
      auto M = SheetMask(I);
      for (Integer Y = 0; Y < 16; ++Y)
        for (Integer X = 0; X < 16; ++X)
          if (GetPixel(M->Canvas()->Handle(), X, Y) == RGB(255, 255, 255))
            SetPixel(B->Canvas()->Handle(), X, Y, RGB(255, 0, 255));
    }
    cxDrawImage(Glyphs->Canvas()->Handle(), R, R, B.get(), nullptr, -1, idmNormal, false, nullptr,
                I % 4 >= 2 ? clFuchsia : clNone, false);
  }
  // The infos rebuilt from the platform list: images added behind the
  // library's back.
  static_cast<TCustomImageList*>(L.get())->Add(Strip(1).get(), nullptr);
  ASSERT_EQ(L->ImageInfos()->Count(), N + 1);
  for (Integer I = 0; I < N; ++I) {
    const TRect R = cxRectBounds(16 * (I % 20), 32 * (I / 20) + 16, 16, 16);
    L->Draw(Sheet->Canvas(), R, I, false);
  }
  pngart::SavePng(Sheet.get(), "imagelist-long.png");
  pngart::SavePng(Glyphs.get(), "imagelist-long-glyphs.png");
  for (Integer I = 0; I < N; ++I) {
    const Integer X0 = 16 * (I % 20), Y0 = 32 * (I / 20);
    Integer Differ = 0, Rebuilt = 0;
    for (Integer Y = 0; Y < 16; ++Y)
      for (Integer X = 0; X < 16; ++X) {
        Differ += PixelAt(Sheet.get(), X0 + X, Y0 + Y) != PixelAt(Glyphs.get(), X0 + X, Y0 + Y);
        // The rebuilt infos keep no colour to mask: the masked pictures show
        // it, every other image is as before.
        if (I % 4 != 2) Rebuilt += PixelAt(Sheet.get(), X0 + X, Y0 + Y + 16) != PixelAt(Sheet.get(), X0 + X, Y0 + Y);
      }
    EXPECT_EQ(Differ, 0) << "image " << I;
    EXPECT_EQ(Rebuilt, 0) << "image " << I;
  }
  // What each kind shows: its colour, the background through the masked
  // and the transparent pixels, and a blend where alpha is partial.
  EXPECT_EQ(PixelAt(Sheet.get(), 16 * 16 + 8, 32 * 2 + 10), SheetColor(56));
  EXPECT_EQ(PixelAt(Sheet.get(), 16 * 18 + 7, 32 * 2 + 8), Back);   // 58: masked by colour
  EXPECT_EQ(PixelAt(Sheet.get(), 16 * 19 + 1, 32 * 2 + 12), Back);  // 59: by its mask
  EXPECT_EQ(PixelAt(Sheet.get(), 16 * 17 + 0, 32 * 2 + 10), Back);  // 57: alpha 0
  EXPECT_NE(PixelAt(Sheet.get(), 16 * 17 + 8, 32 * 2 + 10), Back);
}

}  // namespace
