#include "platform/IconPng.h"

#include <QImage>
#include <vector>

#include "platform/System.h"

namespace plat {

IconId RegisterIconFromPng(const std::string& name, const uint8_t* data, size_t size) {
  QImage image;
  if (!image.loadFromData(data, static_cast<int>(size), "PNG")) return 0;
  image = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) pixels[static_cast<size_t>(y) * image.width() + x] = row[x];
  }
  return RegisterIcon(name, image.width(), image.height(), pixels.data());
}

}  // namespace plat
