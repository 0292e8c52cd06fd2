#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "record/Card.h"
#include "record/FsrsOptimizer.h"
#include "windows/ChildWin.h"

// What the window fits from, and where its choices go.
struct FitRequest {
  std::string playerName;                 // as shown
  std::vector<FitCard> readCards;         // the player's cards of each direction, their reviews oldest first
  std::vector<FitCard> writeCards;
  bool readFitted = false;                // whether fitted weights are in use now, per direction
  bool writeFitted = false;
  double retention = 0.9;                 // the one in use
  int32_t newPerDay = 10;
  FitOptions options;                     // epochs and the like; progress and cancel are the window's
  // The player kept the fitted weights of a direction, or went back to the defaults (null weights).
  std::function<void(Direction, const FsrsWeights*)> onWeights;
  // The player took the recommended retention.
  std::function<void(double)> onRetention;
};

// "Fit the Schedule to Me": fits the memory model to the player's own reviews, the read cards and the
// write cards apart, on a thread of its own while the window shows its progress and the game goes on;
// then shows how well the default and the fitted weights predict the player's recall, and lets the
// player keep the fitted ones (or go back to the defaults) and take the retention recommended for
// them. A pop-up owned by the main window; closing it cancels a fit in progress.
class FitWindow : public ChildWin {
 public:
  static constexpr int kFitButton = 201;
  static constexpr int kCancelButton = 202;
  static constexpr int kKeepButton = 203;
  static constexpr int kDefaultsButton = 204;
  static constexpr int kRetentionButton = 205;
  static constexpr int kCloseButton = 206;
  static constexpr uint32_t kPollTimer = 1;
  static constexpr uint32_t kPollMs = 50;

  FitWindow(plat::WindowId owner, FitRequest request);
  ~FitWindow() override;

  void SetClosedHandler(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
  bool Build();

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  enum class Stage { Ready, Fitting, Done, Cancelled };
  Stage CurrentStage() const { return stage_; }
  // The window's text, line by line, as painted.
  const std::vector<std::string>& Lines() const { return lines_; }
  double Progress() const { return progress_; }
  const FitResult& ReadResult() const { return read_; }
  const FitResult& WriteResult() const { return write_; }
  const RetentionAdvice& Advice() const { return advice_; }

  void StartFit();
  void CancelFit();
  // Waits for a fit in progress to end (tests); true when it ended.
  bool WaitForFit(uint32_t ms);

 private:
  void Layout();
  void Poll();
  void Finish();
  void Describe();
  void Paint(plat::DrawContext* dc);
  void ShowButtons();
  void Close();

  plat::WindowId owner_;
  FitRequest request_;
  std::function<void()> onClosed_;

  // Shared with the fitting thread.
  struct Work {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<int64_t> stepsDone{0};
    std::atomic<int64_t> stepsTotal{1};
    std::mutex mutex;
    FitResult read, write;
    RetentionAdvice advice;
  };
  std::shared_ptr<Work> work_;
  std::thread thread_;

  Stage stage_ = Stage::Ready;
  double progress_ = 0;
  FitResult read_, write_;
  RetentionAdvice advice_;
  std::vector<std::string> lines_;
  plat::Rect text_, bar_;
  plat::WindowId fit_ = plat::kNoWindow, cancel_ = plat::kNoWindow, keep_ = plat::kNoWindow,
                 defaults_ = plat::kNoWindow, retention_ = plat::kNoWindow, close_ = plat::kNoWindow;
};
