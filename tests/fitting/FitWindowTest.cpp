// The fitting window, real and offscreen: a fit of a simulated learner's reviews on its own thread,
// cancelled or kept, and the window's word when the reviews are too few.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <vector>

#include "fitting/FitWindow.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "record/Fsrs.h"
#include "support/TestWindows.h"

namespace {

// Drives a real FitWindow by button presses and the message loop, feeding it simulated review
// histories. Learner() makes the histories, Open() gives them to a window whose callbacks write to
// the fixture's fields, and the tests read those fields to see what was passed on. A fit has to be
// started and then waited for before its result can be read or kept.
constexpr int64_t kDayMs = 86400000;

// The reviews of `cards` cards by a learner whose memory follows `truth`: each reviewed when the
// default schedule says, recalled as the true weights predict.
std::vector<FitCard> Learner(const FsrsWeights& truth, int cards, int reviewsEach, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  // Two models run side by side: the default weights decide when a card comes up, and the true
  // weights decide whether it is recalled. The fit has to find the second from reviews timed by
  // the first.
  const Fsrs scheduler;
  const Fsrs memory(truth);
  std::vector<FitCard> out;
  for (int c = 0; c < cards; ++c) {
    FitCard card;
    ReviewState scheduled, actual;
    // Times are in seconds, and each card starts an hour after the one before, so card 24 starts a
    // day after card 0.
    int64_t t = 1700000000 + c * 3600;
    for (int k = 0; k < reviewsEach; ++k) {
      // A first review has no earlier state to predict from, so its recall is unused and its grade
      // is an even draw between Good and Again.
      const double recall = k == 0 ? 0 : memory.Retrievability(actual, t);
      const Grade grade = k == 0 ? (unit(random) < 0.5 ? Grade::Good : Grade::Again)
                                 : (unit(random) < recall ? Grade::Good : Grade::Again);
      // The review wants milliseconds and a whole day number: 1700000000 s becomes 1700000000000
      // ms, which is day 19675.
      card.push_back(FitReview{t * 1000, t * 1000 / kDayMs, static_cast<int32_t>(grade)});
      scheduled = scheduler.Review(scheduled, grade, t);
      actual = memory.Review(actual, grade, t);
      // At least a day passes between reviews, even when the schedule asks for less, so no two
      // reviews of a card share a day number.
      t = std::max(scheduled.due, t + 86400);
    }
    out.push_back(card);
  }
  return out;
}

class FitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { owner_ = MakePlainWindow("Owner", 40, 40, 640, 480); }
  void TearDown() override {
    if (owner_ != plat::kNoWindow) plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // Deletes the window only when Build fails. After a success the caller holds a plain pointer,
  // and the tests close the window with Escape and do not touch the pointer again.
  FitWindow* Open(std::vector<FitCard> read, std::vector<FitCard> write = {}) {
    FitRequest request;
    request.playerName = "Ann";
    request.readCards = std::move(read);
    request.writeCards = std::move(write);
    // A null pointer means that no weights were given for that direction. It is recorded as false
    // and keptWeights_ keeps its last value.
    request.onWeights = [this](Direction d, const FsrsWeights* w) {
      kept_.push_back({d, w != nullptr});
      if (w != nullptr) keptWeights_ = *w;
    };
    request.onRetention = [this](double r) { retention_ = r; };
    auto* window = new FitWindow(owner_, std::move(request));
    if (!window->Build()) {
      delete window;
      return nullptr;
    }
    return window;
  }

  static bool Enabled(FitWindow* window, int id) { return plat::IsWindowEnabled(plat::GetControl(window->Window(), id)); }
  // Pending messages are handled before this returns, so a test can look at the window's stage
  // straight after a press.
  static void Press(FitWindow* window, int id) {
    plat::test::PressButton(plat::GetControl(window->Window(), id));
    plat::ProcessPendingMessages();
  }

  plat::WindowId owner_ = plat::kNoWindow;
  std::vector<std::pair<Direction, bool>> kept_;
  FsrsWeights keptWeights_{};
  double retention_ = 0;
};

// 30 cards of 6 reviews make 180, which is below what a fit needs.
TEST_F(FitWindowTest, TooFewReviewsSayHowManyMoreAndCannotBeFitted) {
  FitWindow* window = Open(Learner(Fsrs::DefaultWeights(), 30, 6, 1));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Enabled(window, FitWindow::kFitButton));
  bool told = false;
  for (const std::string& line : window->Lines())
    told = told || line.find("more are needed before they can be fitted") != std::string::npos;
  EXPECT_TRUE(told);
  plat::test::PressKey(window->Window(), 0x1B);
  plat::ProcessPendingMessages();
}

TEST_F(FitWindowTest, AFitRunsOffTheWindowsThreadAndWhatIsKeptGoesToTheRecord) {
  FsrsWeights truth = Fsrs::DefaultWeights();
  // The tripled weights are the initial stabilities, one for each grade. They set the learner
  // apart from the defaults, so that the fit can reach the lower log loss expected below.
  for (int i = 0; i < 4; ++i) truth[i] *= 3;  // a learner who remembers far longer than the defaults say
  FitWindow* window = Open(Learner(truth, 300, 6, 2));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Enabled(window, FitWindow::kFitButton));
  Press(window, FitWindow::kFitButton);
  ASSERT_EQ(window->CurrentStage(), FitWindow::Stage::Fitting);
  EXPECT_TRUE(Enabled(window, FitWindow::kCancelButton));
  // The window keeps answering while the fit runs: its messages are handled, the bar moves.
  for (int i = 0; i < 400 && window->CurrentStage() == FitWindow::Stage::Fitting; ++i)
    plat::test::RunLoopFor(FitWindow::kPollMs);
  // The loop above gives up after 400 polls, so a fit that is too slow fails here instead of
  // hanging the test.
  ASSERT_EQ(window->CurrentStage(), FitWindow::Stage::Done);
  EXPECT_DOUBLE_EQ(window->Progress(), 1.0);
  ASSERT_EQ(window->ReadResult().outcome, FitOutcome::Fitted);
  EXPECT_LT(window->ReadResult().fitted.logLoss, window->ReadResult().defaults.logLoss);
  // Open() was given no write cards, so only the read direction can be fitted.
  EXPECT_EQ(window->WriteResult().outcome, FitOutcome::TooFewReviews);
  EXPECT_TRUE(kept_.empty()) << "nothing is kept before the player says so";

  Press(window, FitWindow::kKeepButton);
  ASSERT_EQ(kept_.size(), 1u);
  EXPECT_EQ(kept_[0].first, Direction::Read);
  EXPECT_TRUE(kept_[0].second);
  EXPECT_EQ(keptWeights_, window->ReadResult().weights);
  Press(window, FitWindow::kDefaultsButton);
  // One press of the defaults button reports both directions, so the single kept entry becomes
  // three, the last two without weights.
  ASSERT_EQ(kept_.size(), 3u);
  EXPECT_FALSE(kept_[1].second);
  EXPECT_FALSE(kept_[2].second);
  // Advice may not be found for this learner, and then the retention button is left alone.
  if (window->Advice().found) {
    Press(window, FitWindow::kRetentionButton);
    EXPECT_DOUBLE_EQ(retention_, window->Advice().retention);
  }
  plat::test::PressKey(window->Window(), 0x1B);
  plat::ProcessPendingMessages();
}

TEST_F(FitWindowTest, ACancelledFitLeavesTheWeightsAsTheyWere) {
  // 12000 reviews, against 1800 in the test above, give the fit enough work to be under way still
  // when Cancel is pressed.
  FitWindow* window = Open(Learner(Fsrs::DefaultWeights(), 1500, 8, 3));
  ASSERT_NE(window, nullptr);
  Press(window, FitWindow::kFitButton);
  ASSERT_EQ(window->CurrentStage(), FitWindow::Stage::Fitting);
  Press(window, FitWindow::kCancelButton);
  // The fitting thread may still be running when the press returns, so the stage is read only
  // after this wait.
  ASSERT_TRUE(window->WaitForFit(20000));
  EXPECT_EQ(window->CurrentStage(), FitWindow::Stage::Cancelled);
  EXPECT_FALSE(Enabled(window, FitWindow::kKeepButton));
  EXPECT_TRUE(kept_.empty());
  // Closing during a fit cancels it and waits for its thread.
  Press(window, FitWindow::kFitButton);
  plat::test::PressKey(window->Window(), 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_TRUE(kept_.empty());
}

}  // namespace
