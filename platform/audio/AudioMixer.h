// An audio mixer: a tree of groups and exposed float parameters, each
// driving the volume (in decibels) of one group. The game's mixer exposes
// "musicVolume" (the music group) and "gameSound" (the game-sound group).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace hl {

class AudioMixer {
 public:
  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // The first group made is the master; others default to the master as
  // parent. Names are unique within a mixer.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }

  // Exposes a parameter that sets `group`'s volume in decibels.
  void ExposeParameter(std::string name, AudioMixerGroup& group, float initial = 0.0f);
  bool HasParameter(std::string_view name) const;
  // False (and logged) for a parameter that is not exposed or a NaN value.
  bool SetFloat(std::string_view name, float value);
  std::optional<float> GetFloat(std::string_view name) const;
  std::vector<std::string> ParameterNames() const;

 private:
  struct Param {
    std::string name;
    AudioMixerGroup* group;
    float value;
  };
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Param> params_;
};

}  // namespace hl
