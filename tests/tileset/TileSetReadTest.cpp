/*
 * Feeds hand-built bytes to the TileSet reader and compares the status, the groups kept, the
 * header fields and the logged messages, then writes TileSets and compares the bytes. A file
 * begins either with a plain group count or with a negative marker and the longer header that
 * Extended builds. RecordBytes appends fields in file order, and the reader gets them from memory,
 * from a stream or through LoadTileSetFile. Groups completed before a fault stay in the TileSet,
 * which is why the cases expect both a status and a group count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "faces/MessageLog.h"
#include "faces/RecordBytes.h"
#include "faces/StreamSource.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
// The unknown-type case expects this once although its bytes hold "zz" twice, because reading
// stops at the first bad face. A type code of 0 fails with the same status but logs nothing.
const char* const kError2 = "TileTopper::WithTypeCodeReadFrom...() error 2";

// An extended header: marker, ignored fields holding noise, flags, reserved, about text.
RecordBytes Extended(int32_t flags, const std::string& about, int32_t reserved = 0) {
  // The fields before the about text take 2 + 2 + 4 + 4 + 4 + 4 = 20 bytes. The marker is -7 here
  // while other cases use -1, so the reader must accept more than one negative value.
  return RecordBytes()
      .I16(-7)
      .I16(0x5A5A)
      .I32(flags)
      .I32(0x12345678)
      .I32(reserved)
      .I32(static_cast<int32_t>(about.size()))
      .Raw(about.c_str(), about.size());
}

// A group with one text face per side.
RecordBytes Pair(const char* a, const char* b) {
  // The leading 2 is the number of sides, and each 1 is the number of faces on the side that
  // follows.
  return RecordBytes().I16(2).I16(1).TextFace(a).I16(1).TextFace(b);
}

// The fields after the status are what the TileSet must hold after the read, whether it succeeded
// or failed.
struct ReadCase {
  const char* name;
  RecordBytes bytes;
  int status;
  int32_t groups;
  int32_t flags;
  std::string about;
  std::vector<std::string> messages;
};

TEST(TileSetRead, StatusesAndWhatIsKept) {
  // Status 2 covers input that ends early, an impossible about length and an unusable type code; 4
  // covers a reserved field that is not 0 and a side count other than 2. Header fields read before
  // the fault are kept: the header cut after its flags still reports 5. A partly read about text
  // is not kept, so a length of 10 with only "abc" behind it leaves the text empty. Negative group
  // and face counts are read as none and are no error.
  const std::vector<ReadCase> cases = {
      {"empty file", RecordBytes(), 2, 0, 0, "", {}},
      {"two zero bytes", RecordBytes().I16(0), 0, 0, 0, "", {}},
      {"short form", RecordBytes().I16(2).Append(Pair("a", "A")).Append(Pair("b", "B")), 0, 2, 0, "", {}},
      {"bytes after the last group",
       RecordBytes().I16(1).Append(Pair("a", "A")).Raw("junk"),
       0,
       1,
       0,
       "",
       {}},
      {"extended, no groups", Extended(6, "About").I16(0), 0, 0, 6, "About", {}},
      {"extended, negative group count", Extended(2, "x").I16(-4), 0, 0, 2, "x", {}},
      {"extended, empty about text", Extended(0, "").I16(1).Append(Pair("a", "A")), 0, 1, 0, "", {}},
      {"reserved field 1", Extended(3, "About", 1).I16(0), 4, 0, 3, "", {}},
      {"cut inside the header", RecordBytes().I16(-1).I16(0).I32(5).I16(0), 2, 0, 5, "", {}},
      {"cut inside the about text",
       RecordBytes().I16(-1).I16(0).I32(1).I32(0).I32(0).I32(10).Raw("abc"),
       2,
       0,
       1,
       "",
       {}},
      {"negative about length",
       RecordBytes().I16(-1).I16(0).I32(0).I32(0).I32(0).I32(-1).I16(0),
       2,
       0,
       0,
       "",
       {}},
      {"about length beyond the file",
       RecordBytes().I16(-1).I16(0).I32(0).I32(0).I32(0).I32(0x7FFFFFFF).Raw("abc"),
       2,
       0,
       0,
       "",
       {}},
      {"cut before the group count", Extended(0, "ab"), 2, 0, 0, "ab", {}},
      {"one side", RecordBytes().I16(2).Append(Pair("a", "A")).I16(1).I16(0), 4, 1, 0, "", {}},
      {"three sides", RecordBytes().I16(1).I16(3).I16(0).I16(0).I16(0), 4, 0, 0, "", {}},
      {"side count cut", RecordBytes().I16(1).U8(2), 2, 0, 0, "", {}},
      {"negative face count is an empty side",
       RecordBytes().I16(1).I16(2).I16(-1).I16(1).TextFace("A"),
       0,
       1,
       0,
       "",
       {}},
      {"type code 0", RecordBytes().I16(2).Append(Pair("a", "A")).I16(2).I16(1).I16(0), 2, 1, 0, "", {}},
      {"unknown type code",
       RecordBytes().I16(2).Append(Pair("a", "A")).I16(2).I16(1).Code("zz").I16(1).Code("zz"),
       2,
       1,
       0,
       "",
       {kError2}},
      {"fewer groups than counted", RecordBytes().I16(3).Append(Pair("a", "A")), 2, 1, 0, "", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log and the TileSet are new for each case, so messages or groups of one case cannot show
    // up in the next.
    MessageLog log;
    TileSet tileSet;
    plat::MemorySource source(c.bytes.Bytes());
    EXPECT_EQ(tileSet.ReadFrom(source), c.status);
    EXPECT_EQ(tileSet.GroupCount(), c.groups);
    EXPECT_EQ(tileSet.Flags(), c.flags);
    EXPECT_EQ(std::string(tileSet.AboutText()), c.about);
    EXPECT_EQ(log.Texts(), c.messages);
  }
}

TEST(TileSetRead, GroupsKeepTheirFacesInFileOrder) {
  RecordBytes bytes = RecordBytes().I16(2).Append(Pair("a", "A"));
  // Side 0 gets a text and a stroke face, side 1 a bitmap face. The group's own index runs through
  // side 0 first, so the bitmap is face 2.
  bytes.I16(2).I16(2).TextFace("b1").StrokeFace(4, 1, 1, {{2, 2}}).I16(1).DibFace(8, 1, {0xFF, 0, 0, 0});
  TileSet tileSet;
  plat::MemorySource source(bytes.Bytes());
  ASSERT_EQ(tileSet.ReadFrom(source), 0);
  // Nothing may be left over: the reader must take exactly the bytes of each face, or the next one
  // would start at the wrong place.
  EXPECT_EQ(source.Remaining(), 0u);
  const MatchGroup* second = tileSet.GroupAt(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->SideAt(0)->Count(), 2);
  EXPECT_EQ(second->SideAt(1)->Count(), 1);
  EXPECT_EQ(second->FaceAt(0)->TypeCode(), kTypeCodeText);
  EXPECT_EQ(second->FaceAt(1)->TypeCode(), kTypeCodeStroke);
  EXPECT_EQ(second->FaceAt(2)->TypeCode(), kTypeCodeDib);
  EXPECT_EQ(tileSet.FaceCount(), 5);
  EXPECT_EQ(tileSet.HasStrokeFaces(), 1);
}

TEST(TileSetRead, AboutTextMayHoldAnyBytesButEndsAtItsFirstNul) {
  // The length is given because the string would otherwise end at its NUL: 5 + 1 + 6 = 12 bytes.
  // The reader must still step over all 12 to find the group count, although only "first" is
  // visible afterwards.
  std::string about("first\0second", 12);
  RecordBytes bytes = Extended(0, about).I16(0);
  TileSet tileSet;
  plat::MemorySource source(bytes.Bytes());
  ASSERT_EQ(tileSet.ReadFrom(source), 0);
  EXPECT_STREQ(tileSet.AboutText(), "first");
}

TEST(TileSetRead, WriteThenReadGivesTheSameTileSet) {
  RecordBytes bytes = Extended(2, "Kana\nfirst row").I16(2).Append(Pair("a", "A"));
  bytes.I16(2).I16(1).StrokeFace(4, 1, 1, {{2, 2}}).I16(2).DibFace(8, 1, {0xA5, 0, 0, 0}).TextFace("two");
  TileSet tileSet;
  plat::MemorySource source(bytes.Bytes());
  ASSERT_EQ(tileSet.ReadFrom(source), 0);
  plat::MemorySink sink;
  ASSERT_EQ(tileSet.WriteTo(sink), 0);
  // Only the first 2 + 2 + 4 + 4 = 12 bytes are replaced below. Everything after them, from the
  // reserved field to the last face, must come back byte for byte.
  std::vector<uint8_t> expected = bytes.Bytes();
  // The writer puts -1 and zeros in the fields the reader ignores.
  RecordBytes header = RecordBytes().I16(-1).I16(0).I32(2).I32(0);
  std::copy(header.Bytes().begin(), header.Bytes().end(), expected.begin());
  EXPECT_EQ(sink.Bytes(), expected);
}

// Runs the same edits on a TileSet read from memory and on one read from a stream, and both must
// write the same bytes. This guards against faces or lists that, after reading, could no longer
// grow or be changed.
TEST(TileSetRead, ATileSetReadInPlaceOrStreamedCanBeEditedLikeOneBuiltByHand) {
  RecordBytes bytes = Extended(0, "About").I16(2).Append(Pair("a", "A"));
  bytes.I16(2)
      .I16(2)
      .TextFace("b1")
      .StrokeFace(4, 1, 1, {{2, 2}, {-3, 300}})
      .I16(1)
      .DibFace(8, 1, {0xFF, 0, 0, 0});
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "in place");
    TileSet tileSet;
    plat::MemorySource memory(bytes.Bytes());
    StreamSource stream(bytes.Bytes());
    ASSERT_EQ(tileSet.ReadFrom(streamed ? static_cast<plat::ByteSource&>(stream) : memory), 0);
    // What was read is changed and added to as a tool would: a face past the side's read faces, a new
    // text, a stroke, a group made by hand, partner lists.
    MatchGroup* first = tileSet.GroupAt(0);
    // The new face goes behind "a" on side 0, which makes the first group's flat order "a", "a2",
    // "A".
    auto* extra = new Text_TileTopper();
    ASSERT_EQ(extra->SetText("a2"), 0);
    ASSERT_EQ(first->AddFace(0, extra), 0);
    ASSERT_EQ(static_cast<Text_TileTopper*>(first->FaceAt(0))->SetText("a1"), 0);
    auto* strokes = static_cast<Stroke_TileTopper*>(tileSet.GroupAt(1)->FaceAt(1));
    ASSERT_EQ(strokes->Strokes().At(0)->AppendStep(1, 0), 0);
    auto* added = new MatchGroup(2);
    auto* c = new Text_TileTopper();
    auto* upperC = new Text_TileTopper();
    // The statuses are joined with |, so the result is 0 only if both calls returned 0.
    ASSERT_EQ(c->SetText("c") | upperC->SetText("C"), 0);
    ASSERT_EQ(added->AddFace(0, c) | added->AddFace(1, upperC), 0);
    ASSERT_EQ(tileSet.AppendGroup(added), 0);
    EXPECT_EQ(tileSet.LinkPartners(true), 0);
    // Linking has already made these two partners, and adding the pair again must still succeed.
    ASSERT_EQ(first->FaceAt(0)->AddPartner(first->FaceAt(2)), 0);

    // Partner lists do not appear in the file, so linking leaves no trace in the expected bytes.
    // The group count is now 3, and the step written as 300 comes back as 44, which is 300 - 256.
    RecordBytes expected = RecordBytes().I16(-1).I16(0).I32(0).I32(0).I32(0).I32(5).Raw("About").I16(3);
    expected.I16(2).I16(2).TextFace("a1").TextFace("a2").I16(1).TextFace("A");
    expected.I16(2).I16(2).TextFace("b1").StrokeFace(4, 1, 1, {{2, 2}, {-3, 44}, {1, 0}});
    expected.I16(1).DibFace(8, 1, {0xFF, 0, 0, 0});
    expected.Append(Pair("c", "C"));
    plat::MemorySink sink;
    ASSERT_EQ(tileSet.WriteTo(sink), 0);
    EXPECT_EQ(sink.Bytes(), expected.Bytes());
  }
}

// Writes the bytes to a new temporary file and returns its path.
std::string TempFile(const RecordBytes& bytes) {
  // A writable array, because mkstemp replaces the X characters in place with the name it chose.
  // The caller removes the file.
  char path[] = "/tmp/tessora-tileset-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.Bytes().data(), bytes.Size()), static_cast<ssize_t>(bytes.Size()));
  close(fd);
  return path;
}

TEST(TileSetLoader, ReadsAFileAndTellsAMissingOneApart) {
  std::string path = TempFile(RecordBytes().I16(2).Append(Pair("a", "A")).Append(Pair("b", "B")));
  TileSet tileSet;
  EXPECT_EQ(LoadTileSetFile(path, &tileSet), 0);
  EXPECT_EQ(tileSet.GroupCount(), 2);
  // Removing the file first means the same path is certain to be missing for the second load.
  std::remove(path.c_str());
  TileSet missing;
  EXPECT_EQ(LoadTileSetFile(path, &missing), kLoadCannotOpen);
}

TEST(TileSetLoader, FieldsAcrossTheReadBlocksOfALargeFile) {
  // About texts that put the group count and the faces on and after the loader's 64 KiB block edges.
  for (size_t length : {size_t{65515}, size_t{65535}, size_t{200000}}) {
    SCOPED_TRACE(length);
    std::string about(length, 'x');
    std::string path = TempFile(Extended(2, about).I16(2).Append(Pair("a", "A")).Append(Pair("b", "B")));
    TileSet tileSet;
    EXPECT_EQ(LoadTileSetFile(path, &tileSet), 0);
    EXPECT_EQ(std::string(tileSet.AboutText()), about);
    ASSERT_EQ(tileSet.GroupCount(), 2);
    EXPECT_EQ(tileSet.FaceAt(3)->TypeCode(), kTypeCodeText);
    std::remove(path.c_str());
  }
}
}  // namespace

namespace {
// The sounds of stroke faces follow the groups: they come back as written, and a block that is cut
// short or names a file outside the play folder ("a/b") is a damaged file.
TEST(TileSetSoundNames, StrokeFacesKeepTheirSoundsAndABadBlockIsRefused) {
  TileSet written;
  auto* group = new MatchGroup(2);
  auto* hira = new Stroke_TileTopper();
  hira->SetSoundName("ka");
  auto* kata = new Stroke_TileTopper();
  kata->SetSoundName("ka");
  group->AddFace(0, hira);
  group->AddFace(1, kata);
  written.AppendGroup(group);
  written.SetFlags(TileSet::kFlagSoundOnClick);
  plat::MemorySink sink;
  ASSERT_EQ(written.WriteTo(sink), 0);
  std::vector<uint8_t> bytes = sink.Bytes();
  {
    plat::MemorySource in(bytes);
    TileSet back;
    ASSERT_EQ(back.ReadFrom(in), 0);
    EXPECT_EQ(back.Flags(), TileSet::kFlagSoundOnClick);
    // The cast is valid because both faces were written as stroke faces.
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(static_cast<Stroke_TileTopper*>(back.FaceAt(i))->SoundName(), "ka");
  }
  // The sounds come last in the file, so dropping or changing the final byte damages the sound
  // block and leaves the groups before it whole.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  std::vector<uint8_t> outside = bytes;
  outside[outside.size() - 1] = '/';
  for (const std::vector<uint8_t>* damaged : {&cut, &outside}) {
    plat::MemorySource in(*damaged);
    TileSet back;
    EXPECT_EQ(back.ReadFrom(in), TileSet::kReadError);
  }
}
}  // namespace
