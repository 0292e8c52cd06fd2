// Painting: invalid regions, the paint message, "update now" and contexts for a window's surface.

#include <QPainter>
#include <algorithm>

#include "platform/Internal.h"
#include "platform/QtWidgetDispatcher.h"
#include "platform/QtWidgetLiveContext.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

using detail::FindRecord;
using detail::WindowRecord;

namespace detail {

namespace {

QColor ToQColor(Color color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

bool HasSurface(const WindowRecord& record) { return !record.surface.isNull() && record.client; }

bool IsShown(const WindowRecord& record) { return record.client && record.client->isVisible(); }

// The client area in logical pixels, as far as the surface reaches.
QRect LogicalBounds(const WindowRecord& record) {
  return QRect(QPoint(0, 0), LogicalSize(record.surface.size(), record.resolution.scale));
}

// The widget pixels that show a logical rectangle of the client area.
QRect ShownLogical(const WindowRecord& record, const QRect& logical) {
  return ShownArea(record, DeviceRect(logical, record.resolution.scale));
}

// Takes the invalid region out of the record, erasing it first when that was asked for.
QRegion TakeInvalid(WindowRecord& record) {
  const QRect bounds = LogicalBounds(record);
  const QRegion region = record.invalid & QRegion(bounds);
  if (record.erase && record.windowClass->info.hasBackground && !region.isEmpty() && !SurfaceBlank(record)) {
    if (region == QRegion(bounds) && DeviceRect(bounds, record.resolution.scale) == record.surface.rect()) {
      // Erased whole: the surface is blank again, and needs no filling until something draws.
      BlankSurface(record);
    } else {
      // Rows without pixels of their own are background already.
      QPainter painter(&record.surface);
      const QColor color = SurfaceBackground(record);
      for (const QRect& r : region) {
        QRect device = DeviceRect(r, record.resolution.scale);
        device.setTop(std::max(device.top(), record.filledTop));
        device.setBottom(std::min(device.bottom(), record.filledBottom - 1));
        if (!device.isEmpty()) painter.fillRect(device, color);
      }
    }
  }
  // An erased part shows the background whether or not the paint draws on it: the screen must not
  // keep what was there before (after a zoom, pieces of the larger tiles).
  if (record.erase && record.windowClass->info.hasBackground && record.client)
    for (const QRect& r : region) record.client->update(ShownLogical(record, r));
  record.invalid = QRegion();
  record.erase = false;
  return region;
}

}  // namespace

QColor SurfaceBackground(const WindowRecord& record) {
  const WindowClass& info = record.windowClass->info;
  return info.hasBackground ? ToQColor(info.background) : QColor(Qt::white);
}

void FillBlankSurface(WindowRecord& record, const QRect& device) {
  const QRect reach = device.intersected(record.surface.rect());
  if (reach.isEmpty()) return;
  int top = reach.top(), bottom = reach.bottom() + 1;
  if (top >= record.filledTop && bottom <= record.filledBottom) return;
  // The filled rows stay one band: it grows over the rows between.
  const bool blank = SurfaceBlank(record);
  if (!blank) {
    top = std::min(top, record.filledTop);
    bottom = std::max(bottom, record.filledBottom);
  }
  const QRgb color = SurfaceBackground(record).rgb();
  uchar* bits = record.surface.bits();
  const qsizetype stride = record.surface.bytesPerLine();
  const int width = record.surface.width();
  for (int y = top; y < bottom; ++y) {
    if (!blank && y >= record.filledTop && y < record.filledBottom) continue;
    std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride), width, color);
  }
  record.filledTop = top;
  record.filledBottom = bottom;
}

void FillBlankSurface(WindowRecord& record) { FillBlankSurface(record, record.surface.rect()); }

void SchedulePaint() { QtWidgetDispatcher::Instance().PostPaint(); }

void PaintWindowNow(WindowRecord& record) {
  const WindowId window = record.id;
  record.paintBegun = false;
  SendMessage(window, kMsgPaint, 0, 0);
  WindowRecord* live = FindRecord(window);
  if (live != nullptr && HasSurface(*live) && !live->invalid.isEmpty()) {
    if (live->paintBegun) {
      // Invalidated again while it painted: that part gets a paint message of its own.
      SchedulePaint();
    } else {
      // A procedure that handled the message without beginning to paint must not be asked forever.
      const QRegion region = TakeInvalid(*live);
      for (const QRect& r : region) live->client->update(ShownLogical(*live, r));
    }
  }
}

void PaintPendingWindows() {
  for (WindowRecord* record : AllRecords()) {
    WindowRecord* live = FindRecord(record->id);
    if (live == nullptr || !HasSurface(*live) || live->invalid.isEmpty() || !IsShown(*live)) continue;
    PaintWindowNow(*live);
  }
}

void SyncClientSize(WindowRecord& record) {
  if (!record.client || record.minimized) return;
  const QSize size = LogicalClientSize(record);
  const double ratio = record.client->devicePixelRatioF();
  const Resolution resolution = ResolutionFor(ratio, ZoomOf(record));
  const bool control = record.windowClass->control;
  const bool rescaled = !control && (resolution.scale != record.resolution.scale ||
                                     resolution.smoothPen != record.resolution.smoothPen);
  if (size == record.lastSize && !rescaled) return;
  const QSize before = record.lastSize;
  record.lastSize = size;
  if (!control) {
    const uint32_t style = record.windowClass->info.style;
    const bool redrawAll = rescaled || ((style & kClassHRedraw) && before.width() != size.width()) ||
                           ((style & kClassVRedraw) && before.height() != size.height());
    // The surface covers the widget's device pixels; it is made anew only when that changes, and the
    // old picture is kept only where it stays valid. A surface that keeps nothing of the old one is
    // blank: all background.
    const QSize deviceSize = DeviceSize(record.client->size(), ratio);
    const bool keeps = !record.surface.isNull() && !SurfaceBlank(record) && !redrawAll;
    if (record.surface.size() != deviceSize) {
      QImage grown(deviceSize, QImage::Format_RGB32);
      if (keeps) {
        grown.fill(SurfaceBackground(record));
        const QRect band(0, record.filledTop, record.surface.width(), record.filledBottom - record.filledTop);
        QPainter painter(&grown);
        painter.drawImage(band.topLeft(), record.surface, band);
      }
      record.surface = std::move(grown);
      record.filledTop = 0;
      record.filledBottom = keeps ? record.surface.height() : 0;
    } else if (rescaled) {
      BlankSurface(record);
    }
    record.resolution = resolution;
    if (before.width() >= 0) {
      if (redrawAll) {
        InvalidateRect(record.id, nullptr, true);
      } else {
        // Only the part that came into view needs painting.
        const QRegion exposed =
            QRegion(0, 0, size.width(), size.height()) - QRegion(0, 0, before.width(), before.height());
        if (!exposed.isEmpty()) {
          record.invalid += exposed;
          record.erase = true;
          SchedulePaint();
        }
      }
    }
    if (size != before) SendMessage(record.id, kMsgSize, 0, PackPoint(size.width(), size.height()));
  }
}

void SyncMinimized(WindowRecord& record, bool minimized) {
  if (record.minimized == minimized) return;
  record.minimized = minimized;
  if (minimized) {
    record.lastSize = QSize(0, 0);
    SendMessage(record.id, kMsgSize, 0, 0);
    return;
  }
  // Restored: the size message tells the client size again, and everything is repainted.
  record.lastSize = QSize(-1, -1);
  SyncClientSize(record);
  if (WindowRecord* live = FindRecord(record.id)) {
    if (!live->windowClass->control) InvalidateRect(live->id, nullptr, true);
  }
}

void SyncClientOrigin(WindowRecord& record) {
  if (!record.client || record.windowClass->control) return;
  // A child's place is in its parent's logical pixels, which the zoom divides.
  const QPoint origin = record.topLevel ? record.client->mapToGlobal(QPoint(0, 0))
                                        : ToLogical(record, QPointF(record.client->pos()));
  if (origin == record.lastOrigin) return;
  record.lastOrigin = origin;
  SendMessage(record.id, kMsgMove, 0, PackPoint(origin.x(), origin.y()));
}

}  // namespace detail

namespace {

// What a context on a window's surface does before each operation that uses the surface's pixels.
std::function<void(const QRect&)> FillBlankSurfaceOf(WindowId window) {
  return [window](const QRect& device) {
    if (WindowRecord* live = FindRecord(window)) detail::FillBlankSurface(*live, device);
  };
}

}  // namespace

void InvalidateRect(WindowId window, const Rect* rect, bool erase) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->destroying) return;
  if (!detail::HasSurface(*record)) {
    if (record->client) record->client->update();
    return;
  }
  const QRect all = detail::LogicalBounds(*record);
  const QRect area =
      rect == nullptr
          ? all
          : QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)).intersected(all);
  if (area.isEmpty() && rect != nullptr) return;
  record->invalid += area;
  if (erase) record->erase = true;
  if (detail::IsShown(*record)) detail::SchedulePaint();
}

void UpdateWindow(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !detail::HasSurface(*record) || !detail::IsShown(*record)) return;
  if (record->invalid.isEmpty()) return;
  const QRect touched = record->invalid.boundingRect();
  detail::PaintWindowNow(*record);
  record = FindRecord(window);
  // repaint() puts the picture on the screen before returning, also when the thread blocks next.
  if (record != nullptr && record->client && record->client->isVisible()) {
    record->client->repaint(detail::ShownLogical(*record, touched));
    // The program may block right after: the picture must be on its way to the display now.
    detail::ServiceDisplayConnection();
  }
}

std::unique_ptr<DrawContext> BeginPaint(WindowId window, Rect* paintRect) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !detail::HasSurface(*record)) {
    if (paintRect != nullptr) paintRect->SetEmpty();
    return CreateMemoryContext(1, 1);
  }
  record->paintBegun = true;
  const QRegion region = detail::TakeInvalid(*record);
  const QRect box = region.boundingRect();
  if (paintRect != nullptr) *paintRect = Rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  // An empty clip would mean "everything" to the image context; nothing is invalid, so clip to a
  // rectangle outside the surface.
  const QRegion clip = region.isEmpty() ? QRegion(-2, -2, 1, 1) : region;
  QPointer<QWidget> client = record->client;
  return detail::MakeImageContext(
      &record->surface, clip,
      [client, window](const QRect& touched) {
        WindowRecord* live = FindRecord(window);
        if (client && live != nullptr) client->update(detail::ShownArea(*live, touched));
      },
      record->resolution, FillBlankSurfaceOf(window));
}

std::unique_ptr<DrawContext> GetDC(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !detail::HasSurface(*record)) return nullptr;
  // What the context draws is collected and shown in batches (see ShowDrawing).
  auto show = [window](const QRect& touched) {
    if (WindowRecord* live = FindRecord(window))
      detail::QueueShow(*live, detail::ShownLogical(*live, touched));
  };
  auto inner = detail::MakeImageContext(&record->surface, QRegion(), nullptr, record->resolution,
                                        FillBlankSurfaceOf(window));
  if (inner == nullptr) return nullptr;
  return std::make_unique<detail::QtWidgetLiveContext>(std::move(inner), detail::LogicalBounds(*record),
                                                       show);
}

}  // namespace plat
