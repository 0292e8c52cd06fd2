/*
 * Runs a pop-up list of a player's weak cards, with tile faces, recall figures and the pair mixed
 * up most. The setters must come first, because Build merges the write cards, fixes the time,
 * measures tiles and texts, and places buttons, list and scroll bar from those sizes. After that
 * rows_ and directions_ stay fixed, index for index, and scrolling changes topRow_, from which
 * painting works out the rows in view. Buttons arrive as command messages that re-enable the
 * owner, queue the close and may hand pairs to a handler.
 */
#include "progress/WeakSymbolsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/LearnerDay.h"
#include "base/TilNames.h"
#include "base/Utilities.h"
#include "board/Tile.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "record/Fsrs.h"
#include "record/RecordClock.h"
#include "record/ReviewRules.h"
#include "record/WeakPairs.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
constexpr int32_t kMaxWidth = 640;
constexpr int32_t kMaxHeight = 480;
constexpr int32_t kMargin = 6;
constexpr int32_t kRowGap = 6;
constexpr int32_t kScrollWidth = 16;
constexpr int32_t kButtonHeight = 22;
constexpr int32_t kOkWidth = 80;
constexpr int32_t kPractiseWidth = 120;
constexpr int32_t kWriteWidth = 110;
constexpr int32_t kTypeWidth = 110;
constexpr int32_t kButtonGap = 12;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;
const char kConfusedText[] = "most often confused with";
constexpr plat::WParam kKeyReturn = 0x0D;
constexpr plat::WParam kKeyEscape = 0x1B;
constexpr int kWheelNotch = 120;
// MeasureHeader and PaintContent must use the same flags, or the heading would break differently
// when drawn than when its height was measured.
constexpr uint32_t kHeaderFormat = plat::kTextWordBreak | plat::kTextNoPrefix;

// When a pair is due, from `now`: "due now", "due tomorrow", "due in 5 days" (the learner's days: a
// pair due later today is due now).
std::string DueText(int64_t due, int64_t now, int32_t dayStartsAtHour) {
  if (due <= now) return "due now";
  const int64_t days = LearnerDaysBetween(now, due, dayStartsAtHour);
  if (days <= 0) return "due now";
  if (days == 1) return "due tomorrow";
  return "due in " + std::to_string(days) + " days";
}
}  // namespace

WeakSymbolsWindow::WeakSymbolsWindow(plat::WindowId owner, const TileSet* tileSet,
                                     std::vector<PairCounts> rows, PractiseHandler onPractise)
    : owner_(owner), tileSet_(tileSet), rows_(std::move(rows)), onPractise_(std::move(onPractise)) {}

// Covers the ways of closing that do not pass through a button, so that the owner is not left
// disabled.
WeakSymbolsWindow::~WeakSymbolsWindow() { EnableOwner(); }

uint32_t WeakSymbolsWindow::WindowStyle() const {
  return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption;
}

uint32_t WeakSymbolsWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

// Gives null for a missing TileSet, a group past the end or an empty group. MeasureCells skips a
// null face, while DrawPair still draws a tile of full cell size for it, so the columns stay
// aligned.
TileTopper* WeakSymbolsWindow::FaceOf(const PairKey& pair, int32_t side) const {
  if (tileSet_ == nullptr || pair.group >= tileSet_->GroupCount()) return nullptr;
  const MatchGroup* group = tileSet_->GroupAt(pair.group);
  return group != nullptr ? group->FaceOfRow(pair.row, side) : nullptr;
}

void WeakSymbolsWindow::MeasureCells() {
  // Every tile of the window takes the largest cell any of its faces needs, as on a board.
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window());
  if (!dc) return;
  // The first face measured replaces the default cell of 40 by 40, so cells can end up smaller
  // than that; later faces can but widen or heighten it. Faces of 30 by 50 and 60 by 20 give a
  // cell of 60 by 50. With nothing measured the default stays.
  bool measured = false;
  auto measure = [&](const PairKey& pair) {
    for (int32_t side = 0; side < 2; ++side) {
      Tile tile;
      tile.SetFace(FaceOf(pair, side));
      int32_t width = 0, height = 0;
      if (tile.Face() == nullptr || tile.MeasureFace(dc.get(), &width, &height) != 0) continue;
      cellWidth_ = measured ? std::max(cellWidth_, width) : width;
      cellHeight_ = measured ? std::max(cellHeight_, height) : height;
      measured = true;
    }
  };
  for (const PairCounts& counts : rows_) {
    measure(counts.pair);
    Confusion confusion;
    // The confused pair is drawn in the same cells, so its faces count towards the size too.
    if (counts.MostConfused(&confusion)) measure(confusion.pair);
  }
}

int32_t WeakSymbolsWindow::MeasureHeader(int32_t width, int32_t most) const {
  // The heading breaks between words where a long player or TileSet name needs it, and takes at most
  // `most` pixels from the list.
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window());
  // Without a drawing context the heading gets its full allowance, which costs list space but does
  // not cut the text shorter than need be.
  if (!dc) return most;
  plat::Rect area{0, 0, width, 0};
  dc->DrawText(header_.c_str(), -1, &area, kHeaderFormat | plat::kTextCalcRect);
  return std::clamp(area.Height(), 0, most);
}

// An empty player name and "Kana.til" give: Weak Symbols for you, then on a second line: of
// TileSet "Kana", lowest recall first.
std::string WeakSymbolsHeading(const std::string& playerName, const std::string& tileSetFileName) {
  const std::string who = playerName.empty() ? "you" : "player \"" + playerName + "\"";
  return "Weak Symbols for " + who + "\r\nof TileSet \"" + CutTilEnding(tileSetFileName) + "\", lowest recall first:";
}

int32_t WeakSymbolsWindow::MeasureTextWidth() const {
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window());
  if (!dc) return 0;
  int32_t widest = 0;
  // The loop must hand RowText the elements of rows_ themselves, not copies, since RowText finds
  // the "read: " or "write: " mark by address. For the same reason it has to run after Build has
  // merged the write cards.
  for (const PairCounts& counts : rows_) {
    const std::string text = RowText(counts);
    plat::Rect area{0, 0, 0, 0};
    dc->DrawText(text.c_str(), -1, &area, plat::kTextCalcRect);
    widest = std::max(widest, area.Width());
  }
  return widest;
}

int32_t WeakSymbolsWindow::ClientWidthNeeded(int32_t textWidth) const {
  // A row: its pair, the text, and the pair it is confused with, beside a scroll bar.
  bool confused = false;
  for (const PairCounts& counts : rows_) {
    Confusion confusion;
    confused = confused || counts.MostConfused(&confusion);
  }
  // Room for a confused pair is kept as soon as one row has one. With cells 40 wide, a text of 150
  // and a confusion, the row takes 80 + 12 + 150 + 6 + 80 = 328, and 356 with margins and scroll
  // bar. All four buttons need 456 + 12 = 468, so here the buttons decide the width.
  const int32_t row = 2 * cellWidth_ + 2 * kMargin + textWidth + (confused ? kMargin + 2 * cellWidth_ : 0);
  const int32_t buttons = (onWrite_ ? kWriteWidth + kButtonGap : 0) + (onType_ ? kTypeWidth + kButtonGap : 0) +
                          kPractiseWidth + kButtonGap + kOkWidth;
  return std::max(kMargin + row + kMargin + kScrollWidth, buttons + 2 * kMargin);
}

bool WeakSymbolsWindow::Build(const std::string& playerName, const std::string& tileSetName) {
  const plat::Size full = plat::FullScreenClientSize();
  const plat::Rect rect{0, 0, std::min(full.width, kMaxWidth), std::min(full.height, kMaxHeight)};
  if (Create(owner_, rect) != 0 || !plat::IsWindow(Window())) return false;
  const plat::WindowId window = Window();
  plat::SetWindowText(window, "Your Weak Symbols");
  // Zero stands for "not set". The time is read once and kept, so that sorting, row texts and
  // later repaints agree with one another.
  if (now_ == 0) now_ = ReadClock(RecordClock());
  // Without write cards the rows keep the order they were passed in and directions_ stays empty,
  // which makes RowText leave out the mark and RowDirection answer Read.
  if (!writeRows_.empty()) {
    // One list of both directions: those missed today first, then lowest recall first; of equal ones
    // the read card first, each direction in its own order.
    struct Row {
      PairCounts counts;
      Direction direction;
    };
    std::vector<Row> rows;
    // The entries are moved out, so rows_ must not be read again until it is refilled from the
    // sorted list below.
    for (PairCounts& counts : rows_) rows.push_back(Row{std::move(counts), Direction::Read});
    for (PairCounts& counts : writeRows_) rows.push_back(Row{std::move(counts), Direction::Write});
    writeRows_.clear();
    const Fsrs fsrs;
    auto key = [&](const Row& row) {
      const bool missed = MissedToday(row.counts.schedule, now_, policy_);
      // Cards missed today share the key (0, 0.0) and so come first as equals; the others get 1
      // and their recall. A read card at 0.80, another at 0.60, a write card at 0.60 and a missed
      // write card sort as: missed write, read 0.60, write 0.60, read 0.80.
      return std::make_pair(missed ? 0 : 1, missed ? 0.0 : fsrs.Retrievability(row.counts.schedule, now_));
    };
    // The sort has to be stable: read cards were put in first, and that is what places them ahead
    // of write cards with an equal key.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
    rows_.clear();
    directions_.clear();
    for (Row& row : rows) {
      rows_.push_back(std::move(row.counts));
      directions_.push_back(row.direction);
    }
  }

  header_ = WeakSymbolsHeading(playerName, tileSetName);

  // The window is as wide as its widest row needs (long keywords make wide tiles), within the screen.
  MeasureCells();
  plat::Rect outer;
  if (plat::GetWindowRect(window, &outer)) {
    const int32_t frame = outer.Width() - plat::GetClientRect(window).Width();
    // The need is a client width, so the frame is added before comparing with the outer width. The
    // window can grow up to the screen but does not shrink: with a frame of 6, a need of 700 gives
    // 706, while a need of 500 leaves a window of 640 alone.
    const int32_t width = std::clamp(ClientWidthNeeded(MeasureTextWidth()) + frame, outer.Width(), full.width);
    if (width != outer.Width()) plat::MoveWindow(window, outer.left, outer.top, width, outer.Height(), true);
  }
  plat::CentreOnOwner(window);

  // Read after the resize, since the buttons, the heading and the list are all placed from this
  // rectangle.
  const plat::Rect client = plat::GetClientRect(window);
  const int32_t writeWidth = onWrite_ ? kWriteWidth + kButtonGap : 0;
  const int32_t typeWidth = onType_ ? kTypeWidth + kButtonGap : 0;
  // This is the left edge of "&Practise These"; the optional buttons stand to its left and the
  // whole group is centred. In a client 640 wide with both handlers set, the group takes 456 and
  // starts at 92, so Write is at 92, Type at 214, Practise at 336 and OK at 468.
  const int32_t buttonsLeft =
      (client.Width() - writeWidth - typeWidth - kPractiseWidth - kButtonGap - kOkWidth) / 2 + writeWidth + typeWidth;
  const int32_t buttonTop = client.bottom - 28;
  // A button for the pairs of one direction, greyed when the window has none of it.
  auto directionButton = [&](const char* text, int32_t left, int32_t width, int id, Direction direction) {
    const plat::WindowId button = plat::CreateWindow(0, plat::kButtonClass, text, kVisibleChild | plat::kButtonPush,
                                                     left, buttonTop, width, kButtonHeight, window, id, nullptr);
    // The window exists by now, so a button that cannot be made closes it through a queued message
    // instead of making Build return false.
    if (button == plat::kNoWindow) plat::PostMessage(window, plat::kMsgClose, 0, 0);
    else if (PairsOf(direction).empty()) plat::EnableWindow(button, false);
  };
  if (onWrite_)
    directionButton("W&rite These", buttonsLeft - writeWidth - typeWidth, kWriteWidth, kWeakWriteButton,
                    Direction::Write);
  if (onType_) directionButton("T&ype These", buttonsLeft - typeWidth, kTypeWidth, kWeakTypeButton, Direction::Read);
  practiseButton_ = plat::CreateWindow(0, plat::kButtonClass, "&Practise These",
                                       kVisibleChild | plat::kButtonPush, buttonsLeft, buttonTop,
                                       kPractiseWidth, kButtonHeight, window, kWeakPractiseButton, nullptr);
  okButton_ = plat::CreateWindow(0, plat::kButtonClass, "OK", kVisibleChild | plat::kButtonPush,
                                 buttonsLeft + kPractiseWidth + kButtonGap, buttonTop, kOkWidth,
                                 kButtonHeight, window, kWeakOkButton, nullptr);
  if (okButton_ == plat::kNoWindow || practiseButton_ == plat::kNoWindow)
    plat::PostMessage(window, plat::kMsgClose, 0, 0);
  if (PracticePairs(RowsOf(Direction::Read)).size() < kMinPracticePairs) plat::EnableWindow(practiseButton_, false);
  plat::SetFocus(okButton_);

  // The heading may take at most a third of the height above the buttons, so that long names
  // cannot push out the list.
  listTop_ = client.top + kMargin +
             MeasureHeader(client.Width() - 2 * kMargin, (buttonTop - client.top) / 3) + kMargin;
  listBottom_ = buttonTop - kMargin;
  // At least one row counts as visible, even when a tile is taller than the list. A list 374 high
  // with cells of 40 and gaps of 6 shows 374 / 46 = 8 rows.
  visibleRows_ = std::max<int32_t>(1, (listBottom_ - listTop_) / (cellHeight_ + kRowGap));
  const int32_t hidden = static_cast<int32_t>(rows_.size()) - visibleRows_;
  if (hidden > 0) {
    scrollBar_ = plat::CreateWindow(0, plat::kScrollBarClass, "", kVisibleChild | plat::kScrollVert,
                                    client.right - kScrollWidth, listTop_, kScrollWidth,
                                    listBottom_ - listTop_, window, kWeakScrollBar, nullptr);
    // The range ends at the largest topRow_ that Scroll allows: 12 rows with 8 visible give 0 to
    // 4.
    plat::ScrollBarSetRange(scrollBar_, 0, hidden, true);
  }

  // Done last, so that the early return of false leaves the owner enabled.
  DisableOwner(owner_, window);
  plat::InvalidateRect(window, nullptr, true);
  return true;
}

Direction WeakSymbolsWindow::RowDirection(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < directions_.size() ? directions_[static_cast<size_t>(index)]
                                                                       : Direction::Read;
}

std::vector<PairCounts> WeakSymbolsWindow::RowsOf(Direction direction) const {
  std::vector<PairCounts> rows;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (RowDirection(static_cast<int32_t>(i)) == direction) rows.push_back(rows_[i]);
  return rows;
}

std::vector<PairKey> WeakSymbolsWindow::PairsOf(Direction direction) const {
  std::vector<PairKey> pairs;
  for (const PairCounts& counts : RowsOf(direction)) pairs.push_back(counts.pair);
  return pairs;
}

std::string WeakSymbolsWindow::RowText(const PairCounts& counts) const {
  // A row of this window knows its direction by its place in the list.
  const int32_t index = &counts >= rows_.data() && &counts < rows_.data() + rows_.size()
                            ? static_cast<int32_t>(&counts - rows_.data())
                            : -1;
  const char* mark = directions_.empty() ? "" : RowDirection(index) == Direction::Write ? "write: " : "read: ";
  Confusion confusion;
  const bool confused = counts.MostConfused(&confusion);
  char text[200];
  // Forgotten today, its recall would read 100 %: the schedule counts recall in whole days.
  char recall[32] = "missed today";
  if (!MissedToday(counts.schedule, now_, policy_))
    std::snprintf(recall, sizeof recall, "recall %d%%",
                  static_cast<int>(std::lround(100 * Fsrs().Retrievability(counts.schedule, now_))));
  // A full text reads, for instance, "write: recall 73%, due in 5 days", then "missed 4, hinted
  // 1", then "most often confused with", on three lines; without a confusion the third line is
  // absent. snprintf cuts a text that would overrun the buffer.
  std::snprintf(text, sizeof text, "%s%s, %s\r\nmissed %d, hinted %d%s%s", mark, recall,
                DueText(counts.schedule.due, now_, policy_.dayStartsAtHour).c_str(), counts.missed, counts.hinted, confused ? "\r\n" : "",
                confused ? kConfusedText : "");
  return text;
}

plat::Rect WeakSymbolsWindow::RowRect(int32_t index) const {
  const int32_t shown = index - topRow_;
  // A row out of view gets an empty rectangle, which PaintContent takes as its sign to stop.
  if (shown < 0 || shown >= visibleRows_ || index >= static_cast<int32_t>(rows_.size())) return plat::Rect{};
  const plat::Rect client = plat::GetClientRect(Window());
  const int32_t top = listTop_ + shown * (cellHeight_ + kRowGap);
  // Rows end before the scroll bar when there is one, and use its space when there is none.
  const int32_t right = client.right - (scrollBar_ != plat::kNoWindow ? kScrollWidth : 0) - kMargin;
  return plat::Rect{client.left + kMargin, top, right, top + cellHeight_};
}

int32_t WeakSymbolsWindow::DrawPair(plat::DrawContext* dc, const PairKey& pair, int32_t left, int32_t top) {
  for (int32_t side = 0; side < 2; ++side) {
    Tile tile;
    tile.SetFace(FaceOf(pair, side));
    tile.SetRect(plat::Rect{left, top, left + cellWidth_, top + cellHeight_});
    tile.Draw(dc);
    left += cellWidth_;
  }
  return left;
}

void WeakSymbolsWindow::PaintRow(plat::DrawContext* dc, const PairCounts& counts, const plat::Rect& row) {
  const int32_t textLeft = DrawPair(dc, counts.pair, row.left, row.top) + kMargin * 2;
  // The text takes what the pairs leave of the row; the window was made wide enough for the widest.
  Confusion confusion;
  const bool confused = counts.MostConfused(&confusion);
  int32_t textRight = row.right;
  if (confused) {
    // With the row's right edge at 600 and cells of 40, the text ends at 514 and the confused pair
    // runs from 520 to 600.
    textRight = row.right - 2 * cellWidth_ - kMargin;
    DrawPair(dc, confusion.pair, textRight + kMargin, row.top);
  }
  const std::string text = RowText(counts);
  dc->SetTextColor(plat::Rgb(0, 0, 0));
  dc->SetBackgroundOpaque(false);
  // Right alignment brings "most often confused with" up against the pair it speaks of.
  DrawTextVCentred(dc, text.c_str(), -1, plat::Rect{textLeft, row.top, textRight, row.bottom},
                   confused ? plat::kTextRight : plat::kTextLeft);
}

void WeakSymbolsWindow::PaintContent(plat::DrawContext* dc) {
  const plat::Rect client = plat::GetClientRect(Window());
  dc->SetTextColor(plat::Rgb(0, 0, 0));
  dc->SetBackgroundOpaque(false);
  plat::Rect header{client.left + kMargin, client.top + kMargin, client.right - kMargin, listTop_};
  dc->DrawText(header_.c_str(), -1, &header, kHeaderFormat);
  for (int32_t i = topRow_; i < static_cast<int32_t>(rows_.size()); ++i) {
    const plat::Rect row = RowRect(i);
    // Rows are visited in order from topRow_, so after the first one out of view the rest are out
    // of view too.
    if (row.Width() <= 0) break;
    PaintRow(dc, rows_[static_cast<size_t>(i)], row);
  }
}

void WeakSymbolsWindow::Scroll(uint16_t code, int position) {
  const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(rows_.size()) - visibleRows_);
  // Every code but the end of a scroll carries the place the bar has moved its thumb to already.
  int32_t top = code == plat::kScrollEndScroll ? topRow_ : position;
  // With 12 rows and 8 visible, a position of 9 becomes 4 and one of -1 becomes 0, so callers need
  // not check the ends.
  top = std::clamp<int32_t>(top, 0, last);
  if (top == topRow_) return;
  topRow_ = top;
  plat::InvalidateRect(Window(), nullptr, true);
}

plat::Result WeakSymbolsWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                              plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
    case plat::kMsgVScroll:
      Scroll(static_cast<uint16_t>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
      return 0;
    case plat::kMsgMouseWheel: {
      // A row a notch, as the bar's arrows move it; a turn up shows earlier rows.
      const auto turn = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
      // A turn of 240 moves two rows. One smaller than a notch, such as 30, would divide to 0, so
      // it is made to move one row.
      const int32_t rows = turn / kWheelNotch != 0 ? turn / kWheelNotch : (turn > 0 ? 1 : -1);
      // The code passed here just has to differ from the end of a scroll, so that Scroll takes the
      // position given.
      Scroll(plat::kScrollThumbPosition, topRow_ - rows);
      // The wheel does not go through the bar, so its thumb is set here, from topRow_ after
      // clamping.
      if (scrollBar_ != plat::kNoWindow) plat::ScrollBarSetPos(scrollBar_, topRow_, true);
      return 0;
    }
    case plat::kMsgKeyDown:
      // Escape and Return close the window as OK does, wherever the keyboard is in it.
      if (wParam == kKeyEscape || wParam == kKeyReturn) {
        plat::SendMessage(hwnd, plat::kMsgCommand, kWeakOkButton, 0);
        return 0;
      }
      break;
    case plat::kMsgCommand: {
      if (Window() == plat::kNoWindow) return 0;
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == kWeakOkButton || id == kWeakPractiseButton) {
        const std::vector<PairKey> pairs = PracticePairs(RowsOf(Direction::Read));
        EnableOwner();
        // The close is posted, not sent, because a sent one would be handled before onPractise_ is
        // called below.
        plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
        if (id == kWeakPractiseButton && pairs.size() >= kMinPracticePairs && onPractise_) onPractise_(pairs);
        return 0;
      }
      // Without its handler the command falls through to the default handling.
      if ((id == kWeakWriteButton && onWrite_) || (id == kWeakTypeButton && onType_)) {
        const std::vector<PairKey> pairs = PairsOf(id == kWeakWriteButton ? Direction::Write : Direction::Read);
        if (pairs.empty()) return 0;
        // The handler may post what opens next: the window is closing by then.
        const PractiseHandler handler = id == kWeakWriteButton ? onWrite_ : onType_;
        EnableOwner();
        plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
        handler(pairs);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}
