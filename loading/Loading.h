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
  Sequence OpenMenu();

  void Describe(OpBinder& b) override;
};

}  // namespace hl
