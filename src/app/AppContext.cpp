/*
 * Holds one borrowed pointer to the running context: UseAppContext sets it, App() dereferences it,
 * and that context's destructor clears it.
 */
#include "app/AppContext.h"

#include <cstdlib>
#include <utility>

#include "game/Game.h"
#include "tileset/TileSet.h"

namespace {
AppContext* running = nullptr;
}  // namespace

AppContext::AppContext() = default;
AppContext::~AppContext() {
  // Destroying a context that another has since replaced leaves the newer one in place.
  if (running == this) running = nullptr;
}

void AppContext::SetClock(RecordClock clock) { keeper.SetClock(std::move(clock)); }

bool AppContext::GameStartOpen() const {
  // A stored id whose window is gone counts as closed.
  return choices.newGameDialog != plat::kNoWindow && plat::IsWindow(choices.newGameDialog);
}

AppContext& App() {
  if (running == nullptr) std::abort();  // every entry hands its context over before anything runs
  return *running;
}

void UseAppContext(AppContext* context) { running = context; }
