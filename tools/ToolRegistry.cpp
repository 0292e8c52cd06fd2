/*
 * Keeps the list of commands that static ToolCommand objects join before main, and holds the
 * start-up and file reading that commands share.
 */
#include "ToolCommands.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/System.h"

namespace {
std::vector<const ToolCommand*>& Registry() {
  // Built on first use, so a command in another file can register whatever the order of static
  // initialization.
  static std::vector<const ToolCommand*> commands;
  return commands;
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, const char* s, ToolFunction r)
    : name(n), usage(u), summary(s), run(r) {
  Registry().push_back(this);
}

const std::vector<const ToolCommand*>& AllToolCommands() { return Registry(); }

void StartOffscreenPlatform() {
  static bool started = false;
  if (started) return;
  started = true;
  // The final 0 keeps a platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tessora-tool";
  static char* argv[] = {name, nullptr};
  plat::InitPlatform(argc, argv);
}

bool ReadWholeFile(const std::string& path, std::string* text, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot open";
    return false;
  }
  // An empty file succeeds with empty text.
  std::stringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    *why = "cannot read";
    return false;
  }
  *text = all.str();
  return true;
}
