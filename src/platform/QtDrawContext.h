#pragma once

// The one drawing context of the platform: draws on a QImage with Win32 drawing semantics.
// Includes Qt.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Internal.h"

namespace plat::detail {

class QtDrawContext : public DrawContext {
 public:
  // Draws on `image` (not owned unless `owned` is given), clipped to `clip` (logical coordinates;
  // empty: the whole image). `flush` gets the touched part in image (device) pixels; `prepare` is
  // called before each operation that writes or reads the image's pixels, with the part it may reach.
  QtDrawContext(QImage* image, const QRegion& clip, std::function<void(const QRect&)> flush,
                std::unique_ptr<QImage> owned = nullptr, Resolution resolution = Resolution(),
                std::function<void(const QRect&)> prepare = nullptr);
  ~QtDrawContext() override;

  Pen SelectPen(const Pen& pen) override;
  Brush SelectBrush(const Brush& brush) override;
  FontSpec SelectFont(const FontSpec& font) override;
  FontSpec CurrentFont() const override { return fontSpec_; }

  Color SetTextColor(Color color) override;
  Color SetBackgroundColor(Color color) override;
  bool SetBackgroundOpaque(bool opaque) override;
  Color TextColor() const override { return textColor_; }
  Color BackgroundColor() const override { return backColor_; }
  bool BackgroundOpaque() const override { return opaque_; }

  void FillRect(const Rect& rect, const Brush& brush) override;
  void MoveTo(int32_t x, int32_t y) override;
  Point CurrentPosition() const override { return position_; }
  void LineTo(int32_t x, int32_t y) override;
  void SetPixel(int32_t x, int32_t y, Color color) override;
  Color GetPixel(int32_t x, int32_t y) const override;
  void FillPolygon(const Point* points, int count, const Brush& brush) override;
  void PatInvert(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void InvertRect(const Rect& rect) override;

  int DrawText(const char* text, int length, Rect* rect, uint32_t format) override;
  bool TextExtent(const char* text, int length, Size* out) override;

  bool DrawMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                      int32_t stride, Color color0, Color color1) override;
  double DeviceScale() const override { return scale_; }
  bool DrawDeviceMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                            int32_t stride, Color color0, Color color1) override;

  Rect SmoothPolyline(const PointF* points, int count, Color color, double width) override;
  Rect ClipBox() const override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;

  // Ends pending painter work so that the image can be read or written directly.
  void Finish() { EndPainter(); }

  // The image this context owns (an off-screen context), or null.
  QImage* OwnedImage() const { return owned_.get(); }

 private:
  QPainter& Painter();
  void EndPainter();
  // Runs `prepare_` for the device pixels an operation may write (within the clip) or read: every
  // operation that uses the image's pixels calls it first (PutPixel and Painter leave that to their
  // callers).
  void Prepare(const QRect& device) const;
  void PrepareRead(const QRect& device) const;
  bool InClip(int32_t x, int32_t y) const;
  // Device pixel edge of a logical coordinate.
  int Dev(int64_t v) const;
  // The device pixels of a logical rectangle.
  QRect DevRect(const QRect& logical) const;
  bool InLogical(int32_t x, int32_t y) const;
  void PutPixel(int32_t x, int32_t y, Color color);  // device coordinates
  void PutLogicalPixel(int32_t x, int32_t y, Color color);
  void Touch(const QRect& logical);
  // A line that leaves out its end point, in device pixels, `thickness` pixels across.
  void ThinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int thickness);
  void SmoothLine(const Point& from, const Point& to, int width);
  void FillWithOp(const QRect& area, Color color, QPainter::CompositionMode mode);  // device area
  // One round-ended anti-aliased segment straight into a 32-bit image (device coordinates), for the
  // pen's many short segments, where a painter would cost more than the pixels.
  void SmoothSegment(double x0, double y0, double x1, double y1, double radius, Color color);
  const QFont& Font();

  std::unique_ptr<QImage> owned_;
  QImage* image_;
  double scale_ = 1.0;
  bool smoothPen_ = false;
  QSize logicalSize_;
  QRegion clip_;  // device pixels; never empty: the whole image when no clip was given
  std::vector<QRect> clipRects_;
  QRect clipBounds_;  // device pixels
  QRect logicalClipBounds_;
  struct SavedClip {
    QRegion clip;
    std::vector<QRect> rects;
    QRect bounds;
    QRect logicalBounds;
  };
  std::vector<SavedClip> savedClips_;  // PushClip's, innermost last
  std::function<void(const QRect&)> flush_;
  std::function<void(const QRect&)> prepare_;
  QRect touched_;
  std::unique_ptr<QPainter> painter_;

  Pen pen_;
  Brush brush_;
  FontSpec fontSpec_ = ContextDefaultFont();
  bool fontResolved_ = false;
  QFont font_;
  Color textColor_ = 0x000000;
  Color backColor_ = 0xFFFFFF;
  bool opaque_ = true;
  Point position_;
  // The device pixel of the logical point `devicePositionOf_` (the last thin line's end).
  Point devicePositionOf_{INT32_MIN, INT32_MIN};
  Point devicePosition_;
};

}  // namespace plat::detail
