// Feeds arbitrary bytes to the TileSet reader, then uses what it loaded the way the game does and
// checks that writing and reading again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "faces/TileTopper.h"
#include "game/Game.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "tileset/TileSet.h"

namespace {
size_t boxesShown = 0;

std::vector<uint8_t> Written(const TileSet& tileSet) {
  plat::MemorySink sink;
  if (tileSet.WriteTo(sink) != 0) std::abort();  // a TileSet that was read must be writable
  return sink.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    // The reader reports unknown and damaged faces in a box; nobody is there to press the button.
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) {
      ++boxesShown;
      return plat::kIdOk;
    });
    return true;
  }();
  (void)installed;

  boxesShown = 0;
  TileSet tileSet;
  plat::MemorySource source(data, size);
  int status = tileSet.ReadFrom(source);
  // A read stops at the first damaged face, which shows one message; a complete read shows none.
  if (boxesShown > (status == 0 ? 0u : 1u)) std::abort();
  tileSet.LinkPartners(true);
  tileSet.HasStrokeFaces();
  for (int32_t i = 0; i < tileSet.FaceCount(); ++i) {
    TileTopper* face = tileSet.FaceAt(i);
    if (face == nullptr) std::abort();
    face->ElementCount();
  }
  {
    // Dealing every row walks both sides of each group row by row, also where the sides differ in length.
    Game game;
    tileSet.DealLevel(-1, &game);
  }
  if (status != 0) return 0;

  // The first write may differ from the input (the short form is written in the extended form), but
  // reading the written bytes back and writing again must give the same bytes.
  std::vector<uint8_t> first = Written(tileSet);
  TileSet again;
  plat::MemorySource rereadSource(first);
  if (again.ReadFrom(rereadSource) != 0) std::abort();
  if (rereadSource.Remaining() != 0 || Written(again) != first || boxesShown != 0) std::abort();
  return 0;
}
