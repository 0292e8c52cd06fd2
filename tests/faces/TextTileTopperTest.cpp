/*
 * Exercises a tile face that carries a text, two colours and a transparency flag: reading,
 * writing, comparing, sounding, measuring, drawing and copying it. The read tests build their
 * input byte by byte with RecordBytes, which pins down the layout on its own; the round trip then
 * feeds WriteTo's output to ReadFrom and shows that the two agree. The drawing tests paint into a
 * memory context and count pixels of a given colour, with expected sizes taken from the same
 * context instead of fixed numbers. Failures are told apart by status values, with 0 for success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/RecordBytes.h"
#include "faces/StreamSource.h"
#include "faces/Text_TileTopper.h"
#include "platform/System.h"
#include "base/Arena.h"

namespace {
// Reads without an arena and hands back ReadFrom's status. The number of unread bytes goes to left
// even when the read fails.
int ReadText(const RecordBytes& bytes, Text_TileTopper* face, size_t* left = nullptr) {
  plat::MemorySource source(bytes.Bytes());
  int status = face->ReadFrom(source);
  if (left != nullptr) *left = source.Remaining();
  return status;
}

// Two 32-bit colours, one flag byte, then the text bytes as given. There is no type code in front,
// and no NUL is added: a caller that wants the text to end must put one into the string. Passing
// size() to Raw lets NULs inside the string through.
RecordBytes TextRecord(const std::string& text) {
  return RecordBytes().I32(0x123456).I32(0xABCDEF).U8(0).Raw(text.c_str(), text.size());
}

// The text takes five characters and its NUL, so the four bytes of "rest" are what remains. The
// NUL is added as a character because a literal with one inside would be cut there when turned
// into a string.
TEST(TextTileTopperRead, ReadsColoursFlagAndTextUpToItsNul) {
  Text_TileTopper face;
  size_t left = 0;
  ASSERT_EQ(ReadText(TextRecord(std::string("ka\nki") + '\0' + "rest"), &face, &left), 0);
  EXPECT_EQ(face.TextColor(), 0x123456u);
  EXPECT_EQ(face.BackColor(), 0xABCDEFu);
  EXPECT_EQ(face.Transparent(), 0);
  EXPECT_STREQ(face.Text(), "ka\nki");
  EXPECT_EQ(left, 4u) << "reading stops after the NUL";
}

// The limit is 125 bytes with the NUL, so 124 characters still fit. With 124 times 'a' and then
// 'b', the first 125 bytes hold no NUL and the status is kReadShort, although one follows
// directly. Running out of source before the NUL gives the other status, kReadEndInText.
TEST(TextTileTopperRead, TextLengthLimits) {
  struct Case {
    const char* name;
    // What follows the header, with its NUL where the case has one.
    std::string tail;
    int status;
  };
  const std::string longest(124, 'a');
  const std::vector<Case> cases = {
      {"124 characters and NUL", longest + '\0', 0},
      {"empty text", std::string(1, '\0'), 0},
      {"no NUL in the first 125 bytes", longest + "b" + '\0', Text_TileTopper::kReadShort},
      {"end of source inside the text", "abc", Text_TileTopper::kReadEndInText},
      {"end of source before the text", "", Text_TileTopper::kReadEndInText},
  };
  // Each read in place from memory, through a source that holds nothing, and into an arena.
  for (const Case& c : cases) {
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(std::string(c.name) + (way == 0   ? ", in place"
                                          : way == 1 ? ", streamed"
                                                     : ", in an arena"));
      Text_TileTopper face;
      // Gives the face a text to lose, so that a failing read can be seen to drop it.
      ASSERT_EQ(face.SetText("old"), 0);
      const RecordBytes bytes = TextRecord(c.tail);
      plat::MemorySource memory(bytes.Bytes());
      StreamSource stream(bytes.Bytes());
      // The two sources are different types, so one arm must be cast to the base before the
      // conditional can yield a reference to either.
      plat::ByteSource& source = way == 1 ? static_cast<plat::ByteSource&>(stream) : memory;
      Arena arena;
      EXPECT_EQ(face.ReadInto(source, way == 2 ? &arena : nullptr), c.status);
      if (c.status == 0) {
        // The last byte of the tail is the NUL, which is not part of the expected text.
        EXPECT_EQ(std::string(face.Text()), c.tail.substr(0, c.tail.size() - 1));
        EXPECT_EQ(arena.Holds(face.Text()), way == 2);
        EXPECT_EQ(source.Remaining(), 0u);
      } else {
        EXPECT_EQ(face.Text(), nullptr) << "the old text is released before the new one is read";
      }
      // A text kept in the arena is replaced by one of the face's own, never freed.
      ASSERT_EQ(face.SetText("new"), 0);
      // The arena is declared after the face and so destroyed before it. By then the face must no
      // longer point into it, which this replacement ensures.
      EXPECT_FALSE(arena.Holds(face.Text()));
    }
  }
}

// The record has four bytes for the text colour but only two of the four for the background. The
// first is stored as soon as it is read, the second keeps the value of a new face, and the old
// text stays because the read fails before reaching the text.
TEST(TextTileTopperRead, ShortHeaderKeepsTheFieldsReadSoFarAndTheOldText) {
  Text_TileTopper face;
  ASSERT_EQ(face.SetText("old"), 0);
  EXPECT_EQ(ReadText(RecordBytes().I32(0x112233).I16(0), &face), Text_TileTopper::kReadShort);
  EXPECT_EQ(face.TextColor(), 0x112233u);
  EXPECT_EQ(face.BackColor(), 0xFFFFFFu);
  EXPECT_STREQ(face.Text(), "old");
}

// A missing text is written like an empty one and comes back as "", not as null. The text needs
// its own check because Alike does not compare texts.
TEST(TextTileTopperWrite, RoundTripGivesTheSameFace) {
  for (const char* text : std::vector<const char*>{"ka", "", "line one\nline two", nullptr}) {
    SCOPED_TRACE(text ? text : "(no text)");
    Text_TileTopper face;
    face.SetTextColor(0x010203);
    face.SetBackColor(0x0A0B0C);
    face.SetTransparent(0);
    ASSERT_EQ(face.SetText(text), 0);
    plat::MemorySink sink;
    ASSERT_EQ(face.WriteTo(sink), 0);
    Text_TileTopper back;
    plat::MemorySource source(sink.Bytes());
    ASSERT_EQ(back.ReadFrom(source), 0);
    EXPECT_EQ(source.Remaining(), 0u);
    EXPECT_EQ(back.Alike(&face), 1);
    EXPECT_STREQ(back.Text(), text ? text : "");
  }
}

// The limit matches the one for reading: 124 characters and a NUL fill 125 bytes. A refused text
// leaves the previous one in place.
TEST(TextTileTopperWrite, SetTextRefusesTooLongTexts) {
  Text_TileTopper face;
  ASSERT_EQ(face.SetText(std::string(124, 'x').c_str()), 0);
  EXPECT_EQ(face.SetText(std::string(125, 'y').c_str()), Text_TileTopper::kSetTextTooLong);
  EXPECT_EQ(std::string(face.Text()), std::string(124, 'x'));
}

// The two comparisons are independent: red and blue share a text but not a colour, red and other
// the reverse. Two faces without text have the same content, while a plain TileTopper matches a
// text face in neither way.
TEST(TextTileTopperCompare, SameContentComparesTextsAlikeComparesColours) {
  Text_TileTopper red, blue, other, none1, none2;
  red.SetText("ka");
  red.SetTextColor(0x0000FF);
  blue.SetText("ka");
  blue.SetTextColor(0xFF0000);
  other.SetText("Ka");
  other.SetTextColor(0x0000FF);
  TileTopper base;
  EXPECT_EQ(red.SameContent(&blue), 1);
  EXPECT_EQ(red.Alike(&blue), 0);
  EXPECT_EQ(red.SameContent(&other), 0) << "case matters";
  EXPECT_EQ(red.Alike(&other), 1);
  EXPECT_EQ(none1.SameContent(&none2), 1);
  EXPECT_EQ(none1.SameContent(&red), 0);
  EXPECT_EQ(red.SameContent(&base), 0);
  EXPECT_EQ(red.Alike(&base), 0);
  other.SetBackColor(0x000001);
  EXPECT_EQ(red.Alike(&other), 0) << "the background colour counts also when transparent";
}

// Of the nine characters, the space, the tab and the vertical tab are skipped, which leaves a, b,
// c, d, e and the line feed: 6.
TEST(TextTileTopperCompare, ElementCountSkipsBlanksButCountsLineFeeds) {
  Text_TileTopper face;
  EXPECT_EQ(face.ElementCount(), 0);
  face.SetText("a b\tc\vd\ne");
  EXPECT_EQ(face.ElementCount(), 6);
}

// The sound name ends at the first blank or punctuation mark, so "shi[x]" gives "shi". A leading
// blank ends it at once, and the empty name is still passed on. Taking the name must leave the
// face's text whole.
TEST(TextTileTopperSound, PlaysTheFirstWordOfTheText) {
  struct Case {
    const char* text;
    const char* sound;
  };
  const std::vector<Case> cases = {
      {"ka", "ka"},      {"ka (ki)", "ka"}, {"ka.", "ka"}, {" ka", ""},
      {"shi[x]", "shi"}, {"n,o", "n"},      {"a<b>", "a"},
  };
  std::vector<std::string> played;
  plat::SetSoundObserver([&played](const std::string& name, const std::string&) { played.push_back(name); });
  for (const Case& c : cases) {
    Text_TileTopper face;
    face.SetText(c.text);
    face.PlaySound();
    EXPECT_STREQ(face.Text(), c.text);
  }
  // The observer refers to the local list, so it must be removed before that list goes out of
  // scope.
  plat::SetSoundObserver(nullptr);
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.sound);
  EXPECT_EQ(played, expected);
  Text_TileTopper silent;
  EXPECT_EQ(silent.PlaySound(), 1);
}

// Without a text Measure returns 2. With one, the width is that of the longer line and the height
// adds up both; the second pair of outputs repeats the first. Heights come before widths in the
// argument list.
TEST(TextTileTopperDraw, MeasuresTheWidestLineAndTheSumOfHeights) {
  auto dc = plat::CreateMemoryContext(200, 100);
  plat::Size narrow, wide;
  ASSERT_TRUE(dc->TextExtent("ka", 2, &narrow));
  ASSERT_TRUE(dc->TextExtent("kakaka", 6, &wide));
  Text_TileTopper face;
  int32_t h = 0, w = 0, h2 = 0, w2 = 0;
  EXPECT_EQ(face.Measure(dc.get(), &h, &w, &h2, &w2), 2);
  face.SetText("ka\nkakaka");
  ASSERT_EQ(face.Measure(dc.get(), &h, &w, &h2, &w2), 0);
  EXPECT_EQ(w, wide.width);
  EXPECT_EQ(h, narrow.height + wide.height);
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);
}

// The right and bottom edges are excluded, so neighbouring areas share no pixel and an empty area
// counts 0.
int CountPixels(plat::DrawContext& dc, const plat::Rect& area, plat::Color color) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (dc.GetPixel(x, y) == color) ++n;
  return n;
}

TEST(TextTileTopperDraw, OpaqueFacePaintsItsBackgroundOnlyBehindItsLines) {
  const plat::Color red = 0x0000FF;
  const plat::Rect rect{0, 0, 160, 80};
  auto dc = plat::CreateMemoryContext(rect.right, rect.bottom);
  Text_TileTopper face;
  face.SetText("ka\nki");
  face.SetBackColor(red);
  face.SetTransparent(0);
  ASSERT_EQ(face.Draw(dc.get(), rect), 0);
  int32_t h = 0, w = 0, h2 = 0, w2 = 0;
  ASSERT_EQ(face.Measure(dc.get(), &h, &w, &h2, &w2), 0);
  // Centred lines narrower than 80 pixels leave more than 40 free on either side, so the 10-pixel
  // strips checked below cannot touch them.
  ASSERT_LT(w, rect.Width() / 2);
  // The block is centred vertically: a height of 32, say, would put it at rows 24 to 55 of the 80.
  int top = (rect.Height() - h) / 2;
  EXPECT_GT(CountPixels(*dc, rect, red), 0);
  EXPECT_EQ(CountPixels(*dc, plat::Rect{0, 0, rect.right, top}, red), 0) << "nothing above the text block";
  EXPECT_EQ(CountPixels(*dc, plat::Rect{0, top + h, rect.right, rect.bottom}, red), 0) << "nothing below it";
  EXPECT_EQ(CountPixels(*dc, plat::Rect{0, top, 10, top + h}, red), 0) << "nothing beside the lines";
  EXPECT_EQ(CountPixels(*dc, plat::Rect{rect.right - 10, top, rect.right, top + h}, red), 0);
}

// Draw returns 1 without a text and must leave all 6000 pixels white. The flag is not set here, so
// the second half relies on a new face being transparent.
TEST(TextTileTopperDraw, TransparentFaceLeavesTheBackgroundAndFacelessDrawsNothing) {
  auto dc = plat::CreateMemoryContext(100, 60);
  const plat::Rect rect{0, 0, 100, 60};
  Text_TileTopper face;
  EXPECT_EQ(face.Draw(dc.get(), rect), 1);
  EXPECT_EQ(CountPixels(*dc, rect, 0xFFFFFF), 100 * 60);
  face.SetText("ka");
  face.SetTextColor(0x00FF00);
  face.SetBackColor(0x0000FF);
  ASSERT_EQ(face.Draw(dc.get(), rect), 0);
  EXPECT_EQ(CountPixels(*dc, rect, 0x0000FF), 0);
  EXPECT_GT(CountPixels(*dc, rect, 0x00FF00), 0);
}

// SameContent covers the text and Alike the colours, so both are needed to show a full copy.
TEST(TextTileTopperCopy, SmartCopyCopiesContentButNotPartners) {
  Text_TileTopper face, partner;
  face.SetText("ka");
  face.SetTextColor(0x112233);
  face.AddPartner(&partner);
  std::unique_ptr<TileTopper> copy(face.SmartCopy());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->SameContent(&face), 1);
  EXPECT_EQ(copy->Alike(&face), 1);
  EXPECT_EQ(copy->PartnerCount(), 0);
  // Compares addresses, not characters: the copy must hold a text buffer of its own, or the two
  // faces would share one.
  EXPECT_NE(static_cast<Text_TileTopper*>(copy.get())->Text(), face.Text());
}
}  // namespace
