// The start-up scene's splash loader: 3 s on the scaled clock after it
// starts, it opens the scene at build position 1 in place of the start-up
// scene.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class LoadingSplashPrivacy : public Component {
  HL_COMPONENT(LoadingSplashPrivacy)
 public:
  static constexpr double kDelaySeconds = 3.0;
  static constexpr int kNextBuildIndex = 1;

  void OnStart() override;
  Sequence LoadNext();

  void Describe(OpBinder& b) override;
};

}  // namespace hl
