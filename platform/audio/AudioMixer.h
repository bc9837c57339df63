// An audio mixer: a tree of groups and exposed float parameters, each
// driving the volume of one group, in decibels or as a level. The game's
// mixer exposes "musicVolume" (the music group) and "gameSound" (the
// game-sound group) as levels, so a volume slider's position is what the
// player hears.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace hl {

// The unit of an exposed parameter.
enum class MixerUnit {
  Decibels,  // the group's attenuation: 0 full, -80 or less silent
  Level,     // 0 silent to 1 full, heard on the curve 20·log10(level) dB
};

class AudioMixer {
 public:
  // Levels at or below this are silent (-80 dB); above 1 is full.
  static constexpr float kSilentLevel = 1e-4f;
  // The attenuation a level stands for (NaN counts as silent).
  static float LevelToDb(float level);

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // The first group made is the master; others default to the master as
  // parent. Names are unique within a mixer.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }

  // Exposes a parameter that sets `group`'s volume.
  void ExposeParameter(std::string name, AudioMixerGroup& group, float initial = 0.0f,
                       MixerUnit unit = MixerUnit::Decibels);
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
    MixerUnit unit;
  };
  static void Apply(const Param& p);
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Param> params_;
};

}  // namespace hl
