// A sample-scene component: its play control calls the menu's ad placement
// and loads "Pause" in the background, without a loading window.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class MainMenuScripts : public Component {
  HL_COMPONENT(MainMenuScripts)
 public:
  static constexpr const char* kPauseScene = "Pause";

  void MainMenuPlay();

  void Describe(OpBinder& b) override;
};

}  // namespace hl
