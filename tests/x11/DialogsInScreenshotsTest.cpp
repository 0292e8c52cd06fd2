// Our dialogs as a screenshot tool captures them: a read of the whole screen (the root window) shows in
// a dialog's place what a read of the dialog's own window shows, once the dialog has settled, never
// black. Write the Symbols and a message box (the one Your Weak Symbols shows with an empty record).

#include <QColor>
#include <QImage>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "TessoraOnDesktop.h"

namespace {

// The window's own picture, as a read of that window gives it.
QImage WindowShot(const XServer& x, const std::string& id) {
  const std::string path = "/tmp/tessora-x11-window-" + std::to_string(getpid()) + ".png";
  QImage image;
  if (std::system(("DISPLAY=" + x.Display() + " import -window " + id + " " + path + " 2>/dev/null").c_str()) == 0)
    image.load(QString::fromStdString(path));
  std::remove(path.c_str());
  return image;
}

struct Comparison {
  int pixels = 0;
  int differ = 0;
  int blackOnScreen = 0;
  int blackInWindow = 0;
};

Comparison Compare(const XServer& x, const std::string& id) {
  Comparison c;
  const XRect client = x.ClientRect(id);
  const QImage window = WindowShot(x, id);
  const QImage screen = x.Shot();
  if (window.isNull() || screen.isNull()) return c;
  for (int yy = 0; yy < client.height && yy < window.height(); ++yy)
    for (int xx = 0; xx < client.width && xx < window.width(); ++xx) {
      const int sx = client.x + xx, sy = client.y + yy;
      if (sx < 0 || sy < 0 || sx >= screen.width() || sy >= screen.height()) continue;
      const QRgb a = screen.pixel(sx, sy) & 0xFFFFFF, b = window.pixel(xx, yy) & 0xFFFFFF;
      ++c.pixels;
      c.differ += a != b;
      c.blackOnScreen += a == 0;
      c.blackInWindow += b == 0;
    }
  return c;
}

// Opens the window with the keys, lets it settle, and compares the two reads twice a second apart.
void ExpectScreenShowsWindow(XServer& x, const std::string& main, const std::string& keys,
                             const std::string& nameRegex) {
  ASSERT_TRUE(x.PressKeys(main, keys)) << keys;
  const std::string id = x.WaitForWindow(nameRegex, 10000);
  ASSERT_FALSE(id.empty()) << nameRegex;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (int look = 0; look < 2; ++look) {
    const Comparison c = Compare(x, id);
    ASSERT_GT(c.pixels, 1000) << nameRegex;
    EXPECT_LT(c.blackOnScreen, c.pixels / 4) << nameRegex << ": the screen shows the window black";
    EXPECT_LE(c.differ, c.pixels / 100) << nameRegex << ": " << c.differ << " of " << c.pixels
                                        << " pixels differ between the screen and the window";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  ASSERT_TRUE(x.PressKeys(id, "Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !x.IsMapped(id); }, 5000)) << nameRegex;
}

}  // namespace

using DialogsInScreenshots = TessoraOnDesktop;

TEST_F(DialogsInScreenshots, TheScreenShowsWhatTheDialogsOwnWindowShows) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  ExpectScreenShowsWindow(X(), main, "alt+g r", "^Write the Symbols -- ");
  // No pair played yet: Your Weak Symbols says so in a message box of ours.
  ExpectScreenShowsWindow(X(), main, "alt+g w", "^Tessora$");
}
