// A sound source on a scene object. With playOnAwake it plays its clip
// whenever its object becomes active (and stops when it becomes inactive),
// which is how music loops are switched: by activating their objects.
#pragma once

#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hl {

class AudioMixerGroup;

class AudioSource : public Component {
  HL_COMPONENT(AudioSource)

 public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float volume = 1.0f;
  // Routing; null plays at full mixer gain. Changes reach playing voices in
  // the next frame.
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  float pitch() const { return pitch_; }
  void SetPitch(float pitch);

  // Plays `clip` from the start (stopping what it played). Does nothing
  // without a clip or while the object is inactive.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `oneShot` once over whatever plays; a null clip does nothing.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

  // The gain the backend gets: volume × group gain, 0 when muted.
  float OutputGain() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Inspect(Inspector& in) override;

 private:
  friend class AudioSystem;
  VoiceId voice_ = 0;
  std::vector<std::pair<VoiceId, float>> oneShots_;  // voice, volume scale
  float pitch_ = 1.0f;
};

}  // namespace hl
