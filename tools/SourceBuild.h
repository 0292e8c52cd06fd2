#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole way from a source's JSON text to the bytes of its TileSet file, as `tessora-tool build`
// takes it: parse, check every face, write, and read the written bytes back with the game's reader.
namespace source {

// False with *why set (a message for the user, never empty) when the text is not valid JSON, not a
// storable source, or would not read back as the same TileSet; nothing is thrown.
bool BuildTileSetBytes(const std::string& text, std::vector<uint8_t>* bytes, std::string* why);

}  // namespace source
