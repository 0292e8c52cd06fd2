// Making drawing contexts: on a window's surface, and off-screen for tests, tools and benchmarks.

#include <QImage>
#include <QRegion>
#include <memory>

#include "platform/Internal.h"
#include "platform/QtDrawContext.h"

namespace plat::detail {

std::unique_ptr<DrawContext> MakeImageContext(QImage* image, const QRegion& clip,
                                              std::function<void(const QRect&)> flush) {
  return std::make_unique<QtDrawContext>(image, clip, std::move(flush));
}

QImage* MemoryContextImage(DrawContext& context) {
  auto* own = dynamic_cast<QtDrawContext*>(&context);
  if (own == nullptr) return nullptr;
  own->Finish();
  return own->OwnedImage();
}

}  // namespace plat::detail

namespace plat {

Brush WhiteBrush() { return Brush{0xFFFFFF, false}; }
Brush BlackBrush() { return Brush{0x000000, false}; }
Brush LightGrayBrush() { return Brush{0xC0C0C0, false}; }

std::unique_ptr<DrawContext> CreateMemoryContext(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
  if (image->isNull()) return nullptr;
  image->fill(0xFFFFFFFF);
  QImage* raw = image.get();
  return std::make_unique<detail::QtDrawContext>(raw, QRegion(), nullptr, std::move(image));
}

bool SaveMemoryContext(DrawContext& context, const std::string& path) {
  QImage* image = detail::MemoryContextImage(context);
  if (image == nullptr || path.empty()) return false;
  return image->save(QString::fromStdString(path), "PNG");
}

}  // namespace plat
