#pragma once

// The part of SDL's audio that the sounds use, loaded from the shared library on first use: a
// program that never plays a sound never loads SDL nor the sound servers' libraries it brings.

#include <SDL.h>

namespace plat {

// Every SDL function the sounds call, by its name without the SDL_ prefix.
// clang-format off
#define TESSORA_SDL_AUDIO_FUNCTIONS(X) \
  X(SetHint) \
  X(InitSubSystem) \
  X(QuitSubSystem) \
  X(OpenAudioDevice) \
  X(PauseAudioDevice) \
  X(ClearQueuedAudio) \
  X(QueueAudio) \
  X(NewAudioStream) \
  X(AudioStreamPut) \
  X(AudioStreamFlush) \
  X(AudioStreamAvailable) \
  X(AudioStreamGet) \
  X(FreeAudioStream) \
  X(RWFromFile) \
  X(LoadWAV_RW) \
  X(FreeWAV)
// clang-format on

struct SdlAudio {
#define TESSORA_SDL_FIELD(name) decltype(&SDL_##name) name = nullptr;
  TESSORA_SDL_AUDIO_FUNCTIONS(TESSORA_SDL_FIELD)
#undef TESSORA_SDL_FIELD
};

// The library's functions, loaded by the first call; null when the library or one of them is
// missing (then no sound plays, as without an audio device). Later calls give the same answer.
const SdlAudio* LoadSdlAudio();

}  // namespace plat
