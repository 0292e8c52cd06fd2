// Creating and destroying windows: the Qt widgets behind them, their first messages and their end.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/Menu.h"
#include "platform/QtClientWidget.h"
#include "platform/QtFrameExtents.h"
#include "platform/QtFrameWidget.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

namespace detail {

namespace {

// The frame shows what the style asks for and nothing more: a caption gives a title bar, the system
// menu a close box, and the minimise and maximise boxes only come with their own style bits.
// Dialogs and owned windows say that they are dialogs, which also keeps an owned one above its owner.
Qt::WindowFlags FlagsFor(uint32_t style, uint32_t exStyle, bool dialogLike) {
  Qt::WindowFlags flags = (dialogLike ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
  const bool caption = (style & kStyleCaption) == kStyleCaption || !(style & kStylePopup);
  if (caption) {
    flags |= Qt::WindowTitleHint;
    if (style & kStyleSysMenu) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (style & kStyleMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
      if (style & kStyleMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    }
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if (exStyle & kExStyleTopmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Places a new top-level window by its outer rectangle. A window left to the platform gets the default
// size, cascades, and fits the screen's available area: moved in first, shrunk only when it is larger.
void PlaceTopLevel(WindowRecord& record, int32_t x, int32_t y, int32_t width, int32_t height) {
  static int cascade = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const bool defaultSize = width == kUseDefault || height == kUseDefault;
  if (defaultSize) {
    width = std::min(800, area.width());
    height = std::min(600, area.height());
  }
  if (x == kUseDefault || y == kUseDefault) {
    const int step = 26 * (cascade++ % 8);
    x = std::max(area.left(), std::min(area.left() + 40 + step, area.right() + 1 - width));
    y = std::max(area.top(), std::min(area.top() + 40 + step, area.bottom() + 1 - height));
  }
  // The window manager frames the window only once it is shown; ask now what it will add, once the
  // window says whether it can be resized (a fixed-size window gets no resize handle).
  SetFrameGeometry(record, QRect(x, y, std::max(width, 1), std::max(height, 1)));
  record.frame->winId();
  record.frameMargins = QueryNewFrameMargins(record.frame);
  PlaceOuter(record, QRect(x, y, width, height));
}

void FreeWindowWidgets(WindowRecord& record) {
  for (auto& timer : record.timers) {
    timer.second->stop();
    timer.second->deleteLater();
  }
  record.timers.clear();
  ReleaseMenu(record);
  QWidget* widget = record.topLevel ? record.frame.data() : record.client.data();
  if (widget != nullptr) {
    widget->setProperty(kWindowIdProperty, QVariant());
    if (record.client) record.client->setProperty(kWindowIdProperty, QVariant());
    widget->hide();
    // The widget may be running one of its own event handlers right now (a button whose click
    // destroys it), so it goes when the loop next gets control.
    widget->deleteLater();
  }
  record.surface = QImage();
  detail::BlankSurface(record);
  record.invalid = QRegion();
}

}  // namespace

}  // namespace detail

using detail::FindRecord;
using detail::WindowRecord;

WindowId CreateWindow(uint32_t exStyle, const std::string& className, const std::string& title,
                      uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height, WindowId parent,
                      int childId, void* createParam) {
  if (QApplication::instance() == nullptr) return kNoWindow;
  const detail::ClassRecord* windowClass = detail::FindClass(className);
  if (windowClass == nullptr) return kNoWindow;
  const bool child = (style & kStyleChild) != 0;
  WindowRecord* parentRecord = FindRecord(parent);
  if (child && (parentRecord == nullptr || !parentRecord->client)) return kNoWindow;
  if (!child && parent != kNoWindow && parentRecord == nullptr) return kNoWindow;

  WindowRecord& record = detail::AddRecord();
  const WindowId id = record.id;
  record.windowClass = windowClass;
  record.proc = windowClass->info.proc;
  record.style = style;
  record.exStyle = exStyle;
  record.parent = parent;
  record.controlId = child ? childId : 0;
  record.topLevel = !child;
  record.text = title;

  if (child) {
    QWidget* parentWidget = parentRecord->client.data();
    QWidget* widget = nullptr;
    if (windowClass->control) {
      widget = detail::CreateControlWidget(record, className, title, parentWidget);
    } else {
      widget = new detail::QtClientWidget(id, parentWidget);
    }
    if (widget == nullptr) {
      detail::MarkDestroyed(id);
      return kNoWindow;
    }
    record.frame = widget;
    record.client = widget;
    widget->setGeometry(detail::ToWidget(detail::ZoomOf(*parentRecord),
                                         QRect(x, y, std::max(width, 0), std::max(height, 0))));
    if (windowClass->control) detail::FitStaticText(record);
  } else {
    const bool dialogLike = parent != kNoWindow || detail::IsDialogClass(*windowClass);
    auto* frame = new detail::QtFrameWidget(id, detail::FlagsFor(style, exStyle, dialogLike));
    detail::WatchFrameExtents(detail::FrameExtentsChanged);
    record.frame = frame;
    record.client = new detail::QtClientWidget(id, frame);
    frame->setWindowTitle(detail::ToQt(title));
    if (windowClass->info.icon != 0) frame->setWindowIcon(detail::IconFor(windowClass->info.icon));
    if ((style & kStylePopup) && (style & kStyleCaption) != kStyleCaption && (style & kStyleBorder)) {
      // A thin black border around the client area.
      QPalette palette = frame->palette();
      palette.setColor(QPalette::Window, Qt::black);
      frame->setPalette(palette);
      frame->setAutoFillBackground(true);
    }
    if (windowClass->info.menu != nullptr) detail::AttachMenu(record, *windowClass->info.menu);
    detail::PlaceTopLevel(record, x, y, width, height);
    record.client->setFocusPolicy(Qt::StrongFocus);
    frame->setFocusProxy(record.client);
  }
  record.client->setProperty(detail::kWindowIdProperty, QVariant::fromValue<uint32_t>(id));
  if (record.frame != record.client)
    record.frame->setProperty(detail::kWindowIdProperty, QVariant::fromValue<uint32_t>(id));

  if (!windowClass->control) {
    // Made once at the widget's device size; it is made again only when that size changes. It starts
    // blank: all background until something draws on it.
    const double ratio = record.client->devicePixelRatioF();
    record.resolution = detail::ResolutionFor(ratio, detail::ZoomOf(record));
    record.surface = QImage(detail::DeviceSize(record.client->size(), ratio), QImage::Format_RGB32);
    detail::BlankSurface(record);
  }
  if (style & kStyleDisabled) record.frame->setEnabled(false);

  CreateInfo info;
  info.createParam = createParam;
  info.parent = parent;
  const bool defaulted =
      x == kUseDefault || y == kUseDefault || width == kUseDefault || height == kUseDefault;
  if (defaulted && !child) {
    // The platform chose the place: the create info tells where the window is.
    GetWindowRect(id, &info.rect);
  } else {
    info.rect = Rect{x, y, static_cast<int32_t>(static_cast<int64_t>(x) + width),
                     static_cast<int32_t>(static_cast<int64_t>(y) + height)};
  }
  info.style = style;
  const Result created = SendMessage(id, kMsgCreate, 0, reinterpret_cast<LParam>(&info));
  if (FindRecord(id) == nullptr) return kNoWindow;
  if (created == -1) {
    DestroyWindow(id);
    return kNoWindow;
  }
  WindowRecord* live = FindRecord(id);
  detail::SyncClientSize(*live);
  live = FindRecord(id);
  if (live == nullptr) return kNoWindow;
  detail::SyncClientOrigin(*live);
  live = FindRecord(id);
  if (live == nullptr) return kNoWindow;
  if (!windowClass->control) InvalidateRect(id, nullptr, true);
  if (style & kStyleVisible) ShowWindow(id, true);
  return FindRecord(id) != nullptr ? id : kNoWindow;
}

bool DestroyWindow(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->destroying) return false;
  record->destroying = true;

  // Children and owned windows go first, the most recent first.
  std::vector<WindowId> dependants;
  for (WindowRecord* other : detail::AllRecords()) {
    if (other->parent == window && other->id != window) dependants.push_back(other->id);
  }
  for (auto it = dependants.rbegin(); it != dependants.rend(); ++it) DestroyWindow(*it);

  record = FindRecord(window);
  for (auto& timer : record->timers) timer.second->stop();
  const WindowProc proc = record->proc;
  if (proc != nullptr) proc(window, kMsgDestroy, 0, 0);

  record = FindRecord(window);
  if (record == nullptr) return true;
  if (record->topLevel && record->parent != kNoWindow) {
    // Give the activation back to the owner, as closing an owned window does.
    if (WindowRecord* owner = FindRecord(record->parent)) {
      if (record->frame && record->frame->isActiveWindow() && owner->frame && owner->frame->isVisible()) {
        owner->frame->activateWindow();
      }
    }
  }
  detail::MarkDestroyed(window);
  detail::FreeWindowWidgets(*record);
  return true;
}

}  // namespace plat
