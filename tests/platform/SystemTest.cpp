#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "platform/System.h"

namespace {

void Touch(const std::string& path, const std::string& text = "x") {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Runs each test in a fresh working directory, as the program runs in its play folder.
class WorkingDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessora-system-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    old_ = old;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    plat::SetSoundObserver(nullptr);
    ASSERT_EQ(chdir(old_.c_str()), 0);
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string dir_;
  std::string old_;
};

// A valid WAV of a few milliseconds of silence, or of a square wave.
void WriteWav(const std::string& path, bool loud = false, uint32_t samples = 441) {
  std::vector<uint8_t> b;
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + samples * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(loud ? static_cast<uint16_t>((i / 25) % 2 ? 12000 : -12000) : 0);
  Touch(path, std::string(b.begin(), b.end()));
}

TEST_F(WorkingDirTest, SoundNamesMapToWavFilesHereThenInSounds) {
  ASSERT_EQ(mkdir("sounds", 0755), 0);
  WriteWav("pop01.wav");
  WriteWav("sounds/KA.wav");
  WriteWav("sounds/shi.wav");
  std::vector<std::pair<std::string, std::string>> seen;
  plat::SetSoundObserver([&seen](const std::string& name, const std::string& file) { seen.emplace_back(name, file); });
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"pop01", "pop01.wav"},
      {"pop01.wav", "pop01.wav"},
      {"KA", "sounds/KA.wav"},
      {"SHI", "sounds/shi.wav"},  // letter case is not significant, as on the original system
      {"missing", ""},
      {"", ""},
      {"../pop01", ""},
      {"sounds/KA", ""},
      {"sounds\\KA", ""},
  };
  for (const Case& c : cases) {
    seen.clear();
    const bool played = plat::PlaySoundAsync(c.name);
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].first, c.name);
    EXPECT_EQ(seen[0].second, c.file) << c.name;
    EXPECT_EQ(played, c.file[0] != '\0') << c.name;
  }
}

// SDL's disk driver writes what the device plays to a file; a second process of this test program
// plays with it, as the device of this one is opened already. Returns the bytes that were not silent.
size_t LoudBytesPlayedBy(const std::string& dir, const char* mode) {
  const std::string raw = dir + "/played-" + mode + ".raw";
  const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
  const std::string command = "cd '" + dir + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw +
                              "' TESSORA_SOUND_CHILD=" + mode + " '" + self +
                              "' --gtest_filter=WorkingDirTest.PlaysForTheDeviceTest >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << mode;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(plat::ReadWholeFile(raw, &bytes)) << mode;
  size_t loud = 0;
  for (uint8_t b : bytes) loud += b != 0;
  return loud;
}

TEST_F(WorkingDirTest, SoundReachesTheAudioDeviceAndANewOneReplacesIt) {
  // 20 ms of the square wave become about 3500 bytes at 44.1 kHz, 16-bit stereo; the rest is silence.
  EXPECT_GT(LoudBytesPlayedBy(dir_, "short"), 3000u);
  // A second of the wave is cut off at once by a silent sound: at most a device buffer of it plays.
  EXPECT_LT(LoudBytesPlayedBy(dir_, "replaced"), 20000u);
}

// True when the sound library is mapped into this process.
bool SoundLibraryLoaded() {
  std::vector<uint8_t> maps;
  EXPECT_TRUE(plat::ReadWholeFile("/proc/self/maps", &maps));
  return std::string(maps.begin(), maps.end()).find("libSDL2") != std::string::npos;
}

TEST_F(WorkingDirTest, PlaysForTheDeviceTest) {
  const char* mode = std::getenv("TESSORA_SOUND_CHILD");
  if (mode == nullptr) GTEST_SKIP() << "runs only inside the device test";
  const bool replaced = std::string(mode) == "replaced";
  WriteWav("beep.wav", true, replaced ? 22050 : 441);
  WriteWav("quiet.wav");
  // A program that has played nothing has not loaded the sound library; its first sound loads it.
  ASSERT_FALSE(SoundLibraryLoaded());
  ASSERT_TRUE(plat::PlaySoundAsync("beep"));
  ASSERT_TRUE(SoundLibraryLoaded());
  if (replaced) {
    ASSERT_TRUE(plat::PlaySoundAsync("quiet"));
  }
  // The disk device writes what it plays as it plays it: wait until 300 ms of output (44.1 kHz,
  // 16-bit stereo) are in its file, which covers the sounds and the device's buffers.
  const char* raw = std::getenv("SDL_DISKAUDIOFILE");
  ASSERT_NE(raw, nullptr);
  struct stat info {};
  for (int i = 0; i < 500; ++i) {
    if (stat(raw, &info) == 0 && info.st_size >= 44100 * 4 * 3 / 10) break;
    usleep(10000);
  }
  EXPECT_GE(info.st_size, 44100 * 4 * 3 / 10) << "the device wrote too little in 5 s";
}

TEST_F(WorkingDirTest, DamagedSoundFilePlaysNothing) {
  Touch("broken.wav", "RIFF but not really");
  EXPECT_FALSE(plat::PlaySoundAsync("broken"));
}

TEST_F(WorkingDirTest, ListsFilesByEndingWithoutRegardToCase) {
  Touch("Kana.til");
  Touch("HIRA.TIL");
  Touch("notes.txt");
  Touch("til");
  ASSERT_EQ(mkdir("folder.til", 0755), 0);
  std::vector<std::string> names = plat::ListFilesEndingWith(".til");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"HIRA.TIL", "Kana.til"}));
  EXPECT_TRUE(plat::FileExists("Kana.til"));
  EXPECT_FALSE(plat::FileExists("folder.til"));
  EXPECT_FALSE(plat::FileExists("nothing"));
  std::string cwd;
  ASSERT_TRUE(plat::GetCurrentDir(&cwd));
  EXPECT_NE(cwd.find("tessora-system-"), std::string::npos);
}

TEST_F(WorkingDirTest, CopyReplacesTheTargetAndFailsWithoutASource) {
  Touch("Instructions.doc", "manual");
  Touch("copy.doc", "old");
  EXPECT_TRUE(plat::CopyFileReplacing("Instructions.doc", "copy.doc"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("copy.doc", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "manual");
  EXPECT_FALSE(plat::CopyFileReplacing("missing.doc", "copy.doc"));
  ASSERT_TRUE(plat::ReadWholeFile("copy.doc", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "manual");
}

TEST_F(WorkingDirTest, FindsTheOpenerOnlyForExistingDocuments) {
  std::string program = "unchanged";
  EXPECT_EQ(plat::FindProgramForDocument("ReadMe.doc", &program), 2);
  EXPECT_EQ(program, "unchanged");
  Touch("ReadMe.doc");
  // No opener on an empty PATH: no program is associated.
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  setenv("PATH", dir_.c_str(), 1);
  EXPECT_EQ(plat::FindProgramForDocument("ReadMe.doc", &program), 31);
  // A stand-in opener on PATH is found.
  Touch("xdg-open", "#!/bin/sh\nexit 0\n");
  chmod("xdg-open", 0755);
  EXPECT_GT(plat::FindProgramForDocument("ReadMe.doc", &program), 32);
  EXPECT_EQ(program, dir_ + "/xdg-open");
  setenv("PATH", saved.c_str(), 1);
}

// xdg-open only finds out when it runs that no application opens a document: the lookup asks the
// desktop first, and reports no association while no application claims the document's type.
TEST_F(WorkingDirTest, TheOpenerCountsOnlyWhenAnApplicationClaimsTheDocument) {
  Touch("ReadMe.doc", "{\\rtf1\\ansi Read me.\\par}");
  mkdir("data", 0755);
  mkdir("data/applications", 0755);
  mkdir("config", 0755);
  const std::pair<const char*, std::string> variables[] = {
      {"XDG_DATA_HOME", dir_ + "/data"}, {"XDG_DATA_DIRS", dir_ + "/data"},
      {"XDG_CONFIG_HOME", dir_ + "/config"}, {"XDG_CONFIG_DIRS", dir_ + "/config"}};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] : variables) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old != nullptr ? old : "");
    setenv(name, value.c_str(), 1);
  }
  std::string program;
  EXPECT_EQ(plat::FindProgramForDocument("ReadMe.doc", &program), 31) << "no application claims it";
  Touch("data/applications/reader.desktop",
        "[Desktop Entry]\nType=Application\nName=Reader\nExec=true %f\nMimeType=text/rtf;\n");
  EXPECT_GT(plat::FindProgramForDocument("ReadMe.doc", &program), 32) << "a reader claims it";
  for (const auto& [name, value] : saved) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

TEST_F(WorkingDirTest, StartsProgramsWithArgumentsUntouchedByAShell) {
  Touch("record.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n");
  chmod("record.sh", 0755);
  const std::string script = dir_ + "/record.sh";
  EXPECT_GT(plat::StartProgram(script, {"a b", "$(touch pwned)", "x;y"}), 32);
  std::vector<uint8_t> bytes;
  // The program runs on its own; wait up to five seconds for what it wrote.
  for (int i = 0; i < 500 && (bytes.empty() || bytes.back() != '|'); ++i) {
    usleep(10000);
    plat::ReadWholeFile(script + ".out", &bytes);
  }
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a b|$(touch pwned)|x;y|");
  EXPECT_FALSE(plat::FileExists("pwned"));
  EXPECT_EQ(plat::StartProgram(dir_ + "/no-such-program", {}), 2);

  std::vector<std::string> seen;
  plat::SetStartObserver([&seen](const std::string& program, const std::vector<std::string>& args) {
    seen.push_back(program);
    seen.insert(seen.end(), args.begin(), args.end());
    return 42;
  });
  EXPECT_EQ(plat::StartProgram("opener", {"doc"}), 42);
  plat::SetStartObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"opener", "doc"}));
}

TEST(SystemTest, TickSourceAndKeyOverridesAreForTests) {
  plat::SetTickSource([] { return 77u; });
  EXPECT_EQ(plat::TickCount(), 77u);
  plat::SetTickSource(nullptr);
  const uint32_t a = plat::TickCount();
  plat::YieldProcessor();
  EXPECT_GE(plat::TickCount() - a, 1u);

  EXPECT_FALSE(plat::IsKeyDown(plat::kKeyShift));
  plat::SetKeyStateForTest(plat::kKeyShift, 1);
  plat::SetKeyStateForTest('Q', 1);
  EXPECT_TRUE(plat::IsKeyDown(plat::kKeyShift));
  EXPECT_TRUE(plat::IsKeyDown('Q'));
  plat::SetKeyStateForTest(plat::kKeyShift, -1);
  plat::SetKeyStateForTest('Q', -1);
  EXPECT_FALSE(plat::IsKeyDown(plat::kKeyShift));
  EXPECT_FALSE(plat::IsKeyDown('Q'));
}

TEST(SystemTest, InstanceLockIsHeldByTheFirstProcess) {
  EXPECT_FALSE(plat::AnotherInstanceRunning());
  EXPECT_FALSE(plat::AnotherInstanceRunning());
  // A second process of this test program sees the lock taken.
  const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
  const std::string command = "'" + self + "' --gtest_filter=SystemTest.ChildSeesTheLock >/dev/null 2>&1";
  setenv("TESSORA_LOCK_CHILD", "1", 1);
  EXPECT_EQ(std::system(command.c_str()), 0);
  unsetenv("TESSORA_LOCK_CHILD");
}

TEST(SystemTest, ChildSeesTheLock) {
  if (std::getenv("TESSORA_LOCK_CHILD") == nullptr) GTEST_SKIP() << "runs only inside the lock test";
  EXPECT_TRUE(plat::AnotherInstanceRunning());
}

TEST(SystemTest, IconsAreFoundByName) {
  const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
  const plat::IconId icon = plat::RegisterIcon("TestIcon", 2, 2, pixels);
  EXPECT_NE(icon, 0u);
  EXPECT_EQ(plat::FindIcon("TestIcon"), icon);
  EXPECT_EQ(plat::FindIcon("Other"), 0u);
  EXPECT_EQ(plat::RegisterIcon("Bad", 0, 2, pixels), 0u);
  const plat::Size screen = plat::FullScreenClientSize();
  EXPECT_GT(screen.width, 0);
  EXPECT_GT(screen.height, 0);
}

}  // namespace
