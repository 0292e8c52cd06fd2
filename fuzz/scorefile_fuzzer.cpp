// Feeds arbitrary bytes to the score file reader and checks that a table it accepted writes out as
// bytes that read back into the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ByteIO.h"
#include "scores/ScoreTable.h"

namespace {
std::vector<uint8_t> Written(const ScoreTable& table) {
  plat::MemorySink sink;
  if (table.WriteTo(sink) != kScoreOk) std::abort();
  return sink.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScoreTable table;
  plat::MemorySource source(data, size);
  int status = table.ReadFrom(source);
  if (status != kScoreOk) {
    if (table.PlayerCount() != 0) std::abort();  // a failed read leaves the table empty
    return 0;
  }
  std::vector<uint8_t> first = Written(table);
  ScoreTable again;
  plat::MemorySource rereadSource(first);
  if (again.ReadFrom(rereadSource) != kScoreOk) std::abort();
  if (rereadSource.Remaining() != 0 || again.PlayerCount() != table.PlayerCount()) std::abort();
  if (Written(again) != first) std::abort();
  return 0;
}
