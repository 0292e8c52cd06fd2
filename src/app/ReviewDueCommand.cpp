/*
 * Counts the record's due and new pairs for the menu item and starts a review Game from them.
 * ReviewDueCommand takes the TileSet and player from ViewOfRecord, has a sitting dealt from the
 * pairs, and turns to the keep-going offer when that deal is empty. The counts and the command
 * both read the pairs through TileSetReviews and use the context's policy, so they follow the same
 * rules.
 */
#include "app/ReviewDueCommand.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/GameFlow.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/WeakSymbolsCommand.h"
#include "base/AppTitle.h"
#include "game/Game.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "record/Fsrs.h"
#include "record/RecordKeeper.h"
#include "record/ReviewQueue.h"
#include "record/ReviewRules.h"
#include "record/TileSetReviews.h"
#include "resources/MainResources.h"

namespace {
// A review Screen of 30 tiles keeps three for decoys: it holds this many pairs.
constexpr int32_t kReviewScreenPairs = (2 * kPairsPerScreen - Game::kMostDecoys) / 2;

// Once the due pairs and the day's new pairs are played: says when the next pair falls due and offers
// to keep going with the pairs remembered least, then new pairs beyond the day's limit. The pairs to
// deal (none when the player declines).
std::vector<PairKey> OfferToKeepGoing(plat::WindowId window, const std::vector<PairReview>& pairs, int64_t now,
                                      const ReviewPolicy& policy) {
  // Without a next due time the text leaves out its second sentence.
  const std::optional<int64_t> next = NextDue(pairs);
  std::string text =
      next ? "Nothing is due for review. The next pair falls due on " + plat::LocalDateAndTime(*next) + "."
           : std::string("Nothing is due for review.");
  // kReviewScreenPairs comes to 13: 30 tiles less 3 decoys leave 27, and the halving drops the odd
  // one.
  const std::vector<PairKey> more = KeepGoingPairs(pairs, now, policy, kReviewScreenPairs);
  // With nothing more to deal the box only informs, and the empty result makes ReviewDueCommand
  // return without a Game.
  if (more.empty()) {
    plat::ShowMessageBox(window, text.c_str(), kAppTitle, plat::kBoxOk);
    return {};
  }
  char offer[192];
  // With a limit of 0 the longer text would speak of 0 new pairs played today, so that case gets
  // the shorter offer.
  if (policy.newPerDay > 0)
    std::snprintf(offer, sizeof offer,
                  "\n\nYou have played today's %d new %s. Would you like to keep going with %d more?",
                  static_cast<int>(policy.newPerDay), policy.newPerDay == 1 ? "pair" : "pairs",
                  static_cast<int>(more.size()));
  else
    std::snprintf(offer, sizeof offer, "\n\nWould you like to keep going with %d more?", static_cast<int>(more.size()));
  text += offer;
  if (plat::ShowMessageBox(window, text.c_str(), kAppTitle, plat::kBoxYesNo) != plat::kIdYes) return {};
  return more;
}

}  // namespace

void TellAClockBehind(plat::WindowId window, const std::vector<PairReview>& pairs, int64_t now) {
  // The reference writes through to the context, so the review already told of is remembered
  // between calls.
  int64_t& toldFor = App().clockBehindToldFor;
  const int64_t latest = LatestReview(pairs);
  const int64_t days = ClockDaysBehind(latest, now);
  // The box is held back by the time of the last review, not by a plain flag: once told for one
  // review it stays silent, but a different latest review with the clock still behind is told
  // again.
  if (days == 0 || toldFor == latest) return;
  // Marked before the box opens, so a call that arrives while it is up stays silent for the same
  // review.
  toldFor = latest;
  plat::ShowMessageBox(window, ClockBehindText(days).c_str(), kAppTitle, plat::kBoxOk);
}

std::string ReviewDueItemText(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                              int32_t newToday) {
  const int32_t due = DueCount(pairs, now, policy);
  const int32_t fresh = NewLeftToday(pairs, policy, newToday);
  return "Review &Due (" + std::to_string(due) + " due, " + std::to_string(fresh) + " new)...";
}

void RefreshReviewDueItem(plat::WindowId mainWindow) {
  const plat::MenuId menu = plat::GetMenu(mainWindow);
  if (menu == 0) return;
  const RecordView view = ViewOfRecord();
  std::string text = "Review &Due...";
  if (view.tileSet != nullptr) {
    const int64_t now = App().Now();
    text = ReviewDueItemText(
        TileSetReviews(App().keeper, *view.tileSet, view.tileSetFileName, view.playerName, Direction::Read),
        now, App().policy, App().keeper.NewCardsToday(view.playerName, Direction::Read, now));
  }
  // Set without a TileSet too, so that counts from an earlier view do not stay on the item.
  plat::SetMenuItemText(menu, kCmdReviewDue, text);
}

int32_t DueReviewsOfRecord() {
  // ViewOfRecord may load the TileSet file the settings name, so asking for this count can read a
  // file.
  const RecordView view = ViewOfRecord();
  if (view.tileSet == nullptr) return 0;
  return DueCount(
      TileSetReviews(App().keeper, *view.tileSet, view.tileSetFileName, view.playerName, Direction::Read),
      App().Now(), App().policy);
}

int ReviewDueCommand(plat::WindowId mainWindow) {
  // This check must come before ViewOfRecord, which gives an empty view while the New Game dialog
  // is open; the command would then report a TileSet with no name as unreadable.
  if (App().GameStartOpen()) {
    plat::SetActiveWindow(App().choices.newGameDialog);
    return 0;
  }
  const RecordView view = ViewOfRecord();
  if (view.tileSet == nullptr) {
    TellTileSetUnreadable(mainWindow, view.tileSetFileName);
    return 0;
  }
  // One moment serves the clock check, the deal and the offer, so a day that changes while a box
  // is open does not mix two days in one sitting.
  const int64_t now = App().Now();
  const ReviewPolicy policy = App().policy;
  const std::vector<PairReview> pairs =
      TileSetReviews(App().keeper, *view.tileSet, view.tileSetFileName, view.playerName, Direction::Read);
  TellAClockBehind(mainWindow, pairs, now);
  const ReviewSitting sitting =
      DealReviewSitting(pairs, now, policy, App().keeper.NewCardsToday(view.playerName, Direction::Read, now),
                        kReviewScreenPairs);
  std::vector<PairKey> deal = sitting.deal;
  if (deal.empty()) deal = OfferToKeepGoing(mainWindow, pairs, now, policy);
  if (deal.empty()) return 0;
  if (sitting.dueLeft > 0) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "This sitting reviews %d pairs. %d more %s due: Review Due again deals them.",
                  static_cast<int>(sitting.deal.size()), static_cast<int>(sitting.dueLeft),
                  sitting.dueLeft == 1 ? "is" : "are");
    plat::ShowMessageBox(mainWindow, text, kAppTitle, plat::kBoxOk);
  }
  return StartRecordGame(mainWindow, deal, GameKind::kReview);
}
