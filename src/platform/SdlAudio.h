#pragma once

// The part of SDL's audio that the sounds use, loaded from the shared library on first use: a
// program that never plays a sound never loads SDL nor the sound servers' libraries it brings.

#include <SDL.h>

namespace plat {

struct SdlAudio {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
  decltype(&SDL_QueueAudio) QueueAudio;
  decltype(&SDL_NewAudioStream) NewAudioStream;
  decltype(&SDL_AudioStreamPut) AudioStreamPut;
  decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
  decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
  decltype(&SDL_AudioStreamGet) AudioStreamGet;
  decltype(&SDL_FreeAudioStream) FreeAudioStream;
  decltype(&SDL_RWFromFile) RWFromFile;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&SDL_FreeWAV) FreeWAV;
};

// The library's functions, loaded by the first call; null when the library or one of them is
// missing (then no sound plays, as without an audio device). Later calls give the same answer.
const SdlAudio* LoadSdlAudio();

}  // namespace plat
