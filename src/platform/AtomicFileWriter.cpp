// The side files' writer: a temporary file beside the target, renamed over it once it is complete.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/ByteIO.h"

namespace plat {

namespace {

// Fault injection for tests: the total number of bytes all writers may still write.
size_t writeFailureAfter = SIZE_MAX;
size_t writtenSinceFailureSet = 0;

// A temporary file older than this is stale whatever process made it: no save takes that long.
constexpr time_t kStaleSeconds = 60 * 60;

struct SplitPath {
  std::string folder;  // "." for a bare name
  std::string name;
};

SplitPath Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Temporary files are named ".tessora-HASH-PID-UNIQUE.tmp", HASH standing for the target's name, so
// that the name stays short for any target and the files of one target can be found again.
std::string TemporaryPrefix(const std::string& targetName) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : targetName) hash = (hash ^ c) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, ".tessora-%016" PRIx64 "-", hash);
  return text;
}

// The process id that starts `text` and ends at `end`; -1 when the text is not digits up to `end`.
long LeadingPid(const std::string& text, char end) {
  size_t i = 0;
  long pid = 0;
  while (i < text.size() && i < 10 && text[i] >= '0' && text[i] <= '9') pid = pid * 10 + (text[i++] - '0');
  return (i > 0 && i < text.size() && text[i] == end) ? pid : -1;
}

// The process that wrote `entry` when it is a temporary file of the target, else -1. Earlier versions
// named them TARGET.tmpPID-N-R; those are ours too.
long TemporaryFileOwner(const std::string& entry, const std::string& prefix, const std::string& target) {
  const std::string oldPrefix = target + ".tmp";
  if (entry.size() > prefix.size() + 4 && entry.compare(0, prefix.size(), prefix) == 0 &&
      entry.compare(entry.size() - 4, 4, ".tmp") == 0)
    return LeadingPid(entry.substr(prefix.size()), '-');
  if (entry.size() > oldPrefix.size() && entry.compare(0, oldPrefix.size(), oldPrefix) == 0)
    return LeadingPid(entry.substr(oldPrefix.size()), '-');
  return -1;
}

// Removes the temporary files of the target whose save can no longer finish: their process is gone,
// or they are older than any save takes.
void RemoveStaleTemporaryFiles(const SplitPath& target, const std::string& prefix) {
  DIR* dir = ::opendir(target.folder.c_str());
  if (dir == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const long pid = TemporaryFileOwner(name, prefix, target.name);
    if (pid < 0) continue;
    const std::string path = target.folder + "/" + name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    const bool gone =
        pid != ::getpid() && (pid == 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH));
    if (gone || now - info.st_mtime > kStaleSeconds) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

void SetWriteFailureAfter(size_t bytes) {
  writeFailureAfter = bytes;
  writtenSinceFailureSet = 0;
}

AtomicFileWriter::AtomicFileWriter(const std::string& target) : target_(target) {
  const SplitPath parts = Split(target_);
  if (parts.name.empty()) {
    Fail(EINVAL);
    return;
  }
  const std::string prefix = TemporaryPrefix(parts.name);
  RemoveStaleTemporaryFiles(parts, prefix);
  // A unique name beside the target, so that the rename stays within one file system. O_EXCL keeps
  // us from writing through a file (or link) that someone else put there.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  // The replacement keeps the permission bits of the file it replaces; a new file gets the usual
  // default from the umask. The temporary file is never more open than the target while it is written.
  struct stat existing;
  const bool replaces = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const mode_t keptMode = replaces ? (existing.st_mode & 0777) : 0;
  const mode_t createMode = replaces ? keptMode : 0666;
  int error = 0;
  for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
    char unique[48];
    std::snprintf(unique, sizeof unique, "%ld-%u%04x.tmp", static_cast<long>(::getpid()), counter++,
                  static_cast<unsigned>(random() & 0xFFFF));
    temp_ = parts.folder + "/" + prefix + unique;
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd < 0) {
      error = errno;
      if (error == EEXIST) continue;
      break;
    }
    // The umask may have taken bits the target has.
    if (replaces && ::fchmod(fd, keptMode) != 0) {
      error = errno;
      ::close(fd);
      ::unlink(temp_.c_str());
      break;
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      error = errno;
      ::close(fd);
      ::unlink(temp_.c_str());
    }
  }
  if (file_ == nullptr) {
    temp_.clear();
    Fail(error != 0 ? error : EEXIST);
    return;
  }
  // Only a regular file is compared: never waiting on a pipe or a device.
  same_ = OpenForReading(target_);
}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

void AtomicFileWriter::Fail(int error) {
  if (!failed_) error_ = error;
  failed_ = true;
}

void AtomicFileWriter::StopComparing() {
  if (same_ != nullptr) std::fclose(same_);
  same_ = nullptr;
}

size_t AtomicFileWriter::Write(const void* buffer, size_t n) {
  if (file_ == nullptr || failed_) return 0;
  size_t allowed = n;
  if (writeFailureAfter != SIZE_MAX) {
    const size_t left =
        writeFailureAfter > writtenSinceFailureSet ? writeFailureAfter - writtenSinceFailureSet : 0;
    if (allowed > left) allowed = left;
  }
  errno = 0;
  const size_t done = allowed > 0 ? std::fwrite(buffer, 1, allowed, file_) : 0;
  written_ += done;
  writtenSinceFailureSet += done;
  if (done < n) {
    Fail(done < allowed && errno != 0 ? errno : ENOSPC);
    return done;
  }
  // Compare with what the target holds at the same place, as long as it is the same.
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint8_t theirs[4096];
  for (size_t at = 0; same_ != nullptr && at < n;) {
    const size_t piece = n - at < sizeof theirs ? n - at : sizeof theirs;
    if (std::fread(theirs, 1, piece, same_) != piece || std::memcmp(theirs, bytes + at, piece) != 0)
      StopComparing();
    at += piece;
  }
  return done;
}

bool AtomicFileWriter::Commit() {
  if (file_ == nullptr || failed_) {
    Abort();
    return false;
  }
  uint8_t more;
  if (same_ != nullptr && std::fread(&more, 1, 1, same_) == 0) {
    // The target already holds these bytes: keep it as it is, and spare the disk the sync.
    Abort();
    unchanged_ = true;
    return true;
  }
  StopComparing();
  bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  int error = ok ? 0 : errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp_.c_str());
    Fail(error);
  }
  temp_.clear();
  return ok;
}

void AtomicFileWriter::Abort() {
  StopComparing();
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace plat
