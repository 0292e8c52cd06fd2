#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TestFiles.h"
#include "support/TestPaths.h"

// Runs the built tessora-tool with the arguments (a shell word list, quoted by the caller) in the
// current directory; returns its exit status (-1 when it did not exit) and keeps its standard output.
inline int RunTool(const std::string& arguments, std::string* output) {
  std::string command = BuildDir() + "/bin/tessora-tool " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  output->clear();
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the built tessora-tool with the arguments (as above) and keeps what it wrote to standard error.
struct ToolRun {
  int exitCode = -1;
  std::string err;
};
inline ToolRun RunToolForErrors(const std::string& arguments) {
  const std::string errPath = "/tmp/tessora-tool-test-err-" + std::to_string(getpid());
  int status = std::system(("QT_QPA_PLATFORM=offscreen '" + BuildDir() + "/bin/tessora-tool' " + arguments +
                            " >/dev/null 2>'" + errPath + "'")
                               .c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadAll(errPath);
  std::remove(errPath.c_str());
  return run;
}
