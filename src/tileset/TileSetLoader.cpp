#include "tileset/TileSetLoader.h"

#include <cstdio>
#include <memory>

#include "platform/ByteIO.h"
#include "tileset/BufferedSource.h"
#include "tileset/TileSet.h"

int LoadTileSetFile(const std::string& path, TileSet* tileSet) {
  // Only a regular file is opened (never waiting on a FIFO or reading a device).
  std::FILE* file = plat::OpenForReading(path);
  if (file == nullptr) return kLoadCannotOpen;
  // The whole file is read at once and parsed from memory: one system call for the bytes, and the
  // reader's small fields cost no calls at all. Nothing has been read through the stream yet.
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  int status;
  if (plat::ReadRestOfFile(file, &bytes, &size)) {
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
