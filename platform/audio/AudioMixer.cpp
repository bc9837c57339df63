// Mixer groups and exposed parameters.
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace hl {

// Keeps volume parameters by name and pushes each value onto the group it drives. ExposeParameter
// and SetFloat both store the value in its own unit and then go through Apply, which turns levels
// into decibels, so GetFloat gives back what was set and not the converted figure. Groups must
// exist before a parameter can refer to them.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (AudioMixerGroup* existing = FindGroup(name)) return *existing;
  if (!parent) parent = master();
  // Each group is allocated on its own, so the pointers held by parameters, child groups and
  // sources stay valid when the vector grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), parent));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

float AudioMixer::LevelToDb(float level) {
  // Written as a negated test so that NaN, which fails every comparison, also lands on silence.
  if (!(level > kSilentLevel)) return -80.0f;
  if (level >= 1.0f) return 0.0f;
  // Level 0.5 gives about -6 dB and 0.1 gives -20 dB.
  return 20.0f * std::log10(level);
}

void AudioMixer::Apply(const Param& p) {
  p.group->SetVolumeDb(p.unit == MixerUnit::Level ? LevelToDb(p.value) : p.value);
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group, float initial, MixerUnit unit) {
  for (Param& p : params_)
    if (p.name == name) {
      // A repeated name rebinds the parameter; a group it drove before keeps its last volume.
      p.group = &group;
      p.value = initial;
      p.unit = unit;
      Apply(p);
      return;
    }
  params_.push_back({std::move(name), &group, initial, unit});
  Apply(params_.back());
}

bool AudioMixer::HasParameter(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return true;
  return false;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  for (Param& p : params_) {
    if (p.name != name) continue;
    if (std::isnan(value)) {
      Log::Error("mixer " + name_ + ": " + p.name + " must be a number");
      return false;
    }
    p.value = value;
    Apply(p);
    return true;
  }
  Log::Error("mixer " + name_ + " exposes no parameter " + std::string(name));
  return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return p.value;
  return std::nullopt;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
  std::vector<std::string> out;
  for (const Param& p : params_) out.push_back(p.name);
  return out;
}

}  // namespace hl
