#pragma once

// Lines of text shaped once and kept: shaping is the dearest part of drawing text, and the board
// measures and draws the same few texts again and again. Includes Qt.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

namespace plat::detail {

struct ShapedLine {
  int width = 0;            // the advance of the whole line, as QFontMetrics::horizontalAdvance gives it
  QList<QGlyphRun> glyphs;  // positioned with the line's baseline at `ascent`
  qreal ascent = 0;
  bool laidOut = false;  // glyphs are filled in only when the line is first drawn
};

// The shaped line of `text` in `font`; `withGlyphs` when it is to be drawn, not only measured.
ShapedLine ShapeLine(const QFont& font, const QString& text, bool withGlyphs);

}  // namespace plat::detail
