// Text drawing of the drawing context: lines, alignment, measuring and the opaque background.

#include <QFontMetrics>
#include <QString>
#include <vector>

#include "platform/Internal.h"
#include "platform/QtDrawContext.h"
#include "platform/TextShapes.h"

namespace plat::detail {

namespace {

QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

struct TextLine {
  QString text;
  int underline = -1;  // index of the character a prefix "&" marks, or -1
  int width = 0;
};

// Removes mnemonic prefixes: "&&" shows one "&", "&x" shows x underlined.
TextLine StripPrefixes(const QString& text) {
  TextLine line;
  line.text.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
      if (text[i] != QLatin1Char('&')) line.underline = line.text.size();
    }
    line.text.append(text[i]);
  }
  return line;
}

// Splits at line feeds, carriage returns and CR LF pairs.
std::vector<QString> SplitLines(const QString& text) {
  std::vector<QString> lines;
  QString current;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.push_back(current);
      current.clear();
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    } else {
      current.append(c);
    }
  }
  lines.push_back(current);
  return lines;
}

// Breaks one line between words so that each piece fits `width` where it can.
void WrapLine(const QString& line, const QFontMetrics& metrics, int width, std::vector<QString>* out) {
  QString current;
  int start = 0;
  while (start <= line.size()) {
    int end = line.indexOf(QLatin1Char(' '), start);
    if (end < 0) end = line.size();
    const QString word = line.mid(start, end - start);
    const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
    if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      out->push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    start = end + 1;
  }
  out->push_back(current);
}

}  // namespace

int QtDrawContext::DrawText(const char* text, int length, Rect* rect, uint32_t format) {
  if (text == nullptr || rect == nullptr || image_ == nullptr) return 0;
  const QFont& font = Font();
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height();
  const bool single = (format & kTextSingleLine) != 0;

  QString decoded = DecodeText(text, length);
  std::vector<QString> pieces;
  if (single) {
    decoded.remove(QLatin1Char('\r'));
    decoded.remove(QLatin1Char('\n'));
    pieces.push_back(decoded);
  } else if ((format & kTextWordBreak) != 0) {
    for (const QString& line : SplitLines(decoded)) WrapLine(line, metrics, rect->Width(), &pieces);
  } else {
    pieces = SplitLines(decoded);
  }

  std::vector<TextLine> lines;
  lines.reserve(pieces.size());
  int widest = 0;
  for (const QString& piece : pieces) {
    TextLine line = (format & kTextNoPrefix) != 0 ? TextLine{piece, -1, 0} : StripPrefixes(piece);
    line.width = ShapeLine(font, line.text, false).width;
    widest = std::max(widest, line.width);
    lines.push_back(std::move(line));
  }
  const int total = lineHeight * static_cast<int>(lines.size());

  int top = rect->top;
  if (single && (format & kTextBottom) != 0)
    top = rect->bottom - lineHeight;
  else if (single && (format & kTextVCenter) != 0)
    top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  const int result =
      (single && (format & (kTextBottom | kTextVCenter)) != 0) ? top + lineHeight - rect->top : total;

  if ((format & kTextCalcRect) != 0) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return result;
  }

  const QRect box(rect->left, rect->top, std::max(0, rect->Width()), std::max(0, rect->Height()));
  // Text that is not clipped to its rectangle may reach anywhere in the clip.
  Prepare((format & kTextNoClip) == 0 ? DevRect(box) : clipBounds_);
  QPainter& p = Painter();
  p.save();
  if ((format & kTextNoClip) == 0) {
    // The clip is kept in device pixels, so it is set without the logical-to-device transform.
    const QTransform transform = p.transform();
    p.resetTransform();
    p.setClipRegion(clip_.intersected(DevRect(box)));
    p.setTransform(transform);
  }
  p.setFont(font);
  const QColor textColor(ToQRgb(textColor_));
  const QColor backColor(ToQRgb(backColor_));
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    const int y = top + static_cast<int>(i) * lineHeight;
    int x = rect->left;
    if ((format & kTextCenter) != 0)
      x = rect->left + (rect->Width() - line.width) / 2;
    else if ((format & kTextRight) != 0)
      x = rect->right - line.width;
    const QRect extent(x, y, line.width, lineHeight);
    // The background goes behind each line's own extent only, not the whole rectangle.
    if (opaque_ && line.width > 0) p.fillRect(extent, backColor);
    p.setPen(textColor);
    // The glyphs shaped once for this font and text, on the same baseline as drawText would put them.
    const ShapedLine shaped = ShapeLine(font, line.text, true);
    const QPointF origin(x, y + metrics.ascent() - shaped.ascent);
    for (const QGlyphRun& run : shaped.glyphs) p.drawGlyphRun(origin, run);
    if (line.underline >= 0) {
      const int ux = x + metrics.horizontalAdvance(line.text.left(line.underline));
      const int uw = metrics.horizontalAdvance(line.text.mid(line.underline, 1));
      p.fillRect(QRect(ux, y + metrics.ascent() + 1, uw, 1), textColor);
    }
    Touch(extent);
  }
  p.restore();
  return result;
}

bool QtDrawContext::TextExtent(const char* text, int length, Size* out) {
  if (text == nullptr || out == nullptr) return false;
  const QFontMetrics metrics(Font());
  out->width = ShapeLine(Font(), DecodeText(text, length), false).width;
  out->height = metrics.height();
  return true;
}

}  // namespace plat::detail
