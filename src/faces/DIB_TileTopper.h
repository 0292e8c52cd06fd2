#pragma once

#include <cstdint>

#include "faces/TileTopper.h"

// A one-bit bitmap face (type code "md") with a two-colour table, drawn at its natural size in the
// middle of the tile. Pixel rows are stored bottom row first, each a whole number of 32-bit words.
class DIB_TileTopper final : public TileTopper {
 public:
  // ReadFrom and CreateBlank statuses.
  static constexpr int kNoMemory = 1;
  static constexpr int kReadBadRecord = 2;  // short record, reserved field not 0, or not 1 bit / 2 colours
  // Draw statuses.
  static constexpr int kDrawFailed = 1;
  static constexpr int kDrawNoImage = 2;

  // The bitmap description that the face keeps: the header fields and the two colour entries, each
  // stored as blue, green, red, reserved.
  struct Header {
    int32_t width = 0;
    int32_t height = 0;
    int16_t planes = 1;
    int16_t bitCount = 1;
    int32_t colorsUsed = 0;
    int32_t xPixelsPerMetre = 4545;
    int32_t yPixelsPerMetre = 4545;
    uint8_t colors[2][4] = {{0xFF, 0xFF, 0xFF, 0}, {0, 0, 0, 0}};
  };

  DIB_TileTopper();  // no header, no pixels
  ~DIB_TileTopper() override;

  TileTopper* SmartCopy() const override;
  // -2 without a header or with a width or height of 0 or less; else the bitmap's size and 0.
  int Measure(plat::DrawContext* dc, int32_t* height, int32_t* width, int32_t* height2,
              int32_t* width2) override;
  // Draws at natural size centred in rect; 0, 1 when drawing failed, 2 without an image.
  int Draw(plat::DrawContext* dc, const plat::Rect& rect) override;
  int WriteTo(plat::ByteSink& file) const override;  // 0, or 2 on a short write (or no image)
  int ReadFrom(plat::ByteSource& file) override;     // 0, 1 or 2 (see above)
  uint16_t TypeCode() const override { return kTypeCodeDib; }
  int Clear() override;  // clears every pixel to colour entry 0; 1 without pixels

  // Replaces the bitmap with a blank one of the given size and colours (0x00BBGGRR); 0, or 1.
  virtual int CreateBlank(int32_t width, int32_t height, uint32_t color0, uint32_t color1);
  virtual int Reserved3(int32_t a, int32_t b);  // 2
  virtual int HasImage() const;                 // 1 with header and pixels
  // The bit of pixel (x, y), y = 0 the top row; 2 without an image or outside the bitmap.
  virtual int PixelAt(int32_t x, int32_t y) const;
  // Sets the bit of pixel (x, y) whatever the colour; 0, or 2 without an image or outside the bitmap.
  virtual int PutPixel(int32_t x, int32_t y, uint32_t color);
  virtual int PutPixelQuad(int32_t x, int32_t y, const uint8_t quad[4]);

  // Words of one pixel row: width / 32 rounded up (0 for a width of 0 or less).
  static int32_t WordsPerRow(int32_t width);
  const Header* BitmapHeader() const { return header_; }  // null without a header
  const uint32_t* Pixels() const { return pixels_; }      // null without pixels
  int32_t PixelWordCount() const { return pixelWords_; }
  // Replaces colour entry 0 or 1 as stored bytes (blue, green, red, reserved); ignored without a header.
  void SetColorEntry(int index, const uint8_t quad[4]);

 private:
  void Release();
  // Index of the pixel array byte holding pixel (x, y), or -1 outside the bitmap.
  int64_t ByteIndex(int32_t x, int32_t y) const;

  Header* header_ = nullptr;
  uint32_t* pixels_ = nullptr;
  int32_t pixelWords_ = 0;
};
