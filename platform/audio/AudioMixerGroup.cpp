// Group gain: decibels to a linear factor, multiplied up the tree.
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

namespace hl {

float AudioMixerGroup::EffectiveGain() const {
  float gain = volumeDb_ <= -80.0f ? 0.0f : std::pow(10.0f, volumeDb_ / 20.0f);
  return parent_ ? gain * parent_->EffectiveGain() : gain;
}

}  // namespace hl
