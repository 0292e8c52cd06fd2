#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "faces/TileTopper.h"

class Arena;

// A text face (type code "xs"): lines of text centred on the tile in a text colour, on a transparent
// or painted background. The first word of the text names the sound the tile speaks.
class Text_TileTopper final : public TileTopper {
 public:
  // The longest text a record may hold, without its NUL.
  static constexpr int32_t kMaxTextLength = 124;

  // ReadFrom statuses.
  static constexpr int kReadNoMemory = 1;
  static constexpr int kReadShort = 2;       // short read of a field, or no NUL in the first 125 bytes
  static constexpr int kReadEndInText = 16;  // the source ended inside the text
  // SetText statuses.
  static constexpr int kSetTextNoMemory = 1;
  static constexpr int kSetTextTooLong = 4;

  // Black text on white, transparent background, no text.
  Text_TileTopper() = default;
  ~Text_TileTopper() override;

  TileTopper* SmartCopy() const override;
  // No text: 2. Else the widest line and the sum of the line heights; -2 when measuring fails.
  int Measure(plat::DrawContext* dc, int32_t* height, int32_t* width, int32_t* height2,
              int32_t* width2) override;
  // 0 when drawn, 1 when nothing was drawn (no text, or a text at most one pixel high).
  int Draw(plat::DrawContext* dc, const plat::Rect& rect) override;
  int WriteTo(plat::ByteSink& file) const override;  // 0, or 2 on a short write
  int ReadFrom(plat::ByteSource& file) override;     // 0, 1, 2 or 16 (see above)
  // ReadFrom, with the text placed in `arena`, which must outlive the face (null: storage of its own).
  int ReadInto(plat::ByteSource& file, Arena* arena);
  uint16_t TypeCode() const override { return kTypeCodeText; }
  int Clear() override;  // releases the text; 0
  // Same kind and byte-equal texts (or both without text).
  int SameContent(const TileTopper* other) const override;
  // Same kind, colours and transparent flag.
  int Alike(const TileTopper* other) const override;
  // Characters other than space, tab and vertical tab; 0 without text.
  int32_t ElementCount() const override;
  // Plays the sound named by the text's first word; 0 when it started, 1 otherwise.
  int PlaySound() override;

  uint32_t TextColor() const { return textColor_; }
  uint32_t BackColor() const { return backColor_; }
  uint8_t Transparent() const { return transparent_; }
  const char* Text() const { return text_; }  // null when the face has no text

  void SetTextColor(uint32_t color) { textColor_ = color; }
  void SetBackColor(uint32_t color) { backColor_ = color; }
  void SetTransparent(uint8_t transparent) { transparent_ = transparent; }
  // Replaces the text with a copy (null: no text); 0, 1 when the copy cannot be made, 4 when the
  // text is longer than kMaxTextLength. On failure the old text stays.
  int SetText(const char* text);
  // Further answers a player may type for this face besides its text (a kanji's other meanings);
  // empty when the TileSet gives none. The TileSet keeps them after its groups.
  const std::vector<std::string>& AcceptedAnswers() const { return acceptedAnswers_; }
  void SetAcceptedAnswers(std::vector<std::string> answers) { acceptedAnswers_ = std::move(answers); }

 private:
  void ReleaseText();

  uint32_t textColor_ = 0x000000;
  uint32_t backColor_ = 0xFFFFFF;
  uint8_t transparent_ = 1;
  bool ownsText_ = true;  // false for a text kept in an arena
  char* text_ = nullptr;
  std::vector<std::string> acceptedAnswers_;
};
