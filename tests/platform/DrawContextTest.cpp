/*
 * Draws into memory contexts and reads the pixels back, covering lines, fills, inversion,
 * polygons, bitmaps, text, fonts, saving as PNG and smooth polylines. A fresh context is all
 * white, so a count of one colour over the whole area also proves that nothing else was painted.
 * Text sizes depend on the installed fonts, so the tests take them from TextExtent and find text
 * by a coloured background instead of by glyph shapes. The tests share no state, only constants
 * and the two pixel-scanning helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/TextCodec.h"

namespace {

using plat::Color;
using plat::DrawContext;
using plat::Rect;

// A Color keeps red in the lowest byte and blue in the third, so 0x00FFFF is yellow and 0xFF0000
// is blue.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color kYellow = 0x00FFFF;
constexpr Color kBlue = 0xFF0000;

// Right and bottom edges are left out, as in FillRect.
int CountColor(DrawContext& dc, const Rect& area, Color color) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += dc.GetPixel(x, y) == color;
  return n;
}

// The rows that hold a pixel of the given colour inside the area, as [first, last + 1).
std::pair<int, int> RowsWith(DrawContext& dc, const Rect& area, Color color) {
  // -1 marks "none found yet"; an area without the colour gives {-1, 0}.
  int first = -1;
  int last = -1;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (dc.GetPixel(x, y) == color) {
        // Rows are scanned from the top, so the first hit fixes the start while later hits only
        // move the end.
        if (first < 0) first = y;
        last = y;
      }
  return {first, last + 1};
}

TEST(DrawContextTest, StartsWhiteWithWin32Defaults) {
  auto dc = plat::CreateMemoryContext(8, 6);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 8, 6}, kWhite), 48);
  EXPECT_EQ(dc->TextColor(), kBlack);
  EXPECT_EQ(dc->BackgroundColor(), kWhite);
  EXPECT_TRUE(dc->BackgroundOpaque());
  // x = 8 is the first column past the right edge. The answer has its top byte set, which no
  // 24-bit colour has, so it can't be mistaken for a pixel.
  EXPECT_EQ(dc->GetPixel(8, 0), 0xFFFFFFFFu);
  EXPECT_EQ(dc->GetPixel(-1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(dc->ClipBox(), (Rect{0, 0, 8, 6}));
}

TEST(DrawContextTest, LinesLeaveOutTheirEndPointWithAOnePixelPen) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels;
  };
  // Direction matters because the end point is left out: 12 to 16 paints 12..15, while 16 to 12
  // paints 16..13. From (0,5) to (3,4) the exact heights at x = 1 and 2 are 4.67 and 4.33, which
  // round to 5 and 4.
  const std::vector<Case> cases = {
      {12, 13, 16, 13, {{12, 13}, {13, 13}, {14, 13}, {15, 13}}},
      {16, 13, 12, 13, {{16, 13}, {15, 13}, {14, 13}, {13, 13}}},
      {3, 2, 3, 5, {{3, 2}, {3, 3}, {3, 4}}},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},  // halfway steps stay on the start's side
      {0, 5, 3, 4, {{0, 5}, {1, 5}, {2, 4}}},
      {5, 5, 5, 5, {}},
  };
  for (const Case& c : cases) {
    auto dc = plat::CreateMemoryContext(20, 20);
    // Width 0 gives a line one pixel wide; the last value would make it a null pen.
    dc->SelectPen(plat::Pen{kBlack, 0, false});
    dc->MoveTo(c.x0, c.y0);
    dc->LineTo(c.x1, c.y1);
    // The position moves to the end point although that pixel stays unpainted, so a following
    // LineTo would start by painting it.
    EXPECT_EQ(dc->CurrentPosition().x, c.x1);
    EXPECT_EQ(dc->CurrentPosition().y, c.y1);
    // Matching the total as well as the listed pixels rules out strays.
    EXPECT_EQ(CountColor(*dc, Rect{0, 0, 20, 20}, kBlack), static_cast<int>(c.pixels.size()))
        << "line from " << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    for (const auto& p : c.pixels) EXPECT_EQ(dc->GetPixel(p.first, p.second), kBlack) << p.first << "," << p.second;
  }
}

TEST(DrawContextTest, LinesFromFarOutsideDrawOnlyTheirVisiblePart) {
  auto dc = plat::CreateMemoryContext(20, 20);
  // The two ends are 4,000,000,000 apart, more than a signed 32-bit integer can hold, so the
  // length can't be computed in that type.
  dc->MoveTo(-2000000000, 10);
  dc->LineTo(2000000000, 10);
  EXPECT_EQ(CountColor(*dc, Rect{0, 10, 20, 11}, kBlack), 20);
  dc->MoveTo(5, -2000000000);
  dc->LineTo(5, 5);
  // Rows 0 to 4: the part above the image is cut off and the end point at y = 5 is left out.
  EXPECT_EQ(CountColor(*dc, Rect{5, 0, 6, 10}, kBlack), 5);
  EXPECT_EQ(dc->GetPixel(5, 5), kWhite);
  // The lines don't cross, so the counts add up: 20 + 5.
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 20, 20}, kBlack), 25);
}

TEST(DrawContextTest, NullPenOnlyMovesAndSetPixelIsExact) {
  auto dc = plat::CreateMemoryContext(10, 10);
  dc->SelectPen(plat::Pen{kBlack, 0, true});
  dc->MoveTo(0, 0);
  dc->LineTo(9, 9);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 10, 10}, kWhite), 100);
  dc->SetPixel(4, 7, 0x123456);
  EXPECT_EQ(dc->GetPixel(4, 7), 0x123456u);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 10, 10}, kWhite), 99);
}

TEST(DrawContextTest, FillRectLeavesOutRightAndBottomEdges) {
  auto dc = plat::CreateMemoryContext(10, 10);
  dc->FillRect(Rect{2, 3, 5, 7}, plat::BlackBrush());
  // Columns 2 to 4 and rows 3 to 6: 3 * 4 = 12 pixels.
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 10, 10}, kBlack), 12);
  EXPECT_EQ(dc->GetPixel(2, 3), kBlack);
  EXPECT_EQ(dc->GetPixel(4, 6), kBlack);
  EXPECT_EQ(dc->GetPixel(5, 6), kWhite);
  EXPECT_EQ(dc->GetPixel(4, 7), kWhite);
}

TEST(DrawContextTest, PatInvertWithYellowTurnsWhiteBlueAndBlackYellowAndUndoesItself) {
  auto dc = plat::CreateMemoryContext(10, 4);
  dc->FillRect(Rect{0, 0, 5, 4}, plat::BlackBrush());
  dc->SelectBrush(plat::Brush{kYellow, false});
  // Covers x 3 to 6 and y 1 to 2, so two columns fall on black and two on white. Exclusive or with
  // 0x00FFFF turns 0x000000 into 0x00FFFF and 0xFFFFFF into 0xFF0000.
  dc->PatInvert(3, 1, 4, 2);
  EXPECT_EQ(dc->GetPixel(3, 1), kYellow);
  EXPECT_EQ(dc->GetPixel(4, 2), kYellow);
  EXPECT_EQ(dc->GetPixel(5, 1), kBlue);
  EXPECT_EQ(dc->GetPixel(6, 2), kBlue);
  EXPECT_EQ(dc->GetPixel(7, 1), kWhite);
  EXPECT_EQ(dc->GetPixel(3, 3), kBlack);
  // The same exclusive or a second time cancels the first, so the black and white halves come back
  // exactly.
  dc->PatInvert(3, 1, 4, 2);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 5, 4}, kBlack), 20);
  EXPECT_EQ(CountColor(*dc, Rect{5, 0, 10, 4}, kWhite), 20);
}

TEST(DrawContextTest, InvertRectNegatesEveryChannel) {
  auto dc = plat::CreateMemoryContext(6, 6);
  dc->SetPixel(1, 1, 0x102030);
  dc->InvertRect(Rect{1, 1, 3, 3});
  // Each channel becomes 255 minus itself: 0x10 to 0xEF, 0x20 to 0xDF, 0x30 to 0xCF.
  EXPECT_EQ(dc->GetPixel(1, 1), 0xEFDFCFu);
  EXPECT_EQ(dc->GetPixel(2, 2), kBlack);
  EXPECT_EQ(dc->GetPixel(3, 3), kWhite);
}

TEST(DrawContextTest, PolygonFillsByTheWindingRuleWithoutOutline) {
  // An arrow with its tip at (1,1). The last point repeats the first, and the count of 8 includes
  // it.
  const plat::Point points[] = {{1, 1}, {19, 14}, {8, 11}, {22, 30}, {17, 30}, {5, 13}, {1, 20}, {1, 1}};
  auto dc = plat::CreateMemoryContext(32, 32);
  dc->FillPolygon(points, 8, plat::BlackBrush());
  struct Probe {
    int x, y;
    Color expected;
  };
  const Probe probes[] = {
      {4, 6, kBlack},     // near the first point, inside the arrow head
      {12, 10, kBlack},   // between the head's long edge and its notch
      {8, 13, kBlack},    // where the shaft overlaps the head: filled under the winding rule
      {15, 22, kBlack},   // in the shaft
      {19, 29, kBlack},   // at the foot of the shaft
      {2, 15, kBlack},    // the head's lower barb
      {11, 12, kWhite},   // in the notch between the head and the shaft
      {3, 19, kWhite},    // under the barb's tip
      {20, 5, kWhite},    // above the head's long edge
      {25, 25, kWhite},   // right of the shaft
      {3, 25, kWhite},    // below the barb
      {10, 28, kWhite},   // left of the shaft's foot
  };
  for (const Probe& p : probes) EXPECT_EQ(dc->GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(DrawContextTest, DrawMonoBitmapReadsRowsBottomUpAndBitsFromTheTop) {
  // Two rows of 10 pixels, stride 4: the top row (stored last) starts with a set bit and ends with
  // one at x = 9; the bottom row (stored first) has only x = 1 set.
  const uint8_t rows[] = {0x40, 0x00, 0, 0, 0x80, 0x40, 0, 0};
  auto dc = plat::CreateMemoryContext(16, 8);
  // The first colour is for clear bits, the second for set bits. The set bits land at 2 + 0 and 2
  // + 9 in row 3, and at 2 + 1 in row 4.
  ASSERT_TRUE(dc->DrawMonoBitmap(2, 3, 10, 2, rows, 4, kWhite, 0x0000FF));
  EXPECT_EQ(dc->GetPixel(2, 3), 0x0000FFu);
  EXPECT_EQ(dc->GetPixel(11, 3), 0x0000FFu);
  EXPECT_EQ(dc->GetPixel(3, 4), 0x0000FFu);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 16, 8}, 0x0000FF), 3);
  // Partly off the image: only the pixels that land on it are drawn.
  auto edge = plat::CreateMemoryContext(16, 8);
  // The top row falls on the image's last row, y = 7, and the bottom row below it. Bit 0 lands at
  // x = -2 and is lost, bit 9 at x = 7.
  ASSERT_TRUE(edge->DrawMonoBitmap(-2, 7, 10, 2, rows, 4, kWhite, 0x0000FF));
  EXPECT_EQ(edge->GetPixel(7, 7), 0x0000FFu);
  EXPECT_EQ(CountColor(*edge, Rect{0, 0, 16, 8}, 0x0000FF), 1);
  // Ten pixels need two bytes a row, so a stride of 1 is refused, as are missing rows.
  EXPECT_FALSE(dc->DrawMonoBitmap(0, 0, 10, 2, rows, 1, kWhite, kBlack));
  EXPECT_FALSE(dc->DrawMonoBitmap(0, 0, 10, 2, nullptr, 4, kWhite, kBlack));
}

TEST(DrawContextTest, CalcRectMeasuresLinesWithoutDrawing) {
  auto dc = plat::CreateMemoryContext(200, 100);
  plat::Size one;
  ASSERT_TRUE(dc->TextExtent("Wide line", -1, &one));
  ASSERT_GT(one.height, 5);
  // Starts as a single pixel: measuring must grow right and bottom to fit the text and leave left
  // and top alone.
  Rect r{10, 20, 11, 21};
  const int h = dc->DrawText("ab\nWide line", -1, &r, plat::kTextCalcRect);
  EXPECT_EQ(h, 2 * one.height);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  // The widest line sets the width, and that is the second one.
  EXPECT_EQ(r.right, 10 + one.width);
  EXPECT_EQ(r.bottom, 20 + 2 * one.height);
  EXPECT_EQ(CountColor(*dc, Rect{0, 0, 200, 100}, kWhite), 200 * 100);
}

TEST(DrawContextTest, AmpersandsArePrefixesUnlessTurnedOff) {
  auto dc = plat::CreateMemoryContext(10, 10);
  struct Case {
    const char* text;
    uint32_t format;
    const char* shown;
  };
  const Case cases[] = {
      {"A&&B", 0, "A&B"},
      {"&Kana", 0, "Kana"},
      {"A&&B", plat::kTextNoPrefix, "A&&B"},
      {"Line\r\nNext", 0, "Line\nNext"},
  };
  for (const Case& c : cases) {
    Rect measured{0, 0, 1, 1};
    Rect expected{0, 0, 1, 1};
    // Compares measured sizes only: the text under test must take the same room as its expected
    // form laid out with prefixes turned off.
    dc->DrawText(c.text, -1, &measured, c.format | plat::kTextCalcRect);
    dc->DrawText(c.shown, -1, &expected, plat::kTextNoPrefix | plat::kTextCalcRect);
    EXPECT_EQ(measured, expected) << c.text;
  }
}

TEST(DrawContextTest, OpaqueBackgroundFillsOnlyBehindEachLine) {
  auto dc = plat::CreateMemoryContext(200, 80);
  dc->SetBackgroundColor(0x00FF00);
  dc->SetTextColor(kBlack);
  plat::Size extent;
  ASSERT_TRUE(dc->TextExtent("Hi", -1, &extent));
  Rect r{0, 0, 200, 80};
  const int h = dc->DrawText("Hi", -1, &r, plat::kTextCenter);
  EXPECT_EQ(h, extent.height);
  const int left = (200 - extent.width) / 2;
  // The four probes sit on the first background column, just left of it, just right of the last
  // one, and just below the line.
  EXPECT_EQ(dc->GetPixel(left, 0), 0x00FF00u);
  EXPECT_EQ(dc->GetPixel(left - 1, 0), kWhite);
  EXPECT_EQ(dc->GetPixel(left + extent.width, 0), kWhite);
  EXPECT_EQ(dc->GetPixel(left, extent.height), kWhite);
  EXPECT_GT(CountColor(*dc, Rect{left, 0, left + extent.width, extent.height}, kBlack), 0);

  // Each line of a block is centred on its own, with its own background.
  auto block = plat::CreateMemoryContext(200, 80);
  block->SetBackgroundColor(0x00FF00);
  plat::Size wide;
  ASSERT_TRUE(block->TextExtent("Wider line", -1, &wide));
  Rect all{0, 0, 200, 80};
  EXPECT_EQ(block->DrawText("Hi\nWider line", -1, &all, plat::kTextCenter), 2 * extent.height);
  const int wideLeft = (200 - wide.width) / 2;
  // Last row of the first line, where the background is still as narrow as "Hi"; the next row
  // already belongs to the wider line.
  EXPECT_EQ(block->GetPixel(left, extent.height - 1), 0x00FF00u);
  EXPECT_EQ(block->GetPixel(left - 1, extent.height - 1), kWhite);
  EXPECT_EQ(block->GetPixel(wideLeft, extent.height), 0x00FF00u);
  EXPECT_EQ(block->GetPixel(wideLeft - 1, extent.height), kWhite);
  EXPECT_EQ(block->GetPixel(wideLeft + wide.width - 1, 2 * extent.height - 1), 0x00FF00u);
  EXPECT_EQ(block->GetPixel(wideLeft, 2 * extent.height), kWhite);

  dc->SetBackgroundOpaque(false);
  // Starts at row 40, clear of the text drawn above, so the counts see only the transparent text.
  Rect below{0, 40, 200, 80};
  dc->DrawText("Hi", -1, &below, plat::kTextCenter);
  EXPECT_EQ(CountColor(*dc, Rect{0, 40, 200, 80}, 0x00FF00), 0);
  EXPECT_GT(CountColor(*dc, Rect{0, 40, 200, 80}, kBlack), 0);
}

TEST(DrawContextTest, SingleLineAlignsToBottomRightAndCentre) {
  auto dc = plat::CreateMemoryContext(120, 60);
  dc->SetBackgroundColor(0x0000FF);
  plat::Size extent;
  ASSERT_TRUE(dc->TextExtent("Done", -1, &extent));
  Rect r{0, 0, 120, 60};
  const int offset = dc->DrawText("Done", -1, &r, plat::kTextSingleLine | plat::kTextBottom | plat::kTextRight);
  // For bottom-aligned text the result is the distance from the rectangle's top to the text's
  // bottom, not the text's height.
  EXPECT_EQ(offset, 60);
  EXPECT_EQ(RowsWith(*dc, Rect{0, 0, 120, 60}, 0x0000FF), std::make_pair(60 - extent.height, 60));
  EXPECT_EQ(dc->GetPixel(119, 59), 0x0000FFu);
  // The text covers x from 120 - width to 119, so this is the first pixel to its left.
  EXPECT_EQ(dc->GetPixel(119 - extent.width, 59), kWhite);

  auto centred = plat::CreateMemoryContext(120, 60);
  centred->SetBackgroundColor(0x0000FF);
  Rect c{0, 0, 120, 60};
  centred->DrawText("Done", -1, &c, plat::kTextSingleLine | plat::kTextVCenter | plat::kTextCenter);
  const int top = (60 - extent.height) / 2;
  EXPECT_EQ(RowsWith(*centred, Rect{0, 0, 120, 60}, 0x0000FF), std::make_pair(top, top + extent.height));
}

TEST(DrawContextTest, TextIsClippedToItsRectangle) {
  auto dc = plat::CreateMemoryContext(100, 40);
  dc->SetBackgroundColor(0x0000FF);
  Rect r{0, 0, 10, 40};
  dc->DrawText("A long line of text", -1, &r, plat::kTextLeft);
  EXPECT_EQ(CountColor(*dc, Rect{10, 0, 100, 40}, 0x0000FF), 0);
  // Shows that something was drawn, since the zero count before it would also hold for an empty
  // image.
  EXPECT_GT(CountColor(*dc, Rect{0, 0, 10, 40}, 0x0000FF), 0);
}

TEST(DrawContextTest, KanaAndWindows1252TextDecode) {
  // Valid UTF-8 stays as it is; other bytes are read as Windows-1252.
  EXPECT_EQ(plat::DisplayText("\xE3\x81\x8B", -1), "\xE3\x81\x8B");
  EXPECT_EQ(plat::DisplayText("caf\xE9", -1), "caf\xC3\xA9");
  // Byte 0x80 is the euro sign in Windows-1252. The literal is split because 5 is a hex digit and
  // would otherwise join the escape.
  EXPECT_EQ(plat::DisplayText("\x80" "5", -1), "\xE2\x82\xAC" "5");
  EXPECT_EQ(plat::DisplayText("\xC0\xAF", -1), "\xC3\x80\xC2\xAF");  // an overlong form is not UTF-8
  // A length counts bytes to read; -1 means up to the terminating zero.
  EXPECT_EQ(plat::DisplayText("abc", 2), "ab");

  auto dc = plat::CreateMemoryContext(80, 40);
  Rect r{0, 0, 80, 40};
  // Without a background fill, the black pixels counted below come from the glyph alone.
  dc->SetBackgroundOpaque(false);
  dc->DrawText("\xE3\x81\x8B", -1, &r, plat::kTextLeft);
  EXPECT_GT(CountColor(*dc, Rect{0, 0, 80, 40}, kBlack), 10) << "the kana glyph should be drawn from a fallback font";
}

TEST(DrawContextTest, CourierNewIsFixedPitchAndHeightIsTheCharacterCell) {
  auto dc = plat::CreateMemoryContext(100, 40);
  plat::FontSpec courier;
  courier.face = "Courier New";
  courier.height = 20;
  courier.fixedPitch = true;
  dc->SelectFont(courier);
  plat::Size narrow;
  plat::Size wide;
  ASSERT_TRUE(dc->TextExtent("iiii", -1, &narrow));
  ASSERT_TRUE(dc->TextExtent("WWWW", -1, &wide));
  // The narrowest and the widest letters take the same room only in a fixed-pitch font.
  EXPECT_EQ(narrow.width, wide.width);
  // The height asked for is the character cell: the largest font whose cell fits it.
  for (const char* face : {"Courier New", ""}) {
    for (int height : {8, 13, 20, 41, 200}) {
      plat::FontSpec fontSpec;
      fontSpec.face = face;
      fontSpec.height = height;
      dc->SelectFont(fontSpec);
      plat::Size cell;
      ASSERT_TRUE(dc->TextExtent("Mg", -1, &cell));
      EXPECT_LE(cell.height, height) << face << " " << height;
      // Fonts don't come in every cell height, so a shortfall of 2 pixels plus a twentieth is
      // allowed: 6 to 8 for 8, 188 to 200 for 200.
      EXPECT_GE(cell.height, height - 2 - height / 20) << face << " " << height;
    }
  }
}

TEST(DrawContextTest, SavesItsPixelsAsPng) {
  auto dc = plat::CreateMemoryContext(4, 4);
  const std::string path = ::testing::TempDir() + "/draw-context-save.png";
  EXPECT_TRUE(plat::SaveMemoryContext(*dc, path));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[4] = {0};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  // A PNG file starts with a non-text byte followed by "PNG", so the letter P is at index 1.
  EXPECT_EQ(magic[1], 'P');
  std::remove(path.c_str());
}

TEST(DrawContextTest, SmoothPolylinesAreRoundAndAntiAliasedAtAnyRatio) {
  // A pen 6 pixels wide: full colour along the middle and round past the ends, shades at the edge,
  // untouched paper beyond; a single segment and a longer polyline alike, at ratio 1 and 2.
  const plat::Color ink = plat::Rgb(0, 0, 160);
  for (double ratio : {1.0, 2.0}) {
    for (int count : {2, 3}) {
      auto dc = plat::CreateMemoryContext(40, 20, ratio, 100);
      const plat::PointF points[3] = {{8, 10.3}, {20, 10.3}, {32, 10.3}};  // the edge falls inside pixels
      // The two-point case spans the same length as the three-point one, so both share the
      // expectations below.
      const plat::PointF ends[2] = {points[0], points[2]};
      const plat::Rect touched = dc->SmoothPolyline(count == 2 ? ends : points, count, ink, 6);
      const std::string what = "ratio " + std::to_string(ratio) + ", " + std::to_string(count) + " points";
      EXPECT_EQ(dc->GetPixel(20, 10), ink) << what;
      // Two pixels before the start at x = 8, within the pen's radius of 3; x = 3, checked below,
      // is five before it and stays paper.
      EXPECT_EQ(dc->GetPixel(6, 10), ink) << what;    // the round end reaches back past the start
      EXPECT_EQ(dc->GetPixel(20, 16), plat::Rgb(255, 255, 255)) << what;
      EXPECT_EQ(dc->GetPixel(3, 10), plat::Rgb(255, 255, 255)) << what;
      EXPECT_EQ(dc->GetPixel(8, 5), plat::Rgb(255, 255, 255)) << what;  // the corner of the end is round
      // Reads a device pixel, so x is scaled by the ratio. The row is one on the line's lower
      // edge: 13 at ratio 1, 27 at ratio 2.
      const plat::Color edge = plat::DevicePixel(*dc, static_cast<int32_t>(20 * ratio), ratio == 1.0 ? 13 : 27);
      // The ink has red 0 and the paper red 255, so a value strictly between them proves a blended
      // edge.
      EXPECT_GT(plat::RedOf(edge), 0) << what;
      EXPECT_LT(plat::RedOf(edge), 255) << what;
      // The reported area is in the same units as the points at both ratios: the ends at 8 and 32,
      // the radius of 3, and a pixel more for the shaded edge.
      EXPECT_LE(touched.left, 4);
      EXPECT_GE(touched.right, 36);
    }
  }
}

}  // namespace
