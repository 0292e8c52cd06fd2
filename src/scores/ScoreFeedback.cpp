/*
 * Writes the lines that compare a Game with the player's record on that level. ImprovementFeedback
 * measures against the last Game, BestTimeFeedback against the first best entry. Both must run
 * before RecordGame, which overwrites the former and may change the latter. Mistakes are checked
 * for a negative value but not compared.
 */
#include "scores/ScoreFeedback.h"

#include <cstdio>
#include <cstring>

#include "base/Utilities.h"

namespace {
constexpr size_t kTextRoom = 128;
}  // namespace

int ImprovementFeedback(PlayerScores* player, int32_t seconds, int32_t mistakes, int32_t level, char* text) {
  if (player == nullptr) return kFeedbackNothingToCompare;
  LevelScores* record = player->LevelFor(level);
  if (text == nullptr) return kFeedbackNothingToCompare;
  text[0] = '\0';
  if (record == nullptr || seconds < 0 || mistakes < 0) return kFeedbackNothingToCompare;

  int32_t last = record->lastSeconds;
  // lastSeconds is -1 until a Game is recorded, so a first Game leaves the text empty.
  if (last < 0 || seconds >= last) return kFeedbackDone;
  long difference = static_cast<long>(last) - static_cast<long>(seconds);
  std::snprintf(text, kTextRoom,
                difference == 1 ? "That's %ld second better than last time.\n"
                                : "That's %ld seconds better than last time.\n",
                difference);

  // The praise changes with the clock, so a player does not see the same line every time.
  int64_t q = static_cast<int64_t>(FreshSeed()) / 13;
  // A seed of 30 gives q = 2 and the first line; 40 gives 3 and the second.
  const char* praise = (q % 4 == 2) ? "You're improving!\n" : "Good job!\n";
  size_t used = std::strlen(text);
  std::snprintf(text + used, kTextRoom - used, "%s", praise);
  return kFeedbackDone;
}

int BestTimeFeedback(PlayerScores* player, int32_t seconds, int32_t mistakes, int32_t level, char* text) {
  if (player == nullptr) return kFeedbackNothingToCompare;
  LevelScores* record = player->LevelFor(level);
  if (text == nullptr) return kFeedbackNothingToCompare;
  text[0] = '\0';
  if (record == nullptr || seconds < 0 || mistakes < 0 || record->EntryCount() == 0 ||
      record->SecondsAt(0) < 0)
    return kFeedbackNothingToCompare;

  // InsertScore keeps the list sorted by seconds, so entry 0 is the fastest. A slower Game still
  // returns kFeedbackDone, with an empty text.
  int32_t best = record->SecondsAt(0);
  if (seconds < best)
    std::snprintf(text, kTextRoom, "%s", "\nThat's the fastest you've ever done this level!\n");
  else if (seconds == best)
    std::snprintf(text, kTextRoom, "%s", "\nYou've just tied your fastest time ever on this level.\n");
  return kFeedbackDone;
}
