// Leg phase from the body's horizontal speed; a sound at each contact.
#include "mission/DogFootsteps.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderActorPose.h"
#include "platform/ui/Animator.h"

namespace hl {

void DogFootsteps::OnUpdate() {
  const float dt = static_cast<float>(world().time().delta());
  const Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
  if (dt <= 0.0f || !body || StrideLength <= 0.0f) return;
  glm::vec3 v = body->velocity();
  v.y = 0.0f;
  const float speed = glm::length(v);
  const bool running = DogAnimator && DogAnimator->GetBool("Run");
  // The same cadence the drawn legs use: cycles a second for the rig at the
  // body's speed in model scale, so a paw sounds as it lands on screen.
  float rate = 0.0f;
  const ModelRenderer* model = gameObject()->GetComponentInChildren<ModelRenderer>(true);
  if (model && model->rig != ModelRig::None) {
    const float scale = std::max(1e-3f, glm::length(glm::vec3(model->transform().LocalToWorld()[0])));
    float modelSpeed = speed / scale;
    if (running && modelSpeed < RenderActorPose::kStillSpeed) modelSpeed = RenderActorPose::kNominalRunSpeed;
    if (modelSpeed < RenderActorPose::kStillSpeed) return;
    rate = RenderActorPose::CycleRate(model->rig, modelSpeed);
  } else {
    if (!running && speed < MinMovingSpeed) return;
    rate = speed / StrideLength;
  }
  const float before = phase_ * 2.0f;
  const float after = before + 2.0f * rate * dt;
  // Every half cycle crossed is one landing; a slow frame may cross two.
  const int contacts = static_cast<int>(std::floor(after)) - static_cast<int>(std::floor(before));
  phase_ = std::fmod(after / 2.0f, 1.0f);
  for (int i = 0; i < contacts; ++i) {
    ++steps_;
    if (Source && Step) Source->PlayOneShot(Step, Volume);
  }
}

void DogFootsteps::Inspect(Inspector& in) {
  in.Field("phase", phase_);
  in.Field("steps", steps_);
}

}  // namespace hl
