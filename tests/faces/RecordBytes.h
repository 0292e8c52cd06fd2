#pragma once

// Builds little-endian byte fixtures for the face and TileSet readers, field by field.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

class RecordBytes {
 public:
  RecordBytes& U8(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  RecordBytes& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  RecordBytes& I32(int64_t v) {
    return I16(static_cast<int>(v & 0xFFFF)).I16(static_cast<int>((v >> 16) & 0xFFFF));
  }
  // Two letters as a type code: the first letter is the low byte.
  RecordBytes& Code(const char* letters) { return U8(letters[0]).U8(letters[1]); }
  RecordBytes& Raw(const char* text, size_t n) {
    bytes_.insert(bytes_.end(), text, text + n);
    return *this;
  }
  RecordBytes& Raw(const char* text) { return Raw(text, std::strlen(text)); }
  RecordBytes& Append(const RecordBytes& more) {
    bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
    return *this;
  }

  // A whole text face record, type code included.
  RecordBytes& TextFace(const char* text, uint32_t textColor = 0, uint32_t backColor = 0xFFFFFF,
                        int transparent = 1) {
    return Code("xs").I32(textColor).I32(backColor).U8(transparent).Raw(text, std::strlen(text) + 1);
  }
  // A whole stroke face record with one stroke of the given steps.
  RecordBytes& StrokeFace(int32_t styleKey, int x, int y, std::initializer_list<std::pair<int, int>> steps,
                          uint32_t color = 0x0000FF) {
    Code("sm").I32(styleKey).I16(20).I16(20).I16(1);
    I16(x).I16(y).I32(color).I16(static_cast<int>(steps.size()));
    for (const auto& s : steps) I16(s.first).I16(s.second);
    return *this;
  }
  // A whole bitmap face record (white and black colour entries); `pixels` is the raw pixel array.
  RecordBytes& DibFace(int width, int height, const std::vector<uint8_t>& pixels) {
    Code("md").I16(width).I16(height).I16(1).I16(0).I16(0);
    I32(0xFFFFFF).I32(0);
    bytes_.insert(bytes_.end(), pixels.begin(), pixels.end());
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};
