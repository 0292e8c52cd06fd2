// Drives a running program through the X server as a person would (XTEST key presses) and measures,
// from outside, the time from the key that opens a window to the moment that window is drawn: found
// from the server's map events, drawn when a few known pixels read from the screen have the colours a
// recorded opening showed once it had settled (bench/startup/XLook.h).
//
//   xbench RUNS MAIN_WINDOW -- COMMAND [ARGS...] < SCENARIOS
//
// starts COMMAND, waits for its window MAIN_WINDOW (a name prefix), then plays each line of SCENARIOS:
//   LABEL|KEYS|WINDOW|CLOSE
// KEYS are key strokes separated by spaces ("alt+g p"; "@NAME" waits for a window of exactly that
// name, with "_" for a space, to be mapped first; "@?NAME" waits a while for one that may come, and
// leaves out the next stroke when it does not), WINDOW the prefix of the name of the window that opens ("=" for the main window's own
// client area, which then changes), CLOSE the keys that close it again ("-": none). A line whose
// WINDOW is "-" only presses its keys and waits a second (to start a Game). Each scenario is opened
// twice to record its known pixels (those of the first opening that the second shows too), then RUNS
// times timed. A board dealt anew ("=") is timed by eight lines across the window (TimeBoardDeal). A scenario whose LABEL begins with "pen" writes in the window instead (TimePen): the
// time from a pen move to its ink on the screen. Prints "LABEL MEDIAN MIN MAX" in
// milliseconds, one line a scenario ("LABEL missing" when its window never came).

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../startup/XLook.h"

namespace {

using xlook::Clock;
using xlook::MillisecondsSince;

struct Scenario {
  std::string label, keys, window, close;
};

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) out.push_back(part);
  return out;
}

class Driver {
 public:
  Driver(Display* d, xlook::WindowWatch* watch) : d_(d), watch_(watch) {}

  // Waits for a mapped window whose name begins with `prefix`; 0 after `ms`.
  Window WaitFor(const std::string& prefix, int ms, Window other = 0) {
    const Clock::time_point start = Clock::now();
    for (;;) {
      watch_->Pump(0);
      Window w = watch_->Mapped(prefix, false);
      if (w != 0 && w != other) return w;
      if (MillisecondsSince(start) > ms) return 0;
      watch_->Pump(2);
    }
  }
  Window WaitForExact(const std::string& name, int ms) {
    const Clock::time_point start = Clock::now();
    for (;;) {
      watch_->Pump(0);
      if (Window w = watch_->Mapped(name, true)) return w;
      if (MillisecondsSince(start) > ms) return 0;
      watch_->Pump(2);
    }
  }
  bool WaitGone(Window w, int ms) {
    const Clock::time_point start = Clock::now();
    while (watch_->IsMapped(w)) {
      if (MillisecondsSince(start) > ms) return false;
      watch_->Pump(5);
    }
    return true;
  }

  // One stroke: "alt+g", "Return", "p". The last press is synced with the server before it returns.
  bool Stroke(const std::string& stroke) {
    std::vector<KeyCode> codes;
    for (const std::string& name : Split(stroke, '+')) {
      std::string n = name == "alt" ? "Alt_L" : name == "ctrl" ? "Control_L" : name == "shift" ? "Shift_L" : name;
      const KeySym sym = XStringToKeysym(n.c_str());
      if (sym == NoSymbol) return false;
      const KeyCode code = XKeysymToKeycode(d_, sym);
      if (code == 0) return false;
      codes.push_back(code);
    }
    for (KeyCode c : codes) XTestFakeKeyEvent(d_, c, True, CurrentTime);
    XSync(d_, False);
    pressed_ = Clock::now();
    for (auto c = codes.rbegin(); c != codes.rend(); ++c) XTestFakeKeyEvent(d_, *c, False, CurrentTime);
    XSync(d_, False);
    return true;
  }
  // Strokes in turn, a little apart; "@NAME" waits for that window.
  bool Keys(const std::string& keys) {
    bool first = true, skipNext = false;
    for (const std::string& stroke : Split(keys, ' ')) {
      if (stroke.empty()) continue;
      if (!first) usleep(80000);
      first = false;
      if (skipNext) {
        skipNext = false;
        continue;
      }
      if (stroke.compare(0, 2, "@?") == 0) {
        // A window that may come: the next stroke is for it, and is left out when it does not.
        std::string name = stroke.substr(2);
        std::replace(name.begin(), name.end(), '_', ' ');
        skipNext = WaitForExact(name, 1500) == 0;
        if (!skipNext) usleep(200000);
        continue;
      }
      if (stroke[0] == '@') {
        std::string name = stroke.substr(1);
        std::replace(name.begin(), name.end(), '_', ' ');
        if (WaitForExact(name, 10000) == 0) {
          std::fprintf(stderr, "xbench: no window \"%s\"\n", stroke.c_str() + 1);
          return false;
        }
        usleep(200000);
        continue;
      }
      if (!Stroke(stroke)) return false;
    }
    return true;
  }
  Clock::time_point LastPress() const { return pressed_; }

 private:
  Display* d_;
  xlook::WindowWatch* watch_;
  Clock::time_point pressed_;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The pen: in the window just opened, a press at the middle of its client area (the writing box's
// paper there), then 12 moves of 6 pixels to the right through XTEST, each timed from the move until
// the screen shows ink at the pen's place; then the release. The median of the moves, -1 when the
// middle is no paper or no ink came.
double TimePen(Display* d, Window w) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!xlook::ScreenRect(d, w, &x, &y, &width, &height)) return -1;
  const int cx = x + width / 2 - 36, cy = y + height / 2;
  uint32_t colour = 0;
  if (!xlook::ScreenPixel(d, cx + 36, cy, &colour) || colour != 0xFFFFFF) return -1;
  XTestFakeMotionEvent(d, -1, cx, cy, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  usleep(50000);
  std::vector<double> times;
  for (int step = 1; step <= 12; ++step) {
    const int px = cx + 6 * step;
    XTestFakeMotionEvent(d, -1, px, cy, CurrentTime);
    XSync(d, False);
    const Clock::time_point moved = Clock::now();
    while (MillisecondsSince(moved) < 500) {
      if (xlook::ScreenPixel(d, px - 1, cy, &colour) && colour != 0xFFFFFF) {
        times.push_back(MillisecondsSince(moved));
        break;
      }
      usleep(100);
    }
    usleep(20000);
  }
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  return times.size() < 6 ? -1 : Median(times);
}

// Eight lines across the window's client area (an eighth of its height apart, above the Game's clock
// in its lowest line), as the screen shows them now.
bool ReadLines(Display* d, Window w, std::vector<uint32_t>* out) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!xlook::ScreenRect(d, w, &x, &y, &width, &height) || height < 60) return false;
  out->clear();
  for (int k = 1; k <= 8; ++k) {
    const int row = y + 20 + (height - 50) * k / 9;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, row, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!image) return false;
    for (int i = 0; i < width; ++i) out->push_back(static_cast<uint32_t>(XGetPixel(image, i, 0)) & 0xFFFFFF);
    XDestroyImage(image);
  }
  return true;
}

// A board dealt anew in a window that was there already: the lines across it are read before the key,
// then after it for a second; the deal counts as drawn at the first look from which on the lines
// showed their final picture. -1 when they did not change.
double TimeBoardDeal(Display* d, Driver& driver, Window w, const std::string& keys) {
  std::vector<uint32_t> before, now;
  if (!ReadLines(d, w, &before) || !driver.Keys(keys)) return -1;
  const Clock::time_point pressed = driver.LastPress();
  std::vector<std::pair<double, std::vector<uint32_t>>> looks;
  while (MillisecondsSince(pressed) < 1000) {
    if (ReadLines(d, w, &now)) looks.emplace_back(MillisecondsSince(pressed), now);
    usleep(250);
  }
  if (looks.empty() || looks.back().second == before) return -1;
  const std::vector<uint32_t>& last = looks.back().second;
  double drawn = looks.back().first;
  for (auto look = looks.rbegin(); look != looks.rend() && look->second == last; ++look) drawn = look->first;
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: xbench RUNS MAIN_WINDOW -- COMMAND [ARGS...] < SCENARIOS\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const std::string mainName = argv[2];
  std::vector<Scenario> scenarios;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Split(line, '|');
    if (f.size() != 4) {
      std::fprintf(stderr, "xbench: a scenario is LABEL|KEYS|WINDOW|CLOSE: %s\n", line.c_str());
      return 2;
    }
    scenarios.push_back(Scenario{f[0], f[1], f[2], f[3]});
  }
  Display* d = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "xbench: no X display with XTEST\n");
    return 2;
  }
  XSetErrorHandler(xlook::IgnoreXError);
  xlook::WindowWatch watch(d);
  Driver driver(d, &watch);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  const Window main = driver.WaitFor(mainName, 20000);
  int status = 0;
  if (main == 0) {
    std::fprintf(stderr, "xbench: no window \"%s\"\n", mainName.c_str());
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    return 1;
  }
  usleep(1000000);
  for (const Scenario& s : scenarios) {
    if (s.window == "-") {
      driver.Keys(s.keys);
      usleep(1000000);
      continue;
    }
    const bool board = s.window == "=";
    if (board) {
      std::vector<double> times;
      for (int run = 0; run < runs; ++run) {
        // The main window as it is now (the toolkit makes a window anew when its kind changes).
        const Window now = driver.WaitFor(mainName + " ", 2000);
        const double t = TimeBoardDeal(d, driver, now != 0 ? now : main, s.keys);
        if (t >= 0) times.push_back(t);
        usleep(400000);
      }
      if (static_cast<int>(times.size()) < runs)
        std::fprintf(stderr, "xbench: %s: %d of %d deals did not change the board\n", s.label.c_str(),
                     runs - static_cast<int>(times.size()), runs);
      if (times.empty())
        std::printf("%s missing\n", s.label.c_str());
      else
        std::printf("%s %.1f %.1f %.1f\n", s.label.c_str(), Median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()));
      std::fflush(stdout);
      continue;
    }
    if (s.label.compare(0, 3, "pen") == 0) {
      // The pen in a window the keys open: opened, let settle, written in, closed, RUNS times.
      std::vector<double> times;
      for (int run = 0; run < runs; ++run) {
        if (!driver.Keys(s.keys)) break;
        const Window w = driver.WaitFor(s.window, 10000, main);
        if (w == 0) break;
        usleep(700000);
        const double t = TimePen(d, w);
        if (t >= 0) times.push_back(t);
        if (s.close != "-") {
          driver.Keys(s.close);
          driver.WaitGone(w, 5000);
        }
        usleep(400000);
      }
      if (times.empty())
        std::printf("%s missing\n", s.label.c_str());
      else
        std::printf("%s %.2f %.2f %.2f\n", s.label.c_str(), Median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()));
      std::fflush(stdout);
      continue;
    }
    std::vector<double> times;
    xlook::Known known;
    bool ok = true;
    int failed = 0;
    for (int run = -2; run < runs && ok; ++run) {
      std::vector<uint32_t> before;
      int bw = 0, bh = 0;
      if (board && run == -2) xlook::ScreenGrab(d).Area(main, &bw, &bh, &before);
      if (!driver.Keys(s.keys)) {
        ok = false;
        break;
      }
      const Clock::time_point pressed = driver.LastPress();
      Window w = board ? main : driver.WaitFor(s.window, 10000, main);
      if (w == 0) {
        std::fprintf(stderr, "xbench: %s: no window \"%s\"\n", s.label.c_str(), s.window.c_str());
        ok = false;
        break;
      }
      if (run == -2) {
        // Many candidates from the first opening; the second keeps those it shows too (a window that
        // shows another symbol each time is known by what stays).
        std::vector<xlook::Known> recorded;
        ok = xlook::Record(d, {w}, 64, 0, 1000, &recorded, board ? &before : nullptr);
        if (ok) known = recorded[0];
      } else if (run == -1) {
        usleep(1000000);
        std::vector<xlook::Known::Pixel> kept;
        int x = 0, y = 0, width = 0, height = 0;
        ok = xlook::ScreenRect(d, w, &x, &y, &width, &height) && width == known.width && height == known.height;
        for (const xlook::Known::Pixel& p : known.pixels) {
          uint32_t colour = 0;
          // The board's lowest line is the Game's clock, which changes every second.
          if (board && p.y >= known.height - 24) continue;
          if (ok && kept.size() < 8 && xlook::ScreenPixel(d, x + p.x, y + p.y, &colour) && colour == p.colour)
            kept.push_back(p);
        }
        known.pixels = kept;
        ok = ok && !kept.empty();
        if (!ok) std::fprintf(stderr, "xbench: %s: no pixel stays from one opening to the next\n", s.label.c_str());
      } else {
        double elapsed = -1;
        while (MillisecondsSince(pressed) < 3000) {
          watch.Pump(0);
          if (xlook::Shows(d, w, known)) {
            elapsed = MillisecondsSince(pressed);
            break;
          }
          usleep(250);
        }
        if (elapsed < 0) {
          // A deal that happens to cover a known pixel with a face: that run counts for nothing.
          std::fprintf(stderr, "xbench: %s: the known pixels never showed\n", s.label.c_str());
          ++failed;
          ok = failed <= runs / 3;
        } else {
          times.push_back(elapsed);
        }
      }
      if (s.close != "-") {
        driver.Keys(s.close);
        if (!board) driver.WaitGone(w, 5000);
      }
      usleep(400000);
    }
    if (!ok || times.empty()) {
      std::printf("%s missing\n", s.label.c_str());
    } else {
      std::printf("%s %.1f %.1f %.1f\n", s.label.c_str(), Median(times), *std::min_element(times.begin(), times.end()),
                  *std::max_element(times.begin(), times.end()));
    }
    std::fflush(stdout);
  }
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  XCloseDisplay(d);
  return 0;
}
