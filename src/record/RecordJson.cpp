#include "record/RecordJson.h"

#include <cstdint>
#include <limits>

#include "platform/TextCodec.h"
#include "record/JsonValue.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    out.push_back(kDigits[u >> 4]);
    out.push_back(kDigits[u & 15]);
  }
  return out;
}

bool FromHex(const std::string& hex, std::string* out) {
  if (hex.size() % 2 != 0) return false;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (size_t k = i; k < i + 2; ++k) {
      const char c = hex[k];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<char>(value));
  }
  *out = bytes;
  return true;
}

// A count: a whole number from 0 up, the largest ones held at the 32-bit limit; anything else is 0.
int32_t CountFrom(const JsonValue* value) {
  int64_t n = 0;
  if (value == nullptr || !value->AsInteger(&n) || n < 0) return 0;
  return n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                 : static_cast<int32_t>(n);
}

// A group or row number: a whole number from 0 to 32767, as a TileSet can hold.
bool IndexFrom(const JsonValue* value, int32_t* out) {
  int64_t n = 0;
  if (value == nullptr || !value->AsInteger(&n) || n < 0 || n > 32767) return false;
  *out = static_cast<int32_t>(n);
  return true;
}

void ReadConfusions(const JsonValue* list, PairCounts* counts) {
  if (list == nullptr || list->kind != JsonValue::Kind::kArray) return;
  for (const JsonValue& entry : list->items) {
    if (entry.kind != JsonValue::Kind::kArray || entry.items.size() != 3) continue;
    Confusion confusion;
    if (!IndexFrom(&entry.items[0], &confusion.pair.group) ||
        !IndexFrom(&entry.items[1], &confusion.pair.row))
      continue;
    confusion.count = CountFrom(&entry.items[2]);
    if (confusion.count == 0) continue;
    bool repeated = false;
    for (const Confusion& earlier : counts->confusedWith)
      repeated = repeated || earlier.pair == confusion.pair;
    if (!repeated) counts->confusedWith.push_back(confusion);
  }
}

void ReadPairs(const JsonValue* list, PlayerRecord* player) {
  if (list == nullptr || list->kind != JsonValue::Kind::kArray) return;
  for (const JsonValue& entry : list->items) {
    PairKey key;
    if (!IndexFrom(entry.Member("group"), &key.group) || !IndexFrom(entry.Member("row"), &key.row)) continue;
    if (player->Find(key) != nullptr) continue;
    PairCounts& counts = player->For(key);
    counts.shown = CountFrom(entry.Member("shown"));
    counts.matched = CountFrom(entry.Member("matched"));
    counts.missed = CountFrom(entry.Member("missed"));
    counts.hinted = CountFrom(entry.Member("hinted"));
    ReadConfusions(entry.Member("confusedWith"), &counts);
  }
}

}  // namespace

bool ReadLearningRecord(const std::string& text, LearningRecord* out) {
  JsonValue root;
  const bool wellFormed = ParseJson(text, &root);
  const JsonValue* players = root.Member("players");
  if (players == nullptr || players->kind != JsonValue::Kind::kArray) return false;
  for (const JsonValue& entry : players->items) {
    const JsonValue* name = entry.Member("name");
    if (name == nullptr || name->kind != JsonValue::Kind::kString) continue;
    std::string bytes = name->text;
    const JsonValue* exact = entry.Member("nameBytes");
    if (exact != nullptr && exact->kind == JsonValue::Kind::kString) FromHex(exact->text, &bytes);
    if (out->Find(bytes) != nullptr) continue;
    PlayerRecord& player = out->FindOrAdd(bytes);
    ReadPairs(entry.Member("pairs"), &player);
  }
  return wellFormed;
}

std::string PairCountsJson(const PairCounts& counts) {
  std::string out =
      "{\"group\": " + std::to_string(counts.pair.group) + ", \"row\": " + std::to_string(counts.pair.row);
  out += ", \"shown\": " + std::to_string(counts.shown) + ", \"matched\": " + std::to_string(counts.matched);
  out += ", \"missed\": " + std::to_string(counts.missed) + ", \"hinted\": " + std::to_string(counts.hinted);
  out += ", \"confusedWith\": [";
  for (size_t i = 0; i < counts.confusedWith.size(); ++i) {
    const Confusion& c = counts.confusedWith[i];
    if (i > 0) out += ", ";
    out += "[" + std::to_string(c.pair.group) + ", " + std::to_string(c.pair.row) + ", " +
           std::to_string(c.count) + "]";
  }
  return out + "]}";
}

std::string WriteLearningRecord(const LearningRecord& record) {
  std::string out = "{\"players\": [";
  for (size_t p = 0; p < record.players.size(); ++p) {
    const PlayerRecord& player = record.players[p];
    out += p > 0 ? ",\n  " : "\n  ";
    if (plat::IsValidUtf8(player.name.data(), player.name.size())) {
      out += "{\"name\": " + JsonQuoted(player.name);
    } else {
      std::string shown;
      for (char c : player.name) shown.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
      out += "{\"name\": " + JsonQuoted(shown) + ", \"nameBytes\": \"" + Hex(player.name) + "\"";
    }
    out += ", \"pairs\": [";
    for (size_t i = 0; i < player.pairs.size(); ++i)
      out += (i > 0 ? ",\n    " : "\n    ") + PairCountsJson(player.pairs[i]);
    out += player.pairs.empty() ? "]}" : "\n  ]}";
  }
  out += record.players.empty() ? "]}\n" : "\n]}\n";
  return out;
}
