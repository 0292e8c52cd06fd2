/*
 * Runs a sitting in which the player types the answers of a TileSet, and keeps the menu command
 * for it up to date. A sitting first settles on a current TileSet, then takes the caller's pairs
 * or picks its own from the read reviews, and hands them to a new typing window. Each answer comes
 * back through a callback that grades it in the record keeper. Pairs sent from another window
 * arrive by a posted closure and join the same path. The current TileSet, the player, the
 * board-hiding flag and the last window id are all kept in App().
 */
#include "app/TypingCommand.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/AppContext.h"
#include "app/GamePause.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/SoundOptions.h"
#include "game/Game.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "record/Fsrs.h"
#include "record/RecordKeeper.h"
#include "record/ReviewRules.h"
#include "record/TileSetReviews.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"
#include "typing/TypingPairs.h"
#include "typing/TypingWindow.h"

namespace {

const char kNoInputMethodTip[] =
    "The answers of this TileSet are kana: typing them needs an input method, and none is running.";

bool Speaks(const TileSet* tileSet) {
  return tileSet != nullptr && (tileSet->Flags() & TileSet::kFlagSoundOnClick) != 0;
}

// A window without a menu counts as silent, whatever the sound setting says.
bool SoundOn(plat::WindowId mainWindow) {
  return plat::GetMenu(mainWindow) != 0 && App().sound.speak;
}

// Whether the TileSet can be typed here and now: it has typable pairs, and kana answers find an input
// method.
bool Typable(const TileSet* tileSet) {
  // The null test has to come first, since TypablePairs takes a reference.
  if (tileSet == nullptr || TypablePairs(*tileSet).empty()) return false;
  return !TypingNeedsInputMethod(*tileSet) || plat::InputMethodRunning();
}

// One typed answer into the record: a review of the pair's read card. An answer given by ear trains
// hearing, not reading: it is kept in the history and schedules nothing.
void RecordAnswer(const TileSet* tileSet, const std::string& fileName, const std::string& player,
                  const PairKey& pair, Grade grade, bool byEar, int64_t responseMs) {
  App().keeper.GradeOutsideGame(tileSet, fileName, player, pair, Direction::Read,
                                     byEar ? ReviewWay::Listening : ReviewWay::Typed, static_cast<int32_t>(grade),
                                     responseMs);
}
}  // namespace

std::vector<PairKey> TypingOrder(const std::vector<PairReview>& reviews, const TileSet& tileSet, int64_t now,
                                 const ReviewPolicy& policy, int32_t newToday) {
  const std::vector<PairKey> typable = TypablePairs(tileSet);
  std::vector<PairKey> order;
  // Keeps the first place a pair earns and ignores later repeats. If the deal gives 7 pairs and
  // the second list gives 5 of which 2 are repeats, the order ends with 10.
  auto add = [&](const PairKey& pair) {
    if (order.size() < kAnswersPerSitting && std::find(order.begin(), order.end(), pair) == order.end())
      order.push_back(pair);
  };
  // Filtering comes before dealing, so pairs that cannot be typed use up none of the places in the
  // deal.
  std::vector<PairReview> mine;
  for (const PairReview& r : reviews)
    if (std::find(typable.begin(), typable.end(), r.pair) != typable.end()) mine.push_back(r);
  // Review Due's order: the due ones and the day's new ones, then, to keep going, the least likely
  // recalled now and new ones beyond the day's limit.
  for (const PairKey& pair :
       DealReviewSitting(mine, now, policy, newToday, static_cast<int32_t>(kAnswersPerSitting)).deal)
    add(pair);
  for (const PairKey& pair : KeepGoingPairs(mine, now, policy, static_cast<int32_t>(kAnswersPerSitting))) add(pair);
  return order;
}

int ShowTyping(plat::WindowId mainWindow, const std::vector<PairKey>* pairs) {
  if (BringForwardInstead(plat::kNoWindow)) return 0;
  // The record's TileSet is tested before it is adopted, so a refused command leaves the current
  // TileSet unset.
  if (App().tileSet == nullptr) {
    const RecordView view = ViewOfRecord();
    if (!Typable(view.tileSet)) return 0;
    AdoptRecordTileSet();
  }
  if (!Typable(App().tileSet)) return 0;
  std::vector<PairKey> order;
  // The caller's pairs are taken as they come, with no test for repeats or typability; only their
  // number is cut below.
  if (pairs != nullptr) {
    order = *pairs;
  } else {
    // One reading of the clock serves both the due test and the count of today's new cards, so the
    // two agree around a change of day.
    const int64_t now = App().Now();
    const std::vector<PairReview> reviews = TileSetReviews(App().keeper, *App().tileSet,
                                                           App().choices.tileSetFileName, App().choices.playerName,
                                                           Direction::Read);
    const ReviewPolicy& policy = App().policy;
    order = TypingOrder(reviews, *App().tileSet, now, policy,
                        App().keeper.NewCardsToday(App().choices.playerName, Direction::Read, now));
  }
  if (order.size() > kAnswersPerSitting) order.resize(kAnswersPerSitting);
  const TileSet* tileSet = App().tileSet;
  const std::string fileName = App().choices.tileSetFileName;
  const std::string player = App().choices.playerName;
  // The names are copied, so answers keep going to the player and file that were current at
  // opening. The TileSet is held by pointer only and must outlive the window.
  auto onAnswer = [tileSet, fileName, player](const PairKey& pair, Grade grade, bool byEar, int64_t responseMs) {
    RecordAnswer(tileSet, fileName, player, pair, grade, byEar, responseMs);
  };
  auto* window = new (std::nothrow)
      TypingWindow(mainWindow, App().tileSet, order, Speaks(App().tileSet), SoundOn(mainWindow), onAnswer);
  if (window == nullptr) return 0;
  // A window that failed to build is still owned here. The board is hidden only after this point,
  // so a failure leaves it showing.
  if (!window->Build()) {
    delete window;
    return 0;
  }
  window->SetClosedHandler(HideBoardUntilClosed(mainWindow, &AppContext::typingHidesBoard));
  App().windows.typing = window->Window();
  return 0;
}

bool TypingHidesBoard() { return App().typingHidesBoard; }

void UpdateTypingCommand(plat::WindowId mainWindow, bool betweenGames) {
  const plat::MenuId menu = plat::GetMenu(mainWindow);
  uint32_t state = 0;
  if (menu == 0 || !plat::GetMenuItemState(menu, kCmdTypeAnswers, &state)) return;
  const TileSet* tileSet = App().tileSet != nullptr ? App().tileSet
                           : betweenGames            ? ViewOfRecord().tileSet
                                                     : nullptr;
  const bool needsInputMethod = tileSet != nullptr && TypingNeedsInputMethod(*tileSet) && !plat::InputMethodRunning();
  const bool grey = !Typable(tileSet);
  // Only the grey bit changes; the item's other state bits are written back as they were read.
  state = grey ? (state | plat::kMenuStateGrayed) : (state & ~plat::kMenuStateGrayed);
  plat::SetMenuItemState(menu, kCmdTypeAnswers, state);
  plat::SetMenuItemTip(menu, kCmdTypeAnswers, needsInputMethod ? kNoInputMethodTip : "");
}

plat::WindowId LastTypingWindow() { return App().windows.typing; }

void TypeTheseLater(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  // The closure holds its own copy of the pairs, because the caller's list may be gone by the time
  // it runs.
  plat::PostClosure(mainWindow, [mainWindow, pairs] { TypeTheseCommand(mainWindow, pairs); });
}

int TypeTheseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  // ShowTyping picks its own order only for a null pointer, so an empty list would go on to a
  // window with nothing to ask.
  if (pairs.empty()) return 0;
  return ShowTyping(mainWindow, &pairs);
}
