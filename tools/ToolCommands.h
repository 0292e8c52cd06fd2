#pragma once

#include <string>
#include <vector>

// A command of tessora-tool. Each command file registers itself with a static ToolCommand:
//   static ToolCommand dump("dump", "FILE", "print a TileSet as JSON", &RunDump);
using ToolFunction = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
  ToolCommand(const char* name, const char* usage, const char* summary, ToolFunction run);
  const char* name;
  const char* usage;
  const char* summary;
  ToolFunction run;
};

const std::vector<const ToolCommand*>& AllToolCommands();
