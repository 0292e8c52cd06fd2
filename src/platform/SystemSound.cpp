// Sounds through SDL's audio: one device, opened on first use; a new sound replaces the queued one.

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <string>

#include "platform/System.h"

namespace plat {

namespace {

SoundObserver soundObserver;
SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceSpec;
bool audioTried = false;

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The file `name` in `folder` ("" for the working directory), found without regard to letter case
// when the exact name is missing, as the sounds' names in TileSets were written for such a system.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  if (IsRegularFile(prefix + name)) return prefix + name;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return "";
  const std::string wanted = Lower(name);
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (Lower(entry->d_name) == wanted && IsRegularFile(prefix + entry->d_name)) {
      found = prefix + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string SoundFileFor(const char* name) {
  if (name == nullptr || name[0] == '\0') return "";
  const std::string given = name;
  if (given.find('/') != std::string::npos || given.find('\\') != std::string::npos ||
      given.find("..") != std::string::npos)
    return "";
  const bool hasEnding = given.size() >= 4 && Lower(given.substr(given.size() - 4)) == ".wav";
  const std::string file = hasEnding ? given : given + ".wav";
  std::string found = FindInFolder("", file);
  if (found.empty()) found = FindInFolder("sounds", file);
  return found;
}

bool OpenDevice() {
  if (device != 0) return true;
  if (audioTried) return false;
  audioTried = true;
  // Signals stay with the window system: SDL only plays sound here.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

// Converts a loaded WAV to the device's format and queues it in place of whatever still plays.
bool Queue(const SDL_AudioSpec& wavFormat, const Uint8* data, Uint32 length) {
  SDL_AudioStream* stream =
      SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq, deviceSpec.format, deviceSpec.channels, deviceSpec.freq);
  if (stream == nullptr) return false;
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  std::string converted;
  if (ok) {
    converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = converted.empty() ? 0 : SDL_AudioStreamGet(stream, &converted[0], static_cast<int>(converted.size()));
    ok = got >= 0;
    if (ok) converted.resize(static_cast<size_t>(got));
  }
  SDL_FreeAudioStream(stream);
  if (!ok) return false;
  SDL_ClearQueuedAudio(device);
  if (converted.empty()) return true;
  return SDL_QueueAudio(device, converted.data(), static_cast<Uint32>(converted.size())) == 0;
}

}  // namespace

void SetSoundObserver(SoundObserver observer) { soundObserver = std::move(observer); }

bool PlaySoundAsync(const char* name) {
  const std::string file = SoundFileFor(name);
  if (soundObserver) soundObserver(name != nullptr ? name : "", file);
  if (file.empty() || !OpenDevice()) return false;
  SDL_AudioSpec wavFormat;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.c_str(), &wavFormat, &data, &length) == nullptr) return false;
  const bool ok = Queue(wavFormat, data, length);
  SDL_FreeWAV(data);
  return ok;
}

}  // namespace plat
