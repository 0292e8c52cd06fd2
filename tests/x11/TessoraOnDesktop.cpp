/*
 * Gives each test its own X server and a throwaway copy of the play folder, then runs the built
 * program against both. SetUp must succeed before StartTessora, which needs the display and the
 * folder; StartGameWithEnter then drives the dialog through X. TearDown also runs after a skipped
 * or failed SetUp, so it checks what exists.
 */
#include "TessoraOnDesktop.h"

#include <unistd.h>

#include <cstdlib>

#include "support/TestPaths.h"
#include "support/TestFiles.h"

void TessoraOnDesktop::SetUp() {
  const XServer::Options options = ServerOptions();
  if (!XServer::ToolsAvailable(options.windowManager))
    GTEST_SKIP() << "Xvfb, openbox, xdotool, xprop, xwininfo or import is not installed";
  const std::string program = BuildDir() + "/bin/tessora";
  const std::string play = BuildDir() + "/play";
  if (access(program.c_str(), X_OK) != 0 || access((play + "/HiraDemo.til").c_str(), R_OK) != 0)
    GTEST_SKIP() << "the program or its play folder is not built";
  x_ = std::make_unique<XServer>(options);
  ASSERT_TRUE(x_->Started()) << (x_->Display().size() > 1 ? "no window manager on " + x_->Display()
                                                          : std::string("no X server"));
  char dirTemplate[] = "/tmp/tessora-x11-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  dir_ = dirTemplate;
  // The "/." copies the folder's contents straight into dir_, not into a nested play folder.
  ASSERT_EQ(std::system(("cp -r " + play + "/. " + dir_ + "/").c_str()), 0);
}

void TessoraOnDesktop::TearDown() {
  // The program stops before its X server and its working folder go away.
  if (pid_ > 0) StopProgram(pid_);
  pid_ = -1;
  x_.reset();
  if (!dir_.empty()) RemoveTree(dir_);
}

void TessoraOnDesktop::StartTessora(const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> env = {"DISPLAY=" + x_->Display(), "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy",
                                  "XDG_CONFIG_HOME=" + dir_ + "/config", "XDG_DATA_HOME=" + dir_ + "/data",
                                  "HOME=" + dir_, "TESSORA_RECORD=" + dir_ + "/record.sqlite3"};
  // Extras follow the defaults, so a repeated name such as QT_QPA_PLATFORM=wayland comes second in
  // the list.
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  pid_ = StartProgram({BuildDir() + "/bin/tessora"}, env, dir_);
}

std::string TessoraOnDesktop::StartGameWithEnter() {
  const std::string dialog = x_->WaitForWindow("^Game Start$", 30000);
  EXPECT_FALSE(dialog.empty()) << "no Game Start dialog appeared";
  // ASSERT_* cannot be used in a function that returns a value, hence EXPECT and an explicit
  // return.
  if (dialog.empty()) return "";
  EXPECT_TRUE(x_->PressKeys(dialog, "Return")) << "the Game Start dialog did not take the focus";
  const std::string main = x_->WaitForWindow("^Tessora -- ", 10000);
  EXPECT_FALSE(main.empty()) << "no Game started";
  return main;
}
