#pragma once

// Looking at a program's windows from outside, lightly: windows are found from the X server's map
// events (never by walking the window tree over and over), and a window counts as drawn when a few
// known pixels of it, read from the screen (the root window, what a screenshot reads), have the
// colours that a recorded run showed once the window had settled. Shared by bench/startup/startup_probe
// (start-up) and bench/xbench (windows opened by keys).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace xlook {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Windows come and go while the probe looks: an error about one that went is no failure.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

inline std::string NameOf(Display* d, Window w) {
  char* name = nullptr;
  std::string out;
  if (XFetchName(d, w, &name) && name) {
    out = name;
    XFree(name);
  }
  return out;
}

// The top-level windows of the screen as they are mapped, unmapped, made and renamed, from the events
// the server sends: the root's children as they are made (a window manager reparents them into its
// frames later), each watched for its own map, unmap and name changes.
class WindowWatch {
 public:
  explicit WindowWatch(Display* d) : d_(d) {
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    XSync(d_, False);
  }

  // Windows that were there before the watch began, once (the program already running).
  void AddExisting() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) Watch(children[i]);
    if (children) XFree(children);
    // Under a window manager the clients are one level down, in its frames.
    for (unsigned int i = 0; i < n; ++i) {
      Window r2 = 0, p2 = 0, *inner = nullptr;
      unsigned int m = 0;
      if (XQueryTree(d_, children[i], &r2, &p2, &inner, &m)) {
        for (unsigned int k = 0; k < m; ++k) Watch(inner[k]);
        if (inner) XFree(inner);
      }
    }
  }

  // Handles what has arrived; waits up to `ms` for the first event when nothing is pending.
  void Pump(int ms) {
    if (XPending(d_) == 0 && ms > 0) {
      const int fd = ConnectionNumber(d_);
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fd, &set);
      timeval tv{ms / 1000, (ms % 1000) * 1000};
      select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    while (XPending(d_) > 0) {
      XEvent e;
      XNextEvent(d_, &e);
      switch (e.type) {
        case CreateNotify:
          if (e.xcreatewindow.parent == DefaultRootWindow(d_) && !e.xcreatewindow.override_redirect)
            Watch(e.xcreatewindow.window);
          break;
        case MapNotify:
          if (watched_.count(e.xmap.window)) {
            mapped_.insert(e.xmap.window);
            names_[e.xmap.window] = NameOf(d_, e.xmap.window);
          }
          break;
        case UnmapNotify:
          mapped_.erase(e.xunmap.window);
          break;
        case DestroyNotify:
          mapped_.erase(e.xdestroywindow.window);
          watched_.erase(e.xdestroywindow.window);
          names_.erase(e.xdestroywindow.window);
          break;
        case PropertyNotify:
          if (e.xproperty.atom == XA_WM_NAME && watched_.count(e.xproperty.window))
            names_[e.xproperty.window] = NameOf(d_, e.xproperty.window);
          break;
        default:
          break;
      }
    }
  }

  // A mapped window whose name begins with `prefix` (the whole name when `exact`), or 0.
  Window Mapped(const std::string& prefix, bool exact = true) const {
    for (Window w : mapped_) {
      auto found = names_.find(w);
      if (found == names_.end()) continue;
      const std::string& name = found->second;
      if (exact ? name == prefix : name.compare(0, prefix.size(), prefix) == 0) return w;
    }
    return 0;
  }
  bool IsMapped(Window w) const { return mapped_.count(w) != 0; }

 private:
  void Watch(Window w) {
    if (!watched_.insert(w).second) return;
    XSelectInput(d_, w, StructureNotifyMask | PropertyChangeMask);
    // It may have been mapped before the server had our interest in it: one look.
    XWindowAttributes a;
    if (XGetWindowAttributes(d_, w, &a) && a.map_state != IsUnmapped) {
      mapped_.insert(w);
      names_[w] = NameOf(d_, w);
    }
  }

  Display* d_;
  std::set<Window> watched_;
  std::set<Window> mapped_;
  std::map<Window, std::string> names_;
};

// Where a window's client area lies on the screen.
inline bool ScreenRect(Display* d, Window w, int* x, int* y, int* width, int* height) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  Window child = 0;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, x, y, &child)) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

// A few known pixels of a window: places in the window and their colours once it had settled.
struct Known {
  int width = 0, height = 0;
  struct Pixel {
    int x, y;
    uint32_t colour;
  };
  std::vector<Pixel> pixels;
};

// One pixel of the screen (24-bit colour), read from the root window as a screenshot does.
inline bool ScreenPixel(Display* d, int x, int y, uint32_t* colour) {
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  *colour = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return true;
}

// The whole screen through shared memory (recording only: fast enough to tell the frames of a start
// apart without slowing the program much).
class ScreenGrab {
 public:
  explicit ScreenGrab(Display* d) : d_(d) {
    if (!XShmQueryExtension(d)) return;
    const int screen = DefaultScreen(d);
    image_ = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                             nullptr, &segment_, static_cast<unsigned>(DisplayWidth(d, screen)),
                             static_cast<unsigned>(DisplayHeight(d, screen)));
    if (!image_) return;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      XDestroyImage(image_);
      image_ = nullptr;
      return;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(d, &segment_);
    XSync(d, False);
    shmctl(segment_.shmid, IPC_RMID, nullptr);
  }
  ~ScreenGrab() {
    if (!image_) return;
    XShmDetach(d_, &segment_);
    XSync(d_, False);
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
  }
  // The client area of `w` as the screen shows it, row by row; off the screen: 0xFF000000.
  bool Area(Window w, int* width, int* height, std::vector<uint32_t>* out) {
    int x = 0, y = 0;
    if (!image_ || !ScreenRect(d_, w, &x, &y, width, height)) return false;
    if (!XShmGetImage(d_, DefaultRootWindow(d_), image_, 0, 0, AllPlanes)) return false;
    out->assign(static_cast<size_t>(*width) * *height, 0xFF000000);
    for (int yy = std::max(0, y); yy < std::min(image_->height, y + *height); ++yy)
      for (int xx = std::max(0, x); xx < std::min(image_->width, x + *width); ++xx)
        (*out)[static_cast<size_t>(yy - y) * *width + (xx - x)] =
            static_cast<uint32_t>(XGetPixel(image_, xx, yy)) & 0xFFFFFF;
    return true;
  }

 private:
  Display* d_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
};

// Records the known pixels of windows just mapped: reads their whole areas again and again for
// `watchMs` (recording only; the timed runs read a few pixels), noting when each pixel last changed,
// then looks six times 200 ms apart. Of the pixels that never changed in those looks, on a grid of
// 2-pixel cells shifted by `offset` (another offset from 1 to 3 makes an independent choice), at most
// `count` are kept, spread over the window: first those that changed last (what the window draws last,
// such as a picture drawn after its first frame), then the rarest colours (content rather than
// background, such as a face's ink); never black alone (what an unpainted window shows on a bare server).
inline bool Record(Display* d, const std::vector<Window>& windows, size_t count, int offset, int watchMs,
                   std::vector<Known>* out, const std::vector<uint32_t>* before = nullptr) {
  struct Watched {
    int width = 0, height = 0;
    std::vector<uint32_t> first, last;
    std::vector<double> changed;
    std::vector<bool> stable;
  };
  std::vector<Watched> watched(windows.size());
  ScreenGrab grab(d);
  const Clock::time_point start = Clock::now();
  std::vector<uint32_t> now;
  int width = 0, height = 0;
  while (MillisecondsSince(start) < watchMs) {
    for (size_t n = 0; n < windows.size(); ++n) {
      Watched& w = watched[n];
      if (!grab.Area(windows[n], &width, &height, &now)) continue;
      if (width != w.width || height != w.height) {
        w = Watched{width, height, {}, now, std::vector<double>(now.size(), MillisecondsSince(start)), {}};
        continue;
      }
      const double t = MillisecondsSince(start);
      for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != w.last[i]) {
          w.last[i] = now[i];
          w.changed[i] = t;
        }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  for (Watched& w : watched) {
    w.first = w.last;
    w.stable.assign(w.first.size(), true);
  }
  for (int look = 1; look < 6; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (size_t n = 0; n < windows.size(); ++n) {
      Watched& w = watched[n];
      if (!grab.Area(windows[n], &width, &height, &now) || width != w.width || height != w.height) return false;
      for (size_t i = 0; i < now.size(); ++i) w.stable[i] = w.stable[i] && now[i] == w.first[i] && !(now[i] >> 24);
    }
  }
  out->assign(windows.size(), Known{});
  for (size_t n = 0; n < windows.size(); ++n) {
    const Watched& w = watched[n];
    if (w.width == 0) return false;
    std::map<uint32_t, size_t> frequency;
    for (size_t i = 0; i < w.first.size(); ++i)
      if (w.stable[i]) ++frequency[w.first[i]];
    struct Candidate {
      int x, y;
      uint32_t colour;
      size_t frequency;
      double changed;
    };
    std::vector<Candidate> candidates;
    for (int y = offset % 2; y < w.height; y += 2)
      for (int x = (offset / 2) % 2; x < w.width; x += 2) {
        const size_t i = static_cast<size_t>(y) * w.width + x;
        // What the place showed before (a window that was there already) tells nothing.
        if (before != nullptr && before->size() == w.first.size() && (*before)[i] == w.first[i]) continue;
        if (w.stable[i]) candidates.push_back(Candidate{x, y, w.first[i], frequency[w.first[i]], w.changed[i]});
      }
    Known& known = (*out)[n];
    known.width = w.width;
    known.height = w.height;
    const int apart = std::max(2, std::min(w.width, w.height) / 10);
    const auto take = [&](const Candidate& c, size_t limit) {
      if (known.pixels.size() >= limit) return;
      for (const Known::Pixel& p : known.pixels)
        if (std::abs(p.x - c.x) < apart && std::abs(p.y - c.y) < apart) return;
      known.pixels.push_back(Known::Pixel{c.x, c.y, c.colour});
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                       // Changes within a few milliseconds are one frame: its rarest colours first.
                       const int ta = static_cast<int>(a.changed), tb = static_cast<int>(b.changed);
                       return ta != tb ? ta > tb : a.frequency < b.frequency;
                     });
    for (const Candidate& c : candidates) take(c, count / 2);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.frequency < b.frequency; });
    for (const Candidate& c : candidates) take(c, count);
    bool coloured = false;
    for (const Known::Pixel& p : known.pixels) coloured = coloured || p.colour != 0;
    if (!coloured) return false;
  }
  return true;
}

// Whether the window shows its known pixels now: reads them one by one from the screen and stops at
// the first that differs.
inline bool Shows(Display* d, Window w, const Known& known) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!ScreenRect(d, w, &x, &y, &width, &height) || width != known.width || height != known.height) return false;
  for (const Known::Pixel& p : known.pixels) {
    uint32_t colour = 0;
    if (!ScreenPixel(d, x + p.x, y + p.y, &colour) || colour != p.colour) return false;
  }
  return true;
}

inline bool Save(const std::string& path, const Known& k) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "%d %d %zu\n", k.width, k.height, k.pixels.size());
  for (const Known::Pixel& p : k.pixels) std::fprintf(f, "%d %d %06x\n", p.x, p.y, p.colour);
  return std::fclose(f) == 0;
}

inline bool Load(const std::string& path, Known* k) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  size_t n = 0;
  bool ok = std::fscanf(f, "%d %d %zu", &k->width, &k->height, &n) == 3 && n > 0 && n < 4096;
  k->pixels.clear();
  for (size_t i = 0; ok && i < n; ++i) {
    Known::Pixel p{};
    ok = std::fscanf(f, "%d %d %x", &p.x, &p.y, &p.colour) == 3;
    k->pixels.push_back(p);
  }
  std::fclose(f);
  return ok;
}

}  // namespace xlook
