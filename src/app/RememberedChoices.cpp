/*
 * Reads the TileSet and player names from the settings file and copies them into the context's
 * choices.
 */
#include "app/RememberedChoices.h"

#include <cstdio>

#include "app/AppContext.h"
#include "platform/System.h"

std::string RememberedTileSetName() {
  std::string value;
  plat::ReadProfileString("Defaults", "TileSetForDemo", "HiraDemo.til", &value, 263, kSettingsFile);
  // "sets/HiraDemo.til" has its last slash at index 4, so five characters go and "HiraDemo.til" is
  // left; a name without a slash stays whole.
  const size_t slash = value.rfind('/');
  if (slash != std::string::npos) value.erase(0, slash + 1);
  return value;
}

std::string RememberedPlayerName() {
  std::string value;
  plat::ReadProfileString("Defaults", "PlayerName", "", &value, 62, kSettingsFile);
  return value;
}

void ReadRememberedChoices() {
  std::snprintf(App().choices.tileSetFileName, sizeof App().choices.tileSetFileName, "%s",
                RememberedTileSetName().c_str());
  std::snprintf(App().choices.playerName, sizeof App().choices.playerName, "%s", RememberedPlayerName().c_str());
}
