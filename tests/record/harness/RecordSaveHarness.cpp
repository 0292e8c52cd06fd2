// Saves a run's counts into a learning record as the game does at the end of a Game, for the test of
// two processes saving at once:
//   tessora_record_save_harness FILE PLAYER SAVES START_MS
// waits until START_MS (milliseconds since 1970, so that two harnesses start together), then saves
// SAVES times a run that saw pair (0, 0) once and missed pair (1, 0) once. Exit status 0 when every
// save succeeded.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "record/RecordFile.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tessora_record_save_harness FILE PLAYER SAVES START_MS\n");
    return 2;
  }
  const std::string path = argv[1];
  const int saves = std::atoi(argv[3]);
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(std::atoll(argv[4])));
  std::this_thread::sleep_until(start);
  for (int i = 0; i < saves; ++i) {
    PlayerRecord run{argv[2], {}};
    CountOne(&run.For(PairKey{0, 0}).shown);
    PairCounts& missed = run.For(PairKey{1, 0});
    CountOne(&missed.missed);
    missed.AddConfusion(PairKey{0, 0});
    if (SaveRun(path, run) != kRecordOk) return 1;
  }
  return 0;
}
