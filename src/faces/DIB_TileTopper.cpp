/*
 * Keeps a one-bit, two-colour bitmap as a heap-allocated header and a word array, and loads,
 * saves, copies, draws and edits it. ReadFrom and CreateBlank drop the old image first, build the
 * new one in locals and store it in the members only when all steps have succeeded, so a failure
 * leaves the face empty. Drawing, writing and the pixel methods check HasImage first and return a
 * status without an image. pixelWords_ counts the usable words and bounds copying, writing and
 * pixel access.
 */
#include "faces/DIB_TileTopper.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/BinaryIO.h"
#include "platform/Dialog.h"
#include "base/Utilities.h"

namespace {
// The colour table holds two entries and the pixel operations assume one bit per pixel.
constexpr int32_t kMaxColors = 2;

plat::Color QuadToColor(const uint8_t quad[4]) { return plat::Rgb(quad[2], quad[1], quad[0]); }

// Number of colour entries a header's record carries.
int32_t ColorCount(const DIB_TileTopper::Header& h) {
  // An explicit count wins; otherwise the bit depth decides, so bitCount 1 gives 2 entries. The
  // range test keeps the shift within int32_t, and -1 marks a depth that callers must refuse.
  return h.colorsUsed != 0 ? h.colorsUsed : (h.bitCount >= 0 && h.bitCount < 31 ? (1 << h.bitCount) : -1);
}

// Words of pixels of a header; negative for a negative height. 64-bit, so no product overflows.
int64_t PixelWords(const DIB_TileTopper::Header& h) {
  return static_cast<int64_t>(DIB_TileTopper::WordsPerRow(h.width)) * h.height;
}

uint32_t* AllocateWords(int64_t words) {
  // The limit keeps the size in bytes within int32_t, so callers can narrow the word count to
  // pixelWords_. The memory is zeroed and must be released with std::free.
  if (words < 0 || words > INT32_MAX / 4) return nullptr;
  // At least one word, so that an empty image still counts as present.
  return static_cast<uint32_t*>(std::calloc(words > 0 ? static_cast<size_t>(words) : 1, sizeof(uint32_t)));
}
}  // namespace

DIB_TileTopper::DIB_TileTopper() = default;

DIB_TileTopper::~DIB_TileTopper() { Release(); }

// Resets every member as well as freeing it, so it can run repeatedly and leaves the face in its
// initial state.
void DIB_TileTopper::Release() {
  delete header_;
  header_ = nullptr;
  std::free(pixels_);
  pixels_ = nullptr;
  pixelWords_ = 0;
}

int32_t DIB_TileTopper::WordsPerRow(int32_t width) { return width / 32 + (width % 32 != 0 ? 1 : 0); }

TileTopper* DIB_TileTopper::SmartCopy() const {
  DIB_TileTopper* copy = new (std::nothrow) DIB_TileTopper();
  if (copy == nullptr) return nullptr;
  if (header_ != nullptr) {
    copy->header_ = new (std::nothrow) Header(*header_);
    // Deleting the unfinished copy is enough on each failure path, because its destructor frees
    // whatever it already owns.
    if (copy->header_ == nullptr) {
      delete copy;
      return nullptr;
    }
  }
  if (pixels_ != nullptr) {
    int64_t words = header_ != nullptr ? PixelWords(*header_) : pixelWords_;
    if (words < 0) {
      plat::ShowMessageBox(plat::kNoWindow, "DIB_TileTopper::SmartCopy error fewer than zero pixels.",
                           "DIB_TileTopper", plat::kBoxOk | plat::kBoxTaskModal);
      delete copy;
      return nullptr;
    }
    // The header may describe more words than were allocated, so the copy stops at what the source
    // array holds.
    if (words > pixelWords_) words = pixelWords_;
    copy->pixels_ = AllocateWords(words);
    if (copy->pixels_ == nullptr) {
      delete copy;
      return nullptr;
    }
    std::memcpy(copy->pixels_, pixels_, static_cast<size_t>(words) * sizeof(uint32_t));
    copy->pixelWords_ = static_cast<int32_t>(words);
  }
  return copy;
}

int DIB_TileTopper::Measure(plat::DrawContext*, int32_t* height, int32_t* width, int32_t* height2,
                            int32_t* width2) {
  // The output sizes are left untouched when this returns -2.
  if (header_ == nullptr || header_->width <= 0 || header_->height <= 0) return -2;
  *height = header_->height;
  *width = header_->width;
  *height2 = header_->height;
  *width2 = header_->width;
  return 0;
}

int DIB_TileTopper::Draw(plat::DrawContext* dc, const plat::Rect& rect) {
  if (HasImage() == 0) return kDrawNoImage;
  // Half the spare room goes on each side: a 40-pixel bitmap in a 100-pixel rect starts 30 pixels
  // in. A bitmap larger than the rect gets a negative offset and overhangs both edges.
  int32_t x = rect.left + (rect.Width() - header_->width) / 2;
  int32_t y = rect.top + (rect.Height() - header_->height) / 2;
  bool drawn = dc->DrawMonoBitmap(x, y, header_->width, header_->height,
                                  reinterpret_cast<const uint8_t*>(pixels_), WordsPerRow(header_->width) * 4,
                                  QuadToColor(header_->colors[0]), QuadToColor(header_->colors[1]));
  return drawn ? 0 : kDrawFailed;
}

int DIB_TileTopper::WriteTo(plat::ByteSink& file) const {
  if (HasImage() == 0) return 2;
  const Header& h = *header_;
  int32_t colors = ColorCount(h);
  int64_t words = PixelWords(h);
  // Only what this face can hold is written, so that the record reads back as the same face.
  if (colors < 0 || colors > kMaxColors || words < 0 || words > pixelWords_) return 2;
  // The record is five 16-bit fields, the colour entries, then the pixel words. The fourth field
  // must be 0 because ReadFrom refuses anything else. Planes and resolution are not stored, so a
  // face read back has their defaults.
  bool ok = bio::WriteI16(file, h.width) && bio::WriteI16(file, h.height) &&
            bio::WriteI16(file, h.bitCount) && bio::WriteI16(file, 0) && bio::WriteI16(file, h.colorsUsed);
  for (int32_t i = 0; ok && i < colors; ++i) ok = bio::WriteBytes(file, h.colors[i], 4);
  if (ok) ok = bio::WriteBytes(file, pixels_, static_cast<size_t>(words) * sizeof(uint32_t));
  return ok ? 0 : 2;
}

int DIB_TileTopper::ReadFrom(plat::ByteSource& file) {
  Release();
  Header* h = new (std::nothrow) Header();
  if (h == nullptr) return kNoMemory;
  int16_t width, height, bitCount, reserved, colorsUsed;
  // The chain stops at the first short read and may leave later locals unset, so they are used
  // only after ok has been tested.
  bool ok = bio::ReadI16(file, &width) && bio::ReadI16(file, &height) && bio::ReadI16(file, &bitCount) &&
            bio::ReadI16(file, &reserved) && reserved == 0 && bio::ReadI16(file, &colorsUsed);
  if (ok) {
    h->width = width;
    h->height = height;
    h->bitCount = bitCount;
    h->colorsUsed = colorsUsed;
  }
  // The face has room for two colour entries of one bit per pixel; any other record is refused.
  int32_t colors = ok ? ColorCount(*h) : -1;
  ok = ok && bitCount == 1 && colorsUsed >= 0 && colors <= kMaxColors;
  // A record with colorsUsed 1 replaces only entry 0; entry 1 keeps the black set by the Header
  // defaults.
  for (int32_t i = 0; ok && i < colors; ++i) ok = file.Read(h->colors[i], 4) == 4;
  if (!ok) {
    delete h;
    return kReadBadRecord;
  }
  int64_t words = PixelWords(*h);
  if (words >= 0 && static_cast<uint64_t>(words) * 4 > file.Remaining()) {
    // The record claims more pixels than the source holds: a short record, refused before allocating.
    delete h;
    return kReadBadRecord;
  }
  uint32_t* pixels = AllocateWords(words);
  if (pixels == nullptr) {
    delete h;
    return kNoMemory;
  }
  // For example, 33 by 2 pixels needs 2 words per row, so 4 words or 16 bytes.
  size_t bytes = static_cast<size_t>(words) * sizeof(uint32_t);
  if (file.Read(pixels, bytes) != bytes) {
    delete h;
    std::free(pixels);
    return kReadBadRecord;
  }
  // From here the face owns both allocations, and Release frees them.
  header_ = h;
  pixels_ = pixels;
  pixelWords_ = static_cast<int32_t>(words);
  return 0;
}

int DIB_TileTopper::Clear() {
  if (pixels_ == nullptr) return 1;
  // Header and colour table stay, so the face still has an image of the same size.
  std::memset(pixels_, 0, static_cast<size_t>(pixelWords_) * sizeof(uint32_t));
  return 0;
}

int DIB_TileTopper::CreateBlank(int32_t width, int32_t height, uint32_t color0, uint32_t color1) {
  Release();
  Header* h = new (std::nothrow) Header();
  if (h == nullptr) return kNoMemory;
  h->width = width;
  h->height = height;
  ColorToQuad(color0, h->colors[0]);
  ColorToQuad(color1, h->colors[1]);
  // The other header fields keep their defaults, one bit per pixel among them, and the zeroed
  // words make every pixel show color0.
  int64_t words = PixelWords(*h);
  uint32_t* pixels = AllocateWords(words);
  if (pixels == nullptr) {
    delete h;
    return kNoMemory;
  }
  header_ = h;
  pixels_ = pixels;
  pixelWords_ = static_cast<int32_t>(words);
  return 0;
}

int DIB_TileTopper::Reserved3(int32_t, int32_t) { return 2; }

int DIB_TileTopper::HasImage() const { return (header_ != nullptr && pixels_ != nullptr) ? 1 : 0; }

// Reads header_ unchecked, so callers must test HasImage first.
int64_t DIB_TileTopper::ByteIndex(int32_t x, int32_t y) const {
  // A point outside the bitmap is refused rather than read or written outside the pixel array.
  if (x < 0 || y < 0 || x >= header_->width || y >= header_->height) return -1;
  // Rows are stored bottom first, so y is flipped. In a 40 by 10 bitmap a row takes 8 bytes, and
  // pixel (10, 9) is in byte 1, pixel (10, 8) in byte 9.
  int64_t index = x / 8 + static_cast<int64_t>(header_->height - y - 1) * WordsPerRow(header_->width) * 4;
  return index < static_cast<int64_t>(pixelWords_) * 4 ? index : -1;
}

int DIB_TileTopper::PixelAt(int32_t x, int32_t y) const {
  if (HasImage() == 0) return 2;
  int64_t index = ByteIndex(x, y);
  if (index < 0) return 2;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels_);
  // The leftmost pixel of a byte is its highest bit: x = 10 shifts by 5. The result 2 stays
  // distinct from both bit values.
  return (bytes[index] >> (7 - x % 8)) & 1;
}

int DIB_TileTopper::PutPixel(int32_t x, int32_t y, uint32_t color) {
  uint8_t quad[4];
  ColorToQuad(color, quad);
  return PutPixelQuad(x, y, quad);
}

int DIB_TileTopper::PutPixelQuad(int32_t x, int32_t y, const uint8_t*) {
  if (HasImage() == 0) return 2;
  int64_t index = ByteIndex(x, y);
  if (index < 0) return 2;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels_);
  bytes[index] = static_cast<uint8_t>(bytes[index] | (0x80 >> (x % 8)));
  return 0;
}

// Recolours the image without touching its pixels, since they hold only entry numbers.
void DIB_TileTopper::SetColorEntry(int index, const uint8_t quad[4]) {
  if (header_ == nullptr || index < 0 || index >= kMaxColors) return;
  std::memcpy(header_->colors[index], quad, 4);
}
