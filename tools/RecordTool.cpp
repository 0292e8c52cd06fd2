/*
 * Loads what the commands work on: the learning record, a TileSet and the names of the players.
 * OpenRecordForTool fills the caller's store and must succeed before RecordPlayers has cards to
 * read.
 */
#include "RecordTool.h"

#include <cstdio>
#include <cstring>

#include "record/RecordImport.h"
#include "tileset/TileSetLoader.h"

bool OpenRecordForTool(RecordStore* store) {
  std::string notice;
  const StoreStatus status = store->Open(DefaultRecordPath(), ReviewPolicy(), &notice);
  if (!notice.empty()) std::fprintf(stderr, "tessora-tool: %s\n", notice.c_str());
  // CannotOpen is no bar when the store still holds reviews; the command then works with those.
  if (status == StoreStatus::NotAFile || status == StoreStatus::Dangling ||
      (status == StoreStatus::CannotOpen && store->Reviews().empty())) {
    std::fprintf(stderr, "tessora-tool: cannot read %s (%s)\n", store->Path().c_str(),
                 status == StoreStatus::Dangling ? "a symbolic link to nothing"
                                                 : std::strerror(store->LastError() != 0 ? store->LastError() : EIO));
    return false;
  }
  ImportStatsFiles(".", store);
  return true;
}

std::unique_ptr<TileSet> TileSetForTool(const std::string& fileName) {
  auto tileSet = std::make_unique<TileSet>();
  // Only a file that cannot be opened gives null; with other statuses the TileSet comes back as
  // loaded.
  if (LoadTileSetFile(fileName, tileSet.get()) == kLoadCannotOpen) return nullptr;
  return tileSet;
}

std::set<std::string> RecordPlayers(const RecordStore& store) {
  std::set<std::string> players;
  for (const auto& card : store.Cards()) players.insert(card.first.player);
  return players;
}
