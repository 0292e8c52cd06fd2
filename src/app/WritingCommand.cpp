#include "app/WritingCommand.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/AppContext.h"
#include "app/GamePause.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/SoundOptions.h"
#include "app/WeakSymbolsCommand.h"
#include "game/Game.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "record/Fsrs.h"
#include "record/RecordKeeper.h"
#include "record/ReviewQueue.h"
#include "record/ReviewRules.h"
#include "record/WeakPairs.h"
#include "resources/MainResources.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "writing/WritingPairs.h"
#include "writing/WritingWindow.h"

namespace {

bool Speaks(plat::WindowId mainWindow) {
  if (App().tileSet == nullptr || (App().tileSet->Flags() & TileSet::kFlagSoundOnClick) == 0) return false;
  return plat::GetMenu(mainWindow) != 0 && App().sound.speak;
}

// Every question writing asks of the learning record is here, over the write card of a pair.
ReviewState ScheduleOf(const PlayerRecord& player, const PairKey& pair) {
  const PairCounts* counts = player.Find(pair);
  return counts != nullptr ? counts->schedule : ReviewState();
}
// Whether the pair's write card was ever reviewed: one that never was is traced before it is recalled.
bool WriteCardEverReviewed(const PlayerRecord& player, const PairKey& pair) {
  return !ScheduleOf(player, pair).IsNew();
}
// Grades the pair's write card.
void GradeWriteCard(const TileSet* tileSet, const std::string& fileName, const std::string& player,
                    const PairKey& pair, bool recalled) {
  App().keeper.GradeOutsideGame(tileSet, fileName, player, pair, Direction::Write, ReviewWay::Writing,
                                     static_cast<int32_t>(recalled ? Grade::Good : Grade::Again));
}

}  // namespace

// Whether the pair lies among the TileSet's first `rows` rows, counted over every group in order.
bool AmongRows(const TileSet& tileSet, const PairKey& pair, int32_t rows) {
  if (rows < 0) return true;
  int32_t before = 0;
  for (int32_t g = 0; g < pair.group && g < tileSet.GroupCount(); ++g)
    if (const MatchGroup* group = tileSet.GroupAt(g)) before += group->RowCount();
  return before + pair.row < rows;
}

std::vector<PairKey> WritingOrder(const PlayerRecord& player, const TileSet& tileSet, int64_t now,
                                  const ReviewPolicy& policy, int32_t dealtRows) {
  const std::vector<PairKey> writable = WritablePairs(tileSet);
  std::vector<PairReview> reviews;
  for (const PairKey& pair : writable) reviews.push_back(PairReview{pair, ScheduleOf(player, pair)});

  std::vector<PairKey> order;
  auto add = [&](const PairKey& pair) {
    if (order.size() < kSymbolsPerSitting && std::find(order.begin(), order.end(), pair) == order.end() &&
        std::find(writable.begin(), writable.end(), pair) != writable.end())
      order.push_back(pair);
  };
  ReviewPolicy dueOnly = policy;
  dueOnly.newPerDay = 0;
  dueOnly.reviewsPerSitting = 0;
  for (const PairKey& pair : DealReviewSitting(reviews, now, dueOnly, 0).deal) add(pair);
  for (const WeakReview& weak : WeakCards(reviews, now, policy)) add(weak.pair);
  for (const PairCounts& counts : MostMissedPairs(player, tileSet)) add(counts.pair);
  std::vector<PairReview> dealt;
  for (const PairReview& review : reviews)
    if (AmongRows(tileSet, review.pair, dealtRows)) dealt.push_back(review);
  for (const PairKey& pair : MoreNewPairs(dealt, static_cast<int32_t>(kSymbolsPerSitting))) add(pair);
  if (order.empty())
    for (const PairKey& pair : writable)
      if (AmongRows(tileSet, pair, dealtRows)) add(pair);
  if (order.empty())
    for (const PairKey& pair : writable) add(pair);
  return order;
}

int ShowWriting(plat::WindowId mainWindow, const std::vector<PairKey>* pairs) {
  if (BringForwardInstead(plat::kNoWindow)) return 0;
  // Between Games (after start-up or a cancelled Game Start) it writes the TileSet the settings name.
  if (App().tileSet == nullptr) {
    const RecordView view = ViewOfRecord();
    if (view.tileSet == nullptr || !view.tileSet->HasStrokeFaces()) return 0;
    AdoptRecordTileSet();
  }
  if (App().tileSet == nullptr || !App().tileSet->HasStrokeFaces()) return 0;
  // The schedule the grades go into is the one Games use, at the retention the settings name.
  const ReviewPolicy& policy = App().policy;
  const std::vector<PairKey> order =
      pairs != nullptr
          ? *pairs
          : WritingOrder(App().keeper.RecordOf(*App().tileSet, App().choices.tileSetFileName,
                                                    App().choices.playerName, Direction::Write),
                         *App().tileSet, App().Now(), policy,
                         plat::IsKeyDown(plat::kKeyShift) ? -1 : App().choices.level);
  // A written symbol is a review of its pair, graded into the same record and schedule as play.
  const TileSet* tileSet = App().tileSet;
  const std::string fileName = App().choices.tileSetFileName;
  const std::string player = App().choices.playerName;
  auto grade = [tileSet, fileName, player](const PairKey& pair, bool recalled) {
    GradeWriteCard(tileSet, fileName, player, pair, recalled);
  };
  std::vector<PairKey> asked = order;
  if (asked.size() > kSymbolsPerSitting) asked.resize(kSymbolsPerSitting);
  // A symbol never reviewed is shown and traced first, then written from memory at its next turn.
  const PlayerRecord record = App().keeper.RecordOf(*App().tileSet, fileName, player, Direction::Write);
  std::vector<PairKey> fresh;
  for (const PairKey& pair : asked)
    if (!WriteCardEverReviewed(record, pair)) fresh.push_back(pair);
  auto* window = new (std::nothrow)
      WritingWindow(mainWindow, App().tileSet, TraceThenRecall(asked, fresh), Speaks(mainWindow), grade);
  if (window == nullptr) return 0;
  // Once its window exists the window owns the object; one that never got a window is released here.
  if (!window->Build()) {
    delete window;
    return 0;
  }
  window->SetClosedHandler(HideBoardUntilClosed(mainWindow, &AppContext::writingHidesBoard));
  App().windows.writing = window->Window();
  return 0;
}

bool WritingHidesBoard() { return App().writingHidesBoard; }

void UpdateWritingCommand(plat::WindowId mainWindow, bool betweenGames) {
  const plat::MenuId menu = plat::GetMenu(mainWindow);
  uint32_t state = 0;
  if (menu == 0 || !plat::GetMenuItemState(menu, kCmdWriteSymbols, &state)) return;
  const TileSet* tileSet = App().tileSet != nullptr ? App().tileSet
                           : betweenGames            ? ViewOfRecord().tileSet
                                                     : nullptr;
  const bool grey = tileSet == nullptr || !tileSet->HasStrokeFaces();
  state = grey ? (state | plat::kMenuStateGrayed) : (state & ~plat::kMenuStateGrayed);
  plat::SetMenuItemState(menu, kCmdWriteSymbols, state);
}

plat::WindowId LastWritingWindow() { return App().windows.writing; }

void WriteTheseLater(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  plat::PostClosure(mainWindow, [mainWindow, pairs] { WriteTheseCommand(mainWindow, pairs); });
}

int WriteTheseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  if (pairs.empty()) return 0;
  return ShowWriting(mainWindow, &pairs);
}
