#include "platform/SdlAudio.h"

#include <dlfcn.h>

namespace plat {

namespace {

// The library's run-time name (its soname), as the development package's link would record it.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <typename F>
bool Find(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(::dlsym(library, name));
  return *out != nullptr;
}

bool Load(SdlAudio* sdl) {
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  // Kept loaded for the rest of the process: the audio thread runs inside it.
  return Find(library, "SDL_SetHint", &sdl->SetHint) &&
         Find(library, "SDL_InitSubSystem", &sdl->InitSubSystem) &&
         Find(library, "SDL_QuitSubSystem", &sdl->QuitSubSystem) &&
         Find(library, "SDL_OpenAudioDevice", &sdl->OpenAudioDevice) &&
         Find(library, "SDL_PauseAudioDevice", &sdl->PauseAudioDevice) &&
         Find(library, "SDL_ClearQueuedAudio", &sdl->ClearQueuedAudio) &&
         Find(library, "SDL_QueueAudio", &sdl->QueueAudio) &&
         Find(library, "SDL_NewAudioStream", &sdl->NewAudioStream) &&
         Find(library, "SDL_AudioStreamPut", &sdl->AudioStreamPut) &&
         Find(library, "SDL_AudioStreamFlush", &sdl->AudioStreamFlush) &&
         Find(library, "SDL_AudioStreamAvailable", &sdl->AudioStreamAvailable) &&
         Find(library, "SDL_AudioStreamGet", &sdl->AudioStreamGet) &&
         Find(library, "SDL_FreeAudioStream", &sdl->FreeAudioStream) &&
         Find(library, "SDL_RWFromFile", &sdl->RWFromFile) &&
         Find(library, "SDL_LoadWAV_RW", &sdl->LoadWAV_RW) && Find(library, "SDL_FreeWAV", &sdl->FreeWAV);
}

}  // namespace

const SdlAudio* LoadSdlAudio() {
  static SdlAudio sdl;
  static const bool loaded = Load(&sdl);
  return loaded ? &sdl : nullptr;
}

}  // namespace plat
