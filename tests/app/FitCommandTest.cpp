// Game > Fit the Schedule to Me over the program's own record: a fit of the player's reviews, kept,
// schedules the player's next reviews by the fitted weights; the retention taken goes to the settings.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/FitCommand.h"
#include "app/Startup.h"
#include "fitting/FitWindow.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "record/RecordClock.h"
#include "record/RecordKeeper.h"
#include "record/RecordStore.h"
#include "resources/MainResources.h"
#include "scores/WorkDirFixture.h"
#include "windows/ChildWin.h"

namespace {

constexpr int64_t kNow = 1798675200;  // 2027-01-01T00:00:00Z

// Runs the program in a work directory at a fixed time, so due dates don't depend on the day of
// the run. WorkDirTest::SetUp has to come first, because the settings folder is placed under dir_.
class FitCommandTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    plat::SetProfileDirectory(dir_ + "/config");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");
    App().SetClock([] { return kNow; });
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });
    // Control 2 is Cancel in the Game Start dialog, so start-up ends without a Game in play.
    plat::SetDialogShownHook([](plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 2)); });
  }
  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    App().SetClock(nullptr);
    WorkDirTest::TearDown();
  }

  // A year of reviews of 200 cards by a learner who remembers longer than the defaults say, written to
  // the record the program opens.
  static void SeedReviews() {
    RecordStore store;
    ASSERT_EQ(store.Open(DefaultRecordPath()), StoreStatus::Ok);
    // A fixed seed repeats the same reviews on each run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    FsrsWeights truth = Fsrs::DefaultWeights();
    // The first four FSRS weights are the stabilities a card starts with, one per grade; four
    // times as much makes this learner forget more slowly than the default model expects.
    for (int i = 0; i < 4; ++i) truth[i] *= 4;
    // Two models run side by side: the default one sets the review dates, the learner's own
    // decides what is recalled. The gap between them is what the fit has to find.
    const Fsrs scheduler, memory(truth);
    std::vector<ReviewEntry> reviews;
    for (int c = 0; c < 200; ++c) {
      ReviewState scheduled, actual;
      // Cards start ten minutes apart from a year ago on; the last, c = 199, starts 119400 seconds
      // after the first.
      int64_t t = kNow - 365 * 86400 + c * 600;
      for (int k = 0; k < 5 && t < kNow; ++k) {
        // A first review has no memory state to go by, so it succeeds at a flat 60 %; later ones
        // succeed with the learner's real chance of recall at that time.
        const bool recalled = k == 0 ? unit(random) < 0.6 : unit(random) < memory.Retrievability(actual, t);
        ReviewEntry r;
        r.card = CardKey{"ann", "s" + std::to_string(c), "a" + std::to_string(c), Direction::Read};
        r.timeMs = t * 1000;
        r.grade = recalled ? 3 : 1;
        r.way = ReviewWay::ReviewDue;
        r.tileSet = "Made";
        reviews.push_back(r);
        scheduled = scheduler.Review(scheduled, recalled ? Grade::Good : Grade::Again, t);
        actual = memory.Review(actual, recalled ? Grade::Good : Grade::Again, t);
        // The next review falls on the scheduled date, but at least a day after this one.
        t = std::max(scheduled.due, t + 86400);
      }
    }
    ASSERT_EQ(store.Append(reviews), StoreStatus::Ok);
  }
};

TEST_F(FitCommandTest, AFitKeptSchedulesThePlayersReviewsAndTheRetentionTakenIsTheSettings) {
  SeedReviews();
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdFitSchedule));
  plat::ProcessPendingMessages();
  // The pointer is read back as ChildWin and only then narrowed to FitWindow, so that any address
  // offset between base and derived class is respected.
  auto* window = static_cast<FitWindow*>(static_cast<ChildWin*>(plat::GetWindowData(LastFitWindow())));
  ASSERT_NE(window, nullptr);
  plat::test::PressButton(plat::GetControl(window->Window(), FitWindow::kFitButton));
  // Fitting goes on while the loop runs, so poll for its end; after 600 polls the wait gives up
  // and the stage check below fails.
  for (int i = 0; i < 600 && window->CurrentStage() == FitWindow::Stage::Fitting; ++i)
    plat::test::RunLoopFor(FitWindow::kPollMs);
  ASSERT_EQ(window->CurrentStage(), FitWindow::Stage::Done);
  ASSERT_EQ(window->ReadResult().outcome, FitOutcome::Fitted);
  const FsrsWeights fitted = window->ReadResult().weights;
  const CardKey card{"ann", "s0", "a0", Direction::Read};
  // A copy, taken before Keep reschedules the card. The player is "Ann" in the settings but "ann"
  // in the record's keys.
  const ReviewState before = App().keeper.Store().Card(card)->state;

  plat::test::PressButton(plat::GetControl(window->Window(), FitWindow::kKeepButton));
  plat::ProcessPendingMessages();
  ASSERT_NE(App().keeper.Store().Weights("ann", Direction::Read), nullptr);
  EXPECT_EQ(*App().keeper.Store().Weights("ann", Direction::Read), fitted);
  EXPECT_EQ(App().keeper.Store().Weights("ann", Direction::Write), nullptr);
  // The card's schedule is now the fitted model's.
  std::vector<const ReviewEntry*> reviews;
  // The card holds indexes into the store's review list. These pointers are used again at the end
  // of the test, so the list must not change until then.
  for (size_t at : App().keeper.Store().Card(card)->reviews) reviews.push_back(&App().keeper.Store().Reviews()[at]);
  ReviewPolicy policy = App().keeper.Store().Policy();
  // Replaying the card's reviews under the fitted weights gives the expected due date
  // independently of the store's own rescheduling.
  policy.readWeights = fitted;
  const ReviewState after = App().keeper.Store().Card(card)->state;
  EXPECT_EQ(after.due, ReplayCard(reviews, policy).due);
  EXPECT_NE(after.stability, before.stability);

  if (window->Advice().found) {
    plat::test::PressButton(plat::GetControl(window->Window(), FitWindow::kRetentionButton));
    plat::ProcessPendingMessages();
    std::string text;
    plat::ReadProfileString("Defaults", "Retention", "", &text, 16, "TESSORA.INI");
    // Retention is kept as a whole percentage, rounded: 0.9 gives 90.5, which is cut to 90.
    EXPECT_EQ(text, std::to_string(static_cast<int>(window->Advice().retention * 100 + 0.5)));
    // The retention taken schedules at once, without another start.
    EXPECT_DOUBLE_EQ(App().policy.retention, std::stoi(text) / 100.0);
    EXPECT_DOUBLE_EQ(App().keeper.Store().Policy().retention, App().policy.retention);
  }
  plat::test::PressButton(plat::GetControl(window->Window(), FitWindow::kDefaultsButton));
  plat::ProcessPendingMessages();
  EXPECT_EQ(App().keeper.Store().Weights("ann", Direction::Read), nullptr);
  // The default model's schedule again, at the retention now chosen.
  EXPECT_EQ(App().keeper.Store().Card(card)->state.due, ReplayCard(reviews, App().keeper.Store().Policy()).due);
  // Without a new retention, dropping the weights must bring back the very date from before the
  // fit; with one, the intervals may differ, so only the replay above can be compared.
  if (!window->Advice().found) {
    EXPECT_EQ(App().keeper.Store().Card(card)->state.due, before.due);
  }
}

}  // namespace
