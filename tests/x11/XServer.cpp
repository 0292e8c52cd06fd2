#include "XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
bool OnPath(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}
}  // namespace

bool XServer::ToolsAvailable() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import"); }

XServer::XServer() {
  for (int n = 60 + getpid() % 200; n < 400 && pid_ < 0; ++n) {
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (access(lock.c_str(), F_OK) == 0) continue;
    display_ = ":" + std::to_string(n);
    pid_ = StartProgram({"Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, ".");
    // Wait until the server answers.
    for (int i = 0; i < 250; ++i) {
      if (std::system(("xdpyinfo -display " + display_ + " >/dev/null 2>&1").c_str()) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    StopProgram(pid_);
    pid_ = -1;
  }
}

XServer::~XServer() {
  if (pid_ > 0) StopProgram(pid_);
}

std::string XServer::Run(const std::string& command) const {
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

std::string XServer::WaitForWindow(const std::string& nameRegex, int timeoutMs) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    std::string ids = Run("xdotool search --onlyvisible --name '" + nameRegex + "'");
    if (!ids.empty()) return ids.substr(0, ids.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

std::string XServer::WindowName(const std::string& id) const { return Run("xdotool getwindowname " + id); }

bool XServer::Screenshot(const std::string& path) const {
  return std::system(("DISPLAY=" + display_ + " import -window root " + path + " 2>/dev/null").c_str()) == 0;
}

int StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(127);
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Quiet: the program's and the server's chatter is not the test's output.
  freopen("/dev/null", "w", stdout);
  freopen("/dev/null", "w", stderr);
  execvp(args[0], args.data());
  _exit(127);
}

void StopProgram(int pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
