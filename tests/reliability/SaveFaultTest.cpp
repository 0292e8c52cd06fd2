// The player's only copy of their results survives a disk that fills up during a save and a process
// killed in the middle of one: the score file and the level defaults file afterwards hold either the
// previous content or the new one, whole, never a mix.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "newgame/LevelDefaults.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "support/TestFiles.h"

namespace {

// mkdtemp replaces the six X's in place, so the template has to be a writable array. A failure
// comes back as an empty string, which both tests check before they use the path.
std::string MakeTempDir() {
  char dir[] = "/tmp/tessora-fault-XXXXXX";
  return mkdtemp(dir) ? dir : "";
}

// The read's result is not checked here: callers compare the bytes or test them for emptiness.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  plat::ReadWholeFile(path, &bytes);
  return bytes;
}

// Fills the current table with `players` players of a few Games each.
void FillTable(int players) {
  // Names and results depend only on p and g, so the same calls on an empty table always record
  // the same Games. On a filled table the players are found again: 400 after 3 adds Games to the
  // first three and 397 new players.
  for (int p = 0; p < players; ++p) {
    PlayerScores* player = FindOrAddPlayer("Player number " + std::to_string(p));
    ASSERT_NE(player, nullptr);
    for (int g = 0; g < 5; ++g) RecordGame(player, 1 + g % 3, 30 + p + g, g % 2);
  }
}

// Makes a directory current for a scope, so that the bare file names in the tests resolve inside
// it.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) {
    // An empty string marks that there is no directory to return to.
    if (getcwd(old_, sizeof old_) == nullptr) old_[0] = '\0';
    EXPECT_EQ(chdir(dir.c_str()), 0);
  }
  ~InDirectory() {
    if (old_[0]) {
      EXPECT_EQ(chdir(old_), 0);
    }
  }

 private:
  char old_[4096];
};

}  // namespace

TEST(SaveFaults, AFullDiskKeepsThePreviousScoreAndLevelFiles) {
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  // Mounting takes root. Without it the test falls back on write failures injected through the
  // platform layer.
  bool tmpfs = geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  std::vector<std::string> messages;
  plat::SetMessageBoxResponder([&](const plat::MessageBoxInfo& box) {
    messages.push_back(box.text);
    return plat::kIdOk;
  });
  {
    InDirectory in(dir);
    LoadScoreFile("Full.til");
    FillTable(3);
    ASSERT_EQ(SaveScoreFile(), 0);
    AccessLevelDefault("Ann", "Full.til", 4, nullptr, kLevelStore);
    const std::vector<uint8_t> scoresBefore = FileBytes("Full.SC");
    const std::vector<uint8_t> levelsBefore = FileBytes("Full.DLE");
    ASSERT_FALSE(scoresBefore.empty());
    ASSERT_FALSE(levelsBefore.empty());

    if (tmpfs) {
      // Leave a few hundred bytes free: the next, larger saves cannot fit.
      FILE* filler = std::fopen("filler", "wb");
      ASSERT_NE(filler, nullptr);
      std::vector<char> block(512, 'x');
      // Flushing after each block brings a full disk to light here, instead of leaving the data in
      // the stdio buffer.
      while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
      }
      std::fclose(filler);
    } else {
      plat::SetWriteFailureAfter(scoresBefore.size() / 2);
    }
    FillTable(400);
    EXPECT_NE(SaveScoreFile(), 0) << "the save reports the full disk";
    EXPECT_EQ(FileBytes("Full.SC"), scoresBefore) << "the previous score file is intact";

    // Drops what the score save reported, so that messages[0] below comes from the level defaults.
    messages.clear();
    if (!tmpfs) plat::SetWriteFailureAfter(levelsBefore.size() / 2);
    AccessLevelDefault(std::string(200, 'b'), "Full.til", 7, nullptr, kLevelStore);
    // On the real small disk a single store might still fit, so up to 200 more players are added.
    // With injected failures the loop does not run.
    for (int i = 0; i < 200 && tmpfs; ++i)
      AccessLevelDefault("player " + std::string(200, 'c') + std::to_string(i), "Full.til", 2, nullptr, kLevelStore);
    plat::SetWriteFailureAfter(SIZE_MAX);
    EXPECT_FALSE(messages.empty()) << "the player is told that settings may be lost";
    if (!messages.empty()) {
      EXPECT_EQ(messages[0],
                "Your hard drive is full.  Some default settings for Tessora may be lost.  If you have some old files "
                "that you don't want, you might consider deleting them.");
    }
    // Only presence is checked, as some of the stores may have succeeded before the space ran out.
    std::vector<uint8_t> levelsAfter = FileBytes("Full.DLE");
    EXPECT_FALSE(levelsAfter.empty()) << "a level defaults file is still there";

    // No temporary file is left behind.
    std::remove("filler");
    // The pipeline exits with 0 only if it finds a name besides the two saved files, so a nonzero
    // result means nothing is left over.
    int leftovers = std::system("ls -a | grep -v -E '^(\\.|\\.\\.|Full\\.SC|Full\\.DLE)$' | grep -q .");
    EXPECT_NE(leftovers, 0) << "temporary files remain";
    DiscardScoreTable();
  }
  plat::SetMessageBoxResponder(nullptr);
  // Comes after the inner scope, because a mount that holds the current directory is busy.
  if (tmpfs) umount(dir.c_str());
  RemoveTree(dir);
}

TEST(SaveFaults, AProcessKilledWhileSavingLeavesOneWholeFile) {
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  InDirectory in(dir);
  plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });

  // The two score files the writer alternates between, and the level files its stores produce.
  std::vector<uint8_t> scoreStates[2];
  for (int k = 0; k < 2; ++k) {
    LoadScoreFile("State" + std::to_string(k) + ".til");
    FillTable(k == 0 ? 5 : 60);
    ASSERT_EQ(SaveScoreFile(), 0);
    scoreStates[k] = FileBytes("State" + std::to_string(k) + ".SC");
    DiscardScoreTable();
  }
  std::set<std::vector<uint8_t>> levelStates;
  // Stores 3, 5, 3, 5 in turn and collects the file after each, covering both the first store into
  // a missing file and later changes.
  for (int i = 0; i < 4; ++i) {
    AccessLevelDefault(std::string(100, 'a'), "Levels.til", i % 2 ? 5 : 3, nullptr, kLevelStore);
    levelStates.insert(FileBytes("Levels.DLE"));
  }
  std::remove("Levels.DLE");

  // The fixed seed repeats the same delays, 2000 to 21999 microseconds, on each run.
  std::mt19937 random(7);
  int kills = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the parent's checks; only the
      // kill ends it.
      for (int i = 0;; ++i) {
        DiscardScoreTable();
        LoadScoreFile("Killed.til");
        // Without clearing, Games would pile up on those loaded from the last save and the bytes
        // would match neither reference state.
        if (ScoreTable* table = CurrentScoreTable()) table->Clear();
        FillTable(i % 2 == 0 ? 5 : 60);
        SaveScoreFile();
        AccessLevelDefault(std::string(100, 'a'), "Levels.til", i % 2 ? 5 : 3, nullptr, kLevelStore);
      }
    }
    usleep(2000 + random() % 20000);
    kill(child, SIGKILL);
    // Waits until the child is gone, so nothing writes while the files are read.
    waitpid(child, nullptr, 0);
    ++kills;
    std::vector<uint8_t> scores = FileBytes("Killed.SC");
    // A kill may come before the first save, so empty bytes are passed over.
    if (!scores.empty()) {
      EXPECT_TRUE(scores == scoreStates[0] || scores == scoreStates[1]) << "round " << round;
    }
    std::vector<uint8_t> levels = FileBytes("Levels.DLE");
    if (!levels.empty()) {
      EXPECT_TRUE(levelStates.count(levels) == 1) << "round " << round;
    }
  }
  std::printf("save faults: %d processes killed while saving\n", kills);
  plat::SetMessageBoxResponder(nullptr);
  RemoveTree(dir);
}
