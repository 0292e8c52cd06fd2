#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestFiles.h"
#include "support/TestPaths.h"

namespace {
// The source tree: from the test runner's environment, else from where this file was compiled.

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// An installed tree in a temporary folder: the launcher as bin/tessora, a stand-in for the game that
// records where and with what it was started, and a few shipped files.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-launcher-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root_ = dir;
    prefix_ = root_ + "/prefix";
    const std::string play = prefix_ + "/share/tessora/play";
    ASSERT_EQ(std::system(("mkdir -p '" + prefix_ + "/bin' '" + prefix_ + "/lib/tessora' '" + play +
                           "/sounds' '" + root_ + "/home'")
                              .c_str()),
              0);
    ASSERT_EQ(
        std::system(
            ("cp '" + SourceDir() + "/content/tessora-launcher.sh' '" + prefix_ + "/bin/tessora'").c_str()),
        0);
    Write(prefix_ + "/lib/tessora/tessora",
          "#!/bin/sh\npwd > \"" + root_ + "/started\"\necho \"$@\" >> \"" + root_ + "/started\"\n");
    chmod((prefix_ + "/lib/tessora/tessora").c_str(), 0755);
    Write(play + "/HiraDemo.til", "shipped demo");
    Write(play + "/Instructions.doc", "{\\rtf1 shipped}");
    Write(play + "/sounds/ka.wav", "shipped ka");
  }
  void TearDown() override { RemoveTree(root_); }

  // Runs the launcher from the temporary folder, with HOME in it and the given XDG_DATA_HOME (null: unset).
  int Run(const char* xdgDataHome) {
    std::string env = "cd '" + root_ + "' && env -u XDG_DATA_HOME HOME='" + root_ + "/home'";
    if (xdgDataHome != nullptr) env += std::string(" XDG_DATA_HOME='") + xdgDataHome + "'";
    int status = std::system((env + " '" + prefix_ + "/bin/tessora' --flag").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root_;
  std::string prefix_;
};

TEST_F(Launcher, FirstUseCopiesTheShippedFilesAndStartsTheGameInThePlayFolder) {
  const std::string data = root_ + "/data";
  ASSERT_EQ(Run(data.c_str()), 0);
  EXPECT_EQ(ReadAll(data + "/tessora/HiraDemo.til"), "shipped demo");
  EXPECT_EQ(ReadAll(data + "/tessora/Instructions.doc"), "{\\rtf1 shipped}");
  EXPECT_EQ(ReadAll(data + "/tessora/sounds/ka.wav"), "shipped ka");
  EXPECT_EQ(ReadAll(root_ + "/started"), data + "/tessora\n--flag\n");
}

TEST_F(Launcher, FilesAlreadyInThePlayFolderAreNeverReplaced) {
  const std::string play = root_ + "/home/.local/share/tessora";
  ASSERT_EQ(std::system(("mkdir -p '" + play + "/sounds'").c_str()), 0);
  Write(play + "/HiraDemo.til", "the player's own");
  Write(play + "/HiraDemo.SC", "scores");
  Write(play + "/sounds/ka.wav", "recorded by the player");
  // Without XDG_DATA_HOME, and with a relative one (which the base directory rules ignore), the folder
  // is ~/.local/share/tessora.
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/data"}) {
    ASSERT_EQ(Run(xdg), 0);
    EXPECT_EQ(ReadAll(play + "/HiraDemo.til"), "the player's own");
    EXPECT_EQ(ReadAll(play + "/HiraDemo.SC"), "scores");
    EXPECT_EQ(ReadAll(play + "/sounds/ka.wav"), "recorded by the player");
    EXPECT_EQ(ReadAll(play + "/Instructions.doc"), "{\\rtf1 shipped}");  // missing, so copied
    EXPECT_FALSE(Exists(play + "/HiraDemo.til.part." + std::to_string(getpid())));
  }
  EXPECT_FALSE(Exists(root_ + "/relative"));
}
}  // namespace
