// A policeman who follows a point near the dog and, once the criminal is
// caught, stands and aims at him. Its step runs after every other per-frame
// step, so it follows where the dog ended up this frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class Animator;

class PolicemanMovement : public Component {
  HL_COMPONENT(PolicemanMovement)
 public:
  GameObject* Target = nullptr;
  float speed = 6.0f;
  Animator* PoliceAnimator = nullptr;
  int DistanceFromTarget = 0;

  static PolicemanMovement* Instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void OnStart() override;
  void OnLateUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  static Ref<PolicemanMovement> instance_;
};

}  // namespace hl
