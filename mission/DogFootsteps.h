// Paw sounds in step with the legs. The leg cycle's phase advances at the
// drawn legs' cadence for the dog's rig and body speed (RenderActorPose::
// CycleRate; `StrideLength` a cycle for a model without a rig), so it
// follows speed as the feet do; each half cycle one pair of paws lands, and
// each landing plays one footstep. The legs move while the animator's "Run"
// holds or the body moves faster than a shuffle.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace hl {

class Animator;
class AudioSource;

class DogFootsteps : public Component {
  HL_COMPONENT(DogFootsteps)

 public:
  Animator* DogAnimator = nullptr;
  AudioSource* Source = nullptr;
  AudioClipRef Step;
  float StrideLength = 1.6f;     // units a leg cycle, without a rig
  float MinMovingSpeed = 0.3f;   // below this the legs stand still
  float Volume = 0.6f;

  // The leg cycle's phase in [0, 1): 0 and 0.5 are paw contacts.
  float phase() const { return phase_; }
  int stepsPlayed() const { return steps_; }

  void OnUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  float phase_ = 0.0f;
  int steps_ = 0;
};

}  // namespace hl
