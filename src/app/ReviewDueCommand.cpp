#include "app/ReviewDueCommand.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/GameFlow.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/WeakSymbolsCommand.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "record/Fsrs.h"
#include "record/RecordClock.h"
#include "record/RecordKeeper.h"
#include "record/ReviewQueue.h"
#include "record/TileSetReviews.h"
#include "resources/MainResources.h"

namespace {
const char kAppTitle[] = "Tessora";

bool DialogOpen() {
  return gameChoices.newGameDialog != plat::kNoWindow && plat::IsWindow(gameChoices.newGameDialog);
}

// New pairs first reviewed today (UTC, as the schedule counts days): the pairs with one review, today.
int32_t NewPairsToday(const std::vector<PairReview>& pairs, int64_t now) {
  int32_t count = 0;
  for (const PairReview& p : pairs)
    if (p.state.reps == 1 && Fsrs::DaysBetween(p.state.lastReview, now) == 0) ++count;
  return count;
}

// Nothing is due and the day's new pairs are played: says when the next pair falls due and offers a
// Screen of new pairs beyond the limit. The pairs to deal (none when the player declines).
std::vector<PairKey> OfferMorePairs(plat::WindowId window, const std::vector<PairReview>& pairs,
                                    int32_t perDay) {
  const std::optional<int64_t> next = NextDue(pairs);
  std::string text =
      next ? "Nothing is due for review. The next pair falls due on " + plat::LocalDateAndTime(*next) + "."
           : std::string("Nothing is due for review.");
  const std::vector<PairKey> more = MoreNewPairs(pairs, kPairsPerScreen);
  if (more.empty()) {
    plat::ShowMessageBox(window, (text + "\n\nEvery pair of this TileSet has been learned once.").c_str(),
                         kAppTitle, plat::kBoxOk);
    return {};
  }
  char offer[192];
  if (perDay > 0)
    std::snprintf(offer, sizeof offer,
                  "\n\nYou have played today's %d new %s. Would you like to learn %d more?", perDay,
                  perDay == 1 ? "pair" : "pairs", static_cast<int>(more.size()));
  else
    std::snprintf(offer, sizeof offer, "\n\nWould you like to learn %d new pairs?",
                  static_cast<int>(more.size()));
  text += offer;
  if (plat::ShowMessageBox(window, text.c_str(), kAppTitle, plat::kBoxYesNo) != plat::kIdYes) return {};
  return more;
}
}  // namespace

void RefreshReviewDueItem(plat::WindowId mainWindow) {
  const plat::MenuId menu = plat::GetMenu(mainWindow);
  if (menu == 0) return;
  const RecordView view = ViewOfRecord();
  std::string text = "Review &Due...";
  if (view.tileSet != nullptr) {
    const int32_t due = DueCount(
        TileSetReviews(AppRecordKeeper(), *view.tileSet, view.tileSetFileName, view.playerName, Direction::Read),
        RecordNow());
    text = "Review &Due (" + std::to_string(due) + ")...";
  }
  plat::SetMenuItemText(menu, kCmdReviewDue, text);
}

int ReviewDueCommand(plat::WindowId mainWindow) {
  if (DialogOpen()) {
    plat::SetActiveWindow(gameChoices.newGameDialog);
    return 0;
  }
  const RecordView view = ViewOfRecord();
  if (view.tileSet == nullptr) {
    const std::string text = "The TileSet \"" + view.tileSetFileName + "\" cannot be read.";
    plat::ShowMessageBox(mainWindow, plat::DisplayText(text.c_str(), static_cast<int>(text.size())).c_str(),
                         kAppTitle, plat::kBoxOk);
    return 0;
  }
  const int64_t now = RecordNow();
  const std::vector<PairReview> pairs =
      TileSetReviews(AppRecordKeeper(), *view.tileSet, view.tileSetFileName, view.playerName, Direction::Read);
  ReviewDealLimits limits;
  limits.newPerDay = NewPairsPerDay();
  limits.newToday = NewPairsToday(pairs, now);
  std::vector<PairKey> deal = ReviewDuePairs(pairs, now, limits);
  if (deal.empty()) deal = OfferMorePairs(mainWindow, pairs, limits.newPerDay);
  if (deal.empty()) return 0;
  AdoptRecordTileSet();
  if (currentTileSet == nullptr) return 0;
  EndCurrentGame();
  plat::InvalidateRect(mainWindow, nullptr, true);
  return StartReviewGame(mainWindow, deal);
}
