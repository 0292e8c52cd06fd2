/*
 * Converts between bytes and code points, with a single decoder that all UTF-8 reading goes
 * through. The whole-text functions advance by the byte count it returns and give up at the first
 * 0. Display text is first tested as UTF-8 and only on failure converted byte by byte through the
 * Windows-1252 table and the encoder. No state is kept between calls.
 */
#include "platform/TextCodec.h"

#include <cstring>

namespace plat {

namespace {

// Windows-1252 for 0x80 .. 0x9F; below and above, a byte stands for the character of its own value.
const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

size_t NextUtf8(const char* text, size_t length, uint32_t* codePoint) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (length == 0) return 0;
  const unsigned char c = s[0];
  if (c < 0x80) {
    *codePoint = c;
    return 1;
  }
  size_t extra;
  uint32_t cp;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of characters below
  // 0x80.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // Checked before any further byte is read, so a sequence cut off by the end of the text is
  // refused without reading past it.
  if (length <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    if ((s[k] & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 has the right shape but decodes to 0.
  if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  *codePoint = cp;
  return extra + 1;
}

bool IsValidUtf8(const char* text, size_t length) {
  uint32_t cp;
  for (size_t i = 0; i < length;) {
    const size_t n = NextUtf8(text + i, length - i, &cp);
    // A 0 must end the loop, as it would never advance. Empty text never gets here and is valid.
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool DecodeUtf8(const char* text, size_t length, std::vector<uint32_t>* codePoints) {
  codePoints->clear();
  uint32_t cp;
  for (size_t i = 0; i < length;) {
    const size_t n = NextUtf8(text + i, length - i, &cp);
    if (n == 0) {
      // Drops what was decoded before the bad sequence, so callers never see half a text.
      codePoints->clear();
      return false;
    }
    codePoints->push_back(cp);
    i += n;
  }
  return true;
}

void AppendUtf8(uint32_t cp, std::string* out) {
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

uint32_t Windows1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

std::string Windows1252ToUtf8(const char* text, size_t length) {
  std::string out;
  // Only an estimate: a byte becomes one to three bytes, and the string grows if needed.
  out.reserve(length + length / 2);
  for (size_t i = 0; i < length; ++i) AppendUtf8(Windows1252CodePoint(static_cast<unsigned char>(text[i])), &out);
  return out;
}

std::string DisplayText(const char* text, int length) {
  if (text == nullptr) return std::string();
  const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  // A lone E9 is a truncated sequence, so it is read as Windows-1252 and becomes C3 A9.
  if (IsValidUtf8(text, n)) return std::string(text, n);
  return Windows1252ToUtf8(text, n);
}

}  // namespace plat
