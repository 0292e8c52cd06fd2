/*
 * Checks the in-memory model: which faces a TileSet deals for a level, which faces are partners
 * after linking, how flat, group and row indexes reach a face, and in what order everything is
 * destroyed. The tests build groups by hand with new; a group takes over its faces and a TileSet
 * its groups, so nothing is deleted here except the groups that stay outside a TileSet. Faces are
 * mostly recognised by their text. Partner checks have to come after LinkPartners, because that
 * call creates the matches they ask about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"

namespace {
// The caller owns the new face until AddFace hands it to a group.
Text_TileTopper* Text(const char* text) {
  auto* face = new Text_TileTopper();
  face->SetText(text);
  return face;
}

// A group with the given texts on each side.
MatchGroup* Group(const std::vector<const char*>& side0, const std::vector<const char*>& side1) {
  // Both sides exist even when a list is empty: Group({}, {"y"}) has a side 0 without faces, not a
  // missing side. The failure tests below depend on that difference.
  auto* group = new MatchGroup(2);
  for (const char* t : side0) group->AddFace(0, Text(t));
  for (const char* t : side1) group->AddFace(1, Text(t));
  return group;
}

// Three groups of one face per side: "a"/"A", "b"/"B", "c"/"C".
std::unique_ptr<TileSet> ThreePairs() {
  auto tileSet = std::make_unique<TileSet>();
  tileSet->AppendGroup(Group({"a"}, {"A"}));
  tileSet->AppendGroup(Group({"b"}, {"B"}));
  tileSet->AppendGroup(Group({"c"}, {"C"}));
  return tileSet;
}

// The cast is unchecked, so pass only faces made as Text_TileTopper; a null or a stroke face would
// be undefined behaviour.
std::string TextOf(const TileTopper* face) { return static_cast<const Text_TileTopper*>(face)->Text(); }

// Keeps the order of dealing, so comparing the result with a list checks the sequence as well as
// the choice of faces.
std::vector<std::string> DealtTexts(const PtrVector<TileTopper>& faces) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < faces.Count(); ++i) texts.push_back(TextOf(faces.At(i)));
  return texts;
}

// A level is a number of rows, taken from the first group onwards, and each row gives two tiles,
// side 1 before side 0. Level 2 therefore gives "A", "a", "B", "b", and -1 deals every row.
TEST(TileSetDeal, LevelsCountRowsGroupByGroup) {
  struct Case {
    int32_t level;
    int status;
    std::vector<std::string> tiles;
  };
  // Level 5 asks for more than the three rows available: all six tiles are still dealt, and only
  // the status tells of the shortfall.
  const std::vector<Case> cases = {
      {0, 0, {}},
      {2, 0, {"A", "a", "B", "b"}},
      {5, TileSet::kDealTooFewRows, {"A", "a", "B", "b", "C", "c"}},
      {-1, 0, {"A", "a", "B", "b", "C", "c"}},
  };
  auto tileSet = ThreePairs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The list is new for each case but the TileSet is shared, so a deal must neither use up its
    // faces nor leave them to the list to delete.
    PtrVector<TileTopper> faces;
    EXPECT_EQ(tileSet->DealLevel(c.level, &faces), c.status);
    EXPECT_EQ(DealtTexts(faces), c.tiles);
    EXPECT_FALSE(tileSet->SpeaksOnClick());
  }
}

// Within a group the highest row comes first. The first group has six faces on two sides and so
// three rows, which level 3 uses up exactly.
TEST(TileSetDeal, RowsAreDealtFromTheHighestDownSideOneFirst) {
  TileSet tileSet;
  tileSet.AppendGroup(Group({"a0", "a1", "a2"}, {"A0", "A1", "A2"}));
  tileSet.AppendGroup(Group({"b0", "b1"}, {"B0"}));  // three faces on two sides: one row
  PtrVector<TileTopper> faces;
  EXPECT_EQ(tileSet.DealLevel(3, &faces), 0);
  EXPECT_EQ(DealtTexts(faces), (std::vector<std::string>{"A2", "a2", "A1", "a1", "A0", "a0"}));
  PtrVector<TileTopper> more;
  // The fourth row is the only one of the second group, since 3 faces / 2 sides rounds down to 1.
  // Four rows make eight tiles, and index 7 is the side-0 tile of that last row.
  EXPECT_EQ(tileSet.DealLevel(4, &more), 0);
  EXPECT_EQ(more.Count(), 8);
  EXPECT_EQ(TextOf(more.At(7)), "b0") << "the second side-0 face is never dealt";
}

TEST(TileSetDeal, SoundFlagIsToldAndUnevenSidesFail) {
  TileSet tileSet;
  tileSet.SetFlags(TileSet::kFlagSoundOnClick);
  tileSet.AppendGroup(Group({"a"}, {"A"}));
  tileSet.AppendGroup(Group({}, {"B", "C"}));  // one row, but side 0 has no face for it
  PtrVector<TileTopper> faces;
  // Level 1 is filled by the first group's row, so the uneven second group is not reached and the
  // deal succeeds.
  EXPECT_EQ(tileSet.DealLevel(1, &faces), 0);
  EXPECT_TRUE(tileSet.SpeaksOnClick());
  PtrVector<TileTopper> all;
  // Dealing everything does reach the uneven group: side 1 gives "B", then side 0 has nothing for
  // the row. Callers must therefore expect an odd number of tiles after a failure.
  EXPECT_EQ(tileSet.DealLevel(-1, &all), TileSet::kDealGroupFailed);
  EXPECT_EQ(DealtTexts(all), (std::vector<std::string>{"A", "a", "B"}))
      << "faces dealt before a failure stay";
  PtrVector<TileTopper> partly;
  EXPECT_EQ(tileSet.DealLevel(2, &partly), MatchGroup::kDealNoFace)
      << "the last, partly dealt group's own status";
}

// Passing false links within each group only. Three faces on two sides make a single row, so "a2"
// is never dealt, yet linking goes by side and not by row and includes it.
TEST(TileSetLink, SidesMatchEachOtherAndNotThemselves) {
  TileSet tileSet;
  tileSet.AppendGroup(Group({"a", "a2"}, {"A"}));
  ASSERT_EQ(tileSet.LinkPartners(false), 0);
  TileTopper* a = tileSet.FaceAt(0);
  TileTopper* a2 = tileSet.FaceAt(1);
  TileTopper* upper = tileSet.FaceAt(2);
  EXPECT_EQ(a->HasPartner(upper), 1);
  EXPECT_EQ(a2->HasPartner(upper), 1) << "the undealt face still matches";
  EXPECT_EQ(upper->HasPartner(a), 1);
  EXPECT_EQ(upper->HasPartner(a2), 1);
  EXPECT_EQ(a->HasPartner(a2), 0);
  EXPECT_EQ(upper->HasPartner(upper), 0);
}

// A TileSet of row pairs: each row matches its own partner only, equal texts still match across
// groups, the levels count every row, and a deal tells the group of each pair.
TEST(TileSetLink, RowPairsMatchRowByRowAndCountEveryRow) {
  TileSet tileSet;
  tileSet.AppendGroup(Group({"shi", "tsu"}, {"SHI", "TSU"}));
  tileSet.AppendGroup(Group({"so"}, {"SO"}));
  tileSet.AppendGroup(Group({"n", "no", "tsu2"}, {"N", "NO", "TSU"}));
  // The flag has to be set before linking because it changes what is paired: rows instead of whole
  // sides. Without it "shi" would also match "TSU", which is on the other side of its own group.
  tileSet.SetFlags(TileSet::kFlagRowPairs);
  ASSERT_EQ(tileSet.LinkPartners(true), 0);
  const char* const sides[2][6] = {{"shi", "tsu", "so", "n", "no", "tsu2"}, {"SHI", "TSU", "SO", "N", "NO", "TSU"}};
  // Rows are numbered through all groups: 2 + 1 + 3 gives 6, so row 3 is the first row of the
  // third group.
  EXPECT_EQ(tileSet.RowCount(), 6);
  for (int32_t r = 0; r < 6; ++r) {
    for (int32_t q = 0; q < 6; ++q) {
      // "TSU" on two rows: either row's kana takes either.
      const bool expected = r == q || (std::string(sides[1][r]) == "TSU" && std::string(sides[1][q]) == "TSU");
      EXPECT_EQ(tileSet.FaceOfRow(r, 0)->HasPartner(tileSet.FaceOfRow(q, 1)), expected ? 1 : 0) << r << " " << q;
    }
    EXPECT_EQ(TextOf(tileSet.FaceOfRow(r, 0)), sides[0][r]);
    // The modulo wraps the last row round to row 0, so each side-0 face is compared with a
    // different one from the same side, and they must not match.
    EXPECT_EQ(tileSet.FaceOfRow(r, 0)->HasPartner(tileSet.FaceOfRow((r + 1) % 6, 0)), 0);
  }
  EXPECT_EQ(tileSet.FaceOfRow(6, 0), nullptr);
  EXPECT_EQ(tileSet.FaceOfRow(-1, 0), nullptr);
  PtrVector<TileTopper> faces;
  std::vector<int32_t> groups;
  // Level 4 takes two rows, one row, and then only one of the third group's three. That group
  // gives its first row, "N" and "n", not its highest. The groups list has one entry for each
  // pair, not for each tile, hence 0, 0, 1, 2 for eight tiles.
  EXPECT_EQ(tileSet.DealLevel(4, &faces, &groups), 0);
  EXPECT_EQ(DealtTexts(faces), (std::vector<std::string>{"TSU", "tsu", "SHI", "shi", "SO", "so", "N", "n"}));
  EXPECT_EQ(groups, (std::vector<int32_t>{0, 0, 1, 2}));
}

// Both second sides show "si", so either "si" matches both "shi" and "zhi". Equal content makes
// two faces share partners; it does not make them partners of each other. With one face per side,
// the flat index is 2 * group + side.
TEST(TileSetLink, EqualTextsLinkAcrossGroupsOnceHoweverOftenCalled) {
  TileSet tileSet;
  tileSet.AppendGroup(Group({"shi"}, {"si"}));
  tileSet.AppendGroup(Group({"zhi"}, {"si"}));
  tileSet.AppendGroup(Group({"ka"}, {"KA"}));
  ASSERT_EQ(tileSet.LinkPartners(true), 0);
  TileTopper* shi = tileSet.FaceAt(0);
  TileTopper* si1 = tileSet.FaceAt(1);
  TileTopper* zhi = tileSet.FaceAt(2);
  TileTopper* si2 = tileSet.FaceAt(3);
  EXPECT_EQ(si1->HasPartner(shi), 1);
  EXPECT_EQ(si1->HasPartner(zhi), 1);
  EXPECT_EQ(si2->HasPartner(shi), 1);
  EXPECT_EQ(si2->HasPartner(zhi), 1);
  EXPECT_EQ(shi->HasPartner(si2), 1);
  EXPECT_EQ(si1->HasPartner(si2), 0);
  EXPECT_EQ(shi->HasPartner(zhi), 0);
  TileTopper* ka = tileSet.FaceAt(4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(ka->HasPartner(tileSet.FaceAt(i)), 0)
        << "a group without equal texts keeps its own partner only";
  EXPECT_EQ(ka->HasPartner(tileSet.FaceAt(5)), 1);

  // Records the answer for all 6 x 6 ordered pairs, each face with itself included, so that a
  // second linking run can be shown to change none of them.
  std::vector<int> before;
  for (int32_t i = 0; i < tileSet.FaceCount(); ++i)
    for (int32_t j = 0; j < tileSet.FaceCount(); ++j)
      before.push_back(tileSet.FaceAt(i)->HasPartner(tileSet.FaceAt(j)));
  ASSERT_EQ(tileSet.LinkPartners(true), 0);
  std::vector<int> after;
  for (int32_t i = 0; i < tileSet.FaceCount(); ++i)
    for (int32_t j = 0; j < tileSet.FaceCount(); ++j)
      after.push_back(tileSet.FaceAt(i)->HasPartner(tileSet.FaceAt(j)));
  EXPECT_EQ(after, before);
}

TEST(TileSetLink, EmptySideStopsCrossLinkingAfterTheLaterGroups) {
  TileSet tileSet;
  tileSet.AppendGroup(Group({"a"}, {"x"}));
  tileSet.AppendGroup(Group({}, {"y"}));
  tileSet.AppendGroup(Group({"b"}, {"x"}));
  // The walk runs from the last group to the first and stops at group 1, which has no first pair.
  // Links made before the stop remain, so this status does not mean that nothing was linked.
  EXPECT_EQ(tileSet.LinkPartners(true), TileSet::kLinkNoGroupOrPair);
  // Flat indexes: a 0, x 1, y 2, b 3, x 4. Group 2 was cross-linked before group 1 stopped the walk,
  // so group 0's "x" matches "b"; group 0 itself was never reached, so "a" does not match the other "x".
  EXPECT_EQ(tileSet.FaceAt(1)->HasPartner(tileSet.FaceAt(3)), 1);
  EXPECT_EQ(tileSet.FaceAt(3)->HasPartner(tileSet.FaceAt(1)), 1);
  EXPECT_EQ(tileSet.FaceAt(4)->HasPartner(tileSet.FaceAt(0)), 0);
}

// Flat indexes run group by group, and side 0 before side 1 within a group. Adding "b2" to side 0
// of the middle group therefore moves "B" from index 3 to 4 and shifts the whole last group by
// one.
TEST(TileSetAccess, FlatIndexesSpanEveryGroup) {
  auto tileSet = ThreePairs();
  tileSet->GroupAt(1)->AddFace(0, Text("b2"));
  ASSERT_EQ(tileSet->FaceCount(), 7);
  const std::vector<std::string> order = {"a", "A", "b", "b2", "B", "c", "C"};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(TextOf(tileSet->FaceAt(i)), order[i]);
  EXPECT_EQ(tileSet->FaceAt(-1), nullptr);
  EXPECT_EQ(tileSet->FaceAt(7), nullptr);
  EXPECT_EQ(tileSet->GroupAt(3), nullptr);
  EXPECT_EQ(tileSet->GroupAt(-1), nullptr);
  EXPECT_EQ(tileSet->HasStrokeFaces(), 0);
  tileSet->GroupAt(2)->AddFace(1, new Stroke_TileTopper());
  EXPECT_EQ(tileSet->HasStrokeFaces(), 1);
  const MatchGroup* group = tileSet->GroupAt(1);
  // FaceOfRow goes by the position on the side and is not limited by RowCount: the group has one
  // full row, yet row 1 still finds "b2" on side 0. Side 1 has no second face and side 2 does not
  // exist, so both give null.
  EXPECT_EQ(group->RowCount(), 1);
  EXPECT_EQ(TextOf(group->FaceOfRow(1, 0)), "b2");
  EXPECT_EQ(group->FaceOfRow(1, 1), nullptr);
  EXPECT_EQ(group->FaceOfRow(0, 2), nullptr);
}

// Before a text is set, the about text is an empty string and not null. Changing the caller's
// string afterwards must not show through.
TEST(TileSetAccess, AboutTextIsAPrivateCopy) {
  TileSet tileSet;
  EXPECT_STREQ(tileSet.AboutText(), "");
  std::string text = "Hiragana, first rows";
  ASSERT_EQ(tileSet.SetAboutText(text.c_str()), 0);
  text[0] = 'X';
  EXPECT_STREQ(tileSet.AboutText(), "Hiragana, first rows");
}

TEST(MatchGroupPairs, FirstPairNeedsAFaceOnBothSides) {
  std::unique_ptr<MatchGroup> full(Group({"a", "b"}, {"A"}));
  TileTopper* first0 = nullptr;
  TileTopper* first1 = nullptr;
  EXPECT_EQ(full->FirstPair(&first0, &first1), 0);
  EXPECT_EQ(TextOf(first0), "a");
  EXPECT_EQ(TextOf(first1), "A");
  std::unique_ptr<MatchGroup> oneSided(Group({"a"}, {}));
  EXPECT_EQ(oneSided->FirstPair(&first0, &first1), MatchGroup::kPairSide0Missing);
  // first0 still pointed at the "a" of the full group, so this shows that a failed call clears it
  // instead of leaving the old face in place.
  EXPECT_EQ(first0, nullptr);
  MatchGroup noSides(0);
  EXPECT_EQ(noSides.FirstPair(&first0, &first1), MatchGroup::kPairSide0Missing);
  EXPECT_EQ(noSides.LinkSides(), MatchGroup::kLinkNoSide);
  EXPECT_EQ(noSides.FaceAt(0), nullptr);
  // The add is refused because there is no side 0; passing null means that no face is left without
  // an owner.
  EXPECT_EQ(noSides.AddFace(0, nullptr), MatchGroup::kAddNoSide);
  MatchGroup oneSide(1);
  EXPECT_EQ(oneSide.FirstPair(&first0, &first1), MatchGroup::kPairSide1Missing);
}

// Shared by every RecordingFace, so a test has to clear it before it starts recording.
std::vector<std::string> destroyed;

// Notes its name when it is deleted. Groups hold it as a TileTopper, so this works through the
// base class's virtual destructor.
class RecordingFace : public TileTopper {
 public:
  explicit RecordingFace(std::string name) : name_(std::move(name)) {}
  ~RecordingFace() override { destroyed.push_back(name_); }

 private:
  std::string name_;
};

// The inner block ends the TileSet's life before the check. Names give group, side and face, so
// "g1s0f1" is the second face on side 0 of the second group. Groups, sides and faces are each
// destroyed from last to first.
TEST(TileSetLifetime, DestroysGroupsAndFacesFromTheLastToTheFirst) {
  destroyed.clear();
  {
    TileSet tileSet;
    for (const char* g : {"g0", "g1"}) {
      auto* group = new MatchGroup(2);
      group->AddFace(0, new RecordingFace(std::string(g) + "s0f0"));
      group->AddFace(0, new RecordingFace(std::string(g) + "s0f1"));
      group->AddFace(1, new RecordingFace(std::string(g) + "s1f0"));
      tileSet.AppendGroup(group);
    }
  }
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"g1s1f0", "g1s0f1", "g1s0f0", "g0s1f0", "g0s0f1", "g0s0f0"}));
}
}  // namespace
