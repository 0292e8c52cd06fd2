// The registry of window classes and windows: lookups, per-window data, sending and default handling.

#include <QApplication>
#include <algorithm>
#include <cctype>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

// The Registry constructor enters these six classes before any other, so RegisterWindowClass
// refuses these names in any letter case.
const char* const kButtonClass = "Button";
const char* const kEditClass = "Edit";
const char* const kListBoxClass = "ListBox";
const char* const kStaticClass = "Static";
const char* const kScrollBarClass = "ScrollBar";
const char* const kTrackbarClass = "Trackbar";

namespace detail {

namespace {

// Gives the key for the class map. The lambda takes an unsigned char because std::tolower is
// undefined for negative values, which bytes above 127 would be where char is signed.
std::string Lower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The procedure of the built-in control classes. A close message therefore destroys a control just
// as DefaultHandler does for other windows.
Result ControlProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  return DefaultHandler(window, message, wParam, lParam);
}

struct Registry {
  // Class names are looked up without regard to letter case, as the window system does.
  std::map<std::string, std::unique_ptr<ClassRecord>> classes;
  // The live windows, by id. Ids are never reused.
  std::map<WindowId, std::unique_ptr<WindowRecord>> windows;
  WindowId nextId = 1;
  // The constructor hands 0xC000 to 0xC005 to the six built-in classes, so the first class
  // registered later gets 0xC006.
  uint16_t nextAtom = 0xC000;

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

// The registry is built on the first call, so code that runs during static initialization can use
// it whatever order the source files are initialized in.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// Sets nothing but the id; the caller fills in the rest of the record.
WindowRecord& AddRecord() {
  Registry& registry = TheRegistry();
  const WindowId id = registry.nextId++;
  auto owned = std::make_unique<WindowRecord>();
  owned->id = id;
  // The reference is taken before ownership moves into the map. It stays good because the record
  // itself does not move on the heap.
  WindowRecord& record = *owned;
  registry.windows[id] = std::move(owned);
  return record;
}

namespace {

// Holds the record of a destroyed window until the loop that destroyed it gets control again, as its
// widgets are kept: a pointer to it held across the message that destroyed it stays valid till then.
class RecordGrave final : public QObject {
 public:
  explicit RecordGrave(std::unique_ptr<WindowRecord> record) : record_(std::move(record)) {}

 private:
  std::unique_ptr<WindowRecord> record_;
};

}  // namespace

// From here on FindRecord gives null for this id, while pointers already held stay readable until
// the grave is deleted. An unknown id, or a second call for the same one, does nothing.
void MarkDestroyed(WindowId window) {
  Registry& registry = TheRegistry();
  auto it = registry.windows.find(window);
  if (it == registry.windows.end()) return;
  (new RecordGrave(std::move(it->second)))->deleteLater();
  // The record must have moved to the grave by now: erasing an entry that still owned it would
  // delete it at once.
  registry.windows.erase(it);
}

WindowRecord* FindRecord(WindowId window) {
  Registry& registry = TheRegistry();
  auto it = registry.windows.find(window);
  return it == registry.windows.end() ? nullptr : it->second.get();
}

// A snapshot in rising id order, which is creation order. Windows made or destroyed while a caller
// walks it do not disturb the vector, but it may then hold records that are already in their
// grave.
std::vector<WindowRecord*> AllRecords() {
  std::vector<WindowRecord*> out;
  Registry& registry = TheRegistry();
  out.reserve(registry.windows.size());
  for (auto& entry : registry.windows) out.push_back(entry.second.get());
  return out;
}

const ClassRecord* FindClass(const std::string& name) {
  Registry& registry = TheRegistry();
  auto it = registry.classes.find(Lower(name));
  return it == registry.classes.end() ? nullptr : it->second.get();
}

// The length is passed along, so a zero byte inside the text does not cut it short.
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
  // The id is checked against the registry because a widget can still carry the property after its
  // window's record is gone.
  return FindRecord(window) != nullptr ? window : kNoWindow;
}

}  // namespace detail

using detail::FindRecord;
using detail::WindowRecord;

// Returns the new atom, or 0 when the name is empty, the procedure is null or the name is taken.
// "BUTTON" is refused, for example, since its key "button" belongs to a built-in class.
uint16_t RegisterWindowClass(const WindowClass& windowClass) {
  detail::Registry& registry = detail::TheRegistry();
  if (windowClass.name.empty() || windowClass.proc == nullptr) return 0;
  const std::string key = detail::Lower(windowClass.name);
  if (registry.classes.count(key) != 0) return 0;
  auto record = std::make_unique<detail::ClassRecord>();
  record->info = windowClass;
  record->atom = registry.nextAtom++;
  // Read before the move below, which leaves `record` null.
  const uint16_t atom = record->atom;
  registry.classes[key] = std::move(record);
  return atom;
}

bool IsClassRegistered(const std::string& name) { return detail::FindClass(name) != nullptr; }

bool IsWindow(WindowId window) { return FindRecord(window) != nullptr; }

// Only the pointer is stored, and nothing here frees it, so its owner must keep the data alive as
// long as it is read. An unknown window is ignored.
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

// Calls the window's procedure directly and returns its result. The record is not touched after
// the call, since the handler may destroy the window. An unknown window gives 0, which a caller
// cannot tell from a handler's own 0.
Result SendMessage(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->proc == nullptr) return 0;
  const WindowProc proc = record->proc;
  return proc(window, message, wParam, lParam);
}

// Gives the name in the letter case it was registered with, not the lowercase key. The record's
// windowClass must be set by then.
std::string GetClassName(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? std::string() : record->windowClass->info.name;
}

uint32_t GetWindowStyle(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record == nullptr ? 0 : record->style;
}

}  // namespace plat
