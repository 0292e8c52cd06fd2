/*
 * Checks, on real files in a temporary folder, that a save either replaces its target completely
 * or leaves it as it was, and that the readers stop where their data ends. The writer tests write
 * through AtomicFileWriter, end with Commit or with the writer's destruction, then read the target
 * back or list the folder, where a forgotten temporary file would show up. The write limit, the
 * umask and the alarm belong to the whole process, so they are put back after use. The memory
 * source and sink tests need no files.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteIO.h"

namespace {

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it made into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/tessora-byteio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    target_ = dir_ + "/Kana.SC";
  }
  void TearDown() override {
    // Lifts the limit also for a test that stopped early, as it would otherwise make later saves
    // fail.
    plat::SetWriteFailureAfter(SIZE_MAX);
    // POSIX remove also takes an empty folder, so what the tests make besides files goes too;
    // rmdir needs the folder empty.
    for (const std::string& name : Files()) std::remove((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }
  // The names come in the order of the folder, which is not sorted; a test that expects several
  // has to sort them.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    DIR* d = opendir(dir_.c_str());
    while (const dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    return names;
  }
  void WriteTarget(const std::string& text) {
    plat::AtomicFileWriter writer(target_);
    ASSERT_EQ(writer.Write(text.data(), text.size()), text.size());
    ASSERT_TRUE(writer.Commit());
  }
  // The marker keeps a missing file apart from an empty one.
  std::string ReadTarget() const {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(target_, &bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
  }

  std::string dir_;
  std::string target_;
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
  WriteTarget("old scores");
  // The new text is shorter, so a tail of the old one would show if the file were overwritten in
  // place.
  WriteTarget("new");
  EXPECT_EQ(ReadTarget(), "new");
  EXPECT_EQ(Files(), std::vector<std::string>{"Kana.SC"});
}

TEST_F(AtomicFileWriterTest, FailureAfterSomeBytesKeepsTheTargetAndRemovesTheTemporaryFile) {
  WriteTarget("old scores");
  // The writes ask for ten bytes in all, so each limit fails somewhere: 0 and 3 cut the first
  // write short, 9 lets it through whole and stops the second after four.
  for (size_t failAfter : {size_t{0}, size_t{3}, size_t{9}}) {
    plat::SetWriteFailureAfter(failAfter);
    plat::AtomicFileWriter writer(target_);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_EQ(writer.Write("0123456789", 5), std::min<size_t>(5, failAfter));
    writer.Write("56789", 5);
    EXPECT_TRUE(writer.Failed()) << failAfter;
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadTarget(), "old scores");
    // The writer still exists here, so the temporary file must be gone by the time Commit has
    // failed, not just at destruction.
    EXPECT_EQ(Files(), std::vector<std::string>{"Kana.SC"});
  }
}

TEST_F(AtomicFileWriterTest, DestructionWithoutCommitChangesNothing) {
  {
    plat::AtomicFileWriter writer(target_);
    writer.Write("abandoned", 9);
  }
  EXPECT_EQ(ReadTarget(), "<missing>");
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFileWriterTest, UnwritableFolderFailsWithoutCreatingAnything) {
  plat::AtomicFileWriter writer(dir_ + "/no such folder/x.SC");
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(writer.Write("x", 1), 0u);
  EXPECT_FALSE(writer.Commit());
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFileWriterTest, ATargetNameNearTheNameLimitSaves) {
  // A TileSet name of about 240 bytes: its side file's name still fits, and so must the save.
  for (size_t length : {size_t{237}, size_t{250}, size_t{255}}) {
    // The length counts the three characters of .SC. At 255, a usual limit for a file name,
    // nothing can be added to the target's name, so the temporary file needs a shorter base than
    // that.
    target_ = dir_ + "/" + std::string(length - 3, 'k') + ".SC";
    WriteTarget("scores of " + std::to_string(length));
    EXPECT_EQ(ReadTarget(), "scores of " + std::to_string(length));
    EXPECT_EQ(Files().size(), 1u) << "no temporary file is left";
    std::remove(target_.c_str());
  }
}

TEST_F(AtomicFileWriterTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSave) {
  WriteTarget("old scores");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::AtomicFileWriter writer(target_);
    writer.Write("half", 4);
    _exit(0);  // gone in the middle of the save, as if killed: nothing removes the temporary file
  }
  int status = 0;
  // Waiting for the child ends it for good, so its process id stands for no running process when
  // the next save meets the files that carry it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(Files().size(), 2u) << "the killed save left its temporary file";
  // An earlier version named its temporary files after the whole target.
  const std::string older = target_ + ".tmp" + std::to_string(child) + "-0-1234";
  std::fclose(std::fopen(older.c_str(), "wb"));
  // Carries the same process id as the other stale file, so the target's name is what tells them
  // apart.
  const std::string otherTargets = dir_ + "/Other.SC.tmp" + std::to_string(child) + "-0-1234";
  std::fclose(std::fopen(otherTargets.c_str(), "wb"));

  WriteTarget("new scores");
  EXPECT_EQ(ReadTarget(), "new scores");
  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Kana.SC", "Other.SC.tmp" + std::to_string(child) + "-0-1234"}))
      << "only this target's stale files go";
}

TEST_F(AtomicFileWriterTest, AnUnchangedTargetKeepsItsFileAndAChangedOneIsReplaced) {
  WriteTarget("Ann 42 3");
  utimbuf old{946684800, 946684800};  // 1 January 2000
  ASSERT_EQ(utime(target_.c_str(), &old), 0);
  struct stat before, after;
  ASSERT_EQ(stat(target_.c_str(), &before), 0);

  {
    plat::AtomicFileWriter writer(target_);
    // Written in two parts, so the comparison has to carry on across writes.
    writer.Write("Ann ", 4);
    writer.Write("42 3", 4);
    EXPECT_TRUE(writer.Commit());
    EXPECT_TRUE(writer.Unchanged());
  }
  ASSERT_EQ(stat(target_.c_str(), &after), 0);
  // The same inode means that no new file took the target's place, the same time that it was not
  // rewritten.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(Files(), std::vector<std::string>{"Kana.SC"});

  // A longer, a shorter and a different text of the same length are each written in full.
  for (const std::string& changed :
       {std::string("Ann 42 3 Bob"), std::string("Ann 4"), std::string("Ann 41 3")}) {
    ASSERT_EQ(stat(target_.c_str(), &before), 0);
    plat::AtomicFileWriter writer(target_);
    writer.Write(changed.data(), changed.size());
    EXPECT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.Unchanged());
    EXPECT_EQ(ReadTarget(), changed);
    ASSERT_EQ(stat(target_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << changed << ": replaced by a new file, not rewritten in place";
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"Kana.SC"});
}

TEST_F(AtomicFileWriterTest, AReplacedFileKeepsItsPermissionsAndANewOneTakesThemFromTheUmask) {
  // With 022 a new file gets 0644, so a replaced file that still has 0666 shows that its old bits
  // were kept.
  const mode_t umaskBefore = umask(022);
  const auto modeOf = [this]() {
    struct stat info;
    return stat(target_.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
  };
  // 0666: bits the umask would take, 0444: a file nobody may write to, which a save still replaces.
  for (mode_t mode : {0600, 0640, 0666, 0444, 0000}) {
    WriteTarget("old scores");
    ASSERT_EQ(chmod(target_.c_str(), mode), 0);
    // The text differs from the first, because an equal one would leave the old file, and its
    // mode, in place.
    WriteTarget("new scores " + std::to_string(mode));
    EXPECT_EQ(ReadTarget(), "new scores " + std::to_string(mode));
    EXPECT_EQ(modeOf(), static_cast<int>(mode)) << std::oct << mode;
    std::remove(target_.c_str());
  }
  for (mode_t mask : {022, 002, 077}) {
    umask(mask);
    WriteTarget("first scores");
    // 0666 & ~022 is 0644; with 002 it is 0664, with 077 it is 0600.
    EXPECT_EQ(modeOf(), static_cast<int>(0666 & ~mask)) << "umask " << std::oct << mask;
    std::remove(target_.c_str());
  }
  umask(umaskBefore);
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFileWriterTest, AFolderInTheTargetsPlaceFailsAndSaysSo) {
  ASSERT_EQ(mkdir(target_.c_str(), 0755), 0);
  {
    plat::AtomicFileWriter writer(target_);
    // The folder goes unnoticed on opening; it is Commit that cannot put a file in its place.
    ASSERT_TRUE(writer.IsOpen());
    writer.Write("x", 1);
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), EISDIR);
  }
  plat::SetWriteFailureAfter(0);
  plat::AtomicFileWriter full(dir_ + "/Full.SC");
  full.Write("x", 1);
  EXPECT_EQ(full.Error(), ENOSPC) << "a simulated full disk reads as one";
  EXPECT_FALSE(full.Commit());
  rmdir(target_.c_str());
  EXPECT_TRUE(Files().empty());
}

TEST_F(AtomicFileWriterTest, FileSourceReadsAndCountsWhatIsLeft) {
  WriteTarget("abcdef");
  std::FILE* file = plat::OpenForReading(target_);
  ASSERT_NE(file, nullptr);
  plat::FileSource source(file);
  EXPECT_EQ(source.Remaining(), 6u);
  char buffer[8] = {0};
  EXPECT_EQ(source.Read(buffer, 4), 4u);
  EXPECT_EQ(source.Remaining(), 2u);
  EXPECT_EQ(source.Read(buffer, 8), 2u);
  EXPECT_EQ(source.Remaining(), 0u);
  // The source just borrows the file; closing it is left to the caller.
  std::fclose(file);
  EXPECT_EQ(plat::OpenForReading(dir_ + "/missing"), nullptr);
}

// Only regular files are read: anything else reads as missing at once, never blocks and is never read
// without end.
TEST_F(AtomicFileWriterTest, OnlyRegularFilesWithinTheLimitAreOpened) {
  // Opening a fifo for reading waits for a writer, and /dev/zero has no end, so both must be
  // turned away before reading.
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir_ + "/zero").c_str()), 0);
  ASSERT_EQ(mkdir((dir_ + "/folder").c_str(), 0700), 0);
  WriteTarget("abcdef");
  ASSERT_EQ(symlink(target_.c_str(), (dir_ + "/link").c_str()), 0);
  struct Case {
    std::string name;
    // The largest size accepted: the six bytes of Kana.SC open with a limit of 6 and are too large
    // for 5.
    uint64_t limit;
    plat::OpenResult expected;
  };
  const Case cases[] = {
      {"fifo", plat::kAnySize, plat::OpenResult::kMissing},
      {"zero", plat::kAnySize, plat::OpenResult::kMissing},
      {"folder", plat::kAnySize, plat::OpenResult::kMissing},
      {"missing", plat::kAnySize, plat::OpenResult::kMissing},
      {"Kana.SC", 5, plat::OpenResult::kTooLarge},
      {"Kana.SC", 6, plat::OpenResult::kOpened},
      {"link", plat::kAnySize, plat::OpenResult::kOpened},  // a link to a regular file is that file
  };
  alarm(10);  // a blocking open would hang the test otherwise
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as kOpened, so a failing call that leaves it unset is noticed.
    plat::OpenResult result = plat::OpenResult::kOpened;
    std::FILE* file = plat::OpenForReading(dir_ + "/" + c.name, c.limit, &result);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(file != nullptr, c.expected == plat::OpenResult::kOpened);
    if (file != nullptr) std::fclose(file);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(plat::ReadWholeFile(dir_ + "/" + c.name, &bytes, c.limit, &result),
              c.expected == plat::OpenResult::kOpened);
    EXPECT_EQ(result, c.expected);
  }
  alarm(0);
}

TEST(MemorySourceTest, ReadsUpToTheEnd) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  plat::MemorySource source(bytes);
  uint8_t out[4] = {0};
  EXPECT_EQ(source.Read(out, 2), 2u);
  EXPECT_EQ(source.Remaining(), 1u);
  EXPECT_EQ(source.Read(out, 4), 1u);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(source.Read(out, 4), 0u);
  plat::MemorySink sink;
  sink.Write(bytes.data(), 3);
  sink.Write(bytes.data(), 1);
  EXPECT_EQ(sink.Bytes(), (std::vector<uint8_t>{1, 2, 3, 1}));
}

TEST(MemorySourceTest, HeldBytesFollowReadsAndSkips) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  plat::MemorySource source(bytes);
  uint8_t out[2] = {0};
  ASSERT_EQ(source.Read(out, 1), 1u);
  size_t held = 0;
  // Held points into the vector itself, so the vector has to outlive the pointer. It does not use
  // up any bytes: Skip(2) still counts from the second one and leaves 4 and 5.
  const uint8_t* at = source.Held(&held);
  EXPECT_EQ(held, 4u);
  EXPECT_EQ(at, bytes.data() + 1);
  source.Skip(2);
  EXPECT_EQ(source.Remaining(), 2u);
  ASSERT_EQ(source.Read(out, 2), 2u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 5);
  source.Held(&held);
  EXPECT_EQ(held, 0u);
}

}  // namespace
