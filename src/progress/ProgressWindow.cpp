/*
 * Builds a pop-up of tiles, counts and a plot, and handles its layout, scrolling and closing.
 * Build creates the window and hands the space left between heading and counts to LayOut, which
 * tries falling pitches through Fits until the tiles fit or the smallest is reached. Tile
 * rectangles are stored unscrolled; Scroll changes only topLine_, and TileRect applies it. One-bit
 * pictures of the faces are made on demand by ShrinkFace, which reads the tile sizes and so needs
 * the layout first.
 */
#include "progress/ProgressWindow.h"

#include <algorithm>
#include <memory>

#include "base/TilNames.h"
#include "faces/Text_TileTopper.h"
#include "faces/TileTopper.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "progress/ProgressWindowLayout.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

using namespace progresswindow;

namespace {
constexpr int32_t kMaxWidth = 640;
constexpr int32_t kMaxHeight = 480;
constexpr int32_t kPlotHeight = 104;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 22;
constexpr int32_t kLargestPitch = 36;
constexpr int32_t kSmallestPitch = 10;
constexpr int32_t kTileGap = 2;
constexpr int32_t kBlockGap = 14;
constexpr int32_t kScrollWidth = 16;
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyEscape = 0x1B;
constexpr plat::Color kPaper = plat::Rgb(255, 255, 255);
// A face is pictured from at most this many pixels each way (a crafted TileSet's may be huge).
constexpr int32_t kLargestFace = 512;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;

// The text of a row's first face on side 1, when that is a text face: the romanization of a kana set.
bool RomanizationOf(const MatchGroup& group, int32_t row, std::string* out) {
  const TileTopper* face = group.FaceOfRow(row, 1);
  // The type code is what makes the cast below valid, so it has to be tested first.
  if (face == nullptr || face->TypeCode() != kTypeCodeText) return false;
  const char* text = static_cast<const Text_TileTopper*>(face)->Text();
  // A null pointer must not reach the std::string assignment.
  if (text == nullptr) return false;
  *out = text;
  return true;
}

// Division rounded up for a of at least 0 and b above 0: 16 lines at 9 to a block give (16 + 8) /
// 9 = 2 blocks.
int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }
}  // namespace

ProgressWindow::ProgressWindow(plat::WindowId owner, const TileSet* tileSet, ProgressFigures figures)
    : owner_(owner), tileSet_(tileSet), figures_(std::move(figures)) {}

// Close enables the owner as well; this covers a window object deleted without passing through
// Close.
ProgressWindow::~ProgressWindow() { EnableOwner(); }

uint32_t ProgressWindow::WindowStyle() const {
  return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption;
}

uint32_t ProgressWindow::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

std::string ProgressHeading(const std::string& playerName, const std::string& tileSetFileName) {
  const std::string tileSet = "TileSet \"" + CutTilEnding(tileSetFileName) + "\"";
  return playerName.empty() ? "Your progress with " + tileSet
                            : "Progress of player \"" + playerName + "\" with " + tileSet;
}

bool ProgressWindow::Build(const std::string& playerName, const std::string& tileSetName) {
  const plat::Size full = plat::FullScreenClientSize();
  const plat::Rect rect{0, 0, std::min(full.width, kMaxWidth), std::min(full.height, kMaxHeight)};
  if (Create(owner_, rect) != 0 || !plat::IsWindow(Window())) return false;
  const plat::WindowId window = Window();
  plat::CentreOnOwner(window);
  plat::SetWindowText(window, "Your Progress");
  header_ = ProgressHeading(playerName, tileSetName);

  const plat::Rect client = plat::GetClientRect(window);
  const int32_t buttonTop = client.bottom - kMargin - kButtonHeight;
  okButton_ = plat::CreateWindow(0, plat::kButtonClass, "OK", kVisibleChild | plat::kButtonPush,
                                 (client.Width() - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight,
                                 window, kProgressOkButton, nullptr);
  // Without its button the window is told to close, but the message is only queued: Build still
  // runs to its end and returns true.
  if (okButton_ == plat::kNoWindow) plat::PostMessage(window, plat::kMsgClose, 0, 0);
  plat::SetFocus(okButton_);

  // The parts are stacked from the bottom up and the tiles get what remains. In a client area 480
  // high the button starts at 450, the plot spans 320 to 424, the counts 276 to 312, the heading 8
  // to 26 and the tiles 34 to 268.
  const int32_t left = client.left + kMargin;
  const int32_t right = client.right - kMargin;
  headerRect_ = plat::Rect{left, client.top + kMargin, right, client.top + kMargin + kLineHeight};
  // Under the plot one line names its ends and what it shows.
  plot_ = plat::Rect{left, buttonTop - kMargin - kLineHeight - kPlotHeight, right,
                     buttonTop - kMargin - kLineHeight};
  counts_ = plat::Rect{left, plot_.top - kMargin - 2 * kLineHeight, right, plot_.top - kMargin};
  LayOut(plat::Rect{left, headerRect_.bottom + kMargin, right, counts_.top - kMargin});
  // LayOut has to come first: it sets scrollLines_ and has already narrowed tileArea_ to leave the
  // bar its strip at the right edge.
  if (scrollLines_ > 0) {
    scrollBar_ = plat::CreateWindow(0, plat::kScrollBarClass, "", kVisibleChild | plat::kScrollVert,
                                    right - kScrollWidth, tileArea_.top, kScrollWidth, tileArea_.Height(), window,
                                    kProgressScrollBar, nullptr);
    // The bar's range equals the range of topLine_, so a thumb position is directly the first line
    // shown.
    plat::ScrollBarSetRange(scrollBar_, 0, scrollLines_, true);
  }

  DisableOwner(owner_, window);
  plat::InvalidateRect(window, nullptr, true);
  return true;
}

void ProgressWindow::LayOut(const plat::Rect& area) {
  // A kana set sits in its chart's lines; any other TileSet (or one whose side 1 is no romanization)
  // in reading order.
  std::vector<std::string> romanizations;
  // One pair without a group or a text on side 1 is enough to give up the chart for the whole
  // TileSet.
  bool romanized = tileSet_ != nullptr;
  for (const PairKey& pair : figures_.pairs) {
    const MatchGroup* group = tileSet_ != nullptr ? tileSet_->GroupAt(pair.group) : nullptr;
    std::string text;
    if (group == nullptr || !RomanizationOf(*group, pair.row, &text)) {
      romanized = false;
      break;
    }
    romanizations.push_back(text);
  }
  // KanaChartCells leaves cells_ empty when it refuses, and Fits then flows the pairs by itself.
  kanaChart_ = romanized && KanaChartCells(romanizations, &cells_, &chartColumns_);
  // Line numbers never fall along the cells, so the last cell holds the highest one.
  chartLines_ = cells_.empty() ? 0 : cells_.back().line + 1;

  tileArea_ = area;
  scrollLines_ = 0;
  topLine_ = 0;
  int32_t height = 0;
  // No pitch above the one at which the tiles would fill the whole area fits: the search starts there.
  const int64_t count = std::max<int64_t>(1, static_cast<int64_t>(figures_.pairs.size()));
  // Worked in 64 bits so that the products cannot overflow. For an area of 620 by 234 the room is
  // 145080; with 200 pairs a pitch of 27 needs 145800 and 26 needs 135200, so Fits is first asked
  // at 26.
  const int64_t room = static_cast<int64_t>(area.Width()) * std::max<int32_t>(0, area.Height());
  pitch_ = kLargestPitch;
  while (pitch_ > kSmallestPitch && static_cast<int64_t>(pitch_) * pitch_ * count > room) --pitch_;
  while (pitch_ > kSmallestPitch && !Fits(pitch_, area, &tiles_, &height)) --pitch_;
  // The loop above stops at the smallest pitch without trying it, so this call both tests that
  // pitch and places the tiles.
  if (pitch_ == kSmallestPitch && !Fits(pitch_, area, &tiles_, &height)) {
    // Even the smallest tiles do not all fit: their lines scroll, beside a scroll bar.
    tileArea_.right = std::max(area.left + pitch_, area.right - kScrollWidth - kTileGap);
    // The narrower area may take fewer columns, so the tiles are placed again and the height is
    // measured anew. The result is ignored, since what does not fit will scroll.
    Fits(pitch_, tileArea_, &tiles_, &height);
    // Only whole lines in view count: a height of 300 at pitch 10 is 30 lines, an area 234 high
    // shows 23, and 7 remain to scroll.
    scrollLines_ = std::max<int32_t>(0, CeilDiv(height, pitch_) - tileArea_.Height() / pitch_);
  }
  // The faces are made as their tiles are first painted, at the window's device scale.
  faces_.assign(figures_.pairs.size(), SmallFace{});
  facesScale_ = 0;
}

// Sets the tiles and the total height even when it returns false; the scrolling case in LayOut
// relies on that.
bool ProgressWindow::Fits(int32_t pitch, const plat::Rect& area, std::vector<plat::Rect>* tiles,
                          int32_t* totalHeight) const {
  const size_t count = figures_.pairs.size();
  const int32_t size = pitch - kTileGap;
  std::vector<ChartCell> flow;
  const std::vector<ChartCell>* cells = &cells_;
  int32_t columns = 0, perBlock = 0, blocks = 1;
  if (kanaChart_) {
    // Lines that do not fit one above the other continue in a block to the right, as many blocks as
    // the width takes.
    columns = chartColumns_;
    const int32_t lines = std::max<int32_t>(1, chartLines_);
    const int32_t byHeight = CeilDiv(lines, std::max<int32_t>(1, area.Height() / pitch));
    // n blocks have only n - 1 gaps between them, hence the gap added to the width. With 5 columns
    // at pitch 26 in a width of 620, (620 + 14) / (130 + 14) allows 4 blocks; 16 lines in a height
    // of 234 need only 2, of 8 lines each.
    const int32_t byWidth = std::max<int32_t>(1, (area.Width() + kBlockGap) / (columns * pitch + kBlockGap));
    blocks = std::min(byHeight, byWidth);
    perBlock = CeilDiv(lines, blocks);
  } else {
    // Capping the columns at the number of pairs lets a single short line be centred; the lower
    // limit of 1 keeps the divisions valid for an empty set.
    columns = std::max<int32_t>(1, std::min<int32_t>(static_cast<int32_t>(count), area.Width() / pitch));
    flow = FlowCells(count, columns);
    cells = &flow;
    perBlock = std::max<int32_t>(1, CeilDiv(static_cast<int32_t>(count), columns));
  }
  const int32_t blockWidth = columns * pitch;
  const int32_t width = blocks * blockWidth + (blocks - 1) * kBlockGap;
  const int32_t height = perBlock * pitch;
  *totalHeight = height;
  const bool fits = width <= area.Width() && height <= area.Height();
  // Tiles that fit are centred; where they do not, the offset is held at 0 so that the first line
  // and column stay at the area's edge.
  const int32_t left = area.left + std::max<int32_t>(0, (area.Width() - width) / 2);
  const int32_t top = area.top + std::max<int32_t>(0, (area.Height() - height) / 2);
  tiles->assign(count, plat::Rect{});
  for (size_t i = 0; i < count && i < cells->size(); ++i) {
    const ChartCell& cell = (*cells)[i];
    const int32_t block = cell.line / perBlock;
    const int32_t x = left + block * (blockWidth + kBlockGap) + cell.column * pitch;
    const int32_t y = top + (cell.line % perBlock) * pitch;
    (*tiles)[i] = plat::Rect{x, y, x + size, y + size};
  }
  return fits;
}

void ProgressWindow::ShrinkFace(size_t index, int32_t side, double scale) {
  SmallFace& small = faces_[index];
  // Marked before the early returns, so a face that is missing or cannot be drawn is not tried
  // again at every paint; its rows stay empty.
  small.made = true;
  if (!sizeProbe_) sizeProbe_ = plat::CreateMemoryContext(1, 1);
  const PairKey& pair = figures_.pairs[index];
  const MatchGroup* group = tileSet_ != nullptr ? tileSet_->GroupAt(pair.group) : nullptr;
  TileTopper* face = group != nullptr ? group->FaceOfRow(pair.row, side) : nullptr;
  // Leaves 2 pixels free on each side of the picture: a pitch of 36 gives a tile of 34 and a room
  // of 30.
  const int32_t room = tiles_[index].Width() - 4;
  if (face == nullptr || room <= 0 || !sizeProbe_) return;
  plat::Size natural{0, 0};
  if (face->GetSize(sizeProbe_.get(), &natural) != 0 || natural.width <= 0 || natural.height <= 0) return;
  natural.width = std::min(natural.width, kLargestFace);
  natural.height = std::min(natural.height, kLargestFace);
  // The face is drawn at its own logical size on a surface whose device pixels are the tile's at the
  // window's scale: lines stay at least one device pixel wide, so thin strokes stay whole.
  const int32_t largest = std::max(natural.width, natural.height);
  // Larger faces shrink by their longer side, smaller ones are never enlarged. A face 120 wide in
  // a room of 30 gets 0.25, which at a device scale of 2 makes the surface's scale 0.5.
  const double shrink = largest > room ? static_cast<double>(room) / largest : 1.0;
  std::unique_ptr<plat::DrawContext> full =
      plat::CreateMemoryContext(natural.width, natural.height, shrink * scale, 100);
  if (!full || face->Draw(full.get(), plat::Rect{0, 0, natural.width, natural.height}) != 0) return;
  const plat::Size device = plat::DeviceSize(*full);
  small.width = device.width;
  small.height = device.height;
  // Each row is padded to a multiple of 4 bytes: 30 pixels take 4 bytes, 33 take 8.
  small.stride = (small.width + 31) / 32 * 4;
  small.rows.assign(static_cast<size_t>(small.stride) * static_cast<size_t>(small.height), 0);
  for (int32_t y = 0; y < small.height; ++y) {
    // Rows are stored bottom first, so y = 0 goes to the last one. Within a row the leftmost pixel
    // is the highest bit: x = 10 sets 0x20 in byte 1.
    uint8_t* row = small.rows.data() + static_cast<size_t>(small.height - 1 - y) * static_cast<size_t>(small.stride);
    for (int32_t x = 0; x < small.width; ++x)
      if (plat::DevicePixel(*full, x, y) != kPaper) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
}

void ProgressWindow::Scroll(uint16_t code, int position) {
  // Every code but the end of a scroll carries the place the bar has moved its thumb to already.
  const int32_t top = std::clamp<int32_t>(code == plat::kScrollEndScroll ? topLine_ : position, 0, scrollLines_);
  // An unchanged first line needs no repaint, which also covers the message that ends a scroll.
  if (top == topLine_) return;
  topLine_ = top;
  plat::InvalidateRect(Window(), &tileArea_, true);
}

// Scrolling moves by whole lines: a first line of 3 at pitch 10 lifts each tile by 30. An index
// past the end gives an empty rectangle.
plat::Rect ProgressWindow::TileRect(size_t index) const {
  if (index >= tiles_.size()) return plat::Rect{};
  const plat::Rect& r = tiles_[index];
  const int32_t shift = topLine_ * pitch_;
  return plat::Rect{r.left, r.top - shift, r.right, r.bottom - shift};
}

void ProgressWindow::Close() {
  // The owner is enabled before the close message is queued, so it can already take input when the
  // pop-up goes.
  EnableOwner();
  plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
}

plat::Result ProgressWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                           plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
    case plat::kMsgVScroll:
      // The low 16 bits hold the scroll code and the next 16 the thumb position, so a position is
      // never negative here.
      Scroll(static_cast<uint16_t>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
      return 0;
    case plat::kMsgKeyDown:
      if (wParam == kKeyReturn || wParam == kKeyEscape) {
        Close();
        return 0;
      }
      break;
    case plat::kMsgCommand:
      if (Window() != plat::kNoWindow && (wParam & 0xFFFF) == kProgressOkButton) {
        Close();
        return 0;
      }
      break;
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}
