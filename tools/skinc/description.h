// Skin descriptions: JSON files that give a skin's details, palette and
// per-element overrides on top of the shared templates. Compiling one paints
// every element texture and yields the skin model.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "skin_model.h"

namespace skinc {

// Reads a JSON file; a syntax error names the file and the position.
nlohmann::json LoadJsonFile(const std::string& APath);

// The skin description at APath merged over the templates: the templates
// first, then each description it "extends" (a sibling file by skin name),
// then the description itself.
nlohmann::json LoadDescription(const std::string& ATemplatesPath, const std::string& APath);

// Builds the skin from a merged description. Errors name the place in the
// description ("Common.Button image paint[0] fill: ...").
Skin CompileSkin(const nlohmann::json& ADescription);

// The skin's 16 and 48 pixel icons as PNG files.
struct IconPair {
  std::string Small, Large;
};
IconPair CompileIcons(const nlohmann::json& ADescription);

}  // namespace skinc
