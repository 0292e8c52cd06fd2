#pragma once

// Drawing on a window's retained surface, with the semantics the pictures depend on:
// lines leave out their end point, pens are one pixel wide at width 0, exclusive-or fills,
// inversion, winding polygon fills, text in rectangles, one-bit bitmaps at natural size.
// Coordinates are the window's client coordinates, in logical pixels; on a surface with more device
// pixels than logical ones the output is finer (see CreateMemoryContext below). Antialiasing is used
// only for the round pen of a large zoom.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace plat {

struct Pen {
  Color color = 0;
  int width = 0;      // 0 and 1 both draw one pixel
  bool null = false;  // draws nothing
};

struct Brush {
  Color color = 0xFFFFFF;
  bool null = false;  // fills nothing
};

Brush WhiteBrush();
Brush BlackBrush();
Brush LightGrayBrush();  // 0xC0C0C0

struct FontSpec {
  std::string face;  // empty: the system font
  int height = 0;    // pixels of the character cell; 0: the face's default size
  int weight = 400;  // 400 normal, 700 bold
  bool fixedPitch = false;
  bool italic = false;
};

// Text drawing flags.
enum : uint32_t {
  kTextTop = 0x0000,
  kTextLeft = 0x0000,
  kTextCenter = 0x0001,
  kTextRight = 0x0002,
  kTextVCenter = 0x0004,  // with kTextSingleLine only
  kTextBottom = 0x0008,   // with kTextSingleLine only
  kTextWordBreak = 0x0010,
  kTextSingleLine = 0x0020,
  kTextNoClip = 0x0100,
  kTextCalcRect = 0x0400,  // measure only: adjusts right and bottom of the rectangle, draws nothing
  kTextNoPrefix = 0x0800,
};

class DrawContext {
 public:
  virtual ~DrawContext() = default;

  // Pens, brushes and fonts are selected by value; each Select returns the previous one.
  virtual Pen SelectPen(const Pen& pen) = 0;
  virtual Brush SelectBrush(const Brush& brush) = 0;
  virtual FontSpec SelectFont(const FontSpec& font) = 0;
  virtual FontSpec CurrentFont() const = 0;

  virtual Color SetTextColor(Color color) = 0;        // returns the previous one
  virtual Color SetBackgroundColor(Color color) = 0;  // returns the previous one
  virtual bool SetBackgroundOpaque(bool opaque) = 0;  // returns the previous mode; opaque at first
  virtual Color TextColor() const = 0;
  virtual Color BackgroundColor() const = 0;
  virtual bool BackgroundOpaque() const = 0;

  virtual void FillRect(const Rect& rect, const Brush& brush) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual Point CurrentPosition() const = 0;
  // Draws with the selected pen from the current position to (x, y), leaving out (x, y) itself.
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void SetPixel(int32_t x, int32_t y, Color color) = 0;
  virtual Color GetPixel(int32_t x, int32_t y) const = 0;  // 0xFFFFFFFF outside the surface
  // Fills the polygon with the brush, nonzero winding rule, as a region (no outline).
  virtual void FillPolygon(const Point* points, int count, const Brush& brush) = 0;
  // Destination = destination XOR selected brush's colour over the rectangle at (x, y) of that size.
  virtual void PatInvert(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Destination = NOT destination.
  virtual void InvertRect(const Rect& rect) = 0;

  // Draws text in the rectangle; `length` -1 for a NUL-terminated text. Line feeds, carriage returns
  // and CR LF pairs start new lines (unless kTextSingleLine). Returns the height of the drawn text
  // (0 on failure); with kTextSingleLine and kTextVCenter or kTextBottom, the distance from rect's top
  // to the bottom of the drawn line. With kTextCalcRect it only measures and sets rect->right and
  // rect->bottom to the text's extent from rect's top-left corner. An opaque background is painted
  // behind each line's own extent only. Unless kTextNoPrefix, "&x" shows x underlined and "&&" one "&".
  // Text bytes are UTF-8 when valid, else Windows-1252 (platform/TextCodec.h).
  virtual int DrawText(const char* text, int length, Rect* rect, uint32_t format) = 0;
  // Width and height of one line of text in the current font; false on failure.
  virtual bool TextExtent(const char* text, int length, Size* out) = 0;

  // Draws a one-bit bitmap at natural size with its top-left corner at (x, y). Rows are `stride` bytes
  // apart and stored bottom row first; pixel x of a row is bit 7 - x % 8 of byte x / 8; a set bit shows
  // color1, a clear one color0. Returns false when the bitmap cannot be drawn.
  virtual bool DrawMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                              int32_t stride, Color color0, Color color1) = 0;

  // Device pixels per logical pixel (the screen's ratio times the zoom); 1 unless the surface is finer.
  virtual double DeviceScale() const { return 1.0; }
  // Draws a one-bit bitmap of device pixels (same layout as DrawMonoBitmap) with its top-left corner at
  // the device pixel where logical (x, y) begins: one bit a device pixel, so a picture made at the
  // device scale stays sharp. Where the scale is 1 it is DrawMonoBitmap.
  virtual bool DrawDeviceMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                                    int32_t stride, Color color0, Color color1) {
    return DrawMonoBitmap(x, y, width, height, rows, stride, color0, color1);
  }

  // Draws an anti-aliased polyline through the points with a round pen `width` logical pixels wide
  // (round ends and joins, so that a single point shows as a dot), the way a pen writes on paper.
  // Returns the logical rectangle it may have touched.
  virtual Rect SmoothPolyline(const PointF* points, int count, Color color, double width) = 0;

  // Clipping in client coordinates (BeginPaint sets it to the invalid part).
  virtual Rect ClipBox() const = 0;
  // Narrows the clipping to its part inside `rect` until the matching PopClip, which brings back the
  // clipping as it was. Pushes nest.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
};

// Clips the context to a rectangle for the life of the object.
class ClipTo {
 public:
  ClipTo(DrawContext* dc, const Rect& rect) : dc_(dc) { dc_->PushClip(rect); }
  ~ClipTo() { dc_->PopClip(); }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  DrawContext* dc_;
};

// A context that draws into an off-screen bitmap of the given size, white at first; for tests, tools
// and benchmarks. Its pixels can be read back with GetPixel.
std::unique_ptr<DrawContext> CreateMemoryContext(int32_t width, int32_t height);
// An off-screen context whose logical pixels are `ratio` * `zoomPercent` / 100 device pixels wide (a
// screen's device pixel ratio and the board's zoom). Layout, clipping and coordinates stay logical;
// lines, text and polygons are drawn at device resolution, one-bit bitmaps by whole device pixels, and
// from kRoundPenZoom on the one-pixel pen is round and anti-aliased.
std::unique_ptr<DrawContext> CreateMemoryContext(int32_t width, int32_t height, double ratio,
                                                 int zoomPercent);
constexpr int kRoundPenZoom = 150;
// The device pixels of an off-screen context (tests and tools).
Size DeviceSize(DrawContext& context);
Color DevicePixel(DrawContext& context, int32_t x, int32_t y);  // 0xFFFFFFFF outside
// Saves an off-screen context's pixels as PNG (tools and tests); false on failure.
bool SaveMemoryContext(DrawContext& context, const std::string& path);

}  // namespace plat
