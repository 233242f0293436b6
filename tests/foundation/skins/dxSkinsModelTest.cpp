// The skin model: lookups, change propagation, text colours, alternate
// attributes, frame geometry and the typed properties.
#include "SkinsTestSupport.h"

using namespace skins_test;

// Builds small skins in memory, or loads one from a prepared stream, changes them through public
// calls and checks what comes back. Three listener types record the notices a skin sends, so the
// notification tests can check both their number and the set of changes they carry. The geometry
// tests work on plain rectangles and on an image loaded from a PNG header, without a skin around
// it. One test switches the global dxSkinsUseImageSet and has to put it back. The operator here
// prints a rectangle as left, top, right, bottom when an expectation fails.
inline std::ostream& operator<<(std::ostream& S, const TRect& R) {
  return S << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}

namespace {

// Keeps one change set per notice, in order of arrival, so a test sees how many came and what each
// held.
struct TRecordingListener : public IdxSkinChangeListener2 {
  std::vector<TdxSkinChanges> Calls;
  void SkinChangedEx(TdxSkin*, TdxSkinChanges AChanges) override { Calls.push_back(AChanges); }
};

struct TPlainListener : public IdxSkinChangeListener {
  Integer Calls = 0;
  void SkinChanged(TdxSkin*) override { ++Calls; }
};

// Two counters tell through which of the two interfaces a notice came.
struct TBothListener : public IdxSkinChangeListener, public IdxSkinChangeListener2 {
  Integer Plain = 0, Extended = 0;
  void SkinChanged(TdxSkin*) override { ++Plain; }
  void SkinChangedEx(TdxSkin*, TdxSkinChanges) override { ++Extended; }
};

TEST(dxSkinsModel, UpdatesNotifyListenersOnce) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TdxSkinColor* Color = Skin->AddColor(u"A", clRed);
  TRecordingListener Recorder;
  TBothListener Both;
  TPlainListener Plain;
  Skin->AddListener(&Recorder);
  Skin->AddListener(&Both);
  Skin->AddListener(&Plain);

  // Two new values for one colour and an added colour are merged: the outer EndUpdate sends one
  // notice whose set holds both structure and content.
  Skin->BeginUpdate();
  Color->SetValue(clBlue);
  Color->SetValue(clGreen);
  Skin->AddColor(u"B", clWhite);
  Skin->EndUpdate();
  ASSERT_EQ(Recorder.Calls.size(), 1u);
  EXPECT_EQ(Recorder.Calls[0], (TdxSkinChanges{scStruct, scContent}));

  // An update without changes still sends a notice, with an empty set.
  Skin->BeginUpdate();
  Skin->EndUpdate();
  ASSERT_EQ(Recorder.Calls.size(), 2u);
  EXPECT_TRUE(Recorder.Calls[1].Empty());

  // CancelUpdate ends the update without a notice. The cancelled scContent is not carried over
  // either: the next notice, from SetDisplayName, holds scDetails alone.
  Skin->BeginUpdate();
  Color->SetValue(clBlack);
  Skin->CancelUpdate();
  EXPECT_EQ(Recorder.Calls.size(), 2u);

  Skin->SetDisplayName(u"Shown");
  EXPECT_EQ(Recorder.Calls.back(), (TdxSkinChanges{scDetails}));
  // The extended interface wins when a listener has both.
  EXPECT_EQ(Both.Extended, 3);
  EXPECT_EQ(Both.Plain, 0);
  // The three notices are the merged update, the empty update and the display name.
  EXPECT_EQ(Plain.Calls, 3);
  EXPECT_TRUE(Skin->Modified());
  Skin->ClearModified();
  EXPECT_FALSE(Skin->Modified());
  // The listeners are declared after the skin and so die before it. Taking them off leaves the
  // skin no pointer to a dead listener.
  Skin->RemoveListener(&Plain);
  Skin->RemoveListener(&Both);
  Skin->RemoveListener(&Recorder);
}

TEST(dxSkinsModel, LoadingNotifiesOnce) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TRecordingListener Recorder;
  Skin->AddListener(&Recorder);
  // The temporary stream lives until the end of this statement, which is long enough for the load.
  // However much the stream adds, one notice with all three kinds of change must come out.
  Skin->LoadFromStream(StreamOf(BuildSkinStream().Data).get());
  ASSERT_EQ(Recorder.Calls.size(), 1u);
  EXPECT_EQ(Recorder.Calls[0], (TdxSkinChanges{scStruct, scContent, scDetails}));
  Skin->RemoveListener(&Recorder);
}

TEST(dxSkinsModel, LookupsFollowRenamesAndCase) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TdxSkinControlGroup* Group = Skin->AddGroup(u"Common");
  // The names are added out of order, so finding one does not depend on the order of adding.
  for (const char16_t* Name : {u"Zeta", u"Alpha", u"Mid", u"beta"}) Group->AddElement(Name);
  TdxSkinElement* Mid = Group->GetElementByName(u"Mid");
  ASSERT_NE(Mid, nullptr);
  EXPECT_TRUE(Group->ElementList()->Sorted());
  // Element names are matched with their case: "mid" does not find "Mid", nor "Beta" the element
  // "beta".
  EXPECT_EQ(Group->GetElementByName(u"mid"), nullptr);
  EXPECT_EQ(Group->GetElementByName(u"Beta"), nullptr);

  // A new name can put the element in the wrong place, so the list stops calling itself sorted.
  // Lookups must then find the new name and no longer the old one.
  Mid->SetName(u"Omega");
  EXPECT_FALSE(Group->ElementList()->Sorted());
  EXPECT_EQ(Group->GetElementByName(u"Mid"), nullptr);
  EXPECT_EQ(Group->GetElementByName(u"Omega"), Mid);
  EXPECT_EQ(Mid->Group(), Group);
  EXPECT_EQ(Group->Skin(), Skin.get());
  // The path is the group's name with a closing backslash, without the element's own name.
  EXPECT_EQ(Mid->Path(), u"Common\\");

  Group->RemoveElementByName(u"Omega");
  EXPECT_EQ(Group->Count(), 3);
  // A failed lookup gives null, which dxSkinCheckSkinElement turns into the shared
  // dxSkinEmptyElement.
  EXPECT_EQ(dxSkinCheckSkinElement(Group->GetElementByName(u"Omega")), dxSkinEmptyElement);
  EXPECT_FALSE(Skin->HasMissingElements());
  // One element marked sosUnassigned is enough for the skin to report missing elements.
  Group->Elements(0)->SetState({sosUnassigned});
  EXPECT_TRUE(Skin->HasMissingElements());
}

TEST(dxSkinsModel, TextColorFallsBack) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TdxSkinElement* E = Skin->AddGroup(u"Grid")->AddElement(u"Header");
  // Each source has its own number, so the result shows which one was used: 1 is the element's own
  // colour, 2 the property with a prefix, 3 the one for the pressed state.
  E->SetTextColor(0x000001);
  E->AddPropertyColor(u"HeaderTextColor", 0x000002);
  E->AddPropertyColor(u"TextColorPressed", 0x000003);
  // clDefault counts as no colour, so the disabled state ends at the element's own 1.
  E->AddPropertyColor(u"TextColorDisabled", clDefault);
  // A property of another class under a text-colour name counts as absent.
  E->AddPropertyInteger(u"TextColorHot", 0x000004);
  struct TCase {
    TcxButtonState State;
    const char16_t* Prefix;
    TColor Expected;
  };
  // HeaderTextColor serves the hot and the normal state alike. A prefix without a property goes
  // straight to the element's own colour: "Other" with cxbsPressed gives 1, not the 3 of
  // TextColorPressed.
  const TCase Cases[] = {
      {cxbsHot, u"Header", 0x000002},    {cxbsNormal, u"Header", 0x000002}, {cxbsDefault, u"", 0x000001},
      {cxbsPressed, u"", 0x000003},      {cxbsDisabled, u"", 0x000001},     {cxbsHot, u"", 0x000001},
      {cxbsPressed, u"Other", 0x000001},
  };
  for (const TCase& C : Cases) EXPECT_EQ(E->GetTextColor(C.State, C.Prefix), C.Expected) << C.State << " " << Utf8(C.Prefix);
}

TEST(dxSkinsModel, AlternateAttributesByStateAndIndex) {
  // Indexes count from 0 but the names count from 1, so index 2 becomes AlternateImage3.
  EXPECT_EQ(dxSkinGetAlternateImageAttrsPropertyName(esHot, 0), u"AlternateImage1Hot");
  EXPECT_EQ(dxSkinGetAlternateImageAttrsPropertyName(esCheckPressed, 2), u"AlternateImage3CheckPressed");

  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TdxSkinElement* E = Skin->AddGroup(u"Common")->AddElement(u"Button");
  E->Image()->SetStates({esNormal, esHot});
  E->Image()->SetImageCount(2);
  TdxSkinAlternateImageAttributes* Hot = E->AddAlternateImageAttributes(esHot, 1);
  TdxSkinAlternateImageAttributes* A = nullptr;
  // An empty image always takes the alternate set; the index is clamped.
  EXPECT_TRUE(E->CanUseAlternateImageSet(7, esHot, false, A));
  // With two images, index 7 is clamped to 1, the index the attributes were added for.
  EXPECT_EQ(A, Hot);
  // A state without a frame falls back to the lowest one, which has none.
  EXPECT_FALSE(E->CanUseAlternateImageSet(1, esPressed, false, A));
  // A still held Hot from the call before, so null here shows that a refusal also clears the out
  // parameter.
  EXPECT_EQ(A, nullptr);
  E->DeleteProperty(Hot);
  EXPECT_FALSE(E->CanUseAlternateImageSet(1, esHot, false, A));

  E->AddAlternateImageAttributes(esHot, 0);
  // Once the image has a texture, the third argument decides while dxSkinsUseImageSet is
  // imsDefault: false keeps the original, true takes the alternate set.
  E->Image()->Texture()->LoadFromStream(StreamOf(PngHeader(4, 4)).get());
  EXPECT_FALSE(E->CanUseAlternateImageSet(0, esHot, false, A));
  EXPECT_TRUE(E->CanUseAlternateImageSet(0, esHot, true, A));
  // The other two settings overrule the argument: imsOriginal refuses despite true, imsAlternate
  // accepts despite false.
  dxSkinsUseImageSet = imsOriginal;
  EXPECT_FALSE(E->CanUseAlternateImageSet(0, esHot, true, A));
  dxSkinsUseImageSet = imsAlternate;
  EXPECT_TRUE(E->CanUseAlternateImageSet(0, esHot, false, A));
  // The setting is global and would reach later tests. A failed EXPECT does not leave the test, so
  // this line is still run.
  dxSkinsUseImageSet = imsDefault;
}

TEST(dxSkinsModel, FrameGeometry) {
  TOwned<TdxSkinImage> Image(New<TdxSkinImage>());
  Image->LoadFromStream(StreamOf(PngHeader(80, 20)).get());
  Image->SetStates({esNormal, esPressed});
  Image->SetImageCount(2);
  // Two images of two states make four frames side by side, each 80 / 4 = 20 wide. Image 1 starts
  // after the two frames of image 0, so its normal state begins at 2 * 20 = 40.
  EXPECT_EQ(Image->Size(), (TSize{20, 20}));
  EXPECT_EQ(Image->StateCount(), 2);
  EXPECT_EQ(Image->GetStateBounds(0, esPressed), (TRect{20, 0, 40, 20}));
  EXPECT_EQ(Image->GetStateBounds(1, esNormal), (TRect{40, 0, 60, 20}));
  TdxSkinElementState State = esHot;
  Integer Index = 5;
  // Both arguments are corrected in place: hot has no frame and becomes normal, and index 5 is
  // clamped to the last image, 1.
  Image->CheckState(State, Index);
  EXPECT_EQ(State, esNormal);
  EXPECT_EQ(Index, 1);
  Index = -3;
  Image->CheckState(State, Index);
  EXPECT_EQ(Index, 0);

  Image->SetImageLayout(ilVertical);
  Image->SetImageCount(1);
  // One image with two states now stacks two frames, each 20 / 2 = 10 high, and pressed is the
  // lower one.
  EXPECT_EQ(Image->Size(), (TSize{80, 10}));
  EXPECT_EQ(Image->GetStateBounds(0, esPressed), (TRect{0, 10, 80, 20}));
  // The bottom margin of 10 takes the whole frame height and the top margin is 0. The top row is
  // therefore empty, the bottom corners are visible, and the centre runs from 5 to 80 - 5 = 75
  // with no height.
  Image->Margins()->SetMargin(TRect{5, 0, 5, 10});
  EXPECT_FALSE(Image->PartVisible(sipTop));
  EXPECT_TRUE(Image->PartVisible(sipBottomLeft));
  EXPECT_EQ(Image->PartsBounds()[sipCenter], (TRect{5, 0, 75, 0}));
  // An image count of 0 is not accepted; one image remains.
  Image->SetImageCount(0);
  EXPECT_EQ(Image->ImageCount(), 1);
}

TEST(dxSkinsModel, PartsAndMargins) {
  TdxSkinImageParts P;
  // Without margins the centre takes the whole rectangle and the other eight parts are empty.
  dxSkinsCalculatePartsBounds(TRect{10, 20, 50, 60}, cxNullRect, P);
  for (Integer I = 0; I < 9; ++I)
    EXPECT_EQ(cxRectIsEmpty(P[size_t(I)]), I != sipCenter) << I;
  EXPECT_EQ(P[sipCenter], (TRect{10, 20, 50, 60}));
  // The margins are left 2, top 3, right 4, bottom 5. The top right part starts at 10 - 4 = 6 and
  // the bottom left part at 10 - 5 = 5.
  dxSkinsCalculatePartsBounds(TRect{0, 0, 10, 10}, TRect{2, 3, 4, 5}, P);
  EXPECT_EQ(P[sipTopRight], (TRect{6, 0, 10, 3}));
  EXPECT_EQ(P[sipBottomLeft], (TRect{0, 5, 2, 10}));

  struct TCase {
    TRect Margins, R, Expected;
  };
  // Margins that do not fit together are cut down: 30 + 30 on a width of 40 gives 20 each, and 3 +
  // 3 on 5 gives 2 each, leaving one pixel over. A negative margin becomes 0, and a reversed
  // rectangle leaves no margins. The sum of two INT_MAX margins does not fit a 32-bit integer, yet
  // 5 each must come out.
  const TCase Cases[] = {
      {{30, 0, 30, 0}, {0, 0, 40, 10}, {20, 0, 20, 0}},
      {{10, 10, 10, 10}, {0, 0, 12, 12}, {6, 6, 6, 6}},
      {{-4, 3, 50, 3}, {0, 0, 40, 10}, {0, 3, 40, 3}},
      {{3, 3, 3, 3}, {0, 0, 5, 5}, {2, 2, 2, 2}},
      {{1, 1, 1, 1}, {5, 5, 0, 0}, {0, 0, 0, 0}},
      {{INT_MAX, 0, INT_MAX, 0}, {0, 0, 10, 1}, {5, 0, 5, 0}},
  };
  for (const TCase& C : Cases) {
    // The margins are changed in place, so the copy keeps the input for the failure message.
    TRect M = C.Margins;
    dxSkinsCheckMargins(M, C.R);
    EXPECT_EQ(M, C.Expected) << C.Margins;
  }
}

TEST(dxSkinsModel, TypedProperties) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  EXPECT_EQ(ClassOf<TdxSkinIntegerProperty>()->Description(), u"Integer");
  EXPECT_EQ(ClassOf<TdxSkinColor>()->Description(), u"Color");
  EXPECT_EQ(ClassOf<TdxSkinAlternateImageAttributes>()->Description(), u"AlternateImageAttributes");

  auto* Size1 = static_cast<TdxSkinSizeProperty*>(Skin->AddProperty(u"S1", ClassOf<TdxSkinSizeProperty>()));
  auto* Size2 = static_cast<TdxSkinSizeProperty*>(Skin->AddProperty(u"S2", ClassOf<TdxSkinSizeProperty>()));
  Size2->SetValue(TSize{3, 4});
  Size1->Assign(Size2);
  EXPECT_EQ(Size1->Value(), (TSize{3, 4}));
  EXPECT_FALSE(Size1->Compare(Size2));  // another name
  // Assign copied the value but not the name. Compare ignores case in names, so "s1" now equals
  // "S1".
  Size2->SetName(u"s1");
  EXPECT_TRUE(Size1->Compare(Size2));

  auto* Wide = static_cast<TdxSkinStringProperty*>(Skin->AddProperty(u"W", ClassOf<TdxSkinWideStringProperty>()));
  auto* Plain = static_cast<TdxSkinStringProperty*>(Skin->AddProperty(u"P", ClassOf<TdxSkinStringProperty>()));
  Plain->SetValue(u"text");
  Wide->Assign(Plain);
  EXPECT_EQ(Wide->Value(), u"text");
  EXPECT_THROW(Size1->Assign(Plain), EConvertError);

  // Borders ignore other classes.
  TdxSkinBorder* Left = Skin->AddGroup(u"G")->AddElement(u"E")->Borders()->Left();
  Left->Assign(Plain);
  EXPECT_EQ(Left->Color(), clNone);
  EXPECT_EQ(Left->ContentMargin(), 0);
  // While the colour was clNone the margin was 0; with a colour set it follows the thickness of 2.
  Left->SetColor(clRed);
  Left->SetThin(2);
  EXPECT_EQ(Left->ContentMargin(), 2);

  TdxSkinColor* Content = Skin->AddColor(u"Content", clRed);
  Skin->DeleteProperty(Content);
  EXPECT_EQ(Skin->GetColorByName(u"Content"), nullptr);
  // Four properties are left before this call: the sizes S1 and s1, W and P. Just one of them
  // goes.
  Skin->DeleteProperty(u"S1");
  EXPECT_EQ(Skin->PropertyCount(), 3);
}

TEST(dxSkinsModel, ImagesAndTheirNames) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(u"Test"));
  TdxSkinElement* E = Skin->AddGroup(u"Common")->AddElement(u"Button");
  EXPECT_TRUE(E->Image()->Empty());
  // An empty image has no name. Once loaded, its name is built from the element's name, and
  // SourceName puts the element's path in front.
  EXPECT_EQ(E->Image()->Name(), u"");
  E->Image()->LoadFromStream(StreamOf(PngHeader(2, 2)).get());
  EXPECT_EQ(E->Image()->Name(), u"Button_Image.png");
  EXPECT_EQ(E->Image()->SourceName(), u"Common\\Button_Image.png");
  EXPECT_EQ(E->ExpandName(E->Glyph()), u"Button_Glyph.png");
  E->Image()->Clear();
  EXPECT_TRUE(E->Image()->Empty());
  // The open fails with an exception, but the source name has been stored by then.
  EXPECT_THROW(E->Glyph()->LoadFromFile(u"/nonexistent/picture.png"), EFOpenError);
  // The source name alone makes an image non-empty.
  EXPECT_FALSE(E->Glyph()->Empty());
  EXPECT_TRUE(E->Glyph()->Texture()->Empty());
}

TEST(dxSkinsModel, CloneAndAssignKeepEveryElement) {
  TOwned<TdxSkin> Skin = LoadSkin(BuildSkinStream().Data);
  TOwned<TdxSkin> Copy(Skin->Clone());
  EXPECT_EQ(Copy->Name(), u"Probe");
  EXPECT_EQ(Copy->DisplayName(), u"Probe Shown");
  // Comparing the saved bytes covers everything that a skin writes out.
  EXPECT_EQ(SaveSkin(Copy.get()), SaveSkin(Skin.get()));
  TdxSkinElement* Source = Skin->GetGroupByName(u"Common")->GetElementByName(u"Button");
  TdxSkinElement* Target = Copy->GetGroupByName(u"Common")->GetElementByName(u"Button");
  EXPECT_TRUE(Target->Compare(Source));
  // If the copy shared its image with the source, both would change here and still compare equal.
  Target->Image()->SetStretch(smNoResize);
  EXPECT_FALSE(Target->Compare(Source));
  Target->GetPropertyByName(u"Padding")->As<TdxSkinRectProperty>()->SetValueByIndex(2, 9);
  Target->Image()->SetStretch(smTile);
  EXPECT_FALSE(Target->Compare(Source));
}

}  // namespace
