// The demo scene's beacon: a repeating tick, a blinking lamp and a physics
// step counter, each readable from the runner.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class DemoBeacon : public Component {
  HL_COMPONENT(DemoBeacon)
 public:
  GameObject* Lamp = nullptr;
  float TickInterval = 1.0f;
  int Ticks = 0;
  int PhysicsSteps = 0;
  int Blinks = 0;

  void OnStart() override;
  void OnFixedUpdate() override { ++PhysicsSteps; }
  void Tick();
  void Stop();
  Sequence Blink();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
