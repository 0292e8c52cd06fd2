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

std::string Game::TimeText(uint32_t elapsed, const char* prefix) const {
  char text[kTimeTextSize];
  const unsigned long secondCount = static_cast<unsigned long>(elapsed);
  if (!showMistakes) {
    std::snprintf(text, sizeof text, "%s%lu seconds", prefix != nullptr ? prefix : "", secondCount);
    return text;
  }
  const long mistakeCount = static_cast<long>(TotalMistakes());
  std::snprintf(text, sizeof text, "%s%lu %s, %ld %s", prefix != nullptr ? prefix : "", secondCount,
                secondCount == 1 ? "second" : "seconds", mistakeCount, mistakeCount == 1 ? "mistake" : "mistakes");
  return text;
}

int Game::ShowTime(uint32_t now, const char* prefix) {
  seconds = (now - startTick) / 1000u;
  const std::string text = TimeText(seconds, prefix);
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
  if (!dc) return 0;
  dc->SetTextColor(kTimeText);
  dc->SetBackgroundOpaque(true);
  dc->SetBackgroundColor(kTimeBackground);
  plat::Rect client = plat::GetClientRect(window);
  constexpr uint32_t kFormat = plat::kTextSingleLine | plat::kTextBottom | plat::kTextRight;
  if (showMistakes) {
    // The count can get shorter (a withdrawn mistake): what the longer text covered goes first.
    plat::Rect area = client;
    dc->DrawText(text.c_str(), -1, &area, kFormat | plat::kTextCalcRect);
    const int32_t width = area.Width();
    if (width < shownTimeWidth_) {
      plat::Brush background;
      background.color = kTimeBackground;
      dc->FillRect({client.right - shownTimeWidth_, client.bottom - area.Height(), client.right - width,
                    client.bottom},
                   background);
    }
    shownTimeWidth_ = width;
  }
  dc->DrawText(text.c_str(), -1, &client, kFormat);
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
