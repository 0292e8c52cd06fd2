// Measures, from outside a program, the time from starting it to the first painted frame of its
// windows: it starts the command, then polls the X server until every named window is mapped and
// shows a painted pixel (not the black of an unpainted window), and prints the milliseconds and the
// program's peak resident memory until then (kibibytes).
//
//   startup_probe "Tessora" "Game Start" -- bin/tessora
//   startup_probe "Minimal" -- ./minimal_window

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The first mapped window (depth-first) whose name is `name`.
Window FindWindow(Display* d, Window w, const std::string& name) {
  char* wname = nullptr;
  if (XFetchName(d, w, &wname) && wname) {
    bool match = name == wname;
    XFree(wname);
    if (match) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) found = FindWindow(d, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

// True when the window's pixel a few pixels inside its lower part is no longer black.
bool Painted(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width < 8 || a.height < 8) return false;
  XImage* image = XGetImage(d, w, a.width / 2, a.height - 4, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel != 0;
}

// Windows come and go while the probe looks: an error about one that went is no failure.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) names.push_back(argv[i]);
  if (i >= argc - 1 || names.empty()) {
    std::fprintf(stderr, "usage: startup_probe NAME... -- COMMAND [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startup_probe: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  double elapsed = -1;
  long peak = -1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    bool all = true;
    for (const std::string& name : names) {
      Window w = FindWindow(d, DefaultRootWindow(d), name);
      if (!w || !Painted(d, w)) {
        all = false;
        break;
      }
    }
    if (all) {
      elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      peak = PeakResidentKib(child);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  if (elapsed < 0) {
    std::fprintf(stderr, "startup_probe: the windows did not appear\n");
    return 1;
  }
  std::printf("%.1f %ld\n", elapsed, peak);
  return 0;
}
