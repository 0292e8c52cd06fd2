/*
 * Runs a round of typed answers in a popup over its disabled owner: each card's symbol is drawn or
 * only heard, CheckAnswer judges the typed text, and the grade goes to the onAnswer_ handler.
 * Build comes first, since it makes the controls and starts the first card. From there Submit
 * moves things on: a taken answer sets waiting_ and a timer leads to Next, while a wrong one sets
 * answered_ and stands until another Submit. Next starts the following card or, after the last,
 * sets allDone_, and then Submit closes the window.
 */
#include "typing/TypingWindow.h"

#include <algorithm>
#include <memory>

#include "base/Utilities.h"
#include "board/Tile.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "writing/StrokeMatch.h"

namespace {
constexpr int32_t kMargin = 10;
constexpr int32_t kLineHeight = 24;
constexpr int32_t kButtonWidth = 90;
constexpr int32_t kButtonHeight = 26;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible | plat::kStyleTabStop;
constexpr uint32_t kConfirmTimer = 1;
const char kTitle[] = "Type the Answers";
constexpr plat::Color kInk = plat::Rgb(0, 0, 0);

const Stroke_TileTopper* StrokeFaceOf(const TileTopper* face) {
  return face != nullptr && face->TypeCode() == kTypeCodeStroke ? static_cast<const Stroke_TileTopper*>(face)
                                                                : nullptr;
}

// A fortieth of the box's width but at least 3: a box 200 wide gives 5, one 100 wide gives 3
// instead of 2.5.
double InkWidth(const plat::Rect& box) { return std::max(3.0, box.Width() / 40.0); }

void DrawPath(plat::DrawContext* dc, const PenPath& path, size_t points, plat::Color color, double width) {
  points = std::min(points, path.size());
  if (points == 0) return;
  std::vector<plat::PointF> line;
  line.reserve(points);
  for (size_t i = 0; i < points; ++i) line.push_back(plat::PointF{path[i].x, path[i].y});
  dc->SmoothPolyline(line.data(), static_cast<int>(line.size()), color, width);
}
}  // namespace

TypingWindow::TypingWindow(plat::WindowId owner, const TileSet* tileSet, std::vector<PairKey> pairs, bool speaks,
                           bool soundOn, TypedAnswerHandler onAnswer)
    : owner_(owner), tileSet_(tileSet), speaks_(speaks), soundOn_(soundOn), onAnswer_(std::move(onAnswer)) {
  // Without a TileSet cards_ stays empty and Build returns false. Pairs that cannot be typed are
  // dropped below, so every card has an answer text. The cards keep raw face pointers, so those
  // faces must outlive the window.
  if (tileSet_ == nullptr) return;
  for (const PairKey& pair : pairs) {
    TypingPair found;
    if (FindTypingPair(*tileSet_, pair, &found)) cards_.push_back(found);
  }
}

TypingWindow::~TypingWindow() {
  EnableOwner();
  if (onClosed_) onClosed_();
}

uint32_t TypingWindow::WindowStyle() const { return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption; }

uint32_t TypingWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

bool TypingWindow::Build() {
  if (cards_.empty()) return false;
  if (!CreateOverOwner(owner_, 360, 480)) return false;
  plat::SetWindowText(Window(), kTitle);
  Layout();
  answerBox_ = plat::CreateWindow(plat::kExStyleClientEdge, plat::kEditClass, "",
                                  kVisibleChild | plat::kStyleBorder | plat::kEditAutoHScroll, answerLine_.left,
                                  answerLine_.top, answerLine_.Width(), answerLine_.Height(), Window(), kAnswerBox,
                                  nullptr);
  const int32_t buttonTop = statusLine_.bottom + kMargin;
  const int32_t right = box_.right;
  if (speaks_)
    listenButton_ = plat::CreateWindow(0, plat::kButtonClass, "&Listen", kVisibleChild | plat::kButtonPush,
                                       box_.left, buttonTop, kButtonWidth, kButtonHeight, Window(), kListenButton,
                                       nullptr);
  closeButton_ = plat::CreateWindow(0, plat::kButtonClass, "Close", kVisibleChild | plat::kButtonPush,
                                    right - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight, Window(),
                                    kCloseButton, nullptr);
  if (answerBox_ == plat::kNoWindow || closeButton_ == plat::kNoWindow) return false;
  plat::FontSpec font;
  font.height = 18;
  plat::SetControlFont(answerBox_, font, false);
  // The client area takes what the layout needs.
  SizeClientAndCentre(plat::Size{box_.right + kMargin, buttonTop + kButtonHeight + kMargin});
  // Comes after the last failure return, so the owner is not disabled here for a window that could
  // not be built. Start follows because it needs answerBox_ and a first card.
  DisableOwner(owner_, Window());
  Start(0);
  return true;
}

void TypingWindow::Layout() {
  // Below the box come a gap of 10, an answer line of 30, a gap of 6 and a status area of 48. With
  // the buttons and margins that Build adds, the client area is kBoxSide + 20 wide and kBoxSide +
  // 150 high.
  box_ = plat::Rect{kMargin, kMargin, kMargin + kBoxSide, kMargin + kBoxSide};
  answerLine_ = plat::Rect{kMargin, box_.bottom + kMargin, box_.right, box_.bottom + kMargin + 30};
  statusLine_ = plat::Rect{kMargin, answerLine_.bottom + 6, box_.right, answerLine_.bottom + 6 + 2 * kLineHeight};
}

void TypingWindow::Start(size_t index) {
  // Relies on Build having refused an empty cards_: with no cards, size() - 1 would wrap to the
  // largest size_t and clamp nothing.
  current_ = std::min(index, cards_.size() - 1);
  answered_ = false;
  waiting_ = false;
  plat::SetWindowText(answerBox_, "");
  plat::EnableWindow(answerBox_, true);
  SetStatus(byEar_ ? "Type what you hear. Space: hear it again" : "Type the answer, then press Return.", kInk);
  plat::InvalidateRect(Window(), &box_, false);
  plat::UpdateWindow(Window());
  plat::SetFocus(answerBox_);
  if (byEar_) PlaySound();
  // Read last, so the repaint and the sound call above do not count towards the response time.
  shownAt_ = plat::TickCount();
}

void TypingWindow::PlaySound() {
  // The symbol's own sound, else the one its answer names (a romanization speaks its kana).
  TileTopper* symbol = cards_[current_].symbol;
  if (symbol != nullptr && symbol->PlaySound() != 2) return;
  if (cards_[current_].answerFace != nullptr) cards_[current_].answerFace->PlaySound();
}

void TypingWindow::Listen() {
  if (!speaks_ || allDone_) return;
  if (!byEar_) {
    byEar_ = true;
    // Only an open question is blanked and given the new prompt; a card already judged keeps its
    // result on view. byEar_ stays set, so Start asks the following cards by ear too.
    if (!answered_ && !waiting_) {
      SetStatus("Type what you hear. Space: hear it again", kInk);
      plat::InvalidateRect(Window(), &box_, false);
      plat::UpdateWindow(Window());
    }
  }
  PlaySound();
  plat::SetFocus(answerBox_);
}

void TypingWindow::Submit() {
  if (Window() == plat::kNoWindow) return;
  if (allDone_) {
    Close();
    return;
  }
  if (waiting_) {  // Return during the confirmation goes on at once
    // Stopped first, so this card's timer cannot fire during the next card's confirmation and cut
    // it short.
    plat::KillWindowTimer(Window(), kConfirmTimer);
    Next();
    return;
  }
  if (answered_) {
    Next();
    return;
  }
  const std::string typed = plat::GetWindowText(answerBox_);
  if (typed.find_first_not_of(" \t") == std::string::npos) return;  // nothing typed yet
  const TypingPair& card = cards_[current_];
  const AnswerVerdict verdict = CheckAnswer(typed, card.expected);
  // The cast takes the difference modulo 2^32, so a 32-bit tick count that wraps in between still
  // gives the elapsed time: shown at 4294967000 and answered at 704 makes 1000 ticks.
  const int64_t response = static_cast<int64_t>(static_cast<uint32_t>(plat::TickCount() - shownAt_));
  const std::string answer = plat::DisplayText(OneLine(card.expected.answer).c_str(), -1);
  ++answeredCount_;
  switch (verdict) {
    case AnswerVerdict::Right:
      ++right_;
      if (onAnswer_) onAnswer_(card.pair, Grade::Good, byEar_, response);
      SetStatus("Right: " + answer, kRightColor);
      if (soundOn_ && speaks_ && !byEar_) PlaySound();
      break;
    case AnswerVerdict::Typo:
      ++right_;
      if (onAnswer_) onAnswer_(card.pair, Grade::Hard, byEar_, response);
      SetStatus("Taken, but mind the spelling: " + answer, kTypoColor);
      if (soundOn_ && speaks_ && !byEar_) PlaySound();
      break;
    case AnswerVerdict::Wrong:
      if (onAnswer_) onAnswer_(card.pair, Grade::Again, byEar_, response);
      SetStatus("The answer is " + answer + "; you typed " + typed + ".\nReturn: next", kWrongColor);
      // Set before AnimateSymbol, because PaintSymbol hides the symbol of a card asked by ear
      // until answered_ is true. No timer is started here; the next Submit finds the flag and goes
      // on.
      answered_ = true;
      plat::EnableWindow(answerBox_, false);
      // A disabled box takes no keys, so the window itself takes the focus and HandleMessage gets
      // Return, Escape and Space.
      plat::SetFocus(Window());
      AnimateSymbol();
      if (Window() != plat::kNoWindow && current_ + 1 >= cards_.size()) {
        // The last one: its lesson stands until Return, then the summary.
      }
      return;
  }
  // Set before the timer starts, since the timer message does nothing unless waiting_ is true. If
  // no timer can be had, the next card comes at once.
  waiting_ = true;
  if (!plat::SetWindowTimer(Window(), kConfirmTimer, kConfirmMs)) {
    waiting_ = false;
    Next();
  }
}

void TypingWindow::Next() {
  waiting_ = false;
  answered_ = false;
  if (current_ + 1 < cards_.size()) {
    Start(current_ + 1);
    return;
  }
  allDone_ = true;
  plat::EnableWindow(answerBox_, false);
  plat::SetFocus(closeButton_);
  SetStatus("Done: " + std::to_string(right_) + " of " + std::to_string(answeredCount_) + " answered right.", kInk);
}

void TypingWindow::Close() {
  if (Window() == plat::kNoWindow) return;
  // The owner is enabled before this window goes, so that it can take the activation back. The
  // close message is posted, not sent, so the caller finishes before it is handled.
  EnableOwner();
  plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
}

void TypingWindow::SetStatus(const std::string& text, plat::Color color) {
  status_ = text;
  statusColor_ = color;
  if (Window() == plat::kNoWindow) return;
  // The background is erased because Paint draws the text without one, and the new status would
  // otherwise lie over the old. The box needs no erasing, as PaintSymbol fills it itself.
  plat::InvalidateRect(Window(), &statusLine_, true);
  plat::UpdateWindow(Window());
}

void TypingWindow::Paint(plat::DrawContext* dc, const plat::Rect& area) {
  PaintGreyAround(dc, box_, area);
  plat::Rect part;
  if (plat::IntersectRects(&part, box_, area)) PaintSymbol(dc, SIZE_MAX);
  if (plat::IntersectRects(&part, statusLine_, area)) {
    dc->SetTextColor(statusColor_);
    dc->SetBackgroundOpaque(false);
    plat::Rect line = statusLine_;
    dc->DrawText(status_.c_str(), -1, &line, plat::kTextWordBreak | plat::kTextLeft | plat::kTextNoPrefix);
  }
}

void TypingWindow::PaintSymbol(plat::DrawContext* dc, size_t strokes) {
  plat::Pen frame;
  frame.color = plat::Rgb(128, 128, 128);
  const plat::Pen previous = dc->SelectPen(frame);
  // The frame runs one pixel outside box_, so the white fill below does not cover it.
  dc->MoveTo(box_.left - 1, box_.top - 1);
  dc->LineTo(box_.right, box_.top - 1);
  dc->LineTo(box_.right, box_.bottom);
  dc->LineTo(box_.left - 1, box_.bottom);
  dc->LineTo(box_.left - 1, box_.top - 1);
  dc->SelectPen(previous);
  dc->FillRect(box_, plat::WhiteBrush());
  if (allDone_ || (byEar_ && !answered_)) return;  // heard, not seen, until the answer is given
  TileTopper* symbol = cards_[current_].symbol;
  if (const Stroke_TileTopper* face = StrokeFaceOf(symbol)) {
    const std::vector<PenPath> paths = StrokePathsInBox(*face, box_);
    for (size_t i = 0; i < paths.size() && i < strokes; ++i) DrawPath(dc, paths[i], paths[i].size(), kInk, InkWidth(box_));
    return;
  }
  // A face without strokes stands in a tile of its own size in the middle of the box.
  Tile tile;
  tile.SetFace(symbol);
  int32_t w = 40, h = 40;
  // A face that cannot be measured gets 40 by 40, and a larger one is cut down to the box, which
  // keeps the centring offsets from going negative.
  if (tile.MeasureFace(dc, &w, &h) != 0) w = h = 40;
  w = std::min(w, box_.Width());
  h = std::min(h, box_.Height());
  const int32_t left = box_.left + (box_.Width() - w) / 2, top = box_.top + (box_.Height() - h) / 2;
  tile.SetRect(plat::Rect{left, top, left + w, top + h});
  tile.Draw(dc);
}

void TypingWindow::AnimateSymbol() {
  const Stroke_TileTopper* face = StrokeFaceOf(cards_[current_].symbol);
  if (face == nullptr) {
    plat::InvalidateRect(Window(), &box_, false);
    plat::UpdateWindow(Window());
    return;
  }
  const std::vector<PenPath> paths = StrokePathsInBox(*face, box_);
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window());
  if (!dc) return;
  PaintSymbol(dc.get(), 0);
  // Paced like a tile's animated drawing, the whole within kLongestAnimation.
  size_t segments = 0;
  for (const PenPath& path : paths) segments += path.size();
  // Counts one wait per stroke and one step for every 4 points: 3 strokes of 40 points plan 3
  // stroke waits and 30 steps. A plan over kLongestAnimation has both waits scaled alike, so one
  // twice too long gets a scale of 0.5.
  const uint64_t planned = paths.size() * static_cast<uint64_t>(Stroke_TileTopper::kNextStrokeWait) +
                           (segments / 4) * static_cast<uint64_t>(Stroke_TileTopper::kStepWait);
  const double scale = planned > kLongestAnimation ? static_cast<double>(kLongestAnimation) / planned : 1.0;
  for (const PenPath& path : paths) {
    Delay(static_cast<uint32_t>(Stroke_TileTopper::kNextStrokeWait * scale));
    // Each pass redraws the path from its start with 4 more points. The + 3 lets the last pass
    // reach the end: 9 points are drawn as 2, 6 and then 9, where a bound of 9 would stop at 6.
    for (size_t drawn = 2; drawn <= path.size() + 3; drawn += 4) {
      DrawPath(dc.get(), path, std::min(drawn, path.size()), kInk, InkWidth(box_));
      Delay(static_cast<uint32_t>(Stroke_TileTopper::kStepWait * scale));
    }
    DrawPath(dc.get(), path, path.size(), kInk, InkWidth(box_));
  }
}

plat::Result TypingWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                         plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint: {
      plat::Rect area;
      // BeginPaint is called even when nothing will be drawn, because it marks the area as
      // painted; without it the paint message would keep coming back.
      std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(hwnd, &area);
      if (dc && Window() != plat::kNoWindow) Paint(dc.get(), area);
      return 0;
    }
    case plat::kMsgTimer:
      if (wParam == kConfirmTimer) {
        plat::KillWindowTimer(hwnd, kConfirmTimer);
        // A timer message already queued when Submit stopped the timer can still arrive, and the
        // waiting_ test keeps it from skipping an open card.
        if (waiting_) Next();
      }
      return 0;
    case plat::kMsgCommand: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
      if (id == kCloseButton && code == plat::kButtonClicked) Close();
      if (id == kListenButton && code == plat::kButtonClicked) Listen();
      return 0;
    }
    case plat::kMsgKeyDown:
      switch (static_cast<int>(wParam)) {
        case 0x1B:  // Escape
          Close();
          return 0;
        case 0x0D:  // Return
          Submit();
          return 0;
        case 0x20:  // Space, outside the answer box: the sound again
          if (byEar_) PlaySound();
          return 0;
        default:
          return 0;
      }
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}
