// The real program under a real X server, driven from outside as a person would: the "Game Start"
// dialog, Enter, the title, clicks on tiles through the X server, and what the screen then shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "XServer.h"
#include "support/TestPaths.h"

namespace {

struct Box {
  int left, top, right, bottom;
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
};

bool IsGreen(QRgb p) { return qRed(p) == 0 && qGreen(p) == 128 && qBlue(p) == 0; }
bool IsBlue(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255; }

// The tiles on the board: connected regions of non-green pixels inside the green board area of the
// window at (wx, wy, ww, wh), large enough to be tiles (the time text is smaller).
std::vector<Box> FindTiles(const QImage& shot, int wx, int wy, int ww, int wh) {
  int x0 = wx + ww, y0 = wy + wh, x1 = wx, y1 = wy;
  for (int y = wy; y < wy + wh && y < shot.height(); ++y)
    for (int x = wx; x < wx + ww && x < shot.width(); ++x)
      if (IsGreen(shot.pixel(x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::vector<Box> tiles;
  if (x1 <= x0 || y1 <= y0) return tiles;
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      size_t i = static_cast<size_t>(y - y0) * w + (x - x0);
      if (seen[i] || IsGreen(shot.pixel(x, y))) continue;
      // Flood fill one region of non-green pixels.
      Box b{x, y, x, y};
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[i] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        b.left = std::min(b.left, cx), b.right = std::max(b.right, cx);
        b.top = std::min(b.top, cy), b.bottom = std::max(b.bottom, cy);
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          int nx = cx + dx[k], ny = cy + dy[k];
          if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
          size_t j = static_cast<size_t>(ny - y0) * w + (nx - x0);
          if (seen[j] || IsGreen(shot.pixel(nx, ny))) continue;
          seen[j] = 1;
          stack.push_back({nx, ny});
        }
      }
      if (b.right - b.left >= 20 && b.bottom - b.top >= 20) tiles.push_back(b);
    }
  }
  return tiles;
}

bool IsShadow(QRgb p) { return qRed(p) == 0x81 && qGreen(p) == 0x81 && qBlue(p) == 0x81; }

// Touching tiles form one region; cut each region into cells at the tiles' grey shadow lines (the
// right-most column and the bottom row of every tile, which the selection never changes).
std::vector<Box> SplitIntoCells(const QImage& shot, const std::vector<Box>& regions) {
  std::vector<Box> cells;
  for (const Box& r : regions) {
    std::vector<int> rights, bottoms;
    for (int x = r.left; x <= r.right; ++x)
      if (IsShadow(shot.pixel(x, r.top + 1)) && (x == r.right || !IsShadow(shot.pixel(x + 1, r.top + 1))))
        rights.push_back(x);
    for (int y = r.top; y <= r.bottom; ++y)
      if (IsShadow(shot.pixel(r.left + 1, y)) && (y == r.bottom || !IsShadow(shot.pixel(r.left + 1, y + 1))))
        bottoms.push_back(y);
    int top = r.top;
    for (int b : bottoms) {
      int left = r.left;
      for (int rt : rights) {
        // A row may hold fewer tiles than the first: keep only cells that are not board green.
        if (!IsGreen(shot.pixel((left + rt) / 2, (top + b) / 2))) cells.push_back({left, top, rt, b});
        left = rt + 1;
      }
      top = b + 1;
    }
  }
  return cells;
}

int CountColor(const QImage& shot, const Box& b, QRgb color) {
  int n = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
  return n;
}

bool AnyBlue(const QImage& shot, const Box& b) {
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (IsBlue(shot.pixel(x, y))) return true;
  return false;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Looks again and again until the condition holds or `ms` milliseconds have passed.
template <typename Condition>
bool WaitFor(Condition condition, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (condition()) return true;
    Sleep(50);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace

TEST(TessoraUnderX, DialogEnterTitleSelectAndRemoveAPair) {
  const std::string program = BuildDir() + "/bin/tessora";
  const std::string play = BuildDir() + "/play";
  if (!XServer::ToolsAvailable()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  if (access(program.c_str(), X_OK) != 0 || access((play + "/HiraDemo.til").c_str(), R_OK) != 0)
    GTEST_SKIP() << "the program or its play folder is not built";

  XServer x;
  ASSERT_TRUE(x.Started());
  char dirTemplate[] = "/tmp/tessora-x11-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  ASSERT_EQ(std::system(("cp -r " + play + "/. " + dir + "/").c_str()), 0);

  int pid = StartProgram({program},
                         {"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy",
                          "XDG_CONFIG_HOME=" + dir + "/config", "HOME=" + dir},
                         dir);
  std::string dialog = x.WaitForWindow("^Game Start$", 30000);
  ASSERT_FALSE(dialog.empty()) << "no Game Start dialog appeared";

  // Enter presses START GAME.
  x.Run("xdotool windowfocus --sync " + dialog);
  x.Run("xdotool key --clearmodifiers Return");
  std::string main = x.WaitForWindow("^Tessora -- ", 10000);
  ASSERT_FALSE(main.empty()) << "no Game started";
  EXPECT_EQ(x.WindowName(main), "Tessora -- ``HiraDemo'' -- Level 3");

  // Where the window is on the screen.
  std::string geometry = x.Run("xdotool getwindowgeometry --shell " + main);
  auto field = [&](const std::string& key) {
    size_t at = geometry.find(key + "=");
    return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + key.size() + 1);
  };
  int wx = field("X"), wy = field("Y"), ww = field("WIDTH"), wh = field("HEIGHT");
  ASSERT_GT(ww, 0);

  const std::string shotPath = dir + "/shot.png";
  auto look = [&](std::vector<Box>* cells) {
    EXPECT_TRUE(x.Screenshot(shotPath));
    QImage shot(QString::fromStdString(shotPath));
    *cells = SplitIntoCells(shot, FindTiles(shot, wx, wy, ww, wh));
    return shot;
  };

  std::vector<Box> cells;
  WaitFor(
      [&] {
        look(&cells);
        return cells.size() == 6u;
      },
      10000);
  ASSERT_EQ(cells.size(), 6u) << "level 3 shows three pairs";

  // A click selects: the tile turns blue (white exclusive-or yellow).
  x.Run("xdotool mousemove " + std::to_string(cells[0].CenterX()) + " " + std::to_string(cells[0].CenterY()) +
        " click 1");
  // A loaded machine may take a while to show it: look again for up to three seconds.
  QImage shot;
  WaitFor(
      [&] {
        shot = look(&cells);
        return cells.size() == 6u && AnyBlue(shot, cells[0]);
      },
      3000);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_TRUE(AnyBlue(shot, cells[0])) << "the clicked tile shows the selection";
  Sleep(600);  // longer than a double click
  x.Run("xdotool click 1");  // the same tile again: deselected

  // Find a pair: a stroke tile (black strokes) against a romanization tile (dark blue text). Clicks on
  // one tile are kept further apart than a double click.
  Sleep(600);
  auto click = [&](const Box& c) {
    x.Run("xdotool mousemove " + std::to_string(c.CenterX()) + " " + std::to_string(c.CenterY()) + " click 1");
  };
  bool removed = false;
  std::vector<Box> board;
  QImage now = look(&board);
  ASSERT_EQ(board.size(), 6u);
  std::vector<Box> strokes, texts;
  for (const Box& c : board) (CountColor(now, c, qRgb(0, 0, 0)) > 10 ? strokes : texts).push_back(c);
  ASSERT_EQ(strokes.size(), 3u) << "three stroke faces";
  for (size_t a = 0; a < strokes.size() && !removed; ++a) {
    for (size_t b = 0; b < texts.size() && !removed; ++b) {
      click(strokes[a]);
      Sleep(300);
      click(texts[b]);
      std::vector<Box> after;
      removed = WaitFor(
          [&] {
            look(&after);
            return after.size() == 4u;
          },
          1000);
      if (removed) break;
      // A mistake: the selection stayed on the stroke tile; take it off again.
      Sleep(600);
      click(strokes[a]);
      Sleep(600);
    }
  }
  EXPECT_TRUE(removed) << "no pair could be matched by clicking";

  StopProgram(pid);
  std::system(("rm -rf " + dir).c_str());
}
