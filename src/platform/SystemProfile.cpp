// Settings as profile strings: a small INI reader and writer that keeps every line it does not change.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "platform/System.h"

namespace plat {

namespace {

std::string profileDirectory;

std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// A line without the byte-order mark that some editors put at the start of a file; the mark itself
// stays in the file.
std::string Content(const std::string& line) {
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) return Trim(line.substr(3));
  return Trim(line);
}

// The section a line opens ("[name]"), or false when it opens none.
bool SectionOf(const std::string& line, std::string* name) {
  const std::string t = Content(line);
  if (t.size() < 2 || t.front() != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line; false for comments, blank lines and other text.
bool EntryOf(const std::string& line, std::string* key, std::string* value) {
  const std::string t = Content(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  const size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

std::string PathOf(const char* fileName) {
  const std::string name = fileName != nullptr ? fileName : "";
  if (!name.empty() && name[0] == '/') return name;
  return ProfileDirectory() + "/" + name;
}

// Far more than any settings file holds; a larger file is not ours to read, or to rewrite.
constexpr uint64_t kMaxSettingsBytes = 1 << 20;

// The lines of a settings file. Anything that is not a regular file reads as a missing one; *found says
// whether the file was too large to read.
std::vector<std::string> ReadLines(const std::string& path, bool* crlf, OpenResult* found = nullptr) {
  std::vector<std::string> lines;
  std::vector<uint8_t> bytes;
  *crlf = false;
  if (!ReadWholeFile(path, &bytes, kMaxSettingsBytes, found)) return lines;
  std::string current;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      if (!current.empty() && current.back() == '\r') {
        current.pop_back();
        *crlf = true;
      }
      lines.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(b));
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

bool MakeDirectories(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Names and values must stay on their line and keep their meaning when read back.
bool UsableName(const char* name, bool isSection) {
  if (name == nullptr) return false;
  const std::string s = name;
  if (Trim(s).empty()) return false;
  for (char c : s)
    if (c == '\n' || c == '\r' || (isSection && c == ']') || (!isSection && c == '=')) return false;
  return isSection || (s[0] != '[' && s[0] != ';');
}

}  // namespace

std::string ProfileDirectory() {
  if (!profileDirectory.empty()) return profileDirectory;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tessora";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.config/tessora";
}

void SetProfileDirectory(const std::string& directory) { profileDirectory = directory; }

int ReadProfileString(const char* section, const char* key, const char* defaultValue, std::string* out,
                      int limit, const char* fileName) {
  if (out == nullptr) return 0;
  out->clear();
  if (limit <= 0) return 0;
  std::string value = defaultValue != nullptr ? defaultValue : "";
  if (section != nullptr && key != nullptr && fileName != nullptr) {
    bool crlf;
    bool inSection = false;
    std::string name;
    std::string k;
    std::string v;
    for (const std::string& line : ReadLines(PathOf(fileName), &crlf)) {
      if (SectionOf(line, &name)) {
        inSection = SameName(name, Trim(section));
      } else if (inSection && EntryOf(line, &k, &v) && SameName(k, Trim(key))) {
        value = v;
        break;
      }
    }
  }
  if (value.size() > static_cast<size_t>(limit - 1)) value.resize(static_cast<size_t>(limit - 1));
  *out = value;
  return static_cast<int>(value.size());
}

// A null value removes the key; a null key removes the whole section.
bool WriteProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  if (fileName == nullptr || !UsableName(section, true) || (key != nullptr && !UsableName(key, false)))
    return false;
  std::string written = value != nullptr ? value : "";
  // A line break in a value would start a new line of the file, and so a new key.
  for (char& c : written)
    if (c == '\n' || c == '\r') c = ' ';

  const std::string path = PathOf(fileName);
  bool crlf = false;
  OpenResult found = OpenResult::kMissing;
  std::vector<std::string> lines = ReadLines(path, &crlf, &found);
  // Rewriting a file that could not be read whole would drop what it holds.
  if (found == OpenResult::kTooLarge) return false;
  const std::string wantedSection = Trim(section);
  const std::string wantedKey = key != nullptr ? Trim(key) : "";
  const std::string entry = wantedKey + "=" + written;

  bool inSection = false;
  bool sectionFound = false;
  bool done = false;
  size_t insertAt = 0;  // in `result`: after the last non-blank line of the section
  std::vector<std::string> result;
  std::string name;
  std::string k;
  std::string v;
  for (const std::string& line : lines) {
    if (SectionOf(line, &name)) {
      inSection = SameName(name, wantedSection);
      if (inSection) {
        sectionFound = true;
        if (key == nullptr) continue;
        result.push_back(line);
        insertAt = result.size();
        continue;
      }
    } else if (inSection) {
      if (key == nullptr) continue;
      if (!done && EntryOf(line, &k, &v) && SameName(k, wantedKey)) {
        done = true;
        if (value != nullptr) {
          result.push_back(entry);
          insertAt = result.size();
        }
        continue;
      }
      result.push_back(line);
      if (!Trim(line).empty()) insertAt = result.size();
      continue;
    }
    result.push_back(line);
  }
  if (key != nullptr && value != nullptr && !done) {
    if (sectionFound) {
      result.insert(result.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    } else {
      result.push_back("[" + wantedSection + "]");
      result.push_back(entry);
    }
  } else if (!sectionFound || (key != nullptr && !done)) {
    return true;  // nothing to remove
  }

  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  AtomicFileWriter writer(path);
  const std::string eol = crlf ? "\r\n" : "\n";
  for (const std::string& line : result) {
    const std::string text = line + eol;
    if (writer.Write(text.data(), text.size()) != text.size()) return false;
  }
  return writer.Commit();
}

}  // namespace plat
