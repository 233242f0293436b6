// Every name the skin index looks up in a skin: the control groups, the
// elements of each group, the skin-level colours and the group and element
// properties with their property classes. Lookups are case-sensitive and a
// property found under one of these names with another class is an error, so
// the skin compiler checks its output against these tables and the index can
// share them. Plain constexpr data, no other dependencies.
//
// The names are written once, in dxSkinNames.def; the arrays the skin
// compiler reads and the enumerators the index looks up by are both made
// from it, so a name the index asks for cannot be missing here.
#pragma once

#include <cstddef>
#include <string_view>

namespace dxSkinIndexTable {

// Property classes as stored in a skin stream (the class name is written
// before each property).
enum TdxSkinPropertyKind {
  spkInteger,
  spkColor,
  spkBoolean,
  spkRect,
  spkSize,
  spkString,
  spkWideString,
  spkAlternateImageAttributes,
};

inline constexpr const char* PropertyClassNames[] = {
    "TdxSkinIntegerProperty", "TdxSkinColor",          "TdxSkinBooleanProperty",
    "TdxSkinRectProperty",    "TdxSkinSizeProperty",   "TdxSkinStringProperty",
    "TdxSkinWideStringProperty", "TdxSkinAlternateImageAttributes",
};

inline constexpr const char* Groups[] = {
#define DX_SKIN_GROUP(G) #G,
#include "dxSkinNames.def"
};

struct ElementName {
  const char* Group;
  const char* Name;
  bool CreatedBlank;
};

inline constexpr ElementName Elements[] = {
#define DX_SKIN_ELEMENT(G, N, B) {#G, #N, B},
#include "dxSkinNames.def"
};

// A built-in skin holds every element above, blank-created or not.
inline constexpr std::size_t ElementsPerSkin = std::size(Elements);

// The skin's own colour list.
inline constexpr const char* SkinColors[] = {
#define DX_SKIN_COLOR(N) #N,
#include "dxSkinNames.def"
};

struct PropertyName {
  const char* Group;
  const char* Element;  // empty: a property of the group itself
  const char* Name;
  TdxSkinPropertyKind Kind;
};

inline constexpr PropertyName Properties[] = {
#define DX_SKIN_PROPERTY(G, E, N, K) {#G, #E, #N, K},
#include "dxSkinNames.def"
};

// The same lists as enumerators indexing the arrays above: sgRibbon,
// seRibbon_FormCaption, scContentColor, and spRibbon_FormCaption_FontDelta or,
// for a group's own property, spRibbon__TabAeroSupport.
enum TdxSkinGroupId {
#define DX_SKIN_GROUP(G) sg##G,
#include "dxSkinNames.def"
};
enum TdxSkinElementId {
#define DX_SKIN_ELEMENT(G, N, B) se##G##_##N,
#include "dxSkinNames.def"
};
enum TdxSkinColorId {
#define DX_SKIN_COLOR(N) sc##N,
#include "dxSkinNames.def"
};
enum TdxSkinPropertyId {
#define DX_SKIN_PROPERTY(G, E, N, K) sp##G##_##E##_##N,
#include "dxSkinNames.def"
};

// Index of a group in Groups, or -1.
constexpr int GroupIndex(std::string_view AName) {
  for (std::size_t i = 0; i < std::size(Groups); ++i)
    if (AName == Groups[i]) return static_cast<int>(i);
  return -1;
}

// The element entry of that group and name, or nullptr.
constexpr const ElementName* FindElement(std::string_view AGroup, std::string_view AName) {
  for (const ElementName& e : Elements)
    if (AGroup == e.Group && AName == e.Name) return &e;
  return nullptr;
}

// The property entry of that owner and name, or nullptr. AElement is empty
// for a group property.
constexpr const PropertyName* FindProperty(std::string_view AGroup, std::string_view AElement,
                                           std::string_view AName) {
  for (const PropertyName& p : Properties)
    if (AGroup == p.Group && AElement == p.Element && AName == p.Name) return &p;
  return nullptr;
}

constexpr bool IsSkinColor(std::string_view AName) {
  for (const char* c : SkinColors)
    if (AName == c) return true;
  return false;
}

}  // namespace dxSkinIndexTable
