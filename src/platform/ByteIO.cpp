/*
 * Supplies bytes to readers from memory or from a stdio stream, and opens files only when they are
 * regular ones. ByteSource::Read serves what lies between next_ and end_ and turns to
 * ReadBeyondHeld when that is too little. A MemorySource holds all its bytes there, while a
 * FileSource holds none, so its reads go to fread. ReadWholeFile builds on OpenForReading, whereas
 * ReadRestOfFile takes a stream that is already open and reads past its buffer, straight from the
 * descriptor.
 */
#include "platform/ByteIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace plat {

// The bytes are not copied, so they must outlive the source. A null pointer gives an empty source
// whatever the size says.
MemorySource::MemorySource(const void* data, size_t size) {
  next_ = static_cast<const uint8_t*>(data);
  end_ = next_ != nullptr ? next_ + size : next_;
}

// Fewer bytes are left than asked for: the rest is all there is.
size_t MemorySource::ReadBeyondHeld(void* buffer, size_t n) {
  const size_t left = static_cast<size_t>(end_ - next_);
  if (n > left) n = left;
  if (n > 0) {
    std::memcpy(buffer, next_, n);
    next_ += n;
  }
  return n;
}

size_t MemorySink::Write(const void* buffer, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  bytes_.insert(bytes_.end(), p, p + n);
  return n;
}

// Finds the size by seeking to the end and back. size_ is the offset of the file's end, not the
// count left: in a 100-byte file standing at 40 it is 100, and Remaining gives 60. It stays -1
// when the stream cannot tell.
FileSource::FileSource(std::FILE* file) : file_(file) {
  if (file_ == nullptr) return;
  const long here = std::ftell(file_);
  if (here < 0) return;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    if (end >= here) size_ = end;
  }
  if (std::fseek(file_, here, SEEK_SET) != 0) size_ = -1;
}

size_t FileSource::ReadBeyondHeld(void* buffer, size_t n) {
  if (file_ == nullptr || n == 0) return 0;
  return std::fread(buffer, 1, n, file_);
}

size_t FileSource::Remaining() const {
  if (file_ == nullptr) return 0;
  if (size_ < 0) return SIZE_MAX;
  const long here = std::ftell(file_);
  if (here < 0 || here > size_) return here < 0 ? SIZE_MAX : 0;
  return static_cast<size_t>(size_ - here);
}

// When the size is unknown the test uses up a byte, so call this only once reading is finished.
bool NothingLeft(ByteSource& source) {
  const size_t left = source.Remaining();
  if (left != SIZE_MAX) return left == 0;
  uint8_t byte;
  return source.Read(&byte, 1) == 0;
}

std::FILE* OpenForReading(const std::string& path, uint64_t maxBytes, OpenResult* result) {
  OpenResult found = OpenResult::kMissing;
  std::FILE* file = nullptr;
  struct stat info;
  // A look before opening keeps us from opening devices at all; the look at what was opened decides,
  // since the name may have been replaced in between. O_NONBLOCK keeps open() from waiting for a
  // writer on a FIFO; O_NOCTTY keeps a terminal from becoming ours.
  if (!path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        found = static_cast<uint64_t>(info.st_size) > maxBytes ? OpenResult::kTooLarge : OpenResult::kOpened;
      }
      if (found == OpenResult::kOpened) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        file = ::fdopen(fd, "rb");
        if (file == nullptr) found = OpenResult::kMissing;
      }
      // Until fdopen succeeds the descriptor is closed here; afterwards it belongs to the stream,
      // and the caller's fclose closes both.
      if (file == nullptr) ::close(fd);
    }
  }
  if (result != nullptr) *result = found;
  return file;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, uint64_t maxBytes,
                   OpenResult* result) {
  OpenResult found;
  std::FILE* file = OpenForReading(path, maxBytes, &found);
  if (result != nullptr) *result = found;
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    bytes.insert(bytes.end(), chunk, chunk + n);
    // The size was checked at opening, but the file may have grown since. At most one chunk beyond
    // the limit is held before this stops.
    if (bytes.size() > maxBytes) {
      if (result != nullptr) *result = OpenResult::kTooLarge;
      ok = false;
      break;
    }
    // A short read means the end or an error, and ferror tells which. After an error *result still
    // says kOpened, though the function returns false.
    if (n < sizeof chunk) {
      ok = std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  if (!ok) return false;
  if (out != nullptr) out->swap(bytes);
  return true;
}

// On success *size may be less than the buffer's length. On failure *size is left alone, but
// *bytes may already have been replaced.
bool ReadRestOfFile(std::FILE* file, std::unique_ptr<uint8_t[]>* bytes, size_t* size) {
  const int fd = ::fileno(file);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
  const auto total = static_cast<size_t>(info.st_size);
  bytes->reset(new (std::nothrow) uint8_t[total > 0 ? total : 1]);
  if (*bytes == nullptr) return false;
  size_t done = 0;
  while (done < total) {
    const ssize_t got = ::read(fd, bytes->get() + done, total - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;  // the file shrank: what was read is all there is
    done += static_cast<size_t>(got);
  }
  *size = done;
  return true;
}

}  // namespace plat
