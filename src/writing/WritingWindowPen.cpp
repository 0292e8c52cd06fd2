// The writing box: its picture, the pen, and what a finished stroke leads to.

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Utilities.h"
#include "board/Tile.h"
#include "faces/Stroke_TileTopper.h"
#include "writing/WritingWindow.h"

namespace {

// Steps of a rejected stroke's fading, and the wait between them.
constexpr int kFadeSteps = 4;
constexpr uint32_t kFadeWait = 60;

// A factor of 0 gives the first colour and 1 the second. From the wet ink (24, 48, 140) to white,
// 0.2 gives (70, 89, 163).
plat::Color Between(plat::Color from, plat::Color to, double f) {
  auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return plat::Rgb(mix(plat::RedOf(from), plat::RedOf(to)), mix(plat::GreenOf(from), plat::GreenOf(to)),
                   mix(plat::BlueOf(from), plat::BlueOf(to)));
}

void DrawPath(plat::DrawContext* dc, const PenPath& path, plat::Color color, double width) {
  if (path.empty()) return;
  std::vector<plat::PointF> points;
  points.reserve(path.size());
  for (const PenPoint& p : path) points.push_back(plat::PointF{p.x, p.y});
  dc->SmoothPolyline(points.data(), static_cast<int>(points.size()), color, width);
}

// Rounds outward so that no inked pixel is missed, with one more pixel because the right and
// bottom edges lie outside a rectangle. Points from x 100 to 120 with a reach of 5.5 give 94 to
// 127.
plat::Rect Bounds(const PenPath& path, double reach) {
  if (path.empty()) return plat::Rect{};
  double left = path[0].x, right = left, top = path[0].y, bottom = top;
  for (const PenPoint& p : path) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return plat::Rect{static_cast<int32_t>(std::floor(left - reach)),
                    static_cast<int32_t>(std::floor(top - reach)),
                    static_cast<int32_t>(std::ceil(right + reach)) + 1,
                    static_cast<int32_t>(std::ceil(bottom + reach)) + 1};
}

}  // namespace

void WritingWindow::Paint(plat::DrawContext* dc, const plat::Rect& area) {
  PaintGreyAround(dc, box_, area);
  plat::Rect part;
  if (plat::IntersectRects(&part, prompt_, area) && !listening_) {
    Tile tile;
    tile.SetFace(symbols_[current_].prompt);
    tile.SetRect(prompt_);
    tile.Draw(dc);
  }
  if (canListen_ && plat::IntersectRects(&part, listenButton_, area)) {
    dc->FillRect(listenButton_, plat::WhiteBrush());
    plat::Pen edge;
    edge.color = plat::Rgb(128, 128, 128);
    const plat::Pen previous = dc->SelectPen(edge);
    dc->MoveTo(listenButton_.left, listenButton_.top);
    dc->LineTo(listenButton_.right - 1, listenButton_.top);
    dc->LineTo(listenButton_.right - 1, listenButton_.bottom - 1);
    dc->LineTo(listenButton_.left, listenButton_.bottom - 1);
    dc->LineTo(listenButton_.left, listenButton_.top);
    dc->SelectPen(previous);
    dc->SetTextColor(plat::Rgb(0, 0, 0));
    dc->SetBackgroundOpaque(false);
    plat::Rect label = listenButton_;
    dc->DrawText("Listen", -1, &label,
                 plat::kTextSingleLine | plat::kTextVCenter | plat::kTextCenter | plat::kTextNoPrefix);
  }
  PaintBox(dc);
  if (plat::IntersectRects(&part, statusLine_, area)) {
    dc->SetTextColor(plat::Rgb(0, 0, 0));
    dc->SetBackgroundOpaque(false);
    plat::Rect line = statusLine_;
    dc->DrawText(status_.c_str(), -1, &line,
                 plat::kTextSingleLine | plat::kTextVCenter | plat::kTextLeft | plat::kTextNoPrefix);
  }
}

void WritingWindow::PaintBox(plat::DrawContext* dc) {
  // The frame, the paper and its centre cross; the clip keeps a partial repaint to its own part.
  plat::Pen frame;
  frame.color = plat::Rgb(128, 128, 128);
  const plat::Pen previous = dc->SelectPen(frame);
  dc->MoveTo(box_.left - 1, box_.top - 1);
  dc->LineTo(box_.right, box_.top - 1);
  dc->LineTo(box_.right, box_.bottom);
  dc->LineTo(box_.left - 1, box_.bottom);
  dc->LineTo(box_.left - 1, box_.top - 1);
  dc->FillRect(box_, plat::WhiteBrush());
  plat::Pen cross;
  cross.color = kCrossColor;
  dc->SelectPen(cross);
  const int32_t midX = (box_.left + box_.right) / 2;
  const int32_t midY = (box_.top + box_.bottom) / 2;
  dc->MoveTo(box_.left, midY);
  dc->LineTo(box_.right, midY);
  dc->MoveTo(midX, box_.top);
  dc->LineTo(midX, box_.bottom);
  dc->SelectPen(previous);

  const std::vector<PenPath>& strokes = attempt_.Strokes();
  if (Tracing())
    for (size_t i = attempt_.Written(); i < strokes.size(); ++i)
      DrawPath(dc, strokes[i], kTraceInk, PenWidth());
  for (size_t i = 0; i < attempt_.Written() && i < strokes.size(); ++i)
    DrawPath(dc, strokes[i], kNeatInk, PenWidth());
  if (shown_ < strokes.size()) DrawPath(dc, strokes[shown_], kShownInk, PenWidth());
  DrawPath(dc, ink_, inkColor_, PenWidth());
}

void WritingWindow::Redraw(const PenPath& path) {
  // Half the pen's width reaches past the path's points, and 2 more pixels leave room for the
  // smoothed edge.
  plat::Rect area = Bounds(path, PenWidth() / 2 + 2);
  plat::Rect inBox;
  if (!plat::IntersectRects(&inBox, area, box_)) return;
  // No erasing is asked for, since PaintBox covers the box with paper anyway. UpdateWindow paints
  // right away, which Fade needs for its steps to be seen between the waits.
  plat::InvalidateRect(Window(), &inBox, false);
  plat::UpdateWindow(Window());
}

void WritingWindow::RedrawBox() {
  plat::InvalidateRect(Window(), &box_, false);
  plat::UpdateWindow(Window());
}

plat::PointF WritingWindow::Clamped(plat::Point p) const {
  // The pen may leave the box while the button is held; its ink stays on the paper's edge.
  const double x = std::clamp<double>(p.x, box_.left, box_.right - 1);
  // The right and bottom edges are outside the box, hence the 1 taken off: a box from 10 to 330
  // holds x from 10 to 329.
  const double y = std::clamp<double>(p.y, box_.top, box_.bottom - 1);
  return plat::PointF{x, y};
}

void WritingWindow::PenDown(plat::Point p) {
  if (Window() == plat::kNoWindow || attempt_.Finished() || !box_.Contains(p.x, p.y)) return;
  // A stroke whose release never came (the pointer was taken away) is dropped with its ink.
  if (shown_ != SIZE_MAX || penDown_) {
    shown_ = SIZE_MAX;
    ink_.clear();
    RedrawBox();
  }
  penDown_ = true;
  inkColor_ = kWetInk;
  const plat::PointF at = Clamped(p);
  // The stroke starts with one point, so PenMove can rely on ink_.back() while the pen is down.
  ink_.assign(1, PenPoint{at.x, at.y});
  // Drawn straight onto the window for a quick response; ink_ holds the same points, so a repaint
  // brings the same stroke back.
  if (std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window()))
    dc->SmoothPolyline(&at, 1, kWetInk, PenWidth());
}

void WritingWindow::PenMove(plat::Point p) {
  if (!penDown_) return;
  const plat::PointF to = Clamped(p);
  const PenPoint& last = ink_.back();
  if (to.x == last.x && to.y == last.y) return;
  // Only the new segment is drawn: the rest of the stroke is on the surface already.
  const plat::PointF segment[2] = {{last.x, last.y}, to};
  // last refers into ink_, and push_back may move its storage, so the segment has to copy the
  // point before this line.
  ink_.push_back(PenPoint{to.x, to.y});
  if (std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window()))
    dc->SmoothPolyline(segment, 2, kWetInk, PenWidth());
}

void WritingWindow::PenUp(plat::Point p) {
  if (!penDown_) return;
  // Adds the release point to the stroke. It must come before penDown_ is cleared, because PenMove
  // ignores moves with the pen up.
  PenMove(p);
  penDown_ = false;
  Judge();
}

void WritingWindow::Judge() {
  // A copy, because ink_ is cleared below while the path is still needed to know which part of the
  // box to repaint.
  const PenPath written = ink_;
  const SymbolAttempt::StrokeResult result = attempt_.Write(written);
  const size_t stroke = result.stroke;
  switch (result.outcome) {
    case SymbolAttempt::Outcome::kAccepted: {
      // The neat stroke takes the place of the learner's.
      ink_.clear();
      // One repaint covers both the learner's ink, which goes, and the neat stroke, which may lie
      // somewhat beside it.
      PenPath both = written;
      both.insert(both.end(), attempt_.Strokes()[stroke].begin(), attempt_.Strokes()[stroke].end());
      status_.clear();
      Redraw(both);
      if (attempt_.Finished())
        Finish();
      else
        SetStatus("");
      return;
    }
    case SymbolAttempt::Outcome::kRejected:
      // The order matters: the reason is shown first, the wrong ink fades, and then the expected
      // stroke is drawn. Setting shown_ before the fade would let its repaints bring the stroke up
      // too early.
      SetStatus(VerdictText(result.judgement));
      Fade(written);
      Animate(stroke, kShownInk);
      shown_ = stroke;
      return;
    case SymbolAttempt::Outcome::kRevealed:
      SetStatus(VerdictText(result.judgement) + " -- stroke " + std::to_string(stroke + 1) +
                " drawn for you");
      Fade(written);
      Animate(stroke, kNeatInk);
      // Repaints the animated stroke from the attempt, where it now stands, as one smooth line in
      // place of separate segments.
      Redraw(attempt_.Strokes()[stroke]);
      // A revealed last stroke finishes the symbol too; the grade is then not recalled, as tries
      // went wrong.
      if (attempt_.Finished()) Finish();
      return;
    case SymbolAttempt::Outcome::kIgnored:
      ink_.clear();
      Redraw(written);
      return;
  }
}

// PaintBox draws ink_, so it must still hold the stroke during the steps; path just says where to
// repaint. The caller must not pass ink_ itself, which is emptied before the last Redraw. The
// factors run 0.2, 0.4, 0.6 and 0.8, and clearing the ink does the rest.
void WritingWindow::Fade(const PenPath& path) {
  for (int step = 1; step <= kFadeSteps; ++step) {
    inkColor_ = Between(kWetInk, plat::Rgb(255, 255, 255), step / static_cast<double>(kFadeSteps + 1));
    Redraw(path);
    Delay(kFadeWait);
  }
  ink_.clear();
  inkColor_ = kWetInk;
  Redraw(path);
}

void WritingWindow::ReplayWait(uint32_t ms) {
  Delay(ms);
  // Input that came meanwhile is handled now: Escape ends the replay.
  plat::ProcessPendingMessages();
}

void WritingWindow::Animate(size_t stroke, plat::Color color) {
  // Paced like a tile's animated drawing: a wait before the stroke, then a pause each time the
  // steps drawn since the last one go past a sixth of the stroke's length (1 to 8 face pixels). As
  // a tile's drawing, it waits kLongestReplay at most in all: a stroke whose pauses would add up to
  // more has each pause shortened in proportion. Escape ends it, with the whole stroke drawn.
  if (stroke >= faceStrokes_.size() || stroke >= attempt_.Strokes().size()) return;
  const Stroke& face = *faceStrokes_[stroke];
  const PenPath& path = attempt_.Strokes()[stroke];
  const int64_t threshold = std::clamp<int64_t>(face.PathLength() / 6, 1, 8);
  uint64_t planned = Stroke_TileTopper::kFirstStrokeWait;
  {
    int64_t run = 0;
    for (int32_t s = 0; s < face.StepCount(); ++s) {
      run += std::llabs(face.StepAt(s).dx) + std::llabs(face.StepAt(s).dy);
      if (run > threshold) {
        planned += Stroke_TileTopper::kStepWait;
        run = 0;
      }
    }
  }
  uint64_t owed = 0;  // shortened waits gathered, in units of 1 / planned milliseconds
  auto wait = [&](uint32_t ms) {
    if (planned <= kLongestReplay) {
      ReplayWait(ms);
      return;
    }
    owed += static_cast<uint64_t>(ms) * kLongestReplay;
    if (owed < 20 * planned) return;
    const uint64_t now = owed / planned;
    owed -= now * planned;
    ReplayWait(static_cast<uint32_t>(now));
  };
  replaying_ = true;
  stopReplay_ = false;
  wait(Stroke_TileTopper::kFirstStrokeWait);
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window());
  if (dc) {
    const plat::PointF start{path[0].x, path[0].y};
    dc->SmoothPolyline(&start, 1, color, PenWidth());
    int64_t run = 0;
    for (int32_t s = 0; s < face.StepCount() && static_cast<size_t>(s) + 1 < path.size(); ++s) {
      const plat::PointF segment[2] = {{path[s].x, path[s].y}, {path[s + 1].x, path[s + 1].y}};
      dc->SmoothPolyline(segment, 2, color, PenWidth());
      run += std::llabs(face.StepAt(s).dx) + std::llabs(face.StepAt(s).dy);
      if (run > threshold && !stopReplay_) {
        wait(Stroke_TileTopper::kStepWait);
        run = 0;
      }
    }
  }
  replaying_ = false;
  stopReplay_ = false;
  if (closeAfterReplay_) {
    closeAfterReplay_ = false;
    EnableOwner();
    plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
  }
}
