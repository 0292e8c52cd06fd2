#include "platform/QtFrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <optional>
#include <thread>

#ifdef TESSORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace plat::detail {

namespace {

QMargins QtMargins(QWidget* frame) {
  QWindow* handle = frame->windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

#ifdef TESSORA_HAVE_XCB

namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

struct Atoms {
  xcb_atom_t extents = XCB_ATOM_NONE;
  xcb_atom_t request = XCB_ATOM_NONE;
  xcb_atom_t supported = XCB_ATOM_NONE;
};

const Atoms& AtomsOf(xcb_connection_t* c) {
  static Atoms atoms = [c] {
    Atoms a;
    a.extents = Atom(c, "_NET_FRAME_EXTENTS");
    a.request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    a.supported = Atom(c, "_NET_SUPPORTED");
    return a;
  }();
  return atoms;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, AtomsOf(c).extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  std::optional<QMargins> margins;
  if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // left, right, top, bottom
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                       static_cast<int>(v[3]));
  }
  free(reply);
  return margins;
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
  // With one screen, as nearly always, its root comes with the connection: no round trip.
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  if (screens.rem == 1) return screens.data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  const xcb_window_t root = tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
  free(tree);
  return root;
}

// Whether the running window manager answers frame extent requests (asked once per run).
bool AnswersRequests(xcb_connection_t* c, xcb_window_t root) {
  static std::optional<bool> answers;
  if (answers) return *answers;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, AtomsOf(c).supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
  bool found = false;
  if (reply != nullptr && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count && !found; ++i) found = atoms[i] == AtomsOf(c).request;
  }
  free(reply);
  answers = found;
  return found;
}

// A connection of our own to the same display, on which the window manager's answer is awaited: the
// toolkit's own connection has its events read by a thread of the toolkit's, so they cannot be waited
// for there. Opened with the first request; null where it cannot be had.
xcb_connection_t* WatchConnection() {
  static xcb_connection_t* watch = [] {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
      xcb_disconnect(c);
      return static_cast<xcb_connection_t*>(nullptr);
    }
    return c;
  }();
  return watch;
}

// Waits, at most until `end`, for the window manager to announce `window`'s frame extents on `watch`.
bool AwaitExtentsNotify(xcb_connection_t* watch, xcb_window_t window, xcb_atom_t extents,
                        std::chrono::steady_clock::time_point end) {
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(watch)) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      const bool answer = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && notify->window == window &&
                          notify->atom == extents && notify->state == XCB_PROPERTY_NEW_VALUE;
      free(event);
      if (answer) return true;
    }
    if (xcb_connection_has_error(watch) != 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{xcb_get_file_descriptor(watch), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) return false;
  }
}

// Asks the window manager what frame it will give `window`, and waits (at most 250 ms) for its answer.
std::optional<QMargins> RequestExtents(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = RootOf(c, window);
  if (root == XCB_WINDOW_NONE || !AnswersRequests(c, root)) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  xcb_connection_t* watch = WatchConnection();
  // On the connection that waits: the window's property changes are reported to it before the window
  // manager can see the request, which follows on the same connection.
  xcb_connection_t* asking = watch != nullptr ? watch : c;
  if (watch != nullptr) {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(watch, window, XCB_CW_EVENT_MASK, &mask);
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = AtomsOf(c).request;
  xcb_send_event(asking, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(asking);
  if (watch != nullptr) {
    const bool announced = AwaitExtentsNotify(watch, window, AtomsOf(c).extents, end);
    // The window's changes are of no more interest to this connection.
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(watch, window, XCB_CW_EVENT_MASK, &none);
    xcb_flush(watch);
    return announced ? ReadExtents(c, window) : std::nullopt;
  }
  // Without a connection to wait on, look again every millisecond.
  do {
    if (std::optional<QMargins> margins = ReadExtents(c, window)) return margins;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

class ExtentsFilter : public QAbstractNativeEventFilter {
 public:
  explicit ExtentsFilter(void (*changed)(QWidget*)) : changed_(changed) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* c = Connection();
    if (c == nullptr || notify->atom != AtomsOf(c).extents) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->internalWinId() != notify->window) continue;
      QPointer<QWidget> frame = widget;
      void (*changed)(QWidget*) = changed_;
      QTimer::singleShot(0, frame, [frame, changed]() {
        if (frame) changed(frame);
      });
    }
    return false;
  }

 private:
  void (*changed_)(QWidget*);
};

}  // namespace

QMargins QueryFrameMargins(QWidget* frame) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return QtMargins(frame);
  const auto window = static_cast<xcb_window_t>(frame->winId());
  if (std::optional<QMargins> margins = ReadExtents(c, window)) return *margins;
  if (!frame->isVisible()) {
    if (std::optional<QMargins> margins = RequestExtents(c, window)) return *margins;
  }
  return QtMargins(frame);
}

QMargins QueryNewFrameMargins(QWidget* frame) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return QtMargins(frame);
  // No window manager has seen a window that was never shown, so none has set its extents yet.
  if (std::optional<QMargins> margins = RequestExtents(c, static_cast<xcb_window_t>(frame->winId())))
    return *margins;
  return QtMargins(frame);
}

void WatchFrameExtents(void (*changed)(QWidget* frame)) {
  static bool installed = false;
  if (installed || Connection() == nullptr) return;
  installed = true;
  qApp->installNativeEventFilter(new ExtentsFilter(changed));
}

#else

QMargins QueryFrameMargins(QWidget* frame) { return QtMargins(frame); }
QMargins QueryNewFrameMargins(QWidget* frame) { return QtMargins(frame); }
void WatchFrameExtents(void (*)(QWidget*)) {}

#endif

}  // namespace plat::detail
