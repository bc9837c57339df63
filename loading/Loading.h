// The loading scene's one component: 3 s on the scaled clock after it
// starts, it opens "MainMenu".
#pragma once

#include "platform/core/Component.h"

namespace hl {

class Loading : public Component {
  HL_COMPONENT(Loading)
 public:
  static constexpr double kDelaySeconds = 3.0;
  static constexpr const char* kMenuScene = "MainMenu";

  void OnStart() override;
  // How much of the wait has passed, 0 to 1 (0 before the start), for the
  // screen's progress bar.
  float Progress() const;
  Sequence OpenMenu();

  void Describe(OpBinder& b) override;

 private:
  double startedAt_ = -1.0;  // on the scaled clock
};

}  // namespace hl
