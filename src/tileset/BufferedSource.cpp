/*
 * Serves small reads from one block and refills it from the inner source only once it is used up,
 * which keeps the bytes in order.
 */
#include "tileset/BufferedSource.h"

#include <cstring>
#include <new>

BufferedSource::BufferedSource(plat::ByteSource& inner)
    : inner_(inner), block_(new (std::nothrow) uint8_t[kBlock]) {}

size_t BufferedSource::ReadBeyondHeld(void* buffer, size_t n) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    if (begin_ == end_) {
      // A large request goes straight to the inner source.
      if (block_ == nullptr || n - done >= kBlock) {
        size_t got = inner_.Read(out + done, n - done);
        return done + got;
      }
      begin_ = 0;
      end_ = inner_.Read(block_.get(), kBlock);
      // Zero bytes count as the end, and the caller gets what was copied so far.
      if (end_ == 0) break;
    }
    size_t take = end_ - begin_;
    if (take > n - done) take = n - done;
    std::memcpy(out + done, block_.get() + begin_, take);
    begin_ += take;
    done += take;
  }
  return done;
}

size_t BufferedSource::Remaining() const {
  size_t inner = inner_.Remaining();
  // SIZE_MAX means the size is unknown; adding the held bytes to it would wrap round to a small
  // number.
  if (inner == SIZE_MAX) return SIZE_MAX;
  return inner + (end_ - begin_);
}
