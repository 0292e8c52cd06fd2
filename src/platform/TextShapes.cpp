#include "platform/TextShapes.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <map>
#include <mutex>
#include <tuple>

namespace plat::detail {

namespace {

using Key = std::tuple<QString, int, int, bool, bool, QString>;

// A bounded cache: when it is full it starts again, so a long session keeps no more than this. A
// board shows far fewer distinct lines; a laid-out line costs about 400 bytes.
constexpr size_t kMaxLines = 256;

}  // namespace

ShapedLine ShapeLine(const QFont& font, const QString& text, bool withGlyphs) {
  static std::map<Key, ShapedLine> lines;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const Key key{font.family(), font.pixelSize(), font.weight(), font.italic(), font.fixedPitch(), text};
  auto found = lines.find(key);
  if (found == lines.end()) {
    if (lines.size() >= kMaxLines) lines.clear();
    ShapedLine line;
    line.width = QFontMetrics(font).horizontalAdvance(text);
    found = lines.emplace(key, std::move(line)).first;
  }
  ShapedLine& line = found->second;
  if (withGlyphs && !line.laidOut) {
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
      textLine.setLineWidth(1e6);
      textLine.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    line.glyphs = layout.glyphRuns();
    line.ascent = textLine.isValid() ? textLine.ascent() : 0;
    line.laidOut = true;
  }
  return line;
}

}  // namespace plat::detail
