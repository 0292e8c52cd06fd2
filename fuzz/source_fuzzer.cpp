// Feeds arbitrary text to the tool's whole build path (parsing, checking every face, writing, reading
// back). A refusal must say why; an accepted source must become a TileSet file that the game reads back
// completely and writes as the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SourceBuild.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "tileset/TileSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });
    return true;
  }();
  (void)installed;

  std::vector<uint8_t> bytes;
  std::string why;
  if (!source::BuildTileSetBytes(std::string(reinterpret_cast<const char*>(data), size), &bytes, &why)) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  TileSet reread;
  plat::MemorySource rereadSource(bytes);
  if (reread.ReadFrom(rereadSource) != 0 || rereadSource.Remaining() != 0) std::abort();
  plat::MemorySink again;
  if (reread.WriteTo(again) != 0 || again.Bytes() != bytes) std::abort();
  return 0;
}
