#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"
#include "windows/ChildWin.h"

class TileSet;
class TileTopper;

// Control numbers of the weak symbols window.
constexpr int kWeakOkButton = 120;
constexpr int kWeakPractiseButton = 122;
constexpr int kWeakWriteButton = 124;
constexpr int kWeakTypeButton = 126;
constexpr int kWeakScrollBar = 130;

// Receives the pairs to practise, weakest first, when the player presses "&Practise These".
using PractiseHandler = std::function<void(const std::vector<PairKey>& pairs)>;

// "Your Weak Symbols": the player's weak cards (the read ones, and the write ones when given), missed
// today and then lowest predicted recall first, each as its two faces at
// tile size with its recall, when it is due, its counts and the pair it is most often confused with; an
// OK button, and "&Practise These", which hands the weak pairs with the pairs they were confused with to
// the handler and closes the window. Like the scores window it is a pop-up
// that disables its owner while it is open. It borrows the TileSet's faces, so the TileSet must
// outlive it (the owner stays disabled meanwhile).
// The window's heading: the named player, or "you" for a player without a name, and the TileSet's name
// without its ".til".
std::string WeakSymbolsHeading(const std::string& playerName, const std::string& tileSetFileName);

class WeakSymbolsWindow : public ChildWin {
 public:
  WeakSymbolsWindow(plat::WindowId owner, const TileSet* tileSet, std::vector<PairCounts> rows,
                    PractiseHandler onPractise);
  ~WeakSymbolsWindow() override;

  // The player's weak write cards (WeakPairs of the record of writing), listed with the read cards the
  // window was made with, each row marked with its direction; before Build.
  void SetWriteRows(std::vector<PairCounts> rows) { writeRows_ = std::move(rows); }
  // Adds "W&rite These", which hands the pairs of the weak write cards, worst first, to the handler and
  // closes the window (greyed without such cards); before Build.
  void SetWriteHandler(PractiseHandler onWrite) { onWrite_ = std::move(onWrite); }
  // Adds "T&ype These", which hands the pairs of the weak read cards, worst first, to the handler and
  // closes the window (greyed without such cards); before Build.
  void SetTypeHandler(PractiseHandler onType) { onType_ = std::move(onType); }
  // The review policy the rows are read under (the learner's day for "missed today" and the due
  // days); before Build. The default policy otherwise.
  void SetPolicy(const ReviewPolicy& policy) { policy_ = policy; }
  // The time the rows' recall and due are of (before Build; unset: the system's clock at Build).
  void SetNow(int64_t now) { now_ = now; }

  // Builds the window under the given names; false when no window came up (the object is then the
  // caller's to delete).
  bool Build(const std::string& playerName, const std::string& tileSetName);

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  const std::vector<PairCounts>& Rows() const { return rows_; }
  // The direction of the card of row `index`.
  Direction RowDirection(int32_t index) const;
  int32_t TopRow() const { return topRow_; }
  // Where row `index` (counted from the first row of the record) shows, while it is in view.
  plat::Rect RowRect(int32_t index) const;
  // The text beside a row's faces: with write cards in the window, "read: " or "write: "; its predicted recall as a percentage, when it is due, its misses
  // and hints, and "most often confused with" when it has a confusion.
  std::string RowText(const PairCounts& counts) const;

 private:
  // The rows of one direction, in the window's order, and their pairs.
  std::vector<PairCounts> RowsOf(Direction direction) const;
  std::vector<PairKey> PairsOf(Direction direction) const;
  void MeasureCells();
  // The widest line of the rows' texts, in pixels.
  int32_t MeasureTextWidth() const;
  // The client width that holds every row with a text of `textWidth` pixels, and the buttons.
  int32_t ClientWidthNeeded(int32_t textWidth) const;
  // The height of the heading broken into lines of `width` pixels, at most `most`.
  int32_t MeasureHeader(int32_t width, int32_t most) const;
  void PaintContent(plat::DrawContext* dc) override;
  void PaintRow(plat::DrawContext* dc, const PairCounts& counts, const plat::Rect& row);
  // Draws the pair's two faces as tiles from `left`; returns the right edge.
  int32_t DrawPair(plat::DrawContext* dc, const PairKey& pair, int32_t left, int32_t top);
  TileTopper* FaceOf(const PairKey& pair, int32_t side) const;
  void Scroll(uint16_t code, int position);

  plat::WindowId owner_;
  const TileSet* tileSet_;
  std::vector<PairCounts> rows_;
  std::vector<Direction> directions_;  // of each row; empty while every row is a read card
  std::vector<PairCounts> writeRows_;
  PractiseHandler onPractise_;
  PractiseHandler onWrite_;
  PractiseHandler onType_;
  std::string header_;
  plat::WindowId okButton_ = plat::kNoWindow;
  plat::WindowId practiseButton_ = plat::kNoWindow;
  plat::WindowId scrollBar_ = plat::kNoWindow;
  int32_t cellWidth_ = 40;
  int32_t cellHeight_ = 40;
  int32_t listTop_ = 0;
  int32_t listBottom_ = 0;
  int32_t visibleRows_ = 1;
  int32_t topRow_ = 0;
  ReviewPolicy policy_;  // the hour the learner's day starts at tells "missed today" and the due days
  int64_t now_ = 0;  // the record clock when the window was built: the rows' recall and due are of then
};
