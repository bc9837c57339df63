// The contract between the desktop audio backend and its SDL2_mixer module
// (libhoundline-audio.so): the module's entry point hands back these
// functions, thin calls into the mixer, and the backend keeps its voices
// and clips on its own side. SDL2_mixer brings a long tail of codec
// libraries; as a module they are mapped only once a sound is to be heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hl {

struct AudioMixerFunctions {
  // Starts SDL's audio and opens the default output device with `channels`
  // mixer channels; false with `error` when it cannot.
  bool (*open)(int channels, std::string& error);
  void (*close)();
  // A mixer chunk from a WAV file's bytes (copied); null with `error`.
  void* (*load)(const uint8_t* wav, std::size_t size, std::string& error);
  void (*free)(void* chunk);
  // The channel the chunk plays on (-1 when none is free); loops -1: forever.
  int (*play)(void* chunk, int loops);
  void (*halt)(int channel);       // -1: every channel
  void (*volume)(int channel, int volume);  // 0 to kAudioMixerMaxVolume
  bool (*playing)(int channel);
};

inline constexpr int kAudioMixerMaxVolume = 128;
inline constexpr const char* kAudioBackendModule = "audio";
inline constexpr const char* kAudioBackendEntry = "houndline_audio_backend";

}  // namespace hl
