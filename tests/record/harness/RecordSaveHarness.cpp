// Writes reviews into a learning record as the game does at the end of each Game, for the test of
// several processes writing at once:
//   tessora_record_save_harness FILE PLAYER GAMES START_MS
// waits until START_MS (milliseconds since 1970, so that the harnesses start together), opens the
// record once, then writes GAMES times, each in one transaction, two reviews of the card あ↔a, one of
// い↔i, the Game's counts and a confusion. Exit status 0 when every review reached the file.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "record/RecordStore.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tessora_record_save_harness FILE PLAYER GAMES START_MS\n");
    return 2;
  }
  const std::string path = argv[1];
  const int games = std::atoi(argv[3]);
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(std::atoll(argv[4])));
  std::this_thread::sleep_until(start);
  RecordStore store;
  const StoreStatus opened = store.Open(path);
  if (opened != StoreStatus::Ok) std::fprintf(stderr, "harness: open %d (%d)\n", static_cast<int>(opened), store.LastError());
  const CardKey a{argv[2], "あ", "a", Direction::Read};
  const CardKey i{argv[2], "い", "i", Direction::Read};
  for (int game = 0; game < games; ++game) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::vector<ReviewEntry> reviews(3);
    reviews[0].card = a;
    reviews[1].card = a;
    reviews[2].card = i;
    for (ReviewEntry& review : reviews) {
      review.timeMs = now;
      review.tileSet = "Kana";
    }
    TallyEntry shown;
    shown.card = a;
    shown.shown = 1;
    TallyEntry confused;
    confused.card = i;
    confused.missed = 1;
    confused.confusedSymbol = "あ";
    confused.confusedAnswer = "a";
    confused.confused = 1;
    // A write that finds the record busy past the wait is kept and goes with the next one.
    store.Append(std::move(reviews), {shown, confused});
  }
  for (int attempt = 0; attempt < 20 && store.HasPending(); ++attempt) {
    const StoreStatus status = store.Flush();
    if (status != StoreStatus::Ok) std::fprintf(stderr, "harness: write %d (%d)\n", static_cast<int>(status), store.LastError());
  }
  return store.HasPending() ? 1 : 0;
}
