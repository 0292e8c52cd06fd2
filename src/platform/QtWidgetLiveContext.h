#pragma once

// A drawing context for a window outside painting: it draws on the window's surface through an image
// context and hands the part each operation touched to `show`, which collects it; the collected
// drawing reaches the screen when the context is released, before the thread waits and when the loop
// runs (ShowDrawing), because the program blocks the thread while it animates. Includes Qt.

#include <QRect>
#include <functional>
#include <memory>

#include "platform/DrawContext.h"

namespace plat::detail {

class QtWidgetLiveContext : public DrawContext {
 public:
  QtWidgetLiveContext(std::unique_ptr<DrawContext> inner, QRect bounds,
                      std::function<void(const QRect&)> show);
  ~QtWidgetLiveContext() override;

  Pen SelectPen(const Pen& pen) override {
    penWidth_ = pen.width;
    return inner_->SelectPen(pen);
  }
  Brush SelectBrush(const Brush& brush) override { return inner_->SelectBrush(brush); }
  FontSpec SelectFont(const FontSpec& font) override { return inner_->SelectFont(font); }
  FontSpec CurrentFont() const override { return inner_->CurrentFont(); }
  Color SetTextColor(Color color) override { return inner_->SetTextColor(color); }
  Color SetBackgroundColor(Color color) override { return inner_->SetBackgroundColor(color); }
  bool SetBackgroundOpaque(bool opaque) override { return inner_->SetBackgroundOpaque(opaque); }
  Color TextColor() const override { return inner_->TextColor(); }
  Color BackgroundColor() const override { return inner_->BackgroundColor(); }
  bool BackgroundOpaque() const override { return inner_->BackgroundOpaque(); }
  Point CurrentPosition() const override { return inner_->CurrentPosition(); }
  Color GetPixel(int32_t x, int32_t y) const override { return inner_->GetPixel(x, y); }
  bool TextExtent(const char* text, int length, Size* out) override {
    return inner_->TextExtent(text, length, out);
  }
  Rect ClipBox() const override { return inner_->ClipBox(); }
  void PushClip(const Rect& rect) override { inner_->PushClip(rect); }
  void PopClip() override { inner_->PopClip(); }
  void MoveTo(int32_t x, int32_t y) override { inner_->MoveTo(x, y); }

  void FillRect(const Rect& rect, const Brush& brush) override;
  void LineTo(int32_t x, int32_t y) override;
  void SetPixel(int32_t x, int32_t y, Color color) override;
  void FillPolygon(const Point* points, int count, const Brush& brush) override;
  void PatInvert(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void InvertRect(const Rect& rect) override;
  int DrawText(const char* text, int length, Rect* rect, uint32_t format) override;
  bool DrawMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                      int32_t stride, Color color0, Color color1) override;
  Rect SmoothPolyline(const PointF* points, int count, Color color, double width) override;

 private:
  void Show(const QRect& area);

  std::unique_ptr<DrawContext> inner_;
  QRect bounds_;
  std::function<void(const QRect&)> show_;
  int penWidth_ = 1;
};

}  // namespace plat::detail
