#include "tileset/TileSetLoader.h"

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
  // Only a regular file is opened (never waiting on a FIFO or reading a device).
  std::FILE* file = plat::OpenForReading(path);
  if (file == nullptr) return kLoadCannotOpen;
  // The whole file is read at once and parsed from memory: one system call for the bytes, and the
  // reader's small fields cost no calls at all. Nothing has been read through the stream yet.
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  int status;
  if (ReadRest(::fileno(file), &bytes, &size)) {
    plat::MemorySource source(bytes.get(), size);
    status = tileSet->ReadFrom(source);
  } else if (std::fseek(file, 0, SEEK_SET) != 0) {
    status = kLoadCannotOpen;
  } else {
    // No buffer of that size: the file is read as a stream.
    plat::FileSource fileSource(file);
    BufferedSource source(fileSource);
    status = tileSet->ReadFrom(source);
  }
  std::fclose(file);
  return status;
}
