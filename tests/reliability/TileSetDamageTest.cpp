// Every shipped TileSet, cut short at every length and with random bytes changed, is read without a
// crash, a hang or a leak (the suite also runs under AddressSanitizer), with a failure status for
// every cut, and with at most the one message a failed face may show.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"

namespace {

// The ending is compared in lower case only. The size check comes first because substr would throw
// on a start position that wrapped below zero. An empty result makes both tests skip instead of
// passing without having read anything.
std::vector<std::string> ShippedTileSets() {
  std::vector<std::string> files;
  for (const std::string& file : FilesIn(BuildDir() + "/play"))
    if (file.size() > 4 && file.substr(file.size() - 4) == ".til") files.push_back(file);
  return files;
}

// Collects the text of the message boxes shown while it lives and answers them with OK, so a read
// never waits for a person. The responder holds this object's address, and the destructor clears
// it rather than restoring an earlier one, so counters must not be nested, copied or moved.
class MessageCounter {
 public:
  MessageCounter() {
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      texts.push_back(box.text);
      return plat::kIdOk;
    });
  }
  ~MessageCounter() { plat::SetMessageBoxResponder(nullptr); }
  std::vector<std::string> texts;
};

bool IsReaderMessage(const std::string& text) {
  return text == "TileTopper::WithTypeCodeReadFrom...() error 2" ||
         text == "TileTopper::WithTypeCodeReadFrom...() error 3";
}

// The source is given length, not the size of the vector, so a cut needs no copy of the bytes. The
// TileSet is destroyed on return, which also exercises the cleanup of a half-read one.
int ReadBytes(const std::vector<uint8_t>& bytes, size_t length) {
  TileSet tileSet;
  plat::MemorySource source(bytes.data(), length);
  return tileSet.ReadFrom(source);
}

}  // namespace

TEST(TileSetDamage, EveryPrefixOfAShippedTileSetFailsWithAtMostOneMessage) {
  std::vector<std::string> files = ShippedTileSets();
  if (files.empty()) GTEST_SKIP() << "the play folder is not built";
  for (const std::string& file : files) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(file, &bytes)) << file;
    // The whole file must read first, or the failures of its prefixes would prove nothing.
    ASSERT_EQ(ReadBytes(bytes, bytes.size()), 0) << file << " reads whole";
    for (size_t length = 0; length < bytes.size(); ++length) {
      MessageCounter messages;
      EXPECT_EQ(ReadBytes(bytes, length), TileSet::kReadError) << file << " cut at " << length;
      ASSERT_LE(messages.texts.size(), 1u) << file << " cut at " << length;
      if (!messages.texts.empty()) {
        EXPECT_TRUE(IsReaderMessage(messages.texts[0])) << messages.texts[0];
      }
    }
  }
}

TEST(TileSetDamage, RandomByteChangesAreReadWithAKnownStatusAndAtMostOneMessage) {
  std::vector<std::string> files = ShippedTileSets();
  if (files.empty()) GTEST_SKIP() << "the play folder is not built";
  // The fixed seed repeats the same damage on each run over the same files. One generator serves
  // the whole list, so adding a file shifts the damage done to those after it.
  std::mt19937 random(20261222);
  for (const std::string& file : files) {
    std::vector<uint8_t> original;
    ASSERT_TRUE(plat::ReadWholeFile(file, &original)) << file;
    for (int trial = 0; trial < 10000; ++trial) {
      std::vector<uint8_t> bytes = original;
      int flips = 1 + static_cast<int>(random() % 4);
      // The mask is 1 to 255, never 0, so a single change really alters its byte. Two changes can
      // still hit one position and cancel out, and this is one way status 0 can come about.
      for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
      MessageCounter messages;
      int status = ReadBytes(bytes, bytes.size());
      EXPECT_TRUE(status == 0 || status == TileSet::kReadNoMemory || status == TileSet::kReadError ||
                  status == TileSet::kReadBadFormat)
          << file << " trial " << trial << " status " << status;
      ASSERT_LE(messages.texts.size(), 1u) << file << " trial " << trial;
      if (!messages.texts.empty()) {
        EXPECT_TRUE(IsReaderMessage(messages.texts[0])) << messages.texts[0];
      }
    }
  }
}
