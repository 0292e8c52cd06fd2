#pragma once

#include "platform/Window.h"

// A plain top-level window for tests that need an owner or a main window: default handling only.
inline plat::WindowId MakePlainWindow(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                                      bool visible = true) {
  static const bool registered = [] {
    plat::WindowClass cls;
    cls.name = "TessoraTestPlainWindow";
    cls.proc = &plat::DefaultHandler;
    return plat::RegisterWindowClass(cls) != 0;
  }();
  (void)registered;
  return plat::CreateWindow(0, "TessoraTestPlainWindow", title,
                            plat::kStyleOverlappedWindow | (visible ? static_cast<uint32_t>(plat::kStyleVisible) : 0u), x, y, width, height,
                            plat::kNoWindow, 0, nullptr);
}
