// The binary skin format: every stored version, the skins the skin compiler
// writes, damaged streams, and containers.
#include "SkinsTestSupport.h"

#include "NvTestFiles.h"

#include <filesystem>

using namespace skins_test;

namespace {

// Builds skin streams in memory, loads them and checks the resulting objects, the bytes written
// back or the error raised. A stream builder records named positions in its data, and tests patch
// the bytes there to damage one field at a time. Most checks look at one known element, fetched
// here by group and name, with null for a missing group. Further tests run the compiled skin files
// through the same load and save, and cover containers, bare skins and the bounded stream used for
// pictures.
TdxSkinElement* Button(TdxSkin* ASkin) {
  TdxSkinControlGroup* G = ASkin->GetGroupByName(u"Common");
  return G ? G->GetElementByName(u"Button") : nullptr;
}

// ---------------------------------------------------------------------------
// Versions. Each threshold changes one part of the layout; a stream of each
// version reads back the same element.
TEST(dxSkinsFormat, ReadsEveryStoredVersion) {
  struct TCase {
    double Version;
    bool Gradients;
  };
  // Versions on both sides of the layout changes, 1.03 and 1.04 for instance, so that a threshold
  // off by one step misreads a row. Gradients are absent in 1.0 alone.
  const TCase Cases[] = {{1.0, false}, {1.02, true}, {1.03, true}, {1.04, true},
                         {1.08, true}, {1.09, true}, {1.1, true},  {2.0, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Version);
    TSkinStreamOptions O;
    O.Version = C.Version;
    // Three cannot be confused with one, the value that counts below one are raised to.
    O.ImageCount = 3;
    TOwned<TdxSkin> Skin = LoadSkin(BuildSkinStream(O).Data);
    EXPECT_EQ(Skin->Name(), u"Probe");
    TdxSkinElement* E = Button(Skin.get());
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->Color(), 0x00445566);
    EXPECT_EQ(E->Alpha(), 200);
    EXPECT_EQ(E->ContentOffset()->Rect(), (TRect{5, 6, 7, 8}));
    // The image count came from the element before 1.1, from each image after.
    EXPECT_EQ(E->Image()->ImageCount(), 3);
    EXPECT_EQ(E->Glyph()->ImageCount(), 3);
    EXPECT_EQ(E->Image()->Stretch(), smTile);
    EXPECT_EQ(E->Image()->States(), (TdxSkinElementStates{esNormal, esPressed}));
    // A 1.0 stream carries no gradient fields, so the image must keep its defaults: no colour and
    // a horizontal direction.
    EXPECT_EQ(E->Image()->GradientBeginColor(), C.Gradients ? 0x00010203 : clNone);
    EXPECT_EQ(E->Image()->Gradient(), C.Gradients ? gmForwardDiagonal : gmHorizontal);
    // Borders after the discarded names of streams before 1.09.
    EXPECT_EQ(E->Borders()->Right()->Color(), 0x00000102);
    EXPECT_EQ(E->Borders()->Right()->Thin(), 3);
    // Text colour and minimum size come after the parts that vary by version, so correct values
    // here show that the reader did not lose its place.
    EXPECT_EQ(E->TextColor(), 0x00778899);
    EXPECT_EQ(E->MinSize()->Size(), (TSize{9, 10}));
    EXPECT_EQ(E->PropertyCount(), 4);
    auto* Alternate = static_cast<TdxSkinAlternateImageAttributes*>(E->GetPropertyByName(u"AlternateImage1Hot"));
    // Stops before the cast pointer is used; the lookup gives null when the property was not read.
    ASSERT_NE(Alternate, nullptr);
    EXPECT_EQ(Alternate->BordersInner()->Bottom()->Color(), 0x00000303);
    EXPECT_EQ(Alternate->ContentOffsets()->Rect(), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(E->GetPropertyByName(u"Caption")->As<TdxSkinWideStringProperty>()->Value(), u"Wide \u20ac");
    TdxSkinProperty* Spacing = Skin->GetGroupByName(u"Common")->GetPropertyByName(u"Spacing");
    EXPECT_EQ(Spacing->As<TdxSkinSizeProperty>()->Value(), (TSize{3, 4}));
    if (C.Version < 1.04) {
      // The details came from a skin property, which is gone; the group is the default one.
      EXPECT_EQ(Skin->Details()->DisplayName(), u"Old Shown");
      EXPECT_EQ(Skin->Details()->GroupName(), u"Custom Skins");
      EXPECT_EQ(Skin->GetPropertyByName(u"DisplayName"), nullptr);
      // Just the property that moved into the details disappears; unrelated skin properties
      // survive the conversion.
      EXPECT_NE(Skin->GetPropertyByName(u"Kept"), nullptr);
    } else {
      EXPECT_EQ(Skin->Details()->DisplayName(), u"Probe Shown");
      EXPECT_EQ(Skin->Details()->GroupName(), u"Tests");
      EXPECT_EQ(Skin->Details()->Notes(), u"Notes \u00e9");
      EXPECT_EQ(Skin->Details()->Icons(sis16)->Width(), 16);
    }
    // Whatever was read is written in the current layout and reads back equal.
    TOwned<TdxSkin> Again = LoadSkin(SaveSkin(Skin.get()));
    // Compares the content first and then the bytes of two saves: once converted, a skin no longer
    // changes when it is loaded and saved again.
    EXPECT_TRUE(Button(Again.get())->Compare(E));
    EXPECT_EQ(SaveSkin(Again.get()), SaveSkin(Skin.get()));
  }
}

TEST(dxSkinsFormat, OldStreamWithoutDisplayNameTakesTheName) {
  TSkinStreamOptions O;
  // Below 1.04 the display name is taken from a skin property, so this version exercises the
  // fallback.
  O.Version = 1.03;
  TBytesBuilder B = BuildSkinStream(O);
  // Rename the "DisplayName" property (same length) so that there is none.
  B.Data.replace(B.Data.find("DisplayName"), 11, "DisplayNamf");
  TOwned<TdxSkin> Skin = LoadSkin(B.Data);
  EXPECT_EQ(Skin->Details()->DisplayName(), u"Probe");
  // Under its new name it is an ordinary property and stays in the skin.
  EXPECT_NE(Skin->GetPropertyByName(u"DisplayNamf"), nullptr);
}

TEST(dxSkinsFormat, CurrentStreamRoundTripsByteForByte) {
  const std::string Data = BuildSkinStream().Data;
  TOwned<TdxSkin> Skin = LoadSkin(Data);
  EXPECT_EQ(SaveSkin(Skin.get()), Data);
  // A negative or zero picture length is an empty picture of four bytes.
  TBytesBuilder B = BuildSkinStream();
  B.PatchI32("image.png", -5);
  // A negative length means that no picture bytes follow, so the bytes after the four-byte length
  // must go as well. Erasing shifts what comes later, so marks beyond this point no longer fit;
  // the patch is therefore made first.
  B.Data.erase(B.Marks["image.png"] + 4, PngHeader(40, 10).size());
  TOwned<TdxSkin> NoPicture = LoadSkin(B.Data);
  EXPECT_TRUE(Button(NoPicture.get())->Image()->Texture()->Empty());
  // A field stored behind the picture proves that reading went on at the right place.
  EXPECT_EQ(Button(NoPicture.get())->TextColor(), 0x00778899);
}

// The skins of the program, as the skin compiler writes them.
TEST(dxSkinsFormat, CompiledSkinsReadAndWriteBackIdentically) {
  const std::vector<std::filesystem::path> Files = CompiledSkinFiles();
  // Without this stop an empty folder would let the loop pass with nothing tested. The folder is
  // printed to show where the files were expected.
  ASSERT_EQ(Files.size(), 46u) << CompiledSkinsDir();
  for (const auto& File : Files) {
    SCOPED_TRACE(File.filename().string());
    const auto Bytes = nv::test::ReadFile(File);
    const std::string Data(Bytes.begin(), Bytes.end());
    TOwned<TdxSkin> Skin = LoadSkin(Data);
    EXPECT_EQ(SaveSkin(Skin.get()), Data);
    EXPECT_EQ(Skin->GroupCount(), 15);
    Integer Elements = 0;
    for (Integer I = 0; I < Skin->GroupCount(); ++I) Elements += Skin->Groups(I)->Count();
    // The skins do not all have the same number of elements, so the total is checked against a
    // range.
    EXPECT_GE(Elements, 307);
    EXPECT_LE(Elements, 310);
    ExpectIndexNamesPresent(Skin.get());
    EXPECT_FALSE(Skin->HasMissingElements());
  }
}

// ---------------------------------------------------------------------------
// Damaged streams: a clear error of the right class, never a crash.
TEST(dxSkinsFormat, DamagedStreamsRaiseTheirErrors) {
  // LoadError reports the exception's class and message together, so a right message from the
  // wrong class fails too.
  const std::string Invalid = "EdxSkinError: Invalid stream format";
  const std::string ReadError = "EReadError: Stream read error";
  // Each case damages a fresh, valid stream in one spot, so the error can be put down to that
  // spot.
  struct TCase {
    const char* Name;
    std::function<void(TBytesBuilder&)> Damage;
    std::string Error;
  };
  // Replacements keep the length of what they replace, such as 12 characters for a class name, so
  // just the intended field is wrong. Oversized lengths and counts must be refused as invalid
  // format, whereas a stream that simply ends early gives the read error.
  const TCase Cases[] = {
      {"magic in another case", [](TBytesBuilder& B) { B.Data[4] = 'D'; }, Invalid},
      {"version 0.9", [](TBytesBuilder& B) { B.Data.replace(10, 8, std::string("\xcd\xcc\xcc\xcc\xcc\xcc\xec\x3f", 8)); }, Invalid},
      {"name longer than the stream", [](TBytesBuilder& B) { B.PatchI32("name", 0x7FFFFFFF); }, Invalid},
      {"notes longer than the stream", [](TBytesBuilder& B) { B.PatchI32("notes", 0x40000000); }, Invalid},
      {"icon longer than the stream", [](TBytesBuilder& B) { B.PatchI32("icon16", 1 << 30); }, Invalid},
      {"too many colours", [](TBytesBuilder& B) { B.PatchI32("colors", 0x10000000); }, Invalid},
      {"too many groups", [](TBytesBuilder& B) { B.PatchI32("groups", 0x7FFFFFFF); }, Invalid},
      {"unknown property class",
       [](TBytesBuilder& B) { B.Data.replace(B.Marks["color.class"] + 4, 12, "TdxSkinColxr"); },
       "EClassNotFound: Class TdxSkinColxr not found"},
      {"class that is no property type",
       [](TBytesBuilder& B) { B.Data.replace(B.Marks["color.class"] + 4, 12, "TdxSkinImage"); },
       "EClassNotFound: Class TdxSkinImage not found"},
      {"layout past vertical", [](TBytesBuilder& B) { B.PatchU8("image.layout", 2); }, Invalid},
      {"stretch past no-resize", [](TBytesBuilder& B) { B.PatchU8("glyph.stretch", 3); }, Invalid},
      {"gradient past backward diagonal", [](TBytesBuilder& B) { B.PatchU8("image.gradient", 4); }, Invalid},
      {"state past check-pressed", [](TBytesBuilder& B) { B.Data[B.Marks["image.states"] + 1] = 0x08; }, Invalid},
      {"Boolean neither 0 nor 1", [](TBytesBuilder& B) { B.PatchU8("bool", 2); }, Invalid},
      {"alternate gradient past backward diagonal", [](TBytesBuilder& B) { B.PatchU8("alternate.gradient", 9); },
       Invalid},
      {"trailing fields cut off", [](TBytesBuilder& B) { B.Data.resize(B.Data.size() - 3); }, ReadError},
  };
  for (const TCase& C : Cases) {
    TBytesBuilder B = BuildSkinStream();
    C.Damage(B);
    EXPECT_EQ(LoadError(B.Data), C.Error) << C.Name;
  }
  // Colours are colours only.
  TSkinStreamOptions O;
  // The integer property is a known class and would load elsewhere; it is refused because of its
  // place in the colour list.
  O.ColorClass = "TdxSkinIntegerProperty";
  EXPECT_EQ(LoadError(BuildSkinStream(O).Data), Invalid);
}

TEST(dxSkinsFormat, EveryTruncationRaises) {
  const std::string Data = BuildSkinStream().Data;
  // Cuts the stream at each possible length, from nothing to one byte short. Which of the two
  // errors appears depends on the field the cut falls in, so either is accepted.
  for (size_t Length = 0; Length < Data.size(); ++Length) {
    const std::string Error = LoadError(Data.substr(0, Length));
    EXPECT_TRUE(Error.rfind("EReadError", 0) == 0 || Error.rfind("EdxSkinError", 0) == 0)
        << Length << ": " << Error;
  }
}

TEST(dxSkinsFormat, ImageCountBelowOneIsClamped) {
  TBytesBuilder B = BuildSkinStream();
  // Zero and a negative count are both tried, since the size of a frame is worked out from this
  // number.
  B.PatchI32("image.count", 0);
  B.PatchI32("glyph.count", -7);
  TOwned<TdxSkin> Skin = LoadSkin(B.Data);
  EXPECT_EQ(Button(Skin.get())->Image()->ImageCount(), 1);
  EXPECT_EQ(Button(Skin.get())->Glyph()->ImageCount(), 1);
  // The 40 x 10 picture holds two states, so with one image a frame is 40 / 2 = 20 wide and 10
  // high.
  EXPECT_EQ(Button(Skin.get())->Size(), (TSize{20, 10}));
}

// ---------------------------------------------------------------------------
// Containers.
std::string SkinNamed(const std::string& AName) {
  TSkinStreamOptions O;
  O.Name = AName;
  return BuildSkinStream(O).Data;
}

TEST(dxSkinsFormat, ContainerOfTwoSkins) {
  TOwned<TMemoryStream> Stream(New<TMemoryStream>());
  {
    TOwned<TdxSkinBinaryWriter> Writer(New<TdxSkinBinaryWriter>(Stream.get()));
    // The loaded skin is a temporary that dies at the end of the statement, so the writer must be
    // finished with it when AddSkin returns.
    for (const char* Name : {"First", "Second"}) Writer->AddSkin(LoadSkin(SkinNamed(Name)).get());
  }
  EXPECT_EQ(Stream->Position(), 22);  // after the header
  const std::string Data = BytesOf(Stream.get());
  // The count is a little-endian 32-bit number at byte 18, the last field of the 22-byte header.
  EXPECT_EQ(Data.substr(18, 4), std::string("\x02\0\0\0", 4));
  // Four more bytes precede the first skin, which therefore starts at 26 and is stored exactly as
  // it would be by itself.
  EXPECT_EQ(Data.substr(26, SkinNamed("First").size()), SkinNamed("First"));

  // The reader starts from the current position, which the writer left behind the header.
  Stream->SetPosition(0);
  TOwned<TdxSkinBinaryReader> Reader(New<TdxSkinBinaryReader>(Stream.get()));
  ASSERT_EQ(Reader->Count(), 2);
  EXPECT_EQ(Reader->SkinName(1), u"Second");
  EXPECT_EQ(Reader->SkinDisplayName(1), u"Second Shown");
  EXPECT_EQ(Reader->IndexOf(u"sECOND"), 1);
  EXPECT_EQ(Reader->IndexOf(u"Third"), -1);
  TOwned<TdxSkin> Skin(New<TdxSkin>(String()));
  // Valid indexes are 0 and 1; one past the end is answered with false and not with an exception.
  EXPECT_FALSE(Reader->LoadSkin(Skin.get(), 2));
  EXPECT_TRUE(Reader->LoadSkin(Skin.get(), u"SECOND"));
  EXPECT_EQ(Skin->Name(), u"Second");
  EXPECT_NE(Button(Skin.get()), nullptr);

  Stream->SetPosition(0);
  // Given a container instead of a bare skin, the direct load takes the first one and replaces
  // what the object held before.
  Skin->LoadFromBinaryStream(Stream.get());
  EXPECT_EQ(Skin->Name(), u"First");
}

TEST(dxSkinsFormat, SingleSkinsWhereContainersAreExpected) {
  for (const std::string& Name : {std::string("Single"), std::string()}) {
    SCOPED_TRACE(Name);
    TOwned<TMemoryStream> Stream = StreamOf(SkinNamed(Name));
    TOwned<TdxSkinBinaryReader> Reader(New<TdxSkinBinaryReader>(Stream.get()));
    ASSERT_EQ(Reader->Count(), 1);
    // A bare skin counts as a container of one whose data begins at the very start, with no header
    // before it.
    EXPECT_EQ(Reader->SkinOffset(0), 0);
    // Starts under another name, so the check below shows that the name came from the stream.
    TOwned<TdxSkin> Skin(New<TdxSkin>(u"Before"));
    // The reader has moved the position, so the stream must be rewound before it is loaded
    // directly.
    Stream->SetPosition(0);
    Skin->LoadFromBinaryStream(Stream.get());
    EXPECT_EQ(Skin->Name(), UTF8ToString(Name));
    EXPECT_NE(Button(Skin.get()), nullptr);
  }
}

TEST(dxSkinsFormat, StreamsWithoutSkinsAreRefused) {
  TOwned<TMemoryStream> Empty(New<TMemoryStream>());
  { TOwned<TdxSkinBinaryWriter> Writer(New<TdxSkinBinaryWriter>(Empty.get())); }
  TOwned<TdxSkin> Skin(New<TdxSkin>(String()));
  for (const std::string& Data : {BytesOf(Empty.get()), std::string("not a skin at all")}) {
    TOwned<TdxSkinBinaryReader> Reader(New<TdxSkinBinaryReader>(StreamOf(Data).get()));
    EXPECT_EQ(Reader->Count(), 0);
    // The reader merely reports a count of zero, but loading has to raise, since there is no skin
    // to fill the object with.
    EXPECT_THROW(Skin->LoadFromBinaryStream(StreamOf(Data).get()), EdxSkinError);
  }
}

TEST(dxSkinsFormat, PictureWindowStopsAtItsEnd) {
  TOwned<TMemoryStream> Source = StreamOf("0123456789");
  // The window covers five bytes from offset 2, the digits 2 to 6. A read of ten must stop there
  // although the source has three more.
  TOwned<TdxSkinPartStream> Part(New<TdxSkinPartStream>(Source.get(), 2, 5));
  char Buffer[10] = {};
  EXPECT_EQ(Part->Size(), 5);
  EXPECT_EQ(Part->Read(Buffer, 10), 5);
  EXPECT_EQ(std::string(Buffer, 5), "23456");
  EXPECT_EQ(Part->Read(Buffer, 1), 0);
  // Seeks beyond either end are clamped to 0 and to the size of 5, so the window cannot be left in
  // either direction.
  EXPECT_EQ(Part->Seek(-100, soCurrent), 0);
  EXPECT_EQ(Part->Seek(100, soBeginning), 5);
  EXPECT_EQ(Part->Seek(-1, soEnd), 4);
  // The window's position 4 is 2 + 4 = 6 in the source: both share one position, so moving the
  // window moves the source as well.
  EXPECT_EQ(Source->Position(), 6);
}

}  // namespace
