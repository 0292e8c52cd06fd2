/*
 * Runs a private Xvfb, and openbox if wanted, as child processes, then looks at and drives that
 * display through command-line X tools whose printed text is parsed. The constructor fixes
 * display_ first, because each later query or action puts it in the environment of the command it
 * runs. Most of them go through Run, which gives text but no exit status, so a failed tool looks
 * like empty output and turns into "", 0 or an empty list. Window ids travel as the decimal
 * strings xdotool prints. StartProgram, ProgramRunning and StopProgram own the children: each one
 * started has to be waited for, or it stays as a zombie.
 */
#include "XServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// "command -v" is built into the shell, so it needs std::system rather than a direct exec; the
// exit status 0 means the tool was found.
bool OnPath(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The text after the property's name: "NAME(TYPE) = value" gives "value"; "not found" gives "".
std::string PropertyValue(const std::string& line) {
  if (line.find("not found") != std::string::npos || line.find("no such atom") != std::string::npos)
    return "";
  // The " = " form is tried first because a value may itself contain ": ". Window properties have
  // no " = ": "WM_TRANSIENT_FOR(WINDOW): window id # 0x1400003" gives "window id # 0x1400003".
  size_t at = line.find(" = ");
  if (at != std::string::npos) return line.substr(at + 3);
  at = line.find(": ");
  return at == std::string::npos ? "" : line.substr(at + 2);
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // Drops the spaces after each comma and skips blank items, so "1, 1, 20, 5" gives four items
    // and "" gives none.
    const size_t first = item.find_first_not_of(' ');
    if (first != std::string::npos) items.push_back(item.substr(first));
  }
  return items;
}

// The number after the first place where the key stands: atoi skips the spaces and stops at the
// first character that is no digit. A missing key gives 0, which the caller can't tell from a real
// 0.
int Field(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + key.size());
}

}  // namespace

bool XServer::ToolsAvailable(bool windowManager) {
  return OnPath("Xvfb") && OnPath("xdotool") && OnPath("xprop") && OnPath("xwininfo") && OnPath("import") &&
         OnPath("xdpyinfo") && (!windowManager || OnPath("openbox"));
}

XServer::XServer() : XServer(Options()) {}

XServer::XServer(const Options& options) : options_(options) {
  const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
  // The server picks a free display itself and writes its number to the pipe. It starts looking above
  // the numbers people pick by hand, at a number of this test's own; servers started at the same
  // moment may still race for one, and the loser ends at once: then it tries again elsewhere.
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    // Gives 600 to 1599. With pid 1234 the first attempt starts at 600 + 8638 % 1000 = 1238 and
    // the second, 97 further on, at 1335.
    const int first = 600 + (getpid() * 7 + attempt * 97) % 1000;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = StartProgram({"Xvfb", ":" + std::to_string(first), "-displayfd", std::to_string(fds[1]), "-screen",
                         "0", screen, "-nolisten", "tcp"},
                        {}, ".");
    // The parent must give up its copy of the write end: only then does a server that dies without
    // answering end the read below at once, instead of leaving it to the poll's timeout.
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (poll(&wait, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    display_ = ":" + number;
    // A number alone does not prove that clients can connect, so xdpyinfo has to succeed too. An
    // empty number skips that wait.
    const bool answers =
        !number.empty() &&
        WaitUntil(
            [&] { return std::system(("xdpyinfo -display " + display_ + " >/dev/null 2>&1").c_str()) == 0; },
            10000);
    if (!answers) {
      StopProgram(pid_);
      // Back to -1, which lets the loop try again and, after the last attempt, makes Started()
      // false.
      pid_ = -1;
    }
  }
  if (pid_ < 0) return;
  if (options_.windowManager) StartWindowManager();
}

void XServer::StartWindowManager() {
  // The stock configuration, whatever the user running the tests has set up for themselves. A loaded
  // machine may lose the window manager's start: try again a few times.
  const std::vector<std::string> env = {"DISPLAY=" + display_, "XDG_CONFIG_HOME=/nonexistent/tessora-x11",
                                        "HOME=/nonexistent/tessora-x11"};
  for (int attempt = 0; attempt < 3 && wmPid_ < 0; ++attempt) {
    wmPid_ = StartProgram({"openbox", "--sm-disable"}, env, ".");
    // The window manager manages the screen once it names its check window on the root window.
    const bool managing = WaitUntil(
        [&] {
          return ProgramRunning(wmPid_) &&
                 Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        },
        5000);
    if (managing) return;
    StopProgram(wmPid_);
    wmPid_ = -1;
  }
}

XServer::~XServer() {
  // The window manager is a client of the server, so it goes first. The checks matter: kill with
  // -1 would signal every process the user may signal.
  if (wmPid_ > 0) StopProgram(wmPid_);
  if (pid_ > 0) StopProgram(pid_);
}

std::string XServer::Run(const std::string& command) const {
  // The shell applies the DISPLAY prefix and the redirection to a single simple command; in a
  // pipeline they would reach only its first and its last part.
  std::string full = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(full.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::vector<std::string> XServer::FindWindows(const std::string& nameRegex) const {
  std::vector<std::string> ids;
  // The single quotes keep the shell from expanding the expression, which therefore must not
  // contain a single quote itself.
  std::stringstream in(Run("xdotool search --onlyvisible --name '" + nameRegex + "'"));
  std::string id;
  while (std::getline(in, id))
    if (!id.empty()) ids.push_back(id);
  return ids;
}

std::string XServer::WaitForWindow(const std::string& nameRegex, int timeoutMs) const {
  std::string found;
  WaitUntil(
      [&] {
        std::vector<std::string> ids = FindWindows(nameRegex);
        if (!ids.empty()) found = ids.front();
        return !found.empty();
      },
      timeoutMs);
  return found;
}

bool XServer::IsMapped(const std::string& id) const {
  // IsViewable means that the window and all its ancestors are mapped. A window that is gone
  // prints no such line and counts as not mapped.
  return Run("xwininfo -id " + id).find("Map State: IsViewable") != std::string::npos;
}

std::string XServer::WindowName(const std::string& id) const { return Run("xdotool getwindowname " + id); }

XRect XServer::ClientRect(const std::string& id) const {
  const std::string info = Run("xwininfo -id " + id);
  // The keys are case-sensitive, so "Width:" does not match "Border width:". For a window that is
  // gone all four come out 0.
  return XRect{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
               Field(info, "Width:"), Field(info, "Height:")};
}

XFrameExtents XServer::FrameExtents(const std::string& id) const {
  XFrameExtents extents;
  const std::vector<std::string> values = SplitList(Property(id, "_NET_FRAME_EXTENTS"));
  // The property holds left, right, top, bottom in that order. Anything but four values leaves the
  // extents at 0 and known false.
  if (values.size() != 4) return extents;
  extents.left = std::atoi(values[0].c_str());
  extents.right = std::atoi(values[1].c_str());
  extents.top = std::atoi(values[2].c_str());
  extents.bottom = std::atoi(values[3].c_str());
  extents.known = true;
  return extents;
}

// A client at 100,120 of 400x300 with extents 1, 1, 20, 5 gives 99,100 and 402x325.
XRect XServer::OuterRect(const std::string& id) const {
  const XRect client = ClientRect(id);
  const XFrameExtents f = FrameExtents(id);
  return XRect{client.x - f.left, client.y - f.top, client.width + f.left + f.right,
               client.height + f.top + f.bottom};
}

std::string XServer::Property(const std::string& id, const std::string& name) const {
  return PropertyValue(Run("xprop -id " + id + " " + name));
}

std::string XServer::TransientFor(const std::string& id) const {
  const std::string value = Property(id, "WM_TRANSIENT_FOR");
  const size_t at = value.find("0x");
  if (at == std::string::npos) return "";
  // xprop prints ids in hexadecimal and xdotool in decimal; converting 0x1400003 to "20971523"
  // lets the result be compared with the other ids here.
  return std::to_string(std::strtoul(value.c_str() + at, nullptr, 16));
}

std::vector<std::string> XServer::WindowTypes(const std::string& id) const {
  return SplitList(Property(id, "_NET_WM_WINDOW_TYPE"));
}

std::vector<std::string> XServer::AllowedActions(const std::string& id) const {
  return SplitList(Property(id, "_NET_WM_ALLOWED_ACTIONS"));
}

std::string XServer::ActiveWindow() const {
  // xdotool getactivewindow reads a root property that a window manager maintains; without one
  // only the input focus can tell.
  return Run(options_.windowManager ? "xdotool getactivewindow" : "xdotool getwindowfocus");
}

// Asks on the first look and on every 25th after it, so at least half a second apart. The ids are
// compared as text, so `id` must be decimal.
bool XServer::Focus(const std::string& id, int timeoutMs) const {
  const std::string ask = options_.windowManager ? "xdotool windowactivate " : "xdotool windowfocus ";
  int looks = 0;
  return WaitUntil(
      [&] {
        // Ask again now and then: a window manager may have been busy mapping the window.
        if (looks++ % 25 == 0) Run(ask + id);
        return ActiveWindow() == id;
      },
      timeoutMs);
}

bool XServer::PressKeys(const std::string& id, const std::string& keys) const {
  // xdotool types into whatever window has the focus, so nothing is typed unless this one got it.
  // True means the window was active before typing, not that the program handled the keys.
  if (!Focus(id)) return false;
  Run("xdotool key --clearmodifiers " + keys);
  return true;
}

void XServer::Click(int x, int y) const {
  Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

QImage XServer::Shot() const {
  // The pid keeps test processes running side by side from overwriting each other's picture.
  const std::string path = "/tmp/tessora-x11-shot-" + std::to_string(getpid()) + ".png";
  if (!Screenshot(path)) return QImage();
  QImage image(QString::fromStdString(path));
  std::remove(path.c_str());
  return image;
}

bool XServer::Screenshot(const std::string& path) const {
  // Calls std::system instead of Run because the exit status is the result here.
  return std::system(("DISPLAY=" + display_ + " import -window root " + path + " 2>/dev/null").c_str()) == 0;
}

int StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir) {
  pid_t pid = fork();
  // The parent returns at once, or with -1 when fork failed. It doesn't learn here whether the
  // program could start: a failure in the child shows later as exit code 127.
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(127);
  // putenv keeps the pointer, not a copy; the strings in `env` stay alive in the child until exec
  // replaces it.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Quiet: the program's and the server's chatter is not the test's output.
  if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
  execvp(args[0], args.data());
  // Reached only when execvp failed. _exit skips the exit handlers and buffered output copied from
  // the parent.
  _exit(127);
}

bool ProgramRunning(int pid, int* code) {
  int status = 0;
  // This also reaps an ended child, so its exit code is given only once: a later call returns
  // false and leaves *code alone. A program killed by a signal gives -1.
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done == 0) return true;
  if (done == pid && code != nullptr) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

void StopProgram(int pid) {
  // An ended child that nobody has waited for still accepts signals, so ESRCH means there is no
  // such process left.
  if (kill(pid, SIGTERM) != 0 && errno == ESRCH) {
    waitpid(pid, nullptr, WNOHANG);
    return;
  }
  const bool ended = WaitUntil(
      [&] {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // ECHILD means it was already reaped, for instance by ProgramRunning.
        return done == pid || (done < 0 && errno == ECHILD);
      },
      1000);
  if (ended) return;
  kill(pid, SIGKILL);
  // SIGKILL can't be caught or ignored, so this wait may block without a time limit.
  waitpid(pid, nullptr, 0);
}
