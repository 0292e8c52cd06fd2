#pragma once

// The program's one reading of text bytes, for the game and for tessora-tool alike: strict UTF-8, and
// Windows-1252 for the single-byte texts of the files (faces, about texts, player names, keys) that are
// not UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The length in bytes of the strict UTF-8 sequence that starts `text` (`length` bytes readable), with its
// code point in *codePoint; 0 when no valid sequence starts there. Strict: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence.
size_t NextUtf8(const char* text, size_t length, uint32_t* codePoint);
bool IsValidUtf8(const char* text, size_t length);
// The code points of a strict UTF-8 text; false (and *codePoints empty) when it is not one.
bool DecodeUtf8(const char* text, size_t length, std::vector<uint32_t>* codePoints);
// Appends the UTF-8 bytes of a code point (at most U+10FFFF).
void AppendUtf8(uint32_t codePoint, std::string* out);

// The character a byte stands for in Windows-1252. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value, as the system's
// own conversion reads them: no byte is lost, and each shows as the font's box for a missing glyph.
uint32_t Windows1252CodePoint(unsigned char byte);
// Windows-1252 bytes as UTF-8.
std::string Windows1252ToUtf8(const char* text, size_t length);

// The single-byte text of faces, about texts and names as UTF-8 for display: unchanged when it is
// valid UTF-8, else read as Windows-1252. `length` -1 for a NUL-terminated text; null reads as empty.
std::string DisplayText(const char* text, int length);

}  // namespace plat
