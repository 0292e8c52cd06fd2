#pragma once

#include <nlohmann/json.hpp>

class TileSet;
class TileTopper;

// A face as JSON, keys in the order shown: {"kind": "text" | "stroke" | "bitmap", ...}; null for a
// face of no known kind. Colours are the stored 32-bit integers; texts are shown as UTF-8 (Windows-1252 when
// not valid UTF-8).
nlohmann::ordered_json FaceToJson(const TileTopper& face);

// {"status": S, "flags": F, "about": "...", "groups": [[[face, ...], [face, ...]], ...]}.
nlohmann::ordered_json TileSetToJson(const TileSet& tileSet, int status);
