// A pulsing scale effect for interface elements: every BubbleSpeed seconds
// the element shrinks a little and swells back, in real time. Switching an
// element off completes every tween in flight, the HUD's pop-ups included,
// so nothing is left half-way when a pulsing hint disappears.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class BubbleFast : public Component {
  HL_COMPONENT(BubbleFast)
 public:
  float BubbleSpeed = 1.2f;
  GameObject* _thisRect = nullptr;

  void OnEnable() override { StartBubbleEffect(); }
  void OnDisable() override { StopBubbleEffect(); }

  void StartBubbleEffect();
  void StopBubbleEffect();
  void RepeatMethod();
  void popingEffect();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
