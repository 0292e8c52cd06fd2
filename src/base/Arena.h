#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Memory for many small objects that are made together and die together, such as everything a file
// reader builds: handed out from large blocks, so that an object costs a few instructions rather
// than an allocation, and given back all at once when the arena dies. The arena runs no destructors:
// whoever places an object in it destroys it in place (calls its destructor) before the arena dies,
// and never deletes it.
class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // `bytes` bytes aligned to `align` (a power of two, at most alignof(std::max_align_t)), or null
  // when memory runs out.
  void* Allocate(size_t bytes, size_t align = alignof(std::max_align_t)) {
    const uintptr_t at =
        (reinterpret_cast<uintptr_t>(next_) + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
    if (next_ != nullptr && at <= reinterpret_cast<uintptr_t>(end_) &&
        bytes <= static_cast<size_t>(reinterpret_cast<uintptr_t>(end_) - at)) {
      next_ = reinterpret_cast<uint8_t*>(at + bytes);
      return reinterpret_cast<void*>(at);
    }
    return AllocateInNewBlock(bytes);
  }
  // Room for n objects of type T (not constructed), or null when memory runs out or n * sizeof(T)
  // would overflow.
  template <typename T>
  T* AllocateArray(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(Allocate(n * sizeof(T), alignof(T)));
  }
  // A T made in the arena from the arguments, or null when memory runs out.
  template <typename T, typename... Args>
  T* Make(Args&&... args) {
    void* at = Allocate(sizeof(T), alignof(T));
    return at != nullptr ? new (at) T(static_cast<Args&&>(args)...) : nullptr;
  }

  // True when p points into memory the arena handed out (or may still hand out).
  bool Holds(const void* p) const;
  // Bytes taken from the system, block headers included.
  size_t Reserved() const { return reserved_; }

 private:
  struct Block {
    Block* previous;
    size_t size;  // usable bytes after the header
  };
  static constexpr size_t kBlock = 256 * 1024;  // the usual block's usable bytes

  void* AllocateInNewBlock(size_t bytes);

  uint8_t* next_ = nullptr;
  uint8_t* end_ = nullptr;
  Block* last_ = nullptr;  // the block handed out from, with the earlier blocks behind it
  size_t reserved_ = 0;
};
