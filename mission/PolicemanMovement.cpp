// Follow, stand, aim.
#include "mission/PolicemanMovement.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "mission/LevelsData.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "state/GameManager.h"

namespace hl {

// Moves the policeman in a straight line towards Target on each late update, then lets him stand
// once he is less than a metre away. While standing he checks the IsBusted flag that Player sets
// at the catch, and if it is up he aims and turns to the criminal. Without a Target he does
// nothing.
Ref<PolicemanMovement> PolicemanMovement::instance_;

void PolicemanMovement::OnStart() {
  if (PoliceAnimator) PoliceAnimator->SetBool("Run", false);
}

void PolicemanMovement::OnLateUpdate() {
  if (!Target) return;
  glm::vec3 here = transform().position();
  glm::vec3 there = Target->transform.position();
  float distance = glm::distance(here, there);
  DistanceFromTarget = static_cast<int>(std::floor(distance));
  if (DistanceFromTarget >= 1) {
    if (PoliceAnimator) PoliceAnimator->SetBool("Run", true);
    float step = speed * static_cast<float>(world().time().delta());
    // Stops a long frame from overshooting: at speed 6 and 1.5 m away, a 0.5 s frame would step 3
    // m, so he lands on Target. The distance is at least 1 here, so the division cannot be by
    // zero.
    transform().SetPosition(step >= distance ? there : here + (there - here) * (step / distance));
    transform().LookAt(there);
  } else {
    if (PoliceAnimator) PoliceAnimator->SetBool("Run", false);
    GameManager* gm = GameManager::Instance();
    LevelsData* level = LevelsData::Instance();
    if (gm && gm->IsBusted) {
      if (PoliceAnimator) PoliceAnimator->SetBool("Aim", true);
      if (level && level->CriminalTarget) transform().LookAt(level->CriminalTarget->transform.position());
    }
  }
}

void PolicemanMovement::Inspect(Inspector& in) {
  in.Field("Target", Target);
  in.Field("speed", speed);
  in.Field("DistanceFromTarget", DistanceFromTarget);
}

}  // namespace hl
