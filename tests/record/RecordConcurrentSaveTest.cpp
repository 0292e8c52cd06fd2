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
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    execl(program.c_str(), program.c_str(), "record.sqlite3", player.c_str(), savesText.c_str(), start.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The tool merging another machine's record into the same record meanwhile.
pid_t StartMerge(const std::string& other) {
  const std::string harness = HarnessPath();
  const std::string tool = harness.substr(0, harness.rfind('/')) + "/../bin/tessora-tool";
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    execl(tool.c_str(), tool.c_str(), "merge-record", other.c_str(), static_cast<char*>(nullptr));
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

TEST_F(RecordConcurrentSaveTest, ThreeGamesAndTheToolWritingAtOnceKeepEveryReviewOfEach) {
  ASSERT_EQ(access(HarnessPath().c_str(), X_OK), 0) << HarnessPath();
  constexpr int kRounds = 100;
  constexpr int kGames = 3;
  const std::vector<std::string> players = {"ann", "bob", "ann"};
  // Another machine's record of five reviews, which the tool merges in during every round.
  constexpr size_t kOther = 5;
  {
    RecordStore other;
    ASSERT_EQ(other.Open("other.sqlite3"), StoreStatus::Ok);
    std::vector<ReviewEntry> reviews(kOther);
    for (size_t n = 0; n < kOther; ++n) {
      reviews[n].card = CardKey{"cy", "\xE3\x81\x86", "u", Direction::Read};
      reviews[n].timeMs = 1798254000000 + static_cast<int64_t>(n) * 86400000;
    }
    ASSERT_EQ(other.Append(reviews), StoreStatus::Ok);
  }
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
    harnesses.push_back(StartMerge("other.sqlite3"));
    for (pid_t pid : harnesses) {
      ASSERT_GT(pid, 0);
      EXPECT_EQ(Wait(pid), 0);
    }
    RecordStore store;
    ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    EXPECT_EQ(store.Reviews().size(), players.size() * kGames * 3 + kOther);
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
