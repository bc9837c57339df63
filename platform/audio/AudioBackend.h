// Where sound goes: a backend plays voices (one clip each) at a gain and
// pitch. The desktop uses SDL2_mixer; headless worlds use the recording
// backend, which plays nothing and keeps a log of what it was asked.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace hl {

using VoiceId = uint64_t;  // 0: no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; 0 when it could not be played.
  virtual VoiceId Play(const AudioClipRef& clip, bool loop, float gain, float pitch) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Once a frame with the frame's real duration (voices that ran out end).
  virtual void Update(double /*realDelta*/) {}
  virtual const char* name() const = 0;
};

// SDL2_mixer on the default output device, opened when the first voice is
// played; when it cannot be, an error line says so once and every voice
// after it is refused (0).
std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend();

}  // namespace hl
