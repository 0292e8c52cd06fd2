#include <cstdio>

#include "game/Game.h"
#include "platform/System.h"
#include "base/Utilities.h"

namespace {
constexpr uint32_t kClockPeriodMs = 1000;
constexpr size_t kTimeTextSize = 70;
constexpr plat::Color kTimeText = plat::Rgb(255, 255, 255);
// The main window's own green, so the time sits on the board's background.
constexpr plat::Color kTimeBackground = plat::Rgb(0, 128, 0);

void TimerThunk(uint32_t timerIdentifier, uint32_t tick) {
  GameTimerProc(plat::kNoWindow, plat::kMsgTimer, timerIdentifier, tick);
}
}  // namespace

int Game::StartClock() {
  if (timerId != 0) return kClockAlreadySet;
  timerId = plat::SetThreadTimer(kClockPeriodMs, &TimerThunk);
  startTick = plat::TickCount();
  if (timerId == 0) return kClockNoTimer;
  timerRunning_ = true;
  return 0;
}

int Game::StopClock() {
  if (timerId == 0) return kClockAlreadySet;
  // The identifier stays set, so the clock never starts again; a second stop kills nothing.
  if (!timerRunning_) return kClockKillFailed;
  timerRunning_ = false;
  return plat::KillThreadTimer(timerId) ? 0 : kClockKillFailed;
}

int Game::BeginPause() {
  // Pauses nest: only the outermost one moves the start.
  if (pauseDepth_++ == 0) pauseTick = plat::TickCount();
  return 0;
}

int Game::EndPause() {
  if (pauseDepth_ == 0 || --pauseDepth_ > 0) return 0;
  startTick += TickDifference(plat::TickCount(), pauseTick);
  return 0;
}

int Game::ShowTime(uint32_t now, const char* prefix) {
  seconds = (now - startTick) / 1000u;
  char text[kTimeTextSize];
  std::snprintf(text, sizeof text, "%s%lu seconds", prefix != nullptr ? prefix : "",
                static_cast<unsigned long>(seconds));
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
  if (!dc) return 0;
  dc->SetTextColor(kTimeText);
  dc->SetBackgroundOpaque(true);
  dc->SetBackgroundColor(kTimeBackground);
  plat::Rect client = plat::GetClientRect(window);
  dc->DrawText(text, -1, &client, plat::kTextSingleLine | plat::kTextBottom | plat::kTextRight);
  return 0;
}

int Game::OnTimer(plat::WindowId /*window*/, uint32_t /*message*/, uint32_t /*timerIdentifier*/,
                  uint32_t tick) {
  // A tick during a pause shows the time as the pause found it.
  ShowTime(pauseDepth_ > 0 ? pauseTick : tick, nullptr);
  return 0;
}

void GameTimerProc(plat::WindowId window, uint32_t message, uint32_t timerIdentifier, uint32_t tick) {
  for (int32_t i = liveGames.Count() - 1; i >= 0; --i) {
    Game* game = liveGames.At(i);
    if (game != nullptr && game->timerId == timerIdentifier) {
      game->OnTimer(window, message, timerIdentifier, tick);
      return;
    }
  }
}
