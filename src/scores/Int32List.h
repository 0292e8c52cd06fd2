#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A growable list of signed 32-bit integers with the growth rule of PtrVector: room for 4 entries at the
// first growth, then doubling. Reading an index outside 0 .. count - 1 gives 0.
class Int32List {
 public:
  Int32List() = default;
  ~Int32List() { std::free(items_); }
  Int32List(const Int32List&) = delete;
  Int32List& operator=(const Int32List&) = delete;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  int32_t At(int32_t index) const { return (index >= 0 && index < count_) ? items_[index] : 0; }

  // Appends; 0, or 1 when memory runs out (the list is then unchanged).
  int Append(int32_t value) { return Insert(count_, value); }

  // Inserts value before position index (0 .. count); 0, or 1 when memory runs out or the index is
  // outside the list (the list is then unchanged).
  int Insert(int32_t index, int32_t value) {
    if (index < 0 || index > count_) return 1;
    if (count_ == capacity_ && Grow() != 0) return 1;
    std::memmove(items_ + index + 1, items_ + index, sizeof(int32_t) * static_cast<size_t>(count_ - index));
    items_[index] = value;
    ++count_;
    return 0;
  }

  void RemoveAt(int32_t index) {
    if (index < 0 || index >= count_) return;
    std::memmove(items_ + index, items_ + index + 1,
                 sizeof(int32_t) * static_cast<size_t>(count_ - index - 1));
    --count_;
  }

  // Keeps the first n entries (0 <= n); a larger n changes nothing.
  void Truncate(int32_t n) {
    if (n >= 0 && n < count_) count_ = n;
  }

  // Tests and fault injection: makes the next n growths of any Int32List fail (0: none).
  static void FailNextGrowths(int n) { failGrowths_ = n; }

 private:
  int Grow() {
    if (failGrowths_ > 0) {
      --failGrowths_;
      return 1;
    }
    int32_t newCapacity = items_ == nullptr ? 4 : capacity_ * 2;
    if (newCapacity <= 0) return 1;
    void* storage = std::realloc(items_, sizeof(int32_t) * static_cast<size_t>(newCapacity));
    if (storage == nullptr) return 1;
    items_ = static_cast<int32_t*>(storage);
    capacity_ = newCapacity;
    return 0;
  }

  int32_t* items_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  static inline int failGrowths_ = 0;
};
