#pragma once

// A byte source that holds nothing in memory, as a file read through a stream: every read goes
// through ReadBeyondHeld, so that the readers' field-by-field paths run on the same fixtures as their
// in-place paths.

#include <cstring>
#include <vector>

#include "platform/ByteIO.h"

class StreamSource final : public plat::ByteSource {
 public:
  explicit StreamSource(const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
      : bytes_(bytes.begin(),
               bytes.begin() + static_cast<std::ptrdiff_t>(size < bytes.size() ? size : bytes.size())) {}
  size_t Remaining() const override { return bytes_.size() - at_; }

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
