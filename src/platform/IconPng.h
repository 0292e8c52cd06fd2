#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace plat {

// Registers an icon from PNG bytes under a name; 0 when the bytes are not a picture.
IconId RegisterIconFromPng(const std::string& name, const uint8_t* data, size_t size);

}  // namespace plat
