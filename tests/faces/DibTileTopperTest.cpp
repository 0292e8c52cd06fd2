/*
 * Checks the bitmap face against byte records built by hand, from the header and colours through
 * the pixel array to single pixels, a drawn picture and a written copy. DibRecord makes the bytes
 * and Read passes them to ReadFrom, while SolidBitmap builds its face with CreateBlank and
 * PutPixel, so that drawing can be tested without a record. Results are compared as status
 * numbers, and a face without an image is also asked for pixels, clearing, drawing and writing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "faces/DIB_TileTopper.h"
#include "faces/RecordBytes.h"

namespace {
// The record after the type code, as RecordBytes::DibFace writes it.
RecordBytes DibRecord(int width, int height, const std::vector<uint8_t>& pixels) {
  // DibFace puts the type code in the first two bytes, but ReadFrom expects the record without it.
  // Left in, those bytes would be taken for the width and shift the later fields.
  RecordBytes full = RecordBytes().DibFace(width, height, pixels);
  RecordBytes record;
  record.Raw(reinterpret_cast<const char*>(full.Bytes().data()) + 2, full.Size() - 2);
  return record;
}

int Read(const RecordBytes& bytes, DIB_TileTopper* face, size_t* left = nullptr) {
  plat::MemorySource source(bytes.Bytes());
  int status = face->ReadFrom(source);
  if (left != nullptr) *left = source.Remaining();
  return status;
}

TEST(DibTileTopperRead, PixelArraySizeFollowsWholeWordsPerRow) {
  struct Case {
    int width, height, wordsPerRow, words, measure;
  };
  // A row takes one 32-bit word for each 32 pixels begun, so 33 pixels need 2 words and two such
  // rows need 4. Width 0 still reads with status 0 and counts as an image, though it has no words;
  // it is Measure that reports it, with -2.
  for (const Case& c :
       std::vector<Case>{{20, 20, 1, 20, 0}, {33, 2, 2, 4, 0}, {32, 3, 1, 3, 0}, {0, 5, 0, 0, -2}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(DIB_TileTopper::WordsPerRow(c.width), c.wordsPerRow);
    DIB_TileTopper face;
    size_t left = 99;
    // One spare byte shows that exactly the pixel array is read.
    std::vector<uint8_t> pixels(static_cast<size_t>(c.words) * 4 + 1, 0);
    ASSERT_EQ(Read(DibRecord(c.width, c.height, pixels), &face, &left), 0);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(face.PixelWordCount(), c.words);
    EXPECT_EQ(face.HasImage(), 1);
    int32_t h = -1, w = -1, h2 = -1, w2 = -1;
    EXPECT_EQ(face.Measure(nullptr, &h, &w, &h2, &w2), c.measure);
    if (c.measure == 0) {
      EXPECT_EQ(h, c.height);
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h2, c.height);
      EXPECT_EQ(w2, c.width);
    }
  }
}

TEST(DibTileTopperRead, RefusesRecordsItCannotHold) {
  struct Case {
    const char* name;
    RecordBytes bytes;
    int status;
  };
  const RecordBytes white = RecordBytes().I32(0xFFFFFF);
  // The fields are width, height, bits per pixel, a reserved field, the number of colours used,
  // the colours and the pixels. The first four records have enough bytes for colours and a row, so
  // they are refused for a field's value and not for a short read. The 32767 x 32767 record
  // promises 1024 words a row, about 134 million bytes, but holds 18.
  const std::vector<Case> cases = {
      {"reserved field 1", RecordBytes().I16(8).I16(1).I16(1).I16(1).I16(0).I32(0).I32(0).I32(0), 2},
      {"three colours", RecordBytes().I16(8).I16(1).I16(1).I16(0).I16(3).I32(0).I32(0).I32(0).I32(0), 2},
      {"negative colours used", RecordBytes().I16(8).I16(1).I16(1).I16(0).I16(-1).I32(0).I32(0).I32(0), 2},
      {"four bits per pixel", RecordBytes().I16(8).I16(1).I16(4).I16(0).I16(2).I32(0).I32(0).I32(0), 2},
      {"short header", RecordBytes().I16(8).I16(1).I16(1), 2},
      {"short colour table", RecordBytes().I16(8).I16(1).I16(1).I16(0).I16(0).I32(0), 2},
      {"short pixel array", RecordBytes().I16(8).I16(2).I16(1).I16(0).I16(0).I32(0).I32(0).I32(0), 2},
      {"huge size in a tiny record", RecordBytes().I16(32767).I16(32767).I16(1).I16(0).I16(0).I32(0).I32(0),
       2},
      {"negative height", RecordBytes().I16(8).I16(-1).I16(1).I16(0).I16(0).I32(0).I32(0).I32(0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DIB_TileTopper face;
    EXPECT_EQ(Read(c.bytes, &face), c.status);
    // A refused read must not leave a half-built face behind, with an image or header that later
    // calls could use.
    EXPECT_EQ(face.HasImage(), 0);
    EXPECT_EQ(face.BitmapHeader(), nullptr);
  }
}

TEST(DibTileTopperRead, OneStoredColourKeepsTheDefaultSecondEntry) {
  DIB_TileTopper face;
  // Only one colour follows the header, so the last four bytes are the pixel word. A reader that
  // took two colours regardless would use them up and then run out of pixels.
  ASSERT_EQ(Read(RecordBytes().I16(8).I16(1).I16(1).I16(0).I16(1).I32(0x00332211).I32(0), &face), 0);
  const uint8_t first[4] = {0x11, 0x22, 0x33, 0};
  EXPECT_EQ(std::memcmp(face.BitmapHeader()->colors[0], first, 4), 0);
  const uint8_t black[4] = {0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(face.BitmapHeader()->colors[1], black, 4), 0);
}

TEST(DibTileTopperPixels, RowsAreStoredBottomFirstWithTheLeftmostPixelInTheHighBit) {
  // 10 x 3: one word per row; array row 2 is the top row.
  std::vector<uint8_t> pixels(12, 0);
  // Each row takes 4 bytes, so byte 8 begins array row 2. Byte 1 covers x = 8 to 15 from its high
  // bit down, which makes 0x40 x = 9.
  pixels[8] = 0x80;  // top row, x = 0
  pixels[1] = 0x40;  // bottom row, x = 9
  pixels[4] = 0x10;  // middle row, x = 3
  DIB_TileTopper face;
  ASSERT_EQ(Read(DibRecord(10, 3, pixels), &face), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) {
      int expected = (x == 0 && y == 0) || (x == 9 && y == 2) || (x == 3 && y == 1);
      EXPECT_EQ(face.PixelAt(x, y), expected) << x << ", " << y;
    }
  }
  // The row's word has 32 bits, but those past the width are padding: x = 10 answers 2, not the 0
  // stored there.
  EXPECT_EQ(face.PixelAt(10, 0), 2) << "outside the bitmap";
  DIB_TileTopper empty;
  EXPECT_EQ(empty.PixelAt(0, 0), 2);
  EXPECT_EQ(empty.PutPixel(0, 0, 0), 2);
}

TEST(DibTileTopperPixels, CreateBlankThenPutPixelSetsOnlyThatBit) {
  DIB_TileTopper face;
  ASSERT_EQ(face.CreateBlank(33, 2, 0x0000FF, 0x00FF00), 0);
  EXPECT_EQ(face.PixelWordCount(), 4);
  // Colours are passed with red in the low byte but stored as blue, green, red, so 0x0000FF
  // becomes 0, 0, 0xFF, 0.
  const uint8_t red[4] = {0, 0, 0xFF, 0};
  EXPECT_EQ(std::memcmp(face.BitmapHeader()->colors[0], red, 4), 0);
  // Pixel 32 is the first one in the second word of its row, so a wrong word offset would set a
  // pixel elsewhere.
  ASSERT_EQ(face.PutPixel(32, 1, 0x00FF00), 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 33; ++x) EXPECT_EQ(face.PixelAt(x, y), x == 32 && y == 1) << x << ", " << y;
  EXPECT_EQ(face.Clear(), 0);
  EXPECT_EQ(face.PixelAt(32, 1), 0);
  DIB_TileTopper empty;
  EXPECT_EQ(empty.Clear(), 1);
}

// A bitmap of the given size with every pixel set (black on white).
std::unique_ptr<DIB_TileTopper> SolidBitmap(int width, int height) {
  auto face = std::make_unique<DIB_TileTopper>();
  face->CreateBlank(width, height, 0xFFFFFF, 0x000000);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) face->PutPixel(x, y, 0);
  return face;
}

TEST(DibTileTopperDraw, DrawsAtNaturalSizeCentredInTheRect) {
  struct Case {
    int width, height, left, top;  // expected top-left corner for the rect (5, 7, 45, 37)
  };
  const plat::Rect rect{5, 7, 45, 37};
  // The rect is 40 x 30, so a 10 x 10 bitmap starts at 5 + 30 / 2 = 20 and 7 + 20 / 2 = 17. A
  // larger one is neither shrunk nor clipped to the rect: at height 40 the offset is -10 / 2,
  // which puts the top at 2. At width 41, -1 / 2 truncates to 0 and the left edge stays at 5.
  for (const Case& c : std::vector<Case>{{10, 10, 20, 17}, {41, 10, 5, 17}, {10, 40, 20, 2}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto dc = plat::CreateMemoryContext(60, 60);
    auto face = SolidBitmap(c.width, c.height);
    ASSERT_EQ(face->Draw(dc.get(), rect), 0);
    int right = c.left + c.width - 1, bottom = c.top + c.height - 1;
    EXPECT_EQ(dc->GetPixel(c.left, c.top), 0x000000u);
    EXPECT_EQ(dc->GetPixel(right, bottom), 0x000000u);
    EXPECT_EQ(dc->GetPixel(c.left - 1, c.top), 0xFFFFFFu);
    EXPECT_EQ(dc->GetPixel(c.left, c.top - 1), 0xFFFFFFu);
    EXPECT_EQ(dc->GetPixel(right + 1, bottom), 0xFFFFFFu);
    EXPECT_EQ(dc->GetPixel(right, bottom + 1), 0xFFFFFFu);
  }
}

TEST(DibTileTopperDraw, ClearedBitmapDrawsInColourZeroAndNoImageIsStatus2) {
  std::vector<uint8_t> pixels(8, 0xFF);
  DIB_TileTopper face;
  // Colour entries are stored blue, green, red: these are blue and green.
  ASSERT_EQ(Read(RecordBytes()
                     .I16(8)
                     .I16(2)
                     .I16(1)
                     .I16(0)
                     .I16(0)
                     .U8(0xFF)
                     .U8(0)
                     .U8(0)
                     .U8(0)
                     .U8(0)
                     .U8(0xFF)
                     .U8(0)
                     .U8(0)
                     .Raw(reinterpret_cast<const char*>(pixels.data()), pixels.size()),
                 &face),
            0);
  auto dc = plat::CreateMemoryContext(8, 2);
  ASSERT_EQ(face.Draw(dc.get(), plat::Rect{0, 0, 8, 2}), 0);
  EXPECT_EQ(dc->GetPixel(3, 1), 0x00FF00u);
  // Clear zeroes the bits and leaves the colours alone, so the next drawing has to cover the green
  // with entry 0, blue.
  ASSERT_EQ(face.Clear(), 0);
  ASSERT_EQ(face.Draw(dc.get(), plat::Rect{0, 0, 8, 2}), 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dc->GetPixel(x, y), 0xFF0000u);
  DIB_TileTopper empty;
  EXPECT_EQ(empty.Draw(dc.get(), plat::Rect{0, 0, 8, 2}), DIB_TileTopper::kDrawNoImage);
}

TEST(DibTileTopperWrite, RoundTripAndCopyKeepHeaderAndPixels) {
  DIB_TileTopper face;
  ASSERT_EQ(face.CreateBlank(37, 3, 0x123456, 0x654321), 0);
  face.PutPixel(0, 0, 0);
  face.PutPixel(36, 2, 0);
  face.PutPixel(17, 1, 0);
  plat::MemorySink sink;
  ASSERT_EQ(face.WriteTo(sink), 0);
  DIB_TileTopper back;
  plat::MemorySource source(sink.Bytes());
  ASSERT_EQ(back.ReadFrom(source), 0);
  EXPECT_EQ(source.Remaining(), 0u);
  std::unique_ptr<TileTopper> copied(face.SmartCopy());
  ASSERT_NE(copied, nullptr);
  for (const DIB_TileTopper* other :
       std::vector<const DIB_TileTopper*>{&back, static_cast<const DIB_TileTopper*>(copied.get())}) {
    // The counts must match before memcmp reads that many words from both sides. Different
    // addresses show that neither face shares the original's pixels.
    ASSERT_EQ(other->PixelWordCount(), face.PixelWordCount());
    EXPECT_NE(other->Pixels(), face.Pixels());
    EXPECT_EQ(std::memcmp(other->Pixels(), face.Pixels(), 4 * static_cast<size_t>(face.PixelWordCount())), 0);
    EXPECT_EQ(other->BitmapHeader()->width, 37);
    EXPECT_EQ(other->BitmapHeader()->height, 3);
    EXPECT_EQ(std::memcmp(other->BitmapHeader()->colors, face.BitmapHeader()->colors, 8), 0);
  }
  DIB_TileTopper empty;
  plat::MemorySink nothing;
  EXPECT_EQ(empty.WriteTo(nothing), 2);
}
}  // namespace
