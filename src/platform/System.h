#pragma once

// Process-wide services: start-up of the window system, ticks, keys, sound, settings, files,
// launching programs, screen metrics.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Window.h"

namespace plat {

// Starts the window system; call once before any window is made. `argv` may be the process's.
void InitPlatform(int& argc, char** argv);
// For tests: starts it with no arguments if it is not running yet (QT_QPA_PLATFORM decides the display).
void InitPlatformForTests();

// Milliseconds since an arbitrary start, unsigned 32-bit, wrapping.
uint32_t TickCount();
// Tests: replaces the tick source (null restores the real one).
void SetTickSource(std::function<uint32_t()> source);
// Gives up the processor briefly (about a millisecond) without handling any message.
void YieldProcessor();

// Seconds since 1970 (the standard library clock).
int64_t TimeInSeconds();
// A moment (UTC seconds since 1970) as the user's clock shows it: "2026-12-29 at 15:00".
std::string LocalDateAndTime(int64_t seconds);

// Key state: true while the key is held down. Codes: kKeyShift, kKeyControl, 'A' to 'Z'.
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
bool IsKeyDown(int key);
// Tests: forces the state of a key (-1 follows the real keyboard again).
void SetKeyStateForTest(int key, int state);

// Sound. Plays a sound asynchronously; a new sound replaces the one playing. The name maps to
// "NAME.wav" (or NAME when it already ends in ".wav") in the working directory, then in its "sounds"
// folder; a name holding a path separator or ".." plays nothing. Returns false when nothing plays.
bool PlaySoundAsync(const char* name);
// Tests: sees every request (the name as given, and the file found or "" when none).
using SoundObserver = std::function<void(const std::string& name, const std::string& file)>;
void SetSoundObserver(SoundObserver observer);
void Beep();

// Whether an input method (for typing kana and the like) serves this program's text boxes: one is
// named for the toolkit or the X server (QT_IM_MODULE, XMODIFIERS, GTK_IM_MODULE) and is not "none".
bool InputMethodRunning();

// Settings ("profile strings"): an INI file in the user's configuration folder, sections and keys
// without regard to letter case, other lines kept as they are.
// Reads at most limit - 1 characters; returns the number of characters stored in *out.
int ReadProfileString(const char* section, const char* key, const char* defaultValue, std::string* out,
                      int limit, const char* fileName);
bool WriteProfileString(const char* section, const char* key, const char* value, const char* fileName);
// The folder of the settings file ($XDG_CONFIG_HOME/tessora, else ~/.config/tessora); tests may replace it.
std::string ProfileDirectory();
void SetProfileDirectory(const std::string& directory);

// Files, relative to the current directory unless absolute.
bool FileExists(const std::string& path);
bool CopyFileReplacing(const std::string& from, const std::string& to);
// Keeps a copy of a file that did not read whole as PATH.damaged (the name cut to fit the folder's
// name limit), replacing an earlier copy, before the file is replaced. True when the copy was made or
// there is nothing to keep (no file, an empty one, or no regular file).
bool KeepDamagedCopy(const std::string& path);
bool GetCurrentDir(std::string* out);

// Names (no directory) of the regular files in the current directory whose names end with `ending`,
// without regard to letter case, in no particular order.
std::vector<std::string> ListFilesEndingWith(const std::string& ending);
// The regular file `name` when it exists as spelled, else the one regular file of the current directory
// whose name equals it without regard to letter case; false when there is none, or more than one, or
// `name` holds a directory part.
bool FindFileIgnoringCase(const std::string& name, std::string* found);

// Launching. The program that opens a document (found without a shell: the desktop's opener on PATH,
// when the desktop names an application for the document's type). Returns a value above 32 on success
// with the program's path in *program, else an error code (31: no program is associated or no
// application claims the type, 2: the document is missing).
int FindProgramForDocument(const std::string& document, std::string* program);
// Starts a program with separate arguments, without a shell, and does not wait. Above 32 on success,
// else an error code (2: not found).
int StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// Tests: sees (and replaces) every start; the observer's result is returned instead.
using StartObserver = std::function<int(const std::string& program, const std::vector<std::string>& arguments)>;
void SetStartObserver(StartObserver observer);
// Tests: replaces the association lookup.
using FindProgramObserver = std::function<int(const std::string& document, std::string* program)>;
void SetFindProgramObserver(FindProgramObserver observer);

// True when another running process of this program holds the instance lock (taken by the first call).
// The lock is a file in the user's runtime folder, or the file named by $TESSORA_INSTANCE_LOCK (test
// programs set it to one of their own).
bool AnotherInstanceRunning();

// The size of a maximised window's client area on the primary screen.
Size FullScreenClientSize();

// Icons: a picture registered under a name (ARGB pixels, rows from the top).
IconId RegisterIcon(const std::string& name, int width, int height, const uint32_t* argb);
IconId FindIcon(const std::string& name);

}  // namespace plat
