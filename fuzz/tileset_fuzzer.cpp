// Feeds arbitrary bytes to the TileSet reader, then uses what it loaded the way the game does (linking,
// dealing, animating every stroke face) and checks that writing and reading again gives the same bytes.
// The animation's waits are counted, not slept: a face that would animate longer than the longest
// animation is a finding at once, as linking that takes longer than the run's -timeout is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/TileTopper.h"
#include "tileset/MatchGroup.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "tileset/TileSet.h"
#include "base/Utilities.h"

namespace {
size_t boxesShown = 0;
uint64_t waitedMs = 0;
// One surface for every animation of the run, made before the first input with the window system
// running off screen, so that nothing it keeps counts against an input.
plat::DrawContext* canvas = nullptr;

// Counts a face's elements and, for a stroke face, animates it: its waits must stay within the
// longest animation.
void AnimateOnce(TileTopper* face) {
  face->ElementCount();
  if (face->TypeCode() != kTypeCodeStroke || canvas == nullptr) return;
  waitedMs = 0;
  face->DrawAnimated(canvas, plat::Rect{0, 0, 64, 64});
  if (waitedMs > Stroke_TileTopper::kLongestAnimation) std::abort();
}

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
    SetDelayHook([](uint32_t ms) { waitedMs += ms; });
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tileset_fuzzer";
    static char* argv[] = {name, nullptr};
    plat::InitPlatform(argc, argv);
    canvas = plat::CreateMemoryContext(64, 64).release();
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
  // Every face, walked group by group; the flat index (a walk from the first group each time) is
  // checked for every 61st face and the last, so that the harness itself stays fast on many groups.
  const int32_t faceCount = tileSet.FaceCount();
  int32_t flat = 0;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    for (int32_t k = 0; k < group->FaceCount(); ++k, ++flat) {
      TileTopper* face = group->FaceAt(k);
      if (face == nullptr) std::abort();
      if ((flat % 61 == 0 || flat == faceCount - 1) && tileSet.FaceAt(flat) != face) std::abort();
      AnimateOnce(face);
    }
  }
  if (flat != faceCount || tileSet.FaceAt(faceCount) != nullptr) std::abort();
  {
    // Dealing every row walks both sides of each group row by row, also where the sides differ in length.
    PtrVector<TileTopper> faces;
    tileSet.DealLevel(-1, &faces);
  }
  if (status != 0) return 0;

  // The first write may differ from the input (the short form is written in the extended form), but
  // reading the written bytes back and writing again must give the same bytes. The writer refuses a
  // symbol text or an accepted answer that the reader should have refused, so a damaged text that the
  // reader let through fails here.
  std::vector<uint8_t> first = Written(tileSet);
  TileSet again;
  plat::MemorySource rereadSource(first);
  if (again.ReadFrom(rereadSource) != 0) std::abort();
  if (rereadSource.Remaining() != 0 || Written(again) != first || boxesShown != 0) std::abort();
  return 0;
}
