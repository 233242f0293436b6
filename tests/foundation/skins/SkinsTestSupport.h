// Helpers of the skin tests: a byte builder for skin streams of any stored
// version, stream wrappers, the check of a skin against the skin index's
// name tables, and the exception class a load ends with.
#pragma once

#include "dxSkinsCore.h"
#include "dxSkinIndexTable.h"

#include "NvTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <bit>
#include <cstdint>
#include <map>
#include <string>

namespace skins_test {

// The skins the skin compiler wrote: <tree>/resources/skins, beside
// <tree>/fixtures.
inline std::filesystem::path CompiledSkinsDir() {
  return nv::test::FixtureDir("skins").parent_path().parent_path() / "resources" / "skins";
}

// Every compiled skin file.
inline std::vector<std::filesystem::path> CompiledSkinFiles() {
  std::vector<std::filesystem::path> Files;
  for (const auto& Entry : std::filesystem::directory_iterator(CompiledSkinsDir()))
    if (Entry.path().extension() == ".skin") Files.push_back(Entry.path());
  return Files;
}

inline std::string Utf8(const String& S) { return UTF8Encode(S); }

// Little-endian fields appended to a byte string; Mark remembers where a
// named field starts so that a test can damage it.
struct TBytesBuilder {
  std::string Data;
  std::map<std::string, size_t> Marks;

  void Mark(const std::string& AName) { Marks[AName] = Data.size(); }
  void U8(uint8_t V) { Data.push_back(char(V)); }
  void U16(uint16_t V) {
    U8(uint8_t(V));
    U8(uint8_t(V >> 8));
  }
  void I32(int32_t V) {
    for (int I = 0; I < 4; ++I) U8(uint8_t(uint32_t(V) >> (8 * I)));
  }
  void F64(double V) {
    const uint64_t Bits = std::bit_cast<uint64_t>(V);
    for (int I = 0; I < 8; ++I) U8(uint8_t(Bits >> (8 * I)));
  }
  void AStr(const std::string& S) {
    I32(int32_t(S.size()));
    Data += S;
  }
  void WStr(const std::u16string& S) {
    I32(int32_t(S.size()));
    for (char16_t C : S) U16(uint16_t(C));
  }
  void Rect(int32_t L, int32_t T, int32_t R, int32_t B) {
    I32(L);
    I32(T);
    I32(R);
    I32(B);
  }
  void Signature(double AVersion, const char* AMagic = "dxSkin") {
    I32(0);
    Data.append(AMagic, 6);
    F64(AVersion);
  }
  void PatchI32(const std::string& AMark, int32_t V, size_t AOffset = 0) {
    for (int I = 0; I < 4; ++I) Data[Marks.at(AMark) + AOffset + size_t(I)] = char(uint32_t(V) >> (8 * I));
  }
  void PatchU8(const std::string& AMark, uint8_t V) { Data[Marks.at(AMark)] = char(V); }
};

// The first bytes of a PNG file up to its header: enough for the native
// build's pictures to know their size.
inline std::string PngHeader(uint32_t AWidth, uint32_t AHeight, uint8_t AColorType = 6) {
  std::string S = "\x89PNG\r\n\x1a\n";
  auto BE = [&S](uint32_t V) {
    for (int I = 3; I >= 0; --I) S.push_back(char(V >> (8 * I)));
  };
  BE(13);
  S += "IHDR";
  BE(AWidth);
  BE(AHeight);
  S.push_back(8);
  S.push_back(char(AColorType));
  S += std::string(3, '\0');
  BE(0);  // CRC, not checked here
  return S;
}

// What the stored form of a small skin is made of; the layout follows
// AVersion's rules.
struct TSkinStreamOptions {
  double Version = 1.1;
  std::string Name = "Probe";
  std::string ColorClass = "TdxSkinColor";
  std::string ImagePng = PngHeader(40, 10);
  int32_t ImageCount = 2;
};

inline void BuildBorders(TBytesBuilder& B, double AVersion, const std::string& AMark, int32_t AColor) {
  for (int I = 0; I < 4; ++I) {
    if (AVersion < 1.09) {
      B.AStr("Side");
      B.AStr("Old");
    }
    if (I == 0) B.Mark(AMark);
    B.I32(AColor + I);
    B.I32(I + 1);
  }
}

inline void BuildImage(TBytesBuilder& B, const TSkinStreamOptions& O, const std::string& APrefix, bool AWithPicture) {
  B.Mark(APrefix + ".margins");
  B.Rect(1, 2, 3, 4);
  B.Mark(APrefix + ".layout");
  B.U8(0);
  if (O.Version >= 1.1) {
    B.Mark(APrefix + ".count");
    B.I32(O.ImageCount);
  }
  B.Mark(APrefix + ".states");
  B.U16(0b101);  // esNormal, esPressed
  B.Mark(APrefix + ".stretch");
  B.U8(1);
  if (O.Version >= 1.02) {
    B.I32(0x00010203);
    B.I32(0x00040506);
    B.Mark(APrefix + ".gradient");
    B.U8(2);
  }
  B.Mark(APrefix + ".png");
  B.AStr(AWithPicture ? O.ImagePng : std::string());
}

// One skin: a colour, a skin property for old streams, one group "Common"
// with the element "Button" (image, glyph, borders and one property of
// each stored kind) and a group property.
inline TBytesBuilder BuildSkinStream(const TSkinStreamOptions& O = {}) {
  TBytesBuilder B;
  B.Signature(O.Version);
  B.Mark("name");
  B.AStr(O.Name);
  if (O.Version >= 1.04) {
    B.AStr(O.Name + " Shown");
    B.AStr("Tests");
    B.Mark("notes");
    B.WStr(u"Notes \u00e9");
    B.Mark("icon16");
    B.AStr(PngHeader(16, 16));
    B.AStr(PngHeader(48, 48));
  }
  B.Mark("colors");
  B.I32(1);
  B.Mark("color.class");
  B.AStr(O.ColorClass);
  B.AStr("ContentColor");
  B.I32(0x00112233);
  B.Mark("properties");
  if (O.Version < 1.04) {
    B.I32(2);
    B.AStr("TdxSkinStringProperty");
    B.AStr("DisplayName");
    B.AStr("Old Shown");
    B.AStr("TdxSkinIntegerProperty");
    B.AStr("Kept");
    B.I32(7);
  } else {
    B.I32(0);
  }
  B.Mark("groups");
  B.I32(1);
  B.AStr("Common");
  B.I32(1);
  B.AStr("Button");
  B.I32(0x00445566);  // colour
  B.U8(200);          // alpha
  if (O.Version < 1.1) {
    B.Mark("element.count");
    B.I32(O.ImageCount);
  }
  B.Rect(5, 6, 7, 8);  // content offset
  BuildImage(B, O, "glyph", false);
  BuildImage(B, O, "image", true);
  BuildBorders(B, O.Version, "borders", 0x00000100);
  B.I32(0x00778899);  // text colour
  B.I32(9);           // minimum size
  B.I32(10);
  B.I32(4);  // element properties
  B.AStr("TdxSkinBooleanProperty");
  B.AStr("MergeBorders");
  B.Mark("bool");
  B.U8(1);
  B.AStr("TdxSkinRectProperty");
  B.AStr("Padding");
  B.Rect(1, 1, 2, 2);
  B.AStr("TdxSkinWideStringProperty");
  B.AStr("Caption");
  B.WStr(u"Wide \u20ac");
  B.AStr("TdxSkinAlternateImageAttributes");
  B.AStr("AlternateImage1Hot");
  B.U8(128);
  B.Mark("alternate.gradient");
  B.U8(1);
  B.I32(0x000000FF);
  B.I32(0x00FF0000);
  BuildBorders(B, O.Version, "alternate.borders", 0x00000200);
  BuildBorders(B, O.Version, "alternate.inner", 0x00000300);
  B.Rect(1, 2, 3, 4);
  B.I32(1);  // group properties
  B.AStr("TdxSkinSizeProperty");
  B.AStr("Spacing");
  B.I32(3);
  B.I32(4);
  return B;
}

inline TOwned<TMemoryStream> StreamOf(const std::string& AData) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  if (!AData.empty()) S->WriteBuffer(AData.data(), Integer(AData.size()));
  S->SetPosition(0);
  return S;
}

inline std::string BytesOf(TMemoryStream* AStream) {
  return std::string(static_cast<const char*>(AStream->Memory()), size_t(AStream->Size()));
}

inline std::string SaveSkin(TdxSkin* ASkin) {
  TOwned<TMemoryStream> S(New<TMemoryStream>());
  ASkin->SaveToStream(S.get());
  return BytesOf(S.get());
}

inline TOwned<TdxSkin> LoadSkin(const std::string& AData) {
  TOwned<TdxSkin> Skin(New<TdxSkin>(String()));
  Skin->LoadFromStream(StreamOf(AData).get());
  return Skin;
}

// The class of the exception a load of AData raises; "" when it loads.
inline std::string LoadError(const std::string& AData) {
  try {
    LoadSkin(AData);
    return "";
  } catch (const Exception& E) {
    return Utf8(E.ClassName()) + ": " + Utf8(E.Message());
  }
}

// Every group, element and skin colour the skin index looks up is there, and
// every property it looks up that is there has the class the index expects
// (the index falls back on a missing property, not on one of another class).
inline void ExpectIndexNamesPresent(TdxSkin* ASkin) {
  namespace T = dxSkinIndexTable;
  const std::string Skin = Utf8(ASkin->Name());
  for (const char* G : T::Groups) EXPECT_NE(ASkin->GetGroupByName(UTF8ToString(G)), nullptr) << Skin << ": " << G;
  for (const T::ElementName& E : T::Elements) {
    TdxSkinControlGroup* G = ASkin->GetGroupByName(UTF8ToString(E.Group));
    EXPECT_TRUE(G && G->GetElementByName(UTF8ToString(E.Name))) << Skin << ": " << E.Group << "." << E.Name;
  }
  for (const char* C : T::SkinColors) EXPECT_NE(ASkin->GetColorByName(UTF8ToString(C)), nullptr) << Skin << ": " << C;
  for (const T::PropertyName& P : T::Properties) {
    TdxSkinControlGroup* G = ASkin->GetGroupByName(UTF8ToString(P.Group));
    TdxSkinPersistent* Owner = G;
    if (G && *P.Element) Owner = G->GetElementByName(UTF8ToString(P.Element));
    ASSERT_NE(Owner, nullptr) << Skin << ": " << P.Group << "." << P.Element;
    if (TdxSkinProperty* Prop = Owner->GetPropertyByName(UTF8ToString(P.Name))) {
      EXPECT_EQ(Utf8(Prop->ClassName()), T::PropertyClassNames[P.Kind]) << Skin << ": " << P.Name;
    }
  }
}

}  // namespace skins_test
