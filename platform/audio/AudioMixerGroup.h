// A group of an audio mixer: sources routed into it play at the group's
// gain times its parent's.
#pragma once

#include <string>

namespace hl {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
      : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  // Attenuation in decibels: 0 is full volume, -80 or less is silence.
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db) { volumeDb_ = db; }
  // Linear gain of this group and every parent.
  float EffectiveGain() const;

 private:
  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.0f;
};

}  // namespace hl
