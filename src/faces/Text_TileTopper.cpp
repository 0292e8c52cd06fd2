/*
 * Keeps one NUL-terminated text with its colours, and draws, measures, compares, stores and speaks
 * it. The text pointer refers either to a malloc block that the face must free or to arena memory
 * that it must leave alone, and ownsText_ records which. Reading and SetText both drop the old
 * text through ReleaseText before they store a new pointer, because that call also resets the
 * ownership flag.
 */
#include "faces/Text_TileTopper.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/BinaryIO.h"
#include "platform/System.h"
#include "base/Arena.h"
#include "base/Utilities.h"

namespace {
// Room for the longest text and its NUL, as the record is read byte by byte.
constexpr size_t kReadBufferSize = 128;

// Allocates with malloc because ReleaseText gives the memory back with free; null when memory runs
// out.
char* CopyText(const char* text) {
  size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}
}  // namespace

Text_TileTopper::~Text_TileTopper() { ReleaseText(); }

TileTopper* Text_TileTopper::SmartCopy() const {
  Text_TileTopper* copy = new (std::nothrow) Text_TileTopper();
  if (copy == nullptr) return nullptr;
  copy->textColor_ = textColor_;
  copy->backColor_ = backColor_;
  copy->transparent_ = transparent_;
  // The text is duplicated on the heap even when this face's text lies in an arena, so the copy
  // does not depend on that arena.
  if (text_ != nullptr) copy->text_ = CopyText(text_);
  copy->acceptedAnswers_ = acceptedAnswers_;
  return copy;
}

int Text_TileTopper::Measure(plat::DrawContext* dc, int32_t* height, int32_t* width, int32_t* height2,
                             int32_t* width2) {
  if (text_ == nullptr) return 2;
  plat::Size size;
  if (MeasureTextLines(dc, text_, -1, &size) == 0) return -2;
  *height = size.height;
  *width = size.width;
  *height2 = size.height;
  *width2 = size.width;
  return 0;
}

int Text_TileTopper::Draw(plat::DrawContext* dc, const plat::Rect& rect) {
  if (text_ == nullptr) return 1;
  dc->SetTextColor(textColor_);
  if (transparent_ != 0) {
    dc->SetBackgroundOpaque(false);
  } else {
    dc->SetBackgroundOpaque(true);
    dc->SetBackgroundColor(backColor_);
  }
  return DrawTextVCentred(dc, text_, -1, rect, plat::kTextCenter) != 0 ? 0 : 1;
}

int Text_TileTopper::WriteTo(plat::ByteSink& file) const {
  bool ok =
      bio::WriteU32(file, textColor_) && bio::WriteU32(file, backColor_) && bio::WriteU8(file, transparent_);
  if (ok) {
    // A face without text is stored as a lone NUL, so it reads back with an empty text rather than
    // a null one, and SameContent tells those two apart.
    const char* text = text_ != nullptr ? text_ : "";
    ok = bio::WriteBytes(file, text, std::strlen(text) + 1);
  }
  return ok ? 0 : 2;
}

int Text_TileTopper::ReadFrom(plat::ByteSource& file) { return ReadInto(file, nullptr); }

int Text_TileTopper::ReadInto(plat::ByteSource& file, Arena* arena) {
  // The fixed fields in place when the source holds them, else field by field (a short record keeps
  // the fields read before its end).
  size_t held = 0;
  const uint8_t* bytes = file.Held(&held);
  // Nine bytes: two 32-bit colours and the one-byte transparency flag.
  if (held >= 9) {
    textColor_ = bio::U32At(bytes);
    backColor_ = bio::U32At(bytes + 4);
    transparent_ = bytes[8];
    file.Skip(9);
  } else if (!bio::ReadU32(file, &textColor_) || !bio::ReadU32(file, &backColor_) ||
             !bio::ReadU8(file, &transparent_)) {
    return kReadShort;
  }
  // Released only once the fixed fields are in: a record that ends earlier leaves the old text in
  // place, while any later failure leaves the face with no text.
  ReleaseText();
  // A record with no NUL within its first kMaxTextLength + 1 bytes is refused rather than cut, so that
  // the rest of the file is not read from the middle of a text.
  constexpr size_t kLongest = static_cast<size_t>(kMaxTextLength) + 1;
  // Must hold kLongest bytes, so a kMaxTextLength above 127 needs a larger kReadBufferSize.
  char buffer[kReadBufferSize];
  const char* from = buffer;
  size_t n = 0;
  bytes = file.Held(&held);
  const void* nul = held > 0 ? std::memchr(bytes, 0, held < kLongest ? held : kLongest) : nullptr;
  if (nul != nullptr) {
    // The whole text is in memory: it is taken from there.
    from = reinterpret_cast<const char*>(bytes);
    // Counts the NUL: with "cat", NUL, "x" in memory, n is 4 and the source is left at "x".
    n = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes) + 1;
    file.Skip(n);
  } else {
    // Else it is gathered byte by byte in a buffer of fixed size.
    bool terminated = false;
    // One byte per read, so that nothing after the NUL is taken from the source.
    while (n < kLongest) {
      char c;
      if (file.Read(&c, 1) != 1) return kReadEndInText;
      buffer[n++] = c;
      if (c == '\0') {
        terminated = true;
        break;
      }
    }
    if (!terminated) return kReadShort;
  }
  char* text = static_cast<char*>(arena != nullptr ? arena->Allocate(n, 1) : std::malloc(n));
  if (text == nullptr) return kReadNoMemory;
  std::memcpy(text, from, n);
  text_ = text;
  ownsText_ = arena == nullptr;
  return 0;
}

// Setting ownsText_ back to true matters after an arena text: SetText stores a malloc block
// without touching the flag, and that block would otherwise never be freed.
void Text_TileTopper::ReleaseText() {
  if (ownsText_) std::free(text_);
  text_ = nullptr;
  ownsText_ = true;
}

int Text_TileTopper::Clear() {
  ReleaseText();
  return 0;
}

int Text_TileTopper::SameContent(const TileTopper* other) const {
  if (other == nullptr || other->TypeCode() != TypeCode()) return 0;
  const char* otherText = static_cast<const Text_TileTopper*>(other)->text_;
  if (text_ == nullptr || otherText == nullptr) return (text_ == nullptr && otherText == nullptr) ? 1 : 0;
  return std::strcmp(text_, otherText) == 0 ? 1 : 0;
}

// Compares the style only, not the text. The flag is compared as a raw byte, so 1 and 2 differ
// here although Draw treats both as transparent.
int Text_TileTopper::Alike(const TileTopper* other) const {
  if (other == nullptr || other->TypeCode() != TypeCode()) return 0;
  const auto* o = static_cast<const Text_TileTopper*>(other);
  return (o->textColor_ == textColor_ && o->backColor_ == backColor_ && o->transparent_ == transparent_) ? 1
                                                                                                         : 0;
}

// Counts bytes, not characters: "a b" gives 2, and a character stored in several bytes adds each
// of them. A line break counts too.
int32_t Text_TileTopper::ElementCount() const {
  if (text_ == nullptr) return 0;
  int32_t count = 0;
  for (const char* p = text_; *p != '\0'; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\v') ++count;
  return count;
}

int Text_TileTopper::PlaySound() {
  if (text_ == nullptr) return 1;
  // The sound name is the text up to the first of these characters: "ka (1)" gives "ka".
  size_t n = std::strcspn(text_, " ()[]<>.,");
  std::string name(text_, n);
  return plat::PlaySoundAsync(name.c_str()) ? 0 : 1;
}

int Text_TileTopper::SetText(const char* text) {
  if (text == nullptr) {
    ReleaseText();
    return 0;
  }
  if (std::strlen(text) > static_cast<size_t>(kMaxTextLength)) return kSetTextTooLong;
  // Copied before the old text is released, so a failure keeps the old text and the argument may
  // point into it.
  char* copy = CopyText(text);
  if (copy == nullptr) return kSetTextNoMemory;
  ReleaseText();
  text_ = copy;
  return 0;
}
