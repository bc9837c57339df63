// Presses one of the preview scene's buttons a moment after the scene
// starts, so a picture run (`play --frames N --screenshot`) can show the
// loading or full-screen promotion: the setting promo.preview names it
// ("loading" or "fullscreen"; empty presses nothing).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hl {

class PromoPreviewDriver : public Component {
  HL_COMPONENT(PromoPreviewDriver)

 public:
  std::string Press;  // object name of the button
  double Delay = 1.0;

  void OnStart() override;
  void Describe(OpBinder& ops) override;

 private:
  void PressNow();
};

}  // namespace hl
