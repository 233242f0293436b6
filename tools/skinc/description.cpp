/*
 * Turns JSON skin descriptions into a Skin or a pair of icons. LoadDescription lays a chain of
 * descriptions over the templates and keeps nulls, since they later remove template fields.
 * Compiler then walks the merged object: Expand applies templates, Substitute fills in variables,
 * Pick chooses the value for a state and image, and Expression computes numbers and colours,
 * asking Palette for roles. Painted images end in PaintTexture, one list of steps per frame.
 * Failures travel as Error, and callers on the way up add the place in the description to the
 * message.
 */
#include "description.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "painter.h"

namespace skinc {

using nlohmann::json;

json LoadJsonFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw Error(APath + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // The library starts its messages with a tag such as "[json.exception.parse_error.101] "; the
    // text after the first "] " is what a user can act on.
    if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw Error(APath + ": " + what);
  }
}

namespace {

// Deep merge that keeps nulls, so that a skin can remove what a template
// gives an element; templates are applied later and drop them.
void Overlay(json& ATarget, const json& APatch) {
  // Descends only where both sides are objects; arrays, scalars and nulls replace the target
  // whole. ATarget[key] creates a missing key as null, which the recursive call then overwrites.
  // Patching {"a": {"x": 1, "y": 2}} with {"a": {"x": null}} gives {"a": {"x": null, "y": 2}},
  // where a merge patch would have dropped x.
  if (ATarget.is_object() && APatch.is_object())
    for (auto& [key, value] : APatch.items()) Overlay(ATarget[key], value);
  else
    ATarget = APatch;
}

}  // namespace

// Follows "extends" from APath to the description that has none, then overlays in reverse on the
// templates, so the farthest base goes first and APath has the last word. The result still holds
// nulls; Compiler decides what they mean.
json LoadDescription(const std::string& ATemplatesPath, const std::string& APath) {
  std::vector<json> chain;
  std::set<std::string> seen;
  std::string path = APath;
  // Each base name is resolved in the directory of the first file: skins/dark.json extending
  // "base" reads skins/base.json.
  const std::string dir = APath.find('/') == std::string::npos ? "" : APath.substr(0, APath.rfind('/') + 1);
  for (;;) {
    if (!seen.insert(path).second) throw Error(APath + ": \"extends\" forms a cycle through " + path);
    json d = LoadJsonFile(path);
    if (!d.is_object()) throw Error(path + ": a skin description must be a JSON object");
    std::string base;
    if (auto it = d.find("extends"); it != d.end()) {
      if (!it->is_string()) throw Error(path + ": \"extends\" must name a skin description");
      // Copied before the erase, which destroys the string. The key is removed so that it does not
      // end up in the merged description.
      base = it->get<std::string>();
      d.erase(it);
    }
    chain.push_back(std::move(d));
    if (base.empty()) break;
    path = dir + base + ".json";
  }
  json merged = LoadJsonFile(ATemplatesPath);
  if (!merged.is_object()) throw Error(ATemplatesPath + ": the templates must be a JSON object");
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Overlay(merged, *it);
  return merged;
}

namespace {

[[noreturn]] void Fail(const std::string& AWhere, const std::string& AWhat) { throw Error(AWhere + ": " + AWhat); }

// Drops null members at each object level but does not look inside arrays, so a null in a list
// stays and keeps the positions of the others.
json WithoutNulls(const json& AValue) {
  if (!AValue.is_object()) return AValue;
  json out = json::object();
  for (auto& [key, value] : AValue.items())
    if (!value.is_null()) out[key] = WithoutNulls(value);
  return out;
}

// ---- palette and expressions ----

struct Value {
  // Num has meaning only for Number and Col only for Color; NoColor and DefaultColor carry no data
  // and are kept apart because StoredColor maps them to different constants.
  enum Kind { Number, Color, NoColor, DefaultColor } Type = Number;
  double Num = 0;
  Rgba Col;
};

class Palette;

// Expressions: numbers, #RRGGBB[AA], $role, none/clNone, clDefault,
// + - * / on numbers, and mix(c1, c2, t), shade(c, t) (t > 0 towards
// white, t < 0 towards black), fade(c, alpha), legible(back, c1, c2) (the
// one of c1 and c2 with more contrast on back), min and max.
class Expression {
 public:
  Expression(const std::string& AText, Palette& APalette, int AState)
      : FText(AText), FPalette(APalette), FState(AState) {}
  // Parses and computes in one pass, with Sum, Product, Unary and Primary from loosest to tightest
  // binding: "2 + 3 * 4" is 14. Text left over after a complete expression is an error, so "1 2"
  // fails.
  Value Evaluate() {
    Value v = Sum();
    Skip();
    if (FPos != FText.size()) Fail("unexpected \"" + FText.substr(FPos) + "\"");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw Error("in \"" + FText + "\": " + what); }
  void Skip() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos]))) ++FPos;
  }
  bool Eat(char c) {
    Skip();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Eat(c)) Fail(std::string("expected '") + c + "'");
  }
  double Numeric(const Value& v) const {
    if (v.Type != Value::Number) Fail("a number was expected");
    return v.Num;
  }
  Rgba Colour(const Value& v) const {
    if (v.Type == Value::NoColor) return {};
    if (v.Type != Value::Color) Fail("a colour was expected");
    return v.Col;
  }
  Value Num(double d) {
    Value v;
    v.Num = d;
    return v;
  }
  Value Col(const Rgba& c) {
    Value v;
    v.Type = Value::Color;
    v.Col = c;
    return v;
  }
  // Loops rather than recurses on the right, which makes operators group from the left: "10 - 4 -
  // 3" is 3. A single operand is returned untouched, which is how a colour passes through; it is
  // refused as a number only once an operator follows.
  Value Sum() {
    Value v = Product();
    for (;;) {
      if (Eat('+'))
        v = Num(Numeric(v) + Numeric(Product()));
      else if (Eat('-'))
        v = Num(Numeric(v) - Numeric(Product()));
      else
        return v;
    }
  }
  Value Product() {
    Value v = Unary();
    for (;;) {
      if (Eat('*'))
        v = Num(Numeric(v) * Numeric(Unary()));
      else if (Eat('/')) {
        const double d = Numeric(Unary());
        if (d == 0) Fail("division by zero");
        v = Num(Numeric(v) / d);
      } else
        return v;
    }
  }
  Value Unary() {
    if (Eat('-')) return Num(-Numeric(Unary()));
    return Primary();
  }
  // The dot belongs to a word so that "$accent.Hot" can name a role with a state in it directly.
  // Blanks are not skipped, so the name must follow the '$' at once.
  std::string Word() {
    const size_t start = FPos;
    while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                                   FText[FPos] == '.'))
      ++FPos;
    return FText.substr(start, FPos - start);
  }
  Value Primary();

  // Referenced, not copied: the text must outlive the expression. Palette::Evaluate creates and
  // runs the expression within one statement.
  const std::string& FText;
  Palette& FPalette;
  int FState;  // -1 outside painting
  size_t FPos = 0;
};

class Palette {
 public:
  explicit Palette(const json& ARoles) : FRoles(ARoles) {}

  // The role's value; in a state, "role.State" wins over "role".
  Value Role(const std::string& AName, int AState) {
    // With state Hot and role accent, "accent.Hot" is tried first and plain "accent" is the
    // fallback. A negative state goes straight to the plain name.
    if (AState >= 0) {
      const std::string stated = AName + "." + StateNames[AState];
      if (FRoles.contains(stated)) return Exact(stated);
    }
    return Exact(AName);
  }

  Value Evaluate(const json& AValue, int AState) {
    if (AValue.is_number()) {
      Value v;
      v.Num = AValue.get<double>();
      return v;
    }
    if (!AValue.is_string()) throw Error("expected a number or an expression, not " + AValue.dump());
    return Expression(AValue.get_ref<const std::string&>(), *this, AState).Evaluate();
  }

 private:
  // Evaluates a role once and caches it. The role's own expression runs with state -1, so its
  // value does not depend on who asks and one cache entry is right for all states. As a result, a
  // role "edge" defined as "$accent" uses plain accent even in Hot, unless "edge.Hot" is defined.
  Value Exact(const std::string& AName) {
    if (auto it = FCache.find(AName); it != FCache.end()) return it->second;
    auto it = FRoles.find(AName);
    if (it == FRoles.end()) throw Error("unknown palette role \"$" + AName + "\"");
    // FBusy holds the roles being evaluated at this moment. If "edge" refers to $accent and
    // "accent" to $edge, the second request for edge finds it there and throws instead of
    // recursing without end.
    if (!FBusy.insert(AName).second) throw Error("palette role \"$" + AName + "\" refers to itself");
    Value v;
    try {
      v = Evaluate(*it, -1);
    } catch (const Error& e) {
      // The name must leave FBusy on failure too, or a later request would be reported as a cycle.
      FBusy.erase(AName);
      throw Error("palette role \"" + AName + "\" " + e.what());
    }
    FBusy.erase(AName);
    return FCache[AName] = v;
  }

  const json& FRoles;
  std::map<std::string, Value> FCache;
  std::set<std::string> FBusy;
};

Value Expression::Primary() {
  Skip();
  if (FPos >= FText.size()) Fail("unexpected end");
  const char c = FText[FPos];
  if (c == '(') {
    ++FPos;
    Value v = Sum();
    Expect(')');
    return v;
  }
  if (c == '$') {
    ++FPos;
    const std::string name = Word();
    if (name.empty()) Fail("a palette role name must follow '$'");
    return FPalette.Role(name, FState);
  }
  if (c == '#') {
    ++FPos;
    const size_t start = FPos;
    while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
    const std::string hex = FText.substr(start, FPos - start);
    if (hex.size() != 6 && hex.size() != 8) Fail("a colour is #RRGGBB or #RRGGBBAA");
    const unsigned long u = std::stoul(hex, nullptr, 16);
    // With eight digits the low byte is alpha and is shifted out of the rgb part: #FF800040 gives
    // rgb FF8000, that is 1, 0.502 and 0, with alpha 64 / 255 = 0.251.
    const unsigned long rgb = hex.size() == 8 ? u >> 8 : u;
    return Col({((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                hex.size() == 8 ? (u & 0xFF) / 255.0 : 1.0});
  }
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
    size_t used = 0;
    const double d = std::stod(FText.substr(FPos), &used);
    // stod stops at the first character that does not belong to the number and reports the length:
    // "1.5 * 2" moves FPos by 3.
    FPos += used;
    return Num(d);
  }
  const std::string word = Word();
  if (word.empty()) Fail(std::string("unexpected '") + c + "'");
  if (word == "none" || word == "clNone") {
    Value v;
    v.Type = Value::NoColor;
    return v;
  }
  if (word == "clDefault") {
    Value v;
    v.Type = Value::DefaultColor;
    return v;
  }
  Expect('(');
  std::vector<Value> args;
  if (!Eat(')')) {
    do args.push_back(Sum());
    while (Eat(','));
    Expect(')');
  }
  auto arity = [&](size_t n) {
    if (args.size() != n) Fail(word + " takes " + std::to_string(n) + " arguments");
  };
  // Moves each channel, alpha included, the fraction t of the way from a to b: 0 gives a, 1 gives
  // b, and 0.25 between black and white gives 0.25.
  auto blend = [](const Rgba& a, const Rgba& b, double t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  if (word == "mix") {
    arity(3);
    return Col(blend(Colour(args[0]), Colour(args[1]), Numeric(args[2])));
  }
  if (word == "shade") {
    arity(2);
    const Rgba base = Colour(args[0]);
    const double t = Numeric(args[1]);
    // The target takes the alpha of the base, so blending changes lightness and leaves
    // transparency as it was. shade(#808080, -0.5) halves 0.502 to 0.251.
    const Rgba target = t >= 0 ? Rgba{1, 1, 1, base.a} : Rgba{0, 0, 0, base.a};
    return Col(blend(base, target, std::fabs(t)));
  }
  if (word == "fade") {
    arity(2);
    Rgba c2 = Colour(args[0]);
    // Replaces the alpha instead of scaling it: fade(#FF000080, 0.5) has alpha 0.5, not 0.25.
    c2.a = Numeric(args[1]);
    return Col(c2);
  }
  if (word == "legible") {
    // whichever of the two colours reads better on the background
    arity(3);
    const Rgba back = Colour(args[0]), a = Colour(args[1]), b = Colour(args[2]);
    return Col(Contrast(a, back) >= Contrast(b, back) ? a : b);
  }
  if (word == "max" || word == "min") {
    arity(2);
    const double a = Numeric(args[0]), b = Numeric(args[1]);
    return Num(word == "max" ? std::max(a, b) : std::min(a, b));
  }
  Fail("unknown function \"" + word + "\"");
}

// ---- compiling ----

class Compiler {
 public:
  // The order of initialization counts: Section reads FDesc, so FDesc must be complete before
  // FPalette and FTemplates are set. Members are initialized in the order of their declaration,
  // not of this list.
  explicit Compiler(const json& ADescription)
      : FDesc(WithoutNullSections(ADescription)), FPalette(Section("palette")), FTemplates(Section("templates")) {}

  Skin Compile();
  IconPair Icons();

 private:
  const json& Section(const char* AName) {
    static const json empty = json::object();
    auto it = FDesc.find(AName);
    if (it == FDesc.end()) return empty;
    if (!it->is_object()) Fail(AName, "must be an object");
    return *it;
  }

  Value Eval(const std::string& AWhere, const json& AValue, int AState = -1) {
    try {
      return FPalette.Evaluate(AValue, AState);
    } catch (const Error& e) {
      Fail(AWhere, e.what());
    }
  }
  double Number(const std::string& AWhere, const json& AValue, int AState = -1) {
    const Value v = Eval(AWhere, AValue, AState);
    if (v.Type != Value::Number) Fail(AWhere, "a number was expected");
    return v.Num;
  }
  // lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3. No state is passed,
  // so a stored number does not vary by state.
  int32_t Int(const std::string& AWhere, const json& AValue) {
    return static_cast<int32_t>(std::lround(Number(AWhere, AValue)));
  }
  Rgba PaintColor(const std::string& AWhere, const json& AValue, int AState) {
    const Value v = Eval(AWhere, AValue, AState);
    if (v.Type == Value::Color) return v.Col;
    if (v.Type == Value::NoColor) return {};
    Fail(AWhere, "a colour was expected");
  }
  // For colours written into the skin: none and clDefault map to their constants, and a colour
  // must have full alpha. Roles are read without a state here, so "accent.Hot" is used only when
  // named outright.
  TColor StoredColor(const std::string& AWhere, const json& AValue) {
    const Value v = Eval(AWhere, AValue);
    switch (v.Type) {
      case Value::NoColor: return clNone;
      case Value::DefaultColor: return clDefault;
      case Value::Color:
        if (v.Col.a < 1) Fail(AWhere, "a stored colour must be opaque");
        return ToColor(v.Col);
      case Value::Number: break;
    }
    Fail(AWhere, "a colour was expected");
  }
  std::vector<int32_t> Ints(const std::string& AWhere, const json& AValue, size_t ACount) {
    if (!AValue.is_array() || AValue.size() != ACount)
      Fail(AWhere, "expected an array of " + std::to_string(ACount) + " numbers");
    std::vector<int32_t> out;
    for (size_t i = 0; i < ACount; ++i) out.push_back(Int(AWhere, AValue[i]));
    return out;
  }
  Rect RectOf(const std::string& AWhere, const json& AValue) {
    const auto v = Ints(AWhere, AValue, 4);
    return {v[0], v[1], v[2], v[3]};
  }
  Size SizeOf(const std::string& AWhere, const json& AValue) {
    const auto v = Ints(AWhere, AValue, 2);
    return {v[0], v[1]};
  }
  static const std::string& Text(const std::string& AWhere, const json& AValue) {
    if (!AValue.is_string()) Fail(AWhere, "a string was expected");
    return AValue.get_ref<const std::string&>();
  }

  json Expand(const std::string& AWhere, json ASpec);
  Element CompileElement(const std::string& AGroup, const std::string& AName, const json& ASpec);
  Image CompileImage(const std::string& AWhere, const json& ALayer);
  PaintOp CompileOp(const std::string& AWhere, const json& AOp, int AState, int AImage);
  Property CompileProperty(const std::string& AWhere, const std::string& AGroup, const std::string& AElement,
                           const std::string& AName, const json& AValue);
  std::vector<Property> CompileProperties(const std::string& AWhere, const std::string& AGroup,
                                          const std::string& AElement, const json& AList);

  // Nulls left by the file merge mean "absent", except in element specs,
  // where they remove a template's field.
  static json WithoutNullSections(const json& ADescription) {
    json out = ADescription;
    // The groups are not in this list, because Expand needs their nulls to remove template fields;
    // in the listed sections a null member means the entry is not there.
    for (const char* section : {"palette", "colors", "templates", "icon"})
      if (out.contains(section)) out[section] = WithoutNulls(out[section]);
    return out;
  }

  // Const and declared first: FPalette and FTemplates hold references into it, which stay valid
  // only while it is neither changed nor moved.
  const json FDesc;
  Palette FPalette;
  const json& FTemplates;
};

// A field that varies by state ({"Normal": .., "Hot": .., "*": ..}) or by
// image index ({"images": [..]}) resolves to the value for this frame.
const json& Pick(const std::string& AWhere, const json& AValue, int AState, int AImage) {
  if (!AValue.is_object()) return AValue;
  if (auto it = AValue.find("images"); it != AValue.end()) {
    if (!it->is_array() || it->empty()) Fail(AWhere, "\"images\" must list a value per image");
    // A short list repeats: with two values, image 4 takes value 4 % 2 = 0. The chosen value goes
    // through Pick again, so it may vary by state, just as a state's value may vary by image.
    return Pick(AWhere, (*it)[AImage % it->size()], AState, AImage);
  }
  if (auto it = AValue.find(StateNames[AState]); it != AValue.end()) return Pick(AWhere, *it, AState, AImage);
  // Tried after the exact state name, so "*" covers only the states not listed.
  if (auto it = AValue.find("*"); it != AValue.end()) return Pick(AWhere, *it, AState, AImage);
  Fail(AWhere, std::string("no value for the state ") + StateNames[AState] + " (add it or \"*\")");
}

// Template variables: a string "@name" becomes the variable's value (which
// may vary by state or image); "@name" inside a longer expression is
// replaced by the variable's text in parentheses.
json Substitute(const std::string& AWhere, const json& AValue, const json& AVars, int ADepth = 0) {
  if (ADepth > 16) Fail(AWhere, "template variables refer to each other in a cycle");
  if (AValue.is_array() || AValue.is_object()) {
    json out = AValue;
    for (auto& [key, child] : out.items()) child = Substitute(AWhere, child, AVars, ADepth);
    return out;
  }
  if (!AValue.is_string()) return AValue;
  const std::string& s = AValue.get_ref<const std::string&>();
  if (s.find('@') == std::string::npos) return AValue;
  auto nameEnd = [&](size_t from) {
    while (from < s.size() && (std::isalnum(static_cast<unsigned char>(s[from])) || s[from] == '_')) ++from;
    return from;
  };
  auto lookup = [&](const std::string& name) -> const json& {
    auto it = AVars.find(name);
    if (!AVars.is_object() || it == AVars.end()) Fail(AWhere, "unknown template variable \"@" + name + "\"");
    return *it;
  };
  // A string that is nothing but "@name" takes the variable's value as it is, keeping numbers,
  // arrays and objects; the text form below could not hold those.
  if (s[0] == '@' && nameEnd(1) == s.size()) return Substitute(AWhere, lookup(s.substr(1)), AVars, ADepth + 1);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '@') {
      out += s[i++];
      continue;
    }
    const size_t end = nameEnd(i + 1);
    const json v = Substitute(AWhere, lookup(s.substr(i + 1, end - i - 1)), AVars, ADepth + 1);
    // The parentheses keep the value together: with w = "1 + 2", "@w * 2" becomes "(1 + 2) * 2" =
    // 6, not 1 + 2 * 2 = 5.
    if (v.is_string())
      out += "(" + v.get<std::string>() + ")";
    else if (v.is_number())
      out += "(" + v.dump() + ")";
    else
      Fail(AWhere, "variable \"" + s.substr(i, end - i) + "\" varies by state and cannot be part of \"" + s + "\"");
    i = end;
  }
  return out;
}

json Compiler::Expand(const std::string& AWhere, json ASpec) {
  if (!ASpec.is_object()) Fail(AWhere, "an element must be a JSON object");
  // Each round replaces "use" by the named template's content. The template's own "use" survives
  // the merge and is followed in the next round, and the round count stops a cycle.
  for (int depth = 0; ASpec.contains("use"); ++depth) {
    if (depth > 16) Fail(AWhere, "templates use each other in a cycle");
    const std::string& name = Text(AWhere + " use", ASpec["use"]);
    auto it = FTemplates.find(name);
    if (it == FTemplates.end()) Fail(AWhere, "unknown template \"" + name + "\"");
    // Copied because the merge changes it. name refers into ASpec, so "use" is erased only after
    // the lookup and its error message are done with it.
    json base = *it;
    ASpec.erase("use");
    // The spec is the patch, so it wins over the template, and a null in it deletes the template's
    // field. Nested objects merge by key, so an element can override a single entry of "vars".
    base.merge_patch(ASpec);
    ASpec = std::move(base);
  }
  return WithoutNulls(ASpec);
}

// Builds one paint step for one frame. Each field is resolved with Pick for this state and image,
// then evaluated in the state so that $role can find its state variant. A key that does not fit
// the step's kind ends in Fail, which catches misspelled fields.
PaintOp Compiler::CompileOp(const std::string& AWhere, const json& AOp, int AState, int AImage) {
  if (!AOp.is_object() || !AOp.contains("op")) Fail(AWhere, "a paint step is an object with \"op\"");
  PaintOp op;
  const std::string& kind = Text(AWhere, AOp["op"]);
  if (kind == "box")
    op.Type = PaintOp::Box;
  else if (kind == "symbol")
    op.Type = PaintOp::Symbol;
  else if (kind == "line")
    op.Type = PaintOp::Line;
  else
    Fail(AWhere, "unknown paint step \"" + kind + "\"");
  // plain colour and number fields, by step kind
  static const struct {
    PaintOp::Kind Type;
    const char* Key;
    Rgba PaintOp::*Field;
  } colors[] = {{PaintOp::Box, "fill", &PaintOp::Fill},
                {PaintOp::Box, "fill2", &PaintOp::Fill2},
                {PaintOp::Box, "stroke", &PaintOp::Stroke},
                {PaintOp::Symbol, "color", &PaintOp::Color}};
  static const struct {
    PaintOp::Kind Type;
    const char* Key;
    double PaintOp::*Field;
  } numbers[] = {{PaintOp::Box, "width", &PaintOp::Width},      {PaintOp::Box, "radius", &PaintOp::Radius},
                 {PaintOp::Symbol, "size", &PaintOp::SymbolSize}, {PaintOp::Symbol, "weight", &PaintOp::Weight},
                 {PaintOp::Symbol, "dx", &PaintOp::Dx},           {PaintOp::Symbol, "dy", &PaintOp::Dy},
                 {PaintOp::Line, "at", &PaintOp::At}};
  for (auto& [key, raw] : AOp.items()) {
    if (key == "op") continue;
    const std::string where = AWhere + " " + key;
    const json& v = Pick(where, raw, AState, AImage);
    bool done = false;
    // The tables pair a key with a step kind and a member pointer, so "radius" is taken for a box
    // and refused for a line. A new plain field needs only a row there.
    for (const auto& c : colors)
      if (c.Type == op.Type && key == c.Key) {
        op.*c.Field = PaintColor(where, v, AState);
        done = true;
      }
    for (const auto& n : numbers)
      if (n.Type == op.Type && key == n.Key) {
        op.*n.Field = Number(where, v, AState);
        done = true;
      }
    if (done) continue;
    if (op.Type == PaintOp::Box && key == "sides")
      op.Sides = Text(where, v);
    else if (op.Type == PaintOp::Box && key == "horizontal")
      op.Horizontal = v.is_boolean() && v.get<bool>();
    else if (op.Type == PaintOp::Line && key == "vertical")
      op.Vertical = v.is_boolean() && v.get<bool>();
    else if (op.Type != PaintOp::Symbol && key == "inset") {
      if (v.is_array()) {
        if (v.size() != 4) Fail(where, "expected a number or [left, top, right, bottom]");
        for (int i = 0; i < 4; ++i) op.Inset[i] = Number(where, v[i], AState);
      } else {
        const double d = Number(where, v, AState);
        for (double& x : op.Inset) x = d;
      }
    } else if (op.Type == PaintOp::Symbol && key == "symbol") {
      op.Name = Text(where, v);
      if (!IsKnownSymbol(op.Name)) Fail(where, "unknown symbol \"" + op.Name + "\"");
    } else if (op.Type == PaintOp::Line && key == "colors") {
      if (!v.is_array() || v.empty()) Fail(where, "expected a list of colours");
      // The list as a whole was already picked; each entry is picked again, so a single colour in
      // it may vary.
      for (const json& c : v) op.Colors.push_back(PaintColor(where, Pick(where, c, AState, AImage), AState));
    } else {
      Fail(where, "not a field of a " + kind + " step");
    }
  }
  if (op.Type == PaintOp::Symbol && op.Name.empty()) Fail(AWhere, "a symbol step needs \"symbol\"");
  return op;
}

// Reads the stored attributes first and paints last, as the frames depend on states, image count
// and layout. Null gives an image without a texture, and so does a layer without "paint", which
// still keeps its margins, stretch and gradient.
Image Compiler::CompileImage(const std::string& AWhere, const json& ALayer) {
  Image image;
  if (ALayer.is_null()) return image;
  if (!ALayer.is_object()) Fail(AWhere, "an image must be a JSON object");
  static const std::set<std::string> known = {"size",    "states",   "images", "layout", "margins",
                                              "stretch", "gradient", "paint"};
  for (auto& [key, value] : ALayer.items())
    if (!known.count(key)) Fail(AWhere + " " + key, "not a field of an image");
  std::vector<int> states;
  if (auto it = ALayer.find("states"); it != ALayer.end()) {
    if (!it->is_array() || it->empty()) Fail(AWhere + " states", "expected a list of state names");
    image.States = 0;
    for (const json& s : *it) {
      const int st = StateByName(Text(AWhere + " states", s));
      if (st < 0) Fail(AWhere + " states", "unknown state \"" + s.get<std::string>() + "\"");
      image.States |= static_cast<uint16_t>(1u << st);
    }
  }
  // Collected in ascending state order, whatever the order in the description. StateSlot in
  // checks.cpp finds a frame by counting the lower states, so the order of painting must match.
  for (int st = 0; st < StateCount; ++st)
    if (image.HasState(st)) states.push_back(st);
  if (auto it = ALayer.find("images"); it != ALayer.end()) {
    image.ImageCount = Int(AWhere + " images", *it);
    if (image.ImageCount < 1) Fail(AWhere + " images", "the image count must be at least 1");
  }
  if (auto it = ALayer.find("layout"); it != ALayer.end()) {
    const std::string& l = Text(AWhere + " layout", *it);
    if (l == "horizontal")
      image.Layout = ilHorizontal;
    else if (l == "vertical")
      image.Layout = ilVertical;
    else
      Fail(AWhere + " layout", "expected \"horizontal\" or \"vertical\"");
  }
  if (auto it = ALayer.find("margins"); it != ALayer.end()) image.Margins = RectOf(AWhere + " margins", *it);
  if (auto it = ALayer.find("stretch"); it != ALayer.end()) {
    const std::string& s = Text(AWhere + " stretch", *it);
    if (s == "stretch")
      image.Stretch = smStretch;
    else if (s == "tile")
      image.Stretch = smTile;
    else if (s == "noresize")
      image.Stretch = smNoResize;
    else
      Fail(AWhere + " stretch", "expected \"stretch\", \"tile\" or \"noresize\"");
  }
  if (auto it = ALayer.find("gradient"); it != ALayer.end()) {
    const std::string where = AWhere + " gradient";
    if (!it->is_array() || it->size() != 3) Fail(where, "expected [begin colour, end colour, mode]");
    image.GradientBeginColor = StoredColor(where, (*it)[0]);
    image.GradientEndColor = StoredColor(where, (*it)[1]);
    static const char* modes[] = {"horizontal", "vertical", "forwardDiagonal", "backwardDiagonal"};
    const std::string& m = Text(where, (*it)[2]);
    int mode = -1;
    for (int i = 0; i < 4; ++i)
      if (m == modes[i]) mode = i;
    if (mode < 0) Fail(where, "unknown gradient mode \"" + m + "\"");
    image.Gradient = static_cast<uint8_t>(mode);
  }
  auto paint = ALayer.find("paint");
  if (paint == ALayer.end() || paint->is_null()) return image;
  if (!paint->is_array()) Fail(AWhere + " paint", "expected a list of paint steps");
  if (!ALayer.contains("size")) Fail(AWhere, "an image with paint steps needs \"size\"");
  const Size frame = SizeOf(AWhere + " size", ALayer["size"]);
  if (frame.cx <= 0 || frame.cy <= 0) Fail(AWhere + " size", "the frame size must be positive");
  std::vector<FramePaint> frames;
  // States run fastest: with 2 images and 3 states, the second state of image 1 is frame 1 * 3 + 1
  // = 4. Image 0 therefore fills the first frames, where the checks look for it.
  for (int img = 0; img < image.ImageCount; ++img)
    for (int st : states) {
      FramePaint f;
      for (size_t i = 0; i < paint->size(); ++i)
        f.Ops.push_back(CompileOp(AWhere + " paint[" + std::to_string(i) + "]", (*paint)[i], st, img));
      frames.push_back(std::move(f));
    }
  try {
    image.Png = PaintTexture(frame.cx, frame.cy, image.Layout, frames);
  } catch (const Error& e) {
    Fail(AWhere, e.what());
  }
  return image;
}

// The index entry, not the JSON type, decides how the value is read and which member of Property
// receives it; booleans share Value with integers and colours.
Property Compiler::CompileProperty(const std::string& AWhere, const std::string& AGroup, const std::string& AElement,
                                   const std::string& AName, const json& AValue) {
  const auto* entry = dxSkinIndexTable::FindProperty(AGroup, AElement, AName);
  if (!entry) Fail(AWhere, "\"" + AName + "\" is not a property the skin index looks up here");
  Property p;
  p.Kind = entry->Kind;
  p.Name = AName;
  switch (p.Kind) {
    case dxSkinIndexTable::spkInteger: p.Value = Int(AWhere, AValue); break;
    case dxSkinIndexTable::spkColor: p.Value = StoredColor(AWhere, AValue); break;
    case dxSkinIndexTable::spkBoolean:
      if (!AValue.is_boolean()) Fail(AWhere, "true or false was expected");
      p.Value = AValue.get<bool>();
      break;
    case dxSkinIndexTable::spkRect: p.RectValue = RectOf(AWhere, AValue); break;
    case dxSkinIndexTable::spkSize: p.SizeValue = SizeOf(AWhere, AValue); break;
    case dxSkinIndexTable::spkString:
    case dxSkinIndexTable::spkWideString: p.Text = Text(AWhere, AValue); break;
    case dxSkinIndexTable::spkAlternateImageAttributes:
      Fail(AWhere, "alternate image attributes are not supported in descriptions");
  }
  return p;
}

// AElement is empty for the properties of a group. Absent properties arrive as null and give an
// empty list, and a single null property is left out.
std::vector<Property> Compiler::CompileProperties(const std::string& AWhere, const std::string& AGroup,
                                                  const std::string& AElement, const json& AList) {
  std::vector<Property> out;
  if (AList.is_null()) return out;
  if (!AList.is_object()) Fail(AWhere, "properties must be an object of name: value");
  for (auto& [name, value] : AList.items())
    if (!value.is_null()) out.push_back(CompileProperty(AWhere + " " + name, AGroup, AElement, name, value));
  return out;
}

// Templates are expanded before variables are filled in, so a template can use variables that the
// element sets, and the element can override the template's defaults for them.
Element Compiler::CompileElement(const std::string& AGroup, const std::string& AName, const json& ASpec) {
  const std::string where = AGroup + "." + AName;
  json desc = Expand(where, ASpec);
  if (auto vars = desc.find("vars"); vars != desc.end()) {
    // Copied out before the erase. With "vars" gone, it is neither substituted itself nor refused
    // as an unknown field below; a variable that refers to others is resolved when it is used.
    const json v = *vars;
    desc.erase(vars);
    desc = Substitute(where, desc, v);
  } else {
    desc = Substitute(where, desc, json::object());
  }
  static const std::set<std::string> known = {"color",  "alpha",  "textColor", "contentOffset", "minSize",
                                              "border", "borders", "image",    "glyph",         "properties"};
  for (auto& [key, value] : desc.items())
    if (!known.count(key)) Fail(where + " " + key, "not a field of an element");
  Element e;
  e.Name = AName;
  if (auto it = desc.find("color"); it != desc.end()) e.Color = StoredColor(where + " color", *it);
  if (auto it = desc.find("alpha"); it != desc.end()) {
    const int a = Int(where + " alpha", *it);
    // Tested before the cast to eight bits, which would turn 256 into 0.
    if (a < 0 || a > 255) Fail(where + " alpha", "must be 0 .. 255");
    e.Alpha = static_cast<uint8_t>(a);
  }
  if (auto it = desc.find("textColor"); it != desc.end()) e.TextColor = StoredColor(where + " textColor", *it);
  if (auto it = desc.find("contentOffset"); it != desc.end())
    e.ContentOffset = RectOf(where + " contentOffset", *it);
  if (auto it = desc.find("minSize"); it != desc.end()) e.MinSize = SizeOf(where + " minSize", *it);
  // "border" colours all four sides and comes first, so "borders" can then change single sides.
  if (auto it = desc.find("border"); it != desc.end() && !it->is_null()) {
    const TColor c = StoredColor(where + " border", *it);
    for (Border& b : e.Sides) b.Color = c;
  }
  if (auto it = desc.find("borders"); it != desc.end() && !it->is_null()) {
    static const char* sides[] = {"left", "top", "right", "bottom"};
    if (!it->is_object()) Fail(where + " borders", "expected {\"left\": [colour, width], ...}");
    for (auto& [side, value] : it->items()) {
      const std::string w = where + " borders " + side;
      int index = -1;
      for (int i = 0; i < 4; ++i)
        if (side == sides[i]) index = i;
      if (index < 0) Fail(w, "not a side (left, top, right, bottom)");
      if (!value.is_array() || value.size() != 2) Fail(w, "expected [colour, width]");
      e.Sides[index].Color = StoredColor(w, value[0]);
      e.Sides[index].Thin = Int(w, value[1]);
    }
  }
  e.Picture = CompileImage(where + " image", desc.value("image", json()));
  e.Glyph = CompileImage(where + " glyph", desc.value("glyph", json()));
  e.Properties = CompileProperties(where + " properties", AGroup, AName, desc.value("properties", json()));
  return e;
}

Skin Compiler::Compile() {
  Skin skin;
  if (!FDesc.contains("name")) Fail("description", "\"name\" is missing");
  skin.Info.Name = Text("name", FDesc["name"]);
  skin.Info.DisplayName = FDesc.contains("displayName") ? Text("displayName", FDesc["displayName"]) : skin.Info.Name;
  if (FDesc.contains("groupName")) skin.Info.GroupName = Text("groupName", FDesc["groupName"]);
  if (FDesc.contains("notes")) skin.Info.Notes = Text("notes", FDesc["notes"]);
  // The icons are painted as part of each skin, so a description without a complete "icon" section
  // fails to compile.
  const IconPair icons = Icons();
  skin.Info.Icon16 = icons.Small;
  skin.Info.Icon48 = icons.Large;

  for (auto& [name, value] : Section("colors").items()) {
    const std::string where = "colors " + name;
    if (!dxSkinIndexTable::IsSkinColor(name)) Fail(where, "not a skin colour the skin index looks up");
    Property p;
    p.Kind = dxSkinIndexTable::spkColor;
    p.Name = name;
    p.Value = StoredColor(where, value);
    skin.Colors.push_back(p);
  }
  for (auto& [groupName, groupSpec] : Section("groups").items()) {
    if (!groupSpec.is_object()) Fail(groupName, "a group must be an object");
    Group g;
    g.Name = groupName;
    g.Properties = CompileProperties(groupName + " properties", groupName, "", groupSpec.value("properties", json()));
    const json elements = groupSpec.value("elements", json::object());
    if (!elements.is_object()) Fail(groupName + " elements", "must be an object of name: element");
    // A null here takes out an element that a base description defined.
    for (auto& [elementName, elementSpec] : elements.items())
      if (!elementSpec.is_null()) g.Elements.push_back(CompileElement(groupName, elementName, elementSpec));
    skin.Groups.push_back(std::move(g));
  }
  SortByName(skin);
  return skin;
}

IconPair Compiler::Icons() {
  const json& desc = Section("icon");
  // The six colours are all required and may be transparent; state -1 selects the plain palette
  // roles.
  auto role = [&](const char* key) {
    if (!desc.contains(key)) Fail(std::string("icon ") + key, "is missing");
    return PaintColor(std::string("icon ") + key, desc[key], -1);
  };
  const IconColors colors{role("window"), role("caption"), role("face"), role("accent"), role("border"), role("text")};
  return {PaintIcon(16, colors), PaintIcon(48, colors)};
}

}  // namespace

Skin CompileSkin(const json& ADescription) { return Compiler(ADescription).Compile(); }

IconPair CompileIcons(const json& ADescription) { return Compiler(ADescription).Icons(); }

}  // namespace skinc
