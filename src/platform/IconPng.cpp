#include "platform/IconPng.h"

#include <png.h>

#include <vector>

#include "platform/System.h"

namespace plat {

// Decoded by libpng itself: going through the toolkit's image reader would first look up every image
// format plug-in installed, which costs more than decoding the icon, on the way to the first frame.
IconId RegisterIconFromPng(const std::string& name, const uint8_t* data, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (data == nullptr || png_image_begin_read_from_memory(&image, data, size) == 0) return 0;
    // The pixels as 0xAARRGGBB words, not premultiplied.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  image.format = PNG_FORMAT_BGRA;
#else
  image.format = PNG_FORMAT_ARGB;
#endif
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  if (pixels.empty() || png_image_finish_read(&image, nullptr, pixels.data(),
                                              static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
    png_image_free(&image);
    return 0;
  }
  return RegisterIcon(name, static_cast<int>(image.width), static_cast<int>(image.height), pixels.data());
}

}  // namespace plat
