// Image lists: strips, masks, insertion order, drawing (greyed when
// disabled), change links and the stored form.
#include "GraphicsTestSupport.h"
#include "ImgList.h"

using namespace gfxtest;

namespace {

// Three 16 x 16 images side by side: red, lime, blue.
TOwned<TBitmap> Strip() {
  // The first fill makes all 48 columns red; the two later fills replace columns 16 to 31 and 32
  // to 47, since a right edge is exclusive.
  auto B = MakeBitmap(48, 16, clRed, pf24bit);
  B->Canvas()->Brush()->SetColor(clLime);
  B->Canvas()->FillRect(Rect(16, 0, 32, 16));
  B->Canvas()->Brush()->SetColor(clBlue);
  B->Canvas()->FillRect(Rect(32, 0, 48, 16));
  return B;
}

// Draws on a fresh white 16 x 16 bitmap for each call, so white means the list painted nothing at
// that pixel. Test images therefore avoid white, and X and Y must lie between 0 and 15.
TColor DrawnAt(TCustomImageList* L, Integer Index, Integer X, Integer Y, bool Enabled = true) {
  auto Target = MakeBitmap(16, 16, clWhite);
  L->Draw(Target->Canvas(), 0, 0, Index, Enabled);
  return PixelAt(Target.get(), X, Y);
}

TEST(ImageList, AStripBecomesOneImagePerWidthInOrder) {
  TOwned<TImageList> L(New<TImageList>(16, 16));
  auto S = Strip();
  // Add returns the index of the first new image; 48 / 16 gives three of them.
  EXPECT_EQ(L->Add(S.get(), nullptr), 0);
  EXPECT_EQ(L->Count(), 3);
  EXPECT_EQ(DrawnAt(L.get(), 0, 8, 8), clRed);
  EXPECT_EQ(DrawnAt(L.get(), 1, 8, 8), clLime);
  EXPECT_EQ(DrawnAt(L.get(), 2, 8, 8), clBlue);
  EXPECT_EQ(DrawnAt(L.get(), 3, 8, 8), clWhite);  // out of range draws nothing

  auto One = MakeBitmap(16, 16, clYellow, pf24bit);
  L->Insert(0, One.get(), nullptr);
  EXPECT_EQ(DrawnAt(L.get(), 0, 8, 8), clYellow);
  EXPECT_EQ(DrawnAt(L.get(), 1, 8, 8), clRed);
  // Yellow, red, lime, blue becomes red, lime, blue, yellow: the target is the index the image has
  // after the move.
  L->Move(0, 3);
  EXPECT_EQ(DrawnAt(L.get(), 3, 8, 8), clYellow);
  EXPECT_EQ(DrawnAt(L.get(), 0, 8, 8), clRed);
  L->Delete(0);
  EXPECT_EQ(DrawnAt(L.get(), 0, 8, 8), clLime);
  EXPECT_THROW(L->Delete(7), EInvalidOperation);
  EXPECT_THROW(L->Insert(9, One.get(), nullptr), EInvalidOperation);
  // -1 empties the whole list, while 7 above, past the end, raises.
  L->Delete(-1);
  EXPECT_EQ(L->Count(), 0);
}

// Moves forward and back over several images, and insertions in the middle:
// only the images between the two places shift, each by one.
TEST(ImageList, MovesAndInsertionsKeepEveryImageInItsNewPlace) {
  const TColor Colours[] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
  TOwned<TImageList> L(New<TImageList>(16, 16));
  for (TColor C : Colours) {
    auto B = MakeBitmap(16, 16, C, pf24bit);
    L->Add(B.get(), nullptr);
  }
  // Reads the order by drawing every image and taking its centre pixel, so the six colours must
  // differ from each other.
  auto Drawn = [&] {
    std::vector<TColor> V;
    for (Integer I = 0; I < L->Count(); ++I) V.push_back(DrawnAt(L.get(), I, 8, 8));
    return V;
  };
  L->Move(1, 4);
  EXPECT_EQ(Drawn(), (std::vector<TColor>{clRed, clBlue, clYellow, clAqua, clLime, clFuchsia}));
  L->Move(5, 0);
  EXPECT_EQ(Drawn(), (std::vector<TColor>{clFuchsia, clRed, clBlue, clYellow, clAqua, clLime}));
  auto Grey = MakeBitmap(16, 16, clGray, pf24bit);
  L->Insert(3, Grey.get(), nullptr);
  EXPECT_EQ(Drawn(), (std::vector<TColor>{clFuchsia, clRed, clBlue, clGray, clYellow, clAqua, clLime}));
  // 7 equals the count here, so the insertion appends.
  L->Insert(7, Grey.get(), nullptr);
  EXPECT_EQ(Drawn().back(), clGray);
  EXPECT_EQ(L->Count(), 8);
}

TEST(ImageList, MaskColourAndDisabledDrawing) {
  TOwned<TImageList> L(New<TImageList>(16, 16));
  auto B = MakeBitmap(16, 16, clFuchsia, pf24bit);
  B->Canvas()->Brush()->SetColor(clBlue);
  // Blue covers 4 to 11 both ways, so (8, 8) samples the image and (0, 0) the fuchsia border.
  B->Canvas()->FillRect(Rect(4, 4, 12, 12));
  EXPECT_EQ(L->AddMasked(B.get(), clFuchsia), 0);
  EXPECT_EQ(L->AddMasked(B.get(), clDefault), 1);  // the bottom-left pixel's colour
  EXPECT_EQ(L->AddMasked(B.get(), clNone), 2);     // no mask
  EXPECT_EQ(DrawnAt(L.get(), 0, 0, 0), clWhite);
  EXPECT_EQ(DrawnAt(L.get(), 0, 8, 8), clBlue);
  EXPECT_EQ(DrawnAt(L.get(), 1, 0, 0), clWhite);
  EXPECT_EQ(DrawnAt(L.get(), 2, 0, 0), clFuchsia);

  // Equal red, green and blue mean a grey; the shade itself is left open.
  const TColor Grey = DrawnAt(L.get(), 0, 8, 8, false);
  EXPECT_EQ(Grey & 0xFF, (Grey >> 8) & 0xFF);
  EXPECT_EQ(Grey & 0xFF, (Grey >> 16) & 0xFF);
  EXPECT_NE(Grey, clBlue);
  EXPECT_EQ(DrawnAt(L.get(), 0, 0, 0, false), clWhite);

  TOwned<TBitmap> Back(New<TBitmap>());
  ASSERT_TRUE(L->GetBitmap(0, Back.get()));
  EXPECT_EQ(Back->Width(), 16);
  // AlphaAt reads the fourth byte of a pixel, so this also needs GetBitmap to deliver 32-bit
  // pixels: 255 where the image is opaque, 0 where the mask cut it out.
  EXPECT_EQ(AlphaAt(Back.get(), 8, 8), 255);
  EXPECT_EQ(AlphaAt(Back.get(), 0, 0), 0);
  EXPECT_FALSE(L->GetBitmap(5, Back.get()));
}

TEST(ImageList, ChangeLinksHearChangesOncePerUpdateAndAreDroppedWithTheList) {
  // A plain pointer, because the test frees the list itself while the link is still alive.
  TImageList* L = New<TImageList>(16, 16);
  TOwned<TChangeLink> Link(New<TChangeLink>());
  int Told = 0;
  Link->OnChange = TNotifyEvent::Bind([&](TObject* Sender) {
    EXPECT_EQ(Sender, L);
    ++Told;
  });
  L->RegisterChanges(Link.get());
  EXPECT_EQ(Link->Sender(), L);
  auto S = Strip();
  L->Add(S.get(), nullptr);
  EXPECT_EQ(Told, 1);
  // Both changes fall inside the update, so Told goes from 1 to 2 at EndUpdate, not to 3.
  L->BeginUpdate();
  L->Add(S.get(), nullptr);
  L->Delete(0);
  EXPECT_EQ(Told, 1);
  L->EndUpdate();
  EXPECT_EQ(Told, 2);
  L->Free();
  EXPECT_EQ(Link->Sender(), nullptr);  // freeing the link later is safe

  TOwned<TImageList> Other(New<TImageList>(16, 16));
  TChangeLink* Gone = New<TChangeLink>();
  Other->RegisterChanges(Gone);
  Gone->Free();  // unregisters itself
  // Were the freed link still registered, this change would notify a dangling pointer.
  Other->Add(S.get(), nullptr);
}

TEST(ImageList, LoadsAStripFromABitmapFile) {
  const String File = IncludeTrailingPathDelimiter(GetTempDir()) + u"nv-imagelist-test.bmp";
  Strip()->SaveToFile(File);
  TOwned<TImageList> L(New<TImageList>(16, 16));
  ASSERT_TRUE(L->FileLoad(rtBitmap, File, clNone));
  EXPECT_EQ(L->Count(), 3);
  EXPECT_EQ(DrawnAt(L.get(), 2, 8, 8), clBlue);
  // A missing file gives false, not an exception.
  EXPECT_FALSE(L->FileLoad(rtBitmap, File + u".missing", clNone));
  RemoveFile(File);
}

TEST(ImageList, NewSizeClearsSameSizeKeeps) {
  TOwned<TImageList> L(New<TImageList>(16, 16));
  auto S = Strip();
  L->Add(S.get(), nullptr);
  L->SetSize(16, 16);
  EXPECT_EQ(L->Count(), 3);
  // The width is clamped to 1; as that differs from 16, the images go.
  L->SetWidth(0);
  EXPECT_EQ(L->Width(), 1);
  EXPECT_EQ(L->Count(), 0);
}

TEST(ImageList, StoredFormRestoresTheImages) {
  TOwned<TImageList> L(New<TImageList>(16, 16));
  auto S = Strip();
  L->Add(S.get(), nullptr);
  TOwned<TMemoryStream> M(New<TMemoryStream>());
  L->WriteData(M.get());
  ASSERT_GT(M->Size(), 0);
  // Writing leaves the position at the end, so reading needs the rewind.
  M->SetPosition(0);
  // This list is built without a size, so the width of 16 below must come from the stream.
  TOwned<TImageList> Back(New<TImageList>(nullptr));
  Back->ReadData(M.get());
  EXPECT_EQ(Back->Count(), 3);
  EXPECT_EQ(Back->Width(), 16);
  EXPECT_EQ(DrawnAt(Back.get(), 2, 8, 8), clBlue);

  TBytes Junk(64, 0x5A);
  TOwned<TReadOnlyMemoryStream> J(New<TReadOnlyMemoryStream>(Junk.data(), Int64(Junk.size())));
  EXPECT_THROW(Back->ReadData(J.get()), EReadError);

  TOwned<TImageList> Copy(New<TImageList>(nullptr));
  Copy->Assign(L.get());
  EXPECT_EQ(Copy->Count(), 3);
  EXPECT_EQ(DrawnAt(Copy.get(), 1, 8, 8), clLime);
}

}  // namespace
