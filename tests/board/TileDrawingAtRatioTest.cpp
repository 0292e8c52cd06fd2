// Tiles drawn on a surface with two device pixels per logical pixel (a 200 % desktop): the picture
// has device-pixel detail where the drawing allows it, and scaled down it agrees with the 1x picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/Tile.h"
#include "faces/DIB_TileTopper.h"
#include "faces/RecordBytes.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"

namespace {

constexpr int32_t kWidth = 84;
constexpr int32_t kHeight = 64;
constexpr plat::Color kWhite = 0xFFFFFF;

// A stroke face of slanted and curved strokes, as kana are written.
std::unique_ptr<TileTopper> StrokeFace() {
  RecordBytes bytes;
  bytes.Code("sm").I32(1).I16(40).I16(40).I16(2);
  bytes.I16(4).I16(6).I32(0x000000).I16(4).I16(10).I16(3).I16(9).I16(7).I16(3).I16(10).I16(-6).I16(12);
  bytes.I16(30).I16(4).I32(0x800000).I16(3).I16(-5).I16(11).I16(-9).I16(6).I16(-7).I16(2);
  plat::MemorySource source(bytes.Bytes());
  return std::unique_ptr<TileTopper>(TileTopper::WithTypeCodeReadFrom(source));
}

std::unique_ptr<TileTopper> TextFace() {
  auto face = std::make_unique<Text_TileTopper>();
  face->SetText("ka");
  return face;
}

// A checkerboard with a diagonal, 12 x 12.
std::unique_ptr<TileTopper> BitmapFace() {
  auto face = std::make_unique<DIB_TileTopper>();
  face->CreateBlank(12, 12, 0xFFFFFF, 0x000000);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if ((x + y) % 3 == 0 || x == y) face->PutPixel(x, y, 0);
  return face;
}

struct Pictures {
  std::unique_ptr<plat::DrawContext> once;
  std::unique_ptr<plat::DrawContext> twice;
};

Pictures DrawTile(TileTopper* face, bool selected) {
  Pictures pictures{plat::CreateMemoryContext(kWidth, kHeight),
                    plat::CreateMemoryContext(kWidth, kHeight, 2.0, 100)};
  for (plat::DrawContext* dc : {pictures.once.get(), pictures.twice.get()}) {
    Tile tile;
    tile.SetFace(face);
    tile.SetRect(plat::Rect{2, 2, kWidth - 2, kHeight - 2});
    tile.SetSelected(selected);
    tile.Draw(dc);
  }
  return pictures;
}

// Logical pixels whose two-by-two block holds more than one colour: detail finer than the 1x grid.
int SplitBlocks(plat::DrawContext& twice) {
  int split = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const plat::Color c = plat::DevicePixel(twice, 2 * x, 2 * y);
      split += plat::DevicePixel(twice, 2 * x + 1, 2 * y) != c ||
               plat::DevicePixel(twice, 2 * x, 2 * y + 1) != c ||
               plat::DevicePixel(twice, 2 * x + 1, 2 * y + 1) != c;
    }
  return split;
}

// Logical pixels that the 1x picture colours (not white) and whose block at 2x is all white.
std::string MissingAtTwice(plat::DrawContext& once, plat::DrawContext& twice, int* missing) {
  std::string where;
  *missing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (once.GetPixel(x, y) == kWhite) continue;
      bool coloured = false;
      for (int d = 0; d < 4; ++d)
        coloured |= plat::DevicePixel(twice, 2 * x + d % 2, 2 * y + d / 2) != kWhite;
      if (!coloured) {
        ++*missing;
        if (where.size() < 80) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
  return where;
}

bool IsDoubled(plat::DrawContext& once, plat::DrawContext& twice,
               const plat::Rect& area = {0, 0, kWidth, kHeight}) {
  for (int y = 2 * area.top; y < 2 * area.bottom; ++y)
    for (int x = 2 * area.left; x < 2 * area.right; ++x)
      if (plat::DevicePixel(twice, x, y) != once.GetPixel(x / 2, y / 2)) return false;
  return true;
}

TEST(TileDrawingAtRatio, StrokeAndTextFacesHaveDevicePixelDetailAndAgreeWithTheOnceDrawnPicture) {
  struct Case {
    const char* name;
    std::unique_ptr<TileTopper> face;
    bool selected;
  };
  Case cases[] = {
      {"stroke", StrokeFace(), false}, {"text", TextFace(), false}, {"selected stroke", StrokeFace(), true}};
  for (Case& c : cases) {
    ASSERT_NE(c.face, nullptr) << c.name;
    Pictures p = DrawTile(c.face.get(), c.selected);
    ASSERT_EQ(plat::DeviceSize(*p.twice).width, 2 * kWidth);
    EXPECT_GT(SplitBlocks(*p.twice), 20) << c.name << ": the 2x picture is the 1x one doubled";
    EXPECT_FALSE(IsDoubled(*p.once, *p.twice)) << c.name;
    int missing = 0;
    const std::string where = MissingAtTwice(*p.once, *p.twice, &missing);
    EXPECT_EQ(missing, 0) << c.name << ":" << where;
    // The tile's frame and background are the same pixels at both: the corners of the tile.
    EXPECT_EQ(plat::DevicePixel(*p.twice, 2 * (kWidth - 3) + 1, 2 * 10), p.once->GetPixel(kWidth - 3, 10));
  }
}

TEST(TileDrawingAtRatio, TheSelectionTurnsWhiteBlueAtEveryDevicePixel) {
  auto face = StrokeFace();
  Pictures p = DrawTile(face.get(), true);
  // Background inside the selection, away from the strokes: blue at 1x and in the whole 2x block.
  const plat::Color blue = plat::Rgb(0, 0, 255);
  ASSERT_EQ(p.once->GetPixel(6, 56), blue);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(plat::DevicePixel(*p.twice, 12 + d % 2, 112 + d / 2), blue);
  // The selection frame's row along the top is one logical pixel: two device rows.
  const plat::Color frame = p.once->GetPixel(20, 2);
  EXPECT_EQ(plat::DevicePixel(*p.twice, 40, 4), frame);
  EXPECT_EQ(plat::DevicePixel(*p.twice, 40, 5), frame);
  EXPECT_NE(plat::DevicePixel(*p.twice, 40, 6), frame);
}

TEST(TileDrawingAtRatio, BitmapFacesScaleByWholePixels) {
  auto face = BitmapFace();
  Pictures p = DrawTile(face.get(), false);
  // The face is centred in the tile: 12 x 12 at (36, 26).
  ASSERT_EQ(p.once->GetPixel(36, 26), 0x000000u);
  ASSERT_EQ(p.once->GetPixel(35, 26), kWhite);
  EXPECT_TRUE(IsDoubled(*p.once, *p.twice, plat::Rect{30, 20, 54, 44}));
  int missing = 0;
  EXPECT_EQ(MissingAtTwice(*p.once, *p.twice, &missing), "");
}

TEST(TileDrawingAtRatio, FromOneHundredFiftyPercentThePenIsRoundAndSmooth) {
  auto face = StrokeFace();
  auto dc = plat::CreateMemoryContext(kWidth, kHeight, 1.0, 200);
  Tile tile;
  tile.SetFace(face.get());
  tile.SetRect(plat::Rect{2, 2, kWidth - 2, kHeight - 2});
  tile.Draw(dc.get());
  if (const char* keep = std::getenv("TESSORA_KEEP_PICTURES")) {
    plat::SaveMemoryContext(*dc, std::string(keep) + "/zoom200.png");
    plat::SaveMemoryContext(*DrawTile(face.get(), false).twice, std::string(keep) + "/ratio2.png");
  }
  // Anti-aliasing leaves grey between the black strokes and the white ground.
  int grey = 0;
  for (int y = 0; y < 2 * kHeight; ++y)
    for (int x = 0; x < 2 * kWidth; ++x) {
      const plat::Color c = plat::DevicePixel(*dc, x, y);
      grey += plat::RedOf(c) == plat::GreenOf(c) && plat::GreenOf(c) == plat::BlueOf(c) &&
              plat::RedOf(c) > 20 && plat::RedOf(c) < 235 && plat::RedOf(c) != 129;
    }
  EXPECT_GT(grey, 20);
}

}  // namespace
