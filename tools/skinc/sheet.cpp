/*
 * Renders one PNG that shows a skin at work: a title, two mock dialogs (active and inactive), then
 * a labelled row of previews for each element in every group. RenderSheet runs one layout routine
 * twice, first without a cairo context to learn the height and then with one to paint, so
 * positions must not depend on whether drawing happens. Both the dialogs and the previews go
 * through a single ElementDrawer, which picks the frame for an image and state, cuts it into nine
 * parts and blits them. The drawer keeps decoded textures by image address, so the skin must stay
 * unchanged in memory while the sheet is being made.
 */
#include "sheet.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "checks.h"
#include "painter.h"

namespace skinc {

namespace {

// A rectangle held as edges rather than as origin and size. Content can return an inverted box
// when the margins exceed the size, so the drawing helpers test W and H before using one.
struct Box {
  double x0, y0, x1, y1;
  double W() const { return x1 - x0; }
  double H() const { return y1 - y0; }
  Box Content(const Rect& m) const { return {x0 + m.Left, y0 + m.Top, x1 - m.Right, y1 - m.Bottom}; }
};

// The colour's own alpha is ignored in favour of the argument, because a TColor converts to an
// opaque colour.
void Source(cairo_t* cr, TColor c, double alpha = 1) {
  const Rgba r = FromColor(c);
  cairo_set_source_rgba(cr, r.r, r.g, r.b, alpha);
}

// Empty and inverted boxes are skipped here; cairo would accept a negative width and fill to the
// left of x0 instead.
void FillBox(cairo_t* cr, const Box& b) {
  if (b.W() <= 0 || b.H() <= 0) return;
  cairo_rectangle(cr, b.x0, b.y0, b.W(), b.H());
  cairo_fill(cr);
}

// Draws skin elements as the element drawing does: colour, image (nine parts
// or centred), borders, then the glyph inside the content offset.
class ElementDrawer {
 public:
  // Paints back to front, so each step may cover the one before it. The picture gets the whole
  // box, while the glyph gets only what ContentOffset leaves. e.Alpha applies to the background
  // colour alone, not to images or borders.
  void Draw(cairo_t* cr, const Element& e, const Box& r, int AImage, int AState) {
    if (ColorIsValid(e.Color)) {
      Source(cr, e.Color, e.Alpha / 255.0);
      FillBox(cr, r);
    }
    DrawImage(cr, e.Picture, r, AImage, AState);
    static const int order[4] = {0, 1, 2, 3};
    // Side indices are 0 left, 1 top, 2 right, 3 bottom. Each strip runs the full length of its
    // edge, so at a corner the later side wins: the bottom border overpaints the ends of the left
    // and right ones.
    for (int side : order) {
      const Border& b = e.Sides[side];
      if (b.Color == clNone || !ColorIsValid(b.Color)) continue;
      Source(cr, b.Color);
      switch (side) {
        case 0: FillBox(cr, {r.x0, r.y0, r.x0 + b.Thin, r.y1}); break;
        case 1: FillBox(cr, {r.x0, r.y0, r.x1, r.y0 + b.Thin}); break;
        case 2: FillBox(cr, {r.x1 - b.Thin, r.y0, r.x1, r.y1}); break;
        case 3: FillBox(cr, {r.x0, r.y1 - b.Thin, r.x1, r.y1}); break;
      }
    }
    DrawImage(cr, e.Glyph, r.Content(e.ContentOffset), AImage, AState);
  }

  // Chooses one frame of the texture from AImage and AState, then either centres it unscaled or
  // spreads it over r as nine parts. AState is a state index, not a mask.
  void DrawImage(cairo_t* cr, const Image& img, const Box& r, int AImage, int AState) {
    if (r.W() <= 0 || r.H() <= 0) return;
    // Without a PNG the image can still be a flat fill: the gradient's begin colour, inside the
    // margins. With no valid colour either, nothing is drawn.
    if (img.Png.empty()) {
      if (ColorIsValid(img.GradientBeginColor)) {
        Source(cr, img.GradientBeginColor);
        FillBox(cr, r.Content(img.Margins));
      }
      return;
    }
    cairo_surface_t* tex = Texture(img);
    const Size f = FrameSize(img);
    // A state that the image lacks falls back to the lowest one in its mask. If the mask is empty
    // the search stops at StateCount, and the slot sum below still comes to 0.
    if (!img.HasState(AState))
      for (AState = 0; AState < StateCount && !img.HasState(AState);) ++AState;
    // Frames are stored image by image, and within an image only the states in the mask take a
    // slot. With Normal, Hot and Disabled present (3 states), image 1 in state Disabled is at 1 *
    // 3 + 2 = slot 5. An AImage past the end uses the last image.
    int slot = std::min(AImage, img.ImageCount - 1) * img.StateCountInMask();
    for (int s = 0; s < AState; ++s) slot += img.HasState(s);
    const double sx = img.Layout == ilVertical ? 0 : slot * f.cx, sy = img.Layout == ilVertical ? slot * f.cy : 0;
    if (img.Stretch == smNoResize) {
      // Rounding the offset down keeps the frame on whole pixels, so it isn't blurred: a 16-pixel
      // frame in a 21-pixel box starts at 2, not 2.5. A frame larger than the box overhangs it
      // evenly.
      const double dx = r.x0 + std::floor((r.W() - f.cx) / 2), dy = r.y0 + std::floor((r.H() - f.cy) / 2);
      Blit(cr, tex, {sx, sy, sx + f.cx, sy + f.cy}, {dx, dy, dx + f.cx, dy + f.cy}, false);
      return;
    }
    // margins shrunk to fit, as the nine-part drawing does
    double m[4] = {double(img.Margins.Left), double(img.Margins.Top), double(img.Margins.Right),
                   double(img.Margins.Bottom)};
    // Shrinks two opposite margins in proportion when together they exceed the box. For margins 10
    // and 6 in 8 pixels the excess is 8, so they lose 5 and 3 and become 5 and 3. Negative margins
    // count as 0.
    auto fit = [](double& a, double& b, double size) {
      a = std::max(0.0, a);
      b = std::max(0.0, b);
      const double s = a + b;
      if (s > size) {
        const double e = s - size;
        a -= std::round(a * e / s);
        b -= std::round(b * e / s);
      }
    };
    fit(m[0], m[2], r.W());
    fit(m[1], m[3], r.H());
    // The source is cut at the unshrunk margins while the target uses the fitted ones, so in a box
    // that is too small the corners are scaled down rather than cropped.
    const double srcX[4] = {sx, sx + img.Margins.Left, sx + f.cx - img.Margins.Right, sx + f.cx};
    const double srcY[4] = {sy, sy + img.Margins.Top, sy + f.cy - img.Margins.Bottom, sy + f.cy};
    const double dstX[4] = {r.x0, std::min(r.x0 + m[0], r.x1), std::max(r.x1 - m[2], r.x0), r.x1};
    const double dstY[4] = {r.y0, std::min(r.y0 + m[1], r.y1), std::max(r.y1 - m[3], r.y0), r.y1};
    for (int py = 0; py < 3; ++py)
      for (int px = 0; px < 3; ++px) {
        const Box src{srcX[px], srcY[py], srcX[px + 1], srcY[py + 1]};
        const Box dst{dstX[px], dstY[py], dstX[px + 1], dstY[py + 1]};
        // A part with no source pixels must be skipped, since Blit divides by the source size.
        if (src.W() <= 0 || src.H() <= 0) continue;
        // A valid begin colour replaces the centre part of the texture with a flat fill; the eight
        // outer parts still come from the PNG.
        if (px == 1 && py == 1 && ColorIsValid(img.GradientBeginColor)) {
          Source(cr, img.GradientBeginColor);
          FillBox(cr, dst);
          continue;
        }
        Blit(cr, tex, src, dst, img.Stretch == smTile);
      }
  }

 private:
  // Decodes each PNG on first use only. The key is the address of the Image, so an Image that is
  // moved, changed or replaced during the drawer's life would miss the cache or find a stale
  // texture. The map keeps ownership of the returned surface.
  cairo_surface_t* Texture(const Image& img) {
    auto it = FTextures.find(&img);
    if (it == FTextures.end()) it = FTextures.emplace(&img, DecodePng(img.Png)).first;
    return it->second.get();
  }

  static void Blit(cairo_t* cr, cairo_surface_t* tex, const Box& src, const Box& dst, bool tile) {
    if (dst.W() <= 0 || dst.H() <= 0) return;
    // The clip, translation and scale below pile up on the context, so they are undone by the
    // matching restore; otherwise the next part would be drawn within this one's clip.
    cairo_save(cr);
    cairo_rectangle(cr, dst.x0, dst.y0, dst.W(), dst.H());
    cairo_clip(cr);
    if (tile) {
      // Repeating works on a whole surface, so the part is first wrapped as a surface of its own;
      // repeating tex itself would bring in the neighbouring parts and frames. The pattern holds
      // its own reference to it.
      Surface part(cairo_surface_create_for_rectangle(tex, src.x0, src.y0, src.W(), src.H()), cairo_surface_destroy);
      cairo_pattern_t* p = cairo_pattern_create_for_surface(part.get());
      cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
      cairo_matrix_t mtx;
      // The pattern matrix maps from target to pattern coordinates, hence the minus signs: the
      // point dst.x0, dst.y0 maps to 0, 0 and the first tile begins at the box's corner.
      cairo_matrix_init_translate(&mtx, -dst.x0, -dst.y0);
      cairo_pattern_set_matrix(p, &mtx);
      cairo_set_source(cr, p);
      cairo_paint(cr);
      cairo_pattern_destroy(p);
    } else {
      // After these two calls one unit equals one source pixel, so a 4-pixel part going into 40
      // pixels is scaled by 10. The offsets and the clip that follow are therefore in source
      // pixels.
      cairo_translate(cr, dst.x0, dst.y0);
      cairo_scale(cr, dst.W() / src.W(), dst.H() / src.H());
      cairo_set_source_surface(cr, tex, -src.x0, -src.y0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      // Padding makes samples beyond the texture's border repeat its edge pixels; without it,
      // scaled edges would fade into transparency.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_rectangle(cr, 0, 0, src.W(), src.H());
      cairo_clip(cr);
      cairo_paint(cr);
    }
    cairo_restore(cr);
  }

  std::map<const Image*, Surface> FTextures;
};

// All in pixels. Element names occupy the space left of LabelWidth, and cells start at that x on
// each line of a row.
constexpr int LabelWidth = 230, CellGap = 6, SheetWidth = 1500;

// Text in a box: centred vertically, and horizontally when ACentre.
void TextIn(cairo_t* cr, const Box& b, const std::string& s, TColor c, double size = 11, bool ACentre = false) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  Source(cr, c);
  // Vertical placement uses the font's ascent and descent, not the extents of this string, so
  // texts in boxes of equal height share a baseline whether or not they have descenders. The text
  // isn't clipped to the box.
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, s.c_str(), &te);
  const double x = ACentre ? b.x0 + (b.W() - te.x_advance) / 2 : b.x0;
  const double y = b.y0 + (b.H() - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, s.c_str());
}

// Looks for the most specific colour first: the state's own property, then the TextColor property,
// then the element's field. Invalid property values are passed over, but the field is returned
// unchecked, so the result can be invalid.
TColor StateTextColor(const Element& e, int AState) {
  static const std::map<int, const char*> names = {
      {esHot, "TextColorHot"}, {esPressed, "TextColorPressed"}, {esDisabled, "TextColorDisabled"}};
  if (auto it = names.find(AState); it != names.end())
    if (const Property* p = FindProperty(e.Properties, it->second); p && ColorIsValid(p->Value)) return p->Value;
  if (const Property* p = FindProperty(e.Properties, "TextColor"); p && ColorIsValid(p->Value)) return p->Value;
  return e.TextColor;
}

struct Preview {
  int Width, Height;
};

// Takes the largest of the picture frame, the glyph with its content offsets, and the minimum
// size, then enlarges stretchable elements. A stretchable 10 x 10 picture with nothing else gives
// 44 x 22. The result is capped at 150 x 90.
Preview PreviewSize(const Element& e) {
  const Size f = FrameSize(e.Picture), g = FrameSize(e.Glyph);
  int w = std::max({f.cx, g.cx + e.ContentOffset.Left + e.ContentOffset.Right, e.MinSize.cx});
  int h = std::max({f.cy, g.cy + e.ContentOffset.Top + e.ContentOffset.Bottom, e.MinSize.cy});
  // stretchable elements are shown larger, except along a thin side (lines)
  if (e.Picture.Png.empty() || e.Picture.Stretch != smNoResize) {
    // A frame width of 0 means there is no picture to limit the size; widths of 1 to 4 belong to
    // vertical lines, which would look wrong if widened.
    if (f.cx == 0 || f.cx > 4) w = std::max(w * 2, 44);
    if (f.cy == 0 || f.cy > 4) h = std::max(h, 22);
  }
  return {std::min(w, 150), std::min(h, 90)};
}

// A small dialog in the skin: caption, frame, label, edit with button, label
// line, and push buttons in their states.
class MockDialog {
 public:
  MockDialog(const Skin& s, ElementDrawer& d) : FSkin(s), FDraw(d) {}

  double Draw(cairo_t* cr, double x, double y, bool active);

 private:
  const Element* E(const char* g, const char* n) { return FSkin.FindElement(g, n); }
  // A missing group and a missing property both give clDefault.
  TColor GroupColor(const char* g, const char* n) {
    const Group* grp = FSkin.FindGroup(g);
    const Property* p = grp ? FindProperty(grp->Properties, n) : nullptr;
    return p ? p->Value : clDefault;
  }
  TColor SkinColor(const char* n) {
    const Property* p = FSkin.FindColor(n);
    return p ? p->Value : clDefault;
  }
  // Takes a null element, so a part that the skin doesn't define is simply left out of the dialog.
  void Elem(cairo_t* cr, const Element* e, const Box& b, int state, int image = 0) {
    if (e) FDraw.Draw(cr, *e, b, image, state);
  }
  void Button(cairo_t* cr, const Box& b, const std::string& caption, int state) {
    const Element* btn = E("Common", "Button");
    if (!btn) return;
    Elem(cr, btn, b, state);
    TColor c = StateTextColor(*btn, state);
    // A DisabledText property on the button takes precedence over what StateTextColor found, but
    // only in the disabled state.
    if (const Property* d = FindProperty(btn->Properties, "DisabledText"); d && state == esDisabled) c = d->Value;
    TextIn(cr, b, caption, c, 12, true);
  }

  // Both are borrowed. Sharing the drawer lets the two dialogs and the element rows reuse the same
  // decoded textures.
  const Skin& FSkin;
  ElementDrawer& FDraw;
};

// Paints the dialog with its top left corner at x, y and returns its height. The measuring pass in
// RenderSheet doesn't call this but assumes 250, so a change to H has to be made there as well.
double MockDialog::Draw(cairo_t* cr, double x, double y, bool active) {
  const double W = 460, H = 250;
  const int frameState = active ? esActive : esActiveDisabled;
  const Element* caption = E("Form", "FormCaption");
  const Element* left = E("Form", "FormFrameLeft");
  const Element* right = E("Form", "FormFrameRight");
  const Element* bottom = E("Form", "FormFrameBottom");
  const Element* content = E("Form", "FormContent");
  // Each frame side is as thick as its picture frame or its minimum size, whichever is greater,
  // and 4 pixels if the element is missing.
  const double lw = left ? std::max(FrameSize(left->Picture).cx, left->MinSize.cx) : 4;
  const double rw = right ? std::max(FrameSize(right->Picture).cx, right->MinSize.cx) : 4;
  const double bh = bottom ? std::max(FrameSize(bottom->Picture).cy, bottom->MinSize.cy) : 4;
  // Sixteen pixels for the content plus the caption's own offsets: with 5 above and 5 below that
  // makes 26, the same as the fallback.
  const double ch = caption ? 16 + caption->ContentOffset.Top + caption->ContentOffset.Bottom : 26;
  // The content fills the full dialog and must come first, because the caption and frame sides are
  // painted over it.
  Elem(cr, content, {x, y, x + W, y + H}, esNormal);
  Elem(cr, caption, {x, y, x + W, y + ch}, frameState);
  Elem(cr, left, {x, y + ch, x + lw, y + H - bh}, frameState);
  Elem(cr, right, {x + W - rw, y + ch, x + W, y + H - bh}, frameState);
  Elem(cr, bottom, {x, y + H - bh, x + W, y + H}, frameState);
  if (caption) {
    const TColor tc = active ? caption->TextColor : GroupColor("Form", "TextColorInactive");
    TextIn(cr, {x + caption->ContentOffset.Left + lw + 2, y + caption->ContentOffset.Top, x + W, y + ch - caption->ContentOffset.Bottom},
           "NORVEL PM - Setup", tc, 13);
  }
  // caption buttons: close, maximise, minimise, right to left
  double bx = x + W - rw - 2;
  const char* buttons[] = {"FormButtonClose", "FormButtonMaximize", "FormButtonMinimize"};
  // The active dialog shows a different state on each button so that hot, normal and pressed can
  // be compared; the inactive one uses a single state for all three.
  const int buttonStates[] = {active ? esHot : esActiveDisabled, active ? esNormal : esActiveDisabled,
                              active ? esPressed : esActiveDisabled};
  for (int i = 0; i < 3; ++i) {
    const Element* b = E("Form", buttons[i]);
    if (!b || !caption) continue;
    const double bh2 = ch - caption->ContentOffset.Top - caption->ContentOffset.Bottom;
    // The height is set by the caption, and the width follows the proportions of the minimum size:
    // 30 x 20 at a height of 16 gives 24. Without a minimum height the button is square.
    const double bw = b->MinSize.cy > 0 ? std::round(bh2 * b->MinSize.cx / b->MinSize.cy) : bh2;
    Elem(cr, b, {bx - bw, y + caption->ContentOffset.Top, bx, y + caption->ContentOffset.Top + bh2}, buttonStates[i]);
    bx -= bw + 2;
  }
  const double cx = x + lw + 14, cy = y + ch + 14;
  TextIn(cr, {cx, cy, cx + 100, cy + 21}, "Kurulum Yolu :", SkinColor("ContentTextColor"), 12);
  // edit with an ellipsis button
  const Box edit{cx + 100, cy, cx + 400, cy + 21};
  Source(cr, GroupColor("Editors", "BackgroundColor"));
  FillBox(cr, edit);
  Source(cr, SkinColor("ContainerBorderColor"));
  cairo_set_line_width(cr, 1);
  // Half-pixel offsets put the 1-pixel stroke on pixel centres; on whole coordinates it would
  // smear over two pixels.
  cairo_rectangle(cr, edit.x0 + 0.5, edit.y0 + 0.5, edit.W() - 1, edit.H() - 1);
  cairo_stroke(cr);
  TextIn(cr, {edit.x0 + 4, edit.y0, edit.x1, edit.y1}, "C:\\Zelvor\\", GroupColor("Editors", "TextColor"), 12);
  if (const Element* eb = E("Editors", "EditorButton")) {
    const Box b{edit.x1 - 41, edit.y0 + 1, edit.x1 - 1, edit.y1 - 1};
    Elem(cr, eb, b, esNormal);
    Source(cr, eb->TextColor);
    // Three 2 x 2 dots spaced 4 apart, starting at -5, -1 and 3 from the middle, which makes the
    // group span -5 to 5.
    for (int i = 0; i < 3; ++i) FillBox(cr, {b.x0 + b.W() / 2 - 5 + i * 4, b.y0 + b.H() / 2, b.x0 + b.W() / 2 - 3 + i * 4, b.y0 + b.H() / 2 + 2});
  }
  TextIn(cr, {cx, cy + 30, cx + 100, cy + 50}, "Link text", GroupColor("Editors", "HyperLinkTextColor"), 12);
  TextIn(cr, {cx + 100, cy + 30, cx + 250, cy + 50}, "Disabled text", GroupColor("Editors", "TextDisabledColor"), 12);
  if (const Element* line = E("Editors", "LabelLine"))
    Elem(cr, line, {cx, cy + 60, x + W - rw - 14, cy + 60 + std::max(2, line->MinSize.cy)}, esNormal);
  if (const Element* chk = E("Editors", "Checkbox")) {
    const Size f = FrameSize(chk->Picture);
    // Image 1 is requested here; DrawImage falls back to the last image if the element has fewer.
    Elem(cr, chk, {cx, cy + 74, cx + f.cx, cy + 74 + f.cy}, esNormal, 1);
    TextIn(cr, {cx + f.cx + 6, cy + 74, cx + 110, cy + 74 + f.cy}, "Checked", SkinColor("ContentTextColor"), 12);
  }
  if (const Element* radio = E("Editors", "RadioButton")) {
    const Size f = FrameSize(radio->Picture);
    Elem(cr, radio, {cx + 120, cy + 74, cx + 120 + f.cx, cy + 74 + f.cy}, esHot, 1);
    TextIn(cr, {cx + 126 + f.cx, cy + 74, cx + 210, cy + 74 + f.cy}, "Radio", SkinColor("ContentTextColor"), 12);
  }
  if (const Element* pb = E("Editors", "ProgressBorder")) {
    const Box b{cx + 220, cy + 74, x + W - rw - 14, cy + 92};
    Elem(cr, pb, b, esNormal);
    // The chunk ends at 60% of the border's full width, measured from its outer left edge.
    Elem(cr, E("Editors", "ProgressChunk"), {b.x0 + pb->ContentOffset.Left, b.y0 + pb->ContentOffset.Top,
                                             b.x0 + b.W() * 0.6, b.y1 - pb->ContentOffset.Bottom}, esNormal);
  }
  const double by = y + H - bh - 36;
  const char* captions[] = {"Normal", "Hot", "Pressed", "Disabled", "Default"};
  const int states[] = {esNormal, esHot, esPressed, esDisabled, esActive};
  // A step of 84 is a 76-pixel button and a gap of 8. The one captioned \"Default\" is drawn in
  // the active state.
  for (int i = 0; i < 5; ++i) Button(cr, {cx + i * 84, by, cx + i * 84 + 76, by + 24}, captions[i], states[i]);
  return H;
}

}  // namespace

// Returns the finished sheet as PNG data. The width is fixed; the height depends on how many
// groups, elements and states the skin has.
std::string RenderSheet(const Skin& ASkin) {
  ElementDrawer drawer;
  const Element* content = ASkin.FindElement("Form", "FormContent");
  const TColor window = content && ColorIsValid(content->Color) ? content->Color : 0xC0C0C0;
  const Element* caption = ASkin.FindElement("Form", "FormCaption");
  // first pass measures, second draws
  auto layout = [&](cairo_t* cr) {
    const TColor ink = 0x202020;
    double y = 10;
    if (cr) TextIn(cr, {10, y, 1000, y + 26}, ASkin.Info.DisplayName + " (" + ASkin.Info.GroupName + ")", ink, 18);
    y += 30;
    MockDialog mock(ASkin, drawer);
    // When measuring, 250 stands in for the height that Draw returns; if they disagreed,
    // everything below would shift and the surface would have the wrong height.
    const double h = cr ? mock.Draw(cr, 10, y, true) : 250;
    if (cr) mock.Draw(cr, 490, y, false);
    y += h + 16;
    for (const Group& g : ASkin.Groups) {
      if (cr) TextIn(cr, {10, y, 600, y + 24}, g.Name, ink, 16);
      y += 26;
      for (const Element& e : g.Elements) {
        const Preview p = PreviewSize(e);
        // The picture decides which states get a cell, and the glyph does so only when there is no
        // picture PNG.
        const uint16_t states = e.Picture.Png.empty() ? e.Glyph.States : e.Picture.States;
        const int images = std::min(12, std::max(e.Picture.ImageCount, e.Glyph.Png.empty() ? 1 : e.Glyph.ImageCount));
        double x = LabelWidth;
        // The extra 14 pixels hold the 12-pixel state label and a gap of 2.
        const double rowH = p.Height + 14;
        if (cr) TextIn(cr, {14, y, LabelWidth - 4.0, y + p.Height}, e.Name, ink, 11);
        for (int img = 0; img < images; ++img)
          for (int st = 0; st < StateCount; ++st) {
            if (!((states >> st) & 1)) continue;
            // Narrow elements still get 56 pixels, leaving room for the state label below them.
            const double cellW = std::max(p.Width, 56);
            // A cell that would cross the right margin starts a new line under the same element.
            // This runs in both passes, so wrapped lines are counted in the height.
            if (x + cellW > SheetWidth - 10) {
              x = LabelWidth;
              y += rowH;
            }
            if (cr) {
              // elements are drawn over the window, as in a form
              const double x0 = x + std::floor((cellW - p.Width) / 2);
              const Box b{x0, y, x0 + p.Width, y + p.Height};
              Source(cr, window);
              FillBox(cr, {x, y, x + cellW, y + p.Height});
              // caption buttons sit on the caption
              if (caption && e.Name.find("FormButton") != std::string::npos)
                drawer.Draw(cr, *caption, {x, y, x + cellW, y + p.Height}, 0, st == esActiveDisabled ? esActiveDisabled : esActive);
              drawer.Draw(cr, e, b, img, st);
              // Sample text is added only where it can be read: no glyph in the way, and a preview
              // of at least 40 x 16.
              const TColor tc = StateTextColor(e, st);
              if (ColorIsValid(tc) && e.Glyph.Png.empty() && p.Width >= 40 && p.Height >= 16)
                TextIn(cr, b.Content(e.ContentOffset), "Text", tc, 11, true);
              std::string label = StateNames[st];
              if (images > 1) label = std::to_string(img) + " " + label;
              TextIn(cr, {x, y + p.Height, x + cellW, y + p.Height + 12}, label, 0x707070, 8);
            }
            x += cellW + CellGap;
          }
        y += rowH;
      }
    }
    return y + 10;
  };
  const double height = layout(nullptr);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SheetWidth, static_cast<int>(height)),
                  cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  layout(cr);
  // The context is released and pending drawing flushed before the encoder reads the pixels.
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return EncodePng(surface.get());
}

// Cairo goes first, since its cached fonts refer to fontconfig data that FcFini frees.
void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace skinc
