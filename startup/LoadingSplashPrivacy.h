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
  // How much of the wait has passed, 0 to 1 (0 before the start), for the
  // screen's progress bar.
  float Progress() const;
  Sequence LoadNext();

  void Describe(OpBinder& b) override;

 private:
  double startedAt_ = -1.0;  // on the scaled clock
};

}  // namespace hl
