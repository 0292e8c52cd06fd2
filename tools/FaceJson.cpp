/*
 * Turns a loaded TileSet, or one face of it, into ordered JSON without changing either.
 * TileSetToJson walks groups, sides and faces and hands each non-null face to FaceToJson, which
 * picks the text, stroke or bitmap builder by the face's type code. The builders share no state,
 * and the order in which they insert keys is the order in the output.
 */
#include "FaceJson.h"

#include <cstring>
#include <string>

#include "platform/TextCodec.h"
#include "faces/DIB_TileTopper.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"

namespace {
using json = nlohmann::ordered_json;

// A null text becomes an empty string. The conversion matters because the JSON library's dump()
// throws by default on a string that is not valid UTF-8.
std::string Shown(const char* text) {
  if (text == nullptr) return std::string();
  return plat::DisplayText(text, static_cast<int>(std::strlen(text)));
}

json TextJson(const Text_TileTopper& face) {
  json out = {{"kind", "text"},
              {"textColor", face.TextColor()},
              {"backColor", face.BackColor()},
              {"transparent", face.Transparent()},
              {"text", Shown(face.Text())}};
  // The key is left out when there are no answers, so a reader must not expect it.
  if (!face.AcceptedAnswers().empty()) out["answers"] = face.AcceptedAnswers();
  return out;
}

json StrokeJson(const Stroke_TileTopper& face) {
  json strokes = json::array();
  const PtrVector<Stroke>& list = face.Strokes();
  for (int32_t i = 0; i < list.Count(); ++i) {
    const Stroke* stroke = list.At(i);
    // A null entry ends the list: strokes after it are not written.
    if (stroke == nullptr) break;
    json steps = json::array();
    for (int32_t k = 0; k < stroke->StepCount(); ++k)
      steps.push_back(json::array({stroke->StepAt(k).dx, stroke->StepAt(k).dy}));
    strokes.push_back(json{{"start", json::array({stroke->startX, stroke->startY})},
                           {"end", json::array({stroke->endX, stroke->endY})},
                           {"color", stroke->color},
                           {"steps", steps}});
  }
  json out = {{"kind", "stroke"},
              {"styleKey", face.StyleKey()},
              {"height", face.Height()},
              {"width", face.Width()},
              {"strokes", strokes}};
  if (!face.SoundName().empty()) out["sound"] = face.SoundName();
  if (!face.SymbolText().empty()) out["symbol"] = face.SymbolText();
  return out;
}

json BitmapJson(const DIB_TileTopper& face) {
  const DIB_TileTopper::Header* header = face.BitmapHeader();
  // Stands in for a missing header and must live as long as the pointer that may refer to it.
  const DIB_TileTopper::Header blank;
  if (header == nullptr) header = &blank;
  json colors = json::array();
  for (const auto& quad : header->colors) colors.push_back(json::array({quad[0], quad[1], quad[2], quad[3]}));
  json rows = json::array();
  if (face.HasImage() != 0) {
    for (int32_t y = 0; y < header->height; ++y) {
      // A negative width cast to size_t would ask for a huge string, so it gives an empty row
      // instead.
      std::string row(header->width > 0 ? static_cast<size_t>(header->width) : 0, '.');
      for (int32_t x = 0; x < header->width; ++x)
        if (face.PixelAt(x, y) == 1) row[static_cast<size_t>(x)] = '#';
      // Only pixel value 1 is drawn: values 1, 0, 1 give "#.#".
      rows.push_back(row);
    }
  }
  return json{{"kind", "bitmap"},
              {"width", header->width},
              {"height", header->height},
              {"colors", colors},
              {"rows", rows}};
}
}  // namespace

nlohmann::ordered_json FaceToJson(const TileTopper& face) {
  // The casts are unchecked, so each type code must belong to exactly the class it is cast to
  // here.
  switch (face.TypeCode()) {
    case kTypeCodeText:
      return TextJson(static_cast<const Text_TileTopper&>(face));
    case kTypeCodeStroke:
      return StrokeJson(static_cast<const Stroke_TileTopper&>(face));
    case kTypeCodeDib:
      return BitmapJson(static_cast<const DIB_TileTopper&>(face));
    default:
      return nullptr;
  }
}

nlohmann::ordered_json TileSetToJson(const TileSet& tileSet, int status) {
  json groups = json::array();
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    json sides = json::array();
    // A null group still adds an empty array, and a null side likewise, so positions in the JSON
    // match the indices in the TileSet.
    for (int32_t s = 0; group != nullptr && s < group->SideCount(); ++s) {
      json faces = json::array();
      const MatchGroup::Side* side = group->SideAt(s);
      for (int32_t i = 0; side != nullptr && i < side->Count(); ++i) {
        const TileTopper* face = side->At(i);
        faces.push_back(face != nullptr ? FaceToJson(*face) : json(nullptr));
      }
      sides.push_back(faces);
    }
    groups.push_back(sides);
  }
  // The status is copied without being examined; a nonzero one still comes with whatever groups
  // the TileSet holds.
  return json{{"status", status},
              {"flags", tileSet.Flags()},
              {"about", Shown(tileSet.AboutText())},
              {"groups", groups}};
}
