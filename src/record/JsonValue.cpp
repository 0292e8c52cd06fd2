/*
 * Reads JSON text into a tree of JsonValue nodes and writes strings as quoted JSON. ParseJson
 * clears the result and runs a recursive-descent Parser, whose methods share one read position and
 * move it forward. A false from any of them ends the whole parse, but containers keep what they
 * had read, so a failed parse can still leave a partial tree. Member and AsInteger then look
 * things up in that tree.
 */
#include "record/JsonValue.h"

#include <cstring>

namespace {

// Holds only a reference to the text, which must outlive it. The position does not pass the end of
// the text, which the bounds tests and TakeWord's compare rely on.
class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  bool ParseDocument(JsonValue* out) {
    SkipSpace();
    if (!ParseValue(out, 0)) return false;
    SkipSpace();
    // Anything but space after the value fails the document, though the value read stays in the
    // result.
    return pos_ == s_.size();
  }

 private:
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  bool Take(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool TakeWord(const char* word) {
    const size_t n = std::strlen(word);
    if (s_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }

  // Depth counts the containers around the value: 0 for the document's own value, one more inside
  // each object or array.
  bool ParseValue(JsonValue* out, int depth) {
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') return ParseObject(out, depth + 1);
    if (c == '[') return ParseArray(out, depth + 1);
    // A scalar cut off or damaged is no value at all: half a name or a count with its last digits lost
    // would be wrong, not incomplete. A number that the text ends in, inside a container, may be cut.
    if (!ParseScalar(out) || (depth > 0 && pos_ == s_.size())) {
      *out = JsonValue();
      return false;
    }
    return true;
  }

  bool ParseScalar(JsonValue* out) {
    const char c = s_[pos_];
    if (c == '"') {
      out->kind = JsonValue::Kind::kString;
      return ParseString(&out->text);
    }
    if (c == 't' || c == 'f') {
      out->kind = JsonValue::Kind::kBool;
      out->boolean = c == 't';
      return TakeWord(c == 't' ? "true" : "false");
    }
    // Sets no kind, so it relies on the fresh JsonValue that the callers pass in.
    if (c == 'n') return TakeWord("null");
    if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
    return false;
  }

  bool ParseObject(JsonValue* out, int depth) {
    out->kind = JsonValue::Kind::kObject;
    // Bounds the recursion, so deeply nested text fails instead of using up the stack. The kind is
    // already set, so the value stays behind as an empty container.
    if (depth > kMaxJsonDepth) return false;
    ++pos_;
    SkipSpace();
    if (Take('}')) return true;
    for (;;) {
      SkipSpace();
      std::string name;
      // After a comma a name must follow, so a trailing comma fails. A name cut off here is
      // dropped, since nothing has been added yet.
      if (!ParseString(&name)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      JsonValue value;
      // The result is kept until the member is stored. Text ending in {"a":1,"b":{"c":2,"d":3
      // leaves a, and b with c as 2 and d as a blank value, and still returns false.
      const bool ok = ParseValue(&value, depth);
      // A member cut off keeps what it had: a pair with its counts read so far is still a pair.
      out->members.emplace_back(std::move(name), std::move(value));
      if (!ok) return false;
      SkipSpace();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  bool ParseArray(JsonValue* out, int depth) {
    out->kind = JsonValue::Kind::kArray;
    if (depth > kMaxJsonDepth) return false;
    ++pos_;
    SkipSpace();
    if (Take(']')) return true;
    for (;;) {
      SkipSpace();
      JsonValue value;
      const bool ok = ParseValue(&value, depth);
      // As with members, the item is stored before the failure is passed on, so the last item of a
      // failed array can be blank or partial.
      out->items.push_back(std::move(value));
      if (!ok) return false;
      SkipSpace();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  bool ParseNumber(JsonValue* out) {
    out->kind = JsonValue::Kind::kNumber;
    const bool negative = Take('-');
    const size_t digits = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    if (pos_ == digits) return false;
    // Zero itself, -0 and 0.5 pass, while 01 is refused.
    if (s_[digits] == '0' && pos_ - digits > 1) return false;  // no leading zeros
    bool plain = true;
    if (Take('.')) {
      plain = false;
      const size_t fraction = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      if (pos_ == fraction) return false;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      plain = false;
      ++pos_;
      // The sign is optional: a minus is tried only where no plus was taken, and finding neither
      // is no error.
      if (!Take('+')) Take('-');
      const size_t exponent = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      if (pos_ == exponent) return false;
    }
    // Eighteen digits fit in int64_t whatever they are, so the loop below cannot overflow. Longer
    // numbers and forms such as 5.0 or 1e3 stay valid JSON, but AsInteger refuses them.
    if (!plain || pos_ - digits > 18) return true;  // a number, but none the record can use
    int64_t value = 0;
    for (size_t i = digits; i < pos_; ++i) value = value * 10 + (s_[i] - '0');
    out->isInteger = true;
    out->integer = negative ? -value : value;
    return true;
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Moves the position only when all four digits are valid.
  bool ParseHex4(uint32_t* out) {
    if (s_.size() - pos_ < 4) return false;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(s_[pos_ + i]);
      if (digit < 0) return false;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    pos_ += 4;
    *out = value;
    return true;
  }

  // Packs the code point into one to four bytes, six bits in each byte after the first. U+3042
  // becomes E3 81 82.
  static void AppendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Starts just after the backslash, which ParseString has consumed.
  bool ParseEscape(std::string* out) {
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out->push_back(c);
        return true;
      case 'b':
        out->push_back('\b');
        return true;
      case 'f':
        out->push_back('\f');
        return true;
      case 'n':
        out->push_back('\n');
        return true;
      case 'r':
        out->push_back('\r');
        return true;
      case 't':
        out->push_back('\t');
        return true;
      case 'u': {
        uint32_t cp = 0;
        if (!ParseHex4(&cp)) return false;
        // A low surrogate counts only as the second half of a pair; alone it stands for no
        // character.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low = 0;
          if (!Take('\\') || !Take('u') || !ParseHex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
          // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
          // hexadecimal.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
      }
      default:
        return false;
    }
  }

  // Appends without clearing, so callers pass an empty string. On failure the part read so far is
  // left in it, for the caller to discard.
  bool ParseString(std::string* out) {
    if (!Take('"')) return false;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would otherwise be
      // negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (!ParseEscape(out)) return false;
      } else {
        out->push_back(c);
      }
    }
    return false;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

}  // namespace

// Searches in the order read, so the first of several members with the same name wins. The pointer
// leads into this value's own list and holds only while that list is unchanged. Null means no such
// member or no object.
const JsonValue* JsonValue::Member(const char* name) const {
  if (kind != Kind::kObject) return nullptr;
  for (const auto& member : members)
    if (member.first == name) return &member.second;
  return nullptr;
}

// Leaves the output untouched when it returns false, so a caller can set a default beforehand.
bool JsonValue::AsInteger(int64_t* out) const {
  if (kind != Kind::kNumber || !isInteger) return false;
  *out = integer;
  return true;
}

// Clears the result first, so a reused value keeps nothing of an earlier parse. On false it may
// hold the part read before the failure.
bool ParseJson(const std::string& text, JsonValue* out) {
  *out = JsonValue();
  return Parser(text).ParseDocument(out);
}

std::string JsonQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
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
