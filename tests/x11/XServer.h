#pragma once

#include <QImage>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Looks again and again, every 20 ms, until the condition holds or `ms` milliseconds have passed;
// true when it held. The way to wait for anything on the X server: never a fixed sleep.
template <typename Condition>
bool WaitUntil(Condition condition, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A rectangle on the X screen: left and top edge, width and height.
struct XRect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
};

// What a window manager adds around a window (_NET_FRAME_EXTENTS); all 0 when it added nothing.
struct XFrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool known = false;  // the property is set
};

// A private X server (Xvfb) for one test, with the window manager openbox on it unless asked
// otherwise, and the X tools that look at it and drive it from outside the program.
class XServer {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    bool windowManager = true;
  };

  // True when Xvfb, xdotool, xprop, xwininfo and import are installed (and openbox when `windowManager`).
  static bool ToolsAvailable(bool windowManager = true);

  XServer();
  explicit XServer(const Options& options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The server answers and, when asked for, the window manager manages its screen.
  bool Started() const { return pid_ > 0 && (!options_.windowManager || wmPid_ > 0); }
  const std::string& Display() const { return display_; }
  const Options& Settings() const { return options_; }

  // Runs a command with DISPLAY set; returns its standard output (trailing newline removed).
  std::string Run(const std::string& command) const;

  // The first mapped window whose name matches the regular expression; "" when none appeared in time.
  std::string WaitForWindow(const std::string& nameRegex, int timeoutMs) const;
  // Every mapped window whose name matches, at this moment.
  std::vector<std::string> FindWindows(const std::string& nameRegex) const;
  bool IsMapped(const std::string& id) const;
  std::string WindowName(const std::string& id) const;

  // The window's own (client) rectangle in screen coordinates, from xwininfo.
  XRect ClientRect(const std::string& id) const;
  XFrameExtents FrameExtents(const std::string& id) const;
  // The outer rectangle: the client rectangle with the frame the window manager drew around it.
  XRect OuterRect(const std::string& id) const;
  // A property as xprop prints it after "NAME(TYPE) = " or "NAME: "; "" when the window has none.
  std::string Property(const std::string& id, const std::string& name) const;
  // The window that WM_TRANSIENT_FOR names, as a decimal id; "" when none.
  std::string TransientFor(const std::string& id) const;
  // The window types (_NET_WM_WINDOW_TYPE), e.g. "_NET_WM_WINDOW_TYPE_DIALOG".
  std::vector<std::string> WindowTypes(const std::string& id) const;
  // What the window manager lets the user do with the window (_NET_WM_ALLOWED_ACTIONS).
  std::vector<std::string> AllowedActions(const std::string& id) const;
  std::string ActiveWindow() const;

  // Makes the window the active one (through the window manager when there is one) and waits until
  // it is; false when it did not become active in time.
  bool Focus(const std::string& id, int timeoutMs = 5000) const;
  // Focuses the window, then types the keys as a keyboard does (XTEST presses and releases), e.g.
  // "Return" or "alt+g". Never sends them to the window directly: a release lost with a closing
  // window leaves the key held down in the server.
  bool PressKeys(const std::string& id, const std::string& keys) const;
  void Click(int x, int y) const;

  // The whole screen; a null image when it could not be taken.
  QImage Shot() const;
  // Saves a screenshot of the whole screen.
  bool Screenshot(const std::string& path) const;

 private:
  void StartWindowManager();

  Options options_;
  int pid_ = -1;
  int wmPid_ = -1;
  std::string display_;
};

// Starts a program in the background with extra environment variables; returns its pid.
int StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir);
void StopProgram(int pid);
// True while the program runs; false once it ended (its exit code then in *code when given).
bool ProgramRunning(int pid, int* code = nullptr);
