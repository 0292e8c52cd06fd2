/*
 * Fits the memory model to a player's reviews on a worker thread and presents the outcome in a
 * pop-up window. StartFit hands the thread copies of the cards and a shared Work block: atomics
 * carry progress, cancel and done, and a mutex covers the results. A timer drives Poll, which
 * moves the bar and, once done is set, calls Finish to join the thread and copy the results to the
 * window's own fields. The text lines and the enabled buttons are derived from stage_ by Describe
 * and ShowButtons, so both must run after a change of stage.
 */
#include "fitting/FitWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TextCodec.h"

namespace {
constexpr int32_t kWidth = 520;
constexpr int32_t kMargin = 12;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kTextLines = 12;
constexpr int32_t kBarHeight = 16;
constexpr int32_t kButtonHeight = 26;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible | plat::kStyleTabStop;
const char kTitle[] = "Fit the Schedule to Me";

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one with
// six left and one with three left, giving 1,234,567. Expects zero or more, since a minus sign
// would count as a digit.
std::string Thousands(int64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Counts the reviews inside the training sequences, not the raw cards, and this is the number held
// against kMinimumReviewsToFit for the text and the Fit button alike.
int64_t CountedReviews(const std::vector<FitCard>& cards) {
  int64_t n = 0;
  for (const ModelSequence& s : TrainingSequences(cards)) n += static_cast<int64_t>(s.size());
  return n;
}

// What one direction's count says before a fit.
std::string CountLine(const char* what, int64_t reviews) {
  std::string line = std::string(what) + ": " + Thousands(reviews) + (reviews == 1 ? " review" : " reviews");
  if (reviews < kMinimumReviewsToFit)
    line += "; " + Thousands(kMinimumReviewsToFit - reviews) + " more are needed before they can be fitted";
  return line + ".";
}

// The log losses are printed as they are, while rmseBins is a fraction and is multiplied by 100:
// 0.0512 reads 5.12 %.
std::string ScoreLine(const char* what, const FitResult& r) {
  if (r.outcome != FitOutcome::Fitted) return std::string(what) + ": not fitted (the defaults stay).";
  return std::string(what) + ": log loss " + Fixed(r.defaults.logLoss, 4) + " with the defaults, " +
         Fixed(r.fitted.logLoss, 4) + " fitted; RMSE " + Fixed(100 * r.defaults.rmseBins, 2) + " % and " +
         Fixed(100 * r.fitted.rmseBins, 2) + " %.";
}
}  // namespace

FitWindow::FitWindow(plat::WindowId owner, FitRequest request) : owner_(owner), request_(std::move(request)) {}

// The cancel flag goes up before the join, so that the wait lasts only until the thread notices
// it. The join itself cannot be left out: destroying a std::thread that is still joinable ends the
// program. The closed handler runs last, when the thread is gone and the owner is enabled again.
FitWindow::~FitWindow() {
  if (work_) work_->cancel = true;
  if (thread_.joinable()) thread_.join();
  EnableOwner();
  if (onClosed_) onClosed_();
}

uint32_t FitWindow::WindowStyle() const { return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption; }

uint32_t FitWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

// The height of 360 is provisional. Layout must come before the buttons, because their top is
// taken from bar_; the client area is then sized to end one margin below the second row. False
// means the window or one of the two buttons that can take the first focus was not made.
bool FitWindow::Build() {
  if (!CreateOverOwner(owner_, kWidth, 360)) return false;
  plat::SetWindowText(Window(), kTitle);
  Layout();
  const int32_t top = bar_.bottom + kMargin;
  // Three columns with two gaps of 8 pixels: (520 - 24 - 16) / 3 gives 160, so the columns start
  // at 12, 180 and 348.
  const int32_t w = (kWidth - 2 * kMargin - 2 * 8) / 3;
  auto button = [&](const char* text, int id, int32_t column, int32_t row) {
    return plat::CreateWindow(0, plat::kButtonClass, text, kVisibleChild | plat::kButtonPush,
                              kMargin + column * (w + 8), top + row * (kButtonHeight + 6), w, kButtonHeight,
                              Window(), id, nullptr);
  };
  fit_ = button("&Fit", kFitButton, 0, 0);
  cancel_ = button("Cancel", kCancelButton, 1, 0);
  close_ = button("Close", kCloseButton, 2, 0);
  keep_ = button("&Keep the Fitted", kKeepButton, 0, 1);
  defaults_ = button("Use the &Defaults", kDefaultsButton, 1, 1);
  retention_ = button("Set the &Retention", kRetentionButton, 2, 1);
  if (fit_ == plat::kNoWindow || close_ == plat::kNoWindow) return false;
  SizeClientAndCentre(plat::Size{kWidth, top + 2 * kButtonHeight + 6 + kMargin});
  Describe();
  ShowButtons();
  plat::SetFocus(plat::IsWindowEnabled(fit_) ? fit_ : close_);
  return true;
}

void FitWindow::Layout() {
  text_ = plat::Rect{kMargin, kMargin, kWidth - kMargin, kMargin + kTextLines * kLineHeight};
  bar_ = plat::Rect{kMargin, text_.bottom + 6, kWidth - kMargin, text_.bottom + 6 + kBarHeight};
}

// Rebuilds the text from nothing, so lines that the button handlers appended disappear at the next
// call.
void FitWindow::Describe() {
  lines_.clear();
  const int64_t read = CountedReviews(request_.readCards), write = CountedReviews(request_.writeCards);
  lines_.push_back(request_.playerName.empty()
                       ? std::string("The review schedule, fitted to your own reviews.")
                       : "The review schedule of " + plat::DisplayText(request_.playerName.c_str(), -1) +
                             ", fitted to " + plat::DisplayText(request_.playerName.c_str(), -1) + "'s own reviews.");
  lines_.push_back("");
  switch (stage_) {
    case Stage::Ready:
    case Stage::Cancelled:
      lines_.push_back(CountLine("Reading (symbol to answer)", read));
      lines_.push_back(CountLine("Writing (answer to symbol)", write));
      lines_.push_back(std::string("Now in use: ") + (request_.readFitted ? "fitted" : "default") +
                       " weights for reading, " + (request_.writeFitted ? "fitted" : "default") +
                       " weights for writing.");
      // A cancelled fit shows the same counts as before the start plus this notice, since a new
      // fit may be started from here.
      if (stage_ == Stage::Cancelled) {
        lines_.push_back("");
        lines_.push_back("The fit was cancelled: the schedule keeps the weights it had.");
      }
      break;
    case Stage::Fitting:
      lines_.push_back(CountLine("Reading (symbol to answer)", read));
      lines_.push_back(CountLine("Writing (answer to symbol)", write));
      lines_.push_back("");
      lines_.push_back("Fitting... the game goes on meanwhile.");
      break;
    case Stage::Done:
      lines_.push_back(ScoreLine("Reading", read_));
      lines_.push_back(ScoreLine("Writing", write_));
      lines_.push_back("(Lower is better: how far the predicted recall is from yours.)");
      lines_.push_back("");
      if (advice_.found)
        lines_.push_back("Recommended retention: " + Fixed(100 * advice_.retention, 0) +
                         " %: the fewest reviews per remembered card that keep recall at 85 % or more (now " +
                         Fixed(100 * request_.retention, 0) + " %).");
      else
        lines_.push_back("No retention keeps your recall at 85 % in a simulated year: the retention stays.");
      break;
  }
  if (Window() != plat::kNoWindow) {
    plat::InvalidateRect(Window(), nullptr, true);
    plat::UpdateWindow(Window());
  }
}

// One direction with enough reviews is sufficient to allow a fit, and one fitted direction is
// sufficient to allow keeping.
void FitWindow::ShowButtons() {
  const bool enough = CountedReviews(request_.readCards) >= kMinimumReviewsToFit ||
                      CountedReviews(request_.writeCards) >= kMinimumReviewsToFit;
  const bool fitted = stage_ == Stage::Done &&
                      (read_.outcome == FitOutcome::Fitted || write_.outcome == FitOutcome::Fitted);
  plat::EnableWindow(fit_, stage_ != Stage::Fitting && enough);
  plat::EnableWindow(cancel_, stage_ == Stage::Fitting);
  plat::EnableWindow(keep_, fitted);
  // Fitted weights that were not kept yet also enable this button, so the player can answer a
  // finished fit with the defaults.
  plat::EnableWindow(defaults_, stage_ != Stage::Fitting && (request_.readFitted || request_.writeFitted || fitted));
  plat::EnableWindow(retention_, stage_ == Stage::Done && advice_.found);
}

// The state of the Fit button serves as the check for enough reviews, so direct callers are held
// to the same rule as a click.
void FitWindow::StartFit() {
  if (stage_ == Stage::Fitting || !plat::IsWindowEnabled(fit_)) return;
  // Assigning to a std::thread that is still joinable ends the program, so an earlier thread has
  // to be joined first.
  if (thread_.joinable()) thread_.join();
  // A fresh block for each fit starts with cancel and done cleared and no results from an earlier
  // run.
  work_ = std::make_shared<Work>();
  stage_ = Stage::Fitting;
  progress_ = 0;
  std::shared_ptr<Work> work = work_;
  FitOptions options = request_.options;
  // The thread works on copies, because the window goes on using and changing request_ while the
  // fit runs.
  const std::vector<FitCard> read = request_.readCards, write = request_.writeCards;
  // The simulation gets the larger of the two card counts, and at least 1: 300 read and 120 write
  // cards give 300.
  const int32_t cards = static_cast<int32_t>(std::max<size_t>(1, std::max(read.size(), write.size())));
  const int32_t newPerDay = request_.newPerDay;
  thread_ = std::thread([work, options, read, write, cards, newPerDay]() mutable {
    options.cancel = &work->cancel;
    // Three parts of the bar: the read fit, the write fit, the retention's simulation.
    auto part = [&](int index) {
      // Maps a fit's own steps onto its third of the bar: part 1 at 30 of 120 steps gives 1000 +
      // 250 = 1250 of 3000. A total of zero counts as a finished part. The result turns false once
      // cancel is set.
      return [&work, index](int64_t done, int64_t total) {
        const int64_t scale = 1000;
        work->stepsTotal = 3 * scale;
        work->stepsDone = index * scale + (total > 0 ? done * scale / total : scale);
        return !work->cancel.load();
      };
    };
    options.progress = part(0);
    FitResult r = FitWeights(read, options);
    FitResult w;
    if (!work->cancel) {
      options.progress = part(1);
      w = FitWeights(write, options);
    }
    RetentionAdvice advice;
    if (!work->cancel) {
      // One set of weights serves the simulation: the read fit's if it succeeded, else the write
      // fit's, else the defaults.
      const FsrsWeights& weights = r.outcome == FitOutcome::Fitted   ? r.weights
                                   : w.outcome == FitOutcome::Fitted ? w.weights
                                                                     : Fsrs::DefaultWeights();
      // The simulation is given no progress callback, so the bar rests at two thirds until it
      // returns.
      work->stepsDone = 2000;
      advice = RecommendRetention(weights, cards, newPerDay, 1, &work->cancel);
      work->stepsDone = 3000;
    }
    {
      std::lock_guard<std::mutex> lock(work->mutex);
      work->read = r;
      work->write = w;
      work->advice = advice;
    }
    // Set last, after the results are stored, so that whoever sees done finds them complete and
    // the join has next to nothing to wait for.
    work->done = true;
  });
  plat::SetWindowTimer(Window(), kPollTimer, kPollMs);
  Describe();
  ShowButtons();
  plat::SetFocus(cancel_);
}

// Only raises the flag. The stage remains Fitting until the thread has ended and Poll reaches
// Finish.
void FitWindow::CancelFit() {
  if (stage_ != Stage::Fitting || !work_) return;
  work_->cancel = true;
}

// Calls Poll itself instead of relying on the timer, so the stage moves on even though no messages
// are handled during the wait. On a time-out the fit simply continues and only the bar is brought
// up to date.
bool FitWindow::WaitForFit(uint32_t ms) {
  if (stage_ != Stage::Fitting) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!work_->done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  Poll();
  return stage_ != Stage::Fitting;
}

void FitWindow::Poll() {
  if (stage_ != Stage::Fitting || !work_) return;
  // The two counters are read separately and the total is 1 until the first report, so the
  // quotient can pass 1 and is clamped.
  const int64_t total = std::max<int64_t>(1, work_->stepsTotal.load());
  progress_ = std::clamp(static_cast<double>(work_->stepsDone.load()) / total, 0.0, 1.0);
  plat::InvalidateRect(Window(), &bar_, false);
  if (work_->done) Finish();
}

void FitWindow::Finish() {
  plat::KillWindowTimer(Window(), kPollTimer);
  if (thread_.joinable()) thread_.join();
  const bool cancelled = work_->cancel.load();
  {
    std::lock_guard<std::mutex> lock(work_->mutex);
    read_ = work_->read;
    write_ = work_->write;
    advice_ = work_->advice;
  }
  // A cancel raised after the results were ready still counts. Everything is reset then, so that
  // no half-finished fit can be kept.
  if (cancelled || read_.outcome == FitOutcome::Cancelled || write_.outcome == FitOutcome::Cancelled) {
    stage_ = Stage::Cancelled;
    read_ = write_ = FitResult();
    advice_ = RetentionAdvice();
  } else {
    stage_ = Stage::Done;
    progress_ = 1;
  }
  Describe();
  ShowButtons();
  plat::SetFocus(plat::IsWindowEnabled(keep_) ? keep_ : close_);
}

// The close message is posted, not handled on the spot, so the click or key handler that led here
// returns before the window goes.
void FitWindow::Close() {
  CancelFit();
  EnableOwner();
  plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
}

void FitWindow::Paint(plat::DrawContext* dc) {
  const plat::Rect client = plat::GetClientRect(Window());
  dc->FillRect(client, plat::LightGrayBrush());
  dc->SetBackgroundOpaque(false);
  dc->SetTextColor(plat::Rgb(0, 0, 0));
  int32_t y = text_.top;
  // Each line is measured with the flags it is drawn with, then moves y by its wrapped height but
  // by no less than 18 pixels; an empty line thus leaves a gap.
  for (const std::string& line : lines_) {
    plat::Rect r{text_.left, y, text_.right, text_.bottom};
    plat::Rect measure = r;
    dc->DrawText(line.c_str(), -1, &measure, plat::kTextWordBreak | plat::kTextNoPrefix | plat::kTextCalcRect);
    dc->DrawText(line.c_str(), -1, &r, plat::kTextWordBreak | plat::kTextNoPrefix);
    y += std::max(kLineHeight, measure.Height());
  }
  // The bar: its frame, then the part done.
  dc->FillRect(bar_, plat::Brush{plat::Rgb(128, 128, 128)});
  const plat::Rect inside{bar_.left + 1, bar_.top + 1, bar_.right - 1, bar_.bottom - 1};
  dc->FillRect(inside, plat::WhiteBrush());
  // The inside is 494 pixels wide, so a progress of 0.5 fills 247.
  const int32_t filled = static_cast<int32_t>(inside.Width() * progress_);
  if (filled > 0)
    dc->FillRect(plat::Rect{inside.left, inside.top, inside.left + filled, inside.bottom},
                 plat::Brush{plat::Rgb(40, 110, 200)});
}

plat::Result FitWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                      plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint: {
      plat::Rect area;
      std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(hwnd, &area);
      if (dc && Window() != plat::kNoWindow) Paint(dc.get());
      return 0;
    }
    case plat::kMsgTimer:
      if (wParam == kPollTimer) Poll();
      return 0;
    case plat::kMsgCommand: {
      // The low 16 bits carry the button's id, the high 16 bits the notification; anything but a
      // click is ignored.
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (static_cast<int>((wParam >> 16) & 0xFFFF) != plat::kButtonClicked) return 0;
      switch (id) {
        case kFitButton:
          StartFit();
          break;
        case kCancelButton:
          CancelFit();
          break;
        case kKeepButton:
          if (request_.onWeights) {
            if (read_.outcome == FitOutcome::Fitted) request_.onWeights(Direction::Read, &read_.weights);
            if (write_.outcome == FitOutcome::Fitted) request_.onWeights(Direction::Write, &write_.weights);
          }
          // A direction that this fit did not cover keeps its earlier state, hence the "or" with
          // the old flag.
          request_.readFitted = request_.readFitted || read_.outcome == FitOutcome::Fitted;
          request_.writeFitted = request_.writeFitted || write_.outcome == FitOutcome::Fitted;
          lines_.push_back("");
          lines_.push_back("Kept: every schedule from now on uses the fitted weights.");
          plat::InvalidateRect(Window(), &text_, true);
          plat::EnableWindow(keep_, false);
          plat::EnableWindow(defaults_, true);
          break;
        case kDefaultsButton:
          if (request_.onWeights) {
            request_.onWeights(Direction::Read, nullptr);
            request_.onWeights(Direction::Write, nullptr);
          }
          request_.readFitted = request_.writeFitted = false;
          lines_.push_back("");
          lines_.push_back("Back to the default weights.");
          plat::InvalidateRect(Window(), &text_, true);
          plat::EnableWindow(defaults_, false);
          // The results of the last fit are still held, so they can be kept after all.
          plat::EnableWindow(keep_, stage_ == Stage::Done && (read_.outcome == FitOutcome::Fitted ||
                                                              write_.outcome == FitOutcome::Fitted));
          break;
        case kRetentionButton:
          if (advice_.found && request_.onRetention) request_.onRetention(advice_.retention);
          request_.retention = advice_.found ? advice_.retention : request_.retention;
          lines_.push_back("");
          lines_.push_back("The retention is now " + Fixed(100 * request_.retention, 0) + " %.");
          plat::InvalidateRect(Window(), &text_, true);
          plat::EnableWindow(retention_, false);
          break;
        case kCloseButton:
          Close();
          break;
        default:
          break;
      }
      return 0;
    }
    case plat::kMsgKeyDown:
      // Escape acts like the Close button and so cancels a running fit too.
      if (wParam == 0x1B) {
        Close();
        return 0;
      }
      return 0;
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}
