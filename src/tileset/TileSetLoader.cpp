#include "tileset/TileSetLoader.h"

#include <cstdio>

#include "tileset/BufferedSource.h"
#include "tileset/TileSet.h"

int LoadTileSetFile(const std::string& path, TileSet* tileSet) {
  std::FILE* file = plat::OpenForReading(path);
  if (file == nullptr) return kLoadCannotOpen;
  int status;
  {
    plat::FileSource fileSource(file);
    BufferedSource source(fileSource);
    status = tileSet->ReadFrom(source);
  }
  std::fclose(file);
  return status;
}
