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
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyEscape = 0x1B;
constexpr plat::Color kPaper = plat::Rgb(255, 255, 255);
// A face is pictured from at most this many pixels each way (a crafted TileSet's may be huge).
constexpr int32_t kLargestFace = 512;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;

// The text of a row's first face on side 1, when that is a text face: the romanization of a kana set.
bool RomanizationOf(const MatchGroup& group, int32_t row, std::string* out) {
  const TileTopper* face = group.FaceOfRow(row, 1);
  if (face == nullptr || face->TypeCode() != kTypeCodeText) return false;
  const char* text = static_cast<const Text_TileTopper*>(face)->Text();
  if (text == nullptr) return false;
  *out = text;
  return true;
}

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }
}  // namespace

ProgressWindow::ProgressWindow(plat::WindowId owner, const TileSet* tileSet, ProgressFigures figures)
    : owner_(owner), tileSet_(tileSet), figures_(std::move(figures)) {}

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
  if (okButton_ == plat::kNoWindow) plat::PostMessage(window, plat::kMsgClose, 0, 0);
  plat::SetFocus(okButton_);

  const int32_t left = client.left + kMargin;
  const int32_t right = client.right - kMargin;
  headerRect_ = plat::Rect{left, client.top + kMargin, right, client.top + kMargin + kLineHeight};
  // Under the plot one line names its ends and what it shows.
  plot_ = plat::Rect{left, buttonTop - kMargin - kLineHeight - kPlotHeight, right,
                     buttonTop - kMargin - kLineHeight};
  counts_ = plat::Rect{left, plot_.top - kMargin - 2 * kLineHeight, right, plot_.top - kMargin};
  LayOut(plat::Rect{left, headerRect_.bottom + kMargin, right, counts_.top - kMargin});

  DisableOwner(owner_, window);
  plat::InvalidateRect(window, nullptr, true);
  return true;
}

void ProgressWindow::LayOut(const plat::Rect& area) {
  // A kana set sits in its chart's lines; any other TileSet (or one whose side 1 is no romanization)
  // in reading order.
  std::vector<std::string> romanizations;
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
  kanaChart_ = romanized && KanaChartCells(romanizations, &cells_, &chartColumns_);
  chartLines_ = cells_.empty() ? 0 : cells_.back().line + 1;

  int32_t pitch = kLargestPitch;
  while (pitch > kSmallestPitch && !Fits(pitch, area, &tiles_)) --pitch;
  if (pitch == kSmallestPitch) Fits(pitch, area, &tiles_);  // as many as find room
  ShrinkFaces(0);
}

bool ProgressWindow::Fits(int32_t pitch, const plat::Rect& area, std::vector<plat::Rect>* tiles) const {
  const size_t count = figures_.pairs.size();
  const int32_t size = pitch - kTileGap;
  std::vector<ChartCell> cells;
  int32_t columns = 0, perBlock = 0, blocks = 1, blockWidth = 0;
  if (kanaChart_) {
    // Lines that do not fit one above the other continue in a block to the right.
    cells = cells_;
    columns = chartColumns_;
    perBlock = std::max<int32_t>(1, area.Height() / pitch);
    blocks = CeilDiv(std::max<int32_t>(1, chartLines_), perBlock);
    perBlock = CeilDiv(std::max<int32_t>(1, chartLines_), blocks);
  } else {
    columns = std::max<int32_t>(1, std::min<int32_t>(static_cast<int32_t>(count), area.Width() / pitch));
    cells = FlowCells(count, columns);
    perBlock = std::max<int32_t>(1, CeilDiv(static_cast<int32_t>(count), columns));
  }
  blockWidth = columns * pitch;
  const int32_t width = blocks * blockWidth + (blocks - 1) * kBlockGap;
  const int32_t height = perBlock * pitch;
  const bool fits = width <= area.Width() && height <= area.Height();
  const int32_t left = area.left + std::max<int32_t>(0, (area.Width() - width) / 2);
  const int32_t top = area.top + std::max<int32_t>(0, (area.Height() - height) / 2);
  tiles->assign(count, plat::Rect{});
  for (size_t i = 0; i < count && i < cells.size(); ++i) {
    const int32_t block = cells[i].line / perBlock;
    const int32_t x = left + block * (blockWidth + kBlockGap) + cells[i].column * pitch;
    const int32_t y = top + (cells[i].line % perBlock) * pitch;
    const plat::Rect tile{x, y, x + size, y + size};
    if (tile.right <= area.right && tile.bottom <= area.bottom) (*tiles)[i] = tile;
  }
  return fits;
}

void ProgressWindow::ShrinkFaces(int32_t side) {
  faces_.assign(figures_.pairs.size(), SmallFace{});
  std::unique_ptr<plat::DrawContext> probe = plat::CreateMemoryContext(1, 1);
  if (!probe) return;
  for (size_t i = 0; i < figures_.pairs.size(); ++i) {
    const PairKey& pair = figures_.pairs[i];
    const MatchGroup* group = tileSet_ != nullptr ? tileSet_->GroupAt(pair.group) : nullptr;
    TileTopper* face = group != nullptr ? group->FaceOfRow(pair.row, side) : nullptr;
    const int32_t room = tiles_[i].Width() - 4;
    if (face == nullptr || room <= 0) continue;
    // The face is drawn at its own size on white, then every pixel of the small picture takes the
    // pixels it covers: drawn on if any of them is.
    plat::Size natural{0, 0};
    if (face->GetSize(probe.get(), &natural) != 0 || natural.width <= 0 || natural.height <= 0) continue;
    natural.width = std::min(natural.width, kLargestFace);
    natural.height = std::min(natural.height, kLargestFace);
    std::unique_ptr<plat::DrawContext> full = plat::CreateMemoryContext(natural.width, natural.height);
    if (!full || face->Draw(full.get(), plat::Rect{0, 0, natural.width, natural.height}) != 0) continue;
    const int32_t largest = std::max(natural.width, natural.height);
    const double scale = largest > room ? static_cast<double>(room) / largest : 1.0;
    SmallFace& small = faces_[i];
    small.width = std::max<int32_t>(1, static_cast<int32_t>(natural.width * scale));
    small.height = std::max<int32_t>(1, static_cast<int32_t>(natural.height * scale));
    small.stride = (small.width + 31) / 32 * 4;
    small.rows.assign(static_cast<size_t>(small.stride) * static_cast<size_t>(small.height), 0);
    for (int32_t y = 0; y < small.height; ++y) {
      const int32_t top = static_cast<int32_t>(y / scale);
      const int32_t bottom =
          std::max(top + 1, std::min(natural.height, static_cast<int32_t>((y + 1) / scale)));
      for (int32_t x = 0; x < small.width; ++x) {
        const int32_t left = static_cast<int32_t>(x / scale);
        const int32_t right =
            std::max(left + 1, std::min(natural.width, static_cast<int32_t>((x + 1) / scale)));
        bool inked = false;
        for (int32_t sy = top; sy < bottom && !inked; ++sy)
          for (int32_t sx = left; sx < right && !inked; ++sx) inked = full->GetPixel(sx, sy) != kPaper;
        if (!inked) continue;
        const size_t row = static_cast<size_t>(small.height - 1 - y) * static_cast<size_t>(small.stride);
        small.rows[row + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
}

plat::Rect ProgressWindow::TileRect(size_t index) const {
  return index < tiles_.size() ? tiles_[index] : plat::Rect{};
}

void ProgressWindow::Close() {
  EnableOwner();
  plat::PostMessage(Window(), plat::kMsgClose, 0, 0);
}

plat::Result ProgressWindow::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                           plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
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
