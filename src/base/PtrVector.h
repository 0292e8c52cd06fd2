#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

// The growable list used for every list of the program. The first growth gives 4 slots and every
// further growth doubles the capacity. Reading an index outside 0 .. count - 1 gives null.
// The list never owns what its entries point to. Its storage is its own, unless it was handed storage
// that it does not own (UseStorage), such as an arena's.
template <typename T>
class PtrVector {
 public:
  PtrVector() : count_(0), ownsItems_(true) {}
  ~PtrVector() { Clear(); }
  PtrVector(const PtrVector&) = delete;
  PtrVector& operator=(const PtrVector&) = delete;

  // Appends; 0, or 1 when memory runs out or the list holds 2^30 - 1 entries (the list is then unchanged).
  int Append(T* value) {
    if (count_ == kMaxCount || (capacity_ < count_ + 1 && Grow() != 0)) return 1;
    items_[count_++] = value;
    return 0;
  }

  // Grows by one step (4 slots when empty, else twice the capacity) unless the capacity is already
  // at least n, even when that step stays below n; 0, or 1 when memory runs out.
  int Reserve(int32_t n) {
    if (capacity_ >= n) return 0;
    return Grow();
  }

  // Takes storage for `capacity` entries that it does not own and that must outlive it (an arena's, so
  // that a list read from a file costs no allocation), when the list is empty and has less room; its
  // first `count` entries are the list's entries. A growth past it moves the entries into storage of
  // the list's own. Otherwise changes nothing.
  void UseStorage(T** items, int32_t capacity, int32_t count = 0) {
    if (count_ != 0 || items == nullptr || capacity <= capacity_ || count < 0 || count > capacity ||
        count > kMaxCount)
      return;
    if (ownsItems_) std::free(items_);
    items_ = items;
    capacity_ = capacity;
    count_ = count;
    ownsItems_ = false;
  }

  // Releases the storage: no items, capacity 0, count 0.
  void Clear() {
    if (ownsItems_) std::free(items_);
    ownsItems_ = true;
    items_ = nullptr;
    capacity_ = 0;
    count_ = 0;
  }

  T* At(int32_t index) const { return (index >= 0 && index < count_) ? items_[index] : nullptr; }
  void Set(int32_t index, T* value) {
    if (index >= 0 && index < count_) items_[index] = value;
  }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  // Sets the count to n (0 <= n <= count) without touching what the entries point to.
  void Truncate(int32_t n) {
    if (n >= 0 && n < count_) count_ = n;
  }

  // Removes the entry at index, closing the gap.
  void RemoveAt(int32_t index) {
    if (index < 0 || index >= count_) return;
    std::memmove(items_ + index, items_ + index + 1, sizeof(T*) * static_cast<size_t>(count_ - index - 1));
    --count_;
  }

  // Position of the first entry equal to value, or -1.
  int32_t IndexOf(const T* value) const {
    for (int32_t i = 0; i < count_; ++i)
      if (items_[i] == value) return i;
    return -1;
  }
  bool Contains(const T* value) const { return IndexOf(value) >= 0; }

  void Swap(int32_t a, int32_t b) {
    T* t = items_[a];
    items_[a] = items_[b];
    items_[b] = t;
  }

  // Tests and fault injection: makes the next n growths fail (0: none).
  static void FailNextGrowths(int n) { failGrowths_ = n; }

 private:
  static constexpr int32_t kMaxCount = (1 << 30) - 1;  // what the count's 31 bits hold

  int Grow() {
    if (failGrowths_ > 0) {
      --failGrowths_;
      return 1;
    }
    int32_t newCapacity = items_ == nullptr ? 4 : capacity_ * 2;
    if (newCapacity <= 0) return 1;  // would overflow
    T** storage = static_cast<T**>(std::malloc(sizeof(T*) * static_cast<size_t>(newCapacity)));
    if (storage == nullptr) return 1;
    if (items_ != nullptr) {
      std::memcpy(storage, items_, sizeof(T*) * static_cast<size_t>(count_));
      if (ownsItems_) std::free(items_);
    }
    items_ = storage;
    ownsItems_ = true;
    capacity_ = newCapacity;
    return 0;
  }

  T** items_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ : 31;
  bool ownsItems_ : 1;  // beside the count, so that a list takes 16 bytes
  static inline int failGrowths_ = 0;
};
