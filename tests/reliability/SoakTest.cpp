// A thousand Games played in-process by a random clicker on the shipped TileSets and several window
// sizes: left, right and double clicks anywhere, on tiles and beside them. Every Game either ends or is
// abandoned and destroyed; under LeakSanitizer nothing may leak, and the soak prints how far memory
// moved between Game 100 and Game 1000. The learning record counts and schedules every Game, as in the
// game, for two players whose Games lie hours to days apart; at the end every record reads whole and
// every schedule in it is one the review model can have made.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "record/Fsrs.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "record/RecordKeeper.h"
#include "record/RecordStore.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"
#include "base/Utilities.h"

namespace {

// Resident memory as /proc shows it, in kibibytes.
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory as /proc shows it, then once the allocator has handed its free pages back: what the
// process shows, and what the program holds rather than what the allocator keeps for later.
struct Resident {
  long shown;
  long held;
};
Resident ReadResident() {
  const long shown = ResidentKilobytes();
  malloc_trim(0);
  return Resident{shown, ResidentKilobytes()};
}

uint32_t fakeTicks = 0;
void AdvanceInsteadOfWaiting(uint32_t ms) { fakeTicks += ms; }

plat::Result BoardProc(plat::WindowId window, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  return plat::DefaultHandler(window, message, wParam, lParam);
}

std::unique_ptr<TileSet> LoadShipped(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(BuildDir() + "/play/" + name, &bytes)) return nullptr;
  auto tileSet = std::make_unique<TileSet>();
  plat::MemorySource source(bytes.data(), bytes.size());
  if (tileSet->ReadFrom(source) != 0) return nullptr;
  tileSet->LinkPartners(true);
  return tileSet;
}

}  // namespace

TEST(Soak, AThousandRandomGamesEndOrAreAbandonedCleanly) {
  std::vector<std::unique_ptr<TileSet>> tileSets;
  std::vector<std::string> names;
  for (const char* name : {"HiraDemo.til", "Hiragana.til", "Katakana.til", "KanaPairs.til", "Greek.til",
                           "HiraganaYoon.til", "KatakanaYoon.til", "LookAlikes.til"}) {
    if (auto t = LoadShipped(name)) {
      tileSets.push_back(std::move(t));
      names.push_back(name);
    }
  }
  if (tileSets.empty()) GTEST_SKIP() << "the play folder is not built";
  // The records are written in a folder of the soak's own.
  char folder[] = "/tmp/tessora-soak-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  int64_t recordNow = 1798254000;  // 2026-12-26T03:00:00Z
  RecordKeeper keeper;
  keeper.SetClock([&recordNow] { return recordNow; });
  int64_t saveFailures = 0;

  plat::WindowClass wc;
  wc.name = "SoakBoard";
  wc.style = plat::kClassDoubleClicks | plat::kClassHRedraw | plat::kClassVRedraw;
  wc.proc = &BoardProc;
  wc.background = 0x008000;
  plat::RegisterWindowClass(wc);
  plat::SetTickSource([] { return fakeTicks; });
  SetDelayHook(&AdvanceInsteadOfWaiting);
  plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });

  const plat::Size sizes[] = {{640, 440}, {300, 200}, {1024, 768}, {200, 120}, {900, 300}};
  std::mt19937 random(1222);
  int finished = 0, abandoned = 0;
  Resident residentAfterWarmUp{0, 0};

  for (int g = 0; g < 1000; ++g) {
    if (g == 100) residentAfterWarmUp = ReadResident();
    const plat::Size size = sizes[random() % 5];
    plat::WindowId window = plat::CreateWindow(0, "SoakBoard", "soak", plat::kStyleOverlappedWindow, 0, 0,
                                               size.width, size.height, plat::kNoWindow, 0, nullptr);
    ASSERT_NE(window, plat::kNoWindow);
    // A control on the board, as the start button is, goes with its parent.
    plat::CreateWindow(0, plat::kButtonClass, "Start", plat::kStyleChild | plat::kStyleVisible, 10, 10, 80,
                       24, window, 1, nullptr);
    const size_t which = random() % tileSets.size();
    TileSet* tileSet = tileSets[which].get();
    auto game = std::make_unique<Game>();
    recordNow += 3600 * static_cast<int64_t>(1 + random() % 40);
    keeper.Begin(game.get(), tileSet, names[which], random() % 2 == 0 ? "Ann" : "Bob");
    int level = static_cast<int>(random() % (tileSet->GroupCount() + 2)) - 1;  // -1 .. groups
    game->TakeLevel(*tileSet, level);
    game->AttachWindow(window);
    game->DealAll(static_cast<int32_t>(random()), 30);
    game->StartClock();

    plat::Rect client = plat::GetClientRect(window);
    // Some Games run out of clicks and are abandoned half played, as a player starting anew would.
    const int budget = 20 + static_cast<int>(random() % 400);
    for (int click = 0; click < budget && !game->IsFinished(); ++click) {
      int32_t x, y;
      Screen* screen = game->CurrentScreen();
      Tile* target = screen
                         ? screen->Tiles().At(static_cast<int32_t>(random() % (screen->Tiles().Count() + 1)))
                         : nullptr;
      // Now and then the clicker knows the answer, so that most Games come to an end.
      Tile* selected = screen ? screen->SelectedTile() : nullptr;
      if (selected != nullptr && random() % 10 < 4) target = screen->FindLivePartner(selected);
      if (target != nullptr && random() % 10 < 8) {
        plat::Rect r = target->GetRect();
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
      } else {
        x = static_cast<int32_t>(random() % (client.Width() + 40)) - 20;
        y = static_cast<int32_t>(random() % (client.Height() + 40)) - 20;
      }
      int kind = static_cast<int>(random() % 20);
      if (kind == 0)
        game->RightClick(x, y);
      else if (kind == 1)
        game->DoubleClick(x, y);
      else
        game->LeftClick(x, y);
      fakeTicks += 137;
      if (click % 50 == 0) plat::ProcessPendingMessages();
    }
    (game->IsFinished() ? finished : abandoned)++;
    if (keeper.Save() != kRecordOk) ++saveFailures;
    keeper.Stop();
    game.reset();
    plat::DestroyWindow(window);
    plat::ProcessPendingMessages();
  }
  SetDelayHook(nullptr);
  plat::SetTickSource(nullptr);
  plat::SetMessageBoxResponder(nullptr);

  EXPECT_EQ(saveFailures, 0);
  // The record as the next start reads it: every schedule one the model can give, one review per
  // pair a Game showed at the most.
  int64_t reviewed = 0;
  RecordStore record;
  ASSERT_EQ(record.Open(keeper.Path()), StoreStatus::Ok);
  EXPECT_EQ(record.Reviews().size(), keeper.Store().Reviews().size());
  for (const auto& card : record.Cards()) {
    EXPECT_TRUE(Fsrs::IsPlausible(card.second.state, recordNow)) << card.first.symbol;
    EXPECT_LE(card.second.state.reps, card.second.shown) << card.first.symbol;
    reviewed += card.second.state.reps;
  }
  EXPECT_GT(reviewed, 1000) << "the Games graded their pairs";
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);

  EXPECT_EQ(finished + abandoned, 1000);
  EXPECT_GT(finished, 200) << "many random Games should come to an end";
  EXPECT_GT(abandoned, 50) << "and some should be abandoned half played";
  std::printf("soak: %d Games finished, %d abandoned\n", finished, abandoned);
  const Resident end = ReadResident();
  std::printf(
      "soak: resident memory after Game 1000 is %+ld KiB from where Game 100 stood (goal: within 256 KiB)\n",
      end.held - residentAfterWarmUp.held);
  // Each reading without the trim comes before the trim of the same moment.
  std::printf("soak: without malloc_trim, /proc shows %+ld KiB after Game 1000 from where Game 100 stood "
              "(%ld KiB against %ld KiB after the trim)\n",
              end.shown - residentAfterWarmUp.shown, end.shown, end.held);
  // The figure is a goal for bench/run to report, not a pass mark: the allocator's page use moves
  // with the machine. What held memory per Game is checked directly by the window tests.
}
