/*
 * Turns a JSON source into a TileSet, and lays JSON out as text for reading. TileSetFromJson walks
 * groups, sides and faces; FaceFromJson picks the builder for a face by its kind, and each builder
 * checks the keys before it reads a value. A failure travels up as false or null with a message in
 * *error, and the outer levels put the place in front, as in "group 2, side 1, face 3: stroke 4:
 * ...". Format stands apart from this: it takes a JSON value and needs no TileSet.
 */
#include "SourceJson.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "faces/DIB_TileTopper.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace source {
namespace {
using json = nlohmann::ordered_json;

// The largest count the file format stores (counts are signed 16-bit).
constexpr int64_t kMaxCount = 32767;
// Step components that the reader gives back unchanged.
constexpr int64_t kMinStep = -256;
constexpr int64_t kMaxStep = 255;

// Returns false so that a check can set the message and leave in one statement. The error pointer
// must not be null.
bool Fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// The same for functions that return a face, where null means failure.
TileTopper* FailFace(std::string* error, const std::string& text) {
  *error = text;
  return nullptr;
}

// Checks that an object has exactly the given keys (and perhaps the optional ones), so that a misspelt
// key is not silently ignored.
bool HasOnlyKeys(const json& object, std::initializer_list<const char*> keys, std::string* error,
                 std::initializer_list<const char*> optional = {}) {
  // Unknown keys are looked for before missing ones, so "widht" is reported by its own name and
  // not as a missing "width". The value must already be known to be an object, since key() throws
  // on a list. Callers run this before they use [] on the object, because looking up an absent key
  // in a const json is undefined.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* key : keys) known = known || it.key() == key;
    for (const char* key : optional) known = known || it.key() == key;
    if (!known) return Fail(error, "unknown key \"" + it.key() + "\"");
  }
  for (const char* key : keys)
    if (!object.contains(key)) return Fail(error, std::string("missing \"") + key + "\"");
  return true;
}

bool Integer(const json& value, int64_t low, int64_t high, const std::string& name, int64_t* out,
             std::string* error) {
  // A number written as 3.0 is stored as floating point and is refused here, whole or not.
  if (!value.is_number_integer()) return Fail(error, "\"" + name + "\" must be an integer");
  // Numbers above INT64_MAX are held at that value before the cast. Otherwise 18446744073709551615
  // would turn into -1 and pass a range that includes -1; now it fails against the upper limits
  // used in this file.
  int64_t v = value.is_number_unsigned()
                  ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                  : value.get<int64_t>();
  if (v < low || v > high)
    return Fail(error, "\"" + name + "\" is " + std::to_string(v) + ", outside " + std::to_string(low) +
                           " to " + std::to_string(high));
  *out = v;
  return true;
}

bool Color(const json& value, const std::string& name, uint32_t* out, std::string* error) {
  int64_t v;
  // The range is the full 32 bits, more than an int32_t holds, so the value goes through an
  // int64_t and is narrowed only after the check.
  if (!Integer(value, 0, UINT32_MAX, name, &v, error)) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool PointPair(const json& value, int64_t low, int64_t high, const std::string& name, int64_t* x, int64_t* y,
               std::string* error) {
  if (!value.is_array() || value.size() != 2) return Fail(error, "\"" + name + "\" must be a pair [x, y]");
  // The coordinate is added to the name, so a bad second number of "start" is reported as "start
  // y". If x fails, y is neither checked nor written.
  return Integer(value[0], low, high, name + " x", x, error) &&
         Integer(value[1], low, high, name + " y", y, error);
}

// Whether text may be a symbol text or an accepted answer: 1 to `longest` bytes (JSON texts are
// UTF-8 already) and no control characters or marks that reorder text; else why not.
bool PlainText(const std::string& text, int32_t longest, const std::string& name, std::string* error) {
  if (text.empty()) return Fail(error, "\"" + name + "\" is empty");
  // The limit counts bytes, not characters: ten kana of three bytes each take 30.
  if (text.size() > static_cast<size_t>(longest))
    return Fail(error, "\"" + name + "\" is " + std::to_string(text.size()) + " bytes long, more than " +
                           std::to_string(longest));
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char d = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const unsigned char e = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    // The UTF-8 bytes of the marks: E2 80 8E and 8F are U+200E and U+200F, E2 80 AA to AE are
    // U+202A to U+202E, and E2 81 A6 to A9 are U+2066 to U+2069. Past the end d and e are 0, which
    // matches none of them. Testing at every byte finds no false match, since C2 and E2 occur only
    // as first bytes in UTF-8.
    const bool reorders = c == 0xE2 && ((d == 0x80 && (e == 0x8E || e == 0x8F || (e >= 0xAA && e <= 0xAE))) ||
                                        (d == 0x81 && e >= 0xA6 && e <= 0xA9));
    // The tab is refused here too. C2 followed by 80 to 9F is the second block of control
    // characters, U+0080 to U+009F.
    if (c < 0x20 || c == 0x7F || (c == 0xC2 && d >= 0x80 && d < 0xA0) || reorders)
      return Fail(error, "\"" + name + "\" holds a control character or a mark that reorders text");
  }
  return true;
}

TileTopper* TextFace(const json& face, std::string* error) {
  if (!HasOnlyKeys(face, {"kind", "textColor", "backColor", "transparent", "text"}, error, {"answers"}))
    return nullptr;
  uint32_t textColor = 0, backColor = 0;
  int64_t transparent = 1;
  if (!Color(face["textColor"], "textColor", &textColor, error) ||
      !Color(face["backColor"], "backColor", &backColor, error))
    return nullptr;
  // Takes true or false as 1 or 0, or a number from 0 to 255, which is kept as it stands.
  if (face["transparent"].is_boolean()) {
    transparent = face["transparent"].get<bool>() ? 1 : 0;
  } else if (!Integer(face["transparent"], 0, 255, "transparent", &transparent, error)) {
    return nullptr;
  }
  if (!face["text"].is_string()) return FailFace(error, "\"text\" must be a string");
  const std::string text = face["text"].get<std::string>();
  if (text.find('\0') != std::string::npos) return FailFace(error, "\"text\" holds a NUL character");
  if (text.size() > static_cast<size_t>(Text_TileTopper::kMaxTextLength))
    return FailFace(error, "\"text\" is " + std::to_string(text.size()) + " bytes long, more than " +
                               std::to_string(Text_TileTopper::kMaxTextLength));
  auto out = std::make_unique<Text_TileTopper>();
  out->SetTextColor(textColor);
  out->SetBackColor(backColor);
  out->SetTransparent(static_cast<uint8_t>(transparent));
  if (out->SetText(text.c_str()) != 0) return FailFace(error, "no memory for the text");
  if (face.contains("answers")) {
    const json& answers = face["answers"];
    // An empty list is refused; a face without accepted answers leaves the key out.
    if (!answers.is_array() || answers.empty() ||
        answers.size() > static_cast<size_t>(TileSet::kMaxAcceptedAnswers))
      return FailFace(error, "\"answers\" must be a list of 1 to " + std::to_string(TileSet::kMaxAcceptedAnswers) +
                                 " texts");
    std::vector<std::string> list;
    for (size_t i = 0; i < answers.size(); ++i) {
      const std::string name = "answers " + std::to_string(i + 1);
      if (!answers[i].is_string()) return FailFace(error, "\"" + name + "\" must be a text");
      if (!PlainText(answers[i].get<std::string>(), TileSet::kMaxAnswerBytes, name, error)) return nullptr;
      list.push_back(answers[i].get<std::string>());
    }
    out->SetAcceptedAnswers(std::move(list));
  }
  // Until here the unique_ptr frees the face on every early return; from here the caller owns it.
  return out.release();
}

// Fills the stroke step by step, so after a failure it may be half filled and the caller must drop
// it.
bool ReadStroke(const json& value, Stroke* stroke, std::string* error) {
  if (!value.is_object()) return Fail(error, "a stroke must be an object");
  bool hasEnd = value.contains("end");
  if (hasEnd ? !HasOnlyKeys(value, {"start", "end", "color", "steps"}, error)
             : !HasOnlyKeys(value, {"start", "color", "steps"}, error))
    return false;
  int64_t x, y;
  if (!PointPair(value["start"], INT16_MIN, INT16_MAX, "start", &x, &y, error)) return false;
  if (!Color(value["color"], "color", &stroke->color, error)) return false;
  stroke->startX = static_cast<int32_t>(x);
  stroke->startY = static_cast<int32_t>(y);
  const json& steps = value["steps"];
  if (!steps.is_array()) return Fail(error, "\"steps\" must be a list of [dx, dy] pairs");
  if (static_cast<int64_t>(steps.size()) > kMaxCount) return Fail(error, "more than 32767 steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    int64_t dx, dy;
    if (!PointPair(steps[i], kMinStep, kMaxStep, "step " + std::to_string(i + 1), &dx, &dy, error))
      return false;
    if (stroke->AppendStep(static_cast<int32_t>(dx), static_cast<int32_t>(dy)) != 0)
      return Fail(error, "no memory for the steps");
  }
  // Must follow the last AppendStep, because the end is worked out from the start and all steps. A
  // given "end" is only a cross-check on the source: start [10, 10] with steps [3, 0] and [0, 4]
  // accepts [13, 14] and nothing else.
  stroke->ComputeEnd();
  if (hasEnd) {
    int64_t ex, ey;
    // The end gets a 32-bit range where the start has 16 bits, since the steps can add up far
    // beyond it: 32767 steps of -256 move the point by -8388352.
    if (!PointPair(value["end"], INT32_MIN, INT32_MAX, "end", &ex, &ey, error)) return false;
    if (ex != stroke->endX || ey != stroke->endY)
      return Fail(error, "\"end\" [" + std::to_string(ex) + ", " + std::to_string(ey) +
                             "] is not the start plus the steps, [" + std::to_string(stroke->endX) + ", " +
                             std::to_string(stroke->endY) + "]");
  }
  return true;
}

// Whether the stroke stays on the face's pixels, 0 to width - 1 across and 0 to height - 1 down, from
// its start through every step; else why not. The game draws a face centred on its tile and clips it
// there, so a point outside would be cut off, or drawn on the neighbouring tiles.
bool StaysOnTheFace(const Stroke& stroke, int64_t width, int64_t height, std::string* error) {
  if (stroke.IsEmpty()) return true;
  // The far edges are excluded: on a face 20 wide, x may be 19 but not 20.
  const auto outside = [&](int64_t x, int64_t y) { return x < 0 || y < 0 || x >= width || y >= height; };
  const std::string size = std::to_string(width) + " by " + std::to_string(height);
  int64_t x = stroke.startX, y = stroke.startY;
  if (outside(x, y))
    return Fail(error, "the start [" + std::to_string(x) + ", " + std::to_string(y) + "] lies outside the " +
                           size + " face");
  // Adds up the steps and tests the point after each one. The face is a rectangle, so a straight
  // line between two points inside it stays inside as well.
  for (int32_t i = 0; i < stroke.StepCount(); ++i) {
    x += stroke.StepAt(i).dx;
    y += stroke.StepAt(i).dy;
    if (outside(x, y))
      return Fail(error, "step " + std::to_string(i + 1) + " leaves the " + size + " face, at [" +
                             std::to_string(x) + ", " + std::to_string(y) + "]");
  }
  return true;
}

TileTopper* StrokeFace(const json& face, std::string* error) {
  if (!HasOnlyKeys(face, {"kind", "styleKey", "height", "width", "strokes"}, error, {"sound", "symbol"}))
    return nullptr;
  int64_t styleKey, height, width;
  if (!Integer(face["styleKey"], INT32_MIN, INT32_MAX, "styleKey", &styleKey, error) ||
      !Integer(face["height"], 1, INT16_MAX, "height", &height, error) ||
      !Integer(face["width"], 1, INT16_MAX, "width", &width, error))
    return nullptr;
  const json& strokes = face["strokes"];
  if (!strokes.is_array()) return FailFace(error, "\"strokes\" must be a list");
  if (static_cast<int64_t>(strokes.size()) > kMaxCount) return FailFace(error, "more than 32767 strokes");
  auto out = std::make_unique<Stroke_TileTopper>();
  if (face.contains("sound")) {
    // The name of a sound file of the play folder, without ".wav": it reaches no other folder.
    const json& sound = face["sound"];
    // Anything but a string becomes an empty name, which fails the length test below and so gets
    // the same message as a bad name.
    const std::string name = sound.is_string() ? sound.get<std::string>() : "";
    bool plain = !name.empty() && name.size() <= 100;
    // Dots, slashes and the bytes of non-ASCII letters match none of these ranges and are refused.
    for (char c : name)
      plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
    if (!plain)
      return FailFace(error, "\"sound\" must be a name of 1 to 100 letters, digits, _ and -");
    out->SetSoundName(name);
  }
  if (face.contains("symbol")) {
    if (!face["symbol"].is_string()) return FailFace(error, "\"symbol\" must be a text");
    const std::string symbol = face["symbol"].get<std::string>();
    if (!PlainText(symbol, TileSet::kMaxSymbolTextBytes, "symbol", error)) return nullptr;
    out->SetSymbolText(symbol);
  }
  out->SetStyleKey(static_cast<int32_t>(styleKey));
  // SetSize takes the height first, while StaysOnTheFace below takes the width first. Both are
  // plain integers, so a swap would compile unnoticed.
  out->SetSize(static_cast<int32_t>(height), static_cast<int32_t>(width));
  for (size_t i = 0; i < strokes.size(); ++i) {
    auto stroke = std::make_unique<Stroke>();
    std::string why;
    // The order matters: the position check needs the stroke complete, and runs only when
    // ReadStroke has succeeded.
    if (!ReadStroke(strokes[i], stroke.get(), &why) || !StaysOnTheFace(*stroke, width, height, &why))
      return FailFace(error, "stroke " + std::to_string(i + 1) + ": " + why);
    if (out->AddStroke(stroke.get()) != 0) return FailFace(error, "no memory for the strokes");
    // Given up only after AddStroke has returned 0; a stroke it turned down is still freed here.
    stroke.release();
  }
  return out.release();
}

// Writes the four bytes in the order of the source. After a failure the first ones may already be
// written, so the caller must not use the array.
bool Quad(const json& value, const std::string& name, uint8_t quad[4], std::string* error) {
  if (!value.is_array() || value.size() != 4)
    return Fail(error, "\"" + name + "\" must be [blue, green, red, 0]");
  for (size_t i = 0; i < 4; ++i) {
    int64_t v;
    if (!Integer(value[i], 0, 255, name, &v, error)) return false;
    quad[i] = static_cast<uint8_t>(v);
  }
  return true;
}

TileTopper* BitmapFace(const json& face, std::string* error) {
  if (!HasOnlyKeys(face, {"kind", "width", "height", "colors", "rows"}, error)) return nullptr;
  int64_t width, height;
  if (!Integer(face["width"], 1, INT16_MAX, "width", &width, error) ||
      !Integer(face["height"], 1, INT16_MAX, "height", &height, error))
    return nullptr;
  const json& colors = face["colors"];
  uint8_t quads[2][4];
  if (!colors.is_array() || colors.size() != 2)
    return FailFace(error, "\"colors\" must hold two colour entries");
  if (!Quad(colors[0], "colors 1", quads[0], error) || !Quad(colors[1], "colors 2", quads[1], error))
    return nullptr;
  const json& rows = face["rows"];
  // The count must equal the height exactly, which keeps rows[y] in range in the loop below.
  if (!rows.is_array() || static_cast<int64_t>(rows.size()) != height)
    return FailFace(error, "\"rows\" must hold " + std::to_string(height) + " rows");
  auto out = std::make_unique<DIB_TileTopper>();
  // The bitmap starts blank with both colours 0, and the real entries are set right after. The
  // loop writes only the '#' pixels, so it relies on the blank ones showing the first entry.
  if (out->CreateBlank(static_cast<int32_t>(width), static_cast<int32_t>(height), 0, 0) != 0)
    return FailFace(error, "no memory for the bitmap");
  out->SetColorEntry(0, quads[0]);
  out->SetColorEntry(1, quads[1]);
  for (int32_t y = 0; y < static_cast<int32_t>(height); ++y) {
    const json& row = rows[static_cast<size_t>(y)];
    const std::string where = "row " + std::to_string(y + 1);
    // The type is tested first because get_ref throws on a value that is not a string. The length
    // is in bytes, which equals pixels as only '#' and '.' pass; a row with a wider character
    // fails here or in the loop.
    if (!row.is_string() || static_cast<int64_t>(row.get_ref<const std::string&>().size()) != width)
      return FailFace(error, where + " must be a text of " + std::to_string(width) + " '#' and '.'");
    const std::string& text = row.get_ref<const std::string&>();
    for (int32_t x = 0; x < static_cast<int32_t>(width); ++x) {
      char c = text[static_cast<size_t>(x)];
      if (c == '#') {
        out->PutPixelQuad(x, y, quads[1]);
      } else if (c != '.') {
        return FailFace(error, where + " holds '" + std::string(1, c) + "'; only '#' and '.' may be used");
      }
    }
  }
  return out.release();
}
}  // namespace

// Returns a new face that the caller owns, or null with *error set. The three tests run in this
// order because "kind" may be looked up only in an object that has it.
TileTopper* FaceFromJson(const json& face, std::string* error) {
  if (!face.is_object() || !face.contains("kind") || !face["kind"].is_string())
    return FailFace(error, "a face must be an object with a \"kind\"");
  const std::string kind = face["kind"].get<std::string>();
  if (kind == "text") return TextFace(face, error);
  if (kind == "stroke") return StrokeFace(face, error);
  if (kind == "bitmap") return BitmapFace(face, error);
  return FailFace(error, "unknown kind \"" + kind + "\" (text, stroke or bitmap)");
}

// The TileSet is filled as the source is read, so after a failure it may already hold the about
// text, the flags and the earlier groups. Use a fresh one for each call and drop it when this
// returns false, as BuildTileSetBytes does with its local one.
bool TileSetFromJson(const json& src, TileSet* tileSet, std::string* error) {
  if (!src.is_object()) return Fail(error, "the source must be a JSON object");
  if (!HasOnlyKeys(src, {"about", "soundOnClick", "groups"}, error, {"rowPairs"})) return false;
  if (!src["about"].is_string()) return Fail(error, "\"about\" must be a text");
  const std::string about = src["about"].get<std::string>();
  if (about.find('\0') != std::string::npos) return Fail(error, "\"about\" holds a NUL character");
  if (!src["soundOnClick"].is_boolean()) return Fail(error, "\"soundOnClick\" must be true or false");
  // A value of the wrong type reads as false here, so that get<bool> cannot throw, and is refused
  // by the next check.
  const bool rowPairs = src.contains("rowPairs") && src["rowPairs"].is_boolean() && src["rowPairs"].get<bool>();
  if (src.contains("rowPairs") && !src["rowPairs"].is_boolean())
    return Fail(error, "\"rowPairs\" must be true or false");
  const json& groups = src["groups"];
  if (!groups.is_array()) return Fail(error, "\"groups\" must be a list");
  if (static_cast<int64_t>(groups.size()) > kMaxCount) return Fail(error, "more than 32767 groups");
  if (tileSet->SetAboutText(about.c_str()) != 0) return Fail(error, "no memory for the about text");
  // Both flags go into one call, as separate bits joined with |.
  tileSet->SetFlags((src["soundOnClick"].get<bool>() ? TileSet::kFlagSoundOnClick : 0) |
                    (rowPairs ? TileSet::kFlagRowPairs : 0));
  for (size_t g = 0; g < groups.size(); ++g) {
    const std::string where = "group " + std::to_string(g + 1);
    const json& sides = groups[g];
    if (!sides.is_array() || sides.size() != 2)
      return Fail(error, where + ": a group must be a list of two sides");
    auto group = std::make_unique<MatchGroup>(2);
    for (size_t s = 0; s < 2; ++s) {
      const std::string side = where + ", side " + std::to_string(s + 1);
      const json& faces = sides[s];
      if (!faces.is_array()) return Fail(error, side + ": a side must be a list of faces");
      // The game links groups through their first faces, which an empty side does not have.
      if (faces.empty()) return Fail(error, side + ": a side needs at least one face");
      if (static_cast<int64_t>(faces.size()) > kMaxCount)
        return Fail(error, side + ": more than 32767 faces");
      for (size_t f = 0; f < faces.size(); ++f) {
        std::string why;
        // Takes hold of the raw pointer at once, so that the face is freed if a later step fails.
        std::unique_ptr<TileTopper> face(FaceFromJson(faces[f], &why));
        const std::string name = side + ", face " + std::to_string(f + 1);
        if (face == nullptr) return Fail(error, name + ": " + why);
        if (group->AddFace(static_cast<int32_t>(s), face.get()) != 0)
          return Fail(error, name + ": no memory");
        // Released only once the group has accepted the face; the group itself is handed to the
        // TileSet in the same way below.
        face.release();
      }
    }
    if (tileSet->AppendGroup(group.get()) != 0) return Fail(error, where + ": no memory");
    group.release();
  }
  return true;
}

namespace {
bool IsScalar(const json& v) { return !v.is_array() && !v.is_object(); }

// Whether a value goes on one line however long it is: a single value, or a list without texts and
// objects whose inner lists hold only numbers. [[1, 2], [3, 4]] is flat, so the steps of a stroke
// stay together; ["##", ".."] is not, and neither is [[[1]]].
bool IsFlat(const json& v) {
  if (IsScalar(v)) return true;
  if (v.is_object()) return false;
  for (const json& e : v) {
    if (e.is_string() || e.is_object()) return false;
    if (e.is_array())
      for (const json& inner : e)
        if (!inner.is_number()) return false;
  }
  return true;
}

// Writes from the current position: the caller has already put the indent or key there, and adds
// the comma and line end after it. The indent is therefore needed only for the inner lines and the
// closing bracket.
void FormatInto(const json& v, int indent, std::string* out) {
  const std::string pad(static_cast<size_t>(indent), ' ');
  const std::string inner(static_cast<size_t>(indent + 2), ' ');
  // Bytes that are not UTF-8 are written as the replacement character instead of throwing.
  std::string flat = v.dump(-1, ' ', false, json::error_handler_t::replace);
  // Short values also go on one line, but a list that starts with a text is broken up even when
  // short, so that the rows of a bitmap stand under each other. The 72 characters are counted
  // before the spaces are added and without the indent.
  if (IsFlat(v) || (flat.size() <= 72 && !(v.is_array() && !v.empty() && v[0].is_string()))) {
    // One line, with a space after each comma and colon for reading.
    std::string spaced;
    // Follows the quotes so that a comma or colon inside a text gets no space: {"a":"x,y"} becomes
    // {"a": "x,y"}.
    bool inString = false, escaped = false;
    for (char c : flat) {
      spaced += c;
      // Tested first, so that the character after a backslash has no effect: \" does not end the
      // text, while in \\" the second backslash is used up and the quote does end it.
      if (escaped) {
        escaped = false;
      } else if (inString && c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = !inString;
      } else if (!inString && (c == ',' || c == ':')) {
        spaced += ' ';
      }
    }
    *out += spaced;
    return;
  }
  // Only lists and objects with content get here, since empty ones took the one-line branch, so
  // the brackets always enclose at least one line.
  bool object = v.is_object();
  *out += object ? "{\n" : "[\n";
  size_t i = 0;
  for (auto it = v.begin(); it != v.end(); ++it, ++i) {
    *out += inner;
    // Dumping the key as a JSON value adds its quotes and escapes. Only objects may be asked for
    // it, since key() throws on a list.
    if (object) *out += json(it.key()).dump() + ": ";
    FormatInto(*it, indent + 2, out);
    // JSON allows no comma after the last item.
    if (i + 1 < v.size()) *out += ",";
    *out += "\n";
  }
  *out += pad + (object ? "}" : "]");
}
}  // namespace

// Starts without an indent and ends the text with a line end, which FormatInto leaves out.
std::string Format(const json& value) {
  std::string out;
  FormatInto(value, 0, &out);
  return out + "\n";
}

}  // namespace source
