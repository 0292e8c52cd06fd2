// Feeds arbitrary bytes to the level defaults reader, which keeps every record before a damaged one,
// and checks that what it kept writes out as bytes that read back into the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "newgame/LevelDefaults.h"
#include "platform/ByteIO.h"

namespace {
std::vector<uint8_t> Written(const LevelDefaults& defaults) {
  plat::MemorySink sink;
  if (!defaults.WriteTo(sink)) std::abort();
  return sink.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LevelDefaults defaults;
  plat::MemorySource source(data, size);
  defaults.ReadFrom(source);
  if (defaults.Count() > kMaxLevelDefaults) std::abort();
  for (int32_t i = 0; i < defaults.Count(); ++i) {
    const LevelDefaultEntry* entry = defaults.At(i);
    if (entry == nullptr || defaults.Find(entry->key) == nullptr) std::abort();
  }

  std::vector<uint8_t> first = Written(defaults);
  LevelDefaults again;
  plat::MemorySource rereadSource(first);
  again.ReadFrom(rereadSource);
  if (rereadSource.Remaining() != 0 || again.Count() != defaults.Count()) std::abort();
  for (int32_t i = 0; i < defaults.Count(); ++i)
    if (again.At(i)->key != defaults.At(i)->key || again.At(i)->value != defaults.At(i)->value) std::abort();
  if (Written(again) != first) std::abort();
  return 0;
}
