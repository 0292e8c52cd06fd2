/*
 * Runs the registered command whose name equals argv[1] and makes its result the exit status.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ToolCommands.h"

namespace {
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: tessora-tool COMMAND [ARGS...]\n\ncommands:\n");
  for (const ToolCommand* c : AllToolCommands()) std::fprintf(out, "  %s %s\n      %s\n", c->name, c->usage, c->summary);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
    // Requested help goes to stdout with status 0; a missing command is an error, on stderr with
    // status 2.
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const ToolCommand* c : AllToolCommands()) {
    // The command gets only what follows its name: "dump a" passes {"a"}.
    if (std::strcmp(c->name, argv[1]) == 0) return c->run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "tessora-tool: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
