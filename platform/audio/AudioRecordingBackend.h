// The headless audio backend: plays nothing, keeps voices with their clip,
// gain and pitch, ends one-shots after their clip's length, and records a
// line per request ("play DogBark gain 1", "loop MenuMusic gain 0.5",
// "stop MenuMusic").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hl {

class AudioRecordingBackend final : public AudioBackend {
 public:
  struct Voice {
    AudioClipRef clip;
    bool loop;
    float gain;
    float pitch;
    double remaining;  // seconds left of a one-shot
  };

  VoiceId Play(const AudioClipRef& clip, bool loop, float gain, float pitch) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double realDelta) override;
  const char* name() const override { return "recording"; }

  const std::vector<std::string>& requests() const { return requests_; }
  const std::map<VoiceId, Voice>& voices() const { return voices_; }

 private:
  std::map<VoiceId, Voice> voices_;
  std::vector<std::string> requests_;
  VoiceId next_ = 1;
};

}  // namespace hl
