// Sounds through SDL's audio: one device, opened on first use (SDL itself is loaded then); a new sound
// replaces the queued one.

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <string>

#include "platform/SdlAudio.h"
#include "platform/System.h"

namespace plat {

namespace {

SoundObserver soundObserver;
const SdlAudio* sdl = nullptr;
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
  sdl = LoadSdlAudio();
  if (sdl == nullptr) return false;
  // Signals stay with the window system: SDL only plays sound here.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &deviceSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device == 0) {
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sdl->PauseAudioDevice(device, 0);
  return true;
}

// Converts a loaded WAV to the device's format and queues it in place of whatever still plays.
bool Queue(const SDL_AudioSpec& wavFormat, const Uint8* data, Uint32 length) {
  SDL_AudioStream* stream = sdl->NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq,
                                                deviceSpec.format, deviceSpec.channels, deviceSpec.freq);
  if (stream == nullptr) return false;
  bool ok =
      sdl->AudioStreamPut(stream, data, static_cast<int>(length)) == 0 && sdl->AudioStreamFlush(stream) == 0;
  std::string converted;
  if (ok) {
    converted.resize(static_cast<size_t>(sdl->AudioStreamAvailable(stream)));
    const int got = converted.empty()
                        ? 0
                        : sdl->AudioStreamGet(stream, &converted[0], static_cast<int>(converted.size()));
    ok = got >= 0;
    if (ok) converted.resize(static_cast<size_t>(got));
  }
  sdl->FreeAudioStream(stream);
  if (!ok) return false;
  sdl->ClearQueuedAudio(device);
  if (converted.empty()) return true;
  return sdl->QueueAudio(device, converted.data(), static_cast<Uint32>(converted.size())) == 0;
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
  if (sdl->LoadWAV_RW(sdl->RWFromFile(file.c_str(), "rb"), 1, &wavFormat, &data, &length) == nullptr)
    return false;
  const bool ok = Queue(wavFormat, data, length);
  sdl->FreeWAV(data);
  return ok;
}

}  // namespace plat
