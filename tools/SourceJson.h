#pragma once

#include <nlohmann/json.hpp>
#include <string>

class TileSet;
class TileTopper;

// The readable TileSet source (docs/tileset-source.md): the about text, the sound-on-click flag and
// the groups, each two sides of faces written out in full, in the same face objects that `dump` prints.
namespace source {

// A new face from its JSON object, owned by the caller; null with *error set when the object is not a
// complete, storable face.
TileTopper* FaceFromJson(const nlohmann::ordered_json& face, std::string* error);

// Fills a freshly constructed TileSet from a whole source object. On failure *error names the group
// and the face ("group 3, side 2, face 1: ...", all counted from 1) and the TileSet may be partly filled.
bool TileSetFromJson(const nlohmann::ordered_json& source, TileSet* tileSet, std::string* error);

// JSON text that stays readable for stroke and bitmap data: objects one key a line, arrays of numbers
// and short arrays on one line, bitmap rows one a line.
std::string Format(const nlohmann::ordered_json& value);

}  // namespace source
