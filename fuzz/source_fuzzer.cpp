// Feeds arbitrary text to the TileSet source reader of the tool. A source it accepts must become a
// TileSet file that the game reads back as the same TileSet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SourceJson.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "tileset/TileSet.h"

namespace {
std::vector<uint8_t> Written(const TileSet& tileSet) {
  plat::MemorySink sink;
  if (tileSet.WriteTo(sink) != 0) std::abort();
  return sink.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });
    return true;
  }();
  (void)installed;

  // Without exceptions, so that only the reader's own faults end the run.
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) return 0;
  TileSet tileSet;
  std::string error;
  if (!source::TileSetFromJson(value, &tileSet, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::vector<uint8_t> first = Written(tileSet);
  TileSet reread;
  plat::MemorySource rereadSource(first);
  if (reread.ReadFrom(rereadSource) != 0 || rereadSource.Remaining() != 0) std::abort();
  if (Written(reread) != first) std::abort();
  return 0;
}
