// Start-up of the window system, ticks, key state, screen metrics, the instance lock and icons.

#include "platform/System.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

namespace {

std::array<bool, 256> heldKeys{};
std::array<int, 256> keyOverrides = [] {
  std::array<int, 256> a{};
  a.fill(-1);
  return a;
}();

// Follows letter keys for IsKeyDown; the modifiers come from the window system itself.
class KeyTracker : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int code = key->key();
      if (code >= Qt::Key_A && code <= Qt::Key_Z && !key->isAutoRepeat())
        heldKeys[static_cast<size_t>(code - Qt::Key_A + 'A')] = type == QEvent::KeyPress;
    } else if (type == QEvent::ApplicationDeactivate) {
      // Releases while another program has the keyboard never reach us.
      heldKeys.fill(false);
    }
    return QObject::eventFilter(watched, event);
  }
};

// Never destroyed: widgets and registries of the platform outlive main(), and Qt must not tear
// them down after they are gone. The process exit releases everything.
QApplication* application = nullptr;
int testArgc = 1;
char testProgramName[] = "tessora-tests";
char* testArgv[] = {testProgramName, nullptr};

std::function<uint32_t()> tickSource;

}  // namespace

void InitPlatform(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  QCoreApplication::setApplicationName(QStringLiteral("tessora"));
  application = new QApplication(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The toolkit splits larger fills among the threads of its global pool and starts as many as the
  // machine has cores (eight of them for the New Game dialog's first frame here), each with a stack
  // and an allocator arena of its own; two share the program's small drawings as well.
  QThreadPool::globalInstance()->setMaxThreadCount(
      std::min(2, QThreadPool::globalInstance()->maxThreadCount()));
  // Windows close one by one under the program's control; it ends by posting quit.
  QApplication::setQuitOnLastWindowClosed(false);
  application->installEventFilter(new KeyTracker(application));
  TickCount();
}

void InitPlatformForTests() {
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Test programs take an instance lock of their own (shared only with the processes they start),
  // so that a game running on the same machine does not make them "another instance".
  const std::string lock =
      QDir::tempPath().toStdString() + "/tessora-test-" + std::to_string(getpid()) + ".lock";
  setenv("TESSORA_INSTANCE_LOCK", lock.c_str(), 0);
  InitPlatform(testArgc, testArgv);
}

uint32_t TickCount() {
  if (tickSource) return tickSource();
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  // Starts away from zero, like a machine that has been up a while, and wraps at 2^32.
  return static_cast<uint32_t>(static_cast<uint64_t>(timer.elapsed()) + 1000u);
}

void SetTickSource(std::function<uint32_t()> source) { tickSource = std::move(source); }

void YieldProcessor() {
  ShowDrawing();  // a wait shows what window contexts drew before it
  // The display server keeps getting what was sent and its input keeps being read (not handled)
  // while the thread waits.
  detail::ServiceDisplayConnection();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int64_t TimeInSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::string LocalDateAndTime(int64_t seconds) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
  return local.toString(QStringLiteral("yyyy-MM-dd 'at' HH:mm")).toStdString();
}

bool IsKeyDown(int key) {
  if (key < 0 || key > 255) return false;
  const int forced = detail::KeyStateOverride(key);
  if (forced >= 0) return forced != 0;
  if (key == kKeyShift || key == kKeyControl) {
    if (QCoreApplication::instance() == nullptr) return false;
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return (held & (key == kKeyShift ? Qt::ShiftModifier : Qt::ControlModifier)) != 0;
  }
  return heldKeys[static_cast<size_t>(key)];
}

void SetKeyStateForTest(int key, int state) {
  if (key < 0 || key > 255) return;
  keyOverrides[static_cast<size_t>(key)] = state < 0 ? -1 : (state != 0 ? 1 : 0);
}

bool InputMethodRunning() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == 0) return false;
    std::string text(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text != "none" && text != "@im=none" && text != "simple" && text != "compose" && text != "xim-none";
  };
  return named("QT_IM_MODULE") || named("XMODIFIERS") || named("GTK_IM_MODULE");
}

void Beep() {
  if (QCoreApplication::instance() != nullptr) QApplication::beep();
}

namespace {

std::string heldLockPath;  // the instance lock this process holds, removed when it ends

void RemoveHeldLock() { ::unlink(heldLockPath.c_str()); }

}  // namespace

bool AnotherInstanceRunning() {
  static int state =
      -1;  // -1 not asked yet, 0 this process holds the lock (or none can be had), 1 another does
  if (state >= 0) return state == 1;
  state = 0;
  QString path = QString::fromLocal8Bit(qgetenv("TESSORA_INSTANCE_LOCK"));
  if (path.isEmpty()) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    path = folder + QStringLiteral("/tessora.lock");
  }
  // An advisory lock on the open file, held until the process ends: the system lets it go even when
  // the process dies, so a lock is never stale, and nothing is written. Programs the game starts do
  // not inherit it.
  const QByteArray file = QFile::encodeName(path);
  const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    heldLockPath = file.toStdString();
    std::atexit(&RemoveHeldLock);
    return false;
  }
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  state = held ? 1 : 0;
  return held;
}

Size FullScreenClientSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return Size{640, 480};
  const QRect area = screen->availableGeometry();
  const int caption =
      QApplication::style() != nullptr ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
  return Size{area.width(), std::max(1, area.height() - caption)};
}

namespace {

struct IconEntry {
  std::string name;
  QImage image;
};
std::vector<IconEntry> icons;  // IconId n is icons[n - 1]

}  // namespace

IconId RegisterIcon(const std::string& name, int width, int height, const uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return 0;
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, argb[static_cast<size_t>(y) * width + x]);
  for (size_t i = 0; i < icons.size(); ++i) {
    if (icons[i].name == name) {
      icons[i].image = image;
      return static_cast<IconId>(i + 1);
    }
  }
  icons.push_back(IconEntry{name, image});
  return static_cast<IconId>(icons.size());
}

IconId FindIcon(const std::string& name) {
  for (size_t i = 0; i < icons.size(); ++i)
    if (icons[i].name == name) return static_cast<IconId>(i + 1);
  return 0;
}

namespace detail {

QIcon IconFor(IconId icon) {
  if (icon == 0 || icon > icons.size()) return QIcon();
  return QIcon(QPixmap::fromImage(icons[icon - 1].image));
}

int KeyStateOverride(int key) {
  if (key < 0 || key > 255) return -1;
  return keyOverrides[static_cast<size_t>(key)];
}

}  // namespace detail

}  // namespace plat
