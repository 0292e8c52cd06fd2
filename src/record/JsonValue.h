#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A JSON value as the learning record's reader sees it. The parser is forgiving in one way only: it
// stops at the first fault and keeps everything it had read completely up to there, so that a file
// cut off or damaged in the middle still gives its first part.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool boolean = false;
  // A number written as a plain integer (no fraction, no exponent) that fits 64 bits.
  bool isInteger = false;
  int64_t integer = 0;
  std::string text;                                        // a string's UTF-8 bytes
  std::vector<JsonValue> items;                            // an array's elements
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's members, in file order

  // The first member of an object with that name, or null (also for values that are no object).
  const JsonValue* Member(const char* name) const;
  // Whether this is a plain integer, giving its value.
  bool AsInteger(int64_t* out) const;
};

// Parses `text` into `out`. True when the whole text was one well-formed value (white space around it
// allowed); false otherwise, with `out` holding what was complete before the fault (containers keep
// their finished elements). Nesting deeper than kMaxJsonDepth counts as a fault.
constexpr int kMaxJsonDepth = 32;
bool ParseJson(const std::string& text, JsonValue* out);

// `s` as a JSON string literal: quotes, backslashes and control characters escaped, other bytes as
// they are (the caller hands in UTF-8).
std::string JsonQuoted(const std::string& s);
