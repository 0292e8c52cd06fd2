#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

// What the window shows, and where OK keeps what it shows: a TileSet's about text and its setter,
// which returns 0 or, when memory runs out, non-zero (the text then stays as it was).
struct AboutTileSetText {
  std::string bytes;  // empty shows "(No information specified.)"
  std::function<int(const char* text)> keep;
};

// Control numbers of the About-the-TileSet window.
constexpr int kAboutTileSetOk = 120;
constexpr int kAboutTileSetCancel = 122;
constexpr int kAboutTileSetText = 140;

// ShowAboutTileSet statuses.
constexpr int kAboutTileSetShown = 0;  // also when there is no TileSet (a "Sorry" box is shown instead)
constexpr int kAboutTileSetNoMemory = 1;

// Where the controls go in a client area `width` by `height` pixels: the buttons stand symmetrically
// about the middle, 62 pixels apart, under the text box.
struct AboutTileSetLayout {
  plat::Rect ok;
  plat::Rect cancel;
  plat::Rect text;
};
AboutTileSetLayout LayOutAboutTileSet(int32_t width, int32_t height);

// Opens the "About the TileSet" window for `about` with `parent` as its owner, which stays disabled
// while the window is open. With no TileSet (null) it shows a "Sorry" box owned by `parent` instead.
int ShowAboutTileSet(plat::WindowId parent, const AboutTileSetText* about);

// A pop-up showing a TileSet's about text in a read-only box, with OK (keeps the text as the
// TileSet's about text) and Cancel. The object belongs to its window once the window exists.
class AboutTileSetWin : public ChildWin {
 public:
  // Builds the window and its controls; Window() stays none when the window could not be made.
  AboutTileSetWin(plat::WindowId parent, AboutTileSetText about);
  ~AboutTileSetWin() override;

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  plat::WindowId TextBox() const { return textBox_; }

 private:
  // Stores the box's text as the about text; false (the window stays open) when memory runs out.
  bool KeepText();

  AboutTileSetText about_;
  plat::WindowId textBox_ = plat::kNoWindow;
  // The bytes the box was filled from, and the box's text right after (its own rendering of them).
  std::string shownBytes_;
  std::string shownText_;
};
