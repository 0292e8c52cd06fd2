// Measures, from outside a program, the time from starting it to the moment its named windows are
// drawn, and the program's peak resident memory until then (kibibytes).
//
// It prints "MILLISECONDS PEAK_KIB MINOR_FAULTS": the faults are the program's page faults (minor: no
// disk read) until then.
//
// The windows are found from the server's map events (XLook.h), not by walking the window tree, and a
// window counts as drawn when a few known pixels of it, read from the screen, have their final colours:
// what a recorded run of the same program showed in that window once it had settled. A window that is
// mapped but not painted yet shows whatever lies beneath it (black on a bare X server, the desktop or
// another window under a window manager), so one painted pixel proves nothing; reading whole windows
// every half millisecond weighed on the server being measured.
//
//   startup_probe --record DIR "Tessora" "Game Start" -- bin/tessora
//       starts the program, watches the windows from their map until they have settled, and keeps in
//       DIR a few pixels of each window that stayed the same over a second (a blinking caret is not
//       known), those drawn last first.
//   startup_probe --against DIR "Tessora" "Game Start" -- bin/tessora
//       starts it again and prints the figures once every window shows those pixels.
// TESSORA_PROBE_PIXELS=N keeps N pixels a window (8 by default); TESSORA_PROBE_GRID=K takes them from
// another grid of candidates (an independent choice, to check the figure against).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "XLook.h"

namespace {

using xlook::Clock;
using xlook::MillisecondsSince;

// The peak resident memory of a process so far (VmHWM), in kibibytes; -1 when unknown.
long PeakResidentKib(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

// The page faults of a process so far that needed no disk read (minflt of /proc/PID/stat); -1 when unknown.
long MinorFaults(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  char line[1024];
  long faults = -1;
  if (std::fgets(line, sizeof line, f)) {
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const char* after = std::strrchr(line, ')');
    if (after && std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %ld", &faults) != 1) faults = -1;
  }
  std::fclose(f);
  return faults;
}

void Stop(pid_t child) {
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const bool record = argc > 2 && std::strcmp(argv[1], "--record") == 0;
  const bool against = argc > 2 && std::strcmp(argv[1], "--against") == 0;
  std::vector<std::string> names;
  int i = 3;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) names.push_back(argv[i]);
  if ((!record && !against) || i >= argc - 1 || names.empty()) {
    std::fprintf(stderr, "usage: startup_probe --record|--against DIR NAME... -- COMMAND [ARGS...]\n");
    return 2;
  }
  const std::string dir = argv[2];
  const char* pixelsVariable = std::getenv("TESSORA_PROBE_PIXELS");
  const char* gridVariable = std::getenv("TESSORA_PROBE_GRID");
  const size_t pixelCount = pixelsVariable ? std::strtoul(pixelsVariable, nullptr, 10) : 8;
  const int grid = gridVariable ? std::atoi(gridVariable) : 0;
  const auto file = [&](size_t n) {
    return dir + "/window" + std::to_string(n) + "-grid" + std::to_string(grid) + ".known";
  };
  std::vector<xlook::Known> known(names.size());
  if (against) {
    for (size_t n = 0; n < names.size(); ++n) {
      if (!xlook::Load(file(n), &known[n])) {
        std::fprintf(stderr, "startup_probe: no recorded pixels of \"%s\" in %s\n", names[n].c_str(), dir.c_str());
        return 2;
      }
    }
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startup_probe: no X display\n");
    return 2;
  }
  XSetErrorHandler(xlook::IgnoreXError);
  xlook::WindowWatch watch(d);
  const Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  std::vector<Window> windows(names.size(), 0);
  const auto findAll = [&] {
    bool all = true;
    for (size_t n = 0; n < names.size(); ++n) {
      if (windows[n] && !watch.IsMapped(windows[n])) windows[n] = 0;  // the toolkit made it again
      if (!windows[n]) windows[n] = watch.Mapped(names[n]);
      all = all && windows[n] != 0;
    }
    return all;
  };

  if (record) {
    while (!findAll()) {
      if (MillisecondsSince(start) > 20000) {
        Stop(child);
        std::fprintf(stderr, "startup_probe: the windows did not appear\n");
        return 1;
      }
      watch.Pump(5);
    }
    // From the moment they are mapped until long after the start-up, then the looks that find the
    // pixels that never changed.
    const bool ok = xlook::Record(d, windows, pixelCount, grid, 1500, &known);
    Stop(child);
    XCloseDisplay(d);
    if (!ok) {
      std::fprintf(stderr, "startup_probe: the windows could not be read\n");
      return 1;
    }
    for (size_t n = 0; n < names.size(); ++n) {
      if (!xlook::Save(file(n), known[n])) {
        std::fprintf(stderr, "startup_probe: cannot write %s\n", file(n).c_str());
        return 1;
      }
      std::printf("%s: %dx%d, %zu pixels known\n", names[n].c_str(), known[n].width, known[n].height,
                  known[n].pixels.size());
    }
    return 0;
  }

  double elapsed = -1;
  long peak = -1, faults = -1;
  while (MillisecondsSince(start) < 20000) {
    watch.Pump(0);
    bool all = findAll();
    for (size_t n = 0; n < names.size() && all; ++n) all = xlook::Shows(d, windows[n], known[n]);
    if (all) {
      elapsed = MillisecondsSince(start);
      peak = PeakResidentKib(child);
      faults = MinorFaults(child);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  Stop(child);
  XCloseDisplay(d);
  if (elapsed < 0) {
    std::fprintf(stderr, "startup_probe: the windows did not show their recorded pixels\n");
    return 1;
  }
  std::printf("%.1f %ld %ld\n", elapsed, peak, faults);
  return 0;
}
