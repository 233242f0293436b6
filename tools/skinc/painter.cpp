/*
 * Turns lists of paint operations into PNG textures with cairo, and reads PNG data back.
 * PaintTexture lays the frames side by side or stacked, clips to each one and hands its operations
 * in order to the box, line or symbol painter, so later operations cover earlier ones. Symbols
 * come from a table of small drawing functions looked up by name. Finished surfaces leave through
 * EncodePng, which also strips one kind of chunk. Failures are reported by throwing Error.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace skinc {

// A TColor keeps red in its lowest byte, so 0x0000FF gives r = 1 and g = b = 0. The result is
// opaque, and the top byte is ignored.
Rgba FromColor(TColor c) {
  const uint32_t u = static_cast<uint32_t>(c);
  return {(u & 0xFF) / 255.0, ((u >> 8) & 0xFF) / 255.0, ((u >> 16) & 0xFF) / 255.0, 1.0};
}

// Channels are clamped first, so values outside 0 to 1 cannot spill into a neighbouring byte.
// Rounding to nearest makes a colour from FromColor come back with the same three bytes. Alpha is
// dropped.
TColor ToColor(const Rgba& c) {
  auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return static_cast<TColor>(ch(c.r) | ch(c.g) << 8 | ch(c.b) << 16);
}

// Relative luminance: each sRGB channel is made linear before weighting, and the weights add up to
// 1, so white gives 1 and black 0. Alpha plays no part.
double Luminance(const Rgba& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The lighter colour goes on top, so the argument order does not matter and the ratio is at least
// 1. Black against white gives 1.05 / 0.05 = 21.
double Contrast(const Rgba& a, const Rgba& b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

namespace {

void SetSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Adds a path only; the caller fills, strokes or clips it. The radius is held between 0 and half
// the shorter side so that opposite corners cannot overlap: a 10 by 4 box asked for radius 5 gets
// 2.
void RoundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  r = std::max(0.0, std::min({r, (x1 - x0) / 2, (y1 - y0) / 2}));
  if (r <= 0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  // Without a new sub-path the first arc would be joined by a line to whatever point was current.
  // The four arcs run clockwise on screen from the top right, and cairo draws the straight edges
  // by joining each arc to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void PaintBox(cairo_t* cr, const PaintOp& op, int w, int h) {
  double x0 = op.Inset[0], y0 = op.Inset[1], x1 = w - op.Inset[2], y1 = h - op.Inset[3];
  // A side missing from Sides is moved outwards far enough to take its stroke and rounded corners
  // out of the frame, where the caller's clip hides them. With no inset, radius 3 and width 1, a
  // missing left side moves to x = -6 and its corners end at x = -3.
  const double push = op.Radius + op.Width + 2;
  auto has = [&](char side) { return op.Sides.find(side) != std::string::npos; };
  if (!has('L')) x0 -= push;
  if (!has('T')) y0 -= push;
  if (!has('R')) x1 += push;
  if (!has('B')) y1 += push;
  if (x1 <= x0 || y1 <= y0) return;
  const bool stroked = op.Stroke.Visible() && op.Width > 0;
  // A stroke is centred on its path, so the path moves in by half the width to keep the stroke
  // inside the box. Width 1 at x0 = 0 puts the path at 0.5 and covers exactly pixel column 0. The
  // radius shrinks by the same half, which leaves the outer curve at op.Radius.
  const double half = stroked ? op.Width / 2 : 0;
  if (op.Fill.Visible() || op.Fill2.Visible()) {
    RoundedRect(cr, x0 + half, y0 + half, x1 - half, y1 - half, op.Radius - half);
    // Equal colours need no gradient. The ramp runs across the box after open sides were moved
    // out, so with an open side the frame shows only part of it.
    if (op.Fill2.Visible() && !(op.Fill2 == op.Fill)) {
      cairo_pattern_t* p = op.Horizontal ? cairo_pattern_create_linear(x0, 0, x1, 0)
                                         : cairo_pattern_create_linear(0, y0, 0, y1);
      cairo_pattern_add_color_stop_rgba(p, 0, op.Fill.r, op.Fill.g, op.Fill.b, op.Fill.a);
      cairo_pattern_add_color_stop_rgba(p, 1, op.Fill2.r, op.Fill2.g, op.Fill2.b, op.Fill2.a);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // The context holds its own reference to the pattern as its source, so the local one is
      // released here.
      cairo_pattern_destroy(p);
    } else {
      SetSource(cr, op.Fill);
      cairo_fill(cr);
    }
  }
  if (stroked) {
    // Filling cleared the path, so the outline is built again.
    RoundedRect(cr, x0 + half, y0 + half, x1 - half, y1 - half, op.Radius - half);
    SetSource(cr, op.Stroke);
    cairo_set_line_width(cr, op.Width);
    cairo_stroke(cr);
  }
}

// Draws one line of one pixel for each colour, next to each other, which gives bevels and etched
// separators. The insets shorten the lines at their ends and do not move them sideways.
void PaintLine(cairo_t* cr, const PaintOp& op, int w, int h) {
  const int across = op.Vertical ? w : h;
  const int n = static_cast<int>(op.Colors.size());
  // A negative At means centred. Rounding down keeps the lines on whole pixels: two colours across
  // 9 pixels start at 3 and fill pixels 3 and 4.
  double at = op.At >= 0 ? op.At : std::floor((across - n) / 2.0);
  for (const Rgba& c : op.Colors) {
    if (c.Visible()) {
      SetSource(cr, c);
      if (op.Vertical)
        cairo_rectangle(cr, at, op.Inset[1], 1, h - op.Inset[1] - op.Inset[3]);
      else
        cairo_rectangle(cr, op.Inset[0], at, w - op.Inset[0] - op.Inset[2], 1);
      cairo_fill(cr);
    }
    // An invisible colour still uses up its pixel, which leaves a gap between its neighbours.
    at += 1;
  }
}

// Symbols are drawn around the centre (cx, cy) inside a square of side s,
// with stroke width t.
struct SymbolContext {
  cairo_t* cr;
  // The helpers below take coordinates as fractions of s from the centre with y pointing down, so
  // -0.5 to 0.5 spans the square. The stroke width t is in pixels and does not scale with s.
  double cx, cy, s, t;
  void Stroke() {
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
  }
  void Line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, cx + x0 * s, cy + y0 * s);
    cairo_line_to(cr, cx + x1 * s, cy + y1 * s);
  }
  void Poly(std::initializer_list<std::pair<double, double>> pts, bool close) {
    bool first = true;
    for (auto [x, y] : pts) {
      if (first)
        cairo_move_to(cr, cx + x * s, cy + y * s);
      else
        cairo_line_to(cr, cx + x * s, cy + y * s);
      first = false;
    }
    if (close) cairo_close_path(cr);
  }
  void Box(double x0, double y0, double x1, double y1) {
    cairo_rectangle(cr, cx + x0 * s, cy + y0 * s, (x1 - x0) * s, (y1 - y0) * s);
  }
  // Unlike x and y, the radius is in pixels, so callers multiply by s themselves. The new sub-path
  // prevents a line from the previous shape to the circle.
  void Dot(double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + x * s, cy + y * s, r, 0, 2 * M_PI);
  }
  // A triangle pointing in direction (dx, dy).
  void Arrow(double dx, double dy, double ox = 0) {
    // (px, py) is the direction turned by a quarter and carries the half width of the base.
    // Pointing down, (0, 1), puts the tip at y = 0.25 and the base at y = -0.25 from x = -0.5 to
    // 0.5. ox shifts the whole triangle along its direction, which is how the double arrows get
    // their two copies.
    const double px = -dy, py = dx;
    Poly({{dx * 0.25 + ox * dx, dy * 0.25 + ox * dy},
          {-dx * 0.25 + px * 0.5 + ox * dx, -dy * 0.25 + py * 0.5 + ox * dy},
          {-dx * 0.25 - px * 0.5 + ox * dx, -dy * 0.25 - py * 0.5 + ox * dy}},
         true);
    cairo_fill(cr);
  }
  void Chevron(double dx, double dy, double ox = 0) {
    // Built like Arrow but left open and stroked: 0.8 wide and 0.4 deep, with the middle point as
    // the tip.
    const double px = -dy, py = dx;
    Poly({{-dx * 0.2 + px * 0.4 + ox * dx, -dy * 0.2 + py * 0.4 + ox * dy},
          {dx * 0.2 + ox * dx, dy * 0.2 + ox * dy},
          {-dx * 0.2 - px * 0.4 + ox * dx, -dy * 0.2 - py * 0.4 + ox * dy}},
         false);
    Stroke();
  }
};

using SymbolFn = std::function<void(SymbolContext&)>;

// Built on the first call and shared afterwards. The keys are the names that paint operations use
// and that IsKnownSymbol accepts. The entries rely on PaintSymbol having set the colour, line caps
// and joins, and set their own line width before stroking.
const std::map<std::string, SymbolFn>& Symbols() {
  static const std::map<std::string, SymbolFn> table = {
      {"close", [](SymbolContext& c) { c.Line(-0.5, -0.5, 0.5, 0.5); c.Line(0.5, -0.5, -0.5, 0.5); c.Stroke(); }},
      {"minimize", [](SymbolContext& c) { cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy + c.s / 2 - c.t, c.s, c.t); cairo_fill(c.cr); }},
      {"maximize", [](SymbolContext& c) {
         c.Box(-0.5, -0.5, 0.5, 0.5);
         // The frame stays one pixel thin whatever the weight; only the title bar filled over its
         // top edge uses t.
         cairo_set_line_width(c.cr, 1);
         cairo_stroke(c.cr);
         cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy - c.s / 2, c.s, c.t);
         cairo_fill(c.cr);
       }},
      {"restore", [](SymbolContext& c) {
         cairo_set_line_width(c.cr, 1);
         // The rear window is an open line that stops where it meets the front one, so no hidden
         // edges show through the front window.
         c.Poly({{-0.25, -0.25}, {-0.25, -0.5}, {0.5, -0.5}, {0.5, 0.25}, {0.25, 0.25}}, false);
         cairo_stroke(c.cr);
         c.Box(-0.5, -0.25, 0.25, 0.5);
         cairo_stroke(c.cr);
         cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy - c.s / 4, c.s * 0.75, c.t);
         cairo_fill(c.cr);
       }},
      {"help", [](SymbolContext& c) {
         // The arc starts at the left, passes over the top and ends 60 degrees past the right
         // side; the line then leads from there to the stem above the dot.
         cairo_arc(c.cr, c.cx, c.cy - c.s * 0.2, c.s * 0.28, M_PI, 2 * M_PI + M_PI / 3);
         cairo_line_to(c.cr, c.cx, c.cy + c.s * 0.15);
         c.Stroke();
         cairo_rectangle(c.cr, c.cx - c.t / 2, c.cy + c.s * 0.5 - c.t, c.t, c.t);
         cairo_fill(c.cr);
       }},
      {"ellipsis", [](SymbolContext& c) {
         for (int i = -1; i <= 1; ++i) cairo_rectangle(c.cr, c.cx + i * c.s * 0.35 - c.t / 2, c.cy - c.t / 2, c.t, c.t);
         cairo_fill(c.cr);
       }},
      {"arrowUp", [](SymbolContext& c) { c.Arrow(0, -1); }},
      {"arrowDown", [](SymbolContext& c) { c.Arrow(0, 1); }},
      {"arrowLeft", [](SymbolContext& c) { c.Arrow(-1, 0); }},
      {"arrowRight", [](SymbolContext& c) { c.Arrow(1, 0); }},
      {"chevronUp", [](SymbolContext& c) { c.Chevron(0, -1); }},
      {"chevronDown", [](SymbolContext& c) { c.Chevron(0, 1); }},
      {"chevronLeft", [](SymbolContext& c) { c.Chevron(-1, 0); }},
      {"chevronRight", [](SymbolContext& c) { c.Chevron(1, 0); }},
      {"doubleUp", [](SymbolContext& c) { c.Chevron(0, -1, 0.22); c.Chevron(0, -1, -0.22); }},
      {"doubleDown", [](SymbolContext& c) { c.Chevron(0, 1, 0.22); c.Chevron(0, 1, -0.22); }},
      {"doubleLeft", [](SymbolContext& c) { c.Arrow(-1, 0, 0.25); c.Arrow(-1, 0, -0.25); }},
      {"doubleRight", [](SymbolContext& c) { c.Arrow(1, 0, 0.25); c.Arrow(1, 0, -0.25); }},
      {"first", [](SymbolContext& c) { c.Arrow(-1, 0, -0.1); c.Box(-0.45, -0.25, -0.3, 0.25); cairo_fill(c.cr); }},
      {"last", [](SymbolContext& c) { c.Arrow(1, 0, -0.1); c.Box(0.3, -0.25, 0.45, 0.25); cairo_fill(c.cr); }},
      {"check", [](SymbolContext& c) { c.Poly({{-0.42, 0.0}, {-0.12, 0.32}, {0.45, -0.35}}, false); c.Stroke(); }},
      {"dot", [](SymbolContext& c) { c.Dot(0, 0, c.s / 2); cairo_fill(c.cr); }},
      {"ring", [](SymbolContext& c) { c.Dot(0, 0, c.s / 2 - c.t / 2); c.Stroke(); }},
      {"square", [](SymbolContext& c) { c.Box(-0.5, -0.5, 0.5, 0.5); cairo_fill(c.cr); }},
      {"plus", [](SymbolContext& c) {
         cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy - c.t / 2, c.s, c.t);
         cairo_rectangle(c.cr, c.cx - c.t / 2, c.cy - c.s / 2, c.t, c.s);
         cairo_fill(c.cr);
       }},
      {"minus", [](SymbolContext& c) { cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy - c.t / 2, c.s, c.t); cairo_fill(c.cr); }},
      {"grip", [](SymbolContext& c) {
         for (int row = 0; row < 3; ++row)
           for (int col = 2 - row; col < 3; ++col)
             cairo_rectangle(c.cr, c.cx + (col - 1) * c.s * 0.35 - 1, c.cy + (row - 1) * c.s * 0.35 - 1, 2, 2);
         cairo_fill(c.cr);
       }},
      {"gripV", [](SymbolContext& c) {
         // Steps of at least 4 pixels keep a gap between the 2 pixel dots: at size 10 the fraction
         // alone would give 2.2.
         for (int i = -2; i <= 2; ++i) cairo_rectangle(c.cr, c.cx - 1, c.cy + i * std::max(4.0, c.s * 0.22) - 1, 2, 2);
         cairo_fill(c.cr);
       }},
      {"gripH", [](SymbolContext& c) {
         for (int i = -2; i <= 2; ++i) cairo_rectangle(c.cr, c.cx + i * std::max(4.0, c.s * 0.22) - 1, c.cy - 1, 2, 2);
         cairo_fill(c.cr);
       }},
      {"menu", [](SymbolContext& c) {
         for (int i = -1; i <= 1; ++i) cairo_rectangle(c.cr, c.cx - c.s / 2, c.cy + i * c.s * 0.35 - c.t / 2, c.s, c.t);
         cairo_fill(c.cr);
       }},
      {"pin", [](SymbolContext& c) {
         c.Box(-0.2, -0.5, 0.2, 0.1);
         cairo_set_line_width(c.cr, 1);
         cairo_stroke(c.cr);
         c.Line(-0.4, 0.1, 0.4, 0.1);
         c.Line(0, 0.1, 0, 0.5);
         cairo_set_line_width(c.cr, 1);
         cairo_stroke(c.cr);
       }},
      {"pencil", [](SymbolContext& c) { c.Poly({{0.5, -0.3}, {0.3, -0.5}, {-0.4, 0.2}, {-0.5, 0.5}, {-0.2, 0.4}}, true); cairo_fill(c.cr); }},
      {"asterisk", [](SymbolContext& c) {
         // Three lines through the centre, 60 degrees apart, make six arms.
         for (int i = 0; i < 3; ++i) {
           const double a = i * M_PI / 3;
           c.Line(-0.45 * std::cos(a), -0.45 * std::sin(a), 0.45 * std::cos(a), 0.45 * std::sin(a));
         }
         c.Stroke();
       }},
      {"filter", [](SymbolContext& c) {
         c.Poly({{-0.5, -0.45}, {0.5, -0.45}, {0.1, 0.05}, {0.1, 0.5}, {-0.1, 0.35}, {-0.1, 0.05}}, true);
         cairo_fill(c.cr);
       }},
      {"refresh", [](SymbolContext& c) {
         cairo_arc(c.cr, c.cx, c.cy, c.s * 0.4, -M_PI / 2, M_PI);
         // Stroking clears the arc from the path; otherwise the fill for the arrow head would fill
         // the arc as well.
         c.Stroke();
         c.Poly({{-0.05, -0.65}, {0.2, -0.4}, {-0.05, -0.15}}, true);
         cairo_fill(c.cr);
       }},
      {"bookmark", [](SymbolContext& c) { c.Poly({{-0.35, -0.5}, {0.35, -0.5}, {0.35, 0.5}, {0, 0.2}, {-0.35, 0.5}}, true); cairo_fill(c.cr); }},
      {"zoomIn", [](SymbolContext& c) {
         c.Dot(-0.1, -0.1, c.s * 0.32);
         c.Line(0.15, 0.15, 0.5, 0.5);
         c.Line(-0.28, -0.1, 0.08, -0.1);
         c.Line(-0.1, -0.28, -0.1, 0.08);
         c.Stroke();
       }},
      {"zoomOut", [](SymbolContext& c) {
         c.Dot(-0.1, -0.1, c.s * 0.32);
         c.Line(0.15, 0.15, 0.5, 0.5);
         c.Line(-0.28, -0.1, 0.08, -0.1);
         c.Stroke();
       }},
      {"back", [](SymbolContext& c) {
         c.Line(-0.45, 0, 0.45, 0);
         c.Poly({{-0.05, -0.4}, {-0.45, 0}, {-0.05, 0.4}}, false);
         c.Stroke();
       }},
      {"clock", [](SymbolContext& c) {
         c.Dot(0, 0, c.s / 2 - c.t / 2);
         c.Stroke();
         for (int i = 0; i < 12; ++i) {
           // Every third tick starts further in, at 0.33 instead of 0.4, so the quarter marks are
           // longer. All of them end at 0.46, inside the ring.
           const double a = i * M_PI / 6, r0 = i % 3 ? 0.4 : 0.33;
           c.Line(r0 * std::cos(a), r0 * std::sin(a), 0.46 * std::cos(a), 0.46 * std::sin(a));
         }
         cairo_set_line_width(c.cr, 1);
         cairo_stroke(c.cr);
       }},
      {"pushpin", [](SymbolContext& c) {
         c.Dot(0, -0.2, c.s * 0.3);
         c.Poly({{-0.22, -0.05}, {0.22, -0.05}, {0, 0.5}}, true);
         cairo_fill(c.cr);
       }},
      {"heart", [](SymbolContext& c) {
         c.Dot(-0.22, -0.15, c.s * 0.27);
         c.Dot(0.22, -0.15, c.s * 0.27);
         cairo_fill(c.cr);
         c.Poly({{-0.48, -0.05}, {0.48, -0.05}, {0, 0.45}}, true);
         cairo_fill(c.cr);
       }},
      {"star", [](SymbolContext& c) {
         for (int i = 0; i < 10; ++i) {
           // Ten points 36 degrees apart, starting straight up, alternate between the outer radius
           // 0.5 and the inner 0.2, which makes five tips.
           const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 0.2 : 0.5;
           if (i == 0)
             cairo_move_to(c.cr, c.cx + r * c.s * std::cos(a), c.cy + r * c.s * std::sin(a));
           else
             cairo_line_to(c.cr, c.cx + r * c.s * std::cos(a), c.cy + r * c.s * std::sin(a));
         }
         cairo_close_path(c.cr);
         cairo_fill(c.cr);
       }},
      {"snowflake", [](SymbolContext& c) {
         for (int i = 0; i < 3; ++i) {
           // The extra quarter turn makes one of the three lines vertical.
           const double a = i * M_PI / 3 + M_PI / 2;
           c.Line(-0.5 * std::cos(a), -0.5 * std::sin(a), 0.5 * std::cos(a), 0.5 * std::sin(a));
         }
         c.Stroke();
       }},
      {"diamond", [](SymbolContext& c) { c.Poly({{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}}, true); cairo_fill(c.cr); }},
  };
  return table;
}

void PaintSymbol(cairo_t* cr, const PaintOp& op, int w, int h) {
  auto it = Symbols().find(op.Name);
  // The name is checked before the colour, so an unknown symbol is reported even when it would be
  // invisible.
  if (it == Symbols().end()) throw Error("unknown symbol \"" + op.Name + "\"");
  if (!op.Color.Visible()) return;
  SymbolContext c{cr, w / 2.0 + op.Dx, h / 2.0 + op.Dy,
                  op.SymbolSize > 0 ? op.SymbolSize : std::floor(std::min(w, h) * 0.5), op.Weight};
  SetSource(cr, op.Color);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  it->second(c);
  // The path is not part of what cairo_save and cairo_restore cover, so leftovers would otherwise
  // join the next operation's path.
  cairo_new_path(cr);
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The reading position for ReadFromString. It borrows the string, which has to outlive the
// decoding, and pos never passes its end, so the subtraction there cannot wrap.
struct ReadState {
  const std::string* data;
  size_t pos;
};

cairo_status_t ReadFromString(void* closure, unsigned char* data, unsigned int length) {
  auto* st = static_cast<ReadState*>(closure);
  // Cairo asks for exactly length bytes, so a short rest is an error and not a partial read.
  if (st->data->size() - st->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, st->data->data() + st->pos, length);
  st->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

Surface NewSurface(int w, int h) {
  // Cairo reports failure through the surface's status and not by a null pointer. The surface gets
  // its owner first, so it is released when the check throws. A new image surface starts fully
  // transparent.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Error("cannot create a drawing surface");
  return s;
}

}  // namespace

// Lets callers test a name without painting, against the same table PaintSymbol uses.
bool IsKnownSymbol(const std::string& AName) { return Symbols().count(AName) != 0; }

std::string EncodePng(cairo_surface_t* ASurface) {
  std::string out;
  if (cairo_surface_write_to_png_stream(ASurface, AppendToString, &out) != CAIRO_STATUS_SUCCESS)
    throw Error("PNG encoding failed");
  // The encoder adds a background colour for viewers without transparency.
  // Nothing here draws it, and reading it is not free: the system's decoder
  // sets up its chunk readers the first time it meets one, a delay the first
  // paint of a skinned window would otherwise pay.
  return WithoutPngChunk(out, "bKGD");
}

// Copies the signature and then each chunk whose type differs from AType. Every chunk has its own
// checksum, so the remaining ones stay valid without recalculation. AType must be four characters,
// as another length matches nothing.
std::string WithoutPngChunk(const std::string& APng, const char* AType) {
  constexpr size_t SignatureSize = 8, Overhead = 12;  // length, type, CRC
  std::string out = APng.substr(0, SignatureSize);
  for (size_t at = SignatureSize; at < APng.size();) {
    // Sizes are compared by subtracting from what is left, which cannot overflow, whereas adding a
    // huge length to the position could. This first test also makes the subtraction in the length
    // check below valid.
    if (APng.size() - at < Overhead) throw Error("texture is not a valid PNG");
    const auto* p = reinterpret_cast<const unsigned char*>(APng.data() + at);
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    if (length > APng.size() - at - Overhead) throw Error("texture is not a valid PNG");
    if (APng.compare(at + 4, 4, AType) != 0) out.append(APng, at, Overhead + length);
    // A chunk takes its data plus 12 bytes: an IHDR with 13 data bytes moves the position by 25.
    at += Overhead + length;
  }
  return out;
}

Size PngSize(const std::string& APng) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach just to the end of the height: signature 8, chunk length 4, type 4, width 4,
  // height 4. That puts the width at 16 and the height at 20. Only this header is looked at, so a
  // truncated image still yields a size here and fails in DecodePng.
  if (APng.size() < 24 || std::memcmp(APng.data(), signature, 8) != 0 || APng.compare(12, 4, "IHDR") != 0)
    throw Error("texture is not a valid PNG");
  auto be32 = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(APng.data() + at);
    return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
  };
  return {be32(16), be32(20)};
}

Surface DecodePng(const std::string& APng) {
  // The state can live on the stack because cairo decodes the whole image before the call returns.
  ReadState st{&APng, 0};
  Surface s(cairo_image_surface_create_from_png_stream(ReadFromString, &st), cairo_surface_destroy);
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Error("texture is not a valid PNG");
  return s;
}

// Every frame has the same size. Any layout other than ilVertical puts the frames in a row: three
// frames of 20 by 10 give 20 by 30 when vertical and 60 by 10 otherwise.
std::string PaintTexture(int AWidth, int AHeight, uint8_t ALayout, const std::vector<FramePaint>& AFrames) {
  if (AWidth <= 0 || AHeight <= 0 || AFrames.empty()) throw Error("empty texture");
  const int n = static_cast<int>(AFrames.size());
  const bool vertical = ALayout == ilVertical;
  Surface surface = NewSurface(vertical ? AWidth : AWidth * n, vertical ? AHeight * n : AHeight);
  cairo_t* cr = cairo_create(surface.get());
  for (int i = 0; i < n; ++i) {
    cairo_save(cr);
    // Moving the origin lets each painter work from (0, 0). The clip keeps a frame's paint out of
    // its neighbours, and PaintBox depends on it to hide the sides it moves outwards.
    cairo_translate(cr, vertical ? 0 : i * AWidth, vertical ? i * AHeight : 0);
    cairo_rectangle(cr, 0, 0, AWidth, AHeight);
    cairo_clip(cr);
    for (const PaintOp& op : AFrames[i].Ops) {
      // Each operation gets its own saved state, so line widths, caps and sources do not carry
      // over to the next one.
      cairo_save(cr);
      switch (op.Type) {
        case PaintOp::Box: PaintBox(cr, op, AWidth, AHeight); break;
        case PaintOp::Symbol: PaintSymbol(cr, op, AWidth, AHeight); break;
        case PaintOp::Line: PaintLine(cr, op, AWidth, AHeight); break;
      }
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // Pending drawing has to reach the pixels before the encoder reads them.
  cairo_surface_flush(surface.get());
  return EncodePng(surface.get());
}

std::string PaintIcon(int S, const IconColors& c) {
  Surface surface = NewSurface(S, S);
  cairo_t* cr = cairo_create(surface.get());
  // Size 16 gives margin 0.5, corner radius 2 and a caption down to y = 4; size 48 gives 2, 6 and
  // 13. The caption height is rounded so that its lower edge stays sharp.
  const double m = S >= 32 ? 2 : 0.5, r = S / 8.0, cap = std::round(S * 0.28);
  RoundedRect(cr, m, m, S - m, S - m, r);
  SetSource(cr, c.Window);
  // Keeping the path lets the same outline become the clip, so the square caption takes on the
  // window's rounded top corners.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, S, cap);
  SetSource(cr, c.Caption);
  cairo_fill(cr);
  // a default button and two text lines in the window
  SetSource(cr, c.Accent);
  RoundedRect(cr, S * 0.52, S * 0.68, S * 0.88, S * 0.84, S / 16.0);
  cairo_fill(cr);
  SetSource(cr, c.Text);
  // Text lines are never thinner than one pixel: size 16 gives 1 and size 48 gives 3.
  cairo_rectangle(cr, S * 0.14, S * 0.4, S * 0.6, std::max(1.0, S / 16.0));
  cairo_rectangle(cr, S * 0.14, S * 0.52, S * 0.42, std::max(1.0, S / 16.0));
  cairo_fill(cr);
  // The clip has to go before the border is drawn, or it would trim the stroke's outer edge.
  cairo_restore(cr);
  // Half a pixel further in than the window, so the one pixel stroke has its outer edge on the
  // window's straight sides.
  RoundedRect(cr, m + 0.5, m + 0.5, S - m - 0.5, S - m - 0.5, r);
  SetSource(cr, c.Border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return EncodePng(surface.get());
}

}  // namespace skinc
