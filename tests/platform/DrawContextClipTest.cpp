#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRegion>

#include "platform/Internal.h"

namespace {

// A context on a window's surface: clipped to the part being painted, and reporting what it touched.
TEST(DrawContextClipTest, DrawsOnlyInsideTheClipAndReportsTheTouchedBox) {
  QImage surface(40, 30, QImage::Format_RGB32);
  surface.fill(0xFFFFFFFF);
  QRect flushed;
  int flushes = 0;
  {
    auto dc = plat::detail::MakeImageContext(&surface, QRegion(10, 5, 20, 10), [&](const QRect& r) {
      flushed = r;
      ++flushes;
    });
    EXPECT_EQ(dc->ClipBox(), (plat::Rect{10, 5, 30, 15}));
    dc->FillRect(plat::Rect{0, 0, 40, 30}, plat::BlackBrush());
    dc->SetPixel(2, 2, 0x0000FF);
    dc->MoveTo(0, 20);
    dc->LineTo(39, 20);
    EXPECT_EQ(flushes, 0);
  }
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(flushed, QRect(10, 5, 20, 10));
  EXPECT_EQ(surface.pixel(10, 5), 0xFF000000u);
  EXPECT_EQ(surface.pixel(29, 14), 0xFF000000u);
  EXPECT_EQ(surface.pixel(9, 5), 0xFFFFFFFFu);
  EXPECT_EQ(surface.pixel(30, 14), 0xFFFFFFFFu);
  EXPECT_EQ(surface.pixel(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(surface.pixel(5, 20), 0xFFFFFFFFu);
}

TEST(DrawContextClipTest, UntouchedContextFlushesNothingAndExclusiveOrKeepsPixelsOpaque) {
  QImage surface(8, 8, QImage::Format_RGB32);
  surface.fill(0xFFFFFFFF);
  int flushes = 0;
  { auto idle = plat::detail::MakeImageContext(&surface, QRegion(), [&](const QRect&) { ++flushes; }); }
  EXPECT_EQ(flushes, 0);
  {
    auto dc = plat::detail::MakeImageContext(&surface, QRegion(), nullptr);
    dc->SelectBrush(plat::Brush{0x00FFFF, false});
    dc->PatInvert(0, 0, 8, 8);
  }
  // The alpha byte stays set, so the surface shows the same colours wherever Qt draws it.
  EXPECT_EQ(surface.pixel(3, 3), 0xFF0000FFu);
  EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(surface.constScanLine(3))[3]), 255);
}

}  // namespace
