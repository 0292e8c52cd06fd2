#pragma once

// Shared by the board and game tests: faces of a known size, a board window that routes its
// messages to a Screen or a Game, a controllable tick counter and a record of the sounds played.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "game/Game.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "base/Utilities.h"

namespace boardtest {

// A face that reports a fixed size, draws its label in black and is alike other faces of its style.
class SizedFace : public TileTopper {
 public:
  SizedFace(int32_t width, int32_t height, int style = 0, std::string label = "X")
      : width_(width), height_(height), style_(style), label_(std::move(label)) {}

  int Measure(plat::DrawContext*, int32_t* height, int32_t* width, int32_t* height2,
              int32_t* width2) override {
    if (measureStatus != 0) return measureStatus;
    *height = *height2 = height_;
    *width = *width2 = width_;
    return 0;
  }
  int Draw(plat::DrawContext* dc, const plat::Rect& rect) override {
    ++draws;
    plat::Rect area = rect;
    dc->SetTextColor(0);
    dc->SetBackgroundOpaque(false);
    dc->DrawText(label_.c_str(), -1, &area, plat::kTextSingleLine | plat::kTextCenter | plat::kTextVCenter);
    return 0;
  }
  int DrawAnimated(plat::DrawContext* dc, const plat::Rect& rect) override {
    ++animatedDraws;
    return Draw(dc, rect);
  }
  int Alike(const TileTopper* other) const override {
    auto* sized = dynamic_cast<const SizedFace*>(other);
    return sized != nullptr && sized->style_ == style_ ? 1 : 0;
  }

  int measureStatus = 0;
  int draws = 0;
  int animatedDraws = 0;

 private:
  int32_t width_;
  int32_t height_;
  int style_;
  std::string label_;
};

// Makes a and b partners of each other.
inline void Pair(TileTopper* a, TileTopper* b) {
  a->AddPartner(b);
  b->AddPartner(a);
}

inline Tile* NewTile(TileTopper* face) {
  Tile* tile = new Tile();
  tile->SetFace(face);
  return tile;
}

inline plat::Rect Cell(int32_t column, int32_t row, int32_t w, int32_t h) {
  return plat::Rect{column * w, row * h, (column + 1) * w, (row + 1) * h};
}

// A top-level board window with the given client size. Its messages go to the Game when one is set,
// else to the Screen, as the main window passes them on.
class BoardWindow {
 public:
  BoardWindow(int32_t width, int32_t height);
  ~BoardWindow();
  plat::WindowId id() const { return id_; }
  void Route(Game* game) { target_.game = game; }
  void Route(Screen* screen) { target_.screen = screen; }

  void ClickAt(const Tile* tile) const;
  void RightClickAt(const Tile* tile) const;
  void DoubleClickAt(const Tile* tile) const;
  plat::Color Pixel(int32_t x, int32_t y) const { return plat::test::SurfacePixel(id_, x, y); }

  struct Target {
    Game* game = nullptr;
    Screen* screen = nullptr;
  };

 private:
  plat::WindowId id_ = plat::kNoWindow;
  Target target_;
};

// A tick counter that a test moves by hand. Waits (Delay) do not spin: each one is recorded and moves
// the counter by its length at once, after the probe (if any) has looked at the board as the wait
// begins.
class FakeTicks {
 public:
  explicit FakeTicks(uint32_t start = 1000);
  ~FakeTicks();
  void Advance(uint32_t ms) { now_ += ms; }
  uint32_t Now() const { return now_; }
  std::function<void(uint32_t ms)> probe;
  std::vector<uint32_t> waits;

 private:
  static void OnDelay(uint32_t ms);
  static FakeTicks*& Active() {
    static FakeTicks* active = nullptr;
    return active;
  }
  uint32_t now_;
  FakeTicks* previous_;
};

// Records every sound requested while it exists.
class SoundLog {
 public:
  SoundLog();
  ~SoundLog();
  std::vector<std::string> names;
};

namespace detail {

constexpr const char* kClassName = "TessoraTestBoard";

inline plat::Result BoardProc(plat::WindowId window, uint32_t message, plat::WParam wParam,
                              plat::LParam lParam) {
  auto* target = static_cast<BoardWindow::Target*>(plat::GetWindowData(window));
  const int32_t x = static_cast<int16_t>(lParam & 0xFFFF);
  const int32_t y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  if (target != nullptr) {
    switch (message) {
      case plat::kMsgPaint: {
        plat::Rect area;
        std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(window, &area);
        if (target->game != nullptr)
          target->game->Paint(dc.get(), &area);
        else if (target->screen != nullptr)
          target->screen->Paint(dc.get(), &area);
        return 0;
      }
      case plat::kMsgLButtonDown:
        if (target->game != nullptr) return target->game->LeftClick(x, y);
        if (target->screen != nullptr) return target->screen->LeftClick(x, y);
        return 0;
      case plat::kMsgRButtonDown:
        if (target->game != nullptr) return target->game->RightClick(x, y);
        if (target->screen != nullptr) return target->screen->RightClick(x, y);
        return 0;
      case plat::kMsgLButtonDblClk:
        if (target->game != nullptr) return target->game->DoubleClick(x, y);
        if (target->screen != nullptr) return target->screen->DoubleClick(x, y);
        return 0;
      default:
        break;
    }
  }
  return plat::DefaultHandler(window, message, wParam, lParam);
}

inline void RegisterBoardClass() {
  if (plat::IsClassRegistered(kClassName)) return;
  plat::WindowClass windowClass;
  windowClass.name = kClassName;
  windowClass.style = plat::kClassDoubleClicks;
  windowClass.proc = &BoardProc;
  windowClass.background = plat::Rgb(0, 128, 0);
  plat::RegisterWindowClass(windowClass);
}

inline plat::Point Centre(const Tile* tile) {
  plat::Rect r = tile->GetRect();
  return plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace detail

inline BoardWindow::BoardWindow(int32_t width, int32_t height) {
  detail::RegisterBoardClass();
  id_ = plat::CreateWindow(0, detail::kClassName, "board", plat::kStylePopup | plat::kStyleVisible, 0, 0,
                           width, height, plat::kNoWindow, 0, nullptr);
  EXPECT_NE(id_, plat::kNoWindow);
  plat::SetWindowData(id_, &target_);
  plat::Rect client = plat::GetClientRect(id_);
  EXPECT_EQ(client.Width(), width);
  EXPECT_EQ(client.Height(), height);
  plat::ProcessPendingMessages();
}

inline BoardWindow::~BoardWindow() {
  plat::SetWindowData(id_, nullptr);
  plat::DestroyWindow(id_);
}

inline void BoardWindow::ClickAt(const Tile* tile) const {
  plat::Point p = detail::Centre(tile);
  plat::test::Click(id_, p.x, p.y);
  plat::ProcessPendingMessages();
}

inline void BoardWindow::RightClickAt(const Tile* tile) const {
  plat::Point p = detail::Centre(tile);
  plat::test::RightClick(id_, p.x, p.y);
  plat::ProcessPendingMessages();
}

inline void BoardWindow::DoubleClickAt(const Tile* tile) const {
  plat::Point p = detail::Centre(tile);
  plat::test::DoubleClick(id_, p.x, p.y);
  plat::ProcessPendingMessages();
}

inline FakeTicks::FakeTicks(uint32_t start) : now_(start), previous_(Active()) {
  Active() = this;
  plat::SetTickSource([this]() { return now_; });
  SetDelayHook(&FakeTicks::OnDelay);
}

inline FakeTicks::~FakeTicks() {
  Active() = previous_;
  if (previous_ != nullptr) {
    FakeTicks* outer = previous_;
    plat::SetTickSource([outer]() { return outer->now_; });
  } else {
    plat::SetTickSource(nullptr);
    SetDelayHook(nullptr);
  }
}

inline void FakeTicks::OnDelay(uint32_t ms) {
  FakeTicks* ticks = Active();
  if (ticks == nullptr) return;
  ticks->waits.push_back(ms);
  if (ticks->probe) ticks->probe(ms);
  ticks->now_ += ms;
}

inline SoundLog::SoundLog() {
  plat::SetSoundObserver([this](const std::string& name, const std::string&) { names.push_back(name); });
}

inline SoundLog::~SoundLog() { plat::SetSoundObserver(nullptr); }

}  // namespace boardtest
