#include "tileset/TileSetLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "tileset/BufferedSource.h"
#include "tileset/TileSet.h"

namespace {

// Reads what is left of an open file into one buffer of the file's size; false when the size is
// unknown, the buffer cannot be had or the read fails (the caller then reads the file as a stream).
bool ReadRest(int fd, std::unique_ptr<uint8_t[]>* bytes, size_t* size) {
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

}  // namespace

int LoadTileSetFile(const std::string& path, TileSet* tileSet) {
  if (path.empty()) return kLoadCannotOpen;
  // The whole file is read at once and parsed from memory: one system call for the bytes, and the
  // reader's small fields cost no calls at all.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kLoadCannotOpen;
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  if (ReadRest(fd, &bytes, &size)) {
    ::close(fd);
    plat::MemorySource source(bytes.get(), size);
    return tileSet->ReadFrom(source);
  }
  // No buffer of that size: the file is read as a stream from where it stands.
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return kLoadCannotOpen;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    return kLoadCannotOpen;
  }
  int status;
  {
    plat::FileSource fileSource(file);
    BufferedSource source(fileSource);
    status = tileSet->ReadFrom(source);
  }
  std::fclose(file);
  return status;
}
