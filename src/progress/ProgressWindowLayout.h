#pragma once

// The Progress window's measures and colours, shared by its layout and its painting.

#include <cstdint>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"

namespace progresswindow {

constexpr int32_t kMargin = 8;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kSwatch = 10;
constexpr plat::Color kShadow = plat::Rgb(129, 129, 129);
constexpr plat::Color kText = plat::Rgb(0, 0, 0);
constexpr plat::Color kInk = plat::Rgb(0, 0, 0);
constexpr plat::Color kGrid = plat::Rgb(208, 208, 208);
constexpr uint32_t kLine = plat::kTextSingleLine | plat::kTextNoPrefix | plat::kTextVCenter;

inline plat::Brush BrushOf(plat::Color color) {
  plat::Brush brush;
  brush.color = color;
  return brush;
}

}  // namespace progresswindow
