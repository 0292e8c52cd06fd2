// Replays the inputs kept from fuzzing (fuzz/regressions/TARGET/) through the same readers as the fuzz
// targets, so that a fixed fault stays fixed in every build, and checks that the seed files made with
// the real writers (fuzz/seeds/TARGET/) still read completely. Under the sanitizer build a replayed
// fault shows as an AddressSanitizer or UndefinedBehaviorSanitizer report.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "newgame/LevelDefaults.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "support/OldRecordText.h"
#include "record/RecordJson.h"
#include "scores/ScoreTable.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"

namespace {

// What one reader made of some bytes: its status, and whether the data it accepted wrote out as
// bytes that read back and wrote out again unchanged.
struct Replay {
  int status = 0;
  bool roundTrips = false;
};

template <typename Model, typename Read, typename Write>
Replay ReadAndRoundTrip(const std::vector<uint8_t>& bytes, Read read, Write write) {
  Replay replay;
  Model model;
  plat::MemorySource source(bytes);
  replay.status = read(model, source);
  if (replay.status != 0) return replay;
  plat::MemorySink first;
  if (!write(model, first)) return replay;
  Model again;
  plat::MemorySource rereadSource(first.Bytes());
  if (read(again, rereadSource) != 0 || rereadSource.Remaining() != 0) return replay;
  plat::MemorySink second;
  replay.roundTrips = write(again, second) && second.Bytes() == first.Bytes();
  return replay;
}

Replay ReplayTileSet(const std::vector<uint8_t>& bytes) {
  return ReadAndRoundTrip<TileSet>(
      bytes,
      [](TileSet& t, plat::ByteSource& s) {
        int status = t.ReadFrom(s);
        t.LinkPartners(true);
        t.HasStrokeFaces();
        return status;
      },
      [](const TileSet& t, plat::ByteSink& s) { return t.WriteTo(s) == 0; });
}

Replay ReplayScoreFile(const std::vector<uint8_t>& bytes) {
  return ReadAndRoundTrip<ScoreTable>(
      bytes, [](ScoreTable& t, plat::ByteSource& s) { return t.ReadFrom(s); },
      [](const ScoreTable& t, plat::ByteSink& s) { return t.WriteTo(s) == kScoreOk; });
}

// The level defaults reader keeps the records before a damaged one and says whether it read the data
// whole; a file that did not read whole counts as status 1 here, so that a seed that no longer reads shows.
Replay ReplayLevelDefaults(const std::vector<uint8_t>& bytes) {
  return ReadAndRoundTrip<LevelDefaults>(
      bytes, [](LevelDefaults& d, plat::ByteSource& s) { return d.ReadFrom(s) && d.Count() > 0 ? 0 : 1; },
      [](const LevelDefaults& d, plat::ByteSink& s) { return d.WriteTo(s); });
}

// The learning record's reader keeps what it can of any text; status 1 here marks one that was not a
// well-formed record throughout.
Replay ReplayStatsFile(const std::vector<uint8_t>& bytes) {
  Replay replay;
  LearningRecord record;
  replay.status = ReadLearningRecord(std::string(bytes.begin(), bytes.end()), &record) ? 0 : 1;
  const std::string first = OldRecordText(record);
  LearningRecord again;
  replay.roundTrips = ReadLearningRecord(first, &again) && OldRecordText(again) == first;
  return replay;
}

struct Target {
  const char* name;
  Replay (*replay)(const std::vector<uint8_t>&);
  std::vector<int> statuses;  // every status the reader may give
};

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"tileset_fuzzer",
       ReplayTileSet,
       {0, TileSet::kReadNoMemory, TileSet::kReadError, TileSet::kReadBadFormat}},
      {"scorefile_fuzzer", ReplayScoreFile, {kScoreOk, kScoreOutOfMemory, kScoreReadWriteFailure}},
      {"leveldefaults_fuzzer", ReplayLevelDefaults, {0, 1}},
      {"statsfile_fuzzer", ReplayStatsFile, {0, 1}},
  };
  return targets;
}

class SilentBoxes {
 public:
  SilentBoxes() {
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });
  }
  ~SilentBoxes() { plat::SetMessageBoxResponder(nullptr); }
};

}  // namespace

TEST(FuzzRegressionReplay, KeptInputsReadWithAKnownStatusAndAcceptedOnesRoundTrip) {
  SilentBoxes boxes;
  for (const Target& target : Targets()) {
    for (const std::string& file : FilesIn(SourceDir() + "/fuzz/regressions/" + target.name)) {
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(plat::ReadWholeFile(file, &bytes)) << file;
      Replay replay = target.replay(bytes);
      EXPECT_NE(std::find(target.statuses.begin(), target.statuses.end(), replay.status),
                target.statuses.end())
          << file << " gave status " << replay.status;
      if (replay.status == 0) {
        EXPECT_TRUE(replay.roundTrips) << file;
      }
    }
  }
}

TEST(FuzzRegressionReplay, SeedFilesFromTheRealWritersReadCompletelyAndRoundTrip) {
  SilentBoxes boxes;
  for (const Target& target : Targets()) {
    for (const std::string& file : FilesIn(SourceDir() + "/fuzz/seeds/" + target.name)) {
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(plat::ReadWholeFile(file, &bytes)) << file;
      Replay replay = target.replay(bytes);
      EXPECT_EQ(replay.status, 0) << file;
      EXPECT_TRUE(replay.roundTrips) << file;
    }
  }
}
