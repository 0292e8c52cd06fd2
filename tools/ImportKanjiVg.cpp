#include "ImportKanjiVg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <QByteArray>
#include <QXmlStreamReader>

#include "SvgPath.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/TextCodec.h"

namespace kanjivg {
namespace {
// The flattened curves stay this close to the true ones, in pixels of the face.
constexpr double kTolerancePixels = 0.25;
constexpr double kDefaultBox = 109.0;

}  // namespace

std::string FileName(uint32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "%05x.svg", static_cast<unsigned>(codePoint));
  return name;
}

bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* codePoints) {
  return plat::DecodeUtf8(text.data(), text.size(), codePoints);
}

bool ReadStrokePaths(const std::string& svgText, std::vector<std::string>* paths, double* boxSize,
                     std::string* error) {
  paths->clear();
  *boxSize = kDefaultBox;
  QXmlStreamReader xml(QByteArray::fromRawData(svgText.data(), static_cast<qsizetype>(svgText.size())));
  // KanjiVG declares its kvg: prefix only in the document type's attribute defaults, which the reader
  // does not apply: names are taken as they are written.
  xml.setNamespaceProcessing(false);
  bool sawSvg = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.qualifiedName() == u"svg" && !sawSvg) {
      sawSvg = true;
      double x, y, w, h;
      const std::string viewBox = attributes.value(QLatin1String("viewBox")).toString().toStdString();
      if (std::sscanf(viewBox.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h) == 4 && w > 0 && h > 0 && w < 1e6 &&
          h < 1e6)
        *boxSize = w > h ? w : h;
    } else if (xml.qualifiedName() == u"path") {
      if (!attributes.hasAttribute(QLatin1String("d"))) {
        *error = "a path without a \"d\" attribute";
        return false;
      }
      paths->push_back(attributes.value(QLatin1String("d")).toString().toStdString());
    }
  }
  if (xml.hasError()) {
    *error = "not well-formed XML at line " + std::to_string(xml.lineNumber()) + ": " +
             xml.errorString().toStdString();
    return false;
  }
  if (paths->empty()) {
    *error = "no stroke paths";
    return false;
  }
  return true;
}

int ReadCharacterFile(const std::string& dir, uint32_t codePoint, CharacterPaths* character, std::string* error) {
  const std::string path = dir + "/" + FileName(codePoint);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path;
    return 1;
  }
  std::string why;
  if (!ReadStrokePaths(text.str(), &character->paths, &character->boxSize, &why)) {
    *error = path + ": " + why;
    return 2;
  }
  return 0;
}

namespace {
// Where a character's box goes in a face: a face pixel is a box unit times scale, plus (x, y).
struct Placement {
  double scale;
  double x;
  double y;
};

// Adds the strokes of one character's paths, all of them within the face's one budget of points.
bool AddStrokes(Stroke_TileTopper* face, const std::vector<std::string>& paths, const Placement& at,
                uint32_t color, svgpath::PointBudget* budget, std::string* error) {
  for (size_t i = 0; i < paths.size(); ++i) {
    std::vector<svgpath::Polyline> lines;
    std::string why;
    if (!svgpath::Flatten(paths[i], kTolerancePixels / at.scale, &lines, &why, budget)) {
      *error = "stroke " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    for (svgpath::Polyline& line : lines) {
      for (svgpath::Point& p : line) p = {p.x * at.scale + at.x, p.y * at.scale + at.y};
      svgpath::IntegerPath path;
      if (!svgpath::ToIntegerPath(line, 1.0, budget, &path)) {
        *error = "stroke " + std::to_string(i + 1) + ": " + svgpath::TooManyPointsText();
        return false;
      }
      auto stroke = std::make_unique<Stroke>();
      stroke->startX = path.startX;
      stroke->startY = path.startY;
      stroke->color = color;
      for (const auto& step : path.steps) {
        if (stroke->AppendStep(step.first, step.second) != 0) {
          *error = "no memory for the steps";
          return false;
        }
      }
      stroke->ComputeEnd();
      if (face->AddStroke(stroke.get()) != 0) {
        *error = "no memory for the strokes";
        return false;
      }
      stroke.release();
    }
  }
  return true;
}

std::unique_ptr<Stroke_TileTopper> EmptyFace(const Options& options) {
  auto face = std::make_unique<Stroke_TileTopper>();
  face->SetStyleKey(options.styleKey);
  face->SetSize(options.size, options.size);
  return face;
}

// In a line of print each character's box starts where the one before it ends. Kana leave the edges
// of their boxes empty, so the boxes of a combined face overlap by a quarter (no ink meets: the widest
// kana ends before the small ones begin). The line keeps the empty edge of its first box and cuts a
// twentieth of a box off its end, where a small kana leaves its box emptier: the ink then keeps about
// a twelfth of the face from either edge, as a single kana's does, and never touches the tile's frame.
constexpr double kAdvance = 0.75;
constexpr double kLineStartCut = 0.0;
constexpr double kLineEndCut = 0.05;
}  // namespace

Stroke_TileTopper* FaceFromPaths(const std::vector<std::string>& paths, double boxSize,
                                 const Options& options, std::string* error) {
  std::unique_ptr<Stroke_TileTopper> face = EmptyFace(options);
  svgpath::PointBudget budget;
  if (!AddStrokes(face.get(), paths, {options.size / boxSize, 0, 0}, options.color, &budget, error))
    return nullptr;
  return face.release();
}

Stroke_TileTopper* FaceFromCharacters(const std::vector<CharacterPaths>& characters, const Options& options,
                                      std::string* error) {
  if (characters.empty()) {
    *error = "no characters";
    return nullptr;
  }
  if (characters.size() == 1)
    return FaceFromPaths(characters[0].paths, characters[0].boxSize, options, error);
  // The line in boxes of the first character: its full width, and the width that holds ink.
  const double boxes = 1 + kAdvance * static_cast<double>(characters.size() - 1);
  const double box = characters[0].boxSize;
  const double scale = options.size / ((boxes - kLineStartCut - kLineEndCut) * box);
  const double left = -kLineStartCut * box * scale;
  const double top = (options.size - box * scale) / 2;
  std::unique_ptr<Stroke_TileTopper> face = EmptyFace(options);
  svgpath::PointBudget budget;
  for (size_t k = 0; k < characters.size(); ++k) {
    const CharacterPaths& c = characters[k];
    const Placement at = {scale * box / c.boxSize, left + static_cast<double>(k) * kAdvance * box * scale,
                          top};
    if (!AddStrokes(face.get(), c.paths, at, options.color, &budget, error)) {
      *error = "character " + std::to_string(k + 1) + ", " + *error;
      return nullptr;
    }
  }
  return face.release();
}

Stroke_TileTopper* FaceOfLine(const std::vector<CharacterPaths>& characters, double advance, const Options& options,
                              std::string* error) {
  if (characters.empty()) {
    *error = "no characters";
    return nullptr;
  }
  const double height = options.size;
  const double width = std::ceil(height * (1 + advance * static_cast<double>(characters.size() - 1)));
  std::unique_ptr<Stroke_TileTopper> face = EmptyFace(options);
  face->SetSize(options.size, static_cast<int32_t>(width));
  // One budget of points for the whole line, as for a face of one character.
  svgpath::PointBudget budget;
  for (size_t k = 0; k < characters.size(); ++k) {
    const CharacterPaths& c = characters[k];
    const Placement at = {height / c.boxSize, static_cast<double>(k) * advance * height, 0};
    if (!AddStrokes(face.get(), c.paths, at, options.color, &budget, error)) {
      *error = "character " + std::to_string(k + 1) + ", " + *error;
      return nullptr;
    }
  }
  return face.release();
}

}  // namespace kanjivg
