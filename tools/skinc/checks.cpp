/*
 * Judges a compiled skin in two stages and gathers the problems as text lines. CheckSkin first
 * holds names, property kinds, colours and texture dimensions against the index tables; only a
 * skin with no problem so far goes on to InstallerChecks, which looks up the elements it needs,
 * measures text contrast against sampled pixels and compares button frames. The second stage
 * computes pixel offsets from FrameSize and StateSlot, so it relies on the texture lengths
 * verified by the first.
 */
#include "checks.h"

#include <map>
#include <set>
#include <sstream>

#include "painter.h"

namespace skinc {

namespace {

using Problems = std::vector<std::string>;

// The texture of an image, decoded once per check run.
class Textures {
 public:
  // Decodes on the first request and hands out a borrowed pointer: the surface stays owned by
  // FCache, so callers must not destroy it or keep it beyond this object.
  cairo_surface_t* Get(const Image& AImage) {
    auto it = FCache.find(&AImage);
    if (it == FCache.end()) it = FCache.emplace(&AImage, DecodePng(AImage.Png)).first;
    return it->second.get();
  }

 private:
  // Keyed by the address of the image, not its content, so the skin must neither move nor change
  // while this object is alive.
  std::map<const Image*, Surface> FCache;
};

// Position of a state's frame within image 0.
int StateSlot(const Image& AImage, int AState) {
  int slot = 0;
  // Only the states present in the mask take up room in the texture. With states 0, 1 and 3
  // present, state 3 has slot 2. The result is a real frame only if AState itself is present,
  // which callers test first.
  for (int s = 0; s < AState; ++s) slot += AImage.HasState(s);
  return slot;
}

std::string Where(const std::string& AGroup, const std::string& AElement) {
  return AElement.empty() ? AGroup : AGroup + "." + AElement;
}

void CheckProperties(Problems& AOut, const std::string& AGroup, const std::string& AElement,
                     const std::vector<Property>& AList) {
  std::set<std::string> seen;
  for (const Property& p : AList) {
    const std::string w = Where(AGroup, AElement) + " property " + p.Name;
    if (!seen.insert(p.Name).second) AOut.push_back(w + ": duplicate");
    const auto* entry = dxSkinIndexTable::FindProperty(AGroup, AElement, p.Name);
    if (!entry)
      AOut.push_back(w + ": not a property the skin index looks up");
    else if (entry->Kind != p.Kind)
      AOut.push_back(w + ": class " + dxSkinIndexTable::PropertyClassNames[p.Kind] + ", the index expects " +
                     dxSkinIndexTable::PropertyClassNames[entry->Kind]);
  }
}

// An empty Png means no image and passes. The tests stop where the next would have no meaning:
// zero states or images would make the divisor zero, and margins can be judged only against whole
// frames.
void CheckImage(Problems& AOut, const std::string& AWhere, const Image& AImage) {
  if (AImage.Png.empty()) return;
  if (AImage.States == 0) AOut.push_back(AWhere + ": a texture without states");
  if (AImage.ImageCount < 1) AOut.push_back(AWhere + ": image count below 1");
  if (AImage.States == 0 || AImage.ImageCount < 1) return;
  const Size whole = PngSize(AImage.Png);
  const int along = AImage.Layout == ilVertical ? whole.cy : whole.cx;
  const int frames = AImage.ImageCount * AImage.StateCountInMask();
  // The frames lie in one row or column, so the length must split evenly; FrameSize would drop a
  // remainder. With 2 images x 3 states, 96 px gives 16 px frames, while 100 px leaves 4 over and
  // is reported.
  if (along % frames != 0) {
    std::ostringstream m;
    m << AWhere << ": texture length " << along << " is not divisible by " << AImage.ImageCount << " images x "
      << AImage.StateCountInMask() << " states";
    AOut.push_back(m.str());
    return;
  }
  const Size f = FrameSize(AImage);
  const Rect& m = AImage.Margins;
  // Opposite margins may use up the whole frame but not overlap: in a 16 px wide frame 8 + 8
  // passes and 8 + 9 is reported.
  if (m.Left < 0 || m.Top < 0 || m.Right < 0 || m.Bottom < 0 || m.Left + m.Right > f.cx || m.Top + m.Bottom > f.cy) {
    std::ostringstream msg;
    msg << AWhere << ": margins (" << m.Left << ", " << m.Top << ", " << m.Right << ", " << m.Bottom
        << ") do not fit the " << f.cx << " x " << f.cy << " frame";
    AOut.push_back(msg.str());
  }
}

// What the installer draws: these must be present and usable in every skin.
class InstallerChecks {
 public:
  InstallerChecks(const Skin& ASkin, Problems& AOut) : FSkin(ASkin), FOut(AOut) {}

  void Run();

 private:
  void Problem(const std::string& s) { FOut.push_back(s); }
  // Reports a missing element and returns null, so callers put the checks that need the element
  // inside an if.
  const Element* Need(const char* AGroup, const char* AName) {
    const Element* e = FSkin.FindElement(AGroup, AName);
    if (!e) Problem(Where(AGroup, AName) + ": missing");
    return e;
  }
  TColor GroupColor(const char* AGroup, const char* AName) {
    const Group* g = FSkin.FindGroup(AGroup);
    // A missing group, a missing property and one of another kind all yield clDefault, so callers
    // can't tell them from a stored clDefault.
    const Property* p = g ? FindProperty(g->Properties, AName) : nullptr;
    return p && p->Kind == dxSkinIndexTable::spkColor ? p->Value : clDefault;
  }
  TColor ElementColor(const Element& AElement, const char* AName) {
    const Property* p = FindProperty(AElement.Properties, AName);
    return p && p->Kind == dxSkinIndexTable::spkColor ? p->Value : clDefault;
  }
  void NeedValid(const std::string& AWhat, TColor c) {
    if (!ColorIsValid(c)) Problem(AWhat + ": needs a valid colour");
  }
  void NeedStates(const std::string& AWhat, const Image& AImage, std::initializer_list<int> AStates) {
    if (AImage.Png.empty()) {
      Problem(AWhat + ": has no image");
      return;
    }
    for (int s : AStates)
      if (!AImage.HasState(s)) Problem(AWhat + ": lacks the state es" + StateNames[s]);
  }
  void NeedLegible(const std::string& AWhat, TColor AText, const Rgba& ABack, double AMinimum) {
    // An invalid colour is skipped here because NeedValid is the check that reports it. A contrast
    // equal to the minimum passes.
    if (!ColorIsValid(AText)) return;
    const double c = Contrast(FromColor(AText), ABack);
    if (c < AMinimum) {
      std::ostringstream m;
      m.precision(2);
      m << AWhat << ": text contrast " << std::fixed << c << " is below " << AMinimum;
      Problem(m.str());
    }
  }
  // The colour at the centre of a state's frame, over the element's own
  // colour or the window colour.
  Rgba Backdrop(const Element& AElement, int AState);
  bool FramesEqual(const Image& AImage, int AState1, int AState2);
  void CheckFrameSide(const char* AName, bool AVertical);

  const Skin& FSkin;
  Problems& FOut;
  Textures FTextures;
  // White until Run takes the colour of Form.FormContent. Backdrop falls back to it for elements
  // without a valid colour of their own.
  Rgba FWindow{1, 1, 1, 1};
};

// Finds one pixel by frame arithmetic in image 0. For a horizontal texture of 20 x 10 frames, slot
// 2 is sampled at x = 2 * 20 + 10 = 50, y = 5; for a vertical one at x = 10, y = 2 * 10 + 5 = 25.
// A missing image or state yields the plain base colour.
Rgba InstallerChecks::Backdrop(const Element& AElement, int AState) {
  Rgba base = ColorIsValid(AElement.Color) ? FromColor(AElement.Color) : FWindow;
  const Image& img = AElement.Picture;
  if (img.Png.empty() || !img.HasState(AState)) return base;
  cairo_surface_t* s = FTextures.Get(img);
  const Size f = FrameSize(img);
  const int slot = StateSlot(img, AState);
  const int x = (img.Layout == ilVertical ? 0 : slot * f.cx) + f.cx / 2;
  const int y = (img.Layout == ilVertical ? slot * f.cy : 0) + f.cy / 2;
  // Cairo requires a flush before the pixels are read directly. The stride counts bytes, so the
  // row is found on the byte pointer before the cast to 32-bit pixels.
  cairo_surface_flush(s);
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
  // premultiplied ARGB: composite over the base
  const double a = (px >> 24) / 255.0;
  // The stored channels are already multiplied by alpha, so only the base is scaled by 1 - a.
  // Pixel 0x80800000 over white gives red 0.502 + 0.498 = 1 and green 0 + 0.498.
  return {((px >> 16) & 0xFF) / 255.0 + base.r * (1 - a), ((px >> 8) & 0xFF) / 255.0 + base.g * (1 - a),
          (px & 0xFF) / 255.0 + base.b * (1 - a), 1};
}

// Compares the two frames within image 0 and stops at the first difference, so a single changed
// pixel makes them distinct. Both states must be present and the image must not be empty; Run
// tests this before the call.
bool InstallerChecks::FramesEqual(const Image& AImage, int AState1, int AState2) {
  cairo_surface_t* s = FTextures.Get(AImage);
  const Size f = FrameSize(AImage);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int s1 = StateSlot(AImage, AState1), s2 = StateSlot(AImage, AState2);
  const bool v = AImage.Layout == ilVertical;
  for (int y = 0; y < f.cy; ++y)
    for (int x = 0; x < f.cx; ++x) {
      auto at = [&](int slot) {
        const int px = x + (v ? 0 : slot * f.cx), py = y + (v ? slot * f.cy : 0);
        return reinterpret_cast<const uint32_t*>(data + py * stride)[px];
      };
      if (at(s1) != at(s2)) return false;
    }
  return true;
}

// AVertical picks the height as the thickness, for the bottom side, and otherwise the width. The
// larger of texture frame and MinSize counts, so a 1 px texture with a MinSize of 4 passes.
void InstallerChecks::CheckFrameSide(const char* AName, bool AVertical) {
  const Element* e = Need("Form", AName);
  if (!e) return;
  NeedStates(std::string("Form.") + AName, e->Picture, {esActive, esActiveDisabled});
  if (e->Picture.Png.empty()) return;
  const Size f = FrameSize(e->Picture);
  const int width = AVertical ? std::max(f.cy, e->MinSize.cy) : std::max(f.cx, e->MinSize.cx);
  if (width < 3) Problem(std::string("Form.") + AName + ": the frame is " + std::to_string(width) + " px, at least 3 needed");
}

// Order matters at the start: FormContent sets FWindow, and the contrast checks and Backdrop calls
// after it use that colour. A missing element is reported once and its block skipped, while the
// other blocks still run.
void InstallerChecks::Run() {
  if (const Element* content = Need("Form", "FormContent")) {
    NeedValid("Form.FormContent Color", content->Color);
    NeedValid("Form.FormContent TextColor", content->TextColor);
    if (ColorIsValid(content->Color)) FWindow = FromColor(content->Color);
    NeedLegible("Form.FormContent", content->TextColor, FWindow, 4.5);
  }
  for (const char* name : {"BackgroundColor", "TextColor", "TextDisabledColor", "HyperLinkTextColor"})
    NeedValid(std::string("Editors group colour ") + name, GroupColor("Editors", name));
  const TColor editorBack = GroupColor("Editors", "BackgroundColor");
  if (ColorIsValid(editorBack)) {
    NeedLegible("Editors TextColor", GroupColor("Editors", "TextColor"), FromColor(editorBack), 4.5);
    NeedLegible("Editors TextDisabledColor", GroupColor("Editors", "TextDisabledColor"), FromColor(editorBack), 2.0);
  }
  for (const char* name : {"ContentTextColor", "ContainerBorderColor", "ContainerHighlightBorderColor"}) {
    const Property* p = FSkin.FindColor(name);
    NeedValid(std::string("skin colour ") + name, p ? p->Value : clDefault);
  }
  if (const Property* text = FSkin.FindColor("ContentTextColor"))
    NeedLegible("ContentTextColor on the window", text->Value, FWindow, 4.5);

  if (const Element* line = Need("Editors", "LabelLine")) {
    if (line->Picture.Png.empty() || line->Picture.StateCountInMask() != 1 || line->Picture.Layout != ilHorizontal)
      Problem("Editors.LabelLine: needs a one-state horizontal image");
    if (line->MinSize.cy != 2) Problem("Editors.LabelLine: MinSize.cy must be 2");
  }

  const std::initializer_list<int> buttonStates = {esNormal, esHot, esPressed, esDisabled, esActive};
  if (const Element* b = Need("Common", "Button")) {
    NeedStates("Common.Button", b->Picture, buttonStates);
    NeedValid("Common.Button DisabledText", ElementColor(*b, "DisabledText"));
    NeedValid("Common.Button TextColor", ElementColor(*b, "TextColor"));
    if (b->ContentOffset == Rect{}) Problem("Common.Button: needs a content offset");
    if (!b->Picture.Png.empty()) {
      const std::pair<int, const char*> texts[] = {
          {esNormal, "TextColor"}, {esHot, "TextColorHot"}, {esPressed, "TextColorPressed"}, {esActive, "TextColor"}};
      for (auto [state, prop] : texts) {
        // TextColorHot and TextColorPressed are optional: without a valid one the state is judged
        // with TextColor.
        TColor c = ElementColor(*b, prop);
        if (!ColorIsValid(c)) c = ElementColor(*b, "TextColor");
        NeedLegible(std::string("Common.Button ") + prop + " on es" + StateNames[state], c, Backdrop(*b, state), 4.5);
      }
      NeedLegible("Common.Button DisabledText on esDisabled", ElementColor(*b, "DisabledText"),
                  Backdrop(*b, esDisabled), 1.8);
      // The s1 < s2 test takes each pair once, so four states give six comparisons. esActive is
      // left out and may look like another state.
      for (int s1 : {esNormal, esHot, esPressed, esDisabled})
        for (int s2 : {esNormal, esHot, esPressed, esDisabled})
          if (s1 < s2 && b->Picture.HasState(s1) && b->Picture.HasState(s2) && FramesEqual(b->Picture, s1, s2))
            Problem(std::string("Common.Button: es") + StateNames[s1] + " and es" + StateNames[s2] + " look the same");
    }
  }
  if (const Element* b = Need("Editors", "EditorButton")) {
    NeedStates("Editors.EditorButton", b->Picture, buttonStates);
    NeedValid("Editors.EditorButton TextColor", b->TextColor);
    if (b->ContentOffset == Rect{}) Problem("Editors.EditorButton: needs a content offset");
    if (!FindProperty(b->Properties, "MergeBorders")) Problem("Editors.EditorButton: needs MergeBorders");
  }
  for (const char* name : {"GroupPanelNoBorder", "GroupPanel", "GroupPanelTop", "GroupPanelCaptionTop"})
    if (const Element* e = Need("Common", name))
      if (e->Picture.Png.empty() && !ColorIsValid(e->Color))
        Problem(std::string("Common.") + name + ": draws nothing (no image, no colour)");

  if (const Element* caption = Need("Form", "FormCaption")) {
    NeedStates("Form.FormCaption", caption->Picture, {esActive, esActiveDisabled});
    NeedValid("Form.FormCaption TextColor", caption->TextColor);
    if (caption->ContentOffset == Rect{}) Problem("Form.FormCaption: needs a content offset");
    const Property* delta = FindProperty(caption->Properties, "FontDelta");
    if (!delta || delta->Value < 1) Problem("Form.FormCaption: FontDelta must be at least 1");
    if (!caption->Picture.Png.empty()) {
      NeedLegible("Form.FormCaption TextColor", caption->TextColor, Backdrop(*caption, esActive), 4.5);
      NeedLegible("Form TextColorInactive", GroupColor("Form", "TextColorInactive"),
                  Backdrop(*caption, esActiveDisabled), 3.0);
    }
  }
  CheckFrameSide("FormFrameLeft", false);
  CheckFrameSide("FormFrameRight", false);
  CheckFrameSide("FormFrameBottom", true);
  if (const Element* close = Need("Form", "FormButtonClose")) {
    NeedStates("Form.FormButtonClose", close->Picture, {esNormal, esHot, esPressed, esActiveDisabled});
    if (close->MinSize.cx <= 0 || close->MinSize.cy <= 0) Problem("Form.FormButtonClose: needs a MinSize");
  }
  NeedValid("Form group colour TextColorInactive", GroupColor("Form", "TextColorInactive"));
  // The colour must be stored as clNone explicitly: a missing property reads as clDefault and is
  // reported too.
  if (GroupColor("Form", "TextShadowColor") != clNone) Problem("Form group colour TextShadowColor: must be clNone");
}

}  // namespace

Size FrameSize(const Image& AImage) {
  if (AImage.Png.empty()) return {};
  Size f = PngSize(AImage.Png);
  // Both factors are raised to at least 1 so that an image without states or with a bad count does
  // not divide by zero. A horizontal 96 x 20 texture with 2 images x 3 states gives 16 x 20.
  const int n = std::max(1, AImage.ImageCount) * std::max(1, AImage.StateCountInMask());
  (AImage.Layout == ilVertical ? f.cy : f.cx) /= n;
  return f;
}

// Names are checked in both directions: what the skin has must be known to the index, and what the
// index lists must be in the skin. Problems are collected rather than thrown, so one call can
// report many.
std::vector<std::string> CheckSkin(const Skin& ASkin) {
  Problems out;
  if (!ASkin.Properties.empty()) out.push_back("the skin's own property list must be empty");
  std::set<std::string> colors;
  for (const Property& c : ASkin.Colors) {
    if (!colors.insert(c.Name).second) out.push_back("skin colour " + c.Name + ": duplicate");
    if (!dxSkinIndexTable::IsSkinColor(c.Name)) out.push_back("skin colour " + c.Name + ": not one the index looks up");
    if (!ColorIsValid(c.Value)) out.push_back("skin colour " + c.Name + ": not a valid colour");
  }
  for (const char* name : dxSkinIndexTable::SkinColors)
    if (!colors.count(name)) out.push_back(std::string("skin colour ") + name + ": missing");

  std::set<std::string> groups;
  size_t elementCount = 0;
  for (const Group& g : ASkin.Groups) {
    if (!groups.insert(g.Name).second) out.push_back("group " + g.Name + ": duplicate");
    if (dxSkinIndexTable::GroupIndex(g.Name) < 0) out.push_back("group " + g.Name + ": not one the index looks up");
    CheckProperties(out, g.Name, "", g.Properties);
    std::set<std::string> names;
    for (const Element& e : g.Elements) {
      const std::string w = Where(g.Name, e.Name);
      ++elementCount;
      if (!names.insert(e.Name).second) out.push_back(w + ": duplicate");
      if (!dxSkinIndexTable::FindElement(g.Name, e.Name)) out.push_back(w + ": not an element the index looks up");
      CheckProperties(out, g.Name, e.Name, e.Properties);
      // Caught for each element, so that an unreadable texture costs one line and the other
      // elements are still checked. If the picture throws, the glyph of the same element is not
      // looked at.
      try {
        CheckImage(out, w + " image", e.Picture);
        CheckImage(out, w + " glyph", e.Glyph);
      } catch (const Error& err) {
        out.push_back(w + ": " + err.what());
      }
    }
  }
  for (const char* g : dxSkinIndexTable::Groups)
    if (!groups.count(g)) out.push_back(std::string("group ") + g + ": missing");
  for (const auto& e : dxSkinIndexTable::Elements)
    if (!ASkin.FindElement(e.Group, e.Name)) out.push_back(Where(e.Group, e.Name) + ": missing");
  if (elementCount != dxSkinIndexTable::ElementsPerSkin)
    out.push_back("the skin has " + std::to_string(elementCount) + " elements, the index expects " +
                  std::to_string(dxSkinIndexTable::ElementsPerSkin));
  // InstallerChecks reads pixels at computed offsets and must not run on textures whose frames
  // don't divide evenly. Problems it found before an Error stay in the list.
  if (out.empty()) {
    try {
      InstallerChecks(ASkin, out).Run();
    } catch (const Error& err) {
      out.push_back(err.what());
    }
  }
  return out;
}

}  // namespace skinc
