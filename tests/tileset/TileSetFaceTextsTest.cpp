// The texts a TileSet keeps for its faces after the groups: the stroke faces' symbol texts and the
// text faces' further accepted answers, after the sound names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faces/RecordBytes.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
const Stroke_TileTopper* StrokeAt(const TileSet& set, int32_t index) {
  return static_cast<const Stroke_TileTopper*>(set.FaceAt(index));
}
const Text_TileTopper* TextAt(const TileSet& set, int32_t index) {
  return static_cast<const Text_TileTopper*>(set.FaceAt(index));
}

// Two groups: 日 (sound "nichi") against "day" with two further answers, and a word against its
// reading, whose text face has none. Flat indexes: 0 日, 1 day, 2 日本, 3 にほん.
std::vector<uint8_t> Written() {
  TileSet set;
  set.SetFlags(TileSet::kFlagSoundOnClick);
  auto* day = new MatchGroup(2);
  auto* kanji = new Stroke_TileTopper();
  kanji->SetSymbolText("日");
  kanji->SetSoundName("nichi");
  auto* meaning = new Text_TileTopper();
  meaning->SetText("day");
  meaning->SetAcceptedAnswers({"sun", "Japan"});
  day->AddFace(0, kanji);
  day->AddFace(1, meaning);
  set.AppendGroup(day);
  auto* word = new MatchGroup(2);
  auto* drawn = new Stroke_TileTopper();
  drawn->SetSymbolText("日本");
  auto* reading = new Text_TileTopper();
  reading->SetText("にほん");
  word->AddFace(0, drawn);
  word->AddFace(1, reading);
  set.AppendGroup(word);
  plat::MemorySink sink;
  EXPECT_EQ(set.WriteTo(sink), 0);
  return sink.Bytes();
}

TEST(TileSetFaceTexts, SymbolTextsAndAcceptedAnswersComeBackAsWritten) {
  const std::vector<uint8_t> bytes = Written();
  plat::MemorySource in(bytes);
  TileSet back;
  ASSERT_EQ(back.ReadFrom(in), 0);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.Flags(), TileSet::kFlagSoundOnClick);  // the blocks' bits describe the file only
  EXPECT_EQ(StrokeAt(back, 0)->SymbolText(), "日");
  EXPECT_EQ(StrokeAt(back, 0)->SoundName(), "nichi");
  EXPECT_EQ(TextAt(back, 1)->AcceptedAnswers(), (std::vector<std::string>{"sun", "Japan"}));
  EXPECT_EQ(StrokeAt(back, 2)->SymbolText(), "日本");
  EXPECT_TRUE(TextAt(back, 3)->AcceptedAnswers().empty());
  plat::MemorySink again;
  ASSERT_EQ(back.WriteTo(again), 0);
  EXPECT_EQ(again.Bytes(), bytes);
}

// A reader that knows only the sound names (or nothing after the groups) ignores the flag bits it
// does not know and the bytes after what it reads: it must stop exactly where the new blocks start,
// with the same groups, as it always did.
TEST(TileSetFaceTexts, AnOlderReaderStopsBeforeThem) {
  const std::vector<uint8_t> bytes = Written();
  struct Older {
    const char* name;
    int32_t knownBlocks;
    const char* nextMarker;
  };
  for (const Older& older : {Older{"sound names only", TileSet::kFlagSoundNames, "SYMS"},
                             Older{"nothing after the groups", 0, "SNDS"}}) {
    std::vector<uint8_t> seen = bytes;
    // The flags are the int32 at offset 4: take off the bits this reader does not know.
    const int32_t unknown = (TileSet::kFlagSoundNames | TileSet::kFlagSymbolTexts | TileSet::kFlagAcceptedAnswers) &
                            ~older.knownBlocks;
    seen[4] = static_cast<uint8_t>(seen[4] & ~unknown);
    plat::MemorySource in(seen);
    TileSet back;
    ASSERT_EQ(back.ReadFrom(in), 0) << older.name;
    EXPECT_EQ(back.GroupCount(), 2) << older.name;
    EXPECT_EQ(StrokeAt(back, 0)->SoundName(), older.knownBlocks != 0 ? "nichi" : "") << older.name;
    EXPECT_EQ(StrokeAt(back, 0)->SymbolText(), "") << older.name;
    EXPECT_TRUE(TextAt(back, 1)->AcceptedAnswers().empty()) << older.name;
    // What it leaves unread is the next block, whole, from its marker (written low byte first).
    ASSERT_GE(in.Remaining(), 4u) << older.name;
    const size_t at = seen.size() - in.Remaining();
    EXPECT_EQ(std::string(seen.begin() + static_cast<long>(at), seen.begin() + static_cast<long>(at) + 4),
              older.nextMarker)
        << older.name;
  }
}

// A damaged block is a damaged file: each case is one stroke face against one text face, with the
// symbol block, then the answers block, built by hand.
RecordBytes Header(int32_t flags) {
  return RecordBytes().I16(-1).I16(0).I32(flags).I32(0).I32(0).I32(0).I16(1).I16(2).I16(1).StrokeFace(1, 0, 0, {}).I16(1).TextFace("day");
}
RecordBytes Symbols(int32_t index, const std::string& text) {
  return RecordBytes().Raw("SYMS").I32(1).I32(index).I16(static_cast<int>(text.size())).Raw(text.data(), text.size());
}
RecordBytes Answers(int32_t index, std::vector<std::string> answers) {
  RecordBytes out;
  out.Raw("ANSW").I32(1).I32(index).I16(static_cast<int>(answers.size()));
  for (const std::string& a : answers) out.I16(static_cast<int>(a.size())).Raw(a.data(), a.size());
  return out;
}

TEST(TileSetFaceTexts, ADamagedBlockIsRefusedAndAGoodOneRead) {
  const int32_t both = TileSet::kFlagSymbolTexts | TileSet::kFlagAcceptedAnswers;
  struct Case {
    const char* name;
    RecordBytes bytes;
    int status;
  };
  const std::vector<Case> cases = {
      {"both blocks", Header(both).Append(Symbols(0, "日")).Append(Answers(1, {"sun"})), 0},
      {"symbols only", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "日")), 0},
      {"announced, missing", Header(TileSet::kFlagSymbolTexts), TileSet::kReadError},
      {"cut inside the text", [] {
         RecordBytes b = Header(TileSet::kFlagSymbolTexts);
         return b.Raw("SYMS").I32(1).I32(0).I16(3).Raw("\xE6\x97");
       }(), TileSet::kReadError},
      {"wrong marker", Header(TileSet::kFlagSymbolTexts).Append(RecordBytes().Raw("SYMX").I32(0)), TileSet::kReadError},
      {"symbol on a text face", Header(TileSet::kFlagSymbolTexts).Append(Symbols(1, "day")), TileSet::kReadError},
      {"answers on a stroke face", Header(TileSet::kFlagAcceptedAnswers).Append(Answers(0, {"sun"})), TileSet::kReadError},
      {"index past the faces", Header(TileSet::kFlagSymbolTexts).Append(Symbols(2, "日")), TileSet::kReadError},
      {"more entries than faces", Header(TileSet::kFlagSymbolTexts).Append(RecordBytes().Raw("SYMS").I32(3)), TileSet::kReadError},
      {"one face twice", [] {
         RecordBytes b = Header(TileSet::kFlagSymbolTexts);
         return b.Raw("SYMS").I32(2).I32(0).I16(1).Raw("a").I32(0).I16(1).Raw("b");
       }(), TileSet::kReadError},
      {"empty text", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "")), TileSet::kReadError},
      {"not UTF-8", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "\xE6\x97")), TileSet::kReadError},
      {"overlong UTF-8", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "\xC0\xAF")), TileSet::kReadError},
      {"escape character", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "a\x1B[2Jb")), TileSet::kReadError},
      {"right-to-left override", Header(TileSet::kFlagSymbolTexts).Append(Symbols(0, "a\xE2\x80\xAE" "b")), TileSet::kReadError},
      {"no answers", Header(TileSet::kFlagAcceptedAnswers).Append(Answers(1, {})), TileSet::kReadError},
      {"an empty answer", Header(TileSet::kFlagAcceptedAnswers).Append(Answers(1, {"sun", ""})), TileSet::kReadError},
      {"an answer too long", Header(TileSet::kFlagAcceptedAnswers).Append(Answers(1, {std::string(125, 'a')})), TileSet::kReadError},
      {"an isolate mark", Header(TileSet::kFlagAcceptedAnswers).Append(Answers(1, {"\xE2\x81\xA6x"})), TileSet::kReadError},
  };
  for (const Case& c : cases) {
    plat::MemorySource in(c.bytes.Bytes());
    TileSet back;
    EXPECT_EQ(back.ReadFrom(in), c.status) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(static_cast<const Stroke_TileTopper*>(back.FaceAt(0))->SymbolText(), "日") << c.name;
    }
  }
}

// The writer refuses what the reader would refuse, so that it never writes a file that cannot be read.
TEST(TileSetFaceTexts, TheWriterRefusesATextTheReaderWouldRefuse) {
  for (const std::string& bad : {std::string("a\nb"), std::string(256, 'a'), std::string("\xFF")}) {
    TileSet set;
    auto* group = new MatchGroup(2);
    auto* face = new Stroke_TileTopper();
    face->SetSymbolText(bad);
    auto* text = new Text_TileTopper();
    text->SetText("x");
    group->AddFace(0, face);
    group->AddFace(1, text);
    set.AppendGroup(group);
    plat::MemorySink sink;
    EXPECT_EQ(set.WriteTo(sink), TileSet::kWriteFailed) << bad.size();
  }
}
}  // namespace
