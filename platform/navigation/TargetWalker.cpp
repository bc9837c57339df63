// Hands the target's position to the agent whenever the target has moved
// far enough to matter, and reports walking while the agent still has
// ground to cover.
#include "platform/navigation/TargetWalker.h"

#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationAgent.h"

namespace hl {

void TargetWalker::OnCreate() {
  NavigationAgent* a = gameObject()->GetComponent<NavigationAgent>();
  if (!a) a = gameObject()->AddComponent<NavigationAgent>();
  agent_ = a;
}

void TargetWalker::SetTarget(GameObject* target) {
  target_ = target;
  hasGoal_ = false;  // walk even when the new target stands where the last did
}

void TargetWalker::OnUpdate() {
  NavigationAgent* a = agent_.Get();
  GameObject* t = target_.Get();
  if (!a || !t) {
    SetWalking(false);
    return;
  }
  glm::vec3 goal = t->transform.position();
  if (!hasGoal_ || glm::length(goal - lastGoal_) > repathDistance) {
    a->SetDestination(goal);
    lastGoal_ = goal;
    hasGoal_ = true;
  }
  bool moving = a->isActiveAndEnabled() &&
                (a->pathPending() || (a->hasPath() && a->remainingDistance() > a->stoppingDistance + 0.01f));
  SetWalking(moving);
}

void TargetWalker::SetWalking(bool walking) {
  if (walking == walking_) return;
  walking_ = walking;
  if (onWalkingChanged) onWalkingChanged(walking);
}

void TargetWalker::Inspect(Inspector& in) {
  in.Field("walking", walking_);
  in.Field("target", target_ ? target_->name : std::string());
}

}  // namespace hl
