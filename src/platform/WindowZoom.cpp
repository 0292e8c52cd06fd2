// Zoom of a window and the mapping between its logical pixels, the widget's pixels and the surface's
// device pixels; and showing what window contexts drew.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "platform/QtWidgetRecord.h"

namespace plat {

using detail::FindRecord;
using detail::WindowRecord;

namespace detail {

int ZoomOf(const WindowRecord& record) {
  const WindowRecord* at = &record;
  // Children follow their top-level window; the chain is short and ends at a top-level window.
  for (int depth = 0; at != nullptr && !at->topLevel && depth < 64; ++depth) at = FindRecord(at->parent);
  return at != nullptr && at->topLevel ? at->zoom : 100;
}

QPoint ToLogical(const WindowRecord& record, const QPointF& widgetPoint) {
  const int zoom = ZoomOf(record);
  if (zoom == 100) return widgetPoint.toPoint();
  return QPoint(static_cast<int>(std::floor(widgetPoint.x() * 100.0 / zoom)),
                static_cast<int>(std::floor(widgetPoint.y() * 100.0 / zoom)));
}

QRect ToWidget(int zoom, const QRect& logical) {
  if (zoom == 100) return logical;
  // Each edge goes to the first widget pixel that reads back as that logical pixel (see ToLogical).
  const auto edge = [zoom](int64_t v) { return static_cast<int>((v * zoom + (v > 0 ? 99 : 0)) / 100); };
  const int left = edge(logical.left()), top = edge(logical.top());
  return QRect(left, top, edge(static_cast<int64_t>(logical.left()) + logical.width()) - left,
               edge(static_cast<int64_t>(logical.top()) + logical.height()) - top);
}

QSize LogicalClientSize(const WindowRecord& record) {
  if (!record.client) return QSize();
  const QSize size = record.client->size();
  const int zoom = ZoomOf(record);
  if (zoom == 100) return size;
  return QSize(static_cast<int>(static_cast<int64_t>(size.width()) * 100 / zoom),
               static_cast<int>(static_cast<int64_t>(size.height()) * 100 / zoom));
}

QRect ShownArea(const WindowRecord& record, const QRect& device) {
  const double ratio = record.client ? record.client->devicePixelRatioF() : 1.0;
  return WidgetArea(device, ratio);
}

namespace {

// The windows whose contexts drew something not yet on the screen.
std::vector<WindowId>& Unshown() {
  static std::vector<WindowId> windows;
  return windows;
}

void ShowOnReturnToLoop() {
  static bool connected = false;
  if (connected || QCoreApplication::instance() == nullptr) return;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return;
  connected = true;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ShowDrawing(); });
}

}  // namespace

void ServiceDisplayConnection() {
  if (QCoreApplication::instance() == nullptr) return;
  // The toolkit's platform plugins service their connection when the event dispatcher says that the
  // loop woke; saying it here delivers no event to any object but the plugin's own.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) Q_EMIT dispatcher->awake();
}

void QueueShow(WindowRecord& record, const QRect& widgetArea) {
  if (widgetArea.isEmpty()) return;
  if (record.unshown.isEmpty()) Unshown().push_back(record.id);
  record.unshown += widgetArea;
  ShowOnReturnToLoop();
}

}  // namespace detail

void ShowDrawing() {
  std::vector<WindowId> windows;
  windows.swap(detail::Unshown());
  for (WindowId window : windows) {
    WindowRecord* record = FindRecord(window);
    if (record == nullptr) continue;
    const QRegion area = record->unshown;
    record->unshown = QRegion();
    // repaint() puts the picture on the screen before returning, also when the thread blocks next.
    if (!area.isEmpty() && record->client && record->client->isVisible()) record->client->repaint(area);
  }
  if (!windows.empty()) detail::ServiceDisplayConnection();
}

void SetWindowZoom(WindowId window, int percent) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->topLevel || percent <= 0 || percent == record->zoom) return;
  record->zoom = percent;
  detail::SyncClientSize(*record);
}

Size ClientSizeAtZoom(WindowId window, int percent) {
  const WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->topLevel || !record->client || record->minimized || percent <= 0)
    return Size{};
  const QSize size = record->client->size();
  return Size{static_cast<int32_t>(static_cast<int64_t>(size.width()) * 100 / percent),
              static_cast<int32_t>(static_cast<int64_t>(size.height()) * 100 / percent)};
}

int GetWindowZoom(WindowId window) {
  const WindowRecord* record = FindRecord(window);
  return record != nullptr ? detail::ZoomOf(*record) : 100;
}

}  // namespace plat
