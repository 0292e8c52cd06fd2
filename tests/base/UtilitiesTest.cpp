/*
 * Exercises the base helpers one behaviour at a time: a growing list of pointers, an arena, random
 * numbers and seeds, name endings, tick, colour and rectangle arithmetic, waiting, and text
 * layout. Tests of time-dependent code put a function of their own in place of the clock, the tick
 * source or the wait, and steer or observe it through the variables declared beside them. Such a
 * replacement outlives the test body, so each test that installs one passes null before it ends;
 * the later tests that read real ticks depend on that. Most expectations are exact numbers worked
 * out from the inputs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "base/Arena.h"
#include "base/PtrVector.h"
#include "base/Random.h"
#include "base/TilNames.h"
#include "base/Utilities.h"

namespace {

TEST(PtrVectorTest, GrowsToFourThenDoubles) {
  PtrVector<int> list;
  int values[5] = {0};
  std::vector<int32_t> capacities;
  for (int& v : values) {
    ASSERT_EQ(list.Append(&v), 0);
    capacities.push_back(list.Capacity());
  }
  // The fifth append finds all 4 slots taken and doubles them to 8, so the capacity changes only
  // when an entry no longer fits.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 8}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.At(4), &values[4]);
  EXPECT_EQ(list.At(5), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

// A return of 0 does not promise the requested room: asking for 100 on an empty list yields 4
// slots. Asking for 3 when 4 exist changes nothing.
TEST(PtrVectorTest, ReserveGrowsOneStepOnly) {
  PtrVector<int> list;
  EXPECT_EQ(list.Reserve(100), 0);
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Reserve(3), 0);
  EXPECT_EQ(list.Capacity(), 4);
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.At(0), nullptr);
}

TEST(PtrVectorTest, FailedGrowthLeavesTheListUnchanged) {
  PtrVector<int> list;
  int a = 0;
  int b = 0;
  ASSERT_EQ(list.Append(&a), 0);
  // Fills the remaining three of the 4 slots, so that the next append has to grow and meets the
  // forced failure.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.Append(&a), 0);
  PtrVector<int>::FailNextGrowths(1);
  EXPECT_EQ(list.Append(&b), 1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Capacity(), 4);
  // The forced failure was used up by the append before, so the same call now grows the list and
  // stores the entry at index 4.
  EXPECT_EQ(list.Append(&b), 0);
  EXPECT_EQ(list.At(4), &b);
}

TEST(PtrVectorTest, BorrowedStorageIsUsedThenLeftBehindOnGrowth) {
  int* borrowed[3] = {nullptr, nullptr, nullptr};
  int values[4] = {0};
  PtrVector<int> list;
  list.UseStorage(borrowed, 3);
  EXPECT_EQ(list.Capacity(), 3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.Append(&values[i]), 0);
  EXPECT_EQ(borrowed[2], &values[2]);
  // Growing copies the entries into storage of the list's own and never frees the borrowed slots.
  ASSERT_EQ(list.Append(&values[3]), 0);
  // Doubling starts from the borrowed size, 3 to 6, not from the usual first step of 4.
  EXPECT_EQ(list.Capacity(), 6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.At(i), &values[i]);
  // Tells the two storages apart: a write after the growth must not show through in the borrowed
  // slots.
  list.Set(0, nullptr);
  EXPECT_EQ(borrowed[0], &values[0]);
  list.Clear();

  // A list that is not empty keeps its storage; Clear leaves borrowed storage alone.
  PtrVector<int> other;
  ASSERT_EQ(other.Append(&values[0]), 0);
  other.UseStorage(borrowed, 3);
  // The capacity of 4 from the first append shows that the offer of 3 borrowed slots was ignored;
  // taking it would have lost the stored entry.
  EXPECT_EQ(other.Capacity(), 4);
  other.Clear();
  other.UseStorage(borrowed, 3);
  ASSERT_EQ(other.Append(&values[1]), 0);
  EXPECT_EQ(borrowed[0], &values[1]);
  other.Clear();
  EXPECT_EQ(other.Capacity(), 0);
}

TEST(ArenaTest, HandsOutAlignedDistinctMemoryAndKnowsItsOwn) {
  Arena arena;
  std::vector<uint8_t*> blocks;
  // Sizes from 1 byte to far beyond a block, in a mix, each filled with its own pattern.
  const size_t sizes[] = {1, 7, 24, 3, 5000, 16 * 1024, 100, 3 * 1024 * 1024, 40, 1};
  for (int round = 0; round < 40; ++round) {
    for (size_t size : sizes) {
      // Alternates the alignment between rounds; odd sizes such as 1, 7 and 3 leave the next free
      // byte unaligned, so padding is needed for the request that follows.
      auto* p = static_cast<uint8_t*>(arena.Allocate(size, round % 2 == 0 ? 8 : 2));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (round % 2 == 0 ? 8 : 2), 0u);
      std::memset(p, static_cast<int>(blocks.size() & 0xFF), size);
      blocks.push_back(p);
    }
  }
  // Checks only after all 400 allocations are filled, so a block that overlaps a later one shows
  // the later pattern at its first or last byte. Patterns repeat after 256 blocks, but neighbours
  // in allocation order differ.
  size_t k = 0;
  for (int round = 0; round < 40; ++round) {
    for (size_t size : sizes) {
      const uint8_t* p = blocks[k];
      const auto pattern = static_cast<uint8_t>(k & 0xFF);
      ++k;
      EXPECT_TRUE(arena.Holds(p) && arena.Holds(p + size - 1));
      EXPECT_TRUE(p[0] == pattern && p[size - 1] == pattern);
    }
  }
  int outside = 0;
  EXPECT_FALSE(arena.Holds(&outside));
  // Counts just the 3 MiB request of each round, 120 MiB in total, as a lower bound; the smaller
  // requests and any block overhead come on top.
  EXPECT_GE(arena.Reserved(), size_t{40} * 3 * 1024 * 1024);
  // This many 8-byte elements need more bytes than size_t can express, so the request must fail
  // rather than be served with a wrapped size.
  EXPECT_EQ(arena.AllocateArray<uint64_t>(SIZE_MAX / 4), nullptr);
  const auto* made = arena.Make<std::pair<int, int>>(3, 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->second, 4);
}

TEST(RandomTest, FollowsTheLinearCongruentialRule) {
  // The sequence depends on the seed and on how many numbers were drawn since, so seeding comes
  // first and the three draws must keep their order.
  SeedRandom(1);
  EXPECT_EQ(NextRandom(), 41);
  EXPECT_EQ(NextRandom(), 18467);
  EXPECT_EQ(NextRandom(), 6334);
}

TEST(TilNamesTest, EndingsWithoutRegardToCase) {
  struct Case {
    const char* name;
    int ends;
    const char* cut;
    const char* added;
  };
  // The dot is part of the ending, so "til" alone does not count, while ".til" does and is cut to
  // an empty string. Adding leaves a name that already ends so untouched, including its upper
  // case.
  const Case cases[] = {
      {"Kana.til", 1, "Kana", "Kana.til"},
      {"KANA.TIL", 1, "KANA", "KANA.TIL"},
      {".til", 1, "", ".til"},
      {"til", 0, "til", "til.til"},
      {"Kana.tile", 0, "Kana.tile", "Kana.tile.til"},
      {"", 0, "", ".til"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndsWithTil(c.name), c.ends) << c.name;
    EXPECT_EQ(CutTilEnding(c.name), c.cut) << c.name;
    EXPECT_EQ(AddTilEnding(c.name), c.added) << c.name;
  }
}

int64_t fakeSeconds = 0;
int64_t FakeClock() { return fakeSeconds; }

TEST(FreshSeedTest, DiffersFromThePreviousCallWithinOneSecond) {
  struct Case {
    int64_t t;
    int32_t first, second, third;
  };
  // When the clock repeats the previous result, the seconds mod 13 are added: 1000 gives 1000,
  // then 1000 + 12 = 1012, and then 1000 again because that differs from 1012. For 1001 = 77 * 13
  // the addition is 0.
  const Case cases[] = {
      {1000, 1000, 1012, 1000},  // 1000 mod 13 = 12: alternates
      {1001, 1001, 1001, 1001},  // a multiple of 13 cannot change
      {0, 0, 0, 0},              // equals the value before the first call
  };
  for (const Case& c : cases) {
    SetSeedClock(&FakeClock);
    fakeSeconds = c.t;
    EXPECT_EQ(FreshSeed(), c.first) << c.t;
    EXPECT_EQ(FreshSeed(), c.second) << c.t;
    EXPECT_EQ(FreshSeed(), c.third) << c.t;
  }
  fakeSeconds = 2000;
  EXPECT_EQ(FreshSeed(), 2000);
  // One second later the plain time already differs from the previous result, so nothing is added
  // although 2001 mod 13 is 12.
  fakeSeconds = 2001;
  EXPECT_EQ(FreshSeed(), 2001);
  SetSeedClock(nullptr);
}

TEST(UtilitiesTest, TickDifferenceAcrossTheWrap) {
  // Unsigned subtraction wraps: from 0xFFFFFFFE it takes 2 ticks to reach 0 and 5 more to reach 5.
  EXPECT_EQ(TickDifference(5, 0xFFFFFFFEu), 7u);
  EXPECT_EQ(TickDifference(1234, 1234), 0u);
  EXPECT_EQ(TickDifference(300, 100), 200u);
}

TEST(UtilitiesTest, ColourConversions) {
  // Filled with 9 so that the 0 expected in the fourth byte proves it was written.
  uint8_t quad[4] = {9, 9, 9, 9};
  ColorToQuad(0x00123456u, quad);
  EXPECT_EQ(quad[0], 0x12);
  EXPECT_EQ(quad[1], 0x34);
  EXPECT_EQ(quad[2], 0x56);
  EXPECT_EQ(quad[3], 0);

  struct Case {
    uint32_t a, b;
    int differ;
  };
  const Case cases[] = {
      {0x000000, 0x111111, 1},
      {0x103020, 0x203010, 0},  // same green
      {0x102030, 0x102031, 0},  // only red differs
      {0xFF0000, 0x00FF00, 0},  // red is 0 in both
      {0x01020304, 0x00030405, 1},  // the top byte is not a channel
  };
  for (const Case& c : cases) EXPECT_EQ(ColorsDifferInEveryChannel(c.a, c.b), c.differ) << std::hex << c.a << " " << c.b;
}

TEST(UtilitiesTest, RectsOverlapWhenTheyShareAPixel) {
  struct Case {
    plat::Rect a, b;
    int overlap;
  };
  // Right and bottom edges are exclusive: the first pair shares just pixel (9, 9), and a rectangle
  // with equal left and right covers nothing even inside another.
  const Case cases[] = {
      {{0, 0, 10, 10}, {9, 9, 20, 20}, 1},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0},  // touching edges share no pixel
      {{0, 0, 10, 10}, {2, 2, 3, 3}, 1},
      {{0, 0, 10, 10}, {5, 5, 5, 8}, 0},  // empty
      {{0, 0, 10, 10}, {-5, -5, 0, 20}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap);
  }
}

uint32_t fakeTicks = 0;
int tickReads = 0;

TEST(DelayTest, WaitsForTheElapsedTicksAlsoAcrossTheWrap) {
  // Time moves only when it is read, 10 ticks per reading, so the number of readings tells exactly
  // how long the wait lasted.
  plat::SetTickSource([] {
    ++tickReads;
    return fakeTicks += 10;
  });
  struct Case {
    uint32_t start;
    uint32_t ms;
    int reads;
  };
  const Case cases[] = {
      {1000, 0, 2},            // returns at the first comparison
      {1000, 25, 4},           // 1010, 1020, 1030: the last is 30 after the start
      {0xFFFFFFFAu, 25, 4},    // the readings wrap past 2^32 on the way
      {0xFFFFFF00u, 512, 53},  // start + ms wraps: the wait still lasts 512 ticks
  };
  for (const Case& c : cases) {
    // The source adds 10 before it returns, so this makes the first reading equal to the start.
    // With 512 ms the start takes one reading and 52 more reach 520, hence 53.
    fakeTicks = c.start - 10;
    tickReads = 0;
    Delay(c.ms);
    EXPECT_EQ(tickReads, c.reads) << std::hex << c.start << " " << std::dec << c.ms;
  }
  plat::SetTickSource(nullptr);
}

std::vector<uint32_t> hookedWaits;
void RecordWait(uint32_t ms) { hookedWaits.push_back(ms); }

TEST(DelayTest, HookReceivesTheWaitsInsteadOfWaiting) {
  SetDelayHook(&RecordWait);
  const uint32_t before = plat::TickCount();
  Delay(100000);
  Delay(12);
  SetDelayHook(nullptr);
  // Far below the 100000 ms asked for, yet generous enough for a slow machine: it shows that no
  // real waiting took place.
  EXPECT_LT(plat::TickCount() - before, 5000u);
  EXPECT_EQ(hookedWaits, (std::vector<uint32_t>{100000, 12}));
}

TEST(DelayTest, RealDelayLastsAtLeastTheTime) {
  const uint32_t before = plat::TickCount();
  Delay(30);
  // Only the lower bound is checked, since the system may resume the thread late. The unsigned
  // difference also holds if the counter wraps in between.
  EXPECT_GE(plat::TickCount() - before, 30u);
}

TEST(TextUtilitiesTest, VCentredTextLandsInTheMiddleOfTheRectangle) {
  auto dc = plat::CreateMemoryContext(200, 60);
  plat::FontSpec font;
  font.height = 16;
  dc->SelectFont(font);
  // The colour painted behind the text marks the rows it occupies, which the pixel scan below
  // looks for.
  dc->SetBackgroundColor(0x0000FF);
  plat::Size line;
  ASSERT_TRUE(dc->TextExtent("Ka", -1, &line));
  ASSERT_EQ(line.height, 16);
  const int h = DrawTextVCentred(dc.get(), "Ka", -1, plat::Rect{0, 0, 200, 41}, plat::kTextCenter);
  EXPECT_EQ(h, 16);
  int first = -1;
  int last = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      if (dc->GetPixel(x, y) == 0x0000FF) {
        if (first < 0) first = y;
        last = y;
      }
  // (41 - 16) / 2 is 12 after rounding down, so the line covers rows 12 to 27.
  EXPECT_EQ(first, 12);
  EXPECT_EQ(last + 1, 28);

  // Text taller than the rectangle starts above it.
  EXPECT_EQ(DrawTextVCentred(dc.get(), "a\nb\nc", -1, plat::Rect{0, 0, 200, 10}, plat::kTextCenter), 48);
}

TEST(TextUtilitiesTest, MeasureTextLinesSumsHeightsAndKeepsTheWidest) {
  auto dc = plat::CreateMemoryContext(10, 10);
  plat::Size a;
  plat::Size b;
  ASSERT_TRUE(dc->TextExtent("ka", -1, &a));
  ASSERT_TRUE(dc->TextExtent("a much wider line", -1, &b));
  // Starts from nonzero values to show that the result replaces them instead of adding to them.
  plat::Size size{99, 99};
  EXPECT_NE(MeasureTextLines(dc.get(), "ka\na much wider line", -1, &size), 0);
  EXPECT_EQ(size.width, b.width);
  EXPECT_EQ(size.height, a.height + b.height);
  // A final line feed makes a last, empty line that is measured too.
  EXPECT_NE(MeasureTextLines(dc.get(), "ka\n", 0, &size), 0);
  // The empty last line adds a full line height but no width. The length of 0 passed here still
  // measures the whole string, as -1 does above.
  EXPECT_EQ(size.width, a.width);
  EXPECT_EQ(size.height, 2 * a.height);
}

}  // namespace
