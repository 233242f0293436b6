// The skin stream the compiler writes: exact layout, round trip, rejected input.
#include <gtest/gtest.h>

#include <cstring>

#include "skin_model.h"

using namespace skinc;

namespace {

// Little-endian builder for expected bytes.
struct Bytes {
  std::string s;
  Bytes& I32(int32_t v) {
    // The cast to unsigned keeps the shift well defined for negative values. The low byte goes
    // first, so -7 becomes F9 FF FF FF.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& U8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  // Low byte first, like I32: 0x0207 is appended as 07 02.
  Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Bytes& Raw(const std::string& r) {
    s += r;
    return *this;
  }
  // A string is its byte count followed by the bytes, with no terminator. An empty string is
  // therefore just I32(0), which is how the tests below write empty fields.
  Bytes& AStr(const std::string& t) { return I32(static_cast<int32_t>(t.size())).Raw(t); }
  Bytes& Rect4(int32_t a, int32_t b, int32_t c, int32_t d) { return I32(a).I32(b).I32(c).I32(d); }
};

// Sets the kind and the name only. The caller then fills the member that fits the kind: Value for
// colours, integers and booleans, or RectValue, SizeValue, Text or Alternate.
Property Prop(TdxSkinPropertyKind AKind, const std::string& AName) {
  Property p;
  p.Kind = AKind;
  p.Name = AName;
  return p;
}

// A skin that uses every field and every property class.
Skin FullSkin() {
  // Several tests lean on this content. The rejection test searches for the class name of the
  // integer property, and the difference test expects group 0, element 0 to be Common.Button.
  Skin s;
  // The picture fields hold short marker bytes, not real images. They must come back unchanged, so
  // reading and writing may not depend on decoding them.
  s.Info = {"Probe", "Probe Skin", "Test Skins", "Notes \xC3\xA7\xC3\xB6 \xF0\x9F\x98\x80", "\x89PNG-small", "\x89PNG-large"};
  Property c = Prop(dxSkinIndexTable::spkColor, "ContentColor");
  c.Value = 0x00123456;
  s.Colors.push_back(c);
  Group g;
  g.Name = "Common";
  Property i = Prop(dxSkinIndexTable::spkInteger, "I");
  i.Value = -7;
  Property b = Prop(dxSkinIndexTable::spkBoolean, "B");
  b.Value = 1;
  Property r = Prop(dxSkinIndexTable::spkRect, "R");
  r.RectValue = {1, -2, 3, -4};
  Property sz = Prop(dxSkinIndexTable::spkSize, "S");
  sz.SizeValue = {640, 480};
  Property str = Prop(dxSkinIndexTable::spkString, "T");
  str.Text = "plain";
  Property w = Prop(dxSkinIndexTable::spkWideString, "W");
  w.Text = "wide \xE2\x82\xAC";
  Property alt = Prop(dxSkinIndexTable::spkAlternateImageAttributes, "AlternateImage1Hot");
  alt.Alternate.Alpha = 200;
  alt.Alternate.Gradient = gmVertical;
  alt.Alternate.GradientBeginColor = 0x00FF0000;
  alt.Alternate.GradientEndColor = clNone;
  // Just one outer and one inner border are set, at different indexes. The rest keep their
  // defaults, so a border read back into the wrong slot makes the comparison fail.
  alt.Alternate.Outer[2] = {0x0000FF00, 3};
  alt.Alternate.Inner[0] = {clDefault, 0};
  alt.Alternate.ContentOffsets = {4, 5, 6, 7};
  g.Properties = {i, b, r, sz, str, w, alt};
  Element e;
  e.Name = "Button";
  e.Color = 0x00010203;
  e.Alpha = 128;
  e.ContentOffset = {1, 2, 3, 4};
  e.Glyph.Png = "glyph-bytes";
  e.Glyph.States = 0x0201;
  e.Glyph.Stretch = smNoResize;
  e.Picture.Margins = {5, 6, 7, 8};
  e.Picture.Layout = ilVertical;
  e.Picture.ImageCount = 3;
  e.Picture.States = 0x001F;
  e.Picture.Stretch = smTile;
  e.Picture.GradientBeginColor = 0x00AABBCC;
  e.Picture.GradientEndColor = 0x00DDEEFF;
  e.Picture.Gradient = gmBackwardDiagonal;
  e.Picture.Png = "image-bytes";
  // The four sides differ in colour and width, so a mix-up between sides on reading shows as a
  // difference.
  e.Sides = {Border{0x00111111, 1}, Border{clNone, 2}, Border{0x00333333, 3}, Border{0x00444444, 4}};
  e.TextColor = 0x00FFFFFF;
  e.MinSize = {30, 20};
  e.Properties = {c};
  g.Elements.push_back(e);
  // An element with nothing but a name checks that default values survive too. The group "Form"
  // added below does the same for empty element and property lists.
  Element empty;
  empty.Name = "Empty";
  g.Elements.push_back(empty);
  s.Groups.push_back(g);
  s.Groups.push_back(Group{"Form", {}, {}});
  return s;
}

TEST(SkinStream, SignatureDetailsAndColoursAreLaidOutByteForByte) {
  Skin s;
  s.Info = {"Black", "Black", "Standard Skins", "", "P16", "P48"};
  Property c = Prop(dxSkinIndexTable::spkColor, "ContainerBorderColor");
  c.Value = 0x00999999;
  s.Colors.push_back(c);
  Bytes want;
  // Four zero bytes, six signature letters and an eight-byte little-endian double, here 1.1. The
  // first detail string therefore starts at offset 4 + 6 + 8 = 18, an offset the rejection test
  // patches.
  want.I32(0).Raw("dxSkin").Raw(std::string("\x9A\x99\x99\x99\x99\x99\xF1\x3F", 8));
  want.AStr("Black").AStr("Black").AStr("Standard Skins").I32(0).AStr("P16").AStr("P48");
  // A property is its class name, its own name and then the value. The explicit length 4 keeps the
  // final zero byte, where a plain literal would stop.
  want.I32(1).AStr("TdxSkinColor").AStr("ContainerBorderColor").Raw(std::string("\x99\x99\x99\x00", 4));
  want.I32(0);  // skin properties
  want.I32(0);  // groups
  EXPECT_EQ(WriteSkin(s), want.s);
}

TEST(SkinStream, ElementRecordFollowsTheFieldOrder) {
  Skin s;
  s.Info.Name = "X";
  Group g;
  g.Name = "G";
  Element e;
  e.Name = "E";
  e.Color = 0x0A0B0C;
  e.Alpha = 7;
  e.ContentOffset = {1, 2, 3, 4};
  e.Glyph.Png = "gl";
  e.Glyph.States = 0x0011;
  e.Picture.Margins = {5, 6, 7, 8};
  e.Picture.Layout = ilVertical;
  e.Picture.ImageCount = 2;
  e.Picture.States = 0x0207;
  e.Picture.Stretch = smNoResize;
  e.Picture.GradientBeginColor = 0x111111;
  e.Picture.GradientEndColor = 0x222222;
  e.Picture.Gradient = gmForwardDiagonal;
  e.Picture.Png = "img";
  e.Sides = {Border{0x01, 1}, Border{0x02, 2}, Border{0x03, 3}, Border{0x04, 4}};
  e.TextColor = 0x0F0F0F;
  e.MinSize = {9, 10};
  Property m = Prop(dxSkinIndexTable::spkBoolean, "MergeBorders");
  m.Value = 1;
  e.Properties.push_back(m);
  g.Elements.push_back(e);
  Property gp = Prop(dxSkinIndexTable::spkRect, "Pad");
  gp.RectValue = {1, 1, 2, 2};
  g.Properties.push_back(gp);
  s.Groups.push_back(g);

  Bytes want;
  want.I32(0).Raw("dxSkin").Raw(std::string("\x9A\x99\x99\x99\x99\x99\xF1\x3F", 8));
  want.AStr("X").I32(0).I32(0).I32(0).I32(0).I32(0);  // details with empty fields
  want.I32(0).I32(0);                                  // colours, properties
  // Lists start with their count. A group's elements come before its own properties, whatever
  // order the test filled them in.
  want.I32(1).AStr("G").I32(1).AStr("E");
  want.I32(0x0A0B0C).U8(7).Rect4(1, 2, 3, 4);
  // glyph: defaults except the states and the texture
  want.Rect4(0, 0, 0, 0).U8(ilHorizontal).I32(1).U16(0x0011).U8(smStretch).I32(clNone).I32(clNone).U8(gmHorizontal);
  want.AStr("gl");
  // image
  want.Rect4(5, 6, 7, 8).U8(ilVertical).I32(2).U16(0x0207).U8(smNoResize).I32(0x111111).I32(0x222222);
  want.U8(gmForwardDiagonal).AStr("img");
  // Colour and then width for each side, in the order of the Sides array.
  want.I32(0x01).I32(1).I32(0x02).I32(2).I32(0x03).I32(3).I32(0x04).I32(4);
  want.I32(0x0F0F0F).I32(9).I32(10);
  // The element's property list closes its record, and a boolean value takes a single byte. The
  // group's property list follows on the next line.
  want.I32(1).AStr("TdxSkinBooleanProperty").AStr("MergeBorders").U8(1);
  want.I32(1).AStr("TdxSkinRectProperty").AStr("Pad").Rect4(1, 1, 2, 2);
  EXPECT_EQ(WriteSkin(s), want.s);
}

TEST(SkinStream, EveryFieldAndPropertyClassSurvivesARoundTrip) {
  const Skin s = FullSkin();
  const std::string data = WriteSkin(s);
  const Skin back = ReadSkin(data);
  // Compared as text first, so that a failure names the part that differs.
  EXPECT_EQ(FirstDifference(s, back), "");
  EXPECT_TRUE(s == back);
  // Writing the skin that was read must give identical bytes, so reading loses nothing that the
  // writer stores.
  EXPECT_EQ(WriteSkin(back), data);
  // the wide notes keep the character outside the basic plane (a surrogate pair)
  EXPECT_EQ(back.Info.Notes, s.Info.Notes);
}

TEST(SkinStream, FirstDifferenceNamesTheElement) {
  const Skin a = FullSkin();
  Skin b = a;
  // One changed field deep inside the picture is enough. The report gives the group and element
  // names, not the field.
  b.Groups[0].Elements[0].Picture.Margins.Left = 99;
  EXPECT_EQ(FirstDifference(a, b), "element Common.Button differs");
}

TEST(SkinStream, BadStreamsAreRejectedWithAnError) {
  const std::string good = WriteSkin(FullSkin());
  // Overwrites bytes in a copy without changing its length, so later offsets and length prefixes
  // stay valid and only the intended spot is wrong.
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string d = good;
    d.replace(at, bytes.size(), bytes);
    return d;
  };
  // The replacement used below has the same 22 characters except the last, so the stored length
  // still matches and the reader gets as far as looking up the class.
  const std::string classAt = "TdxSkinIntegerProperty";
  // The message is a fragment that the error text must contain. Offsets 4, 10 and 18 are the
  // signature letters, the version and the length of the first string. Cutting at 12 bytes ends
  // the data two bytes into the version.
  const struct {
    const char* name;
    std::string data;
    const char* message;
  } cases[] = {
      {"magic differs in case", patched(4, "dxskin"), "signature"},
      {"version 0.9", patched(10, std::string("\xCD\xCC\xCC\xCC\xCC\xCC\xEC\x3F", 8)), "version"},
      {"version 1.0", patched(10, std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8)), "version"},
      {"too short for a signature", good.substr(0, 12), "end of data"},
      {"truncated in a group", good.substr(0, good.size() - 3), "end of data"},
      {"trailing bytes", good + "x", "trailing"},
      {"unregistered property class", patched(good.find(classAt), "TdxSkinIntegerPropertX"), "unknown property class"},
      {"length beyond the data", patched(18, std::string("\xFF\xFF\xFF\x7F", 4)), "exceeds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadSkin(c.data);
      // A non-fatal failure, so the remaining cases still run when one stream is wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SkinStream, VersionTwoIsReadWithTheCurrentLayout) {
  std::string d = WriteSkin(FullSkin());
  // The eight bytes are the double 2.0. The explicit length is needed because the first byte is
  // zero. Nothing else changes, so the result must equal the skin as written.
  d.replace(10, 8, std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8));
  EXPECT_TRUE(ReadSkin(d) == FullSkin());
}

TEST(SkinStream, EightBitStringsMustBePlainAscii) {
  Skin s;
  // The accented letter is two UTF-8 bytes above 0x7F. The writer must throw for it in the name,
  // while the notes in FullSkin may hold such characters.
  s.Info.Name = "Caf\xC3\xA9";
  EXPECT_THROW(WriteSkin(s), Error);
}

}  // namespace
