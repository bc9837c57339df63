// Dust rate from the body's speed; the burst on the busted flag's rise.
#include "mission/DogDust.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "state/GameManager.h"

namespace hl {

namespace {
// Each frame the body's horizontal speed sets the dust's emission rate, and the busted flag is
// compared with its value from the frame before, so the burst fires on the rise alone.
bool Busted() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->IsBusted;
}
}  // namespace

// Taking the current flag as the start value keeps an already busted mission from firing a burst
// on the first frame.
void DogDust::OnStart() { wasBusted_ = Busted(); }

float DogDust::HorizontalSpeed() const {
  const Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
  if (!body) return 0.0f;
  glm::vec3 v = body->velocity();
  v.y = 0.0f;
  return glm::length(v);
}

void DogDust::OnUpdate() {
  if (Dust) {
    const float speed = HorizontalSpeed();
    float rate = 0.0f;
    if (speed > MinDustSpeed) {
      const float span = std::max(FullDustSpeed - MinDustSpeed, 0.01f);
      // With the defaults a speed of 5.25 gives 1.75 / 3.5 = 0.5, so 14 particles a second; just
      // above the threshold the 0.25 floor gives 7.
      rate = MaxDustRate * std::clamp((speed - MinDustSpeed) / span, 0.25f, 1.0f);
    }
    Dust->emissionRate = rate;
  }
  const bool busted = Busted();
  if (busted && !wasBusted_ && Burst) {
    Burst->Emit(BurstCount, BurstSpeed);
    ++bursts_;
  }
  wasBusted_ = busted;
}

void DogDust::Inspect(Inspector& in) {
  in.Field("dustRate", Dust ? Dust->emissionRate : 0.0f);
  in.Field("bursts", bursts_);
}

}  // namespace hl
