// In-memory form of one skin and its stream form (version 1.1, a single skin;
// the compiler never writes a container).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dxSkinIndexTable.h"

namespace skinc {

// Any failure of the compiler: bad description, bad stream, failed check.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TColor = int32_t;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// A colour the painters treat as set: neither clNone nor clDefault.
constexpr bool ColorIsValid(TColor c) { return c != clNone && c != clDefault; }

enum TdxSkinElementState {
  esNormal, esHot, esPressed, esDisabled, esActive, esFocused, esDroppedDown,
  esChecked, esHotCheck, esActiveDisabled, esCheckPressed,
};
constexpr int StateCount = 11;
extern const char* const StateNames[StateCount];
int StateByName(const std::string& AName);  // -1 when unknown

enum TdxSkinImageLayout : uint8_t { ilHorizontal, ilVertical };
enum TdxSkinStretchMode : uint8_t { smStretch, smTile, smNoResize };
enum TdxSkinGradientMode : uint8_t { gmHorizontal, gmVertical, gmForwardDiagonal, gmBackwardDiagonal };

struct Rect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Rect&) const = default;
};
struct Size {
  int32_t cx = 0, cy = 0;
  bool operator==(const Size&) const = default;
};

struct Border {
  TColor Color = clNone;
  int32_t Thin = 1;
  bool operator==(const Border&) const = default;
};
using Borders = std::array<Border, 4>;  // Left, Top, Right, Bottom

struct AlternateImageAttributes {
  uint8_t Alpha = 255;
  uint8_t Gradient = gmHorizontal;
  TColor GradientBeginColor = clNone, GradientEndColor = clNone;
  Borders Outer{}, Inner{};
  Rect ContentOffsets{};
  bool operator==(const AlternateImageAttributes&) const = default;
};

using dxSkinIndexTable::TdxSkinPropertyKind;

struct Property {
  TdxSkinPropertyKind Kind = dxSkinIndexTable::spkInteger;
  std::string Name;
  int32_t Value = 0;  // integer, colour and Boolean values
  Rect RectValue{};
  Size SizeValue{};
  std::string Text;  // string values; UTF-8 for wide strings
  AlternateImageAttributes Alternate{};
  bool operator==(const Property&) const = default;
};

struct Image {
  Rect Margins{};
  uint8_t Layout = ilHorizontal;
  int32_t ImageCount = 1;
  uint16_t States = 1 << esNormal;
  uint8_t Stretch = smStretch;
  TColor GradientBeginColor = clNone, GradientEndColor = clNone;
  uint8_t Gradient = gmHorizontal;
  std::string Png;  // the encoded texture; empty for no image
  bool operator==(const Image&) const = default;

  int StateCountInMask() const;
  bool HasState(int AState) const { return (States >> AState) & 1; }
};

struct Element {
  std::string Name;
  TColor Color = clDefault;
  uint8_t Alpha = 255;
  Rect ContentOffset{};
  Image Glyph, Picture;  // Picture is the element's image record
  Borders Sides{};
  TColor TextColor = clDefault;
  Size MinSize{};
  std::vector<Property> Properties;
  bool operator==(const Element&) const = default;
};

struct Group {
  std::string Name;
  std::vector<Element> Elements;
  std::vector<Property> Properties;
  bool operator==(const Group&) const = default;
};

struct Details {
  std::string Name, DisplayName, GroupName;
  std::string Notes;  // UTF-8; stored as UTF-16
  std::string Icon16, Icon48;  // PNG files
  bool operator==(const Details&) const = default;
};

struct Skin {
  Details Info;
  std::vector<Property> Colors;
  std::vector<Property> Properties;
  std::vector<Group> Groups;
  bool operator==(const Skin&) const = default;

  const Group* FindGroup(const std::string& AName) const;
  const Element* FindElement(const std::string& AGroup, const std::string& AName) const;
  const Property* FindColor(const std::string& AName) const;
};

const Property* FindProperty(const std::vector<Property>& AList, const std::string& AName);

// Orders every list by name, as the skin model does after its first lookup.
void SortByName(Skin& ASkin);

std::string WriteSkin(const Skin& ASkin);
// Reads one skin stream of version 1.1 or later; throws Error with the
// offset of the problem for anything else.
Skin ReadSkin(const std::string& AData);

// Describes the first difference between two skins, or returns "".
std::string FirstDifference(const Skin& A, const Skin& B);

}  // namespace skinc
