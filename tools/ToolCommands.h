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

// Starts the window system without a screen, for the commands that measure or draw text in the tiles'
// fonts (kanji-set, word-set, render-glyphs). Once is enough; again does nothing.
void StartOffscreenPlatform();

// The whole file at `path` as bytes; false, with *why ("cannot open", "cannot read"), when it cannot be
// read.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* why);
