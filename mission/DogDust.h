// The dog's dust and the catch's burst. Dust rises from the paws while the
// dog runs above `MinDustSpeed` (more the faster it goes, none at a walk),
// and one burst goes off where the catch happens when the mission turns
// "busted". It only reads the dog's body and the progress flags.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class ParticleSystem;
class Rigidbody;

class DogDust : public Component {
  HL_COMPONENT(DogDust)

 public:
  ParticleSystem* Dust = nullptr;
  ParticleSystem* Burst = nullptr;
  float MinDustSpeed = 3.5f;       // units per second, horizontal
  float FullDustSpeed = 7.0f;      // the rate tops out here
  float MaxDustRate = 28.0f;       // particles per second at full speed
  int BurstCount = 28;
  float BurstSpeed = 3.0f;

  int burstsFired() const { return bursts_; }

  void OnStart() override;
  void OnUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  float HorizontalSpeed() const;
  bool wasBusted_ = false;
  int bursts_ = 0;
};

}  // namespace hl
