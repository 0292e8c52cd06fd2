#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "progress/KanaChart.h"
#include "progress/ProgressFigures.h"
#include "windows/ChildWin.h"

class TileSet;

// Control numbers of the Progress window's button and of the tiles' scroll bar.
constexpr int kProgressOkButton = 140;
constexpr int kProgressScrollBar = 141;

// The tints of the pairs' tiles, by standing.
constexpr plat::Color kTintNew = plat::Rgb(236, 236, 236);
constexpr plat::Color kTintLearningLow = plat::Rgb(255, 168, 168);
constexpr plat::Color kTintLearningMiddle = plat::Rgb(255, 212, 140);
constexpr plat::Color kTintLearningHigh = plat::Rgb(246, 240, 140);
constexpr plat::Color kTintLearned = plat::Rgb(150, 218, 150);
plat::Color TintOf(PairStanding standing);

// The plot's colours.
constexpr plat::Color kPlotReviews = plat::Rgb(80, 120, 210);
constexpr plat::Color kPlotLearned = plat::Rgb(0, 128, 0);

// The window's heading: the player ("Your progress" for a player without a name) and the TileSet's name
// without its ".til".
std::string ProgressHeading(const std::string& playerName, const std::string& tileSetFileName);

// "Your Progress": every pair of the TileSet as a small tile showing its symbol face (side 0), tinted
// by its standing, in group order (in the kana chart's lines for a kana set), every pair: the tiles
// shrink to fit, and where even the smallest do not, their lines scroll; below, the counts of new,
// learning and learned pairs and of those due soon, and a plot of the last 30 days. A pop-up that
// disables its owner while it is open; Escape, Return and its OK button close it. It draws copies of
// the faces made at Build, so the TileSet need only live until then.
class ProgressWindow : public ChildWin {
 public:
  ProgressWindow(plat::WindowId owner, const TileSet* tileSet, ProgressFigures figures);
  ~ProgressWindow() override;

  // Builds the window under the given names; false when no window came up (the object is then the
  // caller's to delete).
  bool Build(const std::string& playerName, const std::string& tileSetName);

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  const ProgressFigures& Figures() const { return figures_; }
  // Whether the pairs sit in the kana chart's lines.
  bool IsKanaChart() const { return kanaChart_; }
  // Where the tile of pair `index` (in group order) is drawn at the present scroll; it lies outside
  // TileArea() while its line is scrolled out of view.
  plat::Rect TileRect(size_t index) const;
  // The part of the window the tiles are drawn in.
  plat::Rect TileArea() const { return tileArea_; }
  // Whether the tiles' lines scroll, and the first line shown.
  bool Scrolls() const { return scrollLines_ > 0; }
  int32_t TopLine() const { return topLine_; }
  // The plot's frame; the bar of day d (0 the oldest) takes the d-th thirtieth of its inside.
  plat::Rect PlotRect() const { return plot_; }

 private:
  // Places the tiles at the largest pitch that fits `area`; their faces are copied at that size.
  void LayOut(const plat::Rect& area);
  // Places the tiles at `pitch` from the area's top-left; false when they do not fit its height. The
  // tiles' total height goes to `height`.
  bool Fits(int32_t pitch, const plat::Rect& area, std::vector<plat::Rect>* tiles, int32_t* height) const;
  // The one-bit picture of pair `index`'s face on `side` in device pixels at `scale` device pixels a
  // logical one, shrunk to its tile where it is larger; made when the tile is first painted.
  void ShrinkFace(size_t index, int32_t side, double scale);
  void Scroll(uint16_t code, int position);
  void PaintContent(plat::DrawContext* dc) override;
  void PaintTile(plat::DrawContext* dc, size_t index);
  void PaintCounts(plat::DrawContext* dc);
  void PaintPlot(plat::DrawContext* dc);
  void Close();

  plat::WindowId owner_;
  const TileSet* tileSet_;
  ProgressFigures figures_;
  std::string header_;
  bool kanaChart_ = false;
  std::vector<ChartCell> cells_;
  int32_t chartColumns_ = 1;
  int32_t chartLines_ = 0;
  std::vector<plat::Rect> tiles_;
  // A face drawn small: ink where any of the pixels it stands for was drawn on, so that thin strokes
  // stay whole. Rows bottom first, as DrawMonoBitmap takes them.
  struct SmallFace {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    bool made = false;
    std::vector<uint8_t> rows;
  };
  std::vector<SmallFace> faces_;  // one for each pair (empty where it has none), in device pixels
  double facesScale_ = 0;          // the device scale they are made at (0: none made yet)
  std::unique_ptr<plat::DrawContext> sizeProbe_;  // measures the faces
  plat::Rect tileArea_;
  int32_t pitch_ = 0;
  int32_t scrollLines_ = 0;  // lines that do not fit the area at once
  int32_t topLine_ = 0;
  plat::WindowId scrollBar_ = plat::kNoWindow;
  plat::Rect headerRect_;
  plat::Rect counts_;
  plat::Rect plot_;
  plat::WindowId okButton_ = plat::kNoWindow;
};
