#pragma once

#include <cstdint>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

// A small topmost pop-up that points with a black arrow in its top-left corner at a control of another
// window, with a text below the arrow. It blinks by inverting itself once a second. The object belongs
// to its window once the window exists.
class PhPtWin : public ChildWin {
 public:
  // The distance from the top of the client area to the first text line, room for the arrow.
  static constexpr int32_t kTextOffset = 30;
  static constexpr uint32_t kBlinkTimer = 1;
  static constexpr uint32_t kBlinkMilliseconds = 1000;
  // The text shown when the hint was made without one.
  static constexpr const char* kNoText = "I'm a PhPtWin!";

  // PlaceBeside statuses.
  static constexpr int kPlaced = 0;
  static constexpr int kPlaceTargetUnreadable = 2;
  static constexpr int kPlaceOwnUnreadable = 4;
  static constexpr int kPlaceNoWindow = 128;
  // FitToText statuses.
  static constexpr int kFitted = 0;
  static constexpr int kFitNoText = 2;

  // `rect` is the first outer rectangle in screen coordinates; `text` may be null. Window() stays none
  // when the window could not be made.
  PhPtWin(plat::WindowId parent, const plat::Rect& rect, const char* text);
  ~PhPtWin() override;

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;

  // Moves the hint so that its top-left corner lies at the bottom-right corner of `window`'s outer
  // rectangle, shifted by dx, dy; kPlaced, kPlaceNoWindow, kPlaceTargetUnreadable or kPlaceOwnUnreadable.
  int PlaceBeside(plat::WindowId window, int32_t dx, int32_t dy);
  // Resizes the window around its text measured on `dc`, once; kFitted, or kFitNoText (size kept).
  // `dc` only measures and must not draw on this window: the resize replaces the window's surface.
  int FitToText(plat::DrawContext& dc);

  const char* Text() const { return text_; }
  bool Sized() const { return sized_ != 0; }

 private:
  void Paint(plat::WindowId hwnd);

  int32_t textOffset_ = kTextOffset;
  int32_t sized_ = 0;
  char* text_ = nullptr;  // owned copy, or null
};
