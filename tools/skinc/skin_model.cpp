/*
 * Converts a skin between its in-memory model and a little-endian binary stream, and offers
 * lookup, sorting and comparison of the model. WriteSkin and ReadSkin walk the same tree in the
 * same order through Writer and Reader; the stream has no field tags, so a change to one side must
 * be mirrored in the other. Strings, PNGs and lists carry a 32-bit count in front. Bad input ends
 * in an Error, which on reading also names the stream offset. Comparison goes by position, so
 * SortByName matters when two skins list the same things in different orders.
 */
#include "skin_model.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

namespace skinc {

// The position in this table is the state index, and the same number is the bit in an image's
// States mask, so entries can't be reordered without changing what existing masks mean.
const char* const StateNames[StateCount] = {
    "Normal", "Hot",     "Pressed",  "Disabled",       "Active",       "Focused",
    "DroppedDown", "Checked", "HotCheck", "ActiveDisabled", "CheckPressed",
};

// Matches the exact spelling, including case, and returns -1 for an unknown name, which must be
// checked before the result is used as an index or shift.
int StateByName(const std::string& AName) {
  for (int i = 0; i < StateCount; ++i)
    if (AName == StateNames[i]) return i;
  return -1;
}

// The number of frames each image takes up in the texture: a mask of 0b1011 gives 3.
int Image::StateCountInMask() const { return std::popcount(static_cast<unsigned>(States)); }

// Returns the first match or null. The pointer leads into AList, so it is lost once the list
// grows, is sorted or goes away.
const Property* FindProperty(const std::vector<Property>& AList, const std::string& AName) {
  for (const Property& p : AList)
    if (p.Name == AName) return &p;
  return nullptr;
}

const Group* Skin::FindGroup(const std::string& AName) const {
  for (const Group& g : Groups)
    if (g.Name == AName) return &g;
  return nullptr;
}

// An unknown group and an unknown element both give null, so callers can't tell which one was
// missing.
const Element* Skin::FindElement(const std::string& AGroup, const std::string& AName) const {
  const Group* g = FindGroup(AGroup);
  if (!g) return nullptr;
  for (const Element& e : g->Elements)
    if (e.Name == AName) return &e;
  return nullptr;
}

const Property* Skin::FindColor(const std::string& AName) const { return FindProperty(Colors, AName); }

namespace {

// Case-insensitive first, so that the order resembles a locale-aware one.
bool NameLess(const std::string& a, const std::string& b) {
  // Folds ASCII letters only and leaves other bytes alone, so the order doesn't depend on the
  // machine's locale.
  auto lower = [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y;
  }
  // When one name is the beginning of the other, the shorter comes first: \"Button\" before
  // \"ButtonHot\".
  if (a.size() != b.size()) return a.size() < b.size();
  // Names that differ only in case are settled by their bytes, so \"Ab\" precedes \"ab\". Only
  // identical names compare as equal.
  return a < b;
}

template <class T>
void SortList(std::vector<T>& AList) {
  // Being stable, the sort keeps entries with the same name in their present order, and so also
  // the one that a lookup finds first.
  std::stable_sort(AList.begin(), AList.end(), [](const T& x, const T& y) { return NameLess(x.Name, y.Name); });
}

// ---- writing ----

class Writer {
 public:
  // The stream built so far. Wider values are split into single bytes, low byte first, so the
  // output is the same on any host byte order.
  std::string Data;

  void Bytes(const void* p, size_t n) { Data.append(static_cast<const char*>(p), n); }
  void U8(uint8_t v) { Data.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void I32(int32_t v) {
    // Shifting the unsigned copy gives the two's complement bytes directly: -1 becomes four bytes
    // of 0xFF.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) U8((u >> (8 * i)) & 0xFF);
  }
  void F64(double v) {
    const uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) U8((u >> (8 * i)) & 0xFF);
  }
  // Writes the byte count and then the bytes, with no terminator. The check runs over the whole
  // text before anything is appended.
  void AStr(const std::string& s) {
    for (unsigned char c : s)
      if (c >= 0x80) throw Error("text \"" + s + "\" is not plain ASCII; 8-bit skin strings must be");
    I32(static_cast<int32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void WStr(const std::string& utf8);
  void Png(const std::string& png) {
    I32(static_cast<int32_t>(png.size()));
    Bytes(png.data(), png.size());
  }
  void RectV(const Rect& r) {
    I32(r.Left);
    I32(r.Top);
    I32(r.Right);
    I32(r.Bottom);
  }
  void SizeV(const Size& s) {
    I32(s.cx);
    I32(s.cy);
  }
  void BorderV(const Border& b) {
    I32(b.Color);
    I32(b.Thin);
  }
  // No count is written, because the number of sides is fixed by the type; BordersV in Reader
  // relies on this.
  void BordersV(const Borders& b) {
    for (const Border& x : b) BorderV(x);
  }
  void Properties(const std::vector<Property>& AList);
  void ImageV(const Image& AImage);
  void ElementV(const Element& AElement);
};

// Decodes one sequence per round: the lead byte tells how many continuation bytes follow, and each
// of those adds 6 bits. C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. Malformed lead or
// continuation bytes and cut-off sequences throw.
std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      throw Error("invalid UTF-8 in \"" + s + "\"");
    }
    // i + extra is the index of the sequence's last byte, so it has to lie inside the string
    // before the loop reads that far.
    if (i + extra >= s.size()) throw Error("truncated UTF-8 in \"" + s + "\"");
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) throw Error("invalid UTF-8 in \"" + s + "\"");
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += 1 + extra;
    // Code points above 0xFFFF need a surrogate pair. For 0x1F600 the remainder is 0xF600, whose
    // upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Joins a high surrogate with a following low one into a single code point. A surrogate without
// its partner goes through the three-byte branch, and Utf8ToUtf16 turns that back into the same
// unit, so such text survives a round trip.
std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void Writer::WStr(const std::string& utf8) {
  const std::u16string w = Utf8ToUtf16(utf8);
  // The count is in UTF-16 units, neither bytes nor characters: a character outside the basic
  // plane counts as 2.
  I32(static_cast<int32_t>(w.size()));
  for (char16_t c : w) U16(c);
}

// Each entry is its class name, its own name, then a value whose form depends on Kind. Only the
// field belonging to that kind is stored; whatever the other fields hold is dropped.
void Writer::Properties(const std::vector<Property>& AList) {
  I32(static_cast<int32_t>(AList.size()));
  for (const Property& p : AList) {
    // Kind is stored as text and not as a number. Reader finds the kind again by searching the
    // same table.
    AStr(dxSkinIndexTable::PropertyClassNames[p.Kind]);
    AStr(p.Name);
    switch (p.Kind) {
      case dxSkinIndexTable::spkInteger:
      case dxSkinIndexTable::spkColor:
        I32(p.Value);
        break;
      case dxSkinIndexTable::spkBoolean:
        U8(p.Value ? 1 : 0);
        break;
      case dxSkinIndexTable::spkRect:
        RectV(p.RectValue);
        break;
      case dxSkinIndexTable::spkSize:
        SizeV(p.SizeValue);
        break;
      case dxSkinIndexTable::spkString:
        AStr(p.Text);
        break;
      case dxSkinIndexTable::spkWideString:
        WStr(p.Text);
        break;
      case dxSkinIndexTable::spkAlternateImageAttributes: {
        const AlternateImageAttributes& a = p.Alternate;
        U8(a.Alpha);
        U8(a.Gradient);
        I32(a.GradientBeginColor);
        I32(a.GradientEndColor);
        BordersV(a.Outer);
        BordersV(a.Inner);
        RectV(a.ContentOffsets);
        break;
      }
    }
  }
}

// Reader::ImageV must read these fields in exactly this order and with these widths.
void Writer::ImageV(const Image& AImage) {
  RectV(AImage.Margins);
  U8(AImage.Layout);
  I32(AImage.ImageCount);
  U16(AImage.States);
  U8(AImage.Stretch);
  I32(AImage.GradientBeginColor);
  I32(AImage.GradientEndColor);
  U8(AImage.Gradient);
  Png(AImage.Png);
}

// The glyph precedes the picture. The element's name isn't part of this record; WriteSkin puts it
// in front.
void Writer::ElementV(const Element& e) {
  I32(e.Color);
  U8(e.Alpha);
  RectV(e.ContentOffset);
  ImageV(e.Glyph);
  ImageV(e.Picture);
  BordersV(e.Sides);
  I32(e.TextColor);
  SizeV(e.MinSize);
  Properties(e.Properties);
}

// ---- reading ----

class Reader {
 public:
  // Keeps a reference, not a copy, so the data must outlive the reader and every pointer that Take
  // returns.
  explicit Reader(const std::string& AData) : FData(AData) {}

  size_t Pos() const { return FPos; }
  bool AtEnd() const { return FPos == FData.size(); }

  // FPos has already moved past whatever was read successfully, so the reported offset may lie
  // just behind the offending value.
  [[noreturn]] void Fail(const std::string& what) const {
    std::ostringstream s;
    s << "skin stream offset " << FPos << ": " << what;
    throw Error(s.str());
  }
  const char* Take(size_t n) {
    // FPos never exceeds the size, so this subtraction can't wrap, whereas FPos + n could for a
    // huge n.
    if (FData.size() - FPos < n) Fail("unexpected end of data");
    const char* p = FData.data() + FPos;
    FPos += n;
    return p;
  }
  uint8_t U8() { return static_cast<uint8_t>(*Take(1)); }
  uint16_t U16() {
    // Bytes are read as unsigned; a signed char of 0x80 or more would spread its sign over the
    // upper bits.
    const auto* p = reinterpret_cast<const unsigned char*>(Take(2));
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  int32_t I32() {
    const auto* p = reinterpret_cast<const unsigned char*>(Take(4));
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  double F64() {
    const auto* p = reinterpret_cast<const unsigned char*>(Take(8));
    uint64_t u = 0;
    // Starts at the last byte, which is the most significant one, mirroring the order F64 writes.
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    return std::bit_cast<double>(u);
  }
  // A count or byte length; negative means empty.
  size_t Length(size_t unit) {
    const int32_t n = I32();
    if (n <= 0) return 0;
    // unit is the least number of bytes an item can take. A count of 100 with unit 2 needs 200
    // bytes and fails if 150 remain. This stops a corrupt count before memory is reserved for it.
    if (static_cast<uint64_t>(n) * unit > FData.size() - FPos) Fail("length exceeds the data");
    return static_cast<size_t>(n);
  }
  std::string AStr() {
    const size_t n = Length(1);
    return std::string(Take(n), n);
  }
  std::string WStr() {
    const size_t n = Length(2);
    std::u16string w;
    for (size_t i = 0; i < n; ++i) w.push_back(static_cast<char16_t>(U16()));
    return Utf16ToUtf8(w);
  }
  std::string Png() {
    const size_t n = Length(1);
    return std::string(Take(n), n);
  }
  Rect RectV() {
    Rect r;
    r.Left = I32();
    r.Top = I32();
    r.Right = I32();
    r.Bottom = I32();
    return r;
  }
  Size SizeV() {
    Size s;
    s.cx = I32();
    s.cy = I32();
    return s;
  }
  Borders BordersV() {
    Borders b;
    for (Border& x : b) {
      x.Color = I32();
      x.Thin = I32();
    }
    return b;
  }
  std::vector<Property> Properties();
  Image ImageV();
  Element ElementV();

 private:
  const std::string& FData;
  size_t FPos = 0;
};

std::vector<Property> Reader::Properties() {
  // Even an empty property has two string lengths of 4 bytes each, hence the unit of 8.
  std::vector<Property> list(Length(8));
  for (Property& p : list) {
    const std::string cls = AStr();
    int kind = -1;
    for (size_t i = 0; i < std::size(dxSkinIndexTable::PropertyClassNames); ++i)
      if (cls == dxSkinIndexTable::PropertyClassNames[i]) kind = static_cast<int>(i);
    // Reading can't skip an unknown class, since the size of its value, and so the start of the
    // next entry, depends on the kind.
    if (kind < 0) Fail("unknown property class \"" + cls + "\"");
    p.Kind = static_cast<TdxSkinPropertyKind>(kind);
    p.Name = AStr();
    switch (p.Kind) {
      case dxSkinIndexTable::spkInteger:
      case dxSkinIndexTable::spkColor:
        p.Value = I32();
        break;
      case dxSkinIndexTable::spkBoolean:
        // Any nonzero byte counts as true and is written back as 1.
        p.Value = U8() != 0;
        break;
      case dxSkinIndexTable::spkRect:
        p.RectValue = RectV();
        break;
      case dxSkinIndexTable::spkSize:
        p.SizeValue = SizeV();
        break;
      case dxSkinIndexTable::spkString:
        p.Text = AStr();
        break;
      case dxSkinIndexTable::spkWideString:
        p.Text = WStr();
        break;
      case dxSkinIndexTable::spkAlternateImageAttributes: {
        AlternateImageAttributes& a = p.Alternate;
        a.Alpha = U8();
        a.Gradient = U8();
        a.GradientBeginColor = I32();
        a.GradientEndColor = I32();
        a.Outer = BordersV();
        a.Inner = BordersV();
        a.ContentOffsets = RectV();
        break;
      }
    }
  }
  return list;
}

// Filled statement by statement because every call advances the stream; the order of these lines
// is the format.
Image Reader::ImageV() {
  Image i;
  i.Margins = RectV();
  i.Layout = U8();
  i.ImageCount = I32();
  i.States = U16();
  i.Stretch = U8();
  i.GradientBeginColor = I32();
  i.GradientEndColor = I32();
  i.Gradient = U8();
  i.Png = Png();
  return i;
}

// Leaves Name unset; ReadSkin reads it beforehand and puts it in.
Element Reader::ElementV() {
  Element e;
  e.Color = I32();
  e.Alpha = U8();
  e.ContentOffset = RectV();
  e.Glyph = ImageV();
  e.Picture = ImageV();
  e.Sides = BordersV();
  e.TextColor = I32();
  e.MinSize = SizeV();
  e.Properties = Properties();
  return e;
}

// The array also holds a terminating zero, which is why the length 6 is given wherever it is
// written or compared.
constexpr char Magic[] = "dxSkin";

}  // namespace

// Sorts at every level, down to the properties of single elements. Pointers obtained earlier from
// the Find functions may afterwards refer to a different entry.
void SortByName(Skin& ASkin) {
  SortList(ASkin.Colors);
  SortList(ASkin.Properties);
  SortList(ASkin.Groups);
  for (Group& g : ASkin.Groups) {
    SortList(g.Properties);
    SortList(g.Elements);
    for (Element& e : g.Elements) SortList(e.Properties);
  }
}

// Layout: header, details and icons, colours, skin properties, then the groups. Lists are written
// in their current order; nothing is sorted here.
std::string WriteSkin(const Skin& ASkin) {
  Writer w;
  w.I32(0);
  w.Bytes(Magic, 6);
  w.F64(1.1);
  w.AStr(ASkin.Info.Name);
  w.AStr(ASkin.Info.DisplayName);
  w.AStr(ASkin.Info.GroupName);
  w.WStr(ASkin.Info.Notes);
  w.Png(ASkin.Info.Icon16);
  w.Png(ASkin.Info.Icon48);
  // Colours share the general property format, which would accept any kind, so a wrong one has to
  // be caught here.
  for (const Property& c : ASkin.Colors)
    if (c.Kind != dxSkinIndexTable::spkColor) throw Error("skin colour \"" + c.Name + "\" is not a colour");
  w.Properties(ASkin.Colors);
  w.Properties(ASkin.Properties);
  w.I32(static_cast<int32_t>(ASkin.Groups.size()));
  for (const Group& g : ASkin.Groups) {
    w.AStr(g.Name);
    w.I32(static_cast<int32_t>(g.Elements.size()));
    for (const Element& e : g.Elements) {
      w.AStr(e.Name);
      w.ElementV(e);
    }
    // A group's own properties follow its elements, and ReadSkin expects them there.
    w.Properties(g.Properties);
  }
  // Data is a member, so without the move the return would copy the whole stream.
  return std::move(w.Data);
}

Skin ReadSkin(const std::string& AData) {
  Reader r(AData);
  r.Take(4);  // reserved
  if (std::memcmp(r.Take(6), Magic, 6) != 0) r.Fail("not a skin stream (no \"dxSkin\" signature)");
  const double version = r.F64();
  // Written as a negated test so that a NaN is refused too. Versions above 1.1 are accepted and
  // read with this same layout.
  if (!(version >= 1.1)) r.Fail("unsupported stream version " + std::to_string(version));
  Skin s;
  s.Info.Name = r.AStr();
  s.Info.DisplayName = r.AStr();
  s.Info.GroupName = r.AStr();
  s.Info.Notes = r.WStr();
  s.Info.Icon16 = r.Png();
  s.Info.Icon48 = r.Png();
  s.Colors = r.Properties();
  s.Properties = r.Properties();
  // Each group holds at least a name length and an element count, 8 bytes, which bounds the resize
  // by the data that is left.
  s.Groups.resize(r.Length(8));
  for (Group& g : s.Groups) {
    g.Name = r.AStr();
    g.Elements.resize(r.Length(8));
    for (Element& e : g.Elements) {
      e.Name = r.AStr();
      Element body = r.ElementV();
      // ElementV returns a fresh element, so the name read before it is carried over first;
      // assigning body directly would lose it.
      body.Name = std::move(e.Name);
      e = std::move(body);
    }
    g.Properties = r.Properties();
  }
  // Leftover bytes mean that the counts and the content disagree, so the stream is rejected even
  // though every field could be read.
  if (!r.AtEnd()) r.Fail("trailing bytes after the last group");
  return s;
}

namespace {

// Compares entry by entry at the same index, so equal lists in a different order count as
// different. The size test first keeps b[i] within range.
std::string DiffProperties(const std::string& where, const std::vector<Property>& a, const std::vector<Property>& b) {
  if (a.size() != b.size()) return where + ": property count differs";
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return where + ": property \"" + a[i].Name + "\" differs";
  return "";
}

}  // namespace

// Describes the first mismatch, going from the details to single elements. Group names are
// compared before their contents, so a missing or reordered group shows up as a name difference.
std::string FirstDifference(const Skin& A, const Skin& B) {
  if (!(A.Info == B.Info)) return "details differ";
  if (auto d = DiffProperties("colours", A.Colors, B.Colors); !d.empty()) return d;
  if (auto d = DiffProperties("skin properties", A.Properties, B.Properties); !d.empty()) return d;
  if (A.Groups.size() != B.Groups.size()) return "group count differs";
  for (size_t i = 0; i < A.Groups.size(); ++i) {
    const Group &ga = A.Groups[i], &gb = B.Groups[i];
    if (ga.Name != gb.Name) return "group " + ga.Name + " differs in name";
    if (auto d = DiffProperties("group " + ga.Name, ga.Properties, gb.Properties); !d.empty()) return d;
    if (ga.Elements.size() != gb.Elements.size()) return "group " + ga.Name + ": element count differs";
    for (size_t k = 0; k < ga.Elements.size(); ++k)
      if (!(ga.Elements[k] == gb.Elements[k])) return "element " + ga.Name + "." + ga.Elements[k].Name + " differs";
  }
  // A final comparison of the whole model catches a difference that none of the steps above
  // reported.
  return A == B ? "" : "skins differ";
}

}  // namespace skinc
