#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BoardPicture.h"
#include "XServer.h"

// The real program on a private X desktop: Xvfb with the window manager openbox (see
// XServer::Options), the program started in a fresh copy of the build's play folder with its own
// settings folder. Tests derive from it (TEST_F) and look at the windows from outside; a test that
// needs another screen or no window manager overrides ServerOptions().
class TessoraOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override;  // skips the test when the X tools or the built program are missing
  void TearDown() override;
  virtual XServer::Options ServerOptions() const { return XServer::Options(); }

  // Starts the program (QT_QPA_PLATFORM=xcb, no sound device) with further environment variables.
  void StartTessora(const std::vector<std::string>& extraEnvironment = {});
  // Waits for the "Game Start" dialog, presses Enter in it and waits for the main window to name the
  // Game; returns the main window's id ("" on failure, with the test's failure reported).
  std::string StartGameWithEnter();

  XServer& X() { return *x_; }
  const std::string& PlayDir() const { return dir_; }
  int ProgramPid() const { return pid_; }

 private:
  std::unique_ptr<XServer> x_;
  std::string dir_;
  int pid_ = -1;
};

// The same on a screen of another size.
template <int Width, int Height>
class TessoraOnScreenOf : public TessoraOnDesktop {
 protected:
  XServer::Options ServerOptions() const override {
    XServer::Options options;
    options.width = Width;
    options.height = Height;
    return options;
  }
};

// The tiles on the board inside a window's client area, one box per tile.
inline std::vector<Box> FindTileCells(const QImage& shot, const XRect& client) {
  return FindTileCells(shot, client.x, client.y, client.width, client.height);
}

// Keeps two clicks on one tile further apart than a double click.
inline void PauseLongerThanDoubleClick() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }
