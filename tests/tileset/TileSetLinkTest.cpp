// Cross-group linking gives exactly the matches of the walk that links every face with every other
// group's first pair, also for TileSets whose faces nearly all show the same text.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "tileset/TileSet.h"

namespace {
struct Placed {
  TileTopper* face;
  int32_t group;
  int32_t side;
};

std::vector<Placed> AllFaces(const TileSet& tileSet) {
  std::vector<Placed> faces;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g)
    for (int32_t s = 0; s < 2; ++s)
      for (int32_t i = 0; i < tileSet.GroupAt(g)->SideAt(s)->Count(); ++i)
        faces.push_back({tileSet.GroupAt(g)->SideAt(s)->At(i), g, s});
  return faces;
}

// What linking promises, pair by pair: the two sides of a group match, and a face matches the partner
// of every group whose first pair has a face with the same content as it (both ways).
bool ShouldMatch(const TileSet& tileSet, const Placed& f, const Placed& x) {
  if (f.group == x.group && f.side != x.side) return true;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    TileTopper* a = nullptr;
    TileTopper* b = nullptr;
    tileSet.GroupAt(g)->FirstPair(&a, &b);
    if ((f.face->SameContent(a) && x.face == b) || (f.face->SameContent(b) && x.face == a) ||
        (x.face->SameContent(a) && f.face == b) || (x.face->SameContent(b) && f.face == a))
      return true;
  }
  return false;
}

TileTopper* RandomFace(std::mt19937& random) {
  const char* texts[] = {"a", "b", "ka", nullptr};
  if (random() % 5 == 0) return new Stroke_TileTopper();
  auto* face = new Text_TileTopper();
  face->SetText(texts[random() % 4]);
  return face;
}

TEST(TileSetLinkByContent, MatchesAreThoseOfLinkingFaceByFace) {
  std::mt19937 random(19);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    TileSet tileSet;
    const int groups = 1 + static_cast<int>(random() % 7);
    for (int g = 0; g < groups; ++g) {
      auto* group = new MatchGroup(2);
      for (int s = 0; s < 2; ++s)
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
          group->AddFace(s, RandomFace(random));
      tileSet.AppendGroup(group);
    }
    ASSERT_EQ(tileSet.LinkPartners(true), 0);
    const std::vector<Placed> faces = AllFaces(tileSet);
    for (const Placed& f : faces)
      for (const Placed& x : faces)
        ASSERT_EQ(f.face->HasPartner(x.face), ShouldMatch(tileSet, f, x) ? 1 : 0)
            << "group " << f.group << " side " << f.side << " with group " << x.group << " side " << x.side;
  }
}

TEST(TileSetLinkByContent, SixtyFourKilobytesOfGroupsShowingTheSameTextAllMatch) {
  // The crafted file: as many one-pair groups as fit in 64 KB, every face showing "a".
  TileSet made;
  for (int g = 0; g < 3000; ++g) {
    auto* group = new MatchGroup(2);
    for (int s = 0; s < 2; ++s) {
      auto* face = new Text_TileTopper();
      face->SetText("a");
      group->AddFace(s, face);
    }
    made.AppendGroup(group);
  }
  plat::MemorySink sink;
  ASSERT_EQ(made.WriteTo(sink), 0);
  std::vector<uint8_t> bytes = sink.Bytes();
  ASSERT_GE(bytes.size(), 64u * 1024);
  TileSet tileSet;
  plat::MemorySource source(bytes);
  ASSERT_EQ(tileSet.ReadFrom(source), 0);

  ASSERT_EQ(tileSet.LinkPartners(true), 0);
  // Each face is the first of its side, so it matches every face, itself included.
  const std::vector<Placed> faces = AllFaces(tileSet);
  for (size_t i = 0; i < faces.size(); i += 97)
    for (const Placed& x : faces) ASSERT_EQ(faces[i].face->HasPartner(x.face), 1) << i;
}
}  // namespace
