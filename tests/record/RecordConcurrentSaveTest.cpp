// Several processes writing the same learning record at the same moment (two copies of the game and
// the tool, two logins sharing a home): every review and count of each reaches the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "record/RecordStore.h"
#include "scores/WorkDirFixture.h"

namespace {

std::string HarnessPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("./x");
  return path.substr(0, path.rfind('/')) + "/tessora_record_save_harness";
}

pid_t StartHarness(const std::string& player, int saves, long long startMs) {
  const std::string program = HarnessPath();
  const std::string savesText = std::to_string(saves), start = std::to_string(startMs);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    execl(program.c_str(), program.c_str(), "record.sqlite3", player.c_str(), savesText.c_str(), start.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecordConcurrentSaveTest : public WorkDirTest {};

TEST_F(RecordConcurrentSaveTest, ThreeProcessesWritingAtOnceKeepEveryReviewOfEach) {
  ASSERT_EQ(access(HarnessPath().c_str(), X_OK), 0) << HarnessPath();
  constexpr int kRounds = 100;
  constexpr int kGames = 3;
  const std::vector<std::string> players = {"ann", "bob", "ann"};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    for (const char* file : {"record.sqlite3", "record.sqlite3-wal", "record.sqlite3-shm"}) std::remove(file);
    // All start on the same millisecond, a little ahead so that all are waiting for it.
    const long long startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count() +
                              30;
    std::vector<pid_t> harnesses;
    for (const std::string& player : players) harnesses.push_back(StartHarness(player, kGames, startMs));
    for (pid_t pid : harnesses) {
      ASSERT_GT(pid, 0);
      EXPECT_EQ(Wait(pid), 0);
    }
    RecordStore store;
    ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    EXPECT_EQ(store.Reviews().size(), players.size() * kGames * 3);
    const CardRecord* annA = store.Card(CardKey{"ann", "あ", "a", Direction::Read});
    const CardRecord* bobI = store.Card(CardKey{"bob", "い", "i", Direction::Read});
    ASSERT_NE(annA, nullptr);
    ASSERT_NE(bobI, nullptr);
    EXPECT_EQ(annA->reviews.size(), 2u * 2 * kGames);
    EXPECT_EQ(annA->shown, 2 * kGames);
    EXPECT_EQ(bobI->missed, kGames);
    ASSERT_EQ(bobI->confusions.size(), 1u);
    EXPECT_EQ(bobI->confusions[0].second, kGames);
    // The cached schedule is the one the merged log replays to, whichever process wrote last.
    EXPECT_EQ(annA->state.reps, store.Replayed(CardKey{"ann", "あ", "a", Direction::Read}).reps);
    if (HasFailure()) break;
  }
}

}  // namespace
