// The guiding arrow: hovers above the dog (or, aboard an airplane, above
// the dog's camera) and turns to point at the current target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class ArrowFollowTarget : public Component {
  HL_COMPONENT(ArrowFollowTarget)
 public:
  static constexpr float kHoverHeight = 1.3f;

  Transform* Target = nullptr;
  GameObject* PositionToFollow = nullptr;
  int TargetIndex = 0;
  int TotalTargets = 0;

  static ArrowFollowTarget* Instance() { return instance_.Get(); }

  void OnCreate() override { instance_ = this; }
  void OnStart() override;
  void OnUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  static Ref<ArrowFollowTarget> instance_;
};

}  // namespace hl
