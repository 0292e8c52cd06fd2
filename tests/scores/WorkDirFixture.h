#pragma once

// Runs each test in a fresh temporary working directory, since the side files are found relative to
// it, and reads and writes the files there byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class WorkDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessora-sidefiles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // The learning record of the program under test lies in the folder too.
    const char* record = std::getenv("TESSORA_RECORD");
    previousRecord_ = record != nullptr ? record : "";
    setenv("TESSORA_RECORD", (dir_ + "/record.sqlite3").c_str(), 1);
  }
  void TearDown() override {
    if (previousRecord_.empty())
      unsetenv("TESSORA_RECORD");
    else
      setenv("TESSORA_RECORD", previousRecord_.c_str(), 1);
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The same for a text file.
  static void WriteText(const std::string& name, const std::string& text) {
    WriteFile(name, Bytes(text.begin(), text.end()));
  }
  static std::string Text(const std::string& name) {
    Bytes bytes = ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  // Every file name in the working directory, to see that no temporary file was left behind.
  // The folder's files, the learning record of the program under test (record.sqlite3 and its journal)
  // aside.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name != "record.sqlite3" && name != "record.sqlite3-wal" && name != "record.sqlite3-shm") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
  std::filesystem::path previous_;
  std::string previousRecord_;
};
