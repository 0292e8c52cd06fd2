// Files of the working directory, and launching programs without a shell.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/ByteIO.h"
#include "platform/System.h"

namespace plat {

namespace {

StartObserver startObserver;
FindProgramObserver findProgramObserver;

// Launch results as the launcher expects them: above 32 is success.
constexpr int kLaunchOk = 33;
constexpr int kLaunchFileNotFound = 2;
constexpr int kLaunchNoAssociation = 31;

// The first line a helper program writes, or "" when it does not run or fails within its time.
QString FirstLineOf(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return QString();
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return QString();
  return QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Whether the desktop names an application for the document's type: xdg-open itself only finds out
// when it runs, and then only says so on its error output.
bool ApplicationClaims(const std::string& document) {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return true;  // nothing to ask: let xdg-open try
  const QString type =
      FirstLineOf(query, {QStringLiteral("query"), QStringLiteral("filetype"), QString::fromStdString(document)});
  if (type.isEmpty()) return false;
  return !FirstLineOf(query, {QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `name` ends with `ending` (from `from` on) without regard to the letter case of A to Z.
bool EndsWithIgnoringCase(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  const size_t from = name.size() - ending.size();
  for (size_t i = 0; i < ending.size(); ++i)
    if (AsciiLower(name[from + i]) != AsciiLower(ending[i])) return false;
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::FILE* in = OpenForReading(from);
  if (in == nullptr) return false;
  // The copy goes through a temporary file, so a failed copy leaves any earlier target as it was.
  AtomicFileWriter writer(to);
  char chunk[65536];
  bool ok = writer.IsOpen();
  while (ok) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, in);
    if (n > 0 && writer.Write(chunk, n) != n) ok = false;
    if (n < sizeof chunk) {
      if (std::ferror(in) != 0) ok = false;
      break;
    }
  }
  std::fclose(in);
  return ok && writer.Commit();
}

bool KeepDamagedCopy(const std::string& path) {
  struct stat info;
  // Only a regular file with something in it has anything to keep.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
    return true;
  const std::string ending = ".damaged";
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string copy = path;
  if (copy.size() - nameStart + ending.size() > NAME_MAX) {
    // Cut the name, not in the middle of a UTF-8 character.
    size_t end = nameStart + NAME_MAX - ending.size();
    while (end > nameStart && (static_cast<unsigned char>(copy[end]) & 0xC0) == 0x80) --end;
    copy.resize(end);
  }
  return CopyFileReplacing(path, copy + ending);
}

bool GetCurrentDir(std::string* out) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return false;
  if (out != nullptr) *out = buffer;
  return true;
}

std::vector<std::string> ListFilesEndingWith(const std::string& ending) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (EndsWithIgnoringCase(name, ending) && FileExists(name)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool FindFileIgnoringCase(const std::string& name, std::string* found) {
  if (FileExists(name)) {
    if (found != nullptr) *found = name;
    return true;
  }
  if (name.empty() || name.find('/') != std::string::npos) return false;
  int matches = 0;
  std::string match;
  for (const std::string& file : ListFilesEndingWith(name)) {
    if (file.size() != name.size()) continue;
    ++matches;
    match = file;
  }
  if (matches != 1) return false;
  if (found != nullptr) *found = match;
  return true;
}

int FindProgramForDocument(const std::string& document, std::string* program) {
  if (findProgramObserver) return findProgramObserver(document, program);
  if (!FileExists(document)) return kLaunchFileNotFound;
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty() || !ApplicationClaims(document)) return kLaunchNoAssociation;
  if (program != nullptr) *program = opener.toStdString();
  return kLaunchOk;
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  if (startObserver) return startObserver(program, arguments);
  if (program.empty()) return kLaunchFileNotFound;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  // Each argument reaches the program as it is: no shell sees them.
  return QProcess::startDetached(QString::fromStdString(program), list) ? kLaunchOk : kLaunchFileNotFound;
}

void SetStartObserver(StartObserver observer) { startObserver = std::move(observer); }
void SetFindProgramObserver(FindProgramObserver observer) { findProgramObserver = std::move(observer); }

}  // namespace plat
