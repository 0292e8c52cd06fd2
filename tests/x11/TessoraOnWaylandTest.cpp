// The real program as a Wayland client: weston runs in an X window on a private Xvfb (its x11
// backend, drawing in software), and the program (QT_QPA_PLATFORM=wayland) draws on weston. What weston
// shows is what the X screen shows, so the screenshots and the input of the X fixture serve here too:
// xdotool's pointer and keys reach weston's window, and weston passes them to its client.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"
#include "support/TestFiles.h"

namespace {

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool WaylandPluginInstalled() {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms", "/usr/lib/aarch64-linux-gnu/qt6/plugins/platforms",
                          "/usr/lib/qt6/plugins/platforms"})
    if (access((std::string(dir) + "/libqwayland-generic.so").c_str(), R_OK) == 0) return true;
  return false;
}

class TessoraOnWeston : public TessoraOnDesktop {
 protected:
  XServer::Options ServerOptions() const override {
    XServer::Options options;
    options.windowManager = false;  // weston is the window manager of its own clients
    return options;
  }

  void SetUp() override {
    if (!OnPath("weston") || !WaylandPluginInstalled())
      GTEST_SKIP() << "weston or Qt's Wayland plugin (qt6-wayland) is not installed";
    TessoraOnDesktop::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    char runtime[] = "/tmp/tessora-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);  // mode 0700, as a runtime folder must be
    runtime_ = runtime;
    socket_ = "tessora-" + std::to_string(getpid());
    westonPid_ = StartProgram({"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + socket_,
                               "--width=1000", "--height=720", "--shell=kiosk-shell.so", "--idle-time=0"},
                              {"DISPLAY=" + X().Display(), "XDG_RUNTIME_DIR=" + runtime_}, runtime_);
    ASSERT_TRUE(WaitUntil([&] { return access((runtime_ + "/" + socket_).c_str(), F_OK) == 0; }, 10000))
        << "weston did not open its socket";
    // xdotool's search does not see weston's window: its name is read from the tree instead.
    WaitUntil(
        [&] {
          const std::string tree = X().Run("xwininfo -root -tree");
          const size_t at = tree.find("\"Weston Compositor");
          if (at == std::string::npos) return false;
          const size_t start = tree.rfind("0x", at);
          if (start == std::string::npos) return false;
          westonWindow_ = std::to_string(std::stoul(tree.substr(start, at - start), nullptr, 16));
          return true;
        },
        10000);
    ASSERT_FALSE(westonWindow_.empty()) << "weston's output window did not appear";
  }

  void TearDown() override {
    TessoraOnDesktop::TearDown();  // the program first, then its compositor
    if (westonPid_ > 0) StopProgram(westonPid_);
    if (!runtime_.empty()) RemoveTree(runtime_);
  }

  void StartOnWeston() {
    StartTessora({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_});
  }

  std::string runtime_;
  std::string socket_;
  std::string westonWindow_;
  int westonPid_ = -1;
};

}  // namespace

// A right click shows the tile's partner in its place for the hint's pause, on the screen while the
// program waits, and then the tile's own face again.
TEST_F(TessoraOnWeston, ARightClickHintIsOnTheScreenDuringItsPause) {
  StartOnWeston();
  const XRect output = X().ClientRect(westonWindow_);
  QImage shot;
  std::vector<Box> cells;
  const auto look = [&] {
    shot = X().Shot();
    cells = FindTileCells(shot, output);
    return cells.size();
  };
  // The Game Start dialog takes the first key: Enter starts the demo set's six tiles.
  ASSERT_TRUE(WaitUntil([&] { return look() == 0u && !shot.isNull(); }, 2000));
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    ASSERT_TRUE(X().PressKeys(westonWindow_, "Return"));
    started = WaitUntil([&] { return look() == 6u; }, 4000);
  }
  ASSERT_TRUE(started) << "no board of six tiles on weston";

  const Box* strokes = nullptr;
  for (const Box& cell : cells)
    if (ShowsStrokes(shot, cell) && !AnyBlue(shot, cell)) strokes = &cell;
  ASSERT_NE(strokes, nullptr) << "a stroke tile to ask about";
  const Box tile = *strokes;

  // The pointer rests on the tile and the button stays down while the screen is looked at, as a
  // player's hand may: any event from weston (a motion, the button's release) would wake the toolkit's
  // reading thread, which then sends a waiting picture as a side effect. It presses near the tile's
  // lower right corner, and weston's cursor (drawn down and right of that point) is left out of the
  // part of the tile that is looked at.
  const int x = tile.right - 3, y = tile.bottom - 3;
  const Box face{tile.left, tile.top, tile.right - 8, tile.bottom - 8};
  X().Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  X().Run("xdotool mousedown 3");
  const auto clicked = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = X().Shot();
        return !shot.isNull() && !ShowsStrokes(shot, face) && InkCount(shot, face) > 0;
      },
      1300))
      << "the partner's romanization shows in the tile during the pause";
  EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(1500))
      << "seen within the pause";
  X().Run("xdotool mouseup 3");
  EXPECT_TRUE(WaitUntil(
      [&] {
        shot = X().Shot();
        return !shot.isNull() && ShowsStrokes(shot, face);
      },
      5000))
      << "after the pause the tile shows its own strokes again";
}
