#pragma once

// Byte sources and sinks for the file readers and writers, so that the same reader works on a file,
// on memory (tests) and on fuzzer input; and a file writer that replaces its target atomically.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes; returns how many were read (fewer only at the end or on an error). What the
  // source holds in memory is copied here without a call, so that readers of small fields pay none.
  size_t Read(void* buffer, size_t n) {
    if (static_cast<size_t>(end_ - next_) < n) return ReadBeyondHeld(buffer, n);
    if (n != 0) std::memcpy(buffer, next_, n);
    next_ += n;
    return n;
  }
  // Bytes left, or SIZE_MAX when unknown.
  virtual size_t Remaining() const = 0;
  // The bytes the source holds in memory from where reading stands (*n of them; none for a source that
  // holds nothing), so that a reader can parse them in place instead of copying them out field by field.
  const uint8_t* Held(size_t* n) const {
    *n = static_cast<size_t>(end_ - next_);
    return next_;
  }
  // Passes over n of the held bytes, as a read of them would (n is at most what Held gives).
  void Skip(size_t n) { next_ += n; }

 protected:
  // Reads what the bytes held in memory, [next_, end_), cannot give in full.
  virtual size_t ReadBeyondHeld(void* buffer, size_t n) = 0;

  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes n bytes; returns how many were written (fewer on an error).
  virtual size_t Write(const void* buffer, size_t n) = 0;
};

// Holds all of its bytes: every read but the one that meets the end is the inline copy.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* data, size_t size);
  explicit MemorySource(const std::vector<uint8_t>& bytes) : MemorySource(bytes.data(), bytes.size()) {}
  size_t Remaining() const override { return static_cast<size_t>(end_ - next_); }

 protected:
  size_t ReadBeyondHeld(void* buffer, size_t n) override;
};

class MemorySink final : public ByteSink {
 public:
  size_t Write(const void* buffer, size_t n) override;
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads an open file (not owned: the caller opens and closes it).
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::FILE* file);
  size_t Remaining() const override;

 protected:
  size_t ReadBeyondHeld(void* buffer, size_t n) override;

 private:
  std::FILE* file_;
  long size_ = -1;
};

// True when the source holds no more bytes (it reads one when it cannot tell), so that a reader can
// see that it took in the whole of its input.
bool NothingLeft(ByteSource& source);

// What opening a file for reading found.
enum class OpenResult {
  kOpened,
  kMissing,   // absent, unreadable, or not a regular file (a folder, FIFO, device or socket)
  kTooLarge,  // a regular file holding more than the caller's limit
};
constexpr uint64_t kAnySize = UINT64_MAX;

// Opens a regular file for binary reading; null when it is missing, is no regular file, or holds more
// than maxBytes. What was opened is checked before anything is read, and opening never blocks: a FIFO,
// a device or a link to one reads as missing. *result (when given) says which.
std::FILE* OpenForReading(const std::string& path, uint64_t maxBytes = kAnySize,
                          OpenResult* result = nullptr);
// Reads a whole regular file of at most maxBytes (a file that grows past it meanwhile fails as too large).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, uint64_t maxBytes = kAnySize,
                   OpenResult* result = nullptr);
// Reads what is left of an open file (nothing read through its stream yet) into one buffer of the
// file's size; false when the size is unknown, the buffer cannot be had or the read fails (the caller
// then reads the file as a stream).
bool ReadRestOfFile(std::FILE* file, std::unique_ptr<uint8_t[]>* bytes, size_t* size);

// Writes a temporary file beside `target` and renames it over the target on Commit, only when every
// write succeeded and the data reached the disk. On failure (or destruction without Commit) the
// temporary file is removed and the target stays as it was. A target that already holds exactly the
// written bytes is left untouched (same file, same time stamps). The temporary file has a short name of
// its own in the target's folder, so that any target name that fits the folder fits; temporary files
// of the same target that an earlier, killed save left behind are removed when the writer opens.
class AtomicFileWriter final : public ByteSink {
 public:
  explicit AtomicFileWriter(const std::string& target);
  ~AtomicFileWriter() override;
  bool IsOpen() const { return file_ != nullptr; }
  size_t Write(const void* buffer, size_t n) override;
  bool Failed() const { return failed_; }
  bool Commit();  // false when anything failed; the target is then untouched
  void Abort();
  // The system's error number of the first failure (ENOSPC for a full disk), 0 while nothing failed.
  int Error() const { return error_; }
  // After a successful Commit: true when the target already held these bytes and was not replaced.
  bool Unchanged() const { return unchanged_; }

 private:
  void Fail(int error);
  void StopComparing();

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::FILE* same_ = nullptr;  // the target, open while every byte written so far equals its bytes
  bool failed_ = false;
  bool unchanged_ = false;
  int error_ = 0;
  size_t written_ = 0;
};

// Tests: makes every AtomicFileWriter fail once it has written `bytes` bytes in total (SIZE_MAX: never).
void SetWriteFailureAfter(size_t bytes);

}  // namespace plat
