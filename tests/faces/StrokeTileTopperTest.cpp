/*
 * Runs stroke faces through reading, editing, drawing, animating, comparing and writing, on
 * records built by StrokeRecord. ReadFace covers the plain case of a whole record held in memory;
 * where a test is about how the bytes arrive or where the strokes are kept, it calls ReadFrom on a
 * StreamSource or ReadInto with an Arena itself. An arena is declared before the face that reads
 * into it, so that it is destroyed after the face. The animation tests have a fixture of their
 * own, because they install a delay hook and must remove it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "faces/RecordBytes.h"
#include "faces/StreamSource.h"
#include "faces/Stroke_TileTopper.h"
#include "base/Arena.h"
#include "base/Utilities.h"

namespace {
using Steps = std::vector<std::pair<int, int>>;

// A face record (after the type code) of one stroke per entry.
RecordBytes StrokeRecord(int32_t styleKey, const std::vector<std::pair<plat::Point, Steps>>& strokes) {
  RecordBytes bytes;
  bytes.I32(styleKey).I16(20).I16(20).I16(static_cast<int>(strokes.size()));
  for (const auto& stroke : strokes) {
    bytes.I16(stroke.first.x).I16(stroke.first.y).I32(0x0000FF).I16(static_cast<int>(stroke.second.size()));
    for (const auto& step : stroke.second) bytes.I16(step.first).I16(step.second);
  }
  return bytes;
}

std::unique_ptr<Stroke_TileTopper> ReadFace(const RecordBytes& bytes) {
  auto face = std::make_unique<Stroke_TileTopper>();
  plat::MemorySource source(bytes.Bytes());
  // These are EXPECTs because gtest's ASSERT macros return without a value, which a function with
  // a result cannot do. The source ends with this function, so the face must not go on reading
  // from it.
  EXPECT_EQ(face->ReadFrom(source), 0);
  EXPECT_EQ(source.Remaining(), 0u);
  return face;
}

TEST(StrokeTileTopperRead, StepComponentsKeepTheirSignAndLowEightBits) {
  struct Case {
    int stored, read;
  };
  // A component keeps its low eight bits, less 256 if the stored number was negative, so it lies
  // between -256 and 255. For 300 the low byte is 44; for -300 it is 212, and 212 - 256 = -44.
  const std::vector<Case> cases = {{-256, -256}, {255, 255}, {256, 0},     {300, 44},     {-300, -44},
                                   {-1, -1},     {0, 0},     {32767, 255}, {-32768, -256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto face = ReadFace(StrokeRecord(0, {{{0, 0}, {{c.stored, 1}}}}));
    const Stroke* stroke = face->Strokes().At(0);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->StepAt(0).dx, c.read);
    EXPECT_EQ(stroke->endX, c.read);
  }
  // Long strokes, whose steps are converted several at a time: every case in each place of a run,
  // as dx and as dy, for runs of 1 to 11 steps.
  for (size_t length = 1; length <= 11; ++length) {
    for (size_t shift = 0; shift < cases.size(); ++shift) {
      SCOPED_TRACE(testing::Message() << length << " steps from case " << shift);
      Steps steps;
      int sumX = 5, sumY = -7;
      for (size_t k = 0; k < length; ++k) {
        // As shift runs over the nine cases, each place k gets each case once as dx and once as
        // dy. The two use different offsets, so that swapped components would be noticed.
        const Case& a = cases[(shift + k) % cases.size()];
        const Case& b = cases[(shift + 2 * k + 1) % cases.size()];
        steps.push_back({a.stored, b.stored});
        sumX += a.read;
        sumY += b.read;
      }
      auto face = ReadFace(StrokeRecord(0, {{{5, -7}, steps}}));
      const Stroke* stroke = face->Strokes().At(0);
      ASSERT_NE(stroke, nullptr);
      ASSERT_EQ(stroke->StepCount(), static_cast<int32_t>(length));
      for (size_t k = 0; k < length; ++k) {
        EXPECT_EQ(stroke->StepAt(static_cast<int32_t>(k)).dx, cases[(shift + k) % cases.size()].read) << k;
        EXPECT_EQ(stroke->StepAt(static_cast<int32_t>(k)).dy, cases[(shift + 2 * k + 1) % cases.size()].read)
            << k;
      }
      EXPECT_EQ(stroke->endX, sumX);
      EXPECT_EQ(stroke->endY, sumY);
    }
  }
}

TEST(StrokeTileTopperRead, ComputesEndPointsAndKeepsEmptyStrokesEmpty) {
  // A start of (-1, -1) marks an empty stroke: its step (3, 3) is counted, but the end stays (-1,
  // -1) instead of becoming (2, 2). A stroke without steps is another matter: it ends where it
  // starts, at (5, 5).
  auto face = ReadFace(StrokeRecord(7, {{{2, 3}, {{4, 0}, {0, 5}}}, {{-1, -1}, {{3, 3}}}, {{5, 5}, {}}}));
  ASSERT_EQ(face->Strokes().Count(), 3);
  EXPECT_EQ(face->StyleKey(), 7);
  EXPECT_EQ(face->Strokes().At(0)->endX, 6);
  EXPECT_EQ(face->Strokes().At(0)->endY, 8);
  EXPECT_EQ(face->Strokes().At(1)->endX, -1);
  EXPECT_EQ(face->Strokes().At(1)->endY, -1);
  EXPECT_EQ(face->Strokes().At(2)->endX, 5);
  // One for the face itself, then one for each stroke plus its steps: 3, 2 and 1.
  EXPECT_EQ(face->ElementCount(), 1 + 3 + 2 + 1);
}

TEST(StrokeTileTopperRead, AnyShortReadFails) {
  const RecordBytes whole = StrokeRecord(1, {{{2, 3}, {{4, 0}, {0, 5}}}, {{1, 1}, {{1, 2}}}});
  // The record is 42 bytes long, and each length from 0 to 41 must fail, whether it ends between
  // two fields or inside one. A length check in one way of reading says nothing about the others,
  // so all three are tried.
  for (size_t cut = 0; cut < whole.Size(); ++cut) {
    SCOPED_TRACE(cut);
    Stroke_TileTopper face;
    plat::MemorySource source(whole.Bytes().data(), cut);
    EXPECT_EQ(face.ReadFrom(source), Stroke_TileTopper::kReadFailed);
    Stroke_TileTopper streamed;
    StreamSource stream(whole.Bytes(), cut);
    EXPECT_EQ(streamed.ReadFrom(stream), Stroke_TileTopper::kReadFailed);
    Arena arena;
    Stroke_TileTopper inArena;
    plat::MemorySource again(whole.Bytes().data(), cut);
    EXPECT_EQ(inArena.ReadInto(again, &arena), Stroke_TileTopper::kReadFailed);
  }
  // No strokes for a count of 0 or less.
  auto face = ReadFace(RecordBytes().I32(0).I16(30).I16(40).I16(-3));
  EXPECT_EQ(face->Strokes().Count(), 0);
  int32_t h = 0, w = 0, h2 = 0, w2 = 0;
  EXPECT_EQ(face->Measure(nullptr, &h, &w, &h2, &w2), 0);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(w, 40);
}

// Every field of every stroke, for comparing faces read in different ways.
std::vector<std::vector<int64_t>> StrokeFields(const Stroke_TileTopper& face) {
  std::vector<std::vector<int64_t>> fields;
  for (int32_t i = 0; i < face.Strokes().Count(); ++i) {
    const Stroke* s = face.Strokes().At(i);
    // The end point is not stored in the record, so comparing it also checks what each way of
    // reading computes.
    std::vector<int64_t> f = {s->startX, s->startY, s->endX, s->endY, s->color, s->StepCount()};
    for (int32_t k = 0; k < s->StepCount(); ++k) {
      f.push_back(s->StepAt(k).dx);
      f.push_back(s->StepAt(k).dy);
    }
    fields.push_back(f);
  }
  return fields;
}

TEST(StrokeTileTopperRead, InPlaceStreamedAndArenaReadsAgree) {
  // The strokes include a step that is cut to eight bits (300 becomes 44), an empty stroke and one
  // without steps. An ordinary stroke comes last, so a reader that lost its place on those would
  // misread it.
  const RecordBytes bytes = StrokeRecord(
      5, {{{2, 3}, {{4, 0}, {0, -5}, {300, -300}}}, {{-1, -1}, {{3, 3}}}, {{5, 5}, {}}, {{0, 9}, {{1, 1}}}});
  auto inPlace = ReadFace(bytes);
  Stroke_TileTopper streamed;
  StreamSource stream(bytes.Bytes());
  ASSERT_EQ(streamed.ReadFrom(stream), 0);
  EXPECT_EQ(stream.Remaining(), 0u);
  Arena arena;
  Stroke_TileTopper inArena;
  plat::MemorySource source(bytes.Bytes());
  ASSERT_EQ(inArena.ReadInto(source, &arena), 0);
  EXPECT_EQ(source.Remaining(), 0u);
  ASSERT_EQ(StrokeFields(*inPlace).size(), 4u);
  EXPECT_EQ(StrokeFields(streamed), StrokeFields(*inPlace));
  EXPECT_EQ(StrokeFields(inArena), StrokeFields(*inPlace));
  EXPECT_TRUE(arena.Holds(inArena.Strokes().At(0)));
  EXPECT_TRUE(arena.Holds(&inArena.Strokes().At(0)->StepAt(0)));
}

TEST(StrokeTileTopperEdit, AFaceReadIntoAnArenaCanBeEditedAndReadAgain) {
  Arena arena;
  Stroke_TileTopper face;
  const RecordBytes bytes = StrokeRecord(1, {{{2, 3}, {{4, 0}}}, {{0, 0}, {{1, 1}, {2, 2}}}});
  plat::MemorySource source(bytes.Bytes());
  ASSERT_EQ(face.ReadInto(source, &arena), 0);
  // Steps and strokes added past what was read move into storage of the face's own.
  Stroke* first = face.Strokes().At(0);
  // The one step that was read and the ten appended make 11. The old step has to come along in the
  // move, so index 0 must still hold 4.
  for (int k = 0; k < 10; ++k) ASSERT_EQ(first->AppendStep(k, -k), 0);
  EXPECT_EQ(first->StepCount(), 11);
  EXPECT_EQ(first->StepAt(0).dx, 4);
  EXPECT_EQ(first->StepAt(10).dy, -9);
  for (int k = 0; k < 5; ++k) ASSERT_EQ(face.AddStroke(new Stroke()), 0);
  EXPECT_EQ(face.Strokes().Count(), 7);
  EXPECT_EQ(face.Strokes().At(1)->StepAt(1).dx, 2);
  ASSERT_EQ(face.Scale(2.0), 0);
  EXPECT_EQ(face.Strokes().At(1)->StepAt(1).dx, 4);
  // Reading again, then clearing, gives back what the face owns and leaves the arena's memory alone.
  const RecordBytes other = StrokeRecord(2, {{{7, 7}, {{1, 0}}}});
  plat::MemorySource again(other.Bytes());
  // A second read replaces the seven strokes rather than adding to them. The stroke added
  // afterwards comes from new, so Clear meets both kinds of storage in one face.
  ASSERT_EQ(face.ReadInto(again, &arena), 0);
  ASSERT_EQ(face.Strokes().Count(), 1);
  EXPECT_EQ(face.Strokes().At(0)->endX, 8);
  ASSERT_EQ(face.AddStroke(new Stroke()), 0);
  EXPECT_EQ(face.Clear(), 0);
  EXPECT_EQ(face.Strokes().Count(), 0);
}

TEST(StrokeTileTopperDraw, DrawsLinesFromTheOriginThenTheEndPixelInTheStrokeColour) {
  // The stroke from (2, 3) with steps (4, 0) and (0, 5), drawn with its origin at (10, 10).
  auto face = ReadFace(StrokeRecord(0, {{{2, 3}, {{4, 0}, {0, 5}}}, {{-1, -1}, {{1, 1}}}}));
  auto dc = plat::CreateMemoryContext(40, 40);
  ASSERT_EQ(face->Draw(dc.get(), plat::Rect{10, 10, 30, 30}), 0);
  std::vector<plat::Point> drawn;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (dc->GetPixel(x, y) != 0xFFFFFFu) drawn.push_back({x, y});
  std::vector<plat::Point> expected;
  // The rect has the face's own size, 20 x 20, so (2, 3) lands on (12, 13). The corner (16, 13)
  // belongs to the horizontal run, and the vertical one starts at 14, so that the ten points are
  // counted once each.
  for (int x = 12; x <= 16; ++x) expected.push_back({x, 13});
  for (int y = 14; y <= 18; ++y) expected.push_back({16, y});
  ASSERT_EQ(drawn.size(), expected.size()) << "the empty stroke draws nothing";
  for (const plat::Point& p : expected) EXPECT_NE(dc->GetPixel(p.x, p.y), 0xFFFFFFu) << p.x << ", " << p.y;
  EXPECT_EQ(dc->GetPixel(16, 17), 0x000000u) << "lines use the context's pen";
  EXPECT_EQ(dc->GetPixel(16, 18), 0x0000FFu) << "the end pixel has the stroke's colour";
}

TEST(StrokeTileTopperDraw, OriginIsCentredOnlyWhenTheRectIsLarger) {
  struct Case {
    plat::Rect rect;
    plat::Point origin;
  };
  // The face is 20 x 20, so in a 60 x 40 rect the origin moves by 40 / 2 = 20 and 20 / 2 = 10; 61
  // x 41 gives the same, as the halves are dropped. Each axis is decided apart: a rect only 15
  // wide keeps x at its left edge while y is still centred.
  const std::vector<Case> cases = {{{0, 0, 60, 40}, {20, 10}},
                                   {{5, 0, 20, 40}, {5, 10}},
                                   {{3, 4, 23, 24}, {3, 4}},
                                   {{0, 0, 61, 41}, {20, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.Width() << " x " << c.rect.Height());
    auto face = ReadFace(StrokeRecord(0, {{{0, 0}, {}}}));  // a stroke that is just its end pixel
    auto dc = plat::CreateMemoryContext(70, 50);
    face->Draw(dc.get(), c.rect);
    EXPECT_EQ(dc->GetPixel(c.origin.x, c.origin.y), 0x0000FFu);
  }
}

class StrokeAnimation : public testing::Test {
 protected:
  void SetUp() override {
    // The list is static, so that the hook's lambda needs no capture, and therefore outlives each
    // test and has to be emptied here.
    waits_.clear();
    SetDelayHook([](uint32_t ms) { waits_.push_back(ms); });
  }
  void TearDown() override { SetDelayHook(nullptr); }
  static inline std::vector<uint32_t> waits_;
};

TEST_F(StrokeAnimation, WaitsBeforeEachStrokeAndWheneverTheRunExceedsItsThreshold) {
  Steps twelve(12, {1, 0});       // path length 12: T = 2, a pause after every third step
  Steps five{{5, 0}};             // path length 5: T = 1
  Steps sixHundred(200, {3, 0});  // path length 600: T = 8, a pause after every third step
  auto face =
      ReadFace(StrokeRecord(0, {{{0, 0}, twelve}, {{0, 5}, five}, {{-1, -1}, five}, {{0, 9}, sixHundred}}));
  auto dc = plat::CreateMemoryContext(700, 40);
  ASSERT_EQ(face->DrawAnimated(dc.get(), plat::Rect{0, 0, 20, 20}), 0);  // origin (0, 0)
  // In order: 100 before the first stroke and 50 at each of its 4 pauses, 300 before the second
  // and 50 for its one step, 300 before the empty stroke, which has no pauses, and 300 before the
  // last. A pause comes once the distance since the previous one passes T: steps of 1 reach 3 > 2,
  // and steps of 3 reach 9 > 8.
  std::vector<uint32_t> expected = {100, 50, 50, 50, 50, 300, 50, 300, 300};
  // A pause after every third of 200 steps makes 66; the two steps left over end without one.
  for (int i = 0; i < 66; ++i) expected.push_back(50);
  EXPECT_EQ(waits_, expected);
  EXPECT_EQ(dc->GetPixel(12, 0), 0x0000FFu) << "the animation draws the same picture";
  EXPECT_EQ(dc->GetPixel(5, 5), 0x0000FFu);
}

TEST_F(StrokeAnimation, AFaceOfVeryManyPausesStillEndsWithinTheLongestAnimation) {
  // One stroke of 32,766 long steps (a pause after every one: 27 minutes as asked), and 32,766 strokes
  // of one step each (300 ms before each: 2.7 hours); both end at (10, 10), drawn whole.
  Steps longSteps;
  // The steps cancel in pairs, and their even number brings the stroke back to (10, 10). The count
  // still fits the record's signed 16-bit field, whose largest value is 32,767.
  for (int i = 0; i < 32766; ++i) longSteps.push_back({i % 2 == 0 ? 255 : -255, 0});
  std::vector<std::pair<plat::Point, Steps>> manyStrokes(32766, {{9, 10}, {{1, 0}}});
  const RecordBytes faces[] = {StrokeRecord(0, {{{10, 10}, longSteps}}), StrokeRecord(0, manyStrokes)};
  for (const RecordBytes& record : faces) {
    waits_.clear();
    auto face = ReadFace(record);
    auto dc = plat::CreateMemoryContext(40, 40);
    ASSERT_EQ(face->DrawAnimated(dc.get(), plat::Rect{0, 0, 20, 20}), 0);
    uint64_t total = 0;
    for (uint32_t ms : waits_) total += ms;
    EXPECT_LE(total, Stroke_TileTopper::kLongestAnimation);
    EXPECT_GE(total, Stroke_TileTopper::kLongestAnimation * 9 / 10) << "still animated, only faster";
    EXPECT_EQ(dc->GetPixel(10, 10), 0x0000FFu);
  }
}

TEST(StrokeTileTopperCompare, AlikeByStyleKeyWhateverTheStrokes) {
  auto a = ReadFace(StrokeRecord(3, {{{0, 0}, {{1, 1}}}}));
  auto b = ReadFace(StrokeRecord(3, {}));
  auto c = ReadFace(StrokeRecord(4, {{{0, 0}, {{1, 1}}}}));
  TileTopper base;
  // The faces a and b share key 3 but not their strokes, while c has the strokes of a under key 4.
  // SameContent gives 0 even for the face itself, so a 0 from it does not prove a difference.
  EXPECT_EQ(a->Alike(b.get()), 1);
  EXPECT_EQ(a->Alike(c.get()), 0);
  EXPECT_EQ(a->Alike(&base), 0);
  EXPECT_EQ(a->SameContent(a.get()), 0);
}

TEST(StrokeTileTopperWrite, RoundTripAndCopyGiveTheSameStrokes) {
  auto face = ReadFace(StrokeRecord(9, {{{2, 3}, {{4, 0}, {0, -5}, {-256, 255}}}, {{-1, -1}, {}}}));
  // The height is the first argument; its negative value shows that the sign survives writing,
  // reading and copying.
  face->SetSize(-30, 40);
  plat::MemorySink sink;
  ASSERT_EQ(face->WriteTo(sink), 0);
  Stroke_TileTopper back;
  plat::MemorySource source(sink.Bytes());
  ASSERT_EQ(back.ReadFrom(source), 0);
  EXPECT_EQ(source.Remaining(), 0u);
  std::unique_ptr<TileTopper> copy(face->SmartCopy());
  for (const Stroke_TileTopper* other :
       std::vector<const Stroke_TileTopper*>{&back, static_cast<const Stroke_TileTopper*>(copy.get())}) {
    EXPECT_EQ(other->StyleKey(), 9);
    EXPECT_EQ(other->Height(), -30);
    EXPECT_EQ(other->Width(), 40);
    ASSERT_EQ(other->Strokes().Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const Stroke* s = other->Strokes().At(i);
      const Stroke* t = face->Strokes().At(i);
      EXPECT_NE(s, t);
      EXPECT_EQ(s->startX, t->startX);
      EXPECT_EQ(s->startY, t->startY);
      EXPECT_EQ(s->endX, t->endX);
      EXPECT_EQ(s->endY, t->endY);
      EXPECT_EQ(s->color, t->color);
      ASSERT_EQ(s->StepCount(), t->StepCount());
      for (int32_t k = 0; k < s->StepCount(); ++k) {
        EXPECT_EQ(s->StepAt(k).dx, t->StepAt(k).dx);
        EXPECT_EQ(s->StepAt(k).dy, t->StepAt(k).dy);
      }
    }
  }
}

TEST(StrokeTileTopperEdit, ScaleTruncatesAndClearEmptiesTheFace) {
  auto face = ReadFace(StrokeRecord(0, {{{3, 5}, {{3, -3}}}, {{-1, -1}, {}}}));
  ASSERT_EQ(face->Scale(1.5), 0);
  EXPECT_EQ(face->Height(), 30);
  const Stroke* s = face->Strokes().At(0);
  EXPECT_EQ(s->startX, 4);
  EXPECT_EQ(s->startY, 7);
  EXPECT_EQ(s->StepAt(0).dx, 4);
  EXPECT_EQ(s->StepAt(0).dy, -4) << "truncated toward zero";
  // The end is scaled from its own old value, 6 * 1.5 = 9, while the truncated start and step add
  // up to only 4 + 4 = 8. After Scale the end can therefore differ from the start plus the steps.
  EXPECT_EQ(s->endX, 9);
  EXPECT_TRUE(face->Strokes().At(1)->IsEmpty()) << "an empty stroke stays empty";
  EXPECT_EQ(face->Clear(), 0);
  EXPECT_EQ(face->Strokes().Count(), 0);
  EXPECT_EQ(face->ElementCount(), 1);
}
}  // namespace
