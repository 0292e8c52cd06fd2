/*
 * Collects a pointer to each constructed ToolCommand, which must stay alive while listed.
 */
#include "ToolCommands.h"

namespace {
// Built on first call, so static commands can register in any initialization order.
std::vector<const ToolCommand*>& Registry() {
  static std::vector<const ToolCommand*> commands;
  return commands;
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, const char* s, ToolFunction r)
    : name(n), usage(u), summary(s), run(r) {
  Registry().push_back(this);
}

const std::vector<const ToolCommand*>& AllToolCommands() { return Registry(); }
