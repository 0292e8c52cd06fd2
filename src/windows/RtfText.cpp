#include "windows/RtfText.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/TextCodec.h"

namespace {

// Groups whose content is not text to read.
bool IsHiddenDestination(const std::string& word) {
  static const char* const kHidden[] = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",
                                        "header",  "footer",   "headerl",    "headerr", "footerl",
                                        "footerr", "object",   "listtable",  "listoverridetable",
                                        "themedata", "datastore", "xmlnstbl", "rsidtbl", "generator"};
  for (const char* hidden : kHidden)
    if (word == hidden) return true;
  return false;
}

struct GroupState {
  bool hidden = false;
  int skipAfterUnicode = 1;  // \ucN: how many characters stand in for each \uN
};

}  // namespace

std::string RtfToText(const std::string& rtf) {
  if (rtf.compare(0, 5, "{\\rtf") != 0) return rtf;
  std::string out;
  std::vector<GroupState> groups{GroupState{}};
  int toSkip = 0;  // the stand-in characters still to drop after a \uN
  const size_t n = rtf.size();
  size_t i = 0;
  const auto emit = [&](uint32_t cp) {
    if (toSkip > 0) {
      --toSkip;
      return;
    }
    if (!groups.back().hidden) plat::AppendUtf8(cp, &out);
  };
  const auto text = [&](const char* s) {
    toSkip = 0;
    if (!groups.back().hidden) out += s;
  };
  while (i < n) {
    const char c = rtf[i];
    if (c == '{') {
      groups.push_back(groups.back());
      toSkip = 0;
      ++i;
    } else if (c == '}') {
      // The bottom state is never popped, so groups.back() stays valid even when the input has too
      // many closing braces.
      if (groups.size() > 1) groups.pop_back();
      toSkip = 0;
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;  // line ends in the file are not text
    } else if (c != '\\') {
      emit(static_cast<unsigned char>(c));
      ++i;
    } else if (i + 1 >= n) {
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      size_t j = i + 1;
      while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const std::string word = rtf.substr(i + 1, j - i - 1);
      bool hasNumber = false;
      long number = 0;
      if (j < n && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
        size_t k = j + (rtf[j] == '-' ? 1 : 0);
        while (k < n && k - j < 10 && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        number = std::strtol(rtf.substr(j, k - j).c_str(), nullptr, 10);
        hasNumber = true;
        j = k;
      }
      if (j < n && rtf[j] == ' ') ++j;  // the delimiting space belongs to the word
      i = j;
      // Words that match no branch, such as \b or \fs24, add nothing; their number and delimiting
      // space are already behind i.
      if (word == "par" || word == "sect" || word == "page") {
        text("\r\n\r\n");  // a blank line between paragraphs, as a reader sets them apart
      } else if (word == "line") {
        text("\r\n");
      } else if (word == "tab") {
        text("\t");
      } else if (word == "emdash") {
        text("\xE2\x80\x94");
      } else if (word == "endash") {
        text("\xE2\x80\x93");
      } else if (word == "bullet") {
        text("\xE2\x80\xA2");
      } else if (word == "lquote") {
        text("\xE2\x80\x98");
      } else if (word == "rquote") {
        text("\xE2\x80\x99");
      } else if (word == "ldblquote") {
        text("\xE2\x80\x9C");
      } else if (word == "rdblquote") {
        text("\xE2\x80\x9D");
      } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        text(" ");
      } else if (word == "uc" && hasNumber) {
        groups.back().skipAfterUnicode = static_cast<int>(number < 0 ? 0 : number);
      } else if (word == "u" && hasNumber) {
        // N is a signed 16-bit number in the format, so large code points come as negatives: -3913
        // + 65536 = 61623. Zero and values out of range become the replacement character.
        const long cp = number < 0 ? number + 65536 : number;
        toSkip = 0;
        emit(static_cast<uint32_t>(cp > 0 && cp < 0x110000 ? cp : 0xFFFD));
        toSkip = groups.back().skipAfterUnicode;
      } else if (IsHiddenDestination(word)) {
        groups.back().hidden = true;
      }
    } else {
      const char symbol = rtf[i + 1];
      i += 2;
      if (symbol == '\'' && i + 1 < n + 1) {
        const std::string hex = rtf.substr(i, 2);
        char* end = nullptr;
        const long value = std::strtol(hex.c_str(), &end, 16);
        // Both characters must be used up by the conversion, as in \'e9, which gives 0xE9.
        // Otherwise i stays just after the quote mark and what follows is read as ordinary input.
        if (hex.size() == 2 && end == hex.c_str() + 2) {
          i += 2;
          emit(plat::Windows1252CodePoint(static_cast<unsigned char>(value)));
        }
      } else if (symbol == '*') {
        groups.back().hidden = true;  // an optional destination this reader does not know
      } else if (symbol == '~') {
        emit(0xA0);
      } else if (symbol == '_') {
        emit(0x2011);
      } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
        emit(static_cast<unsigned char>(symbol));
      } else if (symbol == '\r' || symbol == '\n') {
        // A backslash before a line end is a line break. For "\r\n" the "\n" is left over and
        // skipped as a line end of the file, so one break results.
        text("\r\n");
      }
    }
  }
  // Blank lines at the end are not text.
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.erase(out.size() - 2);
  return out;
}
