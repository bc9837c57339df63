// Keeps an object turned toward the dog that plays (the regular dog object,
// also aboard an airplane).
#pragma once

#include "platform/core/Component.h"

namespace hl {

class LookAt : public Component {
  HL_COMPONENT(LookAt)
 public:
  Transform* Target = nullptr;
  bool IsBoatIn = false;  // a scene flag that nothing reads

  void OnStart() override;
  void OnUpdate() override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
