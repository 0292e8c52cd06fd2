#include "record/RecordJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/LearnerDay.h"
#include "platform/TextCodec.h"

namespace {

using Json = nlohmann::json;

// The reverse of Hex. An odd length or a character outside 0-9 and a-f, capitals included, gives
// false and leaves *out alone, so EndPlayer can fall back on the name it already has.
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

// A player's name as the score file compares names: letters A to Z folded.
std::string FoldedName(const std::string& name) {
  // Bytes outside A to Z stay as they are, so "Ann" and "ANN" share the key "ann", while accented
  // letters are not folded.
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// A scalar as the reader met it.
struct Scalar {
  // kBigInteger is a whole number above the int64_t range, and kOther is a null or a container
  // where a scalar belongs. kAbsent, the default, keeps a missing member apart from one of the
  // wrong kind.
  enum Kind { kAbsent, kInteger, kBigInteger, kFloat, kString, kTrue, kFalse, kOther };
  Kind kind = kAbsent;
  int64_t integer = 0;
  double number = 0;
  std::string text;
};

// A count: a whole number from 0 up, the largest ones held at the 32-bit limit; anything else is 0.
// *changed tells when the file's value was not kept as it was.
int32_t CountFrom(const Scalar& value, bool* changed) {
  // A missing count is 0 without setting *changed, so leaving the member out does not make the
  // record count as damaged.
  if (value.kind == Scalar::kAbsent) return 0;
  if (value.kind == Scalar::kBigInteger) {
    *changed = true;
    return std::numeric_limits<int32_t>::max();
  }
  // A number written with a fraction arrives as kFloat, so even 3.0 reads as 0 and sets *changed.
  if (value.kind != Scalar::kInteger || value.integer < 0) {
    *changed = true;
    return 0;
  }
  // For example 3000000000 is held at 2147483647.
  if (value.integer > std::numeric_limits<int32_t>::max()) {
    *changed = true;
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value.integer);
}

// A group or row number: a whole number from 0 to 32767, as a TileSet can hold.
bool IndexFrom(const Scalar& value, int32_t* out) {
  // EndConfusion relies on this limit when it packs group and row into one 32-bit key.
  if (value.kind != Scalar::kInteger || value.integer < 0 || value.integer > 32767) return false;
  *out = static_cast<int32_t>(value.integer);
  return true;
}

bool NumberFrom(const Scalar& value, double* out) {
  // NumberText writes 3.0 as "3", which the parser reports as an integer, so whole numbers have to
  // be taken here too.
  if (value.kind == Scalar::kInteger) {
    *out = static_cast<double>(value.integer);
    return true;
  }
  if (value.kind != Scalar::kFloat) return false;
  *out = value.number;
  return true;
}

// The fields of one pair as read, before they are checked.
struct PairFields {
  Scalar group, row, shown, matched, missed, hinted;
  Scalar stability, difficulty, lastReview, due, reps, lapses, lastForgotten, lastMissed;
  std::vector<Confusion> confusedWith;
  // The group and row keys of the confusions taken so far, so that a repeat is found without
  // searching confusedWith.
  std::unordered_set<uint32_t> confusedSeen;

  Scalar* Field(const std::string& key) {
    static const std::unordered_map<std::string, Scalar PairFields::*> kFields = {
        {"group", &PairFields::group},           {"row", &PairFields::row},
        {"shown", &PairFields::shown},           {"matched", &PairFields::matched},
        {"missed", &PairFields::missed},         {"hinted", &PairFields::hinted},
        {"stability", &PairFields::stability},   {"difficulty", &PairFields::difficulty},
        {"lastReview", &PairFields::lastReview}, {"due", &PairFields::due},
        {"reps", &PairFields::reps},             {"lapses", &PairFields::lapses},
        {"lastForgotten", &PairFields::lastForgotten}, {"lastMissed", &PairFields::lastMissed}};
    auto found = kFields.find(key);
    return found == kFields.end() ? nullptr : &(this->*(found->second));
  }
};

// Reads the schedule fields; false (and a new schedule) when they are incomplete or out of range.
bool ReadSchedule(const PairFields& f, ReviewState* out) {
  *out = ReviewState();
  const bool any = f.stability.kind != Scalar::kAbsent || f.difficulty.kind != Scalar::kAbsent ||
                   f.lastReview.kind != Scalar::kAbsent || f.due.kind != Scalar::kAbsent ||
                   f.reps.kind != Scalar::kAbsent || f.lapses.kind != Scalar::kAbsent ||
                   f.lastForgotten.kind != Scalar::kAbsent;
  if (!any) return true;
  ReviewState s;
  bool changed = false;
  s.reps = CountFrom(f.reps, &changed);
  s.lapses = CountFrom(f.lapses, &changed);
  if (changed || s.reps <= 0 || !NumberFrom(f.stability, &s.stability) ||
      !NumberFrom(f.difficulty, &s.difficulty) || f.lastReview.kind != Scalar::kString ||
      !ParseIsoUtc(f.lastReview.text, &s.lastReview) || f.due.kind != Scalar::kString ||
      !ParseIsoUtc(f.due.text, &s.due))
    return false;
  if (f.lastForgotten.kind == Scalar::kTrue) s.lastForgotten = true;
  else if (f.lastForgotten.kind != Scalar::kAbsent && f.lastForgotten.kind != Scalar::kFalse) return false;
  // Dates in the future are judged by the loader, which knows the time.
  if (!Fsrs::IsPlausible(s, std::numeric_limits<int64_t>::max())) return false;
  // A miss after the last scheduling review (written only then); else the review's own.
  int64_t missed = 0;
  if (f.lastMissed.kind == Scalar::kString && ParseIsoUtc(f.lastMissed.text, &missed) && missed > s.lastReview)
    s.lastMissed = missed;
  else
    s.lastMissed = s.lastForgotten ? s.lastReview : 0;
  *out = s;
  return true;
}

// Collects the players of a record (or of the separate players of a damaged one) into `out`.
class RecordBuilder {
 public:
  // The builder does not own `out`, which has to outlive it. `out` should come in empty: players
  // already in it are not in names_, so a repeat of one would go unnoticed.
  explicit RecordBuilder(LearningRecord* out) : out_(out) {}

  bool whole = true;  // nothing was left out or changed so far

  void AddPlayer(std::string name, std::vector<PairCounts> pairs, std::vector<ReviewDay> days) {
    const std::string key = FoldedName(name);
    // The names span the first pass and the recovery after damage, so a player met again in
    // recovery is dropped in favour of the one already read.
    if (!names_.emplace(key, out_->players.size()).second) {
      whole = false;  // a repeated player: the first stays
      return;
    }
    // Pairs in the file's order; the record keeps them by group and row, the first of repeats.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const PairCounts& a, const PairCounts& b) { return a.pair < b.pair; });
    // std::unique compares neighbours only, hence the sort before it; the sort is stable, so the
    // pair that came first in the file is the one that stays.
    auto last = std::unique(pairs.begin(), pairs.end(),
                            [](const PairCounts& a, const PairCounts& b) { return a.pair == b.pair; });
    if (last != pairs.end()) whole = false;
    pairs.erase(last, pairs.end());
    // Days likewise: by day, the first of repeats, the last kReviewDaysKept.
    std::stable_sort(days.begin(), days.end(), [](const ReviewDay& a, const ReviewDay& b) { return a.day < b.day; });
    auto lastDay = std::unique(days.begin(), days.end(),
                               [](const ReviewDay& a, const ReviewDay& b) { return a.day == b.day; });
    // Taken before the erase, so it still counts the repeats. With 31 days of which one is a
    // repeat, `read` is 31 and at most 30 remain, which clears `whole`.
    const size_t read = days.size();
    days.erase(lastDay, days.end());
    KeepRecentDays(&days);
    if (days.size() != read) whole = false;
    out_->players.push_back(PlayerRecord{std::move(name), std::move(pairs), std::move(days)});
  }

 private:
  LearningRecord* out_;
  // Keyed by FoldedName, so names that differ only in the case of A to Z are one player.
  std::unordered_map<std::string, size_t> names_;
};

// Follows the parser's events, keeping each player once its object is complete. In player mode the
// text begins with one player's object (reading on after damage); otherwise with the whole record.
class RecordSax final : public nlohmann::json_sax<Json> {
 public:
  RecordSax(RecordBuilder* builder, bool playerMode) : builder_(builder), playerMode_(playerMode) {}

  // Needed because text such as {} parses well and loses nothing, yet is no record.
  bool sawPlayers = false;
  // The byte position at which the parser gave up; ReadLearningRecord searches backwards from it.
  size_t errorAt = 0;

  bool null() override { return Value(Scalar{Scalar::kOther, 0, 0, {}}); }
  bool boolean(bool v) override { return Value(Scalar{v ? Scalar::kTrue : Scalar::kFalse, 0, 0, {}}); }
  bool number_integer(number_integer_t v) override { return Value(Scalar{Scalar::kInteger, v, 0, {}}); }
  // The parser sends whole numbers from 0 up here and negative ones to number_integer. A value
  // above the int64_t range is marked, since a cast could turn it negative and CountFrom would
  // then read 0 and not the limit.
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
      return Value(Scalar{Scalar::kBigInteger, 0, 0, {}});
    return Value(Scalar{Scalar::kInteger, static_cast<int64_t>(v), 0, {}});
  }
  bool number_float(number_float_t v, const string_t&) override {
    return Value(Scalar{Scalar::kFloat, 0, v, {}});
  }
  bool string(string_t& v) override { return Value(Scalar{Scalar::kString, 0, 0, std::move(v)}); }
  bool binary(binary_t&) override { return Value(Scalar{Scalar::kOther, 0, 0, {}}); }

  bool key(string_t& k) override {
    // One key serves all levels. After an inner container closes it holds an inner name, which
    // does no harm because the next member sets its own key before its value arrives. Inside
    // arrays it is stale, so there the frame decides.
    key_ = std::move(k);
    return true;
  }

  bool start_object(std::size_t) override {
    // The innermost open container decides what a new object is. With nothing open, the object is
    // the player itself in player mode and the whole record otherwise.
    const Frame top = Top();
    if (top == kNone && !playerMode_) {
      stack_.push_back(kRoot);
    } else if ((top == kNone && playerMode_) || top == kPlayers) {
      player_ = PlayerFields();
      stack_.push_back(kPlayer);
    } else if (top == kPairs) {
      // Starts clean, or fields missing from this pair would keep the values of the pair before.
      pair_ = PairFields();
      stack_.push_back(kPair);
    } else {
      return Skip(top);
    }
    return true;
  }

  bool start_array(std::size_t) override {
    const Frame top = Top();
    if (top == kRoot && key_ == "players") {
      sawPlayers = true;
      stack_.push_back(kPlayers);
    } else if (top == kPlayer && key_ == "pairs") {
      stack_.push_back(kPairs);
    } else if (top == kPair && key_ == "confusedWith") {
      stack_.push_back(kConfusions);
    } else if (top == kPlayer && key_ == "days") {
      stack_.push_back(kDays);
    } else if (top == kDays) {
      // Days and confusions share triple_; neither can hold the other, so one buffer is enough.
      triple_.clear();
      stack_.push_back(kDay);
    } else if (top == kConfusions) {
      triple_.clear();
      stack_.push_back(kConfusion);
    } else {
      return Skip(top);
    }
    return true;
  }

  bool end_object() override { return End(); }
  bool end_array() override { return End(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    errorAt = position;
    // Returning false makes sax_parse stop and return false.
    return false;
  }

 private:
  // kNone is never pushed; Top gives it for an empty stack.
  enum Frame : uint8_t { kNone, kRoot, kPlayers, kPlayer, kPairs, kPair, kConfusions, kConfusion, kDays, kDay, kSkip };

  struct PlayerFields {
    Scalar name, nameBytes;
    std::vector<PairCounts> pairs;
    std::vector<ReviewDay> days;
  };

  Frame Top() const { return stack_.empty() ? kNone : stack_.back(); }

  // A container the record has no place for is passed over. Reading on after damage, it ends the
  // player instead: no player the game wrote holds one, and passing over it could make every later
  // player's reading run to the end of a crafted text.
  bool Skip(Frame top) {
    // Comes before the push, because whether this counts as damage depends on the container around
    // it and on key_.
    Unexpected(top);
    if (playerMode_) return false;
    // Containers inside a skipped one land here as well and push a kSkip of their own, so closing
    // brackets stay matched: "x": {"y": [1]} pushes two and pops two.
    stack_.push_back(kSkip);
    return true;
  }

  // A value where the record has none of that kind: the file is not as written, unless it is a member
  // the record does not know (left for newer versions).
  void Unexpected(Frame top) {
    if (top == kSkip) return;
    // An unknown member such as "version": 2 is harmless, but "players" holding a number or an
    // object is damage.
    if (top == kRoot && key_ != "players") return;
    if (top == kPlayer && key_ != "name" && key_ != "nameBytes" && key_ != "pairs" && key_ != "days") return;
    if (top == kPair && key_ != "confusedWith" && pair_.Field(key_) == nullptr) return;
    builder_->whole = false;
    if (top == kPair) {
      // Marks the field as present but wrong. Left as kAbsent, "stability": [] as the only
      // schedule field would make the pair look new and undamaged.
      if (Scalar* field = pair_.Field(key_)) field->kind = Scalar::kOther;
    }
  }

  bool Value(Scalar value) {
    switch (Top()) {
      case kPlayer:
        // A member that occurs twice in one object keeps its later value.
        if (key_ == "name") player_.name = std::move(value);
        else if (key_ == "nameBytes") player_.nameBytes = std::move(value);
        else Unexpected(kPlayer);
        break;
      case kPair:
        if (Scalar* field = pair_.Field(key_)) *field = std::move(value);
        else Unexpected(kPair);
        break;
      case kConfusion:
      case kDay:
        // A fourth value is enough to fail the test for exactly three, so a very long array does
        // not grow the buffer.
        if (triple_.size() < 4) triple_.push_back(std::move(value));
        break;
      case kSkip:
        break;
      // Scalars standing directly in the record or in one of its lists, and a text that is a bare
      // scalar, end up here.
      default:
        Unexpected(Top());
        break;
    }
    return true;
  }

  // Objects and arrays share this path, since the frame tells what closed. A pair or player
  // reaches its list only here, so one cut short before its bracket is never kept.
  bool End() {
    const Frame top = Top();
    if (!stack_.empty()) stack_.pop_back();
    if (top == kConfusion) EndConfusion();
    if (top == kDay) EndDay();
    if (top == kPair) EndPair();
    if (top == kPlayer) EndPlayer();
    return true;
  }

  void EndConfusion() {
    Confusion confusion;
    bool changed = false;
    if (triple_.size() != 3 || !IndexFrom(triple_[0], &confusion.pair.group) ||
        !IndexFrom(triple_[1], &confusion.pair.row)) {
      builder_->whole = false;
      return;
    }
    // A count of 0 says nothing and the entry is left out. A count held at the limit is kept,
    // though the record no longer counts as whole.
    confusion.count = CountFrom(triple_[2], &changed);
    if (changed || confusion.count == 0) builder_->whole = false;
    if (confusion.count == 0) return;
    // Both numbers are at most 32767, so different pairs cannot share a key: group 1, row 2 gives
    // 65538.
    const uint32_t key = static_cast<uint32_t>(confusion.pair.group) << 16 | static_cast<uint32_t>(confusion.pair.row);
    if (!pair_.confusedSeen.insert(key).second) {
      builder_->whole = false;
      return;
    }
    pair_.confusedWith.push_back(confusion);
  }

  // ["2026-12-26", reviews, learned]
  void EndDay() {
    ReviewDay day;
    bool changed = false;
    int64_t start = 0;
    // Adding midnight lets ParseIsoUtc do all the date checks. Its fixed positions also force the
    // date to be exactly ten characters.
    if (triple_.size() != 3 || triple_[0].kind != Scalar::kString ||
        !ParseIsoUtc(triple_[0].text + "T00:00:00Z", &start)) {
      builder_->whole = false;
      return;
    }
    // Exact, as the time is midnight: "1970-01-02" gives 86400 seconds and so day 1.
    day.day = start / 86400;
    day.reviews = CountFrom(triple_[1], &changed);
    day.learned = CountFrom(triple_[2], &changed);
    if (changed) builder_->whole = false;
    player_.days.push_back(day);
  }

  void EndPair() {
    PairCounts counts;
    // Counts cannot be placed without a valid group and row, so the whole pair goes.
    if (!IndexFrom(pair_.group, &counts.pair.group) || !IndexFrom(pair_.row, &counts.pair.row)) {
      builder_->whole = false;
      return;
    }
    bool changed = false;
    counts.shown = CountFrom(pair_.shown, &changed);
    counts.matched = CountFrom(pair_.matched, &changed);
    counts.missed = CountFrom(pair_.missed, &changed);
    counts.hinted = CountFrom(pair_.hinted, &changed);
    // A refused schedule has been reset by ReadSchedule; the counts of the pair are kept all the
    // same.
    if (!ReadSchedule(pair_, &counts.schedule)) changed = true;
    if (changed) builder_->whole = false;
    counts.confusedWith = std::move(pair_.confusedWith);
    player_.pairs.push_back(std::move(counts));
  }

  void EndPlayer() {
    // A player without a name string cannot be told from others and is left out with all its
    // pairs.
    if (player_.name.kind != Scalar::kString) {
      builder_->whole = false;
      return;
    }
    std::string bytes = std::move(player_.name.text);
    // The exact bytes replace the readable name. Bad hex leaves `bytes` untouched, so the player
    // is kept under the name with the question marks.
    if (player_.nameBytes.kind == Scalar::kString && !FromHex(player_.nameBytes.text, &bytes))
      builder_->whole = false;
    builder_->AddPlayer(std::move(bytes), std::move(player_.pairs), std::move(player_.days));
  }

  RecordBuilder* builder_;
  bool playerMode_;
  // The open containers, outermost first.
  std::vector<Frame> stack_;
  std::string key_;
  PlayerFields player_;
  PairFields pair_;
  std::vector<Scalar> triple_;
};

// A double written with as few digits as read back exactly.
std::string NumberText(double value) {
  char text[40];
  // 17 significant digits bring any finite double back, so the loop ends with a usable text. 3.17
  // already passes at 6 digits and is written as "3.17".
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string IsoUtc(int64_t seconds) {
  // Times before 1970 are written as 1970-01-01T00:00:00Z, since ParseIsoUtc refuses earlier
  // years.
  if (seconds < 0) seconds = 0;
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  int64_t y = 0, m = 0, d = 0;
  CivilFromDays(days, &y, &m, &d);
  // Far larger than the usual 20 characters, because a huge time gives a year of many digits.
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}

bool ParseIsoUtc(const std::string& text, int64_t* seconds) {
  // YYYY-MM-DDTHH:MM:SS, then optional .fraction, then Z.
  if (text.size() < 20) return false;
  // Takes digits only, so a sign or space is refused. The caller has made sure that the positions
  // lie inside the text.
  auto digits = [&text](size_t at, size_t n, int64_t* out) {
    int64_t v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    *out = v;
    return true;
  };
  int64_t y, mo, d, h, mi, s;
  if (!digits(0, 4, &y) || text[4] != '-' || !digits(5, 2, &mo) || text[7] != '-' || !digits(8, 2, &d) ||
      text[10] != 'T' || !digits(11, 2, &h) || text[13] != ':' || !digits(14, 2, &mi) || text[16] != ':' ||
      !digits(17, 2, &s))
    return false;
  size_t at = 19;
  if (text[at] == '.') {
    ++at;
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // A point needs at least one digit after it.
    if (at == start) return false;
  }
  // The Z must be the last character, so anything after it is refused.
  if (at + 1 != text.size() || text[at] != 'Z') return false;
  static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kMonthDays. February passes with 29 days here and is
  // settled by the leap year test below. Hour 24 and second 60 are refused.
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] || h > 23 || mi > 59 || s > 59) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return false;
  *seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

bool ReadLearningRecord(const std::string& text, LearningRecord* out) {
  // Shared by the first pass and the recovery, so players read before the damage stay and repeats
  // are recognised across both.
  RecordBuilder builder(out);
  RecordSax sax(&builder, false);
  if (Json::sax_parse(text.begin(), text.end(), &sax)) return sax.sawPlayers && builder.whole;
  // Damage: every player that begins after the last one read whole is read on its own, from the one
  // the damage struck on. Only the record's players begin with a "name" member; a name in the text
  // holds its quotes escaped.
  static const std::string kPlayerStart = "{\"name\"";
  // The last player start at or before the damage. If that player had already closed, reading it
  // again only yields a repeat, which the builder drops.
  size_t from = text.rfind(kPlayerStart, sax.errorAt);
  if (from == std::string::npos) from = 0;
  for (size_t at = text.find(kPlayerStart, from); at != std::string::npos; at = text.find(kPlayerStart, at + 1)) {
    // A fresh reader for each start, as the one before may have stopped with containers still
    // open.
    RecordSax player(&builder, true);
    // The last argument lets the parser stop after one object, so the comma and the players behind
    // it are no error. The result is not needed: a player that fails never reaches the builder.
    Json::sax_parse(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), &player,
                    nlohmann::detail::input_format_t::json, false);
  }
  return false;
}

std::string JsonQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // With a signed char, bytes from 0x80 up would be negative and be taken for control
    // characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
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
  out += "]";
  const ReviewState& s = counts.schedule;
  if (!s.IsNew()) {
    out += ", \"stability\": " + NumberText(s.stability) + ", \"difficulty\": " + NumberText(s.difficulty);
    out += ", \"lastReview\": \"" + IsoUtc(s.lastReview) + "\", \"due\": \"" + IsoUtc(s.due) + "\"";
    out += ", \"reps\": " + std::to_string(s.reps) + ", \"lapses\": " + std::to_string(s.lapses);
    out += std::string(", \"lastForgotten\": ") + (s.lastForgotten ? "true" : "false");
    if (s.lastMissed > s.lastReview) out += ", \"lastMissed\": \"" + IsoUtc(s.lastMissed) + "\"";
  }
  return out + "}";
}

