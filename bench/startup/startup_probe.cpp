// Measures, from outside a program, the time from starting it to the moment its named windows are
// drawn, and the program's peak resident memory until then (kibibytes).
//
// It prints "MILLISECONDS PEAK_KIB MINOR_FAULTS": the faults are the program's page faults (minor: no
// disk read) until then.
//
// A window counts as drawn when it is mapped and its known pixels have their final colours: what a
// recorded run of the same program showed in that window once it had settled. A window that is mapped
// but not painted yet shows whatever lies beneath it (black on a bare X server, the desktop or another
// window under a window manager), so one painted pixel proves nothing.
//
//   startup_probe --record DIR "Tessora" "Game Start" -- bin/tessora
//       starts the program, waits until the windows are mapped and have settled, and keeps in DIR the
//       pixels of each window that stayed the same over a second (a blinking caret is not known).
//   startup_probe --against DIR "Tessora" "Game Start" -- bin/tessora
//       starts it again and prints the figures once every window shows those pixels.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The bits of a pixel that the screen's 24-bit colour uses; the top one marks a known pixel.
constexpr uint32_t kColourBits = 0x00FFFFFF;
constexpr uint32_t kKnownBit = 0x80000000;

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

// One window's picture: its pixels row by row, in the screen's colour bits.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Reads whole windows through shared memory when the server offers it (no copy through the socket, so
// that looking costs the server, which the measured program talks to, as little as possible).
class Grabber {
 public:
  explicit Grabber(Display* d) : d_(d), shm_(XShmQueryExtension(d)) {}
  ~Grabber() { Release(); }

  // Lets go of the shared image; before the display closes.
  void Release() {
    if (!image_) return;
    XShmDetach(d_, &segment_);
    XSync(d_, False);
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    image_ = nullptr;
  }

  // The window's picture, or false when it cannot be read now (not mapped, off the screen, gone).
  bool Grab(Window w, Picture& out) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable || a.width < 1 || a.height < 1)
      return false;
    XImage* image = nullptr;
    if (shm_) {
      if (!Fit(a)) return false;
      if (!XShmGetImage(d_, w, image_, 0, 0, AllPlanes)) return false;
      image = image_;
    } else {
      image = XGetImage(d_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
      if (!image) return false;
    }
    out.width = a.width;
    out.height = a.height;
    out.pixels.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        out.pixels[static_cast<size_t>(y) * a.width + x] =
            static_cast<uint32_t>(XGetPixel(image, x, y)) & kColourBits;
    if (image != image_) XDestroyImage(image);
    return true;
  }

  // Whether the window shows every known pixel of `known` (same size, same colours); stops at the
  // first that differs, so that looking at an unfinished window is cheap.
  bool Shows(Window w, const Picture& known) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable || a.width != known.width ||
        a.height != known.height)
      return false;
    if (!shm_) {
      Picture now;
      if (!Grab(w, now)) return false;
      for (size_t i = 0; i < now.pixels.size(); ++i)
        if ((known.pixels[i] & kKnownBit) && (known.pixels[i] & kColourBits) != now.pixels[i]) return false;
      return true;
    }
    if (!Fit(a) || !XShmGetImage(d_, w, image_, 0, 0, AllPlanes)) return false;
    // 24-bit colour in 32-bit pixels, the form Xvfb gives: read the rows in place.
    const bool direct = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
    for (int y = 0; y < a.height; ++y) {
      const uint32_t* row = known.pixels.data() + static_cast<size_t>(y) * a.width;
      const auto* got = reinterpret_cast<const uint32_t*>(image_->data + static_cast<size_t>(y) * image_->bytes_per_line);
      for (int x = 0; x < a.width; ++x) {
        if (!(row[x] & kKnownBit)) continue;
        const uint32_t pixel = direct ? got[x] : static_cast<uint32_t>(XGetPixel(image_, x, y));
        if ((pixel & kColourBits) != (row[x] & kColourBits)) return false;
      }
    }
    return true;
  }

 private:
  // A shared image of the window's size.
  bool Fit(const XWindowAttributes& a) {
    if (image_ && image_->width == a.width && image_->height == a.height) return true;
    Release();
    image_ = XShmCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &segment_,
                             static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
    if (!image_) return false;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      XDestroyImage(image_);
      image_ = nullptr;
      return false;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(d_, &segment_);
    XSync(d_, False);
    // Gone once both sides have let go of it.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    return true;
  }

  Display* d_;
  bool shm_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
};

bool Save(const std::string& path, const Picture& p) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const int32_t size[2] = {p.width, p.height};
  bool ok = std::fwrite(size, sizeof size, 1, f) == 1 &&
            std::fwrite(p.pixels.data(), sizeof(uint32_t), p.pixels.size(), f) == p.pixels.size();
  return std::fclose(f) == 0 && ok;
}

bool Load(const std::string& path, Picture& p) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int32_t size[2] = {0, 0};
  bool ok = std::fread(size, sizeof size, 1, f) == 1 && size[0] > 0 && size[1] > 0 && size[0] < 65536 &&
            size[1] < 65536;
  if (ok) {
    p.width = size[0];
    p.height = size[1];
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    ok = std::fread(p.pixels.data(), sizeof(uint32_t), p.pixels.size(), f) == p.pixels.size();
  }
  std::fclose(f);
  return ok;
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
  const auto file = [&dir](size_t n) { return dir + "/window" + std::to_string(n) + ".pixels"; };
  std::vector<Picture> known(names.size());
  if (against) {
    for (size_t n = 0; n < names.size(); ++n) {
      if (!Load(file(n), known[n])) {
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
  XSetErrorHandler(IgnoreXError);
  Grabber grabber(d);
  const Clock::time_point start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  std::vector<Window> windows(names.size(), 0);
  const auto findAll = [&] {
    for (size_t n = 0; n < names.size(); ++n) {
      if (!windows[n]) windows[n] = FindWindow(d, DefaultRootWindow(d), names[n]);
      if (!windows[n]) return false;
    }
    return true;
  };

  if (record) {
    while (!findAll()) {
      if (MillisecondsSince(start) > 20000) {
        Stop(child);
        std::fprintf(stderr, "startup_probe: the windows did not appear\n");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Long after the start-up, then six looks 200 ms apart: a pixel known is one that never changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::vector<Picture> first(names.size());
    bool ok = true;
    for (int look = 0; look < 6 && ok; ++look) {
      if (look > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (size_t n = 0; n < names.size() && ok; ++n) {
        Picture now;
        ok = grabber.Grab(windows[n], now);
        if (!ok) break;
        if (look == 0) {
          first[n] = now;
          for (uint32_t& p : first[n].pixels) p |= kKnownBit;
        } else if (now.width != first[n].width || now.height != first[n].height) {
          ok = false;
        } else {
          for (size_t k = 0; k < now.pixels.size(); ++k)
            if ((first[n].pixels[k] & kColourBits) != now.pixels[k]) first[n].pixels[k] &= ~kKnownBit;
        }
      }
    }
    Stop(child);
    grabber.Release();
    XCloseDisplay(d);
    if (!ok) {
      std::fprintf(stderr, "startup_probe: the windows could not be read\n");
      return 1;
    }
    for (size_t n = 0; n < names.size(); ++n) {
      size_t count = 0;
      for (uint32_t p : first[n].pixels) count += (p & kKnownBit) != 0;
      // A window that keeps changing (an animation) has no final picture to wait for.
      if (count * 10 < first[n].pixels.size() * 9) {
        std::fprintf(stderr, "startup_probe: \"%s\" did not settle\n", names[n].c_str());
        return 1;
      }
      if (!Save(file(n), first[n])) {
        std::fprintf(stderr, "startup_probe: cannot write %s\n", file(n).c_str());
        return 1;
      }
      std::printf("%s: %dx%d, %zu pixels known\n", names[n].c_str(), first[n].width, first[n].height, count);
    }
    return 0;
  }

  double elapsed = -1;
  long peak = -1, faults = -1;
  while (MillisecondsSince(start) < 20000) {
    bool all = findAll();
    for (size_t n = 0; n < names.size() && all; ++n) {
      all = grabber.Shows(windows[n], known[n]);
      // A window that went (the toolkit made it again) is looked for anew.
      XWindowAttributes a;
      if (!all && !XGetWindowAttributes(d, windows[n], &a)) windows[n] = 0;
    }
    if (all) {
      elapsed = MillisecondsSince(start);
      peak = PeakResidentKib(child);
      faults = MinorFaults(child);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  Stop(child);
  grabber.Release();
  XCloseDisplay(d);
  if (elapsed < 0) {
    std::fprintf(stderr, "startup_probe: the windows did not show their recorded pixels\n");
    return 1;
  }
  std::printf("%.1f %ld %ld\n", elapsed, peak, faults);
  return 0;
}
