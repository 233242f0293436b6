// The skin index: blank stand-ins for what a skin lacks, the derived values,
// the names it looks up against the skin compiler's tables, the compiled
// skins, and the rebuild on skin changes.
#include "dxSkinInfo.h"

#include "NvTestFiles.h"
#include "SkinsTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

using namespace skins_test;

namespace {

// Turns the file's bytes into a string through an iterator pair, so zero bytes inside the binary
// skin data are kept. The caller owns the result.
TOwned<TdxSkin> LoadSkinFile(const std::filesystem::path& AFile) {
  const auto Bytes = nv::test::ReadFile(AFile);
  return LoadSkin(std::string(Bytes.begin(), Bytes.end()));
}

// Returns a raw pointer that the caller must place at once: a TdxSkinInfo takes over the skin it
// is given, and a test without one wraps it in TOwned.
TdxSkin* EmptySkin() { return New<TdxSkin>(String(u"Empty")); }

// Counts rebuilds and notes when the skin goes.
class TCountingSkinInfo : public TdxSkinInfo {
  NV_CLASS(TCountingSkinInfo, TdxSkinInfo)
 public:
  Integer Rebuilds = 0;
  // Counts on entry, so a rebuild started from inside the inherited call would show up as an extra
  // count.
  void InitializeSkinInfo() override {
    ++Rebuilds;
    inherited::InitializeSkinInfo();
  }
};

class TProbeSkin : public TdxSkin {
  NV_CLASS(TProbeSkin, TdxSkin)
 public:
  // Optional flag outside the object. The variable it points to must outlive the skin, because
  // Destroy writes through it.
  bool* Freed = nullptr;
  void Destroy() override {
    if (Freed) *Freed = true;
    inherited::Destroy();
  }
};

// A complete transparent PNG of that size (stored, uncompressed), which both
// builds' pictures can read.
std::string TransparentPng(uint32_t AWidth, uint32_t AHeight) {
  // Bitwise CRC-32 as PNG uses it. Subtracting the low bit from zero gives a mask of all ones or
  // all zeros, so the polynomial is applied only when the bit shifted out was set.
  auto Crc = [](const std::string& S) {
    uint32_t C = 0xFFFFFFFFu;
    for (unsigned char B : S) {
      C ^= B;
      for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
  };
  // Appends the value with its high byte first, the order PNG and the zlib checksum need: 30
  // becomes 00 00 00 1E.
  auto BE = [](std::string& S, uint32_t V) {
    for (int I = 3; I >= 0; --I) S.push_back(char(V >> (8 * I)));
  };
  // The length counts the data alone, while the CRC covers type and data together. Mixing up the
  // two ranges makes the chunk invalid.
  auto Chunk = [&](std::string& Out, const std::string& AType, const std::string& AData) {
    BE(Out, uint32_t(AData.size()));
    Out += AType + AData;
    BE(Out, Crc(AType + AData));
  };
  std::string Raw;
  // Each row is one filter byte (0, no filter) and four bytes per pixel, all zero, hence fully
  // transparent. A 4 x 30 picture gives 17 x 30 = 510 bytes.
  for (uint32_t Y = 0; Y < AHeight; ++Y) Raw += std::string(1 + 4 * size_t(AWidth), '\0');
  std::string Z = "\x78\x01";
  // A stored deflate block holds its length in 16 bits, so larger pictures are split at 65535
  // bytes. The height must be above zero, or no final block is written.
  for (size_t Pos = 0; Pos < Raw.size(); Pos += 65535) {
    const size_t N = std::min<size_t>(65535, Raw.size() - Pos);
    // Bit 0 marks the last block, and the two type bits stay 0 for "stored".
    Z.push_back(Pos + N == Raw.size() ? 1 : 0);
    // The length goes low byte first, followed by its complement, which decoders check. For 510
    // that is FE 01, then 01 FE.
    Z.push_back(char(N & 0xFF));
    Z.push_back(char(N >> 8));
    Z.push_back(char(~N & 0xFF));
    Z.push_back(char((~N >> 8) & 0xFF));
    Z += Raw.substr(Pos, N);
  }
  // Adler-32 over the uncompressed rows, not over the blocks. With zero bytes only, A stays 1 and
  // B grows by one per byte, so 510 bytes give 0x01FE0001.
  uint32_t A = 1, B = 0;
  for (unsigned char C : Raw) {
    A = (A + C) % 65521;
    B = (B + A) % 65521;
  }
  BE(Z, (B << 16) | A);
  std::string Header;
  BE(Header, AWidth);
  BE(Header, AHeight);
  // Eight bits per channel, colour type 6 (RGBA), then three zero bytes. The explicit length 5 is
  // needed because a plain literal would end at the first zero.
  Header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string Out = "\x89PNG\r\n\x1a\n";
  Chunk(Out, "IHDR", Header);
  Chunk(Out, "IDAT", Z);
  Chunk(Out, "IEND", "");
  return Out;
}

// Gives the element a picture of known size, so that sizes derived from textures can be checked
// against exact numbers.
void SetTexture(TdxSkinElement* AElement, uint32_t AWidth, uint32_t AHeight) {
  TOwned<TMemoryStream> S = StreamOf(TransparentPng(AWidth, AHeight));
  AElement->Image()->Texture()->LoadFromStream(S.get());
}

TEST(dxSkinInfo, SkinWithoutEditorsGetsBlankGroupAndElements) {
  TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(EmptySkin()));
  TdxSkinControlGroup* Editors = Info->Skin()->GetGroupByName(u"Editors");
  ASSERT_NE(Editors, nullptr);
  EXPECT_EQ(Info->GroupEditors, Editors);
  EXPECT_TRUE(Editors->State().Contains(sosUnassigned));
  EXPECT_FALSE(Editors->State().Contains(sosUnused));
  for (TdxSkinElement* E : {Info->CheckboxElement, Info->EditButtonElements[false]}) {
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->Group(), Editors);
    EXPECT_TRUE(E->State().Contains(sosUnassigned));
    EXPECT_EQ(E->Image()->States(), TdxSkinElementStates{esNormal});
    EXPECT_EQ(E->Image()->Stretch(), smStretch);
    EXPECT_EQ(E->Size(), (TSize{32, 32}));
  }
  EXPECT_FALSE(Info->EditButtonMergeBorders);
  EXPECT_TRUE(Info->Skin()->HasMissingElements());
  // Looked up without creation: stays nil.
  EXPECT_EQ(Info->MainMenuCustomize, nullptr);
  EXPECT_EQ(Info->RibbonFormCaptionRibbonHidden, nullptr);
  // Missing colours and properties keep their defaults.
  EXPECT_EQ(Info->ContentColor, nullptr);
  // Where a lookup yields an object, absence shows as nil; where it yields a plain value, the
  // index stores a default, such as clDefault, 0 or an opaque clDefault.
  EXPECT_EQ(Info->RibbonTabTextHot, clDefault);
  EXPECT_EQ(Info->AlertWindowCornerRadius, 0);
  EXPECT_EQ(Info->MapControlShapeColor[1], dxColorToAlphaColor(clDefault, 255));
}

TEST(dxSkinInfo, CenterCaptionEntriesAreNil) {
  TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(EmptySkin()));
  // The caption arrays are indexed by position and have a centre slot with nothing in it, so code
  // that walks all positions must expect nil there. The last two checks show that the gap is
  // limited to captions: the group box itself has a centre element.
  EXPECT_EQ(Info->GroupBoxCaptionElements[cxgpCenter], nullptr);
  EXPECT_EQ(Info->GroupBoxCaptionTailSizes[cxgpCenter], nullptr);
  EXPECT_EQ(Info->GroupBoxCaptionTextPadding[cxgpCenter], nullptr);
  EXPECT_EQ(Info->LayoutViewRecordCaptionElements[cxgpCenter], nullptr);
  EXPECT_EQ(Info->LayoutViewRecordCaptionTailSizes[cxgpCenter], nullptr);
  EXPECT_EQ(Info->LayoutViewRecordCaptionTextPadding[cxgpCenter], nullptr);
  EXPECT_NE(Info->GroupBoxCaptionElements[cxgpTop], nullptr);
  EXPECT_NE(Info->GroupBoxElements[cxgpCenter], nullptr);
}

TEST(dxSkinInfo, FormCaptionDeltaAndBorderWidths) {
  struct TCase {
    bool HasDelta;
    Integer Delta;
    Integer Expected;
  };
  // The delta never falls below 1: absent gives 1, 3 stays 3, -2 is raised to 1.
  for (const TCase& C : {TCase{false, 0, 1}, TCase{true, 3, 3}, TCase{true, -2, 1}, TCase{true, 1, 1}}) {
    SCOPED_TRACE(C.Delta);
    // A fresh skin for each case, since the index frees the previous one at the end of the
    // iteration.
    TdxSkin* Skin = EmptySkin();
    TdxSkinControlGroup* Form = Skin->AddGroup(u"Form");
    TdxSkinElement* Caption = Form->AddElement(u"FormCaption");
    if (C.HasDelta) Caption->AddPropertyInteger(u"FontDelta", C.Delta);
    // The side frames count by width (4 and 5) and the bottom frame by height (6). The other
    // dimension is 30 throughout, so measuring the wrong axis would show at once. The caption is
    // 26 high, but the top border is still expected to be 0.
    SetTexture(Form->AddElement(u"FormFrameLeft"), 4, 30);
    SetTexture(Form->AddElement(u"FormFrameRight"), 5, 30);
    SetTexture(Form->AddElement(u"FormFrameBottom"), 30, 6);
    SetTexture(Caption, 30, 26);
    TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(Skin));
    EXPECT_EQ(Info->FormCaptionDelta, C.Expected);
    for (bool B : {false, true}) EXPECT_EQ(Info->FormBorderWidths[B], (TRect{4, 0, 5, 6}));
    // The top edge of the frame is the caption element itself, not a separate frame element.
    EXPECT_EQ(Info->FormFrames[true][bTop], Caption);
    EXPECT_EQ(Info->FormIcons[true][sfiMenu], nullptr);
    EXPECT_EQ(Info->FormIcons[false][sfiHelp], nullptr);
    EXPECT_NE(Info->FormIcons[false][sfiClose], nullptr);
  }
}

TEST(dxSkinInfo, SetSkinNilClearsEveryLookup) {
  TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(EmptySkin()));
  EXPECT_NE(Info->ScrollBar_Elements[true][sbpThumbnail], nullptr);
  EXPECT_EQ(Info->ScrollBar_Elements[true][sbpNone], nullptr);
  // Both orientations have a line-down entry, but with different image indexes: 1 in the false
  // row, 3 in the true row.
  EXPECT_EQ(Info->ScrollBar_Elements[false][sbpLineDown]->ImageIndex(), 1);
  EXPECT_EQ(Info->ScrollBar_Elements[true][sbpLineDown]->ImageIndex(), 3);
  TdxSkin* Skin = Info->Skin();
  Info->SetSkin(nullptr);
  // Setting nil detaches the skin without freeing it, unlike replacing it with another skin, so
  // the test must take ownership here.
  TOwned<TdxSkin> Owned(Skin);
  EXPECT_EQ(Skin->ListenerCount(), 0);
  EXPECT_EQ(Info->Skin(), nullptr);
  for (auto& Row : Info->ScrollBar_Elements)
    for (TdxSkinScrollInfo* S : Row) EXPECT_EQ(S, nullptr);
  EXPECT_EQ(Info->GroupCommon, nullptr);
  EXPECT_EQ(Info->CheckboxElement, nullptr);
  EXPECT_EQ(Info->FormFrames[true][bLeft], nullptr);
  EXPECT_EQ(Info->TrackBarThumb[true][tbtaBoth], nullptr);
  EXPECT_EQ(Info->FormBorderWidths[true], TRect());
  EXPECT_EQ(Info->FormCaptionDelta, 0);
}

TEST(dxSkinInfo, AlphaColoursTakeTheirAlphaProperty) {
  TdxSkin* Skin = EmptySkin();
  TdxSkinControlGroup* Map = Skin->AddGroup(u"MapControl");
  TdxSkinElement* Custom = Map->AddElement(u"CustomElement");
  Custom->AddPropertyColor(u"TextGlowColor", 0x00102030);
  Custom->AddPropertyInteger(u"TextGlowColorAlpha", 128);
  Map->AddElement(u"Callout")->AddPropertyColor(u"TextGlowColor", 0x00102030);
  TdxSkinElement* Shape = Map->AddElement(u"Shape");
  Shape->AddPropertyColor(u"BackColor", 0x00000011);
  Shape->AddPropertyColor(u"HighlightedColor", 0x00000022);
  Shape->AddPropertyInteger(u"SelectedBorderWidth", 3);
  TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(Skin));
  // The alpha comes from a second property named after the colour with "Alpha" appended. Custom
  // has one with 128; Callout has none and becomes opaque, 255.
  EXPECT_EQ(Info->MapControlCustomElementTextGlowColor, dxColorToAlphaColor(0x00102030, 128));
  EXPECT_EQ(Info->MapControlCalloutTextGlowColor, dxColorToAlphaColor(0x00102030, 255));
  EXPECT_EQ(Info->MapControlShapeColor[mcesNormal], dxColorToAlphaColor(0x00000011, 255));
  // Hot shares BackColor with the normal state, while pressed takes HighlightedColor.
  EXPECT_EQ(Info->MapControlShapeColor[mcesHot], dxColorToAlphaColor(0x00000011, 255));
  EXPECT_EQ(Info->MapControlShapeColor[mcesPressed], dxColorToAlphaColor(0x00000022, 255));
  EXPECT_EQ(Info->MapControlShapeBorderWidth[mcesSelected], 3);
  EXPECT_EQ(Info->MapControlShapeBorderWidth[mcesNormal], 0);
}

TEST(dxSkinInfo, CaptionButtonSizeAndScaleFactor) {
  // No index takes this skin over, so the test owns it.
  TOwned<TdxSkin> Skin(EmptySkin());
  TdxSkinElement* E = Skin->AddGroup(u"Form")->AddElement(u"FormButtonClose");
  E->MinSize()->SetSize(TSize{16, 14});
  SetTexture(E, 13, 13);
  E->Image()->SetStretch(smNoResize);
  // The width follows the minimum size's proportions: 21 x 16 / 14 = 24. With a picture that is
  // not resized, the pixel correction then brings it to 23.
  EXPECT_EQ(TdxSkinElementHelper::CalculateCaptionButtonSize(21, E), (TSize{23, 21}));
  // Stretched: no pixel correction.
  E->Image()->SetStretch(smStretch);
  EXPECT_EQ(TdxSkinElementHelper::CalculateCaptionButtonSize(21, E), (TSize{24, 21}));
  // Without an element the button is square.
  EXPECT_EQ(TdxSkinElementHelper::CalculateCaptionButtonSize(21, nullptr), (TSize{21, 21}));
  EXPECT_FLOAT_EQ(CalculateScaleFactor(nullptr), 1.0f);
  E->MinSize()->SetSize(TSize{16, 0});
  // A zero minimum height cannot serve as divisor, so the factor falls back to 1, as it does for
  // nil.
  EXPECT_FLOAT_EQ(CalculateScaleFactor(E), 1.0f);
  // Halves go to the even neighbour: 10 x 5 / 4 = 12.5.
  E->MinSize()->SetSize(TSize{5, 4});
  // Rounding halves up would give 13. The element is still set to stretch, so no pixel correction
  // blurs the result.
  EXPECT_EQ(TdxSkinElementHelper::CalculateCaptionButtonSize(10, E).cx, 12);
}

// A property under an expected name but of another class counts as absent;
// the rebuild raises nothing.
TEST(dxSkinInfo, WrongClassPropertiesCountAsAbsent) {
  TdxSkin* Skin = EmptySkin();
  TdxSkinControlGroup* Editors = Skin->AddGroup(u"Editors");
  Editors->AddElement(u"EditorButton")->AddPropertyInteger(u"MergeBorders", 1);
  Editors->AddPropertyInteger(u"BackgroundColor", 5);
  Skin->AddGroup(u"Common")->AddElement(u"AlertWindow")->AddPropertyColor(u"CornerRadius", 7);
  Skin->AddGroup(u"Form")->AddElement(u"FormCaption")->AddPropertyBool(u"FontDelta", true);
  // Declared outside the macro so that the index outlives the statement being checked.
  TOwned<TdxSkinInfo> Info;
  ASSERT_NO_THROW(Info.reset(New<TdxSkinInfo>(Skin)));
  EXPECT_FALSE(Info->EditButtonMergeBorders);
  EXPECT_EQ(Info->EditorBackgroundColors[esckNormal], nullptr);
  EXPECT_EQ(Info->AlertWindowCornerRadius, 0);
  EXPECT_EQ(Info->FormCaptionDelta, 1);
}

// The blank objects a rebuild creates notify the skin; that must not start
// another rebuild. A later change rebuilds once.
TEST(dxSkinInfo, OneRebuildPerChange) {
  // The skin is set after construction because C++ does not dispatch a virtual call made in a base
  // constructor to the derived override, and the counter would miss it.
  TOwned<TCountingSkinInfo> Info(New<TCountingSkinInfo>());
  EXPECT_EQ(Info->Rebuilds, 0);
  Info->SetSkin(EmptySkin());
  EXPECT_EQ(Info->Rebuilds, 1);
  TdxSkin* Skin = Info->Skin();
  Skin->BeginUpdate();
  Skin->AddColor(u"ContentColor", 0x00112233);
  Skin->EndUpdate();
  EXPECT_EQ(Info->Rebuilds, 2);
  ASSERT_NE(Info->ContentColor, nullptr);
  EXPECT_EQ(Info->ContentColor->Value(), 0x00112233);
  // A group removed: the rebuild inside the notification creates it blank
  // again without starting a rebuild of its own.
  Skin->BeginUpdate();
  Skin->DeleteGroup(Skin->GetGroupByName(u"Editors"));
  Skin->EndUpdate();
  EXPECT_EQ(Info->Rebuilds, 3);
  ASSERT_NE(Info->GroupEditors, nullptr);
  // The index must point to the new blank group, since the one it held before was deleted.
  EXPECT_EQ(Info->GroupEditors, Skin->GetGroupByName(u"Editors"));
  EXPECT_NE(Info->CheckboxElement, nullptr);
}

TEST(dxSkinInfo, OwnsItsSkin) {
  bool FirstFreed = false, SecondFreed = false;
  TProbeSkin* First = New<TProbeSkin>(String(u"First"));
  First->Freed = &FirstFreed;
  TProbeSkin* Second = New<TProbeSkin>(String(u"Second"));
  Second->Freed = &SecondFreed;
  {
    TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(First));
    // Assigning the skin it already holds must not free it.
    Info->SetSkin(First);
    EXPECT_FALSE(FirstFreed);
    Info->SetSkin(Second);
    EXPECT_TRUE(FirstFreed);
    EXPECT_EQ(Second->ListenerCount(), 1);
  }
  EXPECT_TRUE(SecondFreed);
}

// The index looks everything up by the skin compiler's tables: every
// property with the class the table gives it, and every group, element and
// skin colour there, blank-created exactly where the table says.
TEST(dxSkinInfo, LookupsMatchTheSkinCompilersTables) {
  namespace T = dxSkinIndexTable;
  std::set<std::string> Groups, Colors;
  std::set<std::tuple<std::string, std::string, bool>> Elements;
  // The hook tells lookups apart by which names are empty: only a group, an element, a skin colour
  // (no group), or a property. It captures local sets by reference, so it has to be reset on every
  // way out, including an exception.
  TdxSkinInfo::OnLookup = [&](const String& AGroup, const String& AElement, const String& AName,
                              const String& AClass) {
    const std::string G = Utf8(AGroup), E = Utf8(AElement), N = Utf8(AName), C = Utf8(AClass);
    if (N.empty() && E.empty()) {
      Groups.insert(G);
    } else if (N.empty()) {
      Elements.insert({G, E, C == "blank"});
    } else if (G.empty()) {
      EXPECT_EQ(C, "TdxSkinColor") << N;
      Colors.insert(N);
    } else {
      const T::PropertyName* P = T::FindProperty(G, E, N);
      // A failed assertion leaves only this lambda, so the remaining lookups are still checked; it
      // also keeps a nil P from being used below.
      ASSERT_NE(P, nullptr) << G << "." << E << "." << N;
      EXPECT_EQ(C, T::PropertyClassNames[P->Kind]) << G << "." << E << "." << N;
    }
  };
  try {
    TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(EmptySkin()));
  } catch (...) {
    TdxSkinInfo::OnLookup = nullptr;
    throw;
  }
  TdxSkinInfo::OnLookup = nullptr;
  // Comparing whole sets catches both names the index fails to look up and names the table does
  // not have.
  EXPECT_EQ(Groups, std::set<std::string>(std::begin(T::Groups), std::end(T::Groups)));
  std::set<std::tuple<std::string, std::string, bool>> Expected;
  for (const T::ElementName& E : T::Elements) Expected.insert({E.Group, E.Name, E.CreatedBlank});
  EXPECT_EQ(Elements, Expected);
  EXPECT_EQ(Colors, std::set<std::string>(std::begin(T::SkinColors), std::end(T::SkinColors)));
}

TEST(dxSkinInfo, CompiledSkinsIndexWithoutBlankObjects) {
  const std::vector<std::filesystem::path> Files = CompiledSkinFiles();
  // Stops the test when the directory is empty or incomplete; otherwise the loop could pass
  // without checking anything.
  ASSERT_EQ(Files.size(), 46u) << CompiledSkinsDir();
  for (const auto& File : Files) {
    SCOPED_TRACE(File.filename().string());
    // The index takes ownership, so the loader's TOwned has to let go of the skin first.
    TOwned<TdxSkinInfo> Info(New<TdxSkinInfo>(LoadSkinFile(File).release()));
    EXPECT_FALSE(Info->Skin()->HasMissingElements());
    EXPECT_EQ(Info->Skin()->GroupCount(), 15);
    EXPECT_NE(Info->ContentColor, nullptr);
    EXPECT_GE(Info->FormCaptionDelta, 1);
    // This element is looked up without creation, so a non-nil value proves that the skin file
    // itself contains it.
    EXPECT_NE(Info->MainMenuCustomize, nullptr);
  }
}

}  // namespace
