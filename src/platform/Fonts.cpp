// Fonts and the decoding of the program's single-byte texts.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/Internal.h"
#include "platform/TextCodec.h"

namespace plat::detail {

namespace {

QString FamilyIfInstalled(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const QString family = QString::fromLatin1(name);
    if (QFontDatabase::hasFamily(family)) return family;
  }
  return QString();
}

// Declared below; the system font is the application's.
QString SystemFamily();

QString FixedFamily() {
  static const QString family = [] {
    QString f = FamilyIfInstalled({"Liberation Mono", "DejaVu Sans Mono"});
    return f.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : f;
  }();
  return family;
}

// The installed family that stands in for a face name of the other platform.
QString FamilyFor(const FontSpec& fontSpec) {
  const QString face = QString::fromStdString(fontSpec.face);
  const QString lower = face.toLower();
  if (face.isEmpty() || lower == "ms sans serif" || lower == "ms shell dlg" || lower == "system")
    return fontSpec.fixedPitch ? FixedFamily() : SystemFamily();
  if (lower == "courier new" || lower == "courier" || lower == "fixedsys") return FixedFamily();
  if (lower == "arial" || lower == "helvetica") {
    const QString f = FamilyIfInstalled({"Liberation Sans"});
    return f.isEmpty() ? SystemFamily() : f;
  }
  if (lower == "times new roman" || lower == "times") {
    const QString f = FamilyIfInstalled({"Liberation Serif", "DejaVu Serif"});
    return f.isEmpty() ? SystemFamily() : f;
  }
  if (QFontDatabase::hasFamily(face)) return face;
  return fontSpec.fixedPitch ? FixedFamily() : SystemFamily();
}

constexpr int kDefaultPixelSize = 13;

QString SystemFamily() { return QString::fromStdString(SystemFontSpec().face); }

}  // namespace

QString DecodeText(const char* text, int length) {
  if (text == nullptr) return QString();
  const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  if (IsValidUtf8(text, n)) return QString::fromUtf8(text, static_cast<qsizetype>(n));
  const std::string utf8 = Windows1252ToUtf8(text, n);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The application's own font, which the dialogs and controls use too, so that text drawn by the
// program and text in controls look alike.
FontSpec SystemFontSpec() {
  static const FontSpec fontSpec = [] {
    FontSpec s;
    const QFont font = QGuiApplication::font();
    s.face = font.family().toStdString();
    s.height = QFontMetrics(font).height();
    return s;
  }();
  return fontSpec;
}

FontSpec ContextDefaultFont() {
  FontSpec fontSpec;
  fontSpec.face = SystemFontSpec().face;
  fontSpec.height = 16;
  fontSpec.weight = 700;
  return fontSpec;
}

// The height of a FontSpec is the character cell (ascent + descent), as the program's font
// requests mean it; the pixel size is the largest whose cell fits.
QFont ResolveFont(const FontSpec& requested) {
  FontSpec fontSpec = requested;
  if (fontSpec.face.empty()) {
    fontSpec.face = SystemFontSpec().face;
    if (fontSpec.height == 0) fontSpec.height = SystemFontSpec().height;
  }
  using Key = std::tuple<std::string, int, int, bool, bool>;
  static std::map<Key, QFont> cache;
  static std::mutex mutex;
  const Key key{fontSpec.face, fontSpec.height, fontSpec.weight, fontSpec.fixedPitch, fontSpec.italic};
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;

  QFont font(FamilyFor(fontSpec));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  font.setStyleHint(fontSpec.fixedPitch ? QFont::Monospace : QFont::SansSerif, font.styleStrategy());
  font.setFixedPitch(fontSpec.fixedPitch);
  font.setWeight(fontSpec.weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(fontSpec.italic);
  font.setKerning(false);
  const int height = fontSpec.height < 0 ? -fontSpec.height : fontSpec.height;
  if (height == 0) {
    font.setPixelSize(kDefaultPixelSize);
  } else if (fontSpec.height < 0) {
    font.setPixelSize(height);  // a negative height names the character height without leading
  } else {
    const auto cellAt = [&font](int size) {
      font.setPixelSize(size);
      return QFontMetrics(font).height();
    };
    // Starts from the face's own ratio of cell to pixel size, then settles on the largest that fits.
    int size = height;
    const int cell = cellAt(size);
    if (cell > height) size = std::max(1, static_cast<int>(static_cast<int64_t>(height) * height / cell));
    while (size > 1 && cellAt(size) > height) --size;
    while (cellAt(size + 1) <= height) ++size;
    font.setPixelSize(size);
  }
  cache.emplace(key, font);
  return font;
}

}  // namespace plat::detail
