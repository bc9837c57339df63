// The daily-reward panel's doubling button: when the panel opens it offers
// to double the prize by a rewarded video for five seconds, with a bar that
// runs down and a seconds counter; then the button goes away.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hl {

class UiImage;
class UiText;

class DailyRewardDoubleWork : public Component {
  HL_COMPONENT(DailyRewardDoubleWork)
 public:
  static constexpr int kOfferSeconds = 5;
  static constexpr float kBarStepPerPhysicsStep = 0.0038f;

  Ref<UiImage> barimage;
  Ref<UiText> counterText;
  int32_t counter = 0;      // seconds left
  bool counterbool = false; // the countdown runs
  GameObject* doubleButton = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedUpdate() override;

  void DailyRewardDouble();
  void DecrementCounter();

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
