/*
 * Turns small Qt images into PNG bytes in memory and checks what RegisterIconFromPng makes of
 * them. Whole PNG data must give a non-zero icon id whose pixmap matches Qt's own decoding pixel
 * for pixel. Cut, foreign or absent data must give 0.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/IconPng.h"
#include "platform/Internal.h"
#include "platform/System.h"

namespace {

// A PNG with opaque colours, half alpha and a clear pixel, as the toolkit writes one.
QByteArray PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(IconPngTest, DecodesEveryPixelAsTheToolkitDoes) {
  plat::InitPlatformForTests();
  QImage source(3, 2, QImage::Format_ARGB32);
  const QRgb pixels[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu, 0x00000000u, 0xFF123456u};
  // The index runs row by row: i = 4 lands at x = 4 % 3 = 1, y = 4 / 3 = 1, the clear pixel.
  for (int i = 0; i < 6; ++i) source.setPixel(i % 3, i / 3, pixels[i]);
  const QByteArray png = PngOf(source);
  const plat::IconId icon =
      plat::RegisterIconFromPng("IconPngTest", reinterpret_cast<const uint8_t*>(png.constData()), png.size());
  ASSERT_NE(icon, 0u);
  const QImage decoded =
      plat::detail::IconFor(icon).pixmap(QSize(3, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
  // Decoded from the same bytes, so anything the encoding changed is the same on both sides.
  const QImage expected = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(decoded.size(), QSize(3, 2));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(decoded.pixel(i % 3, i / 3), expected.pixel(i % 3, i / 3)) << i;
}

TEST(IconPngTest, DamagedBytesGiveNoIcon) {
  plat::InitPlatformForTests();
  QImage source(4, 4, QImage::Format_ARGB32);
  source.fill(0xFF336699u);
  const QByteArray png = PngOf(source);
  const auto* data = reinterpret_cast<const uint8_t*>(png.constData());
  EXPECT_EQ(plat::RegisterIconFromPng("Cut", data, png.size() / 2), 0u);
  // Eight bytes are just the PNG signature: the start looks right, but no chunk follows.
  EXPECT_EQ(plat::RegisterIconFromPng("Header", data, 8), 0u);
  const QByteArray text("not a picture at all");
  EXPECT_EQ(
      plat::RegisterIconFromPng("Text", reinterpret_cast<const uint8_t*>(text.constData()), text.size()), 0u);
  EXPECT_EQ(plat::RegisterIconFromPng("None", nullptr, 0), 0u);
}

}  // namespace
