// Two processes saving the same learning record at the same moment (two logins sharing a home):
// the lock on the record makes them take turns, so every save of each reaches the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "record/RecordFile.h"
#include "scores/WorkDirFixture.h"

namespace {

// The helper program is looked for beside the running test binary, so the current directory does
// not matter. readlink writes no terminating zero, which is why the string is built from the
// returned length.
std::string HarnessPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("./x");
  return path.substr(0, path.rfind('/')) + "/tessora_record_save_harness";
}

pid_t StartHarness(const std::string& player, int saves, long long startMs) {
  const std::string program = HarnessPath();
  const std::string savesText = std::to_string(saves), start = std::to_string(startMs);
  // The argument strings are made before the fork, leaving the child little to do before exec. The
  // alarm outlasts exec, so a stuck helper is ended by the signal after 60 seconds. If exec fails,
  // _exit leaves without running the exit handlers copied from the parent.
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    execl(program.c_str(), program.c_str(), "Kana.stats.json", player.c_str(), savesText.c_str(), start.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Folds every ending into one number: the exit code, 128 plus the signal (SIGALRM, 14, gives 142),
// or -1 when waiting fails.
int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecordConcurrentSaveTest : public WorkDirTest {};

TEST_F(RecordConcurrentSaveTest, TwoProcessesSavingAtOnceKeepEverySaveOfBoth) {
  ASSERT_EQ(access(HarnessPath().c_str(), X_OK), 0) << HarnessPath();
  constexpr int kRounds = 100;
  constexpr int kSaves = 3;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Without this the counts would add up over the rounds: 3 after the first, 6 after the second.
    std::remove("Kana.stats.json");
    // Both start on the same millisecond, a little ahead so that both are waiting for it.
    const long long startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count() +
                              30;
    const pid_t ann = StartHarness("Ann", kSaves, startMs);
    const pid_t bob = StartHarness("Bob", kSaves, startMs);
    ASSERT_GT(ann, 0);
    ASSERT_GT(bob, 0);
    ASSERT_EQ(Wait(ann), 0);
    ASSERT_EQ(Wait(bob), 0);
    LearningRecord record;
    bool whole = false;
    ASSERT_EQ(LoadRecordFile("Kana.stats.json", &record, nullptr, &whole), kRecordOk);
    EXPECT_TRUE(whole);
    ASSERT_EQ(record.players.size(), 2u);
    for (const char* name : {"Ann", "Bob"}) {
      const PlayerRecord* player = record.Find(name);
      ASSERT_NE(player, nullptr) << name;
      ASSERT_EQ(player->pairs.size(), 2u) << name;
      // Each save adds one, so a save overwritten by the other process would leave 2 here, not 3.
      EXPECT_EQ(player->pairs[0].shown, kSaves) << name;
      EXPECT_EQ(player->pairs[1].missed, kSaves) << name;
      ASSERT_EQ(player->pairs[1].confusedWith.size(), 1u) << name;
      EXPECT_EQ(player->pairs[1].confusedWith[0].count, kSaves) << name;
    }
    // Failed EXPECT checks do not leave the loop by themselves; this stops at the first bad round.
    if (HasFailure()) break;
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Kana.stats.json"}) << "no temporary file is left";
}

}  // namespace
