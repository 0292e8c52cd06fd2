#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ByteIO.h"

// Reads another source in large blocks, so that a reader that asks for a few bytes at a time does
// not pay a call into the file layer for every field.
class BufferedSource final : public plat::ByteSource {
 public:
  explicit BufferedSource(plat::ByteSource& inner);
  BufferedSource(const BufferedSource&) = delete;
  BufferedSource& operator=(const BufferedSource&) = delete;

  size_t Remaining() const override;

 protected:
  size_t ReadBeyondHeld(void* buffer, size_t n) override;

 private:
  static constexpr size_t kBlock = 64 * 1024;

  plat::ByteSource& inner_;
  std::unique_ptr<uint8_t[]> block_;  // null when it could not be allocated: reads go straight through
  size_t begin_ = 0;
  size_t end_ = 0;
};
