// Eased between the two view points, so the camera leaves and arrives gently.
#include "scenes/DogCameraRig.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"

namespace hl {

// Turns an animator flag into a camera glide: each late update moves blend_ linearly toward 0 or
// 1, and Place converts it into a pose between the two view points.
void DogCameraRig::OnStart() { Place(); }

void DogCameraRig::OnLateUpdate() {
  Animator* anim = gameObject()->GetComponent<Animator>();
  const float goal = anim && anim->GetBool("DogCamera") ? 1.0f : 0.0f;
  // A GlideSeconds of zero or less covers the whole way in one update.
  const float step = GlideSeconds > 0.0f ? static_cast<float>(world().time().delta()) / GlideSeconds : 1.0f;
  blend_ = goal > blend_ ? std::min(goal, blend_ + step) : std::max(goal, blend_ - step);
  Place();
}

void DogCameraRig::Place() {
  if (!CameraObject || !MainViewPoint || !GarageViewPoint) return;
  // Smoothstep eases only the pose: a blend_ of 0.25 gives about 0.156, while 0.5 stays 0.5.
  const float t = blend_ * blend_ * (3.0f - 2.0f * blend_);
  const Transform& a = MainViewPoint->transform;
  const Transform& b = GarageViewPoint->transform;
  CameraObject->transform.SetPosition(glm::mix(a.position(), b.position(), t));
  CameraObject->transform.SetRotation(glm::slerp(a.rotation(), b.rotation(), t));
}

void DogCameraRig::Inspect(Inspector& in) { in.Field("blend", blend_); }

}  // namespace hl
