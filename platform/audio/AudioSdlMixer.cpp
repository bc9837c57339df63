// The SDL2_mixer module: the mixer calls behind AudioMixerFunctions, built
// as libhoundline-audio.so and loaded by the desktop audio backend when it
// first has a sound to play.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioBackendModule.h"

namespace hl {
namespace {

// Wraps SDL2_mixer in a table of plain functions that the loading side fetches through one
// exported C entry point. Open must succeed before the others are used, and two flags record how
// far it got so that Close undoes just that much. The assertion ties the volume scale shared with
// callers to the library's own.
static_assert(kAudioMixerMaxVolume == MIX_MAX_VOLUME);

bool g_initialised = false, g_opened = false;

void Close() {
  if (g_opened) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    g_opened = false;
  }
  if (g_initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_initialised = false;
}

bool Open(int channels, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  g_initialised = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open the output device: ") + Mix_GetError();
    // Audio is already initialised here, so Close shuts the subsystem down again; the error text
    // is copied first.
    Close();
    return false;
  }
  g_opened = true;
  Mix_AllocateChannels(channels);
  return true;
}

void* Load(const uint8_t* wav, std::size_t size, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(wav, static_cast<int>(size));
  // The 1 makes the mixer close the stream itself, even when loading fails. The chunk holds its
  // own converted samples, so the caller's bytes are needed only during this call.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) error = Mix_GetError();
  return chunk;
}

void Free(void* chunk) { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }
// Channel -1 picks the first free one; a loop count of -1 repeats without end and 0 plays once.
int Play(void* chunk, int loops) { return Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loops); }
void Halt(int channel) { Mix_HaltChannel(channel); }
void Volume(int channel, int volume) { Mix_Volume(channel, volume); }
bool Playing(int channel) { return Mix_Playing(channel) != 0; }

const AudioMixerFunctions kFunctions{&Open, &Close, &Load, &Free, &Play, &Halt, &Volume, &Playing};

}  // namespace
}  // namespace hl

extern "C" __attribute__((visibility("default"))) const hl::AudioMixerFunctions* houndline_audio_backend() {
  return &hl::kFunctions;
}
