/*
 * Runs a writing exercise as a pop-up over its disabled owner, one symbol after another. Build
 * creates the window, lays it out and calls StartSymbol, which loads the symbol's strokes into
 * attempt_, the state that keys, painting and judging all work on. HandleMessage passes the
 * pointer to the pen methods and keys to Key; when a symbol is complete, Finish reports the grade,
 * and Return then moves on or closes. StartSymbol relies on box_ from Layout and on a non-empty
 * symbols_, so it must not run before those steps of Build.
 */
#include "writing/WritingWindow.h"

#include <algorithm>
#include <memory>

#include "board/Tile.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "tileset/TileSet.h"

namespace {
constexpr int32_t kMargin = 10;
constexpr int32_t kStatusHeight = 24;
const char kTitle[] = "Write the Symbols";
}  // namespace

namespace {

std::vector<WritingTurn> FromMemory(const std::vector<PairKey>& pairs) {
  std::vector<WritingTurn> turns;
  for (const PairKey& pair : pairs) turns.push_back(WritingTurn{pair, false});
  return turns;
}

}  // namespace

WritingWindow::WritingWindow(plat::WindowId owner, const TileSet* tileSet, std::vector<PairKey> pairs,
                             bool speak, GradeHandler onGrade)
    : WritingWindow(owner, tileSet, FromMemory(pairs), speak, std::move(onGrade)) {}

WritingWindow::WritingWindow(plat::WindowId owner, const TileSet* tileSet,
                             const std::vector<WritingTurn>& turns, bool speak, GradeHandler onGrade)
    : owner_(owner), tileSet_(tileSet), speak_(speak), onGrade_(std::move(onGrade)) {
  // Without a TileSet symbols_ stays empty, and Build then returns false.
  if (tileSet_ == nullptr) return;
  canListen_ = tileSet_->SpeaksOnClick();
  for (const WritingTurn& turn : turns) {
    WritingPair found;
    // A pair that cannot be written is dropped together with its trace flag, so traced_[i] keeps
    // belonging to symbols_[i].
    if (!FindWritingPair(*tileSet_, turn.pair, &found)) continue;
    symbols_.push_back(found);
    traced_.push_back(turn.trace);
  }
}

WritingWindow::~WritingWindow() {
  EnableOwner();
  if (onClosed_) onClosed_();
}

uint32_t WritingWindow::WindowStyle() const {
  return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption;
}

uint32_t WritingWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

bool WritingWindow::Build() {
  if (symbols_.empty()) return false;
  // The size is provisional: Layout needs the window's draw context to measure faces, so the
  // window has to exist first. The owner is disabled only later, so a failed creation leaves it as
  // it was.
  if (!CreateOverOwner(owner_, 360, 480)) return false;
  Layout();
  // The client area takes what the layout needs.
  SizeClientAndCentre(plat::Size{box_.right + kMargin, statusLine_.bottom + kMargin});
  DisableOwner(owner_, Window());
  StartSymbol(0);
  plat::SetFocus(Window());
  return true;
}

void WritingWindow::Layout() {
  // The prompt stands in a tile of the size its face asks for, as on the board.
  int32_t width = 40, height = 40;
  if (std::unique_ptr<plat::DrawContext> dc = plat::GetDC(Window())) {
    for (const WritingPair& symbol : symbols_) {
      Tile tile;
      tile.SetFace(symbol.prompt);
      int32_t w = 0, h = 0;
      if (symbol.prompt == nullptr || tile.MeasureFace(dc.get(), &w, &h) != 0) continue;
      width = std::max(width, w);
      height = std::max(height, h);
    }
  }
  // One size serves all prompts, so the box does not move between symbols. For a 40 by 40 prompt,
  // left is 10 + (320 - 40) / 2 = 150, the box runs from y 60 to 380 and the status line from 386
  // to 410.
  width = std::min(width, kBoxSide);
  height = std::min(height, kBoxSide);
  const int32_t left = kMargin + (kBoxSide - width) / 2;
  prompt_ = plat::Rect{left, kMargin, left + width, kMargin + height};
  box_ =
      plat::Rect{kMargin, prompt_.bottom + kMargin, kMargin + kBoxSide, prompt_.bottom + kMargin + kBoxSide};
  statusLine_ = plat::Rect{kMargin, box_.bottom + 6, box_.right, box_.bottom + 6 + kStatusHeight};
  // "Listen" stands at the right of the status line, for a TileSet that speaks.
  listenButton_ = plat::Rect{};
  // The status line gives up the button's 72 pixels and a gap of 6, ending at 252 instead of 330,
  // so that its text and the button do not overlap.
  if (canListen_) {
    listenButton_ = plat::Rect{box_.right - 72, statusLine_.top, box_.right, statusLine_.bottom};
    statusLine_.right = listenButton_.left - 6;
  }
}

void WritingWindow::StartSymbol(size_t index) {
  // With three symbols an index of 3 becomes 2. An empty list would make size() - 1 wrap around,
  // which Build rules out.
  current_ = std::min(index, symbols_.size() - 1);
  const WritingPair& symbol = symbols_[current_];
  attempt_ = SymbolAttempt(StrokePathsInBox(*symbol.face, box_), box_.Width());
  faceStrokes_.clear();
  for (int32_t i = 0; i < symbol.face->Strokes().Count(); ++i) {
    const Stroke* stroke = symbol.face->Strokes().At(i);
    if (stroke == nullptr) break;
    // Empty strokes are left out so that one index fits both faceStrokes_ and attempt_.Strokes();
    // Animate reads the two side by side.
    if (!stroke->IsEmpty()) faceStrokes_.push_back(stroke);
  }
  ink_.clear();
  penDown_ = false;
  // SIZE_MAX stands for no shown stroke: it fails PaintBox's test against the stroke count.
  shown_ = SIZE_MAX;
  ShowTitle();
  const size_t strokes = attempt_.Strokes().size();
  status_ = std::to_string(strokes) + (strokes == 1 ? " stroke" : " strokes");
  if (Tracing()) status_ += strokes == 1 ? ": trace it" : ": trace them";
  plat::InvalidateRect(Window(), nullptr, true);
  plat::UpdateWindow(Window());
  PlayPrompt();
}

void WritingWindow::ShowTitle() {
  // The keyword on one line: a tile's line breaks are spaces in a title. While listening the title
  // does not give the answer away.
  std::string title = kTitle;
  const TileTopper* prompt = symbols_[current_].prompt;
  // The type code is what makes the cast below valid; other kinds of prompt leave the plain title.
  if (!listening_ && prompt != nullptr && prompt->TypeCode() == kTypeCodeText) {
    const char* text = static_cast<const Text_TileTopper*>(prompt)->Text();
    if (text != nullptr) {
      std::string line;
      // Runs of gaps shrink to one space and leading ones vanish, so "to\r\n  eat " becomes "to
      // eat" once the trailing space is popped.
      for (const char* c = text; *c != 0; ++c) {
        const bool gap = *c == '\r' || *c == '\n' || *c == '\t' || *c == ' ';
        if (!gap)
          line += *c;
        else if (!line.empty() && line.back() != ' ')
          line += ' ';
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      title += " -- " + plat::DisplayText(line.c_str(), -1);
    }
  }
  plat::SetWindowText(Window(), title);
}

void WritingWindow::PlayPrompt() {
  if ((speak_ || listening_) && symbols_[current_].prompt != nullptr) symbols_[current_].prompt->PlaySound();
}

void WritingWindow::Listen() {
  if (!canListen_ || Window() == plat::kNoWindow) return;
  // Listening is switched on once and stays on for the symbols that follow, since StartSymbol does
  // not reset it. Paint then leaves the prompt tile out, so repainting its rectangle removes it
  // before the sound starts.
  if (!listening_) {
    listening_ = true;
    ShowTitle();
    plat::InvalidateRect(Window(), &prompt_, true);
    plat::UpdateWindow(Window());
  }
  PlayPrompt();
}

// A box of 320 gives about 7.1 pixels; the minimum of 3 would matter only for a box narrower than
// 135.
double WritingWindow::PenWidth() const { return std::max(3.0, box_.Width() / 45.0); }

void WritingWindow::SetStatus(const std::string& text) {
  status_ = text;
  plat::InvalidateRect(Window(), &statusLine_, true);
  // Painted at once, because Judge and Key go on to fades and replays that would otherwise run
  // under the old text.
  plat::UpdateWindow(Window());
}

plat::Result WritingWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                          plat::LParam lParam) {
  // The casts keep the sign: a low word of 0xFFFB is x = -5, a point left of the client area,
  // which Clamped can then bring back to the box's edge.
  const plat::Point at{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
  // ReplayWait handles pending messages, so this can run while Animate is still on the stack. A
  // pen stroke or key let through here would change attempt_ under the replay.
  if (replaying_) {
    // While a stroke is replayed only Escape is heard (it ends the replay); a close waits for its end.
    switch (message) {
      case plat::kMsgKeyDown:
        if (wParam == 0x1B) stopReplay_ = true;
        return 0;
      case plat::kMsgClose:
        stopReplay_ = true;
        // Animate still uses this object's members, so it posts the close again itself after its
        // last step.
        closeAfterReplay_ = true;
        return 0;
      case plat::kMsgLButtonDown:
      case plat::kMsgLButtonDblClk:
      case plat::kMsgLButtonUp:
      case plat::kMsgMouseMove:
        return 0;
      // Painting and other messages go on to the ordinary handling below, so the window still
      // repaints during a replay.
      default:
        break;
    }
  }
  switch (message) {
    case plat::kMsgPaint: {
      plat::Rect area;
      std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(hwnd, &area);
      if (dc && Window() != plat::kNoWindow) Paint(dc.get(), area);
      return 0;
    }
    case plat::kMsgLButtonDown:
    case plat::kMsgLButtonDblClk:  // a quick second stroke near the first is a stroke too
      if (canListen_ && listenButton_.Contains(at.x, at.y)) {
        Listen();
        return 0;
      }
      PenDown(at);
      return 0;
    case plat::kMsgMouseMove:
      // A move without the button ends a stroke whose release went elsewhere.
      if ((wParam & plat::kMouseLeftHeld) != 0)
        PenMove(at);
      else if (penDown_)
        PenUp(at);
      return 0;
    case plat::kMsgLButtonUp:
      PenUp(at);
      return 0;
    case plat::kMsgKeyDown:
      Key(static_cast<int>(wParam));
      return 0;
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}

void WritingWindow::Key(int key) {
  if (Window() == plat::kNoWindow) return;
  switch (key) {
    case 0x1B:  // Escape
      EnableOwner();
      // Posted, so Key has returned before the close is handled.
      plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
      return;
    case 0x0D:  // Return
      if (allDone_) {
        EnableOwner();
        plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
      } else if (attempt_.Finished()) {
        // In range, because finishing the last symbol sets allDone_ and takes the branch above.
        StartSymbol(current_ + 1);
      }
      return;
    case 0x08:  // Backspace
      if (penDown_ || !attempt_.TakeBack()) return;
      shown_ = SIZE_MAX;
      RedrawBox();
      // Written() has already dropped: with three strokes written it is now 2, and the text names
      // stroke 3.
      SetStatus("stroke " + std::to_string(attempt_.Written() + 1) + " taken back");
      return;
    case 'H': {
      if (penDown_ || !attempt_.Reveal()) return;
      const size_t next = attempt_.Written();
      SetStatus("stroke " + std::to_string(next + 1) + " goes like this");
      // Cleared first so that the box is repainted without an earlier shown stroke. It is set
      // again after Animate, so that later repaints keep the new one until the pen goes down.
      shown_ = SIZE_MAX;
      RedrawBox();
      Animate(next, kShownInk);
      shown_ = next;
      return;
    }
    case 0x20:  // Space
      PlayPrompt();
      return;
    case 'L':
      Listen();
      return;
    default:
      return;
  }
}

void WritingWindow::Finish() {
  // A traced symbol is practice: it is not graded and not counted.
  const bool traced = Tracing();
  const bool recalled = attempt_.Recalled();
  if (!traced) {
    ++recalls_;
    if (recalled) ++clean_;
    if (onGrade_) onGrade_(symbols_[current_].pair, recalled);
  }
  if (current_ + 1 >= symbols_.size()) {
    allDone_ = true;
    // Both counts leave out traced turns: two symbols from memory, one of them with help, read
    // "Done: 1 of 2 symbols written clean."
    SetStatus("Done: " + std::to_string(clean_) + " of " + std::to_string(recalls_) +
              (recalls_ == 1 ? " symbol" : " symbols") + " written clean.");
    return;
  }
  SetStatus(std::string(traced     ? "Traced."
                        : recalled ? "Written clean."
                                   : "Written with help.") +
            " Return: next symbol");
}
