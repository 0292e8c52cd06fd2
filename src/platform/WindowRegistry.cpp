// The registry of window classes and windows: creating and destroying windows, per-window data.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cctype>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/Menu.h"
#include "platform/QtClientWidget.h"
#include "platform/QtFrameWidget.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

const char* const kButtonClass = "Button";
const char* const kEditClass = "Edit";
const char* const kListBoxClass = "ListBox";
const char* const kStaticClass = "Static";
const char* const kScrollBarClass = "ScrollBar";
const char* const kTrackbarClass = "Trackbar";

namespace detail {

namespace {

const char* const kWindowIdProperty = "tessoraWindowId";

std::string Lower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

Result ControlProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  return DefaultHandler(window, message, wParam, lParam);
}

struct Registry {
  // Class names are looked up without regard to letter case, as the window system does.
  std::map<std::string, std::unique_ptr<ClassRecord>> classes;
  // Every window ever made, by id; destroyed ones stay (marked dead) so that stale pointers held
  // across a message stay valid and ids are never reused.
  std::map<WindowId, std::unique_ptr<WindowRecord>> windows;
  std::map<WindowId, bool> alive;
  WindowId nextId = 1;
  uint16_t nextAtom = 0xC000;
  int cascade = 0;

  Registry() {
    for (const char* name :
         {kButtonClass, kEditClass, kListBoxClass, kStaticClass, kScrollBarClass, kTrackbarClass}) {
      auto record = std::make_unique<ClassRecord>();
      record->info.name = name;
      record->info.proc = ControlProc;
      record->atom = nextAtom++;
      record->control = true;
      classes[Lower(name)] = std::move(record);
    }
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

Qt::WindowFlags FlagsFor(uint32_t style, uint32_t exStyle) {
  Qt::WindowFlags flags = Qt::Window;
  const bool caption = (style & kStyleCaption) == kStyleCaption;
  if (!caption && (style & kStylePopup)) {
    flags |= Qt::FramelessWindowHint;
  } else if (!(style & kStyleThickFrame)) {
    // A fixed frame: a title, and a close box only with the system menu (dialogs have one, the
    // scores window does not).
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & kStyleSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (exStyle & kExStyleTopmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void PlaceTopLevel(WindowRecord& record, int32_t x, int32_t y, int32_t width, int32_t height) {
  Registry& registry = TheRegistry();
  if (width == kUseDefault || height == kUseDefault) {
    width = 800;
    height = 600;
  }
  if (x == kUseDefault || y == kUseDefault) {
    const int step = 26 * (registry.cascade++ % 8);
    x = 40 + step;
    y = 40 + step;
  }
  // The rectangle is the outer one; the native window tells what a window manager adds around it
  // (the offscreen platform adds a fixed margin; under X it is known once the window is mapped).
  record.frame->winId();
  const QRect outer = record.frame->frameGeometry();
  const QRect inner = record.frame->geometry();
  const int left = inner.left() - outer.left(), top = inner.top() - outer.top();
  const int extraW = outer.width() - inner.width(), extraH = outer.height() - inner.height();
  SetFrameGeometry(record,
                   QRect(x + left, y + top, std::max(width - extraW, 1), std::max(height - extraH, 1)));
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
  record.invalid = QRegion();
}

}  // namespace

WindowRecord* FindRecord(WindowId window) {
  Registry& registry = TheRegistry();
  auto it = registry.alive.find(window);
  if (it == registry.alive.end() || !it->second) return nullptr;
  return registry.windows[window].get();
}

std::vector<WindowRecord*> AllRecords() {
  std::vector<WindowRecord*> out;
  Registry& registry = TheRegistry();
  for (auto& entry : registry.alive) {
    if (entry.second) out.push_back(registry.windows[entry.first].get());
  }
  return out;
}

const ClassRecord* FindClass(const std::string& name) {
  Registry& registry = TheRegistry();
  auto it = registry.classes.find(Lower(name));
  return it == registry.classes.end() ? nullptr : it->second.get();
}

QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

QWidget* WidgetFor(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? nullptr : record->client.data();
}

WindowId WindowForWidget(const QWidget* widget) {
  if (widget == nullptr) return kNoWindow;
  const QVariant value = widget->property(kWindowIdProperty);
  if (!value.isValid()) return kNoWindow;
  const WindowId window = value.toUInt();
  return FindRecord(window) != nullptr ? window : kNoWindow;
}

}  // namespace detail

using detail::FindRecord;
using detail::WindowRecord;

uint16_t RegisterWindowClass(const WindowClass& windowClass) {
  detail::Registry& registry = detail::TheRegistry();
  if (windowClass.name.empty() || windowClass.proc == nullptr) return 0;
  const std::string key = detail::Lower(windowClass.name);
  if (registry.classes.count(key) != 0) return 0;
  auto record = std::make_unique<detail::ClassRecord>();
  record->info = windowClass;
  record->atom = registry.nextAtom++;
  const uint16_t atom = record->atom;
  registry.classes[key] = std::move(record);
  return atom;
}

bool IsClassRegistered(const std::string& name) { return detail::FindClass(name) != nullptr; }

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

  detail::Registry& registry = detail::TheRegistry();
  const WindowId id = registry.nextId++;
  auto owned = std::make_unique<WindowRecord>();
  WindowRecord& record = *owned;
  record.id = id;
  record.windowClass = windowClass;
  record.proc = windowClass->info.proc;
  record.style = style;
  record.exStyle = exStyle;
  record.parent = parent;
  record.controlId = child ? childId : 0;
  record.topLevel = !child;
  record.text = title;
  registry.windows[id] = std::move(owned);
  registry.alive[id] = true;

  if (child) {
    QWidget* parentWidget = parentRecord->client.data();
    QWidget* widget = nullptr;
    if (windowClass->control) {
      widget = detail::CreateControlWidget(record, className, title, parentWidget);
    } else {
      widget = new detail::QtClientWidget(id, parentWidget);
    }
    if (widget == nullptr) {
      registry.alive[id] = false;
      return kNoWindow;
    }
    record.frame = widget;
    record.client = widget;
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    if (windowClass->control) detail::FitStaticText(record);
  } else {
    auto* frame = new detail::QtFrameWidget(id, detail::FlagsFor(style, exStyle));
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
  record.client->setProperty("tessoraWindowId", QVariant::fromValue<uint32_t>(id));
  if (record.frame != record.client)
    record.frame->setProperty("tessoraWindowId", QVariant::fromValue<uint32_t>(id));

  if (!windowClass->control) {
    const QSize size = record.client->size();
    record.surface = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    record.surface.fill(Qt::white);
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
  detail::TheRegistry().alive[window] = false;
  detail::FreeWindowWidgets(*record);
  return true;
}

bool IsWindow(WindowId window) { return FindRecord(window) != nullptr; }

void SetWindowData(WindowId window, void* data) {
  if (WindowRecord* record = FindRecord(window)) record->userData = data;
}

void* GetWindowData(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? nullptr : record->userData;
}

Result DefaultHandler(WindowId window, uint32_t message, WParam, LParam) {
  switch (message) {
    case kMsgClose:
      DestroyWindow(window);
      return 0;
    case kMsgPaint: {
      // Painting nothing still validates (and erases when asked), so the window is not painted again.
      Rect area;
      BeginPaint(window, &area);
      return 0;
    }
    default:
      return 0;
  }
}

Result SendMessage(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->proc == nullptr) return 0;
  const WindowProc proc = record->proc;
  return proc(window, message, wParam, lParam);
}

std::string GetClassName(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? std::string() : record->windowClass->info.name;
}

uint32_t GetWindowStyle(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? 0 : record->style;
}

}  // namespace plat
