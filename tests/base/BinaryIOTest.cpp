#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/BinaryIO.h"
#include "platform/ByteIO.h"

namespace {

// A source that cannot tell how much it holds, as a pipe: only reading finds the end.
class UnsizedSource final : public plat::ByteSource {
 public:
  explicit UnsizedSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  size_t Remaining() const override { return SIZE_MAX; }

 protected:
  size_t ReadBeyondHeld(void* buffer, size_t n) override {
    if (n > bytes_.size() - at_) n = bytes_.size() - at_;
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// The player names of the score files and the keys of the level files.
TEST(BinaryIOTest, ALengthPrefixedTextEndsAtItsFirstZeroAndRefusesWhatTheDataDoesNotHold) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool ok;
    std::string text;  // what the text holds after the read; "kept" when the read must not touch it
  };
  const Case cases[] = {
      {{0x03, 0, 0, 0, 'A', 'n', 'n', '!'}, true, "Ann"},
      {{0x05, 0, 0, 0, 'A', 'n', 'n', 0, 'x', '!'}, true, "Ann"},  // the rest of the field is passed over
      {{0x00, 0, 0, 0, '!'}, true, ""},
      {{0xFF, 0xFF, 0xFF, 0xFF, 'A', '!'}, false, "kept"},  // a negative length
      {{0x10, 0, 0, 0, 'A', 'n', 'n'}, false, "kept"},      // longer than the data
      {{0xFF, 0xFF, 0xFF, 0x7F, 'A'}, false, "kept"},
      {{0x03, 0, 0}, false, "kept"},  // no whole length
  };
  for (const Case& c : cases) {
    for (bool sized : {true, false}) {
      plat::MemorySource memory(c.bytes);
      UnsizedSource unsized(c.bytes);
      plat::ByteSource& source = sized ? static_cast<plat::ByteSource&>(memory) : unsized;
      std::string text = "kept";
      EXPECT_EQ(bio::ReadLengthPrefixedText(source, &text), c.ok) << c.bytes.size() << " bytes, sized " << sized;
      EXPECT_EQ(text, c.text) << c.bytes.size() << " bytes, sized " << sized;
      uint8_t next = 0;
      if (c.ok) {
        EXPECT_TRUE(bio::ReadU8(source, &next) && next == '!') << "the read stops after the field";
      }
    }
  }
}

TEST(BinaryIOTest, ALengthPrefixedTextWritesItsLengthAndBytesAndReadsBack) {
  plat::MemorySink sink;
  ASSERT_TRUE(bio::WriteLengthPrefixedText(sink, "Ann"));
  ASSERT_TRUE(bio::WriteLengthPrefixedText(sink, ""));
  EXPECT_EQ(sink.Bytes(), (std::vector<uint8_t>{0x03, 0, 0, 0, 'A', 'n', 'n', 0, 0, 0, 0}));
  plat::MemorySource source(sink.Bytes());
  std::string first, second = "kept";
  EXPECT_TRUE(bio::ReadLengthPrefixedText(source, &first) && bio::ReadLengthPrefixedText(source, &second));
  EXPECT_EQ(first, "Ann");
  EXPECT_EQ(second, "");
}

}  // namespace
