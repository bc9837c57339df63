// Walks its object over the navigation mesh to wherever its target stands
// and lets it stand once within the agent's stopping distance. Uses the
// object's NavigationAgent (added when missing). The walking flag is what
// the walk animation follows; `onWalkingChanged` tells the scene when it
// flips.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class GameObject;
class NavigationAgent;

class TargetWalker : public Component {
  HL_COMPONENT(TargetWalker)

 public:
  void SetTarget(GameObject* target);
  GameObject* target() const { return target_.Get(); }
  bool walking() const { return walking_; }
  NavigationAgent* agent() const { return agent_.Get(); }

  // A target that moves further than this is walked to again.
  float repathDistance = 0.25f;
  std::function<void(bool walking)> onWalkingChanged;

  void OnCreate() override;
  void OnUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  void SetWalking(bool walking);

  Ref<GameObject> target_;
  Ref<NavigationAgent> agent_;
  glm::vec3 lastGoal_{0.0f};
  bool hasGoal_ = false;
  bool walking_ = false;
};

}  // namespace hl
