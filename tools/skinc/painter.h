// Procedural drawing of element textures and icons with cairo, and PNG
// encoding and decoding.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "skin_model.h"

namespace skinc {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
  bool Visible() const { return a > 0; }
};

Rgba FromColor(TColor c);  // a valid colour, opaque
TColor ToColor(const Rgba& c);
double Luminance(const Rgba& c);  // relative luminance, 0 .. 1
double Contrast(const Rgba& a, const Rgba& b);  // 1 .. 21

// One drawing step inside a frame. Coordinates are frame pixels.
struct PaintOp {
  enum Kind { Box, Symbol, Line } Type = Box;
  // Box: a (rounded) rectangle inset into the frame; sides left out of
  // Sides are pushed outside the frame so that their edge is not drawn.
  Rgba Fill, Fill2, Stroke;  // Fill2: vertical gradient end (bottom)
  double Width = 1, Radius = 0;
  double Inset[4] = {0, 0, 0, 0};
  std::string Sides = "LTRB";
  bool Horizontal = false;  // gradient left to right instead of top to bottom
  // Symbol: a glyph centred in the frame.
  std::string Name;
  Rgba Color;
  double SymbolSize = 0, Weight = 1.5, Dx = 0, Dy = 0;
  // Line: 1-pixel lines across the frame, one per colour.
  bool Vertical = false;
  std::vector<Rgba> Colors;
  double At = -1;  // first line's offset; -1 centres the lines
};

struct FramePaint {
  std::vector<PaintOp> Ops;
};

// Draws frames of AWidth x AHeight one after another along the layout and
// returns the texture as PNG.
std::string PaintTexture(int AWidth, int AHeight, uint8_t ALayout, const std::vector<FramePaint>& AFrames);

bool IsKnownSymbol(const std::string& AName);

struct IconColors {
  Rgba Window, Caption, Face, Accent, Border, Text;
};
std::string PaintIcon(int ASize, const IconColors& AColors);

// PNG helpers; decoding throws Error for data that is not a PNG.
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
Surface DecodePng(const std::string& APng);
// Width and height from the PNG header, without decoding.
Size PngSize(const std::string& APng);
std::string EncodePng(cairo_surface_t* ASurface);
// APng without its chunks of type AType (four letters).
std::string WithoutPngChunk(const std::string& APng, const char* AType);

}  // namespace skinc
