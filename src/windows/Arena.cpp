#include "windows/Arena.h"

#include <cstdlib>

namespace {
constexpr size_t kHeader = (sizeof(void*) + sizeof(size_t) + alignof(std::max_align_t) - 1) /
                           alignof(std::max_align_t) * alignof(std::max_align_t);
}  // namespace

Arena::~Arena() {
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    std::free(last_);
    last_ = previous;
  }
}

void* Arena::AllocateInNewBlock(size_t bytes) {
  // A request larger than a quarter of the next block gets a block of its own, so that the rest of
  // the current block stays in use.
  const bool own = bytes > nextBlockSize_ / 4;
  const size_t size = own ? bytes : nextBlockSize_;
  if (size > SIZE_MAX - kHeader) return nullptr;
  auto* block = static_cast<Block*>(std::malloc(kHeader + size));
  if (block == nullptr) return nullptr;
  block->size = size;
  reserved_ += kHeader + size;
  uint8_t* data = reinterpret_cast<uint8_t*>(block) + kHeader;
  if (own && last_ != nullptr) {
    // Kept behind the current block, which goes on handing out its rest.
    block->previous = last_->previous;
    last_->previous = block;
    return data;
  }
  block->previous = last_;
  last_ = block;
  next_ = data + bytes;
  end_ = data + size;
  if (nextBlockSize_ < kLargestBlock) nextBlockSize_ *= 2;
  return data;
}

bool Arena::Holds(const void* p) const {
  const auto at = reinterpret_cast<uintptr_t>(p);
  for (const Block* block = last_; block != nullptr; block = block->previous) {
    const auto first = reinterpret_cast<uintptr_t>(block) + kHeader;
    if (at >= first && at < first + block->size) return true;
  }
  return false;
}
