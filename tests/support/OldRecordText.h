#pragma once

#include <string>

#include "platform/TextCodec.h"
#include "record/LearningRecord.h"
#include "record/RecordJson.h"

// The text the older program wrote for a learning record (NAME.stats.json), one player to a line and
// one pair to a line, for fixtures of the import: the program itself only reads that format now.
inline std::string OldRecordText(const LearningRecord& record) {
  const auto hex = [](const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
      const unsigned char u = static_cast<unsigned char>(c);
      out.push_back(kDigits[u >> 4]);
      out.push_back(kDigits[u & 15]);
    }
    return out;
  };
  std::string out = "{\"players\": [";
  for (size_t p = 0; p < record.players.size(); ++p) {
    const PlayerRecord& player = record.players[p];
    out += p > 0 ? ",\n  " : "\n  ";
    if (plat::IsValidUtf8(player.name.data(), player.name.size())) {
      out += "{\"name\": " + JsonQuoted(player.name);
    } else {
      std::string shown;
      for (char c : player.name) shown.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
      out += "{\"name\": " + JsonQuoted(shown) + ", \"nameBytes\": \"" + hex(player.name) + "\"";
    }
    out += ", \"pairs\": [";
    for (size_t i = 0; i < player.pairs.size(); ++i)
      out += (i > 0 ? ",\n    " : "\n    ") + PairCountsJson(player.pairs[i]);
    out += player.pairs.empty() ? "]" : "\n  ]";
    if (!player.days.empty()) {
      out += ", \"days\": [";
      for (size_t i = 0; i < player.days.size(); ++i) {
        const ReviewDay& day = player.days[i];
        out += (i > 0 ? ", [" : "[") + JsonQuoted(IsoUtc(day.day * 86400).substr(0, 10)) + ", " +
               std::to_string(day.reviews) + ", " + std::to_string(day.learned) + "]";
      }
      out += "]";
    }
    out += "}";
  }
  out += record.players.empty() ? "]}\n" : "\n]}\n";
  return out;
}
