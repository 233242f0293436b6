// Skin descriptions, the painted frames they give, and the checks a compiled
// skin must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "checks.h"
#include "description.h"
#include "painter.h"
#include "sheet.h"

using namespace skinc;
using nlohmann::json;

namespace {

// The build sets the macro to the folder of the skin descriptions, where Black() finds
// templates.json and Black.json.
const std::string SkinsDir = NV_SKINS_SOURCE_DIR;

// A folder for one test's input files, made by the constructor and removed with all it holds by
// the destructor. The path contains the running test's name, so an object can only be created
// inside a test, where current_test_info() is not null. Two objects alive in one test would share
// a folder, and the first to go would delete the files of the other.
class TempDir {
 public:
  TempDir() {
    FPath = std::filesystem::temp_directory_path() /
            ("skinc-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() { std::filesystem::remove_all(FPath); }
  std::string Write(const std::string& AName, const std::string& AText) const {
    const std::string p = (FPath / AName).string();
    // The stream is a temporary, so the file is closed and written out at the end of this
    // statement, before the caller uses the path. Writing the same name again replaces the text.
    std::ofstream(p) << AText;
    return p;
  }

 private:
  std::filesystem::path FPath;
};

// The ARGB pixel at (x, y) of a texture.
uint32_t Pixel(const std::string& APng, int x, int y) {
  Surface s = DecodePng(APng);
  cairo_surface_flush(s.get());
  // Rows are a stride apart, which can be more than four bytes per pixel, so y is multiplied by
  // the stride and not by the width. The value is premultiplied by alpha, as cairo keeps it: blue
  // at half transparency reads as 0x80000080.
  const unsigned char* row = cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get());
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Black compiled once for the tests that change it.
const Skin& Black() {
  // Built on the first call and then shared. The reference is const, so a test that wants to
  // change the skin has to work on a copy, as FaultsAreReported does.
  static const Skin skin = CompileSkin(LoadDescription(SkinsDir + "/templates.json", SkinsDir + "/Black.json"));
  return skin;
}

// Holds only the icon's colours, without groups or templates, so the elements and errors that a
// test sees come from its own description.
const char* MinimalTemplates = R"({
  "icon": {"window": "#FFFFFF", "caption": "#000080", "face": "#C0C0C0", "accent": "#0000FF",
           "border": "#808080", "text": "#000000"}
})";

TEST(SkinDescription, FramesFollowStateOrderAndImagesAndPickStateRoles) {
  TempDir dir;
  const std::string templates = dir.Write("t.json", MinimalTemplates);
  // states listed out of order; the texture still starts with esNormal
  const std::string desc = dir.Write("d.json", R"({
    "name": "T",
    "palette": {"c": "#FF0000", "c.Hot": "#00FF00"},
    "groups": {"Common": {"elements": {"Button": {
      "image": {"size": [4, 3], "states": ["Hot", "Normal"], "images": 2,
                "paint": [{"op": "box", "fill": {"images": ["$c", "#0000FF"]}}]}}}}}
  })");
  const Skin s = CompileSkin(LoadDescription(templates, desc));
  const Element* e = s.FindElement("Common", "Button");
  ASSERT_NE(e, nullptr);
  // The states are held as a bit mask, so the order in which the description lists them cannot
  // survive.
  EXPECT_EQ(e->Picture.States, (1 << esNormal) | (1 << esHot));
  EXPECT_EQ(e->Picture.ImageCount, 2);
  // Two images with two states each give four frames of 4 pixels, so the texture is 16 wide and 3
  // high. Frames run by image and then by state: columns 0 to 3 and 4 to 7 are image 0, normal and
  // hot, and 8 to 15 are image 1. The checks below read the second column of each frame.
  EXPECT_EQ(PngSize(e->Picture.Png), (Size{16, 3}));
  EXPECT_EQ(FrameSize(e->Picture), (Size{4, 3}));
  EXPECT_EQ(Pixel(e->Picture.Png, 1, 1), 0xFFFF0000u);   // image 0 esNormal: $c
  EXPECT_EQ(Pixel(e->Picture.Png, 5, 1), 0xFF00FF00u);   // image 0 esHot: $c.Hot
  EXPECT_EQ(Pixel(e->Picture.Png, 9, 1), 0xFF0000FFu);   // image 1
  EXPECT_EQ(Pixel(e->Picture.Png, 13, 1), 0xFF0000FFu);
  // A groupName that is not given ends up empty, whereas a missing name is an error.
  EXPECT_EQ(s.Info.GroupName, "");
  EXPECT_EQ(PngSize(s.Info.Icon16), (Size{16, 16}));
  EXPECT_EQ(PngSize(s.Info.Icon48), (Size{48, 48}));
}

TEST(SkinDescription, TemplatesVariablesAndExtendsMerge) {
  TempDir dir;
  // The element takes everything from the template, whose variable col defaults to $base. What
  // differs in the result must therefore come from Base.json or Child.json.
  const std::string templates = dir.Write("t.json", R"j({
    "icon": {"window": "#FFFFFF", "caption": "#000080", "face": "#C0C0C0", "accent": "#0000FF",
             "border": "#808080", "text": "#000000"},
    "palette": {"base": "#102030"},
    "templates": {"swatch": {"vars": {"col": "$base"}, "color": "@col", "textColor": "shade(@col, -1)",
                             "properties": {"MergeBorders": true, "DisabledText": "#010101"}}},
    "groups": {"Editors": {"elements": {"EditorButton": {"use": "swatch"}}}}
  })j");
  // The name given to extends is looked up as a file of that name with .json beside the child, so
  // this file has to be in the same folder.
  dir.Write("Base.json", R"({"name": "Base", "groupName": "G", "palette": {"base": "#405060"}})");
  // The child changes the variable alone, and both colours follow. Mixing with weight 1 gives
  // white whatever $base is, and shading white by -1 gives black, so Color is 0x00FFFFFF and
  // TextColor is 0. The null removes DisabledText, which leaves MergeBorders as the single
  // property.
  const std::string desc = dir.Write("Child.json", R"j({
    "extends": "Base", "name": "Child",
    "groups": {"Editors": {"elements": {"EditorButton": {"vars": {"col": "mix($base, #FFFFFF, 1)"},
                                                         "properties": {"DisabledText": null}}}}}
  })j");
  const Skin s = CompileSkin(LoadDescription(templates, desc));
  EXPECT_EQ(s.Info.Name, "Child");
  EXPECT_EQ(s.Info.GroupName, "G");
  const Element* e = s.FindElement("Editors", "EditorButton");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Color, 0x00FFFFFF);
  EXPECT_EQ(e->TextColor, 0);
  ASSERT_EQ(e->Properties.size(), 1u);
  EXPECT_EQ(e->Properties[0].Kind, dxSkinIndexTable::spkBoolean);
  EXPECT_EQ(e->Properties[0].Value, 1);
}

TEST(SkinDescription, MalformedDescriptionsGiveClearErrors) {
  // Each case breaks one rule and holds a piece of the message it must cause. Many pieces include
  // the place of the fault, such as Common.Button color, so that part of a message cannot be
  // reworded without changing the case.
  const struct {
    const char* name;
    const char* description;
    const char* message;
  } cases[] = {
      {"syntax", R"({"name": "T", )", "d.json: "},
      {"unknown template", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"use": "nope"}}}}})",
       "Common.Button: unknown template \"nope\""},
      {"unknown role", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"color": "$nope"}}}}})",
       "Common.Button color: unknown palette role \"$nope\""},
      {"role cycle", R"({"name": "T", "palette": {"a": "$b", "b": "$a"},
                         "groups": {"Common": {"elements": {"Button": {"color": "$a"}}}}})", "refers to itself"},
      {"bad state", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"image": {"states": ["Warm"]}}}}}})",
       "unknown state \"Warm\""},
      {"property class", R"({"name": "T", "groups": {"Editors": {"elements": {"EditorButton":
                             {"properties": {"MergeBorders": 3}}}}}})", "EditorButton properties MergeBorders: true or false"},
      {"unknown property", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"properties": {"Colour": "#000000"}}}}}})",
       "not a property the skin index looks up"},
      {"unknown skin colour", R"({"name": "T", "colors": {"Tint": "#000000"}})", "colors Tint: not a skin colour"},
      {"unknown symbol", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"image": {"size": [4, 4],
                             "paint": [{"op": "symbol", "symbol": "blob"}]}}}}}})", "unknown symbol \"blob\""},
      {"unknown paint field", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"image": {"size": [4, 4],
                                 "paint": [{"op": "box", "colour": "#000000"}]}}}}}})", "colour: not a field of a box step"},
      {"no value for a state", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"image": {"size": [4, 4],
                                  "states": ["Normal", "Hot"], "paint": [{"op": "box", "fill": {"Normal": "#000000"}}]}}}}}})",
       "no value for the state Hot"},
      {"translucent stored colour", R"({"name": "T", "groups": {"Common": {"elements": {"Button": {"color": "#00000080"}}}}})",
       "a stored colour must be opaque"},
      {"missing name", R"({"groupName": "x"})", "\"name\" is missing"},
      {"extends a missing skin", R"({"name": "T", "extends": "Nowhere"})", "Nowhere.json: cannot open the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, gone at the end of the loop body, so no case sees the files of
    // the one before.
    TempDir dir;
    const std::string templates = dir.Write("t.json", MinimalTemplates);
    const std::string desc = dir.Write("d.json", c.description);
    // Loading and compiling share the block, so the test does not care which of them finds the
    // fault. A description that passes both reaches ADD_FAILURE.
    try {
      CompileSkin(LoadDescription(templates, desc));
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SkinChecks, BlackPassesAndHoldsWhatTheInstallerDraws) {
  const Skin& s = Black();
  // Compared with an empty list, so that a failure prints the problems found and not just that
  // there were some.
  EXPECT_EQ(CheckSkin(s), std::vector<std::string>{});
  // Stops the test, because Colors[0] needs an entry.
  ASSERT_FALSE(s.Colors.empty());
  EXPECT_EQ(s.Colors[0].Name, "ContainerBorderColor");  // written in name order
  EXPECT_EQ(s.Colors[0].Value, 0x00999999);
  EXPECT_EQ(s.Colors.size(), 21u);
  EXPECT_EQ(s.Groups.size(), 15u);
  EXPECT_EQ(s.Info.GroupName, "Standard Skins");
  const Element* content = s.FindElement("Form", "FormContent");
  ASSERT_NE(content, nullptr);
  EXPECT_LT(Luminance(FromColor(content->Color)), 0.05);  // dark
  EXPECT_GT(Luminance(FromColor(content->TextColor)), 0.7);  // light text
  const std::string data = WriteSkin(s);
  EXPECT_EQ(data.substr(4, 6), "dxSkin");
  // The name is stored as a length of four bytes, lowest first, followed by its five letters,
  // which makes nine bytes from position 18. The count 4 given to std::string is needed, because
  // without it the text would end at the first zero byte.
  EXPECT_EQ(data.substr(18, 9), std::string("\x05\x00\x00\x00", 4) + "Black");
  // Writing and reading back must give an equal skin, so a field that takes part in the comparison
  // has to be handled on both sides.
  EXPECT_TRUE(ReadSkin(data) == s);
}

TEST(SkinChecks, FaultsAreReported) {
  using Mutation = std::function<void(Skin&)>;
  // Returns a reference into the skin it is given, so a change made through it reaches the copy
  // that is checked. A name that is not found throws, which shows that the case itself is out of
  // date.
  auto element = [](Skin& s, const char* g, const char* n) -> Element& {
    for (Group& grp : s.Groups)
      if (grp.Name == g)
        for (Element& e : grp.Elements)
          if (e.Name == n) return e;
    throw std::runtime_error(std::string("no element ") + n);
  };
  auto group = [](Skin& s, const char* g) -> Group& {
    for (Group& grp : s.Groups)
      if (grp.Name == g) return grp;
    throw std::runtime_error(std::string("no group ") + g);
  };
  // Each change breaks one thing in a copy of a skin that otherwise passes. In the last case the
  // mask 0x0F keeps four states of the button and so drops esActive.
  const struct {
    const char* name;
    Mutation change;
    const char* message;
  } cases[] = {
      {"missing element", [&](Skin& s) { group(s, "Grid").Elements.pop_back(); }, "the index expects 310"},
      {"unknown element", [&](Skin& s) { group(s, "Grid").Elements.back().Name = "Gird"; }, "Grid.Gird: not an element"},
      {"missing group", [&](Skin& s) { s.Groups.pop_back(); }, "group VerticalGrid: missing"},
      {"wrong property class", [&](Skin& s) {
         for (Property& p : element(s, "Editors", "EditorButton").Properties)
           if (p.Name == "MergeBorders") p.Kind = dxSkinIndexTable::spkInteger;
       }, "the index expects TdxSkinBooleanProperty"},
      {"texture length", [&](Skin& s) { element(s, "Common", "Button").Picture.ImageCount = 7; }, "not divisible by 7 images"},
      {"margins", [&](Skin& s) { element(s, "Common", "Header").Picture.Margins.Right = 40; }, "do not fit the"},
      {"missing skin colour", [&](Skin& s) { s.Colors.pop_back(); }, "missing"},
      {"invalid installer colour", [&](Skin& s) { element(s, "Form", "FormContent").TextColor = clDefault; },
       "FormContent TextColor: needs a valid colour"},
      {"caption shadow", [&](Skin& s) {
         // Zero is black and thus a valid colour, but for this property the check accepts clNone
         // alone.
         for (Property& p : group(s, "Form").Properties)
           if (p.Name == "TextShadowColor") p.Value = 0;
       }, "TextShadowColor: must be clNone"},
      {"illegible text", [&](Skin& s) { element(s, "Form", "FormContent").TextColor = element(s, "Form", "FormContent").Color; },
       "text contrast"},
      {"thin frame", [&](Skin& s) {
         Element& left = element(s, "Form", "FormFrameLeft");
         // Assigning the picture copies it, so the label line itself is not touched. The states,
         // layout and margins that came with it are then replaced, which leaves a frame 2 pixels
         // wide where 3 are the least.
         left.Picture = element(s, "Editors", "LabelLineVert").Picture;  // 2 px wide
         left.Picture.States = (1 << esActive) | (1 << esActiveDisabled);
         left.Picture.Layout = ilHorizontal;
         left.Picture.Margins = {};
       }, "at least 3 needed"},
      {"states that look the same", [&](Skin& s) {
         PaintOp dark;
         dark.Fill = {0, 0, 0, 1};
         Image& img = element(s, "Common", "Button").Picture;
         // Five identical black frames of 8 by 8 take the place of the button's states. The
         // margins are cleared too, since those of the old texture need not fit into 8 pixels.
         img.Png = PaintTexture(8, 8, ilHorizontal, std::vector<FramePaint>(5, FramePaint{{dark}}));
         img.Margins = {};
       }, "look the same"},
      {"button state missing", [&](Skin& s) { element(s, "Common", "Button").Picture.States = 0x0F; }, "lacks the state esActive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so the changes do not add up and the shared skin stays as
    // compiled.
    Skin s = Black();
    c.change(s);
    const std::vector<std::string> problems = CheckSkin(s);
    // One change can cause several problems, so they are joined and the expected text may be in
    // any of them. The joined text is also what a failure prints.
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
  }
}

TEST(SkinSheet, RendersEveryElementOfBlack) {
  const std::string png = RenderSheet(Black());
  const Size size = PngSize(png);
  EXPECT_EQ(size.cx, 1500);
  // The width is checked exactly but the height only from below, so elements that grow or are
  // added do not break the test.
  EXPECT_GT(size.cy, 3000);
  ReleaseFontCaches();
}

}  // namespace

namespace {
// The chunk types of a PNG, in order.
std::vector<std::string> ChunkTypes(const std::string& APng) {
  std::vector<std::string> types;
  // The first 8 bytes are the PNG signature. A chunk has 4 bytes of length, 4 of type, the data
  // and 4 of checksum, so IHDR at 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
  // The loop ends when fewer than 12 bytes are left, which keeps the reads of length and type
  // inside the string.
  for (size_t at = 8; at + 12 <= APng.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(APng.data() + at);
    // The length is stored with its highest byte first and counts the data alone. Widening to
    // size_t before the shift keeps a first byte of 0x80 or more from overflowing int.
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    types.push_back(APng.substr(at + 4, 4));
    at += 12 + length;
  }
  return types;
}
}  // namespace

TEST(SkinPng, PicturesCarryNoBackgroundColourAndKeepTheirPixels) {
  // Opaque, clear and half-transparent pixels (premultiplied, as the surface holds them).
  const uint32_t pixels[6] = {0xFFFF0000u, 0x00000000u, 0x80408000u, 0xFF00FF00u, 0xFF0000FFu, 0x80000080u};
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2), cairo_surface_destroy);
  cairo_surface_flush(s.get());
  // Copied row by row, because the stride may be longer than the 12 bytes of three pixels. Writing
  // to the data directly needs the flush before it and the call to mark_dirty after it, or cairo
  // may work with old contents.
  for (int y = 0; y < 2; ++y)
    std::memcpy(cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get()), pixels + 3 * y,
                3 * sizeof(uint32_t));
  cairo_surface_mark_dirty(s.get());
  const std::string png = EncodePng(s.get());
  // The whole list is compared, so any additional chunk fails the test, not just a background
  // colour.
  EXPECT_EQ(ChunkTypes(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // PNG stores colours without the alpha factor, so half-transparent pixels are divided when
  // written and multiplied again when read. Red 0x40 at alpha 0x80 becomes about 0x80 in the file
  // and must come back as exactly 0x40.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(png, x, y), pixels[3 * y + x]) << x << "," << y;
  const Skin& black = Black();
  for (const std::string* p :
       {&black.Info.Icon16, &black.Info.Icon48, &black.FindElement("Common", "Button")->Picture.Png}) {
    // Checks pictures that came out of the skin compiler too, as the surface above went through
    // EncodePng directly.
    const std::vector<std::string> types = ChunkTypes(*p);
    EXPECT_EQ(std::count(types.begin(), types.end(), "bKGD"), 0);
  }
  // A chunk running past the end is refused, not copied.
  EXPECT_THROW(WithoutPngChunk(png.substr(0, png.size() - 5), "bKGD"), Error);
  // Asking for a chunk that is not there must give the data back byte for byte.
  EXPECT_EQ(WithoutPngChunk(png, "tEXt"), png);
}
