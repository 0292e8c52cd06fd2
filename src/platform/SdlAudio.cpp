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
  // Kept loaded for the rest of the process: the audio thread runs inside it.
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool found = true;
#define TESSORA_SDL_FIND(name) found = found && Find(library, "SDL_" #name, &sdl->name);
  TESSORA_SDL_AUDIO_FUNCTIONS(TESSORA_SDL_FIND)
#undef TESSORA_SDL_FIND
  return found;
}

}  // namespace

const SdlAudio* LoadSdlAudio() {
  static SdlAudio sdl;
  static const bool loaded = Load(&sdl);
  return loaded ? &sdl : nullptr;
}

}  // namespace plat
