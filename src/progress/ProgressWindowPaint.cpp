/*
 * Draws the window's content: heading, tinted tiles, counts with their colour key, and the 30-day
 * plot. PaintContent runs the parts in order and first drops the face pictures if the device scale
 * has changed. PaintTile makes a missing picture through ShrinkFace and keeps it in faces_, so
 * later paints at the same scale reuse it.
 */
#include <algorithm>
#include <cstdio>

#include "platform/DrawContext.h"
#include "progress/ProgressWindow.h"
#include "progress/ProgressWindowLayout.h"

using namespace progresswindow;

plat::Color TintOf(PairStanding standing) {
  switch (standing) {
    case PairStanding::kNew:
      return kTintNew;
    case PairStanding::kLearningLow:
      return kTintLearningLow;
    case PairStanding::kLearningMiddle:
      return kTintLearningMiddle;
    case PairStanding::kLearningHigh:
      return kTintLearningHigh;
    case PairStanding::kLearned:
      return kTintLearned;
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return kTintNew;
}

void ProgressWindow::PaintTile(plat::DrawContext* dc, size_t index) {
  const plat::Rect r = TileRect(index);
  // A pair without a place has an empty rectangle and is skipped.
  if (r.Width() <= 0) return;
  const plat::Color tint = TintOf(figures_.standings[index]);
  dc->FillRect(r, BrushOf(tint));
  plat::Pen shadow;
  shadow.color = kShadow;
  const plat::Pen previous = dc->SelectPen(shadow);
  // Shades the right and bottom edges. The last stroke aims one pixel past the left edge, so the
  // corner pixel is covered even where a line leaves out its end point.
  dc->MoveTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left - 1, r.bottom - 1);
  dc->SelectPen(previous);
  // facesScale_ must already be the scale of `dc`, as PaintContent sees to; it is also the divisor
  // below.
  if (!faces_[index].made) ShrinkFace(index, 0, facesScale_);
  const SmallFace& face = faces_[index];
  // Without a picture the tile still shows its tint, and so its standing.
  if (face.rows.empty()) return;
  // The picture is in device pixels: centred by its logical size.
  const int32_t width = static_cast<int32_t>(face.width / facesScale_);
  const int32_t height = static_cast<int32_t>(face.height / facesScale_);
  // Position is logical, size in device pixels. At scale 2 a picture 60 pixels wide counts as 30,
  // so in a tile 34 wide it starts 2 from the left.
  dc->DrawDeviceMonoBitmap(r.left + (r.Width() - width) / 2, r.top + (r.Height() - height) / 2, face.width,
                           face.height, face.rows.data(), face.stride, tint, kInk);
}

void ProgressWindow::PaintCounts(plat::DrawContext* dc) {
  // The first line is the tints' key: each count follows the swatches of its tints.
  struct Entry {
    std::vector<plat::Color> tints;
    const char* label;
    int32_t count;
  };
  const Entry entries[] = {
      {{kTintNew}, "new", figures_.newPairs},
      {{kTintLearningLow, kTintLearningMiddle, kTintLearningHigh}, "learning", figures_.learning},
      {{kTintLearned}, "learned", figures_.learned},
  };
  int32_t x = counts_.left;
  const int32_t middle = counts_.top + kLineHeight / 2;
  for (const Entry& entry : entries) {
    for (plat::Color tint : entry.tints) {
      // A swatch is a shadow square of 10 with the tint inset by one pixel, leaving 8 by 8 of
      // colour.
      const plat::Rect swatch{x, middle - kSwatch / 2, x + kSwatch, middle + kSwatch / 2};
      dc->FillRect(swatch, BrushOf(kShadow));
      dc->FillRect(plat::Rect{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1},
                   BrushOf(tint));
      x += kSwatch + 1;
    }
    char text[64];
    std::snprintf(text, sizeof text, " %d %s", entry.count, entry.label);
    plat::Rect area{x, counts_.top, counts_.right, counts_.top + kLineHeight};
    dc->DrawText(text, -1, &area, kLine);
    // The text's measured width decides where the next entry starts, so longer counts push the
    // later ones to the right.
    plat::Size extent{0, 0};
    dc->TextExtent(text, -1, &extent);
    x += extent.width + 3 * kMargin;
  }
  char due[128];
  std::snprintf(due, sizeof due, "Due today: %d, tomorrow: %d, this week: %d", figures_.dueToday,
                figures_.dueTomorrow, figures_.dueThisWeek);
  plat::Rect area{counts_.left, counts_.top + kLineHeight, counts_.right, counts_.bottom};
  dc->DrawText(due, -1, &area, kLine);
}

void ProgressWindow::PaintPlot(plat::DrawContext* dc) {
  const plat::Rect frame = plot_;
  dc->FillRect(frame, BrushOf(kShadow));
  const plat::Rect inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  dc->FillRect(inside, plat::WhiteBrush());

  // Starting at 1 keeps the scale above zero when there are no reviews and no learned pairs, as
  // yOf divides by it.
  int32_t most = 1;
  for (const ProgressDay& day : figures_.days) most = std::max({most, day.reviews, day.learned});
  // The scale's top, a round figure above the largest.
  const int32_t steps[] = {5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000};
  // Stays at the largest value itself when that exceeds the last step. A largest value of 30 gives
  // 50, and 3 gives 5.
  int32_t top = most;
  for (int32_t step : steps)
    if (step >= most) {
      top = step;
      break;
    }
  // One pixel stays free above and below: 0 maps to inside.bottom - 1 and the scale's top to
  // inside.top + 1. In a plot 104 high this leaves 100, so 30 on a scale of 50 rises 60 pixels.
  const int32_t height = inside.Height() - 2;
  auto yOf = [&](int32_t value) {
    return inside.bottom - 1 - static_cast<int32_t>(static_cast<int64_t>(value) * height / top);
  };
  // The grid line marks half the scale, rounded down: on a scale of 5 it stands at 2.
  dc->FillRect(plat::Rect{inside.left, yOf(top / 2), inside.right, yOf(top / 2) + 1}, BrushOf(kGrid));

  const int32_t days = ProgressFigures::kDays;
  // Multiplying before dividing spreads the spare pixels over the days. For an inside width of 622
  // the first days start at 0, 20 and 41, and day 30 lands exactly on the right edge.
  auto leftOf = [&](int32_t day) { return inside.left + day * inside.Width() / days; };
  for (int32_t d = 0; d < days; ++d) {
    const int32_t reviews = figures_.days[static_cast<size_t>(d)].reviews;
    if (reviews <= 0) continue;
    // Each bar gives up a pixel on both sides, so neighbouring bars stand two apart.
    dc->FillRect(plat::Rect{leftOf(d) + 1, yOf(reviews), leftOf(d + 1) - 1, inside.bottom - 1},
                 BrushOf(kPlotReviews));
  }
  plat::Pen line;
  line.color = kPlotLearned;
  line.width = 2;
  const plat::Pen previous = dc->SelectPen(line);
  // Drawn after the bars so that the line lies over them, with each point in the middle of its
  // day's column.
  for (int32_t d = 0; d < days; ++d) {
    const int32_t x = (leftOf(d) + leftOf(d + 1)) / 2;
    const int32_t y = yOf(figures_.days[static_cast<size_t>(d)].learned);
    if (d == 0)
      dc->MoveTo(x, y);
    else
      dc->LineTo(x, y);
  }
  dc->SelectPen(previous);

  char scale[32];
  std::snprintf(scale, sizeof scale, "%d", top);
  plat::Rect scaleArea{inside.left + 3, inside.top + 1, inside.right, inside.top + kLineHeight};
  dc->DrawText(scale, -1, &scaleArea, kLine);

  // Build keeps this line free between the plot and the button.
  const plat::Rect under{frame.left, frame.bottom, frame.right, frame.bottom + kLineHeight};
  plat::Rect area = under;
  dc->DrawText("30 days ago", -1, &area, kLine);
  area = under;
  dc->DrawText("today", -1, &area, kLine | plat::kTextRight);
  // The key in the middle: a bar for the reviews, a line for the learned pairs.
  const char kReviews[] = " reviews per day";
  const char kLearned[] = " learned pairs";
  plat::Size reviewsSize{0, 0}, learnedSize{0, 0};
  dc->TextExtent(kReviews, -1, &reviewsSize);
  dc->TextExtent(kLearned, -1, &learnedSize);
  // Centres the whole key by its total width; the steps in x below must add up to the same sum.
  // With texts of 100 and 90 it is 10 + 100 + 16 + 20 + 90 = 236.
  int32_t x = (under.left + under.right -
               (kSwatch + reviewsSize.width + 2 * kMargin + 2 * kSwatch + learnedSize.width)) /
              2;
  const int32_t middle = (under.top + under.bottom) / 2;
  dc->FillRect(plat::Rect{x, middle - kSwatch / 2, x + kSwatch, middle + kSwatch / 2}, BrushOf(kPlotReviews));
  area = plat::Rect{x + kSwatch, under.top, under.right, under.bottom};
  dc->DrawText(kReviews, -1, &area, kLine);
  x += kSwatch + reviewsSize.width + 2 * kMargin;
  dc->FillRect(plat::Rect{x, middle - 1, x + 2 * kSwatch, middle + 1}, BrushOf(kPlotLearned));
  area = plat::Rect{x + 2 * kSwatch, under.top, under.right, under.bottom};
  dc->DrawText(kLearned, -1, &area, kLine);
}

void ProgressWindow::PaintContent(plat::DrawContext* dc) {
  dc->SetTextColor(kText);
  dc->SetBackgroundOpaque(false);
  plat::Rect header = headerRect_;
  dc->DrawText(header_.c_str(), -1, &header, kLine);
  // Pictures hold device pixels, so they are of no use at another scale. This must precede the
  // tiles, as facesScale_ is 0 until the first paint.
  if (facesScale_ != dc->DeviceScale()) {
    faces_.assign(figures_.pairs.size(), SmallFace{});
    facesScale_ = dc->DeviceScale();
  }
  {
    // Only the tiles in view, and within the part being painted.
    plat::ClipTo clip(dc, tileArea_);
    const plat::Rect box = dc->ClipBox();
    for (size_t i = 0; i < tiles_.size(); ++i) {
      const plat::Rect r = TileRect(i);
      // Tiles scrolled out of view fail this test, so their faces are not made until they are
      // first seen.
      if (r.right > box.left && r.left < box.right && r.bottom > box.top && r.top < box.bottom) PaintTile(dc, i);
    }
  }
  // The counts and the plot lie outside tileArea_, so they are drawn after the block that holds
  // the clip.
  PaintCounts(dc);
  PaintPlot(dc);
}
