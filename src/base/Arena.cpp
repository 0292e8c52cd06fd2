#include "base/Arena.h"

#include <cstdlib>
#include <mutex>

namespace {
constexpr size_t kHeader = (sizeof(void*) + sizeof(size_t) + alignof(std::max_align_t) - 1) /
                           alignof(std::max_align_t) * alignof(std::max_align_t);

// Blocks of the usual size that died with their arena, kept for the next arena: a program that loads
// one file after another reuses the same memory instead of having the system map and clear it anew
// each time (which costs more than all the parsing). At most kPooledBlocks blocks are kept.
constexpr size_t kPooledBlocks = 32;
std::mutex poolMutex;
void* pool[kPooledBlocks];
size_t pooled = 0;

void* TakePooledBlock() {
  std::lock_guard<std::mutex> lock(poolMutex);
  return pooled > 0 ? pool[--pooled] : nullptr;
}

// False when the pool is full (the caller frees the block).
bool PoolBlock(void* block) {
  std::lock_guard<std::mutex> lock(poolMutex);
  if (pooled == kPooledBlocks) return false;
  pool[pooled++] = block;
  return true;
}
}  // namespace

Arena::~Arena() {
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    if (last_->size != kBlock || !PoolBlock(last_)) std::free(last_);
    last_ = previous;
  }
}

void* Arena::AllocateInNewBlock(size_t bytes) {
  // A request larger than a quarter of a block gets a block of its own, so that the rest of the
  // current block stays in use.
  const bool own = bytes > kBlock / 4;
  const size_t size = own ? bytes : kBlock;
  if (size > SIZE_MAX - kHeader) return nullptr;
  void* memory = own ? nullptr : TakePooledBlock();
  if (memory == nullptr) memory = std::malloc(kHeader + size);
  if (memory == nullptr) return nullptr;
  auto* block = static_cast<Block*>(memory);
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
