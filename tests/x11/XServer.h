#pragma once

#include <string>
#include <vector>

// A private X server (Xvfb) for one test, and the X tools that drive it from outside the program.
class XServer {
 public:
  // True when Xvfb, xdotool and import are installed.
  static bool ToolsAvailable();

  XServer();
  ~XServer();
  bool Started() const { return pid_ > 0; }
  const std::string& Display() const { return display_; }

  // Runs a command with DISPLAY set; returns its standard output (trailing newline removed).
  std::string Run(const std::string& command) const;
  // The first window whose name matches the regular expression, polling every 20 ms; "" on time-out.
  std::string WaitForWindow(const std::string& nameRegex, int timeoutMs) const;
  std::string WindowName(const std::string& id) const;
  // Saves a screenshot of the whole screen.
  bool Screenshot(const std::string& path) const;

 private:
  int pid_ = -1;
  std::string display_;
};

// Starts a program in the background with extra environment variables; returns its pid.
int StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir);
void StopProgram(int pid);
